#include "base/tjson.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "base/helpers.h"
#include "base/host.h"
#include "base/numbers.h"

// ---------------------------------------------------------------------------
// Items

TJSONItem* TJSONContainer::Find(QStringView key) const
{
    for (TJSONItem* item : Data)
        if (item->Key == key)
            return item;
    return nullptr;
}

namespace {

// Makes items in blocks of growing size and destroys them all at once.
template <typename T>
class TItemBlocks {
public:
    TItemBlocks() = default;
    TItemBlocks(const TItemBlocks&) = delete;
    TItemBlocks& operator=(const TItemBlocks&) = delete;
    ~TItemBlocks() { Clear(); }

    template <typename... Args>
    T* Make(Args&&... args)
    {
        if (FUsed == FCapacity)
            NextBlock();
        T* item = new (FCurrent + FUsed) T(std::forward<Args>(args)...);
        ++FUsed;
        ++FCount;
        return item;
    }
    size_t Count() const { return FCount; }

    // Destroys every item; the blocks stay for the next filling.
    void Clear()
    {
        if (!FCurrent)
            return;
        for (size_t b = 0; b <= FBlock; ++b) {
            T* items = Items(b);
            const size_t count = b == FBlock ? FUsed : Capacity(b);
            for (size_t i = 0; i < count; ++i)
                items[i].~T();
        }
        FBlock = 0;
        FCurrent = Items(0);
        FCapacity = Capacity(0);
        FUsed = 0;
        FCount = 0;
    }

private:
    static size_t Capacity(size_t block) { return size_t(16) << std::min<size_t>(block, 8); }
    T* Items(size_t block) { return reinterpret_cast<T*>(FBlocks[block].get()); }
    void NextBlock()
    {
        if (FCurrent)
            ++FBlock;
        if (FBlock == FBlocks.size())
            FBlocks.emplace_back(new std::byte[Capacity(FBlock) * sizeof(T)]);
        FCurrent = Items(FBlock);
        FCapacity = Capacity(FBlock);
        FUsed = 0;
    }

    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    size_t FBlock = 0;  // the block being filled
    T* FCurrent = nullptr;
    size_t FUsed = 0;
    size_t FCapacity = 0;
    size_t FCount = 0;
};

}  // namespace

struct TJSONStore {
    TItemBlocks<TJSONStandardItem> Scalars;
    TItemBlocks<TJSONContainer> Containers;
};

namespace {

const TJSONStandardItem& Scalar(const TJSONItem& item)
{
    return static_cast<const TJSONStandardItem&>(item);
}

// Copies one field of a scalar's value when there is an item.
template <typename T>
bool ReadScalar(const TJSONItem* item, T TJSONValue::*field, T& value)
{
    if (!item)
        return false;
    value = Scalar(*item).Data.*field;
    return true;
}

// ---------------------------------------------------------------------------
// Writer

// A growing UTF-16 buffer that knows where the current line starts, so that
// packed arrays can be wrapped after the fact.
class TTextBuffer {
public:
    explicit TTextBuffer(qsizetype expectedSize) { Grow(expectedSize); }

    qsizetype Size() const { return FSize; }
    qsizetype LineLength() const { return FSize - FLineStart; }

    void Put(char16_t c)
    {
        Reserve(1);
        FData[FSize++] = c;
    }
    void Put(QStringView s)
    {
        if (s.isEmpty())
            return;
        Reserve(s.size());
        std::memcpy(FData + FSize, s.utf16(), size_t(s.size()) * sizeof(char16_t));
        FSize += s.size();
    }
    void PutAscii(const char* s, qsizetype n)
    {
        Reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            FData[FSize++] = char16_t(uchar(s[i]));
    }
    template <size_t N>
    void PutAscii(const char (&s)[N]) { PutAscii(s, N - 1); }
    void PutSpaces(qsizetype n)
    {
        Reserve(n);
        std::fill_n(FData + FSize, n, u' ');
        FSize += n;
    }
    void EndLine()
    {
        PutAscii("\r\n");
        FLineStart = FSize;
    }
    // Ends the current line just before position at and continues it on a new
    // line that starts with indent blanks.
    void BreakLineAt(qsizetype at, qsizetype indent)
    {
        const qsizetype shift = 2 + indent;
        const qsizetype moved = FSize - at;
        Reserve(shift);
        std::memmove(FData + at + shift, FData + at, size_t(moved) * sizeof(char16_t));
        FData[at] = u'\r';
        FData[at + 1] = u'\n';
        std::fill_n(FData + at + 2, indent, u' ');
        FSize += shift;
        FLineStart = at + 2;
    }
    void Truncate(qsizetype size) { FSize = size; }
    QStringView View(qsizetype from) const { return QStringView(FData + from, FSize - from); }

    QString Take()
    {
        FText.resize(FSize);
        if (FText.capacity() > 2 * FSize + 4096)
            FText.squeeze();  // the guess was far too high
        return std::move(FText);
    }

private:
    void Reserve(qsizetype n)
    {
        if (FSize + n > FText.size())
            Grow(std::max(FText.size() * 2, FSize + n));
    }
    void Grow(qsizetype capacity)
    {
        FText.resize(capacity);
        FData = reinterpret_cast<char16_t*>(FText.data());
    }

    QString FText;
    char16_t* FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FLineStart = 0;
};

// The characters a string must not carry as they are, and the letter that
// follows the backslash in their place.
struct TEscapeTable {
    char Letters[128];
};

constexpr TEscapeTable MakeEscapeTable()
{
    TEscapeTable table{};
    table.Letters[int('\\')] = '\\';
    table.Letters[int('"')] = '"';
    table.Letters[int('/')] = '/';
    table.Letters[8] = 'b';
    table.Letters[12] = 'f';
    table.Letters[10] = 'n';
    table.Letters[13] = 'r';
    table.Letters[9] = 't';
    return table;
}

constexpr TEscapeTable Escapes = MakeEscapeTable();

char EscapeLetter(char16_t c)
{
    return c < 128 ? Escapes.Letters[c] : 0;
}

class TJSONWriter {
public:
    TJSONWriter(TTextBuffer& out, bool forClipboard) : FOut(out), FClipboard(forClipboard) {}

    // Writes the items of the root, one level of nesting adding two blanks.
    void WriteRoot(const TJSONContainer& root, int indent);

private:
    struct TFrame {
        const TJSONContainer* Container;
        int Next;    // index of the next item to write
        int Indent;  // indent of the items
        bool Last;   // the container is the last item of its own parent
    };

    void PutEscaped(QStringView s);
    void PutHead(const TJSONItem& item, int indent, bool inArray);
    void PutValue(const TJSONStandardItem& item);
    void PutSeparator(bool last) { if (!last) FOut.Put(u','); }
    void WritePacked(const TJSONContainer& array, int indent, bool inArray, bool last);
    static bool WrittenPerLine(const TJSONContainer& c);

    TTextBuffer& FOut;
    bool FClipboard;
};

void TJSONWriter::PutEscaped(QStringView s)
{
    const char16_t* p = s.utf16();
    const char16_t* end = p + s.size();
    while (p < end) {
        const char16_t* run = p;
        while (p < end && !EscapeLetter(*p))
            ++p;
        FOut.Put(QStringView(run, p - run));
        if (p < end) {
            const char pair[2] = {'\\', EscapeLetter(*p++)};
            FOut.PutAscii(pair, 2);
        }
    }
}

// Array elements are written without their key: a reader gives them the key of
// their array, and "key": inside brackets would not be JSON.
void TJSONWriter::PutHead(const TJSONItem& item, int indent, bool inArray)
{
    FOut.PutSpaces(indent);
    if (inArray)
        return;
    FOut.Put(u'"');
    PutEscaped(item.Key);
    FOut.PutAscii("\": ");
}

void TJSONWriter::PutValue(const TJSONStandardItem& item)
{
    switch (item.Kind) {
    case jsInteger: {
        char digits[16];
        const auto res = std::to_chars(digits, digits + sizeof digits, item.Data.Integer);
        FOut.PutAscii(digits, res.ptr - digits);
        break;
    }
    case jsFloat: {
        char text[FloatGeneralMaxChars];
        FOut.PutAscii(text, FloatToGeneralChars(item.Data.Float, text));
        break;
    }
    case jsString:
        FOut.Put(u'"');
        PutEscaped(item.Data.String);
        FOut.Put(u'"');
        break;
    case jsBoolean:
        if (item.Data.Boolean)
            FOut.PutAscii("true");
        else
            FOut.PutAscii("false");
        break;
    default:
        FOut.PutAscii("null");
        break;
    }
}

bool TJSONWriter::WrittenPerLine(const TJSONContainer& c)
{
    if (c.Kind == jsObject || c.Kind == jsArrayArray || c.Kind == jsObjectArray)
        return true;
    return std::any_of(c.Data.begin(), c.Data.end(),
                       [](const auto& item) { return item->IsContainer(); });
}

// Scalar arrays go on as few lines as fit in 80 columns; continuation lines
// line up with the first element.
void TJSONWriter::WritePacked(const TJSONContainer& array, int indent, bool inArray, bool last)
{
    PutHead(array, indent, inArray);
    if (array.Data.empty()) {
        FOut.PutAscii("[]");
        PutSeparator(last);
        FOut.EndLine();
        return;
    }
    FOut.PutAscii("[ ");
    const qsizetype width = FOut.LineLength();
    const int count = array.Count();
    for (int i = 0; i < count; ++i) {
        const qsizetype pieceStart = FOut.Size();
        PutValue(Scalar(*array.Data[size_t(i)]));
        if (i + 1 < count) {
            FOut.PutAscii(", ");
        } else {
            FOut.PutAscii(" ]");
            PutSeparator(last);
        }
        if (FOut.LineLength() > 80)
            FOut.BreakLineAt(pieceStart, width);
    }
    FOut.EndLine();
}

void TJSONWriter::WriteRoot(const TJSONContainer& root, int indent)
{
    // An explicit stack rather than recursion: a foreign text may nest arrays
    // a hundred thousand levels deep.
    std::vector<TFrame> stack{{&root, 0, indent, true}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const TJSONContainer& parent = *frame.Container;
        if (frame.Next == parent.Count()) {
            if (stack.size() > 1) {
                FOut.PutSpaces(frame.Indent - 2);
                FOut.Put(parent.Kind == jsObject ? u'}' : u']');
                PutSeparator(frame.Last);
                FOut.EndLine();
            }
            stack.pop_back();
            continue;
        }
        const TJSONItem& item = *parent.Data[size_t(frame.Next++)];
        const bool last = frame.Next == parent.Count();
        const int itemIndent = frame.Indent;
        const bool inArray = parent.Kind != jsObject;

        if (!item.IsContainer()) {
            PutHead(item, itemIndent, inArray);
            PutValue(Scalar(item));
            PutSeparator(last);
            FOut.EndLine();
            continue;
        }
        const auto& container = static_cast<const TJSONContainer&>(item);
        if (!WrittenPerLine(container)) {
            WritePacked(container, itemIndent, inArray, last);
            continue;
        }
        if (container.Kind != jsObject) {
            PutHead(container, itemIndent, inArray);
            FOut.PutAscii("[ ");
        } else if (inArray) {
            FOut.PutSpaces(itemIndent);
            FOut.PutAscii("{ ");
        } else if (FClipboard && &parent == &root) {
            // the record itself: the clipboard carries a bare object
            FOut.PutSpaces(itemIndent);
            FOut.Put(u'{');
        } else {
            PutHead(container, itemIndent, inArray);
            FOut.Put(u'{');
        }
        FOut.EndLine();
        stack.push_back({&container, 0, itemIndent + 2, last});  // frame is invalid from here
    }
}

// ---------------------------------------------------------------------------
// Reader

// Keys repeat in every record of a page, and so do short values (types, colours,
// font names). Sharing one string for each saves an allocation for most of them.
class TStringPool {
public:
    // Longer values are rarely repeated; hashing them would not pay.
    static constexpr qsizetype LongestShared = 40;

    TStringPool() : FSlots(256) {}

    const QString& Get(QStringView text)
    {
        const size_t hash = Hash(text);
        size_t mask = FSlots.size() - 1;
        size_t i = hash & mask;
        for (; !FSlots[i].Text.isNull(); i = (i + 1) & mask)
            if (FSlots[i].Hash == hash && Equal(FSlots[i].Text, text))
                return FSlots[i].Text;
        if (2 * (FUsed + 1) > FSlots.size()) {
            Grow();
            mask = FSlots.size() - 1;
            for (i = hash & mask; !FSlots[i].Text.isNull(); i = (i + 1) & mask) {}
        }
        ++FUsed;
        FSlots[i] = {text.toString(), hash};
        return FSlots[i].Text;
    }

private:
    struct TSlot {
        QString Text;  // null: free
        size_t Hash = 0;
    };

    static bool Equal(const QString& a, QStringView b)
    {
        return a.size() == b.size() && std::memcmp(a.constData(), b.data(), size_t(b.size()) * 2) == 0;
    }
    static size_t Hash(QStringView text)
    {
        const char* p = reinterpret_cast<const char*>(text.data());
        size_t n = size_t(text.size()) * 2;
        uint64_t h = n * 0x9E3779B97F4A7C15ull;
        for (; n > 0; p += 8, n = n > 8 ? n - 8 : 0) {
            uint64_t word = 0;
            std::memcpy(&word, p, std::min<size_t>(n, 8));
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return size_t(h);
    }
    void Grow()
    {
        std::vector<TSlot> old(FSlots.size() * 2);
        old.swap(FSlots);
        const size_t mask = FSlots.size() - 1;
        for (TSlot& slot : old) {
            if (slot.Text.isNull())
                continue;
            size_t i = slot.Hash & mask;
            while (!FSlots[i].Text.isNull())
                i = (i + 1) & mask;
            FSlots[i] = std::move(slot);
        }
    }

    std::vector<TSlot> FSlots;  // open addressing
    size_t FUsed = 0;
};

// The characters that end a run of a name or a string value: the quote, the
// backslash and, where line breaks are normalised, CR and LF.
struct TStopTable {
    bool Stops[128];
};

constexpr TStopTable MakeStopTable(bool lineBreaks)
{
    TStopTable table{};
    table.Stops[int('"')] = true;
    table.Stops[int('\\')] = true;
    table.Stops[int('\r')] = lineBreaks;
    table.Stops[int('\n')] = lineBreaks;
    return table;
}

constexpr TStopTable QuoteStops = MakeStopTable(false);
constexpr TStopTable QuoteAndBreakStops = MakeStopTable(true);

bool IsWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The array kind after one more scalar element. A lone element decides the
// kind; integers and floats mix to floats; any other mixture is mixed.
TJSONTokenKind ArrayKindAfter(TJSONTokenKind arrayKind, TJSONTokenKind elementKind, bool onlyElement)
{
    TJSONTokenKind added = jsBooleanArray;  // true, false and null alike
    if (elementKind == jsInteger)
        added = jsIntegerArray;
    else if (elementKind == jsFloat)
        added = jsFloatArray;
    else if (elementKind == jsString)
        added = jsStringArray;

    if (onlyElement || arrayKind == added)
        return added;
    if (arrayKind == jsIntegerArray && added == jsFloatArray)
        return jsFloatArray;
    if (arrayKind == jsFloatArray && added == jsIntegerArray)
        return jsFloatArray;
    return jsMixedArray;
}

class TJSONReader {
public:
    TJSONReader(TJSONContainer& root, TJSONStore& store, bool normalizeBreaks)
        : FRoot(root), FStore(store), FCurrent(&root), FNormalize(normalizeBreaks),
          FStops(normalizeBreaks ? QuoteAndBreakStops.Stops : QuoteStops.Stops)
    {
        FOpen.push_back({&root, 0});
    }

    bool Run(QStringView text);

private:
    enum TState {
        rsBeforeRoot,     // text before the root; it becomes the root's key
        rsExpectName,
        rsInName,
        rsAfterName,
        rsExpectValue,    // after a member's colon
        rsAfterValue,
        rsInString,
        rsExpectElement,  // at the start of an array or after its comma
        rsInNumber,
        rsInWord,         // true, false or null
        rsEscape,         // after a backslash in a name or a string
        rsHexDigits,      // the four digits of \u
        rsDone,           // the root is closed; the rest is ignored
    };

    bool InArray() const { return FCurrent->Kind != jsObject; }
    // Empties the collected text but keeps its room.
    void ResetText()
    {
        if (!FText.isEmpty())
            FText.resize(0);
    }
    const char16_t* ScanText(const char16_t* p) const
    {
        while (p < FEnd && (*p >= 128 || !FStops[*p]))
            ++p;
        return p;
    }
    // A line break inside collected text counts as CR LF, whichever it was.
    const char16_t* AppendBreak(QString& to, const char16_t* p) const
    {
        to.append(u"\r\n");
        return *p == u'\r' && p + 1 < FEnd && p[1] == u'\n' ? p + 1 : p;
    }

    const char16_t* BeforeRoot(const char16_t* p);
    const char16_t* InText(const char16_t* p);
    bool StartValue(char16_t c);
    bool Escape(char16_t c);
    bool HexDigit(char16_t c);
    bool Number(char16_t c);
    bool Word(char16_t c);
    bool EndScalar(char16_t c, TJSONTokenKind kind);
    TJSONStandardItem* AddScalar(TJSONTokenKind kind);
    void Open(TJSONTokenKind kind);
    void Close();
    bool ConvertNumber(TJSONTokenKind kind, TJSONValue& value) const;

    // A container still being read; its items wait in FItems from First on and
    // go into it in one piece when it closes.
    struct TOpen {
        TJSONContainer* Container;
        size_t First;
    };
    void CloseAll();

    TJSONContainer& FRoot;
    TJSONStore& FStore;
    TJSONContainer* FCurrent;
    std::vector<TOpen> FOpen;
    std::vector<TJSONItem*> FItems;
    bool FNormalize;
    const bool* FStops;
    TState FState = rsBeforeRoot;
    const char16_t* FEnd = nullptr;
    TStringPool FStrings;
    QString FKey;        // key of the member being read; array elements get their array's
    QString FText;       // name, string or prefix collected so far, when it is not one run
    TState FEscapeBack = rsInString;
    int FHexCount = 0;
    char16_t FHex = 0;
    std::string FNumber;
    bool FNumberHasPoint = false;
    bool FNumberHasExponent = false;
    const char* FWord = nullptr;
    int FWordLength = 0;
    int FWordPos = 0;
    // The statement start of the JavaScript form names its document in
    // apostrophes after "[" ("tsrProjects['Cafe{2025}'] = "): a brace in
    // there is no root.
    char16_t FPrefixLast = 0;
    bool FInPrefixName = false;
    bool FPrefixEscape = false;
};

bool TJSONReader::Run(QStringView text)
{
    // the states in which white space is passed over
    constexpr unsigned skipsWhite = 1u << rsExpectName | 1u << rsAfterName | 1u << rsExpectValue |
                                    1u << rsAfterValue | 1u << rsExpectElement;
    const char16_t* p = text.utf16();
    FEnd = p + text.size();
    for (; p < FEnd; ++p) {
        const char16_t c = *p;
        if ((skipsWhite >> FState & 1) && IsWhite(c))
            continue;
        bool ok = true;
        switch (FState) {
        case rsBeforeRoot:
            p = BeforeRoot(p);
            break;
        case rsExpectName:
            if (c == u'"') {
                ResetText();
                FState = rsInName;
            } else {
                ok = false;
            }
            break;
        case rsInName:
        case rsInString:
            p = InText(p);
            ok = p != nullptr;
            break;
        case rsAfterName:
            if (c == u':')
                FState = rsExpectValue;
            else
                ok = false;
            break;
        case rsExpectValue:
            ok = StartValue(c);
            break;
        case rsAfterValue:
            if (c == u',')
                FState = InArray() ? rsExpectElement : rsExpectName;
            else if ((c == u']' && InArray()) || (c == u'}' && !InArray()))
                Close();
            else
                ok = false;
            break;
        case rsExpectElement:
            if (c == u']')
                Close();
            else
                ok = StartValue(c);
            break;
        case rsInNumber:
            ok = Number(c);
            break;
        case rsInWord:
            ok = Word(c);
            break;
        case rsEscape:
            ok = Escape(c);
            break;
        case rsHexDigits:
            ok = HexDigit(c);
            break;
        case rsDone:
            return true;
        }
        if (!ok || p == FEnd)
            break;
    }
    const bool done = FState == rsDone;
    CloseAll();
    return done;
}

// Collects the text before the root's brace into the root's key. Returns the
// position of the brace, or the end of the text.
const char16_t* TJSONReader::BeforeRoot(const char16_t* p)
{
    const char16_t* run = p;
    for (; p < FEnd && !(FNormalize && (*p == u'\r' || *p == u'\n')); ++p) {
        const char16_t c = *p;
        if (FInPrefixName) {
            if (FPrefixEscape)
                FPrefixEscape = false;
            else if (c == u'\\')
                FPrefixEscape = true;
            else if (c == u'\'')
                FInPrefixName = false;
        } else if (c == u'{') {
            break;
        } else if (c == u'\'' && FPrefixLast == u'[') {
            FInPrefixName = true;
        }
        FPrefixLast = c;
    }
    FText.append(QStringView(run, p - run));
    if (p == FEnd)
        return p;
    if (*p != u'{')
        return AppendBreak(FText, p);
    FRoot.Key = FText;
    FState = rsExpectName;
    return p;
}

// Reads a run of a name or a string value up to its closing quote, a backslash or
// a line break. Returns the position of the last character used, the end of the
// text, or null for an empty name.
const char16_t* TJSONReader::InText(const char16_t* p)
{
    const char16_t* stop = ScanText(p);
    const QStringView run(p, stop - p);
    if (stop == FEnd) {
        FText.append(run);
        return stop;
    }
    if (*stop == u'"') {
        // Without escapes the run is the whole text and needs no copy in between.
        const QStringView whole = FText.isEmpty() ? run : (FText.append(run), QStringView(FText));
        if (FState == rsInName) {
            if (whole.isEmpty())
                return nullptr;
            FKey = FStrings.Get(whole);
            FState = rsAfterName;
        } else {
            QString& value = AddScalar(jsString)->Data.String;
            if (whole.size() <= TStringPool::LongestShared)
                value = whole.isEmpty() ? QString() : FStrings.Get(whole);
            else
                value = whole.toString();
            FState = rsAfterValue;
        }
        return stop;
    }
    FText.append(run);
    if (*stop == u'\\') {
        FEscapeBack = FState;
        FState = rsEscape;
        return stop;
    }
    return AppendBreak(FText, stop);
}

bool TJSONReader::StartValue(char16_t c)
{
    switch (c) {
    case u'"':
        ResetText();
        FState = rsInString;
        return true;
    case u't':
        FWord = "true";
        break;
    case u'f':
        FWord = "false";
        break;
    case u'n':
        FWord = "null";
        break;
    case u'[':
        if (FState == rsExpectElement) {
            FCurrent->Kind = jsArrayArray;
            FKey = QString();
        }
        Open(jsMixedArray);
        FState = rsExpectElement;
        return true;
    case u'{':
        if (FState == rsExpectElement)
            FCurrent->Kind = jsObjectArray;
        Open(jsObject);
        FState = rsExpectName;
        return true;
    default:
        if (c != u'-' && !IsDigit(c))
            return false;
        FNumber.clear();
        FNumber.push_back(char(c));
        FNumberHasPoint = false;
        FNumberHasExponent = false;
        FState = rsInNumber;
        return true;
    }
    FWordLength = int(std::strlen(FWord));
    FWordPos = 1;
    FState = rsInWord;
    return true;
}

bool TJSONReader::Escape(char16_t c)
{
    char16_t unescaped;
    switch (c) {
    case u'"':
    case u'/':
    case u'\\':
        unescaped = c;
        break;
    case u'b': unescaped = 8; break;
    case u'f': unescaped = 12; break;
    case u'n': unescaped = 10; break;
    case u'r': unescaped = 13; break;
    case u't': unescaped = 9; break;
    case u'u':
        FHexCount = 0;
        FHex = 0;
        FState = rsHexDigits;
        return true;
    default:
        return false;
    }
    FText.append(QChar(unescaped));
    FState = FEscapeBack;
    return true;
}

bool TJSONReader::HexDigit(char16_t c)
{
    const int digit = HexValue(c);
    if (digit < 0)
        return false;
    FHex = char16_t(FHex * 16 + digit);
    if (++FHexCount == 4) {
        FText.append(QChar(FHex));
        FState = FEscapeBack;
    }
    return true;
}

bool TJSONReader::Number(char16_t c)
{
    const bool endsInDigit = IsDigit(char16_t(FNumber.back()));
    if (IsDigit(c)) {
        if (FNumber.back() == '0' && (FNumber.size() == 1 || (FNumber.size() == 2 && FNumber[0] == '-')))
            return false;  // no leading zeros
        FNumber += char(c);
    } else if (c == u'.') {
        if (FNumberHasPoint || !endsInDigit)
            return false;
        FNumberHasPoint = true;
        FNumber += '.';
    } else if (c == u'E' || c == u'e') {
        if (FNumberHasExponent || !endsInDigit)
            return false;
        FNumberHasExponent = true;
        FNumber += 'E';
    } else if (c == u'+' || c == u'-') {
        if (FNumber.back() != 'E')
            return false;
        FNumber += char(c);
    } else if (IsWhite(c) || c == u',' || c == u']' || c == u'}') {
        if (!endsInDigit)
            return false;
        return EndScalar(c, FNumberHasPoint || FNumberHasExponent ? jsFloat : jsInteger);
    }
    // anything else inside a number is passed over
    return true;
}

bool TJSONReader::Word(char16_t c)
{
    if (FWordPos < FWordLength) {
        if (c != char16_t(FWord[FWordPos]))
            return false;
        ++FWordPos;
        return true;
    }
    if (!IsWhite(c) && c != u',' && c != u']' && c != u'}')
        return false;
    return EndScalar(c, FWord[0] == 'n' ? jsNull : jsBoolean);
}

// The number collected so far as a value of the given kind; false when it does
// not fit in 32 bits or is no float.
bool TJSONReader::ConvertNumber(TJSONTokenKind kind, TJSONValue& value) const
{
    const char* first = FNumber.data();
    const char* last = first + FNumber.size();
    if (kind == jsInteger) {
        // the digits are checked already
        const bool negative = *first == '-';
        const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
        long long magnitude = 0;
        for (const char* d = first + (negative ? 1 : 0); d < last; ++d) {
            magnitude = magnitude * 10 + (*d - '0');
            if (magnitude > limit)
                return false;
        }
        value.Integer = int(negative ? -magnitude : magnitude);
        return true;
    }
    const auto res = std::from_chars(first, last, value.Float);
    if (res.ptr != last)
        return false;  // e.g. "1E5.2"
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to tell from zero is zero; too large is a refusal.
        if (FNumber.find("E-") == std::string::npos)
            return false;
        value.Float = *first == '-' ? -0.0 : 0.0;
        return true;
    }
    return res.ec == std::errc();
}

// Completes a number or a word ended by c (white space, ",", "]" or "}").
bool TJSONReader::EndScalar(char16_t c, TJSONTokenKind kind)
{
    if ((c == u']' && !InArray()) || (c == u'}' && InArray()))
        return false;
    TJSONValue value;
    if (kind == jsInteger || kind == jsFloat) {
        if (!ConvertNumber(kind, value))
            return false;
    } else {
        value.Boolean = kind == jsNull || FWord[0] == 't';
    }
    AddScalar(kind)->Data = value;

    if (IsWhite(c))
        FState = rsAfterValue;
    else if (c == u',')
        FState = InArray() ? rsExpectElement : rsExpectName;
    else
        Close();
    return true;
}

TJSONStandardItem* TJSONReader::AddScalar(TJSONTokenKind kind)
{
    TJSONStandardItem* item = FStore.Scalars.Make(kind, FCurrent, FKey);
    FItems.push_back(item);
    if (InArray())
        FCurrent->Kind = ArrayKindAfter(FCurrent->Kind, kind, FItems.size() - FOpen.back().First == 1);
    return item;
}

void TJSONReader::Open(TJSONTokenKind kind)
{
    TJSONContainer* container = FStore.Containers.Make(kind, FCurrent, FKey);
    FItems.push_back(container);
    FOpen.push_back({container, FItems.size()});
    FCurrent = container;
}

void TJSONReader::Close()
{
    const TOpen open = FOpen.back();
    FOpen.pop_back();
    open.Container->Data.assign(FItems.begin() + qsizetype(open.First), FItems.end());
    FItems.resize(open.First);
    if (FOpen.empty()) {
        FState = rsDone;
        return;
    }
    FCurrent = FCurrent->Prev;
    FState = rsAfterValue;
}

// After a refusal the containers still open keep what was read into them.
void TJSONReader::CloseAll()
{
    while (!FOpen.empty())
        Close();
}

// Undoes the escapes of the JavaScript form, for a text that does not start
// with the JSON object itself.
QStringView UnescapeJavascript(QStringView text, QString& storage)
{
    const auto start = std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 33; });
    if (start == text.end() || *start == u'{')
        return text;
    if (!text.contains(u"\\`") && !text.contains(u"\\${"))
        return text;
    storage = text.toString();
    storage.replace(QStringLiteral("\\`"), QStringLiteral("`"));
    storage.replace(QStringLiteral("\\${"), QStringLiteral("${"));
    return storage;
}

}  // namespace

// ---------------------------------------------------------------------------
// Document

TJSON::TJSON()
    : FContent(jsObject, nullptr, QString()), FActContainer(&FContent), FStore(std::make_unique<TJSONStore>())
{
}

TJSON::~TJSON() = default;

void TJSON::Clear()
{
    FContent.Data.clear();
    FActContainer = &FContent;
    FStore->Containers.Clear();
    FStore->Scalars.Clear();
}

TJSONStandardItem* TJSON::AddScalar(TJSONTokenKind kind, const QString& k)
{
    TJSONStandardItem* item = FStore->Scalars.Make(kind, FActContainer, k);
    FActContainer->Data.push_back(item);
    return item;
}

void TJSON::Open(TJSONTokenKind kind, const QString& k)
{
    TJSONContainer* container = FStore->Containers.Make(kind, FActContainer, k);
    FActContainer->Data.push_back(container);
    FActContainer = container;
}

void TJSON::SetKey(const QString& k)
{
    FContent.Key = k;
}

void TJSON::AddObject(const QString& k)
{
    Open(jsObject, k);
}

void TJSON::AddObjectArray(const QString& k)
{
    Open(jsObjectArray, k);
}

void TJSON::AddStringArray(const QString& k)
{
    Open(jsStringArray, k);
}

void TJSON::AddIntegerArray(const QString& k)
{
    Open(jsIntegerArray, k);
}

void TJSON::AddString(const QString& k, const QString& value)
{
    AddScalar(jsString, k)->Data.String = value;
}

void TJSON::AddInteger(const QString& k, int value)
{
    AddScalar(jsInteger, k)->Data.Integer = value;
}

void TJSON::AddFloat(const QString& k, double value)
{
    AddScalar(jsFloat, k)->Data.Float = value;
}

void TJSON::AddBoolean(const QString& k, bool value)
{
    AddScalar(jsBoolean, k)->Data.Boolean = value;
}

void TJSON::AddRTF(const QString& k, const QString& value)
{
    Q_UNUSED(value);
    AddObject(k);
}

void TJSON::SetPrevContainer()
{
    if (FActContainer->Prev)
        FActContainer = FActContainer->Prev;
}

TJSONItem* TJSON::FindItem(const QString& k, TJSONTokenKind kind) const
{
    TJSONItem* item = FActContainer->Find(k);
    return item && item->Kind == kind ? item : nullptr;
}

bool TJSON::GetString(const QString& k, QString& value) const
{
    return ReadScalar(FindItem(k, jsString), &TJSONValue::String, value);
}

bool TJSON::GetInteger(const QString& k, int& value) const
{
    return ReadScalar(FindItem(k, jsInteger), &TJSONValue::Integer, value);
}

bool TJSON::GetFloat(const QString& k, double& value) const
{
    int integer = 0;
    if (!ReadScalar(FindItem(k, jsInteger), &TJSONValue::Integer, integer))
        return ReadScalar(FindItem(k, jsFloat), &TJSONValue::Float, value);
    value = integer;
    return true;
}

bool TJSON::GetBoolean(const QString& k, bool& value) const
{
    return ReadScalar(FindItem(k, jsBoolean), &TJSONValue::Boolean, value);
}

bool TJSON::GetStringList(const QString& k, QStringList& sl) const
{
    const TJSONItem* item = FindItem(k, jsStringArray);
    if (!item)
        return false;
    const auto& elements = static_cast<const TJSONContainer*>(item)->Data;
    sl.clear();
    sl.reserve(qsizetype(elements.size()));
    for (const auto& element : elements)
        sl.append(element->Kind == jsString ? Scalar(*element).Data.String : QString());
    return true;
}

bool TJSON::GetIntegerArray(const QString& k, TIntegerArray& ia) const
{
    const TJSONItem* item = FindItem(k, jsIntegerArray);
    if (!item)
        return false;
    const auto& elements = static_cast<const TJSONContainer*>(item)->Data;
    ia.resize(qsizetype(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i)
        ia[qsizetype(i)] = elements[i]->Kind == jsInteger ? Scalar(*elements[i]).Data.Integer : 0;
    return true;
}

bool TJSON::SetActContainer(TJSONTokenKind kind, const QString& k)
{
    TJSONItem* item = FindItem(k, kind);
    if (!item || !item->IsContainer())
        return false;
    FActContainer = static_cast<TJSONContainer*>(item);
    return true;
}

bool TJSON::SetActContainerByIndex(TJSONTokenKind kind, int idx)
{
    if (idx < 0 || idx >= FActContainer->Count())
        return false;
    TJSONItem* item = FActContainer->Data[size_t(idx)];
    if (item->Kind != kind || !item->IsContainer())
        return false;
    FActContainer = static_cast<TJSONContainer*>(item);
    return true;
}

QString TJSON::GetJSONString(bool ForClipboard) const
{
    // Lines of page files average about 30 characters, one item a line; a good
    // guess saves copying and fresh pages while the text grows.
    TTextBuffer out(qsizetype(FStore->Scalars.Count() + FStore->Containers.Count()) * 32 + 256);
    TJSONWriter writer(out, ForClipboard);
    if (ForClipboard) {
        writer.WriteRoot(FContent, 0);
        return out.Take();
    }
    const bool javascript = FileFormat == jffJavascript;
    if (javascript)
        out.Put(FContent.Key);
    out.Put(u'{');
    out.EndLine();
    const qsizetype body = out.Size();
    writer.WriteRoot(FContent, 2);
    if (!javascript) {
        out.Put(u'}');
        out.EndLine();
        return out.Take();
    }
    // Inside a template literal a backtick would end it and ${ would start a
    // placeholder; the key line before the body is the caller's own JavaScript.
    const QStringView text = out.View(body);
    if (text.contains(u'`') || text.contains(u"${")) {
        QString escaped = text.toString();
        escaped.replace(QStringLiteral("`"), QStringLiteral("\\`"));
        escaped.replace(QStringLiteral("${"), QStringLiteral("\\${"));
        out.Truncate(body);
        out.Put(escaped);
    }
    if (JavascriptAsObject)
        out.PutAscii("}`);");
    else
        out.PutAscii("}`;");
    out.EndLine();
    return out.Take();
}

bool TJSON::Read(QStringView text, bool normalizeBreaks)
{
    // The old active container goes with the old content.
    Clear();
    QString unescaped;
    return TJSONReader(FContent, *FStore, normalizeBreaks).Run(UnescapeJavascript(text, unescaped));
}

bool TJSON::SetJSONString(const QStringList& JSONStringList)
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : JSONStringList)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : JSONStringList) {
        text += line;
        text += u"\r\n";
    }
    // The final line break is never looked at.
    return Read(QStringView(text).chopped(text.isEmpty() ? 0 : 1), false);
}

bool TJSON::SetJSONString(const QString& text)
{
    return Read(text, true);
}

bool TJSON::Save(const QString& fn) const { return Save(fn, TFileWrite(), nullptr); }

bool TJSON::Save(const QString& fn, const TFileWrite& how, QString* error) const
{
    const QByteArray text = GetJSONString(false).toUtf8();
    return SafeWriteFile(fn, {QByteArrayView("\xEF\xBB\xBF", 3), text}, how, error);
}

TJSONLoadResult TJSON::LoadEx(const QString& fn, QString* error)
{
    QByteArray bytes;
    if (SafeReadFile(fn, bytes, error) != TFileRead::Ok)
        return jlrCannotOpen;
    return SetJSONString(DecodeTextFile(bytes)) ? jlrOk : jlrBadText;
}

bool TJSON::ToClipboard() const
{
    return Host().SetClipboardText(GetJSONString(true));
}

bool TJSON::FromClipboard()
{
    const QString text = Host().ClipboardText();
    return !text.isEmpty() && SetJSONString(text);
}

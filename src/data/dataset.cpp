/*
 * Holds the value helpers and the in-memory dataset behind design-time tables and result sets.
 * Records stay in insertion order in FRecords; the cursor walks FView, a list of record indices
 * that is filtered and sorted by the named index. Every change only marks FView dirty, and the
 * next cursor call rebuilds it, finding the cursor again through FCurRecord (after Post) or
 * FKeepPos (after Delete). Append and Edit work on FBuffer until Post copies it into FRecords or
 * Cancel drops it. SetFilter parses the filter text once into clauses that hold field indices, and
 * the rebuild checks each record against them.
 */
#include "data/dataset.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

// The four ordinals not listed here, ftUnknown among them, give "Unknown".
QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftString: return QStringLiteral("String");
    case ftInteger: return QStringLiteral("Integer");
    case ftBoolean: return QStringLiteral("Boolean");
    case ftFloat: return QStringLiteral("Float");
    case ftWideString: return QStringLiteral("WideString");
    default: return QStringLiteral("Unknown");
    }
}

bool IsTextFieldType(TFieldType type)
{
    return type == ftWideString || type == ftString;
}

// Values of different kinds are never equal here, so the number 5 and the text "5" differ, unlike
// in CompareValues.
bool TValue::operator==(const TValue& o) const
{
    if (Kind != o.Kind)
        return false;
    switch (Kind) {
    case vkNull: return true;
    case vkString: return Text == o.Text;
    case vkNumber: return Number == o.Number;
    case vkBoolean: return Bool == o.Bool;
    }
    return false;
}

// Takes the shortest scientific form from to_chars, splits it into its significant digits and a
// decimal exponent, then places the point. Example: 1234.5 gives "1.2345e+03", digits "12345", k =
// 5, n = 4, so the second case writes "1234.5"; 1e21 gives n = 22 and the exponent form "1e+21".
QString NumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Also catches -0, which is written as "0" without a sign.
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    // sci: [-]d[.ddd]e[+-]xx
    const bool negative = sci[0] == '-';
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    // atoi reads the exponent's sign, so "e-06" gives -6.
    const int exp10 = std::atoi(sci.c_str() + ePos + 1);
    const int k = int(digits.size());
    const int n = exp10 + 1;  // value = 0.digits * 10^n
    std::string out = negative ? "-" : "";
    // A whole number: the digits, then n - k zeros; 1.5e3 gives digits "15", n = 4, so "1500".
    if (k <= n && n <= 21) {
        out += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out.data(), int(out.size()));
}

// Checks the whole grammar by hand before converting, so strtod_l never sees the hex, "inf", "nan"
// or leading-blank forms it would accept. "5." and ".5" pass; ".", "+" and "1e" do not.
bool ParseNumber(QStringView text, double& value)
{
    const int n = text.size();
    int i = 0;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int intDigits = 0, fracDigits = 0;
    while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') { ++i; ++intDigits; }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') { ++i; ++fracDigits; }
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        int expDigits = 0;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') { ++i; ++expDigits; }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    // The C locale's reading, whatever the user's locale says about decimal points.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char small[64];
    std::string big;
    char* bytes = small;
    // The check above left only ASCII characters, so the narrowing cast loses nothing. Up to 63
    // characters fit the stack buffer; longer texts get a string with room for the terminator.
    if (n >= int(sizeof small)) {
        big.resize(size_t(n) + 1);
        bytes = big.data();
    }
    for (int j = 0; j < n; ++j)
        bytes[j] = char(text[j].unicode());
    bytes[n] = 0;
    value = strtod_l(bytes, nullptr, cLocale);
    return true;
}

static inline ushort foldAscii(ushort c)
{
    return (c >= 'A' && c <= 'Z') ? ushort(c + 32) : c;
}

QString FoldedText(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(ushort(c.unicode() + 32));
    return folded;
}

// Compares UTF-16 code units after folding; a text that is a prefix of the other sorts first, so
// "ab" < "ABC".
int CompareTextFolded(QStringView a, QStringView b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const ushort x = foldAscii(a[i].unicode()), y = foldAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// "A" and "a" fold equal, so the exact compare decides: 'A' (65) before 'a' (97).
int CompareOrderText(QStringView a, QStringView b)
{
    const int c = CompareTextFolded(a, b);
    if (c != 0)
        return c;
    const int e = a.compare(b);
    return e < 0 ? -1 : (e > 0 ? 1 : 0);
}

template <typename T>
static int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The kind order follows the enum: null, then texts, numbers, booleans. Texts compare folded
// first, unlike CompareValues.
int CompareOrderValues(const TValue& a, const TValue& b)
{
    if (a.Kind != b.Kind)
        return threeWay(int(a.Kind), int(b.Kind));
    switch (a.Kind) {
    case TValue::vkNull: return 0;
    case TValue::vkString: return CompareOrderText(a.Text, b.Text);
    case TValue::vkNumber: return threeWay(a.Number, b.Number);
    case TValue::vkBoolean: return threeWay(int(a.Bool), int(b.Bool));
    }
    return 0;
}

// A text against a boolean counts when it reads "true" or "false" in any case.
static std::optional<bool> textAsBool(const QString& text)
{
    if (CompareTextFolded(text, u"true") == 0)
        return true;
    if (CompareTextFolded(text, u"false") == 0)
        return false;
    return std::nullopt;
}

// Two texts compare exactly here, case included. Mixed kinds compare only when the text reads as a
// number or as "true"/"false"; a number against a boolean gives no value. Example: 7 against "5"
// swaps to ("5", 7), gets -1, and negates it to 1.
std::optional<int> CompareValues(const TValue& a, const TValue& b)
{
    if (a.IsNull() || b.IsNull())
        return std::nullopt;
    if (a.Kind == b.Kind) {
        if (a.Kind == TValue::vkString)
            return threeWay(a.Text, b.Text);
        return CompareOrderValues(a, b);
    }
    const bool swap = a.Kind > b.Kind;  // order the pair: string < number < boolean
    const TValue& x = swap ? b : a;
    const TValue& y = swap ? a : b;
    std::optional<int> c;
    if (x.Kind == TValue::vkString && y.Kind == TValue::vkNumber) {
        double d;
        if (ParseNumber(x.Text, d))
            c = threeWay(d, y.Number);
    } else if (x.Kind == TValue::vkString && y.Kind == TValue::vkBoolean) {
        if (const auto bx = textAsBool(x.Text))
            c = threeWay(int(*bx), int(y.Bool));
    }
    if (c && swap)
        c = -*c;
    return c;
}

// Booleans show as "True" and "False", numbers as NumberText writes them.
QString ValueText(const TValue& value)
{
    switch (value.Kind) {
    case TValue::vkNull: return QString();
    case TValue::vkString: return value.Text;
    case TValue::vkNumber: return NumberText(value.Number);
    case TValue::vkBoolean: return value.Bool ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

// ---------------------------------------------------------------------------

void TDataSet::AddFieldDef(const QString& name, TFieldType type, int size)
{
    FieldDefs.append(TFieldDef{name, type, size});
}

// The filter text and the Filtered switch survive; the pending edit buffer goes with Close.
void TDataSet::ClearDefinitions()
{
    Close();
    FieldDefs.clear();
    IndexDefs.clear();
    FFields.clear();
    FRecords.clear();
    FIndexName.clear();
    invalidate();
}

// The filter is parsed again because its clauses hold field indices of the old fields; a name the
// new fields lack makes it fail.
void TDataSet::CreateDataSet()
{
    FFields = FieldDefs;
    FRecords.clear();
    FBuffer.clear();
    FState = dsBrowse;
    FPos = -1;
    FCurRecord = -1;
    invalidate();
    if (!FFilter.isEmpty())
        SetFilter(FFilter);
}

// Only an inactive dataset opens; unlike CreateDataSet it keeps the records and puts the cursor on
// the first one.
void TDataSet::Open()
{
    if (FState == dsInactive) {
        if (FFields.isEmpty() && !FieldDefs.isEmpty())
            FFields = FieldDefs;
        FState = dsBrowse;
        First();
    }
}

// Fields and records stay, so Open shows them again; a pending insert or edit is lost.
void TDataSet::Close()
{
    FState = dsInactive;
    FBuffer.clear();
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const TFieldDef& f : FFields)
        names.append(f.Name);
    return names;
}

int TDataSet::FieldIndex(const QString& name) const
{
    for (int i = 0; i < FFields.size(); ++i)
        if (CompareTextFolded(FFields[i].Name, name) == 0)
            return i;
    return -1;
}

void TDataSet::invalidate()
{
    FViewDirty = true;
}

// The filter pass keeps insertion order and stable_sort keeps it among equal keys. The index is
// found by its exact name; an unknown name leaves the view unsorted. Index fields missing from the
// dataset are skipped, and a field is descending when DescFields names it, case aside.
void TDataSet::ensureView() const
{
    if (!FViewDirty)
        return;
    FView.clear();
    FView.reserve(FRecords.size());
    for (int r = 0; r < FRecords.size(); ++r)
        if (!FFiltered || matchesFilter(FRecords[r]))
            FView.append(r);
    const auto idx = std::find_if(IndexDefs.begin(), IndexDefs.end(),
                                  [&](const TIndexDef& d) { return !FIndexName.isEmpty() && d.Name == FIndexName; });
    if (idx != IndexDefs.end()) {
        struct TKey { int Field; bool Desc; };
        QVector<TKey> keys;
        const QStringList desc = idx->DescFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& name : idx->Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int f = FieldIndex(name.trimmed());
            if (f < 0)
                continue;
            const bool d = std::any_of(desc.begin(), desc.end(), [&](const QString& n) {
                return CompareTextFolded(n.trimmed(), name.trimmed()) == 0;
            });
            keys.append(TKey{f, d});
        }
        std::stable_sort(FView.begin(), FView.end(), [&](int x, int y) {
            for (const TKey& k : keys) {
                const int c = CompareOrderValues(FRecords[x][k.Field], FRecords[y][k.Field]);
                if (c != 0)
                    return k.Desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    FViewDirty = false;
    // After Delete the cursor keeps its position, landing on the record that followed, or Eof if
    // it was the last. After Post it follows the posted record into its sorted place; indexOf
    // gives -1, and so Eof, when the filter hides it.
    if (FKeepPos >= 0) {
        FPos = FKeepPos;
        FKeepPos = -1;
    } else if (FCurRecord >= 0) {
        FPos = int(FView.indexOf(FCurRecord));
    }
    FCurRecord = -1;
}

void TDataSet::First()
{
    ensureView();
    FPos = 0;
}

// Stops one past the last record, where Eof holds.
void TDataSet::Next()
{
    ensureView();
    if (FPos < FView.size())
        ++FPos;
}

bool TDataSet::Eof() const
{
    ensureView();
    return FPos < 0 || FPos >= FView.size();
}

int TDataSet::RecordCount() const
{
    ensureView();
    return FView.size();
}

int TDataSet::RecNo() const
{
    ensureView();
    return Eof() ? -1 : FPos;
}

// While inserting or editing, reads see the buffer, not the stored record.
const QVector<TValue>* TDataSet::currentRecord() const
{
    if (FState == dsInsert || FState == dsEdit)
        return &FBuffer;
    if (FState == dsInactive || Eof())
        return nullptr;
    return &FRecords[FView[FPos]];
}

// A new buffer of nulls, one per field; no record exists until Post. A pending buffer is replaced.
void TDataSet::Append()
{
    if (FState == dsInactive)
        return;
    FBuffer = QVector<TValue>(FFields.size());
    FState = dsInsert;
}

// Edits a copy of the current record; nothing changes without a current record.
void TDataSet::Edit()
{
    if (FState != dsBrowse || Eof())
        return;
    FBuffer = FRecords[FView[FPos]];
    FState = dsEdit;
}

// An inserted record goes to the end of FRecords; its index in FCurRecord lets the next rebuild
// find it in index order.
bool TDataSet::Post()
{
    if (FState == dsInsert) {
        FRecords.append(FBuffer);
        FCurRecord = FRecords.size() - 1;
    } else if (FState == dsEdit) {
        FCurRecord = FView[FPos];
        FRecords[FCurRecord] = FBuffer;
    } else {
        return false;
    }
    FBuffer.clear();
    FState = dsBrowse;
    invalidate();
    return true;
}

void TDataSet::Cancel()
{
    if (FState == dsInsert || FState == dsEdit) {
        FBuffer.clear();
        FState = dsBrowse;
    }
}

// Removing the record shifts the indices of later records, which the rebuild then takes into
// account.
void TDataSet::Delete()
{
    if (FState != dsBrowse || Eof())
        return;
    FRecords.removeAt(FView[FPos]);
    FKeepPos = FPos;
    invalidate();
}

// Returns a shared null for no current record or a field out of range, so callers always get a
// valid reference.
const TValue& TDataSet::Value(int field) const
{
    static const TValue null;
    const QVector<TValue>* rec = currentRecord();
    if (!rec || field < 0 || field >= rec->size())
        return null;
    return (*rec)[field];
}

bool TDataSet::SetValue(int field, const TValue& value)
{
    if ((FState != dsInsert && FState != dsEdit) || field < 0 || field >= FBuffer.size())
        return false;
    FBuffer[field] = value;
    return true;
}

// A text counts when ParseNumber reads it; null and unreadable texts give 0, booleans 1 or 0.
double TDataSet::AsFloat(int field) const
{
    const TValue& v = Value(field);
    double d = 0;
    if (v.Kind == TValue::vkNumber)
        return v.Number;
    if (v.Kind == TValue::vkBoolean)
        return v.Bool ? 1 : 0;
    if (v.Kind == TValue::vkString && ParseNumber(v.Text, d))
        return d;
    return 0;
}

// Nonzero numbers and the text "true" in any case count as true; everything else is false.
bool TDataSet::AsBoolean(int field) const
{
    const TValue& v = Value(field);
    if (v.Kind == TValue::vkBoolean)
        return v.Bool;
    if (v.Kind == TValue::vkNumber)
        return v.Number != 0;
    return v.Kind == TValue::vkString && textAsBool(v.Text).value_or(false);
}

// Setting FPos after invalidate sends the cursor to the top of the new order.
void TDataSet::SetIndexName(const QString& name)
{
    FIndexName = name;
    invalidate();
    FPos = 0;
}

void TDataSet::AddIndexDef(const QString& name, const QString& fields, const QString& descFields)
{
    IndexDefs.append(TIndexDef{name, fields, descFields});
    invalidate();
}

// Pads with nulls or cuts to the field count; it works whatever the state.
void TDataSet::AppendRecord(QVector<TValue> record)
{
    record.resize(FFields.size());
    FRecords.append(std::move(record));
    invalidate();
}

void TDataSet::SetFiltered(bool on)
{
    FFiltered = on;
    invalidate();
    FPos = 0;
}

// Filter texts are built by the data views without escaping, so a quoted value
// ends at the quote that is followed by the end or by the next " and [" clause.
bool TDataSet::SetFilter(const QString& filter)
{
    FFilter = filter;
    FClauses.clear();
    FFilterValid = true;
    invalidate();
    const QString& s = filter;
    const int n = s.size();
    int i = 0;
    auto skipBlanks = [&] { while (i < n && s[i].isSpace()) ++i; };
    auto startsWithWord = [&](int at, QStringView word) {
        return at + word.size() <= n && CompareTextFolded(QStringView(s).mid(at, word.size()), word) == 0;
    };
    auto nextClauseAt = [&](int from) {
        // position of " and [" (any case) at or after from, or -1
        for (int p = from; p < n; ++p)
            if (s[p].isSpace()) {
                int q = p;
                while (q < n && s[q].isSpace()) ++q;
                if (startsWithWord(q, u"and")) {
                    int r = q + 3;
                    if (r < n && s[r].isSpace()) {
                        while (r < n && s[r].isSpace()) ++r;
                        if (r < n && s[r] == QLatin1Char('['))
                            return p;
                    }
                }
            }
        return -1;
    };
    // With no clauses and FFilterValid false, matchesFilter turns every record away while Filtered
    // is on.
    auto fail = [&] { FClauses.clear(); FFilterValid = false; return false; };
    skipBlanks();
    while (i < n) {
        if (s[i] != QLatin1Char('['))
            return fail();
        const int close = s.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0)
            return fail();
        TFilterClause clause;
        clause.Field = FieldIndex(s.mid(i + 1, close - i - 1));
        i = close + 1;
        skipBlanks();
        // Words compare without case but need single blanks between them, as in "is not null".
        if (startsWithWord(i, u"IS NOT NULL")) {
            clause.Kind = TFilterClause::fcIsNotNull;
            i += 11;
        } else if (startsWithWord(i, u"IS NULL")) {
            clause.Kind = TFilterClause::fcIsNull;
            i += 7;
        } else if (i < n && s[i] == QLatin1Char('=')) {
            ++i;
            skipBlanks();
            int end = nextClauseAt(i);
            if (end < 0)
                end = n;
            // The closing quote is the last non-blank character before the clause end; a lone
            // quote fails.
            if (i < n && s[i] == QLatin1Char('\'')) {
                int q = end - 1;
                while (q > i && s[q].isSpace()) --q;
                if (q <= i || s[q] != QLatin1Char('\''))
                    return fail();
                clause.Quoted = true;
                clause.Literal = s.mid(i + 1, q - i - 1);
            } else {
                clause.Literal = s.mid(i, end - i).trimmed();
            }
            i = end;
        } else {
            return fail();
        }
        // A field name that no field has fails the whole filter.
        if (clause.Field < 0)
            return fail();
        FClauses.append(clause);
        skipBlanks();
        // Between clauses only "and" may stand; blanks after the last clause are allowed.
        if (i < n) {
            if (!startsWithWord(i, u"and"))
                return fail();
            i += 3;
            skipBlanks();
        }
    }
    return true;
}

// Non-text fields: an unquoted [NULL] asks for null. For a number value an unquoted literal may
// use "," as decimal point, so "3,5" matches 3.5. Otherwise CompareValues decides, so '5' matches
// the number 5 and 'TRUE' matches true.
bool TDataSet::matchesClause(const TFilterClause& c, const TValue& value) const
{
    switch (c.Kind) {
    case TFilterClause::fcIsNull: return value.IsNull();
    case TFilterClause::fcIsNotNull: return !value.IsNull();
    case TFilterClause::fcEqual: break;
    }
    if (IsTextFieldType(FFields[c.Field].DataType))
        return ValueText(value) == c.Literal;  // the empty text also matches no value
    if (!c.Quoted && c.Literal == QLatin1String("[NULL]"))
        return value.IsNull();
    TValue literal = TValue::FromText(c.Literal);
    double d;
    if (!c.Quoted && value.Kind == TValue::vkNumber
        && ParseNumber(QString(c.Literal).replace(QLatin1Char(','), QLatin1Char('.')), d))
        literal = TValue::FromNumber(d);
    const auto cmp = CompareValues(value, literal);
    return cmp && *cmp == 0;
}

// All clauses must match; a valid filter without clauses, as from the empty text, lets every
// record through.
bool TDataSet::matchesFilter(const QVector<TValue>& record) const
{
    if (!FFilterValid)
        return false;
    for (const TFilterClause& c : FClauses)
        if (!matchesClause(c, record[c.Field]))
            return false;
    return true;
}

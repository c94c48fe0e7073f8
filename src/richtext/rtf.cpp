#include "richtext/rtf.h"

#include <QHash>
#include <QByteArrayView>
#include <algorithm>
#include <QSet>
#include <QStringDecoder>
#include <climits>
#include <map>
#include <memory>
#include <utility>

#include "base/helpers.h"

namespace {

// ================================================================ writer

class TRtfWriter {
public:
    TRtfWriter(const TRichText& text, const TCharFormat& defaults) : FText(text), FDefaults(defaults)
    {
        FDefaults.Font = fontName(FDefaults.Font);
        if (FDefaults.Size <= 0)
            FDefaults.Size = 24;
        if (FDefaults.Color < 0)
            FDefaults.Color = 0;
        FCurrent = FDefaults;
        FLastPlain = FDefaults;
    }

    QString Write()
    {
        const QVector<TParagraph> paragraphs = FText.Paragraphs();
        fontIndex(FDefaults.Font);
        for (const TParagraph& p : paragraphs)
            for (const TTextRun& run : p.Runs) {
                const TCharFormat f = run.Format.ResolvedBy(FDefaults);
                fontIndex(f.Font);
                colorIndex(f.Color);
            }
        if (FColors.isEmpty())
            colorIndex(FDefaults.Color);

        QString body = QStringLiteral("\\viewkind4\\uc1");
        FWordOpen = true;
        const TParaFormat* previous = nullptr;
        for (const TParagraph& p : paragraphs) {
            FTableRow = p.Format.TableRow;
            if (FTableRow)
                writeRowStart(body, p);
            else
                writeParagraphStart(body, p.Format, previous);
            for (const TTextRun& run : p.Runs)
                writeRun(body, run);
            // The break never belongs to hidden or protected text: written
            // while hidden, it would read back as part of a link's
            // information.
            if (FCurrent.Hidden || FCurrent.Protected)
                writeFormat(body, FLastPlain);
            if (FTableRow) {
                word(body, QStringLiteral("cell"));
                word(body, QStringLiteral("row"));
            } else {
                word(body, QStringLiteral("par"));
            }
            previous = &p.Format;
        }
        // A list still open is closed, as the next paragraph would close it.
        if (previous && previous->Bullet && !previous->TableRow)
            word(body, QStringLiteral("pard"));
        return header() + body + QLatin1Char('}');
    }

private:
    QString header() const
    {
        QString h = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl");
        for (int i = 0; i < FFonts.size(); ++i)
            h += QStringLiteral("{\\f") + QString::number(i) + QStringLiteral("\\fnil ") + FFonts[i] + QStringLiteral(";}");
        h += QStringLiteral("}{\\colortbl ;");
        for (TColor c : FColors)
            h += QStringLiteral("\\red") + QString::number(c & 0xFF) + QStringLiteral("\\green") +
                 QString::number((c >> 8) & 0xFF) + QStringLiteral("\\blue") + QString::number((c >> 16) & 0xFF) +
                 QLatin1Char(';');
        return h + QLatin1Char('}');
    }

    // Characters that would end the font table's entry early, and line ends
    // and other controls a reader passes over, are left out.
    static QString fontName(const QString& font)
    {
        QString name = font;
        name.removeIf([](QChar c) { return c == u';' || c == u'{' || c == u'}' || c == u'\\' || c.unicode() < 0x20; });
        name = name.trimmed();
        return name.isEmpty() ? QStringLiteral("Arial") : name;
    }

    int fontIndex(const QString& font)
    {
        const QString name = fontName(font);
        int i = int(FFonts.indexOf(name));
        if (i < 0) {
            i = int(FFonts.size());
            FFonts.append(name);
        }
        return i;
    }

    int colorIndex(TColor c)
    {
        int i = int(FColors.indexOf(c));
        if (i < 0) {
            i = int(FColors.size());
            FColors.append(c);
        }
        return i + 1;  // entry 0 is the automatic colour
    }

    void word(QString& out, const QString& w, int param = INT_MIN)
    {
        out += QLatin1Char('\\') + w;
        if (param != INT_MIN)
            out += QString::number(param);
        FWordOpen = true;
    }

    void toggle(QString& out, bool was, bool now, const char* on, const char* off)
    {
        if (was != now)
            word(out, QLatin1String(now ? on : off));
    }

    void writeParagraphStart(QString& out, const TParaFormat& f, const TParaFormat* previous)
    {
        const bool bulletMark = f.Bullet;
        if (!previous || *previous != f) {
            word(out, QStringLiteral("pard"));
            if (f.Bullet)
                out += QStringLiteral("{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}"
                                      "\\fi-360\\li360");
            if (f.Align == TParaAlign::Center)
                word(out, QStringLiteral("qc"));
            else if (f.Align == TParaAlign::Right)
                word(out, QStringLiteral("qr"));
            FWordOpen = true;
        } else if (bulletMark) {
            out += QStringLiteral("{\\pntext\\f0\\'B7\\tab}");
            FWordOpen = false;
        }
    }

    // A table row: its cell boundaries, then a paragraph inside the table.
    void writeRowStart(QString& out, const TParagraph& p)
    {
        int cells = 1;
        for (const TTextRun& run : p.Runs)
            if (run.Format.Image < 0 && !run.Format.Hidden)
                cells += int(run.Text.count(CellBreak));
        word(out, QStringLiteral("trowd"));
        for (int i = 1; i <= cells; ++i)
            word(out, QStringLiteral("cellx"), 2000 * i);
        word(out, QStringLiteral("pard"));
        word(out, QStringLiteral("intbl"));
        if (p.Format.Align == TParaAlign::Center)
            word(out, QStringLiteral("qc"));
        else if (p.Format.Align == TParaAlign::Right)
            word(out, QStringLiteral("qr"));
    }

    // The words that change the current format into f. Protection comes
    // first and hiding last, so that the generator sees a link start before
    // the formatting of its text and its information end before the text
    // that follows.
    void writeFormat(QString& out, const TCharFormat& f)
    {
        const int before = int(out.size());
        writeFormatWords(out, f);
        // A blank ends the words here, so that the generator closes its
        // formatting run before whatever follows, a paragraph end included.
        if (out.size() > before) {
            out += QLatin1Char(' ');
            FWordOpen = false;
        }
    }

    void writeFormatWords(QString& out, const TCharFormat& f)
    {
        const TCharFormat& p = FCurrent;
        const bool first = !FStarted;
        // After a link the font, size and colour are named again, so that the
        // spans of the link's text end with it.
        const bool full = first || ((p.Hidden || p.Protected) && !(f.Hidden || f.Protected));
        toggle(out, !first && p.Protected, f.Protected, "protect", "protect0");
        if (!first && p.Hidden && !f.Hidden)
            word(out, QStringLiteral("v0"));
        if (full || p.Font != f.Font)
            word(out, QStringLiteral("f"), fontIndex(f.Font));
        if (full || p.Size != f.Size)
            word(out, QStringLiteral("fs"), f.Size);
        if (full || p.Color != f.Color)
            word(out, QStringLiteral("cf"), colorIndex(f.Color));
        toggle(out, !first && p.Bold, f.Bold, "b", "b0");
        toggle(out, !first && p.Italic, f.Italic, "i", "i0");
        toggle(out, !first && p.Underline, f.Underline, "ul", "ulnone");
        toggle(out, !first && p.Strike, f.Strike, "strike", "strike0");
        if (f.Hidden && (first || !p.Hidden))
            word(out, QStringLiteral("v"));
        FCurrent = f;
        FStarted = true;
    }

    void writeRun(QString& out, const TTextRun& run)
    {
        TCharFormat f = run.Format.ResolvedBy(FDefaults);
        f.Font = fontName(f.Font);
        // Links of the newer area and pictures have no form here.
        f.LinkUrl.clear();
        f.LinkNewWindow = false;
        f.Image = -1;
        const bool plain = !f.Hidden && !f.Protected;
        // After a link the look of the text before it returns first, in a run
        // of its own, so that the generator ends the link before the next
        // text's formatting begins.
        if (plain && (FCurrent.Hidden || FCurrent.Protected))
            writeFormat(out, FLastPlain);
        writeFormat(out, f);
        if (plain)
            FLastPlain = f;
        for (const QChar c : run.Text) {
            if (c == ImageChar)
                continue;
            const ushort u = c.unicode();
            if (u == '\r' || u == '\n' || c == LineBreak) {
                // Hidden line ends belong to link information: they read back as such.
                word(out, QLatin1String(f.Hidden && u == '\r' ? "par" : "line"));
                continue;
            }
            if (u == '\t') {
                word(out, QLatin1String(FTableRow && !f.Hidden ? "cell" : "tab"));
                continue;
            }
            // A blank ends the words before any text, escaped symbols included.
            if (FWordOpen) {
                out += QLatin1Char(' ');
                FWordOpen = false;
            }
            if (u == '\\' || u == '{' || u == '}') {
                out += QLatin1Char('\\') + c;
            } else if (u >= 0x20 && u < 0x7F) {
                out += c;
            } else if (u >= 0xA0 && u <= 0xFF) {
                out += QStringLiteral("\\'") + QString::number(u, 16).rightJustified(2, QLatin1Char('0'));
            } else {
                out += QStringLiteral("\\u") + QString::number(qint16(u)) + QLatin1Char('?');
            }
        }
    }

    const TRichText& FText;
    TCharFormat FDefaults;
    QStringList FFonts;
    QVector<TColor> FColors;
    TCharFormat FCurrent;
    TCharFormat FLastPlain;  // the last text that is neither hidden nor protected
    bool FStarted = false;
    bool FWordOpen = false;
    bool FTableRow = false;  // the paragraph being written is a table row
};

// ================================================================ reader

// ListText: the number or bullet a writer puts before a list paragraph.
enum class TDest : quint8 { Text, Skip, FontTable, ColorTable, ListText };

struct TGroupState {
    TCharFormat Format;
    int Uc = 1;
    TDest Dest = TDest::Text;
    int Font = -1;  // the font number, for its code page
};

// The code page of a font's character set (\fcharset); 0 for the document's.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

// Code pages whose characters may take two bytes, and their lead bytes.
bool isLeadByte(int codePage, int byte)
{
    switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

// Decodes the bytes of hex escapes in the code page they were written in.
// Windows-1252 is built in; the others come from the platform's converters,
// and a code page it does not know is read as Windows-1252.
class TCodePages {
public:
    QString Decode(int codePage, const QByteArray& bytes)
    {
        if (codePage != 1252) {
            auto it = FDecoders.find(codePage);
            if (it == FDecoders.end())
                it = FDecoders.emplace(codePage, std::make_unique<QStringDecoder>(codecName(codePage).constData())).first;
            if (it->second->isValid()) {
                it->second->resetState();
                return it->second->decode(bytes);
            }
        }
        QString s;
        for (const char b : bytes)
            s += FromWindows1252(uchar(b));
        return s;
    }

private:
    std::map<int, std::unique_ptr<QStringDecoder>> FDecoders;
};

// Groups nested deeper than this share the state of the deepest one.
constexpr int MaxDepth = 256;

const QSet<QString>& skippedDestinations()
{
    static const QSet<QString> s = {
        QStringLiteral("stylesheet"), QStringLiteral("info"),       QStringLiteral("pict"),
        QStringLiteral("header"),     QStringLiteral("headerl"),    QStringLiteral("headerr"),
        QStringLiteral("headerf"),    QStringLiteral("footer"),     QStringLiteral("footerl"),
        QStringLiteral("footerr"),    QStringLiteral("footerf"),    QStringLiteral("footnote"),
        QStringLiteral("listtable"),  QStringLiteral("listoverridetable"), QStringLiteral("revtbl"),
        QStringLiteral("nesttableprops"),
        QStringLiteral("rsidtbl"),    QStringLiteral("generator"),  QStringLiteral("fldinst"),
        QStringLiteral("object"),     QStringLiteral("pn"),
        QStringLiteral("pntxtb"),     QStringLiteral("pntxta"),     QStringLiteral("xmlnstbl"),
        QStringLiteral("themedata"),  QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),  QStringLiteral("annotation"), QStringLiteral("bkmkstart"),
        QStringLiteral("bkmkend"),    QStringLiteral("shp"),        QStringLiteral("nonshppict"),
    };
    return s;
}

const QHash<QString, QChar>& symbolWords()
{
    static const QHash<QString, QChar> s = {
        {QStringLiteral("tab"), QChar(u'\t')},        {QStringLiteral("line"), LineBreak},
        {QStringLiteral("emdash"), QChar(0x2014)},    {QStringLiteral("endash"), QChar(0x2013)},
        {QStringLiteral("bullet"), QChar(0x2022)},    {QStringLiteral("lquote"), QChar(0x2018)},
        {QStringLiteral("rquote"), QChar(0x2019)},    {QStringLiteral("ldblquote"), QChar(0x201C)},
        {QStringLiteral("rdblquote"), QChar(0x201D)}, {QStringLiteral("emspace"), QChar(u' ')},
        {QStringLiteral("enspace"), QChar(u' ')},     {QStringLiteral("qmspace"), QChar(u' ')},
    };
    return s;
}

// The text being read: characters of a decoded file, or the bytes of a
// file of plain ASCII as they are (half the memory of the decoded text).
class TRtfInput {
public:
    explicit TRtfInput(QStringView text) : FWide(text.utf16()), FSize(text.size()) {}
    explicit TRtfInput(QByteArrayView ascii) : FNarrow(ascii.data()), FSize(ascii.size()) {}

    qsizetype size() const { return FSize; }
    QChar operator[](qsizetype i) const { return FWide ? QChar(FWide[i]) : QChar(uchar(FNarrow[i])); }
    QString mid(qsizetype from, qsizetype n) const
    {
        n = qBound<qsizetype>(0, n, FSize - from);
        return FWide ? QString(reinterpret_cast<const QChar*>(FWide + from), n) : QString::fromLatin1(FNarrow + from, n);
    }

private:
    const char16_t* FWide = nullptr;
    const char* FNarrow = nullptr;
    qsizetype FSize = 0;
};

class TRtfReader {
public:
    explicit TRtfReader(TRtfInput rtf) : FIn(rtf) { FStack.append(TGroupState()); }

    TRichText Read()
    {
        const int n = int(FIn.size());
        while (FPos < n) {
            const QChar c = FIn[FPos++];
            const ushort u = c.unicode();
            if (u == '\r' || u == '\n')
                continue;
            // The second byte of a double-byte character, written as it is
            // (writers do so when it is printable ASCII): a backslash or a
            // brace there is part of the character, not RTF.
            if (FLeadByte >= 0 && u >= 0x40 && u < 0x80 && u != 0x7F &&
                !(u == '\\' && FPos < n && FIn[FPos] == u'\'')) {
                hexByte(u);
                continue;
            }
            switch (u) {
            case '{': openGroup(); break;
            case '}': closeGroup(); break;
            case '\\': control(); break;
            default: rawCharacter(c); break;
            }
        }
        // The last break ends the last paragraph; nothing follows it.
        if (FRuns.size() > FParaStart || FParaFormats.isEmpty())
            endParagraph();
        FRuns.removeLast();  // the break endParagraph put after it
        return TRichText::FromRuns(std::move(FRuns), std::move(FParaFormats));
    }

private:
    TGroupState& top() { return FStack.last(); }

    void openGroup()
    {
        FSkipChars = 0;
        FLeadByte = -1;
        if (FStack.size() >= MaxDepth)
            ++FOverflow;
        else
            FStack.append(top());
    }

    void closeGroup()
    {
        FSkipChars = 0;
        FLeadByte = -1;
        if (FOverflow > 0) {
            --FOverflow;
        } else if (FStack.size() > 1) {
            const bool listText = top().Dest == TDest::ListText;
            FStack.removeLast();
            if (listText && top().Dest != TDest::ListText)
                listTextDone();
        }
    }

    void control()
    {
        const int n = int(FIn.size());
        if (FPos >= n)
            return;
        const QChar c = FIn[FPos];
        if (isAsciiLetter(c)) {
            const int start = FPos;
            while (FPos < n && isAsciiLetter(FIn[FPos]))
                ++FPos;
            const QString name = FIn.mid(start, FPos - start);
            bool hasParam = false;
            int param = 0;
            const int paramStart = FPos;
            if (FPos < n && FIn[FPos] == u'-')
                ++FPos;
            while (FPos < n && FIn[FPos].isDigit() && FIn[FPos].unicode() < 0x80)
                ++FPos;
            if (FPos > paramStart) {
                bool ok = false;
                const int v = FIn.mid(paramStart, FPos - paramStart).toInt(&ok);
                if (ok) {
                    hasParam = true;
                    param = v;
                }
            }
            if (FPos < n && FIn[FPos] == u' ')
                ++FPos;
            if (name == QLatin1String("bin")) {
                // Raw bytes (pictures, objects): they are no RTF, whatever
                // braces or backslashes they hold.
                if (hasParam && param > 0)
                    FPos = int(qMin(qint64(n), qint64(FPos) + param));
                return;
            }
            if (FLeadByte >= 0)
                FLeadByte = -1;
            controlWord(name, hasParam, param);
            return;
        }
        ++FPos;
        if (c != u'\'')
            FLeadByte = -1;
        switch (c.unicode()) {
        case '\'': {
            bool ok = false;
            const QString digits = FIn.mid(FPos, 2);
            const int byte = digits.toInt(&ok, 16);
            FPos = qMin(n, FPos + 2);
            if (ok && digits.size() == 2)
                hexByte(byte);
            break;
        }
        case '\\':
        case '{':
        case '}': text(c); break;
        case '~': text(QChar(0xA0)); break;
        case '_': text(QChar(0x2011)); break;
        case '*': top().Dest = TDest::Skip; break;
        case '\r':
        case '\n': controlWord(QStringLiteral("par"), false, 0); break;
        default: break;
        }
    }

    static bool isAsciiLetter(QChar c)
    {
        const ushort u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    }

    // ------------------------------------------------------------ code pages

    int codePage()
    {
        const int font = top().Font;
        if (font >= 0) {
            if (const int cp = FFontCodePages.value(font, 0))
                return cp;
        }
        return FAnsiCodePage;
    }

    // One byte of a hex escape, in the code page of the current font; a lead
    // byte waits for its second byte.
    void hexByte(int byte)
    {
        // The replacement text of a Unicode escape.
        if (FSkipChars > 0 && FLeadByte < 0) {
            --FSkipChars;
            return;
        }
        const int cp = codePage();
        if (FLeadByte >= 0) {
            QByteArray pair;
            pair.append(char(FLeadByte)).append(char(byte));
            FLeadByte = -1;
            for (const QChar c : FCodePages.Decode(cp, pair))
                text(c, true);
            return;
        }
        if (isLeadByte(cp, byte)) {
            FLeadByte = byte;
            return;
        }
        for (const QChar c : FCodePages.Decode(cp, QByteArray(1, char(byte))))
            text(c, true);
    }

    // A character of the text as the file held it. A file that is no UTF-8
    // was read as Windows-1252 (DecodeTextFile): a byte above 127 of a text in
    // another code page (raw Shift-JIS, raw Cyrillic) is taken back and
    // decoded in the code page the text is in, a lead byte with the byte
    // after it.
    void rawCharacter(QChar c)
    {
        const int byte = windows1252Byte(c);
        if (byte >= 0x80 && (FLeadByte >= 0 || codePage() != 1252)) {
            hexByte(byte);
            return;
        }
        FLeadByte = -1;
        text(c);
    }

    // The byte of Windows-1252 that stands for c, or -1.
    static int windows1252Byte(QChar c)
    {
        static const QHash<ushort, int> bytes = [] {
            QHash<ushort, int> h;
            for (int b = 0x80; b <= 0xFF; ++b)
                h.insert(FromWindows1252(uchar(b)).unicode(), b);
            return h;
        }();
        if (c.unicode() < 0x80)
            return c.unicode();
        return bytes.value(c.unicode(), -1);
    }

    // ------------------------------------------------------------ words

    void controlWord(const QString& w, bool hasParam, int param)
    {
        TGroupState& g = top();
        if (g.Dest == TDest::Skip) {
            if (w == QLatin1String("pnlvlblt") && !FListTextSeen)
                FPara.Bullet = true;
            return;
        }
        if (g.Dest == TDest::FontTable) {
            if (w == QLatin1String("f") && hasParam) {
                FFontNumber = param;
                FFontName.clear();
            } else if (w == QLatin1String("fcharset") && hasParam && FFontNumber >= 0) {
                if (const int cp = codePageOfCharset(param))
                    FFontCodePages.insert(FFontNumber, cp);
            } else if (w == QLatin1String("cpg") && hasParam && FFontNumber >= 0 && param > 0) {
                FFontCodePages.insert(FFontNumber, param);
            } else if (w == QLatin1String("u") && hasParam) {
                text(QChar(ushort(param < 0 ? param + 65536 : param)));
                FSkipChars = g.Uc;
            }
            return;
        }
        if (g.Dest == TDest::ColorTable) {
            const int v = qBound(0, param, 255);
            if (w == QLatin1String("red"))
                FColorEntry = (FColorEntry < 0 ? 0 : FColorEntry & ~0xFF) | v;
            else if (w == QLatin1String("green"))
                FColorEntry = (FColorEntry < 0 ? 0 : FColorEntry & ~0xFF00) | (v << 8);
            else if (w == QLatin1String("blue"))
                FColorEntry = (FColorEntry < 0 ? 0 : FColorEntry & ~0xFF0000) | (v << 16);
            return;
        }
        if (g.Dest == TDest::ListText && !listTextWord(w, hasParam, param))
            return;
        TCharFormat& f = top().Format;
        const bool on = !hasParam || param != 0;
        if (w == QLatin1String("fonttbl")) {
            g.Dest = TDest::FontTable;
        } else if (w == QLatin1String("colortbl")) {
            g.Dest = TDest::ColorTable;
            FColorEntry = -1;
        } else if (w == QLatin1String("listtext") || w == QLatin1String("pntext")) {
            // The number or bullet the writer shows before the paragraph.
            g.Dest = TDest::ListText;
            FListText.clear();
        } else if (w == QLatin1String("pnlvlblt") || w == QLatin1String("ls")) {
            // A list paragraph; its own list text, where there is one, tells
            // bullets from numbers.
            if (!FListTextSeen)
                FPara.Bullet = true;
        } else if (skippedDestinations().contains(w)) {
            g.Dest = TDest::Skip;
        } else if (w == QLatin1String("ansicpg") && hasParam && param > 0) {
            FAnsiCodePage = param;
        } else if (w == QLatin1String("mac")) {
            FAnsiCodePage = 10000;
        } else if (w == QLatin1String("pc")) {
            FAnsiCodePage = 437;
        } else if (w == QLatin1String("pca")) {
            FAnsiCodePage = 850;
        } else if (w == QLatin1String("par") || w == QLatin1String("page")) {
            if (f.Hidden) {
                text(QChar(u'\r'));
            } else if (FPara.TableRow) {
                // A paragraph inside a cell is a line of it, once text follows
                // (some writers end every cell, and even the table, with one).
                if (!FAfterRow)
                    FPendingLine = true;
            } else {
                endParagraph();
            }
        } else if (w == QLatin1String("intbl")) {
            FPara.TableRow = true;
            FPara.Bullet = false;
        } else if (w == QLatin1String("cell")) {
            FPendingLine = false;
            text(CellBreak, true);
        } else if (w == QLatin1String("nestcell")) {
            text(QChar(u' '));
        } else if (w == QLatin1String("nestrow")) {
            text(LineBreak);
        } else if (w == QLatin1String("row")) {
            // The last cell's end is the row's end.
            if (FRuns.size() > FParaStart && FRuns.last().Text.endsWith(CellBreak)) {
                FRuns.last().Text.chop(1);
                if (FRuns.last().Text.isEmpty())
                    FRuns.removeLast();
            }
            FPara.TableRow = true;
            endParagraph();
            FAfterRow = true;
        } else if (w == QLatin1String("pard")) {
            FPara = TParaFormat();
        } else if (w == QLatin1String("ql") || w == QLatin1String("qj")) {
            FPara.Align = TParaAlign::Left;
        } else if (w == QLatin1String("qc")) {
            FPara.Align = TParaAlign::Center;
        } else if (w == QLatin1String("qr")) {
            FPara.Align = TParaAlign::Right;
        } else if (w == QLatin1String("plain")) {
            f = TCharFormat();
            f.Font = FFonts.value(FDefaultFont);
            top().Font = FDefaultFont;
        } else if (w == QLatin1String("b")) {
            f.Bold = on;
        } else if (w == QLatin1String("i")) {
            f.Italic = on;
        } else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") ||
                   w == QLatin1String("ulw") || w == QLatin1String("uldash") || w == QLatin1String("ulwave")) {
            f.Underline = on;
        } else if (w == QLatin1String("ulnone")) {
            f.Underline = false;
        } else if (w == QLatin1String("strike")) {
            f.Strike = on;
        } else if (w == QLatin1String("protect")) {
            f.Protected = on;
        } else if (w == QLatin1String("v")) {
            f.Hidden = on;
        } else if (w == QLatin1String("f") && hasParam) {
            if (FFonts.contains(param))
                f.Font = FFonts.value(param);
            top().Font = param;
        } else if (w == QLatin1String("fs") && hasParam && param > 0) {
            f.Size = qMin(param, 3276);
        } else if (w == QLatin1String("cf") && hasParam) {
            if (param >= 0 && param < FColors.size())
                f.Color = FColors[param];
        } else if (w == QLatin1String("deff") && hasParam) {
            FDefaultFont = param;
            if (FStack.size() == 1 || top().Font < 0)
                top().Font = param;
        } else if (w == QLatin1String("uc") && hasParam) {
            g.Uc = qBound(0, param, 8);
        } else if (w == QLatin1String("u") && hasParam && param >= -32768 && param <= 65535) {
            text(QChar(ushort(param < 0 ? param + 65536 : param)));
            FSkipChars = g.Uc;
        } else if (w == QLatin1String("tab")) {
            // Inside a table row a tab would split the cell (hidden link
            // information has no cells).
            text(FPara.TableRow && !top().Format.Hidden ? QChar(u' ') : QChar(u'\t'));
        } else if (const auto it = symbolWords().constFind(w); it != symbolWords().constEnd()) {
            text(*it);
        }
    }

    // Words inside a list text: its characters are collected, paragraph
    // words there belong to the list text alone. True when the word is to be
    // handled as everywhere else (character formats, Unicode escapes).
    bool listTextWord(const QString& w, bool hasParam, int param)
    {
        if (w == QLatin1String("par") || w == QLatin1String("line")) {
            // Some writers put the whole paragraph into the list text: it is
            // text then, not a number.
            flushListTextAsText();
            return true;
        }
        if (w == QLatin1String("tab")) {
            FListText += QLatin1Char('\t');
            return false;
        }
        Q_UNUSED(hasParam);
        Q_UNUSED(param);
        static const QSet<QString> paragraphWords = {
            QStringLiteral("pard"), QStringLiteral("ql"), QStringLiteral("qc"), QStringLiteral("qr"),
            QStringLiteral("qj"),   QStringLiteral("ls"), QStringLiteral("intbl"), QStringLiteral("pnlvlblt")};
        return !paragraphWords.contains(w);
    }

    void flushListTextAsText()
    {
        const QString collected = FListText;
        FListText.clear();
        top().Dest = TDest::Text;
        for (const QChar c : collected)
            text(c);
    }

    // The list text decides: a single symbol is a bullet, anything else (a
    // number, a letter, "iv.") is kept as the start of the paragraph's text.
    void listTextDone()
    {
        QString marker = FListText;
        FListText.clear();
        marker.replace(QLatin1Char('\t'), QLatin1Char(' '));
        marker = marker.trimmed();
        if (marker.isEmpty())
            return;
        FListTextSeen = true;
        const QChar m = marker[0];
        const bool symbol = marker.size() == 1 && (!m.isLetterOrNumber() || m == u'o' || (m.unicode() >= 0xF000 && m.unicode() <= 0xF0FF));
        if (symbol) {
            FPara.Bullet = true;
            return;
        }
        FPara.Bullet = false;
        const int skip = FSkipChars;
        FSkipChars = 0;
        for (const QChar c : QString(marker + QLatin1Char(' ')))
            text(c);
        FSkipChars = skip;
    }

    // The paragraph's runs are followed by a run of the break (the text is
    // built as one list of runs, the way the content keeps it).
    void endParagraph()
    {
        FPendingLine = false;
        TParaFormat format = FPara;
        // A list in a cell has no form here: the row stays a row.
        if (format.TableRow)
            format.Bullet = false;
        FParaFormats.append(format);
        closeRun();
        FRuns.append({QString(ParagraphBreak), TCharFormat()});
        FParaStart = FRuns.size();
        FListTextSeen = false;
    }

    // A run's text was collected a character at a time; it keeps no room
    // to grow once the next run starts.
    void closeRun()
    {
        if (FRuns.size() > FParaStart)
            FRuns.last().Text.squeeze();
    }

    // decoded: the character of a hex escape, whose replacement-text count
    // was already taken.
    void text(QChar c, bool decoded = false)
    {
        TGroupState& g = top();
        switch (g.Dest) {
        case TDest::Skip: return;
        case TDest::FontTable:
            if (c == u';') {
                if (FFontNumber >= 0)
                    FFonts.insert(FFontNumber, FFontName.trimmed());
                FFontName.clear();
            } else {
                FFontName += c;
            }
            return;
        case TDest::ColorTable:
            if (c == u';') {
                FColors.append(FColorEntry);
                FColorEntry = -1;
            }
            return;
        case TDest::ListText:
            if (FSkipChars > 0 && !decoded) {
                --FSkipChars;
                return;
            }
            FListText += c;
            return;
        case TDest::Text: break;
        }
        // The replacement text of a Unicode escape.
        if (FSkipChars > 0 && !decoded) {
            --FSkipChars;
            return;
        }
        FAfterRow = false;
        if (FPendingLine) {
            FPendingLine = false;
            text(LineBreak);
        }
        const TCharFormat& f = g.Format;
        // Line ends: in hidden text (link information) carriage returns, in
        // visible text line breaks; paragraphs end only by their words.
        if (c == u'\r' || c == u'\n' || c == ParagraphBreak)
            c = f.Hidden ? QChar(u'\r') : LineBreak;
        if (FRuns.size() > FParaStart && FRuns.last().Format == f) {
            FRuns.last().Text += c;
        } else {
            closeRun();
            FRuns.append({QString(c), f});
        }
    }

    const TRtfInput FIn;
    int FPos = 0;
    QVector<TGroupState> FStack;
    int FOverflow = 0;
    int FSkipChars = 0;
    QHash<int, QString> FFonts;
    QHash<int, int> FFontCodePages;
    int FDefaultFont = 0;
    int FFontNumber = -1;
    QString FFontName;
    QVector<TColor> FColors;
    TColor FColorEntry = -1;
    int FAnsiCodePage = 1252;
    TCodePages FCodePages;
    int FLeadByte = -1;  // the first byte of a double-byte character
    TParaFormat FPara;
    QVector<TTextRun> FRuns;          // every paragraph's runs, each followed by its break
    QVector<TParaFormat> FParaFormats;
    qsizetype FParaStart = 0;         // the first run of the paragraph being read
    QString FListText;
    bool FListTextSeen = false;  // the paragraph's list text was read
    bool FAfterRow = false;      // nothing since a row ended
    bool FPendingLine = false;   // a paragraph ended inside a cell
};

}  // namespace

QString WriteRTF(const TRichText& text, const TCharFormat& defaults) { return TRtfWriter(text, defaults).Write(); }

TRichText ReadRTF(const QString& rtf)
{
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf")))
        return TRichText::FromPlainText(rtf);
    return TRtfReader(TRtfInput(QStringView(rtf))).Read();
}

TRichText ReadRTFFile(const QByteArray& bytes)
{
    // RTF files are ASCII as a rule: their bytes are the text.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return uchar(b) < 0x80; });
    if (!ascii || !bytes.trimmed().startsWith("{\\rtf"))
        return ReadRTF(DecodeTextFile(bytes));
    return TRtfReader(TRtfInput(QByteArrayView(bytes))).Read();
}

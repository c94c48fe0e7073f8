#include "richtext/rtf.h"

#include <QHash>
#include <QSet>
#include <climits>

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
            writeParagraphStart(body, p.Format, previous);
            for (const TTextRun& run : p.Runs)
                writeRun(body, run);
            // The break never belongs to hidden or protected text: written
            // while hidden, it would read back as part of a link's
            // information.
            if (FCurrent.Hidden || FCurrent.Protected)
                writeFormat(body, FLastPlain);
            word(body, QStringLiteral("par"));
            previous = &p.Format;
        }
        // A list still open is closed, as the next paragraph would close it.
        if (previous && previous->Bullet)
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

    // Characters that would end the font table's entry early are left out.
    static QString fontName(const QString& font)
    {
        QString name = font;
        name.removeIf([](QChar c) { return c == u';' || c == u'{' || c == u'}' || c == u'\\'; });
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
                word(out, QStringLiteral("tab"));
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
};

// ================================================================ reader

// Windows-1252 in the range where it differs from Latin-1.
const ushort Cp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                               0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

QChar fromCp1252(int byte) { return byte >= 0x80 && byte < 0xA0 ? QChar(Cp1252High[byte - 0x80]) : QChar(byte); }

enum class TDest : quint8 { Text, Skip, FontTable, ColorTable };

struct TGroupState {
    TCharFormat Format;
    int Uc = 1;
    TDest Dest = TDest::Text;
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
        QStringLiteral("rsidtbl"),    QStringLiteral("generator"),  QStringLiteral("fldinst"),
        QStringLiteral("object"),     QStringLiteral("listtext"),   QStringLiteral("pn"),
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

class TRtfReader {
public:
    explicit TRtfReader(const QString& rtf) : FIn(rtf) { FStack.append(TGroupState()); }

    TRichText Read()
    {
        const int n = int(FIn.size());
        while (FPos < n) {
            const QChar c = FIn[FPos++];
            switch (c.unicode()) {
            case '{': openGroup(); break;
            case '}': closeGroup(); break;
            case '\\': control(); break;
            case '\r':
            case '\n': break;
            default: text(c); break;
            }
        }
        // The last break ends the last paragraph; nothing follows it.
        if (!FCurrent.Runs.isEmpty() || FParagraphs.isEmpty()) {
            FCurrent.Format = FPara;
            FParagraphs.append(FCurrent);
        }
        return TRichText::FromParagraphs(FParagraphs);
    }

private:
    TGroupState& top() { return FStack.last(); }

    void openGroup()
    {
        FSkipChars = 0;
        if (FStack.size() >= MaxDepth)
            ++FOverflow;
        else
            FStack.append(top());
    }

    void closeGroup()
    {
        FSkipChars = 0;
        if (FOverflow > 0)
            --FOverflow;
        else if (FStack.size() > 1)
            FStack.removeLast();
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
            controlWord(name, hasParam, param);
            return;
        }
        ++FPos;
        switch (c.unicode()) {
        case '\'': {
            bool ok = false;
            const QString digits = FIn.mid(FPos, 2);
            const int byte = digits.toInt(&ok, 16);
            FPos = qMin(n, FPos + 2);
            if (ok && digits.size() == 2)
                text(fromCp1252(byte));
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

    void controlWord(const QString& w, bool hasParam, int param)
    {
        TGroupState& g = top();
        if (g.Dest == TDest::Skip) {
            if (w == QLatin1String("pnlvlblt"))
                FPara.Bullet = true;
            return;
        }
        if (g.Dest == TDest::FontTable) {
            if (w == QLatin1String("f") && hasParam) {
                FFontNumber = param;
                FFontName.clear();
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
        TCharFormat& f = g.Format;
        const bool on = !hasParam || param != 0;
        if (w == QLatin1String("fonttbl")) {
            g.Dest = TDest::FontTable;
        } else if (w == QLatin1String("colortbl")) {
            g.Dest = TDest::ColorTable;
            FColorEntry = -1;
        } else if (w == QLatin1String("pntext")) {
            g.Dest = TDest::Skip;
            FPara.Bullet = true;
        } else if (w == QLatin1String("pnlvlblt") || w == QLatin1String("ls")) {
            FPara.Bullet = true;
        } else if (skippedDestinations().contains(w)) {
            g.Dest = TDest::Skip;
        } else if (w == QLatin1String("par") || w == QLatin1String("page")) {
            if (f.Hidden) {
                text(QChar(u'\r'));
            } else {
                FCurrent.Format = FPara;
                FParagraphs.append(FCurrent);
                FCurrent = TParagraph();
            }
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
        } else if (w == QLatin1String("fs") && hasParam && param > 0) {
            f.Size = qMin(param, 3276);
        } else if (w == QLatin1String("cf") && hasParam) {
            if (param >= 0 && param < FColors.size())
                f.Color = FColors[param];
        } else if (w == QLatin1String("deff") && hasParam) {
            FDefaultFont = param;
        } else if (w == QLatin1String("uc") && hasParam) {
            g.Uc = qBound(0, param, 8);
        } else if (w == QLatin1String("u") && hasParam && param >= -32768 && param <= 65535) {
            text(QChar(ushort(param < 0 ? param + 65536 : param)));
            FSkipChars = g.Uc;
        } else if (const auto it = symbolWords().constFind(w); it != symbolWords().constEnd()) {
            text(*it);
        }
    }

    void text(QChar c)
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
        case TDest::Text: break;
        }
        // The replacement text of a Unicode escape.
        if (FSkipChars > 0) {
            --FSkipChars;
            return;
        }
        TCharFormat f = g.Format;
        if (c == u'\r' && !f.Hidden)
            c = LineBreak;
        QVector<TTextRun>& runs = FCurrent.Runs;
        if (!runs.isEmpty() && runs.last().Format == f)
            runs.last().Text += c;
        else
            runs.append({QString(c), f});
    }

    const QString& FIn;
    int FPos = 0;
    QVector<TGroupState> FStack;
    int FOverflow = 0;
    int FSkipChars = 0;
    QHash<int, QString> FFonts;
    int FDefaultFont = 0;
    int FFontNumber = -1;
    QString FFontName;
    QVector<TColor> FColors;
    TColor FColorEntry = -1;
    TParaFormat FPara;
    TParagraph FCurrent;
    QVector<TParagraph> FParagraphs;
};

}  // namespace

QString WriteRTF(const TRichText& text, const TCharFormat& defaults) { return TRtfWriter(text, defaults).Write(); }

TRichText ReadRTF(const QString& rtf)
{
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf")))
        return TRichText::FromPlainText(rtf);
    return TRtfReader(rtf).Read();
}

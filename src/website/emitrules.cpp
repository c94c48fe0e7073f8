#include "website/emitrules.h"

#include <QUrl>

#include "base/helpers.h"
#include "base/numbers.h"
#include "model/wobject.h"

QString EscapeHTML(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

QString EscapeJSString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters, the two line separators of JavaScript
            // and "<" as code points.
            if (u < 0x20 || u == u'<' || u == 0x2028 || u == 0x2029)
                out += QLatin1String("\\u") + QString::number(uint(u), 16).toUpper().rightJustified(4, u'0');
            else
                out += c;
        }
    }
    return out;
}

QString LinkPath(const QString& fileName)
{
    // Page names are letters and digits almost always: they stay as they are.
    for (const QChar c : fileName) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~';
        if (!plain)
            return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    }
    return fileName;
}

QString TextToHTML(const QString& text, bool mask)
{
    // One pass does what escaping, then replacing every pair of blanks left
    // to right by " &nbsp;", then every CR LF by "<br>" would do: none of the
    // replacements makes text another one looks for. Most texts need none.
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    auto special = [&](qsizetype i) {
        const char16_t u = c[i].unicode();
        return (mask && (u == '&' || u == '<' || u == '>')) || (i + 1 < n && ((u == ' ' && c[i + 1] == u' ')
                                                                             || (u == '\r' && c[i + 1] == u'\n')));
    };
    qsizetype first = 0;
    while (first < n && !special(first))
        ++first;
    if (first == n)
        return text;
    QString out;
    out.reserve(n + 16);
    out.append(c, first);
    for (qsizetype i = first; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (mask && u == '&')
            out += QLatin1String("&amp;");
        else if (mask && u == '<')
            out += QLatin1String("&lt;");
        else if (mask && u == '>')
            out += QLatin1String("&gt;");
        else if (u == ' ' && i + 1 < n && c[i + 1] == u' ')
            out += QLatin1String(" &nbsp;"), ++i;
        else if (u == '\r' && i + 1 < n && c[i + 1] == u'\n')
            out += QLatin1String("<br>"), ++i;
        else
            out += c[i];
    }
    return out;
}

QString CSSColor(TColor color)
{
    char digits[7];
    WriteCSSColor(digits, color);
    return QString::fromLatin1(digits, 7);
}

QString CSSNumber(double value) { return FloatToStrGeneral(value, u'.'); }

QString FontFamilyList(const QStringList& fonts)
{
    if (fonts.size() == 1 && !fonts[0].contains(QLatin1Char(' ')))
        return fonts[0];
    QString out;
    for (const QString& f : fonts) {
        if (!out.isEmpty())
            out += QLatin1String(", ");
        if (f.contains(QLatin1Char(' ')))
            out += QLatin1Char('\'') + f + QLatin1Char('\'');
        else
            out += f;
    }
    return out;
}

QString FontSizeText(double size, TSizeUnit unit) { return CSSNumber(size) + CSSUnitSuffix(unit); }

const char* HAlignWord(TAlignment align)
{
    switch (align) {
    case taRightJustify: return "right";
    case taCenter: return "center";
    case taLeftJustify: break;
    }
    return "left";
}

const char* VAlignWord(TTextLayout layout)
{
    switch (layout) {
    case tlCenter: return "middle";
    case tlBottom: return "bottom";
    case tlTop: break;
    }
    return "top";
}

void AppendPositionLines(TLineList& out, const TWRectObject& c, TBoxLines which)
{
    out.Add("position:absolute;");
    out.Add("top:", c.WTop, "px;");
    out.Add("left:", c.WLeft, "px;");
    if (which == TBoxLines::NoSize)
        return;
    out.Add("width:", c.WWidth, "px;");
    if (which == TBoxLines::All)
        out.Add("height:", c.WHeight, "px;");
}

void AppendBackgroundLine(TLineList& out, TColor color) { out.Add("background-color:", TCSSColor{color}, ';'); }

void AppendFontFamilyLines(TLineList& out, const TWPlaceableRectTextObject& c)
{
    out.Add("font-family:", FontFamilyList(c.WFontList), ';');
    out.Add("font-size:", TCSSNumber{c.WFontSize}, CSSUnitSuffix(c.WFontUnit), ';');
}

void AppendFontLines(TLineList& out, const TWPlaceableRectTextObject& c)
{
    AppendFontFamilyLines(out, c);
    AppendBackgroundLine(out, c.WBackgroundColor);
    out.Add("text-align:", HAlignWord(c.WHAlign), ';');
}

void AppendTextLookLines(TLineList& out, const TWPlaceableRectTextObject& c)
{
    out.Add("color:", TCSSColor{c.WTextColor}, ';');
    AppendWeightStyleLines(out, c);
    AppendDecorationLine(out, c);
}

void AppendWeightStyleLines(TLineList& out, const TWPlaceableRectTextObject& c)
{
    out.Add(c.WBold ? "font-weight:bold;" : "font-weight:normal;");
    out.Add(c.WCursive ? "font-style:italic;" : "font-style:normal;");
}

void AppendDecorationLine(TLineList& out, const TWPlaceableRectTextObject& c)
{
    if (c.WUnderline && c.WStrikeThrough)
        out.Add("text-decoration:underline line-through;");
    else if (c.WUnderline)
        out.Add("text-decoration:underline;");
    else if (c.WStrikeThrough)
        out.Add("text-decoration:line-through;");
    else
        out.Add("text-decoration:none;");
}

void AppendWrapLine(TLineList& out, bool wordWrap) { out.Add(wordWrap ? "white-space:normal;" : "white-space:nowrap;"); }

void OpenBlock(TLineList& out, const QString& name, const char* suffix) { out.Add('#', name, suffix, " {"); }

void CloseBlock(TLineList& out)
{
    out.Add("}");
    out.Add();
}

QString BareFileName(const QString& fileName)
{
    const int cut = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(cut + 1);
}

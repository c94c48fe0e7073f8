/*
 * Escapes user text for element content, attributes and JavaScript strings, turns plain text into
 * HTML, and writes the CSS declarations shared by the page emitters. The three escapers share
 * escapeWith and differ only in the table that names each character's replacement. TextToHTML
 * makes its own single pass, because it also replaces character pairs. The style helpers append
 * declarations to a TLineList in a fixed order; OpenBlock and CloseBlock bracket each rule block,
 * and AppendPositionLines chooses its overflow lines through OverflowOf.
 */
#include "website/emitrules.h"

#include <QDir>
#include <QUrl>

#include "base/fonts.h"
#include "base/helpers.h"
#include "base/numbers.h"
#include "model/wobject.h"

namespace {

// Characters no page can hold: NUL and the other C0 and C1 controls, except
// tab, line feed, form feed and carriage return.
bool isBannedControl(char16_t u)
{
    // Banned: 0x00 to 0x1F except 0x09, 0x0A, 0x0C and 0x0D, plus 0x7F to 0x9F.
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\f' && u != '\r') || (u >= 0x7F && u <= 0x9F);
}

// Escapes text through entity(), which names the replacement of a character
// or returns null for one that stays. Most texts need nothing and are
// returned as they are.
template <typename Entity>
QString escapeWith(const QString& text, Entity entity)
{
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    qsizetype first = 0;
    // Scans for the first character that must change; when there is none, the input itself is
    // returned and no new string is built.
    while (first < n && !isBannedControl(c[first].unicode()) && !entity(c[first].unicode()))
        ++first;
    if (first == n)
        return text;
    QString out;
    out.reserve(n + 16);
    // The untouched prefix is copied in one append.
    out.append(c, first);
    for (qsizetype i = first; i < n; ++i) {
        const char16_t u = c[i].unicode();
        // Banned controls are dropped outright, so the result can be shorter than the input.
        if (isBannedControl(u))
            continue;
        if (const char* e = entity(u))
            out += QLatin1String(e);
        else
            out += c[i];
    }
    return out;
}

const char* elementEntity(char16_t u)
{
    switch (u) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
    }
}

// Adds both quote characters to the element set, so the value is safe between either kind of
// quote.
const char* attributeEntity(char16_t u)
{
    switch (u) {
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return elementEntity(u);
    }
}

const char* scriptEscape(char16_t u)
{
    switch (u) {
    case '\\': return "\\\\";
    case '"': return "\\\"";
    case '\'': return "\\'";
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\f': return "\\f";
    case '<': return "\\u003C";
    case '>': return "\\u003E";
    case '&': return "\\u0026";
    case 0x2028: return "\\u2028";
    case 0x2029: return "\\u2029";
    default: return nullptr;
    }
}

}  // namespace

QString EscapeHTML(const QString& text) { return escapeWith(text, elementEntity); }

QString EscapeAttribute(const QString& text) { return escapeWith(text, attributeEntity); }

QString EscapeScriptString(const QString& text) { return escapeWith(text, scriptEscape); }

// Only attribute escaping: no percent-encoding, so "a?x=1&y=2" is written as "a?x=1&amp;y=2".
QString LinkURL(const QString& address) { return EscapeAttribute(address); }

QString FileURL(const QString& relativePath)
{
    // Backslashes become "/" before the split, so "pics\a b.png" becomes "pics/a%20b.png"; the
    // slashes themselves are never encoded.
    QStringList segments = QDir::fromNativeSeparators(relativePath).split(QLatin1Char('/'));
    for (QString& segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

QString TextToHTML(const QString& text, bool mask)
{
    // One pass does what escaping, then replacing every pair of blanks left
    // to right by " &nbsp;", then every CR LF by "<br>" would do: none of the
    // replacements makes text another one looks for. Most texts need none.
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    // Looks at position i and the one after it, because a blank pair or CR LF needs both
    // characters.
    auto special = [&](qsizetype i) {
        const char16_t u = c[i].unicode();
        return isBannedControl(u) || (mask && elementEntity(u))
               || (i + 1 < n && ((u == ' ' && c[i + 1] == u' ') || (u == '\r' && c[i + 1] == u'\n')));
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
        // "a  b\r\nc" becomes "a &nbsp;b<br>c". Three blanks give " &nbsp; ", because the pair is
        // consumed first and the third blank stays single. A lone CR or LF is copied unchanged.
        const char* entity = mask ? elementEntity(u) : nullptr;
        if (isBannedControl(u))
            continue;
        else if (entity)
            out += QLatin1String(entity);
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
    // Exactly seven characters are read from the buffer, "#" and six digits, so no terminator is
    // needed.
    return QString::fromLatin1(digits, 7);
}

// The decimal separator is always ".", whatever the locale.
QString CSSNumber(double value) { return FloatToStrGeneral(value, u'.'); }

QString FontFamilyList(const QStringList& fonts) { return CSSFontFamilies(fonts); }

QString FontSizeText(double size, TSizeUnit unit) { return CSSNumber(size) + CSSUnitSuffix(unit); }

const char* HAlignWord(TAlignment align)
{
    // Any value other than right or centre, including one outside the enum, falls through to
    // "left".
    switch (align) {
    case taRightJustify: return "right";
    case taCenter: return "center";
    case taLeftJustify: break;
    }
    return "left";
}

const char* VAlignWord(TTextLayout layout)
{
    // As with the horizontal words, anything other than centre or bottom gives "top".
    switch (layout) {
    case tlCenter: return "middle";
    case tlBottom: return "bottom";
    case tlTop: break;
    }
    return "top";
}

TOverflow OverflowOf(TWebObjectType kind)
{
    // Only the kinds listed here scroll and only the horizontal menu stays open; every other kind
    // is clipped.
    switch (kind) {
    case wotTable:
    case wotDataTableView:
    case wotMemo:
    case wotDataMemo:
    case wotListBox:
    case wotDataListBox:
    case wotRadioGroup:
    case wotDataRadioGroup:
    case wotText:
    case wotText2: return TOverflow::Scroll;
    case wotHorizontalMenu: return TOverflow::Open;
    default: return TOverflow::Clip;
    }
}

void AppendPositionLines(TLineList& out, const TWRectObject& c, TBoxLines which)
{
    // PageBox gives the coordinates on the page; with NoHeight the height line is left out, so the
    // element grows with its content.
    const QRect box = c.PageBox();
    out.Add("position:absolute;");
    out.Add("top:", box.top(), "px;");
    out.Add("left:", box.left(), "px;");
    out.Add("width:", box.width(), "px;");
    if (which == TBoxLines::All)
        out.Add("height:", box.height(), "px;");
    // Border and padding are counted inside the width and height above, so the element keeps the
    // drawn box.
    out.Add("box-sizing:border-box;");
    switch (OverflowOf(c.WOType)) {
    case TOverflow::Clip: out.Add("overflow:hidden;"); break;
    // Long lines are cut off at the side, as on the design surface; rows
    // that do not fit scroll.
    case TOverflow::Scroll:
        out.Add("overflow-x:hidden;");
        out.Add("overflow-y:auto;");
        break;
    case TOverflow::Open: out.Add("overflow:visible;"); break;
    }
    // What the browser gives an element of its own (a form's margin, a field's
    // margin) would move it out of its box.
    out.Add("margin:0;");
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

void AppendScrollBarBlocks(TLineList& out, const QString& selector)
{
    // A slim bar without arrows, drawn the same on the design surface.
    out.Add(selector, "::-webkit-scrollbar {");
    out.Add("width:12px;");
    out.Add("height:12px;");
    CloseBlock(out);
    out.Add(selector, "::-webkit-scrollbar-track {");
    out.Add("background-color:#F1F1F1;");
    CloseBlock(out);
    out.Add(selector, "::-webkit-scrollbar-thumb {");
    out.Add("background-color:#C1C1C1;");
    CloseBlock(out);
}

void AppendLinkBlock(TLineList& out, const QString& name, const char* suffix)
{
    // The block opens as "#" + name + suffix + " {".
    OpenBlock(out, name, suffix);
    out.Add("color:inherit;");
    // An underline of the text around it goes on under the link all the same.
    out.Add("text-decoration:none;");
    CloseBlock(out);
}

void OpenBlock(TLineList& out, const QString& name, const char* suffix) { out.Add('#', name, suffix, " {"); }

void CloseBlock(TLineList& out)
{
    out.Add("}");
    // The empty line keeps a blank line between successive blocks.
    out.Add();
}

QString BareFileName(const QString& fileName)
{
    // lastIndexOf gives -1 when a separator is missing, so a bare name comes back whole;
    // "a/b\c.png" gives "c.png".
    const int cut = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(cut + 1);
}

/*
 * Turns a TRichText into one HTML string. ExportHTML fills in missing defaults and hands them to
 * THtmlExporter. Export walks the paragraphs and opens and closes UL and TABLE blocks as bullet
 * and table-row paragraphs begin and end. Each run becomes its escaped text inside tags for a
 * link, style differences from the defaults, bold, italic, underline and strike, or a row of IMG
 * tags. Output lines are joined with "\r\n".
 */
#include "richtext/htmlexport.h"

#include "base/helpers.h"

// Escapes one character at a time, so `a"b` gives `a&quot;b`. Every other character is copied
// unchanged.
QString EscapeHTMLAttribute(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': s += QLatin1String("&amp;"); break;
        case '<': s += QLatin1String("&lt;"); break;
        case '>': s += QLatin1String("&gt;"); break;
        case '"': s += QLatin1String("&quot;"); break;
        case '\'': s += QLatin1String("&#39;"); break;
        default: s += c; break;
        }
    }
    return s;
}

// index is zero-based: 0 gives "image1.png".
QString ExportedImageName(int index) { return QStringLiteral("image") + QString::number(index + 1) + QStringLiteral(".png"); }

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Sizes are in half points: 24 gives "12pt" and 25 gives "12.5pt".
QString pointText(int halfPoints)
{
    return QString::number(halfPoints / 2) + (halfPoints % 2 ? QStringLiteral(".5") : QString()) + QStringLiteral("pt");
}

// A font name typed by the user goes into a style attribute.
QString fontFamily(const QString& font)
{
    // A name with a space is quoted first, and the quotes are then escaped. "Times New Roman"
    // gives &#39;Times New Roman&#39;, which the page decodes back inside the style attribute.
    return EscapeHTMLAttribute(font.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + font + QLatin1Char('\'') : font);
}

// Returns a leading "; " so the result can follow "margin:0" directly. Left and any other
// alignment add nothing.
QString alignStyle(TParaAlign align)
{
    switch (align) {
    case TParaAlign::Center: return QStringLiteral("; text-align:center");
    case TParaAlign::Right: return QStringLiteral("; text-align:right");
    default: return QString();
    }
}

// Text content: markup characters escaped, line breaks as "<BR>", in a table
// row the cell boundaries; characters no page can hold are left out.
QString textHTML(const QString& text, bool tableRow)
{
    // The cell boundary is tested first and only in table rows. Control characters other than tab,
    // LF and CR are dropped. CR and LF each give a "<BR>", so "\r\n" yields two. Quotes are left
    // unescaped because this is element text, not an attribute.
    QString s;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (tableRow && c == CellBreak)
            s += QLatin1String("</TD><TD>");
        else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7F && u <= 0x9F))
            continue;
        else if (c == LineBreak || c == u'\r' || c == u'\n')
            s += QLatin1String("<BR>");
        else if (c == u'&')
            s += QLatin1String("&amp;");
        else if (c == u'<')
            s += QLatin1String("&lt;");
        else if (c == u'>')
            s += QLatin1String("&gt;");
        else
            s += c;
    }
    return s;
}

// Keeps references only, so the text and options must outlive the exporter. ExportHTML passes its
// local copy and uses the exporter at once.
class THtmlExporter {
public:
    THtmlExporter(const TRichText& text, const THtmlExportOptions& options) : FText(text), FOptions(options) {}

    QString Export()
    {
        const TCharFormat& d = FOptions.Defaults;
        QString html = QStringLiteral("<HTML><BODY style=\"font-family:") + fontFamily(d.Font) +
                       QStringLiteral("; font-size:") + pointText(d.Size) + QStringLiteral("\">");
        bool inList = false;
        bool inTable = false;
        for (const TParagraph& p : FText.Paragraphs()) {
            // A table row never counts as a bullet, so a TABLE is never opened inside a UL.
            const bool bullet = p.Format.Bullet && !p.Format.TableRow;
            // The table is closed before the list state changes, and the list before a table
            // opens, so the blocks never overlap.
            if (inTable && !p.Format.TableRow) {
                html += CRLF + QStringLiteral("</TABLE>");
                inTable = false;
            }
            if (bullet != inList) {
                html += CRLF + (bullet ? QStringLiteral("<UL style=\"margin:0; padding-left:1.2em\">")
                                       : QStringLiteral("</UL>"));
                inList = bullet;
            }
            if (p.Format.TableRow && !inTable) {
                html += CRLF + QStringLiteral("<TABLE style=\"border-collapse:collapse\">");
                inTable = true;
            }
            QString content;
            for (const TTextRun& run : p.Runs)
                content += runHTML(run, p.Format.TableRow);
            // A whole table-row paragraph becomes one TR. Its cells come from the boundaries
            // textHTML turns into "</TD><TD>". An empty row gets no "<BR>".
            if (p.Format.TableRow) {
                html += CRLF + QStringLiteral("<TR><TD style=\"margin:0") + alignStyle(p.Format.Align) +
                        QStringLiteral("\">") + content + QStringLiteral("</TD></TR>");
                continue;
            }
            const QString tag = inList ? QStringLiteral("LI") : QStringLiteral("P");
            html += CRLF + QLatin1Char('<') + tag + QStringLiteral(" style=\"margin:0") + alignStyle(p.Format.Align) +
                    QStringLiteral("\">");
            // An empty paragraph keeps its line.
            html += (content.isEmpty() ? QStringLiteral("<BR>") : content) + QStringLiteral("</") + tag + QLatin1Char('>');
        }
        // At most one block can still be open here: an open table means the last paragraph was a
        // row, which also closed any list.
        if (inTable)
            html += CRLF + QStringLiteral("</TABLE>");
        if (inList)
            html += CRLF + QStringLiteral("</UL>");
        return html + CRLF + QStringLiteral("</BODY></HTML>");
    }

private:
    QString imageHTML(int index)
    {
        const TRichImage& image = FText.Images[index];
        QString tag = QStringLiteral("<IMG src=\"") + ExportedImageName(index) + QLatin1Char('"');
        // The size attributes are written only when both dimensions are positive.
        if (image.Width > 0 && image.Height > 0)
            tag += QStringLiteral(" width=\"") + QString::number(image.Width) + QStringLiteral("\" height=\"") +
                   QString::number(image.Height) + QLatin1Char('"');
        return tag + QLatin1Char('>');
    }

    QString runHTML(const TTextRun& run, bool tableRow)
    {
        const TCharFormat& f = run.Format;
        if (f.Hidden)
            return QString();
        // A picture run holds one character per picture, and each character becomes an IMG of the
        // same image.
        if (f.Image >= 0) {
            QString s;
            for (int i = 0; i < run.Text.size(); ++i)
                s += imageHTML(f.Image);
            return s;
        }
        const TCharFormat& d = FOptions.Defaults;
        QString open;
        QString close;
        // Openers are appended and closers prepended, so tags nest properly. A bold link gives "<A
        // …><B>" … "</B></A>".
        auto wrap = [&](const QString& start, const QString& end) {
            open += start;
            close = end + close;
        };
        if (f.IsLink()) {
            QString a = QStringLiteral("<A href=\"") + EscapeHTMLAttribute(f.LinkUrl) + QLatin1Char('"');
            if (f.LinkNewWindow)
                a += QStringLiteral(" target=\"_blank\"");
            wrap(a + QLatin1Char('>'), QStringLiteral("</A>"));
        }
        QStringList style;
        // Only values that differ from the area's defaults are written out; the rest are inherited
        // from BODY.
        if (!f.Font.isEmpty() && f.Font != d.Font)
            style << QStringLiteral("font-family:") + fontFamily(f.Font);
        if (f.Size > 0 && f.Size != d.Size)
            style << QStringLiteral("font-size:") + pointText(f.Size);
        // Links take their colour and underline from the area's link styles.
        if (!f.IsLink() && f.Color >= 0 && f.Color != d.Color)
            style << QStringLiteral("color:#") + ColorToRGBHex(f.Color);
        if (!style.isEmpty())
            wrap(QStringLiteral("<SPAN style=\"") + style.join(QStringLiteral("; ")) + QStringLiteral("\">"),
                 QStringLiteral("</SPAN>"));
        if (f.Bold)
            wrap(QStringLiteral("<B>"), QStringLiteral("</B>"));
        if (f.Italic)
            wrap(QStringLiteral("<I>"), QStringLiteral("</I>"));
        if (f.Underline && !f.IsLink())
            wrap(QStringLiteral("<U>"), QStringLiteral("</U>"));
        if (f.Strike)
            wrap(QStringLiteral("<S>"), QStringLiteral("</S>"));
        // A cell boundary inside formatting closes it and opens it again.
        if (tableRow && run.Text.contains(CellBreak))
            return open + textHTML(run.Text, true).replace(QLatin1String("</TD><TD>"), close + QStringLiteral("</TD><TD>") + open) + close;
        return open + textHTML(run.Text, false) + close;
    }

    const TRichText& FText;
    const THtmlExportOptions& FOptions;
};

}  // namespace

QString ExportHTML(const TRichText& text, const THtmlExportOptions& options)
{
    // The copy lets the defaults be filled without touching the caller's options. 24 half points
    // is 12pt.
    THtmlExportOptions o = options;
    if (o.Defaults.Font.isEmpty())
        o.Defaults.Font = QStringLiteral("Arial");
    if (o.Defaults.Size <= 0)
        o.Defaults.Size = 24;
    return THtmlExporter(text, o).Export();
}

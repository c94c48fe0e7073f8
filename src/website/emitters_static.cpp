// The static display components: label, image and table.

#include <QFileInfo>
#include <QImageReader>

#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitrules_access.h"
#include "website/emitters.h"
#include "website/websitetexts.h"

namespace {

void emitLabel(TWebsiteBuilder& b, TWLabel& c)
{
    const bool link = !c.WLinkURL.isEmpty();
    QString forAttribute;
    const QString element = LabelElement(b, c, &forAttribute);
    b.HTMLLines.Add('<', element, " id=\"", c.WName, '"', forAttribute, '>');
    if (link)
        b.HTMLLines.Add("<span><a href=\"", LinkURL(c.WLinkURL), "\">", TextToHTML(c.WText, c.WMaskHTML), "</a></span>");
    else
        b.HTMLLines.Add("<span>", TextToHTML(c.WText, c.WMaskHTML), "</span>");
    b.HTMLLines.Add("</", element, '>');

    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    AppendFontLines(css, c);
    // A table box with a table-cell span is what lets the text sit at the
    // vertical position inside the fixed box.
    css.Add("display: table;");
    AppendWrapLine(css, c.WWordWrap);
    AppendTextLookLines(css, c);
    CloseBlock(css);

    OpenBlock(css, c.WName, " span");
    css.Add("display: table-cell;");
    css.Add("vertical-align: ", VAlignWord(c.WVAlign), ';');
    CloseBlock(css);

    // A heading has the label's own look: none of the browser's margins.
    if (c.WHeading > 0) {
        OpenBlock(css, c.WName);
        css.Add("margin:0;");
        CloseBlock(css);
    }

    if (link && !c.WUnderline) {
        css.Add('#', c.WName, " span a{");
        css.Add("text-decoration:none;");
        CloseBlock(css);
    }
}

// Copies the picture into the site's image folder and returns the name the
// page refers to it by (empty without a file). A missing source is not
// reported: the page refers to the file all the same. Only pictures of the
// project go into the site: a file outside the project folder, or one that
// is no picture, is left out (empty name).
QString copyImage(TWebsiteBuilder& b, const TWImage& c)
{
    const QString imageDir = b.SiteDir() + QLatin1String("/images");
    b.MakeFolder(imageDir, true);
    if (c.WFileName.isEmpty())
        return QString();
    const QString source = c.ImagePath();
    const QFileInfo file(source);
    if (!b.MayPublish(source, websitetexts::ComponentOnPage(c.WName, c.WPage ? c.WPage->WName : QString())))
        return QString();
    const bool missing = !file.exists();
    if (!missing && (!file.isFile() || !QImageReader(source).canRead()))
        return QString();
    const QString name = b.ImageCopyName(source, BareFileName(c.WFileName));
    if (!missing)
        b.CopyFile(source, imageDir + QLatin1Char('/') + name);
    return name;
}

// The displayed size of the picture: the box, the picture's own size, or the
// picture fitted into the box keeping its aspect ratio.
QSize imageDisplaySize(const TWImage& c, QSize picture)
{
    const QSize box(c.WWidth, c.WHeight);
    if (c.WAutoSize || !c.WProportional)
        return box;
    const qint64 iw = picture.width();
    const qint64 ih = picture.height();
    // Without a picture size (the file could not be read) there is no ratio
    // to keep: the box is the only size known.
    if (iw <= 0 || ih <= 0)
        return box;
    if (!c.WStretch && iw <= c.WWidth && ih <= c.WHeight)
        return QSize(int(iw), int(ih));
    if (double(iw) / double(ih) >= double(c.WWidth) / double(c.WHeight))
        return QSize(c.WWidth, int(ih * c.WWidth / iw));
    return QSize(int(iw * c.WHeight / ih), c.WHeight);
}

void emitImage(TWebsiteBuilder& b, TWImage& c)
{
    const QString name = copyImage(b, c);
    // The picture as it is on disk now, as the editor shows it; the size the
    // page file holds may be 0 × 0 or that of a picture since replaced.
    const QSize shown = imageDisplaySize(c, c.PictureSize());

    b.HTMLLines.Add("<div id=\"", c.WName, "\">");
    // Without a file there is nothing to show: an empty src would make the
    // browser fetch the page's own folder.
    if (!name.isEmpty())
        b.HTMLLines.Add("<img src=\"images/", FileURL(name), '"', ImageAltAttribute(c), '>');
    b.HTMLLines.Add("</div>");

    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    css.Add("border:1px solid #000;");
    CloseBlock(css);

    OpenBlock(css, c.WName, " img");
    if (c.WStretch || c.WAutoSize || c.WProportional) {
        css.Add("width:", shown.width(), "px;");
        css.Add("height:", shown.height(), "px;");
    } else {
        // The picture keeps its natural size and is cut to the box.
        css.Add("clip:rect(0px,", shown.width(), "px,", shown.height(), "px, 0px);");
        css.Add("position:absolute;");
    }
    CloseBlock(css);
}

void emitTable(TWebsiteBuilder& b, TWTable& c)
{
    c.StringGridExit();

    TLineList& html = b.HTMLLines;
    AddTableStartLine(html, c);
    if (!c.WCaption.isEmpty())
        html.Add("<caption>", c.WMaskHTML ? EscapeHTML(c.WCaption) : c.WCaption, "</caption>");
    for (int r = 0; r < c.WRowCount; ++r) {
        html.Add("<tr>");
        const QStringList row = c.WContent.value(r);
        const bool header = r == 0 && c.WHeaderRow;
        for (int col = 0; col < c.WColCount; ++col) {
            if (header)
                html.Add("<th scope=\"col\">", TextToHTML(row.value(col), c.WMaskHTML), "</th>");
            else
                html.Add("<td>", TextToHTML(row.value(col), c.WMaskHTML), "</td>");
        }
        html.Add("</tr>");
    }
    html.Add("</table>");
    AppendTableStyleBlocks(b.ComponentStyleLines, c);
    if (c.WHeaderRow)
        AppendHeaderCellBlock(b.ComponentStyleLines, c);
}

}  // namespace

void AddTableStartLine(TLineList& html, const TWTable& c)
{
    html.Add("<table id=\"", c.WName, "\">");
}

void AppendTableStyleBlocks(TLineList& css, const TWTable& c)
{
    AppendTableRuleBlocks(css, c);
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c, c.WAutoSize ? TBoxLines::NoSize : TBoxLines::All);
    AppendFontLines(css, c);
    AppendWrapLine(css, c.WWordWrap);
    AppendTextLookLines(css, c);
    css.Add("border-width:", c.WBorder, "px;");
    css.Add(c.WCaptionAlign == tlBottom ? "caption-side:bottom;" : "caption-side:top;");
    if (c.WCellSpacing > 0) {
        css.Add("border-spacing:", c.WCellSpacing, "px;");
        css.Add("border-collapse: separate;");
    }
    CloseBlock(css);

    OpenBlock(css, c.WName, " td");
    css.Add("vertical-align:", VAlignWord(c.WVAlign), ';');
    css.Add("padding:", c.WCellPadding, "px;");
    CloseBlock(css);
}

void RegisterStaticEmitters(TEmitterTable& table)
{
    table[wotLabel] = TypedEmitter<TWLabel, emitLabel>;
    table[wotImage] = TypedEmitter<TWImage, emitImage>;
    table[wotTable] = TypedEmitter<TWTable, emitTable>;
}

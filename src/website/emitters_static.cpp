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
    AppendLabelStyleBlocks(b.ComponentStyleLines, c);
    // A heading has the label's own look: none of the browser's margins.
    if (c.WHeading > 0) {
        OpenBlock(b.ComponentStyleLines, c.WName);
        b.ComponentStyleLines.Add("margin:0;");
        CloseBlock(b.ComponentStyleLines);
    }
    // A link looks like the label's text, as the design surface shows it: in
    // its colour, underlined only when the label is.
    if (link)
        AppendLinkBlock(b.ComponentStyleLines, c.WName, " span a");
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

void emitImage(TWebsiteBuilder& b, TWImage& c)
{
    const QString name = copyImage(b, c);
    // The picture as it is on disk now, as the editor shows it; the size the
    // page file holds may be 0 × 0 or that of a picture since replaced.
    const QSize shown = c.DisplaySize(c.PictureSize());

    b.HTMLLines.Add("<div id=\"", c.WName, "\">");
    // Without a file there is nothing to show: an empty src would make the
    // browser fetch the page's own folder.
    if (!name.isEmpty())
        b.HTMLLines.Add("<img src=\"images/", FileURL(name), '"', ImageAltAttribute(c), '>');
    b.HTMLLines.Add("</div>");

    // No frame: the box shows the picture and nothing else, as on the design surface.
    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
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
    AddTableStartLines(html, c);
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
    AddTableEndLines(html);
    AppendTableStyleBlocks(b.ComponentStyleLines, c);
    if (c.WHeaderRow)
        AppendHeaderCellBlock(b.ComponentStyleLines, c);
}

}  // namespace

void AddTableStartLines(TLineList& html, const TWTable& c)
{
    // The box holds the table and its caption and scrolls what does not fit.
    html.Add("<div id=\"", c.WName, TableBoxSuffix, "\">");
    html.Add("<table id=\"", c.WName, "\">");
}

void AddTableEndLines(TLineList& html)
{
    html.Add("</table>");
    html.Add("</div>");
}

void AppendTableStyleBlocks(TLineList& css, const TWTable& c)
{
    const QString box = QLatin1Char('#') + c.WName + QLatin1String(TableBoxSuffix);
    css.Add(box, " {");
    AppendPositionLines(css, c);
    AppendBackgroundLine(css, c.WBackgroundColor);
    CloseBlock(css);
    AppendScrollBarBlocks(css, box);

    AppendTableRuleBlocks(css, c);
    // The table fills the box's width in columns of equal width; its rows
    // keep their own height.
    OpenBlock(css, c.WName);
    css.Add("width:100%;");
    css.Add("table-layout:fixed;");
    css.Add("margin:0;");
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

void AppendLabelStyleBlocks(TLineList& css, const TWLabel& c)
{
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    AppendFontLines(css, c);
    // The text's lines sit at their vertical position inside the fixed box
    // (a column whose content is pushed to its start, middle or end).
    css.Add("display:flex;");
    css.Add("flex-direction:column;");
    css.Add("justify-content:", c.WVAlign == tlCenter ? "center" : c.WVAlign == tlBottom ? "flex-end" : "flex-start", ';');
    AppendWrapLine(css, c.WWordWrap);
    AppendTextLookLines(css, c);
    CloseBlock(css);

    OpenBlock(css, c.WName, " span");
    css.Add("display:block;");
    CloseBlock(css);
}

void RegisterStaticEmitters(TEmitterTable& table)
{
    table[wotLabel] = TypedEmitter<TWLabel, emitLabel>;
    table[wotImage] = TypedEmitter<TWImage, emitImage>;
    table[wotTable] = TypedEmitter<TWTable, emitTable>;
}

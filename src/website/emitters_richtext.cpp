// The two rich-text areas: the classic one converted from its RTF, the newer
// one from its own HTML export with the pictures it holds.

#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "richtext/htmlexport.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitters.h"
#include "website/rtftohtml.h"

namespace {

// An area whose side file lies outside the project folder shows nothing of it.
void addEmptyArea(TWebsiteBuilder& b, const TWPageObject& c)
{
    b.HTMLLines.Add("<div id=\"", c.WName, "\"></div>");
}

void emitText(TWebsiteBuilder& b, TWText& c)
{
    // Our RTF ends with its closing brace: there is no stream terminator to drop.
    if (b.SideFileOutside(c))
        addEmptyArea(b, c);
    else
        b.HTMLLines.Add(RTFToHTML(c.ContentToFile(), c.WName));
    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    CloseBlock(css);
    AppendScrollBarBlocks(css, QLatin1Char('#') + c.WName);
}

// Runs of blanks stay visible: each blank but the last of a run becomes "&nbsp;".
void keepBlankRuns(QString& html)
{
    for (int i = int(html.indexOf(QLatin1String("  "))); i >= 0; i = int(html.indexOf(QLatin1String("  "), i + 6)))
        html.replace(i, 1, QStringLiteral("&nbsp;"));
}

void emitText2(TWebsiteBuilder& b, TWText2& c)
{
    const QString page = c.WPage ? c.WPage->WName : QString();
    const QString folderName = page + QLatin1Char('_') + c.WName;
    c.PullFromControl();
    THtmlExportOptions options;
    options.Defaults = c.DefaultFormat();
    const bool outside = b.SideFileOutside(c);
    QString html = ExportHTML(outside ? TRichText() : c.Content, options);
    // Pictures are written into a folder of their own, made only when there are any.
    if (html.contains(QLatin1String("<IMG src=\"image"))) {
        const QString folder = b.SiteDir() + QLatin1String("/images/textbox/") + folderName;
        b.MakeFolder(folder, true);
        for (int i = 0; i < c.Content.Images.size(); ++i)
            if (html.contains(QLatin1String("<IMG src=\"") + ExportedImageName(i) + QLatin1Char('"')))
                b.WriteSiteFile(folder + QLatin1Char('/') + ExportedImageName(i), c.Content.Images[i].Png);
    }
    html.replace(QLatin1String("<IMG src=\"image"),
                 QLatin1String("<IMG src=\"images/textbox/") + folderName + QLatin1String("/image"));
    html.remove(QLatin1String("<HTML>"));
    html.remove(QLatin1String("</HTML>"));
    html.replace(QLatin1String("<BODY"), QLatin1String("<div id=\"") + c.WName + QLatin1Char('"'));
    html.replace(QLatin1String("</BODY>"), QLatin1String("</div>"));
    keepBlankRuns(html);
    html.replace(QLatin1String("font-style:italic"), QLatin1String("font-style:normal"));
    html.replace(QLatin1String("font-weight:bold"), QLatin1String("font-weight:normal"));
    b.HTMLLines.Add(html);

    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    css.Add("color:", TCSSColor{c.WTextColor}, ';');
    AppendBackgroundLine(css, c.WBackgroundColor);
    CloseBlock(css);
    AppendScrollBarBlocks(css, QLatin1Char('#') + c.WName);
    OpenBlock(css, c.WName, " a");
    css.Add(c.WLinkUnderline ? "text-decoration:underline;" : "text-decoration:none;");
    css.Add("}");
    const std::pair<const char*, TColor> states[] = {{" a:link", c.WLinkColor},
                                                     {" a:visited", c.WVLinkColor},
                                                     {" a:hover", c.WHLinkColor},
                                                     {" a:focus", c.WFLinkColor},
                                                     {" a:active", c.WALinkColor}};
    for (const auto& [suffix, color] : states) {
        OpenBlock(css, c.WName, suffix);
        css.Add("color:", TCSSColor{color}, ';');
        css.Add("}");
    }
    css.Add();
}

}  // namespace

void RegisterRichTextEmitters(TEmitterTable& table)
{
    table[wotText] = TypedEmitter<TWText, emitText>;
    table[wotText2] = TypedEmitter<TWText2, emitText2>;
}

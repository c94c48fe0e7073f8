// The two rich-text areas: the classic one converted from its RTF, the newer
// one from its own HTML export with the pictures it holds.

#include <QDir>

#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "richtext/htmlexport.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitters.h"
#include "website/rtftohtml.h"

namespace {

void emitText(TWebsiteBuilder& b, TWText& c)
{
    // Our RTF ends with its closing brace: there is no stream terminator to drop.
    b.HTMLLines.append(RTFToHTML(c.ContentToFile(), c.WName));
    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c);
    CloseBlock(css);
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
    QString html = ExportHTML(c.Content, options);
    // Pictures are written into a folder of their own, made only when there are any.
    if (html.contains(QLatin1String("<IMG src=\"image"))) {
        options.ImageFolder = b.SiteDir() + QLatin1String("/images/textbox/") + folderName;
        QDir().mkpath(options.ImageFolder);
        options.Images = TImageMode::Files;
        html = ExportHTML(c.Content, options);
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
    b.HTMLLines.append(html);

    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c);
    css.append(QLatin1String("color:") + CSSColor(c.WTextColor) + QLatin1Char(';'));
    css.append(BackgroundLine(c.WBackgroundColor));
    CloseBlock(css);
    css.append(BlockStart(c.WName, QStringLiteral(" a")));
    css.append(c.WLinkUnderline ? QStringLiteral("text-decoration:underline;") : QStringLiteral("text-decoration:none;"));
    css.append(QStringLiteral("}"));
    const std::pair<const char*, TColor> states[] = {{" a:link", c.WLinkColor},
                                                     {" a:visited", c.WVLinkColor},
                                                     {" a:hover", c.WHLinkColor},
                                                     {" a:focus", c.WFLinkColor},
                                                     {" a:active", c.WALinkColor}};
    for (const auto& [suffix, color] : states) {
        css.append(BlockStart(c.WName, QLatin1String(suffix)));
        css.append(QLatin1String("color:") + CSSColor(color) + QLatin1Char(';'));
        css.append(QStringLiteral("}"));
    }
    css.append(QString());
}

}  // namespace

void RegisterRichTextEmitters(TEmitterTable& table)
{
    table[wotText] = TypedEmitter<TWText, emitText>;
    table[wotText2] = TypedEmitter<TWText2, emitText2>;
}

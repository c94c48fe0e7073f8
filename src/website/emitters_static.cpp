// The static display components: label, image and table.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/textcomponents.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitters.h"

namespace {

void emitLabel(TWebsiteBuilder& b, TWLabel& c)
{
    const bool link = !c.WLinkURL.isEmpty();
    b.HTMLLines.append(QLatin1String("<div id=\"") + c.WName + QLatin1String("\">"));
    QString span = QStringLiteral("<span>");
    if (link)
        span += QLatin1String("<a href=\"") + c.WLinkURL + QLatin1String("\">");
    span += TextToHTML(c.WText, c.WMaskHTML);
    if (link)
        span += QLatin1String("</a>");
    span += QLatin1String("</span>");
    b.HTMLLines.append(span);
    b.HTMLLines.append(QStringLiteral("</div>"));

    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c);
    AppendFontLines(css, c);
    // A table box with a table-cell span is what lets the text sit at the
    // vertical position inside the fixed box.
    css.append(QStringLiteral("display: table;"));
    css.append(WrapLine(c.WWordWrap));
    AppendTextLookLines(css, c);
    CloseBlock(css);

    css.append(BlockStart(c.WName, QStringLiteral(" span")));
    css.append(QStringLiteral("display: table-cell;"));
    css.append(QLatin1String("vertical-align: ") + VAlignWord(c.WVAlign) + QLatin1Char(';'));
    CloseBlock(css);

    if (link && !c.WUnderline) {
        css.append(QLatin1Char('#') + c.WName + QLatin1String(" span a{"));
        css.append(QStringLiteral("text-decoration:none;"));
        CloseBlock(css);
    }
}

// The copy a page refers to as "images/" + the bare name. A missing source is
// not reported; a source that already is the copy is left alone (removing the
// old copy first would delete the picture itself).
void copyImage(const TWebsiteBuilder& b, const TWImage& c)
{
    const QString imageDir = b.SiteDir() + QLatin1String("/images");
    QDir().mkpath(imageDir);
    if (c.WFileName.isEmpty())
        return;
    const QString source = c.ImagePath();
    const QString destination = imageDir + QLatin1Char('/') + BareFileName(c.WFileName);
    const QFileInfo src(source);
    if (!src.isFile())
        return;
    if (src.canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
        return;
    QFile::remove(destination);
    QFile::copy(source, destination);
}

// The displayed size of the picture: the box, the picture's own size, or the
// picture fitted into the box keeping its aspect ratio.
QSize imageDisplaySize(const TWImage& c)
{
    const QSize box(c.WWidth, c.WHeight);
    if (c.WAutoSize || !c.WProportional)
        return box;
    const qint64 iw = c.WImageWidth;
    const qint64 ih = c.WImageHeight;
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
    copyImage(b, c);
    const QSize shown = imageDisplaySize(c);

    b.HTMLLines.append(QLatin1String("<div id=\"") + c.WName + QLatin1String("\">"));
    b.HTMLLines.append(QLatin1String("<img src=\"images/") + BareFileName(c.WFileName) + QLatin1String("\">"));
    b.HTMLLines.append(QStringLiteral("</div>"));

    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c);
    css.append(QStringLiteral("border:1px solid #000;"));
    CloseBlock(css);

    css.append(BlockStart(c.WName, QStringLiteral(" img")));
    const QString w = QString::number(shown.width());
    const QString h = QString::number(shown.height());
    if (c.WStretch || c.WAutoSize || c.WProportional) {
        css.append(QLatin1String("width:") + w + QLatin1String("px;"));
        css.append(QLatin1String("height:") + h + QLatin1String("px;"));
    } else {
        // The picture keeps its natural size and is cut to the box.
        css.append(QLatin1String("clip:rect(0px,") + w + QLatin1String("px,") + h + QLatin1String("px, 0px);"));
        css.append(QStringLiteral("position:absolute;"));
    }
    CloseBlock(css);
}

QString rulesWord(TGridLineRules r)
{
    static const char* const words[] = {"none", "rows", "cols", "groups", "all"};
    return QString::fromLatin1(words[int(r)]);
}

QString frameWord(TBorderRules r)
{
    static const char* const words[] = {"box", "above", "below", "hsides", "vsides", "lhs", "rhs", "void"};
    return QString::fromLatin1(words[int(r)]);
}

void emitTable(TWebsiteBuilder& b, TWTable& c)
{
    c.StringGridExit();

    QStringList& html = b.HTMLLines;
    html.append(QLatin1String("<table id=\"") + c.WName + QLatin1String("\" rules=\"") + rulesWord(c.WGridLineRules)
                + QLatin1String("\" frame=\"") + frameWord(c.WBorderRules) + QLatin1String("\">"));
    if (!c.WCaption.isEmpty())
        html.append(QLatin1String("<caption>") + c.WCaption + QLatin1String("</caption>"));
    for (int r = 0; r < c.WRowCount; ++r) {
        html.append(QStringLiteral("<tr>"));
        const QStringList row = c.WContent.value(r);
        for (int col = 0; col < c.WColCount; ++col)
            html.append(QLatin1String("<td>") + TextToHTML(row.value(col), c.WMaskHTML) + QLatin1String("</td>"));
        html.append(QStringLiteral("</tr>"));
    }
    html.append(QStringLiteral("</table>"));

    QStringList& css = b.ComponentStyleLines;
    css.append(BlockStart(c.WName));
    AppendPositionLines(css, c, c.WAutoSize ? TBoxLines::NoSize : TBoxLines::All);
    AppendFontLines(css, c);
    css.append(WrapLine(c.WWordWrap));
    AppendTextLookLines(css, c);
    css.append(QLatin1String("border-width:") + QString::number(c.WBorder) + QLatin1String("px;"));
    css.append(c.WCaptionAlign == tlBottom ? QStringLiteral("caption-side:bottom;")
                                           : QStringLiteral("caption-side:top;"));
    if (c.WCellSpacing > 0) {
        css.append(QLatin1String("border-spacing:") + QString::number(c.WCellSpacing) + QLatin1String("px;"));
        css.append(QStringLiteral("border-collapse: separate;"));
    }
    CloseBlock(css);

    css.append(BlockStart(c.WName, QStringLiteral(" td")));
    css.append(QLatin1String("vertical-align:") + VAlignWord(c.WVAlign) + QLatin1Char(';'));
    css.append(QLatin1String("padding:") + QString::number(c.WCellPadding) + QLatin1String("px;"));
    CloseBlock(css);
}

}  // namespace

void RegisterStaticEmitters(TEmitterTable& table)
{
    table[wotLabel] = TypedEmitter<TWLabel, emitLabel>;
    table[wotImage] = TypedEmitter<TWImage, emitImage>;
    table[wotTable] = TypedEmitter<TWTable, emitTable>;
}

#include "website/emitrules.h"

#include "model/helpers.h"
#include "model/numbers.h"
#include "model/wobject.h"

QString EscapeHTML(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

QString TextToHTML(const QString& text, bool mask)
{
    QString s = mask ? EscapeHTML(text) : text;
    // QString::replace works left to right without overlap, which is what
    // turns three blanks into " &nbsp; " and four into two pairs.
    s.replace(QLatin1String("  "), QLatin1String(" &nbsp;"));
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return s;
}

QString CSSColor(TColor color) { return QLatin1Char('#') + ColorToRGBHex(color); }

QString CSSNumber(double value) { return FloatToStrGeneral(value, u'.'); }

QString FontFamilyList(const QStringList& fonts)
{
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

QString HAlignWord(TAlignment align)
{
    switch (align) {
    case taRightJustify: return QStringLiteral("right");
    case taCenter: return QStringLiteral("center");
    case taLeftJustify: break;
    }
    return QStringLiteral("left");
}

QString VAlignWord(TTextLayout layout)
{
    switch (layout) {
    case tlCenter: return QStringLiteral("middle");
    case tlBottom: return QStringLiteral("bottom");
    case tlTop: break;
    }
    return QStringLiteral("top");
}

void AppendPositionLines(QStringList& out, const TWRectObject& c, TBoxLines which)
{
    out.append(QStringLiteral("position:absolute;"));
    out.append(QLatin1String("top:") + QString::number(c.WTop) + QLatin1String("px;"));
    out.append(QLatin1String("left:") + QString::number(c.WLeft) + QLatin1String("px;"));
    if (which == TBoxLines::NoSize)
        return;
    out.append(QLatin1String("width:") + QString::number(c.WWidth) + QLatin1String("px;"));
    if (which == TBoxLines::All)
        out.append(QLatin1String("height:") + QString::number(c.WHeight) + QLatin1String("px;"));
}

QString BackgroundLine(TColor color) { return QLatin1String("background-color:") + CSSColor(color) + QLatin1Char(';'); }

void AppendFontLines(QStringList& out, const TWPlaceableRectTextObject& c)
{
    out.append(QLatin1String("font-family:") + FontFamilyList(c.WFontList) + QLatin1Char(';'));
    out.append(QLatin1String("font-size:") + FontSizeText(c.WFontSize, c.WFontUnit) + QLatin1Char(';'));
    out.append(BackgroundLine(c.WBackgroundColor));
    out.append(QLatin1String("text-align:") + HAlignWord(c.WHAlign) + QLatin1Char(';'));
}

void AppendTextLookLines(QStringList& out, const TWPlaceableRectTextObject& c)
{
    out.append(QLatin1String("color:") + CSSColor(c.WTextColor) + QLatin1Char(';'));
    out.append(c.WBold ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;"));
    out.append(c.WCursive ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;"));
    if (c.WUnderline && c.WStrikeThrough)
        out.append(QStringLiteral("text-decoration:underline line-through;"));
    else if (c.WUnderline)
        out.append(QStringLiteral("text-decoration:underline;"));
    else if (c.WStrikeThrough)
        out.append(QStringLiteral("text-decoration:line-through;"));
    else
        out.append(QStringLiteral("text-decoration:none;"));
}

QString WrapLine(bool wordWrap)
{
    return wordWrap ? QStringLiteral("white-space:normal;") : QStringLiteral("white-space:nowrap;");
}

QString BlockStart(const QString& name, const QString& suffix)
{
    return QLatin1Char('#') + name + suffix + QLatin1String(" {");
}

void CloseBlock(QStringList& out)
{
    out.append(QStringLiteral("}"));
    out.append(QString());
}

QString BareFileName(const QString& fileName)
{
    const int cut = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(cut + 1);
}

/*
 * Builds every icon in code on a 24-unit grid, shared by the whole editor. A few painting helpers
 * (boxes, text, rows of lines, a page outline) draw onto a painter that `draw` has already scaled,
 * and `draw` turns each drawing into a QIcon. `PaletteIcon` chooses a drawing for each component
 * kind; the command icons reuse the same helpers. The colour-box swatch and the colour list are
 * separate: they feed the object inspector's colour editor.
 */
#include "app/icons.h"

#include "base/helpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// The side of the drawing grid. Every coordinate in the paint callbacks below is in these units,
// whatever the pixmap's real size.
constexpr int S = 24;
// The colour of outlines and text.
const QColor Ink(0x33, 0x44, 0x55);
// The highlight colour used for fills and emphasised strokes.
const QColor Accent(0x2E, 0x7D, 0xC8);
// The fill behind boxes and pages.
const QColor Paper(0xFF, 0xFF, 0xFF);

// Renders the drawing twice, at 24 and at 48 pixels. The painter is scaled, so the callback always
// draws in 24-unit coordinates. Each pixmap gets its device pixel ratio, so QIcon picks the sharp
// copy on a high-DPI screen.
QIcon draw(const std::function<void(QPainter&)>& paint)
{
    QIcon icon;
    // Scale 1 gives the normal copy and scale 2 the double-density copy of the same drawing.
    for (int scale : {1, 2}) {
        QPixmap pix(S * scale, S * scale);
        // Starts transparent, so only the strokes and fills show over any background.
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        paint(p);
        // The painter must finish before the pixmap's ratio changes and before the pixmap is
        // stored in the icon.
        p.end();
        pix.setDevicePixelRatio(scale);
        icon.addPixmap(pix);
    }
    return icon;
}

// An outlined rectangle. The .5 coordinates passed to it keep the 1.2-wide stroke centred on a
// pixel row, so the antialiased edge stays crisp.
void box(QPainter& p, const QRectF& r, const QColor& fill = Paper)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(fill);
    p.drawRect(r);
}

// Centred text in the given rectangle. The pixel size is in grid units, so it doubles on the 2x
// copy.
void text(QPainter& p, const QRectF& r, const QString& t, int px, bool bold = true)
{
    QFont f(QStringLiteral("Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(Ink);
    p.drawText(r, Qt::AlignCenter, t);
}

// Draws count horizontal lines from x1 to x2. The first is at y and each further one is step
// lower. With count 1 the step is unused, which is why callers pass 0.
void lines(QPainter& p, qreal x1, qreal x2, qreal y, int count, qreal step)
{
    p.setPen(QPen(Ink, 1.2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, y + i * step), QPointF(x2, y + i * step));
}

// A sheet outline with its top-right corner cut off: the top edge stops at x 15 and a diagonal
// runs down to (19.5, 7). The build and new-page icons draw on top of it.
void page(QPainter& p)
{
    QPainterPath path;
    path.moveTo(5, 2.5);
    path.lineTo(15, 2.5);
    path.lineTo(19.5, 7);
    path.lineTo(19.5, 21.5);
    path.lineTo(5, 21.5);
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
}

}  // namespace

// Kinds that look alike share a case, and a few tell their data variant apart by an Accent fill or
// stroke. Any kind without its own case falls to the default and shows "?".
QIcon PaletteIcon(TWebObjectType kind)
{
    return draw([kind](QPainter& p) {
        switch (kind) {
        case wotLabel: text(p, QRectF(0, 0, S, S), QStringLiteral("Tt"), 15); break;
        case wotText:
        case wotText2:
            box(p, QRectF(2.5, 3.5, 19, 17));
            lines(p, 5, 19, 8, 3, 4);
            // The second text kind gets an Accent stroke over the start of its first line.
            if (kind == wotText2) {
                p.setPen(QPen(Accent, 2));
                p.drawLine(QPointF(5, 8), QPointF(12, 8));
            }
            break;
        case wotImage:
            box(p, QRectF(2.5, 4.5, 19, 15));
            p.setPen(Qt::NoPen);
            p.setBrush(Accent);
            p.drawPolygon(QPolygonF({QPointF(4, 18), QPointF(10, 10), QPointF(14, 15), QPointF(17, 12), QPointF(20, 18)}));
            p.setBrush(QColor(0xF5, 0xB0, 0x20));
            p.drawEllipse(QPointF(16, 8.5), 2, 2);
            break;
        case wotTable:
            box(p, QRectF(2.5, 4.5, 19, 15));
            lines(p, 2.5, 21.5, 9.5, 2, 5);
            p.drawLine(QPointF(9, 4.5), QPointF(9, 19.5));
            p.drawLine(QPointF(15, 4.5), QPointF(15, 19.5));
            break;
        case wotBarChart:
        case wotDataBarChart:
            p.setPen(QPen(Ink, 1.2));
            p.drawLine(QPointF(3, 3), QPointF(3, 21));
            p.drawLine(QPointF(3, 21), QPointF(21, 21));
            p.setPen(Qt::NoPen);
            p.setBrush(Accent);
            p.drawRect(QRectF(6, 12, 3, 9));
            p.drawRect(QRectF(11, 7, 3, 14));
            p.drawRect(QRectF(16, 15, 3, 6));
            break;
        case wotLineChart:
            p.setPen(QPen(Ink, 1.2));
            p.drawLine(QPointF(3, 3), QPointF(3, 21));
            p.drawLine(QPointF(3, 21), QPointF(21, 21));
            p.setPen(QPen(Accent, 2));
            p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(10, 10), QPointF(14, 14), QPointF(20, 6)}));
            break;
        case wotPieChart:
            p.setPen(QPen(Ink, 1.2));
            p.setBrush(Paper);
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.setBrush(Accent);
            // Qt measures angles in sixteenths of a degree, so this is a 100° slice that starts at
            // the three o'clock position and runs counter-clockwise.
            p.drawPie(QRectF(3, 3, 18, 18), 0, 100 * 16);
            break;
        case wotForm:
            p.setPen(QPen(Ink, 1.2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 3.5, 19, 17));
            // Two boxes inside the dashed frame: a wide input box and a smaller grey one below it.
            box(p, QRectF(5.5, 7.5, 13, 4));
            box(p, QRectF(5.5, 14, 7, 4), QColor(0xDD, 0xDD, 0xDD));
            break;
        case wotEdit:
            box(p, QRectF(2.5, 7.5, 19, 9));
            p.drawLine(QPointF(6, 9.5), QPointF(6, 14.5));
            break;
        case wotMemo:
        case wotDataMemo:
            box(p, QRectF(2.5, 3.5, 19, 17));
            lines(p, 5, 16, 8, 3, 4);
            // A narrow grey strip down the right edge, beside the three shortened lines.
            box(p, QRectF(18, 4, 3.5, 16), QColor(0xDD, 0xDD, 0xDD));
            break;
        case wotCheckBox:
            box(p, QRectF(4.5, 6.5, 11, 11));
            p.setPen(QPen(Accent, 2.2));
            p.drawPolyline(QPolygonF({QPointF(6.5, 12), QPointF(9.5, 15), QPointF(17, 5)}));
            break;
        case wotRadioButton:
            p.setPen(QPen(Ink, 1.2));
            p.setBrush(Paper);
            p.drawEllipse(QPointF(12, 12), 7, 7);
            p.setBrush(Accent);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
            break;
        case wotRadioGroup:
        case wotDataRadioGroup:
            for (int i = 0; i < 3; ++i) {
                p.setPen(QPen(Ink, 1.1));
                p.setBrush(i == 0 ? Accent : Paper);
                // The first of the three circles is filled with Accent and the other two with
                // Paper; each has a line to its right.
                p.drawEllipse(QPointF(6, 6 + i * 6), 2.3, 2.3);
                p.drawLine(QPointF(10, 6 + i * 6), QPointF(20, 6 + i * 6));
            }
            break;
        case wotComboBox:
            box(p, QRectF(2.5, 7.5, 19, 9));
            p.setBrush(Ink);
            p.drawPolygon(QPolygonF({QPointF(15, 10.5), QPointF(19, 10.5), QPointF(17, 13.5)}));
            break;
        case wotListBox:
        case wotDataListBox:
            box(p, QRectF(2.5, 3.5, 19, 17));
            p.fillRect(QRectF(3.5, 8, 17, 4), Accent);
            // One line above the Accent band and two lines below it, 3.5 apart.
            lines(p, 5, 18, 6, 1, 0);
            lines(p, 5, 18, 15, 2, 3.5);
            break;
        case wotButton:
            p.setPen(QPen(Ink, 1.2));
            p.setBrush(QColor(0xE8, 0xE8, 0xE8));
            p.drawRoundedRect(QRectF(2.5, 7, 19, 10), 3, 3);
            lines(p, 8, 16, 12, 1, 0);
            break;
        case wotMenuStructure:
        case wotDataMenuStructure:
            p.setPen(QPen(Ink, 1.2));
            p.drawLine(QPointF(5, 5), QPointF(5, 19));
            for (qreal y : {5.0, 12.0, 19.0}) {
                p.drawLine(QPointF(5, y), QPointF(9, y));
                // Only the data variant fills its three entry boxes with Accent.
                p.setBrush(kind == wotDataMenuStructure ? Accent : Paper);
                p.drawRect(QRectF(9.5, y - 2.5, 10, 5));
            }
            break;
        case wotVerticalMenu:
            for (int i = 0; i < 3; ++i)
                box(p, QRectF(4.5 + (i == 1 ? 3 : 0), 4 + i * 6, 14, 4.5));
            break;
        case wotHorizontalMenu:
            for (int i = 0; i < 3; ++i)
                box(p, QRectF(1.5 + i * 7, 9.5, 6, 5));
            break;
        case wotBreadcrumbMenu: text(p, QRectF(0, 0, S, S), QStringLiteral("›››"), 14); break;
        case wotDatabase:
        case wotDataSource:
            p.setPen(QPen(Ink, 1.2));
            // A cylinder: the body is Accent for the data source and Paper for the database. It
            // has a full ellipse on top and only the lower half-arc at the bottom.
            p.setBrush(kind == wotDataSource ? Accent : Paper);
            p.drawRect(QRectF(5, 6, 14, 12));
            p.setBrush(Paper);
            p.drawEllipse(QRectF(5, 3, 14, 6));
            // Starts at 180° and sweeps 180°, which draws only the lower half of the ellipse.
            p.drawArc(QRectF(5, 15, 14, 6), 180 * 16, 180 * 16);
            break;
        case wotDataLabel: text(p, QRectF(0, 0, S, S), QStringLiteral("Dt"), 14); break;
        case wotDataTableView:
            box(p, QRectF(2.5, 4.5, 19, 15));
            p.fillRect(QRectF(3, 5, 18, 4.5), Accent);
            lines(p, 2.5, 21.5, 14.5, 1, 0);
            break;
        case wotDataMenuItem: text(p, QRectF(0, 0, S, S), QStringLiteral("D›"), 14); break;
        default: text(p, QRectF(0, 0, S, S), QStringLiteral("?"), 14); break;
        }
    });
}

QIcon BuildIcon()
{
    return draw([](QPainter& p) {
        page(p);
        text(p, QRectF(5, 8, 15, 12), QStringLiteral("</>"), 8);
    });
}

QIcon UpdateIcon()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(Accent, 2.2));
        p.setBrush(Qt::NoBrush);
        // A 280° arc from 30°, which leaves an 80° gap. The filled triangle next to the gap is the
        // arrowhead.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
        p.setBrush(Accent);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(15, 2), QPointF(21, 7), QPointF(14, 9)}));
    });
}

QIcon BrowseIcon()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(Accent, 1.4));
        p.setBrush(Paper);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        // A circle with a horizontal line through the middle and a narrow ellipse of the same
        // height inside it.
        p.drawEllipse(QRectF(8, 3, 8, 18));
    });
}

// A cloud with an arrow going up into it.
QIcon PublishIcon()
{
    return draw([](QPainter& p) {
        QPainterPath cloud;
        cloud.addEllipse(QRectF(3, 8, 9, 8));
        cloud.addEllipse(QRectF(7, 4, 10, 10));
        cloud.addEllipse(QRectF(12, 8, 9, 8));
        cloud.addRect(QRectF(7, 12, 10, 4));
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        // `simplified()` merges the overlapping ellipses and the rectangle into one outline, so no
        // inner edges are stroked.
        p.drawPath(cloud.simplified());
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawRect(QRectF(10.5, 13, 3, 9));
        p.drawPolygon(QPolygonF({QPointF(7, 14), QPointF(12, 8.5), QPointF(17, 14)}));
    });
}

QIcon ContactIcon()
{
    return draw([](QPainter& p) {
        box(p, QRectF(2.5, 5.5, 19, 13));
        // Reuses the pen and brush that `box` left set. The polyline from the top corners to the
        // centre draws the flap over the box.
        p.drawPolyline(QPolygonF({QPointF(2.5, 5.5), QPointF(12, 13), QPointF(21.5, 5.5)}));
    });
}

QIcon NewPageIcon()
{
    return draw([](QPainter& p) {
        page(p);
        p.setPen(QPen(Accent, 2.2));
        p.drawLine(QPointF(12, 10), QPointF(12, 18));
        p.drawLine(QPointF(8, 14), QPointF(16, 14));
    });
}

QIcon SaveAllIcon()
{
    return draw([](QPainter& p) {
        for (int i = 0; i < 2; ++i) {
            // The second square is drawn 5 units right and down, over the first. Each square has a
            // white strip at its top.
            const qreal o = i * 5;
            box(p, QRectF(2.5 + o, 2.5 + o, 14, 14), QColor(0xCF, 0xE3, 0xF7));
            p.fillRect(QRectF(5 + o, 3 + o, 9, 4), Paper);
        }
    });
}

QIcon CutIcon()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(Ink, 1.6));
        // Two crossing lines, with a ring at the lower end of each.
        p.drawLine(QPointF(7, 3), QPointF(15.5, 15));
        p.drawLine(QPointF(17, 3), QPointF(8.5, 15));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Accent, 1.8));
        p.drawEllipse(QPointF(7, 18), 3, 3);
        p.drawEllipse(QPointF(17, 18), 3, 3);
    });
}

QIcon CopyIcon()
{
    return draw([](QPainter& p) {
        box(p, QRectF(3.5, 3.5, 11, 13));
        box(p, QRectF(9.5, 7.5, 11, 13), QColor(0xCF, 0xE3, 0xF7));
    });
}

QIcon PasteIcon()
{
    return draw([](QPainter& p) {
        box(p, QRectF(4.5, 4.5, 13, 16), QColor(0xE8, 0xC8, 0x90));
        p.fillRect(QRectF(8, 2.5, 6, 4), Ink);
        // A plain sheet drawn over the lower right of the coloured board. The dark strip at the
        // top is drawn before the sheet.
        box(p, QRectF(10.5, 10.5, 10, 11));
    });
}

// Fixed at 14 pixels with no high-DPI copy. The frame runs from 0 to 13, so its one-pixel stroke
// stays inside the pixmap.
QIcon ColorSwatch(TColor color)
{
    QPixmap pm(14, 14);
    pm.fill(ToQColor(color));
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

const QList<TColor>& ColorBoxColors()
{
    // Built once on first call and kept for the rest of the program, so the reference returned
    // stays valid. The order matters: the inspector's colour combo lists the entries in this
    // order.
    static const QList<TColor> colors{
        MakeColor(0, 0, 0),          MakeColor(0x80, 0, 0),       MakeColor(0, 0x80, 0),    MakeColor(0x80, 0x80, 0),
        MakeColor(0, 0, 0x80),       MakeColor(0x80, 0, 0x80),    MakeColor(0, 0x80, 0x80), MakeColor(0x80, 0x80, 0x80),
        MakeColor(0xC0, 0xC0, 0xC0), MakeColor(0xFF, 0, 0),       MakeColor(0, 0xFF, 0),    MakeColor(0xFF, 0xFF, 0),
        MakeColor(0, 0, 0xFF),       MakeColor(0xFF, 0, 0xFF),    MakeColor(0, 0xFF, 0xFF), MakeColor(0xFF, 0xFF, 0xFF),
        MakeColor(0xC0, 0xDC, 0xC0), MakeColor(0xA6, 0xCA, 0xF0), MakeColor(0xFF, 0xFB, 0xF0),
        MakeColor(0xA0, 0xA0, 0xA4)};
    return colors;
}

// Loaded from the Qt resource file, not drawn.
QIcon AppIcon() { return QIcon(QStringLiteral(":/icons/quillmere.svg")); }

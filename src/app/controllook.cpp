/*
 * Paints the page's form controls with QPainter in fixed sizes and colours, so that the design
 * surface matches the page: a one-pixel frame, a check box and radio button of ChoiceSize pixels,
 * a closed drop-down with a chevron, and a scroll bar whose thumb scales with the visible share of
 * the content. LayoutChoiceLine places a control beside its text in one line box. ChoiceRowHeight
 * and PaintChoiceRows split a box's height among the options of a radio group and paint each one
 * with PaintRadioButton. PaintScrollBar is added when the rows need more height than the box.
 */
#include "app/controllook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "base/csstext.h"
#include "base/fonts.h"

namespace look {

namespace {

// Accent fills a checked control and rings a checked radio button. The three Disabled colours
// replace the frame, the fill and the accent when the control is disabled.
const QColor Accent(0x00, 0x75, 0xFF);
const QColor DisabledFrame(0xD6, 0xD6, 0xD6);
const QColor DisabledFill(0xF5, 0xF5, 0xF5);
const QColor DisabledAccent(0xCB, 0xCB, 0xCB);

}  // namespace

void PaintFrame(QPainter& p, const QRect& box)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(FieldFrame);
    // Four one-pixel rectangles, filled with no pen, so each edge covers whole pixels.
    // QRect::bottom() and right() are the last row and column inside box, so the frame stays
    // within it: a 10 by 5 box at (0,0) gets rows 0 and 4 and columns 0 and 9.
    p.drawRect(QRect(box.left(), box.top(), box.width(), 1));
    p.drawRect(QRect(box.left(), box.bottom(), box.width(), 1));
    p.drawRect(QRect(box.left(), box.top(), 1, box.height()));
    p.drawRect(QRect(box.right(), box.top(), 1, box.height()));
    p.restore();
}

void PaintCheckBox(QPainter& p, int x, int y, bool checked, bool disabled)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer(x, y, ChoiceSize, ChoiceSize);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(disabled ? DisabledAccent : Accent);
        // The checked look is a filled square with rounded corners and a white tick. The tick's
        // points are offsets from (x, y) inside the 13-pixel square.
        p.drawRoundedRect(outer, 2, 2);
        QPainterPath mark;
        mark.moveTo(x + 3.0, y + 7.0);
        mark.lineTo(x + 5.4, y + 9.6);
        mark.lineTo(x + 10.0, y + 3.6);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mark);
    } else {
        p.setPen(QPen(disabled ? DisabledFrame : FieldFrame, 1));
        p.setBrush(disabled ? DisabledFill : QColor(Qt::white));
        // The outline is inset by half a pixel, so the one-pixel antialiased pen falls on whole
        // pixels inside the square.
        p.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    p.restore();
}

void PaintRadioButton(QPainter& p, int x, int y, bool checked, bool disabled)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(x + ChoiceSize / 2.0, y + ChoiceSize / 2.0);
    // Disabled takes precedence over checked for the ring, but a disabled checked button still
    // gets its dot, in DisabledAccent.
    const QColor ring = disabled ? DisabledFrame : checked ? Accent : FieldFrame;
    p.setPen(QPen(ring, 1));
    p.setBrush(disabled ? DisabledFill : QColor(Qt::white));
    // A radius of 6 around the centre at 6.5 leaves half a pixel on each side for the pen, so the
    // ring fits in the 13-pixel square.
    p.drawEllipse(centre, 6.0, 6.0);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(disabled ? DisabledAccent : Accent);
        p.drawEllipse(centre, 3.9, 3.9);
    }
    p.restore();
}

void PaintDropDown(QPainter& p, const QRect& box, const QFont& font, const QString& text, const QColor& textColor)
{
    PaintFrame(p, box);
    p.save();
    const int lineHeight = CSSLineHeight(font);
    const int contentHeight = box.height() - 2;
    // The text's line box is placed within the content height, which excludes the top and bottom
    // frame rows.
    const int top = box.top() + 1 + VAlignOffset(tlCenter, contentHeight, lineHeight);
    // The clip keeps long text off the frame. It also covers the chevron, which lies between 11.5
    // and 4.5 pixels left of the right frame column.
    p.setClipRect(box.adjusted(1, 1, -1, -1));
    p.setFont(font);
    p.setPen(textColor);
    p.drawText(QPointF(box.left() + 5, top + CSSBaseline(font, lineHeight)), text);
    // The browser's chevron at the right end.
    p.setRenderHint(QPainter::Antialiasing, true);
    const double cy = box.top() + box.height() / 2.0;
    const double r = box.right();
    QPainterPath chevron;
    chevron.moveTo(r - 11.5, cy - 2.0);
    chevron.lineTo(r - 8.0, cy + 1.5);
    chevron.lineTo(r - 4.5, cy - 2.0);
    p.setPen(QPen(textColor, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);
    p.restore();
}

void PaintScrollBar(QPainter& p, const QRect& box, int contentHeight)
{
    // Returning when the box has no height also ensures that contentHeight is positive for the
    // division below.
    if (contentHeight <= box.height() || box.height() <= 0)
        return;
    // box.right() + 1 is one past the last column, so the track sits flush with the right edge: a
    // box spanning columns 0 to 99 gets a track from 88 to 99.
    const QRect track(box.right() + 1 - ScrollBarWidth, box.top(), ScrollBarWidth, box.height());
    p.fillRect(track, ScrollTrack);
    // The thumb takes the visible share of the track, but is never shorter than the bar is wide.
    // For a box 100 high, content of 400 gives 100*100/400 = 25 pixels; content of 2000 gives 5,
    // which is raised to 12.
    const int thumb = std::max(ScrollBarWidth, int(std::lround(double(box.height()) * box.height() / contentHeight)));
    p.fillRect(QRect(track.left(), track.top(), ScrollBarWidth, thumb), ScrollThumb);
}

TChoiceLine LayoutChoiceLine(const QFont& font, const QString& text, bool textFirst)
{
    TChoiceLine line;
    const QFontMetricsF fm(font);
    const int lineHeight = CSSLineHeight(font);
    const int baseline = CSSBaseline(font, lineHeight);
    // The control's middle half an x-height above the baseline.
    const int controlTop = baseline - int(std::lround(fm.xHeight() / 2 + ChoiceSize / 2.0));
    // The line box grows to hold both the text's line (0 to lineHeight) and the control. If the
    // control pokes out above, everything moves down by -top. Example: lineHeight 18 and
    // controlTop -2 give top -2, bottom max(18, 11) = 18, Height 20, ControlY 0 and TextTop 2.
    const int top = std::min(0, controlTop);
    const int bottom = std::max(lineHeight, controlTop + ChoiceSize);
    line.Height = bottom - top;
    line.ControlY = controlTop - top;
    line.TextTop = -top;
    const int textWidth = int(std::ceil(fm.horizontalAdvance(text)));
    // Four pixels separate control and text in either order. With text 40 wide, the control sits
    // at 44 when the text comes first; otherwise the text sits at 17. Width is 57 either way.
    if (textFirst) {
        line.TextX = 0;
        line.ControlX = textWidth + 4;
    } else {
        line.ControlX = 0;
        line.TextX = ChoiceSize + 4;
    }
    line.Width = textWidth + 4 + ChoiceSize;
    return line;
}

double ChoiceRowHeight(const QFont& font, int boxHeight, int count)
{
    // The text affects only the widths, so an empty text gives the row's line height.
    const int line = LayoutChoiceLine(font, QString(), false).Height;
    // Rows share the box equally but never become lower than one line, so many options overflow
    // the box; zero options give 0. Example: a box 90 high with a line of 20 gives rows of 30 for
    // 3 options, and 20 (not 15) for 6.
    return count > 0 ? std::max(double(line), double(boxHeight) / count) : 0;
}

void PaintChoiceRows(QPainter& p, const QRect& box, const QFont& font, const QColor& textColor,
                     const QList<TChoiceEntry>& entries, bool textFirst)
{
    p.save();
    p.setClipRect(box);
    const double row = ChoiceRowHeight(font, box.height(), int(entries.size()));
    const int lineHeight = CSSLineHeight(font);
    const int baseline = CSSBaseline(font, lineHeight);
    p.setFont(font);
    for (int i = 0; i < entries.size(); ++i) {
        const TChoiceEntry& e = entries[i];
        const TChoiceLine line = LayoutChoiceLine(font, e.Text, textFirst);
        const double rowTop = box.top() + i * row;
        const int top = int(std::floor(rowTop + (row - line.Height) / 2 + 0.5));
        PaintRadioButton(p, box.left() + line.ControlX, top + line.ControlY, e.Checked, e.Disabled);
        p.setPen(textColor);
        p.drawText(QPointF(box.left() + line.TextX, top + line.TextTop + baseline), e.Text);
    }
    p.restore();
    // The content height is the rounded total of the rows, so the bar appears only when rows were
    // raised to line height: 6 rows of 20 in a 90-pixel box give 120. It is painted after restore,
    // so the bar is unclipped and outside the saved state.
    const int content = int(std::lround(row * entries.size()));
    PaintScrollBar(p, box, content);
}

}  // namespace look

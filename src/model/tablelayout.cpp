#include "model/tablelayout.h"

#include <cmath>

#include "model/textcomponents.h"

namespace {

struct TSides {
    bool Top = false, Bottom = false, Left = false, Right = false;
};

// The outer sides the frame draws.
TSides frameSides(TBorderRules r)
{
    switch (r) {
    case TBorderRules::box: return {true, true, true, true};
    case TBorderRules::above: return {true, false, false, false};
    case TBorderRules::below: return {false, true, false, false};
    case TBorderRules::hsides: return {true, true, false, false};
    case TBorderRules::vsides: return {false, false, true, true};
    case TBorderRules::lhs: return {false, false, true, false};
    case TBorderRules::rhs: return {false, false, false, true};
    case TBorderRules::void_: break;
    }
    return {};
}

// A pixel edge as the browser snaps a border to whole pixels.
int snap(double x) { return int(std::floor(x + 0.5)); }

}  // namespace

TTableLayout LayoutTable(const TWTable& t, const QVector<QStringList>& cells, const QFont& font, int width)
{
    TTableLayout L;
    const int rows = int(cells.size());
    int cols = 0;
    for (const QStringList& row : cells)
        cols = std::max(cols, int(row.size()));
    double W = std::max(0, width);
    const int pad = std::max(0, t.WCellPadding);
    const int N = std::max(0, t.WBorder);
    const bool ruleH = t.WGridLineRules == TGridLineRules::rows || t.WGridLineRules == TGridLineRules::all;
    const bool ruleV = t.WGridLineRules == TGridLineRules::cols || t.WGridLineRules == TGridLineRules::all;
    const TSides frame = frameSides(t.WBorderRules);
    const bool separate = t.WCellSpacing > 0;
    const int s = separate ? t.WCellSpacing : 0;

    // The caption: as wide as the table, its text aligned as the cells'.
    // A caption that does not wrap makes the table as wide as it is.
    if (!t.WCaption.isEmpty()) {
        L.CaptionText = LayoutCSSText(t.WCaption, font, W, t.WWordWrap, t.WHAlign);
        W = std::max(W, L.CaptionText.Width);
        if (W > width)
            L.CaptionText = LayoutCSSText(t.WCaption, font, W, t.WWordWrap, t.WHAlign);
        L.Caption = QRect(0, 0, snap(W), L.CaptionText.Height);
    }

    // Outer border widths and the lines between cells.
    int Ot, Ob, Ol, Or;
    const int rh = !separate && ruleH ? 1 : 0;
    const int rv = !separate && ruleV ? 1 : 0;
    if (separate) {
        Ot = frame.Top ? N : 0;
        Ob = frame.Bottom ? N : 0;
        Ol = frame.Left ? N : 0;
        Or = frame.Right ? N : 0;
    } else {
        // Collapsed: the wider of the table's border and the cells' line
        // wins; a side without frame shows none.
        Ot = frame.Top ? std::max(N, ruleH ? 1 : 0) : 0;
        Ob = frame.Bottom ? std::max(N, ruleH ? 1 : 0) : 0;
        Ol = frame.Left ? std::max(N, ruleV ? 1 : 0) : 0;
        Or = frame.Right ? std::max(N, ruleV ? 1 : 0) : 0;
    }
    const int cellH = separate && ruleH ? 1 : 0;  // a separate cell's own lines
    const int cellV = separate && ruleV ? 1 : 0;

    // Column edges.
    QVector<double> left(cols), right(cols);
    if (cols > 0) {
        if (separate) {
            const double cw = (W - Ol - Or - (cols + 1) * s) / cols;
            for (int c = 0; c < cols; ++c) {
                left[c] = Ol + s + c * (cw + s);
                right[c] = left[c] + cw;
            }
        } else {
            const double b0 = Ol / 2.0, bn = W - Or / 2.0;
            const double cw = (bn - b0) / cols;
            for (int c = 0; c < cols; ++c) {
                const double from = b0 + c * cw, to = b0 + (c + 1) * cw;
                left[c] = from + (c == 0 ? Ol / 2.0 : rv / 2.0);
                right[c] = to - (c == cols - 1 ? Or / 2.0 : rv / 2.0);
            }
        }
    }
    L.ColumnLefts = left;

    // Rows: each as high as its tallest text, padding around it.
    QVector<QVector<TCSSTextBlock>> blocks(rows);
    QVector<int> heights(rows);
    for (int r = 0; r < rows; ++r) {
        int tallest = 0;
        for (int c = 0; c < cols; ++c) {
            const double inner = right[c] - left[c] - 2 * cellV - 2 * pad;
            TCSSTextBlock b = LayoutCSSText(cells[r].value(c), font, inner, t.WWordWrap, t.WHAlign);
            if (cells[r].value(c).isEmpty())
                b.Height = 0;
            tallest = std::max(tallest, b.Height);
            blocks[r].append(b);
        }
        heights[r] = tallest + 2 * pad + 2 * cellH;
    }

    const int gridTop = t.WCaptionAlign == tlBottom ? 0 : L.Caption.height();
    // A table without rows has no spacing above or below them either.
    const int vs = rows > 0 ? s : 0;
    int y = gridTop + Ot + vs;
    L.RowTops.resize(rows);
    for (int r = 0; r < rows; ++r) {
        L.RowTops[r] = y;
        for (int c = 0; c < cols; ++c) {
            TTableCell cell;
            cell.Box = QRectF(left[c], y, right[c] - left[c], heights[r]);
            cell.Text = blocks[r][c];
            const int inner = heights[r] - 2 * pad - 2 * cellH;
            cell.TextOrigin = QPointF(left[c] + cellV + pad, y + cellH + pad + VAlignOffset(t.WVAlign, inner, cell.Text.Height));
            L.Cells.append(cell);
            // A separate cell draws its own lines.
            if (separate && (cellH || cellV)) {
                const int x0 = snap(left[c]), x1 = snap(right[c]);
                if (cellH) {
                    L.Lines.append(QRect(x0, y, x1 - x0, 1));
                    L.Lines.append(QRect(x0, y + heights[r] - 1, x1 - x0, 1));
                }
                if (cellV) {
                    L.Lines.append(QRect(x0, y, 1, heights[r]));
                    L.Lines.append(QRect(x1 - 1, y, 1, heights[r]));
                }
            }
        }
        y += heights[r] + (r + 1 < rows ? (separate ? s : rh) : 0);
    }
    const int gridBottom = y + vs + Ob;
    L.Grid = QRect(0, gridTop, snap(W), gridBottom - gridTop);

    // The outer border, and the lines between cells of a collapsed table.
    const int inner = L.Grid.height() - Ot - Ob;
    const int gridRight = snap(W);
    if (Ot > 0)
        L.Lines.append(QRect(0, gridTop, gridRight, Ot));
    if (Ob > 0)
        L.Lines.append(QRect(0, gridBottom - Ob, gridRight, Ob));
    if (Ol > 0)
        L.Lines.append(QRect(0, gridTop, Ol, L.Grid.height()));
    if (Or > 0)
        L.Lines.append(QRect(gridRight - Or, gridTop, Or, L.Grid.height()));
    if (rv > 0)
        for (int c = 1; c < cols; ++c)
            L.Lines.append(QRect(snap(left[c] - rv), gridTop + Ot, rv, inner));
    if (rh > 0)
        for (int r = 1; r < rows; ++r)
            L.Lines.append(QRect(Ol, L.RowTops[r] - rh, gridRight - Ol - Or, rh));

    if (t.WCaptionAlign == tlBottom && !L.Caption.isEmpty())
        L.Caption.moveTop(L.Grid.bottom() + 1);
    L.ContentHeight = L.Caption.height() + L.Grid.height();
    return L;
}

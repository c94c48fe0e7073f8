#pragma once
// A table as the page lays it out inside its box: the caption above or
// below, then the grid at the box's width, its columns of equal width (fixed
// table layout), each row as high as its tallest cell, rows never stretched.
// Borders follow the table's frame and rules: the outer border is the
// table's border width on the framed sides, the lines between cells one
// pixel, and where both meet the wider wins (collapsed borders); with a cell
// spacing the borders stay apart (separate borders). The design surface
// draws the table from this layout and the site check measures it, so both
// see the rows the visitor sees; what does not fit the box scrolls in it.

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QVector>

#include "base/csstext.h"

class TWTable;

struct TTableCell {
    QRectF Box;           // the cell's content and padding, box coordinates
    TCSSTextBlock Text;   // laid out in the content width
    QPointF TextOrigin;   // where the text block starts
};

struct TTableLayout {
    QRect Caption;              // empty without a caption
    TCSSTextBlock CaptionText;
    QRect Grid;                 // the table without its caption
    QList<QRect> Lines;         // every border as a filled rectangle
    QList<TTableCell> Cells;    // row by row
    int ContentHeight = 0;      // caption and grid: what the box scrolls over
    QVector<int> RowTops;       // top of each row's cells (padding included)
    QVector<double> ColumnLefts;
};

// cells: the texts by row and column (a data table passes its rows).
TTableLayout LayoutTable(const TWTable& t, const QVector<QStringList>& cells, const QFont& font, int width);

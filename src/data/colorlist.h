#pragma once
// What the colour list dialog does to its rows ("Balkenfarben" of a data bar
// chart): one colour per row, a current row, insert, remove and move.

#include <QList>

#include "base/types.h"

struct TColorList {
    QList<TColor> Colors;
    int Current = 0;  // the row the buttons act on

    // "+": a row at the current position, in the current row's colour (grey
    // when the list is empty); it becomes the current row.
    void Insert();
    // "-": removes the current row; the last row is never removed (false).
    bool Remove();
    // The arrows: the current row swaps with its neighbour and stays current.
    void MoveUp();
    void MoveDown();
    void SetColor(int row, TColor color);
};

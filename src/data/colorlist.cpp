/*
 * Edits the colour rows and keeps Current in range after each change.
 */
#include "data/colorlist.h"

#include "base/helpers.h"

void TColorList::Insert()
{
    // The colour is read at Current clamped to the last row, and the new row goes in at Current
    // clamped to the list size; with Current 5 on 3 rows, row 2's colour is appended at 3.
    const TColor color = Colors.isEmpty() ? MakeColor(80, 80, 80) : Colors.value(qBound(0, Current, int(Colors.size()) - 1));
    Current = qBound(0, Current, int(Colors.size()));
    Colors.insert(Current, color);
}

bool TColorList::Remove()
{
    // A chart needs at least one colour.
    if (Colors.size() <= 1 || Current < 0 || Current >= Colors.size())
        return false;
    Colors.removeAt(Current);
    Current = qMin(Current, int(Colors.size()) - 1);
    return true;
}

void TColorList::MoveUp()
{
    if (Current <= 0 || Current >= Colors.size())
        return;
    Colors.swapItemsAt(Current, Current - 1);
    --Current;
}

void TColorList::MoveDown()
{
    if (Current < 0 || Current + 1 >= Colors.size())
        return;
    Colors.swapItemsAt(Current, Current + 1);
    ++Current;
}

// Rows out of range and negative colours are ignored.
void TColorList::SetColor(int row, TColor color)
{
    if (row >= 0 && row < Colors.size() && color >= 0)
        Colors[row] = color;
}

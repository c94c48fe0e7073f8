/*
 * Keeps the two lists and their selections consistent as the dialog's buttons act on them.
 * Selections are row indexes, and each operation checks them against the current list sizes. Each
 * operation then rewrites SelectedAssigned and CurrentAssigned so that the right list's selection
 * follows the entries that were added, kept or moved.
 */
#include "data/assignitems.h"

#include <algorithm>

void TAssignItems::SelectAllAvailable()
{
    SelectedAvailable.clear();
    for (int i = 0; i < Available.size(); ++i)
        SelectedAvailable.append(i);
}

// Rows are inserted in ascending order so the added fields keep their left-hand order, and
// out-of-range rows are skipped. Example: with row 1 of 3 current and rows {2,0} chosen, row 0
// goes in at 2 and row 2 at 3; both stay selected and 3 becomes current.
void TAssignItems::AddSelected()
{
    QList<int> rows = SelectedAvailable;
    std::sort(rows.begin(), rows.end());
    int at = CurrentAssigned >= 0 && CurrentAssigned < Assigned.size() ? CurrentAssigned + 1 : Assigned.size();
    SelectedAssigned.clear();
    for (int row : rows) {
        if (row < 0 || row >= Available.size())
            continue;
        Assigned.insert(at, Available[row]);
        SelectedAssigned.append(at);
        CurrentAssigned = at;
        ++at;
    }
}

// Duplicate and stale rows are dropped first. Removal runs from the highest row down so that the
// lower indexes stay valid. The new current row is the lowest removed position, clamped to the
// shortened list.
bool TAssignItems::DeleteSelected()
{
    QList<int> rows;
    for (int row : SelectedAssigned)
        if (row >= 0 && row < Assigned.size() && !rows.contains(row))
            rows.append(row);
    if (rows.isEmpty())
        return true;
    if (rows.size() >= Assigned.size())
        return false;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        Assigned.removeAt(row);
    SelectedAssigned.clear();
    CurrentAssigned = qMin(rows.last(), int(Assigned.size()) - 1);
    if (CurrentAssigned >= 0)
        SelectedAssigned.append(CurrentAssigned);
    return true;
}

bool TAssignItems::MoveUp()
{
    if (CurrentAssigned <= 0 || CurrentAssigned >= Assigned.size())
        return false;
    Assigned.move(CurrentAssigned, CurrentAssigned - 1);
    --CurrentAssigned;
    SelectedAssigned = {CurrentAssigned};
    return true;
}

bool TAssignItems::MoveDown()
{
    if (CurrentAssigned < 0 || CurrentAssigned + 1 >= Assigned.size())
        return false;
    Assigned.move(CurrentAssigned, CurrentAssigned + 1);
    ++CurrentAssigned;
    SelectedAssigned = {CurrentAssigned};
    return true;
}

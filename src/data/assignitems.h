#pragma once
// The field assignment dialog ("Tabellenfelder zuweisen") without its widgets:
// the available fields on the left, the assigned ones on the right, in the
// order the data source shows them.

#include <QList>
#include <QStringList>

class TAssignItems {
public:
    TAssignItems(const QStringList& available, const QStringList& assigned)
        : Available(available), Assigned(assigned)
    {
    }

    QStringList Available;
    QStringList Assigned;
    QList<int> SelectedAvailable;  // rows chosen on the left
    QList<int> SelectedAssigned;   // rows chosen on the right
    int CurrentAssigned = -1;      // the right list's current row

    // "alle markieren"
    void SelectAllAvailable();
    // ">>": the chosen available fields go after the current assigned entry (the
    // current entry moves along with them), or at the end. A field may be
    // assigned twice.
    void AddSelected();
    // "löschen": the chosen assigned entries go, but never the last one; false
    // (the dialog beeps) when that would empty the list.
    bool DeleteSelected();
    // The arrows move the current assigned entry; false at the end of the list.
    bool MoveUp();
    bool MoveDown();
};

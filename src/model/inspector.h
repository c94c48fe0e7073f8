#pragma once
// The object inspector's rows as the core sees them. The editor's grid is a
// view of this list (it overrides the notification hooks); tests use it as is.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "base/types.h"

class TWObject;

enum TEditStyle { esSimple, esEllipsis, esPickList };
// The extra control the inspector lays over a value cell while the row is selected.
enum TValueEditorKind { veNone, veColorBox, veTimeUnits };

// One property row.
struct TWObjectinspectorItem {
    TWObjectinspectorItem(TObjectInspectorItem id, const QString& name, const QString& value = {})
        : ID(id), Name(name), Value(value)
    {
    }
    TObjectInspectorItem ID;
    QString Name;   // row label
    QString Value;  // the property's text when the row was made
    TValueType ValueType = vtext;
    bool ReadOnly = false;
    QString EditMask;
    TEditStyle EditStyle = esSimple;
    const QStringList* PickList = nullptr;  // not owned
    TValueEditorKind ValueEditor = veNone;
    std::function<void()> EditorProc;       // the ellipsis button's dialog
};

class TInspectorView {
public:
    virtual ~TInspectorView() = default;

    // ClearObjectinspector: selects row 0 first, drops every row and hides the
    // overlay editors.
    void Clear();
    // AddObjectinspectorItem: inserts sorted by lower-cased label (character codes).
    void AddItem(std::unique_ptr<TWObjectinspectorItem> item);
    void AddItem(TWObjectinspectorItem* item) { AddItem(std::unique_ptr<TWObjectinspectorItem>(item)); }

    // The object whose rows are shown (set by SetValueEditor).
    TWObject* ShownObject() const { return FShownObject; }
    void SetShownObject(TWObject* object) { FShownObject = object; }

    int RowCount() const { return int(FRows.size()); }
    TWObjectinspectorItem* ItemAt(int row) const;
    QString ValueAt(int row) const;
    // The program writes a row: the text is shown and counts as committed.
    void SetValueAt(int row, const QString& value);
    // The user typed into a row (or a dialog filled it): shown, not yet committed.
    void EditValueAt(int row, const QString& value);
    // The row's text counts as committed from now on.
    void MarkCommitted(int row);
    int FindRow(TObjectInspectorItem id) const;
    int FindRowByLabel(const QString& label) const;
    QString ValueOf(TObjectInspectorItem id) const;

    int CurrentRow() const { return FCurrentRow; }
    void SetCurrentRow(int row);
    TWObjectinspectorItem* CurrentItem() const { return ItemAt(FCurrentRow); }
    // The text of the current row, with a pending edit of the view taken over first.
    QString CurrentValue();

    // SetObjectsinspectorValueByItem: the first row with that identifier.
    void SetValueByItem(TObjectInspectorItem id, const QString& value);
    // Writes a row found by its label (the rows "Höhe", "Breite" … after auto-size).
    void SetValueByLabel(const QString& label, const QString& value);

    void SetScrollBarsBoth() { ScrollBarsOn(true); }
    void HideValueEditors() { OnHideValueEditors(); }
    // Makes the value list visible (a document was shown) or hides it.
    void SetGridVisible(bool visible) { OnGridVisible(visible); }

protected:
    // Hooks for the editor's grid.
    virtual void OnRowsReset() {}
    virtual void OnRowInserted(int) {}
    virtual void OnRowValueChanged(int) {}
    virtual void OnCurrentRowChanged() {}
    virtual void OnHideValueEditors() {}
    virtual void OnGridVisible(bool) {}
    virtual void ScrollBarsOn(bool) {}
    // Called before the current value is read, so that text still in the cell
    // editor reaches the row.
    virtual void FlushEdit() {}

private:
    struct Row {
        std::unique_ptr<TWObjectinspectorItem> Item;
        QString Value;
    };
    std::vector<Row> FRows;
    int FCurrentRow = 0;
    TWObject* FShownObject = nullptr;
};

// The inspector of the running program. A plain TInspectorView serves until the
// editor installs its grid.
TInspectorView& Inspector();
void SetInspector(TInspectorView* view);

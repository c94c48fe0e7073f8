/*
 * Keeps the inspector's property rows in label order, each row owning its item and holding the
 * text shown in the cell, and reports every change through the virtual hooks so that a grid view
 * can follow the list. The item's Value is the committed text: SetValueAt writes both texts,
 * EditValueAt writes only the shown one, and MarkCommitted copies the shown text into the item.
 * Inspector() returns the view passed to SetInspector, or a built-in one when none is set.
 */
#include "inspector.h"

void TInspectorView::Clear()
{
    FCurrentRow = 0;
    ScrollBarsOn(false);
    OnHideValueEditors();
    FRows.clear();
    FShownObject = nullptr;
    OnRowsReset();
}

void TInspectorView::AddItem(std::unique_ptr<TWObjectinspectorItem> item)
{
    // Lower-cased labels compared by character code: umlauts come after every
    // ASCII letter, and rows with equal labels keep the order they were added in.
    const QString key = item->Name.toLower();
    int pos = 0;
    while (pos < int(FRows.size()) && FRows[pos].Item->Name.toLower() <= key)
        ++pos;
    Row row;
    row.Value = item->Value;
    row.Item = std::move(item);
    FRows.insert(FRows.begin() + pos, std::move(row));
    // After the insert the list is longer, so this only catches a current row that was already
    // past the end; it goes back to row 0.
    if (FCurrentRow >= int(FRows.size()))
        FCurrentRow = 0;
    OnRowInserted(pos);
}

TWObjectinspectorItem* TInspectorView::ItemAt(int row) const
{
    return (row >= 0 && row < int(FRows.size())) ? FRows[row].Item.get() : nullptr;
}

QString TInspectorView::ValueAt(int row) const
{
    return (row >= 0 && row < int(FRows.size())) ? FRows[row].Value : QString();
}

void TInspectorView::SetValueAt(int row, const QString& value)
{
    if (row < 0 || row >= int(FRows.size()))
        return;
    FRows[row].Value = value;
    FRows[row].Item->Value = value;
    OnRowValueChanged(row);
}

void TInspectorView::EditValueAt(int row, const QString& value)
{
    if (row < 0 || row >= int(FRows.size()))
        return;
    FRows[row].Value = value;
    OnRowValueChanged(row);
}

void TInspectorView::MarkCommitted(int row)
{
    if (row >= 0 && row < int(FRows.size()))
        FRows[row].Item->Value = FRows[row].Value;
}

int TInspectorView::FindRow(TObjectInspectorItem id) const
{
    for (int i = 0; i < int(FRows.size()); ++i)
        if (FRows[i].Item->ID == id)
            return i;
    return -1;
}

int TInspectorView::FindRowByLabel(const QString& label) const
{
    for (int i = 0; i < int(FRows.size()); ++i)
        if (FRows[i].Item->Name == label)
            return i;
    return -1;
}

// An unknown identifier gives -1 from FindRow, so the result is an empty string.
QString TInspectorView::ValueOf(TObjectInspectorItem id) const { return ValueAt(FindRow(id)); }

void TInspectorView::SetCurrentRow(int row)
{
    if (row == FCurrentRow)
        return;
    FCurrentRow = row;
    OnCurrentRowChanged();
}

QString TInspectorView::CurrentValue()
{
    FlushEdit();
    return ValueAt(FCurrentRow);
}

void TInspectorView::SetValueByItem(TObjectInspectorItem id, const QString& value)
{
    // An identifier without a row gives -1, and SetValueAt then changes nothing and calls no hook.
    SetValueAt(FindRow(id), value);
}

void TInspectorView::SetValueByLabel(const QString& label, const QString& value)
{
    SetValueAt(FindRowByLabel(label), value);
}

namespace {
TInspectorView* current = nullptr;
}

TInspectorView& Inspector()
{
    static TInspectorView builtin;
    // The built-in view is used again after SetInspector(nullptr).
    return current ? *current : builtin;
}

void SetInspector(TInspectorView* view) { current = view; }

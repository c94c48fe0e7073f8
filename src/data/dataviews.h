#pragma once
// The data views: components that show values of a data source. Each is the
// matching static component with a binding record (data/dataview.h): a data
// label and a data text area show one value, a data list box and a data radio
// group offer the values of a field for selection and can lead a chain of
// dependent views, a data bar chart draws one bar per row, a data menu item
// yields menu-text/parameter pairs for data menus. The data table shows every
// row of its own source; the data menu structure is a menu structure that may
// hold data entries.

#include <QList>
#include <QStringList>

#include "data/dataview.h"
#include "model/barchart.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"

// The parts of a data view that hang on the component's virtual operations.
template <class Base, class Mixin = TDataViewComponent>
class TDataViewOf : public Base, public Mixin {
public:
    template <typename... A>
    TDataViewOf(bool canBePrev, bool multipleRecords, int fieldCount, TWHTMLWindow* pg, A... args)
        : Base(pg, args...), FRecord(this, canBePrev, multipleRecords, fieldCount)
    {
        this->WDataView = &FRecord;
    }
    ~TDataViewOf() override;

    TWPosPageObject* Self() override { return this; }

    bool ValueNamesComponent(TObjectInspectorItem oi) const override
    {
        return oi == oiiDataSource || oi == oiiPrevDataObject;
    }
    bool IsBoundToDataSource() const override { return FRecord.WDataSource != nullptr; }
    void PrefixReferenceNames(const QString& prefix) override;
    void ResolveReferences() override;
    // The followers change along with the view (released, cleared).
    QList<TWPageObject*> LinkedComponents() const override;
    void ClearNext() override;
    void ClearFromPrev(TWPosPageObject* from) override;
    void ClearSelf() override;
    void Clear() override;
    void Show(TVisComp* parent) override;
    void CutPastedReferences() override
    {
        Base::CutPastedReferences();
        this->CutPastedView();
    }

protected:
    // The on-screen control exists.
    bool HasControl() const { return this->VisComp != nullptr; }

private:
    TWDataView FRecord;
};

// A data list box or radio group: entries from a field, one of them selected.
class TDataListView : public TDataViewComponent {
public:
    // The entries the control shows and the selected one (-1: none).
    virtual QStringList Entries() const = 0;
    virtual int StoredIndex() const = 0;
    virtual void SetStoredIndex(int index) = 0;
    // What the control shows after a refresh.
    virtual void ShowEntries(const QStringList& entries, int index) = 0;

    void RefreshView() override;
    bool GivesFilter(QString& field) const override;
    // The selection handler: a click chose the entry at index.
    void SelectionHandler(int index);

protected:
    void ForgetSelection() override { SetStoredIndex(-1); }
};

class TWDataLabel : public TDataViewOf<TWLabel> {
public:
    TWDataLabel(TWHTMLWindow* pg, int h, int w, int y, int x);

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void RefreshView() override;

protected:
    bool HasTextRow() const override { return false; }
    bool StoresTextRow() const override { return false; }
    bool HasLinkRow() const override { return false; }
};

class TWDataMemo : public TDataViewOf<TWMemo> {
public:
    TWDataMemo(TWHTMLWindow* pg, int h, int w, int y, int x);

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    // Nothing is typed into the control: its text comes from the source.
    void GetValueEditorItem() override { TWPlaceableRectTextObject::GetValueEditorItem(); }
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void RefreshView() override;

protected:
    bool StoresTextRow() const override { return false; }
    bool HasTextDialogRow() const override { return false; }
};

class TWDataListBox : public TDataViewOf<TWListBox, TDataListView> {
public:
    TWDataListBox(TWHTMLWindow* pg, int h, int w, int y, int x);

    QStringList WEntries;  // the entries the control shows

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    QStringList Entries() const override { return WEntries; }
    int EntryCount() const override { return qMax(1, int(WEntries.size())); }
    int StoredIndex() const override { return WItemIndex; }
    void SetStoredIndex(int index) override { WItemIndex = index; }
    void ShowEntries(const QStringList& entries, int index) override;
    void PreviousChanged() override;

protected:
    bool HasItemsRow() const override { return false; }
};

class TWDataRadioGroup : public TDataViewOf<TWRadioGroup, TDataListView> {
public:
    TWDataRadioGroup(TWHTMLWindow* pg, int h, int w, int y, int x);

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    QStringList Entries() const override { return WItemList; }
    int StoredIndex() const override { return WItemIndex; }
    void SetStoredIndex(int index) override { WItemIndex = index; }
    void ShowEntries(const QStringList& entries, int index) override;
    void PreviousChanged() override;

protected:
    bool HasItemRows() const override { return false; }
};

// The standard colours of a data bar chart's bars, in order.
const QList<TColor>& StandardBarColors();
// "Blau, Rot, …": German colour names where there is one, else "#" and the hex digits.
QString BarColorsText(const QList<TColor>& colors);

class TWDataBarChart : public TDataViewOf<TWBarChart> {
public:
    TWDataBarChart(TWHTMLWindow* pg, int h, int w, int y, int x);

    QList<TColor> WColors;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi) override;
    void Clear() override;
    void RefreshView() override;
    void TakeDefaultFields() override;

    // The ellipsis of "Balkenfarben": the colour list dialog.
    void ColorsDlg();

protected:
    bool HasMaskHTMLRow() const override { return true; }
    bool HasDataRows() const override { return false; }
    int FieldSlot(TObjectInspectorItem oi) const override;
    bool AcceptsField(int slot, const QString& field) const override;
};

class TWDataMenuItem : public TDataViewOf<TWPosPageObject> {
public:
    TWDataMenuItem(TWHTMLWindow* pg, int y, int x);
    ~TWDataMenuItem() override;

    QStringList WMenuTextValues;   // pair i: WMenuTextValues[i], WParameterValues[i]
    QStringList WParameterValues;
    QString WMenuTextValue;
    int WItemIndex = -1;
    QString WForbiddenChars;
    QString WAllowedChars;
    int WMaxLength = 32;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void Clear() override;
    void ClearSelf() override;
    void RefreshView() override;
    void TakeDefaultFields() override;
    // Followers of a data menu item wait for a visitor's choice.
    void PreviousChanged() override {}
    bool GivesFilter(QString& field) const override;

protected:
    int FieldSlot(TObjectInspectorItem oi) const override;
    // The pairs, the chosen one and its menu text.
    void ForgetSelection() override;
};

// Shows all rows of its own source (no chain).
class TWDataTableView : public TWTable, public TDataViewLink {
public:
    TWDataTableView(TWHTMLWindow* pg, int h, int w, int y, int x);
    ~TWDataTableView() override;

    TWDataSource* WDataSource = nullptr;
    QString WDataSourceTempName;
    QString WTrueText;
    QString WFalseText;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    bool ValueNamesComponent(TObjectInspectorItem oi) const override { return oi == oiiDataSource; }
    bool IsBoundToDataSource() const override { return WDataSource != nullptr; }
    void PrefixReferenceNames(const QString& prefix) override;
    void ResolveReferences() override;
    void ClearSelf() override;
    void Clear() override;
    void Show(TVisComp* parent) override;
    // A pasted table names no source: the one of its record is on the page it came from.
    void CutPastedReferences() override;

    void BindSource(TWDataSource* source);
    // Binds to the source of the stored name (after reading) and shows its rows.
    void LinkUp();
    // Row 0 the column names, then one row per record.
    void Refresh();

    // TDataViewLink
    void RefreshDataView() override { Refresh(); }
    bool IsChainHead() const override { return true; }
    void DataSourceGone(TWDataSource* source) override;
    const TWDataSource* BoundDataSource() const override { return WDataSource; }

protected:
    bool HasSizeRows() const override { return false; }

private:
    QStringList FSourceNames;
};

class TWDataMenuStructure : public TWMenuStructure {
public:
    TWDataMenuStructure(TWHTMLWindow* pg, int y, int x);
    bool IsDataMenuStructure() const override { return true; }
};

// Lets the component factory make the data views (called by InstallDataComponents).
void InstallDataViews();

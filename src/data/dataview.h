#pragma once
// The binding of a data view: the record every data view keeps (its data
// source, its place in a chain of dependent views, its fields and options),
// the chain filter, and the rules by which a view turns the rows of its source
// into what it shows. The design surface shows these values; the generated
// page repeats the same rules in the browser, so these functions are also the
// reference the page scripts are checked against.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "data/datacomponents.h"
#include "data/dataset.h"

class TJSON;
class TWDataSource;
class TWHTMLWindow;
class TWPosPageObject;

enum TSortOrder : quint8 { soAsc, soDesc };

// One condition of a chain filter: the choice made in one previous view.
struct TDataFilter {
    TWPosPageObject* DisplayObject = nullptr;  // the previous view it comes from
    QString FieldName;
    TFieldType FieldType = ftUnknown;  // of FieldName in the view's source
    QString Value;
};

// The binding record of a data view (owned by its component, WDataView).
struct TWDataView {
    TWDataView(TWPosPageObject* parent, bool canBePrev, bool multipleRecords, int fieldCount);

    TWPosPageObject* WParent;
    TWDataSource* WDataSource = nullptr;  // for a follower: the source of its chain
    QString WDataSourceTempName;          // read from a file until the link-up
    QString WTrueText;
    QString WFalseText;
    bool WCanBePrev;
    TWPosPageObject* WPrevDataObject = nullptr;
    QString WPrevDataObjectTempName;
    QList<TWPosPageObject*> WNextDataObjectList;  // the followers, not owned
    QStringList WDataFields;
    QString WFieldValue;  // the value selected or shown (data menu item: the parameter)
    QStringList WFieldList;  // the fields the field rows offer
    QList<TDataFilter> WFilterList;
    bool WMultipleRecords;
    bool WUnique = true;
    bool WSorted = false;
    TSortOrder WSortOrder = soAsc;
    bool WSelectFirst = false;
    bool WAfterLoad = false;  // read from a file; the next refresh restores selections by value

    static const QStringList& WSortOrderList();

    // Builds WFilterList from the selections up the chain.
    void SetFilter();
    // The filter text for the source's dataset, one clause per filter joined by " and ".
    QString GetFilterString() const;

    // The dataset of a source in table or SQL mode (null without one).
    TDataSet* SourceData() const;
    // The column of a field in the source's rows; -1 when there is none.
    int FieldIndex(const QString& field) const;
    TFieldType FieldType(const QString& field) const;
};

// The page's data source of that name (null when there is none).
TWDataSource* DataSourceNamed(const TWHTMLWindow* page, const QString& name);

// The fields a view of the source can show: those of its rows.
QStringList DataViewFields(const TWDataSource* source);

// The chain filter of a follower on the source's rows while it lives: the rows
// are shared by all views of the source, so it is switched off again at the end
// (and never on for the head of a chain).
class TChainFilter {
public:
    TChainFilter(TWDataView& view, TDataSet& ds);
    ~TChainFilter();
    TChainFilter(const TChainFilter&) = delete;
    TChainFilter& operator=(const TChainFilter&) = delete;

private:
    TDataSet& FData;
};

// What a view shows for a value: true and false texts for a boolean field
// (no value counts as false), "[NULL]" for no value, else its text.
QString DataDisplayText(const TDataSet& ds, int field, const QString& trueText, const QString& falseText);
QString DataDisplayText(const TValue& value, TFieldType type, const QString& trueText, const QString& falseText);
// A number of a numeric field as the site shows it in tables, labels and
// text areas: with the project's decimal separator. Other texts unchanged.
QString ShownNumberText(const QString& text, TFieldType type);

// What a data label or text area shows: the display text of the first data
// field in the first row that passes the chain filter (also the view's
// WFieldValue), "[keine Datenquelle!]" without a usable source.
QString SingleValueText(TWDataView& view);

// The entries of a data list box or radio group from the rows the dataset's
// cursor passes (filter as set): every row's display text of field; without
// sorting in row order (repeats dropped when unique), with sorting in the
// locale's case-sensitive order (numbers by value), descending reversed.
QStringList CollectListEntries(TDataSet& ds, int field, const TWDataView& view);

// The pairs of a data menu item: menu text and parameter of every row.
struct TMenuPairs {
    QStringList MenuTexts;
    QStringList Parameters;
};
TMenuPairs CollectMenuPairs(TDataSet& ds, int textField, int parameterField, const TWDataView& view);

// A text value of a bar chart's value field read as a time of day "hh:mm:ss.zzz",
// as a fraction of a day.
double DataTimeValue(const QString& text);
// The colour a bar takes from a colour field's value (0 for an unreadable text).
TColor DataColorValue(const TValue& value);

// The behaviour all data views share; each view class implements it with its
// own refresh. The data table has no record and does not take part.
class TDataViewComponent : public TDataViewLink {
public:
    ~TDataViewComponent() override = default;

    virtual TWPosPageObject* Self() = 0;
    const TWPosPageObject* Self() const { return const_cast<TDataViewComponent*>(this)->Self(); }
    TWDataView& View() const;

    // The class's own refresh: the values it shows from the rows of its source.
    virtual void RefreshView() = 0;
    // Refreshes the view and its control.
    void Refresh();
    // The view, then every follower down the chain.
    void RefreshChain();
    // The previous view's selection changed (the selection handler's cascade).
    virtual void PreviousChanged() { Refresh(); }
    // The field the followers are filtered on when this view has a selection
    // (the value is the record's WFieldValue); false without one.
    virtual bool GivesFilter(QString& field) const;

    // Binding. A bound view is in its source's view list; a follower takes
    // the source of its chain.
    void BindSource(TWDataSource* source);
    // The field rows start from the source's first fields.
    virtual void TakeDefaultFields();
    // Every follower (its followers first) loses its previous view, source,
    // fields, value, field list and filters; the follower list is emptied.
    void ReleaseFollowers();
    // The followers, their followers and so on (the view itself not included).
    QList<TWPosPageObject*> FollowerTree() const;
    // The first view of the chain the view belongs to.
    TWPosPageObject* ChainHead() const;
    // The view names a previous view that is not there (yet): its chain
    // waits with showing values (the selections it restores depend on it).
    bool WaitsForPrevious() const;

    // Applies the rows every data view has; true when oi was one of them.
    bool SetDataValue(const QString& sv, TObjectInspectorItem oi);
    // Adds the rows "Datenquelle", "Vorgänger" (when withPrevious), "Text für Wahr" and "Text für Falsch".
    void AddDataRows(bool withPrevious);
    // A pick row of the source's fields.
    void AddFieldRow(TObjectInspectorItem id, const QString& label, int field, bool withEmpty = false);
    // Rows "Duplikate ignorieren", "Sortieren", "Sortierrichtung" (and "Erster Eintrag vorausgewählt").
    void AddListRows(bool withSelectFirst);
    // The "Datenquelle" row's text: the name, after "→ " for a follower.
    QString DataSourceRowText() const;

    // Record keys: "dataSource", "trueText", "falseText"; "prevDataComponent";
    // "nextDataComponentList".
    void PutDataKeys(TJSON& js) const;
    void PutChainKeys(TJSON& js) const;
    void PutNextKeys(TJSON& js) const;
    // "dataField" and "fieldValue"; "unique", "sorted", "sortOrder" (and "selectFirst").
    void PutFieldKeys(TJSON& js) const;
    void PutListKeys(TJSON& js, bool withSelectFirst) const;
    void GetFieldKeys(TJSON& js);
    // Reads "dataSource", "prevDataComponent", "trueText" and "falseText"; a
    // record applied by undo links the view again at once.
    void GetDataKeys(TJSON& js);
    void GetListKeys(TJSON& js, bool withSelectFirst);
    // After a record was read: an undo step binds at once, a page being loaded
    // waits for the link-up.
    void RecordRead();
    // A pasted view starts unbound: the source, the previous view, the fields,
    // the value and the selection its record names belong to the place it was
    // copied from (and a file saved now must not bind it on loading).
    void CutPastedView();

    // TDataViewLink
    void RefreshDataView() override;
    bool IsChainHead() const override;
    void DataSourceGone(TWDataSource* source) override;
    const TWDataSource* BoundDataSource() const override { return View().WDataSource; }
    const TWPageObject* PreviousDataObject() const override { return View().WPrevDataObject; }

    // Life cycle (called by the classes' overrides).
    void ClearNextViews();
    void ClearFromPrevView(TWPosPageObject* from);
    void ClearSelfView();
    // Resets the record: source, previous, names, value, fields, filters, followers.
    void ClearView();
    // Destruction: followers cleared, the previous view and the source let go.
    void DestroyView();

protected:
    // Field index in the record's field list for the data-field identifiers.
    virtual int FieldSlot(TObjectInspectorItem oi) const;
    // A field the view does not take (beeps); the bar chart is choosy.
    virtual bool AcceptsField(int slot, const QString& field) const;
    // Called after the options rows changed (unique, sorted, order).
    virtual void OptionsChanged() { RefreshChain(); }
    // What a pasted view drops besides its record: the selection it stores.
    virtual void ForgetSelection() {}
    void RebuildRows();

    static constexpr int MaxFieldSlots = 3;
    QStringList FSourceNames;  // pick list of "Datenquelle"
    QStringList FPrevNames;    // pick list of "Vorgänger"
    QStringList FFieldPicks[MaxFieldSlots];  // pick lists of the field rows
};

// The data view behind a component, or null.
TDataViewComponent* DataViewOf(TWPageObject* comp);

// A selection made in a data list box or radio group (a click on the design
// surface): stores the index, refreshes the view and lets its followers
// follow: labels, memos and charts refresh, lists select their first entry and
// pass it on. Template copies keep their selection.
void DataViewSelect(TWPosPageObject* view, int index);

// Binds every data view of the document to the source and previous view it
// names (after the document was read), then shows the values of the chains
// that got linked. Views already bound are left as they are.
void LinkUpDataViews(TWHTMLWindow* doc);

/*
 * Creates and runs the data view components: the factories for the eight data component kinds, the
 * shared TDataViewOf wrapper and each view class's refresh, inspector rows and JSON keys.
 * TDataViewOf hooks the record's life cycle into the base component's: clearing, showing,
 * destruction, template name prefixes and the link-up. A refresh takes the source's dataset and
 * collects values inside a TChainFilter scope. It then turns them into what the control shows, and
 * list boxes, radio groups and menu items pass their selection on to their followers. Reading a
 * record ends in RecordRead, and the data table stands apart with its own source pointer and no
 * chain.
 */
#include "data/dataviews.h"

#include "base/helpers.h"
#include "base/host.h"
#include "base/tjson.h"
#include "data/dataviewtexts.h"
#include "model/inspector.h"
#include "model/jsonio.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"

using namespace jsonio;

namespace {

// A name read from a template file gets the copies' prefix; one that has it
// already (a record put back by undo) stays. Own names never hold "_".
void prefixName(QString& name, const QString& prefix)
{
    // Empty names stay empty, and a name holding "_" counts as already prefixed. With a prefix
    // such as "A_", "Liste" becomes "A_Liste", while "A_Liste" stays as it is.
    if (!name.isEmpty() && !name.contains(QLatin1Char('_')))
        name = prefix + name;
}

// Each factory adapts one constructor to the common signature of document, height, width, top and
// left, so the component factory can create any kind through one function type.
TWPageObject* newDataLabel(TWHTMLWindow* d, int h, int w, int t, int l) { return new TWDataLabel(d, h, w, t, l); }
TWPageObject* newDataMemo(TWHTMLWindow* d, int h, int w, int t, int l) { return new TWDataMemo(d, h, w, t, l); }
TWPageObject* newDataTable(TWHTMLWindow* d, int h, int w, int t, int l) { return new TWDataTableView(d, h, w, t, l); }
TWPageObject* newDataListBox(TWHTMLWindow* d, int h, int w, int t, int l) { return new TWDataListBox(d, h, w, t, l); }
TWPageObject* newDataRadioGroup(TWHTMLWindow* d, int h, int w, int t, int l)
{
    return new TWDataRadioGroup(d, h, w, t, l);
}
TWPageObject* newDataBarChart(TWHTMLWindow* d, int h, int w, int t, int l) { return new TWDataBarChart(d, h, w, t, l); }
// Menu items and menu structures are placed by position only; the height and width the factory
// gets are dropped.
TWPageObject* newDataMenuItem(TWHTMLWindow* d, int, int, int t, int l) { return new TWDataMenuItem(d, t, l); }
TWPageObject* newDataMenuStructure(TWHTMLWindow* d, int, int, int t, int l) { return new TWDataMenuStructure(d, t, l); }

}  // namespace

// Maps each data component kind to its factory, so documents can create these components by kind.
void InstallDataViews()
{
    RegisterComponentClass(wotDataLabel, newDataLabel);
    RegisterComponentClass(wotDataMemo, newDataMemo);
    RegisterComponentClass(wotDataTableView, newDataTable);
    RegisterComponentClass(wotDataListBox, newDataListBox);
    RegisterComponentClass(wotDataRadioGroup, newDataRadioGroup);
    RegisterComponentClass(wotDataBarChart, newDataBarChart);
    RegisterComponentClass(wotDataMenuItem, newDataMenuItem);
    RegisterComponentClass(wotDataMenuStructure, newDataMenuStructure);
}

// ---------------------------------------------------------------- TDataViewOf

template <class Base, class Mixin>
TDataViewOf<Base, Mixin>::~TDataViewOf()
{
    // Lets the chain and the source go while the object is still a complete data view, before the
    // base destructor runs; the record pointer is cleared only after that.
    this->DestroyView();
    this->WDataView = nullptr;
}

// Names read from a template get the copies' prefix, so they resolve to the source and previous
// view of the same copy.
template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::PrefixReferenceNames(const QString& prefix)
{
    prefixName(FRecord.WDataSourceTempName, prefix);
    prefixName(FRecord.WPrevDataObjectTempName, prefix);
}

template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::ResolveReferences()
{
    // Links the whole page, not just this view. Views already bound are left as they are, so calls
    // from several views only bind what is still open.
    LinkUpDataViews(this->WPage);
}

// Reports the whole follower tree, not only the direct followers, as linked components.
template <class Base, class Mixin>
QList<TWPageObject*> TDataViewOf<Base, Mixin>::LinkedComponents() const
{
    QList<TWPageObject*> linked;
    for (TWPosPageObject* f : this->FollowerTree())
        linked.append(f);
    return linked;
}

template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::ClearNext()
{
    // The followers are released from this view before the base class clears its own links.
    this->ClearNextViews();
    Base::ClearNext();
}

template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::ClearFromPrev(TWPosPageObject* from)
{
    // The record drops its ties to the view being cleared before the base handles it.
    this->ClearFromPrevView(from);
    Base::ClearFromPrev(from);
}

template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::ClearSelf()
{
    // The record unhooks itself before the base class does its own clearing.
    this->ClearSelfView();
    Base::ClearSelf();
}

template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::Clear()
{
    // The view stays a candidate for "Vorgänger": it still exists.
    this->ClearView();
    if (HasControl())
        this->Refresh();
    Base::Clear();
}

template <class Base, class Mixin>
void TDataViewOf<Base, Mixin>::Show(TVisComp* parent)
{
    // The base class creates the control first, so the refresh has something to fill.
    Base::Show(parent);
    if (HasControl())
        this->Refresh();
}

// The template bodies live only here, so every combination in use is instantiated here. The
// list-capable bases get the TDataListView mixin.
template class TDataViewOf<TWLabel>;
template class TDataViewOf<TWMemo>;
template class TDataViewOf<TWListBox, TDataListView>;
template class TDataViewOf<TWRadioGroup, TDataListView>;
template class TDataViewOf<TWBarChart>;
template class TDataViewOf<TWPosPageObject>;

// ---------------------------------------------------------------- lists

bool TDataListView::GivesFilter(QString& field) const
{
    // A stored index below 0 means no selection: -1 for none, or -2 as set by PreviousChanged.
    // Followers are then filtered on the first data field with the record's WFieldValue.
    if (StoredIndex() < 0)
        return false;
    field = View().WDataFields.value(0);
    return true;
}

void TDataListView::RefreshView()
{
    TWDataView& v = View();
    TDataSet* ds = v.SourceData();
    // Without a usable source, WAfterLoad stays set, so the restore by value still happens once
    // the source is there.
    if (!ds) {
        // The selection is kept for the source to come back (undo).
        ShowEntries({dvtexts::NoDataSource}, StoredIndex());
        return;
    }
    QStringList entries;
    {
        // The scope ends the filter before the entries are shown, because the rows are shared by
        // every view of the source.
        TChainFilter filter(v, *ds);
        entries = CollectListEntries(*ds, v.FieldIndex(v.WDataFields.value(0)), v);
    }
    const int count = int(entries.size());
    int index = -1;
    if (count > 0) {
        // Normal case: the stored index is clamped to the entries. A stored 5 with 3 entries gives
        // 2, and -2 gives 0. Just after loading with "select first", the first entry is taken.
        if (!v.WAfterLoad || v.WSelectFirst) {
            index = v.WAfterLoad ? 0 : qBound(0, StoredIndex(), count - 1);
            v.WFieldValue = entries[index];
        } else {
            // Just read from a file: the selection is found again by its value.
            const int stored = StoredIndex();
            // The stored index is kept only while it still shows the saved value. With "Bonn"
            // saved at index 1 and the entries now "Aachen", "Berlin", "Bonn", index 1 fails and
            // the search finds 2. A value that is gone falls back to the first entry.
            if (stored >= 0 && stored < count && entries[stored] == v.WFieldValue) {
                index = stored;
            } else {
                index = int(entries.indexOf(v.WFieldValue));
                if (index < 0) {
                    index = 0;
                    v.WFieldValue = entries[0];
                }
            }
        }
    }
    // With no entries the index stays -1 and WFieldValue keeps its old text; the after-load state
    // ends in every case that has a source.
    v.WAfterLoad = false;
    ShowEntries(entries, index);
}

void TDataListView::SelectionHandler(int index)
{
    TWPosPageObject* self = Self();
    // The click is undone by rebuilding the control from the stored state, so the template's
    // choice stays.
    if (self->IsFromTemplate) {
        // A copy from a template keeps what its template chose.
        self->SetVisComp();
        return;
    }
    // Reselecting the same index does nothing, which also ends cascades that would not change
    // anything.
    if (index == StoredIndex())
        return;
    SetStoredIndex(index);
    Refresh();
    // Iterates over a copy, so changes to the follower list during the cascade do not disturb the
    // loop.
    for (TWPosPageObject* f : QList<TWPosPageObject*>(View().WNextDataObjectList))
        if (TDataViewComponent* d = DataViewOf(f))
            d->PreviousChanged();
}

// ---------------------------------------------------------------- TWDataLabel

TWDataLabel::TWDataLabel(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TDataViewOf(false, false, 1, pg, h, w, y, x)
{
    // A new label refreshes at once, so without a source it shows the no-source text rather than
    // an empty one.
    InitName(dvtexts::DataLabelName, wotDataLabel);
    RefreshView();
}

void TWDataLabel::SetValueEditor()
{
    TWLabel::SetValueEditor();
    // "Vorgänger" is offered, and one field row fills field slot 0.
    AddDataRows(true);
    AddFieldRow(oiiDataField, dvtexts::RowDataField, 0);
}

void TWDataLabel::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    // The base class handles its own rows first. SetDataValue then takes the data rows and returns
    // false for any other identifier.
    TWLabel::SetValue(sv, oi);
    SetDataValue(sv, oi);
}

void TWDataLabel::RefreshView()
{
    // A numeric first field is shown with the project's decimal separator. Auto-size runs after
    // the text changed, so the box fits the new value.
    WText = ShownNumberText(SingleValueText(View()), View().FieldType(View().WDataFields.value(0)));
    if (WAutoSize)
        ApplyAutoSize();
}

bool TWDataLabel::GetJSON(TJSON& js)
{
    TWLabel::GetJSON(js);
    // The order matters: the base keys, then the data and field keys, and RecordRead last, so undo
    // binds only after every name is read.
    GetDataKeys(js);
    GetFieldKeys(js);
    RecordRead();
    return true;
}

void TWDataLabel::PutJSON(TJSON& js, bool) const
{
    // The label keys are written one by one instead of through the base class. A label cannot be a
    // previous view, so no follower keys are written.
    PutBox(js);
    PutText(js);
    PutEnum(js, QStringLiteral("vAlign"), WVAlign);
    js.AddBoolean(QStringLiteral("wordWrap"), WWordWrap);
    js.AddInteger(QStringLiteral("borderWidthLeft"), WBorderWidthLeft);
    js.AddInteger(QStringLiteral("borderWidthRight"), WBorderWidthRight);
    js.AddInteger(QStringLiteral("borderWidthTop"), WBorderWidthTop);
    js.AddInteger(QStringLiteral("borderWidthBottom"), WBorderWidthBottom);
    PutEnum(js, QStringLiteral("borderUnit"), WBorderUnit);
    PutDataKeys(js);
    PutChainKeys(js);
    PutFieldKeys(js);
}

// ---------------------------------------------------------------- TWDataMemo

TWDataMemo::TWDataMemo(TWHTMLWindow* pg, int h, int w, int y, int x) : TDataViewOf(false, false, 1, pg, h, w, y, x)
{
    InitName(dvtexts::DataMemoName, wotDataMemo);
    RefreshView();
}

void TWDataMemo::SetValueEditor()
{
    TWMemo::SetValueEditor();
    AddDataRows(true);
    AddFieldRow(oiiDataField, dvtexts::RowDataField, 0);
}

void TWDataMemo::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWMemo::SetValue(sv, oi);
    SetDataValue(sv, oi);
}

void TWDataMemo::RefreshView()
{
    // A memo has no auto-size, so only its text changes.
    WText = ShownNumberText(SingleValueText(View()), View().FieldType(View().WDataFields.value(0)));
}

bool TWDataMemo::GetJSON(TJSON& js)
{
    TWMemo::GetJSON(js);
    GetDataKeys(js);
    GetFieldKeys(js);
    RecordRead();
    return true;
}

void TWDataMemo::PutJSON(TJSON& js, bool forClipboard) const
{
    // Unlike the label, the memo writes its base keys through the base class, then adds the data,
    // chain and field keys.
    TWMemo::PutJSON(js, forClipboard);
    PutDataKeys(js);
    PutChainKeys(js);
    PutFieldKeys(js);
}

// ---------------------------------------------------------------- TWDataListBox

TWDataListBox::TWDataListBox(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TDataViewOf(true, true, 1, pg, h, w, y, x)
{
    InitName(dvtexts::DataListBoxName, wotDataListBox);
    // Listing the box among the page's previous-view candidates lets other views choose it as
    // "Vorgänger".
    if (WPage)
        WPage->WPrevDataObjectList.append(this);
    RefreshView();
}

void TWDataListBox::SetValueEditor()
{
    TWListBox::SetValueEditor();
    AddDataRows(true);
    AddFieldRow(oiiDataField, dvtexts::RowDataField, 0);
    // The list rows include "Erster Eintrag vorausgewählt".
    AddListRows(true);
}

void TWDataListBox::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWListBox::SetValue(sv, oi);
    SetDataValue(sv, oi);
}

void TWDataListBox::ShowEntries(const QStringList& entries, int index)
{
    // The index is -1 when nothing is selected.
    WEntries = entries;
    WItemIndex = index;
    // A list that shows all its entries grows with them.
    if (WAutoSize)
        ApplyListHeight();
}

void TWDataListBox::PreviousChanged()
{
    // The list loses its selection and chooses again: its first entry.
    SetStoredIndex(-2);
    SelectionHandler(-1);
}

bool TWDataListBox::GetJSON(TJSON& js)
{
    TWListBox::GetJSON(js);
    // The item index is read here on top of the base keys, so the stored selection is there before
    // RecordRead.
    js.GetInteger(QStringLiteral("itemIndex"), WItemIndex);
    GetDataKeys(js);
    GetFieldKeys(js);
    GetListKeys(js, true);
    RecordRead();
    return true;
}

void TWDataListBox::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    js.AddInteger(QStringLiteral("itemIndex"), WItemIndex);
    js.AddInteger(QStringLiteral("size"), WSize);
    js.AddBoolean(QStringLiteral("multiSelect"), WMultiSelect);
    PutDataKeys(js);
    PutChainKeys(js);
    // A list box can lead a chain, so its followers are written too.
    PutNextKeys(js);
    PutFieldKeys(js);
    PutListKeys(js, true);
}

// ---------------------------------------------------------------- TWDataRadioGroup

TWDataRadioGroup::TWDataRadioGroup(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TDataViewOf(true, true, 1, pg, h, w, y, x)
{
    InitName(dvtexts::DataRadioGroupName, wotDataRadioGroup);
    // The buttons take the component's own name as their group, so each data radio group forms one
    // group.
    WGroup = WName;
    if (WPage)
        WPage->WPrevDataObjectList.append(this);
    RefreshView();
}

void TWDataRadioGroup::SetValueEditor()
{
    TWRadioGroup::SetValueEditor();
    AddDataRows(true);
    AddFieldRow(oiiDataField, dvtexts::RowDataField, 0);
    AddListRows(true);
}

void TWDataRadioGroup::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    // The plain group's "Ausgewählt" row shares its identifier with "Erster
    // Eintrag vorausgewählt"; the data group has only the latter.
    if (oi != oiiSelectFirst)
        TWRadioGroup::SetValue(sv, oi);
    SetDataValue(sv, oi);
}

void TWDataRadioGroup::ShowEntries(const QStringList& entries, int index)
{
    // Each entry fills both of the item's texts, and the last flag is set only at index, so -1
    // marks none.
    QList<TWRadioGroupItem> items;
    for (int i = 0; i < entries.size(); ++i)
        items.append(TWRadioGroupItem{entries[i], entries[i], false, i == index});
    SetItems(items);
    WItemIndex = index;
}

void TWDataRadioGroup::PreviousChanged()
{
    // -2 keeps a stored 0 from ending the handler early. Selecting 0 then refreshes the group on
    // its first entry and passes it on.
    SetStoredIndex(-2);
    SelectionHandler(0);
}

bool TWDataRadioGroup::GetJSON(TJSON& js)
{
    TWRadioGroup::GetJSON(js);
    GetDataKeys(js);
    GetFieldKeys(js);
    GetListKeys(js, true);
    RecordRead();
    return true;
}

void TWDataRadioGroup::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    js.AddInteger(QStringLiteral("itemIndex"), WItemIndex);
    js.AddString(QStringLiteral("group"), WGroup);
    PutEnum(js, QStringLiteral("textPosition"), WTextPosition);
    PutDataKeys(js);
    PutChainKeys(js);
    PutNextKeys(js);
    PutFieldKeys(js);
    PutListKeys(js, true);
}

// ---------------------------------------------------------------- TWDataBarChart

const QList<TColor>& StandardBarColors()
{
    // The eight standard colours are built once from hex texts on first use and shared by every
    // chart.
    static const QList<TColor> colors = [] {
        QList<TColor> c;
        for (const char* hex : {"0000FF", "FF0000", "008000", "800080", "A6CAF0", "FF00FF", "FFFF00", "800000"})
            c.append(RGBHexToColor(QString::fromLatin1(hex)));
        return c;
    }();
    return colors;
}

QString BarColorsText(const QList<TColor>& colors)
{
    QStringList names;
    for (TColor c : colors) {
        const QString name = GermanColorName(c);
        // A colour with no German name is written as "#" followed by its hex text. The names are
        // joined with ", ".
        names.append(name.isEmpty() ? QLatin1Char('#') + ColorToRGBHex(c) : name);
    }
    return names.join(QStringLiteral(", "));
}

TWDataBarChart::TWDataBarChart(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TDataViewOf(false, true, 3, pg, h, w, y, x), WColors(StandardBarColors())
{
    InitName(dvtexts::DataBarChartName, wotDataBarChart);
    RefreshView();
}

int TWDataBarChart::FieldSlot(TObjectInspectorItem oi) const
{
    switch (oi) {
    case oiiNameDataField: return 0;
    case oiiValueDataField: return 1;
    case oiiColorDataField: return 2;
    // Identifiers other than the three field rows give -1, meaning no field slot.
    default: return -1;
    }
}

bool TWDataBarChart::AcceptsField(int slot, const QString& field) const
{
    // Any field may name a bar. An empty colour field is accepted, and the bars then take the
    // palette.
    if (slot == 0 || (slot == 2 && field.isEmpty()))
        return true;
    // Values are numbers or times written as text; colours numbers or hex texts.
    const TFieldType type = View().FieldType(field);
    // Values and colours must be float or text fields. Any other type, integers included, is
    // refused.
    return type == ftFloat || IsTextFieldType(type);
}

void TWDataBarChart::TakeDefaultFields()
{
    TWDataView& v = View();
    // Name from the first field. For the value, the loop takes the first float field it finds
    // after the name field, and if it finds none, slot 1 keeps what it held. The colour slot is
    // emptied, so the palette is used.
    v.WDataFields[0] = v.WFieldList.value(0);
    for (int i = 1; i < v.WFieldList.size() - 1; ++i) {
        if (v.FieldType(v.WFieldList[i]) == ftFloat) {
            v.WDataFields[1] = v.WFieldList[i];
            break;
        }
    }
    v.WDataFields[2].clear();
}

void TWDataBarChart::SetValueEditor()
{
    TWBarChart::SetValueEditor();
    AddDataRows(true);
    AddFieldRow(oiiNameDataField, dvtexts::RowNameDataField, 0);
    AddFieldRow(oiiValueDataField, dvtexts::RowValueDataField, 1);
    AddFieldRow(oiiColorDataField, dvtexts::RowColorDataField, 2, true);
    // The row shows the colours as names and opens ColorsDlg to edit them.
    AddEllipsisRow(oiiColors, dvtexts::RowColors, BarColorsText(WColors), [this] { ColorsDlg(); });
}

void TWDataBarChart::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWBarChart::SetValue(sv, oi);
    SetDataValue(sv, oi);
    // A new colour list changes no data binding, so the chart is redrawn here.
    if (oi == oiiColors)
        Refresh();
}

void TWDataBarChart::TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi)
{
    // Only the colours row is taken over, and only from another data bar chart; anything else
    // leaves the chart as it is.
    if (oi != oiiColors)
        return;
    if (const auto* chart = dynamic_cast<const TWDataBarChart*>(original))
        WColors = chart->WColors;
}

void TWDataBarChart::ColorsDlg()
{
    const TWObjectinspectorItem* current = Inspector().CurrentItem();
    // The caption uses the name of the current inspector row when there is one, else the default
    // row name.
    const QString caption = (current ? current->Name : dvtexts::RowColors) + dvtexts::ColorsCaptionSuffix;
    QList<TColor> colors = WColors;
    // A cancelled dialog or an unchanged list ends here, so no undo step is recorded.
    if (!Host().EditColors(caption, colors) || colors == WColors)
        return;
    // A chart needs at least one colour to draw its bars in.
    if (colors.isEmpty()) {
        Host().Beep();
        return;
    }
    // The undo scope covers the new colours and the updated row text.
    TChangeScope undoStep(this);
    WColors = colors;
    const QString text = BarColorsText(WColors);
    SetRow(oiiColors, text);
    GetValueEditorItem2(text, oiiColors);
}

void TWDataBarChart::Clear()
{
    // The standard colours are set before the base Clear, whose refresh draws with them.
    WColors = StandardBarColors();
    TDataViewOf::Clear();
}

void TWDataBarChart::RefreshView()
{
    TWDataView& v = View();
    TDataSet* ds = v.SourceData();
    QList<TWBarChartDataItem> items;
    // Bars need both a name field and a value field; otherwise the empty item list clears the
    // chart.
    if (ds && !v.WDataFields[0].isEmpty() && !v.WDataFields[1].isEmpty()) {
        TChainFilter filter(v, *ds);
        const int nameField = v.FieldIndex(v.WDataFields[0]);
        const int valueField = v.FieldIndex(v.WDataFields[1]);
        const int colorField = v.FieldIndex(v.WDataFields[2]);
        // A text value field switches the chart to times. For example, "12:00:00.000" gives 0.5 of
        // a day.
        const bool times = valueField >= 0 && IsTextFieldType(ds->Field(valueField).DataType);
        WValueType = times ? cvtTime : cvtNumber;
        int row = 0;
        for (ds->First(); !ds->Eof(); ds->Next(), ++row) {
            TWBarChartDataItem item;
            item.WText = DataDisplayText(*ds, nameField, v.WTrueText, v.WFalseText);
            item.WValue = times ? DataTimeValue(ds->AsString(valueField)) : ds->AsFloat(valueField);
            if (colorField < 0)
                item.WColor = WColors.isEmpty() ? DefaultBarColor : WColors[row % WColors.size()];
            else
                item.WColor = DataColorValue(ds->Value(colorField));
            items.append(item);
        }
    }
    SetDataItems(items);
}

bool TWDataBarChart::GetJSON(TJSON& js)
{
    TWBarChart::GetJSON(js);
    GetDataKeys(js);
    TWDataView& v = View();
    js.GetString(QStringLiteral("nameDataField"), v.WDataFields[0]);
    js.GetString(QStringLiteral("valueDataField"), v.WDataFields[1]);
    js.GetString(QStringLiteral("colorDataField"), v.WDataFields[2]);
    QList<TColor> colors;
    QStringList texts;
    TIntegerArray values;
    // Colours may come as hex texts, with unreadable ones dropped, or as plain integers. An empty
    // result keeps the current colours, so the chart always has some.
    if (js.GetStringList(QStringLiteral("barColors"), texts)) {
        for (const QString& t : texts)
            if (const TColor c = RGBHexToColor(t); c >= 0)
                colors.append(c);
    } else if (js.GetIntegerArray(QStringLiteral("barColors"), values)) {
        for (int c : values)
            colors.append(c);
    }
    if (!colors.isEmpty())
        WColors = colors;
    RecordRead();
    return true;
}

void TWDataBarChart::PutJSON(TJSON& js, bool) const
{
    PutChartKeys(js, false);
    PutDataKeys(js);
    PutChainKeys(js);
    const TWDataView& v = View();
    js.AddString(QStringLiteral("nameDataField"), v.WDataFields.value(0));
    js.AddString(QStringLiteral("valueDataField"), v.WDataFields.value(1));
    js.AddString(QStringLiteral("colorDataField"), v.WDataFields.value(2));
    QStringList colors;
    for (TColor c : WColors)
        colors.append(ColorToRGBHex(c));
    // Colours are always written as hex texts, the first of the two forms the reader accepts.
    PutStringArray(js, QStringLiteral("barColors"), colors);
}

// ---------------------------------------------------------------- TWDataMenuItem

TWDataMenuItem::TWDataMenuItem(TWHTMLWindow* pg, int y, int x)
    : TDataViewOf(true, true, 2, pg, y, x), WForbiddenChars(dvtexts::DefaultForbiddenChars)
{
    InitName(dvtexts::DataMenuItemName, wotDataMenuItem);
    if (WPage) {
        WPage->WPrevDataObjectList.append(this);
        // The item also joins the page's list of data menu items.
        WPage->WDataMenuItemList.append(this);
    }
}

TWDataMenuItem::~TWDataMenuItem()
{
    // When the page itself is being torn down, the unhooking from its lists and info is skipped.
    if (WPage && !WPage->Destroying())
        ClearSelf();
}

int TWDataMenuItem::FieldSlot(TObjectInspectorItem oi) const
{
    switch (oi) {
    case oiiMenuTextField: return 0;
    case oiiParameterField: return 1;
    default: return -1;
    }
}

bool TWDataMenuItem::GivesFilter(QString& field) const
{
    // A selection exists when WItemIndex is 0 or more. Followers are then filtered on the
    // parameter field with the parameter in WFieldValue.
    if (WItemIndex < 0)
        return false;
    field = View().WDataFields.value(1);
    return true;
}

void TWDataMenuItem::TakeDefaultFields()
{
    TWDataView& v = View();
    // value() gives an empty name when the source has fewer fields.
    v.WDataFields[0] = v.WFieldList.value(0);
    v.WDataFields[1] = v.WFieldList.value(1);
}

void TWDataMenuItem::SetValueEditor()
{
    TWPosPageObject::SetValueEditor();
    AddDataRows(true);
    AddFieldRow(oiiMenuTextField, dvtexts::RowMenuTextField, 0);
    AddFieldRow(oiiParameterField, dvtexts::RowParameterField, 1);
    // With no selection, value(-1) shows an empty text.
    AddPickRow(oiiMenuTextValue, dvtexts::RowMenuTextValue, WMenuTextValues.value(WItemIndex), &WMenuTextValues);
    AddListRows(false);
    AddRow(oiiForbiddenChars, dvtexts::RowForbiddenChars, WForbiddenChars);
    AddRow(oiiAllowedChars, dvtexts::RowAllowedChars, WAllowedChars);
    AddRow(oiiMaxLength, dvtexts::RowMaxLength, QString::number(WMaxLength));
}

void TWDataMenuItem::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TDataViewOf::SetValue(sv, oi);
    // Rows that SetDataValue handled need nothing more here.
    if (SetDataValue(sv, oi))
        return;
    switch (oi) {
    case oiiMenuTextValue:
        WMenuTextValue = sv;
        // Duplicate menu texts resolve to the first match. An unknown text gives index -1, so the
        // parameter becomes empty.
        WItemIndex = int(WMenuTextValues.indexOf(sv));
        View().WFieldValue = WParameterValues.value(WItemIndex);
        RefreshChain();
        break;
    case oiiForbiddenChars:
    case oiiAllowedChars: {
        // At most one of the two is set.
        QString& field = oi == oiiForbiddenChars ? WForbiddenChars : WAllowedChars;
        QString& other = oi == oiiForbiddenChars ? WAllowedChars : WForbiddenChars;
        field = sv;
        // Setting one list clears the other and its row. The rows are rebuilt so the inspector
        // shows the change.
        if (!field.isEmpty() && !other.isEmpty()) {
            other.clear();
            SetRow(oi == oiiForbiddenChars ? oiiAllowedChars : oiiForbiddenChars, QString());
            RebuildRows();
        }
        break;
    }
    case oiiMaxLength: SetIntValue(sv, oi, WMaxLength, 0); break;
    default: break;
    }
}

void TWDataMenuItem::RefreshView()
{
    TWDataView& v = View();
    TDataSet* ds = v.SourceData();
    // Without a source, the menu keeps its last pairs and selection.
    if (!ds)
        return;
    TMenuPairs pairs;
    {
        TChainFilter filter(v, *ds);
        pairs = CollectMenuPairs(*ds, v.FieldIndex(v.WDataFields[0]), v.FieldIndex(v.WDataFields[1]), v);
    }
    WMenuTextValues = pairs.MenuTexts;
    WParameterValues = pairs.Parameters;
    const int count = int(WParameterValues.size());
    // "Select first" only clamps the index: 5 with 3 pairs gives 2. Otherwise an index that no
    // longer shows the saved parameter is found again by value, and falls back to 0.
    if (count == 0) {
        WItemIndex = -1;
    } else if (v.WSelectFirst) {
        WItemIndex = qBound(0, WItemIndex, count - 1);
    } else if (WItemIndex < 0 || WItemIndex >= count || WParameterValues[WItemIndex] != v.WFieldValue) {
        WItemIndex = int(WParameterValues.indexOf(v.WFieldValue));
        if (WItemIndex < 0)
            WItemIndex = 0;
    }
    // The chosen index sets both the parameter and the menu text, so the two always come from the
    // same row.
    if (WItemIndex >= 0) {
        v.WFieldValue = WParameterValues[WItemIndex];
        WMenuTextValue = WMenuTextValues[WItemIndex];
    }
    v.WAfterLoad = false;
}

void TWDataMenuItem::ForgetSelection()
{
    // Used for pasted items and by Clear, so no selection from another place survives.
    WMenuTextValues.clear();
    WParameterValues.clear();
    WItemIndex = -1;
    WMenuTextValue.clear();
}

void TWDataMenuItem::Clear()
{
    ForgetSelection();
    TDataViewOf::Clear();
}

void TWDataMenuItem::ClearSelf()
{
    TDataViewOf::ClearSelf();
    if (!WPage)
        return;
    // The item leaves the page's list. If the page's chosen data menu item is this one, by pointer
    // or by pending name, that choice is cleared, and so is a matching entry in the page or
    // template info.
    WPage->WDataMenuItemList.removeAll(this);
    if (WPage->WDataMenuItem == this || WPage->WDataMenuItemTempName == WName) {
        WPage->WDataMenuItem = nullptr;
        WPage->WDataMenuItemTempName.clear();
        TInfoList& infos = WPage->IsTemplate() ? Project().TemplateInfoList : Project().PageInfoList;
        if (TPageInfo* info = infos.InfoOf(WPage->WName); info && info->DataMenuItemName == WName)
            info->DataMenuItemName.clear();
    }
}

bool TWDataMenuItem::GetJSON(TJSON& js)
{
    TDataViewOf::GetJSON(js);
    GetDataKeys(js);
    TWDataView& v = View();
    // The menu item uses its own keys for its fields, and reads "parameterValue" into the record's
    // WFieldValue.
    js.GetString(QStringLiteral("menutextDataField"), v.WDataFields[0]);
    js.GetString(QStringLiteral("parameterDataField"), v.WDataFields[1]);
    js.GetString(QStringLiteral("parameterValue"), v.WFieldValue);
    GetListKeys(js, false);
    js.GetInteger(QStringLiteral("itemIndex"), WItemIndex);
    js.GetString(QStringLiteral("menutextValue"), WMenuTextValue);
    js.GetString(QStringLiteral("forbiddenChars"), WForbiddenChars);
    js.GetString(QStringLiteral("allowedChars"), WAllowedChars);
    js.GetInteger(QStringLiteral("maxLength"), WMaxLength);
    RecordRead();
    return true;
}

void TWDataMenuItem::PutJSON(TJSON& js, bool) const
{
    // Only position and background are written from the base object.
    js.AddInteger(QStringLiteral("top"), WTop);
    js.AddInteger(QStringLiteral("left"), WLeft);
    PutColor(js, QStringLiteral("backgroundColor"), WBackgroundColor);
    PutDataKeys(js);
    PutChainKeys(js);
    PutNextKeys(js);
    const TWDataView& v = View();
    js.AddString(QStringLiteral("menutextDataField"), v.WDataFields.value(0));
    js.AddString(QStringLiteral("parameterDataField"), v.WDataFields.value(1));
    js.AddString(QStringLiteral("parameterValue"), v.WFieldValue);
    PutListKeys(js, false);
    js.AddInteger(QStringLiteral("itemIndex"), WItemIndex);
    js.AddString(QStringLiteral("menutextValue"), WMenuTextValue);
    js.AddString(QStringLiteral("forbiddenChars"), WForbiddenChars);
    js.AddString(QStringLiteral("allowedChars"), WAllowedChars);
    js.AddInteger(QStringLiteral("maxLength"), WMaxLength);
}

// ---------------------------------------------------------------- TWDataTableView

TWDataTableView::TWDataTableView(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWTable(pg, h, w, y, x), WTrueText(dvtexts::DefaultTrueText), WFalseText(dvtexts::DefaultFalseText)
{
    InitName(dvtexts::DataTableName, wotDataTableView);
    Refresh();
}

TWDataTableView::~TWDataTableView()
{
    // The table leaves its source's view list, except when the whole page is being torn down.
    if (WPage && !WPage->Destroying())
        ClearSelf();
    WDataSource = nullptr;
}

void TWDataTableView::SetValueEditor()
{
    TWTable::SetValueEditor();
    // The pick list is rebuilt from the page's sources each time the rows are built.
    FSourceNames.clear();
    if (WPage)
        for (const TWPageObject* s : WPage->WDataSourceList)
            FSourceNames.append(s->WName);
    AddPickRow(oiiDataSource, dvtexts::RowDataSource, WDataSource ? WDataSource->WName : QString(), &FSourceNames);
    AddRow(oiiTrueText, dvtexts::RowTrueText, WTrueText);
    AddRow(oiiFalseText, dvtexts::RowFalseText, WFalseText);
}

void TWDataTableView::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWTable::SetValue(sv, oi);
    switch (oi) {
    case oiiDataSource: {
        TWDataSource* source = DataSourceNamed(WPage, sv);
        // An unknown name, or the source already bound, changes nothing.
        if (!source || source == WDataSource)
            return;
        BindSource(source);
        Refresh();
        return;
    }
    case oiiTrueText:
    case oiiFalseText:
        (oi == oiiTrueText ? WTrueText : WFalseText) = sv;
        Refresh();
        return;
    default: return;
    }
}

void TWDataTableView::BindSource(TWDataSource* source)
{
    // The table leaves the old source's list and joins the new one only once. The source's name is
    // kept, so the table can bind again after the source goes.
    if (WDataSource && WDataSource != source)
        WDataSource->WDataObjects.removeAll(this);
    WDataSource = source;
    if (source && !source->WDataObjects.contains(this))
        source->WDataObjects.append(this);
    if (source)
        WDataSourceTempName = source->WName;
}

void TWDataTableView::LinkUp()
{
    // Only an unbound table with a pending name links. A name not found leaves it waiting.
    if (WDataSource || WDataSourceTempName.isEmpty())
        return;
    if (TWDataSource* source = DataSourceNamed(WPage, WDataSourceTempName)) {
        BindSource(source);
        Refresh();
    }
}

void TWDataTableView::Refresh()
{
    // Only table and SQL modes give rows; any other mode shows an empty table.
    TDataSet* ds = WDataSource && (WDataSource->IsTableMode() || WDataSource->IsSQLMode()) ? &WDataSource->WDataSet
                                                                                            : nullptr;
    WContent.clear();
    if (!ds) {
        WRowCount = 0;
        WColCount = 0;
    } else {
        // The table always shows all rows, so any chain filter left on the shared dataset is
        // switched off.
        ds->SetFiltered(false);
        const int cols = ds->FieldCount();
        WContent.append(ds->FieldNames());
        // A table beyond what a page can show is shown up to that size.
        const qint64 maxRows = cols > 0 ? MaxCells / cols : MaxCells;
        for (ds->First(); !ds->Eof() && WContent.size() < maxRows; ds->Next()) {
            QStringList cells;
            cells.reserve(cols);
            for (int c = 0; c < cols; ++c)
                cells.append(ShownNumberText(DataDisplayText(*ds, c, WTrueText, WFalseText), ds->Field(c).DataType));
            WContent.append(cells);
        }
        // The row count includes the header line.
        WRowCount = int(WContent.size());
        WColCount = cols;
    }
    SetVisComp();
}

void TWDataTableView::DataSourceGone(TWDataSource* source)
{
    if (WDataSource != source)
        return;
    // The name is kept, so a later LinkUp binds again to a source of that name.
    WDataSourceTempName = source->WName;
    WDataSource = nullptr;
    Refresh();
}

void TWDataTableView::PrefixReferenceNames(const QString& prefix) { prefixName(WDataSourceTempName, prefix); }

void TWDataTableView::ResolveReferences() { LinkUpDataViews(WPage); }

void TWDataTableView::ClearSelf()
{
    // Only leaves the source's list; the callers reset the pointer themselves.
    if (WDataSource)
        WDataSource->WDataObjects.removeAll(this);
}

void TWDataTableView::Clear()
{
    ClearSelf();
    WDataSource = nullptr;
    // The pending name is dropped too, so no link-up binds the cleared table again.
    WDataSourceTempName.clear();
    Refresh();
    TWTable::Clear();
}

void TWDataTableView::CutPastedReferences()
{
    TWTable::CutPastedReferences();
    ClearSelf();
    // A pasted table starts unbound, and its name is cleared so a file saved now does not bind it
    // on loading.
    WDataSource = nullptr;
    WDataSourceTempName.clear();
    Refresh();
}

// No refresh here: the cells already hold the result of the last Refresh.
void TWDataTableView::Show(TVisComp* parent) { TWTable::Show(parent); }

bool TWDataTableView::GetJSON(TJSON& js)
{
    TWTable::GetJSON(js);
    js.GetString(QStringLiteral("dataSource"), WDataSourceTempName);
    js.GetString(QStringLiteral("trueText"), WTrueText);
    js.GetString(QStringLiteral("falseText"), WFalseText);
    // Under undo the table binds at once under the prefixed name. Outside undo it waits for the
    // link-up.
    if (IsApplyingUndo()) {
        prefixName(WDataSourceTempName, CopyPrefixOf(this));
        const QString name = WDataSourceTempName;
        BindSource(DataSourceNamed(WPage, name));
        // The name stays pending even when no source of that name is found.
        WDataSourceTempName = name;
    }
    // The cells come from the source, never from the record.
    Refresh();
    return true;
}

void TWDataTableView::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    js.AddBoolean(QStringLiteral("autoSize"), WAutoSize);
    PutColor(js, QStringLiteral("textColor"), WTextColor);
    PutStringArray(js, QStringLiteral("fonts"), WFontList);
    js.AddFloat(QStringLiteral("fontSize"), WFontSize);
    PutEnum(js, QStringLiteral("fontSizeUnit"), WFontUnit);
    js.AddBoolean(QStringLiteral("bold"), WBold);
    js.AddBoolean(QStringLiteral("cursive"), WCursive);
    js.AddBoolean(QStringLiteral("underline"), WUnderline);
    js.AddBoolean(QStringLiteral("strikeThrough"), WStrikeThrough);
    js.AddBoolean(QStringLiteral("maskHTML"), WMaskHTML);
    PutEnum(js, QStringLiteral("hAlign"), WHAlign);
    PutEnum(js, QStringLiteral("vAlign"), WVAlign);
    js.AddBoolean(QStringLiteral("wordWrap"), WWordWrap);
    js.AddString(QStringLiteral("caption"), WCaption);
    PutEnum(js, QStringLiteral("captionAlign"), WCaptionAlign);
    js.AddInteger(QStringLiteral("cellPadding"), WCellPadding);
    js.AddInteger(QStringLiteral("cellSpacing"), WCellSpacing);
    js.AddInteger(QStringLiteral("border"), WBorder);
    PutEnum(js, QStringLiteral("borderRules"), WBorderRules);
    PutEnum(js, QStringLiteral("gridLineRules"), WGridLineRules);
    // An unbound table writes its pending name, so the reference survives saving.
    js.AddString(QStringLiteral("dataSource"), WDataSource ? WDataSource->WName : WDataSourceTempName);
    js.AddString(QStringLiteral("trueText"), WTrueText);
    js.AddString(QStringLiteral("falseText"), WFalseText);
}

// ---------------------------------------------------------------- TWDataMenuStructure

TWDataMenuStructure::TWDataMenuStructure(TWHTMLWindow* pg, int y, int x) : TWMenuStructure(pg, y, x)
{
    // Only the name and kind differ from a plain menu structure.
    InitName(dvtexts::DataMenuStructureName, wotDataMenuStructure);
}

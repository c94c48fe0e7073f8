/*
 * Manages the data views of a page, where each view component carries a TWDataView holding its
 * bound data source, chosen fields, previous view and followers. A view's current value filters
 * the views that follow it: SetFilter walks the chain backwards, GetFilterString turns the values
 * it finds into a filter expression, and TChainFilter applies that filter to the shared dataset
 * only while one evaluation runs. The evaluation helpers turn the filtered rows into display
 * texts, list entries, menu pairs, time values and colours. TDataViewComponent fills the inspector
 * rows, reads and writes the JSON keys, binds sources and previous views, and tears the links
 * down. Names read from a file stay in the temp-name fields until LinkUpDataViews resolves them
 * and refreshes each chain from its head.
 */
#include "data/dataview.h"

#include "pages/prjinfo.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "base/helpers.h"
#include "base/host.h"
#include "base/tjson.h"
#include "data/dataviewtexts.h"
#include "data/dataviews.h"
#include "model/barchart.h"
#include "model/inspector.h"
#include "model/jsonio.h"
#include "model/menus.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"

namespace {

// Texts sorted as a visitor's browser sorts them: case-sensitive, in the
// language's order (lower case before upper case, umlauts beside their vowels).
const QCollator& textCollator()
{
    // Built once on first use and shared by every sort. Numeric mode is off, so digits compare as
    // characters and "10" sorts before "9".
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

// Booleans are not numbers here; the sorting code gives them their own branch.
bool isNumberType(TFieldType type) { return type == ftFloat || type == ftInteger; }

// The list is taken by value, so the caller's list is not reordered. A stable sort by position in
// PageComponents keeps equal entries in their given order, and without a page the given order is
// kept. Objects missing from the page have index -1 and so come first.
QStringList namesInPageOrder(const TWHTMLWindow* page, QList<TWPosPageObject*> list)
{
    if (page)
        std::stable_sort(list.begin(), list.end(), [page](TWPosPageObject* a, TWPosPageObject* b) {
            return page->PageComponents.indexOf(a) < page->PageComponents.indexOf(b);
        });
    QStringList names;
    for (const TWPosPageObject* c : list)
        names.append(c->WName);
    return names;
}

// Only components in WPrevDataObjectList can be found, and the first one with the name wins. An
// empty name returns null, so the empty "no previous view" pick never matches a component.
TWPosPageObject* candidateNamed(const TWHTMLWindow* page, const QString& name)
{
    if (!page || name.isEmpty())
        return nullptr;
    for (TWPageObject* c : page->WPrevDataObjectList)
        if (c->WName == name)
            return static_cast<TWPosPageObject*>(c);
    return nullptr;
}

}  // namespace

// The first source in WDataSourceList with the name wins; a null page or an empty name gives null.
TWDataSource* DataSourceNamed(const TWHTMLWindow* page, const QString& name)
{
    if (!page || name.isEmpty())
        return nullptr;
    for (TWPageObject* c : page->WDataSourceList)
        if (c->WName == name)
            return static_cast<TWDataSource*>(c);
    return nullptr;
}

// The dataset's own field names take precedence over WFieldList once the dataset has any fields. A
// null source gives an empty list.
QStringList DataViewFields(const TWDataSource* source)
{
    if (!source)
        return {};
    // In table mode with assigned fields the rows hold only those.
    return source->WDataSet.FieldCount() > 0 ? source->WDataSet.FieldNames() : source->WFieldList;
}

// Sets the filter up on construction and removes it on destruction. The filter is therefore in
// place before the caller's First() and is gone once evaluation ends, so other views of the same
// source see unfiltered rows. A chain head has no previous view, so it switches filtering off.
TChainFilter::TChainFilter(TWDataView& view, TDataSet& ds) : FData(ds)
{
    if (view.WPrevDataObject) {
        view.SetFilter();
        ds.SetFilter(view.GetFilterString());
        ds.SetFiltered(true);
    } else {
        ds.SetFiltered(false);
    }
}

// Runs even for a chain head, which leaves the dataset unfiltered either way.
TChainFilter::~TChainFilter() { FData.SetFiltered(false); }

// ---------------------------------------------------------------- TWDataView

TWDataView::TWDataView(TWPosPageObject* parent, bool canBePrev, bool multipleRecords, int fieldCount)
    : WParent(parent), WTrueText(dvtexts::DefaultTrueText), WFalseText(dvtexts::DefaultFalseText),
      WCanBePrev(canBePrev), WMultipleRecords(multipleRecords)
{
    // One empty field name per slot. FieldSlot and AcceptsField index into these slots, and
    // GetFieldKeys writes slot 0, so views that load field keys need fieldCount of at least 1.
    for (int i = 0; i < fieldCount; ++i)
        WDataFields.append(QString());
}

// The label's position equals its TSortOrder value; SetDataValue converts a picked label back with
// indexOf.
const QStringList& TWDataView::WSortOrderList() { return dvtexts::SortOrderLabels; }

// Only table and SQL mode deliver rows. Any other mode, or no source, gives null, and callers then
// show NoDataSource.
TDataSet* TWDataView::SourceData() const
{
    if (!WDataSource || !(WDataSource->IsTableMode() || WDataSource->IsSQLMode()))
        return nullptr;
    return &WDataSource->WDataSet;
}

// Gives -1 for an empty name or when there is no row data; otherwise the dataset's own lookup
// decides.
int TWDataView::FieldIndex(const QString& field) const
{
    const TDataSet* ds = SourceData();
    return ds && !field.isEmpty() ? ds->FieldIndex(field) : -1;
}

// A negative index gives ftUnknown, which GetFilterString treats like a number and puts unquoted.
TFieldType TWDataView::FieldType(const QString& field) const
{
    const int i = FieldIndex(field);
    return i >= 0 ? SourceData()->Field(i).DataType : ftUnknown;
}

// Rebuilds the filter list from scratch, nearest previous view first. Views that give no filter
// are skipped, but the walk goes on past them to earlier views. The field type is looked up in
// this view's own source, while the value is the previous view's current WFieldValue.
void TWDataView::SetFilter()
{
    WFilterList.clear();
    QSet<const TWPosPageObject*> seen{WParent};
    // The seen set starts with this view's own parent, so a circle leading back to it, or through
    // any view already visited, ends the walk.
    for (TWPosPageObject* p = WPrevDataObject; p && !seen.contains(p); p = p->WDataView ? p->WDataView->WPrevDataObject : nullptr) {
        seen.insert(p);
        TDataViewComponent* prev = DataViewOf(p);
        QString field;
        if (!prev || !prev->GivesFilter(field))
            continue;
        TDataFilter f;
        f.DisplayObject = p;
        f.FieldName = field;
        f.FieldType = FieldType(field);
        f.Value = p->WDataView->WFieldValue;
        WFilterList.append(f);
    }
}

// Builds one clause per filter and joins them with " and "; no filters give an empty string.
// Example: text field Stadt with value Berlin and integer field Jahr with value 2020 give "[Stadt]
// = 'Berlin' and [Jahr] = 2020".
QString TWDataView::GetFilterString() const
{
    QStringList clauses;
    for (const TDataFilter& f : WFilterList) {
        const QString name = QLatin1Char('[') + f.FieldName + QLatin1Char(']');
        if (IsTextFieldType(f.FieldType)) {
            // The previous view shows NullText for a missing value, so that text selects rows
            // where the field is null.
            if (f.Value == dvtexts::NullText)
                clauses.append(name + QStringLiteral(" IS NULL"));
            else if (!f.Value.isEmpty())
                clauses.append(name + QStringLiteral(" = '") + f.Value + QLatin1Char('\''));
            else
                // The empty text, and not a missing value.
                clauses.append(name + QStringLiteral(" = '' and ") + name + QStringLiteral(" IS NOT NULL"));
        } else if (f.FieldType == ftBoolean) {
            // The previous view shows its true and false texts; the rows hold the truth values.
            const TWDataView* prev = f.DisplayObject ? f.DisplayObject->WDataView : nullptr;
            // True only when the value equals the previous view's true text; any other text, or a
            // missing previous view, gives false.
            const bool value = prev && f.Value == prev->WTrueText;
            clauses.append(name + (value ? QStringLiteral(" = true") : QStringLiteral(" = false")));
        } else {
            // Numbers go in unquoted, exactly as the previous view shows them.
            clauses.append(name + QStringLiteral(" = ") + f.Value);
        }
    }
    return clauses.join(QStringLiteral(" and "));
}

// ---------------------------------------------------------------- evaluation

QString DataDisplayText(const TValue& value, TFieldType type, const QString& trueText, const QString& falseText)
{
    // Booleans never show NullText: a boolean value is used as it is, a number counts as true when
    // it is nonzero, a string counts as true when it is "true" in any case, and any other kind,
    // null included, gives the false text.
    if (type == ftBoolean) {
        bool b = false;
        if (value.Kind == TValue::vkBoolean)
            b = value.Bool;
        else if (value.Kind == TValue::vkNumber)
            b = value.Number != 0;
        else if (value.Kind == TValue::vkString)
            b = value.Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return b ? trueText : falseText;
    }
    // Null non-boolean values show as NullText, the text the filter and the list sort recognise.
    if (value.IsNull())
        return dvtexts::NullText;
    return ValueText(value);
}

// Changes only numeric types and only when the project's separator is not '.', and then replaces
// only the first '.'. Example: "3.14" with ',' becomes "3,14".
QString ShownNumberText(const QString& text, TFieldType type)
{
    const QChar separator = Project().DecimalSeparator;
    if (!isNumberType(type) || separator == u'.')
        return text;
    QString shown = text;
    const qsizetype point = shown.indexOf(QLatin1Char('.'));
    if (point >= 0)
        shown[point] = separator;
    return shown;
}

// An out-of-range field, such as -1 from FieldIndex for an unknown name, shows as a missing value.
QString DataDisplayText(const TDataSet& ds, int field, const QString& trueText, const QString& falseText)
{
    if (field < 0 || field >= ds.FieldCount())
        return dvtexts::NullText;
    return DataDisplayText(ds.Value(field), ds.Field(field).DataType, trueText, falseText);
}

// Reads the first row that passes the chain filter. The result is stored in WFieldValue because
// followers filter by that value in SetFilter. The returned copy is made before the filter object
// is destroyed.
QString SingleValueText(TWDataView& view)
{
    TDataSet* ds = view.SourceData();
    if (!ds)
        return dvtexts::NoDataSource;
    TChainFilter filter(view, *ds);
    ds->First();
    view.WFieldValue =
        DataDisplayText(*ds, view.FieldIndex(view.WDataFields.value(0)), view.WTrueText, view.WFalseText);
    return view.WFieldValue;
}

// Walks every row from First to Eof under whatever filter the caller set. With WUnique, entries
// are de-duplicated by display text and the first row of each text is kept. Sorting happens after
// de-duplication and uses the stored values for numbers and booleans and the collator for texts.
QStringList CollectListEntries(TDataSet& ds, int field, const TWDataView& view)
{
    struct TEntry {
        QString Text;
        TValue Value;
    };
    QList<TEntry> entries;
    QSet<QString> seen;
    // An invalid field gives ftUnknown, so its entries, all NullText, go through the text sort.
    const TFieldType type = field >= 0 && field < ds.FieldCount() ? ds.Field(field).DataType : ftUnknown;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString text = DataDisplayText(ds, field, view.WTrueText, view.WFalseText);
        if (view.WUnique) {
            if (seen.contains(text))
                continue;
            seen.insert(text);
        }
        // The raw value is kept only for the numeric sort; the function returns texts alone.
        entries.append({text, field >= 0 ? ds.Value(field) : TValue()});
    }
    if (view.WSorted) {
        if (isNumberType(type) || type == ftBoolean) {
            // Numbers by value (no value first), as the page sorts them.
            std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
                // Nulls sort first: a comes before b only when a is null and b is not, and two
                // nulls are equal.
                if (a.Value.IsNull() || b.Value.IsNull())
                    return a.Value.IsNull() && !b.Value.IsNull();
                // A boolean entry counts as 1 when its text is the true text and 0 otherwise, so
                // false entries come before true ones.
                const double x = type == ftBoolean ? double(a.Text == view.WTrueText) : a.Value.Number;
                const double y = type == ftBoolean ? double(b.Text == view.WTrueText) : b.Value.Number;
                return x < y;
            });
        } else {
            const QCollator& collator = textCollator();
            std::stable_sort(entries.begin(), entries.end(),
                             [&](const TEntry& a, const TEntry& b) { return collator.compare(a.Text, b.Text) < 0; });
        }
        // Reversing the ascending result puts nulls last and also reverses the order of equal
        // entries.
        if (view.WSortOrder == soDesc)
            std::reverse(entries.begin(), entries.end());
    }
    QStringList texts;
    texts.reserve(entries.size());
    for (const TEntry& e : entries)
        texts.append(e.Text);
    return texts;
}

// Builds one menu item per row. Texts and parameters are raw AsString values, without the decimal
// separator change, and NullText marks nulls or invalid fields. Uniqueness and sorting look only
// at the menu text, so for a repeated text the first row's parameter is kept.
TMenuPairs CollectMenuPairs(TDataSet& ds, int textField, int parameterField, const TWDataView& view)
{
    const auto rawText = [&](int field) {
        if (field < 0 || field >= ds.FieldCount() || ds.IsNull(field))
            return dvtexts::NullText;
        return ds.AsString(field);
    };
    const bool boolParameter = parameterField >= 0 && parameterField < ds.FieldCount()
                               && ds.Field(parameterField).DataType == ftBoolean;
    QList<QPair<QString, QString>> pairs;
    QSet<QString> texts;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString text = rawText(textField);
        // A truth value travels as the item's true or false text, the form the
        // target page checks a parameter against.
        const QString parameter = boolParameter ? DataDisplayText(ds, parameterField, view.WTrueText, view.WFalseText)
                                                : rawText(parameterField);
        // Skips a text already taken from an earlier row; texts are recorded even when WUnique is
        // off, which does no harm.
        if (view.WUnique && texts.contains(text))
            continue;
        texts.insert(text);
        pairs.append({text, parameter});
    }
    if (view.WSorted) {
        const QCollator& collator = textCollator();
        std::stable_sort(pairs.begin(), pairs.end(),
                         [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
        if (view.WSortOrder == soDesc)
            std::reverse(pairs.begin(), pairs.end());
    }
    TMenuPairs result;
    for (const auto& [text, parameter] : pairs) {
        result.MenuTexts.append(text);
        result.Parameters.append(parameter);
    }
    return result;
}

// Reads fixed positions of a text such as "12:30:45.250": hours from characters 0-1, minutes 3-4,
// seconds 6-7, milliseconds 9-11. Each part is read only when the text is longer than its
// threshold, and unparsable or negative parts give 0. Example: "7:05" gives hours 0, because "7:"
// does not parse, and minutes 0, because the text is only 4 characters long.
double DataTimeValue(const QString& text)
{
    const auto part = [&](int from, int length, int longerThan) {
        if (text.size() <= longerThan)
            return 0;
        bool ok = false;
        const int v = text.mid(from, length).toInt(&ok);
        return ok && v >= 0 ? v : 0;
    };
    int hours = part(0, 2, 1);
    int minutes = part(3, 2, 4);
    int seconds = part(6, 2, 7);
    const int milliseconds = part(9, 3, 9);
    // Hours, minutes or seconds out of range fall back to 0 rather than carrying over into the
    // next unit.
    if (hours > 23)
        hours = 0;
    if (minutes > 59)
        minutes = 0;
    if (seconds > 59)
        seconds = 0;
    return BarChartTimeValue(hours, minutes, seconds, milliseconds);
}

// Numbers are rounded and clamped to 0..0xFFFFFF, so 16777216.7 gives 0xFFFFFF, and NaN or
// infinity give 0. Strings go through RGBHexToColor with negative results raised to 0, and any
// other kind gives 0.
TColor DataColorValue(const TValue& value)
{
    if (value.Kind == TValue::vkNumber) {
        if (!std::isfinite(value.Number))
            return 0;
        return TColor(std::clamp<long long>(std::llround(value.Number), 0, 0xFFFFFF));
    }
    if (value.Kind == TValue::vkString)
        return qMax<TColor>(0, RGBHexToColor(value.Text));
    return 0;
}

// ---------------------------------------------------------------- TDataViewComponent

TDataViewComponent* DataViewOf(TWPageObject* comp) { return dynamic_cast<TDataViewComponent*>(comp); }

// Dereferences the host's WDataView without a check, so every caller relies on the component
// having one.
TWDataView& TDataViewComponent::View() const { return *const_cast<TDataViewComponent*>(this)->Self()->WDataView; }

// By default a view gives no filter; SetFilter then skips it and walks on to the views before it.
bool TDataViewComponent::GivesFilter(QString&) const { return false; }

// Recomputes the data before SetVisComp updates what is shown.
void TDataViewComponent::Refresh()
{
    RefreshView();
    Self()->SetVisComp();
}

// Refreshes this view first, so that its new WFieldValue is in place before each follower builds
// its filter. It iterates a copy of the follower list because a refresh may change it. There is no
// circle guard here; the linking code refuses circles instead.
void TDataViewComponent::RefreshChain()
{
    Refresh();
    for (TWPosPageObject* f : QList<TWPosPageObject*>(View().WNextDataObjectList))
        if (TDataViewComponent* d = DataViewOf(f))
            d->RefreshChain();
}

// Breadth-first collection of all direct and indirect followers. Views already taken, and this
// view itself, are skipped, so a circle still ends.
QList<TWPosPageObject*> TDataViewComponent::FollowerTree() const
{
    QList<TWPosPageObject*> tree;
    QList<TWPosPageObject*> queue = View().WNextDataObjectList;
    while (!queue.isEmpty()) {
        TWPosPageObject* f = queue.takeFirst();
        if (tree.contains(f) || f == Self())
            continue;
        tree.append(f);
        if (f->WDataView)
            queue += f->WDataView->WNextDataObjectList;
    }
    return tree;
}

// Walks back to the first view without a previous view, or stops before a view it already met if
// the links form a circle.
TWPosPageObject* TDataViewComponent::ChainHead() const
{
    auto* head = const_cast<TWPosPageObject*>(Self());
    QSet<TWPosPageObject*> seen{head};
    while (head->WDataView && head->WDataView->WPrevDataObject && !seen.contains(head->WDataView->WPrevDataObject)) {
        head = head->WDataView->WPrevDataObject;
        seen.insert(head);
    }
    return head;
}

// True while a previous view is named but not yet resolved; callers do not refresh such chains,
// whose filter would be missing.
bool TDataViewComponent::WaitsForPrevious() const
{
    const TWDataView& v = View();
    return !v.WPrevDataObject && !v.WPrevDataObjectTempName.isEmpty();
}

// Moves this view's registration from the old source's WDataObjects to the new one, added at most
// once. A null source keeps the old temp name, while a real source overwrites it. WFieldList
// always follows the new source and is empty for null.
void TDataViewComponent::BindSource(TWDataSource* source)
{
    TWDataView& v = View();
    TWPosPageObject* self = Self();
    if (v.WDataSource && v.WDataSource != source)
        v.WDataSource->WDataObjects.removeAll(self);
    v.WDataSource = source;
    if (source && !source->WDataObjects.contains(self))
        source->WDataObjects.append(self);
    if (source)
        v.WDataSourceTempName = source->WName;
    v.WFieldList = DataViewFields(source);
}

// The first slot takes the first available field, or an empty name when the source offers none.
void TDataViewComponent::TakeDefaultFields()
{
    TWDataView& v = View();
    if (!v.WDataFields.isEmpty())
        v.WDataFields[0] = v.WFieldList.value(0);
}

// Detaches every follower, depth first. The list is copied and cleared before the loop. Each
// follower first releases its own followers, then loses its source, previous view, names, fields
// and values, and is refreshed to its unbound display.
void TDataViewComponent::ReleaseFollowers()
{
    TWDataView& v = View();
    const QList<TWPosPageObject*> followers = v.WNextDataObjectList;
    v.WNextDataObjectList.clear();
    for (TWPosPageObject* f : followers) {
        TDataViewComponent* d = DataViewOf(f);
        if (!d)
            continue;
        d->ReleaseFollowers();
        TWDataView& fv = d->View();
        d->BindSource(nullptr);
        fv.WDataSourceTempName.clear();
        fv.WPrevDataObject = nullptr;
        fv.WPrevDataObjectTempName.clear();
        for (QString& field : fv.WDataFields)
            field.clear();
        fv.WFieldValue.clear();
        fv.WFieldList.clear();
        fv.WFilterList.clear();
        d->Refresh();
    }
}

// FollowerMark in front of the name shows that the view takes its source through a chain. An
// unbound view shows an empty row.
QString TDataViewComponent::DataSourceRowText() const
{
    const TWDataView& v = View();
    if (!v.WDataSource)
        return QString();
    return (v.WPrevDataObject ? dvtexts::FollowerMark : QString()) + v.WDataSource->WName;
}

// The inspector rows are rebuilt only for a component the inspector shows and that is not a
// template copy.
void TDataViewComponent::RebuildRows()
{
    TWPosPageObject* self = Self();
    if (!self->IsFromTemplate && self->IsShownInInspector())
        self->SetValueEditor();
}

// The default view has one field slot, reached through oiiDataField.
int TDataViewComponent::FieldSlot(TObjectInspectorItem oi) const { return oi == oiiDataField ? 0 : -1; }

bool TDataViewComponent::AcceptsField(int, const QString&) const { return true; }

// Returns true for every item handled here, refused ones included, and false for items the caller
// must handle. A field slot is checked first, and a refused field restores the old value in the
// inspector.
bool TDataViewComponent::SetDataValue(const QString& sv, TObjectInspectorItem oi)
{
    TWDataView& v = View();
    TWPosPageObject* self = Self();
    const int slot = FieldSlot(oi);
    if (slot >= 0 && slot < v.WDataFields.size()) {
        if (!AcceptsField(slot, sv)) {
            self->RefuseValue(oi, v.WDataFields[slot]);
            return true;
        }
        v.WDataFields[slot] = sv;
        RefreshChain();
        return true;
    }
    switch (oi) {
    case oiiDataSource: {
        // The mark may follow the prefix a copy in a dependent document gets.
        QString name = sv;
        // QString::remove takes out every occurrence of the mark, wherever the copy prefix put it.
        name.remove(dvtexts::FollowerMark);
        TWDataSource* source = DataSourceNamed(self->WPage, name);
        // An unknown name, or the source already bound, changes nothing.
        if (!source || source == v.WDataSource)
            return true;
        BindSource(source);
        TakeDefaultFields();
        RebuildRows();
        RefreshChain();
        return true;
    }
    case oiiPrevDataObject: {
        const QString name = sv.trimmed();
        TWPosPageObject* prev = candidateNamed(self->WPage, name);
        // Refuses a non-empty name with no candidate, the view itself, or any view in its follower
        // tree. Template copies get neither the blank row nor the beep.
        if ((!name.isEmpty() && !prev) || prev == self || (prev && FollowerTree().contains(prev))) {
            // The view itself or one of its followers would close a circle.
            if (!self->IsFromTemplate) {
                self->SetRow(oiiPrevDataObject, QStringLiteral(" "));
                Host().Beep();
            }
            return true;
        }
        // Relinks both directions: the view leaves the old previous view's follower list, joins
        // the new one, takes its source and resets slot 0 to the default field.
        if (prev != v.WPrevDataObject) {
            if (v.WPrevDataObject && v.WPrevDataObject->WDataView)
                v.WPrevDataObject->WDataView->WNextDataObjectList.removeAll(self);
            v.WPrevDataObject = prev;
            v.WPrevDataObjectTempName = prev ? prev->WName : QString();
            if (prev) {
                prev->WDataView->WNextDataObjectList.append(self);
                BindSource(prev->WDataView->WDataSource);
                TakeDefaultFields();
            }
            RebuildRows();
            Refresh();
        }
        // Runs for every accepted pick, even an unchanged one, so all followers of this view are
        // detached and must be linked anew.
        ReleaseFollowers();
        return true;
    }
    case oiiTrueText:
    case oiiFalseText:
        (oi == oiiTrueText ? v.WTrueText : v.WFalseText) = sv;
        RefreshChain();
        return true;
    case oiiUnique:
        // The list options call OptionsChanged, which the concrete view provides, instead of
        // RefreshChain.
        v.WUnique = IsYes(sv);
        OptionsChanged();
        return true;
    case oiiSorted:
        v.WSorted = IsYes(sv);
        OptionsChanged();
        return true;
    case oiiSortOrder: {
        // An unknown label keeps the current order, but OptionsChanged still runs.
        const int i = TWDataView::WSortOrderList().indexOf(sv);
        if (i >= 0)
            v.WSortOrder = TSortOrder(i);
        OptionsChanged();
        return true;
    }
    case oiiSelectFirst:
        // Only stored; changing it triggers no refresh.
        v.WSelectFirst = IsYes(sv);
        return true;
    default:
        return false;
    }
}

// FSourceNames and FPrevNames are members because the pick rows keep pointers to them; they are
// rebuilt on every call.
void TDataViewComponent::AddDataRows(bool withPrevious)
{
    TWPosPageObject* self = Self();
    const TWDataView& v = View();
    FSourceNames.clear();
    if (self->WPage)
        for (const TWPageObject* s : self->WPage->WDataSourceList)
            FSourceNames.append(s->WName);
    self->AddPickRow(oiiDataSource, dvtexts::RowDataSource, DataSourceRowText(), &FSourceNames);
    if (withPrevious) {
        // The empty entry makes the view the head of a chain again.
        FPrevNames = QStringList{QString()};
        if (self->WPage)
            for (const TWPageObject* p : self->WPage->WPrevDataObjectList)
                FPrevNames.append(p->WName);
        self->AddPickRow(oiiPrevDataObject, dvtexts::RowPrevDataObject,
                         v.WPrevDataObject ? v.WPrevDataObject->WName : QString(), &FPrevNames);
    }
    self->AddRow(oiiTrueText, dvtexts::RowTrueText, v.WTrueText);
    self->AddRow(oiiFalseText, dvtexts::RowFalseText, v.WFalseText);
}

void TDataViewComponent::AddFieldRow(TObjectInspectorItem id, const QString& label, int slot, bool withEmpty)
{
    const TWDataView& v = View();
    // Slots beyond MaxFieldSlots get no row, since FFieldPicks has no list for them.
    if (slot < 0 || slot >= MaxFieldSlots)
        return;
    QStringList& pick = FFieldPicks[slot];
    // withEmpty puts an empty entry first so that the field can be unset.
    pick = withEmpty ? QStringList{QString()} + v.WFieldList : v.WFieldList;
    Self()->AddPickRow(id, label, v.WDataFields.value(slot), &pick);
}

void TDataViewComponent::AddListRows(bool withSelectFirst)
{
    TWPosPageObject* self = Self();
    const TWDataView& v = View();
    self->AddBoolRow(oiiUnique, dvtexts::RowUnique, v.WUnique);
    self->AddBoolRow(oiiSorted, dvtexts::RowSorted, v.WSorted);
    // An out-of-range sort order shows an empty value, because value() returns an empty string.
    self->AddPickRow(oiiSortOrder, dvtexts::RowSortOrder, TWDataView::WSortOrderList().value(v.WSortOrder),
                     &TWDataView::WSortOrderList());
    if (withSelectFirst)
        self->AddBoolRow(oiiSelectFirst, dvtexts::RowSelectFirst, v.WSelectFirst);
}

void TDataViewComponent::PutDataKeys(TJSON& js) const
{
    const TWDataView& v = View();
    // An unbound view writes its temp name, so a name kept from a deleted source or from an
    // unresolved load is saved unchanged.
    js.AddString(QStringLiteral("dataSource"), v.WDataSource ? v.WDataSource->WName : v.WDataSourceTempName);
    js.AddString(QStringLiteral("trueText"), v.WTrueText);
    js.AddString(QStringLiteral("falseText"), v.WFalseText);
}

void TDataViewComponent::PutChainKeys(TJSON& js) const
{
    const TWDataView& v = View();
    js.AddString(QStringLiteral("prevDataComponent"),
                 v.WPrevDataObject ? v.WPrevDataObject->WName : v.WPrevDataObjectTempName);
}

void TDataViewComponent::PutNextKeys(TJSON& js) const
{
    // Followers are written in page order, so the file does not depend on the order in which links
    // were made.
    jsonio::PutStringArray(js, QStringLiteral("nextDataComponentList"),
                           namesInPageOrder(Self()->WPage, View().WNextDataObjectList));
}

void TDataViewComponent::PutFieldKeys(TJSON& js) const
{
    js.AddString(QStringLiteral("dataField"), View().WDataFields.value(0));
    js.AddString(QStringLiteral("fieldValue"), View().WFieldValue);
}

void TDataViewComponent::PutListKeys(TJSON& js, bool withSelectFirst) const
{
    const TWDataView& v = View();
    js.AddBoolean(QStringLiteral("unique"), v.WUnique);
    js.AddBoolean(QStringLiteral("sorted"), v.WSorted);
    jsonio::PutEnum(js, QStringLiteral("sortOrder"), v.WSortOrder);
    if (withSelectFirst)
        js.AddBoolean(QStringLiteral("selectFirst"), v.WSelectFirst);
}

void TDataViewComponent::GetFieldKeys(TJSON& js)
{
    // Writes into slot 0 directly, so the view must have at least one field slot.
    js.GetString(QStringLiteral("dataField"), View().WDataFields[0]);
    js.GetString(QStringLiteral("fieldValue"), View().WFieldValue);
}

// Only fills the temp names; nothing is bound here. LinkUpDataViews, or RecordRead during undo,
// resolves them later.
void TDataViewComponent::GetDataKeys(TJSON& js)
{
    TWDataView& v = View();
    js.GetString(QStringLiteral("dataSource"), v.WDataSourceTempName);
    js.GetString(QStringLiteral("prevDataComponent"), v.WPrevDataObjectTempName);
    js.GetString(QStringLiteral("trueText"), v.WTrueText);
    js.GetString(QStringLiteral("falseText"), v.WFalseText);
}

void TDataViewComponent::GetListKeys(TJSON& js, bool withSelectFirst)
{
    TWDataView& v = View();
    js.GetBoolean(QStringLiteral("unique"), v.WUnique);
    js.GetBoolean(QStringLiteral("sorted"), v.WSorted);
    jsonio::GetEnum(js, QStringLiteral("sortOrder"), v.WSortOrder, 2);
    if (withSelectFirst)
        js.GetBoolean(QStringLiteral("selectFirst"), v.WSelectFirst);
}

// Outside undo, reading a record only marks the view as loaded, and linking waits for
// LinkUpDataViews. During undo the view binds at once.
void TDataViewComponent::RecordRead()
{
    TWDataView& v = View();
    v.WAfterLoad = true;
    if (!IsApplyingUndo())
        return;
    // An undo step puts a record back into a living view: it takes up the
    // source and the previous view the record names (a copy those of its document).
    TWPosPageObject* self = Self();
    // A copy in a dependent document names its source and previous view with its document's
    // prefix.
    const QString prefix = CopyPrefixOf(self);
    if (!v.WDataSourceTempName.isEmpty())
        v.WDataSourceTempName = prefix + v.WDataSourceTempName;
    if (!v.WPrevDataObjectTempName.isEmpty())
        v.WPrevDataObjectTempName = prefix + v.WPrevDataObjectTempName;
    const QString sourceName = v.WDataSourceTempName;
    BindSource(DataSourceNamed(self->WPage, sourceName));
    // Restores the full name, so that if no source was found, a later link-up can still bind it.
    v.WDataSourceTempName = sourceName;
    TWPosPageObject* prev = candidateNamed(self->WPage, v.WPrevDataObjectTempName);
    // The same circle rule as the inspector: the view itself or one of its followers cannot become
    // its previous view.
    if (prev == self || (prev && FollowerTree().contains(prev)))
        prev = nullptr;
    if (prev != v.WPrevDataObject) {
        if (v.WPrevDataObject && v.WPrevDataObject->WDataView)
            v.WPrevDataObject->WDataView->WNextDataObjectList.removeAll(self);
        v.WPrevDataObject = prev;
        if (prev && !prev->WDataView->WNextDataObjectList.contains(self))
            prev->WDataView->WNextDataObjectList.append(self);
    }
    // Views waiting for this one (it came back by undo) follow it again.
    LinkUpDataViews(self->WPage);
    // Refreshes from the chain head so that every view below is filtered by the values above it; a
    // head still waiting for its previous view is left alone.
    TDataViewComponent* head = DataViewOf(ChainHead());
    if (head && !head->WaitsForPrevious())
        head->RefreshChain();
}

void TDataViewComponent::CutPastedView()
{
    // The pasted view starts unlinked in both directions and without a selection.
    ClearView();
    ForgetSelection();
    // Shows what an unbound view shows ("[keine Datenquelle!]", no bars);
    // the control does not exist yet.
    RefreshView();
}

// Updates the field list from the source. A follower whose previous view uses the same source
// returns early, because the head's RefreshChain reaches it; any other view refreshes its own
// chain.
void TDataViewComponent::RefreshDataView()
{
    TWDataView& v = View();
    if (v.WDataSource)
        v.WFieldList = DataViewFields(v.WDataSource);
    // A follower of a view of the same source is refreshed by its chain.
    const TWPosPageObject* prev = v.WPrevDataObject;
    if (prev && prev->WDataView && prev->WDataView->WDataSource == v.WDataSource)
        return;
    RefreshChain();
}

bool TDataViewComponent::IsChainHead() const { return View().WPrevDataObject == nullptr; }

// Only the view bound to the removed source reacts.
void TDataViewComponent::DataSourceGone(TWDataSource* source)
{
    TWDataView& v = View();
    if (v.WDataSource != source)
        return;
    // The name stays: undoing the deletion binds the view again.
    v.WDataSourceTempName = source->WName;
    v.WDataSource = nullptr;
    Refresh();
}

void TDataViewComponent::ClearNextViews()
{
    // Iterates a copy because ClearNext on a follower may change this list.
    for (TWPosPageObject* f : QList<TWPosPageObject*>(View().WNextDataObjectList))
        f->ClearNext();
}

void TDataViewComponent::ClearFromPrevView(TWPosPageObject* from) { View().WNextDataObjectList.removeAll(from); }

void TDataViewComponent::ClearSelfView()
{
    TWPosPageObject* self = Self();
    // Only a view that can be a previous view is listed among the page's candidates, so only such
    // a view is removed from them.
    if (View().WCanBePrev && self->WPage)
        self->WPage->WPrevDataObjectList.removeAll(self);
    if (TWDataSource* source = View().WDataSource)
        source->WDataObjects.removeAll(self);
}

// Unlinks in both directions and clears all of the view's state. Followers lose their pointer to
// this view but keep their temp names, so a later link-up can find a view of the same name again.
void TDataViewComponent::ClearView()
{
    TWDataView& v = View();
    TWPosPageObject* self = Self();
    BindSource(nullptr);
    if (v.WPrevDataObject && v.WPrevDataObject->WDataView)
        v.WPrevDataObject->WDataView->WNextDataObjectList.removeAll(self);
    // Followers still listed let go of this view.
    for (TWPosPageObject* f : v.WNextDataObjectList)
        if (f->WDataView && f->WDataView->WPrevDataObject == self)
            f->WDataView->WPrevDataObject = nullptr;
    v.WDataSourceTempName.clear();
    v.WPrevDataObject = nullptr;
    v.WPrevDataObjectTempName.clear();
    v.WFieldValue.clear();
    v.WFieldList.clear();
    v.WFilterList.clear();
    v.WNextDataObjectList.clear();
    for (QString& field : v.WDataFields)
        field.clear();
}

// Order of teardown: followers, then the link from the previous view, then the page and source
// registrations.
void TDataViewComponent::DestroyView()
{
    TWPosPageObject* self = Self();
    // A document that closes frees everything together.
    if (!self->WPage || self->WPage->Destroying())
        return;
    TWDataView& v = View();
    if (self->IsFromTemplate) {
        // The template's copies are being built anew: the document's own
        // views that follow this copy wait for the new one of the same name.
        for (TWPosPageObject* f : v.WNextDataObjectList)
            if (f->WDataView && f->WDataView->WPrevDataObject == self) {
                // The follower keeps this copy's name, so the next link-up binds it to the new
                // copy.
                f->WDataView->WPrevDataObject = nullptr;
                f->WDataView->WPrevDataObjectTempName = self->WName;
            }
        v.WNextDataObjectList.clear();
    } else {
        ClearNextViews();
    }
    if (v.WPrevDataObject)
        v.WPrevDataObject->ClearFromPrev(self);
    v.WPrevDataObject = nullptr;
    ClearSelfView();
    v.WDataSource = nullptr;
}

// ---------------------------------------------------------------- selection and link-up

void DataViewSelect(TWPosPageObject* view, int index)
{
    // Only list views take a selection; any other component, or null, is ignored.
    if (auto* list = dynamic_cast<TDataListView*>(DataViewOf(view)))
        list->SelectionHandler(index);
}

// Works in three passes: bind each unbound view's source by name (table views link themselves),
// resolve previous views by name while refusing circles, then refresh every affected chain once
// from its head. All sources are bound before any previous view is linked. The loops run over a
// copy of PageComponents.
void LinkUpDataViews(TWHTMLWindow* doc)
{
    if (!doc)
        return;
    QList<TDataViewComponent*> linked;
    const QList<TWPageObject*> comps = doc->PageComponents;
    for (TWPageObject* comp : comps) {
        if (auto* table = dynamic_cast<TWDataTableView*>(comp)) {
            table->LinkUp();
            continue;
        }
        TDataViewComponent* d = DataViewOf(comp);
        if (!d)
            continue;
        TWDataView& v = d->View();
        // Views already bound, or with no name to look up, are left as they are.
        if (v.WDataSource || v.WDataSourceTempName.isEmpty())
            continue;
        if (TWDataSource* source = DataSourceNamed(doc, v.WDataSourceTempName)) {
            d->BindSource(source);
            linked.append(d);
        }
    }
    for (TWPageObject* comp : comps) {
        TDataViewComponent* d = DataViewOf(comp);
        if (!d)
            continue;
        TWDataView& v = d->View();
        // Views already linked, or heads with no previous name, are skipped.
        if (v.WPrevDataObject || v.WPrevDataObjectTempName.isEmpty())
            continue;
        TWPosPageObject* prev = candidateNamed(doc, v.WPrevDataObjectTempName);
        // A damaged file must not close a circle.
        if (!prev || prev == d->Self() || d->FollowerTree().contains(prev) || !prev->WDataView)
            continue;
        v.WPrevDataObject = prev;
        if (!prev->WDataView->WNextDataObjectList.contains(d->Self()))
            prev->WDataView->WNextDataObjectList.append(d->Self());
        linked.append(d);
    }
    // Each chain is shown from its head, so that every follower is filtered
    // by the selections restored above it.
    QList<TWPosPageObject*> heads;
    // Several linked views can share one head; it is refreshed only once.
    for (TDataViewComponent* d : linked) {
        TWPosPageObject* head = d->ChainHead();
        if (!heads.contains(head))
            heads.append(head);
    }
    for (TWPosPageObject* head : heads)
        if (TDataViewComponent* d = DataViewOf(head); d && !d->WaitsForPrevious())
            d->RefreshChain();
}

/*
 * Creates page components by kind and maps kinds to the type names used in page files.
 * NewComponent builds the built-in kinds directly in a switch; any other kind falls back to a
 * per-kind creator table that RegisterComponentClass fills, so registration must happen before
 * such kinds are created. HasComponentClass answers by actually constructing a throwaway
 * component. TypeNameOf and KindOfTypeName search the same kind/name table in opposite directions,
 * so a kind missing from the table has no file name and cannot be read back.
 */
#include "pages/componentfactory.h"

#include <array>
#include <memory>

#include "model/barchart.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"

namespace {
// One row of the mapping between a kind and the type name written to page files; each pair is kept
// once, and both lookups scan the rows in order.
struct KindEntry {
    TWebObjectType kind;
    const char* typeName;
};
// File type names in the order of the kinds.
const KindEntry kindTable[] = {
    {wotImage, "image"},
    {wotText, "textBox"},
    {wotText2, "textBox2"},
    {wotLabel, "label"},
    {wotTable, "table"},
    {wotBarChart, "barChart"},
    {wotForm, "form"},
    {wotEdit, "textField"},
    {wotMemo, "textArea"},
    {wotCheckBox, "checkBox"},
    {wotRadioButton, "radioButton"},
    {wotRadioGroup, "radioGroup"},
    {wotListBox, "listBox"},
    {wotButton, "button"},
    {wotMenuStructure, "menuStructure"},
    {wotVerticalMenu, "verticalMenu"},
    {wotHorizontalMenu, "horizontalMenu"},
    {wotBreadcrumbMenu, "breadcrumbMenu"},
    {wotDatabase, "database"},
    {wotDataSource, "dataSource"},
    {wotDataLabel, "dataLabel"},
    {wotDataMemo, "dataTextArea"},
    {wotDataTableView, "dataTable"},
    {wotDataListBox, "dataListBox"},
    {wotDataRadioGroup, "dataRadioGroup"},
    {wotDataBarChart, "dataBarChart"},
    {wotDataMenuItem, "dataMenuItem"},
    {wotDataMenuStructure, "dataMenuStructure"},
};
// A function-local static array, value-initialised so that every slot starts as a null pointer; it
// is indexed directly by kind, so a kind must be below WebObjectTypeCount.
std::array<TComponentCreator, WebObjectTypeCount>& registeredCreators()
{
    static std::array<TComponentCreator, WebObjectTypeCount> creators{};
    return creators;
}
}  // namespace

TWPageObject* NewComponent(TWebObjectType kind, TWHTMLWindow* doc, int h, int w, int top, int left)
{
    switch (kind) {
    case wotLabel: return new TWLabel(doc, h, w, top, left);
    case wotImage: return new TWImage(doc, h, w, top, left);
    case wotTable: return new TWTable(doc, h, w, top, left);
    case wotText: return new TWText(doc, h, w, top, left);
    case wotText2: return new TWText2(doc, h, w, top, left);
    case wotForm: return new TWForm(doc, h, w, top, left);
    case wotEdit: return new TWEdit(doc, h, w, top, left);
    case wotMemo: return new TWMemo(doc, h, w, top, left);
    case wotCheckBox: return new TWCheckBox(doc, h, w, top, left);
    case wotRadioButton: return new TWRadioButton(doc, h, w, top, left);
    case wotRadioGroup: return new TWRadioGroup(doc, h, w, top, left);
    case wotListBox: return new TWListBox(doc, h, w, top, left);
    case wotButton: return new TWButton(doc, h, w, top, left);
    case wotBarChart: return new TWBarChart(doc, h, w, top, left);
    case wotMenuStructure: return new TWMenuStructure(doc, top, left);
    case wotVerticalMenu: return new TWVerticalMenu(doc, h, w, top, left);
    case wotHorizontalMenu: return new TWHorizontalMenu(doc, h, w, top, left);
    case wotBreadcrumbMenu: return new TWBreadcrumbMenu(doc, h, w, top, left);
    default: break;
    }
    // Reached for every kind not handled by the switch; a kind whose slot was never registered
    // yields nullptr rather than a component.
    const TComponentCreator create = registeredCreators()[kind];
    return create ? create(doc, h, w, top, left) : nullptr;
}

void RegisterComponentClass(TWebObjectType kind, TComponentCreator creator)
{
    // A later registration for the same kind replaces the earlier creator; passing nullptr removes
    // it.
    registeredCreators()[kind] = creator;
}

bool HasComponentClass(TWebObjectType kind)
{
    // Builds a real component with a null document and zero geometry, then deletes it when the
    // unique_ptr leaves scope, so every constructor reachable here must accept a null doc.
    const std::unique_ptr<TWPageObject> probe(NewComponent(kind, nullptr, 0, 0, 0, 0));
    return probe != nullptr;
}

QString TypeNameOf(TWebObjectType kind)
{
    // Linear scan with the first match winning; a kind absent from the table, such as wotPage,
    // gives an empty string.
    for (const KindEntry& e : kindTable)
        if (e.kind == kind)
            return QString::fromLatin1(e.typeName);
    return QString();
}

bool KindOfTypeName(const QString& typeName, TWebObjectType& kind)
{
    // Exact, case-sensitive comparison against each Latin-1 name; on failure kind is left
    // untouched.
    for (const KindEntry& e : kindTable) {
        if (typeName == QLatin1String(e.typeName)) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

// Data views in the generated page: each view's entry in the page's view
// list (what the browser's fill functions read), its element and style, and
// its fill call after the last query; the data table with its own query and
// callback; the trees behind the data entries of menus.

#include <QSet>
#include <functional>

#include "base/host.h"
#include "data/dataviews.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"
#include "website/chartscript.h"
#include "website/datascripts.h"
#include "website/emitrules.h"
#include "website/emitrules_access.h"
#include "website/emitters.h"
#include "website/menudata.h"
#include "website/websitetexts.h"

namespace {

using datascripts::ScriptString;

const QString ChainError =
    QStringLiteral("Fehler: Für Datenmenüeinträge dürfen nur andere Datenmenüeinträge zugewiesen werden!");

// The source a view reads in the browser: one whose database has a folder.
TWDataSource* siteSource(TWDataSource* s)
{
    return s && s->WDatabase && !s->WDatabase->WPath.trimmed().isEmpty() ? s : nullptr;
}

QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

QString kindLiteral(const TWPageObject* c)
{
    const char* kind = datascripts::ViewKindName(c->WOType);
    return kind ? QLatin1Char('"') + QLatin1String(kind) + QLatin1Char('"') : QStringLiteral("\"\"");
}

// A page whose numbers take a comma says so to its scripts.
void declareNumbers(TWebsiteBuilder& b)
{
    const QChar separator = Project().DecimalSeparator;
    if (separator == u'.' || !b.FirstOnPage(QStringLiteral("numbers declared")))
        return;
    b.VarLines.Insert(0, "var decimalSeparator = ", ScriptString(QString(separator)), ';');
}

void declareViews(TWebsiteBuilder& b)
{
    declareNumbers(b);
    if (!b.FirstOnPage(QStringLiteral("views declared")))
        return;
    b.VarLines.Insert(0, "var afterLoad = true;");
    b.VarLines.Insert(0, "var dataViewList = new Object();");
    b.LastCallbackTailLines.Add("  afterLoad = false;");
}

// The lines of one entry of the view list, closed by an empty line.
class TViewEntry {
public:
    TViewEntry(TWebsiteBuilder& b, const QString& name)
        : FLines(b.VarLines), FHead(QLatin1String("dataViewList[") + ScriptString(name) + QLatin1Char(']'))
    {
        FLines.Add(FHead, " = new Object();");
    }
    ~TViewEntry() { FLines.Add(); }
    TViewEntry(const TViewEntry&) = delete;
    TViewEntry& operator=(const TViewEntry&) = delete;

    void Add(const char* key, const QString& literal) { FLines.Add(FHead, "[\"", key, "\"] = ", literal, ';'); }
    void Member(const char* key, const QString& member, const QString& literal)
    {
        FLines.Add(FHead, "[\"", key, "\"][", ScriptString(member), "] = ", literal, ';');
    }

private:
    TLineList& FLines;
    QString FHead;
};

// The field a previous view's choice filters its followers on.
QString filterField(const TWPosPageObject* p)
{
    if (!p->WDataView)
        return QString();
    if (p->WOType == wotDataMenuItem)
        return p->WDataView->WDataFields.value(1);
    if (p->WOType == wotDataListBox || p->WOType == wotDataRadioGroup)
        return p->WDataView->WDataFields.value(0);
    return QString();
}

// The column of a field as the statement gives it: its place among the
// assigned fields when the source lists them, else among the rows' fields.
int fieldColumn(const TWDataView& v, const QString& field)
{
    const TWDataSource* s = v.WDataSource;
    if (s && !s->WAssignedFields.isEmpty()) {
        for (int i = 0; i < s->WAssignedFields.size(); ++i)
            if (s->WAssignedFields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
    }
    return v.FieldIndex(field);
}

// A choice made at design time as the browser's filter compares it: the
// text of a text field, the truth value behind a true or false text, a
// number as a number; "[NULL]" and anything unreadable as text.
QString filterValueLiteral(const TDataFilter& f)
{
    if (f.FieldType == ftBoolean) {
        const TWDataView* prev = f.DisplayObject ? f.DisplayObject->WDataView : nullptr;
        return flag(prev && f.Value == prev->WTrueText);
    }
    if (!IsTextFieldType(f.FieldType)) {
        double d;
        if (ParseNumber(QString(f.Value).replace(QLatin1Char(','), QLatin1Char('.')), d))
            return datascripts::ScriptNumber(d);
    }
    return ScriptString(f.Value);
}

// One member per previous view up the chain that filters its followers; a
// view that has nothing chosen yet passes every row (value null) until the
// visitor chooses.
void writeFilters(TViewEntry& e, const TWDataView& v)
{
    e.Add("Filter", QStringLiteral("new Object()"));
    QSet<const TWPosPageObject*> seen{v.WParent};
    for (TWPosPageObject* p = v.WPrevDataObject; p && !seen.contains(p);
         p = p->WDataView ? p->WDataView->WPrevDataObject : nullptr) {
        seen.insert(p);
        const QString field = filterField(p);
        if (field.isEmpty())
            continue;
        const TDataFilter* chosen = nullptr;
        for (const TDataFilter& f : v.WFilterList)
            if (f.DisplayObject == p)
                chosen = &f;
        const TFieldType type = chosen ? chosen->FieldType : v.FieldType(field);
        e.Member("Filter", p->WName,
                 QLatin1String("{\"Index\": ") + QString::number(fieldColumn(v, field)) + QLatin1String(", \"Value\": ")
                     + (chosen ? filterValueLiteral(*chosen) : QStringLiteral("null")) + QLatin1String(", \"Field\": ")
                     + ScriptString(field) + QLatin1String(", \"DataType\": ") + ScriptString(FieldTypeName(type))
                     + QLatin1Char('}'));
    }
}

bool isChooser(const TWPageObject& c)
{
    return c.WOType == wotDataListBox || c.WOType == wotDataRadioGroup || c.WOType == wotDataMenuItem;
}

// The keys every view has, up to the filters; the data field with its type
// for the views that show one field; the list options for the choosers.
void writeViewKeys(TViewEntry& e, TWPosPageObject& c, const TWDataView& v, int itemIndex)
{
    e.Add("DataViewType", kindLiteral(&c));
    e.Add("DataSource", ScriptString(v.WDataSource->WName));
    if (auto* t = dynamic_cast<TWPlaceableRectTextObject*>(&c))
        e.Add("MaskHTML", flag(t->WMaskHTML));
    e.Add("TrueText", ScriptString(v.WTrueText));
    e.Add("FalseText", ScriptString(v.WFalseText));
    e.Add("NextDataObjectList", QStringLiteral("new Object()"));
    if (isChooser(c))
        for (const TWPosPageObject* next : v.WNextDataObjectList)
            if (next)
                e.Member("NextDataObjectList", next->WName, kindLiteral(next));
    if (c.WOType != wotDataBarChart) {
        const QString field = v.WDataFields.value(0);
        e.Add("DataField", ScriptString(field));
        // The column's place among the editor's columns: the browser names a
        // column of a join or one with an alias otherwise than the editor.
        e.Add("DataFieldIndex", QString::number(fieldColumn(v, field)));
        // A data menu item's value is its parameter: the parameter's field
        // type is what a passed value is checked against.
        const QString typed = c.WOType == wotDataMenuItem ? v.WDataFields.value(1) : field;
        e.Add("DataType", ScriptString(FieldTypeName(v.FieldType(typed))));
        if (isChooser(c))
            e.Add("ItemIndex", QString::number(itemIndex));
        e.Add("FieldValue", ScriptString(v.WFieldValue));
    }
    writeFilters(e, v);
    if (isChooser(c)) {
        e.Add("Unique", flag(v.WUnique));
        e.Add("Sorted", flag(v.WSorted));
        e.Add("AscendingOrder", flag(v.WSortOrder == soAsc));
    }
}

void addFill(TWebsiteBuilder& b, const char* function, const QString& name)
{
    datascripts::AddFunction(b, QLatin1String(function));
    b.LastCallbackLines.Add("  ", function, "(", ScriptString(name), ");");
}

// The source of a view, or null when the view writes nothing.
TWDataSource* viewSource(TWPosPageObject& c)
{
    return c.WDataView ? siteSource(c.WDataView->WDataSource) : nullptr;
}

// Declares the view list and writes the view's entry; kindKeys adds the keys
// only its kind has. False (and nothing written) when the view's source is
// not in the site.
bool writeEntry(TWebsiteBuilder& b, TWPosPageObject& c, int itemIndex,
                const std::function<void(TViewEntry&)>& kindKeys = nullptr)
{
    if (!viewSource(c))
        return false;
    declareViews(b);
    TViewEntry e(b, c.WName);
    writeViewKeys(e, c, *c.WDataView, itemIndex);
    if (kindKeys)
        kindKeys(e);
    return true;
}

// A view that brings the change functions onto the page with its fill.
void addChooserFill(TWebsiteBuilder& b, const char* function, const QString& name)
{
    datascripts::AddFunction(b, QStringLiteral("dataViewChange"));
    addFill(b, function, name);
}

void emitDataLabel(TWebsiteBuilder& b, TWDataLabel& c)
{
    if (!writeEntry(b, c, -1))
        return;
    // A label whose text the browser fills in: its span takes the text.
    b.HTMLLines.Add("<div id=\"", c.WName, "\"><span></span></div>");
    AppendLabelStyleBlocks(b.ComponentStyleLines, c);
    addFill(b, "dataLabelSetData", c.WName);
}

void emitDataMemo(TWebsiteBuilder& b, TWDataMemo& c)
{
    if (!writeEntry(b, c, -1))
        return;
    AddTextAreaStartLine(b.HTMLLines, c, FieldNameAttributes(b, c, c.WName));
    b.HTMLLines.Add("</textarea>");
    AppendFieldLook(b.ComponentStyleLines, c);
    addFill(b, "dataMemoSetData", c.WName);
}

// A list whose first entry is to be chosen on every build takes it on the
// design surface first, so that its value and its followers' filters are
// those of the first entry.
template <class T>
void selectFirstEntry(T& c)
{
    if (c.WDataView->WSelectFirst && c.StoredIndex() != 0 && !c.Entries().isEmpty())
        DataViewSelect(&c, 0);
}

void emitDataListBox(TWebsiteBuilder& b, TWDataListBox& c)
{
    if (viewSource(c))
        selectFirstEntry(c);
    if (!writeEntry(b, c, c.StoredIndex()))
        return;
    b.HTMLLines.Add("<select id=\"", c.WName, "\" name=\"", c.WName, "\" size=\"", c.VisibleEntries(), '"',
                    c.WMultiSelect ? " multiple" : "", FieldNameAttributes(b, c, c.WName), " onchange=\"dataViewChange('", c.WName, "')\">");
    b.HTMLLines.Add("</select>");
    AppendFieldLook(b.ComponentStyleLines, c);
    addChooserFill(b, "dataListBoxSetData", c.WName);
}

void emitDataRadioGroup(TWebsiteBuilder& b, TWDataRadioGroup& c)
{
    if (viewSource(c))
        selectFirstEntry(c);
    if (!writeEntry(b, c, c.StoredIndex()))
        return;
    TLineList& html = b.HTMLLines;
    OpenRadioFieldset(b, c);
    html.Add("<div id=\"", c.WName, "\">");
    html.Add("<table>");
    html.Add("<tbody>");
    html.Add("</tbody>");
    html.Add("</table>");
    html.Add("</div>");
    html.Add("</fieldset>");
    AppendFieldLook(b.ComponentStyleLines, c);
    addChooserFill(b, "dataRadioGroupSetData", c.WName);
}

void emitDataBarChart(TWebsiteBuilder& b, TWDataBarChart& c)
{
    const TWDataView& v = *c.WDataView;
    const bool written = writeEntry(b, c, -1, [&](TViewEntry& e) {
        const QString nameField = v.WDataFields.value(0), valueField = v.WDataFields.value(1),
                      colorField = v.WDataFields.value(2);
        e.Add("NameDataField", ScriptString(nameField));
        e.Add("NameDataFieldIndex", QString::number(fieldColumn(v, nameField)));
        e.Add("NameDataType", ScriptString(FieldTypeName(v.FieldType(nameField))));
        e.Add("ValueDataField", ScriptString(valueField));
        e.Add("ValueDataFieldIndex", QString::number(fieldColumn(v, valueField)));
        e.Add("ValueDataType", ScriptString(datascripts::ChartValueTypeName(
                                   IsTextFieldType(v.FieldType(valueField)) ? cvtTime : cvtNumber)));
        e.Add("ColorDataField", ScriptString(colorField));
        e.Add("ColorDataFieldIndex", QString::number(colorField.isEmpty() ? -1 : fieldColumn(v, colorField)));
        e.Add("ColorDataType", ScriptString(FieldTypeName(v.FieldType(colorField.isEmpty() ? nameField : colorField))));
        if (colorField.isEmpty()) {
            QStringList colors;
            for (TColor color : c.WColors)
                colors.append(QLatin1Char('"') + CSSColor(color) + QLatin1Char('"'));
            e.Add("BarColors", QLatin1String("new Array(") + colors.join(QLatin1String(", ")) + QLatin1Char(')'));
        }
        for (const auto& [key, literal] : datascripts::ChartSettingsEntry(c.ChartSettings()))
            e.Add(key.constData(), literal);
        // The canvas measures its texts in the chart's own font.
        e.Add("Font", ScriptString(c.GetWebFontShortNotation()));
    });
    if (!written)
        return;
    AddChartCanvas(b, c, c.Layout());
    addChooserFill(b, "dataBarChartSetData", c.WName);
}

void emitDataMenuItem(TWebsiteBuilder& b, TWDataMenuItem& c)
{
    const bool written = writeEntry(b, c, c.WItemIndex, [&](TViewEntry& e) {
        e.Add("MenuText", ScriptString(c.WDataView->WDataFields.value(0)));
        e.Add("ForbiddenChars", ScriptString(c.WForbiddenChars));
        e.Add("AllowedChars", ScriptString(c.WAllowedChars));
        e.Add("MaxLength", QString::number(c.WMaxLength));
    });
    if (!written)
        return;
    datascripts::AddFunction(b, QStringLiteral("dataViewChange"));
    if (c.WPage && c.WPage->WDataMenuItem && b.FirstOnPage(QStringLiteral("editParameters call")))
        b.LastCallbackLines.Add("  editParameters();");
}

// The table shows the rows of its own source, the column names first.
void emitDataTable(TWebsiteBuilder& b, TWDataTableView& c)
{
    TWDataSource* s = siteSource(c.WDataSource);
    if (!s)
        return;
    declareNumbers(b);
    TLineList& html = b.HTMLLines;
    AddTableStartLines(html, c);
    // The caption before the body: a caption inside it is no valid table.
    if (!c.WCaption.isEmpty())
        html.Add("<caption>", c.WMaskHTML ? EscapeHTML(c.WCaption) : c.WCaption, "</caption>");
    html.Add("<tbody>");
    html.Add("</tbody>");
    AddTableEndLines(html);
    AppendTableStyleBlocks(b.ComponentStyleLines, c);
    // The first row the script writes holds the column names.
    AppendHeaderCellBlock(b.ComponentStyleLines, c);

    // The rows come from the table's data source, which the page queries
    // anyway: querying the same statement again would read its tables a
    // second time.
    if (!s->IsTableMode() && !s->IsSQLMode())
        return;
    datascripts::UseLibrary(b);
    datascripts::AddFunction(b, QStringLiteral("dataTableFill"));
    const QString name = ScriptString(c.WName);
    b.LastCallbackLines.Add("  tabloq.htmlTableDelete(", name, ");");
    b.LastCallbackLines.Add("  dataTableFill(", name, ", dataSourceList[", ScriptString(s->WName), "][\"Data\"], {\"TrueText\": ",
                            ScriptString(c.WTrueText), ", \"FalseText\": ", ScriptString(c.WFalseText),
                            ", \"MaskHTML\": ", c.WMaskHTML ? "true" : "false", ", \"PageRows\": ", DataTablePageRows,
                            ", \"PageText\": ", ScriptString(websitetexts::TablePageText), ", \"Previous\": ",
                            ScriptString(websitetexts::TablePrevious), ", \"Next\": ",
                            ScriptString(websitetexts::TableNext), "});");
}

}  // namespace

void BuildMenuData(TWebsiteBuilder& b, TWHTMLWindow& page) { BuildMenuDataTree(b, page, true); }

void BuildMenuDataTree(TWebsiteBuilder& b, TWHTMLWindow& page, bool reportErrors)
{
    auto* item = dynamic_cast<TWDataMenuItem*>(page.WDataMenuItem);
    if (!item)
        return;
    const TWDataView& v = *item->WDataView;
    std::unique_ptr<TMenuDataNode>& slot = b.MenuDataTable[page.WName + QLatin1Char('=') + v.WDataFields.value(0)];
    slot = std::make_unique<TMenuDataNode>();
    QList<TWDataMenuItem*> chain;
    QSet<const TWPosPageObject*> seen;
    for (TWPosPageObject* p = item; p && !seen.contains(p); p = p->WDataView ? p->WDataView->WPrevDataObject : nullptr) {
        seen.insert(p);
        auto* link = dynamic_cast<TWDataMenuItem*>(p);
        if (!link) {
            if (reportErrors)
                Host().ShowMessage(ChainError);
            return;
        }
        chain.prepend(link);
    }
    TDataSet* ds = v.SourceData();
    if (!ds)
        return;
    TMenuFields fields;
    for (int k = 0; k + 1 < chain.size(); ++k)
        fields.KeyFields.append(chain[k]->WDataView->WDataFields.value(0));
    fields.TextField = v.WDataFields.value(0);
    fields.ParameterField = v.WDataFields.value(1);
    fields.TrueText = v.WTrueText;
    fields.FalseText = v.WFalseText;
    slot = BuildMenuTree(*ds, fields);
}

void RegisterDataViewEmitters(TEmitterTable& table)
{
    table[wotDataLabel] = &TypedEmitter<TWDataLabel, emitDataLabel>;
    table[wotDataMemo] = &TypedEmitter<TWDataMemo, emitDataMemo>;
    table[wotDataListBox] = &TypedEmitter<TWDataListBox, emitDataListBox>;
    table[wotDataRadioGroup] = &TypedEmitter<TWDataRadioGroup, emitDataRadioGroup>;
    table[wotDataBarChart] = &TypedEmitter<TWDataBarChart, emitDataBarChart>;
    table[wotDataMenuItem] = &TypedEmitter<TWDataMenuItem, emitDataMenuItem>;
    table[wotDataTableView] = &TypedEmitter<TWDataTableView, emitDataTable>;
}

// Data sources in the generated page: the query each one runs through the
// browser's query library, the table files it reads, and the callback that
// keeps its rows for the data views.

#include <QFileInfo>
#include <QUrl>

#include "data/datacomponents.h"
#include "model/menus.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"
#include "website/datascripts.h"
#include "website/emitrules.h"
#include "website/emitters.h"
#include "website/menudata.h"
#include "website/menuemitters.h"
#include "website/websitetexts.h"

namespace {

// The file name a stored table name stands for: a name from a page file
// never reaches outside the database's folder.
QString tableFileName(const QString& stored)
{
    const QString bare = QFileInfo(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return bare == QLatin1String("..") || bare == QLatin1String(".") ? QString() : bare;
}

// "table.field" of a statement's entry: the table's file.
QString operandTable(const QString& operand)
{
    return tableFileName(operand.section(QLatin1Char('.'), 0, 0) + QLatin1String(".tqf"));
}

void declareSources(TWebsiteBuilder& b)
{
    if (!b.FirstOnPage(QStringLiteral("sources declared")))
        return;
    b.VarLines.Insert(0, "var dataSourceList = new Object();");
    b.VarLines.Insert(0, "tabloq.setTableCache(false);");
}

void emitDataSource(TWebsiteBuilder& b, TWDataSource& s)
{
    if (!s.WDatabase)
        return;
    declareSources(b);
    const QString entry = QLatin1String("dataSourceList[") + datascripts::ScriptString(s.WName) + QLatin1Char(']');
    TLineList& v = b.VarLines;
    v.Add(entry, " = new Object();");
    v.Add(entry, "[\"DataViewObjects\"] = new Object();");
    for (const TWPosPageObject* view : qAsConst(s.WDataObjects))
        if (const char* kind = datascripts::ViewKindName(view->WOType))
            v.Add(entry, "[\"DataViewObjects\"][", datascripts::ScriptString(view->WName), "] = \"", kind, "\";");
    v.Add(entry, "[\"Data\"] = new Array();");
    v.Add();
    datascripts::UseLibrary(b);
    if (!datascripts::AddQuery(b, s, s.WName + QLatin1String("Init")))
        return;
    TLineList block;
    // The library makes the rows for this call: they are kept as they come
    // (copying each of a hundred thousand rows would only cost time).
    block.Add("function ", s.WName, "Init(t) {");
    block.Add("  ", entry, "[\"Data\"] = t;");
    block.Add("}");
    b.SourceCallbackBlocks.append(block);
}

// A parameter value in a link: percent-encoded, a blank as "%20".
QString encodedParameter(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// An entry of a data menu structure whose page has a data menu item expands
// into one link per record of that item: the menu text, and the parameters
// of the data entries around it and its own in the address. Entries below it
// hang under each of its links, with its record added to the path.
int emitDataMenuEntry(TMenuListWriter& w, int i, int level)
{
    const TMenuEntry& e = w.Entries[i];
    const TPageInfo* target = e.Target();
    if (!target || target->DataMenuItemName.isEmpty())
        return -1;
    const QString targetName = e.TargetName();
    const TMenuDataNode* tree = nullptr;
    QString field;
    for (const auto& [key, node] : w.Builder.MenuDataTable) {
        if (key.section(QLatin1Char('='), 0, 0) == targetName) {
            field = key.section(QLatin1Char('='), 1);
            tree = node.get();
            break;
        }
    }
    if (!tree)
        return -1;

    // The records of the branch that the data entries above chose.
    const TMenuDataNode* node = tree;
    for (int k = 0; k < w.PathFields.size() && w.PathFields[k] != field; ++k) {
        const qsizetype at = node->Lines.indexOf(w.PathTexts[k]);
        if (at >= 0 && size_t(at) < node->Children.size())
            node = node->Children[size_t(at)].get();
    }
    QString base;
    for (int k = 0; k < w.PathValues.size(); ++k)
        base += (k == 0 ? QLatin1String("?") : QLatin1String("&")) + QLatin1String("field") + QString::number(k)
                + QLatin1Char('=') + encodedParameter(w.PathValues[k]);

    TLineList& html = w.Builder.HTMLLines;
    const QByteArray indent(2 * qMax(0, level), ' ');
    const char* open = w.Visible(i) ? "<li><a href=\"" : "<li style=\"display:none;\"><a href=\"";
    const int n = int(w.Entries.size());
    const bool deeper = i + 1 < n && w.Entries[i + 1].Level > level;
    // After an entry of the same page inside one: the page itself, with the
    // parameters chosen so far.
    if (!w.PathFields.isEmpty() && w.PathFields.last() == field) {
        html.Add(QByteArrayView(indent), open, w.Href(i), ".htm", base, "\">", EscapeHTML(targetName),
                 deeper ? "</a>" : "</a></li>");
        if (!deeper)
            return i + 1;
        const int next = w.EmitMenuList(i + 1, w.Entries[i + 1].Level);
        html.Add(QByteArrayView(indent), "</li>");
        return next;
    }

    int next = i + 1;
    // A branch without records (or a chain the path does not reach down)
    // gives no links, and what hangs below it has nothing to hang on.
    if (!IsMenuLeaf(*node) || node->Lines.size() < 2) {
        while (next < n && w.Entries[next].Level > level)
            ++next;
        return next;
    }
    const QString separator = base.isEmpty() ? QStringLiteral("?") : QStringLiteral("&");
    const bool push = w.PathFields.isEmpty() || w.PathFields.last() != field;
    for (int p = 0; p + 1 < node->Lines.size(); p += 2) {
        const QString& text = node->Lines[p];
        const QString& parameter = node->Lines[p + 1];
        const QString query = base + separator + QLatin1String("field") + QString::number(w.PathValues.size())
                              + QLatin1Char('=') + encodedParameter(parameter);
        const QString linkText = text.isEmpty() ? QStringLiteral("&nbsp;") : TextToHTML(text, w.Menu.WMaskHTML);
        html.Add(QByteArrayView(indent), open, w.Href(i), ".htm", query, "\">", linkText,
                 deeper ? "</a>" : "</a></li>");
        if (!deeper)
            continue;
        if (push) {
            w.PathFields.append(field);
            w.PathTexts.append(text);
            w.PathValues.append(parameter);
        }
        next = w.EmitMenuList(i + 1, w.Entries[i + 1].Level);
        if (push) {
            w.PathFields.removeLast();
            w.PathTexts.removeLast();
            w.PathValues.removeLast();
        }
        html.Add(QByteArrayView(indent), "</li>");
    }
    return next;
}

// The texts of the links the page writes for a data entry: the menu texts of
// its page's records, when that page is open.
QStringList dataMenuRecordTexts(const TMenuEntry& e)
{
    const TPageInfo* target = e.Target();
    if (!target || target->DataMenuItemName.isEmpty())
        return {};
    TWHTMLWindow* page = Project().OpenPage(e.TargetName());
    if (!page)
        return {};
    TWebsiteBuilder b(Project().FileDir);
    BuildMenuDataTree(b, *page, false);
    for (const auto& [key, node] : b.MenuDataTable) {
        if (key.section(QLatin1Char('='), 0, 0) != e.TargetName() || !node)
            continue;
        if (!IsMenuLeaf(*node) || node->Lines.size() < 2)
            return {};
        QStringList texts;
        for (int p = 0; p + 1 < node->Lines.size(); p += 2)
            texts.append(node->Lines[p]);
        return texts;
    }
    return {};
}

}  // namespace

namespace datascripts {

const char* ViewKindName(TWebObjectType kind)
{
    switch (kind) {
    case wotDataLabel: return "DataLabel";
    case wotDataMemo: return "DataMemo";
    case wotDataTableView: return "DataTable";
    case wotDataListBox: return "DataListBox";
    case wotDataRadioGroup: return "DataRadioGroup";
    case wotDataBarChart: return "DataBarChart";
    case wotDataMenuItem: return "DataMenuItem";
    default: return nullptr;
    }
}

QStringList SourceTables(const TWDataSource& s)
{
    QStringList tables;
    auto add = [&](const QString& file) {
        if (!file.isEmpty() && !tables.contains(file))
            tables.append(file);
    };
    if (s.IsTableMode()) {
        add(tableFileName(s.WTable));
        return tables;
    }
    if (!s.IsSQLMode())
        return tables;
    const TSQLInfo& info = s.WSQLInfo;
    for (const QString& t : info.SelectTables)
        add(tableFileName(t));
    for (const QString& f : info.SelectFields)
        add(tableFileName(f.section(QLatin1Char('='), 0, 0)));
    // Conditions name their tables as "table.field": the left operand, and
    // the right one when it is a field.
    const QStringList& w = info.WhereSections;
    for (int i = 0; i < w.size(); ++i) {
        if (w[i].startsWith(QLatin1String("3=")))
            add(operandTable(w[i].mid(2)));
        else if (w[i] == QLatin1String("5=0") && i + 1 < w.size() && w[i + 1].startsWith(QLatin1String("6=")))
            add(operandTable(w[i + 1].mid(2)));
    }
    for (const QString& o : info.OrderSections)
        if (o.startsWith(QLatin1String("0=")))
            add(operandTable(o.mid(2)));
    return tables;
}

bool AddQuery(TWebsiteBuilder& b, const TWDataSource& s, const QString& callbackName)
{
    UseLibrary(b);
    if (!s.WDatabase || s.WDatabase->WPath.trimmed().isEmpty())
        return false;
    QString statement;
    if (s.IsTableMode()) {
        const QString fields = s.WAssignedFields.isEmpty() ? QStringLiteral("*") : s.WAssignedFields.join(QLatin1String(", "));
        statement = QLatin1String("SELECT ") + fields + QLatin1String(" FROM ")
                    + QFileInfo(tableFileName(s.WTable)).completeBaseName();
    } else if (s.IsSQLMode()) {
        statement = s.WSQL;
    } else {
        return false;
    }
    const QString folder = s.Folder();
    const QString what = websitetexts::ComponentOnPage(s.WName, s.WPage ? s.WPage->WName : QString());
    for (const QString& table : SourceTables(s))
        if (b.MayPublish(folder + QLatin1Char('/') + table, what))
            CopyTable(b, folder + QLatin1Char('/') + table);
    if (s.IsTableMode())
        b.SourceQueryCalls.Add("tabloq.query(", ScriptString(statement), ", ", ScriptString(callbackName), ");");
    else
        b.SourceQueryCalls.Add("tabloq.query('", ScriptStringBody(statement), "', ", ScriptString(callbackName), ");");
    return true;
}

}  // namespace datascripts

void RegisterDataPageHooks(TPageHooks& hooks)
{
    hooks.EditParameters = [](TWebsiteBuilder& b, TWHTMLWindow&) { datascripts::AddFunction(b, QStringLiteral("editParameters")); };
    hooks.BuildMenuData = BuildMenuData;
}

void RegisterDataEmitters(TEmitterTable& table)
{
    table[wotDataSource] = &TypedEmitter<TWDataSource, emitDataSource>;
    RegisterDataViewEmitters(table);
    SetMenuDataEntryHook(emitDataMenuEntry);
}

void InstallDesignMenuRecords() { SetDataMenuTextsHook(dataMenuRecordTexts); }

// Data sources in the generated page: the query each one runs through the
// browser's query library, the table files it reads, and the callback that
// keeps its rows for the data views.

#include <QFileInfo>

#include "data/datacomponents.h"
#include "website/builder.h"
#include "website/datascripts.h"
#include "website/emitters.h"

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
    block.Add("function ", s.WName, "Init(t) {");
    block.Add("  var i, j;");
    block.Add("  for (i=0; i<t.length; i++) {");
    block.Add("    ", entry, "[\"Data\"][i] = t[i].slice();");
    block.Add("  }");
    block.Add("}");
    b.SourceCallbackBlocks.append(block);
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
    for (const QString& table : SourceTables(s))
        CopyTable(b, folder + QLatin1Char('/') + table);
    if (s.IsTableMode())
        b.SourceQueryCalls.Add("tabloq.query(", ScriptString(statement), ", ", ScriptString(callbackName), ");");
    else
        b.SourceQueryCalls.Add("tabloq.query('", ScriptStringBody(statement), "', ", ScriptString(callbackName), ");");
    return true;
}

}  // namespace datascripts

void RegisterDataEmitters(TEmitterTable& table)
{
    table[wotDataSource] = &TypedEmitter<TWDataSource, emitDataSource>;
}

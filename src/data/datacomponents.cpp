#include "data/datacomponents.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/host.h"
#include "base/tjson.h"
#include "data/createsql.h"
#include "data/datatexts.h"
#include "data/dataviews.h"
#include "data/sqlevaluate.h"
#include "data/tablefile.h"
#include "data/wherenormalize.h"
#include "model/inspector.h"
#include "model/jsonio.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"

namespace {

// A list key. An empty array is read as an array of no known kind; it still
// empties the list (an undo step may bring one back).
void getList(const TJSON& js, const QString& key, QStringList& list)
{
    if (js.GetStringList(key, list))
        return;
    for (const TJSONItem* item : js.ActContainer().Data) {
        if (item->Key != key)
            continue;
        if (item->Kind == jsMixedArray && static_cast<const TJSONContainer*>(item)->Count() == 0)
            list.clear();
        return;
    }
}

// Names of components in the order the page holds them, so that a page saved
// twice is written the same way whatever order the links were made in.
template <typename T>
QStringList namesInPageOrder(const TWHTMLWindow* page, const QList<T*>& list)
{
    QList<T*> sorted = list;
    if (page)
        std::stable_sort(sorted.begin(), sorted.end(), [page](T* a, T* b) {
            return page->PageComponents.indexOf(a) < page->PageComponents.indexOf(b);
        });
    QStringList names;
    for (const T* c : sorted)
        names.append(c->WName);
    return names;
}

TWPageObject* newDatabase(TWHTMLWindow* doc, int, int, int top, int left) { return new TWDatabase(doc, top, left); }
TWPageObject* newDataSource(TWHTMLWindow* doc, int, int, int top, int left) { return new TWDataSource(doc, top, left); }

}  // namespace

QString DataFolderOf(const QString& storedPath)
{
    if (storedPath.trimmed().isEmpty())
        return QString();
    QString folder = Project().AbsolutePath(storedPath);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}

QStringList TableFilesIn(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.tqf")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

namespace {
std::function<void(const QString&)>& tableToolHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

// The "Tabellen" row: the folder's tables by name.
static QString tableNamesText(const QString& folder)
{
    QStringList tables;
    for (const QString& file : TableFilesIn(folder))
        tables.append(TableBaseName(file));
    return tables.join(QStringLiteral(", "));
}

void SetTableToolHook(std::function<void(const QString& folder)> hook) { tableToolHook() = std::move(hook); }

void ReloadTableUsers(const QString& tableFile)
{
    const QFileInfo changed(tableFile);
    const QString folder = changed.absoluteDir().canonicalPath();
    for (TWHTMLWindow* doc : Project().OpenDocuments())
        for (TWPageObject* comp : QList<TWPageObject*>(doc->WDataSourceList)) {
            auto* source = static_cast<TWDataSource*>(comp);
            if (!source->WDatabase || source->Folder().isEmpty()
                || QDir(source->Folder()).canonicalPath() != folder)
                continue;
            // A statement is evaluated anew whatever tables it names (cheap, and
            // a table it names in its conditions only is found too).
            if (source->IsTableMode() ? source->WTable == changed.fileName() : source->IsSQLMode())
                source->OpenData();
            else
                source->FillTableList();
        }
    // A database shown in the inspector lists the new table.
    if (auto* shown = dynamic_cast<TWDatabase*>(Inspector().ShownObject()))
        shown->SetRow(oiiTables, tableNamesText(shown->Folder()));
}

void InstallDataComponents()
{
    RegisterComponentClass(wotDatabase, newDatabase);
    RegisterComponentClass(wotDataSource, newDataSource);
    InstallDataViews();
}

// ---------------------------------------------------------------- TWDatabase

TWDatabase::TWDatabase(TWHTMLWindow* pg, int y, int x) : TWPosPageObject(pg, y, x)
{
    InitName(datatexts::DatabaseName, wotDatabase);
    if (WPage)
        WPage->WDatabaseList.append(this);
}

TWDatabase::~TWDatabase()
{
    for (TWDataSource* source : QList<TWDataSource*>(WDataSourceObjects))
        source->DatabaseGone(this);
    ClearSelf();
}

void TWDatabase::SetValueEditor()
{
    TWPosPageObject::SetValueEditor();
    AddEllipsisRow(oiiPath, datatexts::RowPath, WPath, [this] { DirectoryDlg(); });
    AddEllipsisRow(oiiTables, datatexts::RowTables, tableNamesText(Folder()), [this] {
        if (tableToolHook() && !WPath.trimmed().isEmpty())
            tableToolHook()(Folder());
        else
            Host().Beep();
    });
}

void TWDatabase::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPosPageObject::SetValue(sv, oi);
    if (oi != oiiPath || sv == WPath)
        return;
    WPath = sv;
    SetRow(oiiTables, tableNamesText(Folder()));
    // The sources start again in the new folder: no table chosen yet; a
    // statement is evaluated over the tables found there.
    for (TWDataSource* source : QList<TWDataSource*>(WDataSourceObjects)) {
        source->WTable.clear();
        source->WAssignedFields.clear();
        source->OpenData();
    }
}

void TWDatabase::DirectoryDlg()
{
    const QString current = Folder();
    const QString start = !current.isEmpty() && QDir(current).exists() ? current : Project().FileDir;
    const QString chosen = Host().DirectoryName(datatexts::FolderCaption, start);
    if (chosen.isEmpty())
        return;
    QString dir = QDir::cleanPath(QDir::fromNativeSeparators(chosen));
    const QString project = Project().FileDir;
    // The build takes table files only from the project folder.
    const QStringList tables = TableFilesIn(dir);
    if (!project.isEmpty() && !tables.isEmpty() && dir != QDir::cleanPath(project) && !Project().ContainsFile(dir)
        && Host().Ask(datatexts::CopyTablesIntoProject(QDir::toNativeSeparators(dir)), TMsgButtons::YesNo)
               == TMsgResult::Yes) {
        const QString copied = Project().CopyFolderIntoProject(dir, tables, datatexts::TableFolder);
        if (copied.isEmpty())
            Host().ShowMessage(datatexts::TablesNotCopied(QDir::toNativeSeparators(dir)));
        else
            dir = QDir::cleanPath(project) + QLatin1Char('/') + copied;
    }
    QString value;
    if (!project.isEmpty() && dir == QDir::cleanPath(project))
        value = QStringLiteral(".");  // the project folder itself
    else if (!project.isEmpty() && dir.startsWith(QDir::cleanPath(project) + QLatin1Char('/')))
        value = dir.mid(QDir::cleanPath(project).size() + 1);
    else
        value = dir;
    value = QDir::toNativeSeparators(value);
    if (!value.endsWith(QDir::separator()))
        value += QDir::separator();
    TInspectorView& in = Inspector();
    const int row = in.FindRow(oiiPath);
    if (row < 0 || !IsShownInInspector()) {
        GetValueEditorItem2(value, oiiPath);
        return;
    }
    if (in.ValueAt(row) == value)
        return;
    in.EditValueAt(row, value);
    in.SetCurrentRow(row);
    GetValueEditorItem();
}

bool TWDatabase::GetJSON(TJSON& js)
{
    TWPosPageObject::GetJSON(js);
    const QString before = WPath;
    js.GetString(QStringLiteral("path"), WPath);
    // An undo step may bring back another folder.
    if (WPath != before)
        for (TWDataSource* source : QList<TWDataSource*>(WDataSourceObjects))
            source->OpenData();
    linkWaitingSources();
    return true;
}

void TWDatabase::PutJSON(TJSON& js, bool) const
{
    js.AddInteger(QStringLiteral("top"), WTop);
    js.AddInteger(QStringLiteral("left"), WLeft);
    js.AddString(QStringLiteral("path"), WPath);
    jsonio::PutStringArray(js, QStringLiteral("dataAccessList"), namesInPageOrder(WPage, WDataSourceObjects));
}

void TWDatabase::linkWaitingSources()
{
    if (!WPage || IsFromTemplate)
        return;
    for (TWPageObject* comp : QList<TWPageObject*>(WPage->WDataSourceList)) {
        auto* source = static_cast<TWDataSource*>(comp);
        if (!source->WDatabase && !source->IsFromTemplate && source->WDatabaseTempName == WName)
            source->LinkTo(this);
    }
}

void TWDatabase::ResolveReferences()
{
    if (!WPage)
        return;
    // Template copies are bound once their names carry the copies' prefix.
    for (TWPageObject* comp : QList<TWPageObject*>(WPage->WDataSourceList)) {
        auto* source = static_cast<TWDataSource*>(comp);
        if (!source->WDatabase && source->WDatabaseTempName == WName)
            source->LinkTo(this);
    }
}

void TWDatabase::ClearFromPrev(TWPosPageObject* from)
{
    WDataSourceObjects.removeAll(static_cast<TWDataSource*>(from));
    TWPosPageObject::ClearFromPrev(from);
}

void TWDatabase::ClearSelf()
{
    if (WPage)
        WPage->WDatabaseList.removeAll(this);
}

void TWDatabase::Clear()
{
    ClearSelf();
    WPath.clear();
    WDataSourceObjects.clear();
    TWPosPageObject::Clear();
}

// ---------------------------------------------------------------- TWDataSource

TWDataSource::TWDataSource(TWHTMLWindow* pg, int y, int x) : TWPosPageObject(pg, y, x)
{
    InitName(datatexts::DataSourceName, wotDataSource);
    if (WPage)
        WPage->WDataSourceList.append(this);
}

TWDataSource::~TWDataSource()
{
    const bool closing = !WPage || WPage->Destroying();
    // While the page closes its views may already be gone: not looked at.
    if (!closing)
        for (TWPosPageObject* view : QList<TWPosPageObject*>(WDataObjects))
            if (auto* link = dynamic_cast<TDataViewLink*>(view))
                link->DataSourceGone(this);
    WDataObjects.clear();
    if (WDatabase)
        WDatabase->ClearFromPrev(this);
    WDatabase = nullptr;
    ClearSelf();
}

QString TWDataSource::Folder() const { return WDatabase ? WDatabase->Folder() : QString(); }

void TWDataSource::SetValueEditor()
{
    TWPosPageObject::SetValueEditor();
    FDatabaseNames.clear();
    if (WPage)
        for (const TWPageObject* db : WPage->WDatabaseList)
            FDatabaseNames.append(db->WName);
    AddPickRow(oiiDatabase, datatexts::RowDatabase, WDatabase ? WDatabase->WName : QString(), &FDatabaseNames);
    AddEllipsisRow(oiiSQL, datatexts::RowSQL, WSQL, [this] { CreateSQLEditor(); });
    AddPickRow(oiiTable, datatexts::RowTable, WTable, &WTableList);
    AddEllipsisRow(oiiFields, datatexts::RowFields, WAssignedFields.join(QStringLiteral(", ")),
                   [this] { AssignFieldsEditor(); });
}

void TWDataSource::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPosPageObject::SetValue(sv, oi);
    switch (oi) {
    case oiiDatabase: {
        TWDatabase* db = nullptr;
        if (WPage)
            for (TWPageObject* c : WPage->WDatabaseList)
                if (c->WName == sv)
                    db = static_cast<TWDatabase*>(c);
        if (!db || db == WDatabase)
            return;
        WTable.clear();
        WAssignedFields.clear();
        LinkTo(db);
        if (!IsFromTemplate && IsShownInInspector())
            SetValueEditor();
        return;
    }
    case oiiTable: {
        if (sv == WTable)
            return;
        // The browser is asked for the table by its name in a statement.
        if (const QString problem = sv.isEmpty() ? QString() : TableNameProblem(sv, false); !problem.isEmpty()) {
            Host().ShowMessage(problem);
            SetRow(oiiTable, WTable);
            return;
        }
        WTable = sv;
        if (WTable.isEmpty()) {
            WSQL.clear();
            WAssignedFields.clear();
        } else {
            // A table chosen anew shows all its fields.
            WAssignedFields.clear();
        }
        OpenData();
        if (!WTable.isEmpty() && WDataSet.FieldCount() > 0)
            WAssignedFields = WFieldList;
        SetRow(oiiSQL, WSQL);
        SetRow(oiiFields, WAssignedFields.join(QStringLiteral(", ")));
        return;
    }
    default:
        return;
    }
}

void TWDataSource::TakeOverFrom(const TWPageObject* from, TObjectInspectorItem oi)
{
    // The statement and the fields come from dialogs, not from the row's text:
    // a copy in a dependent document takes them over from its original.
    const auto* original = dynamic_cast<const TWDataSource*>(from);
    if (!original || (oi != oiiSQL && oi != oiiFields))
        return;
    if (oi == oiiSQL) {
        WSQL = original->WSQL;
        WSQLInfo = original->WSQLInfo;
        WTable = original->WTable;
    }
    WAssignedFields = original->WAssignedFields;
    OpenData();
}

bool TWDataSource::GetJSON(TJSON& js)
{
    TWPosPageObject::GetJSON(js);
    js.GetString(QStringLiteral("database"), WDatabaseTempName);
    js.GetString(QStringLiteral("sql"), WSQL);
    getList(js, QStringLiteral("sqlSelectedTables"), WSQLInfo.SelectTables);
    QStringList fields = WSQLInfo.SelectFields;
    getList(js, QStringLiteral("sqlSelectedFields"), fields);
    if (fields != WSQLInfo.SelectFields) {
        // The aliases are part of the statement text only.
        WSQLInfo.SelectFields = fields;
        WSQLInfo.SelectFieldProperties = QList<TSelectedFieldProperty>(fields.size());
    }
    getList(js, QStringLiteral("sqlWhereSections"), WSQLInfo.WhereSections);
    getList(js, QStringLiteral("sqlOrderSections"), WSQLInfo.OrderSections);
    WSQLInfo.Flags = 0;
    bool flag = false;
    if (js.GetBoolean(QStringLiteral("sqlDistinct"), flag) && flag)
        WSQLInfo.SetFlag(IS_DISTINCT);
    flag = false;
    if (js.GetBoolean(QStringLiteral("sqlAll"), flag) && flag)
        WSQLInfo.SetFlag(IS_ALL);
    flag = false;
    if (js.GetBoolean(QStringLiteral("sqlWhere"), flag) && flag)
        WSQLInfo.SetFlag(IS_WHERE);
    js.GetString(QStringLiteral("table"), WTable);
    getList(js, QStringLiteral("fields"), WAssignedFields);
    // Lists the builder cannot have written (a lone AND, a bracket left open)
    // come from a damaged file: the record is refused, and the loader says so
    // and keeps the file from being overwritten.
    if (!IsWhereListReadable(WSQLInfo.WhereSections) || !IsOrderListReadable(WSQLInfo.OrderSections))
        return false;
    // A statement written before text operands were escaped.
    WSQL = UpgradeStatementText(WSQL, WSQLInfo.WhereSections);
    // Read while the page is loaded, or again for an undo step: the source binds
    // itself as soon as its database is there. A copy from a template waits for
    // the prefix of its database's name.
    if (!IsFromTemplate)
        relink();
    // Brought back by undo: the views that named it take it up again.
    if (IsApplyingUndo())
        LinkUpDataViews(WPage);
    return true;
}

void TWDataSource::PutJSON(TJSON& js, bool) const
{
    js.AddInteger(QStringLiteral("top"), WTop);
    js.AddInteger(QStringLiteral("left"), WLeft);
    js.AddString(QStringLiteral("database"), WDatabase ? WDatabase->WName : WDatabaseTempName);
    jsonio::PutStringArray(js, QStringLiteral("dataViewList"), namesInPageOrder(WPage, WDataObjects));
    js.AddString(QStringLiteral("sql"), WSQL);
    jsonio::PutStringArray(js, QStringLiteral("sqlSelectedTables"), WSQLInfo.SelectTables);
    jsonio::PutStringArray(js, QStringLiteral("sqlSelectedFields"), WSQLInfo.SelectFields);
    jsonio::PutStringArray(js, QStringLiteral("sqlWhereSections"), WSQLInfo.WhereSections);
    jsonio::PutStringArray(js, QStringLiteral("sqlOrderSections"), WSQLInfo.OrderSections);
    js.AddBoolean(QStringLiteral("sqlDistinct"), WSQLInfo.HasFlag(IS_DISTINCT));
    js.AddBoolean(QStringLiteral("sqlAll"), WSQLInfo.HasFlag(IS_ALL));
    js.AddBoolean(QStringLiteral("sqlWhere"), WSQLInfo.HasFlag(IS_WHERE));
    js.AddString(QStringLiteral("table"), WTable);
    jsonio::PutStringArray(js, QStringLiteral("fields"), WAssignedFields);
}

void TWDataSource::PrefixReferenceNames(const QString& prefix)
{
    if (!WDatabaseTempName.isEmpty())
        WDatabaseTempName = prefix + WDatabaseTempName;
}

void TWDataSource::relink()
{
    TWDatabase* db = nullptr;
    if (WPage && !WDatabaseTempName.isEmpty())
        for (TWPageObject* c : WPage->WDatabaseList)
            if (c->WName == WDatabaseTempName)
                db = static_cast<TWDatabase*>(c);
    // Not there (yet): a database read later in the page binds the source then.
    if (!db && !WDatabase)
        return;
    LinkTo(db);
}

void TWDataSource::ResolveReferences()
{
    if (!WDatabase)
        relink();
}

void TWDataSource::LinkTo(TWDatabase* db)
{
    if (WDatabase != db) {
        if (WDatabase)
            WDatabase->WDataSourceObjects.removeAll(this);
        WDatabase = db;
        if (db && !db->WDataSourceObjects.contains(this))
            db->WDataSourceObjects.append(this);
    }
    if (db)
        WDatabaseTempName = db->WName;
    OpenData();
}

void TWDataSource::DatabaseGone(TWDatabase* db)
{
    if (WDatabase != db)
        return;
    WDatabase = nullptr;
    if (WPage && WPage->Destroying())
        return;
    OpenData();
    if (IsShownInInspector())
        SetRow(oiiDatabase, QString());
}

void TWDataSource::FillTableList()
{
    WTableList = QStringList{QString()};
    if (WDatabase && !WDatabase->WPath.isEmpty())
        WTableList += TableFilesIn(Folder());
}

void TWDataSource::OpenData()
{
    WDataSet.ClearDefinitions();
    WFieldList.clear();
    FillTableList();
    if (WDatabase && !WDatabase->WPath.trimmed().isEmpty()) {
        const QString folder = Folder();
        if (!WTable.isEmpty()) {
            const QString file = QDir(folder).filePath(WTable);
            if (LoadTableFile(file, WDataSet)) {
                WFieldList = WDataSet.FieldNames();
                // The browser asks for the assigned fields by their names and
                // answers a name the table does not have with an error; the
                // preview shows no rows then either.
                if (!WAssignedFields.isEmpty() && WAssignedFields != WFieldList) {
                    const auto missing = std::find_if(WAssignedFields.cbegin(), WAssignedFields.cend(),
                                                      [&](const QString& f) { return WDataSet.FieldIndex(f) < 0; });
                    if (missing != WAssignedFields.cend()) {
                        Host().ShowMessage(sqlmsg::UnknownColumn(TableBaseName(WTable), *missing));
                        WDataSet.ClearDefinitions();
                    } else {
                        ApplyAssignedFields(WDataSet, WAssignedFields);
                    }
                }
                WDataSet.Open();
            } else {
                Host().ShowMessage(sqlmsg::TableNotRead(QDir::toNativeSeparators(file)));
            }
        } else if (!WSQL.isEmpty()) {
            QStringList trace;
            EvaluateSQLText(WSQLInfo, folder, WDataSet, &trace, TRowWalk::Planned, WSQL);
            SQLBuilder().AppendTrace(trace);
            WDataSet.Open();
            WAssignedFields.clear();
            WFieldList = WDataSet.FieldNames();
        }
    }
    RefreshDataViews();
}

void TWDataSource::RefreshDataViews()
{
    for (TWPosPageObject* view : QList<TWPosPageObject*>(WDataObjects))
        if (auto* link = dynamic_cast<TDataViewLink*>(view))
            link->RefreshDataView();
}

void TWDataSource::clearViewChains()
{
    while (!WDataObjects.isEmpty()) {
        const int before = WDataObjects.size();
        TWPosPageObject* head = nullptr;
        for (TWPosPageObject* view : WDataObjects)
            if (auto* link = dynamic_cast<TDataViewLink*>(view); link && link->IsChainHead()) {
                head = view;
                break;
            }
        if (!head)
            return;
        head->ClearNext();
        if (WDataObjects.size() >= before)
            return;
    }
}

void TWDataSource::ClearNext()
{
    clearViewChains();
    TWPosPageObject::ClearNext();
}

void TWDataSource::ClearSelf()
{
    if (WPage)
        WPage->WDataSourceList.removeAll(this);
}

void TWDataSource::Clear()
{
    ClearSelf();
    if (WDatabase)
        WDatabase->WDataSourceObjects.removeAll(this);
    WDatabase = nullptr;
    WDatabaseTempName.clear();
    WDataObjects.clear();
    WTableList = QStringList{QString()};
    WFieldList.clear();
    clearQuery();
    WDataSet.ClearDefinitions();
    TWPosPageObject::Clear();
}

void TWDataSource::clearQuery()
{
    WSQL.clear();
    WTable.clear();
    WAssignedFields.clear();
    WSQLInfo.SelectTables.clear();
    WSQLInfo.SelectFields.clear();
    WSQLInfo.SelectFieldProperties.clear();
    WSQLInfo.WhereSections.clear();
    WSQLInfo.OrderSections.clear();
    WSQLInfo.OpenBrackets = 0;
    WSQLInfo.Flags = 0;
}

void TWDataSource::CutPastedReferences()
{
    if (WDatabase)
        WDatabase->WDataSourceObjects.removeAll(this);
    WDatabase = nullptr;
    WDatabaseTempName.clear();
    clearQuery();
    // Empties the rows and the field lists.
    OpenData();
}

void TWDataSource::CreateSQLEditor()
{
    if (!WDatabase || WDatabase->WPath.trimmed().isEmpty())
        return;
    TCreateSQL& builder = SQLBuilder();
    builder.DatabasePath = Folder();
    builder.FormInit();
    if (builder.CloseRequested() || !Host().EditSQL(builder) || !builder.OkEnabled())
        return;
    // One undo step for the whole statement; the row commit below passes it on
    // to the copies in dependent documents.
    TChangeScope undoStep(this);
    WSQL = builder.Text();
    WSQLInfo.AssignStatement(builder.Info());
    WTable.clear();
    WAssignedFields.clear();
    OpenData();
    SetRow(oiiTable, WTable);
    SetRow(oiiFields, QString());
    SetRow(oiiSQL, WSQL);
    GetValueEditorItem2(WSQL, oiiSQL);
}

void TWDataSource::AssignFieldsEditor()
{
    // Assigned fields the table no longer has leave no rows: the dialog is
    // where they are mended.
    const bool unfit = IsTableMode() && WDataSet.FieldCount() == 0 && !WFieldList.isEmpty();
    if (!WDatabase || (!unfit && (!WDataSet.Active() || WDataSet.RecordCount() < 1)))
        return;
    // The browser runs a statement as it is; assigned fields belong to table mode.
    if (!IsTableMode()) {
        Host().Beep();
        return;
    }
    QStringList assigned = WAssignedFields;
    if (!Host().EditAssignedFields(datatexts::AssignCaption, WFieldList, assigned) || assigned == WAssignedFields
        || assigned.isEmpty())
        return;
    TChangeScope undoStep(this);
    WAssignedFields = assigned;
    OpenData();
    const QString text = WAssignedFields.join(QStringLiteral(", "));
    SetRow(oiiFields, text);
    GetValueEditorItem2(text, oiiFields);
}

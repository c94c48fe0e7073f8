#pragma once
// The two non-visual data components. A database names a folder of table files
// (".tqf"); a data source belongs to one database and delivers rows either from
// one table file (table mode) or from a SELECT statement over several (SQL
// mode). At design time the data source keeps those rows in its dataset, so
// that the data views bound to it show real values.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/dataset.h"
#include "data/sqlinfo.h"
#include "model/wobject.h"

class TWDataSource;

// What a data view (a component that shows rows of a data source) offers the
// source it is bound to. The views implement it with their own classes.
class TDataViewLink {
public:
    virtual ~TDataViewLink() = default;
    // Shows the source's rows again: the source's data changed.
    virtual void RefreshDataView() = 0;
    // The first view of a chain (it has no previous component).
    virtual bool IsChainHead() const = 0;
    // The source is going away: the view lets go of it but keeps its name, so
    // that undoing the deletion binds the view again.
    virtual void DataSourceGone(TWDataSource* source) = 0;
    // What the web-site check asks of a view: the data source it shows (a
    // follower: the one of its chain; none when unbound) and its previous
    // component (none for the head). A view that does not answer is judged by
    // whether a data source of its page lists it.
    virtual const TWDataSource* BoundDataSource() const { return nullptr; }
    virtual const TWPageObject* PreviousDataObject() const { return nullptr; }
};

// The folder a stored path names: relative to the project folder unless it is
// absolute (or holds ":", a path from Windows). "\" and "/" both separate.
QString DataFolderOf(const QString& storedPath);
// The table files of a folder, sorted by name.
QStringList TableFilesIn(const QString& folder);

class TWDatabase : public TWPosPageObject {
public:
    TWDatabase(TWHTMLWindow* pg, int y, int x);
    ~TWDatabase() override;

    QString WPath;  // as stored ("daten/"); ends with a separator once chosen
    QList<TWDataSource*> WDataSourceObjects;  // not owned

    QString Folder() const { return DataFolderOf(WPath); }

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void ResolveReferences() override;
    void ClearFromPrev(TWPosPageObject* from) override;
    void ClearSelf() override;
    void Clear() override;

    // The "Pfad" row's dialog.
    void DirectoryDlg();

private:
    // Binds the page's data sources that name this database and are unbound.
    void linkWaitingSources();
};

class TWDataSource : public TWPosPageObject {
public:
    TWDataSource(TWHTMLWindow* pg, int y, int x);
    ~TWDataSource() override;

    TWDatabase* WDatabase = nullptr;
    QString WDatabaseTempName;          // the database's name, until it is bound
    QList<TWPosPageObject*> WDataObjects;  // the bound data views, not owned
    QString WSQL;                       // SQL mode: the statement text
    QString WTable;                     // table mode: the table file name
    QStringList WTableList{QString()};  // pick list of "Tabelle": empty entry, then the folder's tables
    QStringList WAssignedFields;        // table mode: the fields shown, in order (a name may repeat)
    QStringList WFieldList;             // the fields offered: all fields of the table or the result
    TSQLInfo WSQLInfo;
    TDataSet WDataSet;                  // the design-time rows

    bool IsTableMode() const { return !WTable.isEmpty(); }
    bool IsSQLMode() const { return WTable.isEmpty() && !WSQL.isEmpty(); }
    // The folder of the bound database (empty without one).
    QString Folder() const;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    bool ValueNamesComponent(TObjectInspectorItem oi) const override { return oi == oiiDatabase; }
    void TakeOverFrom(const TWPageObject* from, TObjectInspectorItem oi) override;
    void PrefixReferenceNames(const QString& prefix) override;
    void ResolveReferences() override;
    void ClearNext() override;
    void ClearSelf() override;
    void Clear() override;
    // A pasted source keeps its place and views list but neither its database
    // nor its statement, table and fields.
    void CutPastedReferences() override;

    void FillTableList();
    // Binds the source to db (none: unbinds it) and opens its data.
    void LinkTo(TWDatabase* db);
    // The design-time rows of the current mode: the table file (reshaped to the
    // assigned fields) or the statement's result. Bound views show them again.
    void OpenData();
    void RefreshDataViews();
    // The database is deleted: the source lets go of it and keeps its statement,
    // table and fields (undoing the deletion binds it again).
    void DatabaseGone(TWDatabase* db);

    // The ellipsis of "SQL": the SQL builder.
    void CreateSQLEditor();
    // The ellipsis of "Felder": the field assignment dialog.
    void AssignFieldsEditor();

private:
    // Binds the source to the page's database of the stored name, if there is one.
    void relink();
    // Forgets the statement, its model, the table and the assigned fields.
    void clearQuery();
    // The views of a chain are cleared from its head.
    void clearViewChains();
    QStringList FDatabaseNames;  // pick list of "Datenbank"
};

// A table file changed (edited or imported): the data sources of the open
// pages and templates that read it show its new rows, as after a change of
// their database's folder; the others of its folder list it.
void ReloadTableUsers(const QString& tableFile);
// What the "Tabellen" row of a database opens: the editor's tables window for
// the database's folder (installed by the editor; without it the row beeps).
void SetTableToolHook(std::function<void(const QString& folder)> hook);

// Lets the component factory make databases and data sources (call once at start).
void InstallDataComponents();

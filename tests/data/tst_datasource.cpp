/*
 * Tests the database and data-source page components in a temporary project whose daten folder
 * holds the table files that sqlcases::WriteTables writes. init installs a fake host, which
 * records messages, beeps and dialog answers, resets the project and adds page P. Each test
 * creates components through the page, changes them by committing inspector rows with
 * qmtest::CommitRow, and checks their fields, their data set and the page's undo stack. Dialogs
 * are replaced by callbacks on the fake host, and TClicks drives the SQL builder tile by tile as a
 * user would. Page files are either saved and reloaded, or written by hand with TJSON, to check
 * how records link up after loading.
 */
#include <QtTest>

#include <QUndoStack>

#include "base/tjson.h"
#include "data/assignitems.h"
#include "data/createsql.h"
#include "data/datacomponents.h"
#include "model/inspector.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "data/sqlevaluate.h"
#include "persist/documentfile.h"
#include "persist/persisttexts.h"
#include "sqlcases.h"
#include "testsupport.h"

Q_DECLARE_METATYPE(TMsgResult)

namespace {

// Clicks through the builder: "+" of the tile of an action, after choosing
// the given entries in its combo boxes.
struct TClicks {
    // The builder the dialog callback was given, held by reference so that every click acts on
    // that same builder.
    TCreateSQL& B;
    // Returns false as soon as no tile carries the action, or the tile has no control of a chosen
    // role; otherwise it returns what Press returns. Choices are applied in the order given. If an
    // entry is not among a control's items, indexOf yields -1, and that index reaches Choose
    // unchanged.
    bool operator()(TSQLAction action, QList<QPair<TSQLRole, QString>> choices = {}, const QString& text = {})
    {
        int t = -1;
        // Keeps the last tile whose action matches, so with several such tiles the last one is
        // clicked. It runs again after each choice, so t names this action's tile even if a choice
        // changes the list of tiles.
        auto find = [&] {
            t = -1;
            for (int i = 0; i < B.Tiles().size(); ++i)
                if (B.Tiles()[i].Action == action)
                    t = i;
        };
        find();
        if (t < 0)
            return false;
        for (const auto& [role, entry] : choices) {
            const int c = B.Tiles()[t].IndexOf(role);
            if (c < 0)
                return false;
            B.Choose(t, c, int(B.Tiles()[t].Controls[c].Items.indexOf(entry)));
            find();
        }
        // An empty text leaves the edit controls as they are, which is what every click without a
        // text argument needs; a given text goes into every edit control of the tile before
        // pressing.
        if (!text.isEmpty())
            for (int c = 0; c < B.Tiles()[t].Controls.size(); ++c)
                if (B.Tiles()[t].Controls[c].Kind == TSQLControlKind::Edit)
                    B.SetEditText(t, c, text);
        return B.Press(t);
    }
};

// SELECT a.name, a.v FROM a WHERE a.v > 6 ORDER BY a.name, as a user clicks it.
bool clickStatement(TCreateSQL& b)
{
    // Each click returns false when its tile or entry is not found, and && stops at the first such
    // failure. Callers hand this result back as the dialog's answer, so a failed build is reported
    // the same way as a cancel.
    TClicks click{b};
    return click(TSQLAction::SelectTabField, {{TSQLRole::Table, "a.tqf"}, {TSQLRole::Field, "name"}})
        && click(TSQLAction::SelectTabField, {{TSQLRole::Table, "a.tqf"}, {TSQLRole::Field, "v"}})
        && click(TSQLAction::AutoFrom) && click(TSQLAction::Where)
        && click(TSQLAction::Condition, {{TSQLRole::Table, "a.tqf"}, {TSQLRole::Field, "v"}, {TSQLRole::Operator, ">"},
                                         {TSQLRole::ConditionType, "Zahl:"}},
                 "6")
        && click(TSQLAction::OrderBy) && click(TSQLAction::OrderByField, {{TSQLRole::Table, "a.tqf"}, {TSQLRole::Field, "name"}})
        && click(TSQLAction::Ende);
}

// The expectations read the result as the field names followed by one part per record, with parts
// separated by '|' and values by commas, as in "name,v|,8|Alice,12".
QString rowsText(TDataSet& ds) { return sqlcases::RowsText(ds); }

// A data source record as a page file holds it.
void addSourceRecord(TJSON& js, const QString& name, const QString& database, const QString& sql,
                     const QStringList& fields, const QStringList& where, const QString& table,
                     const QStringList& assigned)
{
    // Writes one string array under key and closes it with SetPrevContainer, so the keys that
    // follow land in the record object again and not in the array.
    auto list = [&](const QString& key, const QStringList& entries) {
        js.AddStringArray(key);
        for (const QString& e : entries)
            js.AddString(QString(), e);
        js.SetPrevContainer();
    };
    // An unnamed object is one element of the enclosing components array; the final
    // SetPrevContainer returns to that array so the next record follows this one.
    js.AddObject(QString());
    js.AddString("name", name);
    js.AddString("type", "dataSource");
    js.AddString("database", database);
    js.AddString("sql", sql);
    list("sqlSelectedFields", fields);
    list("sqlWhereSections", where);
    // The flag is derived from the list, so in a record written here the two cannot disagree.
    js.AddBoolean("sqlWhere", !where.isEmpty());
    js.AddString("table", table);
    list("fields", assigned);
    js.SetPrevContainer();
}

// The path is written exactly as passed; linkUpInBothModes passes one ending in a backslash, so
// loading has to cope with that separator.
void addDatabaseRecord(TJSON& js, const QString& name, const QString& path)
{
    js.AddObject(QString());
    js.AddString("name", name);
    js.AddString("type", "database");
    js.AddString("path", path);
    js.SetPrevContainer();
}

}  // namespace

// Databases and data sources: folder, rows, both modes, the dialogs, the page
// file records and the link-up after loading, deletion and undo.
class TestDataSource : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    // Installed by init. Tests queue the file names and answers its dialogs hand out, set dialog
    // callbacks, and read back the messages and beeps it recorded.
    TFakeHost* FHost = nullptr;
    // Page P, saved as P.tpg, on which components are created. Tests that reload point it at the
    // new page object, because the old one does not survive ResetProject.
    TWHTMLPage* FPage = nullptr;

    // The absolute folder that init fills with tables; databases refer to it by the relative path
    // daten/.
    QString tables() const { return FDir->filePath("daten"); }
    // Creates a database at 10,10 with no size of its own and sets WPath directly rather than
    // through the inspector row, so the path is stored exactly as passed. An empty path leaves the
    // database without a folder.
    TWDatabase* newDatabase(const QString& path = QStringLiteral("daten/"))
    {
        auto* db = static_cast<TWDatabase*>(FPage->CreateComponent(wotDatabase, FPage, 10, 10, 0, 0, false));
        db->WPath = path;
        return db;
    }
    // Binds the new source by committing its Datenbank row with the database's name, as a user
    // picks it. With nullptr the source stays unbound.
    TWDataSource* newSource(TWDatabase* db)
    {
        auto* s = static_cast<TWDataSource*>(FPage->CreateComponent(wotDataSource, FPage, 50, 10, 0, 0, false));
        if (db)
            qmtest::CommitRow(s, oiiDatabase, db->WName);
        return s;
    }

    // Ends the "components" array of js, saves it as a page file and loads it
    // as a page of the project.
    TWHTMLPage* loadPageFile(TJSON& js, const QString& file)
    {
        // Precondition: the components array is still js's current container. Closing it leaves
        // the top-level object with the page name and its components.
        js.SetPrevContainer();
        if (!js.Save(FDir->filePath(file)))
            return nullptr;
        auto* page = new TWHTMLPage;
        Project().PageList.append(page);
        page->WFileName = file;
        // The page joins PageList before loading, so its records are read as a page of the
        // project. A failed save or a failed load yields nullptr.
        return LoadDocument(page, false, false) ? page : nullptr;
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void createdWithRowsAndLists();
    void folderOfAPath_data();
    void folderOfAPath();
    void folderDialog_data();
    void folderDialog();
    void tableMode();
    void changingTheFolder();
    void damagedTableFileIsReported();
    void assignFieldsInTheDialog();
    void assignItemsDialog();
    void sqlModeFromTheBuilder();
    void builderNotShownWithoutFolder();
    void savedAndLoadedByteForByte();
    void linkUpInBothModes();
    void statementsFromOtherFiles();
    void tableNameAStatementCannotCarry();
    void deletingTheDatabaseKeepsTheStatement();
    void templateCopiesFollowTheirOriginal();
};

// Every test starts from a reset project rooted in a fresh temporary folder, with the tables
// written into daten. FileDir makes relative paths such as daten/ resolve there, and page P is the
// page the tests build on.
void TestDataSource::init()
{
    FHost = &qmtest::InstallFakeHost();
    qmtest::ResetProject();
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(FDir->path()).mkpath("daten"));
    QVERIFY(sqlcases::WriteTables(tables()));
    Project().FileDir = FDir->path();
    Project().FileName = QStringLiteral("t.tpr");
    FPage = qmtest::AddPage("P");
    FPage->WFileName = "P.tpg";
}

// Resets the project before the next init replaces FDir, whose destruction removes the temporary
// folder.
void TestDataSource::cleanup() { qmtest::ResetProject(); }

// Both kinds are registered, and their names are numbered per kind from 1. Each kind lands in its
// own page list, and both lists are empty again after deletion.
void TestDataSource::createdWithRowsAndLists()
{
    QVERIFY(HasComponentClass(wotDatabase));
    QVERIFY(HasComponentClass(wotDataSource));
    TWDatabase* db = newDatabase(QString());
    TWDataSource* s = newSource(nullptr);
    QCOMPARE(db->WName, QString("Datenbank1"));
    QCOMPARE(s->WName, QString("Datenquelle1"));
    QCOMPARE(FPage->WDatabaseList, QList<TWPageObject*>{db});
    QCOMPARE(FPage->WDataSourceList, QList<TWPageObject*>{s});
    // A size of 0 by 0 was requested, yet the test expects a 32 by 32 box at the given place.
    QCOMPARE(db->Bounds(), QRect(10, 10, 32, 32));
    db->SetValueEditor();
    QCOMPARE(qmtest::InspectorRows(), QStringList({"Links=10", "Name=Datenbank1", "Oben=10", "Pfad=", "Tabellen="}));
    s->SetValueEditor();
    QCOMPARE(qmtest::InspectorRows(),
             QStringList({"Datenbank=", "Felder=", "Links=50", "Name=Datenquelle1", "Oben=10", "SQL=", "Tabelle="}));
    // The source was created unbound, yet its Datenbank row already offers the page's database by
    // name.
    const int row = Inspector().FindRow(oiiDatabase);
    QCOMPARE(*Inspector().ItemAt(row)->PickList, QStringList{"Datenbank1"});
    FPage->DeleteComponent(db);
    FPage->DeleteComponent(s);
    QVERIFY(FPage->WDatabaseList.isEmpty());
    QVERIFY(FPage->WDataSourceList.isEmpty());
}

void TestDataSource::folderOfAPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("folder");  // %1: the project folder
    // Relative paths, with either separator and with surrounding blanks, resolve against the
    // project folder and end in a slash. Absolute paths keep their place, and a drive path only
    // has its separators turned. An empty path gives no folder at all.
    QTest::newRow("relative, slash") << "daten/" << "%1/daten/";
    QTest::newRow("relative, backslash") << "daten\\" << "%1/daten/";
    QTest::newRow("blanks around") << "  daten/ " << "%1/daten/";
    QTest::newRow("absolute") << "/srv/tabellen/" << "/srv/tabellen/";
    QTest::newRow("from Windows") << "C:\\Tabellen\\" << "C:/Tabellen/";
    QTest::newRow("none") << "" << "";
}

void TestDataSource::folderOfAPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    TWDatabase* db = newDatabase(stored);
    QCOMPARE(db->Folder(), folder.contains("%1") ? folder.arg(FDir->path()) : folder);
    QCOMPARE(db->WPath, stored);  // kept as it was read
    // Only rows whose path leads to daten are checked for tables. The list starts with an empty
    // entry, which is the choice of no table, followed by the five table files.
    if (stored.startsWith("daten") || stored.startsWith(" ")) {
        TWDataSource* s = newSource(db);
        QCOMPARE(s->WTableList, QStringList({"", "a.tqf", "b.tqf", "c.tqf", "d.tqf", "e.tqf"}));
    }
}

void TestDataSource::folderDialog_data()
{
    QTest::addColumn<QString>("chosen");  // %1: the project folder, %2: a folder of tables outside it
    QTest::addColumn<TMsgResult>("answer");  // to the offer to copy the tables in
    QTest::addColumn<QString>("path");
    // Inside the project the path becomes relative, and the project folder itself becomes ./. An
    // outside folder without table files is kept absolute with no question. An outside folder with
    // tables brings one question: Yes copies them into daten under the folder's own name, No keeps
    // the absolute path. An empty file name stands for a cancel.
    QTest::newRow("inside the project folder") << "%1/daten" << TMsgResult::None << "daten/";
    QTest::newRow("the project folder itself") << "%1" << TMsgResult::None << "./";
    QTest::newRow("elsewhere, without tables") << "/srv/tabellen" << TMsgResult::None << "/srv/tabellen/";
    QTest::newRow("outside, copied in") << "%2" << TMsgResult::Yes << "daten/tabellen/";
    QTest::newRow("outside, left there") << "%2" << TMsgResult::No << "%2/";
    QTest::newRow("cancelled") << "" << TMsgResult::None << "";
}

void TestDataSource::folderDialog()
{
    QFETCH(QString, chosen);
    QFETCH(TMsgResult, answer);
    QFETCH(QString, path);
    // A folder outside the project holding one table file, so that choosing it brings the copy
    // question. Its name, tabellen, becomes the name of the copy under daten.
    QTemporaryDir elsewhere;
    const QString tables = elsewhere.filePath("tabellen");
    QVERIFY(QDir().mkpath(tables));
    QFile table(tables + "/a.tqf");
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("var a = new Array(\"x\", 1, 1);");
    table.close();
    auto expand = [&](QString s) { return s.replace("%1", FDir->path()).replace("%2", tables); };
    TWDatabase* db = newDatabase(QString());
    db->SetValueEditor();
    // Cleared so that Modified afterwards reflects the dialog alone.
    Project().SetModified(FPage, false);
    // The fake host hands out the queued name as the dialog's choice. An answer is queued only for
    // the rows that expect the copy question.
    FHost->FileNames << expand(chosen);
    if (answer != TMsgResult::None)
        FHost->Answers << answer;
    const int row = Inspector().FindRow(oiiPath);
    // Runs the Pfad row's ellipsis as a click on it would.
    Inspector().ItemAt(row)->EditorProc();
    // Only a folder of tables outside the project is offered to be copied in.
    QCOMPARE(FHost->Messages.size(), answer == TMsgResult::None ? 0 : 1);
    QCOMPARE(db->WPath, expand(path));
    QCOMPARE(Inspector().ValueAt(row), expand(path));
    QCOMPARE(QFile::exists(FDir->filePath("daten/tabellen/a.tqf")), answer == TMsgResult::Yes);
    // A chosen folder marks the page modified and leaves exactly one undo step, whether or not
    // tables were copied. A cancel leaves the page untouched.
    QCOMPARE(FPage->Modified, !path.isEmpty());
    if (!path.isEmpty())
        QCOMPARE(UndoStackOf(FPage)->count(), 1);
}

void TestDataSource::tableMode()
{
    TWDatabase* db = newDatabase();
    TWDataSource* s = newSource(db);
    QCOMPARE(s->WDatabase, db);
    QCOMPARE(db->WDataSourceObjects, QList<TWDataSource*>{s});
    // Committing a table opens its rows at once. a.tqf has seven records, and all five fields are
    // assigned in file order and shown comma-separated in the Felder row.
    qmtest::CommitRow(s, oiiTable, "a.tqf");
    QVERIFY(s->IsTableMode());
    QCOMPARE(s->WDataSet.RecordCount(), 7);
    QCOMPARE(s->WAssignedFields, QStringList({"id", "name", "v", "flag", "d"}));
    QCOMPARE(s->WFieldList, s->WAssignedFields);
    QCOMPARE(Inspector().ValueOf(oiiFields), QString("id, name, v, flag, d"));
    // the empty entry leaves both modes
    s->WSQL = "SELECT a.id FROM a";
    qmtest::CommitRow(s, oiiTable, "");
    QVERIFY(s->WSQL.isEmpty());
    QVERIFY(s->WAssignedFields.isEmpty());
    QVERIFY(!s->WDataSet.Active());
    QVERIFY(FHost->Messages.isEmpty());
}

void TestDataSource::changingTheFolder()
{
    // The folder andere holds only b.tqf. Moving the database there rebuilds its sources' table
    // lists and drops their table choice, assigned fields and rows.
    QVERIFY(QDir(FDir->path()).mkpath("andere"));
    QVERIFY(QFile::copy(QDir(tables()).filePath("b.tqf"), FDir->filePath("andere/b.tqf")));
    TWDatabase* db = newDatabase();
    TWDataSource* s = newSource(db);
    qmtest::CommitRow(s, oiiTable, "a.tqf");
    qmtest::CommitRow(db, oiiPath, "andere/");
    QCOMPARE(s->WTableList, QStringList({"", "b.tqf"}));
    QVERIFY(s->WTable.isEmpty());
    QVERIFY(s->WAssignedFields.isEmpty());
    QVERIFY(!s->WDataSet.Active());
    // a second database for the source: table choice back to the empty entry
    TWDatabase* other = newDatabase();
    qmtest::CommitRow(s, oiiTable, "b.tqf");
    qmtest::CommitRow(s, oiiDatabase, other->WName);
    QCOMPARE(s->WDatabase, other);
    QVERIFY(db->WDataSourceObjects.isEmpty());
    QVERIFY(s->WTable.isEmpty());
    QCOMPARE(s->WTableList.size(), 6);
}

void TestDataSource::damagedTableFileIsReported()
{
    // A file with the table extension whose content the reader rejects. The message names it with
    // native separators, and the data set has no fields.
    QFile bad(QDir(tables()).filePath("kaputt.tqf"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("Array(\"a\", \"b\", 1, 2, 3, 2)");
    bad.close();
    TWDataSource* s = newSource(newDatabase());
    qmtest::CommitRow(s, oiiTable, "kaputt.tqf");
    QCOMPARE(FHost->Messages, QStringList{QString("Die Tabellendatei \"%1\" konnte nicht gelesen werden.")
                                              .arg(QDir::toNativeSeparators(bad.fileName()))});
    QCOMPARE(s->WDataSet.FieldCount(), 0);
}

// The dialog's list reshapes the rows; undo brings the fields back.
void TestDataSource::assignFieldsInTheDialog()
{
    TWDataSource* s = newSource(newDatabase());
    qmtest::CommitRow(s, oiiTable, "a.tqf");
    QStringList offered;
    QString caption;
    // The dialog receives the caption, the fields on offer and the assignment to edit in place,
    // and returning true accepts the edit. The answer repeats v, and the rows follow it: each
    // record shows v, id and v.
    FHost->AssignFieldsDialog = [&](const QString& c, const QStringList& available, QStringList& assigned) {
        caption = c;
        offered = available;
        assigned = {"v", "id", "v"};
        return true;
    };
    Inspector().ItemAt(Inspector().FindRow(oiiFields))->EditorProc();
    QCOMPARE(caption, QString("Tabellenfelder zuweisen"));
    QCOMPARE(offered, QStringList({"id", "name", "v", "flag", "d"}));
    QCOMPARE(s->WAssignedFields, QStringList({"v", "id", "v"}));
    QCOMPARE(Inspector().ValueOf(oiiFields), QString("v, id, v"));
    // The header and the first record, whose v is 12 and whose id is 1.
    QCOMPARE(rowsText(s->WDataSet).section('|', 0, 1), QString("v,id,v|12,1,12"));
    QCOMPARE(s->WFieldList, offered);  // all fields stay on offer
    // A single undo step restores both the assignment and the shape of the rows.
    UndoStackOf(FPage)->undo();
    QCOMPARE(s->WAssignedFields, offered);
    QCOMPARE(s->WDataSet.FieldNames(), offered);
    // SQL mode has no assigned fields: the ellipsis beeps
    s->WTable.clear();
    s->WSQL = "SELECT a.id FROM a";
    const int beeps = FHost->Beeps;
    s->AssignFieldsEditor();
    QCOMPARE(FHost->Beeps, beeps + 1);
}

void TestDataSource::assignItemsDialog()
{
    // Takes the available fields first, then the assigned ones. SelectedAvailable {2, 0} adds a
    // and then c, in the order of the available list and not of the selection, after x. The
    // current entry ends on the last one added.
    TAssignItems items({"a", "b", "c"}, {"x", "y"});
    items.SelectedAvailable = {2, 0};
    items.CurrentAssigned = 0;
    items.AddSelected();  // after the current entry, the current moving along
    QCOMPARE(items.Assigned, QStringList({"x", "a", "c", "y"}));
    QCOMPARE(items.CurrentAssigned, 2);
    items.SelectAllAvailable();
    items.CurrentAssigned = -1;
    items.AddSelected();  // at the end; a field may come twice
    QCOMPARE(items.Assigned, QStringList({"x", "a", "c", "y", "a", "b", "c"}));
    items.CurrentAssigned = 1;
    // From index 1, a moves up to index 0. A second MoveUp at the top fails, and MoveDown puts a
    // back, so the list is as before.
    QVERIFY(items.MoveUp());
    QVERIFY(!items.MoveUp());
    QVERIFY(items.MoveDown());
    QCOMPARE(items.Assigned, QStringList({"x", "a", "c", "y", "a", "b", "c"}));
    items.SelectedAssigned = {0, 1, 2, 3, 4, 5, 6};
    QVERIFY(!items.DeleteSelected());  // never the last one
    QCOMPARE(items.Assigned.size(), 7);
    // Indices are removed whatever their order: 6 (c) and 0 (x) go, which leaves five entries.
    items.SelectedAssigned = {6, 0};
    QVERIFY(items.DeleteSelected());
    QCOMPARE(items.Assigned, QStringList({"a", "c", "y", "a", "b"}));
}

void TestDataSource::sqlModeFromTheBuilder()
{
    TWDataSource* s = newSource(newDatabase());
    // Starts in table mode on b.tqf so that the switch to SQL mode and its undo can both be seen.
    // Modified is cleared so that the builder's result is seen to mark the page.
    qmtest::CommitRow(s, oiiTable, "b.tqf");
    Project().SetModified(FPage, false);
    FHost->SQLDialog = [](TCreateSQL& b) { return clickStatement(b); };
    Inspector().ItemAt(Inspector().FindRow(oiiSQL))->EditorProc();
    QCOMPARE(s->WSQL, QString("SELECT a.name, a.v FROM a WHERE a.v > 6 ORDER BY a.name"));
    // The condition a.v > 6 is kept as the four where sections that the page file stores.
    QCOMPARE(s->WSQLInfo.WhereSections, QStringList({"3=a.v", "4=1", "5=2", "6=6"}));
    QVERIFY(s->IsSQLMode());
    QVERIFY(s->WAssignedFields.isEmpty());
    // The four records whose v is above 6, ordered by name: the empty name first, and Alice before
    // alice.
    QCOMPARE(rowsText(s->WDataSet), QString("name,v|,8|Alice,12|alice,20.5|Dora \"D\",12"));
    QCOMPARE(s->WFieldList, QStringList({"name", "v"}));
    QCOMPARE(Inspector().ValueOf(oiiSQL), s->WSQL);
    QCOMPARE(Inspector().ValueOf(oiiTable), QString());
    QVERIFY(FPage->Modified);
    // the normalisation trace went to the builder's hidden memo
    QVERIFY(SQLBuilder().Trace.contains(" a.v > 6"));
    // one undo step back to table mode
    UndoStackOf(FPage)->undo();
    QCOMPARE(s->WTable, QString("b.tqf"));
    QVERIFY(s->WSQL.isEmpty());
    // b.tqf has five records, so these are the rows of the table again.
    QCOMPARE(s->WDataSet.RecordCount(), 5);
    // cancelled: nothing changes
    FHost->SQLDialog = [](TCreateSQL&) { return false; };
    s->CreateSQLEditor();
    QCOMPARE(s->WTable, QString("b.tqf"));
}

void TestDataSource::builderNotShownWithoutFolder()
{
    int shown = 0;
    // The callback counts its calls and returns false, so a shown builder changes nothing. No
    // database, a database without a path, and a folder without table files each keep the builder
    // from showing; only the daten folder lets it open.
    FHost->SQLDialog = [&](TCreateSQL&) { return ++shown, false; };
    TWDataSource* s = newSource(nullptr);
    s->CreateSQLEditor();
    TWDatabase* db = newDatabase(QString());
    qmtest::CommitRow(s, oiiDatabase, db->WName);
    s->CreateSQLEditor();
    QVERIFY(QDir(FDir->path()).mkpath("leer"));
    qmtest::CommitRow(db, oiiPath, "leer/");
    s->CreateSQLEditor();  // a folder without table files: the builder closes at once
    QCOMPARE(shown, 0);
    qmtest::CommitRow(db, oiiPath, "daten/");
    s->CreateSQLEditor();
    QCOMPARE(shown, 1);
}

// A page with a database and data sources in both modes is written the same
// way after loading it again.
void TestDataSource::savedAndLoadedByteForByte()
{
    TWDatabase* db = newDatabase();
    TWDataSource* table = newSource(db);
    qmtest::CommitRow(table, oiiTable, "a.tqf");
    // Assigned directly and applied with OpenData, giving a reordered subset (name, id) that the
    // saved record has to carry back.
    table->WAssignedFields = {"name", "id"};
    table->OpenData();
    TWDataSource* sql = newSource(db);
    FHost->SQLDialog = [](TCreateSQL& b) { return clickStatement(b); };
    sql->CreateSQLEditor();
    FPage->ID = 1;  // what loading gives the page
    FPage->WDesignModeVisible = true;
    QVERIFY(SaveDocument(FPage));
    const QByteArray first = qmtest::ReadBytes(FDir->filePath("P.tpg"));
    // dataAccessList names the page's sources in creation order, and the where sections are stored
    // as the builder left them.
    QVERIFY(first.contains("\"dataAccessList\": [ \"Datenquelle1\", \"Datenquelle2\" ]"));
    QVERIFY(first.contains("\"sqlWhereSections\": [ \"3=a.v\", \"4=1\", \"5=2\", \"6=6\" ]"));

    // The project is reset and page P is opened by name through its page info, so the second save
    // comes from objects built only from the file.
    qmtest::ResetProject();
    Project().FileDir = FDir->path();
    Project().FileName = QStringLiteral("t.tpr");
    auto info = std::make_unique<TPageInfo>();
    info->Name = "P";
    Project().PageInfoList.Add("P", "P.tpg", std::move(info));
    FPage = static_cast<TWHTMLPage*>(OpenProjectDocument(false, "P"));
    QVERIFY(FPage);
    QVERIFY(FHost->Messages.isEmpty());
    QVERIFY(SaveDocument(FPage));
    // Byte equality shows that nothing is lost, reordered or reformatted between loading and
    // saving again.
    QCOMPARE(qmtest::ReadBytes(FDir->filePath("P.tpg")), first);
}

void TestDataSource::linkUpInBothModes()
{
    // Sources before and after their database in the file; one in each mode.
    TJSON js;
    js.AddString("name", "P");
    js.AddObjectArray("components");
    auto source = [&](const QString& name, const QString& database, const QString& sql, const QStringList& fields,
                      const QStringList& where, const QString& table, const QStringList& assigned) {
        addSourceRecord(js, name, database, sql, fields, where, table, assigned);
    };
    // Q1 is read before DB exists, yet DB lists Q1 and Q2 in file order, so binding waits until
    // every record has been read.
    source("Q1", "DB", "SELECT b.y FROM b WHERE b.k > 15", {"b.tqf=y"}, {"3=b.k", "4=1", "5=2", "6=15"}, "", {});
    addDatabaseRecord(js, "DB", "daten\\");
    source("Q2", "DB", "SELECT b.y FROM b", {"b.tqf=y"}, {}, "a.tqf", {"flag", "id"});
    source("Q3", "Fehlt", "", {}, {}, "a.tqf", {});
    TWHTMLPage* page = loadPageFile(js, "L.tpg");
    QVERIFY(page);
    auto* db = static_cast<TWDatabase*>(page->GetPageComponent("DB"));
    auto* q1 = static_cast<TWDataSource*>(page->GetPageComponent("Q1"));
    auto* q2 = static_cast<TWDataSource*>(page->GetPageComponent("Q2"));
    auto* q3 = static_cast<TWDataSource*>(page->GetPageComponent("Q3"));
    QVERIFY(db && q1 && q2 && q3);
    QCOMPARE(db->WDataSourceObjects, (QList<TWDataSource*>{q1, q2}));
    // SQL mode: evaluated; the table list is there for a change of mode
    QCOMPARE(rowsText(q1->WDataSet), QString("y|x2|X2b|x9"));
    QCOMPARE(q1->WTableList.size(), 6);
    // table mode wins over a statement and shows the assigned fields
    QVERIFY(q2->IsTableMode());
    // Only flag and id are assigned. The first record shows its truth value as True and its id as
    // 1.
    QCOMPARE(rowsText(q2->WDataSet).section('|', 0, 1), QString("flag,id|True,1"));
    // The field list still offers every field of a.tqf.
    QCOMPARE(q2->WFieldList, QStringList({"id", "name", "v", "flag", "d"}));
    // a database that is not on the page: no data, the name is kept
    QVERIFY(!q3->WDatabase);
    QVERIFY(!q3->WDataSet.Active());
    QVERIFY(FHost->Messages.isEmpty());
    // Writing Q3 back keeps the name of the missing database, so saving the page does not lose it.
    TJSON out;
    q3->PutJSON(out, false);
    QVERIFY(out.GetJSONString(false).contains("\"database\": \"Fehlt\""));
}

// Page files are outside input. A where list the builder cannot have written
// (a lone AND would take every row) refuses its record with the loader's
// message, and the file is not overwritten. A statement written before text
// operands were escaped is written escaped, so that the browser reads the
// operand the model holds. Assigned fields the table no longer has give no
// rows, as the browser answers such a statement with an error, and the field
// dialog is where they are mended.
void TestDataSource::statementsFromOtherFiles()
{
    TJSON js;
    js.AddString("name", "P");
    js.AddObjectArray("components");
    addDatabaseRecord(js, "DB", "daten/");
    const QStringList cond{"3=b.y", "4=0", "5=1", "6=x2"};
    // Q1 and Q2 carry the where lists that the loader refuses; one message names both of them and
    // the file.
    addSourceRecord(js, "Q1", "DB", "SELECT b.y FROM b WHERE AND", {"b.tqf=y"}, {"7"}, "", {});
    addSourceRecord(js, "Q2", "DB", "SELECT b.y FROM b WHERE b.y = x2 OR", {"b.tqf=y"}, cond + QStringList{"8"}, "", {});
    // Q3's second operand holds a quote and a backslash that the statement in the file leaves
    // unescaped. After loading, WSQL escapes both, and only x2 matches, because no value of b.y
    // equals the second operand.
    addSourceRecord(js, "Q3", "DB", "SELECT b.y FROM b WHERE b.y = \"x2\" OR b.y = \"a\"b\\c\"", {"b.tqf=y"},
                    cond + QStringList{"8", "3=b.y", "4=0", "5=1", "6=a\"b\\c"}, "", {});
    // Q4 assigns a field that the table lacks. Loading reports the unknown column, keeps the
    // record and gives no rows.
    addSourceRecord(js, "Q4", "DB", "", {}, {}, "a.tqf", {"name", "nope"});
    TWHTMLPage* page = loadPageFile(js, "L.tpg");
    QVERIFY(page);
    QVERIFY(!page->GetPageComponent("Q1") && !page->GetPageComponent("Q2"));
    QVERIFY(!page->LoadedCompletely());  // saving does not overwrite the file
    QVERIFY(FHost->Messages.contains(
        ptexts::DamagedComponents({"Q1", "Q2"}, QDir::toNativeSeparators(FDir->filePath("L.tpg")))));

    auto* q3 = static_cast<TWDataSource*>(page->GetPageComponent("Q3"));
    QCOMPARE(q3->WSQL, QString("SELECT b.y FROM b WHERE b.y = \"x2\" OR b.y = \"a\\\"b\\\\c\""));
    QCOMPARE(rowsText(q3->WDataSet), QString("y|x2"));

    auto* q4 = static_cast<TWDataSource*>(page->GetPageComponent("Q4"));
    QVERIFY(FHost->Messages.contains(sqlmsg::UnknownColumn("a", "nope")));
    QCOMPARE(q4->WDataSet.RecordCount(), 0);
    QStringList offered;
    // The dialog still offers every field of a.tqf. Assigning name alone gives rows again, the
    // first of them Alice.
    FHost->AssignFieldsDialog = [&](const QString&, const QStringList& available, QStringList& fields) {
        offered = available;
        fields = {"name"};
        return true;
    };
    q4->AssignFieldsEditor();
    QCOMPARE(offered, QStringList({"id", "name", "v", "flag", "d"}));
    QCOMPARE(rowsText(q4->WDataSet).section('|', 0, 1), QString("name|Alice"));
}

// The "Tabelle" row refuses a table whose name a statement cannot carry.
void TestDataSource::tableNameAStatementCannotCarry()
{
    // Two copies of b.tqf whose names differ: one is a statement keyword, the other contains extra
    // dots.
    QVERIFY(QFile::copy(QDir(tables()).filePath("b.tqf"), QDir(tables()).filePath("WHERE.tqf")));
    QVERIFY(QFile::copy(QDir(tables()).filePath("b.tqf"), QDir(tables()).filePath("k.2024.tqf")));
    TWDataSource* s = newSource(newDatabase());
    QVERIFY(s->WTableList.contains("WHERE.tqf"));
    qmtest::CommitRow(s, oiiTable, "WHERE.tqf");
    // The name appears in the list but is refused on commit. The host shows TableNameProblem's
    // text, and the table choice stays empty.
    QCOMPARE(FHost->Messages, QStringList{TableNameProblem("WHERE.tqf", false)});
    QVERIFY(s->WTable.isEmpty());
    // a dot is fine in table mode: the statement names the table alone
    qmtest::CommitRow(s, oiiTable, "k.2024.tqf");
    QCOMPARE(s->WTable, QString("k.2024.tqf"));
    QCOMPARE(s->WDataSet.RecordCount(), 5);
}

void TestDataSource::deletingTheDatabaseKeepsTheStatement()
{
    TWDatabase* db = newDatabase();
    TWDataSource* s = newSource(db);
    FHost->SQLDialog = [](TCreateSQL& b) { return clickStatement(b); };
    s->CreateSQLEditor();
    // The statement survives deleting the database, but the rows close without it. Undo brings
    // back a new database object, found by name, and the source is bound to it again with its four
    // rows.
    const QString sql = s->WSQL;
    FPage->ActPageComponent = db;
    FPage->DeleteActComponent();
    QVERIFY(!s->WDatabase);
    QCOMPARE(s->WSQL, sql);
    QVERIFY(!s->WDataSet.Active());
    UndoStackOf(FPage)->undo();
    auto* back = static_cast<TWDatabase*>(FPage->GetPageComponent("Datenbank1"));
    QVERIFY(back);
    QCOMPARE(s->WDatabase, back);
    QCOMPARE(back->WDataSourceObjects, QList<TWDataSource*>{s});
    QCOMPARE(s->WDataSet.RecordCount(), 4);
    // deleting the source takes it off its database; undo binds it again
    FPage->ActPageComponent = s;
    FPage->DeleteActComponent();
    QVERIFY(back->WDataSourceObjects.isEmpty());
    UndoStackOf(FPage)->undo();
    // Undo creates a new source object as well, so it is looked up by name rather than through s.
    auto* again = static_cast<TWDataSource*>(FPage->GetPageComponent("Datenquelle1"));
    QVERIFY(again);
    QCOMPARE(back->WDataSourceObjects, QList<TWDataSource*>{again});
    QCOMPARE(again->WDataSet.RecordCount(), 4);
}

// A template's database and data source have copies in the page; the copy of
// the source uses the copy of the database and follows the statement.
void TestDataSource::templateCopiesFollowTheirOriginal()
{
    // Resetting drops page P from init. The page made here uses template V, and components created
    // on the template appear in the page under names prefixed with V_.
    qmtest::ResetProject();
    Project().FileDir = FDir->path();
    TWHTMLTemplate* tpl = qmtest::AddTemplate("V");
    TWHTMLPage* page = qmtest::AddPage("P", "V");
    auto* db = static_cast<TWDatabase*>(tpl->CreateComponent(wotDatabase, tpl, 10, 10, 0, 0, false));
    auto* s = static_cast<TWDataSource*>(tpl->CreateComponent(wotDataSource, tpl, 10, 50, 0, 0, false));
    qmtest::CommitRow(db, oiiPath, "daten/");
    qmtest::CommitRow(s, oiiDatabase, db->WName);
    auto* copyDb = static_cast<TWDatabase*>(page->GetPageComponent("V_Datenbank1"));
    auto* copy = static_cast<TWDataSource*>(page->GetPageComponent("V_Datenquelle1"));
    QVERIFY(copyDb && copy);
    QCOMPARE(copy->WDatabase, copyDb);
    FHost->SQLDialog = [](TCreateSQL& b) { return clickStatement(b); };
    // The source is made the inspector's object before its builder runs.
    s->SetValueEditor();
    s->CreateSQLEditor();
    // The copy takes over the template's statement with the same four rows. A later table choice
    // moves the copy to c.tqf's six records as well.
    QCOMPARE(copy->WSQL, s->WSQL);
    QCOMPARE(copy->WDataSet.RecordCount(), 4);
    qmtest::CommitRow(s, oiiTable, "c.tqf");
    QCOMPARE(copy->WTable, QString("c.tqf"));
    QCOMPARE(copy->WDataSet.RecordCount(), 6);
}

// The test class declares Q_OBJECT inside this .cpp file, so its moc output is included right
// after it.
QM_TEST_MAIN(TestDataSource)
#include "tst_datasource.moc"

/*
 * Checks the scripts written for data sources, and the table files copied beside the page. Each
 * test gets a fresh saved project whose daten folder holds the sqlcases tables, plus a page named
 * P. Sources are placed on that page with a database pointing at daten/, and the site is built
 * with BuildWebsite. The generated P.js and P.htm are read back line by line. The browser part
 * opens the built page through datapage::Run with a probe script and compares its report with the
 * editor's result rows.
 */
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "../data/sqlcases.h"
#include "data/datacomponents.h"
#include "data/tablefile.h"
#include "datapage.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/datascripts.h"

// The scripts of the data sources: the shared declarations, the query of
// each source with its statement written so that the browser gets it back
// exactly, the chain of callbacks, and the files beside the page: the query
// library, the tables a statement names and their companion scripts.
class TestDataScripts : public QObject {
    Q_OBJECT
    std::unique_ptr<sitetest::TSavedProject> FProject;
    // The page P that init creates; every helper places its components here.
    TWHTMLPage* FPage = nullptr;

    // The default path is the folder init fills with tables. An empty path gives a database
    // without a folder, which sourcesWithoutQuery uses.
    TWDatabase* newDatabase(const QString& path = QStringLiteral("daten/"))
    {
        auto* db = static_cast<TWDatabase*>(FPage->CreateComponent(wotDatabase, FPage, 10, 10, 0, 0, false));
        db->WPath = path;
        return db;
    }
    TWDataSource* sqlSource(TWDatabase* db, const TSQLStatementWriter& w)
    {
        // Binds the source to the database through CommitRow, sets the statement and its info, and
        // opens the data, so WDataSet holds the editor's rows for the later browser comparison.
        auto* s = static_cast<TWDataSource*>(FPage->CreateComponent(wotDataSource, FPage, 50, 10, 0, 0, false));
        qmtest::CommitRow(s, oiiDatabase, db->WName);
        s->WSQL = w.Text;
        s->WSQLInfo = w.Info;
        s->OpenData();
        return s;
    }
    QStringList script(const QString& page = "P") const
    {
        // Reads the page's generated script from the site's javascript folder.
        return sitetest::ReadGenerated(FProject->Site() + "/javascript/" + page + ".js");
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        FProject = std::make_unique<sitetest::TSavedProject>();
        QVERIFY(QDir(FProject->Dir.path()).mkpath("daten"));
        // The tables are written anew for each test, so no test sees another's changes.
        QVERIFY(sqlcases::WriteTables(FProject->Dir.filePath("daten")));
        FPage = qmtest::AddPage("P");
    }
    void cleanup()
    {
        qmtest::ResetProject();
        // Resets the project before the saved project is dropped.
        FProject.reset();
    }

    void scriptStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "Köln 2024" << "\"Köln 2024\"";
        QTest::newRow("quotes and backslash") << "O'Neil \"x\" \\" << "\"O\\'Neil \\\"x\\\" \\\\\"";
        QTest::newRow("line ends and tab") << "a\r\nb\tc" << "\"a\\r\\nb\\tc\"";
        // Nothing is left out: the page compares these texts with table values.
        QTest::newRow("controls kept") << QString("a") + QChar(1) + QChar(0x7F) << "\"a\\u0001\\u007F\"";
        QTest::newRow("markup") << "</script><b>&" << "\"\\u003C/script\\u003E\\u003Cb\\u003E\\u0026\"";
        QTest::newRow("line separators") << QString(QChar(0x2028)) + QChar(0x2029) << "\"\\u2028\\u2029\"";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << "\"\\uD800x\"";
        QTest::newRow("pair stays") << QString::fromUtf8("😀") << QString::fromUtf8("\"😀\"");
    }
    void scriptStrings()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(datascripts::ScriptString(text), literal);
    }

    void everyPieceItNeedsExists()
    {
        // Every piece the page script refers to by name must be available.
        const QStringList names = datascripts::PieceNames();
        for (const char* wanted : {"dataLabelSetData", "dataMemoSetData", "dataListBoxSetData", "dataRadioGroupSetData",
                                   "dataBarChartSetData", "dataViewChange", "HTMLToText", "editParameters"})
            QVERIFY2(names.contains(wanted), wanted);
        QFile file(datascripts::FunctionsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // A line starting with //@ that says needs lists, separated by blanks, the pieces that
        // piece depends on. Each one must be known to PieceNames, or a page would call an
        // undefined function.
        for (const QString& line : text.split('\n'))
            if (line.startsWith("//@ ") && line.contains(" needs "))
                for (const QString& need : line.section(" needs ", 1).trimmed().split(' '))
                    QVERIFY2(names.contains(need), qPrintable(line));
        // A function is written the way the page script calls it.
        QCOMPARE(datascripts::PieceLines("HTMLToText"),
                 QStringList({"function HTMLToText(h) {", "  var d = document.createElement(\"div\");",
                              "  d.innerHTML = h;", "  return d.innerText;", "}"}));
    }

    // Two data sources, the second over a join whose conditions hold quotes
    // and a backslash: the declarations come first, each callback starts the
    // next query, the join's tables are copied with their companion scripts,
    // and in the browser every source holds the rows the editor shows.
    void twoSourcesChainedAndJoinCopied()
    {
        TWDatabase* db = newDatabase();
        TSQLStatementWriter plain;
        plain.AddSelectField("a.tqf", "id");
        plain.AddSelectField("a.tqf", "name");
        plain.AutoFrom();
        plain.Where();
        // The literal holds a single quote, a backslash and double quotes, which the statement
        // must carry into the script unchanged.
        plain.Condition("a.tqf", "name", coUnequal, ctString, "O'Neil \\ \"D\"");
        TWDataSource* first = sqlSource(db, plain);
        TSQLStatementWriter join;
        join.AddSelectField("a.tqf", "name");
        join.AddSelectField("b.tqf", "y");
        join.AutoFrom();
        join.Where();
        // ctField compares with a column of b.tqf, which makes this a join and brings b.tqf among
        // the copied tables.
        join.Condition("a.tqf", "id", coEqual, ctField, "b.id");
        join.And();
        join.Condition("a.tqf", "name", coUnequal, ctString, "bob");
        join.OrderBy();
        join.OrderByField("b.tqf", "y");
        TWDataSource* second = sqlSource(db, join);
        // Both sources must hold rows, so the browser comparison at the end compares real data.
        QVERIFY(first->WDataSet.RecordCount() > 2);
        QVERIFY(second->WDataSet.RecordCount() > 0);
        QVERIFY(BuildWebsite(false));

        const QStringList js = script();
        // The shared declarations come first, then one block per source, with the first source
        // named Datenquelle1 and the second Datenquelle2.
        QCOMPARE(js.mid(0, 10),
                 QStringList({"tabloq.setTableCache(false);", "var dataSourceList = new Object();",
                              "var ActiveDataMenuItem = \"\";", "",
                              "dataSourceList[\"Datenquelle1\"] = new Object();",
                              "dataSourceList[\"Datenquelle1\"][\"DataViewObjects\"] = new Object();",
                              "dataSourceList[\"Datenquelle1\"][\"Data\"] = new Array();", "",
                              "dataSourceList[\"Datenquelle2\"] = new Object();",
                              "dataSourceList[\"Datenquelle2\"][\"DataViewObjects\"] = new Object();"}));
        // The first source's callback stores its rows and then starts the second query, naming
        // Datenquelle2Init as its callback, so the queries run one after the other.
        const int callback = js.indexOf("function Datenquelle1Init(t) {");
        QVERIFY(callback > 0);
        // ScriptString escapes the single quote, so the body can sit between single quotes here.
        QCOMPARE(js.mid(callback, 5),
                 QStringList({"function Datenquelle1Init(t) {", "  dataSourceList[\"Datenquelle1\"][\"Data\"] = t;",
                              "  tabloq.query('" + datascripts::ScriptStringBody(join.Text) + "', \"Datenquelle2Init\");",
                              "}", ""}));
        // The chain starts in onloadFunction, the last four lines of the file, which sets the
        // table folder and runs the first query.
        QCOMPARE(js.mid(js.size() - 4),
                 QStringList({"function onloadFunction()\t{", "  tabloq.tablePath = \"tqf/\";",
                              "  tabloq.query('" + datascripts::ScriptStringBody(plain.Text) + "', \"Datenquelle1Init\");",
                              "}"}));
        const QStringList html = sitetest::ReadGenerated(FProject->Site() + "/P.htm");
        // The library is linked once, however many sources use it.
        QCOMPARE(html.count("<script src=\"javascript/tabloq.js\" type=\"text/javascript\"></script>"), 1);
        QVERIFY(html.contains("<body onLoad=\"onloadFunction()\">"));

        const QString site = FProject->Site();
        // Only the tables a statement names are copied, each with its .js companion, byte for byte
        // like the project's own files.
        QCOMPARE(QDir(site + "/tqf").entryList(QDir::Files), QStringList({"a.tqf", "a.tqf.js", "b.tqf", "b.tqf.js"}));
        QCOMPARE(qmtest::ReadBytes(site + "/tqf/b.tqf"), qmtest::ReadBytes(FProject->Dir.filePath("daten/b.tqf")));
        QFile library(site + "/javascript/tabloq.js");
        // The copy must be writable by its owner, so a later build can replace it.
        QVERIFY(library.permissions() & QFileDevice::WriteOwner);
        QVERIFY(library.open(QIODevice::ReadOnly));
        QFile resource(datascripts::LibraryFile());
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QCOMPARE(library.readAll(), resource.readAll());

        // The browser part comes last, so the file checks above still run where no browser is
        // installed.
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // The probe returns both sources' rows, which are compared with the editor's rows in the
        // JSON form ResultRows gives.
        const datapage::TRun run = datapage::Run(site, "P", "return { a: dataSourceList.Datenquelle1.Data,"
                                                            " b: dataSourceList.Datenquelle2.Data };");
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        QCOMPARE(run.Report["a"].toArray(), sqlcases::ResultRows(first->WDataSet));
        QCOMPARE(run.Report["b"].toArray(), sqlcases::ResultRows(second->WDataSet));
    }

    // A data source without a database writes nothing; one whose database has
    // no folder, or that has neither table nor statement, is declared for its
    // views but starts no query, so that the chain of the others stays whole.
    void sourcesWithoutQuery()
    {
        auto* orphan = static_cast<TWDataSource*>(FPage->CreateComponent(wotDataSource, FPage, 50, 10, 0, 0, false));
        QVERIFY(orphan);
        TWDatabase* noFolder = newDatabase(QString());
        auto* unbound = static_cast<TWDataSource*>(FPage->CreateComponent(wotDataSource, FPage, 90, 10, 0, 0, false));
        qmtest::CommitRow(unbound, oiiDatabase, noFolder->WName);
        QVERIFY(BuildWebsite(false));
        const QStringList js = script();
        // The orphan's name must not appear anywhere in the script.
        QVERIFY(!js.join('\n').contains(orphan->WName));
        QVERIFY(js.contains("dataSourceList[\"" + unbound->WName + "\"] = new Object();"));
        // No source starts a query, so neither a callback nor an onload function is written.
        QVERIFY(!js.join('\n').contains("Init(t)"));
        QVERIFY(!js.join('\n').contains("onloadFunction"));
    }
};

QM_TEST_MAIN(TestDataScripts)
#include "tst_datascripts.moc"

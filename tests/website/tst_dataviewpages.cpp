/*
 * Builds pages with data views over two small tables and compares what the editor computes with
 * what the browser shows for the built page. init writes the tables into daten for each test, and
 * the helpers chain. create places a component, database adds one pointing at daten/, and
 * tableSource and sqlSource bind a source to it by table or by statement; joinSource builds the
 * join several tests share. The editor's values are taken first, by selecting entries or
 * committing rows, as the reference. The site is then built, and datapage::Run executes a probe
 * script in the page and returns its report for comparison.
 */
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include "data/datacomponents.h"
#include "data/dataviews.h"
#include "datapage.h"
#include "model/barchart.h"
#include "model/menus.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/datascripts.h"
#include "website/emitters.h"
#include "website/websitetexts.h"

namespace {

// Countries and towns with texts a page script could trip over: quotes, a
// backslash, markup, two blanks, no value.
const QMap<QString, QString> tables{
    {"laender.tqf", "var laender = new Array(\"Land\", \"Name\", \"EU\",\n"
                    " \"DE\", \"Deutschland\", true,\n"
                    " \"FR\", \"Frankreich\", true,\n"
                    " \"IE\", \"O'Brien \\\\ \\\"Land\\\"\", false,\n"
                    " \"XX\", \"Leer  Land\", false,\n"
                    " 3);\n"},
    {"orte.tqf", "var orte = new Array(\"Stadt\", \"Land\", \"Einwohner\", \"Notiz\",\n"
                 " \"Hamburg\", \"DE\", 1.9, \"<b>Hafen</b>\",\n"
                 " \"Berlin\", \"DE\", 3.7, \"Hauptstadt\",\n"
                 " \"Paris\", \"FR\", 2.1, null,\n"
                 " \"Lyon\", \"FR\", 0.52, \"\",\n"
                 " \"Cork\", \"IE\", 0.2, \"a  b\",\n"
                 " \"Dublin Süd\", \"IE\", null, \"x\\\\y\",\n"
                 " 4);\n"},
};

// What the page shows as text: a non-breaking space is the blank it stands for.
QString shown(QString text) { return text.replace(QChar(0xA0), QLatin1Char(' ')); }

}  // namespace

// Pages with data views built and opened in the browser: the script's
// declarations and entries, and, with the editor as the reference, the
// values the views show, a selection cascading to the followers, the data
// table, the chart, and the data menu's links with the parameters they pass.
class TestDataViewPages : public QObject {
    Q_OBJECT
    std::unique_ptr<sitetest::TSavedProject> FProject;
    // The page P that init creates; create uses it when no document is given.
    TWHTMLPage* FPage = nullptr;
    TWDatabase* FDatabase = nullptr;

    // Places a 150 by 100 component of the given kind on doc, or on P when doc is null; the cast
    // relies on kind creating a T.
    template <typename T>
    T* create(TWebObjectType kind, TWHTMLWindow* doc = nullptr, int y = 10, int x = 10)
    {
        doc = doc ? doc : FPage;
        return static_cast<T*>(doc->CreateComponent(kind, doc, y, x, 150, 100, false));
    }
    // Each call adds a new database whose path daten/ is set through CommitRow.
    TWDatabase* database(TWHTMLWindow* doc)
    {
        auto* db = create<TWDatabase>(wotDatabase, doc);
        qmtest::CommitRow(db, oiiPath, "daten/");
        return db;
    }
    // A table-mode source: a fresh database on doc, then the source bound to it and to the table
    // file by name.
    TWDataSource* tableSource(TWHTMLWindow* doc, const QString& table)
    {
        TWDatabase* db = database(doc);
        auto* s = create<TWDataSource>(wotDataSource, doc);
        qmtest::CommitRow(s, oiiDatabase, db->WName);
        qmtest::CommitRow(s, oiiTable, table);
        return s;
    }
    // A data source in SQL mode over the statement.
    TWDataSource* sqlSource(const TSQLStatementWriter& statement)
    {
        // Like tableSource but on P only. The statement and its info are set directly, and
        // OpenData fills WDataSet with the editor's rows.
        TWDatabase* db = database(FPage);
        auto* s = create<TWDataSource>(wotDataSource);
        qmtest::CommitRow(s, oiiDatabase, db->WName);
        s->WSQL = statement.Text;
        s->WSQLInfo = statement.Info;
        s->OpenData();
        return s;
    }
    // Joins orte with laender on Land, selecting Einwohner, Name, Stadt and Notiz in that order.
    // This differs from both tables' own order, so views must find fields by name. Each of the six
    // towns has a country, so the join gives six rows.
    TWDataSource* joinSource()
    {
        TSQLStatementWriter join;
        join.AddSelectField("orte.tqf", "Einwohner");
        join.AddSelectField("laender.tqf", "Name");
        join.AddSelectField("orte.tqf", "Stadt");
        join.AddSelectField("orte.tqf", "Notiz");
        join.AutoFrom();
        join.Where();
        join.Condition("laender.tqf", "Land", coEqual, ctField, "orte.Land");
        return sqlSource(join);
    }
    QStringList script(const QString& page) const
    {
        return sitetest::ReadGenerated(FProject->Site() + "/javascript/" + page + ".js");
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        FProject = std::make_unique<sitetest::TSavedProject>();
        QVERIFY(QDir(FProject->Dir.path()).mkpath("daten"));
        // Writes each table as UTF-8 so the umlaut in Dublin Süd reads back the same.
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            QFile f(FProject->Dir.filePath("daten/" + it.key()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(it.value().toUtf8());
        }
        FPage = qmtest::AddPage("P");
    }
    void cleanup()
    {
        qmtest::ResetProject();
        FProject.reset();
    }

    // One number format per page: with the project's decimal comma a data
    // label and a data table show "1,9" in the editor and in the browser,
    // and so do the chart's values.
    void numbersTakeTheProjectsSeparator()
    {
        // Set before any view exists, so the label and the table compute their texts with the
        // comma.
        Project().DecimalSeparator = u',';
        TWDataSource* s = tableSource(FPage, "orte.tqf");
        auto* label = create<TWDataLabel>(wotDataLabel);
        qmtest::CommitRow(label, oiiDataSource, s->WName);
        qmtest::CommitRow(label, oiiDataField, "Einwohner");
        auto* table = create<TWDataTableView>(wotDataTableView);
        qmtest::CommitRow(table, oiiDataSource, s->WName);
        QCOMPARE(label->WText, QStringLiteral("1,9"));
        // Row 0 holds the column names, so row 1 is Hamburg and column 2 its Einwohner value of
        // 1.9.
        QCOMPARE(table->WContent.value(1).value(2), QStringLiteral("1,9"));
        auto* chart = create<TWBarChart>(wotBarChart);
        // A plain chart filled by hand: its one value, 84.4, must appear as 84,4 among the
        // layout's texts.
        chart->WTextValues = {"A"};
        chart->WDoubleValues = {84.4};
        chart->WColorValues = QVector<TColor>{0};
        chart->WValueCount = 1;
        QVERIFY(chart->Layout().Texts.contains("84,4"));
        QVERIFY(BuildWebsite(false));
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // Reads the label's text and the Hamburg cell as the browser shows them.
        const datapage::TRun run = datapage::Run(
            FProject->Site(), "P",
            "return { label: document.getElementById('" + label->WName + "').textContent,"
            " cell: document.getElementById('" + table->WName + "').rows[1].cells[2].textContent };");
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        QCOMPARE(run.Report["label"].toString(), QStringLiteral("1,9"));
        QCOMPARE(run.Report["cell"].toString(), QStringLiteral("1,9"));
    }

    // Two lists and a label (and a text area) over a join whose columns come
    // in another order than the lists use them: every choice in the first
    // list gives, in the browser, the towns and the value the editor shows.
    void designTimeEqualsBrowser()
    {
        TWDataSource* s = joinSource();
        QVERIFY(s->WDataSet.RecordCount() == 6);
        auto* countries = create<TWDataListBox>(wotDataListBox);
        auto* towns = create<TWDataListBox>(wotDataListBox);
        auto* label = create<TWDataLabel>(wotDataLabel);
        auto* memo = create<TWDataMemo>(wotDataMemo);
        // Every town once, in descending order.
        auto* sorted = create<TWDataRadioGroup>(wotDataRadioGroup);
        qmtest::CommitRow(sorted, oiiDataSource, s->WName);
        qmtest::CommitRow(sorted, oiiDataField, "Stadt");
        qmtest::CommitRow(sorted, oiiSorted, "Ja");
        qmtest::CommitRow(sorted, oiiSortOrder, "absteigend");
        qmtest::CommitRow(countries, oiiDataSource, s->WName);
        qmtest::CommitRow(countries, oiiDataField, "Name");
        // towns follows countries, and the label and the memo follow towns, so a choice in
        // countries cascades down this chain.
        qmtest::CommitRow(towns, oiiPrevDataObject, countries->WName);
        qmtest::CommitRow(towns, oiiDataField, "Stadt");
        qmtest::CommitRow(label, oiiPrevDataObject, towns->WName);
        qmtest::CommitRow(label, oiiDataField, "Einwohner");
        qmtest::CommitRow(memo, oiiPrevDataObject, towns->WName);
        qmtest::CommitRow(memo, oiiDataField, "Notiz");
        const int n = int(countries->WEntries.size());
        // Three countries: XX has no town and drops out of the join.
        QCOMPARE(n, 3);

        QJsonArray expected;
        // The editor's reference per choice: the town list and the label value after selecting
        // country i.
        for (int i = 0; i < n; ++i) {
            DataViewSelect(countries, i);
            expected.append(QJsonObject{{"towns", QJsonArray::fromStringList(towns->WEntries)},
                                        {"label", label->WText}});
        }
        // The site is built with the third country selected, so the browser's start state must
        // match expected[2].
        DataViewSelect(countries, 2);
        const QJsonObject start = expected[2].toObject();
        QVERIFY(BuildWebsite(false));

        // The shared declarations are inserted at the top as they are first needed.
        const QStringList js = script("P");
        QCOMPARE(js.mid(0, 6), QStringList({"var dataViewList = new Object();", "var afterLoad = true;",
                                            "tabloq.setTableCache(false);", "var dataSourceList = new Object();",
                                            "var ActiveDataMenuItem = \"\";", ""}));
        // The label's entry, key for key: the filters name the column the
        // editor filters on, a text value quoted.
        const QString head = "dataViewList[\"" + label->WName + "\"]";
        const int at = js.indexOf(head + " = new Object();");
        QVERIFY(at > 0);
        // Thirteen lines follow the declaration. DataFieldIndex is 0 because Einwohner is the
        // join's first column, and the filters' Index values 2 and 1 are the positions of Stadt
        // and Name.
        QCOMPARE(js.mid(at + 1, 13),
                 QStringList({head + "[\"DataViewType\"] = \"DataLabel\";", head + "[\"DataSource\"] = \"" + s->WName + "\";",
                              head + "[\"MaskHTML\"] = true;", head + "[\"TrueText\"] = \"Ja\";",
                              head + "[\"FalseText\"] = \"Nein\";", head + "[\"NextDataObjectList\"] = new Object();",
                              head + "[\"DataField\"] = \"Einwohner\";", head + "[\"DataFieldIndex\"] = 0;",
                              head + "[\"DataType\"] = \"Float\";",
                              head + "[\"FieldValue\"] = \"" + label->WText + "\";",
                              head + "[\"Filter\"] = new Object();",
                              head + "[\"Filter\"][\"" + towns->WName + "\"] = {\"Index\": 2, \"Value\": \""
                                  + towns->WDataView->WFieldValue + "\", \"Field\": \"Stadt\", \"DataType\": \"WideString\"};",
                              head + "[\"Filter\"][\"" + countries->WName + "\"] = {\"Index\": 1, \"Value\": \""
                                  + datascripts::ScriptStringBody(countries->WDataView->WFieldValue)
                                  + "\", \"Field\": \"Name\", \"DataType\": \"WideString\"};"}));
        // The select calls dataViewChange with its own name when it changes, the same call the
        // probe makes below.
        QVERIFY(sitetest::ReadGenerated(FProject->Site() + "/P.htm")
                    .contains("<select id=\"" + countries->WName + "\" name=\"" + countries->WName
                              + "\" size=\"" + QString::number(countries->VisibleEntries())
                              + "\" aria-label=\"" + countries->WName + "\" onchange=\"dataViewChange('"
                              + countries->WName + "')\">"));

        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // Setting selectedIndex from script fires no change event, so the probe calls
        // dataViewChange itself after each selection and then records the state.
        const QString probe =
            "function state() { var t = document.getElementById('" + towns->WName + "'), towns = [];"
            " for (var k = 0; k < t.options.length; k++) towns.push(t.options[k].textContent);"
            " return { towns: towns, label: dataViewList['" + label->WName + "'].FieldValue,"
            " labelText: document.getElementById('" + label->WName + "').textContent,"
            " memo: document.getElementById('" + memo->WName + "').value,"
            " memoValue: dataViewList['" + memo->WName + "'].FieldValue }; }"
            " var r = { start: state(), each: [], sorted: [] }; var c = document.getElementById('" + countries->WName + "');"
            " var g = document.getElementById('" + sorted->WName + "').getElementsByTagName('label');"
            " for (var k = 0; k < g.length; k++) r.sorted.push(g[k].textContent);"
            " for (var i = 0; i < c.options.length; i++) { c.selectedIndex = i; dataViewChange('" + countries->WName + "');"
            " r.each.push(state()); } return r;";
        const datapage::TRun run = datapage::Run(FProject->Site(), "P", probe);
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QVERIFY2(run.Errors.isEmpty(), qPrintable(run.Errors.join('\n')));
        const QJsonObject got = run.Report.toObject();
        QCOMPARE(got["start"]["towns"].toArray(), start["towns"].toArray());
        QCOMPARE(got["start"]["label"].toString(), start["label"].toString());
        // The radio group's labels must come in the editor's item order, which checks the
        // descending sort in the browser.
        QCOMPARE(got["sorted"].toArray(), QJsonArray::fromStringList(sorted->WItemList));
        const QJsonArray each = got["each"].toArray();
        QCOMPARE(each.size(), n);
        for (int i = 0; i < n; ++i) {
            const QJsonObject e = each[i].toObject(), x = expected[i].toObject();
            // The town list, the label's FieldValue and its shown text (with blanks restored) must
            // all equal the editor's values for that country.
            QCOMPARE(e["towns"].toArray(), x["towns"].toArray());
            QCOMPARE(e["label"].toString(), x["label"].toString());
            QCOMPARE(shown(e["labelText"].toString()), x["label"].toString());
            // The text area holds the value as text, markup and all.
            QCOMPARE(e["memo"].toString(), e["memoValue"].toString());
        }
    }

    // A join that takes "Land" from both tables, once under another name: the
    // label on a column the browser names otherwise than the editor (the
    // editor keeps the column's own name where the statement gives it another)
    // still shows the editor's value.
    void columnNamedOtherwise_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::newRow("named twice") << QString();
        QTest::newRow("named with AS") << QString("Herkunft");
    }
    void columnNamedOtherwise()
    {
        QFETCH(QString, alias);
        TSQLStatementWriter join;
        join.AddSelectField("laender.tqf", "Land");
        join.AddSelectField("orte.tqf", "Stadt");
        join.AddSelectField("orte.tqf", "Land");
        // With an alias, the third field gets the name; without one, both Land columns keep their
        // own name.
        if (!alias.isEmpty())
            join.As(alias);
        join.AutoFrom();
        join.Where();
        join.Condition("laender.tqf", "Land", coEqual, ctField, "orte.Land");
        TWDataSource* s = sqlSource(join);
        const QStringList names = s->WDataSet.FieldNames();
        QCOMPARE(names.size(), 3);
        // The editor's names must tell the two Land columns apart, and the label is bound to the
        // third.
        QVERIFY(names[0] != names[2]);
        auto* label = create<TWDataLabel>(wotDataLabel);
        qmtest::CommitRow(label, oiiDataSource, s->WName);
        qmtest::CommitRow(label, oiiDataField, names[2]);
        // A real value, neither empty nor the NULL marker, so the comparison with the browser
        // shows something.
        QVERIFY(!label->WText.isEmpty() && label->WText != "[NULL]");
        QVERIFY(BuildWebsite(false));
        const datapage::TRun run = datapage::Run(
            FProject->Site(), "P", "return document.getElementById('" + label->WName + "').textContent;");
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        QCOMPARE(run.Report.toString(), label->WText);
    }

    // The data table shows the column names and then the rows as the editor
    // does, values as text; the chart draws its bars.
    void dataTableAndChart()
    {
        TWDataSource* s = tableSource(FPage, "orte.tqf");
        auto* table = create<TWDataTableView>(wotDataTableView);
        qmtest::CommitRow(table, oiiDataSource, s->WName);
        // Seven rows: the column names plus the six towns.
        QCOMPARE(table->WRowCount, 7);
        auto* chart = create<TWDataBarChart>(wotDataBarChart, FPage, 300, 400);
        qmtest::CommitRow(chart, oiiDataSource, s->WName);
        QVERIFY(BuildWebsite(false));
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // Pixels with non-zero alpha count as drawn, so a chart that paints nothing fails the
        // check of more than 100.
        const QString probe =
            "var t = document.getElementById('" + table->WName + "'), rows = [];"
            " for (var i = 0; i < t.rows.length; i++) { var r = [];"
            " for (var j = 0; j < t.rows[i].cells.length; j++) r.push(t.rows[i].cells[j].textContent); rows.push(r); }"
            " var cv = document.getElementById('" + chart->WName + "'), px = cv.getContext('2d')"
            ".getImageData(0, 0, cv.width, cv.height).data, drawn = 0;"
            " for (var k = 3; k < px.length; k += 4) if (px[k] > 0) drawn++;"
            " return { rows: rows, bold: t.getElementsByTagName('b').length, drawn: drawn };";
        // From disk and over http.
        const browserrun::THttpSite server(FProject->Site());
        QVERIFY(!server.Url().isEmpty());
        // An empty base opens the page from disk and the server URL opens it over http, so the
        // table files must load both ways.
        for (const QString& base : {QString(), server.Url()}) {
            const datapage::TRun run = datapage::Run(FProject->Site(), "P", probe, QString(), base);
            QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
            QCOMPARE(run.Errors, QStringList());
            const QJsonArray rows = run.Report["rows"].toArray();
            QCOMPARE(rows.size(), table->WRowCount);
            for (int r = 0; r < table->WRowCount; ++r) {
                QStringList got;
                for (const QJsonValue& v : rows[r].toArray())
                    got.append(shown(v.toString()));
                // Each browser row, with blanks restored, must equal the editor's WContent row,
                // the names row included.
                QCOMPARE(got, table->WContent.value(r));
            }
            // No b element: Hamburg's note with its markup must be shown as text.
            QCOMPARE(run.Report["bold"].toInt(), 0);
            QVERIFY(run.Report["drawn"].toInt() > 100);
        }
    }

    // Without a row that passes, a data label and a text area show the
    // visitor nothing, also for a truth field; the editor keeps its hint.
    void noMatchingRowShowsNothing()
    {
        TSQLStatementWriter none;
        none.AddSelectField("laender.tqf", "Name");
        none.AddSelectField("laender.tqf", "EU");
        none.AutoFrom();
        none.Where();
        // No country has the code ZZ, so the statement gives zero rows.
        none.Condition("laender.tqf", "Land", coEqual, ctString, "ZZ");
        TWDataSource* s = sqlSource(none);
        QCOMPARE(s->WDataSet.RecordCount(), 0);
        auto* name = create<TWDataLabel>(wotDataLabel);
        auto* eu = create<TWDataLabel>(wotDataLabel);
        auto* memo = create<TWDataMemo>(wotDataMemo);
        for (TWPageObject* view : std::initializer_list<TWPageObject*>{name, eu, memo})
            qmtest::CommitRow(view, oiiDataSource, s->WName);
        qmtest::CommitRow(name, oiiDataField, "Name");
        qmtest::CommitRow(eu, oiiDataField, "EU");
        qmtest::CommitRow(memo, oiiDataField, "Name");
        // In the editor the label still shows a hint, while the browser must show nothing.
        QVERIFY(!name->WText.isEmpty());
        QVERIFY(BuildWebsite(false));
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        const datapage::TRun run = datapage::Run(
            FProject->Site(), "P",
            "return [document.getElementById('" + name->WName + "').textContent, document.getElementById('"
                + eu->WName + "').textContent, document.getElementById('" + memo->WName + "').value];");
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        // Each of the three views shows an empty string, including the label on the EU truth
        // field.
        QCOMPARE(run.Report.toArray(), QJsonArray({"", "", ""}));
    }

    // A long data table shows a page of rows at a time, the column names
    // first on each, with a bar to page on and back; a short one shows all
    // its rows without a bar.
    void longDataTablePages()
    {
        // Two full pages and seven more rows, so the third page holds 7 rows plus the names row,
        // the 8 expected below.
        const int rows = DataTablePageRows * 2 + 7;
        QByteArray table = "var lang = new Array(\"Nr\", \"Text\",\n";
        for (int i = 1; i <= rows; ++i)
            table += QByteArray::number(i) + ", \"Zeile  " + QByteArray::number(i) + "\",\n";
        table += "2);\n";
        QFile f(FProject->Dir.filePath("daten/lang.tqf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(table);
        f.close();
        TWDataSource* s = tableSource(FPage, "lang.tqf");
        auto* view = create<TWDataTableView>(wotDataTableView);
        qmtest::CommitRow(view, oiiDataSource, s->WName);
        TWDataSource* shortSource = tableSource(FPage, "orte.tqf");
        auto* shortView = create<TWDataTableView>(wotDataTableView, FPage, 10, 400);
        qmtest::CommitRow(shortView, oiiDataSource, shortSource->WName);
        QVERIFY(BuildWebsite(false));
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // The rows shown, by their first and last cells, and the bar's text,
        // on each page as the visitor pages on, past the end, and back.
        const QString probe =
            "var t = document.getElementById('" + view->WName + "'), pages = [];"
            " function state() { var b = t.tBodies[0].rows, f = t.tFoot;"
            " return { count: b.length, first: b[0].cells[1].textContent, second: b[1].cells[0].textContent,"
            " last: b[b.length - 1].cells[0].textContent,"
            " bar: f ? f.rows[0].textContent : null, next: f ? !f.getElementsByTagName('button')[1].disabled : null }; }"
            " pages.push(state());"
            " for (var k = 0; k < 3; k++) { t.tFoot.getElementsByTagName('button')[1].click(); pages.push(state()); }"
            " t.tFoot.getElementsByTagName('button')[0].click(); pages.push(state());"
            " var s = document.getElementById('" + shortView->WName + "');"
            " return { pages: pages, shortRows: s.rows.length, shortBar: s.tFoot === null };";
        const datapage::TRun run = datapage::Run(FProject->Site(), "P", probe);
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        const QJsonArray pages = run.Report["pages"].toArray();
        QCOMPARE(pages.size(), 5);
        const int n = DataTablePageRows;
        struct Page { int count; int second; int last; bool next; };
        // The pages are the first, the second, the last, the last again after a click past the end
        // with next disabled, and the second after one click back. count includes the names row,
        // and second is the number of the first data row.
        const Page expected[] = {{n + 1, 1, n, true}, {n + 1, n + 1, 2 * n, true}, {8, 2 * n + 1, rows, false},
                                 {8, 2 * n + 1, rows, false}, {n + 1, n + 1, 2 * n, true}};
        for (int i = 0; i < 5; ++i) {
            const QJsonObject p = pages[i].toObject();
            QCOMPARE(p["count"].toInt(), expected[i].count);
            QCOMPARE(p["first"].toString(), QString("Text"));
            QCOMPARE(p["second"].toString(), QString::number(expected[i].second));
            QCOMPARE(p["last"].toString(), QString::number(expected[i].last));
            QCOMPARE(p["next"].toBool(), expected[i].next);
            // The bar text is TablePageText filled with the first and last row shown and the
            // total; the second page, for example, gives n + 1, 2n and 2n + 7.
            const QString bar = websitetexts::TablePageText.arg(expected[i].second).arg(expected[i].last).arg(rows);
            QVERIFY2(p["bar"].toString().contains(bar), qPrintable(p["bar"].toString()));
        }
        QCOMPARE(run.Report["shortRows"].toInt(), shortView->WRowCount);
        // The short table has no footer, hence no paging bar, and shows all its rows.
        QVERIFY(run.Report["shortBar"].toBool());
    }

    // A data menu structure's entry for a page with a data menu item gives
    // one link per town, the town percent-encoded ("%20" for a blank); the
    // page opened through a link starts its views from the parameter as the
    // editor does for that menu entry.
    void dataMenuLinksCarryTheirParameters()
    {
        TWHTMLPage* towns = qmtest::AddPage("Orte");
        TWDataSource* s = tableSource(towns, "orte.tqf");
        auto* item = create<TWDataMenuItem>(wotDataMenuItem, towns);
        qmtest::CommitRow(item, oiiDataSource, s->WName);
        qmtest::CommitRow(item, oiiParameterField, "Stadt");
        auto* label = create<TWDataLabel>(wotDataLabel, towns, 200, 10);
        qmtest::CommitRow(label, oiiPrevDataObject, item->WName);
        qmtest::CommitRow(label, oiiDataField, "Einwohner");
        // Assigning the item to the page Orte makes menu entries that point at Orte produce one
        // link per town.
        qmtest::CommitRow(towns, oiiDataMenuItem, item->WName);
        QCOMPARE(towns->WDataMenuItem, item);

        auto* structure = create<TWDataMenuStructure>(wotDataMenuStructure);
        // The structure's single entry leads to the page Orte.
        structure->WPages.append(TMenuEntry::ToPage("Orte", 0, "Orte"));
        auto* menu = create<TWVerticalMenu>(wotVerticalMenu, FPage, 10, 200);
        menu->SetValueEditor();
        qmtest::CommitRow(menu, oiiMenuStructure, structure->WName);

        QHash<QString, QString> expected;
        // Choosing an entry refills the item's list: walk a copy of it.
        const QStringList menuTexts = item->WMenuTextValues;
        for (const QString& town : menuTexts) {
            qmtest::CommitRow(item, oiiMenuTextValue, town);
            // Records the label's editor value for each town, keyed by the town's name.
            expected.insert(town, label->WText);
        }
        QVERIFY(BuildWebsite(false));
        const QString html = sitetest::ReadGenerated(FProject->Site() + "/P.htm").join('\n');
        // The blank becomes %20 and ü becomes its UTF-8 bytes, %C3%BC.
        QVERIFY2(html.contains("<a href=\"Orte.htm?field0=Dublin%20S%C3%BCd\">Dublin Süd</a>"), qPrintable(html));
        QVERIFY(html.contains("<a href=\"Orte.htm?field0=Hamburg\">Hamburg</a>"));
        // The town page's script calls editParameters, through which the page takes field0 from
        // the query.
        QVERIFY(script("Orte").contains("  editParameters();"));

        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // One town with a blank and an umlaut, one plain, each passed encoded as the links do.
        for (const QString& town : {QString("Dublin Süd"), QString("Lyon")}) {
            const datapage::TRun run =
                datapage::Run(FProject->Site(), "Orte", "return dataViewList['" + label->WName + "'].FieldValue;",
                              "field0=" + QString::fromLatin1(QUrl::toPercentEncoding(town)));
            QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
            QCOMPARE(run.Errors, QStringList());
            QCOMPARE(run.Report.toString(), expected.value(town));
        }
    }

    // A data menu item that follows a list cannot make menu entries: the
    // build says so and goes on.
    void dataMenuItemAfterAList()
    {
        TWDataSource* s = tableSource(FPage, "orte.tqf");
        auto* list = create<TWDataListBox>(wotDataListBox);
        qmtest::CommitRow(list, oiiDataSource, s->WName);
        auto* item = create<TWDataMenuItem>(wotDataMenuItem, FPage, 200, 10);
        qmtest::CommitRow(item, oiiPrevDataObject, list->WName);
        QCOMPARE(item->WDataView->WPrevDataObject, list);
        qmtest::CommitRow(FPage, oiiDataMenuItem, item->WName);
        QCOMPARE(FPage->WDataMenuItem, item);
        // A new fake host right before the build, so Messages holds only what the build reports.
        TFakeHost& host = qmtest::InstallFakeHost();
        QVERIFY(BuildWebsite(false));
        // The build reports exactly this one error and still succeeds.
        QCOMPARE(host.Messages,
                 QStringList("Fehler: Für Datenmenüeinträge dürfen nur andere Datenmenüeinträge zugewiesen werden!"));
    }

    // The example's data page, built and opened from disk, shows what the
    // editor shows for every country; its menu leads to the town page, whose
    // views start from the town the link passes.
    void examplePage()
    {
        QTemporaryDir dir;
        // Works on a copy, so building and committing rows leave the example in the source tree
        // unchanged.
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        // Clears the project left by init before the example opens.
        qmtest::ResetProject();
        QVERIFY(OpenProject(dir.filePath("Beispiel.tpr")));
        TWHTMLWindow* page = OpenProjectDocument(false, "Daten");
        TWHTMLWindow* city = OpenProjectDocument(false, "Stadt");
        QVERIFY(page && city);
        auto* countries = dynamic_cast<TWDataListBox*>(page->GetPageComponent("Laenderliste"));
        auto* towns = dynamic_cast<TWDataListBox*>(page->GetPageComponent("Staedteliste"));
        auto* label = dynamic_cast<TWDataLabel*>(page->GetPageComponent("Einwohnerzahl"));
        auto* table = dynamic_cast<TWDataTableView*>(page->GetPageComponent("Laendertabelle"));
        auto* item = dynamic_cast<TWDataMenuItem*>(city->GetPageComponent("Stadtwahl"));
        QVERIFY(countries && towns && label && table && item);
        QJsonArray expected;
        // The editor's reference for each country, taken as in designTimeEqualsBrowser.
        for (int i = 0; i < countries->WEntries.size(); ++i) {
            DataViewSelect(countries, i);
            expected.append(QJsonObject{{"towns", QJsonArray::fromStringList(towns->WEntries)},
                                        {"label", label->WText}});
        }
        // Back to the first country before the build.
        DataViewSelect(countries, 0);
        QStringList cityViews;
        for (const char* name : {"Stadtname", "Einwohner", "Hauptstadt"})
            cityViews.append(name);
        QHash<QString, QStringList> cityValues;
        // Walks a copy, because committing a text refills the item's list. Values are keyed by the
        // item's field value, which the links pass as their parameter.
        for (const QString& text : QStringList(item->WMenuTextValues)) {
            qmtest::CommitRow(item, oiiMenuTextValue, text);
            QStringList values;
            for (const QString& name : cityViews)
                values.append(static_cast<TWDataLabel*>(city->GetPageComponent(name))->WText);
            cityValues.insert(item->WDataView->WFieldValue, values);
        }
        // More than two distinct towns, so the link checks below cover several parameters.
        QVERIFY(cityValues.size() > 2);
        QVERIFY(BuildWebsite(false));
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");

        // The example builds into its own website folder.
        const QString site = dir.filePath("website");
        const QString probe =
            "function state() { var t = document.getElementById('Staedteliste'), towns = [];"
            " for (var k = 0; k < t.options.length; k++) towns.push(t.options[k].textContent);"
            " return { towns: towns, label: document.getElementById('Einwohnerzahl').textContent }; }"
            " var r = { each: [], rows: [], links: [] }; var c = document.getElementById('Laenderliste');"
            " for (var i = 0; i < c.options.length; i++) { c.selectedIndex = i; dataViewChange('Laenderliste');"
            " r.each.push(state()); }"
            " var t = document.getElementById('Laendertabelle');"
            " for (var i = 0; i < t.rows.length; i++) { var row = [];"
            " for (var j = 0; j < t.rows[i].cells.length; j++) row.push(t.rows[i].cells[j].textContent); r.rows.push(row); }"
            " var cv = document.getElementById('Einwohnerdiagramm'), px = cv.getContext('2d')"
            ".getImageData(0, 0, cv.width, cv.height).data; r.drawn = 0;"
            " for (var k = 3; k < px.length; k += 4) if (px[k] > 0) r.drawn++;"
            " var a = document.getElementById('Staedtemenue').getElementsByTagName('a');"
            " for (var i = 0; i < a.length; i++) r.links.push(a[i].getAttribute('href')); return r;";
        const datapage::TRun run = datapage::Run(site, "Daten", probe);
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        const QJsonArray each = run.Report["each"].toArray();
        QCOMPARE(each.size(), expected.size());
        for (int i = 0; i < each.size(); ++i) {
            const QJsonObject e = each[i].toObject(), x = expected[i].toObject();
            QCOMPARE(e["towns"].toArray(), x["towns"].toArray());
            QCOMPARE(shown(e["label"].toString()), x["label"].toString());
        }
        const QJsonArray rows = run.Report["rows"].toArray();
        QCOMPARE(rows.size(), table->WRowCount);
        for (int r = 0; r < rows.size(); ++r) {
            QStringList got;
            for (const QJsonValue& v : rows[r].toArray())
                got.append(shown(v.toString()));
            QCOMPARE(got, table->WContent.value(r));
        }
        QVERIFY(run.Report["drawn"].toInt() > 100);

        // The entry of the page itself, then one link per town below it.
        QJsonArray links = run.Report["links"].toArray();
        QCOMPARE(links.size(), item->WMenuTextValues.size() + 1);
        QCOMPARE(links[0].toString(), QString("Daten.htm"));
        links.removeFirst();
        for (const QJsonValue& link : links) {
            const QString href = link.toString();
            QVERIFY2(href.startsWith("Stadt.htm?field0="), qPrintable(href));
            // The decoded parameter must be a field value the editor produced.
            const QString parameter = QUrl::fromPercentEncoding(href.section('=', 1).toUtf8());
            QVERIFY2(cityValues.contains(parameter), qPrintable(href));
        }
        // Only the first and last town links are opened in the browser.
        const QString first = links[0].toString(), last = links[links.size() - 1].toString();
        for (const QString& href : {first, last}) {
            const datapage::TRun town = datapage::Run(
                site, "Stadt",
                "return ['Stadtname', 'Einwohner', 'Hauptstadt'].map(function (n) { return dataViewList[n].FieldValue; });",
                href.section('?', 1));
            QVERIFY2(town.Failure.isEmpty(), qPrintable(town.Failure));
            QCOMPARE(town.Errors, QStringList());
            QStringList got;
            for (const QJsonValue& v : town.Report.toArray())
                got.append(v.toString());
            // The three labels' FieldValues on the town page must equal the editor's values for
            // that town.
            QCOMPARE(got, cityValues.value(QUrl::fromPercentEncoding(href.section('=', 1).toUtf8())));
        }
    }
};

QM_TEST_MAIN(TestDataViewPages)
#include "tst_dataviewpages.moc"

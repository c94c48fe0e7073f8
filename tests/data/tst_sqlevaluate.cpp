/*
 * Checks EvaluateSQLText on the tables that sqlcases::WriteTables writes into a temporary folder,
 * which every test reads through FDir. Results are compared as text through sqlcases::RowsText: a
 * header of field names, then the rows, separated by "|" with fields separated by ",". Most
 * statements come from the named cases in sqlcases::Cases(), and the rest are built with
 * TSQLStatementWriter or a bare TSQLInfo. Tests that expect messages install the fake host first
 * and compare its Messages exactly, so the wording of each message is part of what is tested.
 */
#include <QtTest>

#include "data/sqlevaluate.h"
#include "data/tablefile.h"
#include "sqlcases.h"
#include "testsupport.h"

class TestSqlEvaluate : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    // Two data sets count as equal here exactly when their field names, values and row order print
    // the same. "-" and an empty field print differently, as the rows "-,x" and ",x" below show.
    static QString rowsText(TDataSet& ds) { return sqlcases::RowsText(ds); }

private Q_SLOTS:
    void initTestCase();
    void result_data();
    void result();
    void plannedWalkMatchesNaive_data();
    void plannedWalkMatchesNaive();
    void randomStatementsMatchNaive();
    void traceOnlyWithWhere();
    void orderColumnFromUnloadedTable();
    void numberOperandThatDoesNotRead();
    void refusedStatements_data();
    void refusedStatements();
    void mixedLevelsKeepTheirMeaning();
    void outsizedStatementsAreRefused();
    void starTakesTheFromOrder();
    void numberOperandOnAnyLocale();
    void assignedFields_data();
    void assignedFields();
};

// If writing the tables fails, the remaining tests do not run, since every one of them reads from
// FDir.
void TestSqlEvaluate::initTestCase()
{
    QVERIFY(FDir.isValid());
    QVERIFY(sqlcases::WriteTables(FDir.path()));
}

// Each row names a case by its Name and gives its expected rowsText; the row title only labels the
// report.
void TestSqlEvaluate::result_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rows");
    // v runs 20.5, 12, 12, 8, 5, -3 and then Carl, whose v has no value, so in this descending
    // order the row without a value comes last.
    QTest::newRow("order by an unselected column, descending first")
        << "order by unselected" << "name,a_v,a_id|alice,20.5,4|Alice,12,1|Dora \"D\",12,6|,8,7|bob,5,2|-,-3,5|Carl,-,3";
    // flag runs True, False and then no value. Within False, names ascend as no value, empty text,
    // bob, so a missing value sorts first when ascending and last when descending.
    QTest::newRow("descending second column")
        << "order by two columns" << "flag,name|True,Alice|True,Carl|True,Dora \"D\"|False,-|False,|False,bob|-,alice";
    // Only id, which is in both tables, gets the prefixes a_id and b_id; name, v, y and k keep
    // their plain names. Both b rows with id 2 join bob's row, so bob appears twice.
    QTest::newRow("equal names get their tables")
        << "star with equal names"
        << "a_id,name,v,flag,d,b_id,y,k|2,bob,5,False,2023-12-31,2,x2,20|2,bob,5,False,2023-12-31,2,X2b,30|"
           "1,Alice,12,True,2024-01-05,1,x1,10|4,alice,20.5,-,-,4,x4,-";
    QTest::newRow("join ordered descending")
        << "join order desc" << "name,y|alice,x4|bob,X2b|bob,x2|Alice,x1";
    // "ab,c" and "a,bc" both stay although each joins to "abc", and "-,x" stays beside ",x", so a
    // missing value and an empty text are different values.
    QTest::newRow("distinct compares values, not joined texts")
        << "distinct by values" << "p,q|ab,c|a,bc|a,b|-,x|,x|Größe \"XL\"),a\\b|zzz\" OR d.q > \"0,\\";
    QTest::newRow("distinct star over one table")
        << "distinct star" << "p,q|ab,c|a,bc|a,b|-,x|,x|Größe \"XL\"),a\\b|zzz\" OR d.q > \"0,\\";
    QTest::newRow("quote and bracket in a text") << "quote and bracket in text" << "q|a\\b";
    QTest::newRow("quotes around a keyword stay in the text") << "quotes around a keyword in text" << "p|zzz\" OR d.q > \"0";
    QTest::newRow("backslashes in a text") << "backslashes in text" << "p|Größe \"XL\")|zzz\" OR d.q > \"0";
    QTest::newRow("distinct in index order") << "distinct descending" << "v|20.5|12|8|5|-3|-";
    QTest::newRow("table without rows") << "empty table" << "a_id,name,v,flag,d,e_id,z";
    // No header is expected either, yet result() still requires EvaluateSQLText to return true.
    QTest::newRow("missing table") << "missing table" << "";
    QTest::newRow("text case folded") << "text ignores case" << "id|1|4";
    QTest::newRow("not before bracket") << "not before bracket" << "id,name|2,bob|5,-";
    QTest::newRow("condition table outside the select list")
        << "condition table not selected" << "name|Alice|bob|Carl|alice|-|Dora \"D\"|";
    QTest::newRow("star takes condition tables too")
        << "star condition table" << "m,w,id,name,v,flag,d|b,True,1,Alice,12,True,2024-01-05|b,True,2,bob,5,False,2023-12-31|"
                                     "5,False,1,Alice,12,True,2024-01-05|5,False,2,bob,5,False,2023-12-31|"
                                     "a,-,1,Alice,12,True,2024-01-05|a,-,2,bob,5,False,2023-12-31|"
                                     "12,True,1,Alice,12,True,2024-01-05|12,True,2,bob,5,False,2023-12-31|"
                                     "-,False,1,Alice,12,True,2024-01-05|-,False,2,bob,5,False,2023-12-31|"
                                     "5,True,1,Alice,12,True,2024-01-05|5,True,2,bob,5,False,2023-12-31";
    QTest::newRow("number against mixed column") << "mixed column" << "m,w|b,True|5,False|5,True";
    QTest::newRow("no value is neither equal nor unequal") << "null is not unequal" << "id|2|4|5|7";
    // Row 7 has an empty name and row 5 has none, and both match, so the empty-text operand also
    // takes rows without a value.
    QTest::newRow("empty text matches no value") << "empty text" << "id|5|7";
    QTest::newRow("quote inside a text") << "quote in text" << "id|6";
    // NOT x IS true holds for a row without a value, as in standard SQL
    QTest::newRow("is and not is") << "is and not is" << "id|1|2|3|4|5|6|7";
}

// Uses the first case with this Name. A data row that names no case fails, so renaming a case in
// sqlcases means renaming it here too.
void TestSqlEvaluate::result()
{
    QFETCH(QString, name);
    QFETCH(QString, rows);
    for (const auto& c : sqlcases::Cases()) {
        if (name != c.Name)
            continue;
        TDataSet ds;
        QVERIFY(EvaluateSQLText(sqlcases::Statement(c).Info, FDir.path(), ds));
        QCOMPARE(rowsText(ds), rows);
        return;
    }
    QFAIL("no such case");
}

// One row per case, by index, so every case added to sqlcases is covered here with no change.
void TestSqlEvaluate::plannedWalkMatchesNaive_data()
{
    QTest::addColumn<int>("index");
    const auto cases = sqlcases::Cases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].Name) << i;
}

void TestSqlEvaluate::plannedWalkMatchesNaive()
{
    QFETCH(int, index);
    const TSQLInfo info = sqlcases::Statement(sqlcases::Cases()[index]).Info;
    TDataSet planned, naive;
    // The return values are ignored: a statement that either walk refuses only has to leave both
    // data sets with the same text.
    EvaluateSQLText(info, FDir.path(), planned, nullptr, TRowWalk::Planned);
    EvaluateSQLText(info, FDir.path(), naive, nullptr, TRowWalk::Naive);
    QCOMPARE(rowsText(planned), rowsText(naive));
}

// Random statements over the same tables: the planned walk must keep exactly
// the rows and the order of the plain walk, whatever the where clause.
void TestSqlEvaluate::randomStatementsMatchNaive()
{
    qmtest::InstallFakeHost();
    // The fixed seed makes every run try the same 400 statements, so a failure repeats, and the
    // failing statement's text is in the message.
    QRandomGenerator rng(20241212);
    for (int i = 0; i < 400; ++i) {
        const TSQLStatementWriter w = sqlcases::RandomStatement(rng);
        TDataSet planned, naive;
        EvaluateSQLText(w.Info, FDir.path(), planned, nullptr, TRowWalk::Planned);
        EvaluateSQLText(w.Info, FDir.path(), naive, nullptr, TRowWalk::Naive);
        if (rowsText(planned) != rowsText(naive))
            QFAIL(qPrintable("differs: " + w.Text));
    }
}

void TestSqlEvaluate::traceOnlyWithWhere()
{
    TSQLStatementWriter w;
    w.Star();
    w.AddTable("a.tqf");
    QStringList trace;
    TDataSet ds;
    // Without a WHERE the trace stays empty and all 7 rows of a come back.
    EvaluateSQLText(w.Info, FDir.path(), ds, &trace);
    QVERIFY(trace.isEmpty());
    QCOMPARE(ds.RecordCount(), 7);
    w.Where();
    w.Condition("a.tqf", "id", coEqual, ctNumber, "1");
    // The same trace list is passed again. Because the first call left it empty, all 18 lines come
    // from this WHERE, and the condition shows the table as "a" without ".tqf".
    EvaluateSQLText(w.Info, FDir.path(), ds, &trace);
    QCOMPARE(trace.size(), 18);
    QCOMPARE(trace[0], QString("Startwert:"));
    QCOMPARE(trace[1], QString(" a.id = 1"));
    QCOMPARE(ds.RecordCount(), 1);
}

void TestSqlEvaluate::orderColumnFromUnloadedTable()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    TSQLInfo info;
    info.AddSelectField("b.tqf", "y");
    info.SelectTables << "b.tqf";
    // c is named only in the order list, not in SelectTables. The message is reported, but
    // evaluation still succeeds.
    info.OrderSections << "0=c.m";
    TDataSet ds;
    QVERIFY(EvaluateSQLText(info, FDir.path(), ds));
    QCOMPARE(host.Messages, QStringList{"Fehler in Funktion SetTablesAndFields()!"});
    // c is loaded and joins the walk; its m orders the rows and is added as a column
    QCOMPARE(ds.FieldNames(), QStringList({"y", "c_m"}));
    // Nothing links b and c, so every b row meets every c row: 5 times 6 gives 30 rows. The first
    // row in this order has no m value.
    QCOMPARE(ds.RecordCount(), 5 * 6);
    ds.First();
    QVERIFY(ds.IsNull(1));
}

void TestSqlEvaluate::numberOperandThatDoesNotRead()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    TSQLStatementWriter w;
    w.AddSelectField("a.tqf", "id");
    w.AutoFrom();
    w.Where();
    // "1,5x" reads as a number with neither a decimal comma nor a point. Evaluation returns false
    // with this exact message and sets up no fields.
    w.Condition("a.tqf", "v", coGreater, ctNumber, "1,5x");
    TDataSet ds;
    QVERIFY(!EvaluateSQLText(w.Info, FDir.path(), ds));
    QCOMPARE(host.Messages, QStringList{"'1,5x' ist kein gültiger Gleitkommawert"});
    QCOMPARE(ds.FieldCount(), 0);
}

// What the browser answers with an error gives no rows here either, and says why:
// a column its table does not have (a table file changed since), a where list
// the builder cannot have written. A column of a table that did not load was
// reported with the table.
void TestSqlEvaluate::refusedStatements_data()
{
    QTest::addColumn<QStringList>("select");  // "table.tqf=field"
    QTest::addColumn<QStringList>("where");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("messages");
    // One complete condition in the entry form of the where list. The damaged lists below add one
    // entry before or after it.
    const QStringList cond{"3=a.id", "4=0", "5=2", "6=1"};
    QTest::newRow("select") << QStringList{"a.tqf=id", "a.tqf=nope"} << QStringList() << QStringList()
                            << QStringList{sqlmsg::UnknownColumn("a", "nope")};
    QTest::newRow("where, left") << QStringList{"a.tqf=id"} << QStringList{"3=a.nope", "4=0", "5=2", "6=1"}
                                 << QStringList() << QStringList{sqlmsg::UnknownColumn("a", "nope")};
    QTest::newRow("where, right field") << QStringList{"a.tqf=id"} << QStringList{"3=a.id", "4=0", "5=0", "6=b.nope"}
                                        << QStringList() << QStringList{sqlmsg::UnknownColumn("b", "nope")};
    QTest::newRow("order") << QStringList{"a.tqf=id"} << QStringList() << QStringList{"0=a.nope", "2"}
                           << QStringList{sqlmsg::UnknownColumn("a", "nope")};
    // zz.tqf does not exist in FDir, and the message carries its full path with native separators.
    QTest::newRow("table that does not load")
        << QStringList{"a.tqf=id", "zz.tqf=x"} << QStringList() << QStringList()
        << QStringList{sqlmsg::TableNotRead(QDir::toNativeSeparators(FDir.filePath("zz.tqf")))};
    QTest::newRow("table the text cannot name") << QStringList{"a.tqf=id", "k.2024.tqf=id"} << QStringList()
                                                << QStringList() << QStringList{TableNameProblem("k.2024.tqf", true)};
    QTest::newRow("lone AND") << QStringList{"a.tqf=id"} << QStringList{"7"} << QStringList()
                              << QStringList{sqlmsg::WhereDamaged()};
    QTest::newRow("dangling OR") << QStringList{"a.tqf=id"} << (cond + QStringList{"8"}) << QStringList()
                                 << QStringList{sqlmsg::WhereDamaged()};
    QTest::newRow("bracket left open") << QStringList{"a.tqf=id"} << (QStringList{"1"} + cond) << QStringList()
                                       << QStringList{sqlmsg::WhereDamaged()};
}

void TestSqlEvaluate::refusedStatements()
{
    QFETCH(QStringList, select);
    QFETCH(QStringList, where);
    QFETCH(QStringList, order);
    QFETCH(QStringList, messages);
    TFakeHost& host = qmtest::InstallFakeHost();
    TSQLInfo info;
    for (const QString& f : select)
        info.AddSelectField(f.section('=', 0, 0), f.section('=', 1));
    info.WhereSections = where;
    info.OrderSections = order;
    TDataSet ds;
    // Each case must return false, report exactly the listed message, and leave neither fields nor
    // records.
    QVERIFY(!EvaluateSQLText(info, FDir.path(), ds));
    QCOMPARE(host.Messages, messages);
    QCOMPARE(ds.FieldCount(), 0);
    QCOMPARE(ds.RecordCount(), 0);
}

// ( v>5 OR flag IS true ) AND id<6 OR name=bob: AND binds closer, also when
// its run starts with a group; nothing to report.
void TestSqlEvaluate::mixedLevelsKeepTheirMeaning()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    for (const auto& c : sqlcases::Cases())
        if (QByteArray(c.Name) == "mixed levels") {
            TDataSet ds;
            EvaluateSQLText(sqlcases::Statement(c).Info, FDir.path(), ds);
            QCOMPARE(host.Messages, QStringList());
            QCOMPARE(rowsText(ds), QString("id|1|2|3|4"));
        }
}

// Page files are outside input: a where list nested 100,000 deep or a select
// list of 100,000 columns is refused with a message, at once.
void TestSqlEvaluate::outsizedStatementsAreRefused()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    TSQLInfo deep;
    deep.AddSelectField("a.tqf", "id");
    // 100,000 "1" entries, one condition, then 100,000 "2" entries. Evaluation refuses this with
    // the WhereTooDeep message alone.
    for (int i = 0; i < 100000; ++i)
        deep.WhereSections << "1";
    deep.WhereSections << "3=a.id" << "4=0" << "5=2" << "6=1";
    for (int i = 0; i < 100000; ++i)
        deep.WhereSections << "2";
    TDataSet ds;
    QVERIFY(!EvaluateSQLText(deep, FDir.path(), ds));
    QCOMPARE(host.Messages, QStringList{sqlmsg::WhereTooDeep()});
    QCOMPARE(ds.FieldCount(), 0);
    // the rewrites alone leave such a list as it is, without walking it deeply
    QStringList w = deep.WhereSections;
    NormalizeWhereSections(w, nullptr);
    QCOMPARE(w, deep.WhereSections);

    TSQLInfo wide;
    for (int i = 0; i < 100000; ++i)
        wide.AddSelectField("a.tqf", i % 2 ? "id" : "name");
    host.Messages.clear();
    QVERIFY(!EvaluateSQLText(wide, FDir.path(), ds));
    QCOMPARE(host.Messages, QStringList{sqlmsg::TooManyColumns()});
    // as many as allowed still work
    TSQLInfo allowed;
    // Exactly MaxSelectFields copies of the same column are accepted, and each becomes its own
    // field, so the limit counts entries, not distinct columns.
    for (int i = 0; i < MaxSelectFields; ++i)
        allowed.AddSelectField("a.tqf", "id");
    QVERIFY(EvaluateSQLText(allowed, FDir.path(), ds));
    QCOMPARE(ds.FieldCount(), MaxSelectFields);
}

// SELECT * takes the tables in the order of the FROM list, where a table of a
// condition stands after the tables chosen for "*": the browser reads that list.
void TestSqlEvaluate::starTakesTheFromOrder()
{
    TSQLStatementWriter w;
    w.Star();
    w.AddTable("d.tqf");
    w.Where();
    w.Condition("e.tqf", "id", coEqual, ctField, "b.id");
    // The writer puts the condition's tables e and b after d in the text, while Info.SelectTables
    // lists only d and b.
    QCOMPARE(w.Text, QString("SELECT * FROM d, e, b WHERE e.id = b.id"));
    QCOMPARE(w.Info.SelectTables, QStringList({"d.tqf", "b.tqf"}));
    TDataSet ds;
    // With the text, the columns follow its FROM order d, e, b, and id, present in e and b, gets
    // both prefixes.
    QVERIFY(EvaluateSQLText(w.Info, FDir.path(), ds, nullptr, TRowWalk::Planned, w.Text));
    QCOMPARE(ds.FieldNames(), QStringList({"p", "q", "e_id", "z", "b_id", "y", "k"}));
    // without the text: the model's select tables first
    QVERIFY(EvaluateSQLText(w.Info, FDir.path(), ds));
    QCOMPARE(ds.FieldNames(), QStringList({"p", "q", "b_id", "y", "k", "e_id", "z"}));
}

// The number operand reads "," or "." as the decimal point on every locale.
void TestSqlEvaluate::numberOperandOnAnyLocale()
{
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::German), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        for (const char* number : {"11,5", "11.5"}) {
            TSQLStatementWriter w;
            w.AddSelectField("a.tqf", "id");
            w.AutoFrom();
            w.Where();
            w.Condition("a.tqf", "v", coGreater, ctNumber, number);
            TDataSet ds;
            QVERIFY(EvaluateSQLText(w.Info, FDir.path(), ds));
            // Rows 1 and 6 (v 12) and row 4 (v 20.5) exceed 11.5 whichever decimal sign or default
            // locale is used.
            QCOMPARE(rowsText(ds), QString("id|1|4|6"));
        }
    }
    QLocale::setDefault(before);
}

void TestSqlEvaluate::assignedFields_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("rows");
    // A failing list leaves the table as loaded, shown here as all of a's fields with its first
    // row.
    const QString unchanged = "id,name,v,flag,d|1,Alice,12,True,2024-01-05";
    // Entries are split at ";": the source field comes first, then a new name, then further parts
    // as in the typed rows. A repeated source gives a second copy of that field.
    QTest::newRow("plain names, one repeated") << QStringList{"v", "id", "v"} << true << "v,id,v|12,1,12";
    QTest::newRow("renamed") << QStringList{"name;Name2"} << true << "Name2|Alice";
    QTest::newRow("renamed with type") << QStringList{"v;vt;24;10", "id;n;5"} << true << "vt,n|12,True";
    // An empty source with a type adds a field that has no value in any row.
    QTest::newRow("new empty field") << QStringList{"id", ";extra;6"} << true << "id,extra|1,-";
    QTest::newRow("new field needs a type") << QStringList{"id", ";extra"} << false << unchanged;
    QTest::newRow("unknown source") << QStringList{"id", "nope"} << false << unchanged;
    QTest::newRow("no name at all") << QStringList{";"} << false << unchanged;
}

void TestSqlEvaluate::assignedFields()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, ok);
    QFETCH(QString, rows);
    TDataSet ds;
    QVERIFY(LoadTableFile(FDir.filePath("a.tqf"), ds));
    QCOMPARE(ApplyAssignedFields(ds, entries), ok);
    // ApplyAssignedFields leaves the data set closed whether it succeeds or not, so it must be
    // opened before reading; all 7 rows remain either way.
    QVERIFY(!ds.Active());
    ds.Open();
    QCOMPARE(ds.RecordCount(), 7);
    // Only the header and the first row are compared.
    QCOMPARE(rowsText(ds).section('|', 0, 1), rows);
}

QM_TEST_MAIN(TestSqlEvaluate)
#include "tst_sqlevaluate.moc"

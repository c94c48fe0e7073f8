/*
 * Checks the reader of the table text format, an Array(...) call that lists the column names, then
 * the cells row by row, then the column count as its last value. parse covers which texts are
 * accepted and the values read. columnTypes covers how a column's field type and size follow from
 * its cells. The load tests check that numbers are read the same under a German default locale,
 * that a UTF-8 byte order mark is skipped, and that a failed load leaves no rows. The last test
 * checks the JavaScript text each table becomes for the browser.
 */
#include <QtTest>

#include "data/tablefile.h"
#include "testsupport.h"

class TestTableFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void columnTypes_data();
    void columnTypes();
    void loadsValuesWhateverTheLocale();
    void loadFileWithByteOrderMark();
    void failedLoadLeavesNoRows();
    void tableScriptIsAscii();
};

// Each valid row lists the values as text joined by "|".
void TestTableFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("values");
    QTest::newRow("plain") << "var x = new Array(\"a\",\"b\", 1,\"z\", 2);" << true << "a|b|1|z|2";
    // A non-breaking space counts as white space, and true and null are accepted bare words.
    QTest::newRow("single quotes and white space") << "Array( 'a' ,\n\t'b'\u00a0, true , null, 2 )" << true
                                                   << "a|b|true|null|2";
    QTest::newRow("escapes") << R"(Array("q\"q", 'it\'s', "c,d", "x\\y", "l\nn", "\z", 1))" << true
                             << "q\"q|it's|c,d|x\\y|l\r\nn|z|1";
    // A quote of the other kind inside a string is an ordinary character.
    QTest::newRow("other quote inside") << R"(Array("it's", 'say "hi"', 1))" << true << "it's|say \"hi\"|1";
    // Backslashes outside strings are dropped, so \1\2 reads as 12.
    QTest::newRow("backslash outside ignored") << "Array(\"a\", \\1\\2, 1)" << true << "a|12|1";
    // Comments and text around the call are skipped, and a number keeps its written form: 1.5e3,
    // not 1500.
    QTest::newRow("text outside ignored") << "/* x) */ Array (\"a\", 1.5e3, 1); // tail" << true
                                          << "a|1.5e3|1";
    // Two names and a count of 2 with no cells is a valid table without rows.
    QTest::newRow("no rows") << "Array(\"a\", \"b\", 2)" << true << "a|b|2";
    // Two names leave three cells, which is not a whole number of rows of 2.
    QTest::newRow("cells not whole rows") << "Array(\"a\",\"b\", 1,2,3, 2)" << false << "";
    // The count must be written as an integer; 1.0 is refused.
    QTest::newRow("count not a plain integer") << "Array(\"a\", 1, 1.0)" << false << "";
    QTest::newRow("count zero") << "Array(0)" << false << "";
    QTest::newRow("count larger than names") << "Array(\"a\", 2)" << false << "";
    QTest::newRow("name not a string") << "Array(1, \"b\", 2)" << false << "";
    // Words are case-sensitive: True is refused where true is accepted.
    QTest::newRow("unknown word") << "Array(\"a\", True, 1)" << false << "";
    QTest::newRow("empty value") << "Array(\"a\",, 1)" << false << "";
    QTest::newRow("open string") << "Array(\"a\", \"b, 1)" << false << "";
    // A string opened with a double quote cannot be closed by a single quote.
    QTest::newRow("quote closed by other kind") << "Array(\"a', 1)" << false << "";
    QTest::newRow("text after string") << "Array(\"a\"x, 1)" << false << "";
    QTest::newRow("no array") << "(\"a\", 1)" << false << "";
    QTest::newRow("empty list") << "Array()" << false << "";
}

void TestTableFile::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, values);
    TTableText table;
    // Values holds every value as text, names and count included.
    QCOMPARE(ParseTableText(text, table), valid);
    if (valid)
        QCOMPARE(table.Values.join('|'), values);
}

void TestTableFile::columnTypes_data()
{
    QTest::addColumn<QString>("cells");  // one column, cells after the name
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    // Number and boolean columns report size 0.
    QTest::newRow("numbers") << "1, 2.5, null" << int(ftFloat) << 0;
    QTest::newRow("booleans") << "null, true, false" << int(ftBoolean) << 0;
    // A text column's size is its longest text plus 16: 'abcde' gives 5 + 16 = 21.
    QTest::newRow("texts") << "'ab', null, 'abcde'" << int(ftWideString) << 5 + 16;
    // A column of only nulls is text with size 32.
    QTest::newRow("only null") << "null, null" << int(ftWideString) << 32;
    QTest::newRow("text then number") << "'abcdefghijk', 5" << int(ftWideString) << 27;
    // Only cells read after the column became text count: 'x' gives 1 + 16 = 17, though 123456 is
    // longer.
    QTest::newRow("last cell turns numbers into text") << "123456, 7, 'x'" << int(ftWideString) << 17;
    // After the turn a null counts as its four letters: 4 + 16 = 20, more than 'a' would give.
    QTest::newRow("null counted as its text after turning") << "1, 'a', null" << int(ftWideString) << 20;
    // A boolean after a number also turns the column into text, and "true" counts 4 + 16 = 20.
    QTest::newRow("number then boolean") << "1, true" << int(ftWideString) << 20;
}

void TestTableFile::columnTypes()
{
    QFETCH(QString, cells);
    QFETCH(int, type);
    QFETCH(int, size);
    TTableText table;
    // Wraps the cells in a one-column table named c with count 1.
    QVERIFY(ParseTableText("Array('c', " + cells + ", 1)", table));
    const auto types = DetermineColumnTypes(table);
    QCOMPARE(int(types[0].DataType), type);
    QCOMPARE(types[0].Size, size);
}

void TestTableFile::loadsValuesWhateverTheLocale()
{
    // The default locale is restored before any check runs, so a failing check cannot leave the
    // German locale in place for later tests.
    const QLocale saved;
    // This locale writes decimals with a comma, yet 1.5 and -2e-1 must still be read with a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDataSet ds;
    const bool ok = LoadTableText("Array('n','t','b', 1.5,'x',true, -2e-1,5,null, null,'y',false, 3)", ds);
    QLocale::setDefault(saved);
    QVERIFY(ok);
    // Loading leaves the data set closed; Open must be called before values can be read.
    QVERIFY(!ds.Active());
    ds.Open();
    QCOMPARE(ds.FieldNames(), QStringList({"n", "t", "b"}));
    QCOMPARE(ds.RecordCount(), 3);
    QCOMPARE(ds.AsFloat(0), 1.5);
    QCOMPARE(ds.AsBoolean(2), true);
    ds.Next();
    QCOMPARE(ds.AsFloat(0), -0.2);
    QCOMPARE(ds.AsString(1), QString("5"));  // a number in a text column keeps its text
    // A null in a boolean column reads as null, not false.
    QVERIFY(ds.IsNull(2));
    ds.Next();
    QVERIFY(ds.IsNull(0));
    QCOMPARE(ds.AsBoolean(2), false);
}

void TestTableFile::loadFileWithByteOrderMark()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("t.tqf");
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A byte order mark, then UTF-8 text whose column name and value are not ASCII.
    f.write("\xEF\xBB\xBF" "Array('Stra\xC3\x9F" "e', 'K\xC3\xB6ln', 1)");
    f.close();
    TDataSet ds;
    QVERIFY(LoadTableFile(name, ds));
    ds.Open();
    QCOMPARE(ds.Field(0).Name, QString::fromUtf8("Straße"));
    QCOMPARE(ds.AsString(0), QString::fromUtf8("Köln"));
}

void TestTableFile::failedLoadLeavesNoRows()
{
    TDataSet ds;
    QVERIFY(LoadTableText("Array('a', 1, 1)", ds));
    // A row count that does not fit the cells fails, and the single row from the earlier load must
    // not survive it.
    QVERIFY(!LoadTableText("Array('a', 1, 2, 2)", ds));
    ds.Open();
    QCOMPARE(ds.RecordCount(), 0);
    QVERIFY(!LoadTableFile("/nonexistent/x.tqf", ds));
}

void TestTableFile::tableScriptIsAscii()
{
    // The table taken apart, as JSON inside a script string in plain ASCII.
    const QString script = TableScriptText("t.tqf", QString::fromUtf8("Array(\"ä\\\"'\",\"n\", 1.50,null, 2)"));
    QCOMPARE(script, QString("tabloq.registerRows(\"t.tqf\", '{\"names\":[\"\\u00e4\\\\\"\\'\",\"n\"],"
                             "\"types\":[\"Float\",\"WideString\"],\"rows\":[[1.5,null]]}');\r\n"));
    // What is no table goes over as it is, for the browser to report.
    QCOMPARE(TableScriptText("x.tqf", "Array(\u2028 1)"),
             QString("tabloq.registerTable(\"x.tqf\", \"Array(\\u2028 1)\");\r\n"));
    QTemporaryDir dir;
    QFile f(dir.filePath("a.tqf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The 'b' in the second row turns the column into text, so the number 1 is written as the
    // string "1".
    f.write("Array('x', 1, 'b', 1)");
    f.close();
    QVERIFY(WriteTableScript(dir.filePath("a.tqf"), dir.filePath("a.tqf.js")));
    QFile js(dir.filePath("a.tqf.js"));
    QVERIFY(js.open(QIODevice::ReadOnly));
    QCOMPARE(js.readAll(), QByteArray("tabloq.registerRows(\"a.tqf\", '{\"names\":[\"x\"],\"types\":[\"WideString\"],"
                                      "\"rows\":[[\"1\"],[\"b\"]]}');\r\n"));
    // A source file that does not exist makes WriteTableScript return false.
    QVERIFY(!WriteTableScript(dir.filePath("missing.tqf"), dir.filePath("m.js")));
}

QM_TEST_MAIN(TestTableFile)
#include "tst_tablefile.moc"

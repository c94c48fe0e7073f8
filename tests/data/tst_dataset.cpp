/*
 * Uses TDataSet as an in-memory table with a record cursor. init defines three fields, creates the
 * set and appends five rows that mix values, nulls and an empty string. The tests then move the
 * cursor, edit and cancel, sort through named indexes, filter by expression text and format
 * numbers as text. names walks from First to Eof, so its result follows the active index and
 * filter, and it leaves the cursor at the end.
 */
#include <QtTest>

#include "data/dataset.h"
#include "testsupport.h"

class TestDataSet : public QObject {
    Q_OBJECT
    TDataSet FData;
    QStringList names(int field);

private Q_SLOTS:
    void init();
    void appendEditPostDelete();
    void indexWithDescendingField();
    void filter_data();
    void filter();
    void numberText_data();
    void numberText();
};

// name, n, flag: ("b", 2, true), ("A", 1, null), (null, 2, false), ("a", null, true), ("", 3, false)
void TestDataSet::init()
{
    // A new TDataSet per test drops indexes, filters and edits left by the test before.
    FData = TDataSet();
    FData.AddFieldDef("name", ftWideString, 20);
    FData.AddFieldDef("n", ftFloat);
    FData.AddFieldDef("flag", ftBoolean);
    FData.CreateDataSet();
    const QVector<QVector<TValue>> rows{
        {TValue::FromText("b"), TValue::FromNumber(2), TValue::FromBool(true)},
        {TValue::FromText("A"), TValue::FromNumber(1), TValue()},
        {TValue(), TValue::FromNumber(2), TValue::FromBool(false)},
        {TValue::FromText("a"), TValue(), TValue::FromBool(true)},
        {TValue::FromText(""), TValue::FromNumber(3), TValue::FromBool(false)}};
    for (const auto& r : rows) {
        // Each row goes Append, then SetValue per field, then Post; SetValue is refused outside
        // editing.
        FData.Append();
        for (int f = 0; f < r.size(); ++f)
            QVERIFY(FData.SetValue(f, r[f]));
        QVERIFY(FData.Post());
    }
}

QStringList TestDataSet::names(int field)
{
    QStringList out;
    // "-" marks no value so that it differs from the empty string of the fifth row.
    for (FData.First(); !FData.Eof(); FData.Next())
        out << (FData.IsNull(field) ? "-" : FData.AsString(field));
    return out;
}

void TestDataSet::appendEditPostDelete()
{
    QCOMPARE(FData.RecordCount(), 5);
    FData.First();
    FData.Next();
    // Cancel drops the edit buffer and the stored "A" shows again.
    FData.Edit();
    FData.SetValue(0, TValue::FromText("Z"));
    QCOMPARE(FData.AsString(0), QString("Z"));  // the edit buffer
    FData.Cancel();
    QCOMPARE(FData.AsString(0), QString("A"));
    FData.Edit();
    FData.SetValue(0, TValue::FromText("Z"));
    FData.Post();
    FData.Delete();  // the cursor stays on the edited record, which goes
    QCOMPARE(names(0), QStringList({"b", "-", "a", ""}));
    FData.First();
    QVERIFY(!FData.SetValue(0, TValue()));  // not in edit state
    QCOMPARE(FData.AsString(1), QString("2"));
    // A true boolean reads back as "True".
    QCOMPARE(FData.AsString(2), QString("True"));
}

void TestDataSet::indexWithDescendingField()
{
    // The third argument names the fields sorted in descending order.
    FData.AddIndexDef("byNumberDesc", "n;name", "n");
    FData.SetIndexName("byNumberDesc");
    // n descending (no value last), then name: no value first, folded, exact as tie-break
    QCOMPARE(names(0), QStringList({"", "-", "b", "A", "a"}));
    FData.AddIndexDef("byName", "name");
    FData.SetIndexName("byName");
    QCOMPARE(names(0), QStringList({"-", "", "A", "a", "b"}));
    // A new record goes to its place in the index.
    FData.Append();
    FData.SetValue(0, TValue::FromText("B"));
    FData.Post();
    QCOMPARE(names(0), QStringList({"-", "", "A", "a", "B", "b"}));
    // An empty index name goes back to append order, in which the new "B" comes last.
    FData.SetIndexName(QString());
    QCOMPARE(names(0).last(), QString("B"));
}

void TestDataSet::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");  // the names of the rows let through
    QTest::newRow("text") << "[name] = 'a'" << QStringList{"a"};
    // The row with no name also has n = 2, so it passes as "-".
    QTest::newRow("number") << "[n] = 2" << QStringList{"b", "-"};
    // The bracketed field name matches in another case, and "2,0" reads as 2.
    QTest::newRow("number with comma") << "[N] = 2,0" << QStringList{"b", "-"};
    QTest::newRow("boolean") << "[flag] = true" << QStringList{"b", "a"};
    QTest::newRow("is null") << "[name] IS NULL" << QStringList{"-"};
    QTest::newRow("empty text with a value") << "[name] = '' and [name] IS NOT NULL" << QStringList{""};
    QTest::newRow("empty text alone also matches no value") << "[name] = ''" << QStringList{"-", ""};
    QTest::newRow("joined") << "[n] = 2 and [flag] = false" << QStringList{"-"};
    QTest::newRow("null marker on a number") << "[n] = [NULL]" << QStringList{"a"};
    // An unescaped quote, an unknown field and a field name without brackets all let no row
    // through.
    QTest::newRow("unescaped quote in value") << "[name] = 'it's' and [n] = 2" << QStringList{};
    QTest::newRow("unknown field lets nothing through") << "[nope] = 1" << QStringList{};
    QTest::newRow("not a filter") << "name = 'a'" << QStringList{};
}

void TestDataSet::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    FData.SetFilter(filter);
    FData.SetFiltered(true);
    QCOMPARE(names(0), expected);
    // RecordCount counts only the rows the filter lets through; switching the filter off brings
    // back all 5.
    QCOMPARE(FData.RecordCount(), expected.size());
    FData.SetFiltered(false);
    QCOMPARE(FData.RecordCount(), 5);
}

void TestDataSet::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("fraction") << 0.1 << "0.1";
    // The shortest text that reads back as the same double, so the rounding error of 0.1 + 0.2
    // shows.
    QTest::newRow("shortest") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("negative zero") << -0.0 << "0";
    // Exponent form starts at 1e21; the row below writes the number just under it with all its
    // digits.
    QTest::newRow("large") << 1e21 << "1e+21";
    QTest::newRow("below exponent") << 123456789012345680000.0 << "123456789012345680000";
    // 1e-7 takes exponent form, while 0.000001 is still written as a decimal.
    QTest::newRow("small") << 1e-7 << "1e-7";
    QTest::newRow("small decimal") << 0.000001 << "0.000001";
    QTest::newRow("mantissa") << -1.5e-10 << "-1.5e-10";
}

void TestDataSet::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText(value), text);
}

QM_TEST_MAIN(TestDataSet)
#include "tst_dataset.moc"

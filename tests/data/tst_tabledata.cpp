/*
 * Tests the table the user edits. It checks names for new tables, how typed text becomes a cell
 * for each column kind, and writing a table file and reading it back both as TTableData and as a
 * TDataSet. It also checks that the fast number writer agrees with NumberText, that column kinds
 * are guessed in files without a fitting type line, and that bad tables are refused while the old
 * file is kept. The last three tests drive TTableModel through edits, sorting and undo. The file
 * tests share the temporary folder FDir. The random test mirrors every model edit on a plain
 * TTableData and records one state per undo index, so that each undo and redo can be checked
 * against the table it must restore.
 */
#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QUndoStack>
#include <QtTest>

#include "data/tabledata.h"
#include "data/tablefile.h"
#include "data/tablemodel.h"
#include "testsupport.h"

// The table the user edits: names, cells as typed, the table file written and
// read back by the editor and by the engines' reader, and the grid model with
// its undo history.
class TestTableData : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    // Renders a value in one form that tests can compare: "-" for no value, text in double quotes,
    // numbers through NumberText, and booleans as words. The quotes keep the text "12" apart from
    // the number 12.
    static QString valueText(const TValue& v)
    {
        switch (v.Kind) {
        case TValue::vkNull: return "-";
        case TValue::vkString: return "\"" + v.Text + "\"";
        case TValue::vkNumber: return NumberText(v.Number);
        case TValue::vkBoolean: return v.Bool ? "true" : "false";
        }
        // This is reached only for a Kind outside the four cases; it returns empty text.
        return {};
    }

private Q_SLOTS:
    // FDir creates its folder on construction, so every later test that writes files depends on
    // this check.
    void initTestCase() { QVERIFY(FDir.isValid()); }
    void names_data();
    void names();
    void typedCells_data();
    void typedCells();
    void writtenFileReadsBack();
    void numbersWrittenAsTheBrowserWritesThem();
    void foreignFilesGuessTypes();
    void writeRefusesAndKeepsTheOldFile();
    void modelEditsAndUndo();
    void sortedViewEdits();
    void randomEditsMatchAPlainTable();
};

void TestTableData::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");  // part of the message; empty: accepted
    QTest::newRow("plain") << "Getraenke" << "";
    QTest::newRow("umlauts and digits") << "Getränke_2024" << "";
    // A base letter followed by the combining diaeresis U+0308 is accepted like a precomposed
    // umlaut.
    QTest::newRow("decomposed umlaut") << QString("Ma") + QChar(0x0308) + "rz" << "";
    QTest::newRow("empty") << "" << "Namen eingeben";
    QTest::newRow("digit first") << "2024" << "Buchstaben beginnen";
    QTest::newRow("underscore first") << "_a" << "Buchstaben beginnen";
    // For a refused character, the message quotes that character in „“ marks.
    QTest::newRow("dot") << "a.b" << "„.“";
    QTest::newRow("blank") << "a b" << "„ “";
    QTest::newRow("comma") << "a,b" << "„,“";
    QTest::newRow("quote") << "a'b" << "„'“";
    QTest::newRow("bracket") << "a]" << "„]“";
    // Query keywords are refused in any case, as "Where" and "OR" show.
    QTest::newRow("keyword") << "Where" << "Abfragesprache";
    QTest::newRow("keyword or") << "OR" << "Abfragesprache";
    // A name of 65 letters is refused as too long.
    QTest::newRow("too long") << QString(65, 'a') << "zu lang";
}

void TestTableData::names()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    // An accepted name gives empty text; a refused one gives a message containing the row's
    // problem.
    const QString got = NewTableNameProblem(name);
    if (problem.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(got.contains(problem), qPrintable(got));
    // Passing true as the second argument must give the same result for every row here.
    QCOMPARE(NewTableNameProblem(name, true), got);
    // A new table may not clash with one of the folder in any case.
    if (problem.isEmpty()) {
        // The file is created with the name in upper case, so the clash must be found regardless
        // of case.
        QFile f(FDir.filePath(name.toUpper() + ".tqf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(NewTableProblem(FDir.path(), name).contains("schon"));
        QVERIFY(f.remove());
        // Once the clashing file is gone, the same name passes the folder check.
        QCOMPARE(NewTableProblem(FDir.path(), name), QString());
    }
}

void TestTableData::typedCells_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");  // as valueText; a quoted text in a non-text column does not fit
    QTest::newRow("text keeps blanks") << int(ckText) << " a " << "\" a \"";
    QTest::newRow("empty text") << int(ckText) << "" << "\"\"";
    // Comma or point serves as the decimal separator, and the stored number is shown with a point.
    QTest::newRow("decimal comma") << int(ckNumber) << "2,50" << "2.5";
    QTest::newRow("decimal point") << int(ckNumber) << "-0.125" << "-0.125";
    // Point grouping in thousands works together with a decimal comma.
    QTest::newRow("grouped thousands") << int(ckNumber) << "1.234,5" << "1234.5";
    QTest::newRow("exponent") << int(ckNumber) << "1,5e3" << "1500";
    // A number beyond the double range is kept as the typed text, so the cell does not fit.
    QTest::newRow("too large") << int(ckNumber) << "1e999" << "\"1e999\"";
    QTest::newRow("not a number") << int(ckNumber) << "zwei" << "\"zwei\"";
    // Groups that are not three digits long make the text unreadable as a number.
    QTest::newRow("bad grouping") << int(ckNumber) << "1.23,4" << "\"1.23,4\"";
    // Blanks alone give no value, not empty text, in a number column.
    QTest::newRow("empty number") << int(ckNumber) << "  " << "-";
    QTest::newRow("whole number") << int(ckInteger) << "42" << "42";
    QTest::newRow("whole number with fraction") << int(ckInteger) << "4,2" << "\"4,2\"";
    // 2^53 - 1 is the largest whole number every double holds exactly, so it is accepted.
    QTest::newRow("largest whole number") << int(ckInteger) << "9007199254740991" << "9007199254740991";
    // 2^53 + 1 has no exact double, so it stays text instead of being rounded.
    QTest::newRow("beyond whole numbers") << int(ckInteger) << "9007199254740993" << "\"9007199254740993\"";
    // -0 is shown as 0.
    QTest::newRow("negative zero") << int(ckInteger) << "-0" << "0";
    // Truth words are read regardless of case and surrounding blanks, and "1" reads as true.
    QTest::newRow("Ja") << int(ckBoolean) << "ja" << "true";
    QTest::newRow("FALSCH") << int(ckBoolean) << "FALSCH" << "false";
    QTest::newRow("true") << int(ckBoolean) << " True " << "true";
    QTest::newRow("one") << int(ckBoolean) << "1" << "true";
    QTest::newRow("not a truth value") << int(ckBoolean) << "2" << "\"2\"";
}

void TestTableData::typedCells()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    const TValue v = CellFromText(TColumnKind(kind), typed);
    QCOMPARE(valueText(v), value);
    // Text columns take any input. Other kinds fit only when the cell did not stay quoted text,
    // and "-" (no value) fits too.
    const bool fits = kind == ckText || !value.startsWith('"');
    QCOMPARE(CellFits(TColumnKind(kind), v), fits);
    // CellProblem gives empty text exactly when the cell fits.
    QCOMPARE(CellProblem(TColumnKind(kind), v).isEmpty(), fits);
}

void TestTableData::writtenFileReadsBack()
{
    // Texts that the file's syntax must carry, numbers at the edges, no values.
    const QStringList texts{"", "a\"b", "a'b", "back\\slash", "\\n", "Zeile\r\nZeile", "lone\nLF", "lone\rCR",
                            "Array(", "x);", "Grüße €", "tab\there", "null", "true", "12", " "};
    // The numbers cover a third, values far beyond and below 1, and 2^53 - 1, so the writer's
    // number text must read back to the same double.
    const double numbers[] = {0, -1, 2.5, 1.0 / 3, 1e21, -1.5e-7, 1e300, 9007199254740991.0};
    // The fixed seed makes every round reproducible.
    QRandomGenerator rng(7);
    for (int round = 0; round < 30; ++round) {
        TTableData t;
        // Each round uses 1 to 5 columns named s0 upward, each of a random kind.
        for (int c = 0, n = 1 + rng.bounded(5); c < n; ++c)
            t.Columns << TTableColumn{QString("s%1").arg(c), TColumnKind(rng.bounded(ColumnKindCount))};
        // A round may have no rows at all.
        for (int r = 0, n = rng.bounded(6); r < n; ++r) {
            QVector<TValue> row;
            for (const TTableColumn& c : t.Columns) {
                // One cell in four is left without a value.
                if (rng.bounded(4) == 0) {
                    row << TValue();
                    continue;
                }
                switch (c.Kind) {
                case ckText: row << TValue::FromText(texts[rng.bounded(texts.size())]); break;
                // Whole numbers range from -100 to 99.
                case ckInteger: row << TValue::FromNumber(double(int(rng.bounded(200)) - 100)); break;
                case ckNumber: row << TValue::FromNumber(numbers[rng.bounded(8)]); break;
                case ckBoolean: row << TValue::FromBool(rng.bounded(2)); break;
                }
            }
            t.Rows << row;
        }
        const QString file = FDir.filePath("t.tqf");
        QString error;
        QVERIFY2(WriteTableFile(file, t, &error), qPrintable(error));
        // The editor reads back the same table, column types included.
        TTableData back;
        QVERIFY2(LoadTableData(file, back, &error), qPrintable(error));
        // On a mismatch the file text goes to the log before the test fails.
        if (!(back == t)) {
            QString text;
            ReadTableFileText(file, text);
            qWarning().noquote() << text;
            QFAIL("the table read back differs");
        }
        // The engines' reader sees every value, as the column's type gives it.
        TDataSet ds;
        QVERIFY(LoadTableFile(file, ds));
        ds.Open();
        QCOMPARE(ds.FieldNames(), t.ColumnNames());
        QCOMPARE(ds.RecordCount(), t.RowCount());
        int r = 0;
        for (ds.First(); !ds.Eof(); ds.Next(), ++r)
            for (int c = 0; c < t.ColumnCount(); ++c) {
                const TValue& v = t.Rows[r][c];
                // Cells without a value are compared whatever the field's type. A filled cell in a
                // field whose type differs from the column's is only accepted when that field is
                // read as wide text.
                if (ds.Field(c).DataType == ColumnFieldType(t.Columns[c].Kind) || v.IsNull())
                    QCOMPARE(valueText(ds.Value(c)), valueText(v));
                else  // a column without values reads as text
                    QVERIFY(ds.Field(c).DataType == ftWideString);
            }
    }
}

void TestTableData::numbersWrittenAsTheBrowserWritesThem()
{
    // The writer's fast way must give NumberText's text for every double.
    QRandomGenerator rng(5);
    // The fixed values include negative zero, the 1e21 border, 2^53 + 1, halves and values near
    // the limits.
    QList<double> values{0, -0.0, 1, -1, 0.1, 1e-6, 9.99e-7, 1e21, 123456789012345680000.0, 1e300, -1e-300,
                         9007199254740991.0, 9007199254740993.0, 4503599627370495.5, 0.3, 1.0 / 3, 2.5e-5, 1e15 + 0.5};
    for (int i = 0; i < 20000; ++i) {
        // Random 64-bit patterns reinterpreted as doubles cover every exponent; NaN and the
        // infinities are skipped.
        quint64 bits = rng.generate64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values << d;
        // Each round also adds a short decimal: a whole number up to a million divided by 10^0 to
        // 10^8.
        values << (int(rng.bounded(2000000)) - 1000000) / std::pow(10.0, rng.bounded(9));
    }
    for (double v : values) {
        QString fast;
        AppendNumberText(fast, v);
        if (fast != NumberText(v))
            QFAIL(qPrintable(QString("%1 written as %2").arg(NumberText(v), fast)));
    }
}

void TestTableData::foreignFilesGuessTypes()
{
    // After the six column names come three rows of six values; null stands for no value.
    const QString text = "var laender = new Array(\"Staat\", \"Einwohner\", \"Sitze\", \"EU\", \"Leer\", \"Mix\",\n"
                         "  \"DE\", 84.4, 96, true, null, 1,\n  \"FR\", 68.2, 79, true, null, \"x\",\n"
                         "  \"CH\", 8.9, null, false, null, 2,\n  6);";
    TTableData t;
    QVERIFY(TableDataFromText(text, t));
    QList<TColumnKind> kinds;
    for (const TTableColumn& c : t.Columns)
        kinds << c.Kind;
    // Fractions make a number column, whole numbers with a null make an integer column, true and
    // false make a boolean column, and an all-null column or one mixing numbers with text becomes
    // text.
    QCOMPARE(kinds, QList<TColumnKind>({ckText, ckNumber, ckInteger, ckBoolean, ckText, ckText}));
    QCOMPARE(valueText(t.Rows[0][5]), QString("\"1\""));  // as the engines read a mixed column
    QCOMPARE(t.InvalidCellCount(), 0);
    // A type line that does not fit the columns is not taken; one that fits is.
    QVERIFY(TableDataFromText("// quillmere-column-types: text\nArray(\"a\", \"b\", 1, 2, 2)", t));
    QCOMPARE(t.Columns[0].Kind, ckInteger);
    // Here the type line fits and is taken, even though column a holds the number 1.
    QVERIFY(TableDataFromText("// quillmere-column-types: boolean, number\nArray(\"a\", \"b\", 1, 2.5, 2)", t));
    QCOMPARE(t.Columns[0].Kind, ckBoolean);
    // A stored number 1 is not taken as a truth value, although typed "1" is.
    QCOMPARE(t.InvalidCellCount(), 1);  // a number where a truth value belongs is marked
    // The refused inputs are empty text, an unclosed call, values that do not make up whole rows,
    // a missing closing bracket and text between values.
    for (const char* broken : {"", "Array(", "Array(\"a\", 1, 2)", "Array(\"a\", \"b\", 1, 2", "Array(\"a\" x, 1)"})
        QVERIFY2(!TableDataFromText(broken, t), broken);
    QString error;
    // A missing file is refused with a message.
    QVERIFY(!LoadTableData(FDir.filePath("fehlt.tqf"), t, &error));
    QVERIFY(error.contains("gibt es nicht"));
}

void TestTableData::writeRefusesAndKeepsTheOldFile()
{
    const QString file = FDir.filePath("alt.tqf");
    TTableData good;
    good.Columns << TTableColumn{"Name", ckText} << TTableColumn{"Preis", ckNumber};
    good.Rows << QVector<TValue>{TValue::FromText("Tee"), TValue::FromNumber(2)};
    QVERIFY(WriteTableFile(file, good));
    QString before;
    QVERIFY(ReadTableFileText(file, before));

    // Each case spoils a copy of the good table and names a part of the message the refusal must
    // carry.
    struct TBad { const char* why; std::function<void(TTableData&)> spoil; const char* message; };
    const QList<TBad> bad{
        {"no columns", [](TTableData& t) { t = TTableData(); }, "mindestens eine Spalte"},
        {"invalid cell", [](TTableData& t) { t.Rows[0][1] = TValue::FromText("zwei"); }, "rot markiert"},
        {"name twice", [](TTableData& t) { t.Columns[1].Name = "NAME"; }, "gibt es schon"},
        {"bad name", [](TTableData& t) { t.Columns[1].Name = "Preis€"; }, "„€“"},
        {"infinite number", [](TTableData& t) { t.Rows[0][1] = TValue::FromNumber(qInf()); }, "rot markiert"},
    };
    for (const TBad& b : bad) {
        TTableData t = good;
        b.spoil(t);
        QString error;
        QVERIFY2(!WriteTableFile(file, t, &error), b.why);
        QVERIFY2(error.contains(QString::fromUtf8(b.message)), qPrintable(error));
    }
    // a folder that cannot be written
    QString error;
    // The folder "fehlt" does not exist, so the write must fail with the save message.
    QVERIFY(!WriteTableFile(FDir.filePath("fehlt/neu.tqf"), good, &error));
    QVERIFY2(error.contains("konnte nicht gespeichert werden"), qPrintable(error));
    QString after;
    QVERIFY(ReadTableFileText(file, after));
    // The text of alt.tqf is unchanged after all the refusals above.
    QCOMPARE(after, before);
}

void TestTableData::modelEditsAndUndo()
{
    TTableModel m;
    // The tester checks the model's signals and indexes after every change below.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TTableData t;
    t.Columns << TTableColumn{"Name", ckText} << TTableColumn{"Preis", ckNumber};
    t.Rows << QVector<TValue>{TValue::FromText("Tee"), TValue::FromNumber(2)}
           << QVector<TValue>{TValue::FromText("Kaffee"), TValue::FromNumber(2.5)};
    m.SetTable(t, FDir.filePath("karte.tqf"));
    // Loading a table is not an edit, so the model starts unmodified.
    QVERIFY(!m.IsModified());

    // "3,20" is stored as a number and shown as "3.2".
    QVERIFY(m.setData(m.index(1, 1), "3,20"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QString("3.2"));
    QVERIFY(m.IsModified());
    // Text in a number column is accepted but shown with a background and a tooltip, and it blocks
    // saving.
    QVERIFY(m.setData(m.index(0, 1), "viel"));  // kept, marked, not savable
    QVERIFY(m.data(m.index(0, 1), Qt::BackgroundRole).isValid());
    QVERIFY(m.data(m.index(0, 1), Qt::ToolTipRole).toString().contains("keine Zahl"));
    QString error;
    QVERIFY(!m.Save(&error));
    QVERIFY(error.contains("Eine Zelle"));
    QCOMPARE(m.FirstInvalidCell(), m.index(0, 1));
    // Undoing the "viel" edit leaves no invalid cell.
    m.UndoStack()->undo();
    QCOMPARE(m.InvalidCellCount(), 0);

    QString why;
    // "preis" clashes with "Preis" regardless of case.
    QVERIFY(!m.InsertColumn(2, "preis", ckText, &why));
    QVERIFY(why.contains("gibt es schon"));
    QVERIFY(!m.InsertColumn(2, "Vegan?", ckBoolean, &why));
    // With two columns present, FreeColumnName gives "Spalte3".
    QVERIFY(m.InsertColumn(1, m.FreeColumnName(), ckBoolean));
    QCOMPARE(m.Column(1).Name, QString("Spalte3"));
    QVERIFY(m.RenameColumn(1, "Vegan"));
    QVERIFY(m.setData(m.index(0, 1), "Ja"));
    QVERIFY(m.MoveColumn(1, 2));
    QCOMPARE(m.Table().ColumnNames(), QStringList({"Name", "Preis", "Vegan"}));
    QVERIFY(m.insertRows(1, 1));
    QVERIFY(m.setData(m.index(1, 0), "Saft"));
    // The inserted row 1 is moved one place down, to row 2.
    QVERIFY(m.MoveRows(1, 1, 1));
    QCOMPARE(m.data(m.index(2, 0)).toString(), QString("Saft"));
    // The true stored from "Ja" is shown as "Ja" once the column is text.
    QVERIFY(m.SetColumnKind(2, ckText));
    QCOMPARE(m.data(m.index(0, 2)).toString(), QString("Ja"));
    QVERIFY(m.SetColumnKind(0, ckInteger));
    // Tee, Saft and Kaffee cannot be integers, which gives three invalid cells.
    QCOMPARE(m.InvalidCellCount(), 3);
    // Find matches "saf" in "Saft" regardless of case and searches from the start when given no
    // index.
    QCOMPARE(m.Find("saf", QModelIndex()), m.index(2, 0));
    // The search begins after the given cell, so from (2, 0) it finds 3.2 at (1, 1).
    QCOMPARE(m.Find("3.2", m.index(2, 0)), m.index(1, 1));
    // With false as the third argument, the given cell itself is returned as the hit here.
    QCOMPARE(m.Find("3.2", m.index(1, 1), false), m.index(1, 1));
    QVERIFY(!m.Find("nirgends", QModelIndex()).isValid());
    // Undoing the kind change removes the three invalid cells, so the save succeeds.
    m.UndoStack()->undo();
    QVERIFY(m.Save(&error));
    QVERIFY(!m.IsModified());
    TTableData saved;
    QVERIFY(LoadTableData(m.FileName(), saved));
    QCOMPARE(saved, m.Table());

    // The undo index at saving marks the clean state; moving away from it sets IsModified, and
    // returning clears it.
    const int savedAt = m.UndoStack()->index();
    while (m.UndoStack()->canUndo())
        m.UndoStack()->undo();
    QCOMPARE(m.Table(), t);
    QVERIFY(m.IsModified());
    m.UndoStack()->setIndex(savedAt);
    QCOMPARE(m.Table(), saved);
    QVERIFY(!m.IsModified());
}

void TestTableData::sortedViewEdits()
{
    TTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TTableData t;
    t.Columns << TTableColumn{"n", ckInteger};
    for (int v : {3, 1, 2})
        t.Rows << QVector<TValue>{TValue::FromNumber(v)};
    m.SetTable(t);
    // Sorting changes only the view; the table keeps its order 3, 1, 2.
    m.sort(0, Qt::DescendingOrder);
    auto shown = [&] {
        QStringList s;
        for (int r = 0; r < m.rowCount(); ++r)
            s << m.data(m.index(r, 0)).toString();
        return s.join(',');
    };
    QCOMPARE(shown(), QString("3,2,1"));
    QVERIFY(!m.MoveRows(0, 1, 1));       // the view's order is not the table's
    QVERIFY(m.insertRows(1, 1));          // shown where it was put, kept at the table's end
    QVERIFY(m.setData(m.index(1, 0), "9"));
    QCOMPARE(shown(), QString("3,9,2,1"));
    // The new row is the table's last row, although the view shows it second.
    QCOMPARE(m.Table().Rows.last()[0].Number, 9.0);
    QVERIFY(m.removeRows(2, 2));          // the rows 2 and 1
    QCOMPARE(shown(), QString("3,9"));
    m.sort(0, Qt::AscendingOrder);
    // The undo happens after the new sort, so the two restored rows are placed by ascending order.
    m.UndoStack()->undo();                // the removed rows come back where the new order puts them
    QCOMPARE(shown(), QString("1,2,3,9"));
    m.ClearSort();
    // Without sorting the view shows table order again: the rows 1 and 2 are back at their old
    // places, and 9 stays at the end.
    QCOMPARE(shown(), QString("3,1,2,9"));
}

void TestTableData::randomEditsMatchAPlainTable()
{
    // Every edit through the model against the same edit on a plain table; each
    // undo must give back the table as it was at that step.
    QRandomGenerator rng(99);
    for (int round = 0; round < 20; ++round) {
        TTableModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TTableData plain;
        plain.Columns << TTableColumn{"a", ckText} << TTableColumn{"b", ckNumber};
        m.SetTable(plain);
        // states[i] is the table after i undo commands, so its size must stay one more than the
        // undo index.
        QList<TTableData> states{plain};
        const QStringList typed{"", "x", "1", "2,5", "-3", "ja", "Nein", "zz"};
        for (int step = 0; step < 60; ++step) {
            const int rows = m.rowCount(), cols = m.columnCount();
            bool pushed = true;
            // Twelve outcomes: 0 to 2 edit a cell, 3 inserts rows, 4 removes rows, 5 moves a row,
            // 6 to 9 insert, remove, move or retype a column, 10 sorts, and 11 clears the sort or
            // undoes and redoes.
            switch (rng.bounded(12)) {
            case 0:
            case 1:
            case 2:
                if (rows == 0 || cols == 0) {
                    pushed = false;
                    break;
                } else {
                    const int r = rng.bounded(rows), c = rng.bounded(cols);
                    const QString text = typed[rng.bounded(typed.size())];
                    // The plain table's columns match the model's, since both are compared after
                    // every step.
                    const TValue v = CellFromText(plain.Columns[c].Kind, text);
                    // Typing a value the cell already has must push no undo command.
                    pushed = !(plain.Rows[m.DataRow(r)][c] == v);
                    plain.Rows[m.DataRow(r)][c] = v;
                    QVERIFY(m.setData(m.index(r, c), text));
                }
                break;
            case 3: {
                const int at = rng.bounded(rows + 1), n = 1 + rng.bounded(3);
                // New rows hold empty text in text columns and no value elsewhere.
                QVector<TValue> empty(cols);
                for (int c = 0; c < cols; ++c)
                    if (plain.Columns[c].Kind == ckText)
                        empty[c] = TValue::FromText(QString());
                for (int i = 0; i < n; ++i)
                    plain.Rows.insert(m.IsSorted() ? plain.Rows.size() : at, empty);
                QVERIFY(m.insertRows(at, n));
                break;
            }
            case 4: {
                if (rows == 0) {
                    pushed = false;
                    break;
                }
                // At most 3 rows are removed, and never more than the rows from at to the end.
                const int at = rng.bounded(rows), n = 1 + rng.bounded(qMin(3, rows - at));
                QVector<int> gone;
                for (int i = 0; i < n; ++i)
                    gone << m.DataRow(at + i);
                // Removing from the highest table row down keeps the earlier indexes valid.
                std::sort(gone.begin(), gone.end());
                for (int i = gone.size() - 1; i >= 0; --i)
                    plain.Rows.remove(gone[i]);
                QVERIFY(m.removeRows(at, n));
                break;
            }
            case 5: {
                if (m.IsSorted() || rows < 2) {
                    pushed = false;
                    break;
                }
                // delta is +1, or -1 when at > 0; at row 0 a downward move gives 0 and is skipped.
                const int at = rng.bounded(rows - 1), delta = rng.bounded(2) ? 1 : -qMin(at, 1);
                if (delta == 0) {
                    pushed = false;
                    break;
                }
                std::swap(plain.Rows[at], plain.Rows[at + delta]);
                QVERIFY(m.MoveRows(at, 1, delta));
                break;
            }
            case 6: {
                const int at = rng.bounded(cols + 1);
                const TColumnKind kind = TColumnKind(rng.bounded(ColumnKindCount));
                const QString name = m.FreeColumnName();
                plain.Columns.insert(at, TTableColumn{name, kind});
                for (auto& row : plain.Rows)
                    row.insert(at, kind == ckText ? TValue::FromText(QString()) : TValue());
                QVERIFY(m.InsertColumn(at, name, kind));
                break;
            }
            case 7:
                if (cols < 2) {
                    pushed = false;
                    break;
                } else {
                    const int c = rng.bounded(cols);
                    plain.Columns.removeAt(c);
                    for (auto& row : plain.Rows)
                        row.removeAt(c);
                    QVERIFY(m.RemoveColumn(c));
                }
                break;
            case 8:
                if (cols < 2) {
                    pushed = false;
                    break;
                } else {
                    // to is any column other than from.
                    const int from = rng.bounded(cols), to = (from + 1 + rng.bounded(cols - 1)) % cols;
                    plain.Columns.move(from, to);
                    for (auto& row : plain.Rows)
                        row.move(from, to);
                    QVERIFY(m.MoveColumn(from, to));
                }
                break;
            case 9:
                if (cols == 0) {
                    pushed = false;
                    break;
                } else {
                    const int c = rng.bounded(cols);
                    const TColumnKind kind = TColumnKind(rng.bounded(ColumnKindCount));
                    pushed = plain.Columns[c].Kind != kind;
                    if (pushed)
                        for (auto& row : plain.Rows)
                            row[c] = row[c].IsNull() && kind != ckText ? row[c] : CellFromText(kind, CellText(row[c]));
                    plain.Columns[c].Kind = kind;
                    QVERIFY(m.SetColumnKind(c, kind));
                }
                break;
            case 10:
                pushed = false;
                if (cols > 0)
                    m.sort(rng.bounded(cols), rng.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
                break;
            default:
                pushed = false;
                if (rng.bounded(2))
                    m.ClearSort();
                else if (m.UndoStack()->canUndo()) {
                    // undo and redo a few steps; the table must pass through the recorded states
                    const int back = 1 + rng.bounded(qMin(3, m.UndoStack()->index()));
                    for (int i = 0; i < back; ++i) {
                        m.UndoStack()->undo();
                        QCOMPARE(m.Table(), states[m.UndoStack()->index()]);
                    }
                    for (int i = 0; i < back; ++i)
                        m.UndoStack()->redo();
                    QCOMPARE(m.Table(), plain);
                }
                break;
            }
            if (pushed) {
                // This keeps states 0 to index-1 and appends the current table at index.
                states.resize(m.UndoStack()->index());
                states << plain;
            }
            QCOMPARE(m.UndoStack()->index() + 1, states.size());
            QCOMPARE(m.Table(), plain);
            // the view shows every row of the table once
            QCOMPARE(m.rowCount(), plain.RowCount());
            // DataRow and ViewRow must be inverses, and each table row must appear exactly once in
            // the view.
            QVector<int> seen(plain.RowCount(), 0);
            for (int r = 0; r < m.rowCount(); ++r) {
                ++seen[m.DataRow(r)];
                QCOMPARE(m.ViewRow(m.DataRow(r)), r);
            }
            QVERIFY(!seen.contains(0));
        }
        while (m.UndoStack()->canUndo())
            m.UndoStack()->undo();
        // Undoing everything must bring back the empty two-column table the round started with.
        QCOMPARE(m.Table(), states.first());
    }
}

QM_TEST_MAIN(TestTableData)
#include "tst_tabledata.moc"

/*
 * Builds four tables by driving the table model as a typing user would, saves each as a .tqf file
 * with a .js script beside it, then has a random user build 300 statements and checks that the
 * design-time engine, an SQLite oracle and the browser library in Chromium return the same rows.
 * initTestCase must run first, because it fills FTables and writes the files into the temporary
 * site that gridTablesAnswerAlike reads. SQLite is compared one statement at a time inside the
 * loop. The browser runs all statements at once from one generated page, and its JSON results are
 * matched in order against the rows the editor found.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUndoStack>
#include <QtTest>

#include "browserrun.h"
#include "data/tablefile.h"
#include "data/tablemodel.h"
#include "sqlcases.h"
#include "sqliteoracle.h"
#include "testsupport.h"

using namespace builderdriver;

// Tables a user types into the grid (random rows, numbers with decimal
// commas, truth values as words, a slip undone now and then, the view sorted
// on the way), saved, and statements a random user clicks together in the SQL
// builder over them: the design-time engine, SQLite and the browser library
// must give the same rows.
class TestTableDiff : public QObject {
    Q_OBJECT
    QTemporaryDir FSite;
    QList<TTableDef> FTables;  // the tables as saved, for SQLite

    // Holds the saved tables and their scripts; it is also the DatabasePath the builder and the
    // evaluations read from.
    QString folder() const { return FSite.filePath("tqf"); }
    TTableDef typeTable(const TTableDef& schema, int rows, QRandomGenerator& rng);

private Q_SLOTS:
    void initTestCase();
    void gridTablesAnswerAlike();
};

// Fills a fresh model from the schema's columns, then types each cell as text, saves, and returns
// the schema with the rows the model holds after saving. A failed column insert or save returns an
// empty TTableDef, which initTestCase catches through its row-count comparison.
TTableDef TestTableDiff::typeTable(const TTableDef& schema, int rows, QRandomGenerator& rng)
{
    static const char* const texts[] = {"anna", "Anna", "bonn", "KOELN", "koeln", "", "c", "tee", "b\"x", "aachen"};
    static const char* const dates[] = {"1993-04-01", "1980-01-01", "2001-01-01", "2024-02-29", ""};
    static const double numbers[] = {5, 2.5, -1, 0.5, 31, 12.5, 0, 1080, 7.25};
    TTableModel m;
    m.SetTable(TTableData(), QDir(folder()).filePath(schema.File));
    for (int c = 0; c < schema.Columns.size(); ++c) {
        const TColumnDef& def = schema.Columns[c];
        // Number columns named id, pid or pop become integer columns and the rest plain number
        // columns; this kind also chooses the value pool for each cell further down.
        const bool whole = def.Name == "id" || def.Name == "pid" || def.Name == "pop";
        const TColumnKind kind = def.Kind == kBool ? ckBoolean : def.Kind == kNumber ? (whole ? ckInteger : ckNumber) : ckText;
        if (!m.InsertColumn(c, def.Name, kind))
            return {};
    }
    // All rows are inserted empty up front, so cells can be set by index as they are typed.
    m.insertRows(0, rows);
    for (int r = 0; r < rows; ++r) {
        // With 14 rows this happens before row 7 is typed: the model is sorted on a random column
        // in a random direction while half the cells are still empty.
        if (r == rows / 2)
            m.sort(int(rng.bounded(m.columnCount())), rng.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
        for (int c = 0; c < schema.Columns.size(); ++c) {
            QString typed;
            // One cell in eight is left empty, but only number and boolean columns use this; the
            // date and text pools carry their own empty string.
            const bool null = rng.bounded(8) == 0;
            switch (schema.Columns[c].Kind) {
            case kNumber:
                if (!null) {
                    // Integer columns get 0 to 11; number columns draw from the nine-entry pool,
                    // such as 2.5 or -1.
                    const double v = m.Column(c).Kind == ckInteger ? double(rng.bounded(12)) : numbers[rng.bounded(9)];
                    // Any point in NumberText's text becomes a comma, so 12.5 is typed with a
                    // decimal comma and the model must parse it back.
                    typed = NumberText(v).replace('.', ',');
                }
                break;
            // Truth values are typed as the words "Ja" and "nein", which the boolean column has to
            // turn into true and false.
            case kBool: typed = null ? QString() : rng.bounded(2) ? "Ja" : "nein"; break;
            case kDate: typed = dates[rng.bounded(5)]; break;
            case kText: typed = QString::fromUtf8(texts[rng.bounded(10)]); break;
            }
            if (rng.bounded(10) == 0) {  // a slip, undone
                m.setData(m.index(r, c), "???");
                m.UndoStack()->undo();
            }
            m.setData(m.index(r, c), typed);
        }
    }
    QString error;
    // Save writes the file named in SetTable and fills error when it fails.
    if (!m.Save(&error)) {
        qWarning() << error;
        return {};
    }
    // The rows come from Table() after saving, so SQLite gets the values as the model converted
    // them, not the typed text; value kinds other than string, number and boolean become a null
    // QVariant.
    TTableDef saved{schema.File, schema.Columns, {}};
    for (const QVector<TValue>& row : m.Table().Rows) {
        QVariantList values;
        for (const TValue& v : row)
            values << (v.Kind == TValue::vkString    ? QVariant(v.Text)
                       : v.Kind == TValue::vkNumber  ? QVariant(v.Number)
                       : v.Kind == TValue::vkBoolean ? QVariant(v.Bool)
                                                     : QVariant());
        saved.Rows << values;
    }
    return saved;
}

void TestTableDiff::initTestCase()
{
    if (browserrun::Chromium().isEmpty())
        QM_SKIP_MISSING("chromium is not installed");
    qmtest::InstallFakeHost();
    QVERIFY(FSite.isValid());
    // The site holds tables in tqf, the copied library in javascript, and the generated test.htm
    // at its root.
    QVERIFY(QDir(FSite.path()).mkpath("tqf") && QDir(FSite.path()).mkpath("javascript"));
    QVERIFY(QFile::copy(TABLOQ_JS, FSite.filePath("javascript/tabloq.js")));
    // A fixed seed keeps the typed tables the same on every run.
    QRandomGenerator rng(31337);
    // There is one row count for each table in Tables(), and the QCOMPARE keeps both lists the
    // same length.
    const int rows[] = {14, 16, 6, 6};
    QCOMPARE(int(std::size(rows)), int(Tables().size()));
    for (int t = 0; t < Tables().size(); ++t) {
        const TTableDef saved = typeTable(Tables()[t], rows[t], rng);
        // An empty return from typeTable has no rows, so this also catches a failed insert or
        // save.
        QCOMPARE(saved.Rows.size(), rows[t]);
        FTables << saved;
        const QString file = QDir(folder()).filePath(saved.File);
        // Writes file.js beside each table, which is what the browser page loads.
        QVERIFY(WriteTableScript(file, file + ".js"));
    }
}

void TestTableDiff::gridTablesAnswerAlike()
{
    // The oracle loads the tables exactly as typeTable returned them.
    sqliteoracle::TOracle sqlite(FTables);
    const QString error = sqlite.Open();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    TCreateSQL builder;
    builder.DatabasePath = folder();
    // A fixed seed makes the 300 statements the same on every run, so a failure can be reproduced.
    QRandomGenerator clicks(4242);
    QStringList statements;
    QList<QJsonArray> expected;
    int withRows = 0;
    for (int i = 0; i < 300; ++i) {
        TRandomUser user(builder, clicks);
        QVERIFY2(user.Run(), qPrintable("the random user got stuck at: " + builder.Text()));
        QString why;
        // Compare fills why with the difference when SQLite's rows do not match the engine's.
        if (!sqlite.Compare(builder.Info(), builder.Text(), folder(), why))
            QFAIL(qPrintable(builder.Text() + "\n" + why));
        TDataSet ds;
        // The editor's own rows come from the planned row walk and become the browser's expected
        // result.
        QVERIFY(EvaluateSQLText(builder.Info(), folder(), ds, nullptr, TRowWalk::Planned, builder.Text()));
        statements << builder.Text();
        expected << sqlcases::ResultRows(ds);
        // Counts results that have more than one entry; the check after the loop needs over 120 of
        // the 300, so most comparisons are not trivially empty.
        withRows += expected.last().size() > 1;
    }
    QVERIFY2(withRows > 120, "too few statements found rows to compare");

    // One page carries every statement, so Chromium starts only once.
    QVERIFY(browserrun::WriteQueryPage(FSite.filePath("test.htm"), statements));
    if (qEnvironmentVariableIsSet("QM_KEEP_SITE")) {  // for looking into a failure by hand
        FSite.setAutoRemove(false);
        qInfo() << "site kept in" << FSite.path();
    }
    QString failure;
    // PageOutput returns what the page printed; when that is empty, failure says why.
    const QString output =
        browserrun::PageOutput(QUrl::fromLocalFile(FSite.filePath("test.htm")).toString(), &failure);
    QVERIFY2(!output.isEmpty(), qPrintable(failure));
    // The page prints an object whose "results" array has one entry per statement, in the order
    // they were written.
    const QJsonArray results = QJsonDocument::fromJson(output.toUtf8()).object().value("results").toArray();
    QCOMPARE(results.size(), statements.size());
    // Stops at the first statement that differs and shows both row sets, each cut to 1500
    // characters.
    for (int i = 0; i < statements.size(); ++i)
        if (results[i].toArray() != expected[i]) {
            qWarning().noquote() << "statement:" << statements[i] << "\nbrowser:"
                                 << QJsonDocument(results[i].toArray()).toJson(QJsonDocument::Compact).left(1500)
                                 << "\neditor: " << QJsonDocument(expected[i]).toJson(QJsonDocument::Compact).left(1500);
            QFAIL("the browser's rows differ from the editor's");
        }
}

QM_TEST_MAIN(TestTableDiff)
#include "tst_tablediff.moc"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "sqlcases.h"
#include "sqliteoracle.h"
#include "testsupport.h"

using namespace builderdriver;
using sqliteoracle::TOracle;

// Both engines against SQLite, over statements a random user clicks together
// in the SQL builder: the design-time engine evaluates the model, the
// browser's query library (run in node) reads the statement text. Each must
// give SQLite's rows (DISTINCT comparing values), in the order the ORDER BY
// asks for, and the two the same rows in the same order. The operands suit
// their columns, so that comparing, NULL and the ASCII case folding mean the
// same in all three; NOT, the brackets, AND and OR are anything the builder
// lets through, and text operands hold quotes, backslashes and keywords.
class TestSqlDiff : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    std::unique_ptr<sqliteoracle::TOracle> FOracle;
    QJsonArray browserAnswers(const QStringList& statements, QString& error) const;

private Q_SLOTS:
    void initTestCase();
    void bothEnginesMatchSqlite();
};

void TestSqlDiff::initTestCase()
{
    qmtest::InstallFakeHost();
    QVERIFY(FDir.isValid());
    QVERIFY(WriteTables(FDir.path()));
    FOracle = std::make_unique<sqliteoracle::TOracle>(Tables());
    const QString error = FOracle->Open();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// All statements in one run of node: the library as the page loads it.
QJsonArray TestSqlDiff::browserAnswers(const QStringList& statements, QString& error) const
{
    QJsonObject tables;
    for (const TTableDef& t : Tables()) {
        QFile f(QDir(FDir.path()).filePath(t.File));
        if (!f.open(QIODevice::ReadOnly)) {
            error = "cannot read " + t.File;
            return {};
        }
        tables.insert(t.File, QString::fromUtf8(f.readAll()));
    }
    QProcess node;
    node.start(QStandardPaths::findExecutable("node"), {TABLOQ_RUN, TABLOQ_JS});
    if (!node.waitForStarted(10000)) {
        error = "node did not start";
        return {};
    }
    node.write(QJsonDocument(QJsonObject{{"tables", tables}, {"statements", QJsonArray::fromStringList(statements)}})
                   .toJson(QJsonDocument::Compact));
    node.closeWriteChannel();
    if (!node.waitForFinished(120000) || node.exitCode() != 0) {
        error = "node failed: " + QString::fromUtf8(node.readAllStandardError()).right(2000);
        return {};
    }
    const QJsonArray answers = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    if (answers.size() != statements.size())
        error = QString("node answered %1 of %2 statements").arg(answers.size()).arg(statements.size());
    return answers;
}

static QVector<TValue> rowValues(const QJsonArray& row)
{
    QVector<TValue> values;
    for (const QJsonValue& v : row) {
        if (v.isNull())
            values << TValue();
        else if (v.isBool())
            values << TValue::FromBool(v.toBool());
        else if (v.isDouble())
            values << TValue::FromNumber(v.toDouble());
        else
            values << TValue::FromText(v.toString());
    }
    return values;
}

void TestSqlDiff::bothEnginesMatchSqlite()
{
    if (QStandardPaths::findExecutable("node").isEmpty())
        QM_SKIP_MISSING("node is not installed");
    TFakeHost& host = qmtest::InstallFakeHost();
    TCreateSQL builder;
    builder.DatabasePath = FDir.path();
    QRandomGenerator rng(20250101);
    QStringList texts;
    QList<TSQLInfo> infos;
    int withWhere = 0, withNot = 0, withBrackets = 0, escaped = 0, distinctS = 0, distinctStar = 0;
    for (int i = 0; i < 3000; ++i) {
        TRandomUser user(builder, rng);
        QVERIFY2(user.Run(), qPrintable("the random user got stuck at: " + builder.Text()));
        const TSQLInfo& info = builder.Info();
        texts << builder.Text();
        infos << info;
        withWhere += !info.WhereSections.isEmpty();
        withNot += info.WhereSections.contains("0");
        withBrackets += info.WhereSections.contains("1");
        escaped += builder.Text().contains("\\");
        const bool distinct = info.HasFlag(IS_DISTINCT);
        distinctS += distinct && (info.SelectFields.contains("s.tqf=a") || info.SelectTables.contains("s.tqf"));
        distinctStar += distinct && info.HasFlag(IS_ALL) && info.SelectTables.size() == 1
                        && info.WhereSections.isEmpty() && info.OrderSections.isEmpty();
    }
    QString error;
    const QJsonArray browser = browserAnswers(texts, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    for (int i = 0; i < texts.size(); ++i) {
        const TSQLInfo& info = infos[i];
        const TOracle::TQuery query = FOracle->Ask(info, texts[i]);
        QVERIFY2(query.Error.isEmpty(), qPrintable("sqlite: " + query.Error + " in " + query.Sql));
        TDataSet ds;
        TOracle::TAnswer editor = TOracle::EditorAnswer(info, texts[i], FDir.path(), ds);
        if (!editor.Error.isEmpty())
            editor.Error = host.Messages.value(0, editor.Error);
        TOracle::TAnswer page;
        if (browser[i].isObject()) {
            page.Error = browser[i].toObject().value("error").toString();
        } else {
            const QJsonArray rows = browser[i].toArray();
            page.Columns = rows.first().toArray().size();
            for (int r = 1; r < rows.size(); ++r)
                page.Rows << rowValues(rows[r].toArray());
        }
        QString why;
        if (!TOracle::Matches(editor, query, why))
            QFAIL(qPrintable("editor: " + why + "\n" + texts[i] + "\nsqlite: " + query.Sql));
        if (!TOracle::Matches(page, query, why))
            QFAIL(qPrintable("browser: " + why + "\n" + texts[i] + "\nsqlite: " + query.Sql));
        // and the two engines agree on names and on the order of equal rows too
        if (browser[i].toArray() != sqlcases::ResultRows(ds))
            QFAIL(qPrintable("the engines differ for " + texts[i]));
    }
    // Nothing is reported for a statement the builder put together.
    QCOMPARE(host.Messages, QStringList());
    const QString mix = QString("where %1, not %2, brackets %3, escaped texts %4, distinct over s %5, distinct * %6")
                            .arg(withWhere).arg(withNot).arg(withBrackets).arg(escaped).arg(distinctS).arg(distinctStar);
    QVERIFY2(withWhere > 1800 && withNot > 600 && withBrackets > 600, qPrintable(mix));
    QVERIFY2(escaped > 100 && distinctS > 50 && distinctStar > 5, qPrintable(mix));
}

QM_TEST_MAIN(TestSqlDiff)
#include "tst_sqldiff.moc"

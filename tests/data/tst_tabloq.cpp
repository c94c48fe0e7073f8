#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include "browserrun.h"
#include "builderdriver.h"
#include "data/sqlevaluate.h"
#include "data/tablefile.h"
#include "sqlcases.h"
#include "testsupport.h"

// The query library in a real browser, against the editor's own evaluation: the
// same statements over the same table files must give the same rows in the same
// order, from a page opened as a file and from a page served over http.
class TestTabloq : public QObject {
    Q_OBJECT
    QTemporaryDir FSite;
    QStringList FStatements;
    QList<QJsonArray> FExpected;
    int FBigAt = -1;  // the statement over the large table; the join follows it
    int FRefusedAt = -1;  // from here on the statements get the error answer

    QString tableFolder() const { return FSite.filePath("tqf"); }
    bool writeTables();
    bool writePage();
    void compareResults(const QString& output);

private Q_SLOTS:
    void initTestCase();
    void fromFilePage();
    void overHttpWithoutCompanionScripts();
};

static QString bigTable()
{
    // 100,000 rows of five columns: far more values than an eval'd Array() takes.
    QString text = "Array(\"id\",\"g\",\"x\",\"s\",\"f\",\n";
    text.reserve(4000000);
    for (int i = 0; i < 100000; ++i)
        text += QString::number(i) + "," + QString::number(i % 97) + "," + QString::number(i * 0.5) + ",\"r"
                + QString::number(i % 1000) + "\"," + (i % 3 ? "true" : "false") + ",\n";
    return text + "5)";
}

bool TestTabloq::writeTables()
{
    if (!QDir(FSite.path()).mkpath("tqf") || !QDir(FSite.path()).mkpath("javascript"))
        return false;
    if (!sqlcases::WriteTables(tableFolder()) || !builderdriver::WriteTables(tableFolder()))
        return false;
    // a table named like a keyword
    QFile keyword(QDir(tableFolder()).filePath("OR-x.tqf"));
    if (!keyword.open(QIODevice::WriteOnly) || keyword.write("Array(\"f\", \"AND\", 1, \"x\", 2, \"y\", null, \"z\", 2)") < 0)
        return false;
    keyword.close();
    // a table with a dot: named alone (table mode) it is fine, in a statement it is not
    if (!QFile::copy(QDir(tableFolder()).filePath("b.tqf"), QDir(tableFolder()).filePath("k.2024.tqf")))
        return false;
    QFile big(QDir(tableFolder()).filePath("big.tqf"));
    if (!big.open(QIODevice::WriteOnly) || big.write(bigTable().toUtf8()) < 0)
        return false;
    big.close();
    for (const QString& name : QDir(tableFolder()).entryList({"*.tqf"}))
        if (!WriteTableScript(QDir(tableFolder()).filePath(name), QDir(tableFolder()).filePath(name + ".js")))
            return false;
    return QFile::copy(TABLOQ_JS, FSite.filePath("javascript/tabloq.js"));
}

bool TestTabloq::writePage()
{
    return browserrun::WriteQueryPage(FSite.filePath("test.htm"), FStatements);
}

void TestTabloq::initTestCase()
{
    if (browserrun::Chromium().isEmpty())
        QM_SKIP_MISSING("chromium is not installed");
    QVERIFY(FSite.isValid());
    qmtest::InstallFakeHost();  // the where compiler's messages are expected here

    QVERIFY(writeTables());
    QList<TSQLStatementWriter> writers;
    for (const auto& c : sqlcases::Cases())
        writers << sqlcases::Statement(c);
    QRandomGenerator rng(4711);
    for (int i = 0; i < 150; ++i)
        writers << sqlcases::RandomStatement(rng);
    TSQLStatementWriter big;
    big.Distinct();
    big.AddSelectField("big.tqf", "s");
    big.AddSelectField("big.tqf", "f");
    big.AutoFrom();
    big.Where();
    big.Condition("big.tqf", "g", coEqual, ctNumber, "5");
    big.And();
    big.Condition("big.tqf", "x", coGreater, ctNumber, "49000");
    big.OrderBy();
    big.OrderByField("big.tqf", "s");
    big.Desc();
    FBigAt = writers.size();
    writers << big;
    TSQLStatementWriter bigJoin;
    bigJoin.AddSelectField("big.tqf", "id");
    bigJoin.AddSelectField("b.tqf", "y");
    bigJoin.AutoFrom();
    bigJoin.Where();
    bigJoin.Condition("big.tqf", "id", coEqual, ctField, "b.k");
    writers << bigJoin;

    TSQLStatementWriter keyword;
    keyword.AddSelectField("OR-x.tqf", "AND");
    keyword.As("Spalte");
    keyword.AddSelectField("OR-x.tqf", "f");
    keyword.AutoFrom();
    keyword.Where();
    keyword.Condition("OR-x.tqf", "f", coLess, ctNumber, "2");
    keyword.Or();
    keyword.Not();
    keyword.Condition("OR-x.tqf", "AND", coEqual, ctString, "z");
    keyword.OrderBy();
    keyword.OrderByField("OR-x.tqf", "f");
    keyword.Desc();
    writers << keyword;

    TSQLStatementWriter dotted;
    dotted.Star();
    dotted.AddTable("k.2024.tqf");
    writers << dotted;

    for (const TSQLStatementWriter& w : qAsConst(writers))
        FStatements << w.Text;
    QList<TSQLInfo> infos;
    for (const TSQLStatementWriter& w : qAsConst(writers))
        infos << w.Info;
    // Statements a random user clicks together in the builder (over the typed
    // tables only: they are in the site's folder too).
    QTemporaryDir typed;
    QVERIFY(builderdriver::WriteTables(typed.path()));
    TCreateSQL builder;
    builder.DatabasePath = typed.path();
    QRandomGenerator clicks(815);
    for (int i = 0; i < 250; ++i) {
        builderdriver::TRandomUser user(builder, clicks);
        QVERIFY(user.Run());
        FStatements << builder.Text();
        infos << builder.Info();
    }
    for (int i = 0; i < infos.size(); ++i) {
        TDataSet ds;
        EvaluateSQLText(infos[i], tableFolder(), ds, nullptr, TRowWalk::Planned, FStatements[i]);
        FExpected << sqlcases::ResultRows(ds);
    }
    // Table mode: the assigned fields by their bare names, as the generator asks.
    const QList<QStringList> assigned{{"name", "v", "NAME"}};
    for (const QStringList& fields : assigned)
        FStatements << "SELECT " + fields.join(", ") + " FROM a";
    // Texts that are no statement of the builder get the error answer, never
    // the whole table; page data may be outsized. A column the table does not
    // have (its file changed since) is refused, as in the editor.
    const QStringList refused{
        "SELECT nosuch FROM a",
        "SELECT id, nope FROM a",
        "SELECT a.id, FROM a",
        "SELECT a.id AS x, FROM a",
        "SELECT * FROM a,",
        "SELECT a.id FROM a,, b",
        "SELECT a.id FROM a ORDER BY a.id,",
        "SELECT a.nosuch FROM a",
        "SELECT a.id FROM a WHERE a.nosuch = 1",
        "SELECT a.id FROM a, b WHERE a.id = b.nosuch",
        "SELECT a.id FROM a ORDER BY a.nosuch DESC",
        "SELECT a.id FROM a WHERE a.name = \"x",
        "SELECT DISTINCT name FROM a",
        "SELECT a.id FROM a, k.2024 WHERE a.id = k.2024.id",
        "SELECT DISTINCT * FROM k.2024",
        "SELECT zz.name FROM a",
        "SELECT COUNT(a.id) FROM a",
        "SELECT a.id FROM a WHERE a.id = 1 AND",
        "SELECT a.id FROM a WHERE ( a.id = 1",
        "SELECT a.id FROM a WHERE a.id = 1 )",
        "SELECT a.id FROM a WHERE a.id = 1 a.id = 2",
        "SELECT a.id AS FROM a",
        "SELECT name FROM a WHERE a.id = 1",
        "SELECT a.id FROM a WHERE " + QString(" (").repeated(100000) + " a.id = 1" + QString(" )").repeated(100000),
        "SELECT " + QStringList(QVector<QString>(100000, "a.id")).join(", ") + " FROM a",
    };
    FRefusedAt = FStatements.size();
    FStatements << refused;
    QVERIFY(writePage());
    for (const QStringList& fields : assigned) {
        TDataSet ds;
        QVERIFY(LoadTableFile(QDir(tableFolder()).filePath("a.tqf"), ds));
        ApplyAssignedFields(ds, fields);
        ds.Open();
        FExpected << sqlcases::ResultRows(ds);
    }
    for (int i = 0; i < refused.size(); ++i)
        FExpected << QJsonArray{QJsonArray()};
    if (qEnvironmentVariableIsSet("QM_KEEP_SITE")) {  // for looking into a failure by hand
        FSite.setAutoRemove(false);
        QJsonArray cases;
        for (int i = 0; i < FStatements.size(); ++i)
            cases.append(QJsonArray{FStatements[i], FExpected[i]});
        QFile f(FSite.filePath("expected.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(cases).toJson(QJsonDocument::Compact));
        qInfo() << "site kept in" << FSite.path();
    }
}

void TestTabloq::compareResults(const QString& output)
{
    const QJsonObject out = QJsonDocument::fromJson(output.toUtf8()).object();
    QCOMPARE(out.value("rowsBefore").toInt(), 2);
    QCOMPARE(out.value("rowsAfter").toInt(), 0);
    QCOMPARE(out.value("nullValue").toString(), QString("[NULL]"));
    const QJsonArray results = out.value("results").toArray();
    const QJsonArray errors = out.value("errors").toArray();
    QCOMPARE(results.size(), FStatements.size());
    QCOMPARE(errors.size(), FStatements.size());
    for (int i = 0; i < FStatements.size(); ++i) {
        // the error answer says why, for the view to show
        if ((i >= FRefusedAt) != (errors[i].isString() && !errors[i].toString().isEmpty()))
            QFAIL(qPrintable("error answer: " + errors[i].toString() + " for " + FStatements[i]));
        const QJsonArray got = results[i].toArray();
        if (got != FExpected[i]) {
            qWarning().noquote() << "statement:" << FStatements[i] << "\nbrowser:"
                                 << QJsonDocument(got).toJson(QJsonDocument::Compact).left(1500)
                                 << "\neditor: " << QJsonDocument(FExpected[i]).toJson(QJsonDocument::Compact).left(1500);
            QFAIL("the browser's rows differ from the editor's");
        }
    }
    // the large table really was read
    QVERIFY(FBigAt >= 0 && FExpected[FBigAt].size() > 10);
    QCOMPARE(FExpected[FBigAt + 1].size(), 1 + 4);  // b.k holds 10, 20, 30 and 40
}

void TestTabloq::fromFilePage()
{
    QString error;
    const QString output = browserrun::PageOutput(QUrl::fromLocalFile(FSite.filePath("test.htm")).toString(), &error);
    QVERIFY2(!output.isEmpty(), qPrintable(error));
    compareResults(output);
}

void TestTabloq::overHttpWithoutCompanionScripts()
{
    for (const QString& js : QDir(tableFolder()).entryList({"*.tqf.js"}))
        QVERIFY(QFile::remove(QDir(tableFolder()).filePath(js)));
    QString error, output;
    {
        const browserrun::THttpSite server(FSite.path());
        if (server.Url().isEmpty())
            QM_SKIP_MISSING("python3 cannot serve the page");
        output = browserrun::PageOutput(server.Url() + "/test.htm", &error);
    }
    QVERIFY2(!output.isEmpty(), qPrintable(error));
    compareResults(output);
}

QM_TEST_MAIN(TestTabloq)
#include "tst_tabloq.moc"

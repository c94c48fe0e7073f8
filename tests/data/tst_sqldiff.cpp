#include <QtTest>

#include "sqliteoracle.h"
#include "testsupport.h"

using namespace builderdriver;
using sqliteoracle::TOracle;

// The design-time engine against SQLite, over statements a random user clicks
// together in the SQL builder: the same rows (DISTINCT by the editor's key),
// in the order the ORDER BY asks for. The operands suit their columns, so that
// comparing, NULL and the ASCII case folding mean the same in both; NOT, the
// brackets, AND and OR are anything the builder lets through.
class TestSqlDiff : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    std::unique_ptr<TOracle> FOracle;

private Q_SLOTS:
    void initTestCase();
    void builderStatementsMatchSqlite();
};

void TestSqlDiff::initTestCase()
{
    qmtest::InstallFakeHost();
    QVERIFY(FDir.isValid());
    QVERIFY(WriteTables(FDir.path()));
    FOracle = std::make_unique<TOracle>(Tables());
    const QString error = FOracle->Open();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestSqlDiff::builderStatementsMatchSqlite()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    TCreateSQL builder;
    builder.DatabasePath = FDir.path();
    QRandomGenerator rng(20250101);
    int withWhere = 0, withNot = 0, withBrackets = 0;
    for (int i = 0; i < 1500; ++i) {
        TRandomUser user(builder, rng);
        QVERIFY2(user.Run(), qPrintable("the random user got stuck at: " + builder.Text()));
        const TSQLInfo& info = builder.Info();
        withWhere += !info.WhereSections.isEmpty();
        withNot += info.WhereSections.contains("0");
        withBrackets += info.WhereSections.contains("1");
        QString why;
        if (!FOracle->Compare(info, builder.Text(), FDir.path(), why))
            QFAIL(qPrintable(builder.Text() + "\n" + why));
    }
    // Nothing is reported for a statement the builder put together.
    QCOMPARE(host.Messages, QStringList());
    QVERIFY(withWhere > 900 && withNot > 300 && withBrackets > 300);
}

QM_TEST_MAIN(TestSqlDiff)
#include "tst_sqldiff.moc"

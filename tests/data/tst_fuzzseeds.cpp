/*
 * Builds one test row for each seed file, named after its subfolder, and replay() reads that file
 * whole and passes its bytes to the entry function for that subfolder, expecting 0.
 */
#include <QtTest>

#include "fuzztargets.h"
#include "testsupport.h"

// Every seed input of the fuzz targets, run through the same entry functions in
// the ordinary build: the inputs that once crashed stay fixed.
class TestFuzzSeeds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data();
    void replay();
};

void TestFuzzSeeds::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    const QDir seeds(QStringLiteral(SRCDIR "/fuzz_seeds"));
    // Each direct subfolder of fuzz_seeds names a target, and each plain file in it becomes a row
    // "target/file". A new seed file needs no code here, but a new subfolder fails in replay()
    // until it is added there.
    for (const QString& target : seeds.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(seeds.filePath(target)).entryList(QDir::Files))
            QTest::newRow(qPrintable(target + "/" + file)) << target << seeds.filePath(target + "/" + file);
}

void TestFuzzSeeds::replay()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    // The whole file goes in as one input, so an empty seed is passed with size 0.
    if (target == "tablefile")
        QCOMPARE(FuzzTableFile(bytes, size_t(data.size())), 0);
    else if (target == "where")
        QCOMPARE(FuzzWhere(bytes, size_t(data.size())), 0);
    else if (target == "pagefile")
        QCOMPARE(FuzzPageFile(bytes, size_t(data.size())), 0);
    else if (target == "csvimport")
        QCOMPARE(FuzzCsvImport(bytes, size_t(data.size())), 0);
    else
        QFAIL("unknown fuzz target");
}

QM_TEST_MAIN(TestFuzzSeeds)
#include "tst_fuzzseeds.moc"

#include <QtTest>

#include "fuzztargets.h"
#include "testsupport.h"

// The seed inputs of the page-file fuzz target, run through its entry function
// in the ordinary build: inputs that once failed stay fixed.
class TestPageFileSeeds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { qmtest::InstallFakeHost(); }
    void replay_data()
    {
        QTest::addColumn<QString>("file");
        const QDir seeds(QStringLiteral(SRCDIR "/fuzz_seeds/pages"));
        for (const QString& file : seeds.entryList(QDir::Files))
            QTest::newRow(qPrintable(file)) << seeds.filePath(file);
    }
    void replay()
    {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        QCOMPARE(FuzzPageFile(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), 0);
    }
};

QM_TEST_MAIN(TestPageFileSeeds)
#include "tst_pagefileseeds.moc"

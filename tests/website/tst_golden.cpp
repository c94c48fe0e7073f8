#include "testsupport.h"

#include <QDirIterator>
#include <QFile>

#include "sampleproject.h"
#include "sitetest.h"
#include "website/builder.h"

// Builds the sample project and compares every generated page file with its
// reviewed copy under golden/. QM_UPDATE_GOLDEN=1 rewrites the copies instead.
class TestGolden : public QObject {
    Q_OBJECT

    static QStringList pageFiles(const QString& root)
    {
        QStringList files;
        QDirIterator it(root, {"*.htm", "*.css", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(root).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

private Q_SLOTS:
    void sampleProject()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        sitetest::TSavedProject prj;
        sample::Build();
        QVERIFY(BuildWebsite(false));

        const QString golden = QStringLiteral(SRCDIR "/golden");
        const QStringList generated = pageFiles(prj.Site());
        if (qEnvironmentVariableIntValue("QM_UPDATE_GOLDEN") == 1) {
            for (const QString& f : pageFiles(golden))
                QFile::remove(golden + "/" + f);
            for (const QString& f : generated) {
                QDir().mkpath(QFileInfo(golden + "/" + f).absolutePath());
                QVERIFY(QFile::copy(prj.Site() + "/" + f, golden + "/" + f));
            }
            qInfo("golden files rewritten: %s", qPrintable(golden));
            return;
        }
        QCOMPARE(generated, pageFiles(golden));
        for (const QString& f : generated) {
            const QStringList got = sitetest::ReadGenerated(prj.Site() + "/" + f);
            const QStringList want = sitetest::ReadGenerated(golden + "/" + f);
            for (int i = 0; i < qMax(got.size(), want.size()); ++i)
                QVERIFY2(got.value(i, "<end of file>") == want.value(i, "<end of file>"),
                         qPrintable(QString("%1 line %2:\n  got:  %3\n  want: %4")
                                        .arg(f).arg(i + 1).arg(got.value(i, "<end of file>"), want.value(i, "<end of file>"))));
        }
        // The pictures were copied by their bare names.
        QVERIFY(QFile::exists(prj.Site() + "/images/logo.png"));
        QVERIFY(QFile::exists(prj.Site() + "/images/foto.png"));
    }
};

QM_TEST_MAIN(TestGolden)
#include "tst_golden.moc"

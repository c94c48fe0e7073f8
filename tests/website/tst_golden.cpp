/*
 * Each slot compares a freshly built site with the reviewed files, and init gives both slots a
 * reset fake host and project. The comparison first needs the two trees to list the same sorted
 * page files. It then reports the first differing line with its file, line number and both texts.
 * The run from files also checks that building writes no host message and leaves the project's
 * update time, its modified flag and every document's modified flag as they were.
 */
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>

#include "persist/projectfile.h"
#include "sampleproject.h"
#include "sitetest.h"
#include "website/builder.h"

// The sample project, built in memory and loaded from its files, gives the
// reviewed pages under golden/. QM_UPDATE_GOLDEN=1 rewrites them instead.
class TestGolden : public QObject {
    Q_OBJECT

    static QStringList pageFiles(const QString& root)
    {
        // The paths are relative and sorted, so the generated tree and golden/ compare as plain
        // lists whatever order the iterator walks them in.
        QStringList files;
        QDirIterator it(root, {"*.htm", "*.css", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(root).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    static void compareWithGolden(const QString& site)
    {
        const QString golden = QStringLiteral(SRCDIR "/golden");
        const QStringList generated = pageFiles(site);
        // In update mode the old golden page files are removed first, so a page the builder no
        // longer writes leaves golden/ instead of lingering. Images are not touched, since only
        // the three page patterns are listed.
        if (qEnvironmentVariableIntValue("QM_UPDATE_GOLDEN") == 1) {
            for (const QString& f : pageFiles(golden))
                QFile::remove(golden + "/" + f);
            for (const QString& f : generated) {
                QDir().mkpath(QFileInfo(golden + "/" + f).absolutePath());
                QVERIFY(QFile::copy(site + "/" + f, golden + "/" + f));
            }
            qInfo("golden files rewritten: %s", qPrintable(golden));
            return;
        }
        QCOMPARE(generated, pageFiles(golden));
        for (const QString& f : generated) {
            const QStringList got = sitetest::ReadGenerated(site + "/" + f);
            const QStringList want = sitetest::ReadGenerated(golden + "/" + f);
            // The loop runs to the longer file, and the shorter one reads as "<end of file>". A
            // missing or extra trailing line therefore fails at its own line number.
            for (int i = 0; i < qMax(got.size(), want.size()); ++i) {
                const QString g = got.value(i, "<end of file>");
                const QString w = want.value(i, "<end of file>");
                QVERIFY2(g == w, qPrintable(QString("%1 line %2:\n  got:  %3\n  want: %4").arg(f).arg(i + 1).arg(g, w)));
            }
        }
        // The pictures were copied by their bare names.
        QVERIFY(QFile::exists(site + "/images/logo.png"));
        QVERIFY(QFile::exists(site + "/images/foto.png"));
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void builtInMemory()
    {
        sitetest::TSavedProject prj;
        sample::Build();
        QVERIFY(BuildWebsite(false));
        compareWithGolden(prj.Site());
    }

    void loadedFromItsFiles()
    {
        QTemporaryDir dir;
        QVERIFY(qmtest::CopyTree(SRCDIR "/fixtures/sample", dir.path()));
        // The host is installed again after the copy, so host.Messages holds only what opening and
        // building report.
        TFakeHost& host = qmtest::InstallFakeHost();
        QVERIFY(OpenProject(dir.path() + "/sample.tpr"));
        OpenAllDocuments();
        QCOMPARE(host.Messages, QStringList());
        TPrjInfo& prj = Project();
        QCOMPARE(prj.PageList.size(), 2);
        // These values are saved before the build so the test can show that building neither
        // stamps the update time nor marks the project modified.
        const QDateTime lastUpdate = prj.LastWebsiteUpdate;
        const bool modified = prj.Modified;

        QVERIFY(BuildWebsite(false));
        compareWithGolden(dir.path() + "/website");
        QCOMPARE(prj.LastWebsiteUpdate, lastUpdate);
        QCOMPARE(prj.Modified, modified);
        for (TWHTMLWindow* doc : prj.PageList)
            QVERIFY2(!doc->Modified, qPrintable(doc->WName));
        for (TWHTMLWindow* doc : prj.TemplateList)
            QVERIFY2(!doc->Modified, qPrintable(doc->WName));
        QCOMPARE(host.Messages, QStringList());
    }
};

QM_TEST_MAIN(TestGolden)
#include "tst_golden.moc"

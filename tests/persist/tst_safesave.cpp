#include "testsupport.h"
#include "toolrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "base/basetexts.h"
#include "base/helpers.h"
#include "base/safefile.h"
#include "base/tjson.h"
#include "data/tablefile.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "persist/recovery.h"
#include "richtext/htmlexport.h"
#include "website/builder.h"

// Saving never loses work: a full disk or a quota, a project folder that goes
// away while saving, or links in a project from someone else never cut a
// file, never write outside the project folder and never pass silently.
namespace {

const QString SiteFixture = QStringLiteral(SRCDIR "/fixtures/site");
const QString Example = QStringLiteral(SRCDIR "/../../examples/Beispiel");

// Every file below root with its bytes (the disk's filler left out).
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("/.filler")))
            files.insert(path.mid(root.size() + 1), qmtest::ReadBytes(path));
    }
    return files;
}


// The messages the host showed that say a file could not be saved.
QString savedMessage(const TFakeHost& host, const QString& file)
{
    const QString start = filetexts::NotSaved(file, QString());
    for (const QString& m : host.Messages)
        if (m.contains(start))
            return m;
    return QString();
}

bool saysFullDisk(const QString& message)
{
    return message.endsWith(filetexts::NoSpace) || message.endsWith(filetexts::FileTooBig);
}

enum TWriter { wPage, wSideFile, wProject, wDesktop, wTableScript, wRecoveryCopy, wExportedPicture, wSitePage };

}  // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

    TFakeHost* FHost = nullptr;

private Q_SLOTS:
    void init()
    {
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }
    void cleanup()
    {
        DisableRecovery();
        qmtest::ResetProject();
    }

    // Each writer onto a disk that has no room left: it fails, says which
    // file and why, and the file it would have replaced is as it was.
    void everyWriterReportsAFullDisk_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("file");
        QTest::newRow("page") << int(wPage) << "Leer.tpg";
        QTest::newRow("rich-text side file") << int(wSideFile) << "rte/Startseite_Textbereich1.rte";
        QTest::newRow("project file") << int(wProject) << "site.tpr";
        QTest::newRow("desktop file") << int(wDesktop) << "site.dsk";
        QTest::newRow("table script") << int(wTableScript) << "website/tqf/t.tqf.js";
        QTest::newRow("recovery copy") << int(wRecoveryCopy) << ".quillmere-recovery/Leer.tpg";
        QTest::newRow("exported picture") << int(wExportedPicture) << "website/images/textbox/Startseite_Textbereich1/image1.png";
        QTest::newRow("site page") << int(wSitePage) << "website/Startseite.htm";
    }
    void everyWriterReportsAFullDisk()
    {
        QFETCH(int, writer);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString root = dir.filePath("Projekt");
        QVERIFY(QDir().mkpath(root));
        qmtest::TFullDisk disk(root);
        QVERIFY(qmtest::CopyTree(SiteFixture, root));
        QVERIFY(OpenProject(root + "/site.tpr"));
        OpenAllDocuments();
        TPrjInfo& prj = Project();
        TWHTMLWindow* leer = prj.OpenPage("Leer");
        TWHTMLWindow* start = prj.OpenPage("Startseite");
        QVERIFY(leer && start);
        const QString path = root + '/' + file;

        // What is there before the disk fills up.
        // A picture in a rich-text area goes into the site as a file of its own.
        auto* area = dynamic_cast<TWText2*>(start->GetPageComponent("Textbereich1"));
        QVERIFY(area);
        TRichText text = TRichText::FromPlainText("Bild: ");
        text.Images.append({qmtest::PngPicture(4, 4), 4, 4});
        text.Insert(6, QString(ImageChar), [] { TCharFormat f; f.Image = 0; return f; }());
        QString error;
        switch (TWriter(writer)) {
        case wDesktop: QVERIFY(SaveOpenPages(prj)); break;
        case wTableScript:
            QVERIFY(qmtest::WriteBytes(root + "/t.tqf", "Array('a', 1, 2)"));
            QVERIFY(QDir().mkpath(root + "/website/tqf"));
            QVERIFY(WriteTableScript(root + "/t.tqf", path, TFileWrite{root}, &error));
            QVERIFY(qmtest::WriteBytes(root + "/t.tqf", "Array('a', 3, 4, 5, 6)"));
            break;
        case wRecoveryCopy: {
            TRecoverySettings settings;
            settings.UnsavedRoot = dir.filePath("ungespeichert");
            EnableRecovery(settings);
            leer->WTitle = "Vorher";
            prj.SetModified(leer, true);
            WriteRecoveryCopies();
            WaitForRecoveryWrites();
            QVERIFY(QFile::exists(path));
            break;
        }
        case wExportedPicture:
            area->SetContent(text);
            QVERIFY(BuildWebsite(false));
            QVERIFY(QFile::exists(path));
            text.Images[0].Png = qmtest::PngPicture(8, 8);
            area->SetContent(text);
            break;
        case wSitePage: QVERIFY(BuildWebsite(false)); break;
        default: break;
        }
        const QMap<QString, QByteArray> before = snapshot(root);
        QVERIFY(before.contains(file));
        // The page whose file (or side file) is written.
        TWHTMLWindow* doc = writer == wSideFile ? start : leer;
        doc->WTitle = "Nachher";
        prj.SetModified(doc, true);
        FHost->Messages.clear();

        disk.Fill();
        switch (TWriter(writer)) {
        case wPage:
        case wSideFile: QVERIFY(!SaveDocument(doc)); break;
        case wProject: QVERIFY(!SaveProject(prj)); break;
        case wDesktop: QVERIFY(!SaveOpenPages(prj)); break;
        case wTableScript:
            QVERIFY(!WriteTableScript(root + "/t.tqf", path, TFileWrite{root}, &error));
            FHost->Messages.append(error);
            break;
        case wRecoveryCopy:
            WriteRecoveryCopies();
            WaitForRecoveryWrites();
            QCoreApplication::processEvents();
            break;
        case wExportedPicture:
        case wSitePage: QVERIFY(!BuildWebsite(false)); break;
        }
        disk.Free();

        const QString message = savedMessage(*FHost, path);
        QVERIFY2(!message.isEmpty() && saysFullDisk(message), qPrintable(FHost->Messages.join('\n')));
        const QMap<QString, QByteArray> after = snapshot(root);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY2(after == before, qPrintable(file));
        // The editor keeps the work as unsaved.
        QVERIFY(doc->Modified && prj.Modified);
        DisableRecovery();  // its lock goes while the disk is there
    }

    // The example saved by quillmere-build onto a disk with a few kilobytes
    // left: the save fails and says so, and every file still loads.
    void exampleSavedOntoAFullDisk()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("Beispiel");
        QVERIFY(QDir().mkpath(root));
        qmtest::TFullDisk disk(root);
        QVERIFY(qmtest::CopyTree(Example, root));
        const QMap<QString, QByteArray> before = snapshot(root);
        disk.Fill(8 * 1024);
        QString err;
        const int status = qmtest::RunTool({"--save", root + "/Beispiel.tpr"}, &err);
        disk.Free();
        QCOMPARE(status, 1);
        QVERIFY2(err.contains(filetexts::NotSaved(root + "/Kontakt.tpg", QString())), qPrintable(err));
        const QMap<QString, QByteArray> after = snapshot(root);
        QCOMPARE(after.keys(), before.keys());
        for (const QString& f : after.keys()) {
            if (!f.endsWith(".tpg") && !f.endsWith(".ttp") && !f.endsWith(".tpr"))
                continue;
            TJSON js;
            QVERIFY2(js.SetJSONString(DecodeTextFile(after[f])), qPrintable(f));
        }
        QCOMPARE(after["Kontakt.tpg"], before["Kontakt.tpg"]);
    }

    // A project on a stick that is pulled while the editor saves.
    void projectFolderThatWentAwayIsNotMadeAgain()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("Stick");
        QVERIFY(qmtest::CopyTree(SiteFixture, root));
        QVERIFY(OpenProject(root + "/site.tpr"));
        OpenAllDocuments();
        TWHTMLWindow* start = Project().OpenPage("Startseite");
        start->WTitle = "Geändert";
        Project().SetModified(start, true);
        QVERIFY(QDir().rename(root, dir.filePath("abgezogen")));

        QVERIFY(!SaveAll());
        QVERIFY(!BuildWebsite(false));
        QVERIFY(!QFileInfo::exists(root));
        QVERIFY2(FHost->Messages.contains(filetexts::RootMissing(root)), qPrintable(FHost->Messages.join('\n')));
        QVERIFY(start->Modified);
    }

    // Links in a project from someone else: a linked side file or table script
    // is replaced, never written through; a linked folder refuses the write.
    void linksInTheProjectNeverLeadOut()
    {
        QTemporaryDir dir, outside;
        const QString root = dir.filePath("Beispiel");
        QVERIFY(qmtest::CopyTree(Example, root));
        QVERIFY(qmtest::CopyTree(SiteFixture + "/rte", root + "/rte"));
        const QString bashrc = outside.filePath(".bashrc");
        QVERIFY(qmtest::WriteBytes(bashrc, "export PATH\n"));
        // The first build makes the table scripts; the second finds one a link.
        QCOMPARE(qmtest::RunTool({root + "/Beispiel.tpr"}), 0);
        const QString script = root + "/website/tqf/laender.tqf.js";
        QVERIFY(QFile::remove(script));
        QVERIFY(QFile::link(bashrc, script));
        QCOMPARE(qmtest::RunTool({root + "/Beispiel.tpr"}), 0);
        QVERIFY(!QFileInfo(script).isSymLink());
        QVERIFY(qmtest::ReadBytes(script).startsWith("tabloq."));

        // A side file that is a link (the page names one of its areas so).
        const QString side = root + "/rte/Startseite_Textbereich1.rte";
        QVERIFY(QFile::remove(side));
        QVERIFY(QFile::link(bashrc, side));
        QVERIFY(OpenProject(root + "/Beispiel.tpr"));
        TWHTMLWindow* start = Project().OpenPage("Startseite");
        QVERIFY(start);
        auto* area = start->CreateComponent(wotText2, start, 10, 400, 200, 50, false);
        area->WName = "Textbereich1";
        QVERIFY(SaveDocument(start));
        QVERIFY(!QFileInfo(side).isSymLink());
        qmtest::ResetProject();

        // The whole site folder, and the side-file folder, as links out.
        QVERIFY(QDir(root + "/website").removeRecursively());
        QVERIFY(QFile::link(outside.path(), root + "/website"));
        QVERIFY(QDir(root + "/rte").removeRecursively());
        QVERIFY(QFile::link(outside.path(), root + "/rte"));
        QString err;
        QCOMPARE(qmtest::RunTool({root + "/Beispiel.tpr"}, &err), 1);
        QVERIFY2(err.contains(filetexts::LinkLeadsOut(root + "/website", root + "/website")), qPrintable(err));
        FHost->Messages.clear();
        QVERIFY(OpenProject(root + "/Beispiel.tpr"));
        start = Project().OpenPage("Startseite");
        area = start->CreateComponent(wotText2, start, 10, 400, 200, 50, false);
        Project().SetModified(start, true);
        QVERIFY(!SaveDocument(start));
        QVERIFY(FHost->Messages.join('\n').contains(filetexts::LinkLeadsOut(root + "/rte", root + "/rte")));
        QVERIFY(start->Modified);

        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{".bashrc"});
        QCOMPARE(qmtest::ReadBytes(bashrc), QByteArray("export PATH\n"));
    }
};

QM_TEST_MAIN_PRIVATE_MOUNTS(TestSafeSave)
#include "tst_safesave.moc"

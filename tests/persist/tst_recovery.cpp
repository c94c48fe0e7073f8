#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "base/tjson.h"
#include "model/formcomponents.h"
#include "model/richarea.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "persist/recovery.h"
#include "persist/recoverytexts.h"

namespace {
// The file saving would write, and the side files' texts.
QString fileText(const TWHTMLWindow* doc)
{
    TJSON js;
    WriteDocumentFile(js, doc);
    return js.GetJSONString(false);
}

QStringList sideTexts(const TWHTMLWindow* doc)
{
    QStringList texts;
    for (TWPageObject* comp : doc->PageComponents)
        if (auto* area = dynamic_cast<TRichArea*>(comp); area && !comp->IsFromTemplate)
            texts.append(comp->WName + QLatin1Char('=') + area->ContentToFile());
    return texts;
}

TRichArea* areaOf(TWHTMLWindow* doc, const QString& name) { return dynamic_cast<TRichArea*>(doc->GetPageComponent(name)); }

// Every file below a folder with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("/.quillmere-recovery")))
            files.insert(path.mid(dir.size()), qmtest::ReadBytes(path));
    }
    return files;
}
}  // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    TFakeHost* FHost = nullptr;

    QString site() const { return FDir->path() + QStringLiteral("/site"); }
    QString projectFile() const { return site() + QStringLiteral("/site.tpr"); }
    QString folder() const { return RecoveryFolder(site()); }
    QString unsavedRoot() const { return FDir->path() + QStringLiteral("/unsaved"); }
    QStringList copies(const QString& dir = QString()) const
    {
        return QDir(dir.isEmpty() ? folder() : dir)
            .entryList({QStringLiteral("*.tpg"), QStringLiteral("*.ttp")}, QDir::Files, QDir::Name);
    }

    void enable(int intervalMs = 60000)
    {
        TRecoverySettings settings;
        settings.IntervalMs = intervalMs;
        settings.UnsavedRoot = unsavedRoot();
        EnableRecovery(settings);
    }
    // The editor ends without saving (killed): its copies stay.
    void endWithoutSaving()
    {
        WaitForRecoveryWrites();
        EndRecoverySession();
        qmtest::ResetProject();
    }
    void setTime(const QString& path, const QDateTime& when)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Opens the fixture project with its template and two pages.
    void openSite()
    {
        QVERIFY(OpenProject(projectFile()));
        QVERIFY(OpenProjectDocument(true, QStringLiteral("Vorlage1")));
        QVERIFY(OpenProjectDocument(false, QStringLiteral("Startseite")));
        QVERIFY(OpenProjectDocument(false, QStringLiteral("Leer")));
    }
    TWHTMLPage* page(const QString& name) const { return Project().OpenPage(name); }

private Q_SLOTS:
    void init()
    {
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        Project().FileFormat = jffJSON;
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(qmtest::CopyTree(QStringLiteral(SRCDIR "/fixtures/site"), site()));
        // The saved files are older than any copy taken in a test.
        QDirIterator it(site(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            setTime(it.next(), QDateTime::currentDateTime().addSecs(-3600));
    }
    void cleanup()
    {
        DisableRecovery();
        qmtest::ResetProject();
        Project().FileFormat = jffJSON;
    }

    // Every kind of unsaved work comes back as it was, and saving the restored
    // documents writes what saving the originals would have written.
    void restoredDocumentsAreTheWorkLeftUnsaved()
    {
        enable();
        openSite();
        const QMap<QString, QByteArray> saved = filesBelow(site());
        TPrjInfo& prj = Project();
        TWHTMLWindow* tpl = prj.OpenTemplate(QStringLiteral("Vorlage1"));
        TWHTMLWindow* start = page(QStringLiteral("Startseite"));

        prj.FileFormat = jffJavascript;  // project options, not saved
        prj.SetModified(nullptr, true);
        qmtest::CommitRow(start, oiiTitel, QStringLiteral("Willkommen \"bei\" uns"));
        start->CreateComponent(wotLabel, start, 20, 520, 120, 30, false);
        qmtest::CommitRow(page(QStringLiteral("Leer")), oiiName, QStringLiteral("Impressum"));
        // Typed into the controls and not committed yet.
        areaOf(tpl, QStringLiteral("Fusszeile"))->ControlEdited(TRichText::FromPlainText(QStringLiteral("Neue Fußzeile")));
        areaOf(start, QStringLiteral("Textbereich1"))
            ->ControlEdited(TRichText::FromPlainText(QStringLiteral("Getippt: {\\rtf} \"ä\" `${x}`")));
        auto* field = static_cast<TWTypingField*>(start->GetPageComponent(QStringLiteral("Eingabefeld1")));
        field->ControlEdited(QStringLiteral("Vorgabe getippt"));
        TWHTMLWindow* fresh = NewDocument(false);
        fresh->CreateComponent(wotLabel, fresh, 10, 10, 100, 30, false);
        const QString freshName = fresh->WName;

        WriteRecoveryCopies();
        WaitForRecoveryWrites();
        // What the copies must hold: the typed text committed.
        field->GetValueEditorItem();
        QMap<QString, QString> files;
        QMap<QString, QStringList> sides;
        for (TWHTMLWindow* doc : {tpl, start, static_cast<TWHTMLWindow*>(page(QStringLiteral("Impressum"))), fresh}) {
            files.insert(doc->WName, fileText(doc));
            sides.insert(doc->WName, sideTexts(doc));
        }
        endWithoutSaving();
        QCOMPARE(filesBelow(site()), saved);

        prj.FileFormat = jffJSON;
        FHost->Answers = {TMsgResult::Yes};
        QVERIFY(OpenProject(projectFile()));
        const QString asked = FHost->Messages.value(0);
        for (const QString& row : {rtexts::TemplateRow(QStringLiteral("Vorlage1")), rtexts::PageRow(QStringLiteral("Startseite")),
                                   rtexts::PageRow(QStringLiteral("Impressum")), rtexts::ProjectRow(QStringLiteral("site"))})
            QVERIFY2(asked.contains(row), qPrintable(asked));
        const QStringList lines = asked.split(QLatin1Char('\n'));
        const auto freshRow = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(rtexts::PageRow(freshName) + QStringLiteral(" – ") + rtexts::ColumnCopy);
        });
        QVERIFY2(freshRow != lines.end() && freshRow->endsWith(rtexts::ColumnSaved + QStringLiteral(": ") + rtexts::NeverSaved),
                 qPrintable(asked));
        QVERIFY(asked.endsWith(rtexts::RestoreQuestion));
        QCOMPARE(FHost->Messages.size(), 1);

        QCOMPARE(prj.FileFormat, jffJavascript);
        QVERIFY(prj.Modified);
        for (const QString& name : files.keys()) {
            TWHTMLWindow* doc = prj.OpenPage(name) ? static_cast<TWHTMLWindow*>(prj.OpenPage(name)) : prj.OpenTemplate(name);
            QVERIFY2(doc, qPrintable(name));
            QVERIFY(doc->Modified);
            QCOMPARE(fileText(doc), files[name]);
            QCOMPARE(sideTexts(doc), sides[name]);
        }
        TWHTMLWindow* impressum = page(QStringLiteral("Impressum"));
        QCOMPARE(impressum->WFileName, QStringLiteral("Leer.tpg"));
        QCOMPARE(impressum->WSavedName, QStringLiteral("Leer"));
        QCOMPARE(prj.PageInfoList.IndexOfName(QStringLiteral("Leer")), -1);
        QCOMPARE(page(freshName)->WFileName, QString());
        QVERIFY(prj.PageInfoList.InfoOf(freshName));
        // The page shows the restored template's rich text, not the saved one.
        start = page(QStringLiteral("Startseite"));
        QCOMPARE(areaOf(start, QStringLiteral("Vorlage1_Fusszeile"))->Content.Text(), QStringLiteral("Neue Fußzeile"));
        // Restoring wrote nothing into the project folder.
        QCOMPARE(filesBelow(site()), saved);

        FHost->FileNames = {site() + QStringLiteral("/Neu.tpg")};
        QVERIFY(SaveAll());
        WaitForRecoveryWrites();
        QCOMPARE(copies(), QStringList());
        QCOMPARE(fileText(start), QString::fromUtf8(qmtest::ReadBytes(site() + QStringLiteral("/Startseite.tpg")).mid(3)));
        EndRecoverySession();
        QVERIFY(!QFileInfo::exists(folder()));
    }

    // A copy is taken within the interval of an edit, a moment after a
    // component appears, never again while nothing changed, and goes when the
    // document is saved.
    void copiesFollowTheClock()
    {
        enable(60000);
        QVERIFY(OpenProject(projectFile()));
        TWHTMLWindow* start = OpenProjectDocument(false, QStringLiteral("Startseite"));
        const QString copy = folder() + QStringLiteral("/Startseite.tpg");
        auto tick = [](qint64 t) {
            RecoveryTick(t);
            WaitForRecoveryWrites();
        };
        tick(0);
        tick(2000);  // the opened page is no change
        qmtest::CommitRow(start, oiiTitel, QStringLiteral("Eins"));
        tick(61000);
        QVERIFY(!QFileInfo::exists(copy));
        tick(61500);
        QVERIFY(qmtest::ReadBytes(copy).contains("Eins"));
        const QDateTime first = QFileInfo(copy).lastModified();
        tick(121000);
        QCOMPARE(QFileInfo(copy).lastModified(), first);

        TWPageObject* added = start->CreateComponent(wotLabel, start, 20, 520, 120, 30, false);
        tick(122000);
        QVERIFY(!qmtest::ReadBytes(copy).contains(added->WName.toUtf8()));
        tick(124000);
        QVERIFY(qmtest::ReadBytes(copy).contains(added->WName.toUtf8()));

        QVERIFY(SaveDocument(start));
        WaitForRecoveryWrites();
        QVERIFY(!QFileInfo::exists(copy));
        tick(124250);
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("lock")});
    }

    // "Nein" to closing a document or the project takes its copies along.
    void notSavingDiscardsTheCopies()
    {
        enable();
        openSite();
        qmtest::CommitRow(page(QStringLiteral("Startseite")), oiiTitel, QStringLiteral("Eins"));
        qmtest::CommitRow(page(QStringLiteral("Leer")), oiiTitel, QStringLiteral("Zwei"));
        WriteRecoveryCopies();
        WaitForRecoveryWrites();
        QCOMPARE(copies(), (QStringList{QStringLiteral("Leer.tpg"), QStringLiteral("Startseite.tpg")}));

        FHost->Answers = {TMsgResult::No};
        CloseDocument(page(QStringLiteral("Startseite")));
        WaitForRecoveryWrites();
        QCOMPARE(copies(), QStringList{QStringLiteral("Leer.tpg")});

        FHost->Answers = {TMsgResult::No};
        QVERIFY(CloseProject());
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void answeringNoDiscardsTheCopies()
    {
        enable();
        openSite();
        qmtest::CommitRow(page(QStringLiteral("Startseite")), oiiTitel, QStringLiteral("Eins"));
        WriteRecoveryCopies();
        endWithoutSaving();

        FHost->Answers = {TMsgResult::No};
        QVERIFY(OpenProject(projectFile()));
        QCOMPARE(FHost->Messages.size(), 1);
        QVERIFY(Project().PageList.isEmpty());
        QVERIFY(!Project().Modified);
        QCOMPARE(copies(), QStringList());
        QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("/project.json")));
    }

    // A copy older than the saved file is not offered (and goes); one that
    // cannot be read is reported and stays.
    void onlyNewerCopiesAreOffered()
    {
        enable();
        openSite();
        qmtest::CommitRow(page(QStringLiteral("Startseite")), oiiTitel, QStringLiteral("Eins"));
        WriteRecoveryCopies();
        endWithoutSaving();
        setTime(site() + QStringLiteral("/Startseite.tpg"), QDateTime::currentDateTime().addSecs(60));
        QFile junk(folder() + QStringLiteral("/Fremd.tpg"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("{ \"name\": ");
        junk.close();

        FHost->Answers = {TMsgResult::Yes};
        QVERIFY(OpenProject(projectFile()));
        QCOMPARE(FHost->Messages, QStringList{rtexts::CopyNotReadable(QDir::toNativeSeparators(junk.fileName()))});
        QVERIFY(Project().PageList.isEmpty());
        QCOMPARE(copies(), QStringList{QStringLiteral("Fremd.tpg")});
    }

    // While another editor works with the project it alone keeps copies.
    void anotherEditorKeepsTheFolder()
    {
        QVERIFY(QDir().mkpath(folder()));
        QLockFile other(folder() + QStringLiteral("/lock"));
        QVERIFY(other.tryLock(0));
        enable();
        openSite();
        qmtest::CommitRow(page(QStringLiteral("Startseite")), oiiTitel, QStringLiteral("Eins"));
        WriteRecoveryCopies();
        WriteRecoveryCopies();
        WaitForRecoveryWrites();
        QCOMPARE(FHost->Messages, QStringList{rtexts::FolderInUse(QDir::toNativeSeparators(folder()))});
        QCOMPARE(copies(), QStringList());
    }

    // A project that never had a file keeps its copies in the user's folder,
    // is offered at the next start, and takes its copies along when it is saved.
    void newProjectIsRestoredAtStart()
    {
        enable();
        Project().SetModified(nullptr, true);
        TWHTMLWindow* fresh = NewDocument(false);
        fresh->CreateComponent(wotLabel, fresh, 10, 10, 100, 30, false);
        qmtest::CommitRow(fresh, oiiTitel, QStringLiteral("Neu"));
        const QString expected = fileText(fresh);
        WriteRecoveryCopies();
        endWithoutSaving();
        const QStringList sessions = QDir(unsavedRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(sessions.size(), 1);
        const QString session = unsavedRoot() + QLatin1Char('/') + sessions[0];
        QCOMPARE(copies(session), QStringList{QStringLiteral("Startseite.tpg")});

        FHost->Answers = {TMsgResult::Yes};
        QVERIFY(RestoreUnsavedProject());
        QVERIFY(FHost->Messages.value(0).startsWith(rtexts::NewProjectLeftUnsaved));
        TWHTMLWindow* restored = page(QStringLiteral("Startseite"));
        QVERIFY(restored && restored->Modified && Project().Modified);
        QVERIFY(Project().FileName.isEmpty());
        QCOMPARE(fileText(restored), expected);

        const QString dir = FDir->path() + QStringLiteral("/neu");
        QVERIFY(QDir().mkpath(dir));
        FHost->FileNames = {dir + QStringLiteral("/neu.tpr")};
        QVERIFY(SaveProjectAs());
        WriteRecoveryCopies();
        WaitForRecoveryWrites();
        QCOMPARE(copies(RecoveryFolder(dir)), QStringList{QStringLiteral("Startseite.tpg")});
        QVERIFY(!QFileInfo::exists(session));
    }
};

QM_TEST_MAIN(TestRecovery)
#include "tst_recovery.moc"

/*
 * Tests reading and writing the project file. Before each slot, init installs a fresh fake host,
 * resets the project to the JSON format and creates a new temporary directory. Small helpers write
 * project, document and desktop files there as CRLF text. Each test then calls LoadProject,
 * SaveProject, OpenProject, SaveOpenPages or CloseProject. It checks the project state, the bytes
 * on disk and the messages the fake host collected.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "persist/projectfile.h"

class TestProjectFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    // Points at the host installed by InstallFakeHost; tests read its Messages and set its Answers
    // to script the replies to message boxes.
    TFakeHost* FHost = nullptr;

    // Joins with a forward slash; expected messages pass the result through
    // QDir::toNativeSeparators, so they match the loader's text on any platform.
    QString path(const QString& file) const { return FDir->path() + QLatin1Char('/') + file; }
    // WriteOnly truncates an existing file, and the QFile closes when it leaves scope, so the
    // bytes are on disk before the caller loads them.
    void writeFile(const QString& file, const QByteArray& bytes) const
    {
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A minimal document with a name and an empty components list, used in desktopFile as page and
    // template files that can be opened.
    static QByteArray emptyDocument(const char* name)
    {
        return QByteArray("{\r\n  \"name\": \"") + name + "\",\r\n  \"components\": []\r\n}\r\n";
    }
    // One entry of a templates or pages list; the default lastSave is readable, and
    // unreadableDateTimeText passes a bad one to make the loader refuse the file.
    static QByteArray entry(const char* name, const char* file, const char* lastSave = "2024-05-17T09:30:00+01:00")
    {
        return QByteArray("{ \"name\": \"") + name + "\", \"fileName\": \"" + file + "\", \"lastSave\": \"" +
               lastSave + "\" }";
    }
    // A project file with the given template and page entries.
    void writeProject(const QList<QByteArray>& templates, const QList<QByteArray>& pages,
                      const QByteArray& extra = QByteArray()) const
    {
        // extra is inserted verbatim right after the opening brace, so it must end with its own
        // comma and line break, as the publish object in publishSettings does.
        writeFile("p.tpr", "{\r\n" + extra + "\"templates\": [ " + templates.join(", ") + " ],\r\n\"pages\": [ " +
                               pages.join(", ") + " ]\r\n}\r\n");
    }

private Q_SLOTS:
    // The fake host is installed before the project is reset, and the format is preset to JSON so
    // a test that saves without choosing a format gets jffJSON.
    void init()
    {
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        Project().FileFormat = jffJSON;
        FDir = std::make_unique<QTemporaryDir>();
    }

    // Each row expects +01:00 in the text; a null QDateTime writes as 1899-12-30 midnight, and
    // years below 1000 are padded to four digits (987 gives "0987").
    void dateTimeText_data()
    {
        QTest::addColumn<QDateTime>("dt");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << QDateTime() << "1899-12-30T00:00:00+01:00";
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 5, 18), QTime(16, 15, 42)) << "2024-05-18T16:15:42+01:00";
        QTest::newRow("padded") << QDateTime(QDate(987, 1, 2), QTime(3, 4, 5)) << "0987-01-02T03:04:05+01:00";
    }
    // back starts non-null so the check shows the parser overwrites it; for the zero row the
    // 1899-12-30 text must read back as a null QDateTime.
    void dateTimeText()
    {
        QFETCH(QDateTime, dt);
        QFETCH(QString, text);
        QCOMPARE(DateTimeToFileText(dt), text);
        QDateTime back(QDate(2000, 1, 1), QTime(0, 0));
        QVERIFY(FileTextToDateTime(text, back));
        QCOMPARE(back, dt);
    }

    // Each text must be rejected: empty, not a date at all, month 13, a separator other than T, or
    // hour 25.
    void unreadableDateTimeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "gestern";
        QTest::newRow("month 13") << "2024-13-01T00:00:00+01:00";
        QTest::newRow("bad separator") << "2024-05-18X10:15:42+01:00";
        QTest::newRow("hour 25") << "2024-05-18T25:00:00+01:00";
    }
    // The bad text goes into the second entry while the first is valid, showing the whole file is
    // refused: no page is kept, FileName stays empty and one message names the text and the native
    // path.
    void unreadableDateTimeText()
    {
        QFETCH(QString, text);
        QDateTime dt;
        QVERIFY(!FileTextToDateTime(text, dt));
        // A project file holding it is refused as a whole, with a message.
        writeProject({}, {entry("Seite1", "Seite1.tpg"), entry("Seite2", "Seite2.tpg", text.toUtf8().constData())});
        QVERIFY(!LoadProject(Project(), path("p.tpr")));
        QCOMPARE(FHost->Messages, QStringList{"Ungültige Zeitangabe \"" + text + "\" in Datei " +
                                              QDir::toNativeSeparators(path("p.tpr")) + "!"});
        QVERIFY(Project().PageInfoList.IsEmpty());
        QVERIFY(Project().FileName.isEmpty());
    }

    // Saves in the JavaScript form, then reloads with JSON preset, so the later format check
    // proves the format is taken from the file.
    void saveAndLoad()
    {
        TPrjInfo& prj = Project();
        prj.FileDir = FDir->path();
        prj.FileName = "site.tpr";
        prj.FileFormat = jffJavascript;
        prj.LastPageID = 7;
        prj.DecimalSeparator = u',';
        auto add = [](TInfoList& list, const char* name, const char* file, QDateTime saved, const char* tpl = "") {
            auto info = std::make_unique<TPageInfo>();
            info->Name = name;
            info->FileName = file;
            info->TemplateName = tpl;
            info->LastSave = saved;
            list.Add(name, file, std::move(info));
        };
        const QDateTime when(QDate(2024, 5, 17), QTime(9, 30));
        add(prj.TemplateInfoList, "Vorlage1", "Vorlage1.ttp", when);
        add(prj.PageInfoList, "Startseite", "Startseite.tpg", when, "Vorlage1");
        // An entry with an empty file name is not written, so "Seite2" is absent from the text and
        // only one page comes back on loading.
        add(prj.PageInfoList, "Seite2", "", QDateTime());  // never saved
        QVERIFY(SaveProject(prj));
        const QString text = QString::fromUtf8(qmtest::ReadBytes(path("site.tpr")));
        // The JavaScript form starts with a UTF-8 byte-order mark and wraps the JSON in a template
        // literal assigned to tsrProjects under the file name without its extension.
        QVERIFY(text.startsWith("\xEF\xBB\xBFtsrProjects['site'] = JSON.parse(`{\r\n  \"name\": \"site\",\r\n"));
        QVERIFY(text.endsWith("}`);\r\n"));
        // LastWebsiteUpdate was never set, so it is written as the zero time text.
        QVERIFY(text.contains("\"lastWebsiteUpdate\": \"1899-12-30T00:00:00+01:00\""));
        QVERIFY(!text.contains("Seite2"));
        QVERIFY(!prj.Modified);

        qmtest::ResetProject();
        prj.FileFormat = jffJSON;
        // Set before loading so the null check below shows that loading overwrites it.
        prj.LastWebsiteUpdate = when;
        QVERIFY(LoadProject(prj, path("site.tpr")));
        QCOMPARE(prj.FileFormat, jffJavascript);
        QCOMPARE(prj.LastPageID, 7);
        QCOMPARE(prj.DecimalSeparator, QChar(u','));
        QVERIFY(prj.LastWebsiteUpdate.isNull());
        QCOMPARE(prj.FileName, QStringLiteral("site.tpr"));
        QCOMPARE(prj.FileDir, FDir->path());
        QCOMPARE(prj.PageInfoList.Count(), 1);
        const TPageInfo* page = prj.PageInfoList.InfoOf("Startseite");
        QCOMPARE(page->TemplateName, QStringLiteral("Vorlage1"));
        QCOMPARE(page->LastSave, when);
        QCOMPARE(prj.TemplateInfoList[0].Value, QStringLiteral("Vorlage1.ttp"));
    }

    // The publishing settings travel with the project; a project without them
    // keeps the file it always had, and a file with only some keys (or odd
    // values) loads with the defaults for the rest.
    void publishSettings()
    {
        TPrjInfo& prj = Project();
        prj.FileDir = FDir->path();
        prj.FileName = "site.tpr";
        QVERIFY(SaveProject(prj));
        // A project without publish settings writes no "publish" key at all.
        QVERIFY(!qmtest::ReadBytes(path("site.tpr")).contains("publish"));

        TPublishSettings set;
        set.Protocol = TPublishProtocol::Ftps;
        set.Host = "ftp.example.org";
        set.Port = 2121;
        set.User = "anna";
        set.Folder = "htdocs/cafe";
        set.TrustedCertificate = "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU";
        prj.Publish = set;
        QVERIFY(SaveProject(prj));
        qmtest::ResetProject();
        QVERIFY(LoadProject(prj, path("site.tpr")));
        QVERIFY(prj.Publish == set);
        // Clear2 resets Publish, so IsSet reports false afterwards.
        prj.Clear2();
        QVERIFY(!prj.Publish.IsSet());

        // A partial publish object: the unknown protocol "gopher" ends up as Sftp and port 99999,
        // beyond the 16-bit range, is not used, so EffectivePort gives 22; neither produces a
        // message.
        writeProject({}, {}, "\"publish\": { \"host\": \"example.org\", \"protocol\": \"gopher\", \"port\": 99999 },\r\n");
        QVERIFY(LoadProject(prj, path("p.tpr")));
        QCOMPARE(prj.Publish.Host, QStringLiteral("example.org"));
        QCOMPARE(prj.Publish.Protocol, TPublishProtocol::Sftp);
        QCOMPARE(prj.Publish.EffectivePort(), 22);
        QVERIFY(FHost->Messages.isEmpty());
    }

    // Pages and templates added only in memory have no file yet, so both lists are written empty.
    void neverSavedDocumentsGiveEmptyLists()
    {
        TPrjInfo& prj = Project();
        prj.FileDir = FDir->path();
        prj.FileName = "leer.tpr";
        qmtest::AddPage("Startseite");
        qmtest::AddTemplate("Vorlage1");
        QVERIFY(SaveProject(prj));
        const QString text = QString::fromUtf8(qmtest::ReadBytes(path("leer.tpr")));
        QVERIFY(text.endsWith("  \"templates\": [],\r\n  \"pages\": []\r\n}\r\n"));
    }

    void invalidEntryNameIsLeftOut()
    {
        // A name that climbs out of the folder is dropped with one message, while the valid entry
        // still loads.
        writeProject({}, {entry("../../Seite", "a.tpg"), entry("Seite1", "Seite1.tpg")});
        QVERIFY(LoadProject(Project(), path("p.tpr")));
        QCOMPARE(FHost->Messages.size(), 1);
        QVERIFY(FHost->Messages[0].startsWith("Ungültiger Name \"../../Seite\" in Datei "));
        QCOMPARE(Project().PageInfoList.Count(), 1);
        // Saving would drop the entry: the file stays as it is, under
        // another name the project can be kept.
        const QByteArray before = qmtest::ReadBytes(path("p.tpr"));
        FHost->Messages.clear();
        // Because the load was incomplete, SaveProject refuses to write the same file: its bytes
        // stay unchanged and Modified stays set, while saving under another FileName succeeds.
        QVERIFY(!SaveProject(Project()));
        QCOMPARE(FHost->Messages, QStringList{"Die Projektdatei " + QDir::toNativeSeparators(path("p.tpr")) +
                                              " wurde nicht vollständig geladen und wird nicht überschrieben!"});
        QCOMPARE(qmtest::ReadBytes(path("p.tpr")), before);
        QVERIFY(Project().Modified);
        Project().FileName = "kopie.tpr";
        QVERIFY(SaveProject(Project()));
    }

    void projectFileInWindows1252()
    {
        // Written by an older Windows program: no byte-order mark, Western code page.
        writeFile("p.tpr", "{\r\n\"progName\": \"Gr\xFC\xDF" "e \x80\",\r\n\"pages\": []\r\n}\r\n");
        // The bytes carry no BOM and are not valid UTF-8, so they are read as Windows-1252: 0xFC
        // is ü, 0xDF is ß and 0x80 is €.
        QVERIFY(LoadProject(Project(), path("p.tpr")));
        QCOMPARE(Project().ProgName, QString::fromUtf8("Grüße €"));
    }

    void desktopFile()
    {
        writeProject({entry("A", "A.ttp")}, {entry("P", "P.tpg"), entry("Q", "Q.tpg")});
        writeFile("A.ttp", emptyDocument("A"));
        writeFile("P.tpg", emptyDocument("P"));
        writeFile("Q.tpg", emptyDocument("Q"));
        // Only entries whose file matches the project entry are opened: Q names another file and X
        // is not in the project, so P alone opens, though GetOpenPages still returns all three in
        // file order.
        writeFile("p.dsk",
                  "[Andere]\r\nk=v\r\n\r\n[OpenTemplates]\r\nA=A.ttp\r\n\r\n[OpenPages]\r\nQ=anders.tpg\r\nX=X.tpg\r\nP=P.tpg\r\n");
        QVERIFY(OpenProject(path("p.tpr")));
        TPrjInfo& prj = Project();
        QCOMPARE(prj.TemplateList.size(), 1);
        QCOMPARE(prj.PageList.size(), 1);  // Q's file differs, X is not in the project
        QVERIFY(prj.OpenPage("P"));
        QCOMPARE(GetOpenPages(prj), (TNameFileList{{"Q", "anders.tpg"}, {"X", "X.tpg"}, {"P", "P.tpg"}}));

        // After Q is opened, SaveOpenPages rewrites the OpenPages section as P then Q with the
        // project's file names, drops X and keeps the other sections byte for byte.
        OpenProjectDocument(false, "Q");
        QVERIFY(SaveOpenPages(prj));
        QCOMPARE(qmtest::ReadBytes(path("p.dsk")),
                 QByteArray("[Andere]\r\nk=v\r\n\r\n[OpenTemplates]\r\nA=A.ttp\r\n\r\n[OpenPages]\r\nP=P.tpg\r\nQ=Q.tpg\r\n"));

        // Without a desktop file nothing is reopened.
        QFile::remove(path("p.dsk"));
        QVERIFY(OpenProject(path("p.tpr")));
        QVERIFY(prj.PageList.isEmpty());
        QVERIFY(prj.TemplateList.isEmpty());
        QCOMPARE(prj.PageInfoList.Count(), 2);
    }

    // A truncated JSON text makes OpenProject fail with a single load error and leaves FileName
    // empty.
    void damagedProjectFile()
    {
        writeFile("p.tpr", "{ \"name\": ");
        QVERIFY(!OpenProject(path("p.tpr")));
        QCOMPARE(FHost->Messages,
                 QStringList{"Fehler beim Laden der Datei " + QDir::toNativeSeparators(path("p.tpr")) + "!"});
        QVERIFY(Project().FileName.isEmpty());
    }

    // answer is the scripted reply to the save prompt: unmodified closes without asking, Abort or
    // a closed box (None) keeps the project open, No closes without saving, and Yes writes
    // Startseite.tpg before closing.
    void closeProject_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<TMsgResult>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unmodified") << false << TMsgResult::Abort << true << false;
        QTest::newRow("abort") << true << TMsgResult::Abort << false << false;
        QTest::newRow("box closed") << true << TMsgResult::None << false << false;
        QTest::newRow("no") << true << TMsgResult::No << true << false;
        QTest::newRow("yes") << true << TMsgResult::Yes << true << true;
    }
    void closeProject()
    {
        QFETCH(bool, modified);
        QFETCH(TMsgResult, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        TPrjInfo& prj = Project();
        prj.FileDir = FDir->path();
        prj.FileName = "p.tpr";
        TWHTMLPage* page = qmtest::AddPage("Startseite");
        page->WFileName = "Startseite.tpg";
        // Marking the page modified is what makes CloseProject ask; with false no message appears
        // and the page file is never written.
        prj.SetModified(page, modified);
        FHost->Answers = {answer};
        QCOMPARE(CloseProject(), closed);
        QCOMPARE(FHost->Messages.size(), modified ? 1 : 0);
        QCOMPARE(prj.PageList.isEmpty(), closed);
        QCOMPARE(QFile::exists(path("Startseite.tpg")), saved);
    }
};

QM_TEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"

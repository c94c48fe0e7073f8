#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "../website/checkproject.h"
#include "cli/buildtool.h"

namespace {
const QString Fixture = QStringLiteral(SRCDIR "/../persist/fixtures/site");

struct TRun {
    int Status;
    QString Out;
    QString Err;
};

TRun run(const QStringList& args)
{
    TRun r;
    QTextStream out(&r.Out);
    QTextStream err(&r.Err);
    r.Status = RunBuildTool(args, out, err);
    return r;
}

QStringList filesUnder(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(dir.size() + 1));
    files.sort();
    return files;
}

// The project file carries the save times; everything else must come back unchanged.
QByteArray withoutSaveTimes(QByteArray bytes)
{
    return QString::fromUtf8(bytes)
        .replace(QRegularExpression("\"lastSave\": \"[^\"]*\""), "\"lastSave\": \"\"")
        .toUtf8();
}
}  // namespace

class TestBuildTool : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString FProject;

    QString path(const QString& file) const { return FDir->path() + QLatin1Char('/') + file; }

    // Every file of the copy equals the fixture's.
    void compareWithFixture() const
    {
        QCOMPARE(filesUnder(FDir->path()), filesUnder(Fixture));
        for (const QString& file : filesUnder(Fixture)) {
            const QByteArray expected = qmtest::ReadBytes(Fixture + '/' + file);
            const QByteArray actual = qmtest::ReadBytes(path(file));
            if (file.endsWith(".tpr"))
                QCOMPARE(withoutSaveTimes(actual), withoutSaveTimes(expected));
            else
                QVERIFY2(actual == expected, qPrintable(file));
        }
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(qmtest::CopyTree(Fixture, FDir->path()));
        FProject = path("site.tpr");
    }

    // The fixture reads without a message; what fails is the site: its
    // template links to pages and a picture the project does not have.
    void checkReadableProject()
    {
        const TRun r = run({"--check", FProject});
        QCOMPARE(r.Err, QString());
        QVERIFY2(r.Out.contains(QString::fromUtf8("Fehler: Vorlage Vorlage1, Logo: Die Bilddatei")), qPrintable(r.Out));
        QVERIFY(r.Out.endsWith(QString::fromUtf8("Website-Prüfung: 3 Fehler, 1 Hinweis.\n")));
        QCOMPARE(r.Status, 1);
    }

    // The web-site check's report goes to standard output, one finding a
    // line; errors make the run fail, notes alone do not.
    void checkReport()
    {
        QTemporaryDir dir;
        const QString project = checksite::Build(qmtest::InstallFakeHost(), dir.path());
        const TRun r = run({"--check", project});
        QCOMPARE(r.Status, 1);
        const QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), int(std::size(checksite::Findings)) + 1);
        QVERIFY(lines.contains(QString::fromUtf8("Fehler: Seite Angebot, Weg: Die Tabellendatei \u201E") +
                               QDir::toNativeSeparators("daten/fehlt.tqf") +
                               QString::fromUtf8("\u201C, die die Datenquelle braucht, fehlt.")));
        QCOMPARE(lines.last(), QString::fromUtf8("Website-Prüfung: 8 Fehler, 7 Hinweise."));

        QTemporaryDir notes;
        qmtest::ResetProject();
        Project().FileDir = notes.path();
        Project().FileName = "notiz.tpr";
        for (const char* name : {"Start", "Zweite"}) {
            TWHTMLPage* page = qmtest::AddPage(name);
            checksite::fileAs(page, Project().PageInfoList, QString(name) + ".tpg");
            SaveDocument(page);
        }
        qmtest::ResetProject();
        const TRun n = run({"--check", notes.path() + "/notiz.tpr"});
        QCOMPARE(n.Err, QString());
        QCOMPARE(n.Status, 0);
        QCOMPARE(n.Out, QString::fromUtf8("Hinweis: Seite Zweite: Kein Menü und kein Link einer anderen Seite führt zu "
                                          "dieser Seite.\nWebsite-Prüfung: 0 Fehler, 1 Hinweis.\n"));
    }

    void saveWritesTheProjectBackUnchanged()
    {
        const TRun r = run({"--save", FProject});
        QCOMPARE(r.Err, QString());
        QCOMPARE(r.Status, 0);
        compareWithFixture();
        QVERIFY(qmtest::ReadBytes(FProject) != qmtest::ReadBytes(Fixture + "/site.tpr"));  // saved anew
    }

    void javascriptFormAndBack()
    {
        QCOMPARE(run({"--save", "--format", "javascript", FProject}).Status, 0);
        const QByteArray bom("\xEF\xBB\xBF");
        const QList<QPair<QString, QByteArray>> starts{
            {"site.tpr", "tsrProjects['site'] = JSON.parse(`{\r\n"},
            {"Vorlage1.ttp", "tsrTemplates['Vorlage1'] = JSON.parse(`{\r\n"},
            {"Startseite.tpg", "tsrPages['Startseite'] = JSON.parse(`{\r\n"},
            {"Leer.tpg", "tsrPages['Leer'] = JSON.parse(`{\r\n"},
        };
        for (const auto& s : starts) {
            const QByteArray bytes = qmtest::ReadBytes(path(s.first));
            QVERIFY2(bytes.startsWith(QByteArray(bom + s.second)), qPrintable(s.first));
            QVERIFY2(bytes.endsWith("}`);\r\n"), qPrintable(s.first));
        }
        QVERIFY(qmtest::ReadBytes(FProject).contains("\"fileFormat\": 1,"));
        QCOMPARE(run({"--save", "--format=json", FProject}).Status, 0);
        compareWithFixture();
    }

    void damagedPageStaysUntouched()
    {
        const QByteArray damaged("\xEF\xBB\xBF{\r\n  \"name\": \"Leer\",\r\n  \"id\": 3 x\r\n");
        {
            QFile f(path("Leer.tpg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        const TRun r = run({"--save", FProject});
        QCOMPARE(r.Status, 1);
        const QString leer = QDir::toNativeSeparators(path("Leer.tpg"));
        QCOMPARE(r.Err, "Fehler beim Laden der Datei " + leer + "!\nDie Seite \"Leer\" wurde nicht vollständig geladen. "
                        "Sie kann bearbeitet werden, wird aber nicht über die Datei " + leer +
                        " gespeichert, damit nichts davon verloren geht.\n");
        QCOMPARE(qmtest::ReadBytes(path("Leer.tpg")), damaged);
        // The other documents were saved: their entries carry a new save time.
        const QString project = QString::fromUtf8(qmtest::ReadBytes(FProject));
        QCOMPARE(project.count("2024-05-17T09:30:00+01:00"), 1);  // only Leer's entry is old
        QCOMPARE(qmtest::ReadBytes(path("Startseite.tpg")), qmtest::ReadBytes(Fixture + "/Startseite.tpg"));
        QVERIFY(!QFile::exists(path("site.dsk")));  // the tool leaves the desktop file alone

        QCOMPARE(run({"--check", FProject}).Status, 1);

        // The build leaves the page's last files alone, names it and fails.
        QVERIFY(QDir().mkpath(path("website")));
        QFile last(path("website/Leer.htm"));
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write("gut");
        last.close();
        const TRun build = run({FProject});
        QCOMPARE(build.Status, 1);
        QCOMPARE(build.Out, "Website erstellt in " + QDir::toNativeSeparators(path("website")) + "\n1 Seite erstellt.\n");
        QVERIFY2(build.Err.endsWith("Die Seite \"Leer\" wurde nicht vollständig geladen und daher nicht erstellt; "
                                    "ihre bisherigen Dateien bleiben unverändert.\n"),
                 qPrintable(build.Err));
        QCOMPARE(qmtest::ReadBytes(path("website/Leer.htm")), QByteArray("gut"));
        QVERIFY(QFile::exists(path("website/Startseite.htm")));
    }

    // The example project's page with a database and data sources in both
    // modes: opened without a message (the data evaluated as in the editor)
    // and written back byte for byte.
    void exampleDataPage()
    {
        QTemporaryDir dir;
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        const QString project = dir.path() + "/Beispiel.tpr";
        const TRun check = run({"--check", project});
        QCOMPARE(check.Err, QString());
        QCOMPARE(check.Status, 0);
        const QByteArray page = qmtest::ReadBytes(dir.path() + "/Daten.tpg");
        QVERIFY(page.contains("\"type\": \"dataSource\""));
        const TRun save = run({"--save", project});
        QCOMPARE(save.Err, QString());
        QCOMPARE(qmtest::ReadBytes(dir.path() + "/Daten.tpg"), page);
    }

    void buildIsTheDefault()
    {
        const TRun r = run({FProject});
        QCOMPARE(r.Err, QString());
        QCOMPARE(r.Status, 0);
        QCOMPARE(r.Out, "Website erstellt in " + QDir::toNativeSeparators(path("website")) + "\n2 Seiten erstellt.\n");
        for (const char* f : {"website/Startseite.htm", "website/css/Startseite.css", "website/javascript/Startseite.js",
                              "website/Leer.htm", "website/css/Leer.css", "website/javascript/Leer.js"})
            QVERIFY2(QFile::exists(path(f)), f);
        // The build changes no file of the project.
        QDir(path("website")).removeRecursively();
        compareWithFixture();
    }

    void buildContainsTheRichText()
    {
        const TRun r = run({FProject});
        QCOMPARE(r.Err, QString());
        QCOMPARE(r.Status, 0);
        const QString page = QString::fromUtf8(qmtest::ReadBytes(path("website/Startseite.htm")));
        // The page's own newer area and the classic area it takes over from its template.
        QVERIFY2(page.contains("<B>Willkommen auf unserer Seite</B>"), qPrintable(page));
        QVERIFY2(page.contains("<a href=\"kontakt.htm\">"), qPrintable(page));
        QVERIFY(page.contains("Kontakt"));
        QVERIFY(!page.contains("type=link"));
    }

    void buildThatCannotMakeItsFolder()
    {
        QFile blocker(path("website"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const TRun r = run({FProject});
        QCOMPARE(r.Status, 1);
        QCOMPARE(r.Out, QString());
        QCOMPARE(r.Err, "Fehler beim Erstellen des Verzeichnisses " + path("website") + "\n");
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Aufruf: quillmere-build" << "";
        QTest::newRow("short help") << QStringList{"-h", "--save"} << 0 << "Aktionen:" << "";
        QTest::newRow("no action builds") << QStringList{"/nirgends/x.tpr"} << 1 << ""
                                          << "Projektdatei \"/nirgends/x.tpr\" nicht gefunden.";
        QTest::newRow("two actions") << QStringList{"--check", "--save", "x.tpr"} << 2 << "" << "nur eine Aktion";
        QTest::newRow("no project") << QStringList{"--check"} << 2 << "" << "Keine Projektdatei angegeben.";
        QTest::newRow("unknown option") << QStringList{"--build", "x.tpr"} << 2 << "" << "Unbekannte Option \"--build\"";
        QTest::newRow("bad format") << QStringList{"--save", "--format", "xml", "x.tpr"} << 2 << ""
                                    << "Unbekanntes Format \"xml\"";
        QTest::newRow("format without save") << QStringList{"--check", "--format", "json", "x.tpr"} << 2 << ""
                                             << "--format gilt nur zusammen mit --save.";
        QTest::newRow("format with the build") << QStringList{"--format", "json", "x.tpr"} << 2 << ""
                                               << "--format gilt nur zusammen mit --save.";
        QTest::newRow("missing file") << QStringList{"--check", "/nirgends/x.tpr"} << 1 << ""
                                      << "Projektdatei \"/nirgends/x.tpr\" nicht gefunden.";
        QTest::newRow("destination missing") << QStringList{"x.tpr", "--publish-to"} << 2 << ""
                                             << "Zu --publish-to fehlt die Zieladresse.";
        QTest::newRow("password in the address")
            << QStringList{"--publish-to", "sftp://anna:geheim@example.org/x", "x.tpr"} << 2 << ""
            << "Das Passwort gehört nicht in die Zieladresse";
        QTest::newRow("publish and check") << QStringList{"--check", "--publish-to=ftp://a@b/c", "x.tpr"} << 2 << ""
                                           << "nur eine Aktion";
        QTest::newRow("bad fingerprint") << QStringList{"--publish", "--trust-host-key", "MD5:ab:cd", "x.tpr"} << 2
                                         << "" << "Ungültiger Fingerabdruck \"MD5:ab:cd\"";
        QTest::newRow("trust without publishing")
            << QStringList{"--trust-host-key", "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU", "x.tpr"} << 2
            << "" << "gelten nur zusammen mit --publish";
        QTest::newRow("key file without address") << QStringList{"--publish", "--key-file", "id", "x.tpr"} << 2 << ""
                                                  << "--key-file gilt nur zusammen mit --publish-to.";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const TRun r = run(args);
        QCOMPARE(r.Status, status);
        QVERIFY2(out.isEmpty() ? r.Out.isEmpty() : r.Out.contains(out), qPrintable(r.Out));
        QVERIFY2(err.isEmpty() ? r.Err.isEmpty() : r.Err.contains(err), qPrintable(r.Err));
    }

    void damagedProjectFile()
    {
        QFile f(FProject);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ \"name\": ");
        f.close();
        const TRun r = run({"--check", FProject});
        QCOMPARE(r.Status, 1);
        QCOMPARE(r.Err, "Fehler beim Laden der Datei " + QDir::toNativeSeparators(FProject) + "!\n");
    }
};

QM_TEST_MAIN(TestBuildTool)
#include "tst_buildtool.moc"

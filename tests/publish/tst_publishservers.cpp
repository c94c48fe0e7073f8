// Publishing the example project to real servers on 127.0.0.1: OpenSSH's
// sshd for SFTP and a pyftpdlib server for FTPS and FTP, mostly through
// quillmere-build as a user would run it.

#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/buildtool.h"
#include "publish/destination.h"
#include "publish/manifest.h"
#include "publish/publisher.h"
#include "publish/siteplan.h"
#include "localservers.h"

namespace {
// The example project sits two folders above SRCDIR; newProject copies it so that no test changes
// the original.
const QString Example = QStringLiteral(SRCDIR "/../../examples/Beispiel");
// The three files a change to the Kontakt page may send; the tests use this list only with
// contains(), so its order does not matter.
const QStringList KontaktFiles{"Kontakt.htm", "css/Kontakt.css", "javascript/Kontakt.js"};
// Already in the sorted order that TRun::Files returns ('E' before 'c' before 'j'), so QCOMPARE
// can match it against the tool's report directly.
const QStringList ExtraFiles{"Extra.htm", "css/Extra.css", "javascript/Extra.js"};

// Captures one in-process run of the build tool: its exit status and everything it wrote to its
// output and error streams.
struct TRun {
    int Status;
    QString Out;
    QString Err;
    // The files the tool reported sent ("gesendet: ") or removed ("entfernt: "), sorted.
    QStringList Files(const QString& what) const
    {
        // Each report line is "<what>: <path>". For what = "gesendet", the line "gesendet:
        // css/Kontakt.css" yields "css/Kontakt.css", because mid() skips the eight letters plus ":
        // ".
        QStringList files;
        for (const QString& line : Out.split('\n'))
            if (line.startsWith(what + ": "))
                files.append(line.mid(what.size() + 2));
        // Sorting makes the result independent of the order in which the tool sent files, so tests
        // can compare it with a fixed list.
        files.sort();
        return files;
    }
};

// Runs the tool with the secret in the environment, as a script would.
TRun tool(const QStringList& args, const QString& secret)
{
    // The secret is set even when it is empty, so every run sees the variable defined, and it is
    // removed again after the run so later runs do not inherit it.
    qputenv("QUILLMERE_PUBLISH_PASSWORD", secret.toUtf8());
    TRun r;
    QTextStream out(&r.Out);
    QTextStream err(&r.Err);
    // RunBuildTool writes into the QTextStreams, which write into r.Out and r.Err; it is called
    // directly, not as a child process.
    r.Status = RunBuildTool(args, out, err);
    qunsetenv("QUILLMERE_PUBLISH_PASSWORD");
    return r;
}

// Path → content of every file below dir; hidden ones only when asked.
QMap<QString, QByteArray> tree(const QString& dir, bool hidden)
{
    // QMap keeps keys sorted, so comparing keys() lists in compareRemote and the manifest checks
    // does not depend on directory order.
    QMap<QString, QByteArray> files;
    // Includes files in every subfolder; with hidden set, dot files are listed too, so stray
    // hidden leftovers on a server can be detected.
    QDirIterator it(dir, hidden ? QDir::Files | QDir::Hidden : QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Strips "dir/" to get a relative key, e.g. "/t/site/css/a.css" under "/t/site" becomes
        // "css/a.css"; this assumes the iterator returns paths beginning with dir exactly as
        // given.
        files.insert(path.mid(dir.size() + 1), qmtest::ReadBytes(path));
    }
    return files;
}

QByteArray readAll(const QString& path) { return qmtest::ReadBytes(path); }

// Returns false without writing if the pattern is absent, so a QVERIFY around it fails when a
// test's edit no longer matches the file.
bool replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = readAll(path);
    if (!bytes.contains(from))
        return false;
    // Replaces every occurrence of from, not just the first one.
    bytes.replace(from, to);
    QFile f(path);
    // WriteOnly truncates the file, so the new bytes fully replace the old content.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}  // namespace

// Starts one SSH server and two FTP servers once for all tests; each test works in its own copy of
// the example project under the shared temporary root.
class TestPublishServers : public QObject {
    Q_OBJECT

    QTemporaryDir FRoot;
    servers::TSshServer FSsh;
    servers::TFtpServer FFtps;
    servers::TFtpServer FFtp;
    // Counts the projects created; the count makes project folders, remote folders and wrong
    // passwords unique to each test or data row.
    int FProjects = 0;

    // HOME is redirected into FRoot in initTestCase, so this is the known hosts file the tool
    // reads and writes.
    QString knownHosts() const { return FRoot.path() + "/home/.ssh/known_hosts"; }
    // Both FTP servers are started with this as their root, so FTP folders in URLs are relative to
    // it.
    QString ftpRoot() const { return FRoot.path() + "/ftp"; }
    QString sftpUrl(const QString& folder) const
    {
        return QStringLiteral("sftp://%1@127.0.0.1:%2%3").arg(FSsh.User).arg(FSsh.Port).arg(folder);
    }
    QString ftpUrl(const servers::TFtpServer& s, const QString& scheme, const QString& folder) const
    {
        // Here folder is relative to the FTP root, hence the added '/'.
        return QStringLiteral("%1://%2@127.0.0.1:%3/%4").arg(scheme, s.User).arg(s.Port).arg(folder);
    }
    // A copy of the example project; returns its project file.
    QString newProject()
    {
        // The pre-increment makes the first copy "project1".
        const QString dir = FRoot.path() + QStringLiteral("/project%1").arg(++FProjects);
        // An empty return means the copy failed; callers pass it on unchecked.
        if (!qmtest::CopyTree(Example, dir))
            return QString();
        QFile::remove(dir + "/Beispiel.dsk");
        return dir + "/Beispiel.tpr";
    }
    // The tool builds the site into "website" next to the project file; this is the local side
    // compareRemote checks against.
    static QString siteOf(const QString& project) { return QFileInfo(project).absolutePath() + "/website"; }
    void trustSsh() const
    {
        // The .ssh folder may not exist yet in the fake HOME.
        QDir().mkpath(QFileInfo(knownHosts()).absolutePath());
        QFile f(knownHosts());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The "[host]:port key" form is OpenSSH's known_hosts syntax for a non-standard port.
        // Writing this line lets tests skip the trust step.
        f.write(QStringLiteral("[127.0.0.1]:%1 %2\n").arg(FSsh.Port).arg(FSsh.HostKeyLine).toUtf8());
    }
    // The remote folder holds the site byte for byte, and nothing else but extra.
    void compareRemote(const QString& project, const QString& remote, const QMap<QString, QByteArray>& extra = {})
    {
        // Local hidden files are left out, but the remote side is listed with hidden files. Any
        // hidden file the publish leaves on the server therefore shows up as an extra key and
        // fails the comparison.
        QMap<QString, QByteArray> expected = tree(siteOf(project), false);
        expected.insert(extra);
        const QMap<QString, QByteArray> actual = tree(remote, true);
        QCOMPARE(actual.keys(), expected.keys());
        // Keys are already known to be equal here, so each path is checked byte for byte and named
        // in the failure message.
        for (const QString& path : expected.keys())
            QVERIFY2(actual.value(path) == expected.value(path), qPrintable(path));
    }
    // Adds a page "Extra" (a copy of Kontakt) to the project, or takes it out again.
    void addExtraPage(const QString& project) const
    {
        const QString dir = QFileInfo(project).absolutePath();
        // QFile::copy fails if Extra.tpg already exists, so addExtraPage must not run twice
        // without removeExtraPage in between.
        QVERIFY(QFile::copy(dir + "/Kontakt.tpg", dir + "/Extra.tpg"));
        QVERIFY(replaceInFile(dir + "/Extra.tpg", "\"name\": \"Kontakt\"", "\"name\": \"Extra\""));
        // The new entry goes in front of the existing ones. It relies on the project file
        // containing "\"pages\": [ " with exactly one trailing space.
        QVERIFY(replaceInFile(project, "\"pages\": [ ",
                              "\"pages\": [ { \"name\": \"Extra\", \"fileName\": \"Extra.tpg\", \"templateName\": "
                              "\"Grundlayout\", \"lastSave\": \"2026-12-12T22:01:56+01:00\" }, "));
    }
    // Takes out exactly the text addExtraPage inserted, byte for byte, so the two must be kept in
    // step.
    void removeExtraPage(const QString& project) const
    {
        QVERIFY(replaceInFile(project,
                              "{ \"name\": \"Extra\", \"fileName\": \"Extra.tpg\", \"templateName\": "
                              "\"Grundlayout\", \"lastSave\": \"2026-12-12T22:01:56+01:00\" }, ",
                              ""));
        QVERIFY(QFile::remove(QFileInfo(project).absolutePath() + "/Extra.tpg"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without sshd or the FTP server's dependencies, the whole test case is skipped rather
        // than failed.
        if (!servers::TSshServer::Available())
            QM_SKIP_MISSING("OpenSSH's sshd is not installed (scripts/install-deps.sh)");
        if (!servers::TFtpServer::Available())
            QM_SKIP_MISSING("python3-pyftpdlib or openssl is not installed (scripts/install-deps.sh)");
        QVERIFY(FRoot.isValid());
        // The user's own known hosts file stays untouched.
        qputenv("HOME", QFile::encodeName(FRoot.path() + "/home"));
        // The SSH server keeps its files under "ssh"; the FTP servers share ftpRoot().
        QVERIFY(QDir().mkpath(FRoot.path() + "/ssh") && QDir().mkpath(ftpRoot()));
        QVERIFY2(FSsh.Start(FRoot.path() + "/ssh"), qPrintable(FSsh.Error));
        // Both FTP servers run the same script; the third Start argument picks TLS for FFtps and
        // plain FTP for FFtp.
        FFtps.Script = FFtp.Script = QStringLiteral(SRCDIR "/ftpserver.py");
        QVERIFY2(FFtps.Start(FRoot.path(), ftpRoot(), true), qPrintable(FFtps.Error));
        QVERIFY2(FFtp.Start(FRoot.path(), ftpRoot(), false), qPrintable(FFtp.Error));
    }
    // Runs before every test function.
    void init() { qmtest::InstallFakeHost(); }
    // Stops the server processes once all tests have run.
    void cleanupTestCase()
    {
        FSsh.Kill();
        FFtps.Kill();
        FFtp.Kill();
    }

    // A first publish after trusting the server, a page changed, a page added
    // and taken out again, while files the user put there stay.
    void sftpFirstAndFurtherPublishes()
    {
        const QString project = newProject();
        const QString remote = FRoot.path() + "/sftp/site";
        const QStringList to{"--publish-to", sftpUrl(remote), "--key-file", FSsh.Key, project};
        // Removes any key an earlier trustSsh wrote, so the server really is unknown for the first
        // run.
        QFile::remove(knownHosts());

        // Without a trusted host key the tool stops with status 1, tells the user the flag and
        // fingerprint to pass, and creates nothing on the server.
        TRun r = tool(to, "");
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains("Der Server 127.0.0.1 ist noch unbekannt"), qPrintable(r.Err));
        QVERIFY2(r.Err.contains("--trust-host-key " + FSsh.HostKeyFingerprint), qPrintable(r.Err));
        QVERIFY(!QFileInfo::exists(remote));

        // A file of the site's name that no publish put there gives way to the site's.
        QVERIFY(QDir().mkpath(remote));
        {
            QFile old(remote + "/Kontakt.htm");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("eine alte Seite");
        }
        // The trust flag is placed before the earlier arguments. The regex demands 0 removed and 0
        // unchanged, so the hand-made Kontakt.htm must be overwritten and not taken for the site's
        // own file.
        r = tool(QStringList{"--trust-host-key", FSsh.HostKeyFingerprint} + to, "");
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QVERIFY(r.Out.contains(QRegularExpression("Website veröffentlicht: \\d+ Dateien gesendet, 0 entfernt, 0 unverändert.")));
        compareRemote(project, remote);
        // Accepting the fingerprint stores the host key in known hosts, so later runs need no
        // trust flag.
        QVERIFY(readAll(knownHosts()).contains(QStringLiteral("[127.0.0.1]:%1 %2").arg(FSsh.Port).arg(FSsh.HostKeyLine).toUtf8()));

        // From here on the destination comes from the project's own settings.
        QVERIFY(replaceInFile(project, "\"pages\": [",
                              QStringLiteral("\"publish\": { \"protocol\": \"sftp\", \"host\": \"127.0.0.1\", \"port\": "
                                             "%1, \"user\": \"%2\", \"folder\": \"%3\", \"keyFile\": \"%4\" },\n\"pages\": [")
                                  .arg(FSsh.Port)
                                  .arg(FSsh.User, remote, FSsh.Key)
                                  .toUtf8()));
        const QDir dir = QFileInfo(project).absoluteDir();
        // Changing only the Kontakt page means the tool may send only that page's files, as the
        // loop below checks.
        QVERIFY(replaceInFile(dir.filePath("Kontakt.tpg"), "Schreiben Sie uns", "Schreiben Sie uns bald"));
        r = tool({"--publish", project}, "");
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QVERIFY2(r.Files("gesendet").contains("Kontakt.htm"), qPrintable(r.Out));
        for (const QString& file : r.Files("gesendet"))
            QVERIFY2(KontaktFiles.contains(file), qPrintable(r.Out));
        compareRemote(project, remote);

        addExtraPage(project);
        r = tool({"--publish", project}, "");
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QCOMPARE(r.Files("gesendet"), ExtraFiles);
        // These files are written after the Extra page was published, so no publish ever sent
        // them.
        const QMap<QString, QByteArray> own{{"eigene.txt", "von Hand"}, {"css/eigen.css", "p{}"}};
        for (auto it = own.begin(); it != own.end(); ++it) {
            QFile f(remote + '/' + it.key());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        removeExtraPage(project);
        r = tool({"--publish", project}, "");
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        // Removing the page removes exactly its three files and sends nothing; the hand-written
        // files must survive, which compareRemote checks by passing them as extra.
        QCOMPARE(r.Files("entfernt"), ExtraFiles);
        QVERIFY(r.Files("gesendet").isEmpty());
        compareRemote(project, remote, own);
    }

    // The server goes away in the middle: after three more tries the publish
    // gives up, removes nothing, and its manifest says what the server has.
    // Once the server is back, the next publish sends the rest.
    void connectionCutInTheMiddle()
    {
        trustSsh();
        const QString project = newProject();
        const QString remote = FRoot.path() + "/cut/site";
        QCOMPARE(tool({project}, "").Status, 0);  // the build alone

        // This uses the publisher directly, without the tool, to hook into each finished file and
        // count retry phases.
        TPublishJob job;
        job.SiteDir = siteOf(project);
        job.ProjectDir = QFileInfo(project).absolutePath();
        QString error;
        QVERIFY(ParsePublishUrl(sftpUrl(remote), job.Transfer.Destination, error));
        // The passphrase-protected key is used, with the passphrase given as the transfer's
        // secret.
        job.Transfer.Destination.KeyFile = FSsh.KeyWithPassphrase;
        job.Transfer.Secret = FSsh.Passphrase;
        job.Transfer.KnownHosts = knownHosts();
        // A short delay keeps the three retries against the stopped server quick.
        job.RetryDelayMs = 100;
        int sent = 0;
        job.OnFileDone = [&](const QString&, bool) {
            // The server is killed as the eighth file finishes, so exactly eight files are on the
            // server, as r.Sent confirms below.
            if (++sent == 8)
                FSsh.Kill();
        };
        int retries = 0;
        TPublishResult r = RunPublish(job, [&](const TPublishProgress& p) {
            if (p.Phase == TPublishProgress::Retrying)
                ++retries;
        });
        QCOMPARE(r.Error, TPublishError::ConnectionLost);
        QCOMPARE(retries, 3);
        QVERIFY2(r.Message.contains("Die Verbindung zum Server ist abgebrochen"), qPrintable(r.Message));
        QVERIFY2(r.Message.contains("Auf dem Server wurde nichts gelöscht"), qPrintable(r.Message));
        QCOMPARE(r.Sent, 8);
        // The manifest is kept per project folder and destination; loading it shows what the
        // publisher believes the server holds.
        TPublishManifest manifest(job.ProjectDir, job.Transfer.Destination);
        manifest.Load();
        const QMap<QString, QByteArray> there = tree(remote, false);
        QCOMPARE(manifest.Files().keys(), there.keys());
        for (const QString& path : there.keys())
            QCOMPARE(manifest.Files().value(path).Sha256, ContentHash(there.value(path)));

        QVERIFY2(FSsh.Restart(), qPrintable(FSsh.Error));
        // Clearing the callback stops the restarted server from being killed again.
        job.OnFileDone = {};
        r = RunPublish(job);
        QVERIFY2(r.Ok(), qPrintable(r.Message));
        // The eight files that arrived before the cut are recognised as unchanged and not sent
        // again.
        QCOMPARE(r.Unchanged, 8);
        compareRemote(project, remote);
    }

    // The site check finds a link to a page the project does not have: the
    // tool answers the question whether to publish all the same with "No".
    void brokenSiteIsNotPublished()
    {
        trustSsh();
        const QString project = newProject();
        // Only an empty link on the Kontakt page is pointed at "Fehlt.htm", a page the project
        // lacks, so the site check reports an error for that page.
        QVERIFY(replaceInFile(QFileInfo(project).absoluteDir().filePath("Kontakt.tpg"), "\"linkURL\": \"\"",
                              "\"linkURL\": \"Fehlt.htm\""));
        const QString remote = FRoot.path() + "/broken/site";
        const TRun r = tool({"--publish-to", sftpUrl(remote), "--key-file", FSsh.Key, project}, "");
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Out.contains("Fehler: Seite Kontakt"), qPrintable(r.Out));
        QVERIFY2(r.Err.contains("Fehler gefunden. Website trotzdem veröffentlichen?"), qPrintable(r.Err));
        QVERIFY(!QFileInfo::exists(remote));
    }

    // A refused login sends nothing and never repeats the secret.
    void refusedLogin_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sftp password") << "sftp" << false << "Benutzername oder Passwort ist falsch";
        QTest::newRow("sftp passphrase") << "sftp" << true << "Passphrase des Schlüssels ist falsch";
        QTest::newRow("ftps password") << "ftps" << false << "Benutzername oder Passwort ist falsch";
        QTest::newRow("ftp password") << "ftp" << false << "Benutzername oder Passwort ist falsch";
    }
    void refusedLogin()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, key);
        QFETCH(QString, expected);
        trustSsh();
        const QString project = newProject();
        // The count makes the wrong secret unique per row, so finding it in either output stream
        // could only come from this run.
        const QString wrong = QStringLiteral("Falsches-Passwort-%1").arg(FProjects);
        QStringList args;
        QString remote;
        if (scheme == "sftp") {
            remote = FRoot.path() + "/refused/" + QString::number(FProjects);
            args << "--publish-to" << sftpUrl(remote);
            if (key)
                args << "--key-file" << FSsh.KeyWithPassphrase;
        } else {
            const servers::TFtpServer& server = scheme == "ftps" ? FFtps : FFtp;
            // The FTP URL carries only the folder name, because the server resolves it below
            // ftpRoot(), where this path points.
            remote = ftpRoot() + "/refused" + QString::number(FProjects);
            args << "--publish-to" << ftpUrl(server, scheme, QFileInfo(remote).fileName()) << "--trust-host-key"
                 << FFtps.CertificateFingerprint;
        }
        const TRun r = tool(args << project, wrong);
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains("Die Anmeldung bei 127.0.0.1 ist fehlgeschlagen") && r.Err.contains(expected),
                 qPrintable(r.Err));
        QVERIFY(!r.Err.contains(wrong) && !r.Out.contains(wrong));
        QVERIFY(!QFileInfo::exists(remote));
    }

    // A server whose key differs from the one known is refused, even when
    // told to trust the new key; the known hosts file stays as it was.
    void changedHostKey()
    {
        QDir().mkpath(QFileInfo(knownHosts()).absolutePath());
        // The first two space-separated fields of the client's public key file (type and key) form
        // a valid known_hosts entry that is not the server's host key.
        const QByteArray other = readAll(FSsh.Key + ".pub").split(' ').mid(0, 2).join(' ');
        const QByteArray line = QStringLiteral("[127.0.0.1]:%1 ").arg(FSsh.Port).toUtf8() + other + '\n';
        {
            QFile f(knownHosts());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(line);
        }
        const QString project = newProject();
        const QString remote = FRoot.path() + "/changed/site";
        const TRun r = tool({"--publish-to", sftpUrl(remote), "--key-file", FSsh.Key, "--trust-host-key",
                             FSsh.HostKeyFingerprint, project},
                            "");
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains("Der Schlüssel des Servers 127.0.0.1 hat sich geändert (Fingerabdruck jetzt " +
                                FSsh.HostKeyFingerprint),
                 qPrintable(r.Err));
        QVERIFY(!QFileInfo::exists(remote));
        // The refused run must not touch the known hosts file: the stored line stays byte for byte
        // as written.
        QCOMPARE(readAll(knownHosts()), line);
    }

    // FTPS with a certificate no authority signed: refused until its key's
    // fingerprint is trusted. Plain FTP needs no trust.
    void ftpPublishes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("ftps") << "ftps";
        QTest::newRow("ftp") << "ftp";
    }
    void ftpPublishes()
    {
        QFETCH(QString, scheme);
        // Only FTPS has a certificate to trust; plain FTP goes straight to the successful publish.
        const bool tls = scheme == "ftps";
        const servers::TFtpServer& server = tls ? FFtps : FFtp;
        const QString project = newProject();
        // Both servers share ftpRoot(), so the scheme in the folder keeps the two rows apart.
        const QString folder = scheme + "/www";
        const QStringList to{"--publish-to", ftpUrl(server, scheme, folder), project};
        TRun r;
        if (tls) {
            r = tool(to, server.Password);
            QCOMPARE(r.Status, 1);
            QVERIFY2(r.Err.contains("Das Zertifikat des Servers 127.0.0.1 ist von keiner bekannten Stelle bestätigt"),
                     qPrintable(r.Err));
            QVERIFY2(r.Err.contains("--trust-host-key " + server.CertificateFingerprint), qPrintable(r.Err));
            // The refused certificate means nothing was created on the server.
            QVERIFY(!QFileInfo::exists(ftpRoot() + '/' + folder));
        }
        r = tool(tls ? QStringList{"--trust-host-key", server.CertificateFingerprint} + to : to, server.Password);
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        compareRemote(project, ftpRoot() + '/' + folder);

        QVERIFY(replaceInFile(QFileInfo(project).absoluteDir().filePath("Kontakt.tpg"), "Schreiben Sie uns",
                              "Schreiben Sie uns bitte"));
        // For FTPS the trust flag is passed again on this run too.
        r = tool(tls ? QStringList{"--trust-host-key", server.CertificateFingerprint} + to : to, server.Password);
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QVERIFY2(r.Files("gesendet").contains("Kontakt.htm"), qPrintable(r.Out));
        for (const QString& file : r.Files("gesendet"))
            QVERIFY2(KontaktFiles.contains(file), qPrintable(r.Out));
        compareRemote(project, ftpRoot() + '/' + folder);
    }

    // What the server refuses reaches the user in German, and the manifest
    // keeps nothing the server does not have. Once the server takes the
    // files again, the next publish completes the site and leaves nothing of
    // the failed attempt behind.
    void serverRefuses_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("read only") << QStringList{"--read-only"} << "Keine Berechtigung auf dem Server";
        QTest::newRow("disk full") << QStringList{"--quota", "20000"} << "Der Speicherplatz auf dem Server ist voll";
        QTest::newRow("not reachable") << QStringList() << "Der Server 127.0.0.1 ist nicht erreichbar (Port";
    }
    void serverRefuses()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        const QString project = newProject();
        const QString root = FRoot.path() + QStringLiteral("/refusing%1").arg(FProjects);
        QVERIFY(QDir().mkpath(root));
        servers::TFtpServer server;
        server.Script = FFtp.Script;
        // The "not reachable" row starts no server, so this free port stays closed; the same port
        // is reused below so the URL, and with it the manifest, stay the same.
        int port = servers::freePort();
        if (!options.isEmpty()) {
            QVERIFY2(server.Start(root, root, false, options), qPrintable(server.Error));
            port = server.Port;
        }
        // All rows use this one URL, so the manifest looked up after the failure is the one the
        // tool used.
        const QString url = QStringLiteral("ftp://anna@127.0.0.1:%1/www").arg(port);
        TRun r = tool({"--publish-to", url, project}, server.Password);
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains(expected), qPrintable(r.Err));
        TPublishSettings dest;
        QString error;
        // Parsing the same URL gives the destination settings under which the tool stored its
        // manifest.
        QVERIFY(ParsePublishUrl(url, dest, error));
        TPublishManifest manifest(QFileInfo(project).absolutePath(), dest);
        manifest.Load();
        // After the refusal, the manifest lists exactly the files present in the server's folder,
        // none that failed to arrive.
        QCOMPARE(manifest.Files().keys(), tree(root + "/www", false).keys());

        // The server is restarted without the refusing options on the same port, so the next
        // publish must complete the site and leave no partial files.
        server.Kill();
        QVERIFY2(server.Start(root, root, false, {"--port", QString::number(port)}), qPrintable(server.Error));
        r = tool({"--publish-to", url, project}, server.Password);
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        compareRemote(project, root + "/www");
        server.Kill();
    }
};

QM_TEST_MAIN(TestPublishServers)
#include "tst_publishservers.moc"

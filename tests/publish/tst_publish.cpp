// Publishing without a server: addresses, the change plan, the manifest and
// its journal, and the publisher's order, retries and refusals, driven through
// a transfer that keeps the "server" in memory.

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "publish/destination.h"
#include "publish/manifest.h"
#include "publish/publisher.h"
#include "publish/siteplan.h"

namespace {

// A server in memory. Each step can be told to fail: the next failures are
// taken from the front of the list, one per step.
struct TMemoryServer {
    QMap<QString, QByteArray> Files;
    QStringList Log;  // "put x", "rm x", "leftovers x", "reconnect"
    QList<TPublishError> Failures;
    int Reconnects = 0;
};

class TMemoryTransfer : public TTransfer {
public:
    explicit TMemoryTransfer(TMemoryServer& server) : FServer(server) {}
    TTransferResult Put(const QString& path, const QByteArray& bytes, bool) override
    {
        if (OnBytes && !OnBytes(0))
            return {TPublishError::Cancelled, {}, {}};
        return step("put " + path, [&] { FServer.Files.insert(path, bytes); });
    }
    TTransferResult Remove(const QString& path) override
    {
        return step("rm " + path, [&] { FServer.Files.remove(path); });
    }
    TTransferResult RemoveLeftovers(const QString& path) override { return step("leftovers " + path, [] {}); }
    void Reconnect() override { ++FServer.Reconnects; }

private:
    template <typename F>
    TTransferResult step(const QString& what, F&& work)
    {
        FServer.Log.append(what);
        if (!FServer.Failures.isEmpty()) {
            const TPublishError e = FServer.Failures.takeFirst();
            if (e != TPublishError::None)
                return {e, "kaputt", {}};
        }
        work();
        return {};
    }
    TMemoryServer& FServer;
};

TSiteFile fileOf(const QByteArray& bytes) { return {bytes.size(), ContentHash(bytes)}; }

}  // namespace

class TestPublish : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    TMemoryServer FServer;

    QString site() const { return FDir->path() + "/website"; }
    void writeSite(const QString& relative, const QByteArray& bytes) const
    {
        const QString file = site() + '/' + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TPublishJob job()
    {
        TPublishJob j;
        j.SiteDir = site();
        j.ProjectDir = FDir->path();
        j.Transfer.Destination.Host = "example.org";
        j.Transfer.Destination.User = "anna";
        j.Transfer.Destination.Folder = "/srv/www";
        j.RetryDelayMs = 1;
        j.MakeTransfer = [this](const TTransferOptions&) { return std::make_unique<TMemoryTransfer>(FServer); };
        return j;
    }
    // The server holds exactly the site's files.
    void compareServerWithSite() const
    {
        TSiteFiles local;
        QString error;
        QVERIFY(ScanSite(site(), local, error));
        QCOMPARE(FServer.Files.keys(), local.keys());
        for (const QString& path : local.keys())
            QCOMPARE(fileOf(FServer.Files.value(path)), local.value(path));
    }
    QStringList puts() const { return FServer.Log.filter(QRegularExpression("^put ")); }

private Q_SLOTS:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        FServer = TMemoryServer();
        writeSite("index.htm", "<html>start</html>");
        writeSite("Kontakt.htm", "<html>kontakt</html>");
        writeSite("css/index.css", "body{}");
        writeSite("javascript/index.js", "var a;");
        writeSite("images/bild.png", "PNG");
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");  // a piece of the message; empty: accepted
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("sftp absolute") << "sftp://anna@example.org/var/www/" << "" << "/var/www" << 22
                                       << "sftp://anna@example.org/var/www";
        QTest::newRow("sftp home") << "sftp://anna@example.org:2222/~/htdocs" << "" << "htdocs" << 2222
                                   << "sftp://anna@example.org:2222/~/htdocs";
        QTest::newRow("sftp login folder") << "sftp://anna@example.org" << "" << "" << 22
                                           << "sftp://anna@example.org/~/";
        QTest::newRow("ftps relative") << "ftps://anna@example.org/htdocs/./cafe" << "" << "htdocs/cafe" << 21
                                       << "ftps://anna@example.org/htdocs/cafe";
        QTest::newRow("ftp absolute") << "ftp://anna@example.org:2121/%2Fsrv/www" << "" << "/srv/www" << 2121
                                      << "ftp://anna@example.org:2121/%2Fsrv/www";
        QTest::newRow("space in folder") << "sftp://anna@example.org/~/mein%20ordner" << "" << "mein ordner" << 22
                                         << "sftp://anna@example.org/~/mein%20ordner";
        QTest::newRow("password") << "sftp://anna:geheim@example.org/x" << "QUILLMERE_PUBLISH_PASSWORD" << ""
                                  << 0 << "";
        QTest::newRow("password, no host") << "sftp://anna:geheim@/x" << "QUILLMERE_PUBLISH_PASSWORD" << "" << 0 << "";
        QTest::newRow("mistyped with password") << "sftp//anna:geheim@example.org/x" << "sftp://benutzer@server" << ""
                                                << 0 << "";
        QTest::newRow("no user") << "sftp://example.org/x" << "sftp://benutzer@server" << "" << 0 << "";
        QTest::newRow("other protocol") << "https://anna@example.org/x" << "sftp://benutzer@server" << "" << 0
                                        << "";
        QTest::newRow("no host") << "sftp:///x" << "sftp://benutzer@server" << "" << 0 << "";
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, error);
        QFETCH(QString, folder);
        QFETCH(int, port);
        QFETCH(QString, canonical);
        TPublishSettings d;
        QString message;
        QCOMPARE(ParsePublishUrl(url, d, message), error.isEmpty());
        if (!error.isEmpty()) {
            QVERIFY2(message.contains(error), qPrintable(message));
            QVERIFY(!message.contains("geheim"));
            return;
        }
        QCOMPARE(d.Folder, folder);
        QCOMPARE(d.EffectivePort(), port);
        QCOMPARE(PublishUrl(d), canonical);
        TPublishSettings again;
        QVERIFY(ParsePublishUrl(PublishUrl(d), again, message));
        QVERIFY(again == d);
    }

    void fingerprints()
    {
        const QString fp = KeyFingerprint("key");
        QVERIFY(fp.startsWith("SHA256:") && !fp.endsWith('='));
        QCOMPARE(FingerprintHash(fp), ContentHash("key"));
        QCOMPARE(FingerprintHash(fp.mid(7) + "="), ContentHash("key"));
        QVERIFY(FingerprintHash("SHA256:zu-kurz").isEmpty());
        QVERIFY(CertificatePublicKey("keine Urkunde").isEmpty());
    }

    // New and changed files go out, the others first and the pages last;
    // files gone from the site are removed, pages first.
    void plan()
    {
        const TSiteFiles published{{"index.htm", fileOf("alt")},
                                   {"css/index.css", fileOf("body{}")},
                                   {"Alt.htm", fileOf("x")},
                                   {"css/Alt.css", fileOf("y")}};
        TSiteFiles local;
        QString error;
        QVERIFY(ScanSite(site(), local, error));
        const TPublishPlan p = MakePublishPlan(local, published);
        QCOMPARE(p.Uploads, QStringList({"images/bild.png", "javascript/index.js", "Kontakt.htm", "index.htm"}));
        QCOMPARE(p.Removals, QStringList({"Alt.htm", "css/Alt.css"}));
        QCOMPARE(p.Unchanged, 1);
        QCOMPARE(p.UploadBytes, qint64(3 + 6 + 20 + 18));
    }

    void scanLeavesOutHiddenHalfWrittenAndLinkedFiles()
    {
        writeSite(".quillmere-site.json", "{}");
        writeSite(".verborgen/x.htm", "x");
        writeSite("Seite.htm.part", "halb");
        QTemporaryDir outside;
        QFile secret(outside.path() + "/geheim.txt");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("geheim");
        secret.close();
        QVERIFY(QFile::link(secret.fileName(), site() + "/link.txt"));
        QVERIFY(QFile::link(outside.path(), site() + "/images/draussen"));
        TSiteFiles files;
        QString error;
        QVERIFY(ScanSite(site(), files, error));
        QCOMPARE(files.keys(), QStringList({"Kontakt.htm", "css/index.css", "images/bild.png", "index.htm",
                                            "javascript/index.js"}));
    }

    // The journal is the record of a publish that ended without its manifest
    // being written; a line cut off in the middle is not taken.
    void journalAfterAnAbruptEnd()
    {
        TPublishSettings dest = job().Transfer.Destination;
        {
            TPublishManifest m(FDir->path(), dest);
            m.Load();
            QVERIFY(m.Begin("a.htm") && m.Uploaded("a.htm", fileOf("A")));
            QVERIFY(m.Begin("b mit leer\tzeichen.css") && m.Uploaded("b mit leer\tzeichen.css", fileOf("B")));
            QVERIFY(m.Begin("c.js"));
            QVERIFY(m.Save());
            QVERIFY(m.Removed("a.htm"));
            QVERIFY(m.Begin("d.png"));
        }
        QFile journal(TPublishManifest(FDir->path(), dest).JournalPath());
        QVERIFY(journal.open(QIODevice::Append));
        journal.write("U\td.png\t3\tabc");  // the crash came in the middle of this line
        journal.close();

        TPublishManifest m(FDir->path(), dest);
        m.Load();
        QCOMPARE(m.Files().keys(), QStringList({"b mit leer\tzeichen.css"}));
        QCOMPARE(m.Files().value("b mit leer\tzeichen.css"), fileOf("B"));
        QCOMPARE(QStringList(m.Pending().begin(), m.Pending().end()).size(), 2);  // c.js and d.png
        QVERIFY(m.Pending().contains("d.png"));

        // Another destination has its own manifest.
        dest.Folder = "/anderswo";
        TPublishManifest other(FDir->path(), dest);
        other.Load();
        QVERIFY(other.Files().isEmpty());
        QVERIFY(other.FilePath() != m.FilePath());
    }

    void firstAndSecondPublish()
    {
        QStringList done;
        TPublishJob j = job();
        j.OnFileDone = [&](const QString& path, bool removed) { done.append((removed ? "-" : "+") + path); };
        TPublishResult r = RunPublish(j);
        QVERIFY2(r.Ok(), qPrintable(r.Message));
        QCOMPARE(r.Sent, 5);
        QCOMPARE(done.last(), QStringLiteral("+index.htm"));
        QCOMPARE(done[done.size() - 2], QStringLiteral("+Kontakt.htm"));
        QCOMPARE(r.Message, QStringLiteral("Website veröffentlicht: 5 Dateien gesendet, 0 entfernt, 0 unverändert."));
        compareServerWithSite();

        // A page changed, one went, the server has a file of the user's own.
        FServer.Log.clear();
        FServer.Files.insert("eigen.txt", "vom Benutzer");
        writeSite("index.htm", "<html>neu</html>");
        QVERIFY(QFile::remove(site() + "/Kontakt.htm"));
        r = RunPublish(j);
        QVERIFY2(r.Ok(), qPrintable(r.Message));
        QCOMPARE(FServer.Log, QStringList({"put index.htm", "rm Kontakt.htm"}));
        QCOMPARE(r.Unchanged, 3);
        QCOMPARE(FServer.Files.value("eigen.txt"), QByteArray("vom Benutzer"));
        FServer.Files.remove("eigen.txt");
        compareServerWithSite();

        // Nothing changed: the server is not even asked.
        FServer.Log.clear();
        r = RunPublish(j);
        QVERIFY(r.Ok());
        QVERIFY(FServer.Log.isEmpty());
    }

    // A failure stops the publish before anything is removed; the manifest
    // lists what is on the server, and the next publish completes the site,
    // clearing what the failed upload may have left first.
    void failureThenCompletion_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("permission") << int(TPublishError::PermissionDenied) << "Keine Berechtigung auf dem Server: ";
        QTest::newRow("disk full") << int(TPublishError::DiskFull) << "Speicherplatz auf dem Server ist voll";
        QTest::newRow("lost") << int(TPublishError::ConnectionLost) << "nach drei weiteren Versuchen";
        QTest::newRow("other") << int(TPublishError::Failed) << "Fehler beim Übertragen von ";
    }
    void failureThenCompletion()
    {
        QFETCH(int, error);
        QFETCH(QString, message);
        QVERIFY(RunPublish(job()).Ok());
        QVERIFY(QFile::remove(site() + "/images/bild.png"));
        writeSite("css/index.css", "body{color:red}");
        writeSite("index.htm", "<html>neu</html>");

        // The style sheet goes out, the page fails (after all retries when the connection is lost).
        FServer.Log.clear();
        FServer.Failures = {TPublishError::None};
        for (int i = 0; i < 4; ++i)
            FServer.Failures.append(TPublishError(error));
        const TPublishResult r = RunPublish(job());
        QCOMPARE(int(r.Error), error);
        QVERIFY2(r.Message.contains(message), qPrintable(r.Message));
        QVERIFY2(r.Message.contains("Auf dem Server wurde nichts gelöscht"), qPrintable(r.Message));
        QVERIFY(FServer.Log.filter("rm ").isEmpty());
        QCOMPARE(FServer.Files.value("images/bild.png"), QByteArray("PNG"));
        QCOMPARE(FServer.Reconnects, error == int(TPublishError::ConnectionLost) ? 3 : 0);
        TPublishManifest m(FDir->path(), job().Transfer.Destination);
        m.Load();
        for (const QString& path : FServer.Files.keys())
            QCOMPARE(m.Files().value(path), fileOf(FServer.Files.value(path)));
        QVERIFY(m.Pending().contains("index.htm"));

        FServer.Log.clear();
        FServer.Failures.clear();
        const TPublishResult again = RunPublish(job());
        QVERIFY2(again.Ok(), qPrintable(again.Message));
        QCOMPARE(FServer.Log, QStringList({"leftovers index.htm", "put index.htm", "rm images/bild.png"}));
        compareServerWithSite();
    }

    void lostConnectionComesBack()
    {
        FServer.Failures = {TPublishError::ConnectionLost, TPublishError::ConnectionLost};
        QStringList phases;
        const TPublishResult r = RunPublish(job(), [&](const TPublishProgress& p) {
            if (p.Phase == TPublishProgress::Retrying)
                phases.append(p.File);
        });
        QVERIFY2(r.Ok(), qPrintable(r.Message));
        QCOMPARE(FServer.Reconnects, 2);
        QCOMPARE(phases, QStringList({"css/index.css", "css/index.css"}));
        compareServerWithSite();
    }

    // Problems found before connecting send nothing and remove nothing.
    void refusedBeforeSending()
    {
        QVERIFY(RunPublish(job()).Ok());
        FServer.Log.clear();
        QVERIFY(QDir(site()).removeRecursively());
        TPublishResult r = RunPublish(job());
        QCOMPARE(r.Error, TPublishError::SiteMissing);
        QVERIFY(r.Message.contains("leer oder fehlt"));
        QVERIFY(FServer.Log.isEmpty());

        writeSite("index.htm", "x");
        TPublishJob j = job();
        j.Transfer.Destination.Protocol = TPublishProtocol::Ftp;
        j.Transfer.Destination.KeyFile = FDir->path() + "/id_ed25519";
        r = RunPublish(j);
        QCOMPARE(r.Error, TPublishError::Settings);
        j.Transfer.Destination.Protocol = TPublishProtocol::Sftp;
        r = RunPublish(j);
        QCOMPARE(r.Error, TPublishError::KeyFile);
        QVERIFY(r.Message.contains("id_ed25519"));
        QVERIFY(FServer.Log.isEmpty());
    }

    void cancel()
    {
        std::atomic<bool> cancelled{false};
        TPublishJob j = job();
        int done = 0;
        j.OnFileDone = [&](const QString&, bool) {
            if (++done == 2)
                cancelled = true;
        };
        const TPublishResult r = RunPublish(j, {}, &cancelled);
        QCOMPARE(r.Error, TPublishError::Cancelled);
        QVERIFY(r.Message.startsWith("Das Veröffentlichen wurde abgebrochen."));
        QCOMPARE(FServer.Files.size(), 2);
        cancelled = false;
        QVERIFY(RunPublish(job()).Ok());
        compareServerWithSite();
    }
};

QM_TEST_MAIN(TestPublish)
#include "tst_publish.moc"

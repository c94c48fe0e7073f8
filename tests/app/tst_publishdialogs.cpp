// The publishing settings dialog and the progress of a publish, driven
// through the main window's "Projekt" menu, with a keyring and a server kept
// in memory.

#include "guitest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "app/publishcommand.h"
#include "app/publishdialogs.h"
#include "publish/destination.h"
#include "publish/keyring.h"
#include "publish/publishtexts.h"

namespace {

// Secrets are held in a hash by account. Read sets the secret to the stored value and reports
// whether the account exists, Write always succeeds, Remove reports whether an entry went, and
// error texts are never set.
struct TMemoryKeyring : TSecretStore {
    QHash<QString, QString> Entries;
    bool Read(const QString& account, QString& secret, QString*) override
    {
        secret = Entries.value(account);
        return Entries.contains(account);
    }
    bool Write(const QString& account, const QString& secret, QString*) override
    {
        Entries.insert(account, secret);
        return true;
    }
    bool Remove(const QString& account) override { return Entries.remove(account) > 0; }
};

// A server that takes its time over each file, asks for one password and may
// not know its host key until told to trust it.
struct TSlowServer {
    // Milliseconds each Put waits, in steps of 10, each of which gives the progress callback a
    // chance to cancel.
    int Delay = 0;
    QString Password;
    QString HostKey;  // empty: known
    QStringList Files;
    // Files is appended under this lock, since Puts may come from outside the main thread while
    // the test reads the list.
    QMutex Lock;
};

// Put checks the host key, then the password, then waits, and only then records the path, so a
// refused or cancelled file is never recorded. Remove, RemoveLeftovers and Reconnect do nothing.
class TSlowTransfer : public TTransfer {
public:
    TSlowTransfer(TSlowServer& server, const TTransferOptions& o) : FServer(server), FOptions(o) {}
    TTransferResult Put(const QString& path, const QByteArray&, bool) override
    {
        // The server's key is returned in the result; trustAndPassword expects the host's question
        // to contain it.
        if (!FServer.HostKey.isEmpty() && FOptions.TrustFingerprint != FServer.HostKey)
            return {TPublishError::HostKeyUnknown, {}, FServer.HostKey};
        if (FOptions.Secret != FServer.Password)
            return {TPublishError::LoginFailed, {}, {}};
        for (int waited = 0; waited < FServer.Delay; waited += 10) {
            // OnBytes returning false cancels; the path is then not recorded.
            if (OnBytes && !OnBytes(0))
                return {TPublishError::Cancelled, {}, {}};
            QThread::msleep(10);
        }
        QMutexLocker locker(&FServer.Lock);
        FServer.Files.append(path);
        return {};
    }
    TTransferResult Remove(const QString&) override { return {}; }
    TTransferResult RemoveLeftovers(const QString&) override { return {}; }
    void Reconnect() override {}

private:
    TSlowServer& FServer;
    TTransferOptions FOptions;
};

// Needs exact matches of both the menu title and the action text, ellipsis included; either one
// not matching gives null.
QAction* menuAction(QMenuBar* bar, const QString& menu, const QString& text)
{
    for (QAction* m : bar->actions())
        if (m->text() == menu && m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

// Runs body on the modal dialog of type D once it is shown.
template <typename D>
void onDialog(std::function<void(D*)> body)
{
    // A zero timer fires once the event loop runs, which after trigger is inside the modal
    // dialog's own loop. QVERIFY there returns only from the lambda, so the tests set a flag in
    // body to learn that it ran.
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        body(dialog);
    });
}

}  // namespace

class TestPublishDialogs : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    TFakeHost host;
    QTemporaryDir dir;
    TMemoryKeyring keyring;
    TSlowServer server;

    // Port keeps its default; tests set it where they need another value.
    TPublishSettings destination() const
    {
        TPublishSettings d;
        d.Host = "web.example.org";
        d.User = "cafe";
        d.Folder = "htdocs";
        return d;
    }

private Q_SLOTS:
    // The keyring is installed before the main window opens, and MakeTransfer is replaced so that
    // every publish sends to the in-memory server.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        SetKeyring(&keyring);
        main = qmtest::ShowMainWindow(host);
        QVERIFY(main->OpenProjectFile(dir.filePath("Beispiel.tpr")));
        main->Publisher->MakeTransfer = [this](const TTransferOptions& o) {
            return std::make_unique<TSlowTransfer>(server, o);
        };
    }
    void cleanupTestCase()
    {
        qmtest::DiscardMainWindow(main);
        // The keyring is unset after the window is gone, because this test object owns it.
        SetKeyring(nullptr);
    }
    // Clears the messages, server and keyring before each test so nothing leaks from one test into
    // the next; project settings are not reset here, so the later tests set Project().Publish
    // themselves.
    void init()
    {
        host.Reset();
        server.Delay = 0;
        server.Password = "Apfelkuchen";
        server.HostKey.clear();
        server.Files.clear();
        keyring.Entries.clear();
    }

    // "Veröffentlichen..." in the "Projekt" menu: the FTP warning, the key
    // file for SFTP only, a refused empty server; the password goes to the
    // keyring and never into the project file.
    void settingsDialog()
    {
        QAction* action = menuAction(main->menuBar(), "Projekt", QString::fromUtf8("Veröffentlichen..."));
        QVERIFY(action && action->isEnabled());
        QVERIFY(menuAction(main->menuBar(), "Projekt", QString::fromUtf8("Website veröffentlichen")));
        bool shown = false;
        onDialog<TdlgPublishSettings>([&](TdlgPublishSettings* d) {
            shown = true;
            QCOMPARE(d->windowTitle(), QString::fromUtf8("Veröffentlichen"));
            QCOMPARE(d->cbProtocol->currentText(), QStringLiteral("SFTP (empfohlen)"));
            QVERIFY(d->lbFtpWarning->text().isEmpty());
            const QSize size = d->size();
            // Index 2 shows the unencrypted warning without resizing the dialog and disables the
            // key file field; index 0 clears the warning and enables the field again.
            d->cbProtocol->setCurrentIndex(2);
            QVERIFY(d->lbFtpWarning->text().contains("unverschlüsselt"));
            QCOMPARE(d->size(), size);
            QVERIFY(!d->edKeyFile->isEnabled());
            d->cbProtocol->setCurrentIndex(0);
            QVERIFY(d->lbFtpWarning->text().isEmpty() && d->edKeyFile->isEnabled());
            QCOMPARE(d->lbPassword->text(), QStringLiteral("Passwort:"));
            d->edKeyFile->setText("/home/cafe/.ssh/id_ed25519");
            QCOMPARE(d->lbPassword->text(), QStringLiteral("Passphrase:"));
            d->edKeyFile->clear();
            QCOMPARE(d->edPassword->echoMode(), QLineEdit::Password);

            d->accept();  // no server yet
            QVERIFY(d->isVisible());
            QCOMPARE(host.Messages, QStringList{"Bitte den Server angeben."});
            // The host is typed with spaces around it; the expected settings hold it trimmed.
            d->edHost->setText(" web.example.org ");
            d->sePort->setValue(2222);
            d->edUser->setText("cafe");
            d->edFolder->setText("htdocs");
            d->edPassword->setText("Apfelkuchen");
            d->accept();
        });
        action->trigger();
        QVERIFY(shown);
        TPublishSettings expected = destination();
        expected.Port = 2222;
        QVERIFY(Project().Publish == expected);
        QVERIFY(Project().Modified);
        // The password is stored under an account built from protocol, user, host and port.
        QCOMPARE(keyring.Entries.value("sftp://cafe@web.example.org:2222"), QStringLiteral("Apfelkuchen"));

        main->actSaveProject->trigger();
        const QByteArray file = qmtest::ReadBytes(dir.filePath("Beispiel.tpr"));
        QVERIFY(file.contains("\"host\": \"web.example.org\""));
        QVERIFY(!file.contains("Apfelkuchen"));

        // Opened again, the dialog shows the settings; an empty password keeps the stored one.
        onDialog<TdlgPublishSettings>([&](TdlgPublishSettings* d) {
            QCOMPARE(d->edHost->text(), QStringLiteral("web.example.org"));
            QCOMPARE(d->sePort->value(), 2222);
            QVERIFY(d->edPassword->text().isEmpty());
            // Port 0 is accepted and stored as given, and the empty password field leaves the
            // keyring at one entry.
            d->sePort->setValue(0);
            d->accept();
        });
        action->trigger();
        QCOMPARE(Project().Publish.Port, 0);
        QCOMPARE(keyring.Entries.size(), 1);
    }

    // The publish runs in the background: the editor answers, the build
    // commands wait, and "Abbrechen" stops it.
    void progressAndCancel()
    {
        Project().Publish = destination();
        keyring.Entries.insert(PublishAccount(destination()), "Apfelkuchen");
        // 200 ms per file leaves time to watch progress and cancel after two files.
        server.Delay = 200;
        main->actPublishWebsite->trigger();
        TdlgPublishProgress* progress = main->Publisher->Progress();
        QVERIFY(progress && progress->isVisible() && !progress->isModal());
        QCOMPARE(progress->windowTitle(), QString::fromUtf8("Website veröffentlichen"));
        QCOMPARE(progress->btCancel->text(), QStringLiteral("Abbrechen"));
        QTRY_VERIFY(progress->lbFiles->text().startsWith("Dateien: 2 von "));
        QVERIFY(progress->lbFile->text().startsWith("Sendet: "));
        QVERIFY(!main->actPublishWebsite->isEnabled());
        QVERIFY(!main->actUpdateWebsite->isEnabled() && !main->actBuildWebsite->isEnabled());
        // The editor is not blocked meanwhile.
        QVERIFY(main->actNewPage->isEnabled());
        QVERIFY(main->isEnabled() && !QApplication::activeModalWidget());

        // The click lands while a file is waiting; Running turns false once the background run has
        // stopped.
        QTest::mouseClick(progress->btCancel, Qt::LeftButton);
        QTRY_VERIFY(!main->Publisher->Running());
        QVERIFY2(progress->lbFile->text().startsWith("Das Veröffentlichen wurde abgebrochen."),
                 qPrintable(progress->lbFile->text()));
        QCOMPARE(progress->Result().Error, TPublishError::Cancelled);
        // At least the two files counted before the click were sent, and fewer than ten.
        QVERIFY(server.Files.size() >= 2 && server.Files.size() < 10);
        // When the run ends, the cancel button becomes a close button and the publish actions are
        // enabled again.
        QCOMPARE(progress->btCancel->text(), QString::fromUtf8("Schließen"));
        QVERIFY(main->actPublishWebsite->isEnabled() && main->actUpdateWebsite->isEnabled());
        QTest::mouseClick(progress->btCancel, Qt::LeftButton);
        QVERIFY(!progress->isVisible());

        // The next publish sends the rest.
        server.Delay = 0;
        // The second run must report exactly the files sent before as unchanged.
        const int before = int(server.Files.size());
        main->actPublishWebsite->trigger();
        QTRY_VERIFY(!main->Publisher->Running());
        QVERIFY2(progress->Result().Ok(), qPrintable(progress->Result().Message));
        QCOMPARE(progress->Result().Unchanged, before);
        QVERIFY(progress->lbFile->text().startsWith("Website veröffentlicht: "));
        QCOMPARE(progress->pbBytes->value(), progress->pbBytes->maximum());
    }

    // An unknown server is trusted after the user agreed; a refused password
    // is asked for again, and the one that worked goes into the keyring.
    void trustAndPassword()
    {
        Project().Publish = destination();
        Project().Publish.Folder = "anderswo";  // a fresh destination: everything is sent
        server.HostKey = "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU";
        QStringList prompts;
        // The first prompt gets a wrong password and the second the right one, so the second
        // prompt carries the refusal text.
        main->Publisher->AskSecret = [&](const QString& prompt, QString& secret) {
            prompts.append(prompt);
            secret = prompts.size() == 1 ? "falsch" : "Apfelkuchen";
            return true;
        };
        // One Yes is queued for the question about the unknown host key; exactly one message is
        // expected.
        host.Answers = {TMsgResult::Yes};
        main->actPublishWebsite->trigger();
        QTRY_VERIFY(!main->Publisher->Running());
        TdlgPublishProgress* progress = main->Publisher->Progress();
        QVERIFY2(progress->Result().Ok(), qPrintable(progress->Result().Message));
        QVERIFY(host.Messages.size() == 1 && host.Messages[0].contains(server.HostKey));
        QVERIFY(host.Messages[0].endsWith("Diesem Server vertrauen und fortfahren?"));
        QCOMPARE(prompts, QStringList({"Passwort für cafe@web.example.org:",
                                       "Der Server hat das Passwort nicht angenommen.\nPasswort für cafe@web.example.org:"}));
        QCOMPARE(keyring.Entries.value(PublishAccount(Project().Publish)), QStringLiteral("Apfelkuchen"));
    }
};

QM_GUI_TEST_MAIN(TestPublishDialogs)
#include "tst_publishdialogs.moc"

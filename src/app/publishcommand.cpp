/*
 * Drives a publish run: Publish makes sure settings exist, runs the caller's build, gets a secret
 * and hands the job to the progress dialog, which runs it on a thread. When the thread ends,
 * finished reads the result and may start the same job again with a trusted fingerprint or a newly
 * typed secret, so one Publish can lead to several starts. Secrets come from the session hash
 * first, then the keyring, then a prompt through AskSecret; a typed secret is stored only after a
 * run succeeds. runningChanged(true) comes with each start, runningChanged(false) once a run ends
 * without a restart.
 */
#include "app/publishcommand.h"

#include <QInputDialog>
#include <QLineEdit>

#include "app/publishdialogs.h"
#include "base/host.h"
#include "pages/prjinfo.h"
#include "publish/destination.h"
#include "publish/keyring.h"
#include "publish/projectpublish.h"
#include "publish/publishtexts.h"

TPublishCommand::TPublishCommand(QWidget* window) : QObject(window), FWindow(window)
{
    // The default prompt succeeds only when confirmed with a non-empty text, so an empty answer
    // counts as cancelling.
    AskSecret = [this](const QString& prompt, QString& secret) {
        bool ok = false;
        secret = QInputDialog::getText(FWindow, publishtexts::ProgressTitle, prompt, QLineEdit::Password, QString(), &ok);
        return ok && !secret.isEmpty();
    };
}

TPublishCommand::~TPublishCommand()
{
    // The thread goes before the dialog that waits for it.
    delete FProgress;
}

bool TPublishCommand::Running() const { return FProgress && FProgress->Running(); }

bool TPublishCommand::StopAsked()
{
    if (!Running())
        return true;
    if (Host().Ask(publishtexts::RunningQuestion, TMsgButtons::YesNo, TMsgKind::Warning) != TMsgResult::Yes)
        return false;
    // The secret is dropped first; Stop waits for the thread and then runs Done, which reports the
    // end through publishFinished.
    FJob.Transfer.Secret.clear();
    FProgress->Stop();
    return true;
}

bool TPublishCommand::EditSettings()
{
    TPrjInfo& prj = Project();
    TdlgPublishSettings dialog(FWindow);
    dialog.Load(prj.Publish);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TPublishSettings settings = dialog.Settings();
    // Only a real change marks the project modified.
    if (settings != prj.Publish) {
        prj.Publish = settings;
        prj.SetModified(nullptr, true);
    }
    // An empty password field keeps what is stored; a typed one is filed under the account of the
    // new settings.
    if (!dialog.Password().isEmpty())
        storeSecret(PublishAccount(settings), dialog.Password());
    return true;
}

void TPublishCommand::storeSecret(const QString& account, const QString& secret)
{
    // When the keyring takes the secret, a session copy is dropped so the keyring value is read
    // next; otherwise the hash keeps it for this run of the program and the missing-keyring
    // message appears only once.
    if (Keyring().Write(account, secret)) {
        FSession.remove(account);
        return;
    }
    FSession.insert(account, secret);
    if (!FKeyringMissingShown) {
        FKeyringMissingShown = true;
        Host().ShowMessage(publishtexts::KeyringMissing);
    }
}

bool TPublishCommand::secretFor(const TPublishSettings& dest, QString& secret)
{
    const QString account = PublishAccount(dest);
    // Reset here and set only when the user types the secret, which decides whether finished
    // stores it after success.
    FTyped = false;
    if (FSession.contains(account)) {
        secret = FSession.value(account);
        return true;
    }
    if (Keyring().Read(account, secret))
        return true;
    // A key may need no passphrase: it is asked for when the server refuses.
    secret.clear();
    // With a key file and nothing stored, the job starts with an empty passphrase; a refusal comes
    // back as LoginFailed and is asked for there.
    if (!dest.KeyFile.isEmpty())
        return true;
    FTyped = true;
    return AskSecret(publishtexts::AskPassword + dest.User + QLatin1Char('@') + dest.Host + QLatin1Char(':'), secret);
}

void TPublishCommand::Publish(const std::function<bool()>& build)
{
    if (Running()) {
        FProgress->show();
        FProgress->raise();
        return;
    }
    // Without settings the dialog comes first; cancelling it, or a false build, stops before
    // anything is asked or sent.
    if (!Project().Publish.IsSet() && !EditSettings())
        return;
    if (!build())
        return;
    // A copy, so edits to the project's settings during the run leave this job unchanged.
    const TPublishSettings dest = Project().Publish;
    QString secret;
    if (!secretFor(dest, secret))
        return;
    FJob = ProjectPublishJob(dest);
    FJob.Transfer.Secret = secret;
    FJob.MakeTransfer = MakeTransfer;
    start();
}

void TPublishCommand::start()
{
    // The dialog is made once and reused; connecting only here means finished runs once per end of
    // a run.
    if (!FProgress) {
        FProgress = new TdlgPublishProgress(FWindow);
        connect(FProgress, &TdlgPublishProgress::publishFinished, this, &TPublishCommand::finished);
    }
    FProgress->Start(FJob);
    Q_EMIT runningChanged(true);
}

void TPublishCommand::finished()
{
    const TPublishResult& r = FProgress->Result();
    // A reference into FJob, so changes to dest reach the job a restart sends.
    TPublishSettings& dest = FJob.Transfer.Destination;
    switch (r.Error) {
    case TPublishError::HostKeyUnknown:
    case TPublishError::CertificateUnknown:
        // Trust is offered only with a reported fingerprint and a yes; otherwise the run ends as
        // failed below.
        if (!r.Fingerprint.isEmpty() &&
            Host().Ask(r.Message + publishtexts::TrustQuestion, TMsgButtons::YesNo, TMsgKind::Warning) == TMsgResult::Yes) {
            FJob.Transfer.TrustFingerprint = r.Fingerprint;
            // A trusted host key goes into the known hosts file; a trusted
            // certificate is kept with the project's settings.
            if (r.Error == TPublishError::CertificateUnknown && Project().Publish == dest) {
                Project().Publish.TrustedCertificate = r.Fingerprint;
                Project().SetModified(nullptr, true);
                dest.TrustedCertificate = r.Fingerprint;
            }
            start();
            return;
        }
        break;
    case TPublishError::LoginFailed: {
        QString secret;
        // The prompt asks for a passphrase when a key file is set, for a password otherwise.
        const bool key = !dest.KeyFile.isEmpty();
        const QString prompt = (key ? publishtexts::PassphraseRefused : publishtexts::PasswordRefused) +
                               (key ? publishtexts::AskPassphrase : publishtexts::AskPassword) + dest.User +
                               QLatin1Char('@') + dest.Host + QLatin1Char(':');
        if (AskSecret(prompt, secret)) {
            FJob.Transfer.Secret = secret;
            // A secret typed for a retry is stored only if the restarted run succeeds.
            FTyped = true;
            start();
            return;
        }
        break;
    }
    case TPublishError::None:
        // A password that worked is kept for the next time.
        if (FTyped)
            storeSecret(PublishAccount(dest), FJob.Transfer.Secret);
        break;
    default: break;
    }
    // Every ending without a restart wipes the secret from the job and resets FTyped.
    FJob.Transfer.Secret.clear();
    FTyped = false;
    Q_EMIT runningChanged(false);
}

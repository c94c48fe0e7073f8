/*
 * Runs one publish of a built site to its destination. RunPublish creates a TRun, which checks the
 * settings and the local site, compares the site with the manifest into a plan, and then on the
 * server removes leftovers, uploads changed files and removes old ones, in that order. Each server
 * step goes through attempt, which retries after a lost connection, and each finished step is
 * journaled in the manifest, which finish saves on every exit after connecting. fail turns a
 * transfer error into the result's message; progress goes to a callback, and the cancel flag is
 * checked between steps, while waiting and as bytes are sent.
 */
#include "publish/publisher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "publish/destination.h"
#include "publish/manifest.h"
#include "publish/publishtexts.h"
#include "publish/siteplan.h"

// The user's OpenSSH known hosts file.
QString DefaultKnownHosts() { return QDir::homePath() + QLatin1String("/.ssh/known_hosts"); }

namespace {

// Holds references to the job and the progress callback, so it lives only within RunPublish.
class TRun {
public:
    TRun(const TPublishJob& job, const std::function<void(const TPublishProgress&)>& progress,
         const std::atomic<bool>* cancel)
        : FJob(job), FProgress(progress), FCancel(cancel), FManifest(job.ProjectDir, job.Transfer.Destination)
    {
    }

    TPublishResult Run();

private:
    // With no cancel flag, the run is never cancelled.
    bool cancelled() const { return FCancel && FCancel->load(); }
    void report(TPublishProgress::TPhase phase, const QString& file, qint64 fileBytes = 0);
    // One step on the server, tried again after a lost connection.
    TTransferResult attempt(const std::function<TTransferResult()>& step, const QString& file);
    TPublishResult fail(TPublishError error, const QString& message);
    TPublishResult fail(const TTransferResult& r, const QString& file);
    QString host() const { return FJob.Transfer.Destination.Host; }

    const TPublishJob& FJob;
    const std::function<void(const TPublishProgress&)>& FProgress;
    const std::atomic<bool>* FCancel;
    TPublishManifest FManifest;
    std::unique_ptr<TTransfer> FTransfer;
    TPublishResult FResult;
    TPublishProgress FState;
    bool FConnected = false;  // a step succeeded: what follows a failure is an incomplete site
    bool FRemoving = false;   // every file was sent, old ones are being removed
    // Limits byte reports during an upload to one per 50 ms.
    QElapsedTimer FLastReport;
};

// FState.BytesDone counts finished files; fileBytes adds what the current file has sent so far,
// e.g. 3000 done plus 500 sent reports 3500. FState itself is left unchanged.
void TRun::report(TPublishProgress::TPhase phase, const QString& file, qint64 fileBytes)
{
    if (!FProgress)
        return;
    TPublishProgress p = FState;
    p.Phase = phase;
    p.File = file;
    p.BytesDone += fileBytes;
    FProgress(p);
}

TTransferResult TRun::attempt(const std::function<TTransferResult()>& step, const QString& file)
{
    TTransferResult r = step();
    int delay = FJob.RetryDelayMs;
    // Only ConnectionLost is retried. Example: RetryDelayMs 1000 and Retries 3 wait 1000, 2000 and
    // 4000 ms before the three retries.
    for (int i = 0; i < FJob.Retries && r.Error == TPublishError::ConnectionLost && !cancelled(); ++i) {
        report(TPublishProgress::Retrying, file);
        QElapsedTimer waited;
        waited.start();
        // Sleeping in slices of at most 50 ms lets a cancel end the wait promptly, without another
        // try.
        while (waited.elapsed() < delay) {
            if (cancelled())
                return TTransferResult{TPublishError::Cancelled, {}, {}};
            QThread::msleep(quint64(qMin(delay, 50)));
        }
        delay *= 2;
        // Reconnect's outcome is not checked here; if the server is still away, the step fails
        // again.
        FTransfer->Reconnect();
        r = step();
    }
    // Any successful step, including a leftover cleanup, counts as having changed the server.
    if (r.Ok())
        FConnected = true;
    return r;
}

TPublishResult TRun::fail(TPublishError error, const QString& message)
{
    FResult.Error = error;
    FResult.Message = message;
    // Adds a note that the site is incomplete, or that old files remain when removal was under
    // way, once a step had succeeded.
    if (FConnected && error != TPublishError::None)
        FResult.Message += FRemoving ? publishtexts::RemovalTail : publishtexts::IncompleteTail;
    return FResult;
}

TPublishResult TRun::fail(const TTransferResult& r, const QString& file)
{
    using namespace publishtexts;
    const TPublishSettings& d = FJob.Transfer.Destination;
    // Without a file, the message names the whole destination address.
    const QString where = file.isEmpty() ? PublishUrl(d) : file;
    // The server's fingerprint is kept in the result for every error.
    FResult.Fingerprint = r.Fingerprint;
    switch (r.Error) {
    case TPublishError::Cancelled: return fail(r.Error, Cancelled);
    case TPublishError::LoginFailed: return fail(r.Error, LoginFailed(host(), !d.KeyFile.isEmpty()));
    case TPublishError::HostKeyUnknown: return fail(r.Error, HostKeyUnknown(host(), r.Fingerprint));
    case TPublishError::HostKeyChanged:
        return fail(r.Error, HostKeyChanged(host(), r.Fingerprint, QDir::toNativeSeparators(FJob.Transfer.KnownHosts)));
    case TPublishError::CertificateUnknown: return fail(r.Error, CertificateUnknown(host(), r.Fingerprint));
    case TPublishError::CertificateChanged: return fail(r.Error, CertificateChanged(host(), r.Fingerprint));
    case TPublishError::HostUnreachable: return fail(r.Error, HostUnreachable(host(), d.EffectivePort()));
    case TPublishError::NoTls: return fail(r.Error, NoTls(host()));
    case TPublishError::PermissionDenied: return fail(r.Error, PermissionDenied(where));
    case TPublishError::DiskFull: return fail(r.Error, DiskFull(where));
    case TPublishError::ConnectionLost: return fail(r.Error, ConnectionLost);
    // Any other error is reported as Failed, with the transfer's detail.
    default: return fail(TPublishError::Failed, TransferFailed(where, r.Detail));
    }
}

TPublishResult TRun::Run()
{
    using namespace publishtexts;
    const TPublishSettings& d = FJob.Transfer.Destination;
    report(TPublishProgress::Comparing, QString());
    const QString settingsError = CheckPublishSettings(d);
    if (!settingsError.isEmpty())
        return fail(TPublishError::Settings, settingsError);
    // The key file is checked locally before any connection is made.
    if (!d.KeyFile.isEmpty() && !QFileInfo(d.KeyFile).isReadable())
        return fail(TPublishError::KeyFile, KeyFileError(QDir::toNativeSeparators(d.KeyFile)));
    TSiteFiles local;
    QString unreadable;
    if (!ScanSite(FJob.SiteDir, local, unreadable))
        return fail(TPublishError::LocalFile, LocalFileError(unreadable));
    // An empty site folder would have every published file removed.
    if (local.isEmpty())
        return fail(TPublishError::SiteMissing, SiteMissing(QDir::toNativeSeparators(FJob.SiteDir)));

    FManifest.Load();
    const TPublishPlan plan = MakePublishPlan(local, FManifest.Files());
    FResult.Unchanged = plan.Unchanged;
    // Leftover cleanups are not counted in FilesTotal.
    FState.FilesTotal = int(plan.Uploads.size() + plan.Removals.size());
    FState.BytesTotal = plan.UploadBytes;
    QStringList leftovers(FManifest.Pending().begin(), FManifest.Pending().end());
    leftovers.sort();
    // When there is nothing to do, no connection is made and the manifest is not saved.
    if (plan.Uploads.isEmpty() && plan.Removals.isEmpty() && leftovers.isEmpty()) {
        FResult.Message = Summary(0, 0, FResult.Unchanged);
        return FResult;
    }

    FTransfer = FJob.MakeTransfer ? FJob.MakeTransfer(FJob.Transfer) : MakeCurlTransfer(FJob.Transfer);
    // Points to the path being uploaded; while it is null, byte reports are not passed on.
    const QString* current = nullptr;
    FTransfer->OnBytes = [this, &current](qint64 sent) {
        // The first report always goes out; later ones at most every 50 ms.
        if (FProgress && current && (!FLastReport.isValid() || FLastReport.elapsed() >= 50)) {
            FLastReport.start();
            report(TPublishProgress::Sending, *current, sent);
        }
        // False once the cancel flag is set.
        return !cancelled();
    };

    // A failed Save replaces only a successful result; a result that already failed keeps its own
    // message.
    const auto finish = [this](const TPublishResult& r) {
        // The journal already holds every step; the manifest takes it in.
        if (!FManifest.Save() && r.Ok())
            return fail(TPublishError::Manifest, publishtexts::ManifestError(QDir::toNativeSeparators(FManifest.FilePath())));
        return r;
    };

    // What an interrupted publish left under temporary names goes first.
    for (const QString& path : leftovers) {
        const TTransferResult r = attempt([&] { return FTransfer->RemoveLeftovers(path); }, path);
        if (!r.Ok())
            return finish(fail(r, QString()));
        FManifest.Cleaned(path);
    }

    for (const QString& path : plan.Uploads) {
        // Cancellation is checked between files, and during one through OnBytes.
        if (cancelled())
            return finish(fail(TPublishError::Cancelled, Cancelled));
        current = &path;
        report(TPublishProgress::Sending, path);
        QFile file(FJob.SiteDir + QLatin1Char('/') + path);
        if (!file.open(QIODevice::ReadOnly))
            return finish(fail(TPublishError::LocalFile, LocalFileError(QDir::toNativeSeparators(file.fileName()))));
        // What is sent is what the manifest records, even when the site
        // changed since it was compared.
        const QByteArray bytes = file.readAll();
        const TSiteFile sent{bytes.size(), ContentHash(bytes)};
        const bool exists = FManifest.Files().contains(path);
        // The path is journaled as pending before Put, so a run killed mid-upload has it cleaned
        // up as a leftover next time.
        if (!FManifest.Begin(path))
            return finish(fail(TPublishError::Manifest, ManifestError(QDir::toNativeSeparators(FManifest.JournalPath()))));
        // Whether the manifest already lists the file is passed to Put.
        const TTransferResult r = attempt([&] { return FTransfer->Put(path, bytes, exists); }, path);
        current = nullptr;
        if (!r.Ok())
            return finish(fail(r, path));
        FManifest.Uploaded(path, sent);
        if (FJob.OnFileDone)
            FJob.OnFileDone(path, false);
        ++FResult.Sent;
        ++FState.FilesDone;
        // Advances by the size found by the scan, not by the bytes read just now.
        FState.BytesDone += local.value(path).Size;
    }

    // From here a failure means all files were sent and only old ones remain.
    FRemoving = true;
    for (const QString& path : plan.Removals) {
        if (cancelled())
            return finish(fail(TPublishError::Cancelled, Cancelled));
        report(TPublishProgress::Removing, path);
        const TTransferResult r = attempt([&] { return FTransfer->Remove(path); }, path);
        if (!r.Ok())
            return finish(fail(r, path));
        FManifest.Removed(path);
        if (FJob.OnFileDone)
            FJob.OnFileDone(path, true);
        ++FResult.Removed;
        ++FState.FilesDone;
    }
    FResult.Message = Summary(FResult.Sent, FResult.Removed, FResult.Unchanged);
    return finish(FResult);
}

}  // namespace

// Blocks the calling thread until the publish ends, cancelled or not.
TPublishResult RunPublish(const TPublishJob& job, const std::function<void(const TPublishProgress&)>& progress,
                          const std::atomic<bool>* cancel)
{
    TRun run(job, progress, cancel);
    return run.Run();
}

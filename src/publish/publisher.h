#pragma once
// Publishing the built site: compares the site folder with the manifest of
// the destination, sends new and changed files (each under a temporary name,
// then renamed into place; pages after the files they use), and then removes
// the files an earlier publish put there that the site no longer has. After
// any failure nothing is removed. Runs without a user and without a display,
// in whatever thread calls it.

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "publish/transfer.h"

struct TPublishJob {
    QString SiteDir;     // the built site
    QString ProjectDir;  // where the manifests are kept
    TTransferOptions Transfer;
    // A lost connection is tried again this often, the first time after
    // RetryDelayMs and then after twice as long each time.
    int Retries = 3;
    int RetryDelayMs = 1000;
    // Told of every file once it is in place on the server, or removed from it.
    std::function<void(const QString& path, bool removed)> OnFileDone;
    // The transfer to use; empty: libcurl's.
    std::function<std::unique_ptr<TTransfer>(const TTransferOptions&)> MakeTransfer;
};

struct TPublishProgress {
    enum TPhase { Comparing, Sending, Removing, Retrying } Phase = Comparing;
    int FilesDone = 0;
    int FilesTotal = 0;  // files to send and to remove
    qint64 BytesDone = 0;
    qint64 BytesTotal = 0;  // of the files to send
    QString File;  // the file being sent or removed
};

struct TPublishResult {
    TPublishError Error = TPublishError::None;
    QString Message;      // for the user, in German: the summary, or what went wrong
    QString Fingerprint;  // an unknown or changed key: the server's, to show or to trust
    int Sent = 0;
    int Removed = 0;
    int Unchanged = 0;
    bool Ok() const { return Error == TPublishError::None; }
};

// progress is called from the calling thread; cancel may be set from any thread.
TPublishResult RunPublish(const TPublishJob& job, const std::function<void(const TPublishProgress&)>& progress = {},
                          const std::atomic<bool>* cancel = nullptr);

// The known hosts file of the user: ~/.ssh/known_hosts.
QString DefaultKnownHosts();

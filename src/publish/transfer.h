#pragma once
// The way files reach the server, behind a small interface: the publisher
// decides what to send in which order, a transfer sends one file or removes
// one. The one real transfer speaks SFTP, FTPS and FTP through libcurl.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "pages/publishsettings.h"

enum class TPublishError {
    None,
    Cancelled,
    // on the way to the server
    LoginFailed,
    HostKeyUnknown,
    HostKeyChanged,
    CertificateUnknown,
    CertificateChanged,
    HostUnreachable,
    NoTls,
    // on the server
    PermissionDenied,
    DiskFull,
    ConnectionLost,
    Failed,
    // here, before anything is sent
    Settings,
    NoPassword,
    KeyFile,
    SiteMissing,
    LocalFile,
    Manifest,
};

struct TTransferResult {
    TPublishError Error = TPublishError::None;
    QString Detail;       // Failed: the transfer library's own words
    QString Fingerprint;  // an unknown or changed key: the server's
    bool Ok() const { return Error == TPublishError::None; }
};

struct TTransferOptions {
    TPublishSettings Destination;
    QString Secret;          // the password, or the passphrase of the key file
    QString KnownHosts;      // SFTP: the known hosts file (~/.ssh/known_hosts)
    // Trust a server whose key (SFTP) or certificate key (FTPS) nobody vouches
    // for, when it has this fingerprint ("SHA256:..."). An SFTP host trusted
    // so is added to the known hosts file.
    QString TrustFingerprint;
};

class TTransfer {
public:
    virtual ~TTransfer() = default;

    // While a file is sent: the bytes of it sent so far. Returning false cancels the file.
    std::function<bool(qint64)> OnBytes;

    // Places bytes at path (relative to the destination folder, "/" between
    // folders) by way of a temporary name beside it, making missing folders.
    // exists: the file is believed to be there already.
    virtual TTransferResult Put(const QString& path, const QByteArray& bytes, bool exists) = 0;
    // Removes a file; one that is not there counts as removed.
    virtual TTransferResult Remove(const QString& path) = 0;
    // Removes the temporary files an interrupted Put of path may have left.
    // Their absence is no error; only failing to reach the server is.
    virtual TTransferResult RemoveLeftovers(const QString& path) = 0;
    // Drops the connection: the next call makes a new one.
    virtual void Reconnect() = 0;
};

std::unique_ptr<TTransfer> MakeCurlTransfer(const TTransferOptions& options);

// The names a Put uses beside the file (hidden, in the same folder).
QString UploadName(const QString& path);
QString ReplacedName(const QString& path);

// The transfer through libcurl: SFTP (with the host key checked against the
// known hosts file), FTP with explicit TLS, and plain FTP. One easy handle
// keeps one connection open for all files of a publish.

#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstring>

#include "publish/destination.h"
#include "publish/transfer.h"

QString UploadName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + QLatin1String(".quillmere-upload");
}

QString ReplacedName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + QLatin1String(".quillmere-old");
}

namespace {

// curl_global_init before the first handle, once for the program.
bool initCurl()
{
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// A list of commands for CURLOPT_QUOTE and CURLOPT_POSTQUOTE.
class TCommands {
public:
    TCommands() = default;
    TCommands(std::initializer_list<QByteArray> commands)
    {
        for (const QByteArray& c : commands)
            FList = curl_slist_append(FList, c.constData());
    }
    ~TCommands() { curl_slist_free_all(FList); }
    TCommands(const TCommands&) = delete;
    TCommands& operator=(const TCommands&) = delete;
    curl_slist* List() const { return FList; }

private:
    curl_slist* FList = nullptr;
};

// The type name at the start of an SSH key blob ("ssh-ed25519").
QByteArray keyTypeName(const QByteArray& blob)
{
    if (blob.size() < 4)
        return QByteArray();
    const quint32 n = (quint32(quint8(blob[0])) << 24) | (quint32(quint8(blob[1])) << 16) |
                      (quint32(quint8(blob[2])) << 8) | quint32(quint8(blob[3]));
    return n > 0 && n < 64 && int(n) + 4 <= blob.size() ? blob.mid(4, int(n)) : QByteArray();
}

class TCurlTransfer : public TTransfer {
public:
    explicit TCurlTransfer(const TTransferOptions& options);
    ~TCurlTransfer() override;

    TTransferResult Put(const QString& path, const QByteArray& bytes, bool exists) override;
    TTransferResult Remove(const QString& path) override;
    TTransferResult RemoveLeftovers(const QString& path) override;
    void Reconnect() override { FFresh = true; }

private:
    struct TRequest {
        QByteArray Url;
        const QByteArray* Body = nullptr;  // an upload
        const TCommands* Quote = nullptr;
        const TCommands* PostQuote = nullptr;
        QByteArray* Listing = nullptr;  // a listing of the folder the URL names
    };
    CURLcode perform(const TRequest& request);
    TTransferResult classify(CURLcode code, const QString& file);
    // Whether the server says a file is not there (after a removal failed).
    bool knownMissing(const QString& path);
    QString certificateFingerprint();

    bool sftp() const { return FOptions.Destination.Protocol == TPublishProtocol::Sftp; }
    // The URL of a file or folder below the destination folder.
    QByteArray url(const QString& path) const;
    QByteArray folderUrl(const QString& path) const;
    // SFTP: the path as the server takes it in a command, in double quotes.
    QByteArray sftpArgument(const QString& path) const;
    static QByteArray bareName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8(); }
    TTransferResult replaceSftp(const QString& path);

    static size_t onRead(char* buffer, size_t size, size_t count, void* self);
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow);
    static int onHostKey(CURL*, const curl_khkey* known, const curl_khkey* found, curl_khmatch match, void* self);
    bool addKnownHost(const QByteArray& blob);

    TTransferOptions FOptions;
    CURL* FCurl = nullptr;
    char FError[CURL_ERROR_SIZE] = {};
    bool FReached = false;  // the server answered once: later failures to connect mean a lost connection
    bool FFresh = false;
    bool FCancelled = false;
    enum class TKeyState { Unchecked, Known, Unknown, Changed } FKeyState = TKeyState::Unchecked;
    QString FServerFingerprint;
    QByteArray FTrustHash;
    // The upload under way.
    const QByteArray* FBody = nullptr;
    qint64 FOffset = 0;
    QByteArray* FListing = nullptr;
};

TCurlTransfer::TCurlTransfer(const TTransferOptions& options) : FOptions(options)
{
    initCurl();
    FCurl = curl_easy_init();
    FTrustHash = FingerprintHash(options.TrustFingerprint);
    const TPublishSettings& d = options.Destination;
    curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FError);
    curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT, 20L);
    // A connection that carries nothing for half a minute counts as lost.
    curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    curl_easy_setopt(FCurl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(FCurl, CURLOPT_READFUNCTION, &TCurlTransfer::onRead);
    curl_easy_setopt(FCurl, CURLOPT_READDATA, this);
    curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &TCurlTransfer::onWrite);
    curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, &TCurlTransfer::onProgress);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(FCurl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    // Name and password go to the library apart from the address, never in it.
    curl_easy_setopt(FCurl, CURLOPT_USERNAME, d.User.toUtf8().constData());
    QByteArray secret = options.Secret.toUtf8();
    if (sftp()) {
        curl_easy_setopt(FCurl, CURLOPT_SSH_KNOWNHOSTS, QFile::encodeName(options.KnownHosts).constData());
        curl_easy_setopt(FCurl, CURLOPT_SSH_KEYFUNCTION, &TCurlTransfer::onHostKey);
        curl_easy_setopt(FCurl, CURLOPT_SSH_KEYDATA, this);
        if (!d.KeyFile.isEmpty()) {
            curl_easy_setopt(FCurl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
            curl_easy_setopt(FCurl, CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(d.KeyFile).constData());
            // Empty: the public key is taken from the private one.
            curl_easy_setopt(FCurl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
            curl_easy_setopt(FCurl, CURLOPT_KEYPASSWD, secret.constData());
        } else {
            curl_easy_setopt(FCurl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            curl_easy_setopt(FCurl, CURLOPT_PASSWORD, secret.constData());
        }
    } else {
        curl_easy_setopt(FCurl, CURLOPT_PASSWORD, secret.constData());
        if (d.Protocol == TPublishProtocol::Ftps) {
            curl_easy_setopt(FCurl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            // A certificate the user trusted by its key's fingerprint is
            // checked by that key alone; any other needs an authority.
            const QByteArray pin = FTrustHash.isEmpty() ? FingerprintHash(d.TrustedCertificate) : FTrustHash;
            if (!pin.isEmpty()) {
                curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYPEER, 0L);
                curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYHOST, 0L);
                curl_easy_setopt(FCurl, CURLOPT_PINNEDPUBLICKEY, QByteArray("sha256//" + pin.toBase64()).constData());
            }
        }
    }
    // The library keeps its own copy; none stays here.
    secret.fill('\0');
    FOptions.Secret.fill(QLatin1Char('\0'));
    FOptions.Secret.clear();
}

TCurlTransfer::~TCurlTransfer() { curl_easy_cleanup(FCurl); }

QByteArray TCurlTransfer::url(const QString& path) const
{
    QString base = PublishUrl(FOptions.Destination);
    // "ftps" is FTP with explicit TLS here; to the library it means implicit
    // TLS (port 990), so it gets "ftp" and the TLS demand apart.
    if (FOptions.Destination.Protocol == TPublishProtocol::Ftps)
        base.remove(3, 1);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base.toUtf8() + QUrl::toPercentEncoding(path, "/");
}

QByteArray TCurlTransfer::folderUrl(const QString& path) const
{
    return url(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QByteArray TCurlTransfer::sftpArgument(const QString& path) const
{
    const QString folder = CleanRemoteFolder(FOptions.Destination.Folder);
    // Relative paths are taken from the login folder, as the server starts there.
    const QString full = folder.isEmpty() ? path : folder + QLatin1Char('/') + path;
    QByteArray quoted = "\"";
    for (const char c : full.toUtf8()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

CURLcode TCurlTransfer::perform(const TRequest& r)
{
    FError[0] = 0;
    FBody = r.Body;
    FOffset = 0;
    FListing = r.Listing;
    FCancelled = false;
    curl_easy_setopt(FCurl, CURLOPT_URL, r.Url.constData());
    curl_easy_setopt(FCurl, CURLOPT_UPLOAD, r.Body ? 1L : 0L);
    curl_easy_setopt(FCurl, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.Body ? r.Body->size() : -1));
    curl_easy_setopt(FCurl, CURLOPT_NOBODY, r.Body || r.Listing ? 0L : 1L);
    curl_easy_setopt(FCurl, CURLOPT_DIRLISTONLY, r.Listing ? 1L : 0L);
    curl_easy_setopt(FCurl, CURLOPT_QUOTE, r.Quote ? r.Quote->List() : nullptr);
    curl_easy_setopt(FCurl, CURLOPT_POSTQUOTE, r.PostQuote ? r.PostQuote->List() : nullptr);
    curl_easy_setopt(FCurl, CURLOPT_FRESH_CONNECT, FFresh ? 1L : 0L);
    FFresh = false;
    const CURLcode code = curl_easy_perform(FCurl);
    FBody = nullptr;
    FListing = nullptr;
    if (code == CURLE_OK)
        FReached = true;
    return code;
}

size_t TCurlTransfer::onRead(char* buffer, size_t size, size_t count, void* self)
{
    auto* t = static_cast<TCurlTransfer*>(self);
    if (!t->FBody)
        return 0;
    const qint64 n = qMin(qint64(size * count), t->FBody->size() - t->FOffset);
    std::memcpy(buffer, t->FBody->constData() + t->FOffset, size_t(n));
    t->FOffset += n;
    return size_t(n);
}

size_t TCurlTransfer::onWrite(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<TCurlTransfer*>(self);
    if (t->FListing)
        t->FListing->append(data, qsizetype(size * count));
    return size * count;
}

int TCurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto* t = static_cast<TCurlTransfer*>(self);
    if (!t->FBody)
        return 0;
    if (ulnow > 0)
        t->FReached = true;
    // Once the whole file is sent, the renaming that follows is not cut
    // short: it leaves the old or the new file in place, never none.
    if (ulnow >= t->FBody->size())
        return 0;
    if (t->OnBytes && !t->OnBytes(qint64(ulnow))) {
        t->FCancelled = true;
        return 1;
    }
    return 0;
}

int TCurlTransfer::onHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* self)
{
    auto* t = static_cast<TCurlTransfer*>(self);
    t->FReached = true;
    const QByteArray blob = found->len > 0 ? QByteArray(found->key, qsizetype(found->len))
                                           : QByteArray::fromBase64(QByteArray(found->key));
    t->FServerFingerprint = KeyFingerprint(blob);
    switch (match) {
    case CURLKHMATCH_OK:
        t->FKeyState = TKeyState::Known;
        return CURLKHSTAT_FINE;
    case CURLKHMATCH_MISSING:
        // Trusted by the fingerprint the user confirmed: it becomes known.
        if (!t->FTrustHash.isEmpty() && FingerprintHash(t->FServerFingerprint) == t->FTrustHash) {
            t->FKeyState = TKeyState::Known;
            t->addKnownHost(blob);
            return CURLKHSTAT_FINE;
        }
        t->FKeyState = TKeyState::Unknown;
        return CURLKHSTAT_REJECT;
    default:
        // A changed key is never taken, whatever fingerprint was given.
        t->FKeyState = TKeyState::Changed;
        return CURLKHSTAT_REJECT;
    }
}

bool TCurlTransfer::addKnownHost(const QByteArray& blob)
{
    // The line is added by hand: letting the library write the file would
    // rewrite the whole of it and drop the lines it does not understand.
    const TPublishSettings& d = FOptions.Destination;
    const QString host = d.EffectivePort() == 22 ? d.Host : QLatin1Char('[') + d.Host + QStringLiteral("]:") +
                                                               QString::number(d.EffectivePort());
    const QByteArray type = keyTypeName(blob);
    if (type.isEmpty())
        return false;
    const QFileInfo info(FOptions.KnownHosts);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    if (info.absolutePath() == QDir::homePath() + QLatin1String("/.ssh"))
        QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(FOptions.KnownHosts);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray line;
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            line += '\n';
    }
    line += host.toUtf8() + ' ' + type + ' ' + blob.toBase64() + '\n';
    return file.write(line) == line.size() && file.flush();
}

QString TCurlTransfer::certificateFingerprint()
{
    // A second connection that stops right after the server showed its
    // certificate: a key pin nothing matches ends it before any login.
    CURL* probe = curl_easy_init();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(probe, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(probe, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(probe, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(probe, CURLOPT_URL, url(QString()).constData());
    curl_easy_setopt(probe, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(probe, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(probe, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(probe, CURLOPT_PINNEDPUBLICKEY, QByteArray("sha256//" + QByteArray(32, 0).toBase64()).constData());
    curl_easy_perform(probe);
    QString fingerprint;
    curl_certinfo* info = nullptr;
    if (curl_easy_getinfo(probe, CURLINFO_CERTINFO, &info) == CURLE_OK && info && info->num_of_certs > 0) {
        for (curl_slist* item = info->certinfo[0]; item; item = item->next) {
            const QByteArray field(item->data);
            if (!field.startsWith("Cert:"))
                continue;
            QByteArray base64;
            for (const QByteArray& line : field.mid(5).split('\n'))
                if (!line.startsWith("-----"))
                    base64 += line.trimmed();
            const QByteArray key = CertificatePublicKey(QByteArray::fromBase64(base64));
            if (!key.isEmpty())
                fingerprint = KeyFingerprint(key);
        }
    }
    curl_easy_cleanup(probe);
    return fingerprint;
}

TTransferResult TCurlTransfer::classify(CURLcode code, const QString& file)
{
    TTransferResult r;
    long response = 0;
    curl_easy_getinfo(FCurl, CURLINFO_RESPONSE_CODE, &response);
    const QString detail = QString::fromUtf8(FError[0] ? FError : curl_easy_strerror(code));
    const auto lost = [this] { return FReached ? TPublishError::ConnectionLost : TPublishError::HostUnreachable; };
    switch (code) {
    case CURLE_OK: return r;
    case CURLE_ABORTED_BY_CALLBACK: r.Error = FCancelled ? TPublishError::Cancelled : TPublishError::Failed; break;
    case CURLE_LOGIN_DENIED: r.Error = TPublishError::LoginFailed; break;
    case CURLE_PEER_FAILED_VERIFICATION:
        if (sftp()) {
            r.Error = FKeyState == TKeyState::Changed ? TPublishError::HostKeyChanged
                      : FKeyState == TKeyState::Unknown ? TPublishError::HostKeyUnknown
                                                        : TPublishError::Failed;
            r.Fingerprint = FServerFingerprint;
        } else {
            r.Error = TPublishError::CertificateUnknown;
            r.Fingerprint = certificateFingerprint();
        }
        break;
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        r.Error = TPublishError::CertificateChanged;
        r.Fingerprint = certificateFingerprint();
        break;
    case CURLE_USE_SSL_FAILED: r.Error = TPublishError::NoTls; break;
    case CURLE_REMOTE_ACCESS_DENIED: r.Error = TPublishError::PermissionDenied; break;
    case CURLE_REMOTE_DISK_FULL: r.Error = TPublishError::DiskFull; break;
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_COULDNT_RETR_FILE:
        // FTP names the cause by its reply code, SFTP by its status text.
        if (response == 452 || response == 552 || detail.contains(QLatin1String("space"), Qt::CaseInsensitive) ||
            detail.contains(QLatin1String("quota"), Qt::CaseInsensitive))
            r.Error = TPublishError::DiskFull;
        else if (response == 550 || response == 553 || response == 532 ||
                 detail.contains(QLatin1String("ermission denied")))
            r.Error = TPublishError::PermissionDenied;
        else
            r.Error = TPublishError::Failed;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSH:
    case CURLE_FAILED_INIT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_WEIRD_SERVER_REPLY:
        r.Error = lost();
        // A server that took the connection but never spoke SSH or FTP is no lost connection.
        if (r.Error == TPublishError::HostUnreachable && code != CURLE_COULDNT_RESOLVE_HOST &&
            code != CURLE_COULDNT_CONNECT && code != CURLE_OPERATION_TIMEDOUT)
            r.Error = TPublishError::Failed;
        break;
    default: r.Error = TPublishError::Failed; break;
    }
    if (r.Error == TPublishError::Failed)
        r.Detail = detail;
    Q_UNUSED(file);
    return r;
}

TTransferResult TCurlTransfer::Put(const QString& path, const QByteArray& bytes, bool exists)
{
    const QString temp = UploadName(path);
    TRequest request;
    request.Url = url(temp);
    request.Body = &bytes;
    if (!sftp()) {
        // FTP servers rename over an existing file in one step.
        const TCommands rename{"RNFR " + bareName(temp), "RNTO " + bareName(path)};
        request.PostQuote = &rename;
        return classify(perform(request), path);
    }
    if (exists) {
        const CURLcode code = perform(request);
        return code == CURLE_OK ? replaceSftp(path) : classify(code, path);
    }
    const TCommands rename{"rename " + sftpArgument(temp) + ' ' + sftpArgument(path)};
    request.PostQuote = &rename;
    const CURLcode code = perform(request);
    // A file of that name that no publish put there (the user's own) is replaced.
    return code == CURLE_QUOTE_ERROR ? replaceSftp(path) : classify(code, path);
}

TTransferResult TCurlTransfer::replaceSftp(const QString& path)
{
    // SFTP as most servers speak it renames only onto a free name: the old
    // file steps aside for the moment the new one takes its place, and comes
    // back when the new one could not.
    const QByteArray from = sftpArgument(UploadName(path)), to = sftpArgument(path),
                     old = sftpArgument(ReplacedName(path));
    const TCommands replace{"*rm " + old, "*rename " + to + ' ' + old, "rename " + from + ' ' + to, "*rm " + old};
    TRequest request;
    request.Url = url(QString());
    request.Quote = &replace;
    const CURLcode code = perform(request);
    if (code == CURLE_QUOTE_ERROR) {
        const TCommands back{"*rename " + old + ' ' + to};
        TRequest restore;
        restore.Url = url(QString());
        restore.Quote = &back;
        perform(restore);
    }
    return classify(code, path);
}

TTransferResult TCurlTransfer::Remove(const QString& path)
{
    TRequest request;
    CURLcode code;
    if (sftp()) {
        const TCommands rm{"rm " + sftpArgument(path)};
        request.Url = url(QString());
        request.Quote = &rm;
        code = perform(request);
    } else {
        const TCommands dele{"DELE " + bareName(path)};
        request.Url = folderUrl(path);
        request.PostQuote = &dele;
        code = perform(request);
    }
    if (code == CURLE_OK)
        return TTransferResult();
    TTransferResult r = classify(code, path);
    if ((r.Error == TPublishError::Failed || r.Error == TPublishError::PermissionDenied) && knownMissing(path))
        return TTransferResult();
    return r;
}

bool TCurlTransfer::knownMissing(const QString& path)
{
    TRequest request;
    if (sftp()) {
        request.Url = url(path);
        return perform(request) == CURLE_REMOTE_FILE_NOT_FOUND;
    }
    QByteArray listing;
    request.Url = folderUrl(path);
    request.Listing = &listing;
    if (perform(request) != CURLE_OK)
        return false;
    for (const QByteArray& line : listing.split('\n'))
        if (line.trimmed() == bareName(path))
            return false;
    return true;
}

TTransferResult TCurlTransfer::RemoveLeftovers(const QString& path)
{
    TRequest request;
    CURLcode code;
    if (sftp()) {
        const TCommands rm{"*rm " + sftpArgument(UploadName(path)), "*rm " + sftpArgument(ReplacedName(path))};
        request.Url = url(QString());
        request.Quote = &rm;
        code = perform(request);
    } else {
        const TCommands dele{"*DELE " + bareName(UploadName(path)), "*DELE " + bareName(ReplacedName(path))};
        request.Url = folderUrl(path);
        request.PostQuote = &dele;
        code = perform(request);
        // A folder that is not there holds no leftovers either.
        if (code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_REMOTE_FILE_NOT_FOUND)
            code = CURLE_OK;
    }
    return classify(code, path);
}

}  // namespace

std::unique_ptr<TTransfer> MakeCurlTransfer(const TTransferOptions& options)
{
    return std::make_unique<TCurlTransfer>(options);
}

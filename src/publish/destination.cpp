/*
 * Converts between publishing addresses and TPublishSettings, checks settings, and turns server
 * keys into comparable fingerprints. ParsePublishUrl and PublishUrl both pass the folder through
 * CleanRemoteFolder, so an address read in and written back out describes the same folder.
 * KeyFingerprint hashes a key into its text form, and FingerprintHash reverses that text to the 32
 * raw bytes. CertificatePublicKey walks a DER certificate with readDer to cut out the public key
 * info, which can then be fingerprinted.
 */
#include "publish/destination.h"

#include <QCryptographicHash>
#include <QUrl>

#include "publish/publishtexts.h"

// Example: "/a//./b/" splits into "a", "b" and gives "/a/b"; "./x" gives "x"; "/" gives "/"; ".."
// parts are kept as they are.
QString CleanRemoteFolder(const QString& folder)
{
    const bool absolute = folder.startsWith(QLatin1Char('/'));
    QStringList parts;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part != QLatin1String("."))
            parts.append(part);
    const QString joined = parts.join(QLatin1Char('/'));
    return absolute ? QLatin1Char('/') + joined : joined;
}

bool ParsePublishUrl(const QString& text, TPublishSettings& dest, QString& error)
{
    // StrictMode makes malformed percent-encoding and similar errors turn the address invalid.
    const QUrl url(text, QUrl::StrictMode);
    TPublishSettings d;
    // Checked before validity so that an address with a password gets its own message.
    if (!url.password().isEmpty()) {
        error = publishtexts::PasswordInUrl;
        return false;
    }
    if (!url.isValid() || !PublishProtocolFromName(url.scheme(), d.Protocol) || url.host().isEmpty() ||
        url.userName().isEmpty() || url.hasQuery() || url.hasFragment()) {
        error = publishtexts::BadUrl;
        return false;
    }
    d.Host = url.host();
    // 0 when the address has no port; PublishUrl likewise leaves out port 0.
    d.Port = url.port(0);
    d.User = url.userName();
    QString path = url.path(QUrl::FullyDecoded);
    if (d.Protocol == TPublishProtocol::Sftp) {
        // "/~/pub" becomes "pub" and "/~" becomes "" (the login folder); any other SFTP path such
        // as "/srv" stays absolute.
        if (path == QLatin1String("/~") || path.startsWith(QLatin1String("/~/")))
            path = path.mid(3);
    } else {
        path = path.mid(1);  // relative to the login folder; "%2F" (decoded "/") makes it absolute
    }
    d.Folder = CleanRemoteFolder(path);
    // A decoded %0A or %0D would put a line break into the folder, so such addresses are refused.
    if (d.Folder.contains(QLatin1Char('\n')) || d.Folder.contains(QLatin1Char('\r'))) {
        error = publishtexts::BadUrl;
        return false;
    }
    // dest is written only on success; on any failure the caller's settings stay as they were.
    dest = d;
    return true;
}

QString PublishUrl(const TPublishSettings& d)
{
    const bool sftp = d.Protocol == TPublishProtocol::Sftp;
    const QString folder = CleanRemoteFolder(d.Folder);
    const bool absolute = folder.startsWith(QLatin1Char('/'));
    // Examples: SFTP "pub" gives "/~/pub" and "/srv" gives "/srv"; FTP "pub" gives "/pub" and
    // "/srv" gives "/%2Fsrv".
    QString path = sftp ? (absolute ? QStringLiteral("/") : QStringLiteral("/~/"))
                        : (absolute ? QStringLiteral("/%2F") : QStringLiteral("/"));
    path += QString::fromLatin1(QUrl::toPercentEncoding(absolute ? folder.mid(1) : folder, "/"));
    // An IPv6 literal needs brackets so its colons are not read as the port.
    const QString host = d.Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + d.Host + QLatin1Char(']') : d.Host;
    const QString port = d.Port > 0 && d.Port != PublishDefaultPort(d.Protocol) ? QLatin1Char(':') + QString::number(d.Port)
                                                                                 : QString();
    // The user name is percent-encoded so that an "@" or ":" in it cannot split the address.
    return PublishProtocolName(d.Protocol) + QStringLiteral("://") + QString::fromLatin1(QUrl::toPercentEncoding(d.User)) +
           QLatin1Char('@') + host + port + path;
}

QString PublishAccount(const TPublishSettings& d)
{
    // The host is lowercased and the port is always written, so the same server spelled in
    // different case shares one keyring entry.
    return PublishProtocolName(d.Protocol) + QStringLiteral("://") + d.User + QLatin1Char('@') + d.Host.toLower() +
           QLatin1Char(':') + QString::number(d.EffectivePort());
}

QString CheckPublishSettings(const TPublishSettings& d)
{
    if (d.Host.trimmed().isEmpty())
        return publishtexts::NoHost;
    if (d.User.trimmed().isEmpty())
        return publishtexts::NoUser;
    // Port 0 passes: it stands for the protocol's default port.
    if (d.Port < 0 || d.Port > 65535)
        return publishtexts::BadPort;
    if (!d.KeyFile.isEmpty() && d.Protocol != TPublishProtocol::Sftp)
        return publishtexts::KeyOnlySftp;
    return QString();
}

QString KeyFingerprint(const QByteArray& key)
{
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QByteArray FingerprintHash(const QString& fingerprint)
{
    QString text = fingerprint.trimmed();
    // 7 is the length of "SHA256:".
    if (text.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive))
        text = text.mid(7);
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 32 bytes is the size of a SHA-256 hash; padded and unpadded Base64 both decode here.
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || decoded.decoded.size() != 32)
        return QByteArray();
    return decoded.decoded;
}

namespace {
// One element of DER: where its content starts and how long it is.
struct TDer {
    int Tag = -1;
    int Start = 0;   // of the whole element
    int Content = 0;
    int Length = 0;
    // First byte past the content.
    int End() const { return Content + Length; }
};

// Reads the tag and length of the element at at, which must lie wholly before limit. Only
// single-byte tags are read; the long length form may use 1 to 3 bytes. Example: 30 82 01 0A gives
// tag 0x30, length 266, Content at+4.
bool readDer(const QByteArray& b, int at, int limit, TDer& e)
{
    if (at + 2 > limit)
        return false;
    e.Start = at;
    e.Tag = quint8(b[at]);
    int len = quint8(b[at + 1]);
    int pos = at + 2;
    if (len & 0x80) {
        const int bytes = len & 0x7F;
        // bytes == 0 is the indefinite length form, which is refused.
        if (bytes < 1 || bytes > 3 || pos + bytes > limit)
            return false;
        len = 0;
        for (int i = 0; i < bytes; ++i)
            len = (len << 8) | quint8(b[pos++]);
    }
    e.Content = pos;
    e.Length = len;
    return e.End() <= limit;
}
}  // namespace

QByteArray CertificatePublicKey(const QByteArray& der)
{
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL,
    // serial, signature, issuer, validity, subject, subjectPublicKeyInfo, ... } ... }
    TDer cert, tbs, e;
    // Both the certificate and its tbsCertificate must be SEQUENCEs (tag 0x30).
    if (!readDer(der, 0, der.size(), cert) || cert.Tag != 0x30 || !readDer(der, cert.Content, cert.End(), tbs) ||
        tbs.Tag != 0x30)
        return QByteArray();
    int at = tbs.Content;
    if (!readDer(der, at, tbs.End(), e))
        return QByteArray();
    // When the explicit [0] version is absent, at stays put and the first element is read again as
    // the serial.
    if (e.Tag == 0xA0)
        at = e.End();
    for (int skip = 0; skip < 5; ++skip) {  // serial, signature, issuer, validity, subject
        if (!readDer(der, at, tbs.End(), e))
            return QByteArray();
        at = e.End();
    }
    // subjectPublicKeyInfo must be a SEQUENCE.
    if (!readDer(der, at, tbs.End(), e) || e.Tag != 0x30)
        return QByteArray();
    // The whole element, tag and length included, is returned, because that is what is hashed.
    return der.mid(e.Start, e.End() - e.Start);
}

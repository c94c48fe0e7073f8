#pragma once
// Destination addresses and the fingerprints of server keys.
//
// An address has the form sftp://user@host[:port]/folder (or ftps://, ftp://).
// The folder follows the usual reading of such addresses: for SFTP the path
// is absolute and "/~/" starts in the login folder; for FTP(S) the path is
// relative to the login folder and "/%2F" makes it absolute. In the settings
// a folder that starts with "/" is absolute, any other lies in the login folder.
// "ftps" means FTP with explicit TLS (AUTH TLS on the usual port 21).

#include <QByteArray>
#include <QString>

#include "pages/publishsettings.h"

// False (with a German message in error) for an address of another form, or
// one that carries a password.
bool ParsePublishUrl(const QString& url, TPublishSettings& dest, QString& error);
// The address of a destination, without any password.
QString PublishUrl(const TPublishSettings& dest);
// The folder as it is compared: no "." parts, no doubled or trailing "/".
QString CleanRemoteFolder(const QString& folder);
// The account a password belongs to: "sftp://user@host:port".
QString PublishAccount(const TPublishSettings& dest);
// German message when the settings cannot be used; empty when they can.
QString CheckPublishSettings(const TPublishSettings& dest);

// "SHA256:" and the unpadded Base64 of the SHA-256 of a key (an SSH host key
// blob, or a certificate's public key info), as OpenSSH shows fingerprints.
QString KeyFingerprint(const QByteArray& key);
// The 32 bytes of a fingerprint in that form ("SHA256:" may be missing,
// padding may be present); empty when the text is no such fingerprint.
QByteArray FingerprintHash(const QString& fingerprint);
// The public key info (DER) of a certificate in DER form; empty when the
// bytes are no certificate.
QByteArray CertificatePublicKey(const QByteArray& der);

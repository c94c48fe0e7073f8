#pragma once
// Where "Website veröffentlichen" sends the built site: the destination the
// user chose in the project's publishing settings. Stored in the project file;
// the password or the key's passphrase is never kept here.

#include <QString>

enum class TPublishProtocol { Sftp, Ftps, Ftp };

inline int PublishDefaultPort(TPublishProtocol p) { return p == TPublishProtocol::Sftp ? 22 : 21; }

struct TPublishSettings {
    TPublishProtocol Protocol = TPublishProtocol::Sftp;
    QString Host;
    int Port = 0;      // 0: the protocol's usual port
    QString User;
    QString Folder;    // on the server; relative to the login folder unless it starts with "/"
    QString KeyFile;   // SFTP: a private key file in place of the password
    // FTPS: the fingerprint of the server certificate's key the user chose to
    // trust although no certificate authority vouches for it ("SHA256:...").
    QString TrustedCertificate;

    bool IsSet() const { return !Host.isEmpty(); }
    int EffectivePort() const { return Port > 0 ? Port : PublishDefaultPort(Protocol); }
    bool operator==(const TPublishSettings& o) const
    {
        return Protocol == o.Protocol && Host == o.Host && Port == o.Port && User == o.User && Folder == o.Folder &&
               KeyFile == o.KeyFile && TrustedCertificate == o.TrustedCertificate;
    }
    bool operator!=(const TPublishSettings& o) const { return !(*this == o); }
};

// "sftp", "ftps", "ftp": the protocol's name in files and addresses.
inline QString PublishProtocolName(TPublishProtocol p)
{
    switch (p) {
    case TPublishProtocol::Ftps: return QStringLiteral("ftps");
    case TPublishProtocol::Ftp: return QStringLiteral("ftp");
    default: return QStringLiteral("sftp");
    }
}

// False for a name that is none of the three (letter case ignored).
inline bool PublishProtocolFromName(const QString& name, TPublishProtocol& p)
{
    for (TPublishProtocol candidate : {TPublishProtocol::Sftp, TPublishProtocol::Ftps, TPublishProtocol::Ftp})
        if (name.compare(PublishProtocolName(candidate), Qt::CaseInsensitive) == 0) {
            p = candidate;
            return true;
        }
    return false;
}

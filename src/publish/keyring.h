#pragma once
// The desktop's keyring, where the password of a publishing destination (or
// the passphrase of its key file) is kept: never in a project, desktop or
// recovery file. The editor and quillmere-build read it through here.

#include <QString>

class TSecretStore {
public:
    virtual ~TSecretStore() = default;
    // False when there is no such entry or no keyring (error says which, in German).
    virtual bool Read(const QString& account, QString& secret, QString* error = nullptr) = 0;
    virtual bool Write(const QString& account, const QString& secret, QString* error = nullptr) = 0;
    virtual bool Remove(const QString& account) = 0;
};

// The keyring of the running program: the desktop's, unless another was set.
TSecretStore& Keyring();
// Does not take ownership; nullptr goes back to the desktop's keyring.
void SetKeyring(TSecretStore* store);

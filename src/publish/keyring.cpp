#include "publish/keyring.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {
const QString Service = QStringLiteral("Quillmere");

// QtKeychain works by jobs that report when done; the callers here want the
// answer at once, so each job is waited for in a local event loop.
template <typename Job>
bool runJob(Job& job, QString* error)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::NoError)
        return true;
    if (error)
        *error = job.error() == QKeychain::EntryNotFound ? QString()
                                                          : QStringLiteral("Schlüsselbund: ") + job.errorString();
    return false;
}

class TDesktopKeyring : public TSecretStore {
public:
    bool Read(const QString& account, QString& secret, QString* error) override
    {
        QKeychain::ReadPasswordJob job(Service);
        job.setKey(account);
        if (!runJob(job, error))
            return false;
        secret = job.textData();
        return true;
    }
    bool Write(const QString& account, const QString& secret, QString* error) override
    {
        QKeychain::WritePasswordJob job(Service);
        // Never written to a plain file when the keyring is missing.
        job.setInsecureFallback(false);
        job.setKey(account);
        job.setTextData(secret);
        return runJob(job, error);
    }
    bool Remove(const QString& account) override
    {
        QKeychain::DeletePasswordJob job(Service);
        job.setKey(account);
        return runJob(job, nullptr);
    }
};

TSecretStore* installed = nullptr;
}  // namespace

TSecretStore& Keyring()
{
    static TDesktopKeyring desktop;
    return installed ? *installed : desktop;
}

void SetKeyring(TSecretStore* store) { installed = store; }

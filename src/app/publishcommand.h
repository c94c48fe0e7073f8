#pragma once
// "Website veröffentlichen" and "Veröffentlichen..." of the "Projekt" menu:
// the settings, the password from the keyring (or asked for), the build, and
// the publish in the background with its questions about unknown servers and
// refused passwords.

#include <QHash>
#include <QObject>
#include <functional>

#include "publish/publisher.h"

class QWidget;
class TdlgPublishProgress;

class TPublishCommand : public QObject {
    Q_OBJECT
public:
    explicit TPublishCommand(QWidget* window);
    ~TPublishCommand() override;

    // The settings dialog for the open project; true when confirmed.
    bool EditSettings();
    // Builds the site with build (false: stop) and publishes it in the background.
    void Publish(const std::function<bool()>& build);
    bool Running() const;
    // A running publish is cancelled and waited for, after the user agreed;
    // false when the user wants it to go on.
    bool StopAsked();
    TdlgPublishProgress* Progress() const { return FProgress; }

    // Asks for a password or passphrase; tests answer in its place.
    std::function<bool(const QString& prompt, QString& secret)> AskSecret;
    // The transfer (tests use one without a server); empty: libcurl.
    std::function<std::unique_ptr<TTransfer>(const TTransferOptions&)> MakeTransfer;

Q_SIGNALS:
    void runningChanged(bool running);

private:
    bool secretFor(const TPublishSettings& dest, QString& secret);
    void storeSecret(const QString& account, const QString& secret);
    void start();
    void finished();

    QWidget* FWindow;
    TdlgPublishProgress* FProgress = nullptr;
    TPublishJob FJob;
    bool FTyped = false;  // the job's secret was typed in for it
    // Secrets kept while the program runs, when the keyring cannot keep them.
    QHash<QString, QString> FSession;
    bool FKeyringMissingShown = false;
};

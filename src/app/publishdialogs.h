#pragma once
// The dialogs of publishing: the project's publishing settings
// ("Veröffentlichen") and the progress of a publish, which runs in a thread
// of its own while the editor stays usable.

#include <QDialog>
#include <atomic>
#include <memory>

#include "publish/publisher.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
class QToolButton;

class TdlgPublishSettings : public QDialog {
    Q_OBJECT
public:
    explicit TdlgPublishSettings(QWidget* parent);

    QComboBox* cbProtocol;
    QLineEdit* edHost;
    QSpinBox* sePort;
    QLineEdit* edUser;
    QLineEdit* edFolder;
    QLineEdit* edKeyFile;
    QToolButton* btKeyFile;
    QLabel* lbPassword;
    QLineEdit* edPassword;
    QLabel* lbFtpWarning;

    void Load(const TPublishSettings& settings);
    TPublishSettings Settings() const;
    // What was typed into the password field; empty: keep the stored one.
    QString Password() const;
    // Refuses settings that cannot work, with a German message.
    void accept() override;

private:
    void UpdateState();
    TPublishSettings FLoaded;
};

class TdlgPublishProgress : public QDialog {
    Q_OBJECT
public:
    explicit TdlgPublishProgress(QWidget* parent);
    // A publish still running is cancelled and waited for.
    ~TdlgPublishProgress() override;

    QLabel* lbFiles;
    QProgressBar* pbBytes;
    QLabel* lbFile;
    QPushButton* btCancel;  // "Abbrechen" while running, "Schließen" after

    // Runs the job in a thread of its own and shows how far it got.
    void Start(const TPublishJob& job);
    bool Running() const { return FThread != nullptr; }
    // Asks the running publish to stop: a file still being sent is cut off
    // (the next publish clears its temporary copy), one sent completely is
    // still put in place.
    void Cancel();
    // Cancels and waits until the thread has ended.
    void Stop();
    const TPublishResult& Result() const { return FResult; }

    // Closing the window while it runs asks to cancel instead.
    void reject() override;

Q_SIGNALS:
    void publishFinished();

private:
    void ShowProgress(const TPublishProgress& p);
    void showBytes(qint64 done, qint64 total);
    void Done();

    QThread* FThread = nullptr;
    std::atomic<bool> FCancel{false};
    std::shared_ptr<TPublishResult> FRunning;
    TPublishResult FResult;
    qint64 FBytesTotal = 0;
    QString FFilesText;  // how many files were done of how many, last shown
};

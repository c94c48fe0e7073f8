#pragma once
// Drives the recovery copies (persist/recovery.h) from the editor's event loop.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

struct TRecoverySettings;

class TRecoveryWatch : public QObject {
public:
    TRecoveryWatch(const TRecoverySettings& settings, QObject* parent);
    // Ends the session: its copies stay where they are.
    ~TRecoveryWatch() override;

private:
    void Tick();
    QTimer FTimer;
    QElapsedTimer FClock;
};

// Recovery copies as the user's settings say: "recovery/intervalSeconds"
// (60 unless set), copies of new projects in the user's data folder.
TRecoveryWatch* StartRecovery(QObject* owner);

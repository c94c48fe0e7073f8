#include "app/recoverywatch.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include "persist/recovery.h"

namespace {
// Often enough that a copy is taken within a quarter second of being due.
constexpr int Step = 250;
}  // namespace

TRecoveryWatch::TRecoveryWatch(const TRecoverySettings& settings, QObject* parent) : QObject(parent)
{
    EnableRecovery(settings);
    FClock.start();
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TRecoveryWatch::Tick);
    FTimer.start(Step);
}

TRecoveryWatch::~TRecoveryWatch() { DisableRecovery(); }

void TRecoveryWatch::Tick()
{
    // While a dialog or question is open a document may be halfway through a
    // command (a save, a load): its copy waits until the dialog is closed.
    if (QApplication::activeModalWidget()) {
        FTimer.start(Step);
        return;
    }
    const qint64 next = RecoveryTick(FClock.elapsed());
    FTimer.start(int(qBound(qint64(10), next, qint64(Step))));
}

TRecoveryWatch* StartRecovery(QObject* owner)
{
    QSettings settings;
    TRecoverySettings s;
    s.IntervalMs = qMax(1, settings.value(QStringLiteral("recovery/intervalSeconds"), 60).toInt()) * 1000;
    s.UnsavedRoot = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
    return new TRecoveryWatch(s, owner);
}

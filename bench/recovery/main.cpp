// Taking a recovery copy of a page of 2,000 components, against saving the
// same page the normal way and against writing its bytes safely; and how long
// the event loop stalls while copies are taken, against the stall of saving.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "base/host.h"
#include "base/tjson.h"
#include "model/richarea.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/recovery.h"

namespace {
// A page of 2000 components, with 20 of them rich-text areas.
constexpr int Components = 2000;
// Fifteen runs per figure; median then takes index 7 of the sorted times.
constexpr int Runs = 15;

// Nine kinds: component c gets Kinds[c % 9] unless it is a rich-text area.
const TWebObjectType Kinds[] = {wotLabel, wotEdit, wotCheckBox, wotButton, wotImage, wotTable, wotRadioGroup, wotMemo,
                                wotListBox};
// Every hundredth component is a rich-text area with a side file of its own.
constexpr int AreaEvery = 100;

// The middle of a sorted copy; the vector must not be empty, and the callers pass 15 or 3 values,
// odd counts with one true middle.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one call, the median of Runs.
double timed(const std::function<void(int)>& prepare, const std::function<void()>& run)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < Runs; ++i) {
        // prepare runs before start(), so changing the page is not timed; start() also resets the
        // timer for each run.
        prepare(i);
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

// The longest pause of a 1 ms timer while work runs every 200 ms for two
// seconds; the median of three such windows, as the machine is shared.
double longestStallOnce(const std::function<void(int)>& work)
{
    QElapsedTimer clock;
    clock.start();
    // last stays 0 until the first tick, which only records its time, so a gap needs two ticks.
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    // A precise timer keeps the 1 ms probe from being coarsened, so a gap far above 1 ms is a
    // stall of the event loop.
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last > 0)
            longest = std::max(longest, now - last);
        last = now;
    });
    int round = 0;
    QTimer worker;
    // round counts calls from 0 and is passed on as the run number.
    QObject::connect(&worker, &QTimer::timeout, [&] { work(round++); });
    probe.start(1);
    worker.start(200);
    QElapsedTimer span;
    span.start();
    // Each processEvents call handles events for at most 5 ms, so the probe and the worker fire
    // between calls.
    while (span.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Lets copies still being written finish, so none spill into the next window; the longest gap
    // is already recorded.
    WaitForRecoveryWrites();
    return longest / 1e6;
}

double longestStall(const std::function<void(int)>& work)
{
    // Three windows, and the middle result is kept.
    return median({longestStallOnce(work), longestStallOnce(work), longestStallOnce(work)});
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    THeadlessHost host;
    // Keeps host messages off stderr so the printed report stays readable.
    host.EchoToStderr = false;
    SetHost(&host);
    InstallDocumentFiles();
    QTemporaryDir dir;

    TPrjInfo& prj = Project();
    prj.FileDir = dir.path();
    prj.FileName = QStringLiteral("bench.tpr");
    auto* page = new TWHTMLPage;
    page->WName = QStringLiteral("Startseite");
    page->WFileName = QStringLiteral("Startseite.tpg");
    page->ID = 1;
    prj.PageList.append(page);
    auto info = std::make_unique<TPageInfo>();
    info->Name = page->WName;
    prj.PageInfoList.Add(page->WName, QString(), std::move(info));
    for (int c = 0; c < Components; ++c) {
        // c % 100 == 0 makes an area at components 0, 100, … 1900, 20 in all; otherwise, for
        // example, c = 101 takes Kinds[2], a check box.
        const TWebObjectType kind = c % AreaEvery == 0 ? wotText2 : Kinds[c % (sizeof Kinds / sizeof Kinds[0])];
        TWPageObject* comp = page->CreateComponent(kind, page, 10 + (c % 40) * 60, 10 + (c / 40) * 40, 50, 30, false);
        // Only the areas receive content; the other kinds keep their defaults.
        if (auto* area = dynamic_cast<TRichArea*>(comp))
            area->SetContent(TRichText::FromPlainText(QStringLiteral("Absatz %1 mit etwas Text darin.").arg(c)));
    }
    // Saved once so the page file exists: plain copies its bytes, and fileOnly overwrites it.
    SaveDocument(page);
    const QString pageFile = dir.path() + QStringLiteral("/Startseite.tpg");
    QFile in(pageFile);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();

    TRecoverySettings settings;
    settings.UnsavedRoot = dir.path() + QStringLiteral("/neu");
    // Recovery is switched on before any WriteRecoveryCopies call below.
    EnableRecovery(settings);
    // Every run changes the page, so that every copy is really written.
    auto change = [page, &prj](int i) {
        page->WTitle = QStringLiteral("Titel %1").arg(i);
        prj.SetModified(page, true);
    };

    // No preparation is needed, because the same bytes are written safely each run; this is the
    // floor for any save.
    const double plain = timed([](int) {}, [&] {
        QSaveFile out(dir.path() + QStringLiteral("/plain.tpg"));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
    });
    // Times writing the page file alone, without its side files.
    const double fileOnly = timed(change, [&] {
        TJSON js;
        WriteDocumentFile(js, page);
        js.Save(pageFile);
    });
    const double save = timed(change, [&] { SaveDocument(page); });
    // Times taking the copies and waiting for all their writes, which is the whole cost.
    const double whole = timed(change, [] {
        WriteRecoveryCopies();
        WaitForRecoveryWrites();
    });
    // Waiting in prepare finishes earlier writes outside the timer, so only what
    // WriteRecoveryCopies does before it returns is timed.
    const double uiPart = timed(
        [&](int i) {
            WaitForRecoveryWrites();
            change(i);
        },
        [] { WriteRecoveryCopies(); });
    // No write may still be running when the idle stall is measured.
    WaitForRecoveryWrites();

    // The idle baseline: the same windows with no work to do.
    const double stallIdle = longestStall([](int) {});
    const double stallCopies = longestStall([&](int i) {
        change(i);
        WriteRecoveryCopies();
    });
    const double stallSaves = longestStall([&](int i) {
        change(i);
        SaveDocument(page);
    });

    auto line = [](const char* what, double ms) { std::printf("  %-46s %8.2f ms", what, ms); };
    std::printf("recovery: a page of %d components, %.0f KB\n", Components, bytes.size() / 1024.0);
    line("plain safe write of its bytes (anchor)", plain);
    std::printf("\n");
    line("its page file as saving writes it (anchor)", fileOnly);
    std::printf("\n");
    line("normal save with its side files (anchor)", save);
    // Components / AreaEvery gives 20 side files.
    std::printf("  (%d side files)\n", Components / AreaEvery);
    line("recovery copy, taken and written", whole);
    std::printf("  ratio %.2f to the page file, %.2f to the save, %.1f to the bytes\n", whole / fileOnly, whole / save,
                whole / plain);
    line("of that on the user-interface thread", uiPart);
    std::printf("  ratio %.2f to the page file, %.3f to the save\n", uiPart / fileOnly, uiPart / save);
    std::printf("  longest event-loop stall (1 ms timer, 2 s):\n");
    line("  idle", stallIdle);
    std::printf("\n");
    line("  a recovery copy taken every 200 ms", stallCopies);
    std::printf("  ratio %.2f to idle\n", stallCopies / stallIdle);
    line("  the page saved every 200 ms instead", stallSaves);
    std::printf("  ratio %.2f to idle\n", stallSaves / stallIdle);
    // Recovery is switched off before the project is cleared.
    DisableRecovery();
    prj.Clear2();
    return 0;
}

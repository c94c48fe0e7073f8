// Loading and saving a generated project of 200 pages with 100 components
// each, against reading and writing the same bytes with plain file I/O.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QSaveFile>
#include <cstdio>
#include <ctime>

#include "base/host.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "persist/projectfile.h"

namespace {
// 200 pages of 100 components make 20,000 components in all.
constexpr int PageCount = 200;
constexpr int ComponentsPerPage = 100;

// Component c gets Kinds[c % 8], so the kinds repeat every eight components.
const TWebObjectType Kinds[] = {wotLabel, wotEdit, wotCheckBox, wotButton, wotImage, wotTable, wotRadioGroup, wotMemo};

// Writes a project into dir with SaveDocument for each page, then clears the project in memory, so
// the timed load in main starts from files only.
void generate(const QString& dir)
{
    TPrjInfo& prj = Project();
    prj.FileDir = dir;
    prj.FileName = QStringLiteral("bench.tpr");
    for (int p = 0; p < PageCount; ++p) {
        auto* page = new TWHTMLPage;
        page->WName = QStringLiteral("Seite%1").arg(p + 1);
        page->WFileName = page->WName + QStringLiteral(".tpg");
        page->ID = p + 1;
        prj.PageList.append(page);
        auto info = std::make_unique<TPageInfo>();
        info->Name = page->WName;
        prj.PageInfoList.Add(page->WName, QString(), std::move(info));
        for (int c = 0; c < ComponentsPerPage; ++c) {
            const TWebObjectType kind = Kinds[c % (sizeof Kinds / sizeof Kinds[0])];
            // Ten components to a row: component 37 sits at (430, 130).
            page->CreateComponent(kind, page, 10 + (c % 10) * 60, 10 + (c / 10) * 40, 50, 30, false);
        }
        SaveDocument(page);
    }
    prj.Clear2();
}

// Plain file I/O over the same files: read every byte, write it to a copy
// (safe: through QSaveFile, which syncs the file to disk before it replaces
// the old one, as every save of the program does).
qint64 plainCopy(const QString& dir, const QString& to, bool safe)
{
    // Times the whole walk, including opening and listing files.
    QElapsedTimer t;
    t.start();
    // Only .tpg and .tpr files are copied; any other file in dir is skipped.
    QDirIterator it(dir, {QStringLiteral("*.tpg"), QStringLiteral("*.tpr")}, QDir::Files);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // Copies keep their file names, so the safe run overwrites the copies of the plain run in
        // the same directory.
        const QString target = to + QLatin1Char('/') + it.fileName();
        if (safe) {
            QSaveFile out(target);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            out.commit();
        } else {
            QFile out(target);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        }
    }
    // Nanoseconds; main converts them with ms().
    return t.nsecsElapsed();
}

// Process CPU time since from, in milliseconds; beside the wall time it shows how much of a phase
// was spent outside computing.
double cpuMs(std::clock_t from) { return 1000.0 * double(std::clock() - from) / CLOCKS_PER_SEC; }

double ms(qint64 ns) { return double(ns) / 1e6; }
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    THeadlessHost host;
    SetHost(&host);
    QTemporaryDir dir;
    QTemporaryDir copy;
    generate(dir.path());

    qint64 bytes = 0;
    // Sums every file in dir for the size report, not only the ones plainCopy reads.
    for (const QFileInfo& fi : QDir(dir.path()).entryInfoList(QDir::Files))
        bytes += fi.size();

    // The plain copy runs first, and the safe one then writes over its copies.
    const qint64 plain = plainCopy(dir.path(), copy.path(), false);
    const qint64 plainSafe = plainCopy(dir.path(), copy.path(), true);

    QElapsedTimer t;
    t.start();
    std::clock_t cpu = std::clock();
    // The load figure covers opening the project and then every page document.
    OpenProject(dir.path() + QStringLiteral("/bench.tpr"));
    OpenAllDocuments();
    const qint64 load = t.nsecsElapsed();
    const double loadCpu = cpuMs(cpu);

    TPrjInfo& prj = Project();
    // Marking every page modified makes SaveAll write all 200 pages.
    for (TWHTMLPage* page : prj.PageList)
        prj.SetModified(page, true);
    t.restart();
    cpu = std::clock();
    SaveAll();
    const qint64 save = t.nsecsElapsed();
    const double saveCpu = cpuMs(cpu);
    prj.Clear2();

    std::printf("persist: %d pages x %d components, %.1f MB of files\n", PageCount, ComponentsPerPage,
                double(bytes) / 1e6);
    std::printf("  plain read+write (anchor):      %8.2f ms  %7.3f ms/page\n", ms(plain), ms(plain) / PageCount);
    std::printf("  plain read+safe write (anchor): %8.2f ms  %7.3f ms/page\n", ms(plainSafe),
                ms(plainSafe) / PageCount);
    // Each first ratio divides by the plain copy; 1.0 would mean as fast as copying the bytes.
    std::printf("  load project and pages:         %8.2f ms  %7.3f ms/page  ratio %.1f  (cpu %.0f ms)\n", ms(load),
                ms(load) / PageCount, double(load) / double(plain), loadCpu);
    std::printf("  save all:                       %8.2f ms  %7.3f ms/page  ratio %.1f, %.1f to safe writes"
                "  (cpu %.0f ms)\n",
                ms(save), ms(save) / PageCount, double(save) / double(plain), double(save) / double(plainSafe),
                saveCpu);
    // The second ratio compares load plus save with both anchors added together.
    std::printf("  load + save:                    %8.2f ms  %7.3f ms/page  ratio %.1f, %.1f to safe writes\n",
                ms(load + save), ms(load + save) / PageCount, double(load + save) / double(plain),
                double(load + save) / double(plain + plainSafe));
    // The number of messages the headless host collected during load and save.
    std::printf("  messages: %d\n", int(host.Messages.size()));
    return 0;
}

// Building a generated project of 500 pages with 50 components each, against
// the floor of writing the same files' bytes with plain file I/O.
//
//   bench_website [pages] [components per page] [runs]

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "model/formcomponents.h"
#include "base/helpers.h"
#include "base/host.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"
#include "../common/benchproject.h"
#include "../common/sitefiles.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 500;
    const int components = argc > 2 ? std::atoi(argv[2]) : 50;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    THeadlessHost host;
    SetHost(&host);
    QTemporaryDir dir;
    benchsite::MakeProject(dir.path(), pages, components);

    benchsite::Figures m;
    if (!benchsite::Measure(runs, m)) {
        std::fprintf(stderr, "build failed\n");
        return 1;
    }
    std::printf("website build: %d pages x %d components, %lld files, %.1f MB of page text\n", pages, components,
                static_cast<long long>(m.Files), m.Bytes / 1e6);
    benchsite::Print(m, pages, runs);
    Project().Clear2();
    return 0;
}

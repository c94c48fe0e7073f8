// Building a site of 200 pages that share one template with a 200-entry,
// four-level menu structure and the three menus, against the floor of
// writing the same files' bytes with plain file I/O. The menus are most of
// each page, so this is where a visibility rule that walks the entries once
// per entry (or a look-up of every target per page) would show.
//
//   bench_menus [pages] [entries] [runs]

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "base/host.h"
#include "model/menus.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"
#include "../common/sitefiles.h"

namespace {

template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w, int h)
{
    return static_cast<T*>(doc->CreateComponent(kind, doc, left, top, w, h, false));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 10;

    THeadlessHost host;
    SetHost(&host);
    QTemporaryDir dir;
    TPrjInfo& prj = Project();
    prj.FileDir = dir.path();
    prj.FileName = "Bench.tpr";

    auto* tpl = new TWHTMLTemplate;
    tpl->WName = "Rahmen";
    prj.TemplateInfoList.Add(tpl->WName, QString(), std::make_unique<TPageInfo>());
    prj.TemplateInfoList.InfoOf("Rahmen")->Name = "Rahmen";
    prj.TemplateList.append(tpl);
    for (int i = 0; i < pages; ++i) {
        auto* page = new TWHTMLPage;
        page->WName = QStringLiteral("Seite%1").arg(i);
        page->WTemplateName = tpl->WName;
        auto info = std::make_unique<TPageInfo>();
        info->Name = page->WName;
        info->TemplateName = tpl->WName;
        prj.PageInfoList.Add(page->WName, QString(), std::move(info));
        prj.PageList.append(page);
    }

    // Four levels: every entry goes one deeper than the one before until the
    // fourth level, then back to a random level; entries lead to the pages in turn.
    auto* s = place<TWMenuStructure>(tpl, wotMenuStructure, 900, 10, 32, 32);
    auto* v = place<TWVerticalMenu>(tpl, wotVerticalMenu, 10, 60, 200, 600);
    auto* h = place<TWHorizontalMenu>(tpl, wotHorizontalMenu, 10, 10, 880, 26);
    auto* b = place<TWBreadcrumbMenu>(tpl, wotBreadcrumbMenu, 220, 60, 600, 30);
    unsigned seed = 7;
    int level = 0;
    for (int i = 0; i < entries; ++i) {
        seed = seed * 1103515245u + 12345u;
        level = i == 0 ? 0 : (level < 3 && (seed >> 16) % 3 != 0) ? level + 1 : int((seed >> 8) % unsigned(level + 1));
        s->WPages.append(TMenuEntry::ToPage(QStringLiteral("Eintrag %1 & mehr").arg(i), level,
                                            QStringLiteral("Seite%1").arg(i % pages)));
    }
    for (TWMenu* m : std::initializer_list<TWMenu*>{v, h, b})
        m->SetMenuStructure(s);
    // The copies in the pages, as the loader makes them.
    for (TWHTMLWindow* dep : tpl->GetOpenDependentTemplatesAndPages())
        for (TWPageObject* c : dep->PageComponents)
            if (c->IsFromTemplate)
                c->CopyPropertiesFrom(tpl->GetPageComponent(c->WName.section('_', -1)));

    benchsite::Figures m;
    if (!benchsite::Measure(runs, m)) {
        std::fprintf(stderr, "build failed\n");
        return 1;
    }
    std::printf("menu site build: %d pages, %d entries on 4 levels, 3 menus, %lld files, %.1f MB of page text\n",
                pages, entries, static_cast<long long>(m.Files), m.Bytes / 1e6);
    benchsite::Print(m, pages, runs);
    Project().Clear2();
    return 0;
}

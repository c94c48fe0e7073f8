// The web-site check over a saved project of 200 pages with 100 components
// each, against loading the same project (project file, every page with its
// template). The pages hold what the check looks at: labels with links to
// other pages and to files, pictures, text components it measures, forms with
// their fields, a data source, and the template's menu leading to the pages.
//
//   bench_sitecheck [pages] [components] [runs]

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "base/host.h"
#include "data/datacomponents.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "website/sitecheck.h"

namespace {

// Creates a component of the given kind inside `in` when one is given, else directly on the
// document, and casts it to T unchecked, so the kind passed must be one whose component is a T.
template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w, int h, TWObject* in = nullptr)
{
    return static_cast<T*>(doc->CreateComponent(kind, in ? in : doc, left, top, w, h, false));
}

// Sets the document's file name in three places that must agree: the document itself, the value of
// its entry in the info list, and that entry's FileName. The entry is found by the document's
// name, so addInfo must have added it first.
void fileAs(TWHTMLWindow* doc, TInfoList& infos, const QString& file)
{
    doc->WFileName = file;
    infos[infos.IndexOfName(doc->WName)].Value = file;
    infos.InfoOf(doc->WName)->FileName = file;
}

// Adds an info entry under the name with an empty value, which fileAs fills in afterwards.
void addInfo(TInfoList& infos, const QString& name, const QString& templateName)
{
    auto info = std::make_unique<TPageInfo>();
    info->Name = name;
    info->TemplateName = templateName;
    infos.Add(name, QString(), std::move(info));
}

// Writes a whole project to disk: a picture and a data table the pages refer to, one template with
// a menu, then the pages, each saved as soon as it is built. Ends with Clear2 so that main starts
// from an empty project and its timing includes a real load.
void generate(const QString& dir, int pages, int components)
{
    QDir().mkpath(dir + "/bilder");
    QImage(40, 30, QImage::Format_RGB32).save(dir + "/bilder/bild.png");
    QDir().mkpath(dir + "/daten");
    QFile table(dir + "/daten/preise.tqf");
    table.open(QIODevice::WriteOnly);
    table.write("var t = new Array(\"Name\", \"Preis\", \"Kaffee\", 2.5, \"Tee\", 2, 2);");
    table.close();

    TPrjInfo& prj = Project();
    prj.FileDir = dir;
    prj.FileName = "bench.tpr";
    auto* tpl = new TWHTMLTemplate;
    tpl->WName = "Rahmen";
    prj.TemplateList.append(tpl);
    addInfo(prj.TemplateInfoList, tpl->WName, QString());
    fileAs(tpl, prj.TemplateInfoList, "Rahmen.ttp");
    // The menu gets 20 entries leading to Seite1 up to Seite20, whatever the page count.
    auto* s = place<TWMenuStructure>(tpl, wotMenuStructure, 900, 10, 32, 32);
    for (int i = 0; i < 20; ++i)
        s->WPages.append(TMenuEntry::ToPage(QStringLiteral("Eintrag %1").arg(i), i % 2, QStringLiteral("Seite%1").arg(i + 1)));
    // The horizontal menu finds its structure by the structure's name, so the name must be set
    // before it is copied here.
    place<TWHorizontalMenu>(tpl, wotHorizontalMenu, 10, 10, 880, 26)->WMenuStructureTempName = s->WName;
    SaveDocument(tpl);

    for (int p = 0; p < pages; ++p) {
        auto* page = new TWHTMLPage;
        page->WName = QStringLiteral("Seite%1").arg(p + 1);
        page->WTemplateName = tpl->WName;
        prj.PageList.append(page);
        addInfo(prj.PageInfoList, page->WName, tpl->WName);
        fileAs(page, prj.PageInfoList, page->WName + ".tpg");
        TWForm* form = nullptr;
        for (int c = 0; c < components; ++c) {
            // The components form a grid ten wide, 70 px apart across and 45 px down: c = 23 lands
            // at left 10 + 3 * 70 = 220, top 40 + 2 * 45 = 130.
            const int left = 10 + (c % 10) * 70;
            const int top = 40 + (c / 10) * 45;
            switch (c % 10) {
            case 0:
                form = place<TWForm>(page, wotForm, left, top, 60, 40);
                break;
            case 1:
                // Placed inside the form from case 0, at 2,2 within it; c runs upward from 0, so
                // form is set before any case 1.
                place<TWEdit>(page, wotEdit, 2, 2, 50, 24, form);
                break;
            case 2: {
                auto* link = place<TWLabel>(page, wotLabel, left, top, 60, 30);
                link->WText = "Weiter";
                // Each page links to the next and the last wraps round: with 200 pages, Seite200
                // gets (199 + 1) % 200 + 1 = 1.
                link->WLinkURL = QStringLiteral("Seite%1.htm").arg((p + 1) % pages + 1);
                break;
            }
            case 3: {
                auto* link = place<TWLabel>(page, wotLabel, left, top, 60, 30);
                link->WText = "Plan";
                // Alternates by row: c = 3, 23, 43 link to a file in the project, c = 13, 33 to an
                // outside address.
                link->WLinkURL = c % 20 == 3 ? "downloads/plan.pdf" : "https://example.org/";
                break;
            }
            case 4:
                place<TWImage>(page, wotImage, left, top, 60, 40)->WFileName = "bilder/bild.png";
                break;
            case 5:
                place<TWButton>(page, wotButton, left, top, 60, 30);
                break;
            case 6:
                place<TWCheckBox>(page, wotCheckBox, left, top, 60, 30);
                break;
            case 7:
                place<TWTable>(page, wotTable, left, top, 60, 40);
                break;
            case 8: {
                auto* text = place<TWLabel>(page, wotLabel, left, top, 60, 40);
                text->WText = "Ein Text, der nicht in sein Feld passt";
                // Only rows at c = 8, 28, 48 wrap their text; the others keep a long text
                // unwrapped in a 60 px field for the check to measure.
                text->WWordWrap = c % 20 == 8;
                break;
            }
            default:
                // Only the first row's last slot holds the database and its data source. The extra
                // ++c counts the data source as a component and skips c = 10, so the second row
                // has no form of its own and its edit at c = 11 goes into the first row's form.
                if (c == 9) {
                    auto* db = place<TWDatabase>(page, wotDatabase, left, top, 32, 32);
                    db->WPath = "daten/";
                    auto* src = place<TWDataSource>(page, wotDataSource, left + 35, top, 32, 32);
                    src->WDatabaseTempName = db->WName;
                    src->WTable = "preise.tqf";
                    ++c;
                } else {
                    place<TWMemo>(page, wotMemo, left, top, 60, 40);
                }
                break;
            }
        }
        SaveDocument(page);
    }
    prj.Clear2();
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform; components measure text, which needs a GUI
    // application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    const int components = argc > 2 ? std::atoi(argv[2]) : 100;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    THeadlessHost host;
    host.EchoToStderr = false;
    SetHost(&host);
    // Both installs must come before generate, which saves documents and places data components.
    InstallDocumentFiles();
    InstallDataComponents();
    QTemporaryDir dir;
    generate(dir.path(), pages, components);
    const QString project = dir.path() + "/bench.tpr";

    // Load, check the loaded project (what quillmere-build --check adds) and
    // check the project with nothing open (the editor reads the closed pages
    // itself), in turns, each the best of the runs.
    double load = 1e300, check = 1e300, closed = 1e300;
    int findings = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The load time covers the project file and every page with its template.
        OpenProject(project);
        OpenAllDocuments();
        load = std::min(load, msSince(t));
        t.restart();
        findings = int(CheckWebsite().Findings.size());
        check = std::min(check, msSince(t));
        // Emptied so that the second open below starts from nothing.
        Project().Clear2();

        // The second open goes without bench.dsk, so the check that follows runs with the pages
        // closed and has to read them itself.
        QFile::remove(dir.path() + "/bench.dsk");
        OpenProject(project);
        // Restarted after OpenProject, so only the check is timed here.
        t.restart();
        CheckWebsite();
        closed = std::min(closed, msSince(t));
        Project().Clear2();
    }
    std::printf("site check: %d pages x %d components, %d findings, best of %d runs\n", pages, components, findings,
                runs);
    // Both check times are divided by the load time, so the ratios show what the check costs
    // relative to loading.
    std::printf("  load project and pages (anchor): %9.2f ms  %7.3f ms/page\n", load, load / pages);
    std::printf("  check the loaded project:        %9.2f ms  %7.3f ms/page  ratio %.2f  (target at most 2)\n", check,
                check / pages, check / load);
    std::printf("  check with every page closed:    %9.2f ms  %7.3f ms/page  ratio %.2f  (reads the pages too)\n",
                closed, closed / pages, closed / load);
    return 0;
}

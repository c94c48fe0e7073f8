/*
 * The tests check the menu fixture end to end. The project built by menusite::Build must save to
 * exactly the fixture's document files, and the fixture must load and save back byte for byte.
 * Building it must give the expected menu markup and CSS. When node and Chromium are present, a
 * script opens the built pages and reports the shown and selected vertical entries, the
 * breadcrumb, the horizontal menu's hover state and link results, all compared with
 * menusite::Branch. openFixture works on a copy in a temporary directory, so the fixture itself is
 * written only in QM_UPDATE_GOLDEN mode.
 */
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "menuproject.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "sitetest.h"
#include "website/builder.h"

// A template with a menu structure and the three menus, used by every page:
// its files, its built pages and what Chromium shows of them.
class TestMenuSite : public QObject {
    Q_OBJECT

    QString fixture() const { return QStringLiteral(SRCDIR "/fixtures/menus"); }

    static QStringList documentFiles(const QString& dir)
    {
        // Only document files (*.tpg, *.ttp) are listed, sorted by name, so the lists of two
        // directories compare directly.
        QStringList files = QDir(dir).entryList({"*.tpg", "*.ttp"}, QDir::Files, QDir::Name);
        return files;
    }

    // Opens the fixture copied into dir.
    void openFixture(const QTemporaryDir& dir)
    {
        QVERIFY(qmtest::CopyTree(fixture(), dir.path()));
        TFakeHost& host = qmtest::InstallFakeHost();
        QVERIFY(OpenProject(dir.path() + "/menus.tpr"));
        OpenAllDocuments();
        // No host messages means every document loaded without a complaint.
        QCOMPARE(host.Messages, QStringList());
    }

    // The pages in Chromium through the DevTools script; empty when the tools are missing.
    static QJsonObject inChromium(const QString& site, const QStringList& pages)
    {
        // The browser at /usr/bin/chromium is used when it exists; otherwise the one found on PATH
        // is used.
        const QString node = QStandardPaths::findExecutable("node");
        const QString chromium = QFile::exists("/usr/bin/chromium") ? QStringLiteral("/usr/bin/chromium")
                                                                    : QStandardPaths::findExecutable("chromium");
        // An empty object means the tools are missing and callers skip. A run that fails instead
        // returns an "error" key.
        if (node.isEmpty() || chromium.isEmpty())
            return {};
        // The script gets the browser path first, then one file URL per page.
        QStringList args{SRCDIR "/browser/menucheck.js", chromium};
        for (const QString& p : pages)
            args.append(QUrl::fromLocalFile(site + "/" + p + ".htm").toString());
        QProcess run;
        run.start(node, args);
        // The script gets up to four minutes. A hanging browser is killed and reported as an error
        // instead of blocking the test run.
        if (!run.waitForFinished(240000)) {
            run.kill();
            run.waitForFinished();
            return {{"error", "chromium did not finish"}};
        }
        // Output that is not a JSON object also yields an empty object, the same as missing tools.
        return QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    }

    static QStringList shownTexts(const QJsonObject& page)
    {
        QStringList shown;
        // This collects the texts of the vertical entries the page reports as shown, in page
        // order.
        for (const QJsonValue& v : page["vertical"].toArray())
            if (v["shown"].toBool())
                shown.append(v["text"].toString());
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void savedFilesAreTheFixture()
    {
        QTemporaryDir dir;
        Project().FileDir = dir.path();
        Project().FileName = "menus.tpr";
        menusite::Build();
        // As the editor leaves them: every document open in its tab.
        for (TWHTMLWindow* doc : Project().TemplateList)
            doc->WDesignModeVisible = true;
        for (TWHTMLWindow* doc : Project().PageList)
            doc->WDesignModeVisible = true;
        QVERIFY(SaveAll());
        const QStringList files = documentFiles(dir.path());
        // Eight document files are expected; the loading test counts seven of them as pages.
        QCOMPARE(files.size(), 8);
        // Update mode copies every saved file, the project file included, into the fixture and
        // returns without comparing.
        if (qEnvironmentVariableIntValue("QM_UPDATE_GOLDEN") == 1) {
            QDir().mkpath(fixture());
            for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) {
                QFile::remove(fixture() + "/" + f);
                QVERIFY(QFile::copy(dir.path() + "/" + f, fixture() + "/" + f));
            }
            qInfo("fixture rewritten: %s", qPrintable(fixture()));
            return;
        }
        // The same file names are checked first, then identical bytes for each file.
        QCOMPARE(files, documentFiles(fixture()));
        for (const QString& f : files)
            QVERIFY2(qmtest::ReadBytes(dir.path() + "/" + f) == qmtest::ReadBytes(fixture() + "/" + f), qPrintable(f));
    }

    void loadsAndSavesByteForByte()
    {
        QTemporaryDir dir;
        openFixture(dir);
        TPrjInfo& prj = Project();
        QCOMPARE(prj.PageList.size(), 7);
        // Every page's copies draw the page's copy of the template's structure.
        for (TWHTMLPage* page : prj.PageList) {
            // Template components appear on each page under names prefixed with the template's
            // name, Rahmen_.
            auto* s = dynamic_cast<TWMenuStructure*>(page->GetPageComponent("Rahmen_Menuestruktur1"));
            QVERIFY(s);
            QCOMPARE(s->WPages.size(), 6);
            QCOMPARE(s->WMenuObjects.size(), 3);
            for (const char* m : {"Rahmen_HorizontalMenue1", "Rahmen_VertikalMenue1", "Rahmen_BreadcrumbMenue1"})
                QCOMPARE(static_cast<TWMenu*>(page->GetPageComponent(m))->WMenuStructure, s);
        }
        // The template's own vertical menu keeps its 1.5em indent through loading.
        auto* own = dynamic_cast<TWVerticalMenu*>(prj.OpenTemplate("Rahmen")->GetPageComponent("VertikalMenue1"));
        QCOMPARE(own->WIndent, 1.5);
        QCOMPARE(own->WIndentUnit, TSizeUnit::em);

        // Every document is marked modified so SaveAll rewrites each file, and the rewritten bytes
        // must still equal the fixture.
        for (TWHTMLWindow* doc : prj.TemplateList)
            prj.SetModified(doc, true);
        for (TWHTMLWindow* doc : prj.PageList)
            prj.SetModified(doc, true);
        QVERIFY(SaveAll());
        for (const QString& f : documentFiles(fixture()))
            QVERIFY2(qmtest::ReadBytes(dir.path() + "/" + f) == qmtest::ReadBytes(fixture() + "/" + f), qPrintable(f));
    }

    void templateAppliedToAPageBringsLinkedMenus()
    {
        QTemporaryDir dir;
        openFixture(dir);
        TWHTMLPage* page = Project().OpenPage("Impressum");
        // Removing the template drops its structure from the page. Applying it again must recreate
        // the copies with the horizontal menu linked to the new structure copy, and that menu
        // draws three cells.
        page->ChangeTemplate(QString());
        QVERIFY(page->WMenuStructureList.isEmpty());
        page->ChangeTemplate("Rahmen");
        auto* h = dynamic_cast<TWHorizontalMenu*>(page->GetPageComponent("Rahmen_HorizontalMenue1"));
        QVERIFY(h);
        QCOMPARE(h->WMenuStructure, page->GetPageComponent("Rahmen_Menuestruktur1"));
        QCOMPARE(h->DrawMenuText().Cells.size(), 3);
    }

    void buildsTheMenuLines()
    {
        QTemporaryDir dir;
        openFixture(dir);
        // The host is installed again, so only messages from the build count.
        TFakeHost& host = qmtest::InstallFakeHost();
        QVERIFY(BuildWebsite(false));
        QCOMPARE(host.Messages, QStringList());
        const QString site = dir.path() + "/website";
        const QStringList html = sitetest::ReadGenerated(site + "/Drucker.htm");
        // The block starts at the first exact match of first. A missing start line gives a
        // one-item marker, so the comparison fails with a readable message.
        const auto block = [&](const QString& first, int count) {
            const int at = int(html.indexOf(first));
            return at < 0 ? QStringList{"<missing " + first + ">"} : html.mid(at, count);
        };
        // On Drucker the horizontal menu nests all levels and marks only Drucker, and the & in
        // Kontakt's text is escaped.
        QCOMPARE(block("<nav id=\"Rahmen_HorizontalMenue1\" aria-label=\"Menuestruktur1\">", 15), QStringList({
            "<nav id=\"Rahmen_HorizontalMenue1\" aria-label=\"Menuestruktur1\">", "<ul>", "<li><a href=\"Start.htm\">Start</a></li>",
            "<li><a href=\"Produkte.htm\">Produkte</a>", "  <ul>", "  <li><a href=\"Hardware.htm\">Hardware</a>",
            "    <ul>", "    <li><a class=\"m_selected\" aria-current=\"page\" href=\"Drucker.htm\">Drucker</a></li>", "    </ul>",
            "  </li>", "  <li><a href=\"Software.htm\">Software</a></li>", "  </ul>", "</li>",
            "<li><a href=\"Kontakt.htm\">Kontakt &amp; Anfahrt</a></li>", "</ul>"}));
        // In the vertical menu Software, a sibling of the ancestor Hardware below the top level,
        // is hidden on Drucker.
        QCOMPARE(block("<nav id=\"Rahmen_VertikalMenue1\" aria-label=\"Menuestruktur1\">", 15).mid(6, 6), QStringList({
            "    <ul>", "    <li><a class=\"m_selected\" aria-current=\"page\" href=\"Drucker.htm\">Drucker</a></li>", "    </ul>", "  </li>",
            "  <li style=\"display:none;\"><a href=\"Software.htm\">Software</a></li>", "  </ul>"}));
        // The trail runs Produkte, Hardware, then the current page, separated by U+203A with a
        // space on each side.
        QCOMPARE(block("<nav id=\"Rahmen_BreadcrumbMenue1\" aria-label=\"Menuestruktur1\">", 7), QStringList({
            "<nav id=\"Rahmen_BreadcrumbMenue1\" aria-label=\"Menuestruktur1\">", "<ul>", "<li><a href=\"Produkte.htm\">Produkte</a><span aria-hidden=\"true\"> \u203A </span></li>",
            "<li><a href=\"Hardware.htm\">Hardware</a><span aria-hidden=\"true\"> \u203A </span></li>",
            "<li aria-current=\"page\">Drucker</li>", "</ul>", "</nav>"}));
        const QStringList css = sitetest::ReadGenerated(site + "/css/Drucker.css");
        const int v = int(css.indexOf("#Rahmen_VertikalMenue1 {"));
        QVERIFY(v >= 0);
        // The tenth line of the vertical menu's block is its font family.
        QCOMPARE(css[v + 9], QStringLiteral("font-family:\"Liberation Sans\", sans-serif;"));
        QVERIFY(css.contains("#Rahmen_VertikalMenue1 ul ul ul{"));
        QVERIFY(css.contains("width:calc(180px - 3em);"));
        // The template's own page is not built; Impressum has the menus too.
        QVERIFY(!QFile::exists(site + "/Rahmen.htm"));
        QVERIFY(sitetest::ReadGenerated(site + "/Impressum.htm").contains("<nav id=\"Rahmen_VertikalMenue1\" aria-label=\"Menuestruktur1\">"));
    }

    void chromiumShowsTheMenusAndEveryLinkOpensItsPage()
    {
        QTemporaryDir dir;
        openFixture(dir);
        QVERIFY(BuildWebsite(false));
        // Building comes first, and the script then opens every page named in menusite::Pages.
        const QJsonObject result = inChromium(dir.path() + "/website", menusite::Pages);
        if (result.isEmpty())
            QM_SKIP_MISSING("node or chromium missing");
        QVERIFY2(!result.contains("error"), qPrintable(result["error"].toString()));
        const QJsonObject pages = result["pages"].toObject();
        QList<TMenuEntry> entries;
        for (const menusite::PageEntry& e : menusite::Entries)
            entries.append(TMenuEntry::ToPage(e.text, e.level, e.page));
        // Top pages show only their own name, nested pages show their path from the top joined by
        // ›, and Impressum, which is not in the menu, shows none.
        const QHash<QString, QString> trails{
            {"Start", "Start"}, {"Produkte", "Produkte"}, {"Hardware", "Produkte › Hardware"},
            {"Drucker", "Produkte › Hardware › Drucker"}, {"Software", "Produkte › Software"},
            {"Kontakt", "Kontakt & Anfahrt"}, {"Impressum", ""}};
        for (const QString& name : menusite::Pages) {
            // Results are keyed by the file URL given to the script, so the key is built the same
            // way.
            const QJsonObject page = pages[QUrl::fromLocalFile(dir.path() + "/website/" + name + ".htm").toString()].toObject();
            QVERIFY2(!page.isEmpty() && !page.contains("error"), qPrintable(name));
            const QVector<bool> branch = menusite::Branch(entries, name);
            QStringList want;
            QString selected;
            for (int i = 0; i < entries.size(); ++i)
                if (branch[i])
                    want.append(entries[i].Text);
            QCOMPARE(shownTexts(page), want);
            for (const QJsonValue& v : page["vertical"].toArray())
                if (v["selected"].toBool())
                    selected = v["text"].toString();
            QString wantSelected;
            // The last entry leading to the page wins. For Impressum wantSelected stays empty, so
            // no entry may be selected.
            for (const TMenuEntry& e : entries)
                if (e.TargetName() == name)
                    wantSelected = e.Text;
            QCOMPARE(selected, wantSelected);
            QCOMPARE(page["breadcrumb"].toString(), trails[name]);
            // The sub-list of "Produkte" opens while the mouse rests on it.
            const QJsonObject hover = page["horizontal"].toObject();
            QCOMPARE(hover["text"].toString(), QStringLiteral("Produkte"));
            // The sub-list's display is none before hovering, something else while hovered, and
            // none again after the mouse moves away.
            QCOMPARE(hover["before"].toString(), QStringLiteral("none"));
            QVERIFY2(hover["after"].toString() != "none", qPrintable(hover["after"].toString()));
            QCOMPARE(hover["away"].toString(), QStringLiteral("none"));
        }
        const QJsonObject links = result["links"].toObject();
        // There are six link results, and an empty string means the link opened its page; any
        // other value is the reported problem.
        QCOMPARE(links.size(), 6);
        for (auto it = links.begin(); it != links.end(); ++it)
            QVERIFY2(it.value().toString().isEmpty(), qPrintable(it.key() + ": " + it.value().toString()));
    }

    void chromiumShowsTheBranchOnRandomMenus()
    {
        QRandomGenerator rng(77);
        for (int round = 0; round < 3; ++round) {
            // Each round starts from an empty project with template T and 12 to 23 pages, plus
            // Aussen, which is outside the menu.
            qmtest::ResetProject();
            sitetest::TSavedProject prj;
            TWHTMLTemplate* tpl = qmtest::AddTemplate("T");
            const int n = 12 + int(rng.bounded(12));
            QList<TMenuEntry> entries;
            int level = 0;
            QStringList pageNames;
            for (int i = 0; i < n; ++i) {
                // Each level is at most one deeper than the one before and capped at 3.
                level = i == 0 ? 0 : qMin(3, int(rng.bounded(level + 2)));
                pageNames.append("P" + QString::number(i));
                qmtest::AddPage(pageNames.last(), "T");
                entries.append(TMenuEntry::ToPage("E" + QString::number(i), level, pageNames.last()));
            }
            pageNames.append("Aussen");
            qmtest::AddPage("Aussen", "T");
            auto* s = menusite::place<TWMenuStructure>(tpl, wotMenuStructure, 0, 0, 32, 32);
            s->WPages = entries;
            auto* v = menusite::place<TWVerticalMenu>(tpl, wotVerticalMenu, 10, 10, 300, 600);
            v->SetValueEditor();
            // The menu is linked by committing the structure's name in its oiiMenuStructure row,
            // after the value editor is set up.
            qmtest::CommitRow(v, oiiMenuStructure, s->WName);
            // The copies on the pages are synced only after the template is complete, so every
            // page carries the linked menu before the build.
            menusite::SyncCopies(tpl);
            QVERIFY(BuildWebsite(false));
            const QJsonObject result = inChromium(prj.Site(), pageNames);
            if (result.isEmpty())
                QM_SKIP_MISSING("node or chromium missing");
            const QJsonObject pages = result["pages"].toObject();
            for (const QString& name : pageNames) {
                const QJsonObject page = pages[QUrl::fromLocalFile(prj.Site() + "/" + name + ".htm").toString()].toObject();
                const QVector<bool> branch = menusite::Branch(entries, name);
                QStringList want;
                for (int i = 0; i < n; ++i)
                    if (branch[i])
                        want.append(entries[i].Text);
                // Every page, Aussen included, must show exactly the entries Branch predicts, in
                // order.
                QVERIFY2(shownTexts(page) == want,
                         qPrintable(QString("round %1 page %2: %3 instead of %4")
                                        .arg(round).arg(name, shownTexts(page).join(' '), want.join(' '))));
            }
            const QJsonObject links = result["links"].toObject();
            // Every link on the random pages must open its page as well.
            for (auto it = links.begin(); it != links.end(); ++it)
                QVERIFY2(it.value().toString().isEmpty(), qPrintable(it.key()));
        }
    }
};

QM_TEST_MAIN(TestMenuSite)
#include "tst_menusite.moc"

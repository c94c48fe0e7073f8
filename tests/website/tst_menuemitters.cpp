/*
 * These tests check the HTML and CSS that the vertical, horizontal and breadcrumb menus emit from
 * a menu structure, and the rule that decides which vertical entries a page shows. onPage starts
 * from a reset project, creates the pages named in a compact notation, opens the current page and
 * places a structure on it. add then places a menu on that page and links menus to the structure.
 * emitOne runs one component through a new builder and returns its HTML lines, component CSS lines
 * and notes for exact comparison. Random menus are checked against menusite::Branch, the reference
 * that the browser tests also use.
 */
#include "testsupport.h"

#include <QRandomGenerator>

#include "model/menus.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "menuproject.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/menuemitters.h"

namespace {

// This holds what one component emits, taken from a builder that saw nothing else.
struct Output {
    QStringList html;
    QStringList css;
    QString notes;
};

Output emitOne(TWPageObject* c)
{
    // A new builder is made for each call, so notes and lines from earlier emits never reach the
    // result.
    TWebsiteBuilder b(Project().FileDir);
    b.EmitComponent(*c);
    return {b.HTMLLines.Lines(), b.ComponentStyleLines.Lines(), b.NotesText()};
}

// "A/0 A1/1 B/0": entries leading to the pages of their texts.
QList<TMenuEntry> entries(const QString& notation)
{
    QList<TMenuEntry> list;
    for (const QString& part : notation.split(' ', Qt::SkipEmptyParts))
        list.append(TMenuEntry::ToPage(part.section('/', 0, 0), part.section('/', 1).toInt(), part.section('/', 0, 0)));
    return list;
}

}  // namespace

class TestMenuEmitters : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;
    // These fields hold the page and structure of the latest onPage call. add uses them, so add
    // must come after onPage.
    TWMenuStructure* structure = nullptr;

    template <class T>
    T* add(TWebObjectType kind, int left = 10, int top = 20, int w = 100, int h = 50)
    {
        auto* m = static_cast<T*>(page->CreateComponent(kind, page, left, top, w, h, false));
        // Only menus are linked to the structure; other kinds come back as created.
        if (auto* menu = dynamic_cast<TWMenu*>(m))
            menu->SetMenuStructure(structure);
        return m;
    }

    // The page the menus are on, with a structure.
    void onPage(const QString& name, const QString& notation)
    {
        qmtest::ResetProject();
        // A page is created for every entry first, so entries lead to existing pages and no
        // missing-page note appears.
        for (const TMenuEntry& e : entries(notation))
            if (!Project().PageInfoList.InfoOf(e.PageName))
                qmtest::AddPage(e.PageName);
        // The current page may already be among the entries. Only a name outside the menu, like X,
        // needs its own page here.
        page = Project().OpenPage(name);
        if (!page)
            page = qmtest::AddPage(name);
        structure = static_cast<TWMenuStructure*>(page->CreateComponent(wotMenuStructure, page, 0, 0, 0, 0, false));
        structure->WPages = entries(notation);
    }

private Q_SLOTS:
    void init() { qmtest::InstallFakeHost(); }

    void verticalMenuShowsTheBranchOfThePage()
    {
        onPage("A1", "A/0 A1/1 B/0");
        auto* v = add<TWVerticalMenu>(wotVerticalMenu);
        Output out = emitOne(v);
        // On A1 the branch of A is open and A1 is both selected and the current page.
        QCOMPARE(out.html, QStringList({"<nav id=\"VertikalMenue1\" aria-label=\"Menuestruktur1\">", "<ul>", "<li><a href=\"A.htm\">A</a>",
                                        "  <ul>", "  <li><a class=\"m_selected\" aria-current=\"page\" href=\"A1.htm\">A1</a></li>",
                                        "  </ul>", "</li>", "<li><a href=\"B.htm\">B</a></li>", "</ul>", "</nav>",
                                        ""}));
        // The sub-list is indented 12px with width 100 - 12 = 88px. On hover, margin-left -12px
        // with text-indent 12px stretches the highlight back to the full width.
        QCOMPARE(out.css,
                 QStringList({"#VertikalMenue1 {", "position:absolute;", "top:20px;", "left:10px;", "width:100px;",
                              "height:50px;", "box-sizing:border-box;", "overflow:hidden;", "margin:0;",
                              "font-family:\"Arial\", sans-serif;", "font-size:12px;", "background-color:#FFFBF0;",
                              "white-space:nowrap;", "font-weight:normal;", "font-style:normal;",
                              "text-decoration:none;", "}", "", "#VertikalMenue1 ul {", "list-style: none;",
                              "margin: 0;", "padding: 0;", "}", "", "#VertikalMenue1 li {", "}", "",
                              "#VertikalMenue1 li a{", "display: block;", "text-decoration: none;", "color:#000000;",
                              "}", "", "#VertikalMenue1 li a.m_selected{", "background-color:#000000;",
                              "color:#FFFBF0;", "}", "", "#VertikalMenue1 ul a:hover{", "background-color:#000000;",
                              "color:#FFFBF0;", "}", "", "#VertikalMenue1 ul ul{", "position:relative;",
                              "left:12px;", "width:88px;", "}", "", "#VertikalMenue1 ul ul a:hover{",
                              "background-color:#000000;", "color:#FFFBF0;", "margin-left:-12px;",
                              "text-indent:12px;", "}", ""}));

        // On B, A1 is still written but hidden with display:none, so the list keeps the same shape
        // on every page.
        onPage("B", "A/0 A1/1 B/0");
        v = add<TWVerticalMenu>(wotVerticalMenu);
        out = emitOne(v);
        QCOMPARE(out.html.mid(3, 5), QStringList({"  <ul>", "  <li style=\"display:none;\"><a href=\"A1.htm\">A1</a></li>",
                                                  "  </ul>", "</li>", "<li><a class=\"m_selected\" aria-current=\"page\" href=\"B.htm\">B</a></li>"}));
    }

    void indentationBlocksPerLevelInTheIndentUnit()
    {
        // The levels are A 0, B 2, C 1, D 3, so B and D each jump by more than one level.
        onPage("C", "A/0 B/2 C/1 D/3");
        auto* v = add<TWVerticalMenu>(wotVerticalMenu, 0, 0, 200, 100);
        v->WIndent = 1.5;
        v->WIndentUnit = TSizeUnit::em;
        v->WWordWrap = true;
        const Output out = emitOne(v);
        QVERIFY(out.css.contains("white-space:normal;"));
        // Levels in the order in which they first go deeper: 2, then 3 (1 never does).
        QStringList blocks;
        for (const QString& line : out.css)
            if (line.startsWith("#VertikalMenue1 ul ul"))
                blocks.append(line);
        QCOMPARE(blocks, QStringList({"#VertikalMenue1 ul ul ul{", "#VertikalMenue1 ul ul ul a:hover{",
                                      "#VertikalMenue1 ul ul ul ul{", "#VertikalMenue1 ul ul ul ul a:hover{"}));
        const int at = int(out.css.indexOf("#VertikalMenue1 ul ul ul ul{"));
        // The level-3 block moves 1.5em to the right of its parent list. Its width is the menu's
        // 200px less three indents, 3 × 1.5em = 4.5em.
        QCOMPARE(out.css.mid(at + 1, 3), QStringList({"position:relative;", "left:1.5em;", "width:calc(200px - 4.5em);"}));
        const int hover = int(out.css.indexOf("#VertikalMenue1 ul ul ul ul a:hover{"));
        // Hover pulls back by the same accumulated 4.5em, so the highlight starts at the menu's
        // left edge.
        QCOMPARE(out.css.mid(hover + 3, 2), QStringList({"margin-left:-4.5em;", "text-indent:4.5em;"}));
    }

    void visibility_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("A1") << "A/0 A1/1 B/0" << "A1" << "A A1 B";
        QTest::newRow("B hides A1") << "A/0 A1/1 B/0" << "B" << "A B";
        QTest::newRow("not in the menu: children of the first") << "A/0 A1/1 B/0 B1/1" << "X" << "A A1 B";
        QTest::newRow("children and siblings, not cousins")
            << "A/0 A1/1 A11/2 A2/1 A21/2 B/0" << "A1" << "A A1 A11 A2 B";
        // Siblings of the ancestors below the top level stay closed.
        QTest::newRow("deep page shows its path")
            << "A/0 A1/1 A11/2 A12/2 A2/1 B/0" << "A11" << "A A1 A11 A12 B";
    }

    void visibility()
    {
        QFETCH(QString, structure);
        QFETCH(QString, page);
        QFETCH(QString, shown);
        const QList<TMenuEntry> e = entries(structure);
        // There is one flag per entry in entry order, so the texts of the true flags give the
        // shown list.
        const QVector<bool> flags = VerticalMenuVisibility(e, page);
        QStringList visible;
        for (int i = 0; i < e.size(); ++i)
            if (flags[i])
                visible.append(e[i].Text);
        QCOMPARE(visible.join(' '), shown);
    }

    void visibilityAgreesWithTheTreeOnRandomMenus()
    {
        // The seed is fixed, so a failure shows the same menu on every run.
        QRandomGenerator rng(20261213);
        for (int round = 0; round < 2000; ++round) {
            const int n = 1 + int(rng.bounded(25));
            QList<TMenuEntry> e;
            int level = 0;
            for (int i = 0; i < n; ++i) {
                // bounded(level + 2) yields 0..level+1, so each entry is at most one level deeper
                // than the one before, and the cap below keeps it at level 4 or less.
                level = i == 0 ? 0 : int(rng.bounded(level + 2));
                level = qMin(level, 4);
                e.append(TMenuEntry::ToPage(QString::number(i), level, "P" + QString::number(i)));
            }
            // bounded(n + 2) gives P0..P(n+1). P(n) and P(n+1) name no entry, so the
            // outside-the-menu case is exercised too.
            const QString page = "P" + QString::number(rng.bounded(n + 2));  // sometimes outside
            const QVector<bool> got = VerticalMenuVisibility(e, page);
            const QVector<bool> want = menusite::Branch(e, page);
            if (got != want) {
                QStringList shape;
                for (const TMenuEntry& x : e)
                    shape.append(x.Text + "/" + QString::number(x.Level));
                // The failing menu is printed as text/level pairs together with the page, which is
                // enough to rebuild the case.
                QFAIL(qPrintable("menu " + shape.join(' ') + " on " + page));
            }
        }
    }

    void horizontalMenuNestsItsLists()
    {
        // Every level is nested in the markup whatever the current page; only B1 carries
        // m_selected. Sub-lists are hidden and shown by the CSS checked below.
        onPage("B1", "A/0 A1/1 A11/2 B/0 B1/1");
        auto* h = add<TWHorizontalMenu>(wotHorizontalMenu);
        const Output out = emitOne(h);
        QCOMPARE(out.html, QStringList({
            "<nav id=\"HorizontalMenue1\" aria-label=\"Menuestruktur1\">", "<ul>", "<li><a href=\"A.htm\">A</a>", "  <ul>",
            "  <li><a href=\"A1.htm\">A1</a>", "    <ul>", "    <li><a href=\"A11.htm\">A11</a></li>", "    </ul>",
            "  </li>", "  </ul>", "</li>", "<li><a href=\"B.htm\">B</a>", "  <ul>",
            "  <li><a class=\"m_selected\" aria-current=\"page\" href=\"B1.htm\">B1</a></li>", "  </ul>", "</li>", "</ul>", "</nav>", ""}));
        // Unlike the vertical menu, overflow is visible and z-index is 1000, so dropped sub-lists
        // can reach outside the box and lie above other content.
        QCOMPARE(out.css.mid(0, 16),
                 QStringList({"#HorizontalMenue1 {", "position:absolute;", "top:20px;", "left:10px;", "width:100px;",
                              "height:50px;", "box-sizing:border-box;", "overflow:visible;", "margin:0;",
                              "z-index:1000;", "font-family:\"Arial\", sans-serif;", "font-size:12px;",
                              "background-color:#FFFBF0;", "white-space:nowrap;", "color:#000000;",
                              "font-weight:normal;"}));
        const QString css = out.css.join('\n');
        QVERIFY(css.contains("#HorizontalMenue1 ul ul {\ndisplay: none;\nposition: absolute;\ntop: 100%;\n}\n"));
        QVERIFY(css.contains("#HorizontalMenue1 ul li:hover > ul {\ndisplay:inherit;\n}\n"));
        QVERIFY(css.contains("#HorizontalMenue1 ul ul ul {\nposition: absolute;\ntop:0;\nleft:100%;\n}\n"));
        QVERIFY(css.contains("#HorizontalMenue1 a {\ndisplay:block;\npadding:0 10px;\nborder: 1px solid black;\n"
                             "text-decoration:none;\ncolor:#000000;\nbackground-color:#FFFBF0;\n}\n"));
        // Links that have a sub-list after them get " +". A link that is the only child of its
        // item has no sub-list, and its mark is cleared.
        QVERIFY(css.endsWith("#HorizontalMenue1 li > a:after {\ncontent: ' +'\n}\n\n"
                             "#HorizontalMenue1 li > a:only-child:after {\ncontent: ''\n}\n"));
    }

    void breadcrumbLeadsFromTheTopToThePage()
    {
        // S comes before A at the top and X is a sibling of B. The trail must take only C's
        // ancestors, A then B, and not earlier entries on the same levels.
        onPage("C", "S/0 A/0 X/1 B/1 Y/2 C/2 D/0");
        auto* b = add<TWBreadcrumbMenu>(wotBreadcrumbMenu);
        // The separator "  >  " comes out as " &nbsp;&gt; &nbsp;". Each pair of spaces becomes a
        // space and a &nbsp;, so the browser does not collapse them.
        b->WSeperator = "  >  ";
        const Output out = emitOne(b);
        QCOMPARE(out.html, QStringList({"<nav id=\"BreadcrumbMenue1\" aria-label=\"Menuestruktur1\">", "<ul>",
                                        "<li><a href=\"A.htm\">A</a><span aria-hidden=\"true\"> &nbsp;&gt; &nbsp;</span></li>",
                                        "<li><a href=\"B.htm\">B</a><span aria-hidden=\"true\"> &nbsp;&gt; &nbsp;</span></li>", "<li aria-current=\"page\">C</li>", "</ul>",
                                        "</nav>", ""}));
        // The trail's links underlined: told apart from its text by more than
        // their colour.
        QCOMPARE(out.css,
                 QStringList({"#BreadcrumbMenue1 {", "position:absolute;", "top:20px;", "left:10px;", "width:100px;",
                              "height:50px;", "box-sizing:border-box;", "overflow:hidden;", "margin:0;",
                              "font-family:\"Arial\", sans-serif;", "font-size:12px;", "background-color:#FFFBF0;",
                              "white-space:nowrap;", "color:#000000;", "font-weight:normal;", "font-style:normal;",
                              "text-decoration:none;", "}", "", "#BreadcrumbMenue1 ul {", "list-style: none;",
                              "margin: 0;", "padding: 0;", "}", "", "#BreadcrumbMenue1 li {", "display: inline;",
                              "}", "", "#BreadcrumbMenue1 li a {", "color:inherit;", "text-decoration:underline;", "}",
                              "", "#BreadcrumbMenue1 li a:hover{", "background-color:#000000;", "color:#FFFBF0;",
                              "}", ""}));

        // A top-level page is its own trail; a page outside the menu has none.
        onPage("S", "S/0 A/0");
        // Index 2 is the first item after <nav> and <ul>. For top-level S it is its own current
        // item, and the list ends right after it.
        QCOMPARE(emitOne(add<TWBreadcrumbMenu>(wotBreadcrumbMenu)).html.mid(2, 2), QStringList({"<li aria-current=\"page\">S</li>", "</ul>"}));
        onPage("X", "S/0 A/0");
        // X is not in the menu, so <ul> is followed straight by </ul>.
        QCOMPARE(emitOne(add<TWBreadcrumbMenu>(wotBreadcrumbMenu)).html.mid(2, 1), QStringList({"</ul>"}));
    }

    void userTextIsEscapedWhereItGoes()
    {
        onPage("Start", "Start/0");
        // The first entry has markup characters in its text. The second leads to a page name with
        // a space, &, quotes and #. The third is a child that leads back to Start.
        structure->WPages = {TMenuEntry::ToPage("a<b> & \"c\"", 0, "Start"),
                             TMenuEntry::ToPage("Über uns", 0, "Wir & \"Ihr\"#1"),
                             TMenuEntry::ToPage("Kind", 1, "Start")};
        auto* h = add<TWHorizontalMenu>(wotHorizontalMenu);
        auto* b = add<TWBreadcrumbMenu>(wotBreadcrumbMenu);
        const Output out = emitOne(h);
        QCOMPARE(out.html[2], QStringLiteral("<li><a class=\"m_selected\" aria-current=\"page\" href=\"Start.htm\">a&lt;b&gt; &amp; \"c\"</a></li>"));
        // In href the page name is percent-encoded (space %20, & %26, " %22, # %23), while link
        // text is HTML-escaped with its quotes left as they are.
        QCOMPARE(out.html[3], QStringLiteral("<li><a href=\"Wir%20%26%20%22Ihr%22%231.htm\">Über uns</a>"));
        b->WSeperator = "<&>";
        const QStringList trail = emitOne(b).html;
        QCOMPARE(trail[2], QStringLiteral("<li aria-current=\"page\">a&lt;b&gt; &amp; \"c\"</li>"));
        QCOMPARE(trail[4], QStringLiteral("<li aria-current=\"page\">Kind</li>"));
        // The separator is escaped like entry text, so "<&>" becomes &lt;&amp;&gt;.
        QCOMPARE(trail[3], QStringLiteral("<li><a href=\"Wir%20%26%20%22Ihr%22%231.htm\">Über uns</a><span aria-hidden=\"true\">&lt;&amp;&gt;</span></li>"));

        // Who unmasks HTML writes it.
        h->WMaskHTML = false;
        b->WMaskHTML = false;
        // With WMaskHTML off, text and separator go out raw, but the href is still
        // percent-encoded.
        QCOMPARE(emitOne(h).html[2], QStringLiteral("<li><a class=\"m_selected\" aria-current=\"page\" href=\"Start.htm\">a<b> & \"c\"</a></li>"));
        QCOMPARE(emitOne(b).html[3], QStringLiteral("<li><a href=\"Wir%20%26%20%22Ihr%22%231.htm\">Über uns</a><span aria-hidden=\"true\"><&></span></li>"));
    }

    void entryOfAMissingPageIsReportedAndKept()
    {
        onPage("A", "A/0 B/0");
        // The second entry now leads to Archiv, a page that was never created.
        structure->WPages[1] = TMenuEntry::ToPage("Alt", 0, "Archiv");
        auto* v = add<TWVerticalMenu>(wotVerticalMenu);
        auto* h = add<TWHorizontalMenu>(wotHorizontalMenu);
        TWebsiteBuilder b(Project().FileDir);
        b.EmitComponent(*v);
        b.EmitComponent(*h);
        // The entry is still written with its link, and only the notes report it.
        QVERIFY(b.HTMLLines.Contains(u"<li><a href=\"Archiv.htm\">Alt</a></li>"));
        // Both menus share one structure, so the note names the entry once, as page.structure:
        // "text" → target page.
        QCOMPARE(b.NotesText(), QStringLiteral("Folgende Menüpunkte führen zu Seiten, die es im Projekt nicht gibt:"
                                               "\r\nA.Menuestruktur1: \"Alt\" \u2192 Archiv"));
    }

    void buildShowsTheNotesOnce()
    {
        sitetest::TSavedProject prj;
        onPage("A", "A/0 B/0");
        // FileDir points at the saved project's directory, so the build writes under prj.Site().
        Project().FileDir = prj.Dir.path();
        Project().FileName = "Test.tpr";
        TWHTMLPage* other = Project().OpenPage("B");
        structure->WPages[1] = TMenuEntry::ToPage("Alt", 0, "Archiv");
        add<TWVerticalMenu>(wotVerticalMenu);
        // Page B gets its own structure with the same entries, including the missing Archiv. The
        // build then has two structures that report the same entry.
        auto* s2 = static_cast<TWMenuStructure*>(other->CreateComponent(wotMenuStructure, other, 0, 0, 0, 0, false));
        s2->WPages = structure->WPages;
        auto* h = static_cast<TWHorizontalMenu*>(other->CreateComponent(wotHorizontalMenu, other, 0, 0, 90, 20, false));
        h->SetMenuStructure(s2);
        // The host is installed after the setup, so only messages from the build are counted.
        TFakeHost& host = qmtest::InstallFakeHost();
        QVERIFY(BuildWebsite(false));
        QCOMPARE(host.Messages.size(), 1);
        QCOMPARE(host.Messages[0].count("\"Alt\""), 2);  // one line per structure
        QVERIFY(QFile::exists(prj.Site() + "/A.htm"));
    }

    void menusWithoutEntriesWriteNothing()
    {
        // An empty notation gives a structure without entries.
        onPage("A", "");
        auto* v = add<TWVerticalMenu>(wotVerticalMenu);
        auto* b = add<TWBreadcrumbMenu>(wotBreadcrumbMenu);
        // With no entries the HTML is a single empty line, and the breadcrumb writes no CSS at
        // all.
        QCOMPARE(emitOne(v).html, QStringList{""});
        QCOMPARE(emitOne(b).css, QStringList());
        // A menu without any structure also writes only the empty line, and the structure
        // component itself emits no markup.
        v->SetMenuStructure(nullptr);
        QCOMPARE(emitOne(v).html, QStringList{""});
        QVERIFY(emitOne(structure).html == QStringList{""});
    }
};

QM_TEST_MAIN(TestMenuEmitters)
#include "tst_menuemitters.moc"

/*
 * Tests the website builder, both its in-memory output and the files a full build writes. Some
 * tests run TWebsiteBuilder::GeneratePage on a single page and compare its line lists. Others call
 * BuildWebsite on a project saved on disk through TSavedProject and read the written files back.
 * init gives every test a fresh fake host, which collects messages and opened URLs, and an empty
 * project. Tests that swap an emitter with SetEmitter put the old one back before any check. A
 * failed check returns from the test and would otherwise leave the fake in place for later tests.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include "base/helpers.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/emitters.h"

using Mode = TTextPropertyPassMode;

namespace {

const QStringList headOf(const QString& name, const QStringList& headerLines)
{
    QStringList lines{"<!DOCTYPE html>", "<html>", "", "<head>", "<meta charset=\"UTF-8\" />",
                      "<link rel=\"stylesheet\" type=\"text/css\" href=\"css/" + name + ".css\">",
                      "<script src=\"javascript/" + name + ".js\" type=\"text/javascript\"></script>"};
    // The result ends with "<body>" and one empty line. This matches a cut of the builder's lines
    // up to BodyLineIndex + 2.
    return lines + headerLines + QStringList{"</head>", "", "<body>", ""};
}

// Header lines of a page with no texts of its own. The expires value 86400 is seconds, one day;
// robots shows it follows WExpireSeconds.
const QStringList defaultHeader{"<title>Meine Homepage</title>", "<meta name=\"Description\" content=\"\">",
                                "<meta name=\"author\" content=\"\">", "<meta name=\"keywords\" content=\"\">",
                                "<meta http-equiv=\"expires\" content=\"86400\">"};

// Stand-ins for the data emitters of later parts: a data source adds its
// callback and query, a data view its fill call and a head script line.
void fakeSource(TWebsiteBuilder& b, TWPageObject& c)
{
    // Each source adds its callback block and its query call. The builder chains these: each block
    // ends with the next source's query, and the last one with lastCallback().
    TLineList block;
    block.Add("function ", c.WName, "Init(t) {");
    block.Add("  x(t);");
    block.Add("}");
    b.SourceCallbackBlocks.append(block);
    b.SourceQueryCalls.Add("tabloq.query(\"", c.WName, "\", \"", c.WName, "Init\");");
}
void fakeView(TWebsiteBuilder& b, TWPageObject& c)
{
    // Only the first view on the page adds the tail line and the head script. With two views each
    // appears once in the output, while every view adds its own fill line.
    if (b.FirstOnPage("view")) {
        b.LastCallbackTailLines.Add("  afterLoad = false;");
        b.HeadScriptLines.Add("<script src=\"javascript/tabloq.js\" type=\"text/javascript\"></script>");
    }
    b.LastCallbackLines.Add("  fill(\"", c.WName, "\");");
}

// Components of kinds the data part registers, built as labels: the fake
// emitters only read the name.
TWPageObject* addFake(TWHTMLWindow* page, const QString& name, TWebObjectType kind)
{
    // Built as a label, then given the wanted kind, so the builder sends it to the fake emitter
    // for that kind. The fakes only read WName.
    TWPageObject* c = page->CreateComponent(wotLabel, page, 0, 0, 10, 10, false);
    c->WName = name;
    c->WOType = kind;
    return c;
}

}  // namespace

class TestBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so no page, template or message carries over.
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void emptyPage()
    {
        // A saved project is needed: without one BuildWebsite refuses, as
        // unsavedProjectWritesNothing shows.
        sitetest::TSavedProject prj;
        qmtest::AddPage("Startseite");
        QVERIFY(BuildWebsite(false));
        const QStringList html = headOf("Startseite", defaultHeader) + QStringList{"", "</body>", "</html>"};
        QCOMPARE(sitetest::ReadGenerated(prj.Site() + "/Startseite.htm"), html);
        const QStringList css{"body {", "color:#000000;", "background-color:#FFFFFF;", "}", "", ""};
        QCOMPARE(sitetest::ReadGenerated(prj.Site() + "/css/Startseite.css"), css);
        QCOMPARE(sitetest::ReadGenerated(prj.Site() + "/javascript/Startseite.js"),
                 QStringList({"var ActiveDataMenuItem = \"\";", "", ""}));
    }

    void robots_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("index");
        QTest::addColumn<QString>("line");
        // An empty line means no robots meta line is expected; both permissions leave it out.
        QTest::newRow("both") << true << true << "";
        QTest::newRow("follow only") << true << false << "<meta name=\"robots\" content=\"noindex\">";
        QTest::newRow("index only") << false << true << "<meta name=\"robots\" content=\"nofollow\">";
        QTest::newRow("neither") << false << false << "<meta name=\"robots\" content=\"nofollow, noindex\">";
    }
    void robots()
    {
        QFETCH(bool, follow);
        QFETCH(bool, index);
        QFETCH(QString, line);
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        page->WRobotsFollow = follow;
        page->WRobotsIndex = index;
        page->WExpireSeconds = 90;
        // The builder's line lists are compared directly; this test reads no written file.
        TWebsiteBuilder b(QDir::tempPath());
        b.GeneratePage(*page);
        QStringList header = defaultHeader;
        // The last default line is the expires line, here changed to the 90 seconds set above.
        header.last() = "<meta http-equiv=\"expires\" content=\"90\">";
        if (!line.isEmpty())
            header.append(line);
        QCOMPARE(b.HTMLLines.Lines().mid(0, b.BodyLineIndex + 2), headOf("Seite1", header));
    }

    void headerTextsCombineWithTemplate()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Kontakt", "Vorlage1");
        Q_UNUSED(tpl);
        // What the loader takes over from the template chain.
        page->WTitle = "B<i>";
        // The loader's results are set by hand. Each pass mode combines the page's own text with
        // the one passed down from the template.
        page->WTitlePrevRealText = "A";
        page->WTitlePrevPassMode = Mode::after_text;
        page->WDescription = "eigen";
        page->WDescriptionPrevRealtext = "Firma";
        page->WDescriptionPrevPassMode = Mode::replace_text;
        page->WAuthor = "";
        page->WAuthorPrevRealText = "Max";
        page->WAuthorPrevPassMode = Mode::default_text;
        page->WKeywords = {"c"};
        page->WKeywordsPrevRealList = {"a", "b"};
        page->WKeywordsPrevPassMode = Mode::before_text;
        TWebsiteBuilder b(QDir::tempPath());
        b.GeneratePage(*page);
        // after_text puts the own title before the passed one: "B<i> A", escaped. replace_text
        // lets "Firma" replace "eigen". default_text uses "Max" because the own author is empty.
        // before_text puts a, b in front of c, joined with ", ".
        QCOMPARE(b.HTMLLines.Lines().mid(7, 4),
                 QStringList({"<title>B&lt;i&gt; A</title>", "<meta name=\"Description\" content=\"Firma\">",
                              "<meta name=\"author\" content=\"Max\">", "<meta name=\"keywords\" content=\"a, b, c\">"}));

        // Without a template the passed-down texts are not used.
        page->WTemplateName.clear();
        // Only the template name is cleared, yet the passed-down title " A" no longer appears.
        b.GeneratePage(*page);
        QCOMPARE(b.HTMLLines.At(7), QStringLiteral("<title>B&lt;i&gt;</title>"));

        // Header texts are plain text: a quote never ends their attribute.
        page->WTitle = "</title><script>x()</script>";
        page->WDescription = "Preis \"5 €\" & mehr";
        page->WAuthor = "O'Neil <a@b.de>";
        page->WKeywords = {"a\"b", "c>d"};
        // Each text is escaped on its own: & as &amp;, " as &quot;, ' as &#39;, < and > as &lt;
        // and &gt;. Keywords are escaped one by one and then joined.
        b.GeneratePage(*page);
        QCOMPARE(b.HTMLLines.Lines().mid(7, 4),
                 QStringList({"<title>&lt;/title&gt;&lt;script&gt;x()&lt;/script&gt;</title>",
                              "<meta name=\"Description\" content=\"Preis &quot;5 €&quot; &amp; mehr\">",
                              "<meta name=\"author\" content=\"O&#39;Neil &lt;a@b.de&gt;\">",
                              "<meta name=\"keywords\" content=\"a&quot;b, c&gt;d\">"}));
    }

    // A page that did not load completely would replace the good files of
    // its last build: it is left alone, named, and the build fails.
    void incompletePagesAreNotBuilt()
    {
        // One page fails to load and another has incomplete template copies. Both are named in one
        // message in page order and the build returns false. The good page is still written, the
        // damaged page's old file keeps its bytes, and the other page gets no file.
        TFakeHost& host = qmtest::InstallFakeHost();
        sitetest::TSavedProject prj;
        TWHTMLPage* good = qmtest::AddPage("Gut");
        TWHTMLPage* damaged = qmtest::AddPage("Kaputt");
        TWHTMLPage* withoutTemplate = qmtest::AddPage("Ohne");
        Q_UNUSED(good);
        QVERIFY(QDir().mkpath(prj.Site()));
        QFile old(prj.Site() + "/Kaputt.htm");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alte Seite");
        old.close();
        damaged->IncompleteFile = prj.Dir.path() + "/Kaputt.tpg";
        withoutTemplate->TemplateCopiesIncomplete = true;
        QVERIFY(!BuildWebsite(false));
        QCOMPARE(host.Messages, QStringList{"Die Seiten \"Kaputt\", \"Ohne\" wurden nicht vollständig geladen und daher "
                                            "nicht erstellt; ihre bisherigen Dateien bleiben unverändert."});
        QVERIFY(QFile::exists(prj.Site() + "/Gut.htm"));
        QCOMPARE(qmtest::ReadBytes(prj.Site() + "/Kaputt.htm"), QByteArray("alte Seite"));
        QVERIFY(!QFile::exists(prj.Site() + "/Ohne.htm"));
    }

    void pageColoursAndComponentEmptyLines()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        page->WTextColor = MakeColor(0x12, 0x34, 0x56);
        page->WBGColor = MakeColor(0xAB, 0xCD, 0xEF);
        // A kind without an emitter still gets its empty line.
        const TEmitter old = SetEmitter(wotText, nullptr);
        page->CreateComponent(wotText, page, 0, 0, 50, 50, false);
        TWebsiteBuilder b(QDir::tempPath());
        b.GeneratePage(*page);
        SetEmitter(wotText, old);
        // An empty page has two empty lines between "<body>" and "</body>". The single component
        // without an emitter adds exactly one more, giving three.
        QCOMPARE(b.HTMLLines.Lines().mid(b.BodyLineIndex), QStringList({"<body>", "", "", "", "</body>", "</html>"}));
        // Colours are written as upper case hex in red, green, blue order.
        QCOMPARE(b.PageStyleLines.Lines(), QStringList({"body {", "color:#123456;", "background-color:#ABCDEF;", "}", "", ""}));
    }

    void dataSourcesAreChained()
    {
        const TEmitter oldSource = SetEmitter(wotDataSource, fakeSource);
        const TEmitter oldView = SetEmitter(wotDataLabel, fakeView);
        sitetest::TSavedProject prj;
        TWHTMLPage* page = qmtest::AddPage("Daten");
        addFake(page, "Quelle1", wotDataSource);
        addFake(page, "Quelle2", wotDataSource);
        addFake(page, "Anzeige1", wotDataLabel);
        addFake(page, "Anzeige2", wotDataLabel);
        // The result is kept and checked only after both emitters are restored, so a failing build
        // cannot leave the fakes registered.
        const bool built = BuildWebsite(false);
        SetEmitter(wotDataSource, oldSource);
        SetEmitter(wotDataLabel, oldView);
        QVERIFY(built);

        const QStringList html = sitetest::ReadGenerated(prj.Site() + "/Daten.htm");
        // The head script line goes in right after the style sheet link.
        QCOMPARE(html.mid(5, 3), QStringList({"<link rel=\"stylesheet\" type=\"text/css\" href=\"css/Daten.css\">",
                                              "<script src=\"javascript/tabloq.js\" type=\"text/javascript\"></script>",
                                              "<script src=\"javascript/Daten.js\" type=\"text/javascript\"></script>"}));
        QVERIFY(html.contains("<body onLoad=\"onloadFunction()\">"));
        QVERIFY(!html.contains("<body>"));
        // Quelle1Init ends with the query for Quelle2, and Quelle2Init, the last source, calls
        // lastCallback(). lastCallback holds both fill lines in component order, then the tail
        // line once. onloadFunction sets the table path and starts the chain with the first
        // source.
        QCOMPARE(sitetest::ReadGenerated(prj.Site() + "/javascript/Daten.js"),
                 QStringList({"var ActiveDataMenuItem = \"\";", "", "",
                              "function Quelle1Init(t) {", "  x(t);", "  tabloq.query(\"Quelle2\", \"Quelle2Init\");", "}", "",
                              "function Quelle2Init(t) {", "  x(t);", "  lastCallback();", "}", "",
                              "function lastCallback() {", "  fill(\"Anzeige1\");", "  fill(\"Anzeige2\");",
                              "  afterLoad = false;", "}",
                              "", "function onloadFunction()\t{", "  tabloq.tablePath = \"tqf/\";",
                              "  tabloq.query(\"Quelle1\", \"Quelle1Init\");", "}"}));
    }

    void lastSourceWithoutViewsEndsPlainly()
    {
        const TEmitter oldSource = SetEmitter(wotDataSource, fakeSource);
        TWHTMLPage* page = qmtest::AddPage("Daten");
        addFake(page, "Quelle1", wotDataSource);
        TWebsiteBuilder b(QDir::tempPath());
        b.GeneratePage(*page);
        SetEmitter(wotDataSource, oldSource);
        // With no view the last source's callback ends without a lastCallback() call and no
        // lastCallback function is written. FunctionLines holds only the function part, without
        // the ActiveDataMenuItem line.
        QCOMPARE(b.FunctionLines.Lines(), QStringList({"function Quelle1Init(t) {", "  x(t);", "}", "", "",
                                               "function onloadFunction()\t{", "  tabloq.tablePath = \"tqf/\";",
                                               "  tabloq.query(\"Quelle1\", \"Quelle1Init\");", "}"}));
    }

    void buildTwiceGivesSameFilesAndChangesNothing()
    {
        sitetest::TSavedProject prj;
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Startseite", "Vorlage1");
        TWHTMLPage* other = qmtest::AddPage("Seite2");
        tpl->CreateComponent(wotLabel, tpl, 10, 10, 100, 20, false);
        page->CreateComponent(wotTable, page, 10, 50, 200, 100, false);
        other->CreateComponent(wotEdit, other, 5, 5, 80, 20, false);
        for (TWHTMLWindow* d : QList<TWHTMLWindow*>{tpl, page, other})
            Project().SetModified(d, false);
        Project().Modified = false;

        QVERIFY(BuildWebsite(false));
        auto snapshot = [&] {
            QStringList all;
            for (const char* f : {"/Startseite.htm", "/css/Startseite.css", "/javascript/Startseite.js",
                                     "/Seite2.htm", "/css/Seite2.css", "/javascript/Seite2.js"}) {
                QFile file(prj.Site() + QLatin1String(f));
                // Hex of the raw bytes makes any difference count, line endings and encoding
                // included. An unreadable file reads as "missing".
                all.append(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : "missing");
            }
            return all;
        };
        const QStringList first = snapshot();
        QVERIFY(BuildWebsite(false));
        QCOMPARE(snapshot(), first);
        // Checked after the comparison because two missing files would compare equal.
        QVERIFY(!first.contains("missing"));
        QVERIFY(!tpl->Modified && !page->Modified && !other->Modified);
        QVERIFY(!Project().Modified);
        // Neither build sets LastWebsiteUpdate; it stays null.
        QVERIFY(Project().LastWebsiteUpdate.isNull());
        // The template copy is part of the page.
        QVERIFY(sitetest::ReadGenerated(prj.Site() + "/Startseite.htm").contains("<div id=\"Vorlage1_Textfeld1\">"));
        QVERIFY(!QFile::exists(prj.Site() + "/Vorlage1.htm"));
    }

    void unsavedProjectWritesNothing()
    {
        TFakeHost& host = qmtest::InstallFakeHost();
        qmtest::AddPage("Startseite");
        QVERIFY(!BuildWebsite(false));
        // Without a saved project the build fails at once with only this message.
        QCOMPARE(host.Messages, QStringList{"Bitte das Projekt vorher speichern!"});
    }

    void folderThatCannotBeMadeStopsTheBuild()
    {
        TFakeHost& host = qmtest::InstallFakeHost();
        sitetest::TSavedProject prj;
        qmtest::AddPage("Seite1");
        qmtest::AddPage("Seite2");
        // A file where the style sheet folder belongs.
        QVERIFY(QDir().mkpath(prj.Site()));
        // A plain file named css stands where the style sheet folder must be made.
        QFile blocker(prj.Site() + "/css");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY(!BuildWebsite(false));
        QCOMPARE(host.Messages, QStringList{"Fehler beim Erstellen des Verzeichnisses " + prj.Site() + "/css"});
        // Seite1 was written before the folder failure and Seite2 was not, so the build stops at
        // the first page that fails.
        QVERIFY(QFile::exists(prj.Site() + "/Seite1.htm"));
        QVERIFY(!QFile::exists(prj.Site() + "/Seite2.htm"));

        // The project folder itself is gone: one level is made, not more.
        host.Messages.clear();
        // The project folder is missing. The build makes only the website folder, not its parent,
        // so the failure names fehlt/website.
        Project().FileDir = prj.Dir.path() + "/fehlt";
        QVERIFY(!BuildWebsite(false));
        QCOMPARE(host.Messages, QStringList{"Fehler beim Erstellen des Verzeichnisses " + prj.Dir.path() + "/fehlt/website"});
    }

    void openInspectorEditReachesTheSiteOnlyWhenCommitted()
    {
        sitetest::TSavedProject prj;
        TWHTMLPage* page = qmtest::AddPage("Startseite");
        Project().ActPageObject = page;
        auto* label = static_cast<TWLabel*>(page->CreateComponent(wotLabel, page, 0, 0, 100, 20, true));
        page->ActPageComponent = label;
        TInspectorView& in = Inspector();
        const int row = in.FindRow(oiiText);
        in.SetCurrentRow(row);
        // The new text is left open in the inspector's editor and not yet committed.
        in.EditValueAt(row, "Neu");

        // A build with false leaves the open edit alone, so the label still shows its earlier
        // text. With true the edit reaches the page first and "Neu" is written.
        QVERIFY(BuildWebsite(false));
        QVERIFY(sitetest::ReadGenerated(prj.Site() + "/Startseite.htm").contains("<span>Text</span>"));
        QVERIFY(BuildWebsite(true));
        QVERIFY(sitetest::ReadGenerated(prj.Site() + "/Startseite.htm").contains("<span>Neu</span>"));
    }

    void previewPage_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("opened");
        // The opened page is chosen in this order, ignoring case: index, then home, then
        // startseite, and otherwise the first page. With no page nothing is opened and no message
        // appears.
        QTest::newRow("index first, case ignored") << QStringList{"Start", "HOME", "Index"} << "Index";
        QTest::newRow("home") << QStringList{"Start", "HOME"} << "HOME";
        QTest::newRow("Startseite") << QStringList{"Kontakt", "STARTSEITE"} << "STARTSEITE";
        QTest::newRow("first page") << QStringList{"Kontakt", "Start"} << "Kontakt";
        QTest::newRow("no pages") << QStringList{} << "";
    }
    void previewPage()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, opened);
        TFakeHost& host = qmtest::InstallFakeHost();
        Project().FileDir = "/tmp/Projekt A";
        // A template as the active object is not opened; the choice falls to the pages.
        Project().ActPageObject = qmtest::AddTemplate("Vorlage1");
        for (const QString& p : pages)
            qmtest::AddPage(p);
        PreviewInBrowser();
        if (opened.isEmpty())
            QVERIFY(host.OpenedUrls.isEmpty());
        else
            QCOMPARE(host.OpenedUrls, QStringList{"file:///tmp/Projekt A/website/" + opened + ".htm"});
        QVERIFY(host.Messages.isEmpty());
    }

    void previewOfTheActivePage()
    {
        TFakeHost& host = qmtest::InstallFakeHost();
        Project().FileDir = "/tmp/p";
        qmtest::AddPage("index");
        // An active page is opened even when a page named index exists.
        Project().ActPageObject = qmtest::AddPage("Kontakt");
        PreviewInBrowser();
        QCOMPARE(host.OpenedUrls, QStringList{"file:///tmp/p/website/Kontakt.htm"});
    }
};

QM_TEST_MAIN(TestBuilder)
#include "tst_builder.moc"

/*
 * Tests the website check. init builds a fixture project in a new temporary folder with
 * checksite::Build, and the fixture's table checksite::Findings lists the findings it must
 * produce. described and expected turn the report and that table into comparable
 * "document|component|kind|E or N" lines. CheckWebsite covers the whole project and reads
 * documents that are not open from their files, while CheckDocuments checks only the documents
 * given, so later slots reset the project and build small pages of their own. The last slot drives
 * BuildWebsiteWithCheck through the fake host's queued answers, and cleanup resets the project
 * after each slot.
 */
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include "checkproject.h"
#include "data/dataviews.h"
#include "pages/undo.h"
#include "persist/clipboard.h"
#include "pages/componentfactory.h"
#include "website/builder.h"
#include "website/sitechecktexts.h"

namespace {

// One line per finding, in report order: the kind as its number and the level as E for an error, N
// for anything else.
QStringList described(const TSiteCheckReport& report)
{
    QStringList lines;
    for (const TSiteFinding& f : report.Findings)
        lines.append(QStringLiteral("%1|%2|%3|%4")
                         .arg(f.Document, f.Component)
                         .arg(int(f.Kind))
                         .arg(f.Level == TFindingLevel::Error ? "E" : "N"));
    return lines;
}

// The same line format for the fixture's table, so a failing QCOMPARE shows which finding differs;
// the table must list the findings in report order.
QStringList expected()
{
    QStringList lines;
    for (const checksite::Expected& e : checksite::Findings)
        lines.append(QStringLiteral("%1|%2|%3|%4")
                         .arg(QString::fromUtf8(e.document), QString::fromUtf8(e.component))
                         .arg(int(e.kind))
                         .arg(e.level == TFindingLevel::Error ? "E" : "N"));
    return lines;
}

// The kinds found for the named component of a report.
QList<TFindingKind> kindsOf(const TSiteCheckReport& report, const QString& component)
{
    // Kept in report order and with repeats, so a comparison with a one-element list also proves
    // there is no second finding.
    QList<TFindingKind> kinds;
    for (const TSiteFinding& f : report.Findings)
        if (f.Component == component)
            kinds.append(f.Kind);
    return kinds;
}

// A data view as the check sees one: it names its data source and its
// previous component.
class TFakeDataView : public TWPosPageObject, public TDataViewLink {
public:
    // Takes top before left, in the order newFakeDataView passes them.
    TFakeDataView(TWHTMLWindow* pg, int y, int x) : TWPosPageObject(pg, y, x)
    {
        InitName(QStringLiteral("DatenAuswahlliste"), wotDataListBox);
    }
    // Set directly by the tests; DataSourceGone clears it.
    TWDataSource* Source = nullptr;
    TWPageObject* Previous = nullptr;
    void RefreshDataView() override {}
    // A view without a previous component starts a chain.
    bool IsChainHead() const override { return !Previous; }
    void DataSourceGone(TWDataSource*) override { Source = nullptr; }
    const TWDataSource* BoundDataSource() const override { return Source; }
    const TWPageObject* PreviousDataObject() const override { return Previous; }
};

// Has the signature RegisterComponentClass expects; the two unnamed ints are ignored, and only top
// and left reach the view.
TWPageObject* newFakeDataView(TWHTMLWindow* doc, int, int, int top, int left)
{
    return new TFakeDataView(doc, top, left);
}

}  // namespace

class TestSiteCheck : public QObject {
    Q_OBJECT

    TFakeHost* FHost = nullptr;
    // A new temporary folder for each slot; replacing the pointer in init destroys the previous
    // QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FProjectFile;

    // Opens the fixture with no document open: the check reads them itself.
    void openClosed()
    {
        // Deletes the fixture's .dsk file first; the QVERIFY below requires that the project then
        // opens with no page and no template open.
        QFile::remove(FDir->path() + "/pruefung.dsk");
        QVERIFY(OpenProject(FProjectFile));
        QVERIFY(Project().PageList.isEmpty() && Project().TemplateList.isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        FHost = &qmtest::InstallFakeHost();
        FDir = std::make_unique<QTemporaryDir>();
        FProjectFile = checksite::Build(*FHost, FDir->path());
        // Messages from building the fixture must not count in the tests.
        FHost->Reset();
    }
    // Runs after each slot, so a project one slot opened is not carried into the next.
    void cleanup() { qmtest::ResetProject(); }

    // Every kind on the fixture, read from the files by the check and as
    // documents open in the editor: the same findings in the same order.
    void findingsOfEveryKind()
    {
        // First run with every document closed, compared with the fixture's table. Then a second
        // run with all documents open, compared line for line with the first report, so both ways
        // of reading give the same text in the same order.
        openClosed();
        const TSiteCheckReport closed = CheckWebsite();
        QCOMPARE(described(closed), expected());

        OpenAllDocuments();
        // Reset so that only messages from the check itself are compared with the empty list.
        FHost->Reset();
        const TSiteCheckReport open = CheckWebsite();
        QCOMPARE(open.Lines(), closed.Lines());
        QCOMPARE(FHost->Messages, QStringList());
    }

    void reportLines()
    {
        openClosed();
        const QStringList lines = CheckWebsite().Lines();
        // A line gives the level, the document's type and name, then the component and the text.
        // These four cover a missing picture, a link whose page name differs only in case, a menu
        // item of a template, and a page-level note without a component.
        QVERIFY(lines.contains(QString::fromUtf8("Fehler: Seite Start, Fehlt: Die Bilddatei \u201Ebilder/fehlt.png\u201C "
                                                 "fehlt.")));
        QVERIFY(lines.contains(QString::fromUtf8(
            "Fehler: Seite Start, Falsch: Der Link \u201Eangebot.htm\u201C führt zur Seite \u201Eangebot\u201C, die es "
            "im Projekt nicht gibt (gemeint ist vielleicht \u201EAngebot\u201C).")));
        QVERIFY(lines.contains(QString::fromUtf8(
            "Fehler: Vorlage Rahmen, Navigation: Der Menüpunkt \u201EPreise\u201C führt zur Seite \u201EPreise\u201C, "
            "die es im Projekt nicht gibt.")));
        QVERIFY(lines.contains(QString::fromUtf8(
            "Hinweis: Seite Verwaist: Kein Menü und kein Link einer anderen Seite führt zu dieser Seite.")));
        // The last line counts the fixture's findings: 8 errors and 7 notes.
        QCOMPARE(lines.last(), QString::fromUtf8("Website-Prüfung: 8 Fehler, 7 Hinweise."));
    }

    // Reading the closed documents changes nothing in the project and asks
    // nothing, not even about a modified template they take components from.
    void closedDocumentsStayClosed()
    {
        openClosed();
        // The template is opened and marked modified; the check must take its components without
        // asking, and must leave it open and still modified.
        TWHTMLWindow* tpl = OpenProjectDocument(true, "Rahmen");
        QVERIFY(tpl);
        Project().SetModified(tpl, true);
        // LastPageID must not move: reading closed pages registers no new page.
        const int lastPageID = Project().LastPageID;
        FHost->Reset();

        const TSiteCheckReport report = CheckWebsite();
        QCOMPARE(described(report), expected());
        QCOMPARE(FHost->Messages, QStringList());
        // The check opened no page, and only the template stays open.
        QCOMPARE(Project().PageList.size(), 0);
        QCOMPARE(Project().TemplateList.size(), 1);
        QVERIFY(tpl->Modified);
        QCOMPARE(Project().LastPageID, lastPageID);
    }

    void unreadablePageIsAnError()
    {
        // Cuts the JSON of the page Verwaist off after its first key, so the file cannot be
        // loaded.
        checksite::writeFile(FDir->path() + "/Verwaist.tpg", "{ \"name\": ");
        openClosed();
        QList<TSiteFinding> found;
        for (const TSiteFinding& f : CheckWebsite().Findings)
            if (f.Kind == TFindingKind::DocumentNotLoaded)
                found.append(f);
        // Exactly one DocumentNotLoaded finding is expected: an error on that page that carries
        // the loader's message in the report and not in a message box.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].Document, QString("Verwaist"));
        QCOMPARE(found[0].Level, TFindingLevel::Error);
        QVERIFY2(found[0].Text.contains("Fehler beim Laden der Datei"), qPrintable(found[0].Text));
        QCOMPARE(FHost->Messages, QStringList());
    }

    void linkTargets_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("target");
        // Blanks alone, an anchor, or a query without a page lead to nothing the check follows.
        QTest::newRow("empty") << "  " << int(TLinkTarget::None) << "";
        QTest::newRow("anchor") << "#oben" << int(TLinkTarget::None) << "";
        QTest::newRow("parameters only") << "?seite=2" << int(TLinkTarget::None) << "";
        // A page link is a bare name ending in lower-case ".htm" in the site root. A query, an
        // anchor and a leading "./" are dropped, and percent escapes are decoded.
        QTest::newRow("page") << "Kontakt.htm" << int(TLinkTarget::Page) << "Kontakt";
        QTest::newRow("page with query and anchor") << "Kontakt.htm?a=1#b" << int(TLinkTarget::Page) << "Kontakt";
        QTest::newRow("page through dot") << "./Kontakt.htm" << int(TLinkTarget::Page) << "Kontakt";
        QTest::newRow("page name encoded") << "Neue%20Seite.htm" << int(TLinkTarget::Page) << "Neue Seite";
        // Other case, ".html" or any folder make an ordinary file path; backslashes turn into
        // slashes, and "../" is kept.
        QTest::newRow("other case is a file") << "Kontakt.HTM" << int(TLinkTarget::File) << "Kontakt.HTM";
        QTest::newRow("html file") << "info.html" << int(TLinkTarget::File) << "info.html";
        QTest::newRow("in a folder") << "sub/Kontakt.htm" << int(TLinkTarget::File) << "sub/Kontakt.htm";
        QTest::newRow("backslashes") << "docs\\plan.pdf" << int(TLinkTarget::File) << "docs/plan.pdf";
        QTest::newRow("leaves the site") << "../daten/x.pdf" << int(TLinkTarget::File) << "../daten/x.pdf";
        // A scheme, a protocol-relative "//" or a root path "/" count as external; drive letters,
        // file URLs and network shares count as local.
        QTest::newRow("web") << "https://example.org/a.htm" << int(TLinkTarget::External) << "";
        QTest::newRow("mail") << "mailto:info@example.org" << int(TLinkTarget::External) << "";
        QTest::newRow("same scheme") << "//cdn.example.org/x.js" << int(TLinkTarget::External) << "";
        QTest::newRow("server path") << "/impressum.htm" << int(TLinkTarget::External) << "";
        QTest::newRow("drive") << "C:\\Bilder\\a.png" << int(TLinkTarget::Local) << "";
        QTest::newRow("file url") << "file:///home/a.png" << int(TLinkTarget::Local) << "";
        QTest::newRow("share") << "\\\\server\\a.png" << int(TLinkTarget::Local) << "";
    }
    void linkTargets()
    {
        QFETCH(QString, href);
        QFETCH(int, type);
        QFETCH(QString, target);
        const TLinkTarget t = ClassifyLink(href);
        QCOMPARE(int(t.Type), type);
        // PageName is compared for page links and Path for all others, where it is empty unless
        // the link is a file.
        QCOMPARE(t.Type == TLinkTarget::Page ? t.PageName : t.Path, target);
    }

    // Files the build writes beside its pages are there, whether built yet or not;
    // other files must be in the site folder, and files outside it are a note.
    void fileLinks()
    {
        // A bare project in the temporary folder, without the fixture's documents. Its site folder
        // is FDir/website, where downloads/plan.pdf exists and downloads/fehlt.pdf does not;
        // daten.pdf lies one level above it.
        qmtest::ResetProject();
        Project().FileDir = FDir->path();
        Project().FileName = "pruefung.tpr";
        TWHTMLPage* page = qmtest::AddPage("Start");
        TWHTMLPage* other = qmtest::AddPage("Zweite");
        checksite::writeFile(FDir->path() + "/website/downloads/plan.pdf", "%PDF");
        checksite::writeFile(FDir->path() + "/daten.pdf", "%PDF");
        // found means the link must draw a finding. Page CSS and script paths, images/logo.png and
        // the existing download are not reported. The missing download and both links above the
        // site are reported.
        const struct {
            const char* link;
            bool found;
        } rows[] = {
            {"css/Zweite.css", false},  {"javascript/Start.js", false}, {"images/logo.png", false},
            {"downloads/plan.pdf", false}, {"downloads/fehlt.pdf", true}, {"../daten.pdf", true},
            {"../fehlt.pdf", true},      {"Zweite.htm", false},
        };
        int n = 0;
        for (const auto& row : rows) {
            ++n;
            // Each link goes on its own label, named Link1, Link2 and so on in row order, so
            // findings can be matched back to the rows.
            checksite::label(page, QString("Link%1").arg(n), 20, 30 * n, "x", row.link);
        }
        // A picture named logo.png on the second page; with it, the link images/logo.png is not
        // reported.
        checksite::place<TWImage>(other, wotImage, 10, 10, 20, 20, "Bild")->WFileName = "bilder/logo.png";
        const TSiteCheckReport report = CheckDocuments({page, other});
        n = 0;
        // Whether a finding exists must equal found; the failure message names the link.
        for (const auto& row : rows)
            QVERIFY2(kindsOf(report, QString("Link%1").arg(++n)).isEmpty() != row.found, row.link);
        // "../daten.pdf" exists but lies outside the site, which gives a finding of its own kind
        // and not a dead link. "../fehlt.pdf" is only a dead link, not also outside.
        QCOMPARE(kindsOf(report, "Link6"), QList<TFindingKind>{TFindingKind::LinkOutsideSite});
        QCOMPARE(kindsOf(report, "Link7"), QList<TFindingKind>{TFindingKind::DeadFileLink});
    }

    // A text fits exactly at the size the editor's auto-size gives it.
    void textFitsAtItsMeasuredSize()
    {
        // Three text components: a plain label, a word-wrapped label 90 wide, and a button.
        qmtest::ResetProject();
        TWHTMLPage* page = qmtest::AddPage("Start");
        auto* plain = checksite::label(page, "Plain", 10, 10, "Ein Text in seinem Feld");
        auto* wrapped = checksite::label(page, "Wrapped", 10, 100, "Ein Text, der umbricht, in seinem Feld");
        wrapped->WWordWrap = true;
        wrapped->WWidth = 90;
        auto* button = checksite::place<TWButton>(page, wotButton, 10, 200, 10, 10, "Knopf");
        button->WText = "Absenden";
        const std::initializer_list<TWPlaceableRectTextObject*> all{plain, wrapped, button};
        // Each is sized to exactly its AutoSizeExtent before any is tested, so a finding can only
        // come from the component being shrunk.
        for (TWPlaceableRectTextObject* c : all) {
            const QSize need = c->AutoSizeExtent();
            c->WWidth = need.width();
            c->WHeight = need.height();
        }
        for (TWPlaceableRectTextObject* c : all) {
            const QSize need = c->AutoSizeExtent();
            // At the measured size, none of the three draws a finding.
            QVERIFY2(CheckDocuments({page}).Findings.isEmpty(), qPrintable(CheckDocuments({page}).Lines().join('\n')));
            // One pixel narrower, then one pixel lower: each must count as too small.
            for (const QSize smaller : {QSize(need.width() - 1, need.height()), QSize(need.width(), need.height() - 1)}) {
                c->WWidth = smaller.width();
                c->WHeight = smaller.height();
                // A wrapped label takes the room it needs by growing, not by widening.
                if (c == wrapped && smaller.width() < need.width())
                    continue;
                // Exactly one TextDoesNotFit is expected for the shrunk component. Turning on
                // WAutoSize makes the check accept the size, and turning it off again readies the
                // component for the next shrink.
                QCOMPARE(kindsOf(CheckDocuments({page}), c->WName), QList<TFindingKind>{TFindingKind::TextDoesNotFit});
                c->WAutoSize = true;
                QVERIFY(CheckDocuments({page}).Findings.isEmpty());
                c->WAutoSize = false;
            }
            // The size is restored before the next component is tested, so the empty-findings
            // check above stays valid.
            c->WWidth = need.width();
            c->WHeight = need.height();
        }
    }

    // Components around a form at 100,100 of 200 × 100 that are not in it.
    void formBorders_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("sentence");
        const QString across = checktexts::AcrossForm("Formular");
        const QString field = checktexts::FieldOnOtherForm("Formular");
        // Reaches from x 250 to 350, over the right edge.
        QTest::newRow("label across the edge") << int(wotLabel) << QRect(250, 120, 100, 30) << true << across;
        QTest::newRow("label on the form") << int(wotLabel) << QRect(120, 120, 50, 30) << false << "";
        // Wholly inside the form but not its child: still an AcrossForm finding, with the sentence
        // about a field on another form.
        QTest::newRow("field on the form") << int(wotEdit) << QRect(120, 120, 50, 30) << true << field;
        // Runs from x 80 to 130, over the left edge.
        QTest::newRow("field across the edge") << int(wotEdit) << QRect(80, 120, 50, 30) << true << across;
        // A picture covering the whole form draws no finding.
        QTest::newRow("picture behind the form") << int(wotImage) << QRect(50, 50, 400, 300) << false << "";
        // Starts exactly at x 300, the form's right edge, so it only touches the form.
        QTest::newRow("label right beside") << int(wotLabel) << QRect(300, 100, 50, 30) << false << "";
    }
    void formBorders()
    {
        QFETCH(int, kind);
        QFETCH(QRect, box);
        QFETCH(bool, found);
        QFETCH(QString, sentence);
        qmtest::ResetProject();
        TWHTMLPage* page = qmtest::AddPage("Start");
        // The form covers x 100 to 300 and y 100 to 200. Its child button is placed relative to
        // it: it spans 150 to 250 across a form 200 wide and 80 to 110 in a form 100 high, so it
        // reaches out but is not reported.
        auto* form = checksite::place<TWForm>(page, wotForm, 100, 100, 200, 100, "Formular");
        // Its own field reaching out of it is its own business.
        checksite::place<TWButton>(page, wotButton, 150, 80, 100, 30, "Eigenes", form)->WText.clear();
        // TWebObjectType(kind) chooses the component, and whichever cast below succeeds adapts it
        // to its kind.
        auto* c = checksite::place<TWRectObject>(page, TWebObjectType(kind), box.left(), box.top(), box.width(),
                                                 box.height(), "Fremd");
        if (auto* text = dynamic_cast<TWPlaceableRectTextObject*>(c))
            text->WText.clear();
        if (auto* image = dynamic_cast<TWImage*>(c))
            image->WFileName = "bild.png";
        QList<TSiteFinding> findings;
        for (const TSiteFinding& f : CheckDocuments({page}).Findings)
            if (f.Kind == TFindingKind::AcrossForm)
                findings.append(f);
        // At most one AcrossForm finding, on "Fremd", with the sentence for its case.
        QCOMPARE(findings.size(), found ? 1 : 0);
        if (found) {
            QCOMPARE(findings[0].Component, QString("Fremd"));
            QCOMPARE(findings[0].Text, sentence);
        }
    }

    // A form outside the page is said once, not again for each of its fields;
    // a field is placed relative to its form.
    void outsideThePage()
    {
        qmtest::ResetProject();
        TWHTMLPage* page = qmtest::AddPage("Start");
        // Left -10 puts the form partly off the page.
        auto* out = checksite::place<TWForm>(page, wotForm, -10, 50, 200, 100, "Draussen");
        // Its field at 5 lies at -5 on the page, but only the form's finding is reported.
        checksite::place<TWEdit>(page, wotEdit, 5, 5, 100, 24, "Feld", out)->WText.clear();
        auto* in = checksite::place<TWForm>(page, wotForm, 300, 50, 200, 100, "Drinnen");
        // From the form at 300, -20 lands at 280, still on the page.
        checksite::place<TWEdit>(page, wotEdit, -20, 5, 100, 24, "Halb", in)->WText.clear();
        // -301 lands at -1, one pixel off the page.
        checksite::place<TWEdit>(page, wotEdit, -301, 5, 100, 24, "Weit", in)->WText.clear();
        const TSiteCheckReport report = CheckDocuments({page});
        QCOMPARE(kindsOf(report, "Draussen"), QList<TFindingKind>{TFindingKind::OutsidePage});
        QVERIFY(kindsOf(report, "Feld").isEmpty());
        QVERIFY(!kindsOf(report, "Halb").contains(TFindingKind::OutsidePage));
        QVERIFY(kindsOf(report, "Weit").contains(TFindingKind::OutsidePage));
        // The first finding in the report is the form's, and its text gives the form's left and
        // top.
        QCOMPARE(report.Findings.first().Text, checktexts::OutsidePage(-10, 50));
    }

    // A form inside a form (a file from before pasting kept them apart) is an
    // error on the inner form, at any depth; forms side by side are fine.
    void nestedForms()
    {
        qmtest::ResetProject();
        TWHTMLPage* page = qmtest::AddPage("Start");
        // Three forms, each inside the previous one, and one beside them.
        auto* outer = checksite::place<TWForm>(page, wotForm, 20, 20, 400, 300, "Aussen");
        auto* inner = checksite::place<TWForm>(page, wotForm, 10, 10, 300, 200, "Innen", outer);
        checksite::place<TWForm>(page, wotForm, 10, 10, 100, 100, "Ganzinnen", inner);
        checksite::place<TWForm>(page, wotForm, 500, 20, 100, 100, "Daneben");
        const TSiteCheckReport report = CheckDocuments({page});
        QList<TSiteFinding> nested;
        for (const TSiteFinding& f : report.Findings)
            if (f.Kind == TFindingKind::NestedForm)
                nested.append(f);
        // One NestedForm error for Innen and one for Ganzinnen, each naming its own enclosing form
        // and not the outermost; Aussen and Daneben draw none.
        QCOMPARE(nested.size(), 2);
        QCOMPARE(nested[0].Component, QStringLiteral("Innen"));
        QCOMPARE(nested[0].Text, checktexts::NestedForm("Aussen"));
        QCOMPARE(nested[0].Level, TFindingLevel::Error);
        QCOMPARE(nested[1].Component, QStringLiteral("Ganzinnen"));
        QCOMPARE(nested[1].Text, checktexts::NestedForm("Innen"));
    }

    // A view without a data source shows nothing; a follower whose previous
    // component shows another data source is not filtered by it.
    void dataViews()
    {
        qmtest::ResetProject();
        // From here on, a data list box is made by newFakeDataView, so the slot sets the bindings
        // directly.
        RegisterComponentClass(wotDataListBox, newFakeDataView);
        TWHTMLPage* page = qmtest::AddPage("Start");
        auto* a = checksite::place<TWDataSource>(page, wotDataSource, 10, 10, 32, 32, "Laender");
        auto* b = checksite::place<TWDataSource>(page, wotDataSource, 50, 10, 32, 32, "Orte");
        // All views share one place; only the name, source and previous component differ.
        auto view = [&](const QString& name, TWDataSource* source, TWPageObject* previous) {
            auto* v = checksite::place<TFakeDataView>(page, wotDataListBox, 100, 10, 32, 32, name);
            v->Source = source;
            v->Previous = previous;
            return v;
        };
        auto* head = view("Land", a, nullptr);
        view("Stadt", a, head);
        // Ort follows Land, which shows Laender, while Ort itself names Orte.
        view("Ort", b, head);
        view("Leer", nullptr, nullptr);
        // A view the data source lists is bound even when it does not say so.
        a->WDataObjects.append(view("Gelistet", nullptr, nullptr));

        const TSiteCheckReport report = CheckDocuments({page});
        // Leer and Ort each draw exactly one finding, and Ort's text names the previous view and
        // both data sources.
        QCOMPARE(kindsOf(report, "Leer"), QList<TFindingKind>{TFindingKind::DataViewWithoutSource});
        QCOMPARE(kindsOf(report, "Ort"), QList<TFindingKind>{TFindingKind::ChainWithOtherSource});
        for (const char* fine : {"Land", "Stadt", "Gelistet"})
            QVERIFY2(kindsOf(report, fine).isEmpty(), fine);
        for (const TSiteFinding& f : report.Findings)
            if (f.Component == "Ort")
                QCOMPARE(f.Text, checktexts::ChainWithOtherSource("Land", "Laender", "Orte"));
        a->WDataObjects.clear();
    }

    // The same with the editor's own views, as the user links them: a copy
    // pasted from a bound view and a view whose source was deleted are unbound.
    void realDataViews()
    {
        qmtest::ResetProject();
        // Registers the editor's real data components in place of the fake one.
        InstallDataComponents();
        TWHTMLPage* page = qmtest::AddPage("Start");
        auto* a = checksite::place<TWDataSource>(page, wotDataSource, 10, 10, 32, 32, "Laender");
        checksite::place<TWDataSource>(page, wotDataSource, 50, 10, 32, 32, "Orte");
        auto* gone = checksite::place<TWDataSource>(page, wotDataSource, 90, 10, 32, 32, "Alt");
        // Fills the previous-component row before the data-source row through the inspector, as a
        // user would; an empty name leaves its row untouched.
        auto view = [&](TWebObjectType kind, const QString& name, const QString& source, const QString& previous) {
            auto* v = checksite::place<TWPosPageObject>(page, kind, 100, 60, 120, 80, name);
            if (!previous.isEmpty())
                qmtest::CommitRow(v, oiiPrevDataObject, previous);
            if (!source.isEmpty())
                qmtest::CommitRow(v, oiiDataSource, source);
            return v;
        };
        view(wotDataListBox, "Land", "Laender", "");
        // Stadt names no source but follows Land; the assertion below shows it bound to Laender
        // through that chain.
        TWPosPageObject* town = view(wotDataListBox, "Stadt", "", "Land");
        view(wotDataLabel, "Ort", "Orte", "Land");
        // A menu item following Stadt is bound through two links.
        view(wotDataMenuItem, "Eintrag", "", "Stadt");
        view(wotDataTableView, "Tabelle", "Orte", "");
        view(wotDataRadioGroup, "Leer", "", "");
        view(wotDataBarChart, "Weg", "Alt", "");
        // Deleting Alt as an undoable action leaves Weg without a source.
        DeleteComponentsRecorded(page, {gone});
        // The double cast reaches TDataViewLink through the real list box class.
        QCOMPARE(static_cast<const TDataViewLink*>(static_cast<TWDataListBox*>(town))->BoundDataSource(),
                 static_cast<const TWDataSource*>(a));
        // A copy of Stadt, pasted on the page and renamed Kopie; the check below finds it unbound.
        QVERIFY(CopyComponents({town}));
        PasteComponents(page).value(0)->SetName("Kopie");

        const TSiteCheckReport report = CheckDocuments({page});
        for (const char* unbound : {"Leer", "Weg", "Kopie"})
            QVERIFY2(kindsOf(report, unbound) == QList<TFindingKind>{TFindingKind::DataViewWithoutSource}, unbound);
        QCOMPARE(kindsOf(report, "Ort"), QList<TFindingKind>{TFindingKind::ChainWithOtherSource});
        for (const TSiteFinding& f : report.Findings)
            if (f.Component == "Ort")
                QCOMPARE(f.Text, checktexts::ChainWithOtherSource("Land", "Laender", "Orte"));
        for (const char* fine : {"Land", "Stadt", "Eintrag", "Tabelle"})
            QVERIFY2(kindsOf(report, fine).isEmpty(), fine);
    }

    // Building offers the check while the project changed since the last one;
    // found errors stop the build unless the user wants it anyway.
    void buildOffersTheCheck()
    {
        openClosed();
        OpenAllDocuments();
        FHost->Reset();
        // show stands in for the report window: it counts how often a report is shown and requires
        // each shown report to have errors.
        int shown = 0;
        auto show = [&](const TSiteCheckReport& r) {
            ++shown;
            QVERIFY(r.HasErrors());
        };
        const QString site = FDir->path() + "/website";

        // The fake host answers in queue order: Yes to running the check, then No to building
        // despite the 8 errors. So nothing is built and no site folder appears.
        FHost->Answers = {TMsgResult::Yes, TMsgResult::No};
        QVERIFY(!BuildWebsiteWithCheck(false, show));
        QCOMPARE(shown, 1);
        QCOMPARE(FHost->Messages, (QStringList{checktexts::CheckBeforeBuild, checktexts::BuildDespiteErrors(8)}));
        QVERIFY(!QFileInfo::exists(site));

        // Checked, nothing changed since: no question.
        FHost->Reset();
        BuildWebsiteWithCheck(false, show);
        QVERIFY(!FHost->Messages.contains(checktexts::CheckBeforeBuild));
        // This time Start.htm is written.
        QVERIFY(QFileInfo::exists(site + "/Start.htm"));

        // Marking a page modified makes the check due again, and Cancel to the question stops the
        // build before anything is written.
        Project().SetModified(Project().PageList.first(), true);
        FHost->Reset();
        FHost->Answers = {TMsgResult::Cancel};
        QFile::remove(site + "/Start.htm");
        QVERIFY(!BuildWebsiteWithCheck(false, show));
        QCOMPARE(FHost->Messages, QStringList{checktexts::CheckBeforeBuild});
        QVERIFY(!QFileInfo::exists(site + "/Start.htm"));

        FHost->Reset();
        // No to the check builds without it, so the report is not shown again and shown stays at
        // 1.
        FHost->Answers = {TMsgResult::No};
        BuildWebsiteWithCheck(false, show);
        QCOMPARE(FHost->Messages.first(), checktexts::CheckBeforeBuild);
        QVERIFY(QFileInfo::exists(site + "/Start.htm"));
        QCOMPARE(shown, 1);
    }
};

QM_TEST_MAIN(TestSiteCheck)
#include "tst_sitecheck.moc"

// Pages everyone can use, as the generator writes them: names of fields and
// the labels written for them, headings, picture texts, header cells, chart
// texts, the reading order with its landmarks and stacking, and the notes
// the site check gives about what only the user can mend.

#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>

#include "base/helpers.h"
#include "model/barchart.h"
#include "model/formcomponents.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/projectfile.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/sitecheck.h"
#include "website/sitecheck_access.h"

namespace {

// Creates a component of kind on doc, inside in when given, with a 100×30 box by default, and
// casts it to T without a check.
template <class T>
T* add(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w = 100, int h = 30, TWObject* in = nullptr)
{
    return static_cast<T*>(doc->CreateComponent(kind, in ? in : doc, left, top, w, h, false));
}

// The page's HTML and its style sheet, each joined with \n so that tests can match across lines;
// page styles come before component styles.
struct Page {
    QString html;
    QString css;
};

Page generate(TWHTMLWindow& page)
{
    // A builder rooted in the project folder generates just this one page, and its line buffers
    // are read straight afterwards.
    TWebsiteBuilder b(Project().FileDir);
    b.GeneratePage(page);
    return {b.HTMLLines.Lines().join('\n'), (b.PageStyleLines.Lines() + b.ComponentStyleLines.Lines()).join('\n')};
}

// The start tag of the element with this id.
QString startTag(const QString& html, const QString& id)
{
    // Matches the first start tag with a lowercase name, at least one attribute and id="…" among
    // them; the id is escaped so that it matches literally. Without a match the result is an empty
    // string.
    const QRegularExpression tag("<[a-z0-9]+ [^>]*id=\"" + QRegularExpression::escape(id) + "\"[^>]*>");
    return tag.match(html).captured(0);
}

// The z-index the style sheet gives an id (0: none).
int zIndexOf(const QString& css, const QString& id)
{
    // Only a block whose first declaration is z-index counts: for Kopf it finds "#Kopf
    // {\nz-index:3;" and returns 3. Without such a block the capture is empty and toInt gives 0.
    const QRegularExpression block('#' + QRegularExpression::escape(id) + " \\{\nz-index:(\\d+);");
    return block.match(css).captured(1).toInt();
}

}  // namespace

// Each test starts from a reset project with one page, Startseite, kept in page; the fake host is
// installed before the reset.
class TestAccess : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        page = qmtest::AddPage("Startseite");
    }

    // One form holds two labels and fields of each kind, each pointing at a label in a different
    // way, so that one generation shows every naming rule.
    void fieldsAreNamedByTheirLabels()
    {
        auto* form = add<TWForm>(page, wotForm, 10, 10, 600, 400);
        auto* nameLabel = add<TWLabel>(page, wotLabel, 5, 5, 100, 20, form);
        nameLabel->SetName("LName");
        nameLabel->WText = "Ihr \"Name\"";
        auto* heading = add<TWLabel>(page, wotLabel, 5, 200, 100, 20, form);
        heading->SetName("LKopf");
        heading->WHeading = 3;
        auto* edit = add<TWEdit>(page, wotEdit, 120, 5, 100, 20, form);
        edit->SetName("Name");
        edit->WCaptionLabel = "LName";
        auto* list = add<TWListBox>(page, wotListBox, 120, 40, 100, 60, form);
        list->SetName("Wahl");
        list->WCaptionLabel = "LName";  // the label is written for the first field alone
        auto* memo = add<TWMemo>(page, wotMemo, 120, 110, 100, 60, form);
        memo->SetName("Text");
        memo->WCaptionLabel = "LKopf";  // a heading is no <label>
        auto* bare = add<TWEdit>(page, wotEdit, 250, 5, 100, 20, form);
        bare->SetName("Ohne");
        bare->WCaptionLabel = "Fehlt";  // a label the page does not have
        auto* box = add<TWCheckBox>(page, wotCheckBox, 250, 40, 100, 20, form);
        box->SetName("Haken");
        box->WText = "Ja, bitte";
        auto* mute = add<TWCheckBox>(page, wotCheckBox, 250, 70, 100, 20, form);
        mute->SetName("Stumm");
        mute->WText = "";
        auto* group = add<TWRadioGroup>(page, wotRadioGroup, 250, 100, 100, 60, form);
        group->SetName("Farbe");
        group->WCaptionLabel = "LName";
        group->SetItems({{"Rot", "r", false, false}, {"", "leer", false, false}});

        const Page out = generate(*page);
        // The plain label becomes a <label> for the first field that names it; that input's id is
        // Name-feld, so for points there.
        QCOMPARE(startTag(out.html, "LName"), QStringLiteral("<label id=\"LName\" for=\"Name-feld\">"));
        QVERIFY(out.html.contains("</label>\n"));
        QCOMPARE(startTag(out.html, "LKopf"), QStringLiteral("<h3 id=\"LKopf\">"));
        QVERIFY(out.css.contains("#LKopf {\nmargin:0;\n}"));
        QVERIFY(startTag(out.html, "Name-feld").startsWith("<input id=\"Name-feld\" name=\"Name\""));
        QVERIFY(!startTag(out.html, "Name-feld").contains("aria-"));
        // The later field naming the same label, the field naming a heading and the field naming a
        // missing label get aria attributes instead: labelledby for the two present labels,
        // aria-label with the field's own name for the missing one.
        QVERIFY(startTag(out.html, "Wahl").contains(" aria-labelledby=\"LName\""));
        QVERIFY(startTag(out.html, "Text").contains(" aria-labelledby=\"LKopf\""));
        QVERIFY(startTag(out.html, "Ohne-feld").contains(" aria-label=\"Ohne\""));
        // A box is named by its own text; without one, by its name.
        QVERIFY(out.html.contains("<label><input id=\"Haken-feld\" type=\"checkbox\""));
        QVERIFY(!startTag(out.html, "Haken-feld").contains("aria-"));
        QVERIFY(startTag(out.html, "Stumm-feld").contains(" aria-label=\"Stumm\""));
        // A radio group is a fieldset named by its label's text; each button by its own.
        QVERIFY(out.html.contains("<fieldset class=\"qm-gruppe\"><legend class=\"qm-sr\">Ihr \"Name\"</legend>\n"
                                  "<table id=\"Farbe\">"));
        QVERIFY(out.html.contains("<tr><td><label><input type=\"radio\" name=\"" + group->WGroup + "\" value=\"r\">Rot"
                                  "</label></td></tr>"));
        // The radio item with empty text is named by its value, leer.
        QVERIFY(out.html.contains("value=\"leer\" aria-label=\"leer\">"));
        QVERIFY(out.css.contains(".qm-sr {") && out.css.contains(".qm-gruppe {\nborder:0;"));
    }

    void picturesSayWhatTheyShow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decorative");
        QTest::addColumn<QString>("alt");  // the attribute as written, or empty for none
        // A non-blank text always gives alt with that text; blank text gives alt="" only when
        // decorative, and otherwise no alt at all.
        QTest::newRow("text") << "Ein Haus" << false << " alt=\"Ein Haus\"";
        QTest::newRow("text wins over decorative") << "Ein Haus" << true << " alt=\"Ein Haus\"";
        // All five characters are escaped: quote, ampersand, less-than, greater-than and
        // apostrophe.
        QTest::newRow("escaped") << "\"A\" & <B>'s" << false << " alt=\"&quot;A&quot; &amp; &lt;B&gt;&#39;s\"";
        QTest::newRow("decorative") << "" << true << " alt=\"\"";
        QTest::newRow("blank text, decorative") << "  " << true << " alt=\"\"";
        QTest::newRow("neither") << "" << false << "";
    }

    void picturesSayWhatTheyShow()
    {
        QFETCH(QString, text);
        QFETCH(bool, decorative);
        QFETCH(QString, alt);
        // A saved project folder is needed so that the picture file is found; the expected src
        // shows it copied under images/.
        sitetest::TSavedProject prj;
        QVERIFY(qmtest::WriteBytes(prj.Dir.path() + "/bild.png", qmtest::PngPicture(4, 4)));
        auto* image = add<TWImage>(page, wotImage, 10, 10);
        image->WFileName = "bild.png";
        image->WAltText = text;
        image->WDecorative = decorative;
        const Page out = generate(*page);
        QVERIFY2(out.html.contains("<img src=\"images/bild.png\"" + alt + ">"), qPrintable(out.html));
    }

    void readingOrderLandmarksAndStacking()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Rahmen");
        TWHTMLPage* p = qmtest::AddPage("Inhalt", "Rahmen");
        // Made in an order other than the reading order; the side label
        // stands beside the page's own components. Named by their place.
        const struct {
            TWHTMLWindow* doc;
            int left, top, w, h;
            const char* place;
        } made[] = {
            {tpl, 0, 500, 800, 30, "Fuss"}, {tpl, 600, 120, 100, 200, "Seite"}, {tpl, 400, 0, 60, 60, "Logo"},
            {tpl, 0, 0, 800, 60, "Kopf"},   {p, 300, 300, 100, 30, "Unten"},   {p, 20, 100, 100, 30, "Oben"},
            {p, 20, 300, 100, 30, "Links"},
        };
        for (const auto& m : made)
            add<TWLabel>(m.doc, wotLabel, m.left, m.top, m.w, m.h)->WText = m.place;
        // Template components appear in the page as copies with other names, so each is matched
        // back to its place by position; a size of 7 shows that every one of the seven was found.
        QHash<QString, QString> placeOf;  // the page's component name → its place
        for (TWPageObject* c : p->IncludedComponents) {
            const auto* r = static_cast<TWRectObject*>(c);
            for (const auto& m : made)
                if (r->WLeft == m.left && r->WTop == m.top)
                    placeOf.insert(c->WName, m.place);
        }
        QCOMPARE(placeOf.size(), 7);

        const Page out = generate(*p);
        QStringList order;
        // Collects regions and divs in document order: a region without an id is recorded by its
        // tag, a div with an id by the place of its component.
        const QRegularExpression tag("<(header|main|footer|div)(?: id=\"([A-Za-z0-9_]+)\")?");
        for (auto it = tag.globalMatch(out.html); it.hasNext();) {
            const auto m = it.next();
            order.append(m.captured(2).isEmpty() ? m.captured(1) : placeOf.value(m.captured(2)));
        }
        // Within each region the expected order is by top, then left: Kopf (0,0), Logo (400,0),
        // Seite (600,120); then Oben (20,100), Links (20,300), Unten (300,300).
        QCOMPARE(order, (QStringList{"header", "Kopf", "Logo", "Seite", "main", "Oben", "Links", "Unten", "footer",
                                     "Fuss"}));
        // The stacking is the order they were made in: overlaps look as designed.
        for (int i = 0; i < p->IncludedComponents.size(); ++i)
            QCOMPARE(zIndexOf(out.css, p->IncludedComponents[i]->WName), i + 1);
    }

    // The page has only its template's label and no component of its own: it gets neither header
    // nor footer, and main stays empty.
    void pageWithoutOwnComponentsHasOnlyMain()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Rahmen");
        add<TWLabel>(tpl, wotLabel, 0, 0, 800, 60)->SetName("Kopf");
        TWHTMLPage* p = qmtest::AddPage("Leer", "Rahmen");
        const Page out = generate(*p);
        QVERIFY(!out.html.contains("<header>") && !out.html.contains("<footer>"));
        QVERIFY(out.html.contains("<main>\n</main>"));
        QVERIFY(out.html.contains("<html lang=\"de\">"));
        // No icon of the project: the page asks for none.
        QVERIFY(out.html.contains("<link rel=\"icon\" href=\"data:,\">"));
    }

    void projectIconIsCopiedAndLinked()
    {
        sitetest::TSavedProject prj;
        QVERIFY(QDir().mkpath(prj.Dir.path() + "/bilder"));
        QVERIFY(qmtest::WriteBytes(prj.Dir.path() + "/bilder/sonne 1.png", qmtest::PngPicture(16, 16)));
        Project().IconFile = "bilder/sonne 1.png";
        // BuildProjectWebsite writes the whole site into the saved folder's website subfolder, and
        // ReadGenerated checks encoding and line ends as it reads.
        QVERIFY(BuildProjectWebsite());
        QVERIFY(sitetest::ReadGenerated(prj.Site() + "/Startseite.htm")
                    .contains("<link rel=\"icon\" href=\"images/sonne%201.png\">"));
        QCOMPARE(qmtest::ReadBytes(prj.Site() + "/images/sonne 1.png"), qmtest::PngPicture(16, 16));
        // The project file keeps it; a project without one keeps the file it had.
        const QString file = prj.Dir.path() + "/Test.tpr";
        QVERIFY(SaveProject(Project()));
        // Either form is accepted, since the JSON writer may escape the slash.
        QVERIFY(qmtest::ReadBytes(file).contains("\"icon\": \"bilder\\/sonne 1.png\"")
                || qmtest::ReadBytes(file).contains("\"icon\": \"bilder/sonne 1.png\""));
        // Clearing before loading shows that the value comes back from the file.
        Project().IconFile.clear();
        QVERIFY(LoadProject(Project(), file));
        QCOMPARE(Project().IconFile, QStringLiteral("bilder/sonne 1.png"));
        Project().IconFile.clear();
        QVERIFY(SaveProject(Project()));
        // Saved without an icon, the key is left out rather than written empty.
        QVERIFY(!qmtest::ReadBytes(file).contains("\"icon\""));
        // A file that is no picture is left out, and the page asks for none.
        QVERIFY(qmtest::WriteBytes(prj.Dir.path() + "/notiz.txt", "kein Bild"));
        Project().IconFile = "notiz.txt";
        QVERIFY(BuildProjectWebsite());
        QVERIFY(sitetest::ReadGenerated(prj.Site() + "/Startseite.htm").contains("<link rel=\"icon\" href=\"data:,\">"));
    }

    void tablesHaveHeaderCellsAndNoOldAttributes()
    {
        auto* table = add<TWTable>(page, wotTable, 10, 10, 200, 100);
        table->WRowCount = 2;
        table->WColCount = 2;
        table->ResizeContent();
        table->WContent = {{"Tag", "Zeit"}, {"Mo", "8"}};
        table->WHeaderRow = true;
        table->WGridLineRules = TGridLineRules::groups;
        table->WBorderRules = TBorderRules::lhs;
        const Page out = generate(*page);
        QVERIFY(out.html.contains("<table id=\"Tabelle1\">"));
        // With WHeaderRow on, the first row becomes th cells scoped to their columns, and the rest
        // stay td.
        QVERIFY(out.html.contains("<th scope=\"col\">Tag</th>\n<th scope=\"col\">Zeit</th>"));
        QVERIFY(out.html.contains("<td>Mo</td>"));
        QVERIFY(out.css.contains("#Tabelle1 th {\nfont-weight:inherit;\ntext-align:inherit;"));
        // The lhs rule leaves only the left side solid, in the top, right, bottom, left order of
        // border-style.
        QVERIFY(out.css.contains("border-style:hidden hidden hidden solid;"));
        QVERIFY(out.css.contains("#Tabelle1 > tbody {"));
        // The box that holds the table stands on the page: it takes the stacking.
        QCOMPARE(zIndexOf(out.css, "Tabelle1-box"), 1);
        QCOMPARE(zIndexOf(out.css, "Tabelle1"), 0);
        // With the header row switched off there is no th cell at all.
        table->WHeaderRow = false;
        QVERIFY(!generate(*page).html.contains("<th"));
    }

    void listEntriesAndChartsHoldText()
    {
        auto* list = add<TWListBox>(page, wotListBox, 10, 10, 100, 60);
        TWListBoxItem* item = list->AddItem();
        item->WText = "Zwei\r\nZeilen";
        auto* chart = add<TWBarChart>(page, wotBarChart, 10, 100, 300, 200);
        chart->WHeaderText = "Umsatz";
        chart->SetDataItems({{"Mo", 12.5, 0}, {"Di", 3, 0}});
        const Page out = generate(*page);
        // The CR LF inside an item's text becomes a single space in the option.
        QVERIFY(out.html.contains(">Zwei Zeilen</option>"));
        const QString canvas = startTag(out.html, chart->WName);
        // The label starts with the header text, then each bar as "name: value"; 12.5 is matched
        // only up to 12, so the decimal separator is left to the check below.
        QVERIFY2(canvas.contains(" role=\"img\" aria-label=\"Umsatz. Mo: 12") && canvas.contains("Di: 3\""),
                 qPrintable(canvas));
        QVERIFY(!out.html.contains("language="));
        // The values read as the chart writes them, with the project's separator.
        Project().DecimalSeparator = u',';
        const QString comma = startTag(generate(*page).html, chart->WName);
        QVERIFY2(comma.contains("Mo: 12,5"), qPrintable(comma));
    }

    void contrastFollowsTheFormula_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<double>("ratio");
        // The expected ratios are (lighter + 0.05) / (darker + 0.05) of relative luminance: black
        // on white gives 1.05 / 0.05 = 21.
        QTest::newRow("black on white") << int(clBlack) << int(clWhite) << 21.0;
        QTest::newRow("same") << int(clRed) << int(clRed) << 1.0;
        QTest::newRow("order does not matter") << int(clWhite) << int(clBlack) << 21.0;
        // 119/255 ≈ 0.467 linearises to about 0.1845, so 1.05 / 0.2345 ≈ 4.478.
        QTest::newRow("grey 777 on white") << int(MakeColor(0x77, 0x77, 0x77)) << int(clWhite) << 4.478;
        QTest::newRow("blue on black") << int(clBlue) << int(clBlack) << 2.444;
        // 10/255 ≈ 0.0392 lies below the knee, so it is divided by 12.92 instead of raised to 2.4:
        // luminance ≈ 0.00304, ratio ≈ 0.05304 / 0.05 ≈ 1.061.
        QTest::newRow("dark channel below the knee") << int(MakeColor(10, 10, 10)) << int(clBlack) << 1.061;
    }

    void contrastFollowsTheFormula()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(double, ratio);
        // The expected values have three decimals, so a tolerance of 0.005 covers their rounding.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.005, qPrintable(QString::number(ContrastRatio(a, b))));
    }

    void siteCheckNotesWhatOnlyTheUserCanMend()
    {
        sitetest::TSavedProject prj;
        QVERIFY(qmtest::WriteBytes(prj.Dir.path() + "/bild.png", qmtest::PngPicture(4, 4)));
        auto* image = add<TWImage>(page, wotImage, 10, 10);
        image->WFileName = "bild.png";
        auto* adorning = add<TWImage>(page, wotImage, 10, 60);
        adorning->WFileName = "bild.png";
        adorning->WDecorative = true;
        auto* pale = add<TWLabel>(page, wotLabel, 10, 120);
        // 0x99 on white gives about 2.85:1, below what normal text needs.
        pale->WTextColor = MakeColor(0x99, 0x99, 0x99);
        pale->WBackgroundColor = clWhite;
        auto* large = add<TWLabel>(page, wotLabel, 10, 160);
        large->WTextColor = MakeColor(0x88, 0x88, 0x88);  // 3.5:1 suffices for 24 pixels
        large->WBackgroundColor = clWhite;
        large->WFontSize = 24;
        auto* edit = add<TWEdit>(page, wotEdit, 10, 200);
        auto* link = add<TWLabel>(page, wotLabel, 10, 240);
        link->WLinkURL = "javascript:alert(1)";
        auto* area = add<TWText2>(page, wotText2, 10, 280);
        area->WLinkUnderline = false;  // blue links in black text: colour alone

        // Findings are grouped by component name; a finding about the page as a whole has an empty
        // name, which is where NoMainHeading is looked up.
        const TSiteCheckReport report = CheckDocuments({page});
        QMultiHash<QString, TFindingKind> found;
        for (const TSiteFinding& f : report.Findings)
            found.insert(f.Component, f.Kind);
        // The picture with no text is noted, while the decorative one is not.
        QCOMPARE(found.values(image->WName), QList<TFindingKind>{TFindingKind::PictureWithoutText});
        QVERIFY(!found.contains(adorning->WName));
        QCOMPARE(found.values(pale->WName), QList<TFindingKind>{TFindingKind::LowContrast});
        QVERIFY(!found.contains(large->WName));
        QCOMPARE(found.values(edit->WName), QList<TFindingKind>{TFindingKind::FieldWithoutLabel});
        QVERIFY(found.values(link->WName).contains(TFindingKind::ScriptLink));
        QVERIFY(found.values(area->WName).contains(TFindingKind::LinksByColourOnly));
        QVERIFY(found.values(QString()).contains(TFindingKind::NoMainHeading));
        for (const TSiteFinding& f : report.Findings)
            QCOMPARE(f.Level, f.Kind == TFindingKind::ScriptLink ? TFindingLevel::Error : TFindingLevel::Note);

        // Mended, the notes go.
        image->WAltText = "Ein Bild";
        // 0x59 on white gives about 7.0:1, enough for normal text.
        pale->WTextColor = MakeColor(0x59, 0x59, 0x59);
        // The edit is now named by a label of the page, and the large label becoming heading 1
        // gives the page its main heading.
        edit->WCaptionLabel = pale->WName;
        large->WHeading = 1;
        link->WLinkURL = "Startseite.htm";
        area->WLinkUnderline = true;
        QCOMPARE(CheckDocuments({page}).Findings.size(), 0);
    }
};

QM_TEST_MAIN(TestAccess)
#include "tst_access.moc"

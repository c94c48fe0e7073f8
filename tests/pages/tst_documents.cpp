/*
 * Exercises pages and templates of a project through their inspector rows. Each test builds
 * documents with the qmtest helpers on a fresh fake host and project, commits row texts as the
 * inspector would, and checks the resulting fields. Covered are the default rows of a new page,
 * the cache-time text in both directions, and how titles and keywords pass down a template chain.
 * Also covered are how template components are copied into dependent pages under prefixed names
 * and follow later edits and deletions, the template pick list that rules out cycles, and the
 * rules for renaming pages and templates.
 */
#include "testsupport.h"

#include "model/formcomponents.h"
#include "base/helpers.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

using Mode = TTextPropertyPassMode;
// Registers the pass-mode enum with Qt's meta-type system, which QTest::addColumn<Mode> and QFETCH
// need in order to carry it as test data.
Q_DECLARE_METATYPE(TTextPropertyPassMode)

class TestDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so every test starts from a newly installed fake host and an
    // emptied project.
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void newPageRows()
    {
        TWHTMLPage* page = qmtest::AddPage("Startseite");
        // Fills the inspector with the page's rows. The checks read the defaults of a new page: a
        // cache time of one day (86400 seconds), and colour rows written as a padded hex value
        // followed by the colour name.
        page->SetValueEditor();
        QCOMPARE(Inspector().ValueOf(oiiExpireSeconds), QStringLiteral("1 Tag"));
        QCOMPARE(Inspector().ValueOf(oiiRobots), QStringLiteral("Ja"));
        QCOMPARE(Inspector().ValueOf(oiiBGColor), QStringLiteral("       FFFFFF White"));
        QCOMPARE(Inspector().ValueOf(oiiTextColor), QStringLiteral("       000000 Black"));
        QCOMPARE(Inspector().ValueOf(oiiTitel), QStringLiteral("Meine Homepage"));
    }

    // Each row pairs a second count with the text the page window writes for it. The rows show the
    // largest unit that divides the count exactly being chosen: 90 is no whole number of minutes
    // and stays in seconds, 120 becomes 2 minutes, and 0, which every unit divides, comes out in
    // years.
    void cacheTimeText_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << 90u << "90 Sekunden";
        QTest::newRow("minutes") << 120u << "2 Minuten";
        QTest::newRow("hours") << 7200u << "2 Stunden";
        // One of a unit is named as the cache-time editor writes it.
        QTest::newRow("one second") << 1u << "1 Sekunde";
        QTest::newRow("one hour") << 3600u << "1 Stunde";
        QTest::newRow("day") << 86400u << "1 Tag";
        QTest::newRow("days") << 172800u << "2 Tage";
        QTest::newRow("year") << 31536000u << "1 Jahr";
        QTest::newRow("zero") << 0u << "0 Jahre";
    }
    void cacheTimeText()
    {
        QFETCH(uint, seconds);
        QFETCH(QString, text);
        // ExpireText is static, so no page is needed for this check.
        QCOMPARE(TWHTMLWindow::ExpireText(seconds), text);
    }

    // The cache-time and robots rows are read back from their texts. "2 Jahre" gives 2 × 31536000
    // = 63072000 seconds, and "Nur Folgeseiten" sets the follow flag while clearing the index
    // flag.
    void cacheTimeRowSetsSeconds()
    {
        TWHTMLPage* page = qmtest::AddPage("Startseite");
        qmtest::CommitRow(page, oiiExpireSeconds, "2 Jahre");
        QCOMPARE(page->WExpireSeconds, 2u * 31536000u);
        qmtest::CommitRow(page, oiiExpireSeconds, "1 Stunde");
        QCOMPARE(page->WExpireSeconds, 3600u);
        qmtest::CommitRow(page, oiiRobots, "Nur Folgeseiten");
        QVERIFY(page->WRobotsFollow);
        QVERIFY(!page->WRobotsIndex);
    }

    // The template's own title is always "Firma", so each row gives the pass mode, the page's own
    // title and the title the page should end up with. In default mode the page's own text wins
    // unless it is empty; in replace mode the template's text wins even over a non-empty own text.
    void passModes_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("ownTitle");
        QTest::addColumn<QString>("title");
        // Joined texts get one blank between them where neither brings one.
        QTest::newRow("before") << Mode::before_text << "Kontakt" << "Firma Kontakt";
        QTest::newRow("after") << Mode::after_text << "Kontakt" << "Kontakt Firma";
        QTest::newRow("before, own text with a blank") << Mode::before_text << " - Kontakt" << "Firma - Kontakt";
        QTest::newRow("after, own text with a blank") << Mode::after_text << "Kontakt | " << "Kontakt | Firma";
        QTest::newRow("before without own text") << Mode::before_text << "" << "Firma";
        QTest::newRow("default with own") << Mode::default_text << "Kontakt" << "Kontakt";
        QTest::newRow("default without own") << Mode::default_text << "" << "Firma";
        QTest::newRow("replace") << Mode::replace_text << "Kontakt" << "Firma";
    }
    void passModes()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, ownTitle);
        QFETCH(QString, title);
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        // The page is built on the template, so the template's title row reaches it as the
        // inherited text and mode.
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage1");
        // Each row is committed while its own document is the active page object: the page first,
        // then the template.
        Project().ActPageObject = page;
        qmtest::CommitRow(page, oiiTitel, ownTitle);
        Project().ActPageObject = tpl;
        qmtest::CommitRow(tpl, oiiTitel, "Firma");
        // The pass mode is chosen by its list text, indexed by the enum value, so the order of
        // WPassModeList has to match the order of TTextPropertyPassMode.
        qmtest::CommitRow(tpl, oiiTitlePassMode, TWHTMLTemplate::WPassModeList()[int(mode)]);
        // A change on the template is stored on the page as its inherited text and mode, and it
        // marks the page modified.
        QCOMPARE(page->WTitlePrevRealText, QStringLiteral("Firma"));
        QCOMPARE(page->WTitlePrevPassMode, mode);
        QCOMPARE(page->CombinedTitle(), title);
        QVERIFY(page->Modified);
    }

    // Two templates form a chain, Vorlage2 built on Vorlage1 and the page on Vorlage2, and each
    // level gets its own title and pass mode.
    void passedTextsFollowTheChain()
    {
        TWHTMLTemplate* t1 = qmtest::AddTemplate("Vorlage1");
        TWHTMLTemplate* t2 = qmtest::AddTemplate("Vorlage2", "Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage2");
        qmtest::CommitRow(t2, oiiTitel, "B");
        qmtest::CommitRow(t2, oiiTitlePassMode, "davor");
        qmtest::CommitRow(t1, oiiTitel, "A");
        qmtest::CommitRow(t1, oiiTitlePassMode, "danach");
        // Each level sees what its template passes: Vorlage2 receives A, and the page receives B
        // combined with A, joined by one blank.
        QCOMPARE(t2->WTitlePrevRealText, QStringLiteral("A"));
        QCOMPARE(page->WTitlePrevRealText, QStringLiteral("B A"));
        // Keywords combine as lists.
        qmtest::CommitRow(t1, oiiKeywords, "x, y");
        qmtest::CommitRow(page, oiiKeywords, "z");
        // The template's comma-separated keywords come out as separate entries, and the page's own
        // keyword follows them; Vorlage2 adds none.
        QCOMPARE(page->CombinedKeywords(), (QStringList{"x", "y", "z"}));
    }

    // A template component is mirrored into every document built on that template, whether
    // directly or through another template.
    void componentsOfTemplatesAreCopiedAndFollowChanges()
    {
        TWHTMLTemplate* t1 = qmtest::AddTemplate("Vorlage1");
        qmtest::AddTemplate("Vorlage2", "Vorlage1");
        TWHTMLPage* p1 = qmtest::AddPage("Seite1", "Vorlage1");
        TWHTMLPage* p2 = qmtest::AddPage("Seite2", "Vorlage2");
        Project().ActPageObject = t1;
        // Cleared so the check below can show that creating a component in the template does not
        // mark the dependent pages modified.
        p1->Modified = p2->Modified = false;
        auto* label = dynamic_cast<TWLabel*>(t1->CreateComponent(wotLabel, t1, 5, 6, 50, 20, true));
        QVERIFY(label);
        // A copy's name is the chain of template names, from the component's template down to the
        // page's own template, followed by the original name. One level gives Vorlage1_Textfeld1;
        // two levels give Vorlage1_Vorlage2_Textfeld1.
        auto* copy1 = dynamic_cast<TWLabel*>(p1->GetPageComponent("Vorlage1_Textfeld1"));
        auto* copy2 = dynamic_cast<TWLabel*>(p2->GetPageComponent("Vorlage1_Vorlage2_Textfeld1"));
        QVERIFY(copy1 && copy2);
        QVERIFY(copy1->IsFromTemplate && copy2->IsFromTemplate);
        QCOMPARE(copy1->FromTemplateName, QStringLiteral("Vorlage1"));
        QVERIFY(!p1->Modified && !p2->Modified);

        // Rows committed on the original are passed to both copies, including the one two levels
        // down.
        qmtest::CommitRow(label, oiiTextColor, ColorRowText(clRed));
        qmtest::CommitRow(label, oiiText, "Hallo");
        for (TWLabel* copy : {copy1, copy2}) {
            QCOMPARE(copy->WTextColor, clRed);
            QCOMPARE(copy->WText, QStringLiteral("Hallo"));
        }
        // Names are never passed on.
        qmtest::CommitRow(label, oiiName, "Gruss");
        QCOMPARE(copy1->WName, QStringLiteral("Vorlage1_Textfeld1"));
    }

    // A component drawn into a form of a template is copied into the copy of that form, not onto
    // the page itself. Its copied name carries the template prefix but not the form's name.
    void labelInAFormOfATemplateLandsInTheFormsCopy()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage1");
        auto* form = tpl->CreateComponent(wotForm, tpl, 0, 0, 300, 200, true);
        tpl->CreateComponent(wotLabel, form, 10, 10, 50, 20, true);
        auto* formCopy = dynamic_cast<TWForm*>(page->GetPageComponent("Vorlage1_Formular1"));
        auto* labelCopy = page->GetPageComponent("Vorlage1_Textfeld1");
        QVERIFY(formCopy && labelCopy);
        QCOMPARE(labelCopy->Parent, formCopy);
        QVERIFY(formCopy->IncludedComponents.contains(labelCopy));
        QVERIFY(!page->IncludedComponents.contains(labelCopy));
    }

    void deletingInATemplateDeletesTheCopies()
    {
        TWHTMLTemplate* t1 = qmtest::AddTemplate("Vorlage1");
        qmtest::AddTemplate("Vorlage2", "Vorlage1");
        TWHTMLPage* p1 = qmtest::AddPage("Seite1", "Vorlage1");
        TWHTMLPage* p2 = qmtest::AddPage("Seite2", "Vorlage2");
        auto* label = t1->CreateComponent(wotLabel, t1, 5, 6, 50, 20, true);
        // Before the delete, the page two levels down holds exactly one copy.
        QCOMPARE(p2->PageComponents.size(), 1);
        // Deleting the original removes its copies from the dependent pages; for Seite2 this
        // covers both PageComponents and the page's own IncludedComponents.
        t1->DeleteComponent(label);
        QVERIFY(t1->PageComponents.isEmpty());
        QVERIFY(p1->PageComponents.isEmpty());
        QVERIFY(p2->PageComponents.isEmpty());
        QVERIFY(p2->IncludedComponents.isEmpty());
    }

    void templatePickListOffersNoCycle()
    {
        // Vorlage1 is the root of the chain Vorlage1, Vorlage2, Vorlage3, and Vorlage4 stands
        // apart from it.
        TWHTMLTemplate* t1 = qmtest::AddTemplate("Vorlage1");
        qmtest::AddTemplate("Vorlage2", "Vorlage1");
        qmtest::AddTemplate("Vorlage3", "Vorlage2");
        qmtest::AddTemplate("Vorlage4");
        t1->SetValueEditor();
        // The pick list leaves out the template itself and both of its successors, since choosing
        // any of them would close a cycle. Only the empty entry and the unrelated Vorlage4 remain.
        QCOMPARE(t1->WTemplateNameList, (QStringList{"", "Vorlage4"}));
        QCOMPARE(t1->GetSuccessorTemplates(), (QStringList{"Vorlage2", "Vorlage3"}));
        // A used template cannot be renamed.
        QVERIFY(Inspector().ItemAt(Inspector().FindRow(oiiName))->ReadOnly);
    }

    void renamingDocuments()
    {
        // Takes the fake host so that its beeps and messages can be counted.
        TFakeHost& host = qmtest::InstallFakeHost();
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        qmtest::AddPage("Seite2");
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        qmtest::AddPage("Seite3", "Vorlage1");

        // A name already held by Seite2 is refused: the page keeps its name, the inspector row
        // shows the old value again, and the host beeps once.
        qmtest::CommitRow(page, oiiName, "Seite2");
        QCOMPARE(page->WName, QStringLiteral("Seite1"));
        QCOMPARE(Inspector().ValueOf(oiiName), QStringLiteral("Seite1"));
        QCOMPARE(host.Beeps, 1);

        qmtest::CommitRow(page, oiiName, "Kontakt");
        QCOMPARE(page->WName, QStringLiteral("Kontakt"));
        // The project's page info list follows the rename; the page was added first, so it sits at
        // index 0.
        QCOMPARE(Project().PageInfoList.IndexOfName("Kontakt"), 0);

        // Vorlage1 is used by Seite3, so its rename is refused with a message.
        qmtest::CommitRow(tpl, oiiName, "Basis");
        QCOMPARE(tpl->WName, QStringLiteral("Vorlage1"));
        QCOMPARE(host.Messages, QStringList{"Vorlage wird bereits für Seite verwendet!"});
    }

    void prevPathNamesTheChainDownToTheOwnTemplate()
    {
        qmtest::AddTemplate("Vorlage1");
        qmtest::AddTemplate("Vorlage2", "Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage2");
        // Gives the template path from the named template down to the page's own template. From
        // Vorlage1 it is Vorlage1_Vorlage2, from Vorlage2 just Vorlage2, and an unknown name gets
        // the whole chain.
        QCOMPARE(page->GetPrevPath("Vorlage1"), QStringLiteral("Vorlage1_Vorlage2"));
        QCOMPARE(page->GetPrevPath("Vorlage2"), QStringLiteral("Vorlage2"));
        QCOMPARE(page->GetPrevPath("unbekannt"), QStringLiteral("Vorlage1_Vorlage2"));
        // A chain that names itself ends where it would repeat.
        qmtest::AddTemplate("Kreis", "Kreis");
        TWHTMLPage* other = qmtest::AddPage("Seite2", "Kreis");
        // The page built on Kreis therefore lists Kreis once.
        QCOMPARE(other->TemplateChain(), QStringList{"Kreis"});
    }
};

QM_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"

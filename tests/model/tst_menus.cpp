/*
 * Tests menu structures and the menus that draw them. A structure holds a list of entries, each
 * with a text, a level and a target page. Horizontal, vertical and breadcrumb menus link to one
 * structure, are listed in its WMenuObjects, and draw it as a TMenuGrid of cells, row heights and
 * column widths. init builds a fresh project with the template "Vorlage1" and five pages on it, so
 * components placed on the template also appear on every page as copies named with the prefix
 * "Vorlage1_". Changes go through inspector rows or the structure dialog, which each test answers
 * through a callback on the fake host. The tests then check redraws, saved records and undo on the
 * template's stack.
 */
#include "testsupport.h"

#include <QUndoStack>

#include "base/tjson.h"
#include "model/inspector.h"
#include "model/menus.h"
#include "model/menutree.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/records.h"
#include "pages/undo.h"

namespace {

// Start, Produkte (Hardware, Software), Kontakt; each entry leads to the page of its name.
QList<TMenuEntry> shopEntries()
{
    // Hardware and Software, at level 1, belong under Produkte; the other three are top level.
    return {TMenuEntry::ToPage("Start", 0, "Start"), TMenuEntry::ToPage("Produkte", 0, "Produkte"),
            TMenuEntry::ToPage("Hardware", 1, "Hardware"), TMenuEntry::ToPage("Software", 1, "Software"),
            TMenuEntry::ToPage("Kontakt", 0, "Kontakt")};
}

QStringList cellTexts(const TMenuGrid& g)
{
    QStringList texts;
    for (const TMenuCell& c : g.Cells)
        texts.append(c.Text);
    return texts;
}

// Writes the component's record and returns it as text; tests search it for exact fragments, so
// the spacing of the JSON writer matters to them.
QString recordOf(const TWPageObject* comp)
{
    TJSON js;
    comp->PutJSON(js, false);
    return js.GetJSONString(false);
}

}  // namespace

class TestMenus : public QObject {
    Q_OBJECT

    TFakeHost* host = nullptr;
    TWHTMLTemplate* tpl = nullptr;
    // Filled by init in the order Start, Produkte, Hardware, Software, Kontakt, so pages[0] is
    // Start and pages[1] is Produkte.
    QList<TWHTMLPage*> pages;

    // Creates a component of the given kind on doc; dynamic_cast gives nullptr when the result is
    // not a T. The default width of 200 is the width the vertical menu test divides.
    template <typename T>
    T* create(TWHTMLWindow* doc, TWebObjectType kind, int left = 10, int top = 10, int w = 200, int h = 100)
    {
        return dynamic_cast<T*>(doc->CreateComponent(kind, doc, left, top, w, h, false));
    }

    TWMenuStructure* shopStructure(TWHTMLWindow* doc)
    {
        auto* s = create<TWMenuStructure>(doc, wotMenuStructure);
        s->WPages = shopEntries();
        return s;
    }

private Q_SLOTS:
    // Qt Test calls init before each test, so every test gets a new fake host and a project with
    // the same template and pages, with the template as the active page object.
    void init()
    {
        host = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        tpl = qmtest::AddTemplate("Vorlage1");
        pages.clear();
        for (const char* name : {"Start", "Produkte", "Hardware", "Software", "Kontakt"})
            pages.append(qmtest::AddPage(name, "Vorlage1"));
        Project().ActPageObject = tpl;
    }

    void rowTextIsCutAfterTwentyCharactersAndGetsDotsAfterTheDialog()
    {
        auto* s = shopStructure(tpl);
        s->SetValueEditor();
        // The row lists entries up to the first that passes twenty characters, and before the
        // dialog has run no dots mark the cut.
        QCOMPARE(Inspector().ValueOf(oiiMenuItems), QStringLiteral("Start, Produkte, Hardware"));

        int shown = 0;
        QList<TMenuEntry> inTheDialog;
        // Counts the dialog calls and keeps the entries the dialog received; returning true
        // confirms the dialog with nothing changed.
        host->MenuStructureDialog = [&](TMenuTree& tree) {
            ++shown;
            inTheDialog = tree.Entries();
            return true;
        };
        // The row's editor procedure is what opens the structure dialog.
        Inspector().ItemAt(Inspector().FindRow(oiiMenuItems))->EditorProc();
        QCOMPARE(shown, 1);
        QCOMPARE(inTheDialog, shopEntries());
        QCOMPARE(Inspector().ValueOf(oiiMenuItems), QStringLiteral("Start, Produkte, Hardware..."));
        // The same entries again: nothing to undo, nothing to save.
        QCOMPARE(UndoStackOf(tpl)->count(), 0);
    }

    void dialogDoesNothingWithoutPagesAndKeepsEntriesWhenCancelled()
    {
        auto* s = shopStructure(tpl);
        // Deletes the first entry inside the dialog but returns false, as a cancel would, so the
        // structure must keep all five entries.
        host->MenuStructureDialog = [](TMenuTree& tree) {
            tree.Select(tree.Root()->Child(0));
            tree.Delete();
            return false;
        };
        s->MenuStructureDlg();
        QCOMPARE(s->WPages, shopEntries());

        int shown = 0;
        // ++shown > 0 always confirms; the count shows whether the dialog opened at all.
        host->MenuStructureDialog = [&](TMenuTree&) { return ++shown > 0; };
        qmtest::ResetProject();
        TWHTMLPage* lonely = qmtest::AddPage("Allein");
        // Removing the only page info leaves the project with no pages, so the dialog must not
        // open.
        Project().PageInfoList.Remove(0);
        auto* t = create<TWMenuStructure>(lonely, wotMenuStructure);
        t->MenuStructureDlg();
        QCOMPARE(shown, 0);
    }

    void confirmedDialogRedrawsMenusReachesCopiesAndUndoes()
    {
        auto* s = shopStructure(tpl);
        auto* menu = create<TWHorizontalMenu>(tpl, wotHorizontalMenu);
        // Picks the structure by name, as the inspector row would.
        qmtest::CommitRow(menu, oiiMenuStructure, s->WName);
        QCOMPARE(menu->WMenuStructure, s);
        // The copy on each page follows the template's choice.
        auto* copy = dynamic_cast<TWHorizontalMenu*>(pages[0]->GetPageComponent("Vorlage1_HorizontalMenue1"));
        QVERIFY(copy);
        QCOMPARE(copy->WMenuStructure, pages[0]->GetPageComponent("Vorlage1_Menuestruktur1"));

        s->SetValueEditor();
        host->MenuStructureDialog = [](TMenuTree& tree) {
            tree.Select(tree.Root()->Child(2));  // Kontakt goes under Produkte
            tree.MoveRight();
            return true;
        };
        s->MenuStructureDlg();
        // A horizontal menu shows only top-level entries, so Kontakt, now under Produkte,
        // disappears from both menus.
        QCOMPARE(cellTexts(menu->DrawMenuText()), QStringList({"Start", "Produkte"}));
        QCOMPARE(cellTexts(copy->DrawMenuText()), QStringList({"Start", "Produkte"}));
        QCOMPARE(copy->WMenuStructure->WPages, s->WPages);
        // Kontakt moves to the end of the list as the last child of Produkte, at level 1.
        QCOMPARE(s->WPages[4].Text, QStringLiteral("Kontakt"));
        QCOMPARE(s->WPages[4].Level, 1);
        QVERIFY(tpl->Modified);

        // One undo restores the entries on the template, on the page copy and in the drawn menu.
        UndoStackOf(tpl)->undo();
        QCOMPARE(s->WPages, shopEntries());
        QCOMPARE(copy->WMenuStructure->WPages, shopEntries());
        QCOMPARE(cellTexts(menu->DrawMenuText()), QStringList({"Start", "Produkte", "Kontakt"}));
    }

    void menusDrawTheirStructure()
    {
        auto* s = shopStructure(tpl);
        auto* h = create<TWHorizontalMenu>(tpl, wotHorizontalMenu);
        auto* v = create<TWVerticalMenu>(tpl, wotVerticalMenu);
        // A menu with no structure draws an empty grid.
        QVERIFY(h->DrawMenuText().IsEmpty());
        QVERIFY(v->DrawMenuText().IsEmpty());
        h->SetMenuStructure(s);
        v->SetMenuStructure(s);

        const TMenuGrid hg = h->DrawMenuText();
        QCOMPARE(cellTexts(hg), QStringList({"Start", "Produkte", "Kontakt"}));
        // One row, the font's pixel height plus 8, and each column is its text width plus 6.
        QCOMPARE(hg.RowHeights, QList<int>{h->FontPixelHeight() + 8});
        QCOMPARE(hg.ColumnWidths[1], h->TextWidth("Produkte") + 6);

        // Two columns: the indentation (12 px as design points), then the
        // rest of the width; each text in its level's column, merged to the
        // end of the row.
        const TMenuGrid vg = v->DrawMenuText();
        // 9 is three quarters of 12; the second column takes what is left of the 200-pixel width.
        QCOMPARE(vg.ColumnWidths, QList<int>({9, 200 - 9}));
        QCOMPARE(vg.RowHeights.size(), 5);
        QCOMPARE(vg.RowHeights[0], v->FontPixelHeight() + 6);
        // Hardware, at level 1, sits in the second column and spans one; a top-level entry spans
        // both.
        QCOMPARE(vg.Cells[2].Column, 1);
        QCOMPARE(vg.Cells[2].Span, 1);
        QCOMPARE(vg.Cells[0].Span, 2);

        // An indentation in another unit is measured in design pixels; a long
        // text wraps into a higher row.
        v->WIndentUnit = TSizeUnit::em;
        v->WIndent = 2;
        // Two em come to 24 design pixels.
        QCOMPARE(v->DrawMenuText().ColumnWidths[0], 24);
        s->WPages[0].Text = "Ein sehr langer Eintrag, der nicht in eine Zeile passt";
        v->WWordWrap = true;
        // A wrapped text makes its row taller than two font heights plus one padding of 6.
        QVERIFY(v->DrawMenuText().RowHeights[0] > 2 * (v->FontPixelHeight() + 6) - 6);
    }

    void breadcrumbShowsThePathToThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("cells");
        // The same arrow is the breadcrumb's default separator, as its inspector row shows.
        const QString arrow = " \u2192 ";
        QTest::newRow("Software") << "Software" << QStringList({"Produkte", arrow, "Software"});
        // The first entry of the structure gets no breadcrumb.
        QTest::newRow("first entry") << "Start" << QStringList();
        QTest::newRow("top level") << "Kontakt" << QStringList({"Kontakt"});
        QTest::newRow("not in the structure") << "Sonstiges" << QStringList();
        // On the template, which is no entry's page, the path to the first level-1 entry,
        // Hardware, is shown.
        QTest::newRow("template: deepest entry") << "" << QStringList({"Produkte", arrow, "Hardware"});
    }

    void breadcrumbShowsThePathToThePage()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, cells);
        TWHTMLWindow* doc = tpl;
        if (!page.isEmpty())
            doc = Project().OpenPage(page) ? Project().OpenPage(page) : qmtest::AddPage(page);
        auto* s = shopStructure(doc);
        auto* b = create<TWBreadcrumbMenu>(doc, wotBreadcrumbMenu);
        b->SetMenuStructure(s);
        const TMenuGrid g = b->DrawMenuText();
        QCOMPARE(cellTexts(g), cells);
        // The row is the font height plus 18.
        QCOMPARE(g.RowHeights, QList<int>{b->FontPixelHeight() + 18});
    }

    void choosingAnotherStructureMovesTheMenu()
    {
        auto* s1 = shopStructure(tpl);
        auto* s2 = create<TWMenuStructure>(tpl, wotMenuStructure);
        auto* v = create<TWVerticalMenu>(tpl, wotVerticalMenu);
        v->SetValueEditor();
        const TWObjectinspectorItem* row = Inspector().ItemAt(Inspector().FindRow(oiiMenuStructure));
        // The pick list offers both structures by name, and the read-only row allows no other
        // value.
        QCOMPARE(*row->PickList, QStringList({"Menuestruktur1", "Menuestruktur2"}));
        QVERIFY(row->ReadOnly);

        qmtest::CommitRow(v, oiiMenuStructure, "Menuestruktur1");
        // Linking a menu enters it in the structure's WMenuObjects; choosing another structure
        // takes it out again.
        QCOMPARE(s1->WMenuObjects, QList<TWMenu*>{v});
        qmtest::CommitRow(v, oiiMenuStructure, "Menuestruktur2");
        QVERIFY(s1->WMenuObjects.isEmpty());
        // Both sides of the link are saved: the structure lists its menus by name, and the menu
        // names its structure.
        QVERIFY(recordOf(s2).contains("\"menuList\": [ \"VertikalMenue1\" ]"));
        QVERIFY(recordOf(v).contains("\"menuStructure\": \"Menuestruktur2\""));

        // Undo puts the menu back on the first structure.
        UndoStackOf(tpl)->undo();
        QCOMPARE(v->WMenuStructure, s1);
        QCOMPARE(s2->WMenuObjects.size(), 0);
    }

    void deletingAStructureEmptiesItsMenusAndUndoLinksThemAgain()
    {
        auto* s = shopStructure(tpl);
        auto* h = create<TWHorizontalMenu>(tpl, wotHorizontalMenu);
        auto* b = create<TWBreadcrumbMenu>(tpl, wotBreadcrumbMenu);
        qmtest::CommitRow(h, oiiMenuStructure, s->WName);
        qmtest::CommitRow(b, oiiMenuStructure, s->WName);
        tpl->ActPageComponent = s;
        // DeleteActComponent deletes the component set as ActPageComponent, here the structure.
        tpl->DeleteActComponent();
        QVERIFY(tpl->WMenuStructureList.isEmpty());
        // Every menu on it loses the link and draws nothing, and its inspector row turns empty.
        QVERIFY(!h->WMenuStructure);
        QVERIFY(h->DrawMenuText().IsEmpty());
        QVERIFY(b->DrawMenuText().IsEmpty());
        h->SetValueEditor();
        QCOMPARE(Inspector().ValueOf(oiiMenuStructure), QString());
        // The copies on the pages went with their original.
        QVERIFY(!pages[0]->GetPageComponent("Vorlage1_Menuestruktur1"));
        // The page copy of the menu loses its link as well.
        QVERIFY(!dynamic_cast<TWMenu*>(pages[0]->GetPageComponent("Vorlage1_HorizontalMenue1"))->WMenuStructure);

        // Undo brings the structure back under its old name with its entries, relinks both menus
        // and restores the page copies.
        UndoStackOf(tpl)->undo();
        auto* back = dynamic_cast<TWMenuStructure*>(tpl->GetPageComponent("Menuestruktur1"));
        QVERIFY(back);
        QCOMPARE(h->WMenuStructure, back);
        QCOMPARE(b->WMenuStructure, back);
        QCOMPARE(back->WPages, shopEntries());
        auto* copy = dynamic_cast<TWMenu*>(pages[0]->GetPageComponent("Vorlage1_HorizontalMenue1"));
        QCOMPARE(copy->WMenuStructure, pages[0]->GetPageComponent("Vorlage1_Menuestruktur1"));
    }

    void deletingAMenuLeavesItsStructure()
    {
        auto* s = shopStructure(tpl);
        auto* h = create<TWHorizontalMenu>(tpl, wotHorizontalMenu);
        h->SetMenuStructure(s);
        // Deleting a menu takes it off the structure's list and leaves the structure itself in
        // place.
        tpl->DeleteComponent(h);
        QVERIFY(s->WMenuObjects.isEmpty());
    }

    void rowsAndRefusedValues()
    {
        auto* v = create<TWVerticalMenu>(tpl, wotVerticalMenu);
        v->SetValueEditor();
        const QStringList rows = qmtest::InspectorRows();
        // The inspector rows are read as "label=value".
        QVERIFY(rows.contains("Untermenü-Einzug=12"));
        QVERIFY(rows.contains("Untermenü-Einzug-Einheit=Pixel"));
        QVERIFY(rows.contains("Zeilenumbruch=Nein"));
        QVERIFY(rows.contains("Menüstruktur="));
        // A menu has no text of its own to edit.
        QVERIFY(Inspector().FindRow(oiiText) < 0);

        // A value that is not a number beeps and keeps the indent at 12, and the row shows the old
        // value again.
        qmtest::CommitRow(v, oiiIndent, "zwölf");
        QCOMPARE(host->Beeps, 1);
        QCOMPARE(v->WIndent, 12.0);
        QCOMPARE(Inspector().ValueOf(oiiIndent), QStringLiteral("12"));
        // Units are chosen by their label; "Punkt" gives pt.
        qmtest::CommitRow(v, oiiIndentUnit, "Punkt");
        QCOMPARE(v->WIndentUnit, TSizeUnit::pt);

        auto* b = create<TWBreadcrumbMenu>(tpl, wotBreadcrumbMenu);
        b->SetValueEditor();
        QVERIFY(qmtest::InspectorRows().contains("Trennzeichen= \u2192 "));
        qmtest::CommitRow(b, oiiSeperator, " / ");
        QCOMPARE(b->WSeperator, QStringLiteral(" / "));

        auto* s = create<TWMenuStructure>(tpl, wotMenuStructure);
        s->SetValueEditor();
        // A structure shows exactly these four rows, in this order.
        QCOMPARE(qmtest::InspectorRows(), QStringList({"Links=10", "Menüpunkte=", "Name=Menuestruktur1",
                                                        "Oben=10"}));
    }

    void recordsReadBack_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("unit");
        // The expected units show that "indentUnit" wins when both keys are present, and that 9
        // and -1 both come back as pixels.
        QTest::newRow("unit 9 is pixels") << "\"indentUnit\": 9" << int(TSizeUnit::px);
        QTest::newRow("old key") << "\"IndentUnit\": 2" << int(TSizeUnit::percent);
        QTest::newRow("both keys") << "\"indentUnit\": 4, \"IndentUnit\": 2" << int(TSizeUnit::cm);
        QTest::newRow("negative") << "\"indentUnit\": -1" << int(TSizeUnit::px);
    }

    void recordsReadBack()
    {
        QFETCH(QString, record);
        QFETCH(int, unit);
        auto* v = create<TWVerticalMenu>(tpl, wotVerticalMenu);
        // Starting from inch means a read that left the unit alone would fail every row.
        v->WIndentUnit = TSizeUnit::inch;
        TJSON js;
        QVERIFY(js.SetJSONString(QStringList{"{ \"indent\": 1.5, " + record + " }"}));
        v->GetJSON(js);
        QCOMPARE(int(v->WIndentUnit), unit);
        QCOMPARE(v->WIndent, 1.5);
    }

    void entryOfAMissingPageKeepsItsName()
    {
        auto* s = create<TWMenuStructure>(tpl, wotMenuStructure);
        TJSON js;
        QVERIFY(js.SetJSONString(QStringList{
            "{ \"items\": [ { \"text\": \"Alt\", \"level\": 0, \"page\": \"Archiv\" },"
            " { \"text\": \"Start\", \"level\": 0, \"page\": \"Start\" } ] }"}));
        s->GetJSON(js);
        QCOMPARE(s->WPages.size(), 2);
        // Archiv is not in the project, so the entry has no page and no target, but it keeps its
        // text and the page name.
        QVERIFY(!s->WPages[0].Page);
        QVERIFY(!s->WPages[0].Target());
        QCOMPARE(s->WPages[1].Page, Project().PageInfoList.InfoOf("Start"));
        // Saved back as it was read, not as a link to another page.
        QVERIFY(recordOf(s).contains("\"page\": \"Archiv\""));
        // A page of that name added later is found.
        qmtest::AddPage("Archiv");
        QCOMPARE(s->WPages[0].Target(), Project().PageInfoList.InfoOf("Archiv"));
    }

    void entriesFollowRenamesAndKeepTheNameOfARemovedPage()
    {
        auto* s = shopStructure(tpl);
        Project().ActPageObject = pages[1];
        // Clearing the modified flag first makes the check below show that the rename set it.
        Project().SetModified(tpl, false);
        // Renames Produkte, pages[1], through its inspector row while it is the active page
        // object.
        qmtest::CommitRow(pages[1], oiiName, "Angebot");
        QCOMPARE(s->WPages[1].TargetName(), QStringLiteral("Angebot"));
        // The template's file must take the new name.
        QVERIFY(tpl->Modified);

        TInfoList& infos = Project().PageInfoList;
        // Once the page info is gone the entry has no page, but it still names the page and saves
        // that name.
        infos.Remove(infos.IndexOfName("Angebot"));
        QVERIFY(!s->WPages[1].Page);
        QCOMPARE(s->WPages[1].TargetName(), QStringLiteral("Angebot"));
        QVERIFY(recordOf(s).contains("\"page\": \"Angebot\""));
    }

    void templateCopiesLinkToTheCopyOfTheStructureWhenRead()
    {
        // The records as the template file holds them, read into a page as copies.
        auto* s = shopStructure(tpl);
        auto* v = create<TWVerticalMenu>(tpl, wotVerticalMenu);
        v->SetMenuStructure(s);
        TWHTMLPage* page = qmtest::AddPage("Neu");
        page->WTemplateName = "Vorlage1";
        // Menu first: it finds its structure only when resolving.
        TJSON reversed;
        WriteComponentList(reversed, "components", {v, s}, false, true);
        // Reading as copies of Vorlage1 gives each component the prefix "Vorlage1_".
        TRecordReader reader(page);
        reader.FromTemplate = "Vorlage1";
        reader.Prefix = "Vorlage1_";
        reader.ReadList(reversed, page);
        // References are resolved only after every record is read. The menu therefore links to the
        // copy of the structure and enters itself in that copy's list.
        for (TWPageObject* c : page->PageComponents)
            c->ResolveReferences();
        auto* copy = dynamic_cast<TWVerticalMenu*>(page->GetPageComponent("Vorlage1_VertikalMenue1"));
        QVERIFY(copy);
        QCOMPARE(copy->WMenuStructure, page->GetPageComponent("Vorlage1_Menuestruktur1"));
        QCOMPARE(copy->WMenuStructure->WMenuObjects, QList<TWMenu*>{copy});
        // The page lists one structure: the copy.
        QCOMPARE(page->WMenuStructureList.size(), 1);
    }
};

QM_TEST_MAIN(TestMenus)
#include "tst_menus.moc"

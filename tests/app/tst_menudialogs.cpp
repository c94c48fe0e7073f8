/*
 * Tests the menu structure dialog and the new-entry dialog, first on their own and then inside a
 * full editor window. Before each test, init resets the scripted host and fills the project with
 * the pages P1, P2 and P3, so page indexes and names used below refer to those three. The first
 * two tests drive a dialog directly and check its tree or its grid, together with the model object
 * behind it. The third test opens the nested modal dialogs by scheduling their bodies with
 * whenShown before the call that blocks. It then links three menus to the structure that was
 * built, and at the end it puts the scripted host back.
 */
#include "guitest.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/apphost.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/mainwindow.h"
#include "app/menudialogs.h"
#include "model/inspector.h"
#include "model/menus.h"
#include "model/menutree.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"

namespace {

// The tree widget's items as "text/depth" in order.
QString shownTree(const QTreeWidget* tree)
{
    // Each item is written as its text and its number of ancestors, so "A/0 B/1 C/0" means that B
    // sits under A.
    QStringList parts;
    // The iterator needs a non-const tree, and it visits each item before its children, in the
    // order the tree shows them.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        int depth = 0;
        // Depth is counted by walking up the parents until a top-level item is reached, whose
        // parent() is null.
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        parts.append((*it)->text(0) + "/" + QString::number(depth));
    }
    return parts.join(' ');
}

QTreeWidgetItem* itemNamed(const QTreeWidget* tree, const QString& text)
{
    // MatchRecursive also searches child items; the first match in tree order wins.
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // value(0) gives null when no item has exactly this text.
    return found.value(0);
}

// Runs body on the next modal dialog of type D once it is shown.
template <class D>
void whenShown(std::function<void(D*)> body)
{
    // A zero timer runs once the event loop spins again, which includes the loop of a modal
    // dialog's exec; that is why this must be called before the call that opens the dialog.
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        // No modal widget of type D is showing yet, so the check is scheduled again on the next
        // pass of the event loop until one appears.
        if (!dialog) {
            whenShown<D>(body);
            return;
        }
        body(dialog);
    });
}

// Keeps a picture of a window when QM_SHOTS names a folder.
void shot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("QM_SHOTS");
    // With the variable unset or empty, no picture is saved.
    if (!dir.isEmpty())
        w->window()->grab().save(dir + "/" + name + ".png");
}

}  // namespace

class TestMenuDialogs : public QObject {
    Q_OBJECT

    TFakeHost host;

private Q_SLOTS:
    void init()
    {
        // The host is reset and installed and the project is cleared, so each test starts with
        // only the pages P1, P2 and P3, in that order.
        host.Reset();
        SetHost(&host);
        Project().Clear2();
        for (const char* name : {"P1", "P2", "P3"}) {
            auto info = std::make_unique<TPageInfo>();
            info->Name = name;
            Project().PageInfoList.Add(name, QString(), std::move(info));
        }
    }

    void structureDialogDrivesTheTree()
    {
        // Three top-level entries at level 0, pointing to P1, P2 and P3.
        TMenuTree tree({TMenuEntry::ToPage("A", 0, "P1"), TMenuEntry::ToPage("B", 0, "P2"),
                        TMenuEntry::ToPage("C", 0, "P3")});
        TdlgEditMenuStructure dlg(nullptr, tree);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Menüstruktur bearbeiten"));
        // The first entry is selected: nothing goes up, right or left.
        QCOMPARE(dlg.lbPage->text(), QStringLiteral("P1"));
        QVERIFY(!dlg.btUp->isVisible());
        QVERIFY(!dlg.btRight->isVisible());
        QVERIFY(!dlg.btLeft->isVisible());
        QVERIFY(dlg.btDown->isVisible());

        dlg.tvMenu->setCurrentItem(itemNamed(dlg.tvMenu, "B"));
        QCOMPARE(dlg.lbPage->text(), QStringLiteral("P2"));
        QVERIFY(dlg.btRight->isVisible());
        // B moves right and becomes a child of A, which expands and keeps B selected.
        QTest::mouseClick(dlg.btRight, Qt::LeftButton);
        QCOMPARE(shownTree(dlg.tvMenu), QStringLiteral("A/0 B/1 C/0"));
        QVERIFY(itemNamed(dlg.tvMenu, "A")->isExpanded());
        QVERIFY(itemNamed(dlg.tvMenu, "B")->isSelected());
        QVERIFY(dlg.btLeft->isVisible());
        QVERIFY(!dlg.btUp->isVisible());
        QTest::mouseClick(dlg.btLeft, Qt::LeftButton);
        QCOMPARE(shownTree(dlg.tvMenu), QStringLiteral("A/0 B/0 C/0"));

        // Several siblings move together.
        itemNamed(dlg.tvMenu, "C")->setSelected(true);
        QCOMPARE(tree.Selection().size(), 2);
        QTest::mouseClick(dlg.btUp, Qt::LeftButton);
        QCOMPARE(shownTree(dlg.tvMenu), QStringLiteral("B/0 C/0 A/0"));

        // Renaming trims; an empty text brings the old one back.
        QTreeWidgetItem* a = itemNamed(dlg.tvMenu, "A");
        // Editing the item's text goes through the dialog, which trims it and refuses a blank
        // text.
        a->setText(0, "  Anfang ");
        QCOMPARE(a->text(0), QStringLiteral("Anfang"));
        a->setText(0, "  ");
        QCOMPARE(a->text(0), QStringLiteral("Anfang"));

        // New children through the new entry dialog.
        dlg.tvMenu->setCurrentItem(itemNamed(dlg.tvMenu, "C"));
        // The scripted host answers the new-entry dialog itself: returning true accepts it, and
        // Page 2 is the third page, P3.
        host.NewMenuItemsDialog = [](TNewMenuItems& d) {
            d.Text = "Kind";
            d.Page = 2;
            return true;
        };
        QTest::mouseClick(dlg.btAddChild, Qt::LeftButton);
        QCOMPARE(shownTree(dlg.tvMenu), QStringLiteral("B/0 C/0 Kind/1 Anfang/0"));
        QVERIFY(itemNamed(dlg.tvMenu, "Kind")->isSelected());
        QCOMPARE(dlg.lbPage->text(), QStringLiteral("P3"));

        QTest::mouseClick(dlg.btDelete, Qt::LeftButton);
        QCOMPARE(shownTree(dlg.tvMenu), QStringLiteral("B/0 C/0 Anfang/0"));
        // After Kind is deleted, its parent C becomes current, and C also points to P3.
        QCOMPARE(dlg.lbPage->text(), QStringLiteral("P3"));  // the parent, C
        // The dialog edits the tree it was given, so the model holds the same three entries.
        QCOMPARE(tree.Entries().size(), 3);
    }

    void newEntryGridKeepsToItsRules()
    {
        // Only P1 and P2 are offered, and P1 is the default page.
        TNewMenuItems items({Project().PageInfoList.InfoOf("P1"), Project().PageInfoList.InfoOf("P2")});
        TdlgNewMenuStructureItem dlg(nullptr, items);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QPushButton* ok = dlg.bbDialog->button(QDialogButtonBox::Ok);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Neueintrag"));
        // OK stays disabled until the entry has a text; btPlus stays disabled while the grid's
        // current row is incomplete.
        QVERIFY(!ok->isEnabled());
        QVERIFY(!dlg.btPlus->isEnabled());
        QTest::keyClicks(dlg.leText, "Start");
        QVERIFY(ok->isEnabled());
        QCOMPARE(dlg.cbPage->currentText(), QStringLiteral("P1"));

        // In multiple mode the grid takes over from the single text field, and a row with a text
        // but no page disables OK.
        dlg.rbMultiple->click();
        QVERIFY(items.Multiple);
        QVERIFY(dlg.btClear->isEnabled());
        dlg.sgItems->item(0, 0)->setText("Eins");
        QVERIFY(!ok->isEnabled());
        // A row with a text and no page is not left.
        dlg.sgItems->setCurrentCell(1, 0);
        // The refused move leaves row 0 current.
        QCOMPARE(dlg.sgItems->currentRow(), 0);
        dlg.sgItems->item(0, 1)->setText("P2");
        QVERIFY(ok->isEnabled());
        QVERIFY(dlg.btPlus->isEnabled());
        dlg.sgItems->setCurrentCell(1, 0);
        QCOMPARE(dlg.sgItems->currentRow(), 1);
        dlg.sgItems->setCurrentCell(0, 0);
        // btPlus inserts the default row above the current row 0; that row has no page, so OK is
        // disabled again until btMinus removes it.
        QTest::mouseClick(dlg.btPlus, Qt::LeftButton);
        QCOMPARE(dlg.sgItems->item(0, 0)->text(), QStringLiteral("neuer Menüpunkt"));
        QCOMPARE(dlg.sgItems->item(1, 0)->text(), QStringLiteral("Eins"));
        QVERIFY(!ok->isEnabled());
        QTest::mouseClick(dlg.btMinus, Qt::LeftButton);
        QCOMPARE(dlg.sgItems->item(0, 0)->text(), QStringLiteral("Eins"));
        QVERIFY(ok->isEnabled());
        // Only the complete row counts toward the result: Eins, pointing to P2.
        QCOMPARE(items.Result().size(), 1);
        QCOMPARE(items.Result()[0].TargetName(), QStringLiteral("P2"));
    }

    // In the editor, as a user: a structure of five entries on two levels
    // made in the dialog, and the three menus drawing it. With QM_SHOTS set
    // the windows are kept as pictures.
    void inTheEditor()
    {
        QTemporaryDir dir;
        Project().Clear2();
        // A real main window with a real host, so that the dialogs in this test are the
        // application's own.
        auto* main = new TfmMain;
        TAppHost appHost(main);
        SetHost(&appHost);
        main->resize(1400, 900);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->actNewProject->trigger();
        // Five pages and then a template are made; the template's tab is the active one, and the
        // menus are drawn on it.
        for (int i = 0; i < 5; ++i)
            main->actNewPage->trigger();
        main->actNewTemplate->trigger();
        TDocTab* tab = main->fmEditor->ActiveTab();
        QVERIFY(tab && tab->Doc->IsTemplate());
        // The page names in list order; the grid rows below are matched with them by index.
        const QStringList pages = [] {
            QStringList names;
            for (const TInfoList::Line& l : Project().PageInfoList)
                names.append(l.Name);
            return names;
        }();
        QCOMPARE(pages.size(), 5);

        // Selecting a palette button and dragging on the page draws one component of that kind.
        auto draw = [&](TWebObjectType kind, QPoint from, QPoint to) {
            QTest::mouseClick(main->PaletteButton(kind), Qt::LeftButton);
            QTest::mousePress(tab->PageDesktop, Qt::LeftButton, {}, from);
            QTest::mouseMove(tab->PageDesktop, to);
            QTest::mouseRelease(tab->PageDesktop, Qt::LeftButton, {}, to);
        };
        draw(wotMenuStructure, {620, 20}, {660, 60});
        // The first structure drawn gets the generated name Menuestruktur1, and the inspector
        // switches to showing it.
        auto* s = dynamic_cast<TWMenuStructure*>(tab->Doc->GetPageComponent("Menuestruktur1"));
        QVERIFY(s);
        QCOMPARE(Inspector().ShownObject(), s);

        // Five entries in the grid, then Produkte's two neighbours go under it.
        bool gridDone = false;
        whenShown<TdlgEditMenuStructure>([&](TdlgEditMenuStructure* dlg) {
            // The inner dialog has to be scheduled before btAdd is clicked, because that click
            // blocks in the dialog's exec.
            whenShown<TdlgNewMenuStructureItem>([&](TdlgNewMenuStructureItem* add) {
                add->rbMultiple->click();
                const QStringList texts{"Start", "Produkte", "Hardware", "Software", "Kontakt"};
                for (int r = 0; r < 5; ++r) {
                    // Each row is made current before it is filled, so that the grid's rule
                    // against leaving an incomplete row never holds the cursor back.
                    add->sgItems->setCurrentCell(r, 0);
                    add->sgItems->item(r, 0)->setText(texts[r]);
                    add->sgItems->item(r, 1)->setText(pages[r]);
                }
                shot(add, "1-neue-eintraege");
                gridDone = true;
                add->bbDialog->button(QDialogButtonBox::Ok)->click();
            });
            QTest::mouseClick(dlg->btAdd, Qt::LeftButton);
            QCOMPARE(shownTree(dlg->tvMenu), QStringLiteral("Start/0 Produkte/0 Hardware/0 Software/0 Kontakt/0"));
            // Hardware and Software move right together under Produkte; Kontakt is moved right and
            // then back left, to check that btLeft undoes btRight.
            dlg->tvMenu->setCurrentItem(itemNamed(dlg->tvMenu, "Hardware"));
            itemNamed(dlg->tvMenu, "Software")->setSelected(true);
            QTest::mouseClick(dlg->btRight, Qt::LeftButton);
            dlg->tvMenu->setCurrentItem(itemNamed(dlg->tvMenu, "Kontakt"));
            QTest::mouseClick(dlg->btRight, Qt::LeftButton);
            QCOMPARE(shownTree(dlg->tvMenu), QStringLiteral("Start/0 Produkte/0 Hardware/1 Software/1 Kontakt/1"));
            QTest::mouseClick(dlg->btLeft, Qt::LeftButton);
            QCOMPARE(shownTree(dlg->tvMenu), QStringLiteral("Start/0 Produkte/0 Hardware/1 Software/1 Kontakt/0"));
            dlg->tvMenu->setCurrentItem(itemNamed(dlg->tvMenu, "Software"));
            shot(dlg, "2-menuestruktur");
            dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // EditorProc opens the structure dialog and returns once both dialogs are closed; gridDone
        // shows that the inner body really ran.
        Inspector().ItemAt(Inspector().FindRow(oiiMenuItems))->EditorProc();
        QVERIFY(gridDone);
        QCOMPARE(s->WPages.size(), 5);
        // Index 3 is Software, one level below Produkte.
        QCOMPARE(s->WPages[3].Level, 1);
        // The inspector row shows the first three entry texts followed by dots.
        QCOMPARE(Inspector().ValueOf(oiiMenuItems), QStringLiteral("Start, Produkte, Hardware..."));

        draw(wotHorizontalMenu, {20, 20}, {600, 46});
        // Each menu is linked in the same three steps: the structure's name goes into its row,
        // that row becomes current, and the shown object is asked for its value editor.
        Inspector().EditValueAt(Inspector().FindRow(oiiMenuStructure), s->WName);
        Inspector().SetCurrentRow(Inspector().FindRow(oiiMenuStructure));
        Inspector().ShownObject()->GetValueEditorItem();
        draw(wotVerticalMenu, {20, 80}, {200, 240});
        Inspector().EditValueAt(Inspector().FindRow(oiiMenuStructure), s->WName);
        Inspector().SetCurrentRow(Inspector().FindRow(oiiMenuStructure));
        Inspector().ShownObject()->GetValueEditorItem();
        draw(wotBreadcrumbMenu, {220, 80}, {600, 110});
        Inspector().EditValueAt(Inspector().FindRow(oiiMenuStructure), s->WName);
        Inspector().SetCurrentRow(Inspector().FindRow(oiiMenuStructure));
        Inspector().ShownObject()->GetValueEditorItem();
        // Each of the three menus is now registered on the structure, and each one draws some
        // text.
        QCOMPARE(s->WMenuObjects.size(), 3);
        for (TWMenu* m : s->WMenuObjects)
            QVERIFY(!m->DrawMenuText().IsEmpty());
        // Pending events are processed so that the drawn menus are painted before the picture is
        // taken.
        QCoreApplication::processEvents();
        shot(main, "3-editor");

        // The scripted host goes back in, and the project, its pages and its templates are marked
        // unmodified, so that no document is left marked unsaved when the window is deleted.
        SetHost(&host);
        Project().SetModified(nullptr, false);
        for (TWHTMLWindow* doc : Project().PageList)
            doc->Modified = false;
        for (TWHTMLWindow* doc : Project().TemplateList)
            doc->Modified = false;
        delete main;
    }
};

QM_GUI_TEST_MAIN(TestMenuDialogs)
#include "tst_menudialogs.moc"

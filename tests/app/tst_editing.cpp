/*
 * Drives the main window through QtTest as a user would: it arms palette buttons, draws components
 * by dragging on the page desktop, then selects, moves, snaps, copies and deletes them, and checks
 * bounds, selection, inspector values and undo texts. The helpers draw, drag and dragAlong turn
 * each gesture into press, move and release events. draw returns the new component only when the
 * page's component list grew. Each slot that edits starts with newPage, so it works on an empty
 * page whatever earlier slots left behind. All slots share one main window and fake host, created
 * once in initTestCase.
 */
#include "guitest.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/apphost.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/inspectorwindow.h"
#include "app/mainwindow.h"
#include "app/pagelistwindow.h"
#include "model/formcomponents.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

// Working with the editor as a user does: selecting several components,
// moving them by mouse and keys, the guides, and the details around them.
class TestEditing : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    // Fake host whose Answers, Clipboard and Messages the slots set and read to steer questions,
    // clipboard text and shown messages.
    TFakeHost host;

    // Tab of the page the editor shows now; newPage and actNewPage change it.
    TDocTab* tab() const { return main->fmEditor->ActiveTab(); }
    static QWidget* control(TWPageObject* comp) { return TWidgetView::WidgetOf(comp->VisComp); }
    // Casts without checking, so only components that have a position may be passed.
    static QRect bounds(TWPageObject* comp) { return static_cast<TWPosPageObject*>(comp)->Bounds(); }

    TWPageObject* draw(TWebObjectType kind, QPoint from, QPoint to)
    {
        TDocTab* t = tab();
        // Counts the components first, so a drag that creates nothing yields nullptr rather than
        // an older component.
        const int before = int(t->Doc->PageComponents.size());
        // Arming the palette button makes the following drag on the desktop draw a component of
        // that kind.
        QTest::mouseClick(main->PaletteButton(kind), Qt::LeftButton);
        drag(t->PageDesktop, from, to);
        return t->Doc->PageComponents.size() > before ? t->Doc->PageComponents.last() : nullptr;
    }

    static void drag(QWidget* on, QPoint from, QPoint to)
    {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        // The midpoint move puts a move between press and release, as a real drag has.
        QTest::mouseMove(on, (from + to) / 2);
        QTest::mouseMove(on, to);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }

    // Drags a control that follows the pointer: positions are relative to where
    // it is at each moment, so the pointer stays on the same spot of it.
    static void dragAlong(QWidget* w, QPoint at, QPoint by)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QTest::mouseMove(w, at + by);
        // Example: at (50,15) by (20,10) moves the widget 20,10 further, so (50,15) on it is again
        // under the pointer when it is released.
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    }

    // A fresh page in a new project.
    void newPage()
    {
        // Clears the project's and every page's modified flag so that starting a new project has
        // nothing to ask about saving; a question that still comes is answered No.
        Project().SetModified(nullptr, false);
        for (TWHTMLWindow* doc : Project().PageList)
            doc->Modified = false;
        host.Answers = {TMsgResult::No};
        main->actNewProject->trigger();
        main->actNewPage->trigger();
        QVERIFY(tab());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Created once; every slot uses this window, so later slots see whatever projects the
        // earlier ones left.
        main = qmtest::ShowMainWindow(host, {1400, 900});
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    void deleteNeedsAProjectAndASelection()
    {
        // Before any project exists Delete is off. A new empty page keeps it off, a drawn label
        // turns it on, and a click on empty desktop at 600,600 clears the selection and turns it
        // off again.
        QVERIFY(!main->actDelete->isEnabled());
        newPage();
        QVERIFY(!main->actDelete->isEnabled());
        draw(wotLabel, {40, 40}, {140, 60});
        QVERIFY(main->actDelete->isEnabled());
        QTest::mouseClick(tab()->PageDesktop, Qt::LeftButton, {}, {600, 600});
        QVERIFY(!main->actDelete->isEnabled());
    }

    void paletteButtonsRelease()
    {
        newPage();
        QToolButton* label = main->PaletteButton(wotLabel);
        // Three ways of releasing an armed button are checked: Escape on the desktop, a second
        // click on it, and a finished draw. Each leaves it unchecked and the palette unarmed.
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(label->isChecked());
        QTest::keyClick(tab()->PageDesktop, Qt::Key_Escape);
        QVERIFY(!label->isChecked());
        QVERIFY(!Palette().Armed);
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseClick(label, Qt::LeftButton);  // a second click releases it too
        QVERIFY(!Palette().Armed);
        QVERIFY(draw(wotLabel, {40, 40}, {140, 60}));
        QVERIFY(!label->isChecked());
        QVERIFY(!Palette().Armed);
        // The two chart buttons of the data tab only release the others.
        QWidget* dataTab = nullptr;
        // Finds the data tab by its caption; the loop keeps the widget whose tab text matches.
        for (int i = 0; i < main->pcPalette->count(); ++i)
            if (main->pcPalette->tabText(i) == QStringLiteral("Datensteuerung"))
                dataTab = main->pcPalette->widget(i);
        QVERIFY(dataTab);
        for (const char* name : {"sbPalette_Liniendiagramm", "sbPalette_Kreisdiagramm"}) {
            auto* data = dataTab->findChild<QToolButton*>(QString::fromLatin1(name));
            QVERIFY(data && data->isEnabled());
            // The label button is armed first so that the chart button's click can be seen to
            // release it; the chart button stays unchecked itself.
            QTest::mouseClick(label, Qt::LeftButton);
            QTest::mouseClick(data, Qt::LeftButton);
            QVERIFY(!label->isChecked() && !data->isChecked());
            QVERIFY(!Palette().Armed);
        }
    }

    void multiSelectionMovedByKeysUndoneInOneStep()
    {
        newPage();
        TWPageObject* label = draw(wotLabel, {40, 40}, {140, 60});
        TWPageObject* button = draw(wotButton, {200, 100}, {300, 130});
        QVERIFY(label && button);
        // Shift-click adds the label. The button drawn last stays first in the selection and is
        // still the object shown in the inspector.
        QTest::mouseClick(control(label), Qt::LeftButton, Qt::ShiftModifier, {5, 5});
        QCOMPARE(tab()->Designer.Selection(), (QList<TWPageObject*>{button, label}));
        QCOMPARE(Inspector().ShownObject(), button);

        QWidget* surface = tab()->PageDesktop;
        // Three plain arrow steps and one Shift step: the results show a plain step of 1 pixel and
        // a Shift step of 10, so the label at 40,40 ends at 43,50.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(surface, Qt::Key_Right);
        QTest::keyClick(surface, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(bounds(label).topLeft(), QPoint(43, 50));
        QCOMPARE(bounds(button).topLeft(), QPoint(203, 110));
        // The widget follows the model, not just the stored bounds.
        QCOMPARE(control(label)->pos(), QPoint(43, 50));
        QCOMPARE(Inspector().ValueOf(oiiLeft), QStringLiteral("203"));
        // All four key moves form one undo entry, so one undo brings both components back to where
        // they were drawn.
        QCOMPARE(main->actUndo->text(), QStringLiteral("Rückgängig: Verschieben von 2 Komponenten"));
        main->actUndo->trigger();
        QCOMPARE(bounds(label).topLeft(), QPoint(40, 40));
        QCOMPARE(bounds(button).topLeft(), QPoint(200, 100));
        QCOMPARE(control(button)->pos(), QPoint(200, 100));

        // Deleting both is one step as well.
        QTest::keyClick(surface, Qt::Key_Delete);
        // Delete removes both components, and one undo restores both.
        QVERIFY(tab()->Doc->PageComponents.isEmpty());
        main->actUndo->trigger();
        QCOMPARE(tab()->Doc->PageComponents.size(), 2);
    }

    // Ctrl+C on one page, Ctrl+V on another (twice), Ctrl+X; the commands
    // follow the selection and the clipboard.
    void copyAndPasteBetweenPages()
    {
        newPage();
        TfmEditor* ed = main->fmEditor;
        TDocTab* first = tab();
        TWPageObject* label = draw(wotLabel, {40, 40}, {140, 60});
        TWPageObject* button = draw(wotButton, {200, 100}, {300, 130});
        QVERIFY(label && button);
        QTest::mouseClick(control(label), Qt::LeftButton, Qt::ShiftModifier, {5, 5});
        QVERIFY(ed->actCopy->isEnabled() && ed->actCut->isEnabled());
        // Empties the fake clipboard and reports the change, so Paste must turn off.
        host.Clipboard.clear();
        ed->ClipboardChanged();
        QVERIFY(!ed->actPaste->isEnabled());
        QTest::keyClick(first->PageDesktop, Qt::Key_C, Qt::ControlModifier);
        // Copy puts text with a fromPage key on the clipboard, which turns Paste on.
        QVERIFY(host.Clipboard.contains(QStringLiteral("\"fromPage\"")));
        QVERIFY(ed->actPaste->isEnabled());

        main->actNewPage->trigger();
        TDocTab* second = tab();
        QVERIFY(second != first);
        // Nothing is selected on the new empty page, so Copy is off while Paste stays on.
        QVERIFY(!ed->actCopy->isEnabled());
        QVERIFY(ed->actPaste->isEnabled());
        QTest::keyClick(second->PageDesktop, Qt::Key_V, Qt::ControlModifier);
        const QList<TWPageObject*> once = second->Designer.Selection();
        QTest::keyClick(second->PageDesktop, Qt::Key_V, Qt::ControlModifier);
        const QList<TWPageObject*> twice = second->Designer.Selection();
        const QList<TWPageObject*>& comps = second->Doc->PageComponents;
        // Two pastes of two components each give four.
        QCOMPARE(comps.size(), 4);
        QCOMPARE(once.size(), 2);
        QCOMPARE(twice.size(), 2);
        // The second paste lands 5 pixels further; its copies take new names.
        QCOMPARE(bounds(once[0]).topLeft(), QPoint(200, 100));
        QCOMPARE(bounds(twice[0]).topLeft(), QPoint(205, 105));
        QCOMPARE(once[0]->WName, button->WName);
        QVERIFY(twice[0]->WName != button->WName);
        // twice[1] is the label copy: 40,40 plus the 5-pixel offset gives 45,45.
        QCOMPARE(control(twice[1])->pos(), QPoint(45, 45));
        QVERIFY(control(twice[1])->isVisible());
        QCOMPARE(main->actUndo->text(), QStringLiteral("Rückgängig: Einfügen von 2 Komponenten"));
        // Undo removes only the second paste, leaving two.
        main->actUndo->trigger();
        QCOMPARE(comps.size(), 2);

        // Cut takes the selection away in one step.
        second->Designer.SetSelection({once[0]});
        // Cutting the one selected component leaves one component and an empty selection, which
        // turns Cut off.
        QTest::keyClick(second->PageDesktop, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(comps.size(), 1);
        QVERIFY(!ed->actCut->isEnabled());
        main->actUndo->trigger();
        QCOMPARE(comps.size(), 2);

        // Text that holds no component leaves the command off; used anyway, it says so.
        host.Clipboard = QStringLiteral("Hallo");
        ed->ClipboardChanged();
        QVERIFY(!ed->actPaste->isEnabled());
        host.Messages.clear();
        // Called directly because the action is disabled; the failure shows up in the host's
        // messages.
        ed->PasteComponents();
        QCOMPARE(host.Messages, QStringList{QStringLiteral("Fehler beim Einlesen der Daten aus der Zwischenablage!")});
    }

    void rubberBandWithNothingArmed()
    {
        newPage();
        TWPageObject* a = draw(wotLabel, {40, 40}, {140, 60});
        TWPageObject* b = draw(wotButton, {200, 100}, {300, 130});
        draw(wotButton, {400, 400}, {450, 430});
        // The band from 20,20 to 250,110 holds the label whole but the button only partly, since
        // it reaches 300,130; both are selected. The button at 400,400 lies outside.
        drag(tab()->PageDesktop, {20, 20}, {250, 110});
        QCOMPARE(tab()->Designer.Selection(), (QList<TWPageObject*>{a, b}));
        // The selection moves together when one of them is dragged.
        dragAlong(control(b), {50, 15}, {20, 10});
        QCOMPARE(bounds(a).topLeft(), QPoint(60, 50));
        QCOMPARE(bounds(b).topLeft(), QPoint(220, 110));
    }

    void dragSnapsToAnotherComponentsEdge()
    {
        newPage();
        TWPageObject* button = draw(wotButton, {200, 50}, {300, 80});
        TWPageObject* label = draw(wotLabel, {20, 200}, {60, 220});
        // Grip frame around the selected label, the last drawn component; drags on it move the
        // selection.
        QWidget* clasp = tab()->WOClasp;
        // The label's left edge is brought 3 pixels right of the button's.
        QTest::mousePress(clasp, Qt::LeftButton, {}, {10, 10});
        // A move of 183,-50 would put the label at 203,150. Its left edge is then within 3 pixels
        // of the button's left edge at 200, so it snaps there.
        QTest::mouseMove(clasp, {10 + 183, 10 - 50});
        QCOMPARE(bounds(label).left(), 200);
        QCOMPARE(tab()->Designer.GuideLines.size(), 1);
        // The guide shows between the button and the label.
        QCOMPARE(tab()->PageDesktop->grab().toImage().pixelColor(200, 110), QColor(0xE0, 0x00, 0x78));
        // Released at the press point because the frame moved with the pointer. After the release
        // the guide is gone and the button has not moved.
        QTest::mouseRelease(clasp, Qt::LeftButton, {}, {10, 10});
        QCOMPARE(bounds(label).topLeft(), QPoint(200, 150));
        QVERIFY(tab()->Designer.GuideLines.isEmpty());
        QCOMPARE(bounds(button).topLeft(), QPoint(200, 50));
        // Alt switches the guides off.
        dragAlong(clasp, {10, 10}, {2, 0});
        QCOMPARE(bounds(label).left(), 200);  // snapped back
        QTest::mousePress(clasp, Qt::LeftButton, {}, {10, 10});
        // Built by hand because the move must carry Alt, which QTest::mouseMove cannot send. With
        // Alt held the label stays at 202.
        QMouseEvent move(QEvent::MouseMove, QPointF(12, 10), clasp->mapToGlobal(QPointF(12, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(clasp, &move);
        QTest::mouseRelease(clasp, Qt::LeftButton, Qt::AltModifier, {12, 10});
        QCOMPARE(bounds(label).left(), 202);
    }

    void tableMovesFromInsideItsFrame()
    {
        newPage();
        TWPageObject* table = draw(wotTable, {100, 100}, {300, 200});
        QVERIFY(table);
        auto* view = qobject_cast<QTableWidget*>(control(table));
        QVERIFY(view);
        // 10 pixels inside the frame edge: 4 inside the table.
        QWidget* target = view->viewport();
        // The press point is given in table coordinates and mapped to the viewport, which receives
        // the events. The table moves by 30, from 100 to 130.
        dragAlong(target, target->mapFrom(view, QPoint(4, 50)), {30, 0});
        QCOMPARE(bounds(table).left(), 130);
        // Deeper inside, the press reaches the cell.
        dragAlong(target, target->mapFrom(view, QPoint(40, 50)), {30, 0});
        QCOMPARE(bounds(table).left(), 130);
    }

    void clickWithJitterSelectsThePage()
    {
        newPage();
        draw(wotLabel, {40, 40}, {140, 60});
        // After drawing, the inspector shows the label, not the page.
        QVERIFY(Inspector().ShownObject() != tab()->Doc);
        QTest::mousePress(tab()->PageDesktop, Qt::LeftButton, {}, {500, 500});
        // A 3-pixel move each way between press and release still counts as a click on empty
        // desktop, so the inspector then shows the page itself.
        QTest::mouseMove(tab()->PageDesktop, {503, 497});
        QTest::mouseRelease(tab()->PageDesktop, Qt::LeftButton, {}, {503, 497});
        QCOMPARE(Inspector().ShownObject(), tab()->Doc);
    }

    void inspectorLabelsAndTheirColumn()
    {
        newPage();
        draw(wotEdit, {40, 40}, {140, 60});
        TfmObjectinspector* in = main->fmObjectinspector;
        QTableWidget* grid = in->vlObjectValues;
        // Every label fits its column.
        for (int row = 0; row < grid->rowCount(); ++row)
            QVERIFY2(grid->fontMetrics().horizontalAdvance(grid->item(row, 0)->text()) + 6 <= grid->columnWidth(0),
                     qPrintable(grid->item(row, 0)->text()));
        // A click into the label column selects nothing and opens nothing.
        const int textRow = in->FindRow(oiiText);
        const int current = grid->currentRow();
        // The Text row must not already be current, or an unchanged current row would prove
        // nothing.
        QVERIFY(textRow != current);
        const QRect cell = grid->visualItemRect(grid->item(textRow, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Both a click and a double click land on the label cell; neither changes the current row
        // or opens a line editor.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid->currentRow(), current);
        QVERIFY(!in->OpenLineEdit());
    }

    void pageListTemplateTabIsGreen()
    {
        auto* bar = main->fmPageList->pcPages->tabBar();
        const QImage image = bar->grab().toImage();
        const QRect templates = bar->tabRect(0);
        QCOMPARE(bar->tabText(0), QStringLiteral("Vorlagen"));
        // Each tab is sampled 5 pixels in from its left edge at mid-height: the first tab,
        // Vorlagen, must have the template colour, while the second stays white.
        QCOMPARE(image.pixelColor(templates.left() + 5, templates.center().y()), QColor(0xE5, 0xFF, 0xE5));
        const QRect pages = bar->tabRect(1);
        QCOMPARE(image.pixelColor(pages.left() + 5, pages.center().y()), QColor(Qt::white));
    }

    void qtDialogsSpeakGerman()
    {
        // Fails with the name of the package to install when the translations cannot be loaded;
        // two Qt strings from different contexts are then checked.
        QVERIFY2(InstallGermanTranslations(), "qt6-translations-l10n is missing");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Alles auswählen"));
    }

    void fileDialogsStartInTheFolderUsedLast()
    {
        QTemporaryDir dir;
        // Remembers the folder of a file name; the file itself does not exist.
        TAppHost::RememberFolder(dir.filePath("projekt.tpr"));
        // An empty name starts in the remembered folder, a bare file name is placed in it, and an
        // absolute path is kept as given.
        QCOMPARE(TAppHost::StartPath(QString()), dir.path());
        QCOMPARE(TAppHost::StartPath("Startseite.tpg"), dir.filePath("Startseite.tpg"));
        QCOMPARE(TAppHost::StartPath("/tmp/x.tpg"), QStringLiteral("/tmp/x.tpg"));
    }
};

QM_GUI_TEST_MAIN(TestEditing)
#include "tst_editing.moc"

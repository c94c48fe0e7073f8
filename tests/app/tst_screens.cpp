/*
 * Opens every dialog, and the inspector of each kind of component, in a main window with Qt's
 * German translations. It fails on any button text, tool tip, label or group title that equals one
 * of a fixed list of Qt's English strings, and on any inspector label wider than its column.
 * initTestCase loads the translations, shows the main window and creates a project, a template and
 * a page, which the slots use through Project(). cleanupTestCase discards the window.
 */
#include "guitest.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>

#include "app/apphost.h"
#include "app/chartdialog.h"
#include "app/datadialogs.h"
#include "app/dataviewwidgets.h"
#include "app/menudialogs.h"
#include "app/recoverydialog.h"
#include "app/sitecheckwindow.h"
#include "app/dialogs.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/inspectorwindow.h"
#include "app/listitemsdialog.h"
#include "app/mainwindow.h"
#include "model/formcomponents.h"
#include "model/inspector.h"
#include "model/menutree.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

// Every dialog and the inspector of every kind of component, as a user sees
// them: German texts and labels that can be read whole. With QM_SHOT_DIR set,
// each is also saved there as a picture to look at.
class TestScreens : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    // Handed to ShowMainWindow and kept as long as the test object, after the main window is
    // discarded.
    TFakeHost host;

    // Saves name.png into the folder from QM_SHOT_DIR using grab(). An unset or empty variable
    // skips the save, and the result of save is not checked.
    static void shoot(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("QM_SHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    // No text of Qt's own that was left in English.
    static void checkGerman(QWidget* w)
    {
        // Texts are compared whole, so an English word inside a longer string passes. Accelerator
        // forms such as "&Cancel" are listed beside "Cancel" because button texts keep the
        // ampersand.
        static const QStringList english{"Cancel", "&Cancel", "Open", "&Open", "Save", "&Save", "Look in:",
                                         "File name:", "Files of type:", "&Basic colors", "&Custom colors",
                                         "Select Color", "&Yes", "&No", "Close", "&Pick Screen Color",
                                         "&Add to Custom Colors", "Detail View", "List View", "Back", "Forward"};
        QStringList texts;
        // Tool tips are checked along with button texts; an empty string never matches the list.
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            texts << b->text() << b->toolTip();
        for (const QLabel* l : w->findChildren<QLabel*>())
            texts << l->text();
        for (const QGroupBox* g : w->findChildren<QGroupBox*>())
            texts << g->title();
        // The failure message joins the window title and the offending text, so one failure tells
        // which dialog to look at.
        for (const QString& t : texts)
            QVERIFY2(!english.contains(t), qPrintable(w->windowTitle() + ": " + t));
    }

    // Waits until the window is exposed before checking and grabbing it. Closing only hides the
    // dialog; the caller's stack object destroys it.
    void showDialog(QWidget* dialog, const QString& name)
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        checkGerman(dialog);
        shoot(dialog, name);
        dialog->close();
    }

    // Every label of the inspector fits its column, and the values keep room.
    void checkInspector(const QString& name)
    {
        // Reads whatever the inspector grid shows at the moment, so callers first make the object
        // under test the shown one; column 0 holds the labels.
        QTableWidget* grid = main->fmObjectinspector->vlObjectValues;
        QVERIFY(grid->rowCount() > 0);
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString label = grid->item(row, 0)->text();
            // A label needs its text width plus 6 pixels. In a 100-pixel column, a label of 94
            // pixels fits and one of 95 fails, naming the label.
            QVERIFY2(grid->fontMetrics().horizontalAdvance(label) + 6 <= grid->columnWidth(0),
                     qPrintable(name + ": " + label));
        }
        // The value column must keep at least 100 pixels.
        QVERIFY(grid->columnWidth(1) >= 100);
        shoot(main->dkObjectinspector, QStringLiteral("inspector-") + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stops at once when the German translations cannot be installed, since every language
        // check below would fail.
        QVERIFY2(InstallGermanTranslations(), "qt6-translations-l10n is missing");
        main = qmtest::ShowMainWindow(host, {1400, 900});
        // The new project, template and page give the inspector slot both a page and a template to
        // show.
        main->actNewProject->trigger();
        main->actNewTemplate->trigger();
        main->actNewPage->trigger();
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    void inspectorOfEveryKind()
    {
        TWHTMLWindow* page = Project().ActPageObject;
        QVERIFY(page);
        page->SetValueEditor();
        checkInspector(QStringLiteral("page"));
        Project().TemplateList.first()->SetValueEditor();
        checkInspector(QStringLiteral("template"));
        shoot(main, QStringLiteral("main"));
        // Walks every kind from wotPage to wotListBoxItem by numeric value, skipping page,
        // template, list-box item and kinds without a component class. Each component sits 10
        // pixels lower per kind value; for k = 3, y is 50.
        for (int k = wotPage; k <= wotListBoxItem; ++k) {
            const auto kind = TWebObjectType(k);
            if (kind == wotPage || kind == wotTemplate || kind == wotListBoxItem || !HasComponentClass(kind))
                continue;
            TWPageObject* comp = page->CreateComponent(kind, page, 20, 20 + 10 * k, 200, 60, true);
            QVERIFY(comp);
            // The component's name labels both a failure and its picture.
            checkInspector(comp->WName);
        }
        shoot(main, QStringLiteral("main-components"));
    }

    void selectionAndGuides()
    {
        // The new page becomes the active page that the three components below are placed on.
        main->actNewPage->trigger();
        TWHTMLWindow* page = Project().ActPageObject;
        TDocTab* tab = main->fmEditor->ActiveTab();
        TWPageObject* a = page->CreateComponent(wotLabel, page, 40, 40, 120, 24, false);
        TWPageObject* b = page->CreateComponent(wotButton, page, 40, 100, 120, 30, false);
        TWPageObject* c = page->CreateComponent(wotEdit, page, 300, 200, 150, 22, false);
        tab->Designer.SetSelection({b, a});
        // b dragged so that its left edge comes 3 pixels from c's.
        tab->Designer.ClaspMouseDown(false, {10, 10});
        // The mouse moves 263 pixels right from x = 10, so b's left edge would go from 40 to 303,
        // 3 pixels from c's edge at 300. It ends at exactly 300, so the move snapped to c and left
        // guide lines.
        tab->Designer.ClaspMouseMove({10 + 263, 10 + 40});
        QCOMPARE(static_cast<TWPosPageObject*>(b)->WLeft, 300);
        QVERIFY(!tab->Designer.GuideLines.isEmpty());
        shoot(main, QStringLiteral("main-selection-guides"));
        tab->Designer.ClaspMouseUp(false);
        // c only provides the edge that b snaps to.
        Q_UNUSED(c);
    }

    void everyDialog()
    {
        // Each dialog gets its own title and a little sample data, then is shown, checked and
        // closed in turn. As a stack object, each is destroyed when the slot ends.
        TDlgTextList textList(main, QStringLiteral("Schlüsselwörter-Editor"), {"eins", "zwei"}, false);
        showDialog(&textList, "text-list");
        TfmFontDialog fonts(main, QStringLiteral("Schrift-Editor"), {"Arial", "serif"});
        showDialog(&fonts, "fonts");
        TdlgEditItem2 radioItems(main, QStringLiteral("Einträge-Editor"), {});
        showDialog(&radioItems, "radio-items");
        TdlgFileOpen picture(main, QStringLiteral("Bild auswählen"), QString());
        showDialog(&picture, "picture");
        TfmURLInput link(main, QString(), 0);
        showDialog(&link, "link");
        TfmProjectOptions options(main);
        options.Load();
        showDialog(&options, "project-options");
        TAboutBox about(main);
        showDialog(&about, "about");
        TdlgEditItem listItems(main);
        showDialog(&listItems, "list-items");
        TdlgBarChartData chartData(main, QStringLiteral("Daten-Editor"), {{"Januar", 3, 0xFF0000}}, false);
        showDialog(&chartData, "chart-data");
        TdlgSelectColors colours(main, QStringLiteral("Balkenfarben"), {0xFF0000, 0x00FF00});
        showDialog(&colours, "bar-colours");
        TMenuTree tree;
        TdlgEditMenuStructure menu(main, tree);
        showDialog(&menu, "menu-structure");
        TNewMenuItems newItems({});
        TdlgNewMenuStructureItem newItem(main, newItems);
        showDialog(&newItem, "menu-new-item");
        TfmCreateSQL sql(main);
        showDialog(&sql, "sql-editor");
        TfmAssignItems assign(main, QStringLiteral("Felder-Editor"), {"Name", "Staat"}, {"Name"});
        showDialog(&assign, "assign-fields");
        TRestoreQuestion restore{QStringLiteral("Wiederherstellung"), {"Dokument", "Gespeichert", "Kopie"},
                                 {{"Startseite", "12.12.2026 10:00", "12.12.2026 10:05"}}, QString()};
        TdlgRestore restoreDialog(restore, main);
        showDialog(&restoreDialog, "restore");
        TfmSiteCheck check(main);
        showDialog(&check, "site-check");

        QFileDialog file(main, QStringLiteral("Projekt öffnen"), QDir::tempPath(),
                         TAppHost::QtFilter(QStringLiteral("Quillmere-Projekt|*.tpr")));
        // Qt's own file dialog, not the platform's, so its child widgets exist and can be searched
        // for English texts.
        file.setOption(QFileDialog::DontUseNativeDialog);
        showDialog(&file, "file-open");
        QFileDialog save(main, QStringLiteral("Seite speichern unter..."), QDir::tempPath());
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        showDialog(&save, "file-save");
        QColorDialog color(main);
        // The non-native colour dialog, for the same reason, so its buttons and labels can be
        // checked.
        color.setOption(QColorDialog::DontUseNativeDialog);
        showDialog(&color, "colour");
        // Standard Yes, No and Cancel buttons are where an untranslated "&Yes", "&No" or "Cancel"
        // would show.
        QMessageBox question(QMessageBox::Question, QStringLiteral("Quillmere"),
                             QStringLiteral("Aktuelles Projekt und zugehörige Seiten speichern?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, main);
        showDialog(&question, "question");
    }
};

QM_GUI_TEST_MAIN(TestScreens)
#include "tst_screens.moc"

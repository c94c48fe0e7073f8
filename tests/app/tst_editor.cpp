/*
 * Walks one project through its life in the running main window: creating it, drawing and editing
 * a label, moving and resizing it, deleting, attaching a template, saving, reopening, and finally
 * removing the page. The slots build on each other in declaration order, the order QtTest runs
 * them in. Each relies on what the earlier ones left: the label Textfeld1 with its text and
 * bounds, the page Startseite, the template Vorlage1 and the files saved in dir. File dialogs and
 * questions are answered through the fake host's FileNames and Answers.
 */
#include "guitest.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoGroup>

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

class TestEditor : public QObject {
    Q_OBJECT

    TfmMain* main = nullptr;
    // Fake host: FileNames supplies the paths the save dialogs receive, and Answers the replies to
    // questions.
    TFakeHost host;
    // Folder for the saved project and pages. It is checked in initTestCase and, as QTemporaryDir
    // does by default, removed with the test object.
    QTemporaryDir dir;

    TDocTab* activeTab() const { return main->fmEditor->ActiveTab(); }

    // Chooses a kind on the palette and drags a rectangle on a control.
    void draw(TWebObjectType kind, QWidget* on, QPoint from, QPoint to)
    {
        QToolButton* button = main->PaletteButton(kind);
        // Fails early if the kind's palette button is missing or disabled, rather than dragging
        // with nothing armed.
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QTest::mouseMove(on, (from + to) / 2);
        QTest::mouseMove(on, to);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }

    // Types into a row of the inspector and leaves it.
    void typeIntoRow(TObjectInspectorItem id, const QString& text)
    {
        TfmObjectinspector* in = main->fmObjectinspector;
        const int row = in->FindRow(id);
        QVERIFY(row >= 0);
        // Opens the value cell for editing. selectAll makes the typed text replace the old value,
        // and Return commits it.
        in->EditRow(row);
        QLineEdit* edit = in->OpenLineEdit();
        QVERIFY2(edit, "no line editor in the value cell");
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits on its next turn
    }

    // Undo and redo go through the main window's actions.
    void undo() { main->actUndo->trigger(); }
    void redo() { main->actRedo->trigger(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        main = qmtest::ShowMainWindow(host);
    }

    void cleanupTestCase() { qmtest::DiscardMainWindow(main); }

    void captionsAtStart()
    {
        QCOMPARE(main->windowTitle(), QStringLiteral("Quillmere " QM_VERSION " (Beta)"));
        QCOMPARE(main->dkEditor->windowTitle(), QStringLiteral("Quillmere (Beta) - Editor"));
        QCOMPARE(main->dkObjectinspector->windowTitle(), QStringLiteral("Objektinspektor"));
        // Before any project exists, New Page is off and New Project is on.
        QVERIFY(!main->actNewPage->isEnabled());
        QVERIFY(main->actNewProject->isEnabled());
    }

    void drawALabelAndEditIt()
    {
        main->actNewProject->trigger();
        // A new project is unsaved: the caption says so.
        QCOMPARE(main->windowTitle(), QStringLiteral("*[neues Projekt] - Quillmere " QM_VERSION " (Beta)"));
        main->actNewPage->trigger();
        TDocTab* tab = activeTab();
        QVERIFY(tab);
        // The first page of a project is named Startseite.
        QCOMPARE(tab->Doc->WName, QStringLiteral("Startseite"));

        draw(wotLabel, tab->PageDesktop, {40, 40}, {160, 70});
        // The first label is named Textfeld1; the later slots look it up by that name.
        auto* label = dynamic_cast<TWLabel*>(tab->Doc->GetPageComponent("Textfeld1"));
        QVERIFY(label);
        // The drag from 40,40 to 160,70 gives bounds at 40,40 with width 120 and height 30.
        QCOMPARE(label->Bounds(), QRect(40, 40, 120, 30));
        // A drawn component is selected at once and shown in the inspector.
        QCOMPARE(Inspector().ShownObject(), label);
        QCOMPARE(Inspector().ValueOf(oiiName), QStringLiteral("Textfeld1"));
        QVERIFY(label->VisComp);

        typeIntoRow(oiiText, "Willkommen");
        QCOMPARE(label->WText, QStringLiteral("Willkommen"));
        undo();
        // Undo restores the default text, Text, in both the model and the inspector row.
        QCOMPARE(label->WText, QStringLiteral("Text"));
        QCOMPARE(Inspector().ValueOf(oiiText), QStringLiteral("Text"));
        redo();
        QCOMPARE(label->WText, QStringLiteral("Willkommen"));

        // A refused value shows the old one again.
        typeIntoRow(oiiTop, "oben");
        QCOMPARE(label->WTop, 40);
        QCOMPARE(Inspector().ValueOf(oiiTop), QStringLiteral("40"));
    }

    void moveAndResizeWithTheGripFrame()
    {
        TDocTab* tab = activeTab();
        auto* label = dynamic_cast<TWLabel*>(tab->Doc->GetPageComponent("Textfeld1"));
        QWidget* clasp = tab->WOClasp;
        QVERIFY(clasp->isVisible());
        // The grip frame covers the label exactly.
        QCOMPARE(clasp->geometry(), label->Bounds());
        // Pressing at 60,15 and moving to 90,35 shifts the label by 30,20, from 40,40 to 70,60.
        // The release is at the press point because the frame has moved along.
        QTest::mousePress(clasp, Qt::LeftButton, {}, {60, 15});
        QTest::mouseMove(clasp, {90, 35});
        QTest::mouseRelease(clasp, Qt::LeftButton, {}, {60, 15});
        QCOMPARE(label->Bounds(), QRect(70, 60, 120, 30));
        QCOMPARE(Inspector().ValueOf(oiiLeft), QStringLiteral("70"));
        QWidget* control = TWidgetView::WidgetOf(label->VisComp);
        QCOMPARE(control->geometry(), label->Bounds());

        // 117,27 lies at the lower right corner of the 120x30 frame, so this drag resizes: moving
        // by 20,10 grows the label to 140x40 while its position stays.
        QTest::mousePress(clasp, Qt::LeftButton, {}, {117, 27});
        QTest::mouseMove(clasp, {137, 37});
        QTest::mouseRelease(clasp, Qt::LeftButton, {}, {137, 37});
        QCOMPARE(label->Bounds(), QRect(70, 60, 140, 40));
        QCOMPARE(clasp->geometry(), label->Bounds());

        // Each drag is its own undo step. Two undos return to the drawn bounds, and the widget
        // follows.
        undo();
        QCOMPARE(label->Bounds(), QRect(70, 60, 120, 30));
        undo();
        QCOMPARE(label->Bounds(), QRect(40, 40, 120, 30));
        QCOMPARE(control->geometry(), label->Bounds());
        redo();
        redo();
        // After both redos the label has the bounds that saveCloseAndReopen later expects to read
        // back from the file.
        QCOMPARE(label->Bounds(), QRect(70, 60, 140, 40));
    }

    void deleteAndUndoDelete()
    {
        TDocTab* tab = activeTab();
        // A button drawn now is named Schaltflaeche1.
        draw(wotButton, tab->PageDesktop, {300, 300}, {400, 330});
        QVERIFY(tab->Doc->GetPageComponent("Schaltflaeche1"));
        QTest::keyClick(tab->PageDesktop, Qt::Key_Delete);
        QVERIFY(!tab->Doc->GetPageComponent("Schaltflaeche1"));
        // With the selection gone, the inspector shows the page.
        QCOMPARE(Inspector().ShownObject(), tab->Doc);
        undo();
        auto* button = tab->Doc->GetPageComponent("Schaltflaeche1");
        // Undoing the delete brings the component back together with its widget.
        QVERIFY(button && button->VisComp);
        undo();  // the creation
        QVERIFY(!tab->Doc->GetPageComponent("Schaltflaeche1"));
    }

    void templateFormReachesTheOpenPage()
    {
        TWHTMLWindow* page = activeTab()->Doc;
        // The new template opens in its own tab and becomes the active one.
        main->actNewTemplate->trigger();
        TDocTab* tplTab = activeTab();
        QVERIFY(tplTab->Doc->IsTemplate());
        QCOMPARE(main->fmEditor->pcWebPages->indexOf(tplTab), 0);  // templates come first

        // The page takes the template (its unsaved state goes to the temporary copy).
        main->fmEditor->pcWebPages->setCurrentWidget(TabOf(page));
        // The page is put into the inspector, and its template name is set through Apply on that
        // row.
        page->SetValueEditor();
        TfmObjectinspector* in = main->fmObjectinspector;
        in->Apply(in->FindRow(oiiTemplateName), "Vorlage1");
        QCOMPARE(page->WTemplateName, QStringLiteral("Vorlage1"));

        main->fmEditor->pcWebPages->setCurrentWidget(tplTab);
        // A form goes on the template, then a label is drawn on the form's panel widget, which
        // makes the form the label's parent.
        draw(wotForm, tplTab->PageDesktop, {20, 200}, {420, 400});
        auto* form = tplTab->Doc->GetPageComponent("Formular1");
        QVERIFY(form && form->VisComp);
        QWidget* panel = TWidgetView::WidgetOf(form->VisComp);
        draw(wotLabel, panel, {10, 10}, {110, 40});
        auto* label = tplTab->Doc->GetPageComponent("Textfeld1");
        QVERIFY(label);
        QCOMPARE(label->Parent, form);

        // The page holds copies whose names are the template name, an underscore and the original
        // name. They keep the same parent link and widget nesting.
        auto* formCopy = page->GetPageComponent("Vorlage1_Formular1");
        auto* labelCopy = page->GetPageComponent("Vorlage1_Textfeld1");
        QVERIFY(formCopy && labelCopy);
        QCOMPARE(labelCopy->Parent, formCopy);
        QVERIFY(labelCopy->VisComp);
        QCOMPARE(TWidgetView::WidgetOf(labelCopy->VisComp)->parentWidget(), TWidgetView::WidgetOf(formCopy->VisComp));

        // Undoing the label on the template also takes its copy off the page; redo puts it back.
        undo();
        QVERIFY(!page->GetPageComponent("Vorlage1_Textfeld1"));
        redo();
        QVERIFY(page->GetPageComponent("Vorlage1_Textfeld1"));

        // A copy on the page cannot be selected.
        main->fmEditor->pcWebPages->setCurrentWidget(TabOf(page));
        // Clicking the copy through the designer does not make it the page's active component.
        TabOf(page)->Designer.WOClick(labelCopy);
        QVERIFY(page->ActPageComponent != labelCopy);
    }

    void saveCloseAndReopen()
    {
        const QString project = dir.filePath("projekt.tpr");
        // The save dialog is answered with the project path; the project stores only the file
        // name.
        host.FileNames = {project};
        main->actSaveProjectAs->trigger();
        QCOMPARE(Project().FileName, QStringLiteral("projekt.tpr"));
        // The caption shows the folder with native separators. It still starts with the unsaved
        // mark because the pages are not saved yet.
        QVERIFY(main->windowTitle().startsWith("*[" + QDir::toNativeSeparators(dir.path())));  // pages unsaved
        // Save All takes these two names, one for the template and one for the page.
        host.FileNames = {dir.filePath("Vorlage1.ttp"), dir.filePath("Startseite.tpg")};
        main->actSaveAll->trigger();
        QVERIFY(!Project().Modified);

        // After closing everything no tab remains, and New Page is off again.
        main->actCloseAll->trigger();
        QCOMPARE(main->fmEditor->TabCount(), 0);
        QVERIFY(!main->actNewPage->isEnabled());

        // Reopening brings back two tabs, the template and the page. The label has the text and
        // bounds set earlier, and the template copy is there too.
        QVERIFY(main->OpenProjectFile(project));
        QCOMPARE(main->fmEditor->TabCount(), 2);
        TWHTMLPage* page = Project().OpenPage("Startseite");
        QVERIFY(page);
        auto* label = dynamic_cast<TWLabel*>(page->GetPageComponent("Textfeld1"));
        QVERIFY(label);
        QCOMPARE(label->WText, QStringLiteral("Willkommen"));
        QCOMPARE(label->Bounds(), QRect(70, 60, 140, 40));
        QVERIFY(page->GetPageComponent("Vorlage1_Textfeld1"));
        QVERIFY(label->VisComp);
    }

    // An item of a list box has no position of its own; its edits mark the
    // page all the same, so that saving does not pass the page by.
    void listBoxItemEditMarksThePage()
    {
        TWHTMLPage* page = Project().OpenPage("Startseite");
        main->fmEditor->pcWebPages->setCurrentWidget(TabOf(page));
        // Created in code rather than drawn. The save below then clears the page's modified flag,
        // so each edit that follows can be seen to set it.
        auto* box = static_cast<TWListBox*>(page->CreateComponent(wotListBox, page, 10, 200, 120, 60, true));
        TWListBoxItem* item = box->AddItem();
        main->actSaveAll->trigger();
        QVERIFY(!page->Modified);
        item->SetValueEditor();
        struct TEdit {
            TObjectInspectorItem Row;
            QString Value;
        };
        // Each edit must mark both the page and the project as modified, and each save clears the
        // page's mark before the next edit.
        for (const TEdit& e : {TEdit{oiiText, "Neu \"1\""}, TEdit{oiiValue, "w"}, TEdit{oiiSelected, "Ja"},
                               TEdit{oiiCaption, "Ja"}}) {
            // The two yes/no rows are pick lists: their choice is committed as the grid does.
            if (e.Row == oiiSelected || e.Row == oiiCaption)
                qmtest::CommitRow(item, e.Row, e.Value);
            else
                typeIntoRow(e.Row, e.Value);
            QVERIFY2(page->Modified, qPrintable(e.Value));
            QVERIFY(Project().Modified);
            main->actSaveAll->trigger();
            QVERIFY(!page->Modified);
        }
        QCOMPARE(item->WText, QStringLiteral("Neu \"1\""));
        QVERIFY(item->WSelected && item->WCaption);
        // The saved page file lies in dir under the page's file name; its text value keeps the
        // quotes escaped.
        const QString saved = QString::fromUtf8(qmtest::ReadBytes(dir.filePath(page->WFileName)));
        QVERIFY2(saved.contains("\"text\": \"Neu \\\"1\\\"\""), qPrintable(saved));
    }

    void removeFromProjectLeavesTheList()
    {
        TWHTMLPage* page = Project().OpenPage("Startseite");
        main->fmEditor->pcWebPages->setCurrentWidget(TabOf(page));
        // The shown tab's page is the project's active page, the page removed below.
        QCOMPARE(Project().ActPageObject, static_cast<TWHTMLWindow*>(page));
        QVERIFY(!main->fmPageList->lbWebsitePages->findItems("Startseite", Qt::MatchExactly).isEmpty());
        const QString file = dir.filePath(page->WFileName);
        host.Answers = {TMsgResult::No};  // keep the file
        // Afterwards the page is gone from the list, from the open pages and from the page info
        // list, while its file stays on disk.
        main->actRemoveFromProject->trigger();
        QVERIFY(main->fmPageList->lbWebsitePages->findItems("Startseite", Qt::MatchExactly).isEmpty());
        QVERIFY(!Project().OpenPage("Startseite"));
        QCOMPARE(Project().PageInfoList.IndexOfName("Startseite"), -1);
        QVERIFY(QFile::exists(file));
    }
};

QM_GUI_TEST_MAIN(TestEditor)
#include "tst_editor.moc"

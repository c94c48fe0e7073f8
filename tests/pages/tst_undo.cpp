/*
 * Checks that edits land on the document's undo stack as single named steps. The edits come from
 * inspector rows, from the design surface and from component calls. Undo and redo must restore
 * each change together with its side effects and with the copies in pages built on a template.
 * Each test gets a fresh fake host and project, and UndoStackOf gives the stack of one document.
 */
#include "testsupport.h"

#include <QUndoStack>

#include "base/helpers.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"

class TestUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void propertyChangesUndoWithTheirSideEffects()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        auto* label = static_cast<TWLabel*>(page->CreateComponent(wotLabel, page, 10, 10, 200, 40, true));
        QUndoStack* stack = UndoStackOf(page);
        // Two row commits make two steps. Turning auto-size on also resizes the label, and that
        // resize belongs to the same step.
        qmtest::CommitRow(label, oiiText, "Hallo");
        qmtest::CommitRow(label, oiiAutoSize, "Ja");
        QCOMPARE(stack->count(), 2);
        QVERIFY(label->WWidth != 200);
        // Undoing the auto-size step restores the width, and the inspector row is refreshed to
        // show it.
        stack->undo();
        QVERIFY(!label->WAutoSize);
        QCOMPARE(label->WWidth, 200);  // auto-size's own change goes back too
        QCOMPARE(Inspector().ValueOf(oiiWidth), QStringLiteral("200"));
        stack->undo();
        // The second undo brings back the text a new label starts with.
        QCOMPARE(label->WText, QStringLiteral("Text"));
        stack->redo();
        QCOMPARE(label->WText, QStringLiteral("Hallo"));
        // A row left unchanged makes no step.
        qmtest::CommitRow(label, oiiText, "Hallo");
        QCOMPARE(stack->index(), 1);
    }

    void renameUndoes()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        auto* label = page->CreateComponent(wotLabel, page, 10, 10, 200, 40, true);
        qmtest::CommitRow(label, oiiName, "Gruss");
        UndoStackOf(page)->undo();
        // Undo restores the generated name the label got when it was created.
        QCOMPARE(label->WName, QStringLiteral("Textfeld1"));
        UndoStackOf(page)->redo();
        QCOMPARE(label->WName, QStringLiteral("Gruss"));
    }

    void documentRowsUndo()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        qmtest::CommitRow(page, oiiTitel, "Neu");
        qmtest::CommitRow(page, oiiExpireSeconds, "2 Stunden");
        // Page rows undo in reverse order: first the cache time returns to its default of one day
        // (86400 seconds), then the title returns to its default.
        UndoStackOf(page)->undo();
        QCOMPARE(page->WExpireSeconds, 86400u);
        UndoStackOf(page)->undo();
        QCOMPARE(page->WTitle, QStringLiteral("Meine Homepage"));
    }

    // Draws a label with the armed palette on the template and drags it by its clasp. The drag
    // must be one step, and the page's copy must follow both the drag and its undo.
    void oneStepPerDragAndCopiesFollow()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage1");
        Project().ActPageObject = tpl;
        tpl->ActPageComponent = tpl;
        TDesignSurface s(tpl);
        Palette().Kind = wotLabel;
        Palette().Armed = true;
        // Dragging from (100,100) to (180,120) draws the label there, 80 wide and 20 high, which
        // is the bounds the undo check below expects back.
        s.ContainerMouseDown({100, 100});
        s.ContainerMouseUp({180, 120});
        auto* label = static_cast<TWLabel*>(tpl->GetPageComponent("Textfeld1"));
        auto* copy = static_cast<TWLabel*>(page->GetPageComponent("Vorlage1_Textfeld1"));
        // Steps are counted before the drag so that the drag's own steps can be measured.
        const int steps = UndoStackOf(tpl)->count();
        s.ClaspMouseDown(false, {40, 10});
        for (int i = 1; i <= 5; ++i)
            s.ClaspMouseMove({40 + 2, 10 + 1});
        s.ClaspMouseUp(false);
        QCOMPARE(label->WLeft, 110);
        QCOMPARE(copy->WLeft, 110);
        // The whole drag, however many moves it has, is one step.
        QCOMPARE(UndoStackOf(tpl)->count(), steps + 1);
        UndoStackOf(tpl)->undo();
        QCOMPARE(label->Bounds(), QRect(100, 100, 80, 20));
        QCOMPARE(copy->Bounds(), QRect(100, 100, 80, 20));
    }

    // Each step's text names the kind of change and the object. The left, width and font size rows
    // give different texts, a clasp drag is a move like the left row, and the title row names the
    // page.
    void stepsAreNamedByWhatTheyDo()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        Project().ActPageObject = page;
        page->ActPageComponent = page;
        TDesignSurface s(page);
        Palette().Kind = wotLabel;
        Palette().Armed = true;
        s.ContainerMouseDown({100, 100});
        s.ContainerMouseUp({180, 120});
        auto* label = page->GetPageComponent("Textfeld1");
        qmtest::CommitRow(label, oiiText, "Hallo");
        qmtest::CommitRow(label, oiiLeft, "20");
        qmtest::CommitRow(label, oiiWidth, "90");
        qmtest::CommitRow(label, oiiFontSize, "20");
        s.ClaspMouseDown(false, {40, 10});
        s.ClaspMouseMove({50, 10});
        s.ClaspMouseUp(false);
        qmtest::CommitRow(page, oiiTitel, "Neu");
        // Selects the label so that DeleteSelection removes it.
        s.WOClick(label);
        s.DeleteSelection();
        QUndoStack* stack = UndoStackOf(page);
        QStringList texts;
        for (int i = 0; i < stack->count(); ++i)
            texts.append(stack->text(i));
        QCOMPARE(texts, (QStringList{"Einfügen von Textfeld1", "Text ändern von Textfeld1",
                                     "Verschieben von Textfeld1", "Größe ändern von Textfeld1",
                                     "Schriftgröße ändern von Textfeld1", "Verschieben von Textfeld1",
                                     "Titel ändern von Seite1", "Löschen von Textfeld1"}));
    }

    void creatingAndDeletingUndoWithCopiesAndChildren()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage1");
        Project().ActPageObject = tpl;
        tpl->ActPageComponent = tpl;
        TDesignSurface s(tpl);
        Palette().Armed = true;
        Palette().Kind = wotForm;
        // A form is drawn on the template, and an edit field is drawn inside the form's area,
        // which gives two copies on the page.
        s.ContainerMouseDown({10, 10});
        s.ContainerMouseUp({310, 210});
        Palette().Kind = wotEdit;
        Palette().Armed = true;  // a drawn component releases the palette
        s.ContainerMouseDown({20, 20});
        // The field's rectangle lies inside the form's rectangle, so the field is created in the
        // form.
        s.ContainerMouseUp({120, 40});
        auto* form = tpl->GetPageComponent("Formular1");
        QVERIFY(form && tpl->GetPageComponent("Eingabefeld1"));
        QCOMPARE(page->PageComponents.size(), 2);
        QUndoStack* stack = UndoStackOf(tpl);

        // Deleting the form takes its field along; undo brings both back, copies too.
        s.WOClick(form);
        tpl->DeleteActComponent();
        QVERIFY(tpl->PageComponents.isEmpty());
        QVERIFY(page->PageComponents.isEmpty());
        stack->undo();
        auto* edit = tpl->GetPageComponent("Eingabefeld1");
        QVERIFY(edit);
        QCOMPARE(edit->Parent, tpl->GetPageComponent("Formular1"));
        auto* copy = page->GetPageComponent("Vorlage1_Eingabefeld1");
        QVERIFY(copy && copy->IsFromTemplate);
        QCOMPARE(copy->Parent, page->GetPageComponent("Vorlage1_Formular1"));

        // Undoing the creations removes the field, then the form.
        stack->undo();
        // Only the field's creation was undone, so the form is still there.
        QVERIFY(tpl->PageComponents.isEmpty() == false);
        stack->undo();
        stack->undo();
        QVERIFY(tpl->PageComponents.isEmpty());
        QVERIFY(page->PageComponents.isEmpty());
        // Redo brings the form back on the template and its copy back on the page.
        stack->redo();
        QVERIFY(tpl->GetPageComponent("Formular1"));
        QVERIFY(page->GetPageComponent("Vorlage1_Formular1"));
    }

    // The rich text content of a deleted area travels with the delete step. After undo, the file
    // form of the content matches what was saved before.
    void deletedRichTextKeepsItsContent()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        auto* area = static_cast<TWText2*>(page->CreateComponent(wotText2, page, 0, 0, 200, 100, true));
        area->SetContent(TRichText::FromPlainText("Hallo Welt"));
        const QString saved = area->ContentToFile();
        page->DeleteActComponent();
        UndoStackOf(page)->undo();
        auto* back = dynamic_cast<TWText2*>(page->GetPageComponent("Textbereich1"));
        QVERIFY(back);
        QCOMPARE(back->ContentToFile(), saved);
    }

    void tableCellEditsUndo()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        auto* table = static_cast<TWTable*>(page->CreateComponent(wotTable, page, 0, 0, 200, 100, false));
        // A cell edit is a step of its own; undo leaves cell (1, 2) empty again.
        table->SetCell(1, 2, "x");
        UndoStackOf(page)->undo();
        QCOMPARE(table->WContent[1][2], QString());
    }
};

QM_TEST_MAIN(TestUndo)
#include "tst_undo.moc"

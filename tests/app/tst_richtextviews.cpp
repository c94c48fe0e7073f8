/*
 * Drives the page editor's rich-text areas through a real editor window and checks both what the
 * view shows and what the area stores. Each slot gets a fresh fake host, project, view factory,
 * shown editor and page from init, and cleanup tears them down, so no slot depends on another's
 * state. The helpers create an area on a document and click it in its designer, find the area's
 * view, and set a selection. The slots then type or trigger toolbar actions, and they call
 * CommitEdits before reading the area's Content or SelStart.
 */
#include "guitest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolBar>

#include "app/dialogs.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/richtextviews.h"
#include "app/texttoolbars.h"
#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

// The rich-text areas in the page editor: typing reaches the area, the text
// toolbars format the selection and follow it without feeding back, and a
// link's protected text cannot be typed over.
class TestRichTextViews : public QObject {
    Q_OBJECT

    TFakeHost* host = nullptr;
    std::unique_ptr<TfmEditor> editor;
    std::unique_ptr<TAppViewFactory> factory;
    TWHTMLPage* page = nullptr;

    // Creates a component of the given kind at 10,10 with size 300×120 on doc, or on the test page
    // when doc is null. It then clicks it in its tab's designer, which the slots rely on for the
    // text toolbar to be bound to the new area. The cast to T is unchecked, so kind must match T.
    template <class T>
    T* addArea(TWebObjectType kind, TWHTMLWindow* doc = nullptr)
    {
        doc = doc ? doc : page;
        auto* area = static_cast<T*>(doc->CreateComponent(kind, doc, 10, 10, 300, 120, true));
        // A document without a tab still gets the area, but nothing is clicked.
        if (TDocTab* tab = TabOf(doc))
            tab->Designer.WOClick(area);
        return area;
    }

    // Looks up the rich-text view that belongs to the area's visual component.
    static TRichAreaView* viewOf(TWPageObject* area) { return TRichAreaView::Of(area->VisComp); }

    // Sets the anchor at from and moves to to while keeping the anchor, so select(view, 0, 4)
    // selects the first four characters and select(view, 6, 6) only places the caret at 6.
    static void select(TRichAreaView* view, int from, int to)
    {
        QTextCursor c = view->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        view->setTextCursor(c);
    }

private Q_SLOTS:
    // The host is installed before anything else. The view factory is set before the editor and
    // the page are made, and cleanup clears it only after the editor is gone.
    void init()
    {
        host = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        factory = std::make_unique<TAppViewFactory>();
        SetViewFactory(factory.get());
        editor = std::make_unique<TfmEditor>();
        editor->resize(900, 600);
        editor->show();
        page = qmtest::AddPage("Seite");
        page->Show(false);
    }

    void cleanup()
    {
        // The project is reset before the editor is destroyed, and the view factory is cleared
        // last.
        qmtest::ResetProject();
        editor.reset();
        SetViewFactory(nullptr);
    }

    void typingReachesTheArea()
    {
        auto* area = addArea<TWText>(wotText);
        TRichAreaView* view = viewOf(area);
        QVERIFY(view);
        QVERIFY(editor->tbTextFormat->isVisibleTo(editor.get()));
        QVERIFY(!editor->tbTextFormat2->isVisibleTo(editor.get()));
        // Cleared first so the check below proves that the typing set the flag.
        area->WDirectModified = false;
        QTest::keyClicks(view, "Hallo");
        QVERIFY(area->WDirectModified);
        // Content and SelStart are read only after the commit; five typed characters leave the
        // caret at 5.
        view->CommitEdits();
        QCOMPARE(area->Content.Text(), QString("Hallo"));
        QCOMPARE(area->SelStart, 5);
    }

    void toolbarFormatsTheSelection()
    {
        auto* area = addArea<TWText>(wotText);
        TRichAreaView* view = viewOf(area);
        QTest::keyClicks(view, "eins zwei");
        select(view, 0, 4);
        TTextToolBar* bar = editor->TextTools;
        QCOMPARE(bar->Bound(), area);
        bar->sbFontBold->trigger();
        bar->sbAlignCenter->trigger();
        // The box takes 20 and the area stores 40, and the next slot reads a stored 40 back as 20
        // in the box.
        bar->edFontSize->setValue(20);
        QVERIFY(area->Content.FormatAt(0).Bold);
        QCOMPARE(area->Content.FormatAt(0).Size, 40);
        // Position 5 is the z of "zwei", outside the selection 0–4, so it stays unbold.
        QVERIFY(!area->Content.FormatAt(5).Bold);
        QCOMPARE(area->Content.ParagraphFormat(0).Align, TParaAlign::Center);
        // The control shows it, with the selection kept.
        QCOMPARE(view->textCursor().selectedText(), QString("eins"));
        QCOMPARE(view->document()->begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QTextCursor probe(view->document());
        probe.setPosition(2);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
        // Each command is one step back in the control.
        view->undo();
        // One undo reverts only the last command, the font size; Bold from the earlier command
        // stays.
        view->CommitEdits();
        QCOMPARE(area->Content.FormatAt(0).Size, 0);  // the area's own size again
        QVERIFY(area->Content.FormatAt(0).Bold);
    }

    void toolbarFollowsTheSelectionWithoutFeedingBack()
    {
        auto* area = addArea<TWText>(wotText);
        TRichText t = TRichText::FromPlainText("groß klein");
        t.Format(0, 4, [](TCharFormat& f) {
            f.Size = 40;
            f.Bold = true;
            f.Font = "Courier New";
            f.Color = MakeColor(0xFF, 0, 0);
        });
        area->SetContent(t);
        area->WDirectModified = false;
        TRichAreaView* view = viewOf(area);
        TTextToolBar* bar = editor->TextTools;
        select(view, 0, 10);  // mixed: the tools show the first character
        QCOMPARE(bar->edFontSize->value(), 20);
        QCOMPARE(bar->cbSelectFontFamily->currentText(), QString("Courier New"));
        // The stored colour MakeColor(0xFF, 0, 0) is named "Rot" in the colour box.
        QCOMPARE(bar->cbTextColor->currentText(), QString("Rot"));
        // The first character is bold, yet the toggle stays unchecked for this mixed selection;
        // for 0–2, where all characters are bold, it is checked below.
        QVERIFY(!bar->sbFontBold->isChecked());
        // Showing the look changed nothing.
        view->CommitEdits();
        QVERIFY(area->Content == t);
        // The modified flag cleared before selecting is still false, so showing the selection's
        // look wrote nothing back.
        QVERIFY(!area->WDirectModified);
        select(view, 0, 2);
        QVERIFY(bar->sbFontBold->isChecked());
        QVERIFY(bar->sbAlignLeft->isChecked());
    }

    void linkTextIsProtected()
    {
        auto* area = addArea<TWText>(wotText);
        TRichAreaView* view = viewOf(area);
        QTest::keyClicks(view, "vor Link nach");
        select(view, 4, 8);
        // The host's link dialog answers at once with this address and target 0 and returns true.
        host->LinkDialog = [](QString& url, int& target) {
            url = "index.htm";
            target = 0;
            return true;
        };
        editor->TextTools->sbLink->trigger();
        // The information is one invisible object in the control.
        QCOMPARE(view->toPlainText(), QString("vor Link") + QChar::ObjectReplacementCharacter + " nach");
        // Content holds the 13 typed characters plus 44 more for the link information, while the
        // view shows that information as one character, so view and Content positions differ after
        // the link.
        QCOMPARE(area->Content.Length(), 13 + 44);
        const TRichText withLink = area->Content;

        select(view, 6, 6);  // inside the link's text
        QTest::keyClick(view, 'x');
        // Position 9 is just after the object character at 8, so a backspace there would delete
        // the link information.
        select(view, 9, 9);  // right after the information
        QTest::keyClick(view, Qt::Key_Backspace);
        // Both refused edits, the x and the backspace, beep once each and leave the text
        // unchanged.
        QCOMPARE(host->Beeps, 2);
        view->CommitEdits();
        QVERIFY(area->Content == withLink);

        // Typing after the link takes the plain look.
        QTest::keyClick(view, 'y');
        view->CommitEdits();
        // The y typed at view position 9 lands after "vor " (4), "Link" (4) and the 44 characters
        // of link information, so 4 + 4 + 44 = 52 in Content.
        const TCharFormat typed = area->Content.FormatAt(4 + 4 + 44);
        QCOMPARE(area->Content.Mid(52, 1), QString("y"));
        QVERIFY(!typed.Protected && !typed.Hidden && !typed.Underline);
        QVERIFY(typed.Color != area->WLinkColor);
    }

    void newerAreaTools()
    {
        auto* area = addArea<TWText2>(wotText2);
        TRichAreaView* view = viewOf(area);
        QVERIFY(editor->tbTextFormat2->isVisibleTo(editor.get()));
        QVERIFY(!editor->tbTextFormat->isVisibleTo(editor.get()));
        TTextToolBar* bar = editor->TextTools2;
        QCOMPARE(bar->Bound(), area);
        QTest::keyClicks(view, "Seite");
        select(view, 0, 5);
        bar->sbFontStrikeOut->trigger();
        host->LinkDialog = [](QString& url, int& target) {
            url = "seite.htm";
            target = 1;
            return true;
        };
        bar->sbLink->trigger();
        QVERIFY(area->Content.FormatAt(0).Strike);
        QCOMPARE(area->Content.FormatAt(0).LinkUrl, QString("seite.htm"));
        // With the selection now a link, the same action offers to remove it.
        QCOMPARE(bar->sbLink->text(), QString("Link entfernen"));
        // Links are drawn in the area's link colour.
        QTextCursor probe(view->document());
        probe.setPosition(1);
        QCOMPARE(probe.charFormat().foreground().color(), QColor(Qt::blue));
        // The toolbar's own undo action reverts the last command, the link.
        bar->actUndo->trigger();
        view->CommitEdits();
        QVERIFY(!area->Content.FormatAt(0).IsLink());
    }

    void templateCopiesAreReadOnly()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage");
        TWHTMLPage* dependent = qmtest::AddPage("Abhaengig", "Vorlage");
        tpl->Show(false);
        dependent->Show(false);
        auto* area = static_cast<TWText*>(tpl->CreateComponent(wotText, tpl, 0, 0, 200, 80, true));
        // The dependent page holds a copy of the template's area, found by this name.
        auto* copy = dynamic_cast<TWText*>(dependent->GetPageComponent("Vorlage_Textbereich1"));
        QVERIFY(copy && viewOf(copy));
        QVERIFY(viewOf(copy)->isReadOnly());
        QVERIFY(!viewOf(area)->isReadOnly());
        // Binding the toolbar to the read-only copy is refused, so nothing is bound afterwards.
        editor->TextTools->Bind(copy);
        QCOMPARE(editor->TextTools->Bound(), nullptr);

        QTest::keyClicks(viewOf(area), "aus der Vorlage");
        // The copy's text is compared only after this call on the template's area.
        area->GetValueEditorItem();
        QCOMPARE(viewOf(copy)->toPlainText(), QString("aus der Vorlage"));
    }

    void linkDialogRefusesScripts()
    {
        // Accepting with a javascript: address keeps the dialog rejected and sends one message to
        // the host. Once the line edit holds a page address, the same accept succeeds.
        TfmURLInput dialog(nullptr, "javascript:alert(1)", 0);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(host->Messages, QStringList{"Adressen mit \"javascript:\" sind nicht erlaubt!"});
        dialog.findChild<QLineEdit*>()->setText("kontakt.htm");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QM_GUI_TEST_MAIN(TestRichTextViews)
#include "tst_richtextviews.moc"

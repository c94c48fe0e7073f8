/*
 * Tests copying, cutting and pasting components through the host's clipboard text. CopyComponents
 * writes a JSON record naming the source project and page, and HoldsComponents checks a text.
 * PasteComponents and PasteIntoSurface rebuild components in a document, choosing names, offsets,
 * parents and links, as one undo step. The tests check key order, paste offsets and counters, the
 * receiving container, dropped links, template copies, reports on bad clipboard text, and rich
 * text carried beside the record. Each test starts with a fake host, an empty project and the file
 * name Firma.tpr.
 */
#include "testsupport.h"

#include <QUndoStack>

#include "base/tjson.h"
#include "data/datacomponents.h"
#include "model/formcomponents.h"
#include "model/inspector.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "persist/clipboard.h"
#include "persist/persisttexts.h"

namespace {
// The keys of an object in the order written.
QStringList keysOf(const TJSONContainer& object)
{
    QStringList keys;
    for (int i = 0; i < object.Count(); ++i)
        keys.append(object.Item(i)->Key);
    return keys;
}

QPoint topLeft(const TWPageObject* comp)
{
    // Assumes comp is a positioned object, and returns its left as x and its top as y.
    const auto* pos = static_cast<const TWPosPageObject*>(comp);
    return {pos->WLeft, pos->WTop};
}

// Selects comp as a click on it does (a container becomes the active one).
void select(TWHTMLWindow* doc, TWPageObject* comp)
{
    // The document becomes the active page object before the surface is built on it. A null comp
    // clicks the empty page instead, which leaves the page itself as the active container.
    Project().ActPageObject = doc;
    TDesignSurface s(doc);
    if (comp)
        s.WOClick(comp);
    else
        s.PageDesktopClick();
}
}  // namespace

// Copy, cut and paste of components through the clipboard text.
class TestClipboard : public QObject {
    Q_OBJECT
    TFakeHost* FHost = nullptr;

    TWPageObject* add(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, TWObject* in = nullptr)
    {
        // Creates a 120 by 30 component at left, top, inside the container in, or inside the
        // document itself when in is null.
        return doc->CreateComponent(kind, in ? in : doc, left, top, 120, 30, false);
    }

private Q_SLOTS:
    void init()
    {
        // Keeps the fake host so its clipboard text and messages can be read.
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        // The project file name is what the records carry as fromProject.
        Project().FileName = QStringLiteral("Firma.tpr");
    }

    void recordsCarryTheirSourceAndTheirOwnKeyOrder()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        // A label, a table and a form with a field inside are created, and each is copied alone to
        // check its record.
        TWPageObject* label = add(page, wotLabel, 10, 10);
        TWPageObject* table = add(page, wotTable, 10, 60);
        TWPageObject* form = add(page, wotForm, 10, 200);
        add(page, wotEdit, 5, 5, form);

        QVERIFY(CopyComponents({label}));
        // A bare object: no JavaScript wrapping, members at indent 2.
        QVERIFY(FHost->Clipboard.startsWith("{\r\n  \"fromProject\": \"Firma.tpr\",\r\n  \"fromPage\": \"Seite1\",\r\n"));
        // The record ends with a CRLF line end after the closing brace.
        QVERIFY(FHost->Clipboard.endsWith("\r\n}\r\n"));
        TJSON js;
        QVERIFY(js.SetJSONString(FHost->Clipboard));
        // After the two source keys come name and type, then the label's own keys in its own
        // order.
        QCOMPARE(keysOf(js.Content()),
                 (QStringList{"fromProject", "fromPage", "name", "type", "top", "left", "width", "height", "text",
                              "fonts", "autoSize", "linkURL", "backgroundColor", "hAlign", "vAlign", "wordWrap",
                              "borderWidthLeft", "borderWidthRight", "borderWidthTop", "borderWidthBottom",
                              "borderUnit", "textColor", "fontSize", "fontSizeUnit", "bold", "cursive", "underline",
                              "strikeThrough", "maskHTML"}));

        QVERIFY(CopyComponents({table}));
        QVERIFY(js.SetJSONString(FHost->Clipboard));
        // The table writes its keys in another order than the label. The background colour comes
        // right after the size, the caption keys follow the alignment keys, and index 24 holds the
        // row count.
        QCOMPARE(keysOf(js.Content()).mid(4, 20),
                 (QStringList{"top", "left", "width", "height", "backgroundColor", "autoSize", "textColor", "fonts",
                              "fontSize", "fontSizeUnit", "bold", "cursive", "underline", "strikeThrough",
                              "maskHTML", "hAlign", "vAlign", "wordWrap", "caption", "captionAlign"}));
        QCOMPARE(keysOf(js.Content()).mid(24, 1), QStringList{"rowCount"});

        QVERIFY(CopyComponents({form}));
        QVERIFY(js.SetJSONString(FHost->Clipboard));
        // A form's record lists its fields under components, and each field's record starts with
        // the same source keys as a top-level record.
        QVERIFY(js.SetActContainer(jsObjectArray, "components"));
        QVERIFY(js.SetActContainerByIndex(jsObject, 0));
        QCOMPARE(keysOf(js.ActContainer()).mid(0, 4), (QStringList{"fromProject", "fromPage", "name", "type"}));
    }

    // Each paste since the copy lands 5 pixels further; 5 more on the page
    // the copy came from. The stored name is taken only where it is free.
    void pastesLandFurtherEachTime()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        TWHTMLPage* other = qmtest::AddPage("Seite2");
        TWPageObject* label = add(page, wotLabel, 100, 50);
        QVERIFY(CopyComponents({label}));

        struct Case {
            TWHTMLWindow* doc;
            QString name;
            QPoint at;
        };
        // The copy came from page, so pastes there start at +5 and take the next free names. On
        // other, where Textfeld1 is free, the first paste keeps the stored name and place. Traced:
        // on page, paste counts 0 and 1 give offsets 0+5 and 5+5; on other, counts 0, 1 and 2 give
        // 0, 5 and 10.
        const QList<Case> cases{{page, "Textfeld2", {105, 55}},   {page, "Textfeld3", {110, 60}},
                                {other, "Textfeld1", {100, 50}},  {other, "Textfeld2", {105, 55}},
                                {other, "Textfeld3", {110, 60}}};
        for (const Case& c : cases) {
            const QList<TWPageObject*> pasted = PasteComponents(c.doc);
            QCOMPARE(pasted.size(), 1);
            QCOMPARE(pasted[0]->WName, c.name);
            QCOMPARE(topLeft(pasted[0]), c.at);
            QVERIFY(c.doc->IncludedComponents.contains(pasted[0]));
        }
        // Three pastes on other leave its counter at 3.
        QCOMPARE(other->PasteCount, 3);
        // A new copy starts the counters again.
        QVERIFY(CopyComponents({label}));
        // Copying again resets the paste counters of both pages, so the next paste on other is
        // back at the stored place.
        QCOMPARE(page->PasteCount, 0);
        QCOMPARE(other->PasteCount, 0);
        QCOMPARE(topLeft(PasteComponents(other).value(0)), QPoint(100, 50));
        QVERIFY(FHost->Messages.isEmpty());
    }

    // The receiver of a paste follows the selection: a selected form, the form of a selected
    // field, or the page when nothing is selected.
    void pasteGoesIntoTheSelectedFormOrTheActiveContainer()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        TWPageObject* form = add(page, wotForm, 10, 10);
        TWPageObject* field = add(page, wotEdit, 5, 5, form);
        TWPageObject* label = add(page, wotLabel, 300, 300);
        QVERIFY(CopyComponents({label}));

        select(page, form);
        TWPageObject* inForm = PasteComponents(page).value(0);
        QVERIFY(inForm);
        QCOMPARE(inForm->Parent, form);
        // The pasted label is listed in the form's included components and not in the page's.
        QVERIFY(static_cast<TWForm*>(form)->IncludedComponents.contains(inForm));
        QVERIFY(!page->IncludedComponents.contains(inForm));

        // A field of the form is selected: its form is the active container.
        select(page, field);
        QCOMPARE(PasteComponents(page).value(0)->Parent, form);

        select(page, nullptr);
        QCOMPARE(PasteComponents(page).value(0)->Parent, page);

        // A form pasted with its fields brings all of them.
        QVERIFY(CopyComponents({form}));
        TWHTMLPage* other = qmtest::AddPage("Seite2");
        auto* pastedForm = static_cast<TWForm*>(PasteComponents(other).value(0));
        QVERIFY(pastedForm);
        // The form now has three children: the field drawn in it and the two labels pasted into it
        // above.
        QCOMPARE(pastedForm->IncludedComponents.size(), 3);
        // Every child is parented to the pasted form and is also registered in the page's
        // PageComponents.
        for (TWPageObject* child : pastedForm->IncludedComponents) {
            QCOMPARE(child->Parent, pastedForm);
            QVERIFY(other->PageComponents.contains(child));
        }
        // Only the form moves by the paste offset; its fields keep their place in it.
        QCOMPARE(topLeft(pastedForm->IncludedComponents[0]), QPoint(5, 5));
    }

    // Links that point at other components are not restored on paste, except between components
    // that are pasted together.
    void menusAndDataSourcesLoseWhatCannotHold()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        TWHTMLPage* other = qmtest::AddPage("Seite2");
        auto* structure = static_cast<TWMenuStructure*>(add(page, wotMenuStructure, 10, 10));
        auto* menu = static_cast<TWMenu*>(add(page, wotVerticalMenu, 60, 10));
        menu->SetMenuStructure(structure);
        // A menu of the same name as the copied structure's menu, waiting for one.
        auto* waiting = static_cast<TWMenu*>(add(other, wotVerticalMenu, 60, 10));

        QVERIFY(CopyComponents({menu}));
        for (TWHTMLWindow* doc : {static_cast<TWHTMLWindow*>(page), static_cast<TWHTMLWindow*>(other)}) {
            // Pasted on either page, the menu has no structure and no stored name waiting to be
            // resolved, and its inspector row is empty.
            auto* pasted = static_cast<TWMenu*>(PasteComponents(doc).value(0));
            QVERIFY(pasted);
            QVERIFY(!pasted->WMenuStructure);
            QVERIFY(pasted->WMenuStructureTempName.isEmpty());
            pasted->SetValueEditor();
            QCOMPARE(Inspector().ValueOf(oiiMenuStructure), QString());
        }
        // The copied structure still lists the original menu alone.
        QCOMPARE(structure->WMenuObjects, (QList<TWMenu*>{menu}));

        // A pasted structure does not take up the menus its record names.
        QVERIFY(CopyComponents({structure}));
        auto* pastedStructure = static_cast<TWMenuStructure*>(PasteComponents(other).value(0));
        // The pasted structure claims no menus and the waiting menu on the other page stays
        // unlinked, while the structure's page list is carried over.
        QVERIFY(pastedStructure->WMenuObjects.isEmpty());
        QVERIFY(!waiting->WMenuStructure);
        QCOMPARE(pastedStructure->WPages.size(), structure->WPages.size());

        // Copied together, the menu draws the structure pasted with it.
        QVERIFY(CopyComponents({structure, menu}));
        const QList<TWPageObject*> both = PasteComponents(page);
        QCOMPARE(both.size(), 2);
        // The components are pasted in copy order, so the structure comes first. The menu is
        // linked to that pasted structure, and the original structure's menu list is unchanged.
        QCOMPARE(static_cast<TWMenu*>(both[1])->WMenuStructure, both[0]);
        QCOMPARE(structure->WMenuObjects, (QList<TWMenu*>{menu}));

        auto* db = static_cast<TWDatabase*>(add(page, wotDatabase, 10, 100));
        auto* source = static_cast<TWDataSource*>(add(page, wotDataSource, 60, 100));
        source->LinkTo(db);
        source->WSQL = QStringLiteral("SELECT a.name FROM a");
        source->WSQLInfo.SelectTables = {QStringLiteral("a.tqf")};
        source->WSQLInfo.SelectFields = {QStringLiteral("a.name")};
        // All query parts are filled so that the paste check can show each of them cleared.
        source->WSQLInfo.WhereSections = {QStringLiteral("3=a.name"), QStringLiteral("4=0"), QStringLiteral("5=1"),
                                          QStringLiteral("6=x")};
        source->WSQLInfo.OrderSections = {QStringLiteral("0=a.name")};
        source->WSQLInfo.Flags = IS_DISTINCT;
        source->WTable = QStringLiteral("a.tqf");
        source->WAssignedFields = {QStringLiteral("name")};
        QVERIFY(CopyComponents({source}));
        // The database of the stored name is on this page: still no link.
        auto* pastedSource = static_cast<TWDataSource*>(PasteComponents(page).value(0));
        QVERIFY(pastedSource);
        // Besides the link, the query text, every part of the query info, the table and the
        // assigned fields all come back empty.
        QVERIFY(!pastedSource->WDatabase);
        QVERIFY(pastedSource->WDatabaseTempName.isEmpty());
        QVERIFY(pastedSource->WSQL.isEmpty());
        QVERIFY(pastedSource->WSQLInfo.SelectTables.isEmpty());
        QVERIFY(pastedSource->WSQLInfo.SelectFields.isEmpty());
        QVERIFY(pastedSource->WSQLInfo.WhereSections.isEmpty());
        QVERIFY(pastedSource->WSQLInfo.OrderSections.isEmpty());
        QCOMPARE(pastedSource->WSQLInfo.Flags, 0);
        QVERIFY(pastedSource->WTable.isEmpty());
        QVERIFY(pastedSource->WAssignedFields.isEmpty());
        // The original database keeps the original source alone, and the page registers the pasted
        // source in its data source list.
        QCOMPARE(db->WDataSourceObjects, (QList<TWDataSource*>{source}));
        QVERIFY(page->WDataSourceList.contains(pastedSource));
    }

    void tableCaptionAndListItemsSurvive()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        // A table's caption and alignment and a list box's items must be restored by a paste onto
        // another page.
        auto* table = static_cast<TWTable*>(add(page, wotTable, 10, 10));
        table->WCaption = QStringLiteral("Preise 2024");
        table->WCaptionAlign = tlBottom;
        auto* list = static_cast<TWListBox*>(add(page, wotListBox, 10, 200));
        list->AddItem()->WText = QStringLiteral("Rot");
        list->AddItem()->WText = QStringLiteral("Grün");
        QVERIFY(CopyComponents({table, list}));

        TWHTMLPage* other = qmtest::AddPage("Seite2");
        const QList<TWPageObject*> pasted = PasteComponents(other);
        QCOMPARE(pasted.size(), 2);
        auto* pastedTable = static_cast<TWTable*>(pasted[0]);
        QCOMPARE(pastedTable->WCaption, QStringLiteral("Preise 2024"));
        QCOMPARE(pastedTable->WCaptionAlign, tlBottom);
        auto* pastedList = static_cast<TWListBox*>(pasted[1]);
        QCOMPARE(pastedList->WItems.size(), 2);
        // The items keep their order, so the second one is Grün.
        QCOMPARE(pastedList->WItems[1]->WText, QStringLiteral("Grün"));
        // The items count among the page's components (for free names).
        for (TWListBoxItem* item : pastedList->WItems)
            QVERIFY(other->PageComponents.contains(item));
    }

    // A template passes what is pasted into it on to every open document
    // that depends on it, under the prefixed name, inside the copy of the form.
    void pasteIntoTemplateReachesOpenDependents()
    {
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        TWHTMLTemplate* tpl2 = qmtest::AddTemplate("Vorlage2", "Vorlage1");
        TWHTMLPage* page = qmtest::AddPage("Seite1", "Vorlage1");
        TWHTMLPage* page2 = qmtest::AddPage("Seite2", "Vorlage2");
        // The form lives on the template, while the label to paste comes from a separate page,
        // Quelle.
        TWPageObject* form = add(tpl, wotForm, 10, 10);
        TWHTMLPage* source = qmtest::AddPage("Quelle");
        TWPageObject* label = add(source, wotLabel, 100, 50);
        QVERIFY(CopyComponents({label}));

        // Nothing is selected on the template, so the label goes onto the template directly.
        select(tpl, nullptr);
        TWPageObject* pasted = PasteComponents(tpl).value(0);
        QVERIFY(pasted);
        // The page built on Vorlage1 gets a copy flagged as coming from Vorlage1, at the same
        // place. Vorlage2 and the page built on it get copies named along their chains.
        auto* copy = page->GetPageComponent("Vorlage1_Textfeld1");
        QVERIFY(copy);
        QVERIFY(copy->IsFromTemplate);
        QCOMPARE(copy->FromTemplateName, QStringLiteral("Vorlage1"));
        QCOMPARE(topLeft(copy), topLeft(pasted));
        QVERIFY(tpl2->GetPageComponent("Vorlage1_Textfeld1"));
        QVERIFY(page2->GetPageComponent("Vorlage1_Vorlage2_Textfeld1"));

        select(tpl, form);
        TWPageObject* inForm = PasteComponents(tpl).value(0);
        // Textfeld1 is taken on the template, so the second paste, made into the form, is named
        // Textfeld2. Its copy in Seite2 sits inside the copy of the form.
        QCOMPARE(inForm->WName, QStringLiteral("Textfeld2"));
        TWPageObject* formCopy = page2->GetPageComponent("Vorlage1_Vorlage2_Formular1");
        TWPageObject* fieldCopy = page2->GetPageComponent("Vorlage1_Vorlage2_Textfeld2");
        QVERIFY(fieldCopy);
        QCOMPARE(fieldCopy->Parent, formCopy);

        // Undo takes the copies away with the original, redo brings them back.
        UndoStackOf(tpl)->undo();
        QVERIFY(!tpl->GetPageComponent("Textfeld2"));
        QVERIFY(!page2->GetPageComponent("Vorlage1_Vorlage2_Textfeld2"));
        UndoStackOf(tpl)->redo();
        QVERIFY(page2->GetPageComponent("Vorlage1_Vorlage2_Textfeld2"));
    }

    void clipboardWithoutComponentsIsReported_data()
    {
        // Each row is a clipboard text that holds no usable component. The rows are empty text,
        // text that is not JSON, JSON cut off midway, a record without a type, an unknown type, a
        // group with an empty components array, and a record with a name and an id but no type.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("plain text") << "Hallo Welt";
        QTest::newRow("broken JSON") << "{ \"name\": \"Textfeld1\", ";
        QTest::newRow("no type") << "{ \"name\": \"Textfeld1\" }";
        QTest::newRow("unknown type") << "{ \"name\": \"X1\", \"type\": \"hologram\" }";
        QTest::newRow("empty group") << "{ \"fromPage\": \"Seite1\", \"components\": [] }";
        QTest::newRow("page file") << "{\r\n  \"name\": \"Seite1\",\r\n  \"id\": 1\r\n}\r\n";
    }

    void clipboardWithoutComponentsIsReported()
    {
        QFETCH(QString, text);
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        page->Modified = false;
        FHost->Clipboard = text;
        QVERIFY(!HoldsComponents(text));
        // Rejected text leaves everything as it was: one read-error message, no components, no
        // paste count, no undo step, and the page still unmodified.
        QVERIFY(PasteComponents(page).isEmpty());
        QCOMPARE(FHost->Messages, QStringList{ptexts::ClipboardReadError});
        QVERIFY(page->PageComponents.isEmpty());
        QCOMPARE(page->PasteCount, 0);
        QCOMPARE(UndoStackOf(page)->count(), 0);
        QVERIFY(!page->Modified);
    }

    // Records from another program are outside input: a bad name is not taken.
    void foreignRecordsGetNamesOfTheirOwn()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        // A record typed by hand, with a path-like name and a position.
        FHost->Clipboard = QStringLiteral("{ \"name\": \"../../x\", \"type\": \"label\", \"top\": 7, \"left\": 8 }");
        QVERIFY(HoldsComponents(FHost->Clipboard));
        TWPageObject* pasted = PasteComponents(page).value(0);
        QVERIFY(pasted);
        // The name is replaced by the next free generated one, while top 7 and left 8 are taken as
        // written, with no offset on this first paste.
        QCOMPARE(pasted->WName, QStringLiteral("Textfeld1"));
        QCOMPARE(topLeft(pasted), QPoint(8, 7));
    }

    // The rich text goes beside the clipboard text; a clipboard text that is
    // not this program's last copy (another instance's) finds none of it.
    void richTextTravelsBesideTheRecord()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        // A rich text area and a text component are created, each with its own content.
        auto* area = static_cast<TWText2*>(add(page, wotText2, 10, 10));
        area->SetContent(TRichText::FromPlainText(QStringLiteral("Willkommen")));
        auto* classic = static_cast<TWText*>(add(page, wotText, 10, 200));
        classic->SetContent(TRichText::FromPlainText(QStringLiteral("Alt")));
        QVERIFY(CopyComponents({area, classic}));

        TWHTMLPage* other = qmtest::AddPage("Seite2");
        QList<TWPageObject*> pasted = PasteComponents(other);
        QCOMPARE(pasted.size(), 2);
        // Both contents come back, matched by their order in the pasted list.
        QCOMPARE(dynamic_cast<TRichArea*>(pasted[0])->Content.Text(), QStringLiteral("Willkommen"));
        QCOMPARE(dynamic_cast<TRichArea*>(pasted[1])->Content.Text(), QStringLiteral("Alt"));

        // Line ends changed by the clipboard do not matter.
        FHost->Clipboard.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Replacing CRLF by LF still finds the stored rich text, so line ends are ignored when the
        // clipboard text is matched against the last copy.
        QCOMPARE(dynamic_cast<TRichArea*>(PasteComponents(other).value(0))->Content.Text(), QStringLiteral("Willkommen"));

        // Changing one value makes the text differ from the last copy. The area is still pasted,
        // but without content.
        FHost->Clipboard.replace(QStringLiteral("\"top\": 10"), QStringLiteral("\"top\": 11"));
        pasted = PasteComponents(other);
        QVERIFY(dynamic_cast<TRichArea*>(pasted[0])->Content.Text().isEmpty());
    }

    void severalComponentsAreOneStep()
    {
        // A cut or a paste of several components is one undo step, and the step's text counts
        // them.
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        TWPageObject* a = add(page, wotLabel, 10, 10);
        TWPageObject* b = add(page, wotImage, 200, 40);
        TWPageObject* form = add(page, wotForm, 10, 100);
        add(page, wotButton, 5, 5, form);
        Project().ActPageObject = page;
        TDesignSurface s(page);
        s.SetSelection({a, b, form});

        QVERIFY(CutSelection(s));
        QUndoStack* stack = UndoStackOf(page);
        QCOMPARE(stack->undoText(), QStringLiteral("Ausschneiden von 3 Komponenten"));
        // The form's button goes along with the form, so all four components leave the page.
        QVERIFY(page->PageComponents.isEmpty());
        stack->undo();
        // Undo restores the three top-level components, which with the button make four in all.
        QCOMPARE(page->IncludedComponents.size(), 3);
        QCOMPARE(page->PageComponents.size(), 4);

        // Pasted together they keep their places to each other and end up selected.
        const int steps = stack->index();
        // Pasting on the source page offsets each component by 5: (10,10) becomes (15,15) and
        // (200,40) becomes (205,45).
        const QList<TWPageObject*> pasted = PasteIntoSurface(s);
        QCOMPARE(pasted.size(), 3);
        QCOMPARE(stack->index(), steps + 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Einfügen von 3 Komponenten"));
        QCOMPARE(topLeft(pasted[0]), QPoint(15, 15));
        QCOMPARE(topLeft(pasted[1]), QPoint(205, 45));
        QCOMPARE(s.Selection(), pasted);
        // The four pasted components, counting the button inside the pasted form, bring the page
        // to eight.
        QCOMPARE(page->PageComponents.size(), 8);
        stack->undo();
        QCOMPARE(page->PageComponents.size(), 4);
        stack->redo();
        QCOMPARE(page->PageComponents.size(), 8);

        // Nothing selected: nothing to copy or cut, the clipboard stays.
        const QString before = FHost->Clipboard;
        s.PageDesktopClick();
        QVERIFY(!CopySelection(s));
        QVERIFY(!CutSelection(s));
        QCOMPARE(FHost->Clipboard, before);
    }
};

QM_TEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"

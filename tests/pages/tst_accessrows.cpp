// The rows that make pages usable by everyone ("Alternativtext",
// "Schmuckbild", "Überschrift", "Beschriftung", "Kopfzeile") and the link
// row's refusal of script addresses: they are shown, load, save, copy,
// paste and undo like every other row, and records without them load as
// before.

#include "testsupport.h"

#include <QUndoStack>

#include "base/tjson.h"
#include "model/componenttexts.h"
#include "model/formcomponents.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "persist/clipboard.h"

namespace {

// The stored record of a component, as a page file holds it.
QString recordOf(const TWPageObject* c, bool forClipboard = false)
{
    // The record is built with PutJSON into a fresh TJSON and returned as one string, so a test
    // can search it for a key; forClipboard is passed through unchanged.
    TJSON js;
    c->PutJSON(js, forClipboard);
    return js.GetJSONString(false);
}

// What a row stores, read back from the component's fields.
QString stored(const TWPageObject* c, TObjectInspectorItem row)
{
    // Each row is read from the field of the kind that carries it, so the cast is only sound when
    // the data table pairs a row with such a kind: image for alt text and decorative, label for
    // heading, table for header row, placeable text objects for the caption. Flags become
    // "Ja"/"Nein" and the heading becomes its number, so they compare with the typed and expected
    // columns. Any other row gives an empty string.
    switch (row) {
    case oiiAltText: return static_cast<const TWImage*>(c)->WAltText;
    case oiiDecorative: return static_cast<const TWImage*>(c)->WDecorative ? "Ja" : "Nein";
    case oiiHeading: return QString::number(static_cast<const TWLabel*>(c)->WHeading);
    case oiiHeaderRow: return static_cast<const TWTable*>(c)->WHeaderRow ? "Ja" : "Nein";
    case oiiCaptionLabel: return static_cast<const TWPlaceableRectTextObject*>(c)->WCaptionLabel;
    default: return QString();
    }
}

}  // namespace

// Puts the accessibility rows through the inspector, the page's undo stack, JSON records and the
// clipboard, and checks the link row's refusals. FHost is the fake host installed for each test;
// its Beeps counter and Messages list show whether an entry was refused.
class TestAccessRows : public QObject {
    Q_OBJECT

    TFakeHost* FHost = nullptr;

private Q_SLOTS:
    void init()
    {
        // init runs before every test and every data row, so each row starts from a reset project
        // with a fake host installed.
        FHost = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        Project().FileName = QStringLiteral("Firma.tpr");
    }

    void rowsWorkLikeEveryOtherRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");  // as stored() reads it
        QTest::addColumn<QString>("key");       // the record's key
        // The picture text holds quotes and an ampersand, so the JSON and clipboard round trips
        // must keep characters that need escaping.
        QTest::newRow("picture text") << int(wotImage) << int(oiiAltText) << "Alternativtext"
                                      << "Ein \"rotes\" Haus & Garten" << "Ein \"rotes\" Haus & Garten" << "altText";
        QTest::newRow("decorative") << int(wotImage) << int(oiiDecorative) << "Schmuckbild" << "Ja" << "Ja"
                                    << "decorative";
        // The heading row is typed as "Ebene 2" but stored as the level alone, so stored() reads
        // "2".
        QTest::newRow("heading") << int(wotLabel) << int(oiiHeading) << "Überschrift" << "Ebene 2" << "2" << "heading";
        QTest::newRow("header row") << int(wotTable) << int(oiiHeaderRow) << "Kopfzeile" << "Ja" << "Ja"
                                    << "headerRow";
        // The caption row is checked on each kind in this list, each with the same label, typed
        // value and key; addRow names the row by the kind's enum value.
        for (TWebObjectType field : {wotEdit, wotMemo, wotCheckBox, wotRadioButton, wotRadioGroup, wotListBox})
            QTest::addRow("caption of kind %d", int(field))
                << int(field) << int(oiiCaptionLabel) << "Beschriftung" << "Titel" << "Titel" << "captionLabel";
    }

    void rowsWorkLikeEveryOtherRow()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, key);
        const auto id = TObjectInspectorItem(row);
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        // A label named "Titel" exists first, so that the caption rows' typed value names a label
        // on the page; captionNamesOnlyALabelOfThePage shows that other names are refused.
        page->CreateComponent(wotLabel, page, 10, 10, 100, 20, true)->SetName("Titel");
        TWPageObject* c = page->CreateComponent(TWebObjectType(kind), page, 10, 50, 150, 60, true);
        // Both the default value and the default record are taken before any edit; the undo check
        // and the older-file check compare against them.
        const QString before = stored(c, id);
        const QString oldRecord = recordOf(c);
        // A component that never had the row set is stored as before.
        QVERIFY2(!oldRecord.contains('"' + key + '"'), qPrintable(oldRecord));

        // SetValueEditor fills the inspector with c's rows, and the row's label must start exactly
        // one line of the form "label=value". On failure every row is printed.
        c->SetValueEditor();
        QVERIFY2(qmtest::InspectorRows().filter(QRegularExpression('^' + label + '=')).size() == 1,
                 qPrintable(qmtest::InspectorRows().join('\n')));
        qmtest::CommitRow(c, id, typed);
        QCOMPARE(stored(c, id), expected);
        // Undo and redo.
        QUndoStack* stack = UndoStackOf(page);
        // Undo must bring back the value read before the edit, and redo the committed one.
        stack->undo();
        QCOMPARE(stored(c, id), before);
        stack->redo();
        QCOMPARE(stored(c, id), expected);

        // Saved and loaded.
        const QString record = recordOf(c);
        QVERIFY(record.contains('"' + key + '"'));
        TJSON in;
        QVERIFY(in.SetJSONString(QStringList{record}));
        // A second component of the same kind, placed elsewhere, takes the saved record; GetJSON
        // must report success.
        TWPageObject* loaded = page->CreateComponent(TWebObjectType(kind), page, 300, 50, 150, 60, false);
        QVERIFY(loaded->GetJSON(in));
        QCOMPARE(stored(loaded, id), expected);
        // A record without the key (an older file) gives the default.
        TJSON old;
        QVERIFY(old.SetJSONString(QStringList{oldRecord}));
        // The older record is loaded into the component that already holds the value, so this
        // proves that a missing key resets the field to its default instead of leaving it as it
        // was.
        QVERIFY(loaded->GetJSON(old));
        QCOMPARE(stored(loaded, id), before);

        // Copied and pasted.
        QVERIFY(CopyComponents({c}));
        // Pasting onto the same page must give exactly one new component carrying the value.
        const QList<TWPageObject*> pasted = PasteComponents(page);
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(stored(pasted[0], id), expected);
    }

    void captionNamesOnlyALabelOfThePage()
    {
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        page->CreateComponent(wotLabel, page, 10, 10, 100, 20, true)->SetName("Titel");
        TWPageObject* form = page->CreateComponent(wotForm, page, 10, 40, 300, 200, true);
        // The inner label lies inside the form, so it is nested; the pick list must still offer
        // it.
        auto* inner = page->CreateComponent(wotLabel, form, 5, 5, 80, 20, true);
        inner->SetName("Innen");
        TWPageObject* button = page->CreateComponent(wotButton, page, 200, 10, 80, 20, true);
        button->SetName("Knopf");
        auto* edit = static_cast<TWEdit*>(page->CreateComponent(wotEdit, form, 5, 40, 100, 20, true));
        edit->SetValueEditor();
        // The pick list: none, then every label of the page, nested ones too.
        const TWObjectinspectorItem* item = Inspector().ItemAt(Inspector().FindRow(oiiCaptionLabel));
        QVERIFY(item && item->PickList);
        QCOMPARE(*item->PickList, (QStringList{QString(), "Titel", "Innen"}));
        qmtest::CommitRow(edit, oiiCaptionLabel, "Innen");
        QCOMPARE(edit->WCaptionLabel, QStringLiteral("Innen"));
        // A button is no label; an unknown name neither.
        for (const char* wrong : {"Knopf", "Fehlt"}) {
            // Each refused name must beep exactly once, leave the field at "Innen" and leave the
            // inspector showing "Innen".
            const int beeps = FHost->Beeps;
            qmtest::CommitRow(edit, oiiCaptionLabel, wrong);
            QCOMPARE(edit->WCaptionLabel, QStringLiteral("Innen"));
            QCOMPARE(FHost->Beeps, beeps + 1);
            QCOMPARE(Inspector().ValueOf(oiiCaptionLabel), QStringLiteral("Innen"));
        }
        // An empty entry is accepted and clears the caption.
        qmtest::CommitRow(edit, oiiCaptionLabel, "");
        QVERIFY(edit->WCaptionLabel.isEmpty());
        // Kinds a visitor does not fill in have no such row.
        button->SetValueEditor();
        // FindRow gives -1 when the shown object has no such row.
        QCOMPARE(Inspector().FindRow(oiiCaptionLabel), -1);
    }

    void linkRowRefusesScriptAndDataAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");  // empty: taken
        QTest::newRow("script") << "javascript:alert(1)" << ctexts::LinkAddressScript;
        // Leading blanks, mixed case and a blank before the colon still count as a script address.
        // A tab inside the word gives the invalid-address message instead.
        QTest::newRow("script, case and blanks") << "  JavaScript :alert(1)" << ctexts::LinkAddressScript;
        QTest::newRow("script, tab inside") << "java\tscript:alert(1)" << ctexts::LinkAddressInvalid;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << ctexts::LinkAddressData;
        QTest::newRow("DATA") << "DATA:image/png;base64,AAAA" << ctexts::LinkAddressData;
        QTest::newRow("page") << "Kontakt.htm" << QString();
        QTest::newRow("mail") << "mailto:info@example.org" << QString();
        // "data" inside a file name is no data address, because it is not the scheme at the start.
        QTest::newRow("word with data") << "metadata.htm" << QString();
        // An empty address is taken and removes the link.
        QTest::newRow("empty: no link") << "" << QString();
    }

    void linkRowRefusesScriptAndDataAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        TWHTMLPage* page = qmtest::AddPage("Seite1");
        auto* label = static_cast<TWLabel*>(page->CreateComponent(wotLabel, page, 10, 10, 100, 20, true));
        // "Start.htm" is committed first, so a refusal shows as the value staying "Start.htm".
        qmtest::CommitRow(label, oiiLinkURL, "Start.htm");
        qmtest::CommitRow(label, oiiLinkURL, address);
        if (message.isEmpty()) {
            QCOMPARE(label->WLinkURL, address);
            // Messages is compared as a whole, so the first commit must not add a message either.
            QCOMPARE(FHost->Messages, QStringList());
        } else {
            QCOMPARE(label->WLinkURL, QStringLiteral("Start.htm"));
            // A refused address must produce exactly its one message, and the inspector must go
            // back to the old value.
            QCOMPARE(FHost->Messages, QStringList{message});
            QCOMPARE(Inspector().ValueOf(oiiLinkURL), QStringLiteral("Start.htm"));
        }
    }
};

QM_TEST_MAIN(TestAccessRows)
#include "tst_accessrows.moc"

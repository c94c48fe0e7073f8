/*
 * Qt Test cases for the page object model: components placed on a page, the inspector rows that
 * show and edit their fields, and the helper conversions for colours, sizes, names and font lists.
 * Before each test, init installs a fake host, resets the project and adds a page that becomes the
 * active page, so generated names start from 1 again. Tests create components through create,
 * change them by committing inspector rows with qmtest::CommitRow, and then read back both the
 * field and the row text. The fake host records beeps, messages and queued dialog answers, so the
 * tests can count refusals and questions. Each data-driven test pairs a _data slot with the slot
 * of the same name.
 */
#include "testsupport.h"

#include "model/formcomponents.h"
#include "base/fonts.h"
#include "base/helpers.h"
#include "model/inspector.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "base/tjson.h"

#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>

class TestObjectModel : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;

    // Places a component of the given kind at left 10, top 20, width 100, height 30, inside the
    // container or else the page. Returns null when the result is not a T. Later checks rely on
    // these numbers, for example WLeft 10, WTop 20 and WHeight 30.
    template <typename T>
    T* create(TWebObjectType kind, TWObject* container = nullptr)
    {
        auto* c = page->CreateComponent(kind, container ? container : page, 10, 20, 100, 30, true);
        return dynamic_cast<T*>(c);
    }

private Q_SLOTS:
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        // The page is named "Seite1", so one data row below can type that name for a component.
        page = qmtest::AddPage(QStringLiteral("Seite1"));
        Project().ActPageObject = page;
    }

    void newLabelHasItsDefaults()
    {
        auto* label = create<TWLabel>(wotLabel);
        QVERIFY(label);
        QCOMPARE(label->WName, QStringLiteral("Textfeld1"));
        QCOMPARE(label->WText, QStringLiteral("Text"));
        QCOMPARE(label->WFontList, QStringList{"Arial"});
        // A new label is 12 px, which SizeToPoints turns into 9 points, the same case as the "12
        // px" row of sizeToPoints.
        QCOMPARE(SizeToPoints(label->WFontUnit, label->WFontSize), 9);
        QCOMPARE(label->WHAlign, taLeftJustify);
        QCOMPARE(label->WVAlign, tlTop);
        // The row text is the six hex digits padded with leading blanks and followed by a colour
        // name.
        QCOMPARE(ColorRowText(label->WBackgroundColor), QStringLiteral("       FFFBF0 Cream"));
    }

    void labelRowsAreSortedByLowerCasedLabel()
    {
        create<TWLabel>(wotLabel);
        QStringList labels;
        // Each row reads "label=value", and section keeps the part before the first '='.
        for (const QString& row : qmtest::InspectorRows())
            labels.append(row.section(QLatin1Char('='), 0, 0));
        // Sorting uses the lower-cased label, so "HTML maskieren" compares as "html" and falls
        // between "Horizontale" and "Höhe". Labels starting with ö or Ü sort after the ASCII
        // letters, which puts "Überschrift" last.
        const QStringList expected{
            "Breite", "Durchgestrichen", "Fette Schrift", "Größe anpassen", "Hintergrundfarbe",
            "Horizontale Ausrichtung", "HTML maskieren", "Höhe", "Kursive Schrift", "Linkadresse", "Links",
            "Name", "Oben", "Schrift", "Schrifteinheit", "Schriftfarbe", "Schriftgröße", "Text",
            "Unterstrichen", "Vertikale Ausrichtung", "Zeilenumbruch", "Überschrift"};
        QCOMPARE(labels, expected);
    }

    void refusedValuesRestoreTheRowWithABeep_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<int>("beeps");
        // Digit-only rows refuse letters and fractions. After a refusal the row shows the field's
        // unchanged value again and the host beeps once.
        QTest::newRow("top") << int(oiiTop) << "abc" << "20" << 1;
        QTest::newRow("height") << int(oiiHeight) << "1.5" << "30" << 1;
        QTest::newRow("font size") << int(oiiFontSize) << "zwölf" << "12" << 1;
        // A font name that could end its string in the style sheet.
        QTest::newRow("font name with a rule") << int(oiiFontList) << "'Arial;}body{background:url(//x.example)}'"
                                               << "Arial" << 1;
        QTest::newRow("font name with a quote") << int(oiiFontList) << "Arial, Foo\"Bar" << "Arial" << 1;
        // An invalid component name stays typed in the row, without a sound.
        QTest::newRow("name with digit first") << int(oiiName) << "3D" << "3D" << 0;
        QTest::newRow("name with underscore") << int(oiiName) << "Bild_1" << "Bild_1" << 0;
        QTest::newRow("name of the page") << int(oiiName) << "Seite1" << "Seite1" << 0;
    }
    void refusedValuesRestoreTheRowWithABeep()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, shownAfter);
        QFETCH(int, beeps);
        // Keeps a reference to the host so its Beeps count can be compared after the commit.
        TFakeHost& host = qmtest::InstallFakeHost();
        auto* label = create<TWLabel>(wotLabel);
        qmtest::CommitRow(label, id, typed);
        QCOMPARE(Inspector().ValueOf(TObjectInspectorItem(id)), shownAfter);
        QCOMPARE(host.Beeps, beeps);
        // Whatever row was refused, every field still holds the value it had at creation.
        QCOMPARE(label->WName, QStringLiteral("Textfeld1"));
        QCOMPARE(label->WTop, 20);
        QCOMPARE(label->WHeight, 30);
        QCOMPARE(label->WFontSize, 12.0);
        QCOMPARE(label->WFontList, QStringList{"Arial"});
    }

    void acceptedValuesReachTheFields()
    {
        auto* label = create<TWLabel>(wotLabel);
        qmtest::CommitRow(label, oiiName, "Bild1a");
        qmtest::CommitRow(label, oiiTop, "77");
        qmtest::CommitRow(label, oiiBGColor, ColorRowText(clRed));
        // A typed list with single quotes around an entry becomes two bare entries in WFontList.
        qmtest::CommitRow(label, oiiFontList, "Arial,'Times New Roman'");
        qmtest::CommitRow(label, oiiBold, "Ja");
        QCOMPARE(label->WName, QStringLiteral("Bild1a"));
        QCOMPARE(label->WTop, 77);
        QCOMPARE(label->WBackgroundColor, clRed);
        QCOMPARE(label->WFontList, (QStringList{"Arial", "Times New Roman"}));
        // The shorthand takes weight, then size in px, then each family in double quotes, then a
        // sans-serif fallback.
        QCOMPARE(label->GetWebFontShortNotation(), QStringLiteral("bold 12px \"Arial\", \"Times New Roman\", sans-serif"));
        // An accepted commit marks both the page and the project as modified.
        QVERIFY(page->Modified);
        QVERIFY(Project().Modified);
    }

    void generatedNamesCountTheComponentsOfTheClass()
    {
        create<TWLabel>(wotLabel);
        auto* second = create<TWLabel>(wotLabel);
        qmtest::CommitRow(second, oiiName, "Textfeld3");
        // With two labels the next number would be 3, but the renamed second label already holds
        // Textfeld3, so the expected name is Textfeld4. An edit field counts its own class and
        // starts at 1.
        QCOMPARE(create<TWLabel>(wotLabel)->WName, QStringLiteral("Textfeld4"));
        QCOMPARE(create<TWEdit>(wotEdit)->WName, QStringLiteral("Eingabefeld1"));
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters and digits") << "Bild1a" << true;
        QTest::newRow("digit first") << "3D" << false;
        QTest::newRow("underscore") << "Bild_1" << false;
        QTest::newRow("blank") << "Bild 1" << false;
        QTest::newRow("umlaut") << "Größe" << false;
        QTest::newRow("empty") << "" << false;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(IsValidWName(name), valid);
    }

    void colourTexts_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("german");
        // ColorToRGBHex prints the bytes passed to MakeColor in red, green, blue order.
        // GermanColorName gives an empty string for colours it does not name.
        QTest::newRow("red") << int(MakeColor(0xFF, 0, 0)) << "FF0000" << "Rot";
        QTest::newRow("mixed") << int(MakeColor(0x12, 0x34, 0x56)) << "123456" << "";
        QTest::newRow("cream") << int(clCream) << "FFFBF0" << "Creme";
        QTest::newRow("medium grey") << int(MakeColor(0xA0, 0xA0, 0xA4)) << "A0A0A4" << "Mittelgrau";
        // Values beyond six digits keep the first, middle and last digit pairs.
        QTest::newRow("seven digits") << 0x1123456 << "562311" << "";
    }
    void colourTexts()
    {
        QFETCH(int, color);
        QFETCH(QString, hex);
        QFETCH(QString, german);
        QCOMPARE(ColorToRGBHex(color), hex);
        QCOMPARE(GermanColorName(color), german);
        // The round trip is checked only for values of at most six hex digits, because the
        // seven-digit row loses a digit.
        if (color <= 0xFFFFFF)
            QCOMPARE(RGBHexToColor(hex), color);
    }

    void unreadableColoursGiveMinusOne()
    {
        // Fewer than six digits or non-hex characters give -1. Characters after six valid digits
        // are ignored, so "0000FFxyz" still reads as blue.
        QCOMPARE(RGBHexToColor("FF00"), -1);
        QCOMPARE(RGBHexToColor("GG0000"), -1);
        QCOMPARE(RGBHexToColor("0000FFxyz"), int(clBlue));
    }

    void sizeToPoints_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("points");
        // Worked values: 2 em at 12 points per em gives 24; 12 px gives 9; 100 percent gives 12; 1
        // inch gives 72; 1 cm is about 28.35 points and is expected as 28.
        QTest::newRow("2 em") << int(TSizeUnit::em) << 2.0 << 24;
        QTest::newRow("12 px") << int(TSizeUnit::px) << 12.0 << 9;
        QTest::newRow("100 percent") << int(TSizeUnit::percent) << 100.0 << 12;
        QTest::newRow("1 cm") << int(TSizeUnit::cm) << 1.0 << 28;
        QTest::newRow("1 inch") << int(TSizeUnit::inch) << 1.0 << 72;
    }
    void sizeToPoints()
    {
        QFETCH(int, unit);
        QFETCH(double, size);
        QFETCH(int, points);
        QCOMPARE(SizeToPoints(TSizeUnit(unit), size), points);
    }

    void delimitedFontLists()
    {
        // Splitting trims the blanks around each comma and drops the single quotes. Joining writes
        // no space after the comma and quotes "Times New Roman" but leaves Arial bare.
        QCOMPARE(DelimitedTextToList("Arial, 'Times New Roman',Verdana"),
                 (QStringList{"Arial", "Times New Roman", "Verdana"}));
        QCOMPARE(ListToDelimitedText({"Arial", "Times New Roman"}), QStringLiteral("Arial,'Times New Roman'"));
        QCOMPARE(CommaTextToList("a, b,c"), (QStringList{"a", "b", "c"}));
    }

    void autoSizeWritesTheSizeRows()
    {
        auto* label = create<TWLabel>(wotLabel);
        qmtest::CommitRow(label, oiiText, "Ein längerer Text");
        qmtest::CommitRow(label, oiiAutoSize, "Ja");
        // Auto-size measures the text, so the width moves away from the 100 it was created with.
        // The width and height rows must show the new numbers.
        QVERIFY(label->WWidth > 0 && label->WWidth != 100);
        QCOMPARE(Inspector().ValueOf(oiiWidth), QString::number(label->WWidth));
        QCOMPARE(Inspector().ValueOf(oiiHeight), QString::number(label->WHeight));
        const int width = label->WWidth;
        qmtest::CommitRow(label, oiiFontSize, "24");
        // A larger font size makes auto-size measure a wider text.
        QVERIFY(label->WWidth > width);
        // A size typed by hand ends auto-size.
        qmtest::CommitRow(label, oiiWidth, "300");
        QVERIFY(!label->WAutoSize);
        QCOMPARE(label->WWidth, 300);
        QCOMPARE(Inspector().ValueOf(oiiAutoSize), QStringLiteral("Nein"));
    }

    void memoRowShowsTheStartOfItsText()
    {
        auto* memo = create<TWMemo>(wotMemo);
        // The dialog is set after the memo is created. It refuses unless it is opened with the
        // caption "Text-Editor" in memo mode, so a different call leaves the text unchanged and
        // the later checks fail.
        TFakeHost& host = qmtest::InstallFakeHost();
        host.TextListDialog = [](const QString& caption, QStringList& lines, bool memoMode) {
            if (caption != QStringLiteral("Text-Editor") || !memoMode)
                return false;
            lines = QStringList{"Zeile1", "Zeile2"};
            return true;
        };
        memo->SetValueEditor();
        Inspector().SetCurrentRow(Inspector().FindRow(oiiText));
        Inspector().CurrentItem()->EditorProc();
        // The two lines from the dialog are joined with CRLF.
        QCOMPARE(memo->WText, QStringLiteral("Zeile1\r\nZeile2"));
        // The row shows a shortened start of the text ending in "...", not the whole text.
        QCOMPARE(Inspector().ValueOf(oiiText), QStringLiteral("Zeile1..Ze..."));
        QVERIFY(page->Modified);
    }

    void checkBoxCaptionDoublesAmpersands()
    {
        auto* box = create<TWCheckBox>(wotCheckBox);
        // A new check box takes a numbered caption, and its value equals its name.
        QCOMPARE(box->WText, QStringLiteral("Kontrollkaestchen1"));
        QCOMPARE(box->WValue, box->WName);
        qmtest::CommitRow(box, oiiText, "A & B");
        // EscapeAmpersands doubles each '&', so "A & B" becomes "A && B".
        QCOMPARE(EscapeAmpersands(box->WText), QStringLiteral("A && B"));
    }

    void tableRowCountResizesTheCells()
    {
        auto* table = create<TWTable>(wotTable);
        // A new table has 5 rows and 5 columns, so (4, 4) is its last cell.
        table->SetCell(4, 4, "unten rechts");
        // Growing to 7 rows keeps the existing cells and appends rows of five empty strings.
        qmtest::CommitRow(table, oiiRowCount, "7");
        QCOMPARE(table->WContent.size(), 7);
        QCOMPARE(table->WContent[6], QStringList(5));
        QCOMPARE(table->WContent[4][4], QStringLiteral("unten rechts"));
        // Text that is not a number is refused, and the column count stays 5.
        qmtest::CommitRow(table, oiiColCount, "x");
        QCOMPARE(table->WColCount, 5);
        // No table of 200 million rows: the value is refused, nothing is built.
        TFakeHost& host = qmtest::InstallFakeHost();
        qmtest::CommitRow(table, oiiRowCount, "200000000");
        QCOMPARE(table->WRowCount, 7);
        QCOMPARE(table->WContent.size(), 7);
        QCOMPARE(host.Beeps, 1);
    }

    void radioGroupWithoutSelection()
    {
        auto* group = create<TWRadioGroup>(wotRadioGroup);
        // A new group holds one item, "Option 1", and selects index 0.
        QCOMPARE(group->WItemList, QStringList{"Option 1"});
        QCOMPARE(group->WItemIndex, 0);
        TFakeHost& host = qmtest::InstallFakeHost();
        host.RadioItemsDialog = [](const QString&, QList<TWRadioGroupItem>& items) {
            items = {{"A", "1", false, false}, {"B", "2", false, false}};
            return true;
        };
        group->SetValueEditor();
        Inspector().ItemAt(Inspector().FindRow(oiiItems))->EditorProc();
        // Because none of the returned items has its flags set, the group selects nothing and the
        // index becomes -1.
        QCOMPARE(group->WItemIndex, -1);
        QCOMPARE(Inspector().ValueOf(oiiItems), QStringLiteral("A, B"));
        // The select-first row shows a single blank.
        QCOMPARE(Inspector().ValueOf(oiiSelectFirst), QStringLiteral(" "));
    }

    void listBoxItemsAndHeight()
    {
        auto* list = create<TWListBox>(wotListBox);
        // A list box has no horizontal alignment row, and FindRow answers a negative number for a
        // row that is absent.
        QVERIFY(Inspector().FindRow(oiiHAlign) < 0);
        // Each item is named from its own counter and also becomes a page component, as the next
        // check shows. DeleteItem removes it from the page again.
        TWListBoxItem* a = list->AddItem();
        list->AddItem();
        QCOMPARE(a->WName, QStringLiteral("Eintrag1"));
        QCOMPARE(list->ItemsText(), QStringLiteral("Eintrag1, Eintrag2"));
        QVERIFY(page->PageComponents.contains(a));
        // "Sichtbare Einträge" makes the list as high as that many entries
        // inside its one-pixel frame; a height the user gives stays, and the
        // entries that fit in it follow. One entry is a drop-down; a list
        // left at one entry but drawn higher shows the entries that fit, in
        // the editor as on the page.
        qmtest::CommitRow(list, oiiSize, "3");
        // Worked height: 3 entries of ItemHeight each, plus 2 for the one-pixel frame at top and
        // bottom.
        QCOMPARE(list->WHeight, list->ItemHeight() * 3 + 2);
        QCOMPARE(list->ItemHeight(), CSSLineHeight(list->DesignFont()) + 1);
        // A height of 5 item heights plus 4 fits 5 entries; the 2 pixels beyond the frame are too
        // few for a sixth, so the size row shows 5 and the typed height stays.
        qmtest::CommitRow(list, oiiHeight, QString::number(list->ItemHeight() * 5 + 4));
        QCOMPARE(Inspector().ValueOf(oiiSize), QStringLiteral("5"));
        QCOMPARE(list->WHeight, list->ItemHeight() * 5 + 4);
        QCOMPARE(list->PageBox().height(), list->WHeight);
        // A size of 1 turns the list into a drop-down whose height is one entry plus the frame.
        qmtest::CommitRow(list, oiiSize, "1");
        QVERIFY(list->IsDropDown());
        QCOMPARE(list->WHeight, list->ItemHeight() + 2);
        // Drawing the one-entry list 3 entries high keeps WSize at 1, while VisibleEntries and the
        // page box follow the drawn height.
        qmtest::CommitRow(list, oiiHeight, QString::number(list->ItemHeight() * 3 + 2));
        QCOMPARE(list->WSize, 1);
        QCOMPARE(list->VisibleEntries(), 3);
        QCOMPARE(list->PageBox().height(), list->ItemHeight() * 3 + 2);
        list->DeleteItem(a);
        QVERIFY(!page->PageComponents.contains(a));
        QCOMPARE(list->ItemsText(), QStringLiteral("Eintrag2"));
    }

    void imageAutoSizeForcesItsFlags()
    {
        auto* image = create<TWImage>(wotImage);
        // A new image is stretched by default.
        QCOMPARE(Inspector().ValueOf(oiiStretch), QStringLiteral("Ja"));
        // Auto-size turns stretching off and proportional scaling on, and both rows are rewritten
        // to match.
        qmtest::CommitRow(image, oiiAutoSize, "Ja");
        QVERIFY(!image->WStretch);
        QVERIFY(image->WProportional);
        QCOMPARE(Inspector().ValueOf(oiiStretch), QStringLiteral("Nein"));
        QCOMPARE(Inspector().ValueOf(oiiProportional), QStringLiteral("Ja"));
        // While auto-size is on, committing the stretch row "Ja" leaves stretching off.
        qmtest::CommitRow(image, oiiStretch, "Ja");
        QVERIFY(!image->WStretch);
    }

    // A picture chosen outside the project folder would not reach the site:
    // the editor offers to copy it into the project's picture folder, under
    // a name of its own when another picture has that name there.
    void pictureOutsideIsOfferedACopy_data()
    {
        QTest::addColumn<QString>("chosen");     // %1: the project folder, %2: a folder beside it
        QTest::addColumn<int>("answer");         // 1 yes, 0 no, -1 not asked
        QTest::addColumn<QString>("fileName");
        // Inside the project the path becomes relative and no question is asked. An identical file
        // of the same name is reused, and a different file of a taken name gets "_2". Declining
        // keeps the outside path.
        QTest::newRow("inside") << "%1/bilder/sonne.png" << -1 << "bilder/sonne.png";
        QTest::newRow("outside, copied") << "%2/kuchen.png" << 1 << "bilder/kuchen.png";
        QTest::newRow("outside, same picture there") << "%2/sonne.png" << 1 << "bilder/sonne.png";
        QTest::newRow("outside, name taken") << "%2/logo.png" << 1 << "bilder/logo_2.png";
        QTest::newRow("outside, left there") << "%2/kuchen.png" << 0 << "%2/kuchen.png";
    }
    void pictureOutsideIsOfferedACopy()
    {
        QFETCH(QString, chosen);
        QFETCH(int, answer);
        QFETCH(QString, fileName);
        // The temporary folder and everything written into it are removed when root goes out of
        // scope.
        QTemporaryDir root;
        const QString dir = root.filePath("projekt"), beside = root.filePath("aussen");
        QVERIFY(QDir().mkpath(dir + "/bilder") && QDir().mkpath(beside));
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // The two "sonne.png" files share the same bytes, while the two "logo.png" files differ in
        // size, so only the logo needs a new name.
        const QByteArray sun = qmtest::PngPicture(4, 4);
        QVERIFY(write(dir + "/bilder/sonne.png", sun) && write(beside + "/sonne.png", sun));
        QVERIFY(write(dir + "/bilder/logo.png", qmtest::PngPicture(5, 5)));
        QVERIFY(write(beside + "/logo.png", qmtest::PngPicture(6, 6)));
        QVERIFY(write(beside + "/kuchen.png", qmtest::PngPicture(7, 7)));
        Project().FileDir = dir;
        Project().FileName = "p.tpr";
        auto expand = [&](QString s) { return s.replace("%1", dir).replace("%2", beside); };

        TFakeHost& host = qmtest::InstallFakeHost();
        host.PictureDialog = [&](const QString&, QString& f) {
            f = expand(chosen);
            return true;
        };
        // An answer is queued only when a question is expected. The message count checked below
        // must then be exactly 1.
        if (answer >= 0)
            host.Answers << (answer ? TMsgResult::Yes : TMsgResult::No);
        auto* image = create<TWImage>(wotImage);
        image->SetValueEditor();
        Inspector().ItemAt(Inspector().FindRow(oiiFileName))->EditorProc();
        QCOMPARE(host.Messages.size(), answer >= 0 ? 1 : 0);
        QCOMPARE(image->WFileName, expand(fileName));
        if (answer == 1)
            QCOMPARE(qmtest::ReadBytes(dir + "/" + fileName), qmtest::ReadBytes(expand(chosen)));
        // QDir::count includes "." and "..", hence the minus 2. Two pictures are there at the
        // start, and one more exists when a picture other than sonne was copied.
        QCOMPARE(QDir(dir + "/bilder").count() - 2, 2u + (answer == 1 && !chosen.contains("sonne") ? 1 : 0));
    }

    void recordsReadColoursInBothForms()
    {
        TJSON js;
        // One colour is given as a number and the other as a hex string. The number 255 is
        // expected to read as clRed.
        QVERIFY(js.SetJSONString(QStringList{R"({ "backgroundColor": 255, "textColor": "0000FF", "top": 5 })"}));
        auto* label = create<TWLabel>(wotLabel);
        label->GetJSON(js);
        QCOMPARE(label->WBackgroundColor, clRed);
        QCOMPARE(label->WTextColor, clBlue);
        QCOMPARE(label->WTop, 5);
        QCOMPARE(label->WLeft, 10);  // missing keys leave the field as it was
    }
};

QM_TEST_MAIN(TestObjectModel)
#include "tst_objectmodel.moc"

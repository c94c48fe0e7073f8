/*
 * Tests the bar chart component of the page editor through its object inspector rows, its layout,
 * the data dialog, the undo stack, template copies, JSON records and saved page files. Before each
 * test, init installs a fake host, resets the project, sets the C locale and makes a fresh page
 * the active one. create() then places a 300 by 200 chart at 10, 20 on that page or on a given
 * document. Most values reach the chart by committing inspector rows, so the checks cover both the
 * chart's fields and what the inspector shows afterwards. The host's BarChartDataDialog function
 * stands in for the user at the data dialog.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QUndoStack>

#include "base/helpers.h"
#include "base/tjson.h"
#include "model/barchart.h"
#include "model/inspector.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/records.h"
#include "pages/undo.h"
#include "persist/documentfile.h"

namespace {
// Turns a time of day into the fraction of a day that time charts take as values: milliseconds
// since midnight over 86,400,000. For example, 8:30:00 gives 30,600,000 / 86,400,000 = 0.3541…,
// and 12:00:00 gives exactly 0.5.
double dayFraction(int h, int m, int s, int ms = 0) { return (((h * 60.0 + m) * 60 + s) * 1000 + ms) / 86400000.0; }

// Three items with text, value and color, one of them with a fraction (7.5), shared by the dialog,
// sizing and template tests.
QList<TWBarChartDataItem> threeItems()
{
    return {{"Äpfel", 12, clRed}, {"Birnen", 7.5, MakeColor(0, 0x80, 0)}, {"Kirschen", 30, clBlue}};
}
}  // namespace

class TestBarChart : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;
    // Set by init for each test: its Beeps count shows refused input, and its BarChartDataDialog
    // answers in place of the user.
    TFakeHost* host = nullptr;

    // Falls back to the active page when no document is given; the dynamic_cast yields null if the
    // factory built anything but a bar chart, which the callers check.
    TWBarChart* create(TWHTMLWindow* doc = nullptr)
    {
        doc = doc ? doc : page;
        return dynamic_cast<TWBarChart*>(doc->CreateComponent(wotBarChart, doc, 10, 20, 300, 200, true));
    }

private Q_SLOTS:
    // QtTest runs this before every test function, so no test sees another's project, page or
    // locale; the C locale makes number texts parse with a dot.
    void init()
    {
        host = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        QLocale::setDefault(QLocale::c());
        page = qmtest::AddPage(QStringLiteral("Seite1"));
        Project().ActPageObject = page;
    }

    void newChartHasNoValuesAndItsRows()
    {
        TWBarChart* chart = create();
        QVERIFY(chart);
        QVERIFY(HasComponentClass(wotBarChart));
        QCOMPARE(chart->WName, QStringLiteral("Balkendiagramm1"));
        QCOMPARE(chart->WValueCount, 0);
        QCOMPARE(chart->WStepLineColor, MakeColor(0x80, 0x80, 0x80));
        QCOMPARE(chart->WLegendAlign, laRight);
        const QStringList rows = qmtest::InspectorRows();
        QVERIFY(rows.contains("Daten="));
        QVERIFY(rows.contains("Daten-Typ=Zahl"));
        QVERIFY(rows.contains("Legenden-Position=Rechts"));
        QVERIFY(rows.contains("Senkrechte Balken=Ja"));
        QVERIFY(rows.contains("Balkenbreite=20"));
        QVERIFY(rows.contains("Text=Text"));
        QVERIFY(!rows.join('|').contains("HTML maskieren"));
        // The empty chart still shows its axes: the zero line and its label.
        const TChartLayout l = chart->Layout();
        QCOMPARE(l.Texts, QStringList{"0"});
        QCOMPARE(l.Width, 300);
    }

    // Bar width and distance keep one of them set; the rows follow.
    void barSizeFallbacks_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("distance");
        // Each row gives the orientation and the fallback values expected for it: 20 and 5
        // upright, 15 and 4 horizontal.
        QTest::newRow("upright") << true << 20 << 5;
        QTest::newRow("horizontal") << false << 15 << 4;
    }
    void barSizeFallbacks()
    {
        QFETCH(bool, vertical);
        QFETCH(int, width);
        QFETCH(int, distance);
        TWBarChart* chart = create();
        // A width of 0 must make the chart take up a distance, and a distance of 0 must bring a
        // width back; the inspector rows must show the new values, and neither zero is refused, so
        // no beep.
        qmtest::CommitRow(chart, oiiVerticalBars, vertical ? "Ja" : "Nein");
        qmtest::CommitRow(chart, oiiBarWidth, "0");
        QCOMPARE(chart->WBarDistance, distance);
        QCOMPARE(Inspector().ValueOf(oiiBarDistance), QString::number(distance));
        qmtest::CommitRow(chart, oiiBarDistance, "0");
        QCOMPARE(chart->WBarWidth, width);
        QCOMPARE(Inspector().ValueOf(oiiBarWidth), QString::number(width));
        QCOMPARE(host->Beeps, 0);
    }

    void widthAndDistanceSizeTheChart()
    {
        TWBarChart* chart = create();
        chart->SetDataItems(threeItems());
        qmtest::CommitRow(chart, oiiLegend, "Nein");
        qmtest::CommitRow(chart, oiiAxisVisible, "Nein");
        qmtest::CommitRow(chart, oiiBarDistance, "5");
        // No legend, margins 2 x 10, frame 2 x 1, 2 x 3, no axis, 2 gaps, 4 bar widths.
        QCOMPARE(chart->WWidth, 118);
        QCOMPARE(Inspector().ValueOf(oiiWidth), QStringLiteral("118"));
        QCOMPARE(chart->WHeight, 200);

        // The axis labels need their room too.
        qmtest::CommitRow(chart, oiiAxisVisible, "Ja");
        const TChartLayout l = chart->Layout();
        // Showing the axis widens the chart by its widest step label plus 4, rounded up.
        QCOMPARE(chart->WWidth, int(std::ceil(118 + l.maxStepValueWidth + 4)));

        // A width typed by hand lets the bars share out the room.
        qmtest::CommitRow(chart, oiiWidth, "400");
        // A width typed by hand drops the bar distance to 0, and the inspector row follows.
        QCOMPARE(chart->WBarDistance, 0);
        QCOMPARE(Inspector().ValueOf(oiiBarDistance), QStringLiteral("0"));
        QCOMPARE(chart->WWidth, 400);
    }

    void heightOfHorizontalChartResetsTheDistance()
    {
        TWBarChart* chart = create();
        chart->SetDataItems(threeItems());
        qmtest::CommitRow(chart, oiiVerticalBars, "Nein");
        qmtest::CommitRow(chart, oiiBarDistance, "4");
        const int fitted = chart->WHeight;
        QVERIFY(fitted != 200);
        qmtest::CommitRow(chart, oiiWidth, "350");  // across the bars: no change
        QCOMPARE(chart->WBarDistance, 4);
        // For horizontal bars the height runs along the bars, so typing it resets the distance, as
        // width does for upright charts.
        qmtest::CommitRow(chart, oiiHeight, "260");
        QCOMPARE(chart->WBarDistance, 0);
        QCOMPARE(Inspector().ValueOf(oiiBarDistance), QStringLiteral("0"));
        QCOMPARE(chart->WHeight, 260);
    }

    void refusedValues_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAfter");
        // Each row names the inspector row, the refused text and what the row shows after the
        // refusal, which is the field's unchanged value.
        QTest::newRow("step width not a number") << int(oiiStepWidth) << "viel" << "0";
        QTest::newRow("step width below zero") << int(oiiStepWidth) << "-5" << "0";
        QTest::newRow("bar distance") << int(oiiBarDistance) << "2.5" << "0";
        QTest::newRow("bar width below zero") << int(oiiBarWidth) << "-20" << "20";
        QTest::newRow("margin") << int(oiiMargin) << "zehn" << "10";
    }
    void refusedValues()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, shownAfter);
        TWBarChart* chart = create();
        qmtest::CommitRow(chart, id, typed);
        QCOMPARE(Inspector().ValueOf(TObjectInspectorItem(id)), shownAfter);
        // Exactly one beep, and every field still holds its default, so a refused text changes no
        // field at all.
        QCOMPARE(host->Beeps, 1);
        QCOMPARE(chart->WStepWidth, 0.0);
        QCOMPARE(chart->WBarWidth, 20);
        QCOMPARE(chart->WBarDistance, 0);
        QCOMPARE(chart->WDrawAreaMargin, 10);
    }

    void acceptedValuesReachTheFields()
    {
        // German locale so "2,5" reads with a decimal comma; it is set back to C before the
        // comparisons so that later tests parse with a dot again.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TWBarChart* chart = create();
        qmtest::CommitRow(chart, oiiStepWidth, "2,5");
        qmtest::CommitRow(chart, oiiValueType, "Zeit");
        qmtest::CommitRow(chart, oiiLegendAlign, "Unten");
        qmtest::CommitRow(chart, oiiHeaderText, "Umsatz \"2024\"");
        // The row takes a color in the inspector's own text form.
        qmtest::CommitRow(chart, oiiLegendBackgroundColor, ColorRowText(clSilver));
        qmtest::CommitRow(chart, oiiBarLabels, "Nein");
        QLocale::setDefault(QLocale::c());
        QCOMPARE(chart->WStepWidth, 2.5);
        QCOMPARE(chart->WValueType, cvtTime);
        QCOMPARE(chart->WLegendAlign, laBottom);
        QCOMPARE(chart->WHeaderText, QStringLiteral("Umsatz \"2024\""));
        QCOMPARE(chart->WLegendBackgroundColor, clSilver);
        QVERIFY(!chart->WAxisLabels);
        QVERIFY(page->Modified);
    }

    void setMinMaxTime()
    {
        TWBarChart* chart = create();
        // Values at 8:30:00 and 12:45:30; the units and format strings are outputs passed by
        // reference, and the seconds in the second value are expected to bring the smallest unit
        // down to seconds.
        chart->SetDataItems({{"a", dayFraction(8, 30, 0)}, {"b", dayFraction(12, 45, 30)}});
        TTimeUnit minUnit = tuHour;
        TTimeUnit maxUnit = tuHour;
        QString temp, shortFormat, full;
        chart->SetMinMaxTime(minUnit, maxUnit, temp, shortFormat, full);
        QCOMPARE(minUnit, tuSecond);
        QCOMPARE(maxUnit, tuHour);
        QCOMPARE(full, QStringLiteral("hh:nn:ss"));
        QCOMPARE(shortFormat, QStringLiteral("hh:nn"));
        QCOMPARE(temp, QStringLiteral("88;88"));
    }

    void dataDialogReplacesTheValues()
    {
        TWBarChart* chart = create();
        qmtest::CommitRow(chart, oiiValueType, "Zeit");
        bool toldTime = false;
        QString caption;
        // Captures caption and toldTime by reference so the test can read what the chart passed
        // in; the items are replaced and true returned, as if the user had accepted the dialog.
        host->BarChartDataDialog = [&](const QString& c, QList<TWBarChartDataItem>& items, bool time) {
            caption = c;
            toldTime = time;
            items = threeItems();
            return true;
        };
        // Clearing the stack and the flag first lets the single undo step and the Modified flag
        // below come only from the dialog.
        UndoStackOf(page)->clear();
        page->Modified = false;
        // Opens the editor of the data row the way the inspector's button would.
        Inspector().SetCurrentRow(Inspector().FindRow(oiiDataValues));
        Inspector().ItemAt(Inspector().CurrentRow())->EditorProc();
        QCOMPARE(caption, QStringLiteral("Datenfelder für Balkendiagramm bearbeiten"));
        QVERIFY(toldTime);
        QCOMPARE(chart->WValueCount, 3);
        QCOMPARE(chart->WTextValues, (QStringList{"Äpfel", "Birnen", "Kirschen"}));
        QCOMPARE(chart->WDoubleValues, (QVector<double>{12, 7.5, 30}));
        QCOMPARE(chart->WColorValues, (QVector<TColor>{clRed, MakeColor(0, 0x80, 0), clBlue}));
        QCOMPARE(Inspector().ValueOf(oiiDataValues), QStringLiteral("Äpfel, Birnen, Kirschen"));
        QVERIFY(page->Modified);

        // One undo step takes the values back.
        QCOMPARE(UndoStackOf(page)->count(), 1);
        UndoStackOf(page)->undo();
        QCOMPARE(chart->WValueCount, 0);
        QVERIFY(chart->WTextValues.isEmpty());

        // A cancelled dialog changes nothing.
        host->BarChartDataDialog = [](const QString&, QList<TWBarChartDataItem>& items, bool) {
            items.clear();
            return false;
        };
        // Redo puts the three values back first, so keeping them shows that the cancelled dialog
        // changed nothing.
        UndoStackOf(page)->redo();
        chart->EditDataDlg();
        QCOMPARE(chart->WValueCount, 3);
        QCOMPARE(UndoStackOf(page)->count(), 1);
    }

    void templateValuesReachTheCopies()
    {
        // Vorlage2 is based on Vorlage1, Seite2 uses Vorlage1 and Seite3 uses Vorlage2, so the
        // chart reaches one page directly and one through two template levels.
        TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
        qmtest::AddTemplate("Vorlage2", "Vorlage1");
        TWHTMLPage* p1 = qmtest::AddPage("Seite2", "Vorlage1");
        TWHTMLPage* p2 = qmtest::AddPage("Seite3", "Vorlage2");
        Project().ActPageObject = tpl;
        TWBarChart* chart = create(tpl);
        host->BarChartDataDialog = [](const QString&, QList<TWBarChartDataItem>& items, bool) {
            items = threeItems();
            return true;
        };
        chart->EditDataDlg();
        // Copies are named after the templates they came through, each name in front of the
        // chart's own name.
        auto* copy1 = dynamic_cast<TWBarChart*>(p1->GetPageComponent("Vorlage1_Balkendiagramm1"));
        auto* copy2 = dynamic_cast<TWBarChart*>(p2->GetPageComponent("Vorlage1_Vorlage2_Balkendiagramm1"));
        QVERIFY(copy1 && copy2);
        for (TWBarChart* copy : {copy1, copy2}) {
            QCOMPARE(copy->WValueCount, 3);
            QCOMPARE(copy->WTextValues, chart->WTextValues);
            QCOMPARE(copy->WColorValues, chart->WColorValues);
        }
        // Rows reach them as usual, sizes that follow from them too.
        qmtest::CommitRow(chart, oiiBarDistance, "6");
        QCOMPARE(copy2->WBarDistance, 6);
        QCOMPARE(copy2->WWidth, chart->WWidth);
    }

    void dataDialogForms()
    {
        // An index of 2 gives "Text 3" and a value of 3, one more than the index; a time item
        // starts at 0.
        const TWBarChartDataItem fresh = NewBarChartDataItem(2, false);
        QCOMPARE(fresh.WText, QStringLiteral("Text 3"));
        QCOMPARE(fresh.WValue, 3.0);
        QCOMPARE(fresh.WColor, MakeColor(80, 80, 80));
        QCOMPARE(NewBarChartDataItem(0, true).WValue, 0.0);

        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Surrounding spaces are ignored and the comma is read as the decimal sign; text that is
        // no number gives 0.
        QCOMPARE(BarChartNumberFromText(" 2,75 "), 2.75);
        QCOMPARE(BarChartNumberFromText("zwei"), 0.0);
        QLocale::setDefault(QLocale::c());

        // The last second before midnight with 999 ms must split back into the same four parts,
        // with no millisecond lost to rounding.
        const double t = BarChartTimeValue(23, 59, 58, 999);
        int h = 0, m = 0, s = 0, ms = 0;
        SplitBarChartTime(t, h, m, s, ms);
        QCOMPARE(QList<int>({h, m, s, ms}), QList<int>({23, 59, 58, 999}));

        QList<TWBarChartDataItem> list{{"a"}, {"b"}};
        // The item goes after index 0 and its new index 1 is returned; -1 appends, and with four
        // items the returned index is 3.
        QCOMPARE(InsertBarChartDataItem(list, 0, {"neu"}), 1);
        QCOMPARE(list[1].WText, QStringLiteral("neu"));
        QCOMPARE(InsertBarChartDataItem(list, -1, {"ende"}), 3);
        QCOMPARE(list.last().WText, QStringLiteral("ende"));
    }

    void recordReadsItsItems()
    {
        TJSON js;
        // A valueType of 1 is read as time, a legendAlign of 2 as top, and a stepLineColor of 255
        // as clRed; the item color is a hex text, the second item has no value and so gets 0, and
        // "barLabels" sets WAxisLabels.
        QVERIFY(js.SetJSONString(QStringLiteral(
            R"({ "valueCount": 7, "valueType": 1, "legendAlign": 2, "stepLineColor": 255, "dataItems": [ )"
            R"({ "text": "A", "value": 0.5, "color": "00FF00" }, { "text": "B" } ], "barLabels": false })")));
        TWBarChart* chart = create();
        QVERIFY(chart->GetJSON(js));
        // The count is that of the items, whatever "valueCount" says.
        QCOMPARE(chart->WValueCount, 2);
        QCOMPARE(chart->WTextValues, (QStringList{"A", "B"}));
        QCOMPARE(chart->WDoubleValues, (QVector<double>{0.5, 0}));
        QCOMPARE(chart->WColorValues[0], MakeColor(0, 0xFF, 0));
        QCOMPARE(chart->WValueType, cvtTime);
        QCOMPARE(chart->WLegendAlign, laTop);
        QCOMPARE(chart->WStepLineColor, clRed);
        QVERIFY(!chart->WAxisLabels);
        QCOMPARE(chart->WBarWidth, 20);  // missing keys leave the field as it was

        // An empty list empties the values; an unknown ordinal is passed over.
        QVERIFY(js.SetJSONString(QStringLiteral(R"({ "dataItems": [], "legendAlign": 9 })")));
        chart->GetJSON(js);
        QCOMPARE(chart->WValueCount, 0);
        QCOMPARE(chart->WLegendAlign, laTop);
    }

    // The key order of the record is that of the page files.
    void recordKeysInFileOrder()
    {
        TWBarChart* chart = create();
        chart->SetDataItems({{"A", 1.5, clRed}});
        TJSON js;
        // Keys are searched for in order, each from where the one before was found, so a key
        // written out of order is not found and names itself in the failure.
        WriteComponentRecord(js, chart, false);
        const QString text = js.GetJSONString(false);
        const QStringList keys{"name", "type", "top", "left", "width", "height", "backgroundColor", "text", "fonts",
                               "autoSize", "hAlign", "textColor", "fontSize", "fontSizeUnit", "bold", "cursive",
                               "underline", "strikeThrough", "maskHTML", "verticalBars", "axisVisible", "headerText",
                               "footerText", "barLabels", "stepWidth", "stepLineColor", "stepLabels",
                               "stepLabelUnitText", "valueToBar", "valueToBarVertical", "barDistance", "barWidth",
                               "margin", "valueCount", "valueType", "dataItems", "legend", "legendAutoSize",
                               "legendWidth", "legendHeight", "legendAlign", "legendBackgroundColor"};
        int at = 0;
        for (const QString& key : keys) {
            const int found = text.indexOf("\"" + key + "\":", at);
            QVERIFY2(found >= 0, qPrintable(key));
            at = found;
        }
        QVERIFY(text.contains("\"type\": \"barChart\""));
        QVERIFY(text.contains("\"color\": \"FF0000\""));
    }

    // Vertical and horizontal charts with numbers and times save, load and
    // save again to the same bytes.
    void pageWithChartsSavesByteForByte()
    {
        QTemporaryDir dir;
        // A project folder, file name and page info are needed for SaveDocument to write
        // Seite1.tpg into the temporary folder.
        Project().FileDir = dir.path();
        Project().FileName = QStringLiteral("p.tpr");
        page->WFileName = QStringLiteral("Seite1.tpg");
        page->ID = 7;
        // Loading leaves a page open in the editor, so setting the flag here keeps the two saved
        // files alike.
        page->WDesignModeVisible = true;  // open in the editor, as loading leaves it
        auto info = std::make_unique<TPageInfo>();
        info->Name = page->WName;
        info->FileName = page->WFileName;
        Project().PageInfoList.Add(page->WName, page->WFileName, std::move(info));

        TWBarChart* numbers = create();
        numbers->SetDataItems(threeItems());
        // Quote, backslash and markup in the header test the escaping of texts on saving and
        // loading.
        numbers->WHeaderText = "Obst \"frisch\"\\ <b>";
        numbers->WStepWidth = 2.5;
        TWBarChart* times = create();
        times->WVerticalBars = false;
        times->WValueType = cvtTime;
        times->WLegendAlign = laBottom;
        times->WBarDistance = 4;
        times->SetDataItems({{"Lauf 1", dayFraction(0, 12, 30, 250), MakeColor(1, 2, 3)},
                             {"Lauf 2", dayFraction(1, 2, 3), clWhite}});
        // Fits the size to the changed orientation and distance before saving, so the loaded chart
        // has nothing left to refit.
        times->FitToBars();
        QVERIFY(SaveDocument(page));
        const QByteArray first = qmtest::ReadBytes(dir.filePath("Seite1.tpg"));
        QVERIFY(first.contains("\"type\": \"barChart\""));

        // A fresh project that knows only the page info, so the chart can come back only from the
        // file.
        qmtest::ResetProject();
        Project().FileDir = dir.path();
        Project().FileName = QStringLiteral("p.tpr");
        auto again = std::make_unique<TPageInfo>();
        again->Name = "Seite1";
        again->FileName = "Seite1.tpg";
        Project().PageInfoList.Add("Seite1", "Seite1.tpg", std::move(again));
        TWHTMLWindow* loaded = OpenProjectDocument(false, "Seite1");
        QVERIFY(loaded);
        // The second chart created is the time chart, named Balkendiagramm2.
        auto* back = dynamic_cast<TWBarChart*>(loaded->GetPageComponent("Balkendiagramm2"));
        QVERIFY(back);
        QCOMPARE(back->WValueType, cvtTime);
        QCOMPARE(back->WValueCount, 2);
        QVERIFY(SaveDocument(loaded));
        // Saving the loaded page must give back the first file byte for byte.
        QCOMPARE(qmtest::ReadBytes(dir.filePath("Seite1.tpg")), first);
    }
};

QM_TEST_MAIN(TestBarChart)
#include "tst_barchart.moc"

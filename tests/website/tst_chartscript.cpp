/*
 * Checks how a bar chart component is written into a page as a canvas plus an inline drawing
 * script. The tests cover the escaping of texts placed in script strings, the exact head and tail
 * of the emitted lines, a body of one statement per layout command, and the component's
 * positioning style. Each test puts a chart on a fresh page with addChart and emits it alone with
 * emitOne. It then compares the lines with the chart's own Layout(), which serves as the
 * reference. The last test builds the whole site, lets the browser paint six differently set-up
 * charts, and samples pixels at the bar centres that barCentres finds among the layout's commands.
 */
#include "testsupport.h"

#include <QFontMetricsF>

#include "base/helpers.h"
#include "base/numbers.h"
#include "chartbrowser.h"
#include "model/barchart.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/emitrules.h"

namespace {

// Turns a time of day into the day fraction the chart stores for time values: total milliseconds
// over the 86,400,000 in a day. For example, 0:12:30.250 gives 750250 / 86400000, about 0.00868.
double dayFraction(int h, int m, int s, int ms = 0) { return (((h * 60.0 + m) * 60 + s) * 1000 + ms) / 86400000.0; }

TWBarChart* addChart(TWHTMLWindow* page, int left, int top, int w, int h)
{
    // The cast relies on wotBarChart creating a TWBarChart; the four numbers go in as left, top,
    // width and height.
    return static_cast<TWBarChart*>(page->CreateComponent(wotBarChart, page, left, top, w, h, false));
}

QList<TWBarChartDataItem> fruit()
{
    // Each of the four colours is distinct, so barCentres can tell the bars apart by fill colour.
    // The zero value leaves one item without a located bar. The umlaut and 75.5 reach the aria
    // label and the escaping.
    return {{"Äpfel", 120, MakeColor(0xC0, 0x20, 0x20)},
            {"Birnen", 75.5, MakeColor(0x20, 0xA0, 0x20)},
            {"Kirschen", 300, MakeColor(0x20, 0x40, 0xC0)},
            {"Pflaumen", 0, MakeColor(0x80, 0x20, 0x80)}};
}

// One emission's HTML lines and component style lines, kept apart so each can be compared on its
// own.
struct Emitted {
    QStringList html;
    QStringList css;
};

Emitted emitOne(TWPageObject* c)
{
    // A fresh builder per call, so the returned lines hold nothing from another component.
    TWebsiteBuilder b(Project().FileDir);
    b.EmitComponent(*c);
    return {b.HTMLLines.Lines(), b.ComponentStyleLines.Lines()};
}

// The middle of every bar's filled part, with the bar's colour.
QList<QPair<QPointF, TColor>> barCentres(const TChartLayout& l, const QList<TWBarChartDataItem>& items)
{
    QList<QPair<QPointF, TColor>> centres;
    for (const TWBarChartDataItem& item : items) {
        // Looks at each adjacent pair of commands: a fill style in the item's colour directly
        // followed by a rectangle is where that bar is painted. The k + 1 < size test keeps the
        // look-ahead in range and gives nothing for an empty list.
        for (size_t k = 0; k + 1 < l.Ops.size(); ++k) {
            const TChartOp& op = l.Ops[k];
            const TChartOp& next = l.Ops[k + 1];
            // Legend squares are the font's height; bars of zero are two pixels thin.
            if (op.Kind == TChartOpKind::FillStyle && op.Color == item.WColor &&
                next.Kind == TChartOpKind::FillRect && next.W > 4 && next.H > 4 &&
                !(next.W == l.FontHeight - 2 && next.H == l.FontHeight - 2)) {
                // Rectangles of 4 pixels or less were rejected, so this point lies inside the bar
                // and away from its anti-aliased edges.
                centres.append({QPointF(next.X + next.W / 2, next.Y + next.H / 2), item.WColor});
                // Only the first match per item counts, so each item yields at most one point, and
                // an item whose bar is never painted yields none.
                break;
            }
        }
    }
    return centres;
}

}  // namespace

class TestChartScript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from a fake host and an empty project, so pages from an earlier test do not
    // carry over.
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
    }

    void scriptEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Umsatz 2024" << "Umsatz 2024";
        QTest::newRow("quotes and backslash") << "a \"b\" \\c" << "a \\\"b\\\" \\\\c";
        QTest::newRow("script end") << "</script><b>" << "\\u003C/script\\u003E\\u003Cb\\u003E";
        QTest::newRow("line breaks") << "a\r\nb\tc" << "a\\r\\nb\\tc";
        QTest::newRow("control and separators") << QString("x") + QChar(1) + QChar(0x2028) << "x\\u2028";
        QTest::newRow("umlauts stay") << "Größe €" << "Größe €";
    }
    void scriptEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(EscapeScriptString(text), escaped);
    }

    void canvasScriptAndStyle()
    {
        TWHTMLPage* page = qmtest::AddPage("Statistik");
        TWBarChart* c = addChart(page, 30, 40, 320, 220);
        c->SetDataItems(fruit());
        c->WHeaderText = "Obst \"frisch\" </script>";
        c->WHAlign = taRightJustify;
        c->WFontList = {"Liberation Sans", "Arial"};
        // The layout is the reference for counting statements and for locating the third bar
        // below.
        const TChartLayout l = c->Layout();
        const Emitted out = emitOne(c);
        const QString n = c->WName;
        // The first ten lines are fixed. The canvas has its size and an aria label made of the
        // header and name: value pairs, HTML-escaped. Then come the init function, the size
        // assignment, the font with each family quoted and sans-serif appended, and the text
        // baseline.
        QCOMPARE(out.html.mid(0, 10),
                 QStringList({"<canvas id=\"" + n + "\" width=\"320\" height=\"220\" role=\"img\" aria-label=\"Obst "
                              "&quot;frisch&quot; &lt;/script&gt;. Äpfel: 120, Birnen: 75.5, Kirschen: 300, Pflaumen: 0\">",
                              "</canvas>", "<script>", "function init" + n + "() {",
                              "  var cv = document.getElementById(\"" + n + "\");", "  var ctx = cv.getContext(\"2d\");",
                              "  cv.width = 320;", "  cv.height = 220;",
                              "  ctx.font = \"12px \\\"Liberation Sans\\\", \\\"Arial\\\", sans-serif\";", "  ctx.textBaseline = \"bottom\";"}));
        // The tail closes the function, calls init<name> at once, then leaves an empty line and
        // closes the script.
        QCOMPARE(out.html.mid(out.html.size() - 5),
                 QStringList({"}", "init" + n + "();", "", "</script>", ""}));
        // The style places the canvas absolutely at the chart's top of 40 and left of 30; the size
        // stays on the canvas element.
        QCOMPARE(out.css, QStringList({"#" + n + " {", "position:absolute;", "top:40px;", "left:30px;", "}"}));
        // Every command of the layout is one statement, a line is four.
        const int lines = int(std::count_if(l.Ops.begin(), l.Ops.end(), [](const TChartOp& op) {
            return op.Kind == TChartOpKind::Line;
        }));
        // The head is ten lines, each command adds one line, each line command three more, and the
        // tail is five. For example, 30 commands of which 4 are lines give 10 + 30 + 12 + 5 = 57.
        QCOMPARE(out.html.size(), 10 + int(l.Ops.size()) + 3 * lines + 5);
        // Every body line must be an indented ctx statement, so no text of a command leaks into
        // the script unescaped.
        for (int i = 10; i < out.html.size() - 5; ++i)
            QVERIFY2(out.html[i].startsWith("  ctx.") && out.html[i].endsWith(";"), qPrintable(out.html[i]));
        // The header is right-aligned by the browser's own measure.
        QVERIFY(out.html.contains("  ctx.fillText(\"Obst \\\"frisch\\\" \\u003C/script\\u003E\", 310 - "
                                  "ctx.measureText(\"Obst \\\"frisch\\\" \\u003C/script\\u003E\").width, 22);"));
        QVERIFY(out.html.contains("  ctx.strokeStyle = \"black\";"));
        // Kirschen's colour appears as a CSS hex value, while the stroke style uses the keyword
        // black.
        QVERIFY(out.html.contains("  ctx.fillStyle = \"#2040C0\";"));
        // The name of the third bar is centred below it.
        const double centre = l.chartLeft + std::floor(l.newBarDistance / 2) + 2 * (l.newBarDistance + l.newBarWidth) +
                              l.newBarWidth / 2;
        // The text's half width comes from Qt's font metrics for the chart font and is rounded.
        // The expected x is the centre minus this half; the expected y is chartBottom + 12 + 5.
        const double half = std::round(QFontMetricsF(c->ChartFont()).horizontalAdvance("Kirschen") / 2);
        QVERIFY(out.html.contains("  ctx.fillText(\"Kirschen\", " + FloatToStrGeneral(centre - half) + ", " +
                                  FloatToStrGeneral(l.chartBottom + 12 + 5) + ");"));
    }

    void rotatedValuesTurnTheCanvas()
    {
        TWHTMLPage* page = qmtest::AddPage("Statistik");
        TWBarChart* c = addChart(page, 0, 0, 300, 200);
        c->SetDataItems(fruit());
        c->WValueToBarVertical = true;
        // Values written along vertical bars turn the canvas once by 270 degrees.
        QVERIFY(emitOne(c).html.contains("  ctx.rotate(270 * Math.PI / 180);"));
        c->WVerticalBars = false;
        const QStringList html = emitOne(c).html;
        // With horizontal bars, each of the four fruit values turns by 90 degrees. Save and
        // restore must come in equal numbers, so every turned state is undone.
        QCOMPARE(html.count("  ctx.rotate(90 * Math.PI / 180);"), 4);
        QCOMPARE(html.count("  ctx.save();"), html.count("  ctx.restore();"));
    }

    // Charts of every kind on one page: the browser draws them without an
    // error, at the size of the layout, each bar in its colour where the
    // layout put it.
    void chromiumDrawsTheLayout()
    {
        // Without a browser the test is skipped, not failed; the tests above need none.
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // The saved project supplies the site folder the browser run opens.
        sitetest::TSavedProject prj;
        TWHTMLPage* page = qmtest::AddPage("Statistik");
        QList<TWBarChart*> charts;
        for (int k = 0; k < 6; ++k) {
            // Two charts per row, 420 pixels apart across and 300 down, so the 400 by 280 canvases
            // never overlap.
            TWBarChart* c = addChart(page, 10 + (k % 2) * 420, 10 + (k / 2) * 300, 400, 280);
            c->SetDataItems(fruit());
            charts.append(c);
        }
        charts[0]->WHeaderText = "Obst 2024";
        // The footer holds a closing script tag and quotes. If they reached the script raw, the
        // page would report a script error in run.Errors.
        charts[0]->WFooterText = "Quelle: </script> \"Markt\"";
        charts[0]->WHAlign = taCenter;
        charts[1]->WVerticalBars = false;
        charts[1]->WLegendAlign = laBottom;
        charts[1]->WValueToBarVertical = true;
        charts[2]->WValueType = cvtTime;
        // Times of 0:12:30.250 and 0:25:03, given as day fractions.
        charts[2]->SetDataItems({{"Lauf 1", dayFraction(0, 12, 30, 250), MakeColor(0xE0, 0x60, 0)},
                                 {"Lauf 2", dayFraction(0, 25, 3), MakeColor(0, 0x60, 0xE0)}});
        charts[2]->WLegendAlign = laTop;
        charts[3]->WBarDistance = 8;
        charts[3]->WStepWidth = 40;
        charts[3]->WLegendAlign = laLeft;
        charts[3]->FitToBars();
        charts[4]->WVerticalBars = false;
        charts[4]->WBarDistance = 6;
        charts[4]->WBarWidth = 18;
        charts[4]->WHeaderText = "Rechts";
        charts[4]->WHAlign = taRightJustify;
        charts[4]->FitToBars();
        // A single zero item: barCentres finds no bar, and the count check expects none.
        charts[5]->SetDataItems({{"null", 0, MakeColor(0x10, 0x10, 0x10)}});
        QVERIFY(BuildWebsite(false));

        // Opens the page in the browser. The result holds each canvas's pixels under the
        // component's name, the script errors, and a failure text if the run did not complete.
        const chartbrowser::TCanvasRun run = chartbrowser::Run(prj.Site(), "Statistik");
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        QCOMPARE(run.Canvases.size(), charts.size());
        for (TWBarChart* c : charts) {
            const QImage shown = run.Canvases.value(c->WName);
            const TChartLayout l = c->Layout();
            // The canvas is compared with the layout's size, not the size passed to addChart,
            // because FitToBars may have changed it.
            QCOMPARE(shown.size(), QSize(l.Width, l.Height));
            // The corner shows the chart's background.
            QCOMPARE(QColor(shown.pixel(1, 1)), ToQColor(c->WBackgroundColor));
            QList<TWBarChartDataItem> items = c->DataItems();
            const auto centres = barCentres(l, items);
            // Every non-zero item must have been located in the layout, so the pixel loop cannot
            // pass by checking nothing.
            QCOMPARE(centres.size(), int(std::count_if(items.begin(), items.end(),
                                                       [](const TWBarChartDataItem& i) { return i.WValue != 0; })));
            // Each bar centre must show exactly the bar's colour, so a bar drawn away from its
            // layout position fails.
            for (const auto& [point, color] : centres)
                QCOMPARE(QColor(shown.pixel(point.toPoint())), ToQColor(color));
        }
    }
};

QM_TEST_MAIN(TestChartScript)
#include "tst_chartscript.moc"

/*
 * GUI and rendering tests of the bar chart. One test draws a chart from the palette and edits its
 * data through a scripted dialog. Two tests drive the data dialog for adding, changing, deleting
 * and time values. One test builds random charts into a page and compares the browser canvas with
 * the design painter pixel by pixel. The reference picture always comes from the painter through
 * the chart's layout, so the control, the dialog results and the browser are all measured against
 * that. init resets the scripted host before every test, so no dialog hook set in one test reaches
 * the next.
 */
#include "guitest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include "../website/chartbrowser.h"
#include "app/chartdialog.h"
#include "app/chartview.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/mainwindow.h"
#include "base/helpers.h"
#include "model/barchart.h"
#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"

namespace {

// Matches exact text among visible buttons only, so a hidden button with the same caption is never
// clicked; returns null when none matches.
QPushButton* button(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// The chart as the design surface paints it.
QImage designPicture(const TWBarChart& chart)
{
    // The image is exactly the layout's size, which the browser comparison depends on.
    const TChartLayout l = chart.Layout();
    QImage image(l.Width, l.Height, QImage::Format_RGB32);
    // Magenta marks every pixel the painter leaves untouched, so those pixels show up as
    // differences against the control and the browser.
    image.fill(Qt::magenta);
    QPainter p(&image);
    PaintChartLayout(p, l, chart.ChartFont());
    return image;
}

int distance(QRgb a, QRgb b)
{
    // The largest single channel difference: (10,20,30) against (40,20,25) gives 30.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The share of pixels of a that have no pixel of about their colour in b
// within radius pixels: what is drawn somewhere else, not merely drawn a
// little differently.
double misplaced(const QImage& a, const QImage& b, int radius)
{
    // For each pixel of a, searches the (2·radius+1)² square around the same spot in b (25 pixels
    // for radius 2) for a colour within 64 per channel.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            bool found = false;
            // Both loops stop at the first match; b.valid keeps the square inside b at the edges.
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && distance(pa, b.pixel(x + dx, y + dy)) <= 64;
            count += found ? 0 : 1;
        }
    }
    // A share from 0 to 1; the measure is one-sided, so callers run it in both directions.
    return double(count) / (a.width() * a.height());
}

}  // namespace

class TestChartView : public QObject {
    Q_OBJECT

    TFakeHost host;

private Q_SLOTS:
    // Resets the scripted host so that no dialog hook or answer left by an earlier test applies.
    void init()
    {
        host.Reset();
        SetHost(&host);
    }

    void drawAChartOnThePageAndEditIt()
    {
        auto* main = new TfmMain;
        SetHost(&host);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->actNewProject->trigger();
        main->actNewPage->trigger();
        TDocTab* tab = main->fmEditor->ActiveTab();
        QVERIFY(tab);
        QToolButton* palette = main->PaletteButton(wotBarChart);
        QVERIFY(palette && palette->isEnabled());
        QTest::mouseClick(palette, Qt::LeftButton);
        // The drag runs from (40,40) to (440,300), so the new chart must get Bounds 400 × 260 at
        // (40,40).
        QTest::mousePress(tab->PageDesktop, Qt::LeftButton, {}, {40, 40});
        QTest::mouseMove(tab->PageDesktop, {200, 150});
        QTest::mouseMove(tab->PageDesktop, {440, 300});
        QTest::mouseRelease(tab->PageDesktop, Qt::LeftButton, {}, {440, 300});
        // A new project's first bar chart gets the name Balkendiagramm1.
        auto* chart = dynamic_cast<TWBarChart*>(tab->Doc->GetPageComponent("Balkendiagramm1"));
        QVERIFY(chart);
        QCOMPARE(chart->Bounds(), QRect(40, 40, 400, 260));
        QCOMPARE(Inspector().ShownObject(), chart);
        QWidget* control = TWidgetView::WidgetOf(chart->VisComp);
        QVERIFY(control && control->isVisible());

        // The hook stands in for the data dialog and returns two fixed entries, so the value count
        // becomes 2 and the inspector row lists the texts.
        host.BarChartDataDialog = [](const QString&, QList<TWBarChartDataItem>& items, bool) {
            items = {{"Nord", 40, clRed}, {"Süd", 90, clBlue}};
            return true;
        };
        Inspector().SetCurrentRow(Inspector().FindRow(oiiDataValues));
        Inspector().CurrentItem()->EditorProc();
        QCOMPARE(chart->WValueCount, 2);
        QCOMPARE(Inspector().ValueOf(oiiDataValues), QStringLiteral("Nord, Süd"));
        QVERIFY(tab->Doc->Modified);

        // The control shows the layout, as the painter draws it.
        QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Only the painted size is cut from the grab; the comparison is exact, pixel for pixel.
        const QImage painted = designPicture(*chart);
        QCOMPARE(shown.copy(0, 0, painted.width(), painted.height()), painted);

        if (!qEnvironmentVariableIsEmpty("QM_CHART_SHOTS")) {
            main->resize(1400, 900);
            main->grab().save(qEnvironmentVariable("QM_CHART_SHOTS") + "/editor.png");
        }
        // The flags are cleared so that deleting the window asks nothing about unsaved changes.
        Project().SetModified(nullptr, false);
        tab->Doc->Modified = false;
        delete main;
    }

    void dataDialogAddsChangesAndKeepsTheLastEntry()
    {
        // A dialog with one entry; its edit panel stays hidden until an action opens it.
        TdlgBarChartData dialog(nullptr, "Datenfelder für Balkendiagramm bearbeiten", {{"A", 1, clRed}}, false);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>();
        auto* panel = dialog.findChild<QGroupBox*>();
        QVERIFY(list && panel);
        QCOMPARE(panel->title(), QStringLiteral("Datenfelder bearbeiten"));
        QVERIFY(!panel->isVisible());

        QTest::mouseClick(button(&dialog, "Hinzufügen"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        auto* text = dialog.findChild<QLineEdit*>("edText");
        auto* value = dialog.findChild<QLineEdit*>("edValue");
        auto* color = dialog.findChild<QComboBox*>("cbColor");
        // A new entry is prefilled with the next number, „Text 2“ and value 2, and a grey colour.
        QCOMPARE(text->text(), QStringLiteral("Text 2"));
        QCOMPARE(value->text(), QStringLiteral("2"));
        QCOMPARE(color->currentData().toInt(), int(MakeColor(80, 80, 80)));
        text->setText("  Birnen  ");
        // The text is trimmed on OK and the unreadable value becomes 0.
        value->setText("kein Wert");
        color->setCurrentIndex(color->findData(int(clBlue)));
        // The signal is emitted by hand because setting the index does not emit activated.
        Q_EMIT color->activated(color->currentIndex());
        // The list is locked while the panel is open.
        QVERIFY(!list->isEnabled());
        QTest::mouseClick(panel->findChildren<QPushButton*>().first(), Qt::LeftButton);  // the panel's OK
        QVERIFY(!panel->isVisible());
        QCOMPARE(dialog.Items().size(), 2);
        QCOMPARE(dialog.Items()[1].WText, QStringLiteral("Birnen"));
        QCOMPARE(dialog.Items()[1].WValue, 0.0);
        QCOMPARE(dialog.Items()[1].WColor, clBlue);
        QCOMPARE(list->currentRow(), 1);

        // Deleting: the last entry stays.
        QTest::mouseClick(button(&dialog, "Löschen"), Qt::LeftButton);
        QCOMPARE(dialog.Items().size(), 1);
        QTest::mouseClick(button(&dialog, "Löschen"), Qt::LeftButton);
        QCOMPARE(dialog.Items().size(), 1);
        QCOMPARE(dialog.Items()[0].WText, QStringLiteral("A"));
    }

    void timeEntriesKeepTheirMilliseconds()
    {
        // 7:05:03.250 is given as a bar-chart time value and must come back split into time and
        // milliseconds.
        const double t = BarChartTimeValue(7, 5, 3, 250);
        TdlgBarChartData dialog(nullptr, "Zeiten", {{"Lauf", t, clRed}}, true);
        dialog.show();
        QTest::mouseClick(button(&dialog, "Ändern"), Qt::LeftButton);
        auto* time = dialog.findChild<QTimeEdit*>("dtTime");
        auto* ms = dialog.findChild<QSpinBox*>("seMilliseconds");
        QVERIFY(time && ms && !dialog.findChild<QLineEdit*>("edValue"));
        QCOMPARE(time->displayFormat(), QStringLiteral("HH:mm:ss"));
        QCOMPARE(time->time(), QTime(7, 5, 3));
        QCOMPARE(ms->value(), 250);
        ms->setValue(999);
        time->setTime(QTime(23, 59, 59));
        auto* panel = dialog.findChild<QGroupBox*>();
        QTest::mouseClick(panel->findChildren<QPushButton*>().first(), Qt::LeftButton);
        // 23:59:59.999 is 23·3600000 + 59·60000 + 59·1000 + 999 = 86399999 ms, so neither the
        // seconds nor the milliseconds are lost.
        QCOMPARE(TimeOfDayMs(dialog.Items()[0].WValue), qint64(86399999));
    }

    // Random charts, built into one page: the browser's canvas and the design
    // surface show the same picture, nothing more than a few pixels apart.
    void designSurfaceMatchesTheBrowser()
    {
        // Without a chromium binary there is no browser to render the canvas in.
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        qmtest::ResetProject();
        sitetest::TSavedProject prj;
        TWHTMLPage* page = qmtest::AddPage("Vergleich");
        // A fixed seed gives the same sixteen charts on every run, so any failure can be repeated.
        QRandomGenerator rng(4711);
        QList<TWBarChart*> charts;
        for (int k = 0; k < 16; ++k) {
            // Charts start 520 pixels apart, while the created height stays below 440 before
            // FitToBars.
            auto* c = static_cast<TWBarChart*>(page->CreateComponent(wotBarChart, page, 10, 10 + k * 520,
                                                                    240 + rng.bounded(300), 180 + rng.bounded(260), false));
            QList<TWBarChartDataItem> items;
            const int n = 1 + rng.bounded(9);
            const bool time = rng.bounded(3) == 0;
            for (int i = 0; i < n; ++i) {
                // Now and then a value below zero, whose bar hangs below the axis.
                const double sign = !time && rng.bounded(8) == 0 ? -0.3 : 1;
                // Time values are a fraction of a day up to 0.2; number values are 0 to 500 with
                // one decimal, e.g. 0.12345 gives 61.7, or -18.51 with the 0.3 factor.
                items.append({QStringLiteral("Posten %1").arg(QChar(u'A' + i)),
                              time ? rng.generateDouble() * 0.2 : sign * std::round(rng.generateDouble() * 5000) / 10,
                              MakeColor(rng.bounded(256), rng.bounded(256), rng.bounded(256))});
            }
            c->SetDataItems(items);
            c->WValueType = time ? cvtTime : cvtNumber;
            c->WVerticalBars = rng.bounded(3) != 0;
            c->WValueToBar = rng.bounded(4) != 0;
            c->WValueToBarVertical = rng.bounded(3) == 0;
            c->WLegend = rng.bounded(4) != 0;
            c->WLegendAlign = TLegendAlignment(rng.bounded(4));
            c->WHeaderText = rng.bounded(2) ? QStringLiteral("Überschrift") : QString();
            c->WFooterText = rng.bounded(3) == 0 ? QStringLiteral("Stand: Mai") : QString();
            c->WHAlign = TAlignment(rng.bounded(3));
            c->WBarDistance = rng.bounded(3) == 0 ? 4 + rng.bounded(6) : 0;
            c->WFontSize = 10 + rng.bounded(6);
            c->WFontList = {rng.bounded(2) ? QStringLiteral("Arial") : QStringLiteral("DejaVu Sans")};
            c->WBackgroundColor = rng.bounded(2) ? clWhite : MakeColor(0xF4, 0xF0, 0xE0);
            c->FitToBars();
            charts.append(c);
        }
        // The site is built with the saved project, and the browser then renders the page
        // Vergleich; its canvases come back keyed by chart name.
        QVERIFY(BuildWebsite(false));
        const chartbrowser::TCanvasRun run = chartbrowser::Run(prj.Site(), "Vergleich");
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QCOMPARE(run.Errors, QStringList());
        const QString shots = qEnvironmentVariable("QM_CHART_SHOTS");
        QStringList apart;
        for (TWBarChart* c : charts) {
            const QImage browser = run.Canvases.value(c->WName);
            const QImage design = designPicture(*c);
            // The sizes must match, or the pixel measure would compare different places.
            QCOMPARE(browser.size(), design.size());
            const double there = misplaced(design, browser, 2);
            const double back = misplaced(browser, design, 2);
            if (!shots.isEmpty()) {
                design.save(shots + "/" + c->WName + "_design.png");
                browser.save(shots + "/" + c->WName + "_browser.png");
            }
            // More than 0.2 % of pixels with no match nearby, in either direction, counts as drawn
            // somewhere else; all such charts are collected and reported together.
            if (there >= 0.002 || back >= 0.002)
                apart.append(QString("%1: %2 / %3 of the pixels misplaced").arg(c->WName).arg(there).arg(back));
        }
        QVERIFY2(apart.isEmpty(), qPrintable(apart.join("\n")));
        // Reset again so the random page does not stay in the project for later tests.
        qmtest::ResetProject();
    }
};

QM_GUI_TEST_MAIN(TestChartView)
#include "tst_chartview.moc"

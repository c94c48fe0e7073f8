/*
 * Checks the bar chart layout from its helpers up: the step rules AutomaticNumberStep and
 * UserStep, the time formats TimeFormatsOf picks, the number texts ChartNumberText writes, and
 * LayoutBarChart. The result of LayoutBarChart holds a list of drawing commands (Ops), a table of
 * strings those commands index (Texts), and the measured chart fields. Bars are found again by the
 * fill colour items() gives each entry, and texts are read in drawing order. Text is measured at
 * six pixels per character, so every expected pixel figure can be summed by hand. The last test
 * draws random settings and values and checks that every command stays finite and that the command
 * count stays bounded.
 */
#include "testsupport.h"

#include <QRandomGenerator>
#include <cmath>

#include "model/chartlayout.h"

namespace {

// Every character 6 pixels wide: the figures below can be worked out by hand.
double sixEach(const QString& text) { return 6.0 * text.size(); }

// Starts from a 300 by 200 canvas with the legend off, so no legend space enters the figures the
// tests compare; the 12 in those figures is this font height.
TChartSettings plain(int width = 300, int height = 200)
{
    TChartSettings s;
    s.Width = width;
    s.Height = height;
    s.FontHeight = 12;  // g = G = 4
    s.Legend = false;
    return s;
}

// Each item is named "Eintrag n", counting from 1, and coloured 0x100000 plus its index, so
// barFills can tell the bars apart by colour alone.
std::vector<TChartItem> items(const std::vector<double>& values)
{
    std::vector<TChartItem> list;
    for (size_t i = 0; i < values.size(); ++i)
        list.push_back({QStringLiteral("Eintrag %1").arg(i + 1), values[i], TColor(0x100000 + int(i))});
    return list;
}

// The filled rectangle of each bar, found by the bar's own colour.
QList<QRectF> barFills(const TChartLayout& l, int count)
{
    QList<QRectF> bars;
    for (int i = 0; i < count; ++i) {
        const TColor color = 0x100000 + i;
        // A bar is a FillStyle with the item's colour directly followed by a FillRect. The bound k
        // + 1 < size keeps the look-ahead inside the list. Only the first match per colour is
        // taken, so a missing bar shortens the result instead of failing here.
        for (size_t k = 0; k + 1 < l.Ops.size(); ++k) {
            const TChartOp& op = l.Ops[k];
            if (op.Kind == TChartOpKind::FillStyle && op.Color == color &&
                l.Ops[k + 1].Kind == TChartOpKind::FillRect) {
                const TChartOp& r = l.Ops[k + 1];
                bars.append(QRectF(r.X, r.Y, r.W, r.H));
                break;
            }
        }
    }
    return bars;
}

// Text commands carry an index into l.Texts, not the string itself; the list keeps drawing order,
// which several tests rely on.
QStringList texts(const TChartLayout& l)
{
    QStringList list;
    for (const TChartOp& op : l.Ops)
        if (op.Kind == TChartOpKind::Text)
            list.append(l.Texts[op.Text]);
    return list;
}

// Gives a time of day as a fraction of the 86400000 milliseconds in a day, the form the time tests
// pass in as values: 12:00:00 gives 43200000 / 86400000 = 0.5.
double dayFraction(int h, int m, int s, int ms = 0) { return (((h * 60.0 + m) * 60 + s) * 1000 + ms) / 86400000.0; }

}  // namespace

class TestChartLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void automaticAndUserSteps()
    {
        // Candidates 1000, 500, 200, 100; with 50 the count 14 exceeds 8.
        QCOMPARE(AutomaticNumberStep(730, 8), 100.0);
        // 730 / 7 is about 104.3, rounded up to a multiple of 10.
        QCOMPARE(UserStep(10, 730, 8), 110.0);
        // A user step that already needs no more than 8 lines (730 / 500 gives 2) is kept as
        // given.
        QCOMPARE(UserStep(500, 730, 8), 500.0);
        // By the same count rule, 7.3 / 1 gives 7 steps, within 8, while 0.5 would give 14;
        // likewise 0.73 / 0.05 gives 14, within 20, while 0.02 would give 36.
        QCOMPARE(AutomaticNumberStep(7.3, 8), 1.0);
        QCOMPARE(AutomaticNumberStep(0.73, 20), 0.05);
        // A single line would divide by zero.
        QCOMPARE(UserStep(10, 730, 1), 730.0);
    }

    // Each row gives the values, the smallest and largest time unit they use, and the full, short
    // and sample format strings TimeFormatsOf must return.
    void minMaxTime_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("minUnit");
        QTest::addColumn<int>("maxUnit");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("sample");
        // Only the 30 seconds of the second value reach down to seconds; the short form drops the
        // seconds.
        QTest::newRow("hours to seconds") << QList<double>{dayFraction(8, 30, 0), dayFraction(12, 45, 30)}
                                          << int(tuSecond) << int(tuHour) << "hh:nn:ss" << "hh:nn" << "88;88";
        QTest::newRow("seconds and milliseconds") << QList<double>{dayFraction(0, 0, 1, 500), dayFraction(0, 0, 3)}
                                                  << int(tuMillisecond) << int(tuSecond) << "ss,zzz" << "ss,zzz"
                                                  << "88,888";
        // Whole days, 0.0 and 2.0, have no time part and fall back to hours and minutes.
        QTest::newRow("no time at all") << QList<double>{0.0, 2.0} << int(tuMinute) << int(tuHour) << "hh:nn"
                                        << "hh:nn" << "88;88";
        // Whole hours need no minutes, so both formats are "hh".
        QTest::newRow("whole hours") << QList<double>{dayFraction(8, 0, 0), dayFraction(17, 0, 0)} << int(tuHour)
                                     << int(tuHour) << "hh" << "hh" << "88";
        // A single value of 00:05:00.250 spans minutes to milliseconds; only the full format keeps
        // the milliseconds.
        QTest::newRow("minutes to milliseconds") << QList<double>{dayFraction(0, 5, 0, 250)} << int(tuMillisecond)
                                                 << int(tuMinute) << "nn:ss,zzz" << "nn:ss" << "88:88";
        // Below a millisecond is no time anyone sees.
        QTest::newRow("a hair past midnight") << QList<double>{1e-12} << int(tuMinute) << int(tuHour) << "hh:nn"
                                              << "hh:nn" << "88;88";
    }
    void minMaxTime()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, minUnit);
        QFETCH(int, maxUnit);
        QFETCH(QString, full);
        QFETCH(QString, shortFormat);
        QFETCH(QString, sample);
        // TimeFormatsOf takes a std::vector, so the QList column is copied into one.
        const TTimeFormats f = TimeFormatsOf(std::vector<double>(values.begin(), values.end()));
        QCOMPARE(int(f.MinTimeUnit), minUnit);
        QCOMPARE(int(f.MaxTimeUnit), maxUnit);
        QCOMPARE(f.TimeFormatString, full);
        QCOMPARE(f.ShortTimeFormatString, shortFormat);
        QCOMPARE(f.TempTimeFormatString, sample);
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 12.0 << "12";
        QTest::newRow("decimals") << 10.5 << "10,5";
        // The expected texts fit a cut at fifteen decimals with trailing zeros dropped. In binary
        // floating point, 0.1 + 0.2 is 0.30000000000000004 and prints as 0,3. One third prints as
        // fifteen threes, and 1e-17 prints as 0.
        QTest::newRow("binary fraction") << 0.1 + 0.2 << "0,3";
        QTest::newRow("third") << 1.0 / 3 << "0,333333333333333";
        QTest::newRow("small, no exponent") << 0.00001 << "0,00001";
        QTest::newRow("large, no grouping") << 1234567.0 << "1234567";
        QTest::newRow("negative") << -2.25 << "-2,25";
        QTest::newRow("below the last decimal") << 1e-17 << "0";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // u',' is the decimal separator, hence the commas in every expected text.
        QCOMPARE(ChartNumberText(value, u','), text);
    }

    // With every value zero the scale falls back to one unit per pixel and a single step. Each bar
    // becomes a 2-pixel strip starting one pixel above chartBottom, as wide as a full bar.
    void allValuesZeroDrawThinBarsOnTheAxis()
    {
        const TChartLayout l = LayoutBarChart(plain(), items({0, 0, 0}), sixEach);
        QCOMPARE(l.pixelPerStep, 1.0);
        QCOMPARE(l.stepWidthPerPixel, 1.0);
        QCOMPARE(l.stepAnz, 1);
        const QList<QRectF> bars = barFills(l, 3);
        QCOMPARE(bars.size(), 3);
        for (const QRectF& r : bars) {
            QCOMPARE(r.top(), l.chartBottom - 1);
            QCOMPARE(r.height(), 2.0);
            QCOMPARE(r.width(), l.newBarWidth);
        }
        QVERIFY(texts(l).contains("0"));  // the one step label
    }

    // Even with no items and the legend on, the axis is drawn as Line commands, "0" is the only
    // text, and the canvas keeps the requested 300 by 200.
    void emptyChartStillHasItsAxes()
    {
        TChartSettings s = plain();
        s.Legend = true;
        const TChartLayout l = LayoutBarChart(s, {}, sixEach);
        QCOMPARE(texts(l), QStringList{"0"});
        QVERIFY(std::any_of(l.Ops.begin(), l.Ops.end(), [](const TChartOp& op) { return op.Kind == TChartOpKind::Line; }));
        QCOMPARE(l.Width, 300);
        QCOMPARE(l.Height, 200);
    }

    void barsFollowTheirValues()
    {
        TChartSettings s = plain(400, 300);
        for (bool vertical : {true, false}) {
            s.VerticalBars = vertical;
            // The same three values are laid out once with vertical and once with horizontal bars.
            const TChartLayout l = LayoutBarChart(s, items({100, 300, 50}), sixEach);
            const QList<QRectF> bars = barFills(l, 3);
            QCOMPARE(bars.size(), 3);
            // The filled part is the bar less its frame: 3 pixels along the bar.
            auto length = [&](const QRectF& r) { return (vertical ? r.height() : r.width()) + 3; };
            // The longest bar, frame included, is its value divided by stepWidthPerPixel and
            // rounded to whole pixels.
            QCOMPARE(length(bars[1]), std::round(300 / l.stepWidthPerPixel));
            // 100 is a third and 50 a sixth of 300, so the tolerance grows with the factor: one
            // pixel of rounding on the short bar becomes 3 or 6 after scaling.
            QVERIFY(std::abs(length(bars[0]) * 3 - length(bars[1])) <= 3);
            QVERIFY(std::abs(length(bars[2]) * 6 - length(bars[1])) <= 6);
            // The largest bar and its value box stay inside the drawing area.
            if (vertical) {
                // Above the tallest bar the test leaves 5 pixels, the 12-pixel font and 2 more for
                // the value box, and none of it may reach above chartTop.
                QVERIFY(bars[1].top() - 5 - 12 - 2 >= l.chartTop);
                QVERIFY(bars[0].left() < bars[1].left());
            } else {
                // Beside the longest horizontal bar, 6 * 3 is the width of the text "300"; with 5
                // and 4 pixels around it, the box must end by chartRight.
                QVERIFY(bars[1].right() + 5 + 6 * 3 + 4 <= l.chartRight);
                QVERIFY(bars[0].top() < bars[1].top());  // the first item on top
            }
        }
    }

    void zeroWidthAndDistanceSpreadTheBars()
    {
        TChartSettings s = plain(400, 200);
        s.BarWidth = 0;
        s.BarDistance = 0;
        const TChartLayout l = LayoutBarChart(s, items({1, 2, 3, 4}), sixEach);
        // Zero width and zero distance make the four bars share the chart width equally, with less
        // than a pixel between them.
        QCOMPARE(l.newBarWidth, l.chartWidth / 4);
        QVERIFY(l.newBarDistance >= 0 && l.newBarDistance < 1);
        const QList<QRectF> bars = barFills(l, 4);
        // The fills sit one pixel inside their frames, so the first starts one pixel right of
        // chartLeft and the last ends one pixel left of chartRight.
        QVERIFY(std::abs(bars.first().left() - 1 - l.chartLeft) < 1);
        QVERIFY(std::abs(bars.last().right() + 1 - l.chartRight) < 1);
    }

    void barsSizeTheCanvasWhenWidthAndDistanceAreSet()
    {
        TChartSettings s = plain(500, 200);
        s.BarWidth = 20;
        s.BarDistance = 5;
        // Margins, the axis ticks, room for "0" and ".", three bars and their gaps.
        TChartLayout l = LayoutBarChart(s, items({1, 2, 3}), sixEach);
        // 10 + 10 + 5 + 6 + 6 + 75 = 112 pixels replaces the requested width of 500, while the
        // height stays as given.
        QCOMPARE(l.Width, 10 + 10 + 5 + 6 + 6 + 3 * 25);
        QCOMPARE(l.Height, 200);
        s.VerticalBars = false;
        s.HeaderText = "Titel";
        l = LayoutBarChart(s, items({1, 2, 3}), sixEach);
        QCOMPARE(l.Width, 500);
        // With horizontal bars the bars fix the height instead: 10 + 10 + 5 + 12 + 16 + 75 = 128,
        // where 12 + 4 is the header line, and the width stays 500.
        QCOMPARE(l.Height, 10 + 10 + 5 + 12 + (12 + 4) + 3 * 25);
    }

    void topLegendWrapsIntoAsFewRowsAsFit()
    {
        TChartSettings s = plain(400, 300);
        s.Legend = true;
        s.LegendAlign = laTop;
        const TChartLayout l = LayoutBarChart(s, items({1, 2, 3, 4, 5, 6, 7, 8}), sixEach);
        // A column is 2 or 3 font heights, the value and " Eintrag n": four columns
        // (8 + 90 + 3 * 102 = 404) are too wide for 400 - 20, three fit.
        QCOMPARE(l.rowAnz, 3);
        QCOMPARE(l.colAnz, 3);
        // Three columns: 8 + 90 + 2 * 102 = 302 pixels.
        QCOMPARE(l.legendWidth, 8.0 + 90 + 2 * 102);
        // Three 12-pixel rows with four 4-pixel gaps: 36 + 16 = 52.
        QCOMPARE(l.legendHeight, 3 * 12.0 + 4 * 4);
        // The chart starts below the 10-pixel top margin, the legend and another 10 pixels.
        QCOMPARE(l.chartTop, 10 + l.legendHeight + 10);
        // The legend box is centred and the entries sit row by row.
        const auto frame = std::find_if(l.Ops.begin(), l.Ops.end(), [](const TChartOp& op) {
            return op.Kind == TChartOpKind::StrokeRect && op.Y == 10;
        });
        QVERIFY(frame != l.Ops.end());
        // The frame is centred on the canvas: 200 is half of 400 and 151 is half of the 302-pixel
        // legend, giving 49.
        QCOMPARE(frame->X, 200.0 - 151);
        // Each legend text is the value, a space and the item name.
        QCOMPARE(texts(l).mid(0, 4), (QStringList{"1 Eintrag 1", "2 Eintrag 2", "3 Eintrag 3", "4 Eintrag 4"}));

        // One row when there is room for all.
        s.Width = 1200;
        QCOMPARE(LayoutBarChart(s, items({1, 2, 3, 4, 5, 6, 7, 8}), sixEach).rowAnz, 1);
    }

    void stepLabelsAlignOnTheDecimalSeparator()
    {
        TChartSettings s = plain(300, 400);
        s.DecimalPoint = u',';
        s.StepLabelUnitText = " €";
        const TChartLayout l = LayoutBarChart(s, items({0.5, 2.5}), sixEach);
        // 0.5 and 2.5 on a 400-pixel-high canvas give a step of 0.2.
        QCOMPARE(l.newStepWidth, 0.2);
        const QStringList all = texts(l);
        // Each label has one decimal, as the step has, and ends in the unit text.
        QCOMPARE(all.mid(0, 3), (QStringList{"0,0 €", "0,2 €", "0,4 €"}));
        // Left parts end where the separator column starts.
        for (const TChartOp& op : l.Ops) {
            if (op.Kind != TChartOpKind::Text || !l.Texts[op.Text].endsWith(" €"))
                continue;
            const QString left = l.Texts[op.Text].section(u',', 0, 0);
            // 6 * 4 is the width of ",0 €", the comma and what follows it. Every label's part
            // before the comma therefore ends at the same x: 5 pixels plus that width left of
            // chartLeft.
            QCOMPARE(op.X + 6 * left.size(), l.chartLeft - 5 - 6 * 4);
        }
        // The widest part before the comma is one character, as in "2", plus the four characters
        // from the comma on: 6 + 24 = 30.
        QCOMPARE(l.maxStepValueWidth, 6.0 * 1 + 6 * 4);
    }

    void timeChartsStepInWholeUnits()
    {
        TChartSettings s = plain(300, 300);
        s.ValueType = cvtTime;
        const TChartLayout l =
            LayoutBarChart(s, items({dayFraction(8, 30, 0), dayFraction(12, 45, 30), dayFraction(3, 0, 0)}), sixEach);
        // From a day down by 2, 2, 3, 2, 2, 2, 3 …: a step is one of those.
        QList<double> candidates{86400000};
        const double divisors[] = {2, 2, 3, 2};
        for (int k = 0; k < 12; ++k)
            candidates.append(candidates.last() / divisors[k % 4]);
        QVERIFY2(candidates.contains(l.newStepWidth), qPrintable(QString::number(l.newStepWidth)));
        const QStringList all = texts(l);
        QVERIFY(all.contains("08:30:00"));
        QVERIFY(all.contains("12:45:30"));
        QVERIFY(all.contains("00:00"));
        // The step itself also appears as an hour-and-minute label.
        QVERIFY(all.contains(TimeText(qint64(l.newStepWidth), tuHour, tuMinute)));

        // A step width typed by the user counts in seconds.
        s.StepWidth = 3600;
        // 3600 seconds become 3600000 milliseconds.
        QCOMPARE(LayoutBarChart(s, items({dayFraction(2, 0, 0)}), sixEach).newStepWidth, 3600000.0);
    }

    void headerAndFooterAreMeasuredWhereTheyGo()
    {
        TChartSettings s = plain(300, 200);
        s.HeaderText = "Kopf";
        s.FooterText = "Fuß";
        for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
            s.HAlign = a;
            const TChartLayout l = LayoutBarChart(s, items({1}), sixEach);
            // The header and footer are the last two commands, header first.
            const TChartOp& foot = l.Ops.back();
            const TChartOp& head = l.Ops[l.Ops.size() - 2];
            QCOMPARE(l.Texts[head.Text], QStringLiteral("Kopf"));
            // The header baseline sits one font height below the 10-pixel margin; the footer
            // baseline sits 10 pixels above the bottom.
            QCOMPARE(head.Y, 12.0 + 10);
            QCOMPARE(foot.Y, 200.0 - 10);
            // Left, right and centred text is anchored at the margin of 10, at 300 - 10, and at
            // half of 300.
            const double x = a == taLeftJustify ? 10 : a == taRightJustify ? 290 : 150;
            const TTextAnchor anchor = a == taLeftJustify    ? TTextAnchor::Start
                                       : a == taRightJustify ? TTextAnchor::End
                                                             : TTextAnchor::Center;
            QCOMPARE(head.X, x);
            QVERIFY(head.Anchor == anchor && foot.Anchor == anchor);
            // With a header above, the chart starts after the margin, the header's 12 pixels and a
            // 4-pixel gap, whatever the alignment.
            QCOMPARE(l.chartTop, 10.0 + 12 + 4);
        }
    }

    // Whatever a file or the rows hold, the layout ends with finite commands
    // and no more of them than the chart has parts.
    void anyChartGivesFiniteCommands()
    {
        // A fixed seed draws the same 400 rounds on every run, so the round number in a failure
        // message points to one repeatable case.
        QRandomGenerator rng(20240611);
        for (int round = 0; round < 400; ++round) {
            TChartSettings s;
            s.VerticalBars = rng.bounded(2);
            s.AxisVisible = rng.bounded(4) != 0;
            s.AxisLabels = rng.bounded(4) != 0;
            s.HeaderText = rng.bounded(2) ? QStringLiteral("Kopf") : QString();
            s.FooterText = rng.bounded(2) ? QStringLiteral("Fuß") : QString();
            s.HAlign = TAlignment(rng.bounded(3));
            // In two rounds of three the step is left at 0; otherwise it is a fraction between 0
            // and about 142.7.
            s.StepWidth = rng.bounded(3) ? 0 : rng.bounded(1000) / 7.0;
            s.ValueToBar = rng.bounded(2);
            s.ValueToBarVertical = rng.bounded(2);
            s.BarDistance = rng.bounded(3) ? rng.bounded(30) : 0;
            s.BarWidth = rng.bounded(3) ? rng.bounded(40) : 0;
            s.DrawAreaMargin = rng.bounded(40);
            s.Legend = rng.bounded(2);
            s.LegendAlign = TLegendAlignment(rng.bounded(4));
            s.ValueType = rng.bounded(2) ? cvtTime : cvtNumber;
            // One round in five asks for a width or a height of 0.
            s.Width = rng.bounded(5) ? rng.bounded(800) : 0;
            s.Height = rng.bounded(5) ? rng.bounded(600) : 0;
            s.FontHeight = 1 + rng.bounded(40);
            const int n = rng.bounded(30);
            std::vector<double> values;
            for (int i = 0; i < n; ++i) {
                const int kind = rng.bounded(6);
                // Values mix zeros, negatives down to -99, huge values up to 1e12 and ordinary
                // ones below 1000.
                values.push_back(kind == 0 ? 0 : kind == 1 ? -rng.bounded(100) : kind == 2 ? 1e12 * rng.generateDouble()
                                                                                         : rng.generateDouble() * 1000);
            }
            const TChartLayout l = LayoutBarChart(s, items(values), sixEach);
            // The bound grows with the item count and the step count, so a layout that keeps
            // emitting commands fails here.
            QVERIFY(l.Ops.size() < size_t(60 * n + 2 * l.stepAnz * 5 + 100));
            QVERIFY(l.stepAnz <= 10000);
            for (const TChartOp& op : l.Ops)
                QVERIFY2(std::isfinite(op.X) && std::isfinite(op.Y) && std::isfinite(op.W) && std::isfinite(op.H),
                         qPrintable(QString("round %1").arg(round)));
        }
    }
};

QM_TEST_MAIN(TestChartLayout)
#include "tst_chartlayout.moc"

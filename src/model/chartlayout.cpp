/*
 * Turns chart settings and items into a TChartLayout: canvas drawing commands with their texts,
 * plus the measures (canvas size, drawing area, scale, steps, legend grid) that FittedChartExtent
 * and callers reuse. LayoutBarChart goes through numbered stages: measure values and names, size
 * the legend, settle the canvas size, place the drawing area, choose the value scale and step, and
 * only then emit commands through TOpWriter, which drops fill and stroke changes that repeat the
 * current colour. Time values are handled as milliseconds within one day. Text widths come from
 * the caller's TTextWidth, so any font can measure.
 */
#include "model/chartlayout.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Indexed by TTimeUnit, from milliseconds up to hours, as all three tables below are.
constexpr qint64 MsPerUnit[] = {1, 1000, 60000, 3600000};
constexpr qint64 MsPerDay = 86400000;
// How many of a unit make the next larger one.
constexpr int UnitRange[] = {1000, 60, 60, 24};
constexpr const char* UnitCode[] = {"zzz", "ss", "nn", "hh"};

// The count of one unit within the next larger: 5415250 ms in minutes is 5415250 / 60000 = 90,
// modulo 60 gives 30.
int unitPart(qint64 ms, int unit) { return int((ms / MsPerUnit[unit]) % UnitRange[unit]); }

// A bar longer than this is a chart too small for its values; the number is
// only there to keep the drawing commands finite and short.
constexpr double MaxBarLength = 100000;
// Far more step lines than any canvas shows.
constexpr int MaxSteps = 10000;

// A fixed-point text with exactly the given decimals; 400 characters hold any double's integer
// digits. For example 2.5 with 2 decimals and ',' gives "2,50".
QString fixedText(double value, int decimals, QChar decimalPoint)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    if (decimalPoint != u'.')
        s.replace(u'.', decimalPoint);
    return s;
}

// Decimals of the shortest text: 0.25 gives 2, 3 gives 0.
int decimalsOf(double value)
{
    const QString s = ChartNumberText(value, u'.');
    const int dot = s.indexOf(u'.');
    return dot < 0 ? 0 : int(s.size()) - dot - 1;
}

// Every digit as a 0: the widest a number of that many digits gets in most fonts
// is close enough for making room.
QString zeroDigits(QString text)
{
    for (QChar& c : text)
        if (c.isDigit())
            c = u'0';
    return text;
}

// Milliseconds have no smaller unit and stay as they are.
TTimeUnit unitBelow(TTimeUnit u) { return u == tuMillisecond ? u : TTimeUnit(u - 1); }

// The step labels of a time axis: the largest unit and the one below it; the
// leading number counts the whole amount, so 60 minutes stay "60:00".
QString timeStepText(qint64 ms, TTimeUnit maxUnit) { return TimeText(ms, maxUnit, unitBelow(maxUnit)); }

// Collects the drawing commands and leaves out style changes that change nothing.
class TOpWriter {
public:
    explicit TOpWriter(TChartLayout& layout) : L(layout) {}

    void Fill(TColor c)
    {
        // The starting value Unset makes the first call emit its command; Add returns the new
        // command, and the chained assignment both sets its colour and remembers it.
        if (c != FFill)
            Add({TChartOpKind::FillStyle}).Color = FFill = c;
    }
    void Stroke(TColor c)
    {
        if (c != FStroke)
            Add({TChartOpKind::StrokeStyle}).Color = FStroke = c;
    }
    void FillRect(double x, double y, double w, double h) { Rect(TChartOpKind::FillRect, x, y, w, h); }
    void StrokeRect(double x, double y, double w, double h) { Rect(TChartOpKind::StrokeRect, x, y, w, h); }
    void Line(double x1, double y1, double x2, double y2) { Rect(TChartOpKind::Line, x1, y1, x2, y2); }
    void Text(const QString& text, double x, double y, TTextAnchor anchor = TTextAnchor::Start)
    {
        // The text itself goes into L.Texts; the command holds its index there.
        TChartOp& op = Rect(TChartOpKind::Text, x, y, 0, 0);
        op.Anchor = anchor;
        op.Text = int(L.Texts.size());
        L.Texts.append(text);
    }
    void Save()
    {
        // The canvas's restore brings back the styles of the save, so the writer stacks its
        // remembered colours too; otherwise after Restore it would skip a colour change the canvas
        // needs.
        Add({TChartOpKind::Save});
        FStack.push_back({FFill, FStroke});
    }
    void Restore()
    {
        Add({TChartOpKind::Restore});
        // An unmatched Restore is still written, but the remembered colours stay as they are.
        if (!FStack.empty()) {
            FFill = FStack.back().first;
            FStroke = FStack.back().second;
            FStack.pop_back();
        }
    }
    void Translate(double x, double y) { Rect(TChartOpKind::Translate, x, y, 0, 0); }
    // The angle travels in X; the other fields are zero.
    void Rotate(double degrees) { Rect(TChartOpKind::Rotate, degrees, 0, 0, 0); }

private:
    TChartOp& Add(TChartOp op)
    {
        L.Ops.push_back(op);
        return L.Ops.back();
    }
    TChartOp& Rect(TChartOpKind kind, double x, double y, double w, double h)
    {
        TChartOp& op = Add({kind});
        op.X = x;
        op.Y = y;
        op.W = w;
        op.H = h;
        return op;
    }

    TChartLayout& L;
    // The starting value of both remembered colours; only a colour equal to INT_MIN would match
    // it.
    static constexpr TColor Unset = INT_MIN;
    TColor FFill = Unset;
    TColor FStroke = Unset;
    std::vector<std::pair<TColor, TColor>> FStack;
};

double automaticStep(double chartMaxValue, int lineLimit, double start, const double* divisors, int count)
{
    // Each pass keeps d as a candidate and divides it by the next divisor of the cycle; once the
    // smaller d would give more than lineLimit lines, the last candidate is returned.
    double d = start;
    double step = d;
    // The cycle of divisors always shrinks d, so the loop ends; the bound only
    // guards against values no chart holds.
    for (int k = 0; k < 2000; ++k) {
        step = d;
        d /= divisors[k % count];
        if (std::floor(chartMaxValue / d) > lineLimit)
            break;
    }
    return step;
}

}  // namespace

QString ChartNumberText(double value, QChar decimalPoint)
{
    // Zero, infinities and NaN all give "0".
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen significant digits, then as many decimals as are left of them.
    char sci[32];
    // 14 digits after the point in scientific form make fifteen significant ones; the exponent
    // after 'e' is read with any '+' skipped, as from_chars does not take it.
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const char* e = std::find(sci, res.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    // 1234.5 has exponent 3 and gets 11 decimals, "1234.50000000000", stripped below to "1234.5";
    // 0.1 gets 15 and ends as "0.1"; 1e20 gets 0.
    QString s = fixedText(value, std::clamp(14 - exponent, 0, 15), u'.');
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative such as -1e-20 rounds to all zeros and strips to "-0", which is shown as
    // "0".
    if (s == QLatin1String("-0"))
        return QStringLiteral("0");
    if (decimalPoint != u'.')
        s.replace(u'.', decimalPoint);
    return s;
}

qint64 TimeOfDayMs(double dayFraction)
{
    if (!std::isfinite(dayFraction))
        return 0;
    // Only the fraction counts, and floor makes negatives wrap: -0.25 becomes 0.75, 64800000 ms. A
    // fraction that rounds up to a whole day is wrapped to 0.
    const qint64 ms = std::llround((dayFraction - std::floor(dayFraction)) * double(MsPerDay));
    return ms >= MsPerDay ? ms - MsPerDay : ms;
}

QString TimeText(qint64 ms, TTimeUnit maxUnit, TTimeUnit minUnit)
{
    QString s;
    // From the largest unit down to the smallest: 5415250 ms from hours to milliseconds gives
    // "01:30:15,250", with ',' only before the milliseconds and three digits for them.
    for (int u = maxUnit; u >= minUnit; --u) {
        if (u != maxUnit)
            s += u == tuMillisecond ? u',' : u':';
        // The largest unit counts everything above it too.
        const qint64 part = u == maxUnit ? ms / MsPerUnit[u] : unitPart(ms, u);
        s += QString::number(part).rightJustified(u == tuMillisecond ? 3 : 2, u'0');
    }
    return s;
}

TTimeFormats TimeFormatsOf(const std::vector<double>& dayFractions)
{
    TTimeFormats f;
    // Start as an empty range: each value lowers the smallest unit to its smallest non-zero part
    // and raises the largest to its largest non-zero part.
    int minUnit = tuHour;
    int maxUnit = tuMillisecond;
    bool anyTime = false;
    for (double v : dayFractions) {
        // A fraction below a millisecond is no time anyone sees.
        const qint64 ms = TimeOfDayMs(v);
        anyTime = anyTime || ms != 0;
        // For 250 ms only the millisecond part is non-zero, so both ends become milliseconds; for
        // exactly 1:00 both stay hours.
        for (int u = minUnit - 1; u >= tuMillisecond; --u)
            if (unitPart(ms, u) != 0)
                minUnit = u;
        for (int u = maxUnit + 1; u <= tuHour; ++u)
            if (unitPart(ms, u) != 0)
                maxUnit = u;
    }
    // All values at midnight (or below a millisecond) still give hours and minutes.
    if (!anyTime) {
        minUnit = tuMinute;
        maxUnit = tuHour;
    }
    f.MinTimeUnit = TTimeUnit(minUnit);
    f.MaxTimeUnit = TTimeUnit(maxUnit);
    // The full format covers every unit in range, the short one only the largest and the one below
    // it, and the temporary one uses 8s as digit placeholders with ';' before minutes. For
    // 01:30:15,250: "hh:nn:ss,zzz", "hh:nn" and "88;88".
    for (int u = maxUnit; u >= minUnit; --u) {
        const bool first = u == maxUnit;
        const QString sep = first ? QString() : u == tuMillisecond ? QStringLiteral(",") : QStringLiteral(":");
        f.TimeFormatString += sep + QLatin1String(UnitCode[u]);
        if (u >= maxUnit - 1) {
            f.ShortTimeFormatString += sep + QLatin1String(UnitCode[u]);
            const QString tempSep = first ? QString() : u == tuMinute ? QStringLiteral(";") : sep;
            f.TempTimeFormatString += tempSep + (u == tuMillisecond ? QStringLiteral("888") : QStringLiteral("88"));
        }
    }
    return f;
}

double AutomaticNumberStep(double chartMaxValue, int lineLimit)
{
    static const double divisors[] = {2, 2.5, 2};
    // Candidates start at the power of ten at or above the maximum and shrink by 2, 2.5, 2. For
    // maximum 73 and 8 lines: 100, 50, 20, 10, then 5 would give 14 lines, so 10 is the step.
    return automaticStep(chartMaxValue, lineLimit, std::pow(10.0, std::ceil(std::log10(chartMaxValue))), divisors, 3);
}

double AutomaticTimeStep(double chartMaxValue, int lineLimit, TTimeUnit maxUnit)
{
    // Values are milliseconds; each largest unit has its own start and divisor cycle, so steps
    // fall on clock sizes: from one day 12 h, 6 h, 2 h, 1 h; from one hour 30, 15, 5, 1 min; from
    // one minute 30, 15, 5, 1 s.
    static const double hours[] = {2, 2, 3, 2};
    static const double minutes[] = {2, 2, 3, 5};
    static const double milliseconds[] = {2, 2.5, 2, 1};
    switch (maxUnit) {
    case tuHour: return automaticStep(chartMaxValue, lineLimit, double(MsPerDay), hours, 4);
    case tuMinute: return automaticStep(chartMaxValue, lineLimit, double(MsPerUnit[tuHour]), minutes, 4);
    case tuSecond: return automaticStep(chartMaxValue, lineLimit, double(MsPerUnit[tuMinute]), minutes, 4);
    case tuMillisecond: break;
    }
    return automaticStep(chartMaxValue, lineLimit, std::pow(10.0, std::ceil(std::log10(chartMaxValue))), milliseconds,
                         4);
}

double UserStep(double stepWidth, double chartMaxValue, int lineLimit)
{
    // One line means no room between lines: the guess must not divide by zero.
    const double stepGuess = stepWidth * std::floor(chartMaxValue / stepWidth) / std::max(1, lineLimit - 1);
    // Step 5, maximum 100, 5 lines: 5 * 20 / 4 = 25, above 5, so the step becomes 25, a multiple
    // of the given one; maximum 12 with 10 lines stays at 5.
    return stepGuess > stepWidth ? std::ceil(stepGuess / stepWidth) * stepWidth : stepWidth;
}

TChartLayout LayoutBarChart(const TChartSettings& s, const std::vector<TChartItem>& items, const TTextWidth& width)
{
    TChartLayout L;
    TOpWriter ops(L);
    const int n = int(items.size());
    // The font height is at least 1; g and G are a third of it rounded and rounded up, 5 and 6 for
    // 16 pixels, used as small gaps.
    const int FH = std::max(1, s.FontHeight);
    L.FontHeight = FH;
    const double g = std::round(FH / 3.0);
    const double G = std::ceil(FH / 3.0);
    const double m = s.DrawAreaMargin;
    const bool vertical = s.VerticalBars;
    const bool time = s.ValueType == cvtTime;
    const bool axisLabels = s.AxisVisible && s.AxisLabels;
    const bool stepLabels = axisLabels && s.StepLabels;
    const bool header = !s.HeaderText.isEmpty();
    const bool footer = !s.FooterText.isEmpty();
    const bool sideLegend = s.Legend && (s.LegendAlign == laLeft || s.LegendAlign == laRight);
    const bool rowLegend = s.Legend && (s.LegendAlign == laTop || s.LegendAlign == laBottom);
    // Step labels are aligned on this character: the comma before milliseconds for times, the
    // project's decimal separator for numbers.
    const QChar stepSeparator = time ? QChar(u',') : s.DecimalPoint;

    // A bar takes about two dozen commands and three texts: room for them up
    // front spares the copies of a growing list.
    L.Ops.reserve(size_t(24 * n + 64));
    L.Texts.reserve(3 * n + 32);

    // 1. Item measures.
    TTimeFormats tf;
    // Formats from all items, so every value text shows the same units.
    if (time) {
        std::vector<double> fractions;
        fractions.reserve(static_cast<size_t>(n));
        for (const TChartItem& it : items)
            fractions.push_back(it.Value);
        tf = TimeFormatsOf(fractions);
    }
    std::vector<double> values(static_cast<size_t>(n));
    QStringList valueTexts;
    std::vector<double> itemsValueWidth(static_cast<size_t>(n));
    std::vector<double> itemsTextWidth(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TChartItem& it = items[size_t(i)];
        // Non-finite values count as 0; times become milliseconds of the day, so from here on all
        // scale arithmetic for times is in milliseconds: 0.5 becomes 43200000.
        double v = std::isfinite(it.Value) ? it.Value : 0;
        if (time) {
            const qint64 ms = TimeOfDayMs(v);
            v = double(ms);
            valueTexts.append(TimeText(ms, tf.MaxTimeUnit, tf.MinTimeUnit));
        } else {
            valueTexts.append(ChartNumberText(v, s.DecimalPoint));
        }
        values[size_t(i)] = v;
        itemsValueWidth[size_t(i)] = width(valueTexts[i]);
        itemsTextWidth[size_t(i)] = width(it.Text);
        L.maxItemValue = std::max(L.maxItemValue, v);
        L.maxItemTextWidth = std::max(L.maxItemTextWidth, itemsTextWidth[size_t(i)]);
    }

    // 2. Legend entries: the value on the left, the name on the right.
    std::vector<double> rightWidth(static_cast<size_t>(n));
    QStringList rightTexts;
    double maxLeft = 0;
    double maxRight = 0;
    if (s.Legend) {
        for (int i = 0; i < n; ++i) {
            // The leading space parts a legend entry's value from its name.
            rightTexts.append(QLatin1Char(' ') + items[size_t(i)].Text);
            rightWidth[size_t(i)] = width(rightTexts[i]);
            maxLeft = std::max(maxLeft, itemsValueWidth[size_t(i)]);
            maxRight = std::max(maxRight, rightWidth[size_t(i)]);
        }
    }
    std::vector<double> colWidth;
    std::vector<double> colMaxLeft;
    if (sideLegend) {
        // One column with n rows: a colour square and a gap of FH each, the widest value and name,
        // g on both sides; three entries at FH 16 and g 5 are 3*16 + 4*5 = 68 high.
        L.legendWidth = 2 * FH + maxLeft + maxRight + 2 * g;
        L.legendHeight = n * FH + (n + 1) * g;
        L.rowAnz = n;
        L.colAnz = 1;
        colWidth = {L.legendWidth - 2 * g};
        colMaxLeft = {maxLeft};
    }

    // 3. Canvas size: with bar width and distance both set the bars decide the
    // length of the bar axis.
    const bool fitted = s.BarWidth != 0 && s.BarDistance != 0;
    double roughWidth = s.Width;
    double roughHeight = s.Height;
    if (fitted && vertical) {
        // The 5 pixels are the tick length left of the axis; step labels get room for the
        // maximum's integer digits as zeros, the separator and the user step's decimals.
        roughWidth = 2 * m + (s.AxisVisible ? 5 : 0);
        if (stepLabels) {
            if (time) {
                roughWidth += width(zeroDigits(timeStepText(qint64(L.maxItemValue), tf.MaxTimeUnit)));
            } else {
                const int digits = int(ChartNumberText(std::floor(L.maxItemValue), u'.').size());
                roughWidth += width(QString(digits, u'0')) +
                              width(s.DecimalPoint + QString(decimalsOf(std::max(0.0, s.StepWidth)), u'0'));
            }
            if (!s.StepLabelUnitText.isEmpty())
                roughWidth += width(s.StepLabelUnitText);
        }
        if (sideLegend)
            roughWidth += L.legendWidth + m;
        // Four bars of width 20 and distance 5 take 100 pixels.
        roughWidth += n * double(s.BarWidth + s.BarDistance);
    }
    // The width must be settled here, before the row legend below compares its widths against it.
    const int W = std::max(0, int(std::ceil(roughWidth)));

    // 4. A legend above or below the chart takes as few rows as let it fit.
    if (rowLegend) {
        L.legendWidth = 2 * g;
        // Tries 1 row, then 2, and so on; columns are ceil(n / rows) and items run across a row
        // first, so with 5 items and 2 rows there are 3 columns, items 0 and 3 in the first.
        for (int rowAnz = 1; rowAnz <= n; ++rowAnz) {
            const int colAnz = (n + rowAnz - 1) / rowAnz;
            colWidth.assign(size_t(colAnz), 0);
            colMaxLeft.assign(size_t(colAnz), 0);
            std::vector<double> colMaxRight(size_t(colAnz), 0);
            for (int i = 0; i < n; ++i) {
                const size_t c = size_t(i % colAnz);
                colMaxLeft[c] = std::max(colMaxLeft[c], itemsValueWidth[size_t(i)]);
                colMaxRight[c] = std::max(colMaxRight[c], rightWidth[size_t(i)]);
            }
            double total = 2 * g;
            for (size_t c = 0; c < size_t(colAnz); ++c) {
                // Later columns get one FH more than the first, the gap that the legend drawing
                // adds at their start.
                colWidth[c] = colMaxLeft[c] + colMaxRight[c] + FH * (c == 0 ? 2 : 3);
                total += colWidth[c];
            }
            L.legendWidth = total;
            L.rowAnz = rowAnz;
            L.colAnz = colAnz;
            // The first row count whose legend fits within the margins wins; when none does, the
            // loop ends with n rows in one column.
            if (total + 2 * m <= W)
                break;
        }
        L.legendHeight = L.rowAnz * FH + (L.rowAnz + 1) * g;
    }

    if (fitted && !vertical) {
        // Needs the legend height from the stage above, which is why the height is settled after
        // it.
        roughHeight = 2 * m + (s.AxisVisible ? 5 : 0) + (stepLabels ? FH : 0) + (header ? FH + G : 0) +
                      (footer ? FH + G : 0) + (rowLegend ? L.legendHeight + m : 0) +
                      n * double(s.BarWidth + s.BarDistance);
    }
    const int H = std::max(0, int(std::ceil(roughHeight)));
    L.Width = W;
    L.Height = H;

    // 5. Drawing area.
    L.chartLeft = m;
    L.chartRight = W - m;
    L.chartTop = m;
    L.chartBottom = H - m;
    if (header)
        L.chartTop += FH + G;
    if (footer)
        L.chartBottom -= FH + G;
    if (s.Legend) {
        switch (s.LegendAlign) {
        case laLeft: L.chartLeft += L.legendWidth + m; break;
        case laRight: L.chartRight -= L.legendWidth + m; break;
        case laTop: L.chartTop += L.legendHeight + m; break;
        case laBottom: L.chartBottom -= L.legendHeight + m; break;
        }
    }
    L.chartLeft += 5;
    L.chartBottom -= 5;
    if (axisLabels)
        L.chartBottom -= FH;
    L.chartHeight = L.chartBottom - L.chartTop;
    // Horizontal bars have their names on the left axis.
    if (!vertical && axisLabels)
        L.chartLeft += L.maxItemTextWidth;
    L.chartWidth = L.chartRight - L.chartLeft;

    // 6. Value scale along the bars, leaving room for the values at their ends:
    // a text across the bar takes a line, one along the bar its own width.
    const double length = vertical ? L.chartHeight : L.chartWidth;
    // Room is kept for the value boxes: a text across the bar costs one line, a text along it the
    // box's overhang beyond its bar, taken over all bars.
    double usable = length - 5;
    if (s.ValueToBar) {
        const bool textAlongBar = vertical == s.ValueToBarVertical;
        if (!textAlongBar) {
            usable -= FH + 4 + G;
        } else {
            double overhang = 0;
            for (int i = 0; i < n; ++i) {
                const double vw = itemsValueWidth[size_t(i)];
                const double barRoom = usable - vw - 4 - G;
                const double ratio = L.maxItemValue > 0 ? values[size_t(i)] / L.maxItemValue : 0;
                overhang = std::max(overhang, std::ceil(barRoom * ratio) + vw + 4 + G - barRoom);
            }
            usable -= overhang;
        }
    }
    // At least 1, so the division below stays finite and positive.
    usable = std::max(usable, 1.0);
    // Scaled so the largest bar ends at the usable length: length 300, usable 250 and maximum 50
    // give 60, and a bar of 50 becomes 250 pixels.
    L.chartMaxValue = L.maxItemValue > 0 && length > 0 ? length * L.maxItemValue / usable : 0;
    if (vertical) {
        // One step line per text line: height 200 with FH 16 and G 6 is 200 / 22, rounded 9, so at
        // most 10 lines.
        L.lineLimit = 1 + int(std::round(L.chartHeight / (FH + G)));
    } else {
        QString sample;
        if (L.chartMaxValue > 0)
            sample = time ? zeroDigits(timeStepText(qint64(L.chartMaxValue), tf.MaxTimeUnit))
                          : ChartNumberText(std::pow(10.0, std::floor(std::log10(L.chartMaxValue))), s.DecimalPoint);
        // Horizontal steps need the width of a sample label plus 2.5 FH; the number sample is the
        // power of ten below the maximum, "10" for 60.
        L.lineLimit = 1 + int(std::round(L.chartWidth / (width(sample) + std::ceil(FH / 0.4))));
    }
    L.lineLimit = std::max(1, L.lineLimit);

    // 7, 8. Step width and the pixels per step.
    const double userStep = s.StepWidth > 0 ? (time ? s.StepWidth * 1000 : s.StepWidth) : 0;
    if (L.chartMaxValue > 0) {
        if (userStep > 0)
            L.newStepWidth = UserStep(userStep, L.chartMaxValue, L.lineLimit);
        else if (time)
            L.newStepWidth = AutomaticTimeStep(L.chartMaxValue, L.lineLimit, tf.MaxTimeUnit);
        else
            L.newStepWidth = AutomaticNumberStep(L.chartMaxValue, L.lineLimit);
        // Length 300, scale maximum 60 and step 10 give 50 pixels per step and 7 lines, 0 to 60;
        // the line count is capped at MaxSteps.
        L.pixelPerStep = (length / L.chartMaxValue) * L.newStepWidth;
        L.stepWidthPerPixel = L.newStepWidth / L.pixelPerStep;
        L.stepAnz = int(std::min<double>(MaxSteps, std::floor(length / L.pixelPerStep) + 1));
    } else {
        // Nothing to scale: one line at the axis, bars as thin lines on it.
        L.newStepWidth = userStep > 0 ? userStep : 1;
        L.pixelPerStep = 1;
        L.stepWidthPerPixel = 1;
        L.stepAnz = 1;
    }

    // 9. Step labels, aligned on their decimal separator.
    QStringList stepTexts;
    std::vector<double> stepLeftWidth;
    double maxStepLeft = 0;
    double maxStepRight = 0;
    if (stepLabels) {
        // Every number label gets the step's decimals, so step 2.5 gives "0.0", "2.5", "5.0".
        const int decimals = time ? 0 : decimalsOf(L.newStepWidth);
        for (int i = 0; i < L.stepAnz; ++i) {
            const double v = i * L.newStepWidth;
            QString text = time ? timeStepText(std::llround(v), tf.MaxTimeUnit) : fixedText(v, decimals, s.DecimalPoint);
            // Each label is split at the separator: the widths of the left parts and the widest
            // right part (with the unit text) let the labels line up on the separator.
            const int cut = text.indexOf(stepSeparator);
            const QString left = cut < 0 ? text : text.left(cut);
            const QString right = (cut < 0 ? QString() : text.mid(cut)) + s.StepLabelUnitText;
            stepTexts.append(text + s.StepLabelUnitText);
            stepLeftWidth.push_back(width(left));
            maxStepLeft = std::max(maxStepLeft, stepLeftWidth.back());
            if (!right.isEmpty())
                maxStepRight = std::max(maxStepRight, width(right));
        }
        L.maxStepValueWidth = maxStepLeft + maxStepRight;
        if (vertical) {
            // Upright bars have their step labels left of the area; the scale, chosen from the
            // height, is not touched by this.
            L.chartLeft += L.maxStepValueWidth;
            L.chartWidth = L.chartRight - L.chartLeft;
        }
    }

    // 10. Bar thickness and distance; zero means shared out over the bar axis.
    const double barAxis = vertical ? L.chartWidth : L.chartHeight;
    if (n > 0) {
        // A zero measure takes what the other leaves of the bar axis: axis 300, 4 bars, distance
        // 10 and width 0 give (300 - 40) / 4 = 65.
        L.newBarWidth = s.BarWidth != 0 ? s.BarWidth : (barAxis - std::floor(n * double(s.BarDistance))) / n;
        L.newBarDistance = s.BarDistance != 0 ? s.BarDistance : (barAxis - std::floor(n * L.newBarWidth)) / n;
    }
    const double pitch = L.newBarDistance + L.newBarWidth;
    auto barLength = [&](int i) {
        // Pixels per value: value 50 at 0.2 per pixel is 250; the clamp keeps lengths within
        // MaxBarLength either way.
        const double len = std::round(values[size_t(i)] / L.stepWidthPerPixel);
        return std::clamp(len, -MaxBarLength, MaxBarLength);
    };
    // Upright bars: the left edge; horizontal bars: the top edge (the first item on top).
    auto barStart = [&](int i) {
        // Upright bars start half a distance in and go right; horizontal bars are placed from the
        // bottom up, so the last item is lowest and the first on top.
        if (vertical)
            return L.chartLeft + std::floor(L.newBarDistance / 2) + i * pitch;
        return L.chartBottom - std::floor(L.newBarDistance / 2) - L.newBarWidth - (n - 1 - i) * pitch;
    };
    // Text baselines half a font height below a line centre their text on it.
    const double halfFont = std::floor(FH / 2.0);

    // Drawing 1: background and the drawing area.
    ops.Fill(s.BackgroundColor);
    ops.FillRect(0, 0, W, H);
    ops.Stroke(s.TextColor);
    ops.StrokeRect(L.chartLeft, L.chartTop, L.chartWidth, L.chartHeight);

    // Drawing 2: legend.
    if (s.Legend) {
        const double shift = FH + G;
        // The right-hand place is the default; the top is below the header when there is one.
        double bx = W - L.legendWidth - m;
        double by = m + (header ? shift : 0);
        switch (s.LegendAlign) {
        case laLeft: bx = m; break;
        case laRight: break;
        case laTop: bx = std::floor(W / 2.0) - std::floor(L.legendWidth / 2); break;
        case laBottom:
            bx = std::floor(W / 2.0) - std::floor(L.legendWidth / 2);
            by = H - L.legendHeight - m - (footer ? shift : 0);
            break;
        }
        ops.Stroke(ChartBlack);
        ops.StrokeRect(bx, by, L.legendWidth, L.legendHeight);
        ops.Fill(s.LegendBackgroundColor);
        ops.FillRect(bx + 1, by + 1, L.legendWidth - 2, L.legendHeight - 2);
        // Column starts are g inside the frame, each after the width of the one before.
        std::vector<double> colX(size_t(std::max(1, L.colAnz)), bx + g);
        for (size_t c = 1; c < colX.size(); ++c)
            colX[c] = colX[c - 1] + colWidth[c - 1];
        for (int i = 0; i < n; ++i) {
            // The guards keep a layout with zero columns from dividing by zero.
            const int col = L.colAnz > 0 ? i % L.colAnz : 0;
            const int row = L.colAnz > 0 ? i / L.colAnz : i;
            // The room a later column has over the first parts it from the one before.
            const double sx = colX[size_t(col)] + (col > 0 ? FH : 0);
            const double sy = by + g + row * (FH + g);
            ops.StrokeRect(sx, sy, FH, FH);
            ops.Fill(items[size_t(i)].Color);
            ops.FillRect(sx + 1, sy + 1, FH - 2, FH - 2);
            ops.Fill(s.TextColor);
            // Each value is moved right by what it lacks of its column's widest, so values end on
            // one line and the names after them start on one; the baseline is at the square's
            // bottom.
            ops.Text(valueTexts[i] + rightTexts[i],
                     sx + 2 * FH + (colMaxLeft[size_t(col)] - itemsValueWidth[size_t(i)]), sy + FH);
        }
    }

    // Drawing 3: axes with their step lines, ticks and labels.
    if (s.AxisVisible) {
        ops.Stroke(s.StepLineColor);
        ops.Fill(s.TextColor);
        if (vertical) {
            for (int i = 0; i < L.stepAnz; ++i) {
                const double y = L.chartBottom - std::floor(i * L.pixelPerStep);
                // The first step line is only the 5-pixel tick up to the frame, which already
                // draws the base line; the others cross the drawing area.
                ops.Line(L.chartLeft - 5, y, i == 0 ? L.chartLeft : L.chartRight, y);
                if (stepLabels)
                    ops.Text(stepTexts[i], L.chartLeft - 5 - maxStepRight - stepLeftWidth[size_t(i)], y + halfFont);
            }
            for (int i = 0; i < n; ++i) {
                const double x = barStart(i) + L.newBarWidth / 2;
                ops.Line(x, L.chartBottom, x, L.chartBottom + 5);
                if (axisLabels)
                    ops.Text(items[size_t(i)].Text, x - std::round(itemsTextWidth[size_t(i)] / 2),
                             L.chartBottom + FH + 5);
            }
        } else {
            // Names and ticks are written from the last item up, in the order the bars are drawn.
            for (int i = n - 1; i >= 0; --i) {
                const double y = barStart(i) + L.newBarWidth / 2;
                ops.Line(L.chartLeft - 5, y, L.chartLeft, y);
                if (axisLabels)
                    ops.Text(items[size_t(i)].Text, L.chartLeft - 5 - L.maxItemTextWidth - 1, y + halfFont);
            }
            for (int i = 0; i < L.stepAnz; ++i) {
                const double x = L.chartLeft + std::floor(i * L.pixelPerStep);
                ops.Line(x, L.chartBottom + 5, x, i == 0 ? L.chartBottom : L.chartTop);
                if (stepLabels) {
                    // Centred below its line, but not cut off by the canvas's edge.
                    const double w = width(stepTexts[i]);
                    // A label wider than the canvas gets x = W - w below zero, and the max puts it
                    // at 0.
                    ops.Text(stepTexts[i], std::max(0.0, std::min(x - std::round(w / 2), W - w)),
                             L.chartBottom + FH + 7);
                }
            }
        }
    }

    // Drawing 4: bars.
    ops.Stroke(ChartBlack);
    const double bw = L.newBarWidth;
    for (int k = 0; k < n; ++k) {
        // Horizontal bars are drawn from the last item up.
        const int i = vertical ? k : n - 1 - k;
        const double len = barLength(i);
        const double start = barStart(i);
        if (vertical) {
            // A bar gets an outline and a fill inset by one pixel; a zero-length bar becomes a
            // 2-pixel mark on the axis in its colour.
            if (len != 0) {
                ops.StrokeRect(start, L.chartBottom - len, bw, len - 1);
                ops.Fill(items[size_t(i)].Color);
                ops.FillRect(start + 1, L.chartBottom - len + 1, bw - 2, len - 3);
            } else {
                ops.Fill(items[size_t(i)].Color);
                ops.FillRect(start, L.chartBottom - 1, bw, 2);
            }
        } else {
            if (len != 0) {
                ops.StrokeRect(L.chartLeft + 1, start, len - 1, bw);
                ops.Fill(items[size_t(i)].Color);
                ops.FillRect(L.chartLeft + 2, start + 1, len - 3, bw - 2);
            } else {
                ops.Fill(items[size_t(i)].Color);
                ops.FillRect(L.chartLeft - 1, start + 1, 2, bw - 2);
            }
        }
    }

    // Drawing 5: the values at the bar ends, in a box.
    if (s.ValueToBar) {
        // Each value gets a 5-pixel connector from its bar end, then a box in the legend
        // background colour.
        ops.Stroke(s.StepLineColor);
        for (int k = 0; k < n; ++k) {
            const int i = vertical ? k : n - 1 - k;
            const double w = itemsValueWidth[size_t(i)];
            const double hw = std::floor(w / 2);
            const QString& text = valueTexts[i];
            const double len = barLength(i);
            if (vertical) {
                const double x = barStart(i) + bw / 2;
                const double top = L.chartBottom - len;
                ops.Line(x, top, x, top - 5);
                if (s.ValueToBarVertical) {
                    // Turned by 270 degrees at the bar top, the text runs upward; the box starts 5
                    // pixels along, past the connector.
                    const double boxTop = -(FH - halfFont) - 2;
                    ops.Save();
                    ops.Translate(x, top);
                    ops.Rotate(270);
                    ops.StrokeRect(5, boxTop, w + 4, FH + 4);
                    ops.Fill(s.LegendBackgroundColor);
                    ops.FillRect(6, boxTop + 1, w + 2, FH + 2);
                    ops.Fill(s.TextColor);
                    ops.Text(text, 7, halfFont + 1);
                    ops.Restore();
                } else {
                    ops.StrokeRect(x - hw - 1, top - 5 - FH - 1, w + 4, FH + 2);
                    ops.Fill(s.LegendBackgroundColor);
                    ops.FillRect(x - hw, top - 5 - FH, w + 2, FH);
                    ops.Fill(s.TextColor);
                    ops.Text(text, x - hw + 1, top - 4);
                }
            } else {
                const double y = barStart(i) + bw / 2;
                const double end = L.chartLeft + len;
                ops.Line(end, y, end + 5, y);
                if (s.ValueToBarVertical) {
                    ops.Save();
                    ops.Translate(end + 5, y);
                    // Turned by 90 degrees at the connector's end, the text runs downward beside
                    // the bar end.
                    ops.Rotate(90);
                    ops.StrokeRect(-hw - 3, -FH - 4, w + 4, FH + 4);
                    ops.Fill(s.LegendBackgroundColor);
                    ops.FillRect(-hw - 2, -FH - 3, w + 2, FH + 2);
                    ops.Fill(s.TextColor);
                    ops.Text(text, -hw - 1, -1);
                    ops.Restore();
                } else {
                    ops.StrokeRect(end + 4, y - halfFont - 1, w + 3, FH + 2);
                    ops.Fill(s.LegendBackgroundColor);
                    ops.FillRect(end + 5, y - halfFont, w + 1, FH);
                    ops.Fill(s.TextColor);
                    ops.Text(text, end + 5, y + halfFont + 1);
                }
            }
        }
    }

    // Drawing 6: header and footer; the page measures them itself.
    if (header || footer) {
        ops.Fill(s.TextColor);
        double x = m;
        TTextAnchor anchor = TTextAnchor::Start;
        // Left alignment starts at the margin; right and centre pass x with an anchor so the page
        // places the text by its own measure; baselines are FH + m from the top and m from the
        // bottom.
        if (s.HAlign == taRightJustify) {
            x = W - m;
            anchor = TTextAnchor::End;
        } else if (s.HAlign == taCenter) {
            x = std::floor(W / 2.0);
            anchor = TTextAnchor::Center;
        }
        if (header)
            ops.Text(s.HeaderText, x, FH + m, anchor);
        if (footer)
            ops.Text(s.FooterText, x, H - m, anchor);
    }
    return L;
}

int FittedChartExtent(const TChartSettings& s, int n, const TChartLayout& L, int border)
{
    const double m = s.DrawAreaMargin;
    // The length along the bars: margins, border on both sides, 2 pixels per bar, n - 1 distances
    // and n + 1 widths. With margin 10, no border, 4 bars, distance 5, width 20: 20 + 8 + 15 + 100
    // = 143, plus the step labels and 4 when the axis shows.
    const double bars = 2 * m + 2 * border + 2 * n + (n - 1) * double(s.BarDistance) + (n + 1) * double(s.BarWidth);
    const double axis = s.AxisVisible ? L.maxStepValueWidth + 4 : 0;
    double extent = bars + axis;
    // Upright bars add a side legend; horizontal bars add a top or bottom legend and a line plus 1
    // for each of header and footer.
    if (s.VerticalBars) {
        if (s.Legend && (s.LegendAlign == laLeft || s.LegendAlign == laRight))
            extent += L.legendWidth + m;
    } else {
        if (s.Legend && (s.LegendAlign == laTop || s.LegendAlign == laBottom))
            extent += L.legendHeight + m;
        if (!s.HeaderText.isEmpty())
            extent += L.FontHeight + 1;
        if (!s.FooterText.isEmpty())
            extent += L.FontHeight + 1;
    }
    return int(std::ceil(extent));
}

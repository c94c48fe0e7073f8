#pragma once
// The layout of a bar chart: from the chart's settings, its items and a way to
// measure text come the canvas size and the drawing commands, which the design
// surface paints and the generated page replays on its canvas. One computation
// for both, so that the designer sees what the visitor gets.
//
// Plain data in, plain data out: the data bar chart does the same steps in the
// browser, so the quantities keep the names the page script uses, and the only
// outside help is the text measure.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/types.h"

enum TChartValueType : quint8 { cvtNumber, cvtTime };
enum TTimeUnit : quint8 { tuMillisecond, tuSecond, tuMinute, tuHour };

struct TChartSettings {
    bool VerticalBars = true;
    bool AxisVisible = true;
    bool AxisLabels = true;
    QString HeaderText;
    QString FooterText;
    TAlignment HAlign = taLeftJustify;
    // Value distance between step lines, 0: automatic. Time charts count it in seconds.
    double StepWidth = 0;
    TColor StepLineColor = 0x808080;
    bool StepLabels = true;
    QString StepLabelUnitText;  // written after every step value
    bool ValueToBar = true;
    bool ValueToBarVertical = false;
    int BarDistance = 0;
    int BarWidth = 20;
    int DrawAreaMargin = 10;
    bool Legend = true;
    TLegendAlignment LegendAlign = laRight;
    TColor LegendBackgroundColor = 0xFFFFFF;
    TChartValueType ValueType = cvtNumber;
    int Width = 0;
    int Height = 0;
    TColor BackgroundColor = 0xFFFFFF;
    TColor TextColor = 0;
    int FontHeight = 12;  // pixels
    QChar DecimalPoint = u'.';
};

struct TChartItem {
    QString Text;
    double Value = 0;  // a number, or for time charts a time of day as a fraction of a day
    TColor Color = 0;
};

// The pixel width of a text in the chart's font.
using TTextWidth = std::function<double(const QString&)>;

// The drawing commands are those of an HTML canvas.
enum class TChartOpKind : quint8 {
    FillStyle, StrokeStyle, FillRect, StrokeRect, Line, Text, Save, Translate, Rotate, Restore
};
// Where a text's x lies: its start, its end (the browser measures the text:
// header and footer), or its middle.
enum class TTextAnchor : quint8 { Start, End, Center };
// The legend frame's colour, written by name.
constexpr TColor ChartBlack = -2;

struct TChartOp {
    TChartOpKind Kind;
    TTextAnchor Anchor = TTextAnchor::Start;
    TColor Color = 0;  // FillStyle, StrokeStyle
    int Text = -1;     // Text: index into TChartLayout::Texts
    // FillRect, StrokeRect: x, y, width, height. Line: from (X, Y) to (W, H).
    // Text and Translate: the point (X, Y). Rotate: X degrees.
    double X = 0, Y = 0, W = 0, H = 0;
};

struct TChartLayout {
    int Width = 0;   // canvas
    int Height = 0;
    int FontHeight = 0;
    std::vector<TChartOp> Ops;
    QStringList Texts;

    // The figures of the layout, named as in the page script.
    double legendWidth = 0;
    double legendHeight = 0;
    int rowAnz = 0;
    int colAnz = 0;
    double chartLeft = 0, chartRight = 0, chartTop = 0, chartBottom = 0;
    double chartWidth = 0, chartHeight = 0;
    double maxItemValue = 0;
    double maxItemTextWidth = 0;
    double chartMaxValue = 0;
    int lineLimit = 0;
    double newStepWidth = 0;
    double pixelPerStep = 0;
    double stepWidthPerPixel = 0;
    int stepAnz = 0;
    double maxStepValueWidth = 0;
    double newBarWidth = 0;
    double newBarDistance = 0;
};

TChartLayout LayoutBarChart(const TChartSettings& s, const std::vector<TChartItem>& items, const TTextWidth& width);

// The chart component's own size when bar distance and width are both set:
// its width for upright bars, its height for horizontal ones, with the figures
// of a layout of the same chart. Border is the frame's pen width.
int FittedChartExtent(const TChartSettings& s, int itemCount, const TChartLayout& layout, int border = 1);

// The automatic step width for numbers, and the user's step width stretched
// so that no more than lineLimit lines are drawn.
double AutomaticNumberStep(double chartMaxValue, int lineLimit);
double UserStep(double stepWidth, double chartMaxValue, int lineLimit);
// The automatic step width in milliseconds for times whose largest unit is maxUnit.
double AutomaticTimeStep(double chartMaxValue, int lineLimit, TTimeUnit maxUnit);

// A number with up to 15 decimals, no grouping.
QString ChartNumberText(double value, QChar decimalPoint);
// A value of a time chart: the time of day in milliseconds.
qint64 TimeOfDayMs(double dayFraction);

// The smallest and largest time unit present in the values, and the formats
// built from them: the full format ("hh:nn:ss"), the short one of the two
// largest units ("hh:nn") and a sample for measuring ("88;88").
struct TTimeFormats {
    TTimeUnit MinTimeUnit = tuMinute;
    TTimeUnit MaxTimeUnit = tuHour;
    QString TempTimeFormatString;
    QString ShortTimeFormatString;
    QString TimeFormatString;
};
TTimeFormats TimeFormatsOf(const std::vector<double>& dayFractions);
// A time in the units from maxUnit down to minUnit ("08:30:00", "01,500").
QString TimeText(qint64 ms, TTimeUnit maxUnit, TTimeUnit minUnit);

/*
 * A page object that holds labelled values as three parallel lists (texts, numbers, colours) with
 * a count, and hands them, with its properties, to LayoutBarChart as TChartSettings and TChartItem
 * lists. Object inspector rows and the data dialog change the fields: SetValue sets one field and
 * then always calls FitToBars, which resizes the chart along its bars only when bar width and
 * distance are both non-zero. EditDataDlg replaces the values inside one undo step and passes them
 * on through GetValueEditorItem. GetJSON and PutChartKeys read and write the same keys in the same
 * order. The free functions at the end are the data dialog's conversions.
 */
#include "model/barchart.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QRawFont>
#include <cmath>

#include "base/fonts.h"
#include "base/helpers.h"
#include "base/host.h"
#include "charttexts.h"
#include "jsonio.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"

using namespace jsonio;

namespace {

// The text's position in the list becomes the enum value, so the list must be in the enum's order;
// a text not in the list leaves the field unchanged.
template <typename E>
void setPick(const QStringList& list, const QString& sv, E& field)
{
    const int i = list.indexOf(sv);
    if (i >= 0)
        field = E(i);
}

// A time value is a fraction of a day: 0.5 times this is 43200000 ms, 12:00.
constexpr qint64 MsPerDay = 86400000;

}  // namespace

// The step lines start grey and the legend background white; the other defaults come from the
// field initialisers.
TWBarChart::TWBarChart(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWPlaceableRectTextObject(pg, h, w, y, x), WStepLineColor(MakeColor(0x80, 0x80, 0x80)),
      WLegendBackgroundColor(clWhite)
{
    InitName(QStringLiteral("Balkendiagramm"), wotBarChart);
}

// SetValueEditor reads these lists with the enum value as index, and SetValue maps texts back by
// position.
const QStringList& TWBarChart::WValueTypeList() { return charttexts::ValueTypeLabels; }
const QStringList& TWBarChart::WLegendAlignList() { return charttexts::LegendAlignLabels; }

// ---------------------------------------------------------------- values

QList<TWBarChartDataItem> TWBarChart::DataItems() const
{
    QList<TWBarChartDataItem> items;
    // Only the first WValueCount entries; QList::value gives a default-constructed entry where a
    // list is shorter than the count.
    for (int i = 0; i < WValueCount; ++i)
        items.append({WTextValues.value(i), WDoubleValues.value(i), WColorValues.value(i)});
    return items;
}

void TWBarChart::SetDataItems(const QList<TWBarChartDataItem>& items)
{
    // Clearing all three lists before appending keeps them parallel, and the count is set from the
    // number of items, not kept from before.
    WTextValues.clear();
    WDoubleValues.clear();
    WColorValues.clear();
    for (const TWBarChartDataItem& item : items) {
        WTextValues.append(item.WText);
        WDoubleValues.append(item.WValue);
        WColorValues.append(item.WColor);
    }
    WValueCount = int(items.size());
}

QString TWBarChart::DataValuesText() const { return WTextValues.join(QStringLiteral(", ")); }

void TWBarChart::SetMinMaxTime(TTimeUnit& MinTimeUnit, TTimeUnit& MaxTimeUnit, QString& TempTimeFormatString,
                               QString& ShortTimeFormatString, QString& TimeFormatString) const
{
    // The formats come from every stored value, and the strings are appended to what the caller
    // already holds, not replacing it.
    const TTimeFormats f = TimeFormatsOf(std::vector<double>(WDoubleValues.begin(), WDoubleValues.end()));
    MinTimeUnit = f.MinTimeUnit;
    MaxTimeUnit = f.MaxTimeUnit;
    TempTimeFormatString += f.TempTimeFormatString;
    ShortTimeFormatString += f.ShortTimeFormatString;
    TimeFormatString += f.TimeFormatString;
}

// ---------------------------------------------------------------- layout

int TWBarChart::ChartFontHeight() const
{
    // The page's canvas draws in CSS pixels, 96 to the inch whatever the
    // designer's screen: measured so, the design surface and the page agree.
    const int points = SizeToPoints(WFontUnit, qBound(0.0, WFontSize, 10000.0));
    // For example 12 points give 12 * 96 / 72 = 16 pixels. The size is bounded to 0..10000 before
    // conversion and the result to 1..1000, so a zero size still yields a 1-pixel font.
    return qBound(1, int(std::lround(points * 96.0 / 72.0)), 1000);
}

double TWBarChart::ChartFontPixels() const { return CSSPixelSize(WFontSize, WFontUnit); }

QFont TWBarChart::ChartFont() const { return CSSFont(WFontList, ChartFontPixels(), WBold, WCursive); }

TChartSettings TWBarChart::ChartSettings() const
{
    // Only copies fields; FontHeight and DecimalPoint are the two values that are computed rather
    // than copied.
    TChartSettings s;
    s.VerticalBars = WVerticalBars;
    s.AxisVisible = WAxisVisible;
    s.AxisLabels = WAxisLabels;
    s.HeaderText = WHeaderText;
    s.FooterText = WFooterText;
    s.HAlign = WHAlign;
    s.StepWidth = WStepWidth;
    s.StepLineColor = WStepLineColor;
    s.StepLabels = WStepLabels;
    s.StepLabelUnitText = WStepLabelUnitText;
    s.ValueToBar = WValueToBar;
    s.ValueToBarVertical = WValueToBarVertical;
    s.BarDistance = WBarDistance;
    s.BarWidth = WBarWidth;
    s.DrawAreaMargin = WDrawAreaMargin;
    s.Legend = WLegend;
    s.LegendAlign = WLegendAlign;
    s.LegendBackgroundColor = WLegendBackgroundColor;
    s.ValueType = WValueType;
    s.Width = WWidth;
    s.Height = WHeight;
    s.BackgroundColor = WBackgroundColor;
    s.TextColor = WTextColor;
    s.FontHeight = ChartFontHeight();
    // The project's separator: the page shows the chart's numbers as its
    // tables show theirs.
    s.DecimalPoint = Project().DecimalSeparator;
    return s;
}

std::vector<TChartItem> TWBarChart::ChartItems() const
{
    std::vector<TChartItem> items;
    // qMax keeps a negative count from turning into a huge size_t; the loop then runs zero times.
    items.reserve(size_t(qMax(0, WValueCount)));
    for (int i = 0; i < WValueCount; ++i)
        items.push_back({WTextValues.value(i), WDoubleValues.value(i), WColorValues.value(i)});
    return items;
}

TTextWidth ChartTextWidth(const QFont& font)
{
    // The font's own advances with its kerning, as the browser measures them;
    // a whole text layout per label would cost more than the rest of the chart.
    // Texts with characters the font lacks are measured with the fallback fonts.
    return [raw = QRawFont::fromFont(font), metrics = QFontMetricsF(font)](const QString& text) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        // A glyph count unequal to the text length, or glyph index 0 (a character the font lacks),
        // sends the text to QFontMetricsF, which uses the fallback fonts; otherwise the kerned x
        // advances are summed.
        if (glyphs.size() != text.size() || glyphs.contains(0))
            return metrics.horizontalAdvance(text);
        double width = 0;
        for (const QPointF& advance : raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances))
            width += advance.x();
        return width;
    };
}

// Builds settings, items and the width function afresh on each call, so every call runs a complete
// layout.
TChartLayout TWBarChart::Layout() const { return LayoutBarChart(ChartSettings(), ChartItems(), ChartTextWidth(ChartFont())); }

void TWBarChart::FitToBars()
{
    // No values, or either bar measure zero, means the bars share out the current size, so there
    // is nothing to fit.
    if (WValueCount == 0 || WBarWidth == 0 || WBarDistance == 0)
        return;
    const int extent = FittedChartExtent(ChartSettings(), WValueCount, Layout());
    // A reference to the field along the bars: the width for upright bars, the height for
    // horizontal ones.
    int& field = WVerticalBars ? WWidth : WHeight;
    // An unchanged extent skips the row refresh and geometry sync.
    if (field == extent)
        return;
    field = extent;
    ShowSizeRows();
    SyncGeometry();
}

// ---------------------------------------------------------------- rows

void TWBarChart::SetValueEditor()
{
    using namespace charttexts;
    TWPlaceableRectTextObject::SetValueEditor();
    AddBoolRow(oiiVerticalBars, RowVerticalBars, WVerticalBars);
    AddBoolRow(oiiAxisVisible, RowAxisVisible, WAxisVisible);
    AddRow(oiiHeaderText, RowHeaderText, WHeaderText);
    AddRow(oiiFooterText, RowFooterText, WFooterText);
    AddBoolRow(oiiBarLabels, RowBarLabels, WAxisLabels);
    AddRow(oiiStepWidth, RowStepWidth, UserFloatText(WStepWidth));
    AddColorRow(oiiStepLineColor, RowStepLineColor, WStepLineColor);
    AddBoolRow(oiiStepLabels, RowStepLabels, WStepLabels);
    AddRow(oiiStepLabelUnitText, RowStepLabelUnitText, WStepLabelUnitText);
    AddBoolRow(oiiValueToBar, RowValueToBar, WValueToBar);
    AddBoolRow(oiiValueToBarVertical, RowValueToBarVertical, WValueToBarVertical);
    AddRow(oiiBarDistance, RowBarDistance, QString::number(WBarDistance));
    AddRow(oiiBarWidth, RowBarWidth, QString::number(WBarWidth));
    AddRow(oiiMargin, RowMargin, QString::number(WDrawAreaMargin));
    if (HasDataRows()) {
        AddEllipsisRow(oiiDataValues, RowDataValues, DataValuesText(), [this] { EditDataDlg(); });
        AddPickRow(oiiValueType, RowValueType, WValueTypeList().value(WValueType), &WValueTypeList());
    }
    AddBoolRow(oiiLegend, RowLegend, WLegend);
    AddColorRow(oiiLegendBackgroundColor, RowLegendBackgroundColor, WLegendBackgroundColor);
    AddPickRow(oiiLegendAlign, RowLegendAlign, WLegendAlignList().value(WLegendAlign), &WLegendAlignList());
}

void TWBarChart::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    // The base class handles the rows it shares (size, font and so on) first; the switch below
    // then handles this chart's own rows.
    TWPlaceableRectTextObject::SetValue(sv, oi);
    // The fall-back sizes keep one of bar width and distance set.
    const int fallbackWidth = WVerticalBars ? 20 : 15;
    const int fallbackDistance = WVerticalBars ? 5 : 4;
    switch (oi) {
    case oiiHeight:
    case oiiWidth:
        // With both set the chart sizes itself along its bars; a size typed
        // along them lets the bars share out the room instead.
        if ((oi == oiiWidth) == WVerticalBars && WBarWidth != 0 && WBarDistance != 0) {
            WBarDistance = 0;
            SetRow(oiiBarDistance, QStringLiteral("0"));
        }
        break;
    case oiiVerticalBars: WVerticalBars = IsYes(sv); break;
    case oiiAxisVisible: WAxisVisible = IsYes(sv); break;
    case oiiBarLabels: WAxisLabels = IsYes(sv); break;
    case oiiStepLabels: WStepLabels = IsYes(sv); break;
    case oiiValueToBar: WValueToBar = IsYes(sv); break;
    case oiiValueToBarVertical: WValueToBarVertical = IsYes(sv); break;
    case oiiLegend: WLegend = IsYes(sv); break;
    case oiiLegendAutoSize: WLegendAutoSize = IsYes(sv); break;
    case oiiHeaderText: WHeaderText = sv; break;
    case oiiFooterText: WFooterText = sv; break;
    case oiiStepLabelUnitText: WStepLabelUnitText = sv; break;
    case oiiStepWidth: {
        // A step width below zero draws no steps at all.
        double step = 0;
        // A text that does not read as a number, or a negative one, is refused with the current
        // value's text, and the return skips FitToBars.
        if (!TryParseUserFloat(sv, step) || step < 0) {
            RefuseValue(oi, UserFloatText(WStepWidth));
            return;
        }
        WStepWidth = step;
        break;
    }
    case oiiStepLineColor:
    case oiiLegendBackgroundColor: {
        const TColor c = ColorFromRowText(sv);
        // A negative result from ColorFromRowText leaves the colour as it was; the conditional
        // picks which field receives the colour.
        if (c >= 0)
            (oi == oiiStepLineColor ? WStepLineColor : WLegendBackgroundColor) = c;
        break;
    }
    case oiiBarDistance:
        // When SetIntValue refuses the text it returns false and SetValue returns before
        // FitToBars.
        if (!SetIntValue(sv, oi, WBarDistance, 0))
            return;
        // Both zero would leave the bars without a size: the width falls back to 20 for upright
        // bars or 15 for horizontal ones, and its row is updated to show it.
        if (WBarDistance == 0 && WBarWidth == 0) {
            WBarWidth = fallbackWidth;
            SetRow(oiiBarWidth, QString::number(WBarWidth));
        }
        break;
    case oiiBarWidth:
        if (!SetIntValue(sv, oi, WBarWidth, 0))
            return;
        if (WBarDistance == 0 && WBarWidth == 0) {
            WBarDistance = fallbackDistance;
            SetRow(oiiBarDistance, QString::number(WBarDistance));
        }
        break;
    case oiiMargin: SetIntValue(sv, oi, WDrawAreaMargin, 0); break;
    case oiiLegendWidth: SetIntValue(sv, oi, WLegendWidth, 0); break;
    case oiiLegendHeight: SetIntValue(sv, oi, WLegendHeight, 0); break;
    // Any text other than the number label selects cvtTime.
    case oiiValueType: WValueType = sv == WValueTypeList().value(cvtNumber) ? cvtNumber : cvtTime; break;
    case oiiLegendAlign: setPick(WLegendAlignList(), sv, WLegendAlign); break;
    default: break;
    }
    // Runs after every change that got this far, including the base class's rows; it acts only
    // while both bar measures are non-zero.
    FitToBars();
}

void TWBarChart::TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi)
{
    // Only the data values row is taken over, and only from another bar chart; dynamic_cast yields
    // null for any other object.
    if (oi != oiiDataValues)
        return;
    if (const auto* chart = dynamic_cast<const TWBarChart*>(original))
        SetDataItems(chart->DataItems());
}

void TWBarChart::EditDataDlg()
{
    // The dialog edits a copy; when it reports no change (cancel), the chart is left untouched.
    QList<TWBarChartDataItem> items = DataItems();
    if (!Host().EditBarChartData(charttexts::DataDialogCaption, items, WValueType == cvtTime))
        return;
    // One undo step for the values and everything that follows from them.
    TChangeScope undoStep(this);
    // The new values must be in place before FitToBars, which sizes the chart by their count;
    // setting the flag before GetValueEditorItem makes that call take the branch that passes the
    // values on.
    SetDataItems(items);
    FitToBars();
    SetRow(oiiDataValues, DataValuesText());
    SetVisComp();
    WDirectModified = true;
    GetValueEditorItem();
}

void TWBarChart::GetValueEditorItem()
{
    // The flag is consumed once; objects from a template, or calls without a dialog edit, take the
    // base class's path.
    if (!WDirectModified || IsFromTemplate) {
        TWPlaceableRectTextObject::GetValueEditorItem();
        return;
    }
    WDirectModified = false;
    // Marks the page modified and hands the values to the copies.
    GetValueEditorItem2(DataValuesText(), oiiDataValues);
}

// ---------------------------------------------------------------- records

bool TWBarChart::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    js.GetBoolean(QStringLiteral("verticalBars"), WVerticalBars);
    js.GetBoolean(QStringLiteral("axisVisible"), WAxisVisible);
    js.GetString(QStringLiteral("headerText"), WHeaderText);
    js.GetString(QStringLiteral("footerText"), WFooterText);
    js.GetBoolean(QStringLiteral("barLabels"), WAxisLabels);
    js.GetFloat(QStringLiteral("stepWidth"), WStepWidth);
    GetColor(js, QStringLiteral("stepLineColor"), WStepLineColor);
    js.GetBoolean(QStringLiteral("stepLabels"), WStepLabels);
    js.GetString(QStringLiteral("stepLabelUnitText"), WStepLabelUnitText);
    js.GetBoolean(QStringLiteral("valueToBar"), WValueToBar);
    js.GetBoolean(QStringLiteral("valueToBarVertical"), WValueToBarVertical);
    js.GetInteger(QStringLiteral("barDistance"), WBarDistance);
    js.GetInteger(QStringLiteral("barWidth"), WBarWidth);
    js.GetInteger(QStringLiteral("margin"), WDrawAreaMargin);
    GetEnum(js, QStringLiteral("valueType"), WValueType, 2);
    // The count is that of the items read; "valueCount" is not trusted.
    if (js.SetActContainer(jsObjectArray, QStringLiteral("dataItems")) ||
        js.SetActContainer(jsMixedArray, QStringLiteral("dataItems"))) {
        js.SetPrevContainer();
        QList<TWBarChartDataItem> items;
        ForEachObject(js, QStringLiteral("dataItems"), [&](int) {
            TWBarChartDataItem item;
            js.GetString(QStringLiteral("text"), item.WText);
            js.GetFloat(QStringLiteral("value"), item.WValue);
            GetColor(js, QStringLiteral("color"), item.WColor);
            items.append(item);
        });
        // The lists are replaced only when the record has the array; without it the values held
        // before stay.
        SetDataItems(items);
    }
    js.GetBoolean(QStringLiteral("legend"), WLegend);
    js.GetBoolean(QStringLiteral("legendAutoSize"), WLegendAutoSize);
    js.GetInteger(QStringLiteral("legendWidth"), WLegendWidth);
    js.GetInteger(QStringLiteral("legendHeight"), WLegendHeight);
    GetEnum(js, QStringLiteral("legendAlign"), WLegendAlign, 4);
    GetColor(js, QStringLiteral("legendBackgroundColor"), WLegendBackgroundColor);
    return true;
}

// The clipboard flag is not used: copies always carry their values.
void TWBarChart::PutJSON(TJSON& js, bool) const { PutChartKeys(js, true); }

void TWBarChart::PutChartKeys(TJSON& js, bool withValues) const
{
    PutBox(js);
    PutText(js);
    js.AddBoolean(QStringLiteral("verticalBars"), WVerticalBars);
    js.AddBoolean(QStringLiteral("axisVisible"), WAxisVisible);
    js.AddString(QStringLiteral("headerText"), WHeaderText);
    js.AddString(QStringLiteral("footerText"), WFooterText);
    js.AddBoolean(QStringLiteral("barLabels"), WAxisLabels);
    js.AddFloat(QStringLiteral("stepWidth"), WStepWidth);
    PutColor(js, QStringLiteral("stepLineColor"), WStepLineColor);
    js.AddBoolean(QStringLiteral("stepLabels"), WStepLabels);
    js.AddString(QStringLiteral("stepLabelUnitText"), WStepLabelUnitText);
    js.AddBoolean(QStringLiteral("valueToBar"), WValueToBar);
    js.AddBoolean(QStringLiteral("valueToBarVertical"), WValueToBarVertical);
    js.AddInteger(QStringLiteral("barDistance"), WBarDistance);
    js.AddInteger(QStringLiteral("barWidth"), WBarWidth);
    js.AddInteger(QStringLiteral("margin"), WDrawAreaMargin);
    // Written for readers of the record; GetJSON takes the count from the items instead.
    if (withValues)
        js.AddInteger(QStringLiteral("valueCount"), WValueCount);
    PutEnum(js, QStringLiteral("valueType"), WValueType);
    if (withValues) {
        js.AddObjectArray(QStringLiteral("dataItems"));
        // Each item is an object closed by SetPrevContainer, and the final SetPrevContainer closes
        // the array.
        for (int i = 0; i < WValueCount; ++i) {
            js.AddObject(QString());
            js.AddString(QStringLiteral("text"), WTextValues.value(i));
            js.AddFloat(QStringLiteral("value"), WDoubleValues.value(i));
            PutColor(js, QStringLiteral("color"), WColorValues.value(i));
            js.SetPrevContainer();
        }
        js.SetPrevContainer();
    }
    js.AddBoolean(QStringLiteral("legend"), WLegend);
    js.AddBoolean(QStringLiteral("legendAutoSize"), WLegendAutoSize);
    js.AddInteger(QStringLiteral("legendWidth"), WLegendWidth);
    js.AddInteger(QStringLiteral("legendHeight"), WLegendHeight);
    PutEnum(js, QStringLiteral("legendAlign"), WLegendAlign);
    PutColor(js, QStringLiteral("legendBackgroundColor"), WLegendBackgroundColor);
}

// ---------------------------------------------------------------- data dialog forms

TWBarChartDataItem NewBarChartDataItem(int count, bool timeValues)
{
    TWBarChartDataItem item;
    item.WText = charttexts::NewEntryText + QString::number(count + 1);
    // After 3 entries the new one is the entry text plus "4", with value 4 for numbers or 0
    // (midnight) for times.
    item.WValue = timeValues ? 0 : count + 1;
    item.WColor = DefaultBarColor;
    return item;
}

double BarChartNumberFromText(const QString& text)
{
    double value = 0;
    return TryParseUserFloat(text, value) ? value : 0;
}

// 1:30:15.250 gives ((1*60+30)*60+15)*1000+250 = 5415250 ms, about 0.0627 of a day; parts are not
// range-checked, so 90 minutes act as 1:30.
double BarChartTimeValue(int hours, int minutes, int seconds, int milliseconds)
{
    const qint64 ms = ((qint64(hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    return double(ms) / double(MsPerDay);
}

void SplitBarChartTime(double dayFraction, int& hours, int& minutes, int& seconds, int& milliseconds)
{
    // TimeOfDayMs wraps into one day, so hours stay 0 to 23: 0.75 gives 64800000 ms, 18:00:00.000.
    const qint64 ms = TimeOfDayMs(dayFraction);
    hours = int(ms / 3600000);
    minutes = int(ms / 60000 % 60);
    seconds = int(ms / 1000 % 60);
    milliseconds = int(ms % 1000);
}

int InsertBarChartDataItem(QList<TWBarChartDataItem>& items, int selected, const TWBarChartDataItem& item)
{
    // With 3 items and selection 1 the item goes to 2; a selection of -1 or 3 puts it at the end,
    // index 3.
    const int at = selected >= 0 && selected < items.size() ? selected + 1 : int(items.size());
    items.insert(at, item);
    return at;
}

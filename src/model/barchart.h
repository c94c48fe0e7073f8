#pragma once
// The bar chart: a short list of labelled values drawn as bars, as numbers or
// as times of day. The design surface paints its layout (chartlayout.h) and
// the generated page replays the same layout on a canvas.

#include <QFont>
#include <QList>
#include <QVector>

#include "chartlayout.h"
#include "wobject.h"

// Grey, the colour a new entry of the data dialog starts with.
constexpr TColor DefaultBarColor = TColor(80 | (80 << 8) | (80 << 16));

// One value of the chart as the data dialog edits it.
struct TWBarChartDataItem {
    QString WText;
    double WValue = 0;  // a number, or a time of day as a fraction of a day
    TColor WColor = DefaultBarColor;
};

class TWBarChart : public TWPlaceableRectTextObject {
public:
    TWBarChart(TWHTMLWindow* pg, int h, int w, int y, int x);

    bool WVerticalBars = true;
    bool WAxisVisible = true;
    bool WAxisLabels = true;
    QString WHeaderText;
    QString WFooterText;
    double WStepWidth = 0;
    TColor WStepLineColor;
    bool WStepLabels = true;
    QString WStepLabelUnitText;
    bool WValueToBar = true;
    bool WValueToBarVertical = false;
    int WBarDistance = 0;
    int WBarWidth = 20;
    int WDrawAreaMargin = 10;
    int WValueCount = 0;
    TChartValueType WValueType = cvtNumber;
    QStringList WTextValues;
    QVector<double> WDoubleValues;
    QVector<TColor> WColorValues;
    bool WLegend = true;
    bool WLegendAutoSize = true;
    int WLegendWidth = 100;
    int WLegendHeight = 200;
    TLegendAlignment WLegendAlign = laRight;
    TColor WLegendBackgroundColor;
    static const QStringList& WValueTypeList();
    static const QStringList& WLegendAlignList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    // Values changed in the data dialog reach the copies in dependent documents.
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi) override;

    // The "Daten" row's dialog.
    void EditDataDlg();
    QList<TWBarChartDataItem> DataItems() const;
    // Replaces the three value lists and the count.
    void SetDataItems(const QList<TWBarChartDataItem>& items);
    // The bar labels joined by ", ", as the "Daten" row shows them.
    QString DataValuesText() const;
    // The smallest and largest time unit among the values and the formats built from them.
    void SetMinMaxTime(TTimeUnit& MinTimeUnit, TTimeUnit& MaxTimeUnit, QString& TempTimeFormatString,
                       QString& ShortTimeFormatString, QString& TimeFormatString) const;

    TChartSettings ChartSettings() const;
    std::vector<TChartItem> ChartItems() const;
    // The layout of the chart as it is now, measured in its font.
    TChartLayout Layout() const;
    // The font's height in CSS pixels, the unit the page's canvas draws in.
    int ChartFontHeight() const;
    // The font's size in CSS pixels, as the page's canvas draws it.
    double ChartFontPixels() const;
    // The font the chart is measured and drawn in.
    QFont ChartFont() const;
    // With bar distance and width both set the chart takes the size its bars
    // need: the width for upright bars, the height for horizontal ones.
    void FitToBars();

protected:
    // The data bar chart shows this row again.
    bool HasMaskHTMLRow() const override { return false; }
    // The data bar chart takes its values from a data source.
    virtual bool HasDataRows() const { return true; }
    // The record's keys; the data bar chart stores no values ("valueCount", "dataItems").
    void PutChartKeys(TJSON& js, bool withValues) const;
};

// The width of texts in a font, as the chart layout measures them.
TTextWidth ChartTextWidth(const QFont& font);

// The data dialog's forms. A new entry after count entries: "Text " and the
// new count, the new count as value (numbers), grey.
TWBarChartDataItem NewBarChartDataItem(int count, bool timeValues);
// A value typed in the user's number format; 0 when it is not a number.
double BarChartNumberFromText(const QString& text);
// A time of day as a fraction of a day, and back.
double BarChartTimeValue(int hours, int minutes, int seconds, int milliseconds);
void SplitBarChartTime(double dayFraction, int& hours, int& minutes, int& seconds, int& milliseconds);
// A new entry goes after the selected one, or to the end when none is
// selected; returns its index.
int InsertBarChartDataItem(QList<TWBarChartDataItem>& items, int selected, const TWBarChartDataItem& item);

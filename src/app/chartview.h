#pragma once
// The bar chart on the design surface: the chart's layout painted with
// QPainter, command for command what the page's canvas replays.

#include "app/views.h"

class QFont;
class QPainter;
struct TChartLayout;

// Paints the layout with the painter's origin at the canvas's top left corner.
// Texts that lie wholly outside the painted area are passed over.
void PaintChartLayout(QPainter& p, const TChartLayout& layout, const QFont& font);

// The control of a bar chart.
TWidgetView* CreateBarChartView(TWPageObject* component, QWidget* parent);

#pragma once
// The drawing commands of a chart layout as canvas statements, one a line.

#include "model/chartlayout.h"
#include "website/linelist.h"

class TWBarChart;
class TWebsiteBuilder;

// The chart's canvas in the layout's size, and its style block (placed at
// the chart's position; the canvas gives the size).
void AddChartCanvas(TWebsiteBuilder& b, const TWBarChart& c, const TChartLayout& layout);

// Appends one statement per line, indented by two blanks; header and footer
// that do not start at their x are measured by the browser.
void AppendChartStatements(TLineList& out, const TChartLayout& layout);

#pragma once
// The drawing commands of a chart layout as canvas statements, one a line.

#include "model/chartlayout.h"
#include "website/linelist.h"

// Appends one statement per line, indented by two blanks; header and footer
// that do not start at their x are measured by the browser.
void AppendChartStatements(TLineList& out, const TChartLayout& layout);

#pragma once
// A plain text laid out as a block of the generated page lays it out: line
// boxes of the font's normal line height, lines broken where the page breaks
// them (its line breaks, and between words when the text wraps), each line
// aligned in the block's width and starting at the left when it is wider.
// The design surface paints texts from this layout, and the site check
// measures them with it, so that both see what the browser shows.

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

#include "base/types.h"

class QPainter;

struct TCSSLine {
    QString Text;
    double X = 0;      // from the block's left edge
    double Width = 0;  // of the text, trailing blanks left out
};

struct TCSSTextBlock {
    QList<TCSSLine> Lines;
    int LineHeight = 0;  // the pitch of the lines
    int Baseline = 0;    // of a line, below the line's top
    int Height = 0;      // all lines
    double Width = 0;    // the widest line
};

// The width of one line of text as the browser measures it.
double CSSTextWidth(const QString& text, const QFont& font);
// The text as the page holds it after TextToHTML: CR LF (or LF) breaks the
// line, runs of blanks stay visible, a blank at either end of a line is
// dropped. width: the block's width (ignored for the alignment of lines that
// are wider, and for breaking when wrap is off).
TCSSTextBlock LayoutCSSText(const QString& text, const QFont& font, double width, bool wrap, TAlignment align);
// Paints the lines with the block's top left at origin, in the painter's pen.
void PaintCSSText(QPainter& p, const TCSSTextBlock& block, const QFont& font, QPointF origin);
// One line of text on its baseline, each glyph on a whole pixel as the browser
// sets it.
void PaintCSSLine(QPainter& p, const QString& text, const QFont& font, QPointF baseline);
// The top of content of the given height in a box of boxHeight, placed as the
// vertical alignment says (content taller than the box overflows both ends
// when centred, the top when at the bottom).
int VAlignOffset(TTextLayout layout, int boxHeight, int contentHeight);

#pragma once
// The look of the page's form controls on the design surface: the browser's
// check box, radio button and drop-down, the one-pixel grey frame of fields
// and lists, the selected entry of a list, and the slim scroll bar the page
// gives a box whose content does not fit. Painted here exactly as the
// generated style sheet asks the browser to draw them.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include "base/types.h"

class QPainter;

namespace look {

// The frame of text fields, text areas, lists and buttons.
inline const QColor FieldFrame(0x76, 0x76, 0x76);
// A chosen entry of a list that does not have the keyboard.
inline const QColor SelectedEntry(0xCE, 0xCE, 0xCE);
inline const QColor SelectedText(0x10, 0x10, 0x10);
// The page's scroll bar: its width, track and thumb.
constexpr int ScrollBarWidth = 12;
inline const QColor ScrollTrack(0xF1, 0xF1, 0xF1);
inline const QColor ScrollThumb(0xC1, 0xC1, 0xC1);
// The size of the browser's check box and radio button.
constexpr int ChoiceSize = 13;

void PaintFrame(QPainter& p, const QRect& box);
// A check box or radio button with its top left at (x, y).
void PaintCheckBox(QPainter& p, int x, int y, bool checked, bool disabled);
void PaintRadioButton(QPainter& p, int x, int y, bool checked, bool disabled);
// A closed drop-down list showing text, in the box (frame included).
void PaintDropDown(QPainter& p, const QRect& box, const QFont& font, const QString& text, const QColor& textColor);
// A vertical scroll bar along the right edge of box, for content of the
// given height of which the box shows its own height from the top.
void PaintScrollBar(QPainter& p, const QRect& box, int contentHeight);

// A check box or radio button beside its text, as the page's line shows it:
// the control in the middle of the text's line (vertical-align: middle), four
// pixels between them. All positions relative to the line box's top left.
struct TChoiceLine {
    int Height = 0;      // the line box
    int ControlX = 0;
    int ControlY = 0;
    int TextX = 0;
    int TextTop = 0;     // top of the text's own line (its baseline below by CSSBaseline)
    int Width = 0;
};
TChoiceLine LayoutChoiceLine(const QFont& font, const QString& text, bool textFirst);

// The rows of a radio group: one per option, sharing the box's height (or
// as high as their line when they do not fit), each line in the middle of
// its row.
struct TChoiceEntry {
    QString Text;
    bool Checked = false;
    bool Disabled = false;
};
// The height of one row and whether the rows need more than the box.
double ChoiceRowHeight(const QFont& font, int boxHeight, int count);
void PaintChoiceRows(QPainter& p, const QRect& box, const QFont& font, const QColor& textColor,
                     const QList<TChoiceEntry>& entries, bool textFirst);

}  // namespace look

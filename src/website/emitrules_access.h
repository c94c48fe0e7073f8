#pragma once
// What makes a built page usable by everyone, decided once for all emitters:
// the order a reader meets the components in and the landmarks around them,
// the names of fields and the labels written for them, text alternatives of
// charts, header cells and the helpers the emitters share for them.

#include <QHash>
#include <QList>
#include <QString>

#include "website/linelist.h"

class TWBarChart;
class TWebsiteBuilder;
class TWHTMLWindow;
class TWLabel;
class TWPageObject;
class TWPlaceableRectTextObject;
class TWTable;

// The top-level components of a page in reading order, grouped by landmark:
// template components wholly above the page's own ones (header), wholly
// below them (footer), the other template components (beside the content),
// and the page's own components (main). Each group is sorted by top, then
// left; components at the same place keep the order they were made in.
// Stack holds each component's place in the document's own order, counted
// from 1: the order they overlap in on the design surface.
struct TPagePlan {
    QList<TWPageObject*> Header;
    QList<TWPageObject*> Beside;
    QList<TWPageObject*> Main;
    QList<TWPageObject*> Footer;
    QHash<const TWPageObject*, int> Stack;
};
TPagePlan PlanPage(TWHTMLWindow& page);

// Writes the page's components as the plan orders them, inside <header>,
// <main> and <footer>, each with its explicit stacking.
void EmitPageBody(TWebsiteBuilder& b, TWHTMLWindow& page);

// The labels fields name as their caption on the page being built. A label
// is written as <label for> the first field that names it (unless it is a
// heading); every other field names its label by aria-labelledby.
struct TFieldCaptions {
    QHash<QString, QString> LabelFor;                         // label name → id of the control
    QHash<const TWPageObject*, const TWLabel*> FieldLabel;  // field → its label
    void Clear()
    {
        LabelFor.clear();
        FieldLabel.clear();
    }
};
TFieldCaptions FindFieldCaptions(const TWHTMLWindow& page);

// The id of the control inside a field's box: text fields and check boxes
// write their box as a div with the component's name, the control inside it
// gets the name and "-feld" (component names hold letters and digits alone).
QString FieldControlId(const TWPageObject& field);
// The attributes that give a field its accessible name: none when a label is
// written for it, aria-labelledby its label, else aria-label with fallback
// (the field's own text or its name). Leading blank included.
QString FieldNameAttributes(const TWebsiteBuilder& b, const TWPlaceableRectTextObject& field, const QString& fallback);
// The element a label is written as: "h1" … "h6", "label" or "div"; for a
// label, forAttribute receives ' for="…"'.
QString LabelElement(const TWebsiteBuilder& b, const TWLabel& c, QString* forAttribute);
// The text of a field's label, for a legend; empty without one.
QString FieldLabelText(const TWebsiteBuilder& b, const TWPageObject& field);

// ' aria-label="text"', the text escaped for the attribute.
QString AriaLabel(const QString& text);
// Text that only screen readers read (class qm-sr) and the look of a
// fieldset that draws nothing: their style blocks, once per page.
void UseAccessStyles(TWebsiteBuilder& b);
constexpr const char* ScreenReaderClass = "qm-sr";
constexpr const char* PlainFieldsetClass = "qm-gruppe";

// The text of a list entry: an option holds text alone, so line breaks
// become blanks.
QString OptionText(const QString& text, bool mask);
// What a chart shows, in words: its header, every bar's name and value.
QString ChartTextAlternative(const TWBarChart& c);
// Header cells look as the other cells of the table do.
void AppendHeaderCellBlock(TLineList& css, const TWTable& c);
// The look of a table's "rules" and "frame" words, written as CSS: the
// border of the box and the lines between the cells.
void AppendTableRuleBlocks(TLineList& css, const TWTable& c);

class TWImage;
// ' alt="…"' with the picture's text, ' alt=""' for a decorative picture,
// nothing for a picture with neither (the site check names it).
QString ImageAltAttribute(const TWImage& c);
// The page's icon: the project's picture, copied into the site, or none at
// all (an empty icon, so that the browser does not ask for one).
void AddIconLink(TWebsiteBuilder& b);

class TWMenu;
// ' aria-label="…"' naming a menu's navigation by its structure (as the
// template named it, for a template's menu).
QString MenuNavName(const TWMenu& menu);
// The script that lets a touch open a drop-down: the first touch on an entry
// whose sub-list is closed gives it the focus (which opens the sub-list)
// instead of following its link. Once per page.
void AddTouchOpener(TWebsiteBuilder& b);

#pragma once
// The rules every emitter shares: escaping, the text-to-HTML form, colours,
// numbers, font lists, units and alignment words, and the style lines that
// place a component and give its text its look.

#include <QString>
#include <QStringList>

#include "base/types.h"
#include "website/linelist.h"

class TWRectObject;
class TWPlaceableRectTextObject;

// Escaping: whatever the user typed reaches the page exactly as typed. Every
// emitter puts a user's text through the helper for the place it goes, unless
// the user chose HTML ("HTML maskieren" off for label texts and table cells).
// All of them leave out the control characters a page cannot hold (NUL and the
// other C0 and C1 controls except tab, line feed, form feed and carriage
// return): the browser would report them as errors or show them as boxes.

// Element text: "&", "<" and ">" as entities; quotes stay as they are.
// Titles, text-area contents, masked captions and cells, the plain text of
// rich-text areas.
QString EscapeHTML(const QString& text);
// An attribute value written between double quotes: "&", "<", ">", '"' and
// "'" as entities. Values of fields, options and buttons, group names, meta
// texts, labels of option groups.
QString EscapeAttribute(const QString& text);
// A text inside a JavaScript string literal (between " or '): backslash,
// both quotes and line ends escaped, and "<", ">" and "&" written as \u003C,
// \u003E, \u0026, so that the literal can neither end its string nor, in a
// script element or an event attribute, the markup around it.
QString EscapeScriptString(const QString& text);
// A link address the user typed (a label's link, a form's receiver), for href
// or action: kept as typed, so that query strings and anchors go on working,
// and escaped as an attribute value ("&" becomes "&amp;", which the browser
// reads back as "&").
QString LinkURL(const QString& address);
// The relative URL of a file the build copies into the site (src of a
// picture): every character of each path segment that is not a letter, a
// digit or one of "-._~" percent-encoded as UTF-8, so that "bild#1.png" or
// "50%.png" load. Segments are separated by "/"; the result needs no further
// escaping in an attribute.
QString FileURL(const QString& relativePath);
// Optionally escaped (as EscapeHTML), runs of two blanks kept visible, CR LF
// as "<br>". Unmasked text is the user's HTML and stays as it is.
QString TextToHTML(const QString& text, bool mask);
// "#" and the six digits red, green, blue.
QString CSSColor(TColor color);
// Integers as they are, reals in the general form with "." (10.5, 12).
QString CSSNumber(double value);
// The fonts as quoted, escaped CSS strings joined by ", ", generic families
// as keywords and a generic family last (see CSSFontFamilies).
QString FontFamilyList(const QStringList& fonts);
// The size directly followed by its unit ("10.5pt").
QString FontSizeText(double size, TSizeUnit unit);
const char* HAlignWord(TAlignment align);
const char* VAlignWord(TTextLayout layout);

// Which of the box lines a block takes: a data menu grows with its records
// and leaves out the height.
enum class TBoxLines { All, NoHeight };

// The box rule, one per component kind: every component occupies exactly the
// box the design surface draws, its border and padding inside the box
// ("box-sizing:border-box"), and shows what does not fit as the design
// surface shows it: cut off at the box, or, where cutting would hide data
// (tables, lists, text areas, rich text), scrolling inside the box. Only the
// drop-downs of a horizontal menu open over the page below it.
enum class TOverflow { Clip, Scroll, Open };
TOverflow OverflowOf(TWebObjectType kind);
// A table's box holds the table and its caption: the box is an element of its
// own around the table, named by the table's name and this suffix.
inline constexpr char TableBoxSuffix[] = "-box";

// "position:absolute;", the box in pixels and the box rule of the kind.
void AppendPositionLines(TLineList& out, const TWRectObject& c, TBoxLines which = TBoxLines::All);
// Font family, font size, background and alignment.
void AppendFontLines(TLineList& out, const TWPlaceableRectTextObject& c);
// Font family and font size alone.
void AppendFontFamilyLines(TLineList& out, const TWPlaceableRectTextObject& c);
// Colour, weight, style and decoration.
void AppendTextLookLines(TLineList& out, const TWPlaceableRectTextObject& c);
// Weight and style alone, and the decoration line.
void AppendWeightStyleLines(TLineList& out, const TWPlaceableRectTextObject& c);
void AppendDecorationLine(TLineList& out, const TWPlaceableRectTextObject& c);
void AppendBackgroundLine(TLineList& out, TColor color);
void AppendWrapLine(TLineList& out, bool wordWrap);
// The scroll bar of a box that scrolls (selector: "#" and the element's id).
void AppendScrollBarBlocks(TLineList& out, const QString& selector);
// A link inside a text looks like the text around it: its colour, and its
// underline only when the text is underlined. Block "#" + name + suffix.
void AppendLinkBlock(TLineList& out, const QString& name, const char* suffix);
// A block opener: "#" + name + suffix + " {" (suffix such as " span", " td").
void OpenBlock(TLineList& out, const QString& name, const char* suffix = "");
// "}" and the empty line that ends every block.
void CloseBlock(TLineList& out);
// The file name part of a stored name (after the last "/" or "\").
QString BareFileName(const QString& fileName);

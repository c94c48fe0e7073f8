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

// "&", "<" and ">" as entities; quotes stay as they are.
QString EscapeHTML(const QString& text);
// A text inside a double-quoted string of an inline script: backslashes,
// quotes and line breaks escaped, and "<" written as \u003C, so that no text
// ends the script element or opens a comment inside it.
QString EscapeJSString(const QString& text);
// A file name of the site as the path of a relative link: every character
// but letters, digits and "-._~" percent-encoded, so that it can stand in
// an attribute and a name with "#", "?" or a quote still finds its file.
QString LinkPath(const QString& fileName);
// Optionally escaped, runs of two blanks kept visible, CR LF as "<br>".
QString TextToHTML(const QString& text, bool mask);
// "#" and the six digits red, green, blue.
QString CSSColor(TColor color);
// Integers as they are, reals in the general form with "." (10.5, 12).
QString CSSNumber(double value);
// The fonts joined by ", ", a name with a blank in apostrophes.
QString FontFamilyList(const QStringList& fonts);
// The size directly followed by its unit ("10.5pt").
QString FontSizeText(double size, TSizeUnit unit);
const char* HAlignWord(TAlignment align);
const char* VAlignWord(TTextLayout layout);

// Which of the box lines a block takes: tables that size themselves leave out
// width and height, some data views leave out the height.
enum class TBoxLines { All, NoHeight, NoSize };

// "position:absolute;" and the box in pixels.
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
// A block opener: "#" + name + suffix + " {" (suffix such as " span", " td").
void OpenBlock(TLineList& out, const QString& name, const char* suffix = "");
// "}" and the empty line that ends every block.
void CloseBlock(TLineList& out);
// The file name part of a stored name (after the last "/" or "\").
QString BareFileName(const QString& fileName);

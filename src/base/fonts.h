#pragma once
// Fonts as the browser on this machine uses them. A page names a list of
// families; the browser takes the first one it has, or one that fontconfig
// names as its metric-compatible stand-in (Liberation Sans for Arial, Carlito
// for Calibri), and otherwise goes on down the list to the generic family the
// page names last. The design surface resolves a list the same way, so that
// it draws with the face the visitor sees, at the same pixel size and with
// the same line height.

#include <QFont>
#include <QString>
#include <QStringList>

#include "base/types.h"

// "serif", "sans-serif", "monospace", "cursive", "fantasy" (any letter case).
bool IsGenericFontFamily(const QString& name);
// A name that can stand in a list of families: not empty, no blank at either
// end, none of the characters that end a name or a rule in a style sheet or
// a page (, ; { } < > " ' \) and no control character.
bool IsValidFontName(const QString& name);
// The generic family a family belongs to as fontconfig classes it (Georgia:
// serif, Courier New: monospace); "sans-serif" for families it does not know.
QString GenericFamilyOf(const QString& family);
// The list as the page's style sheet writes it: every name a quoted CSS
// string (quotes and backslashes escaped, names that are no font names
// left out), generic families as keywords, and a generic family last when
// the list has none: that of its first family.
QString CSSFontFamilies(const QStringList& families);
// The installed face the browser draws a family list with.
QString ResolveFontFace(const QStringList& families);

// A font size in CSS pixels at 96 dots per inch; em and % relative to the
// browser's default of 16 pixels.
double CSSPixelSize(double size, TSizeUnit unit);
// The design font: the resolved face at the CSS pixel size.
QFont CSSFont(const QStringList& families, double pixelSize, bool bold = false, bool italic = false);
// The browser's "line-height: normal" of a font: ascent, descent and line gap,
// each rounded to whole pixels.
int CSSLineHeight(const QFont& font);
// Where the baseline of a line box of that height lies below its top: the
// ascent after half the leading.
int CSSBaseline(const QFont& font, int lineHeight);

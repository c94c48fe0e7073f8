#pragma once
// Small shared helpers: colours, units, fonts, names and the comma lists that
// inspector rows use.

#include <QColor>
#include <QString>
#include <QStringList>

#include "base/types.h"

constexpr TColor MakeColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr TColor clBlack = MakeColor(0, 0, 0);
constexpr TColor clWhite = MakeColor(0xFF, 0xFF, 0xFF);
constexpr TColor clRed = MakeColor(0xFF, 0, 0);
constexpr TColor clBlue = MakeColor(0, 0, 0xFF);
constexpr TColor clSilver = MakeColor(0xC0, 0xC0, 0xC0);
constexpr TColor clCream = MakeColor(0xFF, 0xFB, 0xF0);

// Our colour values and Qt's colours.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// Six upper-case hex digits red, green, blue (see the file formats for values
// that do not fit in six digits).
QString ColorToRGBHex(TColor color);
// Reads the first six characters as red, green, blue; -1 when shorter or not hex.
TColor RGBHexToColor(const QString& text);
// Seven blanks (room for the swatch), the hex digits and, for a named colour,
// one blank and its English name.
QString ColorRowText(TColor color);
// The colour a colour row holds: its trimmed text's first six characters.
TColor ColorFromRowText(const QString& text);
// The English name of one of the sixteen-plus-four named colours, else empty.
QString NamedColor(TColor color);
QString GermanColorName(TColor color);

QString CSSUnitSuffix(TSizeUnit unit);
// Whole points for the design-time font.
int SizeToPoints(TSizeUnit unit, double size);
bool IsInstalledFont(const QString& family);

bool IsValidWName(const QString& name);

// Integer rows: a decimal integer, blanks around it allowed.
bool TryParseInt(const QString& text, int& value);
// Number rows in the user's number format (the default locale).
bool TryParseUserFloat(const QString& text, double& value);
// Shortest decimal text in the user's number format.
QString UserFloatText(double value);

// Comma lists quoted with apostrophes, as the font rows show them: an entry with
// a blank, a comma or an apostrophe is quoted; blanks outside quotes separate
// entries as commas do.
QStringList DelimitedTextToList(const QString& text);
QString ListToDelimitedText(const QStringList& list);
// Plain comma lists (keywords, item lists): split at commas, entries trimmed,
// empty entries dropped.
QStringList CommaTextToList(const QString& text);

QString BoolText(bool value);  // "Ja" / "Nein"
bool IsYes(const QString& text);

// Text files from other programs: UTF-8 when they begin with its byte-order
// mark or are valid UTF-8 throughout (today's editors write no mark), else
// the Western 8-bit code page Windows-1252 (euro sign and typographic quotes
// included), never Latin-1. The mark is not part of the text.
QString DecodeTextFile(const QByteArray& bytes);
// One byte of Windows-1252 as a character (the five bytes it leaves undefined
// stand for themselves, as Windows does).
QChar FromWindows1252(uchar byte);

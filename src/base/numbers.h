#pragma once
// Number texts shared by the files we write, the generated web site and the
// object inspector, so that all three show the same digits for a value.

#include <QChar>
#include <QString>

// Room FloatToGeneralChars needs at most (sign, 15 digits, point, zeros or exponent).
constexpr int FloatGeneralMaxChars = 32;

// The general format with 15 significant digits: trailing zeros dropped, no point
// for integral values, plain notation for values from 0.0001 up to 15 integer digits,
// otherwise one digit, the point, the rest and "E" with the exponent (5E-5, 1E20).
// Writes ASCII into out and returns the number of characters written.
int FloatToGeneralChars(double value, char* out, char decimalPoint = '.');
QString FloatToStrGeneral(double value, QChar decimalPoint = u'.');

/*
 * Formats doubles in the general style with 15 significant digits. The standard library first
 * produces correctly rounded scientific text. Its digits and exponent are then rearranged into
 * plain or E notation. FloatToStrGeneral wraps the ASCII result in a QString and swaps the point
 * for the caller's separator.
 */
#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int SignificantDigits = 15;

int CopyText(char* out, const char* text)
{
    const int n = int(std::strlen(text));
    std::memcpy(out, text, size_t(n));
    return n;
}

}  // namespace

int FloatToGeneralChars(double value, char* out, char decimalPoint)
{
    if (std::isnan(value))
        return CopyText(out, "NAN");
    if (std::isinf(value))
        return CopyText(out, value < 0 ? "-INF" : "INF");
    if (value == 0)
        return CopyText(out, "0");

    // Rounding to 15 significant digits is left to the standard library, which
    // rounds the exact binary value correctly; "d.dddddddddddddde±x" comes back.
    char sci[FloatGeneralMaxChars];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                   std::chars_format::scientific, SignificantDigits - 1);
    char digits[SignificantDigits];
    int count = 0;
    const char* p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    int exponent = 0;
    // to_chars writes a signed exponent such as "e+02" or "e-05". Only a plus is skipped, because
    // from_chars reads a leading minus but not a plus.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);
    // The value is 0.d1d2... times ten to the power of e.
    const int e = exponent + 1;

    char* o = out;
    if (value < 0)
        *o++ = '-';
    // With 0.00012, the digits are "12" and e is -3, so the result is plain "0.00012". With
    // 0.00005, e is -4, so it falls through to "5E-5".
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *o++ = '0';
            *o++ = decimalPoint;
            for (int i = 0; i < -e; ++i)
                *o++ = '0';
            std::memcpy(o, digits, size_t(count));
            o += count;
        } else if (e < count) {
            std::memcpy(o, digits, size_t(e));
            o += e;
            *o++ = decimalPoint;
            std::memcpy(o, digits + e, size_t(count - e));
            o += count - e;
        } else {
            std::memcpy(o, digits, size_t(count));
            o += count;
            // With 1200, the digits are "12" and e is 4, so two zeros are appended and no point is
            // written.
            for (int i = count; i < e; ++i)
                *o++ = '0';
        }
    } else {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = decimalPoint;
            std::memcpy(o, digits + 1, size_t(count - 1));
            o += count - 1;
        }
        *o++ = 'E';
        // A positive exponent is written without a plus sign, as in 1E20.
        o = std::to_chars(o, out + FloatGeneralMaxChars, exponent).ptr;
    }
    return int(o - out);
}

QString FloatToStrGeneral(double value, QChar decimalPoint)
{
    char text[FloatGeneralMaxChars];
    const int n = FloatToGeneralChars(value, text);
    QString result = QString::fromLatin1(text, n);
    if (decimalPoint != u'.')
        result.replace(u'.', decimalPoint);
    return result;
}

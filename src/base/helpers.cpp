/*
 * Small conversions shared across the program: colours between packed TColor values, QColor,
 * six-digit hex text and names; font sizes to whole points; numbers in the user's locale; quoted
 * comma lists; yes and no texts; and decoding of text files. TColor keeps red in its lowest byte,
 * so the hex text swaps the byte order in both directions. The functions keep no state, except
 * IsInstalledFont, which reads the font list once.
 */
#include "base/helpers.h"

#include <QFontDatabase>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <cmath>

#include "base/numbers.h"
#include "base/basetexts.h"

// A negative TColor yields an invalid QColor; otherwise red is the lowest byte, green the next,
// blue the third, and higher bits are ignored.
QColor ToQColor(TColor c) { return c < 0 ? QColor() : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Alpha is dropped.
TColor FromQColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }

QString ColorToRGBHex(TColor color)
{
    QString h = QString::number(quint32(color), 16).toUpper();
    if (h.size() < 6)
        h = QString(6 - h.size(), QLatin1Char('0')) + h;
    // The hex digits run blue, green, red; swapping the outer pairs gives RRGGBB. For example red
    // 0x0000FF pads to 0000FF and becomes FF0000, and -1 prints as FFFFFFFF, of which this keeps
    // FFFFFF.
    return h.right(2) + h.mid(2, 2) + h.left(2);
}

TColor RGBHexToColor(const QString& text)
{
    // Only the first six characters are read; shorter text gives -1, which ToQColor turns into an
    // invalid colour.
    if (text.size() < 6)
        return -1;
    // Blue, green, red as one hexadecimal number.
    const QString bgr = text.mid(4, 2) + text.mid(2, 2) + text.left(2);
    bool ok = false;
    const uint value = bgr.toUInt(&ok, 16);
    // Non-hex characters among the six, as in GG0000, make the parse fail and also give -1.
    return ok ? TColor(value) : -1;
}

namespace {
// One table row: the packed colour and its two names as C strings; the German one is UTF-8 because
// it holds umlauts.
struct NamedColorEntry {
    TColor color;
    const char* english;
    const char* german;
};
// The platform's named colours in its own order (the first name wins for
// duplicates), with the German names the inspector's colour box shows.
const NamedColorEntry namedColors[] = {
    {MakeColor(0x00, 0x00, 0x00), "Black", "Schwarz"},
    {MakeColor(0x80, 0x00, 0x00), "Maroon", "Braun"},
    {MakeColor(0x00, 0x80, 0x00), "Green", "Grün"},
    {MakeColor(0x80, 0x80, 0x00), "Olive", "Olivgrün"},
    {MakeColor(0x00, 0x00, 0x80), "Navy", "Dunkelblau"},
    {MakeColor(0x80, 0x00, 0x80), "Purple", "Purpur"},
    {MakeColor(0x00, 0x80, 0x80), "Teal", "Grünblau"},
    {MakeColor(0x80, 0x80, 0x80), "Gray", "Grau"},
    {MakeColor(0xC0, 0xC0, 0xC0), "Silver", "Silber"},
    {MakeColor(0xFF, 0x00, 0x00), "Red", "Rot"},
    {MakeColor(0x00, 0xFF, 0x00), "Lime", "Limone"},
    {MakeColor(0xFF, 0xFF, 0x00), "Yellow", "Gelb"},
    {MakeColor(0x00, 0x00, 0xFF), "Blue", "Blau"},
    {MakeColor(0xFF, 0x00, 0xFF), "Fuchsia", "Fuchsie"},
    {MakeColor(0x00, 0xFF, 0xFF), "Aqua", "Aquamarin"},
    {MakeColor(0xFF, 0xFF, 0xFF), "White", "Weiß"},
    {MakeColor(0xC0, 0xDC, 0xC0), "MoneyGreen", "Dollargrün"},
    {MakeColor(0xA6, 0xCA, 0xF0), "SkyBlue", "Himmelblau"},
    {MakeColor(0xFF, 0xFB, 0xF0), "Cream", "Creme"},
    {MakeColor(0xA0, 0xA0, 0xA4), "MedGray", "Mittelgrau"},
};

// Linear search in table order, so the first matching row wins; a colour not in the table gives
// null.
const NamedColorEntry* findNamed(TColor color)
{
    for (const auto& e : namedColors)
        if (e.color == color)
            return &e;
    return nullptr;
}
}  // namespace

QString NamedColor(TColor color)
{
    const auto* e = findNamed(color);
    return e ? QString::fromLatin1(e->english) : QString();
}

QString GermanColorName(TColor color)
{
    const auto* e = findNamed(color);
    return e ? QString::fromUtf8(e->german) : QString();
}

QString ColorRowText(TColor color)
{
    // Seven blanks, the hex, then the English name if the colour has one. Pure red gives FF0000
    // Red after the blanks.
    QString text = QStringLiteral("       ") + ColorToRGBHex(color);
    const QString name = NamedColor(color);
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name;
    return text;
}

// Trimming drops the leading blanks and only six characters are read, so the name that
// ColorRowText appends does not disturb reading back.
TColor ColorFromRowText(const QString& text) { return RGBHexToColor(text.trimmed().left(6)); }

QString CSSUnitSuffix(TSizeUnit unit)
{
    static const char* const suffixes[] = {"em", "px", "%", "pt", "cm", "mm", "in"};
    // Indexed by the enum's integer value, so the entries must stay in the order of TSizeUnit's
    // values.
    return QString::fromLatin1(suffixes[int(unit)]);
}

int SizeToPoints(TSizeUnit unit, double size)
{
    double points = size;
    switch (unit) {
    case TSizeUnit::em: points = size * 12; break;
    case TSizeUnit::px: points = size * 0.75; break;
    case TSizeUnit::percent: points = size / 8.33; break;
    case TSizeUnit::pt: points = size; break;
    case TSizeUnit::cm: points = size * 28.49; break;
    case TSizeUnit::mm: points = size * 2.849; break;
    case TSizeUnit::inch: points = size * 72; break;
    }
    // Rounds half up by adding 0.5 before floor: 2 em gives 24, 1 cm gives 28 (28.49), and 10.5 px
    // (7.875 pt) gives 8.
    return int(std::floor(points + 0.5));
}

bool IsInstalledFont(const QString& family)
{
    // Built on the first call and never refreshed, so fonts installed while the program runs are
    // not seen; the match is exact and case-sensitive.
    static const QSet<QString> families = [] {
        const QStringList list = QFontDatabase::families();
        return QSet<QString>(list.begin(), list.end());
    }();
    return families.contains(family);
}

bool IsValidWName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // ASCII letters and digits only, starting with a letter: Page2 passes, while 2Page, my_page
    // and names with umlauts fail.
    auto letter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name[0]))
        return false;
    for (QChar c : name)
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

bool TryParseInt(const QString& text, int& value)
{
    bool ok = false;
    // Non-numeric or out-of-range text fails and leaves value as it was.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool TryParseUserFloat(const QString& text, double& value)
{
    bool ok = false;
    // Uses the default locale, so in a German locale 1,5 reads as 1.5; a non-finite result is
    // rejected and value keeps its old content.
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(v)) {
        value = v;
        return true;
    }
    return false;
}

QString UserFloatText(double value)
{
    // The locale gives its decimal point as a string; only its first character is passed on.
    return FloatToStrGeneral(value, QLocale().decimalPoint().at(0));
}

QStringList DelimitedTextToList(const QString& text)
{
    QStringList result;
    const int n = text.size();
    int i = 0;
    auto skipBlanks = [&] {
        // Any character up to and including space counts as a blank, so tabs and line breaks also
        // separate items.
        while (i < n && text[i] <= QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quoted item ends at a single quote and takes a doubled quote as one; an unquoted item
        // ends at a blank or comma. Example: a, 'b c','it''s', gives a, b c, it's and a final
        // empty entry, while a,,b gives an empty middle entry.
        if (text[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                        item += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] > QLatin1Char(' ') && text[i] != QLatin1Char(','))
                item += text[i++];
        }
        result.append(item);
        skipBlanks();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            if (i >= n)
                result.append(QString());  // a trailing comma ends with an empty entry
        }
    }
    return result;
}

QString ListToDelimitedText(const QStringList& list)
{
    QStringList parts;
    for (const QString& s : list) {
        // Quotes an item that is empty or holds a blank, control character, comma or quote, so
        // that DelimitedTextToList reads it back unchanged; it's becomes 'it''s', and a list of
        // one empty string becomes two quotes.
        bool quote = s.isEmpty();
        for (QChar c : s)
            if (c <= QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\''))
                quote = true;
        if (quote) {
            QString q = s;
            q.replace(QLatin1Char('\''), QStringLiteral("''"));
            parts.append(QLatin1Char('\'') + q + QLatin1Char('\''));
        } else {
            parts.append(s);
        }
    }
    return parts.join(QLatin1Char(','));
}

QStringList CommaTextToList(const QString& text)
{
    QStringList result;
    // Unlike DelimitedTextToList, there is no quoting and empty entries are dropped: a, ,b gives a
    // and b.
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            result.append(t);
    }
    return result;
}

QString BoolText(bool value) { return value ? texts::Yes : texts::No; }
// Exact, case-sensitive comparison with the German yes word; No, empty text, or the yes word in
// another letter case all count as false.
bool IsYes(const QString& text) { return text == texts::Yes; }

QChar FromWindows1252(uchar byte)
{
    // The range where Windows-1252 differs from Latin-1.
    static const ushort high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Bytes 0x80 to 0x9F go through the 32-entry table, indexed by the byte minus 0x80; every
    // other byte keeps its value as the code point.
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

QString DecodeTextFile(const QByteArray& bytes)
{
    const QByteArrayView bom("\xEF\xBB\xBF");
    // After a UTF-8 byte order mark the rest is taken as UTF-8 without the fallback, so invalid
    // sequences there become replacement characters.
    if (bytes.startsWith(bom))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    // Any invalid UTF-8 sequence makes the whole file fall back to Windows-1252 instead.
    if (!utf8.hasError())
        return text;
    // Each byte maps to exactly one UTF-16 unit, so the string is sized to the byte count and
    // filled in place.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (const char c : bytes)
        *p++ = FromWindows1252(uchar(c));
    return out;
}

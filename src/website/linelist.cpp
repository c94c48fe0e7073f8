/*
 * Builds lines into one shared UTF-8 buffer and writes them out. Each Put reserves bytes at the
 * end of FText through Room and fills them, and Add or Insert then records the new bytes as a
 * span. Lookups and listing read the spans back. WriteTo copies only the spans, so text left
 * behind by a replaced line never reaches the file.
 */
#include "website/linelist.h"

#include <QStringConverter>
#include <charconv>

#include "base/helpers.h"
#include "base/numbers.h"

TLineList::TLineList(std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        Add(QByteArrayView(line));
}

void TLineList::AddLines(const TLineList& other)
{
    for (int i = 0; i < other.Count(); ++i)
        Add(other.Utf8At(i));
}

// Compares UTF-8 bytes and returns the first matching index, or -1.
int TLineList::IndexOf(QStringView line) const
{
    const QByteArray utf8 = line.toUtf8();
    for (int i = 0; i < Count(); ++i)
        if (Utf8At(i) == utf8)
            return i;
    return -1;
}

QStringList TLineList::Lines() const
{
    QStringList lines;
    lines.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        lines.append(At(i));
    return lines;
}

// The caller supplies at least WrittenSize() bytes; each line is followed by CR LF.
char* TLineList::WriteTo(char* out) const
{
    for (const Span& s : FLines) {
        std::memcpy(out, FText.data() + s.Start, size_t(s.Length));
        out += s.Length;
        *out++ = '\r';
        *out++ = '\n';
    }
    return out;
}

void TLineList::Put(QStringView text)
{
    static thread_local QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // Reserves the encoder's worst case, then lowers FSize by the bytes the encoding did not use.
    // The stateless encoder keeps no carry-over between calls, so the one per thread can be
    // reused.
    const qsizetype room = encoder.requiredSpace(text.size());
    char* start = Room(room);
    char* end = encoder.appendToBuffer(start, text);
    FSize -= room - (end - start);
}

void TLineList::Put(qint64 value)
{
    // Any qint64, sign included, fits in 20 characters.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    Append(buf, result.ptr - buf);
}

// Exactly seven bytes: "#" and six hex digits.
void TLineList::Put(TCSSColor color) { WriteCSSColor(Room(7), color.Color); }

void TLineList::Put(TCSSNumber number)
{
    char buf[FloatGeneralMaxChars];
    Append(buf, FloatToGeneralChars(number.Value, buf, '.'));
}

void WriteCSSColor(char* out, TColor color)
{
    out[0] = '#';
    if (quint32(color) > 0xFFFFFF) {
        // Values outside the colour range follow the digit rule of the files.
        const QByteArray digits = ColorToRGBHex(color).toLatin1();
        std::memcpy(out + 1, digits.constData(), 6);
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    const quint32 c = quint32(color);
    // The lowest byte is written first, so the value 0x0000FF becomes "#FF0000".
    for (int i = 0; i < 3; ++i) {
        const quint32 byte = (c >> (8 * i)) & 0xFF;
        out[1 + 2 * i] = hex[byte >> 4];
        out[2 + 2 * i] = hex[byte & 0xF];
    }
}

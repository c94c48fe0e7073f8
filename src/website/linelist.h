#pragma once
// The generator's line lists. A page is hundreds of short lines; keeping them
// as UTF-8 in one buffer of the list, with the position of each line, saves an
// allocation per line and makes writing a file one copy. Lines are built from
// pieces: literals (UTF-8), C strings, strings, integers, and the CSS forms of
// colours and real numbers.

#include <QByteArrayView>
#include <QString>
#include <QStringBuilder>
#include <QStringList>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/types.h"

// A colour written as "#" and the six digits red, green, blue.
struct TCSSColor {
    TColor Color;
};
// A real number in the shortest general form with "." (12, 10.5).
struct TCSSNumber {
    double Value;
};

class TLineList {
public:
    TLineList() = default;
    TLineList(std::initializer_list<const char*> lines);

    // Appends one line made of the pieces (no piece: an empty line).
    template <typename... Pieces>
    void Add(const Pieces&... pieces)
    {
        const qsizetype start = FSize;
        (Put(pieces), ...);
        FLines.push_back({start, FSize - start});
        FLineBytes += FSize - start;
    }
    // Puts a line made of the pieces in front of line index.
    template <typename... Pieces>
    void Insert(int index, const Pieces&... pieces)
    {
        const qsizetype start = FSize;
        (Put(pieces), ...);
        FLines.insert(FLines.begin() + index, Span{start, FSize - start});
        FLineBytes += FSize - start;
    }
    template <typename... Pieces>
    void Replace(int index, const Pieces&... pieces)
    {
        const qsizetype start = FSize;
        (Put(pieces), ...);
        FLineBytes += FSize - start - FLines[size_t(index)].Length;
        FLines[size_t(index)] = Span{start, FSize - start};
    }
    void AddLines(const TLineList& other);
    // Keeps the buffers: the next page needs about as much.
    void Clear()
    {
        FSize = 0;
        FLineBytes = 0;
        FLines.clear();
    }

    int Count() const { return int(FLines.size()); }
    bool IsEmpty() const { return FLines.empty(); }
    QByteArrayView Utf8At(int index) const
    {
        const Span& s = FLines[size_t(index)];
        return QByteArrayView(FText.data() + s.Start, s.Length);
    }
    QString At(int index) const { return QString::fromUtf8(Utf8At(index)); }
    int IndexOf(QStringView line) const;
    bool Contains(QStringView line) const { return IndexOf(line) >= 0; }
    QStringList Lines() const;

    // Bytes of the lines with a CR LF after each.
    qsizetype WrittenSize() const { return FLineBytes + 2 * qsizetype(FLines.size()); }
    // Writes WrittenSize() bytes and returns the end.
    char* WriteTo(char* out) const;

private:
    struct Span {
        qsizetype Start;
        qsizetype Length;
    };

    // Room for n more bytes at the end of the text.
    char* Room(qsizetype n)
    {
        if (FSize + n > qsizetype(FText.size()))
            FText.resize(size_t(qMax(2 * FSize + n, qsizetype(4096))));
        char* p = FText.data() + FSize;
        FSize += n;
        return p;
    }
    void Append(const char* p, qsizetype n) { std::memcpy(Room(n), p, size_t(n)); }

    // Literals: their length is known where they are written.
    template <size_t N>
    void Put(const char (&utf8)[N]) { Append(utf8, qsizetype(N - 1)); }
    // Other C strings (a template, so that literals keep to the one above).
    template <typename T, std::enable_if_t<std::is_same_v<T, const char*>, int> = 0>
    void Put(const T& utf8) { Append(utf8, qsizetype(std::strlen(utf8))); }
    void Put(QByteArrayView utf8) { Append(utf8.data(), utf8.size()); }
    void Put(char c) { *Room(1) = c; }
    void Put(QStringView text);
    void Put(const QString& text) { Put(QStringView(text)); }
    template <typename A, typename B>
    void Put(const QStringBuilder<A, B>& text) { Put(QString(text)); }
    void Put(int value) { Put(qint64(value)); }
    void Put(uint value) { Put(qint64(value)); }
    void Put(qint64 value);
    void Put(TCSSColor color);
    void Put(TCSSNumber number);

    // Its size is the room; FSize bytes are used, FLineBytes of them by the
    // lines (a replaced line leaves its old text behind).
    std::vector<char> FText;
    qsizetype FSize = 0;
    qsizetype FLineBytes = 0;
    std::vector<Span> FLines;
};

// "#" and the six digits of a colour (seven characters).
void WriteCSSColor(char* out, TColor color);

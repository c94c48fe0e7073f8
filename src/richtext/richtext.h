#pragma once
// The formatted text both rich-text areas hold: paragraphs (alignment, bullet)
// of runs with their character formats. Positions count characters of the
// whole text, paragraphs joined by ParagraphBreak, hidden text with its full
// length, so that the link rules can measure link information as it is stored.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

#include "base/types.h"

// Separates two paragraphs in the flat text.
constexpr QChar ParagraphBreak(0x2029);
// A line break inside a paragraph.
constexpr QChar LineBreak(0x2028);
// Stands for a picture.
constexpr QChar ImageChar(0xFFFC);

enum class TParaAlign : quint8 { Left, Center, Right };

// A table row is one paragraph whose tab characters separate its cells;
// neighbouring rows form one table.
constexpr QChar CellBreak(u'\t');

struct TParaFormat {
    TParaAlign Align = TParaAlign::Left;
    bool Bullet = false;
    bool TableRow = false;
    bool operator==(const TParaFormat& o) const
    {
        return Align == o.Align && Bullet == o.Bullet && TableRow == o.TableRow;
    }
    bool operator!=(const TParaFormat& o) const { return !(*this == o); }
};

// Character attributes. An empty font, size 0 and colour -1 stand for the
// area's default, so that text that never got its own follows the default.
struct TCharFormat {
    QString Font;
    int Size = 0;  // half points
    TColor Color = -1;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Protected = false;
    bool Hidden = false;
    QString LinkUrl;  // links of the newer area
    bool LinkNewWindow = false;
    int Image = -1;  // an ImageChar: index into TRichText::Images

    bool operator==(const TCharFormat& o) const;
    bool operator!=(const TCharFormat& o) const { return !(*this == o); }
    // Empty attributes taken from defaults.
    TCharFormat ResolvedBy(const TCharFormat& defaults) const;
    bool IsLink() const { return !LinkUrl.isEmpty(); }
};

struct TRichImage {
    QByteArray Png;
    int Width = 0;  // shown size in pixels
    int Height = 0;
    bool operator==(const TRichImage& o) const { return Png == o.Png && Width == o.Width && Height == o.Height; }
};

struct TTextRun {
    QString Text;
    TCharFormat Format;
    bool operator==(const TTextRun& o) const { return Text == o.Text && Format == o.Format; }
};

// Both are moved in memory as they are (their strings allow it), so that
// the list of a large text grows without being copied.
Q_DECLARE_TYPEINFO(TCharFormat, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TTextRun, Q_RELOCATABLE_TYPE);

struct TParagraph {
    TParaFormat Format;
    QVector<TTextRun> Runs;  // without the paragraph break
};

// Uniformity of an attribute over a range.
enum class TUniform { No, Yes, Mixed };

class TRichText {
public:
    TRichText() : FParas(1) {}

    // Builds the text from its paragraphs (at least one is made) and the
    // pictures its runs refer to.
    static TRichText FromParagraphs(const QVector<TParagraph>& paragraphs, const QVector<TRichImage>& images = {});
    // The runs of every paragraph, each paragraph followed by a run of one
    // ParagraphBreak (none after the last), and a format per paragraph;
    // taken over, not copied: a text read from a large file is not held twice.
    static TRichText FromRuns(QVector<TTextRun>&& runs, QVector<TParaFormat>&& paragraphs);
    // Plain paragraphs, one per line of text.
    static TRichText FromPlainText(const QString& text);
    QVector<TParagraph> Paragraphs() const;
    const QVector<TTextRun>& Runs() const { return FRuns; }

    int Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }
    QString Text() const;
    QString Mid(int start, int length) const;
    int IndexOf(const QString& what, int from = 0) const;
    // The format of the character at pos (the last one's at the end).
    TCharFormat FormatAt(int pos) const;
    TUniform Uniform(int start, int length, const std::function<bool(const TCharFormat&)>& test) const;

    // Line ends in the text become paragraph breaks (in hidden text, carriage
    // returns: hidden text never splits a paragraph).
    void Insert(int pos, const QString& text, const TCharFormat& format);
    void Remove(int start, int length);
    void Format(int start, int length, const std::function<void(TCharFormat&)>& change);

    int ParagraphCount() const { return FParas.size(); }
    int ParagraphAt(int pos) const;
    const TParaFormat& ParagraphFormat(int index) const { return FParas[index]; }
    // Every paragraph touched by the range (the one at start when it is empty).
    void FormatParagraphs(int start, int length, const std::function<void(TParaFormat&)>& change);

    QVector<TRichImage> Images;

    bool operator==(const TRichText& o) const;
    bool operator!=(const TRichText& o) const { return !(*this == o); }

private:
    // Makes a run boundary at pos and returns the index of the run starting there.
    int splitAt(int pos);
    void normalize();

    QVector<TTextRun> FRuns;
    QVector<TParaFormat> FParas;
    int FLength = 0;
};

// Link information of the classic area: the lines "size=", "type=link",
// "url=" and "target=", each ended by a carriage return, "size=" giving the
// length of the whole information.
QString LinkInformation(const QString& url, bool newWindow);
// The length read back after "size=": three characters, only two when the
// first is a digit above 2. -1 when they are no number.
int ReadLinkInfoSize(const QString& text, int afterSizeKey);
struct TLinkInfo {
    QString Url;
    bool NewWindow = false;
};
// Parses one link information; false when it is none.
bool ParseLinkInformation(const QString& info, TLinkInfo& link);

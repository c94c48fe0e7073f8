/*
 * Keeps a formatted text as one flat list of runs, each a string with a single character format,
 * in which paragraphs are separated by ParagraphBreak characters, beside FParas with one paragraph
 * format per paragraph. Insert, Remove and Format first cut runs at the ends of their range with
 * splitAt, change the runs and then call normalize. normalize tidies picture runs, gives each
 * break a plain format, merges neighbouring runs of equal format and recounts FLength. Insert and
 * Remove keep FParas in step by counting the breaks they add or take away at the paragraph found
 * by ParagraphAt before the runs change. The link information helpers build and read the lines of
 * the classic area's links.
 */
#include "richtext/richtext.h"

#include <algorithm>

namespace {

// What a paragraph break keeps of the character before it: its look, but it
// is never part of a link, protected, hidden or a picture.
TCharFormat breakFormat(const TCharFormat& before)
{
    TCharFormat f = before;
    f.Protected = false;
    f.Hidden = false;
    f.LinkUrl.clear();
    f.LinkNewWindow = false;
    f.Image = -1;
    return f;
}

// Text joins the last run when the formats are equal, so neighbouring runs built here always
// differ in format; empty text adds nothing.
void appendRun(QVector<TTextRun>& runs, const QString& text, const TCharFormat& format)
{
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.last().Format == format)
        runs.last().Text += text;
    else
        runs.append({text, format});
}

// Line ends of hidden text become carriage returns; in visible text they
// become `lineEnd`.
QString withLineEnds(QString text, bool hidden, QChar lineEnd)
{
    // The pair is collapsed first so that it makes one line end, not two: "a\r\nb" becomes a, one
    // target character, b, and never an empty paragraph in between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    const QChar target = hidden ? QChar(u'\r') : lineEnd;
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == ParagraphBreak)
            c = target;
    return text;
}

int digits(int n) { return int(QString::number(n).size()); }

// A picture's run holds only its characters (and breaks); any other run
// holds none.
void tidyRun(TTextRun& run, const QVector<TRichImage>& images)
{
    // Only an index into images makes a picture run. The any_of check leaves the string untouched
    // when there is nothing to remove.
    if (run.Format.Image >= 0 && run.Format.Image < images.size()) {
        run.Format.Hidden = false;
        if (std::any_of(run.Text.cbegin(), run.Text.cend(), [](QChar c) { return c != ImageChar && c != ParagraphBreak; }))
            run.Text.removeIf([](QChar c) { return c != ImageChar && c != ParagraphBreak; });
    } else {
        // An index out of range drops the picture, and any ImageChar left without one is removed.
        run.Format.Image = -1;
        if (run.Text.contains(ImageChar))
            run.Text.remove(ImageChar);
    }
}

}  // namespace

// ---------------------------------------------------------------- TCharFormat

bool TCharFormat::operator==(const TCharFormat& o) const
{
    // Every field counts, since normalize merges runs only when this holds.
    return Font == o.Font && Size == o.Size && Color == o.Color && Bold == o.Bold && Italic == o.Italic &&
           Underline == o.Underline && Strike == o.Strike && Protected == o.Protected && Hidden == o.Hidden &&
           LinkUrl == o.LinkUrl && LinkNewWindow == o.LinkNewWindow && Image == o.Image;
}

// Only font, size and colour are filled in; the flags, link and picture stay as they are. For
// example, Size 0 with a default of 24 becomes 24.
TCharFormat TCharFormat::ResolvedBy(const TCharFormat& defaults) const
{
    TCharFormat f = *this;
    if (f.Font.isEmpty())
        f.Font = defaults.Font;
    if (f.Size <= 0)
        f.Size = defaults.Size;
    if (f.Color < 0)
        f.Color = defaults.Color;
    return f;
}

// ---------------------------------------------------------------- TRichText

TRichText TRichText::FromParagraphs(const QVector<TParagraph>& paragraphs, const QVector<TRichImage>& images)
{
    TRichText t;
    t.Images = images;
    // The default constructor made one paragraph format; FParas is rebuilt with one entry per
    // given paragraph.
    t.FParas.clear();
    for (int i = 0; i < paragraphs.size(); ++i) {
        // A break goes before every paragraph but the first, so n paragraphs give n-1 breaks,
        // matching FParas. Its default format is replaced by normalize through breakFormat.
        if (i > 0)
            t.FRuns.append({QString(ParagraphBreak), TCharFormat()});
        for (const TTextRun& run : paragraphs[i].Runs)
            t.FRuns.append({withLineEnds(run.Text, run.Format.Hidden, LineBreak), run.Format});
        t.FParas.append(paragraphs[i].Format);
    }
    // An empty list still gives a text with one paragraph.
    if (t.FParas.isEmpty())
        t.FParas.append(TParaFormat());
    t.normalize();
    return t;
}

TRichText TRichText::FromRuns(QVector<TTextRun>&& runs, QVector<TParaFormat>&& paragraphs)
{
    TRichText t;
    t.FRuns = std::move(runs);
    t.FParas = std::move(paragraphs);
    if (t.FParas.isEmpty())
        t.FParas.append(TParaFormat());
    t.normalize();
    return t;
}

TRichText TRichText::FromPlainText(const QString& text)
{
    TRichText t;
    // Insert turns each line end into a paragraph break and copies paragraph 0's format for every
    // new paragraph.
    t.Insert(0, text, TCharFormat());
    return t;
}

// Each ParagraphBreak met moves on to the next paragraph. This relies on the runs holding exactly
// FParas.size()-1 breaks, which the builders, Insert and Remove keep.
QVector<TParagraph> TRichText::Paragraphs() const
{
    QVector<TParagraph> out(FParas.size());
    int p = 0;
    for (const TTextRun& run : FRuns) {
        int from = 0;
        for (;;) {
            const int brk = int(run.Text.indexOf(ParagraphBreak, from));
            const QString part = run.Text.mid(from, brk < 0 ? -1 : brk - from);
            if (!part.isEmpty())
                out[p].Runs.append({part, run.Format});
            if (brk < 0)
                break;
            ++p;
            from = brk + 1;
        }
    }
    for (int i = 0; i < FParas.size(); ++i)
        out[i].Format = FParas[i];
    return out;
}

QString TRichText::Text() const
{
    QString s;
    s.reserve(FLength);
    for (const TTextRun& run : FRuns)
        s += run.Text;
    return s;
}

// Mid and IndexOf build the whole text on each call.
QString TRichText::Mid(int start, int length) const { return Text().mid(start, length); }

int TRichText::IndexOf(const QString& what, int from) const { return int(Text().indexOf(what, qMax(0, from))); }

TCharFormat TRichText::FormatAt(int pos) const
{
    if (FRuns.isEmpty())
        return TCharFormat();
    // A position at or past the end takes the last character's format. With length 5, pos 5
    // becomes 4.
    pos = qBound(0, pos, FLength - 1);
    int offset = 0;
    for (const TTextRun& run : FRuns) {
        if (pos < offset + run.Text.size())
            return run.Format;
        offset += int(run.Text.size());
    }
    return FRuns.last().Format;
}

TUniform TRichText::Uniform(int start, int length, const std::function<bool(const TCharFormat&)>& test) const
{
    // An empty range tests the format at start, that is, the format text typed there would get.
    if (length <= 0)
        return test(FormatAt(start)) ? TUniform::Yes : TUniform::No;
    const int end = start + length;
    int offset = 0;
    bool any = false;
    bool all = true;
    for (const TTextRun& run : FRuns) {
        const int runEnd = offset + int(run.Text.size());
        // Every run that overlaps [start, end) is tested. For runs "ab" (bold) and "cd" (plain),
        // start 1 length 2 touches both, so a bold test gives Mixed.
        if (runEnd > start && offset < end) {
            const bool yes = test(run.Format);
            any = any || yes;
            all = all && yes;
        }
        offset = runEnd;
        if (offset >= end)
            break;
    }
    return all ? TUniform::Yes : any ? TUniform::Mixed : TUniform::No;
}

// With runs "abc" and "de", pos 4 splits "de" into "d" and "e" and returns 2. pos 3 returns 1
// without splitting, and a pos past the end returns the run count.
int TRichText::splitAt(int pos)
{
    int offset = 0;
    for (int i = 0; i < FRuns.size(); ++i) {
        const int size = int(FRuns[i].Text.size());
        if (pos == offset)
            return i;
        if (pos < offset + size) {
            TTextRun tail{FRuns[i].Text.mid(pos - offset), FRuns[i].Format};
            FRuns[i].Text.truncate(pos - offset);
            FRuns.insert(i + 1, tail);
            return i + 1;
        }
        offset += size;
    }
    return int(FRuns.size());
}

void TRichText::normalize()
{
    // Runs that are whole paragraph breaks or hold none (the runs of text
    // read from a file) are tidied in place, so that a large text is never
    // held twice.
    const bool inPlace = std::all_of(FRuns.cbegin(), FRuns.cend(), [](const TTextRun& run) {
        return run.Text.size() == 1 || !run.Text.contains(ParagraphBreak);
    });
    if (inPlace) {
        qsizetype w = 0;
        for (qsizetype r = 0; r < FRuns.size(); ++r) {
            // The write index w never passes the read index r, so compacting in the same list
            // never overwrites a run not yet read.
            TTextRun run = std::move(FRuns[r]);
            tidyRun(run, Images);
            // A break takes its look from the run written just before it, already merged.
            if (run.Text == ParagraphBreak)
                run.Format = breakFormat(w > 0 ? FRuns[w - 1].Format : TCharFormat());
            // tidyRun can leave a run empty, for example a picture run whose index is out of
            // range.
            if (run.Text.isEmpty())
                continue;
            if (w > 0 && FRuns[w - 1].Format == run.Format)
                FRuns[w - 1].Text += run.Text;
            else
                FRuns[w++] = std::move(run);
        }
        FRuns.resize(w);
        FLength = 0;
        for (const TTextRun& run : std::as_const(FRuns))
            FLength += int(run.Text.size());
        return;
    }
    // Runs that mix breaks with text are split so that every break becomes a run of its own.
    QVector<TTextRun> runs;
    runs.reserve(FRuns.size());
    for (TTextRun run : std::as_const(FRuns)) {
        tidyRun(run, Images);
        const TCharFormat& format = run.Format;
        const QString& text = run.Text;
        int from = 0;
        for (;;) {
            const int brk = int(text.indexOf(ParagraphBreak, from));
            appendRun(runs, text.mid(from, brk < 0 ? -1 : brk - from), format);
            if (brk < 0)
                break;
            const TCharFormat before = runs.isEmpty() ? TCharFormat() : runs.last().Format;
            appendRun(runs, QString(ParagraphBreak), breakFormat(before));
            from = brk + 1;
        }
    }
    FRuns = runs;
    FLength = 0;
    for (const TTextRun& run : FRuns)
        FLength += int(run.Text.size());
}

void TRichText::Insert(int pos, const QString& text, const TCharFormat& format)
{
    pos = qBound(0, pos, FLength);
    // Hidden line ends become carriage returns and so never add paragraphs.
    const QString clean = withLineEnds(text, format.Hidden, ParagraphBreak);
    if (clean.isEmpty())
        return;
    // The paragraph is found before the runs change, while positions still match FParas.
    const int para = ParagraphAt(pos);
    const int breaks = int(clean.count(ParagraphBreak));
    // Each new paragraph copies the format of the one typed into. Inserting "a\nb" into paragraph
    // 2 adds one copy after index 2.
    for (int i = 0; i < breaks; ++i)
        FParas.insert(para + 1, FParas[para]);
    // normalize then merges the new run with neighbours of the same format and splits it at its
    // breaks.
    FRuns.insert(splitAt(pos), {clean, format});
    normalize();
}

void TRichText::Remove(int start, int length)
{
    start = qBound(0, start, FLength);
    length = qBound(0, length, FLength - start);
    if (length == 0)
        return;
    const int para = ParagraphAt(start);
    // The paragraphs that follow the paragraph at start, one per removed break, lose their
    // formats. The text after the range joins the first paragraph, which keeps its format.
    const int breaks = int(Mid(start, length).count(ParagraphBreak));
    FParas.remove(para + 1, breaks);
    const int first = splitAt(start);
    // The second split comes after the first, so the index it returns already counts the run the
    // first one made.
    const int last = splitAt(start + length);
    FRuns.remove(first, last - first);
    normalize();
}

void TRichText::Format(int start, int length, const std::function<void(TCharFormat&)>& change)
{
    start = qBound(0, start, FLength);
    length = qBound(0, length, FLength - start);
    if (length == 0)
        return;
    const int first = splitAt(start);
    const int last = splitAt(start + length);
    // Runs from first to last cover exactly the range, because both ends were split.
    for (int i = first; i < last; ++i)
        change(FRuns[i].Format);
    normalize();
}

int TRichText::ParagraphAt(int pos) const
{
    // Only breaks before pos count, so a position right after a break is in the next paragraph. In
    // "ab¶cd", pos 2 gives 0 and pos 3 gives 1.
    pos = qBound(0, pos, FLength);
    int count = 0;
    int offset = 0;
    for (const TTextRun& run : FRuns) {
        if (offset >= pos)
            break;
        // take stops the count at pos inside the run that holds it.
        const int take = qMin(int(run.Text.size()), pos - offset);
        count += int(QStringView(run.Text).left(take).count(ParagraphBreak));
        offset += int(run.Text.size());
    }
    return qMin(count, int(FParas.size()) - 1);
}

void TRichText::FormatParagraphs(int start, int length, const std::function<void(TParaFormat&)>& change)
{
    const int first = ParagraphAt(start);
    // The range's last character decides, so a range ending just after a break leaves the next
    // paragraph alone. In "ab¶cd", start 0 length 3 changes paragraph 0 only.
    const int last = length > 0 ? ParagraphAt(start + length - 1) : first;
    for (int i = first; i <= last; ++i)
        change(FParas[i]);
}

bool TRichText::operator==(const TRichText& o) const
{
    // FLength is left out because it follows from the runs.
    return FRuns == o.FRuns && FParas == o.FParas && Images == o.Images;
}

// ---------------------------------------------------------------- link information

QString LinkInformation(const QString& url, bool newWindow)
{
    const QChar cr(u'\r');
    const QString rest = QStringLiteral("type=link") + cr + QStringLiteral("url=") + url + cr +
                         (newWindow ? QStringLiteral("target=blank") : QStringLiteral("target=self")) + cr;
    // "size=" and its line end without the number, then the number's digits;
    // when these make the number longer, one more.
    const int total = 6 + int(rest.size());
    // If rest is 40 characters, total is 46, and 46 plus two digits is 48, since "size=48" with
    // its return plus 40 makes 48. If total is 98, the sum is 100, which has three digits, so size
    // becomes 101.
    int size = total + digits(total);
    if (digits(size) > digits(total))
        ++size;
    return QStringLiteral("size=") + QString::number(size) + cr + rest;
}

int ReadLinkInfoSize(const QString& text, int afterSizeKey)
{
    QString n = text.mid(afterSizeKey, 3);
    // "48\rtype" is read as "48". A first digit of 0, 1 or 2 keeps three characters, as in "101".
    if (!n.isEmpty() && n[0] > u'2' && n[0] <= u'9')
        n.truncate(2);
    if (n.isEmpty() || !std::all_of(n.begin(), n.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return -1;
    const int size = n.toInt();
    // Zero is no size either.
    return size > 0 ? size : -1;
}

bool ParseLinkInformation(const QString& info, TLinkInfo& link)
{
    bool isLink = false;
    bool hasUrl = false;
    // Later lines override earlier ones. Url is written even when false is returned, and NewWindow
    // changes only when a target line is present.
    for (const QString& line : info.split(QLatin1Char('\r'))) {
        if (line == QLatin1String("type=link")) {
            isLink = true;
        } else if (line.startsWith(QLatin1String("url="))) {
            link.Url = line.mid(4);
            hasUrl = true;
        } else if (line.startsWith(QLatin1String("target="))) {
            link.NewWindow = line == QLatin1String("target=blank");
        }
    }
    return isLink && hasUrl;
}

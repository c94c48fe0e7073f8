#include "website/rtftohtml.h"

#include <QStringList>
#include <QVector>
#include <utility>

#include "richtext/htmlexport.h"
#include "richtext/richtext.h"

QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker, int from, int& next)
{
    next = -1;
    const int start = int(text.indexOf(startMarker, qMax(0, from)));
    if (start < 0)
        return QString();
    const int end = int(text.indexOf(endMarker, start));
    if (end < 0)
        return QString();
    next = end + int(endMarker.size());
    const int first = start + int(startMarker.size());
    return text.mid(first, qMax(0, end - first));
}

namespace {

enum TSpanProperty { spFont = 1, spColor = 2, spSize = 4 };

// Repairs the nesting of the converter's output. The converter writes its
// tags as the RTF words come: formatting that ends inside a link, a link that
// is only known after its text, a paragraph that starts while text is bold.
// Here inline elements (b, i, u, span, a) that cross each other or a block
// boundary are closed and opened again, a closing tag of an element that is
// not open is dropped, and whatever is open at the end is closed. An inline
// element is opened right before the first text it applies to, so no empty
// elements are written. The text itself is escaped: every "<" starts a tag.
QString nestTags(const QString& raw)
{
    struct TElement {
        QString Name;
        QString OpenTag;
    };
    QVector<TElement> elements;  // every inline element met, by number
    QVector<int> wanted;         // the elements the text is in, outermost first
    QVector<int> open;           // the elements open in the output
    QString out;
    out.reserve(raw.size() + raw.size() / 8);
    auto closeFrom = [&](int keep) {
        while (open.size() > keep)
            out += QStringLiteral("</") + elements[open.takeLast()].Name + QLatin1Char('>');
    };
    auto sync = [&] {
        int common = 0;
        while (common < open.size() && common < wanted.size() && open[common] == wanted[common])
            ++common;
        closeFrom(common);
        for (int k = common; k < wanted.size(); ++k) {
            out += elements[wanted[k]].OpenTag;
            open.append(wanted[k]);
        }
    };
    static const QStringList inlineNames = {QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u"),
                                            QStringLiteral("span"), QStringLiteral("a")};
    const int n = int(raw.size());
    for (int i = 0; i < n;) {
        if (raw[i] != u'<') {
            int end = i;
            while (end < n && raw[end] != u'<')
                ++end;
            sync();
            out += QStringView(raw).mid(i, end - i);
            i = end;
            continue;
        }
        int end = int(raw.indexOf(QLatin1Char('>'), i));
        end = end < 0 ? n : end + 1;
        const QString tag = raw.mid(i, end - i);
        i = end;
        const bool closing = tag.startsWith(QLatin1String("</"));
        int nameEnd = closing ? 2 : 1;
        while (nameEnd < tag.size() && tag[nameEnd].isLetter())
            ++nameEnd;
        const QString name = tag.mid(closing ? 2 : 1, nameEnd - (closing ? 2 : 1)).toLower();
        if (name == QLatin1String("br")) {
            sync();
            out += tag;
        } else if (inlineNames.contains(name)) {
            if (!closing) {
                elements.append({name, tag});
                wanted.append(int(elements.size()) - 1);
                continue;
            }
            for (int k = int(wanted.size()) - 1; k >= 0; --k)
                if (elements[wanted[k]].Name == name) {
                    wanted.remove(k);
                    break;
                }
        } else {
            // A block boundary: inline elements end before it and start again
            // inside the next block, with the next text.
            closeFrom(0);
            out += tag;
        }
    }
    closeFrom(0);
    return out;
}

// Text of the page: markup characters as entities; characters no page can
// hold are left out.
void appendText(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7F && u <= 0x9F))
        return;
    switch (u) {
    case '&': out += QLatin1String("&amp;"); break;
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    default: out += c; break;
    }
}

class TRtfConverter {
public:
    explicit TRtfConverter(const QString& rtf) : FRtf(rtf) {}

    QString Convert(const QString& name)
    {
        int next = -1;
        const QString fontTable = TextBetween(FRtf, QStringLiteral("{\\fonttbl"), QStringLiteral("}}"), 0, next);
        const int afterFonts = next;
        for (int pos = 0;;) {
            const QString font = TextBetween(fontTable, QStringLiteral(" "), QStringLiteral(";"), pos, next);
            if (next < 0)
                break;
            FFonts.append(font);
            pos = next;
        }
        const QString colorTable = TextBetween(FRtf, QStringLiteral("{\\colortbl"), QStringLiteral("}"), 0, next);
        // Without a colour table the text starts after the font table.
        const int scanStart = next >= 0 ? next : qMax(0, afterFonts);
        readColors(colorTable);
        const int deff = int(FRtf.indexOf(QLatin1String("deff")));
        if (deff >= 0) {
            int end = deff + 4;
            while (end < FRtf.size() && FRtf[end].isDigit() && FRtf[end].unicode() < 0x80)
                ++end;
            bool ok = false;
            const int index = FRtf.mid(deff + 4, end - deff - 4).toInt(&ok);
            if (ok && index >= 0 && index < FFonts.size())
                FBaseFont = FFonts[index];
        }
        scan(scanStart);
        flushLinkEnd();
        endTable();
        if (FList)
            endList();

        QString base;
        if (!FBaseFont.isEmpty())
            base += QStringLiteral("font-family:") + FBaseFont + QStringLiteral("; ");
        if (!FBaseSize.isEmpty())
            base += QStringLiteral("font-size:") + FBaseSize + QStringLiteral("pt; ");
        if (!FBaseColor.isEmpty())
            base += QStringLiteral("color:") + FBaseColor + QStringLiteral("; ");
        base.chop(base.endsWith(QLatin1Char(' ')) ? 1 : 0);
        return QStringLiteral("<div id=\"") + name + QStringLiteral("\" style=\"") + EscapeHTMLAttribute(base) +
               QStringLiteral("\">") +
               nestTags(QStringLiteral("<p style=\"margin:0\">") + FOut + QStringLiteral("</p></div>"));
    }

private:
    enum TState { Text, AfterBackslash, InWord, InHex };

    void readColors(const QString& table)
    {
        // Semicolons and blanks both separate entries.
        QString t = table;
        t.replace(QLatin1Char(' '), QLatin1Char(';'));
        for (const QString& raw : t.split(QLatin1Char(';'))) {
            const QString entry = raw.trimmed();
            if (entry.isEmpty())
                continue;
            for (const QString& part : entry.mid(1).split(QLatin1Char('\\'))) {
                for (auto [word, list] : {std::pair{"red", &FRed}, {"green", &FGreen}, {"blue", &FBlue}}) {
                    if (part.startsWith(QLatin1String(word))) {
                        list->append(part.mid(int(qstrlen(word))).toInt());
                        break;
                    }
                }
            }
        }
    }

    void scan(int start)
    {
        TState state = Text;
        QString hex;
        const int n = int(FRtf.size());
        for (int i = start; i < n; ++i) {
            const QChar c = FRtf[i];
            if (FBinSkip > 0) {
                --FBinSkip;
                continue;
            }
            if (FSkip) {
                if (c == u'}') {
                    FSkip = false;
                    state = Text;
                    FWord.clear();
                }
                continue;
            }
            switch (state) {
            case Text:
                if (c == u'\\')
                    state = AfterBackslash;
                else if (c == u'}')
                    FSkip = false;
                else if (c != u'{')
                    content(c);
                break;
            case AfterBackslash:
                if (c == u'\'') {
                    hex.clear();
                    state = InHex;
                } else if (c == u'\\' || c == u'{' || c == u'}') {
                    content(c);
                    state = Text;
                } else {
                    FWord = c;
                    state = InWord;
                }
                break;
            case InWord:
                if (c >= u'a' && c <= u'z') {
                    FWord += c;
                } else if ((c.isDigit() && c.unicode() < 0x80) || c == u'-') {
                    if (FWord.isEmpty() || !FWord.back().isDigit())
                        FWord += QLatin1Char('=');
                    FWord += c;
                } else if (c == u'\'') {
                    handleWord(c);
                    FBinStarted = false;
                    FBinSkip = 0;
                    closeRun();
                    hex.clear();
                    state = InHex;
                } else {
                    handleWord(c);
                    if (FBinStarted) {
                        // The ending character was the first raw byte.
                        FBinStarted = false;
                        closeRun();
                        state = Text;
                    } else if (c == u'\\') {
                        state = InWord;
                        FWord.clear();
                    } else {
                        closeRun();
                        state = Text;
                    }
                }
                break;
            case InHex:
                hex += c;
                if (hex.size() == 2) {
                    bool ok = false;
                    const int code = hex.toInt(&ok, 16);
                    if (ok && code >= 0)
                        content(QChar(code));
                    state = Text;
                }
                break;
            }
        }
    }

    // ------------------------------------------------------------ output

    // Text, line breaks and paragraph markup. Hidden text goes into the
    // link information being read instead.
    void content(QChar c)
    {
        if (FUnicodeSkip > 0) {
            --FUnicodeSkip;
            return;
        }
        if (FHidden) {
            if (c != u'\r' && c != u'\n')
                FInfo += c;
            return;
        }
        enterBlock();
        flushLinkEnd();
        appendText(FOut, c);
    }

    // Markup inside the text (line breaks).
    void markup(const QString& text)
    {
        if (FHidden)
            return;
        enterBlock();
        flushLinkEnd();
        FOut += text;
    }

    // Markup between blocks (paragraphs, lists, tables).
    void block(const QString& text)
    {
        if (FHidden)
            return;
        flushLinkEnd();
        FOut += text;
    }

    // ------------------------------------------------------------ blocks

    // The block text goes into: the cell of a table paragraph, the end of a
    // table the text follows, the list item that is still to be opened.
    void enterBlock()
    {
        if (FInTableParagraph)
            enterCell();
        else if (FTable)
            endTable();
        if (FPendingItem) {
            FPendingItem = false;
            FOut += FItemAlign.isEmpty() ? QStringLiteral("<li>")
                                         : QStringLiteral("<li style=\"text-align: ") + FItemAlign + QStringLiteral("\">");
        }
    }

    void startItem()
    {
        if (FList) {
            // An item without any text still counts.
            block(FPendingItem ? QStringLiteral("<li></li>") : QStringLiteral("</li>"));
        } else {
            // A list is a block of its own, never inside a paragraph.
            block(QStringLiteral("</p><ul style=\"margin:0; padding-left: 1em;\">"));
            FList = true;
        }
        FPendingItem = true;
        FItemAlign.clear();
    }

    void endList()
    {
        block(FPendingItem ? QStringLiteral("</ul><p style=\"margin:0\">") : QStringLiteral("</li></ul><p style=\"margin:0\">"));
        FPendingItem = false;
        FList = false;
    }

    // Rows and cells come from the table words; the table starts with the
    // first text of a table paragraph and ends with the first text after it.
    void enterCell()
    {
        if (!FTable) {
            if (FList)
                endList();
            block(QStringLiteral("</p><table style=\"border-collapse:collapse\">"));
            FTable = true;
            FTableAlign.clear();
        }
        if (!FRowOpen) {
            block(QStringLiteral("<tr>"));
            FRowOpen = true;
        }
        if (!FCellOpen) {
            block(QStringLiteral("<td>"));
            FCellOpen = true;
        }
    }

    void endRow()
    {
        if (FCellOpen)
            block(QStringLiteral("</td>"));
        if (FRowOpen)
            block(QStringLiteral("</tr>"));
        FCellOpen = FRowOpen = false;
    }

    void endTable()
    {
        if (!FTable)
            return;
        endRow();
        // The alignment given inside the table holds for the paragraph after it.
        block(QStringLiteral("</table><p style=\"margin:0") +
              (FTableAlign.isEmpty() ? QString() : QStringLiteral("; text-align: ") + FTableAlign) + QStringLiteral("\">"));
        FAligned = !FTableAlign.isEmpty();
        FTable = false;
    }

    void align(const QString& word)
    {
        if (FList) {
            FItemAlign = word;
        } else if (FTable || FInTableParagraph) {
            FTableAlign = word;
        } else if (word.isEmpty()) {
            block(QStringLiteral("</p><p style=\"margin:0;\">"));
            FAligned = false;
        } else {
            block(QStringLiteral("</p><p style=\"margin:0; text-align: ") + word + QStringLiteral("\">"));
            FAligned = true;
        }
    }

    void flushLinkEnd()
    {
        if (FLinkEndPending) {
            FOut += QStringLiteral("</a>");
            FLinkEndPending = false;
        }
    }

    // ------------------------------------------------------------ links

    void setProtected(bool on)
    {
        if (on == FProtected)
            return;
        FProtected = on;
        if (FHidden)
            return;
        if (on)
            startLinkText();
        else
            FLinkStart = -1;
    }

    void setHidden(bool on)
    {
        if (on == FHidden)
            return;
        FHidden = on;
        if (on) {
            FInfo.clear();
            return;
        }
        TLinkInfo link;
        if (FLinkStart >= 0 && ParseLinkInformation(FInfo, link)) {
            QString anchor = QStringLiteral("<a href=\"") + EscapeHTMLAttribute(link.Url) + QLatin1Char('"');
            if (link.NewWindow)
                anchor += QStringLiteral(" target=\"_blank\"");
            FOut.insert(FLinkStart, anchor + QLatin1Char('>'));
            FLinkEndPending = true;
        }
        FLinkStart = -1;
        FInfo.clear();
        // A link that directly follows another one.
        if (FProtected)
            startLinkText();
    }

    void startLinkText()
    {
        flushLinkEnd();
        FLinkStart = int(FOut.size());
    }

    // ------------------------------------------------------------ words

    static int wordParameter(const QString& word, bool* ok)
    {
        QString digits = word.section(QLatin1Char('='), 1);
        digits.remove(QLatin1Char('='));
        return digits.toInt(ok);
    }

    void handleWord(QChar ending)
    {
        const QString w = FWord;
        FWord.clear();
        if (w.isEmpty())
            return;
        if (w == QLatin1String("par")) {
            if (FHidden)
                FInfo += QLatin1Char('\r');
            else
                markup(QStringLiteral("<br>"));
        } else if (w == QLatin1String("line") || w == QLatin1String("nestrow")) {
            markup(QStringLiteral("<br>"));
        } else if (w == QLatin1String("tab") || w == QLatin1String("nestcell")) {
            // Words on either side of a tab stay apart.
            content(QLatin1Char(' '));
        } else if (w == QLatin1String("qr") || w == QLatin1String("qc")) {
            align(w == QLatin1String("qr") ? QStringLiteral("right") : QStringLiteral("center"));
        } else if (w == QLatin1String("ql")) {
            align(QString());
        } else if (w == QLatin1String("pard")) {
            FInTableParagraph = false;
            if (FList) {
                endList();
                FAligned = false;
            } else if (FAligned && !FTable) {
                block(QStringLiteral("</p><p style=\"margin:0\">"));
                FAligned = false;
            }
        } else if (w == QLatin1String("intbl")) {
            FInTableParagraph = true;
        } else if (w == QLatin1String("cell")) {
            if (!FHidden) {
                enterCell();
                block(QStringLiteral("</td>"));
                FCellOpen = false;
            }
        } else if (w == QLatin1String("row")) {
            if (FTable && !FHidden)
                endRow();
        } else if (w.startsWith(QLatin1String("bin="))) {
            // Raw bytes follow the word; they are no RTF.
            bool ok = false;
            const int count = wordParameter(w, &ok);
            FBinSkip = ok && count > 0 ? count : 0;
            if (FBinSkip > 0 && ending != u' ')
                --FBinSkip;
            FBinStarted = ending != u' ';
        } else if (w == QLatin1String("b")) {
            FOut += QStringLiteral("<b>");
        } else if (w == QLatin1String("b=0")) {
            FOut += QStringLiteral("</b>");
        } else if (w == QLatin1String("i")) {
            FOut += QStringLiteral("<i>");
        } else if (w == QLatin1String("i=0")) {
            FOut += QStringLiteral("</i>");
        } else if (w == QLatin1String("ul")) {
            FOut += QStringLiteral("<u>");
        } else if (w == QLatin1String("ul=0") || w == QLatin1String("ulnone")) {
            FOut += QStringLiteral("</u>");
        } else if (w == QLatin1String("pntext")) {
            // No lists inside table cells: the item's text stays in its cell.
            // A list paragraph after a table ends the table.
            if (!FInTableParagraph) {
                endTable();
                startItem();
            }
            FSkip = true;
        } else if (w == QLatin1String("*")) {
            if (FList)
                FSkip = true;
        } else if (w == QLatin1String("protect") || w == QLatin1String("protect=0")) {
            setProtected(w == QLatin1String("protect"));
        } else if (w == QLatin1String("v") || w == QLatin1String("v=0")) {
            setHidden(w == QLatin1String("v"));
        } else if (w.startsWith(QLatin1String("u="))) {
            // A replacement still owed was a control word.
            FUnicodeSkip = 0;
            bool ok = false;
            const int code = wordParameter(w, &ok);
            if (ok && code >= -32768 && code <= 65535)
                content(QChar(ushort(code < 0 ? code + 65536 : code)));
            // The replacement character follows a blank or backslash; any
            // other ending character was the replacement itself.
            FUnicodeSkip = ending == u' ' || ending == u'\\' ? 1 : 0;
        } else {
            FPending.append(w);
        }
    }

    // ------------------------------------------------------------ spans

    QString propertyStyle(int property) const
    {
        switch (property) {
        case spFont: return QStringLiteral("font-family:") + FFont + QStringLiteral("; ");
        case spColor: return QStringLiteral("color:") + FColor + QStringLiteral("; ");
        default: return QStringLiteral("font-size:") + FSize + QStringLiteral("pt; ");
        }
    }

    QString colorEntry(int index) const
    {
        const int i = index - 1;
        if (i < 0 || i >= FRed.size() || i >= FGreen.size() || i >= FBlue.size())
            return QString();
        auto two = [](int v) { return QString::number(qBound(0, v, 255), 16).toUpper().rightJustified(2, QLatin1Char('0')); };
        return QLatin1Char('#') + two(FRed[i]) + two(FGreen[i]) + two(FBlue[i]);
    }

    void closeRun()
    {
        if (FPending.isEmpty())
            return;
        const QStringList words = FPending;
        FPending.clear();
        QString style;
        int named = 0;
        int differing = 0;
        // One property named by the run: its current value, the base it is
        // measured against, and whether it differs from that base.
        auto apply = [&](int property, const QString& value, QString& current, QString& base) {
            current = value;
            if (base.isEmpty()) {
                base = value;
                return;
            }
            named |= property;
            if (value != base) {
                style += propertyStyle(property);
                differing |= property;
            }
        };
        for (const QString& w : words) {
            const QString key = w.section(QLatin1Char('='), 0, 0);
            bool ok = false;
            const int n = wordParameter(w, &ok);
            if (!ok)
                continue;
            if (key == QLatin1String("cf")) {
                const QString value = colorEntry(n);
                if (!value.isEmpty())
                    apply(spColor, value, FColor, FBaseColor);
            } else if (key == QLatin1String("f")) {
                if (n >= 0 && n < FFonts.size())
                    apply(spFont, FFonts[n], FFont, FBaseFont);
            } else if (key == QLatin1String("fs")) {
                apply(spSize, QString::number(n / 2), FSize, FBaseSize);
            }
        }
        QString closing;
        int lowest = -1;
        for (int level = 0; level < FSpans.size(); ++level)
            if (FSpans[level] & named) {
                lowest = level;
                break;
            }
        if (lowest >= 0) {
            while (FSpans.size() > lowest) {
                const int set = FSpans.takeLast();
                for (int property : {spFont, spColor, spSize})
                    if ((set & property) && !(named & property))
                        style += propertyStyle(property);
                closing = QStringLiteral("</span>") + closing;
            }
        }
        if (differing)
            FSpans.append(differing);
        FOut += closing;
        // A link that ended in this run ends after its spans, before new ones.
        flushLinkEnd();
        if (!style.isEmpty()) {
            style.chop(1);
            FOut += QStringLiteral("<span style=\"") + EscapeHTMLAttribute(style) + QStringLiteral("\">");
        }
    }

    const QString& FRtf;
    QString FOut;
    QStringList FFonts;
    QVector<int> FRed, FGreen, FBlue;
    QString FBaseFont, FBaseSize, FBaseColor;
    QString FFont, FSize, FColor;
    QStringList FPending;
    QVector<int> FSpans;
    QString FWord;
    bool FSkip = false;
    bool FAligned = false;
    bool FList = false;
    bool FPendingItem = false;  // a list item to open before its first text
    QString FItemAlign;         // its alignment word
    bool FInTableParagraph = false;
    bool FTable = false;
    bool FRowOpen = false;
    bool FCellOpen = false;
    QString FTableAlign;
    int FBinSkip = 0;  // raw bytes still to pass over
    bool FBinStarted = false;
    int FUnicodeSkip = 0;
    // Links: where the current link's text starts in the output, the hidden
    // information being read, and an "</a>" owed before the next text.
    bool FProtected = false;
    bool FHidden = false;
    int FLinkStart = -1;
    QString FInfo;
    bool FLinkEndPending = false;
};

}  // namespace

QString RTFToHTML(const QString& rtf, const QString& name) { return TRtfConverter(rtf).Convert(name); }

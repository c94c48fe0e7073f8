/*
 * Tests how rich text becomes HTML. The table-driven convert test appends RTF fragments to a fixed
 * header with two fonts and two colours, runs RTFToHTML and compares the exact markup that div()
 * wraps. randomTextsGiveCleanHtml instead builds paragraphs in the model, writes them with
 * WriteRTF and converts them. It then checks only the tag nesting, with nestingError, and the
 * visible characters, with visibleText. The component tests create text areas on the page that
 * init adds, emit them through a fresh TWebsiteBuilder in emitOne, and compare the HTML and CSS
 * lines. QtTest calls init before each test slot, so each slot starts from a reset project with
 * the one page "Startseite" and a new fake host.
 */
#include "testsupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "richtext/htmlexport.h"
#include "richtext/rtf.h"
#include "sitetest.h"
#include "website/builder.h"
#include "website/rtftohtml.h"

namespace {

// Two fonts and two colours, as the classic area writes them.
const QString Head = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier New;}}"
                                    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}");
// The expected body of every row starts inside this zero-margin paragraph; rows with lists or
// tables show the converter closing it first ("</p><ul ...") and opening a new one afterwards.
const QString Open = QStringLiteral("<p style=\"margin:0\">");
// The last paragraph and the div close together, so an expected body never closes its own last
// paragraph, even after a list or a table.
const QString Close = QStringLiteral("</p></div>");

// Expected converter output for the id "T" that the tests pass to RTFToHTML: the style goes on the
// div, and the body sits between the opening paragraph and the closing pair. classicArea swaps the
// id for the component's name afterwards.
QString div(const QString& style, const QString& body)
{
    return "<div id=\"T\" style=\"" + style + "\">" + Open + body + Close;
}

// Builds a run with a default character format and lets change adjust it; without a callback the
// format stays default, as for the plain "a   b" run in newerAreaPostProcessing.
TTextRun run(const QString& text, std::function<void(TCharFormat&)> change = {})
{
    TTextRun r{text, TCharFormat()};
    // Calling an empty std::function throws std::bad_function_call, so the default argument must
    // be tested first.
    if (change)
        change(r.Format);
    return r;
}

// What is wrong with the nesting of the converter's HTML, or nothing: every
// end tag closes the element opened last, blocks never sit inside inline
// elements or paragraphs, items only in lists, rows in tables, cells in rows.
QString nestingError(const QString& html)
{
    // These elements may sit in a paragraph or in each other; any other element inside one of
    // them, or inside a p, is an error.
    static const QSet<QString> inlines = {"b", "i", "u", "span", "a"};
    QStringList stack;
    // The assignment in the condition moves i to the next '<'; indexOf returns -1 when none is
    // left, which ends the loop.
    for (int i = 0; (i = int(html.indexOf('<', i))) >= 0;) {
        const int end = int(html.indexOf('>', i));
        if (end < 0)
            return "unterminated tag";
        // The text between the brackets, e.g. "span style=..." for a span; the name is its first
        // word, without the slash of an end tag.
        const QString tag = html.mid(i + 1, end - i - 1);
        i = end + 1;
        const bool closing = tag.startsWith('/');
        const QString name = tag.mid(closing ? 1 : 0).section(' ', 0, 0);
        // br is a void element with no end tag, so it is neither checked nor pushed.
        if (name == "br")
            continue;
        // QList::value gives an empty string for index -1, so at the top level parent is "", and a
        // top-level li, tr or td still fails the rule below.
        const QString parent = stack.value(stack.size() - 1);
        if (closing) {
            // An end tag must match the innermost open element: "</b>" while a span opened inside
            // the b is still open is reported here.
            if (parent != name)
                return "</" + name + "> while <" + parent + "> is open";
            stack.removeLast();
            continue;
        }
        // Inline elements may hold only inline elements, so ul, table, p or li inside b, span or p
        // is rejected.
        if (!inlines.contains(name) && (inlines.contains(parent) || parent == "p"))
            return "<" + name + "> inside <" + parent + ">";
        // Each comparison works both ways: li exactly when the parent is ul. So a p directly in a
        // ul fails (name "p" false, parent "ul" true), just as an li outside a list does. The same
        // holds for tr in table and td in tr.
        if ((name == "li") != (parent == "ul") || (name == "tr") != (parent == "table") || (name == "td") != (parent == "tr"))
            return "<" + name + "> inside <" + parent + ">";
        // The whole stack is searched, so a link at any depth inside another link is found.
        if (name == "a" && stack.contains("a"))
            return "a link inside a link";
        stack.append(name);
    }
    // An empty result means the HTML nests; otherwise the names still open are listed, outermost
    // first.
    return stack.isEmpty() ? QString() : "left open: " + stack.join(',');
}

// The text a reader sees, without any white space.
QString visibleText(QString html)
{
    // Tags go first, so text decoded from entities afterwards, such as "<b" from "&lt;b", can
    // never be taken for a tag.
    html.remove(QRegularExpression("<[^>]*>"));
    html.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&nbsp;", " ");
    // "&amp;" is decoded last, so "&amp;lt;" becomes the text "&lt;" and not "<"; this matters for
    // the "&amp;" piece of the random test.
    html.replace("&amp;", "&");
    // Tabs and line breaks come out as blanks or <br>, so the comparisons ignore white space
    // altogether.
    html.removeIf([](QChar c) { return c.isSpace(); });
    return html;
}

}  // namespace

class TestRichTextHtml : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;
    // The fake host that init installs; classicArea sets its LinkDialog so that SetLink gets a
    // fixed address and target.
    TFakeHost* host = nullptr;

    // Emits one component with a builder made on the project's folder and returns the builder's
    // HTML lines; when css is given, it also receives the component's style lines.
    QStringList emitOne(TWPageObject* c, QStringList* css = nullptr)
    {
        TWebsiteBuilder b(Project().FileDir);
        b.EmitComponent(*c);
        if (css)
            *css = b.ComponentStyleLines.Lines();
        return b.HTMLLines.Lines();
    }

private Q_SLOTS:
    void init()
    {
        // A new fake host and an empty project for each slot; the page added here is the
        // "Startseite" that appears in picture paths such as Startseite_Textbereich1.
        host = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        page = qmtest::AddPage("Startseite");
    }

    void textBetween_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("next");
        // from is where the search starts, and next is where the text after the closing delimiter
        // begins. In "a[b]c[d]" from 0 the pair is at 1 and 3, giving "b" and 4; from 4 it is at 5
        // and 7, giving "d" and 8.
        QTest::newRow("first pair") << "a[b]c[d]" << 0 << "b" << 4;
        QTest::newRow("from a later position") << "a[b]c[d]" << 4 << "d" << 8;
        // A missing delimiter yields an empty string with -1 as next.
        QTest::newRow("no start") << "abc]" << 0 << "" << -1;
        QTest::newRow("no end") << "a[bc" << 0 << "" << -1;
        // An empty pair yields "" as well, but with next 2, so callers tell "nothing between" from
        // "not found" by next.
        QTest::newRow("nothing between") << "[]" << 0 << "" << 2;
    }
    void textBetween()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(QString, between);
        QFETCH(int, next);
        int after = 0;
        QCOMPARE(TextBetween(text, "[", "]", from, after), between);
        QCOMPARE(after, next);
    }

    void convert_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("html");
        const QString arial = "font-family:Arial;";
        const QString red = "font-family:Arial; color:#FF0000;";
        // \fs counts half points, so 24 becomes font-size:12pt on the div, and \par gives <br>.
        // \deff0 puts Arial on the div even in rows that never name \f0.
        QTest::newRow("paragraph reset, default font, 24 half points")
            << "\\pard\\f0\\fs24 Wort\\par}" << div("font-family:Arial; font-size:12pt;", "Wort<br>");
        QTest::newRow("bold on and off") << "\\b Fett\\b0  normal}" << div(arial, "<b>Fett</b> normal");
        QTest::newRow("italic and underline")
            << "\\i a\\i0\\ul b\\ulnone c}" << div(arial, "<i>a</i><u>b</u>c");
        // The first colour the text uses becomes the div's colour; a later, different one opens a
        // span.
        QTest::newRow("first colour is the base, the second opens a span")
            << "\\cf1 rot \\cf2 blau}" << div(red, "rot <span style=\"color:#0000FF;\">blau</span>");
        QTest::newRow("back to the base colour closes the span")
            << "\\cf1 a\\cf2 b\\cf1 c}" << div(red, "a<span style=\"color:#0000FF;\">b</span>c");
        // Going back to the base colour closes the colour span and the 15pt span inside it, since
        // tags must nest. The size still in effect is then reopened in a new span for "d".
        QTest::newRow("closing a span re-applies what the run does not name")
            << "\\cf1\\fs24 a\\cf2 b\\fs30 c\\cf1 d}"
            << div("font-family:Arial; font-size:12pt; color:#FF0000;",
                   "a<span style=\"color:#0000FF;\">b<span style=\"font-size:15pt;\">c</span></span>"
                   "<span style=\"font-size:15pt;\">d</span>");
        QTest::newRow("other font") << "\\f1 mono}" << div(arial, "<span style=\"font-family:Courier New;\">mono</span>");
        QTest::newRow("hex escape") << "\\'e4\\'fc}" << div(arial, QString::fromUtf8("äü"));
        // The escape must not be read as part of the preceding control word \b.
        QTest::newRow("hex escape right after a word") << "\\b\\'e4}" << div(arial, QString::fromUtf8("<b>ä</b>"));
        QTest::newRow("escaped braces and backslash") << "\\{x\\}\\\\}" << div(arial, "{x}\\");
        // The \pntext group marks a list item. The list closes the open paragraph, each \par ends
        // an item, and the \pard before "Drei" ends the list and opens a plain paragraph again.
        QTest::newRow("bullet list")
            << "\\pard{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 Eins"
               "\\par{\\pntext\\f0\\'B7\\tab}Zwei\\par\\pard Drei\\par}"
            << div(arial, "</p><ul style=\"margin:0; padding-left: 1em;\"><li>Eins<br></li><li>Zwei<br></li></ul>"
                          "<p style=\"margin:0\">Drei<br>");
        // \qc lasts until \pard: the centred paragraph gets its own p, and "links" after the reset
        // is plain again.
        QTest::newRow("alignment until the next reset")
            << "\\pard\\qc Mitte\\par\\pard links}"
            << div(arial, "</p><p style=\"margin:0; text-align: center\">Mitte<br></p><p style=\"margin:0\">links");
        QTest::newRow("unknown words only join the run") << "\\lang1031 x}" << div(arial, "x");
        // A tab becomes a single blank.
        QTest::newRow("a tab keeps the words apart") << "a\\tab b}" << div(arial, "a b");
        // Characters of the text that mean something in HTML are escaped.
        QTest::newRow("text is no markup") << "a<b & c>}" << div(arial, "a&lt;b &amp; c&gt;");
        QTest::newRow("a NUL never reaches the page") << "a\\'00b}" << div(arial, "ab");
        // \bin3 skips the three raw bytes after its delimiting blank, here '}', '{' and '\', which
        // would otherwise be read as RTF; the brace after them ends the \pict group.
        QTest::newRow("raw bytes after bin are skipped") << "vor {\\pict\\bin3 }{\\}nach}" << div(arial, "vor nach");
        // \trowd starts a row, \cell ends a cell and \row ends the row. The bold turned on in cell
        // B is closed with its cell, the table ends the paragraph, and "C" follows in a new one.
        QTest::newRow("a table") << "\\trowd\\cellx1\\cellx2\\pard\\intbl A\\cell\\b B\\cell\\row\\pard\\b0 C\\par}"
                                 << div(arial, "</p><table style=\"border-collapse:collapse\"><tr><td>A</td><td><b>B</b></td>"
                                               "</tr></table><p style=\"margin:0\">C<br>");
        // Alignment of a list item goes on the li itself.
        QTest::newRow("a centred list item")
            << "\\pard{\\pntext\\'B7\\tab}\\qc Eins\\par\\pard x}"
            << div(arial, "</p><ul style=\"margin:0; padding-left: 1em;\"><li style=\"text-align: center\">Eins<br></li>"
                          "</ul><p style=\"margin:0\">x");
        // A link is a \protect stretch whose visible text is followed by hidden \v text holding
        // key=value lines separated by \par. The anchor sits inside the open <b>, and the hidden
        // information is left out.
        QTest::newRow("a link inside bold text")
            << "\\b vor \\protect L\\v size=36\\par type=link\\par url=a\\par target=self\\par\\protect0\\v0\\b0  nach}"
            << div(arial, "<b>vor <a href=\"a\">L</a></b> nach");
        QTest::newRow("unicode escape with its replacement")
            << "\\u8364?, \\u8364 ?x}" << div(arial, QString::fromUtf8("€, €x"));
        QTest::newRow("hidden text that is no link is left out") << "\\v geheim\\v0 sichtbar}" << div(arial, "sichtbar");
        // Colour and underline that start inside the link open inside the anchor and close with
        // it. \cf1 after the link is the base colour again, so "nach" needs no span.
        QTest::newRow("link: text in an anchor, information dropped")
            << "\\cf1 vor \\protect\\cf2\\ul Link\\v size=44\\par type=link\\par url=index.htm\\par target=self\\par"
               "\\protect0\\v0\\cf1\\ulnone  nach}"
            << div(red, "vor <a href=\"index.htm\"><u><span style=\"color:#0000FF;\">Link</span></u></a> nach");
        // target=blank becomes target="_blank", and the address is escaped like text.
        QTest::newRow("link to a new window, address escaped")
            << "\\protect L\\v size=51\\par type=link\\par url=a\"b<c&d\\par target=blank\\par\\protect0\\v0 x}"
            << div(arial, "<a href=\"a&quot;b&lt;c&amp;d\" target=\"_blank\">L</a>x");
        // The hidden information of "A" ends its link; the visible "B" that follows in the same
        // protected stretch starts the next one.
        QTest::newRow("two links one after the other")
            << "\\protect A\\v size=36\\par type=link\\par url=a\\par target=self\\par\\v0 B\\v size=36\\par type=link"
               "\\par url=b\\par target=self\\par\\protect0\\v0 .}"
            << div(arial, "<a href=\"a\">A</a><a href=\"b\">B</a>.");
        // Without hidden link information, a protected stretch is plain text.
        QTest::newRow("protected text without information is no link")
            << "\\protect fest\\protect0  frei}" << div(arial, "fest frei");
    }
    void convert()
    {
        QFETCH(QString, body);
        QFETCH(QString, html);
        // Every row shares Head, so font and colour numbers mean the same in all of them.
        QCOMPARE(RTFToHTML(Head + body, "T"), html);
    }

    // Random formatted texts through the classic area's RTF and the
    // converter: the tags always nest, and every visible character arrives.
    void randomTextsGiveCleanHtml()
    {
        // A fixed seed gives the same 300 texts on every run, so a failing text comes back on the
        // next run.
        QRandomGenerator rnd(15);
        // The pieces hold markup characters, RTF's special characters, an entity, a tab, a line
        // break, a NUL and non-ASCII characters, and each has to pass WriteRTF and the converter.
        const QStringList pieces = {"Wort", "a<b", "&amp;", "\"x\"", " ", "x\ty", QString(LineBreak), QString(QChar(0)),
                                    "ä", "€", "}{\\", "</p>"};
        const QStringList urls = {"a.htm", "s.htm?a=1&b=2", "x\"y"};
        for (int round = 0; round < 300; ++round) {
            QVector<TParagraph> paragraphs;
            QString expected;
            const int count = 1 + rnd.bounded(6);
            for (int p = 0; p < count; ++p) {
                TParagraph para;
                para.Format.Align = TParaAlign(rnd.bounded(3));
                para.Format.TableRow = rnd.bounded(5) == 0;
                // A paragraph is never both a table row and a bullet item.
                para.Format.Bullet = !para.Format.TableRow && rnd.bounded(3) == 0;
                for (int r = 1 + rnd.bounded(5); r > 0; --r) {
                    TTextRun run{pieces[rnd.bounded(int(pieces.size()))], TCharFormat()};
                    TCharFormat& f = run.Format;
                    f.Bold = rnd.bounded(2);
                    f.Italic = rnd.bounded(3) == 0;
                    f.Underline = rnd.bounded(3) == 0;
                    // Colour, size and font each take TColor(-1), 0 or an empty name half of the
                    // time; otherwise they take one of two colours, size 20 or 30, or Courier New.
                    f.Color = rnd.bounded(2) ? TColor(-1) : MakeColor(rnd.bounded(2) * 255, 0, 255);
                    f.Size = rnd.bounded(2) ? 0 : 20 + 10 * rnd.bounded(2);
                    f.Font = rnd.bounded(2) ? QString() : QStringLiteral("Courier New");
                    para.Runs.append(run);
                    expected += run.Text;
                    // One run in four is followed by a link laid out as convert_data's link rows
                    // read: a protected, underlined "Link" run and a hidden protected run with
                    // LinkInformation. Only "Link" counts as visible text.
                    if (rnd.bounded(4) == 0) {
                        TCharFormat link = f;
                        link.Protected = link.Underline = true;
                        TCharFormat info = link;
                        info.Hidden = true;
                        para.Runs.append({"Link", link});
                        para.Runs.append({LinkInformation(urls[rnd.bounded(3)], rnd.bounded(2)), info});
                        expected += "Link";
                    }
                }
                paragraphs.append(para);
            }
            const TRichText text = TRichText::FromParagraphs(paragraphs);
            const QString html = RTFToHTML(WriteRTF(text, TCharFormat()), "T");
            const QString error = nestingError(html);
            // On failure, the message shows the nesting error followed by the whole HTML.
            QVERIFY2(error.isEmpty(), qPrintable(error + "\n" + html));
            // The converter drops NUL characters and visibleText drops white space, so the
            // expected text loses both.
            expected.removeIf([](QChar c) { return c.isSpace() || c.unicode() == 0; });
            // Escaped pieces such as "a<b" and "&amp;" must come back character for character
            // after decoding.
            QCOMPARE(visibleText(html), expected);
        }
    }

    void withoutColorTableScanStartsAfterTheFonts()
    {
        // Without a \colortbl the search for text begins after the font table; an empty string
        // gives a div with an empty style and an empty body.
        QCOMPARE(RTFToHTML("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}}x\\par}", "T"), div("font-family:Arial;", "x<br>"));
        QCOMPARE(RTFToHTML("", "T"), div("", ""));
    }

    // ------------------------------------------------------------ classic area

    void classicArea()
    {
        // The arguments are left, top, width and height, as top:20px and left:10px in the CSS
        // below show.
        auto* c = static_cast<TWText*>(page->CreateComponent(wotText, page, 10, 20, 200, 80, false));
        // The page's text colour reaches the div's style as color:#333333.
        page->WTextColor = MakeColor(0x33, 0x33, 0x33);
        c->Content.Insert(0, "Hallo Welt", TCharFormat());
        c->Content.Format(0, 5, [](TCharFormat& f) { f.Bold = true; });
        // Selects "Welt", characters 6 to 9, for SetLink. The fake dialog answers "kontakt.htm"
        // with target 1, which the HTML shows as target="_blank".
        c->SelStart = 6;
        c->SelLength = 4;
        host->LinkDialog = [](QString& url, int& target) {
            url = "kontakt.htm";
            target = 1;
            return true;
        };
        c->SetLink();
        QStringList css;
        const QStringList html = emitOne(c, &css);
        QCOMPARE(html.size(), 2);
        // The link text comes out underlined and in a red span inside the anchor, so SetLink also
        // formats the selection; the id is the component's name instead of "T".
        QCOMPARE(html[0], div("font-family:Arial; font-size:12pt; color:#333333;",
                              "<b>Hallo</b> <a href=\"kontakt.htm\" target=\"_blank\"><u>"
                              "<span style=\"color:#FF0000;\">Welt</span></u></a><br>")
                              .replace("\"T\"", "\"Textbereich1\""));
        // The component's box becomes absolute CSS with its own scroll bars; no text colour
        // appears here, since the classic area puts it on the div.
        QCOMPARE(css,
                 QStringList({"#Textbereich1 {", "position:absolute;", "top:20px;", "left:10px;", "width:200px;",
                              "height:80px;", "box-sizing:border-box;", "overflow-x:hidden;", "overflow-y:auto;",
                              "margin:0;", "}", "", "#Textbereich1::-webkit-scrollbar {", "width:12px;",
                              "height:12px;", "}", "", "#Textbereich1::-webkit-scrollbar-track {",
                              "background-color:#F1F1F1;", "}", "", "#Textbereich1::-webkit-scrollbar-thumb {",
                              "background-color:#C1C1C1;", "}", ""}));
    }

    void linkEndsBeforeTheNextTextsFormatting()
    {
        // A red, underlined, protected link with its hidden information is followed directly by
        // blue bold text. The anchor and its span must close before <b> opens, so the bold never
        // reaches into the link.
        TCharFormat link;
        link.Color = MakeColor(0xFF, 0, 0);
        link.Underline = link.Protected = true;
        TCharFormat info = link;
        info.Hidden = true;
        TCharFormat blueBold;
        blueBold.Color = MakeColor(0, 0, 0xFF);
        blueBold.Bold = true;
        const TRichText t = TRichText::FromParagraphs(
            {{{}, {{"a", TCharFormat()}, {"L", link}, {LinkInformation("x", false), info}, {"b", blueBold}}}});
        TCharFormat defaults;
        // A default TCharFormat as the base gives 12pt and color:#000000 on the div, and the final
        // <br> lands inside the last run's b and span.
        QCOMPARE(RTFToHTML(WriteRTF(t, defaults), "T"),
                 div("font-family:Arial; font-size:12pt; color:#000000;",
                     "a<a href=\"x\"><u><span style=\"color:#FF0000;\">L</span></u></a>"
                     "<b><span style=\"color:#0000FF;\">b<br></span></b>"));
    }

    // ------------------------------------------------------------ newer area

    void newerAreaPostProcessing()
    {
        // prj.Site() below names the site folder of this saved project.
        sitetest::TSavedProject prj;
        auto* c = static_cast<TWText2*>(page->CreateComponent(wotText2, page, 5, 6, 300, 100, false));
        // The newer area puts its text colour into the CSS and not on the div, unlike the classic
        // one.
        c->WTextColor = MakeColor(0x11, 0x22, 0x33);
        c->WLinkUnderline = true;
        // A centred paragraph with three runs, and a second paragraph holding a link; the second
        // one's format makes it a list item, as the UL in the output shows.
        c->Content = TRichText::FromParagraphs(
            {{{TParaAlign::Center, false},
              {run("a   b"), run("fett", [](TCharFormat& f) { f.Bold = true; }),
               run("kursiv", [](TCharFormat& f) { f.Italic = true; })}},
             {{TParaAlign::Left, true}, {run("x<y", [](TCharFormat& f) { f.LinkUrl = "s.htm?a=1&b=\"2\""; })}}});
        QStringList css;
        const QStringList html = emitOne(c, &css);
        // html[0] joins its lines with CR LF and uses upper-case tags. Of the three blanks only
        // the last stays a plain blank, the others become &nbsp;, and both the link address and
        // the text are escaped.
        QCOMPARE(html[0].split("\r\n"),
                 QStringList({"<div id=\"Textbereich1\" style=\"font-family:Arial; font-size:12pt\">",
                              "<P style=\"margin:0; text-align:center\">a&nbsp;&nbsp; b<B>fett</B><I>kursiv</I></P>",
                              "<UL style=\"margin:0; padding-left:1.2em\">",
                              "<LI style=\"margin:0\"><A href=\"s.htm?a=1&amp;b=&quot;2&quot;\">x&lt;y</A></LI>",
                              "</UL>", "</div>"}));
        // WLinkUnderline gives the a rule its underline, and rules for the link states follow it.
        QCOMPARE(css,
                 QStringList({"#Textbereich1 {", "position:absolute;", "top:6px;", "left:5px;", "width:300px;",
                              "height:100px;", "box-sizing:border-box;", "overflow-x:hidden;", "overflow-y:auto;",
                              "margin:0;", "color:#112233;", "background-color:#FFFFFF;", "}", "",
                              "#Textbereich1::-webkit-scrollbar {", "width:12px;", "height:12px;", "}", "",
                              "#Textbereich1::-webkit-scrollbar-track {", "background-color:#F1F1F1;", "}", "",
                              "#Textbereich1::-webkit-scrollbar-thumb {", "background-color:#C1C1C1;", "}", "",
                              "#Textbereich1 a {", "text-decoration:underline;", "}", "#Textbereich1 a:link {",
                              "color:#0000FF;", "}", "#Textbereich1 a:visited {", "color:#660066;", "}",
                              "#Textbereich1 a:hover {", "color:#FF9900;", "}", "#Textbereich1 a:focus {",
                              "color:#00FF00;", "}", "#Textbereich1 a:active {", "color:#999999;", "}", ""}));
        // No pictures: no picture folder, and the current folder stays.
        const QString cwd = QDir::currentPath();
        QVERIFY(!QDir(prj.Site() + "/images").exists());
        QCOMPARE(QDir::currentPath(), cwd);
    }

    void newerAreaPictures()
    {
        sitetest::TSavedProject prj;
        auto* c = static_cast<TWText2*>(page->CreateComponent(wotText2, page, 5, 6, 300, 100, false));
        // A 4 × 3 PNG is inserted to be shown at 40 × 30. The IMG carries the shown size, and the
        // file written under the site's images folder, named after page and component, holds the
        // inserted bytes unchanged.
        const QByteArray picture = qmtest::PngPicture(4, 3);
        c->InsertImage(picture, 40, 30);
        const QStringList html = emitOne(c);
        QVERIFY2(html[0].contains("<P style=\"margin:0\"><IMG src=\"images/textbox/Startseite_Textbereich1/image1.png\""
                                  " width=\"40\" height=\"30\"></P>"),
                 qPrintable(html[0]));
        QCOMPARE(qmtest::ReadBytes(prj.Site() + "/images/textbox/Startseite_Textbereich1/image1.png"), picture);
    }

    void exportKeepsBlanksAndMarksEmptyParagraphs()
    {
        // ExportHTML keeps the three blanks as they are, unlike the site, and marks the empty
        // middle paragraph with a <BR>. Paragraphs are separated by CR LF, and the whole text is
        // wrapped in HTML and BODY.
        TRichText t = TRichText::FromPlainText("a   b\n\nc");
        const QString html = ExportHTML(t, {});
        QVERIFY(html.contains("<P style=\"margin:0\">a   b</P>\r\n<P style=\"margin:0\"><BR></P>"));
        QVERIFY(html.startsWith("<HTML><BODY"));
        QVERIFY(html.endsWith("</BODY></HTML>"));
    }
};

QM_TEST_MAIN(TestRichTextHtml)
#include "tst_richtexthtml.moc"

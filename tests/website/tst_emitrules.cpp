/*
 * Tests the helpers that turn page text and label settings into HTML and CSS pieces. They cover
 * line breaks and blank pairs, escaping for elements, attributes and script strings, link and file
 * URLs, colours, font sizes and font family lists, font name checks, alignment words and the CSS
 * lines written for a label. Each data-driven test pairs a *_data method that fills named columns
 * with a same-named method that fetches them per row. The last test resets the project and builds
 * a page and label, so it depends on the test support helpers.
 */
#include "testsupport.h"

#include "base/fonts.h"

#include <QLocale>

#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "website/emitrules.h"

// Registers TSizeUnit as a metatype so addColumn<TSizeUnit> and QFETCH(TSizeUnit, ...) in the font
// size test can store and read it.
Q_DECLARE_METATYPE(TSizeUnit)

class TestEmitRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Blanks go in pairs, each pair becoming " &nbsp;", so four blanks give "a &nbsp; &nbsp;b" and
    // with three the odd blank stays plain: "a &nbsp; b". Only CR LF becomes <br>, while a lone LF
    // passes through. Masking escapes <, > and & but never quotes, and NUL is dropped whether or
    // not masking is on.
    void textToHTML_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<QString>("html");
        QTest::newRow("two blanks and a line break, unmasked")
            << "eins  zwei\r\ndrei" << false << "eins &nbsp;zwei<br>drei";
        QTest::newRow("three blanks") << "a   b" << false << "a &nbsp; b";
        QTest::newRow("four blanks are two pairs") << "a    b" << false << "a &nbsp; &nbsp;b";
        QTest::newRow("markup masked") << "<b>&</b>" << true << "&lt;b&gt;&amp;&lt;/b&gt;";
        QTest::newRow("markup unmasked") << "<b>&</b>" << false << "<b>&</b>";
        QTest::newRow("entity of a masked text is not masked twice") << "a>b" << true << "a&gt;b";
        QTest::newRow("quotes stay") << "\"x\" 'y'" << true << "\"x\" 'y'";
        QTest::newRow("a NUL never reaches the page") << QString("a") + QChar(0) + "b" << false << "ab";
        QTest::newRow("a lone line feed is no line break") << "a\nb" << false << "a\nb";
        QTest::newRow("two line breaks") << "a\r\n\r\nb" << true << "a<br><br>b";
    }
    void textToHTML()
    {
        QFETCH(QString, text);
        QFETCH(bool, mask);
        QFETCH(QString, html);
        QCOMPARE(TextToHTML(text, mask), html);
    }

    // Each helper against the place its text goes; the browser reads every
    // result back as the typed text (the page test shows that).
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("script");
        QTest::newRow("plain text is untouched") << "Grüße" << "Grüße" << "Grüße" << "Grüße";
        QTest::newRow("markup and quotes")
            << "a<b & \"c\" 'd'>" << "a&lt;b &amp; \"c\" 'd'&gt;" << "a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;"
            << "a\\u003Cb \\u0026 \\\"c\\\" \\'d\\'\\u003E";
        QTest::newRow("an entity stays text") << "&amp;" << "&amp;amp;" << "&amp;amp;" << "\\u0026amp;";
        QTest::newRow("end of a script or text area")
            << "</script></textarea>" << "&lt;/script&gt;&lt;/textarea&gt;" << "&lt;/script&gt;&lt;/textarea&gt;"
            << "\\u003C/script\\u003E\\u003C/textarea\\u003E";
        QTest::newRow("line ends and backslashes")
            << "a\r\nb\\c\u2028" << "a\r\nb\\c\u2028" << "a\r\nb\\c\u2028" << "a\\r\\nb\\\\c\\u2028";
        QTest::newRow("controls no page can hold are left out")
            << QString("a") + QChar(0) + "b\x01\x7F" + QChar(0x85) + "\tc" << "ab\tc" << "ab\tc" << "ab\\tc";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, element);
        QFETCH(QString, attribute);
        QFETCH(QString, script);
        QCOMPARE(EscapeHTML(text), element);
        QCOMPARE(EscapeAttribute(text), attribute);
        QCOMPARE(EscapeScriptString(text), script);
        QCOMPARE(TextToHTML(text, true).remove("<br>").remove(" &nbsp;"), QString(element).remove("\r\n"));
    }

    void urls()
    {
        // A typed address keeps working: only what ends an attribute is escaped.
        QCOMPARE(LinkURL("seite.htm?a=1&b=\"2\"#teil"), QStringLiteral("seite.htm?a=1&amp;b=&quot;2&quot;#teil"));
        // A copied file's name is one path segment each.
        QCOMPARE(FileURL("bild#1.png"), QStringLiteral("bild%231.png"));
        // Encoding is per UTF-8 byte, so % becomes %25, the blank %20, ? %3F, and ü %C3%BC. The
        // slashes in the next path stay, keeping its folders apart.
        QCOMPARE(FileURL("50% ?.png"), QStringLiteral("50%25%20%3F.png"));
        QCOMPARE(FileURL("textbox/Seite_Bild/Grüße \"x\".png"),
                 QStringLiteral("textbox/Seite_Bild/Gr%C3%BC%C3%9Fe%20%22x%22.png"));
    }

    // Each channel is written as two upper-case hex digits, zero-padded, so blue 0x0A alone gives
    // "#00000A".
    void colours()
    {
        QCOMPARE(CSSColor(MakeColor(0x12, 0x34, 0x56)), QStringLiteral("#123456"));
        QCOMPARE(CSSColor(MakeColor(0, 0, 0x0A)), QStringLiteral("#00000A"));
        QCOMPARE(CSSColor(clCream), QStringLiteral("#FFFBF0"));
    }

    void fontSizes_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<TSizeUnit>("unit");
        QTest::addColumn<QString>("text");
        // Trailing zeros are dropped, 12.0 giving "12px", and each unit has its own CSS suffix,
        // percent being "%".
        QTest::newRow("half point") << 10.5 << TSizeUnit::pt << "10.5pt";
        QTest::newRow("integral pixels") << 12.0 << TSizeUnit::px << "12px";
        QTest::newRow("percent") << 80.0 << TSizeUnit::percent << "80%";
        QTest::newRow("inch") << 0.25 << TSizeUnit::inch << "0.25in";
        QTest::newRow("em") << 1.2 << TSizeUnit::em << "1.2em";
    }
    void fontSizes()
    {
        QFETCH(double, size);
        QFETCH(TSizeUnit, unit);
        QFETCH(QString, text);
        // The user's decimal comma must not reach the style sheet.
        const QLocale old;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString got = FontSizeText(size, unit);
        QLocale::setDefault(old);
        QCOMPARE(got, text);
    }

    // Every name a quoted CSS string, a generic family last (that of the
    // first family when the list names none), and nothing of a name that
    // could end the string or the rule.
    void fontFamilies_data()
    {
        // A name that fails the check is dropped whole, not cleaned. The rule and markup rows keep
        // only the fallback, and in the string end row "Arial" survives alone. A generic name
        // matches in any case and is written unquoted in lower case, so "SERIF" gives "serif". An
        // empty or unknown list falls back to sans-serif.
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("css");
        QTest::newRow("with its own generic") << QStringList{"Arial", "Times New Roman", "serif"}
                                              << "\"Arial\", \"Times New Roman\", serif";
        QTest::newRow("sans-serif kind") << QStringList{"Arial"} << "\"Arial\", sans-serif";
        QTest::newRow("serif kind") << QStringList{"Georgia"} << "\"Georgia\", serif";
        QTest::newRow("monospace kind") << QStringList{"Courier New"} << "\"Courier New\", monospace";
        QTest::newRow("unknown family") << QStringList{"Keine Schrift"} << "\"Keine Schrift\", sans-serif";
        QTest::newRow("generic in capitals") << QStringList{"SERIF"} << "serif";
        QTest::newRow("empty list") << QStringList{} << "sans-serif";
        QTest::newRow("rule in a name") << QStringList{"x;}body{background:url(//evil.example/a)}"} << "sans-serif";
        QTest::newRow("string end in a name") << QStringList{"Arial", "a\" onload=\""} << "\"Arial\", sans-serif";
        QTest::newRow("markup in a name") << QStringList{"</style><script>"} << "sans-serif";
    }
    void fontFamilies()
    {
        QFETCH(QStringList, fonts);
        QFETCH(QString, css);
        QCOMPARE(FontFamilyList(fonts), css);
    }

    void fontNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        for (const char* good : {"Arial", "Times New Roman", "Noto Sans CJK JP", "Source Sans 3", "M+ 1p", "Font-Awesome"})
            QTest::newRow(good) << QString::fromUtf8(good) << true;
        QTest::newRow("Japanese") << QStringLiteral("ＭＳ ゴシック") << true;
        for (const char* bad : {"", " Arial", "Arial ", "a;b", "a{b", "a}b", "a<b", "a>b", "a\"b", "a'b", "a\\b", "a,b"})
            QTest::newRow(bad) << QString::fromUtf8(bad) << false;
        QTest::newRow("line break") << QStringLiteral("a\nb") << false;
        QTest::newRow("C1 control") << QStringLiteral("a\u0085b") << false;
    }
    void fontNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(IsValidFontName(name), valid);
    }

    void alignmentWords()
    {
        // Justify constants map to the CSS text-align words. tlCenter maps to "middle", the
        // vertical-align keyword, not "center".
        QCOMPARE(QStringList({HAlignWord(taLeftJustify), HAlignWord(taRightJustify), HAlignWord(taCenter)}),
                 QStringList({"left", "right", "center"}));
        QCOMPARE(QStringList({VAlignWord(tlTop), VAlignWord(tlCenter), VAlignWord(tlBottom)}),
                 QStringList({"top", "middle", "bottom"}));
    }

    void textStyleLines_data()
    {
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strike");
        QTest::addColumn<QString>("decoration");
        QTest::newRow("none") << false << false << "text-decoration:none;";
        QTest::newRow("underline") << true << false << "text-decoration:underline;";
        QTest::newRow("strike") << false << true << "text-decoration:line-through;";
        QTest::newRow("both") << true << true << "text-decoration:underline line-through;";
    }
    void textStyleLines()
    {
        QFETCH(bool, underline);
        QFETCH(bool, strike);
        QFETCH(QString, decoration);
        // Resetting first gives every data row a fresh project, so pages added by earlier rows
        // cannot change the result.
        qmtest::ResetProject();
        TWHTMLPage* page = qmtest::AddPage("Startseite");
        // The expected lines read these numbers as height 20, width 100, top 5 and left 7.
        TWLabel label(page, 20, 100, 5, 7);
        label.WUnderline = underline;
        label.WStrikeThrough = strike;
        label.WBold = true;
        label.WFontList = {"Arial", "Times New Roman"};
        TLineList lines;
        AppendPositionLines(lines, label);
        AppendFontLines(lines, label);
        AppendTextLookLines(lines, label);
        // The lines follow the order of the three Append calls: position, then font, then text
        // look. Size 12px, the cream background, left alignment and black text come from the
        // label's defaults, since only bold, the font list and the two line flags are set. Only
        // the last line differs per row.
        QCOMPARE(lines.Lines(), QStringList({"position:absolute;", "top:5px;", "left:7px;", "width:100px;", "height:20px;",
                                     "box-sizing:border-box;", "overflow:hidden;", "margin:0;",
                                     "font-family:\"Arial\", \"Times New Roman\", sans-serif;", "font-size:12px;",
                                     "background-color:#FFFBF0;", "text-align:left;", "color:#000000;",
                                     "font-weight:bold;", "font-style:normal;", decoration}));
    }
};

QM_TEST_MAIN(TestEmitRules)
#include "tst_emitrules.moc"

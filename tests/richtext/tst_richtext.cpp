/*
 * Tests the rich-text model and the formats built on it: editing and formatting of a TRichText,
 * the link-information string, RTF reading and writing, the JSON side file, and the conversion to
 * and from a QTextDocument. Helpers in the anonymous namespace build a sample with every attribute
 * and paragraph form. Other helpers flatten a text into one "|"-joined string, so a failure shows
 * which paragraph differs. Most tests write a text, read it back and compare it with the original
 * both as that string and with ==. Qt Test runs init before each test function, so each one starts
 * with a fresh fake host.
 */
#include "testsupport.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "base/helpers.h"
#include "richtext/htmlexport.h"
#include "richtext/richtext.h"
#include "richtext/richtextjson.h"
#include "richtext/rtf.h"
#include "richtext/textdocument.h"

namespace {

// Returns the base character format (Arial, size 24, color 0), then lets the callback change a
// copy; with no callback the base itself is returned, so fmt() doubles as the area's default
// format passed to WriteRTF.
TCharFormat fmt(const std::function<void(TCharFormat&)>& change = {})
{
    TCharFormat f;
    f.Font = "Arial";
    f.Size = 24;
    f.Color = 0;
    if (change)
        change(f);
    return f;
}

// Differs from fmt() only in Bold, so a bold run never merges with a plain one.
const TCharFormat Bold = fmt([](TCharFormat& f) { f.Bold = true; });

// Every attribute and paragraph form the classic area stores, with the
// characters that need escaping, a link with its information, and empty
// paragraphs (one of them last).
TRichText classicSample()
{
    // The visible link text: red, underlined and protected.
    const TCharFormat link = fmt([](TCharFormat& f) {
        f.Color = MakeColor(0xFF, 0, 0);
        f.Underline = true;
        f.Protected = true;
    });
    // The information run copies the link's look and adds Hidden, so it follows "Link" as hidden
    // text within the same paragraph.
    TCharFormat info = link;
    info.Hidden = true;
    // Each entry pairs a paragraph format with its runs; an empty run list makes an empty
    // paragraph, and the last entry puts one at the end.
    return TRichText::FromParagraphs({
        {{TParaAlign::Left, false},
         {{"Normal {x} \\ ", fmt()},
          {"fett", Bold},
          {"kursiv", fmt([](TCharFormat& f) { f.Italic = true; })},
          {"unter", fmt([](TCharFormat& f) { f.Underline = true; })},
          {"durch", fmt([](TCharFormat& f) { f.Strike = true; })}}},
        {{TParaAlign::Center, false},
         {{QString::fromUtf8("Größe ä€ → 😀\tTab"), fmt([](TCharFormat& f) { f.Size = 31; })},
          {"Courier", fmt([](TCharFormat& f) { f.Font = "Courier New"; })},
          {QString("Zeile") + LineBreak + "zwei", fmt([](TCharFormat& f) { f.Color = MakeColor(1, 2, 3); })}}},
        {{TParaAlign::Right, true}, {{"Punkt eins", fmt()}}},
        {{TParaAlign::Left, true}, {{"Punkt zwei ", fmt()}, {"Link", link}, {LinkInformation("index.htm", false), info}}},
        {{TParaAlign::Left, false}, {}},
        {{TParaAlign::Left, false}, {{"Ende", fmt()}}},
        {{TParaAlign::Left, false}, {}},
    });
}

// Joins each paragraph's run texts, wrapping hidden runs in brackets: "a" plus hidden "x" gives
// "a[x]". Formats other than Hidden do not show, so tests that need them also compare with ==.
QString paragraphsText(const TRichText& t)
{
    QStringList lines;
    for (const TParagraph& p : t.Paragraphs()) {
        QString line;
        for (const TTextRun& r : p.Runs)
            line += r.Format.Hidden ? "[" + r.Text + "]" : r.Text;
        lines << line;
    }
    return lines.join("|");
}

// Paragraphs as a reader sees them, joined by "|": bullets with "• ", table
// rows in angle brackets with their cells joined by " ¦ ".
QString outline(const TRichText& t)
{
    QStringList lines;
    for (const TParagraph& p : t.Paragraphs()) {
        QString line;
        for (const TTextRun& r : p.Runs)
            if (!r.Format.Hidden)
                line += r.Text;
        // "Zeile", LineBreak, "zwei" reads as "Zeile/zwei".
        line.replace(LineBreak, "/");
        if (p.Format.TableRow)
            line = "<" + line.replace(CellBreak, " ¦ ") + ">";
        lines << (p.Format.Bullet ? "• " : "") + line;
    }
    return lines.join("|");
}

// A file the way the editor reads a side file.
QString fixture(const QString& name)
{
    // Reads from the fixtures folder of the source tree, then decodes the bytes as the editor
    // decodes a side file.
    return DecodeTextFile(qmtest::ReadBytes(SRCDIR "/fixtures/" + name));
}

}  // namespace

class TestRichText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { qmtest::InstallFakeHost(); }

    // ------------------------------------------------------------ model

    void insertSplitsParagraphsAndKeepsTheirFormat()
    {
        // Insert at 1 of "x\r\ny\nz" into "abc": both "\r\n" and "\n" count as one break each,
        // giving "ax", "y" and "zbc".
        TRichText t = TRichText::FromPlainText("abc");
        t.FormatParagraphs(0, 0, [](TParaFormat& p) { p.Align = TParaAlign::Right; });
        t.Insert(1, "x\r\ny\nz", Bold);
        QCOMPARE(paragraphsText(t), QString("ax|y|zbc"));
        QCOMPARE(t.ParagraphCount(), 3);
        // Paragraphs made by a split take the format of the paragraph they split, here Right.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(t.ParagraphFormat(i).Align, TParaAlign::Right);
        // Position 1 is the inserted "x", position 0 the original "a".
        QVERIFY(t.FormatAt(1).Bold);
        QVERIFY(!t.FormatAt(0).Bold);

        // Removing breaks merges paragraphs; the first one's format stays.
        t.FormatParagraphs(3, 0, [](TParaFormat& p) { p.Bullet = true; });
        // The model text is a, x, break, y, break, z, b, c; removing 4 characters from 1 leaves
        // "azbc". The bullet set on the "y" paragraph is lost because the first paragraph's format
        // wins.
        t.Remove(1, 4);
        QCOMPARE(paragraphsText(t), QString("azbc"));
        QCOMPARE(t.ParagraphCount(), 1);
        QVERIFY(!t.ParagraphFormat(0).Bullet);
    }

    void hiddenTextNeverSplitsAParagraph()
    {
        TRichText t = TRichText::FromPlainText("ab");
        TCharFormat hidden;
        hidden.Hidden = true;
        hidden.Protected = true;
        // Breaks inside hidden text become "\r" within the run, "\r\n" collapsing to one, so
        // "x\ny\r\n" adds four characters and no paragraph.
        t.Insert(1, "x\ny\r\n", hidden);
        QCOMPARE(t.ParagraphCount(), 1);
        QCOMPARE(t.Text(), QString("ax\ry\rb"));
        // A break typed after hidden text is neither hidden nor protected.
        t.Insert(5, "\n", TCharFormat());
        QCOMPARE(t.ParagraphCount(), 2);
        // Position 5 is just after the hidden run; the break inserted there must not inherit
        // Hidden or Protected from it.
        const TCharFormat brk = t.FormatAt(t.Text().indexOf(ParagraphBreak));
        QVERIFY(!brk.Hidden && !brk.Protected);
    }

    void formatAndUniformity()
    {
        TRichText t = TRichText::FromPlainText("abcdef");
        // Bolding "cd" splits "abcdef" into ab, cd and ef.
        t.Format(2, 2, [](TCharFormat& f) { f.Bold = true; });
        QCOMPARE(t.Runs().size(), 3);
        auto bold = [](const TCharFormat& f) { return f.Bold; };
        // Range 2..3 is all bold, 1..2 covers "b" and "c", and 4..5 is all plain.
        QCOMPARE(t.Uniform(2, 2, bold), TUniform::Yes);
        QCOMPARE(t.Uniform(1, 2, bold), TUniform::Mixed);
        QCOMPARE(t.Uniform(4, 2, bold), TUniform::No);
        // Once every run has the same format the neighbours merge into one.
        t.Format(0, 6, [](TCharFormat& f) { f.Bold = true; });
        QCOMPARE(t.Runs().size(), 1);
    }

    // ------------------------------------------------------------ link information

    void linkInformationLength_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("newWindow");
        QTest::addColumn<int>("size");
        // The size field counts the whole string, its own digits included. 64 'a' give 99; one
        // more 'a' would give 100 but the number then has three digits, hence 101. A new window
        // adds one character.
        QTest::newRow("index.htm, same window") << "index.htm" << false << 44;
        QTest::newRow("new window is one longer") << "index.htm" << true << 45;
        QTest::newRow("number one digit longer: one more") << QString(65, 'a') << false << 101;
        QTest::newRow("just below that") << QString(64, 'a') << false << 99;
        QTest::newRow("longest address the dialog takes") << QString(262, 'a') << true << 299;
    }
    void linkInformationLength()
    {
        QFETCH(QString, url);
        QFETCH(bool, newWindow);
        QFETCH(int, size);
        const QString info = LinkInformation(url, newWindow);
        QCOMPARE(info.size(), size);
        QVERIFY(info.startsWith("size=" + QString::number(size) + "\rtype=link\rurl=" + url + "\rtarget="));
        // Offset 5 is just past "size=".
        QCOMPARE(ReadLinkInfoSize(info, 5), size);
        TLinkInfo link;
        // Parsing recovers the address and the window choice that were written.
        QVERIFY(ParseLinkInformation(info, link));
        QCOMPARE(link.Url, url);
        QCOMPARE(link.NewWindow, newWindow);
    }

    void readLinkInfoSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::newRow("two digits above 29") << "size=44\r" << 44;
        QTest::newRow("three digits") << "size=101\r" << 101;
        QTest::newRow("largest") << "size=299\r" << 299;
        // A two-digit number must start with 3 to 9. A first digit of 1 or 2 means three digits,
        // so "25" followed by "\r" is rejected.
        QTest::newRow("a first digit up to 2 takes three") << "size=25\r" << -1;
        QTest::newRow("no number") << "size=x4\r" << -1;
        QTest::newRow("nothing after the key") << "size=" << -1;
    }
    void readLinkInfoSize()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QCOMPARE(ReadLinkInfoSize(text, 5), size);
    }

    // ------------------------------------------------------------ RTF

    void rtfRoundTrip()
    {
        const TRichText sample = classicSample();
        // fmt() is the area's default format; runs that match it are written relative to it.
        const QString rtf = WriteRTF(sample, fmt());
        const TRichText back = ReadRTF(rtf);
        QCOMPARE(paragraphsText(back), paragraphsText(sample));
        QVERIFY(back == sample);
        // Written again it is the same file.
        QCOMPARE(WriteRTF(back, fmt()), rtf);
        // Only ASCII in the file: Latin-1 as hex, beyond it as Unicode escapes.
        for (const QChar c : rtf)
            QVERIFY2(c.unicode() < 0x80 && c != u'\n', qPrintable(rtf));
        QVERIFY(rtf.contains("\\'e4") && rtf.contains("\\u8364?") && rtf.contains("\\u-10179?"));
    }

    void rtfDefaultsResolved()
    {
        // Text that leaves its look to the area takes the area's look.
        TCharFormat defaults = fmt([](TCharFormat& f) { f.Color = MakeColor(0x11, 0x22, 0x33); });
        // The plain text's run leaves its look to the area, so it reads back with exactly the
        // defaults, color included.
        const TRichText back = ReadRTF(WriteRTF(TRichText::FromPlainText("x"), defaults));
        QCOMPARE(back.FormatAt(0), defaults);
        // An empty text writes a file that reads back as empty.
        QCOMPARE(ReadRTF(WriteRTF(TRichText(), defaults)).Length(), 0);
    }

    void rtfFromElsewhere()
    {
        // Groups, a field, a picture and unknown destinations, as other writers make them.
        const QString rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}\r\n"
            "{\\colortbl ;\\red0\\green0\\blue255;}{\\*\\generator Riched20;}{\\stylesheet{\\s0 Normal;}}\r\n"
            "\\viewkind4\\uc1\\pard\\f0\\fs20 Ein {\\b fettes} Wort\\'80\\~x\\par\r\n"
            "\\pard\\qc{\\field{\\*\\fldinst HYPERLINK \"x.htm\"}{\\fldrslt \\cf1\\f1 Kontakt}}{\\pict\\pngblip 89504e}\\par\r\n"
            "}\r\n";
        // The field instruction, the picture, the generator and the stylesheet are skipped. "\'80"
        // is read through code page 1252 and "\~" becomes a non-breaking space.
        const TRichText t = ReadRTF(rtf);
        QCOMPARE(paragraphsText(t), QString::fromUtf8("Ein fettes Wort€\u00A0x|Kontakt"));
        const QVector<TParagraph> p = t.Paragraphs();
        QCOMPARE(p[0].Runs[1].Text, QString("fettes"));
        QVERIFY(p[0].Runs[1].Format.Bold);
        QVERIFY(!p[0].Runs[2].Format.Bold);
        // The value after \fs is kept as it stands.
        QCOMPARE(p[0].Runs[0].Format.Size, 20);
        QCOMPARE(p[1].Format.Align, TParaAlign::Center);
        // The field result's run takes \f1 and \cf1 from the tables. The color table's first entry
        // is empty, so entry 1 is 0,0,255.
        QCOMPARE(p[1].Runs[0].Format.Font, QString("Times New Roman"));
        QCOMPARE(p[1].Runs[0].Format.Color, MakeColor(0, 0, 0xFF));
    }

    // Files of word processors and other RTF tools (see fixtures/README):
    // each text in its code page, cells apart, tabs kept, numbers of
    // numbered lists kept, bullets as bullets, raw bytes after \bin skipped.
    void rtfFromOtherPrograms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("paragraphs");
        const QString languages = QString::fromUtf8("Grüße aus Köln – „Anführung“ 10 €|Привет, мир|Zażółć gęślą jaźń|"
                                                    "Καλημέρα κόσμε|日本語のテキスト|");
        const QString table = "<Zelle A1 ¦ Zelle B1>|<Zelle A2 ¦ Zelle B2>|";
        // The writers differ in list handling. AbiWord's rows keep only the tab of each list text,
        // with no number or bullet. Pandoc separates cells with spaces and adds an empty paragraph
        // before "Ende".
        QTest::newRow("LibreOffice") << "libreoffice.rtf"
                                     << languages + "Name\tWert\tEinheit|1. Erster Punkt|2. Zweiter Punkt|• Apfel|• Birne|"
                                            + table + "Ende";
        QTest::newRow("AbiWord") << "abiword.rtf"
                                 << languages + "Name\tWert\tEinheit|\tErster Punkt|\tZweiter Punkt|\tApfel|\tBirne|"
                                        + table + "Ende";
        QTest::newRow("pandoc") << "pandoc.rtf"
                                << languages + QString::fromUtf8("Name Wert Einheit|1.\tErster Punkt|2.\tZweiter Punkt|"
                                                                 "•\tApfel|•\tBirne|")
                                       + table + "|Ende";
        QTest::newRow("Cyrillic code page")
            << "cp1251.rtf" << QString::fromUtf8("Привет, мир!|Съешь же ещё этих мягких французских булок");
        QTest::newRow("Central European code page") << "cp1250.rtf" << QString::fromUtf8("Zażółć gęślą jaźń|Łódź");
        QTest::newRow("Greek code page") << "cp1253.rtf" << QString::fromUtf8("Καλημέρα κόσμε|Ελληνικά");
        QTest::newRow("Japanese font in a Western document")
            << "cp932.rtf" << QString::fromUtf8("Grüße € 日本語のテキスト Ende|ソフトウェア");
        QTest::newRow("Chinese code page") << "cp936.rtf" << QString::fromUtf8("中文文本");
        // Second bytes that are a backslash or a brace (ソ, 表, 本) before tabs.
        const QString japanese = QString::fromUtf8("日本語のテキスト\tタブの後\t表示|会社名\t住所\t電話番号|"
                                                   "ソフトウェアの開発、\t表計算\t能力|申込の表\t十\t予定のソ|");
        QTest::newRow("AbiWord in Shift-JIS with tabs") << "abiword-sjis.rtf" << japanese;
        QTest::newRow("Shift-JIS, second bytes as they are") << "sjis-rawtrail.rtf" << japanese;
        QTest::newRow("Shift-JIS, raw bytes") << "sjis-raw.rtf" << japanese;
        // The two spaces around the skipped picture bytes both remain.
        QTest::newRow("raw bytes after bin") << "bin.rtf" << "Vor dem Bild  nach dem Bild";
    }
    void rtfFromOtherPrograms()
    {
        QFETCH(QString, file);
        QFETCH(QString, paragraphs);
        const TRichText t = ReadRTF(fixture(file));
        QCOMPARE(outline(t), paragraphs);
        // What the classic area then stores reads back the same.
        QCOMPARE(outline(ReadRTF(WriteRTF(t, fmt()))), paragraphs);
    }

    void rtfTableRowsAndListTexts()
    {
        // A row's cells may hold lines, tabs and formatting; a list text that
        // is a symbol makes a bullet, any other is kept as text.
        const TRichText t = ReadRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                                    "\\trowd\\cellx100\\cellx200\\pard\\intbl a\\tab b\\par c\\cell\\b d\\b0\\cell\\row"
                                    "\\pard{\\listtext\\f1 \\'b7\\tab}\\ls1 Punkt\\par"
                                    "\\pard\\ls1{\\listtext iv.\\tab}R\\'f6misch\\par}");
        QCOMPARE(outline(t), QString::fromUtf8("<a b/c ¦ d>|• Punkt|iv. Römisch"));
        // "\b d" in the second cell makes the row's last run bold; the check after writing shows
        // the bold survives too.
        QVERIFY(t.Paragraphs()[0].Runs.last().Format.Bold);
        const TRichText back = ReadRTF(WriteRTF(t, fmt()));
        QCOMPARE(outline(back), outline(t));
        QVERIFY(back.Paragraphs()[0].Format.TableRow && back.Paragraphs()[0].Runs.last().Format.Bold);
    }

    void rtfPlainTextAndDamage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("paragraphs");
        // Text without an RTF header is read as plain lines.
        QTest::newRow("plain text from an older file") << "Zeile1\r\nZeile2" << "Zeile1|Zeile2";
        // Extra closing braces and an unclosed group keep all the text.
        QTest::newRow("unbalanced groups") << "{\\rtf1 a}}}{b" << "ab";
        // An escape cut off at the end is dropped and the text before it kept.
        QTest::newRow("cut off in an escape") << "{\\rtf1 a\\'e" << "a";
        // Out-of-range numbers in control words are ignored without losing "a" or "b".
        QTest::newRow("huge numbers") << "{\\rtf1\\fs99999999999\\u99999999 a\\cf77 b}" << "ab";
    }
    void rtfPlainTextAndDamage()
    {
        QFETCH(QString, text);
        QFETCH(QString, paragraphs);
        QCOMPARE(paragraphsText(ReadRTF(text)), paragraphs);
    }

    // ------------------------------------------------------------ JSON side file

    void jsonRoundTrip()
    {
        TRichText t = classicSample();
        // Picture 0, which the ImageChar inserted next refers to through Image = 0.
        t.Images.append({qmtest::PngPicture(3, 2), 30, 20});
        t.Insert(2, QString(ImageChar), fmt([](TCharFormat& f) { f.Image = 0; }));
        t.Format(0, 2, [](TCharFormat& f) {
            f.LinkUrl = "https://example.com/?a=1&b=2";
            f.LinkNewWindow = true;
        });
        TCharFormat open;  // everything left to the area
        open.Italic = true;
        t.Insert(0, "offen", open);
        TRichText back;
        QVERIFY(ReadRichTextJSON(WriteRichTextJSON(t), back));
        QVERIFY(back == t);
        // Font and Color that were never set stay unset (empty and -1) after the round trip rather
        // than becoming defaults.
        QCOMPARE(back.FormatAt(0).Font, QString());
        QCOMPARE(back.FormatAt(0).Color, -1);
    }

    void jsonReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("paragraphs");
        QTest::newRow("the first form")
            << R"({"format":"quillmere-richtext","version":1,"paragraphs":[{"runs":[{"text":"Hallo","bold":true}]}]})"
            << true << "Hallo";
        // Unknown keys and a later version are accepted; an empty paragraph object gives an empty
        // paragraph.
        QTest::newRow("a later version: what is known is read")
            << R"({"format":"quillmere-richtext","version":7,"paragraphs":[{"runs":[{"text":"a","glow":1}]},{}]})"
            << true << "a|";
        // A run naming picture 3 when there are no pictures is dropped.
        QTest::newRow("a picture that is not there is left out")
            << R"({"paragraphs":[{"runs":[{"text":"x"},{"image":3}]}]})" << true << "x";
        // On each failure the test also expects the text to stay empty.
        QTest::newRow("damaged") << R"({"paragraphs":[)" << false << "";
        QTest::newRow("another format") << R"({"format":"other","paragraphs":[]})" << false << "";
        QTest::newRow("no paragraphs") << R"({"version":1})" << false << "";
    }
    void jsonReading()
    {
        QFETCH(QString, json);
        TRichText t;
        QFETCH(bool, ok);
        QCOMPARE(ReadRichTextJSON(json, t), ok);
        QFETCH(QString, paragraphs);
        QCOMPARE(paragraphsText(t), paragraphs);
    }

    // ------------------------------------------------------------ editor document

    void documentRoundTrip()
    {
        TRichText t = classicSample();
        t.Images.append({qmtest::PngPicture(5, 5), 10, 10});
        t.Insert(0, QString(ImageChar), fmt([](TCharFormat& f) { f.Image = 0; }));
        // Links of the newer area: their look in the document is the area's.
        t.Insert(0, "web", fmt([](TCharFormat& f) {
                     f.LinkUrl = "w.htm";
                     f.Color = -1;
                 }));
        QTextDocument doc;
        // Runs with Color -1 take the given link look, blue and underlined. false loads the
        // document without an undo step, which the last check confirms.
        RichTextToDocument(t, doc, {MakeColor(0, 0, 0xFF), true}, false);
        // The first fragment of the first block is "web".
        const QTextCharFormat shown = doc.begin().begin().fragment().charFormat();
        QCOMPARE(shown.foreground().color(), QColor(Qt::blue));
        QVERIFY(shown.fontUnderline());
        const TRichText back = RichTextFromDocument(doc);
        QCOMPARE(paragraphsText(back), paragraphsText(t));
        // Reading back recovers hidden runs, pictures and link data, so the whole text is equal.
        QVERIFY(back == t);
        QVERIFY(!doc.isUndoAvailable());
    }

    void documentPositions()
    {
        TRichText t = TRichText::FromPlainText("ab");
        TCharFormat hidden;
        hidden.Hidden = true;
        t.Insert(1, "12345", hidden);  // a12345b: the hidden run is one object in the document
        // The five hidden characters span model positions 1 to 6 but only one position in the
        // document. Model 6, just past them, maps to document 2, and model 7 to 3.
        const QList<QPair<int, int>> pairs = {{0, 0}, {1, 1}, {6, 2}, {7, 3}};
        for (const auto& [model, document] : pairs) {
            QCOMPARE(ModelToDocumentPosition(t, model), document);
            QCOMPARE(DocumentToModelPosition(t, document), model);
        }
        QCOMPARE(ModelToDocumentPosition(t, 3), 2);  // inside the hidden run: after its object
        QTextDocument doc;
        RichTextToDocument(t, doc, {}, false);
        QCOMPARE(doc.characterCount(), 4);  // a, the object, b and the final paragraph end
    }

    void formattingCommandIsOneUndoStep()
    {
        QTextDocument doc;
        RichTextToDocument(TRichText::FromPlainText("eins"), doc, {}, false);
        TRichText bold = TRichText::FromPlainText("eins");
        bold.Format(0, 4, [](TCharFormat& f) { f.Bold = true; });
        // true makes the replacement one undoable step.
        RichTextToDocument(bold, doc, {}, true);
        QVERIFY(RichTextFromDocument(doc).FormatAt(0).Bold);
        // A single undo restores the plain text. No step is left after it because the first load
        // used false.
        doc.undo();
        QCOMPARE(RichTextFromDocument(doc), TRichText::FromPlainText("eins"));
        QVERIFY(!doc.isUndoAvailable());
    }
};

QM_TEST_MAIN(TestRichText)
#include "tst_richtext.moc"

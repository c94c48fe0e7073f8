/*
 * Checks, one component kind at a time, the HTML and CSS lines the website builder writes for a
 * single page object, comparing them line by line with expected lists. Before each test, init
 * resets the project and adds one page. add creates components on that page, by default at left
 * 10, top 20, 100 by 50. emitOne runs a fresh builder over one component and returns its HTML and
 * component style lines. Expected CSS is assembled from shared pieces (boxLines, fieldStyle,
 * scrollBarBlocks, frameLines), so the tests fix the exact order in which the builder writes its
 * properties. Image tests save the project and write real PNG files so the builder can read
 * picture sizes and copy files into the site's image folder.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include "model/formcomponents.h"
#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "sitetest.h"
#include "website/builder.h"

// Registered so these enum types can be QTest data columns: addColumn and QFETCH need a registered
// metatype, which is why the other enums below travel as int instead.
Q_DECLARE_METATYPE(TEditMode)
Q_DECLARE_METATYPE(TWrapMode)

namespace {

// The two line lists one emission yields. Page-level HTML and styles are not part of it, only what
// the component itself adds.
struct Output {
    QStringList html;
    QStringList css;
};

// What one component writes, without the page around it.
Output emitOne(TWPageObject* c)
{
    // A new builder on every call, so lines from earlier calls never pile up and each call emits,
    // and copies pictures, anew.
    TWebsiteBuilder b(Project().FileDir);
    b.EmitComponent(*c);
    return {b.HTMLLines.Lines(), b.ComponentStyleLines.Lines()};
}

// The new object is cast to T without a check, so the caller must pass a kind that matches T.
// Without a container it goes straight onto the page. The default geometry is the one boxLines(10,
// 20, 100, 50) expects in most tests.
template <class T>
T* add(TWHTMLWindow* page, TWebObjectType kind, int left = 10, int top = 20, int w = 100, int h = 50,
       TWObject* container = nullptr)
{
    return static_cast<T*>(page->CreateComponent(kind, container ? container : page, left, top, w, h, false));
}

// The box lines: the drawn box, its border inside it, and what it shows of
// content that does not fit.
QStringList boxLines(int left, int top, int w, int h, bool scroll = false)
{
    // Top comes before left. With scroll, horizontal overflow is hidden and vertical overflow
    // scrolls, as for memos, lists and tables. Example: boxLines(3, 4, 80, 90) gives "top:4px;"
    // then "left:3px;", "width:80px;", "height:90px;".
    return QStringList{"position:absolute;", "top:" + QString::number(top) + "px;", "left:" + QString::number(left) + "px;",
                       "width:" + QString::number(w) + "px;", "height:" + QString::number(h) + "px;",
                       "box-sizing:border-box;"} +
           (scroll ? QStringList{"overflow-x:hidden;", "overflow-y:auto;"} : QStringList{"overflow:hidden;"}) +
           QStringList{"margin:0;"};
}

// The full rule block of a freshly created field with its default font, background and text
// colour. The look lines go in just before the closing brace, followed by the blank line every
// block ends with. A test that changes font or colours cannot use it.
const QStringList fieldStyle(const QString& name, int left, int top, int w, int h, const QStringList& look = {},
                             bool scroll = false)
{
    return QStringList{"#" + name + " {"} + boxLines(left, top, w, h, scroll) +
           QStringList{"font-family:\"Arial\", sans-serif;", "font-size:12px;", "background-color:#FFFBF0;",
                       "text-align:left;", "color:#000000;", "font-weight:normal;", "font-style:normal;",
                       "text-decoration:none;"} +
           look + QStringList{"}", ""};
}

// Three blocks (bar size, track, thumb), each closed and followed by a blank line, as the builder
// writes them after every scrolling box.
const QStringList scrollBarBlocks(const QString& selector)
{
    return {selector + "::-webkit-scrollbar {", "width:12px;", "height:12px;", "}", "",
            selector + "::-webkit-scrollbar-track {", "background-color:#F1F1F1;", "}", "",
            selector + "::-webkit-scrollbar-thumb {", "background-color:#C1C1C1;", "}", ""};
}

// The one-pixel frame the builder draws on fields such as inputs, memos, lists and buttons.
const QStringList frameLines{"border:1px solid #767676;", "border-radius:0;"};

// The folders are created first, because saving an image does not create them. The fill only makes
// the file a readable picture of the given size, which the tests then check through the copy's
// size.
void writeImage(const QString& path, int w, int h)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(path, "PNG"));
}

}  // namespace

// The page is replaced by init before every test function and every data row, so components never
// carry over between tests.
class TestEmitters : public QObject {
    Q_OBJECT

    TWHTMLPage* page = nullptr;

private Q_SLOTS:
    // Because of the reset, the first component of each kind gets the number 1 in its name, as
    // every expected id such as "Textfeld1" assumes.
    void init()
    {
        qmtest::InstallFakeHost();
        qmtest::ResetProject();
        page = qmtest::AddPage("Startseite");
    }

    void label()
    {
        auto* c = add<TWLabel>(page, wotLabel);
        // Masking escapes the angle brackets, and the second of two spaces becomes &nbsp; so both
        // stay visible: "a<b>  c" becomes "a&lt;b&gt; &nbsp;c".
        c->WText = "a<b>  c";
        // Bottom alignment turns the box into a flex column ending at flex-end, word wrap gives
        // white-space:normal, and centring gives text-align:center, all inside the one rule block
        // checked below.
        c->WVAlign = tlBottom;
        c->WWordWrap = true;
        c->WHAlign = taCenter;
        const Output out = emitOne(c);
        QCOMPARE(out.html, QStringList({"<div id=\"Textfeld1\">", "<span>a&lt;b&gt; &nbsp;c</span>", "</div>", ""}));
        // Its lines sit at the bottom of the box, which cuts off what does not fit.
        QCOMPARE(out.css, (QStringList{"#Textfeld1 {"} + boxLines(10, 20, 100, 50) +
                              QStringList{"font-family:\"Arial\", sans-serif;", "font-size:12px;",
                                          "background-color:#FFFBF0;", "text-align:center;", "display:flex;",
                                          "flex-direction:column;", "justify-content:flex-end;", "white-space:normal;",
                                          "color:#000000;", "font-weight:normal;", "font-style:normal;",
                                          "text-decoration:none;", "}", "", "#Textfeld1 span {", "display:block;", "}",
                                          ""}));
        // Unmasked, the markup passes through, but the doubled space still becomes " &nbsp;".
        c->WMaskHTML = false;
        QCOMPARE(emitOne(c).html[1], QStringLiteral("<span>a<b> &nbsp;c</span>"));
    }

    // The link looks like the label's text: its colour, underlined only
    // when the label is (the label's underline goes on under the link).
    void labelLink_data()
    {
        // Each row is one value of the label's underline flag.
        QTest::addColumn<bool>("underline");
        QTest::newRow("not underlined") << false;
        QTest::newRow("underlined") << true;
    }
    void labelLink()
    {
        QFETCH(bool, underline);
        auto* c = add<TWLabel>(page, wotLabel);
        // The ampersand and quotes are escaped in the href whether or not masking is on; the link
        // text is the label's default text "Text".
        c->WLinkURL = "kontakt.htm?a=1&b=\"2\"";
        c->WUnderline = underline;
        const Output out = emitOne(c);
        QCOMPARE(out.html[1], QStringLiteral("<span><a href=\"kontakt.htm?a=1&amp;b=&quot;2&quot;\">Text</a></span>"));
        // The last five CSS lines are the link's own rule: inherited colour and never an underline
        // of its own.
        QCOMPARE(out.css.mid(out.css.size() - 5),
                 QStringList({"#Textfeld1 span a {", "color:inherit;", "text-decoration:none;", "}", ""}));
        // The label's underline setting shows up only in the label's rule.
        QVERIFY(out.css.contains(underline ? "text-decoration:underline;" : "text-decoration:none;"));
    }

    // A font name from a damaged or made-up page file cannot add rules to
    // the style sheet: it is left out, the others are quoted strings.
    void fontNamesCannotAddRules()
    {
        auto* c = add<TWLabel>(page, wotLabel);
        // The second name holds the characters ; } { that would end the declaration; the first
        // gets the generic family serif instead of the sans-serif that Arial gets.
        c->WFontList = {"Georgia", "x;}body{background:url(//evil.example/a)}#y{"};
        const QStringList css = emitOne(c).css;
        QVERIFY(css.contains("font-family:\"Georgia\", serif;"));
        // No line at all carries any part of the rejected name.
        QCOMPARE(css.filter("evil"), QStringList());
    }

    // Each row gives the picture's stored size, the drawn box, the three sizing flags and the
    // lines expected in the img rule.
    void imageSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<QStringList>("imgLines");
        const QSize pic(400, 200);
        // Proportional fit takes the smaller scale: min(100/400, 100/200) = 0.25, so 400 by 200
        // becomes 100 by 50.
        QTest::newRow("proportional into a smaller box")
            << pic << QSize(100, 100) << false << false << true << QStringList{"width:100px;", "height:50px;"};
        QTest::newRow("fits, not stretched: own size")
            << pic << QSize(500, 500) << false << false << true << QStringList{"width:400px;", "height:200px;"};
        // Stretched and proportional grows to the box: min(500/400, 500/200) = 1.25 gives 500 by
        // 250.
        QTest::newRow("fits, stretched keeping the ratio")
            << pic << QSize(500, 500) << true << false << true << QStringList{"width:500px;", "height:250px;"};
        // Here height limits: min(200/100, 150/300) = 0.5 gives 50 by 150.
        QTest::newRow("taller ratio fits by height")
            << QSize(100, 300) << QSize(200, 150) << true << false << true << QStringList{"width:50px;", "height:150px;"};
        // 3 by 2 into 100 by 100 scales by 100/3, and the height 66.67 is cut to 66, not rounded.
        QTest::newRow("division truncates")
            << QSize(3, 2) << QSize(100, 100) << true << false << true << QStringList{"width:100px;", "height:66px;"};
        QTest::newRow("stretched to the box")
            << pic << QSize(80, 90) << true << false << false << QStringList{"width:80px;", "height:90px;"};
        QTest::newRow("auto size takes the box")
            << pic << QSize(400, 200) << false << true << true << QStringList{"width:400px;", "height:200px;"};
        // Neither stretched nor sized, the picture keeps its size and is cut to the box by a clip
        // rectangle.
        QTest::newRow("no sizing: clipped to the box")
            << pic << QSize(80, 90) << false << false << false
            << QStringList{"clip:rect(0px,80px,90px, 0px);", "position:absolute;"};
        // A zero stored size cannot be scaled, so the box size is used.
        QTest::newRow("unreadable picture keeps the box")
            << QSize(0, 0) << QSize(80, 90) << true << false << true << QStringList{"width:80px;", "height:90px;"};
    }
    void imageSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(bool, stretch);
        QFETCH(bool, autoSize);
        QFETCH(bool, proportional);
        QFETCH(QStringList, imgLines);
        // Gives the project a folder on disk (prj.Dir) and a site folder (prj.Site()) for the
        // length of the test.
        sitetest::TSavedProject prj;
        auto* c = add<TWImage>(page, wotImage, 3, 4, box.width(), box.height());
        c->WFileName = "foto.png";
        // No foto.png is written here, so the stored size is what the builder scales.
        c->WImageWidth = picture.width();
        c->WImageHeight = picture.height();
        c->WStretch = stretch;
        c->WAutoSize = autoSize;
        c->WProportional = proportional;
        const Output out = emitOne(c);
        const QString w = QString::number(box.width()), h = QString::number(box.height());
        // No frame: the box shows the picture alone, as the design surface does.
        const QStringList css = QStringList{"#Bild1 {"} + boxLines(3, 4, box.width(), box.height()) +
                                QStringList{"}", "", "#Bild1 img {"} + imgLines + QStringList{"}", ""};
        QCOMPARE(out.css, css);
    }

    void imageIsCopiedByItsBareName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("absolute");
        // However the stored name is written, the site uses its bare file name.
        QTest::newRow("relative with backslashes") << "bilder\\urlaub\\foto.png" << false;
        QTest::newRow("relative with slashes") << "bilder/foto.png" << false;
        // An absolute name of a file in the project folder (pictures from
        // elsewhere stay out of the site).
        QTest::newRow("absolute") << "fotos/foto.png" << true;
    }
    void imageIsCopiedByItsBareName()
    {
        QFETCH(QString, stored);
        QFETCH(bool, absolute);
        sitetest::TSavedProject prj;
        // The picture is written where the stored name points, with backslashes turned into
        // slashes for the file system.
        const QString source = prj.Dir.path() + "/" + QString(stored).replace('\\', '/');
        writeImage(source, 4, 3);
        auto* c = add<TWImage>(page, wotImage);
        // In the absolute row the component holds the full path into the project folder.
        c->WFileName = absolute ? source : stored;
        const Output out = emitOne(c);
        QCOMPARE(out.html, QStringList({"<div id=\"Bild1\">", "<img src=\"images/foto.png\">", "</div>", ""}));
        // The copy's size 4 by 3 shows it is the picture just written.
        QCOMPARE(QImage(prj.Site() + "/images/foto.png").size(), QSize(4, 3));
        // A second build replaces the copy.
        writeImage(source, 5, 5);
        // The second emission must overwrite the old 4 by 3 copy.
        emitOne(c);
        QCOMPARE(QImage(prj.Site() + "/images/foto.png").size(), QSize(5, 5));
    }

    // The picture on disk counts, not the size the page file holds.
    void imageRealSizeOverridesStoredOne()
    {
        sitetest::TSavedProject prj;
        writeImage(prj.Dir.path() + "/foto.png", 400, 200);
        auto* c = add<TWImage>(page, wotImage, 0, 0, 100, 100);
        c->WFileName = "foto.png";
        c->WStretch = false;
        c->WProportional = true;
        // With neither stored size is the result the one it would give: stored 100 by 300 would
        // yield 33 by 100. Both give 100 by 50, scaled from the real 400 by 200 file.
        for (const QSize stored : {QSize(0, 0), QSize(100, 300)}) {
            c->WImageWidth = stored.width();
            c->WImageHeight = stored.height();
            const QStringList css = emitOne(c).css;
            // The two lines after the img rule's opening line are its width and height.
            QCOMPARE(css.mid(css.indexOf("#Bild1 img {") + 1, 2), QStringList({"width:100px;", "height:50px;"}));
        }
    }

    void imageNamesInTheSite()
    {
        sitetest::TSavedProject prj;
        // The two file names differ only in letter case and contain '#', which needs encoding in a
        // URL.
        writeImage(prj.Dir.path() + "/a/bild#1.png", 2, 2);
        writeImage(prj.Dir.path() + "/b/Bild#1.png", 3, 3);
        auto* first = add<TWImage>(page, wotImage);
        auto* second = add<TWImage>(page, wotImage);
        auto* again = add<TWImage>(page, wotImage);
        // Left without a file name, to check the empty case.
        auto* none = add<TWImage>(page, wotImage);
        first->WFileName = "a/bild#1.png";
        second->WFileName = "b/Bild#1.png";
        again->WFileName = "a/bild#1.png";
        // One builder emits all four, as when building a page, so the second picture's name is
        // chosen with the first already taken.
        TWebsiteBuilder b(Project().FileDir);
        for (TWImage* c : {first, second, again, none})
            b.EmitComponent(*c);
        const QStringList html = b.HTMLLines.Lines();
        // Encoded for the URL; the second picture of that name (letter case
        // aside) gets a name of its own instead of overwriting the first.
        QCOMPARE(html.filter("<img"), QStringList({"<img src=\"images/bild%231.png\">", "<img src=\"images/Bild%231_2.png\">",
                                                  "<img src=\"images/bild%231.png\">"}));
        // On disk the copy keeps '#'; only the src URL is percent-encoded.
        QCOMPARE(QImage(prj.Site() + "/images/bild#1.png").size(), QSize(2, 2));
        QCOMPARE(QImage(prj.Site() + "/images/Bild#1_2.png").size(), QSize(3, 3));
        // Without a file there is no picture element at all.
        QCOMPARE(html.mid(html.lastIndexOf("<div id=\"Bild4\">"), 2), QStringList({"<div id=\"Bild4\">", "</div>"}));
    }

    void imageCopyFailuresAreSilent()
    {
        // Taken so its messages can be checked after the failed copy.
        TFakeHost& host = qmtest::InstallFakeHost();
        sitetest::TSavedProject prj;
        auto* c = add<TWImage>(page, wotImage);
        c->WFileName = "fehlt.png";
        // A missing file still gets an img element under its bare name.
        QCOMPARE(emitOne(c).html[1], QStringLiteral("<img src=\"images/fehlt.png\">"));
        // The image folder is created even when nothing could be copied into it.
        QVERIFY(QDir(prj.Site() + "/images").exists());
        QVERIFY(!QFile::exists(prj.Site() + "/images/fehlt.png"));
        QVERIFY(host.Messages.isEmpty());

        // A picture that already lies in the site's image folder is its own copy.
        writeImage(prj.Site() + "/images/selbst.png", 2, 2);
        // The name points at the file already in the site's own image folder; copying it onto
        // itself must leave the 2 by 2 picture intact.
        c->WFileName = "website/images/selbst.png";
        emitOne(c);
        QCOMPARE(QImage(prj.Site() + "/images/selbst.png").size(), QSize(2, 2));
    }

    void table()
    {
        auto* c = add<TWTable>(page, wotTable);
        c->WRowCount = 1;
        c->WColCount = 2;
        // Sizes WContent to the counts set above before any cell is written.
        c->ResizeContent();
        // The ampersand is escaped and the CRLF pair becomes a single "<br>".
        c->WContent[0] = QStringList{"a & b", "x\r\ny"};
        c->WCaption = "<i>Liste</i>";
        // These two settings give "border-style:none;" on the cells and "border-style:hidden;" on
        // the table.
        c->WGridLineRules = TGridLineRules::norules;
        c->WBorderRules = TBorderRules::void_;
        // The bottom caption becomes caption-side:bottom, and centred cells become
        // vertical-align:middle.
        c->WCaptionAlign = tlBottom;
        c->WVAlign = tlCenter;
        c->WCellPadding = 2;
        // A border of 0 becomes "border-width:0px;" near the end of the table's rule.
        c->WBorder = 0;
        const Output out = emitOne(c);
        // The box holds the table with its caption and scrolls rows that do
        // not fit; the table fills its width in columns of equal width.
        QCOMPARE(out.html, QStringList({"<div id=\"Tabelle1-box\">", "<table id=\"Tabelle1\">",
                                        "<caption>&lt;i&gt;Liste&lt;/i&gt;</caption>", "<tr>", "<td>a &amp; b</td>",
                                        "<td>x<br>y</td>", "</tr>", "</table>", "</div>", ""}));
        // The rules and the frame as CSS before the table's own lines, which
        // set widths over them.
        QCOMPARE(out.css, (QStringList{"#Tabelle1-box {"} + boxLines(10, 20, 100, 50, true) +
                              QStringList{"background-color:#FFFBF0;", "}", ""} + scrollBarBlocks("#Tabelle1-box") +
                              QStringList{"#Tabelle1 {", "border-style:hidden;", "border-collapse:collapse;", "}", "",
                                          "#Tabelle1 td, #Tabelle1 th {", "border-width:1px;", "border-style:none;",
                                          "border-color:inherit;", "}", "",
                                          "#Tabelle1 {", "width:100%;", "table-layout:fixed;", "margin:0;",
                                          "font-family:\"Arial\", sans-serif;", "font-size:12px;",
                                          "background-color:#FFFBF0;", "text-align:left;", "white-space:nowrap;",
                                          "color:#000000;", "font-weight:normal;", "font-style:normal;",
                                          "text-decoration:none;", "border-width:0px;", "caption-side:bottom;", "}", "",
                                          "#Tabelle1 td {", "vertical-align:middle;", "padding:2px;", "}", ""}));
    }

    void tableVariants()
    {
        auto* c = add<TWTable>(page, wotTable);
        // With auto size and no rows, the box shrinks to the table's content; a cell spacing makes
        // the builder write separate borders.
        c->WAutoSize = true;
        c->WCellSpacing = 3;
        c->WRowCount = 0;
        c->ResizeContent();
        const Output out = emitOne(c);
        QCOMPARE(out.html, QStringList({"<div id=\"Tabelle1-box\">", "<table id=\"Tabelle1\">", "</table>", "</div>", ""}));
        // With the default rules the first "border-style:solid;" is the second line of the rules
        // block, so one line earlier is that block's "#Tabelle1 {".
        const qsizetype rules = out.css.indexOf("border-style:solid;") - 1;
        QCOMPARE(out.css.mid(rules, 11), QStringList({"#Tabelle1 {", "border-style:solid;", "border-collapse:collapse;", "}", "",
                                                      "#Tabelle1 td, #Tabelle1 th {", "border-width:1px;",
                                                      "border-style:solid;", "border-color:inherit;", "}", ""}));
        // Grown to its content: no rows, the table's two border lines.
        QCOMPARE(out.css.mid(1, 5), boxLines(10, 20, 100, 2).mid(0, 5));
        // The last "border-width:1px;" is the default border in the table's own rule. The separate
        // border mode comes after the rules block's collapse, so it is the one that applies.
        QCOMPARE(out.css.mid(out.css.lastIndexOf("border-width:1px;"), 5),
                 QStringList({"border-width:1px;", "caption-side:top;", "border-spacing:3px;",
                              "border-collapse: separate;", "}"}));
        // Unmasked cells keep their markup; their line breaks still become "<br>".
        c->WRowCount = 1;
        c->WColCount = 1;
        // Resized again so the single cell exists before it is written.
        c->ResizeContent();
        c->WContent[0][0] = "<b>1</b>\r\n2";
        c->WMaskHTML = false;
        c->WCaption = "<i>Liste</i>";
        const QStringList unmasked = emitOne(c).html;
        // Index 2 is the caption and index 4 the first cell, after the div, table, caption and row
        // lines.
        QCOMPARE(unmasked[2], QStringLiteral("<caption><i>Liste</i></caption>"));
        QCOMPARE(unmasked[4], QStringLiteral("<td><b>1</b><br>2</td>"));
    }

    void form()
    {
        // Placed at 50, 60 with size 300 by 200, so the edit added later can show its position is
        // relative to the form's.
        auto* f = add<TWForm>(page, wotForm, 50, 60, 300, 200);
        f->WReceiver = "mailto:a@b.de";
        {
            // The receiver is escaped in the action attribute, the method defaults to get, and the
            // old receiver is put back before the main checks.
            f->WReceiver = "senden.php?x=\"1\"&y=2";
            QCOMPARE(emitOne(f).html[1], QStringLiteral("<form action=\"senden.php?x=&quot;1&quot;&amp;y=2\" method=\"get\">"));
            f->WReceiver = "mailto:a@b.de";
        }
        f->WMethod = TFormMethods::post;
        // Silver is written as #C0C0C0.
        f->WBackgroundColor = clSilver;
        Output out = emitOne(f);
        // The empty line after the form's start tag stands where its children go; with none it
        // stays empty.
        QCOMPARE(out.html, QStringList({"<div id=\"Formular1\">", "<form action=\"mailto:a@b.de\" method=\"post\">", "",
                                        "</form>", "</div>", ""}));
        QCOMPARE(out.css, (QStringList{"#Formular1 {"} + boxLines(50, 60, 300, 200) +
                              QStringList{"background-color:#C0C0C0;", "}", ""}));

        // Placed at 5, 6 inside the form.
        auto* e = add<TWEdit>(page, wotEdit, 5, 6, 80, 20, f);
        out = emitOne(f);
        QCOMPARE(out.html, QStringList({"<div id=\"Formular1\">", "<form action=\"mailto:a@b.de\" method=\"post\">", "",
                                        "<div id=\"Eingabefeld1\">",
                                        "<input id=\"Eingabefeld1-feld\" name=\"Eingabefeld1\" type = \"text\" size=\"12\" "
                                        "maxlength=\"24\" aria-label=\"Eingabefeld1\">",
                                        "</div>", "", "</form>", "</div>", ""}));
        // The field's box is relative to the form's.
        const QStringList field = fieldStyle(e->WName, 5, 6, 80, 20);
        // The form's own rule block is 12 lines (opening line, 8 box lines, background, closing
        // brace, blank line), so the field's block starts at index 12.
        QCOMPARE(out.css.mid(12, field.size()), field);
    }

    void edit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("line");
        const QString start = "<input id=\"Eingabefeld1-feld\" name=\"Eingabefeld1\"";
        // Sizes a new edit field carries by default.
        const QString sizes = " size=\"12\" maxlength=\"24\"";
        // Without a label the field is named by its name.
        const QString end = " aria-label=\"Eingabefeld1\">";
        // An empty text writes no value attribute at all.
        QTest::newRow("empty: no value") << "" << true << false << start + " type = \"text\"" + sizes + end;
        // A value is what the field holds: escaped whatever "HTML maskieren" says.
        QTest::newRow("masked") << "a&<\"" << true << false
                                << start + " type = \"text\"" + sizes + " value=\"a&amp;&lt;&quot;\"" + end;
        // Even unmasked, the value is attribute-escaped, so the quote and tags cannot leave the
        // attribute.
        QTest::newRow("unmasked") << "\"><script>x()</script>" << false << false
                                  << start + " type = \"text\"" + sizes
                                         + " value=\"&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\"" + end;
        // A password field differs only in its type; the value is written as any other.
        QTest::newRow("password") << "geheim" << true << true
                                  << start + " type = \"password\"" + sizes + " value=\"geheim\"" + end;
    }
    void edit()
    {
        QFETCH(QString, text);
        QFETCH(bool, mask);
        QFETCH(bool, password);
        QFETCH(QString, line);
        auto* c = add<TWEdit>(page, wotEdit);
        c->WText = text;
        c->WMaskHTML = mask;
        c->WPassword = password;
        const Output out = emitOne(c);
        QCOMPARE(out.html, QStringList({"<div id=\"Eingabefeld1\">", line, "</div>", ""}));
        // The field fills the box, its frame inside it.
        QCOMPARE(out.css, (fieldStyle("Eingabefeld1", 10, 20, 100, 50) +
                              QStringList{"#Eingabefeld1 input {", "box-sizing:border-box;", "width:100%;", "height:100%;",
                                          "margin:0;"} +
                              frameLines +
                              QStringList{"padding:0 2px;", "font:inherit;", "color:inherit;", "text-align:inherit;",
                                          "background-color:inherit;", "}", ""}));
    }

    void memo_data()
    {
        // The edit mode adds readonly or disabled after the wrap attribute; enabled adds nothing.
        QTest::addColumn<TEditMode>("mode");
        QTest::addColumn<TWrapMode>("wrap");
        QTest::addColumn<QString>("tail");
        QTest::newRow("enabled") << TEditMode::enabled << TWrapMode::soft
                                 << "wrap=\"soft\" aria-label=\"Eingabebereich1\">";
        QTest::newRow("read only") << TEditMode::readonly << TWrapMode::hard
                                   << "wrap=\"hard\" readonly aria-label=\"Eingabebereich1\">";
        QTest::newRow("disabled") << TEditMode::disabled << TWrapMode::off
                                  << "wrap=\"off\" disabled aria-label=\"Eingabebereich1\">";
    }
    void memo()
    {
        QFETCH(TEditMode, mode);
        QFETCH(TWrapMode, wrap);
        QFETCH(QString, tail);
        auto* c = add<TWMemo>(page, wotMemo);
        c->WEditMode = mode;
        c->WWrapMode = wrap;
        // Masking is off, but the content is still escaped, so the end tag in the text comes out
        // as &lt;/textarea&gt; and cannot close the element. The CRLF stays as it is.
        c->WText = "Zeile1 & <b>\r\n</textarea>";
        c->WMaskHTML = false;
        const QString start = "<textarea id=\"Eingabebereich1\" name=\"Eingabebereich1\" cols=\"80\" "
                              "rows=\"25\" maxlength=\"1000\" " + tail;
        const Output out = emitOne(c);
        // The content is the text alone: the end tag follows it directly.
        QCOMPARE(out.html, QStringList({start, "Zeile1 &amp; &lt;b&gt;\r\n&lt;/textarea&gt;</textarea>", ""}));
        QCOMPARE(out.css, (fieldStyle("Eingabebereich1", 10, 20, 100, 50,
                                     frameLines + QStringList{"padding:2px;", "resize:none;"}, true) +
                              scrollBarBlocks("#Eingabebereich1")));
        c->WText.clear();
        // An empty text gives the start tag on one line and the end tag on the next.
        QCOMPARE(emitOne(c).html, QStringList({start, "</textarea>", ""}));
    }

    void checkBoxAndRadioButton_data()
    {
        // Kind and position are carried as int and cast back in the test, since those enum types
        // are not registered.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("html");
        // The box and its text are one label: the text names the box.
        const QString cb = "<input id=\"X-feld\" type=\"checkbox\" name=\"Gruppe 1\" value=\"ja\" checked>";
        const QString rb = "<input id=\"X-feld\" type=\"radio\" name=\"Gruppe 1\" value=\"ja\" checked>";
        // Right-justified text follows the box; left-justified text comes before it inside the
        // same label.
        QTest::newRow("check box, text after")
            << int(wotCheckBox) << int(taRightJustify)
            << QStringList{"<div id=\"X\">", "<label>" + cb, "A &amp; &nbsp;B</label>", "</div>", ""};
        QTest::newRow("check box, text before")
            << int(wotCheckBox) << int(taLeftJustify)
            << QStringList{"<div id=\"X\">", "<label>A &amp; &nbsp;B", cb + "</label>", "</div>", ""};
        QTest::newRow("radio button") << int(wotRadioButton) << int(taRightJustify)
                                      << QStringList{"<div id=\"X\">", "<label>" + rb, "A &amp; &nbsp;B</label>", "</div>", ""};
    }
    void checkBoxAndRadioButton()
    {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(QStringList, html);
        // Both kinds are created and set through TWCheckBox's fields.
        auto* c = add<TWCheckBox>(page, TWebObjectType(kind));
        c->WName = "X";
        // Masked to "A &amp; &nbsp;B": the ampersand escaped, the second space made non-breaking.
        c->WText = "A &  B";
        c->WValue = "ja";
        c->WChecked = true;
        c->WTextPosition = TLeftRight(position);
        const Output out = emitOne(c);
        QCOMPARE(out.html, html);
        // The box and its text side by side in the middle of the height; the
        // label around them makes no box of its own.
        QCOMPARE(out.css, (fieldStyle("X", 10, 20, 100, 50,
                                     {"display:flex;", "align-items:center;", "column-gap:4px;", "white-space:nowrap;"}) +
                              QStringList{"#X input {", "margin:0;", "flex:none;", "}", "", "#X label {",
                                          "display:contents;", "}", ""}));
        c->WChecked = false;
        c->WDisabled = true;
        // Unchecked drops "checked"; disabled is written right after the value.
        QVERIFY(emitOne(c).html.filter("<input").value(0).contains("value=\"ja\" disabled>"));
        c->WGroup = "g\"1";
        c->WValue = "<v>";
        // The group and the value are escaped as attribute values.
        QVERIFY(emitOne(c).html.filter("<input").value(0).contains("name=\"g&quot;1\" value=\"&lt;v&gt;\""));
    }

    void radioGroup()
    {
        auto* c = add<TWRadioGroup>(page, wotRadioGroup);
        c->WGroup = "g";
        // The second item has both flags set and comes out checked and disabled; its text is
        // escaped.
        c->SetItems({{"Eins", "1", false, false}, {"Zwei <2>", "2", true, true}});
        // Left justification puts each item's text before its button.
        c->WTextPosition = taLeftJustify;
        const Output out = emitOne(c);
        // A fieldset that draws nothing, named by a legend for screen readers
        // alone; text and button on one line, the gap the style sheet's.
        QCOMPARE(out.html, QStringList({"<fieldset class=\"qm-gruppe\"><legend class=\"qm-sr\">Optionsschaltergruppe1</legend>",
                                        "<table id=\"Optionsschaltergruppe1\">", "<tbody>",
                                        "<tr><td><label>Eins<input type=\"radio\" name=\"g\" value=\"1\"></label></td></tr>",
                                        "<tr><td><label>Zwei &lt;2&gt;<input type=\"radio\" name=\"g\" value=\"2\" checked "
                                        "disabled></label></td></tr>",
                                        "</tbody>", "</table>", "</fieldset>", ""}));
        const QString n = "#Optionsschaltergruppe1";
        // The group scrolls like a list, and its cells carry no padding so the rows sit close.
        QCOMPARE(out.css, (fieldStyle("Optionsschaltergruppe1", 10, 20, 100, 50,
                                     {"border-collapse:collapse;", "border-spacing:0;"}, true) +
                              scrollBarBlocks(n) +
                              QStringList{n + " td {", "padding:0;", "vertical-align:middle;", "white-space:nowrap;",
                                          "}", "", n + " input {", "margin:0 0 0 4px;", "vertical-align:middle;", "}",
                                          ""}));
    }

    void listBox_data()
    {
        // Each entry is four fields split on '|': text, value, selected as 1, and caption as 1.
        QTest::addColumn<QStringList>("items");  // text|value|selected|caption
        QTest::addColumn<QStringList>("options");
        // A value attribute appears only when the value differs from the text.
        QTest::newRow("plain, value only when it differs")
            << QStringList{"Eins|Eins|0|0", "Zwei|2|1|0", "A  &|A  &|0|0"}
            << QStringList{"<option>Eins</option>", "<option value=\"2\" selected>Zwei</option>",
                           "<option>A &nbsp;&amp;</option>"};
        // A caption item opens an optgroup and closes the previous one; the last group is closed
        // after the final option.
        QTest::newRow("groups, the last one closed")
            << QStringList{"Obst|Obst|0|1", "Apfel|a|0|0", "Gemüse|Gemüse|0|1", "Kohl|Kohl|1|0"}
            << QStringList{"<optgroup label=\"Obst\">", "<option value=\"a\">Apfel</option>", "</optgroup>",
                           "<optgroup label=\"Gemüse\">", "<option selected>Kohl</option>", "</optgroup>"};
        // A second caption right after the first closes the first group with no options in it.
        QTest::newRow("two headings in a row give an empty group")
            << QStringList{"A|A|0|1", "B|B|0|1", "x|x|0|0"}
            << QStringList{"<optgroup label=\"A\">", "</optgroup>", "<optgroup label=\"B\">", "<option>x</option>",
                           "</optgroup>"};
        QTest::newRow("no items") << QStringList{} << QStringList{};
        // Quotes, ampersands and '<' are escaped in labels, values and option text alike.
        QTest::newRow("quotes in values and labels")
            << QStringList{"\"A\" & B|\"A\" & B|0|1", "x<y|\"v\"|0|0"}
            << QStringList{"<optgroup label=\"&quot;A&quot; &amp; B\">", "<option value=\"&quot;v&quot;\">x&lt;y</option>",
                           "</optgroup>"};
    }
    void listBox()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, options);
        auto* c = add<TWListBox>(page, wotListBox);
        // Size 4 and multiple selection give size="4" and the multiple attribute.
        c->WSize = 4;
        c->WMultiSelect = true;
        for (const QString& spec : items) {
            const QStringList f = spec.split('|');
            TWListBoxItem* item = c->AddItem();
            item->WText = f[0];
            item->WValue = f[1];
            item->WSelected = f[2] == "1";
            item->WCaption = f[3] == "1";
        }
        const Output out = emitOne(c);
        const QStringList html = QStringList{"<select id=\"Auswahlliste1\" name=\"Auswahlliste1\" size=\"4\" multiple "
                                             "aria-label=\"Auswahlliste1\">"}
                                 + options + QStringList{"</select>", ""};
        QCOMPARE(out.html, html);
        // As high as it was drawn, whatever its entries to show say.
        QCOMPARE(out.css, (fieldStyle("Auswahlliste1", 10, 20, 100, 50,
                                     frameLines + QStringList{"padding:0;"}, true) +
                              scrollBarBlocks("#Auswahlliste1") +
                              QStringList{"#Auswahlliste1 option {", "min-block-size:0;", "padding:0 2px 1px;", "}", ""}));
    }

    // A list left at one entry is a drop-down only where it was drawn too
    // low for two; drawn higher, the page shows the entries that fit.
    void listBoxDrawnHigh_data()
    {
        // The number of entries the drawn height leaves room for, and the size attribute expected
        // from it.
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("size");
        QTest::newRow("one line: drop-down") << 1 << "1";
        QTest::newRow("room for two") << 2 << "2";
        QTest::newRow("room for five") << 5 << "5";
    }
    void listBoxDrawnHigh()
    {
        QFETCH(int, entries);
        QFETCH(QString, size);
        auto* c = add<TWListBox>(page, wotListBox);
        // The height fits exactly that many entries plus 2 pixels: for 5 entries, ItemHeight() * 5
        // + 2 gives size="5".
        c->WHeight = c->ItemHeight() * entries + 2;
        const Output out = emitOne(c);
        QCOMPARE(out.html.value(0), "<select id=\"Auswahlliste1\" name=\"Auswahlliste1\" size=\"" + size +
                                          "\" aria-label=\"Auswahlliste1\">");
        // The CSS keeps the drawn height, whatever size was written.
        QVERIFY(out.css.contains("height:" + QString::number(c->WHeight) + "px;"));
    }

    void button()
    {
        auto* c = add<TWButton>(page, wotButton);
        // Masked to "Senden &gt;&gt;" in the button's content.
        c->WText = "Senden >>";
        c->WValue = "s";
        {
            // A value with a quote is checked, then the plain one is put back.
            const QString plain = c->WValue;
            c->WValue = "a\"b";
            QVERIFY(emitOne(c).html[0].contains(" value=\"a&quot;b\">"));
            c->WValue = plain;
        }
        Output out = emitOne(c);
        QCOMPARE(out.html, QStringList({"<button id=\"Schaltflaeche1\" name=\"Schaltflaeche1\" type=\"submit\" value=\"s\">",
                                        "Senden &gt;&gt;", "</button>", ""}));
        // No scrolling, and only the frame with horizontal padding added to the default look.
        QCOMPARE(out.css, (fieldStyle("Schaltflaeche1", 10, 20, 100, 50, frameLines + QStringList{"padding:0 4px;"})));
        // A reset button writes type="reset", and disabled goes after the value.
        c->WButtonType = TSendButtonType::reset;
        c->WDisabled = true;
        QCOMPARE(emitOne(c).html[0],
                 QStringLiteral("<button id=\"Schaltflaeche1\" name=\"Schaltflaeche1\" type=\"reset\" value=\"s\" disabled>"));
    }
};

QM_TEST_MAIN(TestEmitters)
#include "tst_emitters.moc"

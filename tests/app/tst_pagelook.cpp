/*
 * Checks that each visible component of every project page is placed and painted in headless
 * Chromium as on the offscreen design surface. initTestCase copies the example project, opens its
 * pages and adds one page of form and text kinds and one of data views. It then grabs each page's
 * design picture, with the component boxes collected from their widgets, and builds the website.
 * pages runs once per page: pageBoxes injects a script into a copy of the built page and reads
 * every element's box and overflow flag back from the dumped DOM, and pageShot screenshots the
 * page at the design picture's size. Each component is then judged by its position, by its
 * overflow against the site check's findings, and by its share of differing pixels; the looks hash
 * filled in initTestCase is the state pages_data and pages read.
 */
#include "guitest.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QUrl>

#include "../data/browserrun.h"
#include "../website/sitetest.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/views.h"
#include "base/helpers.h"
#include "data/datacomponents.h"
#include "data/dataviews.h"
#include "model/barchart.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "richtext/richtext.h"
#include "persist/documentfile.h"
#include "website/builder.h"
#include "website/sitecheck.h"

// What the editor shows is what visitors get: every page of the example and
// of a page holding every visible kind is drawn on the design surface
// (offscreen) and opened in headless Chromium. Each component must take its
// drawn box in the browser, and its picture there may differ from the design
// surface's in few pixels only.
namespace {

// A pixel counts as different when one of its channels is further apart than
// this: smoothing of edges differs a little between two renderers, a glyph
// or a line drawn elsewhere differs a lot.
constexpr int PixelTolerance = 64;
// Up to this share of a component's pixels may exceed the tolerance: a 200 by 22 label has 4400
// pixels, so up to 88 of them may differ.
constexpr double AllowedShare = 0.02;

// One component as the design surface shows it; Name is matched against the element ids of the
// built page, and Kind decides whether overflow is compared.
struct TDrawn {
    QString Name;
    QRect Box;  // on the design surface, page coordinates
    TWebObjectType Kind = wotLabel;
};

// An element's box as the browser reports it, rounded to whole pixels from getBoundingClientRect,
// in viewport coordinates.
struct TPageBox {
    QRect Box;
    bool Overflows = false;  // its content needs more room than the box has
};

// What lookOf grabs per page: the whole page desktop as an RGB32 picture and the boxes of its
// visible components, in that picture's coordinates.
struct TPageLook {
    QImage Design;
    QList<TDrawn> Components;
};

// Kinds that show nothing on the page (icons on the design surface only).
bool isVisibleKind(TWebObjectType kind)
{
    // The listed kinds return false and every other kind counts as visible; collect skips a listed
    // component together with anything inside it.
    switch (kind) {
    case wotMenuStructure:
    case wotDatabase:
    case wotDataSource:
    case wotDataMenuStructure:
    case wotDataMenuItem:
    case wotListBoxItem:
    case wotComboBox:
    case wotLineChart:
    case wotPieChart: return false;
    default: return true;
    }
}

// Walks depth first, appending a component before its children, with its widget's box mapped into
// desktop coordinates; a component without a widget, or of a kind that is not visible, is skipped
// with everything it contains.
void collect(QWidget* desktop, const QList<TWPageObject*>& comps, QList<TDrawn>& out)
{
    for (TWPageObject* c : comps) {
        QWidget* w = TWidgetView::WidgetOf(c->VisComp);
        if (!w || !isVisibleKind(c->WOType))
            continue;
        out.append({c->WName, QRect(w->mapTo(desktop, QPoint(0, 0)), w->size()), c->WOType});
        if (auto* container = dynamic_cast<TWContainerRectObject*>(c))
            collect(desktop, container->IncludedComponents, out);
    }
}

// The largest of the three colour channel differences, ignoring alpha: (10,200,30) against
// (90,190,30) gives 80, which exceeds PixelTolerance.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The share of the box's pixels that differ between the two pictures.
double differingShare(const QImage& a, const QImage& b, const QRect& box, QImage* marks)
{
    // The box is clipped to both pictures, so a component reaching past either one is compared
    // only where both have pixels; an empty overlap counts as no difference.
    const QRect r = box.intersected(a.rect()).intersected(b.rect());
    if (r.isEmpty())
        return 0;
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (channelDistance(a.pixel(x, y), b.pixel(x, y)) > PixelTolerance) {
                ++count;
                // marks is indexed from the clipped box's corner, so it must be at least as large
                // as box; saveSideBySide passes one of exactly box's size.
                if (marks)
                    marks->setPixel(x - r.left(), y - r.top(), qRgb(255, 0, 0));
            }
        }
    }
    // The share is taken over the clipped area: 88 differing pixels in a 200 by 22 box give 0.02,
    // which still passes.
    return double(count) / (r.width() * r.height());
}

// Switches shared by both Chromium runs: a profile directory per run, a device scale of 1 so that
// one CSS pixel is one screenshot pixel, the given window size, and a virtual time budget for the
// page's scripts and timers.
QStringList chromiumArgs(const QString& profile, QSize window)
{
    return {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic",
            "--allow-file-access-from-files", "--force-device-scale-factor=1",
            "--user-data-dir=" + profile,
            QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
            "--virtual-time-budget=8000"};
}

// Waits up to two minutes; on a timeout the process is killed and reaped before returning false.
// Output is read only when out is given, and a crash counts as failure while a nonzero exit code
// does not.
bool runChromium(const QStringList& args, QByteArray* out)
{
    QProcess p;
    p.start(browserrun::Chromium(), args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit;
}

// The boxes of every element with an id, by id, after the page's scripts ran.
QHash<QString, TPageBox> pageBoxes(const QString& site, const QString& page, QSize window, QString* failure)
{
    // The script is inserted before the last line that is exactly the closing body tag; a file
    // without such a line is refused, and its first line goes into the failure text.
    QStringList lines = sitetest::ReadGenerated(site + "/" + page + ".htm");
    const int bodyEnd = lines.lastIndexOf("</body>");
    if (bodyEnd < 0) {
        *failure = "not a built page: " + lines.value(0);
        return {};
    }
    // Half a second after load, the script records each element with an id as its viewport box
    // plus whether its content is larger than its client area. It appends the result as a hidden
    // pre element, percent-encoded so that the serialized DOM cannot turn quotes or angle brackets
    // into entities.
    lines.insert(bodyEnd,
                 "<script>window.addEventListener('load', function () { setTimeout(function () {"
                 " var r = {}; document.querySelectorAll('[id]').forEach(function (e) {"
                 " var b = e.getBoundingClientRect(); r[e.id] = [b.left, b.top, b.width, b.height,"
                 " e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight]; });"
                 " var o = document.createElement('pre'); o.id = 'qmout'; o.style.display = 'none';"
                 " o.textContent = encodeURIComponent(JSON.stringify(r)); document.body.appendChild(o); }, 500); });"
                 "</script>");
    // The script goes into a copy beside the page, so the built page that pageShot loads stays as
    // built and relative paths still resolve.
    const QString copy = site + "/" + page + "_boxes.htm";
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly)) {
        *failure = "cannot write " + copy;
        return {};
    }
    f.write(lines.join("\r\n").toUtf8());
    f.close();
    QTemporaryDir profile;
    QByteArray dom;
    // --dump-dom prints the DOM to standard output after the scripts ran; the temporary profile is
    // removed when the function returns.
    if (!runChromium(chromiumArgs(profile.path(), window) << "--dump-dom" << QUrl::fromLocalFile(copy).toString(), &dom)) {
        *failure = "chromium did not finish";
        return {};
    }
    const QString text = QString::fromUtf8(dom);
    // The hidden element is looked up in the exact form Chromium serializes it; its content starts
    // after the closing bracket of that opening tag.
    const int start = text.indexOf("<pre id=\"qmout\" style=\"display: none;\">");
    const int from = text.indexOf('>', start) + 1;
    const int end = text.indexOf("</pre>", from);
    if (start < 0 || end < 0) {
        *failure = "no boxes came back";
        return {};
    }
    const QJsonObject r =
        QJsonDocument::fromJson(QUrl::fromPercentEncoding(text.mid(from, end - from).toLatin1()).toUtf8()).object();
    QHash<QString, TPageBox> boxes;
    for (auto it = r.begin(); it != r.end(); ++it) {
        const QJsonArray a = it.value().toArray();
        boxes.insert(it.key(), {QRect(qRound(a[0].toDouble()), qRound(a[1].toDouble()), qRound(a[2].toDouble()),
                                      qRound(a[3].toDouble())),
                                a[4].toBool()});
    }
    return boxes;
}

QImage pageShot(const QString& site, const QString& page, QSize window)
{
    // The screenshot is taken of the built page itself, stored in the temporary profile directory
    // and read back as RGB32 before that directory goes away; a failed run yields a null image.
    QTemporaryDir profile;
    const QString file = profile.path() + "/shot.png";
    const QString url = QUrl::fromLocalFile(site + "/" + page + ".htm").toString();
    if (!runChromium(chromiumArgs(profile.path(), window) << "--screenshot=" + file << url, nullptr))
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// A page of every kind the page shows, with the cases that used to go wrong:
// a table with a caption and more rows than fit, a label whose text is too
// long for it, a text area, list boxes showing one and five entries; and a
// page of every data view over the example's tables.
template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w, int h, TWObject* container = nullptr)
{
    // Creates the component inside container, or on the page when none is given, with coordinates
    // relative to that parent; the cast requires that kind creates a T.
    return static_cast<T*>(doc->CreateComponent(kind, container ? container : doc, left, top, w, h, false));
}

void buildEveryKind(TWHTMLWindow* doc)
{
    auto* longLabel = place<TWLabel>(doc, wotLabel, 20, 130, 200, 22);
    longLabel->WText = "Ein viel zu langer Text ohne Zeilenumbruch für sein Feld";
    longLabel->WFontSize = 14;
    auto* wrapped = place<TWLabel>(doc, wotLabel, 240, 130, 180, 64);
    wrapped->WText = "Mitte: ein Text, der umbricht und in der Mitte steht";
    wrapped->WFontList = {"Georgia", "serif"};
    wrapped->WFontSize = 13;
    wrapped->WWordWrap = true;
    wrapped->WHAlign = taCenter;
    wrapped->WVAlign = tlCenter;
    wrapped->WBold = true;
    auto* link = place<TWLabel>(doc, wotLabel, 440, 130, 160, 40);
    link->WText = "Zur Anfahrt";
    link->WLinkURL = "Anfahrt.htm";
    link->WHAlign = taRightJustify;
    link->WVAlign = tlBottom;
    link->WUnderline = true;
    link->WTextColor = MakeColor(0x80, 0x20, 0x20);
    auto* image = place<TWImage>(doc, wotImage, 620, 130, 180, 100);
    image->WFileName = "bilder/kuchen.png";
    image->WProportional = true;

    auto* prices = place<TWTable>(doc, wotTable, 20, 200, 260, 120);
    prices->WCaption = "Preise (Tabelle mit mehr Zeilen, als hineinpassen)";
    prices->WColCount = 2;
    prices->WRowCount = 9;
    prices->WCellPadding = 3;
    prices->WBorder = 2;
    prices->WGridLineRules = TGridLineRules::rows;
    // ResizeContent must follow the new column and row counts before WContent rows are assigned
    // below.
    prices->ResizeContent();
    const QStringList drinks{"Kaffee", "Tee", "Kakao", "Espresso", "Cappuccino", "Latte macchiato", "Saft", "Wasser",
                             "Limonade"};
    for (int r = 0; r < drinks.size(); ++r)
        prices->WContent[r] = QStringList{drinks[r], QStringLiteral("%1,%2 €").arg(2 + r).arg(r * 10 % 100, 2, 10, QChar('0'))};
    auto* spaced = place<TWTable>(doc, wotTable, 300, 240, 220, 80);
    spaced->WCaption = "unten";
    spaced->WCaptionAlign = tlBottom;
    spaced->WColCount = 3;
    spaced->WRowCount = 2;
    spaced->WCellSpacing = 3;
    spaced->WVAlign = tlCenter;
    spaced->WHAlign = taCenter;
    spaced->WWordWrap = true;
    spaced->ResizeContent();
    spaced->WContent[0] = QStringList{"a", "zwei Zeilen im Feld", "c"};
    spaced->WContent[1] = QStringList{"", "e", "f"};

    auto* form = place<TWForm>(doc, wotForm, 20, 330, 560, 250);
    auto* edit = place<TWEdit>(doc, wotEdit, 10, 10, 200, 26, form);
    edit->WText = "Erika & Max";
    auto* memo = place<TWMemo>(doc, wotMemo, 10, 46, 260, 96, form);
    memo->WText = "Erste Zeile\r\nZweite Zeile, die so lang ist, dass sie im Feld umbricht\r\nDritte";
    auto* five = place<TWListBox>(doc, wotListBox, 290, 10, 150, 50, form);
    auto* one = place<TWListBox>(doc, wotListBox, 290, 130, 150, 26, form);
    // Both list boxes get the same six entries with the second one selected; only the entry Obst
    // is marked as a caption.
    for (TWListBox* list : {five, one}) {
        for (const QString& text : QStringList{"Apfel", "Birne", "Kirsche", "Obst", "Kohl", "Lauch"}) {
            TWListBoxItem* item = list->AddItem();
            item->WText = item->WValue = text;
            item->WCaption = text == "Obst";
        }
        list->WItems[1]->WSelected = true;
    }
    // Only five gets its size row set, through the same CommitRow path used for the data views.
    qmtest::CommitRow(five, oiiSize, "5");
    auto* check = place<TWCheckBox>(doc, wotCheckBox, 10, 152, 220, 24, form);
    check->WText = "Newsletter & Angebote";
    check->WChecked = true;
    auto* radio = place<TWRadioButton>(doc, wotRadioButton, 10, 180, 220, 24, form);
    radio->WText = "Text davor";
    radio->WTextPosition = taLeftJustify;
    auto* group = place<TWRadioGroup>(doc, wotRadioGroup, 290, 170, 160, 70, form);
    group->SetItems({{"Frau", "f", false, true}, {"Herr", "h", false, false}, {"Divers", "d", true, false}});
    auto* send = place<TWButton>(doc, wotButton, 10, 212, 120, 30, form);
    send->WText = "Absenden";
    auto* reset = place<TWButton>(doc, wotButton, 140, 212, 120, 30, form);
    reset->WText = "Zurücksetzen";
    reset->WHAlign = taCenter;

    auto* chart = place<TWBarChart>(doc, wotBarChart, 600, 240, 200, 200);
    chart->WTextValues = {"Nord", "Süd", "Ost"};
    chart->WDoubleValues = {40, 90.5, 12};
    chart->WColorValues = QVector<TColor>{clRed, clBlue, MakeColor(0, 128, 0)};
    chart->WValueCount = 3;
    chart->WLegend = false;

    auto* rich = place<TWText2>(doc, wotText2, 600, 450, 190, 120);
    rich->SetContent(TRichText::FromPlainText("Ein Textbereich mit etwas Text darin."));
    auto* classic = place<TWText>(doc, wotText, 440, 175, 150, 58);
    classic->SetContent(TRichText::FromPlainText("Der alte Textbereich"));
    // SetVisComp runs only after every property has been set, for each positioned component in
    // PageComponents.
    for (TWPageObject* c : doc->PageComponents)
        if (auto* p = dynamic_cast<TWPosPageObject*>(c))
            p->SetVisComp();
}

// The database and both data sources are placed with zero size, since collect skips those kinds;
// every view is bound to a source by name through CommitRow, which is why the sources are created
// first.
void buildEveryDataView(TWHTMLWindow* doc)
{
    auto* db = place<TWDatabase>(doc, wotDatabase, 20, 10, 0, 0);
    qmtest::CommitRow(db, oiiPath, "daten/");
    auto* source = place<TWDataSource>(doc, wotDataSource, 70, 10, 0, 0);
    qmtest::CommitRow(source, oiiDatabase, db->WName);
    qmtest::CommitRow(source, oiiTable, "staedte.tqf");
    auto* countries = place<TWDataSource>(doc, wotDataSource, 120, 10, 0, 0);
    qmtest::CommitRow(countries, oiiDatabase, db->WName);
    qmtest::CommitRow(countries, oiiTable, "laender.tqf");

    auto* list = place<TWDataListBox>(doc, wotDataListBox, 20, 60, 160, 100);
    qmtest::CommitRow(list, oiiDataSource, source->WName);
    qmtest::CommitRow(list, oiiSize, "5");
    auto* label = place<TWDataLabel>(doc, wotDataLabel, 200, 60, 160, 24);
    qmtest::CommitRow(label, oiiDataSource, source->WName);
    auto* memo = place<TWDataMemo>(doc, wotDataMemo, 200, 100, 200, 60);
    qmtest::CommitRow(memo, oiiDataSource, source->WName);
    auto* group = place<TWDataRadioGroup>(doc, wotDataRadioGroup, 420, 60, 160, 120);
    qmtest::CommitRow(group, oiiDataSource, countries->WName);
    auto* table = place<TWDataTableView>(doc, wotDataTableView, 20, 200, 300, 150);
    qmtest::CommitRow(table, oiiDataSource, countries->WName);
    qmtest::CommitRow(table, oiiCaption, "Länder");
    auto* chart = place<TWDataBarChart>(doc, wotDataBarChart, 340, 200, 380, 220);
    qmtest::CommitRow(chart, oiiDataSource, countries->WName);
    for (TWPageObject* c : doc->PageComponents)
        if (auto* p = dynamic_cast<TWPosPageObject*>(c))
            p->SetVisComp();
}

// looks is filled once in initTestCase and only read afterwards; main stays open for the whole run
// because pages reopens its page through Project().
class TestPageLook : public QObject {
    Q_OBJECT

    TFakeHost host;
    TfmMain* main = nullptr;
    QTemporaryDir dir;
    // Keyed by page name, which is also the built file's base name and the data row name in
    // pages_data.
    QHash<QString, TPageLook> looks;
    QString shots;  // QM_LOOK_DIR: where the side-by-side pictures go

    // Makes the page's tab current and lets events run so that it is laid out, then hides the
    // clasp and the overlay so they stay out of the grabbed picture. A page without a tab yields
    // an empty look, whose null picture pages rejects.
    TPageLook lookOf(TWHTMLWindow* doc)
    {
        TPageLook look;
        TDocTab* tab = TabOf(doc);
        if (!tab)
            return look;
        main->fmEditor->pcWebPages->setCurrentWidget(tab);
        QApplication::processEvents();
        tab->WOClasp->hide();
        tab->Overlay->hide();
        QWidget* desktop = tab->PageDesktop;
        look.Design = desktop->grab().toImage().convertToFormat(QImage::Format_RGB32);
        collect(desktop, doc->IncludedComponents, look.Components);
        return look;
    }

    // Does nothing unless QM_LOOK_DIR is set. Draws three panels: the design and browser crops of
    // the box grown by 4 pixels per side, then the differing pixels in red on white. For a 100 by
    // 20 box, r is 108 by 28 and the picture is 332 by 28.
    void saveSideBySide(const QString& name, const QImage& design, const QImage& page, const QRect& box)
    {
        if (shots.isEmpty())
            return;
        const QRect r = box.adjusted(-4, -4, 4, 4);
        QImage out(r.width() * 3 + 8, r.height(), QImage::Format_RGB32);
        out.fill(Qt::gray);
        QPainter p(&out);
        p.drawImage(0, 0, design.copy(r));
        p.drawImage(r.width() + 4, 0, page.copy(r));
        QImage marks(box.size(), QImage::Format_RGB32);
        marks.fill(Qt::white);
        differingShare(design, page, box, &marks);
        p.drawImage(2 * r.width() + 8 + 4, 4, marks);
        p.end();
        out.save(QDir(shots).filePath(name + ".png"));
    }

private Q_SLOTS:
    // Skips the whole test when Chromium is not found. Each page of the copied example is opened
    // before the two new pages are added, and looks are grabbed for all pages before the site is
    // built.
    void initTestCase()
    {
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed (scripts/install-deps.sh installs it)");
        shots = qEnvironmentVariable("QM_LOOK_DIR");
        QVERIFY(dir.isValid());
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", dir.path()));
        main = qmtest::ShowMainWindow(host, QSize(1400, 900));
        QVERIFY(main->OpenProjectFile(dir.filePath("Beispiel.tpr")));
        for (int i = 0; i < Project().PageInfoList.Count(); ++i)
            QVERIFY(OpenProjectDocument(false, Project().PageInfoList[i].Name));
        for (const QString& name : {QStringLiteral("Alles"), QStringLiteral("Datenansichten")}) {
            // AddPage receives Grundlayout only for Alles; the data view page gets no second
            // value.
            TWHTMLPage* page = qmtest::AddPage(name, name == "Alles" ? QStringLiteral("Grundlayout") : QString());
            page->Show(false);
            if (name == "Alles")
                buildEveryKind(page);
            else
                buildEveryDataView(page);
        }
        for (TWHTMLPage* page : Project().PageList)
            looks.insert(page->WName, lookOf(page));
        // The site is built into the project folder's website directory, which pages reads both
        // built pages from.
        QVERIFY(BuildWebsite(false));
        // To look at the pages in the editor: the project with its two new pages.
        if (!shots.isEmpty()) {
            // The project is saved before the copy, so the copy holds the two added pages.
            main->actSaveAll->trigger();
            QVERIFY(qmtest::CopyTree(dir.path(), QDir(shots).filePath("projekt")));
        }
    }

    void cleanupTestCase()
    {
        if (main)
            qmtest::DiscardMainWindow(main);
    }

    // One data row per grabbed page, named after the page.
    void pages_data()
    {
        QTest::addColumn<QString>("page");
        for (auto it = looks.cbegin(); it != looks.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void pages()
    {
        QFETCH(QString, page);
        const TPageLook& look = looks[page];
        QVERIFY(!look.Design.isNull());
        const QString site = dir.filePath("website");
        // The browser window gets the design picture's size, so screenshot pixels and page
        // coordinates line up with the design picture.
        const QSize window = look.Design.size();
        QString failure;
        const QHash<QString, TPageBox> boxes = pageBoxes(site, page, window, &failure);
        QVERIFY2(!boxes.isEmpty(), qPrintable(failure));
        const QImage shot = pageShot(site, page, window);
        QVERIFY(!shot.isNull());
        if (!shots.isEmpty()) {
            look.Design.save(QDir(shots).filePath(page + "-editor.png"));
            shot.save(QDir(shots).filePath(page + "-browser.png"));
        }
        // The site check says that a text does not fit where the browser
        // finds that the content needs more room than its box.
        QSet<QString> tight;
        // tight collects the components that the site check finds too small for their text.
        TWHTMLWindow* doc = Project().OpenPage(page);
        for (const TSiteFinding& f : CheckDocuments({doc}).Findings)
            if (f.Kind == TFindingKind::TextDoesNotFit)
                tight.insert(f.Component);
        QStringList faults;
        for (const TDrawn& c : look.Components) {
            // A table's box is an element of its own around the table.
            const QString id = boxes.contains(c.Name + "-box") ? c.Name + "-box" : c.Name;
            const QRect b = boxes.value(id).Box;
            // One pixel of slack per value: a drawn x of 20 against a page x of 21 passes, 22
            // fails.
            const auto off = [](int a, int b) { return std::abs(a - b) > 1; };
            if (!boxes.contains(id))
                faults << c.Name + ": not in the page";
            else if (off(b.x(), c.Box.x()) || off(b.y(), c.Box.y()) || off(b.width(), c.Box.width()) ||
                     off(b.height(), c.Box.height()))
                faults << QStringLiteral("%1: drawn %2,%3 %4x%5, page %6,%7 %8x%9")
                              .arg(c.Name)
                              .arg(c.Box.x()).arg(c.Box.y()).arg(c.Box.width()).arg(c.Box.height())
                              .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
            // Overflow is compared only for these four kinds. A finding names a component by the
            // part of c.Name after its last underscore, or the whole name when there is none, and
            // a mismatch either way is a fault.
            if (c.Kind == wotLabel || c.Kind == wotTable || c.Kind == wotMemo || c.Kind == wotDataTableView) {
                const QString name = c.Name.section('_', -1);
                if (boxes.value(id).Overflows != tight.contains(name))
                    faults << c.Name + (tight.contains(name) ? ": the check finds it too small, the browser not"
                                                              : ": the browser finds it too small, the check not");
            }
            // The same box is compared in both pictures, since they share a size and coordinates.
            const double share = differingShare(look.Design, shot, c.Box, nullptr);
            if (share > AllowedShare)
                faults << QStringLiteral("%1: %2 % of the pixels differ").arg(c.Name).arg(share * 100, 0, 'f', 1);
            // A side-by-side picture is written for each failing component, and for every
            // component when QM_LOOK_DIR is set; without it saveSideBySide returns at once.
            if (share > AllowedShare || !shots.isEmpty())
                saveSideBySide(page + "-" + c.Name, look.Design, shot, c.Box);
        }
        // All faults of a page are gathered first, so one run reports every component that failed.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

QM_GUI_TEST_MAIN(TestPageLook)
#include "tst_pagelook.moc"

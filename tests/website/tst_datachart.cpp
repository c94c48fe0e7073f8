/*
 * Generates 600 random charts from a fixed seed and writes them as JSON into a throw-away page
 * beside the shipped functions script. The browser then runs dataBarChartLayout on each case, with
 * the same width function given in C++ and in JavaScript. The page writes its results into a pre
 * element, and PageOutput returns that element's text. Each result is compared with
 * LayoutBarChart, which editorLayout translates into the script's command form. At the first
 * difference the test tells whether the size or which command differs, prints that case's input
 * and fails.
 */
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "../data/browserrun.h"
#include "model/chartlayout.h"
#include "website/datascripts.h"
#include "website/emitrules.h"

// The data bar chart lays itself out in the browser with the page's own copy
// of the editor's layout steps. Over many random charts the script must give
// the same canvas size and the same drawing commands as the editor, measured
// with the same (made-up, deliberately uneven) text widths.
namespace {

// Each character adds 2.5 plus 0.37 times its code modulo 13, so layout steps that depend on text
// width disagree visibly if either side measures otherwise. For example, a (97, and 97 mod 13 = 6)
// counts 2.5 + 2.22 = 4.72.
double madeUpWidth(const QString& text)
{
    double w = 0;
    for (QChar c : text)
        w += 2.5 + (c.unicode() % 13) * 0.37;
    return w;
}

// charCodeAt yields UTF-16 units just as iterating QChar does, so both sides sum the same units.
const char* madeUpWidthScript =
    "function madeUpWidth(t) { var w = 0; for (var i = 0; i < t.length; i++) w += 2.5 + (t.charCodeAt(i) % 13) * 0.37;"
    " return w; }";

QString randomText(QRandomGenerator& rng, int maxLength)
{
    // Umlauts, quotes, a backslash and markup characters put the JSON and script escaping to work.
    // No slash is among the letters, so no text can form a closing script tag.
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzÄÖÜäöüß ABC0123456789-\"'<>&\\");
    QString s;
    // The length runs from 0 to maxLength inclusive, so empty texts occur.
    const int n = rng.bounded(maxLength + 1);
    for (int i = 0; i < n; ++i)
        s += letters[rng.bounded(int(letters.size()))];
    return s;
}

TColor randomColor(QRandomGenerator& rng)
{
    // Black and white each come up one time in four, and otherwise any 24-bit colour, so both
    // fixed extremes turn up often.
    switch (rng.bounded(4)) {
    case 0: return 0;
    case 1: return 0xFFFFFF;
    default: return TColor(rng.bounded(0x1000000));
    }
}

double randomNumber(QRandomGenerator& rng)
{
    // Mixes zero, whole numbers, eighths, negative multiples of 1.5, and fractions scaled by 10^-3
    // up to 10^6. It also gives hundredths and a fixed 730, so sign, rounding and magnitude all
    // vary.
    switch (rng.bounded(7)) {
    case 0: return 0;
    case 1: return rng.bounded(1000);
    case 2: return rng.bounded(4000) / 8.0;
    case 3: return -rng.bounded(50) * 1.5;
    case 4: return rng.bounded(1.0) * std::pow(10.0, rng.bounded(-3, 7));
    case 5: return rng.bounded(100000) / 100.0;
    default: return 730;
    }
}

// One random chart: its settings, its items, and for time charts the raw milliseconds the script
// receives in place of the day fractions.
struct TCase {
    TChartSettings Settings;
    std::vector<TChartItem> Items;
    QList<qint64> TimesMs;
};

TCase randomCase(QRandomGenerator& rng)
{
    TCase c;
    TChartSettings& s = c.Settings;
    // Each setting is drawn on its own. Ratios such as one in three or four in five make defaults
    // and special values common without fixing any combination.
    s.VerticalBars = rng.bounded(2);
    s.AxisVisible = rng.bounded(5) != 0;
    s.AxisLabels = rng.bounded(4) != 0;
    s.StepLabels = rng.bounded(6) != 0;
    s.StepLabelUnitText = rng.bounded(5) == 0 ? QStringLiteral(" €") : QString();
    s.HeaderText = rng.bounded(3) == 0 ? randomText(rng, 20) : QString();
    s.FooterText = rng.bounded(3) == 0 ? randomText(rng, 20) : QString();
    s.HAlign = TAlignment(rng.bounded(3));
    // Zero two times in three; otherwise either a whole number from 1 to 199 or a quarter step
    // from 0.25 to 9.75.
    s.StepWidth = rng.bounded(3) == 0 ? (rng.bounded(2) ? rng.bounded(1, 200) : rng.bounded(1, 40) / 4.0) : 0;
    s.StepLineColor = randomColor(rng);
    s.ValueToBar = rng.bounded(3) != 0;
    s.ValueToBarVertical = rng.bounded(2);
    s.BarDistance = rng.bounded(3) == 0 ? 0 : rng.bounded(1, 30);
    s.BarWidth = rng.bounded(3) == 0 ? 0 : rng.bounded(1, 40);
    s.DrawAreaMargin = rng.bounded(0, 25);
    s.Legend = rng.bounded(3) != 0;
    s.LegendAlign = TLegendAlignment(rng.bounded(4));
    s.LegendBackgroundColor = randomColor(rng);
    s.ValueType = rng.bounded(4) == 0 ? cvtTime : cvtNumber;
    s.Width = rng.bounded(20, 900);
    s.Height = rng.bounded(20, 700);
    s.BackgroundColor = randomColor(rng);
    s.TextColor = randomColor(rng);
    s.FontHeight = rng.bounded(6, 30);
    s.DecimalPoint = rng.bounded(3) == 0 ? QChar(u',') : QChar(u'.');
    // One chart in four gets 0 to 2 items, covering empty and single-item charts; the rest get 1
    // to 13 items.
    const int n = rng.bounded(4) == 0 ? rng.bounded(0, 3) : rng.bounded(1, 14);
    for (int i = 0; i < n; ++i) {
        TChartItem item;
        item.Text = randomText(rng, 12);
        item.Color = randomColor(rng);
        if (s.ValueType == cvtTime) {
            // Times of day as they come from a text field: whole units, some with milliseconds.
            static const qint64 units[] = {1, 1000, 60000, 3600000};
            qint64 ms = 0;
            // Milliseconds, seconds, minutes and hours are each included with chance one half,
            // within 0–999, 0–59, 0–59 and 0–23. For example, 2 h and 5 s give 7,205,000 ms.
            for (int u = 0; u < 4; ++u)
                if (rng.bounded(2))
                    ms += units[u] * rng.bounded(u == 0 ? 1000 : u == 3 ? 24 : 60);
            c.TimesMs.append(ms);
            // The editor receives the day fraction while the script receives the milliseconds (see
            // itemsArray), so the script's own conversion is exercised too.
            item.Value = double(ms) / 86400000.0;
        } else {
            item.Value = randomNumber(rng);
        }
        c.Items.push_back(item);
    }
    return c;
}

// Wraps the literal in a JSON array and parses it, which turns a script literal into a JSON value.
QJsonValue scriptValue(const QString& literal) { return QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array()[0]; }

QJsonObject settingsObject(const TCase& c)
{
    QJsonObject o;
    // The keys and literals come from datascripts, and the value type's name is added under
    // ValueDataType.
    for (const auto& [key, literal] : datascripts::ChartSettingsEntry(c.Settings))
        o.insert(QString::fromLatin1(key), scriptValue(literal));
    o.insert("ValueDataType", datascripts::ChartValueTypeName(c.Settings.ValueType));
    return o;
}

QJsonArray itemsArray(const TCase& c)
{
    QJsonArray a;
    for (size_t i = 0; i < c.Items.size(); ++i) {
        const TChartItem& it = c.Items[i];
        // Colours are sent as CSS strings, and time values as milliseconds.
        a.append(QJsonObject{{"text", it.Text},
                             {"value", c.Settings.ValueType == cvtTime ? double(c.TimesMs[int(i)]) : it.Value},
                             {"color", CSSColor(it.Color)}});
    }
    return a;
}

// The keyword black for ChartBlack, and the CSS form otherwise, matching the script's colour
// output that the comparison expects.
QString colorName(TColor c) { return c == ChartBlack ? QStringLiteral("black") : CSSColor(c); }

// The editor's layout in the form the script gives its own.
QJsonObject editorLayout(const TChartLayout& l)
{
    QJsonArray ops;
    for (const TChartOp& op : l.Ops) {
        switch (op.Kind) {
        case TChartOpKind::FillStyle: ops.append(QJsonArray{"fillStyle", colorName(op.Color)}); break;
        case TChartOpKind::StrokeStyle: ops.append(QJsonArray{"strokeStyle", colorName(op.Color)}); break;
        case TChartOpKind::FillRect: ops.append(QJsonArray{"fillRect", op.X, op.Y, op.W, op.H}); break;
        case TChartOpKind::StrokeRect: ops.append(QJsonArray{"strokeRect", op.X, op.Y, op.W, op.H}); break;
        case TChartOpKind::Line: ops.append(QJsonArray{"line", op.X, op.Y, op.W, op.H}); break;
        case TChartOpKind::Text: {
            // Indexed by the Anchor value, so the enum must keep the order start, end, center.
            static const char* const anchors[] = {"start", "end", "center"};
            // op.Text is an index into the layout's Texts.
            ops.append(QJsonArray{"fillText", l.Texts[op.Text], op.X, op.Y, anchors[int(op.Anchor)]});
            break;
        }
        case TChartOpKind::Save: ops.append(QJsonArray{"save"}); break;
        case TChartOpKind::Restore: ops.append(QJsonArray{"restore"}); break;
        case TChartOpKind::Translate: ops.append(QJsonArray{"translate", op.X, op.Y}); break;
        case TChartOpKind::Rotate: ops.append(QJsonArray{"rotate", op.X}); break;
        }
    }
    // The keys match the object the page's run() builds, so one QJsonObject equality compares the
    // whole layout.
    return QJsonObject{{"newWidth", l.Width}, {"newHeight", l.Height}, {"ops", ops}};
}

}  // namespace

class TestDataChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scriptLayoutEqualsEditorLayout()
    {
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed");
        // The fixed seed gives the same 600 cases on every run, so a reported chart number can be
        // reproduced.
        QRandomGenerator rng(20240611);
        QList<TCase> cases;
        for (int i = 0; i < 600; ++i)
            cases.append(randomCase(rng));
        QJsonArray input;
        for (const TCase& c : cases)
            input.append(QJsonObject{{"s", settingsObject(c)}, {"items", itemsArray(c)}});

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The page loads the functions by relative name, so the script is copied next to it.
        QVERIFY(QFile::copy(datascripts::FunctionsFile(), dir.filePath("dataviews.js")));
        QFile page(dir.filePath("layout.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script src=\"dataviews.js\"></script>\n"
                   "<script>\n");
        page.write(madeUpWidthScript);
        // Compact JSON serves as the JavaScript array literal, with the quotes and backslashes of
        // the random texts escaped by QJsonDocument.
        page.write("\nvar CASES = " + QJsonDocument(input).toJson(QJsonDocument::Compact) + ";\n");
        page.write("function run() { var out = CASES.map(function (c) {\n"
                   "  var l = dataBarChartLayout(c.s, c.items, madeUpWidth);\n"
                   "  return { newWidth: l.newWidth, newHeight: l.newHeight, ops: l.ops }; });\n"
                   "  document.getElementById('out').textContent = encodeURIComponent(JSON.stringify(out)); }\n"
                   "</script></head><body onload=\"run()\"><pre id=\"out\"></pre></body></html>\n");
        page.close();
        QString error;
        // Loads the page by file URL and returns the text the script wrote; if that text is empty,
        // error says why.
        const QString output = browserrun::PageOutput(QUrl::fromLocalFile(page.fileName()).toString(), &error);
        QVERIFY2(!output.isEmpty(), qPrintable(error));
        const QJsonArray results = QJsonDocument::fromJson(output.toUtf8()).array();
        // One result per case, in order, so result i belongs to case i.
        QCOMPARE(results.size(), cases.size());
        for (int i = 0; i < cases.size(); ++i) {
            const TCase& c = cases[i];
            // The editor's layout for the same settings and items, measured with the same width
            // function.
            const QJsonObject expected = editorLayout(LayoutBarChart(c.Settings, c.Items, madeUpWidth));
            const QJsonObject got = results[i].toObject();
            if (got == expected)
                continue;
            QString where = QStringLiteral("size");
            // The command lists are walked only when both sizes agree. k stops at the first
            // differing command or at the end of the shorter list, where at() yields nothing and
            // the message shows an empty array.
            if (got["newWidth"] == expected["newWidth"] && got["newHeight"] == expected["newHeight"]) {
                const QJsonArray a = got["ops"].toArray(), b = expected["ops"].toArray();
                int k = 0;
                while (k < a.size() && k < b.size() && a[k] == b[k])
                    ++k;
                where = QStringLiteral("command %1: script %2, editor %3")
                            .arg(k)
                            .arg(QString::fromUtf8(QJsonDocument(a.at(k).toArray()).toJson(QJsonDocument::Compact)),
                                 QString::fromUtf8(QJsonDocument(b.at(k).toArray()).toJson(QJsonDocument::Compact)));
            }
            // The input is cut to 3000 characters so the log stays readable.
            qWarning().noquote() << "chart" << i << "settings"
                                 << QJsonDocument(input[i].toObject()).toJson(QJsonDocument::Compact).left(3000);
            QFAIL(qPrintable("the script's layout differs from the editor's at " + where));
        }
    }
};

QM_TEST_MAIN(TestDataChart)
#include "tst_datachart.moc"

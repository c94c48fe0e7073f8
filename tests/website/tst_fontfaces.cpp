#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include "../data/browserrun.h"
#include "base/csstext.h"
#include "base/fonts.h"

// The design surface draws a font list with the face the browser on this
// machine takes for it: random lists of installed families, names that
// fontconfig replaces by a metric-compatible face, names it knows only by
// their kind, unknown names and generic families, written as the style sheet
// writes them, measured in headless Chromium and by the editor. The faces
// differ in width by far more than the tolerance, so a wrong face shows.
class TestFontFaces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void browserPicksTheSameFace()
    {
        if (browserrun::Chromium().isEmpty())
            QM_SKIP_MISSING("chromium is not installed (scripts/install-deps.sh installs it)");
        const QStringList pool{"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
                               "Carlito",         "Arial",            "Helvetica",       "Times New Roman",
                               "Courier New",     "Calibri",          "Cambria",         "Georgia",
                               "Verdana",         "Comic Sans MS",    "Keine Schrift",   "Times",           "Courier",         "serif",
                               "sans-serif",      "monospace"};
        QRandomGenerator random(27);
        QList<QStringList> lists;
        for (const QString& f : pool)
            lists.append({f});
        for (int i = 0; i < 120; ++i) {
            QStringList list;
            const int n = 1 + int(random.bounded(3));
            for (int k = 0; k < n; ++k)
                list.append(pool[int(random.bounded(int(pool.size())))]);
            lists.append(list);
        }
        const QString sample = QStringLiteral("Frühstück im Café: Kuchen & Torten 1234");
        QString body;
        for (int i = 0; i < lists.size(); ++i)
            body += QStringLiteral("<div style='font-family:%2; font-size:%4px; white-space:nowrap'>"
                                   "<span id=\"f%1\">%3</span></div>\n")
                        .arg(i)
                        .arg(CSSFontFamilies(lists[i]).replace('\'', "&#39;"), sample)
                        .arg(12 + i % 7);
        QTemporaryDir dir;
        QFile page(dir.filePath("fonts.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(("<!DOCTYPE html><html><head><meta charset=\"UTF-8\"></head><body>" + body +
                    "<pre id=\"out\"></pre><script>var w = []; for (var i = 0; i < " + QString::number(lists.size()) +
                    "; i++) { var s = document.getElementById('f' + i);"
                    " w.push([s.getBoundingClientRect().width, s.parentNode.getBoundingClientRect().height]); }"
                    "document.getElementById('out').textContent = encodeURIComponent(JSON.stringify(w));"
                    "</script></body></html>")
                       .toUtf8());
        page.close();
        QString failure;
        const QString out = browserrun::PageOutput(QUrl::fromLocalFile(page.fileName()).toString(), &failure);
        QVERIFY2(!out.isEmpty(), qPrintable(failure));
        const QJsonArray widths = QJsonDocument::fromJson(out.toUtf8()).array();
        QCOMPARE(widths.size(), lists.size());
        QStringList wrong;
        // The width tells the face; the line height is the browser's
        // "normal" one, which the design surface's lines keep.
        for (int i = 0; i < lists.size(); ++i) {
            const QFont font = CSSFont(lists[i], 12 + i % 7);
            const double editor = CSSTextWidth(sample, font);
            const double browser = widths[i].toArray()[0].toDouble();
            const int line = widths[i].toArray()[1].toInt();
            if (std::abs(editor - browser) > 0.5 || CSSLineHeight(font) != line)
                wrong << QStringLiteral("%1 at %2 px: editor %3 wide, %4 high (%5), browser %6 wide, %7 high")
                             .arg(lists[i].join(", "))
                             .arg(12 + i % 7)
                             .arg(editor)
                             .arg(CSSLineHeight(font))
                             .arg(ResolveFontFace(lists[i]))
                             .arg(browser)
                             .arg(line);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }
};

QM_TEST_MAIN(TestFontFaces)
#include "tst_fontfaces.moc"

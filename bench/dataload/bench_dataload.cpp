// A built page whose data source reads a table of 100,000 rows, opened from
// disk in headless Chromium: the time from navigation until its views are
// filled, against the time the same browser needs to JSON.parse the same
// rows as one JSON array.
//
//   bench_dataload [rows] [runs]
//
// Both are read from the page's own clock (performance.now()); the browser
// runs with a virtual time budget, which lets the clock run while scripts
// work but not while the browser waits for nothing.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "base/host.h"
#include "data/datacomponents.h"
#include "data/dataviews.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"

namespace {

QString chromium()
{
    return QFile::exists("/usr/bin/chromium") ? QStringLiteral("/usr/bin/chromium") : QStringLiteral("chromium");
}

// What the page left in <pre id="out">; empty on failure.
QString pageOutput(const QString& file)
{
    QTemporaryDir profile;
    QProcess p;
    p.start(chromium(), {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--user-data-dir=" + profile.path(), "--virtual-time-budget=60000", "--dump-dom",
                         QUrl::fromLocalFile(file).toString()});
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    const int start = dom.indexOf("<pre id=\"out\">");
    const int end = dom.indexOf("</pre>", start);
    return start < 0 || end < 0 ? QString() : dom.mid(start + 14, end - start - 14);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

    THeadlessHost host;
    SetHost(&host);
    InstallDataComponents();
    QTemporaryDir dir;
    TPrjInfo& prj = Project();
    prj.FileDir = dir.path();
    prj.FileName = "Bench.tpr";

    // The table: a number, a text and a real per row.
    QDir().mkpath(dir.path() + "/daten");
    QByteArray table = "var gross = new Array(\"Nr\", \"Name\", \"Wert\",\n";
    QJsonArray rows{QJsonArray{"Nr", "Name", "Wert"}};
    for (int i = 0; i < rowCount; ++i) {
        const QString name = QStringLiteral("Eintrag Nummer %1").arg(i);
        table += QByteArray::number(i) + ", \"" + name.toUtf8() + "\", " + QByteArray::number(i * 0.25) + ",\n";
        rows.append(QJsonArray{i, name, i * 0.25});
    }
    table += "3);\n";
    if (!writeFile(dir.path() + "/daten/gross.tqf", table))
        return 1;

    auto* page = new TWHTMLPage;
    page->WName = QStringLiteral("Daten");
    auto info = std::make_unique<TPageInfo>();
    info->Name = page->WName;
    prj.PageInfoList.Add(page->WName, QString(), std::move(info));
    prj.PageList.append(page);
    auto* db = static_cast<TWDatabase*>(page->CreateComponent(wotDatabase, page, 10, 10, 0, 0, false));
    db->WPath = QStringLiteral("daten/");
    auto* source = static_cast<TWDataSource*>(page->CreateComponent(wotDataSource, page, 50, 10, 0, 0, false));
    source->WTable = QStringLiteral("gross.tqf");
    source->LinkTo(db);
    auto* label = static_cast<TWDataLabel*>(page->CreateComponent(wotDataLabel, page, 10, 100, 300, 30, false));
    DataViewOf(label)->BindSource(source);
    label->WDataView->WDataFields[0] = QStringLiteral("Name");

    QElapsedTimer buildTime;
    buildTime.start();
    if (!BuildWebsite(false)) {
        std::fprintf(stderr, "build failed\n");
        return 1;
    }
    const double buildMs = buildTime.nsecsElapsed() / 1e6;
    const QString site = dir.path() + "/website";

    // The built page, with a probe that notes the clock when the last
    // callback has filled the views.
    QFile built(site + "/Daten.htm");
    if (!built.open(QIODevice::ReadOnly))
        return 1;
    QByteArray html = built.readAll();
    const QByteArray probe =
        "<pre id=\"out\"></pre><script>(function () { var fill = window.lastCallback;"
        " window.lastCallback = function () { fill(); var t = performance.now();"
        " document.getElementById('out').textContent = t + ' ' + dataSourceList['" + source->WName.toUtf8()
        + "'].Data.length + ' ' + document.getElementById('" + label->WName.toUtf8() + "').textContent; }; })();</script>\r\n";
    html.insert(html.lastIndexOf("</body>"), probe);
    if (!writeFile(site + "/Daten_bench.htm", html))
        return 1;

    // The anchor: the same rows as one JSON array, parsed by the same browser.
    const QByteArray json = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    if (!writeFile(site + "/rows.js", "var ROWS_TEXT = " + QJsonDocument(QJsonArray{QString::fromUtf8(json)})
                                                               .toJson(QJsonDocument::Compact)
                                                               .mid(1)
                                                               .chopped(1)
                                          + ";\n")
        || !writeFile(site + "/anchor.htm",
                      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script src=\"rows.js\"></script></head>"
                      "<body onload=\"var best = Infinity, n = 0; for (var i = 0; i < 5; i++) {"
                      " var t0 = performance.now(); n = JSON.parse(ROWS_TEXT).length;"
                      " best = Math.min(best, performance.now() - t0); }"
                      " document.getElementById('out').textContent = best + ' ' + n;\"><pre id=\"out\"></pre></body></html>\n"))
        return 1;

    double fill = 1e300, parse = 1e300;
    QString shown;
    int loaded = 0;
    for (int r = 0; r < runs; ++r) {
        const QStringList page = pageOutput(site + "/Daten_bench.htm").split(' ');
        const QStringList anchor = pageOutput(site + "/anchor.htm").split(' ');
        if (page.size() < 3 || anchor.size() < 2) {
            std::fprintf(stderr, "no result from the browser\n");
            return 1;
        }
        fill = std::min(fill, page[0].toDouble());
        loaded = page[1].toInt();
        shown = page.mid(2).join(' ');
        parse = std::min(parse, anchor[0].toDouble());
    }
    std::printf("data page over a table of %d rows x 3 columns (build %.0f ms, table file %.1f MB)\n", rowCount,
                buildMs, table.size() / 1e6);
    std::printf("rows in the page: %d (column names included), label shows \"%s\"\n", loaded, qPrintable(shown));
    std::printf("navigation until the views are filled: %9.1f ms (best of %d)\n", fill, runs);
    std::printf("JSON.parse of the same rows:            %9.1f ms (best of %d x 5)\n", parse, runs);
    std::printf("ratio fill / JSON.parse: %.2f  (target <= 3)\n", fill / parse);
    Project().Clear2();
    return loaded == rowCount + 1 ? 0 : 1;
}

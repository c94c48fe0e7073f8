// Built pages whose data source reads a table of 100,000 rows, opened from
// disk in headless Chromium: the time from navigation until a data label is
// filled, and until a data table shows the rows, against the time the same
// browser needs to JSON.parse the same rows as one JSON array.
//
//   bench_dataload [rows] [runs] [keep]
//
// With "keep" the built site stays where the last line says, to be looked at.
//
// Both are read from the page's own clock (performance.now(), which starts at
// navigation). The browser runs in real time, driven by measure.js (node)
// beside this file; each run is a fresh browser, warmed up by an empty page
// before the measured one.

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

// What each page left in <pre id="out">, run after run: [run][page].
QList<QStringList> pageOutputs(int runs, const QString& warmUp, const QStringList& files)
{
    QStringList args{QStringLiteral(BENCH_DIR "/measure.js"), QString::number(runs),
                     QUrl::fromLocalFile(warmUp).toString()};
    for (const QString& f : files)
        args.append(QUrl::fromLocalFile(f).toString());
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("node"), args);
    QList<QStringList> result;
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return result;
    }
    for (const QJsonValue& run : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList outputs;
        for (const QJsonValue& out : run.toArray())
            outputs.append(out.toString());
        result.append(outputs);
    }
    return result;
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
    const bool keep = argc > 3 && QByteArray(argv[3]) == "keep";
    dir.setAutoRemove(!keep);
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

    // A page, and a data source on it in table mode with every field, as
    // choosing the table in the editor makes it.
    auto addPage = [&prj](const QString& name) {
        auto* page = new TWHTMLPage;
        page->WName = name;
        auto info = std::make_unique<TPageInfo>();
        info->Name = name;
        prj.PageInfoList.Add(name, QString(), std::move(info));
        prj.PageList.append(page);
        return page;
    };
    auto addSource = [](TWHTMLPage* page) {
        auto* db = static_cast<TWDatabase*>(page->CreateComponent(wotDatabase, page, 10, 10, 0, 0, false));
        db->WPath = QStringLiteral("daten/");
        auto* source = static_cast<TWDataSource*>(page->CreateComponent(wotDataSource, page, 50, 10, 0, 0, false));
        source->WTable = QStringLiteral("gross.tqf");
        source->WAssignedFields = QStringList{"Nr", "Name", "Wert"};
        source->LinkTo(db);
        return source;
    };
    TWHTMLPage* page = addPage(QStringLiteral("Daten"));
    TWDataSource* source = addSource(page);
    auto* label = static_cast<TWDataLabel*>(page->CreateComponent(wotDataLabel, page, 10, 100, 300, 30, false));
    DataViewOf(label)->BindSource(source);
    label->WDataView->WDataFields[0] = QStringLiteral("Name");

    // A second page shows all rows in a data table.
    TWHTMLPage* tablePage = addPage(QStringLiteral("Tabelle"));
    TWDataSource* tableSource = addSource(tablePage);
    auto* dataTable =
        static_cast<TWDataTableView*>(tablePage->CreateComponent(wotDataTableView, tablePage, 10, 100, 400, 300, false));
    dataTable->BindSource(tableSource);

    QElapsedTimer buildTime;
    buildTime.start();
    if (!BuildWebsite(false)) {
        std::fprintf(stderr, "build failed\n");
        return 1;
    }
    const double buildMs = buildTime.nsecsElapsed() / 1e6;
    const QString site = dir.path() + "/website";

    // A built page with a probe script before its end, as PAGE_bench.htm.
    auto withProbe = [&site](const QString& page, const QByteArray& probe) {
        QFile built(site + "/" + page + ".htm");
        if (!built.open(QIODevice::ReadOnly))
            return false;
        QByteArray html = built.readAll();
        html.insert(html.lastIndexOf("</body>"), probe);
        return writeFile(site + "/" + page + "_bench.htm", html);
    };

    // The label page, with a probe that notes the clock when the last
    // callback has filled the views.
    const QByteArray sourceName = source->WName.toUtf8();
    const QByteArray probe =
        "<pre id=\"out\"></pre><script>(function () { var marks = {};"
        " function wrap(owner, name, mark) { var f = owner[name]; owner[name] = function () {"
        " marks[mark + '0'] = performance.now(); var r = f.apply(this, arguments);"
        " marks[mark + '1'] = performance.now(); return r; }; }"
        " wrap(tabloq, 'registerRows', 'register'); wrap(tabloq, 'query', 'query');"
        " wrap(window, '" + sourceName + "Init', 'callback');"
        " var fill = window.lastCallback;"
        " window.lastCallback = function () { var f0 = performance.now(); fill(); var t = performance.now();"
        " document.getElementById('out').textContent = [t, marks.query0, marks.register0, marks.register1,"
        " marks.callback0, f0, dataSourceList['" + sourceName + "'].Data.length].join(' ') + ' '"
        " + document.getElementById('" + label->WName.toUtf8() + "').textContent; }; })();</script>\r\n";
    if (!withProbe(QStringLiteral("Daten"), probe))
        return 1;

    // The table page: the clock when the table has its rows, and how many
    // rows the table then holds of how many.
    const QByteArray tableName = dataTable->WName.toUtf8();
    const QByteArray tableProbe =
        "<pre id=\"out\"></pre><script>(function () { var f = window.dataTableFill;"
        " window.dataTableFill = function (id, t, o) { f(id, t, o); var done = performance.now();"
        " document.getElementById('out').textContent = done + ' ' + document.getElementById('" + tableName
        + "').rows.length + ' ' + (t.length - 1); }; })();</script>\r\n";
    if (!withProbe(QStringLiteral("Tabelle"), tableProbe))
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
                      "<body onload=\"var t0 = performance.now(), n = JSON.parse(ROWS_TEXT).length;"
                      " document.getElementById('out').textContent = (performance.now() - t0) + ' ' + n;\">"
                      "<pre id=\"out\"></pre></body></html>\n"))
        return 1;

    // Each figure is the best of the runs, every run a fresh browser: the
    // page parses its rows once, and so does the anchor.
    double fill = 1e300, parse = 1e300;
    QList<double> phases;  // of the best run: until the query, the rows handed over, the callback, the fill
    QString shown;
    int loaded = 0;
    // An empty page warms each browser up and shows what any page costs.
    if (!writeFile(site + "/empty.htm", "<!DOCTYPE html><html><body onload=\"document.getElementById('out')"
                                        ".textContent = performance.now();\"><pre id=\"out\"></pre></body></html>\n"))
        return 1;
    const QList<QStringList> outputs = pageOutputs(
        runs, site + "/empty.htm",
        {site + "/Daten_bench.htm", site + "/anchor.htm", site + "/empty.htm", site + "/Tabelle_bench.htm"});
    double tableFill = 1e300;
    int tableRows = 0, tableResult = 0;
    double empty = 1e300;
    if (outputs.size() != runs) {
        std::fprintf(stderr, "no result from the browser (node and chromium needed)\n");
        return 1;
    }
    for (const QStringList& run : outputs) {
        const QStringList page = run.value(0).split(' ');
        const QStringList anchor = run.value(1).split(' ');
        if (page.size() < 8 || anchor.size() < 2) {
            std::fprintf(stderr, "no result from the browser\n");
            return 1;
        }
        if (page[0].toDouble() < fill) {
            fill = page[0].toDouble();
            phases.clear();
            for (int k = 1; k <= 5; ++k)
                phases.append(page[k].toDouble());
        }
        loaded = page[6].toInt();
        shown = page.mid(7).join(' ');
        parse = std::min(parse, anchor[0].toDouble());
        empty = std::min(empty, run.value(2).toDouble());
        const QStringList tableOut = run.value(3).split(' ');
        if (tableOut.size() < 3) {
            std::fprintf(stderr, "no result from the table page\n");
            return 1;
        }
        tableFill = std::min(tableFill, tableOut[0].toDouble());
        tableRows = tableOut[1].toInt();
        tableResult = tableOut[2].toInt();
    }
    std::printf("data page over a table of %d rows x 3 columns (build %.0f ms, table file %.1f MB)\n", rowCount,
                buildMs, table.size() / 1e6);
    std::printf("rows in the page: %d (column names included), label shows \"%s\"\n", loaded, qPrintable(shown));
    std::printf("navigation until the views are filled: %9.1f ms (best of %d)\n", fill, runs);
    std::printf("  query started %.1f, rows handed over %.1f-%.1f, callback %.1f, views filled from %.1f\n",
                phases[0], phases[1], phases[2], phases[3], phases[4]);
    std::printf("an empty page, navigation until onload: %9.1f ms (best of %d)\n", empty, runs);
    std::printf("JSON.parse of the same rows:            %9.1f ms (best of %d)\n", parse, runs);
    if (keep)
        std::printf("site kept in %s\n", qPrintable(site));
    std::printf("ratio label page / JSON.parse: %.2f\n", fill / parse);
    std::printf("data table page, navigation until the table is filled: %9.1f ms (best of %d;"
                " %d of %d rows in the table, a page at a time)\n",
                tableFill, runs, tableRows, tableResult);
    std::printf("ratio data table page / JSON.parse: %.2f  (target <= 3)\n", tableFill / parse);
    Project().Clear2();
    return loaded == rowCount + 1 && tableResult == rowCount ? 0 : 1;
}

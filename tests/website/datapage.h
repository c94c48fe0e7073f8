#pragma once
// Opens a built page with data views in headless Chromium, waits until its
// queries have answered and its views are filled, and takes back what a probe
// script reports, with every script error the page raised.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "../data/browserrun.h"
#include "sitetest.h"

namespace datapage {

struct TRun {
    QStringList Errors;    // script errors and the library's error messages
    QJsonValue Report;     // what the probe returned
    QString Failure;       // why nothing came back
};

// The page is filled when its first fill is complete (afterLoad false), or,
// on a page without views, when every data source has its rows.
inline const char* DefaultReady =
    "typeof afterLoad !== 'undefined' ? afterLoad === false :"
    " (typeof dataSourceList === 'undefined' || Object.keys(dataSourceList).every(function (k) {"
    " return dataSourceList[k].Data.length > 0; }))";

// probe: the body of a function that runs once the page is filled and returns
// what the test wants to know; it may act like a visitor first. query: what
// the address gets after "?" (the parameters of a data menu's link). base:
// where the site is served (over http); empty: the page is opened from disk.
inline TRun Run(const QString& site, const QString& page, const QString& probe, const QString& query = QString(),
                const QString& base = QString(), const QString& ready = QString::fromLatin1(DefaultReady))
{
    TRun run;
    QStringList lines = sitetest::ReadGenerated(site + "/" + page + ".htm");
    const int head = lines.indexOf("<head>");
    const int bodyEnd = lines.lastIndexOf("</body>");
    if (head < 0 || bodyEnd < 0) {
        run.Failure = "not a built page: " + lines.value(0);
        return run;
    }
    lines.insert(bodyEnd, "<pre id=\"out\"></pre><script>(function () { var polls = 0;"
                          " function probe() {\n" + probe + "\n}"
                          " function poll() { var ok = false; try { ok = (" + ready + "); } catch (e) {}"
                          " if (!ok && ++polls < 500) { setTimeout(poll, 20); return; }"
                          " var r = { errors: qmErrors, timeout: !ok };"
                          " try { r.report = probe(); } catch (e) { r.errors.push('probe: ' + e.message); }"
                          " document.getElementById('out').textContent = encodeURIComponent(JSON.stringify(r)); }"
                          " window.addEventListener('load', function () { setTimeout(poll, 0); }); })();</script>");
    lines.insert(head + 1, "<script>var qmErrors = []; window.addEventListener('error', function (e) {"
                           " qmErrors.push(String(e.message)); });"
                           " (function () { var e = console.error; console.error = function (m) {"
                           " qmErrors.push(String(m)); e.apply(console, arguments); }; })();</script>");
    const QString copy = site + "/" + page + "_probe.htm";
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly)) {
        run.Failure = "cannot write " + copy;
        return run;
    }
    f.write(lines.join("\r\n").toUtf8());
    f.close();
    QString url = base.isEmpty() ? QUrl::fromLocalFile(copy).toString() : base + "/" + page + "_probe.htm";
    if (!query.isEmpty())
        url += "?" + query;
    QString out = browserrun::PageOutput(url, &run.Failure);
    if (out.isEmpty())
        return run;
    const QJsonObject r = QJsonDocument::fromJson(out.toUtf8()).object();
    for (const QJsonValue& e : r["errors"].toArray())
        run.Errors.append(e.toString());
    if (r["timeout"].toBool())
        run.Errors.append("the page was not filled");
    run.Report = r["report"];
    return run;
}

}  // namespace datapage

#pragma once
// Runs a page in headless Chromium and returns what the page left in its
// element <pre id="out">, percent-encoded by the page so that no markup
// escaping gets in the way.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace browserrun {

inline QString Chromium()
{
    const QString fixed = QStringLiteral("/usr/bin/chromium");
    return QFile::exists(fixed) ? fixed : QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// Empty on failure; error says why.
inline QString PageOutput(const QString& url, QString* error, int timeoutMs = 120000)
{
    QTemporaryDir profile;
    QProcess p;
    p.setProgram(Chromium());
    p.setArguments({"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--user-data-dir=" + profile.path(), "--virtual-time-budget=60000", "--dump-dom", url});
    p.start();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        *error = "chromium did not finish";
        return {};
    }
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    const int start = dom.indexOf("<pre id=\"out\">");
    const int end = dom.indexOf("</pre>", start);
    if (start < 0 || end < 0 || end == start + 14) {
        *error = "no output; chromium said: " + QString::fromUtf8(p.readAllStandardError()).right(2000);
        return {};
    }
    return QUrl::fromPercentEncoding(dom.mid(start + 14, end - start - 14).toLatin1());
}

// A page beside the folders "javascript" (tabloq.js) and "tqf" (the tables and
// their companion scripts) that runs the statements one after the other, as
// the generated pages do, and leaves {results, errors, rowsBefore, rowsAfter,
// nullValue} in its output: results[i] the rows of statements[i], errors[i]
// why the library refused it (null when it did not).
inline bool WriteQueryPage(const QString& path, const QStringList& statements)
{
    QJsonArray texts;
    for (const QString& s : statements)
        texts.append(s);
    // The same calls the generated pages make: cache off, table path set on
    // load, one query at a time, each started from the previous callback.
    const QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
        "<script src=\"javascript/tabloq.js\" type=\"text/javascript\"></script>\n"
        "<script>\n"
        "tabloq.setTableCache(false);\n"
        "var statements = %1;\n"
        "var results = [], errors = [];\n"
        "function queryDone(t) { results.push(t); errors.push(t.error === undefined ? null : t.error); runNext(); }\n"
        "function runNext() {\n"
        "  if (results.length < statements.length) { tabloq.query(statements[results.length], \"queryDone\"); return; }\n"
        "  var table = document.getElementById(\"t\");\n"
        "  var before = table.rows.length;\n"
        "  tabloq.htmlTableDelete(\"t\");\n"
        "  var out = { results: results, errors: errors, rowsBefore: before, rowsAfter: table.rows.length,\n"
        "              nullValue: tabloq.nullValue };\n"
        "  document.getElementById(\"out\").textContent = encodeURIComponent(JSON.stringify(out));\n"
        "}\n"
        "function onloadFunction() { tabloq.tablePath = \"tqf/\"; runNext(); }\n"
        "</script></head>\n"
        "<body onload=\"onloadFunction()\"><table id=\"t\"><tbody><tr><td>1</td></tr><tr><td>2</td></tr></tbody></table>"
        "<pre id=\"out\"></pre></body></html>\n")
        .arg(QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(page.toUtf8()) > 0;
}

// A folder served over http on a free local port while the object lives
// (python3's http.server); Url() is empty when it could not be started.
class THttpSite {
public:
    explicit THttpSite(const QString& folder)
    {
        FServer.setWorkingDirectory(folder);
        FServer.setStandardErrorFile(QProcess::nullDevice());  // request log; nobody drains it
        FServer.start("python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1"});
        if (!FServer.waitForStarted(10000))
            return;
        QString banner;
        const QRegularExpression portRe("port (\\d+)");
        QRegularExpressionMatch m;
        for (int i = 0; i < 100 && !(m = portRe.match(banner)).hasMatch(); ++i) {
            FServer.waitForReadyRead(100);
            banner += QString::fromUtf8(FServer.readAllStandardOutput());
        }
        if (m.hasMatch())
            FUrl = "http://127.0.0.1:" + m.captured(1);
    }
    ~THttpSite()
    {
        FServer.kill();
        FServer.waitForFinished();
    }
    THttpSite(const THttpSite&) = delete;
    THttpSite& operator=(const THttpSite&) = delete;

    const QString& Url() const { return FUrl; }

private:
    QProcess FServer;
    QString FUrl;
};

}  // namespace browserrun

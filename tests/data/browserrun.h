#pragma once
// Runs a page in headless Chromium and returns what the page left in its
// element <pre id="out">, percent-encoded by the page so that no markup
// escaping gets in the way.

#include <QDir>
#include <QFile>
#include <QProcess>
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

}  // namespace browserrun

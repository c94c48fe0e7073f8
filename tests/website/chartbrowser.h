#pragma once
// Opens a built page in headless Chromium and takes back what its canvases
// show, with every script error the page raised.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include "../data/browserrun.h"
#include "sitetest.h"

namespace chartbrowser {

struct TCanvasRun {
    QStringList Errors;
    QHash<QString, QImage> Canvases;  // by element id
    QString Failure;                  // why nothing came back
};

// page: the built page's name in site. A copy of the page with an error
// catcher in front and a reader behind is opened from the site folder, so
// that its style sheet and script are found.
inline TCanvasRun Run(const QString& site, const QString& page)
{
    TCanvasRun run;
    QStringList lines = sitetest::ReadGenerated(site + "/" + page + ".htm");
    const int head = lines.indexOf("<head>");
    const int bodyEnd = lines.lastIndexOf("</body>");
    if (head < 0 || bodyEnd < 0) {
        run.Failure = "not a built page: " + lines.value(0);
        return run;
    }
    lines.insert(bodyEnd,
                 "<pre id=\"out\"></pre><script>var r = {errors: qmErrors, canvases: {}};"
                 "document.querySelectorAll('canvas').forEach(function (c) {"
                 " r.canvases[c.id] = c.toDataURL('image/png'); });"
                 "document.getElementById('out').textContent = encodeURIComponent(JSON.stringify(r));</script>");
    lines.insert(head + 1, "<script>var qmErrors = []; window.addEventListener('error', function (e) {"
                           " qmErrors.push(String(e.message)); });</script>");
    const QString copy = site + "/" + page + "_canvas.htm";
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly)) {
        run.Failure = "cannot write " + copy;
        return run;
    }
    f.write(lines.join("\r\n").toUtf8());
    f.close();
    const QString out = browserrun::PageOutput(QUrl::fromLocalFile(copy).toString(), &run.Failure);
    if (out.isEmpty())
        return run;
    const QJsonObject r = QJsonDocument::fromJson(out.toUtf8()).object();
    for (const QJsonValue& e : r["errors"].toArray())
        run.Errors.append(e.toString());
    const QJsonObject canvases = r["canvases"].toObject();
    for (auto it = canvases.begin(); it != canvases.end(); ++it) {
        const QString url = it.value().toString();
        const QByteArray png = QByteArray::fromBase64(url.mid(url.indexOf(',') + 1).toLatin1());
        run.Canvases.insert(it.key(), QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32));
    }
    return run;
}

}  // namespace chartbrowser

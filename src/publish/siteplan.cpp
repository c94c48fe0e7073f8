/*
 * Turns the site folder into a map from relative path to size and SHA-256, then compares it with a
 * manifest's map to list the uploads (pages last) and removals (pages first).
 */
#include "publish/siteplan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

QByteArray ContentHash(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

bool IsPagePath(const QString& path)
{
    return path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

bool ScanSite(const QString& siteDir, TSiteFiles& files, QString& error)
{
    files.clear();
    const QString root = QDir(siteDir).absolutePath();
    // Without QDir::Hidden hidden files are left out and hidden folders not
    // entered; links are neither listed nor followed.
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (it.hasNext()) {
        const QString path = it.next();
        // Strips root and its separator: root "/a/site" and path "/a/site/css/x.css" give
        // "css/x.css".
        const QString relative = path.mid(root.size() + 1);
        if (relative.endsWith(QLatin1String(".part")))
            continue;
        QFile file(path);
        hash.reset();
        // addData returns false on a read error. The scan then stops, and files keeps only the
        // entries read up to that point.
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
            error = QDir::toNativeSeparators(path);
            return false;
        }
        files.insert(relative, TSiteFile{file.size(), hash.result()});
    }
    return true;
}

TPublishPlan MakePublishPlan(const TSiteFiles& local, const TSiteFiles& published)
{
    TPublishPlan plan;
    QStringList pages;
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        const auto before = published.constFind(it.key());
        // Only an entry equal to the manifest's counts as unchanged. A missing or differing entry
        // is sent, and its size is counted.
        if (before != published.cend() && *before == *it) {
            ++plan.Unchanged;
            continue;
        }
        (IsPagePath(it.key()) ? pages : plan.Uploads).append(it.key());
        plan.UploadBytes += it->Size;
    }
    plan.Uploads += pages;
    QStringList others;
    for (auto it = published.cbegin(); it != published.cend(); ++it)
        if (!local.contains(it.key()))
            (IsPagePath(it.key()) ? plan.Removals : others).append(it.key());
    plan.Removals += others;
    return plan;
}

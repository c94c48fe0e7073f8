#pragma once
// The floor the site benchmarks measure against: the page files a build
// wrote, and writing the same bytes again with plain file I/O.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

namespace benchsite {

struct FileBytes {
    QString relative;
    QByteArray bytes;
};

// The page files the build wrote (the pictures are copies, not written text).
inline QList<FileBytes> pageFiles(const QString& site)
{
    QList<FileBytes> files;
    QDirIterator it(site, {"*.htm", "*.css", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        files.append({QDir(site).relativeFilePath(f.fileName()), f.readAll()});
    }
    return files;
}

// Milliseconds for writing the files below root.
inline double writePlain(const QString& root, const QList<FileBytes>& files)
{
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/css");
    QDir().mkpath(root + "/javascript");
    QElapsedTimer t;
    t.start();
    for (const FileBytes& f : files) {
        QFile out(root + "/" + f.relative);
        out.open(QIODevice::WriteOnly);
        out.write(f.bytes);
        out.close();
    }
    return t.nsecsElapsed() / 1e6;
}

}  // namespace benchsite

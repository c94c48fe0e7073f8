#pragma once
// The floor the site benchmarks measure against: the page files a build
// wrote, and writing the same bytes again with plain file I/O.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cstdio>

#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/builder.h"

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

// The open project's site built, generated and written plainly, each the
// best of runs.
struct Figures {
    double Build = 1e300;
    double Generate = 1e300;  // the lines alone, no files written
    double Plain = 1e300;
    qsizetype Files = 0;
    qint64 Bytes = 0;
};

// False when a build failed. The three are taken in turns, so that a
// machine busy with other work weighs on each of them alike.
inline bool Measure(int runs, Figures& m)
{
    const QString dir = Project().FileDir;
    const auto timed = [](auto&& work) {
        QElapsedTimer t;
        t.start();
        const bool ok = work();
        return ok ? t.nsecsElapsed() / 1e6 : -1.0;
    };
    const auto build = [&] {
        QDir(dir + "/website").removeRecursively();
        return timed([] { return BuildWebsite(false); });
    };
    if (build() < 0)
        return false;
    const QList<FileBytes> files = pageFiles(dir + "/website");
    m.Files = files.size();
    for (const FileBytes& f : files)
        m.Bytes += f.bytes.size();
    for (int r = 0; r < runs; ++r) {
        const double b = build();
        if (b < 0)
            return false;
        m.Build = std::min(m.Build, b);
        m.Generate = std::min(m.Generate, timed([&] {
            TWebsiteBuilder builder(dir);
            for (TWHTMLPage* page : Project().PageList)
                builder.GeneratePage(*page);
            return true;
        }));
        m.Plain = std::min(m.Plain, writePlain(dir + "/plain", files));
    }
    return true;
}

inline void Print(const Figures& m, int pages, int runs)
{
    std::printf("  build (best of %d):            %8.1f ms  %8.0f pages/s\n", runs, m.Build, pages / (m.Build / 1000));
    std::printf("  of which generating the lines: %8.1f ms\n", m.Generate);
    std::printf("  plain write of the same bytes: %8.1f ms\n", m.Plain);
    std::printf("  ratio build / plain write:     %8.2f  (target: at most 3)\n", m.Build / m.Plain);
}

}  // namespace benchsite

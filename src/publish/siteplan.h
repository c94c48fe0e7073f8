#pragma once
// The built site as it lies in the site folder, and what a publish has to do
// to bring a destination to it: which files to send in which order, which to
// remove.

#include <QStringList>

#include "publish/manifest.h"

// Every file below siteDir with its size and SHA-256, except hidden ones
// (names starting with ".", such as the build's own list of files) and side
// files of an unfinished write ("*.part"). Symbolic links are not followed:
// nothing outside the site folder is published. False (with the file that
// could not be read in error) on a read error.
bool ScanSite(const QString& siteDir, TSiteFiles& files, QString& error);

// The SHA-256 of bytes, as stored in a manifest.
QByteArray ContentHash(const QByteArray& bytes);

// Pages ("*.htm", "*.html") are sent after the files they use and removed before them.
bool IsPagePath(const QString& path);

struct TPublishPlan {
    QStringList Uploads;   // new and changed files: the others first, then the pages
    QStringList Removals;  // published before, gone from the site: pages first
    int Unchanged = 0;
    qint64 UploadBytes = 0;
};

// local: the site now; published: what the manifest lists for the destination.
TPublishPlan MakePublishPlan(const TSiteFiles& local, const TSiteFiles& published);

#pragma once
// What an earlier publish put on a destination: every file it uploaded, with
// its size and the SHA-256 of its content, kept in the project folder, one
// manifest per destination. While a publish runs, each finished step is
// appended to a journal beside the manifest at once, so that a publish that
// is cancelled, cut off or killed leaves a record true to the server: the
// next publish reads both and goes on from there.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>

#include "pages/publishsettings.h"

struct TSiteFile {
    qint64 Size = 0;
    QByteArray Sha256;  // 32 bytes
    bool operator==(const TSiteFile& o) const { return Size == o.Size && Sha256 == o.Sha256; }
    bool operator!=(const TSiteFile& o) const { return !(*this == o); }
};
// Relative path ("css/Start.css") → file, sorted by path.
using TSiteFiles = QMap<QString, TSiteFile>;

class TPublishManifest {
public:
    TPublishManifest(const QString& projectDir, const TPublishSettings& dest);
    ~TPublishManifest();
    TPublishManifest(const TPublishManifest&) = delete;
    TPublishManifest& operator=(const TPublishManifest&) = delete;

    // ".quillmere-publish/<protocol>_<host>_<hash of the address>.json" in the project folder.
    QString FilePath() const { return FPath; }
    QString JournalPath() const { return FPath + QLatin1String(".log"); }

    // Reads the manifest and the journal after it. Missing or unreadable
    // files count as nothing published: the next publish sends everything.
    void Load();
    const TSiteFiles& Files() const { return FFiles; }
    // Files whose upload began and may have left a temporary file on the server.
    const QSet<QString>& Pending() const { return FPending; }

    // Journal entries, each written through at once; false when that failed.
    bool Begin(const QString& path);
    bool Uploaded(const QString& path, const TSiteFile& file);
    bool Removed(const QString& path);
    bool Cleaned(const QString& path);

    // Writes the whole manifest and removes the journal.
    bool Save();

private:
    bool append(char op, const QString& path, const TSiteFile* file = nullptr);
    void apply(char op, const QString& path, const TSiteFile* file);

    QString FPath;
    QString FDestination;
    TSiteFiles FFiles;
    QSet<QString> FPending;
    QFile FJournal;
};

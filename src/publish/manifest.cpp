/*
 * Keeps the record of what was published to one destination as a JSON manifest and a line journal
 * beside it. Load resets the in-memory state and rebuilds it from the manifest, then replays the
 * journal through apply. Each journal method writes its line through append and only then applies
 * it in memory. Save writes the whole manifest in one piece and deletes the journal, after which
 * appends start a fresh one.
 */
#include "publish/manifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "base/safefile.h"
#include "publish/destination.h"

namespace {
const QString FolderName = QStringLiteral(".quillmere-publish");

// Host characters other than letters, digits, "." and "-" become "_", so "::1" gives "__1". The
// hash covers the whole address, so the same host with another user, port or folder gets its own
// file.
QString fileNameFor(const TPublishSettings& dest, const QString& url)
{
    QString host;
    for (const QChar c : dest.Host.toLower())
        host += c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ? c : QLatin1Char('_');
    // The first 12 hex digits of the SHA-256.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return PublishProtocolName(dest.Protocol) + QLatin1Char('_') + host + QLatin1Char('_') + QString::fromLatin1(hash) +
           QLatin1String(".json");
}

// Paths go into the journal percent-encoded, so that no name can break a line.
QByteArray encodePath(const QString& path) { return QUrl::toPercentEncoding(path, "/"); }
QString decodePath(const QByteArray& bytes) { return QUrl::fromPercentEncoding(bytes); }
}  // namespace

// FDestination is the address without any password; Load compares it with the one stored in the
// manifest.
TPublishManifest::TPublishManifest(const QString& projectDir, const TPublishSettings& dest)
    : FDestination(PublishUrl(dest))
{
    FPath = projectDir + QLatin1Char('/') + FolderName + QLatin1Char('/') + fileNameFor(dest, FDestination);
}

// Closing flushes anything still buffered in the journal.
TPublishManifest::~TPublishManifest() { FJournal.close(); }

void TPublishManifest::Load()
{
    FFiles.clear();
    FPending.clear();
    QFile file(FPath);
    if (file.open(QIODevice::ReadOnly)) {
        // Malformed JSON yields an empty object, whose missing destination never matches, so
        // nothing is taken from it.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // A manifest of another destination (a copied project folder) says nothing about this one.
        if (root.value(QStringLiteral("destination")).toString() == FDestination) {
            for (const QJsonValue& v : root.value(QStringLiteral("files")).toArray()) {
                const QJsonObject o = v.toObject();
                const QString path = o.value(QStringLiteral("path")).toString();
                TSiteFile f;
                // The default of -1 makes an entry with no size fail the check below.
                f.Size = qint64(o.value(QStringLiteral("size")).toDouble(-1));
                f.Sha256 = QByteArray::fromHex(o.value(QStringLiteral("sha256")).toString().toLatin1());
                // Entries with an empty path, a negative size or a hash that is not 32 bytes are
                // dropped.
                if (!path.isEmpty() && f.Size >= 0 && f.Sha256.size() == 32)
                    FFiles.insert(path, f);
            }
            for (const QJsonValue& v : root.value(QStringLiteral("pending")).toArray())
                if (!v.toString().isEmpty())
                    FPending.insert(v.toString());
        }
    }
    // The journal is replayed even when the manifest was missing or rejected, since the steps
    // since the last Save are only there.
    QFile journal(JournalPath());
    if (!journal.open(QIODevice::ReadOnly))
        return;
    // A line cut off by a crash has no line end and is left out.
    const QList<QByteArray> lines = journal.readAll().split('\n');
    // Stopping one short leaves out the last piece: empty after a final line end, or a cut-off
    // line.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        // A line is op, tab, encoded path, and for 'U' also size and hex SHA-256.
        if (fields.size() < 2 || fields[0].size() != 1)
            continue;
        const char op = fields[0][0];
        const QString path = decodePath(fields[1]);
        if (op == 'U') {
            TSiteFile f;
            // 'U' needs exactly four fields; toLongLong clears ok when the size is not a number.
            bool ok = fields.size() == 4;
            f.Size = ok ? fields[2].toLongLong(&ok) : 0;
            f.Sha256 = QByteArray::fromHex(fields.value(3));
            if (ok && f.Sha256.size() == 32)
                apply(op, path, &f);
        } else {
            // Unknown ops fall through apply's default and change nothing.
            apply(op, path, nullptr);
        }
    }
}

// 'P' marks an upload as begun, 'U' records the file and ends its pending state, 'R' forgets the
// file, 'C' ends the pending state. For 'U', file must not be null.
void TPublishManifest::apply(char op, const QString& path, const TSiteFile* file)
{
    switch (op) {
    case 'P': FPending.insert(path); break;
    case 'U':
        FFiles.insert(path, *file);
        FPending.remove(path);
        break;
    case 'R': FFiles.remove(path); break;
    case 'C': FPending.remove(path); break;
    default: break;
    }
}

bool TPublishManifest::append(char op, const QString& path, const TSiteFile* file)
{
    // The journal is opened on the first entry, creating the folder; Append keeps the lines of an
    // interrupted run.
    if (!FJournal.isOpen()) {
        QDir().mkpath(QFileInfo(FPath).absolutePath());
        FJournal.setFileName(JournalPath());
        if (!FJournal.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    QByteArray line;
    line += op;
    line += '\t';
    line += encodePath(path);
    if (file) {
        line += '\t';
        line += QByteArray::number(file->Size);
        line += '\t';
        line += file->Sha256.toHex();
    }
    line += '\n';
    // Memory changes only after the line was written and flushed, so it never holds more than the
    // journal does.
    const bool ok = FJournal.write(line) == line.size() && FJournal.flush();
    if (ok)
        apply(op, path, file);
    return ok;
}

bool TPublishManifest::Begin(const QString& path) { return append('P', path); }
bool TPublishManifest::Uploaded(const QString& path, const TSiteFile& file) { return append('U', path, &file); }
bool TPublishManifest::Removed(const QString& path) { return append('R', path); }
bool TPublishManifest::Cleaned(const QString& path) { return append('C', path); }

bool TPublishManifest::Save()
{
    QJsonArray files;
    for (auto it = FFiles.cbegin(); it != FFiles.cend(); ++it)
        files.append(QJsonObject{{QStringLiteral("path"), it.key()},
                                 {QStringLiteral("size"), double(it->Size)},
                                 {QStringLiteral("sha256"), QString::fromLatin1(it->Sha256.toHex())}});
    // Sorted so that the same state always writes the same file.
    QStringList pendingList(FPending.begin(), FPending.end());
    pendingList.sort();
    QJsonObject root{{QStringLiteral("destination"), FDestination}, {QStringLiteral("files"), files}};
    // Left out when empty; Load treats a missing key as no pending files.
    if (!pendingList.isEmpty())
        root.insert(QStringLiteral("pending"), QJsonArray::fromStringList(pendingList));
    QDir().mkpath(QFileInfo(FPath).absolutePath());
    // Replaced only when all of it reached the disk (a full disk keeps the
    // old manifest and its journal).
    if (!SafeWriteFile(FPath, {QJsonDocument(root).toJson(QJsonDocument::Indented)}))
        return false;
    // Only now is the journal's content kept elsewhere.
    FJournal.close();
    // The journal is removed after the new manifest is in place.
    QFile::remove(JournalPath());
    return true;
}

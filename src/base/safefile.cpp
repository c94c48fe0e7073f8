#include "base/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "base/basetexts.h"

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/')) || folder == QLatin1String("/");
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A file beyond the limit of its size (a quota of the system's kind) would
// end the program by a signal in the middle of a write: the write fails
// instead, and is reported like a full disk.
void ignoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool writeAll(int fd, QByteArrayView part)
{
    const char* data = part.data();
    qsizetype left = part.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qsizetype>(left, qsizetype(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// The first folder between root and path (both clean and absolute) that is a
// link, for the message.
QString firstLink(const QString& root, const QString& path)
{
    const QStringList parts = path.mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = root;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        if (QFileInfo(at).isSymLink())
            return at;
    }
    return path;
}

}  // namespace

QString FileErrorText(int error)
{
    switch (error) {
    case ENOSPC: return filetexts::NoSpace;
#ifdef EDQUOT
    case EDQUOT: return filetexts::QuotaExceeded;
#endif
    case EFBIG: return filetexts::FileTooBig;
    case EACCES:
    case EPERM: return filetexts::NoPermission;
    case EROFS: return filetexts::ReadOnlyDisk;
    case ENOENT: return filetexts::NotFound;
    case ENOTDIR: return filetexts::NotAFolder;
    case EISDIR: return filetexts::IsAFolder;
    case EIO: return filetexts::DiskError;
    case ENAMETOOLONG: return filetexts::NameTooLong;
    case EMFILE:
    case ENFILE: return filetexts::TooManyFiles;
    case ELOOP: return filetexts::TooManyLinks;
    case EBUSY:
    case ETXTBSY: return filetexts::InUse;
    default: return filetexts::SystemError(error, QString::fromLocal8Bit(std::strerror(error)));
    }
}

namespace {
// Whether folder (clean and absolute, the root or below it) resolves below
// the root; target is what the refusal names.
bool resolvesInside(const QString& cleanRoot, QString folder, const QString& target, QString* error)
{
    const QFileInfo rootInfo(cleanRoot);
    if (!rootInfo.isDir()) {
        setError(error, filetexts::RootMissing(shown(cleanRoot)));
        return false;
    }
    // The project folder itself may be reached through a link; what lies
    // below it must resolve below it.
    const QString realRoot = rootInfo.canonicalFilePath();
    while (folder.size() > cleanRoot.size() && !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
        folder = QFileInfo(folder).path();
    if (folder.size() <= cleanRoot.size())
        return true;
    const QString real = QFileInfo(folder).canonicalFilePath();
    // A link that leads nowhere leads out as well: writing would make its target.
    if (real.isEmpty() || !isInside(real, realRoot)) {
        setError(error, filetexts::LinkLeadsOut(shown(firstLink(cleanRoot, folder)), shown(target)));
        return false;
    }
    return true;
}
}  // namespace

bool StaysInFolder(const QString& root, const QString& path, QString* error)
{
    const QString cleanRoot = cleanAbsolute(root);
    const QString cleanPath = cleanAbsolute(path);
    if (cleanPath == cleanRoot || !isInside(cleanPath, cleanRoot)) {
        setError(error, filetexts::OutsideFolder(shown(path), shown(root)));
        return false;
    }
    return resolvesInside(cleanRoot, QFileInfo(cleanPath).path(), path, error);
}

bool FolderStaysIn(const QString& root, const QString& folder, QString* error)
{
    const QString cleanRoot = cleanAbsolute(root);
    const QString cleanFolder = cleanAbsolute(folder);
    if (!isInside(cleanFolder, cleanRoot)) {
        setError(error, filetexts::OutsideFolder(shown(folder), shown(root)));
        return false;
    }
    return resolvesInside(cleanRoot, cleanFolder, folder, error);
}

bool SafeMakeFolder(const QString& root, const QString& folder, QString* error)
{
    const QString cleanRoot = cleanAbsolute(root);
    const QString cleanFolder = cleanAbsolute(folder);
    // The folder itself must not be a link out of the root either.
    if (!FolderStaysIn(cleanRoot, cleanFolder, error))
        return false;
    const QStringList parts = cleanFolder.mid(cleanRoot.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = cleanRoot;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        if (QFileInfo(at).isDir())
            continue;
        // A file (or a link to one) of that name is no folder.
        if (::mkdir(QFile::encodeName(at).constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(at).isDir())) {
            setError(error, filetexts::FolderNotMade(shown(at), FileErrorText(errno == EEXIST ? ENOTDIR : errno)));
            return false;
        }
    }
    return true;
}

bool SafeWriteFile(const QString& path, std::initializer_list<QByteArrayView> parts, const TFileWrite& how,
                   QString* error)
{
    ignoreFileSizeSignal();
    if (!how.Root.isEmpty() && !StaysInFolder(how.Root, path, error))
        return false;
    const QByteArray target = QFile::encodeName(path);
    QByteArray part;
    int fd = -1;
    // A fresh name: a file or link left there is never opened.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        part = target + '.' + QByteArray::number(QRandomGenerator::global()->generate() % 0x1000000, 36) + ".part";
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(error, filetexts::NotSaved(shown(path), FileErrorText(errno)));
        return false;
    }
    // The new file keeps the access rights of the old one.
    struct stat old;
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);
    bool ok = true;
    for (QByteArrayView p : parts)
        if (!(ok = writeAll(fd, p)))
            break;
    // The data is checked before the old file goes: a write that the disk
    // takes only later can still fail here.
    if (ok && how.Durable && ::fsync(fd) != 0 && errno != EINVAL)
        ok = false;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    // rename replaces a link at the target instead of writing through it.
    if (ok && ::rename(part.constData(), target.constData()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(part.constData());
        setError(error, filetexts::NotSaved(shown(path), FileErrorText(saved)));
    }
    return ok;
}

TFileRead SafeReadFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxSize)
{
    bytes.clear();
    // Not blocking: a named pipe would wait for a writer for ever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, filetexts::NotRead(shown(path), FileErrorText(errno)));
        return TFileRead::CannotOpen;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, filetexts::NotAFile(shown(path)));
        return TFileRead::NotAFile;
    }
    if (st.st_size > maxSize) {
        ::close(fd);
        setError(error, filetexts::TooLarge(shown(path), st.st_size, maxSize));
        return TFileRead::TooLarge;
    }
    // A file that grows while it is read is read up to the limit.
    bytes = QByteArray(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxSize) {
                ::close(fd);
                bytes.clear();
                setError(error, filetexts::TooLarge(shown(path), have, maxSize));
                return TFileRead::TooLarge;
            }
            bytes.resize(qMin<qsizetype>(have * 2 + 4096, maxSize + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            bytes.clear();
            setError(error, filetexts::NotRead(shown(path), FileErrorText(saved)));
            return TFileRead::CannotOpen;
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    bytes.truncate(have);
    return TFileRead::Ok;
}

bool SafeCopyFile(const QString& source, const QString& destination, const TFileWrite& how, QString* error)
{
    QByteArray bytes;
    if (SafeReadFile(source, bytes, error) != TFileRead::Ok)
        return false;
    return SafeWriteFile(destination, {bytes}, how, error);
}

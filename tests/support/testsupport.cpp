/*
 * Test helpers for the shared test main and the tests. They install one reused fake host, empty
 * and fill the project, drive inspector rows, read, write and copy files, make PNG bytes, and make
 * a disk run full. TFullDisk mounts a 4 MB tmpfs only after EnterPrivateMounts succeeded and
 * UseLimitOnly(true) was not called; otherwise Fill lowers this process's file-size limit. Free
 * undoes whichever of the two Fill did.
 */
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

namespace qmtest {

TFakeHost& InstallFakeHost()
{
    // A single static host lives for the whole process. Reset wipes its queues and scripts, so
    // every test starts empty while the installed pointer stays the same.
    static TFakeHost host;
    host.Reset();
    SetHost(&host);
    return host;
}

void ResetProject()
{
    Project().Clear2();
    Inspector().Clear();
}

namespace {
template <typename Doc>
Doc* addDocument(const QString& name, const QString& templateName, TInfoList& infos, QList<Doc*>& open)
{
    auto* doc = new Doc;
    doc->WName = name;
    doc->WTemplateName = templateName;
    auto info = std::make_unique<TPageInfo>();
    info->Name = name;
    info->TemplateName = templateName;
    infos.Add(name, QString(), std::move(info));
    open.append(doc);
    return doc;
}
}  // namespace

TWHTMLTemplate* AddTemplate(const QString& name, const QString& templateName)
{
    TPrjInfo& prj = Project();
    return addDocument(name, templateName, prj.TemplateInfoList, prj.TemplateList);
}

TWHTMLPage* AddPage(const QString& name, const QString& templateName)
{
    TPrjInfo& prj = Project();
    return addDocument(name, templateName, prj.PageInfoList, prj.PageList);
}

void CommitRow(TWObject* obj, int id, const QString& value)
{
    TInspectorView& in = Inspector();
    // The value editor is switched only when another object is shown, so FindRow searches obj's
    // own rows.
    if (in.ShownObject() != obj)
        obj->SetValueEditor();
    const int row = in.FindRow(TObjectInspectorItem(id));
    // On failure QVERIFY2 returns from this function, so no edit is made.
    QVERIFY2(row >= 0, "row not shown");
    in.SetCurrentRow(row);
    in.EditValueAt(row, value);
    obj->GetValueEditorItem();
}

QStringList InspectorRows()
{
    QStringList rows;
    const TInspectorView& in = Inspector();
    for (int i = 0; i < in.RowCount(); ++i)
        rows.append(in.ItemAt(i)->Name + QLatin1Char('=') + in.ValueAt(i));
    return rows;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The destination keeps the path relative to from: from "/f", file "/f/a/b.tpg" and to
        // "/t" give "/t/a/b.tpg".
        const QString dst = to + src.mid(from.size());
        // Stops at the first folder or copy that fails; QFile::copy also fails when the
        // destination already exists.
        if (!QDir().mkpath(QFileInfo(dst).path()) || !QFile::copy(src, dst))
            return false;
    }
    return true;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray PngPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int RunTest(QObject* test, int argc, char** argv)
{
    InstallFakeHost();
    return QTest::qExec(test, argc, argv);
}

namespace {
bool privateMounts = false;
bool limitOnly = false;
// Shared by every TFullDisk, so Free restores the limit saved by the latest Fill.
rlimit savedLimit{};
}  // namespace

bool EnterPrivateMounts()
{
    // Mounts made from here on vanish with the test, whatever becomes of it.
    privateMounts = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return privateMounts;
}

void TFullDisk::UseLimitOnly(bool only) { limitOnly = only; }

TFullDisk::TFullDisk(const QString& folder) : FFolder(folder)
{
    FMounted = privateMounts && !limitOnly &&
               ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=4m") == 0;
}

TFullDisk::~TFullDisk()
{
    // The filler is removed or the limit restored before the mount is detached.
    Free();
    if (FMounted)
        ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
}

void TFullDisk::Fill(qint64 room)
{
    if (!FMounted) {
        // Writing past the limit fails (EFBIG) instead of ending the test.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &savedLimit);
        rlimit limit = savedLimit;
        // The cap applies to every file this process writes; room 0 stops any file from growing.
        limit.rlim_cur = rlim_t(room);
        FLimited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return;
    }
    const QByteArray filler = QFile::encodeName(FFolder + QStringLiteral("/.filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray chunk(64 * 1024, 'x');
    qint64 written = 0;
    for (;;) {
        // Writes 64 KiB chunks until the tmpfs refuses; a short write followed by -1 ends the
        // loop.
        const ssize_t n = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (n <= 0)
            break;
        written += n;
    }
    if (room > 0)
        (void)::ftruncate(fd, qMax<qint64>(0, written - room));
    ::close(fd);
}

void TFullDisk::Free()
{
    if (FLimited) {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        FLimited = false;
    }
    if (FMounted)
        ::unlink(QFile::encodeName(FFolder + QStringLiteral("/.filler")).constData());
}

}  // namespace qmtest

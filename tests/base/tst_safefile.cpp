/*
 * Tests SafeWriteFile, SafeMakeFolder and SafeReadFile against real folders: full disks and size
 * limits, symbolic links pointing out of a project root, special files, read size limits and
 * access rights. A failed write must leave the old content and no *.part file behind. Each refusal
 * is compared with the exact message built by the filetexts helpers.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "base/basetexts.h"
#include "base/safefile.h"

namespace {

// Lists the leftover *.part files in dir, hidden ones included, so a test can see that a failed
// write cleaned up.
QStringList partFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
}

}  // namespace

// The one way files are written and read: a full disk or a quota never cuts
// a file, links never lead a write out of the project folder, and only
// regular files of a sane size are read.
class TestSafeFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // There are two ways of running out of room. A full tmpfs gives the no-space message, and a
    // file-size limit gives the file-too-big message.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("full tmpfs") << true;
        QTest::newRow("file-size limit (quota)") << false;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(bool, tmpfs);
        QTemporaryDir dir;
        // The limit-only switch is raised just while disk is set up and lowered again right after.
        qmtest::TFullDisk::UseLimitOnly(!tmpfs);
        qmtest::TFullDisk disk(dir.path());
        qmtest::TFullDisk::UseLimitOnly(false);
        // Mounting a tmpfs needs rights; without them the tmpfs row is skipped rather than failed.
        if (tmpfs && !disk.IsTmpfs())
            QM_SKIP_MISSING("no tmpfs can be mounted here (needs root)");
        const QString path = dir.filePath("Seite.tpg");
        QVERIFY(qmtest::WriteBytes(path, "alt"));
        disk.Fill(1000);
        QString error;
        const QByteArray big(256 * 1024, 'x');
        // The data come as two pieces, a UTF-8 byte order mark and 256 KiB of x, which cannot fit
        // once the disk is filled.
        QVERIFY(!SafeWriteFile(path, {QByteArrayView("\xEF\xBB\xBF", 3), big}, TFileWrite{dir.path()}, &error));
        disk.Free();
        // After the failure the old three bytes are still there and no part file remains.
        QCOMPARE(qmtest::ReadBytes(path), QByteArray("alt"));
        QCOMPARE(partFiles(dir.path()), QStringList());
        // The message starts with the not-saved text for the native path and ends with the reason.
        QVERIFY2(error.startsWith(filetexts::NotSaved(QDir::toNativeSeparators(path), QString())), qPrintable(error));
        QVERIFY2(error.endsWith(tmpfs ? filetexts::NoSpace : filetexts::FileTooBig), qPrintable(error));
        // With room again the same write goes through.
        QVERIFY(SafeWriteFile(path, {big}, TFileWrite{dir.path()}, &error));
        QCOMPARE(qmtest::ReadBytes(path), big);
    }

    // Each case writes through a different link inside the project root and checks whether the
    // write is refused.
    void linksNeverLeadAWriteOut()
    {
        QTemporaryDir outside, project;
        const QString root = project.path();
        const QString secret = outside.filePath("geheim");
        QVERIFY(qmtest::WriteBytes(secret, "geheim"));
        QVERIFY(QDir(root).mkpath("rte"));
        QVERIFY(QDir(root).mkpath("echt"));
        QVERIFY(QFile::link(secret, root + "/rte/Seite_Text1.rte"));
        QVERIFY(QFile::link(outside.path(), root + "/website"));
        QVERIFY(QFile::link(root + "/echt", root + "/innen"));
        QVERIFY(QFile::link(outside.path() + "/fehlt/tiefer", root + "/ins-leere"));

        // File is relative to the root, Written is the expected result, and Link is the link named
        // by the refusal, or empty.
        struct TCase {
            const char* File;
            bool Written;
            QString Link;  // the link the refusal names
        };
        // A path that climbs above the root with .. is refused without naming a link.
        const TCase cases[] = {
            {"rte/Seite_Text1.rte", true, {}},  // a link at the file is replaced
            {"website/Seite.htm", false, root + "/website"},
            {"innen/Seite.htm", true, {}},  // a link that stays inside is a folder like any other
            {"ins-leere/Seite.htm", false, root + "/ins-leere"},
            {"../ausserhalb.htm", false, {}},
        };
        for (const TCase& c : cases) {
            const QString path = root + '/' + c.File;
            QString error;
            QCOMPARE(SafeWriteFile(path, {QByteArrayView("neu")}, TFileWrite{root}, &error), c.Written);
            // A refusal without a link must still say the target lies outside the project folder.
            if (!c.Link.isEmpty())
                QCOMPARE(error, filetexts::LinkLeadsOut(c.Link, path));
            else if (!c.Written)
                QVERIFY2(error.contains(QStringLiteral("nicht im Projektordner")), qPrintable(error));
        }
        // Afterwards the linked file outside is unchanged, the link at the file has become a
        // regular file, and the inner link wrote into echt.
        QCOMPARE(qmtest::ReadBytes(secret), QByteArray("geheim"));
        QVERIFY(!QFileInfo(root + "/rte/Seite_Text1.rte").isSymLink());
        QCOMPARE(qmtest::ReadBytes(root + "/rte/Seite_Text1.rte"), QByteArray("neu"));
        QCOMPARE(qmtest::ReadBytes(root + "/echt/Seite.htm"), QByteArray("neu"));
        // Nothing was created in the outside folder, nor next to the project root.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"geheim"});
        QVERIFY(!QFile::exists(QFileInfo(root).path() + "/ausserhalb.htm"));
    }

    // SafeMakeFolder builds folders only under an existing root and refuses to go through a link
    // leading out.
    void foldersAreMadeOnlyBelowTheRoot()
    {
        QTemporaryDir outside, parent;
        const QString root = parent.filePath("Projekt");
        QString error;
        // A project folder that went away (a stick pulled) is not made again.
        QVERIFY(!SafeMakeFolder(root, root + "/rte", &error));
        QCOMPARE(error, filetexts::RootMissing(root));
        QVERIFY(!QFileInfo::exists(root));

        // Once the root exists, several missing levels are made in one call.
        QVERIFY(QDir().mkpath(root));
        QVERIFY(SafeMakeFolder(root, root + "/website/images/textbox", &error));
        QVERIFY(QFileInfo(root + "/website/images/textbox").isDir());
        QVERIFY(QFile::link(outside.path(), root + "/rtf"));
        // Both the link itself and a folder below it are refused, and the error names the link and
        // the requested folder.
        QVERIFY(!SafeMakeFolder(root, root + "/rtf", &error));
        QVERIFY(!SafeMakeFolder(root, root + "/rtf/tiefer", &error));
        QCOMPARE(error, filetexts::LinkLeadsOut(root + "/rtf", root + "/rtf/tiefer"));
        // The outside target stays empty, so nothing was created through the link.
        QVERIFY(QDir(outside.path()).isEmpty());
        // A file where the folder belongs.
        QVERIFY(qmtest::WriteBytes(root + "/css", ""));
        QVERIFY(!SafeMakeFolder(root, root + "/css", &error));
        QCOMPARE(error, filetexts::FolderNotMade(root + "/css", filetexts::NotAFolder));
    }

    // A fifo, a link to /dev/zero, a folder, an 11-byte file over a 10-byte limit and a missing
    // file are each refused with their own result and message.
    void onlyRegularFilesAreRead()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("Seite.tpg");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(QFile::link("/dev/zero", dir.filePath("Null.tpg")));
        QVERIFY(qmtest::WriteBytes(dir.filePath("Gross.tpg"), QByteArray(11, 'x')));

        struct TCase {
            QString Path;
            TFileRead Result;
            QString Error;
        };
        const QString missing = dir.filePath("Fehlt.tpg");
        const TCase cases[] = {
            {fifo, TFileRead::NotAFile, filetexts::NotAFile(fifo)},
            {dir.filePath("Null.tpg"), TFileRead::NotAFile, filetexts::NotAFile(dir.filePath("Null.tpg"))},
            {dir.path(), TFileRead::NotAFile, filetexts::NotAFile(dir.path())},
            {dir.filePath("Gross.tpg"), TFileRead::TooLarge, filetexts::TooLarge(dir.filePath("Gross.tpg"), 11, 10)},
            {missing, TFileRead::CannotOpen, filetexts::NotRead(missing, filetexts::NotFound)},
        };
        for (const TCase& c : cases) {
            // The buffer starts filled, so the test can see that a failed read empties it.
            QByteArray bytes("vorher");
            QString error;
            // The last argument is the byte limit, and the TooLarge message carries the actual
            // size 11 and the limit 10.
            QCOMPARE(SafeReadFile(c.Path, bytes, &error, 10), c.Result);
            QCOMPARE(error, c.Error);
            QVERIFY(bytes.isEmpty());
        }
        QByteArray bytes;
        // Exactly 10 bytes pass a limit of 10, and the error pointer may be null.
        QVERIFY(qmtest::WriteBytes(dir.filePath("Gross.tpg"), "0123456789"));
        QCOMPARE(SafeReadFile(dir.filePath("Gross.tpg"), bytes, nullptr, 10), TFileRead::Ok);
        QCOMPARE(bytes, QByteArray("0123456789"));
    }

    // Replacing a file keeps its old mode bits, while a new file takes its mode from the umask.
    void keepsTheAccessRightsOfTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Seite.tpg");
        QVERIFY(qmtest::WriteBytes(path, "alt"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(SafeWriteFile(path, {QByteArrayView("neu")}));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // Masking with 07777 compares only the permission, setuid, setgid and sticky bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
        // A new file gets what the user's umask leaves (not the part file's own rights).
        const mode_t mask = ::umask(022);
        // With umask 022 the new file is expected at 0644, which is 0666 with the 022 bits
        // cleared.
        QVERIFY(SafeWriteFile(dir.filePath("Neu.tpg"), {QByteArrayView("neu")}));
        ::umask(mask);
        QVERIFY(::stat(QFile::encodeName(dir.filePath("Neu.tpg")).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0644);
    }
};

QM_TEST_MAIN_PRIVATE_MOUNTS(TestSafeFile)
#include "tst_safefile.moc"

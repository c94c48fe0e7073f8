#pragma once
// Writing and reading the files of a project without losing work and without
// leaving the project folder.
//
// Every file the program writes goes through SafeWriteFile: the data goes into
// a new file beside the target, is flushed (and, for project data, synced) and
// checked, and only then takes the target's place. A full disk, a quota or a
// folder that went away leaves the old file as it was and gives a German
// message that names the file and the reason. A link at the target is
// replaced, never written through, and no folder between the project folder
// and the file may be a link that leads out of it.
//
// Every file the program reads from a project goes through SafeReadFile: only
// regular files (no pipes, no devices), up to a size far above any real page.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <initializer_list>

// Page, template, project, side and table files are refused above this size.
constexpr qint64 MaxReadFileSize = qint64(256) << 20;

struct TFileWrite {
    // The folder the file must stay in (the project folder). A link in a
    // folder between it and the file that leads out of it refuses the write.
    // Empty: a file the user chose anywhere; only a link at the file itself
    // is replaced.
    QString Root;
    // Waits until the data is on the disk before the old file goes (the
    // user's work). The web site can be built again at any time: its files
    // do not wait.
    bool Durable = true;
};

// Writes the parts, one after the other, as the new content of path. False
// (with the message in error) when anything failed; the old file is then as
// it was and no part file is left behind.
bool SafeWriteFile(const QString& path, std::initializer_list<QByteArrayView> parts, const TFileWrite& how = {},
                   QString* error = nullptr);

// Makes folder and the folders between root and it. The root itself is never
// made (a project folder that has gone is not made again on the internal
// disk), and no folder on the way may be a link that leads out of root.
bool SafeMakeFolder(const QString& root, const QString& folder, QString* error = nullptr);

// Whether path lies inside root (by its name) and no folder between them is a
// link that leads out of root. The last part of path is not looked at.
bool StaysInFolder(const QString& root, const QString& path, QString* error = nullptr);
// The same for a folder, the folder itself included (the root itself stays).
bool FolderStaysIn(const QString& root, const QString& folder, QString* error = nullptr);

enum class TFileRead {
    Ok,
    CannotOpen,  // missing or not readable
    NotAFile,    // a folder, a pipe, a device
    TooLarge,
};

// Reads a whole regular file of at most maxSize bytes. error gets the German
// reason for anything but Ok.
TFileRead SafeReadFile(const QString& path, QByteArray& bytes, QString* error = nullptr,
                       qint64 maxSize = MaxReadFileSize);

// Copies a regular file (a picture, a table) by SafeReadFile and SafeWriteFile.
bool SafeCopyFile(const QString& source, const QString& destination, const TFileWrite& how = {},
                  QString* error = nullptr);

// The German text of a system error number ("Kein Speicherplatz mehr ...").
QString FileErrorText(int error);

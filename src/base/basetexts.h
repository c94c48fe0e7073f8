/*
 * Holds the program's German message texts as inline constants and small builder functions, so
 * every file that includes the header shares one definition. Each builder in filetexts splices a
 * file, folder or link name into a fixed sentence inside straight double quotes. The error
 * builders take a reason text last, which the reason constants below or SystemError can supply.
 * Nothing here checks or escapes the names it splices in.
 */
#pragma once
// The German texts of the shared helpers: the two words every boolean row
// and pick list shows, and the messages of writing and reading files.

#include <QString>

namespace texts {

// IsYes in helpers.cpp compares against exactly this text, so a stored boolean reads back as true
// only while it holds this string unchanged.
inline const QString Yes = QStringLiteral("Ja");
// BoolText returns this for false; IsYes treats it, like any text other than Yes, as false.
inline const QString No = QStringLiteral("Nein");

}  // namespace texts

// Writing and reading files (base/safefile).
namespace filetexts {

inline QString NotSaved(const QString& file, const QString& reason)
{
    // Example: NotSaved with file a.htm and the NoSpace reason gives the quoted name, the fixed
    // sentence, then the disk-full text.
    return QStringLiteral("Die Datei \"") + file + QStringLiteral("\" konnte nicht gespeichert werden: ") + reason;
}
inline QString NotRead(const QString& file, const QString& reason)
{
    return QStringLiteral("Die Datei \"") + file + QStringLiteral("\" konnte nicht gelesen werden: ") + reason;
}
inline QString FolderNotMade(const QString& folder, const QString& reason)
{
    return QStringLiteral("Der Ordner \"") + folder + QStringLiteral("\" konnte nicht angelegt werden: ") + reason;
}
// A project folder that went away (a USB stick pulled) is not made again.
inline QString RootMissing(const QString& root)
{
    // Takes no reason, since the sentence itself already says that nothing will be saved.
    return QStringLiteral("Der Projektordner \"") + root +
           QStringLiteral("\" ist nicht mehr vorhanden (wurde der Datenträger entfernt?). Es wird nichts gespeichert.");
}
inline QString LinkLeadsOut(const QString& link, const QString& file)
{
    return QStringLiteral("\"") + link +
           QStringLiteral("\" ist eine Verknüpfung, die aus dem Projektordner hinausführt. \"") + file +
           QStringLiteral("\" wird deshalb nicht geschrieben.");
}
inline QString OutsideFolder(const QString& file, const QString& root)
{
    return QStringLiteral("\"") + file + QStringLiteral("\" liegt nicht im Projektordner \"") + root +
           QStringLiteral("\" und wird nicht geschrieben.");
}
inline QString NotAFile(const QString& file)
{
    return QStringLiteral("\"") + file + QStringLiteral("\" ist keine gewöhnliche Datei und wird nicht gelesen.");
}
inline QString TooLarge(const QString& file, qint64 size, qint64 limit)
{
    // Sizes are shown in whole mebibytes by shifting right 20 bits, which truncates: 5,767,168
    // bytes shows as 5, and a file one byte over a 10 MiB limit shows 10, the same figure as the
    // limit.
    return QStringLiteral("Die Datei \"") + file + QStringLiteral("\" ist mit ") + QString::number(size >> 20) +
           QStringLiteral(" MB zu groß (erlaubt sind höchstens ") + QString::number(limit >> 20) +
           QStringLiteral(" MB) und wird nicht gelesen.");
}

// The reasons, by the system's error numbers.
inline const QString NoSpace = QStringLiteral("Auf dem Datenträger ist kein Platz mehr.");
inline const QString QuotaExceeded = QStringLiteral("Das Speicherkontingent ist erschöpft.");
inline const QString FileTooBig = QStringLiteral("Die Datei wäre größer, als das System erlaubt.");
inline const QString NoPermission = QStringLiteral("Keine Berechtigung.");
inline const QString ReadOnlyDisk = QStringLiteral("Der Datenträger ist schreibgeschützt.");
inline const QString NotFound = QStringLiteral("Der Ordner oder die Datei ist nicht vorhanden.");
inline const QString NotAFolder = QStringLiteral("Ein Teil des Pfads ist kein Ordner.");
inline const QString IsAFolder = QStringLiteral("An ihrer Stelle liegt ein Ordner.");
inline const QString DiskError = QStringLiteral("Ein-/Ausgabefehler des Datenträgers.");
inline const QString NameTooLong = QStringLiteral("Der Name ist zu lang.");
inline const QString TooManyFiles = QStringLiteral("Es sind zu viele Dateien geöffnet.");
inline const QString TooManyLinks = QStringLiteral("Der Pfad enthält zu viele Verknüpfungen.");
inline const QString InUse = QStringLiteral("Die Datei wird gerade benutzt.");
inline QString SystemError(int error, const QString& text)
{
    // Formats an error number with its text in parentheses: error 5 with text x gives Systemfehler
    // 5 (x) and a full stop.
    return QStringLiteral("Systemfehler ") + QString::number(error) + QStringLiteral(" (") + text + QStringLiteral(").");
}

}  // namespace filetexts

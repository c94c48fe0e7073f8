/*
 * German user-facing texts for the recovery copies: the introductions to the restore offer for a
 * saved and for a never-saved project, the question that follows, the table's headers and row
 * labels, the time format, and the messages for copies that could not be written or read. The
 * helper functions put the given name or path between fixed words.
 */
#pragma once
// The German texts of the recovery copies.

#include <QString>

namespace rtexts {

// Used when the project has a file; the list of documents follows the colon.
inline const QString ProjectLeftUnsaved = QStringLiteral(
    "Quillmere wurde beendet, ohne dass alle Änderungen gespeichert wurden. Von diesen Dokumenten gibt es "
    "Wiederherstellungskopien, die neuer sind als die gespeicherten Dateien:");
inline const QString NewProjectLeftUnsaved = QStringLiteral(
    "Quillmere wurde beendet, ohne dass ein neues Projekt gespeichert wurde. Von diesen Dokumenten gibt es "
    "Wiederherstellungskopien:");
inline const QString RestoreQuestion = QStringLiteral(
    "Sollen sie wiederhergestellt werden? Wiederhergestellte Dokumente öffnen sich als geändert; gespeichert wird "
    "erst, wenn Sie speichern. Andernfalls werden die Kopien verworfen.");

inline const QString ColumnDocument = QStringLiteral("Dokument");
inline const QString ColumnCopy = QStringLiteral("Kopie");
inline const QString ColumnSaved = QStringLiteral("Gespeichert");
inline const QString NeverSaved = QStringLiteral("nie");
inline QString PageRow(const QString& name) { return QStringLiteral("Seite ") + name; }
inline QString TemplateRow(const QString& name) { return QStringLiteral("Vorlage ") + name; }
// For example, ProjectRow("Web") gives "Projekt Web (Einstellungen und Seitenliste)".
inline QString ProjectRow(const QString& name)
{
    return QStringLiteral("Projekt ") + name + QStringLiteral(" (Einstellungen und Seitenliste)");
}
// 05.03.2024 14:07:09
inline const QString TimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// The path is inserted unchanged, so any conversion to native separators is left to the caller.
inline QString CopyNotWritten(const QString& path)
{
    return QStringLiteral("Die Wiederherstellungskopie ") + path + QStringLiteral(" konnte nicht geschrieben werden!");
}
inline QString CopyNotReadable(const QString& path)
{
    return QStringLiteral("Die Wiederherstellungskopie ") + path +
           QStringLiteral(" konnte nicht gelesen werden. Sie bleibt unverändert liegen.");
}
inline QString FolderInUse(const QString& folder)
{
    return QStringLiteral("Das Projekt ist bereits in einem anderen Quillmere-Fenster geöffnet, das seine "
                          "Wiederherstellungskopien in ") +
           folder + QStringLiteral(" ablegt. In diesem Fenster werden keine angelegt.");
}

}  // namespace rtexts

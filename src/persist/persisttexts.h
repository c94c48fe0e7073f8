/*
 * Builds the German messages, dialog titles and file filters of the file operations, as inline
 * functions and constants in namespace ptexts. Each function only concatenates fixed text with the
 * names, paths, counts or lists its caller passes and returns a new QString, so nothing is shared
 * between calls and no call order matters. Because everything is inline, the header can be
 * included in many source files without duplicate definitions, and each constant is one object for
 * the whole program.
 */
#pragma once
// The German texts of the file operations.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ptexts {

// The path is inserted as given, without quotes, and the message ends with an exclamation mark.
inline QString LoadError(const QString& path) { return QStringLiteral("Fehler beim Laden der Datei ") + path + QStringLiteral("!"); }
inline QString FileWithoutName(const QString& file) { return QStringLiteral("Fehler in Datei ") + file + QStringLiteral("!"); }
// Takes the template first and the page second; both are QStrings, so swapped arguments still
// compile but give a wrong sentence.
inline QString TemplateNotLoaded(const QString& tpl, const QString& page)
{
    return QStringLiteral("Vorlage ") + tpl + QStringLiteral(" konnte für Seite ") + page + QStringLiteral(" nicht geladen werden!");
}
// Ends with a colon because the caller is expected to follow it with the names of the templates
// that failed.
inline QString TemplatesNotLoaded(const QString& page)
{
    return QStringLiteral("Folgende Vorlagen konnten für Seite ") + page + QStringLiteral(" nicht geladen werden:");
}
// Differs from SaveTemplateChanges only in also naming the file the changes would go to; both put
// the template name in double quotes.
inline QString SaveTemplateChangesIn(const QString& name, const QString& file)
{
    return QStringLiteral("Änderungen für Vorlage \"") + name + QStringLiteral("\" in \"") + file + QStringLiteral("\" speichern?");
}
inline QString SaveTemplateChanges(const QString& name)
{
    return QStringLiteral("Änderungen für Vorlage \"") + name + QStringLiteral("\" speichern?");
}
inline QString SaveAsTitle(const QString& name) { return QStringLiteral("Seite [") + name + QStringLiteral("] speichern unter..."); }
// isTemplate picks the noun: SavePageFirst(true, "Kopf") asks whether the Vorlage "Kopf" should be
// saved first, and false asks about a Seite.
inline QString SavePageFirst(bool isTemplate, const QString& name)
{
    return (isTemplate ? QStringLiteral("Möchten Sie die Vorlage \"") : QStringLiteral("Möchten Sie die Seite \"")) + name +
           QStringLiteral("\" vorher speichern?");
}
// Both conditionals test the same flag, so the noun at the start and the missing-name phrase at
// the end always agree.
inline QString NoDocumentName(bool isTemplate, const QString& path)
{
    return (isTemplate ? QStringLiteral("Vorlage ") : QStringLiteral("Seite ")) + path +
           (isTemplate ? QStringLiteral(" enthält keinen Vorlagenname!") : QStringLiteral(" enthält keinen Seitenname!"));
}
inline QString NameExists(bool isTemplate, const QString& name)
{
    return (isTemplate ? QStringLiteral("Vorlage mit Name \"") : QStringLiteral("Seite mit Name \"")) + name +
           QStringLiteral("\" ist bereits vorhanden!");
}
inline QString DeleteFileQuestion(const QString& path)
{
    return QStringLiteral("Soll die zugehörige Datei \"") + path + QStringLiteral("\" gelöscht werden?");
}
// Removing a page or template from the project: asked before anything happens.
inline QString RemoveNeverSaved(bool isTemplate, const QString& name)
{
    return (isTemplate ? QStringLiteral("Die Vorlage \"") : QStringLiteral("Die Seite \"")) + name +
           QStringLiteral("\" wurde noch nie gespeichert. Soll sie aus dem Projekt entfernt werden?");
}
// modified adds the sentence about discarded changes. The delete question follows after CRLF and
// reuses DeleteFileQuestion, so its wording matches the standalone question. RemoveSaved(false,
// "Start", "a.tpg", false) gives the removal sentence for Seite "Start", then a line break, then
// the question whether "a.tpg" should be deleted.
inline QString RemoveSaved(bool isTemplate, const QString& name, const QString& path, bool modified)
{
    return (isTemplate ? QStringLiteral("Die Vorlage \"") : QStringLiteral("Die Seite \"")) + name +
           QStringLiteral("\" wird aus dem Projekt entfernt.") +
           (modified ? QStringLiteral(" Ihre ungespeicherten Änderungen werden verworfen.") : QString()) +
           QStringLiteral("\r\n") + DeleteFileQuestion(path);
}
// Undoing a removal when another document has taken the name meanwhile.
inline QString RestoreNameTaken(bool isTemplate, const QString& name)
{
    // The second conditional repeats the noun choice so that "eine andere Vorlage" or "eine andere
    // Seite" matches the opening noun.
    return (isTemplate ? QStringLiteral("Die Vorlage \"") : QStringLiteral("Die Seite \"")) + name +
           QStringLiteral("\" kann nicht zurückgeholt werden: Das Projekt hat inzwischen ") +
           (isTemplate ? QStringLiteral("eine andere Vorlage") : QStringLiteral("eine andere Seite")) +
           QStringLiteral(" dieses Namens.");
}
inline QString DeleteFailed(const QString& path) { return QStringLiteral("Datei \"") + path + QStringLiteral("\" konnte nicht gelöscht werden!"); }
inline QString FolderNotFound(const QString& path) { return QStringLiteral("Verzeichnis \"") + path + QStringLiteral("\" nicht gefunden!"); }
// An inline const variable, so every file including this header shares one QString rather than
// each holding its own copy.
inline const QString SaveProjectQuestion = QStringLiteral("Aktuelles Projekt und zugehörige Seiten speichern?");

// A name from a file that is no valid name (it could point a side file anywhere).
inline QString InvalidName(const QString& name, const QString& file)
{
    return QStringLiteral("Ungültiger Name \"") + name + QStringLiteral("\" in Datei ") + file +
           QStringLiteral("! Erlaubt sind Buchstaben und Ziffern, beginnend mit einem Buchstaben.");
}
// A document that was not read completely is never written over its file.
inline QString NotOverwritten(const QString& name, const QString& file)
{
    return QStringLiteral("\"") + name + QStringLiteral("\" wurde nicht vollständig geladen. Die Datei ") + file +
           QStringLiteral(" wird nicht überschrieben!");
}
// Records of a page file that were left out while loading it.
inline QString UnknownComponentTypes(const QStringList& types, const QString& file)
{
    // One type uses the singular wording, and more than one uses the plural. Joining with "\", \""
    // inside outer quotes quotes each entry: {"A","B"} becomes "A", "B".
    return (types.size() == 1 ? QStringLiteral("Unbekannte Komponentenart \"") + types[0] + QStringLiteral("\"")
                              : QStringLiteral("Unbekannte Komponentenarten \"") + types.join(QStringLiteral("\", \"")) +
                                    QStringLiteral("\"")) +
           QStringLiteral(" in Datei ") + file + QStringLiteral("! Diese Komponenten wurden nicht geladen.");
}
inline QString DamagedComponents(const QStringList& names, const QString& file)
{
    // All names go into one quoted span separated by "\", \"", so each name appears quoted in the
    // message.
    return QStringLiteral("Beschädigte Komponente \"") + names.join(QStringLiteral("\", \"")) +
           QStringLiteral("\" in Datei ") + file + QStringLiteral(" wurde nicht geladen!");
}
inline QString DamagedRecords(const QStringList& entries, const QString& file)
{
    // Entries are joined with a plain comma and no quotes. The message itself states that the file
    // will not be overwritten.
    return QStringLiteral("Beschädigte Einträge in Datei ") + file + QStringLiteral(" wurden nicht geladen: ") +
           entries.join(QStringLiteral(", ")) + QStringLiteral(". Die Datei wird nicht überschrieben.");
}
// Names a file gives twice are made unique, as pasting does.
inline QString NamesMadeUnique(const QList<QPair<QString, QString>>& renamed, const QString& file)
{
    // Each rename becomes "old" → "new". For example, {("Text1","Text1_2")} gives "Text1" →
    // "Text1_2", and the pairs are joined with commas before the closing period.
    QStringList pairs;
    for (const auto& r : renamed)
        pairs.append(QStringLiteral("\"") + r.first + QStringLiteral("\" → \"") + r.second + QStringLiteral("\""));
    return QStringLiteral("In Datei ") + file +
           QStringLiteral(" tragen mehrere Komponenten denselben Namen. Sie wurden umbenannt: ") +
           pairs.join(QStringLiteral(", ")) + QLatin1Char('.');
}
// A page file copied over another one: the project's entry keeps its name.
inline QString NameDiffersFromEntry(bool isTemplate, const QString& file, const QString& inFile, const QString& entry)
{
    // The noun is computed once and used for both the file's name and the project entry's name, so
    // the two always agree.
    const QString kind = isTemplate ? QStringLiteral("Vorlage") : QStringLiteral("Seite");
    return QStringLiteral("Die Datei ") + file + QStringLiteral(" enthält die ") + kind + QStringLiteral(" \"") + inFile +
           QStringLiteral("\", ist im Projekt aber als ") + kind + QStringLiteral(" \"") + entry +
           QStringLiteral("\" eingetragen. Sie wird als \"") + entry + QStringLiteral("\" geöffnet und gespeichert.");
}
inline QString NestedTooDeep(int depth, const QString& file)
{
    // depth is converted with QString::number, so a depth of 8 reads as "tiefer als 8 Ebenen".
    return QStringLiteral("Datei ") + file + QStringLiteral(" enthält Formulare, die tiefer als ") + QString::number(depth) +
           QStringLiteral(" Ebenen ineinander liegen. Was darin liegt, wurde nicht geladen.");
}
// Said when a document opens that was not read completely.
inline QString OpenedIncomplete(bool isTemplate, const QString& name, const QString& file)
{
    // Tells the user the document can still be edited but will not be saved over the named file.
    return (isTemplate ? QStringLiteral("Die Vorlage \"") : QStringLiteral("Die Seite \"")) + name +
           QStringLiteral("\" wurde nicht vollständig geladen. Sie kann bearbeitet werden, wird aber nicht über die Datei ") +
           file + QStringLiteral(" gespeichert, damit nichts davon verloren geht.");
}
// A project file with entries this program refused is not written over.
inline QString ProjectNotOverwritten(const QString& file)
{
    // The project-file counterpart of NotOverwritten; it names only the file, not a document.
    return QStringLiteral("Die Projektdatei ") + file +
           QStringLiteral(" wurde nicht vollständig geladen und wird nicht überschrieben!");
}
inline QString SideFileNotWritten(const QString& file)
{
    return QStringLiteral("Datei ") + file + QStringLiteral(" konnte nicht geschrieben werden!");
}
// The rejected text is quoted exactly as found, so the user can locate it in the named file.
inline QString BadDateTime(const QString& text, const QString& file)
{
    return QStringLiteral("Ungültige Zeitangabe \"") + text + QStringLiteral("\" in Datei ") + file + QStringLiteral("!");
}

// File dialogs.
inline const QString OpenProjectTitle = QStringLiteral("Projekt öffnen");
inline const QString SaveProjectTitle = QStringLiteral("Projekt speichern unter...");
// File filters name the program, as the desktop shows the files.
inline const QString ProjectFilter = QStringLiteral("Quillmere-Projekt|*.tpr");
inline const QString OpenPageTitle = QStringLiteral("Seite öffnen");
inline const QString PageFilter = QStringLiteral("Quillmere-Seite|*.tpg");
inline const QString OpenTemplateTitle = QStringLiteral("Vorlage öffnen");
inline const QString TemplateFilter = QStringLiteral("Quillmere-Vorlage|*.ttp");

// The component clipboard holds no text, no JSON object or no component.
inline const QString ClipboardReadError = QStringLiteral("Fehler beim Einlesen der Daten aus der Zwischenablage!");

}  // namespace ptexts

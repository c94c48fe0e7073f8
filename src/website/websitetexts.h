#pragma once
// The messages of the web-site generator.

#include <QString>

namespace websitetexts {

inline const QString SaveProjectFirst = QStringLiteral("Bitte das Projekt vorher speichern!");
inline const QString FolderError = QStringLiteral("Fehler beim Erstellen des Verzeichnisses ");
inline const QString FileError = QStringLiteral("Fehler beim Schreiben der Datei ");
inline const QString OpenError = QStringLiteral("ShellExecute-Fehler");

}  // namespace websitetexts

#pragma once
// The messages of the web-site generator.

#include <QString>
#include <QStringList>

namespace websitetexts {

inline const QString SaveProjectFirst = QStringLiteral("Bitte das Projekt vorher speichern!");
inline const QString FolderError = QStringLiteral("Fehler beim Erstellen des Verzeichnisses ");
inline const QString FileError = QStringLiteral("Fehler beim Schreiben der Datei ");
inline const QString NotWritten = QStringLiteral("Diese Dateien und Ordner der Website konnten nicht geschrieben werden:");
inline const QString OpenError = QStringLiteral("ShellExecute-Fehler");
// Pages whose document was not read completely keep the files of their last build.
inline QString PagesNotBuilt(const QStringList& names)
{
    return (names.size() == 1 ? QStringLiteral("Die Seite \"") + names[0] +
                                    QStringLiteral("\" wurde nicht vollständig geladen und daher nicht erstellt; "
                                                   "ihre bisherigen Dateien bleiben unverändert.")
                              : QStringLiteral("Die Seiten \"") + names.join(QStringLiteral("\", \"")) +
                                    QStringLiteral("\" wurden nicht vollständig geladen und daher nicht erstellt; "
                                                   "ihre bisherigen Dateien bleiben unverändert."));
}

}  // namespace websitetexts

#pragma once
// The German texts of the data components and their dialogs.

#include <QString>

namespace datatexts {

inline const QString DatabaseName = QStringLiteral("Datenbank");
inline const QString DataSourceName = QStringLiteral("Datenquelle");

inline const QString RowPath = QStringLiteral("Pfad");
inline const QString RowDatabase = QStringLiteral("Datenbank");
inline const QString RowSQL = QStringLiteral("SQL");
inline const QString RowTable = QStringLiteral("Tabelle");
inline const QString RowFields = QStringLiteral("Felder");
inline const QString RowTables = QStringLiteral("Tabellen");

inline const QString FolderCaption = QStringLiteral("Datenbankverzeichnis wählen");
// The project's folder for tables, and the offer to copy the tables of a
// folder chosen outside the project folder into it (only files of the
// project reach the site).
inline const QString TableFolder = QStringLiteral("daten");
inline QString CopyTablesIntoProject(const QString& folder)
{
    return QStringLiteral("Das Verzeichnis \"") + folder +
           QStringLiteral("\" liegt außerhalb des Projektordners; seine Tabellendateien kämen so nicht auf die "
                          "Website.\r\n\r\nSollen sie in den Datenordner des Projekts (\"") + TableFolder +
           QStringLiteral("\") kopiert werden?");
}
inline QString TablesNotCopied(const QString& folder)
{
    return QStringLiteral("Die Tabellendateien aus \"") + folder +
           QStringLiteral("\" konnten nicht in den Projektordner kopiert werden.");
}
inline const QString AssignCaption = QStringLiteral("Tabellenfelder zuweisen");

// Names the statement text cannot carry (the browser would read it otherwise).
inline QString TableNameRefused(const QString& table, const QString& reason)
{
    return QStringLiteral("Die Tabelle \"") + table + QStringLiteral("\" kann nicht in einer Abfrage stehen: ") + reason
        + QStringLiteral(" Bitte die Tabellendatei umbenennen.");
}
inline const QString NameIsEmpty = QStringLiteral("Ihr Name ist leer.");
inline const QString NameHasDot = QStringLiteral("Ihr Name enthält einen Punkt.");
inline const QString NameHasComma = QStringLiteral("Ihr Name enthält ein Komma.");
inline const QString NameHasBlankEdge = QStringLiteral("Ihr Name beginnt oder endet mit einem Leerzeichen.");
inline QString NameHasKeyword(const QString& word)
{
    return QStringLiteral("Ihr Name enthält das SQL-Wort \"") + word + QStringLiteral("\".");
}
inline QString AliasIsKeyword(const QString& alias)
{
    return QStringLiteral("\"") + alias
        + QStringLiteral("\" ist ein SQL-Wort und kann nicht als Name nach AS stehen. Bitte einen anderen Namen wählen.");
}

}  // namespace datatexts

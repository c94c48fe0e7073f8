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
inline const QString AssignCaption = QStringLiteral("Tabellenfelder zuweisen");

}  // namespace datatexts

#pragma once
// The German texts of the user's own tables: the grid window, making, importing
// and exporting tables, and their messages.

#include <QString>

namespace tabletexts {

// Column types
inline const QString KindText = QStringLiteral("Text");
inline const QString KindInteger = QStringLiteral("Ganzzahl");
inline const QString KindNumber = QStringLiteral("Zahl");
inline const QString KindBoolean = QStringLiteral("Wahrheitswert");
inline const QString KindDate = QStringLiteral("Datum");
inline const QString TrueWord = QStringLiteral("Ja");
inline const QString FalseWord = QStringLiteral("Nein");

// Names
inline const QString NameEmpty = QStringLiteral("Bitte einen Namen eingeben.");
inline QString NameTooLong(int max) { return QStringLiteral("Der Name ist zu lang (höchstens %1 Zeichen).").arg(max); }
inline const QString NameFirstLetter = QStringLiteral("Der Name muss mit einem Buchstaben beginnen.");
inline QString NameBadChar(QChar c)
{
    return QStringLiteral("Das Zeichen „%1“ ist im Namen nicht erlaubt: nur Buchstaben, Ziffern und „_“.").arg(c);
}
inline QString NameKeyword(const QString& name)
{
    return QStringLiteral("„%1“ ist ein Wort der Abfragesprache und kann nicht als Name dienen.").arg(name);
}
inline QString TableExists(const QString& name)
{
    return QStringLiteral("Im Ordner gibt es schon eine Tabelle „%1“.").arg(name);
}
inline QString ColumnTwice(const QString& name)
{
    return QStringLiteral("Die Spalte „%1“ gibt es schon.").arg(name);
}

// Cells
inline QString NotInteger(const QString& text) { return QStringLiteral("„%1“ ist keine Ganzzahl.").arg(text); }
inline QString NotNumber(const QString& text) { return QStringLiteral("„%1“ ist keine Zahl.").arg(text); }
inline QString NotBoolean(const QString& text)
{
    return QStringLiteral("„%1“ ist kein Wahrheitswert (Ja oder Nein).").arg(text);
}
inline QString NotText(const QString& text) { return QStringLiteral("„%1“ ist kein Text.").arg(text); }

// Reading and writing table files
inline QString NotATable(const QString& file)
{
    return QStringLiteral("Die Datei „%1“ ist keine Tabellendatei oder ist beschädigt.").arg(file);
}
inline QString CannotRead(const QString& file, const QString& why)
{
    return QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden: %2").arg(file, why);
}
inline QString CannotWrite(const QString& file, const QString& why)
{
    return QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2").arg(file, why);
}
inline const QString NoColumns = QStringLiteral("Die Tabelle braucht mindestens eine Spalte.");
inline QString InvalidCells(int count)
{
    return count == 1 ? QStringLiteral("Eine Zelle passt nicht zum Typ ihrer Spalte (rot markiert). "
                                       "Bitte erst korrigieren, dann speichern.")
                      : QStringLiteral("%1 Zellen passen nicht zum Typ ihrer Spalte (rot markiert). "
                                       "Bitte erst korrigieren, dann speichern.").arg(count);
}
inline QString BadColumnName(const QString& name, const QString& why)
{
    return QStringLiteral("Spalte „%1“: %2").arg(name, why);
}

// Undo steps of the grid
inline const QString UndoSetCell = QStringLiteral("Zelle ändern");
inline const QString UndoInsertRows = QStringLiteral("Zeilen einfügen");
inline const QString UndoRemoveRows = QStringLiteral("Zeilen löschen");
inline const QString UndoMoveRows = QStringLiteral("Zeilen verschieben");
inline const QString UndoInsertColumn = QStringLiteral("Spalte einfügen");
inline const QString UndoRemoveColumn = QStringLiteral("Spalte löschen");
inline const QString UndoMoveColumn = QStringLiteral("Spalte verschieben");
inline const QString UndoRenameColumn = QStringLiteral("Spalte umbenennen");
inline const QString UndoColumnKind = QStringLiteral("Spaltentyp ändern");
inline const QString UndoPaste = QStringLiteral("Einfügen");

// Importing
inline QString EmptyFile(const QString& file) { return QStringLiteral("Die Datei „%1“ ist leer.").arg(file); }
inline QString NoTextFile(const QString& file)
{
    return QStringLiteral("Die Datei „%1“ ist keine Textdatei (sie enthält Binärdaten).").arg(file);
}
inline QString BrokenQuote(int line)
{
    return QStringLiteral("In Zeile %1 beginnt ein Feld mit einem Anführungszeichen, das nicht geschlossen wird. "
                          "Bitte die Datei prüfen.").arg(line);
}
inline QString NoSqlite(const QString& file)
{
    return QStringLiteral("Die Datei „%1“ ist keine SQLite-Datenbank.").arg(file);
}
inline const QString NoSqliteDriver =
    QStringLiteral("Zum Lesen von SQLite-Datenbanken fehlt Qts SQLite-Treiber (Paket libqt6sql6-sqlite).");
inline QString SqliteFailed(const QString& file, const QString& why)
{
    return QStringLiteral("Die SQLite-Datenbank „%1“ konnte nicht gelesen werden: %2").arg(file, why);
}
inline const QString SqliteNoTables = QStringLiteral("Die SQLite-Datenbank enthält keine Tabelle.");
inline QString SqliteChooseTable(const QString& tables)
{
    return QStringLiteral("Die SQLite-Datenbank enthält mehrere Tabellen; bitte eine wählen: %1").arg(tables);
}
inline QString SqliteNoSuchTable(const QString& table)
{
    return QStringLiteral("Die Tabelle „%1“ gibt es in der SQLite-Datenbank nicht.").arg(table);
}
inline QString SqliteBinary(const QString& column)
{
    return QStringLiteral("Die Spalte „%1“ enthält Binärdaten, die sich nicht als Text übernehmen lassen.").arg(column);
}
inline const QString ColumnPrefix = QStringLiteral("Spalte");
inline QString NotDate(const QString& text) { return QStringLiteral("„%1“ ist kein Datum.").arg(text); }

}  // namespace tabletexts

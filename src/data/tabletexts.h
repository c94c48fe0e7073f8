/*
 * Holds the German strings of the table feature: column type names, the Ja/Nein words for
 * booleans, name, cell, file and import messages, undo step names, and the editor's and dialogs'
 * captions, actions, labels, buttons and filters. Fixed texts are inline QString constants, so
 * each has one instance shared by every file that includes the header. Texts with details are
 * inline functions that fill %1 and %2 through QString::arg and build a new string on each call.
 * The editor caption ends in Qt's [*] marker, which a window title shows as an asterisk only while
 * the window is flagged as modified.
 */
#pragma once
// The German texts of the user's own tables: the grid window, making, importing
// and exporting tables, and their messages.

#include <QString>

namespace tabletexts {

// Column types
inline const QString KindText = QStringLiteral("Text");
// The display names of the column types, one per kind: text, integer, number, boolean and date,
// with KindText heading the group.
inline const QString KindInteger = QStringLiteral("Ganzzahl");
inline const QString KindNumber = QStringLiteral("Zahl");
inline const QString KindBoolean = QStringLiteral("Wahrheitswert");
inline const QString KindDate = QStringLiteral("Datum");
// The words a boolean cell shows for true and false. NotBoolean below names the same two words in
// its own text, so changing this pair means changing that message too.
inline const QString TrueWord = QStringLiteral("Ja");
inline const QString FalseWord = QStringLiteral("Nein");

// Names
inline const QString NameEmpty = QStringLiteral("Bitte einen Namen eingeben.");
// The limit is passed in rather than written into the text, so the message follows whatever
// maximum the caller checks against.
inline QString NameTooLong(int max) { return QStringLiteral("Der Name ist zu lang (höchstens %1 Zeichen).").arg(max); }
inline const QString NameFirstLetter = QStringLiteral("Der Name muss mit einem Buchstaben beginnen.");
// Names the single offending character; the text itself lists the allowed set as letters, digits
// and the underscore.
inline QString NameBadChar(QChar c)
{
    return QStringLiteral("Das Zeichen „%1“ ist im Namen nicht erlaubt: nur Buchstaben, Ziffern und „_“.").arg(c);
}
// Message for a name that equals a word of the query language; the name is quoted as given.
inline QString NameKeyword(const QString& name)
{
    return QStringLiteral("„%1“ ist ein Wort der Abfragesprache und kann nicht als Name dienen.").arg(name);
}
// Messages for clashes: a table name already taken in the folder, and a column name that occurs
// twice in one table.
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
// Each cell message quotes the text that failed, one per column type; NotDate sits with the import
// texts further down.
inline QString NotNumber(const QString& text) { return QStringLiteral("„%1“ ist keine Zahl.").arg(text); }
inline QString NotBoolean(const QString& text)
{
    return QStringLiteral("„%1“ ist kein Wahrheitswert (Ja oder Nein).").arg(text);
}
inline QString NotText(const QString& text) { return QStringLiteral("„%1“ ist kein Text.").arg(text); }

// Reading and writing table files
inline QString NotATable(const QString& file)
{
    // Messages about the table file itself. The two-argument arg calls fill %1 with the file and
    // %2 with the reason in one pass, so a reason that itself contains %1 is not substituted
    // again.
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
// Only a count of exactly one takes the singular sentence; zero and every larger count take the
// plural with the number, e.g. 3 gives "3 Zellen passen nicht zum Typ ihrer Spalte ...".
inline QString InvalidCells(int count)
{
    return count == 1 ? QStringLiteral("Eine Zelle passt nicht zum Typ ihrer Spalte (rot markiert). "
                                       "Bitte erst korrigieren, dann speichern.")
                      : QStringLiteral("%1 Zellen passen nicht zum Typ ihrer Spalte (rot markiert). "
                                       "Bitte erst korrigieren, dann speichern.").arg(count);
}
// Joins a column name and a reason as „Spalte „name“: reason“, both filled by one arg call.
inline QString BadColumnName(const QString& name, const QString& why)
{
    return QStringLiteral("Spalte „%1“: %2").arg(name, why);
}

// Undo steps of the grid
inline const QString UndoSetCell = QStringLiteral("Zelle ändern");
// The names of the grid's undo steps, one per kind of change. UndoPaste has the same wording as
// ActPaste, but the two are separate constants and can be changed apart.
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
// Import messages for a file with binary content and, in BrokenQuote, for a field whose opening
// quote is never closed, reported with the line where that field begins.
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
// Names Qt's SQLite driver and the package that provides it, shown when that driver is not
// available for reading a database.
inline const QString NoSqliteDriver =
    QStringLiteral("Zum Lesen von SQLite-Datenbanken fehlt Qts SQLite-Treiber (Paket libqt6sql6-sqlite).");
inline QString SqliteFailed(const QString& file, const QString& why)
{
    return QStringLiteral("Die SQLite-Datenbank „%1“ konnte nicht gelesen werden: %2").arg(file, why);
}
inline const QString SqliteNoTables = QStringLiteral("Die SQLite-Datenbank enthält keine Tabelle.");
// Takes the table names as one prepared string; the function neither joins nor quotes them itself.
inline QString SqliteChooseTable(const QString& tables)
{
    return QStringLiteral("Die SQLite-Datenbank enthält mehrere Tabellen; bitte eine wählen: %1").arg(tables);
}
inline QString SqliteNoSuchTable(const QString& table)
{
    return QStringLiteral("Die Tabelle „%1“ gibt es in der SQLite-Datenbank nicht.").arg(table);
}
// For a column whose values are binary data and so cannot be taken over as text.
inline QString SqliteBinary(const QString& column)
{
    return QStringLiteral("Die Spalte „%1“ enthält Binärdaten, die sich nicht als Text übernehmen lassen.").arg(column);
}
// The bare word for a column, with no number or name attached.
inline const QString ColumnPrefix = QStringLiteral("Spalte");
inline QString NotDate(const QString& text) { return QStringLiteral("„%1“ ist kein Datum.").arg(text); }

// The grid window
inline QString EditorCaption(const QString& file) { return QStringLiteral("Tabelle bearbeiten – %1[*]").arg(file); }
inline const QString ActSave = QStringLiteral("Speichern");
inline const QString ActUndo = QStringLiteral("Rückgängig");
inline const QString ActRedo = QStringLiteral("Wiederholen");
inline const QString ActInsertRow = QStringLiteral("Zeile einfügen");
inline const QString ActDeleteRows = QStringLiteral("Zeilen löschen");
inline const QString ActRowUp = QStringLiteral("Zeile nach oben");
inline const QString ActRowDown = QStringLiteral("Zeile nach unten");
inline const QString ActInsertColumn = QStringLiteral("Spalte einfügen");
inline const QString ActDeleteColumn = QStringLiteral("Spalte löschen");
inline const QString ActColumnLeft = QStringLiteral("Spalte nach links");
inline const QString ActColumnRight = QStringLiteral("Spalte nach rechts");
inline const QString ActClearSort = QStringLiteral("Sortierung aufheben");
inline const QString ActFindNext = QStringLiteral("Weitersuchen");
inline const QString ActFindPrevious = QStringLiteral("Zurücksuchen");
inline const QString ActCopy = QStringLiteral("Kopieren");
inline const QString ActPaste = QStringLiteral("Einfügen");
inline const QString ActClearCells = QStringLiteral("Zellen leeren");
inline const QString ActExport = QStringLiteral("Exportieren...");
inline const QString LabelColumn = QStringLiteral("Spalte:");
inline const QString LabelKind = QStringLiteral("Typ:");
inline const QString LabelFind = QStringLiteral("Suchen:");
inline const QString FindPlaceholder = QStringLiteral("Text suchen");
// Chained arg calls fill the lowest remaining placeholder each time: rows goes to %1, columns to
// %2, e.g. 12 and 4 give "12 Zeilen, 4 Spalten".
inline QString StatusSize(int rows, int columns)
{
    return QStringLiteral("%1 Zeilen, %2 Spalten").arg(rows).arg(columns);
}
inline QString StatusSorted(const QString& column) { return QStringLiteral("sortiert nach „%1“").arg(column); }
// Same rule as InvalidCells, but the singular writes the digit: 1 gives "1 Zelle passt ...", while
// 0 gives "0 Zellen passen ...".
inline QString StatusInvalid(int count)
{
    return count == 1 ? QStringLiteral("1 Zelle passt nicht zum Typ ihrer Spalte")
                      : QStringLiteral("%1 Zellen passen nicht zum Typ ihrer Spalte").arg(count);
}
inline QString AskSave(const QString& table)
{
    return QStringLiteral("Die Tabelle „%1“ wurde geändert. Änderungen speichern?").arg(table);
}
inline QString NotFound(const QString& text) { return QStringLiteral("„%1“ wurde nicht gefunden.").arg(text); }
// Message telling the user to clear the sort order before moving rows up or down.
inline const QString UnsortFirst = QStringLiteral("Zum Verschieben von Zeilen bitte erst die Sortierung aufheben.");
inline QString Saved(const QString& file) { return QStringLiteral("Gespeichert: %1").arg(file); }

// The dialogs
inline const QString TablesCaption = QStringLiteral("Tabellen");
// Captions of the table dialogs, followed by the menu entries that lead to them.
inline const QString NewTableCaption = QStringLiteral("Neue Tabelle");
inline const QString ImportCaption = QStringLiteral("Tabelle importieren");
inline const QString ExportCaption = QStringLiteral("Tabelle exportieren");
inline const QString MenuEditTable = QStringLiteral("Tabelle bearbeiten...");
inline const QString MenuNewTable = QStringLiteral("Neue Tabelle...");
inline const QString MenuImportTable = QStringLiteral("Tabelle importieren...");
inline const QString MenuExportTable = QStringLiteral("Tabelle exportieren...");
inline QString MenuTablesOf(const QString& database) { return QStringLiteral("Tabellen von %1...").arg(database); }
inline const QString LabelFolder = QStringLiteral("Ordner:");
inline const QString OtherFolder = QStringLiteral("Anderer Ordner...");
inline const QString ChooseFolder = QStringLiteral("Ordner der Tabellen wählen");
// Appends „(neu)“ to a folder path.
inline QString NewDataFolder(const QString& path) { return QStringLiteral("%1 (neu)").arg(path); }
// Shows database, path and page as „database – path (page)“, filled in that order by one arg call.
inline QString DatabaseFolder(const QString& database, const QString& path, const QString& page)
{
    return QStringLiteral("%1 – %2 (%3)").arg(database, path, page);
}
inline const QString NoTablesYet = QStringLiteral("In diesem Ordner gibt es noch keine Tabelle.");
inline const QString ButtonEdit = QStringLiteral("Bearbeiten");
inline const QString ButtonNew = QStringLiteral("Neue Tabelle...");
inline const QString ButtonImport = QStringLiteral("Importieren...");
inline const QString ButtonExport = QStringLiteral("Exportieren...");
inline const QString ButtonClose = QStringLiteral("Schließen");
inline const QString ButtonCreate = QStringLiteral("Anlegen");
inline const QString ButtonBrowse = QStringLiteral("Durchsuchen...");
inline const QString ButtonCancel = QStringLiteral("Abbrechen");
inline const QString LabelTableName = QStringLiteral("Name der Tabelle:");
inline const QString LabelTable = QStringLiteral("Tabelle:");
inline const QString LabelFile = QStringLiteral("Datei:");
inline const QString LabelSeparator = QStringLiteral("Trennzeichen:");
inline const QString LabelEncoding = QStringLiteral("Zeichensatz:");
inline const QString LabelDecimal = QStringLiteral("Dezimaltrennzeichen:");
inline const QString LabelSqliteTable = QStringLiteral("Tabelle der Datenbank:");
inline const QString FirstRowNames = QStringLiteral("Erste Zeile enthält Spaltennamen");
// Wraps a found value in „Automatisch (…)“, e.g. Automatic("Komma „,“") gives "Automatisch (Komma
// „,“)".
inline QString Automatic(const QString& found) { return QStringLiteral("Automatisch (%1)").arg(found); }
inline const QString SepSemicolon = QStringLiteral("Semikolon „;“");
inline const QString SepComma = QStringLiteral("Komma „,“");
inline const QString SepTab = QStringLiteral("Tabulator");
inline const QString SepBar = QStringLiteral("Senkrechter Strich „|“");
inline const QString DecimalComma = QStringLiteral("Komma");
inline const QString DecimalPoint = QStringLiteral("Punkt");
inline const QString RowKind = QStringLiteral("Typ");
inline const QString RowName = QStringLiteral("Name");
// shown is the number of preview rows and rows the total; the two chained arg calls fill %1 and
// then %2, e.g. 20 and 350 give "Vorschau: 20 von 350 Zeilen ...".
inline QString PreviewNote(int shown, int rows)
{
    return QStringLiteral("Vorschau: %1 von %2 Zeilen. Typ und Name jeder Spalte lassen sich ändern; "
                          "rot: passt nicht zum Typ.").arg(shown).arg(rows);
}
// Description and pattern list alternate, all separated by "|", in two pairs: table files first,
// then all files. This is not Qt's own ";;" filter syntax, so the reader of this string splits on
// "|".
inline const QString ImportFilter =
    QStringLiteral("Tabellen (CSV, TSV, SQLite)|*.csv *.tsv *.txt *.sqlite *.sqlite3 *.db|Alle Dateien|*");
inline const QString ChooseSource = QStringLiteral("Datei zum Importieren wählen");
inline const QString CsvFilter = QStringLiteral("CSV-Datei|*.csv");
// The two export variants: semicolon, decimal comma and UTF-8 with a byte order mark for German
// spreadsheets, or comma, decimal point and plain UTF-8.
inline const QString ExportGerman =
    QStringLiteral("Für deutsche Tabellenkalkulationen (UTF-8 mit BOM, „;“, Dezimalkomma)");
inline const QString ExportPlain = QStringLiteral("Einfaches CSV (UTF-8, „,“, Dezimalpunkt)");
inline const QString ButtonDoImport = QStringLiteral("Importieren");
inline const QString ButtonDoExport = QStringLiteral("Exportieren");
inline QString AskReplace(const QString& table)
{
    return QStringLiteral("Die Tabelle „%1“ gibt es schon. Ersetzen?").arg(table);
}
// Asks whether to keep an imported table although count cells do not match their chosen column
// type, and correct them later in the editor.
inline QString AskFixLater(int count)
{
    return QStringLiteral("%1 Zellen passen nicht zum gewählten Typ ihrer Spalte. Tabelle trotzdem übernehmen "
                          "und die Zellen im Tabelleneditor korrigieren?").arg(count);
}
inline const QString ChooseTableFirst = QStringLiteral("Bitte eine Tabelle wählen.");
inline const QString ChooseFileFirst = QStringLiteral("Bitte eine Datei wählen.");
// The parameters come as file, rows, but the sentence puts rows first, so rows fills %1 and file
// %2; e.g. ("a.csv", 5) gives "5 Zeilen nach „a.csv“ exportiert.".
inline QString Exported(const QString& file, int rows)
{
    return QStringLiteral("%1 Zeilen nach „%2“ exportiert.").arg(rows).arg(file);
}

}  // namespace tabletexts

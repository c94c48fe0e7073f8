#pragma once
// Tables from elsewhere: CSV and TSV files as spreadsheets write them, and one
// table of an SQLite database file; and CSV files for spreadsheets. An import
// is read and guessed first (separator, encoding, decimal mark, a type per
// column) so that the user can look at it and change what was guessed; only
// then does it become a table.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "data/tabledata.h"

enum class TTextEncoding { Auto, Utf8, Windows1252, Utf16 };

// The types an import offers: those of the table, and dates, which become text
// "JJJJ-MM-TT" (with " hh:mm:ss" when they carry a time) so that they sort and
// compare correctly in both engines.
enum TImportKind : quint8 { ikText, ikInteger, ikNumber, ikBoolean, ikDate };
constexpr int ImportKindCount = 5;
QString ImportKindLabel(TImportKind kind);

// The cells as text, the way the file holds them; rows may be of any length.
struct TImportSource {
    QStringList Header;
    QVector<QStringList> Rows;
    int ColumnCount() const;
};

struct TImportJob {
    // What the user chose; a null character or Auto: found out from the file.
    QString SourceFile;
    QString SqliteTable;  // an SQLite file: the table to take (empty: the only one)
    QChar Separator;
    TTextEncoding Encoding = TTextEncoding::Auto;
    QChar Decimal;
    bool FirstRowNames = true;

    // What was read and guessed; Kinds and Names may be changed before building.
    bool Sqlite = false;
    QStringList SqliteTables;
    QChar FoundSeparator;
    TTextEncoding FoundEncoding = TTextEncoding::Utf8;
    QChar FoundDecimal;
    TImportSource Source;
    QVector<TImportKind> Kinds;
    QStringList Names;
};

// Reads the source file and guesses what the user did not choose. False with a
// German message (the line of a quote that is never closed, an empty file, a
// file that is no text, an SQLite file without that table).
bool ReadImport(TImportJob& job, QString& error);
// The table from what was read, with the job's kinds and names. Returns the
// number of cells that do not fit their column (kept as text, marked in the grid).
int BuildImportTable(const TImportJob& job, TTableData& table);
// Why a cell of the source does not read as the kind; empty when it does.
QString ImportCellProblem(const TImportJob& job, TImportKind kind, const QString& cell);

// Pieces of the import, for the dialog and the tests.
QString DecodeText(const QByteArray& bytes, TTextEncoding& encoding);
QChar DetectSeparator(QStringView text);
// false: a quoted field is not closed; brokenLine is the line (from 1) where it began.
bool ParseCsv(QStringView text, QChar separator, QVector<QStringList>& records, int* brokenLine = nullptr,
              int maxRecords = -1);
QChar GuessDecimalMark(const TImportSource& source, QChar separator);
QVector<TImportKind> GuessImportKinds(const TImportSource& source, QChar decimal);
// Dates "TT.MM.JJJJ" and "JJJJ-MM-TT", optionally with a time "hh:mm[:ss]".
bool ParseDateText(QStringView text, QString& iso);
// Valid, distinct column names from a file's header (blank: "Spalte" + number).
QStringList ImportColumnNames(const QStringList& header, int columns);

bool IsSqliteFile(const QString& fileName);

// CSV for spreadsheets: German (UTF-8 with byte-order mark, ";", decimal comma,
// WAHR/FALSCH) or plain (UTF-8, ",", decimal point, true/false). CR LF line ends.
enum class TCsvStyle { German, Plain };
QByteArray CsvBytes(const TTableData& table, TCsvStyle style);
bool WriteCsvFile(const QString& fileName, const TTableData& table, TCsvStyle style, QString* error = nullptr);

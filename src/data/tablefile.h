#pragma once
// Table files (".tqf"): a JavaScript "Array(...)" holding the column names, the
// cells row by row and last the number of columns.

#include <QString>
#include <QStringList>
#include <QVector>

#include "base/safefile.h"
#include "data/dataset.h"

enum TTableValueKind : quint8 { tvString, tvBoolean, tvNull, tvNumber };

struct TTableText {
    QStringList Values;               // strings without their quotes, other tokens trimmed
    QVector<TTableValueKind> Kinds;   // one per value but the last
    int ColumnCount = 0;
};

struct TColumnType {
    TFieldType DataType = ftWideString;
    int Size = 0;
};

// Reads the values between "Array(" and the last ")". False when a token outside
// quotes is empty or not a value, a string is not closed, or the list does not
// fit the format (last value the column count, names first, whole rows).
bool ParseTableText(const QString& text, TTableText& table);
QVector<TColumnType> DetermineColumnTypes(const TTableText& table);
// Defines the dataset from a parsed table and fills it; the dataset is left closed.
bool FillTableDataSet(const TTableText& table, TDataSet& dataset);
bool LoadTableText(const QString& text, TDataSet& dataset);
// Reads the file (UTF-8 unless a byte-order mark says otherwise) into the dataset,
// which is left closed; on failure it is left closed without rows.
bool LoadTableFile(const QString& fileName, TDataSet& dataset);
bool ReadTableFileText(const QString& fileName, QString& text);

// Writes the companion script the browser loads from a "file:" page, where a page
// may not read other files: "tabloq.registerRows("name.tqf", '<JSON>');" with the
// table's column names, column types and rows, in plain ASCII, every other
// character escaped. A text that is no table is handed over as it is
// ("tabloq.registerTable(...)"), for the library to report. Written by
// SafeWriteFile (how, error: see there).
bool WriteTableScript(const QString& tableFile, const QString& scriptFile, const TFileWrite& how = {},
                      QString* error = nullptr);
QString TableScriptText(const QString& tableName, const QString& text);

#pragma once
// A table as the user edits it: named columns with a type each and the cells
// row by row. It is read from and written to the table files the design-time
// engine and the browser library read; the column types the user chose ride
// along in a comment line that both readers skip.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "data/dataset.h"

// The column types the table files and both engines know. Whole numbers and
// numbers are written alike; the whole number is a promise the editor keeps.
enum TColumnKind : quint8 { ckText, ckInteger, ckNumber, ckBoolean };
constexpr int ColumnKindCount = 4;

QString ColumnKindLabel(TColumnKind kind);  // "Text", "Ganzzahl", ...
// The field type the engines give such a column.
TFieldType ColumnFieldType(TColumnKind kind);

struct TTableColumn {
    QString Name;
    TColumnKind Kind = ckText;
};

struct TTableData {
    QList<TTableColumn> Columns;
    QVector<QVector<TValue>> Rows;  // each as long as Columns

    int ColumnCount() const { return Columns.size(); }
    int RowCount() const { return Rows.size(); }
    QStringList ColumnNames() const;
    // Cells that do not fit their column's type.
    int InvalidCellCount() const;
    bool operator==(const TTableData& o) const;
};

// Whole numbers are kept where a double holds them exactly.
constexpr double MaxWholeNumber = 9007199254740991.0;

// Whether a cell may stand in a column of that type. No value fits every type.
bool CellFits(TColumnKind kind, const TValue& value);
// What the user typed into a cell, as a value of the column's type. Text that
// does not read as that type is kept as text (the cell then does not fit).
// Empty input is the empty text in a text column and no value elsewhere.
// Numbers take "," or "." as decimal mark; truth values "Ja"/"Nein",
// "wahr"/"falsch", "true"/"false" in any case, or 1/0.
TValue CellFromText(TColumnKind kind, const QString& typed);
// The text a cell shows and is edited with ("Ja"/"Nein" for truth values).
QString CellText(const TValue& value);
// Why a cell does not fit its column; empty when it does.
QString CellProblem(TColumnKind kind, const TValue& value);
// A number typed by a person: "," or "." as decimal mark, "." or blanks between
// thousands when "," is the mark, an exponent. False for anything else and for
// numbers too large for a double.
bool ParseTypedNumber(QStringView text, double& value);
// A number with the given decimal mark ("," or "."); the other one, blanks or
// "'" may group the whole part in threes.
bool ParseNumberWith(QStringView text, QChar decimal, double& value);
std::optional<bool> ParseTruthWord(QStringView text);

// Whether a name the user gives a new table (the file name without ".tqf") or,
// with column, a new column suits the statements both engines read; empty when
// it can, else why not, in German. Stricter than what a statement accepts
// (TableNameProblem): letters, digits and "_", starting with a letter, no word
// of the query language.
QString NewTableNameProblem(const QString& name, bool column = false);
// NewTableNameProblem, and no table of that name (in any case) in the folder.
QString NewTableProblem(const QString& folder, const QString& name);

// Reads a table file for editing. The column types come from the file's type
// line when it has one that fits, otherwise from the values (numbers that are
// all whole give a whole-number column). False with a German message when the
// file cannot be read or is no table.
bool LoadTableData(const QString& fileName, TTableData& table, QString* error = nullptr);
bool TableDataFromText(const QString& text, TTableData& table);
// NumberText(value) appended, written the fast way where it can be.
void AppendNumberText(QString& out, double value);
// The table file's text: the type line, then "var tabelle = new Array(" with
// the names, one line per row, and the column count.
QString TableFileText(const TTableData& table);
// Writes the file safely (a new file that replaces the old one only when it is
// complete). Refuses a table without columns, with a column name the engines
// cannot read or twice, or with a cell that does not fit its column.
bool WriteTableFile(const QString& fileName, const TTableData& table, QString* error = nullptr);
// Why the table cannot be written as it is; empty when it can.
QString TableWriteProblem(const TTableData& table);

#pragma once
// Design-time evaluation of a data source's statement over the table files of its
// database folder, and the reshaping of a table to the fields chosen for it.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/dataset.h"
#include "data/sqlinfo.h"
#include "data/wherenormalize.h"

// Planned: conditions are checked as soon as their tables are positioned and
// equality conditions between two tables are answered from a hash of the later
// table. Naive: every row combination is visited and the whole where tree is
// evaluated on it. Both give the same rows in the same order.
enum class TRowWalk { Planned, Naive };

// Page data is outside input: a longer select list is refused.
constexpr int MaxSelectFields = 1000;

// The working state of one evaluation.
struct TSQLEvaluation {
    QString Folder;
    QString StatementText;      // the text that goes with the model (its FROM list)
    QStringList NeededFields;   // sorted, without repeats: "table.tqf=field"
    QStringList OutputColumns;  // "table.tqf=field", in column order
    QStringList W;              // copy of the where sections, normalised in place
    QStringList O;              // copy of the order sections
    TTableSet Tables;
    std::vector<std::unique_ptr<TDataSet>> TableData;
    TWhereTree Tree;
    QStringList Unreadable;     // table files that did not load (already reported)

    // Loads the table once; a file that does not load stays listed, without rows
    // (and is reported once).
    int LoadTable(const QString& tableFile);
};

// Returns false when the preview cannot be computed (a number operand that does
// not read as a number, a where list nested too deeply or damaged, a column its
// table does not have, a table name the text cannot carry: the message is
// shown and the result stays empty, as the browser answers such a statement
// with an error). statementText: the statement's text; SELECT * takes the
// order of its FROM list.
bool EvaluateSQLText(const TSQLInfo& info, const QString& folder, TDataSet& result,
                     QStringList* trace = nullptr, TRowWalk walk = TRowWalk::Planned,
                     const QString& statementText = QString());
void SetTablesAndFields(const TSQLInfo& info, TSQLEvaluation& ev, TDataSet& result);
void BuildResultSet(const TSQLInfo& info, TSQLEvaluation& ev, TDataSet& result,
                    TRowWalk walk = TRowWalk::Planned);

// entries: "source[;new name[;type ordinal[;size]]]". False (dataset unchanged)
// for an unknown source field or an entry without either name.
bool ApplyAssignedFields(TDataSet& dataset, const QStringList& entries);

namespace sqlmsg {
inline QString SetTablesAndFieldsError() { return QStringLiteral("Fehler in Funktion SetTablesAndFields()!"); }
inline QString TableNotRead(const QString& path)
{
    return QStringLiteral("Die Tabellendatei \"%1\" konnte nicht gelesen werden.").arg(path);
}
inline QString TooManyColumns()
{
    return QStringLiteral("Die Anweisung wählt zu viele Spalten aus und wird nicht ausgewertet.");
}
inline QString WhereTooDeep()
{
    return QStringLiteral("Die WHERE-Bedingung ist zu tief verschachtelt und wird nicht ausgewertet.");
}
inline QString WhereDamaged()
{
    return QStringLiteral("Die WHERE-Bedingung ist unvollständig und wird nicht ausgewertet.");
}
inline QString UnknownColumn(const QString& table, const QString& field)
{
    return QStringLiteral("Die Tabelle \"%1\" hat kein Feld \"%2\". Die Abfrage wird nicht ausgewertet.").arg(table, field);
}
}

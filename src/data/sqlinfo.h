#pragma once
// The structured form of a data source's SELECT statement and the statement text
// that goes with it. The text is never parsed back at design time: the model is
// what the preview evaluates and what page files store beside the text.

#include <QList>
#include <QString>
#include <QStringList>

// Codes of the where-section entries; the ordinal is what the entries store.
enum TWhereSection : int {
    wsNot, wsOpenBracket, wsCloseBracket, wsOperand1, wsOperator,
    wsConditionType, wsOperand2, wsAnd, wsOr
};

enum TCompareOperator : int {
    coEqual, coGreater, coGreaterEqual, coLess, coLessEqual, coUnequal, coIs,
    // Never written by the builder: a NOT folded into an IS condition. Unlike the
    // comparisons, IS never stays undecided, so NOT x IS true holds for a row
    // without a value, which x IS false does not.
    coIsNot
};

enum TConditionType : int {
    ctField, ctString, ctNumber, ctDateString, ctTimeString, ctShortTime,
    ctDateTime, ctBooleanString
};

enum TSQLInfoFlag : unsigned {
    IS_DISTINCT = 1u << 0,
    IS_ALL = 1u << 1,   // SELECT *
    IS_WHERE = 1u << 2, // a WHERE clause was started
};

struct TSelectedFieldProperty {
    QString Alias;  // name given with AS; part of the statement text only
};

class TSQLInfo {
public:
    QStringList SelectTables;   // table file names with extension, in the order added
    QStringList SelectFields;   // "table.tqf=field"
    QList<TSelectedFieldProperty> SelectFieldProperties;  // one per SelectFields entry
    QStringList WhereTables;
    QStringList WhereFields;
    QStringList WhereSections;
    QStringList OrderSections;
    int OpenBrackets = 0;
    unsigned Flags = 0;

    bool HasFlag(TSQLInfoFlag flag) const { return (Flags & flag) != 0; }
    void SetFlag(TSQLInfoFlag flag, bool on = true);
    void AddSelectField(const QString& tableFile, const QString& field, const QString& alias = {});
    void Clear();
    // What the data source takes over from the builder when it is confirmed.
    void AssignStatement(const TSQLInfo& source);
};

// An entry "n=value" has the name n; an entry without "=" has an empty name.
QString WhereEntryName(const QString& entry);
QString WhereEntryValue(const QString& entry);
QString WhereEntry(TWhereSection section, const QString& value);
QString WhereEntry(TWhereSection section);

QString TableFileName(const QString& table);      // "a" -> "a.tqf"
// The tables of a statement text's FROM list as table file names, in their
// order, read as the browser's query library reads them; empty when the text
// is no SELECT statement.
QStringList StatementFromTables(const QString& sql);
QString TableBaseName(const QString& tableFile);  // "a.tqf" -> "a"

// A text operand as the statement text writes it: in double quotes, with a
// backslash before a double quote or a backslash and \r, \n, \t for carriage
// return, line feed and tab, so that the browser reads back exactly the value
// the model holds.
QString StatementTextLiteral(const QString& value);
// A statement text written before text operands were escaped: each text
// operand of the where list that stands in it unescaped is written escaped.
// A text that does not show the model's operands is left as it is.
QString UpgradeStatementText(const QString& text, const QStringList& whereSections);

// The words the browser's query library reads as keywords (upper case only).
bool IsStatementKeyword(const QString& word);
// Why a table file cannot be named in a statement text, as a German message;
// empty when it can. inStatement: SQL mode, where "table.field" is split at
// the first "." (table mode names the table alone, so a dot is fine there).
QString TableNameProblem(const QString& tableFile, bool inStatement);
// The same for a name given with AS.
QString AliasProblem(const QString& alias);
// An order list as the builder writes it: "0=table.field" entries, each
// optionally followed by "1" (ASC) or "2" (DESC).
bool IsOrderListReadable(const QStringList& order);

QString CompareOperatorText(TCompareOperator op);  // "=", ">", ... "IS", "IS NOT"
// The inverse used when a NOT is folded into a condition (IS and IS NOT swap).
TCompareOperator InverseCompareOperator(TCompareOperator op);
bool IsTextConditionType(TConditionType type);

// Writes the statement text and the model together, one step per "+" of the SQL
// builder, so that both always describe the same statement.
class TSQLStatementWriter {
public:
    TSQLInfo Info;
    QString Text = QStringLiteral("SELECT");

    void Distinct();
    void Star();                                          // " * FROM"
    void AddTable(const QString& tableFile);              // after Star
    void AddSelectField(const QString& tableFile, const QString& field);
    void As(const QString& alias);
    void AutoFrom();
    void Where();
    void Not();
    void OpenBracket();
    void CloseBracket();
    void And();
    void Or();
    // value: the stored operand-2 value (for ctField "table.field" without extension)
    void Condition(const QString& tableFile, const QString& field, TCompareOperator op,
                   TConditionType type, const QString& value);
    void OrderBy();
    void OrderByField(const QString& tableFile, const QString& field);
    void Asc();
    void Desc();

private:
    void useWhereTable(const QString& tableFile);
    int FWhereAt = -1;  // where " WHERE" stands in Text
};

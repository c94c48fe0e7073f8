#pragma once
// The where clause is a flat token list. These rewrites bring it into a form in
// which every bracket level holds only AND or only OR and no NOT, and compile it
// into a tree of AND/OR groups that is evaluated on the current rows.

#include <QString>
#include <QStringList>
#include <QVector>

#include "data/dataset.h"
#include "data/sqlinfo.h"

QString WhereSectionsToText(const QStringList& w);

// Page files are outside input: a where list nested deeper than this is refused
// before anything walks it recursively.
constexpr int MaxWhereDepth = 200;
int WhereNestingDepth(const QStringList& w);
// A where list as the builder writes it (empty, or conditions and bracket
// groups joined by AND and OR, each with NOTs before it). Anything else (a
// lone AND, a bracket left open) comes from a damaged file.
bool IsWhereListReadable(const QStringList& w);

// The rewrites keep the meaning of standard SQL (brackets, then NOT, then AND,
// then OR). Each leaves a list that is not of the builder's form as it is.
// AND runs beside an OR become bracket groups, in every group.
void BracketsToAnd(QStringList& w);
// De Morgan for a NOT before a group; two NOTs cancel.
void RemoveNOTTermsBeforeBracket(QStringList& w);
// A NOT before a condition inverts its operator (IS becomes IS NOT).
void RemoveNOTTermsBeforeOperand(QStringList& w);
// A group around nothing but one other group, and the pair around everything.
void RemoveUselessBrackets(QStringList& w);
// The whole chain in its order; each step appends label, text and an empty line
// to the trace when one is given.
void NormalizeWhereSections(QStringList& w, QStringList* trace);

// The number operand: "," or "." as the decimal separator, on every locale, and
// no group separators.
bool ReadOperandNumber(const QString& text, double& value);

struct TWherePart {
    TWhereSection BoolOp = wsNot;    // wsNot: no operator seen
    int Count = 0;
    QVector<quint8> IndexTypeArray;  // 0 part, 1 condition
    QVector<int> IndexArray;
};

struct TWhereCondition {
    int TableIndex1 = -1;
    int FieldIndex1 = -1;
    TCompareOperator CompareOperator = coEqual;
    TConditionType ConditionType = ctField;
    int TableIndex2 = -1;   // ctField
    int FieldIndex2 = -1;
    double DoubleValue = 0;  // ctNumber
    bool BooleanValue = false;  // ctBooleanString
    int StringIndex = -1;    // other types: position of the operand-2 entry
    QString StringValue;     // that entry's value, read once
};

struct TWhereTree {
    QVector<TWherePart> Parts;       // part 0 is the top level
    QVector<TWhereCondition> Conditions;
    QString ConversionError;         // a number operand that does not read as a number
};

// The tables loaded for one evaluation, with the current row of each.
struct TTableSet {
    QStringList Names;                 // table file names with extension
    QVector<const TDataSet*> DataSets; // parallel to Names
};

int BuildWhereTree(const QStringList& w, int start, TWhereTree& tree, const TTableSet& tables);
bool EvaluateWherePart(const TWhereTree& tree, int part, const TTableSet& tables, const int* rows);
bool EvaluateWhereCondition(const TWhereCondition& c, const TTableSet& tables, const int* rows);
// Tables a part or condition reads (bit i: table i); invalid references add nothing.
quint64 WherePartTables(const TWhereTree& tree, int part);
quint64 WhereConditionTables(const TWhereCondition& c);

namespace wheremsg {
inline QString NotFound() { return QStringLiteral("Fehler in WHERE-Section - NOT gefunden!"); }
inline QString AndOrChange() { return QStringLiteral("Fehler: AND-OR-Wechsel!"); }
QString NotAFloat(const QString& text);
}

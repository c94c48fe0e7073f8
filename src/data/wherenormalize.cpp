/*
 * Normalizes a query's where list, a flat string list of markers and name=value entries, then
 * turns it into a tree that is evaluated row by row. Each rewrite reads the list into TWhereLevel
 * and TWhereItem nodes with TWhereReader, changes that tree and writes it back, leaving a list of
 * any other form as it was. NormalizeWhereSections runs the rewrites in a fixed order and can
 * record each intermediate text. BuildWhereTree then walks the list into TWhereTree's flat Parts
 * and Conditions arrays, which EvaluateWherePart and EvaluateWhereCondition read with the current
 * row of each table.
 */
#include "data/wherenormalize.h"

#include <memory>
#include <vector>

#include "base/host.h"

// Accepts a decimal comma by turning the first comma into a point before ParseNumber: "3,5"
// becomes "3.5". Only that first comma changes, so "1,000,5" reaches ParseNumber as "1.000,5".
bool ReadOperandNumber(const QString& text, double& value)
{
    QString t = text;
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    return ParseNumber(t, value);
}

namespace wheremsg {
// Message for the value entry of a number condition that cannot be read as a number.
QString NotAFloat(const QString& text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}
}  // namespace wheremsg

// The bare entries of the list: NOT, opening and closing bracket, AND and OR. Every other entry
// has the form name=value, and a condition is the four entries named 3, 4, 5 and 6 in that order.
static const QString kNot = QStringLiteral("0");
static const QString kOpen = QStringLiteral("1");
static const QString kClose = QStringLiteral("2");
static const QString kAnd = QStringLiteral("7");
static const QString kOr = QStringLiteral("8");

// Names are whole decimal numbers: "30=x" is no condition operand.
static bool isName(const QString& entry, char name)
{
    return entry.size() >= 2 && entry[0].unicode() == ushort(name) && entry[1] == QLatin1Char('=');
}

// Renders the list as query text for the trace, each token preceded by a space, so the result
// starts with a space. Entries 3 and 6 show their values, entry 4 its operator text and entry 5
// nothing; e.g. NOT, (, a condition, ) gives " NOT (", the condition's three words and " )".
QString WhereSectionsToText(const QStringList& w)
{
    QString text;
    for (const QString& e : w) {
        if (e == kNot) text += QLatin1String(" NOT");
        else if (e == kOpen) text += QLatin1String(" (");
        else if (e == kClose) text += QLatin1String(" )");
        else if (e == kAnd) text += QLatin1String(" AND");
        else if (e == kOr) text += QLatin1String(" OR");
        else if (isName(e, '3') || isName(e, '6')) text += QLatin1Char(' ') + WhereEntryValue(e);
        else if (isName(e, '4')) {
            // An entry 4 whose value is not an integer, or whose operator has no text, adds
            // nothing rather than a lone space.
            bool ok = false;
            const int op = WhereEntryValue(e).toInt(&ok);
            const QString t = ok ? CompareOperatorText(TCompareOperator(op)) : QString();
            if (!t.isEmpty())
                text += QLatin1Char(' ') + t;
        }
    }
    return text;
}

namespace {

// The where list read as the builder writes it: a level is operands joined by
// AND or OR, an operand is any number of NOTs before a condition (its four
// entries) or a bracket group. The rewrites work on this form, so that every
// step keeps the meaning of standard SQL: brackets first, then NOT, then AND,
// then OR.
struct TWhereLevel;

// One operand. After a successful read exactly one of Condition and Group is set. Group owns its
// level, which makes the item move-only, so the vectors below move items and never copy them.
struct TWhereItem {
    int Nots = 0;
    QStringList Condition;               // the four entries, or empty for a group
    std::unique_ptr<TWhereLevel> Group;
};

// After a successful read Ops holds one entry fewer than Items, with Ops[i] joining Items[i] and
// Items[i + 1]; writeLevel and bracketAndRuns index Ops on that basis.
struct TWhereLevel {
    std::vector<TWhereItem> Items;
    QStringList Ops;  // "7" or "8" between the items

    bool Has(const QString& op) const { return Ops.contains(op); }
    // True when the level joins its operands with both AND and OR, the case where precedence has
    // to be made explicit.
    bool Mixed() const { return Has(kAnd) && Has(kOr); }
};

// Parses the list by recursive descent, one readLevel call per bracket level, with FAt as the read
// position they share. FW is a reference, so the reader must not outlive the list it reads.
class TWhereReader {
public:
    explicit TWhereReader(const QStringList& w) : FW(w) {}

    // False when the list is not of the builder's form (or nested too deeply).
    bool Read(TWhereLevel& top) { return !FW.isEmpty() && readLevel(top, false) && FAt == FW.size(); }

private:
    // Reads operands and operators until the list ends or a closing bracket ends this level. An
    // empty group, a trailing operator, a closing bracket at the top level and a condition whose
    // entries are not named 3, 4, 5, 6 in that order all return false.
    bool readLevel(TWhereLevel& level, bool inGroup)
    {
        const int n = FW.size();
        for (;;) {
            TWhereItem item;
            while (FAt < n && FW[FAt] == kNot) {
                ++item.Nots;
                ++FAt;
            }
            if (FAt >= n)
                return false;
            if (FW[FAt] == kOpen) {
                // FDepth counts the open groups; the first group beyond MaxWhereDepth fails the
                // read, which bounds the recursion.
                if (++FDepth > MaxWhereDepth)
                    return false;
                ++FAt;
                item.Group = std::make_unique<TWhereLevel>();
                if (!readLevel(*item.Group, true))
                    return false;
                // Lowered only once the group has closed, so sibling groups on one level are
                // counted from the same depth.
                --FDepth;
            } else if (FAt + 3 < n && isName(FW[FAt], '3') && isName(FW[FAt + 1], '4') && isName(FW[FAt + 2], '5')
                       && isName(FW[FAt + 3], '6')) {
                item.Condition = FW.mid(FAt, 4);
                FAt += 4;
            } else {
                return false;
            }
            level.Items.push_back(std::move(item));
            // The list may end only at the top level; inside a group the missing closing bracket
            // makes the read fail.
            if (FAt >= n)
                return !inGroup;
            if (FW[FAt] == kClose) {
                ++FAt;
                return inGroup;
            }
            if (FW[FAt] != kAnd && FW[FAt] != kOr)
                return false;
            level.Ops.append(FW[FAt++]);
        }
    }

    const QStringList& FW;
    int FAt = 0;
    int FDepth = 0;
};

// Writes a level in the reader's form, so reading the output yields the same tree: the joining
// operator, the NOTs, then the condition's four entries or the group between brackets.
void writeLevel(const TWhereLevel& level, QStringList& out)
{
    for (size_t i = 0; i < level.Items.size(); ++i) {
        if (i > 0)
            out.append(level.Ops[int(i) - 1]);
        const TWhereItem& item = level.Items[i];
        for (int k = 0; k < item.Nots; ++k)
            out.append(kNot);
        if (item.Group) {
            out.append(kOpen);
            writeLevel(*item.Group, out);
            out.append(kClose);
        } else {
            out.append(item.Condition);
        }
    }
}

// Reads w, lets change rewrite it and writes it back. A list that is not of the
// builder's form is left as it is (the compiler reports what it meets).
template <typename F>
void rewrite(QStringList& w, F change)
{
    TWhereLevel top;
    if (!TWhereReader(w).Read(top))
        return;
    change(top);
    QStringList out;
    // The output can grow, since bracketAndRuns adds bracket entries, so some room is reserved
    // beforehand.
    out.reserve(w.size() + 8);
    writeLevel(top, out);
    w = std::move(out);
}

// AND binds closer than OR: in a level that holds both, each run of operands
// joined by AND becomes a bracket group. Every group is looked into.
void bracketAndRuns(TWhereLevel& level)
{
    // Groups are handled first, bottom up, so the new run groups built below already hold
    // rewritten groups and need no second visit.
    for (TWhereItem& item : level.Items)
        if (item.Group)
            bracketAndRuns(*item.Group);
    if (!level.Mixed())
        return;
    // Example: a AND b OR c has items a, b, c and Ops AND, OR. From i = 0 the run grows to end =
    // 1, since Ops[0] is AND, and stops at Ops[1], OR; a and b become the group (a AND b) and OR
    // is added. From i = 2, c stands alone, giving (a AND b) OR c.
    TWhereLevel result;
    size_t i = 0;
    while (i < level.Items.size()) {
        size_t end = i;  // the run is items i..end
        while (end + 1 < level.Items.size() && level.Ops[int(end)] == kAnd)
            ++end;
        if (end == i) {
            result.Items.push_back(std::move(level.Items[i]));
        } else {
            TWhereItem run;
            run.Group = std::make_unique<TWhereLevel>();
            for (size_t k = i; k <= end; ++k) {
                if (k > i)
                    run.Group->Ops.append(kAnd);
                run.Group->Items.push_back(std::move(level.Items[k]));
            }
            result.Items.push_back(std::move(run));
        }
        // Runs are separated only by OR, so the rebuilt level holds OR alone and is no longer
        // mixed.
        if (end + 1 < level.Items.size())
            result.Ops.append(kOr);
        i = end + 1;
    }
    level = std::move(result);
}

// De Morgan: a NOT before a group negates each operand of the group and swaps
// its AND and OR; two NOTs cancel.
void moveNotsIntoGroups(TWhereLevel& level)
{
    for (TWhereItem& item : level.Items) {
        if (!item.Group)
            continue;
        // An odd count negates the group and an even count cancels out; either way the item's own
        // NOTs are cleared below.
        if (item.Nots % 2 == 1) {
            // Swapping the operators is right only for a level of one operator.
            if (item.Group->Mixed())
                bracketAndRuns(*item.Group);
            for (QString& op : item.Group->Ops)
                op = op == kAnd ? kOr : kAnd;
            // Each inner operand's NOT count changes parity: 0 becomes 1, 1 becomes 0, 2 becomes
            // 1. Example: NOT (a AND NOT b) becomes (NOT a OR b).
            for (TWhereItem& inner : item.Group->Items)
                inner.Nots = inner.Nots > 0 ? inner.Nots - 1 : 1;
        }
        item.Nots = 0;
        // Recursing after the change pushes the NOTs just given to inner groups further down.
        moveNotsIntoGroups(*item.Group);
    }
}

// A NOT before a condition turns its comparison into the inverse one.
void foldNotsIntoConditions(TWhereLevel& level)
{
    for (TWhereItem& item : level.Items) {
        if (item.Group) {
            foldNotsIntoConditions(*item.Group);
            continue;
        }
        // An even count cancels; an odd count acts as a single NOT and is folded into the
        // operator.
        if (item.Nots % 2 == 0) {
            item.Nots = 0;
            continue;
        }
        bool ok = false;
        const int op = WhereEntryValue(item.Condition[1]).toInt(&ok);
        if (!ok || op < coEqual || op > coIsNot)
            continue;  // an operator of a damaged list: the NOT stays and is reported
        // The operator entry is rebuilt with WhereEntry from the inverse operator's number, and
        // the NOT is dropped.
        item.Condition[1] = WhereEntry(wsOperator, QString::number(int(InverseCompareOperator(TCompareOperator(op)))));
        item.Nots = 0;
    }
}

// A group that holds nothing but one other group loses one pair of brackets.
void removeDoubledBrackets(TWhereLevel& level)
{
    for (TWhereItem& item : level.Items) {
        if (!item.Group)
            continue;
        // Collapses repeatedly, so (((a OR b))) keeps one pair. A single inner group that carries
        // NOTs stays, as do brackets around one condition.
        while (item.Group->Items.size() == 1 && item.Group->Items[0].Group && item.Group->Items[0].Nots == 0) {
            // The inner level is moved into a local first: assigning item.Group destroys the outer
            // level, which owns the inner pointer.
            std::unique_ptr<TWhereLevel> inner = std::move(item.Group->Items[0].Group);
            item.Group = std::move(inner);
        }
        removeDoubledBrackets(*item.Group);
    }
}

}  // namespace

// Works on the raw list, so it also measures lists the reader rejects; a closing bracket at depth
// 0 is ignored. E.g. ( ( ) ( ) ) gives 2.
int WhereNestingDepth(const QStringList& w)
{
    int depth = 0, deepest = 0;
    for (const QString& e : w) {
        if (e == kOpen)
            deepest = qMax(deepest, ++depth);
        else if (e == kClose && depth > 0)
            --depth;
    }
    return deepest;
}

// An empty list counts as readable here, although Read itself rejects it.
bool IsWhereListReadable(const QStringList& w)
{
    TWhereLevel top;
    return w.isEmpty() || TWhereReader(w).Read(top);
}

void BracketsToAnd(QStringList& w)
{
    rewrite(w, bracketAndRuns);
}

void RemoveNOTTermsBeforeBracket(QStringList& w)
{
    rewrite(w, moveNotsIntoGroups);
}

void RemoveNOTTermsBeforeOperand(QStringList& w)
{
    rewrite(w, foldNotsIntoConditions);
}

void RemoveUselessBrackets(QStringList& w)
{
    rewrite(w, [](TWhereLevel& top) {
        removeDoubledBrackets(top);
        // One pair around everything.
        if (top.Items.size() == 1 && top.Items[0].Group && top.Items[0].Nots == 0) {
            // removeDoubledBrackets has already collapsed nested pairs, so one unwrap leaves no
            // outer group without a NOT; the local keeps the level alive while top is overwritten.
            std::unique_ptr<TWhereLevel> inner = std::move(top.Items[0].Group);
            top = std::move(*inner);
        }
    });
}

// Each step reads the list afresh, so a list the reader rejects passes all of them unchanged. With
// trace set, every step adds three entries, its label, the list's text and an empty string, 18 in
// all.
void NormalizeWhereSections(QStringList& w, QStringList* trace)
{
    auto step = [&](const char* label) {
        if (trace)
            *trace << QString::fromLatin1(label) << WhereSectionsToText(w) << QString();
    };
    step("Startwert:");
    BracketsToAnd(w);
    step("BracketsToAnd:");
    RemoveNOTTermsBeforeBracket(w);
    step("RemoveNOTTermsBeforeBracket:");
    RemoveNOTTermsBeforeOperand(w);
    step("RemoveNOTTermsBeforeOperand:");
    RemoveUselessBrackets(w);
    step("RemoveUselessBrackets:");
    BracketsToAnd(w);
    step("BracketsToAnd:");
}

// "table.field" -> indexes in the loaded tables; -1 where not found.
static void resolveOperand(const QString& value, const TTableSet& tables, int& table, int& field)
{
    // Splits at the first dot: "a.b.c" gives table "a" and field "b.c", and without a dot the
    // field name is empty. The table is found by TableFileName of its name.
    const int dot = value.indexOf(QLatin1Char('.'));
    const QString tableName = dot < 0 ? value : value.left(dot);
    const QString fieldName = dot < 0 ? QString() : value.mid(dot + 1);
    table = int(tables.Names.indexOf(TableFileName(tableName)));
    field = table >= 0 && tables.DataSets[table] ? tables.DataSets[table]->FieldIndex(fieldName) : -1;
}

// Appends one part for the level that starts at start and fills it until a closing bracket or the
// list end; returns that bracket's index or w.size(). A nested call's part lands at index
// tree.Parts.size(), which addChild records just before the call.
int BuildWhereTree(const QStringList& w, int start, TWhereTree& tree, const TTableSet& tables)
{
    const int k = tree.Parts.size();
    tree.Parts.append(TWherePart());
    int q = -1;  // condition being filled
    int result = w.size();
    // Both lambdas index tree.Parts afresh, because a nested call appends parts and may move the
    // array, which would leave a stored reference dangling.
    auto addChild = [&](quint8 type, int index) {
        TWherePart& part = tree.Parts[k];
        part.IndexTypeArray.append(type);
        part.IndexArray.append(index);
        ++part.Count;
    };
    // While BoolOp is wsNot the first operator is taken silently; a later operator that differs
    // shows the AndOrChange message and replaces the earlier one.
    auto setOp = [&](TWhereSection op) {
        TWherePart& part = tree.Parts[k];
        if (part.BoolOp != op && part.BoolOp != wsNot)
            Host().ShowMessage(wheremsg::AndOrChange());
        part.BoolOp = op;
    };
    for (int i = start; i < w.size(); ++i) {
        const QString& e = w[i];
        // A NOT left in the list gets a message and is skipped, so it has no effect on the tree.
        if (e == kNot) {
            Host().ShowMessage(wheremsg::NotFound());
        } else if (e == kOpen) {
            addChild(0, tree.Parts.size());
            // The call returns the index of its closing bracket, and the loop's ++i steps past it.
            i = BuildWhereTree(w, i + 1, tree, tables);
        } else if (e == kClose) {
            result = i;
            break;
        } else if (e == kAnd) {
            setOp(wsAnd);
        } else if (e == kOr) {
            setOp(wsOr);
        } else if (isName(e, '3')) {
            // Entry 3 starts a condition; q stays on it, so the entries 4, 5 and 6 that follow
            // fill the same condition.
            q = tree.Conditions.size();
            tree.Conditions.append(TWhereCondition());
            addChild(1, q);
            TWhereCondition& c = tree.Conditions[q];
            resolveOperand(WhereEntryValue(e), tables, c.TableIndex1, c.FieldIndex1);
        } else if (q >= 0 && isName(e, '4')) {
            tree.Conditions[q].CompareOperator = TCompareOperator(WhereEntryValue(e).toInt());
        } else if (q >= 0 && isName(e, '5')) {
            tree.Conditions[q].ConditionType = TConditionType(WhereEntryValue(e).toInt());
        } else if (q >= 0 && isName(e, '6')) {
            TWhereCondition& c = tree.Conditions[q];
            const QString value = WhereEntryValue(e);
            // Entry 5 has set ConditionType before entry 6 is read, so the value is parsed by the
            // type that the order 3, 4, 5, 6 provides.
            switch (c.ConditionType) {
            case ctField:
                resolveOperand(value, tables, c.TableIndex2, c.FieldIndex2);
                break;
            case ctNumber:
                // Only the first failing number is kept in ConversionError.
                if (!ReadOperandNumber(value, c.DoubleValue) && tree.ConversionError.isEmpty())
                    tree.ConversionError = wheremsg::NotAFloat(value);
                break;
            case ctBooleanString:
                // Only the exact text "true" gives true.
                c.BooleanValue = value == QLatin1String("true");
                break;
            default:
                // StringIndex keeps the entry's position in w.
                c.StringIndex = i;
                c.StringValue = value;
                break;
            }
        }
    }
    return result;
}

bool EvaluateWherePart(const TWhereTree& tree, int k, const TTableSet& tables, const int* rows)
{
    const TWherePart& part = tree.Parts[k];
    // AND starts true and OR false, and the loop stops at the first operand that decides the
    // result. E.g. AND over true, false, true stops at the second and returns false.
    bool result = part.BoolOp == wsAnd;
    bool last = false;
    for (int i = 0; i < part.Count; ++i) {
        const bool value = part.IndexTypeArray[i] == 0
            ? EvaluateWherePart(tree, part.IndexArray[i], tables, rows)
            : EvaluateWhereCondition(tree.Conditions[part.IndexArray[i]], tables, rows);
        last = value;
        if (part.BoolOp == wsAnd && !value) {
            result = false;
            break;
        }
        if (part.BoolOp == wsOr && value) {
            result = true;
            break;
        }
    }
    // A part with any other BoolOp, such as one with a single child and no operator, yields the
    // value of its last child.
    if (part.BoolOp == wsNot)
        result = last;
    return result;
}

// c is a three-way comparison: negative, zero or positive. IS shares equality's test and IS NOT
// inequality's; any other value gives false.
static bool satisfies(TCompareOperator op, int c)
{
    switch (op) {
    case coEqual:
    case coIs: return c == 0;
    case coGreater: return c > 0;
    case coGreaterEqual: return c >= 0;
    case coLess: return c < 0;
    case coLessEqual: return c <= 0;
    case coUnequal:
    case coIsNot: return c != 0;
    }
    return false;
}

static const TValue* fieldValue(const TTableSet& tables, const int* rows, int table, int field)
{
    // Null when an index is out of range, the data set is missing, or the table's current row lies
    // outside its records; rows[table] is read only after table is checked against DataSets.
    if (table < 0 || table >= tables.DataSets.size() || field < 0)
        return nullptr;
    const TDataSet* ds = tables.DataSets[table];
    if (!ds || field >= ds->FieldCount() || rows[table] < 0 || rows[table] >= ds->RawRecordCount())
        return nullptr;
    return &ds->RawValue(rows[table], field);
}

bool EvaluateWhereCondition(const TWhereCondition& c, const TTableSet& tables, const int* rows)
{
    // A left field that cannot be read makes the condition false, also for IS NOT.
    const TValue* left = fieldValue(tables, rows, c.TableIndex1, c.FieldIndex1);
    if (!left)
        return false;
    const TFieldType leftType = tables.DataSets[c.TableIndex1]->Field(c.FieldIndex1).DataType;
    // A text field with a text condition compares folded text; a left value that is not a string
    // compares as an empty string.
    if (IsTextFieldType(leftType) && IsTextConditionType(c.ConditionType))
        return satisfies(c.CompareOperator, CompareTextFolded(left->Kind == TValue::vkString ? left->Text : QString(), c.StringValue));
    // IS is decided for every row: a comparison that cannot be made is "not equal".
    const bool isNot = c.CompareOperator == coIsNot;
    std::optional<int> cmp;
    switch (c.ConditionType) {
    case ctField: {
        const TValue* right = fieldValue(tables, rows, c.TableIndex2, c.FieldIndex2);
        // A right field that cannot be read also gives false.
        if (!right)
            return false;
        cmp = CompareValues(*left, *right);
        break;
    }
    case ctNumber:
        cmp = CompareValues(*left, TValue::FromNumber(c.DoubleValue));
        break;
    case ctBooleanString:
        cmp = CompareValues(*left, TValue::FromBool(c.BooleanValue));
        break;
    default:
        cmp = CompareValues(*left, TValue::FromText(c.StringValue));
        break;
    }
    if (!cmp)
        return isNot;
    return satisfies(c.CompareOperator, *cmp);
}

quint64 WhereConditionTables(const TWhereCondition& c)
{
    // Bit i stands for table index i; indexes of 64 and above are left out, since they do not fit
    // the mask. E.g. TableIndex1 2 and a field condition with TableIndex2 5 give 4 | 32 = 36.
    quint64 mask = 0;
    if (c.TableIndex1 >= 0 && c.TableIndex1 < 64)
        mask |= quint64(1) << c.TableIndex1;
    if (c.ConditionType == ctField && c.TableIndex2 >= 0 && c.TableIndex2 < 64)
        mask |= quint64(1) << c.TableIndex2;
    return mask;
}

quint64 WherePartTables(const TWhereTree& tree, int k)
{
    quint64 mask = 0;
    const TWherePart& part = tree.Parts[k];
    // ORs the masks of all children, recursing through subparts down to their conditions.
    for (int i = 0; i < part.Count; ++i)
        mask |= part.IndexTypeArray[i] == 0 ? WherePartTables(tree, part.IndexArray[i])
                                            : WhereConditionTables(tree.Conditions[part.IndexArray[i]]);
    return mask;
}

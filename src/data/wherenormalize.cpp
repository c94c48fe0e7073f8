#include "data/wherenormalize.h"

#include <QLocale>

#include "base/host.h"

namespace wheremsg {
QString NotAFloat(const QString& text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}
}  // namespace wheremsg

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
            bool ok = false;
            const int op = WhereEntryValue(e).toInt(&ok);
            const QString t = ok ? CompareOperatorText(TCompareOperator(op)) : QString();
            if (!t.isEmpty())
                text += QLatin1Char(' ') + t;
        }
    }
    return text;
}

void BracketsToAnd(QStringList& w, int start)
{
    int depth = 0, firstOpen = 0, runStart = -1, runEnd = -1;
    bool inAnd = false, seenOr = false;
    for (int i = start; i < w.size(); ++i) {
        const QString& e = w[i];
        if (e == kOpen) {
            // Only the first bracket group of a level is looked into; a bracket at
            // position 0 leaves the marker unset, so the next one is taken again.
            if (firstOpen == 0) {
                firstOpen = i;
                ++depth;
            }
        } else if (e == kClose) {
            if (--depth < 0)
                break;
        } else if (depth == 0) {
            if (isName(e, '3')) {
                if (!inAnd)
                    runStart = i;
            } else if (e == kAnd) {
                inAnd = true;
            } else if (e == kOr) {
                seenOr = true;
                if (inAnd && runStart != -1 && runEnd != -1) {
                    w.insert(runEnd + 1, kClose);
                    w.insert(runStart, kOpen);
                    i += 2;
                    inAnd = false;
                    runStart = runEnd = -1;
                }
            } else if (isName(e, '6')) {
                if (inAnd)
                    runEnd = i;
            }
        }
    }
    if (inAnd && seenOr && runStart != -1 && runEnd != -1) {
        w.insert(runEnd + 1, kClose);
        w.insert(runStart, kOpen);
    }
    if (firstOpen != 0)
        BracketsToAnd(w, firstOpen + 1);
}

void RemoveNOTTermsBeforeBracket(QStringList& w)
{
    for (int p = 0; p < w.size(); ++p) {
        if (!(w[p] == kNot && p + 1 < w.size() && w[p + 1] == kOpen))
            continue;
        w.removeAt(p);
        int depth = 0;
        int j = p + 1;
        while (depth >= 0 && j < w.size()) {
            if (depth == 0) {
                if (w[j] == kOpen || isName(w[j], '3')) {
                    if (w[j - 1] == kNot) {  // a NOT already there cancels
                        w.removeAt(j - 1);
                        --j;
                    } else {
                        w.insert(j, kNot);
                        ++j;
                    }
                } else if (w[j] == kAnd) {
                    w[j] = kOr;
                } else if (w[j] == kOr) {
                    w[j] = kAnd;
                }
            }
            if (w[j] == kOpen)
                ++depth;
            else if (w[j] == kClose)
                --depth;
            ++j;
        }
    }
}

void RemoveNOTTermsBeforeOperand(QStringList& w)
{
    for (int p = 0; p < w.size(); ++p) {
        if (!(w[p] == kNot && p + 2 < w.size() && isName(w[p + 1], '3') && isName(w[p + 2], '4')))
            continue;
        bool ok = false;
        const int op = WhereEntryValue(w[p + 2]).toInt(&ok);
        w.removeAt(p);
        if (ok && op >= coEqual && op < coIs) {
            w[p + 1] = WhereEntry(wsOperator, QString::number(int(InverseCompareOperator(TCompareOperator(op)))));
        } else if (ok && op == coIs && p + 3 < w.size()) {
            const QString value = WhereEntryValue(w[p + 3]);
            const QString name = WhereEntryName(w[p + 3]);
            if (value == QLatin1String("true"))
                w[p + 3] = name + QLatin1String("=false");
            else if (value == QLatin1String("false"))
                w[p + 3] = name + QLatin1String("=true");
        }
        p += 3;  // go on after the condition
    }
}

void RemoveUselessBrackets(QStringList& w)
{
    // Doubled brackets around one group.
    for (int i = 0; i < w.size(); ++i) {
        if (!(w[i] == kOpen && i + 1 < w.size() && w[i + 1] == kOpen))
            continue;
        int depth = 2;
        int j = i + 2;
        while (depth <= 2 && j < w.size()) {
            if (w[j] == kOpen) {
                ++depth;
            } else if (w[j] == kClose && depth == 2) {
                if (j + 1 < w.size() && w[j + 1] == kClose) {
                    w.removeAt(i);
                    w.removeAt(j);
                    --j;
                }
                --depth;
            }
            ++j;
        }
    }
    // One pair around everything.
    if (!w.isEmpty() && w.first() == kOpen && w.last() == kClose) {
        int depth = 0;
        for (int i = 0; i < w.size(); ++i) {
            if (w[i] == kOpen)
                ++depth;
            else if (w[i] == kClose)
                --depth;
            if (depth == 0) {
                if (i == w.size() - 1) {
                    w.removeLast();
                    w.removeFirst();
                }
                break;
            }
        }
    }
}

void NormalizeWhereSections(QStringList& w, QStringList* trace)
{
    auto step = [&](const char* label) {
        if (trace)
            *trace << QString::fromLatin1(label) << WhereSectionsToText(w) << QString();
    };
    step("Startwert:");
    BracketsToAnd(w, 0);
    step("BracketsToAnd:");
    RemoveNOTTermsBeforeBracket(w);
    step("RemoveNOTTermsBeforeBracket:");
    RemoveNOTTermsBeforeOperand(w);
    step("RemoveNOTTermsBeforeOperand:");
    RemoveUselessBrackets(w);
    step("RemoveUselessBrackets:");
    BracketsToAnd(w, 0);
    step("BracketsToAnd:");
}

// "table.field" -> indexes in the loaded tables; -1 where not found.
static void resolveOperand(const QString& value, const TTableSet& tables, int& table, int& field)
{
    const int dot = value.indexOf(QLatin1Char('.'));
    const QString tableName = dot < 0 ? value : value.left(dot);
    const QString fieldName = dot < 0 ? QString() : value.mid(dot + 1);
    table = int(tables.Names.indexOf(TableFileName(tableName)));
    field = table >= 0 && tables.DataSets[table] ? tables.DataSets[table]->FieldIndex(fieldName) : -1;
}

int BuildWhereTree(const QStringList& w, int start, TWhereTree& tree, const TTableSet& tables)
{
    const int k = tree.Parts.size();
    tree.Parts.append(TWherePart());
    int q = -1;  // condition being filled
    int result = w.size();
    auto addChild = [&](quint8 type, int index) {
        TWherePart& part = tree.Parts[k];
        part.IndexTypeArray.append(type);
        part.IndexArray.append(index);
        ++part.Count;
    };
    auto setOp = [&](TWhereSection op) {
        TWherePart& part = tree.Parts[k];
        if (part.BoolOp != op && part.BoolOp != wsNot)
            Host().ShowMessage(wheremsg::AndOrChange());
        part.BoolOp = op;
    };
    for (int i = start; i < w.size(); ++i) {
        const QString& e = w[i];
        if (e == kNot) {
            Host().ShowMessage(wheremsg::NotFound());
        } else if (e == kOpen) {
            addChild(0, tree.Parts.size());
            i = BuildWhereTree(w, i + 1, tree, tables);
        } else if (e == kClose) {
            result = i;
            break;
        } else if (e == kAnd) {
            setOp(wsAnd);
        } else if (e == kOr) {
            setOp(wsOr);
        } else if (isName(e, '3')) {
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
            switch (c.ConditionType) {
            case ctField:
                resolveOperand(value, tables, c.TableIndex2, c.FieldIndex2);
                break;
            case ctNumber: {
                bool ok = false;
                c.DoubleValue = QLocale().toDouble(value, &ok);
                if (!ok && tree.ConversionError.isEmpty())
                    tree.ConversionError = wheremsg::NotAFloat(value);
                break;
            }
            case ctBooleanString:
                c.BooleanValue = value == QLatin1String("true");
                break;
            default:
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
    if (part.BoolOp == wsNot)
        result = last;
    return result;
}

static bool satisfies(TCompareOperator op, int c)
{
    switch (op) {
    case coEqual:
    case coIs: return c == 0;
    case coGreater: return c > 0;
    case coGreaterEqual: return c >= 0;
    case coLess: return c < 0;
    case coLessEqual: return c <= 0;
    case coUnequal: return c != 0;
    }
    return false;
}

static const TValue* fieldValue(const TTableSet& tables, const int* rows, int table, int field)
{
    if (table < 0 || table >= tables.DataSets.size() || field < 0)
        return nullptr;
    const TDataSet* ds = tables.DataSets[table];
    if (!ds || field >= ds->FieldCount() || rows[table] < 0 || rows[table] >= ds->RawRecordCount())
        return nullptr;
    return &ds->RawValue(rows[table], field);
}

bool EvaluateWhereCondition(const TWhereCondition& c, const TTableSet& tables, const int* rows)
{
    const TValue* left = fieldValue(tables, rows, c.TableIndex1, c.FieldIndex1);
    if (!left)
        return false;
    const TFieldType leftType = tables.DataSets[c.TableIndex1]->Field(c.FieldIndex1).DataType;
    if (IsTextFieldType(leftType) && IsTextConditionType(c.ConditionType))
        return satisfies(c.CompareOperator, CompareTextFolded(left->Kind == TValue::vkString ? left->Text : QString(), c.StringValue));
    std::optional<int> cmp;
    switch (c.ConditionType) {
    case ctField: {
        const TValue* right = fieldValue(tables, rows, c.TableIndex2, c.FieldIndex2);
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
    return cmp && satisfies(c.CompareOperator, *cmp);
}

quint64 WhereConditionTables(const TWhereCondition& c)
{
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
    for (int i = 0; i < part.Count; ++i)
        mask |= part.IndexTypeArray[i] == 0 ? WherePartTables(tree, part.IndexArray[i])
                                            : WhereConditionTables(tree.Conditions[part.IndexArray[i]]);
    return mask;
}

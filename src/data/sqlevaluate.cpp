/*
 * Evaluates a parsed SELECT statement over the table files of one folder into a result data set,
 * and reshapes a data set's columns from assignment entries. EvaluateSQLText runs the steps in a
 * fixed order. refusal screens the statement, and SetTablesAndFields loads every table it names
 * into the TSQLEvaluation; a table's index is its load order. columnsKnown then checks the named
 * columns, the WHERE entries become a tree, and BuildResultSet walks the row combinations, orders
 * them, drops duplicates and appends them. TRowWalker yields the combinations as flat tuples of
 * one row index per table, either by plain nesting or by a plan that prefilters and hashes per
 * table.
 */
#include "data/sqlevaluate.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "data/tablefile.h"
#include "base/host.h"

// Returns the table's index in Tables and loads it on first use. A name loaded before gives its
// old index, so each table file is read at most once per evaluation.
int TSQLEvaluation::LoadTable(const QString& tableFile)
{
    const int existing = int(Tables.Names.indexOf(tableFile));
    if (existing >= 0)
        return existing;
    auto ds = std::make_unique<TDataSet>();
    const QString path = QDir(Folder).filePath(tableFile);
    // A file that cannot be read is reported and remembered in Unreadable. Its data set is still
    // opened and listed so that the indexes keep matching Tables.Names, and columnsKnown uses
    // Unreadable later to avoid a second message.
    if (!LoadTableFile(path, *ds)) {
        Host().ShowMessage(sqlmsg::TableNotRead(QDir::toNativeSeparators(path)));
        Unreadable.append(tableFile);
    }
    ds->Open();
    Tables.Names.append(tableFile);
    // DataSets holds the raw pointer while TableData owns the object; moving the unique_ptr leaves
    // that pointer valid.
    Tables.DataSets.append(ds.get());
    TableData.push_back(std::move(ds));
    return Tables.Names.size() - 1;
}

// Collected in a set and sorted once at the end: a select list of a damaged page
// may be very long.
static void addNeeded(QSet<QString>& needed, const QString& pair)
{
    needed.insert(pair);
}

// "t.f" -> ("t.tqf", "f"), split at the first ".".
static std::pair<QString, QString> splitOperand(const QString& value)
{
    // Only the first dot splits, so "t.a.b" gives table TableFileName("t") and field "a.b".
    // Without a dot the whole text is the table and the field is empty.
    const int dot = value.indexOf(QLatin1Char('.'));
    return {TableFileName(dot < 0 ? value : value.left(dot)), dot < 0 ? QString() : value.mid(dot + 1)};
}

// The tables the model names, in the order of the statement's FROM list where
// the text has one: the columns of SELECT * and the order of the row walk are
// then what the browser, which reads the text, gives too.
static QStringList starTables(const TSQLInfo& info, const TSQLEvaluation& ev)
{
    // The tables in use are those of the select list plus those named by a WHERE operand: an entry
    // named "3", or the entry that follows "5=0".
    QSet<QString> used(info.SelectTables.begin(), info.SelectTables.end());
    for (int i = 0; i < ev.W.size(); ++i) {
        if (WhereEntryName(ev.W[i]) == QLatin1String("3"))
            used.insert(splitOperand(WhereEntryValue(ev.W[i])).first);
        else if (ev.W[i] == QLatin1String("5=0") && i + 1 < ev.W.size())
            used.insert(splitOperand(WhereEntryValue(ev.W[i + 1])).first);
    }
    // Tables the FROM text names come first, in its order and each once. SelectTables then fill
    // the rest in their own order, so a table used only by a WHERE operand and absent from the
    // FROM text is not listed.
    QStringList order;
    for (const QString& table : StatementFromTables(ev.StatementText))
        if (used.contains(table) && !order.contains(table))
            order.append(table);
    for (const QString& table : info.SelectTables)
        if (!order.contains(table))
            order.append(table);
    return order;
}

// Fills ev with the tables and columns the statement needs and clears the result's definitions.
// Select tables are loaded first, so they get the low indexes and become the outer levels of the
// row walk; tables named only by WHERE or ORDER BY follow them.
void SetTablesAndFields(const TSQLInfo& info, TSQLEvaluation& ev, TDataSet& result)
{
    result.ClearDefinitions();
    QSet<QString> needed;
    // For SELECT * each field of each table becomes an output column "table=field", with the
    // table's file name as stored.
    if (info.HasFlag(IS_ALL)) {
        for (const QString& table : starTables(info, ev)) {
            const int t = ev.LoadTable(table);
            for (const QString& field : ev.Tables.DataSets[t]->FieldNames()) {
                addNeeded(needed, table + QLatin1Char('=') + field);
                ev.OutputColumns.append(table + QLatin1Char('=') + field);
            }
        }
    } else {
        // Select entries already have the form "table=field"; the text left of "=" names the table
        // file to load.
        for (const QString& entry : info.SelectFields) {
            ev.LoadTable(entry.left(entry.indexOf(QLatin1Char('='))));
            addNeeded(needed, entry);
            ev.OutputColumns.append(entry);
        }
    }
    // WHERE operands that name a column are entries named "3", or an entry named "6" right after
    // "5=0". Their tables are loaded so that the tree can refer to them.
    for (int i = 0; i < ev.W.size(); ++i) {
        QString value;
        if (WhereEntryName(ev.W[i]) == QLatin1String("3"))
            value = WhereEntryValue(ev.W[i]);
        else if (ev.W[i] == QLatin1String("5=0") && i + 1 < ev.W.size()
                 && WhereEntryName(ev.W[i + 1]) == QLatin1String("6"))
            value = WhereEntryValue(ev.W[i + 1]);
        else
            continue;
        const auto [table, field] = splitOperand(value);
        addNeeded(needed, table + QLatin1Char('=') + field);
        ev.LoadTable(table);
    }
    // Only ORDER BY entries named "0" name a column. A table first seen here gets an error
    // message, then is loaded anyway so that the column still resolves.
    for (const QString& entry : qAsConst(ev.O)) {
        if (WhereEntryName(entry) != QLatin1String("0"))
            continue;
        const auto [table, field] = splitOperand(WhereEntryValue(entry));
        addNeeded(needed, table + QLatin1Char('=') + field);
        if (!ev.Tables.Names.contains(table)) {
            Host().ShowMessage(sqlmsg::SetTablesAndFieldsError());
            ev.LoadTable(table);
        }
    }
    // NeededFields ends up sorted and free of duplicates, whatever order the entries came in.
    ev.NeededFields = QStringList(needed.begin(), needed.end());
    std::sort(ev.NeededFields.begin(), ev.NeededFields.end());
}

// DISTINCT compares the values themselves: ("ab", "c") and ("a", "bc") are two
// rows, and no value is not the empty text. Each value is written so that it
// cannot run into the next one.
static QString distinctKey(const QVector<TValue>& record)
{
    // Example: ("ab", "c") gives "s2:abs1:c" and ("a", "bc") gives "s1:as2:bc". A null gives "n",
    // while an empty text gives "s0:".
    QString key;
    for (const TValue& v : record) {
        switch (v.Kind) {
        case TValue::vkNull: key += QLatin1Char('n'); break;
        case TValue::vkBoolean: key += v.Bool ? QLatin1String("b1") : QLatin1String("b0"); break;
        case TValue::vkNumber:
            // -0 and 0 are one value; 17 digits keep every other double apart
            key += QLatin1Char('d') + QString::number(v.Number == 0 ? 0.0 : v.Number, 'g', 17) + QLatin1Char(';');
            break;
        case TValue::vkString:
            key += QLatin1Char('s') + QString::number(v.Text.size()) + QLatin1Char(':') + v.Text;
            break;
        }
    }
    return key;
}

namespace {

// A result column: the index of its table in ev.Tables and of its field there, -1 in both until
// set.
struct TColumn {
    int Table = -1;
    int Field = -1;
    QString Key;  // table without extension + "=" + field
};

using TRowTuple = std::vector<int>;

// Every row combination in the order of the nested walk (first table outermost).
// A table without rows gives no combination at all.
class TRowWalker {
public:
    // With hasWhere false every combination passes. Both walks return one flat vector holding n
    // row indexes per combination, where n is the number of loaded tables.
    TRowWalker(const TSQLEvaluation& ev, bool hasWhere) : FEv(ev), FHasWhere(hasWhere) {}

    // Works like an odometer over all tables, with the last table turning fastest. With A of 2
    // rows and B of 3, the tuples run (0,0),(0,1),(0,2),(1,0) and so on, and each one is tested
    // against the whole WHERE tree.
    std::vector<int> Naive() const
    {
        std::vector<int> out;
        const int n = FEv.Tables.Names.size();
        if (!allTablesHaveRows())
            return out;
        std::vector<int> rows(size_t(n), 0);
        for (;;) {
            if (!FHasWhere || EvaluateWherePart(FEv.Tree, 0, FEv.Tables, rows.data()))
                out.insert(out.end(), rows.begin(), rows.end());
            int t = n - 1;
            // Carry step: a table that passes its last row resets to 0 and the table before it
            // advances. When the first table overflows too, t drops below 0 and every combination
            // has been visited.
            while (t >= 0 && ++rows[size_t(t)] >= FEv.Tables.DataSets[t]->RawRecordCount()) {
                rows[size_t(t)] = 0;
                --t;
            }
            if (t < 0)
                return out;
        }
    }

    // Filters each table once in advance by the conjuncts that read only that table. One equality
    // with an earlier table can also be answered by a hash lookup instead of a scan, while the
    // surviving tuples keep the nested order.
    std::vector<int> Planned()
    {
        const int n = FEv.Tables.Names.size();
        // Table sets are bit masks in a quint64, so more than 63 tables fall back to the naive
        // walk.
        if (n > 63)
            return Naive();
        std::vector<int> out;
        if (!allTablesHaveRows())
            return out;
        // There is one level per table, filled by planConjuncts and prepareLevel before walk reads
        // them.
        FLevels.assign(size_t(n), TLevel());
        if (FHasWhere)
            planConjuncts();
        for (int k = 0; k < n; ++k)
            prepareLevel(k);
        std::vector<int> rows(size_t(n), 0);
        walk(0, rows, out);
        return out;
    }

private:
    // A conjunct is either a subtree (IsPart, Index into Parts) or a single condition (Index into
    // Conditions).
    struct TConjunct {
        bool IsPart = false;
        int Index = 0;
    };
    // The plan for table k, applied when the walk has fixed rows for tables 0 to k.
    struct TLevel {
        QVector<TConjunct> Single;   // reads only this table
        QVector<TConjunct> Checks;   // reads this and earlier tables
        int HashCondition = -1;      // equality with an earlier table, answered by a hash
        // The fields of the hashed equality: the own field in this table, and the table and field
        // of the earlier side.
        int HashOwnField = -1, HashOtherTable = -1, HashOtherField = -1;
        QVector<int> Rows;           // rows passing the single-table conjuncts
        QHash<QString, QVector<int>> TextHash;
        QHash<double, QVector<int>> NumberHash;
    };

    // A walk over no tables, or with any table empty, yields nothing, as the nested loops would.
    bool allTablesHaveRows() const
    {
        if (FEv.Tables.DataSets.isEmpty())
            return false;
        for (const TDataSet* ds : FEv.Tables.DataSets)
            if (ds->RawRecordCount() == 0)
                return false;
        return true;
    }

    // Gives the index of the highest set bit. It is 0 for an empty mask, so a conjunct that reads
    // no table lands at level 0.
    static int highestTable(quint64 mask)
    {
        int k = 0;
        for (int i = 0; i < 64; ++i)
            if (mask & (quint64(1) << i))
                k = i;
        return k;
    }

    // The top level of an AND (or a group of one child) splits into conjuncts
    // that can be checked independently; anything else is one conjunct.
    void planConjuncts()
    {
        const TWhereTree& tree = FEv.Tree;
        const TWherePart& top = tree.Parts[0];
        QVector<TConjunct> conjuncts;
        if (top.BoolOp == wsAnd || (top.BoolOp == wsNot && top.Count == 1)) {
            for (int i = 0; i < top.Count; ++i)
                conjuncts.append(TConjunct{top.IndexTypeArray[i] == 0, top.IndexArray[i]});
        } else {
            conjuncts.append(TConjunct{true, 0});
        }
        // Each conjunct goes to the level of the highest table it reads, the first point where all
        // its tables have a row. Example, with A as table 0 and B as table 1, for "A.x = 1 AND
        // A.id = B.aid AND B.y > A.z": the first conjunct joins A's Single list, the second
        // becomes B's hash condition, and the third becomes one of B's checks.
        for (const TConjunct& c : conjuncts) {
            const quint64 mask = c.IsPart ? WherePartTables(tree, c.Index)
                                          : WhereConditionTables(tree.Conditions[c.Index]);
            const int k = highestTable(mask);
            TLevel& level = FLevels[size_t(k)];
            // A conjunct that reads only table k filters that table's rows in advance. Only the
            // first hashable condition of a level is hashed; any further ones become checks.
            if (mask == (quint64(1) << k))
                level.Single.append(c);
            else if (level.HashCondition < 0 && !c.IsPart && hashable(tree.Conditions[c.Index], k))
                level.HashCondition = c.Index;
            else
                level.Checks.append(c);
        }
    }

    // Accepts only "=" or IS between fields of two different tables, with valid indexes and one
    // data type. On success it records which side belongs to table k; the other side is an earlier
    // table, since k is the highest table the condition reads.
    bool hashable(const TWhereCondition& c, int k)
    {
        if (c.ConditionType != ctField || (c.CompareOperator != coEqual && c.CompareOperator != coIs))
            return false;
        if (c.TableIndex1 < 0 || c.TableIndex2 < 0 || c.FieldIndex1 < 0 || c.FieldIndex2 < 0
            || c.TableIndex1 == c.TableIndex2)
            return false;
        const TDataSet* a = FEv.Tables.DataSets[c.TableIndex1];
        const TDataSet* b = FEv.Tables.DataSets[c.TableIndex2];
        if (c.FieldIndex1 >= a->FieldCount() || c.FieldIndex2 >= b->FieldCount())
            return false;
        // Values of one type are equal exactly when their keys are; mixed types
        // convert and are left to the plain check.
        const TFieldType ta = a->Field(c.FieldIndex1).DataType, tb = b->Field(c.FieldIndex2).DataType;
        if (ta != tb)
            return false;
        TLevel& level = FLevels[size_t(k)];
        const bool ownIsFirst = c.TableIndex1 == k;
        level.HashOwnField = ownIsFirst ? c.FieldIndex1 : c.FieldIndex2;
        level.HashOtherTable = ownIsFirst ? c.TableIndex2 : c.TableIndex1;
        level.HashOtherField = ownIsFirst ? c.FieldIndex2 : c.FieldIndex1;
        return true;
    }

    // True when every conjunct in the list holds for the row tuple; it stops at the first false
    // one.
    bool passes(const QVector<TConjunct>& list, const int* rows) const
    {
        for (const TConjunct& c : list) {
            const bool ok = c.IsPart ? EvaluateWherePart(FEv.Tree, c.Index, FEv.Tables, rows)
                                     : EvaluateWhereCondition(FEv.Tree.Conditions[c.Index], FEv.Tables, rows);
            if (!ok)
                return false;
        }
        return true;
    }

    // Scans table k once. Only rows[k] is set, which is enough because Single conjuncts read no
    // other table. Rows that pass go to Rows, or, with a hash condition, into the bucket of their
    // own field value; a null value goes into no bucket and so never matches.
    void prepareLevel(int k)
    {
        TLevel& level = FLevels[size_t(k)];
        const TDataSet* ds = FEv.Tables.DataSets[k];
        std::vector<int> rows(FLevels.size(), 0);
        for (int r = 0; r < ds->RawRecordCount(); ++r) {
            rows[size_t(k)] = r;
            if (!passes(level.Single, rows.data()))
                continue;
            if (level.HashCondition < 0) {
                level.Rows.append(r);
                continue;
            }
            const TValue& v = ds->RawValue(r, level.HashOwnField);
            // Booleans share NumberHash as 1 and 0. hashable allows only equal field types, so
            // boolean keys never meet number keys.
            if (v.Kind == TValue::vkString)
                level.TextHash[v.Text].append(r);
            else if (v.Kind != TValue::vkNull)
                level.NumberHash[numberKey(v)].append(r);
        }
    }

    static double numberKey(const TValue& v)
    {
        const double d = v.Kind == TValue::vkBoolean ? (v.Bool ? 1.0 : 0.0) : v.Number;
        return d == 0 ? 0.0 : d;  // -0 and 0 are equal
    }

    // Gives the rows of table k worth trying for the rows fixed so far: all prefiltered rows, or
    // the hash bucket of the earlier table's current value. A null or unmatched value gives the
    // empty static list. Rows in a bucket stay ascending because prepareLevel appended them in row
    // order.
    const QVector<int>* candidates(const TLevel& level, const std::vector<int>& rows) const
    {
        static const QVector<int> none;
        if (level.HashCondition < 0)
            return &level.Rows;
        const TValue& v = FEv.Tables.DataSets[level.HashOtherTable]->RawValue(
            rows[size_t(level.HashOtherTable)], level.HashOtherField);
        if (v.Kind == TValue::vkNull)
            return &none;
        if (v.Kind == TValue::vkString) {
            const auto it = level.TextHash.constFind(v.Text);
            return it == level.TextHash.constEnd() ? &none : &it.value();
        }
        const auto nt = level.NumberHash.constFind(numberKey(v));
        return nt == level.NumberHash.constEnd() ? &none : &nt.value();
    }

    // Runs depth-first over the levels. The level's checks run after each candidate, and they may
    // read any table up to k because rows[0..k] are set. A full tuple is appended at depth n.
    void walk(int k, std::vector<int>& rows, std::vector<int>& out) const
    {
        if (k == int(FLevels.size())) {
            out.insert(out.end(), rows.begin(), rows.end());
            return;
        }
        const TLevel& level = FLevels[size_t(k)];
        for (int r : *candidates(level, rows)) {
            rows[size_t(k)] = r;
            if (passes(level.Checks, rows.data()))
                walk(k + 1, rows, out);
        }
    }

    const TSQLEvaluation& FEv;
    bool FHasWhere;
    std::vector<TLevel> FLevels;
};

}  // namespace

// Builds the result's fields, an index definition for ORDER BY, and the records. The result is
// closed and recreated before any record is appended.
void BuildResultSet(const TSQLInfo& info, TSQLEvaluation& ev, TDataSet& result, TRowWalk walk)
{
    const bool all = info.HasFlag(IS_ALL);
    QVector<TColumn> columns;
    // SELECT * takes every field of every loaded table in load order, including tables loaded only
    // for WHERE or ORDER BY.
    if (all) {
        for (int t = 0; t < ev.Tables.Names.size(); ++t)
            for (int f = 0; f < ev.Tables.DataSets[t]->FieldCount(); ++f)
                columns.append(TColumn{t, f, TableBaseName(ev.Tables.Names[t]) + QLatin1Char('=')
                                                 + ev.Tables.DataSets[t]->Field(f).Name});
    } else {
        // Output columns whose table or field is not found are skipped. When EvaluateSQLText calls
        // this, columnsKnown has already refused such a statement.
        for (const QString& entry : qAsConst(ev.OutputColumns)) {
            const int eq = entry.indexOf(QLatin1Char('='));
            const int t = int(ev.Tables.Names.indexOf(entry.left(eq)));
            const int f = t < 0 ? -1 : ev.Tables.DataSets[t]->FieldIndex(entry.mid(eq + 1));
            if (f >= 0)
                columns.append(TColumn{t, f, TableBaseName(entry.left(eq)) + QLatin1Char('=') + entry.mid(eq + 1)});
        }
    }
    auto sourceDef = [&](const TColumn& c) -> TFieldDef { return ev.Tables.DataSets[c.Table]->Field(c.Field); };
    auto tablePrefixed = [&](const TColumn& c) -> QString {
        return TableBaseName(ev.Tables.Names[c.Table]) + QLatin1Char('_') + sourceDef(c).Name;
    };
    // A field name that occurs twice names every such column by its table.
    QHash<QString, int> nameCount;
    // Counting uses folded names, so "Id" in A and "ID" in B count as one name and become "A_Id"
    // and "B_ID".
    for (const TColumn& c : qAsConst(columns))
        ++nameCount[FoldedText(sourceDef(c).Name)];
    for (const TColumn& c : qAsConst(columns)) {
        const TFieldDef def = sourceDef(c);
        result.AddFieldDef(nameCount.value(FoldedText(def.Name)) > 1 ? tablePrefixed(c) : def.Name, def.DataType,
                           def.Size);
    }

    // Each ORDER BY entry named "0" is matched to a result column by table base name and folded
    // field name. If the entry is followed by "2", that column is descending and the "2" is
    // consumed.
    QVector<int> sortColumns;
    QVector<bool> desc;  // per ordering entry: a column named twice keeps each direction
    QStringList descNames;
    for (int i = 0; i < ev.O.size(); ++i) {
        if (WhereEntryName(ev.O[i]) != QLatin1String("0"))
            continue;
        const auto [tableFile, field] = splitOperand(WhereEntryValue(ev.O[i]));
        const QString key = TableBaseName(tableFile) + QLatin1Char('=') + field;
        int pos = -1;
        for (int c = 0; c < columns.size() && pos < 0; ++c) {
            const int eq = columns[c].Key.indexOf(QLatin1Char('='));
            if (columns[c].Key.left(eq) == TableBaseName(tableFile)
                && CompareTextFolded(QStringView(columns[c].Key).mid(eq + 1), field) == 0)
                pos = c;
        }
        // A sort column that is not in the select list is added as an extra result column named
        // "table_field", so it also appears in the result.
        if (pos < 0 && !all) {
            const int t = int(ev.Tables.Names.indexOf(tableFile));
            const int f = t < 0 ? -1 : ev.Tables.DataSets[t]->FieldIndex(field);
            if (f >= 0) {
                columns.append(TColumn{t, f, key});
                const TFieldDef def = sourceDef(columns.last());
                result.AddFieldDef(tablePrefixed(columns.last()), def.DataType, def.Size);
                pos = columns.size() - 1;
            }
        }
        if (pos < 0)
            continue;
        sortColumns.append(pos);
        // Example: an entry named "0" for a.x, then "2", then one for a.y, gives x descending and
        // then y ascending.
        desc.append(i + 1 < ev.O.size() && ev.O[i + 1] == QLatin1String("2"));
        if (desc.last()) {
            descNames.append(result.FieldDefs[pos].Name);
            ++i;
        }
    }
    if (!sortColumns.isEmpty()) {
        QStringList names;
        for (int c : qAsConst(sortColumns))
            names.append(result.FieldDefs[c].Name);
        // The index "MyIndex" lists the sort fields joined by ";" and repeats the descending ones
        // as its descending fields.
        result.AddIndexDef(QStringLiteral("MyIndex"), names.join(QLatin1Char(';')), descNames.join(QLatin1Char(';')));
    }
    result.Close();
    // The index stays defined but is not selected: the records are appended in
    // the statement's order below, and an index by field names could not keep
    // a column that is ordered twice, or two columns of one name, apart.
    result.CreateDataSet();

    // WHERE is evaluated only when there are entries and the tree has parts; otherwise every
    // combination is kept.
    TRowWalker walker(ev, !ev.W.isEmpty() && !ev.Tree.Parts.isEmpty());
    const std::vector<int> combos = walk == TRowWalk::Naive ? walker.Naive() : walker.Planned();
    const int n = ev.Tables.Names.size();
    QVector<QVector<TValue>> records;
    // Tuples hold n indexes each, so the record count is combos.size() / n; with no tables there
    // are no records.
    records.reserve(n ? int(combos.size() / size_t(n)) : 0);
    // Each column reads its own table's row from the current tuple, at offset c.Table.
    for (size_t at = 0; n && at < combos.size(); at += size_t(n)) {
        QVector<TValue> record;
        record.reserve(columns.size());
        for (const TColumn& c : qAsConst(columns))
            record.append(ev.Tables.DataSets[c.Table]->RawValue(combos[at + size_t(c.Table)], c.Field));
        records.append(std::move(record));
    }

    // Ordering through the index, then DISTINCT over the ordered rows.
    if (!sortColumns.isEmpty()) {
        // stable_sort keeps the walk order among rows that compare equal in every sort column, so
        // ties come out in nested-loop order.
        std::stable_sort(records.begin(), records.end(), [&](const QVector<TValue>& a, const QVector<TValue>& b) {
            for (int i = 0; i < sortColumns.size(); ++i) {
                // The first sort column that differs decides, and desc[i] flips the comparison for
                // that entry.
                const int c = CompareOrderValues(a[sortColumns[i]], b[sortColumns[i]]);
                if (c != 0)
                    return desc[i] ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // DISTINCT runs after ordering, so of equal rows the first in sorted order is kept.
    QSet<QString> seen;
    for (QVector<TValue>& record : records) {
        if (info.HasFlag(IS_DISTINCT)) {
            const QString key = distinctKey(record);
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        result.AppendRecord(std::move(record));
    }
    // Leaves the result positioned on its first record.
    result.First();
}

// Every column the statement names must be a field of its table: a table file
// changed since the statement was put together gives no rows rather than other
// ones, as in the browser. False with the column's table and field, or with
// empty ones when the table did not load (that was reported already).
static bool columnsKnown(const TSQLInfo& info, const TSQLEvaluation& ev, QString& table, QString& field)
{
    // Checks each named column against the loaded tables. On the first unknown one the lambda
    // fills in table and field, and the whole check fails.
    auto known = [&](const QString& tableFile, const QString& name) {
        const int t = int(ev.Tables.Names.indexOf(tableFile));
        if (t >= 0 && ev.Tables.DataSets[t]->FieldIndex(name) >= 0)
            return true;
        // A table that is listed but could not be read was already reported by LoadTable, so table
        // and field stay empty and no second message follows.
        const bool reported = t >= 0 && ev.Unreadable.contains(tableFile);
        table = reported ? QString() : TableBaseName(tableFile);
        field = reported ? QString() : name;
        return false;
    };
    if (!info.HasFlag(IS_ALL))
        for (const QString& entry : info.SelectFields) {
            const int eq = entry.indexOf(QLatin1Char('='));
            if (!known(entry.left(eq), entry.mid(eq + 1)))
                return false;
        }
    // Uses the same WHERE operand rule as SetTablesAndFields, seen from the other side: an entry
    // named "6" counts only right after "5=0".
    for (int i = 0; i < ev.W.size(); ++i) {
        const bool operand = WhereEntryName(ev.W[i]) == QLatin1String("3")
            || (WhereEntryName(ev.W[i]) == QLatin1String("6") && i > 0 && ev.W[i - 1] == QLatin1String("5=0"));
        if (!operand)
            continue;
        const auto [tableFile, name] = splitOperand(WhereEntryValue(ev.W[i]));
        if (!known(tableFile, name))
            return false;
    }
    for (const QString& entry : ev.O) {
        if (WhereEntryName(entry) != QLatin1String("0"))
            continue;
        const auto [tableFile, name] = splitOperand(WhereEntryValue(entry));
        if (!known(tableFile, name))
            return false;
    }
    return true;
}

// Why a statement is not evaluated at all; empty when it is.
static QString refusal(const TSQLInfo& info, const QStringList& w)
{
    // Checks the column limit, the WHERE nesting depth and whether the WHERE list is readable, and
    // only then the table names.
    if (info.SelectFields.size() > MaxSelectFields)
        return sqlmsg::TooManyColumns();
    if (WhereNestingDepth(w) > MaxWhereDepth)
        return sqlmsg::WhereTooDeep();
    if (!IsWhereListReadable(w))
        return sqlmsg::WhereDamaged();
    // A statement stored before such table names were refused in the builder:
    // the browser cannot read it either, unless it is "SELECT * FROM t" alone,
    // which it reads as the table itself.
    const bool wholeTable = info.HasFlag(IS_ALL) && !info.HasFlag(IS_DISTINCT) && info.SelectTables.size() == 1
                            && w.isEmpty() && info.OrderSections.isEmpty();
    // Example: "SELECT * FROM t" with no WHERE, no ORDER BY and no DISTINCT skips the name check.
    if (wholeTable)
        return {};
    // Table names come from the FROM list and from the select entries. A QSet has no fixed order,
    // so when several names are bad, which one is reported is not fixed.
    QSet<QString> tables(info.SelectTables.begin(), info.SelectTables.end());
    for (const QString& entry : info.SelectFields)
        tables.insert(entry.left(entry.indexOf(QLatin1Char('='))));
    for (const QString& table : qAsConst(tables))
        if (const QString problem = TableNameProblem(table, true); !problem.isEmpty())
            return problem;
    return {};
}

// Returns true with the result filled, or false with the result's definitions cleared after a
// message has been shown, either here or, for an unreadable table, by LoadTable. walk picks the
// row walk, and trace is handed to the WHERE normalisation.
bool EvaluateSQLText(const TSQLInfo& info, const QString& folder, TDataSet& result,
                     QStringList* trace, TRowWalk walk, const QString& statementText)
{
    TSQLEvaluation ev;
    ev.Folder = folder;
    ev.StatementText = statementText;
    ev.W = info.WhereSections;
    ev.O = info.OrderSections;
    const QString refused = refusal(info, ev.W);
    if (!refused.isEmpty()) {
        Host().ShowMessage(refused);
        result.ClearDefinitions();
        return false;
    }
    // Tables must be loaded first: columnsKnown looks fields up in ev.Tables, and BuildWhereTree
    // receives ev.Tables.
    SetTablesAndFields(info, ev, result);
    QString table, field;
    if (!columnsKnown(info, ev, table, field)) {
        if (!table.isEmpty())
            Host().ShowMessage(sqlmsg::UnknownColumn(table, field));
        result.ClearDefinitions();
        return false;
    }
    if (!ev.W.isEmpty()) {
        // columnsKnown has read ev.W as stored; only after it passes are the entries normalised
        // and turned into the tree.
        NormalizeWhereSections(ev.W, trace);
        BuildWhereTree(ev.W, 0, ev.Tree, ev.Tables);
        if (!ev.Tree.ConversionError.isEmpty()) {
            Host().ShowMessage(ev.Tree.ConversionError);
            result.ClearDefinitions();
            return false;
        }
    }
    BuildResultSet(info, ev, result, walk);
    return true;
}

// Converts one value to a field type. A null stays null, and a value that does not convert becomes
// null. For ftInteger a text ParseNumber reads as -3.7 gives -3, since std::trunc cuts toward
// zero, and true gives 1.
static TValue convertValue(const TValue& v, TFieldType type)
{
    if (v.IsNull())
        return v;
    switch (type) {
    case ftWideString:
    case ftString:
        return TValue::FromText(ValueText(v));
    case ftFloat:
    case ftInteger: {
        double d = 0;
        if (v.Kind == TValue::vkNumber)
            d = v.Number;
        else if (v.Kind == TValue::vkBoolean)
            d = v.Bool ? 1 : 0;
        else if (!ParseNumber(v.Text, d))
            return TValue();
        return TValue::FromNumber(type == ftInteger ? std::trunc(d) : d);
    }
    case ftBoolean:
        if (v.Kind == TValue::vkBoolean)
            return v;
        if (v.Kind == TValue::vkNumber)
            return TValue::FromBool(v.Number != 0);
        // A text converts to a boolean only when it is "true" or "false" by the folded comparison;
        // texts such as "yes" or "1" give null.
        if (CompareTextFolded(v.Text, u"true") == 0 || CompareTextFolded(v.Text, u"false") == 0)
            return TValue::FromBool(CompareTextFolded(v.Text, u"true") == 0);
        return TValue();
    default:
        return TValue();
    }
}

// Rebuilds the data set's columns from entries "source;new name;type;size". Each entry keeps,
// renames or retypes a source column, or, with an empty source, adds a column of nulls. It returns
// false with the data set untouched at the first entry whose source field is unknown, or that
// names neither a source nor a new column with a type.
bool ApplyAssignedFields(TDataSet& dataset, const QStringList& entries)
{
    struct TAssigned { int Source; TFieldDef Def; };
    QVector<TAssigned> fields;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(';'));
        const QString source = parts.value(0).trimmed();
        const QString newName = parts.value(1).trimmed();
        TAssigned a{-1, {}};
        if (!source.isEmpty()) {
            a.Source = dataset.FieldIndex(source);
            if (a.Source < 0)
                return false;
            a.Def = dataset.Field(a.Source);
            if (!newName.isEmpty())
                a.Def.Name = newName;
        } else if (!newName.isEmpty() && parts.size() >= 3) {
            a.Def.Name = newName;
        } else {
            return false;
        }
        // A type is taken only when the entry has a third part and either names no source or
        // renames it. "Preis;;<t>" keeps Preis's own type, while "Preis;Betrag;<t>" sets it; a
        // type or size text that is no number gives 0.
        if (parts.size() >= 3 && (!source.isEmpty() ? !newName.isEmpty() : true)) {
            a.Def.DataType = TFieldType(parts[2].trimmed().toInt());
            if (parts.size() >= 4)
                a.Def.Size = parts[3].trimmed().toInt();
        }
        fields.append(a);
    }
    // All values are copied out and converted to the new types first, because the definitions are
    // cleared and the data set recreated afterwards.
    QVector<QVector<TValue>> records;
    records.reserve(dataset.RawRecordCount());
    for (int r = 0; r < dataset.RawRecordCount(); ++r) {
        QVector<TValue> record;
        for (const TAssigned& a : qAsConst(fields))
            record.append(a.Source < 0 ? TValue() : convertValue(dataset.RawValue(r, a.Source), a.Def.DataType));
        records.append(std::move(record));
    }
    dataset.ClearDefinitions();
    for (const TAssigned& a : qAsConst(fields))
        dataset.AddFieldDef(a.Def.Name, a.Def.DataType, a.Def.Size);
    dataset.CreateDataSet();
    for (QVector<TValue>& record : records)
        dataset.AppendRecord(std::move(record));
    // The data set is left closed.
    dataset.Close();
    return true;
}

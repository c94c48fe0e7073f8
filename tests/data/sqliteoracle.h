/*
 * Compares query results with SQLite. Open loads every TTableDef into an in-memory database, and
 * it must be called before Ask or Compare. Ask works out the result columns from the builder's
 * TSQLInfo, rewrites the WHERE and ORDER BY sections into SQLite SQL, and reads the rows back as
 * TValue by column kind. Matches compares an engine's answer with that query: column count, rows
 * as a multiset, then the ordering columns row by row. Compare runs these steps for the
 * design-time engine and adds the SQL to any failure text.
 */
#pragma once
// SQLite as the oracle for both query engines: tables loaded into an
// in-memory database, a statement of the SQL builder translated into
// SQLite's SQL, and an engine's rows held against SQLite's (DISTINCT
// comparing values, the order the ORDER BY asks for). The operands of the
// builder's random user suit their columns, so that comparing, NULL and the
// ASCII case folding mean the same in all of them.

#include <QString>
#include <algorithm>

#include <sqlite3.h>

#include "builderdriver.h"
#include "data/sqlevaluate.h"

namespace sqliteoracle {

using namespace builderdriver;

// The database handle is owned by the oracle, which is why copying is disabled.
class TOracle {
public:
    struct TColumn {
        QString Table;  // file name
        QString Field;
    };
    // A statement as SQLite answers it: the result's columns, the ordering
    // columns' positions (and whether descending), the SQL it ran, the rows.
    struct TQuery {
        QList<TColumn> Columns;
        // Each pair is an ordering column's index in Columns (-1 when it isn't there) and whether
        // it is descending.
        QList<QPair<int, bool>> Order;
        QString Sql;
        QList<QVector<TValue>> Rows;
        QString Error;
    };
    // What an engine answered: the rows, or why it refused the statement.
    struct TAnswer {
        QString Error;
        int Columns = 0;
        QList<QVector<TValue>> Rows;
    };

    // The table definitions are copied in, so kindOf and Open only use this list, not the global
    // Tables().
    explicit TOracle(QList<TTableDef> tables) : FTables(std::move(tables)) {}
    // sqlite3_close accepts a null handle, so destroying an oracle that was never opened does
    // nothing.
    ~TOracle() { sqlite3_close(FDb); }
    TOracle(const TOracle&) = delete;
    TOracle& operator=(const TOracle&) = delete;

    // Creates the tables; the error, empty when it worked.
    QString Open();
    TQuery Ask(const TSQLInfo& info, const QString& text) const;
    // The design-time engine over the table files of folder (ds: its result).
    static TAnswer EditorAnswer(const TSQLInfo& info, const QString& text, const QString& folder, TDataSet& ds);
    // Whether an engine gave SQLite's rows in the order asked for; why: the difference.
    static bool Matches(const TAnswer& engine, const TQuery& query, QString& why);
    // The design-time engine against SQLite.
    bool Compare(const TSQLInfo& info, const QString& text, const QString& folder, QString& why) const;

private:
    QList<TColumn> resultColumns(const TSQLInfo& info, const QString& text) const;
    QString sqliteStatement(const TSQLInfo& info, const QString& text, const QList<TColumn>& columns,
                            QList<QPair<int, bool>>& order) const;
    QList<QVector<TValue>> sqliteRows(const QString& sql, const QList<TColumn>& columns, QString& error) const;
    TKind kindOf(const QString& tableFile, const QString& field) const
    {
        for (const TTableDef& t : FTables)
            if (t.File == tableFile)
                for (const TColumnDef& c : t.Columns)
                    if (c.Name == field)
                        return c.Kind;
        return kText;
    }

    QList<TTableDef> FTables;
    sqlite3* FDb = nullptr;
};

// Each table is named by TableBaseName of its file, and every row goes in through one prepared
// INSERT with one placeholder per column.
inline QString TOracle::Open()
{
    if (sqlite3_open(":memory:", &FDb) != SQLITE_OK)
        return "sqlite3_open failed";
    for (const TTableDef& t : FTables) {
        QStringList defs, marks;
        for (const TColumnDef& c : t.Columns) {
            // Numbers become REAL and booleans INTEGER (0 or 1). Texts and dates become TEXT, so
            // dates compare as texts.
            defs << QString("\"%1\" %2").arg(c.Name, c.Kind == kNumber ? "REAL" : c.Kind == kBool ? "INTEGER" : "TEXT");
            marks << "?";
        }
        const QString name = TableBaseName(t.File);
        if (sqlite3_exec(FDb, QString("CREATE TABLE \"%1\"(%2)").arg(name, defs.join(", ")).toUtf8(), nullptr, nullptr,
                         nullptr)
            != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(FDb));
        sqlite3_stmt* ins = nullptr;
        if (sqlite3_prepare_v2(FDb, QString("INSERT INTO \"%1\" VALUES(%2)").arg(name, marks.join(",")).toUtf8(), -1,
                               &ins, nullptr)
            != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(FDb));
        for (const QVariantList& row : t.Rows) {
            for (int i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                // An invalid QVariant binds NULL. SQLITE_TRANSIENT makes SQLite copy the text,
                // because the UTF-8 buffer is a temporary.
                if (!v.isValid())
                    sqlite3_bind_null(ins, i + 1);
                else if (v.typeId() == QMetaType::Bool)
                    sqlite3_bind_int(ins, i + 1, v.toBool());
                else if (v.typeId() == QMetaType::QString)
                    sqlite3_bind_text(ins, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_double(ins, i + 1, v.toDouble());
            }
            if (sqlite3_step(ins) != SQLITE_DONE)
                return QString::fromUtf8(sqlite3_errmsg(FDb));
            // The reset lets the same statement insert the next row; every column is bound again
            // for it.
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
    }
    return QString();
}

inline QList<TOracle::TColumn> TOracle::resultColumns(const TSQLInfo& info, const QString& text) const
{
    QList<TColumn> columns;
    // With a star, the columns are every column of each FROM table, in the order
    // StatementFromTables gives. A table missing from FTables contributes none.
    if (info.HasFlag(IS_ALL)) {
        for (const QString& table : StatementFromTables(text))
            for (const TTableDef& t : FTables)
                if (t.File == table)
                    for (const TColumnDef& c : t.Columns)
                        columns << TColumn{table, c.Name};
        return columns;
    }
    for (const QString& entry : info.SelectFields)
        columns << TColumn{entry.section('=', 0, 0), entry.section('=', 1)};
    // Ordering entries ("0=" plus "table.field") that name an unselected column are added as extra
    // result columns. Matches checks the engine's column count against this list, so such a column
    // must be in the engine's result too.
    for (const QString& entry : info.OrderSections) {
        if (!entry.startsWith("0="))
            continue;
        const QString value = entry.mid(2);
        const TColumn c{TableFileName(value.section('.', 0, 0)), value.section('.', 1)};
        bool found = false;
        for (const TColumn& d : columns)
            found = found || (d.Table == c.Table && d.Field == c.Field);
        if (!found)
            columns << c;
    }
    return columns;
}

inline QString TOracle::sqliteStatement(const TSQLInfo& info, const QString& text, const QList<TColumn>& columns,
                                     QList<QPair<int, bool>>& order) const
{
    auto ref = [](const QString& table, const QString& field) {
        return QString("\"%1\".\"%2\"").arg(TableBaseName(table), field);
    };
    QStringList select;
    for (const TColumn& c : columns)
        select << ref(c.Table, c.Field);
    QStringList where;
    const QStringList& w = info.WhereSections;
    static const char* const ops[] = {"=", ">", ">=", "<", "<=", "<>", "IS"};
    // The tokens are "0" NOT, "1" "(", "2" ")", "7" AND and "8" OR. A "3=" entry starts a
    // condition, and its next three entries carry the operator index, the operand type and the
    // value after a two-character prefix.
    for (int i = 0; i < w.size(); ++i) {
        const QString& e = w[i];
        if (e == "0") where << "NOT";
        else if (e == "1") where << "(";
        else if (e == "2") where << ")";
        else if (e == "7") where << "AND";
        else if (e == "8") where << "OR";
        else if (e.startsWith("3=")) {
            const QString left = e.mid(2);
            const QString table = TableFileName(left.section('.', 0, 0));
            const QString field = left.section('.', 1);
            const int op = w[i + 1].mid(2).toInt();
            const int type = w[i + 2].mid(2).toInt();
            const QString value = w[i + 3].mid(2);
            const QString l = ref(table, field);
            // Fields become a second column reference, and numbers have a comma turned into a dot,
            // so "2,5" gives > 2.5. A boolean always becomes IS TRUE or IS FALSE. Any other
            // operand becomes a quoted text with quotes doubled: for example, name = it's gives
            // COALESCE("a"."name", '') = 'it''s' COLLATE NOCASE.
            if (type == ctField) {
                where << QString("%1 %2 %3").arg(l, ops[op], ref(TableFileName(value.section('.', 0, 0)), value.section('.', 1)));
            } else if (type == ctNumber) {
                where << QString("%1 %2 %3").arg(l, ops[op], QString(value).replace(',', '.'));
            } else if (type == ctBooleanString) {
                where << QString("%1 IS %2").arg(l, value.toUpper());
            } else {
                // a text column without a value compares as the empty text
                where << QString("COALESCE(%1, '') %2 '%3' COLLATE NOCASE").arg(l, ops[op], QString(value).replace("'", "''"));
            }
            // This skips the operator, type and value entries that the condition has just used.
            i += 3;
        }
    }
    QStringList from;
    // FROM always lists the tables found in the statement text, so a table named only in a
    // condition still has to appear there.
    for (const QString& t : StatementFromTables(text))
        from << QString("\"%1\"").arg(TableBaseName(t));
    QString sql = QString(info.HasFlag(IS_DISTINCT) ? "SELECT DISTINCT " : "SELECT ") + select.join(", ") + " FROM "
                  + from.join(", ");
    if (!where.isEmpty())
        sql += " WHERE " + where.join(' ');
    QStringList orderBy;
    for (int i = 0; i < info.OrderSections.size(); ++i) {
        const QString& e = info.OrderSections[i];
        if (!e.startsWith("0="))
            continue;
        const QString table = TableFileName(e.mid(2).section('.', 0, 0)), field = e.mid(2).section('.', 1);
        int pos = -1;
        for (int c = 0; c < columns.size() && pos < 0; ++c)
            if (columns[c].Table == table && columns[c].Field == field)
                pos = c;
        // A section "2" right after an ordering field marks it descending.
        const bool desc = i + 1 < info.OrderSections.size() && info.OrderSections[i + 1] == "2";
        order << qMakePair(pos, desc);
        // texts order with ASCII case folded, then exactly
        const QString by = kindOf(table, field) == kNumber || kindOf(table, field) == kBool
                               ? ref(table, field)
                               : ref(table, field) + " COLLATE NOCASE" + (desc ? " DESC, " : ", ") + ref(table, field);
        // For a descending text, name gives "name" COLLATE NOCASE DESC, "name" DESC. Rows that
        // differ only in case are then ordered by exact comparison.
        orderBy << by + (desc ? " DESC" : "");
    }
    if (!orderBy.isEmpty())
        sql += " ORDER BY " + orderBy.join(", ");
    return sql;
}

inline QList<QVector<TValue>> TOracle::sqliteRows(const QString& sql, const QList<TColumn>& columns, QString& error) const
{
    QList<QVector<TValue>> rows;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.toUtf8(), -1, &q, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(FDb));
        return rows;
    }
    // Only failures of prepare set error; the loop just stops at the first step that doesn't
    // return a row.
    while (sqlite3_step(q) == SQLITE_ROW) {
        QVector<TValue> row;
        for (int c = 0; c < columns.size(); ++c) {
            if (sqlite3_column_type(q, c) == SQLITE_NULL) {
                row << TValue();
                continue;
            }
            // Each value is converted by its column kind in the definitions, not by its SQLite
            // storage type. Booleans come back as ints, and texts and dates as UTF-8.
            switch (kindOf(columns[c].Table, columns[c].Field)) {
            case kNumber: row << TValue::FromNumber(sqlite3_column_double(q, c)); break;
            case kBool: row << TValue::FromBool(sqlite3_column_int(q, c) != 0); break;
            default:
                row << TValue::FromText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c))));
                break;
            }
        }
        rows << row;
    }
    sqlite3_finalize(q);
    return rows;
}

// Rows in one fixed order, to compare them as multisets.
inline bool rowLess(const QVector<TValue>& a, const QVector<TValue>& b)
{
    // Compares kind first, then value. Two nulls are equal, and a row that is a prefix of another
    // sorts first. It serves only to give both row lists the same order.
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        const TValue &x = a[i], &y = b[i];
        if (x.Kind != y.Kind)
            return x.Kind < y.Kind;
        if (x == y)
            continue;
        switch (x.Kind) {
        case TValue::vkNumber: return x.Number < y.Number;
        case TValue::vkBoolean: return x.Bool < y.Bool;
        case TValue::vkString: return x.Text < y.Text;
        case TValue::vkNull: break;
        }
    }
    return a.size() < b.size();
}

inline bool TOracle::Matches(const TAnswer& engine, const TQuery& query, QString& why)
{
    const QList<QVector<TValue>>& oracle = query.Rows;
    const int columns = query.Columns.size();
    const QList<QPair<int, bool>>& order = query.Order;
    if (!engine.Error.isEmpty()) {
        why = "refused: " + engine.Error;
        return false;
    }
    if (engine.Columns != columns) {
        why = QString("columns: %1, expected %2").arg(engine.Columns).arg(columns);
        return false;
    }
    // After sorting both lists the same way, equality means the same rows with the same counts,
    // which is what a DISTINCT difference would break.
    QList<QVector<TValue>> a = engine.Rows, b = oracle;
    std::sort(a.begin(), a.end(), rowLess);
    std::sort(b.begin(), b.end(), rowLess);
    if (a != b) {
        why = QString("rows differ (%1, sqlite %2)").arg(a.size()).arg(b.size());
        return false;
    }
    // The order asked for: the ordering columns row by row.
    for (int i = 0; i < engine.Rows.size(); ++i)
        for (const auto& [pos, desc] : order) {
            Q_UNUSED(desc);
            // Only the ordering columns are compared position by position, so rows that tie on all
            // of them may come in either order. Desc isn't needed here because SQLite's rows
            // already follow it. The earlier check guarantees both lists are the same length.
            if (pos >= 0 && !(engine.Rows[i][pos] == oracle[i][pos])) {
                why = QString("order differs at row %1").arg(i);
                return false;
            }
        }
    return true;
}

inline TOracle::TQuery TOracle::Ask(const TSQLInfo& info, const QString& text) const
{
    TQuery q;
    q.Columns = resultColumns(info, text);
    q.Sql = sqliteStatement(info, text, q.Columns, q.Order);
    q.Rows = sqliteRows(q.Sql, q.Columns, q.Error);
    return q;
}

inline TOracle::TAnswer TOracle::EditorAnswer(const TSQLInfo& info, const QString& text, const QString& folder,
                                              TDataSet& ds)
{
    TAnswer editor;
    // The walk is TRowWalk::Planned. On failure the error is noted, and whatever ds then holds is
    // still collected.
    if (!EvaluateSQLText(info, folder, ds, nullptr, TRowWalk::Planned, text))
        editor.Error = "the editor did not evaluate it";
    editor.Columns = ds.FieldCount();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QVector<TValue> row;
        for (int f = 0; f < ds.FieldCount(); ++f)
            row << ds.Value(f);
        editor.Rows << row;
    }
    return editor;
}

inline bool TOracle::Compare(const TSQLInfo& info, const QString& text, const QString& folder, QString& why) const
{
    // A statement that SQLite itself rejects counts as a failure, and the generated SQL is
    // reported with it.
    const TQuery query = Ask(info, text);
    if (!query.Error.isEmpty()) {
        why = "sqlite: " + query.Error + " in " + query.Sql;
        return false;
    }
    TDataSet ds;
    if (Matches(EditorAnswer(info, text, folder, ds), query, why))
        return true;
    why += " for " + query.Sql;
    return false;
}

}  // namespace sqliteoracle

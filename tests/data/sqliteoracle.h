#pragma once
// SQLite as the oracle for the design-time engine: tables loaded into an
// in-memory database, a statement of the SQL builder translated into SQLite's
// SQL, and the rows of both compared (DISTINCT by the editor's key, the order
// the ORDER BY asks for). The operands of the builder's random user suit their
// columns, so that comparing, NULL and the ASCII case folding mean the same in
// both engines.

#include <QSet>
#include <QString>
#include <algorithm>

#include <sqlite3.h>

#include "builderdriver.h"
#include "data/sqlevaluate.h"

namespace sqliteoracle {

using namespace builderdriver;

class TOracle {
public:
    explicit TOracle(QList<TTableDef> tables) : FTables(std::move(tables)) {}
    ~TOracle() { sqlite3_close(FDb); }
    TOracle(const TOracle&) = delete;
    TOracle& operator=(const TOracle&) = delete;

    // Creates the tables; the error, empty when it worked.
    QString Open();
    // The design-time engine over the table files of folder against SQLite;
    // why: the difference.
    bool Compare(const TSQLInfo& info, const QString& text, const QString& folder, QString& why) const;

private:
    struct TColumn {
        QString Table;  // file name
        QString Field;
    };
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

inline QString TOracle::Open()
{
    if (sqlite3_open(":memory:", &FDb) != SQLITE_OK)
        return "sqlite3_open failed";
    for (const TTableDef& t : FTables) {
        QStringList defs, marks;
        for (const TColumnDef& c : t.Columns) {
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
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
    }
    return QString();
}

// The columns of the editor's result: "*" over the FROM list, or the select
// fields and then the ordering columns that are not selected.
inline QList<TOracle::TColumn> TOracle::resultColumns(const TSQLInfo& info, const QString& text) const
{
    QList<TColumn> columns;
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
            i += 3;
        }
    }
    QStringList from;
    for (const QString& t : StatementFromTables(text))
        from << QString("\"%1\"").arg(TableBaseName(t));
    QString sql = "SELECT " + select.join(", ") + " FROM " + from.join(", ");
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
        const bool desc = i + 1 < info.OrderSections.size() && info.OrderSections[i + 1] == "2";
        order << qMakePair(pos, desc);
        // Both engines order texts with the ASCII letters folded first, then exactly.
        if (kindOf(table, field) == kText || kindOf(table, field) == kDate)
            orderBy << QString("%1 COLLATE NOCASE%2").arg(ref(table, field), desc ? " DESC" : "");
        orderBy << QString("%1%2").arg(ref(table, field), desc ? " DESC" : "");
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
    while (sqlite3_step(q) == SQLITE_ROW) {
        QVector<TValue> row;
        for (int c = 0; c < columns.size(); ++c) {
            if (sqlite3_column_type(q, c) == SQLITE_NULL) {
                row << TValue();
                continue;
            }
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

inline QString rowKey(const QVector<TValue>& row)
{
    QString key;
    for (const TValue& v : row)
        key += QString::number(int(v.Kind)) + ValueText(v) + QChar(0x1f);
    return key;
}

// The editor's DISTINCT: the field texts joined without a separator.
inline QString distinctKey(const QVector<TValue>& row, int columns)
{
    QString key;
    for (int i = 0; i < columns; ++i)
        key += ValueText(row[i]);
    return key;
}

inline bool TOracle::Compare(const TSQLInfo& info, const QString& text, const QString& folder, QString& why) const
{
    TDataSet ds;
    if (!EvaluateSQLText(info, folder, ds, nullptr, TRowWalk::Planned, text)) {
        why = "the editor did not evaluate it";
        return false;
    }
    const QList<TColumn> columns = resultColumns(info, text);
    if (ds.FieldCount() != columns.size()) {
        why = QString("columns: editor %1, expected %2").arg(ds.FieldCount()).arg(columns.size());
        return false;
    }
    QList<QVector<TValue>> mine;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QVector<TValue> row;
        for (int f = 0; f < ds.FieldCount(); ++f)
            row << ds.Value(f);
        mine << row;
    }
    QList<QPair<int, bool>> order;
    const QString sql = sqliteStatement(info, text, columns, order);
    QString error;
    QList<QVector<TValue>> theirs = sqliteRows(sql, columns, error);
    if (!error.isEmpty()) {
        why = "sqlite: " + error + " in " + sql;
        return false;
    }
    if (info.HasFlag(IS_DISTINCT)) {
        QSet<QString> seen;
        QList<QVector<TValue>> kept;
        for (const QVector<TValue>& r : qAsConst(theirs))
            if (!seen.contains(distinctKey(r, columns.size()))) {
                seen.insert(distinctKey(r, columns.size()));
                kept << r;
            }
        theirs = kept;
    }
    const bool distinct = info.HasFlag(IS_DISTINCT);
    QStringList a, b;
    for (const auto& r : qAsConst(mine))
        a << (distinct ? distinctKey(r, columns.size()) : rowKey(r));
    for (const auto& r : qAsConst(theirs))
        b << (distinct ? distinctKey(r, columns.size()) : rowKey(r));
    QStringList sa = a, sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    if (sa != sb) {
        why = QString("rows differ (editor %1, sqlite %2) for %3").arg(a.size()).arg(b.size()).arg(sql);
        return false;
    }
    // The order asked for: the ordering columns row by row.
    for (int i = 0; i < mine.size(); ++i)
        for (const auto& [pos, desc] : qAsConst(order)) {
            Q_UNUSED(desc);
            if (pos >= 0 && !(mine[i][pos] == theirs[i][pos])) {
                why = QString("order differs at row %1 for %2").arg(i).arg(sql);
                return false;
            }
        }
    return true;
}

}  // namespace sqliteoracle

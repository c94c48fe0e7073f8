#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <sqlite3.h>

#include "builderdriver.h"
#include "data/sqlevaluate.h"
#include "sqlcases.h"
#include "testsupport.h"

using namespace builderdriver;

// Both engines against SQLite, over statements a random user clicks together
// in the SQL builder: the design-time engine evaluates the model, the
// browser's query library (run in node) reads the statement text. Each must
// give SQLite's rows (DISTINCT comparing values), in the order the ORDER BY
// asks for, and the two the same rows in the same order. The operands suit
// their columns, so that comparing, NULL and the ASCII case folding mean the
// same in all three; NOT, the brackets, AND and OR are anything the builder
// lets through, and text operands hold quotes, backslashes and keywords.
class TestSqlDiff : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    sqlite3* FDb = nullptr;

    struct TColumn {
        QString Table;  // file name
        QString Field;
    };
    // What an engine answered: the rows, or why it refused the statement.
    struct TAnswer {
        QString Error;
        int Columns = 0;
        QList<QVector<TValue>> Rows;
    };
    QList<TColumn> resultColumns(const TSQLInfo& info, const QString& text) const;
    QString sqliteStatement(const TSQLInfo& info, const QString& text, const QList<TColumn>& columns,
                            QList<QPair<int, bool>>& order) const;
    QList<QVector<TValue>> sqliteRows(const QString& sql, const QList<TColumn>& columns, QString& error) const;
    static bool matches(const TAnswer& engine, const QList<QVector<TValue>>& oracle, int columns,
                        const QList<QPair<int, bool>>& order, QString& why);
    QJsonArray browserAnswers(const QStringList& statements, QString& error) const;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bothEnginesMatchSqlite();
};

void TestSqlDiff::initTestCase()
{
    qmtest::InstallFakeHost();
    QVERIFY(FDir.isValid());
    QVERIFY(WriteTables(FDir.path()));
    QCOMPARE(sqlite3_open(":memory:", &FDb), SQLITE_OK);
    for (const TTableDef& t : Tables()) {
        QStringList defs, marks;
        for (const TColumnDef& c : t.Columns) {
            defs << QString("\"%1\" %2").arg(c.Name, c.Kind == kNumber ? "REAL" : c.Kind == kBool ? "INTEGER" : "TEXT");
            marks << "?";
        }
        const QString name = TableBaseName(t.File);
        QCOMPARE(sqlite3_exec(FDb, QString("CREATE TABLE \"%1\"(%2)").arg(name, defs.join(", ")).toUtf8(), nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* ins = nullptr;
        QCOMPARE(sqlite3_prepare_v2(FDb, QString("INSERT INTO \"%1\" VALUES(%2)").arg(name, marks.join(",")).toUtf8(),
                                    -1, &ins, nullptr),
                 SQLITE_OK);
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
            QCOMPARE(sqlite3_step(ins), SQLITE_DONE);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
    }
}

void TestSqlDiff::cleanupTestCase() { sqlite3_close(FDb); }

// The columns of the editor's result: "*" over the FROM list, or the select
// fields and then the ordering columns that are not selected.
QList<TestSqlDiff::TColumn> TestSqlDiff::resultColumns(const TSQLInfo& info, const QString& text) const
{
    QList<TColumn> columns;
    if (info.HasFlag(IS_ALL)) {
        for (const QString& table : StatementFromTables(text))
            for (const TTableDef& t : Tables())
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

QString TestSqlDiff::sqliteStatement(const TSQLInfo& info, const QString& text, const QList<TColumn>& columns,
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
        const bool desc = i + 1 < info.OrderSections.size() && info.OrderSections[i + 1] == "2";
        order << qMakePair(pos, desc);
        // texts order with ASCII case folded, then exactly
        const QString by = KindOf(table, field) == kNumber || KindOf(table, field) == kBool
                               ? ref(table, field)
                               : ref(table, field) + " COLLATE NOCASE" + (desc ? " DESC, " : ", ") + ref(table, field);
        orderBy << by + (desc ? " DESC" : "");
    }
    if (!orderBy.isEmpty())
        sql += " ORDER BY " + orderBy.join(", ");
    return sql;
}

QList<QVector<TValue>> TestSqlDiff::sqliteRows(const QString& sql, const QList<TColumn>& columns, QString& error) const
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
            switch (KindOf(columns[c].Table, columns[c].Field)) {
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
static bool rowLess(const QVector<TValue>& a, const QVector<TValue>& b)
{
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

bool TestSqlDiff::matches(const TAnswer& engine, const QList<QVector<TValue>>& oracle, int columns,
                          const QList<QPair<int, bool>>& order, QString& why)
{
    if (!engine.Error.isEmpty()) {
        why = "refused: " + engine.Error;
        return false;
    }
    if (engine.Columns != columns) {
        why = QString("columns: %1, expected %2").arg(engine.Columns).arg(columns);
        return false;
    }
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
            if (pos >= 0 && !(engine.Rows[i][pos] == oracle[i][pos])) {
                why = QString("order differs at row %1").arg(i);
                return false;
            }
        }
    return true;
}

// All statements in one run of node: the library as the page loads it.
QJsonArray TestSqlDiff::browserAnswers(const QStringList& statements, QString& error) const
{
    QJsonObject tables;
    for (const TTableDef& t : Tables()) {
        QFile f(QDir(FDir.path()).filePath(t.File));
        if (!f.open(QIODevice::ReadOnly)) {
            error = "cannot read " + t.File;
            return {};
        }
        tables.insert(t.File, QString::fromUtf8(f.readAll()));
    }
    QProcess node;
    node.start(QStandardPaths::findExecutable("node"), {TABLOQ_RUN, TABLOQ_JS});
    if (!node.waitForStarted(10000)) {
        error = "node did not start";
        return {};
    }
    node.write(QJsonDocument(QJsonObject{{"tables", tables}, {"statements", QJsonArray::fromStringList(statements)}})
                   .toJson(QJsonDocument::Compact));
    node.closeWriteChannel();
    if (!node.waitForFinished(120000) || node.exitCode() != 0) {
        error = "node failed: " + QString::fromUtf8(node.readAllStandardError()).right(2000);
        return {};
    }
    const QJsonArray answers = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    if (answers.size() != statements.size())
        error = QString("node answered %1 of %2 statements").arg(answers.size()).arg(statements.size());
    return answers;
}

static QVector<TValue> rowValues(const QJsonArray& row)
{
    QVector<TValue> values;
    for (const QJsonValue& v : row) {
        if (v.isNull())
            values << TValue();
        else if (v.isBool())
            values << TValue::FromBool(v.toBool());
        else if (v.isDouble())
            values << TValue::FromNumber(v.toDouble());
        else
            values << TValue::FromText(v.toString());
    }
    return values;
}

void TestSqlDiff::bothEnginesMatchSqlite()
{
    if (QStandardPaths::findExecutable("node").isEmpty())
        QM_SKIP_MISSING("node is not installed");
    TFakeHost& host = qmtest::InstallFakeHost();
    TCreateSQL builder;
    builder.DatabasePath = FDir.path();
    QRandomGenerator rng(20250101);
    QStringList texts;
    QList<TSQLInfo> infos;
    int withWhere = 0, withNot = 0, withBrackets = 0, escaped = 0, distinctS = 0, distinctStar = 0;
    for (int i = 0; i < 3000; ++i) {
        TRandomUser user(builder, rng);
        QVERIFY2(user.Run(), qPrintable("the random user got stuck at: " + builder.Text()));
        const TSQLInfo& info = builder.Info();
        texts << builder.Text();
        infos << info;
        withWhere += !info.WhereSections.isEmpty();
        withNot += info.WhereSections.contains("0");
        withBrackets += info.WhereSections.contains("1");
        escaped += builder.Text().contains("\\");
        const bool distinct = info.HasFlag(IS_DISTINCT);
        distinctS += distinct && (info.SelectFields.contains("s.tqf=a") || info.SelectTables.contains("s.tqf"));
        distinctStar += distinct && info.HasFlag(IS_ALL) && info.SelectTables.size() == 1
                        && info.WhereSections.isEmpty() && info.OrderSections.isEmpty();
    }
    QString error;
    const QJsonArray browser = browserAnswers(texts, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    for (int i = 0; i < texts.size(); ++i) {
        const TSQLInfo& info = infos[i];
        const QList<TColumn> columns = resultColumns(info, texts[i]);
        QList<QPair<int, bool>> order;
        const QString sql = sqliteStatement(info, texts[i], columns, order);
        const QList<QVector<TValue>> theirs = sqliteRows(sql, columns, error);
        QVERIFY2(error.isEmpty(), qPrintable("sqlite: " + error + " in " + sql));

        TDataSet ds;
        TAnswer editor;
        if (!EvaluateSQLText(info, FDir.path(), ds, nullptr, TRowWalk::Planned, texts[i]))
            editor.Error = host.Messages.value(0, "no result");
        editor.Columns = ds.FieldCount();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QVector<TValue> row;
            for (int f = 0; f < ds.FieldCount(); ++f)
                row << ds.Value(f);
            editor.Rows << row;
        }
        TAnswer page;
        if (browser[i].isObject()) {
            page.Error = browser[i].toObject().value("error").toString();
        } else {
            const QJsonArray rows = browser[i].toArray();
            page.Columns = rows.first().toArray().size();
            for (int r = 1; r < rows.size(); ++r)
                page.Rows << rowValues(rows[r].toArray());
        }
        QString why;
        if (!matches(editor, theirs, columns.size(), order, why))
            QFAIL(qPrintable("editor: " + why + "\n" + texts[i] + "\nsqlite: " + sql));
        if (!matches(page, theirs, columns.size(), order, why))
            QFAIL(qPrintable("browser: " + why + "\n" + texts[i] + "\nsqlite: " + sql));
        // and the two engines agree on names and on the order of equal rows too
        if (browser[i].toArray() != sqlcases::ResultRows(ds))
            QFAIL(qPrintable("the engines differ for " + texts[i]));
    }
    // Nothing is reported for a statement the builder put together.
    QCOMPARE(host.Messages, QStringList());
    const QString mix = QString("where %1, not %2, brackets %3, escaped texts %4, distinct over s %5, distinct * %6")
                            .arg(withWhere).arg(withNot).arg(withBrackets).arg(escaped).arg(distinctS).arg(distinctStar);
    QVERIFY2(withWhere > 1800 && withNot > 600 && withBrackets > 600, qPrintable(mix));
    QVERIFY2(escaped > 100 && distinctS > 50 && distinctStar > 5, qPrintable(mix));
}

QM_TEST_MAIN(TestSqlDiff)
#include "tst_sqldiff.moc"

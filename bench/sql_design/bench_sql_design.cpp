// The preview's statement evaluation against SQLite on the same data, loading
// included, and against the plain walk over every row combination.
//
//   SELECT a.x, b.y FROM a, b WHERE a.k = b.k AND a.v > 10 ORDER BY b.y
//
// over two tables of 10,000 rows and five columns each, and
//
//   SELECT t.x, t.v FROM t WHERE t.v > 50 AND t.f IS true OR t.k < 1000 ORDER BY t.x
//
// over one table of 100,000 rows: the table file read and the statement run,
// against SQLite given the same values (inserted, then queried).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include "data/sqlevaluate.h"

namespace {

// One row, with the same five values as a column each in the table file and in SQLite.
struct TRow { int k; double v; QString x; QString y; bool f; };

std::vector<TRow> makeRows(quint32 seed, int n)
{
    QRandomGenerator rng(seed);
    std::vector<TRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({int(rng.bounded(n)), rng.bounded(1000) / 10.0, "x" + QString::number(rng.bounded(100000)),
                        "y" + QString::number(rng.bounded(100000)), rng.bounded(2) == 1});
    return rows;
}

// The file is an Array of the five column names, then each row's five values, and last the column
// count 5.
void writeTable(const QString& file, const std::vector<TRow>& rows)
{
    QString text = "var t = new Array(\"k\",\"v\",\"x\",\"y\",\"f\",\n";
    for (const TRow& r : rows)
        text += QString::number(r.k) + "," + QString::number(r.v) + ",\"" + r.x + "\",\"" + r.y + "\","
                + (r.f ? "true" : "false") + ",\n";
    text += "5);\n";
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

// Builds the first statement through the writer; ctField makes b.k a column to compare with, not a
// literal.
TSQLInfo statement()
{
    TSQLStatementWriter w;
    w.AddSelectField("a.tqf", "x");
    w.AddSelectField("b.tqf", "y");
    w.AutoFrom();
    w.Where();
    w.Condition("a.tqf", "k", coEqual, ctField, "b.k");
    w.And();
    w.Condition("a.tqf", "v", coGreater, ctNumber, "10");
    w.OrderBy();
    w.OrderByField("b.tqf", "y");
    return w.Info;
}

// Built in the order v > 50, AND, f IS true, OR, k < 1000. main's exit code needs its row count to
// match SQLite's, where AND binds tighter than OR.
TSQLInfo bigStatement()
{
    TSQLStatementWriter w;
    w.AddSelectField("t.tqf", "x");
    w.AddSelectField("t.tqf", "v");
    w.AutoFrom();
    w.Where();
    w.Condition("t.tqf", "v", coGreater, ctNumber, "50");
    w.And();
    w.Condition("t.tqf", "f", coIs, ctBooleanString, "true");
    w.Or();
    w.Condition("t.tqf", "k", coLess, ctNumber, "1000");
    w.OrderBy();
    w.OrderByField("t.tqf", "x");
    return w.Info;
}

int runBigEngine(const QString& folder)
{
    TDataSet ds;
    EvaluateSQLText(bigStatement(), folder, ds);
    return ds.RecordCount();
}

// Creates the table and inserts the rows in one transaction, as a program
// handing SQLite its data would.
void insertRows(sqlite3* db, const char* table, const std::vector<TRow>& rows)
{
    const QByteArray create = QByteArray("CREATE TABLE ") + table + "(k INTEGER, v REAL, x TEXT, y TEXT, f INTEGER);";
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    // One transaction around all inserts; otherwise each insert would commit on its own and
    // SQLite's side of the timing would be far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    const QByteArray insert = QByteArray("INSERT INTO ") + table + " VALUES(?,?,?,?,?)";
    sqlite3_prepare_v2(db, insert.constData(), -1, &ins, nullptr);
    for (const TRow& r : rows) {
        const QByteArray x = r.x.toUtf8(), y = r.y.toUtf8();
        sqlite3_bind_int(ins, 1, r.k);
        sqlite3_bind_double(ins, 2, r.v);
        // SQLITE_TRANSIENT makes SQLite copy the text, since x and y are freed at the end of each
        // pass of the loop.
        sqlite3_bind_text(ins, 3, x.constData(), x.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, y.constData(), y.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 5, r.f);
        sqlite3_step(ins);
        // Reset so the one prepared insert can run again for the next row.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

int runBigSqlite(const std::vector<TRow>& t)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    insertRows(db, "t", t);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT x, v FROM t WHERE v > 50 AND f IS TRUE OR k < 1000 ORDER BY x", -1, &q, nullptr);
    int count = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const QString x = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        // Every generated x starts with "x" and every v is at least 0, so each row counts; the
        // test is there so the values are really fetched inside the timing.
        count += !x.isEmpty() && sqlite3_column_double(q, 1) > -1;
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return count;
}

// The walk argument chooses the planned or the plain walk for the same statement and files.
int runEngine(const QString& folder, TRowWalk walk)
{
    TDataSet ds;
    EvaluateSQLText(statement(), folder, ds, nullptr, walk);
    return ds.RecordCount();
}

int runSqlite(const std::vector<TRow>& a, const std::vector<TRow>& b)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    insertRows(db, "a", a);
    insertRows(db, "b", b);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT a.x, b.y FROM a, b WHERE a.k = b.k AND a.v > 10 ORDER BY b.y", -1, &q, nullptr);
    int count = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        // fetch the values as the preview holds them
        const QString x = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        const QString y = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        count += !x.isEmpty() && !y.isEmpty();
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return count;
}

// Returns the fastest run in milliseconds; result keeps the value of the last run.
template <typename F>
double bestOf(int runs, F f, int& result)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        result = f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = 10000;
    const auto a = makeRows(1, n), b = makeRows(2, n);
    QTemporaryDir dir;
    writeTable(dir.filePath("a.tqf"), a);
    writeTable(dir.filePath("b.tqf"), b);

    int planned = 0, sqlite = 0, naive = 0;
    // The plain walk runs once only: it goes through all 10,000 x 10,000 = 100 million row pairs.
    const double tPlanned = bestOf(7, [&] { return runEngine(dir.path(), TRowWalk::Planned); }, planned);
    const double tSqlite = bestOf(7, [&] { return runSqlite(a, b); }, sqlite);
    const double tNaive = bestOf(1, [&] { return runEngine(dir.path(), TRowWalk::Naive); }, naive);

    std::printf("two tables of %d rows x 5 columns, %d result rows (sqlite %d, plain walk %d)\n", n, planned,
                sqlite, naive);
    std::printf("preview engine (files loaded and parsed): %9.2f ms\n", tPlanned);
    std::printf("sqlite (rows inserted, query, fetch):     %9.2f ms\n", tSqlite);
    std::printf("plain walk over all combinations:         %9.2f ms\n", tNaive);
    std::printf("ratio engine / sqlite:     %6.2f  (target <= 3)\n", tPlanned / tSqlite);
    std::printf("ratio plain walk / engine: %6.1f  (target >= 50)\n", tNaive / tPlanned);

    const int bigN = 100000;
    const auto t = makeRows(3, bigN);
    writeTable(dir.filePath("t.tqf"), t);
    int bigEngine = 0, bigSqlite = 0;
    const double tBigEngine = bestOf(5, [&] { return runBigEngine(dir.path()); }, bigEngine);
    const double tBigSqlite = bestOf(5, [&] { return runBigSqlite(t); }, bigSqlite);
    std::printf("\none table of %d rows x 5 columns, where and order, %d result rows (sqlite %d)\n", bigN, bigEngine,
                bigSqlite);
    std::printf("preview engine (file read, where, order): %9.2f ms\n", tBigEngine);
    std::printf("sqlite (rows inserted, query, fetch):     %9.2f ms\n", tBigSqlite);
    std::printf("ratio engine / sqlite:     %6.2f  (target <= 2)\n", tBigEngine / tBigSqlite);
    // Non-zero unless the engine agrees with SQLite and with the plain walk on every count.
    return planned == sqlite && planned == naive && bigEngine == bigSqlite ? 0 : 1;
}

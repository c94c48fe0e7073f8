// The user's own tables at size: a spreadsheet's CSV file of 100,000 rows
// imported into a table file, against SQLite's own CSV import of the same file
// (sqlite3 ".import", a process started for it); and that table opened in the
// grid window, against reading the table file as the data sources do.
// Medians of several runs; the ratios come last, in one line.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/tablewindow.h"
#include "data/tabledata.h"
#include "data/tablefile.h"
#include "data/tableimport.h"
#include "data/tablemodel.h"

namespace {

// Each timed step must end with exactly this many rows, which main checks before printing ratios.
const int Rows = 100000;

// A German spreadsheet's export: ";", decimal commas, dates, Ja/Nein, quoted notes.
QByteArray spreadsheetCsv()
{
    static const char* const names[] = {"Kaffee", "Tee", "Kuchen", "Brötchen", "Saft", "Wasser", "Müsli", "Toast"};
    // Starts with a UTF-8 byte order mark and a header line; the reserve guesses about 60 bytes a
    // row.
    QByteArray csv = "\xEF\xBB\xBFNr;Artikel;Preis;Datum;Vegan;Notiz\r\n";
    csv.reserve(Rows * 60);
    for (int i = 0; i < Rows; ++i) {
        // Row i = 0 is "1;Kaffee 0;0,10;1.1.2024;Nein;ohne". Rows where i % 5 is not 0 get a
        // quoted note containing the separator.
        csv += QByteArray::number(i + 1) + ';' + names[i % 8] + ' ' + QByteArray::number(i % 97) + ';'
               + QByteArray::number(i % 50) + ',' + QByteArray::number(10 + i % 90) + ';'
               + QByteArray::number(1 + i % 28) + '.' + QByteArray::number(1 + i % 12) + ".2024;"
               + (i % 3 ? "Ja" : "Nein") + ';' + (i % 5 ? "\"mit; Sahne\"" : "ohne") + "\r\n";
    }
    return csv;
}

// Takes a copy, so sorting leaves the caller's list alone; with an even count it takes the upper
// of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Returns -1 as soon as one run fails, without timing the rest.
double timeIt(int runs, const std::function<bool()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run())
            return -1;
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Needed as the reference import; without it there is no ratio to print.
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "sqlite3 is needed as the anchor\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("artikel.csv"));
    const QString table = dir.filePath(QStringLiteral("artikel.tqf"));
    const QString db = dir.filePath(QStringLiteral("anker.db"));
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) || f.write(spreadsheetCsv()) < 0)
            return 1;
    }
    const int runs = 5;
    int rows = 0;
    // Each run imports afresh and rewrites the table file; rows keeps the count of the last run.
    const double tImport = timeIt(runs, [&] {
        TImportJob job;
        job.SourceFile = csv;
        QString error;
        TTableData t;
        if (!ReadImport(job, error) || BuildImportTable(job, t) != 0 || !WriteTableFile(table, t, &error))
            return false;
        rows = t.RowCount();
        return true;
    });
    const double tSqlite = timeIt(runs, [&] {
        // A fresh database each time, so .import creates table t rather than finding last run's
        // table.
        QFile::remove(db);
        QProcess p;
        // Each argument after the database runs as a sqlite3 command in turn.
        p.start(sqlite3, {db, ".mode csv", ".separator ;", ".import '" + csv + "' t"});
        return p.waitForFinished(120000) && p.exitCode() == 0;
    });

    int read = 0;
    const double tRead = timeIt(runs, [&] {
        TDataSet ds;
        if (!LoadTableFile(table, ds))
            return false;
        ds.Open();
        read = ds.RecordCount();
        return true;
    });
    int shown = 0;
    const double tGrid = timeIt(runs, [&] {
        TfmTableEditor* w = TfmTableEditor::OpenFile(table, nullptr);
        if (!w)
            return false;
        // shown and painted once
        w->grTable->viewport()->repaint();
        QApplication::processEvents();
        shown = w->Model->rowCount();
        w->Model->SetSaved();
        delete w;
        return true;
    });

    std::printf("CSV file: %d rows x 6 columns, %.1f MB\n", Rows, QFile(csv).size() / 1e6);
    std::printf("import into a table file (read, guess, convert, write): %9.1f ms (%d rows)\n", tImport, rows);
    std::printf("sqlite3 .import of the same file (process):             %9.1f ms\n", tSqlite);
    std::printf("table opened in the grid window (read, model, painted): %9.1f ms (%d rows)\n", tGrid, shown);
    std::printf("table file read as the data sources read it:            %9.1f ms (%d rows)\n", tRead, read);
    // Any failed step (-1) or row count other than Rows ends with 1 before the ratios are printed.
    if (tImport < 0 || tSqlite < 0 || tGrid < 0 || tRead < 0 || rows != Rows || shown != Rows || read != Rows)
        return 1;
    std::printf("ratios (medians of %d): import / sqlite3 .import %.2f (target <= 2), grid / read %.2f (target <= 1.5)\n",
                runs, tImport / tSqlite, tGrid / tRead);
    return 0;
}

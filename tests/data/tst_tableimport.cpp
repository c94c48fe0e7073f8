/*
 * Tests importing CSV and SQLite files into tables against outside references. For each CSV case,
 * ReadImport detects separator and column kinds, BuildImportTable makes the table, and the raw
 * fields are compared with what csvoracle.py reports from Python's csv module and, where a case is
 * marked for it, SQLite's .import. Python and sqlite3 are located once in initTestCase, and the
 * tests are skipped when either is missing. Further tests check how header texts become column
 * names, that an SQLite database lists its tables and imports one as sqlite3 itself returns it,
 * and that tables written by CsvBytes in both styles read back equal.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

#include "data/tabledata.h"
#include "data/tableimport.h"
#include "testsupport.h"

// Importing what spreadsheets and SQLite write: every quirk of their CSV files,
// each file also read by Python's csv module and by SQLite's own CSV import,
// which must see the same fields; SQLite database files; and the CSV export
// read back by the import.
class TestTableImport : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    // Paths to the python3 and sqlite3 programs, set by initTestCase.
    QString FPython, FSqlite;

    // Writes bytes to a file of this name in the temporary directory and returns its path, or an
    // empty path if opening fails or fewer bytes were written; WriteOnly truncates, so each call
    // replaces the earlier file of the same name.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }
    // Runs csvoracle.py on the file and returns the JSON object it prints. A tab separator is
    // passed as the word "tab", and "sqlite" asks for SQLite's import as well. After a timeout of
    // 60 s or a nonzero exit, it warns but still parses whatever was printed, so the keys the
    // callers read may be missing and their comparisons fail.
    QJsonObject oracle(const QString& file, QChar sep, const QString& encoding, bool sqlite)
    {
        QProcess p;
        QStringList args{SRCDIR "/csvoracle.py", file, sep == '\t' ? QString("tab") : QString(sep), encoding};
        if (sqlite)
            args << "sqlite";
        p.start(FPython, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qWarning() << "oracle failed:" << p.readAllStandardError();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // The fields read, header first; rows of only empty fields left out, as the
    // oracle leaves them out (it cannot tell "" from nothing).
    static QJsonArray rawRows(const TImportJob& job)
    {
        QJsonArray rows;
        // The header row comes first only when one was found.
        if (!job.Source.Header.isEmpty())
            rows.append(QJsonArray::fromStringList(job.Source.Header));
        for (const QStringList& r : job.Source.Rows)
            if (!std::all_of(r.begin(), r.end(), [](const QString& f) { return f.isEmpty(); }))
                rows.append(QJsonArray::fromStringList(r));
        return rows;
    }
    // Maps each kind through its index into "TINBD", so the order of TImportKind must match these
    // letters; text then number gives "TN".
    static QString kindLetters(const QVector<TImportKind>& kinds)
    {
        QString s;
        for (TImportKind k : kinds)
            s += "TINBD"[k];
        return s;
    }
    // Joins cells with "|", writing "-" for null and true or false for booleans, as in
    // "Kaffee|2.5|2024-02-01|true|3".
    static QString rowText(const QVector<TValue>& row)
    {
        QStringList cells;
        for (const TValue& v : row)
            cells << (v.IsNull() ? QString("-") : v.Kind == TValue::vkBoolean ? QString(v.Bool ? "true" : "false") : ValueText(v));
        return cells.join('|');
    }

private Q_SLOTS:
    void initTestCase();
    void csvCases_data();
    void csvCases();
    void columnNames();
    void sqliteFile();
    void exportImportRoundTrip();
};

void TestTableImport::initTestCase()
{
    QVERIFY(FDir.isValid());
    // Debian's own python starts at once; shims of version managers take a second.
    FPython = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : QStandardPaths::findExecutable("python3");
    FSqlite = QStandardPaths::findExecutable("sqlite3");
    // Without both programs the CSV comparisons cannot run, so the whole test is skipped.
    if (FPython.isEmpty() || FSqlite.isEmpty())
        QM_SKIP_MISSING("python3 and sqlite3 are needed to compare the import with");
}

void TestTableImport::csvCases_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pyEncoding");  // empty: Python does not apply
    QTest::addColumn<bool>("sqlite");         // SQLite's .import applies
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("kinds");       // T text, I whole number, N number, B truth value, D date
    QTest::addColumn<QString>("firstRow");    // the first row as imported ("-" no value)
    QTest::addColumn<QString>("error");       // part of the message; empty: no error

    // The UTF-8 byte order mark, which spreadsheets put in front of their CSV files.
    const QByteArray bom = "\xEF\xBB\xBF";
    // Semicolons, decimal commas (2,50 reads as 2.5), day-first dates with one-digit months, and
    // Ja and nein as truth values.
    QTest::newRow("German spreadsheet") << bom + "Name;Preis;Datum;Vegan;Menge\r\nKaffee;2,50;01.02.2024;Ja;3\r\n"
                                                 "Tee;1,80;15.3.2024;nein;12\r\n"
                                        << "utf-8-sig" << true << ";" << "TNDBI" << "Kaffee|2.5|2024-02-01|true|3" << "";
    QTest::newRow("comma, point and ISO dates")
        << QByteArray("id,price,day,ok\n1,1.5,2024-01-05,true\n2,20,2023-12-31,FALSE\n") << "utf-8-sig" << true << ","
        << "INDB" << "1|1.5|2024-01-05|true" << "";
    // WAHR and falsch are read as truth values.
    QTest::newRow("tab separated") << QByteArray("Artikel\tPreis\tAktiv\r\nBrot\t3.20\tWAHR\r\nMilch\t0.99\tfalsch\r\n")
                                   << "utf-8-sig" << true << "\t" << "TNB" << "Brot|3.2|true" << "";
    // Quoted fields hold a separator, doubled quotes and a CR LF; the line break stays inside one
    // field instead of starting a row.
    QTest::newRow("quotes, separators and line breaks in fields")
        << QByteArray("Name;Notiz\r\n\"Müller; Hans\";\"sagt \"\"Hallo\"\"\"\r\n\"Zeile 1\r\nZeile 2\";x\r\n")
        << "utf-8-sig" << true << ";" << "TT" << "Müller; Hans|sagt \"Hallo\"" << "";
    // The expected first row shows these bytes decoded as Windows-1252, the encoding handed to
    // Python.
    QTest::newRow("Windows-1252") << QByteArray("Stra\xdf" "e;Preis\r\nK\xe4" "se;\x80 3\r\n\x93Zitat\x94;\x96\r\n")
                                  << "cp1252" << false << ";" << "TT" << "Käse|€ 3" << "";
    QTest::newRow("UTF-8 without byte-order mark") << QByteArray("Straße;Größe\nÄpfel;1,5\n") << "utf-8-sig" << true
                                                   << ";" << "TN" << "Äpfel|1.5" << "";
    // The 32 bytes are the 16 UTF-16 units of the literal, 11 for the header line and 5 for the
    // row, with its terminator left out.
    QTest::newRow("UTF-16 text of a spreadsheet")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"Name\tWert\r\n\u00C4\t1\r\n"), 32)
        << "utf-16" << false << "\t" << "TI" << "Ä|1" << "";
    // The message must name the line where the open quote starts, and SQLite must report an
    // unterminated field.
    QTest::newRow("broken quote") << QByteArray("a;b\r\n1;2\r\n\"offen;3\r\n4;5\r\n") << "utf-8-sig" << true << ";"
                                  << "" << "" << "Zeile 3";
    QTest::newRow("empty file") << QByteArray() << "utf-8-sig" << false << "" << "" << "" << "leer";
    // No oracle runs for these, since pyEncoding is empty and sqlite is false.
    QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n") << "" << false << "" << "" << "" << "leer";
    // A header alone gives three text columns and no rows.
    QTest::newRow("only a header") << QByteArray("Name;Preis;Datum\r\n") << "utf-8-sig" << true << ";" << "TTT" << ""
                                   << "";
    // Builds a header c1 to c1000 and two rows of 1 to 1000 and -1 to -1000, all whole numbers.
    QByteArray wide, row1, row2;
    for (int i = 1; i <= 1000; ++i) {
        wide += (i > 1 ? ";c" : "c") + QByteArray::number(i);
        row1 += (i > 1 ? ";" : "") + QByteArray::number(i);
        row2 += (i > 1 ? ";" : "") + QByteArray::number(-i);
    }
    // No first row is given; csvCases skips its "no first row expected" check for tables of 100 or
    // more columns.
    QTest::newRow("1000 columns") << wide + "\r\n" + row1 + "\r\n" + row2 + "\r\n" << "utf-8-sig" << true << ";"
                                  << QString(1000, 'I') << "" << "";
    // "zwei" and "3,5" make the first column text, so its 1 is imported as text.
    QTest::newRow("mixed column") << QByteArray("Wert;Zahl\r\n1;1\r\nzwei;2\r\n3,5;3\r\n") << "utf-8-sig" << true << ";"
                                  << "TI" << "1|1" << "";
    // Leading zeros keep a column of postal codes as text.
    QTest::newRow("leading zeros stay text") << QByteArray("PLZ;Ort\r\n01067;Dresden\r\n80331;München\r\n")
                                             << "utf-8-sig" << true << ";" << "TT" << "01067|Dresden" << "";
    // The longest row sets the column count to three.
    QTest::newRow("rows of other lengths") << QByteArray("a;b\r\n1;2;3\r\n4\r\n") << "utf-8-sig" << false << ";"
                                           << "III" << "1|2|3" << "";
    // The sep= line chooses the comma, so "1;2" stays one field.
    QTest::newRow("hint line of a spreadsheet") << QByteArray("sep=,\r\na,b\r\n1;2,3\r\n") << "" << false << ","
                                                << "TI" << "1;2|3" << "";
    // A bare CR ends each line.
    QTest::newRow("old Mac line ends") << QByteArray("a;b\r1;2\r3;4\r") << "utf-8-sig" << false << ";" << "II"
                                       << "1|2" << "";
    // "1.234,56" reads as 1234.56, and 1.000 as the whole number 1000, with the point taken as a
    // thousands separator.
    QTest::newRow("thousands and decimal comma") << QByteArray("Betrag;Menge\r\n\"1.234,56\";1.000\r\n7,5;12\r\n")
                                                 << "utf-8-sig" << true << ";" << "NI" << "1234.56|1000" << "";
    // Rows of only separators or nothing are read but left out of rawRows, as the oracle leaves
    // them out.
    QTest::newRow("empty rows and trailing separators") << QByteArray("a;b\r\n1;2\r\n;\r\n\r\n3;4\r\n;;\r\n")
                                                        << "utf-8-sig" << true << ";" << "II" << "1|2" << "";
    // Text after a closing quote is appended, so "ab"c becomes abc.
    QTest::newRow("text after a closing quote") << QByteArray("a;b\r\n\"ab\"c;d\r\n") << "utf-8-sig" << false << ";"
                                                << "TT" << "abc|d" << "";
    // A date with a time becomes "2024-02-01 13:05:00", and 1e3 and -0.5 are read as numbers.
    QTest::newRow("dates with times, signs and exponents")
        << QByteArray("t;v\r\n01.02.2024 13:05;-0.5\r\n2024-02-03 07:00:30;1e3\r\n") << "utf-8-sig" << true << ";"
        << "DN" << "2024-02-01 13:05:00|-0.5" << "";
    // Blanks are trimmed for numbers and truth values but kept in text, which stays " x ".
    QTest::newRow("blanks around values") << QByteArray("a;b;c\r\n 12 ; Ja ; x \r\n") << "utf-8-sig" << true << ";"
                                          << "IBT" << "12|true| x " << "";
    // 31.02.2024 is not a real date, so the whole column stays text.
    QTest::newRow("impossible dates stay text") << QByteArray("d\r\n31.02.2024\r\n01.01.2024\r\n") << "utf-8-sig"
                                                << true << ";" << "T" << "31.02.2024" << "";
    // The length is given explicitly because the literal contains zero bytes that would end it
    // early.
    QTest::newRow("not a text file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "" << false << "" << ""
                                     << "" << "Binärdaten";
}

void TestTableImport::csvCases()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pyEncoding);
    QFETCH(bool, sqlite);
    QFETCH(QString, separator);
    QFETCH(QString, kinds);
    QFETCH(QString, firstRow);
    QFETCH(QString, error);

    const QString file = write("case.csv", bytes);
    QVERIFY(!file.isEmpty());
    TImportJob job;
    job.SourceFile = file;
    QString message;
    const bool ok = ReadImport(job, message);
    // Error cases have no separator; the semicolon is only what the oracle is given.
    const QChar sep = separator.isEmpty() ? QChar(';') : separator[0];
    const QJsonObject other = pyEncoding.isEmpty() ? QJsonObject() : oracle(file, sep, pyEncoding, sqlite);
    // A case that must fail checks the message part, then that Python in strict mode complains or
    // finds nothing, and that SQLite reports an unterminated field.
    if (!error.isEmpty()) {
        QVERIFY(!ok);
        QVERIFY2(message.contains(error), qPrintable(message));
        // What the others make of it: strict Python and SQLite complain, or find nothing.
        if (!pyEncoding.isEmpty())
            QVERIFY(!other["strictError"].toString().isEmpty() || other["python"].toArray().isEmpty());
        if (sqlite)
            QVERIFY2(other["sqliteErr"].toString().contains("unterminated"), qPrintable(other["sqliteErr"].toString()));
        return;
    }
    QVERIFY2(ok, qPrintable(message));
    // The detected separator must be the one this case expects.
    QCOMPARE(job.FoundSeparator, sep);
    QCOMPARE(kindLetters(job.Kinds), kinds);
    TTableData table;
    QCOMPARE(BuildImportTable(job, table), 0);
    QCOMPARE(table.ColumnCount(), kinds.size());
    // With 100 or more columns, rows are allowed even though no first row is given.
    if (!firstRow.isEmpty())
        QCOMPARE(rowText(table.Rows.value(0)), firstRow);
    else if (table.RowCount() > 0 && table.ColumnCount() < 100)
        QFAIL("a first row was not expected");
    // The built table must have no problem that would stop it from being written.
    QVERIFY(TableWriteProblem(table).isEmpty());

    // The raw fields, header included, must match Python's and, where marked, SQLite's.
    if (!pyEncoding.isEmpty()) {
        QVERIFY2(other.contains("python"), qPrintable(other["pythonError"].toString()));
        QCOMPARE(rawRows(job), other["python"].toArray());
    }
    if (sqlite)
        QCOMPARE(rawRows(job), other["sqlite"].toArray());
}

void TestTableImport::columnNames()
{
    // Nine header texts but ten names asked for, so the tenth name is made up.
    const QStringList header{"Preis (€)", "Name", "name", "", "2024", "Order", "Straße", "a.b", "  _x_  "};
    // Text after the name is cut ("Preis"), a second "name" becomes "name_2", an empty or numeric
    // name takes "Spalte" plus its 1-based position or the number, "Order" gains an underscore, a
    // point becomes an underscore, blanks and outer underscores go, and the missing tenth becomes
    // "Spalte10".
    QCOMPARE(ImportColumnNames(header, 10), QStringList({"Preis", "Name", "name_2", "Spalte4", "Spalte2024", "Order_",
                                                         "Straße", "a_b", "x", "Spalte10"}));
    // Every generated name must also pass the new-table name check.
    for (const QString& n : ImportColumnNames(header, 10))
        QVERIFY2(NewTableNameProblem(n, true).isEmpty(), qPrintable(n));
}

void TestTableImport::sqliteFile()
{
    const QString db = FDir.filePath("kunden.sqlite");
    QProcess p;
    // sqlite3 reads the statements on stdin and creates the database file.
    p.start(FSqlite, {db});
    p.waitForStarted();
    p.write("CREATE TABLE kunden(id INTEGER PRIMARY KEY, name TEXT, umsatz REAL, aktiv BOOLEAN, plz TEXT, seit TEXT);\n"
            "INSERT INTO kunden VALUES(1,'Anna',12.5,1,'01067','2020-01-05'),(2,'Bernd \"B\"',NULL,0,'80331',NULL),"
            "(3,NULL,3,1,NULL,'2021-12-31');\n"
            "CREATE TABLE \"weitere Tabelle\"(x); INSERT INTO \"weitere Tabelle\" VALUES(x'00ff');\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished() && p.exitCode() == 0);

    TImportJob job;
    job.SourceFile = db;
    QString message;
    // Without a chosen table the read fails, names both tables in the message and lists them in
    // SqliteTables.
    QVERIFY(!ReadImport(job, message));
    QVERIFY2(message.contains("kunden") && message.contains("weitere Tabelle"), qPrintable(message));
    QCOMPARE(job.SqliteTables, QStringList({"kunden", "weitere Tabelle"}));

    job.SqliteTable = "kunden";
    QVERIFY2(ReadImport(job, message), qPrintable(message));
    // The TEXT columns plz and seit stay text, so the leading zero and the date strings are kept
    // as written.
    QCOMPARE(kindLetters(job.Kinds), QString("ITNBTT"));
    TTableData table;
    QCOMPARE(BuildImportTable(job, table), 0);
    QCOMPARE(table.ColumnNames(), QStringList({"id", "name", "umsatz", "aktiv", "plz", "seit"}));
    // as sqlite3 itself gives the rows
    QProcess q;
    // sqlite3's JSON output is the reference for every value.
    q.start(FSqlite, {"-json", db, "SELECT * FROM kunden ORDER BY id"});
    QVERIFY(q.waitForFinished());
    const QJsonArray rows = QJsonDocument::fromJson(q.readAllStandardOutput()).array();
    QCOMPARE(table.RowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const QJsonValue expected = rows[r].toObject()[table.Columns[c].Name];
            const TValue& v = table.Rows[r][c];
            // SQL NULL may arrive as null or as empty text; booleans are compared with the stored
            // integer as true when nonzero.
            if (expected.isNull())
                QVERIFY(v.IsNull() || v.Text.isEmpty());
            else if (table.Columns[c].Kind == ckBoolean)
                QCOMPARE(v.Bool, expected.toInt() != 0);
            else if (expected.isDouble())
                QCOMPARE(v.Number, expected.toDouble());
            else
                QCOMPARE(v.Text, expected.toString());
        }

    job.SqliteTable = "weitere Tabelle";
    // The blob table is refused, with the message naming binary data.
    QVERIFY(!ReadImport(job, message));
    QVERIFY2(message.contains("Binärdaten"), qPrintable(message));
    job.SqliteTable = "fehlt";
    // A table that does not exist is refused, and the message names it.
    QVERIFY(!ReadImport(job, message));
    QVERIFY(message.contains("fehlt"));
}

void TestTableImport::exportImportRoundTrip()
{
    // Texts that need quoting or look like something else; numbers at the edges.
    const QStringList texts{"Kaffee", "a;b", "a,b", "sagt \"hi\"", "Zeile 1\r\nZeile 2", " vorne", "hinten ",
                            "Grüße €", "0123", "", "Ja?", "x\ty", "\"", "Array(1)"};
    // 1/3 needs every digit, 1e21 and 1.5e-7 are written with exponents, and 9007199254740991 is
    // the largest integer a double holds exactly.
    const double numbers[] = {0, 1, -2, 2.5, -0.125, 1.0 / 3, 1e21, 1.5e-7, 123456789.25, 9007199254740991.0};
    // A fixed seed makes the 12 tables the same on every run.
    QRandomGenerator rng(2024);
    for (int round = 0; round < 12; ++round) {
        TTableData t;
        // One to six columns and zero to seven rows, so a header with no rows is also tried.
        const int columns = 1 + rng.bounded(6);
        for (int c = 0; c < columns; ++c)
            t.Columns << TTableColumn{QString("Spalte_%1").arg(c), TColumnKind(rng.bounded(ColumnKindCount))};
        const int rows = rng.bounded(8);
        for (int r = 0; r < rows; ++r) {
            QVector<TValue> row;
            for (const TTableColumn& c : t.Columns) {
                // One cell in five is null for integer, number and boolean columns; text columns
                // are never null but may draw the empty string.
                const bool null = rng.bounded(5) == 0;
                switch (c.Kind) {
                case ckText: row << TValue::FromText(texts[rng.bounded(texts.size())]); break;
                case ckInteger: row << (null ? TValue() : TValue::FromNumber(double(int(rng.bounded(2001)) - 1000))); break;
                case ckNumber: row << (null ? TValue() : TValue::FromNumber(numbers[rng.bounded(10)])); break;
                case ckBoolean: row << (null ? TValue() : TValue::FromBool(rng.bounded(2))); break;
                }
            }
            t.Rows << row;
        }
        // Both export styles go through the same file; the German style must be found as ';' and
        // the plain one as ','.
        for (const TCsvStyle style : {TCsvStyle::German, TCsvStyle::Plain}) {
            const QString file = write("export.csv", CsvBytes(t, style));
            TImportJob job;
            job.SourceFile = file;
            QString message;
            QVERIFY2(ReadImport(job, message), qPrintable(message));
            QCOMPARE(job.Names, t.ColumnNames());
            if (columns > 1)  // one column has no separator to find
                QCOMPARE(job.FoundSeparator, style == TCsvStyle::German ? QChar(';') : QChar(','));
            // the user keeps the types the table had
            for (int c = 0; c < columns; ++c)
                job.Kinds[c] = TImportKind(t.Columns[c].Kind == ckText      ? ikText
                                           : t.Columns[c].Kind == ckInteger ? ikInteger
                                           : t.Columns[c].Kind == ckNumber  ? ikNumber
                                                                            : ikBoolean);
            TTableData back;
            // BuildImportTable must return 0, and the table read back must equal the one exported.
            QCOMPARE(BuildImportTable(job, back), 0);
            if (!(back == t)) {
                // On a difference the exported CSV is printed to help find the cell.
                qWarning().noquote() << CsvBytes(t, style);
                QFAIL("the table read back differs");
            }
            // and spreadsheets read the same fields
            const QJsonObject other = oracle(file, job.FoundSeparator, "utf-8-sig", false);
            QCOMPARE(rawRows(job), other["python"].toArray());
        }
    }
}

QM_TEST_MAIN(TestTableImport)
#include "tst_tableimport.moc"

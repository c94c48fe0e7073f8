#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/buildtool.h"
#include "data/tabledata.h"
#include "data/tablefile.h"

// quillmere-build --import-table and --export-table: what they write, the
// German message and status 1 for what they cannot read (and nothing written
// then), the wrong calls; and the next build copies an imported table.
class TestTableTool : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    QString path(const QString& name) const { return FDir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    struct TRun {
        int Status;
        QString Out, Err;
    };
    static TRun run(QStringList args)
    {
        TRun r;
        QTextStream out(&r.Out), err(&r.Err);
        r.Status = RunBuildTool(args, out, err);
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        write("karte.csv", "\xEF\xBB\xBFName;Preis;Vegan;Seit\r\nKaffee;2,50;Ja;01.03.2020\r\n\"Tee; grün\";1,80;nein;"
                           "15.4.2021\r\nKuchen;3;ja;\r\n");
        write("kaputt.csv", "a;b\r\n\"offen;1\r\n2;3\r\n");
        write("bild.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        write("kaputt.tqf", "Array(\"a\", 1, 2");
    }

    void calls_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");     // part of what is printed
        QTest::addColumn<QString>("written");  // the file the call writes; empty: none
        QTest::newRow("import") << QStringList{"--import-table", "karte.csv", "Karte.tqf"} << 0
                                << "3 Zeilen, 4 Spalten" << "Karte.tqf";
        QTest::newRow("import names the types") << QStringList{"--import-table", "karte.csv", "Karte2.tqf"} << 0
                                                << "Preis (Zahl), Vegan (Wahrheitswert), Seit (Datum)" << "Karte2.tqf";
        QTest::newRow("table there already") << QStringList{"--import-table", "karte.csv", "karte.tqf"} << 1
                                             << "schon" << "";
        QTest::newRow("replaced") << QStringList{"--import-table", "--replace", "karte.csv", "Karte.tqf"} << 0
                                  << "Zeilen" << "Karte.tqf";
        QTest::newRow("separator chosen") << QStringList{"--import-table", "--separator", ",", "karte.csv", "K3.tqf"}
                                          << 0 << "Trennzeichen „,“" << "K3.tqf";
        QTest::newRow("no such file") << QStringList{"--import-table", "fehlt.csv", "Neu.tqf"} << 1 << "gibt es nicht"
                                      << "";
        QTest::newRow("broken quote") << QStringList{"--import-table", "kaputt.csv", "Neu.tqf"} << 1 << "Zeile 2" << "";
        QTest::newRow("no text") << QStringList{"--import-table", "bild.csv", "Neu.tqf"} << 1 << "Binärdaten" << "";
        QTest::newRow("bad table name") << QStringList{"--import-table", "karte.csv", "2024.tqf"} << 1
                                        << "Buchstaben beginnen" << "";
        QTest::newRow("not a table file") << QStringList{"--import-table", "karte.csv", "Karte.txt"} << 1 << ".tqf"
                                          << "";
        QTest::newRow("export for German spreadsheets") << QStringList{"--export-table", "Karte.tqf", "aus.csv"} << 0
                                                        << "3 Zeilen" << "aus.csv";
        QTest::newRow("plain export") << QStringList{"--export-table", "--separator", ",", "Karte.tqf", "plain.csv"}
                                      << 0 << "3 Zeilen" << "plain.csv";
        QTest::newRow("export of a broken table") << QStringList{"--export-table", "kaputt.tqf", "nie.csv"} << 1
                                                  << "beschädigt" << "";
        QTest::newRow("one file only") << QStringList{"--import-table", "karte.csv"} << 2 << "Zieldatei" << "";
        QTest::newRow("unknown separator") << QStringList{"--import-table", "--separator", "x", "karte.csv", "a.tqf"}
                                           << 2 << "--separator" << "";
        QTest::newRow("import option on export") << QStringList{"--export-table", "--no-header", "Karte.tqf", "a.csv"}
                                                 << 2 << "nur --separator" << "";
    }

    void calls()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        QFETCH(QString, written);
        for (QString& a : args)
            if (a.contains('.'))
                a = path(a);
        const QStringList before = QDir(FDir.path()).entryList(QDir::Files);
        const TRun r = run(args);
        QVERIFY2(r.Status == status, qPrintable(r.Out + r.Err));
        const QString printed = r.Out + r.Err;
        QVERIFY2(printed.contains(says), qPrintable(printed));
        QStringList after = QDir(FDir.path()).entryList(QDir::Files);
        if (!written.isEmpty())
            QVERIFY(after.contains(written));
        else
            QCOMPARE(after, before);
    }

    void whatIsWritten()
    {
        TDataSet ds;
        QVERIFY(LoadTableFile(path("Karte.tqf"), ds));
        ds.Open();
        QCOMPARE(ds.RecordCount(), 3);
        QCOMPARE(ds.FieldNames(), QStringList({"Name", "Preis", "Vegan", "Seit"}));
        QCOMPARE(ds.AsString(0), QString("Kaffee"));
        QCOMPARE(ds.AsFloat(1), 2.5);
        QCOMPARE(ds.AsString(3), QString("2020-03-01"));
        QVERIFY(qmtest::ReadBytes(path("aus.csv")).startsWith("\xEF\xBB\xBFName;Preis;Vegan;Seit\r\nKaffee;2,5;WAHR;"));
        QVERIFY(qmtest::ReadBytes(path("plain.csv")).startsWith("Name,Preis,Vegan,Seit\r\nKaffee,2.5,true,"));
        QVERIFY(qmtest::ReadBytes(path("plain.csv")).contains("\r\nTee; grün,1.8,false,2021-04-15\r\n"));
    }

    void sqliteDatabase()
    {
        const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
        if (sqlite3.isEmpty())
            QM_SKIP_MISSING("sqlite3 is not installed");
        QProcess p;
        p.start(sqlite3, {path("verein.db"), "CREATE TABLE mitglieder(name TEXT, beitrag REAL, aktiv BOOLEAN);"
                                             "INSERT INTO mitglieder VALUES('Anna', 24.5, 1), ('Bernd', 12, 0);"
                                             "CREATE TABLE termine(tag TEXT);"});
        QVERIFY(p.waitForFinished() && p.exitCode() == 0);
        TRun r = run({"--import-table", path("verein.db"), path("Mitglieder.tqf")});
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains("mitglieder, termine"), qPrintable(r.Err));
        r = run({"--import-table", "--table", "mitglieder", path("verein.db"), path("Mitglieder.tqf")});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        TTableData t;
        QVERIFY(LoadTableData(path("Mitglieder.tqf"), t));
        QCOMPARE(t.Columns[2].Kind, ckBoolean);
        QCOMPARE(t.Rows[1][1].Number, 12.0);
    }

    // An imported table replaces one of the example: the next build copies it.
    void nextBuildCopiesTheTable()
    {
        QTemporaryDir project;
        QVERIFY(qmtest::CopyTree(SRCDIR "/../../examples/Beispiel", project.path()));
        write("laender.csv", "Kuerzel;Staat;Hauptstadt;Einwohner;EU\r\nDK;Dänemark;Kopenhagen;5,9;Ja\r\n");
        TRun r = run({"--import-table", "--replace", path("laender.csv"), project.filePath("daten/laender.tqf")});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        r = run({project.filePath("Beispiel.tpr")});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        const QByteArray copied = qmtest::ReadBytes(project.filePath("website/tqf/laender.tqf"));
        QCOMPARE(copied, qmtest::ReadBytes(project.filePath("daten/laender.tqf")));
        QVERIFY(copied.contains("Dänemark"));
    }
};

QM_TEST_MAIN(TestTableTool)
#include "tst_tabletool.moc"

/*
 * Parses the table actions of quillmere-build and runs them without opening a project.
 * RunTableTool walks the arguments once into a TTableToolCall and rejects bad or mixed options
 * through usage, with exit status 2. It then hands the call to runImport or runExport. These
 * report failures through fail, with status 1, and print a summary line on success. Import checks
 * the target's name and folder before it reads the source. Export loads a table file and writes it
 * as CSV in one of two styles.
 */
#include "cli/tabletool.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "data/sqlinfo.h"
#include "data/tabledata.h"
#include "data/tableimport.h"

namespace {

// IsTableToolCall and the parser both match these exact strings, so changing the spelling changes
// both the routing and the parsing.
const QString ImportOption = QStringLiteral("--import-table");
const QString ExportOption = QStringLiteral("--export-table");

// The parsed command line. An empty string means the option was not given: runImport then leaves
// the job's own default in place, and runExport takes the German style.
struct TTableToolCall {
    QString Action;
    // Every argument that is not an option, in the order given; exactly two are required, the
    // source first and the target second.
    QStringList Files;
    QString Separator;
    QString Encoding;
    QString Decimal;
    QString SqliteTable;
    bool NoHeader = false;
    bool Replace = false;
};

// Names the detected encoding for the summary line; any value other than the two named ones reads
// as UTF-8.
QString encodingName(TTextEncoding e)
{
    switch (e) {
    case TTextEncoding::Windows1252: return QStringLiteral("Windows-1252");
    case TTextEncoding::Utf16: return QStringLiteral("UTF-16");
    default: return QStringLiteral("UTF-8");
    }
}

// A tab has no visible form, so it is spelled out; any other separator is shown between German
// quotation marks, so ';' gives „;“.
QString separatorName(QChar c)
{
    return c == QLatin1Char('\t') ? QStringLiteral("Tabulator") : QStringLiteral("„") + c + QStringLiteral("“");
}

// Runtime failure: one line on err, flushed at once so it is written before the process ends, and
// exit status 1.
int fail(QTextStream& err, const QString& text)
{
    err << text << '\n';
    err.flush();
    return 1;
}

// Wrong call: the message plus a pointer to --help, with exit status 2.
int usage(QTextStream& err, const QString& text)
{
    err << text << '\n' << QStringLiteral("Hilfe: quillmere-build --help") << '\n';
    err.flush();
    return 2;
}

// Fills a TImportJob from the call, checks the target, reads and converts the source, writes the
// .tqf file and prints what was detected and chosen.
int runImport(const TTableToolCall& call, QTextStream& out, QTextStream& err)
{
    TImportJob job;
    job.SourceFile = call.Files[0];
    job.SqliteTable = call.SqliteTable;
    job.FirstRowNames = !call.NoHeader;
    // Only the first character of the value is used; the parser has already limited the value to ;
    // , | or tab.
    if (!call.Separator.isEmpty())
        job.Separator = call.Separator == QLatin1String("tab") ? QLatin1Char('\t') : call.Separator[0];
    // An empty value keeps the job's default encoding, which lets the import detect it.
    if (call.Encoding == QLatin1String("utf-8"))
        job.Encoding = TTextEncoding::Utf8;
    else if (call.Encoding == QLatin1String("windows-1252"))
        job.Encoding = TTextEncoding::Windows1252;
    // The words komma and punkt map to the decimal character; no value keeps the job's default.
    if (call.Decimal == QLatin1String("komma"))
        job.Decimal = QLatin1Char(',');
    else if (call.Decimal == QLatin1String("punkt"))
        job.Decimal = QLatin1Char('.');

    // The target first: nothing is read for a name that cannot be written.
    const QFileInfo target(call.Files[1]);
    // suffix() is the part after the last dot and the comparison is case-sensitive, so 'x.tqf'
    // passes while 'x.TQF' and 'x.tqf.bak' do not.
    if (target.suffix() != QLatin1String("tqf"))
        return fail(err, QStringLiteral("Die Zieldatei „%1“ muss auf „.tqf“ enden.").arg(call.Files[1]));
    // completeBaseName keeps everything before the last dot, so 'a.b.tqf' gives the table name
    // 'a.b'.
    const QString name = target.completeBaseName();
    if (!target.absoluteDir().exists())
        return fail(err, QStringLiteral("Den Ordner „%1“ gibt es nicht.")
                             .arg(QDir::toNativeSeparators(target.absolutePath())));
    // With --replace and an existing file, only the name itself is checked; otherwise
    // NewTableProblem is also given the target folder.
    QString problem = call.Replace && target.exists() ? NewTableNameProblem(name)
                                                      : NewTableProblem(target.absolutePath(), name);
    if (!problem.isEmpty())
        return fail(err, problem + (target.exists() ? QStringLiteral(" (Ersetzen mit --replace.)") : QString()));

    QString error;
    if (!ReadImport(job, error))
        return fail(err, error);
    TTableData table;
    // BuildImportTable returns the number of cells that do not fit their column's type; any
    // nonzero count stops the run before the file is written.
    if (const int misfits = BuildImportTable(job, table))
        return fail(err, QStringLiteral("%1 Zellen passen nicht zum Typ ihrer Spalte.").arg(misfits));
    if (!WriteTableFile(target.absoluteFilePath(), table, &error))
        return fail(err, error);
    // The summary line gets one of two endings, each of which closes the line with a newline.
    out << QStringLiteral("Tabelle „%1“ geschrieben: %2 Zeilen, %3 Spalten")
               .arg(QDir::toNativeSeparators(target.absoluteFilePath()))
               .arg(table.RowCount())
               .arg(table.ColumnCount());
    // A SQLite source reports its table name instead of the detected separator, encoding and
    // decimal mark.
    if (job.Sqlite)
        out << QStringLiteral(" (SQLite-Tabelle „%1“).").arg(job.SqliteTable) << '\n';
    else
        out << QStringLiteral(" (Trennzeichen %1, %2, Dezimal%3).")
                   .arg(separatorName(job.FoundSeparator), encodingName(job.FoundEncoding),
                        job.FoundDecimal == QLatin1Char(',') ? QStringLiteral("komma") : QStringLiteral("punkt"))
            << '\n';
    // Each column is listed as its name followed by its kind label in brackets; job.Kinds is
    // indexed by the same column numbers as the table.
    QStringList columns;
    for (int c = 0; c < table.ColumnCount(); ++c)
        columns << table.Columns[c].Name + QStringLiteral(" (") + ImportKindLabel(job.Kinds[c]) + QLatin1Char(')');
    out << QStringLiteral("Spalten: ") << columns.join(QStringLiteral(", ")) << '\n';
    out.flush();
    return 0;
}

// Loads the table file and writes it as CSV. Only a separator of ',' selects the plain style; an
// empty separator or ';' gives the German style.
int runExport(const TTableToolCall& call, QTextStream& out, QTextStream& err)
{
    TTableData table;
    QString error;
    if (!LoadTableData(call.Files[0], table, &error))
        return fail(err, error);
    const TCsvStyle style = call.Separator == QLatin1String(",") ? TCsvStyle::Plain : TCsvStyle::German;
    if (!WriteCsvFile(call.Files[1], table, style, &error))
        return fail(err, error);
    out << QStringLiteral("CSV-Datei „%1“ geschrieben: %2 Zeilen, %3 Spalten.")
               .arg(QDir::toNativeSeparators(QFileInfo(call.Files[1]).absoluteFilePath()))
               .arg(table.RowCount())
               .arg(table.ColumnCount())
        << '\n';
    out.flush();
    return 0;
}

}  // namespace

// An action option anywhere in the arguments routes the whole call here, whatever else the
// arguments contain.
bool IsTableToolCall(const QStringList& args)
{
    return args.contains(ImportOption) || args.contains(ExportOption);
}

QString TableToolHelp()
{
    return QStringLiteral(
        "Tabellen (ohne Projekt):\n"
        "  --import-table DATEI ZIEL.tqf\n"
        "                     Macht aus einer CSV- oder TSV-Datei (Trennzeichen,\n"
        "                     Zeichensatz und Dezimaltrennzeichen werden erkannt)\n"
        "                     oder einer Tabelle einer SQLite-Datenbank eine\n"
        "                     Tabellendatei, wie \"Tabelle importieren\" im Editor.\n"
        "                     Datumsangaben werden JJJJ-MM-TT. Bei einem Fehler wird\n"
        "                     nichts geschrieben.\n"
        "  --export-table QUELLE.tqf DATEI.csv\n"
        "                     Schreibt eine Tabellendatei als CSV: UTF-8 mit \";\" und\n"
        "                     Dezimalkomma für deutsche Tabellenkalkulationen, mit\n"
        "                     --separator , als UTF-8 mit \",\" und Dezimalpunkt.\n"
        "\n"
        "Optionen für Tabellen:\n"
        "  --separator ZEICHEN   ; , | oder tab (sonst erkannt)\n"
        "  --encoding utf-8|windows-1252\n"
        "  --decimal komma|punkt\n"
        "  --no-header        Die erste Zeile enthält Daten, keine Spaltennamen.\n"
        "  --table NAME       Die Tabelle der SQLite-Datenbank (bei mehreren).\n"
        "  --replace          Eine vorhandene Tabellendatei ersetzen.\n");
}

// Options may appear in any order, also between the two file names.
int RunTableTool(const QStringList& args, QTextStream& out, QTextStream& err)
{
    TTableToolCall call;
    // Takes the next argument as the option's value and moves i past it; returns false when the
    // option is the last argument.
    auto value = [&](int& i, QString& target) -> bool {
        if (i + 1 >= args.size())
            return false;
        target = args[++i];
        return true;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A second action, even a repeat of the same one, is a usage error.
        if (a == ImportOption || a == ExportOption) {
            if (!call.Action.isEmpty())
                return usage(err, QStringLiteral("Bitte nur eine Aktion angeben."));
            call.Action = a;
        } else if (a == QLatin1String("--separator")) {
            // A missing value and a value outside the list both give the same message.
            if (!value(i, call.Separator) || !QStringList{";", ",", "|", "tab"}.contains(call.Separator))
                return usage(err, QStringLiteral("--separator erwartet ; , | oder tab."));
        } else if (a == QLatin1String("--encoding")) {
            if (!value(i, call.Encoding) || !QStringList{"utf-8", "windows-1252"}.contains(call.Encoding))
                return usage(err, QStringLiteral("--encoding erwartet utf-8 oder windows-1252."));
        } else if (a == QLatin1String("--decimal")) {
            if (!value(i, call.Decimal) || !QStringList{"komma", "punkt"}.contains(call.Decimal))
                return usage(err, QStringLiteral("--decimal erwartet komma oder punkt."));
        } else if (a == QLatin1String("--table")) {
            if (!value(i, call.SqliteTable))
                return usage(err, QStringLiteral("Zu --table fehlt der Name der Tabelle."));
        } else if (a == QLatin1String("--no-header")) {
            call.NoHeader = true;
        } else if (a == QLatin1String("--replace")) {
            call.Replace = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage(err, QStringLiteral("Unbekannte Option \"") + a + QStringLiteral("\"."));
        } else {
            call.Files.append(a);
        }
    }
    // The message names the import when that action was chosen and the export otherwise.
    if (call.Files.size() != 2)
        return usage(err, call.Action == ImportOption
                              ? QStringLiteral("--import-table erwartet die Quelldatei und die Zieldatei (.tqf).")
                              : QStringLiteral("--export-table erwartet die Tabellendatei und die CSV-Datei."));
    // Export accepts only a separator of ; or , and refuses every import-only option, all before
    // any file is touched.
    if (call.Action == ExportOption
        && (!call.Encoding.isEmpty() || !call.Decimal.isEmpty() || !call.SqliteTable.isEmpty() || call.NoHeader
            || call.Replace || (!call.Separator.isEmpty() && call.Separator != ";" && call.Separator != ",")))
        return usage(err, QStringLiteral("--export-table kennt nur --separator ; oder ,."));
    // Any action other than the import option runs the export.
    return call.Action == ImportOption ? runImport(call, out, err) : runExport(call, out, err);
}

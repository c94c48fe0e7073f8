/*
 * Turns a delimited text file or a SQLite table into a typed table, and writes tables back out as
 * CSV. ReadImport fills a TImportJob: a text file is decoded by DecodeText, gets its separator
 * from the job, an Excel hint line or DetectSeparator, is split by ParseCsv, and then gets a
 * decimal mark and column kinds guessed from its cells. A SQLite file goes through readSqlite
 * instead, which takes the kinds from the stored value types. Both paths end with
 * ImportColumnNames. BuildImportTable and ImportCellProblem read the Kinds, Names and FoundDecimal
 * that ReadImport leaves in the job, so they come after it.
 */
#include "data/tableimport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTime>
#include <atomic>
#include <cmath>

#include "base/safefile.h"
#include "data/tabletexts.h"

// Maps each import kind to its display text; a value outside the enum falls back to the text
// label.
QString ImportKindLabel(TImportKind kind)
{
    switch (kind) {
    case ikText: return tabletexts::KindText;
    case ikInteger: return tabletexts::KindInteger;
    case ikNumber: return tabletexts::KindNumber;
    case ikBoolean: return tabletexts::KindBoolean;
    case ikDate: return tabletexts::KindDate;
    }
    return tabletexts::KindText;
}

// Width of the import is the longest of the header and every row, since rows may be ragged. A
// 2-name header with a 4-field row gives 4; BuildImportTable pads shorter rows with empty cells.
int TImportSource::ColumnCount() const
{
    int n = Header.size();
    for (const QStringList& row : Rows)
        n = qMax(n, int(row.size()));
    return n;
}

// ------------------------------------------------------------------ text

QString DecodeText(const QByteArray& bytes, TTextEncoding& encoding)
{
    // A byte-order mark says it all; spreadsheets' "Unicode text" is UTF-16.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        // Only the UTF-8 and the two UTF-16 marks are used here; any other mark falls through to
        // the steps below. On return, `encoding` reports what was used.
        if (*bom == QStringConverter::Utf8 || *bom == QStringConverter::Utf16LE || *bom == QStringConverter::Utf16BE) {
            encoding = *bom == QStringConverter::Utf8 ? TTextEncoding::Utf8 : TTextEncoding::Utf16;
            QStringDecoder decoder(*bom);
            QString text = decoder.decode(bytes);
            // Drops a U+FEFF the decoder left at the start, so the mark does not become part of
            // the first column name.
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            return text;
        }
    }
    // With Auto, UTF-8 is kept only if the bytes decode without error. With Utf8 or Utf16
    // requested and no mark, the bytes are decoded as UTF-8 whatever errors occur, and `encoding`
    // reports Utf8.
    if (encoding == TTextEncoding::Auto || encoding == TTextEncoding::Utf8 || encoding == TTextEncoding::Utf16) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (encoding != TTextEncoding::Auto || !utf8.hasError()) {
            encoding = TTextEncoding::Utf8;
            return text;
        }
    }
    // Windows-1252: Latin-1 with printable characters in 0x80..0x9F.
    static const ushort high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Reached when no UTF mark was found and UTF-8 was not taken, e.g. with Windows1252 requested
    // or with Auto on invalid UTF-8. Each byte becomes exactly one character, so the text has as
    // many characters as there are bytes.
    encoding = TTextEncoding::Windows1252;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        // Bytes below 0x80 and from 0xA0 up keep their own code point; only 0x80..0x9F go through
        // the table, indexed by b - 0x80.
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : ushort(b));
    }
    return text;
}

namespace {

bool lineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// True for a record whose fields are all empty, such as a blank line read as one empty field.
bool allEmpty(const QStringList& fields)
{
    for (const QString& f : fields)
        if (!f.isEmpty())
            return false;
    return true;
}

// Excel's hint line "sep=;" names the separator.
QChar hintedSeparator(QStringView text, int* skip)
{
    // Recognizes only a first line of exactly "sep=" plus one character, followed by a line end or
    // the end of the text; "sep=;x" is no hint.
    if (!text.startsWith(QLatin1String("sep="), Qt::CaseInsensitive) || text.size() < 5)
        return QChar();
    const int end = text.size() == 5 || lineEnd(text[5]) ? 5 : -1;
    if (end < 0)
        return QChar();
    // Moves past CR, LF or CRLF so that *skip points at the first data line: for "sep=;\r\nA;B"
    // the result is ';' and skip is 7.
    int at = end;
    if (at < text.size() && text[at] == QLatin1Char('\r'))
        ++at;
    if (at < text.size() && text[at] == QLatin1Char('\n'))
        ++at;
    if (skip)
        *skip = at;
    return text[4];
}

}  // namespace

// Returns true when the whole text was split, false with the opening line of an unclosed quote in
// *brokenLine. A negative maxRecords reads everything; otherwise it stops after that many records,
// which lets DetectSeparator sample the start. Records whose fields are all empty are dropped
// unless one of them was quoted.
bool ParseCsv(QStringView text, QChar separator, QVector<QStringList>& records, int* brokenLine, int maxRecords)
{
    records.clear();
    const QChar* s = text.data();
    const int n = text.size();
    const QChar quote = QLatin1Char('"');
    // `line` counts physical lines (CRLF, LF or a lone CR) only so that a broken quote can be
    // reported by its line.
    int i = 0, line = 1;
    QStringList fields;
    QString field;
    bool quoted = false;  // a record of empty fields is kept when one of them is quoted
    while (i < n && (maxRecords < 0 || records.size() < maxRecords)) {
        // one field
        field.clear();
        if (s[i] == quote) {
            quoted = true;
            const int startLine = line;
            ++i;
            // Each pass copies the run up to the next quote. A doubled quote adds one literal
            // quote and goes on; a single quote ends the quoted part. Example: "b""c" gives b"c.
            for (;;) {
                int run = i;
                while (i < n && s[i] != quote) {
                    // A CR counts as a line only when no LF follows it, so CRLF is counted once,
                    // by its LF.
                    if (s[i] == QLatin1Char('\n') || (s[i] == QLatin1Char('\r') && (i + 1 >= n || s[i + 1] != QLatin1Char('\n'))))
                        ++line;
                    ++i;
                }
                field.append(s + run, i - run);
                // The end was reached without a closing quote; the rest of the text was swallowed,
                // so the parse fails.
                if (i >= n) {
                    if (brokenLine)
                        *brokenLine = startLine;
                    return false;
                }
                ++i;  // the quote
                if (i < n && s[i] == quote) {
                    field += quote;
                    ++i;
                    continue;
                }
                break;
            }
            // What follows the closing quote belongs to the field, as spreadsheets read it.
            const int run = i;
            while (i < n && s[i] != separator && !lineEnd(s[i]))
                ++i;
            field.append(s + run, i - run);
        } else {
            const int run = i;
            while (i < n && s[i] != separator && !lineEnd(s[i]))
                ++i;
            field = QString(s + run, i - run);
        }
        fields.append(std::move(field));
        // The moved-from field is replaced by a fresh string before the next field is read into
        // it.
        field = QString();
        // A separator that ends the line or the text still closes a field, so "a;\r\n" gives the
        // two fields "a" and "". When data follows, the loop reads the next field of the same
        // record.
        if (i < n && s[i] == separator) {
            ++i;
            if (i >= n || lineEnd(s[i]))
                fields.append(QString());  // a separator at the end of the line ends an empty field
            if (i < n && !lineEnd(s[i]))
                continue;
        }
        // end of the record
        if (i < n && s[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && s[i] == QLatin1Char('\n'))
            ++i;
        ++line;
        // The width is kept to reserve room for the next record, since rows of one file mostly
        // share a width.
        const int width = fields.size();
        // `quoted` keeps a record such as "", a single quoted empty field, which is what CsvBytes
        // writes for a row of empty values.
        if (quoted || !allEmpty(fields))
            records.append(std::move(fields));
        fields = QStringList();
        fields.reserve(width);
        quoted = false;
    }
    return true;
}

// An Excel hint wins. Otherwise the choice is the candidate that cuts the first 50 records most
// evenly into more than one field, then one that cuts no line at all, and finally ';'.
QChar DetectSeparator(QStringView text)
{
    if (const QChar hinted = hintedSeparator(text, nullptr); !hinted.isNull())
        return hinted;
    // The separator that cuts the first records, the header first of all, into
    // the same number of fields (more than one) most often; ties go to the
    // earlier candidate.
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(','), QLatin1Char('|')};
    QChar best;
    double bestScore = -1;
    for (const QChar sep : candidates) {
        QVector<QStringList> records;
        ParseCsv(text, sep, records, nullptr, 50);
        // A record cut off by the sample's end says nothing.
        if (records.size() > 1)
            records.removeLast();
        // `counts` maps each record width to how many records have it; the mode is the most common
        // width, with larger widths winning ties.
        QHash<int, int> counts;
        for (const QStringList& r : records)
            ++counts[r.size()];
        int mode = 0, modeCount = 0;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > modeCount || (it.value() == modeCount && it.key() > mode)) {
                mode = it.key();
                modeCount = it.value();
            }
        if (mode < 2)
            continue;
        // The score is the share of records at the mode width, minus 0.5 when the header has
        // another width. Example: "a;b;c", "1;2;3", "4;5;6" plus a fourth line, which is dropped,
        // give 3 records of width 3 for ';' and a score of 1.0. ',' sees width 1 only and is
        // skipped.
        double score = double(modeCount) / records.size();
        if (records.first().size() != mode)
            score -= 0.5;
        // The comparison is strictly greater, so an equal score keeps the earlier candidate.
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    if (!best.isNull())
        return best;
    // One column: a separator that never cuts a line, so that none is cut.
    for (const QChar sep : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char('|')}) {
        QVector<QStringList> records;
        ParseCsv(text, sep, records, nullptr, 200);
        // Every one of the first 200 records must be a single field. ';' is tried first and is
        // also the last resort.
        if (std::all_of(records.begin(), records.end(), [](const QStringList& r) { return r.size() == 1; }))
            return sep;
    }
    return QLatin1Char(';');
}

// ------------------------------------------------------------------ values

namespace {

// Reads at most maxDigits ASCII digits from i, advancing i, and returns how many were read, with
// their value in `value`. "12345" with a limit of 4 gives 4 and 1234, and leaves i at the 5.
int digitsAt(QStringView s, int& i, int maxDigits, int& value)
{
    int count = 0;
    value = 0;
    while (i < s.size() && count < maxDigits && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
        value = value * 10 + (s[i].unicode() - '0');
        ++i;
        ++count;
    }
    return count;
}

// Leading zeros ("007", "0123", "-01") are codes such as postal codes, not numbers.
bool hasLeadingZero(QStringView t)
{
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    // Needs a 0 followed by another digit: "0.5" and "0" stay numbers, "007" and "-01" do not.
    return i + 1 < t.size() && t[i] == QLatin1Char('0') && t[i + 1].unicode() >= '0' && t[i + 1].unicode() <= '9';
}

// Reads a trimmed cell as a number with the given decimal mark. Cells with a leading zero are
// refused, so such columns stay text.
bool importNumber(QStringView cell, QChar decimal, double& d)
{
    const QStringView t = cell.trimmed();
    return !hasLeadingZero(t) && ParseNumberWith(t, decimal, d);
}

// A number that CellFits also accepts for an integer column.
bool importInteger(QStringView cell, QChar decimal, double& d)
{
    return importNumber(cell, decimal, d) && CellFits(ckInteger, TValue::FromNumber(d));
}

}  // namespace

// Accepts "yyyy-m-d" (four-digit year, one or two digits for month and day) or "d.m.yyyy",
// optionally followed by blanks and "h:mm" or "h:mm:ss", and writes the ISO form to iso. Day,
// month and hour are zero-padded and seconds default to 00, so "3.7.yyyy 9:05" becomes "yyyy-07-03
// 09:05:00". On a bad time the result is false, though iso already holds the date part.
bool ParseDateText(QStringView text, QString& iso)
{
    const QStringView t = text.trimmed();
    int i = 0, a = 0, b = 0, c = 0;
    int year, month, day;
    const int first = digitsAt(t, i, 4, a);
    // The character after the first digits decides the form: '-' after exactly four digits, or '.'
    // after one or two.
    if (first == 4 && i < t.size() && t[i] == QLatin1Char('-')) {
        ++i;
        if (digitsAt(t, i, 2, b) < 1 || i >= t.size() || t[i] != QLatin1Char('-'))
            return false;
        ++i;
        if (digitsAt(t, i, 2, c) < 1)
            return false;
        year = a, month = b, day = c;
    } else if (first >= 1 && first <= 2 && i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        if (digitsAt(t, i, 2, b) < 1 || i >= t.size() || t[i] != QLatin1Char('.'))
            return false;
        ++i;
        if (digitsAt(t, i, 4, c) != 4)
            return false;
        day = a, month = b, year = c;
    } else {
        return false;
    }
    // QDate rejects impossible days, such as a 31st in a 30-day month.
    if (!QDate::isValid(year, month, day))
        return false;
    // Zero-pads a value from 0 to 99 to two digits.
    auto two = [](int v) -> QString {
        const QChar d[2] = {QChar(ushort('0' + v / 10)), QChar(ushort('0' + v % 10))};
        return QString(d, 2);
    };
    iso = QString::number(year).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + two(month)
          + QLatin1Char('-') + two(day);
    if (i == t.size())
        return true;
    // a time after one or more blanks
    if (!t[i].isSpace())
        return false;
    while (i < t.size() && t[i].isSpace())
        ++i;
    int h = 0, m = 0, sec = 0;
    if (digitsAt(t, i, 2, h) < 1 || i >= t.size() || t[i] != QLatin1Char(':'))
        return false;
    ++i;
    // Minutes, and seconds if given, need exactly two digits; the hour may have one.
    if (digitsAt(t, i, 2, m) != 2)
        return false;
    if (i < t.size() && t[i] == QLatin1Char(':')) {
        ++i;
        if (digitsAt(t, i, 2, sec) != 2)
            return false;
    }
    // Anything left after the time fails the whole cell.
    if (i != t.size() || !QTime::isValid(h, m, sec))
        return false;
    iso += QLatin1Char(' ') + two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(sec);
    return true;
}

// Counts cells of the first 5000 rows that parse with only one of ',' and '.'. On a tie, including
// when no cell decides, the mark is the one the separator is not: a ',' separator gives '.', any
// other separator gives ','.
QChar GuessDecimalMark(const TImportSource& source, QChar separator)
{
    // Numbers that read with only one of the marks decide ("2,50", "1.5");
    // "1.234" reads with both and says nothing.
    // The first rows tell (a long file is not read twice over for it).
    int commaOnly = 0, pointOnly = 0;
    const QChar comma = QLatin1Char(','), point = QLatin1Char('.');
    const int sample = qMin(int(source.Rows.size()), 5000);
    for (int r = 0; r < sample; ++r)
        for (const QString& cell : source.Rows[r]) {
            double d;
            const bool c = importNumber(cell, comma, d), p = importNumber(cell, point, d);
            commaOnly += c && !p;
            pointOnly += p && !c;
        }
    if (commaOnly != pointOnly)
        return commaOnly > pointOnly ? comma : point;
    return separator == comma ? point : comma;
}

// Every column starts out allowing each kind, and each non-empty cell clears the kinds it cannot
// be. The bits left are then tried in the order integer, number, boolean, date. A column with no
// non-empty cell, or with no bit left, is text.
QVector<TImportKind> GuessImportKinds(const TImportSource& source, QChar decimal)
{
    const int columns = source.ColumnCount();
    // The kinds every value of a column so far allows, as bits.
    enum : unsigned { bInteger = 1, bNumber = 2, bBoolean = 4, bDate = 8, bAll = 15 };
    QVector<unsigned> allowed(columns, bAll);
    QVector<bool> seen(columns, false);
    QString iso;
    for (const QStringList& row : source.Rows)
        for (int c = 0; c < row.size(); ++c) {
            unsigned& a = allowed[c];
            const QString& cell = row[c];
            // Empty cells say nothing, and a column with no bits left needs no more tests.
            if (!a || cell.trimmed().isEmpty())
                continue;
            seen[c] = true;
            double d;
            // A cell that fails as a number rules out integer too. Only a cell that did read as a
            // number reaches the integer check, so d is always set when it is used there.
            if ((a & bNumber) && !importNumber(cell, decimal, d))
                a &= ~(bNumber | bInteger);
            else if ((a & bInteger) && !CellFits(ckInteger, TValue::FromNumber(d)))
                a &= ~bInteger;
            if ((a & bBoolean) && !ParseTruthWord(cell))
                a &= ~bBoolean;
            if ((a & bDate) && !ParseDateText(cell, iso))
                a &= ~bDate;
        }
    QVector<TImportKind> kinds(columns, ikText);
    for (int c = 0; c < columns; ++c) {
        const unsigned a = allowed[c];
        if (!seen[c])
            kinds[c] = ikText;
        else if (a & bInteger)
            kinds[c] = ikInteger;
        else if (a & bNumber)
            kinds[c] = ikNumber;
        else if (a & bBoolean)
            kinds[c] = ikBoolean;
        else if (a & bDate)
            kinds[c] = ikDate;
    }
    return kinds;
}

// Header names with no problem per NewTableNameProblem are kept, trimmed and NFC-normalized; the
// others are rebuilt from letters, digits and '_'. Uniqueness ignores case: when both pass the
// check, a header "Name", "name" gives "Name" and "name_2", and a further clash gives "_3" and so
// on.
QStringList ImportColumnNames(const QStringList& header, int columns)
{
    QStringList names;
    QSet<QString> taken;
    for (int c = 0; c < columns; ++c) {
        const QString raw = c < header.size() ? header[c].trimmed().normalized(QString::NormalizationForm_C) : QString();
        QString name = raw;
        if (!NewTableNameProblem(raw, true).isEmpty()) {
            // Everything but letters, digits and "_" becomes one "_".
            name.clear();
            // When rebuilt, each run of other characters collapses to one '_' and '_' is stripped
            // at both ends, so "unit price ($)" becomes "unit_price".
            for (const QChar ch : raw) {
                if (ch.isLetterOrNumber() || ch == QLatin1Char('_'))
                    name += ch;
                else if (!name.endsWith(QLatin1Char('_')))
                    name += QLatin1Char('_');
            }
            while (name.startsWith(QLatin1Char('_')))
                name.remove(0, 1);
            while (name.endsWith(QLatin1Char('_')))
                name.chop(1);
            // With nothing usable left, the name is the prefix plus the 1-based column number. A
            // name that starts with a non-letter gets the prefix in front.
            if (name.isEmpty())
                name = tabletexts::ColumnPrefix + QString::number(c + 1);
            else if (!name[0].isLetter())
                name = tabletexts::ColumnPrefix + name;
            // The name is limited to 60 characters; if it still has a problem, a trailing '_' is
            // added.
            name = name.left(60);
            if (!NewTableNameProblem(name, true).isEmpty())
                name += QLatin1Char('_');
        }
        QString unique = name;
        for (int k = 2; taken.contains(unique.toLower()); ++k)
            unique = name.left(60) + QLatin1Char('_') + QString::number(k);
        taken.insert(unique.toLower());
        names.append(unique);
    }
    return names;
}

// ------------------------------------------------------------------ SQLite

bool IsSqliteFile(const QString& fileName)
{
    // Compares the first 16 bytes with the SQLite header string, including its closing NUL byte. A
    // shorter or unreadable file does not match.
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

namespace {

// One connection per call, closed again before the call ends.
class TSqliteConnection {
public:
    // Registers a read-only QSQLITE connection under a name from a process-wide atomic counter, so
    // each object has its own connection name. Whether it opened, and the driver's error text, are
    // kept for the caller.
    explicit TSqliteConnection(const QString& fileName)
        : FName(QStringLiteral("qm_import_") + QString::number(++counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(fileName);
        FOpen = db.open();
        FError = db.lastError().text();
    }
    // The handle lives in its own scope so that no copy of it is alive when removeDatabase runs,
    // which Qt needs to remove a connection cleanly.
    ~TSqliteConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    bool IsOpen() const { return FOpen; }
    QString Error() const { return FError; }
    // Looks the connection up without opening it again.
    QSqlDatabase Db() const { return QSqlDatabase::database(FName, false); }

private:
    static std::atomic<int>& counter()
    {
        static std::atomic<int> c{0};
        return c;
    }
    QString FName;
    bool FOpen = false;
    QString FError;
};

// Quotes a name as an SQL identifier and doubles inner quotes: my"t becomes "my""t".
QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Reads one table into job.Source and sets job.Kinds from the stored value types. The table list
// stays in job.SqliteTables even on failure, so a caller can offer it. With no table named in the
// job, a file with exactly one table uses it, and several tables fail with their list. Rows read
// before an error stay in job.Source.
bool readSqlite(TImportJob& job, QString& error)
{
    const QString shown = QDir::toNativeSeparators(job.SourceFile);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        error = tabletexts::NoSqliteDriver;
        return false;
    }
    TSqliteConnection connection(job.SourceFile);
    if (!connection.IsOpen()) {
        error = tabletexts::SqliteFailed(shown, connection.Error());
        return false;
    }
    QSqlDatabase db = connection.Db();
    QStringList tables = db.tables(QSql::Tables);
    // Internal tables whose names start with sqlite_ are never offered.
    tables.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_")); });
    tables.sort(Qt::CaseInsensitive);
    job.SqliteTables = tables;
    QString table = job.SqliteTable;
    if (tables.isEmpty()) {
        error = db.lastError().isValid() ? tabletexts::SqliteFailed(shown, db.lastError().text())
                                         : tabletexts::SqliteNoTables;
        return false;
    }
    if (table.isEmpty()) {
        if (tables.size() > 1) {
            error = tabletexts::SqliteChooseTable(tables.join(QStringLiteral(", ")));
            return false;
        }
        table = tables.first();
    }
    // The named table must match a listed name exactly, case included.
    if (!tables.contains(table)) {
        error = tabletexts::SqliteNoSuchTable(table);
        return false;
    }
    job.SqliteTable = table;

    // Declared types: a boolean column says so, the rest is told by the values.
    QStringList declared;
    {
        QSqlQuery info(db);
        if (info.exec(QStringLiteral("PRAGMA table_info(") + quotedName(table) + QLatin1Char(')')))
            while (info.next())
                declared.append(info.value(2).toString().toUpper());
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + quotedName(table))) {
        error = tabletexts::SqliteFailed(shown, q.lastError().text());
        return false;
    }
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int c = 0; c < n; ++c)
        job.Source.Header.append(rec.fieldName(c));
    enum : unsigned { sInteger = 1, sNumber = 2, sBit = 4, sText = 8 };
    QVector<unsigned> seen(n, 0);
    while (q.next()) {
        QStringList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            const QVariant v = q.value(c);
            // A NULL becomes an empty cell, which later kind checks skip.
            if (v.isNull()) {
                row.append(QString());
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::ULongLong: {
                const qlonglong x = v.toLongLong();
                row.append(QString::number(x));
                // `seen` collects which sorts of values each column held; sBit marks integers that
                // are 0 or 1.
                seen[c] |= sInteger | (x == 0 || x == 1 ? sBit : 0u);
                break;
            }
            case QMetaType::Double:
                row.append(NumberText(v.toDouble()));
                seen[c] |= sNumber;
                break;
            case QMetaType::QByteArray: {
                QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
                const QString text = utf8.decode(v.toByteArray());
                // A blob is accepted only as valid UTF-8 text; any other blob fails the whole
                // import, naming its column.
                if (utf8.hasError()) {
                    error = tabletexts::SqliteBinary(rec.fieldName(c));
                    return false;
                }
                row.append(text);
                seen[c] |= sText;
                break;
            }
            default:
                row.append(v.toString());
                seen[c] |= sText;
                break;
            }
        }
        job.Source.Rows.append(row);
    }
    // No mark is guessed for SQLite; BuildImportTable and ImportCellProblem will read these cells
    // with '.'.
    job.FoundDecimal = QLatin1Char('.');
    job.Kinds = QVector<TImportKind>(n, ikText);
    for (int c = 0; c < n; ++c) {
        const unsigned s = seen[c];
        // Any text value, or a column of NULLs only, gives text. A column holding only 0 and 1
        // whose declared type contains BOOL gives boolean. Other integer-only columns give
        // integer, and integers mixed with reals give number.
        if (s & sText || !s)
            job.Kinds[c] = ikText;
        else if (declared.value(c).contains(QLatin1String("BOOL")) && s == (sInteger | sBit))
            job.Kinds[c] = ikBoolean;
        else
            job.Kinds[c] = s == sInteger || s == (sInteger | sBit) ? ikInteger : ikNumber;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ the job

bool ReadImport(TImportJob& job, QString& error)
{
    // All outputs are reset first, so a failed read leaves nothing from an earlier read of the
    // same job.
    job.Source = TImportSource();
    job.Kinds.clear();
    job.Names.clear();
    job.SqliteTables.clear();
    const QString shown = QDir::toNativeSeparators(job.SourceFile);
    QFile file(job.SourceFile);
    // A directory or a missing file fails here; the reason text tells a missing file from one that
    // exists but cannot be opened.
    if (!QFileInfo(job.SourceFile).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = tabletexts::CannotRead(shown, QFileInfo::exists(job.SourceFile)
                                                  ? QStringLiteral("kein Zugriff.")
                                                  : QStringLiteral("die Datei gibt es nicht."));
        return false;
    }
    // SQLite is recognized by the file header, not by the extension.
    job.Sqlite = IsSqliteFile(job.SourceFile);
    if (job.Sqlite) {
        file.close();
        if (!readSqlite(job, error))
            return false;
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        // job.Encoding is the request; job.FoundEncoding receives what DecodeText actually used.
        TTextEncoding encoding = job.Encoding;
        const QString text = DecodeText(bytes, encoding);
        job.FoundEncoding = encoding;
        if (text.trimmed().isEmpty()) {
            error = tabletexts::EmptyFile(shown);
            return false;
        }
        // A NUL character marks binary data, such as UTF-16 read as another encoding, and the text
        // is refused.
        if (text.contains(QChar(0))) {
            error = tabletexts::NoTextFile(shown);
            return false;
        }
        int skip = 0;
        const QChar hinted = hintedSeparator(text, &skip);
        // An explicit separator wins, then the file's hint line, then detection.
        job.FoundSeparator = !job.Separator.isNull() ? job.Separator
                             : !hinted.isNull()      ? hinted
                                                     : DetectSeparator(text);
        QVector<QStringList> records;
        int broken = 0;
        // The hint line is skipped even when the job names its own separator. Its line is added
        // back to the reported broken line, so the number matches the file.
        if (!ParseCsv(QStringView(text).mid(hinted.isNull() ? 0 : skip), job.FoundSeparator, records, &broken)) {
            error = tabletexts::BrokenQuote(broken + (hinted.isNull() ? 0 : 1));
            return false;
        }
        if (records.isEmpty()) {
            error = tabletexts::EmptyFile(shown);
            return false;
        }
        // Without FirstRowNames the header stays empty, and ImportColumnNames makes a generated
        // name for every column.
        if (job.FirstRowNames)
            job.Source.Header = records.takeFirst();
        job.Source.Rows = std::move(records);
        job.FoundDecimal = !job.Decimal.isNull() ? job.Decimal : GuessDecimalMark(job.Source, job.FoundSeparator);
        job.Kinds = GuessImportKinds(job.Source, job.FoundDecimal);
    }
    // Both paths end here; ColumnCount also covers rows longer than the header.
    job.Names = ImportColumnNames(job.Source.Header, job.Source.ColumnCount());
    return true;
}

// Returns the message for a cell that will not convert to `kind`, or an empty string. Empty cells
// and text columns never have a problem. It uses the same readers as BuildImportTable, with
// job.FoundDecimal.
QString ImportCellProblem(const TImportJob& job, TImportKind kind, const QString& cell)
{
    if (cell.trimmed().isEmpty() || kind == ikText)
        return QString();
    double d;
    QString iso;
    switch (kind) {
    case ikInteger: return importInteger(cell, job.FoundDecimal, d) ? QString() : tabletexts::NotInteger(cell);
    case ikNumber: return importNumber(cell, job.FoundDecimal, d) ? QString() : tabletexts::NotNumber(cell);
    case ikBoolean: return ParseTruthWord(cell) ? QString() : tabletexts::NotBoolean(cell);
    case ikDate: return ParseDateText(cell, iso) ? QString() : tabletexts::NotDate(cell);
    case ikText: break;
    }
    return QString();
}

// Builds the typed table and returns how many converted cells CellFits rejects for their column.
// Date columns become text columns holding the ISO form. A cell that cannot be converted is kept
// as its text and counted, not dropped. Rows shorter than the column count read as empty cells.
int BuildImportTable(const TImportJob& job, TTableData& table)
{
    table = TTableData();
    const int n = job.Kinds.size();
    for (int c = 0; c < n; ++c) {
        const TImportKind k = job.Kinds[c];
        const TColumnKind kind = k == ikInteger ? ckInteger : k == ikNumber ? ckNumber : k == ikBoolean ? ckBoolean : ckText;
        table.Columns.append(TTableColumn{job.Names.value(c), kind});
    }
    // A job without a found mark reads numbers with '.'.
    const QChar decimal = job.FoundDecimal.isNull() ? QLatin1Char('.') : job.FoundDecimal;
    int misfits = 0;
    QString iso;
    table.Rows.reserve(job.Source.Rows.size());
    for (const QStringList& row : job.Source.Rows) {
        QVector<TValue> record(n);
        for (int c = 0; c < n; ++c) {
            const QString cell = c < row.size() ? row[c] : QString();
            const TImportKind k = job.Kinds[c];
            TValue& v = record[c];
            if (k == ikText) {
                v = TValue::FromText(cell);
                continue;
            }
            // Empty cells of non-text columns keep the value record(n) made for them, except that
            // a date column keeps the empty text.
            if (cell.trimmed().isEmpty()) {
                if (k == ikDate)
                    v = TValue::FromText(cell);
                continue;
            }
            double d;
            if (k == ikDate) {
                // A cell that does not read as a date keeps its raw text.
                v = TValue::FromText(ParseDateText(cell, iso) ? iso : cell);
            } else if (k == ikBoolean) {
                const auto b = ParseTruthWord(cell);
                v = b ? TValue::FromBool(*b) : TValue::FromText(cell);
            } else if (importNumber(cell, decimal, d)) {
                // d == 0 maps -0 to 0, so a "-0" cell does not become a negative zero.
                v = TValue::FromNumber(d == 0 ? 0.0 : d);
            } else {
                v = TValue::FromText(cell);
            }
            // This counts, for example, a text kept in a number column, or a number that CellFits
            // rejects for an integer column.
            misfits += !CellFits(table.Columns[c].Kind, v);
        }
        table.Rows.append(std::move(record));
    }
    return misfits;
}

// ------------------------------------------------------------------ export

QByteArray CsvBytes(const TTableData& table, TCsvStyle style)
{
    // German style writes ';', a decimal comma, the German truth words and a UTF-8 byte-order
    // mark; the other style writes ',', '.', "true" and "false" with no mark. Lines end in CRLF,
    // and the header row of column names is always written.
    const bool german = style == TCsvStyle::German;
    const QChar sep = german ? QLatin1Char(';') : QLatin1Char(',');
    QString out;
    out.reserve(64 + table.RowCount() * qMax(1, table.ColumnCount()) * 10);
    auto field = [&](const QString& text) {
        // A field is quoted when it holds the separator, a quote or a line break, or starts or
        // ends with whitespace, so that ParseCsv reads it back unchanged. Inner quotes are
        // doubled.
        const bool quote = text.contains(sep) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
                           || text.contains(QLatin1Char('\r'))
                           || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
        if (!quote) {
            out += text;
            return;
        }
        out += QLatin1Char('"');
        out += QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out += QLatin1Char('"');
    };
    for (int c = 0; c < table.ColumnCount(); ++c) {
        if (c)
            out += sep;
        field(table.Columns[c].Name);
    }
    out += QLatin1String("\r\n");
    for (const QVector<TValue>& row : table.Rows) {
        // A line of empty fields would be taken for no line at all.
        if (std::all_of(row.begin(), row.end(), [](const TValue& v) {
                return v.IsNull() || (v.Kind == TValue::vkString && v.Text.isEmpty());
            }))
            out += QLatin1String("\"\"");
        for (int c = 0; c < row.size(); ++c) {
            if (c)
                out += sep;
            const TValue& v = row[c];
            switch (v.Kind) {
            // A null writes nothing between separators.
            case TValue::vkNull: break;
            case TValue::vkString: field(v.Text); break;
            case TValue::vkNumber: {
                // Numbers are never quoted; the German decimal comma cannot clash with the ';'
                // separator.
                QString t = NumberText(v.Number);
                if (german)
                    t.replace(QLatin1Char('.'), QLatin1Char(','));
                out += t;
                break;
            }
            case TValue::vkBoolean:
                out += german ? QLatin1String(v.Bool ? "WAHR" : "FALSCH") : QLatin1String(v.Bool ? "true" : "false");
                break;
            }
        }
        out += QLatin1String("\r\n");
    }
    return (german ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + out.toUtf8();
}

// Hands the finished bytes to SafeWriteFile with default write options; `error` is passed on to it
// unchanged.
bool WriteCsvFile(const QString& fileName, const TTableData& table, TCsvStyle style, QString* error)
{
    return SafeWriteFile(fileName, {CsvBytes(table, style)}, {}, error);
}

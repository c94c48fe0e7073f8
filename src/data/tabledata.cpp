/*
 * Converts between a table file's text and the editable TTableData model, and checks cells and
 * names for it. Reading runs ParseTableText, then takes the column kinds from the type line via
 * declaredKinds or infers them from DetermineColumnTypes plus a whole-number scan, then turns each
 * token into a TValue. Writing runs TableWriteProblem first and then TableFileText, which writes
 * the type line, the quoted names, one line per row and the column count, before SafeWriteFile
 * stores it. Typed input goes through CellFromText, built on ParseTypedNumber and ParseTruthWord.
 * CellFits decides whether a value matches its column, and the same test drives InvalidCellCount
 * and so the refusal to write.
 */
#include "data/tabledata.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <charconv>
#include <cmath>
#include <string>

#include "base/safefile.h"
#include "data/sqlinfo.h"
#include "data/tablefile.h"
#include "data/tabletexts.h"

namespace {

// The line that carries the column types, ahead of "Array" where both readers
// look for nothing.
const QString TypeLineMark = QStringLiteral("// quillmere-column-types:");
// Indexed by TColumnKind ordinal both when the type line is written and when declaredKinds maps a
// word back to a kind, so the order must stay text, integer, number, boolean as in the enum.
const char* const KindWords[ColumnKindCount] = {"text", "integer", "number", "boolean"};

// Space, no-break space, narrow no-break space and apostrophe group digits with either decimal
// mark; besides them, the other one of "," and "." groups. With "," as decimal, "." groups, and
// with "." as decimal, "," groups.
bool isGroupMark(QChar c, QChar decimal)
{
    if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\''))
        return true;
    return c == (decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
}

}  // namespace

QString ColumnKindLabel(TColumnKind kind)
{
    switch (kind) {
    case ckText: return tabletexts::KindText;
    case ckInteger: return tabletexts::KindInteger;
    case ckNumber: return tabletexts::KindNumber;
    case ckBoolean: return tabletexts::KindBoolean;
    }
    // Reached only for a value outside the four enumerators.
    return tabletexts::KindText;
}

TFieldType ColumnFieldType(TColumnKind kind)
{
    // Integer and number columns both become ftFloat, since the files write them alike; only the
    // editor keeps the whole-number promise.
    switch (kind) {
    case ckInteger:
    case ckNumber: return ftFloat;
    case ckBoolean: return ftBoolean;
    case ckText: break;
    }
    return ftWideString;
}

QStringList TTableData::ColumnNames() const
{
    QStringList names;
    for (const TTableColumn& c : Columns)
        names.append(c.Name);
    return names;
}

// Indexes row[c] for every column, so each row must be at least as long as Columns;
// TableWriteProblem checks row lengths before it calls this.
int TTableData::InvalidCellCount() const
{
    int count = 0;
    for (const QVector<TValue>& row : Rows)
        for (int c = 0; c < Columns.size(); ++c)
            count += !CellFits(Columns[c].Kind, row[c]);
    return count;
}

bool TTableData::operator==(const TTableData& o) const
{
    // Rows are compared value by value; columns only by name and kind.
    if (Columns.size() != o.Columns.size() || Rows != o.Rows)
        return false;
    for (int c = 0; c < Columns.size(); ++c)
        if (Columns[c].Name != o.Columns[c].Name || Columns[c].Kind != o.Columns[c].Kind)
            return false;
    return true;
}

// ------------------------------------------------------------------ cells

bool ParseNumberWith(QStringView text, QChar decimal, double& value)
{
    // The number is gathered as plain ASCII ("-1234.5e3") and read by
    // from_chars, which reads alike on every locale; imports read it a
    // hundred thousand times, so nothing is allocated for it.
    text = text.trimmed();
    const int n = text.size();
    char small[64];
    std::string big;
    char* plain = small;
    // Each input character adds at most one ASCII character (a leading "+" adds none), so n + 1
    // bytes always suffice; inputs under 64 characters use the stack buffer.
    if (n >= int(sizeof small)) {
        big.resize(size_t(n) + 1);
        plain = big.data();
    }
    int len = 0, i = 0;
    // A leading "+" is dropped and a "-" kept, so "+5" and "5" read alike.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            plain[len++] = '-';
        ++i;
    }
    // The whole part: plain digits, or groups of three after a first group of one to three.
    const int wholeStart = i;
    QChar mark;
    int run = 0, groups = 0, digits = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            plain[len++] = char(c.unicode());
            ++run;
        } else if (isGroupMark(c, decimal) && i > wholeStart && (mark.isNull() || c == mark)) {
            // Each mark closes a run of digits: the first group must hold one to three digits and
            // every later one exactly three. With "," as decimal, "12.345.678" gives runs 2, 3,
            // and then a final run of 3, which the check below accepts.
            if (groups == 0 ? run < 1 || run > 3 : run != 3)
                return false;
            mark = c;
            ++groups;
            run = 0;
        } else {
            break;
        }
    }
    // The group after the last mark must also have three digits, so "1.23" with "," as decimal
    // fails instead of reading as 1.23 or 123.
    if (groups > 0 && run != 3)
        return false;
    // Counts the whole-part digits without the sign; the fraction loop below adds its digits, so
    // ",5" and "5," both pass the digit check.
    digits = len - (len > 0 && plain[0] == '-');
    if (i < n && text[i] == decimal) {
        plain[len++] = '.';
        for (++i; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i, ++digits)
            plain[len++] = char(text[i].unicode());
    }
    // Input without any digit, such as "-", "," or "e5", is rejected here.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        plain[len++] = 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            plain[len++] = char(text[i++].unicode());
        const int expStart = i;
        for (; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i)
            plain[len++] = char(text[i].unicode());
        // An exponent mark needs at least one digit: "1e" and "1e+" fail.
        if (i == expStart)
            return false;
    }
    // Anything left over, as in "12 kg" or a second decimal mark, fails the whole number.
    if (i < n)
        return false;
    const auto res = std::from_chars(plain, plain + len, value, std::chars_format::general);
    // from_chars must consume the whole buffer and the result must be finite, so "1e400" is
    // refused rather than stored as infinity.
    return res.ec == std::errc() && res.ptr == plain + len && std::isfinite(value);
}

bool ParseTypedNumber(QStringView text, double& value)
{
    // A "," anywhere makes it the decimal mark, otherwise "." is. So "1.234,5" gives 1234.5, while
    // "1.234" gives 1.234, "1,234" also gives 1.234, and "1.234.567" fails because the second "."
    // is left over.
    return ParseNumberWith(text, text.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.'), value);
}

std::optional<bool> ParseTruthWord(QStringView text)
{
    static const char* const yes[] = {"ja", "wahr", "true", "1"};
    static const char* const no[] = {"nein", "falsch", "false", "0"};
    // After trimming, the whole text must equal one of the words ignoring case; "1" and "0" count
    // as truth words too.
    const QStringView t = text.trimmed();
    for (const char* w : yes)
        if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* w : no)
        if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

bool CellFits(TColumnKind kind, const TValue& value)
{
    switch (value.Kind) {
    // No value fits every kind except null. A number never fits a text column, and a string fits
    // only a text column.
    case TValue::vkNull: return true;
    case TValue::vkString: return kind == ckText;
    case TValue::vkBoolean: return kind == ckBoolean;
    case TValue::vkNumber:
        if (kind == ckNumber)
            return std::isfinite(value.Number);
        // A number fits an integer column only when it is whole and within ±MaxWholeNumber: 2.0
        // fits, while 2.5 fits only ckNumber and 1e17 fits only ckNumber.
        return kind == ckInteger && std::floor(value.Number) == value.Number
               && std::fabs(value.Number) <= MaxWholeNumber;
    }
    return false;
}

TValue CellFromText(TColumnKind kind, const QString& typed)
{
    // Text columns keep the input exactly, blanks included; other kinds treat blank input as no
    // value.
    if (kind == ckText)
        return TValue::FromText(typed);
    if (typed.trimmed().isEmpty())
        return TValue();
    if (kind == ckBoolean) {
        if (const auto b = ParseTruthWord(typed))
            return TValue::FromBool(*b);
        // An unrecognised truth word stays as text, which CellFits then reports as not fitting.
        return TValue::FromText(typed);
    }
    double d;
    if (ParseTypedNumber(typed, d)) {
        // d == 0 turns -0.0 into 0.0, so "-0" is stored and shown as 0.
        const TValue v = TValue::FromNumber(d == 0 ? 0.0 : d);
        // A parsed number that does not fit, such as "2,5" in an integer column, falls through and
        // is kept as the typed text.
        if (CellFits(kind, v))
            return v;
    }
    return TValue::FromText(typed);
}

QString CellText(const TValue& value)
{
    if (value.Kind == TValue::vkBoolean)
        return value.Bool ? tabletexts::TrueWord : tabletexts::FalseWord;
    return ValueText(value);
}

QString CellProblem(TColumnKind kind, const TValue& value)
{
    // The message is chosen by the column kind, and it quotes the cell as CellText shows it, so a
    // truth value appears with the words from tabletexts.
    if (CellFits(kind, value))
        return QString();
    const QString text = CellText(value);
    switch (kind) {
    case ckInteger: return tabletexts::NotInteger(text);
    case ckNumber: return tabletexts::NotNumber(text);
    case ckBoolean: return tabletexts::NotBoolean(text);
    case ckText: break;
    }
    return tabletexts::NotText(text);
}

// ------------------------------------------------------------------ names

QString NewTableNameProblem(const QString& typed, bool column)
{
    Q_UNUSED(column);  // tables and columns follow one rule today
    static const int MaxLength = 64;
    static const QSet<QString> keywords{
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
        QStringLiteral("AND"),    QStringLiteral("OR"),       QStringLiteral("NOT"),  QStringLiteral("ORDER"),
        QStringLiteral("BY"),     QStringLiteral("ASC"),      QStringLiteral("DESC"), QStringLiteral("AS"),
        QStringLiteral("IS"),     QStringLiteral("NULL"),     QStringLiteral("TRUE"), QStringLiteral("FALSE"),
    };
    // The name is NFC-normalised before every check, so a composed and a decomposed umlaut count
    // alike; the length limit applies to the normalised UTF-16 length.
    const QString name = typed.normalized(QString::NormalizationForm_C);
    if (name.isEmpty())
        return tabletexts::NameEmpty;
    if (name.size() > MaxLength)
        return tabletexts::NameTooLong(MaxLength);
    // isLetter and isLetterOrNumber follow Unicode categories, so non-ASCII letters pass; only "_"
    // is allowed besides them, and a digit or "_" cannot start a name.
    if (!name[0].isLetter())
        return tabletexts::NameFirstLetter;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return tabletexts::NameBadChar(c);
    // Keywords are compared after upper-casing, so "select" or "Order" are refused as well.
    if (keywords.contains(name.toUpper()))
        return tabletexts::NameKeyword(name);
    return QString();
}

QString NewTableProblem(const QString& folder, const QString& name)
{
    const QString problem = NewTableNameProblem(name);
    if (!problem.isEmpty())
        return problem;
    // Both sides are NFC-normalised and compared ignoring case against every file of the folder,
    // hidden and system files included, so any existing file of that name blocks a new table, not
    // only table files.
    const QString file = TableFileName(name.normalized(QString::NormalizationForm_C));
    for (const QString& existing : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (existing.normalized(QString::NormalizationForm_C).compare(file, Qt::CaseInsensitive) == 0)
            return tabletexts::TableExists(name);
    return QString();
}

// ------------------------------------------------------------------ reading

namespace {

// The kinds named by the type line, when it names one for every column.
QVector<TColumnKind> declaredKinds(const QString& text, int arrayAt, int columns)
{
    // Searching backwards from the first "Array" means only a type line ahead of it counts, and of
    // several the last one wins.
    const int at = text.lastIndexOf(TypeLineMark, arrayAt);
    if (at < 0)
        return {};
    int end = text.indexOf(QLatin1Char('\n'), at);
    // The word list ends at the line feed, or at "Array" when no line feed comes first.
    if (end < 0 || end > arrayAt)
        end = arrayAt;
    const QStringList words = text.mid(at + TypeLineMark.size(), end - at - TypeLineMark.size())
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Empty parts are skipped, then the count must equal the column count and each trimmed word
    // must be one of KindWords exactly, in lower case. Any mismatch returns empty, and the kinds
    // are then inferred from the values.
    if (words.size() != columns)
        return {};
    QVector<TColumnKind> kinds;
    for (const QString& w : words) {
        int k = 0;
        while (k < ColumnKindCount && w.trimmed() != QLatin1String(KindWords[k]))
            ++k;
        if (k == ColumnKindCount)
            return {};
        kinds.append(TColumnKind(k));
    }
    return kinds;
}

}  // namespace

bool TableDataFromText(const QString& text, TTableData& table)
{
    // Reset first, so a failed read leaves an empty table rather than a half-filled one.
    table = TTableData();
    TTableText parsed;
    if (!ParseTableText(text, parsed))
        return false;
    const int n = parsed.ColumnCount;
    QVector<TColumnKind> kinds = declaredKinds(text, text.indexOf(QLatin1String("Array")), n);
    const int cells = parsed.Kinds.size();
    if (kinds.isEmpty()) {
        // As both engines see the column; numbers that are all whole stay whole.
        const QVector<TColumnType> types = DetermineColumnTypes(parsed);
        for (int col = 0; col < n; ++col) {
            // A numeric column starts as ckInteger, and the loop below turns it into ckNumber as
            // soon as one cell is not whole. A column holding 1, 2 and 2.5 becomes a number
            // column, and a value beyond MaxWholeNumber does the same.
            TColumnKind kind = types[col].DataType == ftBoolean ? ckBoolean
                               : types[col].DataType == ftFloat ? ckInteger
                                                                : ckText;
            // Starts at n + col to skip the name row and steps by n to visit only this column's
            // cells.
            for (int i = n + col; kind == ckInteger && i < cells; i += n) {
                double d = 0;
                if (parsed.Kinds[i] == tvNumber && ParseNumber(parsed.Values[i], d)
                    && !CellFits(ckInteger, TValue::FromNumber(d)))
                    kind = ckNumber;
            }
            kinds.append(kind);
        }
    }
    for (int col = 0; col < n; ++col)
        table.Columns.append(TTableColumn{parsed.Values[col], kinds[col]});
    table.Rows.reserve((cells - n) / n);
    for (int row = n; row < cells; row += n) {
        QVector<TValue> record(n);
        for (int col = 0; col < n; ++col) {
            const int i = row + col;
            const TTableValueKind kind = parsed.Kinds[i];
            const QString& token = parsed.Values[i];
            // A null token keeps the default TValue, which is no value and fits every kind.
            if (kind == tvNull)
                continue;
            // A cell of another kind stays text, as the engines read it; in a
            // declared column it is shown as not fitting.
            if (kinds[col] == ckText || (kind == tvString) || (kind == tvBoolean) != (kinds[col] == ckBoolean)) {
                record[col] = TValue::FromText(token);
            } else if (kind == tvBoolean) {
                // The tokenizer marks a value as a truth value only for "true" or "false", so this
                // one comparison covers both.
                record[col] = TValue::FromBool(token == QLatin1String("true"));
            } else {
                double d = 0;
                // The result is not checked because ParseTableText already accepted this token as
                // a number. A non-whole number in a declared integer column is kept and shows as
                // not fitting.
                ParseNumber(token, d);
                record[col] = TValue::FromNumber(d);
            }
        }
        table.Rows.append(std::move(record));
    }
    return true;
}

bool LoadTableData(const QString& fileName, TTableData& table, QString* error)
{
    table = TTableData();
    const QFileInfo info(fileName);
    QString text;
    if (!info.isFile() || !ReadTableFileText(fileName, text)) {
        if (error)
            *error = tabletexts::CannotRead(QDir::toNativeSeparators(fileName),
                                            info.exists() ? QStringLiteral("kein Zugriff.")
                                                          : QStringLiteral("die Datei gibt es nicht."));
        return false;
    }
    if (!TableDataFromText(text, table)) {
        if (error)
            *error = tabletexts::NotATable(QDir::toNativeSeparators(fileName));
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ writing

void AppendNumberText(QString& out, double value)
{
    // Whole numbers a double holds exactly, and others from 1e-6 to 1e21 in
    // their shortest fixed form, are what NumberText gives, written without
    // its detours; the rest goes through it.
    char buf[64];
    const double a = std::fabs(value);
    std::to_chars_result res{};
    // Zero is handled first, so -0.0 is written as "0".
    if (value == 0) {
        out += QLatin1Char('0');
        return;
    }
    // Whole values up to MaxWholeNumber are written as integers: 42.0 gives "42". Fractions from
    // 1e-6 up to MaxWholeNumber use the shortest fixed form that reads back the same, so 0.1 gives
    // "0.1". Everything else, including very small or very large values and non-finite ones, goes
    // to NumberText.
    if (a <= MaxWholeNumber && std::floor(value) == value)
        res = std::to_chars(buf, buf + sizeof buf, qint64(value));
    else if (a >= 1e-6 && a < MaxWholeNumber)
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    else {
        out += NumberText(value);
        return;
    }
    out += QLatin1String(buf, int(res.ptr - buf));
}

namespace {

void appendQuoted(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    const int n = text.size();
    // Most texts need no escape and go in one piece.
    int plain = 0;
    // The scan stops at the first quote, backslash or carriage return. Line feeds, tabs and other
    // characters are written as they are, since the readers take raw characters inside quotes.
    while (plain < n && text[plain] != QLatin1Char('"') && text[plain] != QLatin1Char('\\') && text[plain] != QLatin1Char('\r'))
        ++plain;
    out.append(text.constData(), plain);
    for (int i = plain; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            // both readers turn "\n" back into a carriage return and a line feed
            out += QLatin1String("\\n");
            ++i;
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

void appendValue(QString& out, const TValue& v)
{
    switch (v.Kind) {
    case TValue::vkNull: out += QLatin1String("null"); break;
    case TValue::vkString: appendQuoted(out, v.Text); break;
    case TValue::vkNumber: AppendNumberText(out, v.Number); break;
    case TValue::vkBoolean: out += QLatin1String(v.Bool ? "true" : "false"); break;
    }
}

}  // namespace

QString TableFileText(const TTableData& table)
{
    QString out;
    out.reserve(64 + table.RowCount() * qMax(1, table.ColumnCount()) * 12);
    // The type line comes first, ahead of "Array", where declaredKinds looks for it.
    out += TypeLineMark;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        // The first word is preceded by a space and the rest by ", ", matching the split-and-trim
        // in declaredKinds.
        out += QLatin1String(c ? ", " : " ");
        out += QLatin1String(KindWords[table.Columns[c].Kind]);
    }
    out += QLatin1String("\r\nvar tabelle = new Array(\r\n  ");
    for (int c = 0; c < table.ColumnCount(); ++c) {
        if (c)
            out += QLatin1String(", ");
        appendQuoted(out, table.Columns[c].Name);
    }
    // Every value, names included, is followed by a comma, so the column count closes the list.
    // Two columns with one row give "a", "b", then 1, "x", then 2);.
    out += QLatin1String(",\r\n");
    for (const QVector<TValue>& row : table.Rows) {
        out += QLatin1String("  ");
        for (const TValue& v : row) {
            appendValue(out, v);
            out += QLatin1String(", ");
        }
        // Only the trailing space is cut; the comma stays and separates this row from the next
        // value or from the count.
        out.chop(1);
        out += QLatin1String("\r\n");
    }
    out += QLatin1String("  ") + QString::number(table.ColumnCount()) + QLatin1String(");\r\n");
    return out;
}

QString TableWriteProblem(const TTableData& table)
{
    // The checks run in a fixed order: columns present, then each name valid, then each name
    // unique, then row lengths, then cell fit. Only the first problem is reported.
    if (table.Columns.isEmpty())
        return tabletexts::NoColumns;
    QSet<QString> seen;
    for (const TTableColumn& c : table.Columns) {
        // Names get the same rule as new tables, with column set to true.
        const QString problem = NewTableNameProblem(c.Name, true);
        if (!problem.isEmpty())
            return tabletexts::BadColumnName(c.Name, problem);
        // Duplicates are found on lower-cased names, so "Name" and "name" clash.
        if (seen.contains(c.Name.toLower()))
            return tabletexts::ColumnTwice(c.Name);
        seen.insert(c.Name.toLower());
    }
    // Rows of the wrong length are reported with the no-columns message. This check must come
    // before InvalidCellCount, which indexes each row by column.
    for (const QVector<TValue>& row : table.Rows)
        if (row.size() != table.ColumnCount())
            return tabletexts::NoColumns;
    if (const int invalid = table.InvalidCellCount())
        return tabletexts::InvalidCells(invalid);
    return QString();
}

bool WriteTableFile(const QString& fileName, const TTableData& table, QString* error)
{
    const QString problem = TableWriteProblem(table);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // The UTF-8 byte order mark goes ahead of the UTF-8 text; ReadTableFileText removes it again
    // when reading.
    return SafeWriteFile(fileName, {QByteArrayView("\xEF\xBB\xBF"), TableFileText(table).toUtf8()}, {}, error);
}

/*
 * Parses the table file format, an "Array(" list of column names, then cells row by row, then the
 * column count, into a flat token list with a kind per token. DetermineColumnTypes,
 * FillTableDataSet and tableJson all walk that list with the column count as stride, and the first
 * ColumnCount entries are always the names. ReadTableFileText turns the file bytes into text, and
 * LoadTableFile chains reading, parsing and filling a TDataSet. TableScriptText and
 * WriteTableScript turn the same text into an ASCII script for the browser library: a JSON form
 * when the text parses, or the raw text when it does not.
 */
#include "data/tablefile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

bool ParseTableText(const QString& text, TTableText& table)
{
    table = TTableText();
    const int arrayAt = text.indexOf(QLatin1String("Array"));
    if (arrayAt < 0)
        return false;
    // The search starts after the five letters of "Array". The list ends at the last ")" in the
    // whole text, so a ")" inside a string earlier on does not end it.
    const int open = text.indexOf(QLatin1Char('('), arrayAt + 5);
    const int close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return false;

    QStringList& values = table.Values;
    QVector<TTableValueKind> kinds;
    QString token;
    bool quoted = false;     // the current value was a string
    bool afterQuote = false; // a string ended; only blanks may follow before ","
    // Called at every "," and once at the end. An unquoted token must be true, false, null or a
    // number, or the whole parse fails; an unquoted token is kept as written, not converted.
    auto finish = [&]() -> bool {
        if (quoted) {
            values.append(token);
            kinds.append(tvString);
        } else {
            if (token == QLatin1String("true") || token == QLatin1String("false"))
                kinds.append(tvBoolean);
            else if (token == QLatin1String("null"))
                kinds.append(tvNull);
            else {
                double d;
                if (!ParseNumber(token, d))
                    return false;
                kinds.append(tvNumber);
            }
            values.append(token);
        }
        token.clear();
        quoted = afterQuote = false;
        return true;
    };

    const QChar* s = text.constData();
    for (int i = open + 1; i < close; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char(',')) {
            if (!finish())
                return false;
        } else if (c.isSpace() || c == QLatin1Char('\\')) {
            continue;
        } else if (afterQuote || (!token.isEmpty() && (c == QLatin1Char('"') || c == QLatin1Char('\'')))) {
            return false;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Either quote character can open a string, and the same one closes it. A backslash
            // takes the next character literally, except that "\n" becomes CR LF: so \" gives a
            // quote and \t gives "t".
            int j = i + 1, run = j;
            while (j < close && s[j] != c) {
                if (s[j] == QLatin1Char('\\') && j + 1 < close) {
                    token += QStringView(s + run, j - run);
                    if (s[j + 1] == QLatin1Char('n'))
                        token += QLatin1String("\r\n");
                    else
                        token += s[j + 1];
                    j += 2;
                    run = j;
                } else {
                    ++j;
                }
            }
            // A string without its closing quote before the final ")" makes the text no table.
            if (j >= close)
                return false;
            token += QStringView(s + run, j - run);
            quoted = afterQuote = true;
            // Set to the closing quote; the loop's ++i then moves past it.
            i = j;
        } else {
            // a run of plain characters in one piece
            int j = i + 1;
            while (j < close && s[j] != QLatin1Char(',') && s[j] != QLatin1Char('\\') && s[j] != QLatin1Char('"')
                   && s[j] != QLatin1Char('\'') && !s[j].isSpace())
                ++j;
            token += QStringView(s + i, j - i);
            // Set to the last plain character, so the loop's ++i lands on the character that
            // stopped the run.
            i = j - 1;
        }
    }
    if (!finish())
        return false;

    // The last value is the column count; the names come first and the cells
    // fill whole rows.
    const QString& last = values.last();
    // The count must be an unquoted token of ASCII digits only: "2" is accepted, "2.0" or "+2" are
    // not. values is never empty here, because finish appended at least this token.
    bool ok = !last.isEmpty() && kinds.last() == tvNumber;
    for (QChar c : last)
        ok = ok && c.isDigit() && c.unicode() < 128;
    const qint64 n = ok ? last.toLongLong(&ok) : 0;
    const qint64 before = values.size() - 1;
    // With n names and n columns per row, every value before the count must fill whole rows. Two
    // names, four cells and a count of 2 give 6 values before the count, which divides evenly.
    if (!ok || n < 1 || n > before || before % n != 0)
        return false;
    for (int i = 0; i < n; ++i)
        if (kinds[i] != tvString)
            return false;
    // The count is removed from Kinds but stays in Values, so Values holds one more entry than
    // Kinds; the walks therefore bound themselves by Kinds.size().
    kinds.removeLast();
    table.Kinds = kinds;
    table.ColumnCount = int(n);
    return true;
}

QVector<TColumnType> DetermineColumnTypes(const TTableText& table)
{
    const int n = table.ColumnCount;
    QVector<TColumnType> types(n);
    const int cells = table.Kinds.size();
    for (int col = 0; col < n; ++col) {
        TFieldType type = ftUnknown;
        TTableValueKind typeKind = tvNull;
        int width = 0;
        for (int i = n + col; i < cells; i += n) {
            const TTableValueKind kind = table.Kinds[i];
            // The first non-null cell decides the type, and any later non-null cell of another
            // kind turns the column into a wide string.
            if (type == ftUnknown && kind != tvNull) {
                typeKind = kind;
                type = kind == tvString ? ftWideString : (kind == tvBoolean ? ftBoolean : ftFloat);
            } else if (type != ftWideString && type != ftUnknown && kind != tvNull && kind != typeKind) {
                type = ftWideString;
            }
            // The width counts only string-typed cells from the point the column became a string;
            // earlier numbers or truth values are not measured.
            if (type == ftWideString)
                width = std::max(width, int(table.Values[i].size()));
        }
        // A column with no value, or no rows at all, becomes a string of size 32.
        if (type == ftUnknown) {
            type = ftWideString;
            width = 16;
        }
        // Strings get their longest seen length plus 16: cells "ab" and "abcd" give size 20.
        // Numbers and truth values get size 0.
        types[col] = TColumnType{type, type == ftWideString ? width + 16 : 0};
    }
    return types;
}

bool FillTableDataSet(const TTableText& table, TDataSet& dataset)
{
    dataset.ClearDefinitions();
    const int n = table.ColumnCount;
    const QVector<TColumnType> types = DetermineColumnTypes(table);
    for (int col = 0; col < n; ++col)
        dataset.AddFieldDef(table.Values[col], types[col].DataType, types[col].Size);
    dataset.CreateDataSet();
    const int cells = table.Kinds.size();
    for (int row = n; row < cells; row += n) {
        QVector<TValue> record(n);
        for (int col = 0; col < n; ++col) {
            const int i = row + col;
            if (table.Kinds[i] == tvNull)
                continue;
            const QString& text = table.Values[i];
            // Cells follow the column's type, not their own kind, so a number in a mixed column is
            // stored as its token text, e.g. "5".
            switch (types[col].DataType) {
            case ftFloat: {
                double d = 0;
                ParseNumber(text, d);
                record[col] = TValue::FromNumber(d);
                break;
            }
            case ftBoolean:
                record[col] = TValue::FromBool(text == QLatin1String("true"));
                break;
            default:
                record[col] = TValue::FromText(text);
                break;
            }
        }
        dataset.AppendRecord(std::move(record));
    }
    dataset.Close();
    return true;
}

bool LoadTableText(const QString& text, TDataSet& dataset)
{
    TTableText table;
    if (ParseTableText(text, table))
        return FillTableDataSet(table, dataset);
    // On a parse failure the old field definitions are cleared too, so the dataset does not keep
    // the previous table's columns.
    dataset.ClearDefinitions();
    return false;
}

bool ReadTableFileText(const QString& fileName, QString& text)
{
    // Only a regular file (a pipe would block for ever) of a sane size.
    QByteArray bytes;
    if (SafeReadFile(fileName, bytes) != TFileRead::Ok)
        return false;
    // encodingForData finds an encoding from a byte order mark or similar signature; without one
    // the bytes are read as UTF-8.
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    // A byte order mark the decoder kept is dropped, so "Array" and the type line are found at
    // their real positions.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return true;
}

bool LoadTableFile(const QString& fileName, TDataSet& dataset)
{
    QString text;
    if (!ReadTableFileText(fileName, text)) {
        dataset.ClearDefinitions();
        return false;
    }
    return LoadTableText(text, dataset);
}

namespace {

const char hexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(QString& out, ushort c)
{
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(hexDigits[(c >> shift) & 0xf]);
}

// A JavaScript string literal in plain ASCII; quote is its quote character.
void appendJsString(QString& out, QStringView text, char quote)
{
    out += QLatin1Char(quote);
    for (QChar qc : text) {
        const ushort c = qc.unicode();
        if (c == ushort(quote) || c == '\\') {
            out += QLatin1Char('\\');
            out += qc;
        } else if (c == '\n') {
            out += QLatin1String("\\n");
        } else if (c == '\r') {
            out += QLatin1String("\\r");
        } else if (c >= 0x20 && c < 0x7f) {
            out += qc;
        } else {
            appendUnicodeEscape(out, c);
        }
    }
    out += QLatin1Char(quote);
}

void appendJsonString(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    for (QChar qc : text) {
        const ushort c = qc.unicode();
        if (c == '"' || c == '\\') {
            out += QLatin1Char('\\');
            out += qc;
        } else if (c < 0x20) {
            appendUnicodeEscape(out, c);
        } else {
            out += qc;
        }
    }
    out += QLatin1Char('"');
}

// The table as JSON: column names, column types and the rows, each value as
// the browser's parser of table files would give it. JSON.parse reads it many
// times faster than a script can take apart the table's own text.
QString tableJson(const TTableText& table)
{
    const int n = table.ColumnCount;
    const QVector<TColumnType> types = DetermineColumnTypes(table);
    QString out;
    out.reserve(table.Values.size() * 8 + 64);
    out += QLatin1String("{\"names\":[");
    for (int col = 0; col < n; ++col) {
        if (col > 0)
            out += QLatin1Char(',');
        appendJsonString(out, table.Values[col]);
    }
    out += QLatin1String("],\"types\":[");
    for (int col = 0; col < n; ++col) {
        if (col > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('"') + FieldTypeName(types[col].DataType) + QLatin1Char('"');
    }
    out += QLatin1String("],\"rows\":[");
    const int cells = table.Kinds.size();
    for (int row = n; row < cells; row += n) {
        if (row > n)
            out += QLatin1Char(',');
        out += QLatin1Char('[');
        for (int col = 0; col < n; ++col) {
            if (col > 0)
                out += QLatin1Char(',');
            const int i = row + col;
            const QString& text = table.Values[i];
            if (table.Kinds[i] == tvNull) {
                out += QLatin1String("null");
            } else if (types[col].DataType == ftFloat) {
                double d = 0;
                ParseNumber(text, d);
                // JSON has no infinity; a number too large for a double reads as one.
                out += std::isinf(d) ? QLatin1String(d < 0 ? "-1e999" : "1e999") : NumberText(d);
            } else if (types[col].DataType == ftBoolean) {
                out += QLatin1String(text == QLatin1String("true") ? "true" : "false");
            } else {
                appendJsonString(out, text);
            }
        }
        out += QLatin1Char(']');
    }
    out += QLatin1String("]}");
    return out;
}

}  // namespace

QString TableScriptText(const QString& tableName, const QString& text)
{
    QString out;
    TTableText table;
    if (ParseTableText(text, table)) {
        const QString json = tableJson(table);
        out.reserve(json.size() + json.size() / 8 + 64);
        out += QLatin1String("tabloq.registerRows(");
        appendJsString(out, tableName, '"');
        out += QLatin1String(", ");
        // The JSON goes into a single-quoted script string, so its double quotes need no escaping,
        // while its backslashes are doubled.
        appendJsString(out, json, '\'');
        out += QLatin1String(");\r\n");
        return out;
    }
    // The library reports a table it cannot read as it does one read over http.
    out.reserve(text.size() + text.size() / 8 + 64);
    out += QLatin1String("tabloq.registerTable(");
    appendJsString(out, tableName, '"');
    out += QLatin1String(", ");
    appendJsString(out, text, '"');
    out += QLatin1String(");\r\n");
    return out;
}

bool WriteTableScript(const QString& tableFile, const QString& scriptFile, const TFileWrite& how, QString* error)
{
    QString text;
    if (!ReadTableFileText(tableFile, text))
        return false;
    // The table name handed to the script is the table file's name with its extension. A read
    // failure returns false without touching error.
    return SafeWriteFile(scriptFile, {TableScriptText(QFileInfo(tableFile).fileName(), text).toLatin1()}, how, error);
}

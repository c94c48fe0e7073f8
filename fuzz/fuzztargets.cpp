/*
 * Fuzz checks for the table file parser, the where evaluation, RTF and rich-text JSON, page files
 * and CSV import. Each returns 0 and calls std::abort when a property fails, which the fuzzer
 * reports as a crash. The properties are round trips (write what was read, read it back and
 * compare) and agreement between two ways to the same result, such as the planned and the plain
 * row walk. FuzzWhere turns its bytes into where sections through TReader and evaluates them
 * against two small tables built once. Oversized inputs return early to keep each run short.
 */
#include "fuzztargets.h"

#include <QString>
#include <QStringList>
#include <cstdlib>

#include "base/helpers.h"
#include "base/tjson.h"
#include "data/sqlevaluate.h"
#include "data/tabledata.h"
#include "data/tablefile.h"
#include "data/tableimport.h"
#include "richtext/richtextjson.h"
#include "pages/htmlwindow.h"
#include "pages/records.h"
#include "persist/documentfile.h"
#include "richtext/rtf.h"
#include "website/rtftohtml.h"

// When parsing succeeds, the data set must fill and match the parse. Values hold the names, then
// the rows, then the count, so n = 2 with two rows gives 2 + 4 + 1 = 7 values and (7 - 1) / 2 - 1
// = 2 rows. When parsing fails, LoadTableText must fail too and leave no fields.
int FuzzTableFile(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TTableText table;
    if (ParseTableText(text, table)) {
        TDataSet ds;
        if (!FillTableDataSet(table, ds))
            std::abort();
        const int n = table.ColumnCount;
        if (ds.FieldCount() != n || ds.RawRecordCount() != (table.Values.size() - 1) / n - 1)
            std::abort();
        ds.Open();
        for (ds.First(); !ds.Eof(); ds.Next())
            for (int f = 0; f < ds.FieldCount(); ++f)
                (void)ds.AsString(f);
    } else {
        TDataSet ds;
        if (LoadTableText(text, ds) || ds.FieldCount() != 0)
            std::abort();
    }
    (void)TableScriptText(QStringLiteral("t.tqf"), text);
    return 0;
}

namespace {

// Two small tables with every kind of column, values that tie and values missing.
const TTableSet& fuzzTables()
{
    // Static, so the pointers kept in the table set stay valid across every fuzz run.
    static TDataSet t, u;
    static TTableSet tables = [] {
        // Four columns and four rows, the trailing 4 being the column count; u has two columns and
        // four rows.
        LoadTableText(QStringLiteral("Array('n','s','b','m', 1,'a',true,'x', 2,'B',null,5, null,null,false,'5', 2,'b',true,null, 4)"), t);
        LoadTableText(QStringLiteral("Array('n','s', 2,'b', 1,'A', null,'', 5,'a', 2)"), u);
        t.Open();
        u.Open();
        TTableSet set;
        set.Names << "t.tqf" << "u.tqf";
        set.DataSets << &t << &u;
        return set;
    }();
    return tables;
}

// Hands out the input one byte at a time and 0 once it is used up, so decoding never reads past
// the end.
struct TReader {
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
    int next() { return At < Size ? Data[At++] : 0; }
    bool more() const { return At < Size; }
};

// Besides real columns, the choices include an unknown table, an unknown column and a bare table
// name, to reach the evaluator's error paths.
QString operand(TReader& r)
{
    static const char* const operands[] = {"t.n", "t.s", "t.b", "t.m", "u.n", "u.s", "x.q", "t.nope", "t"};
    return QString::fromLatin1(operands[r.next() % 9]);
}

// Each byte picks an entry. A condition becomes four keyed entries "3=" to "6=": an operand, an
// operator number below 8, a value type below 9 and a value chosen to suit that type.
QStringList decodeWhere(TReader& r)
{
    static const char* const texts[] = {"a", "B", "", "5", "2024-01-01", "x\"y"};
    static const char* const numbers[] = {"1", "-2.5", "0", "5", "1e3"};
    QStringList w;
    while (r.more()) {
        switch (r.next() % 8) {
        case 0: w << "0"; break;
        case 1: w << "1"; break;
        case 2: w << "2"; break;
        case 3: w << "7"; break;
        case 4: w << "8"; break;
        case 5:
        case 6: {
            w << "3=" + operand(r);
            w << "4=" + QString::number(r.next() % 8);
            const int type = r.next() % 9;
            w << "5=" + QString::number(type);
            QString value;
            switch (type) {
            case ctField: value = operand(r); break;
            case ctNumber: value = QString::fromLatin1(numbers[r.next() % 5]); break;
            case ctBooleanString: value = r.next() % 2 ? "true" : "false"; break;
            default: value = QString::fromLatin1(texts[r.next() % 6]); break;
            }
            w << "6=" + value;
            break;
        }
        // Up to five characters from digits, '=', '.' and 't'.
        default: {  // a raw entry, to meet the odd ones
            const int len = r.next() % 6;
            QString raw;
            for (int i = 0; i < len; ++i)
                raw += QChar(ushort("0123456789=.t"[r.next() % 13]));
            w << raw;
            break;
        }
        }
    }
    return w;
}

// Flattens the result into one string, nulls as "-", each field ending in a comma and each row in
// '|', so two results compare as text, order included.
QString rowsText(TDataSet& ds)
{
    QString s;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int f = 0; f < ds.FieldCount(); ++f)
            s += (ds.IsNull(f) ? QStringLiteral("-") : ds.AsString(f)) + QLatin1Char(',');
        s += QLatin1Char('|');
    }
    return s;
}

}  // namespace

// The first byte holds the flags: bit 0 sets DISTINCT, bit 1 orders by t.s with bit 2 choosing the
// entry "2" or "1", and bit 3 also orders by u.n.
int FuzzWhere(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    TReader r{data, size};
    const int flags = r.next();
    const QStringList original = decodeWhere(r);

    const TTableSet& tables = fuzzTables();
    TSQLInfo info;
    info.SetFlag(IS_ALL);
    info.SetFlag(IS_DISTINCT, flags & 1);
    info.SelectTables = tables.Names;
    if (flags & 2)
        info.OrderSections << "0=t.s" << ((flags & 4) ? "2" : "1");
    if (flags & 8)
        info.OrderSections << "0=u.n";

    QStringList results[2];
    // A fresh evaluation for each walk, because normalising rewrites ev.W in place.
    for (int walk = 0; walk < 2; ++walk) {
        TSQLEvaluation ev;
        ev.Tables = tables;
        ev.W = original;
        ev.O = info.OrderSections;
        if (!ev.W.isEmpty()) {
            QStringList trace;
            NormalizeWhereSections(ev.W, &trace);
            BuildWhereTree(ev.W, 0, ev.Tree, ev.Tables);
            // Where sections that fail to convert are skipped, not treated as a failure.
            if (!ev.Tree.ConversionError.isEmpty())
                return 0;
        }
        TDataSet result;
        BuildResultSet(info, ev, result, walk ? TRowWalk::Naive : TRowWalk::Planned);
        results[walk] << rowsText(result);
    }
    // The two walks must give the same rows in the same order.
    if (results[0] != results[1])
        std::abort();
    return 0;
}

// Raw input goes to the HTML converter only to catch crashes. RTF written from RTF that was read
// must be stable, and valid rich-text JSON must read back equal.
int FuzzRichText(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)RTFToHTML(text, QStringLiteral("T"));

    TCharFormat defaults;
    defaults.Font = QStringLiteral("Arial");
    defaults.Size = 24;
    defaults.Color = 0;
    const QString rtf = WriteRTF(ReadRTF(text), defaults);
    // Compared against the first write, not the input: one pass may normalise, the second must
    // change nothing.
    if (WriteRTF(ReadRTF(rtf), defaults) != rtf)
        std::abort();
    (void)RTFToHTML(rtf, QStringLiteral("T"));

    TRichText content;
    if (ReadRichTextJSON(text, content)) {
        TRichText back;
        if (!ReadRichTextJSON(WriteRichTextJSON(content), back) || back != content)
            std::abort();
    }
    return 0;
}

namespace {
// The page a file's components make, linked by their names as the loader
// links them, and the text it writes.
QString readAndWrite(TJSON& js)
{
    TWHTMLPage page;
    TNameIndexScope names(&page);
    TRecordReader reader(&page);
    reader.ReadList(js, &page);
    // Run after the whole list is read, so that names can refer to components that come later in
    // the file.
    ResolveDocumentReferences(&page);
    TJSON out;
    WriteDocument(out, &page);
    return out.GetJSONString(false);
}
}  // namespace

// Input up to 1 MiB that parses as JSON is read into a page and written out; reading that output
// again must give the same text.
int FuzzPageFile(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    TJSON js;
    if (!js.SetJSONString(DecodeTextFile(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))))
        return 0;
    const QString once = readAndWrite(js);
    TJSON again;
    if (!again.SetJSONString(once) || readAndWrite(again) != once)
        std::abort();
    return 0;
}

int FuzzCsvImport(const uint8_t* data, size_t size)
{
    TTextEncoding encoding = TTextEncoding::Auto;
    const QString text = DecodeText(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
                                    encoding);
    TImportJob job;
    job.FoundSeparator = DetectSeparator(text);
    QVector<QStringList> records;
    if (!ParseCsv(text, job.FoundSeparator, records) || records.isEmpty())
        return 0;
    // The first record is the header and the rest are rows; the guesses follow in this order,
    // since the decimal mark needs the separator and the kinds need the decimal mark.
    job.Source.Header = records.takeFirst();
    job.Source.Rows = records;
    job.FoundDecimal = GuessDecimalMark(job.Source, job.FoundSeparator);
    job.Kinds = GuessImportKinds(job.Source, job.FoundDecimal);
    job.Names = ImportColumnNames(job.Source.Header, job.Source.ColumnCount());
    TTableData table;
    // The guessed types fit every cell, and what is written reads back alike.
    if (BuildImportTable(job, table) != 0 || !TableWriteProblem(table).isEmpty())
        std::abort();
    TTableData back;
    if (!TableDataFromText(TableFileText(table), back) || !(back == table))
        std::abort();
    (void)CsvBytes(table, TCsvStyle::German);
    return 0;
}

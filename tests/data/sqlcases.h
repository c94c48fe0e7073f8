/*
 * Keeps the test data for both engines: literal table file texts, named statement recipes and
 * random statements built with TSQLStatementWriter. It also turns a TDataSet result into a
 * comparable text or JSON. A test writes the tables to a folder with WriteTables, then builds each
 * TCase with Statement, or takes a RandomStatement, and runs it in an engine. RowsText and
 * ResultRows then move the data set's cursor from First to Eof. Cases() and RandomStatement() only
 * refer to tables a to d, the empty table e and, in "missing table", a file that is never written.
 */
#pragma once
// Table files and statements shared by the design-time tests and the browser
// tests, so that both engines answer the same questions.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <functional>

#include "data/dataset.h"
#include "data/sqlinfo.h"

namespace sqlcases {

// Keys are file names and values are the exact file texts. They mix double- and single-quoted
// texts, with and without the "var t = new Array" prefix; the last number is the column count.
// e.tqf has two columns and no rows.
inline QMap<QString, QString> Tables()
{
    return {
        {"a.tqf", "var t = new Array(\"id\", \"name\", \"v\", \"flag\", \"d\",\n"
                  " 1, \"Alice\", 12, true, \"2024-01-05\",\n"
                  " 2, \"bob\", 5, false, \"2023-12-31\",\n"
                  " 3, 'Carl', null, true, \"2024-02-29\",\n"
                  " 4, \"alice\", 20.5, null, null,\n"
                  " 5, null, -3, false, \"2024-01-01\",\n"
                  " 6, \"Dora \\\"D\\\"\", 12, true, \"2022-06-15\",\n"
                  " 7, \"\", 8, false, \"2024-01-05\",\n"
                  " 5);\n"},
        {"b.tqf", "Array('id','y','k', 1,'x1',10, 2,'x2',20, 2,'X2b',30, 4,'x4',null, 9,'x9',40, 3)"},
        // m starts as text, so the numbers in it are texts too
        {"c.tqf", "Array(\"m\",\"w\", \"b\",true, 5,false, \"a\",null, 12,true, null,false, \"5\",true, 2)"},
        // rows that only a DISTINCT by values keeps apart, and texts the
        // statement text must escape
        {"d.tqf", "Array(\"p\",\"q\", \"ab\",\"c\", \"a\",\"bc\", \"a\",\"b\", \"ab\",\"c\", null,\"x\", \"\",\"x\",\n"
                  " null,\"x\", \"Größe \\\"XL\\\")\",\"a\\\\b\", \"zzz\\\" OR d.q > \\\"0\",\"\\\\\", 2)"},
        {"e.tqf", "Array(\"id\",\"z\", 2)"},
    };
}

// Writes the files in key order and stops with false at the first file that can't be opened or
// written.
inline bool WriteTables(const QString& folder)
{
    const auto tables = Tables();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QFile f(QDir(folder).filePath(it.key()));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value().toUtf8()) < 0)
            return false;
    }
    return true;
}

// Build replays the writer calls a user would make in the builder; Name labels the case.
struct TCase {
    const char* Name;
    std::function<void(TSQLStatementWriter&)> Build;
};

// Each call starts from a new writer, so a case can be built any number of times.
inline TSQLStatementWriter Statement(const TCase& c)
{
    TSQLStatementWriter w;
    c.Build(w);
    return w;
}

inline QList<TCase> Cases()
{
    using W = TSQLStatementWriter;
    // Adds the given (file, field) pairs as select fields, then calls AutoFrom so the FROM part
    // comes from those fields' tables.
    auto cols = [](W& w, std::initializer_list<std::pair<const char*, const char*>> fields) {
        for (const auto& f : fields)
            w.AddSelectField(QString::fromUtf8(f.first), QString::fromUtf8(f.second));
        w.AutoFrom();
    };
    // The lambdas capture cols by value, so each case keeps its own copy after Cases() returns.
    return {
        {"star", [](W& w) { w.Star(); w.AddTable("a.tqf"); }},
        {"columns where order", [=](W& w) {
             cols(w, {{"a.tqf", "name"}, {"a.tqf", "v"}});
             w.Where(); w.Condition("a.tqf", "v", coGreater, ctNumber, "6");
             w.OrderBy(); w.OrderByField("a.tqf", "name"); }},
        {"join order desc", [=](W& w) {
             cols(w, {{"a.tqf", "name"}, {"b.tqf", "y"}});
             w.Where(); w.Condition("a.tqf", "id", coEqual, ctField, "b.id");
             w.OrderBy(); w.OrderByField("b.tqf", "y"); w.Desc(); }},
        {"distinct boolean", [=](W& w) { w.Distinct(); cols(w, {{"a.tqf", "flag"}}); }},
        {"text ignores case", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             // The text operand is in capitals while a holds "Alice" and "alice". A
             // case-insensitive comparison matches ids 1 and 4.
             w.Where(); w.Condition("a.tqf", "name", coEqual, ctString, "ALICE"); }},
        {"not before bracket", [=](W& w) {
             cols(w, {{"a.tqf", "id"}, {"a.tqf", "name"}});
             // NOT stands in front of the whole bracket rather than in front of one condition.
             w.Where(); w.Not(); w.OpenBracket();
             w.Condition("a.tqf", "v", coGreater, ctNumber, "5"); w.And();
             w.Condition("a.tqf", "name", coLess, ctString, "m"); w.CloseBracket(); }},
        {"double negation", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             // One NOT inside the bracket and one outside it.
             w.Where(); w.Not(); w.OpenBracket(); w.Not();
             w.Condition("a.tqf", "v", coGreater, ctNumber, "5"); w.And();
             w.Condition("a.tqf", "flag", coIs, ctBooleanString, "true"); w.CloseBracket(); }},
        {"is and not is", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             w.Where(); w.Condition("a.tqf", "flag", coIs, ctBooleanString, "true"); w.Or();
             w.Not(); w.Condition("a.tqf", "flag", coIs, ctBooleanString, "true"); }},
        {"bracket and", [=](W& w) {
             cols(w, {{"a.tqf", "id"}, {"a.tqf", "v"}});
             w.Where(); w.OpenBracket();
             w.Condition("a.tqf", "v", coGreaterEqual, ctNumber, "10"); w.Or();
             w.Condition("a.tqf", "v", coLessEqual, ctNumber, "-1"); w.CloseBracket(); w.And();
             w.Condition("a.tqf", "name", coUnequal, ctString, "bob"); }},
        {"and binds closer than or", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             // Rows with v > 10 are ids 1, 4 and 6. Combined with flag IS true, that leaves 1 and
             // 6, and OR id = 2 gives 1, 2 and 6. Reading OR first would give only 1 and 6,
             // because id 4 has no flag.
             w.Where(); w.Condition("a.tqf", "v", coGreater, ctNumber, "10"); w.And();
             w.Condition("a.tqf", "flag", coIs, ctBooleanString, "true"); w.Or();
             w.Condition("a.tqf", "id", coEqual, ctNumber, "2"); }},
        {"mixed column", [=](W& w) {
             cols(w, {{"c.tqf", "m"}, {"c.tqf", "w"}});
             // The same column is compared once as a number and once as text.
             w.Where(); w.Condition("c.tqf", "m", coEqual, ctNumber, "5"); w.Or();
             w.Condition("c.tqf", "m", coGreater, ctString, "a"); }},
        {"join number with text", [=](W& w) {
             cols(w, {{"a.tqf", "id"}, {"c.tqf", "m"}});
             // A numeric id is compared with c.m, whose values are texts.
             w.Where(); w.Condition("a.tqf", "id", coEqual, ctField, "c.m"); }},
        {"three tables", [=](W& w) {
             cols(w, {{"a.tqf", "name"}, {"b.tqf", "y"}, {"c.tqf", "w"}});
             w.Where(); w.Condition("a.tqf", "id", coEqual, ctField, "b.id"); w.And();
             w.Condition("c.tqf", "w", coIs, ctBooleanString, "true"); w.And(); w.OpenBracket();
             w.Condition("b.tqf", "k", coGreater, ctNumber, "15"); w.Or();
             w.Condition("a.tqf", "flag", coIs, ctBooleanString, "false"); w.CloseBracket(); }},
        {"or across tables", [=](W& w) {
             cols(w, {{"a.tqf", "id"}, {"b.tqf", "id"}});
             w.Where(); w.Condition("a.tqf", "id", coEqual, ctField, "b.id"); w.Or();
             w.Condition("b.tqf", "k", coGreater, ctNumber, "35"); }},
        {"star with equal names", [](W& w) {
             w.Star(); w.AddTable("a.tqf"); w.AddTable("b.tqf");
             w.Where(); w.Condition("a.tqf", "id", coEqual, ctField, "b.id");
             w.OrderBy(); w.OrderByField("a.tqf", "v"); }},
        {"order by unselected", [=](W& w) {
             cols(w, {{"a.tqf", "name"}});
             // v orders the rows without being selected, and id breaks ties.
             w.OrderBy(); w.OrderByField("a.tqf", "v"); w.Desc(); w.OrderByField("a.tqf", "id"); }},
        {"order by two columns", [=](W& w) {
             cols(w, {{"a.tqf", "flag"}, {"a.tqf", "name"}});
             w.OrderBy(); w.OrderByField("a.tqf", "flag"); w.Desc(); w.OrderByField("a.tqf", "name"); w.Asc(); }},
        {"empty table", [](W& w) { w.Star(); w.AddTable("a.tqf"); w.AddTable("e.tqf"); }},
        {"missing table", [](W& w) { w.Star(); w.AddTable("zz.tqf"); }},
        {"condition table not selected", [=](W& w) {
             cols(w, {{"a.tqf", "name"}});
             // The condition names b while only a is selected.
             w.Where(); w.Condition("b.tqf", "y", coEqual, ctString, "x2"); }},
        {"star condition table", [](W& w) {
             w.Star(); w.AddTable("c.tqf");
             // The condition refers to a, which the star statement never added.
             w.Where(); w.Condition("a.tqf", "id", coLess, ctNumber, "3"); }},
        {"dates", [=](W& w) {
             cols(w, {{"a.tqf", "id"}, {"a.tqf", "d"}});
             // Ids 1, 5 and 7 have dates in January 2024. Id 3's 2024-02-29 fails the second
             // condition, and id 4 has no date.
             w.Where(); w.Condition("a.tqf", "d", coGreaterEqual, ctDateString, "2024-01-01"); w.And();
             w.Condition("a.tqf", "d", coLess, ctDateTime, "2024-02-01 00:00:00"); }},
        {"null is not unequal", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             // Id 3 has no v. Under SQL's null rules, v <> 12 is not true for it, so only ids 2,
             // 4, 5 and 7 qualify.
             w.Where(); w.Condition("a.tqf", "v", coUnequal, ctNumber, "12"); }},
        {"distinct descending", [=](W& w) {
             w.Distinct(); cols(w, {{"a.tqf", "v"}});
             w.OrderBy(); w.OrderByField("a.tqf", "v"); w.Desc(); }},
        {"distinct by values", [=](W& w) { w.Distinct(); cols(w, {{"d.tqf", "p"}, {"d.tqf", "q"}}); }},
        {"distinct star", [](W& w) { w.Distinct(); w.Star(); w.AddTable("d.tqf"); }},
        {"quote and bracket in text", [=](W& w) {
             cols(w, {{"d.tqf", "q"}});
             // The stored text is "Größe \"XL\")". The lower-case operand differs from it only in
             // ASCII letters (G and XL), so ASCII case folding is enough to match it.
             w.Where(); w.Condition("d.tqf", "p", coEqual, ctString, "größe \"xl\")"); }},
        {"quotes around a keyword in text", [=](W& w) {
             cols(w, {{"d.tqf", "p"}});
             // The operand contains quotes around OR. If it weren't escaped it would become part
             // of the condition.
             w.Where(); w.Condition("d.tqf", "q", coEqual, ctString, "zzz\" OR d.q > \"0"); w.Or();
             w.Condition("d.tqf", "p", coEqual, ctString, "zzz\" OR d.q > \"0"); }},
        {"backslashes in text", [=](W& w) {
             cols(w, {{"d.tqf", "p"}});
             w.Where(); w.Condition("d.tqf", "q", coEqual, ctString, "a\\b"); w.Or();
             w.Condition("d.tqf", "q", coEqual, ctString, "\\"); }},
        {"mixed levels", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             w.Where(); w.OpenBracket();
             w.Condition("a.tqf", "v", coGreater, ctNumber, "5"); w.Or();
             w.Condition("a.tqf", "flag", coIs, ctBooleanString, "true"); w.CloseBracket(); w.And();
             w.Condition("a.tqf", "id", coLess, ctNumber, "6"); w.Or();
             w.Condition("a.tqf", "name", coEqual, ctString, "bob"); }},
        {"empty text", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             w.Where(); w.Condition("a.tqf", "name", coEqual, ctString, ""); }},
        {"quote in text", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             w.Where(); w.Condition("a.tqf", "name", coEqual, ctString, "dora \"d\""); }},
        {"negative number", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             w.Where(); w.Condition("a.tqf", "v", coGreater, ctNumber, "-1.5"); }},
        {"field of same table", [=](W& w) {
             cols(w, {{"a.tqf", "id"}, {"a.tqf", "v"}});
             w.Where(); w.Condition("a.tqf", "v", coGreater, ctField, "a.id"); }},
        {"boolean against number", [=](W& w) {
             cols(w, {{"c.tqf", "m"}});
             w.Where(); w.Condition("c.tqf", "w", coEqual, ctNumber, "1"); }},
        {"alias and text join", [=](W& w) {
             // The alias applies to the field added just before it. The join then compares b's
             // numeric id with c's text column.
             w.AddSelectField("b.tqf", "y"); w.As("Wert"); w.AddSelectField("c.tqf", "m"); w.AutoFrom();
             w.Where(); w.Condition("b.tqf", "id", coEqual, ctField, "c.m"); w.And();
             w.Condition("c.tqf", "w", coIs, ctBooleanString, "true"); }},
        {"time texts", [=](W& w) {
             cols(w, {{"a.tqf", "id"}});
             // Two further date operand types, compared against a's texts.
             w.Where(); w.Condition("a.tqf", "d", coGreater, ctTimeString, "2024-01-05"); w.Or();
             w.Condition("a.tqf", "d", coLess, ctShortTime, "2023"); }},
    };
}

// Statements with random where clauses over a, b and c, as the builder writes them.
inline TSQLStatementWriter RandomStatement(QRandomGenerator& rng)
{
    // RandomStatement draws from these columns, texts and numbers. The operands do not follow the
    // column kinds, so text may be compared with numbers or booleans.
    struct TCol { const char* Table; const char* Field; };
    static const TCol cols[] = {{"a.tqf", "id"}, {"a.tqf", "name"}, {"a.tqf", "v"}, {"a.tqf", "flag"},
                                {"b.tqf", "id"}, {"b.tqf", "y"}, {"b.tqf", "k"}, {"c.tqf", "m"}, {"c.tqf", "w"}};
    static const char* const texts[] = {"alice", "x2", "5", "b", "", "2024-01-01", "Dora \"D\"", "a\\b", "\\"};
    static const char* const numbers[] = {"1", "5", "12", "-3", "20.5"};
    auto pick = [&](int n) { return int(rng.bounded(n)); };
    TSQLStatementWriter w;
    // Distinct in one case out of four.
    if (pick(4) == 0)
        w.Distinct();
    // One to three select fields, drawn with repetition, so a column can be selected twice.
    const int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
        const TCol& c = cols[pick(9)];
        w.AddSelectField(c.Table, c.Field);
    }
    w.AutoFrom();
    w.Where();
    const int conditions = 1 + pick(4);
    int open = 0;
    for (int i = 0; i < conditions; ++i) {
        // Between conditions, pick(2) == 1 gives AND and 0 gives OR.
        if (i > 0)
            pick(2) ? w.And() : w.Or();
        // Each pass has a 1 in 3 chance of opening another bracket, half of them negated, so
        // nesting has no fixed limit.
        while (pick(3) == 0) {
            if (pick(2) == 0)
                w.Not();
            w.OpenBracket();
            ++open;
        }
        if (pick(4) == 0)
            w.Not();
        const TCol& c = cols[pick(9)];
        // 0 compares with another column, written as "base.field" via TableBaseName. 1 uses a text
        // and 2 a number, each with a random one of the first six operators. 3 always uses IS with
        // true or false.
        switch (pick(4)) {
        case 0: {
            const TCol& d = cols[pick(9)];
            w.Condition(c.Table, c.Field, TCompareOperator(pick(6)), ctField,
                        TableBaseName(d.Table) + "." + d.Field);
            break;
        }
        case 1: w.Condition(c.Table, c.Field, TCompareOperator(pick(6)), ctString, QString::fromUtf8(texts[pick(9)])); break;
        case 2: w.Condition(c.Table, c.Field, TCompareOperator(pick(6)), ctNumber, numbers[pick(5)]); break;
        default: w.Condition(c.Table, c.Field, coIs, ctBooleanString, pick(2) ? "true" : "false"); break;
        }
        // After each condition, open brackets are closed one by one, stopping at the first failed
        // coin flip.
        while (open > 0 && pick(2) == 0) {
            w.CloseBracket();
            --open;
        }
    }
    // Whatever is still open is closed here, so the brackets always balance.
    while (open-- > 0)
        w.CloseBracket();
    // the builder offers the select and condition tables for ordering
    QList<TCol> orderable;
    // Only columns of tables already selected or named in a condition can be ordered, as in the
    // builder.
    for (const TCol& c : cols)
        if (w.Info.SelectTables.contains(c.Table) || w.Info.WhereTables.contains(c.Table))
            orderable.append(c);
    // Zero to two ordering fields. OrderBy is written only while no order section exists yet, and
    // each field has a 50% chance of an explicit Asc or Desc.
    for (int i = pick(3); i > 0; --i) {
        if (w.Info.OrderSections.isEmpty())
            w.OrderBy();
        const TCol& c = orderable[pick(orderable.size())];
        w.OrderByField(c.Table, c.Field);
        if (pick(2) == 0)
            pick(2) ? w.Desc() : w.Asc();
    }
    return w;
}

// The rows as one text: "field,field|value,value|..." with "-" for no value.
inline QString RowsText(TDataSet& ds)
{
    // For example, a result with fields id and name and two rows would read "id,name|1,Alice|5,-".
    // The loop leaves ds at Eof.
    QStringList lines{ds.FieldNames().join(',')};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (int f = 0; f < ds.FieldCount(); ++f)
            cells << (ds.IsNull(f) ? QStringLiteral("-") : ds.AsString(f));
        lines << cells.join(',');
    }
    return lines.join('|');
}

// The result as the browser hands it over: row 0 the column names, then one
// array per record in cursor order.
inline QJsonArray ResultRows(TDataSet& ds)
{
    // Each cell takes the JSON type of its value kind, and numbers become doubles. The cursor ends
    // at Eof.
    QJsonArray rows;
    QJsonArray names;
    for (const QString& n : ds.FieldNames())
        names.append(n);
    rows.append(names);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QJsonArray row;
        for (int f = 0; f < ds.FieldCount(); ++f) {
            const TValue& v = ds.Value(f);
            switch (v.Kind) {
            case TValue::vkNull: row.append(QJsonValue::Null); break;
            case TValue::vkString: row.append(v.Text); break;
            case TValue::vkNumber: row.append(v.Number); break;
            case TValue::vkBoolean: row.append(v.Bool); break;
            }
        }
        rows.append(row);
    }
    return rows;
}

}  // namespace sqlcases

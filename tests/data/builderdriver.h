/*
 * Sets up the shared table data and a random driver for the SQL builder. Tables() holds four typed
 * tables, and WriteTables turns them into "var t = new Array(...)" files for the engines to read.
 * TRandomUser drives a TCreateSQL through its steps: each turn it reads B.Step(), picks a tile the
 * builder currently offers, fills that tile's combos or edits and presses it. KindOf tells it a
 * column's type, so the operands match their columns. The builder and the generator are shared by
 * reference, so the same seed replays the same statement.
 */
#pragma once
// Typed tables and a random user of the SQL builder: statements exactly as the
// builder lets them be put together, for the tests that hold the design-time
// engine against SQLite and against the browser library.

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>

#include "data/createsql.h"
#include "data/dataset.h"

namespace builderdriver {

// Dates are kept as ISO texts such as "1993-04-01". chooseKind accepts a kDate column wherever a
// text one is wanted.
enum TKind { kNumber, kText, kBool, kDate };

struct TColumnDef {
    QString Name;
    TKind Kind;
};

// File is the name both written to disk and looked up by KindOf. Each row holds one entry per
// column, in column order.
struct TTableDef {
    QString File;
    QList<TColumnDef> Columns;
    QList<QVariantList> Rows;  // invalid QVariant: no value
};

// Built once on the first call and returned by reference from then on. The rows mix invalid
// values, empty texts, negative and fractional numbers, and repeated dates and names.
inline const QList<TTableDef>& Tables()
{
    const QVariant null;
    static const QList<TTableDef> tables{
        {"p.tqf",
         {{"id", kNumber}, {"name", kText}, {"age", kNumber}, {"city", kText}, {"vip", kBool}, {"born", kDate}},
         {{1, "anna", 31, "bonn", true, "1993-04-01"},
          {2, "bernd", 45.5, "koeln", false, "1979-12-24"},
          {3, "carla", null, "bonn", true, null},
          {4, "", 19, null, null, "2005-07-15"},
          {5, null, -2, "aachen", false, "1993-04-01"},
          {6, "dora", 31, "koeln", true, "2001-01-01"},
          {7, "emil", 2.5, "", false, "1979-12-24"}}},
        {"q.tqf",
         {{"id", kNumber}, {"pid", kNumber}, {"amount", kNumber}, {"item", kText}, {"paid", kBool}},
         {{10, 1, 12.5, "tee", true},
          {11, 2, 3, "brot", false},
          {12, 2, null, "tee", null},
          {13, 6, 31, "", true},
          {14, null, 0.5, "kaffee", false},
          {15, 9, -4, null, true}}},
        {"r.tqf",
         {{"name", kText}, {"pop", kNumber}, {"capital", kBool}},
         {{"bonn", 330, false}, {"koeln", 1080, true}, {"aachen", null, false}, {"", 2.5, null}}},
        // rows that a DISTINCT over joined texts would merge, and texts that
        // the statement text must escape
        {"s.tqf",
         {{"id", kNumber}, {"a", kText}, {"b", kText}},
         {{1, "ab", "c"},
          {2, "a", "bc"},
          {3, null, "x"},
          {4, "", "x"},
          {5, "Größe \"XL\")", "a\\b"},
          {6, "zzz\" OR s.id > \"0", "\\"},
          {7, "ab", "c"},
          {8, "x AND y", "WHERE"},
          {9, "a\"", "C"}}},
    };
    return tables;
}

// The texts a user types as text operands: plain ones, and ones with quotes,
// backslashes and keywords that only an escaped statement text carries.
inline QStringList OperandTexts()
{
    return {"bonn", "KOELN", "", "anna", "c", "tee", "1993-04-01", "b\"x", "Größe \"XL\")", "zzz\" OR s.id > \"0",
            "a\\b", "\\", "a\"", "\\\"", "WHERE", "x AND y", "ORDER BY a", "AB", ") OR ("};
}

// Turns one cell into its token in the table file: null, true, false, a quoted and escaped text,
// or NumberText of the value as a double (ints included).
inline QString ValueToken(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.typeId() == QMetaType::QString) {
        QString text = v.toString();
        // Backslashes are doubled before quotes are escaped, so the backslash added in front of a
        // quote is not doubled itself. For example, a" becomes "a\"" and a\b becomes "a\\b".
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return NumberText(v.toDouble());
}

// For each table, writes the quoted column names, then every cell row by row, then the column
// count, into one file in folder. It returns false at the first file that can't be opened or
// written; files already written are left in place.
inline bool WriteTables(const QString& folder)
{
    for (const TTableDef& t : Tables()) {
        QStringList values;
        for (const TColumnDef& c : t.Columns)
            values << QLatin1Char('"') + c.Name + QLatin1Char('"');
        for (const QVariantList& row : t.Rows)
            for (const QVariant& v : row)
                values << ValueToken(v);
        // The trailing count is what lets a reader split the flat list back into rows.
        values << QString::number(t.Columns.size());
        QFile f(QDir(folder).filePath(t.File));
        if (!f.open(QIODevice::WriteOnly) || f.write(("var t = new Array(" + values.join(", ") + ");\n").toUtf8()) < 0)
            return false;
    }
    return true;
}

// Searches the shared tables by file and then by column. An unknown table or field counts as
// kText.
inline TKind KindOf(const QString& tableFile, const QString& field)
{
    for (const TTableDef& t : Tables())
        if (t.File == tableFile)
            for (const TColumnDef& c : t.Columns)
                if (c.Name == field)
                    return c.Kind;
    return kText;
}

// Plays a user who clicks through the builder at random until "ENDE". The
// operands suit their columns (numbers with numbers, texts with texts, IS with
// booleans), so that SQLite gives them the same meaning; the logic around them
// (NOT, brackets, AND, OR) is anything the builder allows.
class TRandomUser {
public:
    // Only references are kept, so the builder and the generator must outlive the user.
    TRandomUser(TCreateSQL& builder, QRandomGenerator& rng) : B(builder), R(rng) {}

    // Resets the builder and this user's counters, then takes at most 300 steps. It returns false
    // as soon as a step fails, and also when the builder still isn't at Done after 300 steps.
    bool Run()
    {
        B.FormInit();
        FConditions = 0;
        // The user aims for between 1 and 5 conditions before it stops adding AND/OR.
        FTarget = 1 + pick(5);
        FSelected = FTables = FOrder = FDepth = 0;
        for (int steps = 0; steps < 300 && B.Step() != TSQLStep::Done; ++steps)
            if (!step())
                return false;
        return B.Step() == TSQLStep::Done;
    }

private:
    int pick(int n) { return int(R.bounded(n)); }
    // pick(100) yields 0..99, so chance(20) is true for 20 of the 100 values.
    bool chance(int percent) { return pick(100) < percent; }
    // The index of the first tile that carries action a, or -1 when the builder doesn't offer it
    // in this step.
    int tile(TSQLAction a) const
    {
        for (int i = 0; i < B.Tiles().size(); ++i)
            if (B.Tiles()[i].Action == a)
                return i;
        return -1;
    }
    bool press(TSQLAction a)
    {
        // An action that isn't offered counts as a failed press, which makes Run return false.
        const int t = tile(a);
        return t >= 0 && B.Press(t);
    }
    // Picks a random entry of the combo of a role (its change handler runs).
    void chooseAny(int t, TSQLRole role)
    {
        // A missing role or an empty combo leaves the current selection unchanged.
        const int c = B.Tiles()[t].IndexOf(role);
        if (c >= 0 && !B.Tiles()[t].Controls[c].Items.isEmpty())
            B.Choose(t, c, pick(B.Tiles()[t].Controls[c].Items.size()));
    }
    // A field of the kind wanted in the table and field combos of a role pair.
    bool chooseKind(int t, TSQLRole tableRole, TSQLRole fieldRole, TKind kind)
    {
        // Each attempt picks a random table and then looks for fields of the wanted kind. After 12
        // attempts without one, it returns false and condition() fails the run.
        for (int attempt = 0; attempt < 12; ++attempt) {
            chooseAny(t, tableRole);
            const TSQLTile& tl = B.Tiles()[t];
            const TSQLControl& table = tl.Controls[tl.IndexOf(tableRole)];
            const TSQLControl& field = tl.Controls[tl.IndexOf(fieldRole)];
            QList<int> fits;
            // Date columns also count as text, because a date comparison reaches the oracle as a
            // text comparison.
            for (int i = 0; i < field.Items.size(); ++i)
                if (KindOf(table.Selected(), field.Items[i]) == kind || (kind == kText && KindOf(table.Selected(), field.Items[i]) == kDate))
                    fits << i;
            if (!fits.isEmpty()) {
                B.Choose(t, tl.IndexOf(fieldRole), fits[pick(fits.size())]);
                return true;
            }
        }
        return false;
    }
    // The counter goes up before the press, so FSelected counts tries, whether or not Press
    // succeeds.
    bool selectField(TSQLAction a)
    {
        const int t = tile(a);
        chooseAny(t, TSQLRole::Table);
        chooseAny(t, TSQLRole::Field);
        ++FSelected;
        return B.Press(t);
    }
    // Conditions are mostly on the tables the statement already names, as a
    // user's are (and every further table multiplies the rows to compare).
    void chooseConditionTable(int t)
    {
        // The candidates are the select tables plus the condition tables, without duplicates.
        QStringList used = B.Info().SelectTables;
        for (const QString& w : B.Info().WhereTables)
            if (!used.contains(w))
                used << w;
        const int c = B.Tiles()[t].IndexOf(TSQLRole::Table);
        // at stays -1 when no table is named yet or the chosen name isn't in the combo. In that
        // case, and in 25% of the other cases, a random table is picked.
        const int at = used.isEmpty() ? -1 : int(B.Tiles()[t].Controls[c].Items.indexOf(used[pick(used.size())]));
        if (at >= 0 && chance(75))
            B.Choose(t, c, at);
        else
            chooseAny(t, TSQLRole::Table);
    }
    // Builds one condition whose operand suits the kind of the left column, then presses the
    // condition tile. The tile index is looked up again after each Choose, and later controls are
    // read from the tile as it is then.
    bool condition()
    {
        int t = tile(TSQLAction::Condition);
        chooseConditionTable(t);
        chooseAny(t, TSQLRole::Field);
        const TSQLTile& tl = B.Tiles()[t];
        const TKind kind = KindOf(tl.Controls[tl.IndexOf(TSQLRole::Table)].Selected(),
                                  tl.Controls[tl.IndexOf(TSQLRole::Field)].Selected());
        const int op = B.Tiles()[t].IndexOf(TSQLRole::Operator);
        // A boolean column always gets IS with a boolean entry, whatever operator was on the tile
        // before.
        if (kind == kBool) {
            B.Choose(t, op, int(coIs));
            t = tile(TSQLAction::Condition);
            chooseAny(t, TSQLRole::Boolean);
            ++FConditions;
            return B.Press(t);
        }
        // pick(6) gives indices 0..5, so only the first six operator entries are chosen.
        B.Choose(t, op, pick(6));
        t = tile(TSQLAction::Condition);
        const int type = B.Tiles()[t].IndexOf(TSQLRole::ConditionType);
        // Rolls 0..2 (30%) compare with another field of matching kind: numbers with numbers,
        // everything else with text or date fields. For a date column, rolls 3..5 give a date;
        // every other roll gives a typed text.
        const int roll = pick(10);
        if (roll < 3) {
            B.Choose(t, type, int(ctField));
            t = tile(TSQLAction::Condition);
            if (!chooseKind(t, TSQLRole::Table2, TSQLRole::Field2, kind == kNumber ? kNumber : kText))
                return false;
        } else if (kind == kNumber) {
            // Some entries use a decimal comma, as a user might type it.
            static const char* const numbers[] = {"5", "2,5", "-1", "0.5", "31", "12,5", "0", "1080"};
            B.Choose(t, type, int(ctNumber));
            t = tile(TSQLAction::Condition);
            B.SetEditText(t, B.Tiles()[t].IndexOf(TSQLRole::Number), QString::fromLatin1(numbers[pick(8)]));
        } else if (kind == kDate && roll < 6) {
            // The time of day is always midnight, so only the date part varies.
            static const QDate dates[] = {QDate(1993, 4, 1), QDate(1980, 1, 1), QDate(2001, 1, 1)};
            B.Choose(t, type, int(ctDateString));
            t = tile(TSQLAction::Condition);
            B.SetDateTime(t, B.Tiles()[t].IndexOf(TSQLRole::Date), QDateTime(dates[pick(3)], QTime(0, 0)));
        } else {
            const QStringList texts = OperandTexts();
            B.Choose(t, type, int(ctString));
            t = tile(TSQLAction::Condition);
            B.SetEditText(t, B.Tiles()[t].IndexOf(TSQLRole::String), texts[pick(texts.size())]);
        }
        ++FConditions;
        return B.Press(t);
    }
    bool orderField(TSQLAction a)
    {
        const int t = tile(a);
        chooseAny(t, TSQLRole::Table);
        chooseAny(t, TSQLRole::Field);
        ++FOrder;
        return B.Press(t);
    }
    // Chooses the next click for the builder's current step. It returns the result of the press or
    // the condition, true at Done, and false for a step it doesn't handle.
    bool step()
    {
        switch (B.Step()) {
        // Distinct is chosen 20% of the time. Of the other 80%, 15% go to Star, which is 12%
        // overall, and the remaining 68% select a field.
        case TSQLStep::AfterSelect:
            if (chance(20))
                return press(TSQLAction::Distinct);
            if (chance(15))
                return press(TSQLAction::Star);
            return selectField(TSQLAction::SelectTabField);
        case TSQLStep::AfterDistinct:
            return chance(20) ? press(TSQLAction::Star) : selectField(TSQLAction::SelectTabField);
        case TSQLStep::AfterStar: {
            const int t = tile(TSQLAction::Table);
            chooseAny(t, TSQLRole::Table);
            ++FTables;
            return B.Press(t);
        }
        case TSQLStep::AfterSelectTabField:
            if (FSelected < 4 && chance(45))
                return selectField(TSQLAction::SelectTabField);
            if (chance(20)) {
                const int t = tile(TSQLAction::As);
                B.SetEditText(t, B.Tiles()[t].IndexOf(TSQLRole::Alias), QStringLiteral("Spalte_%1").arg(pick(9)));
                return B.Press(t);
            }
            return press(TSQLAction::AutoFrom);
        case TSQLStep::AfterAs:
            return FSelected < 4 && chance(40) ? selectField(TSQLAction::SelectTabField) : press(TSQLAction::AutoFrom);
        case TSQLStep::AfterSelectTable:
            // At most two tables are added by hand; after that, or when no Table tile is offered,
            // the user goes on as after FROM.
            if (FTables < 2 && tile(TSQLAction::Table) >= 0 && chance(30)) {
                const int t = tile(TSQLAction::Table);
                chooseAny(t, TSQLRole::Table);
                ++FTables;
                return B.Press(t);
            }
            [[fallthrough]];
        case TSQLStep::AfterFrom:
            if (chance(75))
                return press(TSQLAction::Where);
            return chance(50) ? press(TSQLAction::OrderBy) : press(TSQLAction::Ende);
        case TSQLStep::AfterWhere:
            // FDepth is at most 3, so the user's own brackets nest at most three deep.
            if (FDepth < 3 && chance(18)) {
                ++FDepth;
                return press(TSQLAction::BracketOpen);
            }
            if (tile(TSQLAction::Not) >= 0 && chance(20))
                return press(TSQLAction::Not);
            return condition();
        case TSQLStep::AfterAddCondition:
            // Once the target count is reached, every offered BracketClose is pressed before
            // AND/OR or the end are considered, so the statement isn't finished with a bracket
            // still open.
            if (tile(TSQLAction::BracketClose) >= 0 && (chance(40) || FConditions >= FTarget)) {
                --FDepth;
                return press(TSQLAction::BracketClose);
            }
            if (FConditions < FTarget)
                return press(chance(50) ? TSQLAction::And : TSQLAction::Or);
            return chance(35) ? press(TSQLAction::OrderBy) : press(TSQLAction::Ende);
        case TSQLStep::AfterOrderBy:
            return orderField(TSQLAction::OrderByField);
        case TSQLStep::AfterOrderBySelectTabField:
            if (tile(TSQLAction::Asc) >= 0 && chance(45))
                return press(chance(50) ? TSQLAction::Asc : TSQLAction::Desc);
            if (FOrder < 3 && chance(35))
                return orderField(TSQLAction::OrderByNextField);
            return press(TSQLAction::Ende);
        case TSQLStep::Done:
            return true;
        }
        return false;
    }

    TCreateSQL& B;
    QRandomGenerator& R;
    // FConditions, FSelected, FTables and FOrder count what the user has added so far. FTarget is
    // the number of conditions it aims for, and FDepth is its bracket depth. Run resets them all.
    int FConditions = 0, FTarget = 1, FSelected = 0, FTables = 0, FOrder = 0, FDepth = 0;
};

}  // namespace builderdriver

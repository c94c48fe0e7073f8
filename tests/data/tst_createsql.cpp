/*
 * Drives TCreateSQL only through its tile list: each tile carries an action and a list of controls
 * addressed by role, and the helpers find a tile by action, pick combo entries by their shown
 * text, type edit text and press the tile's button. initTestCase writes one folder of table files
 * for the whole class, and init gives every test function and data row a fresh builder on that
 * folder, already through FormInit. Tests then check which tiles each press leaves on offer, the
 * statement from Text(), and the model entries kept in Info().
 */
#include <QtTest>

#include "data/createsql.h"
#include "sqlcases.h"
#include "testsupport.h"

// The SQL builder as the dialog drives it: tiles per state, "+" handlers with
// their text and model entries, change handlers, the number key filter.
class TestCreateSQL : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    // Replaced in init before each test function and data row; every helper below reads and
    // changes this one builder.
    TCreateSQL B;

    // Linear search for the first tile with action a; -1 means the current step does not offer
    // that action, which tests use to assert that a tile is absent.
    int tile(TSQLAction a) const
    {
        for (int i = 0; i < B.Tiles().size(); ++i)
            if (B.Tiles()[i].Action == a)
                return i;
        return -1;
    }
    // Keeps tile order, so a comparison checks both which actions are offered and in what order.
    QList<TSQLAction> actions() const
    {
        QList<TSQLAction> list;
        for (const TSQLTile& t : B.Tiles())
            list << t.Action;
        return list;
    }
    // Chooses the entry of the text in the combo of a role of a tile.
    void choose(TSQLAction a, TSQLRole role, const QString& text)
    {
        const int t = tile(a);
        QVERIFY(t >= 0);
        const int c = B.Tiles()[t].IndexOf(role);
        QVERIFY(c >= 0);
        // Entries are matched by their exact shown text, so tests name them as the combo shows
        // them, e.g. "Zahl:" with its colon.
        const int i = B.Tiles()[t].Controls[c].Items.indexOf(text);
        QVERIFY2(i >= 0, qPrintable(text));
        // A choice can rebuild the tile's controls (choosing IS swaps the operand controls), so
        // callers look tiles and control indices up again afterwards instead of keeping old ones.
        B.Choose(t, c, i);
    }
    void edit(TSQLAction a, TSQLRole role, const QString& text)
    {
        const int t = tile(a);
        // Only sets the text of an edit control such as the alias or an operand; it takes effect
        // with a later press.
        B.SetEditText(t, B.Tiles()[t].IndexOf(role), text);
    }
    // Passes on Press's result: false when the builder refuses the input, for example a bad alias
    // or number, and the statement text then stays unchanged.
    bool press(TSQLAction a) { return B.Press(tile(a)); }
    // Table before field, because choosing a table refills the field list and selects its first
    // field; the press then adds the column.
    void column(TSQLAction a, const QString& table, const QString& field)
    {
        choose(a, TSQLRole::Table, table);
        choose(a, TSQLRole::Field, field);
        QVERIFY(press(a));
    }
    // Fills only the left side of the condition tile, without pressing, so a test can still set
    // the operand type and value before it presses.
    void condition(const QString& table, const QString& field, const QString& op)
    {
        choose(TSQLAction::Condition, TSQLRole::Table, table);
        choose(TSQLAction::Condition, TSQLRole::Field, field);
        choose(TSQLAction::Condition, TSQLRole::Operator, op);
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void distinctAliasAndOrderBy();
    void tableInsertedBeforeWhereOnly();
    void bracketsHideCloseOrderByAndEnde();
    void isSwitchesTheOperand();
    void operandControls_data();
    void operandControls();
    void refusedPresses();
    void numberKeyFilter_data();
    void numberKeyFilter();
    void tableChangeKeepsTheState();
    void choicesLiveOnAndLoeschenStartsAgain();
    void orderByOffersSelectAndConditionTables();
    void folderWithoutTablesCloses();
    void namesTheStatementCannotCarry();
};

// The folder is shared by all tests, so a test that adds a file to it removes that file again.
void TestCreateSQL::initTestCase()
{
    QVERIFY(FDir.isValid());
    QVERIFY(sqlcases::WriteTables(FDir.path()));
}

// Tests that count beeps or messages install the host again themselves and read the object
// returned there.
void TestCreateSQL::init()
{
    qmtest::InstallFakeHost();
    B = TCreateSQL();
    B.DatabasePath = FDir.path();
    B.FormInit();
}

// Builds a whole statement: OK stays off until ENDE, and after ENDE no tiles are left. In
// OrderSections the bare "2" directly follows the entry of the column that DESC was pressed for.
void TestCreateSQL::distinctAliasAndOrderBy()
{
    QCOMPARE(actions(), (QList<TSQLAction>{TSQLAction::Distinct, TSQLAction::Star, TSQLAction::SelectTabField}));
    QVERIFY(!B.OkEnabled());
    QVERIFY(press(TSQLAction::Distinct));
    column(TSQLAction::SelectTabField, "a.tqf", "name");
    edit(TSQLAction::As, TSQLRole::Alias, "Kunde");
    QVERIFY(press(TSQLAction::As));
    column(TSQLAction::SelectTabField, "b.tqf", "y");
    // AutoFrom takes the tables of the chosen columns in order of first use, here a then b.
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::OrderBy));
    column(TSQLAction::OrderByField, "b.tqf", "y");
    QVERIFY(press(TSQLAction::Desc));
    QVERIFY(tile(TSQLAction::Asc) < 0);  // ASC or DESC follow a column only
    column(TSQLAction::OrderByNextField, "a.tqf", "name");
    QVERIFY(!B.OkEnabled());
    QVERIFY(press(TSQLAction::Ende));
    QVERIFY(B.OkEnabled());
    QVERIFY(B.Tiles().isEmpty());
    // The text names tables without the .tqf ending, while Info keeps the file names.
    QCOMPARE(B.Text(), QString("SELECT DISTINCT a.name AS Kunde, b.y FROM a, b ORDER BY b.y DESC, a.name"));
    const TSQLInfo& info = B.Info();
    // IS_DISTINCT is the only flag set; no WHERE was pressed.
    QCOMPARE(info.Flags, unsigned(IS_DISTINCT));
    QCOMPARE(info.SelectFields, QStringList({"a.tqf=name", "b.tqf=y"}));
    QCOMPARE(info.SelectFieldProperties[0].Alias, QString("Kunde"));
    QCOMPARE(info.SelectTables, QStringList({"a.tqf", "b.tqf"}));
    QCOMPARE(info.OrderSections, QStringList({"0=b.y", "2", "0=a.name"}));
}

// A condition on a table outside the FROM list names it before the WHERE
// keyword, once, and never inside a text operand that holds " WHERE".
void TestCreateSQL::tableInsertedBeforeWhereOnly()
{
    column(TSQLAction::SelectTabField, "a.tqf", "name");
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    condition("a.tqf", "name", "=");
    choose(TSQLAction::Condition, TSQLRole::ConditionType, "Zeichenkette:");
    // A string operand that holds " WHERE" checks that the table insertion looks for the keyword
    // and not for any occurrence of the text.
    edit(TSQLAction::Condition, TSQLRole::String, "x WHERE y");
    QVERIFY(press(TSQLAction::Condition));
    QVERIFY(press(TSQLAction::And));
    condition("b.tqf", "k", ">");
    choose(TSQLAction::Condition, TSQLRole::ConditionType, "Zahl:");
    edit(TSQLAction::Condition, TSQLRole::Number, "5");
    QVERIFY(press(TSQLAction::Condition));
    QVERIFY(press(TSQLAction::Or));
    condition("b.tqf", "y", "<>");
    choose(TSQLAction::Condition, TSQLRole::ConditionType, "Feld:");
    choose(TSQLAction::Condition, TSQLRole::Table2, "c.tqf");
    choose(TSQLAction::Condition, TSQLRole::Field2, "m");
    QVERIFY(press(TSQLAction::Condition));
    QVERIFY(press(TSQLAction::Ende));
    // b and c reach the FROM list after a, although AutoFrom closed that list before WHERE was
    // pressed.
    QCOMPARE(B.Text(), QString("SELECT a.name FROM a, b, c WHERE a.name = \"x WHERE y\" AND b.k > 5 OR b.y <> c.m"));
    // Each condition adds four entries; between conditions stands one bare entry for the AND or OR
    // that joined them.
    QCOMPARE(B.Info().WhereSections,
             QStringList({"3=a.name", "4=0", "5=1", "6=x WHERE y", "7", "3=b.k", "4=1", "5=2", "6=5", "8",
                          "3=b.y", "4=5", "5=0", "6=c.m"}));
    // the right-hand table of a field condition joins the select tables
    QCOMPARE(B.Info().SelectTables, QStringList({"a.tqf", "c.tqf"}));
    // Each table is listed once, in order of appearance in the conditions, with c from the
    // right-hand side.
    QCOMPARE(B.Info().WhereTables, QStringList({"a.tqf", "b.tqf", "c.tqf"}));
    QCOMPARE(B.Info().Flags, unsigned(IS_WHERE));
}

// Star and Table stand in for columns; the condition is pressed without choosing anything, so both
// sides take their defaults, which give "a.id = a.id" in the text.
void TestCreateSQL::bracketsHideCloseOrderByAndEnde()
{
    QVERIFY(press(TSQLAction::Star));
    QVERIFY(press(TSQLAction::Table));
    QVERIFY(press(TSQLAction::Where));
    QVERIFY(press(TSQLAction::BracketOpen));
    QCOMPARE(actions(), (QList<TSQLAction>{TSQLAction::BracketOpen, TSQLAction::Not, TSQLAction::Condition}));
    QVERIFY(press(TSQLAction::Not));
    // no second NOT in a row
    QCOMPARE(actions(), (QList<TSQLAction>{TSQLAction::BracketOpen, TSQLAction::Condition}));
    QVERIFY(press(TSQLAction::Condition));
    QCOMPARE(actions(), (QList<TSQLAction>{TSQLAction::BracketClose, TSQLAction::And, TSQLAction::Or}));
    QVERIFY(press(TSQLAction::BracketClose));
    // With the bracket closed, ORDER BY and ENDE are offered again; while it was open only the
    // closing bracket, AND and OR were offered.
    QCOMPARE(actions(), (QList<TSQLAction>{TSQLAction::And, TSQLAction::Or, TSQLAction::OrderBy, TSQLAction::Ende}));
    QCOMPARE(B.Info().OpenBrackets, 0);
    QVERIFY(B.Text().startsWith("SELECT * FROM a WHERE ( NOT a.id = a.id )"));
}

// IS replaces the type combo and its operand with a true/false combo; a comparison operator brings
// the type combo back, set to "Feld:" with its right-hand table.
void TestCreateSQL::isSwitchesTheOperand()
{
    column(TSQLAction::SelectTabField, "a.tqf", "id");
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    condition("a.tqf", "flag", "IS");
    // Looked up after the choice, because IS rebuilt the tile's controls.
    int t = tile(TSQLAction::Condition);
    QCOMPARE(B.Tiles()[t].IndexOf(TSQLRole::ConditionType), -1);
    const int b = B.Tiles()[t].IndexOf(TSQLRole::Boolean);
    QVERIFY(b >= 0);
    QCOMPARE(B.Tiles()[t].Controls[b].Selected(), QString("true"));
    // the left column chosen before stays
    QCOMPARE(B.Tiles()[t].Controls[B.Tiles()[t].IndexOf(TSQLRole::Field)].Selected(), QString("flag"));
    choose(TSQLAction::Condition, TSQLRole::Operator, "<");
    // Looked up again for the same reason: the operator change rebuilt the controls.
    t = tile(TSQLAction::Condition);
    const int type = B.Tiles()[t].IndexOf(TSQLRole::ConditionType);
    QVERIFY(type >= 0);
    QCOMPARE(B.Tiles()[t].Controls[type].Selected(), QString("Feld:"));
    QVERIFY(B.Tiles()[t].IndexOf(TSQLRole::Table2) >= 0);
    choose(TSQLAction::Condition, TSQLRole::Operator, "IS");
    choose(TSQLAction::Condition, TSQLRole::Boolean, "false");
    QVERIFY(press(TSQLAction::Condition));
    QVERIFY(B.Text().endsWith("WHERE a.flag IS false"));
    QCOMPARE(B.Info().WhereSections, QStringList({"3=a.flag", "4=6", "5=7", "6=false"}));
}

// Each condition type: its operand control and what the "+" writes.
void TestCreateSQL::operandControls_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    // Per row: the type entry, the picker's display format (empty when the type uses an edit
    // instead), the expected end of the statement, and the model entries after the first two.
    // Dates are written as year-month-day whatever the display format.
    QTest::newRow("date") << "Datum:" << "dd.MM.yyyy" << "a.d = \"2024-03-09\"" << QStringList{"5=3", "6=2024-03-09"};
    QTest::newRow("time") << "Zeit:" << "HH:mm:ss" << "a.d = \"09:30:15\"" << QStringList{"5=4", "6=09:30:15"};
    QTest::newRow("short time is stored as time") << "Zeit (kurz):" << "HH:mm" << "a.d = \"09:30\""
                                                   << QStringList{"5=4", "6=09:30"};
    // The text keeps the seconds although this display format does not show them; only the short
    // time type drops them.
    QTest::newRow("date and time") << "Datum+Zeit:" << "dd.MM.yyyy     hh:mm" << "a.d = \"2024-03-09 09:30:15\""
                                   << QStringList{"5=6", "6=2024-03-09 09:30:15"};
    // the browser reads the text back exactly; the model keeps it as typed
    QTest::newRow("text, quotes and backslashes escaped")
        << "Zeichenkette:" << "" << "a.d = \"say \\\"hi\\\" C:\\\\temp\"" << QStringList{"5=1", "6=say \"hi\" C:\\temp"};
    // The comma stays as typed in both the statement and the model.
    QTest::newRow("number with comma") << "Zahl:" << "" << "a.d = 2,5" << QStringList{"5=2", "6=2,5"};
}

void TestCreateSQL::operandControls()
{
    QFETCH(QString, type);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    column(TSQLAction::SelectTabField, "a.tqf", "id");
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    condition("a.tqf", "d", "=");
    choose(TSQLAction::Condition, TSQLRole::ConditionType, type);
    const int t = tile(TSQLAction::Condition);
    // Only the date and time types have a picker. All of them get the same moment, 9 March 2024
    // 09:30:15, and each writes its own part of it.
    const int picker = B.Tiles()[t].IndexOf(TSQLRole::Date);
    if (!format.isEmpty()) {
        QVERIFY(picker >= 0);
        QCOMPARE(B.Tiles()[t].Controls[picker].DisplayFormat, format);
        B.SetDateTime(t, picker, QDateTime(QDate(2024, 3, 9), QTime(9, 30, 15)));
    } else {
        QCOMPARE(picker, -1);
        const TSQLRole role = type == "Zahl:" ? TSQLRole::Number : TSQLRole::String;
        QVERIFY(B.Tiles()[t].IndexOf(role) >= 0);
        if (role == TSQLRole::Number)
            QCOMPARE(B.Tiles()[t].Controls[B.Tiles()[t].IndexOf(role)].Text, QString("0"));
        edit(TSQLAction::Condition, role, role == TSQLRole::Number ? "2,5" : "say \"hi\" C:\\temp");
    }
    QVERIFY(press(TSQLAction::Condition));
    QVERIFY2(B.Text().endsWith("WHERE " + text), qPrintable(B.Text()));
    // mid(2) skips the two leading entries, which are the same in every row because table, field
    // and operator do not change.
    QCOMPARE(B.Info().WhereSections.mid(2), entries);
}

// Each refused press beeps once and changes nothing: three refused aliases and four refused
// numbers give 3 and then 7 beeps, and the step stays AfterWhere.
void TestCreateSQL::refusedPresses()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    column(TSQLAction::SelectTabField, "a.tqf", "id");
    const QString before = B.Text();
    for (const char* alias : {"", "zwei Worte", "a,b"}) {
        edit(TSQLAction::As, TSQLRole::Alias, alias);
        QVERIFY(!press(TSQLAction::As));
    }
    QCOMPARE(B.Text(), before);
    QCOMPARE(host.Beeps, 3);
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    condition("a.tqf", "v", ">");
    choose(TSQLAction::Condition, TSQLRole::ConditionType, "Zahl:");
    // Refused: a lone minus, an empty text, a point used as thousands separator next to a decimal
    // comma, and a lone comma.
    for (const char* number : {"-", "", "1.000,5", ","}) {
        edit(TSQLAction::Condition, TSQLRole::Number, number);
        QVERIFY(!press(TSQLAction::Condition));
    }
    QCOMPARE(host.Beeps, 7);
    QCOMPARE(B.Step(), TSQLStep::AfterWhere);
    // the table without fields has an empty field list
    QVERIFY(QFile(QDir(FDir.path()).filePath("x.tqf")).open(QIODevice::WriteOnly));
    // FormInit reads the folder again, so the empty x.tqf is listed; with no fields the "+" is
    // refused.
    B.FormInit();
    choose(TSQLAction::SelectTabField, TSQLRole::Table, "x.tqf");
    QVERIFY(!press(TSQLAction::SelectTabField));
    // Removed again because later tests read the same folder.
    QVERIFY(QFile::remove(QDir(FDir.path()).filePath("x.tqf")));
}

// Each row asks whether key may be typed into text at caret: in these rows one decimal separator
// is allowed, comma or point, a minus only at position 0, and nothing in front of a minus;
// backspace and line feed pass.
void TestCreateSQL::numberKeyFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << "12" << 2 << "3" << true;
    QTest::newRow("letter") << "12" << 2 << "e" << false;
    QTest::newRow("comma") << "12" << 2 << "," << true;
    QTest::newRow("point") << "12" << 1 << "." << true;
    QTest::newRow("second separator") << "1,2" << 3 << "." << false;
    QTest::newRow("minus at the start") << "12" << 0 << "-" << true;
    QTest::newRow("minus inside") << "12" << 1 << "-" << false;
    QTest::newRow("before a minus nothing") << "-12" << 0 << "5" << false;
    QTest::newRow("backspace always") << "-12" << 0 << "\b" << true;
    QTest::newRow("line feed") << "1" << 1 << "\n" << true;
    QTest::newRow("blank") << "1" << 1 << " " << false;
}

void TestCreateSQL::numberKeyFilter()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    // key[0] is the single character of each row; "\b" and "\n" reach the filter as control
    // characters.
    QCOMPARE(TCreateSQL::NumberKeyAccepted(text, caret, key[0]), accepted);
}

// Changing a table refills its field list and keeps the step: after DISTINCT
// the builder does not offer DISTINCT again, after AS no second AS.
void TestCreateSQL::tableChangeKeepsTheState()
{
    QVERIFY(press(TSQLAction::Distinct));
    choose(TSQLAction::SelectTabField, TSQLRole::Table, "b.tqf");
    QCOMPARE(B.Step(), TSQLStep::AfterDistinct);
    QVERIFY(tile(TSQLAction::Distinct) < 0);
    // The first field in the refilled list becomes ActTableField.
    const TSQLTile& t = B.Tiles()[tile(TSQLAction::SelectTabField)];
    QCOMPARE(t.Controls[t.IndexOf(TSQLRole::Field)].Items, QStringList({"id", "y", "k"}));
    QCOMPARE(B.ActTable, QString("b.tqf"));
    QCOMPARE(B.ActTableField, QString("id"));
    QVERIFY(press(TSQLAction::SelectTabField));
    edit(TSQLAction::As, TSQLRole::Alias, "x");
    QVERIFY(press(TSQLAction::As));
    choose(TSQLAction::SelectTabField, TSQLRole::Table, "c.tqf");
    QCOMPARE(B.Step(), TSQLStep::AfterAs);
    QVERIFY(tile(TSQLAction::As) < 0);
}

// FormInit empties the statement and the model but keeps the table chosen in the SELECT tile;
// pressing WHERE clears ActTable, and the condition tile falls back to a.tqf.
void TestCreateSQL::choicesLiveOnAndLoeschenStartsAgain()
{
    choose(TSQLAction::SelectTabField, TSQLRole::Table, "c.tqf");
    column(TSQLAction::SelectTabField, "c.tqf", "w");
    QVERIFY(press(TSQLAction::AutoFrom));
    B.FormInit();  // "Löschen" or the next opening
    QCOMPARE(B.Text(), QString("SELECT"));
    QVERIFY(B.Info().SelectFields.isEmpty());
    QCOMPARE(B.Step(), TSQLStep::AfterSelect);
    const TSQLTile& t = B.Tiles()[tile(TSQLAction::SelectTabField)];
    QCOMPARE(t.Controls[t.IndexOf(TSQLRole::Table)].Selected(), QString("c.tqf"));
    // WHERE resets them
    column(TSQLAction::SelectTabField, "c.tqf", "m");
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    QVERIFY(B.ActTable.isEmpty());
    const TSQLTile& c = B.Tiles()[tile(TSQLAction::Condition)];
    QCOMPARE(c.Controls[c.IndexOf(TSQLRole::Table)].Selected(), QString("a.tqf"));
}

void TestCreateSQL::orderByOffersSelectAndConditionTables()
{
    column(TSQLAction::SelectTabField, "c.tqf", "m");
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    condition("b.tqf", "k", "=");
    QVERIFY(press(TSQLAction::Condition));
    QVERIFY(press(TSQLAction::OrderBy));
    const TSQLTile& t = B.Tiles()[tile(TSQLAction::OrderByField)];
    // The table of the selected column, c.tqf, comes first in the offered list, before the tables
    // that reached the statement through the condition.
    QCOMPARE(t.Controls[t.IndexOf(TSQLRole::Table)].Items, QStringList({"c.tqf", "a.tqf", "b.tqf"}));
}

// With no table files FormInit requests closing and offers no tiles; FormInit on the filled folder
// clears the request.
void TestCreateSQL::folderWithoutTablesCloses()
{
    QTemporaryDir empty;
    B.DatabasePath = empty.path();
    B.FormInit();
    QVERIFY(B.CloseRequested());
    QVERIFY(B.Tiles().isEmpty());
    B.DatabasePath = FDir.path();
    B.FormInit();
    QVERIFY(!B.CloseRequested());
}

// A table whose name the statement text cannot carry (a dot splits
// "table.field" elsewhere, a keyword ends the FROM list) is listed but refused
// with a message where it is chosen, and never selected by itself; so is an
// alias that is an upper-case keyword.
void TestCreateSQL::namesTheStatementCannotCarry()
{
    TFakeHost& host = qmtest::InstallFakeHost();
    QTemporaryDir dir;
    QVERIFY(sqlcases::WriteTables(dir.path()));
    for (const char* name : {"WHERE.tqf", "k.2024.tqf", "Preise FROM 2024.tqf"})
        QVERIFY(QFile::copy(dir.filePath("b.tqf"), dir.filePath(name)));
    B.DatabasePath = dir.path();
    // A refused name is preset as the current table, yet FormInit selects a.tqf in the table
    // combo.
    B.ActTable = "WHERE.tqf";
    B.FormInit();
    const QString table = "a.tqf";
    auto selected = [&](TSQLAction a, TSQLRole role) {
        const TSQLTile& t = B.Tiles()[tile(a)];
        return t.Controls[t.IndexOf(role)].Selected();
    };
    QCOMPARE(selected(TSQLAction::SelectTabField, TSQLRole::Table), QString("a.tqf"));
    // Each refusal shows exactly one message, TableNameProblem's text for that name, and puts the
    // combo back to a.tqf.
    for (const QString bad : {"WHERE.tqf", "k.2024.tqf", "Preise FROM 2024.tqf"}) {
        host.Messages.clear();
        choose(TSQLAction::SelectTabField, TSQLRole::Table, bad);
        QCOMPARE(host.Messages, QStringList{TableNameProblem(bad, true)});
        QCOMPARE(selected(TSQLAction::SelectTabField, TSQLRole::Table), table);
    }
    QVERIFY(TableNameProblem("k.2024.tqf", true).contains("Punkt"));
    QVERIFY(TableNameProblem("Preise FROM 2024.tqf", true).contains("\"FROM\""));
    // a table mode statement names the table alone: a dot does no harm there
    QVERIFY(TableNameProblem("k.2024.tqf", false).isEmpty());
    QVERIFY(!TableNameProblem("WHERE.tqf", false).isEmpty());
    // A hyphen, a blank, a lower-case keyword and non-ASCII letters do not make a name refused.
    for (const char* fine : {"OR-x.tqf", "Preise 2024.tqf", "where.tqf", "Größe.tqf"})
        QVERIFY2(TableNameProblem(fine, true).isEmpty(), fine);

    column(TSQLAction::SelectTabField, "a.tqf", "id");
    host.Messages.clear();
    edit(TSQLAction::As, TSQLRole::Alias, "FROM");
    QVERIFY(!press(TSQLAction::As));
    QCOMPARE(host.Messages, QStringList{AliasProblem("FROM")});
    // The keyword check compares case: "From" is accepted and written as typed.
    edit(TSQLAction::As, TSQLRole::Alias, "From");
    QVERIFY(press(TSQLAction::As));
    QVERIFY(press(TSQLAction::AutoFrom));
    QVERIFY(press(TSQLAction::Where));
    // the right-hand table of a field condition is chosen the same way
    host.Messages.clear();
    choose(TSQLAction::Condition, TSQLRole::Table2, "k.2024.tqf");
    QCOMPARE(host.Messages, QStringList{TableNameProblem("k.2024.tqf", true)});
    QCOMPARE(selected(TSQLAction::Condition, TSQLRole::Table2), QString("a.tqf"));
    // The refused right-hand table leaves no trace; the statement still ends at WHERE.
    QCOMPARE(B.Text(), QString("SELECT a.id AS From FROM a WHERE"));
}

QM_TEST_MAIN(TestCreateSQL)
#include "tst_createsql.moc"

#pragma once
// The SQL builder ("SQL-Editor"): a state machine that never lets the user type
// SQL. Each state offers a row of tiles, each one continuation of the statement
// with a "+" button; pressing it appends the matching text, records the
// matching model entries and moves to the next state. The editor's dialog only
// shows the tiles and hands the user's clicks and choices to this class.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/sqlinfo.h"

enum class TSQLStep {
    AfterSelect,
    AfterDistinct,
    AfterStar,
    AfterSelectTabField,
    AfterAs,
    AfterSelectTable,
    AfterFrom,
    AfterWhere,
    AfterAddCondition,
    AfterOrderBy,
    AfterOrderBySelectTabField,
    Done,  // after "ENDE": no tiles, OK enabled
};

// What the "+" of a tile does.
enum class TSQLAction {
    Distinct, Star, SelectTabField, As, AutoFrom, Table, Where, BracketOpen, Not,
    Condition, BracketClose, And, Or, OrderBy, OrderByField, OrderByNextField, Asc, Desc, Ende,
};

enum class TSQLControlKind { Label, ComboBox, Edit, DateTimePicker };

// What a control of a tile stands for; handlers find controls by it.
enum class TSQLRole {
    None, Table, Field, Table2, Field2, Operator, ConditionType, Boolean, Alias, String, Number, Date,
};

struct TSQLControl {
    TSQLControlKind Kind = TSQLControlKind::Label;
    TSQLRole Role = TSQLRole::None;
    QString Text;           // label caption, edit text
    QStringList Items;      // combo box
    int ItemIndex = -1;
    QDateTime Value;        // date-time picker
    QString DisplayFormat;  // date-time picker, Qt's format letters
    bool Highlighted = false;  // the condition-type combo: blue text on light grey

    QString Selected() const { return Items.value(ItemIndex); }
};

// One tile: its controls left to right, then its "+" button.
struct TSQLTile {
    TSQLAction Action = TSQLAction::Ende;
    QList<TSQLControl> Controls;

    int IndexOf(TSQLRole role) const;
};

class TCreateSQL {
public:
    // The database folder, set by the data source before each opening.
    QString DatabasePath;

    // The current choices, kept between states and between openings.
    QString ActTable;        // table file name with extension
    QString ActTableField;
    QString ActTable2;
    QString ActTableField2;
    TConditionType ActWhereConditionType = ctField;
    TCompareOperator ActWhereCompareOperator = coEqual;

    // The hidden trace memo: the where normalisation of every evaluation.
    QStringList Trace;
    void AppendTrace(const QStringList& lines);

    // Starts the statement again ("SELECT"); also what "Löschen" does.
    void FormInit();

    TSQLStep Step() const { return FStep; }
    const QList<TSQLTile>& Tiles() const { return FTiles; }
    // The statement memo's text (one line) and the model that goes with it.
    const QString& Text() const { return FWriter.Text; }
    const TSQLInfo& Info() const { return FWriter.Info; }
    // OK only after "ENDE".
    bool OkEnabled() const { return FStep == TSQLStep::Done; }
    // The folder holds no table file: the dialog closes as cancelled.
    bool CloseRequested() const { return FCloseRequested; }

    // The "+" of a tile. False (and a beep) when it cannot be taken: an empty
    // table or field list, an alias that is no name, a number that does not read.
    bool Press(int tile);
    // A choice in a combo box of a tile (runs its change handler).
    void Choose(int tile, int control, int index);
    void SetEditText(int tile, int control, const QString& text);
    void SetDateTime(int tile, int control, const QDateTime& value);

    // The key filter of the number operand: whether key may be typed into text
    // with the caret at caret (backspace is '\b', line feed '\n').
    static bool NumberKeyAccepted(const QString& text, int caret, QChar key);
    // An alias the statement can carry: one word of letters, digits and "_".
    static bool IsValidAlias(const QString& alias);

    // The builder's labels.
    static const QStringList& OperatorLabels();
    static const QStringList& ConditionTypeLabels();

    // The table files of the folder ("*.tqf", sorted by name), as listed when
    // the dialog opened.
    QStringList FieldTables() const;
    // The field names of a table file; empty when it does not load.
    QStringList TableFields(const QString& tableFile);

private:
    void enter(TSQLStep step);
    void resetChoices();
    TSQLControl label(const QString& text) const;
    TSQLControl combo(TSQLRole role, const QStringList& items, const QString& preselect) const;
    // "[tables] . [fields]" with their preselections.
    void addTableField(TSQLTile& tile, const QStringList& tables, const QString& table, const QString& field,
                       TSQLRole tableRole = TSQLRole::Table, TSQLRole fieldRole = TSQLRole::Field);
    TSQLTile keyword(const QString& text, TSQLAction action) const;
    TSQLTile conditionTile();
    QStringList orderByTables() const;
    bool addCondition(const TSQLTile& tile);
    // The choices of the table and field combos of a tile.
    void storeChoices(const TSQLTile& tile);

    TSQLStatementWriter FWriter;
    TSQLStep FStep = TSQLStep::AfterSelect;
    QList<TSQLTile> FTiles;
    bool FCloseRequested = false;
    QDateTime FPickerStart;
    QHash<QString, QStringList> FFieldCache;  // per opening: a table file is read once
    mutable QStringList FTables;              // per opening: the folder is listed once
    mutable bool FTablesRead = false;
};

// The one builder of the program (created with it; its choices and trace live on).
TCreateSQL& SQLBuilder();

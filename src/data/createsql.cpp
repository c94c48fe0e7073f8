/*
 * Drives the step-by-step SQL statement dialog. Each step is a list of tiles, and each tile is a
 * row of labels, combos, edits or pickers with one action. Press reads the pressed tile, passes
 * its values to FWriter and calls enter, which rebuilds FTiles from scratch for the next step.
 * Choose and the setters change only controls within the current tiles. FormInit starts each
 * opening: it resets the writer and the cached table and field lists. The Act* members carry the
 * last table, field and condition choices from one set of tiles to the next.
 */
#include "data/createsql.h"

#include <QDir>

#include "base/host.h"
#include "data/tablefile.h"
#include "data/wherenormalize.h"

// Returns the first control with the given role, or -1 when the tile has none.
int TSQLTile::IndexOf(TSQLRole role) const
{
    for (int i = 0; i < Controls.size(); ++i)
        if (Controls[i].Role == role)
            return i;
    return -1;
}

// One builder shared by the whole process, created on first use.
TCreateSQL& SQLBuilder()
{
    static TCreateSQL builder;
    return builder;
}

// Each label's position is used as the TCompareOperator value: conditionTile sets the combo index
// from the operator, and Choose casts the index back, so the order must follow the enum.
const QStringList& TCreateSQL::OperatorLabels()
{
    static const QStringList labels{"=", ">", ">=", "<", "<=", "<>", "IS"};
    return labels;
}

// Indexed the same way by TConditionType from ctField to ctDateTime. With IS, a true/false combo
// takes the place of this list.
const QStringList& TCreateSQL::ConditionTypeLabels()
{
    static const QStringList labels{QStringLiteral("Feld:"),  QStringLiteral("Zeichenkette:"),
                                    QStringLiteral("Zahl:"),  QStringLiteral("Datum:"),
                                    QStringLiteral("Zeit:"),  QStringLiteral("Zeit (kurz):"),
                                    QStringLiteral("Datum+Zeit:")};
    return labels;
}

// Over 30000 lines, the oldest are dropped so that the newest 30000 remain; 29990 lines plus 20
// new ones drop the first 10.
void TCreateSQL::AppendTrace(const QStringList& lines)
{
    Trace += lines;
    // The memo is never cleared; keep a long session from growing it without end.
    constexpr int MaxLines = 30000;
    if (Trace.size() > MaxLines)
        Trace.erase(Trace.begin(), Trace.begin() + (Trace.size() - MaxLines));
}

// The picker start is the current time cut to the minute, so every picker of this opening shows
// seconds as zero. The table list is read again on the next FieldTables call.
void TCreateSQL::FormInit()
{
    FWriter = TSQLStatementWriter();
    FCloseRequested = false;
    FFieldCache.clear();
    FTablesRead = false;
    const QDateTime now = QDateTime::currentDateTime();
    FPickerStart = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
    enter(TSQLStep::AfterSelect);
}

// Lists the *.tqf files of DatabasePath sorted by name, hidden and system files included; an empty
// path gives no tables.
QStringList TCreateSQL::FieldTables() const
{
    // Read once per opening, like the fields: every state lists the tables.
    if (!FTablesRead) {
        FTables = DatabasePath.isEmpty()
            ? QStringList()
            : QDir(DatabasePath).entryList({QStringLiteral("*.tqf")}, QDir::Files | QDir::Hidden | QDir::System,
                                           QDir::Name);
        FTablesRead = true;
    }
    return FTables;
}

// Results are cached by file name, failures included: a table that cannot be loaded keeps an empty
// field list until the next FormInit.
QStringList TCreateSQL::TableFields(const QString& tableFile)
{
    if (tableFile.isEmpty())
        return {};
    const auto cached = FFieldCache.constFind(tableFile);
    if (cached != FFieldCache.constEnd())
        return cached.value();
    TDataSet ds;
    QStringList fields;
    if (LoadTableFile(QDir(DatabasePath).filePath(tableFile), ds))
        fields = ds.FieldNames();
    FFieldCache.insert(tableFile, fields);
    return fields;
}

// Returns the condition choices to their start, a field comparison with '=' and nothing
// preselected; called when a new condition begins.
void TCreateSQL::resetChoices()
{
    ActWhereConditionType = ctField;
    ActWhereCompareOperator = coEqual;
    ActTable.clear();
    ActTableField.clear();
    ActTable2.clear();
    ActTableField2.clear();
}

TSQLControl TCreateSQL::label(const QString& text) const
{
    TSQLControl c;
    c.Kind = TSQLControlKind::Label;
    c.Text = text;
    return c;
}

// A table combo lists every table of the folder, so that the user sees them
// all, but selects by itself only those a statement can name.
static bool isTableRole(TSQLRole role)
{
    return role == TSQLRole::Table || role == TSQLRole::Table2;
}

// Selects preselect when it is present and, for a table combo, usable; otherwise the first usable
// item, or -1 when none is. For other roles every item is usable, so the fallback is the first
// item. With tables {a.tqf, b.tqf} and preselect b.tqf, b.tqf is selected unless TableNameProblem
// rejects it, in which case a.tqf is.
TSQLControl TCreateSQL::combo(TSQLRole role, const QStringList& items, const QString& preselect) const
{
    TSQLControl c;
    c.Kind = TSQLControlKind::ComboBox;
    c.Role = role;
    c.Items = items;
    auto usable = [&](int i) { return !isTableRole(role) || TableNameProblem(items[i], true).isEmpty(); };
    const int at = int(items.indexOf(preselect));
    c.ItemIndex = at >= 0 && usable(at) ? at : -1;
    for (int i = 0; i < items.size() && c.ItemIndex < 0; ++i)
        if (usable(i))
            c.ItemIndex = i;
    return c;
}

// The field combo is filled from whichever table the table combo ended up selecting, which may
// differ from table when that one is missing or unusable.
void TCreateSQL::addTableField(TSQLTile& tile, const QStringList& tables, const QString& table,
                               const QString& field, TSQLRole tableRole, TSQLRole fieldRole)
{
    const TSQLControl t = combo(tableRole, tables, table);
    tile.Controls.append(t);
    tile.Controls.append(label(QStringLiteral(".")));
    tile.Controls.append(combo(fieldRole, TableFields(t.Selected()), field));
}

TSQLTile TCreateSQL::keyword(const QString& text, TSQLAction action) const
{
    TSQLTile tile;
    tile.Action = action;
    tile.Controls.append(label(text));
    return tile;
}

// The tables the statement already names, SELECT tables first and then WHERE tables, each once;
// ORDER BY can pick only from these.
QStringList TCreateSQL::orderByTables() const
{
    QStringList tables = FWriter.Info.SelectTables;
    for (const QString& t : FWriter.Info.WhereTables)
        if (!tables.contains(t))
            tables.append(t);
    return tables;
}

// Builds table.field, then the operator, then either a true/false combo for IS or a condition type
// combo followed by the operand control for that type. The operator and type indexes come from the
// Act* members, clamped to their label lists.
TSQLTile TCreateSQL::conditionTile()
{
    TSQLTile tile;
    tile.Action = TSQLAction::Condition;
    const QStringList tables = FieldTables();
    addTableField(tile, tables, ActTable, ActTableField);
    TSQLControl op = combo(TSQLRole::Operator, OperatorLabels(), QString());
    op.ItemIndex = qBound(0, int(ActWhereCompareOperator), int(coIs));
    tile.Controls.append(op);
    if (ActWhereCompareOperator == coIs) {
        tile.Controls.append(combo(TSQLRole::Boolean, {QStringLiteral("true"), QStringLiteral("false")},
                                   QStringLiteral("true")));
    } else {
        TSQLControl type = combo(TSQLRole::ConditionType, ConditionTypeLabels(), QString());
        type.ItemIndex = qBound(0, int(ActWhereConditionType), int(ctDateTime));
        type.Highlighted = true;
        tile.Controls.append(type);
        // Every picker starts at FPickerStart and differs only in display format; addCondition
        // writes its value in a fixed form, whatever the format.
        auto picker = [&](const QString& format) {
            TSQLControl c;
            c.Kind = TSQLControlKind::DateTimePicker;
            c.Role = TSQLRole::Date;
            c.Value = FPickerStart;
            c.DisplayFormat = format;
            tile.Controls.append(c);
        };
        switch (type.ItemIndex) {
        case ctField:
            addTableField(tile, tables, ActTable2, ActTableField2, TSQLRole::Table2, TSQLRole::Field2);
            break;
        case ctString: {
            TSQLControl edit;
            edit.Kind = TSQLControlKind::Edit;
            edit.Role = TSQLRole::String;
            tile.Controls.append(label(QStringLiteral("'")));
            tile.Controls.append(edit);
            tile.Controls.append(label(QStringLiteral("'")));
            break;
        }
        case ctNumber: {
            TSQLControl edit;
            edit.Kind = TSQLControlKind::Edit;
            edit.Role = TSQLRole::Number;
            edit.Text = QStringLiteral("0");
            tile.Controls.append(edit);
            break;
        }
        case ctDateString: picker(QStringLiteral("dd.MM.yyyy")); break;
        case ctTimeString: picker(QStringLiteral("HH:mm:ss")); break;
        case ctShortTime: picker(QStringLiteral("HH:mm")); break;
        // Everything past ctShortTime, ctDateTime included, gets a combined date and time picker.
        default: picker(QStringLiteral("dd.MM.yyyy     hh:mm")); break;
        }
    }
    return tile;
}

// Nothing of the previous tiles survives, so changing the step discards any typed text and picker
// values.
void TCreateSQL::enter(TSQLStep step)
{
    FStep = step;
    FTiles.clear();
    const TSQLInfo& info = FWriter.Info;
    // preselect carries the last table and field into the new tile; without it the combo falls
    // back to the first usable table.
    auto selectTile = [&](TSQLAction action, bool comma, bool preselect) {
        TSQLTile tile;
        tile.Action = action;
        if (comma)
            tile.Controls.append(label(QStringLiteral(",")));
        addTableField(tile, FieldTables(), preselect ? ActTable : QString(), preselect ? ActTableField : QString());
        FTiles.append(tile);
    };
    // The folder's tables not yet in the SELECT table list; only these are offered after * and
    // after a table.
    auto unusedTables = [&] {
        QStringList tables;
        for (const QString& t : FieldTables())
            if (!info.SelectTables.contains(t))
                tables.append(t);
        return tables;
    };
    // The steps that list the folder's tables close the dialog when there are none.
    auto needTables = [&] {
        if (!FieldTables().isEmpty())
            return true;
        FCloseRequested = true;
        // The tiles are emptied so that no tile of this step can be pressed.
        FTiles.clear();
        return false;
    };
    switch (step) {
    case TSQLStep::AfterSelect:
        if (!needTables())
            return;
        FTiles.append(keyword(QStringLiteral("DISTINCT"), TSQLAction::Distinct));
        FTiles.append(keyword(QStringLiteral("*"), TSQLAction::Star));
        selectTile(TSQLAction::SelectTabField, false, true);
        break;
    case TSQLStep::AfterDistinct:
        if (!needTables())
            return;
        FTiles.append(keyword(QStringLiteral("*"), TSQLAction::Star));
        selectTile(TSQLAction::SelectTabField, false, false);
        break;
    case TSQLStep::AfterStar: {
        if (!needTables())
            return;
        TSQLTile tile;
        tile.Action = TSQLAction::Table;
        tile.Controls.append(combo(TSQLRole::Table, unusedTables(), QString()));
        FTiles.append(tile);
        break;
    }
    // After a field, FROM can close the list, AS can name the field, or another field can follow
    // with the same table preselected and no field.
    case TSQLStep::AfterSelectTabField: {
        FTiles.append(keyword(QStringLiteral("FROM"), TSQLAction::AutoFrom));
        TSQLTile as = keyword(QStringLiteral("AS"), TSQLAction::As);
        TSQLControl alias;
        alias.Kind = TSQLControlKind::Edit;
        alias.Role = TSQLRole::Alias;
        as.Controls.append(alias);
        FTiles.append(as);
        TSQLTile next;
        next.Action = TSQLAction::SelectTabField;
        next.Controls.append(label(QStringLiteral(",")));
        addTableField(next, FieldTables(), ActTable, QString());
        FTiles.append(next);
        break;
    }
    // AS is not offered here again, so each field takes at most one alias; the next field starts
    // with nothing preselected.
    case TSQLStep::AfterAs:
        FTiles.append(keyword(QStringLiteral("FROM"), TSQLAction::AutoFrom));
        selectTile(TSQLAction::SelectTabField, true, false);
        break;
    case TSQLStep::AfterSelectTable: {
        // Once every table of the folder is listed there is nothing to add.
        const QStringList rest = unusedTables();
        if (!rest.isEmpty()) {
            TSQLTile tile;
            tile.Action = TSQLAction::Table;
            tile.Controls.append(label(QStringLiteral(",")));
            tile.Controls.append(combo(TSQLRole::Table, rest, QString()));
            FTiles.append(tile);
        }
        FTiles.append(keyword(QStringLiteral("WHERE"), TSQLAction::Where));
        FTiles.append(keyword(QStringLiteral("ORDER BY"), TSQLAction::OrderBy));
        FTiles.append(keyword(QStringLiteral("ENDE"), TSQLAction::Ende));
        break;
    }
    // After FROM the statement can go on to WHERE or ORDER BY, or end.
    case TSQLStep::AfterFrom:
        FTiles.append(keyword(QStringLiteral("WHERE"), TSQLAction::Where));
        FTiles.append(keyword(QStringLiteral("ORDER BY"), TSQLAction::OrderBy));
        FTiles.append(keyword(QStringLiteral("ENDE"), TSQLAction::Ende));
        break;
    case TSQLStep::AfterWhere:
        FTiles.append(keyword(QStringLiteral("("), TSQLAction::BracketOpen));
        // NOT is left out right after a NOT, so NOT NOT cannot be built, while '(' may be
        // repeated.
        if (info.WhereSections.isEmpty() || info.WhereSections.last() != WhereEntry(wsNot))
            FTiles.append(keyword(QStringLiteral("NOT"), TSQLAction::Not));
        FTiles.append(conditionTile());
        break;
    // ')' appears only while brackets are open, and ORDER BY and ENDE only once all of them are
    // closed, so the statement cannot end with an open bracket.
    case TSQLStep::AfterAddCondition:
        if (info.OpenBrackets > 0)
            FTiles.append(keyword(QStringLiteral(")"), TSQLAction::BracketClose));
        FTiles.append(keyword(QStringLiteral("AND"), TSQLAction::And));
        FTiles.append(keyword(QStringLiteral("OR"), TSQLAction::Or));
        if (info.OpenBrackets == 0) {
            FTiles.append(keyword(QStringLiteral("ORDER BY"), TSQLAction::OrderBy));
            FTiles.append(keyword(QStringLiteral("ENDE"), TSQLAction::Ende));
        }
        break;
    case TSQLStep::AfterOrderBy: {
        TSQLTile tile;
        tile.Action = TSQLAction::OrderByField;
        addTableField(tile, orderByTables(), ActTable, ActTableField);
        FTiles.append(tile);
        break;
    }
    case TSQLStep::AfterOrderBySelectTabField: {
        TSQLTile tile;
        tile.Action = TSQLAction::OrderByNextField;
        tile.Controls.append(label(QStringLiteral(",")));
        addTableField(tile, orderByTables(), ActTable, ActTableField);
        FTiles.append(tile);
        if (!info.OrderSections.isEmpty() && WhereEntryName(info.OrderSections.last()) == QLatin1String("0")) {
            FTiles.append(keyword(QStringLiteral("ASC"), TSQLAction::Asc));
            FTiles.append(keyword(QStringLiteral("DESC"), TSQLAction::Desc));
        }
        // ENDE is offered only once at least one order entry exists.
        if (!info.OrderSections.isEmpty())
            FTiles.append(keyword(QStringLiteral("ENDE"), TSQLAction::Ende));
        break;
    }
    case TSQLStep::Done:
        break;
    }
}

// Copies the tile's table and field selections into the Act* members for the next tiles to
// preselect. A tile without a table combo empties ActTable. The second pair changes only when the
// tile has a Table2 combo.
void TCreateSQL::storeChoices(const TSQLTile& tile)
{
    auto selected = [&](TSQLRole role) {
        const int i = tile.IndexOf(role);
        return i < 0 ? QString() : tile.Controls[i].Selected();
    };
    ActTable = selected(TSQLRole::Table);
    ActTableField = selected(TSQLRole::Field);
    if (tile.IndexOf(TSQLRole::Table2) >= 0) {
        ActTable2 = selected(TSQLRole::Table2);
        ActTableField2 = selected(TSQLRole::Field2);
    }
}

// Backspace always passes. With the caret at 0 and a '-' anywhere in the text, every other key is
// refused. ASCII digits and Enter pass. One decimal mark, ',' or '.', is allowed in total, and '-'
// is allowed only at position 0. With text '1,5', '.' is refused; with text '-3' and the caret at
// 0, '7' is refused.
bool TCreateSQL::NumberKeyAccepted(const QString& text, int caret, QChar key)
{
    if (key == QLatin1Char('\b'))
        return true;
    if (caret == 0 && text.contains(QLatin1Char('-')))
        return false;
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QLatin1Char('\n'))
        return true;
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        return !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.'));
    if (key == QLatin1Char('-'))
        return caret == 0;
    return false;
}

// Accepts letters, digits and '_'; QChar tests admit non-ASCII letters and digits too, and an
// empty alias fails.
bool TCreateSQL::IsValidAlias(const QString& alias)
{
    if (alias.isEmpty())
        return false;
    for (const QChar c : alias)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

// Applies a combo selection; out-of-range indexes and controls that are not combos are ignored. A
// refused table name leaves the selection unchanged.
void TCreateSQL::Choose(int tileIndex, int control, int index)
{
    if (tileIndex < 0 || tileIndex >= FTiles.size())
        return;
    TSQLTile& tile = FTiles[tileIndex];
    if (control < 0 || control >= tile.Controls.size() || tile.Controls[control].Kind != TSQLControlKind::ComboBox)
        return;
    TSQLControl& c = tile.Controls[control];
    if (index < 0 || index >= c.Items.size())
        return;
    // Used by the operator case so that choosing the same operator again does nothing.
    const int before = c.ItemIndex;
    if (isTableRole(c.Role)) {
        // A table the statement text cannot name is refused where it is chosen.
        if (const QString problem = TableNameProblem(c.Items[index], true); !problem.isEmpty()) {
            Host().ShowMessage(problem);
            return;
        }
    }
    c.ItemIndex = index;
    switch (c.Role) {
    case TSQLRole::Table:
    case TSQLRole::Table2: {
        // The field list follows the table; its first field is taken. The rest of
        // the tile (a typed text, the operator) stays as it is.
        const TSQLRole fieldRole = c.Role == TSQLRole::Table ? TSQLRole::Field : TSQLRole::Field2;
        const int f = tile.IndexOf(fieldRole);
        if (f >= 0) {
            tile.Controls[f].Items = TableFields(c.Selected());
            tile.Controls[f].ItemIndex = tile.Controls[f].Items.isEmpty() ? -1 : 0;
        }
        storeChoices(tile);
        break;
    }
    // A new condition type rebuilds the whole AfterWhere step; storeChoices runs first so that the
    // rebuilt tile preselects the same tables and fields.
    case TSQLRole::ConditionType:
        if (index != int(ActWhereConditionType)) {
            ActWhereConditionType = TConditionType(index);
            storeChoices(tile);
            // The operand control changes; what was typed into the old one goes.
            enter(TSQLStep::AfterWhere);
        }
        break;
    // Only a switch to or from IS changes the tile's layout and triggers a rebuild; between other
    // operators only the index changes. Leaving IS resets the type to a field comparison, and a
    // switch either way clears the second table and field.
    case TSQLRole::Operator: {
        if (index == before)
            break;
        const TCompareOperator old = ActWhereCompareOperator;
        ActWhereCompareOperator = TCompareOperator(index);
        if (ActWhereCompareOperator == coIs)
            ActWhereConditionType = ctBooleanString;
        if ((old == coIs) != (ActWhereCompareOperator == coIs)) {
            if (old == coIs)
                ActWhereConditionType = ctField;
            storeChoices(tile);
            ActTable2.clear();
            ActTableField2.clear();
            enter(TSQLStep::AfterWhere);
        }
        break;
    }
    default:
        break;
    }
}

// Tile and control indexes out of range are ignored; the kind of control is not checked.
void TCreateSQL::SetEditText(int tile, int control, const QString& text)
{
    if (tile >= 0 && tile < FTiles.size() && control >= 0 && control < FTiles[tile].Controls.size())
        FTiles[tile].Controls[control].Text = text;
}

void TCreateSQL::SetDateTime(int tile, int control, const QDateTime& value)
{
    if (tile >= 0 && tile < FTiles.size() && control >= 0 && control < FTiles[tile].Controls.size())
        FTiles[tile].Controls[control].Value = value;
}

// Gathers the condition from the tile and passes it to FWriter. Returns false, with nothing
// passed, when the table or field is unset, when the second table or field of a field comparison
// is unset, or when the number cannot be read.
bool TCreateSQL::addCondition(const TSQLTile& tile)
{
    auto control = [&](TSQLRole role) -> const TSQLControl* {
        const int i = tile.IndexOf(role);
        return i < 0 ? nullptr : &tile.Controls[i];
    };
    const TSQLControl* table = control(TSQLRole::Table);
    const TSQLControl* field = control(TSQLRole::Field);
    if (!table || !field || table->Selected().isEmpty() || field->Selected().isEmpty())
        return false;
    const TCompareOperator op = ActWhereCompareOperator;
    TConditionType type = op == coIs ? ctBooleanString : ActWhereConditionType;
    QString value;
    switch (type) {
    case ctField: {
        const TSQLControl* t2 = control(TSQLRole::Table2);
        const TSQLControl* f2 = control(TSQLRole::Field2);
        if (!t2 || !f2 || t2->Selected().isEmpty() || f2->Selected().isEmpty())
            return false;
        value = TableBaseName(t2->Selected()) + QLatin1Char('.') + f2->Selected();
        break;
    }
    case ctString:
        // A missing edit gives an empty string, which is still accepted as an operand.
        value = control(TSQLRole::String) ? control(TSQLRole::String)->Text : QString();
        break;
    case ctNumber: {
        value = control(TSQLRole::Number) ? control(TSQLRole::Number)->Text : QString();
        double d = 0;
        if (!ReadOperandNumber(value, d))
            return false;
        break;
    }
    case ctBooleanString: {
        const TSQLControl* b = control(TSQLRole::Boolean);
        value = b && !b->Selected().isEmpty() ? b->Selected() : QStringLiteral("true");
        break;
    }
    default: {
        const TSQLControl* picker = control(TSQLRole::Date);
        // Without a picker, the time of opening, cut to the minute, is used.
        const QDateTime v = picker ? picker->Value : FPickerStart;
        // Dates and times compare as their texts, so they are written in the
        // sortable form with ":" whatever the machine's settings say.
        if (type == ctDateString)
            value = v.date().toString(QStringLiteral("yyyy-MM-dd"));
        else if (type == ctTimeString)
            value = v.time().toString(QStringLiteral("HH:mm:ss"));
        else if (type == ctShortTime)
            value = v.time().toString(QStringLiteral("HH:mm"));
        else
            value = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    }
    FWriter.Condition(table->Selected(), field->Selected(), op, type, value);
    return true;
}

// The tile is copied because enter replaces FTiles while the tile is still being read. A refused
// press returns false after a beep or a message and leaves the step unchanged.
bool TCreateSQL::Press(int tileIndex)
{
    if (tileIndex < 0 || tileIndex >= FTiles.size())
        return false;
    const TSQLTile tile = FTiles[tileIndex];
    auto selected = [&](TSQLRole role) {
        const int i = tile.IndexOf(role);
        return i < 0 ? QString() : tile.Controls[i].Selected();
    };
    auto refuse = [] {
        Host().Beep();
        return false;
    };
    switch (tile.Action) {
    case TSQLAction::Distinct:
        FWriter.Distinct();
        enter(TSQLStep::AfterDistinct);
        break;
    case TSQLAction::Star:
        FWriter.Star();
        enter(TSQLStep::AfterStar);
        break;
    case TSQLAction::SelectTabField:
        if (selected(TSQLRole::Table).isEmpty() || selected(TSQLRole::Field).isEmpty())
            return refuse();
        FWriter.AddSelectField(selected(TSQLRole::Table), selected(TSQLRole::Field));
        enter(TSQLStep::AfterSelectTabField);
        break;
    case TSQLAction::As: {
        const int i = tile.IndexOf(TSQLRole::Alias);
        const QString alias = i < 0 ? QString() : tile.Controls[i].Text.trimmed();
        if (!IsValidAlias(alias))
            return refuse();
        // The browser would take the name for the keyword.
        if (const QString problem = AliasProblem(alias); !problem.isEmpty()) {
            Host().ShowMessage(problem);
            return false;
        }
        FWriter.As(alias);
        enter(TSQLStep::AfterAs);
        break;
    }
    case TSQLAction::AutoFrom:
        FWriter.AutoFrom();
        enter(TSQLStep::AfterFrom);
        break;
    case TSQLAction::Table:
        if (selected(TSQLRole::Table).isEmpty())
            return refuse();
        FWriter.AddTable(selected(TSQLRole::Table));
        enter(TSQLStep::AfterSelectTable);
        break;
    // WHERE, '(' and NOT reset the choices so that the next condition starts fresh. AND and OR
    // keep them, so the next condition starts from the same tables and fields.
    case TSQLAction::Where:
        FWriter.Where();
        resetChoices();
        enter(TSQLStep::AfterWhere);
        break;
    case TSQLAction::BracketOpen:
        FWriter.OpenBracket();
        resetChoices();
        enter(TSQLStep::AfterWhere);
        break;
    case TSQLAction::Not:
        FWriter.Not();
        resetChoices();
        enter(TSQLStep::AfterWhere);
        break;
    // The condition step is left only when addCondition accepted the tile.
    case TSQLAction::Condition:
        if (!addCondition(tile))
            return refuse();
        enter(TSQLStep::AfterAddCondition);
        break;
    case TSQLAction::BracketClose:
        FWriter.CloseBracket();
        enter(TSQLStep::AfterAddCondition);
        break;
    case TSQLAction::And:
        FWriter.And();
        enter(TSQLStep::AfterWhere);
        break;
    case TSQLAction::Or:
        FWriter.Or();
        enter(TSQLStep::AfterWhere);
        break;
    case TSQLAction::OrderBy:
        FWriter.OrderBy();
        enter(TSQLStep::AfterOrderBy);
        break;
    case TSQLAction::OrderByField:
    case TSQLAction::OrderByNextField:
        if (selected(TSQLRole::Table).isEmpty() || selected(TSQLRole::Field).isEmpty())
            return refuse();
        FWriter.OrderByField(selected(TSQLRole::Table), selected(TSQLRole::Field));
        enter(TSQLStep::AfterOrderBySelectTabField);
        break;
    case TSQLAction::Asc:
        FWriter.Asc();
        enter(TSQLStep::AfterOrderBySelectTabField);
        break;
    case TSQLAction::Desc:
        FWriter.Desc();
        enter(TSQLStep::AfterOrderBySelectTabField);
        break;
    // Done has no tiles, so nothing more can be pressed; FWriter keeps everything built so far.
    case TSQLAction::Ende:
        FTiles.clear();
        FStep = TSQLStep::Done;
        break;
    }
    return true;
}

/*
 * Keeps a statement in two parallel forms: the SQL text, and a TSQLInfo model whose where and
 * order lists hold coded entries of the form "section=value" or just "section".
 * TSQLStatementWriter appends each piece to both at once, so its calls go in statement order:
 * Distinct or Star, tables and fields, AutoFrom, Where followed by conditions joined with And, Or,
 * Not and brackets, then OrderBy with fields and Asc or Desc. Free helpers split those entries,
 * map bare table names to ".tqf" file names and back, quote text operands and re-read the FROM
 * list from a text. They also check names before a statement carries them, and rewrite old
 * unescaped text operands.
 */
#include "data/sqlinfo.h"

#include <QRegularExpression>

#include "data/datatexts.h"

void TSQLInfo::SetFlag(TSQLInfoFlag flag, bool on)
{
    // Flags is a bit set; clearing ANDs with the complement of the flag's bits, so other flags
    // keep their state.
    Flags = on ? (Flags | flag) : (Flags & ~unsigned(flag));
}

void TSQLInfo::AddSelectField(const QString& tableFile, const QString& field, const QString& alias)
{
    // Entries read "tableFile=field", for example "a.tqf=Name". The properties list grows in step,
    // so index i of both lists describes the same field.
    SelectFields.append(tableFile + QLatin1Char('=') + field);
    SelectFieldProperties.append(TSelectedFieldProperty{alias});
}

void TSQLInfo::Clear()
{
    *this = TSQLInfo();
}

// Only the statement parts are copied; WhereTables is left as the target had it.
void TSQLInfo::AssignStatement(const TSQLInfo& source)
{
    SelectTables = source.SelectTables;
    SelectFields = source.SelectFields;
    SelectFieldProperties = source.SelectFieldProperties;
    WhereSections = source.WhereSections;
    OrderSections = source.OrderSections;
    OpenBrackets = source.OpenBrackets;
    Flags = source.Flags;
}

QString WhereEntryName(const QString& entry)
{
    // Splits at the first '=', so a value may itself contain '='. An entry without '=' (a bracket,
    // AND, OR or NOT) has an empty name.
    const int eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : entry.left(eq);
}

QString WhereEntryValue(const QString& entry)
{
    const int eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : entry.mid(eq + 1);
}

QString WhereEntry(TWhereSection section, const QString& value)
{
    // Sections that carry a value are written as their ordinal, '=' and the value; the overload
    // below writes the ordinal alone.
    return QString::number(int(section)) + QLatin1Char('=') + value;
}

QString WhereEntry(TWhereSection section)
{
    return QString::number(int(section));
}

QString TableFileName(const QString& table)
{
    return table + QStringLiteral(".tqf");
}

QStringList StatementFromTables(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\s+"));
    static const QRegularExpression star(QStringLiteral("^\\*\\s+FROM\\s"));
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        return {};
    const QString rest = sql.mid(m.capturedLength());
    int from = -1;
    if (star.match(rest).hasMatch()) {
        from = rest.indexOf(QStringLiteral("FROM")) + 4;
    } else {
        // The leading blank lets " FROM " match even when FROM begins rest. from = at + 5 lands
        // just past "FROM " in rest, since the prefix shifts every index by one.
        const int at = QString(QLatin1Char(' ') + rest).indexOf(QStringLiteral(" FROM "));
        if (at < 0)
            return {};
        from = at + 5;
    }
    QString tail = rest.mid(from);
    int end = tail.size();
    const int where = tail.indexOf(QStringLiteral(" WHERE"));
    const int order = tail.indexOf(QStringLiteral(" ORDER BY"));
    if (where >= 0)
        end = where;
    // Whichever of WHERE and ORDER BY comes first ends the table list.
    if (order >= 0 && order < end)
        end = order;
    QStringList tables;
    for (const QString& t : tail.left(end).split(QLatin1Char(',')))
        if (!t.trimmed().isEmpty())
            tables.append(TableFileName(t.trimmed()));
    return tables;
}

QString TableBaseName(const QString& tableFile)
{
    // Only the last dot counts, so "x.y.tqf" gives "x.y"; a name without a dot is returned whole.
    const int dot = tableFile.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? tableFile : tableFile.left(dot);
}

// Quotes, backslashes, CR, LF and tab are escaped. The value a"b becomes "a\"b".
QString StatementTextLiteral(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c; break;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The text piece of one condition up to its right operand: " t.f op".
static QString conditionHead(const QString& operand1, const QString& operatorEntry)
{
    bool ok = false;
    const int op = WhereEntryValue(operatorEntry).toInt(&ok);
    // An operator entry whose value is not a number gives no operator text, leaving " t.f ".
    return QLatin1Char(' ') + operand1 + QLatin1Char(' ') + (ok ? CompareOperatorText(TCompareOperator(op)) : QString());
}

// Walks the where list in groups of operand1, operator, type and operand2. For a text type it
// looks for the condition in escaped form and in the old raw form, from where the last match
// ended, so conditions are matched in list order. With value a"b, old is ` t.f = "a"b"` and
// written is ` t.f = "a\"b"`.
QString UpgradeStatementText(const QString& text, const QStringList& w)
{
    QString out = text;
    int from = 0;
    for (int i = 0; i + 3 < w.size(); ++i) {
        if (!w[i].startsWith(QLatin1String("3=")) || !w[i + 2].startsWith(QLatin1String("5=")))
            continue;
        bool ok = false;
        const int type = WhereEntryValue(w[i + 2]).toInt(&ok);
        if (!ok || !IsTextConditionType(TConditionType(type)))
            continue;
        const QString value = WhereEntryValue(w[i + 3]);
        const QString head = conditionHead(WhereEntryValue(w[i]), w[i + 1]) + QLatin1Char(' ');
        const QString written = head + StatementTextLiteral(value);
        const QString old = head + QLatin1Char('"') + value + QLatin1Char('"');
        const int atWritten = int(out.indexOf(written, from));
        // When the value needs no escaping both forms are equal, so only the written search
        // matters.
        const int atOld = written == old ? -1 : int(out.indexOf(old, from));
        if (atOld >= 0 && (atWritten < 0 || atOld < atWritten)) {
            out.replace(atOld, old.size(), written);
            from = atOld + int(written.size());
        } else if (atWritten >= 0) {
            from = atWritten + int(written.size());
        } else {
            return text;  // the text does not show this operand: not ours to change
        }
        // Together with the loop's ++i, this skips all four entries of the handled condition.
        i += 3;
    }
    return out;
}

bool IsStatementKeyword(const QString& word)
{
    // Matching is exact and case-sensitive: "from" is not a keyword here.
    static const QStringList keywords{"SELECT", "DISTINCT", "FROM", "WHERE", "ORDER", "BY", "AND",
                                      "OR",     "NOT",      "AS",   "ASC",   "DESC",  "IS"};
    return keywords.contains(word);
}

static QString keywordIn(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Returns the first keyword among the blank-separated words, for example "FROM" for "Old FROM
    // New".
    for (const QString& word : name.split(blanks, Qt::SkipEmptyParts))
        if (IsStatementKeyword(word))
            return word;
    return {};
}

QString TableNameProblem(const QString& tableFile, bool inStatement)
{
    // Checks run in order and the first failure gives the reason. A comma would split the FROM
    // list, and blank edges would be trimmed away when the list is read back. A dot is refused
    // only inside a statement, because "table.field" operands are split at the first dot.
    const QString name = TableBaseName(tableFile);
    QString reason;
    if (name.trimmed().isEmpty())
        reason = datatexts::NameIsEmpty;
    else if (name != name.trimmed())
        reason = datatexts::NameHasBlankEdge;
    else if (name.contains(QLatin1Char(',')))
        reason = datatexts::NameHasComma;
    else if (inStatement && name.contains(QLatin1Char('.')))
        reason = datatexts::NameHasDot;
    else if (const QString word = keywordIn(name); !word.isEmpty())
        reason = datatexts::NameHasKeyword(word);
    return reason.isEmpty() ? QString() : datatexts::TableNameRefused(name, reason);
}

QString AliasProblem(const QString& alias)
{
    // Only the whole trimmed alias is compared, so an alias that merely contains a keyword passes.
    return IsStatementKeyword(alias.trimmed()) ? datatexts::AliasIsKeyword(alias.trimmed()) : QString();
}

bool IsOrderListReadable(const QStringList& order)
{
    for (int i = 0; i < order.size(); ++i) {
        const QString& e = order[i];
        // A field entry needs a dot after index 2, meaning a non-empty table part: "0=t.f" passes
        // and "0=.f" fails.
        if (e.startsWith(QLatin1String("0=")) && e.indexOf(QLatin1Char('.')) > 2)
            continue;
        // A direction ("1" ASC, "2" DESC) is accepted only right after a field, so two directions
        // in a row are refused. An empty list counts as readable.
        if ((e == QLatin1String("1") || e == QLatin1String("2")) && i > 0 && order[i - 1].startsWith(QLatin1String("0=")))
            continue;
        return false;
    }
    return true;
}

QString CompareOperatorText(TCompareOperator op)
{
    static const char* const texts[] = {"=", ">", ">=", "<", "<=", "<>", "IS", "IS NOT"};
    // The table is indexed by the operator's ordinal; any ordinal outside 0..coIsNot, such as one
    // read from a damaged entry, gives an empty text.
    return int(op) >= 0 && int(op) <= int(coIsNot) ? QString::fromLatin1(texts[op]) : QString();
}

TCompareOperator InverseCompareOperator(TCompareOperator op)
{
    // Gives the logical negation, not the mirrored operator: > becomes <=, and IS becomes IS NOT.
    // A value outside the cases is returned unchanged.
    switch (op) {
    case coEqual: return coUnequal;
    case coGreater: return coLessEqual;
    case coGreaterEqual: return coLess;
    case coLess: return coGreaterEqual;
    case coLessEqual: return coGreater;
    case coUnequal: return coEqual;
    case coIs: return coIsNot;
    case coIsNot: return coIs;
    }
    return op;
}

bool IsTextConditionType(TConditionType type)
{
    // These types are written as quoted literals by StatementTextLiteral and looked for by
    // UpgradeStatementText.
    return type == ctString || type == ctDateString || type == ctTimeString
        || type == ctShortTime || type == ctDateTime;
}

// ---------------------------------------------------------------------------

void TSQLStatementWriter::Distinct()
{
    Text += QStringLiteral(" DISTINCT");
    Info.SetFlag(IS_DISTINCT);
}

void TSQLStatementWriter::Star()
{
    // Star writes FROM itself; the tables follow through AddTable.
    Text += QStringLiteral(" * FROM");
    Info.SetFlag(IS_ALL);
}

void TSQLStatementWriter::AddTable(const QString& tableFile)
{
    // The separator is chosen from the model list, so the text and SelectTables stay aligned.
    if (!Info.SelectTables.isEmpty())
        Text += QLatin1Char(',');
    Text += QLatin1Char(' ') + TableBaseName(tableFile);
    Info.SelectTables.append(tableFile);
}

void TSQLStatementWriter::AddSelectField(const QString& tableFile, const QString& field)
{
    if (!Info.SelectFields.isEmpty())
        Text += QLatin1Char(',');
    Text += QLatin1Char(' ') + TableBaseName(tableFile) + QLatin1Char('.') + field;
    Info.AddSelectField(tableFile, field);
}

void TSQLStatementWriter::As(const QString& alias)
{
    // The alias belongs to the most recent select field. With no field yet, only the text gets the
    // AS.
    Text += QStringLiteral(" AS ") + alias;
    if (!Info.SelectFieldProperties.isEmpty())
        Info.SelectFieldProperties.last().Alias = alias;
}

void TSQLStatementWriter::AutoFrom()
{
    // Adds each select field's table not yet listed, in order of first use, then writes every
    // listed table's base name.
    for (const QString& entry : qAsConst(Info.SelectFields)) {
        const QString table = entry.left(entry.indexOf(QLatin1Char('=')));
        if (!Info.SelectTables.contains(table))
            Info.SelectTables.append(table);
    }
    QStringList names;
    for (const QString& t : qAsConst(Info.SelectTables))
        names.append(TableBaseName(t));
    Text += QStringLiteral(" FROM ") + names.join(QStringLiteral(", "));
}

void TSQLStatementWriter::Where()
{
    // Records where " WHERE" starts, so tables first met in conditions can be inserted in front of
    // it.
    FWhereAt = Text.size();
    Text += QStringLiteral(" WHERE");
    Info.SetFlag(IS_WHERE);
}

void TSQLStatementWriter::Not()
{
    Text += QStringLiteral(" NOT");
    Info.WhereSections.append(WhereEntry(wsNot));
}

void TSQLStatementWriter::OpenBracket()
{
    Text += QStringLiteral(" (");
    Info.WhereSections.append(WhereEntry(wsOpenBracket));
    // OpenBrackets counts the net bracket depth; CloseBracket lowers it.
    ++Info.OpenBrackets;
}

void TSQLStatementWriter::CloseBracket()
{
    Text += QStringLiteral(" )");
    Info.WhereSections.append(WhereEntry(wsCloseBracket));
    --Info.OpenBrackets;
}

void TSQLStatementWriter::And()
{
    Text += QStringLiteral(" AND");
    Info.WhereSections.append(WhereEntry(wsAnd));
}

void TSQLStatementWriter::Or()
{
    Text += QStringLiteral(" OR");
    Info.WhereSections.append(WhereEntry(wsOr));
}

// A table first used in a condition and missing from the FROM list is named in
// front of the WHERE keyword: only there, since a text operand, a field or an
// alias may hold " WHERE" too.
void TSQLStatementWriter::useWhereTable(const QString& tableFile)
{
    // Each table is noted once. The text changes only for a table missing from SelectTables, and
    // only after Where has been called.
    if (Info.WhereTables.contains(tableFile))
        return;
    Info.WhereTables.append(tableFile);
    if (Info.SelectTables.contains(tableFile) || FWhereAt < 0)
        return;
    const QString piece = QStringLiteral(", ") + TableBaseName(tableFile);
    Text.insert(FWhereAt, piece);
    // Moving the mark past the insert keeps later tables in order: " FROM a WHERE" becomes " FROM
    // a, b WHERE", and a later c lands after b.
    FWhereAt += piece.size();
}

void TSQLStatementWriter::Condition(const QString& tableFile, const QString& field,
                                    TCompareOperator op, TConditionType type, const QString& value)
{
    useWhereTable(tableFile);
    const QString operand = TableBaseName(tableFile) + QLatin1Char('.') + field;
    Text += QLatin1Char(' ') + operand + QLatin1Char(' ') + CompareOperatorText(op);
    Info.WhereSections.append(WhereEntry(wsOperand1, operand));
    Info.WhereSections.append(WhereEntry(wsOperator, QString::number(int(op))));
    if (type == ctField) {
        // A field operand "t2.f" names a second table; its file name is taken from the text before
        // the first dot.
        const QString table2 = TableFileName(value.left(value.indexOf(QLatin1Char('.'))));
        useWhereTable(table2);
        if (!Info.SelectTables.contains(table2))
            Info.SelectTables.append(table2);
    }
    if (IsTextConditionType(type))
        Text += QLatin1Char(' ') + StatementTextLiteral(value);
    else
        Text += QLatin1Char(' ') + value;
    // The short time is stored as a time: both compare as their texts.
    const TConditionType stored = type == ctShortTime ? ctTimeString : type;
    Info.WhereSections.append(WhereEntry(wsConditionType, QString::number(int(stored))));
    Info.WhereSections.append(WhereEntry(wsOperand2, value));
}

void TSQLStatementWriter::OrderBy()
{
    Text += QStringLiteral(" ORDER BY");
}

void TSQLStatementWriter::OrderByField(const QString& tableFile, const QString& field)
{
    const QString operand = TableBaseName(tableFile) + QLatin1Char('.') + field;
    const bool first = Info.OrderSections.isEmpty();
    // The first order field follows ORDER BY with a blank, and each later one with a comma.
    Text += (first ? QStringLiteral(" ") : QStringLiteral(", ")) + operand;
    // The "0=" field entry is what Asc ("1") and Desc ("2") must follow for IsOrderListReadable to
    // accept the list.
    Info.OrderSections.append(QStringLiteral("0=") + operand);
}

void TSQLStatementWriter::Asc()
{
    Text += QStringLiteral(" ASC");
    Info.OrderSections.append(QStringLiteral("1"));
}

void TSQLStatementWriter::Desc()
{
    Text += QStringLiteral(" DESC");
    Info.OrderSections.append(QStringLiteral("2"));
}

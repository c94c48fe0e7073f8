/*
 * Shows a loaded table in a Qt grid and records every edit for undo. Each public edit checks its
 * arguments and pushes a command onto FUndo. The stack runs the command's redo at once, and redo
 * and undo call the do* methods, which change FData and send the model's signals. Sorting never
 * touches the table: while FSorted holds, FOrder maps view rows to table rows and FPosition maps
 * them back, and DataRow and ViewRow translate between the two. FEpoch counts sorts, sort
 * clearings and new tables, so that row commands can tell whether the view places they remember
 * still hold.
 */
#include "data/tablemodel.h"

#include <QColor>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <numeric>

#include "data/tabletexts.h"

namespace {

// Keeps the table row rather than the view row, so undo reaches the same cell after the view was
// sorted again; doSetCell finds the view row only when it signals.
class TSetCellCommand : public QUndoCommand {
public:
    TSetCellCommand(TTableModel* m, int row, int column, TValue before, TValue after)
        : QUndoCommand(tabletexts::UndoSetCell), M(m), Row(row), Col(column), Before(std::move(before)),
          After(std::move(after))
    {
    }
    void redo() override { M->doSetCell(Row, Col, After); }
    void undo() override { M->doSetCell(Row, Col, Before); }

private:
    TTableModel* M;
    int Row, Col;
    TValue Before, After;
};

// Inserting and removing rows are one pair: each undoes the other.
class TRowsCommand : public QUndoCommand {
public:
    // Epoch starts at the current count. Because push runs redo at once, an insert's first put
    // always finds its view places valid.
    TRowsCommand(TTableModel* m, const QString& text, bool insert, QList<TTableModel::TRowEntry> entries,
                 QVector<int> rows)
        : QUndoCommand(text), M(m), Insert(insert), Entries(std::move(entries)), Rows(std::move(rows)),
          Epoch(m->Epoch())
    {
    }
    void redo() override { Insert ? put() : take(); }
    void undo() override { Insert ? take() : put(); }

private:
    void put()
    {
        // If the view was sorted or reset since the last put or take, the remembered ViewRow
        // values are stale, and doInsertRows places each row by the sort order instead.
        M->doInsertRows(Entries, Epoch == M->Epoch());
        Epoch = M->Epoch();
    }
    void take()
    {
        // Captures the rows' cells and current view places, so the next put can bring them back
        // where they were seen.
        Entries = M->doRemoveRows(Rows);
        Epoch = M->Epoch();
    }
    TTableModel* M;
    bool Insert;
    QList<TTableModel::TRowEntry> Entries;
    QVector<int> Rows;
    int Epoch;
};

class TMoveRowsCommand : public QUndoCommand {
public:
    TMoveRowsCommand(TTableModel* m, int row, int count, int delta)
        : QUndoCommand(tabletexts::UndoMoveRows), M(m), Row(row), Count(count), Delta(delta)
    {
    }
    void redo() override { M->doMoveRows(Row, Count, Delta); }
    void undo() override { M->doMoveRows(Row + Delta, Count, -Delta); }

private:
    TTableModel* M;
    int Row, Count, Delta;
};

// For a removal, Values starts empty and the first redo fills it with the taken cells; for an
// insertion, it holds the cells given at construction.
class TColumnCommand : public QUndoCommand {
public:
    enum TKind { cmInsert, cmRemove };
    TColumnCommand(TTableModel* m, TKind kind, int column, TTableColumn def, QVector<TValue> values)
        : QUndoCommand(kind == cmInsert ? tabletexts::UndoInsertColumn : tabletexts::UndoRemoveColumn), M(m),
          Kind(kind), Col(column), Def(std::move(def)), Values(std::move(values))
    {
    }
    void redo() override { Kind == cmInsert ? put() : take(); }
    void undo() override { Kind == cmInsert ? take() : put(); }

private:
    void put() { M->doInsertColumn(Col, Def, Values); }
    void take() { Values = M->doRemoveColumn(Col); }
    TTableModel* M;
    TKind Kind;
    int Col;
    TTableColumn Def;
    QVector<TValue> Values;
};

// A single element moved with QList::move ends at the target index, so moving it from To back to
// From restores the old order.
class TMoveColumnCommand : public QUndoCommand {
public:
    TMoveColumnCommand(TTableModel* m, int from, int to)
        : QUndoCommand(tabletexts::UndoMoveColumn), M(m), From(from), To(to)
    {
    }
    void redo() override { M->doMoveColumn(From, To); }
    void undo() override { M->doMoveColumn(To, From); }

private:
    TTableModel* M;
    int From, To;
};

// A new name or type: the column's definition and cells before and after.
class TSetColumnCommand : public QUndoCommand {
public:
    // Keeps whole copies of the column's cells for both states. A rename passes the same cells
    // twice, and a type change keeps the exact old values, including text that did not read.
    TSetColumnCommand(TTableModel* m, const QString& text, int column, TTableColumn before,
                      QVector<TValue> beforeValues, TTableColumn after, QVector<TValue> afterValues)
        : QUndoCommand(text), M(m), Col(column), Before(std::move(before)), BeforeValues(std::move(beforeValues)),
          After(std::move(after)), AfterValues(std::move(afterValues))
    {
    }
    void redo() override { M->doSetColumn(Col, After, AfterValues); }
    void undo() override { M->doSetColumn(Col, Before, BeforeValues); }

private:
    TTableModel* M;
    int Col;
    TTableColumn Before;
    QVector<TValue> BeforeValues;
    TTableColumn After;
    QVector<TValue> AfterValues;
};

// Calls take(first, end) for each run of entries whose places follow one another.
template <typename Place, typename Take>
void forEachRun(const QList<TTableModel::TRowEntry>& entries, Place place, Take take)
{
    // Entries must already be sorted by place. Example: places 3, 4, 5, 8 give take(0, 3) and then
    // take(3, 4).
    for (int i = 0; i < entries.size();) {
        int j = i + 1;
        while (j < entries.size() && place(entries[j]) == place(entries[j - 1]) + 1)
            ++j;
        take(i, j);
        i = j;
    }
}

}  // namespace

// FUndo is a child of the model and goes with it.
TTableModel::TTableModel(QObject* parent) : QAbstractTableModel(parent), FUndo(new QUndoStack(this))
{
    // Every edit goes through the stack: the count of misfits is made again when asked.
    connect(FUndo, &QUndoStack::indexChanged, this, [this] {
        // Also runs on undo and redo, so status lines refresh after those as well.
        FInvalid = -1;
        Q_EMIT tableChanged();
    });
}

// The count is made lazily and cached in the mutable FInvalid until an edit sets it back to -1.
int TTableModel::InvalidCellCount() const
{
    if (FInvalid < 0)
        FInvalid = FData.InvalidCellCount();
    return FInvalid;
}

TTableModel::~TTableModel() = default;

// The reset brackets the swap, so views drop every index into the old table.
void TTableModel::SetTable(TTableData table, const QString& fileName)
{
    beginResetModel();
    FData = std::move(table);
    FFileName = fileName;
    FSorted = false;
    FOrder.clear();
    FPosition.clear();
    FSortColumn = -1;
    FInvalid = -1;
    ++FEpoch;
    endResetModel();
    // The stack is cleared after the swap because the old commands name rows and columns of the
    // old table.
    FUndo->clear();
    Q_EMIT tableChanged();
}

// Going by the stack's clean index, undoing back to the saved state counts as unmodified again.
bool TTableModel::IsModified() const { return !FUndo->isClean(); }

void TTableModel::SetSaved() { FUndo->setClean(); }

// Writes FData in the table's own order. The state is marked clean only when writing succeeds, so
// a failed save leaves the table modified.
bool TTableModel::Save(QString* error)
{
    if (!WriteTableFile(FFileName, FData, error))
        return false;
    FUndo->setClean();
    return true;
}

int TTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // While sorted, FOrder holds exactly one entry per table row, because the row edits keep it in
    // step.
    return !FSorted ? FData.Rows.size() : FOrder.size();
}

int TTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FData.Columns.size();
}

QVariant TTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    // The view row is mapped to its table row; the column needs no mapping.
    const TValue& v = FData.Rows[DataRow(index.row())][index.column()];
    const TColumnKind kind = FData.Columns[index.column()].Kind;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return CellText(v);
    case Qt::TextAlignmentRole:
        return int((kind == ckInteger || kind == ckNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A cell that does not fit its column's type gets a pale red background, and its tool tip
        // gives the reason.
        if (!CellFits(kind, v))
            return QColor(0xFF, 0xC8, 0xC8);
        return QVariant();
    case Qt::ToolTipRole: {
        const QString problem = CellProblem(kind, v);
        return problem.isEmpty() ? QVariant() : QVariant(problem);
    }
    default: return QVariant();
    }
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= FData.Columns.size())
        return QVariant();
    const TTableColumn& c = FData.Columns[section];
    if (role == Qt::DisplayRole)
        return QString(c.Name + QLatin1Char('\n') + ColumnKindLabel(c.Kind));
    if (role == Qt::ToolTipRole)
        return QString(c.Name + QStringLiteral(" (") + ColumnKindLabel(c.Kind) + QLatin1Char(')'));
    return QVariant();
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// The typed text is read by the column's type. A value equal to the old one returns true without
// pushing, so no empty undo step marks the table modified.
bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    const int row = DataRow(index.row());
    const TValue& before = FData.Rows[row][index.column()];
    const TValue after = CellFromText(FData.Columns[index.column()].Kind, value.toString());
    if (after == before)
        return true;
    FUndo->push(new TSetCellCommand(this, row, index.column(), before, after));
    return true;
}

// row may equal rowCount() to append. Text columns get empty text; other columns keep a default
// TValue. Example: in a sorted table of 10 rows, inserting 2 at view row 4 gives table rows 10 and
// 11 at view rows 4 and 5.
bool TTableModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row > rowCount())
        return false;
    QList<TRowEntry> entries;
    QVector<int> rows;
    for (int i = 0; i < count; ++i) {
        QVector<TValue> values(FData.Columns.size());
        for (int c = 0; c < FData.Columns.size(); ++c)
            if (FData.Columns[c].Kind == ckText)
                values[c] = TValue::FromText(QString());
        // While sorted, new rows go to the end of the table and stay where they were put in the view.
        const int dataRow = !FSorted ? row + i : FData.Rows.size() + i;
        entries.append(TRowEntry{dataRow, row + i, values});
        rows.append(dataRow);
    }
    FUndo->push(new TRowsCommand(this, tabletexts::UndoInsertRows, true, entries, rows));
    return true;
}

// Neighbouring view rows may lie far apart in a sorted table, so the rows are mapped to table rows
// and sorted before the command takes them.
bool TTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount())
        return false;
    QVector<int> rows;
    for (int i = 0; i < count; ++i)
        rows.append(DataRow(row + i));
    std::sort(rows.begin(), rows.end());
    FUndo->push(new TRowsCommand(this, tabletexts::UndoRemoveRows, false, {}, rows));
    return true;
}

// Refused while sorted, because doMoveRows works on table rows. The block must stay in range after
// the move: with 5 rows, row 0, count 2, delta 3 passes, since 0 + 2 + 3 = 5.
bool TTableModel::MoveRows(int row, int count, int delta)
{
    if (IsSorted() || count < 1 || row < 0 || row + count > rowCount() || delta == 0 || row + delta < 0
        || row + count + delta > rowCount())
        return false;
    FUndo->push(new TMoveRowsCommand(this, row, count, delta));
    return true;
}

// The name must first pass NewTableNameProblem; it must then differ, case ignored, from every
// other column. except lets a rename keep its own name or change only its case.
QString TTableModel::columnNameProblem(const QString& name, int except) const
{
    const QString problem = NewTableNameProblem(name, true);
    if (!problem.isEmpty())
        return problem;
    for (int c = 0; c < FData.Columns.size(); ++c)
        if (c != except && FData.Columns[c].Name.compare(name, Qt::CaseInsensitive) == 0)
            return tabletexts::ColumnTwice(name);
    return QString();
}

QString TTableModel::FreeColumnName() const
{
    // Tries numbers from the column count plus one upwards until columnNameProblem accepts a name.
    for (int k = FData.Columns.size() + 1;; ++k) {
        const QString name = tabletexts::ColumnPrefix + QString::number(k);
        if (columnNameProblem(name, -1).isEmpty())
            return name;
    }
}

// column may equal columnCount() to append. An out-of-range column returns false without setting
// *error.
bool TTableModel::InsertColumn(int column, const QString& name, TColumnKind kind, QString* error)
{
    if (column < 0 || column > columnCount())
        return false;
    const QString problem = columnNameProblem(name, -1);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // One value per table row; empty text for a text column.
    QVector<TValue> values(FData.Rows.size());
    if (kind == ckText)
        values.fill(TValue::FromText(QString()));
    FUndo->push(new TColumnCommand(this, TColumnCommand::cmInsert, column, TTableColumn{name, kind}, values));
    return true;
}

bool TTableModel::RemoveColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    // The cells are left empty here; the first redo takes and keeps them.
    FUndo->push(new TColumnCommand(this, TColumnCommand::cmRemove, column, FData.Columns[column], {}));
    return true;
}

bool TTableModel::MoveColumn(int from, int to)
{
    if (from < 0 || from >= columnCount() || to < 0 || to >= columnCount() || from == to)
        return false;
    FUndo->push(new TMoveColumnCommand(this, from, to));
    return true;
}

bool TTableModel::RenameColumn(int column, const QString& name, QString* error)
{
    if (column < 0 || column >= columnCount())
        return false;
    // The same name is a success without an undo step.
    if (FData.Columns[column].Name == name)
        return true;
    const QString problem = columnNameProblem(name, column);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QVector<TValue> values;
    for (const QVector<TValue>& row : FData.Rows)
        values.append(row[column]);
    TTableColumn after = FData.Columns[column];
    after.Name = name;
    FUndo->push(new TSetColumnCommand(this, tabletexts::UndoRenameColumn, column, FData.Columns[column], values,
                                      after, values));
    return true;
}

// The same type is a success without an undo step. Otherwise both the old and the new cells of the
// whole column go into one command.
bool TTableModel::SetColumnKind(int column, TColumnKind kind)
{
    if (column < 0 || column >= columnCount())
        return false;
    if (FData.Columns[column].Kind == kind)
        return true;
    QVector<TValue> before, after;
    before.reserve(FData.Rows.size());
    after.reserve(FData.Rows.size());
    for (const QVector<TValue>& row : FData.Rows) {
        const TValue& v = row[column];
        before.append(v);
        // No value stays no value; anything else is read again from its text.
        after.append(v.IsNull() && kind != ckText ? v : CellFromText(kind, CellText(v)));
    }
    TTableColumn def = FData.Columns[column];
    def.Kind = kind;
    FUndo->push(new TSetColumnCommand(this, tabletexts::UndoColumnKind, column, FData.Columns[column], before, def,
                                      after));
    return true;
}

// ------------------------------------------------------------------ the view order

void TTableModel::rebuildPositions()
{
    FPosition.clear();
    if (!FSorted)
        return;
    FPosition.resize(FData.Rows.size());
    for (int v = 0; v < FOrder.size(); ++v)
        FPosition[FOrder[v]] = v;
}

// An out-of-range column, such as -1, clears the sort instead.
void TTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount()) {
        ClearSort();
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the selection, are saved as table rows before the order changes
    // and are mapped to their new view rows afterwards, so they follow their rows.
    const QModelIndexList before = persistentIndexList();
    QVector<int> rows;
    for (const QModelIndex& i : before)
        rows.append(DataRow(i.row()));
    QVector<int> order_(FData.Rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    const bool desc = order == Qt::DescendingOrder;
    // The stable sort keeps equal values in table order, in descending order too, since only the
    // comparison is reversed.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = CompareOrderValues(FData.Rows[a][column], FData.Rows[b][column]);
        return desc ? c > 0 : c < 0;
    });
    FOrder = order_;
    FSorted = true;
    FSortColumn = column;
    FSortOrder = order;
    ++FEpoch;
    rebuildPositions();
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(index(ViewRow(rows[i]), before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TTableModel::ClearSort()
{
    // The epoch and the sort column change even when the view was not sorted.
    ++FEpoch;
    FSortColumn = -1;
    if (!FSorted)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    // DataRow is read while FSorted is still true; the table row then becomes the view row.
    for (const QModelIndex& i : before)
        after.append(index(DataRow(i.row()), i.column()));
    FSorted = false;
    FOrder.clear();
    FPosition.clear();
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ------------------------------------------------------------------ find

QModelIndex TTableModel::Find(const QString& text, const QModelIndex& from, bool forward) const
{
    const int rows = rowCount(), cols = columnCount();
    const qint64 cells = qint64(rows) * cols;
    if (text.isEmpty() || cells == 0)
        return QModelIndex();
    qint64 at = from.isValid() ? qint64(from.row()) * cols + from.column() : (forward ? -1 : cells);
    for (qint64 step = 0; step < cells; ++step) {
        at = forward ? (at + 1) % cells : (at - 1 + cells) % cells;
        const int r = int(at / cols), c = int(at % cols);
        if (CellText(FData.Rows[DataRow(r)][c]).contains(text, Qt::CaseInsensitive))
            return index(r, c);
    }
    return QModelIndex();
}

// Searches in view order, so it returns the first misfit the user sees.
QModelIndex TTableModel::FirstInvalidCell() const
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (!CellFits(FData.Columns[c].Kind, FData.Rows[DataRow(r)][c]))
                return index(r, c);
    return QModelIndex();
}

// ------------------------------------------------------------------ the edits

void TTableModel::doSetCell(int dataRow, int column, const TValue& value)
{
    FInvalid = -1;
    FData.Rows[dataRow][column] = value;
    const QModelIndex i = index(ViewRow(dataRow), column);
    Q_EMIT dataChanged(i, i);
}

void TTableModel::doInsertRows(QList<TRowEntry> entries, bool viewRowsValid)
{
    FInvalid = -1;
    if (entries.isEmpty())
        return;
    // In ascending order, each row goes to its final index. Example: table rows 2, 3, 7 go in as
    // the run 2..3 and then 7.
    std::sort(entries.begin(), entries.end(), [](const TRowEntry& a, const TRowEntry& b) { return a.DataRow < b.DataRow; });
    if (!FSorted) {
        // The view is the table: each run of neighbouring rows in one go.
        forEachRun(entries, [](const TRowEntry& e) { return e.DataRow; }, [&](int i, int j) {
            beginInsertRows(QModelIndex(), entries[i].DataRow, entries[j - 1].DataRow);
            for (int k = i; k < j; ++k)
                FData.Rows.insert(entries[k].DataRow, entries[k].Values);
            endInsertRows();
        });
        return;
    }
    // Sorted: the rows go into the table first (the view does not change, its
    // entries are moved along), then into the view.
    const int oldCount = FData.Rows.size(), newCount = oldCount + entries.size();
    // isNew marks the new rows' final places, and oldToNew gives each old row its new index.
    // Example: 5 old rows with new rows at 1 and 4 give 7 rows and oldToNew = [0, 2, 3, 5, 6].
    QVector<char> isNew(newCount, 0);
    for (const TRowEntry& e : entries)
        isNew[e.DataRow] = 1;
    QVector<int> oldToNew(oldCount);
    for (int j = 0, o = 0; j < newCount; ++j)
        if (!isNew[j])
            oldToNew[o++] = j;
    for (const TRowEntry& e : entries)
        FData.Rows.insert(e.DataRow, e.Values);
    // FOrder still names old indexes and is renumbered before any view row is added.
    for (int& r : FOrder)
        r = oldToNew[r];
    if (viewRowsValid) {
        // Ascending view places let each insert land at its final position.
        std::sort(entries.begin(), entries.end(), [](const TRowEntry& a, const TRowEntry& b) { return a.ViewRow < b.ViewRow; });
        forEachRun(entries, [](const TRowEntry& e) { return e.ViewRow; }, [&](int i, int j) {
            beginInsertRows(QModelIndex(), entries[i].ViewRow, entries[j - 1].ViewRow);
            for (int k = i; k < j; ++k)
                FOrder.insert(entries[k].ViewRow, entries[k].DataRow);
            endInsertRows();
        });
    } else {
        // The view was sorted anew since: each row where the order puts it.
        const int column = FSortColumn;
        const bool desc = FSortOrder == Qt::DescendingOrder;
        for (const TRowEntry& e : entries) {
            int pos = FOrder.size();
            if (column >= 0)
                pos = int(std::upper_bound(FOrder.begin(), FOrder.end(), e.DataRow, [&](int a, int b) {
                              const int c = CompareOrderValues(FData.Rows[a][column], FData.Rows[b][column]);
                              return desc ? c > 0 : c < 0;
                          }) - FOrder.begin());
            beginInsertRows(QModelIndex(), pos, pos);
            FOrder.insert(pos, e.DataRow);
            endInsertRows();
        }
    }
    rebuildPositions();
}

// The entries are made before anything is removed, so they carry the view places the rows had.
QList<TTableModel::TRowEntry> TTableModel::doRemoveRows(QVector<int> rows)
{
    FInvalid = -1;
    std::sort(rows.begin(), rows.end());
    QList<TRowEntry> entries;
    for (int d : rows)
        entries.append(TRowEntry{d, ViewRow(d), FData.Rows[d]});
    // Runs of neighbouring view rows, from the bottom up.
    QVector<int> views;
    for (const TRowEntry& e : entries)
        views.append(e.ViewRow);
    std::sort(views.begin(), views.end());
    const bool sorted = FSorted;
    // Runs are removed from the bottom up, so the indexes of runs above stay valid. Example: view
    // rows 2, 3, 4, 9 remove 9 first, then 2..4. While unsorted, view rows are table rows and
    // leave FData directly.
    for (int j = views.size(); j > 0;) {
        int i = j - 1;
        while (i > 0 && views[i - 1] == views[i] - 1)
            --i;
        beginRemoveRows(QModelIndex(), views[i], views[j - 1]);
        if (sorted)
            FOrder.remove(views[i], j - i);
        else
            FData.Rows.remove(views[i], j - i);
        endRemoveRows();
        j = i;
    }
    if (sorted) {
        // Example: with 6 rows, removing 1 and 4 gives newIndex = [0, -1, 1, 2, -1, 3]. Rows go
        // from the highest index down so lower indexes hold.
        const int oldCount = FData.Rows.size();
        QVector<int> newIndex(oldCount, -1);
        QVector<char> gone(oldCount, 0);
        for (int d : rows)
            gone[d] = 1;
        for (int o = 0, n = 0; o < oldCount; ++o)
            if (!gone[o])
                newIndex[o] = n++;
        for (int k = rows.size() - 1; k >= 0; --k)
            FData.Rows.remove(rows[k]);
        for (int& r : FOrder)
            r = newIndex[r];
        rebuildPositions();
    }
    return entries;
}

// Rotation moves the block by delta. Example: dataRow 2, count 2, delta 3 rotates the range [2, 7)
// so that rows 4..6 come first and the block ends at 5..6. Qt wants the destination before the
// move: 2 + 2 + 3 = 7 downward, dataRow + delta upward.
void TTableModel::doMoveRows(int dataRow, int count, int delta)
{
    auto rotate = [&] {
        auto first = FData.Rows.begin() + dataRow;
        if (delta > 0)
            std::rotate(first, first + count, first + count + delta);
        else
            std::rotate(first + delta, first, first + count);
    };
    if (!FSorted) {
        const int destination = delta > 0 ? dataRow + count + delta : dataRow + delta;
        beginMoveRows(QModelIndex(), dataRow, dataRow + count - 1, QModelIndex(), destination);
        rotate();
        endMoveRows();
        return;
    }
    // Sorted (an undo after sorting): only the table's order changes; the view
    // keeps showing the same rows in the same places.
    QVector<int> ids(FData.Rows.size());
    std::iota(ids.begin(), ids.end(), 0);
    auto first = ids.begin() + dataRow;
    if (delta > 0)
        std::rotate(first, first + count, first + count + delta);
    else
        std::rotate(first + delta, first, first + count);
    rotate();
    QVector<int> newIndex(ids.size());
    for (int n = 0; n < ids.size(); ++n)
        newIndex[ids[n]] = n;
    for (int& r : FOrder)
        r = newIndex[r];
    rebuildPositions();
}

// values.value(r) gives a default TValue for rows beyond the vector. A sort column at or after the
// new one shifts right with it.
void TTableModel::doInsertColumn(int column, const TTableColumn& def, const QVector<TValue>& values)
{
    FInvalid = -1;
    beginInsertColumns(QModelIndex(), column, column);
    FData.Columns.insert(column, def);
    for (int r = 0; r < FData.Rows.size(); ++r)
        FData.Rows[r].insert(column, values.value(r));
    if (FSortColumn >= column)
        ++FSortColumn;
    endInsertColumns();
}

// Returns the taken cells in table row order, for a later doInsertColumn. Removing the sort column
// sets FSortColumn to -1 while the view keeps its order.
QVector<TValue> TTableModel::doRemoveColumn(int column)
{
    FInvalid = -1;
    QVector<TValue> values;
    values.reserve(FData.Rows.size());
    beginRemoveColumns(QModelIndex(), column, column);
    FData.Columns.removeAt(column);
    for (QVector<TValue>& row : FData.Rows)
        values.append(row.takeAt(column));
    if (FSortColumn == column)
        FSortColumn = -1;
    else if (FSortColumn > column)
        --FSortColumn;
    endRemoveColumns();
    return values;
}

void TTableModel::doMoveColumn(int from, int to)
{
    // Qt's destination is counted before the move, so moving right needs to + 1. Example: from 1
    // to 3 gives destination 4. The sort column then follows its column or shifts by one.
    beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    FData.Columns.move(from, to);
    for (QVector<TValue>& row : FData.Rows)
        row.move(from, to);
    if (FSortColumn == from)
        FSortColumn = to;
    else if (from < to && FSortColumn > from && FSortColumn <= to)
        --FSortColumn;
    else if (to < from && FSortColumn >= to && FSortColumn < from)
        ++FSortColumn;
    endMoveColumns();
}

// The cells change in place and the row count stays, so only the header and that column are
// signalled. Rows beyond values get a default TValue.
void TTableModel::doSetColumn(int column, const TTableColumn& def, const QVector<TValue>& values)
{
    FInvalid = -1;
    FData.Columns[column] = def;
    for (int r = 0; r < FData.Rows.size(); ++r)
        FData.Rows[r][column] = values.value(r);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

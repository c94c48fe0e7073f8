#pragma once
// The grid model of the table editor: a Qt item model over a loaded table. Each
// cell is read from the table when the view asks for it (no item per cell), so
// that a table of a hundred thousand rows opens at once. Every edit is an undo
// command; sorting orders only the view, never the table that is saved.

#include <QAbstractTableModel>
#include <QVector>

#include "data/tabledata.h"

class QUndoStack;

class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTableModel(QObject* parent = nullptr);
    ~TTableModel() override;

    // Shows this table (no undo step); the undo history starts anew.
    void SetTable(TTableData table, const QString& fileName = QString());
    const TTableData& Table() const { return FData; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }
    QUndoStack* UndoStack() const { return FUndo; }
    // Unsaved edits (the undo history is away from the saved state).
    bool IsModified() const;
    // Marks the current state as saved (after the table was written elsewhere).
    void SetSaved();
    // Writes the table (in its own row order) to FileName. Refused with a German
    // reason while a cell does not fit its column or a column name is not valid.
    bool Save(QString* error = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The text as typed (read by the column's type); one undo step.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Empty rows at view position row; one undo step.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Orders the view by a column (nulls first, as the engines order); edits
    // afterwards leave rows where they are until the next sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Moves rows [row, row + count) by delta positions (not while sorted).
    bool MoveRows(int row, int count, int delta);
    // Columns; a name is checked (valid, not taken) and refused with a reason.
    bool InsertColumn(int column, const QString& name, TColumnKind kind, QString* error = nullptr);
    bool RemoveColumn(int column);
    bool MoveColumn(int from, int to);
    bool RenameColumn(int column, const QString& name, QString* error = nullptr);
    // Reads every cell anew as the new type; cells that do not read stay as
    // they are and are marked.
    bool SetColumnKind(int column, TColumnKind kind);
    const TTableColumn& Column(int column) const { return FData.Columns.at(column); }
    // A name for a new column: "Spalte" and the first free number.
    QString FreeColumnName() const;

    bool IsSorted() const { return FSorted; }
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }
    // Back to the table's own order.
    void ClearSort();

    // The next cell after from (row by row, wrapping around) whose text holds
    // text, case ignored; invalid when none does.
    QModelIndex Find(const QString& text, const QModelIndex& from, bool forward = true) const;
    int InvalidCellCount() const;
    QModelIndex FirstInvalidCell() const;
    // The table row shown at a view row.
    int DataRow(int viewRow) const { return FSorted ? FOrder[viewRow] : viewRow; }
    int ViewRow(int dataRow) const { return FSorted ? FPosition[dataRow] : dataRow; }

    // Used by the undo commands, which name rows by their place in the table.
    // A row's view place is kept as long as the view was not sorted anew since.
    struct TRowEntry {
        int DataRow;  // its place in the table once inserted
        int ViewRow;  // its place in the view once inserted
        QVector<TValue> Values;
    };
    int Epoch() const { return FEpoch; }
    void doSetCell(int dataRow, int column, const TValue& value);
    // entries ascending by DataRow; viewRowsValid: their ViewRow still holds.
    void doInsertRows(QList<TRowEntry> entries, bool viewRowsValid);
    // rows: table rows; returns them (with their view places), ascending.
    QList<TRowEntry> doRemoveRows(QVector<int> rows);
    void doMoveRows(int dataRow, int count, int delta);
    void doInsertColumn(int column, const TTableColumn& def, const QVector<TValue>& values);
    QVector<TValue> doRemoveColumn(int column);
    void doMoveColumn(int from, int to);
    void doSetColumn(int column, const TTableColumn& def, const QVector<TValue>& values);

Q_SIGNALS:
    // The table's shape or cells changed (for status lines).
    void tableChanged();

private:
    void rebuildPositions();
    QString columnNameProblem(const QString& name, int except) const;

    TTableData FData;
    QString FFileName;
    QUndoStack* FUndo;
    bool FSorted = false;    // the view has an order of its own
    QVector<int> FOrder;     // while sorted: view row -> table row
    QVector<int> FPosition;  // table row -> view row, while sorted
    int FSortColumn = -1;
    int FEpoch = 0;  // counts the sorts of the view
    mutable int FInvalid = -1;  // cells that do not fit; -1: to be counted again
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

#pragma once
// "Tabelle bearbeiten": a window with one table file as a grid. The grid is a
// view of the table model (data/tablemodel.h), which reads cells on demand;
// every edit can be undone; saving writes the file safely and shows the new
// values on the open pages that read the table.

#include <QMainWindow>

#include "data/tabledata.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class TTableModel;

class TfmTableEditor : public QMainWindow {
    Q_OBJECT
public:
    // The window of a table file, brought to the front when it is open already;
    // none (after a message) when the file cannot be read.
    static TfmTableEditor* OpenFile(const QString& fileName, QWidget* parent);
    // A table that is not written yet (an import with cells to fix): shown as changed.
    static TfmTableEditor* OpenTable(TTableData table, const QString& fileName, QWidget* parent);
    static TfmTableEditor* Find(const QString& fileName);
    static QList<TfmTableEditor*> Windows();
    // Asks about every changed table; false when the user cancels.
    static bool CloseAll();

    ~TfmTableEditor() override;

    TTableModel* Model;
    QTableView* grTable;
    QLineEdit* edColumnName;
    QComboBox* cbColumnKind;
    QLineEdit* edFind;
    QLabel* lbStatus;
    QAction* actSave;
    QAction* actUndo;
    QAction* actRedo;
    QAction* actInsertRow;
    QAction* actDeleteRows;
    QAction* actRowUp;
    QAction* actRowDown;
    QAction* actInsertColumn;
    QAction* actDeleteColumn;
    QAction* actColumnLeft;
    QAction* actColumnRight;
    QAction* actClearSort;
    QAction* actFindNext;
    QAction* actFindPrevious;
    QAction* actCopy;
    QAction* actPaste;
    QAction* actClearCells;
    QAction* actExport;

    // Writes the table (a message says why not); true when written.
    bool Save();
    // The cell after the current one that holds the text of the find field.
    bool FindNext(bool forward = true);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit TfmTableEditor(QWidget* parent);
    void CreateActions();
    void UpdateState();
    void ShowColumn();
    int CurrentColumn() const;
    QList<int> SelectedRows() const;
    void DeleteRows();
    void MoveRows(int delta);
    void InsertColumn();
    void DeleteColumn();
    void MoveColumn(int delta);
    void RenameColumn();
    void CopyCells();
    void PasteCells();
    void ClearCells();
    void Select(int row, int column);
};

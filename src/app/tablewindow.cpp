/*
 * Opens table files in editor windows and lets the user edit the grid with row, column and cell
 * commands that can be undone. A registry of guarded pointers holds every live window; Find
 * compares files by a normalised path, so OpenFile raises the window already showing a file
 * instead of reading it again. Each window shows a TTableModel in a QTableView. The model's
 * tableChanged and layoutChanged signals and the view's current-cell changes drive UpdateState and
 * ShowColumn, which keep the title, status line, column fields and enabled actions in step.
 * Commands with several steps (deleting row runs, pasting, clearing) are wrapped in one undo
 * macro, so one undo reverts each of them.
 */
#include "app/tablewindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>

#include "app/tabledialogs.h"
#include "base/host.h"
#include "data/datacomponents.h"
#include "data/tableimport.h"
#include "data/tablemodel.h"
#include "data/tabletexts.h"

namespace {

// Each editor window appends itself here in its constructor. A QPointer entry turns null once its
// window is deleted, so readers go through Windows(), which skips such entries.
QList<QPointer<TfmTableEditor>>& registry()
{
    static QList<QPointer<TfmTableEditor>> windows;
    return windows;
}

// Key for comparing file names. canonicalFilePath resolves links and dot segments but is empty for
// a file that does not exist yet, such as an unwritten import, so the absolute path is used then.
QString sameFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

// Linear search over the live windows: the first whose model file gives the same key is returned,
// or null when none does.
TfmTableEditor* TfmTableEditor::Find(const QString& fileName)
{
    const QString key = sameFile(fileName);
    for (TfmTableEditor* w : Windows())
        if (sameFile(w->Model->FileName()) == key)
            return w;
    return nullptr;
}

// Copy of the registry without deleted windows. Callers may close windows while iterating it,
// because closing changes the registry and not this list.
QList<TfmTableEditor*> TfmTableEditor::Windows()
{
    QList<TfmTableEditor*> windows;
    for (const QPointer<TfmTableEditor>& w : registry())
        if (w)
            windows.append(w);
    return windows;
}

// Stops at the first window whose closeEvent ignores the event, for instance after Cancel in the
// save question; windows closed before it stay closed.
bool TfmTableEditor::CloseAll()
{
    for (TfmTableEditor* w : Windows())
        if (!w->close())
            return false;
    return true;
}

TfmTableEditor* TfmTableEditor::OpenFile(const QString& fileName, QWidget* parent)
{
    // An open window is only raised: the file is not read again, so unsaved edits in that window
    // are kept.
    if (TfmTableEditor* open = Find(fileName)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    TTableData table;
    QString error;
    // Reading happens before any window exists, so on failure nothing is created or registered.
    if (!LoadTableData(fileName, table, &error)) {
        Host().ShowMessage(error);
        return nullptr;
    }
    auto* w = new TfmTableEditor(parent);
    w->Model->SetTable(std::move(table), fileName);
    // Select comes before UpdateState so the row actions see a current cell; on a table without
    // rows or columns Select does nothing.
    w->Select(0, 0);
    w->UpdateState();
    w->ShowColumn();
    w->show();
    return w;
}

TfmTableEditor* TfmTableEditor::OpenTable(TTableData table, const QString& fileName, QWidget* parent)
{
    auto* w = new TfmTableEditor(parent);
    // Shown as it is and marked changed (an undo step back to nothing would
    // only lose the import).
    w->Model->SetTable(std::move(table), fileName);
    // resetClean leaves the undo stack without a clean state, so undoing never brings it back to
    // clean before a save.
    w->Model->UndoStack()->resetClean();
    w->UpdateState();
    w->ShowColumn();
    w->show();
    // The window is shown before the cursor is placed so that scrollTo can reach the cell; the
    // cursor starts on the first invalid cell, or on the top-left cell when every cell is valid.
    if (const QModelIndex bad = w->Model->FirstInvalidCell(); bad.isValid())
        w->Select(bad.row(), bad.column());
    else
        w->Select(0, 0);
    return w;
}

// Qt::Window keeps the editor a top-level window even with a parent. WA_DeleteOnClose makes a
// closed window delete itself, which is why the registry holds guarded pointers.
TfmTableEditor::TfmTableEditor(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmTableEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    registry().append(this);
    resize(960, 640);
    // The model must exist before the view and the actions, because CreateActions takes the undo
    // and redo actions from its undo stack.
    Model = new TTableModel(this);

    grTable = new QTableView(this);
    grTable->setObjectName(QStringLiteral("grTable"));
    grTable->setModel(Model);
    // Fixed row heights: the view never measures a row it does not show.
    grTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grTable->verticalHeader()->setDefaultSectionSize(grTable->fontMetrics().height() + 8);
    grTable->horizontalHeader()->setDefaultSectionSize(140);
    // Section -1 shows no sort arrow at start; with sorting enabled, a header click asks the model
    // to sort.
    grTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grTable->setSortingEnabled(true);
    // AnyKeyPressed starts editing as soon as the user types into a cell.
    grTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    grTable->setWordWrap(false);
    setCentralWidget(grTable);

    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    statusBar()->addWidget(lbStatus, 1);

    CreateActions();
    // A change to the whole table refreshes the status and the column fields. layoutChanged, which
    // sorting emits, only needs UpdateState.
    connect(Model, &TTableModel::tableChanged, this, [this] {
        UpdateState();
        ShowColumn();
    });
    connect(Model, &QAbstractItemModel::layoutChanged, this, &TfmTableEditor::UpdateState);
    connect(grTable->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        ShowColumn();
        UpdateState();
    });
}

TfmTableEditor::~TfmTableEditor()
{
    // Also drops entries whose windows are already gone, so the list does not keep growing.
    registry().removeAll(QPointer<TfmTableEditor>(this));
    registry().removeAll(QPointer<TfmTableEditor>());
}

void TfmTableEditor::CreateActions()
{
    using namespace tabletexts;
    QStyle* st = style();
    // Every action is owned by the window and added to it, so its shortcut works even when no
    // toolbar shows it. WindowShortcut limits the key to the active editor window.
    auto make = [this](const QString& text, QKeySequence key, auto slot) {
        auto* a = new QAction(text, this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    actSave = make(ActSave, QKeySequence::Save, [this] { Save(); });
    actSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    // The undo and redo actions come from the model's undo stack, which enables them and updates
    // their text as commands are pushed. make does not build them, so they are added to the window
    // by hand.
    actUndo = Model->UndoStack()->createUndoAction(this, ActUndo);
    actUndo->setShortcut(QKeySequence::Undo);
    actUndo->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    actRedo = Model->UndoStack()->createRedoAction(this, ActRedo);
    actRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    actRedo->setIcon(st->standardIcon(QStyle::SP_ArrowForward));
    addAction(actUndo);
    addAction(actRedo);
    actInsertRow = make(ActInsertRow, QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] {
        // The new row goes below the current one, or at the end when no cell is current. Current
        // row 4 gives row 5; no current cell in a 10-row table gives row 10.
        const int row = grTable->currentIndex().isValid() ? grTable->currentIndex().row() + 1 : Model->rowCount();
        Model->insertRows(row, 1);
        // CurrentColumn is -1 when there are no columns; the clamp to 0 lets Select decide whether
        // the cell exists.
        Select(row, qMax(0, CurrentColumn()));
    });
    actDeleteRows = make(ActDeleteRows, QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { DeleteRows(); });
    actRowUp = make(ActRowUp, QKeySequence(Qt::ALT | Qt::Key_Up), [this] { MoveRows(-1); });
    actRowDown = make(ActRowDown, QKeySequence(Qt::ALT | Qt::Key_Down), [this] { MoveRows(1); });
    actInsertColumn = make(ActInsertColumn, QKeySequence(), [this] { InsertColumn(); });
    actDeleteColumn = make(ActDeleteColumn, QKeySequence(), [this] { DeleteColumn(); });
    actColumnLeft = make(ActColumnLeft, QKeySequence(Qt::ALT | Qt::Key_Left), [this] { MoveColumn(-1); });
    actColumnRight = make(ActColumnRight, QKeySequence(Qt::ALT | Qt::Key_Right), [this] { MoveColumn(1); });
    actClearSort = make(ActClearSort, QKeySequence(), [this] {
        Model->ClearSort();
        // Resets the header arrow together with the model's order.
        grTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        UpdateState();
    });
    actFindNext = make(ActFindNext, QKeySequence::FindNext, [this] { FindNext(true); });
    actFindPrevious = make(ActFindPrevious, QKeySequence::FindPrevious, [this] { FindNext(false); });
    actCopy = make(ActCopy, QKeySequence::Copy, [this] { CopyCells(); });
    actPaste = make(ActPaste, QKeySequence::Paste, [this] { PasteCells(); });
    actClearCells = make(ActClearCells, QKeySequence::Delete, [this] { ClearCells(); });
    actExport = make(ActExport, QKeySequence(), [this] { ExportTableDialog(this, Model->FileName(), &Model->Table()); });
    // Ctrl+F only focuses the find field and selects its text, so typing replaces the old search.
    // The action sits in no toolbar and exists for its shortcut alone.
    auto* find = make(LabelFind, QKeySequence::Find, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });
    Q_UNUSED(find);

    // Three rows: the table and its rows; the columns; the view, finding and exporting.
    QToolBar* bar = addToolBar(QStringLiteral("Tabelle"));
    bar->setObjectName(QStringLiteral("tbTable"));
    bar->addActions({actSave, actUndo, actRedo});
    bar->addSeparator();
    bar->addActions({actInsertRow, actDeleteRows, actRowUp, actRowDown});
    // Each break starts the next toolbar on a new line.
    addToolBarBreak();
    QToolBar* column = addToolBar(QStringLiteral("Spalte"));
    column->setObjectName(QStringLiteral("tbColumn"));
    column->addWidget(new QLabel(LabelColumn + QLatin1Char(' '), column));
    edColumnName = new QLineEdit(column);
    edColumnName->setObjectName(QStringLiteral("edColumnName"));
    edColumnName->setMaximumWidth(200);
    column->addWidget(edColumnName);
    column->addWidget(new QLabel(QStringLiteral("  ") + LabelKind + QLatin1Char(' '), column));
    cbColumnKind = new QComboBox(column);
    cbColumnKind->setObjectName(QStringLiteral("cbColumnKind"));
    // Items are added in TColumnKind order, so an item index equals the kind's value; ShowColumn
    // and the activated handler both rely on that.
    for (int k = 0; k < ColumnKindCount; ++k)
        cbColumnKind->addItem(ColumnKindLabel(TColumnKind(k)));
    column->addWidget(cbColumnKind);
    column->addSeparator();
    column->addActions({actInsertColumn, actDeleteColumn, actColumnLeft, actColumnRight});
    addToolBarBreak();
    QToolBar* view = addToolBar(QStringLiteral("Ansicht"));
    view->setObjectName(QStringLiteral("tbView"));
    view->addWidget(new QLabel(LabelFind + QLatin1Char(' '), view));
    edFind = new QLineEdit(view);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setPlaceholderText(FindPlaceholder);
    edFind->setClearButtonEnabled(true);
    edFind->setMaximumWidth(220);
    view->addWidget(edFind);
    view->addActions({actFindPrevious, actFindNext});
    view->addSeparator();
    view->addAction(actClearSort);
    view->addSeparator();
    view->addAction(actExport);

    connect(edColumnName, &QLineEdit::returnPressed, this, [this] { RenameColumn(); });
    // editingFinished also fires when the field loses focus. Comparing with the current name makes
    // leaving an unchanged field do nothing.
    connect(edColumnName, &QLineEdit::editingFinished, this, [this] {
        if (CurrentColumn() >= 0 && edColumnName->text() != Model->Column(CurrentColumn()).Name)
            RenameColumn();
    });
    // activated fires only on a user choice, not when ShowColumn sets the index, so refreshing the
    // combo never changes a column's kind.
    connect(cbColumnKind, QOverload<int>::of(&QComboBox::activated), this, [this](int kind) {
        if (CurrentColumn() >= 0)
            Model->SetColumnKind(CurrentColumn(), TColumnKind(kind));
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] { FindNext(true); });

    // The grid's context menu is built from the actions added to it, in order.
    grTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    grTable->addActions({actCopy, actPaste, actClearCells});
    // An action flagged as a separator shows as a divider line in the context menu.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    grTable->addActions({separator, actInsertRow, actDeleteRows, actInsertColumn, actDeleteColumn});
}

// Without a current cell, column 0 is used as long as columns exist, so the column commands still
// work on a table without rows; -1 means the table has no columns.
int TfmTableEditor::CurrentColumn() const
{
    const QModelIndex i = grTable->currentIndex();
    if (i.isValid())
        return i.column();
    return Model->columnCount() > 0 ? 0 : -1;
}

// Out-of-range cells are ignored, so callers may pass clamped values such as rowCount() - 1 of an
// empty table, which is -1.
void TfmTableEditor::Select(int row, int column)
{
    if (row < 0 || column < 0 || row >= Model->rowCount() || column >= Model->columnCount())
        return;
    const QModelIndex i = Model->index(row, column);
    grTable->setCurrentIndex(i);
    grTable->scrollTo(i);
}

void TfmTableEditor::ShowColumn()
{
    const int c = CurrentColumn();
    const bool any = c >= 0 && c < Model->columnCount();
    edColumnName->setEnabled(any);
    cbColumnKind->setEnabled(any);
    if (!any) {
        edColumnName->clear();
        return;
    }
    // While the user types in the name field, a refresh leaves the text alone so the typing is not
    // overwritten.
    if (!edColumnName->hasFocus())
        edColumnName->setText(Model->Column(c).Name);
    // The combo index is the kind's value, matching the order in which CreateActions filled it.
    cbColumnKind->setCurrentIndex(Model->Column(c).Kind);
}

void TfmTableEditor::UpdateState()
{
    using namespace tabletexts;
    setWindowTitle(EditorCaption(QFileInfo(Model->FileName()).fileName()));
    setWindowModified(Model->IsModified());
    QString status = StatusSize(Model->rowCount(), Model->columnCount());
    if (Model->IsSorted() && Model->SortColumn() >= 0)
        status += QStringLiteral(", ") + StatusSorted(Model->Column(Model->SortColumn()).Name);
    // The invalid count is shown in red through rich text in the label; its text is HTML-escaped
    // so it cannot break the markup.
    if (const int invalid = Model->InvalidCellCount())
        status += QStringLiteral(" – <span style=\"color:#c00000\">") + StatusInvalid(invalid).toHtmlEscaped()
                  + QStringLiteral("</span>");
    lbStatus->setText(status);
    const bool cell = grTable->currentIndex().isValid();
    // Rows move by hand only in the unsorted order, the same rule MoveRows enforces with a
    // message.
    actRowUp->setEnabled(!Model->IsSorted() && cell);
    actRowDown->setEnabled(!Model->IsSorted() && cell);
    actDeleteRows->setEnabled(cell);
    // The last remaining column cannot be deleted; DeleteColumn refuses it as well.
    actDeleteColumn->setEnabled(Model->columnCount() > 1);
    actColumnLeft->setEnabled(CurrentColumn() > 0);
    actColumnRight->setEnabled(CurrentColumn() >= 0 && CurrentColumn() + 1 < Model->columnCount());
    actClearSort->setEnabled(Model->IsSorted());
}

bool TfmTableEditor::Save()
{
    // An edit still open in a cell belongs to what is saved.
    if (QWidget* editor = QApplication::focusWidget(); editor && grTable->viewport()->isAncestorOf(editor)) {
        Q_EMIT grTable->itemDelegate()->commitData(editor);
        Q_EMIT grTable->itemDelegate()->closeEditor(editor);
    }
    QString error;
    if (!Model->Save(&error)) {
        Host().ShowMessage(error);
        // On failure the cursor goes to the first invalid cell, if any, after the error message.
        if (const QModelIndex bad = Model->FirstInvalidCell(); bad.isValid())
            Select(bad.row(), bad.column());
        return false;
    }
    // Other users of the file are refreshed only after a successful write.
    ReloadTableUsers(Model->FileName());
    UpdateState();
    statusBar()->showMessage(tabletexts::Saved(QFileInfo(Model->FileName()).fileName()), 4000);
    return true;
}

bool TfmTableEditor::FindNext(bool forward)
{
    const QString text = edFind->text();
    if (text.isEmpty())
        return false;
    // The search runs from the current cell in the given direction; whether it wraps around is up
    // to the model.
    const QModelIndex found = Model->Find(text, grTable->currentIndex(), forward);
    if (!found.isValid()) {
        // Not found beeps and shows a status message for 4000 ms; the current cell stays where it
        // was.
        Host().Beep();
        statusBar()->showMessage(tabletexts::NotFound(text), 4000);
        return false;
    }
    Select(found.row(), found.column());
    return true;
}

QList<int> TfmTableEditor::SelectedRows() const
{
    QList<int> rows;
    // selectedIndexes lists every selected cell, so a row appears once per selected column and is
    // added here only once. Cells in rows 7, 3, 7, 4 give {3, 4, 7} after sorting.
    for (const QModelIndex& i : grTable->selectionModel()->selectedIndexes())
        if (!rows.contains(i.row()))
            rows.append(i.row());
    // With nothing selected, the row of the current cell is used.
    if (rows.isEmpty() && grTable->currentIndex().isValid())
        rows.append(grTable->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfmTableEditor::DeleteRows()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const int column = qMax(0, CurrentColumn());
    QUndoStack* undo = Model->UndoStack();
    undo->beginMacro(tabletexts::UndoRemoveRows);
    // Runs of neighbouring rows, from the bottom up, so that the rows above keep their places.
    for (int j = rows.size(); j > 0;) {
        // Walks back while the rows are consecutive. For {2, 3, 5, 6, 7} the first pass removes
        // three rows from 5, the second two rows from 2.
        int i = j - 1;
        while (i > 0 && rows[i - 1] == rows[i] - 1)
            --i;
        Model->removeRows(rows[i], j - i);
        j = i;
    }
    undo->endMacro();
    // The cursor takes the place of the first deleted row, clamped to the last remaining row:
    // deleting rows 8 and 9 of a 10-row table selects row 7.
    Select(qMin(rows.first(), Model->rowCount() - 1), column);
}

void TfmTableEditor::MoveRows(int delta)
{
    if (Model->IsSorted()) {
        Host().ShowMessage(tabletexts::UnsortFirst);
        return;
    }
    const QList<int> rows = SelectedRows();
    // Only one unbroken block can move: {3, 4, 5} passes, while {3, 5} gives 5 - 3 + 1 = 3, not 2,
    // and is ignored without a message.
    if (rows.isEmpty() || rows.last() - rows.first() + 1 != rows.size())
        return;
    const int column = qMax(0, CurrentColumn());
    // The model refuses a move it cannot make, and the user hears a beep.
    if (!Model->MoveRows(rows.first(), rows.size(), delta)) {
        Host().Beep();
        return;
    }
    // The selection follows the moved block across all columns. NoUpdate sets the cursor without
    // replacing that selection.
    grTable->selectionModel()->clearSelection();
    const QModelIndex first = Model->index(rows.first() + delta, 0);
    const QModelIndex last = Model->index(rows.last() + delta, Model->columnCount() - 1);
    grTable->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    grTable->selectionModel()->setCurrentIndex(Model->index(rows.first() + delta, column), QItemSelectionModel::NoUpdate);
}

void TfmTableEditor::InsertColumn()
{
    // The column goes right of the current one, or to position 0 when the table has no columns (-1
    // + 1).
    const int column = CurrentColumn() + 1;
    const int row = qMax(0, grTable->currentIndex().row());
    Model->InsertColumn(column, Model->FreeColumnName(), ckText);
    Select(row, column);
    // Without rows Select does nothing and currentChanged never fires, so the column fields are
    // refreshed here.
    if (Model->rowCount() == 0)
        ShowColumn();
    // The generated name is placed in the field and selected so the user can type a new one at
    // once; Return or leaving the field renames the column.
    edColumnName->setText(Model->Column(column).Name);
    edColumnName->setFocus();
    edColumnName->selectAll();
}

void TfmTableEditor::DeleteColumn()
{
    const int column = CurrentColumn();
    if (column < 0)
        return;
    if (Model->columnCount() == 1) {
        Host().ShowMessage(tabletexts::NoColumns);
        return;
    }
    const int row = qMax(0, grTable->currentIndex().row());
    Model->RemoveColumn(column);
    // The cursor keeps the column index, or moves to the new last column when the rightmost one
    // was removed.
    Select(row, qMin(column, Model->columnCount() - 1));
}

void TfmTableEditor::MoveColumn(int delta)
{
    const int column = CurrentColumn();
    const int row = qMax(0, grTable->currentIndex().row());
    // The cursor follows only when the model reports that the move was made.
    if (Model->MoveColumn(column, column + delta))
        Select(row, column + delta);
}

void TfmTableEditor::RenameColumn()
{
    const int column = CurrentColumn();
    if (column < 0)
        return;
    // Leading and trailing spaces are dropped before the model checks the name.
    const QString name = edColumnName->text().trimmed();
    QString error;
    if (!Model->RenameColumn(column, name, &error)) {
        Host().ShowMessage(error);
        // After a rejected name the field shows the name in effect again.
        edColumnName->setText(Model->Column(column).Name);
        return;
    }
    // After a successful rename the focus goes back to the grid.
    grTable->setFocus();
}

void TfmTableEditor::CopyCells()
{
    const QModelIndexList cells = grTable->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    // Copies the bounding rectangle of the selection, so unselected cells inside it are copied
    // too: selecting B2 and D4 copies a 3 by 3 block.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex& i : cells) {
        top = qMin(top, i.row());
        bottom = qMax(bottom, i.row());
        left = qMin(left, i.column());
        right = qMax(right, i.column());
    }
    // As spreadsheets paste it: tabs between cells, quotes around cells with line breaks.
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left)
                text += QLatin1Char('\t');
            QString cell = Model->data(Model->index(r, c)).toString();
            // A cell with a tab, line break or quote is quoted and its quotes doubled: a"b becomes
            // "a""b".
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('"')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            text += cell;
        }
        // Every row, the last one included, ends with CR LF.
        text += QStringLiteral("\r\n");
    }
    Host().SetClipboardText(text);
}

void TfmTableEditor::PasteCells()
{
    const QModelIndex at = grTable->currentIndex();
    // Without a current cell, pasting still works while columns exist: the data is appended below
    // the last row, from column 0.
    if (!at.isValid() && Model->columnCount() == 0)
        return;
    QVector<QStringList> records;
    // The clipboard is read as tab-separated records, the format CopyCells writes; text that
    // cannot be parsed or holds no record leaves the table unchanged.
    if (!ParseCsv(Host().ClipboardText(), QLatin1Char('\t'), records) || records.isEmpty())
        return;
    const int top = at.isValid() ? at.row() : Model->rowCount();
    const int left = at.isValid() ? at.column() : 0;
    QUndoStack* undo = Model->UndoStack();
    // The added rows and all the cell changes make up a single undo step.
    undo->beginMacro(tabletexts::UndoPaste);
    // Missing rows are added: 3 lines pasted at row 8 of a 9-row table add 2 rows. No columns are
    // added; cells beyond the last column are dropped.
    if (top + records.size() > Model->rowCount())
        Model->insertRows(Model->rowCount(), top + records.size() - Model->rowCount());
    for (int r = 0; r < records.size(); ++r)
        for (int c = 0; c < records[r].size() && left + c < Model->columnCount(); ++c)
            Model->setData(Model->index(top + r, left + c), records[r][c]);
    undo->endMacro();
    Select(top, left);
}

void TfmTableEditor::ClearCells()
{
    const QModelIndexList cells = grTable->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    QUndoStack* undo = Model->UndoStack();
    // Every selected cell is set to an empty string in one undo step, named with the action's
    // text.
    undo->beginMacro(tabletexts::ActClearCells);
    for (const QModelIndex& i : cells)
        Model->setData(i, QString());
    undo->endMacro();
}

void TfmTableEditor::closeEvent(QCloseEvent* event)
{
    if (Model->IsModified()) {
        // Yes closes only when the save succeeds, No drops the changes, and Cancel or any other
        // answer keeps the window open.
        switch (Host().Ask(tabletexts::AskSave(QFileInfo(Model->FileName()).fileName()), TMsgButtons::YesNoCancel)) {
        case TMsgResult::Yes:
            if (!Save()) {
                event->ignore();
                return;
            }
            break;
        case TMsgResult::No: break;
        default: event->ignore(); return;
        }
    }
    // Gone for the program's lists at once, though Qt deletes it a little later.
    registry().removeAll(QPointer<TfmTableEditor>(this));
    event->accept();
}

/*
 * Provides two dialogs that edit menu data held in model objects, and both keep the model as the
 * only source of truth. TdlgEditMenuStructure shows a TMenuTree in a tree widget. Every edit goes
 * to the tree first, then Fill rebuilds the whole widget from it, and TreeRefresh sets the buttons
 * and popup actions from the tree's Can* queries. TdlgNewMenuStructureItem edits a TNewMenuItems
 * either as one text and page pair or as a grid of rows. It writes each widget change straight
 * back and derives enabled states again in UpdateControls. Each dialog sets an FFilling flag while
 * it fills its widgets from the model, so that the signals raised by that filling don't write back
 * into the model.
 */
#include "app/menudialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/menutexts.h"
#include "model/menutree.h"
#include "pages/prjinfo.h"

namespace {

// A 34 by 34 button whose border radius of 17 px, half its size, draws it as a circle; the
// disabled rule greys text and border alike.
QPushButton* roundButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setFixedSize(34, 34);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #667; border-radius: 17px; font-weight: bold; }"
                                    "QPushButton:disabled { color: #aaa; border-color: #ccc; }"));
    return b;
}

// Same 34 by 34 size as the round buttons, so the arrows line up with them in the column.
QToolButton* arrowButton(Qt::ArrowType arrow, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setToolTip(hint);
    b->setFixedSize(34, 34);
    return b;
}

}  // namespace

// ---------------------------------------------------------------- structure dialog

TdlgEditMenuStructure::TdlgEditMenuStructure(QWidget* parent, TMenuTree& tree) : QDialog(parent), FTree(tree)
{
    setObjectName(QStringLiteral("dlgEditMenuStructure"));
    setWindowTitle(mtexts::StructureCaption);
    resize(520, 420);

    // Extended selection lets several entries be marked at once; the edit triggers allow renaming
    // in place, which reaches the model through itemChanged below.
    tvMenu = new QTreeWidget(this);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setHeaderHidden(true);
    tvMenu->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvMenu->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    tvMenu->setContextMenuPolicy(Qt::CustomContextMenu);

    btAdd = roundButton(QStringLiteral("+"), mtexts::ActNewEntry, this);
    btAddChild = roundButton(QStringLiteral("+»"), mtexts::ActNewChild, this);
    btDelete = roundButton(QStringLiteral("-"), mtexts::ActDelete, this);
    btUp = arrowButton(Qt::UpArrow, mtexts::ActUp, this);
    btDown = arrowButton(Qt::DownArrow, mtexts::ActDown, this);
    btRight = arrowButton(Qt::RightArrow, mtexts::ActRight, this);
    btLeft = arrowButton(Qt::LeftArrow, mtexts::ActLeft, this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btAdd);
    buttons->addWidget(btAddChild);
    buttons->addWidget(btDelete);
    buttons->addSpacing(12);
    // The arrows sit in a cross; hidden ones keep their place.
    auto* cross = new QGridLayout;
    cross->addWidget(btUp, 0, 1);
    cross->addWidget(btLeft, 1, 0);
    cross->addWidget(btRight, 1, 2);
    cross->addWidget(btDown, 2, 1);
    // QSizePolicy is a value, so it has to be read, changed and set back on each arrow.
    for (QToolButton* b : {btUp, btLeft, btRight, btDown}) {
        QSizePolicy sp = b->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        b->setSizePolicy(sp);
    }
    buttons->addLayout(cross);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(tvMenu, 1);
    top->addLayout(buttons);

    lbPage = new QLabel(this);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(mtexts::PageLabel, this));
    pageRow->addWidget(lbPage, 1);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only Cancel gets its German caption here; Ok keeps the style's text.
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(pageRow);
    layout->addWidget(box);

    // The popup offers the same commands as the buttons, and each button and its action are wired
    // to the same handler below.
    FPopup = new QMenu(this);
    actNew = FPopup->addAction(mtexts::ActNewEntry);
    actNewChild = FPopup->addAction(mtexts::ActNewChild);
    actDelete = FPopup->addAction(mtexts::ActDelete);
    FPopup->addSeparator();
    actUp = FPopup->addAction(mtexts::ActUp);
    actDown = FPopup->addAction(mtexts::ActDown);
    actRight = FPopup->addAction(mtexts::ActRight);
    actLeft = FPopup->addAction(mtexts::ActLeft);

    connect(btAdd, &QPushButton::clicked, this, [this] { AddEntries(false); });
    connect(actNew, &QAction::triggered, this, [this] { AddEntries(false); });
    connect(btAddChild, &QPushButton::clicked, this, [this] { AddEntries(true); });
    connect(actNewChild, &QAction::triggered, this, [this] { AddEntries(true); });
    connect(btDelete, &QPushButton::clicked, this, [this] { Run(&TMenuTree::Delete); });
    connect(actDelete, &QAction::triggered, this, [this] { Run(&TMenuTree::Delete); });
    connect(btUp, &QToolButton::clicked, this, [this] { Run(&TMenuTree::MoveUp); });
    connect(actUp, &QAction::triggered, this, [this] { Run(&TMenuTree::MoveUp); });
    connect(btDown, &QToolButton::clicked, this, [this] { Run(&TMenuTree::MoveDown); });
    connect(actDown, &QAction::triggered, this, [this] { Run(&TMenuTree::MoveDown); });
    connect(btRight, &QToolButton::clicked, this, [this] { Run(&TMenuTree::MoveRight); });
    connect(actRight, &QAction::triggered, this, [this] { Run(&TMenuTree::MoveRight); });
    connect(btLeft, &QToolButton::clicked, this, [this] { Run(&TMenuTree::MoveLeft); });
    connect(actLeft, &QAction::triggered, this, [this] { Run(&TMenuTree::MoveLeft); });

    // For a scroll area such as the tree, the signal's position is in viewport coordinates, so it
    // is mapped from the viewport rather than from the tree itself.
    connect(tvMenu, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPopup->popup(tvMenu->viewport()->mapToGlobal(p)); });
    // Both signals lead to TakeSelection, so moving the current item without changing the
    // selection still reaches the tree.
    connect(tvMenu, &QTreeWidget::itemSelectionChanged, this, [this] { TakeSelection(); });
    connect(tvMenu, &QTreeWidget::currentItemChanged, this, [this] { TakeSelection(); });
    // Expansion is kept on the node so that Fill can restore it; while filling, the widget's own
    // setExpanded calls must not write back.
    connect(tvMenu, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!FFilling)
            NodeOf(item)->Expanded = true;
    });
    connect(tvMenu, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!FFilling)
            NodeOf(item)->Expanded = false;
    });
    // itemChanged also fires for the setText and setData calls in Fill, hence the early return.
    connect(tvMenu, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (FFilling)
            return;
        TMenuTreeNode* node = NodeOf(item);
        FTree.Rename(node, item->text(0));
        // The trimmed text, or the old one when nothing was left.
        FFilling = true;
        item->setText(0, node->Data.Text);
        FFilling = false;
    });

    // With no focused entry but at least one top-level entry, the first one is selected so the
    // dialog opens with a focus and working buttons.
    if (!FTree.Focused() && FTree.Root()->ChildCount() > 0)
        FTree.Select(FTree.Root()->Child(0));
    Fill();
}

// Fill stores each node's address as a quintptr under Qt::UserRole in column 0; a null item gives
// a null node. The pointers are only as good as the last Fill, which is why every change is
// followed by one.
TMenuTreeNode* TdlgEditMenuStructure::NodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TMenuTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Linear search over every item, depth first. A null node finds nothing, since every item Fill
// makes carries a node.
QTreeWidgetItem* TdlgEditMenuStructure::ItemOf(const TMenuTreeNode* node) const
{
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if (NodeOf(*it) == node)
            return *it;
    return nullptr;
}

// Rebuilds the tree from the model, then restores expansion, the current item and the selection,
// all while FFilling keeps the widget's signals from reaching TakeSelection or the nodes. The
// current item is set with NoUpdate so that setting it does not change the selection. TreeRefresh
// is called at the end because the guarded TakeSelection did not run it.
void TdlgEditMenuStructure::Fill()
{
    FFilling = true;
    tvMenu->clear();
    // A std::function is needed because the lambda calls itself for each node's children.
    std::function<void(const TMenuTreeNode*, QTreeWidgetItem*)> add = [&](const TMenuTreeNode* parent,
                                                                          QTreeWidgetItem* parentItem) {
        for (int i = 0; i < parent->ChildCount(); ++i) {
            TMenuTreeNode* node = parent->Child(i);
            // Entries with no parent item are top-level items of the widget.
            auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tvMenu);
            item->setText(0, node->Data.Text);
            item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(node)));
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            add(node, item);
        }
    };
    add(FTree.Root(), nullptr);
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        (*it)->setExpanded(NodeOf(*it)->Expanded);
    if (QTreeWidgetItem* current = ItemOf(FTree.Focused()))
        tvMenu->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (const TMenuTreeNode* node : FTree.Selection())
        if (QTreeWidgetItem* item = ItemOf(node))
            item->setSelected(true);
    FFilling = false;
    TreeRefresh();
}

void TdlgEditMenuStructure::TakeSelection()
{
    if (FFilling)
        return;
    // The widget's selection and current item are copied into the tree, which decides what counts.
    QList<TMenuTreeNode*> selected;
    for (const QTreeWidgetItem* item : tvMenu->selectedItems())
        selected.append(NodeOf(item));
    TMenuTreeNode* focused = NodeOf(tvMenu->currentItem());
    // The selection counts only among the siblings of the focused entry; a
    // focused entry that is not selected itself hands the focus on.
    if (selected.isEmpty())
        FTree.Select(nullptr);
    else
        FTree.Select(selected.contains(focused) ? focused : selected.first(), selected);
    TreeRefresh();
}

void TdlgEditMenuStructure::TreeRefresh()
{
    lbPage->setText(FTree.PageLabel());
    // Arrows the tree cannot apply are hidden rather than disabled, while Delete is only disabled.
    btUp->setVisible(FTree.CanMoveUp());
    btRight->setVisible(FTree.CanMoveRight());
    btDown->setVisible(FTree.CanMoveDown());
    btLeft->setVisible(FTree.CanMoveLeft());
    btDelete->setEnabled(FTree.CanDelete());
    // New children need an entry to go under.
    btAddChild->setVisible(FTree.Focused() != nullptr);
    actNewChild->setEnabled(FTree.Focused() != nullptr);
    actDelete->setEnabled(FTree.CanDelete());
    actUp->setEnabled(FTree.CanMoveUp());
    actDown->setEnabled(FTree.CanMoveDown());
    actRight->setEnabled(FTree.CanMoveRight());
    actLeft->setEnabled(FTree.CanMoveLeft());
}

// Applies a parameterless TMenuTree operation through a member pointer, rebuilds the widget and
// gives the keyboard focus back to the tree.
void TdlgEditMenuStructure::Run(void (TMenuTree::*operation)())
{
    (FTree.*operation)();
    Fill();
    tvMenu->setFocus();
}

void TdlgEditMenuStructure::AddEntries(bool asChildren)
{
    // The widget is rebuilt only when the tree reports that it added entries; the focus returns to
    // the tree either way.
    if (FTree.AddEntries(asChildren))
        Fill();
    tvMenu->setFocus();
}

// ---------------------------------------------------------------- new entry dialog

namespace {

// The page cell of the grid is chosen from the project's pages.
class TPageDelegate : public QStyledItemDelegate {
public:
    // An empty first item stands for no page. setEditorData picks the cell's page name, and a name
    // not in the list (findText gives -1) falls back to index 0, the empty item; the popup opens
    // at once, so one click chooses.
    TPageDelegate(const QStringList& pages, QObject* parent) : QStyledItemDelegate(parent), FPages(pages) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItem(QString());
        combo->addItems(FPages);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setCurrentIndex(qMax(0, combo->findText(index.data().toString())));
        combo->showPopup();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The page is written as its name; CellChanged maps the name back to an index into Pages.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList FPages;
};

}  // namespace

TdlgNewMenuStructureItem::TdlgNewMenuStructureItem(QWidget* parent, TNewMenuItems& items)
    : QDialog(parent), FItems(items)
{
    setObjectName(QStringLiteral("dlgNewMenuStructureItem"));
    setWindowTitle(mtexts::NewEntryCaption);
    resize(520, 460);
    // A null page keeps an empty name so that the list positions stay the same as the indices into
    // FItems.Pages, which both the combo box and the grid rely on.
    QStringList pages;
    for (const TPageInfo* info : FItems.Pages)
        pages.append(info ? info->Name : QString());

    rbSingle = new QRadioButton(mtexts::ModeSingle, this);
    rbMultiple = new QRadioButton(mtexts::ModeMultiple, this);
    rbSingle->setChecked(!FItems.Multiple);
    rbMultiple->setChecked(FItems.Multiple);

    leText = new QLineEdit(FItems.Text, this);
    leText->setObjectName(QStringLiteral("leText"));
    cbPage = new QComboBox(this);
    cbPage->setObjectName(QStringLiteral("cbPage"));
    cbPage->addItems(pages);
    // FItems.Page is used directly as the combo index because the combo holds exactly the names
    // built above.
    cbPage->setCurrentIndex(FItems.Page);
    auto* single = new QGridLayout;
    single->addWidget(new QLabel(mtexts::ColumnText, this), 0, 0);
    single->addWidget(leText, 0, 1);
    single->addWidget(new QLabel(mtexts::ColumnPage, this), 1, 0);
    single->addWidget(cbPage, 1, 1);

    // The grid has TNewMenuItems::GridRows rows; column 1 is edited through the page delegate.
    sgItems = new QTableWidget(TNewMenuItems::GridRows, 2, this);
    sgItems->setObjectName(QStringLiteral("sgItems"));
    sgItems->setHorizontalHeaderLabels({mtexts::ColumnText, mtexts::ColumnPage});
    sgItems->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    sgItems->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sgItems->setItemDelegateForColumn(1, new TPageDelegate(pages, sgItems));

    btPlus = new QPushButton(QStringLiteral("+"), this);
    btMinus = new QPushButton(QStringLiteral("-"), this);
    btClear = new QPushButton(mtexts::ClearAll, this);
    btRowUp = arrowButton(Qt::UpArrow, mtexts::ActUp, this);
    btRowDown = arrowButton(Qt::DownArrow, mtexts::ActDown, this);
    auto* gridButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btPlus, btMinus, btClear, btRowUp, btRowDown})
        gridButtons->addWidget(w);
    gridButtons->addStretch();

    bbDialog = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bbDialog->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(bbDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bbDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbSingle);
    layout->addLayout(single);
    layout->addSpacing(8);
    layout->addWidget(rbMultiple);
    layout->addWidget(sgItems, 1);
    layout->addLayout(gridButtons);
    layout->addWidget(bbDialog);

    // Only rbSingle's toggled is connected: both radio buttons share this parent and are
    // auto-exclusive, so every switch toggles rbSingle too.
    auto mode = [this] {
        FItems.Multiple = rbMultiple->isChecked();
        UpdateControls();
    };
    connect(rbSingle, &QRadioButton::toggled, this, mode);
    connect(leText, &QLineEdit::textChanged, this, [this](const QString& t) {
        FItems.Text = t;
        UpdateControls();
    });
    // The index is -1 when the combo box has no pages.
    connect(cbPage, &QComboBox::currentIndexChanged, this, [this](int i) {
        FItems.Page = i;
        UpdateControls();
    });
    connect(sgItems, &QTableWidget::cellChanged, this, &TdlgNewMenuStructureItem::CellChanged);
    connect(sgItems, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { CurrentCellChanged(row, column); });
    // Builds a slot that runs one row operation of TNewMenuItems and then fills the grid again
    // from the model.
    auto gridStep = [this](void (TNewMenuItems::*step)()) {
        return [this, step] {
            (FItems.*step)();
            FillGrid();
        };
    };
    connect(btPlus, &QPushButton::clicked, this, gridStep(&TNewMenuItems::InsertRow));
    connect(btMinus, &QPushButton::clicked, this, gridStep(&TNewMenuItems::RemoveRow));
    connect(btClear, &QPushButton::clicked, this, gridStep(&TNewMenuItems::ClearRows));
    connect(btRowUp, &QToolButton::clicked, this, gridStep(&TNewMenuItems::MoveRowUp));
    connect(btRowDown, &QToolButton::clicked, this, gridStep(&TNewMenuItems::MoveRowDown));
    FillGrid();
}

// Writes every model row into its two cells, creating cell items as needed. A page index that is
// -1, out of range or points to a null page shows an empty cell.
void TdlgNewMenuStructureItem::FillGrid()
{
    FFilling = true;
    for (int r = 0; r < FItems.Rows.size(); ++r) {
        const TNewMenuItems::Row& row = FItems.Rows[r];
        const QString page = row.Page >= 0 && row.Page < FItems.Pages.size() && FItems.Pages[row.Page]
                                 ? FItems.Pages[row.Page]->Name
                                 : QString();
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = sgItems->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                sgItems->setItem(r, c, item);
            }
            item->setText(c == 0 ? row.Text : page);
        }
    }
    // The cursor goes to the model's current row and keeps its column; qMax turns the -1 of "no
    // current cell" into column 0.
    sgItems->setCurrentCell(FItems.CurrentRow, qMax(0, sgItems->currentColumn()));
    FFilling = false;
    UpdateControls();
}

// Row 2 column 0 set to "Home" stores the text. In column 1, the name is looked up in Pages: an
// empty name or one not found gives -1, and with duplicate names the last match wins.
void TdlgNewMenuStructureItem::CellChanged(int row, int column)
{
    if (FFilling || row < 0 || row >= FItems.Rows.size())
        return;
    const QString text = sgItems->item(row, column)->text();
    if (column == 0) {
        FItems.Rows[row].Text = text;
    } else {
        FItems.Rows[row].Page = -1;
        for (int i = 0; i < FItems.Pages.size(); ++i)
            if (FItems.Pages[i] && FItems.Pages[i]->Name == text && !text.isEmpty())
                FItems.Rows[row].Page = i;
    }
    UpdateControls();
}

void TdlgNewMenuStructureItem::CurrentCellChanged(int row, int)
{
    // Moves within the same row, such as between the two columns, change nothing in the model.
    if (FFilling || row < 0 || row == FItems.CurrentRow)
        return;
    // Refused moves put the cursor back; leaving an empty row moves the rows up.
    FItems.MoveTo(row);
    // FillGrid puts the cursor on whatever row the model settled on, so a refused move shows as
    // the cursor jumping back.
    FillGrid();
}

void TdlgNewMenuStructureItem::UpdateControls()
{
    // The single fields and the grid tools are active only in their own mode; Insert and the row
    // arrows also need the model's consent, and Ok depends only on CanConfirm.
    const bool multiple = FItems.Multiple;
    leText->setEnabled(!multiple);
    cbPage->setEnabled(!multiple);
    sgItems->setEnabled(multiple);
    btPlus->setEnabled(multiple && FItems.CanInsertRow());
    btMinus->setEnabled(multiple);
    btClear->setEnabled(multiple);
    btRowUp->setEnabled(multiple && FItems.CanMoveRowUp());
    btRowDown->setEnabled(multiple && FItems.CanMoveRowDown());
    bbDialog->button(QDialogButtonBox::Ok)->setEnabled(FItems.CanConfirm());
}

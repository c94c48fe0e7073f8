#pragma once
// The menu structure dialog and the new entry dialog. Both show and drive a
// core model (model/menutree.h) that holds the rules; the widgets only pass
// the user's gestures on and show the result.

#include <QDialog>

class QAction;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMenuTree;
class TMenuTreeNode;
class TNewMenuItems;

class TdlgEditMenuStructure : public QDialog {
    Q_OBJECT
public:
    TdlgEditMenuStructure(QWidget* parent, TMenuTree& tree);

    QTreeWidget* tvMenu;
    QLabel* lbPage;
    QPushButton* btAdd;
    QPushButton* btAddChild;
    QPushButton* btDelete;
    QToolButton* btUp;
    QToolButton* btDown;
    QToolButton* btRight;
    QToolButton* btLeft;
    QAction* actNew;
    QAction* actNewChild;
    QAction* actDelete;
    QAction* actUp;
    QAction* actDown;
    QAction* actRight;
    QAction* actLeft;

    static TMenuTreeNode* NodeOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOf(const TMenuTreeNode* node) const;

private:
    // Shows the tree, its expansion and the selection of the model.
    void Fill();
    // The page label and the buttons after every change.
    void TreeRefresh();
    void TakeSelection();
    void Run(void (TMenuTree::*operation)());
    void AddEntries(bool asChildren);

    TMenuTree& FTree;
    QMenu* FPopup;
    bool FFilling = false;
};

class TdlgNewMenuStructureItem : public QDialog {
    Q_OBJECT
public:
    TdlgNewMenuStructureItem(QWidget* parent, TNewMenuItems& items);

    QRadioButton* rbSingle;
    QRadioButton* rbMultiple;
    QLineEdit* leText;
    QComboBox* cbPage;
    QTableWidget* sgItems;
    QPushButton* btPlus;
    QPushButton* btMinus;
    QPushButton* btClear;
    QToolButton* btRowUp;
    QToolButton* btRowDown;
    QDialogButtonBox* bbDialog;

private:
    // Writes the model's rows into the grid and updates the buttons.
    void FillGrid();
    void UpdateControls();
    void CellChanged(int row, int column);
    void CurrentCellChanged(int row, int column);

    TNewMenuItems& FItems;
    bool FFilling = false;
};

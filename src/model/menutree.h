#pragma once
// What the menu structure dialog and the new entry dialog do to their data,
// kept apart from the widgets: the tree of entries with its selection and
// moves, and the rows of new entries with the rules of their grid.

#include <QList>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

#include "menus.h"

struct TPageInfo;

// The data of one tree node: the entry's text and its target page.
struct TTreeItem {
    QString Text;
    TPageInfo* PageInfo = nullptr;
    QString PageName;  // kept for an entry whose page left the project
    QString TargetName() const;
};

class TMenuTreeNode {
public:
    TTreeItem Data;
    bool Expanded = false;

    TMenuTreeNode* Parent() const { return FParent; }
    int ChildCount() const { return int(FChildren.size()); }
    TMenuTreeNode* Child(int i) const { return FChildren[size_t(i)].get(); }
    // The position among its siblings.
    int Index() const;
    // 0 for the top level.
    int Level() const;

private:
    friend class TMenuTree;
    TMenuTreeNode* FParent = nullptr;
    std::vector<std::unique_ptr<TMenuTreeNode>> FChildren;
};

class TMenuTree {
public:
    // Builds the tree from entries in tree order: an entry of the previous
    // entry's level becomes its sibling, a deeper one its child, a shallower
    // one the sibling of its ancestor that many levels up.
    explicit TMenuTree(const QList<TMenuEntry>& entries = {});

    // The entries in tree order, each with its node's level.
    QList<TMenuEntry> Entries() const;
    // The invisible root; the top-level entries are its children.
    TMenuTreeNode* Root() const { return FRoot.get(); }
    // Every node in tree order.
    QList<TMenuTreeNode*> Nodes() const;

    // The selection: the focused node and, of the selected nodes, those that
    // are siblings of the focused one.
    void Select(TMenuTreeNode* focused, const QList<TMenuTreeNode*>& selected = {});
    TMenuTreeNode* Focused() const { return FFocused; }
    // The selected siblings of the focused node, in tree order.
    const QList<TMenuTreeNode*>& Selection() const { return FSelection; }
    // The page name the dialog's label shows for the focused entry.
    QString PageLabel() const;

    bool CanMoveUp() const;
    bool CanMoveDown() const;
    bool CanMoveRight() const;
    bool CanMoveLeft() const;
    bool CanDelete() const { return !FSelection.isEmpty(); }
    // Each moves the selection; the moved entries stay selected.
    void MoveUp();
    void MoveDown();
    void MoveRight();
    void MoveLeft();
    // Removes the selection with its subtrees; the previous sibling becomes selected.
    void Delete();
    // The trimmed text; an empty text keeps the old one (false).
    bool Rename(TMenuTreeNode* node, const QString& text);

    // "Neuer Menüpunkt" / "Neuer Untermenüpunkt": asks for the entries with
    // the new entry dialog and adds them; false when nothing was added.
    bool AddEntries(bool asChildren);
    // New entries follow the focused entry on its level (or end the top
    // level); new children end the focused entry's children. The last one
    // becomes selected.
    void Insert(const QList<TTreeItem>& items, bool asChildren);

private:
    TMenuTreeNode* Add(TMenuTreeNode* parent, int index, std::unique_ptr<TMenuTreeNode> node);
    std::unique_ptr<TMenuTreeNode> Take(TMenuTreeNode* node);
    void SelectOnly(const QList<TMenuTreeNode*>& nodes);

    std::unique_ptr<TMenuTreeNode> FRoot;
    TMenuTreeNode* FFocused = nullptr;
    QList<TMenuTreeNode*> FSelection;
};

// The new entry dialog: one entry (text and page), or up to eight in a grid.
class TNewMenuItems {
public:
    static constexpr int GridRows = 8;

    struct Row {
        QString Text;
        int Page = -1;  // index into Pages
        bool IsEmpty() const { return Text.trimmed().isEmpty() && Page < 0; }
        bool IsComplete() const { return !Text.trimmed().isEmpty() && Page >= 0; }
    };

    // The pages of the project, offered in both modes.
    explicit TNewMenuItems(const QList<TPageInfo*>& pages);
    QList<TPageInfo*> Pages;

    bool Multiple = false;
    // First mode: the first page is preselected.
    QString Text;
    int Page = 0;
    // Second mode.
    QVector<Row> Rows;
    int CurrentRow = 0;

    // OK: in the first mode text and page, in the second the current row
    // empty or complete.
    bool CanConfirm() const;

    // A row can be entered when the one above it is complete.
    bool CanEnterRow(int row) const;
    // Moves the current row: leaving a half-filled row is refused; leaving an
    // empty row moves the rows below it up. False when refused; CurrentRow
    // then tells where the cursor stays.
    bool MoveTo(int row);

    // "+": a row "neuer Menüpunkt" at the current position, when the last row
    // is free and the current one complete.
    bool CanInsertRow() const;
    void InsertRow();
    // "-": the current row goes, the rows below move up.
    void RemoveRow();
    // "Alles löschen".
    void ClearRows();
    // Up and down swap complete rows.
    bool CanMoveRowUp() const;
    bool CanMoveRowDown() const;
    void MoveRowUp();
    void MoveRowDown();

    // The entries to add, texts trimmed.
    QList<TTreeItem> Result() const;
};

/*
 * Backs the two menu dialogs with plain data. TMenuTree turns a structure's flat, level-tagged
 * entries into a tree of owned nodes. The dialog selects sibling nodes and moves, deletes, renames
 * or inserts them, and the tree flattens back into entries whose levels are the nodes' depths.
 * TNewMenuItems holds the new entry dialog's state: one text and page, or a grid of GridRows rows
 * where a row can be entered only below a complete one. AddEntries joins the two: it offers the
 * project's pages, shows the dialog through Host and inserts the result next to the focused node.
 */
#include "menutree.h"

#include <algorithm>
#include <functional>

#include "base/host.h"
#include "menutexts.h"
#include "pages/prjinfo.h"

// A linked page gives its current name, so renames show; otherwise the name kept when the page
// left.
QString TTreeItem::TargetName() const { return PageInfo ? PageInfo->Name : PageName; }

// ---------------------------------------------------------------- nodes

int TMenuTreeNode::Index() const
{
    // The root has no siblings; -1 only if the parent does not list the node.
    if (!FParent)
        return 0;
    const auto& siblings = FParent->FChildren;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return -1;
}

int TMenuTreeNode::Level() const
{
    // Starts at -1 so the root's own children, one step below it, are level 0; the root itself
    // gives -1.
    int level = -1;
    for (const TMenuTreeNode* n = FParent; n; n = n->FParent)
        ++level;
    return level;
}

// ---------------------------------------------------------------- tree

TMenuTree::TMenuTree(const QList<TMenuEntry>& entries) : FRoot(std::make_unique<TMenuTreeNode>())
{
    TMenuTreeNode* prev = nullptr;
    int prevLevel = 0;
    for (const TMenuEntry& e : entries) {
        auto node = std::make_unique<TMenuTreeNode>();
        node->Data = {e.Text, e.Page, e.TargetName()};
        // The first entry always goes to the top level, whatever its level.
        TMenuTreeNode* parent = FRoot.get();
        if (prev) {
            // Compares with the previous entry's level as read, not its node's depth; a deeper
            // entry becomes a child however many levels it skips, so levels 0 then 3 give depth 1.
            if (e.Level == prevLevel) {
                parent = prev->FParent;
            } else if (e.Level > prevLevel) {
                parent = prev;
            } else {
                TMenuTreeNode* ancestor = prev;
                // Climbs one parent per level dropped but stops at a top-level node: from C in
                // A>B>C, a level-0 entry climbs to A and takes the root as parent; a negative
                // level also ends on the top level.
                for (int up = prevLevel - e.Level; up > 0 && ancestor->FParent != FRoot.get(); --up)
                    ancestor = ancestor->FParent;
                parent = ancestor->FParent;
            }
        }
        prev = Add(parent, parent->ChildCount(), std::move(node));
        prevLevel = e.Level;
    }
}

QList<TMenuTreeNode*> TMenuTree::Nodes() const
{
    QList<TMenuTreeNode*> nodes;
    // Pre-order walk with the root left out, which is the order the entries are stored in.
    std::function<void(const TMenuTreeNode*)> walk = [&](const TMenuTreeNode* n) {
        for (const auto& child : n->FChildren) {
            nodes.append(child.get());
            walk(child.get());
        }
    };
    walk(FRoot.get());
    return nodes;
}

QList<TMenuEntry> TMenuTree::Entries() const
{
    QList<TMenuEntry> entries;
    for (const TMenuTreeNode* n : Nodes()) {
        TMenuEntry e;
        e.Text = n->Data.Text;
        // The level is the node's depth, so levels skipped in the read entries come back without
        // the gap.
        e.Level = n->Level();
        e.Page = n->Data.PageInfo;
        e.PageName = n->Data.TargetName();
        entries.append(e);
    }
    return entries;
}

TMenuTreeNode* TMenuTree::Add(TMenuTreeNode* parent, int index, std::unique_ptr<TMenuTreeNode> node)
{
    node->FParent = parent;
    TMenuTreeNode* added = node.get();
    // Clamped, so -1 inserts first and ChildCount or more appends; the parent takes ownership and
    // the returned pointer stays valid.
    index = qBound(0, index, parent->ChildCount());
    parent->FChildren.insert(parent->FChildren.begin() + index, std::move(node));
    return added;
}

std::unique_ptr<TMenuTreeNode> TMenuTree::Take(TMenuTreeNode* node)
{
    // The node needs a parent, so the root cannot be taken; the caller owns the returned subtree,
    // and dropping it frees it.
    auto& siblings = node->FParent->FChildren;
    auto it = siblings.begin() + node->Index();
    std::unique_ptr<TMenuTreeNode> taken = std::move(*it);
    siblings.erase(it);
    taken->FParent = nullptr;
    return taken;
}

void TMenuTree::Select(TMenuTreeNode* focused, const QList<TMenuTreeNode*>& selected)
{
    FFocused = focused;
    FSelection.clear();
    if (!focused)
        return;
    if (selected.isEmpty()) {
        FSelection.append(focused);
        return;
    }
    // Keeps only siblings of the focused node, in sibling order rather than the order of selected;
    // the focused node is in the selection only if selected names it.
    const TMenuTreeNode* parent = focused->FParent;
    for (const auto& sibling : parent->FChildren)
        if (selected.contains(sibling.get()))
            FSelection.append(sibling.get());
}

void TMenuTree::SelectOnly(const QList<TMenuTreeNode*>& nodes)
{
    Select(nodes.isEmpty() ? nullptr : nodes.first(), nodes);
}

QString TMenuTree::PageLabel() const
{
    if (!FFocused)
        return QString();
    const TTreeItem& d = FFocused->Data;
    if (d.PageInfo)
        return d.PageInfo->Name;
    // No link, but the project has a page of the kept name again: shown without the marker.
    if (Project().PageInfoList.InfoOf(d.PageName))
        return d.PageName;
    return d.PageName + mtexts::PageMissing;
}

// The selection is in sibling order, so its first node is the topmost and needs a previous sibling
// to pass.
bool TMenuTree::CanMoveUp() const { return !FSelection.isEmpty() && FSelection.first()->Index() > 0; }

bool TMenuTree::CanMoveDown() const
{
    return !FSelection.isEmpty() && FSelection.last()->Index() + 1 < FSelection.last()->FParent->ChildCount();
}

// Same condition as moving up: a sibling before the first selected node to become their parent.
bool TMenuTree::CanMoveRight() const { return CanMoveUp(); }

bool TMenuTree::CanMoveLeft() const
{
    return !FSelection.isEmpty() && FSelection.first()->FParent != FRoot.get();
}

void TMenuTree::MoveUp()
{
    if (!CanMoveUp())
        return;
    // Forward order keeps the order: with indices 1 and 2, 1 goes to 0 before 2 goes to 1; after
    // Take, i - 1 is the place before the previous sibling.
    for (TMenuTreeNode* n : FSelection) {
        TMenuTreeNode* parent = n->FParent;
        const int i = n->Index();
        Add(parent, i - 1, Take(n));
    }
}

void TMenuTree::MoveDown()
{
    if (!CanMoveDown())
        return;
    // From the last to the first: each goes before the sibling after its
    // next sibling, or to the end of its level.
    for (auto it = FSelection.crbegin(); it != FSelection.crend(); ++it) {
        TMenuTreeNode* n = *it;
        TMenuTreeNode* parent = n->FParent;
        const int i = n->Index();
        Add(parent, i + 1, Take(n));
    }
}

void TMenuTree::MoveRight()
{
    if (!CanMoveRight())
        return;
    TMenuTreeNode* first = FSelection.first();
    // Found before any Take; it precedes the first selected node, so it is never moved itself.
    TMenuTreeNode* target = first->FParent->Child(first->Index() - 1);
    for (TMenuTreeNode* n : FSelection)
        Add(target, target->ChildCount(), Take(n));
    target->Expanded = true;
}

void TMenuTree::MoveLeft()
{
    if (!CanMoveLeft())
        return;
    // From the last to the first, so that the entries keep their order after the parent.
    for (auto it = FSelection.crbegin(); it != FSelection.crend(); ++it) {
        TMenuTreeNode* n = *it;
        TMenuTreeNode* parent = n->FParent;
        // Each goes right after its parent, one level up; the grandparent exists because
        // CanMoveLeft excludes the top level.
        Add(parent->FParent, parent->Index() + 1, Take(n));
    }
}

void TMenuTree::Delete()
{
    if (FSelection.isEmpty())
        return;
    TMenuTreeNode* first = FSelection.first();
    TMenuTreeNode* parent = first->FParent;
    const int at = first->Index();
    // Taken before removal; since the first selected node is the topmost, this sibling is not
    // deleted.
    TMenuTreeNode* previous = at > 0 ? parent->Child(at - 1) : nullptr;
    const QList<TMenuTreeNode*> doomed = FSelection;
    // Cleared first so no pointer to a freed node remains; each Take's result is dropped, freeing
    // the node with its subtree.
    FSelection.clear();
    FFocused = nullptr;
    for (TMenuTreeNode* n : doomed)
        Take(n);
    // Without a previous sibling, the entry now in the place of the deleted
    // one, else the parent.
    TMenuTreeNode* next = previous;
    if (!next && parent->ChildCount() > 0)
        next = parent->Child(0);
    if (!next && parent != FRoot.get())
        next = parent;
    SelectOnly(next ? QList<TMenuTreeNode*>{next} : QList<TMenuTreeNode*>{});
}

bool TMenuTree::Rename(TMenuTreeNode* node, const QString& text)
{
    const QString t = text.trimmed();
    if (!node || t.isEmpty())
        return false;
    node->Data.Text = t;
    return true;
}

bool TMenuTree::AddEntries(bool asChildren)
{
    QList<TPageInfo*> pages;
    // In project order; the dialog's page indices refer to this list.
    for (const TInfoList::Line& line : Project().PageInfoList)
        pages.append(line.Info.get());
    TNewMenuItems dialog(pages);
    // A cancelled dialog or no usable rows leaves the tree unchanged.
    if (!Host().NewMenuStructureItems(dialog))
        return false;
    const QList<TTreeItem> items = dialog.Result();
    if (items.isEmpty())
        return false;
    Insert(items, asChildren);
    return true;
}

void TMenuTree::Insert(const QList<TTreeItem>& items, bool asChildren)
{
    if (items.isEmpty())
        return;
    TMenuTreeNode* parent = FRoot.get();
    int at = parent->ChildCount();
    // Without a focused node both kinds append to the top level.
    if (FFocused && asChildren) {
        parent = FFocused;
        at = parent->ChildCount();
        parent->Expanded = true;
    } else if (FFocused) {
        parent = FFocused->FParent;
        at = FFocused->Index() + 1;
    }
    TMenuTreeNode* last = nullptr;
    for (const TTreeItem& item : items) {
        auto node = std::make_unique<TMenuTreeNode>();
        node->Data = item;
        // at++ keeps the given order: with the focused node at index 2, three items land at 3, 4
        // and 5.
        last = Add(parent, at++, std::move(node));
    }
    SelectOnly({last});
}

// ---------------------------------------------------------------- new entries

TNewMenuItems::TNewMenuItems(const QList<TPageInfo*>& pages)
    : Pages(pages), Page(pages.isEmpty() ? -1 : 0), Rows(GridRows)
{
}

bool TNewMenuItems::CanConfirm() const
{
    // Page is -1 when the project has no pages, so single mode cannot confirm then.
    if (!Multiple)
        return !Text.trimmed().isEmpty() && Page >= 0 && Page < Pages.size();
    const Row& row = Rows[CurrentRow];
    return row.IsEmpty() || row.IsComplete();
}

bool TNewMenuItems::CanEnterRow(int row) const
{
    // Row 0 is always open; any other needs a complete row above it.
    return row >= 0 && row < Rows.size() && (row == 0 || Rows[row - 1].IsComplete());
}

bool TNewMenuItems::MoveTo(int row)
{
    if (row == CurrentRow)
        return true;
    if (row < 0 || row >= Rows.size())
        return false;
    const Row& current = Rows[CurrentRow];
    if (!current.IsEmpty() && !current.IsComplete())
        return false;
    // An empty row is dropped and a blank one appended, keeping GridRows rows, and a target below
    // shifts up: leaving empty row 2 for row 5 aims at row 4, which needs row 3 complete; if
    // refused, CurrentRow stays 2, now holding the old row 3.
    if (current.IsEmpty()) {
        Rows.removeAt(CurrentRow);
        Rows.append(Row());
        if (row > CurrentRow)
            --row;
    }
    if (!CanEnterRow(row))
        return false;
    CurrentRow = row;
    return true;
}

bool TNewMenuItems::CanInsertRow() const { return Rows.last().IsEmpty() && Rows[CurrentRow].IsComplete(); }

void TNewMenuItems::InsertRow()
{
    if (!CanInsertRow())
        return;
    // The free last row makes room so the count stays GridRows; the new row has no page, so it is
    // incomplete, and the former current row sits just below it.
    Rows.removeLast();
    Rows.insert(CurrentRow, Row{mtexts::NewRowText, -1});
}

void TNewMenuItems::RemoveRow()
{
    // A blank row at the end keeps the count at GridRows.
    Rows.removeAt(CurrentRow);
    Rows.append(Row());
}

void TNewMenuItems::ClearRows()
{
    Rows = QVector<Row>(GridRows);
    CurrentRow = 0;
}

bool TNewMenuItems::CanMoveRowUp() const
{
    return CurrentRow > 0 && Rows[CurrentRow].IsComplete() && Rows[CurrentRow - 1].IsComplete();
}

bool TNewMenuItems::CanMoveRowDown() const
{
    return CurrentRow + 1 < Rows.size() && Rows[CurrentRow].IsComplete() && Rows[CurrentRow + 1].IsComplete();
}

void TNewMenuItems::MoveRowUp()
{
    if (!CanMoveRowUp())
        return;
    std::swap(Rows[CurrentRow], Rows[CurrentRow - 1]);
    --CurrentRow;
}

void TNewMenuItems::MoveRowDown()
{
    if (!CanMoveRowDown())
        return;
    std::swap(Rows[CurrentRow], Rows[CurrentRow + 1]);
    ++CurrentRow;
}

QList<TTreeItem> TNewMenuItems::Result() const
{
    QList<TTreeItem> items;
    auto item = [&](const QString& text, int page) {
        TPageInfo* info = Pages[page];
        items.append({text.trimmed(), info, info ? info->Name : QString()});
    };
    if (!Multiple) {
        // Single mode yields one item only when OK would be allowed.
        if (CanConfirm())
            item(Text, Page);
        return items;
    }
    for (const Row& row : Rows)
        if (row.IsComplete() && row.Page < Pages.size())
            item(row.Text, row.Page);
    return items;
}

/*
 * Tests TMenuTree, the editable tree the structure dialog works on, and TNewMenuItems, the model
 * of the dialog that adds entries. A tree is built from a flat entry list whose levels give the
 * nesting, and Entries() flattens it back in tree order. The tests write both sides as
 * "text/level" strings through entries() and shape(). Moves act on the selection, whose first node
 * is the focus, and each move has a Can... check that the tests require before calling it.
 * TNewMenuItems takes either one text and page or, in multiple mode, a grid of eight rows with
 * rules on which row may be entered.
 */
#include "testsupport.h"

#include "model/menus.h"
#include "model/menutree.h"
#include "pages/prjinfo.h"

namespace {

// The tree as "text/level" in tree order, e.g. "A/0 A1/1 B/0".
QString shape(const TMenuTree& tree)
{
    QStringList parts;
    for (const TMenuEntry& e : tree.Entries())
        parts.append(e.Text + "/" + QString::number(e.Level));
    return parts.join(' ');
}

// A tree from the same notation (pages named after the texts).
QList<TMenuEntry> entries(const QString& notation)
{
    // Each part is "text/level" and its page name equals the text, so only P1, P2 and P3 from init
    // exist as pages.
    QList<TMenuEntry> list;
    for (const QString& part : notation.split(' ', Qt::SkipEmptyParts))
        list.append(TMenuEntry::ToPage(part.section('/', 0, 0), part.section('/', 1).toInt(), part.section('/', 0, 0)));
    return list;
}

// Returns the first node with that text, or nullptr if there is none.
TMenuTreeNode* find(const TMenuTree& tree, const QString& text)
{
    for (TMenuTreeNode* n : tree.Nodes())
        if (n->Data.Text == text)
            return n;
    return nullptr;
}

// Keeps the order of the names given, so the first name becomes the focus in moves(); an unknown
// name adds a nullptr.
QList<TMenuTreeNode*> findAll(const TMenuTree& tree, const QString& texts)
{
    QList<TMenuTreeNode*> nodes;
    for (const QString& t : texts.split(' ', Qt::SkipEmptyParts))
        nodes.append(find(tree, t));
    return nodes;
}

QString texts(const QList<TMenuTreeNode*>& nodes)
{
    QStringList t;
    for (const TMenuTreeNode* n : nodes)
        t.append(n->Data.Text);
    return t.join(' ');
}

}  // namespace

class TestMenuTree : public QObject {
    Q_OBJECT

    TFakeHost* host = nullptr;

private Q_SLOTS:
    // Runs before each test: a fresh fake host and a project with the pages P1, P2 and P3.
    void init()
    {
        host = &qmtest::InstallFakeHost();
        qmtest::ResetProject();
        for (const char* name : {"P1", "P2", "P3"})
            qmtest::AddPage(name);
    }

    void treeFromLevels_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("tree");
        QTest::newRow("flat") << "A/0 B/0" << "A/0 B/0";
        QTest::newRow("two levels") << "A/0 A1/1 A2/1 B/0" << "A/0 A1/1 A2/1 B/0";
        QTest::newRow("two levels up") << "A/0 A1/1 A11/2 B/0" << "A/0 A1/1 A11/2 B/0";
        // A jump down becomes one level; the way back counts stored levels.
        QTest::newRow("jump") << "A/0 A1/2 B/1 C/0" << "A/0 A1/1 B/0 C/0";
        // A list that starts below level 0 is lifted to the top level.
        QTest::newRow("starts deep") << "A/1 B/1" << "A/0 B/0";
        QTest::newRow("empty") << "" << "";
    }

    void treeFromLevels()
    {
        QFETCH(QString, stored);
        QFETCH(QString, tree);
        const TMenuTree t(entries(stored));
        QCOMPARE(shape(t), tree);
        // Each entry keeps its target page through the round trip.
        for (const TMenuEntry& e : t.Entries())
            QCOMPARE(e.TargetName(), e.Text);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("selected");  // the first is focused
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("result");
        const QString abcd = "A/0 B/0 C/0 D/0";
        QTest::newRow("up") << abcd << "C" << "up" << "A/0 C/0 B/0 D/0";
        QTest::newRow("up two") << abcd << "B C" << "up" << "B/0 C/0 A/0 D/0";
        QTest::newRow("up apart") << abcd << "B D" << "up" << "B/0 A/0 D/0 C/0";
        QTest::newRow("down") << abcd << "B" << "down" << "A/0 C/0 B/0 D/0";
        QTest::newRow("down two") << abcd << "B C" << "down" << "A/0 D/0 B/0 C/0";
        // Selected nodes that are not neighbours each swap with their own next sibling.
        QTest::newRow("down apart") << abcd << "A C" << "down" << "B/0 A/0 D/0 C/0";
        QTest::newRow("right") << abcd << "C" << "right" << "A/0 B/0 C/1 D/0";
        QTest::newRow("right two") << abcd << "C D" << "right" << "A/0 B/0 C/1 D/1";
        // An entry moved right becomes the last child of its previous sibling.
        QTest::newRow("right to the end of the children") << "A/0 A1/1 B/0" << "B" << "right" << "A/0 A1/1 B/1";
        // A moved entry takes its children with it.
        QTest::newRow("right with subtree") << "A/0 B/0 B1/1" << "B" << "right" << "A/0 B/1 B1/2";
        // Moving left puts the entry right after its old parent; the siblings it leaves stay
        // children.
        QTest::newRow("left") << "A/0 A1/1 A2/1 B/0" << "A1" << "left" << "A/0 A2/1 A1/0 B/0";
        QTest::newRow("left two keep order") << "A/0 A1/1 A2/1 B/0" << "A1 A2" << "left" << "A/0 A1/0 A2/0 B/0";
        QTest::newRow("left of the last") << "A/0 A1/1" << "A1" << "left" << "A/0 A1/0";
        // The tree is A, B and B1 under B; the focus is A, and B1 is not A's sibling, so only A
        // moves.
        QTest::newRow("only siblings of the focus") << abcd.left(8) + " B1/1" << "A B1" << "down"
                                                    << "B/0 B1/1 A/0";
        QTest::newRow("delete") << "A/0 B/0 B1/1 C/0" << "B" << "delete" << "A/0 C/0";
        QTest::newRow("delete two") << abcd << "B C" << "delete" << "A/0 D/0";
    }

    void moves()
    {
        QFETCH(QString, start);
        QFETCH(QString, selected);
        QFETCH(QString, move);
        QFETCH(QString, result);
        TMenuTree tree(entries(start));
        const QList<TMenuTreeNode*> sel = findAll(tree, selected);
        // The first node found is the focus; all of them form the selection.
        tree.Select(sel.first(), sel);
        if (move == "up") {
            QVERIFY(tree.CanMoveUp());
            tree.MoveUp();
        } else if (move == "down") {
            QVERIFY(tree.CanMoveDown());
            tree.MoveDown();
        } else if (move == "right") {
            QVERIFY(tree.CanMoveRight());
            tree.MoveRight();
        } else if (move == "left") {
            QVERIFY(tree.CanMoveLeft());
            tree.MoveLeft();
        } else {
            QVERIFY(tree.CanDelete());
            tree.Delete();
        }
        QCOMPARE(shape(tree), result);
        // After a move the selected siblings of the focus are still selected; delete is skipped
        // because its nodes are gone.
        if (move != "delete") {
            // The moved entries stay selected.
            QList<TMenuTreeNode*> siblings;
            for (TMenuTreeNode* n : sel)
                if (n->Parent() == sel.first()->Parent())
                    siblings.append(n);
            for (TMenuTreeNode* n : siblings)
                QVERIFY(tree.Selection().contains(n));
        }
    }

    void movesAreOfferedOnlyWhereTheyGo()
    {
        TMenuTree tree(entries("A/0 A1/1 B/0"));
        tree.Select(find(tree, "A"));
        // A, the first top-level entry, has nothing above it, no previous sibling to move under
        // and no parent to leave.
        QVERIFY(!tree.CanMoveUp());
        QVERIFY(!tree.CanMoveRight());
        QVERIFY(!tree.CanMoveLeft());
        QVERIFY(tree.CanMoveDown());
        tree.Select(find(tree, "A1"));
        // A1, an only child, has no sibling to pass in either direction.
        QVERIFY(!tree.CanMoveUp());
        QVERIFY(!tree.CanMoveDown());
        QVERIFY(tree.CanMoveLeft());
        tree.Select(find(tree, "B"));
        QVERIFY(!tree.CanMoveDown());
        QVERIFY(tree.CanMoveRight());
        // With nothing selected, no move or delete is offered and the page label is empty.
        tree.Select(nullptr);
        QVERIFY(!tree.CanDelete());
        QVERIFY(!tree.CanMoveUp());
        QCOMPARE(tree.PageLabel(), QString());
    }

    void rightThenLeftPutsTheEntryBackAfterItsSibling()
    {
        TMenuTree tree(entries("A/0 A1/1 B/0 C/0"));
        TMenuTreeNode* b = find(tree, "B");
        tree.Select(b);
        tree.MoveRight();
        QCOMPARE(shape(tree), QStringLiteral("A/0 A1/1 B/1 C/0"));
        // The new parent is expanded, so the moved entry stays visible.
        QVERIFY(find(tree, "A")->Expanded);
        QCOMPARE(tree.Selection(), QList<TMenuTreeNode*>{b});
        tree.MoveLeft();
        // MoveLeft puts B directly after A again, not at the end of the top level.
        QCOMPARE(shape(tree), QStringLiteral("A/0 A1/1 B/0 C/0"));
    }

    // After a delete the selection goes to the previous sibling, else the next one, else the
    // parent, else nowhere.
    void deleteSelectsThePreviousSibling_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("selected");
        QTest::newRow("previous sibling") << "A/0 B/0 C/0" << "B" << "A";
        QTest::newRow("first: the next one") << "A/0 B/0" << "A" << "B";
        QTest::newRow("only child: the parent") << "A/0 A1/1" << "A1" << "A";
        QTest::newRow("last entry") << "A/0" << "A" << "";
    }

    void deleteSelectsThePreviousSibling()
    {
        QFETCH(QString, start);
        QFETCH(QString, deleted);
        QFETCH(QString, selected);
        TMenuTree tree(entries(start));
        tree.Select(find(tree, deleted));
        tree.Delete();
        QCOMPARE(texts(tree.Selection()), selected);
        // Focus and selection agree; an empty tree focuses nothing.
        QCOMPARE(tree.Focused() ? tree.Focused()->Data.Text : QString(), selected);
    }

    void renameTrimsAndKeepsTheOldTextWhenEmpty()
    {
        TMenuTree tree(entries("A/0"));
        TMenuTreeNode* a = find(tree, "A");
        // Rename trims the text; a text that is blank after trimming is refused with false and the
        // old text stays.
        QVERIFY(tree.Rename(a, "  Neu  "));
        QCOMPARE(a->Data.Text, QStringLiteral("Neu"));
        QVERIFY(!tree.Rename(a, "   "));
        QCOMPARE(a->Data.Text, QStringLiteral("Neu"));
    }

    void pageLabelNamesTheFocusedEntrysPage()
    {
        QList<TMenuEntry> list = entries("P1/0 Alt/0");
        TMenuTree tree(list);
        tree.Select(find(tree, "P1"));
        QCOMPARE(tree.PageLabel(), QStringLiteral("P1"));
        tree.Select(find(tree, "Alt"));
        // An entry whose page is not in the project shows its page name with " (nicht im Projekt)"
        // added.
        QCOMPARE(tree.PageLabel(), QStringLiteral("Alt (nicht im Projekt)"));
        // The entry keeps its page through the dialog.
        QCOMPARE(tree.Entries()[1].TargetName(), QStringLiteral("Alt"));
    }

    void newEntriesFollowTheFocusAndChildrenEndTheList_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("children");
        QTest::addColumn<QString>("result");
        QTest::newRow("after the focus") << "A" << false << "A/0 A1/1 N1/0 N2/0 B/0";
        // With children set, the new entries become the last children of the focus.
        QTest::newRow("children") << "A" << true << "A/0 A1/1 N1/1 N2/1 B/0";
        // Without it, they follow the focus at the focus's own level.
        QTest::newRow("nested after the focus") << "A1" << false << "A/0 A1/1 N1/1 N2/1 B/0";
        // With no focus, they go to the end of the top level.
        QTest::newRow("nothing focused") << "" << false << "A/0 A1/1 B/0 N1/0 N2/0";
    }

    void newEntriesFollowTheFocusAndChildrenEndTheList()
    {
        QFETCH(QString, focus);
        QFETCH(bool, children);
        QFETCH(QString, result);
        TMenuTree tree(entries("A/0 A1/1 B/0"));
        tree.Select(focus.isEmpty() ? nullptr : find(tree, focus));
        QList<TPageInfo*> offered;
        // The dialog is offered the three project pages. In multiple mode each row gives a text
        // and an index into those pages, so 1 is P2 and 2 is P3; " N1 " is trimmed.
        host->NewMenuItemsDialog = [&](TNewMenuItems& d) {
            offered = d.Pages;
            d.Multiple = true;
            d.Rows[0] = {" N1 ", 1};
            d.Rows[1] = {"N2", 2};
            return true;
        };
        QVERIFY(tree.AddEntries(children));
        QCOMPARE(shape(tree), result);
        QCOMPARE(offered.size(), 3);
        for (const TMenuEntry& e : tree.Entries())
            if (e.Text.startsWith('N'))
                QCOMPARE(e.TargetName(), e.Text == "N1" ? QStringLiteral("P2") : QStringLiteral("P3"));
        // Only the last new entry stays selected.
        QCOMPARE(texts(tree.Selection()), QStringLiteral("N2"));
    }

    void cancelledNewEntryDialogAddsNothing()
    {
        TMenuTree tree(entries("A/0"));
        host->NewMenuItemsDialog = [](TNewMenuItems& d) {
            d.Text = "X";
            return false;
        };
        // A cancelled dialog returns false and adds nothing, even with a text filled in.
        QVERIFY(!tree.AddEntries(false));
        QCOMPARE(shape(tree), QStringLiteral("A/0"));
    }

    void singleEntry()
    {
        TNewMenuItems d({Project().PageInfoList.InfoOf("P1"), Project().PageInfoList.InfoOf("P2")});
        // Page starts at the first offered page, but a blank text or a Page of -1 blocks
        // confirming.
        QCOMPARE(d.Page, 0);
        QVERIFY(!d.CanConfirm());
        d.Text = "   ";
        QVERIFY(!d.CanConfirm());
        d.Text = " Über uns ";
        QVERIFY(d.CanConfirm());
        d.Page = -1;
        QVERIFY(!d.CanConfirm());
        d.Page = 1;
        // The result is one item with the trimmed text and the chosen page, here P2.
        const QList<TTreeItem> result = d.Result();
        QCOMPARE(result.size(), 1);
        QCOMPARE(result[0].Text, QStringLiteral("Über uns"));
        QCOMPARE(result[0].TargetName(), QStringLiteral("P2"));
    }

    void gridRules()
    {
        TNewMenuItems d({Project().PageInfoList.InfoOf("P1"), Project().PageInfoList.InfoOf("P2")});
        d.Multiple = true;
        // Multiple mode shows eight rows, and an all-empty grid can still be confirmed.
        QCOMPARE(d.Rows.size(), 8);
        QVERIFY(d.CanConfirm());
        // Only the row below a complete row can be entered.
        QVERIFY(!d.MoveTo(2));
        QCOMPARE(d.CurrentRow, 0);
        d.Rows[0].Text = "Eins";
        // A row with a text but no page is half-filled: it blocks confirming and cannot be left.
        QVERIFY(!d.CanConfirm());
        QVERIFY(!d.MoveTo(1));  // half-filled rows are not left
        d.Rows[0].Page = 0;
        QVERIFY(d.CanConfirm());
        QVERIFY(d.MoveTo(1));
        d.Rows[1] = {"Zwei", 1};
        QVERIFY(d.MoveTo(2));
        d.Rows[2] = {"Drei", 0};
        QVERIFY(d.MoveTo(3));
        QVERIFY(d.CanMoveRowUp() == false);  // the empty row does not move

        // Leaving an empty row moves the rows below it up.
        QVERIFY(d.MoveTo(1));
        d.Rows[1] = {};
        QVERIFY(d.MoveTo(2));
        // Row 1 was emptied, so leaving it pulls "Drei" up and the cursor lands on row 1.
        QCOMPARE(d.CurrentRow, 1);
        QCOMPARE(d.Rows[1].Text, QStringLiteral("Drei"));
        QCOMPARE(d.Rows[2].Text, QString());

        // "+" needs a complete current row and a free last row.
        QVERIFY(d.CanInsertRow());
        // InsertRow puts "neuer Menüpunkt" at the current row and pushes the rest down. The new
        // row has no page yet, so neither another insert nor confirming is allowed until one is
        // set.
        d.InsertRow();
        QCOMPARE(d.Rows[1].Text, QStringLiteral("neuer Menüpunkt"));
        QCOMPARE(d.Rows[2].Text, QStringLiteral("Drei"));
        QVERIFY(!d.CanInsertRow());
        QVERIFY(!d.CanConfirm());
        d.Rows[1].Page = 1;

        // Up and down swap complete rows.
        QVERIFY(d.CanMoveRowUp());
        d.MoveRowUp();
        // The cursor follows the moved row, now row 0.
        QCOMPARE(d.CurrentRow, 0);
        QCOMPARE(d.Rows[0].Text, QStringLiteral("neuer Menüpunkt"));
        QVERIFY(d.CanMoveRowDown());
        d.MoveRowDown();
        QCOMPARE(d.Rows[0].Text, QStringLiteral("Eins"));

        QStringList result;
        for (const TTreeItem& i : d.Result())
            result.append(i.Text + "@" + i.TargetName());
        // Pages 0 and 1 are P1 and P2; empty rows give no items.
        QCOMPARE(result, QStringList({"Eins@P1", "neuer Menüpunkt@P2", "Drei@P1"}));

        // Removing the current row closes the gap and keeps eight rows.
        d.RemoveRow();
        QCOMPARE(d.Rows[1].Text, QStringLiteral("Drei"));
        QCOMPARE(d.Rows.size(), 8);
        // ClearRows empties every row and returns the cursor to row 0.
        d.ClearRows();
        QVERIFY(d.Result().isEmpty());
        QCOMPARE(d.CurrentRow, 0);
    }

    void fullGridTakesNoNewRow()
    {
        TNewMenuItems d({Project().PageInfoList.InfoOf("P1")});
        d.Multiple = true;
        for (int r = 0; r < 8; ++r) {
            QVERIFY(d.MoveTo(r));
            d.Rows[r] = {QString::number(r), 0};
        }
        // With all eight rows complete there is no free last row to push into.
        QVERIFY(!d.CanInsertRow());
        QCOMPARE(d.Result().size(), 8);
    }
};

QM_TEST_MAIN(TestMenuTree)
#include "tst_menutree.moc"

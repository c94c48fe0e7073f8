/*
 * Runs a tool window that lists the items of one list box by name and lets the user add, delete
 * and reorder them. Each toolbar action changes the list box through its own methods, marks the
 * page modified through Changed, then calls SelectItem. SelectItem rebuilds the list from the list
 * box's items, stores the chosen row as the list box's item index and hands that item to the
 * inspector. The dialog holds a plain pointer to the list box, so Forget must be called before the
 * list box goes away; each toolbar action returns early while that pointer is null.
 */
#include "app/listitemsdialog.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/formcomponents.h"
#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

TdlgEditItem::TdlgEditItem(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Einträge bearbeiten"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    lbItems = new QListWidget(this);
    layout->addWidget(lbItems);
    resize(260, 320);

    // Selects the last index, where AddItem's new item is taken to be: with three items after
    // adding, row 2 is chosen.
    bar->addAction(QStringLiteral("Hinzufügen"), this, [this] {
        if (!FListBox)
            return;
        FListBox->AddItem();
        Changed();
        SelectItem(int(FListBox->WItems.size()) - 1);
    });
    bar->addAction(QStringLiteral("Löschen"), this, [this] {
        TWListBoxItem* item = Current();
        if (!item)
            return;
        // The row is read before the delete, because Refill rebuilds the list and loses the
        // selection.
        const int row = lbItems->currentRow();
        FListBox->DeleteItem(item);
        Changed();
        // Deleting row 3 selects row 2; deleting row 0 keeps row 0, now the next item, since qMax
        // stops the index at 0. If no items are left, Current returns null and nothing goes to the
        // inspector.
        SelectItem(qMax(0, row - 1));
    });
    bar->addAction(QStringLiteral("▲"), this, [this] {
        const int row = lbItems->currentRow();
        // row <= 0 covers both no selection (-1) and the first row, which cannot move up.
        if (!FListBox || row <= 0)
            return;
        FListBox->MoveItem(row, row - 1);
        Changed();
        SelectItem(row - 1);
    });
    bar->addAction(QStringLiteral("▼"), this, [this] {
        const int row = lbItems->currentRow();
        // With four items, row 3 is the last and cannot move down.
        if (!FListBox || row < 0 || row + 1 >= FListBox->WItems.size())
            return;
        FListBox->MoveItem(row, row + 1);
        Changed();
        SelectItem(row + 1);
    });
    connect(lbItems, &QListWidget::itemClicked, this, [this] { SelectItem(lbItems->currentRow()); });
}

void TdlgEditItem::ShowFor(TWListBox* listBox)
{
    FListBox = listBox;
    // Starts at the first item; SelectItem sets the index again from the row it actually selects.
    FListBox->WItemIndex = 0;
    SelectItem(0);
    show();
    raise();
}

void TdlgEditItem::Forget(TWListBox* listBox)
{
    // Only the list box this dialog shows clears it; forgetting any other list box leaves the
    // dialog as it is.
    if (FListBox == listBox) {
        FListBox = nullptr;
        lbItems->clear();
        hide();
    }
}

TWListBoxItem* TdlgEditItem::Current() const
{
    const int row = lbItems->currentRow();
    // The bounds check keeps a list row out of step with the list box's items from indexing past
    // them.
    return FListBox && row >= 0 && row < FListBox->WItems.size() ? FListBox->WItems[row] : nullptr;
}

void TdlgEditItem::Refill(int select)
{
    lbItems->clear();
    if (!FListBox)
        return;
    for (const TWListBoxItem* item : FListBox->WItems)
        lbItems->addItem(item->WName);
    if (!FListBox->WItems.isEmpty())
        lbItems->setCurrentRow(qBound(0, select, int(FListBox->WItems.size()) - 1));
}

void TdlgEditItem::SelectItem(int index)
{
    // Refilling on every selection makes the shown names follow whatever the inspector has
    // renamed.
    Refill(index);
    if (TWListBoxItem* item = Current()) {
        FListBox->WItemIndex = lbItems->currentRow();
        item->SetValueEditor();
    }
}

void TdlgEditItem::Changed()
{
    // List boxes that come from a template leave the page's modified state alone.
    if (FListBox && !FListBox->IsFromTemplate)
        Project().SetModified(FListBox->WPage, true);
}

void TdlgEditItem::changeEvent(QEvent* event)
{
    // Names may have changed in the inspector meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Refill(lbItems->currentRow());
    QDialog::changeEvent(event);
}

void TdlgEditItem::closeEvent(QCloseEvent* event)
{
    // Back to the list box's own rows.
    if (FListBox) {
        // First calls GetValueEditorItem on the object the inspector shows, then loads the list
        // box's own rows into the inspector.
        if (TWObject* shown = Inspector().ShownObject())
            shown->GetValueEditorItem();
        FListBox->SetValueEditor();
    }
    QDialog::closeEvent(event);
}

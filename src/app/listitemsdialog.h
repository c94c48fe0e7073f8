#pragma once
// The list-item dialog: a tool window over the items of one list box. Each item
// is a component of its own; the inspector edits the selected one.

#include <QDialog>
#include <QPointer>

class QListWidget;
class TWListBox;
class TWListBoxItem;

class TdlgEditItem : public QDialog {
    Q_OBJECT
public:
    explicit TdlgEditItem(QWidget* parent);
    void ShowFor(TWListBox* listBox);
    // The list box is about to go away (deleted, or its document closed).
    void Forget(TWListBox* listBox);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Refill(int select);
    void SelectItem(int index);
    void Changed();
    TWListBoxItem* Current() const;

    TWListBox* FListBox = nullptr;
    QListWidget* lbItems;
};

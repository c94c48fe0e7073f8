#pragma once
// The dialogs of the data components: the SQL builder, which shows the tiles of
// the builder's current state and hands every click to it, and the field
// assignment. Both keep their logic in the core (data/createsql.h,
// data/assignitems.h). Also the design-surface icons of database and data source.

#include <QDialog>

#include "app/views.h"
#include "data/assignitems.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class TCreateSQL;

class TfmCreateSQL : public QDialog {
    Q_OBJECT
public:
    explicit TfmCreateSQL(QWidget* parent);
    // Shows the builder's state (prepared by the caller) modally.
    bool Run(TCreateSQL& builder);

    QScrollArea* MainScrollBox;
    QPlainTextEdit* mSQLText;
    QPlainTextEdit* Memo1;  // the trace of the where normalisation; not shown
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btDelete;
    // The tile widgets of the current state, left to right.
    QList<QWidget*> Tiles;

private:
    void ShowState();
    void Press(int tile);
    TCreateSQL* FBuilder = nullptr;
    QWidget* FRow = nullptr;
};

class TfmAssignItems : public QDialog {
    Q_OBJECT
public:
    TfmAssignItems(QWidget* parent, const QString& caption, const QStringList& available,
                   const QStringList& assigned);
    QStringList Assigned() const { return FItems.Assigned; }

    QListWidget* lbAvailable;
    QListWidget* lbAssigned;
    QPushButton* btSelectAll;
    QPushButton* btAdd;
    QPushButton* btDelete;
    QPushButton* btUp;
    QPushButton* btDown;

private:
    void TakeSelection();
    void ShowAssigned();
    TAssignItems FItems;
};

// The 32 x 32 picture of a database or data source on the design surface.
TWidgetView* CreateDataIconView(TWPageObject* component, QWidget* parent);

#pragma once
// The design-surface controls of the data list box and the data radio group
// (a click chooses an entry and lets the chain follow), and the colour list
// dialog of the data bar chart. What they do to the data lives in the core
// (data/dataviews.h, data/colorlist.h).

#include <QDialog>

#include "app/views.h"
#include "data/colorlist.h"

class QFrame;
class QPushButton;
class QTableWidget;

// The control of a data list box or data radio group.
TWidgetView* CreateDataListView(TWPageObject* component, QWidget* parent);

class TdlgSelectColors : public QDialog {
    Q_OBJECT
public:
    TdlgSelectColors(QWidget* parent, const QString& caption, const QList<TColor>& colors);
    QList<TColor> Colors() const { return FList.Colors; }

    QTableWidget* sgColors;
    QFrame* shColor;  // the colour of the clicked row
    QPushButton* btAdd;
    QPushButton* btDelete;
    QPushButton* btUp;
    QPushButton* btDown;

    // The colour picker of a row (a double click into the row's cell).
    void EditColor(int row);

private:
    void ShowRows();
    TColorList FList;
};

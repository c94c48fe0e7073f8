#pragma once
// The window of "Website prüfen": one line per finding with its page or
// template, its component and what is wrong. A double-click on a line opens
// the page and selects the component.

#include <QWidget>

#include "website/sitecheck.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfmPageList;

class TfmSiteCheck : public QWidget {
    Q_OBJECT
public:
    explicit TfmSiteCheck(QWidget* parent = nullptr);

    QTreeWidget* tvFindings;
    QLabel* lbDetail;  // the whole sentence of the current finding
    QLabel* lbSummary;
    QPushButton* bbRecheck;
    QPushButton* bbClose;
    // Opens the pages and templates the findings name.
    TfmPageList* PageList = nullptr;

    void ShowReport(const TSiteCheckReport& report);
    const TSiteCheckReport& Report() const { return FReport; }
    // Empties the window (the project it checked was closed).
    void Clear();
    // The project file the shown report belongs to.
    const QString& CheckedProject() const { return FProject; }
    // Opens the finding's page or template and selects its component; false
    // when the page or the component is no longer there.
    bool GoTo(const TSiteFinding& finding);

Q_SIGNALS:
    // "Erneut prüfen" was pressed.
    void recheckRequested();

private:
    void ItemActivated(QTreeWidgetItem* item);

    TSiteCheckReport FReport;
    QString FProject;
};

/*
 * A tool window listing a TSiteCheckReport's findings, one row each. ShowReport keeps a copy of
 * the report and the project's path, then fills the rows. Each row stores its finding's index in
 * the level column's user data. A double-click or Enter maps the row back through that index to
 * the kept report and calls GoTo. GoTo opens the document through PageList, selects the component
 * on its design surface and scrolls it into view, and beeps when it fails. The recheck button only
 * emits recheckRequested; whoever listens must run the check and call ShowReport again.
 */
#include "app/sitecheckwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/doctab.h"
#include "app/views.h"
#include "base/host.h"
#include "app/pagelistwindow.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

namespace {
// The order matches the header labels set in the constructor.
enum TColumn { colLevel, colDocument, colComponent, colText };
}

TfmSiteCheck::TfmSiteCheck(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fmSiteCheck"));
    setWindowTitle(QStringLiteral("Website prüfen"));
    resize(1000, 440);
    auto* layout = new QVBoxLayout(this);

    tvFindings = new QTreeWidget(this);
    tvFindings->setObjectName(QStringLiteral("tvFindings"));
    tvFindings->setRootIsDecorated(false);
    // Rows may differ in height because long texts wrap.
    tvFindings->setUniformRowHeights(false);
    tvFindings->setWordWrap(true);
    tvFindings->setAlternatingRowColors(true);
    // Sorting stays off, so the rows keep the report's order.
    tvFindings->setSortingEnabled(false);
    tvFindings->setHeaderLabels({QStringLiteral("Art"), QStringLiteral("Seite"), QStringLiteral("Komponente"),
                                 QStringLiteral("Befund")});
    tvFindings->header()->setStretchLastSection(true);
    tvFindings->setColumnWidth(colLevel, 90);
    tvFindings->setColumnWidth(colDocument, 170);
    tvFindings->setColumnWidth(colComponent, 140);
    tvFindings->setToolTip(QStringLiteral("Doppelklick: Seite öffnen und Komponente auswählen"));
    layout->addWidget(tvFindings);
    // A long sentence is cut in its column; the current one is shown whole.
    lbDetail = new QLabel(this);
    lbDetail->setObjectName(QStringLiteral("lbDetail"));
    lbDetail->setWordWrap(true);
    lbDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbDetail->setMinimumHeight(2 * fontMetrics().lineSpacing());
    lbDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lbDetail);

    auto* bottom = new QHBoxLayout;
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    bottom->addWidget(lbSummary, 1);
    bbRecheck = new QPushButton(QStringLiteral("Erneut prüfen"), this);
    bbRecheck->setObjectName(QStringLiteral("bbRecheck"));
    bbClose = new QPushButton(QStringLiteral("Schließen"), this);
    bbClose->setObjectName(QStringLiteral("bbClose"));
    bottom->addWidget(bbRecheck);
    bottom->addWidget(bbClose);
    layout->addLayout(bottom);

    connect(tvFindings, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
    // Enter on a line does what the double-click does.
    connect(tvFindings, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
    // A null item, as when the list is cleared, empties the detail label.
    connect(tvFindings, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        lbDetail->setText(item ? item->text(colText) : QString());
    });
    connect(bbRecheck, &QPushButton::clicked, this, &TfmSiteCheck::recheckRequested);
    connect(bbClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfmSiteCheck::ShowReport(const TSiteCheckReport& report)
{
    FReport = report;
    // The path is built from the project's folder and file name, so CheckedProject can be compared
    // with the project that is open now.
    FProject = Project().FileDir + QLatin1Char('/') + Project().FileName;
    tvFindings->clear();
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon noteIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    // The items are collected first and added to the tree in a single call.
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < report.Findings.size(); ++i) {
        const TSiteFinding& f = report.Findings[i];
        auto* item = new QTreeWidgetItem;
        const bool error = f.Level == TFindingLevel::Error;
        item->setIcon(colLevel, error ? errorIcon : noteIcon);
        item->setText(colLevel, error ? QStringLiteral("Fehler") : QStringLiteral("Hinweis"));
        item->setText(colDocument, f.InTemplate ? f.Document + QStringLiteral(" (Vorlage)") : f.Document);
        item->setText(colComponent, f.Component);
        item->setText(colText, f.Text);
        item->setToolTip(colText, f.Text);
        // The index points into FReport.Findings, so activation finds the finding itself rather
        // than matching texts.
        item->setData(colLevel, Qt::UserRole, i);
        items.append(item);
    }
    tvFindings->addTopLevelItems(items);
    lbDetail->clear();
    // Making the first row current fills lbDetail through currentItemChanged.
    if (!items.isEmpty())
        tvFindings->setCurrentItem(items.first());
    lbSummary->setText(report.Summary());
}

void TfmSiteCheck::Clear()
{
    // Once cleared, every stored index fails the range check in ItemActivated.
    FReport = TSiteCheckReport();
    FProject.clear();
    tvFindings->clear();
    lbDetail->clear();
    lbSummary->clear();
}

void TfmSiteCheck::ItemActivated(QTreeWidgetItem* item)
{
    // A null item gives -1. Indices outside the kept report are ignored rather than used.
    const int i = item ? item->data(colLevel, Qt::UserRole).toInt() : -1;
    if (i < 0 || i >= FReport.Findings.size())
        return;
    if (!GoTo(FReport.Findings[i]))
        Host().Beep();
}

bool TfmSiteCheck::GoTo(const TSiteFinding& finding)
{
    // Without PageList nothing can be opened, which counts as failure.
    TWHTMLWindow* doc = PageList ? PageList->OpenDocument(finding.InTemplate, finding.Document) : nullptr;
    if (!doc)
        return false;
    // A finding about a whole page succeeds as soon as the page is open.
    if (finding.Component.isEmpty())
        return true;
    TWPageObject* comp = doc->GetPageComponent(finding.Component);
    TDesignSurface* designer = DesignerOf(doc);
    if (!comp || !designer)
        return false;
    // The component replaces the whole selection on the design surface.
    designer->SetSelection({comp});
    // Scrolling is best effort. GoTo returns true even when there is no tab or widget to scroll
    // to.
    if (TDocTab* tab = TabOf(doc))
        if (QWidget* w = TWidgetView::WidgetOf(comp->VisComp))
            tab->ScrollBox->ensureWidgetVisible(w);
    return true;
}

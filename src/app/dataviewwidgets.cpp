/*
 * Puts the data list box and the data radio group on the design surface and provides the colour
 * list dialog of the data bar chart. Both controls draw what their component holds and pass a
 * clicked row to the component's selection handler one event-loop turn later, through chooseLater,
 * so the refill that follows never happens inside the control's own mouse handling. The colour
 * dialog keeps a TColorList as its only state: each button changes that list and then rebuilds the
 * table from it with ShowRows, and the host copies the list back only when the dialog is accepted.
 */
#include "app/dataviewwidgets.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/apphost.h"
#include "app/icons.h"
#include "app/listviews.h"
#include "base/helpers.h"
#include "base/host.h"
#include "data/dataviews.h"
#include "data/dataviewtexts.h"

namespace {

// A click chooses an entry after the control has finished with the mouse: the
// choice refills this control and those of the followers.
void chooseLater(QWidget* control, TDataListView* view, int index)
{
    // The guard becomes null if the control is deleted before the timer fires, so the handler is
    // then never called on a control that no longer exists.
    QPointer<QWidget> guard(control);
    // A zero timeout runs the handler on the next turn of the event loop, after the press has been
    // handled; the handler's refill clears the items, which would otherwise happen while the list
    // is still using the pressed item.
    QTimer::singleShot(0, control, [guard, view, index] {
        if (guard)
            view->SelectionHandler(index);
    });
}

class TDataListBoxView : public TListControlView<TWDataListBox> {
public:
    TDataListBoxView(TWDataListBox* comp, QWidget* parent) : TListControlView(comp, parent)
    {
        // Without focus the control never takes the keyboard from the editor's own widgets.
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setObjectName(comp->WName);
        // itemPressed is used rather than a selection signal, so a press on the row that is
        // already chosen still reaches the handler.
        QObject::connect(this, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
            chooseLater(this, Comp, row(item));
        });
    }
    void Sync() override
    {
        // Rebuilding all rows from WEntries on each sync means the control always mirrors the
        // component, even after the entries were replaced.
        SyncCommon();
        clear();
        addItems(Comp->WEntries);
        const int index = Comp->WItemIndex;
        // A WItemIndex of -1 or one past the entries leaves no row highlighted instead of failing.
        if (index >= 0 && index < count())
            setCurrentRow(index);
        viewport()->update();
    }
    // A press beside the entries keeps the choice (the list would clear its
    // highlight while the followers still show the chosen entry).
    void mousePressEvent(QMouseEvent* e) override
    {
        // indexAt is invalid for a point below the last entry, so such a press never reaches the
        // list and the highlight stays.
        if (indexAt(e->position().toPoint()).isValid())
            QListWidget::mousePressEvent(e);
    }
};

class TDataRadioGroupView : public TView<QWidget, TWDataRadioGroup> {
public:
    TDataRadioGroupView(TWDataRadioGroup* comp, QWidget* parent) : TView(comp, parent)
    {
        setObjectName(comp->WName);
    }
    void Sync() override
    {
        SyncCommon();
        update();
    }
    // The row under a point of the control (-1 outside the rows).
    int RowAt(int y) const
    {
        // Rows share the control's height; with 20 pixels per row, a press at y = 45 gives int(45
        // / 20) = row 2, which counts only if there are at least three items.
        const double height = look::ChoiceRowHeight(font(), this->height(), int(Comp->WItems.size()));
        // A non-positive row height, for example with no items, gives -1 instead of dividing by
        // it.
        const int row = height > 0 ? int(y / height) : -1;
        return row >= 0 && row < Comp->WItems.size() ? row : -1;
    }
    void paintEvent(QPaintEvent*) override
    {
        // The rows are painted from the component's items on each paint, so Sync only needs to
        // request a repaint.
        QPainter p(this);
        QList<look::TChoiceEntry> entries;
        for (const TWRadioGroupItem& item : Comp->WItems)
            entries.append({item.WText, item.WSelected, item.WDisabled});
        look::PaintChoiceRows(p, rect(), font(), ToQColor(Comp->WTextColor), entries, false);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const int row = RowAt(e->position().toPoint().y());
        // Only a left-button press inside a row chooses it; other buttons and the area below the
        // rows are ignored.
        if (e->button() == Qt::LeftButton && row >= 0)
            chooseLater(this, Comp, row);
    }
};

}  // namespace

TWidgetView* CreateDataListView(TWPageObject* component, QWidget* parent)
{
    // The component's concrete type picks the view; any other component yields nullptr, so the
    // caller must handle a null result.
    if (auto* list = dynamic_cast<TWDataListBox*>(component))
        return new TDataListBoxView(list, parent);
    if (auto* group = dynamic_cast<TWDataRadioGroup*>(component))
        return new TDataRadioGroupView(group, parent);
    return nullptr;
}

// ---------------------------------------------------------------- TdlgSelectColors

TdlgSelectColors::TdlgSelectColors(QWidget* parent, const QString& caption, const QList<TColor>& colors)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelectColors"));
    setWindowTitle(caption.isEmpty() ? dvtexts::ColorsDialogCaption : caption);
    // The dialog works on its own copy in FList; the caller's list is untouched until Colors() is
    // read.
    FList.Colors = colors;
    sgColors = new QTableWidget(this);
    sgColors->setObjectName(QStringLiteral("sgColors"));
    sgColors->setColumnCount(1);
    sgColors->horizontalHeader()->hide();
    sgColors->horizontalHeader()->setStretchLastSection(true);
    sgColors->verticalHeader()->hide();
    // Cells are read-only text; a colour is changed only through the picker opened by a double
    // click.
    sgColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgColors->setSelectionMode(QAbstractItemView::SingleSelection);
    shColor = new QFrame(this);
    shColor->setObjectName(QStringLiteral("shColor"));
    shColor->setFrameShape(QFrame::Box);
    shColor->setMinimumSize(48, 48);
    shColor->setAutoFillBackground(true);
    btAdd = new QPushButton(QStringLiteral("+"), this);
    btDelete = new QPushButton(QStringLiteral("-"), this);
    btUp = new QPushButton(QStringLiteral("▲"), this);
    btDown = new QPushButton(QStringLiteral("▼"), this);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btUp->setObjectName(QStringLiteral("btUp"));
    btDown->setObjectName(QStringLiteral("btDown"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(shColor);
    for (QPushButton* b : {btAdd, btDelete, btUp, btDown})
        side->addWidget(b);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(sgColors, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // Only the new row is taken from the signal; a row of -1 arrives when the table has no current
    // cell, for example after all rows were removed.
    connect(sgColors, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0)
            return;
        FList.Current = row;
        QPalette pal = shColor->palette();
        // value() returns a default colour for a row beyond the list instead of indexing out of
        // range.
        pal.setColor(QPalette::Window, ToQColor(FList.Colors.value(row)));
        shColor->setPalette(pal);
    });
    connect(sgColors, &QTableWidget::cellDoubleClicked, this, [this](int row) { EditColor(row); });
    connect(btAdd, &QPushButton::clicked, this, [this] {
        FList.Insert();
        ShowRows();
    });
    connect(btDelete, &QPushButton::clicked, this, [this] {
        // Remove reports failure, which only beeps; the rows are shown anew in either case.
        if (!FList.Remove())
            Host().Beep();
        ShowRows();
    });
    connect(btUp, &QPushButton::clicked, this, [this] {
        FList.MoveUp();
        ShowRows();
    });
    connect(btDown, &QPushButton::clicked, this, [this] {
        FList.MoveDown();
        ShowRows();
    });
    // Filling the rows before the dialog opens sets the first current cell, which colours the
    // swatch.
    ShowRows();
    resize(320, 360);
}

void TdlgSelectColors::ShowRows()
{
    // Each call rebuilds every row from FList, so the table and the list cannot drift apart after
    // an insert, remove or move.
    sgColors->setRowCount(int(FList.Colors.size()));
    for (int r = 0; r < FList.Colors.size(); ++r) {
        const TColor c = FList.Colors[r];
        auto* item = new QTableWidgetItem(ColorSwatch(c), QLatin1Char('#') + ColorToRGBHex(c));
        sgColors->setItem(r, 0, item);
    }
    // Current is clamped to the rows: with 3 colours and Current = 5 the third row (index 2) is
    // selected, and a negative Current selects the first.
    if (!FList.Colors.isEmpty())
        sgColors->setCurrentCell(qBound(0, FList.Current, int(FList.Colors.size()) - 1), 0);
}

void TdlgSelectColors::EditColor(int row)
{
    if (row < 0 || row >= FList.Colors.size())
        return;
    // getColor returns an invalid colour when the picker is cancelled, which leaves the row
    // unchanged.
    const QColor chosen = QColorDialog::getColor(ToQColor(FList.Colors[row]), this, windowTitle());
    if (!chosen.isValid())
        return;
    FList.SetColor(row, FromQColor(chosen));
    FList.Current = row;
    ShowRows();
}

// The editor's host opens it for the chart's "Balkenfarben" row.
bool TAppHost::EditColors(const QString& caption, QList<TColor>& colors)
{
    // The dialog starts from the caller's colours and is modal through exec.
    TdlgSelectColors dialog(Parent(), caption, colors);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's list is replaced only on OK; on cancel it keeps its old colours and false is
    // returned.
    colors = dialog.Colors();
    return true;
}

/*
 * Qt dialogs that present models kept elsewhere, plus a placeholder tile for positioned components
 * on the design surface. TfmCreateSQL shows a TCreateSQL builder: Run points the dialog at the
 * builder, and every combo choice, plus click or Return hands the action to the builder, after
 * which ShowState rebuilds the whole row of tiles from the builder's state. Edits and date pickers
 * pass their changes to the builder without a rebuild. In TfmAssignItems, each button first copies
 * the list widgets' selection into the item model with TakeSelection, lets the model act, then
 * redraws the assigned list with ShowAssigned. CreateDataIconView gives positioned components a
 * 32-pixel icon tile.
 */
#include "app/datadialogs.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/icons.h"
#include "base/host.h"
#include "data/createsql.h"
#include "model/wobject.h"

namespace {

// Width of a combo box: its widest entry with room for the arrow (and the
// scroll bar when the list scrolls), within the bounds. The style may need more
// room around the text than that; its own measure then counts.
int fitComboWidth(QComboBox* box, int min, int max)
{
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(box->itemText(i)));
    // The policy is set before sizeHint is read, so that the style's hint measures the entries.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The arrow gets 22 pixels, or 30 when the list scrolls. For a widest entry of 100 with
    // maxVisibleItems 10, that is 122 for 8 entries and 130 for 12. The larger of this and the
    // style's hint is then clamped to min..max.
    const int width = qMax(widest + (box->count() > box->maxVisibleItems() ? 30 : 22), box->sizeHint().width());
    return qBound(min, width, max);
}

// Only the keys the builder lets into the number operand.
class TNumberKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys that carry no single character, along with Return and Enter, pass through
        // unchanged. The edit therefore still navigates, and returnPressed still fires for the
        // tile.
        if (!edit || text.size() != 1 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return false;  // navigation, deleting and confirming keys
        QChar c = text[0];
        // Backspace gets one fixed code, so the builder can judge deletions as well.
        if (key->key() == Qt::Key_Backspace)
            c = QLatin1Char('\b');
        // Other control characters pass through without being judged.
        if (c.unicode() < 32 && c != QLatin1Char('\b'))
            return false;
        // A typed key replaces the selection: judge it against what stays.
        QString rest = edit->text();
        int caret = edit->cursorPosition();
        // Example: text "12.5" with "2." selected from position 1 and '7' typed is judged as an
        // insertion into "15" at caret 1. Backspace is judged against the whole text.
        if (edit->hasSelectedText() && c != QLatin1Char('\b')) {
            caret = edit->selectionStart();
            rest.remove(caret, edit->selectedText().size());
        }
        // Returning true swallows the key whenever the builder refuses it at that caret.
        return !TCreateSQL::NumberKeyAccepted(rest, caret, c);
    }
};

}  // namespace

// ------------------------------------------------------------------ SQL builder

TfmCreateSQL::TfmCreateSQL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmCreateSQL"));
    setWindowTitle(QStringLiteral("SQL-Editor"));
    setFixedSize(978, 483);

    // The area holds one row widget, which ShowState replaces on each rebuild. widgetResizable is
    // false, so the row keeps the fixed size its layout gives it and scrolls when wider than the
    // dialog.
    MainScrollBox = new QScrollArea(this);
    MainScrollBox->setObjectName(QStringLiteral("MainScrollBox"));
    MainScrollBox->setGeometry(0, 0, 978, 250);
    MainScrollBox->setWidgetResizable(false);
    MainScrollBox->setFrameShape(QFrame::NoFrame);

    auto* caption = new QLabel(QStringLiteral("SQL-Anweisung:"), this);
    caption->setGeometry(40, 266, 300, 18);
    mSQLText = new QPlainTextEdit(this);
    mSQLText->setObjectName(QStringLiteral("mSQLText"));
    mSQLText->setGeometry(40, 288, 625, 103);
    mSQLText->setReadOnly(true);
    mSQLText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    mSQLText->setFont(tahoma);

    // A hidden memo that receives the builder's Trace, one entry per line, on each ShowState.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 104, 648, 169);
    Memo1->setReadOnly(true);
    Memo1->hide();

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK->setGeometry(720, 288, 100, 30);
    btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(840, 288, 100, 30);
    btDelete = new QPushButton(QStringLiteral(" &Löschen"), this);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btDelete->setGeometry(720, 361, 100, 30);
    btDelete->setAutoDefault(false);
    // Only OK is the default button; Delete and Cancel never become default by taking the focus.
    btCancel->setAutoDefault(false);

    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btDelete, &QPushButton::clicked, this, [this] {
        // Delete resets the builder to its initial form and rebuilds the tiles from it.
        FBuilder->FormInit();
        ShowState();
    });
}

bool TfmCreateSQL::Run(TCreateSQL& builder)
{
    // FBuilder is valid only while exec runs. An accepted dialog counts only if the builder still
    // allows OK.
    FBuilder = &builder;
    ShowState();
    const bool ok = exec() == QDialog::Accepted && builder.OkEnabled();
    FBuilder = nullptr;
    return ok;
}

void TfmCreateSQL::Press(int tile)
{
    FBuilder->Press(tile);
    ShowState();
}

void TfmCreateSQL::ShowState()
{
    TCreateSQL& b = *FBuilder;
    if (b.CloseRequested()) {
        // The reject is queued, so the dialog is not closed inside the handler that led here, and
        // the tiles are left as they are.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    mSQLText->setPlainText(b.Text());
    Memo1->setPlainText(b.Trace.join(QLatin1Char('\n')));
    btOK->setEnabled(b.OkEnabled());

    // The old row goes once the click that led here is over (setWidget would
    // free it at once, under the control whose signal is being handled).
    if (QWidget* old = MainScrollBox->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The old tile boxes belong to the old row, which is freed later, so only the list is cleared
    // here.
    Tiles.clear();
    FRow = new QWidget;
    auto* row = new QHBoxLayout(FRow);
    row->setContentsMargins(23, 24, 23, 0);
    row->setSpacing(23);
    // With SetFixedSize, the row takes its layout's size, so the scroll area scrolls over it
    // instead of squeezing it.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const QList<TSQLTile>& tiles = b.Tiles();
    for (int t = 0; t < tiles.size(); ++t) {
        auto* box = new QGroupBox(FRow);
        box->setObjectName(QStringLiteral("tile%1").arg(t));
        box->setFixedHeight(49);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(16, 4, 16, 4);
        layout->setSpacing(6);
        const QList<TSQLControl>& controls = tiles[t].Controls;
        for (int c = 0; c < controls.size(); ++c) {
            const TSQLControl& control = controls[c];
            switch (control.Kind) {
            case TSQLControlKind::Label: {
                auto* label = new QLabel(control.Text, box);
                QFont f = label->font();
                // Only labels longer than one character are bold.
                f.setBold(control.Text.size() > 1);
                label->setFont(f);
                layout->addWidget(label);
                break;
            }
            case TSQLControlKind::ComboBox: {
                auto* combo = new QComboBox(box);
                combo->addItems(control.Items);
                combo->setCurrentIndex(control.ItemIndex);
                combo->setFixedHeight(24);
                combo->setFixedWidth(fitComboWidth(combo, 20, 200));
                QPalette pal = combo->palette();
                // Highlighted combos show blue text on grey; the others show black on white.
                pal.setColor(QPalette::Text, control.Highlighted ? QColor(Qt::blue) : QColor(Qt::black));
                pal.setColor(QPalette::ButtonText, control.Highlighted ? QColor(Qt::blue) : QColor(Qt::black));
                pal.setColor(QPalette::Base, control.Highlighted ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
                pal.setColor(QPalette::Button, control.Highlighted ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
                combo->setPalette(pal);
                // activated fires only on a user's choice, not on setCurrentIndex above, so
                // building the row does not call back. The tile and control indexes stay valid
                // because each choice rebuilds the row.
                connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, t, c](int index) {
                    FBuilder->Choose(t, c, index);
                    ShowState();
                });
                layout->addWidget(combo);
                break;
            }
            case TSQLControlKind::Edit: {
                auto* edit = new QLineEdit(control.Text, box);
                edit->setFixedHeight(21);
                // Number operands are narrower and filtered key by key; the filter is owned by the
                // edit.
                edit->setFixedWidth(control.Role == TSQLRole::Number ? 80 : 120);
                if (control.Role == TSQLRole::Number)
                    edit->installEventFilter(new TNumberKeyFilter(edit));
                // Text changes go to the builder without a rebuild, so the edit keeps its focus
                // and caret while typing.
                connect(edit, &QLineEdit::textChanged, this,
                        [this, t, c](const QString& text) { FBuilder->SetEditText(t, c, text); });
                // Return in an edit acts like that tile's plus button.
                connect(edit, &QLineEdit::returnPressed, this, [this, t] { Press(t); });
                layout->addWidget(edit);
                break;
            }
            case TSQLControlKind::DateTimePicker: {
                auto* picker = new QDateTimeEdit(control.Value, box);
                picker->setDisplayFormat(control.DisplayFormat);
                // The calendar popup is offered only when the format shows a four-digit year.
                picker->setCalendarPopup(control.DisplayFormat.contains(QLatin1String("yyyy")));
                picker->setFixedSize(177, 33);
                connect(picker, &QDateTimeEdit::dateTimeChanged, this,
                        [this, t, c](const QDateTime& v) { FBuilder->SetDateTime(t, c, v); });
                layout->addWidget(picker);
                break;
            }
            }
        }
        auto* plus = new QPushButton(QStringLiteral("+"), box);
        plus->setObjectName(QStringLiteral("btPlus%1").arg(t));
        plus->setFixedSize(33, 33);
        plus->setAutoDefault(false);
        QFont f = plus->font();
        f.setPointSize(12);
        f.setBold(true);
        plus->setFont(f);
        layout->addSpacing(8);
        layout->addWidget(plus);
        // Each tile ends with its own plus button, which hands the tile's index to the builder
        // through Press.
        connect(plus, &QPushButton::clicked, this, [this, t] { Press(t); });
        row->addWidget(box);
        Tiles.append(box);
    }
    MainScrollBox->setWidget(FRow);  // the scroll area owns the row from now on
    FRow->show();
}

// ------------------------------------------------------------------ field assignment

TfmAssignItems::TfmAssignItems(QWidget* parent, const QString& caption, const QStringList& available,
                               const QStringList& assigned)
    : QDialog(parent), FItems(available, assigned)
{
    setObjectName(QStringLiteral("fmAssignItems"));
    setWindowTitle(caption);
    auto* main = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    main->addLayout(lists);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Vorhandene Felder"), this));
    lbAvailable = new QListWidget(this);
    lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
    lbAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The available list is filled once; only the assigned list is redrawn after each action.
    lbAvailable->addItems(available);
    left->addWidget(lbAvailable);
    btSelectAll = new QPushButton(QStringLiteral("alle markieren"), this);
    left->addWidget(btSelectAll);
    lists->addLayout(left);

    btAdd = new QPushButton(QStringLiteral(">>"), this);
    btAdd->setFixedWidth(40);
    lists->addWidget(btAdd, 0, Qt::AlignVCenter);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Zugewiesene Felder"), this));
    auto* rightRow = new QHBoxLayout;
    lbAssigned = new QListWidget(this);
    lbAssigned->setObjectName(QStringLiteral("lbAssigned"));
    lbAssigned->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rightRow->addWidget(lbAssigned);
    auto* arrows = new QVBoxLayout;
    btUp = new QPushButton(QStringLiteral("▲"), this);
    btDown = new QPushButton(QStringLiteral("▼"), this);
    btUp->setFixedWidth(32);
    btDown->setFixedWidth(32);
    arrows->addStretch();
    arrows->addWidget(btUp);
    arrows->addWidget(btDown);
    arrows->addStretch();
    rightRow->addLayout(arrows);
    right->addLayout(rightRow);
    btDelete = new QPushButton(QStringLiteral("löschen"), this);
    right->addWidget(btDelete);
    lists->addLayout(right);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    main->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(btSelectAll, &QPushButton::clicked, this, [this] { lbAvailable->selectAll(); });
    connect(btAdd, &QPushButton::clicked, this, [this] {
        // Every button first copies the widgets' selection into FItems, so the model acts on what
        // the user sees.
        TakeSelection();
        FItems.AddSelected();
        ShowAssigned();
    });
    connect(btDelete, &QPushButton::clicked, this, [this] {
        TakeSelection();
        // The beep signals that the model refused the deletion; the list is redrawn either way.
        if (!FItems.DeleteSelected())
            Host().Beep();
        ShowAssigned();
    });
    connect(btUp, &QPushButton::clicked, this, [this] {
        TakeSelection();
        FItems.MoveUp();
        ShowAssigned();
    });
    connect(btDown, &QPushButton::clicked, this, [this] {
        TakeSelection();
        FItems.MoveDown();
        ShowAssigned();
    });
    // This first call fills the assigned list, which is left empty above.
    ShowAssigned();
    resize(460, 340);
}

void TfmAssignItems::TakeSelection()
{
    FItems.SelectedAvailable.clear();
    for (int i = 0; i < lbAvailable->count(); ++i)
        if (lbAvailable->item(i)->isSelected())
            FItems.SelectedAvailable.append(i);
    FItems.SelectedAssigned.clear();
    for (int i = 0; i < lbAssigned->count(); ++i)
        if (lbAssigned->item(i)->isSelected())
            FItems.SelectedAssigned.append(i);
    // currentRow is -1 when no row is current, and ShowAssigned then skips restoring it.
    FItems.CurrentAssigned = lbAssigned->currentRow();
}

void TfmAssignItems::ShowAssigned()
{
    // Clearing drops the selection, so it is restored from the model after the items are re-added.
    lbAssigned->clear();
    lbAssigned->addItems(FItems.Assigned);
    // NoUpdate makes the row current without selecting it, leaving the selection to the loop
    // below.
    if (FItems.CurrentAssigned >= 0 && FItems.CurrentAssigned < lbAssigned->count())
        lbAssigned->setCurrentRow(FItems.CurrentAssigned, QItemSelectionModel::NoUpdate);
    for (int row : FItems.SelectedAssigned)
        if (QListWidgetItem* item = lbAssigned->item(row))
            item->setSelected(true);
}

// ------------------------------------------------------------------ design-surface icons

namespace {

// A plain widget tile that stands in on the design surface for a component with a position.
class TDataIconView : public QWidget, public TWidgetView {
public:
    TDataIconView(TWPosPageObject* comp, QWidget* parent) : QWidget(parent), FComp(comp) {}
    ~TDataIconView() override
    {
        // The component's pointer is cleared only while it still points at this view, so a view
        // created later is not unlinked.
        if (FComp->VisComp == static_cast<TVisComp*>(this))
            FComp->VisComp = nullptr;
    }
    QWidget* Widget() override { return this; }
    void Sync() override
    {
        SyncGeometry();
        setVisible(true);
        update();
    }
    // The tile is always 32 by 32 at the component's position, whatever size the component has.
    void SyncGeometry() override { setGeometry(FComp->WLeft, FComp->WTop, 32, 32); }
    void BringToFront() override { raise(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF4, 0xF7, 0xFB));
        p.setPen(QColor(0x99, 0xAA, 0xBB));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // The icon for the component's type is drawn 3 pixels inside the border.
        PaletteIcon(FComp->WOType).paint(&p, rect().adjusted(3, 3, -3, -3));
    }

private:
    TWPosPageObject* FComp;
};

}  // namespace

TWidgetView* CreateDataIconView(TWPageObject* component, QWidget* parent)
{
    auto* pos = dynamic_cast<TWPosPageObject*>(component);
    // Components without a position get no view at all.
    return pos ? new TDataIconView(pos, parent) : nullptr;
}

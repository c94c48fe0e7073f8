/*
 * A property grid for the shown object, with a label column and a value column. The rows come from
 * the base class through the OnRows… callbacks. `TInspectorDelegate` picks an editor for each row:
 * a colour combo, a number-and-unit box, a read-only text with a dialog button, a pick list, or a
 * validated line edit. Edits return through `Apply` to `EditValueAt`. `FUpdating` is set whenever
 * the grid is changed from code, so the `currentCellChanged` handler ignores those changes and
 * does not loop back or open editors.
 */
#include "app/inspectorwindow.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/icons.h"
#include "base/helpers.h"
#include "model/wobject.h"

namespace {


// Plural German unit names. `TTimeUnitsBox` drops the last letter to get the singular, and matches
// singulars the same way.
const QStringList TimeUnits{QStringLiteral("Sekunden"), QStringLiteral("Minuten"), QStringLiteral("Stunden"),
                            QStringLiteral("Tage"), QStringLiteral("Jahre")};

// The cache-time editor: a number and a unit.
class TTimeUnitsBox : public QWidget {
public:
    // Focus is forwarded to the number field, so an editor opened by a key press types into the
    // number.
    explicit TTimeUnitsBox(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        edTimeUnits = new QLineEdit(this);
        edTimeUnits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
        cbTimeUnits = new QComboBox(this);
        cbTimeUnits->addItems(TimeUnits);
        layout->addWidget(edTimeUnits, 1);
        layout->addWidget(cbTimeUnits, 1);
        setFocusProxy(edTimeUnits);
    }
    // Splits text such as "1 Stunde" at the first blank. The number is "1" and the unit "Stunde".
    // "Stunde" is not in the list, but "Stunden" without its last letter matches it, so index 2 is
    // chosen. Text with no blank, or an unknown unit, selects the first unit, "Sekunden".
    void SetText(const QString& text)
    {
        const QString t = text.trimmed();
        const int blank = t.indexOf(QLatin1Char(' '));
        edTimeUnits->setText(blank < 0 ? t : t.left(blank));
        const QString unit = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
        int index = TimeUnits.indexOf(unit);
        for (int i = 0; index < 0 && i < TimeUnits.size(); ++i)
            if (TimeUnits[i].chopped(1) == unit)
                index = i;
        cbTimeUnits->setCurrentIndex(qMax(0, index));
    }
    // Joins the number and the unit with one blank. Only the number "1" uses the singular, so 1
    // with "Tage" gives "1 Tag" and 2 gives "2 Tage".
    QString Text() const
    {
        const QString number = edTimeUnits->text().trimmed();
        QString unit = cbTimeUnits->currentText();
        if (number == QLatin1String("1"))
            unit.chop(1);  // 1 Tag, 1 Stunde, 1 Minute, 1 Sekunde, 1 Jahr
        return number + QLatin1Char(' ') + unit;
    }
    QLineEdit* edTimeUnits;
    QComboBox* cbTimeUnits;
};

// A read-only text with a button that opens the row's dialog.
class TEllipsisEditor : public QWidget {
public:
    // The procedure is copied into the click handler, and an empty one is never called.
    TEllipsisEditor(QWidget* parent, const QString& text, std::function<void()> proc) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(true);
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("Bearbeiten"));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [proc] {
            if (proc)
                proc();
        });
    }
};

}  // namespace

class TInspectorDelegate : public QStyledItemDelegate {
public:
    explicit TInspectorDelegate(TfmObjectinspector* owner) : QStyledItemDelegate(owner), FOwner(owner) {}

    // The order of the checks matters. The special editors are chosen before the read-only test,
    // so read-only rows with a colour box, time units, dialog or pick list can still be edited.
    // Only a plain read-only row gets no editor. Label-column cells never get one.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        TWObjectinspectorItem* item = FOwner->ItemAt(index.row());
        if (!item || index.column() != 1)
            return nullptr;
        const int row = index.row();
        if (item->ValueEditor == veColorBox)
            return ColorEditor(parent, row);
        if (item->ValueEditor == veTimeUnits) {
            auto* box = new TTimeUnitsBox(parent);
            box->SetText(FOwner->ValueAt(row));
            return box;
        }
        if (item->EditStyle == esEllipsis)
            return new TEllipsisEditor(parent, FOwner->ValueAt(row), item->EditorProc);
        if (item->PickList) {
            auto* combo = new QComboBox(parent);
            combo->addItems(*item->PickList);
            // A read-only row with a pick list can only choose from the list.
            combo->setEditable(!item->ReadOnly);
            combo->setCurrentText(FOwner->ValueAt(row));
            // A choice from the list is applied at once.
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo] {
                Q_EMIT const_cast<TInspectorDelegate*>(this)->commitData(combo);
            });
            return combo;
        }
        if (item->ReadOnly)
            return nullptr;
        auto* edit = new QLineEdit(parent);
        if (item->ValueType == vinteger)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
        else if (item->ValueType == vcardinal)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        // Remembers the open line edit and its row, so `PendingText` can read text the user has
        // not committed yet. These members are mutable because `createEditor` is const.
        FOpenEdit = edit;
        FOpenRow = row;
        return edit;
    }

    // The colour box: the standard colours by name, and a custom colour.
    QWidget* ColorEditor(QWidget* parent, int row) const
    {
        // Each item's data is the colour as an int. A current colour that is not in the standard
        // list is added as a hex item. The custom entry always comes last, with data -1.
        auto* combo = new QComboBox(parent);
        const TColor current = ColorFromRowText(FOwner->ValueAt(row));
        bool found = false;
        for (TColor c : ColorBoxColors()) {
            combo->addItem(ColorSwatch(c), GermanColorName(c), int(c));
            found = found || c == current;
        }
        if (!found && current >= 0)
            combo->addItem(ColorSwatch(current), ColorToRGBHex(current), int(current));
        combo->addItem(QStringLiteral("Benutzerdefiniert..."), -1);
        // `findData` gives -1 when the current colour has no item, for example when the row text
        // is not a colour. `qMax` then selects the first entry.
        combo->setCurrentIndex(qMax(0, combo->findData(int(current))));
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo](int index) {
            TColor chosen = combo->itemData(index).toInt();
            // The custom entry opens the colour dialog, starting from the current row's colour. If
            // the dialog is cancelled, nothing is committed. Otherwise the chosen colour is stored
            // on that item, so `setModelData` reads it through `currentData`.
            if (chosen < 0) {
                const QColor c = QColorDialog::getColor(ToQColor(ColorFromRowText(FOwner->ValueAt(FOwner->CurrentRow()))),
                                                        combo, QStringLiteral("Farbe wählen"));
                if (!c.isValid())
                    return;
                chosen = FromQColor(c);
                combo->setItemData(index, int(chosen));
            }
            Q_EMIT const_cast<TInspectorDelegate*>(this)->commitData(combo);
        });
        return combo;
    }

    // Only line edits are filled here, and only while empty, so text already in the editor is not
    // replaced. The other editors got their value in `createEditor`.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (edit->text().isEmpty())
                edit->setText(FOwner->ValueAt(index.row()));
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        TWObjectinspectorItem* item = FOwner->ItemAt(index.row());
        if (!item)
            return;
        QString text;
        if (item->ValueEditor == veColorBox) {
            auto* combo = static_cast<QComboBox*>(editor);
            const TColor c = combo->currentData().toInt();
            // -1 means the custom entry without a chosen colour, so nothing is applied.
            if (c < 0)
                return;
            text = ColorRowText(c);
        } else if (item->ValueEditor == veTimeUnits) {
            text = static_cast<TTimeUnitsBox*>(editor)->Text();
        } else if (item->EditStyle == esEllipsis) {
            return;  // the dialog commits by itself
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            text = combo->currentText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            text = edit->text();
        } else {
            return;
        }
        FOwner->Apply(index.row(), text);
    }

    // The normal cell is painted first, and the swatch is drawn over its left side, inset by one
    // pixel. Rows whose text does not yield a colour get no swatch.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        const TWObjectinspectorItem* item = FOwner->ItemAt(index.row());
        if (index.column() != 1 || !item || item->ValueEditor != veColorBox)
            return;
        // The swatch sits in the room the seven leading blanks leave.
        const TColor c = ColorFromRowText(FOwner->ValueAt(index.row()));
        if (c < 0)
            return;
        const int side = option.rect.height() - 3;
        const QRect r(option.rect.left() + 1, option.rect.top() + 1, side, side);
        p->fillRect(r, ToQColor(c));
        p->setPen(Qt::black);
        p->drawRect(r);
    }

    QLineEdit* OpenEdit(int row) const { return FOpenRow == row ? FOpenEdit.data() : nullptr; }

    // The text still in an open line edit (read before a row is committed elsewhere).
    bool PendingText(int row, QString& text) const
    {
        if (!FOpenEdit || FOpenRow != row)
            return false;
        text = FOpenEdit->text();
        return true;
    }

private:
    TfmObjectinspector* FOwner;
    mutable QPointer<QLineEdit> FOpenEdit;
    mutable int FOpenRow = -1;
};

// The initial size, the 144-pixel label column and the row height of the font height plus 6 are
// set here. `FitLabelColumn` widens the label column later.
TfmObjectinspector::TfmObjectinspector(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Objektinspektor"));
    resize(301, 561);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vlObjectValues = new QTableWidget(0, 2, this);
    vlObjectValues->setObjectName(QStringLiteral("vlObjectValues"));
    vlObjectValues->setHorizontalHeaderLabels({QStringLiteral("Eigenschaft "), QStringLiteral("Wert")});
    vlObjectValues->verticalHeader()->hide();
    vlObjectValues->horizontalHeader()->setStretchLastSection(true);
    vlObjectValues->setColumnWidth(0, 144);
    vlObjectValues->setSelectionMode(QAbstractItemView::SingleSelection);
    vlObjectValues->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key press also opens the editor, so typing on a selected row starts an edit.
    vlObjectValues->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    vlObjectValues->setItemDelegate(new TInspectorDelegate(this));
    vlObjectValues->verticalHeader()->setDefaultSectionSize(vlObjectValues->fontMetrics().height() + 6);
    layout->addWidget(vlObjectValues);

    // A click into the label column selects nothing.
    vlObjectValues->viewport()->installEventFilter(this);
    connect(vlObjectValues, &QTableWidget::currentCellChanged, this, [this](int row, int column, int previousRow) {
        // Ignores moves made from code, and moves to no row.
        if (FUpdating || row < 0)
            return;
        // The key column cannot be selected: move to the value.
        if (column == 0) {
            FUpdating = true;
            vlObjectValues->setCurrentCell(row, 1);
            FUpdating = false;
            // When the row stays the same, the cursor only moved into the label column. It is sent
            // back to the value without calling `SetCurrentRow` or opening an editor.
            if (row == previousRow)
                return;  // the keyboard went left: stay on the row, nothing opens
        }
        // Guarded, so the base class's `OnCurrentRowChanged` does not move the cell again.
        FUpdating = true;
        SetCurrentRow(row);
        FUpdating = false;
        // A row chosen by the user opens its editor at once.
        if (QTableWidgetItem* value = vlObjectValues->item(row, 1))
            if (value->flags() & Qt::ItemIsEditable)
                vlObjectValues->editItem(value);
    });
    // Registers this window as the global inspector. The destructor removes it only if it is still
    // the one registered.
    SetInspector(this);
}

TfmObjectinspector::~TfmObjectinspector()
{
    if (&Inspector() == this)
        SetInspector(nullptr);
}

// Rows outside the grid are ignored. The row is made current again under the guard, so the grid
// handler does not reopen its editor.
void TfmObjectinspector::Apply(int row, const QString& text)
{
    if (row < 0 || row >= RowCount())
        return;
    EditValueAt(row, text);
    FUpdating = true;
    SetCurrentRow(row);
    FUpdating = false;
    if (TWObject* shown = ShownObject())
        shown->GetValueEditorItem();
}

// Writes any text still in an open line edit to the model before the shown object is asked for its
// value editor item.
void TfmObjectinspector::CommitCurrentRow()
{
    FlushEdit();
    if (TWObject* shown = ShownObject())
        shown->GetValueEditorItem();
}

void TfmObjectinspector::EditRow(int row)
{
    // Changing the current cell runs the `currentCellChanged` handler, which opens the editor.
    // When the row is already current no signal comes, so the editor is opened directly.
    if (vlObjectValues->currentRow() != row)
        vlObjectValues->setCurrentCell(row, 1);  // opens the editor
    else
        vlObjectValues->editItem(vlObjectValues->item(row, 1));
}

QLineEdit* TfmObjectinspector::OpenLineEdit() const
{
    // The cast relies on the delegate installed in the constructor. A line edit is returned only
    // when it belongs to the current row.
    return static_cast<TInspectorDelegate*>(vlObjectValues->itemDelegate())->OpenEdit(CurrentRow());
}

void TfmObjectinspector::FlushEdit()
{
    QString text;
    auto* delegate = static_cast<TInspectorDelegate*>(vlObjectValues->itemDelegate());
    // Writes only when the open edit belongs to the current row and its text differs from the
    // row's value. The guard keeps the grid handler quiet while the row updates.
    if (delegate->PendingText(CurrentRow(), text) && text != ValueAt(CurrentRow())) {
        FUpdating = true;
        EditValueAt(CurrentRow(), text);
        FUpdating = false;
    }
}

bool TfmObjectinspector::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Swallows presses, double clicks and releases in the label column, so a click on a label
    // neither selects the row nor opens an editor. All other events go on as usual.
    if (watched == vlObjectValues->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (vlObjectValues->columnAt(me->position().toPoint().x()) == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfmObjectinspector::FitLabelColumn(const QString& label)
{
    // The label column grows to its longest label (and never shrinks, so that
    // the grid does not jump from object to object); the value keeps some room,
    // and a label that still does not fit shows whole in its tooltip.
    const int needed = vlObjectValues->fontMetrics().horizontalAdvance(label) + LabelPadding;
    // The column never shrinks: a label that fits in the width reached so far changes nothing.
    if (needed <= FLabelWidth)
        return;
    FLabelWidth = needed;
    // The column gets the label width, but never more than the viewport leaves after
    // `MinValueWidth`. It never goes below `MinLabelWidth`, even in a narrow viewport.
    const int room = qMax(MinLabelWidth, vlObjectValues->viewport()->width() - MinValueWidth);
    vlObjectValues->setColumnWidth(0, qMin(FLabelWidth, room));
}

void TfmObjectinspector::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Reapplies the same cap, so a wider window lets the label column reach its full width again
    // and a narrower one squeezes it.
    const int room = qMax(MinLabelWidth, vlObjectValues->viewport()->width() - MinValueWidth);
    vlObjectValues->setColumnWidth(0, qMin(FLabelWidth, room));
}

void TfmObjectinspector::FillRow(int row)
{
    // The key cell is only enabled, so it can be neither selected nor edited. Both cells show the
    // property name as their tooltip, so a clipped label is still readable.
    const TWObjectinspectorItem* item = ItemAt(row);
    auto* key = new QTableWidgetItem(item->Name);
    key->setFlags(Qt::ItemIsEnabled);
    key->setToolTip(item->Name);
    FitLabelColumn(item->Name);
    auto* value = new QTableWidgetItem(ValueAt(row));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Matches the cases in which the delegate's `createEditor` returns an editor.
    const bool editable = !item->ReadOnly || item->PickList || item->EditStyle == esEllipsis || item->ValueEditor != veNone;
    if (editable)
        flags |= Qt::ItemIsEditable;
    value->setFlags(flags);
    value->setToolTip(item->Name);
    vlObjectValues->setItem(row, 0, key);
    vlObjectValues->setItem(row, 1, value);
}

void TfmObjectinspector::OnRowsReset()
{
    // Changing the row count can move the current cell, so the guard keeps the grid handler from
    // reacting.
    FUpdating = true;
    vlObjectValues->setRowCount(0);
    FUpdating = false;
}

void TfmObjectinspector::OnRowInserted(int row)
{
    FUpdating = true;
    vlObjectValues->insertRow(row);
    FillRow(row);
    FUpdating = false;
}

void TfmObjectinspector::OnRowValueChanged(int row)
{
    // A row without a value cell is ignored.
    if (QTableWidgetItem* value = vlObjectValues->item(row, 1)) {
        FUpdating = true;
        value->setText(ValueAt(row));
        FUpdating = false;
    }
}

void TfmObjectinspector::OnCurrentRowChanged()
{
    // Returns when the change came from the grid's own handler, which breaks the loop between the
    // two.
    if (FUpdating)
        return;
    FUpdating = true;
    // `NoUpdate` moves the current cell without changing the selection. Because the guard is set,
    // the grid handler opens no editor for a row chosen from code.
    if (CurrentRow() >= 0 && CurrentRow() < RowCount())
        vlObjectValues->setCurrentCell(CurrentRow(), 1, QItemSelectionModel::NoUpdate);
    FUpdating = false;
}

void TfmObjectinspector::OnGridVisible(bool visible) { vlObjectValues->setVisible(visible); }

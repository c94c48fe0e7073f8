#include "app/views.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "app/chartview.h"
#include "app/menuviews.h"
#include "app/datadialogs.h"
#include "app/dataviewwidgets.h"
#include "app/richtextviews.h"
#include "model/formcomponents.h"
#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"

void SetViewBackground(QWidget* w, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    pal.setColor(QPalette::Base, ToQColor(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void SetViewTextColor(QWidget* w, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    pal.setColor(QPalette::Text, ToQColor(color));
    pal.setColor(QPalette::ButtonText, ToQColor(color));
    w->setPalette(pal);
}

namespace {

Qt::Alignment hAlign(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

Qt::Alignment vAlign(TTextLayout l)
{
    switch (l) {
    case tlCenter: return Qt::AlignVCenter;
    case tlBottom: return Qt::AlignBottom;
    default: return Qt::AlignTop;
    }
}

// ------------------------------------------------------------------ painted views

// A control that draws itself: syncing sets its frame and colours and repaints.
template <typename C, bool WithFont = true>
class TPaintedView : public TView<QWidget, C> {
public:
    using TView<QWidget, C>::TView;
    void Sync() override
    {
        this->SyncCommon(WithFont);
        this->update();
    }
};

class TLabelView : public TPaintedView<TWLabel> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(ToQColor(Comp->WTextColor));
        int flags = int(hAlign(Comp->WHAlign) | vAlign(Comp->WVAlign));
        if (Comp->WWordWrap)
            flags |= Qt::TextWordWrap;
        p.drawText(rect(), flags, Comp->WText);
    }
};

class TButtonView : public TPaintedView<TWButton> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawRect(r);
        p.setPen(Qt::white);
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        p.setFont(font());
        p.setPen(ToQColor(Comp->WTextColor));
        p.drawText(rect().adjusted(4, 0, -4, 0), int(hAlign(Comp->WHAlign) | Qt::AlignVCenter), Comp->WText);
    }
};

class TFormView : public TPaintedView<TWForm, false> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class TRadioGroupView : public TPaintedView<TWRadioGroup> {
public:
    using TPaintedView::TPaintedView;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(ToQColor(Comp->WTextColor));
        const int n = qMax(1, int(Comp->WItems.size()));
        const int rowHeight = height() / n - 1;
        for (int i = 0; i < Comp->WItems.size(); ++i) {
            const TWRadioGroupItem& item = Comp->WItems[i];
            const QString mark = item.WSelected ? QStringLiteral("🔘 ") : QStringLiteral("◯ ");
            p.drawText(QRect(2, i * (rowHeight + 1), width() - 3, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       mark + item.WText);
        }
    }
};

class TImageView : public TView<QWidget, TWImage> {
public:
    using TView::TView;
    void Sync() override
    {
        // The picture shows the page behind it, as on the web page.
        SyncGeometry();
        setVisible(true);
        const QString path = Comp->ImagePath();
        if (path != FPath) {
            FPath = path;
            delete FMovie;
            FMovie = nullptr;
            FPixmap = QPixmap();
            if (path.endsWith(QLatin1String("gif"), Qt::CaseInsensitive)) {
                FMovie = new QMovie(path, QByteArray(), this);
                if (FMovie->isValid()) {
                    QObject::connect(FMovie, &QMovie::frameChanged, this, [this] { update(); });
                    FMovie->start();
                } else {
                    delete FMovie;
                    FMovie = nullptr;
                }
            } else if (!path.isEmpty()) {
                FPixmap.load(path);
            }
        }
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPixmap pix = FMovie ? FMovie->currentPixmap() : FPixmap;
        if (Comp->WFileName.isEmpty()) {
            paintPlaceholder(p);
            return;
        }
        if (pix.isNull())
            return;
        QRect target(QPoint(0, 0), pix.size());
        if (Comp->WStretch || Comp->WAutoSize) {
            target = rect();
            if (Comp->WProportional) {
                const QSize s = pix.size().scaled(size(), Qt::KeepAspectRatio);
                target = QRect(QPoint(0, 0), s);
            }
        } else if (Comp->WProportional && (pix.width() > width() || pix.height() > height())) {
            target = QRect(QPoint(0, 0), pix.size().scaled(size(), Qt::KeepAspectRatio));
        }
        p.drawPixmap(target, pix);
    }
    // Shown while no picture is chosen.
    void paintPlaceholder(QPainter& p)
    {
        p.fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1, Qt::DashLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawLine(rect().topLeft(), rect().bottomRight());
        p.drawLine(rect().bottomLeft(), rect().topRight());
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Bild"));
    }

private:
    QString FPath = QStringLiteral("\x01");
    QPixmap FPixmap;
    QMovie* FMovie = nullptr;
};

// ------------------------------------------------------------------ widget views

class TCheckView : public TView<QWidget, TWCheckBox> {
public:
    TCheckView(TWCheckBox* comp, QWidget* parent) : TView(comp, parent)
    {
        if (comp->WOType == wotRadioButton)
            FButton = new QRadioButton(this);
        else
            FButton = new QCheckBox(this);
        FButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void Sync() override
    {
        SyncCommon();
        FButton->setFont(font());
        SetViewTextColor(FButton, Comp->WTextColor);
        FButton->setText(Comp->WText);  // Qt shows "&" literally unless followed by a letter; keep it plain
        FButton->setText(EscapeAmpersands(Comp->WText));
        FButton->setChecked(Comp->WChecked);
        FButton->setEnabled(true);
        FButton->setLayoutDirection(Comp->WTextPosition == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
        FButton->setGeometry(rect());
    }
    void resizeEvent(QResizeEvent*) override { FButton->setGeometry(rect()); }

private:
    QAbstractButton* FButton;
};

class TEditView : public TView<QLineEdit, TWEdit> {
public:
    TEditView(TWEdit* comp, QWidget* parent) : TView(comp, parent)
    {
        QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { Comp->ControlEdited(t); });
    }
    void Sync() override
    {
        SyncCommon();
        if (text() != Comp->WText)
            setText(Comp->WText);
        setMaxLength(qMax(1, Comp->WMaxLength));
        setEchoMode(Comp->WPassword ? QLineEdit::Password : QLineEdit::Normal);
        setAlignment(hAlign(Comp->WHAlign));
        setReadOnly(Comp->IsFromTemplate);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (Comp->WDirectModified)
            Comp->GetValueEditorItem();
    }
};

class TMemoView : public TView<QPlainTextEdit, TWMemo> {
public:
    TMemoView(TWMemo* comp, QWidget* parent) : TView(comp, parent)
    {
        QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (!FSyncing)
                Comp->ControlEdited(toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        });
    }
    void Sync() override
    {
        SyncCommon();
        QString text = Comp->WText;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (toPlainText() != text) {
            FSyncing = true;
            setPlainText(text);
            FSyncing = false;
        }
        setLineWrapMode(Comp->WWrapMode == TWrapMode::off ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // A data text area shows its source's value.
        setReadOnly(Comp->IsFromTemplate || Comp->WOType == wotDataMemo);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        if (Comp->WDirectModified)
            Comp->GetValueEditorItem();
    }

private:
    bool FSyncing = false;
};

class TListItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        o.rect.adjust(2, 0, 0, 0);
        o.font.setBold(index.data(Qt::UserRole).toBool());
        QStyledItemDelegate::paint(p, o, index);
    }
};

class TListBoxView : public TView<QListWidget, TWListBox> {
public:
    TListBoxView(TWListBox* comp, QWidget* parent) : TView(comp, parent)
    {
        setItemDelegate(new TListItemDelegate(this));
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::MultiSelection);
    }
    void Sync() override
    {
        SyncCommon();
        clear();
        for (const TWListBoxItem* item : Comp->WItems) {
            auto* entry = new QListWidgetItem(item->WText, this);
            entry->setData(Qt::UserRole, item->WCaption);
            entry->setSelected(item->WSelected);
        }
        if (Comp->WItems.isEmpty())
            addItem(QString());
    }
};

class TTableDelegate : public QStyledItemDelegate {
public:
    TTableDelegate(TWTable* table, QObject* parent) : QStyledItemDelegate(parent), FTable(table) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        p->save();
        p->setFont(option.font);
        p->setPen(ToQColor(FTable->WTextColor));
        p->drawText(option.rect.adjusted(2, 1, -2, -1), int(hAlign(FTable->WHAlign) | Qt::AlignTop | Qt::TextWordWrap),
                    text);
        p->restore();
    }

private:
    TWTable* FTable;
};

class TTableView : public TView<QTableWidget, TWTable> {
public:
    TTableView(TWTable* comp, QWidget* parent) : TView(comp, parent)
    {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setItemDelegate(new TTableDelegate(comp, this));
        QObject::connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (!FSyncing)
                Comp->SetCell(item->row(), item->column(), item->text());
        });
    }
    void Sync() override
    {
        SyncCommon();
        FSyncing = true;
        setRowCount(Comp->WRowCount);
        setColumnCount(Comp->WColCount);
        for (int r = 0; r < Comp->WRowCount; ++r) {
            for (int c = 0; c < Comp->WColCount; ++c) {
                const QString text = Comp->WContent.value(r).value(c);
                QTableWidgetItem* item = this->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    setItem(r, c, item);
                }
                if (item->text() != text)
                    item->setText(text);
            }
        }
        setEditTriggers(Comp->IsFromTemplate || Comp->WOType == wotDataTableView ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed);
        setShowGrid(Comp->WBorder > 0);
        FitColumns();
        // Rows grow to the word-wrapped text they hold; they never shrink.
        const QFontMetrics fm(font());
        for (int r = 0; r < rowCount(); ++r) {
            int needed = rowHeight(r);
            for (int c = 0; c < columnCount(); ++c) {
                const QString text = Comp->WContent.value(r).value(c);
                if (!text.isEmpty())
                    needed = qMax(needed, fm.boundingRect(QRect(0, 0, columnWidth(c) - 4, 100000), Qt::TextWordWrap,
                                                          text).height() + 2);
            }
            if (needed > rowHeight(r))
                setRowHeight(r, needed);
        }
        FSyncing = false;
    }
    void CommitEdits() override
    {
        if (state() == QAbstractItemView::EditingState)
            if (QWidget* editor = indexWidget(currentIndex()))
                commitData(editor);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        CommitEdits();
        QTableWidget::focusOutEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QTableWidget::resizeEvent(e);
        FitColumns();
    }
    // The columns share the table's width, as the cells of the page will.
    void FitColumns()
    {
        const int n = columnCount();
        if (n <= 0)
            return;
        const int w = viewport()->width();
        for (int c = 0; c < n; ++c)
            setColumnWidth(c, w / n + (c < w % n ? 1 : 0));
    }

private:
    bool FSyncing = false;
};

}  // namespace

// ------------------------------------------------------------------ mouse routing

TDesignMouseFilter::TDesignMouseFilter(TWPageObject* comp, bool passThrough, QObject* parent)
    : QObject(parent), FComp(comp), FPassThrough(passThrough)
{
}

TDesignMouseFilter* TDesignMouseFilter::Of(QWidget* control)
{
    return control ? control->findChild<TDesignMouseFilter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TDesignMouseFilter::TakesTyping(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (const TDesignMouseFilter* filter = Of(w))
            return filter->FPassThrough;
    return false;
}

bool TDesignMouseFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
        return false;
    TDesignSurface* designer = DesignerOf(FComp->WPage);
    if (!designer)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    QWidget* self = TWidgetView::WidgetOf(FComp->VisComp);
    auto* source = qobject_cast<QWidget*>(watched);
    const QPoint pos = self && source ? source->mapTo(self, me->position().toPoint()) : me->position().toPoint();
    const bool toggle = me->modifiers() & Qt::ShiftModifier;
    const bool snap = !(me->modifiers() & Qt::AltModifier);

    // The selection is being moved from this control.
    if (FMoving) {
        if (type == QEvent::MouseMove)
            designer->ComponentMouseMove(FComp, pos, snap);
        else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            FMoving = false;
            designer->ClaspMouseUp(false);
        }
        return true;
    }
    const bool inBand = self && TDesignSurface::InEdgeBand(self->size(), pos);

    // A form that is the active container takes new components (its edge moves it).
    const bool container = FComp->IsContainer && designer->ActiveContainer() == FComp;
    if (container && me->button() != Qt::RightButton && (!inBand || FContainerDrag)) {
        switch (type) {
        case QEvent::MouseButtonPress:
            FocusSurface(FComp->WPage);
            FContainerDrag = true;
            designer->ContainerMouseDown(pos);
            return true;
        case QEvent::MouseMove:
            if (FContainerDrag)
                designer->ContainerMouseMove(pos);
            return true;
        case QEvent::MouseButtonRelease:
            if (FContainerDrag) {
                FContainerDrag = false;
                designer->ContainerMouseUp(pos, toggle);
            }
            return true;
        default: return true;
        }
    }
    if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton) {
        // The context menu acts on the selection the control belongs to.
        if (!designer->IsSelected(FComp))
            designer->WOClick(FComp);
        return !FPassThrough || FComp->IsFromTemplate;
    }
    if (type == QEvent::MouseButtonPress) {
        // Controls that take typing get presses inside their edge, so the caret lands where clicked.
        if (FPassThrough && !inBand && !toggle) {
            if (!designer->IsSelected(FComp))
                designer->WOClick(FComp);
            return FComp->IsFromTemplate;
        }
        FocusSurface(FComp->WPage);
        FMoving = designer->ComponentMouseDown(FComp, pos, toggle);
        return true;
    }
    return !FPassThrough;
}

// ------------------------------------------------------------------ factory

TVisComp* TAppViewFactory::CreateView(TWPageObject* component, TVisComp* parent)
{
    QWidget* parentWidget = TWidgetView::WidgetOf(parent);
    if (!parentWidget)
        return nullptr;
    TWidgetView* view = nullptr;
    bool typing = false;
    switch (component->WOType) {
    case wotLabel: view = new TLabelView(static_cast<TWLabel*>(component), parentWidget); break;
    case wotImage: view = new TImageView(static_cast<TWImage*>(component), parentWidget); break;
    case wotTable:
        view = new TTableView(static_cast<TWTable*>(component), parentWidget);
        typing = true;
        break;
    case wotForm: view = new TFormView(static_cast<TWForm*>(component), parentWidget); break;
    case wotEdit:
        view = new TEditView(static_cast<TWEdit*>(component), parentWidget);
        typing = true;
        break;
    case wotMemo:
        view = new TMemoView(static_cast<TWMemo*>(component), parentWidget);
        typing = true;
        break;
    case wotCheckBox:
    case wotRadioButton: view = new TCheckView(static_cast<TWCheckBox*>(component), parentWidget); break;
    case wotRadioGroup: view = new TRadioGroupView(static_cast<TWRadioGroup*>(component), parentWidget); break;
    case wotListBox: view = new TListBoxView(static_cast<TWListBox*>(component), parentWidget); break;
    case wotButton: view = new TButtonView(static_cast<TWButton*>(component), parentWidget); break;
    case wotBarChart: view = CreateBarChartView(component, parentWidget); break;
    case wotText:
    case wotText2:
        view = CreateRichAreaView(component, parentWidget);
        typing = true;
        break;
    case wotMenuStructure:
    case wotVerticalMenu:
    case wotHorizontalMenu:
    case wotBreadcrumbMenu: view = CreateMenuView(component, parentWidget); break;
    case wotDatabase:
    case wotDataSource:
    case wotDataMenuItem: view = CreateDataIconView(component, parentWidget); break;
    case wotDataLabel: view = new TLabelView(static_cast<TWLabel*>(component), parentWidget); break;
    case wotDataMemo: view = new TMemoView(static_cast<TWMemo*>(component), parentWidget); break;
    case wotDataTableView: view = new TTableView(static_cast<TWTable*>(component), parentWidget); break;
    case wotDataBarChart: view = CreateBarChartView(component, parentWidget); break;
    case wotDataMenuStructure: view = CreateMenuView(component, parentWidget); break;
    case wotDataListBox:
    case wotDataRadioGroup:
        // A click goes to the entries: it chooses one.
        view = CreateDataListView(component, parentWidget);
        typing = true;
        break;
    default: return nullptr;
    }
    if (!view)
        return nullptr;
    QWidget* w = view->Widget();
    auto* filter = new TDesignMouseFilter(component, typing, w);
    w->installEventFilter(filter);
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(filter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(filter);
    w->show();
    return view;
}

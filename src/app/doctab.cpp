#include "app/doctab.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>

#include "base/helpers.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"

namespace {
constexpr int ClickSlack = 4;  // a press and release closer than this is a click
}  // namespace

TDesignSurface* DesignerOf(TWHTMLWindow* doc)
{
    TDocTab* tab = doc ? TabOf(doc) : nullptr;
    return tab ? &tab->Designer : nullptr;
}

TDocTab* TabOf(TWHTMLWindow* doc) { return dynamic_cast<TDocTab*>(doc->View); }

// ------------------------------------------------------------------ TPageDesktop

TPageDesktop::TPageDesktop(TDocTab* tab) : QWidget(nullptr), FTab(tab)
{
    setObjectName(QStringLiteral("PageDesktop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(1200, 900);
}

void TPageDesktop::Sync() { update(); }

void TPageDesktop::FitToContent()
{
    int right = 0;
    int bottom = 0;
    for (const TWPageObject* comp : FTab->Doc->IncludedComponents)
        if (const auto* pos = dynamic_cast<const TWPosPageObject*>(comp)) {
            const QRect r = pos->Bounds();
            right = qMax(right, r.right());
            bottom = qMax(bottom, r.bottom());
        }
    const QSize view = FTab->ScrollBox->viewport()->size();
    resize(qMax(view.width(), right + 200), qMax(view.height(), bottom + 200));
}

void TPageDesktop::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), ToQColor(FTab->Doc->WBGColor));
}

void TPageDesktop::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    FPressed = true;
    FPressPos = e->position().toPoint();
    TDesignSurface& d = FTab->Designer;
    if (d.ActiveContainer() == FTab->Doc)
        d.ContainerMouseDown(FPressPos);
}

void TPageDesktop::mouseMoveEvent(QMouseEvent* e)
{
    TDesignSurface& d = FTab->Designer;
    if (FPressed && d.ActiveContainer() == FTab->Doc)
        d.ContainerMouseMove(e->position().toPoint());
}

void TPageDesktop::mouseReleaseEvent(QMouseEvent* e)
{
    if (!FPressed || e->button() != Qt::LeftButton)
        return;
    FPressed = false;
    const QPoint pos = e->position().toPoint();
    TDesignSurface& d = FTab->Designer;
    TWPageObject* created = nullptr;
    if (d.ActiveContainer() == FTab->Doc)
        created = d.ContainerMouseUp(pos);
    if (created)
        FitToContent();
    else if ((pos - FPressPos).manhattanLength() <= ClickSlack)
        d.PageDesktopClick();
}

// ------------------------------------------------------------------ TClaspWidget

TClaspWidget::TClaspWidget(TDocTab* tab, QWidget* parent) : QWidget(parent), FTab(tab)
{
    setObjectName(QStringLiteral("WOClasp"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    hide();
}

void TClaspWidget::paintEvent(QPaintEvent*)
{
    const TDesignSurface& d = FTab->Designer;
    QPainter p(this);
    if (d.ClaspFillsGrey())
        p.fillRect(rect(), QColor(0xA0, 0xA0, 0xA4));
    const QColor grip = ToQColor(d.GripColor());
    for (const QRect& r : TDesignSurface::GripRects(size()))
        p.fillRect(r, grip);
}

void TClaspWidget::mousePressEvent(QMouseEvent* e)
{
    const bool right = e->button() == Qt::RightButton;
    if (right) {
        Q_EMIT FTab->contextMenuRequested(e->globalPosition().toPoint());
        return;
    }
    FTab->Designer.ClaspMouseDown(false, e->position().toPoint());
}

void TClaspWidget::mouseMoveEvent(QMouseEvent* e)
{
    TDesignSurface& d = FTab->Designer;
    const QPoint pos = e->position().toPoint();
    if (FTab->Doc->MouseMode == mmNone) {
        // Show what a press here would do.
        TMouseMode mode = mmMove;
        TResizeDirection dir = rdTop;
        TDesignSurface::HitTest(pos, size(), mode, dir);
        Qt::CursorShape shape = Qt::SizeAllCursor;
        if (mode == mmResize) {
            switch (dir) {
            case rdTop:
            case rdBottom: shape = Qt::SizeVerCursor; break;
            case rdLeft:
            case rdRight: shape = Qt::SizeHorCursor; break;
            case rdTopLeft:
            case rdBottomRight: shape = Qt::SizeFDiagCursor; break;
            default: shape = Qt::SizeBDiagCursor; break;
            }
        }
        setCursor(shape);
        return;
    }
    d.ClaspMouseMove(pos);
}

void TClaspWidget::mouseReleaseEvent(QMouseEvent* e)
{
    FTab->Designer.ClaspMouseUp(e->button() == Qt::RightButton);
    FTab->PageDesktop->FitToContent();
}

// ------------------------------------------------------------------ TDocTab

TDocTab::TDocTab(TWHTMLWindow* doc, QWidget* parent) : QWidget(parent), Doc(doc), Designer(doc)
{
    Designer.Listener = this;
    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    PageDesktop = new TPageDesktop(this);
    ScrollBox->setWidget(PageDesktop);
    ScrollBox->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox);
    WOClasp = new TClaspWidget(this, PageDesktop);
    UndoStack = UndoStackOf(doc);
    Doc->View = this;
}

TDocTab::~TDocTab()
{
    if (Doc->View == this)
        Doc->View = nullptr;
}

QWidget* TDocTab::ControlOf(TWObject* container) const
{
    if (!container || container == Doc)
        return PageDesktop;
    return TWidgetView::WidgetOf(container->VisComp);
}

void TDocTab::NameChanged() { Q_EMIT captionChanged(this); }

void TDocTab::BackgroundChanged() { PageDesktop->update(); }

void TDocTab::ClaspPaint() { Designer.ClaspPaint(); }

void TDocTab::SelectionChanged() { Q_EMIT selectionChanged(this); }

void TDocTab::Activate() { Q_EMIT captionChanged(this); }

void TDocTab::ClaspChanged()
{
    // The frame goes with a form's panel when the form's control is freed.
    if (!WOClasp)
        WOClasp = new TClaspWidget(this, PageDesktop);
    QWidget* parent = ControlOf(Designer.ClaspContainer);
    if (!Designer.ClaspVisible || !parent) {
        WOClasp->hide();
        return;
    }
    if (WOClasp->parentWidget() != parent)
        WOClasp->setParent(parent);
    WOClasp->setGeometry(Designer.ClaspBounds);
    // A wide frame shows as a border behind the control; a tight one lies over it.
    QWidget* control = nullptr;
    if (TWPageObject* sel = Designer.SelectedComponent())
        control = TWidgetView::WidgetOf(sel->VisComp);
    WOClasp->show();
    if (control && control->parentWidget() == parent &&
        Designer.FrameKind() == TDesignSurface::fkWide)
        WOClasp->stackUnder(control);
    else
        WOClasp->raise();
    WOClasp->update();
}

void TDocTab::RubberBandChanged()
{
    QWidget* parent = ControlOf(Designer.ActiveContainer());
    if (!Designer.RubberBandVisible || !parent) {
        if (FRubberBand)
            FRubberBand->hide();
        return;
    }
    if (!FRubberBand || FRubberBand->parentWidget() != parent) {
        delete FRubberBand;
        FRubberBand = new QRubberBand(QRubberBand::Rectangle, parent);
    }
    FRubberBand->setGeometry(Designer.RubberBand());
    FRubberBand->show();
}

void TDocTab::DragFinished(TWPageObject*) { PageDesktop->FitToContent(); }

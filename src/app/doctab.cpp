/*
 * Runs the design surface of one open document. TDocTab puts a TPageDesktop, painted in the
 * document's background colour, inside a scroll area, and gives it two children: the grip frame
 * (TClaspWidget) and a TSelectionOverlay that lets the mouse through. Mouse events on the desktop
 * and the frame go to the tab's TDesignSurface. The surface calls back through the listener
 * methods, which move the frame, the rubber band and the overlay to match. The tab sets itself as
 * the document's View when built, and clears that link when destroyed unless DocumentGone came
 * first.
 */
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
const QColor GuideColor(0xE0, 0x00, 0x78);
const QColor MarkColor(0x30, 0x50, 0x90);
// Side in pixels of the square grips at a mark's corners; also the margin added around each mark
// when working out what to repaint.
constexpr int MarkGrip = 5;
}  // namespace

// Gives null for a null document or one whose View is not a TDocTab.
TDesignSurface* DesignerOf(TWHTMLWindow* doc)
{
    TDocTab* tab = doc ? TabOf(doc) : nullptr;
    return tab ? &tab->Designer : nullptr;
}

void FocusSurface(TWHTMLWindow* doc)
{
    if (TDocTab* tab = doc ? TabOf(doc) : nullptr)
        tab->PageDesktop->setFocus(Qt::MouseFocusReason);
}

// The document must not be null, since its View is read; the cast gives null when the View is some
// other kind of view.
TDocTab* TabOf(TWHTMLWindow* doc) { return dynamic_cast<TDocTab*>(doc->View); }

// ------------------------------------------------------------------ TPageDesktop

TPageDesktop::TPageDesktop(TDocTab* tab) : QWidget(nullptr), FTab(tab)
{
    setObjectName(QStringLiteral("PageDesktop"));
    // paintEvent fills the whole exposed rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Starting size only; FitToContent sets the real size once components exist.
    resize(1200, 900);
}

void TPageDesktop::resizeEvent(QResizeEvent*)
{
    // The overlay is made after the desktop, so it may still be null here; once it exists it is
    // kept covering the whole desktop.
    if (FTab->Overlay)
        FTab->Overlay->setGeometry(rect());
}

void TPageDesktop::Sync() { update(); }

// Only positioned components count, and 200 pixels of room are left past the furthest edge.
// Example: viewport 800x600, furthest right edge 1000, bottom edge 300 gives 1200x600.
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
    // Moves and releases count only after a left press that began here.
    FPressed = true;
    TDesignSurface& d = FTab->Designer;
    // A press on the empty page leaves the form that was the active container.
    if (d.ActiveContainer() != FTab->Doc)
        d.PageDesktopClick();
    d.ContainerMouseDown(e->position().toPoint());
}

void TPageDesktop::mouseMoveEvent(QMouseEvent* e)
{
    if (FPressed)
        FTab->Designer.ContainerMouseMove(e->position().toPoint());
}

void TPageDesktop::mouseReleaseEvent(QMouseEvent* e)
{
    if (!FPressed || e->button() != Qt::LeftButton)
        return;
    FPressed = false;
    // The desktop is refitted only when ContainerMouseUp returns true; Shift is passed on as its
    // flag.
    if (FTab->Designer.ContainerMouseUp(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier))
        FitToContent();
}

// ------------------------------------------------------------------ TSelectionOverlay

TSelectionOverlay::TSelectionOverlay(TDocTab* tab, QWidget* parent) : QWidget(parent), FTab(tab)
{
    setObjectName(QStringLiteral("SelectionOverlay"));
    // Clicks reach the desktop and the controls below the overlay.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the painted marks and lines cover the page; the rest of the overlay shows what lies
    // under it.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
    show();
}

// Marks and guide lines come in the coordinates of the frame's container. When that is a form's
// panel, the panel's position inside the desktop is added; for the desktop itself, or when no
// control exists, the offset is zero.
QPoint TSelectionOverlay::ContainerOffset() const
{
    QWidget* control = FTab->ControlOf(FTab->Designer.ClaspContainer);
    if (!control || control == parentWidget())
        return QPoint();
    return control->mapTo(parentWidget(), QPoint(0, 0));
}

// Entry 0 of the selection is the component in the grip frame and gets no mark, so with fewer than
// two selected there are none.
QList<QRect> TSelectionOverlay::MarkRects() const
{
    QList<QRect> rects;
    const QList<TWPageObject*> sel = FTab->Designer.Selection();
    if (sel.size() < 2)
        return rects;
    const QPoint offset = ContainerOffset();
    for (int i = 1; i < sel.size(); ++i)
        rects.append(static_cast<TWPosPageObject*>(sel[i])->Bounds().translated(offset));
    return rects;
}

// A guide runs from From to To inclusive. Example: a vertical guide with Pos 50, From 10 and To 30
// becomes QRect(50, 10, 1, 21).
QList<QRect> TSelectionOverlay::LineRects() const
{
    QList<QRect> rects;
    const QPoint offset = ContainerOffset();
    for (const TGuideLine& g : FTab->Designer.GuideLines)
        rects.append((g.Vertical ? QRect(g.Pos, g.From, 1, g.To - g.From + 1)
                                 : QRect(g.From, g.Pos, g.To - g.From + 1, 1))
                         .translated(offset));
    return rects;
}

// Marks are widened by MarkGrip so their corner grips are included. Repainting old and new
// together erases marks that have gone.
void TSelectionOverlay::Refresh()
{
    QRegion now;
    for (const QRect& r : MarkRects())
        now += r.adjusted(-MarkGrip, -MarkGrip, MarkGrip, MarkGrip);
    for (const QRect& r : LineRects())
        now += r;
    if (now.isEmpty() && FPainted.isEmpty())
        return;
    if (!now.isEmpty() && FPainted.isEmpty())
        raise();  // above controls made since
    // The new region is stored only after the update, because it is needed as the old area on the
    // next call.
    update(FPainted + now);
    FPainted = now;
}

// Only marks and lines that touch the exposed area are drawn.
void TSelectionOverlay::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect area = e->rect();
    for (const QRect& r : MarkRects()) {
        // The dotted outline lies just outside the component. Each grip is centred on a corner:
        // with MarkGrip 5, g / 2 is 2, giving a 5x5 square from corner-2 to corner+2.
        const QRect outline = r.adjusted(-2, -2, 1, 1);
        if (!outline.adjusted(-MarkGrip, -MarkGrip, MarkGrip, MarkGrip).intersects(area))
            continue;
        p.setPen(QPen(MarkColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(outline);
        const int g = MarkGrip;
        for (const QPoint& c : {outline.topLeft(), outline.topRight(), outline.bottomLeft(), outline.bottomRight()})
            p.fillRect(QRect(c.x() - g / 2, c.y() - g / 2, g, g), MarkColor);
    }
    for (const QRect& r : LineRects())
        if (r.intersects(area))
            p.fillRect(r, GuideColor);
}

// ------------------------------------------------------------------ TClaspWidget

TClaspWidget::TClaspWidget(TDocTab* tab, QWidget* parent) : QWidget(parent), FTab(tab)
{
    setObjectName(QStringLiteral("WOClasp"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves with no button pressed still arrive, so the cursor can show what a press would do.
    setMouseTracking(true);
    // Stays hidden until ClaspChanged places and shows it.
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
    // A right click only asks for the context menu and leaves the selection as it is.
    const bool right = e->button() == Qt::RightButton;
    if (right) {
        Q_EMIT FTab->contextMenuRequested(e->globalPosition().toPoint());
        return;
    }
    // The focus goes to the surface so the arrow and Delete keys act on the selection afterwards.
    FocusSurface(FTab->Doc);
    TDesignSurface& d = FTab->Designer;
    // Shift takes the framed component out of the selection.
    if (e->modifiers() & Qt::ShiftModifier) {
        d.WOClick(d.SelectedComponent(), true);
        return;
    }
    d.ClaspMouseDown(false, e->position().toPoint());
}

void TClaspWidget::mouseMoveEvent(QMouseEvent* e)
{
    TDesignSurface& d = FTab->Designer;
    const QPoint pos = e->position().toPoint();
    if (FTab->Doc->MouseMode == mmNone) {
        // Show what a press here would do.
        TMouseMode mode = mmMove;
        TResizeDirection dir = rdTop;
        // HitTest may overwrite mode and dir; if it leaves mode at mmMove, the cursor stays the
        // four-way arrow.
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
            // Every direction not listed above gets the other diagonal cursor.
            default: shape = Qt::SizeBDiagCursor; break;
            }
        }
        setCursor(shape);
        return;
    }
    d.ClaspMouseMove(pos, !(e->modifiers() & Qt::AltModifier));
}

void TClaspWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // Handled for any button, so the designer always ends what the press began.
    FTab->Designer.ClaspMouseUp(e->button() == Qt::RightButton);
    FTab->PageDesktop->FitToContent();
}

// ------------------------------------------------------------------ TDocTab

TDocTab::TDocTab(TWHTMLWindow* doc, QWidget* parent) : QWidget(parent), Doc(doc), Designer(doc)
{
    // The listener is set first, because the widgets made below depend on the callbacks.
    Designer.Listener = this;
    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    PageDesktop = new TPageDesktop(this);
    ScrollBox->setWidget(PageDesktop);
    // The desktop keeps the size FitToContent gives it, and the scroll bars show the rest.
    ScrollBox->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox);
    WOClasp = new TClaspWidget(this, PageDesktop);
    // The overlay is made after the frame, so as a later sibling it is drawn above it.
    Overlay = new TSelectionOverlay(this, PageDesktop);
    UndoStack = UndoStackOf(doc);
    Doc->View = this;
}

TDocTab::~TDocTab()
{
    // The View is cleared only while the document still exists and still points to this tab.
    if (!FDocumentGone && Doc->View == this)
        Doc->View = nullptr;
}

void TDocTab::DocumentGone() { FDocumentGone = true; }

QWidget* TDocTab::ControlOf(TWObject* container) const
{
    // Both a null container and the document itself stand for the desktop.
    if (!container || container == Doc)
        return PageDesktop;
    return TWidgetView::WidgetOf(container->VisComp);
}

void TDocTab::NameChanged() { Q_EMIT captionChanged(this); }

void TDocTab::BackgroundChanged() { PageDesktop->update(); }

void TDocTab::ClaspPaint() { Designer.ClaspPaint(); }

void TDocTab::SelectionChanged()
{
    Overlay->Refresh();
    Q_EMIT selectionChanged(this);
}

void TDocTab::GuidesChanged() { Overlay->Refresh(); }

void TDocTab::PaletteReleased() { Q_EMIT paletteReleased(); }

void TDocTab::Activate() { Q_EMIT captionChanged(this); }

void TDocTab::ClaspChanged()
{
    // The frame goes with a form's panel when the form's control is freed.
    if (!WOClasp)
        WOClasp = new TClaspWidget(this, PageDesktop);
    QWidget* parent = ControlOf(Designer.ClaspContainer);
    Overlay->Refresh();
    // The frame is hidden while the designer hides it or its container has no control.
    if (!Designer.ClaspVisible || !parent) {
        WOClasp->hide();
        return;
    }
    // The frame moves to another parent when the selection moves into or out of a form's panel.
    if (WOClasp->parentWidget() != parent)
        WOClasp->setParent(parent);
    WOClasp->setGeometry(Designer.ClaspBounds);
    // A wide frame shows as a border behind the control; a tight one lies over it.
    QWidget* control = nullptr;
    if (TWPageObject* sel = Designer.SelectedComponent())
        control = TWidgetView::WidgetOf(sel->VisComp);
    WOClasp->show();
    // A stackUnder is applied only when the control shares the frame's parent.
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
    // A band that sits in another container's control is deleted and made again in the right one.
    // The QPointer becomes null if its parent freed it.
    if (!FRubberBand || FRubberBand->parentWidget() != parent) {
        delete FRubberBand;
        FRubberBand = new QRubberBand(QRubberBand::Rectangle, parent);
    }
    FRubberBand->setGeometry(Designer.RubberBand());
    FRubberBand->show();
}

void TDocTab::DragFinished(TWPageObject*) { PageDesktop->FitToContent(); }

#include "pages/designsurface.h"

#include "base/helpers.h"
#include "model/inspector.h"
#include "model/texts.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"

namespace {
constexpr int WideMargin = 6;
constexpr int GripSize = 6;
const TColor GreyFill = MakeColor(0xA0, 0xA0, 0xA4);

bool iconKind(TWebObjectType k)
{
    return k == wotMenuStructure || k == wotDatabase || k == wotDataSource || k == wotDataMenuStructure ||
           k == wotDataMenuItem;
}
}  // namespace

TPaletteState& Palette()
{
    static TPaletteState state;
    return state;
}

TDesignSurface::TDesignSurface(TWHTMLWindow* doc) : Doc(doc) {}

TDesignSurface::~TDesignSurface() = default;

void TDesignSurface::Notify(void (TDesignSurfaceListener::*what)())
{
    if (Listener)
        (Listener->*what)();
}

TWPageObject* TDesignSurface::SelectedComponent() const
{
    return Doc->ActPageComponent == Doc ? nullptr : dynamic_cast<TWPageObject*>(Doc->ActPageComponent);
}

TWObject* TDesignSurface::ActiveContainer() const
{
    return Doc->ActContainerComponent ? Doc->ActContainerComponent : Doc;
}

QRect TDesignSurface::RubberBand() const { return QRect(Doc->StartPoint, Doc->MovePoint).normalized(); }

void TDesignSurface::CommitRow()
{
    if (TWObject* sel = Doc->ActPageComponent)
        sel->GetValueEditorItem();
    Inspector().SetCurrentRow(0);
}

void TDesignSurface::Select(TWObject* obj)
{
    Doc->ActPageComponent = obj;
    obj->SetValueEditor();
    Notify(&TDesignSurfaceListener::SelectionChanged);
}

void TDesignSurface::ActivateContainer()
{
    Doc->ActContainerComponent = Doc->ActPageComponent ? Doc->ActPageComponent : Doc;
    ClaspContainer = Doc->ActContainerComponent == Doc ? static_cast<TWObject*>(Doc)
                                                       : Doc->ActContainerComponent->Parent;
    Notify(&TDesignSurfaceListener::ClaspChanged);
}

void TDesignSurface::DeactivateContainer() { Doc->ActContainerComponent = nullptr; }

void TDesignSurface::WOClick(TWPageObject* comp)
{
    if (!comp || comp->IsFromTemplate || comp->WPage != Doc)
        return;
    CommitRow();
    if (comp->IsContainer) {
        DeactivateContainer();
        Doc->ActPageComponent = comp;
        ActivateContainer();
    } else if (comp->Parent != ActiveContainer()) {
        DeactivateContainer();
        Doc->ActPageComponent = comp->Parent;
        ActivateContainer();
    }
    ClaspContainer = comp->Parent;
    Select(comp);
    ClaspPaint();
}

void TDesignSurface::PageDesktopClick()
{
    if (Doc->ActPageComponent == Doc)
        return;
    if (ActiveContainer() == Doc) {
        Doc->ActPageComponent = Doc;
    } else {
        CommitRow();
        DeactivateContainer();
        Doc->ActPageComponent = Doc;
        ActivateContainer();
    }
    Select(Doc);
    ClaspVisible = false;
    Notify(&TDesignSurfaceListener::ClaspChanged);
    Palette().Armed = true;
}

void TDesignSurface::ContainerClick()
{
    TWObject* form = ActiveContainer();
    if (form != Doc && Doc->ActPageComponent != form) {
        Select(form);
        ClaspContainer = form->Parent;
        ClaspPaint();
    }
    Palette().Armed = true;
}

void TDesignSurface::ContainerMouseDown(QPoint p)
{
    Doc->MouseMode = mmDown;
    CommitRow();
    if (Doc->MouseMode != mmDown)
        return;
    Doc->MouseMode = mmCreate;
    Doc->StartPoint = Doc->MovePoint = p;
    RubberBandVisible = true;
    Notify(&TDesignSurfaceListener::RubberBandChanged);
}

void TDesignSurface::ContainerMouseMove(QPoint p)
{
    if (Doc->MouseMode != mmCreate)
        return;
    Doc->MovePoint = p;
    Notify(&TDesignSurfaceListener::RubberBandChanged);
}

TWPageObject* TDesignSurface::ContainerMouseUp(QPoint p)
{
    if (Doc->MouseMode != mmCreate) {
        Doc->MouseMode = mmNone;
        return nullptr;
    }
    RubberBandVisible = false;
    Notify(&TDesignSurfaceListener::RubberBandChanged);
    const int dX = p.x() - Doc->StartPoint.x();
    const int dY = p.y() - Doc->StartPoint.y();
    TWPageObject* created = nullptr;
    if (Palette().Armed && (qAbs(dX) > 4 || qAbs(dY) > 4)) {
        TWObject* container = ActiveContainer();
        const bool active = Project().ActPageObject == Doc || !Project().ActPageObject;
        created = Doc->CreateComponent(Palette().Kind, container, qMin(Doc->StartPoint.x(), p.x()),
                                       qMin(Doc->StartPoint.y(), p.y()), qAbs(dX), qAbs(dY), false);
        if (created && active) {
            if (created->IsContainer) {
                DeactivateContainer();
                Doc->ActPageComponent = created;
                ActivateContainer();
            }
            Select(created);
        }
        if (created) {
            RecordCreated(created);
            ClaspContainer = created->Parent;
            ClaspPaint();
        }
    }
    Doc->MouseMode = mmNone;
    return created;
}

// ---------------------------------------------------------------- grip frame

TDesignSurface::TFrameKind TDesignSurface::FrameKindOf(TWebObjectType kind)
{
    switch (kind) {
    case wotImage:
    case wotLabel:
    case wotMenuStructure:
    case wotDatabase:
    case wotDataSource:
    case wotDataLabel:
    case wotDataMenuStructure:
    case wotDataMenuItem: return fkTight;
    case wotPage:
    case wotTemplate:
    case wotComboBox:
    case wotListBoxItem: return fkKeep;
    default: return fkWide;
    }
}

TDesignSurface::TFrameKind TDesignSurface::FrameKind() const
{
    const TWPageObject* sel = SelectedComponent();
    return sel ? FrameKindOf(sel->WOType) : fkKeep;
}

void TDesignSurface::ClaspPaint()
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel) {
        ClaspVisible = false;
        Notify(&TDesignSurfaceListener::ClaspChanged);
        return;
    }
    ClaspContainer = sel->Parent;
    const QRect bounds = sel->Bounds();
    switch (FrameKindOf(sel->WOType)) {
    case fkTight: ClaspBounds = bounds; break;
    case fkWide: ClaspBounds = bounds.adjusted(-WideMargin, -WideMargin, WideMargin, WideMargin); break;
    case fkKeep: break;
    }
    ClaspVisible = true;
    Notify(&TDesignSurfaceListener::ClaspChanged);
}

bool TDesignSurface::ClaspFillsGrey() const
{
    const TWPageObject* sel = SelectedComponent();
    if (!sel || FrameKindOf(sel->WOType) != fkWide)
        return false;
    const TWebObjectType k = sel->WOType;
    return !(k == wotBarChart || k == wotLineChart || k == wotPieChart || k == wotComboBox);
}

TColor TDesignSurface::GripColor() const
{
    const auto* rect = dynamic_cast<const TWRectObject*>(SelectedComponent());
    const TColor compBg = rect ? rect->WBackgroundColor : -1;
    TColor color = clBlack;
    if (compBg == clBlack || Doc->WBGColor == clBlack)
        color = clRed;
    if (color == clRed && (compBg == clRed || Doc->WBGColor == clRed))
        color = clSilver;
    return color;
}

QList<QRect> TDesignSurface::GripRects(QSize frame)
{
    const int w = frame.width();
    const int h = frame.height();
    const int midX = w / 2 - 3;
    const int midY = h / 2 - 3;
    return {QRect(0, 0, GripSize, GripSize),          QRect(w - GripSize, 0, GripSize, GripSize),
            QRect(0, h - GripSize, GripSize, GripSize), QRect(w - GripSize, h - GripSize, GripSize, GripSize),
            QRect(0, midY, GripSize, GripSize),         QRect(w - GripSize, midY, GripSize, GripSize),
            QRect(midX, 0, GripSize, GripSize),         QRect(midX, h - GripSize, GripSize, GripSize)};
}

void TDesignSurface::HitTest(QPoint p, QSize frame, TMouseMode& mode, TResizeDirection& dir)
{
    const int x = p.x();
    const int y = p.y();
    const int w = frame.width();
    const int h = frame.height();
    const bool midY = h / 2 - 3 < y && y < h / 2 + 3;
    const bool midX = w / 2 - 3 < x && x < w / 2 + 3;
    mode = mmResize;
    if (x <= 5) {
        if (y <= 5)
            dir = rdTopLeft;
        else if (y > h - 6)
            dir = rdBottomLeft;
        else if (midY)
            dir = rdLeft;
        else
            mode = mmMove;
    } else if (x > w - 6) {
        if (y <= 5)
            dir = rdTopRight;
        else if (y > h - 6)
            dir = rdBottomRight;
        else if (midY)
            dir = rdRight;
        else
            mode = mmMove;
    } else if (y <= 5) {
        if (midX)
            dir = rdTop;
        else
            mode = mmMove;
    } else if (y > h - 6) {
        if (midX)
            dir = rdBottom;
        else
            mode = mmMove;
    } else {
        mode = mmMove;
    }
}

void TDesignSurface::ClaspMouseDown(bool rightButton, QPoint p)
{
    TWPageObject* sel = SelectedComponent();
    if (rightButton || !sel || Doc->MouseMode != mmNone)
        return;
    Doc->StartPoint = p;
    TMouseMode mode = mmMove;
    TResizeDirection dir = rdTop;
    HitTest(p, ClaspBounds.size(), mode, dir);
    if (iconKind(sel->WOType))
        mode = mmMove;
    Doc->MouseMode = mode;
    Doc->ResizeDirection = dir;
    FDragStep = std::make_unique<TChangeScope>(sel);
    if (Listener)
        Listener->DragStarted(sel);
}

void TDesignSurface::PlaceAtFrame()
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel)
        return;
    const QRect r = FrameKindOf(sel->WOType) == fkWide
                        ? ClaspBounds.adjusted(WideMargin, WideMargin, -WideMargin, -WideMargin)
                        : ClaspBounds;
    sel->WTop = r.top();
    sel->WLeft = r.left();
    if (auto* rect = dynamic_cast<TWRectObject*>(sel)) {
        rect->WWidth = r.width();
        rect->WHeight = r.height();
    }
    sel->SyncGeometry();
}

void TDesignSurface::ClaspMouseMove(QPoint p)
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel || (Doc->MouseMode != mmMove && Doc->MouseMode != mmResize))
        return;
    const int dX = p.x() - Doc->StartPoint.x();
    const int dY = p.y() - Doc->StartPoint.y();
    if (Doc->MouseMode == mmMove) {
        ClaspBounds.translate(dX, dY);
        PlaceAtFrame();
        sel->SetRow(oiiTop, QString::number(sel->WTop));
        sel->SetRow(oiiLeft, QString::number(sel->WLeft));
    } else {
        // Work on left/top/width/height so that sizes may pass through zero.
        int left = ClaspBounds.left();
        int top = ClaspBounds.top();
        int width = ClaspBounds.width();
        int height = ClaspBounds.height();
        const TResizeDirection d = Doc->ResizeDirection;
        if (d == rdTop || d == rdTopRight || d == rdTopLeft) {
            top += dY;
            height -= dY;
        }
        if (d == rdBottomRight || d == rdBottom || d == rdBottomLeft) {
            height += dY;
            Doc->StartPoint.setY(p.y());
        }
        if (d == rdBottomLeft || d == rdLeft || d == rdTopLeft) {
            left += dX;
            width -= dX;
        }
        if (d == rdTopRight || d == rdRight || d == rdBottomRight) {
            width += dX;
            Doc->StartPoint.setX(p.x());
        }
        if (width < 0) {
            left += width;
            width = -width;
        }
        if (height < 0) {
            top += height;
            height = -height;
        }
        ClaspBounds = QRect(left, top, width, height);
        PlaceAtFrame();
        if (const auto* rect = dynamic_cast<const TWRectObject*>(sel)) {
            sel->SetRow(oiiWidth, QString::number(rect->WWidth));
            sel->SetRow(oiiHeight, QString::number(rect->WHeight));
        }
        sel->SetRow(oiiTop, QString::number(sel->WTop));
        sel->SetRow(oiiLeft, QString::number(sel->WLeft));
    }
    Notify(&TDesignSurfaceListener::ClaspChanged);
    Project().SetModified(Doc, true);
}

void TDesignSurface::ClaspMouseUp(bool rightButton)
{
    if (rightButton)
        return;
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    const TMouseMode mode = Doc->MouseMode;
    Doc->MouseMode = mmNone;
    if (!sel || (mode != mmMove && mode != mmResize)) {
        FDragStep.reset();
        return;
    }
    PlaceAtFrame();
    // Through the property protocol, so that copies in dependent documents follow.
    if (mode == mmResize) {
        if (const auto* rect = dynamic_cast<const TWRectObject*>(sel)) {
            sel->SetAllValues(QString::number(rect->WWidth), oiiWidth);
            sel->SetAllValues(QString::number(rect->WHeight), oiiHeight);
        }
    }
    sel->SetAllValues(QString::number(sel->WTop), oiiTop);
    sel->SetAllValues(QString::number(sel->WLeft), oiiLeft);
    ClaspPaint();
    sel->SetVisComp();
    FDragStep.reset();
    if (Listener)
        Listener->DragFinished(sel);
}

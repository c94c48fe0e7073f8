/*
 * Drives the design view of one page document: selecting components, dragging a rubber band to
 * select or to create from the palette, moving by key, deleting, and moving or resizing through a
 * grip frame (the clasp). The selection itself lives in the document (shown object, Selection
 * list, active container, MouseMode and press points), while the surface keeps the clasp bounds,
 * the drag state and the snap guides and reports each change to one listener through Notify. A
 * drag runs StartDrag, then ClaspMouseMove any number of times, then ClaspMouseUp, with one change
 * scope open across it. TSnapGuides gathers edge and centre lines of the other components and
 * pulls boxes or edges onto the nearest one within Tolerance.
 */
#include "pages/designsurface.h"

#include <algorithm>
#include <climits>

#include "base/helpers.h"
#include "model/inspector.h"
#include "model/texts.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"

namespace {
// For fkWide kinds the clasp sits this far outside the bounds on every side, e.g. bounds 100x40 at
// (10,10) give a frame of 112x52 at (4,4).
constexpr int WideMargin = 6;
constexpr int GripSize = 6;
constexpr int ClickSlack = 4;  // a press and release at most this far apart (both ways) is a click
const TColor GreyFill = MakeColor(0xA0, 0xA0, 0xA4);

// Kinds drawn as icons: StartDrag forces a move for them, so they can never be resized by the
// grips.
bool iconKind(TWebObjectType k)
{
    return k == wotMenuStructure || k == wotDatabase || k == wotDataSource || k == wotDataMenuStructure ||
           k == wotDataMenuItem;
}

// Only positioned components of this very document that do not come from the template can be
// selected.
bool selectable(const TWPageObject* comp, const TWHTMLWindow* doc)
{
    return comp && !comp->IsFromTemplate && comp->WPage == doc && dynamic_cast<const TWPosPageObject*>(comp);
}
}  // namespace

// One palette state shared by every surface; Armed says whether the next band creates a component
// of Kind.
TPaletteState& Palette()
{
    static TPaletteState state;
    return state;
}

// Returns the shown component first, then the other listed ones; the page itself being shown gives
// an empty list.
QList<TWPageObject*> SelectedComponents(const TWHTMLWindow* doc)
{
    auto* primary = doc->ActPageComponent == doc ? nullptr : dynamic_cast<TWPageObject*>(doc->ActPageComponent);
    if (!primary)
        return {};
    QList<TWPageObject*> result{primary};
    // A selection made before another object became the shown one is over.
    if (doc->Selection.value(0) != primary)
        return result;
    // Only members that share the shown component's parent count, each at most once, so a list can
    // never span two containers.
    for (TWPageObject* comp : doc->Selection)
        if (comp->Parent == primary->Parent && !comp->IsFromTemplate && !result.contains(comp))
            result.append(comp);
    return result;
}

// ---------------------------------------------------------------- guides

void TSnapGuides::Clear()
{
    // Empty lists are trivially sorted, so Nearest does no work until targets are added.
    FLines[0].clear();
    FLines[1].clear();
    FSorted = true;
}

// Axis 0 holds vertical lines (x positions), axis 1 horizontal ones; e.g. r at (10,20) sized 30x40
// adds x = 10, 25 and 40, each spanning y 20..60.
void TSnapGuides::AddTarget(const QRect& r)
{
    const int l = r.left();
    const int t = r.top();
    const int w = r.width();
    const int h = r.height();
    for (int x : {l, l + w / 2, l + w})
        FLines[0].push_back({x, t, t + h});
    for (int y : {t, t + h / 2, t + h})
        FLines[1].push_back({y, l, l + w});
    FSorted = false;
}

// A bare line spans 0..0, so a guide drawn on it stretches from the moving box back to 0.
void TSnapGuides::AddLine(bool vertical, int pos)
{
    FLines[vertical ? 0 : 1].push_back({pos, 0, 0});
    FSorted = false;
}

// Sorts lazily and merges lines at the same position into one spanning all targets, e.g. two lefts
// at x=10 spanning 0..20 and 50..70 become one spanning 0..70.
void TSnapGuides::Sort() const
{
    if (FSorted)
        return;
    for (std::vector<Line>& lines : FLines) {
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.Pos < b.Pos; });
        // One line per position, spanning every target on it.
        std::vector<Line> merged;
        for (const Line& l : lines) {
            if (!merged.empty() && merged.back().Pos == l.Pos) {
                merged.back().From = qMin(merged.back().From, l.From);
                merged.back().To = qMax(merged.back().To, l.To);
            } else {
                merged.push_back(l);
            }
        }
        lines.swap(merged);
    }
    FSorted = true;
}

// lower_bound finds the first line at or after v, and its predecessor is the only other candidate;
// both must lie within Tolerance inclusive, and on equal distance the later line wins because the
// comparison is strict. The returned pointer is into the vector and is only good until targets are
// added again.
const TSnapGuides::Line* TSnapGuides::Nearest(int axis, int v) const
{
    Sort();
    const std::vector<Line>& lines = FLines[axis];
    auto it = std::lower_bound(lines.begin(), lines.end(), v, [](const Line& l, int x) { return l.Pos < x; });
    const Line* best = nullptr;
    if (it != lines.end() && it->Pos - v <= Tolerance)
        best = &*it;
    if (it != lines.begin() && v - std::prev(it)->Pos <= Tolerance && (!best || v - std::prev(it)->Pos < best->Pos - v))
        best = &*std::prev(it);
    return best;
}

// Only values lying exactly on a line make a guide, which is why callers pass the already snapped
// positions; its span covers both the box extent and the line's own span.
void TSnapGuides::Collect(int axis, const QList<int>& values, int from, int to, QList<TGuideLine>* lines) const
{
    for (int v : values) {
        const Line* line = Nearest(axis, v);
        if (!line || line->Pos != v)
            continue;
        const TGuideLine guide{axis == 0, v, qMin(from, line->From), qMax(to, line->To)};
        if (!lines->contains(guide))
            lines->append(guide);
    }
}

// For each axis the smallest signed correction among the three reference values is taken, the
// first found winning on equal distance, e.g. a left edge at 98 with a line at 100 and nothing
// near the centre or right gives an x offset of +2. INT_MAX marks that no value was within
// Tolerance, which yields 0.
QPoint TSnapGuides::SnapMove(const QRect& box, QList<TGuideLine>* lines) const
{
    const int l = box.left();
    const int t = box.top();
    const int w = box.width();
    const int h = box.height();
    int offset[2] = {0, 0};
    const QList<int> values[2] = {{l, l + w / 2, l + w}, {t, t + h / 2, t + h}};
    for (int axis = 0; axis < 2; ++axis) {
        int best = INT_MAX;
        for (int v : values[axis])
            if (const Line* line = Nearest(axis, v))
                if (qAbs(line->Pos - v) < qAbs(best))
                    best = line->Pos - v;
        offset[axis] = best == INT_MAX ? 0 : best;
    }
    if (lines) {
        lines->clear();
        // Guides are gathered from the snapped box, so only the values that now sit exactly on a
        // line are shown.
        const QRect s = box.translated(offset[0], offset[1]);
        Collect(0, {s.left(), s.left() + w / 2, s.left() + w}, s.top(), s.top() + h, lines);
        Collect(1, {s.top(), s.top() + h / 2, s.top() + h}, s.left(), s.left() + w, lines);
    }
    return QPoint(offset[0], offset[1]);
}

QRect TSnapGuides::SnapEdges(const QRect& box, bool left, bool top, bool right, bool bottom,
                             QList<TGuideLine>* lines) const
{
    int l = box.left();
    int t = box.top();
    // Right and bottom are kept exclusive as left plus width, not QRect::right(), which is one
    // less.
    int r = l + box.width();
    int b = t + box.height();
    // Each requested edge snaps on its own to the nearest line, independently of the other edges.
    auto snap = [this](int axis, int& v) {
        if (const Line* line = Nearest(axis, v))
            v = line->Pos;
    };
    if (left)
        snap(0, l);
    if (right)
        snap(0, r);
    if (top)
        snap(1, t);
    if (bottom)
        snap(1, b);
    if (lines) {
        lines->clear();
        QList<int> xs, ys;
        if (left)
            xs.append(l);
        if (right)
            xs.append(r);
        if (top)
            ys.append(t);
        if (bottom)
            ys.append(b);
        Collect(0, xs, t, b, lines);
        Collect(1, ys, l, r, lines);
    }
    return QRect(l, t, r - l, b - t);
}

// ---------------------------------------------------------------- surface

TDesignSurface::TDesignSurface(TWHTMLWindow* doc) : Doc(doc) {}

TDesignSurface::~TDesignSurface() = default;

// Every SelectionChanged starts a new nudge session, so MoveSelectionBy passes a different session
// to its change scope.
void TDesignSurface::Notify(void (TDesignSurfaceListener::*what)())
{
    // Moves by key merge only while the same components stay selected.
    if (what == &TDesignSurfaceListener::SelectionChanged)
        ++FNudgeSession;
    if (Listener)
        (Listener->*what)();
}

// The document itself as shown object means the page is shown and no component is selected.
TWPageObject* TDesignSurface::SelectedComponent() const
{
    return Doc->ActPageComponent == Doc ? nullptr : dynamic_cast<TWPageObject*>(Doc->ActPageComponent);
}

QList<TWPageObject*> TDesignSurface::Selection() const { return SelectedComponents(Doc); }

bool TDesignSurface::IsSelected(const TWPageObject* comp) const
{
    // const_cast only satisfies QList::contains, which takes the non-const element type; nothing
    // is changed.
    return comp && Selection().contains(const_cast<TWPageObject*>(comp));
}

TWObject* TDesignSurface::ActiveContainer() const
{
    return Doc->ActContainerComponent ? Doc->ActContainerComponent : Doc;
}

// Normalised so that a drag towards the upper left still gives a positive size.
QRect TDesignSurface::RubberBand() const { return QRect(Doc->StartPoint, Doc->MovePoint).normalized(); }

// Called before the shown object changes: the object still shown reads its value editor item
// first, then the inspector returns to row 0.
void TDesignSurface::CommitRow()
{
    if (TWObject* sel = Doc->ActPageComponent)
        sel->GetValueEditorItem();
    Inspector().SetCurrentRow(0);
}

// Callers set Doc->Selection beforehand; this only makes obj the shown object, sets up its value
// editor and notifies.
void TDesignSurface::Select(TWObject* obj)
{
    Doc->ActPageComponent = obj;
    obj->SetValueEditor();
    Notify(&TDesignSurfaceListener::SelectionChanged);
}

// The shown object (or the page when none) becomes the active container, and the clasp is placed
// in that container's parent.
void TDesignSurface::ActivateContainer()
{
    Doc->ActContainerComponent = Doc->ActPageComponent ? Doc->ActPageComponent : Doc;
    ClaspContainer = Doc->ActContainerComponent == Doc ? static_cast<TWObject*>(Doc)
                                                       : Doc->ActContainerComponent->Parent;
    Notify(&TDesignSurfaceListener::ClaspChanged);
}

void TDesignSurface::DeactivateContainer() { Doc->ActContainerComponent = nullptr; }

// Deactivating before changing ActPageComponent lets ActivateContainer read the new value. A
// container becomes the active container itself; a component outside the active container makes
// its parent active.
void TDesignSurface::SelectOnly(TWPageObject* comp)
{
    CommitRow();
    Doc->Selection = {comp};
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

// Without toggle, or when comp sits in another container than the current selection, the click
// selects comp alone; with toggle it adds or removes comp.
void TDesignSurface::WOClick(TWPageObject* comp, bool toggle)
{
    if (!selectable(comp, Doc))
        return;
    QList<TWPageObject*> sel = Selection();
    if (!toggle || sel.isEmpty() || comp->Parent != sel.first()->Parent) {
        SelectOnly(comp);
        return;
    }
    if (!sel.contains(comp)) {
        sel.append(comp);
        Doc->Selection = sel;
        Notify(&TDesignSurfaceListener::SelectionChanged);
        return;
    }
    sel.removeOne(comp);
    if (sel.isEmpty()) {
        // Removing the last member leaves the container selected instead of nothing.
        SelectContainer();
    } else if (comp == Doc->ActPageComponent) {
        // The next one is shown in the inspector.
        SetSelection(sel);
    } else {
        Doc->Selection = sel;
        Notify(&TDesignSurfaceListener::SelectionChanged);
    }
}

// Keeps the selectable components that share the first one's parent, without repeats, e.g. [a in
// form F, b on the page, c in F] gives [a, c]; the first becomes the shown one.
void TDesignSurface::SetSelection(const QList<TWPageObject*>& comps)
{
    QList<TWPageObject*> chosen;
    for (TWPageObject* comp : comps)
        if (selectable(comp, Doc) && (chosen.isEmpty() || comp->Parent == chosen.first()->Parent) &&
            !chosen.contains(comp))
            chosen.append(comp);
    if (chosen.isEmpty())
        return;
    SelectOnly(chosen.first());
    // SelectOnly replaced the list with one entry, so the full list is written back afterwards.
    Doc->Selection = chosen;
    Notify(&TDesignSurfaceListener::SelectionChanged);
}

void TDesignSurface::SelectContainer()
{
    TWObject* container = ActiveContainer();
    if (container == Doc) {
        PageDesktopClick();
    } else {
        ContainerClick();
    }
}

// Clears the list even when the page is already shown; in that case no notification is sent.
void TDesignSurface::PageDesktopClick()
{
    Doc->Selection.clear();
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
}

// Selects the active container itself; when it is already shown but others are listed with it, the
// list shrinks to it alone.
void TDesignSurface::ContainerClick()
{
    TWObject* form = ActiveContainer();
    auto* comp = dynamic_cast<TWPageObject*>(form);
    if (form == Doc || !comp)
        return;
    if (Doc->ActPageComponent != form) {
        Doc->Selection = {comp};
        Select(form);
        ClaspContainer = form->Parent;
        ClaspPaint();
    } else if (Selection().size() > 1) {
        Doc->Selection = {comp};
        Notify(&TDesignSurfaceListener::SelectionChanged);
    }
}

void TDesignSurface::ContainerMouseDown(QPoint p)
{
    // The mode is set before CommitRow and checked after it: if committing the row changed
    // MouseMode, no band is started.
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

// Ends a band in one of three ways: a click, a band selection when the palette is not armed, or a
// creation of Palette().Kind; only a creation returns a component.
TWPageObject* TDesignSurface::ContainerMouseUp(QPoint p, bool toggle)
{
    if (Doc->MouseMode != mmCreate) {
        Doc->MouseMode = mmNone;
        return nullptr;
    }
    Doc->MovePoint = p;
    RubberBandVisible = false;
    Notify(&TDesignSurfaceListener::RubberBandChanged);
    Doc->MouseMode = mmNone;
    const int dX = p.x() - Doc->StartPoint.x();
    const int dY = p.y() - Doc->StartPoint.y();
    TWObject* container = ActiveContainer();
    // Both deltas must be within ClickSlack, e.g. a press at (10,10) and a release at (13,14) is a
    // click.
    if (qAbs(dX) <= ClickSlack && qAbs(dY) <= ClickSlack) {
        // A click; with Shift it keeps the selection.
        if (!toggle)
            SelectContainer();
        return nullptr;
    }
    if (!Palette().Armed) {
        // The band selects what it touches.
        const QRect band = RubberBand();
        QList<TWPageObject*> chosen;
        const QList<TWPageObject*> current = Selection();
        // With toggle the current selection is kept and extended, but only if it lies in this
        // container.
        if (toggle && !current.isEmpty() && current.first()->Parent == container)
            chosen = current;
        if (const QList<TWPageObject*>* children = IncludedComponentsOf(container))
            for (TWPageObject* comp : *children)
                if (selectable(comp, Doc) && static_cast<TWPosPageObject*>(comp)->Bounds().intersects(band) &&
                    !chosen.contains(comp))
                    chosen.append(comp);
        if (chosen.isEmpty()) {
            if (!toggle)
                SelectContainer();
        } else {
            SetSelection(chosen);
        }
        return nullptr;
    }
    // The new component is selected only when this document is the project's active page object,
    // or when none is.
    const bool active = Project().ActPageObject == Doc || !Project().ActPageObject;
    int left = qMin(Doc->StartPoint.x(), p.x());
    int top = qMin(Doc->StartPoint.y(), p.y());
    // A form drawn inside a form goes onto the page where it was drawn: a form
    // in a form is no HTML.
    if (Palette().Kind == wotForm && container != Doc) {
        // Converts container-relative coordinates to page coordinates by adding each positioned
        // ancestor's offset, e.g. a form at (50,30) drawn in at (10,5) gives (60,35).
        for (TWObject* c = container; c && c != Doc; c = c->Parent)
            if (const auto* pos = dynamic_cast<const TWPosPageObject*>(c)) {
                left += pos->WLeft;
                top += pos->WTop;
            }
        container = Doc;
    }
    // Size comes from the absolute deltas, so a band drawn in any direction yields a positive
    // size.
    TWPageObject* created = Doc->CreateComponent(Palette().Kind, container, left, top, qAbs(dX), qAbs(dY), false);
    if (created && active) {
        Doc->Selection = {created};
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
        // One component per choice on the palette; the next drag selects again.
        Palette().Armed = false;
        Notify(&TDesignSurfaceListener::PaletteReleased);
    }
    return created;
}

// ---------------------------------------------------------------- keys

bool TDesignSurface::MoveSelectionBy(int dx, int dy)
{
    const QList<TWPageObject*> comps = Selection();
    // Refused while any mouse operation is under way, so a key move never mixes into a drag.
    if (comps.isEmpty() || Doc->MouseMode != mmNone)
        return false;
    {
        // The scope closes at the end of this block, before the inspector rows are refreshed.
        TChangeScope step(comps, undotexts::Move, FNudgeSession);
        for (TWPageObject* comp : comps) {
            auto* pos = static_cast<TWPosPageObject*>(comp);
            // Through the property protocol, so that copies in dependent documents follow.
            if (dx)
                pos->SetAllValues(QString::number(pos->WLeft + dx), oiiLeft);
            if (dy)
                pos->SetAllValues(QString::number(pos->WTop + dy), oiiTop);
        }
    }
    // Only the shown component has its inspector rows updated.
    if (auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent())) {
        sel->SetRow(oiiTop, QString::number(sel->WTop));
        sel->SetRow(oiiLeft, QString::number(sel->WLeft));
    }
    Project().SetModified(Doc, true);
    ClaspPaint();
    return true;
}

void TDesignSurface::DeleteSelection()
{
    const QList<TWPageObject*> comps = Selection();
    if (comps.isEmpty())
        return;
    // The list is cleared and the page shown before deleting, so neither refers to the removed
    // components.
    Doc->Selection.clear();
    Doc->SelectDocument();
    DeleteComponentsRecorded(Doc, comps);
    ClaspPaint();
    Notify(&TDesignSurfaceListener::SelectionChanged);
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
    // Nothing shown (or the page shown) counts as fkKeep, so FrameToBounds and BoundsToFrame then
    // change nothing.
    const TWPageObject* sel = SelectedComponent();
    return sel ? FrameKindOf(sel->WOType) : fkKeep;
}

// Recomputes the clasp from the shown component; without a positioned one it hides the clasp and
// falls back to the page as its container.
void TDesignSurface::ClaspPaint()
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel) {
        ClaspVisible = false;
        ClaspContainer = Doc;  // the form it was in may be gone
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

// Only wide frames are filled grey, and even then not for the chart kinds or combo boxes.
bool TDesignSurface::ClaspFillsGrey() const
{
    const TWPageObject* sel = SelectedComponent();
    if (!sel || FrameKindOf(sel->WOType) != fkWide)
        return false;
    const TWebObjectType k = sel->WOType;
    return !(k == wotBarChart || k == wotLineChart || k == wotPieChart || k == wotComboBox);
}

// Black grips by default; red when the component background or the page is black; silver when red
// would clash with a red background, e.g. a black page with a red component gives silver. Objects
// without a rectangle use -1, which is compared only with clBlack and clRed.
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

// Eight grips: the four corners, then the middles of the left and right sides, then of the top and
// bottom; the offset 3 is half of GripSize, e.g. a 100x40 frame puts the middle grips at x 47 and
// y 17.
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

// Edge bands are six pixels wide (x <= 5 or x > w-6), and the middle windows take the points
// strictly within 3 of the centre; e.g. with w=100, h=40, (2,18) gives rdLeft while (2,10) gives a
// move. dir is left untouched when the result is a move.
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

// True when p lies within EdgeBand pixels of any side of the control.
bool TDesignSurface::InEdgeBand(QSize control, QPoint p)
{
    return p.x() < EdgeBand || p.y() < EdgeBand || p.x() >= control.width() - EdgeBand ||
           p.y() >= control.height() - EdgeBand;
}

// Inverse of BoundsToFrame for the current frame kind; both depend on the shown component at the
// time of the call.
QRect TDesignSurface::FrameToBounds(const QRect& frame) const
{
    return FrameKind() == fkWide ? frame.adjusted(WideMargin, WideMargin, -WideMargin, -WideMargin) : frame;
}

QRect TDesignSurface::BoundsToFrame(const QRect& bounds) const
{
    return FrameKind() == fkWide ? bounds.adjusted(-WideMargin, -WideMargin, WideMargin, WideMargin) : bounds;
}

void TDesignSurface::SetGuideLines(const QList<TGuideLine>& lines)
{
    // Notifies only on a real change, so repeated moves over the same guides cause no extra
    // updates.
    if (lines == GuideLines)
        return;
    GuideLines = lines;
    Notify(&TDesignSurfaceListener::GuidesChanged);
}

// Right-button presses and presses during another mouse operation start nothing.
void TDesignSurface::ClaspMouseDown(bool rightButton, QPoint p)
{
    if (rightButton || !SelectedComponent() || Doc->MouseMode != mmNone)
        return;
    StartDrag(p, false);
}

// Returns true only when a drag has started. A toggle press only changes the selection. Pressing a
// selected component that is not the shown one starts a move of the whole selection and can never
// resize.
bool TDesignSurface::ComponentMouseDown(TWPageObject* comp, QPoint p, bool toggle)
{
    if (!selectable(comp, Doc) || Doc->MouseMode != mmNone)
        return false;
    if (toggle) {
        WOClick(comp, true);
        return false;
    }
    if (!IsSelected(comp))
        WOClick(comp);
    if (!IsSelected(comp) || !SelectedComponent())
        return false;
    // Converts a point local to comp into clasp coordinates, e.g. bounds at (40,20), clasp at
    // (34,14) and p=(5,5) give (11,11).
    const QPoint inFrame = static_cast<TWPosPageObject*>(comp)->Bounds().topLeft() + p - ClaspBounds.topLeft();
    StartDrag(inFrame, comp != SelectedComponent());
    return true;
}

void TDesignSurface::ComponentMouseMove(TWPageObject* comp, QPoint p, bool snap)
{
    // Events from components outside the current drag are ignored.
    if (!FDragComps.contains(comp))
        return;
    ClaspMouseMove(static_cast<TWPosPageObject*>(comp)->Bounds().topLeft() + p - ClaspBounds.topLeft(), snap);
}

// Records the press point, the frame, each dragged component's origin and the union of their
// bounds; later moves are all computed from these. A move drags the whole selection, a resize only
// the shown component.
void TDesignSurface::StartDrag(QPoint inFrame, bool moveOnly)
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel)
        return;
    Doc->StartPoint = inFrame;
    TMouseMode mode = mmMove;
    TResizeDirection dir = rdTop;
    HitTest(inFrame, ClaspBounds.size(), mode, dir);
    if (moveOnly || iconKind(sel->WOType))
        mode = mmMove;
    Doc->MouseMode = mode;
    Doc->ResizeDirection = dir;
    FPressAt = ClaspBounds.topLeft() + inFrame;
    FFrameAtPress = ClaspBounds;
    FDragComps = mode == mmMove ? Selection() : QList<TWPageObject*>{sel};
    FDragOrigins.clear();
    FGroupAtPress = QRect();
    for (TWPageObject* comp : FDragComps) {
        const QRect r = static_cast<TWPosPageObject*>(comp)->Bounds();
        FDragOrigins.append(r.topLeft());
        FGroupAtPress = FGroupAtPress.isNull() ? r : FGroupAtPress.united(r);
    }
    // The guides: the other components of the container, and its own edges.
    FGuides.Clear();
    // Dragged components are left out of the guides, so the group never snaps to itself.
    if (const QList<TWPageObject*>* siblings = IncludedComponentsOf(sel->Parent))
        for (const TWPageObject* other : *siblings)
            if (const auto* pos = dynamic_cast<const TWPosPageObject*>(other);
                pos && !FDragComps.contains(const_cast<TWPageObject*>(other)))
                FGuides.AddTarget(pos->Bounds());
    // Inside a rectangular container its own edges, in its coordinates, are guides; elsewhere only
    // the lines x=0 and y=0.
    if (const auto* form = dynamic_cast<const TWRectObject*>(sel->Parent)) {
        FGuides.AddTarget(QRect(0, 0, form->WWidth, form->WHeight));
    } else {
        FGuides.AddLine(true, 0);
        FGuides.AddLine(false, 0);
    }
    // The scope stays open for the whole drag and is ended by ClaspMouseUp.
    FDragStep = std::make_unique<TChangeScope>(FDragComps, mode == mmMove ? undotexts::Move : undotexts::Resize);
    if (Listener)
        Listener->DragStarted(sel);
}

// Writes the frame, without the margin, straight into the fields; the property protocol runs only
// at mouse up.
void TDesignSurface::PlaceAtFrame()
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel)
        return;
    const QRect r = FrameToBounds(ClaspBounds);
    sel->WTop = r.top();
    sel->WLeft = r.left();
    if (auto* rect = dynamic_cast<TWRectObject*>(sel)) {
        rect->WWidth = r.width();
        rect->WHeight = r.height();
    }
    sel->SyncGeometry();
}

void TDesignSurface::ClaspMouseMove(QPoint p, bool snap)
{
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    if (!sel || (Doc->MouseMode != mmMove && Doc->MouseMode != mmResize))
        return;
    // Worked out from the press, so that snapping never makes the frame lag
    // behind the pointer.
    const QPoint d = ClaspBounds.topLeft() + p - FPressAt;
    QList<TGuideLine> lines;
    if (Doc->MouseMode == mmMove) {
        QPoint delta = d;
        if (snap)
            delta += FGuides.SnapMove(FGroupAtPress.translated(d), &lines);
        ClaspBounds = FFrameAtPress.translated(delta);
        // Other members follow from their own origins; the shown one is placed from the frame by
        // PlaceAtFrame.
        for (int i = 0; i < FDragComps.size(); ++i) {
            auto* pos = static_cast<TWPosPageObject*>(FDragComps[i]);
            if (pos == sel)
                continue;
            pos->WLeft = FDragOrigins[i].x() + delta.x();
            pos->WTop = FDragOrigins[i].y() + delta.y();
            pos->SyncGeometry();
        }
        PlaceAtFrame();
        sel->SetRow(oiiTop, QString::number(sel->WTop));
        sel->SetRow(oiiLeft, QString::number(sel->WLeft));
    } else {
        // Work on the edges so that sizes may pass through zero.
        const QRect f = FFrameAtPress;
        int l = f.left();
        int t = f.top();
        int r = l + f.width();
        int b = t + f.height();
        const TResizeDirection dir = Doc->ResizeDirection;
        const bool topEdge = dir == rdTop || dir == rdTopRight || dir == rdTopLeft;
        const bool bottomEdge = dir == rdBottomRight || dir == rdBottom || dir == rdBottomLeft;
        const bool leftEdge = dir == rdBottomLeft || dir == rdLeft || dir == rdTopLeft;
        const bool rightEdge = dir == rdTopRight || dir == rdRight || dir == rdBottomRight;
        if (topEdge)
            t += d.y();
        if (bottomEdge)
            b += d.y();
        if (leftEdge)
            l += d.x();
        if (rightEdge)
            r += d.x();
        // Past the opposite edge the size turns positive again on the other side.
        if (r < l)
            std::swap(l, r);
        if (b < t)
            std::swap(t, b);
        QRect frame(l, t, r - l, b - t);
        if (snap) {
            // The edge that moves is the one that left the fixed edge's place.
            const QRect fixed = FrameToBounds(f);
            const QRect now = FrameToBounds(frame);
            // fixedX is the edge opposite the one dragged; after a swap the moving edge is
            // whichever no longer equals it, e.g. bounds 10..50 with the left edge dragged to 60
            // become 50..60, so the right edge snaps.
            const int fixedX = leftEdge ? fixed.left() + fixed.width() : fixed.left();
            const int fixedY = topEdge ? fixed.top() + fixed.height() : fixed.top();
            const bool horizontal = leftEdge || rightEdge;
            const bool vertical = topEdge || bottomEdge;
            const bool snapLeft = horizontal && now.left() != fixedX;
            const bool snapTop = vertical && now.top() != fixedY;
            frame = BoundsToFrame(FGuides.SnapEdges(now, snapLeft, snapTop, horizontal && !snapLeft,
                                                    vertical && !snapTop, &lines));
        }
        ClaspBounds = frame;
        PlaceAtFrame();
        if (const auto* rect = dynamic_cast<const TWRectObject*>(sel)) {
            sel->SetRow(oiiWidth, QString::number(rect->WWidth));
            sel->SetRow(oiiHeight, QString::number(rect->WHeight));
        }
        sel->SetRow(oiiTop, QString::number(sel->WTop));
        sel->SetRow(oiiLeft, QString::number(sel->WLeft));
    }
    SetGuideLines(lines);
    Notify(&TDesignSurfaceListener::ClaspChanged);
    Project().SetModified(Doc, true);
}

// The mode and the guides are reset before anything else, and the dragged list is copied before
// being cleared.
void TDesignSurface::ClaspMouseUp(bool rightButton)
{
    if (rightButton)
        return;
    auto* sel = dynamic_cast<TWPosPageObject*>(SelectedComponent());
    const TMouseMode mode = Doc->MouseMode;
    Doc->MouseMode = mmNone;
    SetGuideLines({});
    const QList<TWPageObject*> dragged = FDragComps;
    FDragComps.clear();
    // No drag was under way, so the change scope is only ended.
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
    // Width and height are written only after a resize, positions for every dragged component.
    for (TWPageObject* comp : dragged) {
        auto* pos = static_cast<TWPosPageObject*>(comp);
        pos->SetAllValues(QString::number(pos->WTop), oiiTop);
        pos->SetAllValues(QString::number(pos->WLeft), oiiLeft);
    }
    ClaspPaint();
    // SetVisComp runs for each dragged component once the clasp has been repainted.
    for (TWPageObject* comp : dragged)
        static_cast<TWPosPageObject*>(comp)->SetVisComp();
    FDragStep.reset();
    if (Listener)
        Listener->DragFinished(sel);
}

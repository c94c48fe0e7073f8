#pragma once
// The design surface of one document: selecting by click, by Shift+click and by
// a rubber band, creating components by dragging a rectangle on the page or
// inside a form, moving the selection (mouse or keys) with guides that snap to
// the other components, and resizing the selected component with the grip
// frame. Everything here works on model coordinates, so the editor's widgets
// only forward mouse events and draw what this state says.

#include <QList>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

#include "base/types.h"

class TWHTMLWindow;
class TWObject;
class TWPageObject;
class TChangeScope;

// The component palette: which kind a drag creates, and whether it creates at all.
struct TPaletteState {
    TWebObjectType Kind = wotLabel;
    bool Armed = false;
};
TPaletteState& Palette();

// The components selected in doc, the one the inspector shows first; all of
// them lie in one container. Empty when the document itself is selected.
// Moving, deleting, copying and cutting take these.
QList<TWPageObject*> SelectedComponents(const TWHTMLWindow* doc);

// A guide line shown while something snaps, in container coordinates: a
// vertical line at x = Pos from y = From to y = To, or a horizontal one.
struct TGuideLine {
    bool Vertical = true;
    int Pos = 0;
    int From = 0;
    int To = 0;
    bool operator==(const TGuideLine& o) const
    {
        return Vertical == o.Vertical && Pos == o.Pos && From == o.From && To == o.To;
    }
};

// Snapping to the edges and centres of other rectangles: a moved box snaps when
// one of its edges or its centre comes within Tolerance pixels of a target's.
class TSnapGuides {
public:
    static constexpr int Tolerance = 4;

    void Clear();
    // Left, centre and right, top, middle and bottom of r.
    void AddTarget(const QRect& r);
    // A single line (the page's left and top edges).
    void AddLine(bool vertical, int pos);
    bool IsEmpty() const { return FLines[0].empty() && FLines[1].empty(); }

    // The offset that makes box snap (zero on an axis where nothing is near),
    // and the guide lines the snapped box meets.
    QPoint SnapMove(const QRect& box, QList<TGuideLine>* lines) const;
    // Snaps only the given edges of box (a resize), returns the new box.
    QRect SnapEdges(const QRect& box, bool left, bool top, bool right, bool bottom, QList<TGuideLine>* lines) const;

private:
    struct Line {
        int Pos;
        int From;
        int To;
    };
    // [0] vertical lines (x), [1] horizontal lines (y); sorted by Pos, one per Pos.
    mutable std::vector<Line> FLines[2];
    mutable bool FSorted = true;
    void Sort() const;
    // The target line nearest to v within the tolerance, or null.
    const Line* Nearest(int axis, int v) const;
    void Collect(int axis, const QList<int>& values, int from, int to, QList<TGuideLine>* lines) const;
};

// Receives the changes the editor has to show.
class TDesignSurfaceListener {
public:
    virtual ~TDesignSurfaceListener() = default;
    virtual void ClaspChanged() {}       // bounds, parent or visibility of the grip frame
    virtual void RubberBandChanged() {}  // the rectangle being drawn
    virtual void SelectionChanged() {}   // another object is selected, or the selection grew or shrank
    virtual void GuidesChanged() {}      // the guide lines shown while dragging
    virtual void PaletteReleased() {}    // a component was drawn: nothing is armed any more
    // A drag over the grip frame starts or ends (one undo step per drag).
    virtual void DragStarted(TWPageObject*) {}
    virtual void DragFinished(TWPageObject*) {}
};

class TDesignSurface {
public:
    enum TFrameKind { fkTight, fkWide, fkKeep };
    // A press this close to the inside edge of a selected control moves it even
    // where the control takes typing.
    static constexpr int EdgeBand = 6;

    explicit TDesignSurface(TWHTMLWindow* doc);
    ~TDesignSurface();

    TWHTMLWindow* Doc;
    TDesignSurfaceListener* Listener = nullptr;

    // Grip frame, in the coordinates of its container's control.
    QRect ClaspBounds;
    TWObject* ClaspContainer = nullptr;  // the document or a form
    bool ClaspVisible = false;

    // Rubber band while a rectangle is drawn (container coordinates).
    bool RubberBandVisible = false;
    QRect RubberBand() const;

    // Guide lines while the selection is dragged (coordinates of ClaspContainer).
    QList<TGuideLine> GuideLines;

    // Clicks. toggle (Shift held): the component joins the selection, or
    // leaves it when it is selected already.
    void WOClick(TWPageObject* comp, bool toggle = false);
    void PageDesktopClick();
    void ContainerClick();
    // Drawing on the active container (its coordinates).
    void ContainerMouseDown(QPoint p);
    void ContainerMouseMove(QPoint p);
    // A release within 4 pixels of the press (both ways) is a click on the
    // container. A longer drag creates the armed kind, or, with nothing armed,
    // selects every component the band touches (toggle: adds them). Returns the
    // new component, if one was created.
    TWPageObject* ContainerMouseUp(QPoint p, bool toggle = false);
    // The grip frame (coordinates inside the frame). snap: the guides are on
    // (holding Alt switches them off).
    void ClaspMouseDown(bool rightButton, QPoint p);
    void ClaspMouseMove(QPoint p, bool snap = true);
    void ClaspMouseUp(bool rightButton);
    // A press on a component's own control (p in the control's coordinates):
    // selects it (toggle: as a Shift+click), and on a selected component starts
    // moving the whole selection. True when a move started: the following
    // moves and the release go to ComponentMouseMove and ClaspMouseUp.
    bool ComponentMouseDown(TWPageObject* comp, QPoint p, bool toggle);
    void ComponentMouseMove(TWPageObject* comp, QPoint p, bool snap = true);
    // Whether p lies in the band along the inside edge of a control of that size.
    static bool InEdgeBand(QSize control, QPoint p);

    // The selection (see SelectedComponents).
    QList<TWPageObject*> Selection() const;
    bool IsSelected(const TWPageObject* comp) const;
    // Selects comps (the first is shown in the inspector); components of
    // another container than the first's and template copies are left out.
    void SetSelection(const QList<TWPageObject*>& comps);
    // Moves the selection by (dx, dy): one undo step, merged with the moves by
    // key just before it. False when nothing is selected.
    bool MoveSelectionBy(int dx, int dy);
    // Deletes the selection as one undo step.
    void DeleteSelection();

    void ActivateContainer();
    void DeactivateContainer();
    // The active container: the document or a form.
    TWObject* ActiveContainer() const;

    // WOClaspPaint: the frame around the selected component.
    void ClaspPaint();
    TFrameKind FrameKind() const;
    static TFrameKind FrameKindOf(TWebObjectType kind);
    bool ClaspFillsGrey() const;
    TColor GripColor() const;
    static QList<QRect> GripRects(QSize frame);
    // Which drag a press at p inside a frame of the given size starts.
    static void HitTest(QPoint p, QSize frame, TMouseMode& mode, TResizeDirection& dir);

    TWPageObject* SelectedComponent() const;

private:
    void CommitRow();
    void Select(TWObject* obj);
    // Makes comp the only selected component (a plain click).
    void SelectOnly(TWPageObject* comp);
    // Selects the container as a click on its empty area does.
    void SelectContainer();
    // Places the selected component at the frame (tight: same bounds, wide: inset by 6).
    void PlaceAtFrame();
    QRect FrameToBounds(const QRect& frame) const;
    QRect BoundsToFrame(const QRect& bounds) const;
    void StartDrag(QPoint inFrame, bool moveOnly);
    void SetGuideLines(const QList<TGuideLine>& lines);
    void Notify(void (TDesignSurfaceListener::*what)());

    // The drag in progress.
    QPoint FPressAt;     // where the press was, container coordinates
    QRect FFrameAtPress;
    QList<TWPageObject*> FDragComps;
    QList<QPoint> FDragOrigins;
    QRect FGroupAtPress;  // the dragged components' bounds together
    TSnapGuides FGuides;
    // One undo step per drag of the grip frame.
    std::unique_ptr<TChangeScope> FDragStep;
    // Moves by key merge into one step until the selection changes.
    int FNudgeSession = 1;
};

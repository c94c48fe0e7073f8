#pragma once
// The design surface of one document: selecting by click, creating components
// by dragging a rectangle on the page or inside a form, and moving or resizing
// the selected component with the grip frame. Everything here works on model
// coordinates, so the editor's widgets only forward mouse events and draw what
// this state says.

#include <QList>
#include <QPoint>
#include <QRect>
#include <memory>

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

// Receives the changes the editor has to show.
class TDesignSurfaceListener {
public:
    virtual ~TDesignSurfaceListener() = default;
    virtual void ClaspChanged() {}       // bounds, parent or visibility of the grip frame
    virtual void RubberBandChanged() {}  // the rectangle being drawn
    virtual void SelectionChanged() {}   // another object is selected (toolbars)
    // A drag over the grip frame starts or ends (one undo step per drag).
    virtual void DragStarted(TWPageObject*) {}
    virtual void DragFinished(TWPageObject*) {}
};

class TDesignSurface {
public:
    enum TFrameKind { fkTight, fkWide, fkKeep };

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

    // Clicks.
    void WOClick(TWPageObject* comp);
    void PageDesktopClick();
    void ContainerClick();
    // Drawing a new component on the active container (its coordinates).
    void ContainerMouseDown(QPoint p);
    void ContainerMouseMove(QPoint p);
    // Returns the new component, if one was created.
    TWPageObject* ContainerMouseUp(QPoint p);
    // The grip frame (coordinates inside the frame).
    void ClaspMouseDown(bool rightButton, QPoint p);
    void ClaspMouseMove(QPoint p);
    void ClaspMouseUp(bool rightButton);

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
    // Places the selected component at the frame (tight: same bounds, wide: inset by 6).
    void PlaceAtFrame();
    void Notify(void (TDesignSurfaceListener::*what)());
    // One undo step per drag of the grip frame.
    std::unique_ptr<TChangeScope> FDragStep;
};

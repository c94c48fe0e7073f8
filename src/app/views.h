#pragma once
// The design-surface controls: one widget per component kind, each a view of
// its component that copies the model's fields in Sync().

#include <QWidget>

#include "model/viscomp.h"

class TDesignSurface;
class TWHTMLWindow;
class TWPageObject;

// Common base of every control on the design surface.
class TWidgetView : public TVisComp {
public:
    virtual QWidget* Widget() = 0;
    static TWidgetView* Of(TVisComp* vis) { return dynamic_cast<TWidgetView*>(vis); }
    static QWidget* WidgetOf(TVisComp* vis)
    {
        TWidgetView* v = Of(vis);
        return v ? v->Widget() : nullptr;
    }
};

// Creates the widget for each component kind.
class TAppViewFactory : public TViewFactory {
public:
    TVisComp* CreateView(TWPageObject* component, TVisComp* parent) override;
};

// The designer of the document a component belongs to (null while it has no tab).
TDesignSurface* DesignerOf(TWHTMLWindow* doc);
// Gives the keyboard to the document's surface (keys move and delete the selection).
void FocusSurface(TWHTMLWindow* doc);

// Routes the mouse on a component's control to the design surface: a press
// selects (Shift: adds to the selection or takes out), and a press on a
// selected component drags the selection; a form that is the active container
// draws new components instead. Controls that take typing get presses inside
// their edge band too, so the caret lands where clicked.
class TDesignMouseFilter : public QObject {
    Q_OBJECT
public:
    TDesignMouseFilter(TWPageObject* comp, bool passThrough, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The filter of a component's control.
    static TDesignMouseFilter* Of(QWidget* control);
    // Whether w is (inside) the control of a component that takes typing.
    static bool TakesTyping(QWidget* w);

private:
    TWPageObject* FComp;
    bool FPassThrough;
    bool FContainerDrag = false;
    bool FMoving = false;
};

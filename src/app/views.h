#pragma once
// The design-surface controls: one widget per component kind, each a view of
// its component that copies the model's fields in Sync().

#include <QWidget>
#include <type_traits>

#include "base/types.h"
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

void SetViewBackground(QWidget* w, TColor color);
void SetViewTextColor(QWidget* w, TColor color);

class TWPlaceableRectTextObject;
class TWRectObject;

// A view whose widget is W and whose component is C.
template <typename W, typename C>
class TView : public W, public TWidgetView {
public:
    TView(C* comp, QWidget* parent) : W(parent), Comp(comp) {}
    // A control freed with its parent (a form's panel, the surface) must not
    // stay behind as the component's control.
    ~TView() override
    {
        if (Comp->VisComp == static_cast<TVisComp*>(this))
            Comp->VisComp = nullptr;
    }
    QWidget* Widget() override { return this; }
    void BringToFront() override { this->raise(); }
    void StackUnder(TVisComp* other) override
    {
        if (QWidget* w = TWidgetView::WidgetOf(other); w && w->parentWidget() == this->parentWidget())
            this->stackUnder(w);
    }
    void SyncGeometry() override
    {
        QRect r;
        if constexpr (std::is_base_of_v<TWRectObject, C>)
            r = Comp->PageBox();
        else
            r = Comp->Bounds();
        this->setGeometry(r.x(), r.y(), qMax(0, r.width()), qMax(0, r.height()));
    }
    // Geometry, background, font and the read-only state of copies.
    void SyncCommon(bool withFont = true)
    {
        SyncGeometry();
        SetViewBackground(this, Comp->WBackgroundColor);
        if constexpr (std::is_base_of_v<TWPlaceableRectTextObject, C>) {
            if (withFont) {
                this->setFont(Comp->DesignFont());
                SetViewTextColor(this, Comp->WTextColor);
            }
        }
        this->setVisible(true);
    }
    C* Comp;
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

#pragma once
// A component's on-screen control is a view of the model. The core holds it
// through this interface; the editor registers a factory that makes the Qt
// widget for each kind. Without a factory (quillmere-build, most tests)
// components simply have no control.

class TWPageObject;

class TVisComp {
public:
    virtual ~TVisComp() = default;
    // Copies every field the control shows from the model.
    virtual void Sync() = 0;
    // Only position and size changed (moves and resizes while dragging).
    virtual void SyncGeometry() { Sync(); }
    virtual void BringToFront() {}
    // Places this control directly below another one of the same parent.
    virtual void StackUnder(TVisComp*) {}
    // Hands edits still open in the control (a table cell) to the model.
    virtual void CommitEdits() {}
};

class TViewFactory {
public:
    virtual ~TViewFactory() = default;
    // parent: the control of the container (a document's surface or a form),
    // may be null when the container has no control either.
    virtual TVisComp* CreateView(TWPageObject* component, TVisComp* parent) = 0;
};

TViewFactory* ViewFactory();
void SetViewFactory(TViewFactory* factory);

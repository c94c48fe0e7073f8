#pragma once
// The editor tab of one open document: its scroll box and background surface,
// the grip frame and the tab itself. The core drives it through this interface;
// the editor implements it. Documents without a tab (quillmere-build, tests)
// have none.

#include <QString>

#include "base/types.h"

class TVisComp;
class TWHTMLWindow;

class TDocumentView {
public:
    virtual ~TDocumentView() = default;
    // The control that holds the document's top-level components.
    virtual TVisComp* Surface() = 0;
    // Tab caption and name follow the document's name.
    virtual void NameChanged() {}
    // The surface takes the document's background colour.
    virtual void BackgroundChanged() {}
    // Repaints the grip frame around the selected component (or hides it).
    virtual void ClaspPaint() {}
    // The selection changed (text toolbars, grip frame parent).
    virtual void SelectionChanged() {}
    // Makes the document's tab the active one.
    virtual void Activate() {}
};

class TDocumentViewFactory {
public:
    virtual ~TDocumentViewFactory() = default;
    virtual TDocumentView* CreateDocumentView(TWHTMLWindow* doc) = 0;
    // Removes the tab of a document that is hidden or closed.
    virtual void DestroyDocumentView(TWHTMLWindow* doc, TDocumentView* view) = 0;
};

TDocumentViewFactory* DocumentViewFactory();
void SetDocumentViewFactory(TDocumentViewFactory* factory);

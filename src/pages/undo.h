#pragma once
// Undo and redo of edits, one stack per document. A change of a component is
// recorded as its stored record before and after (so every side effect of a
// row, such as auto-size, is undone too) and applied again to the original and
// to its copies in dependent documents. A change of a document is recorded as
// the row text before and after, applied through the property protocol.

#include <QString>
#include <memory>

#include "base/types.h"

class QUndoStack;
class TWHTMLWindow;
class TWObject;
class TWPageObject;

// The undo stack of a document (made on first use, freed with the document).
QUndoStack* UndoStackOf(TWHTMLWindow* doc);
void ForgetUndoStack(TWHTMLWindow* doc);

// Records one change of obj: the state is taken when the scope opens and, when
// it differs at the end, a step is pushed. Nested scopes and changes made while
// undoing or redoing record nothing.
class TChangeScope {
public:
    // oi is the row that changes a document (ignored for components).
    explicit TChangeScope(TWObject* obj, TObjectInspectorItem oi = oiiName);
    ~TChangeScope();
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;

private:
    struct State;
    std::unique_ptr<State> FState;
};

// Steps for components that appear or go away, with their nested components.
void RecordCreated(TWPageObject* comp);
// Call before the component is deleted.
void RecordDeleting(TWPageObject* comp);

// True while an undo or redo step is applied.
bool IsApplyingUndo();

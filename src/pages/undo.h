#pragma once
// Undo and redo of edits, one stack per document. A change of a component is
// recorded as its stored record before and after (so every side effect of a
// row, such as auto-size, is undone too) and applied again to the original and
// to its copies in dependent documents. A change of a document is recorded as
// the row text before and after, applied through the property protocol.

#include <QList>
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
// The steps that change the project itself (a page removed from it). The
// stack lives as long as the program; closing the project empties it.
QUndoStack* ProjectUndoStack();
void ClearProjectUndo();

// Records one change of obj: the state is taken when the scope opens and, when
// it differs at the end, a step is pushed. Nested scopes and changes made while
// undoing or redoing record nothing. The step is named by action and the
// object's name ("Verschieben von Textfeld1"); without an action, by the row.
class TChangeScope {
public:
    // oi is the row that changes the object.
    explicit TChangeScope(TWObject* obj, TObjectInspectorItem oi = oiiName, const QString& action = QString());
    // One step for several components changed together (a selection moved).
    // Steps with the same non-zero mergeKey that follow each other on the stack
    // and change the same components become one (a series of nudges by key).
    TChangeScope(const QList<TWPageObject*>& comps, const QString& action, int mergeKey = 0);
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
// Deletes components together as one step (with their copies in dependent documents).
void DeleteComponentsRecorded(TWHTMLWindow* doc, const QList<TWPageObject*>& comps);
// Creates the copies of a template's component in every open document that
// depends on the template (as a new component of the template has them).
void CreateTemplateCopies(TWPageObject* comp);

// The names of edits in the undo and redo commands.
namespace undotexts {
extern const QString Move;     // "Verschieben"
extern const QString Resize;   // "Größe ändern"
extern const QString Text;     // "Text ändern"
extern const QString Delete;   // "Löschen"
extern const QString Insert;   // "Einfügen"
extern const QString Cut;      // "Ausschneiden"
extern const QString Remove;   // "Entfernen" (a page from the project)
// "Verschieben von Textfeld1", "Verschieben von 3 Komponenten".
QString StepText(const QString& action, const QString& name, int count = 1);
}  // namespace undotexts

// True while an undo or redo step is applied.
bool IsApplyingUndo();

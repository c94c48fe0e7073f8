/*
 * Records editing steps of pages and templates on one Qt undo stack per document. TChangeScope
 * takes the stored record of the components about to change, or the text of a document row, and
 * when the outermost scope ends it pushes a step holding the before and after states.
 * RecordCreated and RecordDeleting push a snapshot of a whole component, with its nested children
 * and rich-text content, that can remove it or read it back. Every step is pushed after its change
 * is already made, so its first redo is skipped. While a step is undone or redone, the applying
 * flag keeps the changes it causes from being recorded again, and changes to a template's
 * component are carried to the copies in its open dependent documents.
 */
#include "pages/undo.h"

#include <QHash>
#include <QUndoCommand>
#include <QUndoStack>
#include <optional>

#include "model/formcomponents.h"
#include "model/richarea.h"
#include "base/helpers.h"
#include "model/inspector.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/records.h"
#include "model/viscomp.h"
#include "base/tjson.h"

namespace {

// Undo stacks by document: UndoStackOf makes one on first request, and ForgetUndoStack takes it
// out of the map and deletes it.
QHash<TWHTMLWindow*, QUndoStack*>& stacks()
{
    static QHash<TWHTMLWindow*, QUndoStack*> map;
    return map;
}

// Number of TChangeScope objects alive. Only the outermost one records a step, and RecordCreated
// and RecordDeleting record nothing while any scope is alive.
int scopeDepth = 0;
// True while a step's undo or redo runs, so the changes it makes through the editor's usual paths
// push no new steps.
bool applying = false;

struct ApplyingGuard {
    ApplyingGuard() { applying = true; }
    ~ApplyingGuard() { applying = false; }
};

// The stored record of a component (its own keys, as the page file holds them).
QString recordText(const TWPageObject* comp)
{
    // The record holds only the component's own keys, not its name or children. TChangeScope
    // compares these texts to find out whether anything changed.
    TJSON js;
    comp->PutJSON(js, false);
    return js.GetJSONString(false);
}

void applyRecord(TWPageObject* comp, const QString& record)
{
    TJSON js;
    // A record that cannot be read leaves the component as it is.
    if (!js.SetJSONString(QStringList{record}))
        return;
    comp->GetJSON(js);
    // Only positioned components have SetVisComp called once the record is read.
    if (auto* pos = dynamic_cast<TWPosPageObject*>(comp))
        pos->SetVisComp();
}

// The text a document row shows for the document's current state.
QString documentRowText(const TWHTMLWindow* doc, TObjectInspectorItem oi)
{
    // tpl is null for a page, so a page's pass-mode rows give an empty text before and after and
    // never make a step.
    const auto* tpl = dynamic_cast<const TWHTMLTemplate*>(doc);
    const QStringList& modes = TWHTMLTemplate::WPassModeList();
    switch (oi) {
    case oiiName: return doc->WName;
    case oiiTemplateName: return doc->WTemplateName;
    case oiiTitel: return doc->WTitle;
    case oiiDescription: return doc->WDescription;
    case oiiAutor: return doc->WAuthor;
    // Keywords are compared as one text joined with ", ".
    case oiiKeywords: return doc->WKeywords.join(QStringLiteral(", "));
    case oiiExpireSeconds: return TWHTMLWindow::ExpireText(doc->WExpireSeconds);
    case oiiRobots: return doc->RobotsText();
    case oiiBGColor: return ColorRowText(doc->WBGColor);
    case oiiTextColor: return ColorRowText(doc->WTextColor);
    case oiiDataMenuItem: return doc->WDataMenuItem ? doc->WDataMenuItem->WName : QString();
    case oiiTitlePassMode: return tpl ? modes.value(int(tpl->WTitlePassMode)) : QString();
    case oiiDescriptionPassMode: return tpl ? modes.value(int(tpl->WDescriptionPassMode)) : QString();
    case oiiAuthorPassMode: return tpl ? modes.value(int(tpl->WAuthorPassMode)) : QString();
    case oiiKeywordsPassMode: return tpl ? modes.value(int(tpl->WKeywordsPassMode)) : QString();
    default: return QString();
    }
}

void refreshShown(TWObject* obj)
{
    // The inspector's editors are refreshed only when the inspector shows obj.
    if (Inspector().ShownObject() == obj)
        obj->SetValueEditor();
}

// A step that was already done when it is pushed: the first redo does nothing.
class TDoneCommand : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
    // QUndoStack::push calls redo at once, but the change has already happened. That first call
    // therefore only clears FDone, and later redos apply the after state.
    void redo() override
    {
        if (FDone) {
            FDone = false;
            return;
        }
        ApplyingGuard guard;
        Apply(false);
    }
    void undo() override
    {
        ApplyingGuard guard;
        Apply(true);
    }

protected:
    virtual void Apply(bool backwards) = 0;

private:
    bool FDone = true;
};

// A change of one or more components: each recorded as its stored record
// before and after, under its name before and after.
struct TComponentChange {
    QString NameBefore, Before, NameAfter, After;
};

class TComponentCommand : public TDoneCommand {
public:
    TComponentCommand(TWHTMLWindow* doc, const QString& text, QList<TComponentChange> changes, int mergeKey)
        : TDoneCommand(text), FDoc(doc), FChanges(std::move(changes)), FMergeKey(mergeKey)
    {
    }
    // Qt merges only commands whose id is equal and not -1, so a step with merge key 0 is never
    // merged.
    int id() const override { return FMergeKey ? MergeableId : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // Steps merge only for the same document, merge key and number of changes, and only when
        // each name before the new step equals the name after this one. For example, two drags of
        // "Text1" under one key become one step with the first Before and the second After.
        const auto* next = dynamic_cast<const TComponentCommand*>(other);
        if (!next || next->FDoc != FDoc || next->FMergeKey != FMergeKey || next->FChanges.size() != FChanges.size())
            return false;
        for (int i = 0; i < FChanges.size(); ++i)
            if (next->FChanges[i].NameBefore != FChanges[i].NameAfter)
                return false;
        // This step keeps its own Before states and takes only the newer after states.
        for (int i = 0; i < FChanges.size(); ++i) {
            FChanges[i].NameAfter = next->FChanges[i].NameAfter;
            FChanges[i].After = next->FChanges[i].After;
        }
        return true;
    }

protected:
    void Apply(bool backwards) override
    {
        TWPageObject* shown = nullptr;
        for (const TComponentChange& c : FChanges) {
            const QString& from = backwards ? c.NameAfter : c.NameBefore;
            const QString& to = backwards ? c.NameBefore : c.NameAfter;
            // Components are found by name, not by pointer, because undoing a deletion creates a
            // new object under the old name. A component missing now is skipped.
            TWPageObject* comp = FDoc->GetPageComponent(from);
            if (!comp)
                continue;
            // The name is set separately because the stored record does not contain it.
            if (from != to)
                comp->SetName(to);
            const QString& record = backwards ? c.Before : c.After;
            applyRecord(comp, record);
            // Each copy in a dependent document gets the same record as the template's component.
            ForEachTemplateCopy(comp, [&](TWPageObject* copy) { applyRecord(copy, record); });
            if (Inspector().ShownObject() == comp)
                shown = comp;
        }
        Project().SetModified(FDoc, true);
        if (shown)
            refreshShown(shown);
        FDoc->WOClaspPaint();
    }

private:
    static constexpr int MergeableId = 0x5175;
    TWHTMLWindow* FDoc;
    QList<TComponentChange> FChanges;
    int FMergeKey;
};

class TDocumentCommand : public TDoneCommand {
public:
    TDocumentCommand(TWHTMLWindow* doc, const QString& text, TObjectInspectorItem oi, const QString& before,
                     const QString& after)
        : TDoneCommand(text), FDoc(doc), FItem(oi), FBefore(before), FAfter(after)
    {
    }

protected:
    void Apply(bool backwards) override
    {
        // The row is set from its stored text, the same way the inspector sets a typed value.
        FDoc->SetAllValues(backwards ? FBefore : FAfter, FItem);
        Project().SetModified(FDoc, true);
        refreshShown(FDoc);
    }

private:
    TWHTMLWindow* FDoc;
    TObjectInspectorItem FItem;
    QString FBefore, FAfter;
};

// A component with everything nested in it, and where it stood.
struct TComponentSnapshot {
    QString Name;
    // The rich-text content of the component and the areas nested in it (it
    // lives in side files, not in the record).
    QList<QPair<QString, QString>> Contents;
    // The component is the one entry of a "components" array, so TRecordReader reads it back with
    // everything nested in it.
    QString Record;     // a document whose "components" hold the one record
    QString Container;  // the form it is in; empty for the document
    // indexOf gives -1 when the parent's list lacks the component; readSnapshot then clamps it to
    // 0.
    int Index = 0;      // its place among the container's components
};

TComponentSnapshot takeSnapshot(const TWPageObject* comp)
{
    TComponentSnapshot snap;
    snap.Name = comp->WName;
    TJSON js;
    WriteComponentList(js, QStringLiteral("components"), {const_cast<TWPageObject*>(comp)}, false, false);
    snap.Record = js.GetJSONString(false);
    // A component placed directly on its page keeps Container empty, so restoring puts it back on
    // the document.
    if (comp->Parent && comp->Parent != comp->WPage)
        snap.Container = comp->Parent->WName;
    if (const QList<TWPageObject*>* list = IncludedComponentsOf(comp->Parent))
        snap.Index = int(list->indexOf(const_cast<TWPageObject*>(comp)));
    // Rich-text areas are collected at every depth, following IncludedComponentsOf through the
    // same nesting the record holds.
    std::function<void(const TWPageObject*)> collect = [&](const TWPageObject* c) {
        if (const auto* area = dynamic_cast<const TRichArea*>(c))
            snap.Contents.append({c->WName, area->ContentToFile()});
        if (const QList<TWPageObject*>* children = IncludedComponentsOf(const_cast<TWPageObject*>(c)))
            for (const TWPageObject* child : *children)
                collect(child);
    };
    collect(comp);
    return snap;
}

// Reads the snapshot's record into doc (as copies when prefix is given) and
// shows what was created. Returns the top-level component.
TWPageObject* readSnapshot(TWHTMLWindow* doc, TWObject* container, const TComponentSnapshot& snap,
                           const QString& fromTemplate, const QString& prefix)
{
    TJSON js;
    if (!container || !js.SetJSONString(QStringList{snap.Record}))
        return nullptr;
    // Comparing against this list shows which components the reader created, nested ones and list
    // box items included.
    const QList<TWPageObject*> before = doc->PageComponents;
    TRecordReader reader(doc);
    reader.FromTemplate = fromTemplate;
    reader.Prefix = prefix;
    reader.ReadList(js, container);
    // The component is looked up under prefix plus its stored name. Nothing is returned when the
    // reader refused the record.
    TWPageObject* comp = doc->GetPageComponent(prefix + snap.Name);
    if (!comp)
        return nullptr;
    for (const auto& [name, content] : snap.Contents)
        if (auto* area = dynamic_cast<TRichArea*>(doc->GetPageComponent(prefix + name)))
            area->ContentFromFile(content);
    QList<TWPageObject*>* siblings = IncludedComponentsOf(container);
    // Only a component of the document itself is moved back to its saved place; copies keep where
    // the reader put them. For example, a saved Index of 7 with 4 siblings now is bounded to 4,
    // the end.
    if (prefix.isEmpty() && siblings) {
        siblings->removeOne(comp);
        siblings->insert(qBound(0, snap.Index, int(siblings->size())), comp);
    }
    // Controls are made only when the document is shown. List box items are skipped here.
    if (doc->View || doc->WDesignModeVisible) {
        for (TWPageObject* c : doc->PageComponents)
            if (!before.contains(c) && c->WOType != wotListBoxItem)
                c->Show(doc->ContainerControl(c->Parent));
        // Back to its place in the stacking order.
        const int at = siblings ? int(siblings->indexOf(comp)) : -1;
        // The component goes under the control of the sibling that follows it, if that sibling
        // exists.
        if (at >= 0 && at + 1 < siblings->size() && comp->VisComp)
            comp->VisComp->StackUnder(siblings->at(at + 1)->VisComp);
    }
    return comp;
}

// The copies of a template's component in every open dependent document.
void readTemplateCopies(TWHTMLWindow* doc, const TComponentSnapshot& snap)
{
    // Only templates have dependent documents; for a page nothing is read.
    auto* tpl = dynamic_cast<TWHTMLTemplate*>(doc);
    if (!tpl)
        return;
    for (TWHTMLWindow* dep : tpl->GetOpenDependentTemplatesAndPages()) {
        // In a dependent document, copies carry the path prefix to this template plus "_". The
        // container is looked up with that prefix, and when it is missing readSnapshot reads
        // nothing.
        const QString prefix = dep->GetPrevPath(doc->WName) + QLatin1Char('_');
        TWObject* depContainer = snap.Container.isEmpty() ? static_cast<TWObject*>(dep)
                                                          : dep->GetPageComponent(prefix + snap.Container);
        readSnapshot(dep, depContainer, snap, doc->WName, prefix);
    }
}

// Puts a component back, with its copies in every open dependent document.
void restoreComponent(TWHTMLWindow* doc, const TComponentSnapshot& snap)
{
    TWObject* container = snap.Container.isEmpty() ? static_cast<TWObject*>(doc) : doc->GetPageComponent(snap.Container);
    // When the container is gone or the record cannot be read, nothing is restored and the
    // document is not marked modified.
    if (!readSnapshot(doc, container, snap, QString(), QString()))
        return;
    readTemplateCopies(doc, snap);
    Project().SetModified(doc, true);
}

void removeComponent(TWHTMLWindow* doc, const QString& name)
{
    TWPageObject* comp = doc->GetPageComponent(name);
    if (!comp)
        return;
    // When the removed component is the selected one or the active container, the document is
    // selected first so that neither points at a deleted component.
    if (doc->ActPageComponent == comp || doc->ActContainerComponent == comp) {
        doc->ActContainerComponent = doc;
        doc->SelectDocument();
    }
    doc->DeleteComponent(comp);
    Project().SetModified(doc, true);
}

// Creating and deleting are the same step in opposite directions.
class TExistenceCommand : public TDoneCommand {
public:
    TExistenceCommand(TWHTMLWindow* doc, TComponentSnapshot snap, bool created)
        : TDoneCommand(undotexts::StepText(created ? undotexts::Insert : undotexts::Delete, snap.Name)),
          FDoc(doc), FSnap(std::move(snap)), FCreated(created)
    {
    }

protected:
    void Apply(bool backwards) override
    {
        // This is true exactly when FCreated and backwards differ. A creation step brings the
        // component back on redo and removes it on undo; a deletion step does the opposite.
        const bool bringBack = FCreated != backwards;
        if (bringBack)
            restoreComponent(FDoc, FSnap);
        else
            removeComponent(FDoc, FSnap.Name);
        FDoc->WOClaspPaint();
    }

private:
    TWHTMLWindow* FDoc;
    TComponentSnapshot FSnap;
    bool FCreated;
};

}  // namespace

QUndoStack* UndoStackOf(TWHTMLWindow* doc)
{
    // operator[] adds a null entry for a document seen for the first time, and a new stack
    // replaces it at once.
    QUndoStack*& stack = stacks()[doc];
    if (!stack)
        stack = new QUndoStack;
    return stack;
}

void ForgetUndoStack(TWHTMLWindow* doc)
{
    if (QUndoStack* stack = stacks().take(doc))
        delete stack;
}

QUndoStack* ProjectUndoStack()
{
    // Made on first use and never freed: it may be asked for while the program ends.
    static QUndoStack* stack = new QUndoStack;
    return stack;
}

void ClearProjectUndo() { ProjectUndoStack()->clear(); }

bool IsApplyingUndo() { return applying; }

namespace undotexts {
const QString Move = QStringLiteral("Verschieben");
const QString Resize = QStringLiteral("Größe ändern");
const QString Text = QStringLiteral("Text ändern");
const QString Delete = QStringLiteral("Löschen");
const QString Insert = QStringLiteral("Einfügen");
const QString Cut = QStringLiteral("Ausschneiden");
const QString Remove = QStringLiteral("Entfernen");

// A count of 1 gives "Löschen von Text1"; a count of 3 gives "Löschen von 3 Komponenten", and the
// name is not used.
QString StepText(const QString& action, const QString& name, int count)
{
    return count == 1 ? QStringLiteral("%1 von %2").arg(action, name)
                      : QStringLiteral("%1 von %2 Komponenten").arg(action).arg(count);
}
}  // namespace undotexts

namespace {
// What a change of one row is called: by the row's label where the inspector shows it.
QString rowAction(const TWObject* obj, TObjectInspectorItem oi)
{
    // Position, size and text rows have fixed action texts. Any other row is named by its
    // inspector label when the inspector shows obj, so a label "X " gives "X ändern".
    switch (oi) {
    case oiiTop:
    case oiiLeft: return undotexts::Move;
    case oiiWidth:
    case oiiHeight: return undotexts::Resize;
    case oiiText: return undotexts::Text;
    default: break;
    }
    const TInspectorView& in = Inspector();
    if (in.ShownObject() == obj)
        if (const TWObjectinspectorItem* item = in.ItemAt(in.FindRow(oi)))
            return item->Name.trimmed() + QStringLiteral(" ändern");
    return QStringLiteral("Eigenschaft ändern");
}
}  // namespace

// Held only by a scope that records, and turned into a step by the destructor.
struct TChangeScope::State {
    struct Entry {
        TWPageObject* Comp = nullptr;
        QString Name;
        QString Before;
        bool Linked = false;  // recorded along with the changed one; not named in the step
    };
    TWHTMLWindow* Doc = nullptr;
    QList<Entry> Entries;  // empty: a row of the document
    QString Before;        // the document row's text
    TObjectInspectorItem Item = oiiName;
    QString Action;
    // 0 means the step is never merged with the next one.
    int MergeKey = 0;
};

TChangeScope::TChangeScope(TWObject* obj, TObjectInspectorItem oi, const QString& action)
{
    // The depth rises even when this scope records nothing, and the destructor always lowers it,
    // so the count stays balanced.
    ++scopeDepth;
    // Inner scopes, scopes opened while a step is applied and null objects record nothing.
    if (scopeDepth > 1 || applying || !obj)
        return;
    auto state = std::make_unique<State>();
    state->Item = oi;
    state->Action = action.isEmpty() ? rowAction(obj, oi) : action;
    if (auto* doc = dynamic_cast<TWHTMLWindow*>(obj)) {
        state->Doc = doc;
        // For a document, only the text of row oi is kept.
        state->Before = documentRowText(doc, oi);
    } else {
        auto* comp = dynamic_cast<TWPageObject*>(obj);
        // List items are stored with their list box.
        if (comp && comp->WOType == wotListBoxItem)
            comp = dynamic_cast<TWPageObject*>(comp->Parent);
        // Template copies and components without a page are not recorded.
        if (!comp || comp->IsFromTemplate || !comp->WPage)
            return;
        state->Doc = comp->WPage;
        state->Entries.append({comp, comp->WName, recordText(comp)});
        // Linked components on the same page are recorded too, marked Linked, so their changes
        // undo in the same step.
        for (TWPageObject* linked : comp->LinkedComponents())
            if (linked && linked != comp && !linked->IsFromTemplate && linked->WPage == comp->WPage)
                state->Entries.append({linked, linked->WName, recordText(linked), true});
    }
    FState = std::move(state);
}

TChangeScope::TChangeScope(const QList<TWPageObject*>& comps, const QString& action, int mergeKey)
{
    ++scopeDepth;
    if (scopeDepth > 1 || applying)
        return;
    auto state = std::make_unique<State>();
    state->Action = action;
    state->MergeKey = mergeKey;
    // All entries must belong to one page. The first component with a page fixes the document, and
    // components of other pages are skipped.
    for (TWPageObject* comp : comps) {
        if (!comp || comp->IsFromTemplate || !comp->WPage || (state->Doc && comp->WPage != state->Doc))
            continue;
        state->Doc = comp->WPage;
        state->Entries.append({comp, comp->WName, recordText(comp)});
    }
    // With no entries, FState stays empty and the destructor pushes no step.
    if (!state->Entries.isEmpty())
        FState = std::move(state);
}

TChangeScope::~TChangeScope()
{
    --scopeDepth;
    if (!FState)
        return;
    State& s = *FState;
    if (s.Entries.isEmpty()) {
        const QString after = documentRowText(s.Doc, s.Item);
        // Changes of the name and template-name rows are never pushed as steps, and an unchanged
        // text pushes nothing.
        if (after != s.Before && s.Item != oiiName && s.Item != oiiTemplateName)
            UndoStackOf(s.Doc)->push(new TDocumentCommand(s.Doc, undotexts::StepText(s.Action, s.Doc->WName),
                                                          s.Item, s.Before, after));
        return;
    }
    QList<TComponentChange> changes;
    QString named;
    int namedCount = 0;
    for (const State::Entry& e : s.Entries) {
        // The component may have been deleted meanwhile.
        if (!s.Doc->PageComponents.contains(e.Comp))
            continue;
        // A change of name alone, with the same record, also counts as a change.
        const QString after = recordText(e.Comp);
        if (after != e.Before || e.Comp->WName != e.Name) {
            changes.append({e.Name, e.Before, e.Comp->WName, after});
            // The step is named after the first changed component that is not linked; namedCount
            // counts those components.
            if (!e.Linked && namedCount++ == 0)
                named = e.Comp->WName;
        }
    }
    if (changes.isEmpty())
        return;
    // When only linked components changed, the first of them names the step, counted as one.
    if (namedCount == 0) {
        named = changes.first().NameAfter;
        namedCount = 1;
    }
    const QString text = undotexts::StepText(s.Action, named, namedCount);
    UndoStackOf(s.Doc)->push(new TComponentCommand(s.Doc, text, std::move(changes), s.MergeKey));
}

void CreateTemplateCopies(TWPageObject* comp)
{
    // Builds the copies in the open dependent documents from a snapshot, without recording a step.
    if (comp && comp->WPage && !comp->IsFromTemplate)
        readTemplateCopies(comp->WPage, takeSnapshot(comp));
}

void RecordCreated(TWPageObject* comp)
{
    // Nothing is recorded while a step is applied, inside a change scope, or for template copies.
    if (applying || scopeDepth > 0 || !comp || !comp->WPage || comp->IsFromTemplate)
        return;
    UndoStackOf(comp->WPage)->push(new TExistenceCommand(comp->WPage, takeSnapshot(comp), true));
}

void RecordDeleting(TWPageObject* comp)
{
    if (applying || scopeDepth > 0 || !comp || !comp->WPage || comp->IsFromTemplate)
        return;
    // This must run before the component is deleted, because the snapshot is taken from it.
    UndoStackOf(comp->WPage)->push(new TExistenceCommand(comp->WPage, takeSnapshot(comp), false));
}

void DeleteComponentsRecorded(TWHTMLWindow* doc, const QList<TWPageObject*>& comps)
{
    if (comps.isEmpty())
        return;
    QUndoStack* stack = UndoStackOf(doc);
    // A single component needs no outer macro, since its own step already names it.
    const bool record = !applying && scopeDepth == 0 && comps.size() > 1;
    if (record)
        stack->beginMacro(undotexts::StepText(undotexts::Delete, comps.first()->WName, int(comps.size())));
    for (TWPageObject* comp : comps) {
        if (!doc->PageComponents.contains(comp))
            continue;  // went with a container deleted before it
        // Components that lose their link to this one are put back by the
        // same step (undone after the component is back).
        const QList<TWPageObject*> linked = comp->LinkedComponents();
        // Linked components are recorded only under the same conditions in which RecordDeleting
        // records.
        const bool withLinked = !linked.isEmpty() && !applying && scopeDepth == 0;
        if (withLinked)
            stack->beginMacro(undotexts::StepText(undotexts::Delete, comp->WName));
        // This is pushed before the scope is made: while the scope lives, scopeDepth is above 0
        // and RecordDeleting would record nothing.
        RecordDeleting(comp);
        {
            // The scope ends at the block's closing brace, after the deletion, so its step for the
            // linked components lands in the macro before endMacro.
            std::optional<TChangeScope> scope;
            if (withLinked)
                scope.emplace(linked, undotexts::Delete);
            doc->DeleteComponent(comp);
        }
        if (withLinked)
            stack->endMacro();
    }
    if (record)
        stack->endMacro();
}

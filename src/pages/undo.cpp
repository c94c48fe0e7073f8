#include "pages/undo.h"

#include <QHash>
#include <QUndoCommand>
#include <QUndoStack>

#include "model/formcomponents.h"
#include "model/helpers.h"
#include "model/inspector.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "persist/prjinfo.h"
#include "persist/tjson.h"

namespace {

QHash<TWHTMLWindow*, QUndoStack*>& stacks()
{
    static QHash<TWHTMLWindow*, QUndoStack*> map;
    return map;
}

int scopeDepth = 0;
bool applying = false;

struct ApplyingGuard {
    ApplyingGuard() { applying = true; }
    ~ApplyingGuard() { applying = false; }
};

// The stored record of a component (its own keys, as the page file holds them).
QString recordText(const TWPageObject* comp)
{
    TJSON js;
    comp->PutJSON(js, false);
    return js.GetJSONString(false);
}

void applyRecord(TWPageObject* comp, const QString& record)
{
    TJSON js;
    if (!js.SetJSONString(QStringList{record}))
        return;
    comp->GetJSON(js);
    if (auto* pos = dynamic_cast<TWPosPageObject*>(comp))
        pos->SetVisComp();
}

// The text a document row shows for the document's current state.
QString documentRowText(const TWHTMLWindow* doc, TObjectInspectorItem oi)
{
    const auto* tpl = dynamic_cast<const TWHTMLTemplate*>(doc);
    const QStringList& modes = TWHTMLTemplate::WPassModeList();
    switch (oi) {
    case oiiName: return doc->WName;
    case oiiTemplateName: return doc->WTemplateName;
    case oiiTitel: return doc->WTitle;
    case oiiDescription: return doc->WDescription;
    case oiiAutor: return doc->WAuthor;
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
    if (Inspector().ShownObject() == obj)
        obj->SetValueEditor();
}

// A step that was already done when it is pushed: the first redo does nothing.
class TDoneCommand : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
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

class TComponentCommand : public TDoneCommand {
public:
    TComponentCommand(TWHTMLWindow* doc, const QString& nameBefore, const QString& before, const QString& nameAfter,
                      const QString& after)
        : TDoneCommand(QStringLiteral("Eigenschaft von %1").arg(nameAfter)),
          FDoc(doc), FNameBefore(nameBefore), FBefore(before), FNameAfter(nameAfter), FAfter(after)
    {
    }

protected:
    void Apply(bool backwards) override
    {
        const QString& from = backwards ? FNameAfter : FNameBefore;
        const QString& to = backwards ? FNameBefore : FNameAfter;
        TWPageObject* comp = FDoc->GetPageComponent(from);
        if (!comp)
            return;
        if (from != to)
            comp->SetName(to);
        const QString& record = backwards ? FBefore : FAfter;
        applyRecord(comp, record);
        ForEachTemplateCopy(comp, [&](TWPageObject* copy) { applyRecord(copy, record); });
        Project().SetModified(FDoc, true);
        refreshShown(comp);
        FDoc->WOClaspPaint();
    }

private:
    TWHTMLWindow* FDoc;
    QString FNameBefore, FBefore, FNameAfter, FAfter;
};

class TDocumentCommand : public TDoneCommand {
public:
    TDocumentCommand(TWHTMLWindow* doc, TObjectInspectorItem oi, const QString& before, const QString& after)
        : TDoneCommand(QStringLiteral("Eigenschaft von %1").arg(doc->WName)),
          FDoc(doc), FItem(oi), FBefore(before), FAfter(after)
    {
    }

protected:
    void Apply(bool backwards) override
    {
        FDoc->SetAllValues(backwards ? FBefore : FAfter, FItem);
        Project().SetModified(FDoc, true);
        refreshShown(FDoc);
    }

private:
    TWHTMLWindow* FDoc;
    TObjectInspectorItem FItem;
    QString FBefore, FAfter;
};

}  // namespace

QUndoStack* UndoStackOf(TWHTMLWindow* doc)
{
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

bool IsApplyingUndo() { return applying; }

struct TChangeScope::State {
    TWHTMLWindow* Doc = nullptr;
    TWPageObject* Comp = nullptr;
    TObjectInspectorItem Item = oiiName;
    QString Name;
    QString Before;
};

TChangeScope::TChangeScope(TWObject* obj, TObjectInspectorItem oi)
{
    ++scopeDepth;
    if (scopeDepth > 1 || applying || !obj)
        return;
    auto state = std::make_unique<State>();
    if (auto* doc = dynamic_cast<TWHTMLWindow*>(obj)) {
        state->Doc = doc;
        state->Item = oi;
        state->Before = documentRowText(doc, oi);
    } else {
        auto* comp = dynamic_cast<TWPageObject*>(obj);
        // List items are stored with their list box.
        if (comp && comp->WOType == wotListBoxItem)
            comp = dynamic_cast<TWPageObject*>(comp->Parent);
        if (!comp || comp->IsFromTemplate || !comp->WPage)
            return;
        state->Doc = comp->WPage;
        state->Comp = comp;
        state->Name = comp->WName;
        state->Before = recordText(comp);
    }
    FState = std::move(state);
}

TChangeScope::~TChangeScope()
{
    --scopeDepth;
    if (!FState)
        return;
    State& s = *FState;
    if (!s.Comp) {
        const QString after = documentRowText(s.Doc, s.Item);
        if (after != s.Before && s.Item != oiiName && s.Item != oiiTemplateName)
            UndoStackOf(s.Doc)->push(new TDocumentCommand(s.Doc, s.Item, s.Before, after));
        return;
    }
    // The component may have been deleted meanwhile.
    if (!s.Doc->PageComponents.contains(s.Comp))
        return;
    const QString after = recordText(s.Comp);
    if (after != s.Before || s.Comp->WName != s.Name)
        UndoStackOf(s.Doc)->push(new TComponentCommand(s.Doc, s.Name, s.Before, s.Comp->WName, after));
}

void RecordCreated(TWPageObject*) {}
void RecordDeleting(TWPageObject*) {}

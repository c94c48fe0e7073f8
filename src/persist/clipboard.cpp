/*
 * Copying removes duplicates and nulls from the components, then writes one record or a
 * "components" list tagged with the source project and page. It also gathers the rich text of
 * every copied area into the program's stream and resets the paste counters. Pasting parses the
 * clipboard text with a record reader into the paste target and relinks pasted menus to the menu
 * structures pasted with them. It then shifts the top-level components, restores rich text only if
 * the clipboard still holds this program's copy, shows them, creates template copies and records
 * one undo step. The surface commands read the selected object's editor row first.
 */
#include "persist/clipboard.h"

#include <QHash>
#include <QUndoStack>

#include "base/host.h"
#include "base/tjson.h"
#include "model/menus.h"
#include "model/richarea.h"
#include "model/wobject.h"
#include "pages/componentfactory.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/records.h"
#include "pages/undo.h"
#include "persist/persisttexts.h"

namespace {
const QString FromProjectKey = QStringLiteral("fromProject");
const QString FromPageKey = QStringLiteral("fromPage");
const QString TypeKey = QStringLiteral("type");
const QString ComponentsKey = QStringLiteral("components");
// How much further down and right each paste lands.
constexpr int PasteStep = 5;

// The rich text of comp and of the areas nested in it, in the order of their records.
void collectContents(const TWPageObject* comp, QStringList& contents)
{
    // Depth first, with the area before its children: pasting matches contents by index among the
    // rich areas the reader creates, so this order must match the reader's creation order.
    if (const auto* area = dynamic_cast<const TRichArea*>(comp))
        contents.append(area->ContentToFile());
    if (const QList<TWPageObject*>* children = IncludedComponentsOf(const_cast<TWPageObject*>(comp)))
        for (const TWPageObject* child : *children)
            collectContents(child, contents);
}

// The clipboard may hand the text back with other line ends.
QString withoutReturns(QString text) { return text.remove(QLatin1Char('\r')); }

// After a new copy, the next paste into any open document starts again at the smallest offset.
void restartPasteCounters(TWHTMLWindow* source)
{
    TPrjInfo& prj = Project();
    for (TWHTMLWindow* doc : prj.PageList)
        doc->PasteCount = 0;
    for (TWHTMLWindow* doc : prj.TemplateList)
        doc->PasteCount = 0;
    if (source)
        source->PasteCount = 0;
}

// The active object of js is a record of a kind this program can make.
bool isKnownRecord(const TJSON& js)
{
    QString type;
    TWebObjectType kind = wotPage;
    return js.GetString(TypeKey, type) && KindOfTypeName(type, kind) && HasComponentClass(kind);
}

// Whether pred holds for the record on the clipboard, or for one of the
// records of a "components" list copied together.
template <typename Pred>
bool anyTopRecord(TJSON& js, Pred pred)
{
    // A top-level "type" key means a single record; otherwise the records sit in the "components"
    // array.
    if (js.Content().Find(TypeKey))
        return pred(js);
    if (!js.SetActContainer(jsObjectArray, ComponentsKey))
        return false;
    bool found = false;
    // Stops at the first match; each object entered is left again, so the array and then the root
    // stay active for the caller.
    for (int i = 0; i < js.ActCount() && !found; ++i) {
        if (!js.SetActContainerByIndex(jsObject, i))
            continue;
        found = pred(js);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
    return found;
}

bool isFormRecord(const TJSON& js)
{
    QString type;
    TWebObjectType kind = wotPage;
    return js.GetString(TypeKey, type) && KindOfTypeName(type, kind) && kind == wotForm;
}

// Where a paste goes: the selected form, else the active container. A form
// never goes into a form (that is no HTML): pasted forms land on the page,
// beside the form that is selected.
TWObject* pasteTarget(TWHTMLWindow* doc, TJSON& js)
{
    // Example: a selected form wins over the active container, but if the clipboard holds a form,
    // the target falls back to the page itself.
    TWObject* target = doc->ActContainerComponent ? doc->ActContainerComponent : doc;
    if (doc->ActPageComponent && doc->ActPageComponent->IsContainer)
        target = doc->ActPageComponent;
    if (target != doc && anyTopRecord(js, isFormRecord))
        target = doc;
    return target;
}

void commitInspectorRow(TWHTMLWindow* doc)
{
    if (TWObject* sel = doc->ActPageComponent)
        sel->GetValueEditorItem();
}
}  // namespace

TClipboardStream& ClipboardStream()
{
    static TClipboardStream stream;
    return stream;
}

// Keeps the first occurrence of each component in selection order; an empty result returns false
// and leaves the clipboard and stream untouched.
bool CopyComponents(const QList<TWPageObject*>& comps)
{
    QList<TWPageObject*> list;
    for (TWPageObject* comp : comps)
        if (comp && !list.contains(comp))
            list.append(comp);
    if (list.isEmpty())
        return false;
    TWHTMLWindow* source = list.first()->WPage;
    TJSON js;
    js.AddObject(QString());
    if (list.size() == 1) {
        // A single record carries no fromProject or fromPage keys, so the same-source check at
        // paste compares against empty strings.
        WriteComponentRecord(js, list.first(), true);
    } else {
        js.AddString(FromProjectKey, Project().FileName);
        js.AddString(FromPageKey, source ? source->WName : QString());
        WriteComponentList(js, ComponentsKey, list, true, false);
    }
    js.SetPrevContainer();
    const QString text = js.GetJSONString(true);

    TClipboardStream& stream = ClipboardStream();
    stream.Contents.clear();
    for (const TWPageObject* comp : list)
        collectContents(comp, stream.Contents);
    // Stored without carriage returns, so the comparison at paste still matches after the
    // clipboard changes line ends.
    stream.ClipboardText = withoutReturns(text);
    restartPasteCounters(source);
    // The stream and counters are already updated even when the host fails to write the clipboard.
    return Host().SetClipboardComponents(text);
}

bool HoldsComponents(const QString& text)
{
    // Cheap rejection of text that cannot be a JSON object, before any parsing.
    if (!text.trimmed().startsWith(QLatin1Char('{')))
        return false;
    TJSON js;
    return js.SetJSONString(text) && anyTopRecord(js, isKnownRecord);
}

QList<TWPageObject*> PasteComponents(TWHTMLWindow* doc)
{
    if (!doc)
        return {};
    const QString text = Host().ClipboardComponents();
    TJSON js;
    if (text.trimmed().isEmpty() || !js.SetJSONString(text)) {
        Host().ShowMessage(ptexts::ClipboardReadError);
        return {};
    }
    QString fromProject;
    QString fromPage;
    js.GetString(FromProjectKey, fromProject);
    js.GetString(FromPageKey, fromPage);
    // Only a list copied from this very page of this project gets the extra step.
    const bool sameSource = fromPage == doc->WName && fromProject == Project().FileName;
    TWObject* target = pasteTarget(doc, js);

    TRecordReader reader(doc);
    reader.Pasting = true;
    // Menus pasted together with their structure draw the pasted structure.
    QHash<QString, TWMenuStructure*> structures;
    QList<QPair<TWMenu*, QString>> menus;
    reader.OnRead = [&](TWPageObject* comp, const TJSON& record) {
        QString stored;
        if (auto* structure = dynamic_cast<TWMenuStructure*>(comp)) {
            if (record.GetString(QStringLiteral("name"), stored))
                structures.insert(stored, structure);
        } else if (auto* menu = dynamic_cast<TWMenu*>(comp)) {
            if (record.GetString(QStringLiteral("menuStructure"), stored) && !stored.isEmpty())
                menus.append({menu, stored});
        }
    };
    if (js.Content().Find(TypeKey))
        reader.ReadRecord(js, target);
    else
        reader.ReadList(js, target);
    // Nothing created: no offset, no undo step and the paste counter stays as it is.
    if (reader.Created.isEmpty()) {
        Host().ShowMessage(ptexts::ClipboardReadError);
        return {};
    }
    // A menu is relinked only to a structure pasted in this same paste, found by the name stored
    // in the structure's record.
    for (const auto& [menu, name] : menus)
        if (TWMenuStructure* structure = structures.value(name))
            menu->SetMenuStructure(structure);

    QList<TWPageObject*> top;
    for (TWPageObject* comp : reader.Created)
        if (comp->Parent == target)
            top.append(comp);
    // Example from the source page: the first paste is offset 5, the next 10, then 15; from
    // another page it is 0, 5, 10.
    const int offset = PasteStep * doc->PasteCount + (sameSource ? PasteStep : 0);
    for (TWPageObject* comp : top)
        if (auto* pos = dynamic_cast<TWPosPageObject*>(comp)) {
            pos->WTop += offset;
            pos->WLeft += offset;
        }
    // One paste, one step further: a form pasted with its fields counts once.
    ++doc->PasteCount;

    // The rich text of this program's last copy, if the clipboard still holds it.
    const TClipboardStream& stream = ClipboardStream();
    // next also counts areas that get no content, so the indices stay aligned with the stream.
    const bool ownCopy = stream.ClipboardText == withoutReturns(text);
    int next = 0;
    for (TWPageObject* comp : reader.Created)
        if (auto* area = dynamic_cast<TRichArea*>(comp)) {
            if (ownCopy && next < stream.Contents.size())
                area->ContentFromFile(stream.Contents[next]);
            ++next;
        }

    // Controls are made only for a document that has a view or is visible in design mode.
    if (doc->View || doc->WDesignModeVisible)
        for (TWPageObject* comp : reader.Created)
            comp->Show(doc->ContainerControl(comp->Parent));
    for (TWPageObject* comp : top)
        CreateTemplateCopies(comp);

    QUndoStack* stack = UndoStackOf(doc);
    // Several top-level components are grouped into one macro named by the first one and the
    // count; a single one is its own step.
    const bool macro = top.size() > 1;
    if (macro)
        stack->beginMacro(undotexts::StepText(undotexts::Insert, top.first()->WName, int(top.size())));
    for (TWPageObject* comp : top)
        RecordCreated(comp);
    if (macro)
        stack->endMacro();
    Project().SetModified(doc, true);
    return top;
}

bool CopySelection(TDesignSurface& surface)
{
    const QList<TWPageObject*> comps = surface.Selection();
    if (comps.isEmpty())
        return false;
    commitInspectorRow(surface.Doc);
    return CopyComponents(comps);
}

bool CutSelection(TDesignSurface& surface)
{
    const QList<TWPageObject*> comps = surface.Selection();
    // The cut goes ahead only when the copy was written, so a failed copy deletes nothing.
    if (comps.isEmpty() || !CopySelection(surface))
        return false;
    QUndoStack* stack = UndoStackOf(surface.Doc);
    // The macro turns all deletion steps of the selection into one undoable cut.
    stack->beginMacro(undotexts::StepText(undotexts::Cut, comps.first()->WName, int(comps.size())));
    surface.DeleteSelection();
    stack->endMacro();
    return true;
}

QList<TWPageObject*> PasteIntoSurface(TDesignSurface& surface)
{
    commitInspectorRow(surface.Doc);
    const QList<TWPageObject*> pasted = PasteComponents(surface.Doc);
    if (!pasted.isEmpty())
        surface.SetSelection(pasted);
    return pasted;
}

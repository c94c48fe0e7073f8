#include "pages/records.h"

#include <algorithm>

#include "base/helpers.h"
#include "model/wobject.h"
#include "pages/componentfactory.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/pagetexts.h"
#include "model/richarea.h"
#include "base/tjson.h"

void WriteComponentRecord(TJSON& js, const TWPageObject* comp, bool forClipboard)
{
    if (forClipboard) {
        js.AddString(QStringLiteral("fromProject"), Project().FileName);
        js.AddString(QStringLiteral("fromPage"), comp->WPage ? comp->WPage->WName : QString());
    }
    js.AddString(QStringLiteral("name"), comp->WName);
    const QString type = TypeNameOf(comp->WOType);
    // Kinds without a file form keep only their name (the reader skips them).
    if (type.isEmpty())
        return;
    js.AddString(QStringLiteral("type"), type);
    comp->PutJSON(js, forClipboard);
    if (comp->IsContainer)
        if (const QList<TWPageObject*>* children = IncludedComponentsOf(const_cast<TWPageObject*>(comp)))
            WriteComponentList(js, QStringLiteral("components"), *children, forClipboard, false);
}

void WriteComponentList(TJSON& js, const QString& key, const QList<TWPageObject*>& comps, bool forClipboard,
                        bool skipTemplateCopies)
{
    const auto written = [&](const TWPageObject* comp) { return !(skipTemplateCopies && comp->IsFromTemplate); };
    if (std::none_of(comps.begin(), comps.end(), written)) {
        // An empty list is the one line "components": [] (what the reader
        // takes as an array of unknown kind).
        js.AddStringArray(key);
        js.SetPrevContainer();
        return;
    }
    js.AddObjectArray(key);
    for (const TWPageObject* comp : comps) {
        if (!written(comp))
            continue;
        js.AddObject(QString());
        WriteComponentRecord(js, comp, forClipboard);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
}

TRecordReader::TRecordReader(TWHTMLWindow* doc) : FDoc(doc) {}

void TRecordReader::Insert(TWPageObject* comp, TWObject* parent)
{
    FDoc->PageComponents.insert(qMin(FPageAt++, int(FDoc->PageComponents.size())), comp);
    if (parent == FDoc && !Pasting) {
        FDoc->IncludedComponents.insert(qMin(FIncludedAt++, int(FDoc->IncludedComponents.size())), comp);
    } else if (QList<TWPageObject*>* list = IncludedComponentsOf(parent)) {
        list->append(comp);
    }
    comp->Parent = parent;
}

namespace {
// Every name the records of a component list give, nested ones included.
void collectNames(const TJSONContainer& record, const QString& prefix, QSet<QString>& names, int depth)
{
    const TJSONItem* list = record.Find(u"components");
    if (!list || !list->IsContainer() || depth > TRecordReader::MaxDepth)
        return;
    for (const TJSONItem* element : static_cast<const TJSONContainer*>(list)->Data) {
        if (element->Kind != jsObject)
            continue;
        const auto* child = static_cast<const TJSONContainer*>(element);
        if (const TJSONItem* name = child->Find(u"name"); name && name->Kind == jsString)
            names.insert(prefix + static_cast<const TJSONStandardItem*>(name)->Data.String);
        collectNames(*child, prefix, names, depth + 1);
    }
}

QString nameOf(const TWObject* owner) { return owner ? owner->WName : QString(); }
}  // namespace

TNameIndexScope::TNameIndexScope(TWHTMLWindow* doc) : FDoc(doc)
{
    if (doc->NameIndex)
        return;
    FIndex = std::make_unique<TNameIndex>();
    FIndex->Used.insert(doc->WName);
    for (TWPageObject* c : doc->PageComponents) {
        FIndex->Used.insert(c->WName);
        if (!FIndex->Components.contains(c->WName))
            FIndex->Components.insert(c->WName, c);
    }
    doc->NameIndex = FIndex.get();
}

TNameIndexScope::~TNameIndexScope()
{
    if (FIndex)
        FDoc->NameIndex = nullptr;
}

void TRecordReader::ReadList(TJSON& js, TWObject* parent)
{
    if (Pasting) {
        ReadList(js, parent, 0);
        return;
    }
    // Names are looked up in an index while the list is read: a page of many
    // thousand components loads in time proportional to their number.
    TNameIndexScope names(FDoc);
    FFileNames.clear();
    collectNames(js.ActContainer(), Prefix, FFileNames, 0);
    ReadList(js, parent, 0);
}

QString TRecordReader::UniqueName(const QString& stored)
{
    const TNameIndex* index = FDoc->NameIndex;
    const QString full = Prefix + stored;
    if (!index || !index->Components.contains(full))
        return stored;
    // "Text12" goes on as "Text13", "Navigation" as "Navigation2".
    QString base = stored;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    const int number = stored.mid(base.size()).left(6).toInt();
    for (int n = qMax(2, number + 1);; ++n) {
        const QString name = base + QString::number(n);
        if (!FFileNames.contains(Prefix + name) && !index->Used.contains(Prefix + name))
            return name;
    }
}

void TRecordReader::ReadList(TJSON& js, TWObject* parent, int depth)
{
    const QString key = QStringLiteral("components");
    if (!js.SetActContainer(jsObjectArray, key) && !js.SetActContainer(jsMixedArray, key)) {
        // Any other kind would take every component with it.
        if (js.ActContainer().Find(key)) {
            ++Refused;
            DamagedRecords.append(parent == FDoc ? pagetexts::ListNotArray() : pagetexts::ListNotArrayOf(nameOf(parent)));
        }
        return;
    }
    const int n = js.ActCount();
    if (depth >= MaxDepth && n > 0) {
        TooDeep = true;
        ++Refused;
        js.SetPrevContainer();
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!js.SetActContainerByIndex(jsObject, i)) {
            ++Refused;
            DamagedRecords.append(parent == FDoc ? pagetexts::NotARecord(i + 1)
                                                 : pagetexts::NotARecordOf(i + 1, nameOf(parent)));
            continue;
        }
        ReadOne(js, parent, depth);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
}

TWPageObject* TRecordReader::ReadOne(TJSON& js, TWObject* parent, int depth)
{
    QString type;
    QString name;
    const bool typed = js.GetString(QStringLiteral("type"), type);
    js.GetString(QStringLiteral("name"), name);
    if (!typed && js.ActContainer().Find(u"type")) {
        // A type that is no text names no kind: the record is damaged.
        ++Refused;
        DamagedRecords.append(pagetexts::TypeNotText(name));
        return nullptr;
    }
    TWebObjectType kind = wotPage;
    TWPageObject* comp = nullptr;
    if (KindOfTypeName(type, kind)) {
        comp = NewComponent(kind, FDoc, 0, 0, 0, 0);
        // A kind of the file format this program cannot make yet.
        if (!comp) {
            ++Refused;
            if (!UnknownTypes.contains(type))
                UnknownTypes.append(type);
        }
    } else if (typed) {
        // Records without a type are the kinds that have no file form; a
        // type this program does not know is a component it would lose.
        ++Refused;
        if (!UnknownTypes.contains(type))
            UnknownTypes.append(type);
    }
    if (!comp)
        return nullptr;
    if (Pasting) {
        // A pasted component keeps a name only where nothing else has it.
        if (IsValidWName(name) && FDoc->IsFreeWName(Prefix + name))
            comp->WName = Prefix + name;
    } else if (!IsValidWName(name)) {
        // The name becomes part of side-file paths; a damaged one must not.
        delete comp;
        ++Refused;
        if (OnInvalidName)
            OnInvalidName(name);
        return nullptr;
    } else {
        const QString unique = UniqueName(name);
        if (unique != name) {
            Renamed.append({name, unique});
            if (auto* area = dynamic_cast<TRichArea*>(comp))
                area->NameInFile = name;
        }
        comp->WName = Prefix + unique;
    }
    comp->IsFromTemplate = !FromTemplate.isEmpty();
    comp->FromTemplateName = FromTemplate;
    Insert(comp, parent);
    if (TNameIndex* index = FDoc->NameIndex) {
        index->Used.insert(comp->WName);
        index->Components.insert(comp->WName, comp);
    }
    // List boxes enter their items into PageComponents; keep them next
    // to their list so that the insertion point stays right.
    const int end = FDoc->PageComponents.size();
    if (!comp->GetJSON(js)) {
        // A record whose content cannot be a real component (a table
        // of millions of cells): left out rather than built.
        Damaged.append(name);
        ++Refused;
        FPageAt = qMax(0, FPageAt - 1);
        if (parent == FDoc && !Pasting)
            FIncludedAt = qMax(0, FIncludedAt - 1);
        if (TNameIndex* index = FDoc->NameIndex; index && index->Components.value(comp->WName) == comp)
            index->Components.remove(comp->WName);
        delete comp;
        return nullptr;
    }
    for (int k = end; k < FDoc->PageComponents.size(); ++k) {
        if (TNameIndex* index = FDoc->NameIndex; index && !index->Components.contains(FDoc->PageComponents[k]->WName))
            index->Components.insert(FDoc->PageComponents[k]->WName, FDoc->PageComponents[k]);
        FDoc->PageComponents.move(k, qMin(FPageAt++, k));
    }
    if (!Prefix.isEmpty())
        comp->PrefixReferenceNames(Prefix);
    if (OnRead)
        OnRead(comp, js);
    if (Pasting)
        comp->CutPastedReferences();
    Created.append(comp);
    if (comp->IsContainer)
        ReadList(js, comp, depth + 1);
    return comp;
}

/*
 * Keeps the model of one page or template: its component lists, its inspector rows and the texts
 * and components it takes over from a chain of templates. Edits from the inspector arrive in
 * SetValue, which checks a row's new value, stores it and marks the project modified. A template
 * hands its title, description, author and keywords down to the documents built on it through the
 * pass modes. Creating a component in a template also inserts a prefixed copy into each open
 * dependent, and deleting one removes the matching copies. Show and Hide create and remove the
 * editor tab through the view factory, which, like the side-file loader, is a file-wide pointer
 * installed by its setter.
 */
#include "pages/htmlwindow.h"

#include <QSet>

#include "base/helpers.h"
#include "base/host.h"
#include "model/menus.h"
#include "model/texts.h"
#include "model/viscomp.h"
#include "pages/componentfactory.h"
#include "pages/docview.h"
#include "pages/pagetexts.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"

namespace {
// Null until SetDocumentViewFactory runs; while it is null, Show creates no tab and the destructor
// and Hide have no tab to remove.
TDocumentViewFactory* docViewFactory = nullptr;
// Null means Show loads no side files and ChangeTemplate loads no template copies.
TDocumentFiles* documentFiles = nullptr;
}
TDocumentViewFactory* DocumentViewFactory() { return docViewFactory; }
void SetDocumentViewFactory(TDocumentViewFactory* factory) { docViewFactory = factory; }
void SetDocumentFiles(TDocumentFiles* files) { documentFiles = files; }

namespace {
// Two texts one after the other, with a blank between them where neither
// brings one ("Café am Markt" and "Tabellen" read "Café am Markt Tabellen").
QString joinTexts(const QString& first, const QString& second)
{
    // An empty part, or a blank already at the seam, means no blank is added: "A " and "B" give "A
    // B", and "" and "B" give "B".
    if (first.isEmpty() || second.isEmpty() || first.back().isSpace() || second.front().isSpace())
        return first + second;
    return first + QLatin1Char(' ') + second;
}
}  // namespace

// Combines a document's own text with the text its template passes down. before_text puts the
// passed text first, after_text puts it last, default_text keeps the own text unless it is empty,
// and replace_text drops the own text.
QString CombinePassedText(const QString& own, const QString& passed, TTextPropertyPassMode mode)
{
    switch (mode) {
    case TTextPropertyPassMode::before_text: return joinTexts(passed, own);
    case TTextPropertyPassMode::after_text: return joinTexts(own, passed);
    case TTextPropertyPassMode::default_text: return own.isEmpty() ? passed : own;
    case TTextPropertyPassMode::replace_text: return passed;
    }
    // Reached only for a value outside the four enumerators; the own text then stands unchanged.
    return own;
}

// The list form of CombinePassedText. Lists are concatenated with no blank handling, so own ["a"]
// and passed ["b"] give ["b", "a"] under before_text.
QStringList CombinePassedList(const QStringList& own, const QStringList& passed, TTextPropertyPassMode mode)
{
    switch (mode) {
    case TTextPropertyPassMode::before_text: return passed + own;
    case TTextPropertyPassMode::after_text: return own + passed;
    case TTextPropertyPassMode::default_text: return own.isEmpty() ? passed : own;
    case TTextPropertyPassMode::replace_text: return passed;
    }
    return own;
}

// ---------------------------------------------------------------- TWHTMLWindow

TWHTMLWindow::TWHTMLWindow() : WBGColor(clWhite), WTextColor(clBlack) { IsContainer = true; }

// The flag is set first and the active pointers are cleared before any component is deleted, so
// nothing deleted below is reached through them. Components are taken off the end of each list
// before they are deleted, so each loop ends even when a destructor touches the lists.
TWHTMLWindow::~TWHTMLWindow()
{
    FDestroying = true;
    ActPageComponent = nullptr;
    ActContainerComponent = nullptr;
    while (!IncludedComponents.isEmpty())
        delete IncludedComponents.takeLast();
    // Whatever is left (nothing, unless a list was damaged) is not owned by a container.
    while (!PageComponents.isEmpty())
        delete PageComponents.takeLast();
    if (View && docViewFactory)
        docViewFactory->DestroyDocumentView(this, View);
    View = nullptr;
    // The undo stack kept for this document is dropped last, after every component is gone.
    ForgetUndoStack(this);
}

const QStringList& TWHTMLWindow::WRobots() { return pagetexts::RobotsLabels; }

QString TNameIndex::FreeName(const QString& defaultName)
{
    // n is a reference into Next, so the raised counter is kept per default name. Later calls
    // start after the last number handed out instead of trying the low numbers again.
    int& n = Next[defaultName];
    QString name;
    do
        name = defaultName + QString::number(++n);
    while (Used.contains(name));
    // The name is recorded as used at once, so two calls in a row never return the same name.
    Used.insert(name);
    return name;
}

// The document's own name never counts as free. With a name index, only its Used set is asked;
// without one, the page components are scanned.
bool TWHTMLWindow::IsFreeWName(const QString& testname) const
{
    if (testname == WName)
        return false;
    if (NameIndex)
        return !NameIndex->Used.contains(testname);
    for (const TWPageObject* c : PageComponents)
        if (c->WName == testname)
            return false;
    return true;
}

TWPageObject* TWHTMLWindow::GetPageComponent(const QString& objName) const
{
    if (NameIndex)
        return NameIndex->Components.value(objName);
    for (TWPageObject* c : PageComponents)
        if (c->WName == objName)
            return c;
    return nullptr;
}

// Picks the largest unit that divides s exactly. 7200 is divisible by 60 and 3600 but not by
// 86400, so it reads "2 Stunden". 90 reads "90 Sekunden", and 0 passes every test and reads "0
// Jahre".
QString TWHTMLWindow::ExpireText(quint32 s)
{
    quint32 number = s / 31536000;
    QString unit = QStringLiteral("Jahre");
    if (s % 60 != 0) {
        number = s;
        unit = QStringLiteral("Sekunden");
    } else if (s % 3600 != 0) {
        number = s / 60;
        unit = QStringLiteral("Minuten");
    } else if (s % 86400 != 0) {
        number = s / 3600;
        unit = QStringLiteral("Stunden");
    } else if (s % 31536000 != 0) {
        number = s / 86400;
        unit = QStringLiteral("Tage");
    }
    // "1 Stunde", as the cache-time editor writes it.
    if (number == 1)
        unit.chop(1);
    return QString::number(number) + QLatin1Char(' ') + unit;
}

// Maps the two flags to the four labels. Both flags give r[0], follow alone gives r[3], index
// alone gives r[2] and neither gives r[1]. SetValue's oiiRobots case reverses this mapping.
QString TWHTMLWindow::RobotsText() const
{
    const QStringList& r = WRobots();  // "Ja", "Nein", "Nur aktuelle Seite", "Nur Folgeseiten"
    if (WRobotsFollow && WRobotsIndex)
        return r[0];
    if (WRobotsFollow)
        return r[3];
    if (WRobotsIndex)
        return r[2];
    return r[1];
}

void TWHTMLWindow::SetValueEditor()
{
    TWObject::SetValueEditor();
    AddDocumentRows();
}

void TWHTMLWindow::AddDocumentRows()
{
    AddRow(oiiTitel, pagetexts::RowTitle, WTitle);
    AddRow(oiiDescription, pagetexts::RowDescription, WDescription);
    // The cache row cannot be typed into; it is edited with the time-unit editor, and its text
    // comes back to SetValue in the "number unit" form that ExpireText writes.
    TWObjectinspectorItem* cache = AddRow(oiiExpireSeconds, pagetexts::RowExpire, ExpireText(WExpireSeconds));
    cache->ReadOnly = true;
    cache->ValueEditor = veTimeUnits;
    AddRow(oiiAutor, pagetexts::RowAuthor, WAuthor);
    AddEllipsisRow(oiiKeywords, pagetexts::RowKeywords, WKeywords.join(QStringLiteral(", ")),
                   [this] { KeywordsValueDlg(); });
    AddPickRow(oiiRobots, pagetexts::RowRobots, RobotsText(), &WRobots());
    AddColorRow(oiiBGColor, texts::RowBackground, WBGColor);
    AddColorRow(oiiTextColor, pagetexts::RowPageTextColor, WTextColor);
    TInspectorView& in = Inspector();
    // Row 0 moves to the last row and any other row moves to row 0, so the current row changes
    // whichever row was current, except when the inspector has only one row.
    in.SetCurrentRow(in.CurrentRow() == 0 ? in.RowCount() - 1 : 0);
}

void TWHTMLWindow::KeywordsValueDlg()
{
    TInspectorView& in = Inspector();
    const TWObjectinspectorItem* current = in.CurrentItem();
    // The caption comes from the current row's name, or from the keywords label when no row is
    // current.
    const QString caption = (current ? current->Name : pagetexts::RowKeywords) + texts::EditorSuffix;
    const int row = in.FindRow(oiiKeywords);
    // The row's comma text becomes one keyword per line for the list editor; if the editor is
    // cancelled, nothing changes.
    QStringList lines = CommaTextToList(in.ValueAt(row));
    if (!Host().EditTextList(caption, lines, false))
        return;
    // Blank lines are dropped and the others are trimmed before the keywords are joined back with
    // ", " into the row.
    QStringList trimmed;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            trimmed.append(l.trimmed());
    in.EditValueAt(row, trimmed.join(QStringLiteral(", ")));
    in.SetCurrentRow(row);
    GetValueEditorItem();
}

namespace {
// Matches the first three letters of the unit, so singular and plural both work. Any other unit,
// or none, gives 0, and SetValue refuses the value.
quint32 expireFactor(const QString& unit)
{
    const QString u = unit.left(3);
    if (u == QLatin1String("Sek"))
        return 1;
    if (u == QLatin1String("Min"))
        return 60;
    if (u == QLatin1String("Stu"))
        return 3600;
    if (u == QLatin1String("Tag"))
        return 86400;
    if (u == QLatin1String("Jah"))
        return 31536000;
    return 0;
}
}  // namespace

// Only a template passes texts down; for any other sender nothing happens. Both the text row and
// the pass-mode row refresh the pair, because either one changes what the template passes. The
// passed text is the template's combined text, so a chain of templates combines its texts along
// the way.
void TWHTMLWindow::TakePassedText(TObjectInspectorItem oi, const TWHTMLWindow* from)
{
    const auto* tpl = dynamic_cast<const TWHTMLTemplate*>(from);
    if (!tpl)
        return;
    switch (oi) {
    case oiiTitel:
    case oiiTitlePassMode:
        WTitlePrevPassMode = tpl->WTitlePassMode;
        WTitlePrevRealText = tpl->PassedTitle();
        break;
    case oiiDescription:
    case oiiDescriptionPassMode:
        WDescriptionPrevPassMode = tpl->WDescriptionPassMode;
        WDescriptionPrevRealtext = tpl->PassedDescription();
        break;
    case oiiAutor:
    case oiiAuthorPassMode:
        WAuthorPrevPassMode = tpl->WAuthorPassMode;
        WAuthorPrevRealText = tpl->PassedAuthor();
        break;
    case oiiKeywords:
    case oiiKeywordsPassMode:
        WKeywordsPrevPassMode = tpl->WKeywordsPassMode;
        WKeywordsPrevRealList = tpl->PassedKeywords();
        break;
    default: break;
    }
}

void TWHTMLWindow::SetValue(const QString& sv, TObjectInspectorItem oi, TWHTMLWindow* ParentPage)
{
    // own is true when the edit belongs to this document's rows. Otherwise ParentPage is a
    // template this document is built on, and only the passed texts below react.
    TWObject::SetValue(sv, oi);
    TPrjInfo& prj = Project();
    const bool own = ParentPage == this;
    auto modified = [&] { prj.SetModified(this, true); };

    switch (oi) {
    case oiiName: {
        if (!own || sv == WName)
            return;
        const bool tpl = IsTemplate();
        TInfoList& infos = tpl ? prj.TemplateInfoList : prj.PageInfoList;
        // A new name must be absent from the info list of its kind, unused in this document and
        // valid. The in-use check below runs only for a free name; a name that is not free is
        // reverted, and only a page beeps.
        const bool free = infos.IndexOfName(sv) < 0 && IsFreeWName(sv) && IsValidWName(sv);
        if (tpl && free) {
            const auto* t = static_cast<const TWHTMLTemplate*>(this);
            if (t->IsUsed()) {
                bool byPage = false;
                // Chooses the message: a page uses this template, or, if no page does, another
                // template does.
                for (const auto& line : prj.PageInfoList)
                    byPage = byPage || line.Info->TemplateName == WName;
                Host().ShowMessage(byPage ? pagetexts::TemplateUsedByPage : pagetexts::TemplateUsedByTemplate);
                SetRow(oiiName, WName);
                return;
            }
        }
        if (!free) {
            SetRow(oiiName, WName);
            if (!tpl)
                Host().Beep();
            return;
        }
        // Renames the info entry and its info together, and tells the menu structure about pages,
        // before the list view and WName change, because IndexOfName still looks up the old name
        // here.
        const int i = infos.IndexOfName(WName);
        if (i >= 0) {
            infos[i].Name = sv;
            infos[i].Info->Name = sv;
            if (!tpl)
                TWMenuStructure::PageRenamed(infos[i].Info.get());
        }
        if (prj.ListView)
            prj.ListView->RenameName(tpl, WName, sv);
        WName = sv;
        if (View)
            View->NameChanged();
        modified();
        return;
    }
    case oiiTemplateName:
        if (own && sv != WTemplateName) {
            ChangeTemplate(sv);
            modified();
        }
        return;
    case oiiTitel:
    case oiiDescription:
    case oiiAutor:
    case oiiKeywords:
        if (!own) {
            TakePassedText(oi, ParentPage);
            modified();
            return;
        }
        if (oi == oiiKeywords) {
            const QStringList list = CommaTextToList(sv);
            if (list != WKeywords) {
                WKeywords = list;
                modified();
            }
            return;
        }
        {
            QString& field = oi == oiiTitel ? WTitle : oi == oiiDescription ? WDescription : WAuthor;
            if (field != sv) {
                field = sv;
                modified();
            }
        }
        return;
    case oiiExpireSeconds: {
        if (!own)
            return;
        const QString text = sv.trimmed();
        const int blank = text.indexOf(QLatin1Char(' '));
        bool ok = false;
        // "2 Tage" gives number 2 and factor 86400. Text without a blank has no unit, so its
        // factor is 0 and the value is refused.
        const quint32 number = text.left(blank < 0 ? text.size() : blank).toUInt(&ok);
        const quint32 factor = expireFactor(blank < 0 ? QString() : text.mid(blank + 1).trimmed());
        // The product is checked in 64 bits, so a value that would overflow the 32-bit field is
        // refused. RefuseValue is given the current setting's text.
        if (!ok || factor == 0 || quint64(number) * factor > 0xFFFFFFFFull) {
            RefuseValue(oi, ExpireText(WExpireSeconds));
            return;
        }
        if (number * factor != WExpireSeconds) {
            WExpireSeconds = number * factor;
            modified();
        }
        return;
    }
    case oiiRobots: {
        if (!own)
            return;
        const QStringList& r = WRobots();
        // Reverses RobotsText. Text that matches no label sets both flags false, the same as r[1].
        const bool follow = sv == r[0] || sv == r[3];
        const bool index = sv == r[0] || sv == r[2];
        if (follow != WRobotsFollow || index != WRobotsIndex) {
            WRobotsFollow = follow;
            WRobotsIndex = index;
            modified();
        }
        return;
    }
    case oiiBGColor:
    case oiiTextColor: {
        if (!own)
            return;
        const TColor c = ColorFromRowText(sv);
        TColor& field = oi == oiiBGColor ? WBGColor : WTextColor;
        // A negative colour from ColorFromRowText is ignored, as is the colour already set.
        if (c < 0 || c == field)
            return;
        field = c;
        if (oi == oiiBGColor) {
            if (View)
                View->BackgroundChanged();
        } else {
            // The classic rich-text areas show their text in the page's text colour.
            for (TWPageObject* comp : PageComponents)
                if (comp->WOType == wotText)
                    if (auto* pos = dynamic_cast<TWPosPageObject*>(comp))
                        pos->SetVisComp();
        }
        modified();
        return;
    }
    case oiiDataMenuItem: {
        // Empty text unbinds the data menu item and clears the name stored in the page info.
        if (sv.isEmpty()) {
            WDataMenuItem = nullptr;
            WDataMenuItemTempName.clear();
            if (TPageInfo* info = prj.PageInfoList.InfoOf(WName))
                info->DataMenuItemName.clear();
            return;
        }
        // Takes the first item with that name that is bound to a data source and is not already
        // the current item. If none matches, nothing changes.
        for (TWPageObject* item : WDataMenuItemList) {
            if (!item || item->WName != sv || item == WDataMenuItem || !item->IsBoundToDataSource())
                continue;
            WDataMenuItem = item;
            if (TPageInfo* info = prj.PageInfoList.InfoOf(WName))
                info->DataMenuItemName = item->WName;
            return;
        }
        return;
    }
    case oiiTitlePassMode:
    case oiiDescriptionPassMode:
    case oiiAuthorPassMode:
    case oiiKeywordsPassMode:
        if (own) {
            auto* t = dynamic_cast<TWHTMLTemplate*>(this);
            // The label's position in WPassModeList is cast straight to the enum, so the labels
            // have to be listed in the enum's order. Unknown text, or a document that is not a
            // template, changes nothing.
            const int i = TWHTMLTemplate::WPassModeList().indexOf(sv);
            if (!t || i < 0)
                return;
            const auto mode = TTextPropertyPassMode(i);
            switch (oi) {
            case oiiTitlePassMode: t->WTitlePassMode = mode; break;
            case oiiDescriptionPassMode: t->WDescriptionPassMode = mode; break;
            case oiiAuthorPassMode: t->WAuthorPassMode = mode; break;
            default: t->WKeywordsPassMode = mode; break;
            }
            modified();
            // Dependent documents follow through the propagation to template copies.
        } else {
            TakePassedText(oi, ParentPage);
            modified();
        }
        return;
    default: return;
    }
}

// Follows template names from the nearest template outward; B on A gives [B, A]. An empty name, a
// name not in the template infos, a repeated name or, in a template, its own name stops the walk.
QStringList TWHTMLWindow::TemplateChain() const
{
    QStringList chain;
    const TInfoList& infos = Project().TemplateInfoList;
    QString name = WTemplateName;
    // A damaged chain (a cycle) ends at the first template already in it,
    // the template itself included.
    while (!name.isEmpty() && !chain.contains(name) && !(IsTemplate() && name == WName)) {
        const TPageInfo* info = infos.InfoOf(name);
        if (!info)
            break;
        chain.append(name);
        name = info->TemplateName;
    }
    return chain;
}

// Joins the chain from UpTo (or from its far end, if UpTo is not in it) back to the nearest
// template. With chain [B, A], "A" gives "A_B" and "B" gives "B". An empty chain gives an empty
// path.
QString TWHTMLWindow::GetPrevPath(const QString& UpTo) const
{
    const QStringList chain = TemplateChain();
    if (chain.isEmpty())
        return QString();
    int k = chain.indexOf(UpTo);
    if (k < 0)
        k = int(chain.size()) - 1;
    QStringList path;
    for (int i = k; i >= 0; --i)
        path.append(chain[i]);
    return path.join(QLatin1Char('_'));
}

QString TWHTMLWindow::CombinedTitle() const
{
    // Without a template, the own title stands alone. The same holds for the three combinations
    // below.
    return WTemplateName.isEmpty() ? WTitle : CombinePassedText(WTitle, WTitlePrevRealText, WTitlePrevPassMode);
}

QString TWHTMLWindow::CombinedDescription() const
{
    return WTemplateName.isEmpty() ? WDescription
                                   : CombinePassedText(WDescription, WDescriptionPrevRealtext, WDescriptionPrevPassMode);
}

QString TWHTMLWindow::CombinedAuthor() const
{
    return WTemplateName.isEmpty() ? WAuthor : CombinePassedText(WAuthor, WAuthorPrevRealText, WAuthorPrevPassMode);
}

QStringList TWHTMLWindow::CombinedKeywords() const
{
    return WTemplateName.isEmpty() ? WKeywords
                                   : CombinePassedList(WKeywords, WKeywordsPrevRealList, WKeywordsPrevPassMode);
}

// The document's own control is the tab's surface, which is null while there is no tab. A form's
// control is its VisComp.
TVisComp* TWHTMLWindow::ContainerControl(TWObject* container) const
{
    if (container == this)
        return View ? View->Surface() : nullptr;
    return container ? container->VisComp : nullptr;
}

void TWHTMLWindow::InsertComponent(TWPageObject* comp, TWObject* container, int pageIndex)
{
    // An index outside 0 to size, a negative one included, appends the component.
    if (pageIndex < 0 || pageIndex > PageComponents.size())
        PageComponents.append(comp);
    else
        PageComponents.insert(pageIndex, comp);
    if (QList<TWPageObject*>* list = IncludedComponentsOf(container))
        list->append(comp);
    comp->Parent = container;
    // A component gets a control only while the document is in design mode or has a tab.
    if (WDesignModeVisible || View)
        comp->Show(ContainerControl(container));
}

TWPageObject* TWHTMLWindow::CreateComponent(TWebObjectType kind, TWObject* container, int left, int top,
                                            int width, int height, bool select)
{
    TWPageObject* comp = NewComponent(kind, this, height, width, top, left);
    if (!comp)
        return nullptr;
    comp->IsFromTemplate = false;
    InsertComponent(comp, container);
    // A new component is a change of the document (it is saved with it).
    Project().SetModified(this, true);
    if (select) {
        if (comp->IsContainer)
            ActContainerComponent = comp;
        comp->SetValueEditor();
        WOClaspPaint();
    }

    // Each open dependent gets a copy named with its path to this template. A page built on B,
    // which is built on template A, gets "A_B_" plus the name. A component in a form goes into the
    // dependent's copy of that form, and a dependent lacking that copy is skipped.
    if (auto* tpl = dynamic_cast<TWHTMLTemplate*>(this)) {
        for (TWHTMLWindow* dep : tpl->GetOpenDependentTemplatesAndPages()) {
            const QString prefix = dep->GetPrevPath(WName) + QLatin1Char('_');
            TWObject* depContainer = container == this ? static_cast<TWObject*>(dep)
                                                       : dep->GetPageComponent(prefix + container->WName);
            if (!depContainer)
                continue;
            TWPageObject* copy = NewComponent(kind, dep, height, width, top, left);
            if (!copy)
                continue;
            copy->IsFromTemplate = true;
            copy->FromTemplateName = WName;
            copy->WName = prefix + comp->WName;
            copy->CopyPropertiesFrom(comp);
            dep->InsertTemplateCopy(copy, depContainer, WName);
        }
    }
    return comp;
}

void TWHTMLWindow::InsertTemplateCopy(TWPageObject* copy, TWObject* container, const QString& fromTemplate)
{
    // Copies stay in front of the document's own components, after the copies
    // already taken over from the same template, as loading the file would order them.
    auto afterCopies = [&](const QList<TWPageObject*>& list) {
        // Places the copy after the last copy from the same template. With no such copy, it goes
        // after the leading run of template copies: [A1, A2, Own] gives position 2 both for a
        // further copy from A and for a first copy from another template.
        int pos = 0;
        for (int i = 0; i < list.size(); ++i)
            if (list[i]->IsFromTemplate && list[i]->FromTemplateName == fromTemplate)
                pos = i + 1;
        if (pos == 0)
            for (int i = 0; i < list.size() && list[i]->IsFromTemplate; ++i)
                pos = i + 1;
        return pos;
    };
    PageComponents.insert(afterCopies(PageComponents), copy);
    if (QList<TWPageObject*>* list = IncludedComponentsOf(container))
        list->insert(afterCopies(*list), copy);
    copy->Parent = container;
    if (WDesignModeVisible || View)
        copy->Show(ContainerControl(container));
}

void TWHTMLWindow::DeleteComponent(TWPageObject* delObj)
{
    if (!delObj)
        return;
    // A template first removes its copies in every loaded document. A direct dependent's copy is
    // named template_name. A successor template's dependents hold names ending in successor_name,
    // and there the first match is deleted. Template dependents run this same method, so the
    // removal continues down their chains.
    if (auto* tpl = dynamic_cast<TWHTMLTemplate*>(this)) {
        TPrjInfo& prj = Project();
        auto dependents = [&](const QString& tplName) {
            QList<TWHTMLWindow*> docs;
            for (TWHTMLWindow* p : prj.PageList)
                if (p->WTemplateName == tplName)
                    docs.append(p);
            for (TWHTMLWindow* t : prj.TemplateList)
                if (t->WTemplateName == tplName)
                    docs.append(t);
            return docs;
        };
        const QString ownSuffix = WName + QLatin1Char('_') + delObj->WName;
        for (TWHTMLWindow* doc : dependents(WName))
            doc->DeleteComponent(doc->GetPageComponent(ownSuffix));
        for (const QString& succ : tpl->GetSuccessorTemplates()) {
            const QString suffix = succ + QLatin1Char('_') + delObj->WName;
            for (TWHTMLWindow* doc : dependents(succ)) {
                for (TWPageObject* c : doc->PageComponents) {
                    if (c->WName.endsWith(suffix)) {
                        doc->DeleteComponent(c);
                        break;
                    }
                }
            }
        }
    }
    // The document takes over as the active component before the selected one is deleted.
    if (ActPageComponent == delObj)
        ActPageComponent = this;
    delete delObj;
}

void TWHTMLWindow::DeleteActComponent()
{
    auto* comp = dynamic_cast<TWPageObject*>(ActPageComponent);
    // Only a page component can be deleted; with the document itself selected, nothing happens.
    if (!comp || ActPageComponent == this)
        return;
    // The document is selected before the component goes, and the deletion is handed to
    // DeleteComponentsRecorded as a list of one.
    SelectDocument();
    DeleteComponentsRecorded(this, {comp});
}

void TWHTMLWindow::SelectDocument()
{
    ActPageComponent = this;
    ActContainerComponent = this;
    // The rows are rebuilt only when this is the project's active document, or when the inspector
    // shows no object.
    if (Project().ActPageObject == this || Inspector().ShownObject() == nullptr)
        SetValueEditor();
    WOClaspPaint();
}

void TWHTMLWindow::WOClaspPaint() const
{
    if (View)
        View->ClaspPaint();
}

void TWHTMLWindow::Show(bool onlyTemplates)
{
    TPrjInfo& prj = Project();
    // A full show creates the tab if it is missing, makes the document active and activates its
    // tab. onlyTemplates skips all of this and handles only the template copies.
    if (!onlyTemplates) {
        PasteCount = 0;
        if (!View)
            if (TDocumentViewFactory* factory = DocumentViewFactory())
                View = factory->CreateDocumentView(this);
        WDesignModeVisible = true;
        ActPageComponent = this;
        if (!ActContainerComponent)
            ActContainerComponent = this;
        prj.ActPageObject = this;
        if (View)
            View->Activate();
    }
    int ownCount = 0;
    for (TWPageObject* comp : PageComponents) {
        // Counts the own components that a copies-only show passes over; the code after the
        // existing comment relies on this count.
        if (onlyTemplates && !comp->IsFromTemplate) {
            ++ownCount;
            continue;
        }
        if (documentFiles)
            documentFiles->LoadSideFile(comp);
    }
    ShowComponents(onlyTemplates);
    // The document's own components follow the copies in the list; they stay
    // above the copies that were just shown.
    if (onlyTemplates)
        for (int i = PageComponents.size() - ownCount; i < PageComponents.size(); ++i)
            if (TVisComp* vc = PageComponents[i]->VisComp)
                vc->BringToFront();
}

void TWHTMLWindow::Hide()
{
    // The controls are deleted first, while the tab they lie on still exists.
    RemoveVisCompsFromEditor(false);
    WDesignModeVisible = false;
    if (View && docViewFactory)
        docViewFactory->DestroyDocumentView(this, View);
    View = nullptr;
    TPrjInfo& prj = Project();
    // The editor activates the neighbouring tab and shows its rows.
    if (prj.ActPageObject == this)
        prj.ActPageObject = nullptr;
}

void TWHTMLWindow::ShowComponents(bool onlyTemplates)
{
    for (TWPageObject* comp : PageComponents) {
        if (onlyTemplates && !comp->IsFromTemplate)
            continue;
        // List box items are passed over here and get no control from this loop.
        if (comp->WOType == wotListBoxItem)
            continue;
        comp->Show(ContainerControl(comp->Parent));
    }
}

void TWHTMLWindow::RemoveVisCompsFromEditor(bool onlyFromTemplates)
{
    // Deletes only the controls and keeps the components, walking back to front; onlyFromTemplates
    // limits this to template copies.
    for (int i = PageComponents.size() - 1; i >= 0; --i) {
        TWPageObject* comp = PageComponents[i];
        if (onlyFromTemplates && !comp->IsFromTemplate)
            continue;
        delete comp->VisComp;
        comp->VisComp = nullptr;
    }
}

void TWHTMLWindow::RemoveTemplateCopies()
{
    // A selected template copy hands the selection to the document before the copies are deleted.
    if (auto* sel = dynamic_cast<TWPageObject*>(ActPageComponent); sel && sel->IsFromTemplate)
        ActPageComponent = this;
    for (int i = IncludedComponents.size() - 1; i >= 0; --i) {
        // Deleting one copy can take more than one entry out of the list, so the index is checked
        // again before it is used.
        if (i >= IncludedComponents.size())
            continue;
        TWPageObject* comp = IncludedComponents[i];
        if (comp->IsFromTemplate)
            delete comp;
    }
}

void TWHTMLWindow::ChangeTemplate(const QString& newTemplateName)
{
    // The old copies go even when the name stays the same; the same name then reloads them, which
    // is how dependents rebuild below.
    if (!WTemplateName.isEmpty())
        RemoveTemplateCopies();
    if (newTemplateName != WTemplateName) {
        WTemplateName = newTemplateName;
        // The info entry of the right kind keeps the new template name.
        TInfoList& infos = IsTemplate() ? Project().TemplateInfoList : Project().PageInfoList;
        if (TPageInfo* info = infos.InfoOf(WName))
            info->TemplateName = newTemplateName;
    }
    if (!newTemplateName.isEmpty()) {
        if (documentFiles)
            documentFiles->LoadTemplateCopies(this);
        Show(true);
    } else {
        // Without a template, nothing is passed down any more, so the stored passed texts are
        // cleared.
        WTitlePrevRealText.clear();
        WDescriptionPrevRealtext.clear();
        WAuthorPrevRealText.clear();
        WKeywordsPrevRealList.clear();
    }
    if (IsTemplate()) {
        // Documents built on this template rebuild their copies.
        TPrjInfo& prj = Project();
        // The loops walk copies of the project's lists, and each dependent is given this
        // template's own name, which rebuilds its copies.
        const QList<TWHTMLPage*> pages = prj.PageList;
        for (TWHTMLPage* p : pages)
            if (p != this && p->WTemplateName == WName)
                p->ChangeTemplate(WName);
        const QList<TWHTMLTemplate*> templates = prj.TemplateList;
        for (TWHTMLTemplate* t : templates)
            if (t != this && t->WTemplateName == WName)
                t->ChangeTemplate(WName);
    }
}

// ---------------------------------------------------------------- TWHTMLPage

TWHTMLPage::TWHTMLPage()
{
    DefaultName = QStringLiteral("Seite");
    // A new page takes the next free page name from the project.
    WName = Project().GetFreePageWName();
    WOType = wotPage;
}

void TWHTMLPage::SetValueEditor()
{
    TWHTMLWindow::SetValueEditor();
    // The empty first entry means no template. A template name missing from the list is shown as
    // empty.
    WTemplateNameList = QStringList{QString()};
    for (const auto& line : Project().TemplateInfoList)
        WTemplateNameList.append(line.Name);
    AddPickRow(oiiTemplateName, pagetexts::RowTemplate,
               WTemplateNameList.contains(WTemplateName) ? WTemplateName : QString(), &WTemplateNameList);
    FDataMenuItemNames.clear();
    // The names run parallel to WDataMenuItemList; a null item gets an empty name.
    for (const TWPageObject* item : WDataMenuItemList)
        FDataMenuItemNames.append(item ? item->WName : QString());
    AddPickRow(oiiDataMenuItem, pagetexts::RowDataMenu, WDataMenuItem ? WDataMenuItem->WName : QString(),
               &FDataMenuItemNames);
    Inspector().HideValueEditors();
}

// ---------------------------------------------------------------- TWHTMLTemplate

TWHTMLTemplate::TWHTMLTemplate()
{
    DefaultName = QStringLiteral("Vorlage");
    // A new template takes the next free template name from the project.
    WName = Project().GetFreeTemplateWName();
    WOType = wotTemplate;
}

const QStringList& TWHTMLTemplate::WPassModeList() { return texts::PassModeLabels; }

QString TWHTMLTemplate::PassedTitle() const { return CombinedTitle(); }
QString TWHTMLTemplate::PassedDescription() const { return CombinedDescription(); }
QString TWHTMLTemplate::PassedAuthor() const { return CombinedAuthor(); }
QStringList TWHTMLTemplate::PassedKeywords() const { return CombinedKeywords(); }

// Looks at the info lists, so documents that are not loaded count too.
bool TWHTMLTemplate::IsUsed() const
{
    const TPrjInfo& prj = Project();
    for (const auto& line : prj.PageInfoList)
        if (line.Info->TemplateName == WName)
            return true;
    for (const auto& line : prj.TemplateInfoList)
        if (line.Info->TemplateName == WName)
            return true;
    return false;
}

void TWHTMLTemplate::SetValueEditor()
{
    TWHTMLWindow::SetValueEditor();
    TInspectorView& in = Inspector();
    // A template in use keeps its name: the name row becomes read-only.
    if (IsUsed())
        if (TWObjectinspectorItem* name = in.ItemAt(in.FindRow(oiiName)))
            name->ReadOnly = true;
    // Leaving out the template itself and its successors means that picking a template can never
    // make a cycle.
    const QStringList successors = GetSuccessorTemplates();
    WTemplateNameList = QStringList{QString()};
    for (const auto& line : Project().TemplateInfoList)
        if (line.Name != WName && !successors.contains(line.Name))
            WTemplateNameList.append(line.Name);
    AddPickRow(oiiTemplateName, pagetexts::RowTemplate,
               WTemplateNameList.contains(WTemplateName) ? WTemplateName : QString(), &WTemplateNameList);
    const QStringList& modes = WPassModeList();
    // QStringList::value gives an empty label for a mode outside the list.
    AddPickRow(oiiTitlePassMode, pagetexts::RowTitlePassMode, modes.value(int(WTitlePassMode)), &modes);
    AddPickRow(oiiDescriptionPassMode, pagetexts::RowDescriptionPassMode,
               modes.value(int(WDescriptionPassMode)), &modes);
    AddPickRow(oiiAuthorPassMode, pagetexts::RowAuthorPassMode, modes.value(int(WAuthorPassMode)), &modes);
    AddPickRow(oiiKeywordsPassMode, pagetexts::RowKeywordsPassMode, modes.value(int(WKeywordsPassMode)), &modes);
    in.HideValueEditors();
}

// A breadth-first walk over the template infos for every template that builds on this one,
// directly or through others. The template itself is skipped, and each name is taken once, so a
// cycle ends the walk.
QStringList TWHTMLTemplate::GetSuccessorTemplates() const
{
    QStringList result;
    QStringList queue{WName};
    const TInfoList& infos = Project().TemplateInfoList;
    while (!queue.isEmpty()) {
        const QString current = queue.takeFirst();
        for (const auto& line : infos) {
            if (line.Info->TemplateName == current && line.Name != WName && !result.contains(line.Name)) {
                result.append(line.Name);
                queue.append(line.Name);
            }
        }
    }
    return result;
}

QList<TWHTMLWindow*> TWHTMLTemplate::GetOpenDependentTemplatesAndPages() const
{
    const TPrjInfo& prj = Project();
    QList<const TWHTMLWindow*> sources{this};
    QList<TWHTMLWindow*> result;
    // sources grows while it is walked, so the templates found are searched in turn; the templates
    // come first in the result, then the pages.
    for (int i = 0; i < sources.size(); ++i) {
        for (TWHTMLTemplate* t : prj.TemplateList) {
            if (t != this && t->WTemplateName == sources[i]->WName && !result.contains(t)) {
                result.append(t);
                sources.append(t);
            }
        }
    }
    // Every page built on this template, or on one of its dependent templates, follows.
    for (const TWHTMLWindow* src : sources)
        for (TWHTMLPage* p : prj.PageList)
            if (p->WTemplateName == src->WName)
                result.append(p);
    return result;
}

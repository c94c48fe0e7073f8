/*
 * Models menu structures, which are ordered lists of entries with a text, a nesting level and a
 * target page, and the menus that display them. A structure keeps the menus linked to it, and each
 * menu keeps a back pointer to its structure, or a pending name when no structure of that name was
 * found yet; ResolveReferences and the structure's own reading fill in that link later. Entries
 * are edited in a dialog and committed as one undo step, and levels are clamped when read.
 * Vertical, horizontal and breadcrumb menus derive a design grid (DrawMenuText) and a page look
 * (PageLook) from the entries, using MenuPathTo and VerticalMenuVisibility to find the current
 * page's branch.
 */
#include "menus.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <climits>
#include <functional>
#include <QGuiApplication>
#include <QScreen>

#include "base/csstext.h"
#include "base/fonts.h"
#include "base/helpers.h"
#include "base/host.h"
#include "componenttexts.h"
#include "jsonio.h"
#include "menutexts.h"
#include "menutree.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "texts.h"

using namespace jsonio;

// ---------------------------------------------------------------- entries

TMenuEntry TMenuEntry::ToPage(const QString& text, int level, const QString& pageName)
{
    TMenuEntry e;
    e.Text = text;
    e.Level = level;
    e.PageName = pageName;
    // Page stays null when no page info has that name; PageName is kept, so TargetName still
    // answers and Target repeats the lookup.
    e.Page = Project().PageInfoList.InfoOf(pageName);
    return e;
}

QString TMenuEntry::TargetName() const { return Page ? Page->Name : PageName; }

TPageInfo* TMenuEntry::Target() const { return Page ? Page : Project().PageInfoList.InfoOf(PageName); }

QList<TMenuEntry> MenuLevelsClamped(QList<TMenuEntry> entries)
{
    // Each level may be at most one deeper than the level before it, and the first entry is at
    // most level 0. For example, levels 0, 3, 1, -2 become 0, 1, 1, 0.
    int allowed = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const int level = entries.at(i).Level;
        if (level < 0 || level > allowed)
            entries[i].Level = qBound(0, level, allowed);
        allowed = entries.at(i).Level + 1;
    }
    return entries;
}

QList<int> MenuPathTo(const QList<TMenuEntry>& entries, int entry)
{
    QList<int> path;
    if (entry < 0 || entry >= entries.size())
        return path;
    path.prepend(entry);
    // The path goes backwards and takes each earlier entry that is shallower than the last one
    // taken, which gives the ancestors. For levels 0, 1, 1, 2 and entry 3, the result is [0, 2,
    // 3].
    int last = entries[entry].Level;
    for (int i = entry - 1; i >= 0 && last > 0; --i) {
        if (entries[i].Level < last) {
            path.prepend(i);
            last = entries[i].Level;
        }
    }
    return path;
}

QString CopyPrefixOf(const TWPageObject* comp)
{
    // Components from a template look names up with the prefix that GetPrevPath gives for the
    // template name plus an underscore; all other components use no prefix.
    if (!comp->IsFromTemplate || comp->FromTemplateName.isEmpty() || !comp->WPage)
        return QString();
    return comp->WPage->GetPrevPath(comp->FromTemplateName) + QLatin1Char('_');
}

// ---------------------------------------------------------------- TWMenuStructure

TWMenuStructure::TWMenuStructure(TWHTMLWindow* pg, int y, int x) : TWPosPageObject(pg, y, x)
{
    InitName(QStringLiteral("Menuestruktur"), wotMenuStructure);
    if (WPage)
        WPage->WMenuStructureList.append(this);
}

TWMenuStructure::~TWMenuStructure()
{
    // Menus are unlinked before the structure leaves its page's list.
    ClearNext();
    ClearSelf();
}

void TWMenuStructure::ClearNext()
{
    // This works on a copy, empties the list first and clears each menu's back pointer before its
    // Clear, so the menu does not unlink itself from the list being walked.
    const QList<TWMenu*> menus = WMenuObjects;
    WMenuObjects.clear();
    for (TWMenu* menu : menus) {
        if (menu->WMenuStructure == this)
            menu->WMenuStructure = nullptr;
        menu->Clear();
    }
}

void TWMenuStructure::ClearSelf()
{
    if (WPage)
        WPage->WMenuStructureList.removeAll(this);
}

void TWMenuStructure::Clear()
{
    WPages.clear();
    ClearNext();
    TWPosPageObject::Clear();
}

namespace {
// Every menu structure of the open documents.
void forEachOpenStructure(const std::function<void(TWMenuStructure*)>& visit)
{
    TPrjInfo& prj = Project();
    QList<TWHTMLWindow*> docs(prj.PageList.begin(), prj.PageList.end());
    for (TWHTMLTemplate* t : prj.TemplateList)
        docs.append(t);
    // The static_cast relies on WMenuStructureList holding menu structures, as the constructor
    // adds them there.
    for (TWHTMLWindow* doc : docs)
        for (TWPageObject* obj : doc->WMenuStructureList)
            visit(static_cast<TWMenuStructure*>(obj));
}
}  // namespace

void TWMenuStructure::ForgetPageInfo(const TPageInfo* info)
{
    // Entries that point at this page info fall back to its name, so TargetName and Target keep
    // working without the pointer.
    forEachOpenStructure([info](TWMenuStructure* s) {
        for (TMenuEntry& e : s->WPages) {
            if (e.Page == info) {
                e.PageName = info->Name;
                e.Page = nullptr;
            }
        }
    });
}

void TWMenuStructure::PageRenamed(const TPageInfo* info)
{
    // Entries hold the page info, so the new name is written on the next save. The page is marked
    // modified once per structure, and copies from a template are skipped.
    forEachOpenStructure([info](TWMenuStructure* s) {
        if (s->IsFromTemplate)
            return;
        for (const TMenuEntry& e : s->WPages) {
            if (e.Page == info) {
                Project().SetModified(s->WPage, true);
                return;
            }
        }
    });
}

QList<const TMenuEntry*> TWMenuStructure::EntriesWithoutPage() const
{
    QList<const TMenuEntry*> missing;
    // These pointers into WPages stay valid only until WPages changes.
    for (const TMenuEntry& e : WPages)
        if (!e.Target())
            missing.append(&e);
    return missing;
}

int TWMenuStructure::EntryOfPage(const QString& pageName, int from) const
{
    // A negative start counts as 0. TrailText calls this repeatedly with i + 1 to visit every
    // entry of a page.
    for (int i = qMax(0, from); i < WPages.size(); ++i)
        if (WPages[i].TargetIs(pageName))
            return i;
    return -1;
}

int TWMenuStructure::HighestLevel() const
{
    int level = 0;
    for (const TMenuEntry& e : WPages)
        level = qMax(level, e.Level);
    return level;
}

QString TWMenuStructure::MenuItemsRowText() const
{
    QString s;
    for (const TMenuEntry& e : WPages) {
        // The check comes before each entry, so the text can end well past 20 characters, with no
        // mark. Home, Products, Contact us, About gives "Home, Products, Contact us", because the
        // check sees 26 characters.
        if (s.size() > 20)
            break;
        if (!s.isEmpty())
            s += QStringLiteral(", ");
        s += e.Text;
    }
    return s;
}

QString TWMenuStructure::MenuItemsDialogText() const
{
    QString s;
    for (const TMenuEntry& e : WPages) {
        // Unlike the row text, the cut is marked: the same entries give "Home, Products, Contact
        // us...". A list that runs out just after passing 20 characters gets no dots.
        if (s.size() >= 20) {
            s += QStringLiteral("...");
            break;
        }
        if (!s.isEmpty())
            s += QStringLiteral(", ");
        s += e.Text;
    }
    return s;
}

void TWMenuStructure::SetValueEditor()
{
    TWPosPageObject::SetValueEditor();
    // The ellipsis button of this row opens MenuStructureDlg.
    AddEllipsisRow(oiiMenuItems, mtexts::RowMenuItems, MenuItemsRowText(), [this] { MenuStructureDlg(); });
}

void TWMenuStructure::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPosPageObject::SetValue(sv, oi);
    if (oi == oiiMenuItems)
        RedrawMenus();
}

void TWMenuStructure::RedrawMenus() const
{
    for (TWMenu* menu : WMenuObjects)
        menu->SetVisComp();
}

void TWMenuStructure::TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi)
{
    if (oi != oiiMenuItems)
        return;
    if (const auto* s = dynamic_cast<const TWMenuStructure*>(original))
        WPages = s->WPages;
}

void TWMenuStructure::MenuStructureDlg()
{
    // Without any page there is nothing an entry could point at, so the dialog does not open.
    if (Project().PageInfoList.IsEmpty())
        return;
    TMenuTree tree(WPages);
    // The dialog edits a copy of the entries; cancelling leaves WPages untouched.
    if (!Host().EditMenuStructure(tree))
        return;
    // One undo step for the new entries and everything the commit does.
    TChangeScope undoStep(this);
    const QList<TMenuEntry> entries = tree.Entries();
    // The comparison must come before the assignment.
    const bool changed = entries != WPages;
    WPages = entries;
    TInspectorView& in = Inspector();
    if (IsShownInInspector()) {
        const int row = in.FindRow(oiiMenuItems);
        // SetValueAt also counts the text as committed, so the row shows the dialog text without
        // starting another commit.
        in.SetValueAt(row, MenuItemsDialogText());
        in.SetCurrentRow(row);
    }
    // Confirming the same entries is no change of the page.
    if (!changed)
        return;
    // This flag sends the following GetValueEditorItem into the commit branch below.
    WDirectModified = true;
    GetValueEditorItem();
}

void TWMenuStructure::GetValueEditorItem()
{
    // Ordinary inspector commits, and every commit in a template copy, go to the base class.
    if (!WDirectModified || IsFromTemplate) {
        TWPosPageObject::GetValueEditorItem();
        return;
    }
    WDirectModified = false;
    // Redraws the menus, gives the entries to the copies and marks the page modified.
    GetValueEditorItem2(MenuItemsDialogText(), oiiMenuItems);
}

bool TWMenuStructure::GetJSON(TJSON& js)
{
    TWPosPageObject::GetJSON(js);
    // Any array counts: an empty one is written as "items": [].
    const TJSONItem* items = js.ActContainer().Find(u"items");
    // Only a present array replaces the entries; a missing key or an object keeps them. PutJSON
    // writes an empty list as a string array, which is why any array kind is accepted.
    if (items && items->IsContainer() && items->Kind != jsObject) {
        WPages.clear();
        // A missing text, level or page is read as an empty string or 0.
        ForEachObject(js, QStringLiteral("items"), [&](int) {
            QString text;
            QString page;
            int level = 0;
            js.GetString(QStringLiteral("text"), text);
            js.GetInteger(QStringLiteral("level"), level);
            js.GetString(QStringLiteral("page"), page);
            WPages.append(TMenuEntry::ToPage(text, level, page));
        });
        WPages = MenuLevelsClamped(WPages);
    }
    // Menus that lost their link to this structure (it was deleted and comes
    // back by undo) take it up again; menus being read find it by name.
    QStringList menus;
    js.GetStringList(QStringLiteral("menuList"), menus);
    if (WPage) {
        const QString prefix = CopyPrefixOf(this);
        for (const QString& name : menus) {
            // In a template copy the listed names carry the copy's prefix.
            auto* menu = dynamic_cast<TWMenu*>(WPage->GetPageComponent(prefix + name));
            // Menus that are already linked, or are waiting for a name of their own, are left
            // alone.
            if (menu && !menu->WMenuStructure && menu->WMenuStructureTempName.isEmpty())
                menu->SetMenuStructure(this);
        }
    }
    RedrawMenus();
    return true;
}

void TWMenuStructure::PutJSON(TJSON& js, bool) const
{
    js.AddInteger(QStringLiteral("top"), WTop);
    js.AddInteger(QStringLiteral("left"), WLeft);
    // This array is read back as an empty entry list.
    if (WPages.isEmpty()) {
        js.AddStringArray(QStringLiteral("items"));
        js.SetPrevContainer();
    } else {
        js.AddObjectArray(QStringLiteral("items"));
        for (const TMenuEntry& e : WPages) {
            js.AddObject(QString());
            js.AddString(QStringLiteral("text"), e.Text);
            js.AddInteger(QStringLiteral("level"), e.Level);
            js.AddString(QStringLiteral("page"), e.TargetName());
            js.SetPrevContainer();
        }
        js.SetPrevContainer();
    }
    // In the order the menus have on the page: the order they were linked
    // in depends on what was read first, and the file would change with
    // every save.
    QList<const TWMenu*> menus(WMenuObjects.begin(), WMenuObjects.end());
    if (WPage && menus.size() > 1) {
        QHash<const TWPageObject*, int> position;
        for (int i = 0; i < WPage->PageComponents.size(); ++i)
            position.insert(WPage->PageComponents[i], i);
        // Components not found on the page sort last with INT_MAX, and stable_sort keeps their
        // linking order.
        std::stable_sort(menus.begin(), menus.end(), [&](const TWMenu* a, const TWMenu* b) {
            return position.value(a, INT_MAX) < position.value(b, INT_MAX);
        });
    }
    QStringList names;
    for (const TWMenu* m : menus)
        names.append(m->WName);
    PutStringArray(js, QStringLiteral("menuList"), names);
}

// ---------------------------------------------------------------- TWMenu

TWMenu::TWMenu(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x) {}

TWMenu::~TWMenu()
{
    if (WMenuStructure)
        ClearFromPrev(WMenuStructure);
}

void TWMenu::ClearFromPrev(TWPosPageObject* prev)
{
    // The menu is removed from the given structure even if it is not its own; the back pointer is
    // cleared only when it matches.
    if (auto* s = dynamic_cast<TWMenuStructure*>(prev))
        s->WMenuObjects.removeAll(this);
    if (WMenuStructure == prev)
        WMenuStructure = nullptr;
}

void TWMenu::Clear()
{
    if (WMenuStructure)
        ClearFromPrev(WMenuStructure);
    // A pending name is dropped as well, so the cleared menu draws no entries.
    WMenuStructureTempName.clear();
    SetVisComp();
    TWPlaceableRectTextObject::Clear();
}

void TWMenu::SetMenuStructure(TWMenuStructure* structure)
{
    // The pending name is cleared even when the structure is already linked.
    WMenuStructureTempName.clear();
    if (structure == WMenuStructure)
        return;
    if (WMenuStructure)
        WMenuStructure->WMenuObjects.removeAll(this);
    WMenuStructure = structure;
    // The contains check keeps a menu from being listed twice.
    if (structure && !structure->WMenuObjects.contains(this))
        structure->WMenuObjects.append(this);
    SetVisComp();
}


void TWMenu::LinkByName(const QString& name)
{
    if (name.isEmpty()) {
        SetMenuStructure(nullptr);
        return;
    }
    TWMenuStructure* found = nullptr;
    if (WPage)
        found = dynamic_cast<TWMenuStructure*>(WPage->GetPageComponent(CopyPrefixOf(this) + name));
    SetMenuStructure(found);
    // The pending name is set after SetMenuStructure, which clears it.
    if (!found)
        WMenuStructureTempName = name;
}

void TWMenu::PrefixReferenceNames(const QString& prefix)
{
    // Only a name still waiting for its structure gets the prefix.
    if (!WMenuStructureTempName.isEmpty())
        WMenuStructureTempName = prefix + WMenuStructureTempName;
}

void TWMenu::ResolveReferences()
{
    // The pending name is used as it stands; PrefixReferenceNames may already have added a copy
    // prefix to it.
    if (WMenuStructure || WMenuStructureTempName.isEmpty() || !WPage)
        return;
    if (auto* s = dynamic_cast<TWMenuStructure*>(WPage->GetPageComponent(WMenuStructureTempName)))
        SetMenuStructure(s);
}

void TWMenu::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    // The names are a member because the inspector row keeps a pointer to the pick list and does
    // not own it.
    FMenuStructureNames.clear();
    if (WPage)
        for (const TWPageObject* s : WPage->WMenuStructureList)
            FMenuStructureNames.append(s->WName);
    AddPickRow(oiiMenuStructure, mtexts::RowMenuStructure, WMenuStructure ? WMenuStructure->WName : QString(),
               &FMenuStructureNames);
    AddBoolRow(oiiWordWrap, ctexts::RowWordWrap, WWordWrap);
}

void TWMenu::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    switch (oi) {
    case oiiWordWrap: WWordWrap = IsYes(sv); break;
    case oiiMenuStructure: {
        // With no structure on the page, any text unlinks the menu.
        if (!WPage || WPage->WMenuStructureList.isEmpty()) {
            SetMenuStructure(nullptr);
            break;
        }
        // A name that matches no structure leaves the current link as it is.
        for (TWPageObject* s : WPage->WMenuStructureList) {
            if (s->WName == sv) {
                SetMenuStructure(static_cast<TWMenuStructure*>(s));
                break;
            }
        }
        break;
    }
    default: break;
    }
}

bool TWMenu::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    QString name;
    // A missing key keeps the link, while an empty name unlinks the menu.
    if (js.GetString(QStringLiteral("menuStructure"), name))
        LinkByName(name);
    js.GetBoolean(QStringLiteral("wordWrap"), WWordWrap);
    return true;
}

void TWMenu::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    // A name that found no structure is kept, so that saving loses nothing.
    js.AddString(QStringLiteral("menuStructure"), WMenuStructure ? WMenuStructure->WName : WMenuStructureTempName);
    js.AddBoolean(QStringLiteral("wordWrap"), WWordWrap);
}

int TWMenu::FontPixelHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // The point size (at least 1) is turned into pixels at the screen's dpi: 12 pt at 96 dpi gives
    // 12 * 96 / 72 = 16.
    return qRound(qMax(1, SizeToPoints(WFontUnit, WFontSize)) * dpi / 72.0);
}

int TWMenu::TextWidth(const QString& text) const { return QFontMetrics(DesignFont()).horizontalAdvance(text); }

// ---------------------------------------------------------------- TWVerticalMenu

TWVerticalMenu::TWVerticalMenu(TWHTMLWindow* pg, int h, int w, int y, int x) : TWMenu(pg, h, w, y, x)
{
    InitName(QStringLiteral("VertikalMenue"), wotVerticalMenu);
}

const QStringList& TWVerticalMenu::WIndentUnitList() { return texts::SizeUnitLabels; }

void TWVerticalMenu::SetValueEditor()
{
    TWMenu::SetValueEditor();
    AddRow(oiiIndent, mtexts::RowIndent, UserFloatText(WIndent));
    AddPickRow(oiiIndentUnit, mtexts::RowIndentUnit, WIndentUnitList().value(int(WIndentUnit)),
               &WIndentUnitList());
}

void TWVerticalMenu::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWMenu::SetValue(sv, oi);
    if (oi == oiiIndent) {
        double value = 0;
        // An unparsable or negative indent is refused, and the row gets the current indent back.
        if (TryParseUserFloat(sv, value) && value >= 0)
            WIndent = value;
        else
            RefuseValue(oi, UserFloatText(WIndent));
    } else if (oi == oiiIndentUnit) {
        const int i = WIndentUnitList().indexOf(sv);
        if (i >= 0)
            WIndentUnit = TSizeUnit(i);
    }
}

bool TWVerticalMenu::GetJSON(TJSON& js)
{
    TWMenu::GetJSON(js);
    js.GetFloat(QStringLiteral("indent"), WIndent);
    int unit = 0;
    // The ordinal is read under either spelling of the key.
    if (js.GetInteger(QStringLiteral("indentUnit"), unit) || js.GetInteger(QStringLiteral("IndentUnit"), unit))
        WIndentUnit = EnumFromOrdinal(unit, 7, TSizeUnit::px);
    return true;
}

void TWVerticalMenu::PutJSON(TJSON& js, bool forClipboard) const
{
    TWMenu::PutJSON(js, forClipboard);
    js.AddFloat(QStringLiteral("indent"), WIndent);
    PutEnum(js, QStringLiteral("indentUnit"), WIndentUnit);
}

TMenuGrid TWVerticalMenu::DrawMenuText() const
{
    TMenuGrid g;
    g.WordWrap = WWordWrap;
    if (!WMenuStructure)
        return g;
    const QList<TMenuEntry>& entries = WMenuStructure->WPages;
    // There is one column per level, each leading column as wide as the indent. With a width of
    // 200, an indent of 15 and a deepest level of 2, the widths are 15, 15 and 170.
    const int columns = WMenuStructure->HighestLevel() + 1;
    const int indent = SizeToPoints(WIndentUnit, WIndent);
    for (int c = 0; c + 1 < columns; ++c)
        g.ColumnWidths.append(indent);
    // The last column stretches to the control's width.
    g.ColumnWidths.append(qMax(0, WWidth - (columns - 1) * indent));
    const int h = FontPixelHeight();
    const QFontMetrics fm(DesignFont());
    for (int r = 0; r < entries.size(); ++r) {
        const TMenuEntry& e = entries[r];
        // A cell starts in its level's column and spans the rest: a level-1 entry in the example
        // above covers 15 + 170 = 185.
        g.Cells.append({r, e.Level, columns - e.Level, e.Text});
        int height = h + 6;
        if (WWordWrap) {
            int width = 0;
            for (int c = e.Level; c < columns; ++c)
                width += g.ColumnWidths[c];
            // The text is measured in the spanned width less 4, in a box tall enough not to cut
            // it; the height plus 6 becomes the row's height.
            const QRect box = fm.boundingRect(QRect(0, 0, qMax(1, width - 4), 100000), Qt::TextWordWrap, e.Text);
            height = box.height() + 6;
        }
        g.RowHeights.append(height);
    }
    return g;
}

// ---------------------------------------------------------------- TWHorizontalMenu

TWHorizontalMenu::TWHorizontalMenu(TWHTMLWindow* pg, int h, int w, int y, int x) : TWMenu(pg, h, w, y, x)
{
    InitName(QStringLiteral("HorizontalMenue"), wotHorizontalMenu);
}

TMenuGrid TWHorizontalMenu::DrawMenuText() const
{
    TMenuGrid g;
    g.WordWrap = WWordWrap;
    if (!WMenuStructure)
        return g;
    g.RowHeights.append(FontPixelHeight() + 8);
    for (const TMenuEntry& e : WMenuStructure->WPages) {
        // Only top entries appear, one column each, as wide as the text plus 6.
        if (e.Level != 0)
            continue;
        g.Cells.append({0, int(g.ColumnWidths.size()), 1, e.Text});
        g.ColumnWidths.append(TextWidth(e.Text) + 6);
    }
    return g;
}

// ---------------------------------------------------------------- TWBreadcrumbMenu

TWBreadcrumbMenu::TWBreadcrumbMenu(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWMenu(pg, h, w, y, x), WSeperator(mtexts::DefaultSeperator)
{
    InitName(QStringLiteral("BreadcrumbMenue"), wotBreadcrumbMenu);
}

void TWBreadcrumbMenu::SetValueEditor()
{
    TWMenu::SetValueEditor();
    AddRow(oiiSeperator, mtexts::RowSeperator, WSeperator);
}

void TWBreadcrumbMenu::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWMenu::SetValue(sv, oi);
    if (oi == oiiSeperator)
        WSeperator = sv;
}

bool TWBreadcrumbMenu::GetJSON(TJSON& js)
{
    TWMenu::GetJSON(js);
    js.GetString(QStringLiteral("seperator"), WSeperator);
    return true;
}

void TWBreadcrumbMenu::PutJSON(TJSON& js, bool forClipboard) const
{
    TWMenu::PutJSON(js, forClipboard);
    js.AddString(QStringLiteral("seperator"), WSeperator);
}

int TWBreadcrumbMenu::CurrentEntry() const
{
    if (!WMenuStructure || !WPage)
        return -1;
    const QList<TMenuEntry>& entries = WMenuStructure->WPages;
    // For a page this is its first entry, or -1 when the page has none.
    if (!WPage->IsTemplate())
        return WMenuStructure->EntryOfPage(WPage->WName);
    // A template stands for its pages: it shows the deepest entry as an example.
    int best = -1;
    // The strict comparison keeps the first of equally deep entries. Top-level entries never
    // qualify, so a structure that has only those gives -1.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].Level > 0 && (best < 0 || entries[i].Level > entries[best].Level))
            best = i;
    return best;
}

TMenuGrid TWBreadcrumbMenu::DrawMenuText() const
{
    TMenuGrid g;
    g.WordWrap = WWordWrap;
    if (!WMenuStructure)
        return g;
    g.RowHeights.append(FontPixelHeight() + 18);
    const int current = CurrentEntry();
    // Nothing is drawn when the page has no entry or is the first entry.
    if (current <= 0)
        return g;
    const QList<int> path = MenuPathTo(WMenuStructure->WPages, current);
    for (int k = 0; k < path.size(); ++k) {
        if (k > 0) {
            g.Cells.append({0, int(g.ColumnWidths.size()), 1, WSeperator});
            g.ColumnWidths.append(TextWidth(WSeperator) + 6);
        }
        const QString& text = WMenuStructure->WPages[path[k]].Text;
        g.Cells.append({0, int(g.ColumnWidths.size()), 1, text});
        g.ColumnWidths.append(TextWidth(text) + 6);
    }
    return g;
}

QList<TMenuEntry> BoundedMenuLevels(QList<TMenuEntry> entries)
{
    // The levels are kept within 0 to n - 1. With three entries, a level of 5 becomes 2.
    const int deepest = qMax(0, int(entries.size()) - 1);
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).Level < 0 || entries.at(i).Level > deepest)
            entries[i].Level = qBound(0, entries.at(i).Level, deepest);
    return entries;
}

QVector<bool> VerticalMenuVisibility(const QList<TMenuEntry>& original, const QString& currentPage)
{
    // A level beyond the entries would index past the lists below.
    const QList<TMenuEntry> entries = BoundedMenuLevels(original);
    const int n = int(entries.size());
    QVector<bool> visible(n, false);
    if (n == 0)
        return visible;
    int levels = 0;
    int first = -1;
    int cur = -1;
    for (int i = 0; i < n; ++i) {
        levels = qMax(levels, entries[i].Level + 1);
        if (entries[i].TargetIs(currentPage)) {
            if (first < 0)
                first = i;
            cur = i;
        }
    }
    // path[k]: the last entry of level k up to the first entry of the page.
    QVector<int> path(levels, -1);
    // When the page has no entry, the path runs to the last entry; the deeper levels are then
    // cleared because curLevel is 0, and cur is set to 0. For A0, B1, C0, D1 this shows A, B and
    // C.
    for (int i = 0; i <= (first >= 0 ? first : n - 1); ++i)
        path[entries[i].Level] = i;
    const int curLevel = cur >= 0 ? entries[cur].Level : 0;
    if (cur < 0)
        cur = 0;
    for (int k = curLevel + 1; k < levels; ++k)
        path[k] = -1;
    // parent[k]: the last entry of level k that had a deeper entry after it.
    QVector<int> parent(levels, 0);
    visible[0] = true;
    // The top level, the page's branch and the siblings of the page's entry under the same parent
    // are shown, together with the children of the page's last entry. For A0, B1, C1, D0, E1 with
    // the page on C, A through D are visible and E is hidden, because parent[0] is then 3 rather
    // than path[0] = 0.
    for (int j = 1; j < n; ++j) {
        if (entries[j - 1].Level < entries[j].Level)
            parent[entries[j - 1].Level] = j - 1;
        const int d = entries[j].Level;
        visible[j] = d == 0 || path[d] == j || (d == curLevel && parent[d - 1] == path[d - 1]) ||
                     parent[d - 1] == cur;
    }
    return visible;
}


// ---------------------------------------------------------------- page look

namespace {

TDataMenuTexts dataMenuTexts;

// Runs of blanks and line ends as one blank, none at the ends: the inline
// text of a page.
QString collapsedSpaces(const QString& text)
{
    return text.simplified();
}

}  // namespace

// PageLook consults this hook only for a data menu structure, and only while a hook is set.
void SetDataMenuTextsHook(TDataMenuTexts hook) { dataMenuTexts = std::move(hook); }

double TWVerticalMenu::IndentPixels() const
{
    // Relative units are the menu's own font size and width.
    switch (WIndentUnit) {
    // With em the unit is the menu's own font size in CSS pixels; with percent, 50 on a width of
    // 200 gives 100.
    case TSizeUnit::em: return WIndent * CSSPixelSize(WFontSize, WFontUnit);
    case TSizeUnit::percent: return WIndent * WWidth / 100;
    default: return CSSPixelSize(WIndent, WIndentUnit);
    }
}

TMenuLook TWVerticalMenu::PageLook() const
{
    TMenuLook look;
    look.LineHeight = CSSLineHeight(DesignFont());
    if (!WMenuStructure || !WPage)
        return look;
    const QList<TMenuEntry> entries = BoundedMenuLevels(WMenuStructure->WPages);
    const QVector<bool> visible = VerticalMenuVisibility(entries, WPage->WName);
    // One line per shown entry, each level moved in by the indentation; an
    // entry of a data structure shows a line per record of its page.
    int row = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (!visible.value(i))
            continue;
        QStringList texts{entries[i].Text};
        bool records = false;
        if (WMenuStructure->IsDataMenuStructure() && dataMenuTexts) {
            const QStringList found = dataMenuTexts(entries[i]);
            if (!found.isEmpty()) {
                texts = found;
                records = true;
            }
        }
        // Each level moves the line in by one indent.
        const double indent = entries[i].Level * IndentPixels();
        for (const QString& text : texts) {
            TMenuLookItem item;
            // row counts the lines drawn so far, so each record line of an entry goes below the
            // one before it.
            item.Box = QRectF(indent, row * look.LineHeight, WWidth - indent, look.LineHeight);
            item.Text = text;
            // Record lines are never marked as selected.
            item.Selected = !records && entries[i].TargetIs(WPage->WName);
            look.Items.append(item);
            ++row;
        }
    }
    return look;
}

TMenuLook TWHorizontalMenu::PageLook() const
{
    TMenuLook look;
    const QFont font = DesignFont();
    look.LineHeight = CSSLineHeight(font);
    if (!WMenuStructure)
        return look;
    const QList<TMenuEntry>& entries = WMenuStructure->WPages;
    // The top entries side by side, framed, ten pixels of padding at the
    // sides; neighbours share their frame line. An entry with entries below
    // it shows " +".
    double x = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].Level != 0)
            continue;
        // An entry counts as having children when the next entry is deeper.
        const bool more = i + 1 < entries.size() && entries[i + 1].Level > 0;
        TMenuLookItem item;
        item.Text = entries[i].Text + (more ? QStringLiteral(" +") : QString());
        // The width is the text plus 10 pixels of padding on each side plus 2 for the frame; text
        // widths of 40 and 60 give boxes 62 and 82 wide.
        const double width = CSSTextWidth(item.Text, font) + 2 * 10 + 2;
        item.Box = QRectF(x, 0, width, look.LineHeight + 2);
        item.Framed = true;
        look.Items.append(item);
        // Moving on by width - 1 makes neighbours overlap by one pixel, so the second box of the
        // example starts at 61.
        x += width - 1;
    }
    return look;
}

QString TWBreadcrumbMenu::TrailText() const
{
    if (!WMenuStructure || !WPage)
        return QString();
    const QList<TMenuEntry>& entries = WMenuStructure->WPages;
    // Each ancestor followed by the separator, a line end between the
    // entries (a blank on the page), the page's own entry last.
    QString trail;
    const auto add = [&](int i) {
        const QList<int> path = MenuPathTo(entries, i);
        // For the path Home, Products, Chairs with the separator ">", this gives
        // "Home>\nProducts>\nChairs\n", and collapsedSpaces turns that into "Home> Products>
        // Chairs".
        for (int k = 0; k + 1 < path.size(); ++k)
            trail += entries[path[k]].Text + WSeperator + QLatin1Char('\n');
        trail += entries[i].Text + QLatin1Char('\n');
    };
    // A template shows the trail of its deepest entry as an example.
    if (WPage->IsTemplate()) {
        if (CurrentEntry() >= 0)
            add(CurrentEntry());
    } else {
        // A page with several entries gets one trail per entry, one after another.
        for (int i = WMenuStructure->EntryOfPage(WPage->WName); i >= 0;
             i = WMenuStructure->EntryOfPage(WPage->WName, i + 1))
            add(i);
    }
    return collapsedSpaces(trail);
}

TMenuLook TWBreadcrumbMenu::PageLook() const
{
    TMenuLook look;
    look.LineHeight = CSSLineHeight(DesignFont());
    const QString trail = TrailText();
    // An empty trail leaves the look without items.
    if (!trail.isEmpty()) {
        TMenuLookItem item;
        item.Box = QRectF(0, 0, WWidth, look.LineHeight);
        item.Text = trail;
        look.Items.append(item);
    }
    return look;
}

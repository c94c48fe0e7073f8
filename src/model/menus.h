#pragma once
// Navigation menus: the menu structure, an icon-sized component that holds the
// tree of menu entries, and the vertical, horizontal and breadcrumb menus that
// draw one structure each. Several menus can share a structure; a change of
// the structure redraws all of them.

#include <QList>
#include <QRectF>
#include <QVector>
#include <functional>
#include <QString>
#include <QStringList>

#include "pages/prjinfo.h"
#include "wobject.h"

class TWMenu;

// A menu as its page shows it (what the design surface draws): each entry a
// box with its text, the current page's entry in swapped colours, the
// horizontal menu's entries framed.
struct TMenuLookItem {
    QRectF Box;
    QString Text;
    bool Selected = false;
    bool Framed = false;
};
struct TMenuLook {
    QList<TMenuLookItem> Items;
    int LineHeight = 0;
};

// One entry of a structure. The entries are kept in tree order (depth first);
// the tree is given by the levels.
struct TMenuEntry {
    QString Text;
    int Level = 0;  // 0: top level
    // The project's entry of the target page. It follows renames of the page;
    // when the page leaves the project the entry keeps the page's name and
    // has no page until a page of that name comes back.
    TPageInfo* Page = nullptr;
    QString PageName;

    // Links to the project's page of that name (none when there is no such page).
    static TMenuEntry ToPage(const QString& text, int level, const QString& pageName);
    QString TargetName() const;
    bool TargetIs(const QString& pageName) const { return (Page ? Page->Name : PageName) == pageName; }
    // The target page's project entry, also for a page added after the entry lost it.
    TPageInfo* Target() const;

    bool operator==(const TMenuEntry& o) const
    {
        return Text == o.Text && Level == o.Level && Page == o.Page && TargetName() == o.TargetName();
    }
    bool operator!=(const TMenuEntry& o) const { return !(*this == o); }
};

// The entries with the levels the menu structure dialog can give: the first
// on the top level, every other at most one level below the one before it.
// A file's levels are taken so (a level of 2,147,483,647 would ask for that
// many columns); the writers take them so again. The list is not copied when
// it holds such levels already.
QList<TMenuEntry> MenuLevelsClamped(QList<TMenuEntry> entries);

// The entry indices from the top level down to entry, walking back from it:
// every earlier entry whose level is lower than the last one taken, until one
// of level 0 (the entry itself comes last).
QList<int> MenuPathTo(const QList<TMenuEntry>& entries, int entry);

// The records an entry of a data menu structure stands for on the page (the
// links the page writes for it): their texts in order; empty when the entry
// leads to no page with a data menu item. Installed by the generator, which
// builds those links.
using TDataMenuTexts = std::function<QStringList(const TMenuEntry& entry)>;
void SetDataMenuTextsHook(TDataMenuTexts hook);

// Levels no structure can have (the reader keeps them to what the dialog
// makes; this holds whatever reaches the writers and the design surface): at
// most one below the entry count, so that no list, indentation or selector
// grows beyond what the entries can nest.
QList<TMenuEntry> BoundedMenuLevels(QList<TMenuEntry> entries);

// Which entries of a vertical menu are shown on a page: the top level, the
// path to the page, the siblings of the page's entry and its children.
// One flag per entry.
QVector<bool> VerticalMenuVisibility(const QList<TMenuEntry>& entries, const QString& currentPage);

// The prefix a template copy's references carry: the names of the templates
// from the one that defines it down to its document's own, each with "_"
// (empty for own components). Records name components without it.
QString CopyPrefixOf(const TWPageObject* comp);

class TWMenuStructure : public TWPosPageObject {
public:
    TWMenuStructure(TWHTMLWindow* pg, int y, int x);
    ~TWMenuStructure() override;

    QList<TMenuEntry> WPages;
    QList<TWMenu*> WMenuObjects;  // the menus drawing this structure

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    // After the dialog the entries are committed as the row "Menüpunkte".
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi) override;

    // The menus lose their link.
    void ClearNext() override;
    // Leaves the page's list of structures.
    void ClearSelf() override;
    void Clear() override;
    // Menus named in the record that took up the pasted structure let go of it.
    void CutPastedReferences() override { ClearNext(); }

    // The ellipsis of "Menüpunkte": the structure dialog on a tree of the entries.
    void MenuStructureDlg();
    void RedrawMenus() const;

    // The row as the inspector fills it: texts joined by ", " until the text
    // is longer than 20 characters.
    QString MenuItemsRowText() const;
    // The row after the dialog: texts joined while shorter than 20
    // characters, then "..." once when entries are left.
    QString MenuItemsDialogText() const;

    // The entries whose page the project does not have: renamed or removed
    // since, or never chosen. The build and the web-site check name them.
    QList<const TMenuEntry*> EntriesWithoutPage() const;
    // The first entry (from index from on) whose target is the named page; -1 when none.
    int EntryOfPage(const QString& pageName, int from = 0) const;
    int HighestLevel() const;
    // Data menu structures hold entries that expand into records.
    virtual bool IsDataMenuStructure() const { return false; }

    // A page's project entry is being freed: entries leading to it keep its name.
    static void ForgetPageInfo(const TPageInfo* info);
    // A page was renamed: the documents whose structures lead to it have to
    // be saved, or their files would keep the old name.
    static void PageRenamed(const TPageInfo* info);
};

// A cell of a menu's design-time grid, spanning Span columns of its row.
struct TMenuCell {
    int Row = 0;
    int Column = 0;
    int Span = 1;
    QString Text;
};

// What a menu shows at design time: column widths and row heights in pixels
// and the cells; no rows for a menu without a structure.
struct TMenuGrid {
    QList<int> ColumnWidths;
    QList<int> RowHeights;
    QList<TMenuCell> Cells;
    bool WordWrap = false;
    bool IsEmpty() const { return RowHeights.isEmpty(); }
};

class TWMenu : public TWPlaceableRectTextObject {
public:
    TWMenu(TWHTMLWindow* pg, int h, int w, int y, int x);
    ~TWMenu() override;

    bool WWordWrap = false;
    TWMenuStructure* WMenuStructure = nullptr;
    // The structure's name as read, until it is linked.
    QString WMenuStructureTempName;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    // A structure of the read name that the page has already is linked at
    // once (undo puts records back into living components); Clear() cuts
    // the link where it cannot hold.
    bool GetJSON(TJSON& js) override;
    // Box, text, "menuStructure" and "wordWrap"; the kinds add their own keys.
    void PutJSON(TJSON& js, bool forClipboard) const override;

    bool ValueNamesComponent(TObjectInspectorItem oi) const override { return oi == oiiMenuStructure; }
    void PrefixReferenceNames(const QString& prefix) override;
    void ResolveReferences() override;

    void ClearNext() override { Clear(); }
    void ClearFromPrev(TWPosPageObject* prev) override;
    // Forgets the structure and the read name.
    void Clear() override;
    // A pasted menu draws no structure: reading its record linked one of the
    // stored name at once, if the page has it.
    void CutPastedReferences() override { Clear(); }

    // Moves the menu from its structure's menu list to that of structure (or none).
    void SetMenuStructure(TWMenuStructure* structure);

    // The design-time grid (columns, indentation, merged cells, word wrap, path).
    virtual TMenuGrid DrawMenuText() const = 0;
    // The menu as its page shows it: the entries' boxes and texts.
    virtual TMenuLook PageLook() const = 0;
    // The font height the grid's rows are made of, in screen pixels.
    int FontPixelHeight() const;
    // A text's width in the design font.
    int TextWidth(const QString& text) const;

protected:
    bool HasTextRow() const override { return false; }

private:
    // Links to the structure named name (with the copy prefix) when the page
    // has it; otherwise keeps name to be resolved later.
    void LinkByName(const QString& name);
    QStringList FMenuStructureNames;  // pick list of "Menüstruktur"
};

class TWVerticalMenu : public TWMenu {
public:
    TWVerticalMenu(TWHTMLWindow* pg, int h, int w, int y, int x);

    double WIndent = 12;
    TSizeUnit WIndentUnit = TSizeUnit::px;
    static const QStringList& WIndentUnitList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    TMenuGrid DrawMenuText() const override;
    TMenuLook PageLook() const override;
    // The indentation of one level in pixels.
    double IndentPixels() const;
};

class TWHorizontalMenu : public TWMenu {
public:
    TWHorizontalMenu(TWHTMLWindow* pg, int h, int w, int y, int x);

    TMenuGrid DrawMenuText() const override;
    TMenuLook PageLook() const override;
};

class TWBreadcrumbMenu : public TWMenu {
public:
    TWBreadcrumbMenu(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString WSeperator;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    TMenuGrid DrawMenuText() const override;
    TMenuLook PageLook() const override;
    // The trail as the page shows it on the menu's page: the texts from the
    // top down, each but the last followed by the separator.
    QString TrailText() const;
    // The entry the trail ends at: on a template the first entry of the
    // greatest level above 0, on a page the first entry leading to the page;
    // -1 when none.
    int CurrentEntry() const;
};

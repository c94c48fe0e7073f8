#pragma once
// A small project whose template carries a menu structure and all three
// menus, used by every page: the menu site tests build it in memory and keep
// its saved files as the fixture "menus".

#include <QVector>

#include "base/helpers.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "testsupport.h"

namespace menusite {

// Page name, entry text, level; Impressum is in no menu.
struct PageEntry {
    const char* page;
    const char* text;
    int level;
};
inline const PageEntry Entries[] = {
    {"Start", "Start", 0},        {"Produkte", "Produkte", 0}, {"Hardware", "Hardware", 1},
    {"Drucker", "Drucker", 2},    {"Software", "Software", 1}, {"Kontakt", "Kontakt & Anfahrt", 0},
};
inline const QStringList Pages{"Start", "Produkte", "Hardware", "Drucker", "Software", "Kontakt", "Impressum"};

// Which entries a visitor of page sees, by the tree: the top level, the
// ancestors of the page's entry, its siblings and its children; on a page
// outside the menu the children of the first entry.
inline QVector<bool> Branch(const QList<TMenuEntry>& e, const QString& page)
{
    const int n = int(e.size());
    QVector<int> parent(n, -1);
    for (int j = 0; j < n; ++j)
        for (int k = j - 1; k >= 0; --k)
            if (e[k].Level < e[j].Level) {
                parent[j] = k;
                break;
            }
    int cur = -1;
    for (int j = 0; j < n; ++j)
        if (e[j].TargetName() == page)
            cur = j;
    QVector<bool> shown;
    for (int j = 0; j < n; ++j) {
        shown.append(false);
        if (e[j].Level == 0)
            shown[j] = true;
        else if (cur < 0)
            shown[j] = parent[j] == 0;
        else
            shown[j] = parent[j] == cur || parent[j] == parent[cur];
    }
    for (int a = cur; a >= 0; a = parent[a])
        shown[a] = true;
    return shown;
}

template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w, int h)
{
    return static_cast<T*>(doc->CreateComponent(kind, doc, left, top, w, h, false));
}

// The copies in the template's pages take over their originals, as the
// loader would read them.
inline void SyncCopies(TWHTMLTemplate* tpl)
{
    for (TWHTMLWindow* dep : tpl->GetOpenDependentTemplatesAndPages())
        for (TWPageObject* c : dep->PageComponents)
            if (c->IsFromTemplate)
                c->CopyPropertiesFrom(tpl->GetPageComponent(c->WName.section('_', -1)));
}

// Builds the project in the open (empty) project; the pages take their
// template's copies as the loader would give them.
inline void Build()
{
    TWHTMLTemplate* tpl = qmtest::AddTemplate("Rahmen");
    tpl->WTitle = " - Menüs";
    tpl->WTitlePassMode = TTextPropertyPassMode::after_text;
    tpl->WFileName = "Rahmen.ttp";
    tpl->ID = 1;
    Project().TemplateInfoList[0].Value = tpl->WFileName;
    Project().TemplateInfoList[0].Info->FileName = tpl->WFileName;
    Project().LastPageID = 1;
    for (const QString& name : Pages) {
        TWHTMLPage* page = qmtest::AddPage(name, "Rahmen");
        page->WTitle = name;
        page->WTitlePrevRealText = tpl->PassedTitle();
        page->WTitlePrevPassMode = tpl->WTitlePassMode;
        page->WFileName = name + ".tpg";
        page->ID = ++Project().LastPageID;
        TInfoList& infos = Project().PageInfoList;
        infos[infos.IndexOfName(name)].Value = page->WFileName;
        infos.InfoOf(name)->FileName = page->WFileName;
    }

    auto* s = place<TWMenuStructure>(tpl, wotMenuStructure, 760, 10, 32, 32);
    auto* h = place<TWHorizontalMenu>(tpl, wotHorizontalMenu, 10, 10, 700, 26);
    auto* v = place<TWVerticalMenu>(tpl, wotVerticalMenu, 10, 60, 180, 160);
    auto* b = place<TWBreadcrumbMenu>(tpl, wotBreadcrumbMenu, 210, 60, 500, 30);
    h->WBackgroundColor = MakeColor(0x1F, 0x3A, 0x5F);
    h->WTextColor = MakeColor(0xFF, 0xFF, 0xFF);
    v->WIndent = 1.5;
    v->WIndentUnit = TSizeUnit::em;
    v->WFontList = {"Liberation Sans", "sans-serif"};
    b->WSeperator = QStringLiteral(" \u203A ");
    for (const PageEntry& e : Entries)
        s->WPages.append(TMenuEntry::ToPage(e.text, e.level, e.page));
    // Through the rows, as a user links them: the copies follow.
    for (TWMenu* m : std::initializer_list<TWMenu*>{h, v, b}) {
        m->SetValueEditor();
        qmtest::CommitRow(m, oiiMenuStructure, s->WName);
    }
    SyncCopies(tpl);

    for (TWHTMLPage* page : Project().PageList) {
        auto* label = place<TWLabel>(page, wotLabel, 210, 110, 400, 30);
        label->WText = "Seite " + page->WName;
    }
}

}  // namespace menusite

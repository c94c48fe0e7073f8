#pragma once
// The menus in the generated page: the nested lists of the vertical and the
// horizontal menu, the breadcrumb trail, and their style rules.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "model/menus.h"

class TWebsiteBuilder;
class TWMenu;
struct TMenuEntry;

// Writes the nested lists of a menu's structure into the page.
class TMenuListWriter {
public:
    // flags: one per entry; empty means every entry is shown.
    TMenuListWriter(TWebsiteBuilder& builder, const TWMenu& menu, const QVector<bool>& flags);

    // The lists of the entries from start that belong to level; returns the
    // first entry it did not take.
    int EmitMenuList(int start, int level);
    // The menu's div with the lists of all entries.
    void EmitMenuDiv();

    TWebsiteBuilder& Builder;
    const TWMenu& Menu;
    const QList<TMenuEntry> Entries;  // the structure's, levels clamped
    const QVector<bool>& Flags;
    // The data entries of a data menu structure enclosing the current entry.
    QStringList PathFields;
    QStringList PathTexts;
    QStringList PathValues;

    bool Visible(int entry) const { return Flags.isEmpty() || Flags[entry]; }
    // The link address of an entry's page, without ".htm".
    const QString& Href(int entry) const { return FHrefs[entry]; }

private:
    QStringList FHrefs;
};

// Entries whose page has a data menu item expand into one link per record;
// that belongs to the data views. The hook writes such an entry at index
// entry of level and returns the next entry to go on with, or -1 when the
// entry is an ordinary one.
using TMenuDataEntryHook = int (*)(TMenuListWriter& writer, int entry, int level);
void SetMenuDataEntryHook(TMenuDataEntryHook hook);

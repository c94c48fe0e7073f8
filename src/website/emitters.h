#pragma once
// One emitter per component kind, found by the kind. Each generator part
// registers its emitters in the table; kinds without one write nothing.

#include <array>

#include "base/types.h"
#include "website/linelist.h"

class TWebsiteBuilder;
class TWHTMLWindow;
class TWPageObject;
class TWMemo;
class TWTable;

using TEmitter = void (*)(TWebsiteBuilder&, TWPageObject&);
using TEmitterTable = std::array<TEmitter, WebObjectTypeCount>;

// Page-level steps that belong to later generator parts: the data-menu trees
// built before the pages, and the parameter function of a page with a data
// menu item. Unset hooks do nothing.
using TPageHook = void (*)(TWebsiteBuilder&, TWHTMLWindow&);
struct TPageHooks {
    TPageHook BuildMenuData = nullptr;
    TPageHook EditParameters = nullptr;
};

// The emitter of a kind, or nullptr.
TEmitter EmitterFor(TWebObjectType kind);
// Replaces the emitter of a kind and returns the one it had.
TEmitter SetEmitter(TWebObjectType kind, TEmitter emitter);
TPageHooks& PageHooks();

// Registration, one function per generator part.
void RegisterStaticEmitters(TEmitterTable& table);
void RegisterFormEmitters(TEmitterTable& table);
void RegisterRichTextEmitters(TEmitterTable& table);
void RegisterChartEmitters(TEmitterTable& table);
void RegisterMenuEmitters(TEmitterTable& table);
void RegisterDataEmitters(TEmitterTable& table);
void RegisterDataViewEmitters(TEmitterTable& table);
void RegisterDataPageHooks(TPageHooks& hooks);
// The tree of a page's data menu item over its source's rows, grouped by the
// menu texts of the data menu items before it in its chain
// (TWebsiteBuilder::MenuDataTable).
void BuildMenuData(TWebsiteBuilder& b, TWHTMLWindow& page);
// The same, saying nothing about a chain with other components in it (the
// design surface asks while the user works).
void BuildMenuDataTree(TWebsiteBuilder& b, TWHTMLWindow& page, bool reportErrors);

// Lets the design surface show a data menu's entries as the page's links of
// their records (the editor installs it at start).
void InstallDesignMenuRecords();

// Pieces the data views share with the plain components: the start tags of a
// table in its box and their end tags, the style blocks of a table (its box,
// the table and its cells), the style blocks of a label, and the start tag of
// a text area.
void AddTableStartLines(TLineList& html, const TWTable& c);
void AddTableEndLines(TLineList& html);
void AppendTableStyleBlocks(TLineList& css, const TWTable& c);
class TWLabel;
void AppendLabelStyleBlocks(TLineList& css, const TWLabel& c);
// The style of a form field (text field, text area, check box, radio button,
// radio group, list box, button and their data views): its box, font and
// colours, and the look of its control, one rule per kind.
class TWPlaceableRectTextObject;
void AppendFieldLook(TLineList& css, const TWPlaceableRectTextObject& c);
// attributes: further attributes, with their leading blank.
void AddTextAreaStartLine(TLineList& html, const TWMemo& c, const QString& attributes = QString());
// A radio group's fieldset and its legend (the caller closes it).
void OpenRadioFieldset(TWebsiteBuilder& b, const TWPlaceableRectTextObject& c);

// A data table with more rows than this shows them a page of this many at a
// time in the browser.
constexpr int DataTablePageRows = 1000;

// Adapts a typed emitter to the table's signature; a component whose class
// does not fit its kind writes nothing instead of being misread.
template <class T, void (*Emit)(TWebsiteBuilder&, T&)>
void TypedEmitter(TWebsiteBuilder& b, TWPageObject& c)
{
    if (auto* t = dynamic_cast<T*>(&c))
        Emit(b, *t);
}

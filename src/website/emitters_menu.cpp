// The navigation menus: vertical, horizontal and breadcrumb.

#include "base/helpers.h"
#include "model/menus.h"
#include "model/menutexts.h"
#include "pages/htmlwindow.h"
#include "website/builder.h"
#include "website/emitrules.h"
#include "website/emitrules_access.h"
#include "website/emitters.h"
#include "website/menuemitters.h"

namespace {

TMenuDataEntryHook dataEntryHook = nullptr;

// Two blanks per level.
QByteArray indentOf(int level) { return QByteArray(2 * qMax(0, level), ' '); }

// Entries whose page the project no longer has still get their link (the page
// may come back); the build says which they are.
void noteMissingPages(TWebsiteBuilder& b, const TWMenuStructure& s)
{
    const QList<const TMenuEntry*> missing = s.EntriesWithoutPage();
    if (missing.isEmpty())
        return;
    // A copy is reported under the template and name it was made from.
    const QString where = s.IsFromTemplate
                              ? s.FromTemplateName + QLatin1Char('.') + s.WName.section(QLatin1Char('_'), -1)
                              : s.WPage->WName + QLatin1Char('.') + s.WName;
    for (const TMenuEntry* e : missing)
        b.AddNote(mtexts::MissingPagesHeader, mtexts::MissingPageLine(where, e->Text, e->TargetName()));
}

// The menu's structure when it has entries to write.
const TWMenuStructure* structureToWrite(TWebsiteBuilder& b, const TWMenu& menu)
{
    const TWMenuStructure* s = menu.WMenuStructure;
    if (!s || s->WPages.isEmpty())
        return nullptr;
    noteMissingPages(b, *s);
    return s;
}

// A block of fixed lines: "#" + name + suffix + " {" (or the opener as given
// when it ends in "{"), the lines, "}" and the empty line.
void fixedBlock(TLineList& css, const QString& name, const char* suffix, std::initializer_list<const char*> lines)
{
    const qsizetype n = qstrlen(suffix);
    if (n > 0 && suffix[n - 1] == '{')
        css.Add('#', name, suffix);
    else
        OpenBlock(css, name, suffix);
    for (const char* line : lines)
        css.Add(line);
    CloseBlock(css);
}

// A list without bullets and indentation.
void plainListBlock(TLineList& css, const QString& name) { fixedBlock(css, name, " ul", {"list-style: none;", "margin: 0;", "padding: 0;"}); }

void closeHoverColors(TLineList& css, const TWMenu& c)
{
    css.Add("background-color:", TCSSColor{c.WTextColor}, ';');
    css.Add("color:", TCSSColor{c.WBackgroundColor}, ';');
    CloseBlock(css);
}

void emitVerticalMenu(TWebsiteBuilder& b, TWVerticalMenu& c)
{
    const TWMenuStructure* s = structureToWrite(b, c);
    if (!s)
        return;
    const QList<TMenuEntry> entries = BoundedMenuLevels(s->WPages);
    const QVector<bool> flags = VerticalMenuVisibility(entries, c.WPage->WName);
    TMenuListWriter(b, c, flags).EmitMenuDiv();

    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    // A data menu grows with its records.
    AppendPositionLines(css, c, s->IsDataMenuStructure() ? TBoxLines::NoHeight : TBoxLines::All);
    AppendFontFamilyLines(css, c);
    AppendBackgroundLine(css, c.WBackgroundColor);
    AppendWrapLine(css, c.WWordWrap);
    AppendWeightStyleLines(css, c);
    AppendDecorationLine(css, c);
    CloseBlock(css);

    plainListBlock(css, c.WName);
    fixedBlock(css, c.WName, " li", {});

    css.Add('#', c.WName, " li a{");
    css.Add("display: block;");
    css.Add("text-decoration: none;");
    css.Add("color:", TCSSColor{c.WTextColor}, ';');
    CloseBlock(css);

    // The current entry and the entry under the mouse swap text and background.
    css.Add('#', c.WName, " li a.m_selected{");
    closeHoverColors(css, c);
    css.Add('#', c.WName, " ul a:hover{");
    closeHoverColors(css, c);

    const QString unit = CSSUnitSuffix(c.WIndentUnit);
    int deepest = 0;
    for (const TMenuEntry& e : entries) {
        if (e.Level <= deepest)
            continue;
        deepest = e.Level;
        const int d = e.Level;
        QByteArray selector = '#' + c.WName.toUtf8() + " ul";
        for (int k = 0; k < d; ++k)
            selector += " ul";
        css.Add(QByteArrayView(selector), '{');
        css.Add("position:relative;");
        css.Add("left:", TCSSNumber{c.WIndent}, unit, ';');
        // The menu's width is in pixels: another unit of the indentation is
        // taken off by the browser.
        if (c.WIndentUnit == TSizeUnit::px)
            css.Add("width:", TCSSNumber{c.WWidth - d * c.WIndent}, unit, ';');
        else
            css.Add("width:calc(", c.WWidth, "px - ", TCSSNumber{d * c.WIndent}, unit, ");");
        CloseBlock(css);
        css.Add(QByteArrayView(selector), " a:hover{");
        css.Add("background-color:", TCSSColor{c.WTextColor}, ';');
        css.Add("color:", TCSSColor{c.WBackgroundColor}, ';');
        css.Add("margin-left:-", TCSSNumber{d * c.WIndent}, unit, ';');
        css.Add("text-indent:", TCSSNumber{d * c.WIndent}, unit, ';');
        CloseBlock(css);
    }
}

void emitHorizontalMenu(TWebsiteBuilder& b, TWHorizontalMenu& c)
{
    if (!structureToWrite(b, c))
        return;
    TMenuListWriter(b, c, {}).EmitMenuDiv();

    TLineList& css = b.ComponentStyleLines;
    const QString& n = c.WName;
    OpenBlock(css, n);
    AppendPositionLines(css, c);
    css.Add("z-index:1000;");
    AppendFontFamilyLines(css, c);
    AppendBackgroundLine(css, c.WBackgroundColor);
    AppendWrapLine(css, c.WWordWrap);
    css.Add("color:", TCSSColor{c.WTextColor}, ';');
    AppendWeightStyleLines(css, c);
    CloseBlock(css);

    fixedBlock(css, n, " ul", {"list-style: none;", "margin: 0;", "padding: 0;", "position: relative;"});
    // The top entries side by side, neighbours sharing their frame line.
    fixedBlock(css, n, " > ul", {"display:flex;"});
    fixedBlock(css, n, " ul li", {"margin: 0 -1px 0 0;", "display:inline-block;"});

    OpenBlock(css, n, " a");
    css.Add("display:block;");
    css.Add("padding:0 10px;");
    css.Add("border: 1px solid black;");
    AppendDecorationLine(css, c);
    css.Add("color:", TCSSColor{c.WTextColor}, ';');
    css.Add("background-color:", TCSSColor{c.WBackgroundColor}, ';');
    CloseBlock(css);

    OpenBlock(css, n, " a:hover");
    closeHoverColors(css, c);

    // The sub-lists open on hover: below the bar, and from the second level on to the right.
    fixedBlock(css, n, " ul ul", {"display: none;", "position: absolute;", "top: 100%;"});
    fixedBlock(css, n, " ul li:hover > ul", {"display:inherit;"});
    // The keyboard opens them too: an entry with the focus, or one inside.
    fixedBlock(css, n, " ul li:focus-within > ul", {"display:inherit;"});
    AddTouchOpener(b);
    fixedBlock(css, n, " ul ul li", {"display:list-item;", "position: relative;"});
    fixedBlock(css, n, " ul ul ul", {"position: absolute;", "top:0;", "left:100%;"});
    // " +" after the text of an entry with a sub-list.
    fixedBlock(css, n, " li > a:after", {"content: ' +'"});
    fixedBlock(css, n, " li > a:only-child:after", {"content: ''"});
}

void emitBreadcrumbMenu(TWebsiteBuilder& b, TWBreadcrumbMenu& c)
{
    const TWMenuStructure* s = structureToWrite(b, c);
    if (!s)
        return;
    const QList<TMenuEntry>& entries = s->WPages;
    const QString& page = c.WPage->WName;
    TLineList& html = b.HTMLLines;
    html.Add("<nav id=\"", c.WName, '"', MenuNavName(c), '>');
    html.Add("<ul>");
    // The separator stands inside the entry before it, hidden from screen
    // readers: a list holds its entries alone.
    const QString separator = c.WSeperator.isEmpty() ? QString()
                                                     : QLatin1String("<span aria-hidden=\"true\">")
                                                           + TextToHTML(c.WSeperator, c.WMaskHTML) + QLatin1String("</span>");
    for (int i = s->EntryOfPage(page); i >= 0; i = s->EntryOfPage(page, i + 1)) {
        // The trail is written from the page upwards, each ancestor in front.
        const int at = html.Count();
        html.Add("<li aria-current=\"page\">", TextToHTML(entries[i].Text, c.WMaskHTML), "</li>");
        const QList<int> path = MenuPathTo(entries, i);
        for (int k = int(path.size()) - 2; k >= 0; --k) {
            const TMenuEntry& e = entries[path[k]];
            html.Insert(at, "<li><a href=\"", FileURL(e.TargetName()), ".htm\">",
                        c.WMaskHTML ? EscapeHTML(e.Text) : e.Text, "</a>", separator, "</li>");
        }
    }
    html.Add("</ul>");
    html.Add("</nav>");

    TLineList& css = b.ComponentStyleLines;
    OpenBlock(css, c.WName);
    AppendPositionLines(css, c);
    AppendFontFamilyLines(css, c);
    AppendBackgroundLine(css, c.WBackgroundColor);
    AppendWrapLine(css, c.WWordWrap);
    AppendTextLookLines(css, c);
    CloseBlock(css);

    plainListBlock(css, c.WName);
    fixedBlock(css, c.WName, " li", {"display: inline;"});
    // The links stand inside the trail's text: in its colour, but underlined,
    // told apart from it by more than their colour.
    fixedBlock(css, c.WName, " li a", {"color:inherit;", "text-decoration:underline;"});

    css.Add('#', c.WName, " li a:hover{");
    closeHoverColors(css, c);
}

}  // namespace

// ---------------------------------------------------------------- lists

TMenuListWriter::TMenuListWriter(TWebsiteBuilder& builder, const TWMenu& menu, const QVector<bool>& flags)
    : Builder(builder), Menu(menu), Entries(BoundedMenuLevels(menu.WMenuStructure->WPages)), Flags(flags)
{
    FHrefs.reserve(Entries.size());
    for (const TMenuEntry& e : Entries)
        FHrefs.append(FileURL(e.TargetName()));
}

void TMenuListWriter::EmitMenuDiv()
{
    Builder.HTMLLines.Add("<nav id=\"", Menu.WName, '"', MenuNavName(Menu), '>');
    PathFields.clear();
    PathTexts.clear();
    PathValues.clear();
    EmitMenuList(0, 0);
    Builder.HTMLLines.Add("</nav>");
}

int TMenuListWriter::EmitMenuList(int start, int level)
{
    TLineList& html = Builder.HTMLLines;
    const QByteArray indent = indentOf(level);
    html.Add(QByteArrayView(indent), "<ul>");
    const QString& page = Menu.WPage->WName;
    const bool dataStructure = Menu.WMenuStructure->IsDataMenuStructure();
    const int n = int(Entries.size());
    int i = start;
    while (i < n) {
        const TMenuEntry& e = Entries[i];
        if (e.Level > level) {
            i = EmitMenuList(i, e.Level);
            html.Add(QByteArrayView(indent), "</li>");
            continue;
        }
        if (e.Level < level)
            break;
        if (dataStructure && dataEntryHook) {
            const int next = dataEntryHook(*this, i, level);
            if (next >= 0) {
                i = next;
                continue;
            }
        }
        const QString text = TextToHTML(e.Text, Menu.WMaskHTML);
        const char* end = i + 1 < n && Entries[i + 1].Level > level ? "</a>" : "</a></li>";
        if (!Visible(i))
            html.Add(QByteArrayView(indent), "<li style=\"display:none;\"><a href=\"", Href(i), ".htm\">", text, end);
        else if (e.TargetIs(page))
            html.Add(QByteArrayView(indent), "<li><a class=\"m_selected\" aria-current=\"page\" href=\"", Href(i),
                     ".htm\">", text, end);
        else
            html.Add(QByteArrayView(indent), "<li><a href=\"", Href(i), ".htm\">", text, end);
        ++i;
    }
    html.Add(QByteArrayView(indent), "</ul>");
    return i;
}

void SetMenuDataEntryHook(TMenuDataEntryHook hook) { dataEntryHook = hook; }

void RegisterMenuEmitters(TEmitterTable& table)
{
    table[wotVerticalMenu] = &TypedEmitter<TWVerticalMenu, emitVerticalMenu>;
    table[wotHorizontalMenu] = &TypedEmitter<TWHorizontalMenu, emitHorizontalMenu>;
    table[wotBreadcrumbMenu] = &TypedEmitter<TWBreadcrumbMenu, emitBreadcrumbMenu>;
}

/*
 * Decides the order in which a reader meets a page's top-level components and the landmarks around
 * them, works out which labels caption which fields, and holds the accessibility helpers the
 * emitters share. EmitPageBody first fills the builder's Captions through FindFieldCaptions, then
 * takes PlanPage's groups and writes header, beside, main and footer in that order. While
 * components are emitted, FieldNameAttributes, LabelElement and FieldLabelText read those
 * Captions. The other helpers append attribute strings, style blocks or script to the builder's
 * line lists. UseAccessStyles and AddTouchOpener write theirs once per page through FirstOnPage.
 */
#include "website/emitrules_access.h"

#include <algorithm>
#include <limits>

#include "model/barchart.h"
#include "model/chartlayout.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "website/builder.h"
#include "website/emitrules.h"

// ---------------------------------------------------------------- reading order

namespace {

void sortByPlace(QList<TWPageObject*>& list)
{
    // stable_sort keeps components at the same top and left in list order. Objects that are not
    // TWPosPageObject count as top 0, left 0 and so come first. Example: (top 10, left 50) comes
    // before (top 10, left 80), which comes before (top 20, left 0).
    std::stable_sort(list.begin(), list.end(), [](const TWPageObject* a, const TWPageObject* b) {
        const auto* ra = dynamic_cast<const TWPosPageObject*>(a);
        const auto* rb = dynamic_cast<const TWPosPageObject*>(b);
        const int ta = ra ? ra->WTop : 0, tb = rb ? rb->WTop : 0;
        if (ta != tb)
            return ta < tb;
        return (ra ? ra->WLeft : 0) < (rb ? rb->WLeft : 0);
    });
}

int bottomOf(const TWPosPageObject& c)
{
    // A positioned object that is not a TWRectObject has no height here, so its bottom equals its
    // top.
    const auto* r = dynamic_cast<const TWRectObject*>(&c);
    return c.WTop + (r ? r->WHeight : 0);
}

void emitGroup(TWebsiteBuilder& b, const TPagePlan& plan, const QList<TWPageObject*>& list, const char* element)
{
    // An empty group writes nothing, apart from main, whose element is written even when it has no
    // components; the beside group (null element) is skipped when empty.
    if (list.isEmpty() && qstrcmp(element, "main") != 0)
        return;
    // The beside group has no element, so its components go straight into the body with no
    // landmark around them.
    if (element)
        b.HTMLLines.Add('<', element, '>');
    for (TWPageObject* c : list) {
        b.EmitComponent(*c);
        // Components are written in reading order: their stacking keeps the
        // order they overlap in on the design surface. The horizontal menu
        // stands above everything with its own, for its drop-downs.
        if (c->WOType != wotHorizontalMenu && dynamic_cast<TWRectObject*>(c)) {
            // A table's box is what stands on the page, the table inside it.
            const bool table = c->WOType == wotTable || c->WOType == wotDataTableView;
            TLineList& css = b.ComponentStyleLines;
            // A table's z-index goes on its box block, named with TableBoxSuffix, rather than on
            // the table itself.
            OpenBlock(css, c->WName, table ? TableBoxSuffix : "");
            // Stack holds the place in document order, counted from 1, so the z-index restores the
            // overlap that the reading-order sort no longer shows.
            css.Add("z-index:", plan.Stack.value(c), ';');
            CloseBlock(css);
        }
    }
    if (element) {
        b.HTMLLines.Add("</", element, '>');
        // The blank line separates the groups in the written HTML.
        b.HTMLLines.Add();
    }
}

}  // namespace

TPagePlan PlanPage(TWHTMLWindow& page)
{
    TPagePlan plan;
    // A page without included components gives an empty plan, and nothing is written.
    const QList<TWPageObject*>* children = IncludedComponentsOf(&page);
    if (!children)
        return plan;
    // Starting at the extremes means the first own positioned component sets both bounds. If there
    // is none, top stays above bottom and ownContent below is false.
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (int i = 0; i < children->size(); ++i) {
        TWPageObject* c = children->at(i);
        // Every child gets a stacking place, whether or not it comes from a template and whether
        // or not it has a position.
        plan.Stack.insert(c, i + 1);
        const auto* r = dynamic_cast<const TWPosPageObject*>(c);
        // Only the page's own positioned components set the span that template components are
        // measured against.
        if (c->IsFromTemplate || !r)
            continue;
        top = qMin(top, r->WTop);
        bottom = qMax(bottom, bottomOf(*r));
    }
    // Example: own components reach from top 100 to bottom 400. A template component ending at or
    // above 100 goes to the header, one starting at or below 400 goes to the footer, and one
    // overlapping the span goes beside. Without own content, every positioned template component
    // goes beside.
    const bool ownContent = top <= bottom;
    for (TWPageObject* c : *children) {
        const auto* r = dynamic_cast<const TWPosPageObject*>(c);
        // The page's own components, and any without a position, go to main wherever they stand.
        if (!c->IsFromTemplate || !r)
            plan.Main.append(c);
        else if (ownContent && bottomOf(*r) <= top)
            plan.Header.append(c);
        else if (ownContent && r->WTop >= bottom)
            plan.Footer.append(c);
        else
            plan.Beside.append(c);
    }
    // Each group is sorted on its own; Stack was filled before sorting, so it still holds the
    // document order.
    for (QList<TWPageObject*>* list : {&plan.Header, &plan.Beside, &plan.Main, &plan.Footer})
        sortByPlace(*list);
    return plan;
}

void EmitPageBody(TWebsiteBuilder& b, TWHTMLWindow& page)
{
    // Captions has to be set before any component is emitted, since the field and label emitters
    // look up their names and for attributes in it.
    b.Captions = FindFieldCaptions(page);
    const TPagePlan plan = PlanPage(page);
    emitGroup(b, plan, plan.Header, "header");
    emitGroup(b, plan, plan.Beside, nullptr);
    emitGroup(b, plan, plan.Main, "main");
    emitGroup(b, plan, plan.Footer, "footer");
}

// ---------------------------------------------------------------- field captions

namespace {

// The label a field names: on the page, or for a template's field, the copy
// of the template's label beside it.
const TWLabel* captionLabelOf(const TWHTMLWindow& page, const TWPlaceableRectTextObject& field)
{
    // A field that names no caption has no label.
    if (field.WCaptionLabel.isEmpty())
        return nullptr;
    QString wanted = field.WCaptionLabel;
    // A template field's name prefix, up to and including its last underscore, is put before the
    // caption. Example: field "T_Name" with caption "Label1" looks for "T_Label1". A name without
    // an underscore adds nothing.
    if (field.IsFromTemplate)
        wanted.prepend(field.WName.left(field.WName.lastIndexOf(QLatin1Char('_')) + 1));
    // The first label on the page with the wanted name is used.
    for (const TWPageObject* c : page.PageComponents)
        if (c->WOType == wotLabel && c->WName == wanted)
            return dynamic_cast<const TWLabel*>(c);
    return nullptr;
}

// Controls a <label for> can point at: a radio group is a fieldset, named by
// its legend.
bool labelable(const TWPageObject& field) { return field.WOType != wotRadioGroup && field.WOType != wotDataRadioGroup; }

}  // namespace

TFieldCaptions FindFieldCaptions(const TWHTMLWindow& page)
{
    TFieldCaptions captions;
    for (const TWPageObject* c : page.PageComponents) {
        // Only TWPlaceableRectTextObject fields are looked at for captions; every other component
        // is skipped.
        const auto* field = dynamic_cast<const TWPlaceableRectTextObject*>(c);
        const TWLabel* label = field ? captionLabelOf(page, *field) : nullptr;
        if (!label)
            continue;
        captions.FieldLabel.insert(c, label);
        // Only the first field that may carry a for gets the label's for attribute, and heading
        // labels never get one. Any other field that names the label is named by aria-labelledby
        // instead.
        if (labelable(*c) && label->WHeading == 0 && !captions.LabelFor.contains(label->WName))
            captions.LabelFor.insert(label->WName, FieldControlId(*c));
    }
    return captions;
}

QString FieldControlId(const TWPageObject& field)
{
    switch (field.WOType) {
    case wotEdit:
    case wotCheckBox:
    // These kinds write a box div under the component's name, so their control's id needs the
    // suffix to stay distinct.
    case wotRadioButton: return field.WName + QLatin1String("-feld");
    default: return field.WName;
    }
}

QString FieldNameAttributes(const TWebsiteBuilder& b, const TWPlaceableRectTextObject& field, const QString& fallback)
{
    if (const TWLabel* label = b.Captions.FieldLabel.value(&field)) {
        // When the label's for points at this very control, the <label> already names it, and an
        // extra attribute would be redundant.
        if (b.Captions.LabelFor.value(label->WName) == FieldControlId(field))
            return QString();
        return QLatin1String(" aria-labelledby=\"") + label->WName + QLatin1Char('"');
    }
    // Without a label, a blank or empty fallback gives no attribute at all.
    return fallback.trimmed().isEmpty() ? QString() : AriaLabel(fallback);
}

QString LabelElement(const TWebsiteBuilder& b, const TWLabel& c, QString* forAttribute)
{
    // Cleared first, so a heading or div never hands back a for value left over from an earlier
    // call.
    forAttribute->clear();
    if (c.WHeading > 0)
        return QLatin1Char('h') + QString::number(c.WHeading);
    const QString target = b.Captions.LabelFor.value(c.WName);
    // A label that no field claimed for itself is written as a plain div.
    if (target.isEmpty())
        return QStringLiteral("div");
    *forAttribute = QLatin1String(" for=\"") + target + QLatin1Char('"');
    return QStringLiteral("label");
}

QString FieldLabelText(const TWebsiteBuilder& b, const TWPageObject& field)
{
    const TWLabel* label = b.Captions.FieldLabel.value(&field);
    return label ? label->WText : QString();
}

// ---------------------------------------------------------------- shared pieces

QString AriaLabel(const QString& text)
{
    // The text is copied before "\r\n" pairs become blanks, so the caller's string is left
    // unchanged. Only CRLF pairs are replaced.
    return QLatin1String(" aria-label=\"") + EscapeAttribute(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")))
           + QLatin1Char('"');
}

void UseAccessStyles(TWebsiteBuilder& b)
{
    // The key makes a second call on the same page return without writing the blocks twice.
    if (!b.FirstOnPage(QStringLiteral("accessStyles")))
        return;
    TLineList& css = b.PageStyleLines;
    // Clipped to a 1px box and taken out of the flow, so the text stays in the accessibility tree
    // while nothing shows on screen.
    css.Add('.', ScreenReaderClass, " {");
    css.Add("position:absolute;");
    css.Add("width:1px;");
    css.Add("height:1px;");
    css.Add("margin:-1px;");
    css.Add("padding:0;");
    css.Add("border:0;");
    css.Add("overflow:hidden;");
    css.Add("clip:rect(0,0,0,0);");
    css.Add("white-space:nowrap;");
    CloseBlock(css);
    css.Add('.', PlainFieldsetClass, " {");
    css.Add("border:0;");
    css.Add("margin:0;");
    css.Add("padding:0;");
    // min-width:0 lets the fieldset shrink below its content's width, which browsers otherwise
    // prevent for fieldsets.
    css.Add("min-width:0;");
    CloseBlock(css);
}

QString OptionText(const QString& text, bool mask)
{
    // CRLF pairs become blanks before the text goes to TextToHTML with the given mask setting.
    return TextToHTML(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")), mask);
}

QString ChartTextAlternative(const TWBarChart& c)
{
    QStringList parts;
    if (!c.WHeaderText.trimmed().isEmpty())
        parts.append(c.WHeaderText.trimmed());
    const QList<TWBarChartDataItem> items = c.DataItems();
    std::vector<double> values;
    for (const TWBarChartDataItem& item : items)
        values.push_back(item.WValue);
    // The time units are worked out over all values at once, so every bar's time is written in the
    // same units.
    const TTimeFormats times = TimeFormatsOf(values);
    QStringList bars;
    for (const TWBarChartDataItem& item : items) {
        // The value as the chart writes it beside its bar.
        const QString value = c.WValueType == cvtTime
                                  ? TimeText(TimeOfDayMs(item.WValue), times.MaxTimeUnit, times.MinTimeUnit)
                                  : ChartNumberText(item.WValue, c.ChartSettings().DecimalPoint);
        bars.append(item.WText + QLatin1String(": ") + value);
    }
    if (!bars.isEmpty())
        parts.append(bars.join(QLatin1String(", ")));
    if (!c.WFooterText.trimmed().isEmpty())
        parts.append(c.WFooterText.trimmed());
    // Example: header "Sales", bars A=3 and B=5, footer "Per week" give "Sales. A: 3, B: 5. Per
    // week". Empty parts are left out, so a chart with nothing gives an empty string.
    return parts.join(QLatin1String(". "));
}

void AppendHeaderCellBlock(TLineList& css, const TWTable& c)
{
    // Without it the browser would set header cells bold and centred.
    OpenBlock(css, c.WName, " th");
    css.Add("font-weight:inherit;");
    css.Add("text-align:inherit;");
    // Vertical alignment and padding come from the table's own settings, so th matches td.
    css.Add("vertical-align:", VAlignWord(c.WVAlign), ';');
    css.Add("padding:", c.WCellPadding, "px;");
    CloseBlock(css);
}

void AppendTableRuleBlocks(TLineList& css, const TWTable& c)
{
    // What the browser makes of the words: the sides of the box the frame
    // keeps are solid, the others hidden; the lines between cells are one
    // pixel in the table's border colour, between the rows, the columns or
    // both; "groups" draws them around the table's body. Written before the
    // table's own block, which sets widths and spacing over them as it did
    // over the words.
    static const char* const frames[] = {"solid",
                                         "solid hidden hidden hidden",
                                         "hidden hidden solid hidden",
                                         "solid hidden",
                                         "hidden solid",
                                         "hidden hidden hidden solid",
                                         "hidden solid hidden hidden",
                                         "hidden"};
    static const char* const cells[] = {"none", "solid none", "none solid", "none", "solid"};
    OpenBlock(css, c.WName);
    // The enum's integer value indexes the arrays, so WBorderRules must lie in 0–7 and
    // WGridLineRules in 0–4.
    css.Add("border-style:", frames[int(c.WBorderRules)], ';');
    // Collapsing merges cell and table borders, so hidden frame sides really draw nothing.
    css.Add("border-collapse:collapse;");
    CloseBlock(css);
    css.Add('#', c.WName, " td, #", c.WName, " th {");
    css.Add("border-width:1px;");
    css.Add("border-style:", cells[int(c.WGridLineRules)], ';');
    // Inheriting makes the cell lines take the table's border colour.
    css.Add("border-color:inherit;");
    CloseBlock(css);
    // For groups, the cell lines stay off (entry "none"), and the body gets a line above and
    // below.
    if (c.WGridLineRules == TGridLineRules::groups) {
        css.Add('#', c.WName, " > tbody {");
        css.Add("border-top:1px solid;");
        css.Add("border-bottom:1px solid;");
        css.Add("border-color:inherit;");
        CloseBlock(css);
    }
}

QString ImageAltAttribute(const TWImage& c)
{
    // Whitespace-only alt text counts as none, but non-empty text is written as given, untrimmed.
    if (!c.WAltText.trimmed().isEmpty())
        return QLatin1String(" alt=\"") + EscapeAttribute(c.WAltText) + QLatin1Char('"');
    // A picture that is neither described nor decorative gets no alt attribute at all.
    return c.WDecorative ? QStringLiteral(" alt=\"\"") : QString();
}

void AddIconLink(TWebsiteBuilder& b)
{
    const QString icon = b.IconName();
    // An empty data: address gives the page an icon without a file, so the browser makes no
    // request for one.
    if (icon.isEmpty())
        b.HTMLLines.Add("<link rel=\"icon\" href=\"data:,\">");
    else
        b.HTMLLines.Add("<link rel=\"icon\" href=\"images/", FileURL(icon), "\">");
}

QString MenuNavName(const TWMenu& menu)
{
    const TWPageObject* s = menu.WMenuStructure;
    if (!s)
        return QString();
    // A template's structure is named by the part after its last underscore, so "T_Main" gives
    // "Main". A menu without a structure gets no attribute.
    return AriaLabel(s->IsFromTemplate ? s->WName.section(QLatin1Char('_'), -1) : s->WName);
}

void AddTouchOpener(TWebsiteBuilder& b)
{
    if (!b.FirstOnPage(QStringLiteral("touchOpener")))
        return;
    TLineList& js = b.FunctionLines;
    js.Add("(function () {");
    js.Add("  var touched = null;");
    js.Add("  function entryOf(e) {");
    // Only a link directly inside a list item under nav whose next sibling is a UL counts as an
    // entry. Browsers without closest match nothing.
    js.Add("    var a = e.target.closest ? e.target.closest(\"nav li > a\") : null;");
    js.Add("    var list = a ? a.nextElementSibling : null;");
    js.Add("    return list && list.tagName === \"UL\" ? a : null;");
    js.Add("  }");
    js.Add("  document.addEventListener(\"pointerdown\", function (e) {");
    js.Add("    var a = entryOf(e);");
    // An entry is remembered only for a touch whose sub-list is hidden at that moment; a mouse or
    // an open sub-list clears it.
    js.Add("    touched = a && e.pointerType === \"touch\" && getComputedStyle(a.nextElementSibling).display === \"none\" ? a : null;");
    js.Add("  });");
    js.Add("  document.addEventListener(\"click\", function (e) {");
    // The click that follows the same touched entry is cancelled and focuses the link instead.
    // Every click clears the remembered entry, so only the first touch is caught.
    js.Add("    if (touched && entryOf(e) === touched) {");
    js.Add("      e.preventDefault();");
    js.Add("      touched.focus();");
    js.Add("    }");
    js.Add("    touched = null;");
    js.Add("  });");
    js.Add("})();");
    js.Add();
}

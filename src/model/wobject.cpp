/*
 * Holds the shared behaviour of the object model: inspector rows, applying edited values, passing
 * them to template copies, component lifetime bookkeeping and the JSON record keys. SetValueEditor
 * fills the single inspector through the Add*Row helpers. GetValueEditorItem reads the edited row
 * and hands it to GetValueEditorItem2, which runs SetAllValues inside a change scope. SetAllValues
 * calls the virtual SetValue chain, where each class handles its own row identifiers after its
 * base, and then repeats the value on the copies that ForEachDependentDocument finds. Controls
 * come from a process-wide view factory, and freed components are reported through a process-wide
 * hook.
 */
#include "wobject.h"

#include <QFontMetrics>
#include <QSet>

#include "base/fonts.h"
#include "base/helpers.h"
#include "jsonio.h"
#include "base/host.h"
#include "base/numbers.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"
#include "componenttexts.h"
#include "texts.h"
#include "viscomp.h"

namespace {
// Null until the editor registers a factory; while it is null, Show creates no control.
TViewFactory* viewFactory = nullptr;
}
TViewFactory* ViewFactory() { return viewFactory; }
void SetViewFactory(TViewFactory* factory) { viewFactory = factory; }

// ---------------------------------------------------------------- TWObject

TWObject::~TWObject()
{
    // An object being freed must not stay the one the inspector shows, so its rows are dropped.
    if (Inspector().ShownObject() == this)
        Inspector().Clear();
}

const QStringList& TWObject::WBooleanList() { return texts::BooleanList; }

bool TWObject::IsShownInInspector() const { return Inspector().ShownObject() == this; }

// Registers this object as the shown one before any row is added. Overrides call this first and
// then append their own rows. For a document, OwnerDocument is the document itself, so it becomes
// its own active component.
void TWObject::SetValueEditor()
{
    if (TWHTMLWindow* doc = OwnerDocument())
        doc->ActPageComponent = this;
    TInspectorView& in = Inspector();
    in.Clear();
    in.SetShownObject(this);
    AddRow(oiiName, texts::RowName, WName);
    in.SetScrollBarsBoth();
}

// Does nothing when another object is shown. item->Value is the text the row held before editing,
// so comparing against it detects a real edit.
void TWObject::GetValueEditorItem()
{
    if (!IsShownInInspector())
        return;
    TInspectorView& in = Inspector();
    const int row = in.CurrentRow();
    TWObjectinspectorItem* item = in.ItemAt(row);
    if (!item)
        return;
    const QString value = in.CurrentValue();
    // A row left unchanged is not applied again: leaving a row must not make a
    // page "modified" (or an undo step) when nothing was edited.
    if (value == item->Value)
        return;
    GetValueEditorItem2(value, item->ID);
    // Applying a value can rebuild or clear the inspector, so the row is marked committed only if
    // this object is still shown and the row still holds the same item.
    if (IsShownInInspector() && in.ItemAt(row) == item)
        in.MarkCommitted(row);
}

void TWObject::GetValueEditorItem2(const QString& sv, TObjectInspectorItem oi)
{
    // The scope lives until the method returns, so everything SetAllValues changes, including the
    // copies in dependent documents, falls inside it.
    TChangeScope undoStep(this, oi);
    SetAllValues(sv, oi);
    // Every component edit marks its page, items of a list box included
    // (they have no position of their own).
    if (auto* comp = dynamic_cast<TWPageObject*>(this)) {
        // Copies taken from a template do not mark their page. Text objects may resize through
        // auto-size, so their page also runs WOClaspPaint.
        if (!IsFromTemplate && comp->WPage)
            Project().SetModified(comp->WPage, true);
        if (comp->WPage && dynamic_cast<TWPlaceableRectTextObject*>(this))
            comp->WPage->WOClaspPaint();
    }
}

namespace {
// Applies one value to a copy in a dependent document and refreshes its control.
void applyToCopy(TWObject* target, const QString& value, TObjectInspectorItem oi)
{
    // Calls SetValue, not SetAllValues, so the copy does not pass the value on again;
    // ForEachDependentDocument already reaches every level of the tree.
    target->SetValue(value, oi);
    if (auto* pos = dynamic_cast<TWPosPageObject*>(target))
        pos->SetVisComp();
}
}  // namespace

void TWObject::SetAllValues(const QString& sv, TObjectInspectorItem oi)
{
    // For a combo box nothing is applied here, neither to itself nor to its copies.
    if (WOType == wotComboBox)
        return;
    SetValue(sv, oi);
    if (auto* pos = dynamic_cast<TWPosPageObject*>(this))
        pos->SetVisComp();

    // Pass the value on to the copies in documents that inherit it.
    if (oi == oiiName)
        return;
    const auto* component = dynamic_cast<const TWPageObject*>(this);
    ForEachDependentDocument(OwnerDocument(), [&](TWHTMLWindow* doc, TWHTMLWindow* tpl, const QString& copyPrefix) {
        // A document (not a component) hands the value to each dependent document together with
        // the template it inherits from. A non-empty data-menu value is prefixed so that it points
        // at the copy.
        if (!component) {
            const QString value = oi == oiiDataMenuItem && !sv.isEmpty() ? copyPrefix + sv : sv;
            doc->SetValue(value, oi, tpl);
            return;
        }
        // Copy names are prefix plus original name. For example, "Label1" of template "Base" is
        // "Base_Label1" on a page of Base, and "Base_Sub_Label1" on a page of a template "Sub"
        // that inherits from Base.
        TWPageObject* copy = doc->GetPageComponent(copyPrefix + WName);
        if (!copy)
            return;
        // A value that names another component is redirected to that component's copy. An empty
        // value (no reference) stays empty.
        const QString value = component->ValueNamesComponent(oi) && !sv.isEmpty() ? copyPrefix + sv : sv;
        // TakeOverFrom runs before the value is applied, so the copy already holds what the row
        // change does not carry.
        copy->TakeOverFrom(component, oi);
        applyToCopy(copy, value, oi);
    });
}

void ForEachDependentDocument(TWHTMLWindow* w, const TDependentVisitor& visit)
{
    // Only templates have dependents; a null window or a page visits nothing.
    if (!w || !w->IsTemplate())
        return;
    TPrjInfo& prj = Project();
    // Breadth first through the derivation tree; each visited template carries
    // the prefix its copies' names start with.
    struct Visit {
        TWHTMLWindow* tpl;
        QString prefix;
    };
    QList<Visit> queue{{w, QString()}};
    QSet<TWHTMLWindow*> visited{w};
    while (!queue.isEmpty()) {
        const Visit v = queue.takeFirst();
        // Prefixes accumulate along the chain. Starting at "Base" with an empty prefix gives
        // "Base_"; a template "Sub" below it is queued with "Base_", and its own dependents get
        // "Base_Sub_".
        const QString copyPrefix = v.prefix + v.tpl->WName + QLatin1Char('_');
        for (TWHTMLPage* page : prj.PageList)
            if (page->WTemplateName == v.tpl->WName)
                visit(page, v.tpl, copyPrefix);
        for (TWHTMLTemplate* tpl : prj.TemplateList) {
            if (tpl->WTemplateName != v.tpl->WName)
                continue;
            visit(tpl, v.tpl, copyPrefix);
            // In a circular chain, visit still runs for a template that was already reached, but
            // that template is not queued again, so the walk ends.
            if (!visited.contains(tpl)) {  // a damaged chain must not loop
                visited.insert(tpl);
                queue.append({tpl, copyPrefix});
            }
        }
    }
}

// Relies on original->WPage. If that page is not a template, nothing is visited.
void ForEachTemplateCopy(TWPageObject* original, const std::function<void(TWPageObject*)>& visit)
{
    ForEachDependentDocument(original->WPage, [&](TWHTMLWindow* doc, TWHTMLWindow*, const QString& prefix) {
        if (TWPageObject* copy = doc->GetPageComponent(prefix + original->WName))
            visit(copy);
    });
}

// The base class handles only the name row. Documents are not renamed here, and an unchanged name
// does nothing. A name that is taken or invalid, or an object without a document, leaves WName
// untouched without any beep.
void TWObject::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    if (oi != oiiName || IsDocument() || sv == WName)
        return;
    TWHTMLWindow* doc = OwnerDocument();
    if (doc && doc->IsFreeWName(sv) && IsValidWName(sv))
        SetName(sv);
}

TWObjectinspectorItem* TWObject::AddRow(TObjectInspectorItem id, const QString& label, const QString& value)
{
    // The item is handed to the inspector, and the pointer is returned so callers can set further
    // fields on it.
    auto* item = new TWObjectinspectorItem(id, label, value);
    Inspector().AddItem(item);
    return item;
}

TWObjectinspectorItem* TWObject::AddBoolRow(TObjectInspectorItem id, const QString& label, bool value)
{
    // A Yes/No pick list that is not read-only, unlike AddPickRow's default.
    return AddPickRow(id, label, BoolText(value), &WBooleanList(), false);
}

TWObjectinspectorItem* TWObject::AddPickRow(TObjectInspectorItem id, const QString& label,
                                            const QString& value, const QStringList* list, bool readOnly)
{
    auto* item = new TWObjectinspectorItem(id, label, value);
    // Only the pointer is stored, so the list must outlive the row. This is why the lists are
    // function-level statics or members such as FCaptionLabelChoices.
    item->PickList = list;
    item->EditStyle = esPickList;
    item->ReadOnly = readOnly;
    Inspector().AddItem(item);
    return item;
}

TWObjectinspectorItem* TWObject::AddColorRow(TObjectInspectorItem id, const QString& label, TColor value)
{
    // The text comes from ColorRowText and is parsed back by ColorFromRowText in SetValue. The row
    // cannot be typed into and is edited through the color box.
    auto* item = new TWObjectinspectorItem(id, label, ColorRowText(value));
    item->ReadOnly = true;
    item->ValueEditor = veColorBox;
    Inspector().AddItem(item);
    return item;
}

TWObjectinspectorItem* TWObject::AddEllipsisRow(TObjectInspectorItem id, const QString& label,
                                                const QString& value, std::function<void()> proc)
{
    auto* item = new TWObjectinspectorItem(id, label, value);
    item->ReadOnly = true;
    item->EditStyle = esEllipsis;
    // The procedure runs when the ellipsis button is used; text objects pass FontValueDlg here.
    item->EditorProc = std::move(proc);
    Inspector().AddItem(item);
    return item;
}

void TWObject::SetRow(TObjectInspectorItem id, const QString& value) const
{
    // An object that is not shown, such as a copy in a dependent document, never writes into the
    // rows of the object that is shown.
    if (IsShownInInspector())
        Inspector().SetValueByItem(id, value);
}

void TWObject::SetRowByLabel(const QString& label, const QString& value) const
{
    if (IsShownInInspector())
        Inspector().SetValueByLabel(label, value);
}

void TWObject::RefuseValue(TObjectInspectorItem id, const QString& currentValue) const
{
    if (IsFromTemplate)
        return;
    SetRow(id, currentValue);
    Host().Beep();
}

// Example: "abc", or "-5" with minimum 0, is refused. The row shows the old field value again, the
// field stays unchanged, and the result is false. "120" is stored and returns true.
bool TWObject::SetIntValue(const QString& sv, TObjectInspectorItem oi, int& field, int minimum) const
{
    int value = 0;
    if (!TryParseInt(sv, value) || value < minimum) {
        RefuseValue(oi, QString::number(field));
        return false;
    }
    field = value;
    return true;
}

// ---------------------------------------------------------------- TWPageObject

TWPageObject::TWPageObject(TWHTMLWindow* pg) : WPage(pg) {}

namespace {
// Built on first use, so it is empty until SetComponentFreedHook sets it; the destructor checks
// this before calling it.
std::function<void(TWPageObject*)>& freedHook()
{
    static std::function<void(TWPageObject*)> hook;
    return hook;
}
}  // namespace

void SetComponentFreedHook(std::function<void(TWPageObject*)> hook) { freedHook() = std::move(hook); }

TWPageObject::~TWPageObject()
{
    // Runs first, while the component's fields are still intact for the listener.
    if (freedHook())
        freedHook()(this);
    if (!WPage)
        return;
    // From the back: a document that is being freed takes its components
    // from the end, and a page of many thousand components must not be
    // searched through for each of them.
    if (const qsizetype i = WPage->PageComponents.lastIndexOf(this); i >= 0)
        WPage->PageComponents.removeAt(i);
    // The document empties its own list as it frees it.
    if (WOType != wotListBoxItem && !(Parent == WPage && WPage->Destroying()))
        if (QList<TWPageObject*>* list = IncludedComponentsOf(Parent))
            list->removeAll(this);
    WPage->Selection.removeAll(this);
    // The active component and container fall back to the document rather than to null.
    if (WPage->ActPageComponent == this)
        WPage->ActPageComponent = WPage;
    if (WPage->ActContainerComponent == this)
        WPage->ActContainerComponent = WPage;
    // Template copies and components freed together with their document leave the modified state
    // unchanged.
    if (!IsFromTemplate && !WPage->Destroying())
        Project().SetModified(WPage, true);
}

void TWPageObject::Show(TVisComp*) {}

// The base class reads no keys and reports success.
bool TWPageObject::GetJSON(TJSON&) { return true; }

void TWPageObject::PutJSON(TJSON&, bool) const {}

// Requires WPage. Without a name index, the search starts after the number of other components of
// the same kind. For example, with two other "Button" components it tries "Button3", then
// "Button4" and so on until IsFreeWName accepts one.
QString TWPageObject::GetFreeWName() const
{
    if (WPage->NameIndex)
        return WPage->NameIndex->FreeName(DefaultName);
    int count = 0;
    for (const TWPageObject* c : WPage->PageComponents)
        if (c != this && c->WOType == WOType)
            ++count;
    for (int n = count + 1;; ++n) {
        const QString name = DefaultName + QString::number(n);
        if (WPage->IsFreeWName(name))
            return name;
    }
}

void TWPageObject::InitName(const QString& defaultName, TWebObjectType kind)
{
    DefaultName = defaultName;
    WOType = kind;
    // Without a page the name stays empty; GetFreeWName needs WPage.
    if (WPage)
        WName = GetFreeWName();
}

// ---------------------------------------------------------------- TWPosPageObject

TWPosPageObject::TWPosPageObject(TWHTMLWindow* pg, int y, int x)
    : TWPageObject(pg), WTop(y), WLeft(x), WBackgroundColor(clCream)
{
}

TWPosPageObject::~TWPosPageObject()
{
    // The control is owned by the component, so it is freed with it.
    delete VisComp;
    VisComp = nullptr;
}

// Without a factory the component keeps no control. Any existing control is freed and replaced,
// and the new one is filled from the model at once.
void TWPosPageObject::Show(TVisComp* parent)
{
    TViewFactory* factory = ViewFactory();
    if (!factory)
        return;
    delete VisComp;
    VisComp = factory->CreateView(this, parent);
    SetVisComp();
}

void TWPosPageObject::SetVisComp() const
{
    if (VisComp)
        VisComp->Sync();
}

void TWPosPageObject::SyncGeometry() const
{
    if (VisComp)
        VisComp->SyncGeometry();
    // The page's WOClaspPaint runs only when this component is the active one.
    if (WPage && WPage->ActPageComponent == this)
        WPage->WOClaspPaint();
}

// Objects without a size of their own occupy a fixed 32 by 32 box.
QRect TWPosPageObject::Bounds() const { return QRect(WLeft, WTop, 32, 32); }

// The base class only marks the page, except for template copies and during document teardown.
void TWPosPageObject::Clear()
{
    if (!IsFromTemplate && WPage && !WPage->Destroying())
        Project().SetModified(WPage, true);
}

void TWPosPageObject::SetValueEditor()
{
    TWPageObject::SetValueEditor();
    AddRow(oiiTop, texts::RowTop, QString::number(WTop));
    AddRow(oiiLeft, texts::RowLeft, QString::number(WLeft));
}

// The base class runs first so the name row still works. Top and left take any integer, and the
// control is synced only when the value was stored.
void TWPosPageObject::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPageObject::SetValue(sv, oi);
    if (oi != oiiTop && oi != oiiLeft)
        return;
    if (SetIntValue(sv, oi, oi == oiiTop ? WTop : WLeft))
        SyncGeometry();
}

// ---------------------------------------------------------------- TWRectObject

TWRectObject::TWRectObject(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWPosPageObject(pg, y, x), WHeight(h), WWidth(w)
{
}

QRect TWRectObject::Bounds() const { return QRect(WLeft, WTop, WWidth, WHeight); }

void TWRectObject::SetValueEditor()
{
    TWPosPageObject::SetValueEditor();
    AddRow(oiiHeight, texts::RowHeight, QString::number(WHeight));
    AddRow(oiiWidth, texts::RowWidth, QString::number(WWidth));
}

void TWRectObject::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPosPageObject::SetValue(sv, oi);
    if (oi != oiiHeight && oi != oiiWidth)
        return;
    // Uses the same path as top and left: a parsed integer is stored and synced, and unreadable
    // text is refused and beeped.
    if (SetIntValue(sv, oi, oi == oiiHeight ? WHeight : WWidth))
        SyncGeometry();
}

// ---------------------------------------------------------------- TWPlaceableRectObject

void TWPlaceableRectObject::SetValueEditor()
{
    TWRectObject::SetValueEditor();
    AddColorRow(oiiBGColor, texts::RowBackground, WBackgroundColor);
}

void TWPlaceableRectObject::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWRectObject::SetValue(sv, oi);
    if (oi == oiiBGColor) {
        // Unreadable text gives a negative color, which leaves the background unchanged and makes
        // no beep.
        const TColor c = ColorFromRowText(sv);
        if (c >= 0)
            WBackgroundColor = c;
    }
}

// ---------------------------------------------------------------- TWPlaceableRectTextObject

TWPlaceableRectTextObject::TWPlaceableRectTextObject(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWPlaceableRectObject(pg, h, w, y, x)
{
}

const QStringList& TWPlaceableRectTextObject::WFontUnitList() { return texts::SizeUnitLabels; }
const QStringList& TWPlaceableRectTextObject::WHAlignList() { return texts::HAlignLabels; }

QString TWPlaceableRectTextObject::FontListText() const { return ListToDelimitedText(WFontList); }

// Rows appear in call order. The Has* hooks let a subclass drop the text, alignment, mask or
// caption rows without overriding this method.
void TWPlaceableRectTextObject::SetValueEditor()
{
    TWPlaceableRectObject::SetValueEditor();
    if (HasTextRow())
        AddRow(oiiText, texts::RowText, WText);
    AddBoolRow(oiiAutoSize, texts::RowAutoSize, WAutoSize);
    AddColorRow(oiiTextColor, texts::RowTextColor, WTextColor);
    AddEllipsisRow(oiiFontList, texts::RowFont, FontListText(), [this] { FontValueDlg(); });
    AddRow(oiiFontSize, texts::RowFontSize, UserFloatText(WFontSize));
    // QList::value yields an empty string for an index outside the list, so a stray unit shows an
    // empty row instead of reading out of range.
    AddPickRow(oiiFontUnit, texts::RowFontUnit, WFontUnitList().value(int(WFontUnit)), &WFontUnitList());
    AddBoolRow(oiiBold, texts::RowBold, WBold);
    AddBoolRow(oiiCursive, texts::RowCursive, WCursive);
    AddBoolRow(oiiUnderline, texts::RowUnderline, WUnderline);
    AddBoolRow(oiiStrikeThrough, texts::RowStrikeThrough, WStrikeThrough);
    if (HasHAlignRow())
        AddPickRow(oiiHAlign, texts::RowHAlign, WHAlignList().value(WHAlign), &WHAlignList());
    if (HasMaskHTMLRow())
        AddBoolRow(oiiMaskHTML, texts::RowMaskHTML, WMaskHTML);
    if (HasCaptionLabelRow()) {
        // The leading empty entry means no caption label. The list is kept in a member because the
        // row only holds a pointer to it.
        FCaptionLabelChoices = QStringList{QString()} + LabelNamesOf(WPage);
        AddPickRow(oiiCaptionLabel, ctexts::RowCaptionLabel, WCaptionLabel, &FCaptionLabelChoices);
    }
}

QStringList LabelNamesOf(const TWHTMLWindow* page)
{
    // A null page yields an empty list. Only entries of PageComponents whose kind is label are
    // taken.
    QStringList names;
    if (page)
        for (const TWPageObject* c : page->PageComponents)
            if (c->WOType == wotLabel)
                names.append(c->WName);
    return names;
}

void TWPlaceableRectTextObject::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectObject::SetValue(sv, oi);
    // Marks edits that can change the content's size; auto-size is reapplied at the end only for
    // those.
    bool affectsSize = false;
    switch (oi) {
    case oiiTextColor: {
        const TColor c = ColorFromRowText(sv);
        if (c >= 0)
            WTextColor = c;
        break;
    }
    case oiiText:
        if (StoresTextRow()) {
            WText = sv;
            affectsSize = true;
        }
        break;
    case oiiAutoSize:
        if (HandlesAutoSizeRow()) {
            WAutoSize = IsYes(sv);
            affectsSize = true;
        }
        break;
    case oiiFontList: {
        // A name that no font can have would end its string in the style
        // sheet: the row keeps the old list.
        const QStringList fonts = DelimitedTextToList(sv);
        for (const QString& f : fonts) {
            if (!IsValidFontName(f)) {
                RefuseValue(oi, FontListText());
                return;
            }
        }
        WFontList = fonts;
        affectsSize = true;
        break;
    }
    case oiiFontSize: {
        double size = 0;
        // A refused size shows the old size again in the user's number format.
        if (!TryParseUserFloat(sv, size)) {
            RefuseValue(oi, UserFloatText(WFontSize));
            return;
        }
        WFontSize = size;
        affectsSize = true;
        break;
    }
    case oiiFontUnit: {
        // Text outside the unit list leaves the unit as it was but still reapplies auto-size.
        const int i = WFontUnitList().indexOf(sv);
        if (i >= 0)
            WFontUnit = TSizeUnit(i);
        affectsSize = true;
        break;
    }
    case oiiBold: WBold = IsYes(sv); affectsSize = true; break;
    case oiiCursive: WCursive = IsYes(sv); affectsSize = true; break;
    // Underline and strike-through leave the size alone.
    case oiiUnderline: WUnderline = IsYes(sv); break;
    case oiiStrikeThrough: WStrikeThrough = IsYes(sv); break;
    case oiiHAlign:
        if (HasHAlignRow()) {
            const int i = WHAlignList().indexOf(sv);
            if (i >= 0)
                WHAlign = TAlignment(i);
        }
        break;
    case oiiMaskHTML: WMaskHTML = IsYes(sv); break;
    case oiiCaptionLabel:
        // Only a label of this page can name the field.
        if (!HasCaptionLabelRow())
            break;
        // An empty value clears the caption; any other value must be the name of a label on this
        // page.
        if (!sv.isEmpty() && !LabelNamesOf(WPage).contains(sv)) {
            RefuseValue(oi, WCaptionLabel);
            return;
        }
        WCaptionLabel = sv;
        break;
    default: break;
    }
    // Refused values return early and never reach this point. Switching auto-size off does not
    // resize the control.
    if (affectsSize && WAutoSize && HandlesAutoSizeRow())
        ApplyAutoSize();
}

// The base class keeps the current size, so ApplyAutoSize changes nothing unless a subclass
// measures its content.
QSize TWPlaceableRectTextObject::AutoSizeExtent() const { return QSize(WWidth, WHeight); }

void TWPlaceableRectTextObject::ApplyAutoSize()
{
    const QSize size = AutoSizeExtent();
    WWidth = size.width();
    WHeight = size.height();
    // The rows are found by label, so the shown height and width follow the new size whatever
    // their identifiers are.
    ShowSizeRows();
    SyncGeometry();
}

void TWPlaceableRectTextObject::ShowSizeRows() const
{
    SetRowByLabel(texts::RowHeight, QString::number(WHeight));
    SetRowByLabel(texts::RowWidth, QString::number(WWidth));
}

QString TWPlaceableRectTextObject::GetWebFontShortNotation() const
{
    QString s;
    // "italic " comes before "bold ", each with a trailing space, followed by size, unit and
    // families.
    if (WCursive)
        s += QStringLiteral("italic ");
    if (WBold)
        s += QStringLiteral("bold ");
    return s + FloatToStrGeneral(WFontSize) + CSSUnitSuffix(WFontUnit) + QLatin1Char(' ') + CSSFontFamilies(WFontList);
}

QFont TWPlaceableRectTextObject::DesignFont() const
{
    // The stored size is clamped to the range 0 to 10000 before conversion, so an extreme value in
    // a record cannot request a huge screen font.
    QFont font = CSSFont(WFontList, CSSPixelSize(qBound(0.0, WFontSize, 10000.0), WFontUnit), WBold, WCursive);
    font.setUnderline(WUnderline);
    font.setStrikeOut(WStrikeThrough);
    return font;
}

void TWPlaceableRectTextObject::FontValueDlg()
{
    TInspectorView& in = Inspector();
    const int row = in.CurrentRow();
    TWObjectinspectorItem* item = in.ItemAt(row);
    const QString caption = (item ? item->Name : texts::RowFont) + texts::EditorSuffix;
    const int fontRow = in.FindRow(oiiFontList);
    // Reads the text the row shows, not WFontList, so names typed but not yet committed are edited
    // further.
    QStringList fonts = DelimitedTextToList(in.ValueAt(fontRow));
    // Cancelling leaves everything as it was, and an empty list is refused with a beep.
    if (!Host().EditFontList(caption, fonts))
        return;
    if (fonts.isEmpty()) {
        Host().Beep();
        return;
    }
    // Puts the result into the row and makes that row current, so the ordinary commit path applies
    // it, with its unchanged check, change scope and copies.
    in.EditValueAt(fontRow, ListToDelimitedText(fonts));
    in.SetCurrentRow(fontRow);
    GetValueEditorItem();
}

// ---------------------------------------------------------------- TWContainerRectObject

TWContainerRectObject::TWContainerRectObject(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWPlaceableRectObject(pg, h, w, y, x)
{
    // Marks the box as a container; IncludedComponentsOf finds its child list through the class.
    IsContainer = true;
}

TWContainerRectObject::~TWContainerRectObject()
{
    // Each child is removed from the list before it is freed, so the list never holds a freed
    // pointer. Taking from the back matches the back-first search in ~TWPageObject.
    while (!IncludedComponents.isEmpty())
        delete IncludedComponents.takeLast();
}

// Only documents and container boxes hold components; any other object yields null.
QList<TWPageObject*>* IncludedComponentsOf(TWObject* container)
{
    if (auto* doc = dynamic_cast<TWHTMLWindow*>(container))
        return &doc->IncludedComponents;
    if (auto* box = dynamic_cast<TWContainerRectObject*>(container))
        return &box->IncludedComponents;
    return nullptr;
}

// ---------------------------------------------------------------- records

bool TWPosPageObject::GetJSON(TJSON& js)
{
    TWPageObject::GetJSON(js);
    js.GetInteger(QStringLiteral("top"), WTop);
    js.GetInteger(QStringLiteral("left"), WLeft);
    // Reads the background here, while the writing side puts it in PutBox.
    jsonio::GetColor(js, QStringLiteral("backgroundColor"), WBackgroundColor);
    return true;
}

bool TWRectObject::GetJSON(TJSON& js)
{
    TWPosPageObject::GetJSON(js);
    js.GetInteger(QStringLiteral("width"), WWidth);
    js.GetInteger(QStringLiteral("height"), WHeight);
    return true;
}

void TWRectObject::PutBox(TJSON& js) const
{
    js.AddInteger(QStringLiteral("top"), WTop);
    js.AddInteger(QStringLiteral("left"), WLeft);
    js.AddInteger(QStringLiteral("width"), WWidth);
    js.AddInteger(QStringLiteral("height"), WHeight);
    jsonio::PutColor(js, QStringLiteral("backgroundColor"), WBackgroundColor);
}

bool TWPlaceableRectTextObject::GetJSON(TJSON& js)
{
    TWPlaceableRectObject::GetJSON(js);
    if (StoresTextKey())
        js.GetString(QStringLiteral("text"), WText);
    // The list is emptied before reading, and Arial is the fallback, so a record without fonts
    // never leaves the list empty.
    WFontList.clear();
    js.GetStringList(QStringLiteral("fonts"), WFontList);
    if (WFontList.isEmpty())
        WFontList.append(QStringLiteral("Arial"));
    js.GetBoolean(QStringLiteral("autoSize"), WAutoSize);
    // The counts 3 and 7 equal the lengths of HAlignLabels and SizeUnitLabels, whose indices these
    // enums take in SetValue.
    jsonio::GetEnum(js, QStringLiteral("hAlign"), WHAlign, 3);
    jsonio::GetColor(js, QStringLiteral("textColor"), WTextColor);
    js.GetFloat(QStringLiteral("fontSize"), WFontSize);
    jsonio::GetEnum(js, QStringLiteral("fontSizeUnit"), WFontUnit, 7);
    js.GetBoolean(QStringLiteral("bold"), WBold);
    js.GetBoolean(QStringLiteral("cursive"), WCursive);
    js.GetBoolean(QStringLiteral("underline"), WUnderline);
    js.GetBoolean(QStringLiteral("strikeThrough"), WStrikeThrough);
    js.GetBoolean(QStringLiteral("maskHTML"), WMaskHTML);
    if (HasCaptionLabelRow()) {
        // Cleared first, so a record without the key means no caption label. Kinds without the row
        // keep whatever they hold.
        WCaptionLabel.clear();
        js.GetString(QStringLiteral("captionLabel"), WCaptionLabel);
    }
    return true;
}

void TWPlaceableRectTextObject::PutText(TJSON& js) const
{
    // "text" is always written, even by kinds whose GetJSON skips it because StoresTextKey is
    // false.
    js.AddString(QStringLiteral("text"), WText);
    jsonio::PutStringArray(js, QStringLiteral("fonts"), WFontList);
    js.AddBoolean(QStringLiteral("autoSize"), WAutoSize);
    jsonio::PutEnum(js, QStringLiteral("hAlign"), WHAlign);
    jsonio::PutColor(js, QStringLiteral("textColor"), WTextColor);
    js.AddFloat(QStringLiteral("fontSize"), WFontSize);
    jsonio::PutEnum(js, QStringLiteral("fontSizeUnit"), WFontUnit);
    js.AddBoolean(QStringLiteral("bold"), WBold);
    js.AddBoolean(QStringLiteral("cursive"), WCursive);
    js.AddBoolean(QStringLiteral("underline"), WUnderline);
    js.AddBoolean(QStringLiteral("strikeThrough"), WStrikeThrough);
    js.AddBoolean(QStringLiteral("maskHTML"), WMaskHTML);
    // Written only when set: records without it stay as they were.
    if (HasCaptionLabelRow() && !WCaptionLabel.isEmpty())
        js.AddString(QStringLiteral("captionLabel"), WCaptionLabel);
}

void TWPageObject::CopyPropertiesFrom(const TWPageObject* from)
{
    // Through the record's text, as saving and loading would carry it.
    TJSON out;
    // The copy goes through the same record text as saving and loading, in the file form rather
    // than the clipboard form. If that text does not parse, nothing is taken over.
    from->PutJSON(out, false);
    TJSON in;
    if (in.SetJSONString(QStringList{out.GetJSONString(false)}))
        GetJSON(in);
}

/*
 * Implements the page objects for an HTML form and its fields: the form itself, single-line and
 * multi-line text fields, check boxes, radio buttons, radio groups, list boxes with their items,
 * and buttons. Each class follows the same pattern. SetValueEditor fills the inspector rows from
 * the fields, and SetValue first lets the base class handle the row, then parses its own rows back
 * into the fields. GetJSON and PutJSON read and write the same keys. Rows that set a size (length,
 * rows, columns, visible entries) recompute WWidth or WHeight from font metrics, then update the
 * width or height row and call SyncGeometry. List box items are heap objects listed both in WItems
 * and in the page's component list, while radio group items are plain values whose text list and
 * selected index SetItems derives.
 */
#include "formcomponents.h"

#include <QFontMetrics>
#include <cmath>

#include "componenttexts.h"
#include "base/csstext.h"
#include "base/fonts.h"
#include "base/helpers.h"
#include "base/host.h"
#include "jsonio.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "texts.h"
#include "viscomp.h"

using namespace jsonio;

namespace {
// The separator used to split and join memo lines and to shorten the memo's Text row.
const QString CRLF = QStringLiteral("\r\n");

// Memo texts keep Windows line ends, as the files and the generated pages do.
QString toCRLF(const QString& text)
{
    // Order matters: existing CRLF pairs become LF first, so the last step cannot turn them into
    // CR CR LF. For example, "a\r\nb\rc\nd" becomes "a\nb\nc\nd" and then "a\r\nb\r\nc\r\nd".
    QString t = text;
    t.replace(CRLF, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), CRLF);
    return t;
}

// Stores the position of the chosen label in the list as the enum value, so each label list must
// follow its enum's order. A label that is not in the list leaves the field unchanged.
template <typename E>
void setPick(const QStringList& list, const QString& sv, E& field)
{
    const int i = list.indexOf(sv);
    if (i >= 0)
        field = E(i);
}

// The frame the design controls draw around their client area.
constexpr int FrameExtra = 4;
// The one-pixel frame of a list on the page.
constexpr int ListFrame = 1;
}  // namespace

// Works on a copy because the argument is const. For example, "A&B" becomes "A&&B".
QString EscapeAmpersands(const QString& text)
{
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// ---------------------------------------------------------------- TWForm

TWForm::TWForm(TWHTMLWindow* pg, int h, int w, int y, int x) : TWContainerRectObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Formular"), wotForm);
}

const QStringList& TWForm::WMethodList() { return ctexts::MethodLabels; }

void TWForm::SetValueEditor()
{
    TWContainerRectObject::SetValueEditor();
    AddRow(oiiReceiver, ctexts::RowReceiver, WReceiver);
    // The current enum value indexes the label list; QStringList::value gives an empty string if
    // that index is out of range.
    AddPickRow(oiiSendMethod, ctexts::RowSendMethod, WMethodList().value(int(WMethod)), &WMethodList());
}

void TWForm::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    // The base class handles the rows shared by all containers; only the receiver and method rows
    // are handled here.
    TWContainerRectObject::SetValue(sv, oi);
    if (oi == oiiReceiver)
        WReceiver = sv;
    else if (oi == oiiSendMethod)
        setPick(WMethodList(), sv, WMethod);
}

bool TWForm::GetJSON(TJSON& js)
{
    TWContainerRectObject::GetJSON(js);
    js.GetString(QStringLiteral("receiver"), WReceiver);
    GetEnum(js, QStringLiteral("method"), WMethod, 2);
    return true;
}

// Writes the same receiver and method keys that GetJSON reads.
void TWForm::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    js.AddString(QStringLiteral("receiver"), WReceiver);
    PutEnum(js, QStringLiteral("method"), WMethod);
}

// ---------------------------------------------------------------- typing fields

void TWTypingField::GetValueEditorItem()
{
    // If the control's text was not typed directly, the base class does the usual commit.
    if (!WDirectModified) {
        TWPlaceableRectTextObject::GetValueEditorItem();
        return;
    }
    // The flag is cleared before committing, so later calls fall back to the base path until the
    // next direct edit.
    WDirectModified = false;
    GetValueEditorItem2(FControlText, oiiText);
    // Shows the row through TextRowValue, so a memo displays its shortened form rather than the
    // full text.
    SetRow(oiiText, TextRowValue());
}

// ---------------------------------------------------------------- TWEdit

TWEdit::TWEdit(TWHTMLWindow* pg, int h, int w, int y, int x) : TWTypingField(pg, h, w, y, x)
{
    // A new edit field starts empty, unlike check boxes and buttons, which show their name.
    WText.clear();
    InitName(QStringLiteral("Eingabefeld"), wotEdit);
}

void TWEdit::SetValueEditor()
{
    TWTypingField::SetValueEditor();
    AddRow(oiiLength, ctexts::RowLength, QString::number(WLength));
    AddRow(oiiMaxLength, ctexts::RowMaxLength, QString::number(WMaxLength));
    AddBoolRow(oiiPassword, ctexts::RowPassword, WPassword);
}

void TWEdit::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWTypingField::SetValue(sv, oi);
    switch (oi) {
    case oiiLength:
        // The width follows the length only if SetIntValue accepts the input. For example, 12
        // characters with an 'X' 7 pixels wide give 12*7+4 = 88.
        if (SetIntValue(sv, oi, WLength, 0)) {
            WWidth = WLength * QFontMetrics(DesignFont()).horizontalAdvance(QLatin1Char('X')) + FrameExtra;
            SetRow(oiiWidth, QString::number(WWidth));
            SyncGeometry();
        }
        break;
    case oiiMaxLength: SetIntValue(sv, oi, WMaxLength, 0); break;
    case oiiPassword: WPassword = IsYes(sv); break;
    default: break;
    }
}

// For example, a line height of 18 gives a height of 20, with the width unchanged.
QSize TWEdit::AutoSizeExtent() const
{
    // A single-line field is one line of its font inside its frame; its
    // width stays.
    return QSize(WWidth, CSSLineHeight(DesignFont()) + 2);
}

bool TWEdit::GetJSON(TJSON& js)
{
    TWTypingField::GetJSON(js);
    js.GetInteger(QStringLiteral("length"), WLength);
    js.GetInteger(QStringLiteral("maxLength"), WMaxLength);
    js.GetBoolean(QStringLiteral("password"), WPassword);
    return true;
}

void TWEdit::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    js.AddInteger(QStringLiteral("length"), WLength);
    js.AddInteger(QStringLiteral("maxLength"), WMaxLength);
    js.AddBoolean(QStringLiteral("password"), WPassword);
}

// ---------------------------------------------------------------- TWMemo

TWMemo::TWMemo(TWHTMLWindow* pg, int h, int w, int y, int x) : TWTypingField(pg, h, w, y, x)
{
    WText.clear();
    InitName(QStringLiteral("Eingabebereich"), wotMemo);
}

const QStringList& TWMemo::WEditModeList() { return ctexts::EditModeLabels; }
const QStringList& TWMemo::WWrapModeList() { return ctexts::WrapModeLabels; }

// For example, "ab\r\ncdefghij" is cut to "ab\r\ncdefgh", which shows as "ab..cdefgh...".
// Replacing CRLF first turns each pair into one "..", not two.
QString TWMemo::TextRowValue() const
{
    QString head = WText.left(10);
    head.replace(CRLF, QStringLiteral(".."));
    head.replace(QLatin1Char('\n'), QStringLiteral(".."));
    return head + QStringLiteral("...");
}

void TWMemo::SetValueEditor()
{
    TWTypingField::SetValueEditor();
    // Only shown when HasTextDialogRow is true; its ellipsis button opens TextEditDlg.
    if (HasTextDialogRow())
        AddEllipsisRow(oiiText, texts::RowText, TextRowValue(), [this] { TextEditDlg(); });
    AddRow(oiiRows, ctexts::RowRows, QString::number(WRows));
    AddRow(oiiFields, ctexts::RowCols, QString::number(WCols));
    AddRow(oiiMaxLength, ctexts::RowMaxLength, QString::number(WMaxLength));
    AddPickRow(oiiEditMode, ctexts::RowEditMode, WEditModeList().value(int(WEditMode)), &WEditModeList());
    AddPickRow(oiiWrapMode, ctexts::RowWrapMode, WWrapModeList().value(int(WWrapMode)), &WWrapModeList());
}

void TWMemo::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWTypingField::SetValue(sv, oi);
    // The metrics come from the design font and are used by the rows and columns cases.
    const QFontMetrics fm(DesignFont());
    switch (oi) {
    case oiiText:
        if (!HasTextDialogRow())
            break;
        // The text is normalized to CRLF so that split(CRLF) in TextEditDlg gets every line,
        // whatever line ends were typed.
        WText = toCRLF(sv);
        SetRow(oiiText, TextRowValue());
        break;
    case oiiRows:
        if (SetIntValue(sv, oi, WRows, 0)) {
            // For example, 25 rows with a font height of 16 give 25*16+4 = 404.
            WHeight = WRows * fm.height() + FrameExtra;
            SetRow(oiiHeight, QString::number(WHeight));
            SyncGeometry();
        }
        break;
    case oiiFields:
        if (SetIntValue(sv, oi, WCols, 0)) {
            // The same rule as the edit field's length: columns times the width of 'X', plus the
            // frame.
            WWidth = WCols * fm.horizontalAdvance(QLatin1Char('X')) + FrameExtra;
            SetRow(oiiWidth, QString::number(WWidth));
            SyncGeometry();
        }
        break;
    case oiiMaxLength: SetIntValue(sv, oi, WMaxLength, 0); break;
    case oiiEditMode: setPick(WEditModeList(), sv, WEditMode); break;
    case oiiWrapMode: setPick(WWrapModeList(), sv, WWrapMode); break;
    default: break;
    }
}

void TWMemo::TextEditDlg()
{
    const TWObjectinspectorItem* current = Inspector().CurrentItem();
    // The dialog caption is the current inspector row's name, or the generic text label if no row
    // is current, followed by the editor suffix.
    const QString caption = (current ? current->Name : texts::RowText) + texts::EditorSuffix;
    // Splitting an empty string would give one empty line, so empty text becomes an empty list.
    QStringList lines = WText.isEmpty() ? QStringList() : WText.split(CRLF);
    // If the dialog returns false, WText is left as it was.
    if (!Host().EditTextList(caption, lines, true))
        return;
    // The edited lines are joined with CRLF and passed to ControlEdited, then committed through
    // GetValueEditorItem, in that order.
    ControlEdited(lines.join(CRLF));
    GetValueEditorItem();
}

bool TWMemo::GetJSON(TJSON& js)
{
    TWTypingField::GetJSON(js);
    js.GetInteger(QStringLiteral("rows"), WRows);
    js.GetInteger(QStringLiteral("cols"), WCols);
    js.GetInteger(QStringLiteral("maxLength"), WMaxLength);
    GetEnum(js, QStringLiteral("editMode"), WEditMode, 3);
    GetEnum(js, QStringLiteral("wrapMode"), WWrapMode, 3);
    return true;
}

void TWMemo::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    js.AddInteger(QStringLiteral("rows"), WRows);
    js.AddInteger(QStringLiteral("cols"), WCols);
    js.AddInteger(QStringLiteral("maxLength"), WMaxLength);
    PutEnum(js, QStringLiteral("editMode"), WEditMode);
    PutEnum(js, QStringLiteral("wrapMode"), WWrapMode);
}

// ---------------------------------------------------------------- TWCheckBox, TWRadioButton

TWCheckBox::TWCheckBox(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x)
{
    // Shared with TWRadioButton so that both get the group, value and text defaults.
    InitCheckBox(QStringLiteral("Kontrollkaestchen"), wotCheckBox);
}

void TWCheckBox::InitCheckBox(const QString& defaultName, TWebObjectType kind)
{
    // InitName comes first because the value and the caption copy the default name it sets.
    InitName(defaultName, kind);
    WGroup = ctexts::DefaultGroup;
    WValue = WName;
    WText = WName;
}

const QStringList& TWCheckBox::WTextPositionList() { return texts::TextPositionLabels; }

void TWCheckBox::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    AddRow(oiiGroup, ctexts::RowGroup, WGroup);
    AddRow(oiiValue, ctexts::RowValue, WValue);
    // WTextPosition is used directly as the index into the label list.
    AddPickRow(oiiTextPosition, ctexts::RowTextPosition, WTextPositionList().value(WTextPosition),
               &WTextPositionList());
    AddBoolRow(oiiChecked, ctexts::RowChecked, WChecked);
    AddBoolRow(oiiDisabled, ctexts::RowDisabled, WDisabled);
}

void TWCheckBox::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    switch (oi) {
    case oiiGroup: WGroup = sv; break;
    case oiiValue: WValue = sv; break;
    case oiiTextPosition: {
        // A label that is not in the list leaves the text position unchanged.
        const int i = WTextPositionList().indexOf(sv);
        if (i >= 0)
            WTextPosition = TLeftRight(i);
        break;
    }
    case oiiChecked: WChecked = IsYes(sv); break;
    case oiiDisabled: WDisabled = IsYes(sv); break;
    default: break;
    }
}

QSize TWCheckBox::AutoSizeExtent() const
{
    // The browser's box and four pixels beside the text, as high as the
    // higher of the two.
    const QFont font = DesignFont();
    // The check box's own size in pixels, used for both width and the minimum height.
    const int box = 13;
    // For example, a text 40.3 pixels wide rounds up to 41, plus 4 gives 45, and with the box the
    // width is 58. An empty caption adds neither text nor gap.
    const int text = WText.isEmpty() ? 0 : int(std::ceil(CSSTextWidth(WText, font))) + 4;
    return QSize(text + box, qMax(box, CSSLineHeight(font)));
}

bool TWCheckBox::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    js.GetString(QStringLiteral("group"), WGroup);
    js.GetString(QStringLiteral("value"), WValue);
    GetEnum(js, QStringLiteral("textPosition"), WTextPosition, 2);
    js.GetBoolean(QStringLiteral("checked"), WChecked);
    js.GetBoolean(QStringLiteral("disabled"), WDisabled);
    return true;
}

void TWCheckBox::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    js.AddString(QStringLiteral("group"), WGroup);
    js.AddString(QStringLiteral("value"), WValue);
    PutEnum(js, QStringLiteral("textPosition"), WTextPosition);
    js.AddBoolean(QStringLiteral("checked"), WChecked);
    js.AddBoolean(QStringLiteral("disabled"), WDisabled);
}

TWRadioButton::TWRadioButton(TWHTMLWindow* pg, int h, int w, int y, int x) : TWCheckBox(pg, h, w, y, x)
{
    // The base constructor has already called InitCheckBox with the check box name. This second
    // call replaces the name, kind, value and text with the radio button's.
    InitCheckBox(QStringLiteral("Optionsschalter"), wotRadioButton);
}

// ---------------------------------------------------------------- TWRadioGroup

TWRadioGroup::TWRadioGroup(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Optionsschaltergruppe"), wotRadioGroup);
    // The group defaults to the object's own name.
    WGroup = WName;
    // The fields are text, value, disabled and selected, so the one starting item is enabled and
    // selected, and WItemIndex becomes 0.
    SetItems({TWRadioGroupItem{QStringLiteral("Option 1"), QStringLiteral("Wert 1"), false, true}});
}

// WItemList always matches WItems in order. WItemIndex becomes the last item flagged as selected,
// or -1 if none is.
void TWRadioGroup::SetItems(const QList<TWRadioGroupItem>& items)
{
    WItems = items;
    WItemList.clear();
    WItemIndex = -1;
    for (int i = 0; i < WItems.size(); ++i) {
        WItemList.append(WItems[i].WText);
        if (WItems[i].WSelected)
            WItemIndex = i;
    }
}

// For -1 or any other index out of range, value() gives an empty string.
QString TWRadioGroup::SelectedText() const { return WItemList.value(WItemIndex); }

void TWRadioGroup::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    if (HasItemRows()) {
        AddEllipsisRow(oiiItems, ctexts::RowItems, WItemList.join(QStringLiteral(", ")), [this] { EditItemDlg(); });
        // Read-only in the inspector; the selection changes through the items dialog or SetValue.
        AddRow(oiiSelectFirst, ctexts::RowSelectFirst, SelectedText())->ReadOnly = true;
    }
    AddPickRow(oiiTextPosition, ctexts::RowTextPosition, TWCheckBox::WTextPositionList().value(WTextPosition),
               &TWCheckBox::WTextPositionList());
    AddRow(oiiGroup, ctexts::RowGroup, WGroup);
}

void TWRadioGroup::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    switch (oi) {
    case oiiSelectFirst:
        // Matches by text, so with duplicate texts the first one wins, and an unknown text gives
        // -1. The flags are then rewritten so at most that one item is selected.
        WItemIndex = WItemList.indexOf(sv);
        for (int i = 0; i < WItems.size(); ++i)
            WItems[i].WSelected = i == WItemIndex;
        break;
    case oiiTextPosition: {
        const int i = TWCheckBox::WTextPositionList().indexOf(sv);
        if (i >= 0)
            WTextPosition = TLeftRight(i);
        break;
    }
    case oiiGroup: WGroup = sv; break;
    default: break;
    }
}

void TWRadioGroup::TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi)
{
    // Only the items row is taken over, and only from another radio group; every other row and
    // source type is ignored.
    if (oi != oiiItems)
        return;
    if (const auto* group = dynamic_cast<const TWRadioGroup*>(original))
        SetItems(group->WItems);
}

void TWRadioGroup::EditItemDlg()
{
    // The dialog edits a copy, so cancelling leaves WItems untouched.
    QList<TWRadioGroupItem> items = WItems;
    if (!Host().EditRadioItems(ctexts::ItemsDialogCaption, items))
        return;
    SetItems(items);
    SetRow(oiiItems, WItemList.join(QStringLiteral(", ")));
    // Shows a single space when nothing is selected.
    SetRow(oiiSelectFirst, WItemIndex < 0 ? QStringLiteral(" ") : SelectedText());
    SetVisComp();
    // Setting the flag makes the GetValueEditorItem call below take the path that passes the new
    // item list on.
    WDirectModified = true;
    GetValueEditorItem();
}

void TWRadioGroup::GetValueEditorItem()
{
    // Objects from a template and edits that were not made directly go through the base class.
    if (!WDirectModified || IsFromTemplate) {
        TWPlaceableRectTextObject::GetValueEditorItem();
        return;
    }
    WDirectModified = false;
    // The copies take the new items; the page is modified.
    GetValueEditorItem2(WItemList.join(QStringLiteral(", ")), oiiItems);
}

bool TWRadioGroup::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    // The items may be stored as an object array or a mixed array. Once a probe succeeds,
    // SetPrevContainer leaves it before ForEachObject walks the array by name.
    if (js.SetActContainer(jsObjectArray, QStringLiteral("items")) ||
        js.SetActContainer(jsMixedArray, QStringLiteral("items"))) {
        js.SetPrevContainer();
        QList<TWRadioGroupItem> items;
        ForEachObject(js, QStringLiteral("items"), [&](int) {
            TWRadioGroupItem item;
            js.GetString(QStringLiteral("text"), item.WText);
            js.GetString(QStringLiteral("value"), item.WValue);
            js.GetBoolean(QStringLiteral("disabled"), item.WDisabled);
            js.GetBoolean(QStringLiteral("selected"), item.WSelected);
            items.append(item);
        });
        // SetItems derives WItemIndex from the selected flags. The itemIndex key read just after
        // it takes precedence.
        SetItems(items);
    }
    js.GetInteger(QStringLiteral("itemIndex"), WItemIndex);
    js.GetString(QStringLiteral("group"), WGroup);
    GetEnum(js, QStringLiteral("textPosition"), WTextPosition, 2);
    return true;
}

void TWRadioGroup::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    // Each item is written as an anonymous object and closed with SetPrevContainer; the last
    // SetPrevContainer closes the array.
    js.AddObjectArray(QStringLiteral("items"));
    for (const TWRadioGroupItem& item : WItems) {
        js.AddObject(QString());
        js.AddString(QStringLiteral("text"), item.WText);
        js.AddString(QStringLiteral("value"), item.WValue);
        js.AddBoolean(QStringLiteral("disabled"), item.WDisabled);
        js.AddBoolean(QStringLiteral("selected"), item.WSelected);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
    js.AddInteger(QStringLiteral("itemIndex"), WItemIndex);
    js.AddString(QStringLiteral("group"), WGroup);
    PutEnum(js, QStringLiteral("textPosition"), WTextPosition);
}

// ---------------------------------------------------------------- TWListBoxItem

TWListBoxItem::TWListBoxItem(TWHTMLWindow* pg, TWListBox* box) : TWPageObject(pg)
{
    // The box may be null; only a non-null box passes on its template flag.
    Parent = box;
    if (box)
        IsFromTemplate = box->IsFromTemplate;
    InitName(QStringLiteral("Eintrag"), wotListBoxItem);
}

// Parent is assumed to be a TWListBox, as the constructor sets it.
TWListBox* TWListBoxItem::ListBox() const { return static_cast<TWListBox*>(Parent); }

void TWListBoxItem::SetValueEditor()
{
    TWPageObject::SetValueEditor();
    AddRow(oiiText, texts::RowText, WText);
    AddRow(oiiValue, ctexts::RowValue, WValue);
    AddBoolRow(oiiSelected, ctexts::RowItemSelected, WSelected);
    AddBoolRow(oiiCaption, ctexts::RowItemCaption, WCaption);
}

void TWListBoxItem::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPageObject::SetValue(sv, oi);
    switch (oi) {
    case oiiText: WText = sv; break;
    case oiiValue: WValue = sv; break;
    case oiiSelected: WSelected = IsYes(sv); break;
    case oiiCaption: WCaption = IsYes(sv); break;
    // Rows handled only by the base class return early. The rows handled here also refresh the
    // parent list's drawing.
    default: return;
    }
    if (TWListBox* box = ListBox())
        box->SetVisComp();
}

// ---------------------------------------------------------------- TWListBox

TWListBox::TWListBox(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Auswahlliste"), wotListBox);
}

TWListBox::~TWListBox()
{
    // The list box owns its items and frees them when it is destroyed.
    while (!WItems.isEmpty())
        delete WItems.takeLast();
}

// For example, a line height of 18 gives entries 19 pixels high.
int TWListBox::ItemHeight() const { return CSSLineHeight(DesignFont()) + 1; }

int TWListBox::VisibleEntries() const
{
    if (WAutoSize)
        return EntryCount();
    if (WSize >= 2)
        return WSize;
    // A list left at one entry shows as many as fit. For example, a height of 60 gives (60-2)/19 =
    // 3, while a height of 30 gives 1, a drop-down.
    const int fitting = (WHeight - 2 * ListFrame) / ItemHeight();
    return fitting >= 2 ? fitting : 1;
}

int TWListBox::ListHeight() const
{
    // For example, auto-size with 4 entries of 19 pixels gives 4*19+2 = 78. A size below 1 counts
    // as 1.
    return ItemHeight() * (WAutoSize ? EntryCount() : qMax(1, WSize)) + 2 * ListFrame;
}

void TWListBox::ApplyListHeight()
{
    WHeight = ListHeight();
    SetRow(oiiHeight, QString::number(WHeight));
    SyncGeometry();
}

QString TWListBox::ItemsText() const
{
    QStringList texts;
    for (const TWListBoxItem* item : WItems)
        texts.append(item->WText);
    return texts.join(QStringLiteral(", "));
}

void TWListBox::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    if (HasItemsRow())
        AddEllipsisRow(oiiItems, ctexts::RowItems, ItemsText(), [this] { Host().EditListBoxItems(this); });
    AddRow(oiiSize, ctexts::RowSize, QString::number(WSize));
    AddBoolRow(oiiMultiSelect, ctexts::RowMultiSelect, WMultiSelect);
}

void TWListBox::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    switch (oi) {
    case oiiAutoSize:
        WAutoSize = IsYes(sv);
        if (WAutoSize) {
            const QFontMetrics fm(DesignFont());
            int widest = 0;
            for (const TWListBoxItem* item : WItems)
                widest = qMax(widest, fm.horizontalAdvance(item->WText));
            // The widest item text plus 10 pixels plus the frame. For example, a widest text of 60
            // gives 74. Turning auto-size off keeps the current size.
            WWidth = widest + 10 + FrameExtra;
            SetRow(oiiWidth, QString::number(WWidth));
            ApplyListHeight();
        }
        break;
    case oiiSize:
        // The height follows only if SetIntValue accepts the new size.
        if (SetIntValue(sv, oi, WSize, 1))
            ApplyListHeight();
        break;
    case oiiHeight:
        // The list keeps the height the user gave it; "Sichtbare Einträge"
        // follows with the entries that fit (a list stays a list, a
        // drop-down keeps it).
        if (WAutoSize)
            ApplyListHeight();
        else if (WSize >= 2) {
            // A list stays a list, with a minimum of 2 visible entries. For example, a height of
            // 80 gives (80-2)/19 = 4. A drop-down (WSize below 2) keeps its size.
            WSize = qMax(2, (WHeight - 2 * ListFrame) / ItemHeight());
            SetRow(oiiSize, QString::number(WSize));
        }
        break;
    case oiiMultiSelect: WMultiSelect = IsYes(sv); break;
    case oiiFontList:
    case oiiFontSize:
    case oiiFontUnit:
    case oiiBold:
    case oiiCursive:
        // Font rows change ItemHeight, so an auto-sized list has to recompute its height.
        if (WAutoSize)
            ApplyListHeight();
        break;
    default: break;
    }
}

TWListBoxItem* TWListBox::AddItem()
{
    // The item is owned through WItems and also listed in the page's components. Its text and
    // value start as its default name.
    auto* item = new TWListBoxItem(WPage, this);
    item->WText = item->WName;
    item->WValue = item->WName;
    WItems.append(item);
    WPage->PageComponents.append(item);
    if (WAutoSize)
        ApplyListHeight();
    SetVisComp();
    return item;
}

void TWListBox::DeleteItem(TWListBoxItem* item)
{
    // An item that is not in this list is ignored and not deleted.
    if (!WItems.removeOne(item))
        return;
    delete item;  // also leaves the page's component list
    // Keeps the index in range. For example, with three items and index 2, deleting one gives
    // index 1; an empty list gives -1.
    if (WItemIndex >= WItems.size())
        WItemIndex = int(WItems.size()) - 1;
    if (WAutoSize)
        ApplyListHeight();
    SetVisComp();
}

void TWListBox::MoveItem(int from, int to)
{
    // Indexes outside the list are ignored, so QList::move is only called with valid positions.
    if (from < 0 || to < 0 || from >= WItems.size() || to >= WItems.size())
        return;
    WItems.move(from, to);
    SetVisComp();
}

bool TWListBox::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    if (js.SetActContainer(jsObjectArray, QStringLiteral("items")) ||
        js.SetActContainer(jsMixedArray, QStringLiteral("items"))) {
        js.SetPrevContainer();
        // Existing items are freed first, so loading replaces the list instead of adding to it.
        while (!WItems.isEmpty())
            delete WItems.takeLast();
        ForEachObject(js, QStringLiteral("items"), [&](int) {
            auto* item = new TWListBoxItem(WPage, this);
            js.GetString(QStringLiteral("name"), item->WName);
            js.GetString(QStringLiteral("text"), item->WText);
            js.GetString(QStringLiteral("value"), item->WValue);
            js.GetBoolean(QStringLiteral("selected"), item->WSelected);
            js.GetBoolean(QStringLiteral("caption"), item->WCaption);
            WItems.append(item);
            // Items read from a file count for free names just like added ones.
            if (WPage)
                WPage->PageComponents.append(item);
        });
    }
    // The size is read after the items; it does not depend on them.
    js.GetInteger(QStringLiteral("size"), WSize);
    js.GetBoolean(QStringLiteral("multiSelect"), WMultiSelect);
    return true;
}

void TWListBox::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    js.AddObjectArray(QStringLiteral("items"));
    for (const TWListBoxItem* item : WItems) {
        js.AddObject(QString());
        // Unlike radio group items, list items are page objects, so their names are saved too.
        js.AddString(QStringLiteral("name"), item->WName);
        js.AddString(QStringLiteral("text"), item->WText);
        js.AddString(QStringLiteral("value"), item->WValue);
        js.AddBoolean(QStringLiteral("selected"), item->WSelected);
        js.AddBoolean(QStringLiteral("caption"), item->WCaption);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
    js.AddInteger(QStringLiteral("size"), WSize);
    js.AddBoolean(QStringLiteral("multiSelect"), WMultiSelect);
}

// ---------------------------------------------------------------- TWButton

TWButton::TWButton(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Schaltflaeche"), wotButton);
    // The value and the caption both start as the default name.
    WValue = WName;
    WText = WName;
}

const QStringList& TWButton::WButtonTypeList() { return ctexts::ButtonTypeLabels; }

void TWButton::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    AddPickRow(oiiButtonType, ctexts::RowButtonType, WButtonTypeList().value(int(WButtonType)), &WButtonTypeList());
    AddRow(oiiValue, ctexts::RowValue, WValue);
    AddBoolRow(oiiDisabled, ctexts::RowDisabled, WDisabled);
}

void TWButton::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    switch (oi) {
    case oiiButtonType: setPick(WButtonTypeList(), sv, WButtonType); break;
    case oiiValue: WValue = sv; break;
    case oiiDisabled: WDisabled = IsYes(sv); break;
    default: break;
    }
}

QSize TWButton::AutoSizeExtent() const
{
    // The text, four pixels of padding and the frame on each side.
    const QFont font = DesignFont();
    // For example, a text 33.2 pixels wide rounds up to 34, plus 10 gives 44. The height is the
    // line height plus 2.
    return QSize(int(std::ceil(CSSTextWidth(WText, font))) + 10, CSSLineHeight(font) + 2);
}

bool TWButton::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    GetEnum(js, QStringLiteral("buttonType"), WButtonType, 2);
    js.GetString(QStringLiteral("value"), WValue);
    js.GetBoolean(QStringLiteral("disabled"), WDisabled);
    return true;
}

void TWButton::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    PutText(js);
    PutEnum(js, QStringLiteral("buttonType"), WButtonType);
    js.AddString(QStringLiteral("value"), WValue);
    js.AddBoolean(QStringLiteral("disabled"), WDisabled);
}

#pragma once
// HTML forms and their fields.

#include <QList>

#include "wobject.h"

class TWForm : public TWContainerRectObject {
public:
    TWForm(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString WReceiver;
    TFormMethods WMethod = TFormMethods::get;
    static const QStringList& WMethodList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
};

// Fields whose control takes typing: the typed text is committed as the "Text" row.
class TWTypingField : public TWPlaceableRectTextObject {
public:
    using TWPlaceableRectTextObject::TWPlaceableRectTextObject;
    void GetValueEditorItem() override;
    // What the "Text" row shows.
    virtual QString TextRowValue() const { return WText; }
protected:
    bool HasCaptionLabelRow() const override { return true; }
};

class TWEdit : public TWTypingField {
public:
    TWEdit(TWHTMLWindow* pg, int h, int w, int y, int x);

    int WLength = 12;
    int WMaxLength = 24;
    bool WPassword = false;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    QSize AutoSizeExtent() const override;
};

class TWMemo : public TWTypingField {
public:
    TWMemo(TWHTMLWindow* pg, int h, int w, int y, int x);

    int WRows = 25;
    int WCols = 80;
    int WMaxLength = 1000;
    TEditMode WEditMode = TEditMode::enabled;
    TWrapMode WWrapMode = TWrapMode::soft;
    static const QStringList& WEditModeList();
    static const QStringList& WWrapModeList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    void TextEditDlg();
    // The "Text" row: the first ten characters, line breaks as "..", then "...".
    QString TextRowValue() const override;

protected:
    bool HasTextRow() const override { return false; }
    // The data text area takes its text from a data source.
    virtual bool HasTextDialogRow() const { return true; }
};

// Check boxes and radio buttons.
class TWCheckBox : public TWPlaceableRectTextObject {
public:
    TWCheckBox(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString WGroup;
    QString WValue;
    TLeftRight WTextPosition = taRightJustify;
    bool WChecked = false;
    bool WDisabled = false;
    static const QStringList& WTextPositionList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    QSize AutoSizeExtent() const override;

protected:
    bool HasCaptionLabelRow() const override { return true; }
    void InitCheckBox(const QString& defaultName, TWebObjectType kind);
};

class TWRadioButton : public TWCheckBox {
public:
    TWRadioButton(TWHTMLWindow* pg, int h, int w, int y, int x);
};

struct TWRadioGroupItem {
    QString WText;
    QString WValue;
    bool WDisabled = false;
    bool WSelected = false;
};

class TWRadioGroup : public TWPlaceableRectTextObject {
public:
    TWRadioGroup(TWHTMLWindow* pg, int h, int w, int y, int x);

    QList<TWRadioGroupItem> WItems;
    int WItemIndex = 0;
    QStringList WItemList;  // the item texts
    QString WGroup;
    TLeftRight WTextPosition = taRightJustify;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    void TakeOverFrom(const TWPageObject* original, TObjectInspectorItem oi) override;

    void EditItemDlg();
    // Replaces the items and rebuilds the texts and the selected index.
    void SetItems(const QList<TWRadioGroupItem>& items);
    QString SelectedText() const;

protected:
    bool HasCaptionLabelRow() const override { return true; }
    virtual bool HasItemRows() const { return true; }
};

class TWListBox;

class TWListBoxItem : public TWPageObject {
public:
    TWListBoxItem(TWHTMLWindow* pg, TWListBox* box);

    QString WText;
    QString WValue;
    bool WSelected = false;
    bool WCaption = false;  // a group heading

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    TWListBox* ListBox() const;
};

class TWListBox : public TWPlaceableRectTextObject {
public:
    TWListBox(TWHTMLWindow* pg, int h, int w, int y, int x);
    ~TWListBox() override;

    QList<TWListBoxItem*> WItems;  // owned
    int WItemIndex = -1;
    int WSize = 1;
    bool WMultiSelect = false;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    // Adds a new item the way the list-item dialog does (entered in the page's components).
    TWListBoxItem* AddItem();
    // Removes an item (also from the page's components when it is there) and frees it.
    void DeleteItem(TWListBoxItem* item);
    void MoveItem(int from, int to);
    // An entry's height: the font's line and one pixel below it, as the page's
    // list draws its options.
    int ItemHeight() const;
    // The entries the list has (at least one: a list without any shows one
    // empty entry).
    virtual int EntryCount() const { return qMax(1, int(WItems.size())); }
    // The entries the list shows at once, as the page's size attribute says:
    // all of them with auto-size, else "Sichtbare Einträge"; a list left at
    // one entry that was drawn high enough for two or more shows as many as
    // fit. One makes it a drop-down.
    int VisibleEntries() const;
    bool IsDropDown() const { return VisibleEntries() == 1; }
    // The height of a list that shows all its entries (auto-size) or its
    // "Sichtbare Einträge", inside its frame.
    int ListHeight() const;
    // Makes the box as high as ListHeight: after the user set the entries to
    // show, or with auto-size.
    void ApplyListHeight();
    // A list is as high as it was drawn; with auto-size as its entries.
    QRect PageBox() const override
    {
        return WAutoSize ? QRect(WLeft, WTop, WWidth, ListHeight()) : Bounds();
    }
    QString ItemsText() const;

protected:
    bool HasCaptionLabelRow() const override { return true; }
    bool HasHAlignRow() const override { return false; }
    bool HandlesAutoSizeRow() const override { return false; }
    virtual bool HasItemsRow() const { return true; }
};

class TWButton : public TWPlaceableRectTextObject {
public:
    TWButton(TWHTMLWindow* pg, int h, int w, int y, int x);

    TSendButtonType WButtonType = TSendButtonType::submit;
    QString WValue;
    bool WDisabled = false;
    static const QStringList& WButtonTypeList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    QSize AutoSizeExtent() const override;
};

// A caption with every "&" doubled, so that the control shows it literally.
QString EscapeAmpersands(const QString& text);

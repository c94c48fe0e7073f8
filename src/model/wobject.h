#pragma once
// The root of everything a user edits: pages, templates and components, and the
// property-item protocol through which the inspector shows and changes them.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <climits>
#include <functional>

#include "inspector.h"
#include "base/types.h"

class TJSON;
class TVisComp;
class TWHTMLWindow;
struct TWDataView;

class TWObject {
public:
    TWObject() = default;
    virtual ~TWObject();
    TWObject(const TWObject&) = delete;
    TWObject& operator=(const TWObject&) = delete;

    TVisComp* VisComp = nullptr;  // owned by components, none for documents
    TWebObjectType WOType = wotPage;
    QString WName;
    QString DefaultName;
    bool IsContainer = false;
    bool IsFromTemplate = false;
    TWObject* Parent = nullptr;

    static const QStringList& WBooleanList();

    virtual void SetName(const QString& name) { WName = name; }
    // Commits the inspector's current row to this object.
    virtual void GetValueEditorItem();
    // Fills the inspector with this object's rows.
    virtual void SetValueEditor();
    // Applies one row's text; every class handles its own identifiers after its base.
    virtual void SetValue(const QString& sv, TObjectInspectorItem oi);

    void GetValueEditorItem2(const QString& sv, TObjectInspectorItem oi);
    // Applies the value and passes it on to the copies in dependent documents.
    void SetAllValues(const QString& sv, TObjectInspectorItem oi);
    void AddEditProc() {}

    // The page or template the object belongs to (for documents: themselves).
    virtual TWHTMLWindow* OwnerDocument() const = 0;
    bool IsDocument() const { return WOType == wotPage || WOType == wotTemplate; }
    // The object is the one the inspector shows right now.
    bool IsShownInInspector() const;

    // Row helpers: each adds one sorted row and returns it for further settings.
    TWObjectinspectorItem* AddRow(TObjectInspectorItem id, const QString& label, const QString& value);
    TWObjectinspectorItem* AddBoolRow(TObjectInspectorItem id, const QString& label, bool value);
    TWObjectinspectorItem* AddPickRow(TObjectInspectorItem id, const QString& label,
                                      const QString& value, const QStringList* list,
                                      bool readOnly = true);
    TWObjectinspectorItem* AddColorRow(TObjectInspectorItem id, const QString& label, TColor value);
    TWObjectinspectorItem* AddEllipsisRow(TObjectInspectorItem id, const QString& label,
                                          const QString& value, std::function<void()> proc);
    // Writes a row of this object while it is the one shown.
    void SetRow(TObjectInspectorItem id, const QString& value) const;
    void SetRowByLabel(const QString& label, const QString& value) const;
    // A refused value: the row shows the current value again and the system beeps.
    // Copies in dependent documents refuse silently (the original already beeped).
    void RefuseValue(TObjectInspectorItem id, const QString& currentValue) const;
    // An integer row: stores a decimal integer of at least minimum, otherwise
    // refuses the text. True when the field took the value.
    bool SetIntValue(const QString& sv, TObjectInspectorItem oi, int& field, int minimum = INT_MIN) const;
};

class TWPageObject : public TWObject {
public:
    explicit TWPageObject(TWHTMLWindow* pg);
    ~TWPageObject() override;

    TWHTMLWindow* WPage;
    QString FromTemplateName;

    TWHTMLWindow* OwnerDocument() const override { return WPage; }

    // Creates the on-screen control as a child of parent (does nothing here).
    virtual void Show(TVisComp* parent);
    // Reads the stored properties from the current object of js.
    virtual bool GetJSON(TJSON& js);
    // Writes the record keys after "name" and "type" (the file and clipboard forms).
    virtual void PutJSON(TJSON& js, bool forClipboard) const;

    QString GetFreeWName() const;

    // Whether a value of this row names another component (a copy in a
    // dependent document then refers to the copy of that component).
    virtual bool ValueNamesComponent(TObjectInspectorItem) const { return false; }
    // Lets a copy take over what a row change does not carry (item lists).
    virtual void TakeOverFrom(const TWPageObject*, TObjectInspectorItem) {}
    // A data view that is bound to a data source (data menu items choose pages by it).
    virtual bool IsBoundToDataSource() const { return false; }
    // A copy read from a template file refers to the copies of the components
    // its original refers to (menu structure, data source, previous data view).
    virtual void PrefixReferenceNames(const QString&) {}
    // Links the references read by name once every component of the document exists.
    virtual void ResolveReferences() {}
    // A pasted component lets go of what it names that cannot hold in its new
    // place (a menu structure, a database, a statement, a data source); called
    // right after it read its record.
    virtual void CutPastedReferences() {}
    // Components whose records change along with this one's (the views that
    // follow a data view): undo records them in the same step.
    virtual QList<TWPageObject*> LinkedComponents() const { return {}; }
    // Takes over every stored property of another component of the same kind
    // (a new copy in a dependent document mirrors its original).
    void CopyPropertiesFrom(const TWPageObject* from);

protected:
    // Every most-derived constructor ends with this: default name, kind and a free name.
    void InitName(const QString& defaultName, TWebObjectType kind);
};

class TWPosPageObject : public TWPageObject {
public:
    TWPosPageObject(TWHTMLWindow* pg, int y, int x);
    ~TWPosPageObject() override;

    int WTop;
    int WLeft;
    bool WDirectModified = false;
    TColor WBackgroundColor;
    TWDataView* WDataView = nullptr;

    void Show(TVisComp* parent) override;
    bool GetJSON(TJSON& js) override;
    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;

    virtual void ClearNext() { Clear(); }
    virtual void ClearFromPrev(TWPosPageObject*) {}
    virtual void ClearSelf() {}
    virtual void Clear();

    // Copies the fields into the control (and repaints the grip frame around it).
    void SetVisComp() const;
    void SyncGeometry() const;
    virtual QRect Bounds() const;
};

class TWRectObject : public TWPosPageObject {
public:
    TWRectObject(TWHTMLWindow* pg, int h, int w, int y, int x);

    int WHeight;
    int WWidth;
    bool WVisible = true;

    bool GetJSON(TJSON& js) override;
    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    QRect Bounds() const override;
    // The box the component occupies on the page and on the design surface:
    // its bounds, or for a component that grows with its content
    // ("Größe anpassen") the grown size, worked out now.
    virtual QRect PageBox() const { return Bounds(); }

protected:
    // "top", "left", "width", "height", "backgroundColor".
    void PutBox(TJSON& js) const;
};

class TWPlaceableRectObject : public TWRectObject {
public:
    using TWRectObject::TWRectObject;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;

protected:
    // The rich-text area of the newer kind paints its own background and text.
    virtual bool PaintsOwnColors() const { return false; }
};

class TWPlaceableRectTextObject : public TWPlaceableRectObject {
public:
    TWPlaceableRectTextObject(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString WText = QStringLiteral("Text");
    bool WAutoSize = false;
    TColor WTextColor = 0;
    QStringList WFontList{QStringLiteral("Arial")};
    double WFontSize = 12.0;
    TSizeUnit WFontUnit = TSizeUnit::px;
    bool WBold = false;
    bool WCursive = false;
    bool WUnderline = false;
    bool WStrikeThrough = false;
    TAlignment WHAlign = taLeftJustify;
    bool WMaskHTML = true;
    // The label on the same page that names this field ("Beschriftung"),
    // empty for none; kept only by the kinds that offer the row.
    QString WCaptionLabel;

    static const QStringList& WFontUnitList();
    static const QStringList& WHAlignList();

    bool GetJSON(TJSON& js) override;
    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;

    // The CSS font shorthand: "italic bold 12px Arial, 'Times New Roman'".
    QString GetWebFontShortNotation() const;
    // The screen font the design surface draws with.
    QFont DesignFont() const;
    // The font list as the "Schrift" row shows it.
    QString FontListText() const;
    void FontValueDlg();

    // Text typed into the control itself; committed as the "Text" row.
    QString FControlText;
    void ControlEdited(const QString& text)
    {
        FControlText = text;
        WDirectModified = true;
    }

    // Whether the kind offers the "Beschriftung" row.
    bool OffersCaptionLabel() const { return HasCaptionLabelRow(); }

    // Auto-size: the size the control takes for its content; applied to WWidth
    // and WHeight (and the rows) while WAutoSize is on.
    virtual QSize AutoSizeExtent() const;
    void ApplyAutoSize();
    QRect PageBox() const override
    {
        return WAutoSize ? QRect(QPoint(WLeft, WTop), AutoSizeExtent()) : Bounds();
    }

protected:
    // Which of the shared text rows a class offers and handles.
    virtual bool HasTextRow() const { return true; }
    virtual bool StoresTextRow() const { return true; }
    virtual bool HasHAlignRow() const { return true; }
    virtual bool HasMaskHTMLRow() const { return true; }
    virtual bool HandlesAutoSizeRow() const { return true; }
    // Form fields a visitor fills in name a label as their caption.
    virtual bool HasCaptionLabelRow() const { return false; }
    // Writes "Höhe" and "Breite" into the rows after a size change.
    void ShowSizeRows() const;
    // The text block of a record, from "text" to "maskHTML".
    void PutText(TJSON& js) const;
    // Tables keep their cells instead of a text.
    virtual bool StoresTextKey() const { return true; }

private:
    QStringList FCaptionLabelChoices;  // the pick list of the "Beschriftung" row
};

// The names of the labels of a document, nested ones and template copies
// included, in the document's order.
QStringList LabelNamesOf(const TWHTMLWindow* page);

class TWContainerRectObject : public TWPlaceableRectObject {
public:
    TWContainerRectObject(TWHTMLWindow* pg, int h, int w, int y, int x);
    ~TWContainerRectObject() override;

    QList<TWPageObject*> IncludedComponents;  // not owning on removal; freed with the container
};

// Visits every open document that inherits from template w, directly or through
// other templates, breadth first: doc, the template it inherits from directly
// (tpl) and the prefix the names of its copies of w's components carry.
using TDependentVisitor = std::function<void(TWHTMLWindow* doc, TWHTMLWindow* tpl, const QString& copyPrefix)>;
void ForEachDependentDocument(TWHTMLWindow* w, const TDependentVisitor& visit);
// Visits the copies of a template component in every open dependent document.
void ForEachTemplateCopy(TWPageObject* original, const std::function<void(TWPageObject*)>& visit);

// Told about every component that is being freed (windows that keep a
// component, such as the list-item dialog, let go of it).
void SetComponentFreedHook(std::function<void(TWPageObject*)> hook);

// The components a container (a document or a form) holds directly.
QList<TWPageObject*>* IncludedComponentsOf(TWObject* container);

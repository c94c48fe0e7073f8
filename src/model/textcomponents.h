#pragma once
// The static display components: labels, images, tables and the two rich-text areas.

#include <QVector>

#include "wobject.h"

// The link colours and underline of a rich-text area, with their rows.
struct TLinkStyle {
    TColor WLinkColor;
    TColor WVLinkColor;
    TColor WALinkColor;
    TColor WFLinkColor;
    TColor WHLinkColor;
    bool WLinkUnderline;

    void AddRows(TWObject& owner) const;
    // True when oi is one of the link rows (and was applied).
    bool SetValue(const QString& sv, TObjectInspectorItem oi);
};

class TWLabel : public TWPlaceableRectTextObject {
public:
    TWLabel(TWHTMLWindow* pg, int h, int w, int y, int x);

    TTextLayout WVAlign = tlTop;
    bool WWordWrap = false;
    QString WLinkURL;
    int WBorderWidthLeft = 3;
    int WBorderWidthRight = 3;
    int WBorderWidthTop = 3;
    int WBorderWidthBottom = 3;
    TSizeUnit WBorderUnit = TSizeUnit::px;
    static const QStringList& WVAlignList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
    QSize AutoSizeExtent() const override;

protected:
    virtual bool HasLinkRow() const { return true; }
};

class TWImage : public TWPlaceableRectObject {
public:
    TWImage(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString WFileName;
    bool WStretch = true;
    bool WAutoSize = false;
    bool WProportional = false;
    int WImageWidth = 0;
    int WImageHeight = 0;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    void FilenameDlg();
    // The file to show: absolute, or relative to the project folder.
    QString ImagePath() const;
    // Reads the picture's natural size; false when there is no readable picture.
    bool LoadPicture();
};

class TWTable : public TWPlaceableRectTextObject {
public:
    TWTable(TWHTMLWindow* pg, int h, int w, int y, int x);

    QVector<QStringList> WContent;  // rows of cells
    TTextLayout WVAlign = tlTop;
    bool WWordWrap = false;
    QString WCaption;
    TTextLayout WCaptionAlign = tlTop;
    int WRowCount = 5;
    int WColCount = 5;
    int WCellPadding = 5;
    int WCellSpacing = 0;
    int WBorder = 1;
    TBorderRules WBorderRules = TBorderRules::box;
    TGridLineRules WGridLineRules = TGridLineRules::all;
    static const QStringList& WCaptionAlignList();
    static const QStringList& WBorderRulesList();
    static const QStringList& WGridLineRulesList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    // Sizes the content to the row and column counts (new cells empty).
    void ResizeContent();
    // One cell edited in the design grid.
    void SetCell(int row, int col, const QString& text);
    // Takes over an edit still open in the design grid.
    void StringGridExit() const;

protected:
    virtual bool HasSizeRows() const { return true; }
    bool StoresTextKey() const override { return false; }
};

class TWText : public TWPlaceableRectObject, public TLinkStyle {
public:
    TWText(TWHTMLWindow* pg, int h, int w, int y, int x);

    bool FUpdating = false;
    QString ContentType = QStringLiteral("RTF1");
    QString RTFText;      // the content as RTF
    QString OldFileName;  // side file read or written last

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;
};

class TWText2 : public TWPlaceableRectTextObject, public TLinkStyle {
public:
    TWText2(TWHTMLWindow* pg, int h, int w, int y, int x);

    bool FUpdating = false;
    QString ContentType = QStringLiteral("RTF1");
    QString RTFText;      // the content in the area's own side-file form
    QString OldFileName;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

protected:
    bool HasTextRow() const override { return false; }
    bool StoresTextRow() const override { return false; }
    bool HasMaskHTMLRow() const override { return false; }
    bool PaintsOwnColors() const override { return true; }
};

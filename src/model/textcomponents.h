#pragma once
// The static display components: labels, images, tables and the two rich-text areas.

#include <QSize>
#include <QVector>

#include "richarea.h"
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
    // 0: no heading; 1 to 6: the page writes the label as h1 ... h6.
    int WHeading = 0;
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
    // What the picture shows, for visitors who cannot see it; a picture
    // that only adorns the page is decorative and says nothing.
    QString WAltText;
    bool WDecorative = false;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    void FilenameDlg();
    // The size the picture is shown at: the box, the picture's own size, or
    // the picture fitted into the box keeping its aspect ratio. The page and
    // the design surface show it so, from the top left of the box, cut off
    // at the box.
    QSize DisplaySize(QSize picture) const;
    // The file to show: absolute, or relative to the project folder.
    QString ImagePath() const;
    // Reads the picture's natural size; false when there is no readable picture.
    bool LoadPicture();
    // The picture's natural size as the file on disk has it now, or the stored
    // one when the file cannot be read.
    QSize PictureSize() const;
};

// Asks for a picture (starting at current) as a picture component does: a
// picture outside the project is offered a copy into it. stored receives
// the name to store, relative to the project folder where it lies inside.
bool ChooseProjectPicture(const QString& current, QString& stored);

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
    // The first row holds the column names (header cells).
    bool WHeaderRow = false;
    static const QStringList& WCaptionAlignList();
    static const QStringList& WBorderRulesList();
    static const QStringList& WGridLineRulesList();

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    // Sizes the content to the row and column counts (new cells empty).
    void ResizeContent();
    // More cells than this are no table a page shows; a page file asking for
    // them is damaged, and building them would exhaust the memory.
    static constexpr qint64 MaxCells = 1000000;
    // Rows without columns are built all the same: each counts as a cell.
    static bool FitsCells(qint64 rows, qint64 cols) { return qMax<qint64>(rows, 1) * qMax<qint64>(cols, 1) <= MaxCells; }
    // One cell edited in the design grid.
    void SetCell(int row, int col, const QString& text);
    // With "Größe anpassen" the box is as high as its caption and rows at its width.
    QSize AutoSizeExtent() const override;
    // Takes over an edit still open in the design grid.
    void StringGridExit() const;

protected:
    virtual bool HasSizeRows() const { return true; }
    bool StoresTextKey() const override { return false; }
};

// How a selection in the classic area relates to its links.
enum TLinkStatus {
    IsLink,             // one link's text, or that text with its information
    IsNotLink,          // plain text with plain text on both sides
    IsNotLinkNearLink,  // plain text next to a link
    IsLinkAndNotLink,   // link and plain text mixed
    IsLinkPart,         // part of a link's text
    IsLinkError,        // damaged or unreadable link information
};

class TWText : public TWPlaceableRectObject, public TLinkStyle, public TRichArea {
public:
    TWText(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString ContentType = QStringLiteral("RTF1");
    QString OldFileName;  // side file read or written last

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    // Arial 12 points in the page's text colour.
    TCharFormat DefaultFormat() const override;
    // The side file holds the content as RTF.
    QString ContentToFile() const override;
    bool ContentFromFile(const QString& text) override;
    bool ContentFromBytes(const QByteArray& bytes) override;

    // The link situation of the selection; for a link the length of its
    // information. IsLink leaves the selection on the link's text and information.
    TLinkStatus GetLinkStatus(int& LinkInfoSize);
    // Removes the link the selection is, or makes the plain selection a link
    // (asking for the address); beeps in every other situation.
    void SetLink();
};

// The text of a refused link address ("" when it may be used): empty, too
// long for the stored information, or a script.
QString LinkAddressError(const QString& url);
constexpr int MaxLinkAddressLength = 262;

class TWText2 : public TWPlaceableRectTextObject, public TLinkStyle, public TRichArea {
public:
    TWText2(TWHTMLWindow* pg, int h, int w, int y, int x);

    QString ContentType = QStringLiteral("RTF1");
    QString OldFileName;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override;
    void GetValueEditorItem() override;
    bool GetJSON(TJSON& js) override;
    void PutJSON(TJSON& js, bool forClipboard) const override;

    // Arial 12 points in the area's text colour.
    TCharFormat DefaultFormat() const override;
    // The side file holds the content in the area's own JSON form.
    QString ContentToFile() const override;
    bool ContentFromFile(const QString& text) override;

    // Makes the selection a link of the area (asking for the address), or
    // removes the link the selection lies in.
    void SetLink();
    // Puts a picture (PNG) at the caret, in place of the selection.
    void InsertImage(const QByteArray& png, int width, int height);

protected:
    bool HasTextRow() const override { return false; }
    bool StoresTextRow() const override { return false; }
    bool HasMaskHTMLRow() const override { return false; }
    bool PaintsOwnColors() const override { return true; }
};

/*
 * Inspector rows, row edits and JSON records for the text-like page components: labels, images,
 * tables and the two rich-text areas, together with the link colours both areas share. Each
 * component's SetValueEditor builds its rows from its fields. SetValue receives a row's edited
 * text, lets the base class handle it first, then updates the component's own fields and any rows
 * that depend on them. GetJSON and PutJSON read and write the project and clipboard records. The
 * older text area keeps a link as protected visible text followed by hidden information that
 * starts with "size=". The newer area stores the address in the characters' formats.
 */
#include "textcomponents.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>

#include "componenttexts.h"
#include "base/csstext.h"
#include "base/helpers.h"
#include "base/host.h"
#include "jsonio.h"
#include "pages/htmlwindow.h"
#include "model/tablelayout.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"
#include "richtext/richtextjson.h"
#include "richtext/rtf.h"
#include "texts.h"
#include "viscomp.h"

using namespace jsonio;

// ---------------------------------------------------------------- TLinkStyle

void TLinkStyle::AddRows(TWObject& owner) const
{
    owner.AddColorRow(oiiLinkColor, ctexts::RowLinkColor, WLinkColor);
    owner.AddColorRow(oiiVLinkColor, ctexts::RowVLinkColor, WVLinkColor);
    owner.AddColorRow(oiiALinkColor, ctexts::RowALinkColor, WALinkColor);
    owner.AddColorRow(oiiFLinkColor, ctexts::RowFLinkColor, WFLinkColor);
    owner.AddColorRow(oiiHLinkColor, ctexts::RowHLinkColor, WHLinkColor);
    owner.AddBoolRow(oiiLinkUnderline, ctexts::RowLinkUnderline, WLinkUnderline);
}

// Returns true for the six link rows and false for any other row. A colour text that does not
// parse still counts as handled but leaves the colour unchanged.
bool TLinkStyle::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TColor* field = nullptr;
    switch (oi) {
    case oiiLinkColor: field = &WLinkColor; break;
    case oiiVLinkColor: field = &WVLinkColor; break;
    case oiiALinkColor: field = &WALinkColor; break;
    case oiiFLinkColor: field = &WFLinkColor; break;
    case oiiHLinkColor: field = &WHLinkColor; break;
    case oiiLinkUnderline: WLinkUnderline = IsYes(sv); return true;
    default: return false;
    }
    const TColor c = ColorFromRowText(sv);
    if (c >= 0)
        *field = c;
    return true;
}

namespace {
// Both text areas write and read these keys through this pair, so the key names must stay the same
// on both sides.
void putLinkKeys(TJSON& js, const QString& contentType, const TLinkStyle& s)
{
    js.AddString(QStringLiteral("contentType"), contentType);
    PutColor(js, QStringLiteral("linkColor"), s.WLinkColor);
    PutColor(js, QStringLiteral("visitedLinkColor"), s.WVLinkColor);
    PutColor(js, QStringLiteral("activeLinkColor"), s.WALinkColor);
    PutColor(js, QStringLiteral("focusLinkColor"), s.WFLinkColor);
    PutColor(js, QStringLiteral("hoverLinkColor"), s.WHLinkColor);
    js.AddBoolean(QStringLiteral("linkUnderline"), s.WLinkUnderline);
}

void getLinkKeys(TJSON& js, QString& contentType, TLinkStyle& s)
{
    js.GetString(QStringLiteral("contentType"), contentType);
    GetColor(js, QStringLiteral("linkColor"), s.WLinkColor);
    GetColor(js, QStringLiteral("visitedLinkColor"), s.WVLinkColor);
    GetColor(js, QStringLiteral("activeLinkColor"), s.WALinkColor);
    GetColor(js, QStringLiteral("focusLinkColor"), s.WFLinkColor);
    GetColor(js, QStringLiteral("hoverLinkColor"), s.WHLinkColor);
    js.GetBoolean(QStringLiteral("linkUnderline"), s.WLinkUnderline);
}

// The link dialog: the trimmed address and whether it opens a new window;
// false when cancelled or refused (with its message).
bool askLinkAddress(QString& url, bool& newWindow)
{
    int target = 0;
    // Target 1 is the dialog's choice of a new window. The check runs on the untrimmed text, which
    // LinkAddressError trims itself.
    if (!Host().EditLink(url, target))
        return false;
    const QString error = LinkAddressError(url);
    if (!error.isEmpty()) {
        Host().ShowMessage(error);
        return false;
    }
    url = url.trimmed();
    newWindow = target == 1;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- TWLabel

TWLabel::TWLabel(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Textfeld"), wotLabel);
}

const QStringList& TWLabel::WVAlignList() { return texts::VAlignLabels; }

void TWLabel::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    // An index outside the list gives an empty row text, not a failure.
    AddPickRow(oiiVAlign, ctexts::RowVAlign, WVAlignList().value(WVAlign), &WVAlignList());
    AddBoolRow(oiiWordWrap, ctexts::RowWordWrap, WWordWrap);
    if (HasLinkRow())
        AddRow(oiiLinkURL, ctexts::RowLinkURL, WLinkURL);
    AddPickRow(oiiHeading, ctexts::RowHeading, ctexts::HeadingLabels.value(WHeading), &ctexts::HeadingLabels);
}

void TWLabel::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    // The base class handles the shared rows first; the switch below then handles only the label's
    // own rows.
    TWPlaceableRectTextObject::SetValue(sv, oi);
    switch (oi) {
    case oiiHeight:
    case oiiWidth:
        // A size typed by hand ends auto-size; the other dimension stays as stored.
        if (WAutoSize) {
            WAutoSize = false;
            // Keeps the inspector row in step with the field just cleared.
            SetRow(oiiAutoSize, texts::No);
        }
        break;
    case oiiVAlign: {
        const int i = WVAlignList().indexOf(sv);
        if (i >= 0)
            WVAlign = TTextLayout(i);
        break;
    }
    case oiiWordWrap:
        WWordWrap = IsYes(sv);
        // Wrapping changes the text's extent, so an auto-sized box is measured again.
        if (WAutoSize)
            ApplyAutoSize();
        break;
    case oiiLinkURL: {
        // A script or data address would run or show whatever it holds in
        // the visitor's browser: refused, as the link dialog refuses it.
        const QString error = sv.trimmed().isEmpty() ? QString() : LinkAddressError(sv);
        if (!error.isEmpty()) {
            if (!IsFromTemplate)
                Host().ShowMessage(error);
            SetRow(oiiLinkURL, WLinkURL);
            return;
        }
        WLinkURL = sv;
        break;
    }
    case oiiHeading: {
        const int i = ctexts::HeadingLabels.indexOf(sv);
        if (i >= 0)
            WHeading = i;
        break;
    }
    default: break;
    }
}

QSize TWImage::DisplaySize(QSize picture) const
{
    const QSize box(WWidth, WHeight);
    if (WAutoSize || !WProportional)
        return box;
    // The values are widened to 64 bits so that products such as ih * WWidth cannot overflow.
    const qint64 iw = picture.width();
    const qint64 ih = picture.height();
    // Without a picture size (the file could not be read) there is no ratio
    // to keep: the box is the only size known.
    if (iw <= 0 || ih <= 0)
        return box;
    // A picture that fits and is not stretched keeps its own size: 50 × 40 in a 200 × 100 box
    // stays 50 × 40.
    if (!WStretch && iw <= WWidth && ih <= WHeight)
        return QSize(int(iw), int(ih));
    // Otherwise it is fitted at its own ratio. For a 200 × 100 box and a 400 × 100 picture, the
    // ratio 4 is at least 2, so the result is 200 wide and 100 * 200 / 400 = 50 high.
    if (double(iw) / double(ih) >= double(WWidth) / double(WHeight))
        return QSize(WWidth, int(ih * WWidth / iw));
    return QSize(int(iw * WHeight / ih), WHeight);
}

QSize TWLabel::AutoSizeExtent() const
{
    // The text's lines as the page lays them out: at the label's width when
    // they wrap, else as wide as the widest.
    const TCSSTextBlock block = LayoutCSSText(WText, DesignFont(), WWidth, WWordWrap, WHAlign);
    // The height is at least one line, so an empty label keeps one line's height.
    const int height = qMax(block.LineHeight, block.Height);
    if (WWordWrap)
        return QSize(WWidth, height);
    // A fractional width is rounded up, with a minimum of 1: 37.2 gives 38.
    return QSize(qMax(1, int(std::ceil(block.Width))), height);
}

bool TWLabel::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    // The last argument limits which stored values GetEnum accepts.
    GetEnum(js, QStringLiteral("vAlign"), WVAlign, 3);
    js.GetBoolean(QStringLiteral("wordWrap"), WWordWrap);
    js.GetString(QStringLiteral("linkURL"), WLinkURL);
    js.GetInteger(QStringLiteral("borderWidthLeft"), WBorderWidthLeft);
    js.GetInteger(QStringLiteral("borderWidthRight"), WBorderWidthRight);
    js.GetInteger(QStringLiteral("borderWidthTop"), WBorderWidthTop);
    js.GetInteger(QStringLiteral("borderWidthBottom"), WBorderWidthBottom);
    GetEnum(js, QStringLiteral("borderUnit"), WBorderUnit, 7);
    // Keys written only when set: a record without one (an older file, the
    // state before an undone change) means the default.
    WHeading = 0;
    js.GetInteger(QStringLiteral("heading"), WHeading);
    // Heading levels outside 0 to 6 fall back to 0, none.
    if (WHeading < 0 || WHeading > 6)
        WHeading = 0;
    return true;
}

void TWLabel::PutJSON(TJSON& js, bool forClipboard) const
{
    auto borders = [&] {
        js.AddInteger(QStringLiteral("borderWidthLeft"), WBorderWidthLeft);
        js.AddInteger(QStringLiteral("borderWidthRight"), WBorderWidthRight);
        js.AddInteger(QStringLiteral("borderWidthTop"), WBorderWidthTop);
        js.AddInteger(QStringLiteral("borderWidthBottom"), WBorderWidthBottom);
        PutEnum(js, QStringLiteral("borderUnit"), WBorderUnit);
        // Written only when set: records without it stay as they were.
        if (WHeading > 0)
            js.AddInteger(QStringLiteral("heading"), WHeading);
    };
    // The file record writes the box, PutText and the label's own keys. The clipboard record below
    // writes every key itself, font and styles included.
    if (!forClipboard) {
        PutColor(js, QStringLiteral("backgroundColor"), WBackgroundColor);
        js.AddInteger(QStringLiteral("top"), WTop);
        js.AddInteger(QStringLiteral("left"), WLeft);
        js.AddInteger(QStringLiteral("width"), WWidth);
        js.AddInteger(QStringLiteral("height"), WHeight);
        PutText(js);
        PutEnum(js, QStringLiteral("vAlign"), WVAlign);
        js.AddBoolean(QStringLiteral("wordWrap"), WWordWrap);
        js.AddString(QStringLiteral("linkURL"), WLinkURL);
        borders();
        return;
    }
    js.AddInteger(QStringLiteral("top"), WTop);
    js.AddInteger(QStringLiteral("left"), WLeft);
    js.AddInteger(QStringLiteral("width"), WWidth);
    js.AddInteger(QStringLiteral("height"), WHeight);
    js.AddString(QStringLiteral("text"), WText);
    PutStringArray(js, QStringLiteral("fonts"), WFontList);
    js.AddBoolean(QStringLiteral("autoSize"), WAutoSize);
    js.AddString(QStringLiteral("linkURL"), WLinkURL);
    PutColor(js, QStringLiteral("backgroundColor"), WBackgroundColor);
    PutEnum(js, QStringLiteral("hAlign"), WHAlign);
    PutEnum(js, QStringLiteral("vAlign"), WVAlign);
    js.AddBoolean(QStringLiteral("wordWrap"), WWordWrap);
    borders();
    PutColor(js, QStringLiteral("textColor"), WTextColor);
    js.AddFloat(QStringLiteral("fontSize"), WFontSize);
    PutEnum(js, QStringLiteral("fontSizeUnit"), WFontUnit);
    js.AddBoolean(QStringLiteral("bold"), WBold);
    js.AddBoolean(QStringLiteral("cursive"), WCursive);
    js.AddBoolean(QStringLiteral("underline"), WUnderline);
    js.AddBoolean(QStringLiteral("strikeThrough"), WStrikeThrough);
    js.AddBoolean(QStringLiteral("maskHTML"), WMaskHTML);
}

// ---------------------------------------------------------------- TWImage

TWImage::TWImage(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Bild"), wotImage);
}

// Empty when no file is set; a stored relative name is resolved against the project.
QString TWImage::ImagePath() const { return WFileName.isEmpty() ? QString() : Project().AbsolutePath(WFileName); }

QSize TWImage::PictureSize() const
{
    if (!WFileName.isEmpty()) {
        // Only the file's header is read, and this happens on every call; the stored size is the
        // fallback.
        const QSize size = QImageReader(ImagePath()).size();
        if (size.isValid() && !size.isEmpty())
            return size;
    }
    return QSize(WImageWidth, WImageHeight);
}

bool TWImage::LoadPicture()
{
    if (WFileName.isEmpty())
        return false;
    const QSize size = QImageReader(ImagePath()).size();
    // When the file cannot be read, the stored size stays as it was.
    if (!size.isValid() || size.isEmpty())
        return false;
    WImageWidth = size.width();
    WImageHeight = size.height();
    return true;
}

void TWImage::SetValueEditor()
{
    TWPlaceableRectObject::SetValueEditor();
    AddEllipsisRow(oiiFileName, ctexts::RowFileName, WFileName, [this] { FilenameDlg(); });
    const bool empty = WFileName.isEmpty();
    // With no file set, the rows show stretch as on and auto-size and proportional as off,
    // whatever the fields hold.
    AddPickRow(oiiStretch, ctexts::RowStretch, BoolText(empty || WStretch), &WBooleanList());
    AddPickRow(oiiAutoSize, texts::RowAutoSize, BoolText(!empty && WAutoSize), &WBooleanList());
    AddPickRow(oiiProportional, ctexts::RowProportional, BoolText(!empty && WProportional), &WBooleanList());
    AddRow(oiiImageWidth, ctexts::RowImageWidth, QString::number(WImageWidth))->ReadOnly = true;
    AddRow(oiiImageHeight, ctexts::RowImageHeight, QString::number(WImageHeight))->ReadOnly = true;
    AddRow(oiiAltText, ctexts::RowAltText, WAltText);
    AddBoolRow(oiiDecorative, ctexts::RowDecorative, WDecorative);
}

void TWImage::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectObject::SetValue(sv, oi);
    switch (oi) {
    case oiiFileName:
        WFileName = sv;
        LoadPicture();
        // Auto-size takes the picture's size only when LoadPicture produced a width.
        if (WAutoSize && WImageWidth > 0) {
            WWidth = WImageWidth;
            WHeight = WImageHeight;
            SyncGeometry();
        }
        // The rows depend on whether a file is set, so they are rebuilt.
        if (!IsFromTemplate && IsShownInInspector())
            SetValueEditor();
        break;
    case oiiAutoSize:
        if (IsYes(sv)) {
            WAutoSize = true;
            if (WImageWidth > 0 && WImageHeight > 0) {
                WWidth = WImageWidth;
                WHeight = WImageHeight;
            }
            // Auto-size always means the picture's own size at its own ratio, so stretch is
            // switched off and proportional on, and their rows follow.
            WStretch = false;
            WProportional = true;
            SetRow(oiiWidth, QString::number(WWidth));
            SetRow(oiiHeight, QString::number(WHeight));
            SetRow(oiiProportional, texts::Yes);
            SetRow(oiiStretch, texts::No);
            SyncGeometry();
        } else {
            WAutoSize = false;
        }
        break;
    case oiiStretch:
        // While auto-size is on, the row is set back and the field stays off.
        if (WAutoSize) {
            WStretch = false;
            SetRow(oiiStretch, texts::No);
        } else {
            WStretch = IsYes(sv);
        }
        break;
    case oiiProportional:
        // While auto-size is on, proportional stays on.
        if (WAutoSize) {
            WProportional = true;
            SetRow(oiiProportional, texts::Yes);
        } else {
            WProportional = IsYes(sv);
        }
        break;
    case oiiAltText: WAltText = sv; break;
    case oiiDecorative: WDecorative = IsYes(sv); break;
    default: break;
    }
}

void TWImage::FilenameDlg()
{
    QString stored;
    if (!ChooseProjectPicture(ImagePath(), stored))
        return;
    TInspectorView& in = Inspector();
    const int row = in.FindRow(oiiFileName);
    // The chosen name goes into the inspector row and then through GetValueEditorItem, so it takes
    // the same path as a typed name.
    in.EditValueAt(row, stored);
    in.SetCurrentRow(row);
    GetValueEditorItem();
}

bool ChooseProjectPicture(const QString& current, QString& stored)
{
    QString path = current;
    // Cancelling the dialog, or choosing nothing, changes nothing.
    if (!Host().EditPictureFile(ctexts::ImageDialogCaption, path) || path.isEmpty())
        return false;
    const QString dir = Project().FileDir;
    // The build takes pictures only from the project folder.
    if (!dir.isEmpty() && QFileInfo(path).isFile() && !Project().ContainsFile(path)
        && Host().Ask(ctexts::CopyPictureIntoProject(QDir::toNativeSeparators(path)), TMsgButtons::YesNo)
               == TMsgResult::Yes) {
        // If copying fails, a message is shown and the original path is kept.
        const QString copied = Project().CopyIntoProject(path, ctexts::PictureFolder);
        if (copied.isEmpty())
            Host().ShowMessage(ctexts::PictureNotCopied(QDir::toNativeSeparators(path)));
        else
            path = dir + QLatin1Char('/') + copied;
    }
    stored = path;
    // A path inside the project folder is stored relative to it: with folder /p, /p/img/a.png
    // becomes img/a.png. Paths outside the folder stay absolute.
    if (!dir.isEmpty() && path.startsWith(dir + QLatin1Char('/')))
        stored = path.mid(dir.size() + 1);
    return true;
}

bool TWImage::GetJSON(TJSON& js)
{
    TWPlaceableRectObject::GetJSON(js);
    js.GetString(QStringLiteral("fileName"), WFileName);
    js.GetBoolean(QStringLiteral("stretch"), WStretch);
    js.GetBoolean(QStringLiteral("autoSize"), WAutoSize);
    js.GetBoolean(QStringLiteral("proportional"), WProportional);
    js.GetInteger(QStringLiteral("imageWidth"), WImageWidth);
    js.GetInteger(QStringLiteral("imageHeight"), WImageHeight);
    // Reset first, because a record without these keys means the defaults.
    WAltText.clear();
    WDecorative = false;
    js.GetString(QStringLiteral("altText"), WAltText);
    js.GetBoolean(QStringLiteral("decorative"), WDecorative);
    // The stored size may be 0 × 0 or that of a picture replaced since: the
    // file's own size counts when it can be read.
    LoadPicture();
    return true;
}

void TWImage::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    js.AddString(QStringLiteral("fileName"), WFileName);
    js.AddBoolean(QStringLiteral("stretch"), WStretch);
    js.AddBoolean(QStringLiteral("autoSize"), WAutoSize);
    js.AddBoolean(QStringLiteral("proportional"), WProportional);
    js.AddInteger(QStringLiteral("imageWidth"), WImageWidth);
    js.AddInteger(QStringLiteral("imageHeight"), WImageHeight);
    // Written only when set: records without them stay as they were.
    if (!WAltText.isEmpty())
        js.AddString(QStringLiteral("altText"), WAltText);
    if (WDecorative)
        js.AddBoolean(QStringLiteral("decorative"), true);
}

// ---------------------------------------------------------------- TWTable

TWTable::TWTable(TWHTMLWindow* pg, int h, int w, int y, int x) : TWPlaceableRectTextObject(pg, h, w, y, x)
{
    InitName(QStringLiteral("Tabelle"), wotTable);
    // Brings the cell grid to the initial row and column counts.
    ResizeContent();
}

const QStringList& TWTable::WCaptionAlignList() { return ctexts::CaptionAlignLabels; }
const QStringList& TWTable::WBorderRulesList() { return ctexts::BorderRulesLabels; }
const QStringList& TWTable::WGridLineRulesList() { return ctexts::GridLineRulesLabels; }

void TWTable::ResizeContent()
{
    // Negative counts act as 0. Existing cells in the overlap are kept: going from 2 × 3 to 3 × 2
    // adds a third row of two empty cells and trims every row to two.
    WContent.resize(qMax(0, WRowCount));
    for (QStringList& row : WContent) {
        while (row.size() < WColCount)
            row.append(QString());
        while (row.size() > qMax(0, WColCount))
            row.removeLast();
    }
}

void TWTable::SetCell(int row, int col, const QString& text)
{
    // Positions outside the grid are ignored. Unchanged text returns here, so it creates no undo
    // step.
    if (row < 0 || row >= WContent.size() || col < 0 || col >= WContent[row].size())
        return;
    if (WContent[row][col] == text)
        return;
    // The undo scope is opened before the cell changes.
    TChangeScope undoStep(this, oiiName, undotexts::Text);
    WContent[row][col] = text;
    if (!IsFromTemplate)
        Project().SetModified(WPage, true);
}

void TWTable::StringGridExit() const
{
    // Puts a cell edit still open in the grid control into WContent.
    if (VisComp)
        VisComp->CommitEdits();
}

QSize TWTable::AutoSizeExtent() const
{
    // The width stays as set, and the height becomes what the laid-out caption and rows need.
    return QSize(WWidth, LayoutTable(*this, WContent, DesignFont(), WWidth).ContentHeight);
}

void TWTable::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    AddPickRow(oiiVAlign, ctexts::RowVAlign, TWLabel::WVAlignList().value(WVAlign), &TWLabel::WVAlignList());
    AddBoolRow(oiiWordWrap, ctexts::RowWordWrap, WWordWrap);
    AddRow(oiiCaption, ctexts::RowCaption, WCaption);
    // Index 0 is the top caption and index 1 the bottom one.
    AddPickRow(oiiCaptionAlign, ctexts::RowCaptionAlign, WCaptionAlignList().value(WCaptionAlign == tlTop ? 0 : 1),
               &WCaptionAlignList());
    if (HasSizeRows()) {
        AddRow(oiiRowCount, ctexts::RowRowCount, QString::number(WRowCount));
        AddRow(oiiColCount, ctexts::RowColCount, QString::number(WColCount));
    }
    AddRow(oiiCellPadding, ctexts::RowCellPadding, QString::number(WCellPadding));
    AddRow(oiiCellSpacing, ctexts::RowCellSpacing, QString::number(WCellSpacing));
    AddRow(oiiBorderWidth, ctexts::RowBorderWidth, QString::number(WBorder));
    AddPickRow(oiiBorderRules, ctexts::RowBorderRules, WBorderRulesList().value(int(WBorderRules)),
               &WBorderRulesList());
    AddPickRow(oiiGridLineRules, ctexts::RowGridLineRules, WGridLineRulesList().value(int(WGridLineRules)),
               &WGridLineRulesList());
    // The data table writes its column names as header cells anyway.
    if (HasSizeRows())
        AddBoolRow(oiiHeaderRow, ctexts::RowHeaderRow, WHeaderRow);
}

void TWTable::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    auto setInt = [&](int& field, int minimum) { return SetIntValue(sv, oi, field, minimum); };
    switch (oi) {
    case oiiVAlign: {
        const int i = TWLabel::WVAlignList().indexOf(sv);
        if (i >= 0)
            WVAlign = TTextLayout(i);
        break;
    }
    case oiiWordWrap: WWordWrap = IsYes(sv); break;
    case oiiCaption: WCaption = sv; break;
    // Only the list's first label means top; any other text means bottom.
    case oiiCaptionAlign: WCaptionAlign = sv == WCaptionAlignList().first() ? tlTop : tlBottom; break;
    case oiiRowCount:
    case oiiColCount: {
        int& field = oi == oiiRowCount ? WRowCount : WColCount;
        const int old = field;
        // Text that is not a number, or is below 0, stops here.
        if (!setInt(field, 0))
            break;
        // A count that makes the grid too large is taken back, and the row shows the old value.
        if (!FitsCells(WRowCount, WColCount)) {
            field = old;
            RefuseValue(oi, QString::number(old));
            break;
        }
        ResizeContent();
        break;
    }
    case oiiCellPadding: setInt(WCellPadding, 0); break;
    case oiiCellSpacing: setInt(WCellSpacing, 0); break;
    case oiiBorderWidth: setInt(WBorder, 0); break;
    case oiiBorderRules: {
        const int i = WBorderRulesList().indexOf(sv);
        if (i >= 0)
            WBorderRules = TBorderRules(i);
        break;
    }
    case oiiGridLineRules: {
        const int i = WGridLineRulesList().indexOf(sv);
        if (i >= 0)
            WGridLineRules = TGridLineRules(i);
        break;
    }
    case oiiHeaderRow: WHeaderRow = IsYes(sv); break;
    default: break;
    }
    // Every row except the height re-runs auto-size, so the box's height follows the layout.
    if (WAutoSize && oi != oiiHeight)
        ApplyAutoSize();
}

bool TWTable::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    GetEnum(js, QStringLiteral("vAlign"), WVAlign, 3);
    js.GetBoolean(QStringLiteral("wordWrap"), WWordWrap);
    js.GetString(QStringLiteral("caption"), WCaption);
    int captionAlign = 0;
    if (js.GetInteger(QStringLiteral("captionAlign"), captionAlign))
        WCaptionAlign = captionAlign == tlBottom ? tlBottom : tlTop;
    int count = 0;
    // Negative counts are ignored and leave the current ones.
    if (js.GetInteger(QStringLiteral("rowCount"), count) && count >= 0)
        WRowCount = count;
    if (js.GetInteger(QStringLiteral("colCount"), count) && count >= 0)
        WColCount = count;
    js.GetInteger(QStringLiteral("cellPadding"), WCellPadding);
    js.GetInteger(QStringLiteral("cellSpacing"), WCellSpacing);
    js.GetInteger(QStringLiteral("border"), WBorder);
    GetEnum(js, QStringLiteral("borderRules"), WBorderRules, 8);
    GetEnum(js, QStringLiteral("gridLineRules"), WGridLineRules, 5);
    WHeaderRow = false;
    js.GetBoolean(QStringLiteral("headerRow"), WHeaderRow);
    // A record with too many cells is refused before the grid is touched.
    if (!FitsCells(WRowCount, WColCount))
        return false;
    // The grid is emptied first, so cells not in the record end up empty rather than keeping old
    // text.
    WContent = QVector<QStringList>();
    ResizeContent();
    ForEachObject(js, QStringLiteral("rows"), [&](int r) {
        // Rows beyond the row count are skipped, and cells beyond the column count are dropped.
        if (r >= WRowCount)
            return;
        QStringList cells;
        js.GetStringList(QStringLiteral("cells"), cells);
        for (int c = 0; c < qMin(int(cells.size()), WColCount); ++c)
            WContent[r][c] = cells[c];
    });
    return true;
}

void TWTable::PutJSON(TJSON& js, bool forClipboard) const
{
    // Commits an open cell edit so that it is written too.
    StringGridExit();
    PutBox(js);
    js.AddBoolean(QStringLiteral("autoSize"), WAutoSize);
    // The file and clipboard records write hAlign at different places in the key order.
    if (!forClipboard)
        PutEnum(js, QStringLiteral("hAlign"), WHAlign);
    PutColor(js, QStringLiteral("textColor"), WTextColor);
    PutStringArray(js, QStringLiteral("fonts"), WFontList);
    js.AddFloat(QStringLiteral("fontSize"), WFontSize);
    PutEnum(js, QStringLiteral("fontSizeUnit"), WFontUnit);
    js.AddBoolean(QStringLiteral("bold"), WBold);
    js.AddBoolean(QStringLiteral("cursive"), WCursive);
    js.AddBoolean(QStringLiteral("underline"), WUnderline);
    js.AddBoolean(QStringLiteral("strikeThrough"), WStrikeThrough);
    js.AddBoolean(QStringLiteral("maskHTML"), WMaskHTML);
    if (forClipboard)
        PutEnum(js, QStringLiteral("hAlign"), WHAlign);
    PutEnum(js, QStringLiteral("vAlign"), WVAlign);
    js.AddBoolean(QStringLiteral("wordWrap"), WWordWrap);
    js.AddString(QStringLiteral("caption"), WCaption);
    PutEnum(js, QStringLiteral("captionAlign"), WCaptionAlign);
    js.AddInteger(QStringLiteral("rowCount"), WRowCount);
    js.AddInteger(QStringLiteral("colCount"), WColCount);
    js.AddInteger(QStringLiteral("cellPadding"), WCellPadding);
    js.AddInteger(QStringLiteral("cellSpacing"), WCellSpacing);
    js.AddInteger(QStringLiteral("border"), WBorder);
    PutEnum(js, QStringLiteral("borderRules"), WBorderRules);
    PutEnum(js, QStringLiteral("gridLineRules"), WGridLineRules);
    // Written only when set: records without it stay as they were.
    if (WHeaderRow)
        js.AddBoolean(QStringLiteral("headerRow"), true);
    // Each row becomes an object holding a "cells" array. WContent.value gives an empty list for a
    // missing row. SetPrevContainer closes each row's object, and after the loop it closes the
    // array.
    js.AddObjectArray(QStringLiteral("rows"));
    for (int r = 0; r < WRowCount; ++r) {
        js.AddObject(QString());
        PutStringArray(js, QStringLiteral("cells"), WContent.value(r));
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
}

// ---------------------------------------------------------------- TWText

TWText::TWText(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWPlaceableRectObject(pg, h, w, y, x),
      TLinkStyle{clRed, MakeColor(0x80, 0, 0), MakeColor(0x80, 0, 0x80), MakeColor(0x80, 0, 0),
                 MakeColor(0x80, 0, 0), true},
      TRichArea(static_cast<TWPosPageObject&>(*this))
{
    InitName(QStringLiteral("Textbereich"), wotText);
}

void TWText::SetValueEditor()
{
    TWPlaceableRectObject::SetValueEditor();
    TLinkStyle::AddRows(*this);
}

void TWText::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectObject::SetValue(sv, oi);
    TLinkStyle::SetValue(sv, oi);
}

void TWText::GetValueEditorItem()
{
    // When nothing was typed, or for a copy, the row is committed as usual.
    if (!CommitTyping()) {
        TWPlaceableRectObject::GetValueEditorItem();
        return;
    }
    // Changes no field here, but marks the page modified.
    GetValueEditorItem2(Content.Text(), oiiText);
}

bool TWText::GetJSON(TJSON& js)
{
    TWPlaceableRectObject::GetJSON(js);
    getLinkKeys(js, ContentType, *this);
    return true;
}

void TWText::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    putLinkKeys(js, ContentType, *this);
}

// Without a page, colour 0 is used.
TCharFormat TWText::DefaultFormat() const { return AreaFormat(WPage ? WPage->WTextColor : 0); }

QString TWText::ContentToFile() const
{
    // Pulls first so that typing the control has not reported yet is written.
    PullFromControl();
    return WriteRTF(Content, DefaultFormat());
}

bool TWText::ContentFromFile(const QString& text)
{
    SetContent(ReadRTF(text));
    return true;
}

bool TWText::ContentFromBytes(const QByteArray& bytes)
{
    SetContent(ReadRTFFile(bytes));
    return true;
}

// Classifies the selection against the links of this area's text. A link is protected visible text
// followed by protected hidden information that starts with "size=" and its length. Only for
// IsLink are LinkInfoSize and SelLength set, and the selection then covers the link text and all
// of its information. IsLinkPart means part of a link's visible text; IsNotLinkNearLink means
// plain text touching a link; IsLinkAndNotLink means a mix of link and plain text.
TLinkStatus TWText::GetLinkStatus(int& LinkInfoSize)
{
    PullFromControl();
    const TRichText& t = Content;
    const int S = SelStart;
    const int L = SelLength;
    const int length = t.Length();
    auto isProtected = [](const TCharFormat& f) { return f.Protected; };
    auto isHidden = [](const TCharFormat& f) { return f.Hidden; };
    // Hidden characters cannot be selected alone, nor can a selection that
    // holds nothing but hidden text.
    auto canSelect = [&](int start, int count) {
        return start >= 0 && count >= 0 && start + count <= length &&
               (count == 0 || t.Uniform(start, count, isHidden) != TUniform::Yes);
    };
    auto selectable = [&](int pos) { return pos >= 0 && pos < length && !t.FormatAt(pos).Hidden; };
    auto plain = [&](int start, int count) { return t.Uniform(start, count, isProtected) == TUniform::No; };

    const TUniform protection = t.Uniform(S, L, isProtected);
    // Partly protected. If the selection starts on visible text, it mixes link and plain text.
    // Otherwise it starts in hidden information, which is skipped by its length to judge the rest.
    if (protection == TUniform::Mixed) {
        if (selectable(S))
            return IsLinkAndNotLink;
        // The selection starts with a link's information.
        const QString selected = t.Mid(S, L);
        const int key = int(selected.indexOf(QLatin1String("size=")));
        const int n = key < 0 ? -1 : ReadLinkInfoSize(selected, key + 5);
        if (n < 0 || !canSelect(S + n, L - n))
            return IsLinkError;
        return plain(S + n, L - n) ? IsNotLinkNearLink : IsLinkAndNotLink;
    }
    if (protection == TUniform::No) {
        // Plain text is still reported as near a link when the character before or after it is
        // hidden or protected.
        if (S > 0 && (!selectable(S - 1) || t.FormatAt(S - 1).Protected))
            return IsNotLinkNearLink;
        if (S + L < length && (!selectable(S + L) || !plain(S + L, 1)))
            return IsNotLinkNearLink;
        return IsNotLink;
    }
    // A protected character before the selection means it starts inside a link's text.
    if (S > 0 && !plain(S - 1, 1))
        return IsLinkPart;
    switch (t.Uniform(S, L, isHidden)) {
    case TUniform::Yes: return IsLinkError;
    case TUniform::No: {
        // Visible text after the selection means only part of the link's text is selected.
        // Otherwise the information follows, and the selection is extended over it.
        if (selectable(S + L))
            return IsLinkPart;
        const int key = t.IndexOf(QStringLiteral("size="), S + L);
        const int n = key < 0 ? -1 : ReadLinkInfoSize(t.Text(), key + 5);
        if (n < 0 || !canSelect(S, L + n) || t.Uniform(S, L + n, isHidden) != TUniform::Mixed)
            return IsLinkError;
        LinkInfoSize = n;
        SelLength = L + n;
        return IsLink;
    }
    case TUniform::Mixed: break;
    }
    // Link text selected together with hidden information: the length stands
    // before the line that follows the size.
    const QString selected = t.Mid(S, L);
    const int type = int(selected.lastIndexOf(QLatin1String("\rtype=")));
    if (type < 3)
        return IsLinkError;
    // The length is taken from the three characters before the type line: for "size=42\rtype="
    // they are "=42", which gives 42.
    QString digits = selected.mid(type - 3, 3);
    if (digits.startsWith(QLatin1Char('=')))
        digits.remove(0, 1);
    bool ok = false;
    const int n = digits.toInt(&ok);
    const int infoStart = int(selected.lastIndexOf(QLatin1String("size="), type));
    // The information must end where its length says; the selection then
    // covers all of it (it may have stopped inside it).
    const int infoEnd = S + infoStart + n;
    if (!ok || infoStart < 0 || infoEnd < S + L || infoEnd > length ||
        t.Uniform(S + infoStart, n, isHidden) != TUniform::Yes)
        return IsLinkError;
    LinkInfoSize = n;
    SelLength = infoEnd - S;
    return IsLink;
}

void TWText::SetLink()
{
    if (FUpdating)
        return;
    int n = 0;
    const int start = SelStart;
    const int length = SelLength;
    switch (GetLinkStatus(n)) {
    case IsLink: {
        // GetLinkStatus has extended SelLength over the information, so the visible text is the
        // selection minus n.
        const int textLength = SelLength - n;
        // Removing a link: the protection and hiding are cleared, the information is removed, and
        // the text goes back to the default colour, losing the underline only when the link style
        // underlines.
        Content.Format(SelStart, SelLength, [](TCharFormat& f) {
            f.Hidden = false;
            f.Protected = false;
        });
        Content.Remove(SelStart + textLength, n);
        SelLength = textLength;
        const bool underline = WLinkUnderline;
        Content.Format(SelStart, SelLength, [underline](TCharFormat& f) {
            f.Color = -1;
            if (underline)
                f.Underline = false;
        });
        contentChanged();
        return;
    }
    case IsNotLink: {
        // A link needs text to show.
        if (length == 0)
            break;
        QString url;
        bool newWindow = false;
        if (!askLinkAddress(url, newWindow))
            return;
        const TColor color = WLinkColor;
        const bool underline = WLinkUnderline;
        Content.Format(start, length, [&](TCharFormat& f) {
            f.Color = color;
            f.Underline = underline;
        });
        // The information copies the first character's format after colouring, so it carries the
        // link colour, and is then made hidden and protected.
        TCharFormat info = Content.FormatAt(start);
        info.Protected = true;
        info.Hidden = true;
        Content.Insert(start + length, LinkInformation(url, newWindow), info);
        // The text is protected only after the information has been inserted behind it.
        Content.Format(start, length, [](TCharFormat& f) { f.Protected = true; });
        SelStart = start;
        SelLength = length;
        contentChanged();
        return;
    }
    default: break;
    }
    // Restores the selection the user had and beeps for every status other than a whole link or
    // plain text.
    SelStart = start;
    SelLength = length;
    Host().Beep();
}

QString LinkAddressError(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return ctexts::LinkAddressMissing;
    if (trimmed.size() > MaxLinkAddressLength)
        return ctexts::LinkAddressTooLong(MaxLinkAddressLength);
    // Control characters anywhere in the address are refused.
    for (const QChar c : trimmed)
        if (c.unicode() < 0x20)
            return ctexts::LinkAddressInvalid;
    // Browsers pass over blanks and control characters inside the scheme.
    QString scheme = trimmed;
    // The scheme test ignores blanks: "java script:x" becomes "javascript:x" and is refused.
    scheme.removeIf([](QChar c) { return c.isSpace() || c.unicode() < 0x20; });
    if (scheme.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return ctexts::LinkAddressScript;
    if (scheme.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return ctexts::LinkAddressData;
    return QString();
}

// ---------------------------------------------------------------- TWText2

TWText2::TWText2(TWHTMLWindow* pg, int h, int w, int y, int x)
    : TWPlaceableRectTextObject(pg, h, w, y, x),
      // Links of a new area are underlined: colour alone does not tell them
      // from the text for everyone.
      TLinkStyle{clBlue, MakeColor(0x66, 0x00, 0x66), MakeColor(0x99, 0x99, 0x99), MakeColor(0, 0xFF, 0),
                 MakeColor(0xFF, 0x99, 0), true},
      TRichArea(static_cast<TWPosPageObject&>(*this))
{
    // The newer area starts with a white background.
    WBackgroundColor = clWhite;
    InitName(QStringLiteral("Textbereich"), wotText2);
}

void TWText2::SetValueEditor()
{
    TWPlaceableRectTextObject::SetValueEditor();
    TLinkStyle::AddRows(*this);
}

void TWText2::SetValue(const QString& sv, TObjectInspectorItem oi)
{
    TWPlaceableRectTextObject::SetValue(sv, oi);
    TLinkStyle::SetValue(sv, oi);
    // These rows apply to the whole text.
    const bool on = IsYes(sv);
    switch (oi) {
    // Clearing every character's colour makes the text follow WTextColor, which DefaultFormat
    // uses.
    case oiiTextColor: FormatAll([](TCharFormat& f) { f.Color = -1; }); break;
    case oiiBold: FormatAll([on](TCharFormat& f) { f.Bold = on; }); break;
    case oiiCursive: FormatAll([on](TCharFormat& f) { f.Italic = on; }); break;
    case oiiUnderline: FormatAll([on](TCharFormat& f) { f.Underline = on; }); break;
    case oiiStrikeThrough: FormatAll([on](TCharFormat& f) { f.Strike = on; }); break;
    default: break;
    }
}

void TWText2::GetValueEditorItem()
{
    if (!CommitTyping()) {
        TWPlaceableRectTextObject::GetValueEditorItem();
        return;
    }
    // The typed content lives in the side file, so no field changes here; the page is only marked
    // modified.
    Project().SetModified(WPage, true);
}

bool TWText2::GetJSON(TJSON& js)
{
    TWPlaceableRectTextObject::GetJSON(js);
    getLinkKeys(js, ContentType, *this);
    return true;
}

void TWText2::PutJSON(TJSON& js, bool) const
{
    PutBox(js);
    // Unlike the older area, this one also writes PutText's keys.
    PutText(js);
    putLinkKeys(js, ContentType, *this);
}

TCharFormat TWText2::DefaultFormat() const { return AreaFormat(WTextColor); }

QString TWText2::ContentToFile() const
{
    PullFromControl();
    return WriteRichTextJSON(Content);
}

bool TWText2::ContentFromFile(const QString& text)
{
    TRichText content;
    // Empty or blank text counts as valid and gives empty content.
    const bool ok = text.trimmed().isEmpty() || ReadRichTextJSON(text, content);
    // A damaged file is shown as its plain text, so that nothing of it is lost.
    SetContent(ok ? content : TRichText::FromPlainText(text));
    return ok;
}

void TWText2::SetLink()
{
    if (FUpdating)
        return;
    PullFromControl();
    auto isLink = [](const TCharFormat& f) { return f.IsLink(); };
    // With a selection, any link character counts as a link; at a caret, the character before it
    // decides.
    const bool inLink = SelLength > 0 ? Content.Uniform(SelStart, SelLength, isLink) != TUniform::No
                                      : SelStart > 0 && Content.FormatAt(SelStart - 1).IsLink();
    if (inLink) {
        // The whole link: its characters around the selection with its address.
        const QString url = Content.FormatAt(SelLength > 0 ? SelStart : SelStart - 1).LinkUrl;
        // The link is grown outward over neighbouring characters with the same address. For a link
        // at positions 10 to 15 and a selection of 12 and 13, first walks to 10 and last to 16, so
        // six characters lose the address.
        int first = SelLength > 0 ? SelStart : SelStart - 1;
        int last = SelStart + SelLength;
        while (first > 0 && Content.FormatAt(first - 1).LinkUrl == url)
            --first;
        while (last < Content.Length() && Content.FormatAt(last).LinkUrl == url)
            ++last;
        Content.Format(first, last - first, [](TCharFormat& f) {
            f.LinkUrl.clear();
            f.LinkNewWindow = false;
        });
        contentChanged();
        return;
    }
    // There is nothing to link at a bare caret.
    if (SelLength == 0) {
        Host().Beep();
        return;
    }
    QString url;
    bool newWindow = false;
    if (!askLinkAddress(url, newWindow))
        return;
    Content.Format(SelStart, SelLength, [&](TCharFormat& f) {
        f.LinkUrl = url;
        f.LinkNewWindow = newWindow;
    });
    contentChanged();
}

void TWText2::InsertImage(const QByteArray& png, int width, int height)
{
    if (FUpdating || png.isEmpty())
        return;
    PullFromControl();
    // The picture replaces the selected text.
    Content.Remove(SelStart, SelLength);
    TCharFormat f = TypingFormat;
    // The picture's index is its place in Images before it is appended. The inserted character
    // takes the typing format, and negative sizes become 0.
    f.Image = int(Content.Images.size());
    Content.Images.append({png, qMax(0, width), qMax(0, height)});
    Content.Insert(SelStart, QString(ImageChar), f);
    // The caret ends up just after the picture.
    SelStart += 1;
    SelLength = 0;
    contentChanged();
}

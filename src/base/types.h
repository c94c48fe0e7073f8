#pragma once
// Kinds, property identifiers and the small enumerations shared by the whole
// object model. Files store enumerations by ordinal, so the order of every
// enumerator here is part of the file format.

#include <QtGlobal>

// A colour: red in the low byte, green in the next, blue in the third.
// -1 stands for "no colour" (what an unreadable colour text gives).
using TColor = qint32;

enum TWebObjectType : quint8 {
    wotPage,
    wotTemplate,
    wotImage,
    wotText,
    wotText2,
    wotLabel,
    wotTable,
    wotBarChart,
    wotLineChart,
    wotPieChart,
    wotForm,
    wotEdit,
    wotMemo,
    wotCheckBox,
    wotRadioButton,
    wotRadioGroup,
    wotComboBox,
    wotListBox,
    wotButton,
    wotMenuStructure,
    wotVerticalMenu,
    wotHorizontalMenu,
    wotBreadcrumbMenu,
    wotDatabase,
    wotDataSource,
    wotDataLabel,
    wotDataMemo,
    wotDataTableView,
    wotDataListBox,
    wotDataRadioGroup,
    wotDataBarChart,
    wotDataMenuStructure,
    wotDataMenuItem,
    wotListBoxItem,
};
constexpr int WebObjectTypeCount = wotListBoxItem + 1;

// One identifier per inspector row.
enum TObjectInspectorItem {
    oiiName, oiiTemplateName, oiiTitel, oiiDescription, oiiExpireSeconds, oiiAutor, oiiKeywords,
    oiiRobots, oiiBGColor, oiiTextColor, oiiDataMenuItem, oiiTitlePassMode, oiiDescriptionPassMode,
    oiiAuthorPassMode, oiiKeywordsPassMode, oiiHeight, oiiWidth, oiiTop, oiiLeft, oiiText,
    oiiAutoSize, oiiFontList, oiiFontSize, oiiFontUnit, oiiBold, oiiCursive, oiiUnderline,
    oiiStrikeThrough, oiiHAlign, oiiMaskHTML, oiiVAlign, oiiWordWrap, oiiLinkURL, oiiFileName,
    oiiStretch, oiiProportional, oiiImageWidth, oiiImageHeight, oiiLinkColor, oiiVLinkColor,
    oiiALinkColor, oiiFLinkColor, oiiHLinkColor, oiiLinkUnderline, oiiContent, oiiCaption,
    oiiCaptionAlign, oiiRowCount, oiiColCount, oiiCellPadding, oiiCellSpacing, oiiBorderWidth,
    oiiBorderRules, oiiGridLineRules, oiiReceiver, oiiSendMethod, oiiLength, oiiMaxLength,
    oiiPassword, oiiRows, oiiFields, oiiEditMode, oiiWrapMode, oiiGroup, oiiValue,
    oiiTextPosition, oiiChecked, oiiDisabled, oiiSelected, oiiItems, oiiItemIndex, oiiSize,
    oiiMultiSelect, oiiButtonType, oiiOutlineLevel, oiiSelectedPage, oiiMenuItems,
    oiiMenuStructure, oiiIndent, oiiIndentUnit, oiiSeperator, oiiPath, oiiDatabase, oiiSQL,
    oiiTable, oiiDataSource, oiiTrueText, oiiFalseText, oiiDataField, oiiPrevDataObject,
    oiiNextDataObjectArray, oiiUnique, oiiSorted, oiiSortOrder, oiiSelectFirst, oiiVerticalBars,
    oiiAxisVisible, oiiHeaderText, oiiFooterText, oiiBarLabels, oiiStepWidth, oiiStepLineColor,
    oiiStepLabels, oiiStepLabelUnitText, oiiValueToBar, oiiValueToBarVertical, oiiBarDistance,
    oiiBarWidth, oiiMargin, oiiDataValues, oiiValueType, oiiLegend, oiiLegendAutoSize,
    oiiLegendWidth, oiiLegendHeight, oiiLegendAlign, oiiLegendBackgroundColor, oiiColors,
    oiiNameDataField, oiiValueDataField, oiiColorDataField, oiiForbiddenChars, oiiAllowedChars,
    oiiMenuTextValue, oiiMenuTextField, oiiParameterField, oiiTables,
};
constexpr int ObjectInspectorItemCount = oiiTables + 1;

enum class TSizeUnit : quint8 { em, px, percent, pt, cm, mm, inch };
enum class TBorderRules : quint8 { box, above, below, hsides, vsides, lhs, rhs, void_ };
enum class TGridLineRules : quint8 { norules, rows, cols, groups, all };
enum class TFormMethods : quint8 { get, post };
enum class TEditMode : quint8 { enabled, readonly, disabled };
enum class TWrapMode : quint8 { soft, hard, off };
enum class TSendButtonType : quint8 { submit, reset };
enum class TTextPropertyPassMode : quint8 { before_text, after_text, default_text, replace_text };
enum TMouseMode : quint8 { mmNone, mmCreate, mmMark, mmMove, mmResize, mmDown };
enum TResizeDirection : quint8 {
    rdTop, rdTopRight, rdRight, rdBottomRight, rdBottom, rdBottomLeft, rdLeft, rdTopLeft
};
enum TValueType : quint8 { vundefinded, vtext, vinteger, vcardinal };

// Enumerations the original controls brought along; stored the same way.
enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : quint8 { tlTop, tlCenter, tlBottom };
using TLeftRight = TAlignment;  // only taLeftJustify and taRightJustify
enum TLegendAlignment : quint8 { laLeft, laRight, laTop, laBottom };

// Turns a stored ordinal into an enumerator, keeping the fallback for values
// outside the enumeration (a damaged file must not give an invalid value).
template <typename E>
E EnumFromOrdinal(int ordinal, int count, E fallback)
{
    return (ordinal >= 0 && ordinal < count) ? static_cast<E>(ordinal) : fallback;
}

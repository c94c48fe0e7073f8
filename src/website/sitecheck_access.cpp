/*
 * Checks one component, or one page, for what keeps it from being usable by everyone: a picture
 * with a file but no alternative text, a field with no label, too little contrast between text and
 * background or between links and text, and a page with no level-1 heading. Colour contrast is
 * computed from relative luminance and compared against a need that depends on the font size. The
 * font size is first converted into CSS pixels. Each finding pairs a kind with its German sentence
 * from checktexts. IsRefusedLinkAddress separately decides which link addresses are not allowed.
 */
#include "website/sitecheck_access.h"

#include <QColor>
#include <algorithm>
#include <iterator>
#include <cmath>

#include "base/helpers.h"
#include "base/numbers.h"
#include "model/formcomponents.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "website/sitechecktexts.h"

namespace {

// The relative luminance of an sRGB colour.
double luminance(TColor color)
{
    // Each channel is linearised from 0..255 with the sRGB curve, then the channels are weighted
    // green-heavy; pure white gives 1.0 and pure black 0.0.
    const QColor c = ToQColor(color);
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The font size in CSS pixels; the relative units against the browser's 16 pixels.
double pixelSize(const TWPlaceableRectTextObject& c)
{
    // CSS fixes 96 pixels per inch and 72 points per inch, so 12 pt gives 12 * 4/3 = 16 px.
    switch (c.WFontUnit) {
    case TSizeUnit::px: return c.WFontSize;
    case TSizeUnit::pt: return c.WFontSize * 4.0 / 3.0;
    case TSizeUnit::em: return c.WFontSize * 16.0;
    case TSizeUnit::percent: return c.WFontSize * 16.0 / 100.0;
    case TSizeUnit::cm: return c.WFontSize * 96.0 / 2.54;
    case TSizeUnit::mm: return c.WFontSize * 96.0 / 25.4;
    case TSizeUnit::inch: return c.WFontSize * 96.0;
    }
    // Reached only for a unit value outside the cases above; the size is then taken as pixels.
    return c.WFontSize;
}

// Large text (18 points, or 14 points bold) needs 3:1, other text 4.5:1.
double neededContrast(const TWPlaceableRectTextObject& c)
{
    const double px = pixelSize(c);
    // 24 px is 18 pt and 18.66 px is 14 pt; so 14 pt bold (18.67 px) needs 3:1, while 14 pt plain
    // needs 4.5:1.
    return px >= 24.0 || (c.WBold && px >= 18.66) ? 3.0 : 4.5;
}

// Kinds that write their text in their own colour on their own background.
bool writesTextOnBackground(TWebObjectType kind)
{
    static const TWebObjectType kinds[] = {
        wotLabel,          wotEdit,         wotMemo,           wotCheckBox,        wotRadioButton,
        wotRadioGroup,     wotListBox,      wotButton,         wotTable,           wotBreadcrumbMenu,
        wotVerticalMenu,   wotHorizontalMenu, wotDataLabel,    wotDataMemo,        wotDataTableView,
        wotDataListBox,    wotDataRadioGroup,
    };
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// Rounds down to one decimal, so a failing 4.46 shows as 4.4 and never as the needed 4.5.
QString ratioText(double ratio) { return FloatToStrGeneral(std::floor(ratio * 10.0) / 10.0, u','); }

// A field named by its own text needs no label: a check box or radio
// button with a text beside it.
bool namedByOwnText(const TWPlaceableRectTextObject& field)
{
    // Only a check box with non-empty text and a text position other than centred counts as named
    // by itself.
    if (const auto* box = dynamic_cast<const TWCheckBox*>(&field))
        return box->WTextPosition != taCenter && !box->WText.trimmed().isEmpty();
    return false;
}

bool labelOnPage(const TWPlaceableRectTextObject& field)
{
    // The named label must still exist among the page's labels; a name left over from a deleted
    // label counts as no label.
    return !field.WCaptionLabel.isEmpty() && LabelNamesOf(field.WPage).contains(field.WCaptionLabel);
}

}  // namespace

double ContrastRatio(TColor a, TColor b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter luminance always goes on top, so the ratio runs from 1 (equal colours) to 21
    // (white on black: 1.05 / 0.05).
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

bool IsRefusedLinkAddress(const QString& href)
{
    QString scheme = href;
    // Spaces and control characters are removed before comparing, so " java\tscript:" is still
    // caught; the check ignores letter case.
    scheme.removeIf([](QChar c) { return c.isSpace() || c.unicode() < 0x20; });
    return scheme.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)
           || scheme.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

QList<TAccessFinding> AccessFindingsOf(const TWPageObject& c)
{
    QList<TAccessFinding> found;
    // An image without a file gets no text finding here, and a decorative image needs no text.
    if (const auto* image = dynamic_cast<const TWImage*>(&c)) {
        if (!image->WFileName.trimmed().isEmpty() && image->WAltText.trimmed().isEmpty() && !image->WDecorative)
            found.append({TFindingKind::PictureWithoutText, checktexts::PictureWithoutText});
    }
    const auto* text = dynamic_cast<const TWPlaceableRectTextObject*>(&c);
    // Components that are not text components can only have the picture finding.
    if (!text)
        return found;
    if (text->OffersCaptionLabel() && !namedByOwnText(*text) && !labelOnPage(*text))
        found.append({TFindingKind::FieldWithoutLabel, checktexts::FieldWithoutLabel});
    if (writesTextOnBackground(c.WOType)) {
        const double ratio = ContrastRatio(text->WTextColor, text->WBackgroundColor);
        const double needed = neededContrast(*text);
        if (ratio < needed)
            found.append({TFindingKind::LowContrast,
                          checktexts::LowContrast(ratioText(ratio), FloatToStrGeneral(needed, u','))});
    }
    // Underlined links need no colour contrast; otherwise link colour against text colour must
    // reach 3:1.
    if (const auto* area = dynamic_cast<const TWText2*>(&c); area && !area->WLinkUnderline) {
        const double ratio = ContrastRatio(area->WLinkColor, area->WTextColor);
        if (ratio < 3.0)
            found.append({TFindingKind::LinksByColourOnly, checktexts::LinksByColourOnly(ratioText(ratio))});
    }
    return found;
}

bool HasMainHeading(const TWHTMLWindow& page)
{
    // Looks only at the page's own PageComponents and stops at the first label with heading level
    // 1.
    for (const TWPageObject* c : page.PageComponents)
        if (const auto* label = dynamic_cast<const TWLabel*>(c); label && label->WHeading == 1)
            return true;
    return false;
}

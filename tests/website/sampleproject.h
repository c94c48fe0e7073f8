/*
 * Builds a fixed two-page project on one template through the same calls the editor uses. It
 * writes solid-colour pictures under bilder/, then sets up a template with a heading label and a
 * logo, a start page with a label, a picture, a table and a form holding one field of each kind,
 * and a contact page. Build must run after Project().FileDir points at a writable folder, since
 * the pictures go there and the components refer to them by relative path. Settings made on
 * template components reach their copies in pages only through syncCopies, so it runs once the
 * template is fully set up.
 */
#pragma once
// A small saved project with a template and every static component kind, as
// a user would draw it: the golden-file test and the browser test build it.

#include <QDir>
#include <QImage>

#include "model/formcomponents.h"
#include "base/helpers.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "testsupport.h"

namespace sample {

// Creates a component of the given kind on the document, inside container when one is given (the
// form, for fields), and casts it to T without a check, so T must match kind, e.g. wotLabel with
// TWLabel.
template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w, int h, TWObject* container = nullptr)
{
    return static_cast<T*>(doc->CreateComponent(kind, container ? container : doc, left, top, w, h, false));
}

// Writes a w×h picture of one solid colour as PNG, first creating the folder it goes in, so Build
// also works in an empty project folder.
inline void savePicture(const QString& path, int w, int h)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(30, 90, 160));
    img.save(path, "PNG");
}

// Copies in pages follow their template component (what the loader gives).
inline void syncCopies(TWHTMLTemplate* tpl)
{
    // For each open page or template that depends on tpl, each copy flagged as from the template
    // takes the properties of the template component whose name, prefixed with the dependent's
    // path to tpl and an underscore, equals the copy's name. Settings made on the template after
    // this call stay unsynced.
    for (TWHTMLWindow* dep : tpl->GetOpenDependentTemplatesAndPages())
        for (TWPageObject* copy : dep->PageComponents)
            if (copy->IsFromTemplate)
                for (TWPageObject* own : tpl->PageComponents)
                    if (copy->WName == dep->GetPrevPath(tpl->WName) + "_" + own->WName)
                        copy->CopyPropertiesFrom(own);
}

// Builds the project in the current project folder (Project().FileDir).
inline void Build()
{
    // The pictures are written before any component refers to them; the file names below are
    // relative to this folder.
    const QString dir = Project().FileDir;
    savePicture(dir + "/bilder/logo.png", 120, 40);
    savePicture(dir + "/bilder/foto.png", 400, 200);

    TWHTMLTemplate* tpl = qmtest::AddTemplate("Vorlage1");
    tpl->WTitle = " | Firma";
    tpl->WTitlePassMode = TTextPropertyPassMode::after_text;
    tpl->WKeywords = {"Firma", "Produkte"};
    // The start page is based on Vorlage1, while Kontakt is added without a template name.
    TWHTMLPage* start = qmtest::AddPage("Startseite", "Vorlage1");
    TWHTMLPage* kontakt = qmtest::AddPage("Kontakt");

    auto* head = place<TWLabel>(tpl, wotLabel, 10, 5, 300, 30);
    head->WText = "Firma  Muster & Söhne";
    head->WFontList = {"Liberation Sans", "sans-serif"};
    head->WFontSize = 13.5;
    head->WFontUnit = TSizeUnit::pt;
    head->WBold = true;
    head->WTextColor = MakeColor(0x12, 0x34, 0x56);
    head->WLinkURL = "Startseite.htm";
    auto* logo = place<TWImage>(tpl, wotImage, 600, 5, 120, 40);
    // This path uses a backslash while the others use a slash, so the project holds both separator
    // forms.
    logo->WFileName = "bilder\\logo.png";
    logo->WImageWidth = 120;
    logo->WImageHeight = 40;
    // Runs after the last change to the heading and the logo, so that the start page's copies
    // carry their text, font, colour, link and picture.
    syncCopies(tpl);

    // What the loader takes over from the template chain.
    start->WTitle = "Willkommen";
    start->WTitlePrevRealText = tpl->PassedTitle();
    start->WTitlePrevPassMode = tpl->WTitlePassMode;
    start->WKeywords = {"Start"};
    start->WKeywordsPrevRealList = tpl->PassedKeywords();
    start->WDescription = "Die erste Seite";
    start->WAuthor = "Erika Muster";
    start->WBGColor = MakeColor(0xF0, 0xF8, 0xFF);

    auto* intro = place<TWLabel>(start, wotLabel, 10, 50, 250, 60);
    // One label holds a CR LF break, a double space and a bold tag, with WMaskHTML off, so the
    // generator gets line breaks, spacing and raw markup to handle at once.
    intro->WText = "Willkommen!\r\nZweite  Zeile <b>fett</b>";
    intro->WMaskHTML = false;
    intro->WWordWrap = true;
    intro->WVAlign = tlCenter;
    intro->WHAlign = taCenter;
    intro->WUnderline = true;
    intro->WStrikeThrough = true;
    // The file is 400×200 but the box 100×100; with stretching off and the ratio kept, the browser
    // test expects it shown at 100×50.
    auto* photo = place<TWImage>(start, wotImage, 300, 50, 100, 100);
    photo->WFileName = "bilder/foto.png";
    photo->WImageWidth = 400;
    photo->WImageHeight = 200;
    photo->WStretch = false;
    photo->WProportional = true;
    auto* table = place<TWTable>(start, wotTable, 450, 50, 240, 120);
    table->WRowCount = 2;
    table->WColCount = 3;
    // The row and column counts are set before ResizeContent, and the content assigned afterwards
    // matches them: 2 rows of 3 cells.
    table->ResizeContent();
    table->WContent = {{"Name", "Preis", "Menge"}, {"Apfel", "0.50 €", "3 < 4"}};
    table->WCaption = "Preise";
    table->WCellSpacing = 2;
    table->WGridLineRules = TGridLineRules::rows;
    table->WBorderRules = TBorderRules::hsides;
    table->WFontSize = 11;

    // The fields below pass form as container, so their left and top are relative to the form; the
    // browser test adds the form's corner to them.
    auto* form = place<TWForm>(start, wotForm, 10, 160, 680, 260);
    form->WReceiver = "https://example.org/senden";
    form->WMethod = TFormMethods::post;
    form->WBackgroundColor = MakeColor(0xEE, 0xEE, 0xEE);
    auto* name = place<TWEdit>(start, wotEdit, 10, 10, 200, 24, form);
    name->WText = "Erika & Max";
    auto* secret = place<TWEdit>(start, wotEdit, 10, 40, 200, 24, form);
    secret->WPassword = true;
    secret->WText = "geheim";
    auto* note = place<TWMemo>(start, wotMemo, 10, 70, 300, 80, form);
    note->WText = "Zeile1\r\nZeile2";
    note->WRows = 4;
    note->WCols = 30;
    note->WWrapMode = TWrapMode::hard;
    note->WEditMode = TEditMode::readonly;
    auto* agree = place<TWCheckBox>(start, wotCheckBox, 10, 160, 200, 24, form);
    agree->WText = "Ich stimme zu";
    agree->WGroup = "zustimmung";
    agree->WValue = "ja";
    agree->WChecked = true;
    auto* single = place<TWRadioButton>(start, wotRadioButton, 10, 190, 200, 24, form);
    single->WText = "Einzeln";
    single->WGroup = "art";
    single->WValue = "einzeln";
    single->WTextPosition = taLeftJustify;
    single->WDisabled = true;
    auto* group = place<TWRadioGroup>(start, wotRadioGroup, 330, 10, 160, 80, form);
    group->WGroup = "farbe";
    // Each item is text, value and two flags; the browser test expects Grün checked and Blau
    // disabled, so the third field is the disabled flag and the fourth the checked flag.
    group->SetItems({{"Rot", "r", false, false}, {"Grün", "g", false, true}, {"Blau", "b", true, false}});
    auto* list = place<TWListBox>(start, wotListBox, 330, 100, 160, 100, form);
    list->WSize = 5;
    list->WMultiSelect = true;
    // Columns are text, value, selected ("1") and caption ("1"): apfel and kohl come out selected,
    // Obst and Gemüse are captions.
    const QList<QStringList> entries{{"Obst", "Obst", "0", "1"}, {"Apfel", "apfel", "1", "0"},
                                     {"Birne", "Birne", "0", "0"}, {"Gemüse", "Gemüse", "0", "1"},
                                     {"Kohl", "kohl", "1", "0"}};
    for (const QStringList& e : entries) {
        TWListBoxItem* item = list->AddItem();
        item->WText = e[0];
        item->WValue = e[1];
        item->WSelected = e[2] == "1";
        item->WCaption = e[3] == "1";
    }
    // This button keeps the default button type, which the browser test reads as submit; the next
    // one is switched to reset.
    auto* send = place<TWButton>(start, wotButton, 520, 10, 120, 30, form);
    send->WText = "Senden";
    send->WValue = "senden";
    auto* reset = place<TWButton>(start, wotButton, 520, 50, 120, 30, form);
    reset->WText = "Zurücksetzen";
    reset->WValue = "neu";
    reset->WButtonType = TSendButtonType::reset;

    kontakt->WTitle = "Kontakt";
    kontakt->WRobotsIndex = false;
    kontakt->WExpireSeconds = 3600;
    auto* mail = place<TWLabel>(kontakt, wotLabel, 20, 20, 200, 30);
    mail->WText = "Schreiben Sie uns";
    mail->WLinkURL = "mailto:info@example.org";
    mail->WVAlign = tlBottom;
    mail->WHAlign = taRightJustify;
    mail->WCursive = true;
    mail->WFontUnit = TSizeUnit::em;
    mail->WFontSize = 1.2;
    // An 80×30 box for a 120×40 picture with stretching off: the browser test expects the picture
    // at its own size, clipped by the box.
    auto* map = place<TWImage>(kontakt, wotImage, 20, 60, 80, 30);
    map->WFileName = "bilder/logo.png";
    map->WImageWidth = 120;
    map->WImageHeight = 40;
    map->WStretch = false;
}

}  // namespace sample

#pragma once
// A small saved project with one fault of every kind the web-site check
// finds, and the findings expected of it. The check's tests and the tool's
// test build it in a temporary folder.

#include <QDir>
#include <QFile>

#include "base/helpers.h"
#include "data/datacomponents.h"
#include "model/formcomponents.h"
#include "model/menus.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/projectfile.h"
#include "testsupport.h"
#include "website/sitecheck.h"

namespace checksite {

struct Expected {
    const char* document;
    const char* component;
    TFindingKind kind;
    TFindingLevel level;
};

constexpr TFindingLevel E = TFindingLevel::Error;
constexpr TFindingLevel N = TFindingLevel::Note;

// In report order: documents as the project lists them (templates first), a
// page nobody reaches before its components, components as the page shows them.
inline const Expected Findings[] = {
    {"Rahmen", "Navigation", TFindingKind::DeadMenuEntry, E},
    {"Start", "Falsch", TFindingKind::DeadPageLink, E},
    {"Start", "Prospekt", TFindingKind::DeadFileLink, E},
    {"Start", "Lang", TFindingKind::TextDoesNotFit, N},
    {"Start", "Links", TFindingKind::OutsidePage, N},
    {"Start", "Fehlt", TFindingKind::PictureMissing, E},
    {"Start", "Leer", TFindingKind::PictureWithoutFile, N},
    {"Start", "Frei", TFindingKind::FieldWithoutLabel, N},
    {"Start", "Senden", TFindingKind::AcrossForm, N},
    {"Start", "Quer", TFindingKind::AcrossForm, N},
    {"Start", "Neu", TFindingKind::DeadPageLink, E},
    {"Start", "Neu", TFindingKind::LinksByColourOnly, N},
    {"Start", "Alt", TFindingKind::DeadFileLink, E},
    {"Start", "Skript", TFindingKind::ScriptLink, E},
    {"Start", "Stumm", TFindingKind::PictureWithoutText, N},
    {"Start", "Blass", TFindingKind::LowContrast, N},
    {"Angebot", "Kaputt", TFindingKind::TableFileDamaged, E},
    {"Angebot", "Weg", TFindingKind::TableFileMissing, E},
    {"Angebot", "Ohne", TFindingKind::DataSourceIncomplete, N},
    {"Verwaist", "", TFindingKind::PageNotReached, N},
    {"Verwaist", "", TFindingKind::NoMainHeading, N},
};

template <class T>
T* place(TWHTMLWindow* doc, TWebObjectType kind, int left, int top, int w, int h, const QString& name,
         TWObject* container = nullptr)
{
    auto* c = static_cast<T*>(doc->CreateComponent(kind, container ? container : doc, left, top, w, h, false));
    c->SetName(name);
    return c;
}

inline TWLabel* label(TWHTMLWindow* doc, const QString& name, int left, int top, const QString& text,
                      const QString& link = QString())
{
    auto* l = place<TWLabel>(doc, wotLabel, left, top, 200, 30, name);
    l->WText = text;
    l->WLinkURL = link;
    return l;
}

// A rich text whose first word links to url, made as the user does.
inline void linkFirstWord(TFakeHost& host, TRichArea& area, const QString& text, const QString& url)
{
    area.SetContent(TRichText::FromPlainText(text));
    area.SelStart = 0;
    area.SelLength = int(text.indexOf(' '));
    host.LinkDialog = [url](QString& u, int& t) {
        u = url;
        t = 0;
        return true;
    };
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

template <class Doc>
void fileAs(Doc* doc, TInfoList& infos, const QString& file)
{
    doc->WFileName = file;
    infos[infos.IndexOfName(doc->WName)].Value = file;
    infos.InfoOf(doc->WName)->FileName = file;
}

// Builds the project in dir and saves it; the project is closed afterwards.
// Returns the project file.
inline QString Build(TFakeHost& host, const QString& dir)
{
    qmtest::ResetProject();
    TPrjInfo& prj = Project();
    prj.FileDir = dir;
    prj.FileName = QStringLiteral("pruefung.tpr");

    writeFile(dir + "/bilder/logo.png", qmtest::PngPicture(20, 20));
    writeFile(dir + "/daten/preise.tqf", "var t = new Array(\"Name\", \"Preis\", \"Kaffee\", 2.5, 1);");
    writeFile(dir + "/daten/kaputt.tqf", "var t = new Array(\"Name\", \"Preis\", \"Kaffee\", 2);");

    TWHTMLTemplate* tpl = qmtest::AddTemplate("Rahmen");
    fileAs(tpl, prj.TemplateInfoList, "Rahmen.ttp");
    TWHTMLPage* start = qmtest::AddPage("Start", "Rahmen");
    TWHTMLPage* offer = qmtest::AddPage("Angebot", "Rahmen");
    TWHTMLPage* lost = qmtest::AddPage("Verwaist", "Rahmen");
    fileAs(start, prj.PageInfoList, "Start.tpg");
    fileAs(offer, prj.PageInfoList, "Angebot.tpg");
    fileAs(lost, prj.PageInfoList, "Verwaist.tpg");

    // The template's menu leads to the start page, the offer and a page the project does not have.
    auto* s = place<TWMenuStructure>(tpl, wotMenuStructure, 760, 10, 32, 32, "Navigation");
    s->WPages = {TMenuEntry::ToPage("Start", 0, "Start"), TMenuEntry::ToPage("Angebot", 0, "Angebot"),
                 TMenuEntry::ToPage("Preise", 1, "Preise")};
    auto* menu = place<TWHorizontalMenu>(tpl, wotHorizontalMenu, 0, 0, 700, 26, "Hauptmenue");
    menu->WMenuStructureTempName = s->WName;

    label(start, "Willkommen", 20, 100, "Hallo", "Angebot.htm#oben")->WHeading = 1;
    label(start, "Falsch", 20, 140, "Angebot", "angebot.htm");
    label(start, "Prospekt", 20, 180, "Prospekt", "downloads/prospekt.pdf");
    label(start, "Extern", 20, 220, "Verein", "https://example.org/");
    auto* tight = label(start, "Lang", 20, 260, "Dieser Text ist viel zu lang für sein Feld");
    tight->WWidth = 80;
    tight->WHeight = 20;
    label(start, "Links", -30, 300, "Text");
    auto* logo = place<TWImage>(start, wotImage, 250, 100, 40, 40, "Logo");
    logo->WFileName = "bilder/logo.png";
    logo->WAltText = "Logo";
    auto* missing = place<TWImage>(start, wotImage, 250, 150, 40, 40, "Fehlt");
    missing->WFileName = "bilder/fehlt.png";
    missing->WDecorative = true;
    place<TWImage>(start, wotImage, 250, 200, 40, 40, "Leer");
    auto* form = place<TWForm>(start, wotForm, 400, 100, 300, 200, "Formular");
    place<TWLabel>(start, wotLabel, 170, 10, 100, 24, "NameText", form)->WText = "Ihr Name";
    place<TWEdit>(start, wotEdit, 10, 10, 150, 24, "Name", form)->WCaptionLabel = "NameText";
    place<TWEdit>(start, wotEdit, 10, 50, 150, 24, "Frei", form);
    // A button on the form that is not one of its fields; a label across its right edge.
    place<TWButton>(start, wotButton, 450, 250, 100, 30, "Senden");
    label(start, "Quer", 650, 150, "Quer")->WWidth = 100;
    auto* text2 = place<TWText2>(start, wotText2, 20, 400, 300, 60, "Neu");
    linkFirstWord(host, *text2, "Mehr zum Angebot", "Nirgends.htm");
    text2->SetLink();
    text2->WLinkUnderline = false;
    auto* text = place<TWText>(start, wotText, 20, 480, 300, 60, "Alt");
    linkFirstWord(host, *text, "Anfahrt als PDF", "plan.pdf");
    text->SetLink();
    // What keeps the page from being usable by everyone: a script link
    // (from a file of before the link row refused it), a picture without a
    // text, grey text on white.
    label(start, "Skript", 20, 560, "Los", "javascript:alert(1)");
    place<TWImage>(start, wotImage, 250, 250, 40, 40, "Stumm")->WFileName = "bilder/logo.png";
    auto* pale = label(start, "Blass", 20, 600, "Blass");
    pale->WTextColor = MakeColor(0xAA, 0xAA, 0xAA);
    pale->WBackgroundColor = clWhite;

    auto* db = place<TWDatabase>(offer, wotDatabase, 20, 100, 32, 32, "Daten");
    db->WPath = "daten/";
    auto source = [&](const QString& name, int left) {
        auto* src = place<TWDataSource>(offer, wotDataSource, left, 150, 32, 32, name);
        src->WDatabaseTempName = db->WName;
        return src;
    };
    source("Preise", 20)->WTable = "preise.tqf";
    source("Kaputt", 60)->WTable = "kaputt.tqf";
    source("Weg", 100)->WSQL = "SELECT * FROM fehlt";
    source("Ohne", 140)->WDatabaseTempName = "Nirgends";
    label(offer, "Titel", 300, 100, "Angebot")->WHeading = 1;
    label(lost, "Hinweis", 20, 100, "Hier kommt niemand hin");

    for (TWHTMLWindow* doc : std::initializer_list<TWHTMLWindow*>{tpl, start, offer, lost})
        SaveDocument(doc);
    SaveOpenPages(prj);
    qmtest::ResetProject();
    return dir + "/" + "pruefung.tpr";
}

}  // namespace checksite

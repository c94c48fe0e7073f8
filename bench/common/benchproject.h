#pragma once
// The generated project the site benchmarks build: pages of text, a table, a
// picture and a form with its fields, each page a mix of 50 components.

#include <QDir>
#include <QImage>

#include "model/formcomponents.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"

namespace benchsite {

// Adds page "Seite<index>" with the given number of components to the project.
inline void AddPage(TPrjInfo& prj, int index, int components)
{
    auto* page = new TWHTMLPage;
    page->WName = QStringLiteral("Seite%1").arg(index);
    page->WTitle = QStringLiteral("Seite %1 der Firma").arg(index);
    page->WKeywords = {"Firma", "Produkte", QString::number(index)};
    auto info = std::make_unique<TPageInfo>();
    info->Name = page->WName;
    prj.PageInfoList.Add(page->WName, QString(), std::move(info));
    prj.PageList.append(page);

    TWForm* form = nullptr;
    for (int i = 0; i < components; ++i) {
        const int top = 10 + (i % 25) * 30;
        const int left = 10 + (i / 25) * 400;
        // A page of text with a table, a picture and a form with its fields.
        switch (i % 10) {
        case 0:
        case 1:
        case 2: {
            auto* c = static_cast<TWLabel*>(page->CreateComponent(wotLabel, page, left, top, 300, 24, false));
            c->WText = QStringLiteral("Ein Absatz  mit etwas Text, Nummer %1.\r\nZweite Zeile & mehr").arg(i);
            c->WLinkURL = i % 3 == 0 ? QStringLiteral("Seite1.htm") : QString();
            break;
        }
        case 3: {
            auto* c = static_cast<TWTable*>(page->CreateComponent(wotTable, page, left, top, 300, 100, false));
            c->WRowCount = 4;
            c->WColCount = 3;
            c->ResizeContent();
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 3; ++col)
                    c->WContent[r][col] = QStringLiteral("Zelle %1/%2").arg(r).arg(col);
            break;
        }
        case 4: {
            auto* c = static_cast<TWImage*>(page->CreateComponent(wotImage, page, left, top, 100, 100, false));
            c->WFileName = QStringLiteral("bilder/foto.png");
            c->WImageWidth = 400;
            c->WImageHeight = 200;
            c->WProportional = true;
            break;
        }
        case 5:
            form = static_cast<TWForm*>(page->CreateComponent(wotForm, page, left, top, 380, 200, false));
            break;
        case 6:
            static_cast<TWEdit*>(page->CreateComponent(wotEdit, form, 10, 10, 200, 24, false))->WText = "Name";
            break;
        case 7: {
            auto* c = static_cast<TWListBox*>(page->CreateComponent(wotListBox, form, 10, 40, 200, 80, false));
            for (int k = 0; k < 5; ++k) {
                TWListBoxItem* item = c->AddItem();
                item->WText = QStringLiteral("Eintrag %1").arg(k);
                item->WValue = QString::number(k);
            }
            break;
        }
        case 8:
            static_cast<TWCheckBox*>(page->CreateComponent(wotCheckBox, form, 10, 130, 200, 24, false))->WText = "Ja, bitte";
            break;
        default:
            static_cast<TWButton*>(page->CreateComponent(wotButton, form, 10, 160, 100, 24, false))->WText = "Senden";
            break;
        }
    }
}

// The project (never saved) in dir: its picture and its pages.
inline void MakeProject(const QString& dir, int pages, int components)
{
    TPrjInfo& prj = Project();
    prj.FileDir = dir;
    prj.FileName = "Bench.tpr";
    QDir().mkpath(dir + "/bilder");
    QImage(400, 200, QImage::Format_RGB32).save(dir + "/bilder/foto.png");
    for (int i = 1; i <= pages; ++i)
        AddPage(prj, i, components);
}

}  // namespace benchsite

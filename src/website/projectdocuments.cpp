#include "website/projectdocuments.h"

#include "base/host.h"
#include "model/richarea.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"

TProjectDocuments::TProjectDocuments() : FLastPageID(Project().LastPageID) {}

TProjectDocuments::~TProjectDocuments()
{
    FRead.clear();
    Project().LastPageID = FLastPageID;
}

TWHTMLWindow* TProjectDocuments::Get(bool isTemplate, const QString& name)
{
    TPrjInfo& prj = Project();
    if (TWHTMLWindow* open = isTemplate ? static_cast<TWHTMLWindow*>(prj.OpenTemplate(name))
                                        : static_cast<TWHTMLWindow*>(prj.OpenPage(name)))
        return open;
    const TInfoList& infos = isTemplate ? prj.TemplateInfoList : prj.PageInfoList;
    const int index = infos.IndexOfName(name);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TWHTMLWindow> doc;
    if (isTemplate)
        doc = std::make_unique<TWHTMLTemplate>();
    else
        doc = std::make_unique<TWHTMLPage>();
    doc->WFileName = infos[index].Value;
    doc->WName = name;
    doc->Modified = false;

    // A closed document is read as opening it would, but nobody is asked or
    // told anything. A modified template it takes components from is passed
    // on unsaved, as the loader does when the user says "No".
    THeadlessHost quiet;
    quiet.EchoToStderr = false;
    THost* previous = &Host();
    SetHost(&quiet);
    LoadDocument(doc.get(), false, false);
    for (TWPageObject* c : doc->PageComponents)
        if (dynamic_cast<TRichArea*>(c))
            LoadSideFile(c);
    SetHost(previous);
    // The entry's name stays what the project calls the document.
    doc->WName = name;
    if (!doc->LoadedCompletely())
        FNotes.insert(doc.get(), quiet.Messages.join(QLatin1Char(' ')).replace(QStringLiteral("\r\n"),
                                                                                QStringLiteral(" ")));
    FRead.push_back(std::move(doc));
    return FRead.back().get();
}

void TProjectDocuments::Release(TWHTMLWindow* doc)
{
    for (auto it = FRead.begin(); it != FRead.end(); ++it) {
        if (it->get() == doc) {
            FNotes.remove(doc);
            FRead.erase(it);
            return;
        }
    }
}

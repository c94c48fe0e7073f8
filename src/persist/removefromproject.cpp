// Removing a page or template from the project: asked first, and a step of the
// project's undo stack, so that nothing the user made is gone for good by one
// click. The removed document stays in memory with the step (hidden, out of
// the project's lists) and comes back as it was, unsaved changes included; a
// file the user chose to delete is written back from the bytes it had.

#include <QDir>
#include <QFile>
#include <QUndoCommand>
#include <QUndoStack>
#include <memory>

#include "base/host.h"
#include "base/safefile.h"
#include "model/richarea.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "persist/documentfile.h"
#include "persist/persisttexts.h"
#include "persist/projectfile.h"
#include "persist/recovery.h"

namespace {

TInfoList& infoListOf(bool isTemplate) { return isTemplate ? Project().TemplateInfoList : Project().PageInfoList; }

TWHTMLWindow* openDocument(bool isTemplate, const QString& name)
{
    const TPrjInfo& prj = Project();
    return isTemplate ? static_cast<TWHTMLWindow*>(prj.OpenTemplate(name)) : static_cast<TWHTMLWindow*>(prj.OpenPage(name));
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return SafeWriteFile(path, {bytes});
}

class TRemoveCommand : public QUndoCommand {
public:
    TRemoveCommand(bool isTemplate, const QString& name, bool deleteFile)
        : QUndoCommand(undotexts::StepText(undotexts::Remove, name)), FIsTemplate(isTemplate), FName(name),
          FDeleteFile(deleteFile)
    {
    }

    void redo() override
    {
        TPrjInfo& prj = Project();
        TInfoList& infos = infoListOf(FIsTemplate);
        FIndex = infos.IndexOfName(FName);
        if (FIndex < 0)
            return;
        const TInfoList::Line& line = infos[FIndex];
        FValue = line.Value;
        FInfo = *line.Info;
        if (FIsTemplate)
            unlinkDependents();
        TWHTMLWindow* open = openDocument(FIsTemplate, FName);
        // The entry goes while the document is still open: menus that lead to
        // it, its own included, keep its name instead of the freed entry.
        infos.Remove(FIndex);
        if (prj.ListView)
            prj.ListView->RemoveName(FIsTemplate, FName);
        if (open)
            detach(open);
        const QString file = FValue.trimmed();
        FFileBytes.clear();
        FFileDeleted = false;
        if (FDeleteFile && !file.isEmpty()) {
            const QString path = prj.AbsolutePath(file);
            QFile f(path);
            // Only a file whose bytes are kept for undo is deleted.
            if (f.exists()) {
                bool read = f.open(QIODevice::ReadOnly);
                if (read) {
                    FFileBytes = f.readAll();
                    read = f.error() == QFileDevice::NoError;
                }
                f.close();
                FFileDeleted = read && f.remove();
                if (!FFileDeleted)
                    Host().ShowMessage(ptexts::DeleteFailed(QDir::toNativeSeparators(path)));
            }
        }
        saveProject();
    }

    void undo() override
    {
        TPrjInfo& prj = Project();
        TInfoList& infos = infoListOf(FIsTemplate);
        if (infos.IndexOfName(FName) >= 0) {
            Host().ShowMessage(ptexts::RestoreNameTaken(FIsTemplate, FName));
            setObsolete(true);
            return;
        }
        const QString path = prj.AbsolutePath(FValue.trimmed());
        if (FFileDeleted && !QFile::exists(path) && !writeBytes(path, FFileBytes))
            Host().ShowMessage(ptexts::SideFileNotWritten(QDir::toNativeSeparators(path)));
        infos.Insert(FIndex, FName, FValue, std::make_unique<TPageInfo>(FInfo));
        if (prj.ListView)
            prj.ListView->InsertName(FIsTemplate, FIndex, FName);
        if (FDoc)
            reattach();
        if (FIsTemplate)
            relinkDependents();
        // The project file on disk no longer lists it.
        prj.SetModified(nullptr, true);
    }

private:
    // The open document leaves the editor but not memory.
    void detach(TWHTMLWindow* doc)
    {
        FWasModified = doc->Modified;
        FRichTexts.clear();
        for (TWPageObject* comp : doc->PageComponents)
            if (auto* area = dynamic_cast<TRichArea*>(comp); area && !comp->IsFromTemplate)
                FRichTexts.append(area->ContentToFile());
        DropRecoveryCopy(doc);
        doc->Hide();
        Project().Unregister(doc);
        FDoc.reset(doc);
    }

    void reattach()
    {
        TPrjInfo& prj = Project();
        TWHTMLWindow* doc = FDoc.release();
        if (FIsTemplate)
            prj.TemplateList.append(static_cast<TWHTMLTemplate*>(doc));
        else
            prj.PageList.append(static_cast<TWHTMLPage*>(doc));
        // A template that went away meanwhile leaves no copies behind.
        if (!doc->WTemplateName.isEmpty() && !prj.TemplateInfoList.InfoOf(doc->WTemplateName))
            doc->ChangeTemplate(QString());
        // Showing reads the side files again: the areas get back what they held.
        doc->Show(false);
        int next = 0;
        for (TWPageObject* comp : doc->PageComponents)
            if (auto* area = dynamic_cast<TRichArea*>(comp); area && !comp->IsFromTemplate && next < FRichTexts.size())
                area->ContentFromFile(FRichTexts[next++]);
        prj.SetModified(doc, FWasModified);
    }

    // Documents that named the removed template lose it (and get it back by undo).
    void unlinkDependents()
    {
        TPrjInfo& prj = Project();
        QList<TWHTMLWindow*> users;
        for (TWHTMLTemplate* t : prj.TemplateList)
            users.append(t);
        for (TWHTMLPage* p : prj.PageList)
            users.append(p);
        FDependents.clear();
        for (TWHTMLWindow* d : users) {
            if (d->WTemplateName != FName || (d->IsTemplate() && d->WName == FName))
                continue;
            FDependents.append({d->IsTemplate(), d->WName});
            d->ChangeTemplate(QString());
            prj.SetModified(d, true);
        }
    }

    void relinkDependents()
    {
        for (const auto& [isTemplate, name] : FDependents) {
            TWHTMLWindow* d = openDocument(isTemplate, name);
            if (!d || !d->WTemplateName.isEmpty())
                continue;
            d->ChangeTemplate(FName);
            Project().SetModified(d, true);
        }
    }

    // The project file is written without the entry (a template's dependents
    // with it), unless the project has no file yet.
    void saveProject()
    {
        TPrjInfo& prj = Project();
        if (prj.FileName.isEmpty() || prj.FileDir.isEmpty()) {
            prj.SetModified(nullptr, true);
            return;
        }
        if (FIsTemplate) {
            SaveAll();
        } else {
            const bool saved = SaveProjectCommand();
            prj.SetModified(nullptr, !saved || prj.AnyDocumentModified());
        }
    }

    bool FIsTemplate;
    QString FName;
    bool FDeleteFile;
    int FIndex = -1;
    QString FValue;
    TPageInfo FInfo;
    QByteArray FFileBytes;
    bool FFileDeleted = false;
    std::unique_ptr<TWHTMLWindow> FDoc;
    bool FWasModified = false;
    QStringList FRichTexts;
    QList<QPair<bool, QString>> FDependents;
};

}  // namespace

bool RemoveFromProject(bool isTemplate, const QString& documentName)
{
    // A copy: the caller's name may be the open document's own.
    const QString name = documentName;
    TPrjInfo& prj = Project();
    const TInfoList& infos = infoListOf(isTemplate);
    const int i = infos.IndexOfName(name);
    if (i < 0)
        return false;
    const QString file = infos[i].Value.trimmed();
    bool deleteFile = false;
    if (file.isEmpty()) {
        if (Host().Ask(ptexts::RemoveNeverSaved(isTemplate, name), TMsgButtons::YesNo) != TMsgResult::Yes)
            return false;
    } else {
        const TWHTMLWindow* open = openDocument(isTemplate, name);
        const QString path = QDir::toNativeSeparators(prj.AbsolutePath(file));
        switch (Host().Ask(ptexts::RemoveSaved(isTemplate, name, path, open && open->Modified), TMsgButtons::YesNoAbort,
                           TMsgKind::Warning)) {
        case TMsgResult::Yes: deleteFile = true; break;
        case TMsgResult::No: break;
        default: return false;  // "Abbrechen": nothing is removed
        }
    }
    ProjectUndoStack()->push(new TRemoveCommand(isTemplate, name, deleteFile));
    return true;
}

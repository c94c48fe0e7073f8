#include "persist/documentfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/componenttexts.h"
#include "base/helpers.h"
#include "base/host.h"
#include "base/safefile.h"
#include "model/inspector.h"
#include "model/jsonio.h"
#include "model/textcomponents.h"
#include "pages/htmlwindow.h"
#include "persist/persisttexts.h"
#include "pages/prjinfo.h"
#include "persist/projectfile.h"
#include "persist/recovery.h"
#include "pages/records.h"
#include "base/tjson.h"

namespace {

TInfoList& infoListOf(bool isTemplate)
{
    return isTemplate ? Project().TemplateInfoList : Project().PageInfoList;
}

QString nativePath(const QString& fileName) { return QDir::toNativeSeparators(Project().AbsolutePath(fileName)); }

// A path inside the project folder is stored relative to it.
QString storedName(const QString& path)
{
    const QString dir = Project().FileDir + QLatin1Char('/');
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return !Project().FileDir.isEmpty() && clean.startsWith(dir) ? clean.mid(dir.size()) : clean;
}

// A stored file name that is not relative to the project folder: absolute,
// or with a drive (a file from Windows).
bool isAbsoluteName(const QString& fileName)
{
    const QString name = fileName.trimmed();
    return QDir::isAbsolutePath(name) || name.contains(QLatin1Char(':'));
}

bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// ---------------------------------------------------------------- side files

// The content and bookkeeping of the two rich-text areas.
struct TAreaContent {
    TRichArea* Area = nullptr;
    QString* OldFileName = nullptr;
    QString Folder;
    QString Extension;
};

bool areaContent(TWPageObject* comp, TAreaContent& c)
{
    if (auto* t = dynamic_cast<TWText*>(comp)) {
        c = {t, &t->OldFileName, QStringLiteral("rtf"), QStringLiteral(".rtf")};
        return true;
    }
    if (auto* t = dynamic_cast<TWText2*>(comp)) {
        c = {t, &t->OldFileName, QStringLiteral("rte"), QStringLiteral(".rte")};
        return true;
    }
    return false;
}

// Writes the side files of the document's own rich-text areas. A renamed page
// or area leaves no stale side file behind. The folders "rtf" and "rte" are
// made inside the project folder only, never through a link out of it.
bool writeSideFiles(const TWHTMLWindow* doc)
{
    const QString root = Project().FileDir;
    for (TWPageObject* comp : doc->PageComponents) {
        TAreaContent c;
        if (comp->IsFromTemplate || !areaContent(comp, c))
            continue;
        const QString path = SideFilePath(doc, comp);
        const QByteArray bytes = c.Area->ContentToFile().toUtf8();
        QString error;
        if (!SafeMakeFolder(root, QFileInfo(path).path(), &error) ||
            !SafeWriteFile(path, {bytes}, TFileWrite{root}, &error)) {
            Host().ShowMessage(error);
            return false;
        }
        if (*c.OldFileName != path) {
            if (!c.OldFileName->isEmpty() && QFile::exists(path))
                QFile::remove(*c.OldFileName);
            *c.OldFileName = path;
        }
    }
    return true;
}

// ---------------------------------------------------------------- envelope

void readHeader(const TJSON& js, TWHTMLWindow* doc)
{
    js.GetString(QStringLiteral("templateName"), doc->WTemplateName);
    js.GetString(QStringLiteral("title"), doc->WTitle);
    js.GetBoolean(QStringLiteral("designModeVisible"), doc->WDesignModeVisible);
    js.GetString(QStringLiteral("author"), doc->WAuthor);
    js.GetString(QStringLiteral("description"), doc->WDescription);
    int seconds = 0;
    if (js.GetInteger(QStringLiteral("expireSeconds"), seconds))
        doc->WExpireSeconds = quint32(seconds);
    jsonio::GetColor(js, QStringLiteral("textColor"), doc->WTextColor);
    jsonio::GetColor(js, QStringLiteral("backgroundColor"), doc->WBGColor);
    js.GetBoolean(QStringLiteral("robotsFollow"), doc->WRobotsFollow);
    js.GetBoolean(QStringLiteral("robotsIndex"), doc->WRobotsIndex);
    QStringList keywords;
    if (js.GetStringList(QStringLiteral("keywords"), keywords))
        doc->WKeywords = keywords;
    if (auto* tpl = dynamic_cast<TWHTMLTemplate*>(doc)) {
        jsonio::GetEnum(js, QStringLiteral("titlePassMode"), tpl->WTitlePassMode, 4);
        jsonio::GetEnum(js, QStringLiteral("descriptionPassMode"), tpl->WDescriptionPassMode, 4);
        jsonio::GetEnum(js, QStringLiteral("authorPassMode"), tpl->WAuthorPassMode, 4);
        jsonio::GetEnum(js, QStringLiteral("keywordsPassMode"), tpl->WKeywordsPassMode, 4);
    }
    js.GetString(QStringLiteral("dataMenuItem"), doc->WDataMenuItemTempName);
}

// One header text handed down the template chain: the text accumulated so far
// and the pass mode of the template it came from.
inline QString combinePassed(const QString& own, const QString& passed, TTextPropertyPassMode mode)
{
    return CombinePassedText(own, passed, mode);
}
inline QStringList combinePassed(const QStringList& own, const QStringList& passed, TTextPropertyPassMode mode)
{
    return CombinePassedList(own, passed, mode);
}

template <typename T>
struct TPassedText {
    T Text{};
    TTextPropertyPassMode Mode = TTextPropertyPassMode::before_text;

    // Each template combines its own text with what it was passed, as a
    // document does with what its template passes.
    void Add(const T& t, TTextPropertyPassMode m, bool farthest)
    {
        Text = farthest ? t : combinePassed(t, Text, Mode);
        Mode = m;
    }
};

TTextPropertyPassMode readPassMode(const TJSON& js, const QString& key)
{
    TTextPropertyPassMode mode = TTextPropertyPassMode::before_text;
    jsonio::GetEnum(js, key, mode, 4);
    return mode;
}

// Writes a modified open template so that its current state is what the
// document takes over: saved, or written to the temporary copy. Returns the
// file to read.
QString prepareOpenTemplate(TWHTMLWindow* tpl)
{
    const bool hasFile = !tpl->WFileName.trimmed().isEmpty();
    const QString question = hasFile ? ptexts::SaveTemplateChangesIn(tpl->WName, tpl->WFileName)
                                     : ptexts::SaveTemplateChanges(tpl->WName);
    if (Host().Ask(question, TMsgButtons::YesNo) == TMsgResult::Yes) {
        if (hasFile ? SaveDocument(tpl) : SaveDocumentAs(tpl))
            return DocumentFilePath(tpl);
    }
    // Not saved: the dependent still sees the template as it is on screen.
    if (SaveDocument(tpl, true))
        return TemporaryTemplatePath();
    return DocumentFilePath(tpl);
}

void takeTemplateHeader(TWHTMLWindow* doc, const TJSON& js)
{
    jsonio::GetColor(js, QStringLiteral("backgroundColor"), doc->WBGColor);
    jsonio::GetColor(js, QStringLiteral("textColor"), doc->WTextColor);
    int seconds = 0;
    if (js.GetInteger(QStringLiteral("expireSeconds"), seconds))
        doc->WExpireSeconds = quint32(seconds);
    js.GetBoolean(QStringLiteral("robotsFollow"), doc->WRobotsFollow);
    js.GetBoolean(QStringLiteral("robotsIndex"), doc->WRobotsIndex);
    doc->SetRow(oiiBGColor, ColorRowText(doc->WBGColor));
    doc->SetRow(oiiTextColor, ColorRowText(doc->WTextColor));
    doc->SetRow(oiiExpireSeconds, TWHTMLWindow::ExpireText(doc->WExpireSeconds));
    doc->SetRow(oiiRobots, doc->RobotsText());
}

// Merges the copies of the document's template chain, farthest template first.
void mergeTemplateChain(TWHTMLWindow* doc, TRecordReader& reader, bool takeHeader)
{
    TPrjInfo& prj = Project();
    if (!prj.TemplateInfoList.InfoOf(doc->WTemplateName)) {
        Host().ShowMessage(ptexts::TemplateNotLoaded(doc->WTemplateName, doc->WName));
        doc->WTemplateName.clear();
        return;
    }
    const QStringList chain = doc->TemplateChain();
    QStringList failed;
    const int refusedBefore = reader.Refused;
    TPassedText<QString> title, author, description;
    TPassedText<QStringList> keywords;
    bool farthest = true;
    for (int k = int(chain.size()) - 1; k >= 0; --k) {
        const QString& name = chain[k];
        QString path;
        TWHTMLTemplate* open = prj.OpenTemplate(name);
        if (open && open != doc && open->Modified)
            path = prepareOpenTemplate(open);
        else if (open)
            path = DocumentFilePath(open);
        else
            path = prj.AbsolutePath(prj.TemplateInfoList[prj.TemplateInfoList.IndexOfName(name)].Value);

        TJSON js;
        if (js.LoadEx(path) != jlrOk) {
            failed.append(QDir::toNativeSeparators(path));
            continue;
        }
        if (takeHeader && k == 0)
            takeTemplateHeader(doc, js);
        QString prefix;
        for (int i = k; i >= 0; --i)
            prefix += chain[i] + QLatin1Char('_');
        reader.FromTemplate = name;
        reader.Prefix = prefix;
        reader.ReadList(js, doc);

        QString t;
        QStringList list;
        js.GetString(QStringLiteral("title"), t);
        title.Add(t, readPassMode(js, QStringLiteral("titlePassMode")), farthest);
        t.clear();
        js.GetString(QStringLiteral("author"), t);
        author.Add(t, readPassMode(js, QStringLiteral("authorPassMode")), farthest);
        t.clear();
        js.GetString(QStringLiteral("description"), t);
        description.Add(t, readPassMode(js, QStringLiteral("descriptionPassMode")), farthest);
        js.GetStringList(QStringLiteral("keywords"), list);
        keywords.Add(list, readPassMode(js, QStringLiteral("keywordsPassMode")), farthest);
        farthest = false;
    }
    reader.FromTemplate.clear();
    reader.Prefix.clear();
    doc->WTitlePrevRealText = title.Text;
    doc->WTitlePrevPassMode = title.Mode;
    doc->WAuthorPrevRealText = author.Text;
    doc->WAuthorPrevPassMode = author.Mode;
    doc->WDescriptionPrevRealtext = description.Text;
    doc->WDescriptionPrevPassMode = description.Mode;
    doc->WKeywordsPrevRealList = keywords.Text;
    doc->WKeywordsPrevPassMode = keywords.Mode;

    // Without all its template's components the document is not what the
    // user made: the build leaves its page alone.
    doc->TemplateCopiesIncomplete = !failed.isEmpty() || reader.Refused > refusedBefore;
    if (failed.size() == 1)
        Host().ShowMessage(ptexts::TemplateNotLoaded(failed[0], doc->WName));
    else if (failed.size() > 1)
        Host().ShowMessage(ptexts::TemplatesNotLoaded(doc->WName) + QStringLiteral("\r\n") +
                           failed.join(QStringLiteral("\r\n")));
}

}  // namespace

void ResolveDocumentReferences(TWHTMLWindow* doc)
{
    if (!doc->WDataMenuItemTempName.isEmpty()) {
        for (TWPageObject* comp : doc->PageComponents) {
            if (comp->WOType != wotDataMenuItem || comp->WName != doc->WDataMenuItemTempName)
                continue;
            doc->WDataMenuItem = comp;
            TInfoList& infos = infoListOf(doc->IsTemplate());
            if (TPageInfo* info = infos.InfoOf(doc->WName))
                info->DataMenuItemName = comp->WName;
            break;
        }
    }
    // Databases and data sources first: their data is open before the views
    // that show it are bound.
    const auto isData = [](const TWPageObject* c) { return c->WOType == wotDatabase || c->WOType == wotDataSource; };
    for (TWPageObject* comp : doc->PageComponents)
        if (isData(comp))
            comp->ResolveReferences();
    for (TWPageObject* comp : doc->PageComponents)
        if (!isData(comp))
            comp->ResolveReferences();
}

// ---------------------------------------------------------------- paths

QString DocumentFilePath(const TWHTMLWindow* doc) { return Project().AbsolutePath(doc->WFileName); }

QString TemporaryTemplatePath() { return Project().FileDir + QStringLiteral("/template.tmp"); }

QString DocumentStatementStart(const TWHTMLWindow* doc, bool associative, bool asObject)
{
    const QString array = doc->IsTemplate() ? QStringLiteral("tsrTemplates") : QStringLiteral("tsrPages");
    QString s = array + QLatin1Char('[');
    s += associative ? QString(QLatin1Char('\'') + doc->WName + QStringLiteral("'] = "))
                     : QString(array + QStringLiteral(".length] = "));
    s += asObject ? QStringLiteral("JSON.parse(`") : QStringLiteral("`");
    return s;
}

QString SideFileName(const TWHTMLWindow* doc, const TWPageObject* area)
{
    TAreaContent c;
    if (!areaContent(const_cast<TWPageObject*>(area), c))
        return QString();
    return c.Folder + QLatin1Char('/') + doc->WName + QLatin1Char('_') + area->WName + c.Extension;
}

QString SideFilePath(const TWHTMLWindow* doc, const TWPageObject* area)
{
    const QString name = SideFileName(doc, area);
    return name.isEmpty() ? QString() : Project().FileDir + QLatin1Char('/') + name;
}

QString SideFileSource(const TWPageObject* area)
{
    TAreaContent c;
    if (!areaContent(const_cast<TWPageObject*>(area), c))
        return QString();
    // A component renamed while loading reads the file of the name it had
    // there.
    if (!area->IsFromTemplate && c.Area->NameInFile.isEmpty())
        return SideFilePath(area->WPage, area);
    const QString own = c.Area->NameInFile.isEmpty() ? area->WName.section(QLatin1Char('_'), -1) : c.Area->NameInFile;
    // The original's file: its template's name and its own name (the part after the prefix).
    const QString owner = area->IsFromTemplate ? area->FromTemplateName : area->WPage->WName;
    return Project().FileDir + QLatin1Char('/') + c.Folder + QLatin1Char('/') + owner + QLatin1Char('_') + own
           + c.Extension;
}

void LoadSideFile(TWPageObject* area)
{
    TAreaContent c;
    if (!areaContent(area, c))
        return;
    const QString folder = Project().FileDir + QLatin1Char('/') + c.Folder;
    if (!QFileInfo(folder).isDir()) {
        c.Area->SetContent(TRichText());
        Host().ShowMessage(ptexts::FolderNotFound(QDir::toNativeSeparators(folder)));
        return;
    }
    const QString path = SideFileSource(area);
    // A renamed component writes its own file and never removes the one it
    // was read from.
    if (!area->IsFromTemplate)
        *c.OldFileName = SideFilePath(area->WPage, area);
    c.Area->NameInFile.clear();
    QByteArray bytes;
    QString error;
    const TFileRead read = SafeReadFile(path, bytes, &error);
    if (read != TFileRead::Ok) {
        c.Area->SetContent(TRichText());
        // A missing side file is an empty area; a pipe or a huge file is said.
        if (read != TFileRead::CannotOpen)
            Host().ShowMessage(error);
        return;
    }
    // Side files may come from other programs (an RTF file from a word
    // processor put in place of ours).
    if (!c.Area->ContentFromBytes(bytes))
        Host().ShowMessage(ctexts::RichTextFileDamaged(QDir::toNativeSeparators(path)));
}

// ---------------------------------------------------------------- load and save

void WriteDocument(TJSON& js, const TWHTMLWindow* doc)
{
    js.AddString(QStringLiteral("name"), doc->WName);
    js.AddInteger(QStringLiteral("id"), doc->ID);
    js.AddString(QStringLiteral("templateName"), doc->WTemplateName);
    js.AddString(QStringLiteral("title"), doc->WTitle);
    js.AddBoolean(QStringLiteral("designModeVisible"), doc->WDesignModeVisible);
    js.AddString(QStringLiteral("author"), doc->WAuthor);
    js.AddString(QStringLiteral("description"), doc->WDescription);
    js.AddInteger(QStringLiteral("expireSeconds"), int(doc->WExpireSeconds));
    jsonio::PutColor(js, QStringLiteral("textColor"), doc->WTextColor);
    jsonio::PutColor(js, QStringLiteral("backgroundColor"), doc->WBGColor);
    js.AddBoolean(QStringLiteral("robotsFollow"), doc->WRobotsFollow);
    js.AddBoolean(QStringLiteral("robotsIndex"), doc->WRobotsIndex);
    jsonio::PutStringArray(js, QStringLiteral("keywords"), doc->WKeywords);
    if (const auto* tpl = dynamic_cast<const TWHTMLTemplate*>(doc)) {
        jsonio::PutEnum(js, QStringLiteral("titlePassMode"), tpl->WTitlePassMode);
        jsonio::PutEnum(js, QStringLiteral("descriptionPassMode"), tpl->WDescriptionPassMode);
        jsonio::PutEnum(js, QStringLiteral("authorPassMode"), tpl->WAuthorPassMode);
        jsonio::PutEnum(js, QStringLiteral("keywordsPassMode"), tpl->WKeywordsPassMode);
    }
    // A data menu item named in the file but not (yet) found keeps its name.
    js.AddString(QStringLiteral("dataMenuItem"),
                 doc->WDataMenuItem ? doc->WDataMenuItem->WName : doc->WDataMenuItemTempName);
    WriteComponentList(js, QStringLiteral("components"), doc->IncludedComponents, false, true);
}

void WriteDocumentFile(TJSON& js, const TWHTMLWindow* doc)
{
    const TPrjInfo& prj = Project();
    js.FileFormat = prj.FileFormat;
    js.JavascriptAsAssociativeArray = prj.JavascriptAsAssociativeArray;
    js.JavascriptAsObject = prj.JavascriptAsObject;
    if (prj.FileFormat == jffJavascript)
        js.SetKey(DocumentStatementStart(doc, prj.JavascriptAsAssociativeArray, prj.JavascriptAsObject));
    WriteDocument(js, doc);
}

bool LoadDocument(TWHTMLWindow* doc, bool templatesOnly, bool takeTemplateHeader)
{
    TPrjInfo& prj = Project();
    TRecordReader reader(doc);
    TJSON own;
    const QString path = DocumentFilePath(doc);
    if (!templatesOnly) {
        doc->IncompleteFile.clear();
        const QString shownPath = nativePath(doc->WFileName);
        QString readError;
        if (own.LoadEx(path, &readError) != jlrOk) {
            // A file that is no regular file or too large says so.
            Host().ShowMessage(readError.isEmpty() ? ptexts::LoadError(shownPath)
                                                   : ptexts::LoadError(shownPath) + QStringLiteral("\r\n") + readError);
            doc->IncompleteFile = path;
            return false;
        }
        QString name;
        own.GetString(QStringLiteral("name"), name);
        if (name.isEmpty() || !IsValidWName(name)) {
            Host().ShowMessage(name.isEmpty() ? ptexts::FileWithoutName(doc->WFileName)
                                              : ptexts::InvalidName(name, shownPath));
            doc->IncompleteFile = path;
            return false;
        }
        // The project's entry for this file names the document: a file copied
        // over another one must not take over the entry of its original.
        const TInfoList& infos = infoListOf(doc->IsTemplate());
        if (const int entry = infos.IndexOfName(doc->WName);
            entry >= 0 && name != doc->WName && samePath(prj.AbsolutePath(infos[entry].Value), path)) {
            Host().ShowMessage(ptexts::NameDiffersFromEntry(doc->IsTemplate(), shownPath, name, doc->WName));
            name = doc->WName;
        }
        doc->WName = name;
        doc->WSavedName = name;
        int id = 0;
        own.GetInteger(QStringLiteral("id"), id);
        if (id != 0) {
            doc->ID = id;
            prj.LastPageID = qMax(prj.LastPageID, id);
        } else {
            doc->ID = ++prj.LastPageID;
        }
        readHeader(own, doc);
        if (!doc->WTemplateName.isEmpty() && !IsValidWName(doc->WTemplateName)) {
            Host().ShowMessage(ptexts::InvalidName(doc->WTemplateName, shownPath));
            doc->IncompleteFile = path;
            doc->WTemplateName.clear();
        }
    }
    // Every name the load gives and looks up goes through one index.
    TNameIndexScope names(doc);
    doc->TemplateCopiesIncomplete = false;
    if (!doc->WTemplateName.isEmpty())
        mergeTemplateChain(doc, reader, takeTemplateHeader);

    if (!templatesOnly) {
        reader.Refused = 0;
        reader.UnknownTypes.clear();
        reader.Damaged.clear();
        reader.DamagedRecords.clear();
        reader.Renamed.clear();
        reader.TooDeep = false;
        reader.OnInvalidName = [&](const QString& name) {
            Host().ShowMessage(ptexts::InvalidName(name, nativePath(doc->WFileName)));
        };
        reader.ReadList(own, doc);
        // Records this program could not take over would be lost by saving.
        if (reader.Refused > 0)
            doc->IncompleteFile = path;
        const QString shownPath = nativePath(doc->WFileName);
        if (!reader.UnknownTypes.isEmpty())
            Host().ShowMessage(ptexts::UnknownComponentTypes(reader.UnknownTypes, shownPath));
        if (!reader.Damaged.isEmpty())
            Host().ShowMessage(ptexts::DamagedComponents(reader.Damaged, shownPath));
        if (!reader.DamagedRecords.isEmpty())
            Host().ShowMessage(ptexts::DamagedRecords(reader.DamagedRecords, shownPath));
        if (!reader.Renamed.isEmpty())
            Host().ShowMessage(ptexts::NamesMadeUnique(reader.Renamed, shownPath));
        if (reader.TooDeep)
            Host().ShowMessage(ptexts::NestedTooDeep(TRecordReader::MaxDepth, shownPath));
    }
    ResolveDocumentReferences(doc);
    return true;
}

void InstallDocumentFiles()
{
    struct TFiles : TDocumentFiles {
        bool LoadTemplateCopies(TWHTMLWindow* doc) override { return LoadDocument(doc, true, false); }
        void LoadSideFile(TWPageObject* area) override { ::LoadSideFile(area); }
    };
    static TFiles files;
    SetDocumentFiles(&files);
}

namespace {
// Writes the document and records it in its project entry; the project file
// itself is the caller's (save all writes it once for all documents).
bool writeDocument(TWHTMLWindow* doc, bool toTemporaryCopy)
{
    TPrjInfo& prj = Project();
    const QString path = toTemporaryCopy ? TemporaryTemplatePath() : DocumentFilePath(doc);
    if (!toTemporaryCopy && !doc->IncompleteFile.isEmpty() && samePath(path, doc->IncompleteFile)) {
        Host().ShowMessage(ptexts::NotOverwritten(doc->WName, QDir::toNativeSeparators(path)));
        prj.SetModified(nullptr, true);
        return false;
    }
    TJSON js;
    WriteDocumentFile(js, doc);
    // A file inside the project folder stays inside it; one the user placed
    // elsewhere (an absolute name) is written where it is.
    TFileWrite how;
    if (toTemporaryCopy || !isAbsoluteName(doc->WFileName))
        how.Root = prj.FileDir;
    QString error;
    const bool written = (toTemporaryCopy || writeSideFiles(doc)) && js.Save(path, how, &error);
    if (!written) {
        // The document keeps its changes (and stays modified).
        if (!error.isEmpty())
            Host().ShowMessage(error);
        prj.SetModified(nullptr, true);
        return false;
    }
    if (toTemporaryCopy)
        return true;
    DropRecoveryCopy(doc);

    doc->WSavedName = doc->WName;
    TInfoList& infos = infoListOf(doc->IsTemplate());
    const int i = infos.IndexOfName(doc->WName);
    if (i >= 0) {
        infos[i].Value = doc->WFileName;
        infos[i].Info->FileName = doc->WFileName;
        infos[i].Info->LastSave = QDateTime::currentDateTime();
    }
    return true;
}

// A document is saved once the project file that records it is written too.
void projectSaved(const QList<TWHTMLWindow*>& docs, bool saved)
{
    for (TWHTMLWindow* doc : docs)
        Project().SetModified(saved ? doc : nullptr, !saved);
}
}  // namespace

bool SaveDocument(TWHTMLWindow* doc, bool toTemporaryCopy)
{
    if (!writeDocument(doc, toTemporaryCopy))
        return false;
    if (!toTemporaryCopy)
        projectSaved({doc}, SaveProjectCommand());
    return true;
}

bool SaveDocumentAs(TWHTMLWindow* doc)
{
    TPrjInfo& prj = Project();
    if ((prj.FileName.isEmpty() || prj.FileDir.isEmpty()) && !SaveProjectAs())
        return false;
    TFileDialogSpec spec;
    spec.Title = ptexts::SaveAsTitle(doc->WName);
    spec.Filter = doc->IsTemplate() ? ptexts::TemplateFilter : ptexts::PageFilter;
    spec.DefaultExt = doc->IsTemplate() ? QStringLiteral("ttp") : QStringLiteral("tpg");
    const QString stored = doc->WFileName.trimmed();
    // A new document is offered in the project folder, so that it is stored by a relative name.
    spec.InitialPath = stored.isEmpty() ? QDir(prj.FileDir).filePath(doc->WName.trimmed() + QLatin1Char('.') +
                                                                       spec.DefaultExt)
                                        : DocumentFilePath(doc);
    const QString chosen = Host().SaveFileName(spec);
    if (chosen.isEmpty())
        return false;
    doc->WFileName = storedName(chosen);
    return SaveDocument(doc);
}

bool SaveAll()
{
    if (TWObject* shown = Inspector().ShownObject())
        shown->GetValueEditorItem();
    TPrjInfo& prj = Project();
    bool ok = true;
    // Documents written without a dialog are recorded by the one project save at the end.
    QList<TWHTMLWindow*> written;
    auto saveModified = [&](TWHTMLWindow* doc) {
        if (!doc->Modified)
            return true;
        if (doc->WFileName.trimmed().isEmpty())
            return SaveDocumentAs(doc);  // a cancelled dialog ends the sequence
        // A document that could not be written keeps its changes: report it.
        if (writeDocument(doc, false))
            written.append(doc);
        else
            ok = false;
        return true;
    };
    bool completed = true;
    for (TWHTMLWindow* page : QList<TWHTMLPage*>(prj.PageList))
        completed = completed && saveModified(page);
    for (TWHTMLWindow* tpl : QList<TWHTMLTemplate*>(prj.TemplateList))
        completed = completed && saveModified(tpl);
    const bool saved = SaveProjectCommand();
    projectSaved(written, saved);
    return completed && saved && ok;
}

bool CloseDocument(TWHTMLWindow* doc)
{
    TPrjInfo& prj = Project();
    const bool isTemplate = doc->IsTemplate();
    const bool hasFile = !doc->WFileName.trimmed().isEmpty();
    if (!hasFile || doc->Modified) {
        switch (Host().Ask(ptexts::SavePageFirst(isTemplate, doc->WName), TMsgButtons::YesNoCancel,
                           TMsgKind::Information)) {
        case TMsgResult::Yes:
            if (!(hasFile ? SaveDocument(doc) : SaveDocumentAs(doc)))
                return true;
            break;
        case TMsgResult::No: break;
        default: return true;
        }
    }
    TInfoList& infos = infoListOf(isTemplate);
    if (doc->WFileName.trimmed().isEmpty()) {
        infos.Remove(infos.IndexOfName(doc->WName));
        if (prj.ListView)
            prj.ListView->RemoveName(isTemplate, doc->WName);
    } else if (!doc->WSavedName.isEmpty() && doc->WSavedName != doc->WName) {
        const int i = infos.IndexOfName(doc->WName);
        if (i >= 0) {
            infos[i].Name = doc->WSavedName;
            infos[i].Info->Name = doc->WSavedName;
        }
        if (prj.ListView)
            prj.ListView->RenameName(isTemplate, doc->WName, doc->WSavedName);
    }
    // Saved, unchanged or not wanted: its recovery copy has served.
    DropRecoveryCopy(doc);
    prj.Unregister(doc);
    delete doc;
    return true;
}

// ---------------------------------------------------------------- opening and removing

namespace {
// A new page or template object, registered as open.
TWHTMLWindow* newOpenDocument(bool isTemplate)
{
    TPrjInfo& prj = Project();
    if (isTemplate) {
        auto* t = new TWHTMLTemplate;
        prj.TemplateList.append(t);
        return t;
    }
    auto* p = new TWHTMLPage;
    prj.PageList.append(p);
    return p;
}
}  // namespace

TWHTMLWindow* NewDocument(bool isTemplate)
{
    TPrjInfo& prj = Project();
    TWHTMLWindow* doc = newOpenDocument(isTemplate);
    doc->ID = ++prj.LastPageID;
    auto info = std::make_unique<TPageInfo>();
    info->Name = doc->WName;
    infoListOf(isTemplate).Add(doc->WName, QString(), std::move(info));
    if (prj.ListView) {
        prj.ListView->AddName(isTemplate, doc->WName);
        prj.ListView->SelectName(isTemplate, doc->WName);
    }
    doc->ActPageComponent = doc;
    doc->Show(false);
    prj.SetModified(doc, true);
    return doc;
}

TWHTMLWindow* OpenProjectDocument(bool isTemplate, const QString& name)
{
    TInfoList& infos = infoListOf(isTemplate);
    const int i = infos.IndexOfName(name);
    if (i < 0)
        return nullptr;
    TWHTMLWindow* doc = newOpenDocument(isTemplate);
    doc->WFileName = infos[i].Value;
    doc->WName = name;
    doc->Modified = false;
    doc->WDesignModeVisible = true;
    LoadDocument(doc, false, false);
    // A document whose file was not read keeps the template its entry names:
    // the project file must not lose it.
    if (TPageInfo* info = infos.InfoOf(doc->WName); info && doc->IncompleteFile.isEmpty())
        info->TemplateName = doc->WTemplateName;
    doc->Show(false);
    doc->Modified = false;
    // Said now, not first when saving is refused after the user's work.
    if (!doc->IncompleteFile.isEmpty())
        Host().ShowMessage(ptexts::OpenedIncomplete(isTemplate, doc->WName, QDir::toNativeSeparators(doc->IncompleteFile)));
    return doc;
}

namespace {
// The name on the second line of a document file: the text between the first
// pair of double quotes after the first ":".
QString nameLineOf(const QString& path, QString& error)
{
    QByteArray bytes;
    if (SafeReadFile(path, bytes, &error) != TFileRead::Ok)
        return QString();
    error.clear();
    const QString text = DecodeTextFile(bytes);
    const QString line = text.section(QLatin1Char('\n'), 1, 1);
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QString();
    const int open = line.indexOf(QLatin1Char('"'), colon);
    const int close = open < 0 ? -1 : line.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? QString() : line.mid(open + 1, close - open - 1);
}
}  // namespace

bool OpenDocumentFile(bool isTemplate, const QString& path)
{
    TPrjInfo& prj = Project();
    TInfoList& infos = infoListOf(isTemplate);
    const QString stored = storedName(path);
    const int i = infos.IndexOfValue(stored);
    if (i >= 0) {
        const QString name = infos[i].Name;
        if (isTemplate ? static_cast<TWHTMLWindow*>(prj.OpenTemplate(name)) : prj.OpenPage(name))
            return true;
        OpenProjectDocument(isTemplate, name);
        prj.SetModified(nullptr, true);
        return true;
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    QString error;
    const QString name = nameLineOf(path, error);
    if (name.isEmpty()) {
        Host().ShowMessage(error.isEmpty() ? ptexts::NoDocumentName(isTemplate, shownPath) : error);
        return false;
    }
    if (!IsValidWName(name)) {
        Host().ShowMessage(ptexts::InvalidName(name, shownPath));
        return false;
    }
    if (infos.IndexOfName(name) >= 0) {
        Host().ShowMessage(ptexts::NameExists(isTemplate, name));
        return false;
    }
    auto info = std::make_unique<TPageInfo>();
    info->Name = name;
    info->FileName = stored;
    infos.Add(name, stored, std::move(info));
    if (prj.ListView) {
        prj.ListView->AddName(isTemplate, name);
        prj.ListView->SelectName(isTemplate, name);
    }
    TWHTMLWindow* doc = OpenProjectDocument(isTemplate, name);
    prj.SetModified(doc, true);
    return true;
}

bool OpenDocumentCommand(bool isTemplate)
{
    TFileDialogSpec spec;
    spec.Title = isTemplate ? ptexts::OpenTemplateTitle : ptexts::OpenPageTitle;
    spec.Filter = isTemplate ? ptexts::TemplateFilter : ptexts::PageFilter;
    spec.DefaultExt = isTemplate ? QStringLiteral("ttp") : QStringLiteral("tpg");
    spec.InitialPath = Project().FileDir;
    const QString path = Host().OpenFileName(spec);
    return !path.isEmpty() && OpenDocumentFile(isTemplate, path);
}

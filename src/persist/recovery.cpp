#include "persist/recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QThreadPool>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>

#include "base/helpers.h"
#include "base/host.h"
#include "base/safefile.h"
#include "base/tjson.h"
#include "model/componenttexts.h"
#include "model/formcomponents.h"
#include "model/jsonio.h"
#include "model/textcomponents.h"
#include "pages/docview.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "persist/recoverytexts.h"

namespace {

const QString FolderName = QStringLiteral(".quillmere-recovery");
const QString LockName = QStringLiteral("lock");
const QString ProjectStateName = QStringLiteral("project.json");
// The member of a copy's root object that says where the copy belongs.
const QString MetaKey = QStringLiteral("recovery");

QString extensionOf(bool isTemplate) { return isTemplate ? QStringLiteral(".ttp") : QStringLiteral(".tpg"); }

void copyNotWritten(const QString& path, const QString& error);

// ---------------------------------------------------------------- the writing thread

// Writes and removes the files of the copies, one job after the other in the
// order they were given, away from the user-interface thread.
class TCopyWriter {
public:
    TCopyWriter() { FPool.setMaxThreadCount(1); }
    ~TCopyWriter() { FPool.waitForDone(); }
    TCopyWriter(const TCopyWriter&) = delete;
    TCopyWriter& operator=(const TCopyWriter&) = delete;

    // Writes js to path unless the file holds that text already, so that a
    // copy's time stays the time of the last change it holds.
    void Write(const QString& path, std::shared_ptr<const TJSON> js)
    {
        FPool.start([this, path, js] {
            const QString text = js->GetJSONString(false);
            const auto written = FWritten.constFind(path);
            if (written != FWritten.constEnd() && *written == text)
                return;
            // The bytes TJSON::Save writes: UTF-8 after its byte-order mark, replaced in one step.
            const QByteArray bytes = text.toUtf8();
            // The folder of the copies lies in the project folder (or the user's data folder).
            const QString root = QFileInfo(QFileInfo(path).absolutePath()).absolutePath();
            QString error;
            if (SafeWriteFile(path, {QByteArrayView("\xEF\xBB\xBF", 3), bytes}, TFileWrite{root}, &error)) {
                FWritten.insert(path, text);
                return;
            }
            FWritten.remove(path);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [path, error] { copyNotWritten(path, error); },
                                      Qt::QueuedConnection);
        });
    }
    void Remove(const QString& path)
    {
        FPool.start([this, path] {
            QFile::remove(path);
            FWritten.remove(path);
        });
    }
    // Runs after everything given before it.
    void Then(std::function<void()> job) { FPool.start(std::move(job)); }
    void Wait() { FPool.waitForDone(); }

private:
    QThreadPool FPool;
    QHash<QString, QString> FWritten;  // only the pool's thread touches it
};

// ---------------------------------------------------------------- state

// A copy this editor keeps, and the document it is of.
struct TKeptCopy {
    const TWHTMLWindow* Doc = nullptr;
    int ID = 0;
    bool IsTemplate = false;
    QString File;  // inside the folder

    bool Of(const TWHTMLWindow* doc) const { return Doc == doc && ID == doc->ID && IsTemplate == doc->IsTemplate(); }
};

// The content of a rich-text area's side file, as a copy holds it.
struct TSideText {
    QString Component;
    QString OldFile;  // the side file the area last wrote or read
    QString Text;
    QString Source;  // the copy it came from
};

// A copy found in a folder.
struct TFoundCopy {
    QString File;
    bool IsTemplate = false;
    QString Name;
    QString TemplateName;
    QString SavedName;       // empty: never saved
    QString StoredFileName;  // the document's file name when the copy was taken
    bool Incomplete = false;
    QDateTime CopyTime;
    QList<TSideText> Sides;
    // Where it belongs in the project being opened.
    QString RealFile;
    QDateTime SavedTime;  // invalid: no saved file
};

struct TEntryState {
    QString Name;
    QString FileName;
    QString TemplateName;
};

// The project as the last copies saw it.
struct TProjectState {
    bool Present = false;
    QDateTime Time;
    int LastPageID = 0;
    TJSONFileFormat FileFormat = jffJSON;
    bool Associative = true;
    bool AsObject = true;
    QList<TEntryState> Templates;
    QList<TEntryState> Pages;
};

struct TFoundSet {
    QList<TFoundCopy> Copies;
    QStringList Unreadable;
    TProjectState State;
};

// What the project's copy holds that its file does not.
struct TProjectChanges {
    bool Options = false;
    QList<TEntryState> Templates;
    QList<TEntryState> Pages;
    bool Any() const { return Options || !Templates.isEmpty() || !Pages.isEmpty(); }
};

// A document opened from its copy; finishing gives it back its own file.
struct TRestoredDoc {
    TWHTMLWindow* Doc = nullptr;
    QString File;
    QString RealFile;
    QString SavedName;
    bool Incomplete = false;
};

class TRestoreFiles;

struct TState {
    bool Enabled = false;
    TRecoverySettings Settings;
    std::unique_ptr<TCopyWriter> Writer;
    QString Folder;
    std::shared_ptr<QLockFile> Lock;
    QString RefusedFolder;  // another editor holds it
    QString SessionName;    // the folder of a project without a file
    QList<TKeptCopy> Copies;
    bool ProjectStateKept = false;
    bool Discarded = false;
    bool FailureShown = false;
    QVector<qintptr> Shape;
    qint64 NextPeriodic = -1;
    qint64 StructuralDue = -1;
    bool WriteSoon = false;
    // From the offer until the restored documents are complete no copy is taken.
    bool Restoring = false;
    QList<TRestoredDoc> Restored;
    std::unique_ptr<TRestoreFiles> Files;
};

TState& state()
{
    // Never destroyed: documents may be closed after main has returned.
    static TState* s = new TState;
    return *s;
}

void copyNotWritten(const QString& path, const QString& error)
{
    TState& s = state();
    if (!s.Enabled || s.FailureShown)
        return;
    s.FailureShown = true;  // once, not every minute
    Host().ShowMessage(rtexts::CopyNotWritten(QDir::toNativeSeparators(path)) + QStringLiteral("\r\n") + error);
}

QString* oldFileOf(TWPageObject* comp)
{
    if (auto* t = dynamic_cast<TWText*>(comp))
        return &t->OldFileName;
    if (auto* t = dynamic_cast<TWText2*>(comp))
        return &t->OldFileName;
    return nullptr;
}

QString sideKey(bool isTemplate, const QString& doc, const QString& comp)
{
    return (isTemplate ? QStringLiteral("T/") : QStringLiteral("P/")) + doc + QLatin1Char('/') + comp;
}

// While restored documents are opened, their rich-text areas (and the copies of
// those of a restored template) take their content from the copies.
class TRestoreFiles : public TDocumentFiles {
public:
    QHash<QString, TSideText> Texts;

    bool LoadTemplateCopies(TWHTMLWindow* doc) override { return LoadDocument(doc, true, false); }
    void LoadSideFile(TWPageObject* area) override
    {
        QString key;
        if (area->IsFromTemplate)
            key = sideKey(true, area->FromTemplateName, area->WName.section(QLatin1Char('_'), -1));
        else if (area->WPage)
            key = sideKey(area->WPage->IsTemplate(), area->WPage->WName, area->WName);
        auto* rich = dynamic_cast<TRichArea*>(area);
        const auto it = Texts.constFind(key);
        if (!rich || it == Texts.constEnd()) {
            ::LoadSideFile(area);
            return;
        }
        if (!rich->ContentFromFile(it->Text))
            Host().ShowMessage(ctexts::RichTextFileDamaged(QDir::toNativeSeparators(it->Source)));
        if (!area->IsFromTemplate)
            if (QString* old = oldFileOf(area))
                *old = it->OldFile;
    }
};

// ---------------------------------------------------------------- taking copies

QList<TWHTMLWindow*> openDocuments()
{
    const TPrjInfo& prj = Project();
    QList<TWHTMLWindow*> docs;
    for (TWHTMLTemplate* t : prj.TemplateList)
        docs.append(t);
    for (TWHTMLPage* p : prj.PageList)
        docs.append(p);
    return docs;
}

// Modified, or text typed into one of its controls that is not committed yet.
bool needsCopy(const TWHTMLWindow* doc)
{
    if (doc->Modified)
        return true;
    return std::any_of(doc->PageComponents.begin(), doc->PageComponents.end(), [](const TWPageObject* c) {
        const auto* pos = dynamic_cast<const TWPosPageObject*>(c);
        return pos && !pos->IsFromTemplate && pos->WDirectModified;
    });
}

// Which documents are open and how many components each has: a change means a
// component was created, deleted or pasted (or a document came or went).
QVector<qintptr> currentShape()
{
    const TPrjInfo& prj = Project();
    QVector<qintptr> shape;
    for (const TWHTMLWindow* doc : openDocuments())
        shape << qintptr(doc) << qintptr(doc->PageComponents.size());
    shape << prj.PageInfoList.Count() << prj.TemplateInfoList.Count();
    return shape;
}

// Copies are taken a little more often than the setting asks, so that with the
// timer's steps and the write itself no edit waits longer than that.
qint64 periodOf(const TRecoverySettings& settings)
{
    return qMax<qint64>(settings.IntervalMs - 500, settings.IntervalMs / 2);
}

// The document's file as saving writes it, then where the copy belongs and
// the content of its rich-text areas.
std::shared_ptr<const TJSON> snapshot(const TWHTMLWindow* doc)
{
    auto js = std::make_shared<TJSON>();
    // Text typed into a field on the page and not committed yet belongs to the copy too.
    QList<QPair<TWTypingField*, QString>> typed;
    for (TWPageObject* comp : doc->PageComponents)
        if (auto* field = dynamic_cast<TWTypingField*>(comp))
            if (!field->IsFromTemplate && field->WDirectModified) {
                typed.append({field, field->WText});
                field->WText = field->FControlText;
            }
    WriteDocumentFile(*js, doc);
    for (const auto& t : typed)
        t.first->WText = t.second;

    js->AddObject(MetaKey);
    js->AddString(QStringLiteral("savedName"), doc->WSavedName);
    js->AddString(QStringLiteral("fileName"), doc->WFileName);
    js->AddBoolean(QStringLiteral("incomplete"), !doc->IncompleteFile.isEmpty());
    js->AddObjectArray(QStringLiteral("sideFiles"));
    for (TWPageObject* comp : doc->PageComponents) {
        QString* old = comp->IsFromTemplate ? nullptr : oldFileOf(comp);
        auto* area = dynamic_cast<TRichArea*>(comp);
        if (!old || !area)
            continue;
        js->AddObject(QString());
        js->AddString(QStringLiteral("component"), comp->WName);
        js->AddString(QStringLiteral("oldFile"), *old);
        js->AddString(QStringLiteral("text"), area->ContentToFile());
        js->SetPrevContainer();
    }
    js->SetPrevContainer();
    js->SetPrevContainer();
    return js;
}

void putEntries(TJSON& js, const QString& key, const TInfoList& infos)
{
    js.AddObjectArray(key);
    for (const auto& line : infos) {
        js.AddObject(QString());
        js.AddString(QStringLiteral("name"), line.Name);
        js.AddString(QStringLiteral("fileName"), line.Value);
        js.AddString(QStringLiteral("templateName"), line.Info->TemplateName);
        js.SetPrevContainer();
    }
    js.SetPrevContainer();
}

std::shared_ptr<const TJSON> projectSnapshot()
{
    const TPrjInfo& prj = Project();
    auto js = std::make_shared<TJSON>();
    js->AddString(QStringLiteral("projectFile"), prj.FileName);
    js->AddInteger(QStringLiteral("lastPageID"), prj.LastPageID);
    js->AddInteger(QStringLiteral("fileFormat"), int(prj.FileFormat));
    js->AddBoolean(QStringLiteral("javascriptAsAssociativeArray"), prj.JavascriptAsAssociativeArray);
    js->AddBoolean(QStringLiteral("javascriptAsObject"), prj.JavascriptAsObject);
    putEntries(*js, QStringLiteral("templates"), prj.TemplateInfoList);
    putEntries(*js, QStringLiteral("pages"), prj.PageInfoList);
    return js;
}

QString folderPath(const QString& file) { return state().Folder + QLatin1Char('/') + file; }

QStringList keptFiles()
{
    const TState& s = state();
    QStringList files;
    for (const TKeptCopy& c : s.Copies)
        files.append(c.File);
    if (s.ProjectStateKept)
        files.append(ProjectStateName);
    return files;
}

// Removes every copy this editor keeps; the folder stays its own.
void removeKept()
{
    TState& s = state();
    if (s.Writer && !s.Folder.isEmpty())
        for (const QString& file : keptFiles())
            s.Writer->Remove(folderPath(file));
    s.Copies.clear();
    s.ProjectStateKept = false;
}

// Makes folder this editor's: created and locked. False (with a message, once)
// when another editor holds it or it cannot be created.
bool claim(const QString& folder, std::shared_ptr<QLockFile>& lock)
{
    TState& s = state();
    if (folder == s.RefusedFolder)
        return false;
    lock = std::make_shared<QLockFile>(folder + QLatin1Char('/') + LockName);
    // Only a lock whose editor is gone counts as left behind, however old it is.
    lock->setStaleLockTime(0);
    // A project folder that has gone is not made again (nor one the folder
    // of the copies would reach through a link); the copies of a project not
    // saved yet live in the user's data folder.
    const QString projectDir = Project().FileDir;
    const bool inProject = !projectDir.isEmpty() && folder == RecoveryFolder(projectDir);
    if ((inProject ? SafeMakeFolder(projectDir, folder) : QDir().mkpath(folder)) && lock->tryLock(0))
        return true;
    s.RefusedFolder = folder;
    const QString shown = QDir::toNativeSeparators(folder);
    Host().ShowMessage(lock->error() == QLockFile::LockFailedError ? rtexts::FolderInUse(shown)
                                                                   : rtexts::CopyNotWritten(shown));
    lock.reset();
    return false;
}

// The files a folder that was left still holds; they go once the new copies are written.
struct TLeftFolder {
    QString Folder;
    std::shared_ptr<QLockFile> Lock;
    QStringList Files;

    void Release(TCopyWriter& writer)
    {
        if (Folder.isEmpty())
            return;
        writer.Then([folder = Folder, lock = Lock, files = Files] {
            for (const QString& f : files)
                QFile::remove(folder + QLatin1Char('/') + f);
            lock->unlock();
            QDir().rmdir(folder);
        });
        Folder.clear();
    }
};

// The project was saved under a name (or under another one): its copies move.
void moveTo(const QString& folder, TLeftFolder& left)
{
    TState& s = state();
    std::shared_ptr<QLockFile> lock;
    if (!claim(folder, lock))
        return;  // the old folder, if any, keeps serving
    if (s.Lock) {
        left.Folder = s.Folder;
        left.Lock = s.Lock;
        left.Files = keptFiles();
    }
    s.Folder = folder;
    s.Lock = lock;
    s.Copies.clear();
    s.ProjectStateKept = false;
}

QString targetFolder()
{
    TState& s = state();
    const TPrjInfo& prj = Project();
    if (!prj.FileDir.isEmpty() && !prj.FileName.isEmpty())
        return RecoveryFolder(prj.FileDir);
    if (s.Settings.UnsavedRoot.isEmpty())
        return QString();
    if (s.SessionName.isEmpty()) {
        static int sessions = 0;
        s.SessionName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                        QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                        QString::number(++sessions);
    }
    return s.Settings.UnsavedRoot + QLatin1Char('/') + s.SessionName;
}

TKeptCopy& keptCopyOf(const TWHTMLWindow* doc)
{
    TState& s = state();
    for (TKeptCopy& c : s.Copies)
        if (c.Of(doc))
            return c;
    // Named after the document when it is first copied; a file of another
    // editor or one that could not be read is never taken over.
    const QString ext = extensionOf(doc->IsTemplate());
    QString file = doc->WName + ext;
    auto taken = [&](const QString& f) {
        return QFileInfo::exists(folderPath(f)) ||
               std::any_of(s.Copies.begin(), s.Copies.end(), [&](const TKeptCopy& c) { return c.File == f; });
    };
    for (int n = 2; taken(file); ++n)
        file = doc->WName + QLatin1Char('-') + QString::number(n) + ext;
    s.Copies.append({doc, doc->ID, doc->IsTemplate(), file});
    return s.Copies.last();
}

QList<TWHTMLWindow*> unsavedDocuments()
{
    QList<TWHTMLWindow*> docs;
    for (TWHTMLWindow* doc : openDocuments())
        if (needsCopy(doc))
            docs.append(doc);
    return docs;
}

// Nothing unsaved any more (everything saved): no copy is needed.
bool allSaved() { return !Project().Modified && unsavedDocuments().isEmpty(); }

void writePass()
{
    TState& s = state();
    if (!s.Enabled || s.Restoring || s.Discarded)
        return;
    const QList<TWHTMLWindow*> docs = unsavedDocuments();
    if (docs.isEmpty() && !Project().Modified) {
        removeKept();
        return;
    }
    const QString target = targetFolder();
    if (target.isEmpty())
        return;
    TLeftFolder left;
    if (target != s.Folder || !s.Lock)
        moveTo(target, left);
    if (!s.Lock)
        return;
    for (int i = int(s.Copies.size()) - 1; i >= 0; --i) {
        const TKeptCopy& c = s.Copies[i];
        if (std::none_of(docs.begin(), docs.end(), [&](const TWHTMLWindow* d) { return c.Of(d); })) {
            s.Writer->Remove(folderPath(c.File));
            s.Copies.removeAt(i);
        }
    }
    for (TWHTMLWindow* doc : docs)
        s.Writer->Write(folderPath(keptCopyOf(doc).File), snapshot(doc));
    s.Writer->Write(folderPath(ProjectStateName), projectSnapshot());
    s.ProjectStateKept = true;
    left.Release(*s.Writer);
}

// ---------------------------------------------------------------- finding copies

bool readCopy(const QString& folder, const QString& file, TFoundCopy& c)
{
    const QString path = folder + QLatin1Char('/') + file;
    TJSON js;
    if (js.LoadEx(path) != jlrOk)
        return false;
    js.GetString(QStringLiteral("name"), c.Name);
    if (!IsValidWName(c.Name) || !js.SetActContainer(jsObject, MetaKey))
        return false;
    c.File = file;
    c.IsTemplate = file.endsWith(extensionOf(true));
    js.GetString(QStringLiteral("savedName"), c.SavedName);
    if (!IsValidWName(c.SavedName))
        c.SavedName.clear();
    js.GetString(QStringLiteral("fileName"), c.StoredFileName);
    js.GetBoolean(QStringLiteral("incomplete"), c.Incomplete);
    jsonio::ForEachObject(js, QStringLiteral("sideFiles"), [&](int) {
        TSideText t;
        js.GetString(QStringLiteral("component"), t.Component);
        js.GetString(QStringLiteral("oldFile"), t.OldFile);
        js.GetString(QStringLiteral("text"), t.Text);
        t.Source = path;
        c.Sides.append(t);
    });
    js.SetPrevContainer();
    js.GetString(QStringLiteral("templateName"), c.TemplateName);
    c.CopyTime = QFileInfo(path).lastModified();
    return true;
}

QList<TEntryState> readEntries(TJSON& js, const QString& key)
{
    QList<TEntryState> entries;
    jsonio::ForEachObject(js, key, [&](int) {
        TEntryState e;
        js.GetString(QStringLiteral("name"), e.Name);
        js.GetString(QStringLiteral("fileName"), e.FileName);
        js.GetString(QStringLiteral("templateName"), e.TemplateName);
        if (IsValidWName(e.Name))
            entries.append(e);
    });
    return entries;
}

TProjectState readProjectState(const QString& path)
{
    TProjectState st;
    TJSON js;
    if (js.LoadEx(path) != jlrOk)
        return st;
    st.Present = true;
    st.Time = QFileInfo(path).lastModified();
    js.GetInteger(QStringLiteral("lastPageID"), st.LastPageID);
    int format = 0;
    js.GetInteger(QStringLiteral("fileFormat"), format);
    st.FileFormat = format == jffJavascript ? jffJavascript : jffJSON;
    js.GetBoolean(QStringLiteral("javascriptAsAssociativeArray"), st.Associative);
    js.GetBoolean(QStringLiteral("javascriptAsObject"), st.AsObject);
    st.Templates = readEntries(js, QStringLiteral("templates"));
    st.Pages = readEntries(js, QStringLiteral("pages"));
    return st;
}

TFoundSet scanFolder(const QString& folder)
{
    TFoundSet set;
    const QStringList files = QDir(folder).entryList({QLatin1Char('*') + extensionOf(false),
                                                      QLatin1Char('*') + extensionOf(true)},
                                                     QDir::Files, QDir::Name);
    for (const QString& file : files) {
        TFoundCopy c;
        if (readCopy(folder, file, c))
            set.Copies.append(c);
        else
            set.Unreadable.append(folder + QLatin1Char('/') + file);
    }
    set.State = readProjectState(folder + QLatin1Char('/') + ProjectStateName);
    return set;
}

// Which entry of the project a copy belongs to, and the time of its saved file.
void resolve(TFoundCopy& c)
{
    const TPrjInfo& prj = Project();
    const TInfoList& infos = c.IsTemplate ? prj.TemplateInfoList : prj.PageInfoList;
    const int i = c.SavedName.isEmpty() ? -1 : infos.IndexOfName(c.SavedName);
    if (i >= 0)
        c.RealFile = infos[i].Value;
    else if (!c.StoredFileName.trimmed().isEmpty() && QFileInfo(prj.AbsolutePath(c.StoredFileName)).isFile())
        c.RealFile = c.StoredFileName;  // opened into the project after its last save
    if (!c.RealFile.trimmed().isEmpty()) {
        const QFileInfo fi(prj.AbsolutePath(c.RealFile));
        if (fi.exists())
            c.SavedTime = fi.lastModified();
    }
}

// A copy taken in the second its file was saved counts as newer: offering it loses nothing.
bool newerThanSaved(const TFoundCopy& c) { return !c.SavedTime.isValid() || c.CopyTime >= c.SavedTime; }

TProjectChanges projectChanges(const TProjectState& st)
{
    TProjectChanges changes;
    if (!st.Present)
        return changes;
    const TPrjInfo& prj = Project();
    if (!prj.FileName.isEmpty()) {
        const QFileInfo file(prj.FileDir + QLatin1Char('/') + prj.FileName);
        if (file.exists() && file.lastModified() >= st.Time)
            return changes;
    }
    changes.Options = st.FileFormat != prj.FileFormat || st.Associative != prj.JavascriptAsAssociativeArray ||
                      st.AsObject != prj.JavascriptAsObject;
    // Documents opened into the project that its file does not list yet.
    auto extra = [&](const QList<TEntryState>& entries, const TInfoList& infos) {
        QList<TEntryState> found;
        for (const TEntryState& e : entries)
            if (!e.FileName.trimmed().isEmpty() && infos.IndexOfName(e.Name) < 0 &&
                infos.IndexOfValue(e.FileName) < 0 && QFileInfo(prj.AbsolutePath(e.FileName)).isFile())
                found.append(e);
        return found;
    };
    changes.Templates = extra(st.Templates, prj.TemplateInfoList);
    changes.Pages = extra(st.Pages, prj.PageInfoList);
    return changes;
}

QString timeText(const QDateTime& dt) { return dt.isValid() ? dt.toString(rtexts::TimeFormat) : rtexts::NeverSaved; }

// Templates before pages, each template after the one it is based on.
QList<const TFoundCopy*> restoreOrder(const QList<const TFoundCopy*>& copies)
{
    QList<const TFoundCopy*> templates, ordered;
    for (const TFoundCopy* c : copies)
        if (c->IsTemplate)
            templates.append(c);
    while (!templates.isEmpty()) {
        int pick = 0;
        for (int i = 0; i < templates.size(); ++i) {
            const QString base = templates[i]->TemplateName;
            if (std::none_of(templates.begin(), templates.end(), [&](const TFoundCopy* t) { return t->Name == base; })) {
                pick = i;
                break;
            }
        }
        ordered.append(templates.takeAt(pick));
    }
    for (const TFoundCopy* c : copies)
        if (!c->IsTemplate)
            ordered.append(c);
    return ordered;
}

TRestoreQuestion question(const QString& text, const QList<const TFoundCopy*>& copies, const QString& projectRow,
                          const QDateTime& projectTime)
{
    TRestoreQuestion q;
    q.Text = text;
    q.Columns = {rtexts::ColumnDocument, rtexts::ColumnCopy, rtexts::ColumnSaved};
    if (!projectRow.isEmpty()) {
        const QFileInfo file(Project().FileDir + QLatin1Char('/') + Project().FileName);
        q.Rows.append({projectRow, timeText(projectTime), timeText(file.exists() ? file.lastModified() : QDateTime())});
    }
    for (const TFoundCopy* c : copies)
        q.Rows.append({c->IsTemplate ? rtexts::TemplateRow(c->Name) : rtexts::PageRow(c->Name), timeText(c->CopyTime),
                       timeText(c->SavedTime)});
    q.Question = rtexts::RestoreQuestion;
    return q;
}

void addEntry(TInfoList& infos, const QString& name, const QString& file, const QString& templateName)
{
    auto info = std::make_unique<TPageInfo>();
    info->Name = name;
    info->FileName = file;
    info->TemplateName = templateName;
    infos.Add(name, file, std::move(info));
}

void applyProject(const TProjectState& st, const TProjectChanges& changes)
{
    TPrjInfo& prj = Project();
    if (st.Present)
        prj.LastPageID = qMax(prj.LastPageID, st.LastPageID);
    if (changes.Options) {
        prj.FileFormat = st.FileFormat;
        prj.JavascriptAsAssociativeArray = st.Associative;
        prj.JavascriptAsObject = st.AsObject;
    }
    for (const TEntryState& e : changes.Templates)
        addEntry(prj.TemplateInfoList, e.Name, e.FileName, e.TemplateName);
    for (const TEntryState& e : changes.Pages)
        addEntry(prj.PageInfoList, e.Name, e.FileName, e.TemplateName);
    if (changes.Any())
        prj.SetModified(nullptr, true);
}

// Opens one copy as an open document of the project, under its entry (renamed
// as the document was, or added for a document that was never saved). Its file
// name points at the copy until FinishRecoveryRestore.
void restoreCopy(const TFoundCopy& c, const QString& folder)
{
    TState& s = state();
    TPrjInfo& prj = Project();
    TInfoList& infos = c.IsTemplate ? prj.TemplateInfoList : prj.PageInfoList;
    int i = c.SavedName.isEmpty() ? -1 : infos.IndexOfName(c.SavedName);
    if (i < 0 && !c.RealFile.isEmpty())
        i = infos.IndexOfValue(c.RealFile);
    QString name = c.Name;
    const int other = infos.IndexOfName(name);
    // A name another document took meanwhile is not taken twice.
    if (other >= 0 && other != i)
        name = c.IsTemplate ? prj.GetFreeTemplateWName() : prj.GetFreePageWName();
    const bool added = i < 0;
    QString oldName;
    if (added) {
        addEntry(infos, name, c.RealFile, c.TemplateName);
    } else {
        oldName = infos[i].Name;
        infos[i].Name = name;
        infos[i].Info->Name = name;
    }

    TWHTMLWindow* doc = nullptr;
    if (c.IsTemplate) {
        auto* t = new TWHTMLTemplate;
        prj.TemplateList.append(t);
        doc = t;
    } else {
        auto* p = new TWHTMLPage;
        prj.PageList.append(p);
        doc = p;
    }
    doc->WFileName = folder + QLatin1Char('/') + c.File;
    doc->WName = name;
    doc->Modified = false;
    doc->WDesignModeVisible = true;
    for (const TSideText& t : c.Sides)
        s.Files->Texts.insert(sideKey(c.IsTemplate, name, t.Component), t);
    if (!LoadDocument(doc, false, false)) {
        // The loader said why; the copy stays where it is.
        prj.Unregister(doc);
        delete doc;
        if (added) {
            infos.Remove(infos.IndexOfName(name));
        } else {
            const int j = infos.IndexOfName(name);
            infos[j].Name = oldName;
            infos[j].Info->Name = oldName;
        }
        return;
    }
    doc->WName = name;
    if (TPageInfo* info = infos.InfoOf(name))
        info->TemplateName = doc->WTemplateName;
    doc->Show(false);
    doc->Modified = false;
    s.Restored.append({doc, c.File, c.RealFile, c.SavedName, c.Incomplete});
}

void removeFound(const QString& folder, const TFoundSet& set, const QList<const TFoundCopy*>& copies)
{
    for (const TFoundCopy* c : copies)
        QFile::remove(folder + QLatin1Char('/') + c->File);
    if (set.State.Present)
        QFile::remove(folder + QLatin1Char('/') + ProjectStateName);
}

void reportUnreadable(const TFoundSet& set)
{
    for (const QString& path : set.Unreadable)
        Host().ShowMessage(rtexts::CopyNotReadable(QDir::toNativeSeparators(path)));
}

// Asks about the copies of set that are newer than their saved files and
// restores them or removes them; the copies that are older go either way.
// True when they were restored.
bool offer(const QString& folder, TFoundSet& set, const QString& text, bool withProjectRow)
{
    TState& s = state();
    QList<const TFoundCopy*> stale, offered;
    for (TFoundCopy& c : set.Copies) {
        resolve(c);
        (newerThanSaved(c) ? offered : stale).append(&c);
    }
    removeFound(folder, TFoundSet(), stale);
    const TProjectChanges changes = projectChanges(set.State);
    reportUnreadable(set);
    if (offered.isEmpty() && !changes.Any()) {
        removeFound(folder, set, {});
        return false;
    }
    const QList<const TFoundCopy*> ordered = restoreOrder(offered);
    const QString projectRow =
        withProjectRow && changes.Any() ? rtexts::ProjectRow(QFileInfo(Project().FileName).completeBaseName()) : QString();
    // Closing the box without a choice restores: that writes nothing over a
    // saved file, while discarding could not be taken back.
    if (Host().AskRestore(question(text, ordered, projectRow, set.State.Time)) == TMsgResult::No) {
        removeFound(folder, set, offered);
        return false;
    }
    s.Restoring = true;
    s.Files = std::make_unique<TRestoreFiles>();
    SetDocumentFiles(s.Files.get());
    applyProject(set.State, changes);
    for (const TFoundCopy* c : ordered)
        restoreCopy(*c, folder);
    if (set.State.Present)
        s.ProjectStateKept = true;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- interface

QString RecoveryFolder(const QString& projectDir) { return projectDir + QLatin1Char('/') + FolderName; }

void EnableRecovery(const TRecoverySettings& settings)
{
    TState& s = state();
    s.Settings = settings;
    s.Settings.IntervalMs = qMax(1000, settings.IntervalMs);
    s.Settings.StructuralDelayMs = qBound(0, settings.StructuralDelayMs, s.Settings.IntervalMs);
    if (!s.Writer)
        s.Writer = std::make_unique<TCopyWriter>();
    s.Enabled = true;
}

void DisableRecovery()
{
    TState& s = state();
    EndRecoverySession();
    s.Enabled = false;
    s.Writer.reset();
}

bool RecoveryEnabled() { return state().Enabled; }

qint64 RecoveryTick(qint64 nowMs)
{
    TState& s = state();
    if (!s.Enabled)
        return -1;
    const qint64 period = periodOf(s.Settings);
    if (s.Restoring)
        return period;
    const QVector<qintptr> shape = currentShape();
    if (shape != s.Shape) {
        s.Shape = shape;
        if (s.StructuralDue < 0)
            s.StructuralDue = nowMs + s.Settings.StructuralDelayMs;
    }
    if (s.WriteSoon) {
        s.WriteSoon = false;
        s.StructuralDue = nowMs;
    }
    if (s.NextPeriodic < 0)
        s.NextPeriodic = nowMs + period;
    // Copies that have served go at once, not at the next due time.
    if ((!s.Copies.isEmpty() || s.ProjectStateKept) && !s.Discarded && allSaved())
        removeKept();
    if (nowMs >= s.NextPeriodic || (s.StructuralDue >= 0 && nowMs >= s.StructuralDue)) {
        writePass();
        s.StructuralDue = -1;
        s.NextPeriodic = nowMs + period;
    }
    const qint64 next = s.StructuralDue >= 0 ? qMin(s.NextPeriodic, s.StructuralDue) : s.NextPeriodic;
    return qMax<qint64>(0, next - nowMs);
}

void WriteRecoveryCopies() { writePass(); }

void WaitForRecoveryWrites()
{
    if (TCopyWriter* writer = state().Writer.get())
        writer->Wait();
}

void DropRecoveryCopy(const TWHTMLWindow* doc)
{
    TState& s = state();
    if (!s.Enabled)
        return;
    for (int i = 0; i < s.Copies.size(); ++i)
        if (s.Copies[i].Of(doc)) {
            s.Writer->Remove(folderPath(s.Copies[i].File));
            s.Copies.removeAt(i);
            return;
        }
}

void DiscardRecoveryCopies()
{
    TState& s = state();
    if (!s.Enabled)
        return;
    removeKept();
    // Until the project is closed nothing of it is copied again.
    s.Discarded = true;
}

void EndRecoverySession()
{
    TState& s = state();
    if (!s.Writer)
        return;
    if (!s.Restoring && allSaved())
        removeKept();
    s.Writer->Wait();
    if (s.Lock) {
        const bool empty = s.Copies.isEmpty() && !s.ProjectStateKept;
        s.Lock->unlock();
        if (empty)
            QDir().rmdir(s.Folder);  // only when nothing else lies there
    }
    s.Lock.reset();
    s.Folder.clear();
    s.RefusedFolder.clear();
    s.SessionName.clear();
    s.Copies.clear();
    s.ProjectStateKept = false;
    s.Discarded = false;
    s.FailureShown = false;
    s.Shape.clear();
    s.NextPeriodic = -1;
    s.StructuralDue = -1;
    s.WriteSoon = false;
}

void OfferRecoveryCopies()
{
    TState& s = state();
    const TPrjInfo& prj = Project();
    if (!s.Enabled || prj.FileDir.isEmpty())
        return;
    const QString folder = RecoveryFolder(prj.FileDir);
    if (!QFileInfo(folder).isDir())
        return;
    std::shared_ptr<QLockFile> lock;
    if (!claim(folder, lock))
        return;
    s.Folder = folder;
    s.Lock = lock;
    s.Restoring = true;  // no copy is taken while the question is open
    TFoundSet set = scanFolder(folder);
    if (!offer(folder, set, rtexts::ProjectLeftUnsaved, true))
        s.Restoring = false;
}

void FinishRecoveryRestore()
{
    TState& s = state();
    if (!s.Restoring)
        return;
    TPrjInfo& prj = Project();
    for (const TRestoredDoc& r : s.Restored) {
        TWHTMLWindow* doc = r.Doc;
        doc->WFileName = r.RealFile;
        doc->WSavedName = r.SavedName;
        // A document whose file could not be read completely is not written over it.
        const bool incomplete = r.Incomplete || !doc->IncompleteFile.isEmpty();
        doc->IncompleteFile = incomplete && !r.RealFile.trimmed().isEmpty() ? prj.AbsolutePath(r.RealFile) : QString();
        prj.SetModified(doc, true);
        s.Copies.append({doc, doc->ID, doc->IsTemplate(), r.File});
    }
    // The user sees the restored work first.
    if (!s.Restored.isEmpty()) {
        TWHTMLWindow* first = s.Restored.last().Doc;
        for (const TRestoredDoc& r : s.Restored)
            if (!r.Doc->IsTemplate()) {
                first = r.Doc;
                break;
            }
        prj.ActPageObject = first;
        if (first->View)
            first->View->Activate();
    }
    s.Restored.clear();
    InstallDocumentFiles();
    s.Files.reset();
    s.Restoring = false;
    // The copies are the restored documents' own from now on: written again soon.
    s.WriteSoon = true;
}

bool RestoreUnsavedProject()
{
    TState& s = state();
    TPrjInfo& prj = Project();
    if (!s.Enabled || s.Settings.UnsavedRoot.isEmpty() || !prj.FileName.isEmpty() || !prj.PageInfoList.IsEmpty() ||
        !prj.TemplateInfoList.IsEmpty())
        return false;
    struct TCandidate {
        QString Folder;
        std::shared_ptr<QLockFile> Lock;
        TFoundSet Set;
        QDateTime Newest;
    };
    QList<TCandidate> candidates;
    const QDir root(s.Settings.UnsavedRoot);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TCandidate c;
        c.Folder = root.filePath(name);
        c.Lock = std::make_shared<QLockFile>(c.Folder + QLatin1Char('/') + LockName);
        c.Lock->setStaleLockTime(0);
        if (!c.Lock->tryLock(0))
            continue;  // an editor still works there
        c.Set = scanFolder(c.Folder);
        if (c.Set.Copies.isEmpty()) {
            // A new project without a single document is nothing to restore.
            reportUnreadable(c.Set);
            removeFound(c.Folder, c.Set, {});
            c.Lock->unlock();
            QDir().rmdir(c.Folder);
            continue;
        }
        for (const TFoundCopy& copy : c.Set.Copies)
            c.Newest = qMax(c.Newest, copy.CopyTime);
        candidates.append(c);
    }
    if (candidates.isEmpty())
        return false;
    // One project at a time: the newest; the others wait for the next start.
    auto newest = std::max_element(candidates.begin(), candidates.end(),
                                   [](const TCandidate& a, const TCandidate& b) { return a.Newest < b.Newest; });
    TCandidate chosen = *newest;
    for (TCandidate& c : candidates)
        if (c.Folder != chosen.Folder)
            c.Lock->unlock();
    s.Folder = chosen.Folder;
    s.Lock = chosen.Lock;
    s.SessionName = QFileInfo(chosen.Folder).fileName();
    s.Restoring = true;
    if (!offer(chosen.Folder, chosen.Set, rtexts::NewProjectLeftUnsaved, false)) {
        s.Restoring = false;
        EndRecoverySession();
        return false;
    }
    FinishRecoveryRestore();
    if (prj.ListView) {
        for (const auto& line : prj.TemplateInfoList)
            prj.ListView->AddName(true, line.Name);
        for (const auto& line : prj.PageInfoList)
            prj.ListView->AddName(false, line.Name);
    }
    prj.SetModified(nullptr, true);
    return true;
}

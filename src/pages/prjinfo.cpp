/*
 * Keeps the state of an open project. TInfoList stores name/value lines, and each line owns its
 * page information. TPrjInfo holds the open pages and templates, the project-wide modified flag
 * that follows the flags of the documents, and the project folder with helpers that resolve paths
 * in it and copy files into it. Clear2 closes everything in a fixed order. Project() and
 * ProgInfo() hand out one shared instance each.
 */
#include "pages/prjinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/menus.h"
#include "model/proginfo.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"

// Linear search that returns the first matching line, so with duplicate names the earlier line
// wins; -1 when absent.
int TInfoList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLines[size_t(i)].Name == name)
            return i;
    return -1;
}

int TInfoList::IndexOfValue(const QString& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLines[size_t(i)].Value == value)
            return i;
    return -1;
}

TPageInfo* TInfoList::InfoOf(const QString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? nullptr : FLines[size_t(i)].Info.get();
}

// The list takes ownership of info. The returned pointer addresses the heap object held by the
// unique_ptr, so it stays valid when FLines grows and is lost only when its line is removed.
TPageInfo* TInfoList::Add(const QString& name, const QString& value, std::unique_ptr<TPageInfo> info)
{
    FLines.push_back(Line{name, value, std::move(info)});
    return FLines.back().Info.get();
}

// The index is clamped to 0..Count: in a list of 5, index -3 inserts at the front and index 99
// appends.
TPageInfo* TInfoList::Insert(int index, const QString& name, const QString& value, std::unique_ptr<TPageInfo> info)
{
    const auto at = FLines.begin() + qBound(0, index, Count());
    return FLines.insert(at, Line{name, value, std::move(info)})->Info.get();
}

// Out-of-range indexes are ignored. The menu is told before erase because erase frees the info
// object.
void TInfoList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Menu entries that lead to the page keep its name instead of a freed entry.
    TWMenuStructure::ForgetPageInfo(FLines[size_t(index)].Info.get());
    FLines.erase(FLines.begin() + index);
}

// Copies the program's data and version fields once, so later changes to ProgInfo do not reach an
// existing project.
TPrjInfo::TPrjInfo()
{
    const TProgInfo& pi = ProgInfo();
    DataStandard = pi.DataStandard;
    DataVersion = pi.DataVersion;
    ProgName = pi.ProgName;
    ProgVersion = pi.ProgVersion;
    Beta = pi.Beta;
}

TPrjInfo::~TPrjInfo() { Clear2(); }

// Both lists are emptied before any document is deleted, so OpenPage, OpenDocuments or
// AnyDocumentModified called during the deletions see none of the documents being freed.
void TPrjInfo::Clear2()
{
    Clearing = true;
    // Steps of the project that is closed now (removed pages they hold go with them).
    ClearProjectUndo();
    // Templates go first, as their copies live in the pages.
    const QList<TWHTMLTemplate*> templates = TemplateList;
    const QList<TWHTMLPage*> pages = PageList;
    TemplateList.clear();
    PageList.clear();
    ActPageObject = nullptr;
    for (TWHTMLTemplate* t : templates)
        t->RemoveVisCompsFromEditor(false);
    for (TWHTMLPage* p : pages)
        delete p;
    for (TWHTMLTemplate* t : templates)
        delete t;
    // Resets everything to new-project defaults; Modified becomes false here without
    // ModifiedChanged being called.
    PageInfoList.Clear();
    TemplateInfoList.Clear();
    FileDir.clear();
    FileName.clear();
    Modified = false;
    LastPageID = 0;
    LastWebsiteUpdate = QDateTime();
    DecimalSeparator = u'.';
    Publish = TPublishSettings();
    IconFile.clear();
    IncompleteFile.clear();
    Clearing = false;
}

namespace {
// Numbering starts at Count+1: with three entries it tries stem4, and if stem4 is taken it tries
// stem5. Lower numbers freed by removals are not reused.
QString freeName(const TInfoList& list, const QString& stem)
{
    for (int n = list.Count() + 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (list.IndexOfName(name) < 0)
            return name;
    }
}
}  // namespace

// Startseite is offered only for the first page, and only when IsFreePageWName accepts it;
// otherwise a numbered Seite name is used.
QString TPrjInfo::GetFreePageWName() const
{
    if (PageInfoList.IsEmpty() && IsFreePageWName(QStringLiteral("Startseite")))
        return QStringLiteral("Startseite");
    return freeName(PageInfoList, QStringLiteral("Seite"));
}

QString TPrjInfo::GetFreeTemplateWName() const { return freeName(TemplateInfoList, QStringLiteral("Vorlage")); }

// Every call with true counts a change, even if already modified. Clearing one document leaves the
// project modified while any other open document still is. Example: A and B modified,
// SetModified(A,false) clears A, the project flag stays true because of B, and the callback fires
// because A's flag changed.
void TPrjInfo::SetModified(TWHTMLWindow* page, bool newModified)
{
    if (newModified)
        ++ChangeCount;
    const bool wasModified = Modified;
    const bool pageWasModified = page && page->Modified;
    if (!page) {
        Modified = newModified;
    } else {
        page->Modified = newModified;
        if (Modified != newModified) {
            Modified = newModified;
            if (!newModified && AnyDocumentModified())
                Modified = true;
        }
    }
    if (ModifiedChanged && (wasModified != Modified || (page && pageWasModified != page->Modified)))
        ModifiedChanged();
}

bool TPrjInfo::AnyDocumentModified() const
{
    for (const TWHTMLPage* p : PageList)
        if (p->Modified)
            return true;
    for (const TWHTMLTemplate* t : TemplateList)
        if (t->Modified)
            return true;
    return false;
}

TWHTMLPage* TPrjInfo::OpenPage(const QString& name) const
{
    for (TWHTMLPage* p : PageList)
        if (p->WName == name)
            return p;
    return nullptr;
}

TWHTMLTemplate* TPrjInfo::OpenTemplate(const QString& name) const
{
    for (TWHTMLTemplate* t : TemplateList)
        if (t->WName == name)
            return t;
    return nullptr;
}

// Templates come before pages.
QList<TWHTMLWindow*> TPrjInfo::OpenDocuments() const
{
    QList<TWHTMLWindow*> docs;
    for (TWHTMLTemplate* t : TemplateList)
        docs.append(t);
    for (TWHTMLPage* p : PageList)
        docs.append(p);
    return docs;
}

// Paths that are absolute or contain ':' are returned trimmed but otherwise unchanged; other paths
// get backslashes turned into slashes, e.g. img\a.png with FileDir /p gives /p/img/a.png.
QString TPrjInfo::AbsolutePath(const QString& fileName) const
{
    const QString name = fileName.trimmed();
    if (QDir::isAbsolutePath(name) || name.contains(QLatin1Char(':')))
        return name;
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return FileDir + QLatin1Char('/') + rel;
}

// canonicalFilePath is empty for paths that do not exist, so missing files yield false. The root +
// '/' prefix keeps /p2/x from counting as inside /p, and the folder itself is not inside.
bool TPrjInfo::ContainsFile(const QString& path) const
{
    if (FileDir.isEmpty() || path.trimmed().isEmpty())
        return false;
    const QString root = QFileInfo(FileDir).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

namespace {
// Different sizes end the comparison before any read; files are then compared in 64 KiB chunks.
bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    return true;
}
}  // namespace

// Returns the path relative to FileDir, or empty on failure. When logo.png is taken by other
// content, logo_2.png and then logo_3.png are tried; an identical existing file is reused instead
// of copied, and symlinks are never reused or overwritten.
QString TPrjInfo::CopyIntoProject(const QString& file, const QString& subFolder) const
{
    const QFileInfo source(file);
    if (FileDir.isEmpty() || !source.isFile() || !QDir().mkpath(FileDir + QLatin1Char('/') + subFolder))
        return QString();
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    QString name = source.fileName();
    for (int n = 2;; ++n) {
        const QString target = FileDir + QLatin1Char('/') + subFolder + QLatin1Char('/') + name;
        const QFileInfo there(target);
        if (!there.exists() && !there.isSymLink())
            return QFile::copy(file, target) ? subFolder + QLatin1Char('/') + name : QString();
        if (there.isFile() && !there.isSymLink() && sameContent(file, target))
            return subFolder + QLatin1Char('/') + name;
        name = base + QLatin1Char('_') + QString::number(n) + suffix;
    }
}

// Picks the first folder name not present, e.g. fonts_2, copies only the listed names into it and
// returns empty at the first copy that fails.
QString TPrjInfo::CopyFolderIntoProject(const QString& folder, const QStringList& names, const QString& subFolder) const
{
    const QString base = QDir(folder).dirName();
    if (FileDir.isEmpty() || base.isEmpty())
        return QString();
    QString name = base;
    for (int n = 2; QFileInfo(FileDir + QLatin1Char('/') + subFolder + QLatin1Char('/') + name).exists()
                    || QFileInfo(FileDir + QLatin1Char('/') + subFolder + QLatin1Char('/') + name).isSymLink();
         ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    const QString relative = subFolder + QLatin1Char('/') + name;
    const QString target = FileDir + QLatin1Char('/') + relative;
    if (!QDir().mkpath(target))
        return QString();
    for (const QString& file : names)
        if (!QFile::copy(QDir(folder).filePath(file), target + QLatin1Char('/') + file))
            return QString();
    return relative;
}

// Only takes the document out of its list and the active slot; it does not delete it.
void TPrjInfo::Unregister(TWHTMLWindow* doc)
{
    if (doc->IsTemplate())
        TemplateList.removeAll(static_cast<TWHTMLTemplate*>(doc));
    else
        PageList.removeAll(static_cast<TWHTMLPage*>(doc));
    if (ActPageObject == doc)
        ActPageObject = nullptr;
}

// E.g. FileName site.prj in folder /p gives /p/site.dsk.
QString TPrjInfo::DesktopFileName() const
{
    return FileDir + QLatin1Char('/') + QFileInfo(FileName).completeBaseName() + QStringLiteral(".dsk");
}

TPrjInfo& Project()
{
    // Lives as long as the program; never destroyed, so that no document is
    // freed after the host or the inspector are gone.
    static TPrjInfo* project = new TPrjInfo;
    return *project;
}

// Built on first call; the TPrjInfo constructor calls this, so the program info exists before the
// project copies from it.
TProgInfo& ProgInfo()
{
    static TProgInfo info;
    return info;
}

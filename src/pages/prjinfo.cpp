#include "pages/prjinfo.h"

#include <QDir>
#include <QFileInfo>

#include "model/menus.h"
#include "model/proginfo.h"
#include "pages/htmlwindow.h"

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

TPageInfo* TInfoList::Add(const QString& name, const QString& value, std::unique_ptr<TPageInfo> info)
{
    FLines.push_back(Line{name, value, std::move(info)});
    return FLines.back().Info.get();
}

void TInfoList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Menu entries that lead to the page keep its name instead of a freed entry.
    TWMenuStructure::ForgetPageInfo(FLines[size_t(index)].Info.get());
    FLines.erase(FLines.begin() + index);
}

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

void TPrjInfo::Clear2()
{
    Clearing = true;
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
    PageInfoList.Clear();
    TemplateInfoList.Clear();
    FileDir.clear();
    FileName.clear();
    Modified = false;
    LastPageID = 0;
    LastWebsiteUpdate = QDateTime();
    DecimalSeparator = u'.';
    IncompleteFile.clear();
    Clearing = false;
}

namespace {
QString freeName(const TInfoList& list, const QString& stem)
{
    for (int n = list.Count() + 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (list.IndexOfName(name) < 0)
            return name;
    }
}
}  // namespace

QString TPrjInfo::GetFreePageWName() const
{
    if (PageInfoList.IsEmpty() && IsFreePageWName(QStringLiteral("Startseite")))
        return QStringLiteral("Startseite");
    return freeName(PageInfoList, QStringLiteral("Seite"));
}

QString TPrjInfo::GetFreeTemplateWName() const { return freeName(TemplateInfoList, QStringLiteral("Vorlage")); }

void TPrjInfo::SetModified(TWHTMLWindow* page, bool newModified)
{
    if (newModified)
        ++ChangeCount;
    if (!page) {
        Modified = newModified;
        return;
    }
    page->Modified = newModified;
    if (Modified != newModified) {
        Modified = newModified;
        if (!newModified && AnyDocumentModified())
            Modified = true;
    }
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

QString TPrjInfo::AbsolutePath(const QString& fileName) const
{
    const QString name = fileName.trimmed();
    if (QDir::isAbsolutePath(name) || name.contains(QLatin1Char(':')))
        return name;
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return FileDir + QLatin1Char('/') + rel;
}

void TPrjInfo::Unregister(TWHTMLWindow* doc)
{
    if (doc->IsTemplate())
        TemplateList.removeAll(static_cast<TWHTMLTemplate*>(doc));
    else
        PageList.removeAll(static_cast<TWHTMLPage*>(doc));
    if (ActPageObject == doc)
        ActPageObject = nullptr;
}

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

TProgInfo& ProgInfo()
{
    static TProgInfo info;
    return info;
}

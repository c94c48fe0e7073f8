#include "website/builder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "base/helpers.h"
#include "base/host.h"
#include "base/safefile.h"
#include "data/tablefile.h"
#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "persist/documentfile.h"
#include "website/emitrules.h"
#include "website/emitters.h"
#include "website/projectdocuments.h"
#include "website/websitetexts.h"

namespace {

TFileWrite siteWrite(const QString& root)
{
    TFileWrite how;
    how.Root = root;
    how.Durable = false;
    return how;
}

// The parts one after the other as UTF-8 with a byte-order mark, every line
// ended by CR LF.
QByteArray joinLines(std::initializer_list<const TLineList*> parts)
{
    qsizetype size = 3;
    for (const TLineList* part : parts)
        size += part->WrittenSize();
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    for (char c : {'\xEF', '\xBB', '\xBF'})
        *out++ = c;
    for (const TLineList* part : parts)
        out = part->WriteTo(out);
    Q_ASSERT(out == bytes.constData() + bytes.size());
    return bytes;
}

// A file the site copies: from the project (regular files of sane size only)
// or from the program's own resources (the query library).
bool readSource(const QString& source, QByteArray& bytes)
{
    if (source.startsWith(QLatin1String(":/"))) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        bytes = in.readAll();
        return true;
    }
    return SafeReadFile(source, bytes) == TFileRead::Ok;
}

QByteArray contentHash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Puts the bytes in place of the old file only when all of them were written
// (SafeWriteFile), so a failed build never leaves half a file, and nothing is
// written through a link out of the project folder. Unlike a saved project,
// the site can always be built again: the disk is not waited for.
bool writeWhole(const QString& root, const QString& path, const QByteArray& bytes, QString* error)
{
    return SafeWriteFile(path, {bytes}, siteWrite(root), error);
}

}  // namespace

TWebsiteBuilder::TWebsiteBuilder(const QString& fileDir) : FFileDir(fileDir) {}

bool TWebsiteBuilder::MakeFolder(const QString& path, bool withParents, QString* error)
{
    if (FFolders.contains(path))
        return true;
    // Never the project folder itself (a project folder that has gone is not
    // made again, whatever the caller asks), nor through a link out of it.
    Q_UNUSED(withParents);
    QString refused;
    const bool inside = FolderStaysIn(FFileDir, path, &refused);
    if (!inside || !SafeMakeFolder(FFileDir, path)) {
        // A link out of the project folder says so; any other failure (the
        // project folder gone included) is the folder that could not be made.
        if (error)
            *error = inside || !QFileInfo(FFileDir).isDir() ? websitetexts::FolderError + path : refused;
        return false;
    }
    FFolders.insert(path);
    return true;
}

void TWebsiteBuilder::WriteFailed(const QString& message)
{
    FWriteFailed = true;
    AddNote(websitetexts::NotWritten, message);
}

bool TWebsiteBuilder::CopyFile(const QString& source, const QString& destination)
{
    // Every page copies the same pictures and tables again; within one build
    // the first copy stands for all.
    if (FCopied.value(destination) == source)
        return true;
    const QFileInfo src(source);
    if (!src.isFile())
        return false;
    // A file that is its own copy (a picture kept in the site's image
    // folder) stays as it is, and is never the build's to remove.
    if (src.canonicalFilePath() == QFileInfo(destination).canonicalFilePath()) {
        FSources.insert(src.canonicalFilePath());
        FCopied.insert(destination, source);
        return true;
    }
    QByteArray bytes;
    if (!readSource(source, bytes))
        return false;
    QString error;
    if (!MakeFolder(QFileInfo(destination).absolutePath(), true, &error)) {
        WriteFailed(error);
        return false;
    }
    if (!WriteSiteFile(destination, bytes))
        return false;
    FCopied.insert(destination, source);
    return true;
}

// ---------------------------------------------------------------- the site's files

QString TWebsiteBuilder::ManifestName() { return QStringLiteral(".quillmere-site.json"); }

QString TWebsiteBuilder::SitePath(const QString& path) const
{
    const QString site = QDir::cleanPath(SiteDir()) + QLatin1Char('/');
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(site) && clean.size() > site.size() ? clean.mid(site.size()) : QString();
}

bool TWebsiteBuilder::WriteSiteFile(const QString& path, const QByteArray& bytes)
{
    ReadManifest();
    const QString relative = SitePath(path);
    if (relative.isEmpty() || relative == ManifestName())
        return false;
    QString error;
    if (!writeWhole(FFileDir, path, bytes, &error)) {
        WriteFailed(error);
        return false;
    }
    FWritten.insert(relative, contentHash(bytes));
    return true;
}

bool TWebsiteBuilder::MayPublish(const QString& path, const QString& what)
{
    // A missing file is the site check's to report: its copy fails, and the
    // page refers to it all the same.
    if (!QFileInfo::exists(path))
        return true;
    if (Project().ContainsFile(path)) {
        FSources.insert(QFileInfo(path).canonicalFilePath());
        return true;
    }
    AddNote(websitetexts::OutsideProjectHeader,
            what + QStringLiteral(": ") + QDir::toNativeSeparators(QDir::cleanPath(path)));
    return false;
}

bool TWebsiteBuilder::SideFileOutside(const TWPageObject& area)
{
    const QString path = SideFileSource(&area);
    if (path.isEmpty() || !QFileInfo::exists(path) || Project().ContainsFile(path))
        return false;
    const TWHTMLWindow* page = area.WPage;
    AddNote(websitetexts::OutsideProjectHeader,
            websitetexts::ComponentOnPage(area.WName, page ? page->WName : QString()) + QStringLiteral(": ")
                + QDir::toNativeSeparators(QDir::cleanPath(path)));
    return true;
}

void TWebsiteBuilder::ReadManifest()
{
    if (FManifestRead)
        return;
    FManifestRead = true;
    const QFileInfo info(SiteDir() + QLatin1Char('/') + ManifestName());
    QFile file(info.filePath());
    // Only our own file: a link or a folder of that name is left alone.
    if (info.isSymLink() || !info.isFile() || info.size() > (64 << 20) || !file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject projects = QJsonDocument::fromJson(file.readAll()).object()[QLatin1String("projects")].toObject();
    for (auto p = projects.begin(); p != projects.end(); ++p) {
        QHash<QString, QByteArray>& files = FManifest[p.key()];
        const QJsonObject list = p.value().toObject();
        for (auto f = list.begin(); f != list.end(); ++f)
            files.insert(f.key(), f.value().toString().toLatin1());
    }
}

void TWebsiteBuilder::FinishManifest(bool complete)
{
    ReadManifest();
    const QString key = Project().FileName;
    QHash<QString, QByteArray> mine = FManifest.value(key);
    if (complete) {
        for (auto it = mine.constBegin(); it != mine.constEnd(); ++it) {
            if (FWritten.contains(it.key()))
                continue;
            // Another project of the same folder may have written it since.
            bool other = false;
            for (auto p = FManifest.constBegin(); p != FManifest.constEnd() && !other; ++p)
                other = p.key() != key && p.value().contains(it.key());
            if (!other)
                RemoveStaleFile(it.key(), it.value());
        }
        mine = FWritten;
    } else {
        // Pages not built this time keep the files of the last build.
        for (auto it = FWritten.constBegin(); it != FWritten.constEnd(); ++it)
            mine.insert(it.key(), it.value());
    }
    FManifest[key] = mine;
    if (!QFileInfo(SiteDir()).isDir())
        return;
    QJsonObject projects;
    for (auto p = FManifest.constBegin(); p != FManifest.constEnd(); ++p) {
        QJsonObject files;
        for (auto f = p.value().constBegin(); f != p.value().constEnd(); ++f)
            files.insert(f.key(), QString::fromLatin1(f.value()));
        if (!files.isEmpty())
            projects.insert(p.key(), files);
    }
    const QString path = SiteDir() + QLatin1Char('/') + ManifestName();
    if (QFileInfo(path).isSymLink())
        return;
    QString error;
    if (!writeWhole(FFileDir, path, QJsonDocument(QJsonObject{{QStringLiteral("projects"), projects}}).toJson(), &error))
        WriteFailed(error);
}

void TWebsiteBuilder::RemoveStaleFile(const QString& relative, const QByteArray& hash)
{
    const QString clean = QDir::cleanPath(relative);
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..")
        || clean.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(clean) || clean == ManifestName())
        return;
    const QString site = QDir::cleanPath(SiteDir());
    if (QFileInfo(site).isSymLink())
        return;
    // Every folder on the way is a real folder of the site, not a link that
    // leads elsewhere.
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString path = site;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        const QFileInfo folder(path);
        if (folder.isSymLink() || !folder.isDir())
            return;
    }
    path += QLatin1Char('/') + parts.last();
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || FSources.contains(info.canonicalFilePath()))
        return;
    // A file changed since (or put there by the user) is not the build's.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || contentHash(file.readAll()) != hash)
        return;
    file.close();
    if (!file.remove())
        return;
    // The folders the file leaves empty go too (the site folder stays).
    for (qsizetype n = parts.size() - 1; n > 0; --n)
        if (!QDir().rmdir(site + QLatin1Char('/') + parts.mid(0, n).join(QLatin1Char('/'))))
            break;
}

QString TWebsiteBuilder::ImageCopyName(const QString& source, const QString& bareName)
{
    const QString key = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    if (const auto it = FImageNames.constFind(key); it != FImageNames.constEnd())
        return *it;
    const QFileInfo bare(bareName);
    const QString base = bare.completeBaseName();
    const QString suffix = bare.suffix().isEmpty() ? QString() : QLatin1Char('.') + bare.suffix();
    QString name = bareName;
    for (int n = 2; FImageSources.contains(name.toLower()); ++n)
        name = base + QLatin1Char('_') + QString::number(n) + suffix;
    FImageNames.insert(key, name);
    FImageSources.insert(name.toLower(), key);
    return name;
}

QString TWebsiteBuilder::SiteDir() const { return FFileDir + QLatin1String("/website"); }

bool TWebsiteBuilder::FirstOnPage(const QString& flag)
{
    if (FPageFlags.contains(flag))
        return false;
    FPageFlags.insert(flag);
    return true;
}

void TWebsiteBuilder::ResetPage()
{
    FPageFlags.clear();
    HTMLLines.Clear();
    PageStyleLines.Clear();
    ComponentStyleLines.Clear();
    VarLines.Clear();
    FunctionLines.Clear();
    HeadScriptLines.Clear();
    CopyList.clear();
    SourceCallbackBlocks.clear();
    SourceQueryCalls.Clear();
    LastCallbackLines.Clear();
    LastCallbackTailLines.Clear();
    HeadInsertIndex = 0;
    BodyLineIndex = 0;
}

void TWebsiteBuilder::AppendHead(const TWHTMLWindow& page)
{
    const QString& name = page.WName;
    TLineList& h = HTMLLines;
    h.Add("<!DOCTYPE html>");
    h.Add("<html>");
    h.Add();
    h.Add("<head>");
    h.Add("<meta charset=\"UTF-8\" />");
    h.Add("<link rel=\"stylesheet\" type=\"text/css\" href=\"css/", name, ".css\">");
    HeadInsertIndex = h.Count();
    h.Add("<script src=\"javascript/", name, ".js\" type=\"text/javascript\"></script>");
    // The header texts are plain text: the title an element's text, the
    // others attribute values.
    h.Add("<title>", EscapeHTML(page.CombinedTitle()), "</title>");
    h.Add("<meta name=\"Description\" content=\"", EscapeAttribute(page.CombinedDescription()), "\">");
    h.Add("<meta name=\"author\" content=\"", EscapeAttribute(page.CombinedAuthor()), "\">");
    h.Add("<meta name=\"keywords\" content=\"", EscapeAttribute(page.CombinedKeywords().join(QLatin1String(", "))),
          "\">");
    h.Add("<meta http-equiv=\"expires\" content=\"", page.WExpireSeconds, "\">");
    if (!(page.WRobotsFollow && page.WRobotsIndex)) {
        const char* value = page.WRobotsFollow ? "noindex" : page.WRobotsIndex ? "nofollow" : "nofollow, noindex";
        h.Add("<meta name=\"robots\" content=\"", value, "\">");
    }
    h.Add("</head>");
    h.Add();
    BodyLineIndex = h.Count();
    h.Add("<body>");
    h.Add();
}

void TWebsiteBuilder::GeneratePage(TWHTMLWindow& page)
{
    ResetPage();
    VarLines.Add();
    AppendHead(page);

    const QString menuItem = page.WDataMenuItem ? page.WDataMenuItem->WName : QString();
    VarLines.Insert(0, "var ActiveDataMenuItem = \"", EscapeScriptString(menuItem), "\";");

    EmitChildren(page);

    HTMLLines.Add();
    HTMLLines.Add("</body>");
    HTMLLines.Add("</html>");

    PageStyleLines.Add("body {");
    PageStyleLines.Add("color:", TCSSColor{page.WTextColor}, ';');
    AppendBackgroundLine(PageStyleLines, page.WBGColor);
    PageStyleLines.Add("}");
    PageStyleLines.Add();
    PageStyleLines.Add();

    if (page.WDataMenuItem)
        if (TPageHook hook = PageHooks().EditParameters)
            hook(*this, page);

    if (!SourceCallbackBlocks.isEmpty())
        AssembleDataChain();
}

void TWebsiteBuilder::AssembleDataChain()
{
    HTMLLines.Replace(BodyLineIndex, "<body onLoad=\"onloadFunction()\">");
    const int count = int(SourceCallbackBlocks.size());
    for (int i = 0; i < count; ++i) {
        TLineList& block = SourceCallbackBlocks[i];
        // Each callback starts the next source's query; the last one fills the views.
        const int closing = qMax(0, block.Count() - 1);
        if (i + 1 < count) {
            if (i + 1 < SourceQueryCalls.Count())
                block.Insert(closing, "  ", SourceQueryCalls.Utf8At(i + 1));
        } else if (!LastCallbackLines.IsEmpty()) {
            block.Insert(closing, "  lastCallback();");
        }
        FunctionLines.AddLines(block);
        FunctionLines.Add();
    }
    if (!LastCallbackLines.IsEmpty()) {
        FunctionLines.Add("function lastCallback() {");
        FunctionLines.AddLines(LastCallbackLines);
        FunctionLines.AddLines(LastCallbackTailLines);
        FunctionLines.Add("}");
    }
    FunctionLines.Add();
    FunctionLines.Add("function onloadFunction()\t{");
    FunctionLines.Add("  tabloq.tablePath = \"tqf/\";");
    if (!SourceQueryCalls.IsEmpty())
        FunctionLines.Add("  ", SourceQueryCalls.Utf8At(0));
    FunctionLines.Add("}");
}

void TWebsiteBuilder::EmitChildren(TWObject& owner)
{
    const QList<TWPageObject*>* children = IncludedComponentsOf(&owner);
    if (!children)
        return;
    // A copy: an emitter must not see the list change under it.
    const QList<TWPageObject*> list = *children;
    for (TWPageObject* comp : list)
        EmitComponent(*comp);
}

void TWebsiteBuilder::EmitComponent(TWPageObject& comp)
{
    if (TEmitter emit = EmitterFor(comp.WOType))
        emit(*this, comp);
    HTMLLines.Add();
}

bool TWebsiteBuilder::WritePageFiles(const TWHTMLWindow& page)
{
    const QString site = SiteDir();
    const QString& name = page.WName;
    static const TLineList oneEmptyLine{""};
    // The site folder and its two sub-folders are made one level at a time:
    // a project folder that has gone is not made again.
    auto folder = [this](const QString& path) {
        QString error;
        if (MakeFolder(path, false, &error))
            return true;
        Host().ShowMessage(error);
        return false;
    };
    // A file that could not be written is said at the end of the build.
    auto write = [this](const QString& path, std::initializer_list<const TLineList*> parts) {
        return WriteSiteFile(path, joinLines(parts));
    };
    const QString cssDir = site + QLatin1String("/css");
    const QString jsDir = site + QLatin1String("/javascript");
    if (!folder(site) || !write(site + QLatin1Char('/') + name + QLatin1String(".htm"), {&HTMLLines})
        || !folder(cssDir)
        || !write(cssDir + QLatin1Char('/') + name + QLatin1String(".css"), {&PageStyleLines, &ComponentStyleLines})
        || !folder(jsDir)
        || !write(jsDir + QLatin1Char('/') + name + QLatin1String(".js"), {&VarLines, &oneEmptyLine, &FunctionLines}))
        return false;
    // A missing source is not reported: the page refers to the file all the
    // same. A copy that could not be written is.
    for (const TCopyEntry& entry : CopyList) {
        const bool fresh = FCopied.value(entry.Destination) != entry.Source;
        if (!CopyFile(entry.Source, entry.Destination) || !fresh || !entry.TableScript)
            continue;
        QString text;
        if (ReadTableFileText(entry.Source, text))
            WriteSiteFile(entry.Destination + QLatin1String(".js"),
                          TableScriptText(QFileInfo(entry.Source).fileName(), text).toLatin1());
    }
    return true;
}

bool TWebsiteBuilder::BuildPage(TWHTMLWindow& page)
{
    GeneratePage(page);
    for (int i = 0; i < HeadScriptLines.Count(); ++i)
        HTMLLines.Insert(HeadInsertIndex + i, HeadScriptLines.Utf8At(i));
    return WritePageFiles(page);
}

bool TWebsiteBuilder::BuildProject()
{
    const TPrjInfo& prj = Project();
    TProjectDocuments documents;
    QList<TWHTMLWindow*> pages;
    for (const TInfoList::Line& line : prj.PageInfoList)
        if (TWHTMLWindow* page = documents.Get(false, line.Name))
            pages.append(page);
    // The data-menu trees first: a menu on any page links to the records of
    // these pages.
    if (TPageHook hook = PageHooks().BuildMenuData)
        for (TWHTMLWindow* page : pages)
            if (page->WDataMenuItem)
                hook(*this, *page);
    bool ok = true;
    QStringList skipped;
    for (TWHTMLWindow* page : pages) {
        // A page that is not what the user made would replace the good files
        // of its last build.
        if (!page->LoadedCompletely()) {
            skipped.append(page->WName);
            continue;
        }
        if (!BuildPage(*page)) {
            ok = false;
            break;
        }
        ++FPagesBuilt;
        documents.Release(page);
    }
    FinishManifest(ok && skipped.isEmpty());
    if (!FNotes.isEmpty())
        Host().ShowMessage(websitetexts::PagesBuilt(FPagesBuilt) + QStringLiteral("\r\n\r\n") + NotesText());
    if (FWriteFailed)
        ok = false;
    if (!skipped.isEmpty()) {
        Host().ShowMessage(websitetexts::PagesNotBuilt(skipped));
        ok = false;
    }
    return ok;
}

void TWebsiteBuilder::AddNote(const QString& header, const QString& line)
{
    for (auto& [h, lines] : FNotes) {
        if (h == header) {
            if (!lines.contains(line))
                lines.append(line);
            return;
        }
    }
    FNotes.append({header, QStringList{line}});
}

QString TWebsiteBuilder::NotesText() const
{
    QStringList parts;
    for (const auto& [header, lines] : FNotes)
        parts.append(header + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")));
    return parts.join(QStringLiteral("\r\n\r\n"));
}

bool BuildWebsite(bool commitInspector, int* pagesBuilt)
{
    TPrjInfo& prj = Project();
    if (pagesBuilt)
        *pagesBuilt = 0;
    if (commitInspector && prj.ActPageObject) {
        TWHTMLWindow* doc = prj.ActPageObject;
        TWObject* shown = doc->ActPageComponent ? doc->ActPageComponent : doc;
        shown->GetValueEditorItem();
    }
    if (prj.FileDir.isEmpty() || prj.FileName.isEmpty()) {
        Host().ShowMessage(websitetexts::SaveProjectFirst);
        return false;
    }
    Host().SetBusy(true);
    TWebsiteBuilder builder(prj.FileDir);
    const bool ok = builder.BuildProject();
    Host().SetBusy(false);
    if (pagesBuilt)
        *pagesBuilt = builder.PagesBuilt();
    return ok;
}

bool BuildProjectWebsite(QString* sitePath, int* pagesBuilt)
{
    const bool ok = BuildWebsite(false, pagesBuilt);
    if (sitePath)
        *sitePath = Project().FileDir.isEmpty() ? QString() : Project().FileDir + QLatin1String("/website");
    return ok;
}

QString PreviewPageName()
{
    const TPrjInfo& prj = Project();
    if (prj.ActPageObject && !prj.ActPageObject->IsTemplate())
        return prj.ActPageObject->WName;
    return StartPageName();
}

QString StartPageName()
{
    const TPrjInfo& prj = Project();
    if (prj.PageInfoList.IsEmpty())
        return QString();
    // "Startseite" is the name a new project gives its first page.
    for (const char* wanted : {"index", "home", "Startseite"})
        for (const TInfoList::Line& line : prj.PageInfoList)
            if (line.Name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
                return line.Name;
    return prj.PageInfoList[0].Name;
}

void PreviewInBrowser()
{
    const QString name = PreviewPageName();
    if (name.isEmpty())
        return;
    QString path = Project().FileDir + QLatin1String("/website/") + name + QLatin1String(".htm");
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!Host().OpenUrl(QUrl::fromLocalFile(path).toString()))
        Host().ShowMessage(websitetexts::OpenError);
}

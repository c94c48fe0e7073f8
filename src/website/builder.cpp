#include "website/builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "base/helpers.h"
#include "base/host.h"
#include "base/safefile.h"
#include "data/tablefile.h"
#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "website/emitrules.h"
#include "website/emitters.h"
#include "website/websitetexts.h"

namespace {

TFileWrite siteWrite(const QString& root)
{
    TFileWrite how;
    how.Root = root;
    how.Durable = false;
    return how;
}

// Writes the parts one after the other as UTF-8 with a byte-order mark, every
// line ended by CR LF. The text replaces the old file only when all of it was
// written (SafeWriteFile), so a failed build never leaves half a page, and
// nothing is written through a link out of the project folder. Unlike a saved
// project, the site can always be built again: the disk is not waited for.
bool writeLines(const QString& root, const QString& path, std::initializer_list<const TLineList*> parts)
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
    QString error;
    if (!SafeWriteFile(path, {bytes}, siteWrite(root), &error)) {
        Host().ShowMessage(error);
        return false;
    }
    return true;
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
    QString error;
    if (!MakeFolder(QFileInfo(destination).absolutePath(), true, &error)) {
        WriteFailed(error);
        return false;
    }
    // Writing the old copy of a file that is its own copy would be no copy.
    if (src.canonicalFilePath() != QFileInfo(destination).canonicalFilePath()) {
        QByteArray bytes;
        if (SafeReadFile(source, bytes) != TFileRead::Ok)
            return false;
        if (!SafeWriteFile(destination, {bytes}, siteWrite(FFileDir), &error)) {
            WriteFailed(error);
            return false;
        }
    }
    FCopied.insert(destination, source);
    return true;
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
    const QString cssDir = site + QLatin1String("/css");
    const QString jsDir = site + QLatin1String("/javascript");
    if (!folder(site) || !writeLines(FFileDir, site + QLatin1Char('/') + name + QLatin1String(".htm"), {&HTMLLines})
        || !folder(cssDir)
        || !writeLines(FFileDir, cssDir + QLatin1Char('/') + name + QLatin1String(".css"), {&PageStyleLines, &ComponentStyleLines})
        || !folder(jsDir)
        || !writeLines(FFileDir, jsDir + QLatin1Char('/') + name + QLatin1String(".js"), {&VarLines, &oneEmptyLine, &FunctionLines}))
        return false;
    // A missing source is not reported: the page refers to the file all the
    // same. A copy that could not be written is.
    for (const TCopyEntry& entry : CopyList) {
        const bool fresh = FCopied.value(entry.Destination) != entry.Source;
        QString error;
        if (CopyFile(entry.Source, entry.Destination) && fresh && entry.TableScript &&
            !WriteTableScript(entry.Source, entry.Destination + QLatin1String(".js"), siteWrite(FFileDir), &error) &&
            !error.isEmpty())
            WriteFailed(error);
    }
    return true;
}

bool TWebsiteBuilder::BuildPages(const QList<TWHTMLWindow*>& pages)
{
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
        GeneratePage(*page);
        for (int i = 0; i < HeadScriptLines.Count(); ++i)
            HTMLLines.Insert(HeadInsertIndex + i, HeadScriptLines.Utf8At(i));
        if (!WritePageFiles(*page)) {
            ok = false;
            break;
        }
    }
    if (!FNotes.isEmpty())
        Host().ShowMessage(NotesText());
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

bool BuildWebsite(bool commitInspector)
{
    TPrjInfo& prj = Project();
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
    const QList<TWHTMLWindow*> pages(prj.PageList.begin(), prj.PageList.end());
    const bool ok = builder.BuildPages(pages);
    Host().SetBusy(false);
    return ok;
}

bool BuildProjectWebsite(QString* sitePath)
{
    const bool ok = BuildWebsite(false);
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

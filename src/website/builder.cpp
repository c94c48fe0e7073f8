#include "website/builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "model/helpers.h"
#include "model/host.h"
#include "model/inspector.h"
#include "pages/htmlwindow.h"
#include "persist/prjinfo.h"
#include "website/emitrules.h"
#include "website/emitters.h"
#include "website/websitetexts.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Writes the parts one after the other as UTF-8 with a byte-order mark, every
// line ended by CR LF. The file is replaced only when all of it was written.
bool writeLines(const QString& path, std::initializer_list<const QStringList*> parts)
{
    QString text;
    qsizetype size = 0;
    for (const QStringList* part : parts)
        for (const QString& line : *part)
            size += line.size() + 2;
    text.reserve(size);
    for (const QStringList* part : parts) {
        for (const QString& line : *part) {
            text += line;
            text += CRLF;
        }
    }
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Host().ShowMessage(websitetexts::FileError + path);
        return false;
    }
    return true;
}

// Makes one folder level; its parent must exist.
bool ensureFolder(const QString& path)
{
    if (QDir(path).exists() || QDir().mkdir(path))
        return true;
    Host().ShowMessage(websitetexts::FolderError + path);
    return false;
}

void copyReplacing(const TCopyEntry& entry)
{
    const QString folder = QFileInfo(entry.Destination).absolutePath();
    QDir().mkpath(folder);
    if (QFileInfo(entry.Source).canonicalFilePath() == QFileInfo(entry.Destination).canonicalFilePath())
        return;
    QFile::remove(entry.Destination);
    QFile::copy(entry.Source, entry.Destination);
}

}  // namespace

TWebsiteBuilder::TWebsiteBuilder(const QString& fileDir) : FFileDir(fileDir) {}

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
    HTMLLines.clear();
    PageStyleLines.clear();
    ComponentStyleLines.clear();
    VarLines.clear();
    FunctionLines.clear();
    HeadScriptLines.clear();
    CopyList.clear();
    SourceCallbackBlocks.clear();
    SourceQueryCalls.clear();
    LastCallbackLines.clear();
    LastCallbackTailLines.clear();
    HeadInsertIndex = 0;
    BodyLineIndex = 0;
}

void TWebsiteBuilder::AppendHead(const TWHTMLWindow& page)
{
    const QString& name = page.WName;
    QStringList& h = HTMLLines;
    h.append(QStringLiteral("<!DOCTYPE html>"));
    h.append(QStringLiteral("<html>"));
    h.append(QString());
    h.append(QStringLiteral("<head>"));
    h.append(QStringLiteral("<meta charset=\"UTF-8\" />"));
    h.append(QLatin1String("<link rel=\"stylesheet\" type=\"text/css\" href=\"css/") + name + QLatin1String(".css\">"));
    HeadInsertIndex = int(h.size());
    h.append(QLatin1String("<script src=\"javascript/") + name + QLatin1String(".js\" type=\"text/javascript\"></script>"));
    // The header texts are the user's own markup and go in as they are.
    h.append(QLatin1String("<title>") + page.CombinedTitle() + QLatin1String("</title>"));
    h.append(QLatin1String("<meta name=\"Description\" content=\"") + page.CombinedDescription() + QLatin1String("\">"));
    h.append(QLatin1String("<meta name=\"author\" content=\"") + page.CombinedAuthor() + QLatin1String("\">"));
    h.append(QLatin1String("<meta name=\"keywords\" content=\"") + page.CombinedKeywords().join(QLatin1String(", "))
             + QLatin1String("\">"));
    h.append(QLatin1String("<meta http-equiv=\"expires\" content=\"") + QString::number(page.WExpireSeconds)
             + QLatin1String("\">"));
    if (!(page.WRobotsFollow && page.WRobotsIndex)) {
        const QString value = page.WRobotsFollow ? QStringLiteral("noindex")
                              : page.WRobotsIndex ? QStringLiteral("nofollow")
                                                  : QStringLiteral("nofollow, noindex");
        h.append(QLatin1String("<meta name=\"robots\" content=\"") + value + QLatin1String("\">"));
    }
    h.append(QStringLiteral("</head>"));
    h.append(QString());
    BodyLineIndex = int(h.size());
    h.append(QStringLiteral("<body>"));
    h.append(QString());
}

void TWebsiteBuilder::GeneratePage(TWHTMLWindow& page)
{
    ResetPage();
    VarLines.append(QString());
    AppendHead(page);

    const QString menuItem = page.WDataMenuItem ? page.WDataMenuItem->WName : QString();
    VarLines.prepend(QLatin1String("var ActiveDataMenuItem = \"") + menuItem + QLatin1String("\";"));

    EmitChildren(page);

    HTMLLines.append(QString());
    HTMLLines.append(QStringLiteral("</body>"));
    HTMLLines.append(QStringLiteral("</html>"));

    PageStyleLines.append(QStringLiteral("body {"));
    PageStyleLines.append(QLatin1String("color:") + CSSColor(page.WTextColor) + QLatin1Char(';'));
    PageStyleLines.append(BackgroundLine(page.WBGColor));
    PageStyleLines.append(QStringLiteral("}"));
    PageStyleLines.append(QString());
    PageStyleLines.append(QString());

    if (page.WDataMenuItem)
        if (TPageHook hook = PageHooks().EditParameters)
            hook(*this, page);

    if (!SourceCallbackBlocks.isEmpty())
        AssembleDataChain();
}

void TWebsiteBuilder::AssembleDataChain()
{
    HTMLLines[BodyLineIndex] = QStringLiteral("<body onLoad=\"onloadFunction()\">");
    const int count = int(SourceCallbackBlocks.size());
    for (int i = 0; i < count; ++i) {
        QStringList block = SourceCallbackBlocks[i];
        // Each callback starts the next source's query; the last one fills the views.
        QString next;
        if (i + 1 < count)
            next = i + 1 < SourceQueryCalls.size() ? QLatin1String("  ") + SourceQueryCalls[i + 1] : QString();
        else if (!LastCallbackLines.isEmpty())
            next = QStringLiteral("  lastCallback();");
        if (!next.isEmpty())
            block.insert(qMax(0, int(block.size()) - 1), next);
        FunctionLines += block;
        FunctionLines.append(QString());
    }
    if (!LastCallbackLines.isEmpty()) {
        FunctionLines.append(QStringLiteral("function lastCallback() {"));
        FunctionLines += LastCallbackLines;
        FunctionLines += LastCallbackTailLines;
        FunctionLines.append(QStringLiteral("}"));
    }
    FunctionLines.append(QString());
    FunctionLines.append(QStringLiteral("function onloadFunction()\t{"));
    FunctionLines.append(QStringLiteral("  tabloq.tablePath = \"tqf/\";"));
    if (!SourceQueryCalls.isEmpty())
        FunctionLines.append(QLatin1String("  ") + SourceQueryCalls.first());
    FunctionLines.append(QStringLiteral("}"));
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
    HTMLLines.append(QString());
}

bool TWebsiteBuilder::WritePageFiles(const TWHTMLWindow& page)
{
    const QString site = SiteDir();
    const QString& name = page.WName;
    static const QStringList oneEmptyLine{QString()};

    if (!ensureFolder(site) || !writeLines(site + QLatin1Char('/') + name + QLatin1String(".htm"), {&HTMLLines}))
        return false;
    const QString cssDir = site + QLatin1String("/css");
    if (!ensureFolder(cssDir)
        || !writeLines(cssDir + QLatin1Char('/') + name + QLatin1String(".css"), {&PageStyleLines, &ComponentStyleLines}))
        return false;
    const QString jsDir = site + QLatin1String("/javascript");
    if (!ensureFolder(jsDir)
        || !writeLines(jsDir + QLatin1Char('/') + name + QLatin1String(".js"), {&VarLines, &oneEmptyLine, &FunctionLines}))
        return false;
    // Copy failures are not reported: the page refers to the file all the same.
    for (const TCopyEntry& entry : CopyList)
        copyReplacing(entry);
    return true;
}

bool TWebsiteBuilder::BuildPages(const QList<TWHTMLWindow*>& pages)
{
    if (TPageHook hook = PageHooks().BuildMenuData)
        for (TWHTMLWindow* page : pages)
            if (page->WDataMenuItem)
                hook(*this, *page);
    for (TWHTMLWindow* page : pages) {
        GeneratePage(*page);
        for (int i = 0; i < HeadScriptLines.size(); ++i)
            HTMLLines.insert(HeadInsertIndex + i, HeadScriptLines[i]);
        if (!WritePageFiles(*page))
            return false;
    }
    return true;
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

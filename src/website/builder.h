#pragma once
// The web-site generator: one builder holds the line lists of the page being
// generated, visits its components and writes the page's three files under
// the project folder's "website" folder.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "website/linelist.h"

class TWHTMLWindow;
class TWObject;
class TWPageObject;

// A file copied after the page is written (table files, the query library).
struct TCopyEntry {
    QString Source;
    QString Destination;
    // A table file: the companion script that a page opened from disk reads
    // instead of the table is written beside the copy.
    bool TableScript = false;
};

// A node of a data-menu tree: an inner node's lines are key values, each with
// the child node of that value; a leaf holds pairs of lines, menu text and
// parameter value.
struct TMenuDataNode {
    QStringList Lines;
    std::vector<std::unique_ptr<TMenuDataNode>> Children;
};

class TWebsiteBuilder {
public:
    // fileDir: the project folder the "website" folder is made in.
    explicit TWebsiteBuilder(const QString& fileDir);

    // The lists of the page being generated, emptied at the start of every page.
    TLineList HTMLLines;
    TLineList PageStyleLines;
    TLineList ComponentStyleLines;
    TLineList VarLines;
    TLineList FunctionLines;
    TLineList HeadScriptLines;
    QList<TCopyEntry> CopyList;
    QList<TLineList> SourceCallbackBlocks;
    TLineList SourceQueryCalls;
    TLineList LastCallbackLines;
    TLineList LastCallbackTailLines;
    // Where the head script lines go in, and the body start tag.
    int HeadInsertIndex = 0;
    int BodyLineIndex = 0;

    // Built once per build, before the pages: page name "=" first data field → tree.
    std::map<QString, std::unique_ptr<TMenuDataNode>> MenuDataTable;

    const QString& FileDir() const { return FFileDir; }
    // FileDir + "/website".
    QString SiteDir() const;

    // Shared declarations and functions go into a page once: true the first
    // time a flag is asked for on the current page.
    bool FirstOnPage(const QString& flag);

    // Makes a folder (and its missing parents when asked) inside the project
    // folder, never the project folder itself nor through a link out of it;
    // folders made or found once are not looked at again during the build.
    // error: the message (left alone when it was made).
    bool MakeFolder(const QString& path, bool withParents, QString* error = nullptr);
    // Copies a file over an older copy, making the folders it needs. A source
    // that is missing is the caller's to ignore; a copy that could not be
    // written is reported (WriteFailed).
    bool CopyFile(const QString& source, const QString& destination);
    // Writes a file of the site (below SiteDir) as a whole: the bytes go to a
    // side file first and replace the old file only when all of them were
    // written. Every file the build writes goes through here and is noted in
    // the site's manifest. False (and nothing changed) when it failed; the
    // failure is noted (WriteFailed).
    bool WriteSiteFile(const QString& path, const QByteArray& bytes);
    // Whether a file a component names may go into the site: not when it
    // lies outside the project folder (what reading it through a link
    // reaches counts). Such a file is noted for the end of the build (what:
    // the component and its page, as the note names them). A missing file
    // may: its copy fails.
    bool MayPublish(const QString& path, const QString& what);
    // The file a rich-text area's content was read from, when it lies
    // outside the project folder: its content stays out of the site.
    bool SideFileOutside(const TWPageObject& area);
    // A file or folder of the site could not be written: said at the end of
    // the build, which then fails.
    void WriteFailed(const QString& message);
    // The name a picture gets in the site's image folder: its own bare name,
    // or, when another file of that name (letter case ignored, as some file
    // systems do) went there in this build, the name with "_2", "_3" ...
    // before its extension. The same source keeps its name for the build.
    QString ImageCopyName(const QString& source, const QString& bareName);

    // Fills the line lists for one page.
    void GeneratePage(TWHTMLWindow& page);
    // Writes the page's three files and performs the copy list. On a folder or
    // file that cannot be made the message is shown and false returned.
    bool WritePageFiles(const TWHTMLWindow& page);
    // The components a page or a form holds directly, in list order.
    void EmitChildren(TWObject& owner);
    void EmitComponent(TWPageObject& comp);

    // Builds every page of the project in the order the project lists them:
    // the open ones as the editor holds them, the others read from their
    // files for the build. Stops at the first page that cannot be written.
    // The notes gathered meanwhile are shown as one message at the end.
    bool BuildProject();
    // The pages written by this build.
    int PagesBuilt() const { return FPagesBuilt; }

    // Something the user should know about the built site (a link to a page
    // the project no longer has): one line under its header, each line once.
    void AddNote(const QString& header, const QString& line);
    // The notes as the message shows them; empty when there are none.
    QString NotesText() const;

    // The file in the site folder that lists what the builds of each
    // project wrote there (relative paths and a hash of each file's content).
    static QString ManifestName();

private:
    void ResetPage();
    // Builds one page and writes its files; false when writing failed.
    bool BuildPage(TWHTMLWindow& page);
    void BuildMenuDataOf(TWHTMLWindow& page);
    // The site's manifest: read before the first file is written, and
    // written at the end. After a complete build the files an earlier build
    // of this project wrote and this one did not are removed, when they are
    // still as that build wrote them; after an incomplete one they stay
    // listed.
    void ReadManifest();
    void FinishManifest(bool complete);
    // Removes a file an earlier build wrote (path relative to the site
    // folder) and the folders it leaves empty; never a file changed since,
    // and nothing behind a symbolic link.
    void RemoveStaleFile(const QString& relative, const QByteArray& hash);
    // The relative path of a file below the site folder, or empty when the
    // path leads elsewhere.
    QString SitePath(const QString& path) const;
    void AppendHead(const TWHTMLWindow& page);
    // Chains the data sources' queries through their callbacks.
    void AssembleDataChain();

    QString FFileDir;
    QSet<QString> FPageFlags;
    QHash<QString, QString> FCopied;  // destination → source, this build
    QSet<QString> FFolders;           // folders known to exist
    QList<QPair<QString, QStringList>> FNotes;
    bool FWriteFailed = false;
    QHash<QString, QString> FImageNames;    // source → its name in the image folder
    QHash<QString, QString> FImageSources;  // name (lower case) → source
    int FPagesBuilt = 0;
    // Site files: relative path → hash of the content, as this build wrote
    // them, and as the manifest lists them for every project.
    QHash<QString, QByteArray> FWritten;
    QHash<QString, QHash<QString, QByteArray>> FManifest;
    QSet<QString> FSources;  // the files this build took from the project
    bool FManifestRead = false;
};

// Behind "Website erstellen" (commitInspector true: an edit still open in the
// inspector is applied first) and "Website aktualisieren": builds every page
// of the project, open or not. Changes nothing in the project. False when
// nothing or not everything was written; pagesBuilt receives the number of
// pages written.
bool BuildWebsite(bool commitInspector, int* pagesBuilt = nullptr);
// The headless build of the open project; sitePath receives the site folder.
bool BuildProjectWebsite(QString* sitePath = nullptr, int* pagesBuilt = nullptr);
// Opens the built page of the active document, or the project's start page,
// with the desktop's browser.
void PreviewInBrowser();
// The page PreviewInBrowser opens; empty when the project has no page.
QString PreviewPageName();
// The page a visitor of the site comes to first: "index", "home" or
// "Startseite" (letter case ignored), else the project's first page.
QString StartPageName();

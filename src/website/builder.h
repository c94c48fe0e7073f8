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

    // Generates and writes every page of the list; stops at the first failure.
    // The notes gathered meanwhile are shown as one message at the end.
    bool BuildPages(const QList<TWHTMLWindow*>& pages);

    // Something the user should know about the built site (a link to a page
    // the project no longer has): one line under its header, each line once.
    void AddNote(const QString& header, const QString& line);
    // The notes as the message shows them; empty when there are none.
    QString NotesText() const;

private:
    void ResetPage();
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
};

// Behind "Website erstellen" (commitInspector true: an edit still open in the
// inspector is applied first) and "Website aktualisieren". Changes nothing in
// the project. False when nothing or not everything was written.
bool BuildWebsite(bool commitInspector);
// The headless build of the open project; sitePath receives the site folder.
bool BuildProjectWebsite(QString* sitePath = nullptr);
// Opens the built page of the active document, or the project's start page,
// with the desktop's browser.
void PreviewInBrowser();
// The page PreviewInBrowser opens; empty when the project has no page.
QString PreviewPageName();
// The page a visitor of the site comes to first: "index", "home" or
// "Startseite" (letter case ignored), else the project's first page.
QString StartPageName();

#pragma once
// The web-site check ("Website prüfen", quillmere-build --check): before a site
// is published it looks for what would be broken or lost on it: links and menu
// entries that lead nowhere, pictures and table files that are missing or
// unreadable, data views without data, texts cut off at design time,
// components outside the page or across a form they do not belong to, forms
// inside forms, and
// pages nobody can reach. Each finding names its page or template and its
// component, so the editor can take the user there.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TWHTMLWindow;

// An error breaks the published site (a file missing, a link leading
// nowhere); a note is worth a look but the site works.
enum class TFindingLevel { Note, Error };

enum class TFindingKind {
    DocumentNotLoaded,
    DeadPageLink,
    DeadFileLink,
    LinkOutsideSite,
    DeadMenuEntry,
    PictureMissing,
    PictureWithoutFile,
    TableFileMissing,
    TableFileDamaged,
    DataSourceIncomplete,
    DataViewWithoutSource,
    ChainWithOtherSource,
    TextDoesNotFit,
    OutsidePage,
    AcrossForm,
    NestedForm,
    PageNotReached,
    FileOutsideProject,
};

struct TSiteFinding {
    TFindingKind Kind = TFindingKind::DocumentNotLoaded;
    TFindingLevel Level = TFindingLevel::Note;
    QString Document;      // the page or template
    bool InTemplate = false;
    QString Component;     // empty: the document itself
    QString Text;          // what is wrong, one German sentence
};

class TSiteCheckReport {
public:
    QList<TSiteFinding> Findings;

    int ErrorCount() const;
    int NoteCount() const;
    bool HasErrors() const { return ErrorCount() > 0; }
    // "Website-Prüfung: 2 Fehler, 1 Hinweis."
    QString Summary() const;
    // One line per finding ("Fehler: Seite Start, Bild1: ..."), then the summary.
    QStringList Lines() const;
};

// What a link of a page leads to, judged as the built site's page in the
// site folder sees it.
struct TLinkTarget {
    enum Kind {
        None,      // no link, or one within the page ("#oben")
        External,  // another site, mail, telephone, an absolute path on the server
        Page,      // "Name.htm" beside the page: a page of the project
        File,      // another file, relative to the site folder
        Local,     // a file on this computer ("C:\...", "file:")
    };
    Kind Type = None;
    QString PageName;  // Page: the page's name
    QString Path;      // File: the path below the site folder, cleaned ("../" may lead out)
};
TLinkTarget ClassifyLink(const QString& href);

// Checks the given pages and templates, which are loaded with their template
// chains. Components taken over from a template are judged on the template.
TSiteCheckReport CheckDocuments(const QList<TWHTMLWindow*>& documents);
// Checks every page and template of the project: the open ones as they are
// in the editor, the others read from their files for the check and freed
// again. Remembers that the project was checked as it is now.
TSiteCheckReport CheckWebsite();

// True when the last check saw the project with every change made since.
bool SiteCheckIsCurrent();

// The two build commands: when the project changed since the last check the
// user is offered to check first; showReport shows the result (the editor's
// check window). Found errors are shown and the build goes on only when the
// user wants it. False when nothing or not everything was built; pagesBuilt
// receives the number of pages written.
bool BuildWebsiteWithCheck(bool commitInspector, const std::function<void(const TSiteCheckReport&)>& showReport,
                           int* pagesBuilt = nullptr);
// The part before the build: true when the build is to go on.
bool OfferCheckBeforeBuild(const std::function<void(const TSiteCheckReport&)>& showReport);

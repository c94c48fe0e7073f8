#pragma once
// The one project of the running program: which pages and templates belong to
// it and where their files are, which are open, which is active, the file
// format, version stamps and whether anything needs saving.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/tjson.h"
#include "pages/publishsettings.h"

class TWHTMLWindow;
class TWHTMLPage;
class TWHTMLTemplate;

struct TPageInfo {
    QString Name;
    QString FileName;
    QString TemplateName;
    QString DataMenuItemName;
    QDateTime LastSave;  // null: never saved
};

// A list of name=value lines with an owned TPageInfo attached to each line.
class TInfoList {
public:
    struct Line {
        QString Name;
        QString Value;
        std::unique_ptr<TPageInfo> Info;
    };

    int Count() const { return int(FLines.size()); }
    bool IsEmpty() const { return FLines.empty(); }
    const Line& operator[](int i) const { return FLines[size_t(i)]; }
    Line& operator[](int i) { return FLines[size_t(i)]; }
    int IndexOfName(const QString& name) const;
    int IndexOfValue(const QString& value) const;
    TPageInfo* InfoOf(const QString& name) const;
    // Appends a line and returns its info.
    TPageInfo* Add(const QString& name, const QString& value, std::unique_ptr<TPageInfo> info);
    // Puts a line back at index (at the end when the list has become shorter).
    TPageInfo* Insert(int index, const QString& name, const QString& value, std::unique_ptr<TPageInfo> info);
    void Remove(int index);
    void Clear() { FLines.clear(); }
    std::vector<Line>::const_iterator begin() const { return FLines.begin(); }
    std::vector<Line>::const_iterator end() const { return FLines.end(); }

private:
    std::vector<Line> FLines;
};

// The page list window: the names of the project's templates and pages.
class TPageListView {
public:
    virtual ~TPageListView() = default;
    virtual void AddName(bool isTemplate, const QString& name) = 0;
    // A name put back where it was (undoing a removal).
    virtual void InsertName(bool isTemplate, int index, const QString& name)
    {
        Q_UNUSED(index);
        AddName(isTemplate, name);
    }
    virtual void RemoveName(bool isTemplate, const QString& name) = 0;
    virtual void RenameName(bool isTemplate, const QString& oldName, const QString& newName) = 0;
    virtual void SelectName(bool isTemplate, const QString& name) = 0;
    virtual void ClearNames() = 0;
};

class TPrjInfo {
public:
    TPrjInfo();
    ~TPrjInfo();
    TPrjInfo(const TPrjInfo&) = delete;
    TPrjInfo& operator=(const TPrjInfo&) = delete;

    TWHTMLWindow* ActPageObject = nullptr;
    QList<TWHTMLTemplate*> TemplateList;  // open templates (not owned here: freed by Clear2/close)
    QList<TWHTMLPage*> PageList;          // open pages
    TInfoList PageInfoList;
    TInfoList TemplateInfoList;
    QString FileDir;   // project folder, no trailing separator
    QString FileName;  // project file name without folder
    bool Modified = false;
    int LastPageID = 0;
    TJSONFileFormat FileFormat = jffJSON;
    bool JavascriptAsAssociativeArray = true;
    bool JavascriptAsObject = true;
    // The decimal separator of the numbers the site's pages show (charts,
    // data tables, data labels): "." or ",", one for every page, in the
    // editor as on the page.
    QChar DecimalSeparator = u'.';
    QString DataStandard;
    QString DataVersion;
    QString ProgName;
    QString ProgVersion;
    bool Beta = false;
    QString LastSave;
    QDateTime LastWebsiteUpdate;  // null stands for 0
    // Where the built site is published to (empty host: not set up yet).
    TPublishSettings Publish;
    // The project's picture ("Symbol"), shown by browsers beside the page's
    // title: absolute or relative to the project folder, empty for none.
    QString IconFile;
    // The project file when entries of it were refused while loading: saving
    // would drop them, so it is never written over.
    QString IncompleteFile;
    TPageListView* ListView = nullptr;  // the page list window, when there is one
    bool Clearing = false;              // Clear2 is freeing the documents
    // Counts every change marked with SetModified, for the life of the program:
    // whatever was computed from the project at one count is outdated at the next.
    quint64 ChangeCount = 0;
    // Told when SetModified changes the project's or a document's flag (the
    // editor marks captions and tabs with unsaved changes).
    std::function<void()> ModifiedChanged;

    // Frees every open document and every entry; the format settings stay.
    void Clear2();
    bool IsFreePageWName(const QString& testname) const { return PageInfoList.IndexOfName(testname) < 0; }
    bool IsFreeTemplateWName(const QString& testname) const { return TemplateInfoList.IndexOfName(testname) < 0; }
    QString GetFreePageWName() const;
    QString GetFreeTemplateWName() const;
    void SetModified(TWHTMLWindow* page, bool newModified);

    TWHTMLPage* OpenPage(const QString& name) const;
    TWHTMLTemplate* OpenTemplate(const QString& name) const;
    // True when some open page or template is modified.
    bool AnyDocumentModified() const;
    // The folder a relative document or data file name is taken from.
    QString AbsolutePath(const QString& fileName) const;
    // True when the file or folder exists and lies inside the project folder
    // once every symbolic link on its way is followed: only such files may
    // go into the web site (a project received from someone else must not
    // publish other files of this computer).
    bool ContainsFile(const QString& path) const;
    // Copies a file from outside into the project's sub-folder (made when
    // missing) and returns its name relative to the project folder: its own
    // name, or, when another file has that name there, the name with "_2",
    // "_3" ... before its extension; a file with the same content is used
    // as it is. Empty when the project was never saved or the copy failed.
    QString CopyIntoProject(const QString& file, const QString& subFolder) const;
    // Copies the named files of a folder from outside into a new folder of
    // the project's sub-folder, named as the folder (with "_2", "_3" ...
    // when that name is taken), and returns that folder relative to the
    // project folder. Empty when the project was never saved or a copy failed.
    QString CopyFolderIntoProject(const QString& folder, const QStringList& names, const QString& subFolder) const;
    // The open templates, then the open pages.
    QList<TWHTMLWindow*> OpenDocuments() const;
    // Removes a document from the open lists (and as the active one); does not free it.
    void Unregister(TWHTMLWindow* doc);

    // The desktop file: FileName with the extension ".dsk", in FileDir.
    // Reading and writing the project and desktop files is the file layer's
    // (persist/projectfile.h).
    QString DesktopFileName() const;
};

TPrjInfo& Project();

#pragma once
// The main window: menus, tool bar, component palette, and every file, project
// and web-site command. The editor, the object inspector and the page list are
// docked around it.

#include <QAction>
#include <QMainWindow>

#include "base/types.h"

class QButtonGroup;
class QLabel;
class QDockWidget;
class QTabWidget;
class QToolButton;
class TAppHost;
class TAppViewFactory;
class TfmEditor;
class TfmObjectinspector;
class TfmPageList;
class TfmSiteCheck;
class TPublishCommand;
class TSiteCheckReport;
class TWHTMLWindow;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    TfmMain();
    ~TfmMain() override;

    TfmEditor* fmEditor;
    TfmObjectinspector* fmObjectinspector;
    TfmPageList* fmPageList;
    QDockWidget* dkEditor;
    QDockWidget* dkObjectinspector;
    QDockWidget* dkPageList;
    QTabWidget* pcPalette;

    QAction* actNewProject;
    QAction* actLoadProject;
    QAction* actNewPage;
    QAction* actNewTemplate;
    QAction* actLoadPage;
    QAction* actLoadTemplate;
    QAction* actSaveProject;
    QAction* actSaveProjectAs;
    QAction* actSavePageOrTemplate;
    QAction* actSavePageOrTemplateAs;
    QAction* actSaveAll;
    QAction* actClose;
    QAction* actCloseAll;
    QAction* actRemoveFromProject;
    QAction* actExitProgram;
    QAction* actViewWebeditor;
    QAction* actViewObjectinspector;
    QAction* actViewPageList;
    QAction* actUpdateWebsite;
    QAction* actBuildWebsite;
    QAction* actCheckWebsite;
    QAction* actBrowse;
    QAction* actProjectOptions;
    QAction* actPublishSettings;
    QAction* actPublishWebsite;
    QAction* actHandbook;
    QAction* actAbout;
    QAction* actWebsite;
    QAction* actUndo;
    QAction* actRedo;
    QAction* actDelete;

    // Opens a project file given on the command line.
    bool OpenProjectFile(const QString& path);
    // The palette button of a kind (tests arm creation through it).
    QToolButton* PaletteButton(TWebObjectType kind) const;
    // Creates a new page or template, shown in a new tab.
    TWHTMLWindow* NewDocument(bool isTemplate);
    // Captions and enabled states from the project's current state.
    void UpdateState();
    // A note in the status bar that stays until the next one (links open with the desktop).
    QLabel* lbStatusNote;
    void ShowStatusNote(const QString& html);
    // The end of "Website erstellen" (update: "Website aktualisieren"): pages
    // built, how long it took, and the site folder as a link.
    void ReportBuild(bool update, int pages, qint64 ms);
    // The window of "Website prüfen" (made at the first check).
    TfmSiteCheck* fmSiteCheck = nullptr;
    void ShowSiteCheck(const TSiteCheckReport& report);
    // "Website veröffentlichen" and its settings.
    TPublishCommand* Publisher = nullptr;
    // With no project open: offers the recovery copies of a new project that
    // was never saved when the program ended, and restores it as a new project.
    void OfferUnsavedProject();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreatePalette();
    void CreatePublishActions();
    void SetCaption();
    void CommitInspector();
    void CheckWebsiteCommand();
    void CreateTableCommands();
    TWHTMLWindow* ActiveDocument() const;
    void OpenHandbook();
    void OpenMakerSite(const QString& key, const QString& fallback);

    TAppHost* FHost;
    TAppViewFactory* FViewFactory;
    QButtonGroup* FPaletteGroup;
    bool FProjectOpen = false;
    bool FNewProject = false;
    bool FCaptionPending = false;
};

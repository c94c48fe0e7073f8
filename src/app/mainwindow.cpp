/*
 * Builds the main window, which joins the editor, the object inspector and the page list and runs
 * the project-level commands. The constructor installs the host and view factory, creates the
 * three docks, then the actions, publish actions, menus and palette in that order, because menus
 * and toolbars add actions that must already exist, and table commands last, because they look up
 * the finished project menu. Commands commit the inspector's open edit before they save, build or
 * close, then set FProjectOpen and FNewProject, the caption and UpdateState, which enables actions
 * from those flags, the open tabs and the project's page lists.
 */
#include "app/mainwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUrl>

#include "app/apphost.h"
#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/doctab.h"
#include "app/editorwindow.h"
#include "app/icons.h"
#include "app/inspectorwindow.h"
#include "app/pagelistwindow.h"
#include "app/publishcommand.h"
#include "app/sitecheckwindow.h"
#include "app/tabledialogs.h"
#include "app/tablewindow.h"
#include "app/views.h"
#include "base/host.h"
#include "data/datacomponents.h"
#include "model/inspector.h"
#include "model/proginfo.h"
#include "pages/componentfactory.h"
#include "pages/designsurface.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "pages/undo.h"
#include "persist/projectfile.h"
#include "persist/recovery.h"
#include "publish/projectpublish.h"
#include "website/builder.h"
#include "website/emitters.h"
#include "website/sitecheck.h"
#include "website/websitetexts.h"

namespace {
// Fallback addresses for OpenMakerSite, used when the settings hold no value under its key.
const QString DefaultSite = QStringLiteral("https://www.quillmere.example/");
const QString DefaultContact = QStringLiteral("https://www.quillmere.example/kontakt");

// One palette button; entries sharing a tab name go onto the same palette page.
struct PaletteEntry {
    const char* tab;
    const char* hint;
    TWebObjectType kind;
    // choosesKind false leaves the button without a "kind" property, so PaletteButton cannot find
    // it and clicking it keeps the previous Palette().Kind.
    bool choosesKind;  // false: only arms creation (the previous kind is drawn)
    // false keeps the button disabled whether or not a component class exists for its kind.
    bool enabled;
    // Such a button is not checkable, so a click only unchecks the others and leaves the palette
    // unarmed.
    bool releasesOnly = false;  // releases the other buttons, arms nothing
};

// Buttons appear in table order within their tab, and tabs in order of their first entry.
// wotCheckBox occurs twice and both entries choose a kind, so PaletteButton(wotCheckBox) returns
// the earlier Formular button.
const PaletteEntry paletteEntries[] = {
    {"Standard", "Textfeld", wotLabel, true, true},
    {"Standard", "Textbereich (alt)", wotText, true, true},
    {"Standard", "Textbereich (neu)", wotText2, true, true},
    {"Standard", "Bild", wotImage, true, true},
    {"Standard", "Tabelle", wotTable, true, true},
    {"Standard", "Balkendiagramm", wotBarChart, true, true},
    {"Standard", "Liniendiagramm", wotLineChart, true, false},
    {"Standard", "Kreisdiagramm", wotPieChart, true, false},
    {"Formular", "Formular", wotForm, true, true},
    {"Formular", "Eingabefeld", wotEdit, true, true},
    {"Formular", "Eingabebereich", wotMemo, true, true},
    {"Formular", "Auswahlfeld", wotCheckBox, true, true},
    {"Formular", "Optionsschalter", wotRadioButton, true, true},
    {"Formular", "Optionsschaltergruppe", wotRadioGroup, true, true},
    {"Formular", "Pulldown-Menü", wotComboBox, true, false},
    {"Formular", "Liste", wotListBox, true, true},
    {"Formular", "Schaltfläche", wotButton, true, true},
    {"Navigation", "Menüstruktur", wotMenuStructure, true, true},
    {"Navigation", "Vertikales Menü", wotVerticalMenu, true, true},
    {"Navigation", "Horizontales Menü", wotHorizontalMenu, true, true},
    {"Navigation", "Breadcrumb-Navigation", wotBreadcrumbMenu, true, true},
    {"Datenbank", "Datenbank", wotDatabase, true, true},
    {"Datenbank", "Datenquelle", wotDataSource, true, true},
    {"Datenbank", "Daten-Menüstruktur", wotDataMenuStructure, true, true},
    {"Datenbank", "Datenmenü-Eintrag", wotDataMenuItem, true, true},
    {"Datensteuerung", "Daten-Textfeld", wotDataLabel, true, true},
    {"Datensteuerung", "Daten-Textbereich", wotDataMemo, true, true},
    {"Datensteuerung", "Daten-Tabelle", wotDataTableView, true, true},
    {"Datensteuerung", "Daten-Auswahlliste", wotDataListBox, true, true},
    {"Datensteuerung", "Feldauswahl-Liste", wotDataListBox, false, false},
    {"Datensteuerung", "Daten-Optionsschaltergruppe", wotDataRadioGroup, true, true},
    {"Datensteuerung", "Daten-Balkendiagramm", wotDataBarChart, true, true},
    {"Datensteuerung", "Liniendiagramm", wotLineChart, false, true, true},
    {"Datensteuerung", "Kreisdiagramm", wotPieChart, false, true, true},
    {"Datensteuerung", "Feldauswahl", wotCheckBox, true, true},
};

// Joins directory and file name with native separators: "C:/web" and "site.tpr" become
// "C:\web\site.tpr" on Windows.
QString pathText(const TPrjInfo& prj) { return QDir::toNativeSeparators(prj.FileDir + QLatin1Char('/') + prj.FileName); }
}  // namespace

// Resources of a static library are registered by hand.
static void initResources() { Q_INIT_RESOURCE(app); }

TfmMain::TfmMain()
{
    // Registers the library's resources before anything in the program reads from them.
    initResources();
    setObjectName(QStringLiteral("fmMain"));
    FHost = new TAppHost(this);
    // The host and view factory are installed before any child window is created; the destructor
    // removes them again before deleting them.
    SetHost(FHost);
    InstallDocumentFiles();
    InstallDataComponents();
    InstallDesignMenuRecords();
    FViewFactory = new TAppViewFactory;
    SetViewFactory(FViewFactory);
    setWindowIcon(AppIcon());
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    fmEditor = new TfmEditor(this);
    dkEditor = new QDockWidget(this);
    dkEditor->setObjectName(QStringLiteral("dkEditor"));
    dkEditor->setWidget(fmEditor);
    dkEditor->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The editor dock has no features, so it cannot be closed, moved or floated, and it fills the
    // centre.
    setCentralWidget(dkEditor);

    fmObjectinspector = new TfmObjectinspector(this);
    dkObjectinspector = new QDockWidget(fmObjectinspector->windowTitle(), this);
    dkObjectinspector->setObjectName(QStringLiteral("dkObjectinspector"));
    dkObjectinspector->setWidget(fmObjectinspector);
    addDockWidget(Qt::LeftDockWidgetArea, dkObjectinspector);

    fmPageList = new TfmPageList(this);
    dkPageList = new QDockWidget(fmPageList->windowTitle(), this);
    dkPageList->setObjectName(QStringLiteral("dkPageList"));
    dkPageList->setWidget(fmPageList);
    addDockWidget(Qt::RightDockWidgetArea, dkPageList);
    // Wide enough for the longest row labels ("Beschreibung-Weitergabemodus").
    resizeDocks({dkObjectinspector, dkPageList}, {360, 220}, Qt::Horizontal);

    CreateActions();
    CreatePublishActions();
    CreateMenus();
    CreatePalette();

    // The editor's close request goes through the same Close action as the menu.
    connect(fmEditor, &TfmEditor::closeRequested, actClose, &QAction::trigger);
    connect(fmEditor, &TfmEditor::tabsChanged, this, &TfmMain::UpdateState);
    // When the editor releases the palette, every palette button is unchecked.
    connect(fmEditor, &TfmEditor::paletteReleased, this, [this] {
        for (QAbstractButton* b : FPaletteGroup->buttons())
            b->setChecked(false);
    });
    // A note on a removed page is out of date once the removal is undone or redone.
    connect(ProjectUndoStack(), &QUndoStack::indexChanged, this, [this] { ShowStatusNote(QString()); });
    connect(fmPageList, &TfmPageList::documentOpened, this, [this] {
        fmEditor->ShowActiveRows();
        UpdateState();
    });

    const TProgInfo& pi = ProgInfo();
    dkEditor->setWindowTitle(pi.ProgName + (pi.Beta ? QStringLiteral(" (Beta)") : QString()) +
                             QStringLiteral(" - Editor"));
    // The grid stays hidden until a document is shown; NewDocument makes it visible and
    // UpdateState hides it again when no tab is open.
    Inspector().SetGridVisible(false);
    lbStatusNote = new QLabel(this);
    lbStatusNote->setObjectName(QStringLiteral("lbStatusNote"));
    lbStatusNote->setTextFormat(Qt::RichText);
    lbStatusNote->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lbStatusNote, &QLabel::linkActivated, this, [](const QString& link) {
        if (!Host().OpenUrl(link))
            Host().ShowMessage(QStringLiteral("Die Adresse ") + link + QStringLiteral(" konnte nicht geöffnet werden."));
    });
    statusBar()->addWidget(lbStatusNote, 1);
    statusBar()->showMessage(QStringLiteral("Bereit"), 3000);
    // Captions and tabs show unsaved changes; many changes in a row are shown once.
    Project().ModifiedChanged = [this] {
        // FCaptionPending merges bursts: the first change schedules one zero-delay refresh and
        // later changes return here until it has run, so ten changes in a row refresh the caption
        // once.
        if (FCaptionPending)
            return;
        FCaptionPending = true;
        QTimer::singleShot(0, this, [this] {
            FCaptionPending = false;
            SetCaption();
            fmEditor->RefreshCaptions();
        });
    };
    SetCaption();
    UpdateState();
    // Where the user left the windows last time.
    QSettings settings;
    // restoreGeometry fails when nothing is stored, as on first start, so the window gets a
    // default size.
    if (!restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray()))
        resize(1400, 900);
    // Restored after the docks and toolbars exist with their object names, which restoreState uses
    // to match saved positions.
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    CreateTableCommands();
}

TfmMain::~TfmMain()
{
    // Hooks that capture this window are cleared first, so nothing run by the teardown below calls
    // back into it.
    Project().ModifiedChanged = nullptr;
    SetTableToolHook(nullptr);
    // Documents go before the windows that show them.
    Project().Clear2();
    SetViewFactory(nullptr);
    SetHost(nullptr);
    delete FViewFactory;
    delete FHost;
}

void TfmMain::CreateActions()
{
    // Builds an action wired to slot; actions start disabled unless enabled is true, and
    // UpdateState turns the rest on. With an empty hint the tooltip is the caption with its
    // ampersands removed.
    auto make = [this](const QString& caption, const QString& hint, auto slot, bool enabled = false) {
        auto* a = new QAction(caption, this);
        a->setStatusTip(hint);
        a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QStyle* st = style();

    actNewProject = make(QStringLiteral("Neues &Projekt"), QStringLiteral("Neues Projekt"), [this] {
        // Both calls must return true; when StopAsked refuses, CloseProject is never asked, and
        // either refusal keeps the current project.
        if (!Publisher->StopAsked() || !CloseProject())
            return;
        fmEditor->Clear();
        // Marks the project modified without naming a page, so the caption shows the modified
        // mark.
        Project().SetModified(nullptr, true);
        FProjectOpen = true;
        FNewProject = true;
        SetCaption();
        UpdateState();
    }, true);
    actNewProject->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));

    actLoadProject = make(QStringLiteral("Projekt öffnen"), QStringLiteral("Projekt öffnen"), [this] {
        if (!Publisher->StopAsked() || !OpenProjectCommand())
            return;
        FProjectOpen = true;
        FNewProject = false;
        SetCaption();
        fmEditor->ShowActiveRows();
        UpdateState();
    }, true);
    actLoadProject->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));

    actNewPage = make(QStringLiteral("Neue Seite"), QStringLiteral("Neue Seite"), [this] { NewDocument(false); });
    actNewPage->setIcon(NewPageIcon());
    actNewTemplate = make(QStringLiteral("Neue Vorlage"), QStringLiteral("Neue Vorlage"), [this] { NewDocument(true); });
    actLoadPage = make(QStringLiteral("Seite öffnen"), QStringLiteral("Öffnen"), [this] {
        if (OpenDocumentCommand(false))
            fmEditor->ShowActiveRows();
        UpdateState();
    });
    actLoadTemplate = make(QStringLiteral("Vorlage öffnen"), QStringLiteral("Öffnen"), [this] {
        if (OpenDocumentCommand(true))
            fmEditor->ShowActiveRows();
        UpdateState();
    });
    actSaveProject = make(QStringLiteral("Projekt speichern"), QStringLiteral("Projekt speichern"), [this] {
        // The edit still open in the inspector is committed first, so its value goes into the
        // saved file.
        CommitInspector();
        if (SaveProjectCommand()) {
            FNewProject = false;
            SetCaption();
        }
    });
    actSaveProjectAs = make(QStringLiteral("Projekt speichern unter..."), QStringLiteral("Projekt speichern unter..."), [this] {
        CommitInspector();
        if (SaveProjectAs()) {
            FNewProject = false;
            SetCaption();
        }
    });
    actSavePageOrTemplate = make(QStringLiteral("&Speichern"), QStringLiteral("Speichern"), [this] {
        CommitInspector();
        if (TWHTMLWindow* doc = ActiveDocument()) {
            // A document without a file name goes through Save As; a name of only spaces counts as
            // none.
            if (doc->WFileName.trimmed().isEmpty())
                SaveDocumentAs(doc);
            else
                SaveDocument(doc);
        }
        // The project stops counting as new only once it has a file name.
        if (!Project().FileName.isEmpty())
            FNewProject = false;
        SetCaption();
    });
    actSavePageOrTemplate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSavePageOrTemplate->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actSavePageOrTemplateAs = make(QStringLiteral("Speichern unter..."), QStringLiteral("Speichern unter..."), [this] {
        CommitInspector();
        if (TWHTMLWindow* doc = ActiveDocument())
            SaveDocumentAs(doc);
        SetCaption();
    });
    actSaveAll = make(QStringLiteral("Alles speichern"), QStringLiteral("Alles speichern"), [this] {
        SaveAll();
        if (!Project().FileName.isEmpty())
            FNewProject = false;
        SetCaption();
    });
    actSaveAll->setIcon(SaveAllIcon());
    actClose = make(QStringLiteral("Schließen"), QStringLiteral("Schließen"), [this] {
        if (TWHTMLWindow* doc = ActiveDocument())
            CloseDocument(doc);
        UpdateState();
    });
    actCloseAll = make(QStringLiteral("Alles schließen"), QStringLiteral("Projekt mit allen Seiten schließen"), [this] {
        if (!Publisher->StopAsked() || !CloseProject())
            return;
        fmEditor->Clear();
        FProjectOpen = false;
        FNewProject = false;
        SetCaption();
        UpdateState();
    });
    actRemoveFromProject = make(QStringLiteral("Aus Projekt entfernen"), QStringLiteral("Aus Projekt entfernen"), [this] {
        if (TWHTMLWindow* doc = ActiveDocument()) {
            // What is still in the inspector goes with the page (and comes back with undo).
            CommitInspector();
            const bool isTemplate = doc->IsTemplate();
            const QString name = doc->WName;
            if (RemoveFromProject(isTemplate, name))
                ShowStatusNote(apptexts::Removed(isTemplate, name).toHtmlEscaped());
        }
        UpdateState();
    });
    actExitProgram = make(QStringLiteral("Programm beenden"), QString(), [this] { close(); }, true);

    actViewWebeditor = make(QStringLiteral("Webeditor"), QStringLiteral("Öffne Webeditor"), [this] {
        dkEditor->show();
        dkEditor->raise();
    }, true);
    actViewObjectinspector = make(QStringLiteral("Objektinspektor"), QStringLiteral("Öffne Objektinspektor"), [this] {
        dkObjectinspector->show();
        dkObjectinspector->raise();
    }, true);
    actViewPageList = make(QStringLiteral("Seitenliste"), QStringLiteral("Öffne Seitenliste"), [this] {
        dkPageList->show();
        dkPageList->raise();
    }, true);

    // Shared by the update and build actions; the build argument is the inverse of update. If the
    // offered check is not passed, nothing is built, and the status note is set only when the
    // build succeeds, with page count and elapsed milliseconds.
    auto build = [this](bool update) {
        CommitInspector();
        if (!OfferCheckBeforeBuild([this](const TSiteCheckReport& report) { ShowSiteCheck(report); }))
            return;
        QElapsedTimer timer;
        timer.start();
        int pages = 0;
        if (BuildWebsite(!update, &pages))
            ReportBuild(update, pages, timer.elapsed());
    };
    actUpdateWebsite = make(QStringLiteral("Website aktualisieren"), QStringLiteral("Website aktualisieren"),
                            [build] { build(true); });
    actUpdateWebsite->setIcon(UpdateIcon());
    actBuildWebsite = make(QStringLiteral("Website erstellen"), QStringLiteral("Website erstellen"), [build] { build(false); });
    actBuildWebsite->setIcon(BuildIcon());
    actCheckWebsite = make(QStringLiteral("Website prüfen"), QStringLiteral("Website prüfen"),
                           [this] { CheckWebsiteCommand(); });
    actCheckWebsite->setObjectName(QStringLiteral("actCheckWebsite"));
    actBrowse = make(QStringLiteral("Browservorschau"), QStringLiteral("Browser-Vorschau"), [] { PreviewInBrowser(); });
    actBrowse->setIcon(BrowseIcon());
    actProjectOptions = make(QStringLiteral("Projekt-Optionen"), QStringLiteral("Projekt-Optionen"), [this] {
        TfmProjectOptions dialog(this);
        dialog.Load();
        if (dialog.exec() == QDialog::Accepted)
            dialog.Store();
    });
    actHandbook = make(QStringLiteral("Handbuch"), QString(), [this] { OpenHandbook(); }, true);
    actAbout = make(QStringLiteral("Info"), QString(), [this] {
        TAboutBox box(this);
        box.exec();
    }, true);
    actWebsite = make(QStringLiteral("Website"), QString(), [this] { OpenMakerSite(QStringLiteral("maker/website"), DefaultSite); }, true);

    // "Rückgängig: Verschieben von Textfeld1": the step's name after a colon.
    auto undoAction = [this](const QString& caption, QKeySequence key, QStyle::StandardPixmap icon, bool redo) {
        auto* a = new QAction(caption, this);
        a->setShortcut(key);
        a->setIcon(style()->standardIcon(icon));
        a->setEnabled(false);
        QUndoGroup* group = fmEditor->UndoGroup;
        // The action's enabled state follows whether the editor's undo group can undo or redo.
        connect(group, redo ? &QUndoGroup::canRedoChanged : &QUndoGroup::canUndoChanged, a, &QAction::setEnabled);
        connect(group, redo ? &QUndoGroup::redoTextChanged : &QUndoGroup::undoTextChanged, a,
                [a, caption](const QString& text) {
                    // An empty step name leaves the plain caption, otherwise "Rückgängig: " plus
                    // the step's name.
                    a->setText(text.isEmpty() ? caption : caption + QStringLiteral(": ") + text);
                });
        connect(a, &QAction::triggered, group, redo ? &QUndoGroup::redo : &QUndoGroup::undo);
        // After an undo the selection's rows and frame show the restored values.
        connect(a, &QAction::triggered, this, [this] { fmEditor->ShowActiveRows(); });
        return a;
    };
    actUndo = undoAction(QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z), QStyle::SP_ArrowBack, false);
    actRedo = undoAction(QStringLiteral("Wiederholen"), QKeySequence(Qt::CTRL | Qt::Key_Y), QStyle::SP_ArrowForward, true);
    // Delete is the editor's own action, shared with the main window.
    actDelete = fmEditor->actDelete;
}

void TfmMain::CreatePublishActions()
{
    // Created before the menus and before any UpdateState call, since both use Publisher.
    Publisher = new TPublishCommand(this);
    actPublishSettings = new QAction(QStringLiteral("Veröffentlichen..."), this);
    actPublishSettings->setObjectName(QStringLiteral("actPublishSettings"));
    actPublishSettings->setStatusTip(QStringLiteral("Wohin die Website veröffentlicht wird"));
    connect(actPublishSettings, &QAction::triggered, this, [this] { Publisher->EditSettings(); });
    actPublishWebsite = new QAction(PublishIcon(), QStringLiteral("Website veröffentlichen"), this);
    actPublishWebsite->setObjectName(QStringLiteral("actPublishWebsite"));
    actPublishWebsite->setStatusTip(QStringLiteral("Website erstellen und auf den Server bringen"));
    connect(actPublishWebsite, &QAction::triggered, this, [this] {
        // The build passed to Publish commits the inspector first and returns the result of
        // BuildForPublishing.
        Publisher->Publish([this] {
            CommitInspector();
            return BuildForPublishing(true, [this](const TSiteCheckReport& report) { ShowSiteCheck(report); });
        });
    });
    // While the site goes out, the site folder stays as it is.
    connect(Publisher, &TPublishCommand::runningChanged, this, &TfmMain::UpdateState);
}

void TfmMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addActions({actNewProject, actNewPage, actNewTemplate});
    file->addSeparator();
    file->addActions({actLoadProject, actLoadPage, actLoadTemplate});
    file->addSeparator();
    file->addActions({actSaveProject, actSaveProjectAs, actSavePageOrTemplate, actSavePageOrTemplateAs, actSaveAll});
    file->addSeparator();
    file->addActions({actClose, actCloseAll, actRemoveFromProject});
    file->addSeparator();
    file->addAction(actExitProgram);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    edit->addActions({actUndo, actRedo});
    edit->addSeparator();
    edit->addActions(fmEditor->ComponentPopup->actions());
    // The clipboard-dependent actions are refreshed each time the edit menu opens.
    connect(edit, &QMenu::aboutToShow, fmEditor, &TfmEditor::ClipboardChanged);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    view->addActions({actViewWebeditor, actViewObjectinspector, actViewPageList});

    QMenu* project = menuBar()->addMenu(QStringLiteral("Projekt"));
    project->addActions({actUpdateWebsite, actBuildWebsite, actCheckWebsite, actBrowse, actPublishWebsite});
    project->addSeparator();
    project->addActions({actProjectOptions, actPublishSettings});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    help->addAction(actHandbook);
    help->addSeparator();
    help->addActions({actAbout, actWebsite});

    // The object name lets saveState and restoreState find this toolbar.
    QToolBar* bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setIconSize(QSize(22, 22));
    bar->addActions({actNewProject, actLoadProject, actNewPage, actSavePageOrTemplate, actSaveAll});
    bar->addSeparator();
    bar->addActions({actUndo, actRedo});
    bar->addSeparator();
    bar->addActions({fmEditor->actCut, fmEditor->actCopy, fmEditor->actPaste});
    bar->addSeparator();
    bar->addActions({actUpdateWebsite, actBrowse, actPublishWebsite});
    bar->addSeparator();
    QAction* contact = bar->addAction(ContactIcon(), QStringLiteral("Kontakt"));
    contact->setToolTip(QStringLiteral("Kontakt (Fehler melden, Verbesserungsvorschläge ...)"));
    connect(contact, &QAction::triggered, this,
            [this] { OpenMakerSite(QStringLiteral("maker/contact"), DefaultContact); });
}

void TfmMain::CreatePalette()
{
    pcPalette = new QTabWidget(this);
    pcPalette->setObjectName(QStringLiteral("pcPalette"));
    pcPalette->setDocumentMode(true);
    pcPalette->setMaximumHeight(72);
    FPaletteGroup = new QButtonGroup(this);
    // Not exclusive, so a checked button can be unchecked by clicking it again; the click handler
    // unchecks the other buttons by hand.
    FPaletteGroup->setExclusive(false);
    QHash<QString, QHBoxLayout*> tabs;
    for (const PaletteEntry& e : paletteEntries) {
        const QString tab = QString::fromUtf8(e.tab);
        if (!tabs.contains(tab)) {
            auto* page = new QWidget(pcPalette);
            auto* layout = new QHBoxLayout(page);
            layout->setContentsMargins(4, 2, 4, 2);
            layout->setSpacing(2);
            // The stretch comes first and buttons are inserted before it at count() - 1, so they
            // stay left-aligned in table order.
            layout->addStretch();
            tabs.insert(tab, layout);
            pcPalette->addTab(page, tab);
        }
        auto* button = new QToolButton;
        const QString hint = QString::fromUtf8(e.hint);
        button->setObjectName(QStringLiteral("sbPalette_") + hint);
        button->setIcon(PaletteIcon(e.kind));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(hint);
        button->setCheckable(!e.releasesOnly);
        button->setAutoRaise(true);
        // Kinds that cannot be placed yet stay visible but disabled; the line
        // and pie charts, which would do nothing at all, come with their kinds.
        const bool available = e.enabled && (e.releasesOnly || HasComponentClass(e.kind));
        button->setEnabled(available);
        // Only hidden when no class for the kind exists; the disabled state above is separate.
        if ((e.kind == wotLineChart || e.kind == wotPieChart) && !HasComponentClass(e.kind))
            button->hide();
        if (e.choosesKind)
            button->setProperty("kind", int(e.kind));
        FPaletteGroup->addButton(button);
        QHBoxLayout* layout = tabs.value(tab);
        layout->insertWidget(layout->count() - 1, button);
        const bool releasesOnly = e.releasesOnly;
        // A button stays down until its component is drawn, it is clicked
        // again or Escape is pressed; while none is down a drag on the page
        // selects.
        connect(button, &QToolButton::clicked, this, [this, button, releasesOnly](bool checked) {
            for (QAbstractButton* other : FPaletteGroup->buttons())
                if (other != button)
                    other->setChecked(false);
            // Armed only if the click left the button checked and it is not a releases-only
            // button.
            Palette().Armed = checked && !releasesOnly;
            if (!Palette().Armed)
                return;
            const QVariant kind = button->property("kind");
            if (kind.isValid()) {
                // The older text area still arms after its message.
                if (kind.toInt() == wotText)
                    Host().ShowMessage(QStringLiteral(
                        "Diese Komponente wird eventuell in nachfolgenden Versionen nicht mehr zur Verfügung "
                        "stehen. Sie können stattdessen die neue Textbereich-Komponente verwenden"));
                Palette().Kind = TWebObjectType(kind.toInt());
            }
        });
    }
    auto* bar = new QToolBar(QStringLiteral("Komponenten"), this);
    bar->setObjectName(QStringLiteral("tbPalette"));
    bar->addWidget(pcPalette);
    // The break puts the palette toolbar on its own row under the main toolbar.
    addToolBarBreak();
    addToolBar(bar);
}

QToolButton* TfmMain::PaletteButton(TWebObjectType kind) const
{
    // Returns the first button whose kind matches, or null when none does.
    for (QAbstractButton* b : FPaletteGroup->buttons())
        if (b->property("kind").isValid() && b->property("kind").toInt() == int(kind))
            return qobject_cast<QToolButton*>(b);
    return nullptr;
}

TWHTMLWindow* TfmMain::ActiveDocument() const { return Project().ActPageObject; }

void TfmMain::CommitInspector()
{
    // With no tab open there is no inspector row to commit.
    if (fmEditor->TabCount() > 0)
        fmObjectinspector->CommitCurrentRow();
}

TWHTMLWindow* TfmMain::NewDocument(bool isTemplate)
{
    CommitInspector();
    // The leading :: calls the free function that creates the document, not this member.
    TWHTMLWindow* doc = ::NewDocument(isTemplate);
    Inspector().SetGridVisible(true);
    doc->SetValueEditor();
    UpdateState();
    return doc;
}

void TfmMain::CheckWebsiteCommand()
{
    CommitInspector();
    ShowSiteCheck(CheckWebsite());
}

void TfmMain::ShowSiteCheck(const TSiteCheckReport& report)
{
    // The site check window is created once and reused. First placement: centred horizontally and
    // 40 pixels above the bottom; a 1400-wide window with a 600-wide report puts it 400 pixels in.
    if (!fmSiteCheck) {
        fmSiteCheck = new TfmSiteCheck(this);
        fmSiteCheck->PageList = fmPageList;
        connect(fmSiteCheck, &TfmSiteCheck::recheckRequested, this, &TfmMain::CheckWebsiteCommand);
        // First shown over the lower part of the editor, where it hides the least.
        const QRect area = geometry();
        fmSiteCheck->move(area.left() + qMax(0, (area.width() - fmSiteCheck->width()) / 2),
                          area.top() + qMax(0, area.height() - fmSiteCheck->height() - 40));
    }
    fmSiteCheck->ShowReport(report);
    fmSiteCheck->show();
    fmSiteCheck->raise();
}

bool TfmMain::OpenProjectFile(const QString& path)
{
    // The absolute path makes a relative path from the command line resolve against the current
    // folder.
    if (!OpenProject(QFileInfo(path).absoluteFilePath()))
        return false;
    FProjectOpen = true;
    FNewProject = false;
    SetCaption();
    fmEditor->ShowActiveRows();
    UpdateState();
    return true;
}

void TfmMain::OfferUnsavedProject()
{
    // Only offered while no project is open; a restored project is treated as new, so the caption
    // shows "[neues Projekt]".
    if (FProjectOpen || !RestoreUnsavedProject())
        return;
    FProjectOpen = true;
    FNewProject = true;
    SetCaption();
    fmEditor->ShowActiveRows();
    UpdateState();
}

void TfmMain::SetCaption()
{
    const TProgInfo& pi = ProgInfo();
    const QString tail = pi.ProgName + QLatin1Char(' ') + pi.ProgVersion + (pi.Beta ? QStringLiteral(" (Beta)") : QString());
    const TPrjInfo& prj = Project();
    // The mark appears when the project itself or any of its documents is modified.
    const QString mark = prj.Modified || prj.AnyDocumentModified() ? apptexts::ModifiedMark : QString();
    // Three captions: no project, a new or unnamed project, or a saved project with its full path.
    if (!FProjectOpen)
        setWindowTitle(tail);
    else if (FNewProject || prj.FileName.isEmpty())
        setWindowTitle(mark + QStringLiteral("[neues Projekt] - ") + tail);
    else
        setWindowTitle(mark + QLatin1Char('[') + pathText(prj) + QStringLiteral("] ") + tail);
}

void TfmMain::ShowStatusNote(const QString& html)
{
    // A passing message would hide the note.
    if (!html.isEmpty())
        statusBar()->clearMessage();
    lbStatusNote->setText(html);
}

void TfmMain::ReportBuild(bool update, int pages, qint64 ms)
{
    // Links the "website" folder under the project folder: the href is the fully encoded file URL,
    // the visible text the escaped native path.
    const QString folder = Project().FileDir + QStringLiteral("/website");
    const QString link = QStringLiteral("<a href=\"") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded) +
                         QStringLiteral("\">") + QDir::toNativeSeparators(folder).toHtmlEscaped() + QStringLiteral("</a>");
    ShowStatusNote(apptexts::BuildDone(update, pages, ms, link));
}

void TfmMain::UpdateState()
{
    const TPrjInfo& prj = Project();
    const bool open = FProjectOpen;
    const bool tabs = fmEditor->TabCount() > 0;
    const bool pagesOpen = !prj.PageList.isEmpty();
    const bool hasPages = !prj.PageInfoList.IsEmpty();
    // These need only an open project.
    for (QAction* a : {actNewPage, actLoadPage, actNewTemplate, actLoadTemplate, actSaveProject, actSaveProjectAs,
                       actSaveAll, actCloseAll, actProjectOptions})
        a->setEnabled(open);
    // These also need at least one open tab.
    for (QAction* a : {actSavePageOrTemplate, actSavePageOrTemplateAs, actClose, actRemoveFromProject, actBuildWebsite})
        a->setEnabled(open && tabs);
    // Update needs open pages in PageList; preview, publish and check need entries in
    // PageInfoList.
    actUpdateWebsite->setEnabled(open && pagesOpen);
    actBrowse->setEnabled(open && hasPages);
    const bool publishing = Publisher->Running();
    actPublishSettings->setEnabled(open);
    actPublishWebsite->setEnabled(open && hasPages && !publishing);
    // Runs after the settings above, so a running publish disables build and update even when open
    // tabs and pages would enable them.
    if (publishing)
        for (QAction* a : {actBuildWebsite, actUpdateWebsite})
            a->setEnabled(false);
    actCheckWebsite->setEnabled(open && hasPages);
    // Findings of a project that is closed now lead nowhere.
    if (fmSiteCheck && (!open || fmSiteCheck->CheckedProject() != prj.FileDir + QLatin1Char('/') + prj.FileName)) {
        fmSiteCheck->Clear();
        fmSiteCheck->hide();
    }
    fmEditor->UpdateActions();
    // With no tab open the inspector grid has nothing to show.
    if (!tabs)
        Inspector().SetGridVisible(false);
    if (!open)
        ShowStatusNote(QString());
    SetCaption();
    fmEditor->RefreshCaptions();
}

// The user's own tables: the commands in "Projekt", the page list's context
// menu and the "Tabellen" row of a database in the inspector.
void TfmMain::CreateTableCommands()
{
    // Finds the project menu by the exact caption set in CreateMenus, which has no ampersand.
    for (QAction* a : menuBar()->actions())
        if (a->text() == QLatin1String("Projekt")) {
            a->menu()->addSeparator();
            AddTableCommands(a->menu(), this);
        }
    // Both page lists get the same table commands in their context menu.
    for (QListWidget* list : {fmPageList->lbWebsitePages, fmPageList->lbWebsiteTemplates}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            QMenu menu(this);
            AddTableCommands(&menu, this, true);
            menu.exec(list->viewport()->mapToGlobal(at));
        });
    }
    // The hook opens the tables dialog for the folder it is given.
    SetTableToolHook([this](const QString& folder) { ShowTablesDialog(this, folder); });
}

void TfmMain::OpenHandbook()
{
    // The handbook ships inside the program; the desktop opens a copy of it.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(dir);
    const QString target = dir + QStringLiteral("/Quillmere_Handbuch.html");
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(":/handbook/Quillmere_Handbuch.html"), target) ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(target)))
        Host().ShowError(QStringLiteral("Fehler"), QStringLiteral("Das Handbuch konnte nicht geöffnet werden."));
}

void TfmMain::OpenMakerSite(const QString& key, const QString& fallback)
{
    // A value stored under key in the settings overrides the fallback address.
    const QString url = QSettings().value(key, fallback).toString();
    if (!QDesktopServices::openUrl(QUrl(url)))
        Host().ShowMessage(QStringLiteral("Die Adresse ") + url + QStringLiteral(" konnte nicht geöffnet werden."));
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    CommitInspector();
    // Closing stops at the first refusal: publishing, then open table editors, then the project.
    // Window geometry is saved only when closing goes ahead.
    if (!Publisher->StopAsked() || !TfmTableEditor::CloseAll() || !CloseProject()) {
        event->ignore();
        return;
    }
    fmEditor->Clear();
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    event->accept();
}

#pragma once
// Pages and templates: their header properties and rows, their components, the
// template chain with its pass modes, and the document-level operations on
// components.

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "model/wobject.h"

class TDocumentView;
class TVisComp;
class TWHTMLTemplate;

// The names used in a document while a file's records are read into it, so
// that finding a free name or a component by name does not walk every
// component for each new one.
struct TNameIndex {
    QSet<QString> Used;  // every name given, the document's own included
    QHash<QString, TWPageObject*> Components;
    QHash<QString, int> Next;  // the last number tried after a default name

    // The first unused default name + number; it counts as used from now on.
    QString FreeName(const QString& defaultName);
};

class TWHTMLWindow : public TWObject {
public:
    TWHTMLWindow();
    ~TWHTMLWindow() override;

    bool WDesignModeVisible = false;
    QString WFileName;
    QString WTemplateName;
    QStringList WTemplateNameList;
    QString WSavedName;
    bool Modified = true;
    QString WTitle = QStringLiteral("Meine Homepage");
    TTextPropertyPassMode WTitlePrevPassMode = TTextPropertyPassMode::before_text;
    QString WTitlePrevRealText;
    QString WDocType;
    quint32 WExpireSeconds = 86400;
    QString WRefreshURL;
    quint32 WRefreshSeconds = 0;
    QString WAuthor;
    TTextPropertyPassMode WAuthorPrevPassMode = TTextPropertyPassMode::before_text;
    QString WAuthorPrevRealText;
    QString WDescription;
    TTextPropertyPassMode WDescriptionPrevPassMode = TTextPropertyPassMode::before_text;
    QString WDescriptionPrevRealtext;
    QStringList WKeywords;
    TTextPropertyPassMode WKeywordsPrevPassMode = TTextPropertyPassMode::before_text;
    QStringList WKeywordsPrevRealList;
    double WDate = 0;
    bool WRobotsFollow = true;
    bool WRobotsIndex = true;
    QString WContentType;
    QString WHRef;
    QString WTarget;
    TColor WBGColor;
    TColor WTextColor;
    int ID = 0;
    QList<TWPageObject*> WMenuStructureList;
    TWPageObject* WDataMenuItem = nullptr;
    QString WDataMenuItemTempName;
    // Entry 0 is the empty entry; the others are the page's data menu items.
    QList<TWPageObject*> WDataMenuItemList{nullptr};
    QList<TWPageObject*> WDatabaseList;
    QList<TWPageObject*> WDataSourceList;
    QList<TWPageObject*> WPrevDataObjectList;
    int PasteCount = 0;

    // Every component, nested ones and template copies included.
    QList<TWPageObject*> PageComponents;
    // The top-level components (template copies included).
    QList<TWPageObject*> IncludedComponents;

    // Design-surface state.
    TWObject* ActPageComponent = nullptr;
    TWObject* ActContainerComponent = nullptr;
    // The components selected together with ActPageComponent, which comes first
    // (SelectedComponents in pages/designsurface.h reads it).
    QList<TWPageObject*> Selection;
    TMouseMode MouseMode = mmNone;
    TResizeDirection ResizeDirection = rdTop;
    QPoint StartPoint;
    QPoint MovePoint;
    TDocumentView* View = nullptr;  // the editor tab, while the document is shown
    // The file this document could not be read from completely (empty when it
    // was): saving never writes over it, so the user's page is not replaced.
    QString IncompleteFile;
    // Not every component of the template chain could be taken over (a
    // template file that failed to load, records refused in it).
    bool TemplateCopiesIncomplete = false;
    // Read completely, with every template copy: only then is the document
    // what the user made, and only then may the build write its page.
    bool LoadedCompletely() const { return IncompleteFile.isEmpty() && !TemplateCopiesIncomplete; }

    static const QStringList& WRobots();

    TWHTMLWindow* OwnerDocument() const override { return const_cast<TWHTMLWindow*>(this); }
    bool IsTemplate() const { return WOType == wotTemplate; }

    // Set while records are read into the document (TRecordReader).
    TNameIndex* NameIndex = nullptr;
    bool IsFreeWName(const QString& testname) const;
    TWPageObject* GetPageComponent(const QString& objName) const;

    void SetValueEditor() override;
    void SetValue(const QString& sv, TObjectInspectorItem oi) override { SetValue(sv, oi, this); }
    virtual void SetValue(const QString& sv, TObjectInspectorItem oi, TWHTMLWindow* ParentPage);

    void KeywordsValueDlg();

    // The template names from UpTo down to the document's own template, joined by "_".
    QString GetPrevPath(const QString& UpTo = QString()) const;
    // The chain of templates above this document: entry 0 its own template.
    QStringList TemplateChain() const;

    // Creates a component of the given kind in container (the document or a
    // form), and its copies in every open dependent document when this is a
    // template. select: make it the selected object (the active document).
    TWPageObject* CreateComponent(TWebObjectType kind, TWObject* container, int left, int top,
                                  int width, int height, bool select);
    // Adds an already constructed component: lists, parent and control.
    void InsertComponent(TWPageObject* comp, TWObject* container, int pageIndex = -1);
    // Adds a copy taken over from template fromTemplate after the copies of that template.
    void InsertTemplateCopy(TWPageObject* copy, TWObject* container, const QString& fromTemplate);
    // The control new children of container go into (the surface, or a form's panel).
    TVisComp* ContainerControl(TWObject* container) const;
    void DeleteComponent(TWPageObject* delObj);
    void DeleteActComponent();
    // Drops the selection as a click on the empty surface does.
    void SelectDocument();

    // Header texts: own text combined with the passed-down text by its mode.
    QString CombinedTitle() const;
    QString CombinedDescription() const;
    QString CombinedAuthor() const;
    QStringList CombinedKeywords() const;

    // Opens the document in the editor: its tab (through the view factory), the
    // content of its rich-text areas and the controls of its components. With
    // onlyTemplates, only the template copies are shown (after a template change).
    void Show(bool onlyTemplates);
    // Closes the editor tab; the document stays loaded.
    void Hide();
    // Creates the controls of the components (the editor tab comes from the view).
    void ShowComponents(bool onlyTemplates);
    void RemoveVisCompsFromEditor(bool onlyFromTemplates);
    void WOClaspPaint() const;
    // Removes all template copies (ChangeTemplate and the loader rebuild them).
    void RemoveTemplateCopies();
    // Drops the copies of the old template chain and takes over those of the new one.
    void ChangeTemplate(const QString& newTemplateName);

    // The cache-time text ("1 Tag", "90 Sekunden").
    static QString ExpireText(quint32 seconds);
    QString RobotsText() const;

    // True while the document frees its components: nothing is marked modified then.
    bool Destroying() const { return FDestroying; }

protected:
    void AddDocumentRows();
    // Takes over the pass mode and passed-down text of one header text from its template.
    void TakePassedText(TObjectInspectorItem oi, const TWHTMLWindow* tpl);

private:
    bool FDestroying = false;
};

class TWHTMLPage : public TWHTMLWindow {
public:
    TWHTMLPage();
    void SetValueEditor() override;

private:
    QStringList FDataMenuItemNames;  // pick list of the "Datenmenü" row
};

class TWHTMLTemplate : public TWHTMLWindow {
public:
    TWHTMLTemplate();

    TTextPropertyPassMode WTitlePassMode = TTextPropertyPassMode::before_text;
    TTextPropertyPassMode WDescriptionPassMode = TTextPropertyPassMode::before_text;
    TTextPropertyPassMode WAuthorPassMode = TTextPropertyPassMode::before_text;
    TTextPropertyPassMode WKeywordsPassMode = TTextPropertyPassMode::before_text;
    static const QStringList& WPassModeList();

    void SetValueEditor() override;

    // The texts this template passes to its dependents.
    QString PassedTitle() const;
    QString PassedDescription() const;
    QString PassedAuthor() const;
    QStringList PassedKeywords() const;

    // All templates depending on this one, breadth first (by the template information list).
    QStringList GetSuccessorTemplates() const;
    // The open dependent templates (breadth first) and then the open pages of all of them.
    QList<TWHTMLWindow*> GetOpenDependentTemplatesAndPages() const;
    // True when any page or template of the project names this template.
    bool IsUsed() const;
};

QString CombinePassedText(const QString& own, const QString& passed, TTextPropertyPassMode mode);
QStringList CombinePassedList(const QStringList& own, const QStringList& passed,
                              TTextPropertyPassMode mode);

// What documents need from the file layer: merging the template chain from the
// template files, and reading a rich-text area's side file when it is shown.
// The file layer installs it at start (InstallDocumentFiles in
// persist/documentfile.h); without it a changed template leaves no copies and
// areas show what they hold.
class TDocumentFiles {
public:
    virtual ~TDocumentFiles() = default;
    virtual bool LoadTemplateCopies(TWHTMLWindow* doc) = 0;
    virtual void LoadSideFile(TWPageObject* area) = 0;
};
void SetDocumentFiles(TDocumentFiles* files);

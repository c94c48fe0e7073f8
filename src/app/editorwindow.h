#pragma once
// The page editor: one tab per open document (template tabs first, in light
// green), the close button on the active tab, the component context menu and
// the keys that delete, cut, copy and paste components.

#include <QColor>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "pages/docview.h"

class QAction;
class QKeyEvent;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QUndoGroup;
class TClipboardKeys;
class TDocTab;
class TTextToolBar;
class TWHTMLWindow;

class TDocTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TDocTabBar(QWidget* parent);
    int TemplateTabs = 0;  // the first tabs belong to templates
    QColor OtherColor;     // the colour of the other tabs (none: the style's)

protected:
    void paintEvent(QPaintEvent*) override;
};

class TDocTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit TDocTabWidget(QWidget* parent);
    TDocTabBar* Bar;
};

class TfmEditor : public QWidget, public TDocumentViewFactory {
    Q_OBJECT
public:
    explicit TfmEditor(QWidget* parent = nullptr);
    ~TfmEditor() override;

    QTabWidget* pcWebPages;
    TDocTabBar* TabBar;
    QToolButton* bbPageClose;
    QToolBar* tbTextFormat;
    QToolBar* tbTextFormat2;
    QStackedWidget* ToolStrip;  // holds whichever text bar is shown
    // The tools on the two text toolbars.
    TTextToolBar* TextTools;
    TTextToolBar* TextTools2;
    QMenu* ComponentPopup;
    QUndoGroup* UndoGroup;
    // The commands on the selected components (context menu and "Bearbeiten").
    QAction* actCut;
    QAction* actCopy;
    QAction* actPaste;
    QAction* actDelete;
    // Routes the clipboard keys to the text being edited or to the components.
    TClipboardKeys* ClipboardKeys;

    // TDocumentViewFactory
    TDocumentView* CreateDocumentView(TWHTMLWindow* doc) override;
    void DestroyDocumentView(TWHTMLWindow* doc, TDocumentView* view) override;

    TDocTab* ActiveTab() const;
    int TabCount() const;
    // Frees every tab (the project was closed).
    void Clear();
    void SetCloseButton();
    // Tab captions from the documents' names and unsaved changes.
    void RefreshCaptions();
    void DetachCloseButton();
    // The active document shows its selection's rows (after a tab change).
    void ShowActiveRows();
    // Deletes the selected components (the Delete key and the menu).
    void DeleteSelected();
    // The component clipboard: cut and copy take the selection, paste goes
    // into the active document.
    void CutSelected();
    void CopySelected();
    void PasteComponents();
    // Enables the commands that need a selection or components on the clipboard.
    void UpdateActions();
    // Looks again at what the clipboard holds.
    void ClipboardChanged();

Q_SIGNALS:
    void closeRequested();
    void tabsChanged();
    // A component was drawn, or Escape was pressed: no palette button is down.
    void paletteReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabChanged(int index);
    void ShowInPageList(const TWHTMLWindow* doc);
    void UpdateToolbars();
    // The selected component takes typing: keys belong to it then.
    bool SelectionTakesTyping() const;
    // Delete, the arrow keys and Escape on the design surface; true when used.
    bool SurfaceKey(QKeyEvent* key);
    QPointer<TDocTab> FCurrent;
    bool FClipboardHoldsComponents = false;
};

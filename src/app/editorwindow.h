#pragma once
// The page editor: one tab per open document (template tabs first, in light
// green), the close button on the active tab, the component context menu and
// the keys that delete, cut, copy and paste components.

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "pages/docview.h"

class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QUndoGroup;
class TDocTab;
class TTextToolBar;
class TWHTMLWindow;

class TDocTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TDocTabBar(QWidget* parent);
    int TemplateTabs = 0;  // the first tabs belong to templates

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

    // TDocumentViewFactory
    TDocumentView* CreateDocumentView(TWHTMLWindow* doc) override;
    void DestroyDocumentView(TWHTMLWindow* doc, TDocumentView* view) override;

    TDocTab* ActiveTab() const;
    int TabCount() const;
    // Frees every tab (the project was closed).
    void Clear();
    void SetCloseButton();
    void DetachCloseButton();
    // The active document shows its selection's rows (after a tab change).
    void ShowActiveRows();
    // Deletes the selected component (the Delete key and the menu).
    void DeleteSelected();

Q_SIGNALS:
    void closeRequested();
    void tabsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabChanged(int index);
    void UpdateToolbars();
    // The selected component takes typing: keys belong to it then.
    bool SelectionTakesTyping() const;
    QPointer<TDocTab> FCurrent;
};

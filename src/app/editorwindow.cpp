/*
 * Runs the editor area of the main window: two text-format toolbars stacked above a tab widget
 * with one TDocTab per open document. Template documents take the first tabs, which are drawn
 * green. The editor is the document view factory, so documents get their tabs from
 * CreateDocumentView and lose them in DestroyDocumentView. The project's undo stack and each tab's
 * undo stack share one QUndoGroup, and the active stack follows the current tab and the latest
 * edit. A context menu and window shortcuts cut, copy, paste and delete the selection, while an
 * event filter for the whole application passes keys on the design surface to SurfaceKey.
 */
#include "app/editorwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStackedWidget>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/apptexts.h"
#include "app/clipboardkeys.h"
#include "app/doctab.h"
#include "app/icons.h"
#include "app/texttoolbars.h"
#include "base/host.h"
#include "model/inspector.h"
#include "model/wobject.h"
#include "pages/htmlwindow.h"
#include "pages/undo.h"
#include "pages/prjinfo.h"
#include "persist/clipboard.h"

namespace {
const QColor TemplateGreen(0xE5, 0xFF, 0xE5);
// Room after the name for the close button; unsaved changes marked before it.
QString tabCaption(const TWHTMLWindow* doc)
{
    // The trailing spaces leave room for the close button placed at the right of the current tab.
    return (doc->Modified ? apptexts::ModifiedMark : QString()) + doc->WName + QStringLiteral("     ");
}
}  // namespace

// ------------------------------------------------------------------ TDocTabBar

TDocTabBar::TDocTabBar(QWidget* parent) : QTabBar(parent) {}

// The first TemplateTabs tabs are green, and the others get OtherColor when it is valid. The fill
// goes behind the tab shape and again inside it, inset by 3, so the style's own shading does not
// hide it; the label is drawn last.
void TDocTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QColor fill = i < TemplateTabs ? TemplateGreen : OtherColor;
        if (fill.isValid()) {
            option.palette.setColor(QPalette::Window, fill);
            option.palette.setColor(QPalette::Button, fill);
            p.fillRect(option.rect.adjusted(1, 1, -1, 0), fill);
        }
        p.drawControl(QStyle::CE_TabBarTabShape, option);
        if (fill.isValid())
            p.fillRect(option.rect.adjusted(3, 3, -3, -1), fill);
        p.drawControl(QStyle::CE_TabBarTabLabel, option);
    }
}

TDocTabWidget::TDocTabWidget(QWidget* parent) : QTabWidget(parent), Bar(new TDocTabBar(this)) { setTabBar(Bar); }

// ------------------------------------------------------------------ TfmEditor

TfmEditor::TfmEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Both toolbars start hidden; UpdateToolbars shows at most one of them.
    tbTextFormat = new QToolBar(QStringLiteral("Textformat"), this);
    tbTextFormat->setObjectName(QStringLiteral("tbTextFormat"));
    tbTextFormat->hide();
    tbTextFormat2 = new QToolBar(QStringLiteral("Textformat (neu)"), this);
    tbTextFormat2->setObjectName(QStringLiteral("tbTextFormat2"));
    tbTextFormat2->hide();
    TextTools = new TTextToolBar(tbTextFormat, false);
    TextTools2 = new TTextToolBar(tbTextFormat2, true);
    // The two bars share one strip of constant height, so that the page does
    // not jump when a rich-text area is selected.
    ToolStrip = new QStackedWidget(this);
    // Page 0 is an empty widget, shown when neither toolbar is bound.
    ToolStrip->addWidget(new QWidget(ToolStrip));
    ToolStrip->addWidget(tbTextFormat);
    ToolStrip->addWidget(tbTextFormat2);
    ToolStrip->setFixedHeight(qMax(tbTextFormat->sizeHint().height(), tbTextFormat2->sizeHint().height()));
    layout->addWidget(ToolStrip);

    auto* tabs = new TDocTabWidget(this);
    pcWebPages = tabs;
    TabBar = tabs->Bar;
    pcWebPages->setObjectName(QStringLiteral("pcWebPages"));
    pcWebPages->setDocumentMode(true);
    pcWebPages->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(pcWebPages, 1);

    // One close button serves every tab; SetCloseButton moves it to the current tab.
    bbPageClose = new QToolButton(this);
    bbPageClose->setObjectName(QStringLiteral("bbPageClose"));
    bbPageClose->setText(QStringLiteral("×"));
    bbPageClose->setToolTip(QStringLiteral("Schließen"));
    bbPageClose->setAutoRaise(true);
    bbPageClose->setFixedSize(15, 15);
    bbPageClose->hide();
    connect(bbPageClose, &QToolButton::clicked, this, &TfmEditor::closeRequested);

    UndoGroup = new QUndoGroup(this);
    // The project's own steps (a page removed) are undone while they are the
    // last thing done: their stack is active after each of them.
    QUndoStack* projectSteps = ProjectUndoStack();
    UndoGroup->addStack(projectSteps);
    connect(projectSteps, &QUndoStack::indexChanged, this, [this, projectSteps] {
        // While the project is being cleared its steps go away with it, so the stack is not made
        // active.
        if (Project().Clearing)
            return;  // the project's steps go with it
        UndoGroup->setActiveStack(projectSteps);
        Q_EMIT tabsChanged();
    });

    ComponentPopup = new QMenu(this);
    QAction* closePage = ComponentPopup->addAction(QStringLiteral("Seite schliessen"));
    closePage->setVisible(false);
    actCut = ComponentPopup->addAction(CutIcon(), QStringLiteral("Ausschneiden"), this, [this] { CutSelected(); });
    actCopy = ComponentPopup->addAction(CopyIcon(), QStringLiteral("Kopieren"), this, [this] { CopySelected(); });
    actPaste = ComponentPopup->addAction(PasteIcon(), QStringLiteral("Einfügen"), this, [this] { PasteComponents(); });
    actCut->setShortcut(QKeySequence::Cut);
    actCopy->setShortcut(QKeySequence::Copy);
    actPaste->setShortcut(QKeySequence::Paste);
    actCut->setStatusTip(QStringLiteral("Komponente ausschneiden"));
    actCopy->setStatusTip(QStringLiteral("Komponente kopieren"));
    actPaste->setStatusTip(QStringLiteral("Komponente einfügen"));
    // The keys reach these commands through ClipboardKeys, which leaves them
    // to a text being edited.
    for (QAction* a : {actCut, actCopy, actPaste}) {
        // Shortcuts act across the whole window; they stay disabled until a selection or the
        // clipboard contents allow them.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);
    }
    // Shown beside the other window: the keys work there too.
    addActions({actCut, actCopy, actPaste});
    // Clipboard changes and the opening of the menu both check again whether Paste can be used.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfmEditor::ClipboardChanged);
    connect(ComponentPopup, &QMenu::aboutToShow, this, &TfmEditor::ClipboardChanged);
    actDelete = ComponentPopup->addAction(QStringLiteral("Löschen"), this, [this] { DeleteSelected(); });
    actDelete->setStatusTip(QStringLiteral("Komponente löschen"));
    actDelete->setEnabled(false);
    connect(pcWebPages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ComponentPopup->popup(pcWebPages->mapToGlobal(p)); });

    connect(pcWebPages, &QTabWidget::currentChanged, this, &TfmEditor::TabChanged);
    // From here on, opening a document creates its tab through CreateDocumentView.
    SetDocumentViewFactory(this);
    qApp->installEventFilter(this);
    ClipboardKeys = new TClipboardKeys(this);
    // Sets the starting enabled state of the clipboard actions.
    ClipboardChanged();
}

TfmEditor::~TfmEditor()
{
    qApp->removeEventFilter(this);
    // The factory is reset only if no other object has taken the role since.
    if (DocumentViewFactory() == this)
        SetDocumentViewFactory(nullptr);
}

TDocTab* TfmEditor::ActiveTab() const { return qobject_cast<TDocTab*>(pcWebPages->currentWidget()); }
int TfmEditor::TabCount() const { return pcWebPages->count(); }

TDocumentView* TfmEditor::CreateDocumentView(TWHTMLWindow* doc)
{
    auto* tab = new TDocTab(doc, pcWebPages);
    int index = pcWebPages->count();
    // A template goes in right after the existing templates. Example: with 2 templates and 3
    // pages, a new template takes index 2 and a new page takes index 5.
    if (doc->IsTemplate()) {
        index = TabBar->TemplateTabs;
        ++TabBar->TemplateTabs;
    }
    // Adding the tab may make it current before the document is ready; the tab
    // change is done explicitly below.
    const QSignalBlocker block(pcWebPages);
    pcWebPages->insertTab(index, tab, tabCaption(doc));
    pcWebPages->tabBar()->setTabData(index, doc->WName);
    UndoGroup->addStack(tab->UndoStack);
    connect(tab, &TDocTab::captionChanged, this, [this](TDocTab* t) {
        const int i = pcWebPages->indexOf(t);
        if (i >= 0)
            pcWebPages->setTabText(i, tabCaption(t->Doc));
        // When the project's active page is this document, its tab is made current.
        if (Project().ActPageObject == t->Doc && pcWebPages->currentWidget() != t)
            pcWebPages->setCurrentWidget(t);
    });
    connect(tab, &TDocTab::selectionChanged, this, [this] { UpdateToolbars(); });
    // An edit in the active tab makes its steps the ones undone next again.
    connect(tab->UndoStack, &QUndoStack::indexChanged, tab, [this, tab] {
        if (ActiveTab() == tab)
            UndoGroup->setActiveStack(tab->UndoStack);
    });
    connect(tab, &TDocTab::paletteReleased, this, &TfmEditor::paletteReleased);
    connect(tab, &TDocTab::contextMenuRequested, this, [this](const QPoint& p) { ComponentPopup->popup(p); });
    // Showing the new tab does not commit the inspector of the tab being left; TabChanged does not
    // run here.
    pcWebPages->setCurrentIndex(index);
    ShowInPageList(doc);
    FCurrent = tab;
    UndoGroup->setActiveStack(tab->UndoStack);
    SetCloseButton();
    Q_EMIT tabsChanged();
    return tab;
}

void TfmEditor::DestroyDocumentView(TWHTMLWindow* doc, TDocumentView* view)
{
    auto* tab = dynamic_cast<TDocTab*>(view);
    if (!tab)
        return;
    const int index = pcWebPages->indexOf(tab);
    // The template count is lowered only while it is above zero.
    if (doc->IsTemplate() && TabBar->TemplateTabs > 0)
        --TabBar->TemplateTabs;
    UndoGroup->removeStack(tab->UndoStack);
    {
        // The tab bar frees the buttons of a removed tab; the close button moves on.
        DetachCloseButton();
        const QSignalBlocker block(pcWebPages);
        pcWebPages->removeTab(index);
    }
    if (FCurrent == tab)
        FCurrent = nullptr;
    // The tab is deleted later; after DocumentGone its destructor no longer touches the document.
    tab->DocumentGone();
    tab->deleteLater();
    doc->View = nullptr;
    // The tab now at the same position, else the one before it (not while the
    // whole project is being closed).
    if (Project().Clearing) {
        Project().ActPageObject = nullptr;
    } else if (pcWebPages->count() > 0) {
        // Example: closing the last of 3 tabs, at index 2, leaves 2 tabs, and index 1 becomes
        // current.
        pcWebPages->setCurrentIndex(qMin(index, pcWebPages->count() - 1));
        // Called directly because currentChanged was blocked during removal, and setting the index
        // it already has emits nothing.
        TabChanged(pcWebPages->currentIndex());
    } else {
        Project().ActPageObject = nullptr;
        Inspector().Clear();
        Inspector().SetGridVisible(false);
    }
    SetCloseButton();
    Q_EMIT tabsChanged();
}

void TfmEditor::Clear()
{
    // Always removes tab 0 until none are left; widgets that are not document tabs are removed
    // without a document to tell.
    while (pcWebPages->count() > 0) {
        auto* tab = qobject_cast<TDocTab*>(pcWebPages->widget(0));
        if (tab)
            DestroyDocumentView(tab->Doc, tab);
        else
            pcWebPages->removeTab(0);
    }
    TabBar->TemplateTabs = 0;
}

void TfmEditor::DetachCloseButton()
{
    for (int i = 0; i < pcWebPages->count(); ++i)
        if (pcWebPages->tabBar()->tabButton(i, QTabBar::RightSide) == bbPageClose)
            pcWebPages->tabBar()->setTabButton(i, QTabBar::RightSide, nullptr);
    // The button is given back to the editor so that it survives while no tab holds it.
    bbPageClose->setParent(this);
    bbPageClose->hide();
}

void TfmEditor::SetCloseButton()
{
    DetachCloseButton();
    // With no tab open the button stays hidden.
    const int current = pcWebPages->currentIndex();
    if (current < 0)
        return;
    pcWebPages->tabBar()->setTabButton(current, QTabBar::RightSide, bbPageClose);
    bbPageClose->show();
}

void TfmEditor::TabChanged(int index)
{
    // The document being left keeps what was typed into the inspector.
    if (FCurrent && FCurrent->Doc->ActPageComponent) {
        TWObject* sel = FCurrent->Doc->ActPageComponent;
        if (sel->WOType != wotComboBox)
            sel->GetValueEditorItem();
    }
    auto* tab = qobject_cast<TDocTab*>(pcWebPages->widget(index));
    // FCurrent follows the tab index even when the widget there is not a document tab.
    FCurrent = tab;
    if (!tab)
        return;
    Project().ActPageObject = tab->Doc;
    // A mouse action begun in another document does not carry over to this one.
    tab->Doc->MouseMode = mmNone;
    UndoGroup->setActiveStack(tab->UndoStack);
    ShowActiveRows();
    SetCloseButton();
}

void TfmEditor::ShowInPageList(const TWHTMLWindow* doc)
{
    // The page list shows which document is being edited.
    if (TPageListView* list = Project().ListView)
        list->SelectName(doc->IsTemplate(), doc->WName);
}

void TfmEditor::RefreshCaptions()
{
    for (int i = 0; i < pcWebPages->count(); ++i)
        if (auto* tab = qobject_cast<TDocTab*>(pcWebPages->widget(i))) {
            const QString caption = tabCaption(tab->Doc);
            if (pcWebPages->tabText(i) != caption)
                pcWebPages->setTabText(i, caption);
            pcWebPages->setTabToolTip(i, tab->Doc->Modified ? apptexts::TabModifiedTip : QString());
        }
}

void TfmEditor::ShowActiveRows()
{
    TDocTab* tab = ActiveTab();
    if (!tab)
        return;
    Inspector().SetGridVisible(true);
    // With no selected component the inspector shows the document itself.
    TWObject* sel = tab->Doc->ActPageComponent ? tab->Doc->ActPageComponent : tab->Doc;
    sel->SetValueEditor();
    tab->Designer.ClaspPaint();
    UpdateToolbars();
    ShowInPageList(tab->Doc);
}

void TfmEditor::UpdateToolbars()
{
    TDocTab* tab = ActiveTab();
    TWPageObject* sel = tab ? tab->Designer.SelectedComponent() : nullptr;
    // Each toolbar takes only an area of its kind that is not a template copy.
    TextTools->Bind(sel);
    TextTools2->Bind(sel);
    // When both toolbars bind, the first one is shown.
    QWidget* shown = TextTools->Bound() ? static_cast<QWidget*>(tbTextFormat)
                     : TextTools2->Bound() ? static_cast<QWidget*>(tbTextFormat2)
                                           : ToolStrip->widget(0);
    ToolStrip->setCurrentWidget(shown);
    tbTextFormat->setVisible(shown == tbTextFormat);
    tbTextFormat2->setVisible(shown == tbTextFormat2);
    UpdateActions();
}

void TfmEditor::UpdateActions()
{
    TDocTab* tab = ActiveTab();
    // Paste needs an open tab and components on the clipboard, but no selection.
    const bool selected = tab && !tab->Designer.Selection().isEmpty();
    actDelete->setEnabled(selected);
    actCut->setEnabled(selected);
    actCopy->setEnabled(selected);
    actPaste->setEnabled(tab && FClipboardHoldsComponents);
}

void TfmEditor::ClipboardChanged()
{
    FClipboardHoldsComponents = HoldsComponents(Host().ClipboardComponents());
    UpdateActions();
}

void TfmEditor::CutSelected()
{
    if (TDocTab* tab = ActiveTab(); tab && CutSelection(tab->Designer))
        ClipboardChanged();
}

void TfmEditor::CopySelected()
{
    if (TDocTab* tab = ActiveTab(); tab && CopySelection(tab->Designer))
        ClipboardChanged();
}

void TfmEditor::PasteComponents()
{
    TDocTab* tab = ActiveTab();
    if (!tab)
        return;
    if (!PasteIntoSurface(tab->Designer).isEmpty())
        tab->PageDesktop->FitToContent();
    UpdateActions();
}

bool TfmEditor::SelectionTakesTyping() const
{
    TDocTab* tab = ActiveTab();
    const TWPageObject* sel = tab ? tab->Designer.SelectedComponent() : nullptr;
    if (!sel)
        return false;
    // For these kinds the Delete key stays with the control and does not remove the component.
    switch (sel->WOType) {
    case wotText:
    case wotText2:
    case wotTable:
    case wotEdit:
    case wotMemo: return true;
    default: return false;
    }
}

void TfmEditor::DeleteSelected()
{
    TDocTab* tab = ActiveTab();
    if (!tab || tab->Designer.Selection().isEmpty())
        return;
    tab->Designer.DeleteSelection();
}

void TfmEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !SelectionTakesTyping()) {
        DeleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfmEditor::SurfaceKey(QKeyEvent* key)
{
    TDocTab* tab = ActiveTab();
    if (!tab)
        return false;
    TDesignSurface& d = tab->Designer;
    // Arrows move the selection 1 step, or 10 with Shift.
    const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
    // Returning false lets the key go on to its widget as usual.
    switch (key->key()) {
    case Qt::Key_Delete:
        if (d.Selection().isEmpty())
            return false;
        DeleteSelected();
        return true;
    case Qt::Key_Left: return d.MoveSelectionBy(-step, 0);
    case Qt::Key_Right: return d.MoveSelectionBy(step, 0);
    case Qt::Key_Up: return d.MoveSelectionBy(0, -step);
    case Qt::Key_Down: return d.MoveSelectionBy(0, step);
    case Qt::Key_Escape:
        // Escape is used only while a palette component is armed.
        if (!Palette().Armed)
            return false;
        Palette().Armed = false;
        Q_EMIT paletteReleased();
        return true;
    default: return false;
    }
}

// Key presses are taken from any widget inside the active tab. They are skipped when the widget
// that receives them, or the focus widget, takes typing; this covers keys a typing control passes
// on to its parents. Returning true stops the key from going further.
bool TfmEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Keys on the design surface (whatever widget of the tab has the focus),
    // unless they go to a control that takes typing.
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        TDocTab* tab = ActiveTab();
        // A key a typing control passes on to its parents is not the surface's either.
        if (w && tab && tab->isAncestorOf(w) && !TDesignMouseFilter::TakesTyping(w) &&
            !TDesignMouseFilter::TakesTyping(QApplication::focusWidget()) &&
            SurfaceKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Shows the project's template and page names in two tabbed lists and keeps them in step through
 * the list-view calls the project makes: the constructor registers the widget as
 * Project().ListView and the destructor unregisters it. The name calls find entries by exact text,
 * so every item with a matching name is affected. A double click goes through Open to
 * OpenDocument, which brings an already open document to the front or else opens it from the
 * project, and emits documentOpened either way.
 */
#include "app/pagelistwindow.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "app/editorwindow.h"
#include "pages/docview.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"

TfmPageList::TfmPageList(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Seitenliste"));
    resize(281, 291);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // "Vorlagen" light green as the template tabs of the editor, "Webseiten" white.
    auto* tabs = new TDocTabWidget(this);
    tabs->Bar->TemplateTabs = 1;
    tabs->Bar->OtherColor = Qt::white;
    pcPages = tabs;
    pcPages->setObjectName(QStringLiteral("pcPages"));
    lbWebsiteTemplates = new QListWidget(pcPages);
    lbWebsiteTemplates->setObjectName(QStringLiteral("lbWebsiteTemplates"));
    lbWebsitePages = new QListWidget(pcPages);
    lbWebsitePages->setObjectName(QStringLiteral("lbWebsitePages"));
    // Templates in the light green their editor tabs have.
    QPalette green = lbWebsiteTemplates->palette();
    green.setColor(QPalette::Base, QColor(0xE5, 0xFF, 0xE5));
    lbWebsiteTemplates->setPalette(green);
    pcPages->addTab(lbWebsiteTemplates, QStringLiteral("Vorlagen"));
    pcPages->addTab(lbWebsitePages, QStringLiteral("Webseiten"));
    // Index 1 is "Webseiten", the second tab added, so the pages list is shown first.
    pcPages->setCurrentIndex(1);
    layout->addWidget(pcPages);
    connect(lbWebsitePages, &QListWidget::itemDoubleClicked, this, [this] { Open(false); });
    connect(lbWebsiteTemplates, &QListWidget::itemDoubleClicked, this, [this] { Open(true); });
    // The project now talks to this widget; the destructor clears the pointer only while it still
    // points here, so a later list is not unregistered.
    Project().ListView = this;
}

TfmPageList::~TfmPageList()
{
    if (Project().ListView == this)
        Project().ListView = nullptr;
}

void TfmPageList::AddName(bool isTemplate, const QString& name) { List(isTemplate)->addItem(name); }

void TfmPageList::InsertName(bool isTemplate, int index, const QString& name)
{
    List(isTemplate)->insertItem(index, name);
}

void TfmPageList::RemoveName(bool isTemplate, const QString& name)
{
    // Each exact match is deleted, so duplicate names all go; deleting a QListWidgetItem takes it
    // out of its list.
    for (QListWidgetItem* item : List(isTemplate)->findItems(name, Qt::MatchExactly))
        delete item;
}

void TfmPageList::RenameName(bool isTemplate, const QString& oldName, const QString& newName)
{
    for (QListWidgetItem* item : List(isTemplate)->findItems(oldName, Qt::MatchExactly))
        item->setText(newName);
}

void TfmPageList::SelectName(bool isTemplate, const QString& name)
{
    const QList<QListWidgetItem*> items = List(isTemplate)->findItems(name, Qt::MatchExactly);
    if (items.isEmpty())
        return;
    List(isTemplate)->setCurrentItem(items.first());
    // Switches the tab as well, so the selected name is visible.
    pcPages->setCurrentWidget(List(isTemplate));
}

void TfmPageList::ClearNames()
{
    lbWebsiteTemplates->clear();
    lbWebsitePages->clear();
}

void TfmPageList::Open(bool isTemplate)
{
    // Nothing happens when the list has no current item.
    if (QListWidgetItem* item = List(isTemplate)->currentItem())
        OpenDocument(isTemplate, item->text());
}

TWHTMLWindow* TfmPageList::OpenDocument(bool isTemplate, const QString& name)
{
    TPrjInfo& prj = Project();
    // A non-null result is taken as the document already open, which is only brought to the front
    // here.
    TWHTMLWindow* open = isTemplate ? static_cast<TWHTMLWindow*>(prj.OpenTemplate(name))
                                    : static_cast<TWHTMLWindow*>(prj.OpenPage(name));
    if (open) {
        // The editor brings the tab of the active document to the front.
        prj.ActPageObject = open;
        if (open->View)
            open->View->Activate();
        Q_EMIT documentOpened(isTemplate);
        return open;
    }
    // Otherwise the document is opened from the project; when that fails nothing is selected or
    // emitted and null is returned.
    TWHTMLWindow* doc = OpenProjectDocument(isTemplate, name);
    if (doc) {
        SelectName(isTemplate, name);
        // Opening a template marks the project modified; opening a page does not.
        if (isTemplate)
            prj.SetModified(nullptr, true);
        Q_EMIT documentOpened(isTemplate);
    }
    return doc;
}

#pragma once
// The page list: the project's templates and pages; a double click opens one.

#include <QTabWidget>
#include <QWidget>

#include "pages/prjinfo.h"

class QListWidget;
class TWHTMLWindow;

class TfmPageList : public QWidget, public TPageListView {
    Q_OBJECT
public:
    explicit TfmPageList(QWidget* parent = nullptr);
    ~TfmPageList() override;

    QTabWidget* pcPages;
    QListWidget* lbWebsiteTemplates;
    QListWidget* lbWebsitePages;

    void AddName(bool isTemplate, const QString& name) override;
    void InsertName(bool isTemplate, int index, const QString& name) override;
    void RemoveName(bool isTemplate, const QString& name) override;
    void RenameName(bool isTemplate, const QString& oldName, const QString& newName) override;
    // Selects the name and shows its list ("Vorlagen" or "Webseiten").
    void SelectName(bool isTemplate, const QString& name) override;
    void ClearNames() override;

    // Brings the named document to the front, opening it when it is not
    // open yet (as a double click on its name does). None when it cannot be opened.
    TWHTMLWindow* OpenDocument(bool isTemplate, const QString& name);

Q_SIGNALS:
    // A document was opened by a double click.
    void documentOpened(bool isTemplate);

private:
    QListWidget* List(bool isTemplate) const { return isTemplate ? lbWebsiteTemplates : lbWebsitePages; }
    void Open(bool isTemplate);
};

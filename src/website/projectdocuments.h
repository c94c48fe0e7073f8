#pragma once
// The pages and templates of the project as the site check and the build see
// them: the open ones as the editor holds them, the closed ones read from
// their files for the moment, without showing them, asking or telling the
// user anything. What reading a closed document said is kept for the caller.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class THost;
class TWHTMLWindow;

class TProjectDocuments {
public:
    TProjectDocuments();
    // Frees the documents read; the project's count of document ids stays
    // what it was (reading gives documents without an id new ones).
    ~TProjectDocuments();
    TProjectDocuments(const TProjectDocuments&) = delete;
    TProjectDocuments& operator=(const TProjectDocuments&) = delete;

    // The document of the project entry of that name: the open one, or one
    // read from the entry's file now. Null when the project has no such entry.
    TWHTMLWindow* Get(bool isTemplate, const QString& name);
    // Frees a document read by Get; an open one stays as it is.
    void Release(TWHTMLWindow* doc);
    // What reading said about the documents that were not read completely.
    const QHash<const TWHTMLWindow*, QString>& LoadNotes() const { return FNotes; }

private:
    std::vector<std::unique_ptr<TWHTMLWindow>> FRead;
    QHash<const TWHTMLWindow*, QString> FNotes;
    int FLastPageID = 0;
};

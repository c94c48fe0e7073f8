#pragma once
// Component records: the object a page file, a template file or the clipboard
// holds for one component, and the reader that creates components from a list
// of such records.

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TJSON;
class TWHTMLWindow;
class TWObject;
class TWPageObject;
struct TNameIndex;

// Writes the members of comp's record into the active object of js: "name",
// "type", the class's own keys and, for a container, "components" with the
// records of its children. The clipboard form puts "fromProject" and
// "fromPage" before them, in nested records too.
void WriteComponentRecord(TJSON& js, const TWPageObject* comp, bool forClipboard);
// Writes the array "components" with one record per entry of comps; template
// copies are left out when skipTemplateCopies is set.
void WriteComponentList(TJSON& js, const QString& key, const QList<TWPageObject*>& comps,
                        bool forClipboard, bool skipTemplateCopies);

// Keeps a name index (TNameIndex) on the document while it lives, unless
// the document has one already: loading a file and resolving its references
// by name then takes time in proportion to the components.
class TNameIndexScope {
public:
    explicit TNameIndexScope(TWHTMLWindow* doc);
    ~TNameIndexScope();
    TNameIndexScope(const TNameIndexScope&) = delete;
    TNameIndexScope& operator=(const TNameIndexScope&) = delete;

private:
    TWHTMLWindow* FDoc;
    std::unique_ptr<TNameIndex> FIndex;
};

// Creates the components of the "components" array of the active object of js
// in doc. New components enter PageComponents at the reader's insertion point
// (so that a template merged into a loaded document goes before the document's
// own components) and the included lists of their containers.
class TRecordReader {
public:
    explicit TRecordReader(TWHTMLWindow* doc);

    // Set while a template's records are read: the copies are marked as coming
    // from FromTemplate and their names (and the names they refer to) get Prefix.
    QString FromTemplate;
    QString Prefix;
    // Records that could not be taken over (a kind this program cannot create,
    // an invalid name, a damaged record, nesting too deep): the document is
    // then not complete.
    int Refused = 0;
    // Called with the name of a record refused for its name.
    std::function<void(const QString&)> OnInvalidName;
    // Type names of records this program does not know or cannot make yet
    // (each once), names of
    // records whose content cannot be a real component, and whether
    // containers nested deeper than MaxDepth were left out.
    QStringList UnknownTypes;
    QStringList Damaged;
    // Entries of a component list that are no component record at all (an
    // array or a number where an object belongs, a type that is no text, a
    // component list that is no list), described for the message.
    QStringList DamagedRecords;
    bool TooDeep = false;
    // Names a file gives twice: the second component (and every further one)
    // gets the name with the next free number, its side file stays the one
    // of the name it had ("Navigation" becomes "Navigation2").
    QList<QPair<QString, QString>> Renamed;
    // Page files are outside input: forms inside forms nested this deep are
    // no page a user made, and reading them on would exhaust the stack.
    static constexpr int MaxDepth = 64;

    // Pasting: a record's name is taken only when it is valid and free in the
    // document (otherwise the component keeps the name it was made with), the
    // references that cannot hold in another place are cut, and top-level
    // components go after the other components of their container.
    bool Pasting = false;
    // Called for every component right after it read its record (the record
    // is the active object of js).
    std::function<void(TWPageObject*, const TJSON&)> OnRead;
    // Every component created, in record order (a container before its children).
    QList<TWPageObject*> Created;

    void ReadList(TJSON& js, TWObject* parent);
    // Reads the active object of js as one record.
    TWPageObject* ReadRecord(TJSON& js, TWObject* parent) { return ReadOne(js, parent, 0); }

private:
    void ReadList(TJSON& js, TWObject* parent, int depth);
    TWPageObject* ReadOne(TJSON& js, TWObject* parent, int depth);
    void Insert(TWPageObject* comp, TWObject* parent);

    // The name a component of the list being read gets: its stored one, or
    // for a name given before, that name with the next number no record of
    // the list has.
    QString UniqueName(const QString& stored);

    TWHTMLWindow* FDoc;
    QSet<QString> FFileNames;  // every name the list being read gives (with the prefix)
    int FPageAt = 0;      // next position in PageComponents
    int FIncludedAt = 0;  // next position in the document's IncludedComponents
};

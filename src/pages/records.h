#pragma once
// Component records: the object a page file, a template file or the clipboard
// holds for one component, and the reader that creates components from a list
// of such records.

#include <QList>
#include <QString>
#include <functional>

class TJSON;
class TWHTMLWindow;
class TWObject;
class TWPageObject;

// Writes the members of comp's record into the active object of js: "name",
// "type", the class's own keys and, for a container, "components" with the
// records of its children. The clipboard form puts "fromProject" and
// "fromPage" before them, in nested records too.
void WriteComponentRecord(TJSON& js, const TWPageObject* comp, bool forClipboard);
// Writes the array "components" with one record per entry of comps; template
// copies are left out when skipTemplateCopies is set.
void WriteComponentList(TJSON& js, const QString& key, const QList<TWPageObject*>& comps,
                        bool forClipboard, bool skipTemplateCopies);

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
    bool TooDeep = false;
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

    void ReadList(TJSON& js, TWObject* parent) { ReadList(js, parent, 0); }
    // Reads the active object of js as one record.
    TWPageObject* ReadRecord(TJSON& js, TWObject* parent) { return ReadOne(js, parent, 0); }

private:
    void ReadList(TJSON& js, TWObject* parent, int depth);
    TWPageObject* ReadOne(TJSON& js, TWObject* parent, int depth);
    void Insert(TWPageObject* comp, TWObject* parent);

    TWHTMLWindow* FDoc;
    int FPageAt = 0;      // next position in PageComponents
    int FIncludedAt = 0;  // next position in the document's IncludedComponents
};

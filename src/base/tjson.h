#pragma once
// Our own JSON document. Every project, page and template file and the component
// clipboard go through it. The text layout it writes is part of those file formats,
// so it is produced byte for byte the same every time; the reader is a strict
// character-by-character state machine.
//
// The document is built and queried through a cursor, the active container:
// Add... appends to it, Get... looks into it, AddObject and friends open a new
// container and SetPrevContainer closes it again.
//
// Items are owned by their document, which makes and frees them in blocks: a big
// page holds tens of thousands of them, and freeing them needs no descent through
// the tree (so even absurdly deep nesting from a foreign text is harmless).
//
// Strings are kept as they are and escaped while writing, so a document read from
// a text writes the same text again.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

#include "base/safefile.h"

enum TJSONFileFormat {
    jffJSON,        // plain JSON text
    jffJavascript,  // a JavaScript statement carrying the JSON in a template literal
};

// Stored in files as ordinals: keep the order.
enum TJSONTokenKind {
    jsInteger,
    jsFloat,
    jsString,
    jsBoolean,
    jsObject,
    jsIntegerArray,
    jsFloatArray,
    jsBooleanArray,
    jsStringArray,
    jsArrayArray,
    jsObjectArray,
    jsMixedArray,  // scalars of different kinds, or not known yet (an empty array)
    jsNull,
};

enum TJSONLoadResult {
    jlrOk,
    jlrCannotOpen,  // the file could not be opened or read
    jlrBadText,     // the reader refused the text
};

using TIntegerArray = QList<int>;

class TJSONContainer;

class TJSONItem {
public:
    TJSONItem(TJSONTokenKind kind, TJSONContainer* prev, const QString& key)
        : Kind(kind), Prev(prev), Key(key) {}
    TJSONItem(const TJSONItem&) = delete;
    TJSONItem& operator=(const TJSONItem&) = delete;

    bool IsContainer() const { return Kind >= jsObject && Kind <= jsMixedArray; }

    TJSONTokenKind Kind;
    TJSONContainer* Prev;  // the container holding this item; null for the root
    QString Key;           // member name inside an object; never written for array elements
};

// The scalar value of an item; which member counts follows the item's kind.
struct TJSONValue {
    union {
        int Integer;
        double Float = 0;
        bool Boolean;  // also set (true) for null, and never looked at there
    };
    QString String;  // kept unescaped; the writer escapes it
};

class TJSONStandardItem : public TJSONItem {
public:
    using TJSONItem::TJSONItem;
    TJSONValue Data;
};

class TJSONContainer : public TJSONItem {
public:
    using TJSONItem::TJSONItem;

    int Count() const { return int(Data.size()); }
    const TJSONItem* Item(int index) const { return Data[size_t(index)]; }
    // The first item with exactly this key, or null.
    TJSONItem* Find(QStringView key) const;

    std::vector<TJSONItem*> Data;  // members or elements, in document order
};

struct TJSONStore;

class TJSON {
public:
    TJSON();
    ~TJSON();
    TJSON(const TJSON&) = delete;
    TJSON& operator=(const TJSON&) = delete;

    TJSONFileFormat FileFormat = jffJSON;
    bool JavascriptAsAssociativeArray = false;  // kept for the callers; the writer ignores it
    bool JavascriptAsObject = false;            // JavaScript form ends with "}`);" instead of "}`;"

    // The root object. Its Key is the JavaScript text before the JSON.
    const TJSONContainer& Content() const { return FContent; }
    const TJSONContainer& ActContainer() const { return *FActContainer; }
    // Number of items in the active container.
    int ActCount() const { return FActContainer->Count(); }

    // The JavaScript statement start written before the JSON in that form.
    void SetKey(const QString& k);
    // Building: each Add appends to the active container; array elements get an empty key.
    void AddObject(const QString& k);
    void AddObjectArray(const QString& k);
    void AddStringArray(const QString& k);
    void AddIntegerArray(const QString& k);
    void AddString(const QString& k, const QString& value);
    void AddInteger(const QString& k, int value);
    void AddFloat(const QString& k, double value);
    void AddBoolean(const QString& k, bool value);
    // Rich text travels in side files; the record only gets an object for it.
    void AddRTF(const QString& k, const QString& value);
    // Closes the container opened last. The root stays active when it is already.
    void SetPrevContainer();

    // Querying looks at the first item with the key in the active container only;
    // true when it has the kind asked for, otherwise the out-parameter is untouched.
    bool GetString(const QString& k, QString& value) const;
    bool GetInteger(const QString& k, int& value) const;
    bool GetFloat(const QString& k, double& value) const;  // integers count too
    bool GetBoolean(const QString& k, bool& value) const;
    bool GetStringList(const QString& k, QStringList& sl) const;
    bool GetIntegerArray(const QString& k, TIntegerArray& ia) const;
    bool SetActContainer(TJSONTokenKind kind, const QString& k);
    // False (and nothing changes) for an index outside the active container.
    bool SetActContainerByIndex(TJSONTokenKind kind, int idx);

    // The text, every line ended by CR LF. ForClipboard: the single object in the
    // root at indent 0, without braces or JavaScript around it.
    QString GetJSONString(bool ForClipboard) const;
    // True when the text was read up to the closing brace of its root object.
    // The previous content is discarded and the root becomes the active container.
    bool SetJSONString(const QStringList& JSONStringList);
    // The same for a whole text; CR, LF and CR LF all count as one line break.
    bool SetJSONString(const QString& text);

    // UTF-8 with byte-order mark, written by SafeWriteFile: a failed save
    // leaves the old file as it was; error gets the German message.
    bool Save(const QString& fn) const;
    bool Save(const QString& fn, const TFileWrite& how, QString* error) const;
    // Decoded as DecodeTextFile does: UTF-8 (with or without its byte-order
    // mark) when it is valid UTF-8, otherwise Windows-1252. Only regular files
    // up to MaxReadFileSize are read; error gets the German reason why a file
    // could not be read.
    bool Load(const QString& fn) { return LoadEx(fn) == jlrOk; }
    TJSONLoadResult LoadEx(const QString& fn, QString* error = nullptr);

    bool ToClipboard() const;
    bool FromClipboard();

private:
    TJSONStandardItem* AddScalar(TJSONTokenKind kind, const QString& k);
    void Open(TJSONTokenKind kind, const QString& k);
    TJSONItem* FindItem(const QString& k, TJSONTokenKind kind) const;
    // Discards every item; the root stays and becomes the active container.
    void Clear();
    bool Read(QStringView text, bool normalizeBreaks);

    TJSONContainer FContent;
    TJSONContainer* FActContainer;
    std::unique_ptr<TJSONStore> FStore;  // every item below the root
};

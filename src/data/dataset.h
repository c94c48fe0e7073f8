#pragma once
// The in-memory table behind every design-time table and result set: typed
// fields, records with null, append/edit/post, a cursor, named indexes with
// descending fields and the filter expressions the data views build.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The ordinals are the ones stored for assigned fields ("source;new;type;size").
enum TFieldType {
    ftUnknown = 0,
    ftString = 1,
    ftInteger = 3,
    ftBoolean = 5,
    ftFloat = 6,
    ftWideString = 24,
};

// The type names the page scripts see ("WideString", "Float", ...).
QString FieldTypeName(TFieldType type);
bool IsTextFieldType(TFieldType type);

struct TValue {
    enum TKind : quint8 { vkNull, vkString, vkNumber, vkBoolean };
    TKind Kind = vkNull;
    bool Bool = false;
    double Number = 0;
    QString Text;

    static TValue FromText(const QString& text) { TValue v; v.Kind = vkString; v.Text = text; return v; }
    static TValue FromNumber(double n) { TValue v; v.Kind = vkNumber; v.Number = n; return v; }
    static TValue FromBool(bool b) { TValue v; v.Kind = vkBoolean; v.Bool = b; return v; }
    bool IsNull() const { return Kind == vkNull; }
    bool operator==(const TValue& o) const;
};

// Numbers as the browser writes them (shortest round trip, exponent from 1e21 on
// and below 1e-6), so that texts built from values agree in both engines.
QString NumberText(double value);
// A decimal number with optional sign, "." as decimal point and optional exponent,
// read the same way on every locale. Nothing else is accepted.
bool ParseNumber(QStringView text, double& value);

// Text comparisons shared by conditions and ordering. Folding touches only the
// ASCII letters, so the result does not depend on the machine's locale.
int CompareTextFolded(QStringView a, QStringView b);
// The text with its ASCII letters in lower case: equal keys for texts that
// CompareTextFolded finds equal.
QString FoldedText(const QString& text);
// Folded first, then exactly, so that no two different texts compare equal.
int CompareOrderText(QStringView a, QStringView b);
// Order of two values of one column: null first, then by kind.
int CompareOrderValues(const TValue& a, const TValue& b);
// Comparison of two values of any kinds; no value when they cannot be compared
// (null on either side, a text that is no number against a number, ...).
std::optional<int> CompareValues(const TValue& a, const TValue& b);
// The text of a value as the dataset shows it (null gives the empty text).
QString ValueText(const TValue& value);

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
};

struct TIndexDef {
    QString Name;
    QString Fields;      // field names joined by ";"
    QString DescFields;  // the descending ones, joined by ";"
};

class TDataSet {
public:
    enum TState { dsInactive, dsBrowse, dsInsert, dsEdit };

    QList<TFieldDef> FieldDefs;
    QList<TIndexDef> IndexDefs;

    // Field definitions
    void AddFieldDef(const QString& name, TFieldType type, int size = 0);
    // Field definitions, fields, index definitions, index name and records.
    void ClearDefinitions();
    // Makes the fields from the definitions, drops every record and opens.
    void CreateDataSet();
    void Open();
    void Close();
    bool Active() const { return FState != dsInactive; }
    TState State() const { return FState; }

    int FieldCount() const { return FFields.size(); }
    const TFieldDef& Field(int index) const { return FFields.at(index); }
    QStringList FieldNames() const;
    // First field of that name, ASCII letters compared without case; -1 if none.
    int FieldIndex(const QString& name) const;

    // Cursor over the records in index order, filtered when Filtered is on.
    void First();
    void Next();
    bool Eof() const;
    int RecordCount() const;
    int RecNo() const;  // 0-based position in the cursor order, -1 when none

    void Append();
    void Edit();
    bool Post();
    void Cancel();
    void Delete();

    const TValue& Value(int field) const;
    bool SetValue(int field, const TValue& value);
    bool IsNull(int field) const { return Value(field).IsNull(); }
    QString AsString(int field) const { return ValueText(Value(field)); }
    double AsFloat(int field) const;
    bool AsBoolean(int field) const;

    QString IndexName() const { return FIndexName; }
    void SetIndexName(const QString& name);
    void AddIndexDef(const QString& name, const QString& fields, const QString& descFields = {});

    QString Filter() const { return FFilter; }
    // False when the text is not of the forms "[f] = 'x'", "[f] = 5", "[f] IS NULL",
    // "[f] IS NOT NULL" joined by " and "; such a filter lets no record through.
    bool SetFilter(const QString& filter);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool on);

    // Direct access in insertion order, for the statement evaluation.
    int RawRecordCount() const { return FRecords.size(); }
    const TValue& RawValue(int record, int field) const { return FRecords[record][field]; }
    void AppendRecord(QVector<TValue> record);

private:
    struct TFilterClause {
        enum TKind { fcEqual, fcIsNull, fcIsNotNull };
        int Field = -1;
        TKind Kind = fcEqual;
        bool Quoted = false;
        QString Literal;
    };

    bool matchesFilter(const QVector<TValue>& record) const;
    bool matchesClause(const TFilterClause& clause, const TValue& value) const;
    void invalidate();
    void ensureView() const;
    const QVector<TValue>* currentRecord() const;

    TState FState = dsInactive;
    QList<TFieldDef> FFields;
    QVector<QVector<TValue>> FRecords;
    QVector<TValue> FBuffer;
    QString FIndexName;
    QString FFilter;
    bool FFiltered = false;
    bool FFilterValid = true;
    QList<TFilterClause> FClauses;

    // The cursor order is rebuilt lazily after changes.
    mutable QVector<int> FView;
    mutable bool FViewDirty = true;
    mutable int FPos = -1;
    mutable int FCurRecord = -1;   // record to find again after a rebuild
    mutable int FKeepPos = -1;     // position to keep after a rebuild (delete)
};

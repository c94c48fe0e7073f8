/*
 * Turns a dataset's records into a menu tree. When every key field exists, a first pass walks the
 * records in an index over the keys and adds one inner node per key level for each new combination
 * of key values. A second pass, in the rows' own order, appends each record's text and parameter
 * as a pair to the leaf its keys lead to, once per distinct pair. Without key fields the pairs go
 * to the root. TKeepDataSetState lifts the filter for both passes and puts back the index and
 * filter when the build ends.
 */
#include "website/menudata.h"

#include <QHash>
#include <QSet>

#include "data/dataset.h"

namespace {

constexpr const char* NullText = "[NULL]";

QString recordText(const TDataSet& ds, int field)
{
    // A field that was not found (index -1) and a null value both read as "[NULL]".
    if (field < 0 || ds.IsNull(field))
        return QString::fromLatin1(NullText);
    return ds.AsString(field);
}

QString parameterText(const TDataSet& ds, int field, const TMenuFields& f)
{
    // A boolean field gives the configured true or false text, and null counts as false.
    if (field >= 0 && ds.Field(field).DataType == ftBoolean)
        return !ds.IsNull(field) && ds.AsBoolean(field) ? f.TrueText : f.FalseText;
    return recordText(ds, field);
}

// The child of a node for a key value, or null.
TMenuDataNode* childFor(TMenuDataNode& node, const QString& key)
{
    // In an inner node, Lines holds the key values in the same order as Children.
    const qsizetype at = node.Lines.indexOf(key);
    return at < 0 ? nullptr : node.Children[size_t(at)].get();
}

TMenuDataNode* addChild(TMenuDataNode& node, const QString& key)
{
    node.Lines.append(key);
    node.Children.push_back(std::make_unique<TMenuDataNode>());
    return node.Children.back().get();
}

// Leaves the dataset as it was found: index, filter and cursor order.
class TKeepDataSetState {
public:
    explicit TKeepDataSetState(TDataSet& ds) : D(ds), FIndex(ds.IndexName()), FFiltered(ds.Filtered())
    {
        if (FFiltered)
            D.SetFiltered(false);
    }
    ~TKeepDataSetState()
    {
        // Runs backwards so that removing an entry does not skip the one after it.
        for (qsizetype i = D.IndexDefs.size() - 1; i >= 0; --i)
            if (D.IndexDefs[i].Name == QLatin1String("MenuDataIndex"))
                D.IndexDefs.removeAt(i);
        D.SetIndexName(FIndex);
        if (FFiltered)
            D.SetFiltered(true);
        // The cursor ends on the first record, not where it was.
        D.First();
    }

private:
    TDataSet& D;
    QString FIndex;
    bool FFiltered;
};

}  // namespace

std::unique_ptr<TMenuDataNode> BuildMenuTree(TDataSet& ds, const TMenuFields& f)
{
    auto root = std::make_unique<TMenuDataNode>();
    // An inactive dataset gives an empty root.
    if (!ds.Active())
        return root;
    TKeepDataSetState keep(ds);
    const int textField = ds.FieldIndex(f.TextField);
    const int parameterField = ds.FieldIndex(f.ParameterField);
    QList<int> keys;
    for (const QString& k : f.KeyFields)
        keys.append(ds.FieldIndex(k));

    // If any key field is missing, no inner nodes are made, and the second pass then skips every
    // record.
    if (!keys.isEmpty() && !keys.contains(-1)) {
        // The keys' values in index order make the inner nodes.
        ds.AddIndexDef(QStringLiteral("MenuDataIndex"), f.KeyFields.join(QLatin1Char(';')));
        ds.SetIndexName(QStringLiteral("MenuDataIndex"));
        QStringList previous;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList values;
            for (int k : keys)
                values.append(recordText(ds, k));
            // Example: previous ["A","X"], values ["A","Y"] gives changed 1, so the walk follows
            // "A" and adds "Y". Equal values add nothing.
            int changed = 0;
            while (changed < values.size() && changed < previous.size() && values[changed] == previous[changed])
                ++changed;
            if (changed == values.size())
                continue;
            TMenuDataNode* node = root.get();
            for (int k = 0; k < changed; ++k)
                node = childFor(*node, values[k]);
            for (int k = changed; k < values.size(); ++k)
                node = addChild(*node, values[k]);
            previous = values;
        }
        // Dropping the index lets the second pass see the rows in their own order.
        ds.SetIndexName(QString());
    }

    // The pairs, in the rows' own order, each into the leaf of its keys.
    QHash<TMenuDataNode*, QSet<QString>> added;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TMenuDataNode* node = root.get();
        for (int k : keys) {
            node = k < 0 ? nullptr : childFor(*node, recordText(ds, k));
            if (!node)
                break;
        }
        if (!node)
            continue;
        const QString text = recordText(ds, textField);
        const QString parameter = parameterText(ds, parameterField, f);
        // The QChar(0) separator keeps "ab" with "c" apart from "a" with "bc".
        if (!added[node].contains(text + QChar(0) + parameter)) {
            added[node].insert(text + QChar(0) + parameter);
            node->Lines.append(text);
            node->Lines.append(parameter);
        }
    }
    return root;
}

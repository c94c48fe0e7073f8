#pragma once
// The records behind the data entries of menus: for a page with a data menu
// item, the menu texts and parameters of its data source's rows, grouped by
// the menu texts of the data menu items before it in its chain. Built once
// per build, before the pages (TWebsiteBuilder::MenuDataTable).

#include <QString>
#include <QStringList>
#include <memory>

#include "website/builder.h"

class TDataSet;

// What a record gives a menu: the menu text (its text, "[NULL]" for no
// value) and the parameter, which for a truth value is the item's true or
// false text, the form the target page checks it in.
struct TMenuFields {
    QStringList KeyFields;  // the menu-text fields of the outer items, outermost first
    QString TextField;
    QString ParameterField;
    QString TrueText;
    QString FalseText;
};

// The tree of one data menu item over the rows of ds (all of them, in the
// order they come). Without key fields the root holds the pairs; with keys
// every inner node lists the values of one key (in the order of an index on
// the keys), each with the node of the next key or the leaf of pairs. A pair
// that is already there is not added again.
std::unique_ptr<TMenuDataNode> BuildMenuTree(TDataSet& ds, const TMenuFields& fields);

// The leaf a node's pairs are in: true when the node holds pairs.
inline bool IsMenuLeaf(const TMenuDataNode& node) { return node.Children.empty(); }

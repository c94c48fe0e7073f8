#pragma once
// What a page with data views needs in the visitor's browser: the query
// library with its head line, the table files with the companion scripts a
// page opened from disk reads, and the shared fill functions, each written
// once per page from the script resource they are kept in.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "base/types.h"
#include "model/chartlayout.h"

class TWDataSource;
class TWebsiteBuilder;

namespace datascripts {

// The query library's script as the site gets it (a resource QFile reads).
QString LibraryFile();
// The shared functions, each piece headed by "//@ name [needs ...]".
QString FunctionsFile();

// Puts the library's head line on the page and its copy on the copy list, once.
void UseLibrary(TWebsiteBuilder& b);
// Copies a table file into the site's table folder, with its companion script.
void CopyTable(TWebsiteBuilder& b, const QString& tableFile);
// Appends a shared piece to the page's functions, after the pieces it needs;
// each piece goes into a page once.
void AddFunction(TWebsiteBuilder& b, const QString& name);

// A text as a JavaScript string literal in double quotes that gives back
// exactly the text: quotes, backslashes, line ends and every other control
// escaped, and "<", ">" and "&" too, so that the literal cannot end a script
// element or an attribute around it.
QString ScriptString(const QString& text);
// The same without the quotes around it (both quotes are escaped).
QString ScriptStringBody(const QString& text);
// A number as a JavaScript literal that reads back as the same number.
QString ScriptNumber(double value);

// The settings of a bar chart as the page's chart function reads them: key
// and literal, in the order of the view's entry from "BackgroundColor" on,
// then what the editor's layout needs beyond that ("StepLabels",
// "StepLabelUnitText", "DecimalPoint").
QList<QPair<QByteArray, QString>> ChartSettingsEntry(const TChartSettings& s);
// "Number" or "Time".
QString ChartValueTypeName(TChartValueType type);

// The kind of a data view as the page script names it ("DataLabel", ...);
// null for other components.
const char* ViewKindName(TWebObjectType kind);
// The table files a data source reads, by file name: its table, or every
// table its statement names (FROM list, columns, conditions, order).
QStringList SourceTables(const TWDataSource& s);
// Copies the source's tables into the site and appends its query call, which
// answers to the global function callbackName. False (and no call) when the
// source has no database folder, or neither a table nor a statement.
bool AddQuery(TWebsiteBuilder& b, const TWDataSource& s, const QString& callbackName);

// The names of the pieces and the lines of one (empty for an unknown name).
QStringList PieceNames();
QStringList PieceLines(const QString& name);

}  // namespace datascripts

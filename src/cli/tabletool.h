#pragma once
// quillmere-build's table actions: a CSV, TSV or SQLite file made into a table
// file (--import-table) and a table file written as CSV (--export-table), by
// the same rules as in the editor.

#include <QStringList>

class QTextStream;

// Whether the arguments ask for a table action.
bool IsTableToolCall(const QStringList& args);
// Runs it; the exit status as RunBuildTool gives it (0, 1 failed, 2 wrong call).
int RunTableTool(const QStringList& args, QTextStream& out, QTextStream& err);
// The lines of the help text that describe the table actions.
QString TableToolHelp();

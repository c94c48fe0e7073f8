#pragma once
// The command handling of quillmere-build, the headless project tool: it opens
// a project the way the editor does and builds its web site, checks it or re-saves it.

#include <QStringList>

class QTextStream;

// args: the command-line arguments without the program name. Help goes to out;
// usage errors and every message the editor would show go to err, one a line.
// Returns the exit status: 0 nothing failed, 1 something failed, 2 wrong call.
int RunBuildTool(const QStringList& args, QTextStream& out, QTextStream& err);

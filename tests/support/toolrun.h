#pragma once
// quillmere-build's command handling run in the test's process (tests that
// link qm_cli).

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/buildtool.h"

namespace qmtest {
// The exit status; err (when given) receives what the tool wrote to its error stream.
inline int RunTool(const QStringList& args, QString* err = nullptr)
{
    QString out, errors;
    QTextStream o(&out), e(&errors);
    const int status = RunBuildTool(args, o, e);
    if (err)
        *err = errors;
    return status;
}
}  // namespace qmtest

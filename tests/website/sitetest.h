#pragma once
// Helpers of the generator tests: a saved project in a temporary folder and
// the lines of a generated file.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "pages/prjinfo.h"

namespace sitetest {

// Makes the (empty) project count as saved in a fresh temporary folder.
struct TSavedProject {
    QTemporaryDir Dir;
    TSavedProject()
    {
        Project().FileDir = Dir.path();
        Project().FileName = QStringLiteral("Test.tpr");
    }
    QString Site() const { return Dir.path() + QStringLiteral("/website"); }
};

// The lines of a generated text file. A file that is not UTF-8 with a
// byte-order mark, CR LF line ends and a final line break gives one line
// naming the fault, so that comparisons show it.
inline QStringList ReadGenerated(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing ") + path + QLatin1Char('>')};
    QByteArray bytes = f.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("<no byte-order mark>")};
    bytes.remove(0, 3);
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no line break after the last line>")};
    bytes.chop(2);
    const QList<QByteArray> raw = bytes.split('\n');
    QStringList lines;
    for (const QByteArray& l : raw) {
        if (!l.endsWith('\r') && &l != &raw.last())
            return {QStringLiteral("<a line end without CR>")};
        lines.append(QString::fromUtf8(l.endsWith('\r') ? l.chopped(1) : l));
    }
    return lines;
}

}  // namespace sitetest

// quillmere-build: the headless project tool for scripts and continuous integration.

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/buildtool.h"

namespace {
// Standard error carries the program's own messages only; Qt's notes about
// the environment (no runtime folder and the like) would read as failures.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
}  // namespace

int main(int argc, char** argv)
{
    // Fonts are measured as in the editor, without needing a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunBuildTool(args, out, err);
}

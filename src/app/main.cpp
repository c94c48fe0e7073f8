// quillmere: the editor. An optional argument names a project file to open.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include "app/apphost.h"
#include "app/icons.h"
#include "app/mainwindow.h"
#include "app/recoverywatch.h"
#include "base/host.h"
#include "model/proginfo.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // No display name: the platform would append it to every window caption.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    QApplication::setWindowIcon(AppIcon());
    // The trailing slash lets other code append file names to ProgDir directly.
    ProgInfo().ProgDir = QApplication::applicationDirPath() + QLatin1Char('/');
    InstallGermanTranslations();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillmere – Editor für kleine Websites"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("projekt"), QStringLiteral("Projektdatei (.tpr), die geöffnet wird"),
                                 QStringLiteral("[projekt.tpr]"));
    // QCommandLineParser::process prints help or version and exits the program when those options
    // are given.
    parser.process(app);

    TfmMain window;
    window.show();
    // Started only after the main window exists and is shown, since it is given that window.
    StartRecovery(&window);
    const QStringList args = parser.positionalArguments();
    // Both branches run from a zero-delay timer, so they start once app.exec runs the event loop
    // and the window is already on screen.
    if (args.isEmpty()) {
        QTimer::singleShot(0, &window, [&window] { window.OfferUnsavedProject(); });
    } else {
        // Only the first positional argument is used; any further ones are ignored.
        const QString path = args.first();
        QTimer::singleShot(0, &window, [&window, path] {
            // A missing file is reported in a message and no project is opened.
            if (!QFileInfo::exists(path))
                Host().ShowMessage(QStringLiteral("Die Projektdatei ") + path + QStringLiteral(" wurde nicht gefunden!"));
            else
                window.OpenProjectFile(path);
        });
    }
    return app.exec();
}

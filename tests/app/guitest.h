#pragma once
// GUI tests drive the real windows on the offscreen platform. Dialogs and
// questions go to a scripted host instead of modal boxes.

#include <QApplication>
#include <QDir>
#include <QTest>

#include "app/mainwindow.h"
#include "pages/htmlwindow.h"
#include "persist/documentfile.h"
#include "pages/prjinfo.h"
#include "testsupport.h"

namespace qmtest {
// The editor's main window, shown, with questions and dialogs going to host.
inline TfmMain* ShowMainWindow(THost& host, QSize size = QSize())
{
    auto* main = new TfmMain;
    SetHost(&host);
    if (size.isValid())
        main->resize(size);
    main->show();
    if (!QTest::qWaitForWindowExposed(main))
        qWarning("the main window was not shown");
    return main;
}

// The example project copied into folder and opened in main, with one of its
// pages open; none when that failed.
inline TWHTMLWindow* OpenExamplePage(TfmMain* main, const QString& folder, const QString& page)
{
    if (!CopyTree(QStringLiteral(QM_EXAMPLES_DIR "/Beispiel"), folder)
        || !main->OpenProjectFile(QDir(folder).filePath(QStringLiteral("Beispiel.tpr"))))
        return nullptr;
    return OpenProjectDocument(false, page);
}

// With QM_SHOTS set to a folder, the window of w is saved there as name.png.
inline void Shot(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("QM_SHOTS");
    if (!folder.isEmpty())
        w->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Closes the main window without asking about unsaved changes.
inline void DiscardMainWindow(TfmMain* main)
{
    Project().SetModified(nullptr, false);
    for (TWHTMLWindow* doc : Project().PageList)
        doc->Modified = false;
    for (TWHTMLWindow* doc : Project().TemplateList)
        doc->Modified = false;
    delete main;
}
}  // namespace qmtest

#define QM_GUI_TEST_MAIN(TestClass)                              \
    int main(int argc, char** argv)                              \
    {                                                            \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))      \
            qputenv("QT_QPA_PLATFORM", "offscreen");             \
        QApplication app(argc, argv);                            \
        TestClass tc;                                            \
        QTEST_SET_MAIN_SOURCE_PATH                               \
        return QTest::qExec(&tc, argc, argv);                    \
    }

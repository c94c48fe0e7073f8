#pragma once
// GUI tests drive the real windows on the offscreen platform. Dialogs and
// questions go to a scripted host instead of modal boxes.

#include <QApplication>
#include <QTest>

#include "pages/htmlwindow.h"
#include "pages/prjinfo.h"
#include "testsupport.h"

// Lets the main window go without asking to save what the test changed.
inline void CloseWithoutQuestions(QWidget* main)
{
    Project().SetModified(nullptr, false);
    for (TWHTMLWindow* doc : Project().PageList)
        doc->Modified = false;
    for (TWHTMLWindow* doc : Project().TemplateList)
        doc->Modified = false;
    delete main;
}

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

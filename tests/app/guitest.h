#pragma once
// GUI tests drive the real windows on the offscreen platform. Dialogs and
// questions go to a scripted host instead of modal boxes.

#include <QApplication>
#include <QTest>

#include "testsupport.h"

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

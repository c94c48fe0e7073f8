#include "testsupport.h"

namespace qmtest {

TFakeHost& InstallFakeHost()
{
    static TFakeHost host;
    host.Reset();
    SetHost(&host);
    return host;
}

int RunTest(QObject* test, int argc, char** argv)
{
    InstallFakeHost();
    return QTest::qExec(test, argc, argv);
}

}  // namespace qmtest

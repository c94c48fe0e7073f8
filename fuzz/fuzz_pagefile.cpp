#include <QGuiApplication>

#include "fuzzhost.h"
#include "fuzztargets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Components measure their text: they need the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietHost();
    return FuzzPageFile(data, size);
}

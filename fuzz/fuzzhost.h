#pragma once
// Messages of the where compiler would flood the fuzzer's output.

#include "base/host.h"

inline void InstallQuietHost()
{
    static THeadlessHost* host = [] {
        auto* h = new THeadlessHost;
        h->EchoToStderr = false;
        SetHost(h);
        return h;
    }();
    host->Messages.clear();
}

#include "base/host.h"

#include <cstdio>

void THeadlessHost::ShowMessage(const QString& text)
{
    Messages.append(text);
    if (EchoToStderr)
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

TMsgResult THeadlessHost::Ask(const QString& text, TMsgButtons buttons, TMsgKind)
{
    Messages.append(text);
    if (EchoToStderr)
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::No;
}

namespace {
THeadlessHost& builtinHost()
{
    static THeadlessHost host;
    return host;
}
THost* currentHost = nullptr;
}  // namespace

THost& Host() { return currentHost ? *currentHost : builtinHost(); }
void SetHost(THost* host) { currentHost = host; }

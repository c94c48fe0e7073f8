/*
 * Turns a restore question into plain text and implements the headless host. It also keeps the
 * process-wide host pointer: Host() returns whatever SetHost installed, else one static
 * THeadlessHost made on first use.
 */
#include "base/host.h"

#include <cstdio>

QString TRestoreQuestion::PlainText() const
{
    QString text = Text + QStringLiteral("\n");
    for (const QStringList& row : Rows) {
        QString line = row.value(0);
        // Column 0's heading is never used: a row {"Seite", "10:00", "11:00"} under Columns {"",
        // "A", "B"} becomes "Seite – A: 10:00, B: 11:00".
        for (int i = 1; i < row.size(); ++i)
            line += (i == 1 ? QStringLiteral(" – ") : QStringLiteral(", ")) + Columns.value(i) + QStringLiteral(": ") + row[i];
        text += QStringLiteral("\n") + line;
    }
    return text + QStringLiteral("\n\n") + Question;
}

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
    // An OK-only box counts as acknowledged; every other button set gets No.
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

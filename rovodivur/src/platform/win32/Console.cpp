// Console binding for the self-test: a console of the process's own (AllocConsole) with the
// standard streams reopened on the console devices.
#include <windows.h>

#include <cstdio>

#include "platform/Platform.h"

namespace rovodivur {
namespace platform {

namespace {
const char kConsoleOutput[] = "CONOUT$";
const char kConsoleInput[] = "CONIN$";

bool HaveConsole() {
    // A process that already has one keeps it: AllocConsole refuses with access denied.
    return AllocConsole() || GetLastError() == ERROR_ACCESS_DENIED;
}
}  // namespace

bool BindStandardStreamsToConsole() {
    if (!HaveConsole()) return false;
    // Error, output, then input.
    if (!std::freopen(kConsoleOutput, "w", stderr)) return false;
    if (!std::freopen(kConsoleOutput, "w", stdout)) return false;
    if (!std::freopen(kConsoleInput, "r", stdin)) return false;
    return true;
}

void WaitForKeyPress() {
    HANDLE in = CreateFileA(kConsoleInput, GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return;
    DWORD saved = 0;
    const bool raw = GetConsoleMode(in, &saved) &&
                     SetConsoleMode(in, saved & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    INPUT_RECORD record;
    DWORD got = 0;
    // Only a key going down counts; focus, mouse and key-up events are read and passed over.
    while (ReadConsoleInputA(in, &record, 1, &got) && got == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
    if (raw) SetConsoleMode(in, saved);
    CloseHandle(in);
}

}  // namespace platform
}  // namespace rovodivur

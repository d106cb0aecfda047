// The services of the operating system that the frame calls: message boxes, debugger
// output, the dump log path and the console. Code pages and module loading have their own
// headers here. Nothing outside this folder talks to the operating system for these services.
//
// The hooks and the dump path setting are common (Hooks.cpp); what they default to and the
// console are one implementation per platform (posix/, win32/), chosen at build time.
#ifndef ROVODIVUR_PLATFORM_PLATFORM_H
#define ROVODIVUR_PLATFORM_PLATFORM_H

namespace rovodivur {
namespace platform {

// Shows a box through the installed message-box hook and returns its result.
int ShowMessageBox(void* hOwner, const char* pszText, const char* pszCaption, unsigned int uType);

// Passes trace text to the installed debug-output hook.
void DebugOutput(const char* pszText);

// The path ROVodiVurDump appends to.
const char* DumpPath();

// What the hooks and the dump path are while the caller has set none: the system's message
// box, the debugger output and the platform's log location.
int SystemMessageBox(void* hOwner, const char* pszText, const char* pszCaption, unsigned int uType);
void SystemDebugOutput(const char* pszText);
extern const char kDefaultDumpPath[];

// Gives the process a console (when it has none) and rebinds stdin, stdout and stderr to it.
// False when there is none to be had (the streams are left as they are).
bool BindStandardStreamsToConsole();

// Waits for one key press on the console; returns at once when there is none.
void WaitForKeyPress();

}  // namespace platform
}  // namespace rovodivur

#endif  // ROVODIVUR_PLATFORM_PLATFORM_H

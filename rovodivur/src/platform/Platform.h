// Our stand-ins for the services of the original platform that the library calls: message
// boxes, debugger output, the dump log path and the console. Code pages and module loading
// have their own headers here. Nothing outside this folder talks to the operating system for
// these services.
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

// Rebinds stdin, stdout and stderr to the process's terminal. False when there is none (the
// streams are left as they are).
bool BindStandardStreamsToTerminal();

// Waits for one key press on the terminal; returns at once when there is no terminal.
void WaitForKeyPress();

}  // namespace platform
}  // namespace rovodivur

#endif  // ROVODIVUR_PLATFORM_PLATFORM_H

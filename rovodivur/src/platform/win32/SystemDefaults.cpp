// The Win32 services themselves: MessageBoxA, OutputDebugStringA, and the dump log at the
// root of drive C.
#include <windows.h>

#include "platform/Platform.h"

namespace rovodivur {
namespace platform {

const char kDefaultDumpPath[] = "C:\\ZUVEZA.LOG";

int SystemMessageBox(void* hOwner, const char* pszText, const char* pszCaption, unsigned int uType) {
    return MessageBoxA(static_cast<HWND>(hOwner), pszText ? pszText : "", pszCaption, uType);
}

void SystemDebugOutput(const char* pszText) {
    OutputDebugStringA(pszText ? pszText : "");
}

}  // namespace platform
}  // namespace rovodivur

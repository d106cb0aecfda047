// Modules through the Win32 loader, the environment through the process environment block
// (not the C runtime's copy), which is what modules loaded later read.
#include "platform/Module.h"

#include <windows.h>

#include <climits>

namespace rovodivur {
namespace platform {

const char kSearchPathSeparator = ';';
const char kSearchPathVariable[] = "PATH";

void* LoadModule(const char* pszPath) {
    return LoadLibraryA(pszPath);
}

void* FindModuleEntry(void* hModule, const char* pszName) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(hModule), pszName));
}

void UnloadModule(void* hModule) {
    FreeLibrary(static_cast<HMODULE>(hModule));
}

std::size_t ReadEnvironmentVariable(const char* pszName, char* pBuf, std::size_t nSize) {
    // The Win32 call takes a 32-bit size and answers with the size it needs when the value
    // does not fit (0 when the variable is unset).
    const DWORD size = nSize > MAXDWORD ? MAXDWORD : static_cast<DWORD>(nSize);
    char empty[1];
    const DWORD n = GetEnvironmentVariableA(pszName, size ? pBuf : empty, size ? size : 1);
    if (n == 0) {
        if (nSize == 0) return 1;
        pBuf[0] = '\0';
        return 0;
    }
    return n;
}

bool WriteEnvironmentVariable(const char* pszName, const char* pszValue) {
    return SetEnvironmentVariableA(pszName, pszValue) != 0;
}

}  // namespace platform
}  // namespace rovodivur

// Modules through the dynamic linker, the environment through the C library.
#include "platform/Module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace rovodivur {
namespace platform {

const char kSearchPathSeparator = ':';
const char kSearchPathVariable[] = "PATH";

void* LoadModule(const char* pszPath) {
    // RTLD_LOCAL keeps the module's symbols out of the lookups of modules loaded later; they are
    // reached through the handle.
    return dlopen(pszPath, RTLD_NOW | RTLD_LOCAL);
}

void* FindModuleEntry(void* hModule, const char* pszName) {
    return dlsym(hModule, pszName);
}

void UnloadModule(void* hModule) {
    dlclose(hModule);
}

std::size_t ReadEnvironmentVariable(const char* pszName, char* pBuf, std::size_t nSize) {
    const char* value = std::getenv(pszName);
    if (!value) value = "";
    const std::size_t n = std::strlen(value);
    // Equality is refused too, because the NUL needs a byte: "abc" with nSize 3 returns 4, with
    // nSize 4 it is copied and returns 3.
    if (n >= nSize) return n + 1;
    std::memcpy(pBuf, value, n + 1);
    return n;
}

bool WriteEnvironmentVariable(const char* pszName, const char* pszValue) {
    // The 1 makes setenv replace a value that already exists.
    return (pszValue ? setenv(pszName, pszValue, 1) : unsetenv(pszName)) == 0;
}

}  // namespace platform
}  // namespace rovodivur

/*
 * Thin wrappers over the dynamic linker and the C library's environment: the handle from
 * LoadModule serves FindModuleEntry until FreeModule gives it back.
 */
#include "platform/Module.h"

#include <dlfcn.h>

#include <cstdlib>

namespace rovodivur {
namespace platform {

namespace {
const char kSearchPathVariable[] = "PATH";
}  // namespace

void* LoadModule(const char* pszPath) {
    return dlopen(pszPath, RTLD_NOW | RTLD_LOCAL);
}

void* FindModuleEntry(void* hModule, const char* pszName) {
    return dlsym(hModule, pszName);
}

void FreeModule(void* hModule) {
    dlclose(hModule);
}

const char* GetSearchPath() {
    const char* value = std::getenv(kSearchPathVariable);
    // An unset variable reads as an empty string, so the result is never null.
    return value ? value : "";
}

bool SetSearchPath(const char* pszValue) {
    return setenv(kSearchPathVariable, pszValue, 1) == 0;
}

}  // namespace platform
}  // namespace rovodivur

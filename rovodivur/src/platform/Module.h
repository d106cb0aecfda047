// The module and environment services: loading a shared module by path, resolving its
// exported entry points, unloading it, and the process's environment variables, among them
// the program search path (PATH) that the FEM loader keeps its module directories on.
//
// One implementation per platform (posix/, win32/), chosen at build time.
#ifndef ROVODIVUR_PLATFORM_MODULE_H
#define ROVODIVUR_PLATFORM_MODULE_H

#include <cstddef>

namespace rovodivur {
namespace platform {

// Separates the entries of the search path on this platform.
extern const char kSearchPathSeparator;
// The name of the search path variable.
extern const char kSearchPathVariable[];

// The loaded module, or null. Every import is resolved at load.
void* LoadModule(const char* pszPath);
// The address of the exported entry point, or null when the module does not export it.
void* FindModuleEntry(void* hModule, const char* pszName);
void UnloadModule(void* hModule);

// Copies the value of the variable with its NUL into pBuf (nSize bytes) and returns its
// length. When it does not fit, pBuf is left alone and the result is the size it needs (its
// length plus one, so always at least nSize). An unset variable reads as "" (result 0).
std::size_t ReadEnvironmentVariable(const char* pszName, char* pBuf, std::size_t nSize);
// Sets the variable for the whole process (modules loaded later see it too); a null value
// removes it. False when the environment refuses.
bool WriteEnvironmentVariable(const char* pszName, const char* pszValue);

}  // namespace platform
}  // namespace rovodivur

#endif  // ROVODIVUR_PLATFORM_MODULE_H

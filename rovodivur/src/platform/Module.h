// Our stand-ins for the module and environment services of the original platform: loading a
// shared module by path, resolving its exported entry points, unloading it, and the process's
// program search path (PATH) that the FEM loader keeps its module directories on.
#ifndef ROVODIVUR_PLATFORM_MODULE_H
#define ROVODIVUR_PLATFORM_MODULE_H

namespace rovodivur {
namespace platform {

// Separates the entries of the search path on this platform.
constexpr char kSearchPathSeparator = ':';

// The loaded module, or null. Every import is resolved at load, as the original did.
void* LoadModule(const char* pszPath);
// The address of the exported entry point, or null when the module does not export it.
void* FindModuleEntry(void* hModule, const char* pszName);
void FreeModule(void* hModule);

// The search path, "" when unset. Valid until the next SetSearchPath.
const char* GetSearchPath();
// Replaces the search path for the whole process; false when the environment refuses it.
bool SetSearchPath(const char* pszValue);

}  // namespace platform
}  // namespace rovodivur

#endif  // ROVODIVUR_PLATFORM_MODULE_H

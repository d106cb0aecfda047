#include "FEM.h"

#include <cstring>

#include "platform/Module.h"
#include "util/Alloc.h"

namespace {

namespace platform = rovodivur::platform;

struct EntryPoint {
    const char* name;
    FEMPROC tagFEMFUNCS::*member;
    bool required;
};

// Resolved in this order.
constexpr EntryPoint kEntryPoints[] = {
    {"FEM_GetInformation", &tagFEMFUNCS::m_pfnGetInformation, true},
    {"FEM_GetSummaryCols", &tagFEMFUNCS::m_pfnGetSummaryCols, true},
    {"FEM_GetOptionSummary", &tagFEMFUNCS::m_pfnGetOptionSummary, true},
    {"FEM_ShowOptionDialog", &tagFEMFUNCS::m_pfnShowOptionDialog, true},
    {"FEM_InitInst", &tagFEMFUNCS::m_pfnInitInst, true},
    {"FEM_ExitInst", &tagFEMFUNCS::m_pfnExitInst, true},
    {"FEM_GetDicts", &tagFEMFUNCS::m_pfnGetDicts, true},
    {"FEM_BusinessProc", &tagFEMFUNCS::m_pfnBusinessProc, true},
    {"FEM_IsBranchAvailable", &tagFEMFUNCS::m_pfnIsBranchAvailable, true},
    {"FEM_GetStatusSummary", &tagFEMFUNCS::m_pfnGetStatusSummary, true},
    {"FEM_StateNotify", &tagFEMFUNCS::m_pfnStateNotify, false},
};

// Length of the directory part of pszPath (without its trailing separator), or 0 when the
// path has no separator. Paths written with '\' are accepted as well as '/': the separator
// is '/' only when no '\' follows the last '/'.
std::size_t DirectoryLength(const char* pszPath) {
    const char* lastSlash = std::strrchr(pszPath, '/');
    const char separator = lastSlash && !std::strchr(lastSlash, '\\') ? '/' : '\\';
    const char* last = std::strrchr(pszPath, separator);
    if (!last) return 0;
    // A module at the root: its directory is the root itself, never an empty entry, which
    // the search path would read as the working directory.
    return last == pszPath ? 1 : static_cast<std::size_t>(last - pszPath);
}

// True when the n bytes at pszDir stand in the search path as a whole entry: starting at its
// beginning or after a separator, and followed by its end or a separator. The directory may
// itself hold the separator character (C:\fem), so the path is not split into entries.
bool SearchPathHolds(const char* pszSearchPath, const char* pszDir, std::size_t n) {
    for (const char* start = pszSearchPath;;) {
        if (std::strncmp(start, pszDir, n) == 0 &&
            (start[n] == '\0' || start[n] == platform::kSearchPathSeparator))
            return true;
        const char* next = std::strchr(start, platform::kSearchPathSeparator);
        if (!next) return false;
        start = next + 1;
    }
}

// The search path in a heap copy (RvFree it), "" when unset; null when memory fails.
char* ReadSearchPath() {
    std::size_t size = platform::ReadEnvironmentVariable(platform::kSearchPathVariable, nullptr, 0);
    for (;;) {
        char* value = static_cast<char*>(rovodivur::RvMalloc(size));
        if (!value) return nullptr;
        const std::size_t n =
            platform::ReadEnvironmentVariable(platform::kSearchPathVariable, value, size);
        if (n < size) return value;
        rovodivur::RvFree(value);
        size = n;  // grown meanwhile: ask again with the size it needs now
    }
}

// Appends the module's directory to the search path unless it is already there. False when
// the new value cannot be made or set.
bool KeepDirectoryOnSearchPath(const char* pszPath) {
    std::size_t dirLen = DirectoryLength(pszPath);
    if (dirLen == 0) return true;
    char* old = ReadSearchPath();
    if (!old) return false;
    bool set = true;
    if (!SearchPathHolds(old, pszPath, dirLen)) {
        std::size_t oldLen = std::strlen(old);
        char* value = static_cast<char*>(rovodivur::RvMalloc(oldLen + 1 + dirLen + 1));
        if (value) {
            char* p = value;
            std::memcpy(p, old, oldLen);
            p += oldLen;
            // No separator in front of the first entry: an empty entry means the working
            // directory.
            if (oldLen) *p++ = platform::kSearchPathSeparator;
            std::memcpy(p, pszPath, dirLen);
            p[dirLen] = '\0';
            set = platform::WriteEnvironmentVariable(platform::kSearchPathVariable, value);
            rovodivur::RvFree(value);
        } else {
            set = false;
        }
    }
    rovodivur::RvFree(old);
    return set;
}

}  // namespace

extern "C" tagFEMFUNCS* LoadFEM(const char* pszPath) {
    if (!pszPath || !KeepDirectoryOnSearchPath(pszPath)) return nullptr;
    void* module = platform::LoadModule(pszPath);
    if (!module) return nullptr;
    tagFEMFUNCS funcs = {};
    funcs.m_hModule = module;
    for (const EntryPoint& entry : kEntryPoints) {
        void* address = platform::FindModuleEntry(module, entry.name);
        if (!address && entry.required) {
            platform::UnloadModule(module);
            return nullptr;
        }
        funcs.*entry.member = reinterpret_cast<FEMPROC>(address);
    }
    tagFEMFUNCS* record = rovodivur::RvNew<tagFEMFUNCS>(funcs);
    if (!record) platform::UnloadModule(module);
    return record;
}

extern "C" void FreeFEM(tagFEMFUNCS* pFuncs) {
    if (!pFuncs) return;
    if (pFuncs->m_hModule) {
        platform::UnloadModule(pFuncs->m_hModule);
        pFuncs->m_hModule = nullptr;
    }
    rovodivur::RvDelete(pFuncs);
}

// Message-box and debug-output hooks, and the dump log path setting.
#include <atomic>
#include <cstring>

#include "ROVodiVurFrame.h"
#include "platform/Platform.h"

namespace {

namespace platform = rovodivur::platform;

std::atomic<ROVodiVurMessageBoxHook> g_messageBoxHook{&platform::SystemMessageBox};
std::atomic<ROVodiVurDebugOutputHook> g_debugOutputHook{&platform::SystemDebugOutput};

// Large enough for any practical path; longer settings are refused and keep the old path.
char g_dumpPath[4096];
bool g_dumpPathSet = false;

}  // namespace

extern "C" ROVodiVurMessageBoxHook ROVodiVurSetMessageBoxHook(ROVodiVurMessageBoxHook pfn) {
    return g_messageBoxHook.exchange(pfn ? pfn : &platform::SystemMessageBox);
}

extern "C" ROVodiVurDebugOutputHook ROVodiVurSetDebugOutputHook(ROVodiVurDebugOutputHook pfn) {
    return g_debugOutputHook.exchange(pfn ? pfn : &platform::SystemDebugOutput);
}

extern "C" void ROVodiVurSetDumpPath(const char* pszPath) {
    if (!pszPath) {
        g_dumpPathSet = false;
        return;
    }
    std::size_t n = std::strlen(pszPath);
    if (n >= sizeof(g_dumpPath)) return;
    std::memcpy(g_dumpPath, pszPath, n + 1);
    g_dumpPathSet = true;
}

namespace rovodivur {
namespace platform {

int ShowMessageBox(void* hOwner, const char* pszText, const char* pszCaption, unsigned int uType) {
    return g_messageBoxHook.load()(hOwner, pszText, pszCaption, uType);
}

void DebugOutput(const char* pszText) {
    g_debugOutputHook.load()(pszText);
}

const char* DumpPath() {
    return g_dumpPathSet ? g_dumpPath : kDefaultDumpPath;
}

}  // namespace platform
}  // namespace rovodivur

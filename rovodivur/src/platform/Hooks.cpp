// Message-box and debug-output hooks, and the dump log path setting.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "ROVodiVurFrame.h"
#include "platform/Platform.h"

namespace {

int DefaultMessageBox(void*, const char* pszText, const char* pszCaption, unsigned int) {
    std::fprintf(stderr, "%s: %s\n", pszCaption ? pszCaption : "", pszText ? pszText : "");
    return IDOK;
}

void DefaultDebugOutput(const char* pszText) {
    std::fputs(pszText ? pszText : "", stderr);
}

std::atomic<ROVodiVurMessageBoxHook> g_messageBoxHook{&DefaultMessageBox};
std::atomic<ROVodiVurDebugOutputHook> g_debugOutputHook{&DefaultDebugOutput};

const char kDefaultDumpPath[] = "ZUVEZA.LOG";
// Large enough for any practical path; longer settings are refused and keep the old path.
char g_dumpPath[4096] = "ZUVEZA.LOG";

}  // namespace

extern "C" ROVodiVurMessageBoxHook ROVodiVurSetMessageBoxHook(ROVodiVurMessageBoxHook pfn) {
    return g_messageBoxHook.exchange(pfn ? pfn : &DefaultMessageBox);
}

extern "C" ROVodiVurDebugOutputHook ROVodiVurSetDebugOutputHook(ROVodiVurDebugOutputHook pfn) {
    return g_debugOutputHook.exchange(pfn ? pfn : &DefaultDebugOutput);
}

extern "C" void ROVodiVurSetDumpPath(const char* pszPath) {
    if (!pszPath) pszPath = kDefaultDumpPath;
    std::size_t n = std::strlen(pszPath);
    if (n >= sizeof(g_dumpPath)) return;
    std::memcpy(g_dumpPath, pszPath, n + 1);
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
    return g_dumpPath;
}

}  // namespace platform
}  // namespace rovodivur

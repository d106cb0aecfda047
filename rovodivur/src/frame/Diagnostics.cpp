// Trace, assertion and verification boxes, dump log, version reporting and the console
// self-test.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ROVodiVurFrame.h"
#include "platform/Platform.h"

namespace {

const char kInterfaceVersion[] = "3.00";
const char kProductFileName[] = "ROVodivur.dll";
const char kBuildVersion[] = "5.12.0156";
const char kCheckFormat[] = "FILE:%s LINE:%d EXCEPTION: %s";
const char kAssertCaption[] = "ASSERT";
const char kVerifyCaption[] = "CLIBVERIFY";
const char kVersionFormat[] = "Product:%s\r\nVersion:%s";
const char kVersionCaption[] = "Version Information";
const char kSelfTestText[] = "Test";

// Set only by ROVodiVurRedirect; never closed here.
FILE* g_traceStream = nullptr;

// A null file or expression is shown as empty text, and a long expression is cut to fit the
// buffer.
void ShowCheckBox(const char* pszCaption, const char* pszFile, long nLine, const char* pszExpr) {
    char text[1024];
    std::snprintf(text, sizeof(text), kCheckFormat, pszFile ? pszFile : "", static_cast<int>(nLine),
                  pszExpr ? pszExpr : "");
    text[sizeof(text) - 1] = '\0';
    rovodivur::platform::ShowMessageBox(nullptr, text, pszCaption, MB_ICONEXCLAMATION);
}

}  // namespace

// The caller keeps ownership: the stream must stay open until another call replaces it. Null sends
// later traces back to the debug output.
extern "C" void ROVodiVurRedirect(FILE* pStream) {
    g_traceStream = pStream;
}

// Formats into a fixed buffer first, so both outputs get the same text, cut after 4095 bytes.
extern "C" void ROVodiVurTrace(const char* pszFormat, ...) {
    char text[4096];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(text, sizeof(text), pszFormat, args);
    va_end(args);
    text[sizeof(text) - 1] = '\0';
    if (g_traceStream)
        std::fprintf(g_traceStream, "%s", text);
    else
        rovodivur::platform::DebugOutput(text);
}

extern "C" void ROVodiVurAssertEx(const char* pszFile, long nLine, const char* pszExpr) {
    ShowCheckBox(kAssertCaption, pszFile, nLine, pszExpr);
}

extern "C" void ROVodiVurVerifyEx(const char* pszFile, long nLine, const char* pszExpr) {
    ShowCheckBox(kVerifyCaption, pszFile, nLine, pszExpr);
}

// Opens and closes the file on every call, so no handle is held between entries. Unlike a trace,
// the text has no length limit here; binary append leaves its line ends as given. If the file
// cannot be opened, the text is dropped silently.
extern "C" void ROVodiVurDump(const char* pszFormat, ...) {
    FILE* f = std::fopen(rovodivur::platform::DumpPath(), "ab");
    if (!f) return;
    va_list args;
    va_start(args, pszFormat);
    std::vfprintf(f, pszFormat, args);
    va_end(args);
    std::fclose(f);
}

extern "C" void ROVodiVurGetVer(char* pszVer, unsigned long nSize) {
    // At 0, nSize - 1 below would wrap to a huge number; nothing is written, not even a NUL.
    if (nSize == 0) return;
    // As strncpy into nSize - 1 bytes: the text, NULs after it, and the last byte always NUL.
    std::size_t n = std::strlen(kInterfaceVersion);
    // With nSize 3, n drops from 4 to 2 and the caller gets "3." and one NUL; with nSize 10,
    // "3.00" and six NULs.
    if (n > nSize - 1) n = nSize - 1;
    std::memcpy(pszVer, kInterfaceVersion, n);
    std::memset(pszVer + n, 0, nSize - n);
}

extern "C" int Version(void* hWndOwner) {
    char text[260];
    std::snprintf(text, sizeof(text), kVersionFormat, kProductFileName, kBuildVersion);
    text[sizeof(text) - 1] = '\0';
    return rovodivur::platform::ShowMessageBox(hWndOwner, text, kVersionCaption, MB_OK);
}

// The streams are bound to the console before stdout becomes the trace stream. That redirection
// stays in force after the return.
extern "C" int SelfTestIX3X(void* hWndOwner) {
    rovodivur::platform::BindStandardStreamsToConsole();
    ROVodiVurRedirect(stdout);
    rovodivur::platform::WaitForKeyPress();
    return rovodivur::platform::ShowMessageBox(hWndOwner, kSelfTestText, kVersionCaption, MB_OK);
}

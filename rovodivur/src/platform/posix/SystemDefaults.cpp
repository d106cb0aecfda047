// Without a windowing system of its own, boxes and debugger output go to stderr; the dump
// log lives in the working directory.
#include <cstdio>

#include "ROVodiVurFrame.h"
#include "platform/Platform.h"

namespace rovodivur {
namespace platform {

const char kDefaultDumpPath[] = "ZUVEZA.LOG";

int SystemMessageBox(void*, const char* pszText, const char* pszCaption, unsigned int) {
    std::fprintf(stderr, "%s: %s\n", pszCaption ? pszCaption : "", pszText ? pszText : "");
    return IDOK;
}

void SystemDebugOutput(const char* pszText) {
    std::fputs(pszText ? pszText : "", stderr);
}

}  // namespace platform
}  // namespace rovodivur

#include "FuzzSupport.h"

#include <cstdio>

#include "ROVodiVurFrame.h"

namespace rovodivur_fuzz {

void CheckFailed(const char* file, int line, const char* expr) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, expr);
    std::abort();
}

namespace {
int SilentMessageBox(void*, const char*, const char*, unsigned int) { return IDOK; }
void SilentDebugOutput(const char*) {}
}  // namespace

}  // namespace rovodivur_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ROVodiVurSetMessageBoxHook(rovodivur_fuzz::SilentMessageBox);
    ROVodiVurSetDebugOutputHook(rovodivur_fuzz::SilentDebugOutput);
    return 0;
}

// Reports how the field-cipher contexts came out of the load: one line per context, "unkeyed"
// or the encryption of the block 00 11 22 33 44 55 66 77 in hex. Whatever the load wrote
// through the debug-output hook has gone to stderr by then.
#include <cstdio>

#include "codecs/BlowFish.h"

namespace {

void Report(const char* pszName, const rovodivur::CBlowFish& context) {
    unsigned char block[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    if (!context.Encrypt(block, sizeof block)) {
        std::printf("%s unkeyed\n", pszName);
        return;
    }
    std::printf("%s ", pszName);
    for (unsigned char b : block) std::printf("%02x", b);
    std::printf("\n");
}

}  // namespace

int main() {
    Report("legacy", rovodivur::g_LegacyFieldCipher);
    Report("ix", rovodivur::g_IXFieldCipher);
    return 0;
}

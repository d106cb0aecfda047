#include <ROVodiVur.h>

#include <cstdio>

int main() {
    char ver[8];
    ROVodiVurGetVer(ver, sizeof(ver));
    std::printf("%s\n", ver);
    // The field key setting is exported: set a key, then drop it.
    const unsigned char key[] = {0x01, 0x23, 0x45, 0x67};
    if (ROVodiVurSetFieldKey(key, sizeof key) != 1) return 1;
    ROVodiVurClearFieldKey();
    return 0;
}

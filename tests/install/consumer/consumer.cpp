#include <ROVodiVur.h>

#include <cstdio>

int main() {
    char ver[8];
    ROVodiVurGetVer(ver, sizeof(ver));
    std::printf("%s\n", ver);
    return 0;
}

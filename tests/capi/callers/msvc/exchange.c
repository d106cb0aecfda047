/* A caller of Microsoft's C ABI: the library's C functions through ROVodiVur.lib. */
#include <stdio.h>
#include <string.h>

/* The frame header is C++; its version function is plain C. */
__declspec(dllimport) void __cdecl ROVodiVurGetVer(char* pszVer, unsigned long nSize);

int main(int argc, char** argv) {
    char version[16];
    if (argc != 2) {
        fprintf(stderr, "usage: capi_msvc_caller WORK_DIR\n");
        return 2;
    }
    ROVodiVurGetVer(version, sizeof version);
    printf("interface version %s (work folder %s)\n", version, argv[1]);
    return strcmp(version, "3.00") == 0 ? 0 : 1;
}

/*
 * Runs the case named on the command line and turns the outcome into an exit code: 0 passed, 1
 * failed, 2 for a wrong call or unknown name. A failed check prints its place with the library's
 * last error and counts up, so the case runs on to its end.
 */
#include "capi_check.h"

int g_nFailures = 0;

void CapiReportFailure(const char* pszFile, int nLine, const char* pszWhat, const void* hAny) {
    int nStatus = 0;
    const char* pszText = "";
    int64_t nOffset = -1;
    ROVodiVurLastError(hAny, &nStatus, &pszText, &nOffset);
    fprintf(stderr, "%s:%d: %s (last error %d: %s, offset %ld)\n", pszFile, nLine, pszWhat,
            nStatus, pszText, (long)nOffset);
    ++g_nFailures;
}

int CapiRunCase(const CapiCase* pCases, int argc, char** argv) {
    const CapiCase* p;
    if (argc != 2) {
        fprintf(stderr, "usage: %s CASE\n", argv[0]);
        return 2;
    }
    /* An entry with a null pszName ends the table. */
    for (p = pCases; p->pszName; ++p) {
        if (strcmp(p->pszName, argv[1]) == 0) {
            p->pfn();
            printf("%s: %s\n", p->pszName, g_nFailures ? "FAILED" : "passed");
            return g_nFailures ? 1 : 0;
        }
    }
    fprintf(stderr, "no case %s\n", argv[1]);
    return 2;
}

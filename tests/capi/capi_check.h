/* A few checks for the C test programs of the C interface: each case is a function; a failed
 * check prints where and what, with the last error the library recorded, and marks the case
 * failed. The programs run one case named on the command line. */
#ifndef ROVODIVUR_TESTS_CAPI_CHECK_H
#define ROVODIVUR_TESTS_CAPI_CHECK_H

#include <stdio.h>
#include <string.h>

#include "ROVodiVurC.h"

extern int g_nFailures;

void CapiReportFailure(const char* pszFile, int nLine, const char* pszWhat, const void* hAny);

#define CHECK(cond)                                                    \
    do {                                                               \
        if (!(cond)) CapiReportFailure(__FILE__, __LINE__, #cond, NULL); \
    } while (0)

/* The status of expr on handle h (NULL: the thread's record) must be want. */
#define CHECK_STATUS(h, expr, want)                                          \
    do {                                                                     \
        int nGot_ = (expr);                                                  \
        if (nGot_ != (want)) {                                               \
            char szWhat_[512];                                               \
            sprintf(szWhat_, "%.400s gave %d, not %d", #expr, nGot_, (want)); \
            CapiReportFailure(__FILE__, __LINE__, szWhat_, (h));             \
        }                                                                    \
    } while (0)
#define CHECK_OK(h, expr) CHECK_STATUS(h, expr, ROVODIVUR_OK)

typedef void (*CapiCaseFn)(void);
typedef struct CapiCase {
    const char* pszName;
    CapiCaseFn pfn;
} CapiCase;

/* Runs the case named argv[1] of the null-terminated table; 0 when it passed. */
int CapiRunCase(const CapiCase* pCases, int argc, char** argv);

#endif

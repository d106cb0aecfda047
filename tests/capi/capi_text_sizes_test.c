/* Text reads into caller buffers of every size around the value, for both generations, by
 * index and by ID: a buffer that holds the value and its NUL gets it, a smaller one an empty
 * text and ROVODIVUR_E_BUFFER_TOO_SMALL, and either way the size needed is the value's length
 * and one. Each buffer is allocated at exactly its size, so the sanitizers see any byte
 * written beyond it. */
#include <stdlib.h>

#include "capi_cases.h"

/* The values, one a line: lengths around the sizes a reader may treat apart. */
static const size_t kLengths[] = {0, 1, 2, 7, 15, 16, 17, 31, 32, 33, 63, 64, 65, 79, 80, 81, 255, 256, 257};
enum { kLines = sizeof kLengths / sizeof kLengths[0], kCustName = 1005, kCustNameAt = 1 };

static void ValueOfLength(char* psz, size_t nLen) {
    size_t i;
    for (i = 0; i < nLen; ++i) psz[i] = (char)('a' + i % 26);
    psz[nLen] = '\0';
}

/* A reader of the current line's name field: by index or by ID, of either generation. */
typedef int (*ReadNameFn)(void* h, char* pszBuf, size_t nSize, size_t* pnNeeded);

static int MsgNameAt(void* h, char* pszBuf, size_t nSize, size_t* pnNeeded) {
    return ROVodiVurMsgGetTextAt((ROVodiVurMsg*)h, kCustNameAt, 0, pszBuf, nSize, pnNeeded);
}
static int MsgNameByID(void* h, char* pszBuf, size_t nSize, size_t* pnNeeded) {
    return ROVodiVurMsgGetText((ROVodiVurMsg*)h, kCustName, 0, pszBuf, nSize, pnNeeded);
}
static int PkgNameAt(void* h, char* pszBuf, size_t nSize, size_t* pnNeeded) {
    return ROVodiVurPkgGetTextAt((ROVodiVurPkg*)h, kCustNameAt, 0, pszBuf, nSize, pnNeeded);
}
static int PkgNameByID(void* h, char* pszBuf, size_t nSize, size_t* pnNeeded) {
    return ROVodiVurPkgGetText((ROVodiVurPkg*)h, kCustName, 0, pszBuf, nSize, pnNeeded);
}

/* Reads the value of length nLen with read into buffers of 0 to nLen + 3 bytes, with and
 * without the size asked. */
static void CheckEverySize(void* h, ReadNameFn read, size_t nLen) {
    char szWant[300];
    size_t nSize;
    ValueOfLength(szWant, nLen);
    for (nSize = 0; nSize <= nLen + 3; ++nSize) {
        char* pBuf = nSize ? (char*)malloc(nSize) : NULL;
        size_t nNeeded = 12345;
        const int nWant = nSize > nLen ? ROVODIVUR_OK : ROVODIVUR_E_BUFFER_TOO_SMALL;
        if (pBuf) memset(pBuf, 'x', nSize);
        CHECK_STATUS(NULL, read(h, pBuf, nSize, &nNeeded), nWant);
        CHECK(nNeeded == nLen + 1);
        if (nSize) CHECK(nWant == ROVODIVUR_OK ? strcmp(pBuf, szWant) == 0 : pBuf[0] == '\0');
        CHECK_STATUS(NULL, read(h, pBuf, nSize, NULL), nWant);
        if (nSize) CHECK(nWant == ROVODIVUR_OK ? strcmp(pBuf, szWant) == 0 : pBuf[0] == '\0');
        free(pBuf);
    }
}

/* The answer 101 of the example dictionary with one value of each length in the name field. */
#define WRITE_ANSWER(Prefix, h)                                                        \
    do {                                                                               \
        int nLine_;                                                                    \
        for (nLine_ = 0; nLine_ < kLines; ++nLine_) {                                  \
            char szValue_[300];                                                        \
            ValueOfLength(szValue_, kLengths[nLine_]);                                 \
            CHECK_OK(h, ROVodiVur##Prefix##AddText(h, "S-42", 0));                     \
            CHECK_OK(h, ROVodiVur##Prefix##AddText(h, szValue_, 0));                   \
            CHECK_OK(h, ROVodiVur##Prefix##AddText(h, "0101", 0));                     \
            CHECK_OK(h, ROVodiVur##Prefix##AddLong(h, 12345678));                      \
            CHECK_OK(h, ROVodiVur##Prefix##EndLine(h));                                \
        }                                                                              \
        CHECK_OK(h, ROVodiVur##Prefix##SetReturn(h, 0, "ok", kLines, NULL, 0, NULL, NULL, 0)); \
    } while (0)

void CaseTextBufferSizes(void) {
    ROVodiVurDict* hDict = CapiExampleDict();
    ROVodiVurIXDict* hIXDict = CapiExampleIXDict();
    ROVodiVurMsg *hMsgWrite = NULL, *hMsgRead = NULL;
    ROVodiVurPkg *hPkgWrite = NULL, *hPkgRead = NULL;
    const void* pBytes = NULL;
    unsigned char* pCopy; /* the package is read in place */
    size_t nLen = 0;
    int nLine;

    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hMsgWrite));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hMsgRead));
    CHECK_OK(hMsgWrite, ROVodiVurMsgWrite(hMsgWrite, 101, NULL, 0));
    WRITE_ANSWER(Msg, hMsgWrite);
    CHECK_OK(hMsgWrite, ROVodiVurMsgBytes(hMsgWrite, &pBytes, &nLen));
    CHECK_OK(hMsgRead, ROVodiVurMsgRead(hMsgRead, 101, pBytes, nLen));
    for (nLine = 0; nLine < kLines; ++nLine) {
        CheckEverySize(hMsgRead, MsgNameAt, kLengths[nLine]);
        CheckEverySize(hMsgRead, MsgNameByID, kLengths[nLine]);
        if (nLine + 1 < kLines) CHECK_OK(hMsgRead, ROVodiVurMsgMoveNext(hMsgRead));
    }

    CHECK_OK(NULL, ROVodiVurPkgCreate(hIXDict, NULL, &hPkgWrite));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hIXDict, NULL, &hPkgRead));
    CHECK_OK(hPkgWrite, ROVodiVurPkgHostWrite(hPkgWrite, 101, NULL, 0, 2 | ROVODIVUR_PKG_ACK, 0));
    WRITE_ANSWER(Pkg, hPkgWrite);
    CHECK_OK(hPkgWrite, ROVodiVurPkgBytes(hPkgWrite, &pBytes, &nLen));
    pCopy = (unsigned char*)malloc(nLen);
    memcpy(pCopy, pBytes, nLen);
    CHECK_OK(hPkgRead, ROVodiVurPkgCreateAs(hPkgRead, 101, ROVODIVUR_MODE_READ, ROVODIVUR_PKG_ACK,
                                            pCopy, nLen, nLen));
    for (nLine = 0; nLine < kLines; ++nLine) {
        CheckEverySize(hPkgRead, PkgNameAt, kLengths[nLine]);
        CheckEverySize(hPkgRead, PkgNameByID, kLengths[nLine]);
        if (nLine + 1 < kLines) CHECK_OK(hPkgRead, ROVodiVurPkgMoveNext(hPkgRead));
    }

    ROVodiVurPkgDestroy(hPkgRead);
    free(pCopy);
    ROVodiVurPkgDestroy(hPkgWrite);
    ROVodiVurMsgDestroy(hMsgRead);
    ROVodiVurMsgDestroy(hMsgWrite);
    ROVodiVurIXDictDestroy(hIXDict);
    ROVodiVurDictDestroy(hDict);
}

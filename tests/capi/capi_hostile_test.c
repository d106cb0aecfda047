/* Hostile received bytes through the C read path of both generations: every truncation and
 * many corruptions of a real answer, and a few texts of no form at all, each read in place
 * from a block of exactly its size (so that the sanitizers see any read beyond it) and read
 * through every reader. Binding may fail (ROVODIVUR_E_FORMAT); nothing may crash or leak. */
#include <stdlib.h>

#include "capi_cases.h"

/* A reader gets bytes it does not own and a length, and copies them to a block of its own. So a
   caller may pass the start of a longer buffer. */
typedef void (*ReadAllFn)(const unsigned char* pBytes, size_t nLen);

/* Each of these 11 values is put at each position in turn. An answer of 100 bytes thus gives 1100
   corrupted reads, besides 101 truncations and 16 reads of the texts below. */
static const unsigned char kCorruptions[] = {0, '\r', '\n', '|', '\\', ',', '=', 'I', 0x0C, 0xFF, '9'};
static const char* const kNoForm[] = {"", "|", "\r\n", "|||\r\n|\r\n", "IX,", "IX,SPEC=2,STRUCT=101\r\n",
                                      "IX,SPEC=99999999999999999999\r\n\\", "\\\\\\"};

/* Runs read on every truncation and corruption of pText (nLen bytes) and on the texts above. */
static void Torture(const unsigned char* pText, size_t nLen, ReadAllFn read) {
    unsigned char* p = (unsigned char*)malloc(nLen + 1);
    size_t n, at, k;
    /* Both ends are included: 0 is an answer of no bytes, and nLen is the untouched answer. */
    for (n = 0; n <= nLen; ++n) read(pText, n);
    for (at = 0; at < nLen; ++at) {
        for (k = 0; k < sizeof kCorruptions; ++k) {
            /* A fresh copy for each read means that no more than one byte differs from the real
               answer. */
            memcpy(p, pText, nLen);
            p[at] = kCorruptions[k];
            read(p, nLen);
        }
    }
    for (k = 0; k < sizeof kNoForm / sizeof kNoForm[0]; ++k) {
        read((const unsigned char*)kNoForm[k], strlen(kNoForm[k]));
        /* The second read takes the terminating NUL along as if it had been received. */
        read((const unsigned char*)kNoForm[k], strlen(kNoForm[k]) + 1);
    }
    free(p);
}

/* The dictionaries are shared through these variables because a ReadAllFn has no parameter for
   them. CaseHostileReceivedBytes loads them before the answers are built and destroys them after
   the last read. */
static ROVodiVurDict* g_hDict;
static ROVodiVurIXDict* g_hIXDict;

/* Binds the bytes as structure 203 and calls the readers one after the other. Their results are
   mostly ignored: what counts is that no call reads outside the block, crashes or leaks. */
static void ReadAllLegacy(const unsigned char* pBytes, size_t nLen) {
    ROVodiVurMsg *hMsg = NULL, *hInner = NULL;
    /* At least one byte is requested, since malloc(0) may return null and memcpy needs a valid
       pointer even for length 0. */
    unsigned char* pExact = (unsigned char*)malloc(nLen ? nLen : 1);
    char szBuf[16];
    unsigned char abItems[256];
    size_t nOut = 0, nUsed = 0;
    int64_t n = 0;
    uint8_t c = 0;
    const void* pView = NULL;
    int nLine, nField, bound;
    memcpy(pExact, pBytes, nLen);
    /* New messages for each read keep anything left from an earlier corruption out of the next
       one. */
    ROVodiVurMsgCreate(g_hDict, NULL, &hMsg);
    ROVodiVurMsgCreate(g_hDict, NULL, &hInner);
    /* The message reads straight from pExact, so the block must stay alive until hMsg is
       destroyed. */
    bound = ROVodiVurMsgReadInPlace(hMsg, 203, pExact, nLen);
    CHECK(bound == ROVODIVUR_OK || bound == ROVODIVUR_E_FORMAT);
    if (bound == ROVODIVUR_OK) {
        ROVodiVurMsgReturn(hMsg, &n, &n);
        ROVodiVurMsgReturnText(hMsg, ROVODIVUR_RETURN_ERRMSG, szBuf, sizeof szBuf, &nOut);
        /* No buffer at all, only the size is asked for; the next call offers 2 bytes, so a longer
           text takes the path for short buffers. */
        ROVodiVurMsgReturnText(hMsg, ROVODIVUR_RETURN_COOKIES, NULL, 0, &nOut);
        ROVodiVurMsgReturnText(hMsg, ROVODIVUR_RETURN_NEXTPAGE, szBuf, 2, &nOut);
        ROVodiVurMsgLineCount(hMsg, &nOut);
        ROVodiVurMsgAttachment(hMsg, &pView, &nOut);
        for (nLine = 0; nLine < 8; ++nLine) {
            /* LegacyAnswer writes two fields on its line, so indexes 2 to 5 also try what happens
               past the last field. */
            for (nField = 0; nField < 6; ++nField) {
                /* The same field is read as plain text, secret, 4X, Base64, number and flag,
                   whatever it really holds, so each conversion meets bytes that were not made for
                   it. */
                ROVodiVurMsgGetTextAt(hMsg, (uint16_t)nField, 0, szBuf, sizeof szBuf, &nOut);
                ROVodiVurMsgGetTextAt(hMsg, (uint16_t)nField, ROVODIVUR_VALUE_SECRET, szBuf, 3, &nOut);
                ROVodiVurMsgGetTextAt(hMsg, (uint16_t)nField, ROVODIVUR_VALUE_4X, szBuf, sizeof szBuf,
                                      &nOut);
                ROVodiVurMsgGetBinaryAt(hMsg, (uint16_t)nField, ROVODIVUR_VALUE_BASE64, abItems,
                                        sizeof abItems, &nOut);
                ROVodiVurMsgGetLongAt(hMsg, (uint16_t)nField, &n);
                ROVodiVurMsgGetFlagAt(hMsg, (uint16_t)nField, &c);
            }
            ROVodiVurMsgGetText(hMsg, 1242, 0, NULL, 0, &nOut);
            ROVodiVurMsgReadNested(hMsg, hInner);
            /* hInner is read even when the nested read failed, so a message without usable content
               is tried as well. */
            ROVodiVurMsgGetTextAt(hInner, 0, 0, szBuf, sizeof szBuf, &nOut);
            nUsed = 0;
            ROVodiVurMsgExtractCache(hMsg, abItems, sizeof abItems, &nUsed);
            /* Ends at the first line that cannot be reached. The limit of eight keeps the loop
               finite even if corrupted bytes were to yield ever more lines. */
            if (ROVodiVurMsgMoveNext(hMsg) != ROVODIVUR_OK) break;
        }
    }
    /* The nested message goes before the one it was read from, and the block is freed last because
       hMsg was bound to it in place. */
    ROVodiVurMsgDestroy(hInner);
    ROVodiVurMsgDestroy(hMsg);
    free(pExact);
}

/* Does for packages what ReadAllLegacy does for messages, and adds the readers that only this side
   has here: the field list, the lookup by key and the question for more lines. */
static void ReadAllIX(const unsigned char* pBytes, size_t nLen) {
    ROVodiVurPkg *hPkg = NULL, *hInner = NULL;
    unsigned char* pExact = (unsigned char*)malloc(nLen ? nLen : 1);
    char szBuf[16];
    unsigned char abOut[256];
    size_t nOut = 0;
    int64_t n = 0;
    uint8_t c = 0;
    const void* pView = NULL;
    const char* pszKey = NULL;
    uint16_t w = 0;
    int nLine, nField, bound, bMore = 0;
    memcpy(pExact, pBytes, nLen);
    ROVodiVurPkgCreate(g_hIXDict, NULL, &hPkg);
    ROVodiVurPkgCreate(g_hIXDict, NULL, &hInner);
    bound = ROVodiVurPkgCreateAs(hPkg, 203, ROVODIVUR_MODE_READ, ROVODIVUR_PKG_ACK, pExact, nLen,
                                 nLen);
    CHECK(bound == ROVODIVUR_OK || bound == ROVODIVUR_E_FORMAT);
    if (bound == ROVODIVUR_OK) {
        ROVodiVurPkgReturn(hPkg, &n, &n);
        ROVodiVurPkgReturnText(hPkg, ROVODIVUR_RETURN_ERRMSG, szBuf, sizeof szBuf, &nOut);
        ROVodiVurPkgReturnText(hPkg, ROVODIVUR_RETURN_COOKIES, NULL, 0, &nOut);
        ROVodiVurPkgReturnText(hPkg, ROVODIVUR_RETURN_NEXTPAGE, szBuf, 2, &nOut);
        ROVodiVurPkgLineCount(hPkg, &nOut);
        ROVodiVurPkgAttachment(hPkg, &pView, &nOut);
        ROVodiVurPkgFieldCount(hPkg, &nOut);
        /* Both number results go to the same variable, since nobody looks at them. */
        for (nField = 0; nField < 8; ++nField) ROVodiVurPkgFieldAt(hPkg, (uint16_t)nField, &w, &w, &pszKey);
        for (nLine = 0; nLine < 8; ++nLine) {
            ROVodiVurPkgMore(hPkg, &bMore);
            for (nField = 0; nField < 6; ++nField) {
                ROVodiVurPkgGetTextAt(hPkg, (uint16_t)nField, 0, szBuf, sizeof szBuf, &nOut);
                ROVodiVurPkgGetTextAt(hPkg, (uint16_t)nField, ROVODIVUR_VALUE_SECRET, szBuf, 3, &nOut);
                ROVodiVurPkgGetTextAt(hPkg, (uint16_t)nField, ROVODIVUR_VALUE_4X, szBuf, sizeof szBuf,
                                      &nOut);
                ROVodiVurPkgGetBinaryAt(hPkg, (uint16_t)nField, ROVODIVUR_VALUE_BASE64, abOut,
                                        sizeof abOut, &nOut);
                ROVodiVurPkgGetLongAt(hPkg, (uint16_t)nField, &n);
                ROVodiVurPkgGetFlagAt(hPkg, (uint16_t)nField, &c);
            }
            ROVodiVurPkgGetTextByKey(hPkg, "a", 0, szBuf, sizeof szBuf, &nOut);
            /* 201 is the structure that IXAnswer uses for the nested package. */
            ROVodiVurPkgReadNested(hPkg, 0, 201, 1, hInner);
            ROVodiVurPkgGetTextAt(hInner, 0, 0, szBuf, sizeof szBuf, &nOut);
            /* hPkg was created without a cache, so this call has nowhere given to save to and only
               has to get through. */
            ROVodiVurPkgSaveCache(hPkg);
            if (ROVodiVurPkgMoveNext(hPkg) != ROVODIVUR_OK) break;
        }
    }
    ROVodiVurPkgDestroy(hInner);
    ROVodiVurPkgDestroy(hPkg);
    /* Freed only now, because hPkg was bound to this block. */
    free(pExact);
}

/* The outer answer of the nesting dictionary: a value, a nested message, an attachment. */
static unsigned char* LegacyAnswer(size_t* pnLen) {
    /* The order matters: the inner message is completed before it is nested, and the outer line is
       ended before the return values and attachment are set. The caller frees the result. */
    ROVodiVurMsg *hInner = NULL, *hOuter = NULL;
    const void* pView = NULL;
    unsigned char* p;
    ROVodiVurMsgCreate(g_hDict, NULL, &hInner);
    ROVodiVurMsgCreate(g_hDict, NULL, &hOuter);
    CHECK_OK(hInner, ROVodiVurMsgWrite(hInner, 201, NULL, 0));
    /* The value contains the separator and the escape character, so the answer holds escaped text
       for Torture to cut and corrupt. */
    CHECK_OK(hInner, ROVodiVurMsgAddText(hInner, "a|b\\", 0));
    CHECK_OK(hInner, ROVodiVurMsgAddBinary(hInner, "xyz", 3, ROVODIVUR_VALUE_BASE64));
    CHECK_OK(hInner, ROVodiVurMsgEndLine(hInner));
    CHECK_OK(hOuter, ROVodiVurMsgWrite(hOuter, 203, NULL, 0));
    CHECK_OK(hOuter, ROVodiVurMsgAddText(hOuter, "600000", 0));
    CHECK_OK(hOuter, ROVodiVurMsgAddNested(hOuter, hInner));
    CHECK_OK(hOuter, ROVodiVurMsgEndLine(hOuter));
    CHECK_OK(hOuter, ROVodiVurMsgSetReturn(hOuter, 0, "ok", 1, "1=a", 3, "1", "att", 3));
    CHECK_OK(hOuter, ROVodiVurMsgBytes(hOuter, &pView, pnLen));
    /* The view belongs to hOuter and is copied before that message is destroyed. */
    p = (unsigned char*)malloc(*pnLen);
    memcpy(p, pView, *pnLen);
    ROVodiVurMsgDestroy(hOuter);
    ROVodiVurMsgDestroy(hInner);
    return p;
}

/* The package form of LegacyAnswer. The inner line gets six values instead of two, and the inner
   package gets return values of its own before it is nested. The caller frees the result. */
static unsigned char* IXAnswer(size_t* pnLen) {
    ROVodiVurPkg *hInner = NULL, *hOuter = NULL;
    const void* pView = NULL;
    unsigned char* p;
    ROVodiVurPkgCreate(g_hIXDict, NULL, &hInner);
    ROVodiVurPkgCreate(g_hIXDict, NULL, &hOuter);
    CHECK_OK(hInner, ROVodiVurPkgHostWrite(hInner, 201, NULL, 0, 0x22, 0));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "a|b\\", 0));
    CHECK_OK(hInner, ROVodiVurPkgAddBinary(hInner, "xyz", 3, ROVODIVUR_VALUE_BASE64));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "c", 0));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "d", 0));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "e", 0));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "f", 0));
    CHECK_OK(hInner, ROVodiVurPkgEndLine(hInner));
    CHECK_OK(hInner, ROVodiVurPkgSetReturn(hInner, 0, "in", 1, NULL, 0, NULL, NULL, 0));
    CHECK_OK(hOuter, ROVodiVurPkgHostWrite(hOuter, 203, NULL, 0, 0x22, 0));
    CHECK_OK(hOuter, ROVodiVurPkgAddText(hOuter, "600000", 0));
    CHECK_OK(hOuter, ROVodiVurPkgAddNested(hOuter, hInner, 0));
    CHECK_OK(hOuter, ROVodiVurPkgEndLine(hOuter));
    CHECK_OK(hOuter, ROVodiVurPkgSetReturn(hOuter, 0, "ok", 1, "1=a", 3, "1", "att", 3));
    CHECK_OK(hOuter, ROVodiVurPkgBytes(hOuter, &pView, pnLen));
    p = (unsigned char*)malloc(*pnLen);
    /* Copied while hOuter is still alive, for the same reason as in LegacyAnswer. */
    memcpy(p, pView, *pnLen);
    ROVodiVurPkgDestroy(hOuter);
    ROVodiVurPkgDestroy(hInner);
    return p;
}

/* Sets up the key and both dictionaries first, since building the answers and reading them back
   depend on them. Then each generation's answer goes through Torture with the reader that belongs
   to it. */
void CaseHostileReceivedBytes(void) {
    size_t nXml = 0, nLen = 0;
    const char* pszXml = CapiNestingXml(&nXml);
    unsigned char* p;
    static const unsigned char kKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    /* The readers also ask for secret values, so a key is in place for the whole run. */
    CHECK_OK(NULL, ROVodiVurFieldKeySet(kKey, sizeof kKey));
    CHECK_OK(NULL, ROVodiVurDictCreate(0, 0, &g_hDict));
    CHECK_OK(g_hDict, ROVodiVurDictLoadXml(g_hDict, pszXml, nXml));
    CHECK_OK(NULL, ROVodiVurIXDictCreate(0, 0, &g_hIXDict));
    /* Both dictionaries are loaded from the same XML, so structures 201 and 203 exist in each of
       them. */
    CHECK_OK(g_hIXDict, ROVodiVurIXDictLoadXml(g_hIXDict, pszXml, nXml));
    p = LegacyAnswer(&nLen);
    Torture(p, nLen, ReadAllLegacy);
    free(p);
    p = IXAnswer(&nLen);
    Torture(p, nLen, ReadAllIX);
    free(p);
    /* The dictionaries stay until both runs are over, because each read creates new messages or
       packages from them. */
    ROVodiVurIXDictDestroy(g_hIXDict);
    ROVodiVurDictDestroy(g_hDict);
    ROVodiVurFieldKeyClear();
}

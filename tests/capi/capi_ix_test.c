/* The C interface's IX package in every role: the login exchange of the example dictionary in
 * package versions 1 and 2, keys, the format word, nested packages, errors. */
#include <stdlib.h>

#include "capi_cases.h"

static void CheckPkgText(ROVodiVurPkg* hPkg, uint16_t wFieldID, unsigned int uFlags,
                         const char* pszWant) {
    char szBuf[64];
    size_t nNeeded = 0;
    CHECK_OK(hPkg, ROVodiVurPkgGetText(hPkg, wFieldID, uFlags, szBuf, sizeof szBuf, &nNeeded));
    CHECK(strcmp(szBuf, pszWant) == 0 && nNeeded == strlen(pszWant) + 1);
}

/* A copy of the package's bytes; free() it. */
static unsigned char* PkgBytes(ROVodiVurPkg* hPkg, size_t* pnLen) {
    const void* p = NULL;
    unsigned char* pCopy;
    *pnLen = 0;
    CHECK_OK(hPkg, ROVodiVurPkgBytes(hPkg, &p, pnLen));
    pCopy = (unsigned char*)malloc(*pnLen ? *pnLen : 1);
    if (p) memcpy(pCopy, p, *pnLen);
    return pCopy;
}

/* The answer to a received login request, in the request's format word, with the fields of
 * the dictionary's answer structure. */
static unsigned char* Answer(ROVodiVurPkg* hHost, uint32_t dwFormat, size_t* pnLen) {
    int nLine;
    CHECK_OK(hHost, ROVodiVurPkgHostWrite(hHost, 101, NULL, 0, dwFormat, 1));
    for (nLine = 0; nLine < 3; ++nLine) {
        char szName[24]; /* room for "name " and any int */
        sprintf(szName, "name %d", nLine);
        CHECK_OK(hHost, ROVodiVurPkgAddText(hHost, "S-42", 0));
        CHECK_OK(hHost, ROVodiVurPkgAddText(hHost, szName, 0));
        CHECK_OK(hHost, ROVodiVurPkgAddText(hHost, "0101", 0));
        CHECK_OK(hHost, ROVodiVurPkgAddLong(hHost, 12345678 + nLine));
        CHECK_OK(hHost, ROVodiVurPkgEndLine(hHost));
    }
    CHECK_OK(hHost, ROVodiVurPkgSetReturn(hHost, 0, "ok", 3, "1003=S-42", 9, "2", NULL, 0));
    return PkgBytes(hHost, pnLen);
}

/* The node reads the answer line after line. */
static void ReadAnswer(ROVodiVurPkg* hNode, const unsigned char* pBytes, size_t nLen,
                       ROVodiVurCache* hCache) {
    int64_t nRetNo = 9, nTotal = 9, nAccount = 0;
    size_t nCount = 0;
    char szBuf[64];
    int bMore = 0, nLine = 0;
    CHECK_OK(hNode, ROVodiVurPkgNodeRead(hNode, 101, pBytes, nLen));
    CHECK_OK(hNode, ROVodiVurPkgReturn(hNode, &nRetNo, &nTotal));
    CHECK(nRetNo == 0 && nTotal == 3);
    CHECK_OK(hNode, ROVodiVurPkgReturnText(hNode, ROVODIVUR_RETURN_ERRMSG, szBuf, sizeof szBuf,
                                           NULL));
    CHECK(strcmp(szBuf, "ok") == 0);
    CHECK_OK(hNode, ROVodiVurPkgReturnText(hNode, ROVODIVUR_RETURN_COOKIES, szBuf, sizeof szBuf,
                                           NULL));
    CHECK(strcmp(szBuf, "1003=S-42") == 0);
    CHECK_OK(hNode, ROVodiVurPkgReturnText(hNode, ROVODIVUR_RETURN_NEXTPAGE, szBuf, sizeof szBuf,
                                           NULL));
    CHECK(strcmp(szBuf, "P2") == 0);
    CHECK_OK(hNode, ROVodiVurPkgLineCount(hNode, &nCount));
    CHECK(nCount == 3);
    CHECK_OK(hNode, ROVodiVurPkgMore(hNode, &bMore));
    while (bMore && nLine < 10) {
        char szName[24]; /* room for "name " and any int */
        sprintf(szName, "name %d", nLine);
        CheckPkgText(hNode, 1005, 0, szName);
        CHECK_OK(hNode, ROVodiVurPkgGetTextAt(hNode, 2, 0, szBuf, sizeof szBuf, NULL));
        CHECK(strcmp(szBuf, "0101") == 0);
        CHECK_OK(hNode, ROVodiVurPkgGetLong(hNode, 1001, &nAccount));
        CHECK(nAccount == 12345678 + nLine);
        CHECK_OK(hNode, ROVodiVurPkgGetLongAt(hNode, 3, &nAccount));
        CHECK(nAccount == 12345678 + nLine);
        ++nLine;
        if (ROVodiVurPkgMoveNext(hNode) != ROVODIVUR_OK) break;
        CHECK_OK(hNode, ROVodiVurPkgMore(hNode, &bMore));
    }
    CHECK(nLine == 3);
    CHECK_OK(hNode, ROVodiVurPkgMoveToLine(hNode, 2));
    CheckPkgText(hNode, 1005, 0, "name 1");
    CHECK_OK(hNode, ROVodiVurPkgSaveCache(hNode));
    CHECK_OK(hCache, ROVodiVurCacheGet(hCache, 1003, szBuf, sizeof szBuf, &nCount));
    CHECK(nCount == 4 && memcmp(szBuf, "S-42", 4) == 0);
}

void CaseIXExchangeVersion1(void) {
    ROVodiVurIXDict* hDict = CapiExampleIXDict();
    ROVodiVurCache* hCache = NULL;
    ROVodiVurPkg *hNode = NULL, *hHost = NULL;
    unsigned char abRequest[1024], *pBytes;
    size_t nLen = 0;
    uint32_t dwFormat = 0, dwMode = 9;
    static const unsigned char kKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CHECK_OK(NULL, ROVodiVurFieldKeySet(kKey, sizeof kKey));
    CHECK_OK(NULL, ROVodiVurCacheCreate(&hCache));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, hCache, &hNode));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hHost));

    /* A dictionary that knows every field gives a version 1 request. */
    CHECK_OK(hNode, ROVodiVurPkgNodeWrite(hNode, 100, abRequest, sizeof abRequest));
    CHECK_OK(hNode, ROVodiVurPkgFormat(hNode, &dwFormat, &dwMode));
    CHECK(dwFormat == 0x11 && dwMode == ROVODIVUR_MODE_WRITE);
    CHECK_OK(hNode, ROVodiVurPkgSetText(hNode, 1001, "12345678", 0));
    CHECK_OK(hNode, ROVodiVurPkgSetText(hNode, 1002, "pass|word", ROVODIVUR_VALUE_SECRET));
    CHECK_OK(hNode, ROVodiVurPkgSetText(hNode, 1004, "0101", ROVODIVUR_VALUE_4X));
    CHECK_OK(hNode, ROVodiVurPkgEndLine(hNode));
    CHECK_OK(hNode, ROVodiVurPkgEndRecord(hNode));
    pBytes = PkgBytes(hNode, &nLen);

    CHECK_OK(hHost, ROVodiVurPkgHostRead(hHost, 100, pBytes, nLen));
    free(pBytes);
    CHECK_OK(hHost, ROVodiVurPkgFormat(hHost, &dwFormat, &dwMode));
    CHECK((dwFormat & ROVODIVUR_PKG_VER_MASK) == 1 &&
          (dwFormat & ROVODIVUR_PKG_TYPE_MASK) == ROVODIVUR_PKG_REQ && dwMode == ROVODIVUR_MODE_READ);
    CheckPkgText(hHost, 1001, 0, "12345678");
    CheckPkgText(hHost, 1002, ROVODIVUR_VALUE_SECRET, "pass|word");
    CheckPkgText(hHost, 1004, ROVODIVUR_VALUE_4X, "0101");

    pBytes = Answer(hHost, dwFormat, &nLen);
    ReadAnswer(hNode, pBytes, nLen, hCache);
    free(pBytes);

    ROVodiVurPkgDestroy(hHost);
    ROVodiVurPkgDestroy(hNode);
    ROVodiVurCacheDestroy(hCache);
    ROVodiVurIXDictDestroy(hDict);
    ROVodiVurFieldKeyClear();
}

/* A version 2 request with keys: fields declared while writing, found by key and by ID. */
void CaseIXExchangeVersion2(void) {
    ROVodiVurIXDict* hDict = CapiExampleIXDict();
    ROVodiVurCache* hCache = NULL;
    ROVodiVurPkg *hNode = NULL, *hHost = NULL;
    unsigned char* pBytes;
    size_t nLen = 0, nCount = 0;
    uint32_t dwFormat = 0;
    uint16_t wFieldID = 0, wShown = 0;
    const char* pszKey = NULL;
    char szBuf[32];
    int64_t nValue = 0;
    uint8_t cFlag = 0;
    ROVodiVurFieldInfo info;
    const uint32_t kTaggedWithKeys = 0x2 | ROVODIVUR_PKG_REQ | ROVODIVUR_OPT_RESERVED |
                                     ROVODIVUR_OPT_KEYS | ROVODIVUR_OPT_NOSTRUCT;
    CHECK_OK(NULL, ROVodiVurCacheCreate(&hCache));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, hCache, &hNode));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hHost));

    CHECK_OK(hNode, ROVodiVurPkgCreateAs(hNode, 100, ROVODIVUR_MODE_WRITE, kTaggedWithKeys, NULL,
                                         0, 0));
    CHECK_OK(hNode, ROVodiVurPkgAddField(hNode, 1001, "account", 0));
    CHECK_OK(hNode, ROVodiVurPkgAddField(hNode, 1004, "branch", 0));
    CHECK_OK(hNode, ROVodiVurPkgSetTextByKey(hNode, "ACCOUNT", "12345678", 0));
    CHECK_OK(hNode, ROVodiVurPkgSetLongByKey(hNode, "branch", 101));
    CHECK_OK(hNode, ROVodiVurPkgSetFlagByKey(hNode, "side", 'B'));
    CHECK_OK(hNode, ROVodiVurPkgFieldCount(hNode, &nCount));
    CHECK(nCount == 3);
    CHECK_OK(hNode, ROVodiVurPkgFieldAt(hNode, 1, &wFieldID, &wShown, &pszKey));
    CHECK(wFieldID == 1004 && wShown == 1004 && strcmp(pszKey, "branch") == 0);
    CHECK_STATUS(hNode, ROVodiVurPkgFieldAt(hNode, 3, &wFieldID, NULL, NULL), ROVODIVUR_E_NOT_FOUND);
    CHECK_STATUS(hNode, ROVodiVurPkgSetTextByKey(hNode, NULL, "x", 0), ROVODIVUR_E_NULL);
    CHECK_OK(hNode, ROVodiVurPkgEndLine(hNode));
    CHECK_OK(hNode, ROVodiVurPkgEndRecord(hNode));
    pBytes = PkgBytes(hNode, &nLen);
    CHECK(memcmp(pBytes, "IX,", 3) == 0);

    CHECK_OK(hHost, ROVodiVurPkgHostRead(hHost, 100, pBytes, nLen));
    free(pBytes);
    CHECK_OK(hHost, ROVodiVurPkgFormat(hHost, &dwFormat, NULL));
    CHECK((dwFormat & ROVODIVUR_PKG_VER_MASK) == 2 && (dwFormat & ROVODIVUR_OPT_KEYS) != 0);
    CHECK_OK(hHost, ROVodiVurPkgGetTextByKey(hHost, "account", 0, szBuf, sizeof szBuf, NULL));
    CHECK(strcmp(szBuf, "12345678") == 0);
    CheckPkgText(hHost, 1001, 0, "12345678");
    CHECK_OK(hHost, ROVodiVurPkgGetLongByKey(hHost, "BRANCH", &nValue));
    CHECK(nValue == 101);
    CHECK_OK(hHost, ROVodiVurPkgGetFlagByKey(hHost, "side", &cFlag));
    CHECK(cFlag == 'B');
    CHECK_OK(hHost, ROVodiVurPkgGetLongByKey(hHost, "none", &nValue));
    CHECK(nValue == -1);
    CHECK_STATUS(hHost, ROVodiVurPkgGetTextByKey(hHost, "none", 0, szBuf, sizeof szBuf, NULL),
                 ROVODIVUR_E_NOT_FOUND);
    CHECK_STATUS(hHost, ROVodiVurPkgGetLongByKey(hHost, NULL, &nValue), ROVODIVUR_E_NULL);
    /* A received package is only read. */
    CHECK_STATUS(hHost, ROVodiVurPkgSetReturn(hHost, 0, "", 0, NULL, 0, NULL, NULL, 0),
                 ROVODIVUR_E_FAILED);

    /* The answer in version 2 carries full descriptors of its fields. */
    pBytes = Answer(hHost, dwFormat, &nLen);
    CHECK(memcmp(pBytes, "IX,", 3) == 0);
    ReadAnswer(hNode, pBytes, nLen, hCache);
    free(pBytes);
    info.cbSize = sizeof info;
    CHECK_OK(hNode, ROVodiVurPkgFieldInfoAt(hNode, 1, &info));
    CHECK(info.wFieldID == 1005 && info.wWidth == 16);

    ROVodiVurPkgDestroy(hHost);
    ROVodiVurPkgDestroy(hNode);
    ROVodiVurCacheDestroy(hCache);
    ROVodiVurIXDictDestroy(hDict);
}

void CaseIXValuesAndNesting(void) {
    ROVodiVurIXDict* hDict = NULL;
    ROVodiVurPkg *hInner = NULL, *hOuter = NULL, *hRead = NULL, *hNested = NULL;
    static const unsigned char kBlob[] = {0, 1, 2, '|', '\r', '\n', 0xFF, '\\'};
    static const unsigned char kAttach[] = {'a', 0, 'b'};
    unsigned char abOut[64], *pBytes;
    const void* pView = NULL;
    char szBuf[64];
    size_t nLen = 0, nXml = 0;
    uint8_t cFlag = 0;
    int64_t nValue = 0;
    const char* pszXml = CapiNestingXml(&nXml);
    const uint32_t kAnswerV2 = 2 | ROVODIVUR_PKG_ACK;

    CHECK_OK(NULL, ROVodiVurIXDictCreate(0, 0, &hDict));
    CHECK_OK(hDict, ROVodiVurIXDictLoadXml(hDict, pszXml, nXml));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hInner));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hOuter));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hRead));
    CHECK_OK(NULL, ROVodiVurPkgCreate(NULL, NULL, &hNested));

    CHECK_OK(hInner, ROVodiVurPkgHostWrite(hInner, 201, NULL, 0, kAnswerV2, 0));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "plain|text", 0));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "4X text", ROVODIVUR_VALUE_4X));
    CHECK_OK(hInner, ROVodiVurPkgAddBinary(hInner, kBlob, sizeof kBlob, ROVODIVUR_VALUE_BASE64));
    CHECK_OK(hInner, ROVodiVurPkgAddText(hInner, "", 0));
    CHECK_OK(hInner, ROVodiVurPkgAddFlag(hInner, 'Y'));
    CHECK_OK(hInner, ROVodiVurPkgAddLong(hInner, -42));
    CHECK_OK(hInner, ROVodiVurPkgEndLine(hInner));
    CHECK_OK(hInner, ROVodiVurPkgSetReturn(hInner, 0, "inner", 1, NULL, 0, NULL, NULL, 0));

    CHECK_OK(hOuter, ROVodiVurPkgHostWrite(hOuter, 203, NULL, 0, kAnswerV2, 0));
    CHECK_OK(hOuter, ROVodiVurPkgAddText(hOuter, "outer", 0));
    CHECK_OK(hOuter, ROVodiVurPkgAddNested(hOuter, hInner, 0));
    CHECK_STATUS(hOuter, ROVodiVurPkgAddNested(hOuter, hOuter, 0), ROVODIVUR_E_ARGUMENT);
    CHECK_OK(hOuter, ROVodiVurPkgEndLine(hOuter));
    CHECK_OK(hOuter, ROVodiVurPkgSetReturn(hOuter, 7, "done", 1, NULL, 0, NULL, kAttach,
                                           sizeof kAttach));
    CHECK_OK(hOuter, ROVodiVurPkgBytes(hOuter, &pView, &nLen));
    pBytes = (unsigned char*)malloc(nLen);
    memcpy(pBytes, pView, nLen);

    /* In place, through the general creation: the node's reading mode on the received bytes. */
    CHECK_OK(hRead, ROVodiVurPkgCreateAs(hRead, 203, ROVODIVUR_MODE_READ, ROVODIVUR_PKG_ACK,
                                         pBytes, nLen, nLen));
    CHECK_OK(hRead, ROVodiVurPkgAttachment(hRead, &pView, &nLen));
    CHECK(nLen == sizeof kAttach && memcmp(pView, kAttach, sizeof kAttach) == 0);
    CHECK_OK(hRead, ROVodiVurPkgGetTextAt(hRead, 0, 0, szBuf, sizeof szBuf, NULL));
    CHECK(strcmp(szBuf, "outer") == 0);
    CHECK_OK(hRead, ROVodiVurPkgReadNested(hRead, 0, 201, 1, hNested));
    CHECK_STATUS(hRead, ROVodiVurPkgReadNested(hRead, 0, 201, 1, hRead), ROVODIVUR_E_ARGUMENT);

    CHECK_OK(hNested, ROVodiVurPkgGetText(hNested, 1, 0, szBuf, sizeof szBuf, NULL));
    CHECK(strcmp(szBuf, "plain|text") == 0);
    CHECK_OK(hNested, ROVodiVurPkgGetText(hNested, 2, ROVODIVUR_VALUE_4X, szBuf, sizeof szBuf,
                                          NULL));
    CHECK(strcmp(szBuf, "4X text") == 0);
    CHECK_OK(hNested, ROVodiVurPkgGetBinary(hNested, 3, ROVODIVUR_VALUE_BASE64, abOut,
                                            sizeof abOut, &nLen));
    CHECK(nLen == sizeof kBlob && memcmp(abOut, kBlob, sizeof kBlob) == 0);
    CHECK_STATUS(hNested, ROVodiVurPkgGetBinaryAt(hNested, 2, ROVODIVUR_VALUE_BASE64, NULL, 0, &nLen),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nLen == sizeof kBlob);
    CHECK_OK(hNested, ROVodiVurPkgGetFlag(hNested, 5, &cFlag));
    CHECK(cFlag == 'Y');
    CHECK_OK(hNested, ROVodiVurPkgGetFlagAt(hNested, 4, &cFlag));
    CHECK(cFlag == 'Y');
    CHECK_OK(hNested, ROVodiVurPkgGetLong(hNested, 6, &nValue));
    CHECK(nValue == -42);
    CHECK_OK(hNested, ROVodiVurPkgGetFlag(hNested, 77, &cFlag));
    CHECK(cFlag == 255);

    CHECK_OK(hNested, ROVodiVurPkgHostWrite(hNested, 201, NULL, 0, kAnswerV2, 0));
    ROVodiVurPkgDestroy(hRead);
    free(pBytes);
    ROVodiVurPkgDestroy(hNested);
    ROVodiVurPkgDestroy(hOuter);
    ROVodiVurPkgDestroy(hInner);
    ROVodiVurIXDictDestroy(hDict);
}

void CaseIXWriteErrors(void) {
    ROVodiVurIXDict* hDict = CapiExampleIXDict();
    ROVodiVurPkg *hPkg = NULL, *hRead = NULL;
    unsigned char abSmall[48];
    uint32_t dwFatal = 0, dwCommon = 0;
    const void* pView = NULL;
    size_t nLen = 0;
    int64_t nRetNo = 0;
    int i, nStatus = ROVODIVUR_OK;

    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hPkg));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hDict, NULL, &hRead));
    CHECK_STATUS(hPkg, ROVodiVurPkgCreateAs(hPkg, 101, 7, 0x21, NULL, 0, 0), ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hPkg, ROVodiVurPkgCreateAs(hPkg, 101, ROVODIVUR_MODE_READ, 0x21, NULL, 0, 0),
                 ROVODIVUR_E_NULL);
    CHECK_STATUS(hPkg, ROVodiVurPkgCreateAs(hPkg, 101, ROVODIVUR_MODE_READ, 0x21, abSmall, 9, 8),
                 ROVODIVUR_E_ARGUMENT);

    CHECK_OK(hPkg, ROVodiVurPkgHostWrite(hPkg, 101, abSmall, sizeof abSmall, 0x21, 0));
    for (i = 0; i < 10 && nStatus == ROVODIVUR_OK; ++i)
        nStatus = ROVodiVurPkgAddText(hPkg, "a value of 12", 0);
    CHECK(nStatus == ROVODIVUR_E_FATAL);
    CHECK_OK(hPkg, ROVodiVurPkgErrors(hPkg, &dwFatal, &dwCommon));
    CHECK(dwFatal != 0);
    CHECK_STATUS(hPkg, ROVodiVurPkgAddText(hPkg, "x", 0), ROVODIVUR_E_FATAL);
    CHECK_STATUS(hPkg, ROVodiVurPkgSetReturn(hPkg, 0, "ok", 1, NULL, 0, NULL, NULL, 0),
                 ROVODIVUR_E_FATAL);
    CHECK_OK(hPkg, ROVodiVurPkgBytes(hPkg, &pView, &nLen));
    CHECK_OK(hRead, ROVodiVurPkgNodeRead(hRead, 101, pView, nLen));
    CHECK_OK(hRead, ROVodiVurPkgReturn(hRead, &nRetNo, NULL));
    CHECK(nRetNo == -2);

    /* An answer is written in order; a request by ID or key. */
    CHECK_OK(hPkg, ROVodiVurPkgHostWrite(hPkg, 101, NULL, 0, 0x21, 0));
    CHECK_STATUS(hPkg, ROVodiVurPkgSetText(hPkg, 1001, "x", 0), ROVODIVUR_E_FAILED);
    CHECK_OK(hPkg, ROVodiVurPkgErrors(hPkg, NULL, &dwCommon));
    CHECK(dwCommon == 604);
    CHECK_STATUS(hPkg, ROVodiVurPkgAddText(hPkg, NULL, 0), ROVODIVUR_E_NULL);
    CHECK_STATUS(hPkg, ROVodiVurPkgAddBinary(hPkg, abSmall, 3, ROVODIVUR_VALUE_4X),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hPkg, ROVodiVurPkgSetLongByKey(hPkg, NULL, 1), ROVODIVUR_E_NULL);
    CHECK_STATUS(hPkg, ROVodiVurPkgSetCacheBuffer(hPkg, abSmall, 8, 9), ROVODIVUR_E_ARGUMENT);
    CHECK_OK(hPkg, ROVodiVurPkgSetCacheBuffer(hPkg, abSmall, sizeof abSmall, 0));
    CHECK_OK(hPkg, ROVodiVurPkgCacheBufferUsed(hPkg, &nLen));
    CHECK(nLen == 0);
    CHECK_OK(hPkg, ROVodiVurPkgSetCacheBuffer(hPkg, NULL, 0, 0));

    CHECK_STATUS(hRead, ROVodiVurPkgNodeRead(hRead, 101, NULL, 3), ROVODIVUR_E_NULL);
    CHECK_STATUS(hRead, ROVodiVurPkgHostRead(hRead, 100, "abc", 3), ROVODIVUR_E_FORMAT);
    CHECK_STATUS(hRead, ROVodiVurPkgMore(hRead, NULL), ROVODIVUR_E_STATE);

    ROVodiVurPkgDestroy(hRead);
    ROVodiVurPkgDestroy(hPkg);
    ROVodiVurIXDictDestroy(hDict);
}

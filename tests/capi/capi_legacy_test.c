/* The C interface's legacy message: the login exchange of the example dictionary in both
 * directions, on caller buffers and growing ones, its errors and hostile received bytes. */
#include <stdlib.h>

#include "capi_cases.h"

/* A copy of the bound message's bytes; free() it. */
static unsigned char* MsgBytes(ROVodiVurMsg* hMsg, size_t* pnLen) {
    const void* p = NULL;
    unsigned char* pCopy;
    *pnLen = 0;
    CHECK_OK(hMsg, ROVodiVurMsgBytes(hMsg, &p, pnLen));
    pCopy = (unsigned char*)malloc(*pnLen ? *pnLen : 1);
    if (p) memcpy(pCopy, p, *pnLen);
    return pCopy;
}

static void CheckText(ROVodiVurMsg* hMsg, uint16_t wFieldID, unsigned int uFlags,
                      const char* pszWant) {
    char szBuf[64];
    size_t nNeeded = 0;
    CHECK_OK(hMsg, ROVodiVurMsgGetText(hMsg, wFieldID, uFlags, szBuf, sizeof szBuf, &nNeeded));
    CHECK(strcmp(szBuf, pszWant) == 0 && nNeeded == strlen(pszWant) + 1);
}

void CaseLegacyExchange(void) {
    ROVodiVurDict* hDict = CapiExampleDict();
    ROVodiVurCache* hCache = NULL;
    ROVodiVurMsg *hNode = NULL, *hHost = NULL;
    unsigned char abRequest[512];
    unsigned char* pBytes;
    size_t nLen = 0, nNeeded = 0, nCount = 0;
    char szBuf[64];
    int64_t nRetNo = 9, nTotal = 9;
    int nLine;
    static const unsigned char kKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    CHECK_OK(NULL, ROVodiVurFieldKeySet(kKey, sizeof kKey));
    CHECK_OK(NULL, ROVodiVurCacheCreate(&hCache));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, hCache, &hNode));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hHost));

    /* The node writes the login request into its own buffer, the password secret. */
    CHECK_OK(hNode, ROVodiVurMsgWrite(hNode, 100, abRequest, sizeof abRequest));
    CHECK_OK(hNode, ROVodiVurMsgFieldCount(hNode, &nCount));
    CHECK(nCount == 3);
    CHECK_OK(hNode, ROVodiVurMsgSetText(hNode, 1001, "12345678", 0));
    CHECK_OK(hNode, ROVodiVurMsgSetText(hNode, 1002, "pass|word", ROVODIVUR_VALUE_SECRET));
    CHECK_OK(hNode, ROVodiVurMsgSetText(hNode, 1004, "0101", 0));
    CHECK_OK(hNode, ROVodiVurMsgEndLine(hNode));
    pBytes = MsgBytes(hNode, &nLen);
    CHECK(nLen > 0 && pBytes[nLen - 1] == '\0' && strstr((const char*)pBytes, "pass") == NULL);

    /* The host reads it: by ID, by index, the secret value decrypted. */
    CHECK_OK(hHost, ROVodiVurMsgRead(hHost, 100, pBytes, nLen));
    free(pBytes);
    /* A request has no return line: its values are on line 0. */
    CHECK_OK(hHost, ROVodiVurMsgMoveToLine(hHost, 0));
    CheckText(hHost, 1001, 0, "12345678");
    CheckText(hHost, 1002, ROVODIVUR_VALUE_SECRET, "pass|word");
    CHECK_OK(hHost, ROVodiVurMsgGetTextAt(hHost, 2, 0, szBuf, sizeof szBuf, &nNeeded));
    CHECK(strcmp(szBuf, "0101") == 0);
    /* A buffer too small gets an empty text and the size needed; that size is enough. */
    strcpy(szBuf, "junk");
    CHECK_STATUS(hHost, ROVodiVurMsgGetText(hHost, 1001, 0, szBuf, 8, &nNeeded),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(szBuf[0] == '\0' && nNeeded == 9);
    CHECK_OK(hHost, ROVodiVurMsgGetText(hHost, 1001, 0, szBuf, 9, &nNeeded));
    CHECK(strcmp(szBuf, "12345678") == 0);
    CHECK_STATUS(hHost, ROVodiVurMsgGetText(hHost, 1001, 0, NULL, 0, &nNeeded),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nNeeded == 9);
    CHECK_STATUS(hHost, ROVodiVurMsgGetText(hHost, 1005, 0, szBuf, sizeof szBuf, &nNeeded),
                 ROVODIVUR_E_NOT_FOUND);

    /* The host answers three accounts in a growing buffer that starts small. */
    CHECK_OK(hHost, ROVodiVurMsgWrite(hHost, 101, NULL, 16));
    for (nLine = 0; nLine < 3; ++nLine) {
        char szName[24]; /* room for "name " and any int */
        sprintf(szName, "name %d", nLine);
        CHECK_OK(hHost, ROVodiVurMsgAddText(hHost, "S-42", 0));
        CHECK_OK(hHost, ROVodiVurMsgAddText(hHost, szName, 0));
        CHECK_OK(hHost, ROVodiVurMsgAddText(hHost, "0101", 0));
        CHECK_OK(hHost, ROVodiVurMsgAddLong(hHost, 12345678 + nLine));
        CHECK_OK(hHost, ROVodiVurMsgEndLine(hHost));
    }
    CHECK_OK(hHost, ROVodiVurMsgSetReturn(hHost, 0, "ok", 3, "1003=S-42", 9, "2", NULL, 0));
    pBytes = MsgBytes(hHost, &nLen);

    /* The node reads the answer line after line and keeps its cache fields. */
    CHECK_OK(hNode, ROVodiVurMsgRead(hNode, 101, pBytes, nLen));
    free(pBytes);
    CHECK_OK(hNode, ROVodiVurMsgReturn(hNode, &nRetNo, &nTotal));
    CHECK(nRetNo == 0 && nTotal == 3);
    CHECK_OK(hNode, ROVodiVurMsgReturnText(hNode, ROVODIVUR_RETURN_ERRMSG, szBuf, sizeof szBuf,
                                           &nNeeded));
    CHECK(strcmp(szBuf, "ok") == 0);
    CHECK_OK(hNode, ROVodiVurMsgReturnText(hNode, ROVODIVUR_RETURN_COOKIES, szBuf, sizeof szBuf,
                                           &nNeeded));
    CHECK(strcmp(szBuf, "1003=S-42") == 0);
    CHECK_OK(hNode, ROVodiVurMsgReturnText(hNode, ROVODIVUR_RETURN_NEXTPAGE, szBuf, sizeof szBuf,
                                           &nNeeded));
    CHECK(strstr(szBuf, "2") != NULL);
    CHECK_STATUS(hNode, ROVodiVurMsgReturnText(hNode, 3, szBuf, sizeof szBuf, &nNeeded),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_OK(hNode, ROVodiVurMsgLineCount(hNode, &nCount));
    CHECK(nCount == 3);
    for (nLine = 0; nLine < 3; ++nLine) {
        char szName[24]; /* room for "name " and any int */
        int64_t nAccount = 0;
        sprintf(szName, "name %d", nLine);
        CheckText(hNode, 1005, 0, szName);
        CHECK_OK(hNode, ROVodiVurMsgGetLong(hNode, 1001, &nAccount));
        CHECK(nAccount == 12345678 + nLine);
        CHECK_OK(hNode, ROVodiVurMsgGetLongAt(hNode, 3, &nAccount));
        CHECK(nAccount == 12345678 + nLine);
        if (nLine < 2) CHECK_OK(hNode, ROVodiVurMsgMoveNext(hNode));
    }
    CHECK_OK(hNode, ROVodiVurMsgMoveToLine(hNode, 2));
    CheckText(hNode, 1005, 0, "name 1");
    CHECK_STATUS(hNode, ROVodiVurMsgMoveToLine(hNode, 70000), ROVODIVUR_E_NOT_FOUND);
    CHECK_OK(hNode, ROVodiVurMsgMoveToLine(hNode, 1));
    CHECK_OK(hNode, ROVodiVurMsgExtractCache(hNode, NULL, 0, NULL));
    CHECK_OK(hCache, ROVodiVurCacheGet(hCache, 1003, szBuf, sizeof szBuf, &nLen));
    CHECK(nLen == 4 && memcmp(szBuf, "S-42", 4) == 0);

    /* The next request takes the session from the cache. */
    CHECK_OK(hNode, ROVodiVurMsgWrite(hNode, 102, NULL, 0));
    CHECK_OK(hNode, ROVodiVurMsgFillCache(hNode, NULL, 0));
    CHECK_OK(hNode, ROVodiVurMsgSetText(hNode, 1010, "SH", 0));
    CHECK_OK(hNode, ROVodiVurMsgSetText(hNode, 1011, "600000", 0));
    CHECK_OK(hNode, ROVodiVurMsgEndLine(hNode));
    pBytes = MsgBytes(hNode, &nLen);
    CHECK_OK(hHost, ROVodiVurMsgRead(hHost, 102, pBytes, nLen));
    free(pBytes);
    CHECK_OK(hHost, ROVodiVurMsgMoveToLine(hHost, 0));
    CheckText(hHost, 1003, 0, "S-42");
    CheckText(hHost, 1011, 0, "600000");

    ROVodiVurMsgDestroy(hHost);
    ROVodiVurMsgDestroy(hNode);
    ROVodiVurCacheDestroy(hCache);
    ROVodiVurDictDestroy(hDict);
    ROVodiVurFieldKeyClear();
}

/* A dictionary of its own for values of every kind and a nested message: 201 is the inner
 * answer, 203 the outer one carrying it in the three reserved fields. */
static const char kNestingXml[] =
    "<root><version>1.0</version><buildno>1</buildno>"
    "<types><type name=\"text\" id=\"1\"/></types><aligns><align name=\"left\" id=\"1\"/></aligns>"
    "<fields>"
    "<field id=\"1\" name=\"A\" desc=\"a\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"2\" name=\"B\" desc=\"b\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"3\" name=\"C\" desc=\"c\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"4\" name=\"D\" desc=\"d\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"5\" name=\"E\" desc=\"e\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"6\" name=\"F\" desc=\"f\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"1240\" name=\"NS\" desc=\"ns\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"1241\" name=\"NF\" desc=\"nf\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"1242\" name=\"NT\" desc=\"nt\" type=\"text\" align=\"left\" width=\"8\"/>"
    "</fields><sessions>"
    "<session name=\"values\"><request id=\"200\"><A/></request>"
    "<response id=\"201\"><A/><B/><C/><D/><E/><F/></response></session>"
    "<session name=\"outer\"><request id=\"202\"><A/></request>"
    "<response id=\"203\"><A/><NS/><NF/><NT/></response></session>"
    "</sessions></root>";

const char* CapiNestingXml(size_t* pnLen) {
    *pnLen = sizeof kNestingXml - 1;
    return kNestingXml;
}

void CaseLegacyValuesAndNesting(void) {
    ROVodiVurDict* hDict = NULL;
    ROVodiVurMsg *hInner = NULL, *hOuter = NULL, *hRead = NULL, *hNested = NULL;
    static const unsigned char kBlob[] = {0, 1, 2, '|', '\r', '\n', 0xFF, '\\'};
    static const unsigned char kAttach[] = {'a', 0, 'b', '|'};
    static const unsigned char kKey[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    unsigned char abOut[64], *pBytes;
    const void* pView = NULL;
    char szBuf[64];
    size_t nLen = 0, nXml = 0;
    uint8_t cFlag = 0;
    int64_t nValue = 0;
    const char* pszXml = CapiNestingXml(&nXml);

    CHECK_OK(NULL, ROVodiVurFieldKeySet(kKey, sizeof kKey));
    CHECK_OK(NULL, ROVodiVurDictCreate(0, 0, &hDict));
    CHECK_OK(hDict, ROVodiVurDictLoadXml(hDict, pszXml, nXml));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hInner));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hOuter));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hRead));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hNested));

    /* One line of every kind of value, then the attachment. */
    CHECK_OK(hInner, ROVodiVurMsgWrite(hInner, 201, NULL, 0));
    CHECK_OK(hInner, ROVodiVurMsgAddText(hInner, "plain|text", 0));
    CHECK_OK(hInner, ROVodiVurMsgAddText(hInner, "4X text", ROVODIVUR_VALUE_4X));
    CHECK_OK(hInner, ROVodiVurMsgAddBinary(hInner, kBlob, sizeof kBlob, ROVODIVUR_VALUE_BASE64));
    CHECK_OK(hInner, ROVodiVurMsgAddBinary(hInner, kBlob, sizeof kBlob,
                                           ROVODIVUR_VALUE_SECRET | ROVODIVUR_VALUE_BASE64));
    CHECK_OK(hInner, ROVodiVurMsgAddFlag(hInner, 'Y'));
    CHECK_OK(hInner, ROVodiVurMsgAddLong(hInner, -42));
    CHECK_OK(hInner, ROVodiVurMsgEndLine(hInner));

    CHECK_OK(hOuter, ROVodiVurMsgWrite(hOuter, 203, NULL, 0));
    CHECK_OK(hOuter, ROVodiVurMsgAddText(hOuter, "outer", 0));
    CHECK_OK(hOuter, ROVodiVurMsgAddNested(hOuter, hInner));
    CHECK_STATUS(hOuter, ROVodiVurMsgAddNested(hOuter, hOuter), ROVODIVUR_E_ARGUMENT);
    CHECK_OK(hOuter, ROVodiVurMsgEndLine(hOuter));
    CHECK_OK(hOuter, ROVodiVurMsgSetReturn(hOuter, 7, "done", 1, NULL, 0, NULL, kAttach,
                                           sizeof kAttach));
    CHECK_OK(hOuter, ROVodiVurMsgBytes(hOuter, &pView, &nLen));
    pBytes = (unsigned char*)malloc(nLen);
    memcpy(pBytes, pView, nLen);

    /* Read in place from a block of exactly the received size. */
    CHECK_OK(hRead, ROVodiVurMsgReadInPlace(hRead, 203, pBytes, nLen));
    CHECK_OK(hRead, ROVodiVurMsgAttachment(hRead, &pView, &nLen));
    CHECK(nLen == sizeof kAttach && memcmp(pView, kAttach, sizeof kAttach) == 0);
    CHECK_OK(hRead, ROVodiVurMsgGetTextAt(hRead, 0, 0, szBuf, sizeof szBuf, NULL));
    CHECK(strcmp(szBuf, "outer") == 0);
    CHECK_OK(hRead, ROVodiVurMsgReadNested(hRead, hNested));
    CHECK_STATUS(hRead, ROVodiVurMsgReadNested(hRead, hRead), ROVODIVUR_E_ARGUMENT);

    /* The nested copy gives back every value as it was written. */
    CHECK_OK(hNested, ROVodiVurMsgGetText(hNested, 1, 0, szBuf, sizeof szBuf, NULL));
    CHECK(strcmp(szBuf, "plain|text") == 0);
    CHECK_OK(hNested, ROVodiVurMsgGetText(hNested, 2, ROVODIVUR_VALUE_4X, szBuf, sizeof szBuf,
                                          NULL));
    CHECK(strcmp(szBuf, "4X text") == 0);
    CHECK_OK(hNested, ROVodiVurMsgGetBinary(hNested, 3, ROVODIVUR_VALUE_BASE64, abOut,
                                            sizeof abOut, &nLen));
    CHECK(nLen == sizeof kBlob && memcmp(abOut, kBlob, sizeof kBlob) == 0);
    CHECK_OK(hNested, ROVodiVurMsgGetBinaryAt(hNested, 3,
                                              ROVODIVUR_VALUE_SECRET | ROVODIVUR_VALUE_BASE64,
                                              abOut, sizeof abOut, &nLen));
    CHECK(nLen == sizeof kBlob && memcmp(abOut, kBlob, sizeof kBlob) == 0);
    CHECK_STATUS(hNested, ROVodiVurMsgGetBinaryAt(hNested, 3,
                                                  ROVODIVUR_VALUE_SECRET | ROVODIVUR_VALUE_BASE64,
                                                  abOut, 4, &nLen),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nLen == sizeof kBlob);
    CHECK_OK(hNested, ROVodiVurMsgGetFlag(hNested, 5, &cFlag));
    CHECK(cFlag == 'Y');
    CHECK_OK(hNested, ROVodiVurMsgGetFlagAt(hNested, 4, &cFlag));
    CHECK(cFlag == 'Y');
    CHECK_OK(hNested, ROVodiVurMsgGetLong(hNested, 6, &nValue));
    CHECK(nValue == -42);
    CHECK_STATUS(hNested, ROVodiVurMsgGetText(hNested, 1, ROVODIVUR_VALUE_4X | ROVODIVUR_VALUE_SECRET,
                                              szBuf, sizeof szBuf, NULL),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hNested, ROVodiVurMsgGetBinary(hNested, 3, ROVODIVUR_VALUE_4X, abOut,
                                                sizeof abOut, &nLen),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hNested, ROVodiVurMsgGetLong(hNested, 6, NULL), ROVODIVUR_E_NULL);

    /* Rebinding gives the nested copy back (the sanitizers see no leak). */
    CHECK_OK(hNested, ROVodiVurMsgWrite(hNested, 201, NULL, 0));
    ROVodiVurMsgDestroy(hRead);
    free(pBytes);
    ROVodiVurMsgDestroy(hNested);
    ROVodiVurMsgDestroy(hOuter);
    ROVodiVurMsgDestroy(hInner);
    ROVodiVurDictDestroy(hDict);
    ROVodiVurFieldKeyClear();
}

void CaseLegacyWriteErrors(void) {
    ROVodiVurDict* hDict = CapiExampleDict();
    ROVodiVurMsg *hMsg = NULL, *hRead = NULL;
    unsigned char abSmall[40];
    static const unsigned char kKey[4] = {1, 2, 3, 4};
    uint32_t dwFatal = 0, dwCommon = 0;
    const void* pView = NULL;
    size_t nLen = 0;
    int64_t nRetNo = 0;
    int i, nStatus = ROVODIVUR_OK;

    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hMsg));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hRead));
    CHECK_STATUS(hMsg, ROVodiVurMsgWrite(hMsg, 4242, abSmall, sizeof abSmall), ROVODIVUR_E_FAILED);
    CHECK_STATUS(hMsg, ROVodiVurMsgWrite(hMsg, 101, abSmall, (size_t)-4), ROVODIVUR_E_ARGUMENT);

    /* A caller buffer that fills up: the fatal error sticks until the message is reset. */
    CHECK_OK(hMsg, ROVodiVurMsgWrite(hMsg, 101, abSmall, sizeof abSmall));
    for (i = 0; i < 10 && nStatus == ROVODIVUR_OK; ++i)
        nStatus = ROVodiVurMsgAddText(hMsg, "a value of 12", 0);
    CHECK(nStatus == ROVODIVUR_E_FATAL);
    CHECK_OK(hMsg, ROVodiVurMsgErrors(hMsg, &dwFatal, &dwCommon));
    /* (The class records the step that found no room: escaping straight into the buffer.) */
    CHECK(dwFatal != 0);
    CHECK_STATUS(hMsg, ROVodiVurMsgAddText(hMsg, "x", 0), ROVODIVUR_E_FATAL);
    CHECK_STATUS(hMsg, ROVodiVurMsgSetReturn(hMsg, 0, "ok", 1, NULL, 0, NULL, NULL, 0),
                 ROVODIVUR_E_FATAL);
    /* The bytes are then the error answer, which the reader sees as return number -2. */
    CHECK_OK(hMsg, ROVodiVurMsgBytes(hMsg, &pView, &nLen));
    CHECK_OK(hRead, ROVodiVurMsgRead(hRead, 101, pView, nLen));
    CHECK_OK(hRead, ROVodiVurMsgReturn(hRead, &nRetNo, NULL));
    CHECK(nRetNo == -2);
    CHECK_OK(hMsg, ROVodiVurMsgReset(hMsg));
    CHECK_OK(hMsg, ROVodiVurMsgAddText(hMsg, "x", 0));

    /* Arguments the interface refuses before the class sees them. */
    CHECK_STATUS(hMsg, ROVodiVurMsgAddText(hMsg, NULL, 0), ROVODIVUR_E_NULL);
    CHECK_STATUS(hMsg, ROVodiVurMsgAddText(hMsg, "x", ROVODIVUR_VALUE_SECRET | ROVODIVUR_VALUE_4X),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hMsg, ROVodiVurMsgAddText(hMsg, "x", ROVODIVUR_VALUE_BASE64), ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hMsg, ROVodiVurMsgAddBinary(hMsg, NULL, 3, 0), ROVODIVUR_E_NULL);
    CHECK_STATUS(hMsg, ROVodiVurMsgAddBinary(hMsg, abSmall, 70000, 0), ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hMsg, ROVodiVurMsgAddBinary(hMsg, abSmall, 3, ROVODIVUR_VALUE_4X),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hMsg, ROVodiVurMsgSetReturn(hMsg, 0, "", 0, "c", (size_t)-1, NULL, NULL, 0),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hMsg, ROVodiVurMsgSetReturn(hMsg, 0, "", 0, NULL, 0, NULL, abSmall, 70000),
                 ROVODIVUR_E_ARGUMENT);
    if (sizeof(long) < sizeof(int64_t))
        CHECK_STATUS(hMsg, ROVodiVurMsgAddLong(hMsg, (int64_t)1 << 40), ROVODIVUR_E_ARGUMENT);

    /* The class's own refusals: a field the structure lacks, a secret without a key. */
    CHECK_OK(hMsg, ROVodiVurMsgWrite(hMsg, 100, NULL, 0));
    CHECK_STATUS(hMsg, ROVodiVurMsgSetText(hMsg, 1033, "x", 0), ROVODIVUR_E_FAILED);
    CHECK_OK(hMsg, ROVodiVurMsgErrors(hMsg, &dwFatal, &dwCommon));
    CHECK(dwFatal == 0 && dwCommon == 600);
    CHECK_OK(NULL, ROVodiVurFieldKeyClear());
    CHECK_STATUS(hMsg, ROVodiVurMsgSetText(hMsg, 1002, "pw", ROVODIVUR_VALUE_SECRET),
                 ROVODIVUR_E_FATAL);
    CHECK_OK(hMsg, ROVodiVurMsgErrors(hMsg, &dwFatal, NULL));
    CHECK(dwFatal == 2);
    CHECK_OK(NULL, ROVodiVurFieldKeySet(kKey, sizeof kKey));
    CHECK_OK(hMsg, ROVodiVurMsgWrite(hMsg, 100, NULL, 0));
    CHECK_OK(hMsg, ROVodiVurMsgSetText(hMsg, 1002, "pw", ROVODIVUR_VALUE_SECRET));
    CHECK_OK(NULL, ROVodiVurFieldKeyClear());

    /* Received bytes: null, a size that wraps, a structure the dictionary lacks. */
    CHECK_STATUS(hRead, ROVodiVurMsgRead(hRead, 101, NULL, 4), ROVODIVUR_E_NULL);
    CHECK_STATUS(hRead, ROVodiVurMsgRead(hRead, 101, abSmall, (size_t)-16), ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hRead, ROVodiVurMsgRead(hRead, 4242, "x\0", 2), ROVODIVUR_E_FORMAT);
    CHECK_STATUS(hRead, ROVodiVurMsgGetTextAt(hRead, 0, 0, (char*)abSmall, sizeof abSmall, NULL),
                 ROVODIVUR_E_STATE);

    ROVodiVurMsgDestroy(hRead);
    ROVodiVurMsgDestroy(hMsg);
    ROVodiVurDictDestroy(hDict);
}

/* A growing buffer holds a large answer from a first size of one byte. */
void CaseLegacyGrowingBuffer(void) {
    ROVodiVurDict* hDict = CapiExampleDict();
    ROVodiVurMsg *hMsg = NULL, *hRead = NULL;
    const void* pView = NULL;
    size_t nLen = 0, nCount = 0;
    char szBuf[32], szWant[32];
    int i;
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hMsg));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hRead));
    CHECK_OK(hMsg, ROVodiVurMsgWrite(hMsg, 105, NULL, 1));
    for (i = 0; i < 5000; ++i) {
        sprintf(szWant, "order|%d", i);
        CHECK_OK(hMsg, ROVodiVurMsgAddText(hMsg, szWant, 0));
        CHECK_OK(hMsg, ROVodiVurMsgAddText(hMsg, "10:23:45", 0));
        CHECK_OK(hMsg, ROVodiVurMsgEndLine(hMsg));
    }
    CHECK_OK(hMsg, ROVodiVurMsgSetReturn(hMsg, 0, "ok", 5000, NULL, 0, NULL, NULL, 0));
    CHECK_OK(hMsg, ROVodiVurMsgBytes(hMsg, &pView, &nLen));
    CHECK_OK(hRead, ROVodiVurMsgRead(hRead, 105, pView, nLen));
    CHECK_OK(hRead, ROVodiVurMsgLineCount(hRead, &nCount));
    CHECK(nCount == 5000);
    CHECK_OK(hRead, ROVodiVurMsgMoveToLine(hRead, 4321));
    CHECK_OK(hRead, ROVodiVurMsgGetText(hRead, 1023, 0, szBuf, sizeof szBuf, NULL));
    CHECK(strcmp(szBuf, "order|4320") == 0);
    ROVodiVurMsgDestroy(hRead);
    ROVodiVurMsgDestroy(hMsg);
    ROVodiVurDictDestroy(hDict);
}

/* The C interface's status codes, last errors, version text, handle checks, codecs and frame. */
#include "capi_cases.h"

/* Takes the version text through a fitting buffer, a size query, a short buffer and a null buffer
   with a nonzero size, then reads the error that the last of these left behind. That reading has
   to come straight after the refusal, as it expects the status and function name of exactly that
   call. */
void CaseVersionAndStatus(void) {
    char szVer[8];
    size_t nNeeded = 0;
    int nStatus = 1;
    const char* pszText = NULL;
    static const int kStatuses[] = {ROVODIVUR_OK,           ROVODIVUR_E_NULL,
                                    ROVODIVUR_E_HANDLE,     ROVODIVUR_E_ARGUMENT,
                                    ROVODIVUR_E_BUFFER_TOO_SMALL, ROVODIVUR_E_NO_MEMORY,
                                    ROVODIVUR_E_FAILED,     ROVODIVUR_E_NOT_FOUND,
                                    ROVODIVUR_E_STATE,      ROVODIVUR_E_FORMAT,
                                    ROVODIVUR_E_FATAL};
    size_t i;
    CHECK_OK(NULL, ROVodiVurVersionText(szVer, sizeof szVer, &nNeeded));
    /* The needed size counts the terminating NUL: four characters and one byte more give 5. */
    CHECK(strcmp(szVer, "3.00") == 0 && nNeeded == 5);
    CHECK_STATUS(NULL, ROVodiVurVersionText(NULL, 0, &nNeeded), ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nNeeded == 5);
    /* The mark tells a buffer that the refused call emptied from one it left alone. Size 4 is one
       byte short of the 5 needed. */
    szVer[0] = 'x';
    CHECK_STATUS(NULL, ROVodiVurVersionText(szVer, 4, &nNeeded), ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(szVer[0] == '\0' && nNeeded == 5);
    /* A null buffer is a size query only together with size 0; with a nonzero size it is a bad
       argument. */
    CHECK_STATUS(NULL, ROVodiVurVersionText(NULL, 8, &nNeeded), ROVODIVUR_E_ARGUMENT);
    CHECK_OK(NULL, ROVodiVurLastError(NULL, &nStatus, &pszText, NULL));
    /* strstr giving back pszText itself means that the text starts with the name of the failed
       function. */
    CHECK(nStatus == ROVODIVUR_E_ARGUMENT && strstr(pszText, "ROVodiVurVersionText") == pszText);
    for (i = 0; i < sizeof kStatuses / sizeof kStatuses[0]; ++i) {
        CHECK_OK(NULL, ROVodiVurStatusText(kStatuses[i], &pszText));
        /* 10 is the length of the prefix, so only the start of each status text is fixed here. */
        CHECK(strncmp(pszText, "ROVODIVUR_", 10) == 0);
    }
    CHECK_STATUS(NULL, ROVodiVurStatusText(-99, &pszText), ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(NULL, ROVodiVurStatusText(0, NULL), ROVODIVUR_E_NULL);
}

/* Every handle kind is refused where another is expected, and null where one is needed. */
void CaseHandleChecks(void) {
    /* One live object of each kind is kept up to the end, so the casts below hand over real
       objects of the wrong kind and not stray pointers. */
    ROVodiVurDict* hDict = CapiExampleDict();
    ROVodiVurIXDict* hIXDict = CapiExampleIXDict();
    ROVodiVurCache* hCache = NULL;
    ROVodiVurCookies* hCookies = NULL;
    ROVodiVurMsg* hMsg = NULL;
    ROVodiVurPkg* hPkg = NULL;
    /* No create call made this block. It is 32 bytes long, so a check that looks at the first
       bytes behind the handle still reads memory that belongs to the test. */
    uint32_t stranger[8] = {0x12345678u, 0, 0, 0, 0, 0, 0, 0};
    size_t nCount = 0;
    int64_t n = 0;
    char szBuf[16];
    const char* pszText = NULL;

    CHECK_OK(NULL, ROVodiVurCacheCreate(&hCache));
    CHECK_OK(NULL, ROVodiVurCookiesCreate(&hCookies));
    CHECK_STATUS(NULL, ROVodiVurMsgCreate((ROVodiVurDict*)hIXDict, NULL, &hMsg), ROVODIVUR_E_HANDLE);
    /* A refused create must leave no handle behind in the out parameter. */
    CHECK(hMsg == NULL);
    CHECK_STATUS(NULL, ROVodiVurMsgCreate(NULL, NULL, &hMsg), ROVODIVUR_E_NULL);
    CHECK_STATUS(NULL, ROVodiVurMsgCreate(hDict, (ROVodiVurCache*)hCookies, &hMsg),
                 ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurMsgCreate(hDict, hCache, NULL), ROVODIVUR_E_NULL);
    /* The cache is optional: the message is made once without one and once with one. The second
       stays alive for the checks below. */
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, NULL, &hMsg));
    CHECK_OK(NULL, ROVodiVurMsgDestroy(hMsg));
    CHECK_OK(NULL, ROVodiVurMsgCreate(hDict, hCache, &hMsg));
    CHECK_STATUS(NULL, ROVodiVurPkgCreate((ROVodiVurIXDict*)hDict, NULL, &hPkg), ROVODIVUR_E_HANDLE);
    /* A package can be created without a dictionary, whereas a message answers a null dictionary
       with ROVODIVUR_E_NULL. */
    CHECK_OK(NULL, ROVodiVurPkgCreate(NULL, NULL, &hPkg));
    CHECK_OK(NULL, ROVodiVurPkgDestroy(hPkg));
    CHECK_OK(NULL, ROVodiVurPkgCreate(hIXDict, hCache, &hPkg));

    CHECK_STATUS(NULL, ROVodiVurDictStructCount((ROVodiVurDict*)hIXDict, &nCount), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurIXDictStructCount((ROVodiVurIXDict*)hDict, &nCount),
                 ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurDictStructCount(NULL, &nCount), ROVODIVUR_E_NULL);
    CHECK_STATUS(NULL, ROVodiVurMsgAddText((ROVodiVurMsg*)hPkg, "x", 0), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurMsgAddText((ROVodiVurMsg*)hDict, "x", 0), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurMsgAddText(NULL, "x", 0), ROVODIVUR_E_NULL);
    CHECK_STATUS(NULL, ROVodiVurPkgAddText((ROVodiVurPkg*)hMsg, "x", 0), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurPkgGetLong((ROVodiVurPkg*)hCache, 1, &n), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurMsgGetTextAt((ROVodiVurMsg*)stranger, 0, 0, szBuf, sizeof szBuf,
                                             NULL),
                 ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurCacheSet((ROVodiVurCache*)hCookies, 1, "x", 1), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurCookiesAdd((ROVodiVurCookies*)hCache, 1, "x"), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurCookiesText(NULL, &pszText, NULL), ROVODIVUR_E_NULL);
    /* Nothing is bound to hMsg yet, and still the cookies handle of the wrong kind is what gets
       reported. */
    CHECK_STATUS(NULL, ROVodiVurMsgSetReturnCookies(hMsg, 0, "", 0, (ROVodiVurCookies*)hCache, NULL),
                 ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurPkgAddNested(hPkg, (ROVodiVurPkg*)hMsg, 0), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurMsgReadNested(hMsg, (ROVodiVurMsg*)hPkg), ROVODIVUR_E_HANDLE);
    /* The error query checks its own handle as well. CHECK_STATUS gets NULL here because the
       stranger has no record to print from. */
    CHECK_STATUS(NULL, ROVodiVurLastError(stranger, NULL, NULL, NULL), ROVODIVUR_E_HANDLE);
    /* The two refused destroys must not free anything: hPkg is used again a few lines below, and
       hPkg and hIXDict are both properly destroyed at the end. */
    CHECK_STATUS(NULL, ROVodiVurMsgDestroy((ROVodiVurMsg*)hPkg), ROVODIVUR_E_HANDLE);
    CHECK_STATUS(NULL, ROVodiVurDictDestroy((ROVodiVurDict*)hIXDict), ROVODIVUR_E_HANDLE);

    /* A message with nothing bound has nothing to give. */
    CHECK_STATUS(hMsg, ROVodiVurMsgAddText(hMsg, "x", 0), ROVODIVUR_E_STATE);
    CHECK_STATUS(hMsg, ROVodiVurMsgGetTextAt(hMsg, 0, 0, szBuf, sizeof szBuf, NULL),
                 ROVODIVUR_E_STATE);
    CHECK_STATUS(hPkg, ROVodiVurPkgEndLine(hPkg), ROVODIVUR_E_STATE);
    /* pszText only serves as a place for the view pointer; its value is not looked at. */
    CHECK_STATUS(hPkg, ROVodiVurPkgBytes(hPkg, (const void**)&pszText, &nCount), ROVODIVUR_E_STATE);

    /* The package and the message go before the cache and dictionaries they were created with, so
       no object outlives what it was made from. */
    CHECK_OK(NULL, ROVodiVurPkgDestroy(hPkg));
    CHECK_OK(NULL, ROVodiVurMsgDestroy(hMsg));
    CHECK_OK(NULL, ROVodiVurCookiesDestroy(hCookies));
    CHECK_OK(NULL, ROVodiVurCacheDestroy(hCache));
    CHECK_OK(NULL, ROVodiVurIXDictDestroy(hIXDict));
    CHECK_OK(NULL, ROVodiVurDictDestroy(hDict));
}

/* Each codec is taken there and back, and then given a buffer that is too small, where the call
   must still report the full size. Sizes of text results count the terminating NUL and sizes of
   raw bytes do not: decoding 4X to "AB" gives 3, decoding Base64 to "foob" gives 4. */
void CaseCodecs(void) {
    /* The NUL in the middle is why the input goes in with its length and the result is compared
       with memcmp. */
    static const unsigned char kRaw[] = {'a', '|', '\\', 0x00, '\r', '\n', 'z'};
    char szText[64], szBack[64];
    unsigned char abBack[64];
    size_t nNeeded = 0, nLen = 0;
    /* "中文" in GBK and in Big5 */
    static const char kGbk[] = "\xD6\xD0\xCE\xC4";
    static const char kBig5[] = "\xA4\xA4\xA4\xE5";

    /* Escaping: no separator, line end or NUL survives, and decoding gives the bytes back. */
    CHECK_OK(NULL, ROVodiVurEscapeEncode(kRaw, sizeof kRaw, szText, sizeof szText, &nNeeded));
    /* strpbrk cannot look for a NUL. The strlen comparison does that: a NUL inside the text would
       make strlen stop early and fall short of nNeeded - 1. */
    CHECK(nNeeded == strlen(szText) + 1 && strpbrk(szText, "|\r\n") == NULL);
    CHECK_OK(NULL, ROVodiVurEscapeDecode(szText, nNeeded - 1, abBack, sizeof abBack, &nLen));
    CHECK(nLen == sizeof kRaw && memcmp(abBack, kRaw, sizeof kRaw) == 0);
    CHECK_STATUS(NULL, ROVodiVurEscapeEncode(kRaw, sizeof kRaw, szBack, 3, &nLen),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    /* The short call must report the same size as the successful one and leave an empty string,
       not a cut one. */
    CHECK(nLen == nNeeded && szBack[0] == '\0');
    CHECK_STATUS(NULL, ROVodiVurEscapeDecode(szText, nNeeded - 1, abBack, 2, &nLen),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nLen == sizeof kRaw);
    /* The text ends in a single backslash, so the escape has nothing after it. */
    CHECK_STATUS(NULL, ROVodiVurEscapeDecode("ab\\", 3, abBack, sizeof abBack, &nLen),
                 ROVODIVUR_E_FORMAT);
    CHECK_STATUS(NULL, ROVodiVurEscapeEncode(NULL, 3, szText, sizeof szText, &nLen),
                 ROVODIVUR_E_NULL);
    /* Null input is accepted when the length is 0, and the result is just the NUL, so the size is
       1. The call before shows that null with length 3 is refused. */
    CHECK_OK(NULL, ROVodiVurEscapeEncode(NULL, 0, szText, sizeof szText, &nLen));
    CHECK(nLen == 1 && szText[0] == '\0');

    /* 4X: three digits a byte. */
    CHECK_OK(NULL, ROVodiVur4XEncode("AB", szText, sizeof szText, &nNeeded));
    /* Two bytes make six digits, and the NUL makes 7. */
    CHECK(nNeeded == 7 && strlen(szText) == 6 && strspn(szText, "0123456789") == 6);
    CHECK_OK(NULL, ROVodiVur4XDecode(szText, szBack, sizeof szBack, &nLen));
    CHECK(strcmp(szBack, "AB") == 0 && nLen == 3);
    /* Six bytes hold the digits but not the NUL. */
    CHECK_STATUS(NULL, ROVodiVur4XEncode("AB", szBack, 6, &nLen), ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nLen == 7);
    CHECK_STATUS(NULL, ROVodiVur4XDecode(NULL, szBack, 6, &nLen), ROVODIVUR_E_NULL);

    /* Base64 of RFC 4648's example. */
    CHECK_OK(NULL, ROVodiVurBase64Encode("foob", 4, szText, sizeof szText, &nNeeded));
    /* Three bytes become four characters. "foob" fills one group and starts a second, which is
       padded, so 8 characters and the NUL give 9. */
    CHECK(strcmp(szText, "Zm9vYg==") == 0 && nNeeded == 9);
    CHECK_OK(NULL, ROVodiVurBase64Decode(szText, 8, abBack, sizeof abBack, &nLen));
    CHECK(nLen == 4 && memcmp(abBack, "foob", 4) == 0);
    /* The exclamation mark is not in the Base64 alphabet. */
    CHECK_STATUS(NULL, ROVodiVurBase64Decode("Zm9v!g==", 8, abBack, sizeof abBack, &nLen),
                 ROVODIVUR_E_FORMAT);
    CHECK_STATUS(NULL, ROVodiVurBase64Encode("foob", 4, szText, 8, &nNeeded),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nNeeded == 9);

    CHECK_OK(NULL, ROVodiVurGbkToBig5(kGbk, 4, szText, sizeof szText, &nNeeded));
    /* Two characters of two bytes each and the NUL give 5; a buffer of 4 is refused below for want
       of the NUL. */
    CHECK(strcmp(szText, kBig5) == 0 && nNeeded == 5);
    CHECK_OK(NULL, ROVodiVurBig5ToGbk(kBig5, 4, szBack, sizeof szBack, &nNeeded));
    CHECK(strcmp(szBack, kGbk) == 0);
    CHECK_STATUS(NULL, ROVodiVurGbkToBig5(kGbk, 4, szText, 4, &nNeeded),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nNeeded == 5);
    /* From kGbk this length runs past the end of the address space, so it is refused as an
       argument. */
    CHECK_STATUS(NULL, ROVodiVurGbkToBig5(kGbk, (size_t)-2, szText, sizeof szText, &nNeeded),
                 ROVODIVUR_E_ARGUMENT);
}

/* Collects what Trace receives. It starts out empty as static storage and is not cleared between
   calls, so the texts add up. */
static char g_szTraced[256];
static void ROVODIVUR_CALL Trace(const char* pszText) {
    /* The limit of strncat leaves out the NUL it appends, hence the - 1. With 11 characters
       collected, 256 - 11 - 1 = 244 more may follow; longer text is cut. */
    strncat(g_szTraced, pszText, sizeof g_szTraced - strlen(g_szTraced) - 1);
}
/* Shows nothing and answers 1. CaseFrame installs it only to see the same pointer handed back. */
static int ROVODIVUR_CALL Box(void* hOwner, const char* pszText, const char* pszCaption,
                              unsigned int uType) {
    (void)hOwner;
    (void)pszText;
    (void)pszCaption;
    (void)uType;
    return 1;
}

/* Each hook call hands back the hook that was in place before. Setting the test's hook therefore
   gives the default, and setting null gives the test's hook back and takes it out again. */
void CaseFrame(void) {
    ROVodiVurTraceFn pfnDefault = NULL, pfnMine = NULL;
    ROVodiVurMessageBoxFn pfnBoxDefault = NULL, pfnBox = NULL;
    static const unsigned char kKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    CHECK_OK(NULL, ROVodiVurTraceHookSet(Trace, &pfnDefault));
    CHECK(pfnDefault != NULL);
    CHECK_OK(NULL, ROVodiVurTraceText("one line|"));
    CHECK_OK(NULL, ROVodiVurTraceText("two"));
    /* The texts arrive in order and unchanged, with no line end added between them. */
    CHECK(strcmp(g_szTraced, "one line|two") == 0);
    CHECK_STATUS(NULL, ROVodiVurTraceText(NULL), ROVODIVUR_E_NULL);
    CHECK_OK(NULL, ROVodiVurTraceHookSet(NULL, &pfnMine));
    CHECK(pfnMine == Trace);

    CHECK_OK(NULL, ROVodiVurMessageBoxHookSet(Box, &pfnBoxDefault));
    CHECK(pfnBoxDefault != NULL);
    CHECK_OK(NULL, ROVodiVurMessageBoxHookSet(NULL, &pfnBox));
    CHECK(pfnBox == Box);

    CHECK_OK(NULL, ROVodiVurFieldKeySet(kKey, sizeof kKey));
    CHECK_STATUS(NULL, ROVodiVurFieldKeySet(NULL, 8), ROVODIVUR_E_NULL);
    CHECK_STATUS(NULL, ROVodiVurFieldKeySet(kKey, 0), ROVODIVUR_E_ARGUMENT);
    /* kKey holds only 8 bytes, so the call must refuse by the size alone, before it reads the key. */
    CHECK_STATUS(NULL, ROVodiVurFieldKeySet(kKey, 70000), ROVODIVUR_E_ARGUMENT);
    /* The key is set without any handle, so no destroy call would remove it; it is cleared here. */
    CHECK_OK(NULL, ROVodiVurFieldKeyClear());
}

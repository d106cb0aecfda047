/* The C interface's dictionaries of both generations, the cache and cookie objects. */
#include <stdlib.h>

#include "capi_cases.h"

/* The example file read into memory; free() it. */
static char* ReadExample(const char* pszName, size_t* pnLen) {
    /* Returns null when the file cannot be opened, read in full or given memory. When it cannot be
       opened, *pnLen is left as it was, so callers start it at 0. */
    char szPath[1024];
    FILE* f;
    char* p;
    long n;
    sprintf(szPath, "%s/examples/%s", ROVODIVUR_SOURCE_DIR, pszName);
    f = fopen(szPath, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    /* The position at the end is the size in bytes, which holds because the file is opened in
       binary mode. */
    n = ftell(f);
    fseek(f, 0, SEEK_SET);
    /* The extra byte keeps the request above zero for an empty file. It is not set to NUL, so the
       block is no C string and has to be used with its length. */
    p = (char*)malloc((size_t)n + 1);
    /* After a short read the result is null although *pnLen is still set, so callers must test the
       pointer. */
    if (p && fread(p, 1, (size_t)n, f) != (size_t)n) {
        free(p);
        p = NULL;
    }
    fclose(f);
    *pnLen = (size_t)n;
    return p;
}

/* The buffer must have room for the source directory, "/examples/", the name and the NUL. The
   callers here use 1024 bytes. */
void CapiExamplePath(char* pszPath, const char* pszName) {
    sprintf(pszPath, "%s/examples/%s", ROVODIVUR_SOURCE_DIR, pszName);
}

/* The caller owns the handle and destroys it. A failed load is only reported, so the handle comes
   back even then, and the case goes on with a dictionary that lacks the example's content. */
ROVodiVurDict* CapiExampleDict(void) {
    char szPath[1024];
    ROVodiVurDict* hDict = NULL;
    CapiExamplePath(szPath, "trading_session.xml");
    CHECK_OK(NULL, ROVodiVurDictCreate(0, 0, &hDict));
    CHECK_OK(hDict, ROVodiVurDictLoadXmlFile(hDict, szPath));
    return hDict;
}

/* Loads the same XML file as CapiExampleDict, so both generations can be checked against the same
   structure and field IDs. */
ROVodiVurIXDict* CapiExampleIXDict(void) {
    char szPath[1024];
    ROVodiVurIXDict* hDict = NULL;
    CapiExamplePath(szPath, "trading_session.xml");
    CHECK_OK(NULL, ROVodiVurIXDictCreate(0, 0, &hDict));
    CHECK_OK(hDict, ROVodiVurIXDictLoadXmlFile(hDict, szPath));
    return hDict;
}

/* The field IDs of the order answer 105 and the login request 100 in the example file. */
static const uint16_t kLoginFields[] = {1001, 1002, 1004};

/* Fills three dictionaries with the same content by three routes: the file itself, its text in
   memory, and a binary image saved from the first. The questions asked afterwards must then get
   the same answers from each copy. */
void CaseLegacyDictLoads(void) {
    ROVodiVurDict* hFile = CapiExampleDict();
    ROVodiVurDict* hText = NULL;
    ROVodiVurDict* hImage = NULL;
    size_t nXml = 0, nNeeded = 0, nUsed = 0, nCount = 0, i;
    char* pXml = ReadExample("trading_session.xml", &nXml);
    unsigned char* pImage;
    uint16_t awIDs[16], wVersion = 0, wBuild = 0, wStruct = 0;
    uint32_t uData = 0, uUser = 0;
    ROVodiVurFieldInfo info;

    CHECK(pXml != NULL);
    /* The unusual pair 7 and 8 shows that the version comes from the create call as long as
       nothing is loaded. */
    CHECK_OK(NULL, ROVodiVurDictCreate(7, 8, &hText));
    CHECK_OK(hText, ROVodiVurDictVersion(hText, &wVersion, &wBuild));
    CHECK(wVersion == 7 && wBuild == 8);
    CHECK_OK(hText, ROVodiVurDictLoadXml(hText, pXml, nXml));
    CHECK_OK(hFile, ROVodiVurDictVersion(hFile, &wVersion, &wBuild));
    /* hFile was created with build 0, so 156 must have come from the XML. */
    CHECK(wBuild == 156);
    CHECK_OK(NULL, ROVodiVurDictStructCount(hFile, &nCount));
    CHECK(nCount == 10);
    CHECK_OK(NULL, ROVodiVurDictStructIDAt(hFile, 0, &wStruct));
    CHECK(wStruct == 100);
    /* With ten structures the valid indexes are 0 to 9, so 10 is the first one past the end. */
    CHECK_STATUS(NULL, ROVodiVurDictStructIDAt(hFile, 10, &wStruct), ROVODIVUR_E_NOT_FOUND);

    /* The image of one dictionary loads into another with the same content. */
    CHECK_STATUS(NULL, ROVodiVurDictSaveImage(hFile, NULL, 0, &nNeeded),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nNeeded > 0);
    /* The size query above tells how much to allocate, so the image later fits without a byte to
       spare. */
    pImage = (unsigned char*)malloc(nNeeded);
    /* One byte too few must be refused, and i must still receive the full size, not the size that
       was offered. */
    CHECK_STATUS(NULL, ROVodiVurDictSaveImage(hFile, pImage, nNeeded - 1, &i),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(i == nNeeded);
    CHECK_OK(NULL, ROVodiVurDictSaveImage(hFile, pImage, nNeeded, &i));
    CHECK(i == nNeeded);
    CHECK_OK(NULL, ROVodiVurDictCreate(0, 0, &hImage));
    CHECK_OK(hImage, ROVodiVurDictLoadImage(hImage, pImage, nNeeded, &nUsed));
    /* The load reports how many bytes it took; here the image fills the whole block, so nothing
       may be left over. */
    CHECK(nUsed == nNeeded);

    /* Each copy reports the login request's fields, and a short array its count. */
    CHECK_OK(NULL, ROVodiVurDictStructFields(hText, 100, awIDs, 16, &nCount));
    /* The count is tested first. Then 6 bytes are compared, three IDs of two bytes each; the other
       places of awIDs are not looked at. */
    CHECK(nCount == 3 && memcmp(awIDs, kLoginFields, sizeof kLoginFields) == 0);
    CHECK_OK(NULL, ROVodiVurDictStructFields(hImage, 100, awIDs, 16, &nCount));
    CHECK(nCount == 3 && memcmp(awIDs, kLoginFields, sizeof kLoginFields) == 0);
    /* There is room for two of the three IDs. The count must still be 3, so a caller can learn the
       array size from the refusal. */
    CHECK_STATUS(NULL, ROVodiVurDictStructFields(hFile, 100, awIDs, 2, &nCount),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nCount == 3);
    CHECK_STATUS(NULL, ROVodiVurDictStructFields(hFile, 999, awIDs, 16, &nCount),
                 ROVODIVUR_E_NOT_FOUND);

    /* With 0xEE in each byte, a member that the call forgets to write shows up: cHidden would be
       238 and not 0. cbSize is set afterwards because the caller has to state the size of its
       structure before the call. */
    memset(&info, 0xEE, sizeof info);
    info.cbSize = sizeof info;
    CHECK_OK(NULL, ROVodiVurDictFieldInfo(hImage, 1001, &info));
    CHECK(info.cbSize == sizeof info && info.wFieldID == 1001 && info.cType == 1 &&
          info.cAlign == 1 && info.wWidth == 12 && info.cHidden == 0 && info.cCache == 0);
    /* strlen counts bytes and not characters, so this number depends on the encoding in which the
       description is held. */
    CHECK(strlen(info.szDesc) == 8);
    CHECK_STATUS(NULL, ROVodiVurDictFieldInfo(hImage, 4242, &info), ROVODIVUR_E_NOT_FOUND);
    /* Field 1001 exists, as the call above showed, so only the wrong structure size can cause this
       refusal. */
    info.cbSize = 39;
    CHECK_STATUS(NULL, ROVodiVurDictFieldInfo(hImage, 1001, &info), ROVODIVUR_E_ARGUMENT);

    /* 936 is the Windows code page for GBK and 950 the one for Big5. The two differ, so the check
       below would notice if the data and user pages were swapped. */
    CHECK_OK(hFile, ROVodiVurDictSetCodePages(hFile, 936, 950));
    CHECK_OK(NULL, ROVodiVurDictCodePages(hFile, &uData, &uUser));
    CHECK(uData == 936 && uUser == 950);

    /* The dictionaries are destroyed before the image and the text are freed, so none of them
       outlives the bytes it was loaded from. */
    ROVodiVurDictDestroy(hImage);
    ROVodiVurDictDestroy(hText);
    ROVodiVurDictDestroy(hFile);
    free(pImage);
    free(pXml);
}

/* Sends one dictionary through a row of loads that must fail, then lets it load a real mapper. A
   refusal must therefore leave the handle usable. */
void CaseLegacyDictRefusals(void) {
    ROVodiVurDict* hDict = NULL;
    /* Starts at 99 so that the 0 expected after the failed image load must have been written by
       that call. */
    size_t nUsed = 99;
    /* The text breaks off inside an attribute. It is passed with sizeof - 1, which leaves out the
       NUL. */
    static const char kNotXml[] = "<root><fields><field id=";
    static const unsigned char kShortImage[] = {0x05, 0x00, 0x01};
    char szPath[1024];
    CHECK_OK(NULL, ROVodiVurDictCreate(0, 0, &hDict));
    /* A file that cannot be opened gives the same status as a file with bad content. */
    CHECK_STATUS(hDict, ROVodiVurDictLoadXmlFile(hDict, "/no/such/file.xml"), ROVODIVUR_E_FORMAT);
    CHECK_STATUS(hDict, ROVodiVurDictLoadXmlFile(hDict, NULL), ROVODIVUR_E_NULL);
    CHECK_STATUS(hDict, ROVodiVurDictLoadXml(hDict, kNotXml, sizeof kNotXml - 1),
                 ROVODIVUR_E_FORMAT);
    CHECK_STATUS(hDict, ROVodiVurDictLoadXml(hDict, NULL, 10), ROVODIVUR_E_NULL);
    /* A region that would wrap around the address space is a size that lies. */
    CHECK_STATUS(hDict, ROVodiVurDictLoadXml(hDict, kNotXml, (size_t)-8), ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hDict, ROVodiVurDictLoadImage(hDict, kShortImage, sizeof kShortImage, &nUsed),
                 ROVODIVUR_E_FORMAT);
    CHECK(nUsed == 0);
    CHECK_STATUS(hDict, ROVodiVurDictLoadImage(hDict, kShortImage, (size_t)-1, &nUsed),
                 ROVODIVUR_E_ARGUMENT);
    CHECK_STATUS(hDict, ROVodiVurDictLoadMapper(hDict, "/no/such/mapper.xml", 1),
                 ROVODIVUR_E_FORMAT);
    /* The last error names the call that failed. */
    {
        int nStatus = 0;
        const char* pszText = NULL;
        /* Starts at 0 because -1, the value for an error without a position, is what the call has
           to write. */
        int64_t nOffset = 0;
        CHECK_OK(NULL, ROVodiVurLastError(hDict, &nStatus, &pszText, &nOffset));
        /* Only the mapper failure may be on record here: each failing call on hDict replaces the
           one before, so this block has to stay right behind that load. */
        CHECK(nStatus == ROVODIVUR_E_FORMAT && nOffset == -1);
        CHECK(strstr(pszText, "ROVodiVurDictLoadMapper") == pszText);
    }
    CapiExamplePath(szPath, "fields_mapper.xml");
    CHECK_OK(hDict, ROVodiVurDictLoadMapper(hDict, szPath, 1));
    /* With 0 as the last argument a null path is accepted. */
    CHECK_OK(hDict, ROVodiVurDictLoadMapper(hDict, NULL, 0));
    CHECK_OK(NULL, ROVodiVurDictDestroy(hDict));
    /* Destroying null succeeds, so clean-up code needs no test of its own. */
    CHECK_OK(NULL, ROVodiVurDictDestroy(NULL));
}

/* Reads the description of field 1013 before and after the mapper is loaded; it must have changed.
   Structure 103 must then start with the four IDs of kMapped. */
void CaseLegacyDictMapper(void) {
    ROVodiVurDict* hDict = CapiExampleDict();
    char szPath[1024];
    uint16_t awIDs[16];
    size_t nCount = 0;
    ROVodiVurFieldInfo before, after;
    static const uint16_t kMapped[] = {1011, 1012, 1013, 1016};
    /* Both structures have to carry their size before they are passed in. */
    before.cbSize = after.cbSize = sizeof before;
    CHECK_OK(NULL, ROVodiVurDictFieldInfo(hDict, 1013, &before));
    CapiExamplePath(szPath, "trading_mapper.xml");
    CHECK_OK(hDict, ROVodiVurDictLoadMapper(hDict, szPath, 1));
    CHECK_OK(NULL, ROVodiVurDictStructFields(hDict, 103, awIDs, 16, &nCount));
    /* Only the first four IDs are fixed; more may follow them. The count is tested first so that
       memcmp does not compare places the call left unset. */
    CHECK(nCount >= 4 && memcmp(awIDs, kMapped, sizeof kMapped) == 0);
    CHECK_OK(NULL, ROVodiVurDictFieldInfo(hDict, 1013, &after));
    CHECK(strcmp(before.szDesc, after.szDesc) != 0);
    ROVodiVurDictDestroy(hDict);
}

/* Follows CaseLegacyDictLoads for the other generation: file, text and image must lead to the same
   content. The image is saved in the format number that the file's dictionary reports. */
void CaseIXDictLoads(void) {
    ROVodiVurIXDict* hFile = CapiExampleIXDict();
    ROVodiVurIXDict* hText = NULL;
    ROVodiVurIXDict* hImage = NULL;
    size_t nXml = 0, nNeeded = 0, nUsed = 0, nCount = 0, i;
    char* pXml = ReadExample("trading_session.xml", &nXml);
    unsigned char* pImage;
    uint16_t wVersion = 0, wBuild = 0, wFormat = 0, wCore = 0, wStruct = 0;
    ROVodiVurFieldRef aRefs[16];
    ROVodiVurFieldInfo info;

    CHECK_OK(NULL, ROVodiVurIXDictCreate(0, 0, &hText));
    CHECK_OK(hText, ROVodiVurIXDictLoadXml(hText, pXml, nXml));
    CHECK_OK(NULL, ROVodiVurIXDictVersion(hFile, &wVersion, &wBuild));
    CHECK(wBuild == 156);
    /* wFormat is needed further down, where both calls of ROVodiVurIXDictSaveImage take it. */
    CHECK_OK(NULL, ROVodiVurIXDictFormat(hFile, &wFormat, &wCore));
    CHECK_OK(NULL, ROVodiVurIXDictStructCount(hFile, &nCount));
    CHECK(nCount == 10);
    CHECK_OK(NULL, ROVodiVurIXDictStructIDAt(hFile, 9, &wStruct));
    /* Index 9 is the last of the ten structures. */
    CHECK(wStruct == 109);
    CHECK_STATUS(NULL, ROVodiVurIXDictStructIDAt(hFile, 10, &wStruct), ROVODIVUR_E_NOT_FOUND);

    CHECK_STATUS(NULL, ROVodiVurIXDictSaveImage(hFile, wFormat, NULL, 0, &nNeeded),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    pImage = (unsigned char*)malloc(nNeeded);
    CHECK_OK(NULL, ROVodiVurIXDictSaveImage(hFile, wFormat, pImage, nNeeded, &i));
    CHECK(i == nNeeded);
    CHECK_OK(NULL, ROVodiVurIXDictCreate(0, 0, &hImage));
    CHECK_OK(hImage, ROVodiVurIXDictLoadImage(hImage, pImage, nNeeded, 0, &nUsed));
    CHECK(nUsed == nNeeded);

    /* This generation describes a field by a reference of structure, field and alias ID, not by a
       bare field ID. For the login request the structure and alias IDs must be 0. */
    CHECK_OK(NULL, ROVodiVurIXDictStructFields(hText, 100, 0, aRefs, 16, &nCount));
    CHECK(nCount == 3);
    /* The test of nCount in the loop condition keeps the checks away from entries of aRefs that a
       failed call never filled. */
    for (i = 0; i < 3 && nCount == 3; ++i)
        CHECK(aRefs[i].wStructID == 0 && aRefs[i].wFieldID == kLoginFields[i] &&
              aRefs[i].wAliasID == 0);
    /* The fourth argument is 1 here and 0 above; for structure 100 both must give three fields. */
    CHECK_OK(NULL, ROVodiVurIXDictStructFields(hImage, 100, 1, aRefs, 16, &nCount));
    CHECK(nCount == 3 && aRefs[2].wFieldID == 1004);
    CHECK_STATUS(NULL, ROVodiVurIXDictStructFields(hImage, 100, 0, aRefs, 1, &nCount),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nCount == 3);
    CHECK_STATUS(NULL, ROVodiVurIXDictStructFields(hImage, 998, 0, aRefs, 16, &nCount),
                 ROVODIVUR_E_NOT_FOUND);

    /* Only the size is set before the call; the checks look at members that the call has to fill
       in. */
    info.cbSize = sizeof info;
    CHECK_OK(NULL, ROVodiVurIXDictFieldInfo(hImage, 0, 1016, 1, &info));
    CHECK(info.wFieldID == 1016 && info.wStructID == 0 && info.cType == 2 && info.wWidth == 12);
    CHECK_STATUS(NULL, ROVodiVurIXDictFieldInfo(hImage, 0, 4242, 1, &info), ROVODIVUR_E_NOT_FOUND);
    CHECK_STATUS(NULL, ROVodiVurIXDictFieldInfo(hImage, 0, 1016, 1, NULL), ROVODIVUR_E_NULL);

    ROVodiVurIXDictDestroy(hImage);
    ROVodiVurIXDictDestroy(hText);
    ROVodiVurIXDictDestroy(hFile);
    free(pImage);
    free(pXml);
}

/* The counterpart of CaseLegacyDictRefusals: one handle goes through failed loads and must still
   accept a mapper afterwards. */
void CaseIXDictRefusals(void) {
    ROVodiVurIXDict* hDict = NULL;
    /* Any value but 0 would do; the check after the refused image load shows that the call sets it
       to 0. */
    size_t nUsed = 5;
    char szPath[1024];
    static const unsigned char kHostile[] = {0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    CHECK_OK(NULL, ROVodiVurIXDictCreate(0, 0, &hDict));
    CHECK_STATUS(hDict, ROVodiVurIXDictLoadXmlFile(hDict, "/no/such/file.xml"),
                 ROVODIVUR_E_FORMAT);
    /* The element is opened and not closed, so the text is not well-formed. */
    CHECK_STATUS(hDict, ROVodiVurIXDictLoadXml(hDict, "<root>", 6), ROVODIVUR_E_FORMAT);
    CHECK_STATUS(hDict, ROVodiVurIXDictLoadImage(hDict, kHostile, sizeof kHostile, 0, &nUsed),
                 ROVODIVUR_E_FORMAT);
    CHECK(nUsed == 0);
    CHECK_STATUS(hDict, ROVodiVurIXDictLoadImage(hDict, NULL, 4, 0, &nUsed), ROVODIVUR_E_NULL);
    CapiExamplePath(szPath, "trading_mapper.xml");
    /* None of the loads before succeeded, so a mapper must load into a dictionary that holds no
       fields yet. */
    CHECK_OK(hDict, ROVodiVurIXDictLoadMapper(hDict, szPath, 1));
    CHECK_OK(NULL, ROVodiVurIXDictDestroy(hDict));
}

/* The cache keeps one value for a field ID and the last one set counts. The cookies object instead
   strings its pairs together into one text with a limited length. */
void CaseCacheAndCookies(void) {
    ROVodiVurCache* hCache = NULL;
    ROVodiVurCookies* hCookies = NULL;
    unsigned char abOut[8];
    uint16_t awIDs[4];
    size_t nLen = 0, nCount = 0, i;
    const char* pszText = NULL;
    char szLong[600];

    CHECK_OK(NULL, ROVodiVurCacheCreate(&hCache));
    CHECK_OK(hCache, ROVodiVurCacheSet(hCache, 1003, "S-123456789", 11));
    CHECK_OK(hCache, ROVodiVurCacheSet(hCache, 1004, "0101", 4));
    /* Replaces a value of 11 bytes with one of 4. The old value would not even fit the 8 bytes of
       abOut, so the read below succeeds only with the new one. */
    CHECK_OK(hCache, ROVodiVurCacheSet(hCache, 1003, "S-42", 4));
    CHECK_OK(hCache, ROVodiVurCacheGet(hCache, 1003, abOut, sizeof abOut, &nLen));
    CHECK(nLen == 4 && memcmp(abOut, "S-42", 4) == 0);
    CHECK_OK(hCache, ROVodiVurCacheSet(hCache, 1005, "a longer value", 14));
    CHECK_STATUS(hCache, ROVodiVurCacheGet(hCache, 1005, abOut, sizeof abOut, &nLen),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    /* The refused read reports 14, the length of the whole value. */
    CHECK(nLen == 14);
    CHECK_STATUS(hCache, ROVodiVurCacheGet(hCache, 2000, abOut, sizeof abOut, &nLen),
                 ROVODIVUR_E_NOT_FOUND);
    CHECK_STATUS(hCache, ROVodiVurCacheSet(hCache, 1006, NULL, 3), ROVODIVUR_E_NULL);
    /* The literal is only two bytes long, so the length must be refused before anything is copied. */
    CHECK_STATUS(hCache, ROVodiVurCacheSet(hCache, 1006, "x", 70000), ROVODIVUR_E_ARGUMENT);
    CHECK_OK(hCache, ROVodiVurCacheFieldIDs(hCache, awIDs, 4, &nCount));
    /* Field 1003 was set twice and is listed once, and the two refused calls for 1006 left no
       entry. */
    CHECK(nCount == 3 && awIDs[0] == 1003 && awIDs[1] == 1004 && awIDs[2] == 1005);
    CHECK_STATUS(hCache, ROVodiVurCacheFieldIDs(hCache, awIDs, 2, &nCount),
                 ROVODIVUR_E_BUFFER_TOO_SMALL);
    CHECK(nCount == 3);

    CHECK_OK(NULL, ROVodiVurCookiesCreate(&hCookies));
    CHECK_OK(hCookies, ROVodiVurCookiesAdd(hCookies, 1003, "S-42"));
    CHECK_OK(hCookies, ROVodiVurCookiesAdd(hCookies, 1004, "0101"));
    CHECK_OK(hCookies, ROVodiVurCookiesText(hCookies, &pszText, &nLen));
    /* Each pair takes 4 + 1 + 4 = 9 characters, and the separator makes 19. Unlike the codec
       sizes, this length leaves out the NUL. */
    CHECK(strcmp(pszText, "1003=S-42&1004=0101") == 0 && nLen == 19);
    /* Makes a value of 599 characters. With the separator, a one-digit ID and the equals sign,
       each pair adds 602: 19 grows to 621, 1223 and 1825, and a fourth pair would need 2427. */
    for (i = 0; i < sizeof szLong - 1; ++i) szLong[i] = 'v';
    szLong[sizeof szLong - 1] = '\0';
    CHECK_OK(hCookies, ROVodiVurCookiesAdd(hCookies, 1, szLong));
    CHECK_OK(hCookies, ROVodiVurCookiesAdd(hCookies, 2, szLong));
    CHECK_OK(hCookies, ROVodiVurCookiesAdd(hCookies, 3, szLong));
    /* The fourth pair no longer fits and is refused as a whole. */
    CHECK_STATUS(hCookies, ROVodiVurCookiesAdd(hCookies, 4, szLong), ROVODIVUR_E_FAILED);
    /* The text is fetched again because the pointer and length from above belong to the time
       before the long pairs were added. */
    CHECK_OK(hCookies, ROVodiVurCookiesText(hCookies, &pszText, &nLen));
    CHECK(nLen == strlen(pszText) && nLen < 2048);

    CHECK_OK(NULL, ROVodiVurCookiesDestroy(hCookies));
    CHECK_OK(NULL, ROVodiVurCacheDestroy(hCache));
}

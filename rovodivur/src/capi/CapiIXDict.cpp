// The C interface to the IX dictionary CIXDict.
#include "capi/CapiDictCall.h"
#include "capi/CapiObjects.h"

using namespace rovodivur;

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictCreate(uint16_t wVersion, uint16_t wBuildNo,
                                                       ROVodiVurIXDict** ppDict) {
    return CapiCreate(ppDict, __func__, wVersion, wBuildNo);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictDestroy(ROVodiVurIXDict* hDict) {
    return CapiDestroy(hDict, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadXmlFile(ROVodiVurIXDict* hDict,
                                                            const char* pszPath) {
    return CapiDictLoadXmlFile(hDict, __func__, pszPath);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadXml(ROVodiVurIXDict* hDict, const void* pXml,
                                                        size_t nLen) {
    return CapiDictLoadXml(hDict, __func__, pXml, nLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadImage(ROVodiVurIXDict* hDict,
                                                          const void* pImage, size_t nLen,
                                                          int bNoFormatWord, size_t* pnUsed) {
    const char* const pszFunc = __func__;
    return CapiDictLoadImage(hDict, pszFunc, pImage, nLen, pnUsed,
                             [&](CIXDict& dict, void* p, unsigned long dwLen, unsigned long& dwUsed) {
                                 return dict.ImportFromBuf(p, dwLen, bNoFormatWord, 0, dwUsed);
                             });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictSaveImage(const ROVodiVurIXDict* hDict,
                                                          uint16_t wFormat, void* pBuf,
                                                          size_t nSize, size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    return CapiDictSaveImage(hDict, pszFunc, pBuf, nSize, pnNeeded,
                             [&](const CIXDict& dict, void* p, unsigned long dwSize,
                                 unsigned long& dwUsed) {
                                 return dict.ExportToBuf(p, dwSize, wFormat, 0, dwUsed);
                             });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadMapper(ROVodiVurIXDict* hDict,
                                                           const char* pszPath, int bActivate) {
    const char* const pszFunc = __func__;
    return CapiDictLoadMapper(hDict, pszFunc,
                              [&](CIXDict& dict) { return dict.LoadMapper(pszPath, bActivate); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictVersion(const ROVodiVurIXDict* hDict,
                                                        uint16_t* pwVersion,
                                                        uint16_t* pwBuildNo) {
    return CapiDictVersion(hDict, __func__, pwVersion, pwBuildNo);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictFormat(const ROVodiVurIXDict* hDict,
                                                       uint16_t* pwFormat, uint16_t* pwCoreVer) {
    const char* const pszFunc = __func__;
    return CapiDictLookup(hDict, pszFunc, [&](const CIXDict& dict, CapiError&) {
        if (pwFormat) *pwFormat = dict.GetDictFormat();
        if (pwCoreVer) *pwCoreVer = dict.GetIXCoreVer();
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictSetCodePages(ROVodiVurIXDict* hDict,
                                                             uint32_t uData, uint32_t uUser) {
    return CapiDictSetCodePages(hDict, __func__, uData, uUser);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictCodePages(const ROVodiVurIXDict* hDict,
                                                          uint32_t* puData, uint32_t* puUser) {
    return CapiDictCodePages(hDict, __func__, puData, puUser);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictFieldInfo(const ROVodiVurIXDict* hDict,
                                                          uint16_t wStructID, uint16_t wFieldID,
                                                          int bUseMapper,
                                                          ROVodiVurFieldInfo* pInfo) {
    const char* const pszFunc = __func__;
    return CapiDictFieldInfo(hDict, pszFunc, pInfo, [&](const CIXDict& dict) {
        return dict.GetFieldInfoWithMap(wStructID, wFieldID, bUseMapper);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictStructCount(const ROVodiVurIXDict* hDict,
                                                            size_t* pnCount) {
    const char* const pszFunc = __func__;
    return CapiDictStructCount(hDict, pszFunc, pnCount,
                               [](const CIXDict& dict) { return dict.GetBuildinStructNum(); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictStructIDAt(const ROVodiVurIXDict* hDict,
                                                           size_t nIndex, uint16_t* pwStructID) {
    const char* const pszFunc = __func__;
    return CapiDictStructIDAt(
        hDict, pszFunc, nIndex, pwStructID,
        [](const CIXDict& dict) { return dict.GetBuildinStructNum(); },
        [](const CIXDict& dict, std::size_t n) {
            return dict.GetBuildinStructID(static_cast<long>(n));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictStructFields(const ROVodiVurIXDict* hDict,
                                                             uint16_t wStructID, int bUseMapper,
                                                             ROVodiVurFieldRef* pRefs,
                                                             size_t nMax, size_t* pnCount) {
    const char* const pszFunc = __func__;
    CapiSetSize(pnCount, 0);
    return CapiDictLookup(hDict, pszFunc, [&](const CIXDict& dict, CapiError& error) {
        tagFIELDREF aRefs[IX_MAX_FIELDS];
        unsigned short awIdxs[IX_MAX_FIELDS];
        unsigned short wNum = 0;
        if (!dict.GetStructInfoWithMap(wStructID, IX_MAX_FIELDS, aRefs, awIdxs, wNum, bUseMapper))
            return CapiFail(error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such structure");
        const unsigned short wCount = wNum < IX_MAX_FIELDS ? wNum : IX_MAX_FIELDS;
        ROVodiVurFieldRef aOut[IX_MAX_FIELDS];
        for (unsigned short i = 0; i < wCount; ++i)
            aOut[i] = {aRefs[i].m_wStructID, aRefs[i].m_wFieldID, aRefs[i].m_wAliasID};
        return CapiPutList(error, pszFunc, aOut, wCount, pRefs, nMax, pnCount);
    });
}

}  // extern "C"

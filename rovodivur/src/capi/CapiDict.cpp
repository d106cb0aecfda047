// The C interface to the legacy dictionary CKzDict2.
#include "capi/CapiDictCall.h"
#include "capi/CapiObjects.h"

using namespace rovodivur;

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictCreate(uint16_t wVersion, uint16_t wBuildNo,
                                                     ROVodiVurDict** ppDict) {
    return CapiCreate(ppDict, __func__, wVersion, wBuildNo);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictDestroy(ROVodiVurDict* hDict) {
    return CapiDestroy(hDict, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadXmlFile(ROVodiVurDict* hDict,
                                                          const char* pszPath) {
    return CapiDictLoadXmlFile(hDict, __func__, pszPath);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadXml(ROVodiVurDict* hDict, const void* pXml,
                                                      size_t nLen) {
    return CapiDictLoadXml(hDict, __func__, pXml, nLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadImage(ROVodiVurDict* hDict, const void* pImage,
                                                        size_t nLen, size_t* pnUsed) {
    const char* const pszFunc = __func__;
    return CapiDictLoadImage(hDict, pszFunc, pImage, nLen, pnUsed,
                             [](CKzDict2& dict, void* p, unsigned long dwLen, unsigned long& dwUsed) {
                                 return dict.ImportCommonAndGetUsed(p, dwLen, dwUsed);
                             });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictSaveImage(const ROVodiVurDict* hDict, void* pBuf,
                                                        size_t nSize, size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    return CapiDictSaveImage(hDict, pszFunc, pBuf, nSize, pnNeeded,
                             [](const CKzDict2& dict, void* p, unsigned long dwSize,
                                unsigned long& dwUsed) {
                                 return dict.ExportCommonAndGetUsed(p, dwSize, dwUsed);
                             });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadMapper(ROVodiVurDict* hDict,
                                                         const char* pszPath, int bEnable) {
    const char* const pszFunc = __func__;
    return CapiDictLoadMapper(hDict, pszFunc, [&](CKzDict2& dict) {
        return dict.LoadFieldsMapper(pszPath, bEnable);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictVersion(const ROVodiVurDict* hDict,
                                                      uint16_t* pwVersion, uint16_t* pwBuildNo) {
    return CapiDictVersion(hDict, __func__, pwVersion, pwBuildNo);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictSetCodePages(ROVodiVurDict* hDict, uint32_t uData,
                                                           uint32_t uUser) {
    return CapiDictSetCodePages(hDict, __func__, uData, uUser);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictCodePages(const ROVodiVurDict* hDict,
                                                        uint32_t* puData, uint32_t* puUser) {
    return CapiDictCodePages(hDict, __func__, puData, puUser);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictFieldInfo(const ROVodiVurDict* hDict,
                                                        uint16_t wFieldID,
                                                        ROVodiVurFieldInfo* pInfo) {
    const char* const pszFunc = __func__;
    return CapiDictFieldInfo(hDict, pszFunc, pInfo,
                             [&](const CKzDict2& dict) { return dict.GetFieldInfo(wFieldID); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictStructCount(const ROVodiVurDict* hDict,
                                                          size_t* pnCount) {
    const char* const pszFunc = __func__;
    return CapiDictStructCount(hDict, pszFunc, pnCount,
                               [](const CKzDict2& dict) { return dict.GetStructNum(); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictStructIDAt(const ROVodiVurDict* hDict,
                                                         size_t nIndex, uint16_t* pwStructID) {
    const char* const pszFunc = __func__;
    return CapiDictStructIDAt(
        hDict, pszFunc, nIndex, pwStructID, [](const CKzDict2& dict) { return dict.GetStructNum(); },
        [](const CKzDict2& dict, std::size_t n) {
            return dict.GetStructID(static_cast<unsigned short>(n));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictStructFields(const ROVodiVurDict* hDict,
                                                           uint16_t wStructID,
                                                           uint16_t* pwFieldIDs, size_t nMax,
                                                           size_t* pnCount) {
    const char* const pszFunc = __func__;
    CapiSetSize(pnCount, 0);
    return CapiDictLookup(hDict, pszFunc, [&](const CKzDict2& dict, CapiError& error) {
        const tagKZSTRUCT_INFO* p = dict.GetStructInfo(wStructID);
        if (!p) return CapiFail(error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such structure");
        const unsigned short* pIDs = p->m_pwFieldIDs;
        return CapiPutList(error, pszFunc, pIDs, pIDs ? p->m_wFieldNum : 0, pwFieldIDs, nMax,
                           pnCount);
    });
}

}  // extern "C"

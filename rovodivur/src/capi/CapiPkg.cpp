// The C interface to the IX package CIXCommon: creation in each role, binding, the field table
// and writing.
#include "capi/CapiFieldInfo.h"
#include "capi/CapiMessageOps.h"
#include "capi/CapiObjects.h"

using namespace rovodivur;

namespace {

// Writers start from an empty text, as after InitBuffer.
bool Started(CIXCommon& pkg, int bCreated) {
    return bCreated && pkg.InitBuffer();
}

int BindReceived(ROVodiVurPkg* h, const char* pszFunc, const void* pBytes, std::size_t nLen,
                 unsigned short wStructID, bool bHost) {
    return CapiBindRead(h, pszFunc, pBytes, nLen, true,
                        [&](CIXCommon& pkg, unsigned char* p, unsigned long dwLen) {
                            return (bHost ? pkg.CreateStructToHostRead(wStructID, p, dwLen)
                                          : pkg.CreateStructToNodeRead(wStructID, p, dwLen)) != 0;
                        });
}

int WriteBinary(ROVodiVurPkg* h, const char* pszFunc, const void* pData, std::size_t nLen,
                unsigned int uFlags, bool bSet, unsigned short wFieldID, const char* pszKey) {
    return CapiWriteBinary(
        h, pszFunc, pData, nLen, uFlags,
        [&](CIXCommon& pkg, unsigned char* p, unsigned short wLen, int bEncrypt, int bBase64) {
            if (!bSet) return pkg.AddItemBinaryValue(p, wLen, bEncrypt, bBase64);
            return pszKey ? pkg.SetItemBinaryValue(pszKey, p, wLen, bEncrypt, bBase64)
                          : pkg.SetItemBinaryValue(wFieldID, p, wLen, bEncrypt, bBase64);
        });
}

CapiArg LongArg(std::int64_t n) {
    return CapiRequire(CapiFitsLong(n), ROVODIVUR_E_ARGUMENT, "number beyond the range of long");
}

CapiArg KeyArg(const char* pszKey) {
    return CapiRequire(pszKey != nullptr, ROVODIVUR_E_NULL, "null key");
}

// A nested package written by call(pkg, inner).
template <class Call>
int WriteNested(ROVodiVurPkg* h, const char* pszFunc, const ROVodiVurPkg* hInner, CapiArg arg,
                Call call) {
    const int s = CapiCheck(hInner, kCapiPkg, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiWrite(
        h, pszFunc,
        CapiFirst({arg, CapiRequire(hInner != h, ROVODIVUR_E_ARGUMENT,
                                    "a package cannot hold itself")}),
        [&] {
            return CapiValueRoom(hInner->pkg.GetUsedBufferLen()) + CapiValueRoom(2 * IX_MAX_FIELDS) +
                   CapiValueRoom(24) + CapiLineRoom(CapiFieldCount(h->pkg));
        },
        [&](CIXCommon& pkg) { return call(pkg, const_cast<CapiIXCommon*>(&hInner->pkg)); });
}

std::size_t HeaderRoom(const ROVodiVurPkg* h) {
    return CapiHeaderRoom(CapiFieldCount(h->pkg));
}

}  // namespace

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgCreate(ROVodiVurIXDict* hDict,
                                                    ROVodiVurCache* hCache,
                                                    ROVodiVurPkg** ppPkg) {
    return CapiCreateMessage(ppPkg, __func__, hDict, false, hCache);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgDestroy(ROVodiVurPkg* hPkg) {
    return CapiDestroy(hPkg, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetCacheBuffer(ROVodiVurPkg* hPkg, void* pBuf,
                                                            size_t nSize, size_t nUsed) {
    const int s = CapiCheck(hPkg, kCapiPkg, __func__);
    if (s != ROVODIVUR_OK) return s;
    if (pBuf && (!CapiRegionOK(pBuf, nSize) || !CapiFitsULong(nSize) || nUsed > nSize))
        return CapiFail(hPkg->m_error, ROVODIVUR_E_ARGUMENT, __func__, "cache buffer sizes out of range");
    if (!pBuf)
        hPkg->pkg.SetCache(static_cast<unsigned char*>(nullptr), 0, 0);
    else
        hPkg->pkg.SetCache(static_cast<unsigned char*>(pBuf), static_cast<unsigned long>(nSize),
                           static_cast<unsigned long>(nUsed));
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgCacheBufferUsed(const ROVodiVurPkg* hPkg,
                                                             size_t* pnUsed) {
    const int s = CapiCheck(hPkg, kCapiPkg, __func__);
    if (s != ROVODIVUR_OK) return s;
    if (!pnUsed) return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, __func__, "null output");
    *pnUsed = hPkg->pkg.GetCacheUsed();
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgNodeWrite(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                       void* pBuf, size_t nSize) {
    const char* const pszFunc = __func__;
    return CapiBindWrite(hPkg, pszFunc, pBuf, nSize,
                         [&](CIXCommon& pkg, unsigned char* p, unsigned long dwSize) {
                             return Started(pkg, pkg.CreateStructToNodeWrite(wStructID, p, dwSize));
                         });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgHostRead(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                      const void* pBytes, size_t nLen) {
    return BindReceived(hPkg, __func__, pBytes, nLen, wStructID, true);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgHostWrite(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                       void* pBuf, size_t nSize,
                                                       uint32_t dwPkgFormat, int bKeepStruct) {
    const char* const pszFunc = __func__;
    return CapiBindWrite(hPkg, pszFunc, pBuf, nSize,
                         [&](CIXCommon& pkg, unsigned char* p, unsigned long dwSize) {
                             return Started(pkg, pkg.CreateStructToHostWrite(
                                                     wStructID, p, dwSize, dwPkgFormat, bKeepStruct));
                         });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgNodeRead(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                      const void* pBytes, size_t nLen) {
    return BindReceived(hPkg, __func__, pBytes, nLen, wStructID, false);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgCreateAs(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                      uint32_t dwMode, uint32_t dwPkgFormat,
                                                      void* pBuf, size_t nUsed, size_t nSize) {
    const char* const pszFunc = __func__;
    if (CapiCheck(hPkg, kCapiPkg, pszFunc) == ROVODIVUR_OK) {
        if (dwMode > ROVODIVUR_MODE_WRITE)
            return CapiFail(hPkg->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "no such mode");
        if (nUsed > nSize)
            return CapiFail(hPkg->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "used beyond the size");
        if (dwMode != ROVODIVUR_MODE_WRITE && !pBuf)
            return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, pszFunc, "null buffer to read");
    }
    auto create = [&](CIXCommon& pkg, unsigned char* p, unsigned long dwSize) {
        const int bCreated = pkg.CreateStructAs(wStructID, p, static_cast<unsigned long>(nUsed),
                                                dwSize, dwMode, dwPkgFormat);
        return dwMode == ROVODIVUR_MODE_WRITE ? Started(pkg, bCreated) : bCreated != 0;
    };
    if (dwMode == ROVODIVUR_MODE_WRITE) return CapiBindWrite(hPkg, pszFunc, pBuf, nSize, create);
    // A reading package is created on the whole buffer and told what was received.
    return CapiBindRead(hPkg, pszFunc, pBuf, nSize, false,
                        [&](CIXCommon& pkg, unsigned char* p, unsigned long dwSize) {
                            return create(pkg, p, dwSize);
                        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReset(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](CIXCommon& pkg) {
        if (!pkg.InitBuffer()) return CapiResult(hPkg->m_error, pszFunc, hPkg->pkg, false);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFormat(const ROVodiVurPkg* hPkg,
                                                    uint32_t* pdwPkgFormat, uint32_t* pdwMode) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (pdwPkgFormat) *pdwPkgFormat = static_cast<uint32_t>(pkg.GetPkgFormat());
        if (pdwMode) *pdwMode = static_cast<uint32_t>(pkg.GetToDoMode());
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgModifyOptions(ROVodiVurPkg* hPkg, uint32_t dwOpts,
                                                           uint32_t dwMask) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](CIXCommon& pkg) {
        pkg.ModifyPkgOpt(dwOpts, dwMask);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgErrors(const ROVodiVurPkg* hPkg, uint32_t* pdwFatal,
                                                    uint32_t* pdwCommon) {
    return CapiErrors(hPkg, __func__, pdwFatal, pdwCommon);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgBytes(const ROVodiVurPkg* hPkg,
                                                   const void** ppBytes, size_t* pnLen) {
    return CapiBytes(hPkg, __func__, ppBytes, pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddField(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                      const char* pszKey, uint16_t wAliasID) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hPkg, pszFunc, CapiArg{}, [&] { return CapiLineRoom(CapiFieldCount(hPkg->pkg) + 1); },
        [&](CIXCommon& pkg) { return pkg.AddField(wFieldID, pszKey, wAliasID); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddFieldInfo(ROVodiVurPkg* hPkg,
                                                          const ROVodiVurFieldInfo* pInfo,
                                                          const char* pszKey, uint16_t wAliasID) {
    const char* const pszFunc = __func__;
    const CapiArg arg = CapiFirst(
        {CapiRequire(pInfo != nullptr, ROVODIVUR_E_NULL, "null record"),
         CapiRequire(!pInfo || CapiFieldInfoSizeOK(pInfo), ROVODIVUR_E_ARGUMENT,
                     "record size below version 1")});
    return CapiWrite(
        hPkg, pszFunc, arg, [&] { return CapiLineRoom(CapiFieldCount(hPkg->pkg) + 1); },
        [&](CIXCommon& pkg) {
            tagFIELDINFO info = CapiFromFieldInfo(*pInfo);
            return pkg.AddField(&info, pszKey, wAliasID);
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFieldCount(const ROVodiVurPkg* hPkg,
                                                        size_t* pnCount) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (!pnCount) return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *pnCount = CapiFieldCount(pkg);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFieldAt(const ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                     uint16_t* pwFieldID, uint16_t* pwShownID,
                                                     const char** ppszKey) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (nIndex >= CapiFieldCount(pkg))
            return CapiFail(hPkg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "index beyond the fields");
        if (pwFieldID) *pwFieldID = pkg.GetFieldIDAt(nIndex);
        if (pwShownID) *pwShownID = pkg.GetAliasIDOrFieldID(nIndex);
        if (ppszKey) {
            const char* pszKey = pkg.GetFieldKeyAt(nIndex);
            *ppszKey = pszKey ? pszKey : "";
        }
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFieldInfoAt(const ROVodiVurPkg* hPkg,
                                                         uint16_t nIndex,
                                                         ROVodiVurFieldInfo* pInfo) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (!pInfo) return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, pszFunc, "null record");
        if (!CapiFieldInfoSizeOK(pInfo))
            return CapiFail(hPkg->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "record size below version 1");
        const tagFIELDINFO* p = nIndex < CapiFieldCount(pkg) ? pkg.GetFieldInfoAt(nIndex) : nullptr;
        if (!p) return CapiFail(hPkg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such field");
        CapiToFieldInfo(*p, pInfo);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurPkgAddText(ROVodiVurPkg* hPkg, const char* pszValue,
                                                     unsigned int uFlags) {
    return CapiWriteText<CapiSuccess::kFinal>(
        hPkg, __func__, pszValue, uFlags, [&](CIXCommon& pkg, int bSecret, bool b4X) {
            return b4X ? pkg.AddItemValue4X(pszValue, 1) : pkg.AddItemValue(pszValue, bSecret);
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddBinary(ROVodiVurPkg* hPkg, const void* pData,
                                                       size_t nLen, unsigned int uFlags) {
    return WriteBinary(hPkg, __func__, pData, nLen, uFlags, false, 0, nullptr);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddLong(ROVodiVurPkg* hPkg, int64_t nValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hPkg, pszFunc, LongArg(nValue), [&](CIXCommon& pkg) {
        return pkg.AddItemLongValue(static_cast<long>(nValue));
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddFlag(ROVodiVurPkg* hPkg, uint8_t cValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hPkg, pszFunc, CapiArg{},
                           [&](CIXCommon& pkg) { return pkg.AddItemFlagValue(cValue); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddNested(ROVodiVurPkg* hPkg,
                                                       const ROVodiVurPkg* hInner,
                                                       int bTextOnly) {
    const char* const pszFunc = __func__;
    return WriteNested(hPkg, pszFunc, hInner, CapiArg{}, [&](CIXCommon& pkg, CIXCommon* pInner) {
        return pkg.AddItemIXCommonValue(pInner, bTextOnly);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetText(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     const char* pszValue, unsigned int uFlags) {
    return CapiWriteText(hPkg, __func__, pszValue, uFlags, [&](CIXCommon& pkg, int bSecret, bool b4X) {
        return b4X ? pkg.SetItemValue4X(wFieldID, pszValue, 1)
                   : pkg.SetItemValue(wFieldID, pszValue, bSecret);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetBinary(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                       const void* pData, size_t nLen,
                                                       unsigned int uFlags) {
    return WriteBinary(hPkg, __func__, pData, nLen, uFlags, true, wFieldID, nullptr);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetLong(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     int64_t nValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hPkg, pszFunc, LongArg(nValue), [&](CIXCommon& pkg) {
        return pkg.SetItemLongValue(wFieldID, static_cast<long>(nValue));
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetFlag(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     uint8_t cValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hPkg, pszFunc, CapiArg{},
                           [&](CIXCommon& pkg) { return pkg.SetItemFlagValue(wFieldID, cValue); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetNested(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                       const ROVodiVurPkg* hInner) {
    const char* const pszFunc = __func__;
    return WriteNested(hPkg, pszFunc, hInner, CapiArg{}, [&](CIXCommon& pkg, CIXCommon* pInner) {
        return pkg.SetItemIXCommonValue(wFieldID, pInner);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetTextByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          const char* pszValue,
                                                          unsigned int uFlags) {
    if (!pszKey && CapiCheck(hPkg, kCapiPkg, __func__) == ROVODIVUR_OK)
        return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, __func__, "null key");
    return CapiWriteText(hPkg, __func__, pszValue, uFlags, [&](CIXCommon& pkg, int bSecret, bool b4X) {
        return b4X ? pkg.SetItemValue4X(pszKey, pszValue, 1)
                   : pkg.SetItemValue(pszKey, pszValue, bSecret);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetBinaryByKey(ROVodiVurPkg* hPkg,
                                                            const char* pszKey,
                                                            const void* pData, size_t nLen,
                                                            unsigned int uFlags) {
    if (!pszKey && CapiCheck(hPkg, kCapiPkg, __func__) == ROVODIVUR_OK)
        return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, __func__, "null key");
    return WriteBinary(hPkg, __func__, pData, nLen, uFlags, true, 0, pszKey);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetLongByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          int64_t nValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hPkg, pszFunc, CapiFirst({KeyArg(pszKey), LongArg(nValue)}),
                           [&](CIXCommon& pkg) {
                               return pkg.SetItemLongValue(pszKey, static_cast<long>(nValue));
                           });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetFlagByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          uint8_t cValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hPkg, pszFunc, KeyArg(pszKey),
                           [&](CIXCommon& pkg) { return pkg.SetItemFlagValue(pszKey, cValue); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetNestedByKey(ROVodiVurPkg* hPkg,
                                                            const char* pszKey,
                                                            const ROVodiVurPkg* hInner) {
    const char* const pszFunc = __func__;
    return WriteNested(hPkg, pszFunc, hInner, KeyArg(pszKey),
                       [&](CIXCommon& pkg, CIXCommon* pInner) {
                           return pkg.SetItemIXCommonValue(pszKey, pInner);
                       });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurPkgEndLine(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return CapiWrite<CapiSuccess::kFinal>(
        hPkg, pszFunc, CapiArg{}, [&] { return CapiLineRoom(CapiFieldCount(hPkg->pkg)); },
        [&](CIXCommon& pkg) { return pkg.AddEOL(); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgEndRecord(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hPkg, pszFunc, CapiArg{}, [&] { return HeaderRoom(hPkg); },
        [&](CIXCommon& pkg) { return pkg.SetEOR(); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAttach(ROVodiVurPkg* hPkg, const void* pData,
                                                    size_t nLen) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hPkg, pszFunc,
        CapiFirst({CapiRequire(pData || !nLen, ROVODIVUR_E_NULL, "null attachment"),
                   CapiRequire(CapiRegionOK(pData, nLen) && CapiFitsULong(nLen),
                               ROVODIVUR_E_ARGUMENT, "attachment size out of range")}),
        [&] { return nLen + HeaderRoom(hPkg); },
        [&](CIXCommon& pkg) {
            return pkg.SetAttachAndEOR(static_cast<const unsigned char*>(pData),
                                       static_cast<unsigned long>(nLen));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetReturn(ROVodiVurPkg* hPkg, int64_t nRetNo,
                                                       const char* pszErrmsg, int64_t nTotal,
                                                       const char* pszCookies,
                                                       size_t nCookiesLen,
                                                       const char* pszNextPageId,
                                                       const void* pAttach, size_t nAttachLen) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hPkg, pszFunc,
        CapiReturnArg(nRetNo, nTotal, pszCookies, nCookiesLen, pAttach, nAttachLen),
        [&] {
            return HeaderRoom(hPkg) +
                   CapiReturnRoom(pszErrmsg, nCookiesLen, pszNextPageId, nAttachLen);
        },
        [&](CIXCommon& pkg) {
            const long nCookies = pszCookies ? static_cast<long>(nCookiesLen) : 0;
            if (!pAttach)
                return pkg.SetReturn3(static_cast<long>(nRetNo), pszErrmsg,
                                      static_cast<long>(nTotal), pszCookies, nCookies,
                                      pszNextPageId);
            return pkg.SetAttachAndReturn(static_cast<long>(nRetNo), pszErrmsg,
                                          static_cast<long>(nTotal), pszCookies, nCookies,
                                          pszNextPageId, CapiBytesArg(pAttach),
                                          static_cast<unsigned short>(nAttachLen));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetReturnCookies(ROVodiVurPkg* hPkg, int64_t nRetNo,
                                                              const char* pszErrmsg,
                                                              int64_t nTotal,
                                                              const ROVodiVurCookies* hCookies,
                                                              const char* pszNextPageId) {
    const char* const pszFunc = __func__;
    const int s = CapiCheck(hCookies, kCapiCookies, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiWrite(
        hPkg, pszFunc, CapiReturnArg(nRetNo, nTotal, nullptr, 0, nullptr, 0),
        [&] {
            return HeaderRoom(hPkg) + CapiReturnRoom(pszErrmsg, hCookies->cookies.GetCookiesLength(),
                                                     pszNextPageId, 0);
        },
        [&](CIXCommon& pkg) {
            return pkg.SetReturn2(static_cast<long>(nRetNo), pszErrmsg, static_cast<long>(nTotal),
                                  const_cast<CKzCookies*>(&hCookies->cookies), pszNextPageId);
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFillCache(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hPkg, pszFunc, CapiArg{},
        [&] {
            const std::size_t nBytes = CapiCacheBytes(hPkg->pkg.GetCacheInst(), hPkg->buffer.Scratch()) +
                                       hPkg->pkg.GetCacheUsed();
            return CapiCacheRoom(nBytes, CapiFieldCount(hPkg->pkg));
        },
        [&](CIXCommon& pkg) { return pkg.SetCacheAndCookiesItems(); });
}

}  // extern "C"

// The C interface to the legacy message CZuVezaon: creation, binding and writing.
#include "capi/CapiMessageOps.h"
#include "capi/CapiObjects.h"

using namespace rovodivur;

namespace {

std::size_t FieldCount(const CZuVezaon& msg) {
    return CapiFieldCount(msg);
}

int WriteBinary(ROVodiVurMsg* h, const char* pszFunc, bool bSet, unsigned short wFieldID,
                const void* pData, std::size_t nLen, unsigned int uFlags) {
    return CapiWriteBinary(h, pszFunc, pData, nLen, uFlags,
                           [&](CZuVezaon& msg, unsigned char* p, unsigned short wLen, int bEncrypt,
                               int bBase64) {
                               return bSet ? msg.SetItemBinaryValue(wFieldID, p, wLen, bEncrypt,
                                                                    bBase64)
                                           : msg.AddItemBinaryValue(p, wLen, bEncrypt, bBase64);
                           });
}

CapiArg LongArg(std::int64_t n) {
    return CapiRequire(CapiFitsLong(n), ROVODIVUR_E_ARGUMENT, "number beyond the range of long");
}

// The room of the values a cache fill may set: from the item list, else the bound cache.
std::size_t CacheFillRoom(ROVodiVurMsg* h, const void* pItems, std::size_t nLen) {
    const std::size_t nBytes = pItems ? nLen : CapiCacheBytes(h->msg.Cache(), h->buffer.Scratch());
    return CapiCacheRoom(nBytes, FieldCount(h->msg));
}

CapiArg ItemListArg(const void* pItems, std::size_t nLen) {
    return CapiRequire(CapiRegionOK(pItems, pItems ? nLen : 0) && CapiFitsULong(nLen),
                       ROVODIVUR_E_ARGUMENT, "item list size out of range");
}

}  // namespace

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgCreate(ROVodiVurDict* hDict, ROVodiVurCache* hCache,
                                                    ROVodiVurMsg** ppMsg) {
    return CapiCreateMessage(ppMsg, __func__, hDict, true, hCache);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgDestroy(ROVodiVurMsg* hMsg) {
    return CapiDestroy(hMsg, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgWrite(ROVodiVurMsg* hMsg, uint16_t wStructID,
                                                   void* pBuf, size_t nSize) {
    const char* const pszFunc = __func__;
    return CapiBindWrite(hMsg, pszFunc, pBuf, nSize,
                         [&](CZuVezaon& msg, unsigned char* p, unsigned long dwSize) {
                             if (msg.CreateStruct(wStructID, p, dwSize) != 0) return false;
                             msg.InitBuffer();
                             return true;
                         });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgRead(ROVodiVurMsg* hMsg, uint16_t wStructID,
                                                  const void* pBytes, size_t nLen) {
    const char* const pszFunc = __func__;
    return CapiBindRead(hMsg, pszFunc, pBytes, nLen, true,
                        [&](CZuVezaon& msg, unsigned char* p, unsigned long dwLen) {
                            return msg.CreateStructToRead(wStructID, p, dwLen) == 0;
                        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReadInPlace(ROVodiVurMsg* hMsg, uint16_t wStructID,
                                                         void* pBytes, size_t nLen) {
    const char* const pszFunc = __func__;
    return CapiBindRead(hMsg, pszFunc, pBytes, nLen, false,
                        [&](CZuVezaon& msg, unsigned char* p, unsigned long dwLen) {
                            return msg.CreateStructToRead(wStructID, p, dwLen) == 0;
                        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReset(ROVodiVurMsg* hMsg) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](CZuVezaon& msg) {
        msg.InitBuffer();
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgErrors(const ROVodiVurMsg* hMsg, uint32_t* pdwFatal,
                                                    uint32_t* pdwCommon) {
    return CapiErrors(hMsg, __func__, pdwFatal, pdwCommon);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgBytes(const ROVodiVurMsg* hMsg,
                                                   const void** ppBytes, size_t* pnLen) {
    return CapiBytes(hMsg, __func__, ppBytes, pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgFieldCount(const ROVodiVurMsg* hMsg,
                                                        size_t* pnCount) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](const CZuVezaon& msg) {
        if (!pnCount) return CapiFail(hMsg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *pnCount = FieldCount(msg);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgFieldIDAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       uint16_t* pwFieldID) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](const CZuVezaon& msg) {
        if (!pwFieldID) return CapiFail(hMsg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        if (nIndex >= FieldCount(msg))
            return CapiFail(hMsg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "index beyond the fields");
        *pwFieldID = msg.GetFieldIDAt(nIndex);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurMsgAddText(ROVodiVurMsg* hMsg, const char* pszValue,
                                                     unsigned int uFlags) {
    return CapiWriteText(hMsg, __func__, pszValue, uFlags, [&](CZuVezaon& msg, int bSecret, bool b4X) {
        return b4X ? msg.AddItemValue4X(pszValue, 1) : msg.AddItemValue(pszValue, bSecret);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddBinary(ROVodiVurMsg* hMsg, const void* pData,
                                                       size_t nLen, unsigned int uFlags) {
    return WriteBinary(hMsg, __func__, false, 0, pData, nLen, uFlags);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddLong(ROVodiVurMsg* hMsg, int64_t nValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hMsg, pszFunc, LongArg(nValue), [&](CZuVezaon& msg) {
        return msg.AddItemLongValue(static_cast<long>(nValue));
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddFlag(ROVodiVurMsg* hMsg, uint8_t cValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hMsg, pszFunc, CapiArg{},
                           [&](CZuVezaon& msg) { return msg.AddItemFlagValue(cValue); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddNested(ROVodiVurMsg* hMsg,
                                                       const ROVodiVurMsg* hInner) {
    const char* const pszFunc = __func__;
    const int s = CapiCheck(hInner, kCapiMsg, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiWrite(
        hMsg, pszFunc,
        CapiRequire(hInner != hMsg, ROVODIVUR_E_ARGUMENT, "a message cannot hold itself"),
        [&] {
            return CapiValueRoom(hInner->msg.GetMaxBufferLen()) +
                   CapiValueRoom(2 * FieldCount(hInner->msg)) + CapiValueRoom(24);
        },
        [&](CZuVezaon& msg) {
            return msg.AddItemZuVezaonValue(const_cast<CapiZuVezaon*>(&hInner->msg));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetText(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     const char* pszValue, unsigned int uFlags) {
    return CapiWriteText(hMsg, __func__, pszValue, uFlags, [&](CZuVezaon& msg, int bSecret, bool b4X) {
        return b4X ? msg.SetItemValue4X(wFieldID, pszValue, 1)
                   : msg.SetItemValue(wFieldID, pszValue, bSecret);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetBinary(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                       const void* pData, size_t nLen,
                                                       unsigned int uFlags) {
    return WriteBinary(hMsg, __func__, true, wFieldID, pData, nLen, uFlags);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetLong(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     int64_t nValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hMsg, pszFunc, LongArg(nValue), [&](CZuVezaon& msg) {
        return msg.SetItemLongValue(wFieldID, static_cast<long>(nValue));
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetFlag(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     uint8_t cValue) {
    const char* const pszFunc = __func__;
    return CapiWriteNumber(hMsg, pszFunc, CapiArg{},
                           [&](CZuVezaon& msg) { return msg.SetItemFlagValue(wFieldID, cValue); });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurMsgEndLine(ROVodiVurMsg* hMsg) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hMsg, pszFunc, CapiArg{}, [&] { return CapiLineRoom(FieldCount(hMsg->msg)); },
        [&](CZuVezaon& msg) { return msg.AddLine(); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgEndLineWithCache(ROVodiVurMsg* hMsg,
                                                              const void* pItems, size_t nLen) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hMsg, pszFunc,
        ItemListArg(pItems, nLen), [&] { return CacheFillRoom(hMsg, pItems, nLen); },
        [&](CZuVezaon& msg) {
            if (!pItems) return msg.FillCacheAndAddLine();
            return msg.FillCacheAndAddLineEx(CapiBytesArg(pItems), static_cast<unsigned long>(nLen));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetReturn(ROVodiVurMsg* hMsg, int64_t nRetNo,
                                                       const char* pszErrmsg, int64_t nTotal,
                                                       const char* pszCookies,
                                                       size_t nCookiesLen,
                                                       const char* pszNextPageId,
                                                       const void* pAttach, size_t nAttachLen) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hMsg, pszFunc,
        CapiReturnArg(nRetNo, nTotal, pszCookies, nCookiesLen, pAttach, nAttachLen),
        [&] { return CapiReturnRoom(pszErrmsg, nCookiesLen, pszNextPageId, nAttachLen); },
        [&](CZuVezaon& msg) {
            const long nCookies = pszCookies ? static_cast<long>(nCookiesLen) : 0;
            if (!pAttach)
                return msg.SetReturn3(static_cast<long>(nRetNo), pszErrmsg,
                                      static_cast<long>(nTotal), pszCookies, nCookies,
                                      pszNextPageId);
            return msg.SetReturn4(static_cast<long>(nRetNo), pszErrmsg, static_cast<long>(nTotal),
                                  pszCookies, nCookies, pszNextPageId, CapiBytesArg(pAttach),
                                  static_cast<unsigned short>(nAttachLen));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetReturnCookies(ROVodiVurMsg* hMsg, int64_t nRetNo,
                                                              const char* pszErrmsg,
                                                              int64_t nTotal,
                                                              const ROVodiVurCookies* hCookies,
                                                              const char* pszNextPageId) {
    const char* const pszFunc = __func__;
    const int s = CapiCheck(hCookies, kCapiCookies, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiWrite(
        hMsg, pszFunc,
        CapiReturnArg(nRetNo, nTotal, nullptr, 0, nullptr, 0),
        [&] {
            return CapiReturnRoom(pszErrmsg, hCookies->cookies.GetCookiesLength(), pszNextPageId,
                                  0);
        },
        [&](CZuVezaon& msg) {
            return msg.SetReturn2(static_cast<long>(nRetNo), pszErrmsg, static_cast<long>(nTotal),
                                  const_cast<CKzCookies*>(&hCookies->cookies), pszNextPageId);
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAttach(ROVodiVurMsg* hMsg, const void* pData,
                                                    size_t nLen) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hMsg, pszFunc,
        CapiFirst({CapiRequire(pData || !nLen, ROVODIVUR_E_NULL, "null attachment"),
                   CapiRequire(CapiRegionOK(pData, nLen) && CapiFitsULong(nLen),
                               ROVODIVUR_E_ARGUMENT, "attachment size out of range")}),
        [&] { return nLen + CapiHeaderRoom(0); },
        [&](CZuVezaon& msg) {
            return msg.AddAttachAndEOR(static_cast<const unsigned char*>(pData),
                                       static_cast<unsigned long>(nLen));
        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgFillCache(ROVodiVurMsg* hMsg, const void* pItems,
                                                       size_t nLen) {
    const char* const pszFunc = __func__;
    return CapiWrite(
        hMsg, pszFunc,
        ItemListArg(pItems, nLen), [&] { return CacheFillRoom(hMsg, pItems, nLen); },
        [&](CZuVezaon& msg) {
            if (!pItems) return msg.AutoFillCacheAndCookiesToReq();
            return msg.AutoFillCacheAndCookiesToReqEx(
                static_cast<unsigned char*>(const_cast<void*>(pItems)),
                static_cast<unsigned long>(nLen));
        });
}

}  // extern "C"

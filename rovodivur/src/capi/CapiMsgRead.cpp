// The C interface to the legacy message CZuVezaon: reading, nested messages, cache fields and
// cookies.
#include "capi/CapiMessageOps.h"
#include "capi/CapiObjects.h"

using namespace rovodivur;

namespace {

int ReadBinary(const ROVodiVurMsg* h, const char* pszFunc, bool bByID, unsigned short wKey,
               unsigned int uFlags, void* pOut, std::size_t nSize, std::size_t* pnLen) {
    return CapiReadBinary(h, pszFunc, uFlags, pOut, nSize, pnLen,
                          [&](const CZuVezaon& msg, unsigned char* p, unsigned short n,
                              unsigned short* pwLen, int bDecrypt, int bBase64) {
                              return bByID ? msg.GetItemBinaryValueFromID(wKey, n, p, pwLen,
                                                                          bDecrypt, bBase64)
                                           : msg.GetItemBinaryValue(wKey, n, p, pwLen, bDecrypt,
                                                                    bBase64);
                          });
}

// The item list form of an extraction: *pnUsed in and out.
int Extract(ROVodiVurMsg* h, const char* pszFunc, void* pItems, std::size_t nSize,
            std::size_t* pnUsed, bool bCookies) {
    const int s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (pItems && !pnUsed) return CapiFail(h->m_error, ROVODIVUR_E_NULL, pszFunc, "null used length");
    if (!CapiRegionOK(pItems, pItems ? nSize : 0) || !CapiFitsULong(nSize) ||
        (pItems && *pnUsed > nSize))
        return CapiFail(h->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "item list sizes out of range");
    return CapiGuard(h->m_error, pszFunc, [&] {
        CZuVezaon& msg = h->msg;
        int r;
        if (!pItems) {
            r = bCookies ? msg.ExtractCookiesField() : msg.ExtractCacheField();
        } else {
            unsigned long dwUsed = static_cast<unsigned long>(*pnUsed);
            unsigned char* p = static_cast<unsigned char*>(pItems);
            const unsigned long dwSize = static_cast<unsigned long>(nSize);
            r = bCookies ? msg.ExtractCookiesFieldEx(p, dwSize, dwUsed)
                         : msg.ExtractCacheFieldEx(p, dwSize, dwUsed);
            *pnUsed = dwUsed;
        }
        if (!r) return CapiFailMessage(h->m_error, ROVODIVUR_E_FAILED, pszFunc, "refused", 0,
                                       msg.GetLastCommonError());
        return ROVODIVUR_OK;
    });
}

}  // namespace

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReturn(const ROVodiVurMsg* hMsg, int64_t* pnRetNo,
                                                    int64_t* pnTotal) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](const CZuVezaon& msg) {
        if (pnRetNo) *pnRetNo = msg.GetReturnNo();
        if (pnTotal) *pnTotal = msg.GetTotalReturn();
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReturnText(const ROVodiVurMsg* hMsg, int nWhich,
                                                        char* pszBuf, size_t nSize,
                                                        size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    CapiSetSize(pnNeeded, 0);
    const CapiArg arg =
        CapiRequire(nWhich >= ROVODIVUR_RETURN_ERRMSG && nWhich <= ROVODIVUR_RETURN_NEXTPAGE,
                    ROVODIVUR_E_ARGUMENT, "no such return text");
    return CapiGetText(hMsg, pszFunc, arg, pszBuf, nSize, pnNeeded, [&](char* p, unsigned short n) {
        const CZuVezaon& msg = hMsg->msg;
        switch (nWhich) {
            case ROVODIVUR_RETURN_ERRMSG: return msg.GetErrmsg(p, n) != nullptr;
            case ROVODIVUR_RETURN_COOKIES: return msg.GetCookies(p, n) != nullptr;
            default: return msg.GetNextPageId(p, n) != nullptr;
        }
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgLineCount(const ROVodiVurMsg* hMsg,
                                                       size_t* pnCount) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](const CZuVezaon& msg) {
        if (!pnCount) return CapiFail(hMsg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        const long n = msg.GetLineCount();
        *pnCount = n > 0 ? static_cast<std::size_t>(n) : 0;
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgMoveToLine(ROVodiVurMsg* hMsg, size_t nLine) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](CZuVezaon& msg) {
        if (nLine > 0xFFFF || !msg.MoveToLine(static_cast<unsigned short>(nLine)))
            return CapiFail(hMsg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such line");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurMsgMoveNext(ROVodiVurMsg* hMsg) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](CZuVezaon& msg) {
        if (!msg.MoveNext())
            return CapiFail(hMsg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no next line");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurMsgGetText(const ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     unsigned int uFlags, char* pszBuf,
                                                     size_t nSize, size_t* pnNeeded) {
    return CapiReadText(hMsg, __func__, uFlags, pszBuf, nSize, pnNeeded,
                        [=](const CZuVezaon& msg, char* p, unsigned short n, int bSecret, bool b4X) {
                            return b4X ? msg.GetItemValueFromID4X(wFieldID, p, n, 1)
                                       : msg.GetItemValueFromID(wFieldID, p, n, bSecret);
                        });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurMsgGetTextAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       unsigned int uFlags, char* pszBuf,
                                                       size_t nSize, size_t* pnNeeded) {
    return CapiReadText(hMsg, __func__, uFlags, pszBuf, nSize, pnNeeded,
                        [=](const CZuVezaon& msg, char* p, unsigned short n, int bSecret, bool b4X) {
                            return b4X ? msg.GetItemValue4X(nIndex, p, n, 1)
                                       : msg.GetItemValue(nIndex, p, n, bSecret);
                        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetBinary(const ROVodiVurMsg* hMsg,
                                                       uint16_t wFieldID, unsigned int uFlags,
                                                       void* pOut, size_t nSize, size_t* pnLen) {
    return ReadBinary(hMsg, __func__, true, wFieldID, uFlags, pOut, nSize, pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetBinaryAt(const ROVodiVurMsg* hMsg,
                                                         uint16_t nIndex, unsigned int uFlags,
                                                         void* pOut, size_t nSize,
                                                         size_t* pnLen) {
    return ReadBinary(hMsg, __func__, false, nIndex, uFlags, pOut, nSize, pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetLong(const ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     int64_t* pnValue) {
    const char* const pszFunc = __func__;
    return CapiGetValue(hMsg, pszFunc, pnValue,
                        [&](const CZuVezaon& msg) { return msg.GetItemLongValueFromID(wFieldID); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetLongAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       int64_t* pnValue) {
    const char* const pszFunc = __func__;
    return CapiGetValue(hMsg, pszFunc, pnValue,
                        [&](const CZuVezaon& msg) { return msg.GetItemLongValue(nIndex); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetFlag(const ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     uint8_t* pcValue) {
    const char* const pszFunc = __func__;
    return CapiGetValue(hMsg, pszFunc, pcValue,
                        [&](const CZuVezaon& msg) { return msg.GetItemFlagValueFromID(wFieldID); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetFlagAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       uint8_t* pcValue) {
    const char* const pszFunc = __func__;
    return CapiGetValue(hMsg, pszFunc, pcValue,
                        [&](const CZuVezaon& msg) { return msg.GetItemFlagValue(nIndex); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReadNested(const ROVodiVurMsg* hMsg,
                                                        ROVodiVurMsg* hInner) {
    const char* const pszFunc = __func__;
    int s = CapiCheck(hInner, kCapiMsg, pszFunc);
    if (s == ROVODIVUR_OK) s = CapiCheckBound(hMsg, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (hInner == hMsg)
        return CapiFail(hMsg->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "a message cannot read into itself");
    return CapiGuard(hMsg->m_error, pszFunc, [&] {
        hInner->Unbind();
        if (!hMsg->msg.GetItemZuVezaonValue(&hInner->msg))
            return CapiFail(hMsg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc,
                            "no nested message the inner dictionary accepts");
        CapiSetBinding(*hInner, CapiBinding::kNested);
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAttachment(const ROVodiVurMsg* hMsg,
                                                        const void** ppData, size_t* pnLen) {
    const char* const pszFunc = __func__;
    return CapiQuery(hMsg, pszFunc, [&](const CZuVezaon& msg) {
        if (!ppData) return CapiFail(hMsg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *ppData = msg.GetAttachPtr();
        CapiSetSize(pnLen, *ppData ? msg.GetAttachSize() : 0);
        if (!*ppData) return CapiFail(hMsg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no attachment");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgExtractCache(ROVodiVurMsg* hMsg, void* pItems,
                                                          size_t nSize, size_t* pnUsed) {
    return Extract(hMsg, __func__, pItems, nSize, pnUsed, false);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgExtractCookies(ROVodiVurMsg* hMsg, void* pItems,
                                                            size_t nSize, size_t* pnUsed) {
    return Extract(hMsg, __func__, pItems, nSize, pnUsed, true);
}

}  // extern "C"

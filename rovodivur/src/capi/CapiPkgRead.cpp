// The C interface to the IX package CIXCommon: the summary, the content lines, values by
// external index, field ID or key, nested packages, the attachment, cache fields and cookies.
#include "capi/CapiMessageOps.h"
#include "capi/CapiObjects.h"

using namespace rovodivur;

namespace {

// The current line, for the readers that take a line offset.
constexpr unsigned long kCurrentLine = ULONG_MAX;

// How a value is addressed: by external index, by field ID or by key.
struct Address {
    enum Kind { kIndex, kID, kKey } kind;
    unsigned short w;
    const char* pszKey;
};

int RefuseNullKey(ROVodiVurPkg* h, const char* pszFunc, const char* pszKey) {
    if (!pszKey && CapiCheck(h, kCapiPkg, pszFunc) == ROVODIVUR_OK)
        return CapiFail(h->m_error, ROVODIVUR_E_NULL, pszFunc, "null key");
    return ROVODIVUR_OK;
}

int ReadBinary(ROVodiVurPkg* h, const char* pszFunc, Address a, unsigned int uFlags, void* pOut,
               std::size_t nSize, std::size_t* pnLen) {
    if (a.kind == Address::kKey && !a.pszKey) return RefuseNullKey(h, pszFunc, a.pszKey);
    return CapiReadBinary(
        h, pszFunc, uFlags, pOut, nSize, pnLen,
        [&](CIXCommon& pkg, unsigned char* p, unsigned short n, unsigned short* pwLen, int bDecrypt,
            int bBase64) {
            switch (a.kind) {
                case Address::kIndex:
                    return pkg.GetItemBinaryValue(a.w, n, p, pwLen, bDecrypt, bBase64, kCurrentLine);
                case Address::kID:
                    return pkg.GetItemBinaryValueFromID(a.w, n, p, pwLen, bDecrypt, bBase64,
                                                        kCurrentLine);
                default:
                    return pkg.GetItemBinaryValueFromKey(a.pszKey, n, p, pwLen, bDecrypt, bBase64,
                                                         kCurrentLine);
            }
        });
}

int ReadLong(ROVodiVurPkg* h, const char* pszFunc, Address a, int64_t* pnValue) {
    if (a.kind == Address::kKey && !a.pszKey) return RefuseNullKey(h, pszFunc, a.pszKey);
    return CapiGetValue(h, pszFunc, pnValue, [&](CIXCommon& pkg) {
        switch (a.kind) {
            case Address::kIndex: return pkg.GetItemLongValue(a.w, kCurrentLine);
            case Address::kID: return pkg.GetItemLongValueFromID(a.w, kCurrentLine);
            default: return pkg.GetItemLongValueFromKey(a.pszKey, kCurrentLine);
        }
    });
}

int ReadFlag(ROVodiVurPkg* h, const char* pszFunc, Address a, uint8_t* pcValue) {
    if (a.kind == Address::kKey && !a.pszKey) return RefuseNullKey(h, pszFunc, a.pszKey);
    return CapiGetValue(h, pszFunc, pcValue, [&](CIXCommon& pkg) {
        switch (a.kind) {
            case Address::kIndex: return pkg.GetItemFlagValue(a.w, kCurrentLine);
            case Address::kID: return pkg.GetItemFlagValueFromID(a.w, kCurrentLine);
            default: return pkg.GetItemFlagValueFromKey(a.pszKey, kCurrentLine);
        }
    });
}

int ReadNested(ROVodiVurPkg* h, const char* pszFunc, Address a, unsigned short wStructID,
               int bCopyEnv, ROVodiVurPkg* hInner) {
    if (a.kind == Address::kKey && !a.pszKey) return RefuseNullKey(h, pszFunc, a.pszKey);
    int s = CapiCheck(hInner, kCapiPkg, pszFunc);
    if (s == ROVODIVUR_OK) s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (hInner == h)
        return CapiFail(h->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "a package cannot read into itself");
    return CapiGuard(h->m_error, pszFunc, [&] {
        hInner->Unbind();
        CIXCommon& pkg = h->pkg;
        CIXCommon* pInner = &hInner->pkg;
        int r;
        switch (a.kind) {
            case Address::kIndex: r = pkg.GetItemIXCommonValue(a.w, wStructID, bCopyEnv, pInner); break;
            case Address::kID:
                r = pkg.GetItemIXCommonValueFromID(a.w, wStructID, bCopyEnv, pInner);
                break;
            default: r = pkg.GetItemIXCommonValueFromKey(a.pszKey, wStructID, bCopyEnv, pInner); break;
        }
        if (!r)
            return CapiFailMessage(h->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc,
                                   "no nested package that reads as the structure", 0,
                                   pkg.GetCommonError());
        CapiSetBinding(*hInner, CapiBinding::kNested);
        return ROVODIVUR_OK;
    });
}

// Cache and cookie items of a received answer: call(pkg) returns whether the class succeeded.
template <class Call>
int SaveItems(ROVodiVurPkg* h, const char* pszFunc, Call call) {
    return CapiQuery(h, pszFunc, [&](CIXCommon& pkg) {
        if (!call(pkg))
            return CapiFailMessage(h->m_error, ROVODIVUR_E_FAILED, pszFunc, "refused", 0,
                                   pkg.GetCommonError());
        return ROVODIVUR_OK;
    });
}

}  // namespace

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReturn(ROVodiVurPkg* hPkg, int64_t* pnRetNo,
                                                    int64_t* pnTotal) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](CIXCommon& pkg) {
        if (pnRetNo) *pnRetNo = pkg.GetReturnNo();
        if (pnTotal) *pnTotal = pkg.GetTotalReturn();
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReturnText(ROVodiVurPkg* hPkg, int nWhich,
                                                        char* pszBuf, size_t nSize,
                                                        size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    CapiSetSize(pnNeeded, 0);
    const CapiArg arg =
        CapiRequire(nWhich >= ROVODIVUR_RETURN_ERRMSG && nWhich <= ROVODIVUR_RETURN_NEXTPAGE,
                    ROVODIVUR_E_ARGUMENT, "no such return text");
    return CapiGetText(hPkg, pszFunc, arg, pszBuf, nSize, pnNeeded, [&](char* p, unsigned short n) {
        CIXCommon& pkg = hPkg->pkg;
        switch (nWhich) {
            case ROVODIVUR_RETURN_ERRMSG: return pkg.GetErrmsg(p, n) != nullptr;
            case ROVODIVUR_RETURN_COOKIES: return pkg.GetCookies(p, n) != nullptr;
            default: return pkg.GetNextPageId(p, n) != nullptr;
        }
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgLineCount(const ROVodiVurPkg* hPkg,
                                                       size_t* pnCount) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (!pnCount) return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *pnCount = pkg.GetContentLineNum();
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgMore(const ROVodiVurPkg* hPkg, int* pbMore) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (!pbMore) return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *pbMore = pkg.More() ? 1 : 0;
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgMoveToLine(ROVodiVurPkg* hPkg, size_t nLine) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](CIXCommon& pkg) {
        if (!CapiFitsULong(nLine) || !pkg.MoveToLine(static_cast<unsigned long>(nLine)))
            return CapiFail(hPkg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such line");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurPkgMoveNext(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](CIXCommon& pkg) {
        if (!pkg.MoveNext())
            return CapiFail(hPkg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no next line");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API ROVODIVUR_CAPI_HOT int ROVODIVUR_CALL ROVodiVurPkgGetText(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     unsigned int uFlags, char* pszBuf,
                                                     size_t nSize, size_t* pnNeeded) {
    return CapiReadText(hPkg, __func__, uFlags, pszBuf, nSize, pnNeeded,
                        [=](CIXCommon& pkg, char* p, unsigned short n, int bSecret, bool b4X) {
                            return b4X ? pkg.GetItemValueFromID4X(wFieldID, p, n, 1)
                                       : pkg.GetItemValueFromID(wFieldID, p, n, bSecret,
                                                                kCurrentLine);
                        });
}

// Unlike the other calls per value, not built with the class code inlined: the package's
// reader by index is already compiled as one function, and inlining that into this one costs
// more (a frame pointer, the handle spilled to the stack) than the call it saves.
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetTextAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                       unsigned int uFlags, char* pszBuf,
                                                       size_t nSize, size_t* pnNeeded) {
    return CapiReadText(hPkg, __func__, uFlags, pszBuf, nSize, pnNeeded,
                        [=](CIXCommon& pkg, char* p, unsigned short n, int bSecret, bool b4X) {
                            return b4X ? pkg.GetItemValue4X(nIndex, p, n, 1)
                                       : pkg.GetItemValue(nIndex, p, n, bSecret, kCurrentLine);
                        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetTextByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          unsigned int uFlags, char* pszBuf,
                                                          size_t nSize, size_t* pnNeeded) {
    if (!pszKey) return RefuseNullKey(hPkg, __func__, pszKey);
    return CapiReadText(hPkg, __func__, uFlags, pszBuf, nSize, pnNeeded,
                        [=](CIXCommon& pkg, char* p, unsigned short n, int bSecret, bool b4X) {
                            return b4X ? pkg.GetItemValueFromKey4X(pszKey, p, n, 1)
                                       : pkg.GetItemValueFromKey(pszKey, p, n, bSecret,
                                                                 kCurrentLine);
                        });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetBinary(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                       unsigned int uFlags, void* pOut,
                                                       size_t nSize, size_t* pnLen) {
    return ReadBinary(hPkg, __func__, {Address::kID, wFieldID, nullptr}, uFlags, pOut, nSize,
                      pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetBinaryAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                         unsigned int uFlags, void* pOut,
                                                         size_t nSize, size_t* pnLen) {
    return ReadBinary(hPkg, __func__, {Address::kIndex, nIndex, nullptr}, uFlags, pOut, nSize,
                      pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetBinaryByKey(ROVodiVurPkg* hPkg,
                                                            const char* pszKey,
                                                            unsigned int uFlags, void* pOut,
                                                            size_t nSize, size_t* pnLen) {
    return ReadBinary(hPkg, __func__, {Address::kKey, 0, pszKey}, uFlags, pOut, nSize, pnLen);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetLong(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     int64_t* pnValue) {
    return ReadLong(hPkg, __func__, {Address::kID, wFieldID, nullptr}, pnValue);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetLongAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                       int64_t* pnValue) {
    return ReadLong(hPkg, __func__, {Address::kIndex, nIndex, nullptr}, pnValue);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetLongByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          int64_t* pnValue) {
    return ReadLong(hPkg, __func__, {Address::kKey, 0, pszKey}, pnValue);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetFlag(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     uint8_t* pcValue) {
    return ReadFlag(hPkg, __func__, {Address::kID, wFieldID, nullptr}, pcValue);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetFlagAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                       uint8_t* pcValue) {
    return ReadFlag(hPkg, __func__, {Address::kIndex, nIndex, nullptr}, pcValue);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetFlagByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          uint8_t* pcValue) {
    return ReadFlag(hPkg, __func__, {Address::kKey, 0, pszKey}, pcValue);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReadNested(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                        uint16_t wStructID, int bCopyEnv,
                                                        ROVodiVurPkg* hInner) {
    return ReadNested(hPkg, __func__, {Address::kID, wFieldID, nullptr}, wStructID, bCopyEnv,
                      hInner);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReadNestedAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                          uint16_t wStructID, int bCopyEnv,
                                                          ROVodiVurPkg* hInner) {
    return ReadNested(hPkg, __func__, {Address::kIndex, nIndex, nullptr}, wStructID, bCopyEnv,
                      hInner);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReadNestedByKey(ROVodiVurPkg* hPkg,
                                                             const char* pszKey,
                                                             uint16_t wStructID, int bCopyEnv,
                                                             ROVodiVurPkg* hInner) {
    return ReadNested(hPkg, __func__, {Address::kKey, 0, pszKey}, wStructID, bCopyEnv, hInner);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAttachment(const ROVodiVurPkg* hPkg,
                                                        const void** ppData, size_t* pnLen) {
    const char* const pszFunc = __func__;
    return CapiQuery(hPkg, pszFunc, [&](const CIXCommon& pkg) {
        if (!ppData) return CapiFail(hPkg->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *ppData = pkg.GetAttachPtr();
        CapiSetSize(pnLen, *ppData ? pkg.GetAttachLen() : 0);
        if (!*ppData) return CapiFail(hPkg->m_error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no attachment");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSaveCache(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return SaveItems(hPkg, pszFunc, [](CIXCommon& pkg) { return pkg.SaveCacheFields(); });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSaveCookies(ROVodiVurPkg* hPkg) {
    const char* const pszFunc = __func__;
    return SaveItems(hPkg, pszFunc, [](CIXCommon& pkg) { return pkg.SaveCookiesFields(); });
}

}  // extern "C"

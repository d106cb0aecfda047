// The C interface to the cache object CKzCache and the cookie builder CKzCookies.
#include "capi/CapiObjects.h"
#include "capi/CapiOutput.h"

using namespace rovodivur;

namespace {

template <class H, class F>
int Call(H* h, const char* pszFunc, F f) {
    const int s = CapiCheck(h, std::remove_const_t<H>::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiGuard(h->m_error, pszFunc, [&] { return f(h->m_error); });
}

}  // namespace

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheCreate(ROVodiVurCache** ppCache) {
    return CapiCreate(ppCache, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheDestroy(ROVodiVurCache* hCache) {
    return CapiDestroy(hCache, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheSet(ROVodiVurCache* hCache, uint16_t wFieldID,
                                                   const void* pData, size_t nLen) {
    const char* const pszFunc = __func__;
    return Call(hCache, pszFunc, [&](CapiError& error) {
        if (!pData && nLen) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null value");
        if (!CapiRegionOK(pData, nLen) || nLen > kCapiMaxValue)
            return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "value longer than 65535 bytes");
        // The cache stores a copy and does not write the value.
        unsigned char* p = static_cast<unsigned char*>(const_cast<void*>(pData));
        if (!hCache->cache.SetCacheItemAsBinary(wFieldID, p, static_cast<unsigned short>(nLen)))
            return CapiFail(error, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheGet(const ROVodiVurCache* hCache,
                                                   uint16_t wFieldID, void* pOut, size_t nSize,
                                                   size_t* pnLen) {
    const char* const pszFunc = __func__;
    CapiSetSize(pnLen, 0);
    return Call(hCache, pszFunc, [&](CapiError& error) {
        const int s = CapiCheckOutput(error, pszFunc, pOut, nSize);
        if (s != ROVODIVUR_OK) return s;
        unsigned short wLen = 0;
        if (pOut && hCache->cache.GetCacheItemAsBinary(wFieldID, CapiClampValueSize(nSize),
                                                       static_cast<unsigned char*>(pOut), &wLen)) {
            CapiSetSize(pnLen, wLen);
            return ROVODIVUR_OK;
        }
        // Absent, or longer than the caller's buffer: asked again with room for any value.
        unsigned char abArea[kCapiMaxValue];
        if (!hCache->cache.GetCacheItemAsBinary(wFieldID, sizeof abArea, abArea, &wLen))
            return CapiFail(error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such field");
        return CapiPutBytes(error, pszFunc, abArea, wLen, pOut, nSize, pnLen);
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheFieldIDs(const ROVodiVurCache* hCache,
                                                        uint16_t* pwFieldIDs, size_t nMax,
                                                        size_t* pnCount) {
    const char* const pszFunc = __func__;
    CapiSetSize(pnCount, 0);
    return Call(hCache, pszFunc, [&](CapiError& error) {
        if (!pwFieldIDs && nMax)
            return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "null array with a size");
        std::size_t n = 0;
        for (__POSITION* pos = hCache->cache.GetFirstCachePosition(); pos;) {
            const unsigned short wID = hCache->cache.GetNextCache(pos);
            if (n < nMax) pwFieldIDs[n] = wID;
            ++n;
        }
        CapiSetSize(pnCount, n);
        if (n > nMax)
            return CapiFail(error, ROVODIVUR_E_BUFFER_TOO_SMALL, pszFunc, "array too small");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesCreate(ROVodiVurCookies** ppCookies) {
    return CapiCreate(ppCookies, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesDestroy(ROVodiVurCookies* hCookies) {
    return CapiDestroy(hCookies, __func__);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesAdd(ROVodiVurCookies* hCookies,
                                                     uint16_t wFieldID, const char* pszValue) {
    const char* const pszFunc = __func__;
    return Call(hCookies, pszFunc, [&](CapiError& error) {
        if (!pszValue) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null value");
        // The pair is copied; the value is not written.
        if (!hCookies->cookies.AddCookies(wFieldID, const_cast<char*>(pszValue)))
            return CapiFail(error, ROVODIVUR_E_FAILED, pszFunc, "the cookie text would overflow");
        return ROVODIVUR_OK;
    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesText(const ROVodiVurCookies* hCookies,
                                                      const char** ppszText, size_t* pnLen) {
    const char* const pszFunc = __func__;
    return Call(hCookies, pszFunc, [&](CapiError& error) {
        if (!ppszText) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *ppszText = hCookies->cookies.GetCookies();
        CapiSetSize(pnLen, hCookies->cookies.GetCookiesLength());
        return ROVODIVUR_OK;
    });
}

}  // extern "C"

// How the C interface calls a dictionary of either generation: calls that change it record
// their failure on the handle; lookups, which may run on several threads at once, record it
// for the calling thread only, so that they write nothing shared.
#ifndef ROVODIVUR_CAPI_CAPIDICTCALL_H
#define ROVODIVUR_CAPI_CAPIDICTCALL_H

#include <cstddef>
#include <cstdint>

#include "capi/CapiFieldInfo.h"
#include "capi/CapiHandle.h"
#include "capi/CapiOutput.h"

namespace rovodivur {

// f(dictionary object, error) returns the status.
template <class H, class F>
int CapiDictChange(H* h, const char* pszFunc, F f) {
    const int s = CapiCheck(h, H::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiGuard(h->m_error, pszFunc, [&] { return f(h->dict, h->m_error); });
}

template <class H, class F>
int CapiDictLookup(const H* h, const char* pszFunc, F f) {
    const int s = CapiCheck(h, H::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    CapiError& error = CapiThreadError();
    return CapiGuard(error, pszFunc, [&] { return f(h->dict, error); });
}

// What both dictionary classes offer under the same names. A failed load leaves the
// dictionary as the class does (empty).
template <class H>
int CapiDictLoadXmlFile(H* h, const char* pszFunc, const char* pszPath) {
    return CapiDictChange(h, pszFunc, [&](auto& dict, CapiError& error) {
        if (!pszPath) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null path");
        if (!dict.ImportFromXML(pszPath))
            return CapiFail(error, ROVODIVUR_E_FORMAT, pszFunc,
                            "the file cannot be read or is no valid dictionary");
        return ROVODIVUR_OK;
    });
}

template <class H>
int CapiDictLoadXml(H* h, const char* pszFunc, const void* pXml, std::size_t nLen) {
    return CapiDictChange(h, pszFunc, [&](auto& dict, CapiError& error) {
        if (!pXml) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null text");
        if (!CapiRegionOK(pXml, nLen) || !CapiFitsULong(nLen))
            return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "size out of range");
        if (!dict.ImportFromXMLBuffer(static_cast<const char*>(pXml),
                                      static_cast<unsigned long>(nLen)))
            return CapiFail(error, ROVODIVUR_E_FORMAT, pszFunc, "no valid dictionary");
        return ROVODIVUR_OK;
    });
}

// importFrom(dict, image, size, used) is the class's image import, which only reads.
template <class H, class Import>
int CapiDictLoadImage(H* h, const char* pszFunc, const void* pImage, std::size_t nLen,
                      std::size_t* pnUsed, Import importFrom) {
    CapiSetSize(pnUsed, 0);
    return CapiDictChange(h, pszFunc, [&](auto& dict, CapiError& error) {
        if (!pImage) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null image");
        if (!CapiRegionOK(pImage, nLen) || !CapiFitsULong(nLen))
            return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "size out of range");
        unsigned long dwUsed = 0;
        if (!importFrom(dict, const_cast<void*>(pImage), static_cast<unsigned long>(nLen), dwUsed))
            return CapiFail(error, ROVODIVUR_E_FORMAT, pszFunc, "no valid image");
        CapiSetSize(pnUsed, dwUsed);
        return ROVODIVUR_OK;
    });
}

template <class H>
int CapiDictVersion(const H* h, const char* pszFunc, uint16_t* pwVersion, uint16_t* pwBuildNo) {
    return CapiDictLookup(h, pszFunc, [&](const auto& dict, CapiError&) {
        if (pwVersion) *pwVersion = dict.GetVersion();
        if (pwBuildNo) *pwBuildNo = dict.GetBuildNo();
        return ROVODIVUR_OK;
    });
}

template <class H>
int CapiDictSetCodePages(H* h, const char* pszFunc, uint32_t uData, uint32_t uUser) {
    return CapiDictChange(h, pszFunc, [&](auto& dict, CapiError&) {
        dict.SetCodePage(uData, uUser);
        return ROVODIVUR_OK;
    });
}

template <class H>
int CapiDictCodePages(const H* h, const char* pszFunc, uint32_t* puData, uint32_t* puUser) {
    return CapiDictLookup(h, pszFunc, [&](const auto& dict, CapiError&) {
        if (puData) *puData = dict.GetDataCodePage();
        if (puUser) *puUser = dict.GetUserCodePage();
        return ROVODIVUR_OK;
    });
}

// A mapper file: load(dict) is the class's loader.
template <class H, class Load>
int CapiDictLoadMapper(H* h, const char* pszFunc, Load load) {
    return CapiDictChange(h, pszFunc, [&](auto& dict, CapiError& error) {
        if (!load(dict))
            return CapiFail(error, ROVODIVUR_E_FORMAT, pszFunc,
                            "the file cannot be read or is no valid mapper");
        return ROVODIVUR_OK;
    });
}

// A structure count and the ID at an index: count(dict), idAt(dict, index).
template <class H, class Count>
int CapiDictStructCount(const H* h, const char* pszFunc, std::size_t* pnCount, Count count) {
    return CapiDictLookup(h, pszFunc, [&](const auto& dict, CapiError& error) {
        if (!pnCount) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null output");
        *pnCount = static_cast<std::size_t>(count(dict));
        return ROVODIVUR_OK;
    });
}

template <class H, class Count, class IDAt>
int CapiDictStructIDAt(const H* h, const char* pszFunc, std::size_t nIndex, uint16_t* pwStructID,
                       Count count, IDAt idAt) {
    return CapiDictLookup(h, pszFunc, [&](const auto& dict, CapiError& error) {
        if (!pwStructID) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null output");
        if (nIndex >= static_cast<std::size_t>(count(dict)))
            return CapiFail(error, ROVODIVUR_E_NOT_FOUND, pszFunc, "index beyond the structures");
        *pwStructID = idAt(dict, nIndex);
        return ROVODIVUR_OK;
    });
}

// A field descriptor found by find(dict) into the caller's record.
template <class H, class Find>
int CapiDictFieldInfo(const H* h, const char* pszFunc, ROVodiVurFieldInfo* pInfo, Find find) {
    return CapiDictLookup(h, pszFunc, [&](const auto& dict, CapiError& error) {
        if (!pInfo) return CapiFail(error, ROVODIVUR_E_NULL, pszFunc, "null record");
        if (!CapiFieldInfoSizeOK(pInfo))
            return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "record size below version 1");
        const tagFIELDINFO* p = find(dict);
        if (!p) return CapiFail(error, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such field");
        CapiToFieldInfo(*p, pInfo);
        return ROVODIVUR_OK;
    });
}

// The whole image into the caller's buffer: exportTo(dict, buf, size, used).
template <class H, class Export>
int CapiDictSaveImage(const H* h, const char* pszFunc, void* pBuf, std::size_t nSize,
                      std::size_t* pnNeeded, Export exportTo) {
    return CapiDictLookup(h, pszFunc, [&](const auto& dict, CapiError& error) {
        return CapiExport(error, pszFunc, pBuf, nSize, pnNeeded,
                          [&](void* p, unsigned long dwSize, unsigned long& dwUsed) {
                              return exportTo(dict, p, dwSize, dwUsed);
                          });
    });
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIDICTCALL_H

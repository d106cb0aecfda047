// Outputs of the C interface into caller buffers: a text goes in with its NUL or not at all
// (the buffer then holds an empty text and the caller learns the size that would fit); bytes
// likewise. The outcome is recorded on the error of the handle (or thread) that asked.
#ifndef ROVODIVUR_CAPI_CAPIOUTPUT_H
#define ROVODIVUR_CAPI_CAPIOUTPUT_H

#include <cstddef>
#include <cstring>

#include "capi/CapiHandle.h"
#include "util/Alloc.h"

namespace rovodivur {

// Whether a caller's output buffer can be written: OK, or E_ARGUMENT recorded for a null
// buffer with a size, or a region that wraps. (Recorded on a CapiError or on a handle's.)
template <class Error>
int CapiCheckOutput(Error& error, const char* pszFunc, const void* pBuf, std::size_t nSize) {
    if (!CapiRegionOK(pBuf, nSize))
        return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "null buffer with a size, or a size that wraps");
    return ROVODIVUR_OK;
}

// Copies the nLen bytes of text pSrc and a NUL into pszBuf, or reports the size needed.
template <class Error>
int CapiPutText(Error& error, const char* pszFunc, const char* pSrc, std::size_t nLen,
                       char* pszBuf, std::size_t nSize, std::size_t* pnNeeded) {
    CapiSetSize(pnNeeded, nLen + 1);
    const int s = CapiCheckOutput(error, pszFunc, pszBuf, nSize);
    if (s != ROVODIVUR_OK) return s;
    if (nSize < nLen + 1) {
        if (nSize) pszBuf[0] = '\0';
        return CapiFail(error, ROVODIVUR_E_BUFFER_TOO_SMALL, pszFunc, "buffer too small");
    }
    std::memmove(pszBuf, pSrc, nLen);
    pszBuf[nLen] = '\0';
    return ROVODIVUR_OK;
}

// Copies nLen bytes into pOut, or reports the size needed.
inline int CapiPutBytes(CapiError& error, const char* pszFunc, const void* pSrc, std::size_t nLen,
                        void* pOut, std::size_t nSize, std::size_t* pnLen) {
    CapiSetSize(pnLen, nLen);
    const int s = CapiCheckOutput(error, pszFunc, pOut, nSize);
    if (s != ROVODIVUR_OK) return s;
    if (nSize < nLen) return CapiFail(error, ROVODIVUR_E_BUFFER_TOO_SMALL, pszFunc, "buffer too small");
    if (nLen) std::memmove(pOut, pSrc, nLen);
    return ROVODIVUR_OK;
}

// Copies a list of n items into an array of nMax, or reports the count.
template <class T>
int CapiPutList(CapiError& error, const char* pszFunc, const T* pSrc, std::size_t n, T* pOut,
                std::size_t nMax, std::size_t* pnCount) {
    CapiSetSize(pnCount, n);
    if (!pOut && nMax)
        return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "null array with a size");
    if (nMax < n) return CapiFail(error, ROVODIVUR_E_BUFFER_TOO_SMALL, pszFunc, "array too small");
    for (std::size_t i = 0; i < n; ++i) pOut[i] = pSrc[i];
    return ROVODIVUR_OK;
}

// An export of the classes (export(buf, size, used) -> 1/0), which fails alike for a buffer
// too small and for other reasons: into the caller's buffer when it fits, else into growing
// scratch areas to learn the size needed.
template <class Export>
int CapiExport(CapiError& error, const char* pszFunc, void* pBuf, std::size_t nSize,
               std::size_t* pnNeeded, Export exportTo) {
    CapiSetSize(pnNeeded, 0);
    const int s = CapiCheckOutput(error, pszFunc, pBuf, nSize);
    if (s != ROVODIVUR_OK) return s;
    if (!CapiFitsULong(nSize))
        return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "size beyond the object's range");
    unsigned long dwUsed = 0;
    if (nSize && exportTo(pBuf, static_cast<unsigned long>(nSize), dwUsed)) {
        CapiSetSize(pnNeeded, dwUsed);
        return ROVODIVUR_OK;
    }
    constexpr std::size_t kLimit = 0x7FFFFFFFu;
    for (std::size_t nArea = nSize < 4096 ? 8192 : 2 * nSize; nArea <= kLimit; nArea *= 2) {
        void* pArea = RvMalloc(nArea);
        if (!pArea) return CapiFail(error, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
        const bool bOK = exportTo(pArea, static_cast<unsigned long>(nArea), dwUsed) != 0;
        RvFree(pArea);
        if (bOK) {
            CapiSetSize(pnNeeded, dwUsed);
            if (dwUsed <= nSize) break;  // not a matter of size
            return CapiFail(error, ROVODIVUR_E_BUFFER_TOO_SMALL, pszFunc, "buffer too small");
        }
    }
    return CapiFail(error, ROVODIVUR_E_FAILED, pszFunc, "the export failed");
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIOUTPUT_H

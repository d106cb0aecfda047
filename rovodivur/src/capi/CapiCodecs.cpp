// The C interface to the value codecs. Each codec runs once into an area that always holds its
// result (the caller's buffer when it is that large, else a scratch area), and the result is
// then handed out by the rules of every output of the interface.
#include <climits>

#include "capi/CapiHandle.h"
#include "capi/CapiOutput.h"
#include "codecs/Base64.h"
#include "codecs/CodePage.h"
#include "codecs/Escape.h"

using namespace rovodivur;

namespace {

// The codecs take int sizes: a source whose worst-case result exceeds them is refused.
constexpr std::size_t kMaxCodecArea = INT_MAX;

// run(area, size) returns the length produced or -1 for malformed input. nWorst is the size
// of an area that always holds the result (with its NUL for a text).
template <class Run>
int RunCodec(const char* pszFunc, std::size_t nWorst, bool bText, void* pOut, std::size_t nSize,
             std::size_t* pnLen, Run run) {
    CapiError& error = CapiThreadError();
    const int s = CapiCheckOutput(error, pszFunc, pOut, nSize);
    if (s != ROVODIVUR_OK) return s;
    if (nWorst > kMaxCodecArea)
        return CapiFail(error, ROVODIVUR_E_ARGUMENT, pszFunc, "source too long");
    if (nSize >= nWorst) {
        const long n = run(static_cast<char*>(pOut), nWorst);
        if (n < 0) {
            if (bText) static_cast<char*>(pOut)[0] = '\0';
            return CapiFail(error, ROVODIVUR_E_FORMAT, pszFunc, "malformed source");
        }
        CapiSetSize(pnLen, static_cast<std::size_t>(n) + (bText ? 1 : 0));
        return ROVODIVUR_OK;
    }
    char* pArea = static_cast<char*>(RvMalloc(nWorst ? nWorst : 1));
    if (!pArea) return CapiFail(error, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
    const long n = run(pArea, nWorst);
    int r;
    if (n < 0)
        r = CapiFail(error, ROVODIVUR_E_FORMAT, pszFunc, "malformed source");
    else if (bText)
        r = CapiPutText(error, pszFunc, pArea, static_cast<std::size_t>(n), static_cast<char*>(pOut),
                        nSize, pnLen);
    else
        r = CapiPutBytes(error, pszFunc, pArea, static_cast<std::size_t>(n), pOut, nSize, pnLen);
    RvFree(pArea);
    if (n < 0 && bText && nSize) static_cast<char*>(pOut)[0] = '\0';
    return r;
}

int CheckSource(const char* pszFunc, const void* pSrc, std::size_t nLen) {
    if (!pSrc && nLen)
        return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, pszFunc, "null source");
    if (!CapiRegionOK(pSrc, nLen) || nLen > kMaxCodecArea / 4)
        return CapiFail(CapiThreadError(), ROVODIVUR_E_ARGUMENT, pszFunc, "source size out of range");
    return ROVODIVUR_OK;
}

int CheckTextSource(const char* pszFunc, const char* pszSrc) {
    if (!pszSrc) return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, pszFunc, "null source");
    return ROVODIVUR_OK;
}

int RunCodePage(const char* pszFunc, CodePageConverter convert, const char* pSrc,
                std::size_t nSrcLen, char* pszDst, std::size_t nDstSize, std::size_t* pnNeeded) {
    const int s = CheckSource(pszFunc, pSrc, nSrcLen);
    if (s != ROVODIVUR_OK) return s;
    static const char kEmpty[] = "";
    const char* p = pSrc ? pSrc : kEmpty;
    return RunCodec(pszFunc, 2 * nSrcLen + 2, true, pszDst, nDstSize, pnNeeded,
                    [&](char* pArea, std::size_t nArea) -> long {
                        if (nSrcLen == 0) {
                            pArea[0] = '\0';
                            return 0;
                        }
                        const int n = convert(p, static_cast<int>(nSrcLen), pArea,
                                              static_cast<int>(nArea));
                        pArea[n] = '\0';
                        return n;
                    });
}

}  // namespace

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurEscapeEncode(const void* pSrc, size_t nSrcLen,
                                                       char* pszDst, size_t nDstSize,
                                                       size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    const int s = CheckSource(pszFunc, pSrc, nSrcLen);
    if (s != ROVODIVUR_OK) return s;
    return RunCodec(pszFunc, 2 * nSrcLen + 1, true, pszDst, nDstSize, pnNeeded,
                    [&](char* pArea, std::size_t nArea) -> long {
                        return EscapeEncode(pSrc, static_cast<unsigned long>(nSrcLen), pArea,
                                            static_cast<int>(nArea));
                    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurEscapeDecode(const char* pSrc, size_t nSrcLen,
                                                       void* pDst, size_t nDstSize,
                                                       size_t* pnLen) {
    const char* const pszFunc = __func__;
    const int s = CheckSource(pszFunc, pSrc, nSrcLen);
    if (s != ROVODIVUR_OK) return s;
    return RunCodec(pszFunc, nSrcLen, false, pDst, nDstSize, pnLen,
                    [&](char* pArea, std::size_t nArea) -> long {
                        if (nSrcLen == 0) return 0;
                        return EscapeDecode(pSrc, static_cast<int>(nSrcLen), pArea,
                                            static_cast<int>(nArea));
                    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVur4XEncode(const char* pszSrc, char* pszDst,
                                                   size_t nDstSize, size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    const int s = CheckTextSource(pszFunc, pszSrc);
    if (s != ROVODIVUR_OK) return s;
    const std::size_t nWorst = 3 * std::strlen(pszSrc) + 1;
    if (nWorst > kCapiMaxValue)
        return CapiFail(CapiThreadError(), ROVODIVUR_E_ARGUMENT, pszFunc, "source too long");
    return RunCodec(pszFunc, nWorst, true, pszDst, nDstSize, pnNeeded,
                    [&](char* pArea, std::size_t nArea) -> long {
                        Encode4X(pszSrc, pArea, static_cast<unsigned short>(nArea));
                        return static_cast<long>(std::strlen(pArea));
                    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVur4XDecode(const char* pszSrc, char* pszDst,
                                                   size_t nDstSize, size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    const int s = CheckTextSource(pszFunc, pszSrc);
    if (s != ROVODIVUR_OK) return s;
    const std::size_t nWorst = std::strlen(pszSrc) / 3 + 1;
    if (nWorst > kCapiMaxValue)
        return CapiFail(CapiThreadError(), ROVODIVUR_E_ARGUMENT, pszFunc, "source too long");
    return RunCodec(pszFunc, nWorst, true, pszDst, nDstSize, pnNeeded,
                    [&](char* pArea, std::size_t nArea) -> long {
                        Decode4X(pszSrc, pArea, static_cast<unsigned short>(nArea));
                        return static_cast<long>(std::strlen(pArea));
                    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurBase64Encode(const void* pSrc, size_t nSrcLen,
                                                       char* pszDst, size_t nDstSize,
                                                       size_t* pnNeeded) {
    const char* const pszFunc = __func__;
    const int s = CheckSource(pszFunc, pSrc, nSrcLen);
    if (s != ROVODIVUR_OK) return s;
    return RunCodec(pszFunc, 4 * ((nSrcLen + 2) / 3) + 1, true, pszDst, nDstSize, pnNeeded,
                    [&](char* pArea, std::size_t nArea) -> long {
                        return Base64Encode(pSrc, static_cast<unsigned long>(nSrcLen), pArea,
                                            static_cast<int>(nArea));
                    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurBase64Decode(const char* pSrc, size_t nSrcLen,
                                                       void* pDst, size_t nDstSize,
                                                       size_t* pnLen) {
    const char* const pszFunc = __func__;
    const int s = CheckSource(pszFunc, pSrc, nSrcLen);
    if (s != ROVODIVUR_OK) return s;
    return RunCodec(pszFunc, 3 * ((nSrcLen + 3) / 4), false, pDst, nDstSize, pnLen,
                    [&](char* pArea, std::size_t nArea) -> long {
                        if (nSrcLen == 0) return 0;
                        return Base64Decode(pSrc, static_cast<int>(nSrcLen), pArea,
                                            static_cast<int>(nArea));
                    });
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurGbkToBig5(const char* pSrc, size_t nSrcLen,
                                                    char* pszDst, size_t nDstSize,
                                                    size_t* pnNeeded) {
    return RunCodePage(__func__, ConvertGBToBig5, pSrc, nSrcLen, pszDst, nDstSize, pnNeeded);
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurBig5ToGbk(const char* pSrc, size_t nSrcLen,
                                                    char* pszDst, size_t nDstSize,
                                                    size_t* pnNeeded) {
    return RunCodePage(__func__, ConvertBig5ToGB, pSrc, nSrcLen, pszDst, nDstSize, pnNeeded);
}

}  // extern "C"

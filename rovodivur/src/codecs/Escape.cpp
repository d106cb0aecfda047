// Escape and 4X codecs. The escape loops are the scanning kernel's (util/scan), which copies
// clean runs whole, because almost every value written or read by the message classes passes
// through here.
#include "codecs/Escape.h"

#include <cstddef>

#include "util/scan/Scan.h"

namespace rovodivur {

int EscapeEncode(const void* pSrc, unsigned long dwSrcLen, char* pszDst, int nDstSize) {
    if (!pszDst || nDstSize < 1 || (!pSrc && dwSrcLen != 0)) return -1;
    return static_cast<int>(scan::EscapeCopy(static_cast<const unsigned char*>(pSrc), dwSrcLen,
                                             reinterpret_cast<unsigned char*>(pszDst),
                                             static_cast<std::size_t>(nDstSize)));
}

int EscapeDecode(const char* pszSrc, int nSrcLen, void* pDst, int nDstSize) {
    if (nSrcLen < 1) return 0;
    if (!pszSrc || !pDst || nDstSize < 1) return -1;
    return static_cast<int>(scan::UnescapeCopy(
        reinterpret_cast<const unsigned char*>(pszSrc), static_cast<std::size_t>(nSrcLen),
        static_cast<unsigned char*>(pDst), static_cast<std::size_t>(nDstSize)));
}

char* Encode4X(const char* pszSrc, char* pszDst, unsigned short wDstSize) {
    if (!pszDst || wDstSize == 0) return pszDst;
    pszDst[0] = '\0';
    if (!pszSrc || wDstSize <= 1) return pszDst;
    const std::size_t limit = wDstSize - 1u;
    std::size_t out = 0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(pszSrc); *s; ++s) {
        const unsigned char digits[3] = {static_cast<unsigned char>(*s / 100),
                                         static_cast<unsigned char>(*s % 100 / 10),
                                         static_cast<unsigned char>(*s % 10)};
        for (int k = 0; k < 3; ++k) {
            if (out >= limit) {
                pszDst[out] = '\0';
                return pszDst;
            }
            pszDst[out++] = static_cast<char>('0' + (digits[k] + k4XDigitOffsets[k]) % 10);
        }
    }
    pszDst[out] = '\0';
    return pszDst;
}

char* Decode4X(const char* pszSrc, char* pszDst, unsigned short wDstSize) {
    if (!pszDst || wDstSize == 0) return pszDst;
    pszDst[0] = '\0';
    if (!pszSrc || wDstSize <= 1) return pszDst;
    const std::size_t limit = wDstSize - 1u;
    std::size_t out = 0;
    const char* s = pszSrc;
    while (out < limit) {
        int value = 0;
        // Each digit is tested before the next is read, so the scan never passes the NUL.
        for (int k = 0; k < 3; ++k, ++s) {
            if (*s < '0' || *s > '9') {
                pszDst[out] = '\0';
                return pszDst;
            }
            value = value * 10 + (*s - '0' + 10 - k4XDigitOffsets[k]) % 10;
        }
        pszDst[out++] = static_cast<char>(value & 0xFF);
    }
    pszDst[out] = '\0';
    return pszDst;
}

}  // namespace rovodivur

// Upper bounds of what one write of a message class can add to its text, for the growth of a
// library-owned buffer (CapiMessageBuffer::EnsureRoom). They are generous on purpose: a bound
// only has to be at least the truth, and room beyond it costs nothing but memory.
#ifndef ROVODIVUR_CAPI_CAPIROOM_H
#define ROVODIVUR_CAPI_CAPIROOM_H

#include <cstddef>

#include "KzCache.h"

namespace rovodivur {

// One value of nLen bytes with its separator. The stages before escaping at most add the
// cipher frame (length prefix and padding, under 32 bytes) and grow by 4/3 (Base64) or 3
// (4X digits); escaping at most doubles; code-page conversion never lengthens.
constexpr std::size_t CapiValueRoom(std::size_t nLen) {
    return 6 * (nLen + 32) + 8;
}

// A line's frame: an empty value per field (a line being prepared) and its end.
constexpr std::size_t CapiLineRoom(std::size_t nFields) {
    return nFields + 16;
}

// The header lines of an IX package (version tag and field tag: per field its ID, key, alias
// and, with IX_OPT_FIELDINFO, its descriptor in Base64), or a return line / summary of fixed
// parts (numbers, the fixed texts of an error answer).
constexpr std::size_t CapiHeaderRoom(std::size_t nFields) {
    return 1024 + nFields * CapiValueRoom(64) + 2 * CapiValueRoom(256);
}

// Cache values filled into a line of nFields fields from nBytes of stored values.
constexpr std::size_t CapiCacheRoom(std::size_t nBytes, std::size_t nFields) {
    return 6 * nBytes + nFields * CapiValueRoom(0) + CapiLineRoom(nFields);
}

// The bytes of all values a cache object holds (pArea: 65535 bytes to read them into).
inline std::size_t CapiCacheBytes(const CKzCache* pCache, unsigned char* pArea) {
    std::size_t n = 0;
    if (!pCache || !pArea) return 0;
    for (__POSITION* pos = pCache->GetFirstCachePosition(); pos;) {
        unsigned short wLen = 0;
        if (pCache->GetCacheItemAsBinary(pCache->GetNextCache(pos), 0xFFFF, pArea, &wLen)) n += wLen;
    }
    return n;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIROOM_H

// The attachment trailer that both message generations put behind a text's NUL:
//     attachment bytes, u32 little-endian attachment length, 0x0C, 0x00
// A block of n bytes (text, NUL and trailer) carries an attachment when n >= 6 and its
// second-to-last byte is 0x0C; a length that does not fit the block means no attachment.
#ifndef ROVODIVUR_WIRE_ATTACHTRAILER_H
#define ROVODIVUR_WIRE_ATTACHTRAILER_H

#include <cstring>

#include "util/ByteOrder.h"

namespace rovodivur {

// Length field, mark byte and final NUL: the bytes behind the attachment.
constexpr unsigned long kAttachTrailerLen = 6;
constexpr unsigned char kAttachMark = 0x0C;
constexpr unsigned long kMaxAttachLen = 0xFFFFFFFFul;

// Writes the kAttachTrailerLen bytes behind an attachment of dwLen bytes at pDst.
inline void WriteAttachTrailer(unsigned char* pDst, unsigned long dwLen) {
    EncodeFixed32(pDst, static_cast<uint32_t>(dwLen));
    pDst[4] = kAttachMark;
    pDst[5] = 0;
}

// Appends dwLen bytes of pData and their trailer behind the text of dwUsed bytes in pBuf
// (capacity dwMax), the text's NUL first; the used length then grows by dwLen +
// kAttachTrailerLen (to the final NUL). False with nothing written when dwUsed + dwLen + 6
// would reach dwMax or the length needs more than 32 bits.
inline bool AppendAttachment(unsigned char* pBuf, unsigned long dwMax, unsigned long dwUsed,
                             const unsigned char* pData, unsigned long dwLen) {
    const bool bFits = pBuf && dwLen <= kMaxAttachLen && dwUsed < dwMax &&
                       dwMax - dwUsed > kAttachTrailerLen &&
                       dwLen < dwMax - dwUsed - kAttachTrailerLen && (pData || !dwLen);
    if (!bFits) return false;
    unsigned char* pDst = pBuf + dwUsed;
    *pDst++ = 0;
    if (dwLen) std::memcpy(pDst, pData, dwLen);
    WriteAttachTrailer(pDst + dwLen, dwLen);
    return true;
}

// True when the n bytes at p end in a trailer; dwLen is then the attachment length and the
// attachment starts at p + n - 6 - dwLen.
inline bool FindAttachTrailer(const unsigned char* p, unsigned long n, unsigned long& dwLen) {
    if (!p || n < kAttachTrailerLen || p[n - 2] != kAttachMark) return false;
    const unsigned long len = DecodeFixed32(p + n - kAttachTrailerLen);
    if (len > n - kAttachTrailerLen) return false;
    dwLen = len;
    return true;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_ATTACHTRAILER_H

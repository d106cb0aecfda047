// Escape and 4X codecs. The escape loops scan 16 bytes at a time for bytes that need an
// escape (or, when decoding, for backslashes) and copy clean runs whole, because almost every
// value written or read by the message classes passes through here.
#include "codecs/Escape.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstring>

namespace rovodivur {

namespace {

constexpr unsigned char kNoEscape = 0xFF;

// Byte -> escape letter, and escape letter -> byte (kNoEscape: copied / invalid letter).
unsigned char g_escapeEncode[256];
unsigned char g_escapeDecode[256];

// The letters for 0x00..0x0F. 0x08 is the digit 8 and 0x0B the letter b, as peers expect.
constexpr char kControlLetters[17] = "012345678tnbcref";
constexpr unsigned char kSeparatorByte = '|';
constexpr unsigned char kSeparatorLetter = 's';

constexpr std::size_t kChunk = 16;

// Bit i set when byte i of the chunk needs an escape: below 0x10, backslash or separator.
inline unsigned EscapableMask(__m128i v) {
    const __m128i control =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xF0))), _mm_setzero_si128());
    const __m128i mark = _mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)));
    const __m128i separator = _mm_cmpeq_epi8(v, _mm_set1_epi8(char(kSeparatorByte)));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(mark, separator))));
}

inline unsigned BackslashMask(__m128i v) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)))));
}

inline __m128i LoadChunk(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void StoreChunk(unsigned char* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Copies the bytes in front of the first one that Mask marks, whole chunks at a time, and
// returns their number. It stops early (possibly at 0) where fewer than a chunk of input or
// of output room remain; the caller goes on byte by byte there. The output position never
// runs ahead of the input, and each chunk is loaded before it is stored, so src may equal dst.
template <unsigned (*Mask)(__m128i)>
std::size_t CopyCleanRun(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                         std::size_t dstLeft) {
    std::size_t done = 0;
    while (srcLeft - done >= kChunk && dstLeft - done >= kChunk) {
        const __m128i v = LoadChunk(src + done);
        const unsigned mask = Mask(v);
        if (mask != 0) {
            const std::size_t run = static_cast<std::size_t>(__builtin_ctz(mask));
            std::memmove(dst + done, src + done, run);
            return done + run;
        }
        StoreChunk(dst + done, v);
        done += kChunk;
    }
    return done;
}

}  // namespace

void BuildEscapeTables() {
    std::memset(g_escapeEncode, kNoEscape, sizeof(g_escapeEncode));
    for (int b = 0; b < 16; ++b) g_escapeEncode[b] = static_cast<unsigned char>(kControlLetters[b]);
    g_escapeEncode[kEscapeMark] = kEscapeMark;
    g_escapeEncode[kSeparatorByte] = kSeparatorLetter;

    std::memset(g_escapeDecode, kNoEscape, sizeof(g_escapeDecode));
    for (int b = 0; b < 256; ++b) {
        if (g_escapeEncode[b] != kNoEscape)
            g_escapeDecode[g_escapeEncode[b]] = static_cast<unsigned char>(b);
    }
}

int EscapeEncode(const void* pSrc, unsigned long dwSrcLen, char* pszDst, int nDstSize) {
    if (!pszDst || nDstSize < 1 || (!pSrc && dwSrcLen != 0)) return -1;
    const unsigned char* src = static_cast<const unsigned char*>(pSrc);
    unsigned char* dst = reinterpret_cast<unsigned char*>(pszDst);
    const std::size_t n = dwSrcLen;
    const std::size_t size = static_cast<std::size_t>(nDstSize);
    std::size_t in = 0;
    std::size_t out = 0;

    while (in < n) {
        const std::size_t run =
            CopyCleanRun<EscapableMask>(src + in, n - in, dst + out, size - out);
        in += run;
        out += run;
        if (in == n) break;
        const unsigned char c = src[in++];
        const unsigned char letter = g_escapeEncode[c];
        if (letter == kNoEscape) {
            if (size - out < 1) return -1;
            dst[out++] = c;
        } else {
            if (size - out < 2) return -1;
            dst[out++] = kEscapeMark;
            dst[out++] = letter;
        }
    }
    if (size - out < 1) return -1;
    dst[out] = '\0';
    return static_cast<int>(out);
}

int EscapeDecode(const char* pszSrc, int nSrcLen, void* pDst, int nDstSize) {
    if (nSrcLen < 1) return 0;
    if (!pszSrc || !pDst || nDstSize < 1) return -1;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(pszSrc);
    unsigned char* dst = static_cast<unsigned char*>(pDst);
    const std::size_t n = static_cast<std::size_t>(nSrcLen);
    const std::size_t size = static_cast<std::size_t>(nDstSize);
    std::size_t in = 0;
    std::size_t out = 0;

    while (in < n) {
        const std::size_t run =
            CopyCleanRun<BackslashMask>(src + in, n - in, dst + out, size - out);
        in += run;
        out += run;
        if (in == n) break;
        if (size - out < 1) return -1;
        const unsigned char c = src[in];
        if (c != kEscapeMark) {
            dst[out++] = c;
            ++in;
            continue;
        }
        // A backslash in the last position has no letter inside the text: invalid.
        if (n - in < 2) return -1;
        const unsigned char decoded = g_escapeDecode[src[in + 1]];
        if (decoded == kNoEscape) return -1;
        dst[out++] = decoded;
        in += 2;
    }
    return static_cast<int>(out);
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

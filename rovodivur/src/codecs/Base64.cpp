// Base64 encoder and decoder. Encoding looks up 12 bits at a time (two characters per
// lookup). Decoding takes long runs of whole groups through the scanning kernel (32
// characters per step with AVX2 where the processor has it); group by group it ORs four
// per-position tables so that one test catches every character outside the alphabet, with '='
// groups taking the slow path.
#include "codecs/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/ByteOrder.h"
#include "util/scan/Base64Groups.h"
#include "util/scan/Scan.h"

namespace rovodivur {

namespace {

using scan::kBase64Alphabet;
using scan::kNotInAlphabet;
constexpr char kPad = '=';

struct CharPairs {
    char pair[4096][2];
};

constexpr CharPairs MakeCharPairs() {
    CharPairs t{};
    for (int v = 0; v < 4096; ++v) {
        t.pair[v][0] = kBase64Alphabet[v >> 6];
        t.pair[v][1] = kBase64Alphabet[v & 63];
    }
    return t;
}

// The two characters of every 12-bit value.
constexpr CharPairs kCharPairs = MakeCharPairs();

inline void PutPair(unsigned char* dst, uint32_t twelveBits) {
    std::memcpy(dst, kCharPairs.pair[twelveBits], 2);
}

inline void PutGroup(unsigned char* dst, uint32_t bits24) {
    PutPair(dst, bits24 >> 12);
    PutPair(dst + 2, bits24 & 0xFFF);
}

inline void PutBytes3(unsigned char* dst, uint32_t bits24) {
    dst[0] = static_cast<unsigned char>(bits24 >> 16);
    dst[1] = static_cast<unsigned char>(bits24 >> 8);
    dst[2] = static_cast<unsigned char>(bits24);
}

// A group with padding: "xx==" gives one byte, "xxx=" two. Any other use of '=' is
// malformed, since the pad would stand where its bits are needed. Returns the byte count
// (bytes in out), or -1.
int DecodePaddedGroup(const unsigned char* s, unsigned char out[2]) {
    const unsigned char v0 = scan::kBase64Tables.value[s[0]];
    const unsigned char v1 = scan::kBase64Tables.value[s[1]];
    if (v0 == kNotInAlphabet || v1 == kNotInAlphabet || s[3] != kPad) return -1;
    out[0] = static_cast<unsigned char>((v0 << 2) | (v1 >> 4));
    if (s[2] == kPad) return 1;
    const unsigned char v2 = scan::kBase64Tables.value[s[2]];
    if (v2 == kNotInAlphabet) return -1;
    out[1] = static_cast<unsigned char>((v1 << 4) | (v2 >> 2));
    return 2;
}

}  // namespace

int Base64Encode(const void* pSrc, unsigned long dwSrcLen, char* pszDst, int nDstSize) {
    if (!pszDst || nDstSize < 1 || (!pSrc && dwSrcLen != 0)) return -1;
    const std::size_t n = dwSrcLen;
    // Nothing is written unless the whole text and its NUL fit, so the loops need no checks.
    const std::size_t groups = n / 3 + (n % 3 != 0);
    if (groups > (static_cast<std::size_t>(nDstSize) - 1) / 4) return -1;
    const unsigned char* s = static_cast<const unsigned char*>(pSrc);
    unsigned char* d = reinterpret_cast<unsigned char*>(pszDst);
    std::size_t i = 0;

    // Two groups per step from one 8-byte load while at least 8 bytes remain.
    for (; i + 8 <= n; i += 6, d += 8) {
        const uint64_t x = DecodeBigEndian64(s + i);
        PutGroup(d, static_cast<uint32_t>(x >> 40) & 0xFFFFFF);
        PutGroup(d + 4, static_cast<uint32_t>(x >> 16) & 0xFFFFFF);
    }
    for (; i + 3 <= n; i += 3, d += 4) {
        PutGroup(d, (uint32_t{s[i]} << 16) | (uint32_t{s[i + 1]} << 8) | s[i + 2]);
    }
    if (i < n) {
        const bool two = n - i == 2;
        const uint32_t bits = (uint32_t{s[i]} << 16) | (two ? uint32_t{s[i + 1]} << 8 : 0);
        PutGroup(d, bits);
        d[3] = kPad;
        if (!two) d[2] = kPad;
        d += 4;
    }
    *d = '\0';
    return static_cast<int>(d - reinterpret_cast<unsigned char*>(pszDst));
}

int Base64Decode(const char* pszSrc, int nSrcLen, void* pDst, int nDstSize) {
    if (nSrcLen < 1) return 0;
    // An incomplete last group is malformed; so is any text when there is nowhere to write.
    if (!pszSrc || !pDst || nDstSize < 0 || nSrcLen % 4 != 0) return -1;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(pszSrc);
    const unsigned char* const end = s + nSrcLen;
    unsigned char* const base = static_cast<unsigned char*>(pDst);
    unsigned char* d = base;
    const std::size_t size = static_cast<std::size_t>(nDstSize);

    while (s != end) {
        // Long runs of whole groups go fast; a group with padding or a bad character, and
        // the last few groups, come here one at a time.
        const std::size_t fast = scan::Base64Run(s, static_cast<std::size_t>(end - s), d,
                                                 size - static_cast<std::size_t>(d - base));
        s += fast;
        d += fast / 4 * 3;
        if (s == end) break;
        const uint32_t bits = scan::Base64GroupBits(s);
        if ((bits & scan::kBadGroup) == 0) {
            if (size - static_cast<std::size_t>(d - base) < 3) return -1;
            PutBytes3(d, bits);
            d += 3;
        } else {
            unsigned char tail[2];
            const int count = DecodePaddedGroup(s, tail);
            if (count < 0 ||
                size - static_cast<std::size_t>(d - base) < static_cast<std::size_t>(count)) {
                return -1;
            }
            std::memcpy(d, tail, static_cast<std::size_t>(count));
            d += count;
        }
        s += 4;
    }
    return static_cast<int>(d - base);
}

}  // namespace rovodivur

// Base64 encoder and decoder. Encoding looks up 12 bits at a time (two characters per
// lookup). Decoding runs 32 characters per step with AVX2 where the processor has it; group
// by group it ORs four per-position tables so that one test catches every character outside
// the alphabet, with '=' groups taking the slow path.
#include "codecs/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include <immintrin.h>

namespace rovodivur {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
// Decode-table entry of every byte outside the alphabet.
constexpr unsigned char kNotInAlphabet = 64;

struct CharPairs {
    char pair[4096][2];
};

constexpr CharPairs MakeCharPairs() {
    CharPairs t{};
    for (int v = 0; v < 4096; ++v) {
        t.pair[v][0] = kAlphabet[v >> 6];
        t.pair[v][1] = kAlphabet[v & 63];
    }
    return t;
}

// The two characters of every 12-bit value.
constexpr CharPairs kCharPairs = MakeCharPairs();

// Character -> 6-bit value, kNotInAlphabet for everything else.
unsigned char g_base64Decode[256];

// The same values already shifted to their place in a group's 24 bits, one table per
// position; characters outside the alphabet (and '=') carry kBadGroup.
constexpr uint32_t kBadGroup = 1u << 24;
uint32_t g_groupBits[4][256];

inline void PutPair(unsigned char* dst, uint32_t twelveBits) {
    std::memcpy(dst, kCharPairs.pair[twelveBits], 2);
}

inline void PutGroup(unsigned char* dst, uint32_t bits24) {
    PutPair(dst, bits24 >> 12);
    PutPair(dst + 2, bits24 & 0xFFF);
}

inline uint32_t GroupBits(const unsigned char* s) {
    return g_groupBits[0][s[0]] | g_groupBits[1][s[1]] | g_groupBits[2][s[2]] |
           g_groupBits[3][s[3]];
}

inline void PutBytes3(unsigned char* dst, uint32_t bits24) {
    dst[0] = static_cast<unsigned char>(bits24 >> 16);
    dst[1] = static_cast<unsigned char>(bits24 >> 8);
    dst[2] = static_cast<unsigned char>(bits24);
}

// The three bytes of a group and one spare byte behind them, in one store.
inline void PutBytes4(unsigned char* dst, uint32_t bits24) {
    const uint32_t bytes = __builtin_bswap32(bits24 << 8);
    std::memcpy(dst, &bytes, 4);
}

// Run decoders: decode whole groups from the start of s while all their characters are in
// the alphabet, none is '=' and the room holds their bytes; return the characters consumed
// (a multiple of 4). They may stop early; the caller goes on group by group.
typedef std::size_t (*RunDecoder)(const unsigned char* s, std::size_t charsLeft, unsigned char* d,
                                  std::size_t room);

// Two groups per step, each stored as 4 bytes: the spare fourth byte is overwritten by the
// next group, so a third group must follow.
std::size_t DecodeRunScalar(const unsigned char* s, std::size_t charsLeft, unsigned char* d,
                            std::size_t room) {
    std::size_t done = 0;
    while (charsLeft - done >= 12 && room >= 8) {
        const uint32_t first = GroupBits(s + done);
        const uint32_t second = GroupBits(s + done + 4);
        if (((first | second) & kBadGroup) != 0) break;
        PutBytes4(d, first);
        PutBytes4(d + 3, second);
        d += 6;
        room -= 6;
        done += 8;
    }
    return done;
}

// 32 characters to 24 bytes per step: nibble lookups check the alphabet and give each
// character's offset to its 6-bit value; two multiply-adds gather the bits of each group
// and two shuffles line up its three bytes.
__attribute__((target("avx2"))) std::size_t DecodeRunAvx2(const unsigned char* s,
                                                          std::size_t charsLeft, unsigned char* d,
                                                          std::size_t room) {
    // A character is outside the alphabet when the entries of its two nibbles share a bit.
    const __m256i badByLow =
        _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                         0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                         0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i badByHigh =
        _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // Offset from character to value by high nibble; '/' (0x2F) takes the entry before 2.
    const __m256i offsetByHigh =
        _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                         -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i pairWeights = _mm256_set1_epi32(0x01400140);  // a * 64 + b per byte pair
    const __m256i quadWeights = _mm256_set1_epi32(0x00011000);  // ab * 4096 + cd per word pair
    const __m256i packLane =
        _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4,
                         10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i packLanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);

    std::size_t done = 0;
    while (charsLeft - done >= 32 && room >= 24) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + done));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(v, 4), nibble);
        const __m256i low = _mm256_and_si256(v, nibble);
        const __m256i bad = _mm256_and_si256(_mm256_shuffle_epi8(badByLow, low),
                                             _mm256_shuffle_epi8(badByHigh, high));
        if (!_mm256_testz_si256(bad, bad)) break;
        const __m256i offset =
            _mm256_shuffle_epi8(offsetByHigh, _mm256_add_epi8(_mm256_cmpeq_epi8(v, slash), high));
        const __m256i values = _mm256_add_epi8(v, offset);
        const __m256i words = _mm256_maddubs_epi16(values, pairWeights);
        const __m256i groups = _mm256_madd_epi16(words, quadWeights);
        const __m256i packed =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, packLane), packLanes);
        // Exactly the 24 bytes: nothing is written past them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(packed, 1));
        d += 24;
        room -= 24;
        done += 32;
    }
    return done;
}

std::size_t NoWideRun(const unsigned char*, std::size_t, unsigned char*, std::size_t) {
    return 0;
}

// Chosen at load (BuildBase64DecodeTable) by what the processor offers; the scalar run
// decoder takes what it leaves.
RunDecoder g_decodeWideRun = &NoWideRun;

// A group with padding: "xx==" gives one byte, "xxx=" two. Any other use of '=' is
// malformed, since the pad would stand where its bits are needed. Returns the byte count
// (bytes in out), or -1.
int DecodePaddedGroup(const unsigned char* s, unsigned char out[2]) {
    const unsigned char v0 = g_base64Decode[s[0]];
    const unsigned char v1 = g_base64Decode[s[1]];
    if (v0 == kNotInAlphabet || v1 == kNotInAlphabet || s[3] != kPad) return -1;
    out[0] = static_cast<unsigned char>((v0 << 2) | (v1 >> 4));
    if (s[2] == kPad) return 1;
    const unsigned char v2 = g_base64Decode[s[2]];
    if (v2 == kNotInAlphabet) return -1;
    out[1] = static_cast<unsigned char>((v1 << 4) | (v2 >> 2));
    return 2;
}

}  // namespace

void BuildBase64DecodeTable() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) g_decodeWideRun = &DecodeRunAvx2;
    std::memset(g_base64Decode, kNotInAlphabet, sizeof(g_base64Decode));
    for (unsigned char v = 0; v < 64; ++v)
        g_base64Decode[static_cast<unsigned char>(kAlphabet[v])] = v;

    for (int c = 0; c < 256; ++c) {
        const uint32_t v = g_base64Decode[c];
        for (int k = 0; k < 4; ++k) {
            g_groupBits[k][c] = v == kNotInAlphabet ? kBadGroup : v << (18 - 6 * k);
        }
    }
}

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
        uint64_t x;
        std::memcpy(&x, s + i, 8);
        x = __builtin_bswap64(x);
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
        for (const RunDecoder decodeRun : {g_decodeWideRun, &DecodeRunScalar}) {
            const std::size_t fast = decodeRun(s, static_cast<std::size_t>(end - s), d,
                                               size - static_cast<std::size_t>(d - base));
            s += fast;
            d += fast / 4 * 3;
        }
        if (s == end) break;
        const uint32_t bits = GroupBits(s);
        if ((bits & kBadGroup) == 0) {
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

// The AVX2 versions where 32-byte compares pay: long clean runs of the escape copies, Base64
// runs and the ASCII test. The line scans stay with SSE2 (values are mostly shorter than a
// vector); their entries here are null and take the SSE2 version when chosen.
#include "util/scan/Scan.h"

#if defined(__x86_64__) || defined(__i386__)
#if !defined(ROVODIVUR_SCALAR_KERNEL) && defined(__SSE2__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "util/scan/Base64Groups.h"
#include "util/scan/EscapeLoops.h"
#include "util/scan/TextBytes.h"
#include "util/scan/sse2/Chunks.h"

#define ROVODIVUR_AVX2 __attribute__((target("avx2")))

namespace rovodivur {
namespace scan {
namespace avx2 {

namespace {

constexpr std::size_t kWideBlock = 128;
constexpr std::size_t kWideVectors = kWideBlock / 32;

// True when no byte of the block needs an escape. Bytes below 0x10 show in the block's
// smallest byte; the backslash and the separator differ only in bit 0x20, so one compare
// finds both.
ROVODIVUR_AVX2 inline bool NothingToEscape(const __m256i (&v)[kWideVectors]) {
    __m256i smallest = v[0];
    __m256i marks = _mm256_setzero_si256();
    for (std::size_t k = 0; k < kWideVectors; ++k) {
        smallest = _mm256_min_epu8(smallest, v[k]);
        marks =
            _mm256_or_si256(marks, _mm256_cmpeq_epi8(_mm256_or_si256(v[k], _mm256_set1_epi8(0x20)),
                                                     _mm256_set1_epi8(kSeparator)));
    }
    const __m256i control =
        _mm256_cmpeq_epi8(_mm256_min_epu8(smallest, _mm256_set1_epi8(0x0F)), smallest);
    const __m256i marked = _mm256_or_si256(control, marks);
    return _mm256_testz_si256(marked, marked);
}

ROVODIVUR_AVX2 inline bool NoBackslash(const __m256i (&v)[kWideVectors]) {
    __m256i marks = _mm256_setzero_si256();
    for (std::size_t k = 0; k < kWideVectors; ++k) {
        marks =
            _mm256_or_si256(marks, _mm256_cmpeq_epi8(v[k], _mm256_set1_epi8(char(kEscapeMark))));
    }
    return _mm256_testz_si256(marks, marks);
}

// Copies whole wide blocks while a block is clean and the input and the room hold it.
template <bool (*Clean)(const __m256i (&)[kWideVectors])>
ROVODIVUR_AVX2 std::size_t CopyCleanWideBlocks(const unsigned char* src, std::size_t srcLeft,
                                               unsigned char* dst, std::size_t dstLeft,
                                               std::size_t done) {
    const std::size_t limit = srcLeft < dstLeft ? srcLeft : dstLeft;
    while (limit - done >= kWideBlock) {
        __m256i v[kWideVectors];
        for (std::size_t k = 0; k < kWideVectors; ++k) {
            v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + done + 32 * k));
        }
        if (!Clean(v)) break;
        for (std::size_t k = 0; k < kWideVectors; ++k) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + done + 32 * k), v[k]);
        }
        done += kWideBlock;
    }
    return done;
}

struct WideBlocks {
    static std::size_t EscapeFree(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                                  std::size_t dstLeft, std::size_t done) {
        return CopyCleanWideBlocks<NothingToEscape>(src, srcLeft, dst, dstLeft, done);
    }
    static std::size_t BackslashFree(const unsigned char* src, std::size_t srcLeft,
                                     unsigned char* dst, std::size_t dstLeft, std::size_t done) {
        return CopyCleanWideBlocks<NoBackslash>(src, srcLeft, dst, dstLeft, done);
    }
};

long EscapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    return EscapeCopyWith<ChunkRuns<WideBlocks>>(src, n, dst, size);
}

long UnescapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    return UnescapeCopyWith<ChunkRuns<WideBlocks>>(src, n, dst, size);
}

ROVODIVUR_AVX2 bool IsAscii(const unsigned char* p, std::size_t n) {
    __m256i high = _mm256_setzero_si256();
    for (; n >= 32; p += 32, n -= 32)
        high = _mm256_or_si256(high, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    return _mm256_movemask_epi8(high) == 0 && AsciiWords(p, n);
}

// 32 characters to 24 bytes per step: nibble lookups check the alphabet and give each
// character's offset to its 6-bit value; two multiply-adds gather the bits of each group
// and two shuffles line up its three bytes.
ROVODIVUR_AVX2 std::size_t WideBase64Run(const unsigned char* s, std::size_t charsLeft,
                                         unsigned char* d, std::size_t room) {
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

// The wide run, then groups for what it leaves.
std::size_t Base64Run(const unsigned char* s, std::size_t chars, unsigned char* d,
                      std::size_t room) {
    const std::size_t wide = WideBase64Run(s, chars, d, room);
    const std::size_t bytes = wide / 4 * 3;
    return wide + Base64RunByGroups(s + wide, chars - wide, d + bytes, room - bytes);
}

}  // namespace

const Primitives kPrimitives = {"avx2",      nullptr,       nullptr,  nullptr,   nullptr,
                                &EscapeCopy, &UnescapeCopy, &IsAscii, &Base64Run};

}  // namespace avx2
}  // namespace scan
}  // namespace rovodivur

#endif
#endif

// 16-byte chunk tests and the chunk run copiers of the SSE2 versions, which the AVX2 versions
// extend with wide blocks. Included only by the x86 version folders.
#ifndef ROVODIVUR_UTIL_SCAN_SSE2_CHUNKS_H
#define ROVODIVUR_UTIL_SCAN_SSE2_CHUNKS_H

#include <emmintrin.h>

#include <cstddef>
#include <cstring>

#include "util/scan/TextBytes.h"
#include "util/scan/Words.h"

namespace rovodivur {
namespace scan {

constexpr std::size_t kChunkBytes = 16;
// Clean text is copied in blocks of this many bytes while no byte of a block needs work.
constexpr std::size_t kBlockBytes = 64;

inline __m128i LoadChunk(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline void StoreChunk(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

struct ChunkMasks {
    unsigned separators;
    unsigned stops;  // CR or NUL
};

inline ChunkMasks LineMasks(__m128i v) {
    ChunkMasks m;
    m.separators =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(kSeparator))));
    m.stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
    return m;
}

// Bit i set when byte i of the chunk needs an escape: below 0x10, backslash or separator.
inline unsigned EscapableMask(__m128i v) {
    const __m128i control =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xF0))), _mm_setzero_si128());
    const __m128i mark = _mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)));
    const __m128i separator = _mm_cmpeq_epi8(v, _mm_set1_epi8(kSeparator));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(mark, separator))));
}

inline unsigned BackslashMask(__m128i v) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)))));
}

// Copies whole blocks from src + done to dst + done while a block has no marked byte and the
// input and the room hold a whole block; returns the new done.
template <unsigned (*Mask)(__m128i)>
std::size_t CopyCleanBlocks(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                            std::size_t dstLeft, std::size_t done) {
    while (srcLeft - done >= kBlockBytes && dstLeft - done >= kBlockBytes) {
        const __m128i a = LoadChunk(src + done), b = LoadChunk(src + done + 16),
                      c = LoadChunk(src + done + 32), d = LoadChunk(src + done + 48);
        if ((Mask(a) | Mask(b) | Mask(c) | Mask(d)) != 0) break;
        StoreChunk(dst + done, a);
        StoreChunk(dst + done + 16, b);
        StoreChunk(dst + done + 32, c);
        StoreChunk(dst + done + 48, d);
        done += kBlockBytes;
    }
    return done;
}

// No blocks wider than SSE2's.
struct NoWideBlocks {
    static std::size_t EscapeFree(const unsigned char*, std::size_t, unsigned char*, std::size_t,
                                  std::size_t done) {
        return done;
    }
    static std::size_t BackslashFree(const unsigned char*, std::size_t, unsigned char*, std::size_t,
                                     std::size_t done) {
        return done;
    }
};

// The run copiers of util/scan/EscapeLoops.h over chunks, with the wide blocks of Wide.
template <class Wide>
struct ChunkRuns {
    static constexpr std::size_t kChunk = kChunkBytes;

    template <unsigned (*Mask)(__m128i),
              std::size_t (*WideCopy)(const unsigned char*, std::size_t, unsigned char*,
                                      std::size_t, std::size_t)>
    static std::size_t Run(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                           std::size_t dstLeft, std::size_t wholeStoreLeft) {
        std::size_t done = 0;
        // Blocks are tried only after two clean chunks in a row: in text with frequent
        // escapes they would almost always fail.
        bool cleanBefore = false;
        while (srcLeft - done >= kChunk && dstLeft - done >= kChunk) {
            const __m128i v = LoadChunk(src + done);
            const unsigned mask = Mask(v);
            if (mask != 0) {
                const std::size_t run = LowestBit(mask);
                if (srcLeft - done >= wholeStoreLeft) {
                    StoreChunk(dst + done, v);
                } else {
                    std::memmove(dst + done, src + done, run);
                }
                return done + run;
            }
            StoreChunk(dst + done, v);
            done += kChunk;
            if (cleanBefore) {
                done = WideCopy(src, srcLeft, dst, dstLeft, done);
                done = CopyCleanBlocks<Mask>(src, srcLeft, dst, dstLeft, done);
            }
            cleanBefore = !cleanBefore;
        }
        return done;
    }
    static std::size_t CopyEscapeFree(const unsigned char* src, std::size_t srcLeft,
                                      unsigned char* dst, std::size_t dstLeft,
                                      std::size_t wholeStoreLeft) {
        return Run<EscapableMask, Wide::EscapeFree>(src, srcLeft, dst, dstLeft, wholeStoreLeft);
    }
    static std::size_t CopyBackslashFree(const unsigned char* src, std::size_t srcLeft,
                                         unsigned char* dst, std::size_t dstLeft,
                                         std::size_t wholeStoreLeft) {
        return Run<BackslashMask, Wide::BackslashFree>(src, srcLeft, dst, dstLeft, wholeStoreLeft);
    }
};

}  // namespace scan
}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_SCAN_SSE2_CHUNKS_H

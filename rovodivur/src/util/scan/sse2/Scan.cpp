// The SSE2 versions, 16 bytes per compare; every x86-64 processor has them. Base64 runs need
// byte shuffles that SSE2 lacks and take the scalar decoder.
#include "util/scan/Scan.h"

#if defined(__SSE2__) && !defined(ROVODIVUR_SCALAR_KERNEL)

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/scan/Base64Groups.h"
#include "util/scan/EscapeLoops.h"
#include "util/scan/sse2/Chunks.h"
#include "util/scan/TextBytes.h"
#include "util/scan/Words.h"

namespace rovodivur {
namespace scan {
namespace sse2 {

namespace {

long EscapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    return EscapeCopyWith<ChunkRuns<NoWideBlocks>>(src, n, dst, size);
}

long UnescapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    return UnescapeCopyWith<ChunkRuns<NoWideBlocks>>(src, n, dst, size);
}

bool IsAscii(const unsigned char* p, std::size_t n) {
    __m128i high = _mm_setzero_si128();
    for (; n >= 16; p += 16, n -= 16) high = _mm_or_si128(high, LoadChunk(p));
    return _mm_movemask_epi8(high) == 0 && AsciiWords(p, n);
}

}  // namespace

const char* FindEither(const char* p, const char* end, char a, char b) {
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - p >= 16) {
        const __m128i v = LoadChunk(p);
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
        if (mask) return p + LowestBit(mask);
        p += 16;
    }
    for (; p < end; ++p) {
        if (*p == a || *p == b) return p;
    }
    return end;
}

// Within one block of masks: the n-th separator before the first stop, or how many
// separators the block holds before it (found) when fewer.
inline const char* NthSeparatorInBlock(const char* p, uint64_t seps, uint64_t stops, std::size_t& n,
                                       bool& stopped) {
    stopped = stops != 0;
    if (stopped) seps &= (stops & (0 - stops)) - 1;
    const std::size_t found = CountBits(seps);
    if (found < n) {
        n -= found;
        return nullptr;
    }
    while (--n) seps &= seps - 1;
    return p + LowestBit(seps);
}

const char* FindSeparator(const char* p, const char* end, std::size_t n) {
    if (n == 0) return nullptr;
    bool stopped = false;
    // Whole blocks are counted at once; separators count only before the first CR or NUL, and
    // only the block holding the n-th separator is looked at bit by bit. Long lines are taken
    // 64 bytes at a time, the rest 16.
    while (end - p >= 64) {
        uint64_t seps = 0;
        uint64_t stops = 0;
        for (int i = 0; i < 4; ++i) {
            const ChunkMasks m = LineMasks(LoadChunk(p + 16 * i));
            seps |= static_cast<uint64_t>(m.separators) << (16 * i);
            stops |= static_cast<uint64_t>(m.stops) << (16 * i);
        }
        const char* found = NthSeparatorInBlock(p, seps, stops, n, stopped);
        if (found || stopped) return found;
        p += 64;
    }
    while (end - p >= 16) {
        const ChunkMasks m = LineMasks(LoadChunk(p));
        const char* found = NthSeparatorInBlock(p, m.separators, m.stops, n, stopped);
        if (found || stopped) return found;
        p += 16;
    }
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\0') return nullptr;
        if (*p == kSeparator && --n == 0) return p;
    }
    return nullptr;
}

const char* FindValueEnd(const char* p, const char* end, bool* escaped) {
    unsigned marks = 0;
    while (end - p >= 16) {
        const __m128i v = LoadChunk(p);
        const ChunkMasks m = LineMasks(v);
        const unsigned either = m.separators | m.stops;
        const unsigned escapes = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)))));
        if (either) {
            const unsigned first = either & (0u - either);
            if (!(m.separators & first)) return nullptr;
            *escaped = (marks | (escapes & (first - 1))) != 0;
            return p + LowestBit(first);
        }
        marks |= escapes;
        p += 16;
    }
    bool mark = marks != 0;
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\0') return nullptr;
        if (*p == kSeparator) {
            *escaped = mark;
            return p;
        }
        mark |= static_cast<unsigned char>(*p) == kEscapeMark;
    }
    return nullptr;
}

std::size_t EscapeFreeLength(const unsigned char* p, std::size_t n) {
    std::size_t done = 0;
    for (; n - done >= 16; done += 16) {
        const unsigned mask = EscapableMask(LoadChunk(p + done));
        if (mask) return done + LowestBit(mask);
    }
    for (; done < n; ++done) {
        if (IsEscapable(p[done])) return done;
    }
    return n;
}

const Primitives kPrimitives = {"sse2",        &FindEither,       &FindSeparator,
                                &FindValueEnd, &EscapeFreeLength, &EscapeCopy,
                                &UnescapeCopy, &IsAscii,          &Base64RunByGroups};

}  // namespace sse2
}  // namespace scan
}  // namespace rovodivur

#endif

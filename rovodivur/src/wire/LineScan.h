// Fast byte search over message texts, shared by the legacy message buffer and the IX
// package. A message text is lines of values, each value followed by the separator '|' and
// each line ended by "\r\n", up to the text's NUL; the escape codec guarantees that a value
// holds no separator, CR, LF or NUL, so plain byte search finds the structure.
//
// Every function looks only at bytes in [p, end) (end is the caller's buffer limit), so a text
// without NUL, separator or line end is scanned to the limit and no further.
//
//   FindEitherByte(p, end, a, b)   first byte equal to a or b, or end
//   FindTextEnd(p, end)            the text's NUL, or end
//   FindLineLimit(p, end)          first CR or NUL: where the values of a line stop
//   FindLineEnd(p, end)            the CR of the first "\r\n" before the text's NUL, or null
//   FindSeparatorInLine(p, end, n) the n-th separator (n >= 1) before the line's first CR or
//                                  NUL, or null when the line has fewer
//   FindNextSeparatorInLine(p, end) the same for n = 1, cheaper for the short values that
//                                  end most searches
#ifndef ROVODIVUR_WIRE_LINESCAN_H
#define ROVODIVUR_WIRE_LINESCAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frame/Startup.h"

namespace rovodivur {

inline const char* FindEitherByte(const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == a || *p == b) return p;
    }
    return end;
}

inline const char* FindTextEnd(const char* p, const char* end) {
    if (p >= end) return end;
    const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p));
    return nul ? static_cast<const char*>(nul) : end;
}

inline const char* FindLineLimit(const char* p, const char* end) {
    return FindEitherByte(p, end, '\r', '\0');
}

inline const char* FindLineEnd(const char* p, const char* end) {
    for (;;) {
        const char* cr = FindLineLimit(p, end);
        if (cr == end || *cr == '\0') return nullptr;
        if (end - cr >= 2 && cr[1] == '\n') return cr;
        p = cr + 1;
    }
}

// Bits set in a block mask (no popcnt instruction on the baseline target).
inline unsigned CountMaskBits(uint64_t mask) {
    mask = mask - ((mask >> 1) & 0x5555555555555555ull);
    mask = (mask & 0x3333333333333333ull) + ((mask >> 2) & 0x3333333333333333ull);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((mask * 0x0101010101010101ull) >> 56);
}

#if defined(__SSE2__)
// Separator and stop (CR or NUL) masks of 16 bytes at p.
inline void ScanBlock16(const char* p, unsigned& seps, unsigned& stops) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    seps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(kSeparator))));
    stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
}
#endif

// Within one block of masks: the n-th separator before the first stop, or how many
// separators the block holds before it (found) when fewer.
inline const char* NthSeparatorInBlock(const char* p, uint64_t seps, uint64_t stops, std::size_t& n,
                                       bool& stopped) {
    stopped = stops != 0;
    if (stopped) seps &= (stops & (0 - stops)) - 1;
    const std::size_t found = CountMaskBits(seps);
    if (found < n) {
        n -= found;
        return nullptr;
    }
    while (--n) seps &= seps - 1;
    return p + __builtin_ctzll(seps);
}

inline const char* FindSeparatorInLine(const char* p, const char* end, std::size_t n) {
    if (n == 0) return nullptr;
    bool stopped = false;
#if defined(__SSE2__)
    // Whole blocks are counted at once; separators count only before the first CR or NUL, and
    // only the block holding the n-th separator is looked at bit by bit. Long lines are taken
    // 64 bytes at a time, the rest 16.
    while (end - p >= 64) {
        uint64_t seps = 0;
        uint64_t stops = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned s16 = 0;
            unsigned t16 = 0;
            ScanBlock16(p + 16 * i, s16, t16);
            seps |= static_cast<uint64_t>(s16) << (16 * i);
            stops |= static_cast<uint64_t>(t16) << (16 * i);
        }
        const char* found = NthSeparatorInBlock(p, seps, stops, n, stopped);
        if (found || stopped) return found;
        p += 64;
    }
    while (end - p >= 16) {
        unsigned seps = 0;
        unsigned stops = 0;
        ScanBlock16(p, seps, stops);
        const char* found = NthSeparatorInBlock(p, seps, stops, n, stopped);
        if (found || stopped) return found;
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\0') return nullptr;
        if (*p == kSeparator && --n == 0) return p;
    }
    return nullptr;
}

inline const char* FindNextSeparatorInLine(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        unsigned seps = 0;
        unsigned stops = 0;
        ScanBlock16(p, seps, stops);
        const unsigned either = seps | stops;
        if (either) {
            const unsigned first = either & (0u - either);
            return (seps & first) ? p + __builtin_ctz(first) : nullptr;
        }
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\0') return nullptr;
        if (*p == kSeparator) return p;
    }
    return nullptr;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_LINESCAN_H

// The scanning kernel: the few byte loops that every message value passes through, for the
// codecs and both message generations. Each primitive has a portable scalar version (the
// reference) and versions for instruction sets (SSE2, AVX2), one folder per set with the same
// names. The processor is looked at once, at load (SelectScanVersions, load-time step 1), and
// the best versions it runs are chosen then; until that step the baseline of the build runs.
// A build with ROVODIVUR_SCALAR_KERNEL holds the scalar versions only.
//
// Every primitive reads only inside the bounds it is given; byte classes hold for either
// signedness of char.
#ifndef ROVODIVUR_UTIL_SCAN_SCAN_H
#define ROVODIVUR_UTIL_SCAN_SCAN_H

#include <cstddef>

#include "util/scan/EscapeLoops.h"
#include "util/scan/Words.h"

namespace rovodivur {
namespace scan {

// One full set of the primitives, as one instruction-set folder provides it.
struct Primitives {
    const char* name;
    // The first byte of [p, end) equal to a or b, or end.
    const char* (*findEither)(const char* p, const char* end, char a, char b);
    // The n-th separator (n >= 1) of [p, end) before the first CR or NUL, or null when there
    // are fewer.
    const char* (*findSeparator)(const char* p, const char* end, std::size_t n);
    // The first separator of [p, end) before the first CR or NUL, or null; *escaped tells
    // whether an escape mark stands in front of it (only set when a separator is found).
    const char* (*findValueEnd)(const char* p, const char* end, bool* escaped);
    // The number of bytes in front of the first escapable byte of [p, p + n), or n.
    std::size_t (*escapeFreeLength)(const unsigned char* p, std::size_t n);
    // Escapes the n bytes at src into dst (size >= 1 bytes) and NUL-terminates it; returns the
    // escaped length, or -1 when it and its NUL do not fit (what was written stays).
    long (*escapeCopy)(const unsigned char* src, std::size_t n, unsigned char* dst,
                       std::size_t size);
    // Unescapes the n >= 1 bytes at src into dst (size >= 1 bytes), no NUL; returns the
    // length, or -1 for an invalid escape or when it does not fit. dst may equal src.
    long (*unescapeCopy)(const unsigned char* src, std::size_t n, unsigned char* dst,
                         std::size_t size);
    // True when none of the n bytes at p is above 0x7F.
    bool (*isAscii)(const unsigned char* p, std::size_t n);
    // Decodes whole Base64 groups from s while every character is in the alphabet (no '=')
    // and room holds their bytes; returns the characters taken, a multiple of 4. It may stop
    // early; a caller goes on group by group.
    std::size_t (*base64Run)(const unsigned char* s, std::size_t chars, unsigned char* d,
                             std::size_t room);
};

// The line scans have one version per build: no instruction set beyond the baseline pays for
// values this short, so they are called directly (and inlined across files by the
// link-time optimiser), not through the table.
#define ROVODIVUR_SCAN_LINE_SCANS                                             \
    const char* FindEither(const char* p, const char* end, char a, char b);   \
    const char* FindSeparator(const char* p, const char* end, std::size_t n); \
    const char* FindValueEnd(const char* p, const char* end, bool* escaped);  \
    std::size_t EscapeFreeLength(const unsigned char* p, std::size_t n);

namespace scalar {
extern const Primitives kPrimitives;
ROVODIVUR_SCAN_LINE_SCANS
}  // namespace scalar
namespace sse2 {
extern const Primitives kPrimitives;
ROVODIVUR_SCAN_LINE_SCANS
}  // namespace sse2
namespace avx2 {
extern const Primitives kPrimitives;
}

#if !defined(ROVODIVUR_SCALAR_KERNEL) && defined(__SSE2__)
namespace baseline = sse2;
#else
namespace baseline = scalar;
#endif

// The versions in use: the build's baseline from the start (an address, so fixed before any
// code runs), set once by SelectScanVersions.
extern const Primitives* g_chosen;

// Looks at the processor and chooses the best versions it runs; load-time step 1.
void SelectScanVersions();

// Every set of versions this build holds and this processor runs, the scalar one first; for
// the tests that compare each with the scalar reference.
std::size_t RunnableVersions(const Primitives* out[], std::size_t room);

using baseline::EscapeFreeLength;
using baseline::FindEither;
using baseline::FindSeparator;
using baseline::FindValueEnd;

// Short values, most of those written and read, are escaped and unescaped here with word
// tests (the same code every version runs for them); longer ones go to the chosen version.
inline long EscapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst,
                       std::size_t size) {
    if (n < kShortValue && size > 2 * n) {
        const std::size_t out = EscapeShort(src, n, dst);
        dst[out] = '\0';
        return static_cast<long>(out);
    }
    return g_chosen->escapeCopy(src, n, dst, size);
}
inline long UnescapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst,
                         std::size_t size) {
    if (n < kShortValue && size >= n) return UnescapeShort(src, n, dst);
    return g_chosen->unescapeCopy(src, n, dst, size);
}
// Short texts are tested here in words; longer ones by the chosen version.
inline bool IsAscii(const unsigned char* p, std::size_t n) {
    constexpr std::size_t kShortText = 32;
    return n < kShortText ? AsciiWords(p, n) : g_chosen->isAscii(p, n);
}
inline std::size_t Base64Run(const unsigned char* s, std::size_t chars, unsigned char* d,
                             std::size_t room) {
    return g_chosen->base64Run(s, chars, d, room);
}

}  // namespace scan
}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_SCAN_SCAN_H

// The scalar versions: the reference of every other version, and all of the kernel on a
// processor (or in a build) without vector instructions. They look at eight bytes at a time
// with word tests (util/scan/Words.h) and at the rest byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/scan/Base64Groups.h"
#include "util/scan/EscapeLoops.h"
#include "util/scan/Scan.h"
#include "util/scan/TextBytes.h"
#include "util/scan/Words.h"

namespace rovodivur {
namespace scan {
namespace scalar {

namespace {

constexpr std::size_t kWord = sizeof(uint64_t);

// CR and NUL both end a line scan, even when the given range runs on past them.
inline bool IsStop(unsigned char c) {
    return c == '\r' || c == '\0';
}

// Run copiers of eight bytes at a time.
struct WordRuns {
    static constexpr std::size_t kChunk = kWord;

    // Stops at the first marked byte or when input or room has fewer than eight bytes left, so the
    // returned count alone does not tell which; a short tail stays uncopied.
    template <class Marked>
    static std::size_t Copy(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                            std::size_t dstLeft) {
        std::size_t done = 0;
        // done grows only by a word that fitted both sides, so neither unsigned subtraction can
        // wrap.
        while (srcLeft - done >= kWord && dstLeft - done >= kWord) {
            uint64_t v;
            std::memcpy(&v, src + done, kWord);
            const uint64_t marks = Marked::In(LoadWord64(src + done));
            if (marks) {
                // Only the bytes before the mark are written: with the first mark at byte 3, three
                // bytes are copied and done + 3 is returned.
                const std::size_t run = FirstMarkedByte(marks);
                std::memmove(dst + done, src + done, run);
                return done + run;
            }
            std::memcpy(dst + done, &v, kWord);
            done += kWord;
        }
        return done;
    }
    // The unnamed last argument is the whole-store limit that ChunkRuns uses; it is not needed
    // here, since a marked word never stores bytes past its run.
    static std::size_t CopyEscapeFree(const unsigned char* src, std::size_t srcLeft,
                                      unsigned char* dst, std::size_t dstLeft, std::size_t) {
        return Copy<EscapableWords>(src, srcLeft, dst, dstLeft);
    }
    static std::size_t CopyBackslashFree(const unsigned char* src, std::size_t srcLeft,
                                         unsigned char* dst, std::size_t dstLeft, std::size_t) {
        return Copy<BackslashWords>(src, srcLeft, dst, dstLeft);
    }
};

long EscapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    return EscapeCopyWith<WordRuns>(src, n, dst, size);
}

long UnescapeCopy(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    return UnescapeCopyWith<WordRuns>(src, n, dst, size);
}

bool IsAscii(const unsigned char* p, std::size_t n) {
    return AsciiWords(p, n);
}

}  // namespace

// Returns end when neither byte occurs, unlike the two finders below, which return null.
const char* FindEither(const char* p, const char* end, char a, char b) {
    const unsigned char ua = static_cast<unsigned char>(a);
    const unsigned char ub = static_cast<unsigned char>(b);
    // The cast keeps the comparison signed, and comparing the distance avoids forming a pointer
    // past end.
    for (; end - p >= static_cast<std::ptrdiff_t>(kWord); p += kWord) {
        const uint64_t v = LoadWord64(p);
        const uint64_t marks = BytesEqual(v, ua) | BytesEqual(v, ub);
        if (marks) return p + FirstMarkedByte(marks);
    }
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ua || c == ub) return p;
    }
    return end;
}

// n counts from 1: with separators at offsets 1 and 3, n = 2 gives p + 3. A CR or NUL met first
// gives null.
const char* FindSeparator(const char* p, const char* end, std::size_t n) {
    if (n == 0) return nullptr;
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsStop(c)) return nullptr;
        if (c == static_cast<unsigned char>(kSeparator) && --n == 0) return p;
    }
    return nullptr;
}

// Sets *escaped only when a separator is found; on null the caller's value is left as it was.
const char* FindValueEnd(const char* p, const char* end, bool* escaped) {
    bool mark = false;
    for (; end - p >= static_cast<std::ptrdiff_t>(kWord); p += kWord) {
        const uint64_t v = LoadWord64(p);
        const uint64_t marks = SeparatorOrStopBytes(v);
        if (marks) {
            const std::size_t at = FirstMarkedByte(marks);
            // Only bytes before the hit count, as a backslash behind the separator belongs to the
            // next value. With at = 3, bytes 0 to 2 are checked.
            for (std::size_t k = 0; k < at; ++k)
                mark |= static_cast<unsigned char>(p[k]) == kEscapeMark;
            // The first hit is a CR or NUL, so no separator ends this value.
            if (p[at] != kSeparator) return nullptr;
            *escaped = mark;
            return p + at;
        }
        // No separator or stop in this word, so all eight bytes belong to the value.
        mark |= BytesEqual(v, kEscapeMark) != 0;
    }
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsStop(c)) return nullptr;
        if (c == static_cast<unsigned char>(kSeparator)) {
            *escaped = mark;
            return p;
        }
        mark |= c == kEscapeMark;
    }
    return nullptr;
}

// Returns the index of the first byte needing an escape, or n if there is none. For n = 20, words
// cover bytes 0 to 15 and the byte loop 16 to 19.
std::size_t EscapeFreeLength(const unsigned char* p, std::size_t n) {
    std::size_t done = 0;
    for (; n - done >= kWord; done += kWord) {
        const uint64_t marks = EscapableBytes(LoadWord64(p + done));
        if (marks) return done + FirstMarkedByte(marks);
    }
    for (; done < n; ++done) {
        if (IsEscapable(p[done])) return done;
    }
    return n;
}

// Entries are positional, and every one is filled here, unlike the AVX2 table with its null line
// scans.
const Primitives kPrimitives = {"scalar",      &FindEither,       &FindSeparator,
                                &FindValueEnd, &EscapeFreeLength, &EscapeCopy,
                                &UnescapeCopy, &IsAscii,          &Base64RunByGroups};

}  // namespace scalar
}  // namespace scan
}  // namespace rovodivur

// The escape and unescape loops, written once for every version of the kernel. A version
// supplies its run copiers (Runs): each copies the bytes in front of the first byte that needs
// work and returns their number, stopping early (possibly at 0) where fewer than Runs::kChunk
// bytes of input or of room remain. In front of a marked byte a copier may store a whole
// chunk when at least wholeStoreLeft input bytes remain: the caller's output then covers those
// bytes anyway. The output never runs ahead of the input, so src may equal dst.
//
//   static std::size_t CopyEscapeFree(src, srcLeft, dst, dstLeft, wholeStoreLeft)
//   static std::size_t CopyBackslashFree(src, srcLeft, dst, dstLeft, wholeStoreLeft)
//
// Included by the version folders, and by Scan.h for the short values every version shares.
#ifndef ROVODIVUR_UTIL_SCAN_ESCAPELOOPS_H
#define ROVODIVUR_UTIL_SCAN_ESCAPELOOPS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/scan/TextBytes.h"
#include "util/scan/Words.h"

namespace rovodivur {
namespace scan {

// No escape letter / not a valid letter.
constexpr unsigned char kNoEscape = 0xFF;

struct EscapeTables {
    unsigned char encode[256];  // byte -> letter
    unsigned char decode[256];  // letter -> byte
    constexpr EscapeTables() : encode(), decode() {
        for (int b = 0; b < 256; ++b) encode[b] = decode[b] = kNoEscape;
        for (int b = 0; b < 16; ++b) encode[b] = static_cast<unsigned char>(kControlLetters[b]);
        encode[kEscapeMark] = kEscapeMark;
        encode[static_cast<unsigned char>(kSeparator)] = kSeparatorLetter;
        for (int b = 0; b < 256; ++b) {
            if (encode[b] != kNoEscape) decode[encode[b]] = static_cast<unsigned char>(b);
        }
    }
};
constexpr EscapeTables kEscapeTables;

// Values shorter than this take the short paths below: one to two overlapping words.
constexpr std::size_t kShortValue = 16;

struct EscapableWords {
    template <class Word>
    static Word In(Word v) {
        return EscapableBytes<Word>(v);
    }
};

struct BackslashWords {
    template <class Word>
    static Word In(Word v) {
        return BytesEqual<Word>(v, kEscapeMark);
    }
};

// Copies a value of one to two words (overlapping when shorter) when neither holds a byte
// that Marked finds; both are loaded before either is stored, so dst may equal src.
template <class Word, class Marked>
inline bool CopyCleanWords(const unsigned char* src, std::size_t n, unsigned char* dst) {
    Word head;
    Word tail;
    std::memcpy(&head, src, sizeof head);
    std::memcpy(&tail, src + n - sizeof tail, sizeof tail);
    if (Marked::In(head) | Marked::In(tail)) return false;
    std::memcpy(dst, &head, sizeof head);
    std::memcpy(dst + n - sizeof tail, &tail, sizeof tail);
    return true;
}

// A clean value of 4 to 15 bytes copied as words; false when it is shorter or needs work.
template <class Marked>
inline bool CopyCleanShort(const unsigned char* src, std::size_t n, unsigned char* dst) {
    if (n >= 8) return CopyCleanWords<uint64_t, Marked>(src, n, dst);
    return n >= 4 && CopyCleanWords<uint32_t, Marked>(src, n, dst);
}

// Escapes a short value into room for every byte escaped, checked by the caller.
inline std::size_t EscapeShort(const unsigned char* src, std::size_t n, unsigned char* dst) {
    if (CopyCleanShort<EscapableWords>(src, n, dst)) return n;
    std::size_t out = 0;
    for (std::size_t in = 0; in < n; ++in) {
        const unsigned char c = src[in];
        const unsigned char letter = kEscapeTables.encode[c];
        if (letter == kNoEscape) {
            dst[out++] = c;
        } else {
            dst[out++] = kEscapeMark;
            dst[out++] = letter;
        }
    }
    return out;
}

// Unescapes a short value into room for all of it, checked by the caller; -1 for an invalid
// escape. In place the output never runs ahead of the input.
inline long UnescapeShort(const unsigned char* src, std::size_t n, unsigned char* dst) {
    if (CopyCleanShort<BackslashWords>(src, n, dst)) return static_cast<long>(n);
    std::size_t out = 0;
    for (std::size_t in = 0; in < n; ++in) {
        const unsigned char c = src[in];
        if (c != kEscapeMark) {
            dst[out++] = c;
            continue;
        }
        // A backslash in the last position has no letter inside the text: invalid.
        if (n - in < 2) return -1;
        const unsigned char decoded = kEscapeTables.decode[src[++in]];
        if (decoded == kNoEscape) return -1;
        dst[out++] = decoded;
    }
    return static_cast<long>(out);
}

template <class Runs>
long EscapeCopyWith(const unsigned char* src, std::size_t n, unsigned char* dst, std::size_t size) {
    if (n < kShortValue && size > 2 * n) {
        const std::size_t out = EscapeShort(src, n, dst);
        dst[out] = '\0';
        return static_cast<long>(out);
    }
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < n) {
        // Every input byte gives at least one output byte, so the output from here on covers
        // at least the next chunk whenever a chunk of input remains.
        const std::size_t run =
            Runs::CopyEscapeFree(src + in, n - in, dst + out, size - out, Runs::kChunk);
        in += run;
        out += run;
        if (in == n) break;
        const unsigned char c = src[in++];
        const unsigned char letter = kEscapeTables.encode[c];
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
    return static_cast<long>(out);
}

template <class Runs>
long UnescapeCopyWith(const unsigned char* src, std::size_t n, unsigned char* dst,
                      std::size_t size) {
    if (n < kShortValue && size >= n) return UnescapeShort(src, n, dst);
    std::size_t in = 0;
    std::size_t out = 0;
    // Two input bytes give at least one output byte, so two chunks of remaining input mean a
    // chunk more of output. In place (or overlapping), a whole-chunk store could overwrite
    // input not yet read: never then.
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(src);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(dst);
    const bool apart = to + size <= from || from + n <= to;
    const std::size_t wholeStoreLeft = apart ? 2 * Runs::kChunk : static_cast<std::size_t>(-1);

    while (in < n) {
        const std::size_t run =
            Runs::CopyBackslashFree(src + in, n - in, dst + out, size - out, wholeStoreLeft);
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
        const unsigned char decoded = kEscapeTables.decode[src[in + 1]];
        if (decoded == kNoEscape) return -1;
        dst[out++] = decoded;
        in += 2;
    }
    return static_cast<long>(out);
}

}  // namespace scan
}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_SCAN_ESCAPELOOPS_H

// Byte tests on whole machine words ("SWAR"), the scanning kernel's portable means and the
// short-value paths of every version. Words are loaded in little-endian order
// (util/ByteOrder.h), so byte i of the text is byte i of the word on every processor and the
// lowest marked byte is the first one in the text.
#ifndef ROVODIVUR_UTIL_SCAN_WORDS_H
#define ROVODIVUR_UTIL_SCAN_WORDS_H

#include <cstddef>
#include <cstdint>

#include "util/ByteOrder.h"
#include "util/scan/TextBytes.h"

namespace rovodivur {
namespace scan {

// Word(~0) / 255 has every byte 1.
template <class Word>
constexpr Word EveryByte(unsigned char b) {
    return static_cast<Word>(Word(~Word(0)) / 255 * b);
}

// The zero-byte test: the high bit of byte i is set when byte i of v is zero. Borrows give
// false marks only above a true one, so the lowest mark (and whether there is one) is exact.
template <class Word>
constexpr Word ZeroBytes(Word v) {
    return static_cast<Word>((v - EveryByte<Word>(1)) & ~v & EveryByte<Word>(0x80));
}

// Marks bytes equal to b, exact up to the lowest as above.
template <class Word>
constexpr Word BytesEqual(Word v, unsigned char b) {
    return ZeroBytes<Word>(static_cast<Word>(v ^ EveryByte<Word>(b)));
}

// Marks bytes below 0x10, exact up to the lowest.
template <class Word>
constexpr Word BytesBelow16(Word v) {
    return static_cast<Word>((v - EveryByte<Word>(0x10)) & ~v & EveryByte<Word>(0x80));
}

// Marks escapable bytes (below 0x10, the escape mark, the separator), exact up to the lowest.
template <class Word>
constexpr Word EscapableBytes(Word v) {
    return static_cast<Word>(BytesBelow16<Word>(v) |
                             BytesEqual<Word>(static_cast<Word>(v | EveryByte<Word>(0x20)),
                                              static_cast<unsigned char>(kSeparator)));
}

// Marks the separator, CR and NUL, exact up to the lowest.
inline uint64_t SeparatorOrStopBytes(uint64_t v) {
    return BytesEqual(v, static_cast<unsigned char>(kSeparator)) | BytesEqual(v, '\r') |
           ZeroBytes(v);
}

inline uint64_t LoadWord64(const void* p) {
    return DecodeFixed64(p);
}

inline uint32_t LoadWord32(const void* p) {
    return DecodeFixed32(p);
}

// Index of the lowest set bit; v is not zero.
inline unsigned LowestBit(uint64_t v) {
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(v));
#else
    unsigned n = 0;
    for (; !(v & 1); v >>= 1) ++n;
    return n;
#endif
}

// Index of the first marked byte of a mask from the tests above; mask is not zero.
inline std::size_t FirstMarkedByte(uint64_t mask) {
    return LowestBit(mask) / 8;
}

// True when none of the n bytes at p is above 0x7F: whole words, the last one overlapping
// the one before, so a short text takes one or two loads.
inline bool AsciiWords(const unsigned char* p, std::size_t n) {
    constexpr uint64_t kHigh = EveryByte<uint64_t>(0x80);
    if (n >= 8) {
        uint64_t high = 0;
        std::size_t i = 0;
        for (; n - i > 8; i += 8) high |= LoadWord64(p + i);
        return ((high | LoadWord64(p + n - 8)) & kHigh) == 0;
    }
    if (n >= 4) return ((LoadWord32(p) | LoadWord32(p + n - 4)) & 0x80808080u) == 0;
    unsigned high = 0;
    for (std::size_t i = 0; i < n; ++i) high |= p[i];
    return (high & 0x80) == 0;
}

// Bits set in v, without a popcount instruction (not in the baseline of every target).
inline unsigned CountBits(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((v * 0x0101010101010101ull) >> 56);
}

}  // namespace scan
}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_SCAN_WORDS_H

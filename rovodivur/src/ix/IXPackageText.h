// Small text helpers of the IX package: names compared the way peers write them (ASCII
// letters without regard to case; bytes of Chinese texts compare exactly), and numbers read
// from header tokens and field tag columns the way atol reads them.
#ifndef ROVODIVUR_IX_IXPACKAGETEXT_H
#define ROVODIVUR_IX_IXPACKAGETEXT_H

#include <cstddef>
#include <cstdlib>

namespace rovodivur {

inline unsigned char AsciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Equality of two NUL-terminated texts, ASCII letters compared without regard to case. The
// result does not depend on the process locale.
inline bool EqualNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char ca = AsciiLower(static_cast<unsigned char>(*a));
        const unsigned char cb = AsciiLower(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

// The same for the first n bytes of a (which holds no NUL) against the whole of b.
inline bool EqualNoCase(const char* a, std::size_t n, const char* b) {
    for (std::size_t i = 0; i < n; ++i, ++b) {
        if (*b == 0 || AsciiLower(static_cast<unsigned char>(a[i])) !=
                           AsciiLower(static_cast<unsigned char>(*b)))
            return false;
    }
    return *b == 0;
}

// Leading white space, an optional sign and decimal digits up to the first other character;
// 0 when there are none. The number is read in 64 bits, saturating beyond them, and cut to
// long (its low 32 bits where long has 32), so that callers cutting the result to the width
// they store get the same on every platform ("STRUCT=1234567890123" is structure 0x04CB).
inline long ReadDecimal(const char* psz) {
    return static_cast<long>(static_cast<unsigned long>(std::strtoll(psz, nullptr, 10)));
}

// The same text as a value of its own (item and summary numbers): beyond the range of long
// it saturates, so that a 64-bit peer's large number reads as LONG_MAX or LONG_MIN where long
// has 32 bits, never as its low bits.
inline long ReadLong(const char* psz) {
    return std::strtol(psz, nullptr, 10);
}

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXPACKAGETEXT_H

// Small text helpers of the IX package: names compared the way peers write them (ASCII
// letters without regard to case; bytes of Chinese texts compare exactly). Numbers are read
// with wire/NumberText.h.
#ifndef ROVODIVUR_IX_IXPACKAGETEXT_H
#define ROVODIVUR_IX_IXPACKAGETEXT_H

#include <cstddef>

#include "wire/NumberText.h"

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

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXPACKAGETEXT_H

// The one decimal reader of the library, for message texts and dictionary files alike: what
// atol accepts (leading white space, an optional sign, decimal digits up to the first other
// character; no digits gives 0), read in 64 bits and saturating beyond them as a 64-bit
// strtoll does, so that every C runtime and every width of long reads the same.
#ifndef ROVODIVUR_UTIL_DECIMALTEXT_H
#define ROVODIVUR_UTIL_DECIMALTEXT_H

#include <cstdint>

namespace rovodivur {

namespace decimal_detail {

inline bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads from p while more(p) holds.
template <class More>
int64_t Read(const char* p, More more) {
    while (more(p) && IsCSpace(*p)) ++p;
    bool negative = false;
    if (more(p) && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // The magnitude in 64 bits, unsigned so that no intermediate step can overflow.
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : INT64_MAX;
    uint64_t value = 0;
    for (; more(p) && *p >= '0' && *p <= '9'; ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    // Two's complement of the magnitude.
    return static_cast<int64_t>(negative ? 0 - value : value);
}

}  // namespace decimal_detail

// The number at the start of the NUL-terminated text psz.
inline int64_t ReadDecimal64(const char* psz) {
    return decimal_detail::Read(psz, [](const char*) { return true; });
}

// The number at the start of [p, end); nothing past end is read.
inline int64_t ReadDecimal64(const char* p, const char* end) {
    return decimal_detail::Read(p, [end](const char* q) { return q < end; });
}

// A 64-bit number cut to long: its low 32 bits where long has 32, so that callers cutting the
// result to the width they store get the same on every platform.
inline long LowBitsToLong(int64_t v) {
    return static_cast<long>(static_cast<unsigned long>(static_cast<uint64_t>(v)));
}

}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_DECIMALTEXT_H

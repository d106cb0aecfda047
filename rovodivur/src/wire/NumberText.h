// Numbers read from message texts (header tokens, field tag columns, values, return lines)
// the way atol reads them: leading white space, an optional sign and decimal digits up to the
// first other character, 0 when there are none. atol leaves numbers beyond the range of long
// undefined, and the C runtimes differ there (one saturates, another keeps the low bits), so
// both message generations read through these two, which give the same on every platform;
// both are the library's one decimal reader (util/DecimalText.h).
#ifndef ROVODIVUR_WIRE_NUMBERTEXT_H
#define ROVODIVUR_WIRE_NUMBERTEXT_H

#include <climits>
#include <cstdint>

#include "util/DecimalText.h"

namespace rovodivur {

// Leading white space, an optional sign and decimal digits up to the first other character;
// 0 when there are none. The number is read in 64 bits, saturating beyond them, and cut to
// long (its low 32 bits where long has 32), so that callers cutting the result to the width
// they store get the same on every platform ("STRUCT=1234567890123" is structure 0x04CB).
inline long ReadDecimal(const char* psz) {
    return LowBitsToLong(ReadDecimal64(psz));
}

// The same text as a value of its own (item and summary numbers): beyond the range of long
// it saturates, so that a 64-bit peer's large number reads as LONG_MAX or LONG_MIN where long
// has 32 bits, never as its low bits.
inline long ReadLong(const char* psz) {
    const int64_t v = ReadDecimal64(psz);
    return v > LONG_MAX ? LONG_MAX : v < LONG_MIN ? LONG_MIN : static_cast<long>(v);
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_NUMBERTEXT_H

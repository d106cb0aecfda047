// The texts that typed items travel as: a flag as "%u" of its 8 bits, a long as its signed
// decimal, a 4X value as its digits. Writers format into these areas; readers parse back.
#ifndef ROVODIVUR_IX_IXPACKAGEITEMTEXT_H
#define ROVODIVUR_IX_IXPACKAGEITEMTEXT_H

#include <cstdio>

#include "codecs/Escape.h"
#include "ix/IXPackageLimits.h"
#include "ix/IXPackageText.h"

namespace rovodivur {

struct FlagText {
    explicit FlagText(unsigned char c) { std::snprintf(sz, sizeof(sz), "%u", c); }
    char sz[kIXNumberArea];
};

struct LongText {
    explicit LongText(long l) { std::snprintf(sz, sizeof(sz), "%ld", l); }
    char sz[kIXNumberArea];
};

struct Digits4XText {
    explicit Digits4XText(const char* psz) { Encode4X(psz, sz, sizeof(sz)); }
    char sz[kIX4XArea];
};

// Readers of typed items over a text reader read(area, size) that returns null on failure.
template <class ReadText>
unsigned char FlagFromText(ReadText read) {
    char sz[kIXNumberArea];
    if (!read(sz, static_cast<unsigned short>(sizeof(sz)))) return 255;
    return static_cast<unsigned char>(ReadDecimal(sz));
}

template <class ReadText>
long LongFromText(ReadText read) {
    char sz[kIXNumberArea];
    if (!read(sz, static_cast<unsigned short>(sizeof(sz)))) return -1;
    return ReadLong(sz);
}

// An unreadable value decodes as the empty text.
template <class ReadText>
const char* TextFrom4X(ReadText read, char* pBuf, unsigned short nSize) {
    char sz[kIX4XArea];
    if (!read(sz, static_cast<unsigned short>(sizeof(sz)))) sz[0] = 0;
    return Decode4X(sz, pBuf, nSize);
}

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXPACKAGEITEMTEXT_H

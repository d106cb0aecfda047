// The escape codec and the 4X digit codec for single values inside message texts.
//
// Escaping turns the separator '|', the backslash and the control bytes 0x00..0x0F into
// two-byte escapes, so that an escaped value never contains a separator, CR, LF or NUL. Both
// message generations escape every value they write and unescape every value they read.
//
// 4X turns a text into three decimal digits per byte, each digit shifted by a fixed offset
// (k4XDigitOffsets); peers that exchange 4X values must use the same offsets.
//
// All four functions are reentrant and never touch bytes outside the given lengths and sizes.
#ifndef ROVODIVUR_CODECS_ESCAPE_H
#define ROVODIVUR_CODECS_ESCAPE_H

#include "util/scan/TextBytes.h"

namespace rovodivur {

// Offsets added (mod 10) to the hundreds, tens and units digit of each byte by 4X.
constexpr unsigned char k4XDigitOffsets[3] = {3, 7, 5};

// Escapes dwSrcLen bytes of pSrc into pszDst (nDstSize bytes) and NUL-terminates it.
// Returns the escaped length without the NUL, or -1 when the text and its NUL do not fit
// (what was written so far stays). 2 * dwSrcLen + 1 bytes always suffice.
int EscapeEncode(const void* pSrc, unsigned long dwSrcLen, char* pszDst, int nDstSize);

// Unescapes nSrcLen bytes of pszSrc into pDst (nDstSize bytes); no NUL is written. Returns
// the decoded length, 0 when nSrcLen is below 1, or -1 for an invalid escape (a backslash in
// the last position included) or when the output does not fit. pDst may equal pszSrc.
int EscapeDecode(const char* pszSrc, int nSrcLen, void* pDst, int nDstSize);

// Encodes the NUL-terminated pszSrc as digits into pszDst (wDstSize bytes), cut to what fits,
// always NUL-terminated when wDstSize is at least 1. Returns pszDst.
char* Encode4X(const char* pszSrc, char* pszDst, unsigned short wDstSize);

// Decodes the NUL-terminated digit text pszSrc into pszDst (wDstSize bytes), cut to what
// fits, always NUL-terminated when wDstSize is at least 1. Decoding stops at a final group of
// fewer than three digits and at any group holding a non-digit. Returns pszDst.
char* Decode4X(const char* pszSrc, char* pszDst, unsigned short wDstSize);

}  // namespace rovodivur

#endif  // ROVODIVUR_CODECS_ESCAPE_H

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks) for binary values carried
// in message texts: encrypted fields, structure field lists, nested messages.
//
// The decoder is strict where a lenient one would guess: a character outside the alphabet,
// a NUL, a '=' anywhere but in the padding positions of its group, or an incomplete last
// group makes the whole text malformed (-1). A padded group may be followed by more groups.
// Neither function reads or writes outside the given lengths and sizes; both are reentrant
// and read only constant tables.
#ifndef ROVODIVUR_CODECS_BASE64_H
#define ROVODIVUR_CODECS_BASE64_H

namespace rovodivur {

// Encodes dwSrcLen bytes of pSrc into pszDst (nDstSize bytes) and NUL-terminates it. Returns
// the number of characters without the NUL, or -1 when they and the NUL do not fit (part of
// the text may have been written). 4 * ceil(dwSrcLen / 3) + 1 bytes suffice.
int Base64Encode(const void* pSrc, unsigned long dwSrcLen, char* pszDst, int nDstSize);

// Decodes nSrcLen characters of pszSrc into pDst (nDstSize bytes); no NUL is written.
// Returns the number of bytes, 0 when nSrcLen is below 1, or -1 for malformed text or when
// the output does not fit (part of the output may have been written).
int Base64Decode(const char* pszSrc, int nSrcLen, void* pDst, int nDstSize);

}  // namespace rovodivur

#endif  // ROVODIVUR_CODECS_BASE64_H

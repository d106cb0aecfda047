// Conversion of Chinese texts between code page 936 (GBK, simplified) and code page 950
// (Big5, traditional): both the encoding and the script change. Each character maps to one
// character; one that the target lacks becomes "?".
//
// The converters walk lookup tables built once, thread-safely, on first use; a conversion
// calls no platform service and allocates nothing unless it is done in place on a text that
// grows past 4096 bytes.
#ifndef ROVODIVUR_CODECS_CODEPAGE_H
#define ROVODIVUR_CODECS_CODEPAGE_H

namespace rovodivur {

constexpr unsigned int kGbkCodePage = 936;
constexpr unsigned int kBig5CodePage = 950;

// Both converters: nSrcLen is the source length in bytes, or -1 for a NUL-terminated
// source; nDstSize the destination's capacity, or negative for the source's size (its
// length, plus 1 when nSrcLen is -1). pszDst may equal pszSrc. Returns the bytes written
// without the NUL; a result that does not fit gives 0 and an empty destination. The NUL: for
// nSrcLen -1 always written (a full result loses its last byte to it); otherwise written when
// there is room after the result.
int ConvertGBToBig5(const char* pszSrc, int nSrcLen, char* pszDst, int nDstSize);
int ConvertBig5ToGB(const char* pszSrc, int nSrcLen, char* pszDst, int nDstSize);

// The signature of both converters.
typedef int (*CodePageConverter)(const char* pszSrc, int nSrcLen, char* pszDst, int nDstSize);

// The pair rule: the converter for data and user code pages uData and uUser, toward the user
// code page when bToUser is non-zero; null for every pair but 936/950 and 950/936, whose
// texts pass unchanged.
CodePageConverter SelectCodePageConverter(unsigned int uData, unsigned int uUser, int bToUser);

// True when the pair rule leaves every ASCII byte as it is (the pair does not convert, or its
// table maps ASCII to itself), so that an all-ASCII text needs no conversion.
bool CodePagePairKeepsAscii(unsigned int uData, unsigned int uUser, int bToUser);

// The message pipelines' in-place conversion: the converter of the pair rule called as
// (pBuf, nLen, pBuf, nSize), nLen unchanged for a pair that does not convert. Unlike the
// converters, which answer 0 then, it tells a work buffer that could not be had apart from
// a result that does not fit: kConvertNoWorkBuffer, so that a value is refused rather than
// silently stored or read as empty.
constexpr int kConvertNoWorkBuffer = -1;
int ConvertInPlaceByPairRule(char* pBuf, int nLen, int nSize, unsigned int uData,
                             unsigned int uUser, int bToUser);

// Converts the NUL-terminated text in a field of nSize bytes in place, by the pair rule. A
// result that fills the whole field loses its last byte to the NUL; one that does not fit
// leaves the field empty. A field without a NUL is taken as nSize bytes of text.
void ConvertFieldCodePage(char* pszText, int nSize, unsigned int uData, unsigned int uUser,
                          int bToUser);

}  // namespace rovodivur

#endif  // ROVODIVUR_CODECS_CODEPAGE_H

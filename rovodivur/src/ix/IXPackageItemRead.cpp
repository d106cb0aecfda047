// Reading items of a received package, by external index, field ID or key, from the current
// line or from the line that starts at a given offset. Reads never change the text; a value
// that is absent or does not decode reads as absent without an error code.
#include <cstring>

#include "IXCommon.h"
#include "ix/IXPackageItemText.h"
#include "ix/IXPackageLimits.h"
#include "util/Attributes.h"
#include "wire/ErrorTexts.h"

using namespace rovodivur;

namespace {

// A text read: the binary read with room for the NUL, which is written after the bytes.
template <class ReadBinary>
const char* ReadAsText(char* pBuf, unsigned short nSize, ReadBinary read) {
    unsigned short wLen = 0;
    if (!read(reinterpret_cast<unsigned char*>(pBuf), static_cast<unsigned short>(nSize - 1),
              &wLen)) {
        // A read that failed half-way may have written part of a value: the caller gets an
        // empty text with the null, as documented.
        pBuf[0] = 0;
        return nullptr;
    }
    pBuf[wLen] = 0;
    return pBuf;
}

}  // namespace

// A null area and a zero size are refused alike, with an error code, unlike an absent value. Code
// that stores into the area or subtracts from the size relies on this check having run.
int CIXCommon::HasOutputArea(const void* pOut, unsigned short nSize) {
    if (pOut && nSize) return 1;
    return Refuse(kCommonNoOutputArea);
}

// The guarded entry to the binary read. It differs from the physical variant in checking the area,
// the fatal state and the direction before it maps the index.
int CIXCommon::GetItemRawBinaryValueByExtIndex(unsigned short nIndex, unsigned short nSize,
                                               unsigned char* pOut, unsigned short* pwLen,
                                               int bDecrypt, int bBase64,
                                               unsigned long dwLineOffset, int bCodePage) {
    if (!HasOutputArea(pOut, nSize)) return 0;
    // Clearing comes before the remaining checks, so a read stopped by a fatal error, the wrong
    // mode or an unknown index still leaves zeros instead of the caller's old bytes. It covers
    // nSize bytes, so nSize must not exceed the real area.
    std::memset(pOut, 0, nSize);
    // An earlier fatal error ends the read without going through Refuse, so no second code is
    // raised here.
    if (m_dwFatalError) return 0;
    if (!IsToRead()) return Refuse(kCommonNotAllowedInMode);
    unsigned short wPhy = 0;
    // An index that has no physical position is a refusal with a code, whereas a field that the
    // line does not contain just returns 0 from the physical read below.
    if (!ExtIndex2PhyIndex(nIndex, wPhy)) return Refuse(kCommonValueNotFound);
    return GetItemRawBinaryValueByPhyIndex(wPhy, nSize, pOut, pwLen, bDecrypt, bBase64,
                                           dwLineOffset, bCodePage);
}

// Locates the field in the line and decodes it, with no check of area, direction or fatal state,
// so callers must have done that. It needs no index mapping, which lets LoadFieldTableFromFieldTag
// read the tag's items by position while the field table is still being filled.
int CIXCommon::GetItemRawBinaryValueByPhyIndex(unsigned short wPhyIndex, unsigned short nSize,
                                               unsigned char* pOut, unsigned short* pwLen,
                                               int bDecrypt, int bBase64,
                                               unsigned long dwLineOffset, int bCodePage) {
    unsigned long dwStart = 0;
    unsigned long dwEnd = 0;
    if (!FindFieldByPhyIndex(wPhyIndex, &dwStart, &dwEnd, dwLineOffset)) return 0;
    unsigned short wLen = 0;
    // dwStart and dwEnd are offsets into m_pBuffer with the end exclusive: 10 and 14 describe four
    // encoded bytes. Decoding goes from the package text into the separate output area, which
    // keeps the line intact for later reads.
    if (!IXDecode(reinterpret_cast<const char*>(m_pBuffer) + dwStart, dwEnd - dwStart, bDecrypt,
                  bBase64, bCodePage, pOut, nSize, wLen))
        return 0;
    // The length is optional and is stored on success only; after a failed read the caller's
    // variable keeps its former value.
    if (pwLen) *pwLen = wLen;
    return 1;
}

// The lookup result is passed on unchecked, since the shared helper is the place that recognises
// kIXNoIndex.
int CIXCommon::GetItemRawBinaryValueFromID(unsigned short wFieldID, unsigned short nSize,
                                           unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                           int bBase64, unsigned long dwLineOffset, int bCodePage) {
    return GetItemRawBinaryValueIfFound(FindExtIndexByID(wFieldID), nSize, pOut, pwLen, bDecrypt,
                                        bBase64, dwLineOffset, bCodePage);
}

int CIXCommon::GetItemRawBinaryValueFromKey(const char* pszKey, unsigned short nSize,
                                            unsigned char* pOut, unsigned short* pwLen,
                                            int bDecrypt, int bBase64, unsigned long dwLineOffset,
                                            int bCodePage) {
    return GetItemRawBinaryValueIfFound(FindExtIndexByKey(pszKey), nSize, pOut, pwLen, bDecrypt,
                                        bBase64, dwLineOffset, bCodePage);
}

// A field looked up by ID or key: an absent one reads as absent, without an error code.
int CIXCommon::GetItemRawBinaryValueIfFound(unsigned short nIndex, unsigned short nSize,
                                            unsigned char* pOut, unsigned short* pwLen,
                                            int bDecrypt, int bBase64, unsigned long dwLineOffset,
                                            int bCodePage) {
    // An absent field returns before the full clearing in the read by external index, so the first
    // byte is zeroed here. The guard is needed because the area has not been checked yet; with an
    // absent field, a null area therefore returns 0 without a refusal.
    if (pOut && nSize) pOut[0] = 0;
    // Must stay ahead of the call below, which answers an index it cannot map with an error code.
    if (nIndex == kIXNoIndex) return 0;
    return GetItemRawBinaryValueByExtIndex(nIndex, nSize, pOut, pwLen, bDecrypt, bBase64,
                                           dwLineOffset, bCodePage);
}

const char* CIXCommon::GetItemRawTextValueByExtIndex(unsigned short nIndex, char* pBuf,
                                                     unsigned short nSize, int bSecret,
                                                     unsigned long dwLineOffset, int bCodePage) {
    if (!HasOutputArea(pBuf, nSize)) return nullptr;
    return ReadAsText(pBuf, nSize, [&](unsigned char* pOut, unsigned short n, unsigned short* pw) {
        // bSecret is passed twice, as the decrypt and the Base64 switch, mirroring how
        // AddItemValue and SetItemValue write a secret text. A value written with only one of the
        // two has to be read through the binary getters.
        return GetItemRawBinaryValueByExtIndex(nIndex, n, pOut, pw, bSecret, bSecret, dwLineOffset,
                                               bCodePage);
    });
}

const char* CIXCommon::GetItemRawTextValueByPhyIndex(unsigned short wPhyIndex, char* pBuf,
                                                     unsigned short nSize, int bSecret,
                                                     unsigned long dwLineOffset, int bCodePage) {
    // The physical binary read does not check its area, and ReadAsText writes to it at once, so
    // this is the only guard on this path.
    if (!HasOutputArea(pBuf, nSize)) return nullptr;
    return ReadAsText(pBuf, nSize, [&](unsigned char* pOut, unsigned short n, unsigned short* pw) {
        return GetItemRawBinaryValueByPhyIndex(wPhyIndex, n, pOut, pw, bSecret, bSecret,
                                               dwLineOffset, bCodePage);
    });
}

const char* CIXCommon::GetItemRawTextValueFromID(unsigned short wFieldID, char* pBuf,
                                                 unsigned short nSize, int bSecret,
                                                 unsigned long dwLineOffset, int bCodePage) {
    return GetItemRawTextValueIfFound(FindExtIndexByID(wFieldID), pBuf, nSize, bSecret,
                                      dwLineOffset, bCodePage);
}

const char* CIXCommon::GetItemRawTextValueFromKey(const char* pszKey, char* pBuf,
                                                  unsigned short nSize, int bSecret,
                                                  unsigned long dwLineOffset, int bCodePage) {
    return GetItemRawTextValueIfFound(FindExtIndexByKey(pszKey), pBuf, nSize, bSecret, dwLineOffset,
                                      bCodePage);
}

const char* CIXCommon::GetItemRawTextValueIfFound(unsigned short nIndex, char* pBuf,
                                                  unsigned short nSize, int bSecret,
                                                  unsigned long dwLineOffset, int bCodePage) {
    // Checked before the index, so a missing area is refused even when the field is absent; the
    // binary counterpart stays silent in that case.
    if (!HasOutputArea(pBuf, nSize)) return nullptr;
    if (nIndex == kIXNoIndex) {
        pBuf[0] = 0;
        return nullptr;
    }
    return GetItemRawTextValueByExtIndex(nIndex, pBuf, nSize, bSecret, dwLineOffset, bCodePage);
}

// The read every value of a received package goes through: its chain of checks, location and
// decoding is compiled as one function.
ROVODIVUR_FLATTEN const char* CIXCommon::GetItemValue(unsigned short nIndex, char* pBuf,
                                                      unsigned short nSize, int bSecret,
                                                      unsigned long dwLineOffset) {
    return GetItemRawTextValueByExtIndex(nIndex, pBuf, nSize, bSecret, dwLineOffset, 1);
}

const char* CIXCommon::GetItemValueFromID(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                          int bSecret, unsigned long dwLineOffset) {
    return GetItemRawTextValueFromID(wFieldID, pBuf, nSize, bSecret, dwLineOffset, 1);
}

const char* CIXCommon::GetItemValueFromKey(const char* pszKey, char* pBuf, unsigned short nSize,
                                           int bSecret, unsigned long dwLineOffset) {
    return GetItemRawTextValueFromKey(pszKey, pBuf, nSize, bSecret, dwLineOffset, 1);
}

// With b4X set, the digits are read into a temporary area and decoded from there into pBuf. A
// failed read is decoded as an empty text, so the result does not tell an absent field from an
// empty one; without b4X an absent field gives null.
const char* CIXCommon::GetItemValue4X(unsigned short nIndex, char* pBuf, unsigned short nSize,
                                      int b4X) {
    if (!b4X) return GetItemValue(nIndex, pBuf, nSize, 0, kIXCurrentLine);
    // GetItemValue checks only the temporary area it is handed by TextFrom4X, so the caller's own
    // buffer has to be checked here before Decode4X receives it.
    if (!HasOutputArea(pBuf, nSize)) return nullptr;
    return TextFrom4X(
        [&](char* p, unsigned short n) { return GetItemValue(nIndex, p, n, 0, kIXCurrentLine); },
        pBuf, nSize);
}

const char* CIXCommon::GetItemValueFromID4X(unsigned short wFieldID, char* pBuf,
                                            unsigned short nSize, int b4X) {
    if (!b4X) return GetItemValueFromID(wFieldID, pBuf, nSize, 0, kIXCurrentLine);
    // Only the 4X branch needs this check, as the plain branch reaches one inside the text read.
    if (!HasOutputArea(pBuf, nSize)) return nullptr;
    return TextFrom4X(
        [&](char* p, unsigned short n) {
            return GetItemValueFromID(wFieldID, p, n, 0, kIXCurrentLine);
        },
        pBuf, nSize);
}

const char* CIXCommon::GetItemValueFromKey4X(const char* pszKey, char* pBuf, unsigned short nSize,
                                             int b4X) {
    if (!b4X) return GetItemValueFromKey(pszKey, pBuf, nSize, 0, kIXCurrentLine);
    if (!HasOutputArea(pBuf, nSize)) return nullptr;
    return TextFrom4X(
        [&](char* p, unsigned short n) {
            return GetItemValueFromKey(pszKey, p, n, 0, kIXCurrentLine);
        },
        pBuf, nSize);
}

// Returns 255 when the value cannot be read, so a stored 255 looks the same as an absent one. The
// parsed number is cut to 8 bits: 300 comes back as 44.
unsigned char CIXCommon::GetItemFlagValue(unsigned short nIndex, unsigned long dwLineOffset) {
    return FlagFromText(
        [&](char* p, unsigned short n) { return GetItemValue(nIndex, p, n, 0, dwLineOffset); });
}

unsigned char CIXCommon::GetItemFlagValueFromID(unsigned short wFieldID,
                                                unsigned long dwLineOffset) {
    return FlagFromText([&](char* p, unsigned short n) {
        return GetItemValueFromID(wFieldID, p, n, 0, dwLineOffset);
    });
}

unsigned char CIXCommon::GetItemFlagValueFromKey(const char* pszKey, unsigned long dwLineOffset) {
    return FlagFromText([&](char* p, unsigned short n) {
        return GetItemValueFromKey(pszKey, p, n, 0, dwLineOffset);
    });
}

// Returns -1 when the value cannot be read, which a stored -1 also gives; callers that must tell
// them apart should read the text and test for null.
long CIXCommon::GetItemLongValue(unsigned short nIndex, unsigned long dwLineOffset) {
    return LongFromText(
        [&](char* p, unsigned short n) { return GetItemValue(nIndex, p, n, 0, dwLineOffset); });
}

long CIXCommon::GetItemLongValueFromID(unsigned short wFieldID, unsigned long dwLineOffset) {
    return LongFromText([&](char* p, unsigned short n) {
        return GetItemValueFromID(wFieldID, p, n, 0, dwLineOffset);
    });
}

long CIXCommon::GetItemLongValueFromKey(const char* pszKey, unsigned long dwLineOffset) {
    return LongFromText([&](char* p, unsigned short n) {
        return GetItemValueFromKey(pszKey, p, n, 0, dwLineOffset);
    });
}

// Reads with bCodePage 0, as the binary setters write. Decrypt and Base64 are separate switches
// here and must match those used for writing. No byte is reserved for a NUL, so an area of 16 can
// take 16 value bytes where a text read takes 15; use *pwLen for the length.
int CIXCommon::GetItemBinaryValue(unsigned short nIndex, unsigned short nSize, unsigned char* pOut,
                                  unsigned short* pwLen, int bDecrypt, int bBase64,
                                  unsigned long dwLineOffset) {
    return GetItemRawBinaryValueByExtIndex(nIndex, nSize, pOut, pwLen, bDecrypt, bBase64,
                                           dwLineOffset, 0);
}

int CIXCommon::GetItemBinaryValueFromID(unsigned short wFieldID, unsigned short nSize,
                                        unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                        int bBase64, unsigned long dwLineOffset) {
    return GetItemRawBinaryValueFromID(wFieldID, nSize, pOut, pwLen, bDecrypt, bBase64,
                                       dwLineOffset, 0);
}

// As with the lookup by ID, an unknown key returns 0 and leaves *pwLen unset, so the return value
// must be tested before the length is used.
int CIXCommon::GetItemBinaryValueFromKey(const char* pszKey, unsigned short nSize,
                                         unsigned char* pOut, unsigned short* pwLen, int bDecrypt,
                                         int bBase64, unsigned long dwLineOffset) {
    return GetItemRawBinaryValueFromKey(pszKey, nSize, pOut, pwLen, bDecrypt, bBase64, dwLineOffset,
                                        0);
}

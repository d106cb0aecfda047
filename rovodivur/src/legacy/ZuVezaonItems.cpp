// CZuVezaon: the public value operations. Each one fixes the stages of the raw workers
// (ZuVezaonRaw.cpp) for its kind of value: texts are converted between code pages and may be
// secret (encrypted and Base64), binary values choose their stages, numbers are texts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ZuVezaon.h"
#include "codecs/Escape.h"
#include "util/Attributes.h"
#include "wire/ErrorTexts.h"
#include "wire/NumberText.h"
#include "wire/ValuePipeline.h"

using namespace rovodivur;

namespace {

// Texts of 65535 bytes or more do not fit the 16-bit value length.
constexpr std::size_t kMaxTextValueLen = 65534;
// Working areas of number texts and 4X digit texts.
constexpr std::size_t kNumberArea = 260;
constexpr std::size_t k4XArea = 1024;

// Length of a text value, or kMaxTextValueLen + 1 when it is too long; a null text is empty.
std::size_t TextValueLen(const char* pszValue) {
    // The search is bounded, so 65534 is the largest usable length and 65535 means that long or
    // longer.
    return pszValue ? TextValueLength(pszValue, kMaxTextValueLen + 1) : 0;
}

// A null text becomes an empty string, which keeps the pointer valid beside the length 0 that
// TextValueLen reports for it.
const unsigned char* TextBytes(const char* pszValue) {
    return reinterpret_cast<const unsigned char*>(pszValue ? pszValue : "");
}

}  // namespace

// The write every text value of a message goes through: its checks, stages and escaped copy
// are compiled as one function, as a caller of the shared library otherwise pays a call for
// each.
ROVODIVUR_FLATTEN int CZuVezaon::AddItemValue(const char* pszValue, int bSecret) {
    if (m_dwLastFatalError) return 0;
    const std::size_t nLen = TextValueLen(pszValue);
    if (nLen > kMaxTextValueLen) return RecordFatal(kFatalValueTooLong);
    return AddItemRawBinaryValue(TextBytes(pszValue), static_cast<unsigned short>(nLen), bSecret,
                                 bSecret, 1);
}

// Encryption and Base64 are chosen separately here, and the bytes are never converted between code
// pages, which could change data that is not text.
int CZuVezaon::AddItemBinaryValue(unsigned char* pData, unsigned short nLen, int bEncrypt,
                                  int bBase64) {
    return AddItemRawBinaryValue(pData, nLen, bEncrypt, bBase64, 0);
}

// The number travels as decimal text, sign included: -12 becomes the three characters "-12".
int CZuVezaon::AddItemLongValue(long n) {
    char szText[kNumberArea];
    std::snprintf(szText, sizeof szText, "%ld", n);
    return AddItemValue(szText, 0);
}

// The byte is written as a number, not as a character: 200 becomes the text "200".
// GetItemFlagValue turns it back.
int CZuVezaon::AddItemFlagValue(unsigned char c) {
    char szText[kNumberArea];
    std::snprintf(szText, sizeof szText, "%u", static_cast<unsigned>(c));
    return AddItemValue(szText, 0);
}

// With b4X set, the digits made by Encode4X are sent as an ordinary text that is not secret;
// otherwise the value goes out as it is. The reader must pass the same b4X, as nothing added here
// marks the form.
int CZuVezaon::AddItemValue4X(const char* pszValue, int b4X) {
    if (!b4X) return AddItemValue(pszValue, 0);
    char szDigits[k4XArea];
    Encode4X(pszValue, szDigits, sizeof szDigits);
    return AddItemValue(szDigits, 0);
}

// Sets the field named by its ID instead of adding the next value, with the same length limit and
// the same coupling of encryption and Base64 as AddItemValue.
int CZuVezaon::SetItemValue(unsigned short wFieldID, const char* pszValue, int bSecret) {
    if (m_dwLastFatalError) return 0;
    const std::size_t nLen = TextValueLen(pszValue);
    if (nLen > kMaxTextValueLen) return RecordFatal(kFatalValueTooLong);
    return SetItemRawBinaryValue(wFieldID, TextBytes(pszValue), static_cast<unsigned short>(nLen),
                                 bSecret, bSecret, 1, 1);
}

int CZuVezaon::SetItemBinaryValue(unsigned short wFieldID, unsigned char* pData,
                                  unsigned short nLen, int bEncrypt, int bBase64) {
    return SetItemRawBinaryValue(wFieldID, pData, nLen, bEncrypt, bBase64, 1, 0);
}

// Uses the same decimal form as AddItemLongValue, so a reader cannot tell which of the two wrote
// the field.
int CZuVezaon::SetItemLongValue(unsigned short wFieldID, long n) {
    char szText[kNumberArea];
    std::snprintf(szText, sizeof szText, "%ld", n);
    return SetItemValue(wFieldID, szText, 0);
}

int CZuVezaon::SetItemFlagValue(unsigned short wFieldID, unsigned char c) {
    char szText[kNumberArea];
    std::snprintf(szText, sizeof szText, "%u", static_cast<unsigned>(c));
    return SetItemValue(wFieldID, szText, 0);
}

// Same choice of form as AddItemValue4X, for a field named by its ID.
int CZuVezaon::SetItemValue4X(unsigned short wFieldID, const char* pszValue, int b4X) {
    if (!b4X) return SetItemValue(wFieldID, pszValue, 0);
    char szDigits[k4XArea];
    Encode4X(pszValue, szDigits, sizeof szDigits);
    return SetItemValue(wFieldID, szDigits, 0);
}

// The read every value of a received message goes through: its chain of checks, location and
// decoding is compiled as one function.
ROVODIVUR_FLATTEN char* CZuVezaon::GetItemValue(unsigned short nIndex, char* pBuf,
                                                unsigned short nSize, int bSecret,
                                                unsigned long dwLineOffset) const {
    return GetItemRawTextValue(nIndex, pBuf, nSize, bSecret, dwLineOffset, 1, 1);
}

char* CZuVezaon::GetItemValueFromID(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                    int bSecret, unsigned long dwLineOffset) const {
    return GetItemRawTextValueFromID(wFieldID, pBuf, nSize, bSecret, dwLineOffset, 1, 1);
}

// The length comes back through pnLen because binary data may contain zero bytes, so a NUL cannot
// mark its end.
int CZuVezaon::GetItemBinaryValue(unsigned short nIndex, unsigned short nSize, unsigned char* pOut,
                                  unsigned short* pnLen, int bDecrypt, int bBase64,
                                  unsigned long dwLineOffset) const {
    return GetItemRawBinaryValue(nIndex, nSize, pOut, pnLen, bDecrypt, bBase64, dwLineOffset, 1, 0);
}

int CZuVezaon::GetItemBinaryValueFromID(unsigned short wFieldID, unsigned short nSize,
                                        unsigned char* pOut, unsigned short* pnLen, int bDecrypt,
                                        int bBase64, unsigned long dwLineOffset) const {
    return GetItemRawBinaryValueFromID(wFieldID, nSize, pOut, pnLen, bDecrypt, bBase64,
                                       dwLineOffset, 1, 0);
}

// Reads the value as text and parses it. -1 reports a failed read, and a stored "-1" gives the
// same answer, so callers that must tell them apart need another read.
long CZuVezaon::GetItemLongValue(unsigned short nIndex, unsigned long dwLineOffset) const {
    char szText[kNumberArea];
    return GetItemValue(nIndex, szText, sizeof szText, 0, dwLineOffset) ? ReadLong(szText) : -1;
}

// Translates the ID into its position in the bound structure and reads by index; an ID the
// structure lacks gives -1 without a look at the message.
long CZuVezaon::GetItemLongValueFromID(unsigned short wFieldID, unsigned long dwLineOffset) const {
    const long nIndex = FieldPosition(wFieldID);
    return nIndex < 0 ? -1 : GetItemLongValue(static_cast<unsigned short>(nIndex), dwLineOffset);
}

// 0xFF reports a failed read, and the text "255" gives it too. Larger numbers keep their low byte:
// "300" is returned as 44.
unsigned char CZuVezaon::GetItemFlagValue(unsigned short nIndex, unsigned long dwLineOffset) const {
    char szText[kNumberArea];
    if (!GetItemValue(nIndex, szText, sizeof szText, 0, dwLineOffset)) return 0xFF;
    return static_cast<unsigned char>(std::atoi(szText));
}

unsigned char CZuVezaon::GetItemFlagValueFromID(unsigned short wFieldID,
                                                unsigned long dwLineOffset) const {
    const long nIndex = FieldPosition(wFieldID);
    return nIndex < 0 ? 0xFF : GetItemFlagValue(static_cast<unsigned short>(nIndex), dwLineOffset);
}

// Works on the current line. With b4X set, the digits are first read into a local area and then
// decoded into pBuf, so nSize limits the decoded text and not the digits.
char* CZuVezaon::GetItemValue4X(unsigned short nIndex, char* pBuf, unsigned short nSize,
                                int b4X) const {
    if (!b4X) return GetItemValue(nIndex, pBuf, nSize, 0, ULONG_MAX);
    if (!pBuf || !nSize) return 0;
    char szDigits[k4XArea];
    // A value that cannot be read counts as empty digits, so in this mode the caller does not get
    // the null that the plain read may give.
    if (!GetItemValue(nIndex, szDigits, sizeof szDigits, 0, ULONG_MAX)) szDigits[0] = '\0';
    return Decode4X(szDigits, pBuf, nSize);
}

char* CZuVezaon::GetItemValueFromID4X(unsigned short wFieldID, char* pBuf, unsigned short nSize,
                                      int b4X) const {
    if (!b4X) return GetItemValueFromID(wFieldID, pBuf, nSize, 0, ULONG_MAX);
    const long nIndex = FieldPosition(wFieldID);
    if (nIndex >= 0) return GetItemValue4X(static_cast<unsigned short>(nIndex), pBuf, nSize, 1);
    if (!pBuf || !nSize) return 0;
    // A field the structure lacks reads as an empty text, in line with GetItemValue4X; null is
    // left for a missing or zero-sized buffer.
    pBuf[0] = '\0';
    return pBuf;
}

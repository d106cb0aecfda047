// Writing items. Answers and RS packages are written value after value in physical order,
// each value encoded straight into the caller's buffer. Requests are written by field ID or
// key into a skeleton of empty slots that the first set of a line lays; later sets fill or
// overwrite slots in any order.
#include <cstring>

#include "IXCommon.h"
#include "codecs/BlowFish.h"
#include "wire/ValuePipeline.h"
#include "ix/IXPackageItemText.h"
#include "ix/IXPackageLimits.h"
#include "util/Attributes.h"
#include "wire/ErrorTexts.h"
#include "wire/ValueLocator.h"
#include "util/scan/TextBytes.h"

using namespace rovodivur;

namespace {

// A set encodes into an area of 4 * max(length, 1024) + 256 bytes: room for the frame, its
// Base64 text and every escape. Values up to 1 KB use the stack.
constexpr std::size_t kSetAreaMinValue = 1024;
constexpr std::size_t kSetAreaSlack = 256;
constexpr std::size_t kSetAreaInline = 4 * kSetAreaMinValue + kSetAreaSlack;

inline std::size_t SetAreaSize(unsigned short wLen) {
    const std::size_t n = wLen > kSetAreaMinValue ? wLen : kSetAreaMinValue;
    return 4 * n + kSetAreaSlack;
}

inline unsigned char* Bytes(const char* psz) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(psz));
}

}  // namespace

// A text value must be shorter than 65535 bytes; a null text is the empty value.
int CIXCommon::CheckTextValue(const char* pszValue, unsigned short& wLen) {
    if (m_dwFatalError) return 0;
    const std::size_t n = pszValue ? TextValueLength(pszValue, kIXMaxValueLen) : 0;
    if (n >= kIXMaxValueLen) return Fail(kFatalValueTooLong);
    wLen = static_cast<unsigned short>(n);
    return 1;
}

bool CIXCommon::IsToWriteAnswer() const {
    const unsigned long dwType = GetPkgType();
    return IsToWrite() && (dwType == IX_PKG_ACK || dwType == IX_PKG_RS);
}

int CIXCommon::AddItemRawBinaryValue(unsigned char* const pData, unsigned short wLen, int bEncrypt,
                                     int bBase64, int bCodePage) {
    if (m_dwFatalError) return 0;
    if (!IsToWriteAnswer()) return Refuse(kCommonNotAllowedInMode);
    if (!m_pBuffer || m_dwUsedLen + 2 >= m_dwMaxLen) return Fail(kFatalBufferOverflow);
    try {
        // The value is encoded in place behind the text; a refused one leaves the text and
        // its NUL as they were.
        unsigned long dwLen = 0;
        if (!IXEncode(pData, wLen, bEncrypt, bBase64, bCodePage,
                      reinterpret_cast<char*>(m_pBuffer) + m_dwUsedLen, m_dwMaxLen - m_dwUsedLen,
                      dwLen)) {
            m_pBuffer[m_dwUsedLen] = 0;
            return 0;
        }
        if (m_dwUsedLen + dwLen + 2 >= m_dwMaxLen) {
            m_pBuffer[m_dwUsedLen] = 0;
            return Fail(kFatalBufferOverflow);
        }
        m_pBuffer[m_dwUsedLen + dwLen] = kSeparator;
        // The lengths from locals: reloading the member just stored would stall the hint's
        // update below.
        const unsigned long dwBefore = m_dwUsedLen;
        const unsigned long dwUsed = dwBefore + dwLen + 1;
        m_dwUsedLen = dwUsed;
        m_pBuffer[dwUsed] = 0;
        // The line's value count goes on in the read hint, so that AddEOL need not count.
        NoteAppendedValue(reinterpret_cast<const char*>(m_pBuffer), m_dwLineOffset, dwBefore,
                          dwUsed, m_readHint);
        return 1;
    } catch (...) {
        return Fail(kFatalException);
    }
}

// The write every text value of a message goes through: its checks, stages and escaped copy
// are compiled as one function, as a caller of the shared library otherwise pays a call for
// each.
ROVODIVUR_FLATTEN int CIXCommon::AddItemValue(const char* pszValue, int bSecret) {
    unsigned short wLen = 0;
    if (!CheckTextValue(pszValue, wLen)) return 0;
    return AddItemRawBinaryValue(Bytes(pszValue), wLen, bSecret, bSecret, 1);
}

int CIXCommon::AddItemValue4X(const char* pszValue, int b4X) {
    return b4X ? AddItemValue(Digits4XText(pszValue).sz, 0) : AddItemValue(pszValue, 0);
}

int CIXCommon::AddItemFlagValue(unsigned char cValue) {
    return AddItemValue(FlagText(cValue).sz, 0);
}

int CIXCommon::AddItemLongValue(long lValue) {
    return AddItemValue(LongText(lValue).sz, 0);
}

int CIXCommon::AddItemBinaryValue(unsigned char* const pData, unsigned short wLen, int bEncrypt,
                                  int bBase64) {
    return AddItemRawBinaryValue(pData, wLen, bEncrypt, bBase64, 0);
}

int CIXCommon::InitLineStruct() {
    if (m_wFieldNum == 0) return Refuse(kCommonValueNotFound);
    if (!FitsAfterGrowth(m_wFieldNum)) return Fail(kFatalBufferOverflow);
    ForgetReadHint(m_readHint);
    std::memset(m_pBuffer + m_dwUsedLen, kSeparator, m_wFieldNum);
    m_dwUsedLen += m_wFieldNum;
    m_pBuffer[m_dwUsedLen] = 0;
    m_bLinePrepared = 1;
    return 1;
}

// A set may add a field that the request does not have yet: only with IX_OPT_NOSTRUCT, while
// the first line is written and the table has room.
bool CIXCommon::CanAddFieldWhileWriting() const {
    return (m_dwPkgFormat & IX_OPT_NOSTRUCT) && m_dwLineOffset == 0 && m_wFieldNum < IX_MAX_FIELDS;
}

// Lays the skeleton of the fields declared so far before a new field joins the line, so that
// the line keeps a slot for every earlier field.
int CIXCommon::PrepareLineBeforeNewField() {
    if (m_bLinePrepared || m_wFieldNum == 0) return 1;
    return InitLineStruct();
}

int CIXCommon::SetItemRawBinaryValueByID(unsigned short wFieldID, unsigned char* const pData,
                                         unsigned short wLen, int bEncrypt, int bBase64,
                                         int bCodePage) {
    if (m_dwFatalError) return 0;
    if (wFieldID == 0 || !IsToWriteReq()) return Refuse(kCommonNotAllowedInMode);
    unsigned short e = FindExtIndexByID(wFieldID);
    const bool bAdded = e == kIXNoIndex;
    if (bAdded && !CanAddFieldWhileWriting()) return Refuse(kCommonFieldNotInStruct);
    // Before the line or the field table changes: a secret value without a key leaves both
    // as they were.
    if (const unsigned long dwCipher = CheckCipherStage(bEncrypt != 0, g_IXFieldCipher))
        return Fail(static_cast<unsigned int>(dwCipher));
    if (bAdded) {
        if (!PrepareLineBeforeNewField()) return 0;
        e = AppendDynamicField(wFieldID, nullptr);
        m_bLinePrepared = 1;
    }
    return SetPreparedSlot(e, bAdded, pData, wLen, bEncrypt, bBase64, bCodePage);
}

int CIXCommon::SetItemRawBinaryValueByKey(const char* pszKey, unsigned char* const pData,
                                          unsigned short wLen, int bEncrypt, int bBase64,
                                          int bCodePage) {
    if (m_dwFatalError) return 0;
    if (!pszKey || !IsToWriteReq() || !(m_dwPkgFormat & IX_OPT_KEYS))
        return Refuse(kCommonNotAllowedInMode);
    unsigned short e = FindExtIndexByKey(pszKey);
    const bool bAdded = e == kIXNoIndex;
    if (bAdded && (!CanAddFieldWhileWriting() || !KeyFitsInPool(pszKey)))
        return Refuse(kCommonFieldNotInStruct);
    if (const unsigned long dwCipher = CheckCipherStage(bEncrypt != 0, g_IXFieldCipher))
        return Fail(static_cast<unsigned int>(dwCipher));
    if (bAdded) {
        if (!PrepareLineBeforeNewField()) return 0;
        // A field added by key is numbered by its position.
        e = AppendDynamicField(static_cast<unsigned short>(m_wFieldNum + 1),
                               AppendKeyToPool(pszKey));
        m_bLinePrepared = 1;
    }
    return SetPreparedSlot(e, bAdded, pData, wLen, bEncrypt, bBase64, bCodePage);
}

// The common end of the sets: the line's skeleton, a new slot for a field just added to a
// tagged request, then the value.
int CIXCommon::SetPreparedSlot(unsigned short nIndex, bool bAdded, unsigned char* const pData,
                               unsigned short wLen, int bEncrypt, int bBase64, int bCodePage) {
    if (!m_bLinePrepared && !InitLineStruct()) return 0;
    if (bAdded && GetPkgVer() >= 2) {
        if (!FitsAfterGrowth(1)) return Fail(kFatalBufferOverflow);
        ForgetReadHint(m_readHint);
        m_pBuffer[m_dwUsedLen++] = kSeparator;
        m_pBuffer[m_dwUsedLen] = 0;
    }
    return SetItemRawBinaryValueByExtIndex(nIndex, pData, wLen, bEncrypt, bBase64, bCodePage);
}

int CIXCommon::SetItemRawBinaryValueByExtIndex(unsigned short nIndex, unsigned char* const pData,
                                               unsigned short wLen, int bEncrypt, int bBase64,
                                               int bCodePage) {
    try {
        WorkArea<kSetAreaInline> area;
        const std::size_t nSize = SetAreaSize(wLen);
        char* pArea = reinterpret_cast<char*>(area.Get(nSize));
        if (!pArea) return Fail(kFatalWorkArea);
        unsigned long dwLen = 0;
        if (!IXEncode(pData, wLen, bEncrypt, bBase64, bCodePage, pArea, nSize, dwLen)) return 0;
        unsigned short wPhy = 0;
        unsigned long dwStart = 0;
        unsigned long dwEnd = 0;
        if (!ExtIndex2PhyIndex(nIndex, wPhy) ||
            !FindFieldByPhyIndex(wPhy, &dwStart, &dwEnd, kIXCurrentLine))
            return Refuse(kCommonValueNotFound);
        return ReplaceToBuffer(dwStart, dwEnd, reinterpret_cast<unsigned char*>(pArea), dwLen);
    } catch (...) {
        return Fail(kFatalException);
    }
}

int CIXCommon::SetItemValue(unsigned short wFieldID, const char* pszValue, int bSecret) {
    unsigned short wLen = 0;
    if (!CheckTextValue(pszValue, wLen)) return 0;
    return SetItemRawBinaryValueByID(wFieldID, Bytes(pszValue), wLen, bSecret, bSecret, 1);
}

int CIXCommon::SetItemValue(const char* pszKey, const char* pszValue, int bSecret) {
    unsigned short wLen = 0;
    if (!CheckTextValue(pszValue, wLen)) return 0;
    return SetItemRawBinaryValueByKey(pszKey, Bytes(pszValue), wLen, bSecret, bSecret, 1);
}

int CIXCommon::SetItemValue4X(unsigned short wFieldID, const char* pszValue, int b4X) {
    return b4X ? SetItemValue(wFieldID, Digits4XText(pszValue).sz, 0)
               : SetItemValue(wFieldID, pszValue, 0);
}

int CIXCommon::SetItemValue4X(const char* pszKey, const char* pszValue, int b4X) {
    return b4X ? SetItemValue(pszKey, Digits4XText(pszValue).sz, 0)
               : SetItemValue(pszKey, pszValue, 0);
}

int CIXCommon::SetItemFlagValue(unsigned short wFieldID, unsigned char cValue) {
    return SetItemValue(wFieldID, FlagText(cValue).sz, 0);
}

int CIXCommon::SetItemFlagValue(const char* pszKey, unsigned char cValue) {
    return SetItemValue(pszKey, FlagText(cValue).sz, 0);
}

int CIXCommon::SetItemLongValue(unsigned short wFieldID, long lValue) {
    return SetItemValue(wFieldID, LongText(lValue).sz, 0);
}

int CIXCommon::SetItemLongValue(const char* pszKey, long lValue) {
    return SetItemValue(pszKey, LongText(lValue).sz, 0);
}

int CIXCommon::SetItemBinaryValue(unsigned short wFieldID, unsigned char* const pData,
                                  unsigned short wLen, int bEncrypt, int bBase64) {
    return SetItemRawBinaryValueByID(wFieldID, pData, wLen, bEncrypt, bBase64, 0);
}

int CIXCommon::SetItemBinaryValue(const char* pszKey, unsigned char* const pData,
                                  unsigned short wLen, int bEncrypt, int bBase64) {
    return SetItemRawBinaryValueByKey(pszKey, pData, wLen, bEncrypt, bBase64, 0);
}

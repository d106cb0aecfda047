// CZuVezaon: the raw value workers and the value locator. Every value written or read goes
// through here: the stages of the shared value pipeline chosen by the caller, then the value
// is appended, placed into the current line, or read from a line.
//
// Received texts are untrusted: the locator only looks at the bytes of the line it is given
// (up to its CR or the text's NUL, never past m_dwMaxLen), and the decoder turns any
// malformed value into an absent one.
#include <cstring>

#include "KzDict.h"
#include "ZuVezaon.h"
#include "codecs/BlowFish.h"
#include "codecs/Escape.h"
#include "util/Attributes.h"
#include "wire/ValuePipeline.h"
#include "wire/ErrorTexts.h"
#include "legacy/ZuVezaonDict.h"
#include "frame/Startup.h"
#include "wire/LineScan.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

namespace {

int ClampToInt(unsigned long n) {
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// The stages a call asks for and the dictionary's code pages (null without a dictionary).
struct LegacyStages {
    ValueStages stages;
    ValueCodePages pages;
    bool bDict;
    LegacyStages(const CKzDict* pDict, int bEncrypt, int bBase64, int bCodePage)
        : stages{bCodePage != 0, bEncrypt != 0, bBase64 != 0, 0},
          bDict(DictCodePages(pDict, pages)) {}
    const ValueCodePages* CodePages() const { return bDict ? &pages : 0; }
};

// The stages before escaping, with the legacy cipher.
unsigned long PrepareLegacyValue(const LegacyStages& s, const unsigned char* pData,
                                 unsigned short nLen, PreparedValue& value) {
    return PrepareValue(pData, nLen, s.stages, s.CodePages(), g_LegacyFieldCipher, value);
}

// Runs the stages into working areas of their own and hands the result (or the failure code)
// to use. Kept out of its callers, so that the plain value, which needs no area, does not pay
// for the areas' 16 KB frame on every call.
template <class Use>
ROVODIVUR_NOINLINE int WithPreparedValue(const LegacyStages& s, const unsigned char* pData,
                                         unsigned short nLen, Use use) {
    PreparedValue value;
    const unsigned long dwCode = PrepareLegacyValue(s, pData, nLen, value);
    return use(dwCode, value);
}

}  // namespace

int CZuVezaon::AddItemRawBinaryValue(const unsigned char* pData, unsigned short nLen, int bEncrypt,
                                     int bBase64, int bCodePage) {
    if (m_dwLastFatalError) return 0;
    if (nLen && !pData) return 0;
    const LegacyStages s(m_pDict, bEncrypt, bBase64, bCodePage);
    if (RunsNoStage(s.stages, pData, nLen, s.CodePages())) return AppendEscaped(pData, nLen);
    return WithPreparedValue(s, pData, nLen, [this](unsigned long dwCode, const PreparedValue& v) {
        return dwCode ? RecordFatal(dwCode) : AppendEscaped(v.Data(), v.Length());
    });
}

int CZuVezaon::AppendEscaped(const unsigned char* pData, unsigned long nLen) {
    if (!HasRoom(0)) return RecordFatal(kFatalBufferOverflow);
    // Escaped straight into the message, with the rest of the buffer as the escape's room.
    // Peers tell the two failures apart: an escape that does not fit that room is an escape
    // error (4), an escaped value that leaves no room for its separator an overflow (1).
    char* pDst = m_strc.m_pBuffer + m_dwUsedLen;
    const int r = EscapeEncode(pData, nLen, pDst, ClampToInt(m_dwMaxLen - m_dwUsedLen));
    if (r < 0 || !HasRoom(static_cast<unsigned long>(r) + 1)) {
        // The text keeps its NUL, so that it still reads as it was before this value.
        *pDst = '\0';
        return RecordFatal(r < 0 ? kFatalEscape : kFatalBufferOverflow);
    }
    pDst[r] = kSeparator;
    ForgetReadHint(m_readHint);
    m_dwUsedLen += static_cast<unsigned long>(r) + 1;
    m_strc.m_pBuffer[m_dwUsedLen] = '\0';
    return 1;
}

int CZuVezaon::SetItemRawBinaryValue(unsigned short wFieldID, const unsigned char* pData,
                                     unsigned short nLen, int bEncrypt, int bBase64, int bMapping,
                                     int bCodePage) {
    if (m_dwLastFatalError) return 0;
    if (nLen && !pData) return 0;
    const long nPos = FieldPosition(wFieldID);
    if (nPos < 0) {
        m_dwLastCommonError = kCommonFieldNotInStruct;
        return 0;
    }
    // Before the skeleton is laid: a secret value without a key leaves the text as it was.
    if (const unsigned long dwCipher = CheckCipherStage(bEncrypt != 0, g_LegacyFieldCipher))
        return RecordFatal(dwCipher);
    ForgetReadHint(m_readHint);
    if (!m_bLinePrepared) {
        // The skeleton: one empty value per field of the structure, at the end of the text.
        const unsigned long dwFields = m_strc.m_pStructInfo->m_wFieldNum;
        if (!HasRoom(dwFields)) return RecordFatal(kFatalBufferOverflow);
        std::memset(m_strc.m_pBuffer + m_dwUsedLen, kSeparator, dwFields);
        m_dwUsedLen += dwFields;
        m_strc.m_pBuffer[m_dwUsedLen] = '\0';
        m_bLinePrepared = 1;
    }
    PreparedValue value;
    const unsigned long dwCode =
        PrepareLegacyValue(LegacyStages(m_pDict, bEncrypt, bBase64, bCodePage), pData, nLen, value);
    if (dwCode) return RecordFatal(dwCode);
    WorkArea<8192> escaped;
    unsigned long dwEscLen = 0;
    unsigned char* pEsc = 0;
    if (value.Length()) {
        const std::size_t nArea = 2 * value.Length() + 2;
        pEsc = escaped.Get(nArea);
        if (!pEsc) return RecordFatal(kFatalWorkArea);
        const int r = EscapeEncode(value.Data(), value.Length(), reinterpret_cast<char*>(pEsc),
                                   ClampToInt(nArea));
        if (r < 0) return RecordFatal(kFatalEscape);
        dwEscLen = static_cast<unsigned long>(r);
    }
    unsigned long dwStart = 0;
    unsigned long dwEnd = 0;
    if (!FindFieldByIndex(static_cast<unsigned short>(nPos), &dwStart, &dwEnd, m_dwLineOffset,
                          bMapping) ||
        dwEnd > m_dwUsedLen) {
        m_dwLastCommonError = kCommonValueNotFound;
        return 0;
    }
    const unsigned long dwTail = m_dwUsedLen - dwEnd;
    const unsigned long dwNewUsed = dwStart + dwEscLen + dwTail;
    if (dwNewUsed >= m_dwMaxLen - 1) return RecordFatal(kFatalBufferOverflow);
    char* pBuf = m_strc.m_pBuffer;
    ForgetReadHint(m_readHint);
    std::memmove(pBuf + dwStart + dwEscLen, pBuf + dwEnd, dwTail);
    if (dwEscLen) std::memcpy(pBuf + dwStart, pEsc, dwEscLen);
    m_dwUsedLen = dwNewUsed;
    pBuf[m_dwUsedLen] = '\0';
    return 1;
}

int CZuVezaon::FindFieldByIndex(unsigned short nIndex, unsigned long* pdwStart,
                                unsigned long* pdwEnd, unsigned long dwLineOffset,
                                int bMapping) const {
    if (m_pDict && bMapping) {
        const CKzDict2* pExt = m_pDict->GetExtended();
        if (pExt) pExt->MappingFieldIndex(m_strc.m_wStructID, nIndex);
    }
    const unsigned long dwLine = ResolveLine(dwLineOffset);
    if (!m_strc.m_pBuffer || dwLine >= m_dwMaxLen) return 0;
    // The count of separators stays inside the line: an index past its last value is absent
    // rather than a value of the next line.
    unsigned long dwStart = 0;
    unsigned long dwEnd = 0;
    if (!LocateValue(m_strc.m_pBuffer, BufferEnd(), dwLine, m_dwUsedLen, nIndex, m_readHint,
                     dwStart, dwEnd))
        return 0;
    if (pdwStart) *pdwStart = dwStart;
    if (pdwEnd) *pdwEnd = dwEnd;
    return 1;
}

int CZuVezaon::GetItemRawBinaryValue(unsigned short nIndex, unsigned short nSize,
                                     unsigned char* pOut, unsigned short* pnLen, int bDecrypt,
                                     int bBase64, unsigned long dwLineOffset, int bMapping,
                                     int bCodePage) const {
    if (nSize == 0 || !pOut) return 0;
    unsigned long dwStart = 0;
    unsigned long dwEnd = 0;
    std::size_t nRead = 0;
    const LegacyStages s(m_pDict, bDecrypt, bBase64, bCodePage);
    // The area holds the value and zeros behind it, or only zeros when there is none.
    if (!FindFieldByIndex(nIndex, &dwStart, &dwEnd, dwLineOffset, bMapping) ||
        !DecodeValue(m_strc.m_pBuffer + dwStart, dwEnd - dwStart, s.stages, s.CodePages(),
                     g_LegacyFieldCipher, pOut, nSize, nRead)) {
        std::memset(pOut, 0, nSize);
        return 0;
    }
    std::memset(pOut + nRead, 0, nSize - nRead);
    if (pnLen) *pnLen = static_cast<unsigned short>(nRead);
    return 1;
}

char* CZuVezaon::GetItemRawTextValue(unsigned short nIndex, char* pBuf, unsigned short nSize,
                                     int bSecret, unsigned long dwLineOffset, int bMapping,
                                     int bCodePage) const {
    if (!pBuf || nSize == 0) return 0;
    pBuf[0] = '\0';
    unsigned short nRead = 0;
    if (!GetItemRawBinaryValue(nIndex, static_cast<unsigned short>(nSize - 1),
                               reinterpret_cast<unsigned char*>(pBuf), &nRead, bSecret, bSecret,
                               dwLineOffset, bMapping, bCodePage))
        return 0;
    pBuf[nRead] = '\0';
    return pBuf;
}

int CZuVezaon::GetItemRawBinaryValueFromID(unsigned short wFieldID, unsigned short nSize,
                                           unsigned char* pOut, unsigned short* pnLen, int bDecrypt,
                                           int bBase64, unsigned long dwLineOffset, int bMapping,
                                           int bCodePage) const {
    if (pOut && nSize) pOut[0] = 0;
    const long nPos = FieldPosition(wFieldID);
    if (nPos < 0) return 0;
    return GetItemRawBinaryValue(static_cast<unsigned short>(nPos), nSize, pOut, pnLen, bDecrypt,
                                 bBase64, dwLineOffset, bMapping, bCodePage);
}

char* CZuVezaon::GetItemRawTextValueFromID(unsigned short wFieldID, char* pBuf,
                                           unsigned short nSize, int bSecret,
                                           unsigned long dwLineOffset, int bMapping,
                                           int bCodePage) const {
    if (pBuf && nSize) pBuf[0] = '\0';
    const long nPos = FieldPosition(wFieldID);
    if (nPos < 0) return 0;
    return GetItemRawTextValue(static_cast<unsigned short>(nPos), pBuf, nSize, bSecret,
                               dwLineOffset, bMapping, bCodePage);
}

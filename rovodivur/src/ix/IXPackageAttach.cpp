// CIXCommon: finishing a request (end of record) and the binary attachment that a request or
// an answer may carry behind the text's NUL, in the trailer shared with the legacy message:
// the attachment bytes, their length as a 32-bit little-endian number, 0x0C and a final NUL.
#include "IXCommon.h"
#include "wire/AttachTrailer.h"
#include "wire/ErrorTexts.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

int CIXCommon::SetEOR() {
    if (m_dwFatalError) return 0;
    if (!IsToWriteReq()) return Refuse(kCommonNotAllowedInMode);
    // A bare request has no header.
    if (GetPkgVer() < 2) return 1;
    return InsertHeaderLines(true);
}

int CIXCommon::SetAttachAndEOR(const unsigned char* pData, unsigned long dwLen) {
    if (!SetEOR()) return 0;
    if (!pData || dwLen == 0) return 1;
    return AddAttach(pData, dwLen);
}

int CIXCommon::AddAttach(const unsigned char* pData, unsigned long dwLen) {
    if (m_dwFatalError) return 0;
    if (IsToRead()) return Refuse(kCommonNotAllowedInMode);
    if (!AppendAttachment(m_pBuffer, m_dwMaxLen, m_dwUsedLen, pData, dwLen))
        return Fail(kFatalAttachOverflow);
    m_dwUsedLen += dwLen + kAttachTrailerLen;
    ForgetReadHint(m_readHint);
    return 1;
}

int CIXCommon::SetAttachAndReturn(long nRetNo, const char* pszErrmsg, long nTotal,
                                  const char* pszCookies, long nCookiesLen,
                                  const char* pszNextPageId, unsigned char* pData,
                                  unsigned short wLen) {
    if (!SetReturn3(nRetNo, pszErrmsg, nTotal, pszCookies, nCookiesLen, pszNextPageId)) return 0;
    // Even an empty attachment gets its trailer (length 0).
    const unsigned long dwLen = pData ? wLen : 0;
    if (!AppendAttachment(m_pBuffer, m_dwMaxLen, m_dwUsedLen, pData, dwLen)) {
        m_dwFatalError = kFatalAttachOverflow;
        return SetReturn3(-2, nullptr, 0, nullptr, 0, nullptr);
    }
    m_dwUsedLen += dwLen + kAttachTrailerLen;
    ForgetReadHint(m_readHint);
    m_bHasAttachArea = 1;
    return 1;
}

unsigned char* CIXCommon::GetAttachPtr() const {
    if (AttachDataLen() == 0) return nullptr;
    return m_pBuffer + OffsetOfEndOfContent() + 1;
}

unsigned long CIXCommon::GetAttachLen() const {
    return AttachDataLen();
}

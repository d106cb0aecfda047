// Line navigation over the package text and the buffer primitives on which all writing
// rests. Lines are found by searching CR LF from the start of the text; every search stops at
// the text's NUL (an attachment behind it is never searched) and never looks past the used
// length, so a text that lacks its NUL cannot lead a search out of the buffer.
#include <cstring>

#include "IXCommon.h"
#include "ix/IXPackageLimits.h"
#include "wire/AttachTrailer.h"
#include "wire/ErrorTexts.h"
#include "wire/LineScan.h"
#include "wire/ValueLocator.h"
#include "util/scan/TextBytes.h"

using namespace rovodivur;

namespace {

// The attachment length of a text whose final NUL stands at dwUsed. A trailer whose length
// leaves no room for the text's own NUL in front of the attachment is no attachment at all.
bool FindTrailerBehindText(const unsigned char* pBuf, unsigned long dwUsed, unsigned long& dwLen) {
    unsigned long dwFound = 0;
    if (dwUsed < kAttachTrailerLen || !FindAttachTrailer(pBuf, dwUsed + 1, dwFound) ||
        dwFound > dwUsed - kAttachTrailerLen)
        return false;
    dwLen = dwFound;
    return true;
}

}  // namespace

unsigned long CIXCommon::HardLineNoOfSummary() const {
    if (GetPkgType() == IX_PKG_REQ) return kIXNoOffset;
    return GetPkgVer() < 2 ? 0 : 1;
}

unsigned long CIXCommon::HardLineNoOfFieldTag() const {
    if (GetPkgVer() < 2) return kIXNoOffset;
    return GetPkgType() == IX_PKG_REQ ? 1 : 2;
}

unsigned long CIXCommon::HardLineNoOfContent() const {
    const bool bTagged = GetPkgVer() >= 2;
    if (GetPkgType() == IX_PKG_REQ) return bTagged ? 2 : 0;
    return bTagged ? 3 : 1;
}

unsigned long CIXCommon::HardLineOffset(unsigned long dwLineNo) const {
    if (!m_pBuffer || dwLineNo == kIXNoOffset) return kIXNoOffset;
    const char* const pText = reinterpret_cast<const char*>(m_pBuffer);
    const char* const pEnd = pText + m_dwUsedLen;
    const char* p = pText;
    for (unsigned long i = 0; i < dwLineNo; ++i) {
        const char* pCR = FindLineEnd(p, pEnd);
        if (!pCR) return kIXNoOffset;
        p = pCR + kLineEndLength;
    }
    return static_cast<unsigned long>(p - pText);
}

const char* CIXCommon::HardLineAddress(unsigned long dwLineNo) const {
    const unsigned long dwOffset = HardLineOffset(dwLineNo);
    return dwOffset == kIXNoOffset ? nullptr : reinterpret_cast<const char*>(m_pBuffer) + dwOffset;
}

unsigned long CIXCommon::HardLineLength(unsigned long dwLineNo) const {
    const char* pLine = HardLineAddress(dwLineNo);
    if (!pLine) return kIXNoOffset;
    const char* pCR = FindLineEnd(pLine, reinterpret_cast<const char*>(m_pBuffer) + m_dwUsedLen);
    return pCR ? static_cast<unsigned long>(pCR - pLine) : 0;
}

unsigned long CIXCommon::HardCalcLineCount() const {
    if (!m_pBuffer) return 0;
    const char* p = reinterpret_cast<const char*>(m_pBuffer);
    const char* const pEnd = p + m_dwUsedLen;
    unsigned long dwCount = 0;
    for (const char* pCR; (pCR = FindLineEnd(p, pEnd)) != nullptr; p = pCR + kLineEndLength) {
        ++dwCount;
    }
    if (p < pEnd && *p != 0) ++dwCount;
    return dwCount;
}

int CIXCommon::HardSeekTo(unsigned long dwLineNo) {
    if (!m_pBuffer) return 0;
    const char* const pText = reinterpret_cast<const char*>(m_pBuffer);
    const char* const pEnd = pText + m_dwUsedLen;
    m_dwLineOffset = 0;
    ForgetReadHint(m_readHint);
    for (unsigned long i = 0; i < dwLineNo; ++i) {
        const char* pCR = FindLineEnd(pText + m_dwLineOffset, pEnd);
        if (!pCR) return 0;
        m_dwLineOffset = static_cast<unsigned long>(pCR + kLineEndLength - pText);
    }
    return 1;
}

int CIXCommon::HardSeekToNext() {
    if (!m_pBuffer || m_dwLineOffset >= OffsetOfEndOfContent()) return 0;
    const char* const pText = reinterpret_cast<const char*>(m_pBuffer);
    const char* pCR = FindLineEnd(pText + m_dwLineOffset, pText + m_dwUsedLen);
    if (!pCR) return 0;
    m_dwLineOffset = static_cast<unsigned long>(pCR + kLineEndLength - pText);
    ForgetReadHint(m_readHint);
    return 1;
}

// Locates slot p of the line that starts at dwLineOffset (the current line for ULONG_MAX):
// the bytes after the line start or after its p-th separator, up to the next separator, which
// must come before the line's CR (or the text's NUL).
int CIXCommon::FindFieldByPhyIndex(unsigned short wPhyIndex, unsigned long* pdwStart,
                                   unsigned long* pdwEnd, unsigned long dwLineOffset) const {
    if (!m_pBuffer) return 0;
    const unsigned long dwLine = dwLineOffset == kIXCurrentLine ? m_dwLineOffset : dwLineOffset;
    if (dwLine > m_dwUsedLen) return 0;
    const char* const pText = reinterpret_cast<const char*>(m_pBuffer);
    return LocateValue(pText, pText + m_dwUsedLen, dwLine, m_dwUsedLen, wPhyIndex, m_readHint,
                       *pdwStart, *pdwEnd);
}

// The values of the line being written: as many separators as the package has fields.
bool CIXCommon::CurrentLineHasOneValuePerField(const char*& pStop) const {
    if (!m_pBuffer || m_dwLineOffset > m_dwUsedLen) return false;
    const char* const pText = reinterpret_cast<const char*>(m_pBuffer);
    const char* const pLine = pText + m_dwLineOffset;
    const char* const pEnd = pText + m_dwUsedLen;
    unsigned long nValues = 0;
    if (KnownValueCount(pText, m_dwLineOffset, m_dwUsedLen, m_readHint, nValues)) {
        pStop = pEnd;
        return nValues == m_wFieldNum;
    }
    const char* pAfter = pLine;
    if (m_wFieldNum) {
        const char* pLast = FindSeparatorInLine(pLine, pEnd, m_wFieldNum);
        if (!pLast) return false;
        pAfter = pLast + 1;
    }
    pStop = FindLineLimit(pAfter, pEnd);
    return std::memchr(pAfter, kSeparator, static_cast<std::size_t>(pStop - pAfter)) == nullptr;
}

int CIXCommon::AddEOL() {
    if (m_dwFatalError) return 0;
    if (IsToRead()) return Refuse(kCommonNotAllowedInMode);
    // Readers find an answer's values by position: a line with a value missing or one too
    // many would shift every later slot, so it is not ended.
    const unsigned long dwType = GetPkgType();
    const char* pStop = nullptr;
    if ((dwType == IX_PKG_ACK || dwType == IX_PKG_RS) && !CurrentLineHasOneValuePerField(pStop))
        return Refuse(kCommonValueNotFound);
    const unsigned long dwEnd = m_dwUsedLen;
    if (!AddEOLTag()) return 0;
    // When nothing but the text's NUL stopped the line's scan, the line end just written is
    // its first, and the next line starts behind it: no second walk over the line.
    if (m_pBuffer && pStop == reinterpret_cast<const char*>(m_pBuffer) + dwEnd &&
        !m_bHasAttachArea) {
        m_dwLineOffset = m_dwUsedLen;
        return 1;
    }
    return HardSeekToNext();
}

int CIXCommon::AddEOLTag() {
    if (!FitsAfterGrowth(kLineEndLength)) return Fail(kFatalBufferOverflow);
    ForgetReadHint(m_readHint);
    std::memcpy(m_pBuffer + m_dwUsedLen, kLineEnd, kLineEndLength);
    m_dwUsedLen += kLineEndLength;
    m_pBuffer[m_dwUsedLen] = 0;
    m_bLinePrepared = 0;
    return 1;
}

unsigned long CIXCommon::AttachDataLen() const {
    unsigned long dwLen = 0;
    return m_bHasAttachArea && FindTrailerBehindText(m_pBuffer, m_dwUsedLen, dwLen) ? dwLen : 0;
}

unsigned long CIXCommon::AttachAreaLen() const {
    unsigned long dwLen = 0;
    return m_bHasAttachArea && FindTrailerBehindText(m_pBuffer, m_dwUsedLen, dwLen)
               ? dwLen + kAttachTrailerLen
               : 0;
}

// The text's NUL; an empty attachment's trailer counts too, so that a walk over the lines
// ends at that NUL.
unsigned long CIXCommon::OffsetOfEndOfContent() const {
    return m_dwUsedLen - AttachAreaLen();
}

// A write of dwGrowth more bytes keeps the text below m_dwMaxLen - 1, so that its NUL and one
// spare byte always fit.
bool CIXCommon::FitsAfterGrowth(unsigned long dwGrowth) const {
    return FitsLength(m_dwUsedLen, dwGrowth);
}

bool CIXCommon::FitsLength(unsigned long dwBase, unsigned long dwGrowth) const {
    return m_pBuffer && m_dwMaxLen > 0 && dwBase < m_dwMaxLen - 1 &&
           dwGrowth < m_dwMaxLen - 1 - dwBase;
}

int CIXCommon::InsertToBuffer(unsigned long dwOffset, unsigned char* pData, unsigned long dwLen) {
    if (!pData || !FitsAfterGrowth(dwLen)) return Fail(kFatalBufferOverflow);
    if (dwOffset > m_dwUsedLen) dwOffset = m_dwUsedLen;
    ForgetReadHint(m_readHint);
    std::memmove(m_pBuffer + dwOffset + dwLen, m_pBuffer + dwOffset, m_dwUsedLen - dwOffset);
    std::memcpy(m_pBuffer + dwOffset, pData, dwLen);
    m_dwUsedLen += dwLen;
    m_pBuffer[m_dwUsedLen] = 0;
    return 1;
}

int CIXCommon::ReplaceToBuffer(unsigned long dwStart, unsigned long dwEnd, unsigned char* pData,
                               unsigned long dwLen) {
    if (!pData || dwStart > dwEnd || dwEnd > m_dwUsedLen) return Fail(kFatalBufferOverflow);
    const unsigned long dwKept = m_dwUsedLen - (dwEnd - dwStart);
    if (!FitsLength(dwKept, dwLen)) return Fail(kFatalBufferOverflow);
    ForgetReadHint(m_readHint);
    std::memmove(m_pBuffer + dwStart + dwLen, m_pBuffer + dwEnd, m_dwUsedLen - dwEnd);
    std::memcpy(m_pBuffer + dwStart, pData, dwLen);
    m_dwUsedLen = dwKept + dwLen;
    m_pBuffer[m_dwUsedLen] = 0;
    return 1;
}

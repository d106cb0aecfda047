// Creation of an IX package for each role, the version tag (written and parsed), and the
// empty package a writer starts from.
#include <cstdio>
#include <cstring>

#include "IXCommon.h"
#include "IXDict.h"
#include "ix/IXPackageLimits.h"
#include "ix/IXPackageText.h"
#include "wire/ErrorTexts.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

namespace {

// Format words the creators choose.
constexpr unsigned long kNodeWriteFullDict = 0x11;  // version 1 request
constexpr unsigned long kNodeWriteTagged = 0x912;   // version 2 request, fields declared
constexpr unsigned long kHostReadRequest = 0x10;    // a request; the header tells the rest
constexpr unsigned long kNodeReadAnswer = 0x20;     // an answer; the header tells the rest
constexpr unsigned long kNakedAnswer = 0x20;
constexpr unsigned long kTypeBitsKeptByAnswer = 0x2F;  // version and bit 5 of the low byte
constexpr unsigned long kHighTypeBits = 0xC0;          // bits 6 and 7, cleared for answers

// The format word is 32 bits wide whatever the caller's long holds.
inline unsigned int FormatWord(unsigned long dw) {
    return static_cast<unsigned int>(dw);
}

}  // namespace

int CIXCommon::CreateStructAs(unsigned short wStructID, unsigned char* pBuf, unsigned long dwUsed,
                              unsigned long dwSize, unsigned long dwToDoMode,
                              unsigned long dwPkgFormat) {
    if (!pBuf || dwSize == 0) return 0;
    m_dwPkgFormat = FormatWord(dwPkgFormat);
    m_dwToDoMode = static_cast<unsigned int>(dwToDoMode);
    m_wPkgStructID = wStructID;
    m_pBuffer = pBuf;
    m_dwUsedLen = dwUsed;
    m_dwMaxLen = dwSize;
    ForgetReadHint(m_readHint);
    m_bOwnsNestedBuffer = 0;
    EmptyFieldTable();
    m_bCreated = 0;
    m_bLinePrepared = 0;
    m_dwLineOffset = 0;
    m_dwFatalError = kFatalNone;
    m_dwCommonError = kCommonNone;

    const unsigned long dwMode = GetToDoMode();
    if (dwMode > IX_MODE_WRITE) return 0;
    if (IsToRead()) {
        if (!CheckReceivedText(dwUsed) || !ParseVersionTag()) return 0;
    } else if (dwUsed >= dwSize) {
        // A writer's text must leave room for its NUL inside the buffer.
        m_dwUsedLen = 0;
        return 0;
    }

    int bOK = 0;
    switch (GetPkgVer()) {
        case 1:
            if (dwMode == IX_MODE_NAKED) {
                m_bCreated = 1;
                return 1;
            }
            if (!LoadFieldTableFromDict(wStructID, dwMode == IX_MODE_READ)) break;
            m_bCreated = 1;
            return IsToRead() ? PositionReadPackage() : 1;
        case 2:
            if (dwMode == IX_MODE_NAKED) {
                bOK = 1;
            } else if (dwMode == IX_MODE_READ) {
                bOK = LoadFieldTableFromFieldTag() && (!m_pDict || RemapToReaderDict(wStructID)) &&
                      PositionReadPackage();
            } else {
                bOK = (m_dwPkgFormat & IX_OPT_NOSTRUCT) || LoadFieldTableFromDict(wStructID, 0);
            }
            break;
        default:
            break;
    }
    if (!bOK) {
        EmptyFieldTable();
        return 0;
    }
    m_bCreated = 1;
    return 1;
}

// The received length counts the text and its NUL, which must lie inside the buffer.
bool CIXCommon::CheckReceivedText(unsigned long dwUsed) {
    if (dwUsed > m_dwMaxLen) {
        m_dwUsedLen = 0;
        return false;
    }
    m_dwUsedLen = (dwUsed ? dwUsed : 1) - 1;
    if (m_pBuffer[m_dwUsedLen] != 0) return false;
    m_bHasAttachArea = 1;
    return true;
}

// Line 0 of a tagged package: "IX," and comma-separated tokens, of which SPEC gives the
// format word and STRUCT (when not 0) the structure ID. A package without the prefix is bare.
int CIXCommon::ParseVersionTag() {
    if (m_dwUsedLen < kIXTagPrefixLen ||
        std::memcmp(m_pBuffer, kIXTagPrefix, kIXTagPrefixLen) != 0) {
        m_dwPkgFormat = (m_dwPkgFormat & ~IX_PKG_VER_MASK) | 1;
        return 1;
    }
    const char* pLine = HardLineAddress(0);
    const unsigned long dwLen = HardLineLength(0);
    if (!pLine || dwLen == 0 || dwLen == kIXNoOffset) return 0;

    const char* const pEnd = pLine + dwLen;
    for (const char* pTok = pLine; pTok <= pEnd;) {
        const char* pComma = static_cast<const char*>(
            std::memchr(pTok, kIXTagListSeparator, static_cast<std::size_t>(pEnd - pTok)));
        const char* pTokEnd = pComma ? pComma : pEnd;
        const std::size_t nTok = static_cast<std::size_t>(pTokEnd - pTok);
        if (nTok > 0 && nTok < kIXTagTokenMax) {
            char szTok[kIXTagTokenMax];
            std::memcpy(szTok, pTok, nTok);
            szTok[nTok] = 0;
            char* pMark = std::strchr(szTok, kIXTagValueMark);
            const std::size_t nName = pMark ? static_cast<std::size_t>(pMark - szTok) : nTok;
            if (EqualNoCase(szTok, nName, kIXTagNameSpec)) {
                if (!pMark) return 0;
                m_dwPkgFormat = FormatWord(static_cast<unsigned long>(ReadDecimal(pMark + 1)));
            } else if (EqualNoCase(szTok, nName, kIXTagNameStruct)) {
                if (!pMark) return 0;
                const unsigned short wID = static_cast<unsigned short>(ReadDecimal(pMark + 1));
                if (wID) m_wPkgStructID = wID;
            }
        }
        if (!pComma) break;
        pTok = pComma + 1;
    }
    return 1;
}

// The version 2 header line; inserted in front of the text when the package is finished.
int CIXCommon::AddVerTag() {
    if (m_dwFatalError) return 0;
    return InsertVerTag();
}

int CIXCommon::InsertVerTag() {
    if (IsToRead()) return Refuse(kCommonNotAllowedInMode);
    char szTag[kIXItemArea];
    std::snprintf(szTag, sizeof(szTag), kIXVersionTagFormat, kIXTagPrefix,
                  static_cast<int>(m_dwPkgFormat), static_cast<int>(m_wPkgStructID));
    szTag[sizeof(szTag) - 1] = 0;
    return InsertToBuffer(0, reinterpret_cast<unsigned char*>(szTag), std::strlen(szTag));
}

// Positions a read package on its first content line, after an answer's cookies have gone
// into the bound cache object.
int CIXCommon::PositionReadPackage() {
    if (m_pCache && GetPkgType() == IX_PKG_ACK) SaveCookiesFields();
    return HardSeekTo(HardLineNoOfContent());
}

int CIXCommon::InitBuffer() {
    if (m_dwFatalError) return 0;
    if (IsToRead()) return Refuse(kCommonNotAllowedInMode);
    if (m_pBuffer && m_dwMaxLen) m_pBuffer[0] = 0;
    m_dwUsedLen = 0;
    ForgetReadHint(m_readHint);
    // A tagged request declares its fields anew while it is written.
    if (GetPkgType() == IX_PKG_REQ && GetPkgVer() >= 2) EmptyFieldTable();
    m_bLinePrepared = 0;
    m_dwLineOffset = 0;
    m_dwFatalError = kFatalNone;
    m_dwCommonError = kCommonNone;
    return 1;
}

int CIXCommon::CreateStructToNodeWrite(unsigned short wStructID, unsigned char* pBuf,
                                       unsigned long dwSize) {
    const unsigned long dwFormat = IsDictFullySupport() ? kNodeWriteFullDict : kNodeWriteTagged;
    return CreateStructAs(wStructID, pBuf, 0, dwSize, IX_MODE_WRITE, dwFormat) ? 1 : 0;
}

int CIXCommon::CreateStructToHostRead(unsigned short wStructID, unsigned char* pBuf,
                                      unsigned long dwSize) {
    return CreateStructAs(wStructID, pBuf, dwSize, dwSize, IX_MODE_READ, kHostReadRequest) ? 1 : 0;
}

int CIXCommon::CreateStructToHostWrite(unsigned short wStructID, unsigned char* pBuf,
                                       unsigned long dwSize, unsigned long dwPkgFormat,
                                       int bKeepStruct) {
    unsigned long dwFormat =
        (dwPkgFormat & ~0xFFul) | ((dwPkgFormat & kTypeBitsKeptByAnswer) | IX_PKG_ACK);
    if ((dwFormat & IX_PKG_VER_MASK) >= 2) dwFormat |= IX_OPT_RESERVED | IX_OPT_FIELDINFO;
    if (bKeepStruct) dwFormat &= ~IX_OPT_NOSTRUCT;
    return CreateStructAs(wStructID, pBuf, 0, dwSize, IX_MODE_WRITE, dwFormat) ? 1 : 0;
}

int CIXCommon::CreateStructToNodeRead(unsigned short wStructID, unsigned char* pBuf,
                                      unsigned long dwSize) {
    return CreateStructAs(wStructID, pBuf, dwSize, dwSize, IX_MODE_READ, kNodeReadAnswer) ? 1 : 0;
}

int CIXCommon::CreateStructToRSWrite(unsigned short wStructID, unsigned char* pBuf,
                                     unsigned long dwSize, int bCopyEnv, CIXCommon* pSrc) {
    return CreateStructAsRS(wStructID, pBuf, dwSize, bCopyEnv, pSrc, IX_MODE_WRITE);
}

int CIXCommon::CreateStructToRSRead(unsigned short wStructID, unsigned char* pBuf,
                                    unsigned long dwSize, int bCopyEnv, CIXCommon* pSrc) {
    return CreateStructAsRS(wStructID, pBuf, dwSize, bCopyEnv, pSrc, IX_MODE_READ);
}

// An RS package takes its format from another package: type RS, bits 6 and 7 cleared. Its
// writer declares the fields, and a version 2 writer carries no descriptors.
int CIXCommon::CreateStructAsRS(unsigned short wStructID, unsigned char* pBuf, unsigned long dwSize,
                                int bCopyEnv, CIXCommon* pSrc, unsigned long dwMode) {
    if (!pSrc) return 0;
    if (bCopyEnv) {
        SetDict(pSrc->GetDict());
        SetCache(pSrc->GetCacheInst());
        SetCache(pSrc->GetCacheBuf(), pSrc->GetCacheBufMax(), pSrc->GetCacheUsed());
    }
    unsigned long dwFormat = (pSrc->GetPkgFormat() & ~kHighTypeBits) | IX_PKG_RS;
    const bool bWrite = dwMode == IX_MODE_WRITE;
    if (bWrite) {
        dwFormat |= IX_OPT_NOSTRUCT;
        if ((dwFormat & IX_PKG_VER_MASK) == 2) dwFormat &= ~IX_OPT_FIELDINFO;
    }
    return CreateStructAs(wStructID, pBuf, bWrite ? 0 : dwSize, dwSize, dwMode, dwFormat) ? 1 : 0;
}

int CIXCommon::CreateStructNaked(unsigned char* pBuf, unsigned long dwSize) {
    return CreateStructAs(0, pBuf, 0, dwSize, IX_MODE_NAKED, kNakedAnswer) ? 1 : 0;
}

// CZuVezaon: the return line (line 0 of an answer), the error answer that replaces a message
// whose writing failed, the readers of the return line and of a received attachment.
//
// Return line: "ret|errmsg|total|cookies|mark|\r\n" with the message, the cookies and the
// next-page identifier escaped, the mark empty or "P" followed by the identifier.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KzCache.h"
#include "ZuVezaon.h"
#include "codecs/Escape.h"
#include "codecs/ValuePipeline.h"
#include "frame/Startup.h"
#include "legacy/AttachTrailer.h"
#include "legacy/ErrorTexts.h"

using namespace rovodivur;

namespace {

// Each escaped piece gets at least this much room, as peers expect of the line's parts.
constexpr std::size_t kMinPieceArea = 1024;
constexpr std::size_t kNumberArea = 260;
constexpr char kNextPageMark = 'P';
// The one answer whose cookies are read in the user's code page.
constexpr unsigned short kUserCodePageCookiesStructID = 99;

// One escaped part of the return line.
class Piece {
public:
    Piece() : m_pText(""), m_nLen(0) {}
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // Escapes nLen bytes behind the optional prefix; false (piece unchanged) when it fails.
    bool Escape(const char* pPrefix, const char* pSrc, std::size_t nLen) {
        const std::size_t nPrefix = pPrefix ? std::strlen(pPrefix) : 0;
        std::size_t nArea = 2 * nLen + 2 + nPrefix;
        if (nArea < kMinPieceArea) nArea = kMinPieceArea;
        if (nArea > INT_MAX) return false;
        char* pArea = reinterpret_cast<char*>(m_area.Get(nArea));
        if (!pArea) return false;
        if (nPrefix) std::memcpy(pArea, pPrefix, nPrefix);
        const int r = EscapeEncode(pSrc, nLen, pArea + nPrefix, static_cast<int>(nArea - nPrefix));
        if (r < 0) return false;
        Set(pArea, nPrefix + static_cast<std::size_t>(r));
        return true;
    }
    void Set(const char* pText, std::size_t nLen) {
        m_pText = pText;
        m_nLen = nLen;
    }
    const char* Text() const { return m_pText; }
    std::size_t Length() const { return m_nLen; }

private:
    WorkArea<2048> m_area;
    const char* m_pText;
    std::size_t m_nLen;
};

// Writes a line into at most nCap bytes (cutting it there, no NUL) and counts its full length;
// with a null destination it only counts.
class LineWriter {
public:
    LineWriter(char* pDst, std::size_t nCap) : m_pDst(pDst), m_nCap(pDst ? nCap : 0), m_nLen(0) {}

    void Append(const char* p, std::size_t n) {
        if (m_nLen < m_nCap) {
            const std::size_t nCopy = n < m_nCap - m_nLen ? n : m_nCap - m_nLen;
            std::memcpy(m_pDst + m_nLen, p, nCopy);
        }
        m_nLen += n;
    }
    void AppendNumber(long n) {
        char szText[kNumberArea];
        const int r = std::snprintf(szText, sizeof szText, "%ld", n);
        Append(szText, r > 0 ? static_cast<std::size_t>(r) : 0);
    }
    void AppendValue(const char* p, std::size_t n) {
        Append(p, n);
        Append(&kSeparator, 1);
    }
    std::size_t Length() const { return m_nLen; }

private:
    char* m_pDst;
    std::size_t m_nCap;
    std::size_t m_nLen;
};

std::size_t WriteReturnLine(char* pDst, std::size_t nCap, long nRetNo, const char* pszMsg,
                            std::size_t nMsgLen, long nTotal, const Piece& cookies,
                            const Piece& mark) {
    LineWriter line(pDst, nCap);
    line.AppendNumber(nRetNo);
    line.Append(&kSeparator, 1);
    line.AppendValue(pszMsg, nMsgLen);
    line.AppendNumber(nTotal);
    line.Append(&kSeparator, 1);
    line.AppendValue(cookies.Text(), cookies.Length());
    line.AppendValue(mark.Text(), mark.Length());
    line.Append(kLineEnd, g_wLegacyLineEndLen);
    return line.Length();
}

}  // namespace

int CZuVezaon::SetReturn(long nRetNo, const char* pszErrmsg, long nTotal) {
    return SetReturn2(nRetNo, pszErrmsg, nTotal, 0, 0);
}

int CZuVezaon::SetReturn2(long nRetNo, const char* pszErrmsg, long nTotal, CKzCookies* pCookies,
                          const char* pszNextPageId) {
    if (!pCookies) return SetReturn3(nRetNo, pszErrmsg, nTotal, 0, 0, pszNextPageId);
    return SetReturn3(nRetNo, pszErrmsg, nTotal, pCookies->GetCookies(),
                      static_cast<long>(pCookies->GetCookiesLength()), pszNextPageId);
}

int CZuVezaon::SetReturn3(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                          long nCookiesLen, const char* pszNextPageId) {
    char* pBuf = m_strc.m_pBuffer;
    if (!pBuf || !m_dwMaxLen) return 0;
    Piece cookies;
    if (pszCookies && nCookiesLen > 0)
        cookies.Escape(0, pszCookies, static_cast<std::size_t>(nCookiesLen));
    const char szMark[2] = {kNextPageMark, '\0'};
    Piece mark;
    if (pszNextPageId && !mark.Escape(szMark, pszNextPageId, std::strlen(pszNextPageId)))
        mark.Set(szMark, 1);
    Piece message;
    if (pszErrmsg && *pszErrmsg && !message.Escape(0, pszErrmsg, std::strlen(pszErrmsg)))
        message.Set(kLegacyErrmsgEscapeFailed, sizeof kLegacyErrmsgEscapeFailed - 1);

    const std::size_t nLine =
        WriteReturnLine(0, 0, nRetNo, message.Text(), message.Length(), nTotal, cookies, mark);
    if (!HasRoom(nLine)) m_dwLastFatalError = kFatalReturnOverflow;
    if (m_dwLastFatalError) {
        // The error answer replaces everything; in a buffer too small for it, it is cut so
        // that its NUL still lies inside the buffer.
        const char* pszText = FatalErrorText(m_dwLastFatalError);
        const std::size_t nAnswer = WriteReturnLine(pBuf, m_dwMaxLen - 1, -2, pszText,
                                                    std::strlen(pszText), 0, cookies, mark);
        m_dwUsedLen = nAnswer < m_dwMaxLen - 1 ? nAnswer : m_dwMaxLen - 1;
        pBuf[m_dwUsedLen] = '\0';
        m_dwLineOffset = m_dwUsedLen;
        return 0;
    }
    std::memmove(pBuf + nLine, pBuf, m_dwUsedLen);
    WriteReturnLine(pBuf, nLine, nRetNo, message.Text(), message.Length(), nTotal, cookies, mark);
    m_dwUsedLen += nLine;
    pBuf[m_dwUsedLen] = '\0';
    m_dwLineOffset = m_dwUsedLen;
    return 1;
}

int CZuVezaon::SetReturn4(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                          long nCookiesLen, const char* pszNextPageId, unsigned char* pData,
                          unsigned short nLen) {
    if (!SetReturn3(nRetNo, pszErrmsg, nTotal, pszCookies, nCookiesLen, pszNextPageId)) return 0;
    // Even an empty attachment gets its trailer (length 0).
    return AppendAttachment(pData, pData ? nLen : 0);
}

long CZuVezaon::GetReturnNo() const {
    char szText[kNumberArea];
    return GetItemRawTextValue(0, szText, sizeof szText, 0, 0, 0, 0) ? std::atol(szText) : -1;
}

char* CZuVezaon::GetErrmsg(char* pBuf, unsigned short nSize) const {
    return GetItemRawTextValue(1, pBuf, nSize, 0, 0, 0, 1);
}

long CZuVezaon::GetTotalReturn() const {
    char szText[kNumberArea];
    return GetItemRawTextValue(2, szText, sizeof szText, 0, 0, 0, 0) ? std::atol(szText) : 0;
}

char* CZuVezaon::GetCookies(char* pBuf, unsigned short nSize) const {
    return GetItemRawTextValue(3, pBuf, nSize, 0, 0, 0,
                               m_strc.m_wStructID == kUserCodePageCookiesStructID);
}

char* CZuVezaon::GetNextPageId(char* pBuf, unsigned short nSize) const {
    return GetItemRawTextValue(4, pBuf, nSize, 0, 0, 0, 0);
}

unsigned char* CZuVezaon::GetAttachPtr() const {
    unsigned long dwLen = 0;
    unsigned char* pBuf = reinterpret_cast<unsigned char*>(m_strc.m_pBuffer);
    if (!FindAttachTrailer(pBuf, m_dwMaxLen, dwLen)) return 0;
    return pBuf + m_dwMaxLen - kAttachTrailerLen - dwLen;
}

unsigned long CZuVezaon::GetAttachSize() const {
    unsigned long dwLen = 0;
    const unsigned char* pBuf = reinterpret_cast<const unsigned char*>(m_strc.m_pBuffer);
    return FindAttachTrailer(pBuf, m_dwMaxLen, dwLen) ? dwLen : 0;
}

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
#include "wire/ValueLocator.h"
#include "wire/ValuePipeline.h"
#include "frame/Startup.h"
#include "wire/AttachTrailer.h"
#include "wire/ErrorTexts.h"
#include "wire/NumberText.h"
#include "wire/ReturnLine.h"

using namespace rovodivur;

namespace {

constexpr std::size_t kNumberArea = 260;
// The one answer whose cookies are read in the user's code page.
constexpr unsigned short kUserCodePageCookiesStructID = 99;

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
    ForgetReadHint(m_readHint);
    ReturnLinePieces pieces;
    // A piece without its working area would be missing from the line: the answer becomes
    // the error answer of the earliest fatal error instead.
    if (!pieces.Prepare(pszErrmsg, pszCookies, nCookiesLen, pszNextPageId,
                        kLegacyErrmsgEscapeFailed) &&
        !m_dwLastFatalError)
        m_dwLastFatalError = kFatalWorkArea;
    const ReturnLinePiece& message = pieces.message;
    const ReturnLinePiece& cookies = pieces.cookies;
    const ReturnLinePiece& mark = pieces.mark;
    const std::size_t nLine = WriteReturnLine(0, 0, nRetNo, message.Text(), message.Length(),
                                              nTotal, cookies, mark, g_wLegacyLineEndLen);
    if (!HasRoom(nLine)) m_dwLastFatalError = kFatalReturnOverflow;
    if (m_dwLastFatalError) {
        // The error answer replaces everything; in a buffer too small for it, it is cut so
        // that its NUL still lies inside the buffer.
        const char* pszText = FatalErrorText(m_dwLastFatalError);
        const std::size_t nAnswer =
            WriteReturnLine(pBuf, m_dwMaxLen - 1, -2, pszText, std::strlen(pszText), 0, cookies,
                            mark, g_wLegacyLineEndLen);
        m_dwUsedLen = nAnswer < m_dwMaxLen - 1 ? nAnswer : m_dwMaxLen - 1;
        pBuf[m_dwUsedLen] = '\0';
        m_dwLineOffset = m_dwUsedLen;
        return 0;
    }
    std::memmove(pBuf + nLine, pBuf, m_dwUsedLen);
    WriteReturnLine(pBuf, nLine, nRetNo, message.Text(), message.Length(), nTotal, cookies, mark,
                    g_wLegacyLineEndLen);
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
    return GetItemRawTextValue(0, szText, sizeof szText, 0, 0, 0, 0) ? ReadLong(szText) : -1;
}

char* CZuVezaon::GetErrmsg(char* pBuf, unsigned short nSize) const {
    return GetItemRawTextValue(1, pBuf, nSize, 0, 0, 0, 1);
}

long CZuVezaon::GetTotalReturn() const {
    char szText[kNumberArea];
    return GetItemRawTextValue(2, szText, sizeof szText, 0, 0, 0, 0) ? ReadLong(szText) : 0;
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

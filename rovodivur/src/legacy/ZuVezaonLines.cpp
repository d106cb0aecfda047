// CZuVezaon: ending lines, the attachment trailer and line navigation. Line ends are found
// by byte search inside the text (up to its NUL, never past m_dwMaxLen), so an attachment
// behind the NUL is never scanned and a received text without NUL stops at the buffer end.
#include <cstring>

#include "ZuVezaon.h"
#include "frame/Startup.h"
#include "wire/AttachTrailer.h"
#include "wire/ErrorTexts.h"
#include "wire/LineScan.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

// Ends the line being written. m_dwUsedLen does not count the closing NUL, so the next write
// starts on top of it: with 50 bytes used and a line end of 2, the end fills bytes 50 and 51 and
// the NUL goes to 52.
int CZuVezaon::AddLine() {
    if (m_dwLastFatalError) return 0;
    if (!HasRoom(g_wLegacyLineEndLen)) return RecordFatal(kFatalBufferOverflow);
    ForgetReadHint(m_readHint);
    std::memcpy(m_strc.m_pBuffer + m_dwUsedLen, kLineEnd, g_wLegacyLineEndLen);
    m_dwUsedLen += g_wLegacyLineEndLen;
    m_strc.m_pBuffer[m_dwUsedLen] = '\0';
    m_bLinePrepared = 0;
    return 1;
}

// The line is ended first, so having no attachment is a success and leaves a complete message.
int CZuVezaon::AddAttachAndEOR(const unsigned char* pData, unsigned long dwLen) {
    if (!AddLine()) return 0;
    if (!pData || dwLen == 0) return 1;
    return AppendAttachment(pData, dwLen);
}

int CZuVezaon::AppendAttachment(const unsigned char* pData, unsigned long dwLen) {
    unsigned char* pBuf = reinterpret_cast<unsigned char*>(m_strc.m_pBuffer);
    ForgetReadHint(m_readHint);
    // The qualification is needed: inside the class the plain name finds this method, which hides
    // the namespace function.
    if (!rovodivur::AppendAttachment(pBuf, m_dwMaxLen, m_dwUsedLen, pData, dwLen)) {
        RecordFatal(kFatalAttachOverflow);
        // The caller receives the result of SetReturn3 here, not a fixed 0.
        return SetReturn3(-2, 0, 0, 0, 0, 0);
    }
    m_dwUsedLen += dwLen + kAttachTrailerLen;
    return 1;
}

int CZuVezaon::FillCacheAndAddLine() {
    const int bFilled = AutoFillCacheAndCookiesToReq();
    // Held in its own variable so that a failed fill does not skip it: the line is ended either
    // way, and the result is 1 only when both steps succeed.
    const int bEnded = AddLine();
    return bFilled && bEnded;
}

int CZuVezaon::FillCacheAndAddLineEx(unsigned char* pCookies, unsigned long dwLen) {
    const int bFilled = AutoFillCacheAndCookiesToReqEx(pCookies, dwLen);
    const int bEnded = AddLine();
    return bFilled && bEnded;
}

// Gives the position just behind the next line end, or null when there is none before the buffer
// end. The result may be the end of the text, so callers check before reading there.
const char* CZuVezaon::NextLineStart(const char* p) const {
    const char* pCR = FindLineEnd(p, BufferEnd());
    return pCR ? pCR + g_wLegacyLineEndLen : 0;
}

// Counts the lines after the return line. A return line and two records, the last without a line
// end, have two ends plus a tail, 3 in all, and give 2.
long CZuVezaon::GetLineCount() const {
    if (!m_strc.m_pBuffer) return 0;
    long nEnds = 0;
    const char* p = m_strc.m_pBuffer;
    for (const char* pNext; (pNext = NextLineStart(p)) != 0; p = pNext) ++nEnds;
    // Text after the last line end is a line of its own.
    if (p < BufferEnd() && *p != '\0') ++nEnds;
    return nEnds > 0 ? nEnds - 1 : 0;
}

unsigned long CZuVezaon::GetLineOffset(unsigned short nLine) const {
    if (nLine == 0) return 0;
    if (!m_strc.m_pBuffer) return ULONG_MAX;
    const char* p = m_strc.m_pBuffer;
    for (unsigned short i = 0; i < nLine; ++i) {
        p = NextLineStart(p);
        if (!p) return ULONG_MAX;
    }
    return static_cast<unsigned long>(p - m_strc.m_pBuffer);
}

char* CZuVezaon::GetLineAddress(unsigned short nLine) const {
    const unsigned long dwOffset = GetLineOffset(nLine);
    return dwOffset == ULONG_MAX ? 0 : m_strc.m_pBuffer + dwOffset;
}

int CZuVezaon::MoveToLine(unsigned short nLine) {
    ForgetReadHint(m_readHint);
    if (nLine == 0) {
        m_dwLineOffset = 0;
        return 1;
    }
    if (!m_strc.m_pBuffer) return 0;
    const char* p = m_strc.m_pBuffer;
    for (unsigned short i = 0; i < nLine; ++i) {
        p = NextLineStart(p);
        if (!p) return 0;
        // Stored at each step, so a move that runs out of lines returns 0 but leaves the last line
        // reached as the current one.
        m_dwLineOffset = static_cast<unsigned long>(p - m_strc.m_pBuffer);
    }
    return 1;
}

// A failed move keeps the current line. A line end that closes the text still counts as a move, to
// an empty line that GetLineCount leaves out.
int CZuVezaon::MoveNext() {
    ForgetReadHint(m_readHint);
    if (!m_strc.m_pBuffer || m_dwLineOffset > m_dwMaxLen) return 0;
    const char* p = NextLineStart(m_strc.m_pBuffer + m_dwLineOffset);
    if (!p) return 0;
    m_dwLineOffset = static_cast<unsigned long>(p - m_strc.m_pBuffer);
    return 1;
}

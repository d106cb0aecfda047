// CIXCommon: the return summary that finishes an answer or RS package, and the error answer
// that replaces a package whose writing failed. The summary line is the return line shared
// with the legacy message (return number, message, total, cookies, next-page mark); it stands
// at line 0 of a version 1 package and right after the version tag of a version 2 package,
// above the field tag.
#include <cstdio>
#include <cstring>

#include "IXCommon.h"
#include "KzCache.h"
#include "frame/Startup.h"
#include "ix/IXPackageLimits.h"
#include "ix/IXSourceFile.h"
#include "wire/ErrorTexts.h"
#include "wire/ReturnLine.h"

using namespace rovodivur;

namespace {

// Room every summary leaves beyond its escaped message and cookies (the numbers, the mark and
// the separators); a writer that keeps this much free can always finish its answer.
constexpr unsigned long kSummaryReserve = 1024;
constexpr long kErrorAnswerRetNo = -2;
constexpr char kErrorMessageFormat[] = "%s(%d)";
// The lines that peers report for a summary writer called on a request.
constexpr long kSummaryCheckLine = 3057;
constexpr long kErrorSummaryCheckLine = 3100;

}  // namespace

int CIXCommon::IsDueToOverflow() const {
    if (m_dwFatalError) return 1;
    return (m_dwUsedLen > m_dwMaxLen || m_dwMaxLen - m_dwUsedLen < kSummaryReserve) ? 1 : 0;
}

// The version tag at the start and the field tag right after it; an error answer writes
// them even with a fatal error recorded.
int CIXCommon::InsertHeaderLines(bool bRefuseOnFatal) {
    if (bRefuseOnFatal) return AddVerTag() && AddFieldTag(HardLineOffset(1));
    return InsertVerTag() && InsertFieldTag(HardLineOffset(1));
}

int CIXCommon::SetReturn(long nRetNo, const char* pszErrmsg, long nTotal) {
    return SetReturn2(nRetNo, pszErrmsg, nTotal, nullptr, nullptr);
}

int CIXCommon::SetReturn2(long nRetNo, const char* pszErrmsg, long nTotal, CKzCookies* pCookies,
                          const char* pszNextPageId) {
    if (!pCookies) return SetReturn3(nRetNo, pszErrmsg, nTotal, nullptr, 0, pszNextPageId);
    return SetReturn3(nRetNo, pszErrmsg, nTotal, pCookies->GetCookies(),
                      static_cast<long>(pCookies->GetCookiesLength()), pszNextPageId);
}

int CIXCommon::SetReturn3(long nRetNo, const char* pszErrmsg, long nTotal, const char* pszCookies,
                          long nCookiesLen, const char* pszNextPageId) {
    if (!m_pBuffer || !m_dwMaxLen) return 0;
    // A received package is only read: a summary written into it would destroy its text.
    if (IsToRead()) return Refuse(kCommonNotAllowedInMode);
    if (m_dwFatalError) return WriteErrorAnswer();
    if (GetPkgVer() >= 2 && !InsertHeaderLines(true)) {
        if (m_dwFatalError) m_dwFatalError = kFatalReturnOverflow;
        return WriteErrorAnswer();
    }
    // The message travels as given, not converted to the data code page.
    ReturnLinePieces pieces;
    if (!pieces.Prepare(pszErrmsg, pszCookies, nCookiesLen, pszNextPageId, kIXErrmsgEscapeFailed)) {
        m_dwFatalError = kFatalReturnOverflow;
        return WriteErrorAnswer();
    }
    const ReturnLinePiece& message = pieces.message;
    const std::size_t nLine = WriteReturnLine(nullptr, 0, nRetNo, message.Text(), message.Length(),
                                              nTotal, pieces.cookies, pieces.mark, g_wIXLineEndLen);
    WorkArea<2048> area;
    unsigned char* pLine = nullptr;
    if (nLine < message.Length() + pieces.cookies.Length() + kSummaryReserve)
        pLine = area.Get(nLine);
    if (!pLine) {
        m_dwFatalError = kFatalReturnOverflow;
        return WriteErrorAnswer();
    }
    WriteReturnLine(reinterpret_cast<char*>(pLine), nLine, nRetNo, message.Text(), message.Length(),
                    nTotal, pieces.cookies, pieces.mark, g_wIXLineEndLen);
    // A request has no summary line: the check reports it and the line goes to the end.
    const unsigned long dwLineNo = HardLineNoOfSummary();
    IXVerify(dwLineNo != kIXNoOffset, kSummaryCheckLine, kExprSummaryLine);
    if (!InsertToBuffer(HardLineOffset(dwLineNo), pLine, nLine)) return WriteErrorAnswer();
    return 1;
}

// Everything written is dropped; what remains is the header lines (version 2) and the
// summary "-2|<text of the fatal error>(<code>)|0|||". The fatal error stays recorded. An
// error answer that does not fit leaves the package empty.
int CIXCommon::WriteErrorAnswer() {
    const unsigned int dwCode = m_dwFatalError;
    TruncateOnError();
    m_pBuffer[0] = 0;
    bool bWritten = GetPkgVer() < 2 || InsertHeaderLines(false);
    char szMessage[kIXItemArea];
    char szLine[kIXItemArea];
    std::size_t nLine = 0;
    if (bWritten) {
        const int nMsg = std::snprintf(szMessage, sizeof(szMessage), kErrorMessageFormat,
                                       FatalErrorText(dwCode), static_cast<int>(dwCode));
        const ReturnLinePiece none;
        nLine = WriteReturnLine(szLine, sizeof(szLine), kErrorAnswerRetNo, szMessage,
                                nMsg > 0 ? static_cast<std::size_t>(nMsg) : 0, 0, none, none,
                                g_wIXLineEndLen);
        bWritten = nMsg > 0 && nLine < sizeof(szLine);
    }
    if (bWritten) {
        const unsigned long dwLineNo = HardLineNoOfSummary();
        IXVerify(dwLineNo != kIXNoOffset, kErrorSummaryCheckLine, kExprSummaryLine);
        bWritten = InsertToBuffer(HardLineOffset(dwLineNo),
                                  reinterpret_cast<unsigned char*>(szLine), nLine) != 0;
    }
    m_dwFatalError = dwCode;
    if (!bWritten) {
        TruncateOnError();
        m_pBuffer[0] = 0;
        return 0;
    }
    m_bHasAttachArea = 1;
    return 1;
}

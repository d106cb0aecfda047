// CIXCommon: reading a finished package: the values of the return summary, the content area
// (the lines after the header lines, up to the text's NUL) and the walk over content lines.
// Summary values are read raw (unescaped only) from the summary line, whatever the current
// line is.
#include "IXCommon.h"
#include "ix/IXPackageLimits.h"
#include "ix/IXPackageText.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

namespace {

// Positions of the summary values.
enum SummaryValue : unsigned short {
    kSummaryRetNo = 0,
    kSummaryErrmsg,
    kSummaryTotal,
    kSummaryCookies,
    kSummaryNextPage,
};
// The one answer whose cookies are read in the user's code page.
constexpr unsigned short kUserCodePageCookiesStructID = 99;

}  // namespace

unsigned long CIXCommon::SummaryLineOffset() const {
    const unsigned long dwLineNo = HardLineNoOfSummary();
    return dwLineNo == kIXNoOffset ? kIXNoOffset : HardLineOffset(dwLineNo);
}

const char* CIXCommon::ReadSummaryValue(unsigned short wPos, char* pBuf, unsigned short nSize,
                                        int bCodePage) {
    if (pBuf && nSize) pBuf[0] = 0;
    // Without a summary line there is nothing to read (and the offset would name the current
    // line).
    const unsigned long dwOffset = SummaryLineOffset();
    if (dwOffset == kIXNoOffset) return nullptr;
    return GetItemRawTextValueByPhyIndex(wPos, pBuf, nSize, 0, dwOffset, bCodePage);
}

long CIXCommon::GetReturnNo() {
    char sz[kIXNumberArea];
    return ReadSummaryValue(kSummaryRetNo, sz, sizeof(sz), 0) ? ReadLong(sz) : -1;
}

const char* CIXCommon::GetErrmsg(char* pBuf, unsigned short nSize) {
    return ReadSummaryValue(kSummaryErrmsg, pBuf, nSize, 1);
}

long CIXCommon::GetTotalReturn() {
    char sz[kIXNumberArea];
    return ReadSummaryValue(kSummaryTotal, sz, sizeof(sz), 0) ? ReadLong(sz) : 0;
}

const char* CIXCommon::GetCookies(char* pBuf, unsigned short nSize) {
    return ReadSummaryValue(kSummaryCookies, pBuf, nSize,
                            m_wPkgStructID == kUserCodePageCookiesStructID);
}

const char* CIXCommon::GetNextPageId(char* pBuf, unsigned short nSize) {
    return ReadSummaryValue(kSummaryNextPage, pBuf, nSize, 0);
}

unsigned char* CIXCommon::GetContentPtr() const {
    const unsigned long dwOffset = HardLineOffset(HardLineNoOfContent());
    return dwOffset == kIXNoOffset ? nullptr : m_pBuffer + dwOffset;
}

unsigned long CIXCommon::GetContentLen() const {
    const unsigned long dwOffset = HardLineOffset(HardLineNoOfContent());
    const unsigned long dwAttach = AttachAreaLen();
    if (dwOffset == kIXNoOffset || dwOffset > m_dwUsedLen || dwAttach > m_dwUsedLen - dwOffset)
        return 0;
    return m_dwUsedLen - dwAttach - dwOffset;
}

unsigned long CIXCommon::GetContentLineNum() const {
    const unsigned long dwCount = HardCalcLineCount();
    const unsigned long dwFirst = HardLineNoOfContent();
    return dwCount > dwFirst ? dwCount - dwFirst : 0;
}

// In a well-formed package the content ends at the text's NUL; a NUL inside a received text
// ends the walk there too.
int CIXCommon::More() const {
    return (m_dwLineOffset < OffsetOfEndOfContent() && m_pBuffer[m_dwLineOffset] != 0) ? 1 : 0;
}

int CIXCommon::MoveToLine(unsigned long dwLineNo) {
    if (dwLineNo == 0) return HardSeekTo(0);
    return HardSeekTo(HardLineNoOfContent() + dwLineNo - 1);
}

// A last line without its line end (or one cut short by a NUL inside the text) has no next
// line; the walk then ends at the end of the content, so that a reader looping on More()
// always stops.
int CIXCommon::MoveNext() {
    if (HardSeekToNext()) return 1;
    const unsigned long dwEnd = OffsetOfEndOfContent();
    if (m_pBuffer && m_dwLineOffset < dwEnd) m_dwLineOffset = dwEnd;
    ForgetReadHint(m_readHint);
    return 0;
}

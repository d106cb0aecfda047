/*
 * Builds an answer's return line in two steps. Prepare escapes the caller's texts into pieces, and
 * WriteReturnLine then joins numbers and pieces through a writer that clips its output but counts
 * everything. A piece holds only a pointer, either into its own work area or to a fallback text,
 * so both must outlive the writing of the line.
 */
#include "wire/ReturnLine.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "codecs/Escape.h"
#include "frame/Startup.h"

namespace rovodivur {

namespace {

constexpr std::size_t kNumberArea = 260;

// Appends to at most nCap bytes and counts the full length.
class LineWriter {
public:
    LineWriter(char* pDst, std::size_t nCap) : m_pDst(pDst), m_nCap(pDst ? nCap : 0), m_nLen(0) {}

    // m_nLen keeps growing past m_nCap: with room for 10 bytes and 8 written, appending 5 copies 2
    // and makes the length 13. Later calls then copy nothing, and a length above the capacity
    // tells the caller that the line was cut.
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

}  // namespace

ReturnLinePiece::Result ReturnLinePiece::Escape(const char* pPrefix, const char* pSrc,
                                                std::size_t nLen) {
    const std::size_t nPrefix = pPrefix ? std::strlen(pPrefix) : 0;
    // Keeps 2 * nLen + 2 + nPrefix within INT_MAX, as EscapeEncode takes its room as an int.
    if (nLen > (INT_MAX - 2 - nPrefix) / 2) return kNotEscapable;
    std::size_t nArea = 2 * nLen + 2 + nPrefix;
    if (nArea < kReturnPieceMinArea) nArea = kReturnPieceMinArea;
    char* pArea = reinterpret_cast<char*>(m_area.Get(nArea));
    if (!pArea) return kNoArea;
    if (nPrefix) std::memcpy(pArea, pPrefix, nPrefix);
    // The prefix stays unescaped in front, and its bytes are taken off the room.
    const int r = EscapeEncode(pSrc, nLen, pArea + nPrefix, static_cast<int>(nArea - nPrefix));
    if (r < 0) return kNotEscapable;
    Set(pArea, nPrefix + static_cast<std::size_t>(r));
    return kEscaped;
}

bool ReturnLinePieces::Prepare(const char* pszErrmsg, const char* pszCookies, long nCookiesLen,
                               const char* pszNextPageId, const char* pszErrmsgFallback) {
    // Only a missing work area clears this. The remaining pieces are still prepared, so the line
    // can be written either way.
    bool bAreas = true;
    if (pszCookies && nCookiesLen > 0)
        bAreas &= cookies.Escape(0, pszCookies, static_cast<std::size_t>(nCookiesLen)) !=
                  ReturnLinePiece::kNoArea;
    // Static because mark keeps the pointer after Prepare returns.
    static const char kMark[2] = {kNextPageMark, '\0'};
    if (pszNextPageId) {
        const ReturnLinePiece::Result r =
            mark.Escape(kMark, pszNextPageId, std::strlen(pszNextPageId));
        bAreas &= r != ReturnLinePiece::kNoArea;
        if (r != ReturnLinePiece::kEscaped) mark.Set(kMark, 1);
    }
    if (pszErrmsg && *pszErrmsg) {
        const ReturnLinePiece::Result r = message.Escape(0, pszErrmsg, std::strlen(pszErrmsg));
        bAreas &= r != ReturnLinePiece::kNoArea;
        if (r != ReturnLinePiece::kEscaped)
            message.Set(pszErrmsgFallback, std::strlen(pszErrmsgFallback));
    }
    return bAreas;
}

// pszMsg must already be escaped, or a separator in it would shift the later values. Return number
// 0, message "ok", total 5, no cookies and a bare mark give "0|ok|5||P|", 10 bytes plus
// nLineEndLen.
std::size_t WriteReturnLine(char* pDst, std::size_t nCap, long nRetNo, const char* pszMsg,
                            std::size_t nMsgLen, long nTotal, const ReturnLinePiece& cookies,
                            const ReturnLinePiece& mark, std::size_t nLineEndLen) {
    LineWriter line(pDst, nCap);
    line.AppendNumber(nRetNo);
    line.Append(&kSeparator, 1);
    line.AppendValue(pszMsg, nMsgLen);
    line.AppendNumber(nTotal);
    line.Append(&kSeparator, 1);
    line.AppendValue(cookies.Text(), cookies.Length());
    line.AppendValue(mark.Text(), mark.Length());
    line.Append(kLineEnd, nLineEndLen);
    return line.Length();
}

}  // namespace rovodivur

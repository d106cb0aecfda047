// The return line of an answer, shared by both message generations (line 0 of a legacy
// answer, the return summary of an IX answer): five values, each followed by '|', then the
// line end:
//     return number | escaped message | total | escaped cookies | mark |
// The mark is empty without a next page, else "P" and the escaped next-page identifier.
// Peers parse it by position, so its form lives here once.
//
//   ReturnLinePieces  escapes the caller's message, cookies and next-page identifier with the
//                     fallbacks both generations use (a message that cannot be escaped
//                     becomes the generation's fixed text, cookies become empty, the mark the
//                     bare "P")
//   WriteReturnLine   writes (or only measures) the line
#ifndef ROVODIVUR_WIRE_RETURNLINE_H
#define ROVODIVUR_WIRE_RETURNLINE_H

#include <cstddef>

#include "wire/ValuePipeline.h"

namespace rovodivur {

// Each escaped piece gets at least this much room, as peers expect of the line's parts.
constexpr std::size_t kReturnPieceMinArea = 1024;
constexpr char kNextPageMark = 'P';

// One escaped part of the return line, the empty text until set.
class ReturnLinePiece {
public:
    enum Result { kEscaped, kNotEscapable, kNoArea };

    ReturnLinePiece() : m_pText(""), m_nLen(0) {}
    ReturnLinePiece(const ReturnLinePiece&) = delete;
    ReturnLinePiece& operator=(const ReturnLinePiece&) = delete;

    // Escapes nLen bytes behind the optional prefix into an area of at least
    // kReturnPieceMinArea bytes; the piece is unchanged unless kEscaped.
    Result Escape(const char* pPrefix, const char* pSrc, std::size_t nLen);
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

struct ReturnLinePieces {
    ReturnLinePiece message;
    ReturnLinePiece cookies;
    ReturnLinePiece mark;

    // Escapes what the caller gave (nulls give empty pieces; an empty but non-null next-page
    // identifier gives the bare mark). False when a working area could not be obtained; the
    // fallbacks stand in for what could not be escaped.
    bool Prepare(const char* pszErrmsg, const char* pszCookies, long nCookiesLen,
                 const char* pszNextPageId, const char* pszErrmsgFallback);
};

// Writes the line into at most nCap bytes of pDst (cut there, no NUL) and returns its full
// length; with a null pDst it only measures.
std::size_t WriteReturnLine(char* pDst, std::size_t nCap, long nRetNo, const char* pszMsg,
                            std::size_t nMsgLen, long nTotal, const ReturnLinePiece& cookies,
                            const ReturnLinePiece& mark, std::size_t nLineEndLen);

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_RETURNLINE_H

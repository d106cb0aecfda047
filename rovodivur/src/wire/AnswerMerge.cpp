#include "wire/AnswerMerge.h"

#include <cstring>

#include "frame/Startup.h"
#include "wire/AttachTrailer.h"
#include "wire/LineScan.h"

namespace rovodivur {

namespace {

// The parts of an answer of dwUsed bytes (text, NUL, optional trailer).
struct AnswerParts {
    unsigned long dwHeader = 0;   // return line with its line end
    unsigned long dwRecords = 0;  // record lines, up to the NUL
    unsigned long dwAttach = 0;   // attachment bytes, behind the NUL
    bool bTrailer = false;
};

bool SplitAnswer(const unsigned char* p, unsigned long dwUsed, std::size_t nLineEndLen,
                 AnswerParts& parts) {
    parts = AnswerParts();
    if (dwUsed < 2) return true;
    const char* pText = reinterpret_cast<const char*>(p);
    const char* pCR = FindLineEnd(pText, pText + dwUsed);
    if (!pCR) return false;
    parts.dwHeader = static_cast<unsigned long>(pCR - pText) + nLineEndLen;
    unsigned long dwTextEnd = dwUsed - 1;
    // A trailer mark whose length does not fit is a damaged answer, not a plain text.
    parts.bTrailer = dwUsed >= kAttachTrailerLen && p[dwUsed - 2] == kAttachMark;
    if (parts.bTrailer) {
        if (!FindAttachTrailer(p, dwUsed, parts.dwAttach) ||
            parts.dwAttach + kAttachTrailerLen + 1 > dwUsed)
            return false;
        dwTextEnd = dwUsed - parts.dwAttach - kAttachTrailerLen - 1;
    }
    // The text's NUL must stand where the layout puts it.
    if (dwTextEnd < parts.dwHeader || p[dwTextEnd] != '\0' ||
        FindTextEnd(pText, pText + dwTextEnd) != pText + dwTextEnd)
        return false;
    parts.dwRecords = dwTextEnd - parts.dwHeader;
    return true;
}

bool EndsWithLineEnd(const unsigned char* p, unsigned long n, std::size_t nLineEndLen) {
    return n >= nLineEndLen && std::memcmp(p + n - nLineEndLen, kLineEnd, nLineEndLen) == 0;
}

}  // namespace

bool MergeAnswer(const unsigned char* pSource, unsigned long dwSourceUsed, unsigned char* pTarget,
                 unsigned long dwSize, unsigned long& dwUsed, std::size_t nLineEndLen) {
    // A source without text has no header line to lead the merged answer.
    if (!pTarget || !pSource || dwSourceUsed < 2 || dwUsed > dwSize) return false;
    if (pTarget < pSource + dwSourceUsed && pSource < pTarget + dwSize) return false;

    unsigned long dwTargetUsed = dwUsed;
    static const unsigned char kEmptyAnswer[] = {'\r', '\n', '\0'};
    if (dwTargetUsed == sizeof kEmptyAnswer && std::memcmp(pTarget, kEmptyAnswer, 3) == 0)
        dwTargetUsed = 1;
    AnswerParts target;
    AnswerParts source;
    if (!SplitAnswer(pTarget, dwTargetUsed, nLineEndLen, target) ||
        !SplitAnswer(pSource, dwSourceUsed, nLineEndLen, source))
        return false;
    const unsigned long dwLineEnd =
        source.dwRecords &&
                !EndsWithLineEnd(pSource + source.dwHeader, source.dwRecords, nLineEndLen)
            ? nLineEndLen
            : 0;
    const bool bTrailer = target.bTrailer || source.bTrailer;
    // Every part lies inside one of the two buffers, so the sums cannot wrap.
    const unsigned long dwText = source.dwHeader + target.dwRecords + source.dwRecords + dwLineEnd;
    const unsigned long dwAttach = target.dwAttach + source.dwAttach;
    if (bTrailer && dwAttach > kMaxAttachLen) return false;
    const unsigned long dwNew = dwText + 1 + (bTrailer ? dwAttach + kAttachTrailerLen : 0);
    if (dwNew > dwSize) return false;

    // The target's own parts move first, in the order that never overwrites one not moved.
    const unsigned long dwRecordsFrom = target.dwHeader;
    const unsigned long dwRecordsTo = source.dwHeader;
    const unsigned long dwAttachFrom = target.dwHeader + target.dwRecords + 1;
    const unsigned long dwAttachTo = dwText + 1;
    if (dwAttachTo >= dwAttachFrom) {
        std::memmove(pTarget + dwAttachTo, pTarget + dwAttachFrom, target.dwAttach);
        std::memmove(pTarget + dwRecordsTo, pTarget + dwRecordsFrom, target.dwRecords);
    } else {
        std::memmove(pTarget + dwRecordsTo, pTarget + dwRecordsFrom, target.dwRecords);
        std::memmove(pTarget + dwAttachTo, pTarget + dwAttachFrom, target.dwAttach);
    }
    std::memcpy(pTarget, pSource, source.dwHeader);
    unsigned char* pOut = pTarget + source.dwHeader + target.dwRecords;
    std::memcpy(pOut, pSource + source.dwHeader, source.dwRecords);
    pOut += source.dwRecords;
    std::memcpy(pOut, kLineEnd, dwLineEnd);
    pOut[dwLineEnd] = '\0';
    if (bTrailer) {
        const unsigned long dwSourceAttach = source.dwHeader + source.dwRecords + 1;
        pOut = pTarget + dwAttachTo + target.dwAttach;
        std::memcpy(pOut, pSource + dwSourceAttach, source.dwAttach);
        WriteAttachTrailer(pOut + source.dwAttach, dwAttach);
    }
    dwUsed = dwNew;
    return true;
}

}  // namespace rovodivur

// Finding a value of a message line by its position, for both message generations, with the
// reader's hint of where the last value it found ended (tagREADHINT). Reading a line's values
// in order then costs one pass over the line instead of a walk from the line start for every
// value.
//
// The hint is used only when it names the same text, the same line and the same used length,
// when the wanted value lies at or after it, and when the byte in front of it is a separator
// inside the scannable range; otherwise the value is found from the line start. The message
// classes forget it on every write, line move, creation, buffer change and nested read.
// Either way the search looks only at bytes in [line start, end) and stops at the line's CR
// or the text's NUL, so a hint can never lead a read past them.
#ifndef ROVODIVUR_WIRE_VALUELOCATOR_H
#define ROVODIVUR_WIRE_VALUELOCATOR_H

#include <cstddef>

#include "ROVodiVurRecords.h"
#include "frame/Startup.h"
#include "wire/LineScan.h"

namespace rovodivur {

inline void ForgetReadHint(tagREADHINT& hint) {
    hint.m_pText = nullptr;
}

// After a value and its separator were appended to the line that starts at dwLine and ends
// the text (whose used length went from dwUsedBefore to dwUsed): the hint now names the
// line's values, when the line was empty or the hint named all its values before; otherwise
// it is forgotten, as on every other write. Either way what it says stays true.
inline void NoteAppendedValue(const char* pText, unsigned long dwLine, unsigned long dwUsedBefore,
                              unsigned long dwUsed, tagREADHINT& hint) {
    unsigned long nBefore = 0;
    if (dwUsedBefore != dwLine) {
        if (hint.m_pText != pText || hint.m_dwLine != dwLine || hint.m_dwUsed != dwUsedBefore ||
            hint.m_dwNext != dwUsedBefore)
            return ForgetReadHint(hint);
        nBefore = hint.m_dwNextIndex;
    }
    hint.m_pText = pText;
    hint.m_dwLine = dwLine;
    hint.m_dwUsed = dwUsed;
    hint.m_dwNext = dwUsed;
    hint.m_dwNextIndex = nBefore + 1;
}

// True, with the number of values, when the hint names every value of the line that starts
// at dwLine and ends the text of used length dwUsed: a writer ending that line needs no scan.
inline bool KnownValueCount(const char* pText, unsigned long dwLine, unsigned long dwUsed,
                            const tagREADHINT& hint, unsigned long& nValues) {
    if (hint.m_pText != pText || hint.m_dwLine != dwLine || hint.m_dwUsed != dwUsed ||
        hint.m_dwNext != dwUsed)
        return false;
    nValues = hint.m_dwNextIndex;
    return true;
}

// Value nIndex of the line that starts at dwLine in pText (scannable up to pEnd, dwLine
// inside it): [dwStart, dwEnd), between the line start or the nIndex-th separator and the
// next separator, both before the line's CR or the text's NUL. False when the line has fewer
// values. dwUsed is the text's used length, part of the hint's key.
inline bool LocateValue(const char* pText, const char* pEnd, unsigned long dwLine,
                        unsigned long dwUsed, unsigned long nIndex, tagREADHINT& hint,
                        unsigned long& dwStart, unsigned long& dwEnd) {
    const char* pFrom = pText + dwLine;
    unsigned long nSkip = nIndex;
    if (hint.m_pText == pText && hint.m_dwLine == dwLine && hint.m_dwUsed == dwUsed &&
        nIndex >= hint.m_dwNextIndex && hint.m_dwNext > dwLine &&
        hint.m_dwNext <= static_cast<std::size_t>(pEnd - pText) &&
        pText[hint.m_dwNext - 1] == kSeparator) {
        pFrom = pText + hint.m_dwNext;
        nSkip = nIndex - hint.m_dwNextIndex;
    }
    if (nSkip) {
        const char* pSkipped = FindSeparatorInLine(pFrom, pEnd, nSkip);
        if (!pSkipped) return false;
        pFrom = pSkipped + 1;
    }
    const char* pSep = FindNextSeparatorInLine(pFrom, pEnd);
    if (!pSep) return false;
    dwStart = static_cast<unsigned long>(pFrom - pText);
    dwEnd = static_cast<unsigned long>(pSep - pText);
    hint.m_pText = pText;
    hint.m_dwLine = dwLine;
    hint.m_dwUsed = dwUsed;
    hint.m_dwNext = dwEnd + 1;
    hint.m_dwNextIndex = nIndex + 1;
    return true;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_VALUELOCATOR_H

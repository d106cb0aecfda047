// Byte search over message texts, shared by the legacy message buffer and the IX package, on
// the scanning kernel (util/scan). A message text is lines of values, each value followed by
// the separator '|' and each line ended by "\r\n", up to the text's NUL; the escape codec
// guarantees that a value holds no separator, CR, LF or NUL, so plain byte search finds the
// structure.
//
// Every function looks only at bytes in [p, end) (end is the caller's buffer limit), so a text
// without NUL, separator or line end is scanned to the limit and no further.
//
//   FindEitherByte(p, end, a, b)   first byte equal to a or b, or end
//   FindTextEnd(p, end)            the text's NUL, or end
//   FindLineLimit(p, end)          first CR or NUL: where the values of a line stop
//   FindLineEnd(p, end)            the CR of the first "\r\n" before the text's NUL, or null
//   FindSeparatorInLine(p, end, n) the n-th separator (n >= 1) before the line's first CR or
//                                  NUL, or null when the line has fewer
//   FindNextSeparatorInLine(p, end) the same for n = 1, cheaper for the short values that
//                                  end most searches
#ifndef ROVODIVUR_WIRE_LINESCAN_H
#define ROVODIVUR_WIRE_LINESCAN_H

#include <cstddef>
#include <cstring>

#include "util/scan/Scan.h"
#include "util/scan/TextBytes.h"

namespace rovodivur {

inline const char* FindEitherByte(const char* p, const char* end, char a, char b) {
    return scan::FindEither(p, end, a, b);
}

inline const char* FindTextEnd(const char* p, const char* end) {
    if (p >= end) return end;
    const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p));
    return nul ? static_cast<const char*>(nul) : end;
}

inline const char* FindLineLimit(const char* p, const char* end) {
    return scan::FindEither(p, end, '\r', '\0');
}

inline const char* FindLineEnd(const char* p, const char* end) {
    for (;;) {
        const char* cr = FindLineLimit(p, end);
        if (cr == end || *cr == '\0') return nullptr;
        if (end - cr >= 2 && cr[1] == '\n') return cr;
        p = cr + 1;
    }
}

inline const char* FindSeparatorInLine(const char* p, const char* end, std::size_t n) {
    return scan::FindSeparator(p, end, n);
}

inline const char* FindNextSeparatorInLine(const char* p, const char* end) {
    bool escaped = false;
    return scan::FindValueEnd(p, end, &escaped);
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_LINESCAN_H

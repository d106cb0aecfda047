// The cookies of an answer's return line, as both message generations take them apart:
// "id=value" pairs joined by '&' (the text CKzCookies builds). In each part the first '='
// separates the field ID (decimal, read by ReadDecimal and cut to 16 bits) from the value; a
// part without '=' is no pair and is skipped.
#ifndef ROVODIVUR_WIRE_COOKIEPAIRS_H
#define ROVODIVUR_WIRE_COOKIEPAIRS_H

#include <cstring>

#include "wire/NumberText.h"

namespace rovodivur {

constexpr char kCookiePairSeparator = '&';
constexpr char kCookieValueSeparator = '=';

// Calls fn(field ID, value bytes, value length) for each pair of the NUL-terminated text,
// which is cut apart in place, until fn returns false; returns false then, else true.
template <class Fn>
bool ForEachCookiePair(char* pszCookies, Fn fn) {
    for (char* pPart = pszCookies; *pPart;) {
        char* pEnd = std::strchr(pPart, kCookiePairSeparator);
        char* pNext = pEnd ? pEnd + 1 : pPart + std::strlen(pPart);
        if (pEnd) *pEnd = '\0';
        char* pEq = std::strchr(pPart, kCookieValueSeparator);
        if (pEq) {
            *pEq = '\0';
            const unsigned short wFieldID = static_cast<unsigned short>(ReadDecimal(pPart));
            const char* pValue = pEq + 1;
            const std::size_t nLen = std::strlen(pValue);
            if (!fn(wFieldID, reinterpret_cast<const unsigned char*>(pValue),
                    static_cast<unsigned short>(nLen)))
                return false;
        }
        pPart = pNext;
    }
    return true;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_COOKIEPAIRS_H

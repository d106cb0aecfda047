/*
 * Builds a text of field ID and value pairs, such as 12=abc&13=x, in a fixed buffer, adding each
 * pair whole or not at all.
 */
#include <cstdio>
#include <cstring>

#include "KzCache.h"

CKzCookies::CKzCookies() : m_dwCookiesLen(0) {
    std::memset(m_dwReserved, 0, sizeof(m_dwReserved));
    m_szCookies[0] = '\0';
}

CKzCookies::~CKzCookies() {}

int CKzCookies::AddCookies(unsigned short wFieldID, char* pszValue) {
    if (m_dwCookiesLen >= sizeof(m_szCookies) - 1) return 0;
    const char* value = pszValue ? pszValue : "";
    const char* format = m_dwCookiesLen ? "&%d=%s" : "%d=%s";
    // Measures without writing; the pair and its terminating zero must fit the remaining room.
    const int pairLen = std::snprintf(0, 0, format, static_cast<int>(wFieldID), value);
    const unsigned long room = sizeof(m_szCookies) - m_dwCookiesLen;
    if (pairLen < 0 || static_cast<unsigned long>(pairLen) + 1 > room) return 0;
    std::snprintf(m_szCookies + m_dwCookiesLen, room, format, static_cast<int>(wFieldID), value);
    m_dwCookiesLen += static_cast<unsigned long>(pairLen);
    return 1;
}

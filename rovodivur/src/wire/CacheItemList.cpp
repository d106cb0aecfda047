/*
 * Reads and extends a packed run of length-prefixed items. The cursor checks each header and
 * length against the bytes left before it hands out a pointer into the caller's buffer, and both
 * lookup and append loop over it. Because it returns false at a clean end and at a broken item
 * alike, both ask Malformed() after the loop.
 */
#include "wire/CacheItemList.h"

#include <cstring>

#include "util/ByteOrder.h"

namespace rovodivur {

bool CacheItemCursor::Next(unsigned short& wFieldID, const unsigned char*& pData,
                           unsigned short& nLen) {
    if (m_bMalformed || m_dwPos >= m_dwUsed) return false;
    const unsigned long dwLeft = m_dwUsed - m_dwPos;
    if (dwLeft < kCacheItemHeaderLen) {
        m_bMalformed = true;
        return false;
    }
    const unsigned char* p = m_pItems + m_dwPos;
    const unsigned short n = DecodeFixed16(p + 2);
    // The subtraction cannot wrap, since at least a header is left here. With 9 bytes left, n = 5
    // fits exactly, while n = 6 marks the list malformed.
    if (n > dwLeft - kCacheItemHeaderLen) {
        m_bMalformed = true;
        return false;
    }
    wFieldID = DecodeFixed16(p);
    nLen = n;
    pData = p + kCacheItemHeaderLen;
    m_dwPos += kCacheItemHeaderLen + n;
    return true;
}

CacheListLookup FindCacheListItem(const unsigned char* pItems, unsigned long dwUsed,
                                  unsigned short wFieldID, const unsigned char*& pData,
                                  unsigned short& nLen) {
    CacheItemCursor cursor(pItems, dwUsed);
    unsigned short wID = 0;
    const unsigned char* p = nullptr;
    unsigned short n = 0;
    while (cursor.Next(wID, p, n)) {
        if (wID == wFieldID) {
            pData = p;
            nLen = n;
            return CacheListLookup::kFound;
        }
    }
    return cursor.Malformed() ? CacheListLookup::kMalformed : CacheListLookup::kAbsent;
}

bool AppendCacheListItem(unsigned char* pItems, unsigned long dwSize, unsigned long& dwUsed,
                         unsigned short wFieldID, const unsigned char* pData, unsigned short nLen) {
    if (!pItems || dwUsed > dwSize || (nLen && !pData)) return false;
    CacheItemCursor cursor(pItems, dwUsed);
    unsigned short wID = 0;
    const unsigned char* p = nullptr;
    unsigned short n = 0;
    while (cursor.Next(wID, p, n)) {
        if (wID == wFieldID) return false;
    }
    // The walk must have reached the used length: an item appended behind a broken one could never
    // be found.
    if (cursor.Malformed()) return false;
    // dwUsed <= dwSize was checked on entry, so the free room cannot wrap.
    if (kCacheItemHeaderLen + nLen > dwSize - dwUsed) return false;
    unsigned char* out = pItems + dwUsed;
    EncodeFixed16(out, wFieldID);
    EncodeFixed16(out + 2, nLen);
    if (nLen) std::memcpy(out + kCacheItemHeaderLen, pData, nLen);
    dwUsed += kCacheItemHeaderLen + nLen;
    return true;
}

}  // namespace rovodivur

// The cache item list: the cache fields of a login kept in a caller's byte buffer, in the
// same form by the legacy message buffer and the IX package (its raw cache buffer). Items
// follow each other with no header, gap or terminator:
//     u16 field ID (little-endian), u16 length n (little-endian), n value bytes
// The caller keeps the used length. A field ID occurs at most once.
//
// The buffer is untrusted: every walk stays inside [0, used) and reports a list whose items
// do not end exactly at the used length as malformed.
//
//   CacheItemCursor      walks the items in order
//   FindCacheListItem    looks one field ID up
//   AppendCacheListItem  adds an item for a field ID the list does not hold yet
#ifndef ROVODIVUR_WIRE_CACHEITEMLIST_H
#define ROVODIVUR_WIRE_CACHEITEMLIST_H

namespace rovodivur {

constexpr unsigned long kCacheItemHeaderLen = 4;

class CacheItemCursor {
public:
    CacheItemCursor(const unsigned char* pItems, unsigned long dwUsed)
        : m_pItems(pItems), m_dwUsed(pItems ? dwUsed : 0), m_dwPos(0), m_bMalformed(false) {}

    // The next item; false at the end of the list or when the list is malformed there.
    bool Next(unsigned short& wFieldID, const unsigned char*& pData, unsigned short& nLen);
    bool Malformed() const { return m_bMalformed; }

private:
    const unsigned char* m_pItems;
    unsigned long m_dwUsed;
    unsigned long m_dwPos;
    bool m_bMalformed;
};

enum class CacheListLookup { kFound, kAbsent, kMalformed };

// The first item of wFieldID. A malformed item before it makes the lookup fail; one after it
// is not looked at.
CacheListLookup FindCacheListItem(const unsigned char* pItems, unsigned long dwUsed,
                                  unsigned short wFieldID, const unsigned char*& pData,
                                  unsigned short& nLen);

// Appends (wFieldID, nLen, pData) at dwUsed and advances dwUsed. Fails with nothing written
// when the list is malformed, already holds wFieldID, or the item does not fit in dwSize.
bool AppendCacheListItem(unsigned char* pItems, unsigned long dwSize, unsigned long& dwUsed,
                         unsigned short wFieldID, const unsigned char* pData, unsigned short nLen);

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_CACHEITEMLIST_H

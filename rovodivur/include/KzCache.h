// Cache fields and cookies of a login, shared by the legacy message buffer and the IX
// package.
//
// CKzCache holds field values by field ID, as bytes, in the order their IDs were first
// stored; storing an ID again replaces its value in place. Copies are deep.
// CKzCookies builds the cookie text of an answer's return line from (field ID, value) pairs:
// "id=value" pairs joined by "&", at most 2047 characters.
//
// Neither class has a lock: an object shared by several message objects is used by one
// thread at a time.
#ifndef ROVODIVUR_KZCACHE_H
#define ROVODIVUR_KZCACHE_H

#include "ROVodiVurExport.h"

// Opaque iteration position of CKzCache.
struct __POSITION;

namespace rovodivur {
class FirstMatchIndex;
}

#pragma pack(push, 1)

// One cache item; the value belongs to the cache and is null when the length is 0.
struct tagKZCACHE_STRC {
    unsigned short m_wFieldID;
    unsigned short m_wLen;
    unsigned char* m_pData;
    tagKZCACHE_STRC() : m_wFieldID(0), m_wLen(0), m_pData(0) {}
};

class ROVODIVUR_API CKzCache {
public:
    CKzCache();
    // Deep copies. A copy that runs out of memory is left empty (construction) or leaves the
    // target as it was (assignment).
    CKzCache(const CKzCache& other);
    CKzCache& operator=(const CKzCache& other);
    virtual ~CKzCache();

    // Stores a copy of nLen bytes for wFieldID, replacing its previous value. 1, or 0 when
    // memory runs out (the cache is then unchanged).
    int SetCacheItemAsBinary(unsigned short wFieldID, unsigned char* const pData,
                             unsigned short nLen);
    // Copies the value of wFieldID into pOut and its length into *pnLen; 0 when the ID is
    // absent or the value is longer than nSize (nothing written).
    int GetCacheItemAsBinary(unsigned short wFieldID, unsigned short nSize, unsigned char* pOut,
                             unsigned short* pnLen) const;

    // Iteration over the field IDs in storing order; the position is null after the last.
    __POSITION* GetFirstCachePosition() const;
    unsigned short GetNextCache(__POSITION*& pos) const;

protected:
    // Index of the item of wFieldID, appending an empty one when absent; -1 without memory.
    long FindOrAllocCacheItem(unsigned short wFieldID);
    long FindCacheItem(unsigned short wFieldID) const;

    tagKZCACHE_STRC* m_pItems;
    unsigned short m_wItemNum;
    unsigned short m_wItemAlloc;

private:
    void FreeItems();
    bool CopyFrom(const CKzCache& other);
    // The items' first-match index by field ID (KzCacheIndex.cpp), so that a cache of
    // many fields answers as fast as one of few; null until the cache is large enough.
    void ReindexItems(bool bAppended);
    rovodivur::FirstMatchIndex* m_pIndex;
};

class ROVODIVUR_API CKzCookies {
public:
    CKzCookies();
    virtual ~CKzCookies();

    // Appends the pair (wFieldID, pszValue); 0 with the text unchanged when it does not fit.
    // Values are stored as given (the return line escapes the whole text).
    int AddCookies(unsigned short wFieldID, char* pszValue);
    const char* GetCookies() const { return m_szCookies; }
    unsigned long GetCookiesLength() const { return m_dwCookiesLen; }

protected:
    unsigned int m_dwReserved[4];
    char m_szCookies[2048];
    unsigned long m_dwCookiesLen;
};

#pragma pack(pop)

#endif  // ROVODIVUR_KZCACHE_H

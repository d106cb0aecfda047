/*
 * Stores field values as owned byte buffers, one item per field ID, in an array that grows in
 * steps. Setting a value copies the caller's bytes, then reuses the item of that ID or appends a
 * new one. Lookups use an index while it covers the present array and otherwise scan, so code that
 * changes the array or the count calls ReindexItems afterwards. A walk hands out opaque positions
 * and yields the field IDs in array order.
 */
#include "KzCache.h"

#include <cstdint>
#include <cstring>

#include "dictfile/FirstMatchIndex.h"
#include "util/Alloc.h"

using rovodivur::RvAllocArray;
using rovodivur::RvFree;
using rovodivur::RvMalloc;

namespace {

// The item array grows by this many slots; the count is 16-bit.
constexpr unsigned kItemGrowth = 50;
// The last growth step is cut to this limit: from 65500 slots the array goes to 65535, not 65550.
constexpr unsigned kMaxItems = 0xFFFF;

// Positions are item index + 1, so that null stays the end mark.
__POSITION* PositionOf(unsigned long index) {
    return reinterpret_cast<__POSITION*>(static_cast<uintptr_t>(index + 1));
}

// Both callers skip empty values, so a null result here means that memory is short. The caller
// owns the buffer.
unsigned char* CopyValue(const unsigned char* pData, unsigned short nLen) {
    unsigned char* p = static_cast<unsigned char*>(RvMalloc(nLen));
    if (p) std::memcpy(p, pData, nLen);
    return p;
}

}  // namespace

CKzCache::CKzCache() : m_pItems(0), m_wItemNum(0), m_wItemAlloc(0), m_pIndex(0) {}

CKzCache::CKzCache(const CKzCache& other)
    : m_pItems(0), m_wItemNum(0), m_wItemAlloc(0), m_pIndex(0) {
    // CopyFrom sets the members only on success, so when memory is short the new cache is empty
    // rather than half filled.
    CopyFrom(other);
    ReindexItems(false);
}

CKzCache& CKzCache::operator=(const CKzCache& other) {
    if (this == &other) return *this;
    CKzCache copy;
    // The copy goes into a local first, so a failure leaves this cache with its old items.
    if (!copy.CopyFrom(other)) return *this;
    FreeItems();
    m_pItems = copy.m_pItems;
    m_wItemNum = copy.m_wItemNum;
    m_wItemAlloc = copy.m_wItemAlloc;
    // The buffers now belong to this cache; the local is emptied so that its destructor does not
    // free them.
    copy.m_pItems = 0;
    copy.m_wItemNum = copy.m_wItemAlloc = 0;
    ReindexItems(false);
    return *this;
}

CKzCache::~CKzCache() {
    FreeItems();
    // Released last, because FreeItems still reindexes.
    rovodivur::RvDelete(m_pIndex);
}

void CKzCache::FreeItems() {
    for (unsigned i = 0; i < m_wItemNum; ++i) RvFree(m_pItems[i].m_pData);
    RvFree(m_pItems);
    m_pItems = 0;
    m_wItemNum = m_wItemAlloc = 0;
    ReindexItems(false);
}

// Expects an empty target, since the members are overwritten without freeing anything. Reindexing
// is left to the caller.
bool CKzCache::CopyFrom(const CKzCache& other) {
    if (!other.m_wItemNum) return true;
    tagKZCACHE_STRC* items = RvAllocArray<tagKZCACHE_STRC>(other.m_wItemAlloc);
    if (!items) return false;
    // Items without bytes keep this default state, and the cleanup below passes their pointer to
    // RvFree too.
    for (unsigned i = 0; i < other.m_wItemAlloc; ++i) items[i] = tagKZCACHE_STRC();
    for (unsigned i = 0; i < other.m_wItemNum; ++i) {
        const tagKZCACHE_STRC& src = other.m_pItems[i];
        items[i].m_wFieldID = src.m_wFieldID;
        if (!src.m_wLen) continue;
        items[i].m_pData = CopyValue(src.m_pData, src.m_wLen);
        if (!items[i].m_pData) {
            for (unsigned j = 0; j < i; ++j) RvFree(items[j].m_pData);
            RvFree(items);
            return false;
        }
        items[i].m_wLen = src.m_wLen;
    }
    m_pItems = items;
    m_wItemNum = other.m_wItemNum;
    m_wItemAlloc = other.m_wItemAlloc;
    return true;
}

long CKzCache::FindCacheItem(unsigned short wFieldID) const {
    if (m_pIndex && m_pIndex->Covers(m_pItems, m_wItemNum)) return m_pIndex->Find(wFieldID);
    for (unsigned i = 0; i < m_wItemNum; ++i) {
        if (m_pItems[i].m_wFieldID == wFieldID) return static_cast<long>(i);
    }
    return -1;
}

long CKzCache::FindOrAllocCacheItem(unsigned short wFieldID) {
    const long found = FindCacheItem(wFieldID);
    if (found >= 0) return found;
    if (m_wItemNum == m_wItemAlloc) {
        if (m_wItemAlloc >= kMaxItems) return -1;
        unsigned newAlloc = m_wItemAlloc + kItemGrowth;
        if (newAlloc > kMaxItems) newAlloc = kMaxItems;
        tagKZCACHE_STRC* items = RvAllocArray<tagKZCACHE_STRC>(newAlloc);
        if (!items) return -1;
        for (unsigned i = 0; i < newAlloc; ++i) {
            // Items move together with their buffer pointers, so only the old array is freed, not
            // the values.
            items[i] = i < m_wItemNum ? m_pItems[i] : tagKZCACHE_STRC();
        }
        RvFree(m_pItems);
        m_pItems = items;
        m_wItemAlloc = static_cast<unsigned short>(newAlloc);
    }
    tagKZCACHE_STRC& item = m_pItems[m_wItemNum];
    item = tagKZCACHE_STRC();
    item.m_wFieldID = wFieldID;
    const long index = m_wItemNum++;
    ReindexItems(true);
    return index;
}

// A length of 0 stores an item without a buffer. That differs from a missing item: the getter then
// answers 1 with length 0.
int CKzCache::SetCacheItemAsBinary(unsigned short wFieldID, unsigned char* const pData,
                                   unsigned short nLen) {
    if (nLen && !pData) return 0;
    // The copy is made first so that running out of memory leaves the cache as it was.
    unsigned char* copy = 0;
    if (nLen) {
        copy = CopyValue(pData, nLen);
        if (!copy) return 0;
    }
    const long index = FindOrAllocCacheItem(wFieldID);
    if (index < 0) {
        RvFree(copy);
        return 0;
    }
    tagKZCACHE_STRC& item = m_pItems[index];
    RvFree(item.m_pData);
    item.m_pData = copy;
    item.m_wLen = nLen;
    return 1;
}

int CKzCache::GetCacheItemAsBinary(unsigned short wFieldID, unsigned short nSize,
                                   unsigned char* pOut, unsigned short* pnLen) const {
    const long index = FindCacheItem(wFieldID);
    if (index < 0) return 0;
    const tagKZCACHE_STRC& item = m_pItems[index];
    // An empty value needs no output buffer. When the value does not fit, nothing is written,
    // *pnLen included.
    if (item.m_wLen > nSize || (item.m_wLen && !pOut)) return 0;
    if (item.m_wLen) std::memcpy(pOut, item.m_pData, item.m_wLen);
    if (pnLen) *pnLen = item.m_wLen;
    return 1;
}

__POSITION* CKzCache::GetFirstCachePosition() const {
    return m_wItemNum ? PositionOf(0) : 0;
}

// Returns the field at pos and moves pos on. With 2 items, position 1 yields item 0 and becomes 2;
// position 2 yields item 1 and becomes null. A null or too large position yields 0.
unsigned short CKzCache::GetNextCache(__POSITION*& pos) const {
    const uintptr_t index = reinterpret_cast<uintptr_t>(pos);
    if (index == 0 || index > m_wItemNum) {
        pos = 0;
        return 0;
    }
    const unsigned short wFieldID = m_pItems[index - 1].m_wFieldID;
    pos = index < m_wItemNum ? PositionOf(index) : 0;
    return wFieldID;
}

// CZuVezaon: moving cache fields between messages, the cache object and cache item lists.
// Answers give their cache fields (values of fields marked m_cCache) and the fields named in
// their cookies; requests get them filled back in. Values travel as they stand in the
// message (still escaped-decoded only: no decryption, Base64 or code-page stage).
#include <cstdlib>
#include <cstring>

#include "KzCache.h"
#include "KzDict.h"
#include "ZuVezaon.h"
#include "wire/CacheItemList.h"
#include "wire/CookiePairs.h"

using namespace rovodivur;

namespace {

// The longest cache value carried between messages.
constexpr unsigned short kCacheValueArea = 8194;
// The cookies of a return line as read for extraction.
constexpr unsigned short kCookiesArea = 2050;

// Calls fn(index, field ID) for each cache field of the bound structure, in list order, until
// it fails; fields without a record are skipped.
template <class Fn>
int ForEachCacheField(const CZuVezaon& msg, Fn fn) {
    const long nFields = msg.GetFieldNum();
    for (long i = 0; i < nFields; ++i) {
        const unsigned short nIndex = static_cast<unsigned short>(i);
        const unsigned short wFieldID = msg.GetFieldIDAt(nIndex);
        const tagFIELDINFO* pInfo = msg.GetFieldInfoByID(wFieldID);
        if (pInfo && pInfo->m_cCache && !fn(nIndex, wFieldID)) return 0;
    }
    return 1;
}

}  // namespace

bool CZuVezaon::IsCacheField(unsigned short wFieldID) const {
    const tagFIELDINFO* pInfo = m_pDict->GetFieldInfo(wFieldID);
    return pInfo && pInfo->m_cCache;
}

bool CZuVezaon::StoreCacheValue(unsigned short wFieldID, const unsigned char* pData,
                                unsigned short nLen, unsigned char* pItems, unsigned long dwSize,
                                unsigned long& dwUsed) {
    if (pItems) return AppendCacheListItem(pItems, dwSize, dwUsed, wFieldID, pData, nLen);
    return m_pCache &&
           m_pCache->SetCacheItemAsBinary(wFieldID, const_cast<unsigned char*>(pData), nLen);
}

int CZuVezaon::ExtractCacheField() {
    unsigned long dwUsed = 0;
    return ExtractCacheFieldEx(0, 0, dwUsed);
}

int CZuVezaon::ExtractCacheFieldEx(unsigned char* pItems, unsigned long dwSize,
                                   unsigned long& dwUsed) {
    if (!m_pDict) return 0;
    unsigned char value[kCacheValueArea];
    return ForEachCacheField(*this, [&](unsigned short nIndex, unsigned short wFieldID) {
        unsigned short nLen = 0;
        return GetItemRawBinaryValue(nIndex, sizeof value, value, &nLen, 0, 0, ULONG_MAX, 1, 0) &&
               StoreCacheValue(wFieldID, value, nLen, pItems, dwSize, dwUsed);
    });
}

int CZuVezaon::ExtractCookiesField() {
    unsigned long dwUsed = 0;
    return ExtractCookiesFieldEx(0, 0, dwUsed);
}

int CZuVezaon::ExtractCookiesFieldEx(unsigned char* pItems, unsigned long dwSize,
                                     unsigned long& dwUsed) {
    if (!m_pDict) return 0;
    char szCookies[kCookiesArea];
    if (!GetItemRawTextValue(3, szCookies, sizeof szCookies, 0, 0, 0, 0)) return 1;
    return ForEachCookiePair(
               szCookies,
               [&](unsigned short wFieldID, const unsigned char* pValue, unsigned short nLen) {
                   if (!IsCacheField(wFieldID)) return true;
                   if (!pItems && !m_pCache) return false;
                   // Into the cache object the store is best effort; a list must take it.
                   const bool bStored =
                       StoreCacheValue(wFieldID, pValue, nLen, pItems, dwSize, dwUsed);
                   return !pItems || bStored;
               })
               ? 1
               : 0;
}

int CZuVezaon::FillCacheFieldsFromObject() {
    unsigned char value[kCacheValueArea];
    return ForEachCacheField(*this, [&](unsigned short, unsigned short wFieldID) {
        if (!m_pCache) return false;
        unsigned short nLen = 0;
        // Fields the cache lacks (or holds too long) stay as they are.
        return !m_pCache->GetCacheItemAsBinary(wFieldID, sizeof value, value, &nLen) ||
               SetItemRawBinaryValue(wFieldID, value, nLen, 0, 0, 1, 0) != 0;
    });
}

int CZuVezaon::AutoFillCacheAndCookiesToReq() {
    if (!m_pDict || !m_pCache) return 1;
    return FillCacheFieldsFromObject();
}

int CZuVezaon::AutoFillCacheAndCookiesToReqEx(unsigned char* pItems, unsigned long dwLen) {
    if (!m_pDict) return 0;
    if (!pItems) return FillCacheFieldsFromObject();
    return ForEachCacheField(*this, [&](unsigned short, unsigned short wFieldID) {
        const unsigned char* pValue = 0;
        unsigned short nLen = 0;
        // A field the list lacks is set empty: the request then carries no stale value.
        const CacheListLookup found = FindCacheListItem(pItems, dwLen, wFieldID, pValue, nLen);
        if (found == CacheListLookup::kMalformed) return false;
        if (found == CacheListLookup::kAbsent) nLen = 0;
        return nLen < kCacheValueArea && SetItemRawBinaryValue(wFieldID, pValue, nLen, 0, 0, 1, 0);
    });
}

// CIXCommon: cache fields and cookies travelling from answers into later requests. The store
// is a cache object, a raw cache buffer (the cache item list shared with the legacy message)
// or both: saving writes into every bound store, filling consults the cache object first.
// Values travel as they stand in the package, unescaped only (no decryption, Base64 or
// code-page step), so a filled request carries exactly what the answer carried.
#include <cstring>

#include "IXCommon.h"
#include "KzCache.h"
#include "ix/IXPackageLimits.h"
#include "wire/CacheItemList.h"
#include "wire/CookiePairs.h"
#include "wire/ErrorTexts.h"

using namespace rovodivur;

namespace {

// The longest cache value carried between packages, and the cookies text as read.
constexpr unsigned short kCacheValueArea = 8194;
constexpr unsigned short kCookiesArea = 2050;

}  // namespace

int CIXCommon::StoreCacheItem(unsigned short wFieldID, const unsigned char* pData,
                              unsigned short wLen) {
    if (m_pCache &&
        !m_pCache->SetCacheItemAsBinary(wFieldID, const_cast<unsigned char*>(pData), wLen))
        return 0;
    // A raw buffer whose used length exceeds its size is malformed, not a list to extend.
    if (m_pCacheBuf &&
        (m_dwCacheUsed > m_dwCacheBufMax ||
         !AppendCacheListItem(m_pCacheBuf, m_dwCacheBufMax, m_dwCacheUsed, wFieldID, pData, wLen)))
        return 0;
    return 1;
}

// Items are saved from a received answer or RS package into a bound store.
bool CIXCommon::CanSaveCacheItems() const {
    const unsigned long dwType = GetPkgType();
    return IsToRead() && (dwType == IX_PKG_ACK || dwType == IX_PKG_RS) && HasCacheFeature();
}

int CIXCommon::SaveCacheFields() {
    if (!CanSaveCacheItems()) return 0;
    unsigned char value[kCacheValueArea];
    for (unsigned short e = 0; e < m_wFieldNum; ++e) {
        const tagFIELDINFO* pInfo = GetFieldInfoAt(e);
        if (!pInfo || !pInfo->m_cCache) continue;
        unsigned short wLen = 0;
        if (!GetItemRawBinaryValueByExtIndex(e, sizeof(value), value, &wLen, 0, 0, kIXCurrentLine,
                                             0) ||
            !StoreCacheItem(m_FieldRefs[e].m_wFieldID, value, wLen))
            return 0;
    }
    return 1;
}

int CIXCommon::SaveCookiesFields() {
    if (!CanSaveCacheItems()) return 0;
    const unsigned long dwSummary = SummaryLineOffset();
    if (dwSummary == kIXNoOffset) return 0;
    char szCookies[kCookiesArea];
    // An unreadable cookies value counts as none.
    if (!GetItemRawTextValueByPhyIndex(3, szCookies, sizeof(szCookies), 0, dwSummary, 0)) return 1;
    return ForEachCookiePair(
               szCookies,
               [&](unsigned short wFieldID, const unsigned char* pValue, unsigned short wLen) {
                   return StoreCacheItem(wFieldID, pValue, wLen) != 0;
               })
               ? 1
               : 0;
}

// The IDs a request is filled with: for version 2 every stored item (the cache object's,
// then the raw buffer's), for version 1 the package's own cache fields.
int CIXCommon::CollectCacheFieldIDs(unsigned short* pwIDs, unsigned short& wCount) {
    wCount = 0;
    auto add = [&](unsigned short wFieldID) {
        if (wCount == IX_MAX_FIELDS) return false;
        pwIDs[wCount++] = wFieldID;
        return true;
    };
    if (GetPkgVer() < 2) {
        for (unsigned short e = 0; e < m_wFieldNum; ++e) {
            const tagFIELDINFO* pInfo = GetFieldInfoAt(e);
            if (pInfo && pInfo->m_cCache && !add(m_FieldRefs[e].m_wFieldID)) return 0;
        }
        return 1;
    }
    if (m_pCache) {
        for (__POSITION* pos = m_pCache->GetFirstCachePosition(); pos;) {
            if (!add(m_pCache->GetNextCache(pos))) return 0;
        }
    }
    if (m_pCacheBuf) {
        if (m_dwCacheUsed > m_dwCacheBufMax) return 0;
        CacheItemCursor cursor(m_pCacheBuf, m_dwCacheUsed);
        unsigned short wFieldID = 0;
        const unsigned char* pData = nullptr;
        unsigned short wLen = 0;
        while (cursor.Next(wFieldID, pData, wLen)) {
            if (!add(wFieldID)) return 0;
        }
        if (cursor.Malformed()) return 0;
    }
    return 1;
}

// The stored value of a field, the cache object first. 0 for a malformed raw buffer or a
// value too long to carry; bFound tells whether a store holds the field.
int CIXCommon::FindCachedValue(unsigned short wFieldID, unsigned char* pArea, unsigned short nSize,
                               unsigned short& wLen, bool& bFound) {
    bFound = false;
    if (m_pCache && m_pCache->GetCacheItemAsBinary(wFieldID, nSize, pArea, &wLen)) {
        bFound = true;
        return 1;
    }
    if (!m_pCacheBuf) return 1;
    if (m_dwCacheUsed > m_dwCacheBufMax) return 0;
    const unsigned char* pData = nullptr;
    unsigned short wItemLen = 0;
    switch (FindCacheListItem(m_pCacheBuf, m_dwCacheUsed, wFieldID, pData, wItemLen)) {
        case CacheListLookup::kMalformed:
            return 0;
        case CacheListLookup::kAbsent:
            return 1;
        case CacheListLookup::kFound:
            break;
    }
    if (wItemLen >= nSize) return 0;
    std::memcpy(pArea, pData, wItemLen);
    wLen = wItemLen;
    bFound = true;
    return 1;
}

int CIXCommon::SetCacheAndCookiesItems() {
    if (m_dwFatalError) return 0;
    if (!IsToWriteReq()) return Refuse(kCommonNotAllowedInMode);
    if (!HasCacheFeature()) return 0;
    unsigned short wIDs[IX_MAX_FIELDS];
    unsigned short wCount = 0;
    if (!CollectCacheFieldIDs(wIDs, wCount)) return 0;
    unsigned char value[kCacheValueArea];
    for (unsigned short i = 0; i < wCount; ++i) {
        unsigned short wLen = 0;
        bool bFound = false;
        if (!FindCachedValue(wIDs[i], value, sizeof(value), wLen, bFound)) return 0;
        if (bFound && !SetItemRawBinaryValueByID(wIDs[i], value, wLen, 0, 0, 0)) return 0;
    }
    return 1;
}

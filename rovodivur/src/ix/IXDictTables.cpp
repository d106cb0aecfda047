#include "ix/IXDictTables.h"

#include <cstring>

#include "ix/IXSourceFile.h"
#include "util/Alloc.h"

namespace rovodivur {

void FreeStructRefs(CIXArray<tagIXSTRUCTINFO>& aStructs) {
    for (long i = 0; i < aStructs.GetCount(); ++i) {
        RvFree(aStructs[i].m_pFieldRefs);
        aStructs[i].m_pFieldRefs = nullptr;
    }
}

void FreeRelocIndexes(CIXArray<tagIXSTRUCTRELOC>& aRelocs) {
    for (long i = 0; i < aRelocs.GetCount(); ++i) {
        RvFree(aRelocs[i].m_pFieldIdx);
        aRelocs[i].m_pFieldIdx = nullptr;
    }
}

namespace {

// After the byte-wise table copy every list pointer still names the source's list; each is
// replaced by a copy of lengthOf(i) elements. On failure the records from the failing one on
// are set to null, so that freeing the table releases exactly the copies made.
template <class R, class E, class LengthOf>
bool CopyOwnedLists(CIXArray<R>& dst, E* R::*pList, LengthOf lengthOf) {
    for (long i = 0; i < dst.GetCount(); ++i) {
        const E* pSrc = dst[i].*pList;
        if (!pSrc) continue;
        const std::size_t n = lengthOf(i);
        E* pCopy = RvAllocArray<E>(n);
        if (!pCopy) {
            for (long j = i; j < dst.GetCount(); ++j) dst[j].*pList = nullptr;
            return false;
        }
        if (n) std::memcpy(pCopy, pSrc, n * sizeof(E));
        dst[i].*pList = pCopy;
    }
    return true;
}

}  // namespace

bool CopyStructTable(CIXArray<tagIXSTRUCTINFO>& dst, const CIXArray<tagIXSTRUCTINFO>& src) {
    if (!CopyPlainTable(dst, src)) return false;
    if (CopyOwnedLists(dst, &tagIXSTRUCTINFO::m_pFieldRefs,
                       [&dst](long i) { return std::size_t{dst[i].m_wFieldNum}; }))
        return true;
    FreeStructRefs(dst);
    dst.Zero();
    return false;
}

bool CopyRelocTable(CIXArray<tagIXSTRUCTRELOC>& dst, const CIXArray<tagIXSTRUCTRELOC>& src,
                    const CIXArray<tagIXSTRUCTINFO>& aMappedStructs) {
    if (!CopyPlainTable(dst, src)) return false;
    auto lengthOf = [&aMappedStructs](long i) {
        return i < aMappedStructs.GetCount() ? std::size_t{aMappedStructs[i].m_wFieldNum}
                                             : std::size_t{0};
    };
    if (CopyOwnedLists(dst, &tagIXSTRUCTRELOC::m_pFieldIdx, lengthOf)) return true;
    FreeRelocIndexes(dst);
    dst.Zero();
    return false;
}

bool AppendMappedStructRecords(CIXArray<tagIXSTRUCTINFO>& aStructs,
                               CIXArray<tagIXSTRUCTRELOC>& aRelocs, unsigned short wStructID,
                               unsigned short wFieldNum, tagFIELDREF* pRefs,
                               unsigned short* pwIdx, const char** ppszFailedExpr) {
    tagIXSTRUCTINFO* pStructInfo = aStructs.AppendEmpty();
    if (!pStructInfo) {
        *ppszFailedExpr = kExprStructInfo;
        return false;
    }
    tagIXSTRUCTRELOC* pStructReloc = aRelocs.AppendEmpty();
    if (!pStructReloc) {
        // A structure record must not stay without its relocation.
        aStructs.SetCount(aStructs.GetCount() - 1);
        *ppszFailedExpr = kExprStructReloc;
        return false;
    }
    pStructInfo->m_wStructID = wStructID;
    pStructInfo->m_wFieldNum = wFieldNum;
    pStructInfo->m_pFieldRefs = pRefs;
    pStructReloc->m_pFieldIdx = pwIdx;
    return true;
}

}  // namespace rovodivur

#include "ix/IXDictTables.h"

#include <cstring>
#include <type_traits>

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
// replaced by a copy of the list's length. On failure the records from the failing one on
// are set to null, so that freeing the table releases exactly the copies made. The records
// are packed, so their list pointers are read and written by value only (getList, setList).
template <class R, class GetList, class SetList, class LengthOf>
bool CopyOwnedLists(CIXArray<R>& dst, GetList getList, SetList setList, LengthOf lengthOf) {
    for (long i = 0; i < dst.GetCount(); ++i) {
        const auto* pSrc = getList(dst[i]);
        if (!pSrc) continue;
        using E = std::remove_const_t<std::remove_pointer_t<decltype(pSrc)>>;
        const std::size_t n = lengthOf(i);
        E* pCopy = RvAllocArray<E>(n);
        if (!pCopy) {
            for (long j = i; j < dst.GetCount(); ++j) setList(dst[j], nullptr);
            return false;
        }
        if (n) std::memcpy(pCopy, pSrc, n * sizeof(E));
        setList(dst[i], pCopy);
    }
    return true;
}

}  // namespace

bool CopyStructTable(CIXArray<tagIXSTRUCTINFO>& dst, const CIXArray<tagIXSTRUCTINFO>& src) {
    if (!CopyPlainTable(dst, src)) return false;
    if (CopyOwnedLists(
            dst, [](const tagIXSTRUCTINFO& s) { return s.m_pFieldRefs; },
            [](tagIXSTRUCTINFO& s, tagFIELDREF* p) { s.m_pFieldRefs = p; },
            [&dst](long i) { return std::size_t{dst[i].m_wFieldNum}; }))
        return true;
    FreeStructRefs(dst);
    dst.Zero();
    return false;
}

bool CopyRelocTable(CIXArray<tagIXSTRUCTRELOC>& dst, const CIXArray<tagIXSTRUCTRELOC>& src,
                    const CIXArray<tagIXSTRUCTINFO>& aMappedStructs) {
    if (!CopyPlainTable(dst, src)) return false;
    if (CopyOwnedLists(
            dst, [](const tagIXSTRUCTRELOC& r) { return r.m_pFieldIdx; },
            [](tagIXSTRUCTRELOC& r, unsigned short* p) { r.m_pFieldIdx = p; },
            [&aMappedStructs](long i) {
                return i < aMappedStructs.GetCount() ? std::size_t{aMappedStructs[i].m_wFieldNum}
                                                     : std::size_t{0};
            }))
        return true;
    FreeRelocIndexes(dst);
    dst.Zero();
    return false;
}

bool AppendMappedStructRecords(CIXArray<tagIXSTRUCTINFO>& aStructs,
                               CIXArray<tagIXSTRUCTRELOC>& aRelocs, unsigned short wStructID,
                               unsigned short wFieldNum, tagFIELDREF* pRefs, unsigned short* pwIdx,
                               const char** ppszFailedExpr) {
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

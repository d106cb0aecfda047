// The mapper's tables inside CIXDict: mapped fields and structures with their relocations,
// the mapped lookups, and the remap rules applied to a caller's structure layout.
#include "IXDict.h"

#include <cstring>

#include "ix/IXDictTables.h"
#include "ix/IXSourceFile.h"
#include "util/Alloc.h"

namespace {

// The remap scratch layout, and the largest layout a remap accepts.
constexpr long kMaxRemapFields = 128;

}  // namespace

// The lists are freed while the counts still reach their records; after Zero the pointers would be
// lost. Remap tables and m_bMapperActive are not touched here.
void CIXDict::ResetMapperContent() {
    rovodivur::FreeStructRefs(m_aMappedStructs);
    rovodivur::FreeRelocIndexes(m_aStructRelocs);
    m_aMappedStructs.Zero();
    m_aStructRelocs.Zero();
    m_aMappedFields.Zero();
    ReindexMapped(false);
}

// The result points into the table's own storage, so it must not be kept across an append or a
// reset.
tagFIELDINFO* CIXDict::GetMappedFieldInfo(unsigned short wStructID, unsigned short wFieldID) const {
    if (!m_bMapperActive) return nullptr;
    const long lIndex = FindMappedFieldIndex(wStructID, wFieldID);
    return lIndex < 0 ? nullptr : m_aMappedFields.GetData() + lIndex;
}

// Relies on m_aStructRelocs running parallel to m_aMappedStructs: record i of one belongs to
// record i of the other.
int CIXDict::MapMappedStructInfo(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                                 unsigned short* pwFieldIdxs, unsigned short& wFieldNum) const {
    if (!m_bMapperActive) return 0;
    const long i = FindMappedStructIndex(wStructID);
    if (i < 0) return 0;
    const tagIXSTRUCTINFO& info = m_aMappedStructs[i];
    // Set before the size check, so a caller whose arrays are too small still learns the count it
    // needs.
    wFieldNum = info.m_wFieldNum;
    if (info.m_wFieldNum > nMaxRefs) return 0;
    // A structure without references may have null lists, which must not reach memcpy even with
    // length 0.
    if (info.m_wFieldNum) {
        std::memcpy(pFieldRefs, info.m_pFieldRefs, sizeof(tagFIELDREF) * info.m_wFieldNum);
        std::memcpy(pwFieldIdxs, m_aStructRelocs[i].m_pFieldIdx,
                    sizeof(unsigned short) * info.m_wFieldNum);
    }
    return 1;
}

void CIXDict::AppendMappedFieldInfo(tagFIELDINFO* pInfo) {
    if (!pInfo || m_aMappedFields.GetCount() >= rovodivur::kMaxMappedEntries) return;
    // The record may be one of the mapped fields, which the append may move.
    const tagFIELDINFO info = *pInfo;
    tagFIELDINFO* pTheFieldInfo = m_aMappedFields.AppendEmpty();
    if (!IX_VERIFY(pTheFieldInfo != nullptr, rovodivur::kExprTheFieldInfo)) return;
    *pTheFieldInfo = info;
    // The lookups search through an index, so a new record has to be indexed before they can be
    // relied on to find it.
    ReindexMapped(true);
}

// Copies both input arrays, so the caller keeps its own. Null arrays are refused even when
// wFieldNum is 0.
void CIXDict::AppendMappedStructInfo(unsigned short wStructID, unsigned short* pwFieldIDs,
                                     unsigned short* pwFieldIdxs, unsigned short wFieldNum) {
    using namespace rovodivur;
    if (!pwFieldIDs || !pwFieldIdxs || m_aMappedStructs.GetCount() >= rovodivur::kMaxMappedEntries)
        return;
    tagFIELDREF* pRefs = nullptr;
    unsigned short* pwIdx = nullptr;
    if (wFieldNum) {
        pRefs = RvAllocArray<tagFIELDREF>(wFieldNum);
        if (!IX_VERIFY(pRefs != nullptr, kExprStructFieldRefs)) return;
        pwIdx = RvAllocArray<unsigned short>(wFieldNum);
        if (!IX_VERIFY(pwIdx != nullptr, kExprRelocFieldIdx)) {
            RvFree(pRefs);
            return;
        }
        // Mapped references carry just a field ID: 7 becomes {0, 7, 0}, the same form the image
        // import builds.
        for (unsigned short k = 0; k < wFieldNum; ++k) pRefs[k] = {0, pwFieldIDs[k], 0};
        std::memcpy(pwIdx, pwFieldIdxs, sizeof(unsigned short) * wFieldNum);
    }
    const char* pszFailed = nullptr;
    if (!AppendMappedStructRecords(m_aMappedStructs, m_aStructRelocs, wStructID, wFieldNum, pRefs,
                                   pwIdx, &pszFailed)) {
        // Nothing was appended and both lists still belong to this method, so they are freed here;
        // after a success the tables own them.
        IX_VERIFY(false, pszFailed);
        RvFree(pRefs);
        RvFree(pwIdx);
        return;
    }
    ReindexMapped(true);
}

// Puts both runs at the current ends of their pools and stores the rule as given. Its start values
// must therefore already name those ends: with 5 order IDs in the pool, a run of 3 lands at 5 to 7
// and m_dwOrderStart has to be 5.
bool CIXDict::AppendRemapRule(const tagIXREMAPSTRUCT& rule, const unsigned short* pwOrder,
                              const tagFIELDINFO* pFields) {
    const long lOrder = m_awOrderFieldIDs.GetCount();
    const long lExt = m_aExtensibleFields.GetCount();
    // Room for both runs first, so that they are written whole or not at all.
    if (!m_awOrderFieldIDs.Expand(rule.m_dwOrderNum) ||
        !m_aExtensibleFields.Expand(rule.m_dwExtNum))
        return false;
    if (rule.m_dwOrderNum)
        std::memcpy(m_awOrderFieldIDs.GetData() + lOrder, pwOrder,
                    sizeof(unsigned short) * rule.m_dwOrderNum);
    if (rule.m_dwExtNum)
        std::memcpy(m_aExtensibleFields.GetData() + lExt, pFields,
                    sizeof(tagFIELDINFO) * rule.m_dwExtNum);
    m_awOrderFieldIDs.SetCount(lOrder + rule.m_dwOrderNum);
    m_aExtensibleFields.SetCount(lExt + rule.m_dwExtNum);
    // The rule goes in last. If that fails, the old counts cut both runs off again, though the
    // enlarged storage stays.
    if (m_aRemapStructs.Append(rule)) return true;
    m_awOrderFieldIDs.SetCount(lOrder);
    m_aExtensibleFields.SetCount(lExt);
    return false;
}

int CIXDict::RemapStructInfo(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                             unsigned short* pwFieldIdxs, tagFIELDINFO* pFieldInfos,
                             unsigned short& wFieldNum) const {
    // Both checks run before the return, so two null pointers are both reported. pFieldInfos may
    // be null: the descriptors are then left out.
    bool bRefs = IX_VERIFY(pFieldRefs != nullptr, rovodivur::kExprFieldRefsNotNull);
    bool bIdxs = IX_VERIFY(pwFieldIdxs != nullptr, rovodivur::kExprFieldIdxsNotNull);
    if (!bRefs || !bIdxs) return 0;
    return RemapMappedStructInfo(wStructID, nMaxRefs, pFieldRefs, pwFieldIdxs, pFieldInfos,
                                 wFieldNum);
}

// Reorders the caller's layout by the first rule for wStructID. The result is built in local
// arrays and copied back at the end, so a refusal before that leaves the layout and wFieldNum
// unchanged.
int CIXDict::RemapMappedStructInfo(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                                   unsigned short* pwFieldIdxs, tagFIELDINFO* pFieldInfos,
                                   unsigned short& wFieldNum) const {
    // No active mapper and no matching rule both count as success with the layout as it was.
    if (!m_bMapperActive) return 1;
    const tagIXREMAPSTRUCT* pRule = nullptr;
    for (long i = 0; i < m_aRemapStructs.GetCount() && !pRule; ++i)
        if (m_aRemapStructs[i].m_wStructID == wStructID) pRule = &m_aRemapStructs[i];
    if (!pRule) return 1;

    // Rules may come from an image: their runs must lie inside their pools.
    unsigned long long qwOrderEnd =
        static_cast<unsigned long long>(pRule->m_dwOrderStart) + pRule->m_dwOrderNum;
    // Summed in 64 bits because a 32-bit sum could wrap: start 4294967295 plus 2 would give 1 and
    // pass the pool check.
    unsigned long long qwExtEnd =
        static_cast<unsigned long long>(pRule->m_dwExtStart) + pRule->m_dwExtNum;
    if (pRule->m_dwOrderNum == 0 || pRule->m_dwOrderNum > kMaxRemapFields ||
        qwOrderEnd > static_cast<unsigned long long>(m_awOrderFieldIDs.GetCount()) ||
        qwExtEnd > static_cast<unsigned long long>(m_aExtensibleFields.GetCount()))
        return 0;
    // The new layout is built in 128 entries; a longer layout is refused.
    if (wFieldNum > kMaxRemapFields) return 0;
    // The caller's arrays hold its layout and nMaxRefs entries; repeated order IDs must not
    // make the new layout longer than that.
    const long lRoom = nMaxRefs > wFieldNum ? nMaxRefs : wFieldNum;
    // With 5 fields and nMaxRefs 3 the limit is 5; with nMaxRefs 200 it is 128, the size of the
    // local arrays.
    const long lLimit = lRoom < kMaxRemapFields ? lRoom : kMaxRemapFields;

    tagFIELDREF aNewRefs[kMaxRemapFields];
    unsigned short awNewIdxs[kMaxRemapFields];
    bool abUsed[kMaxRemapFields] = {};
    long n = 0;
    const unsigned short* pwOrder = m_awOrderFieldIDs.GetData() + pRule->m_dwOrderStart;
    for (unsigned int o = 0; o < pRule->m_dwOrderNum; ++o) {
        long i = 0;
        while (i < wFieldNum && pFieldRefs[i].m_wFieldID != pwOrder[o]) ++i;
        // Ordered IDs that the layout lacks are skipped. The search takes the first match, so
        // order 7, 7 on layout 7, 8 yields 7, 7 and then 8 if the others are kept.
        if (i == wFieldNum) continue;
        // Ordered entries must also fit nMaxRefs, which can be lower than lLimit; the remaining
        // fields below are held to lLimit alone.
        if (n >= nMaxRefs || n >= lLimit) return 0;
        aNewRefs[n] = pFieldRefs[i];
        awNewIdxs[n++] = pwFieldIdxs[i];
        abUsed[i] = true;
    }
    if (!pRule->m_cHideOther) {
        // Fields the order did not name follow in their old sequence.
        for (long i = 0; i < wFieldNum; ++i) {
            if (abUsed[i]) continue;
            if (n >= lLimit) return 0;
            aNewRefs[n] = pFieldRefs[i];
            awNewIdxs[n++] = pwFieldIdxs[i];
        }
    }

    tagFIELDINFO aNewInfos[kMaxRemapFields];
    if (pFieldInfos) {
        // The descriptors describe the caller's layout, one per relocation index below
        // wFieldNum: neither a read nor the write-back may leave them.
        if (n > wFieldNum) return 0;
        const tagFIELDINFO* pExt = m_aExtensibleFields.GetData() + pRule->m_dwExtStart;
        for (long k = 0; k < n; ++k) {
            if (awNewIdxs[k] >= wFieldNum) return 0;
            // The descriptor is found through the relocation index, not through k. An extensible
            // field with the same field ID replaces it, the first match winning.
            const tagFIELDINFO* pInfo = &pFieldInfos[awNewIdxs[k]];
            for (unsigned int e = 0; e < pRule->m_dwExtNum; ++e) {
                if (pExt[e].m_wFieldID == pInfo->m_wFieldID) {
                    pInfo = &pExt[e];
                    break;
                }
            }
            // Collected apart from pFieldInfos, since writing in place could overwrite a
            // descriptor that a later k still reads, as when two fields swap.
            aNewInfos[k] = *pInfo;
        }
    }

    wFieldNum = static_cast<unsigned short>(n);
    // Reached with 0 when no ordered ID matched and the others are hidden or absent: wFieldNum is
    // then 0, but the arrays keep their contents.
    if (n == 0) return 0;
    std::memcpy(pFieldRefs, aNewRefs, sizeof(tagFIELDREF) * n);
    std::memcpy(pwFieldIdxs, awNewIdxs, sizeof(unsigned short) * n);
    if (pFieldInfos) std::memcpy(pFieldInfos, aNewInfos, sizeof(tagFIELDINFO) * n);
    return 1;
}

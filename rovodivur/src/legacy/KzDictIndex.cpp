// The registry's use of its first-match indexes: the two table searches every lookup of
// CKzDict goes through, and the rebuilds the registry's changes call.
#include "legacy/KzDictIndex.h"

#include "KzDict.h"
#include "legacy/KzDictTables.h"
#include "util/Alloc.h"

using rovodivur::KzDictIndex;

// Finds records by ID, through an index when it covers the current table and by a scan from the
// front otherwise. Both ways give the position of the first match, so among duplicate IDs the
// earliest record wins, and -1 means no match. The reindex methods read the tables as they stand,
// so they belong after a completed change.
long CKzDict::FindFieldInfo(unsigned short wFieldID) const {
    if (m_pIndex && m_pIndex->fields.Covers(m_pFieldInfos, m_wFieldInfoNum))
        return m_pIndex->fields.Find(wFieldID);
    for (unsigned short i = 0; i < m_wFieldInfoNum; ++i)
        if (m_pFieldInfos[i].m_wFieldID == wFieldID) return i;
    return -1;
}

long CKzDict::FindStructInfo(unsigned short wStructID) const {
    if (m_pIndex && m_pIndex->structs.Covers(m_pStructInfos, m_wStructInfoNum))
        return m_pIndex->structs.Find(wStructID);
    for (unsigned short i = 0; i < m_wStructInfoNum; ++i)
        if (m_pStructInfos[i].m_wStructID == wStructID) return i;
    return -1;
}

// One object holds the indexes of both tables, so whichever table first reaches the minimum count
// creates it. From then on the result is true for small tables too, and they are rebuilt as well.
bool CKzDict::EnsureIndex(unsigned short nRecords) {
    if (!m_pIndex && nRecords >= rovodivur::FirstMatchIndex::kMinIndexedCount)
        m_pIndex = rovodivur::RvNewOptional<KzDictIndex>();
    return m_pIndex != nullptr;
}

void CKzDict::ReindexFields() {
    if (!EnsureIndex(m_wFieldInfoNum)) return;
    const tagFIELDINFO* pFields = m_pFieldInfos;
    m_pIndex->fields.Rebuild(pFields, m_wFieldInfoNum,
                             [pFields](std::size_t i) { return pFields[i].m_wFieldID; });
}

void CKzDict::ReindexStructs() {
    if (!EnsureIndex(m_wStructInfoNum)) return;
    const tagKZSTRUCT_INFO* pStructs = m_pStructInfos;
    m_pIndex->structs.Rebuild(pStructs, m_wStructInfoNum,
                              [pStructs](std::size_t i) { return pStructs[i].m_wStructID; });
}

bool CKzDict::AllFieldsRegistered(const unsigned short* pwFieldIDs, unsigned short nCount) const {
    if (m_pIndex && m_pIndex->fields.Covers(m_pFieldInfos, m_wFieldInfoNum)) {
        for (unsigned short i = 0; i < nCount; ++i)
            if (m_pIndex->fields.Find(pwFieldIDs[i]) < 0) return false;
        return true;
    }
    // Without an index one pass over the table marks every registered ID.
    rovodivur::IdSet registered;
    for (unsigned short i = 0; i < m_wFieldInfoNum; ++i)
        registered.set(m_pFieldInfos[i].m_wFieldID);
    // With 1000 records and 50 IDs this takes 1050 steps, where a scan for each ID could take
    // 50000. An empty list gives true.
    for (unsigned short i = 0; i < nCount; ++i)
        if (!registered.test(pwFieldIDs[i])) return false;
    return true;
}

void CKzDict::FreeIndex() {
    rovodivur::RvDelete(m_pIndex);
    // Null sends the searches back to scanning and lets EnsureIndex create a new object.
    m_pIndex = nullptr;
}

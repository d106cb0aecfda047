// The cache object's first-match index by field ID (see dictfile/FirstMatchIndex.h): extended by every
// new item, rebuilt by copies, cleared with the items. Items never change their IDs.
#include "KzCache.h"
#include "dictfile/FirstMatchIndex.h"
#include "util/Alloc.h"

void CKzCache::ReindexItems(bool bAppended) {
    if (!m_pIndex) {
        if (m_wItemNum < rovodivur::FirstMatchIndex::kMinIndexedCount) return;
        m_pIndex = rovodivur::RvNewOptional<rovodivur::FirstMatchIndex>();
        if (!m_pIndex) return;
    }
    const tagKZCACHE_STRC* pItems = m_pItems;
    auto idAt = [pItems](std::size_t i) { return static_cast<uint32_t>(pItems[i].m_wFieldID); };
    if (bAppended)
        m_pIndex->Extend(pItems, m_wItemNum, idAt);
    else
        m_pIndex->Rebuild(pItems, m_wItemNum, idAt);
}

/*
 * Manages the slot storage behind the index, sizing, marking and releasing it; the header's inline
 * code fills and probes it.
 */
#include "dictfile/FirstMatchIndex.h"

#include "util/Alloc.h"

namespace rovodivur {

FirstMatchIndex::~FirstMatchIndex() {
    RvFree(m_pSlots);
}

void FirstMatchIndex::Clear() {
    RvFree(m_pSlots);
    m_pSlots = nullptr;
    m_nMask = 0;
    m_pTable = nullptr;
    m_nCount = 0;
}

bool FirstMatchIndex::Allocate(std::size_t n) {
    // Doubling keeps a power of two, so m_nMask can wrap probes: n = 100 gives 256 slots.
    std::size_t nSlots = 32;
    while (nSlots < 2 * n) nSlots *= 2;
    m_pSlots = RvAllocOptionalArray<Slot>(nSlots);
    if (!m_pSlots) return false;
    for (std::size_t i = 0; i < nSlots; ++i) m_pSlots[i].pos = kEmpty;
    m_nMask = nSlots - 1;
    return true;
}

}  // namespace rovodivur

/*
 * Frees and deep-copies arrays of structure records, each owning a heap list of field IDs. The
 * copy takes each record by value and then swaps in its own list; when memory runs short, the free
 * routine undoes the part already built.
 */
#include "legacy/KzDictTables.h"

namespace rovodivur {

void FreeStructTable(tagKZSTRUCT_INFO* pInfos, std::size_t n) {
    if (!pInfos) return;
    for (std::size_t i = 0; i < n; ++i) RvFree(pInfos[i].m_pwFieldIDs);
    RvFree(pInfos);
}

bool CloneStructTable(const tagKZSTRUCT_INFO* pSrc, std::size_t n, tagKZSTRUCT_INFO*& pOut) {
    pOut = nullptr;
    if (n == 0) return true;
    tagKZSTRUCT_INFO* pCopy = RvAllocArray<tagKZSTRUCT_INFO>(n);
    if (!pCopy) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // The records are packed: their list pointers are read and written by value.
        unsigned short* pList;
        if (!CloneArray(pSrc[i].m_pwFieldIDs, pSrc[i].m_wFieldNum, pList)) {
            FreeStructTable(pCopy, i);
            return false;
        }
        pCopy[i] = pSrc[i];
        // The record assignment brought the source's list pointer along; left there, both tables
        // would free the same list.
        pCopy[i].m_pwFieldIDs = pList;
    }
    pOut = pCopy;
    return true;
}

}  // namespace rovodivur

// Table helpers shared by the parts of CIXDict: the structure tables own one reference list
// per record and the relocation table one index array per record, which the plain byte-wise
// CIXArray does not know about.
#ifndef ROVODIVUR_IX_IXDICTTABLES_H
#define ROVODIVUR_IX_IXDICTTABLES_H

#include <cstring>

#include "IXDict.h"

namespace rovodivur {

// The format word of a new dictionary, and of one an image import starts from.
constexpr unsigned short kInitialDictFormat = 4;

// Mapped fields and structures are counted in 16 bits in the image; appends beyond are
// ignored.
constexpr long kMaxMappedEntries = 65535;

// A set of field IDs, one bit each (8 KB).
class FieldIDSet {
public:
    FieldIDSet() { std::memset(m_abBits, 0, sizeof(m_abBits)); }
    void Add(unsigned short w) { m_abBits[w >> 3] |= static_cast<unsigned char>(1u << (w & 7)); }
    bool Has(unsigned short w) const { return (m_abBits[w >> 3] >> (w & 7)) & 1u; }

private:
    unsigned char m_abBits[65536 / 8];
};

// Frees the reference list of every record (the records and the storage stay).
void FreeStructRefs(CIXArray<tagIXSTRUCTINFO>& aStructs);
// Frees the index array of every relocation (the records and the storage stay).
void FreeRelocIndexes(CIXArray<tagIXSTRUCTRELOC>& aRelocs);

// Deep copies: dst (empty) receives the records of src with lists of its own. On allocation
// failure dst is empty again and false is returned. A relocation's index array is as long as
// the reference list of the mapped structure with the same index.
bool CopyStructTable(CIXArray<tagIXSTRUCTINFO>& dst, const CIXArray<tagIXSTRUCTINFO>& src);
bool CopyRelocTable(CIXArray<tagIXSTRUCTRELOC>& dst, const CIXArray<tagIXSTRUCTRELOC>& src,
                    const CIXArray<tagIXSTRUCTINFO>& aMappedStructs);
// Byte-wise copy of a table of plain records; false (dst unchanged) on allocation failure.
template <class T>
bool CopyPlainTable(CIXArray<T>& dst, const CIXArray<T>& src) {
    dst = src;
    return dst.GetCount() == (src.GetCount() > 0 ? src.GetCount() : 0);
}

// Exchanges the storage of two arrays (grow steps stay with their arrays).
template <class T>
void SwapTables(CIXArray<T>& a, CIXArray<T>& b) {
    T* pData = a.m_pData;
    long lAlloc = a.m_lAllocCount;
    long lCount = a.m_lCount;
    a.m_pData = b.m_pData;
    a.m_lAllocCount = b.m_lAllocCount;
    a.m_lCount = b.m_lCount;
    b.m_pData = pData;
    b.m_lAllocCount = lAlloc;
    b.m_lCount = lCount;
}

// Appends a mapped structure and its relocation. The reference list and index array (either
// may be null when wFieldNum is 0) become owned by the tables on success; on failure both
// tables are as before, the lists still belong to the caller, and *ppszFailedExpr names the
// record that could not be allocated.
bool AppendMappedStructRecords(CIXArray<tagIXSTRUCTINFO>& aStructs,
                               CIXArray<tagIXSTRUCTRELOC>& aRelocs, unsigned short wStructID,
                               unsigned short wFieldNum, tagFIELDREF* pRefs, unsigned short* pwIdx,
                               const char** ppszFailedExpr);

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXDICTTABLES_H

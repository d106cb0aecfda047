// Heap tables of the legacy dictionary and its field mapper: structure records that own
// their field-ID lists, and plain arrays of records or IDs. Every table has exactly one
// owner; copies are deep.
#ifndef ROVODIVUR_LEGACY_KZDICTTABLES_H
#define ROVODIVUR_LEGACY_KZDICTTABLES_H

#include <bitset>
#include <cstddef>
#include <cstring>

#include "ROVodiVurRecords.h"
#include "util/Alloc.h"

namespace rovodivur {

// The largest count of a table: counts are 16-bit.
constexpr std::size_t kMaxTableCount = 65535;

// One bit per possible 16-bit ID (8 KB), for the membership tests that would otherwise
// search a table once per element of another.
using IdSet = std::bitset<65536>;

// Copies n elements into a new heap array (null for n 0). False when memory is short.
template <class T>
bool CloneArray(const T* pSrc, std::size_t n, T*& pOut) {
    pOut = nullptr;
    if (n == 0) return true;
    pOut = RvAllocArray<T>(n);
    if (!pOut) return false;
    std::memcpy(pOut, pSrc, n * sizeof(T));
    return true;
}

// Frees every field list of the table and the table itself.
void FreeStructTable(tagKZSTRUCT_INFO* pInfos, std::size_t n);

// Deep copy of a structure table, lists included; false (nothing allocated) when memory is
// short.
bool CloneStructTable(const tagKZSTRUCT_INFO* pSrc, std::size_t n, tagKZSTRUCT_INFO*& pOut);

// Makes a field caption safe to hand to text functions: byte 20 of the 21 is always NUL.
inline void TerminateDesc(tagFIELDINFO& info) {
    info.m_szDesc[sizeof(info.m_szDesc) - 1] = '\0';
}

}  // namespace rovodivur

#endif  // ROVODIVUR_LEGACY_KZDICTTABLES_H

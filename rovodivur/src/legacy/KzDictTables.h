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

// The position of the first record with each 16-bit ID (128 KB), built once for a run of
// lookups that would otherwise search a table once per question.
class FirstIndexTable {
public:
    FirstIndexTable() = default;
    FirstIndexTable(const FirstIndexTable&) = delete;
    FirstIndexTable& operator=(const FirstIndexTable&) = delete;
    ~FirstIndexTable() { RvFree(m_pwIndex); }

    // idAt(i) gives the ID of record i of n (n at most 65535); false when memory is short.
    template <class IdAt>
    bool Build(std::size_t n, IdAt idAt) {
        RvFree(m_pwIndex);
        m_pwIndex = RvAllocArray<unsigned short>(kIdCount);
        if (!m_pwIndex) return false;
        for (std::size_t id = 0; id < kIdCount; ++id) m_pwIndex[id] = kAbsent;
        for (std::size_t i = n; i-- > 0;) m_pwIndex[idAt(i)] = static_cast<unsigned short>(i);
        return true;
    }
    // The first position of that ID, -1 when none.
    long Find(unsigned short wID) const {
        return m_pwIndex[wID] == kAbsent ? -1 : static_cast<long>(m_pwIndex[wID]);
    }

private:
    static constexpr std::size_t kIdCount = 65536;
    static constexpr unsigned short kAbsent = 0xFFFF;  // no table position reaches 65535
    unsigned short* m_pwIndex = nullptr;
};

// Makes a field caption safe to hand to text functions: byte 20 of the 21 is always NUL.
inline void TerminateDesc(tagFIELDINFO& info) {
    info.m_szDesc[sizeof(info.m_szDesc) - 1] = '\0';
}

}  // namespace rovodivur

#endif  // ROVODIVUR_LEGACY_KZDICTTABLES_H

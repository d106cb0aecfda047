// First-match indexes kept beside the dictionary tables, so that a lookup by ID costs the
// same in a dictionary of 100 fields and in one of 8,192. The tables keep their layout and
// their registration order; an index only answers "where is the first record with this key",
// exactly what the linear search in registration order answers.
//
// An index remembers the table (address and record count) it was built for. The lookups ask
// Covers() first and search linearly when it says no: a table too small to be worth an
// index, an index whose memory could not be had, or a table changed behind the index's back
// by a path that did not rebuild it all get the linear answer, never a wrong one. Every path
// that changes IDs or positions in place keeping address and count must rebuild.
#ifndef ROVODIVUR_DICTFILE_FIRSTMATCHINDEX_H
#define ROVODIVUR_DICTFILE_FIRSTMATCHINDEX_H

#include <cstddef>
#include <cstdint>

namespace rovodivur {

class FirstMatchIndex {
public:
    FirstMatchIndex() = default;
    FirstMatchIndex(const FirstMatchIndex&) = delete;
    FirstMatchIndex& operator=(const FirstMatchIndex&) = delete;
    ~FirstMatchIndex();

    // Indexes the n records of pTable; keyAt(i) gives the key of record i. Tables below
    // kMinIndexedCount records, and any table when memory is short, are left unindexed.
    template <class KeyAt>
    void Rebuild(const void* pTable, std::size_t n, KeyAt keyAt) {
        Clear();
        if (n < kMinIndexedCount || !Allocate(n)) return;
        for (std::size_t i = 0; i < n; ++i) Insert(keyAt(i), i);
        m_pTable = pTable;
        m_nCount = n;
    }

    // The table grew to n records and its first records are unchanged (it may have moved).
    template <class KeyAt>
    void Extend(const void* pTable, std::size_t n, KeyAt keyAt) {
        if (!m_pSlots || n < m_nCount || 2 * n > m_nMask + 1) {
            Rebuild(pTable, n, keyAt);
            return;
        }
        for (std::size_t i = m_nCount; i < n; ++i) Insert(keyAt(i), i);
        m_pTable = pTable;
        m_nCount = n;
    }

    void Clear();

    bool Covers(const void* pTable, std::size_t n) const {
        return m_pSlots && m_pTable == pTable && m_nCount == n;
    }

    // Position of the first record with that key, -1 when none. Only meaningful when
    // Covers() holds for the table asked about.
    long Find(uint32_t key) const {
        for (std::size_t h = Hash(key);; h = (h + 1) & m_nMask) {
            const Slot& s = m_pSlots[h];
            if (s.pos == kEmpty) return -1;
            if (s.key == key) return static_cast<long>(s.pos);
        }
    }

    // Below this many records a linear search is as quick as a hash probe.
    static constexpr std::size_t kMinIndexedCount = 16;

private:
    struct Slot {
        uint32_t key;
        uint32_t pos;
    };
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    std::size_t Hash(uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B1u) >> 7) & m_nMask;
    }
    // Room for n records at a load of at most one half.
    bool Allocate(std::size_t n);
    // Keeps the position already stored for a key: the earlier record is the first match.
    void Insert(uint32_t key, std::size_t pos) {
        for (std::size_t h = Hash(key);; h = (h + 1) & m_nMask) {
            Slot& s = m_pSlots[h];
            if (s.pos == kEmpty) {
                s.key = key;
                s.pos = static_cast<uint32_t>(pos);
                return;
            }
            if (s.key == key) return;
        }
    }

    Slot* m_pSlots = nullptr;
    std::size_t m_nMask = 0;
    const void* m_pTable = nullptr;
    std::size_t m_nCount = 0;
};

}  // namespace rovodivur

#endif  // ROVODIVUR_DICTFILE_FIRSTMATCHINDEX_H

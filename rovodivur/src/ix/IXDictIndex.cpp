// CIXDict's use of its first-match indexes: the lookups that search the built-in and mapped
// tables by key, and the rebuilds and extensions the changes of those tables call.
#include "ix/IXDictIndex.h"

#include "IXDict.h"
#include "util/Alloc.h"

using rovodivur::FieldKey;
using rovodivur::FirstMatchIndex;

namespace {

// The index answers only while it covers exactly this storage and count; otherwise, or when there
// is no index at all, the linear search runs. Both give the first match, so an absent index
// changes the speed of a lookup and not its result.
template <class Search>
long IndexedOrLinear(const FirstMatchIndex* pIndex, const void* pTable, long lCount, uint32_t key,
                     Search linear) {
    if (pIndex && pIndex->Covers(pTable, static_cast<std::size_t>(lCount)))
        return pIndex->Find(key);
    return linear();
}

// The linear searches an index stands for: the first record with the key, -1 when none.
long LinearFieldIndex(const tagFIELDINFO* pFields, long lCount, unsigned short wStructID,
                      unsigned short wFieldID) {
    for (long i = 0; i < lCount; ++i)
        if (pFields[i].m_wStructID == wStructID && pFields[i].m_wFieldID == wFieldID) return i;
    return -1;
}

long LinearStructIndex(const tagIXSTRUCTINFO* pStructs, long lCount, unsigned short wStructID) {
    for (long i = 0; i < lCount; ++i)
        if (pStructs[i].m_wStructID == wStructID) return i;
    return -1;
}

// Rebuilds, or extends when only records were appended, the index of one table.
template <class KeyAt>
void Sync(FirstMatchIndex& index, const void* pTable, long lCount, bool bAppended, KeyAt keyAt) {
    // A negative count is treated as an empty table, since the conversion to size_t would turn it
    // into a huge one.
    const std::size_t n = lCount > 0 ? static_cast<std::size_t>(lCount) : 0;
    // Extending is valid only if the earlier records kept their keys and positions; after a
    // removal, a reordering or an exchange of tables the caller must pass false.
    if (bAppended)
        index.Extend(pTable, n, keyAt);
    else
        index.Rebuild(pTable, n, keyAt);
}

}  // namespace

long CIXDict::FindBuildinFieldIndex(unsigned short wStructID, unsigned short wFieldID) const {
    const tagFIELDINFO* pFields = m_aBuildinFields.GetData();
    const long lCount = m_aBuildinFields.GetCount();
    // Structure and field ID are packed into one 32-bit key: structure 3 with field 10 becomes 3 *
    // 65536 + 10 = 196618. The linear search compares the two IDs separately and accepts the same
    // records.
    return IndexedOrLinear(m_pIndex ? &m_pIndex->buildinFieldsByKey : nullptr, pFields, lCount,
                           FieldKey(wStructID, wFieldID),
                           [&] { return LinearFieldIndex(pFields, lCount, wStructID, wFieldID); });
}

// The owning structure is ignored, so the earliest registration wins: if structure 5 registered
// field 10 before the global field 10 was added, the record of structure 5 is returned. The
// pointer leads into the table itself. It is lost when the storage moves, and changing the IDs
// through it would leave the index with the old key.
tagFIELDINFO* CIXDict::FindBuildinFieldInfo(unsigned short wFieldID) const {
    tagFIELDINFO* pFields = m_aBuildinFields.GetData();
    const long lCount = m_aBuildinFields.GetCount();
    const long lIndex = IndexedOrLinear(m_pIndex ? &m_pIndex->buildinFieldsByID : nullptr, pFields,
                                        lCount, wFieldID, [&]() -> long {
                                            for (long i = 0; i < lCount; ++i)
                                                if (pFields[i].m_wFieldID == wFieldID) return i;
                                            return -1;
                                        });
    return lIndex < 0 ? nullptr : pFields + lIndex;
}

long CIXDict::FindBuildinStructIndex(unsigned short wStructID) const {
    const tagIXSTRUCTINFO* pStructs = m_aBuildinStructs.GetData();
    const long lCount = m_aBuildinStructs.GetCount();
    return IndexedOrLinear(m_pIndex ? &m_pIndex->buildinStructs : nullptr, pStructs, lCount,
                           wStructID,
                           [&] { return LinearStructIndex(pStructs, lCount, wStructID); });
}

// Only the mapper's table is searched; -1 says nothing about a built-in field with the same key.
long CIXDict::FindMappedFieldIndex(unsigned short wStructID, unsigned short wFieldID) const {
    const tagFIELDINFO* pFields = m_aMappedFields.GetData();
    const long lCount = m_aMappedFields.GetCount();
    return IndexedOrLinear(m_pIndex ? &m_pIndex->mappedFieldsByKey : nullptr, pFields, lCount,
                           FieldKey(wStructID, wFieldID),
                           [&] { return LinearFieldIndex(pFields, lCount, wStructID, wFieldID); });
}

// The position found also serves for m_aStructRelocs, whose records are appended in step with the
// mapped structures.
long CIXDict::FindMappedStructIndex(unsigned short wStructID) const {
    const tagIXSTRUCTINFO* pStructs = m_aMappedStructs.GetData();
    const long lCount = m_aMappedStructs.GetCount();
    return IndexedOrLinear(m_pIndex ? &m_pIndex->mappedStructs : nullptr, pStructs, lCount,
                           wStructID,
                           [&] { return LinearStructIndex(pStructs, lCount, wStructID); });
}

// An index is made once a table reaches kMinIndexedCount and is then kept, even if the tables
// shrink. One object serves the built-in and the mapped tables, so a large field table also brings
// indexing to a short structure table. A false result, for small tables or a failed allocation, is
// no error: lookups stay linear and the next reindexing tries again.
bool CIXDict::EnsureIndex(long lRecords) {
    if (!m_pIndex && lRecords >= static_cast<long>(FirstMatchIndex::kMinIndexedCount))
        m_pIndex = rovodivur::RvNewOptional<rovodivur::IXDictIndex>();
    return m_pIndex != nullptr;
}

void CIXDict::ReindexBuildinFields(bool bAppended) {
    if (!EnsureIndex(m_aBuildinFields.GetCount())) return;
    // The data pointer is read anew on each call, because the change that led here may have moved
    // the table.
    const tagFIELDINFO* pFields = m_aBuildinFields.GetData();
    const long lCount = m_aBuildinFields.GetCount();
    Sync(m_pIndex->buildinFieldsByKey, pFields, lCount, bAppended, [pFields](std::size_t i) {
        return FieldKey(pFields[i].m_wStructID, pFields[i].m_wFieldID);
    });
    // The second index covers the same records under the field ID alone. Both must follow each
    // change, or the two kinds of field lookup could disagree.
    Sync(m_pIndex->buildinFieldsByID, pFields, lCount, bAppended,
         [pFields](std::size_t i) { return static_cast<uint32_t>(pFields[i].m_wFieldID); });
}

void CIXDict::ReindexBuildinStructs(bool bAppended) {
    if (!EnsureIndex(m_aBuildinStructs.GetCount())) return;
    const tagIXSTRUCTINFO* pStructs = m_aBuildinStructs.GetData();
    Sync(m_pIndex->buildinStructs, pStructs, m_aBuildinStructs.GetCount(), bAppended,
         [pStructs](std::size_t i) { return static_cast<uint32_t>(pStructs[i].m_wStructID); });
}

void CIXDict::ReindexMapped(bool bAppended) {
    // The larger of the two counts decides, so either table can bring the index into being: 3
    // structures and 200 fields ask for it with 200.
    const long lRecords = m_aMappedFields.GetCount() > m_aMappedStructs.GetCount()
                              ? m_aMappedFields.GetCount()
                              : m_aMappedStructs.GetCount();
    if (!EnsureIndex(lRecords)) return;
    const tagFIELDINFO* pFields = m_aMappedFields.GetData();
    Sync(m_pIndex->mappedFieldsByKey, pFields, m_aMappedFields.GetCount(), bAppended,
         [pFields](std::size_t i) {
             return FieldKey(pFields[i].m_wStructID, pFields[i].m_wFieldID);
         });
    const tagIXSTRUCTINFO* pStructs = m_aMappedStructs.GetData();
    Sync(m_pIndex->mappedStructs, pStructs, m_aMappedStructs.GetCount(), bAppended,
         [pStructs](std::size_t i) { return static_cast<uint32_t>(pStructs[i].m_wStructID); });
}

// Used where whole tables were replaced, after a copy or an assignment; nothing indexed before can
// be kept, so none of the three calls extends.
void CIXDict::ReindexAll() {
    ReindexBuildinFields(false);
    ReindexBuildinStructs(false);
    ReindexMapped(false);
}

void CIXDict::FreeIndex() {
    rovodivur::RvDelete(m_pIndex);
    // With the pointer null, later lookups search linearly and EnsureIndex is free to create a new
    // index.
    m_pIndex = nullptr;
}

// The registry of the legacy dictionary: registration, overrides, compression and lookups.
#include "KzDict.h"

#include <cstring>

#include "legacy/KzDictTables.h"
#include "util/Alloc.h"

using rovodivur::IdSet;
using rovodivur::kMaxTableCount;
using rovodivur::RvAllocArray;
using rovodivur::RvFree;

namespace {

// Structures 0 to 2 may be registered but never carry a field list.
constexpr unsigned short kFirstStructWithFields = 3;

// Fields that the servers add to a request themselves; a request override without append
// drops them from the current list before the new fields are added.
struct IdRange {
    unsigned short wFirst;
    unsigned short wLast;
};
constexpr IdRange kServerRequestFields[] = {{5250, 5299}, {5450, 5499}, {5950, 5999}};

bool IsServerRequestField(unsigned short wFieldID) {
    for (const IdRange& r : kServerRequestFields)
        if (wFieldID >= r.wFirst && wFieldID <= r.wLast) return true;
    return false;
}

// Requests have even IDs and answers odd ones. CompressDict pairs an answer with the ID just below
// it, such as answer 11 with request 10.
bool IsRequestID(unsigned short wStructID) {
    return (wStructID & 1) == 0;
}

// Marks the IDs of n field records.
void CollectFieldIDs(const tagFIELDINFO* pInfos, std::size_t n, IdSet& ids) {
    for (std::size_t i = 0; i < n; ++i) ids.set(pInfos[i].m_wFieldID);
}

void CollectStructIDs(const tagKZSTRUCT_INFO* pInfos, std::size_t n, IdSet& ids) {
    for (std::size_t i = 0; i < n; ++i) ids.set(pInfos[i].m_wStructID);
}

// Adds to what ids already holds, which lets CompressDict gather many lists in one set.
void CollectListIDs(const tagKZSTRUCT_INFO& info, IdSet& ids) {
    for (unsigned short k = 0; k < info.m_wFieldNum; ++k) ids.set(info.m_pwFieldIDs[k]);
}

}  // namespace

CKzDict::CKzDict(unsigned long)
    : m_pFieldInfos(nullptr),
      m_wFieldInfoNum(0),
      m_pStructInfos(nullptr),
      m_wStructInfoNum(0),
      m_pExtended(nullptr),
      m_pIndex(nullptr) {}

// Delegating first makes the tables null and empty, which CopyTablesFrom needs because its Cleanup
// frees whatever the members hold. The extension pointer is not copied.
CKzDict::CKzDict(const CKzDict& other) : CKzDict(0UL) {
    CopyTablesFrom(other);
}

CKzDict& CKzDict::operator=(const CKzDict& other) {
    if (this != &other) CopyTablesFrom(other);
    return *this;
}

CKzDict::~CKzDict() {
    Cleanup();
    // Comes after Cleanup, which still reindexes the emptied tables.
    FreeIndex();
}

void CKzDict::Cleanup() {
    rovodivur::FreeStructTable(m_pStructInfos, m_wStructInfoNum);
    RvFree(m_pFieldInfos);
    m_pStructInfos = nullptr;
    m_wStructInfoNum = 0;
    m_pFieldInfos = nullptr;
    m_wFieldInfoNum = 0;
    ReindexFields();
    ReindexStructs();
}

// Clones both tables before Cleanup drops the old ones, so false means that this dictionary is
// unchanged.
bool CKzDict::CopyTablesFrom(const CKzDict& other) {
    tagFIELDINFO* pFields;
    tagKZSTRUCT_INFO* pStructs;
    if (!rovodivur::CloneArray(other.m_pFieldInfos, other.m_wFieldInfoNum, pFields)) return false;
    if (!rovodivur::CloneStructTable(other.m_pStructInfos, other.m_wStructInfoNum, pStructs)) {
        RvFree(pFields);
        return false;
    }
    Cleanup();
    m_pFieldInfos = pFields;
    m_wFieldInfoNum = other.m_wFieldInfoNum;
    m_pStructInfos = pStructs;
    m_wStructInfoNum = other.m_wStructInfoNum;
    ReindexFields();
    ReindexStructs();
    return true;
}

// Common path of the field registrations. With bReplaceAll the old records go first, so pInfos
// must not point into them, and a failed allocation leaves no fields. Without it, a refusal or
// failure changes nothing.
int CKzDict::SetFieldInfo(const tagFIELDINFO* pInfos, unsigned short nCount, int bReplaceAll) {
    if (!pInfos || nCount == 0) return 0;
    if (bReplaceAll) {
        RvFree(m_pFieldInfos);
        m_pFieldInfos = nullptr;
        m_wFieldInfoNum = 0;
    } else {
        // A single ID that is already registered refuses the whole batch. Only the existing table
        // is compared, so an ID repeated within pInfos is stored twice.
        IdSet registered;
        CollectFieldIDs(m_pFieldInfos, m_wFieldInfoNum, registered);
        for (unsigned short i = 0; i < nCount; ++i)
            if (registered.test(pInfos[i].m_wFieldID)) return 0;
        // Makes the narrowing of the total to 16 bits lossless: 65000 + 1000 is refused here
        // instead of being stored as 464.
        if (std::size_t(m_wFieldInfoNum) + nCount > kMaxTableCount) return 0;
    }
    std::size_t total = std::size_t(m_wFieldInfoNum) + nCount;
    tagFIELDINFO* pTable = RvAllocArray<tagFIELDINFO>(total);
    if (!pTable) return 0;
    // An empty table has a null array, which memcpy must not be given even for 0 bytes.
    if (m_wFieldInfoNum) std::memcpy(pTable, m_pFieldInfos, m_wFieldInfoNum * sizeof(tagFIELDINFO));
    std::memcpy(pTable + m_wFieldInfoNum, pInfos, nCount * sizeof(tagFIELDINFO));
    // Only the new records need this; the old ones went through it when they were registered.
    for (std::size_t i = m_wFieldInfoNum; i < total; ++i) rovodivur::TerminateDesc(pTable[i]);
    RvFree(m_pFieldInfos);
    m_pFieldInfos = pTable;
    m_wFieldInfoNum = static_cast<unsigned short>(total);
    ReindexFields();
    return 1;
}

// Works like SetFieldInfo, for structures. With bReplaceAll the field lists go together with the
// old structures, so they have to be registered again.
int CKzDict::SetStruct(const unsigned short* pwStructIDs, unsigned short nCount, int bReplaceAll) {
    if (!pwStructIDs || nCount == 0) return 0;
    if (bReplaceAll) {
        rovodivur::FreeStructTable(m_pStructInfos, m_wStructInfoNum);
        m_pStructInfos = nullptr;
        m_wStructInfoNum = 0;
    } else {
        IdSet registered;
        CollectStructIDs(m_pStructInfos, m_wStructInfoNum, registered);
        for (unsigned short i = 0; i < nCount; ++i)
            if (registered.test(pwStructIDs[i])) return 0;
        if (std::size_t(m_wStructInfoNum) + nCount > kMaxTableCount) return 0;
    }
    std::size_t total = std::size_t(m_wStructInfoNum) + nCount;
    tagKZSTRUCT_INFO* pTable = RvAllocArray<tagKZSTRUCT_INFO>(total);
    if (!pTable) return 0;
    // The old records move over with their lists; only the old array is freed.
    for (std::size_t i = 0; i < m_wStructInfoNum; ++i) pTable[i] = m_pStructInfos[i];
    for (std::size_t i = 0; i < nCount; ++i) {
        tagKZSTRUCT_INFO& info = pTable[m_wStructInfoNum + i];
        // The new structure starts without a list, which is the state in which SetStructField
        // accepts one without bReplace.
        info = tagKZSTRUCT_INFO();
        info.m_wStructID = pwStructIDs[i];
    }
    RvFree(m_pStructInfos);
    m_pStructInfos = pTable;
    m_wStructInfoNum = static_cast<unsigned short>(total);
    ReindexStructs();
    return 1;
}

int CKzDict::SetStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                            unsigned short nCount, int bReplace) {
    if (wStructID < kFirstStructWithFields || !pwFieldIDs || nCount == 0) return 0;
    // Fields have to be registered before any list that names them; one unknown ID refuses the
    // whole list.
    if (!AllFieldsRegistered(pwFieldIDs, nCount)) return 0;
    long idx = FindStructInfo(wStructID);
    if (idx < 0) return 0;
    tagKZSTRUCT_INFO& info = m_pStructInfos[idx];
    // Without bReplace a structure takes its list only once.
    if (info.m_pwFieldIDs && !bReplace) return 0;
    // The new list is made before the old one goes, so a failed allocation changes nothing.
    unsigned short* pList;
    if (!rovodivur::CloneArray(pwFieldIDs, nCount, pList)) return 0;
    // pwFieldIDs has been copied by now, so it may even be the old list itself. The table's
    // address, count and IDs stay as they are, so no reindexing is needed.
    RvFree(info.m_pwFieldIDs);
    info.m_pwFieldIDs = pList;
    info.m_wFieldNum = nCount;
    return 1;
}

// Drops all fields registered so far, so it has to run before RegisterFieldInfoNonStd and
// RegisterCacheFields, which add to the table.
int CKzDict::RegisterFieldInfo(const tagFIELDINFO* pInfos, unsigned short nCount) {
    return SetFieldInfo(pInfos, nCount, 1);
}

int CKzDict::RegisterFieldInfoNonStd(const tagFIELDINFO* pInfos, unsigned short nCount) {
    return SetFieldInfo(pInfos, nCount, 0);
}

int CKzDict::RegisterCacheFields(const tagFIELDINFO* pInfos, unsigned short nCount) {
    return SetFieldInfo(pInfos, nCount, 0);
}

// Checks every ID before writing the first record, so the call changes all of them or none. The
// check also guarantees that FindFieldInfo succeeds in the second loop.
int CKzDict::OverrideFieldInfo(const tagFIELDINFO* pInfos, unsigned short nCount) {
    if (!pInfos || nCount == 0) return 0;
    IdSet registered;
    CollectFieldIDs(m_pFieldInfos, m_wFieldInfoNum, registered);
    for (unsigned short i = 0; i < nCount; ++i)
        if (!registered.test(pInfos[i].m_wFieldID)) return 0;
    for (unsigned short i = 0; i < nCount; ++i) {
        tagFIELDINFO& target = m_pFieldInfos[FindFieldInfo(pInfos[i].m_wFieldID)];
        // The new record has the same ID and takes the same slot, so the index stays valid.
        target = pInfos[i];
        rovodivur::TerminateDesc(target);
    }
    return 1;
}

// Replaces the whole structure table, lists included, so it comes before RegisterStructNonStd and
// RegisterStructField.
int CKzDict::RegisterStruct(const unsigned short* pwStructIDs, unsigned short nCount) {
    return SetStruct(pwStructIDs, nCount, 1);
}

int CKzDict::RegisterStructNonStd(const unsigned short* pwStructIDs, unsigned short nCount) {
    return SetStruct(pwStructIDs, nCount, 0);
}

int CKzDict::RegisterStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                 unsigned short nCount) {
    return SetStructField(wStructID, pwFieldIDs, nCount, 0);
}

int CKzDict::RegisterStructFieldNonStd(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                       unsigned short nCount) {
    return SetStructField(wStructID, pwFieldIDs, nCount, 0);
}

// Puts the new fields behind the current list and stores the result as a replacement. With the
// current list {100, 5260, 200} and the new field 300, the result is {100, 200, 300}, or {100,
// 5260, 200, 300} with bAppend.
int CKzDict::OverrideRequestStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                        unsigned short nCount, int bAppend) {
    if (wStructID < kFirstStructWithFields || !IsRequestID(wStructID) || !pwFieldIDs || nCount == 0)
        return 0;
    long idx = FindStructInfo(wStructID);
    if (idx < 0) return 0;
    const tagKZSTRUCT_INFO& current = m_pStructInfos[idx];
    // Sized for the case in which no current field is dropped.
    unsigned short* pList = RvAllocArray<unsigned short>(std::size_t(current.m_wFieldNum) + nCount);
    if (!pList) return 0;
    std::size_t n = 0;
    for (unsigned short k = 0; k < current.m_wFieldNum; ++k)
        if (bAppend || !IsServerRequestField(current.m_pwFieldIDs[k]))
            pList[n++] = current.m_pwFieldIDs[k];
    std::memcpy(pList + n, pwFieldIDs, nCount * sizeof(unsigned short));
    n += nCount;
    // Two 16-bit counts can add up to more than 65535, so the sum is checked before it is
    // narrowed. SetStructField also checks that the fields carried over are registered.
    int result = n > kMaxTableCount
                     ? 0
                     : SetStructField(wStructID, pList, static_cast<unsigned short>(n), 1);
    // SetStructField stores its own copy, so the working list is freed on success and on failure.
    RvFree(pList);
    return result;
}

// Accepts only odd IDs and replaces the whole list; there is no append mode.
int CKzDict::OverrideAnswerStructField(unsigned short wStructID, const unsigned short* pwFieldIDs,
                                       unsigned short nCount) {
    if (wStructID < kFirstStructWithFields || IsRequestID(wStructID)) return 0;
    return SetStructField(wStructID, pwFieldIDs, nCount, 1);
}

// Keeps only request and answer pairs whose answer has a field list, and the fields that those
// pairs name. If answer 11 has fields, 10 and 11 stay; if its list is empty, both go. A 0 comes
// before any change.
int CKzDict::CompressDict() {
    // Each answer finds its request without searching the table again.
    rovodivur::FirstIndexTable firstStruct;
    if (!firstStruct.Build(m_wStructInfoNum,
                           [this](std::size_t i) { return m_pStructInfos[i].m_wStructID; }))
        return 0;

    IdSet usedStructs;  // by table index
    IdSet usedFieldIDs;
    for (unsigned short i = 0; i < m_wStructInfoNum; ++i) {
        const tagKZSTRUCT_INFO& answer = m_pStructInfos[i];
        if (IsRequestID(answer.m_wStructID) || answer.m_wFieldNum == 0) continue;
        // An answer ID is odd and so at least 1, which means the subtraction cannot wrap.
        long req = firstStruct.Find(static_cast<unsigned short>(answer.m_wStructID - 1));
        if (req < 0) continue;
        usedStructs.set(i);
        usedStructs.set(req);
        CollectListIDs(m_pStructInfos[req], usedFieldIDs);
        CollectListIDs(answer, usedFieldIDs);
    }

    // Compacts in place: kept never passes i, so no unread record is overwritten and the order is
    // preserved. A kept record takes its list along, and the list of a dropped one is freed.
    std::size_t kept = 0;
    for (unsigned short i = 0; i < m_wStructInfoNum; ++i) {
        if (usedStructs.test(i))
            m_pStructInfos[kept++] = m_pStructInfos[i];
        else
            RvFree(m_pStructInfos[i].m_pwFieldIDs);
    }
    m_wStructInfoNum = static_cast<unsigned short>(kept);
    // An empty table is represented by a null array, as after construction.
    if (kept == 0) {
        RvFree(m_pStructInfos);
        m_pStructInfos = nullptr;
    }

    kept = 0;
    // The set holds all fields of the kept lists, so no remaining list loses a record it refers
    // to.
    for (unsigned short i = 0; i < m_wFieldInfoNum; ++i)
        if (usedFieldIDs.test(m_pFieldInfos[i].m_wFieldID))
            m_pFieldInfos[kept++] = m_pFieldInfos[i];
    m_wFieldInfoNum = static_cast<unsigned short>(kept);
    if (kept == 0) {
        RvFree(m_pFieldInfos);
        m_pFieldInfos = nullptr;
    }
    // Records have changed position, so both indexes must be rebuilt before the next lookup.
    ReindexFields();
    ReindexStructs();
    return 1;
}

unsigned short CKzDict::GetStructNum() const {
    return m_wStructInfoNum;
}

// Gives 0 past the end, but structure 0 can be registered too, so loops should run up to
// GetStructNum rather than stop at 0.
unsigned short CKzDict::GetStructID(unsigned short nIndex) const {
    return nIndex < m_wStructInfoNum ? m_pStructInfos[nIndex].m_wStructID : 0;
}

// This and the next three lookups let the extension object answer when one is set. The NoMapping
// variants read the dictionary's own tables in either case.
unsigned short CKzDict::GetFieldNum(unsigned short wStructID) const {
    return m_pExtended ? m_pExtended->GetMappedFieldNum(wStructID)
                       : GetFieldNumNoMapping(wStructID);
}

unsigned short CKzDict::GetFieldID(unsigned short wStructID, unsigned short nIndex) const {
    return m_pExtended ? m_pExtended->GetMappedFieldID(wStructID, nIndex)
                       : GetFieldIDNoMapping(wStructID, nIndex);
}

tagFIELDINFO* CKzDict::GetFieldInfo(unsigned short wFieldID) const {
    return m_pExtended ? m_pExtended->GetMappedFieldInfo(wFieldID)
                       : GetFieldInfoNoMapping(wFieldID);
}

tagKZSTRUCT_INFO* CKzDict::GetStructInfo(unsigned short wStructID) const {
    return m_pExtended ? m_pExtended->GetMappedStructInfo(wStructID)
                       : GetStructInfoNoMapping(wStructID);
}

// 0 stands for an unknown structure as well as for one without a list.
unsigned short CKzDict::GetFieldNumNoMapping(unsigned short wStructID) const {
    long idx = FindStructInfo(wStructID);
    return idx < 0 ? 0 : m_pStructInfos[idx].m_wFieldNum;
}

unsigned short CKzDict::GetFieldIDNoMapping(unsigned short wStructID, unsigned short wIndex) const {
    long idx = FindStructInfo(wStructID);
    if (idx < 0 || wIndex >= m_pStructInfos[idx].m_wFieldNum) return 0;
    return m_pStructInfos[idx].m_pwFieldIDs[wIndex];
}

// Points into the live table, so a later registration, CompressDict or Cleanup can leave the
// pointer dangling. Changing the ID through it would put the index out of step.
tagFIELDINFO* CKzDict::GetFieldInfoNoMapping(unsigned short wFieldID) const {
    long idx = FindFieldInfo(wFieldID);
    return idx < 0 ? nullptr : &m_pFieldInfos[idx];
}

// The same lifetime applies here, and the field list behind the record is also freed when
// SetStructField replaces it.
tagKZSTRUCT_INFO* CKzDict::GetStructInfoNoMapping(unsigned short wStructID) const {
    long idx = FindStructInfo(wStructID);
    return idx < 0 ? nullptr : &m_pStructInfos[idx];
}

// The mapper's content, its lookups and its appends; file loading and the image part live
// beside the other loaders and image code.
#include "legacy/FielderMapper.h"

#include "legacy/KzDictTables.h"
#include "util/Alloc.h"

namespace rovodivur {

namespace {

// Accepts a null array whatever n is. CloneIndexMaps passes a smaller n to drop a copy that is
// only partly filled.
void FreeIndexMaps(unsigned short** ppMaps, std::size_t n) {
    if (!ppMaps) return;
    for (std::size_t i = 0; i < n; ++i) RvFree(ppMaps[i]);
    RvFree(ppMaps);
}

// Deep copy of the index maps of a structure table (one map per structure, as long as its
// field list).
bool CloneIndexMaps(unsigned short* const* ppSrc, const tagKZSTRUCT_INFO* pStructs, std::size_t n,
                    unsigned short**& ppOut) {
    ppOut = nullptr;
    // An empty table succeeds with a null result, so callers can tell it from a failed allocation.
    if (n == 0) return true;
    unsigned short** ppCopy = RvAllocArray<unsigned short*>(n);
    if (!ppCopy) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // The maps carry no length of their own; each is as long as the field list of the
        // structure at the same index.
        if (!CloneArray(ppSrc[i], pStructs[i].m_wFieldNum, ppCopy[i])) {
            // Only the entries before i hold finished copies: a failure at i = 2 frees maps 0 and
            // 1 and the pointer array.
            FreeIndexMaps(ppCopy, i);
            return false;
        }
    }
    ppOut = ppCopy;
    return true;
}

// Grows a heap array by one element; on failure the old array stays as it was.
template <class T>
bool GrowByOne(T*& pArray, std::size_t n) {
    // Keeps the byte count passed to RvRealloc from wrapping around to a small number.
    if (n + 1 > static_cast<std::size_t>(-1) / sizeof(T)) return false;
    T* p = static_cast<T*>(RvRealloc(pArray, (n + 1) * sizeof(T)));
    if (!p) return false;
    pArray = p;
    return true;
}

}  // namespace

CFielderMapper::CFielderMapper(CKzDict2* pOwner)
    : m_pOwner(pOwner),
      m_bEnabled(0),
      m_pFieldInfo(nullptr),
      m_wFieldNum(0),
      m_pStructInfo(nullptr),
      m_ppIndexMap(nullptr),
      m_wStructNum(0) {}

CFielderMapper::~CFielderMapper() {
    ResetMapperContent();
}

void CFielderMapper::ResetMapperContent() {
    // Both structure arrays share m_wStructNum, so they are freed while it still holds their
    // length. Zeroing it earlier would leak the inner lists and maps.
    FreeIndexMaps(m_ppIndexMap, m_wStructNum);
    FreeStructTable(m_pStructInfo, m_wStructNum);
    RvFree(m_pFieldInfo);
    m_ppIndexMap = nullptr;
    m_pStructInfo = nullptr;
    m_pFieldInfo = nullptr;
    m_wStructNum = 0;
    m_wFieldNum = 0;
    m_fieldIndex.Clear();
    m_structIndex.Clear();
}

// Builds all three copies in locals and touches the present content only once nothing can fail any
// more. Each failure path releases the copies made before it.
bool CFielderMapper::CopyContentFrom(const CFielderMapper& other) {
    if (this == &other) return true;
    tagFIELDINFO* pFields;
    tagKZSTRUCT_INFO* pStructs;
    unsigned short** ppMaps;
    if (!CloneArray(other.m_pFieldInfo, other.m_wFieldNum, pFields)) return false;
    if (!CloneStructTable(other.m_pStructInfo, other.m_wStructNum, pStructs)) {
        RvFree(pFields);
        return false;
    }
    if (!CloneIndexMaps(other.m_ppIndexMap, other.m_pStructInfo, other.m_wStructNum, ppMaps)) {
        FreeStructTable(pStructs, other.m_wStructNum);
        RvFree(pFields);
        return false;
    }
    ResetMapperContent();
    m_pFieldInfo = pFields;
    m_wFieldNum = other.m_wFieldNum;
    m_pStructInfo = pStructs;
    m_ppIndexMap = ppMaps;
    m_wStructNum = other.m_wStructNum;
    m_bEnabled = other.m_bEnabled;
    // Has to come after the pointers and counts are set, because it reads the tables through them.
    Reindex();
    return true;
}

void CFielderMapper::Reindex() {
    const tagFIELDINFO* pFields = m_pFieldInfo;
    const tagKZSTRUCT_INFO* pStructs = m_pStructInfo;
    m_fieldIndex.Rebuild(pFields, m_wFieldNum,
                         [pFields](std::size_t i) { return pFields[i].m_wFieldID; });
    m_structIndex.Rebuild(pStructs, m_wStructNum,
                          [pStructs](std::size_t i) { return pStructs[i].m_wStructID; });
}

// Gives the table index of the first structure with this ID, or -1. The index is used only while
// it covers the present array and count; otherwise the scan finds the same first match.
long CFielderMapper::FindMappedStruct(unsigned short wStructID) const {
    if (m_structIndex.Covers(m_pStructInfo, m_wStructNum)) return m_structIndex.Find(wStructID);
    for (unsigned short i = 0; i < m_wStructNum; ++i)
        if (m_pStructInfo[i].m_wStructID == wStructID) return i;
    return -1;
}

// A disabled mapper looks like one that lacks the structure, so the Query methods need a single
// test for both cases.
long CFielderMapper::FindEnabledStruct(unsigned short wStructID) const {
    return m_bEnabled ? FindMappedStruct(wStructID) : -1;
}

// wNum is written only when the answer is 1.
int CFielderMapper::QueryFieldNum(unsigned short wStructID, unsigned short& wNum) const {
    long idx = FindEnabledStruct(wStructID);
    if (idx < 0) return 0;
    wNum = m_pStructInfo[idx].m_wFieldNum;
    return 1;
}

int CFielderMapper::QueryFieldID(unsigned short wStructID, unsigned short wIndex,
                                 unsigned short& wFieldID) const {
    long idx = FindEnabledStruct(wStructID);
    if (idx < 0) return 0;
    const tagKZSTRUCT_INFO& info = m_pStructInfo[idx];
    // An index past the mapped list still answers 1, with field ID 0, because the structure itself
    // is mapped. With 3 mapped fields, index 3 gives ID 0, whereas QueryFieldIndex would answer 0.
    wFieldID = wIndex < info.m_wFieldNum ? info.m_pwFieldIDs[wIndex] : 0;
    return 1;
}

tagFIELDINFO* CFielderMapper::QueryFieldInfo(unsigned short wFieldID) const {
    return m_bEnabled ? FindMappedFieldInfo(wFieldID) : nullptr;
}

// The pointer leads into the mapper's own table: a later append may move that array and a reset
// frees it.
tagKZSTRUCT_INFO* CFielderMapper::QueryStructInfo(unsigned short wStructID) const {
    long idx = FindEnabledStruct(wStructID);
    return idx < 0 ? nullptr : &m_pStructInfo[idx];
}

// wIndex is both input and output: a position in the mapped list goes in, the position in the
// dictionary's list comes out. With the index map {2, 0, 1}, 0 becomes 2.
int CFielderMapper::QueryFieldIndex(unsigned short wStructID, unsigned short& wIndex) const {
    long idx = FindEnabledStruct(wStructID);
    if (idx < 0 || wIndex >= m_pStructInfo[idx].m_wFieldNum) return 0;
    wIndex = m_ppIndexMap[idx][wIndex];
    return 1;
}

tagFIELDINFO* CFielderMapper::FindMappedFieldInfo(unsigned short wFieldID) const {
    if (m_fieldIndex.Covers(m_pFieldInfo, m_wFieldNum)) {
        const long idx = m_fieldIndex.Find(wFieldID);
        return idx < 0 ? nullptr : &m_pFieldInfo[idx];
    }
    for (unsigned short i = 0; i < m_wFieldNum; ++i)
        if (m_pFieldInfo[i].m_wFieldID == wFieldID) return &m_pFieldInfo[i];
    return nullptr;
}

// pRecord must not point into the mapper's own table, since growing may move that table before the
// record is copied.
bool CFielderMapper::AppendMappedFieldInfo(const tagFIELDINFO* pRecord) {
    if (!pRecord || m_wFieldNum >= kMaxTableCount) return false;
    if (!GrowByOne(m_pFieldInfo, m_wFieldNum)) return false;
    m_pFieldInfo[m_wFieldNum] = *pRecord;
    TerminateDesc(m_pFieldInfo[m_wFieldNum]);
    ++m_wFieldNum;
    const tagFIELDINFO* pFields = m_pFieldInfo;
    // Runs after the count went up and with the new array address, as GrowByOne may have moved the
    // table.
    m_fieldIndex.Extend(pFields, m_wFieldNum,
                        [pFields](std::size_t i) { return pFields[i].m_wFieldID; });
    return true;
}

bool CFielderMapper::AppendMappedStructInfo(unsigned short wStructID,
                                            const unsigned short* pwFieldIDs,
                                            const unsigned short* pwIndexMap, unsigned short wNum) {
    if (!pwFieldIDs || !pwIndexMap || m_wStructNum >= kMaxTableCount) return false;
    unsigned short* pIDs;
    unsigned short* pMap;
    // Both copies are made before either table grows, so a failure here only has to release the
    // copies.
    if (!CloneArray(pwFieldIDs, wNum, pIDs)) return false;
    if (!CloneArray(pwIndexMap, wNum, pMap)) {
        RvFree(pIDs);
        return false;
    }
    // A grown array that is not yet counted is harmless: the content is as it was.
    if (!GrowByOne(m_pStructInfo, m_wStructNum) || !GrowByOne(m_ppIndexMap, m_wStructNum)) {
        RvFree(pIDs);
        RvFree(pMap);
        return false;
    }
    // Nothing can fail from here on. Both arrays have a free slot at m_wStructNum, and the mapper
    // takes over pIDs and pMap, which ResetMapperContent frees later.
    tagKZSTRUCT_INFO& info = m_pStructInfo[m_wStructNum];
    info.m_wStructID = wStructID;
    info.m_wFieldNum = wNum;
    info.m_pwFieldIDs = pIDs;
    m_ppIndexMap[m_wStructNum] = pMap;
    ++m_wStructNum;
    const tagKZSTRUCT_INFO* pStructs = m_pStructInfo;
    m_structIndex.Extend(pStructs, m_wStructNum,
                         [pStructs](std::size_t i) { return pStructs[i].m_wStructID; });
    return true;
}

}  // namespace rovodivur

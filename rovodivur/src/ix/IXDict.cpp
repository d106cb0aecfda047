// CIXDict: construction, settings, copies, registration, reset and pruning.
#include "IXDict.h"

#include <cstring>

#include "ix/IXDictTables.h"
#include "dictfile/DateText.h"
#include "util/Alloc.h"

namespace {

constexpr unsigned short kIXCoreVer = 3;
// Both code pages of a new dictionary start at 936, the Windows code page for simplified Chinese,
// until SetCodePage or a copy changes them.
constexpr unsigned int kDefaultCodePage = 936;
// Structure IDs 0, 1 and 2 never carry fields.
constexpr unsigned short kFirstStructID = 3;
// Reference counts are 16-bit.
constexpr long kMaxStructRefs = 65535;

}  // namespace

CIXDict::CIXDict() {
    InitSettings(0, 0);
}

CIXDict::CIXDict(unsigned short wVersion, unsigned short wBuildNo) {
    InitSettings(wVersion, wBuildNo);
}

// A dictionary made in code takes its version and build number from its build time: the high
// and low 16 bits of the 32-bit calendar time.
CIXDict::CIXDict(const char* pszDate, const char* pszTime) {
    long t = rovodivur::CalendarTimeOf(rovodivur::ParseDateText(pszDate),
                                       rovodivur::ParseTimeText(pszTime));
    InitSettings(rovodivur::VersionOfTime(t), rovodivur::BuildNoOfTime(t));
}

CIXDict::CIXDict(const char* pszDateTime) {
    long t = rovodivur::ParseDateTimeText(pszDateTime);
    InitSettings(rovodivur::VersionOfTime(t), rovodivur::BuildNoOfTime(t));
}

// Only the scalar settings are set here. The tables and the index are left alone, so this does not
// empty a dictionary that already has content.
void CIXDict::InitSettings(unsigned short wVersion, unsigned short wBuildNo) {
    m_wIXCoreVer = kIXCoreVer;
    m_wDictFormat = rovodivur::kInitialDictFormat;
    m_wVersion = wVersion;
    m_wBuildNo = wBuildNo;
    m_dwExtendAttrib = 0;
    std::memset(m_byReserved, 0, sizeof(m_byReserved));
    m_uDataCodePage = kDefaultCodePage;
    m_uUserCodePage = kDefaultCodePage;
    m_bMapperActive = 0;
}

CIXDict::CIXDict(const CIXDict& other) {
    CopySettingsFrom(other);
    // The result is not looked at: if an allocation fails, CopyContentFrom has already emptied the
    // tables, and the copy is a dictionary with the source's settings and no content.
    CopyContentFrom(other);
    ReindexAll();
}

CIXDict& CIXDict::operator=(const CIXDict& other) {
    if (this == &other) return *this;
    // Copy into a scratch dictionary first, so that a failed allocation leaves this one as
    // it was; the scratch dictionary then releases the old tables.
    CIXDict copy;
    // Leaving here also keeps the old settings, since they are copied only after the tables have
    // been exchanged.
    if (!copy.CopyContentFrom(other)) return *this;
    using rovodivur::SwapTables;
    SwapTables(m_aBuildinFields, copy.m_aBuildinFields);
    SwapTables(m_aBuildinStructs, copy.m_aBuildinStructs);
    SwapTables(m_aMappedFields, copy.m_aMappedFields);
    SwapTables(m_aMappedStructs, copy.m_aMappedStructs);
    SwapTables(m_aStructRelocs, copy.m_aStructRelocs);
    SwapTables(m_aRemapStructs, copy.m_aRemapStructs);
    SwapTables(m_awOrderFieldIDs, copy.m_awOrderFieldIDs);
    SwapTables(m_aExtensibleFields, copy.m_aExtensibleFields);
    CopySettingsFrom(other);
    // The swap put different storage under the index this dictionary already had, so the positions
    // in it no longer apply and it is rebuilt from the start.
    ReindexAll();
    return *this;
}

void CIXDict::CopySettingsFrom(const CIXDict& other) {
    m_wIXCoreVer = other.m_wIXCoreVer;
    m_wDictFormat = other.m_wDictFormat;
    m_wVersion = other.m_wVersion;
    m_wBuildNo = other.m_wBuildNo;
    m_dwExtendAttrib = other.m_dwExtendAttrib;
    std::memcpy(m_byReserved, other.m_byReserved, sizeof(m_byReserved));
    m_uDataCodePage = other.m_uDataCodePage;
    m_uUserCodePage = other.m_uUserCodePage;
    m_bMapperActive = other.m_bMapperActive;
}

CIXDict::~CIXDict() {
    // The tables go before the index, because emptying them calls the reindexing methods, which
    // still use m_pIndex when it exists.
    FreeAllTables();
    FreeIndex();
}

void CIXDict::FreeAllTables() {
    // This frees the lists owned by structure records along with their tables. The three tables
    // zeroed below hold plain records without lists, and ResetDictContent does not touch them.
    ResetDictContent(1);
    m_aRemapStructs.Zero();
    m_awOrderFieldIDs.Zero();
    m_aExtensibleFields.Zero();
}

bool CIXDict::CopyContentFrom(const CIXDict& other) {
    using namespace rovodivur;
    // The destination must be empty, as in both callers, because the table copies overwrite list
    // pointers without freeing them. The chain stops at the first failure. Relocation records
    // carry no length, so theirs comes from the source's mapped structures at the same positions.
    bool bCopied = CopyPlainTable(m_aBuildinFields, other.m_aBuildinFields) &&
                   CopyStructTable(m_aBuildinStructs, other.m_aBuildinStructs) &&
                   CopyPlainTable(m_aMappedFields, other.m_aMappedFields) &&
                   CopyStructTable(m_aMappedStructs, other.m_aMappedStructs) &&
                   CopyRelocTable(m_aStructRelocs, other.m_aStructRelocs, other.m_aMappedStructs) &&
                   CopyPlainTable(m_aRemapStructs, other.m_aRemapStructs) &&
                   CopyPlainTable(m_awOrderFieldIDs, other.m_awOrderFieldIDs) &&
                   CopyPlainTable(m_aExtensibleFields, other.m_aExtensibleFields);
    if (!bCopied) FreeAllTables();
    return bCopied;
}

unsigned long CIXDict::ModifyExtendAttrib(unsigned long dwRemove, unsigned long dwAdd) {
    // The attributes are a 32-bit word in the image.
    m_dwExtendAttrib = static_cast<unsigned int>((m_dwExtendAttrib & ~dwRemove) | dwAdd);
    return m_dwExtendAttrib;
}

void CIXDict::SetCodePage(unsigned int uData, unsigned int uUser) {
    m_uDataCodePage = uData;
    m_uUserCodePage = uUser;
}

int CIXDict::RegisterFieldInfos(const tagFIELDINFO* pFields, long nCount, int bReplace) {
    if (!pFields || nCount < 1) return 0;
    // Records read from this dictionary itself move with its storage.
    const tagFIELDINFO* pOld = m_aBuildinFields.GetData();
    long lOffset = -1;
    // A pointer into this table is remembered as an offset, because Expand may move the storage: a
    // caller passing record 5 is served from GetData() + 5 afterwards. Any other pointer leaves
    // lOffset at -1 and is used unchanged.
    if (pOld && pFields >= pOld && pFields < pOld + m_aBuildinFields.GetCount())
        lOffset = static_cast<long>(pFields - pOld);
    if (!m_aBuildinFields.Expand(nCount)) return 0;
    if (lOffset >= 0) pFields = m_aBuildinFields.GetData() + lOffset;

    // Room for every record was made above, so appending cannot fail half-way.
    for (long i = 0; i < nCount; ++i) {
        const tagFIELDINFO& info = pFields[i];
        // Records appended earlier in this call are found too, so a key given twice in one batch
        // counts as already registered. Without bReplace the call stops there with 0, and the
        // records handled before it stay.
        long lIndex = FindBuildinFieldIndex(info.m_wStructID, info.m_wFieldID);
        if (lIndex >= 0) {
            if (!bReplace) return 0;
            // memmove is needed because source and target can be the same record when the caller
            // passes this table's own data. The key does not change, so the index needs no update.
            std::memmove(&m_aBuildinFields[lIndex], &info, sizeof(tagFIELDINFO));
        } else {
            long lCount = m_aBuildinFields.GetCount();
            std::memmove(&m_aBuildinFields[lCount], &info, sizeof(tagFIELDINFO));
            m_aBuildinFields.SetCount(lCount + 1);
            // The count is raised first, so that the index takes in the new record and the next
            // pass can find it.
            ReindexBuildinFields(true);
        }
    }
    return 1;
}

int CIXDict::RegisterStructAndFields(unsigned short wStructID, tagFIELDREF* pRefs, long nCount,
                                     int bReplace) {
    // The upper limit matters because the count is stored in 16 bits below: 65536 references would
    // be recorded as 0.
    if (wStructID < kFirstStructID || !pRefs || nCount < 1 || nCount > kMaxStructRefs) return 0;
    long lIndex = FindBuildinStructIndex(wStructID);
    if (lIndex >= 0 && !bReplace) return 0;

    // The new list is built before the old one is freed: the caller may pass the structure's
    // own references.
    tagFIELDREF* pNewRefs = static_cast<tagFIELDREF*>(
        rovodivur::RvCalloc(static_cast<std::size_t>(nCount), sizeof(tagFIELDREF)));
    if (!pNewRefs) return 0;
    if (lIndex < 0) {
        if (!m_aBuildinStructs.Expand(1)) {
            rovodivur::RvFree(pNewRefs);
            return 0;
        }
        lIndex = m_aBuildinStructs.GetCount();
        m_aBuildinStructs.SetCount(lIndex + 1);
        m_aBuildinStructs[lIndex].m_wStructID = wStructID;
        // The new slot owns no list yet; null keeps the RvFree further down from releasing
        // whatever the slot held before.
        m_aBuildinStructs[lIndex].m_pFieldRefs = nullptr;
        ReindexBuildinStructs(true);
    }

    // A failing reference leaves the structure with its full count: the slots before it hold
    // their references, the failing one and all after it stay zero.
    int nResult = 1;
    for (long i = 0; i < nCount; ++i) {
        const tagFIELDREF& ref = pRefs[i];
        // A reference may name a global field or one of this structure's own: for structure 5 the
        // owners 0 and 5 pass and 7 fails. The field must also be in the table already, so fields
        // have to be registered before the structures that use them.
        if ((ref.m_wStructID != 0 && ref.m_wStructID != wStructID) ||
            FindBuildinFieldIndex(ref.m_wStructID, ref.m_wFieldID) < 0) {
            nResult = 0;
            break;
        }
        pNewRefs[i] = ref;
    }
    // The record is taken only now, because Expand above may have moved the table.
    tagIXSTRUCTINFO& info = m_aBuildinStructs[lIndex];
    rovodivur::RvFree(info.m_pFieldRefs);
    info.m_pFieldRefs = pNewRefs;
    info.m_wFieldNum = static_cast<unsigned short>(nCount);
    return nResult;
}

void CIXDict::ResetDictContent(int bResetMapper) {
    if (bResetMapper) ResetMapperContent();
    // The lists are freed while the records still name them; once the table is zeroed their
    // addresses are lost.
    rovodivur::FreeStructRefs(m_aBuildinStructs);
    m_aBuildinStructs.Zero();
    m_aBuildinFields.Zero();
    ReindexBuildinFields(false);
    ReindexBuildinStructs(false);
}

// A structure survives only as half of a pair: an odd ID with at least one field, and the even ID
// one below it. With 2000, 2001 and 2003 registered, the first two stay and 2003 goes. A field
// survives if a kept structure refers to its ID.
void CIXDict::Defragment() {
    long lStructs = m_aBuildinStructs.GetCount();
    long lFields = m_aBuildinFields.GetCount();
    if (lStructs <= 0 && lFields <= 0) return;
    // One flag per structure and per field; without them nothing is pruned.
    unsigned char* pKeep = static_cast<unsigned char*>(
        rovodivur::RvCalloc(static_cast<std::size_t>(lStructs + lFields), 1));
    if (!pKeep) return;
    // One zeroed block serves both tables, so each record starts out marked for removal. With 10
    // structures and 40 fields, bytes 0 to 9 are the structure flags and 10 to 49 the field flags.
    unsigned char* pKeepStruct = pKeep;
    unsigned char* pKeepField = pKeep + lStructs;

    auto markFieldsOf = [&](const tagIXSTRUCTINFO& s) {
        if (!s.m_pFieldRefs) return;
        for (unsigned short r = 0; r < s.m_wFieldNum; ++r) {
            // Matched by field ID alone: the global field and its local namesakes all stay.
            unsigned short wFieldID = s.m_pFieldRefs[r].m_wFieldID;
            for (long f = 0; f < lFields; ++f)
                if (m_aBuildinFields[f].m_wFieldID == wFieldID) pKeepField[f] = 1;
        }
    };
    for (long i = 0; i < lStructs; ++i) {
        const tagIXSTRUCTINFO& answer = m_aBuildinStructs[i];
        if ((answer.m_wStructID & 1) == 0 || answer.m_wFieldNum < 1) continue;
        long lRequest = FindBuildinStructIndex(static_cast<unsigned short>(answer.m_wStructID - 1));
        if (lRequest < 0) continue;
        pKeepStruct[i] = 1;
        pKeepStruct[lRequest] = 1;
        markFieldsOf(m_aBuildinStructs[lRequest]);
        markFieldsOf(answer);
    }

    long lKept = 0;
    // Kept records slide down in their old order. lKept never passes i, so no record is
    // overwritten before it has been looked at. A moved record takes its list along, while a
    // dropped one has its list freed.
    for (long i = 0; i < lStructs; ++i) {
        if (pKeepStruct[i])
            m_aBuildinStructs[lKept++] = m_aBuildinStructs[i];
        else
            rovodivur::RvFree(m_aBuildinStructs[i].m_pFieldRefs);
    }
    // The slots past the kept records still hold old list pointers, some of them now owned by a
    // moved record or already freed, so they are wiped.
    if (lKept < lStructs)
        std::memset(&m_aBuildinStructs[lKept], 0, sizeof(tagIXSTRUCTINFO) * (lStructs - lKept));
    m_aBuildinStructs.SetCount(lKept);

    lKept = 0;
    // A record with field ID 0 is dropped even when a reference marked it.
    for (long f = 0; f < lFields; ++f)
        if (pKeepField[f] && m_aBuildinFields[f].m_wFieldID != 0)
            m_aBuildinFields[lKept++] = m_aBuildinFields[f];
    if (lKept < lFields)
        std::memset(&m_aBuildinFields[lKept], 0, sizeof(tagFIELDINFO) * (lFields - lKept));
    m_aBuildinFields.SetCount(lKept);
    // Positions have shifted, so the indexes are rebuilt rather than extended.
    ReindexBuildinFields(false);
    ReindexBuildinStructs(false);

    rovodivur::RvFree(pKeep);
}

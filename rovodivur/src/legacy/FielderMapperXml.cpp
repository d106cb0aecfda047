// Loading a field mapper from a mapper XML file: the names pass (renamed and re-flagged
// field records) and the orders pass (structures in another order, optionally without the
// fields that are neither listed nor hidden).
#include <algorithm>
#include <cstring>
#include <string_view>

#include "legacy/FielderMapper.h"
#include "legacy/KzDictTables.h"
#include "dictfile/DictText.h"
#include "util/Alloc.h"
#include "util/XMLDocument.h"

namespace rovodivur {

namespace {

// The mapper sections are top-level elements: a leading '/' means the document level.
constexpr char kNamesPath[] = "/FielderMapper/NamesMapper/Mapper";
constexpr char kOrdersPath[] = "/FielderMapper/OrdersMapper/Mapper";
constexpr char kEntryName[] = "Mapper";

// Renamed fields remembered for the orders pass; pairs beyond this are dropped silently.
constexpr std::size_t kMaxRenames = 512;

struct RenamePair {
    unsigned short wDisplayID;
    unsigned short wBaseID;
    unsigned short wOrder;  // position in the file among the pairs
};

struct RenameList {
    RenamePair aPairs[kMaxRenames];
    std::size_t nCount = 0;

    void Add(unsigned short wDisplayID, unsigned short wBaseID) {
        if (nCount < kMaxRenames) {
            aPairs[nCount] = {wDisplayID, wBaseID, static_cast<unsigned short>(nCount)};
            ++nCount;
        }
    }
    // Orders the pairs for lookup; the first pair of a display ID stays first.
    void Seal() {
        std::sort(aPairs, aPairs + nCount, [](const RenamePair& a, const RenamePair& b) {
            return a.wDisplayID != b.wDisplayID ? a.wDisplayID < b.wDisplayID : a.wOrder < b.wOrder;
        });
    }
    // The dictionary field a Seq item stands for: the base of the first pair shown as that
    // ID, else the item itself. A pair is only made for a base the dictionary has, so the
    // target of a renamed item always has a record.
    unsigned short TargetOf(unsigned short wItem) const {
        const RenamePair* p = std::lower_bound(
            aPairs, aPairs + nCount, wItem,
            [](const RenamePair& pair, unsigned short id) { return pair.wDisplayID < id; });
        return (p != aPairs + nCount && p->wDisplayID == wItem) ? p->wBaseID : wItem;
    }
};

bool IsEntry(const tagXMLNODE* p) {
    return p->m_nType == XML_NODE_EMPTY && EqualsNoCase(p->m_pszName, kEntryName);
}

// The dictionary's own records by ID, as GetFieldInfoNoMapping and GetStructInfoNoMapping
// answer them (the first record of an ID), indexed once for the whole load.
class OwnerRecords {
public:
    bool Build(const tagFIELDINFO* pFields, std::size_t nFields, const tagKZSTRUCT_INFO* pStructs,
               std::size_t nStructs) {
        m_pFields = pFields;
        m_pStructs = pStructs;
        return m_fields.Build(nFields, [pFields](std::size_t i) {
            return pFields[i].m_wFieldID;
        }) && m_structs.Build(nStructs, [pStructs](std::size_t i) {
            return pStructs[i].m_wStructID;
        });
    }
    const tagFIELDINFO* Field(unsigned short wFieldID) const {
        long i = m_fields.Find(wFieldID);
        return i < 0 ? nullptr : &m_pFields[i];
    }
    const tagKZSTRUCT_INFO* Struct(unsigned short wStructID) const {
        long i = m_structs.Find(wStructID);
        return i < 0 ? nullptr : &m_pStructs[i];
    }

private:
    const tagFIELDINFO* m_pFields = nullptr;
    const tagKZSTRUCT_INFO* m_pStructs = nullptr;
    FirstIndexTable m_fields;
    FirstIndexTable m_structs;
};

// The mapped order of one structure under construction. The structure's positions are kept
// sorted by field ID (then position), so the first free position of an ID is found by binary
// search; the positions of one ID are taken in order, so one count per run of equal IDs says
// which are taken.
class OrderWork {
public:
    OrderWork() = default;
    OrderWork(const OrderWork&) = delete;
    OrderWork& operator=(const OrderWork&) = delete;
    ~OrderWork() {
        RvFree(m_pwMapped);
        RvFree(m_pwIndexMap);
        RvFree(m_pwByID);
        RvFree(m_pwTakenInRun);
    }

    bool Init(const unsigned short* pwFields, std::size_t n) {
        m_pwFields = pwFields;
        m_n = n;
        m_pwMapped = RvAllocArray<unsigned short>(n);
        m_pwIndexMap = RvAllocArray<unsigned short>(n);
        m_pwByID = RvAllocArray<unsigned short>(n);
        m_pwTakenInRun = RvAllocArray<unsigned short>(n);
        if (!m_pwMapped || !m_pwIndexMap || !m_pwByID || !m_pwTakenInRun) return false;
        for (std::size_t j = 0; j < n; ++j) {
            m_pwByID[j] = static_cast<unsigned short>(j);
            m_pwTakenInRun[j] = 0;
        }
        std::sort(m_pwByID, m_pwByID + n, [pwFields](unsigned short a, unsigned short b) {
            return pwFields[a] != pwFields[b] ? pwFields[a] < pwFields[b] : a < b;
        });
        return true;
    }

    // Appends wItem for the first free position of wFieldID; false when there is none.
    bool TakeFirstFree(unsigned short wItem, unsigned short wFieldID) {
        const unsigned short* pwFields = m_pwFields;
        unsigned short* pRun = std::lower_bound(
            m_pwByID, m_pwByID + m_n, wFieldID,
            [pwFields](unsigned short j, unsigned short id) { return pwFields[j] < id; });
        std::size_t run = static_cast<std::size_t>(pRun - m_pwByID);
        if (run == m_n || pwFields[m_pwByID[run]] != wFieldID) return false;
        std::size_t k = run + m_pwTakenInRun[run];
        if (k >= m_n || pwFields[m_pwByID[k]] != wFieldID) return false;
        ++m_pwTakenInRun[run];
        Take(wItem, m_pwByID[k]);
        return true;
    }

    void Take(unsigned short wFieldID, std::size_t j) {
        m_pwMapped[m_nCount] = wFieldID;
        m_pwIndexMap[m_nCount] = static_cast<unsigned short>(j);
        m_taken.set(j);
        ++m_nCount;
    }
    bool Taken(std::size_t j) const { return m_taken.test(j); }
    const unsigned short* Mapped() const { return m_pwMapped; }
    const unsigned short* IndexMap() const { return m_pwIndexMap; }
    unsigned short Count() const { return static_cast<unsigned short>(m_nCount); }

private:
    const unsigned short* m_pwFields = nullptr;  // the dictionary's list, n entries
    std::size_t m_n = 0;
    unsigned short* m_pwMapped = nullptr;
    unsigned short* m_pwIndexMap = nullptr;
    unsigned short* m_pwByID = nullptr;        // positions sorted by field ID
    unsigned short* m_pwTakenInRun = nullptr;  // at a run's first entry: how many are taken
    IdSet m_taken;                             // dictionary positions already mapped
    std::size_t m_nCount = 0;
};

}  // namespace

int CFielderMapper::LoadMapper(const char* pszPath, int bEnable) {
    ResetMapperContent();
    if (!pszPath) return 1;
    CXMLDocument doc;
    if (!doc.LoadFile(pszPath)) return 0;
    // Entries that cannot be used are skipped; running out of memory fails the whole load
    // rather than leaving a view with holes.
    OwnerRecords own;
    const CKzDict* pDict = m_pOwner;
    bool ok = pDict ? own.Build(pDict->m_pFieldInfos, pDict->m_wFieldInfoNum, pDict->m_pStructInfos,
                                pDict->m_wStructInfoNum)
                    : own.Build(nullptr, 0, nullptr, 0);
    RenameList renames;

    for (tagXMLNODE* p = doc.FindNode(kNamesPath); p && ok; p = doc.GetNextSibling(p)) {
        if (!IsEntry(p)) continue;
        const char* pszID = doc.GetAttribute(p, "ID");
        const char* pszAs = doc.GetAttribute(p, "As");
        unsigned short wID = pszID ? Low16(DecimalValue(pszID)) : 0;
        unsigned short wBase = pszAs ? Low16(DecimalValue(pszAs)) : 0;
        if (wBase == 0) wBase = wID;
        const tagFIELDINFO* pBase = wBase ? own.Field(wBase) : nullptr;
        if (!pBase) continue;
        if (wBase != wID) renames.Add(wID, wBase);
        tagFIELDINFO record = *pBase;
        record.m_wFieldID = wID;
        if (const char* pszHidden = doc.GetAttribute(p, "Hidden"))
            record.m_cHidden = Low8(DecimalValue(pszHidden));
        if (const char* pszName = doc.GetAttribute(p, "Name"))
            CopyCaption(record.m_szDesc, pszName);
        if (m_wFieldNum < kMaxTableCount) ok = AppendMappedFieldInfo(&record);
    }
    renames.Seal();

    for (tagXMLNODE* p = doc.FindNode(kOrdersPath); p && ok; p = doc.GetNextSibling(p)) {
        if (!IsEntry(p)) continue;
        const char* pszID = doc.GetAttribute(p, "ID");
        const tagKZSTRUCT_INFO* pStruct = pszID ? own.Struct(Low16(DecimalValue(pszID))) : nullptr;
        if (!pStruct) continue;
        const std::size_t n = pStruct->m_wFieldNum;
        const unsigned short* pwFields = pStruct->m_pwFieldIDs;
        OrderWork work;
        if (!work.Init(pwFields, n)) {
            ok = false;
            break;
        }
        // Listed fields first, each taking the first dictionary position of its field that is
        // not yet taken; the walk ends early once every position is.
        const char* pszSeq = doc.GetAttribute(p, "Seq");
        for (const char* s = pszSeq; s && work.Count() < n;) {
            while (*s == ' ') ++s;
            const char* pszComma = std::strchr(s, ',');
            std::size_t len = pszComma ? static_cast<std::size_t>(pszComma - s) : std::strlen(s);
            unsigned short wItem = Low16(DecimalValue(std::string_view(s, len)));
            unsigned short wTarget = renames.TargetOf(wItem);
            if (wTarget != 0) work.TakeFirstFree(wItem, wTarget);
            s = pszComma ? pszComma + 1 : nullptr;
        }
        // Then the others in the dictionary's order; with HideOther only the hidden ones.
        const char* pszHideOther = doc.GetAttribute(p, "HideOther");
        bool bHideOther = pszHideOther && Low16(DecimalValue(pszHideOther)) != 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (work.Taken(j)) continue;
            const tagFIELDINFO* pInfo = bHideOther ? own.Field(pwFields[j]) : nullptr;
            if (!bHideOther || (pInfo && pInfo->m_cHidden)) work.Take(pwFields[j], j);
        }
        if (m_wStructNum < kMaxTableCount)
            ok = AppendMappedStructInfo(pStruct->m_wStructID, work.Mapped(), work.IndexMap(),
                                        work.Count());
    }

    if (!ok) {
        ResetMapperContent();
        return 0;
    }
    m_bEnabled = bEnable;
    return 1;
}

}  // namespace rovodivur

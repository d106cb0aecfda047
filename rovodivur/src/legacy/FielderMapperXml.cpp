// Loading a field mapper from a mapper XML file: the names pass (renamed and re-flagged
// field records) and the orders pass (structures in another order, optionally without the
// fields that are neither listed nor hidden).
#include <cstring>
#include <string_view>

#include "legacy/FielderMapper.h"
#include "legacy/KzDictTables.h"
#include "legacy/KzDictText.h"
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
};

struct RenameList {
    RenamePair aPairs[kMaxRenames];
    std::size_t nCount = 0;

    void Add(unsigned short wDisplayID, unsigned short wBaseID) {
        if (nCount < kMaxRenames) aPairs[nCount++] = {wDisplayID, wBaseID};
    }
    // The dictionary field a Seq item stands for: the base of the first pair shown as that
    // ID, else the item itself. A pair is only made for a base the dictionary has.
    unsigned short TargetOf(unsigned short wItem) const {
        for (std::size_t i = 0; i < nCount; ++i)
            if (aPairs[i].wDisplayID == wItem) return aPairs[i].wBaseID;
        return wItem;
    }
};

bool IsEntry(const tagXMLNODE* p) {
    return p->m_nType == XML_NODE_EMPTY && EqualsNoCase(p->m_pszName, kEntryName);
}

// Working arrays of one structure of the orders pass, freed together.
class OrderWork {
public:
    OrderWork() = default;
    OrderWork(const OrderWork&) = delete;
    OrderWork& operator=(const OrderWork&) = delete;
    ~OrderWork() {
        RvFree(m_pwMapped);
        RvFree(m_pwIndexMap);
    }
    bool Init(std::size_t n) {
        m_pwMapped = RvAllocArray<unsigned short>(n);
        m_pwIndexMap = RvAllocArray<unsigned short>(n);
        return m_pwMapped && m_pwIndexMap;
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
    unsigned short* m_pwMapped = nullptr;
    unsigned short* m_pwIndexMap = nullptr;
    IdSet m_taken;  // dictionary positions already in the mapped list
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
    bool ok = true;
    RenameList renames;

    for (tagXMLNODE* p = doc.FindNode(kNamesPath); p && ok; p = doc.GetNextSibling(p)) {
        if (!IsEntry(p)) continue;
        const char* pszID = doc.GetAttribute(p, "ID");
        const char* pszAs = doc.GetAttribute(p, "As");
        unsigned short wID = pszID ? Low16(DecimalValue(pszID)) : 0;
        unsigned short wBase = pszAs ? Low16(DecimalValue(pszAs)) : 0;
        if (wBase == 0) wBase = wID;
        if (wBase == 0 || !m_pOwner) continue;
        const tagFIELDINFO* pBase = m_pOwner->GetFieldInfoNoMapping(wBase);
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

    for (tagXMLNODE* p = doc.FindNode(kOrdersPath); p && ok; p = doc.GetNextSibling(p)) {
        if (!IsEntry(p)) continue;
        const char* pszID = doc.GetAttribute(p, "ID");
        if (!pszID || !m_pOwner) continue;
        const tagKZSTRUCT_INFO* pStruct =
            m_pOwner->GetStructInfoNoMapping(Low16(DecimalValue(pszID)));
        if (!pStruct) continue;
        const std::size_t n = pStruct->m_wFieldNum;
        const unsigned short* pwFields = pStruct->m_pwFieldIDs;
        OrderWork work;
        if (!work.Init(n)) {
            ok = false;
            break;
        }
        // Listed fields first, each matching the first dictionary position not yet taken.
        const char* pszSeq = doc.GetAttribute(p, "Seq");
        for (const char* s = pszSeq; s && work.Count() < n;) {
            while (*s == ' ') ++s;
            const char* pszComma = std::strchr(s, ',');
            std::size_t len = pszComma ? static_cast<std::size_t>(pszComma - s) : std::strlen(s);
            unsigned short wItem = Low16(DecimalValue(std::string_view(s, len)));
            unsigned short wTarget = renames.TargetOf(wItem);
            if (wTarget != 0) {
                for (std::size_t j = 0; j < n; ++j) {
                    if (!work.Taken(j) && pwFields[j] == wTarget) {
                        work.Take(wItem, j);
                        break;
                    }
                }
            }
            s = pszComma ? pszComma + 1 : nullptr;
        }
        // Then the others in the dictionary's order; with HideOther only the hidden ones.
        const char* pszHideOther = doc.GetAttribute(p, "HideOther");
        bool bHideOther = pszHideOther && Low16(DecimalValue(pszHideOther)) != 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (work.Taken(j)) continue;
            const tagFIELDINFO* pInfo =
                bHideOther ? m_pOwner->GetFieldInfoNoMapping(pwFields[j]) : nullptr;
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

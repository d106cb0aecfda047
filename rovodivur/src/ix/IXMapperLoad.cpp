// Loading an IX mapper file: the Compatible section renames and reorders built-in content
// (mapped fields and mapped structures), the Extensible section adds remap rules. The file is
// untrusted: every list it fills has a fixed limit, checked before the list grows.
#include "IXDict.h"

#include <cstring>
#include <string_view>

#include "ix/IXDictTables.h"
#include "dictfile/DictText.h"
#include "util/XMLDocument.h"

using rovodivur::CXMLDocument;
using rovodivur::tagXMLNODE;

namespace {

// The loader's paths, each "%s/IXMapper/..." formatted with an empty prefix; FindNode skips
// the leading slash.
constexpr char kCompatiblePath[] = "/IXMapper/Compatible";
constexpr char kNamesPath[] = "/IXMapper/Compatible/NamesMapper/Mapper";
constexpr char kOrdersPath[] = "/IXMapper/Compatible/OrdersMapper/Mapper";
constexpr char kExtensiblePath[] = "/IXMapper/Extensible";
constexpr char kStructPath[] = "/IXMapper/Extensible/Struct";

// Renames of the Names pass that the Orders pass resolves back to built-in fields.
constexpr std::size_t kMaxRenames = 512;
// A mapped or remapped structure has at most 128 fields; so has a rule's descriptor run.
constexpr std::size_t kMaxMapperFields = 128;

// Defaults of a replacement descriptor.
constexpr long kDefaultType = 10;
constexpr long kDefaultAlign = 2;
constexpr long kDefaultWidth = 32;

bool IsNamed(const tagXMLNODE* pNode, const char* pszName) {
    return rovodivur::EqualsNoCase(pNode->m_pszName, pszName);
}

long Number(CXMLDocument& doc, tagXMLNODE* pNode, const char* pszName, long lAbsent) {
    const char* v = doc.GetAttribute(pNode, pszName);
    return v ? rovodivur::DecimalValue(v) : lAbsent;
}

// The items of a Seq attribute: comma-separated numbers, read as atol reads them.
class SeqItems {
public:
    explicit SeqItems(const char* pszSeq) : m_psz(pszSeq), m_bMore(pszSeq != nullptr) {}
    bool Next(unsigned short& wItem) {
        if (!m_bMore) return false;
        // Each item is read only up to its comma, so a long Seq costs linear time.
        const char* pComma = std::strchr(m_psz, ',');
        std::size_t nLen = pComma ? static_cast<std::size_t>(pComma - m_psz) : std::strlen(m_psz);
        wItem = rovodivur::Low16(rovodivur::DecimalValue(std::string_view(m_psz, nLen)));
        m_bMore = pComma != nullptr;
        if (pComma) m_psz = pComma + 1;
        return true;
    }

private:
    const char* m_psz;
    bool m_bMore;
};

struct Rename {
    unsigned short wStructID, wFieldID, wSourceID;
};

class RenameList {
public:
    bool Add(const Rename& r) {
        if (m_nCount == kMaxRenames) return false;
        m_aRenames[m_nCount++] = r;
        m_renamedIDs.Add(r.wFieldID);
        return true;
    }
    // The source of a rename of that field in that structure, else of a global rename. Most
    // Seq items name no renamed field; the set answers those at once.
    const Rename* Find(unsigned short wStructID, unsigned short wFieldID) const {
        if (!m_renamedIDs.Has(wFieldID)) return nullptr;
        for (unsigned short s : {wStructID, static_cast<unsigned short>(0)})
            for (std::size_t i = 0; i < m_nCount; ++i)
                if (m_aRenames[i].wStructID == s && m_aRenames[i].wFieldID == wFieldID)
                    return &m_aRenames[i];
        return nullptr;
    }

private:
    Rename m_aRenames[kMaxRenames];
    std::size_t m_nCount = 0;
    rovodivur::FieldIDSet m_renamedIDs;
};

// Calls fn(node) for every sibling from the path's node on whose type passes the filter
// and whose name matches; stops with false as soon as fn does.
template <class TypeOk, class Fn>
bool ForEachNamed(CXMLDocument& doc, const char* pszPath, const char* pszName, TypeOk typeOk,
                  Fn fn) {
    for (tagXMLNODE* p = doc.FindNode(pszPath); p; p = doc.GetNextSibling(p))
        if (typeOk(p->m_nType) && IsNamed(p, pszName) && !fn(p)) return false;
    return true;
}

// Whether an append of the load took place. A failed allocation has been reported by the
// append itself, which left the tables as they were; it fails the load. An append at the
// entry limit is ignored and is no failure.
template <class T>
bool Appended(const CIXArray<T>& aTable, long lBefore) {
    return aTable.GetCount() > lBefore || lBefore >= rovodivur::kMaxMappedEntries;
}

bool IsEmptyElement(unsigned long nType) {
    return nType == rovodivur::XML_NODE_EMPTY;
}
bool IsAnyElement(unsigned long nType) {
    return nType == rovodivur::XML_NODE_EMPTY || nType == rovodivur::XML_NODE_ELEMENT;
}

}  // namespace

int CIXDict::LoadMapper(const char* pszPath, int bActivate) {
    return LoadMapperFromFile(pszPath, bActivate);
}

int CIXDict::LoadMapperFromFile(const char* pszPath, int bActivate) {
    using namespace rovodivur;
    ResetMapperContent();
    if (!pszPath) return 1;
    CXMLDocument doc;
    if (!doc.LoadFile(pszPath)) return 0;

    if (doc.FindNode(kCompatiblePath)) {
        RenameList renames;
        bool bNames = ForEachNamed(doc, kNamesPath, "Mapper", IsEmptyElement, [&](tagXMLNODE* p) {
            unsigned short s = Low16(Number(doc, p, "StructID", 0));
            unsigned short id = Low16(Number(doc, p, "ID", 0));
            unsigned short d = Low16(Number(doc, p, "DeriveFromID", id));
            const tagFIELDINFO* pSource = FindBuildinFieldInfo(s, d);
            if (!pSource && s != 0) pSource = FindBuildinFieldInfo(0, d);
            if (!pSource) return true;
            if (pSource->m_wFieldID != id && !renames.Add({s, id, d})) return false;
            tagFIELDINFO info = *pSource;
            info.m_wStructID = s;
            info.m_wFieldID = id;
            if (const char* pszHidden = doc.GetAttribute(p, "Hidden"))
                info.m_cHidden = Low8(DecimalValue(pszHidden));
            if (const char* pszName = doc.GetAttribute(p, "Name"))
                CopyCaption(info.m_szDesc, pszName);
            info.m_szDesc[sizeof(info.m_szDesc) - 1] = '\0';
            const long lBefore = m_aMappedFields.GetCount();
            AppendMappedFieldInfo(&info);
            return Appended(m_aMappedFields, lBefore);
        });
        if (!bNames) return 0;

        bool bOrders = ForEachNamed(doc, kOrdersPath, "Mapper", IsEmptyElement, [&](tagXMLNODE* p) {
            unsigned short t = Low16(Number(doc, p, "ID", 0));
            const tagIXSTRUCTINFO* pStruct = FindBuildinStructInfo(t);
            if (!pStruct) return true;
            if (pStruct->m_wFieldNum >= kMaxMapperFields) return false;
            // Positions still to be placed; a placed position is cleared to 0.
            unsigned short awWork[kMaxMapperFields];
            const unsigned short wNum = pStruct->m_wFieldNum;
            for (unsigned short j = 0; j < wNum; ++j)
                awWork[j] = pStruct->m_pFieldRefs[j].m_wFieldID;
            unsigned short awMapped[kMaxMapperFields], awIdx[kMaxMapperFields];
            unsigned short wMapped = 0;
            auto place = [&](unsigned short wShownID, unsigned short j) {
                awMapped[wMapped] = wShownID;
                awIdx[wMapped++] = j;
                awWork[j] = 0;
            };

            SeqItems items(doc.GetAttribute(p, "Seq"));
            for (unsigned short v; items.Next(v);) {
                unsigned short wTarget = v;
                if (const Rename* r = renames.Find(t, v)) {
                    wTarget = r->wSourceID;
                    if (!FindBuildinFieldInfo(t, wTarget) && !FindBuildinFieldInfo(0, wTarget))
                        continue;
                }
                if (wTarget == 0) continue;
                unsigned short j = 0;
                while (j < wNum && awWork[j] != wTarget) ++j;
                if (j < wNum) place(v, j);
            }
            const bool bHideOther = Number(doc, p, "HideOther", 0) != 0;
            for (unsigned short j = 0; j < wNum; ++j) {
                if (awWork[j] == 0) continue;
                if (bHideOther) {
                    const tagFIELDINFO* pLocal = FindBuildinFieldInfo(t, awWork[j]);
                    if (!pLocal || !pLocal->m_cHidden) continue;
                }
                place(awWork[j], j);
            }
            const long lBefore = m_aMappedStructs.GetCount();
            AppendMappedStructInfo(t, awMapped, awIdx, wMapped);
            return Appended(m_aMappedStructs, lBefore);
        });
        if (!bOrders) return 0;
    }

    if (doc.FindNode(kExtensiblePath)) {
        bool bRules = ForEachNamed(doc, kStructPath, "Struct", IsAnyElement, [&](tagXMLNODE* p) {
            unsigned short wStructID = Low16(Number(doc, p, "ID", 0));
            if (wStructID == 0) return false;
            unsigned short awOrder[kMaxMapperFields];
            std::size_t nOrder = 0;
            SeqItems items(doc.GetAttribute(p, "Seq"));
            for (unsigned short v; items.Next(v);) {
                if (v == 0) continue;
                if (nOrder == kMaxMapperFields) return false;
                awOrder[nOrder++] = v;
            }
            if (nOrder == 0) return false;

            tagFIELDINFO aFields[kMaxMapperFields];
            std::size_t nFields = 0;
            for (tagXMLNODE* f = p->m_pFirstChild; f; f = doc.GetNextSibling(f)) {
                if (f->m_nType != XML_NODE_EMPTY || !IsNamed(f, "Field")) continue;
                if (nFields == kMaxMapperFields) return false;
                tagFIELDINFO& info = aFields[nFields++];
                std::memset(&info, 0, sizeof(info));
                info.m_wFieldID = Low16(Number(doc, f, "ID", 0));
                if (info.m_wFieldID == 0) return false;
                if (const char* pszDesc = doc.GetAttribute(f, "Desc"))
                    CopyCaption(info.m_szDesc, pszDesc);
                info.m_cType = Low8(Number(doc, f, "Type", kDefaultType));
                info.m_cAlign = Low8(Number(doc, f, "Align", kDefaultAlign));
                info.m_wWidth = Low16(Number(doc, f, "Width", kDefaultWidth));
                info.m_cHidden = Low8(Number(doc, f, "Hidden", 0));
                info.m_cCache = Low8(Number(doc, f, "Cache", 0));
            }
            tagIXREMAPSTRUCT rule = {wStructID,
                                     static_cast<unsigned int>(m_awOrderFieldIDs.GetCount()),
                                     static_cast<unsigned int>(nOrder),
                                     static_cast<unsigned int>(m_aExtensibleFields.GetCount()),
                                     static_cast<unsigned int>(nFields),
                                     Low8(Number(doc, p, "HideOther", 0))};
            return AppendRemapRule(rule, awOrder, aFields);
        });
        if (!bRules) return 0;
    }

    m_bMapperActive = bActivate;
    return 1;
}

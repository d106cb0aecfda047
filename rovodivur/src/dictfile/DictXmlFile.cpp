#include "dictfile/DictXmlFile.h"

#include <cmath>
#include <cstring>

#include "dictfile/DictText.h"
#include "util/Alloc.h"

namespace rovodivur {

namespace {

// Gives callers that cannot take a null pointer, such as CopyCaption, a usable text; an attribute
// that is present but empty is returned as it is.
const char* AttributeOr(CXMLDocument& doc, tagXMLNODE* pNode, const char* pszName,
                        const char* pszAbsent) {
    const char* v = doc.GetAttribute(pNode, pszName);
    return v ? v : pszAbsent;
}

long NumberAttribute(CXMLDocument& doc, tagXMLNODE* pNode, const char* pszName) {
    const char* v = doc.GetAttribute(pNode, pszName);
    return v ? DecimalValue(v) : 0;
}

// The type test comes first, so a sibling of another kind never has its name read.
bool IsEmptyNamed(const tagXMLNODE* pNode, const char* pszName) {
    return pNode->m_nType == XML_NODE_EMPTY && IsDictFileNode(pNode, pszName);
}

// Counts the siblings from pFirst on that are empty elements of that name, up to one past
// the limit.
std::size_t CountEmpty(CXMLDocument& doc, tagXMLNODE* pFirst, const char* pszName,
                       std::size_t limit) {
    // The walk ends at limit + 1, so a larger result means "too many" and not the real number.
    std::size_t n = 0;
    for (tagXMLNODE* p = pFirst; p && n <= limit; p = doc.GetNextSibling(p))
        if (IsEmptyNamed(p, pszName)) ++n;
    return n;
}

bool ReadCodeTable(CXMLDocument& doc, const char* pszPath, const char* pszName,
                   DictFileCodes& table) {
    table.nCount = 0;
    tagXMLNODE* pFirst = doc.FindNode(pszPath);
    // Refusing before the first store leaves nCount at 0.
    if (CountEmpty(doc, pFirst, pszName, kMaxDictFileCodes) > kMaxDictFileCodes) return false;
    for (tagXMLNODE* p = pFirst; p; p = doc.GetNextSibling(p)) {
        if (!IsEmptyNamed(p, pszName)) continue;
        table.apszNames[table.nCount] = AttributeOr(doc, p, "name", "");
        table.acCodes[table.nCount] = Low8(NumberAttribute(doc, p, "id"));
        ++table.nCount;
    }
    return true;
}

// The integer part of d, truncated toward zero, cut to 8 bits; 0 when d has no integer value
// that a 64-bit integer holds.
unsigned char TruncatedByte(double d) {
    // Converting a double outside the integer's range is undefined behaviour, hence the bound just
    // below 2^63; going through long long then makes the cut to 8 bits well defined.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
    return static_cast<unsigned char>(static_cast<long long>(d));
}

}  // namespace

bool IsDictFileNode(const tagXMLNODE* pNode, const char* pszName) {
    return EqualsNoCase(pNode->m_pszName, pszName);
}

unsigned short DictFileVersion(CXMLDocument& doc) {
    const char* pszText = doc.GetNodeText("root/version");
    if (!pszText) return 0;
    // The truncation is binding: files made for 1.2 carry 0x0113 (the double product lies
    // just below 20).
    double v = DecimalNumber(pszText);
    unsigned char major = TruncatedByte(v);
    // Stored through a volatile double: x87 code (a 32-bit x86 build without SSE2 math) would
    // otherwise truncate the extended-precision product, and 0.99 would give minor 98.
    volatile double product = (v - major) * 100.0;
    unsigned char minor = TruncatedByte(product);
    return static_cast<unsigned short>(major * 256 + minor);
}

unsigned short DictFileBuildNo(CXMLDocument& doc) {
    const char* pszText = doc.GetNodeText("root/buildno");
    return pszText ? Low16(DecimalValue(pszText)) : 0;
}

// The first match wins. A null or unknown name gives 0, which callers cannot tell from a listed
// code of 0.
unsigned char DictFileCodes::CodeOf(const char* pszName) const {
    if (!pszName) return 0;
    for (std::size_t i = 0; i < nCount; ++i)
        if (EqualsNoCase(apszNames[i], pszName)) return acCodes[i];
    return 0;
}

// When the types fail, the aligns are not read and that table keeps its former content.
bool ReadDictFileCodes(CXMLDocument& doc, DictFileCodes& types, DictFileCodes& aligns) {
    return ReadCodeTable(doc, "root/types/type", "type", types) &&
           ReadCodeTable(doc, "root/aligns/align", "align", aligns);
}

DictFileFields::~DictFileFields() {
    RvFree(m_pInfos);
    RvFree(m_ppszNames);
    RvFree(m_pwSlots);
}

// Twice as many slots as fields, a power of two: probes stay short.
std::size_t DictFileFields::SlotCount(std::size_t nFields) {
    // 8 fields get 16 slots, 9 get 32. SlotOf needs both properties: the power of two for its
    // mask, the free half to end its probing.
    std::size_t n = 16;
    while (n < 2 * nFields) n *= 2;
    return n;
}

// The slot of the first field named pszName, or the empty slot where it would go.
unsigned short* DictFileFields::SlotOf(const char* pszName) const {
    // A slot holds a field's index plus 1, and 0 marks it empty. The loop has no other end than a
    // match or an empty slot, and m_nSlots must already be set.
    const std::size_t mask = m_nSlots - 1;
    for (std::size_t i = HashNoCase(pszName) & mask;; i = (i + 1) & mask) {
        unsigned short* pSlot = &m_pwSlots[i];
        if (*pSlot == 0 || CompareNoCase(m_ppszNames[*pSlot - 1], pszName) == 0) return pSlot;
    }
}

// Expects m_nCount to be 0 on entry, since records are appended from there into arrays sized for
// exactly this document. No fields at all is a success without arrays; after a failure m_nCount is
// still 0, so Find answers null.
bool DictFileFields::Read(CXMLDocument& doc, const DictFileCodes& types,
                          const DictFileCodes& aligns, bool bStructID) {
    tagXMLNODE* pFirst = doc.FindNode("root/fields/field");
    std::size_t n = CountEmpty(doc, pFirst, "field", kMaxDictFileFields);
    if (n > kMaxDictFileFields) return false;
    if (n == 0) return true;
    m_pInfos = RvAllocArray<tagFIELDINFO>(n);
    m_ppszNames = RvAllocArray<const char*>(n);
    m_nSlots = SlotCount(n);
    m_pwSlots = RvAllocArray<unsigned short>(m_nSlots);
    if (!m_pInfos || !m_ppszNames || !m_pwSlots) return false;
    std::memset(m_pwSlots, 0, m_nSlots * sizeof(unsigned short));
    for (tagXMLNODE* p = pFirst; p; p = doc.GetNextSibling(p)) {
        if (!IsEmptyNamed(p, "field")) continue;
        tagFIELDINFO& info = m_pInfos[m_nCount];
        // Members not set below, such as m_wStructID without bStructID, stay 0.
        std::memset(&info, 0, sizeof(info));
        info.m_wFieldID = Low16(NumberAttribute(doc, p, "id"));
        CopyCaption(info.m_szDesc, AttributeOr(doc, p, "desc", ""));
        info.m_cType = types.CodeOf(doc.GetAttribute(p, "type"));
        info.m_cAlign = aligns.CodeOf(doc.GetAttribute(p, "align"));
        info.m_wWidth = Low16(NumberAttribute(doc, p, "width"));
        info.m_cHidden = Low8(NumberAttribute(doc, p, "hidden"));
        info.m_cCache = Low8(NumberAttribute(doc, p, "cache"));
        if (bStructID) info.m_wStructID = Low8(NumberAttribute(doc, p, "structid"));
        m_ppszNames[m_nCount] = AttributeOr(doc, p, "name", "");
        // Raised before the slot is filled, because slots store the index plus 1.
        ++m_nCount;
        // A later field of a name already there is never found, as in document order.
        unsigned short* pSlot = SlotOf(m_ppszNames[m_nCount - 1]);
        if (*pSlot == 0) *pSlot = static_cast<unsigned short>(m_nCount);
    }
    return true;
}

// Without fields there may be no slot array to probe, so the count is tested first. The result
// points into m_pInfos and lives no longer than this object.
const tagFIELDINFO* DictFileFields::Find(const char* pszName) const {
    if (m_nCount == 0) return nullptr;
    const unsigned short wSlot = *SlotOf(pszName);
    return wSlot ? &m_pInfos[wSlot - 1] : nullptr;
}

std::size_t CountDictFileStructs(CXMLDocument& doc) {
    std::size_t n = 0;
    // The callback answers false once the limit is passed, so a count above kMaxDictFileStructs
    // only says that there are too many.
    ForEachDictFileStruct(doc, [&n](tagXMLNODE*) { return ++n <= kMaxDictFileStructs; });
    return n;
}

unsigned short DictFileStructID(CXMLDocument& doc, tagXMLNODE* pStruct) {
    return Low16(NumberAttribute(doc, pStruct, "id"));
}

// Keeps the children's order and repeats. On false, wNum and awList hold the part resolved so far;
// a struct without children gives true and 0.
bool DictFileFieldList(const DictFileFields& fields, const tagXMLNODE* pStruct,
                       unsigned short (&awList)[kMaxDictFileStructFields], unsigned short& wNum) {
    wNum = 0;
    for (const tagXMLNODE* c = pStruct->m_pFirstChild; c; c = c->m_pNext) {
        if (wNum == kMaxDictFileStructFields) return false;
        const tagFIELDINFO* pInfo = fields.Find(c->m_pszName);
        // Id 0 counts as unusable: it is what a field gets from a missing id, or from 65536 cut to
        // 16 bits.
        if (!pInfo || pInfo->m_wFieldID == 0) return false;
        awList[wNum++] = pInfo->m_wFieldID;
    }
    return true;
}

}  // namespace rovodivur

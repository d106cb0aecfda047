// Import of an XML dictionary file into a legacy dictionary. The file is untrusted: every
// count limit is checked before anything is allocated from it, and the name lookups of the
// structures' field lists use a sorted index so that a large file cannot make them crawl.
#include "KzDict.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "legacy/KzDictText.h"
#include "util/Alloc.h"
#include "util/XMLDocument.h"

using rovodivur::CXMLDocument;
using rovodivur::tagXMLNODE;

namespace {

constexpr char kVersionPath[] = "root/version";
constexpr char kBuildNoPath[] = "root/buildno";
constexpr char kTypesPath[] = "root/types/type";
constexpr char kAlignsPath[] = "root/aligns/align";
constexpr char kFieldsPath[] = "root/fields/field";
constexpr char kSessionsPath[] = "root/sessions/session";

// Limits of a dictionary file; beyond them the import fails before registering anything of
// that table.
constexpr std::size_t kMaxCodes = 256;
constexpr std::size_t kMaxFields = 8192;
constexpr std::size_t kMaxStructs = 8192;
constexpr std::size_t kMaxStructFields = 1024;

const char* const kRequestName = "request";
const char* const kResponseName = "response";

const char* AttributeOr(CXMLDocument& doc, tagXMLNODE* pNode, const char* pszName,
                        const char* pszAbsent) {
    const char* v = doc.GetAttribute(pNode, pszName);
    return v ? v : pszAbsent;
}

long NumberAttribute(CXMLDocument& doc, tagXMLNODE* pNode, const char* pszName) {
    const char* v = doc.GetAttribute(pNode, pszName);
    return v ? rovodivur::DecimalValue(v) : 0;
}

bool IsNamed(const tagXMLNODE* pNode, unsigned long nType, const char* pszName) {
    return pNode->m_nType == nType && rovodivur::EqualsNoCase(pNode->m_pszName, pszName);
}

// The integer part of d, truncated toward zero, cut to 8 bits; 0 when d has no integer value
// that a 64-bit integer holds.
unsigned char TruncatedByte(double d) {
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
    return static_cast<unsigned char>(static_cast<long long>(d));
}

// "1.5" gives 0x0132: major * 256 + minor, minor the first two decimals truncated in double
// arithmetic, so 1.2 gives 0x0113 (the product lies just below 20). Files depend on it.
unsigned short VersionOfText(const char* pszText) {
    double v = rovodivur::DecimalNumber(pszText);
    unsigned char major = TruncatedByte(v);
    unsigned char minor = TruncatedByte((v - major) * 100.0);
    return static_cast<unsigned short>(major * 256 + minor);
}

// A name-to-code table of the file (types or alignments), in document order.
struct CodeTable {
    const char* apszNames[kMaxCodes];
    unsigned char acCodes[kMaxCodes];
    std::size_t nCount = 0;

    // The first entry of that name, case-insensitively; 0 when none.
    unsigned char CodeOf(const char* pszName) const {
        if (!pszName) return 0;
        for (std::size_t i = 0; i < nCount; ++i)
            if (rovodivur::EqualsNoCase(apszNames[i], pszName)) return acCodes[i];
        return 0;
    }
};

// Counts the siblings from pFirst on that are empty elements of that name; stops early
// (returning limit + 1) once the limit is passed.
std::size_t CountEmpty(CXMLDocument& doc, tagXMLNODE* pFirst, const char* pszName,
                       std::size_t limit) {
    std::size_t n = 0;
    for (tagXMLNODE* p = pFirst; p && n <= limit; p = doc.GetNextSibling(p))
        if (IsNamed(p, rovodivur::XML_NODE_EMPTY, pszName)) ++n;
    return n;
}

bool ReadCodeTable(CXMLDocument& doc, const char* pszPath, const char* pszName, CodeTable& table) {
    tagXMLNODE* pFirst = doc.FindNode(pszPath);
    if (CountEmpty(doc, pFirst, pszName, kMaxCodes) > kMaxCodes) return false;
    for (tagXMLNODE* p = pFirst; p; p = doc.GetNextSibling(p)) {
        if (!IsNamed(p, rovodivur::XML_NODE_EMPTY, pszName)) continue;
        table.apszNames[table.nCount] = AttributeOr(doc, p, "name", "");
        table.acCodes[table.nCount] = rovodivur::Low8(NumberAttribute(doc, p, "id"));
        ++table.nCount;
    }
    return true;
}

// The fields of the file with their names, which only resolve the structures' field lists.
class FieldTable {
public:
    FieldTable() = default;
    FieldTable(const FieldTable&) = delete;
    FieldTable& operator=(const FieldTable&) = delete;
    ~FieldTable() {
        rovodivur::RvFree(m_pInfos);
        rovodivur::RvFree(m_ppszNames);
        rovodivur::RvFree(m_pwByName);
    }

    bool Read(CXMLDocument& doc, const CodeTable& types, const CodeTable& aligns) {
        tagXMLNODE* pFirst = doc.FindNode(kFieldsPath);
        std::size_t n = CountEmpty(doc, pFirst, "field", kMaxFields);
        if (n > kMaxFields) return false;
        if (n == 0) return true;
        m_pInfos = rovodivur::RvAllocArray<tagFIELDINFO>(n);
        m_ppszNames = rovodivur::RvAllocArray<const char*>(n);
        m_pwByName = rovodivur::RvAllocArray<unsigned short>(n);
        if (!m_pInfos || !m_ppszNames || !m_pwByName) return false;
        for (tagXMLNODE* p = pFirst; p; p = doc.GetNextSibling(p)) {
            if (!IsNamed(p, rovodivur::XML_NODE_EMPTY, "field")) continue;
            tagFIELDINFO& info = m_pInfos[m_nCount];
            std::memset(&info, 0, sizeof(info));
            info.m_wFieldID = rovodivur::Low16(NumberAttribute(doc, p, "id"));
            rovodivur::CopyCaption(info.m_szDesc, AttributeOr(doc, p, "desc", ""));
            info.m_cType = types.CodeOf(doc.GetAttribute(p, "type"));
            info.m_cAlign = aligns.CodeOf(doc.GetAttribute(p, "align"));
            info.m_wWidth = rovodivur::Low16(NumberAttribute(doc, p, "width"));
            info.m_cHidden = rovodivur::Low8(NumberAttribute(doc, p, "hidden"));
            info.m_cCache = rovodivur::Low8(NumberAttribute(doc, p, "cache"));
            m_ppszNames[m_nCount] = AttributeOr(doc, p, "name", "");
            m_pwByName[m_nCount] = static_cast<unsigned short>(m_nCount);
            ++m_nCount;
        }
        // Equal names keep document order, so a search finds the first field of a name.
        const char* const* names = m_ppszNames;
        std::sort(m_pwByName, m_pwByName + m_nCount, [names](unsigned short a, unsigned short b) {
            int c = rovodivur::CompareNoCase(names[a], names[b]);
            return c != 0 ? c < 0 : a < b;
        });
        return true;
    }

    std::size_t Count() const { return m_nCount; }
    const tagFIELDINFO* Infos() const { return m_pInfos; }

    // The first field of that name, case-insensitively; null when none.
    const tagFIELDINFO* Find(const char* pszName) const {
        const char* const* names = m_ppszNames;
        const unsigned short* p = std::lower_bound(
            m_pwByName, m_pwByName + m_nCount, pszName, [names](unsigned short i, const char* key) {
                return rovodivur::CompareNoCase(names[i], key) < 0;
            });
        if (p == m_pwByName + m_nCount || !rovodivur::EqualsNoCase(names[*p], pszName))
            return nullptr;
        return &m_pInfos[*p];
    }

private:
    tagFIELDINFO* m_pInfos = nullptr;
    const char** m_ppszNames = nullptr;
    unsigned short* m_pwByName = nullptr;  // field indexes sorted by name
    std::size_t m_nCount = 0;
};

// Calls fn(node) for the request and then the response of every session, in document order.
template <class Fn>
bool ForEachStructNode(CXMLDocument& doc, Fn fn) {
    for (tagXMLNODE* s = doc.FindNode(kSessionsPath); s; s = doc.GetNextSibling(s)) {
        if (!IsNamed(s, rovodivur::XML_NODE_ELEMENT, "session")) continue;
        for (const char* pszName : {kRequestName, kResponseName}) {
            tagXMLNODE* p = doc.FindChild(s, pszName);
            if (p && !fn(p)) return false;
        }
    }
    return true;
}

// The field list of a request or response: one field per child node, named by the child's
// element name or text.
bool BuildFieldList(const FieldTable& fields, const tagXMLNODE* pStruct,
                    unsigned short (&awList)[kMaxStructFields], unsigned short& wNum) {
    wNum = 0;
    for (const tagXMLNODE* c = pStruct->m_pFirstChild; c; c = c->m_pNext) {
        if (fields.Count() == 0 || wNum == kMaxStructFields) return false;
        const tagFIELDINFO* pInfo = fields.Find(c->m_pszName);
        if (!pInfo || pInfo->m_wFieldID == 0) return false;
        awList[wNum++] = pInfo->m_wFieldID;
    }
    return true;
}

}  // namespace

int CKzDict2::ImportFromXML(const char* pszPath) {
    m_wVersion = 0;
    m_wBuildNo = 0;
    Cleanup();
    if (!pszPath) return 0;
    CXMLDocument doc;
    if (!doc.LoadFile(pszPath)) return 0;

    if (const char* v = doc.GetNodeText(kVersionPath)) m_wVersion = VersionOfText(v);
    if (const char* b = doc.GetNodeText(kBuildNoPath))
        m_wBuildNo = rovodivur::Low16(rovodivur::DecimalValue(b));

    CodeTable types, aligns;
    if (!ReadCodeTable(doc, kTypesPath, "type", types)) return 0;
    if (!ReadCodeTable(doc, kAlignsPath, "align", aligns)) return 0;

    FieldTable fields;
    if (!fields.Read(doc, types, aligns)) return 0;
    if (fields.Count() &&
        !RegisterFieldInfo(fields.Infos(), static_cast<unsigned short>(fields.Count())))
        return 0;

    std::size_t nStructs = 0;
    ForEachStructNode(doc, [&](tagXMLNODE*) { return ++nStructs <= kMaxStructs; });
    if (nStructs > kMaxStructs) return 0;
    if (nStructs == 0) return 1;

    unsigned short* pwStructIDs = rovodivur::RvAllocArray<unsigned short>(nStructs);
    if (!pwStructIDs) return 0;
    std::size_t n = 0;
    bool ok = ForEachStructNode(doc, [&](tagXMLNODE* p) {
        pwStructIDs[n] = rovodivur::Low16(NumberAttribute(doc, p, "id"));
        return pwStructIDs[n++] != 0;
    });
    ok = ok && RegisterStruct(pwStructIDs, static_cast<unsigned short>(nStructs));
    // The third pass walks the same nodes in the same order as the second.
    n = 0;
    ok = ok && ForEachStructNode(doc, [&](tagXMLNODE* p) {
             unsigned short awList[kMaxStructFields];
             unsigned short wNum;
             unsigned short wStructID = pwStructIDs[n++];
             return BuildFieldList(fields, p, awList, wNum) &&
                    RegisterStructField(wStructID, awList, wNum);
         });
    rovodivur::RvFree(pwStructIDs);
    return ok ? 1 : 0;
}

// Reading an XML dictionary file, the format both dictionary generations import: version and
// build number, the type and alignment name tables, the field elements (one tagFIELDINFO
// each, with the name that resolves the sessions' field lists) and the request and response
// structures of the sessions.
//
// The file is untrusted: every count limit is checked before anything is allocated from it,
// and the name lookups of the field lists go through a sorted index, so a large file cannot
// make them crawl. Everything handed out points into the document, which must outlive it.
#ifndef ROVODIVUR_DICTFILE_DICTXMLFILE_H
#define ROVODIVUR_DICTFILE_DICTXMLFILE_H

#include <cstddef>

#include "ROVodiVurRecords.h"
#include "util/XMLDocument.h"

namespace rovodivur {

// Limits of a dictionary file; beyond them the import fails.
constexpr std::size_t kMaxDictFileCodes = 256;          // type or align elements
constexpr std::size_t kMaxDictFileFields = 8192;        // field elements
constexpr std::size_t kMaxDictFileStructs = 8192;       // request plus response elements
constexpr std::size_t kMaxDictFileStructFields = 1024;  // fields of one structure

// "root/version" as major * 256 + minor (0 when absent): minor is the first two decimals
// truncated in double arithmetic, so 1.5 gives 0x0132 but 1.2 gives 0x0113.
unsigned short DictFileVersion(CXMLDocument& doc);
// "root/buildno", low 16 bits (0 when absent).
unsigned short DictFileBuildNo(CXMLDocument& doc);

// A name-to-code table of the file (types or alignments), in document order.
struct DictFileCodes {
    const char* apszNames[kMaxDictFileCodes];
    unsigned char acCodes[kMaxDictFileCodes];
    std::size_t nCount = 0;

    // The code of the first entry of that name, case-insensitively; 0 for none or null.
    unsigned char CodeOf(const char* pszName) const;
};

// Reads the type and the alignment tables; false when one has more than 256 entries.
bool ReadDictFileCodes(CXMLDocument& doc, DictFileCodes& types, DictFileCodes& aligns);

// The field elements of the file as zeroed records filled from their attributes.
class DictFileFields {
public:
    DictFileFields() = default;
    DictFileFields(const DictFileFields&) = delete;
    DictFileFields& operator=(const DictFileFields&) = delete;
    ~DictFileFields();

    // False over 8192 fields or when memory is short. bStructID also reads the attribute
    // structid (low 8 bits) into m_wStructID, as the IX dictionary does.
    bool Read(CXMLDocument& doc, const DictFileCodes& types, const DictFileCodes& aligns,
              bool bStructID);

    std::size_t Count() const { return m_nCount; }
    const tagFIELDINFO* Infos() const { return m_pInfos; }
    // The first field of that name in document order, case-insensitively; null when none.
    const tagFIELDINFO* Find(const char* pszName) const;

private:
    static std::size_t SlotCount(std::size_t nFields);
    unsigned short* SlotOf(const char* pszName) const;

    tagFIELDINFO* m_pInfos = nullptr;
    const char** m_ppszNames = nullptr;
    // Open-addressed by the names' hash: 1 + the index of the first field of each name, 0 free.
    unsigned short* m_pwSlots = nullptr;
    std::size_t m_nSlots = 0;
    std::size_t m_nCount = 0;
};

// Case-insensitive test of a node's name.
bool IsDictFileNode(const tagXMLNODE* pNode, const char* pszName);

// The request and then the response element of every session with content, in document
// order; fn(node) returning false stops the walk, which then returns false.
template <class Fn>
bool ForEachDictFileStruct(CXMLDocument& doc, Fn fn) {
    static const char* const kNames[] = {"request", "response"};
    for (tagXMLNODE* s = doc.FindNode("root/sessions/session"); s; s = doc.GetNextSibling(s)) {
        if (s->m_nType != XML_NODE_ELEMENT || !IsDictFileNode(s, "session")) continue;
        for (const char* pszName : kNames) {
            tagXMLNODE* p = doc.FindChild(s, pszName);
            if (p && !fn(p)) return false;
        }
    }
    return true;
}

// The number of request and response elements, counted up to one past the limit.
std::size_t CountDictFileStructs(CXMLDocument& doc);

// The id of a request or response element, low 16 bits (0 when absent).
unsigned short DictFileStructID(CXMLDocument& doc, tagXMLNODE* pStruct);

// The field IDs a request or response lists, one per child node named by its element name or
// text. False when a child names no field or a field with ID 0, or past 1024 children.
bool DictFileFieldList(const DictFileFields& fields, const tagXMLNODE* pStruct,
                       unsigned short (&awList)[kMaxDictFileStructFields], unsigned short& wNum);

}  // namespace rovodivur

#endif  // ROVODIVUR_DICTFILE_DICTXMLFILE_H

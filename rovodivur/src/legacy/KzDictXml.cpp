// Import of an XML dictionary (a file or text in memory) into a legacy dictionary: version and build number, the
// field table in one registration, then all structure IDs in one registration, then each
// structure's field list.
#include <climits>

#include "KzDict.h"

#include "dictfile/DictXmlFile.h"
#include "util/Alloc.h"
#include "util/XMLDocument.h"

using rovodivur::CXMLDocument;
using rovodivur::tagXMLNODE;

int CKzDict2::ImportFromXML(const char* pszPath) {
    m_wVersion = 0;
    m_wBuildNo = 0;
    Cleanup();
    if (!pszPath) return 0;
    CXMLDocument doc;
    if (!doc.LoadFile(pszPath)) return 0;
    return ImportXMLDocument(doc);
}

int CKzDict2::ImportFromXMLBuffer(const char* pText, unsigned long dwLen) {
    m_wVersion = 0;
    m_wBuildNo = 0;
    Cleanup();
    if (!pText || dwLen > static_cast<unsigned long>(LONG_MAX)) return 0;
    CXMLDocument doc;
    if (!doc.LoadBuffer(pText, static_cast<long>(dwLen))) return 0;
    return ImportXMLDocument(doc);
}

int CKzDict2::ImportXMLDocument(CXMLDocument& doc) {
    m_wVersion = rovodivur::DictFileVersion(doc);
    m_wBuildNo = rovodivur::DictFileBuildNo(doc);

    rovodivur::DictFileCodes types, aligns;
    if (!rovodivur::ReadDictFileCodes(doc, types, aligns)) return 0;
    rovodivur::DictFileFields fields;
    if (!fields.Read(doc, types, aligns, false)) return 0;
    if (fields.Count() &&
        !RegisterFieldInfo(fields.Infos(), static_cast<unsigned short>(fields.Count())))
        return 0;

    std::size_t nStructs = rovodivur::CountDictFileStructs(doc);
    if (nStructs > rovodivur::kMaxDictFileStructs) return 0;
    if (nStructs == 0) return 1;
    unsigned short* pwStructIDs = rovodivur::RvAllocArray<unsigned short>(nStructs);
    if (!pwStructIDs) return 0;
    std::size_t n = 0;
    bool ok = rovodivur::ForEachDictFileStruct(doc, [&](tagXMLNODE* p) {
        pwStructIDs[n] = rovodivur::DictFileStructID(doc, p);
        return pwStructIDs[n++] != 0;
    });
    ok = ok && RegisterStruct(pwStructIDs, static_cast<unsigned short>(nStructs));
    // The lists go to the structures in the order their IDs were read.
    n = 0;
    ok = ok && rovodivur::ForEachDictFileStruct(doc, [&](tagXMLNODE* p) {
             unsigned short awList[rovodivur::kMaxDictFileStructFields];
             unsigned short wNum;
             unsigned short wStructID = pwStructIDs[n++];
             return rovodivur::DictFileFieldList(fields, p, awList, wNum) &&
                    RegisterStructField(wStructID, awList, wNum);
         });
    rovodivur::RvFree(pwStructIDs);
    return ok ? 1 : 0;
}

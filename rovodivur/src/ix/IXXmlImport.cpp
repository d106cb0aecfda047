// CIXDict::ImportFromXML and ImportFromXMLBuffer: the XML dictionary of both generations (a
// file or text in memory), with one more field
// attribute (structid, which makes a field local to a structure), registered through the IX
// rules: duplicate keys are refused and every reference must name a registered global field.
#include <climits>

#include "IXDict.h"

#include "dictfile/DictXmlFile.h"
#include "util/XMLDocument.h"

using rovodivur::CXMLDocument;
using rovodivur::tagXMLNODE;

int CIXDict::ImportFromXML(const char* pszPath) {
    m_wVersion = 0;
    m_wBuildNo = 0;
    m_dwExtendAttrib = 0;
    ResetDictContent(1);
    if (!pszPath) return 0;
    CXMLDocument doc;
    if (!doc.LoadFile(pszPath)) return 0;
    return ImportXMLDocument(doc);
}

int CIXDict::ImportFromXMLBuffer(const char* pText, unsigned long dwLen) {
    m_wVersion = 0;
    m_wBuildNo = 0;
    m_dwExtendAttrib = 0;
    ResetDictContent(1);
    if (!pText || dwLen > static_cast<unsigned long>(LONG_MAX)) return 0;
    CXMLDocument doc;
    if (!doc.LoadBuffer(pText, static_cast<long>(dwLen))) return 0;
    return ImportXMLDocument(doc);
}

int CIXDict::ImportXMLDocument(CXMLDocument& doc) {
    using namespace rovodivur;
    m_wVersion = DictFileVersion(doc);
    m_wBuildNo = DictFileBuildNo(doc);
    DictFileCodes types, aligns;
    if (!ReadDictFileCodes(doc, types, aligns)) return 0;

    DictFileFields fields;
    if (!fields.Read(doc, types, aligns, true)) return 0;
    if (fields.Count() && !RegisterFieldInfos(fields.Infos(), static_cast<long>(fields.Count()), 0))
        return 0;

    if (CountDictFileStructs(doc) > kMaxDictFileStructs) return 0;
    // A session's field list always names global fields.
    bool bImported = ForEachDictFileStruct(doc, [&](tagXMLNODE* p) {
        unsigned short wStructID = DictFileStructID(doc, p);
        unsigned short awList[kMaxDictFileStructFields];
        unsigned short wNum;
        if (!DictFileFieldList(fields, p, awList, wNum)) return false;
        tagFIELDREF aRefs[kMaxDictFileStructFields];
        for (unsigned short i = 0; i < wNum; ++i) aRefs[i] = {0, awList[i], 0};
        return RegisterStructAndFields(wStructID, aRefs, wNum, 0) != 0;
    });
    return bImported ? 1 : 0;
}

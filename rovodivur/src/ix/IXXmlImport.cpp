// CIXDict::ImportFromXML: the XML dictionary file of both generations, with one more field
// attribute (structid, which makes a field local to a structure), registered through the IX
// rules: duplicate keys are refused and every reference must name a registered global field.
#include "IXDict.h"

#include "dictfile/DictXmlFile.h"
#include "util/XMLDocument.h"

using rovodivur::CXMLDocument;
using rovodivur::tagXMLNODE;

int CIXDict::ImportFromXML(const char* pszPath) {
    using namespace rovodivur;
    m_wVersion = 0;
    m_wBuildNo = 0;
    m_dwExtendAttrib = 0;
    ResetDictContent(1);
    if (!pszPath) return 0;
    CXMLDocument doc;
    if (!doc.LoadFile(pszPath)) return 0;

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

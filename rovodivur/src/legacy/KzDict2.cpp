// The extended legacy dictionary: identity (version, build number), code pages, the mapped
// lookups and the life of the field mapper.
#include "KzDict.h"

#include "codecs/CodePage.h"
#include "dictfile/DateText.h"
#include "legacy/FielderMapper.h"
#include "util/Alloc.h"

using rovodivur::CFielderMapper;

// Ties the dictionary's tables to a field mapper that it owns. Every constructor goes through
// InitExtension, which creates a mapper for this object, so a copy fills its own mapper and never
// shares the source's. The mapped lookups ask the mapper first and fall back to the unmapped
// tables when it is null or gives no answer. A null mapper is a normal state, left by failed
// allocation or by assignment from a dictionary without one.
CKzDict2::CKzDict2(unsigned short wVersion, unsigned short wBuildNo) : CKzDict(0UL) {
    InitExtension(wVersion, wBuildNo);
}

CKzDict2::CKzDict2(const char* pszDate, const char* pszTime) : CKzDict(0UL) {
    long t = rovodivur::CalendarTimeOf(rovodivur::ParseDateText(pszDate),
                                       rovodivur::ParseTimeText(pszTime));
    InitExtension(rovodivur::VersionOfTime(t), rovodivur::BuildNoOfTime(t));
}

CKzDict2::CKzDict2(const char* pszDateTime) : CKzDict(0UL) {
    long t = rovodivur::ParseDateTimeText(pszDateTime);
    InitExtension(rovodivur::VersionOfTime(t), rovodivur::BuildNoOfTime(t));
}

CKzDict2::CKzDict2(const CKzDict2& other) : CKzDict(0UL) {
    InitExtension(other.m_wVersion, other.m_wBuildNo);
    m_dwReserved = other.m_dwReserved;
    m_uDataCodePage = other.m_uDataCodePage;
    m_uUserCodePage = other.m_uUserCodePage;
    // InitExtension has just made m_pMapper. If that failed while the source has a mapper, the
    // whole copy counts as failed; identity and code pages stay set.
    bool copied = CopyTablesFrom(other) &&
                  (!other.m_pMapper || (m_pMapper && m_pMapper->CopyContentFrom(*other.m_pMapper)));
    // All or nothing: a copy that could not get all of its memory holds no content at all.
    if (!copied) ResetContent();
}

CKzDict2& CKzDict2::operator=(const CKzDict2& other) {
    if (this == &other) return *this;
    CFielderMapper* pMapper = nullptr;
    if (other.m_pMapper) {
        pMapper = rovodivur::RvNew<CFielderMapper>(this);
        if (!pMapper) return *this;
        // The new mapper is filled first, and CopyTablesFrom is the last step that can fail. Until
        // it succeeds, the old mapper, version and code pages stay in place.
        if (!pMapper->CopyContentFrom(*other.m_pMapper) || !CopyTablesFrom(other)) {
            rovodivur::RvDelete(pMapper);
            return *this;
        }
    } else if (!CopyTablesFrom(other)) {
        return *this;
    }
    // A source without a mapper leaves pMapper null, so this dictionary then has none until
    // EnsureMapper creates one.
    rovodivur::RvDelete(m_pMapper);
    m_pMapper = pMapper;
    m_wVersion = other.m_wVersion;
    m_wBuildNo = other.m_wBuildNo;
    m_dwReserved = other.m_dwReserved;
    m_uDataCodePage = other.m_uDataCodePage;
    m_uUserCodePage = other.m_uUserCodePage;
    return *this;
}

CKzDict2::~CKzDict2() {
    ResetContent();
    rovodivur::RvDelete(m_pMapper);
    m_pMapper = nullptr;
}

void CKzDict2::InitExtension(unsigned short wVersion, unsigned short wBuildNo) {
    // The base class's image code takes its code pages through this pointer, so it must name this
    // object, never the source of a copy.
    m_pExtended = this;
    m_wVersion = wVersion;
    m_wBuildNo = wBuildNo;
    m_dwReserved = 0;
    // Without memory for it the dictionary has no mapper; it then maps nothing, and the
    // loaders try to create it again.
    m_pMapper = rovodivur::RvNew<CFielderMapper>(this);
    m_uDataCodePage = rovodivur::kGbkCodePage;
    m_uUserCodePage = rovodivur::kGbkCodePage;
}

CFielderMapper* CKzDict2::EnsureMapper() {
    if (!m_pMapper) m_pMapper = rovodivur::RvNew<CFielderMapper>(this);
    return m_pMapper;
}

// Captions already in memory are not converted. Image import and export read these values when
// they run, so set them beforehand.
void CKzDict2::SetCodePage(unsigned int uData, unsigned int uUser) {
    m_uDataCodePage = uData;
    m_uUserCodePage = uUser;
}

unsigned short CKzDict2::GetMappedFieldNum(unsigned short wStructID) const {
    unsigned short wNum;
    if (m_pMapper && m_pMapper->QueryFieldNum(wStructID, wNum)) return wNum;
    return GetFieldNumNoMapping(wStructID);
}

unsigned short CKzDict2::GetMappedFieldID(unsigned short wStructID, unsigned short wIndex) const {
    unsigned short wFieldID;
    if (m_pMapper && m_pMapper->QueryFieldID(wStructID, wIndex, wFieldID)) return wFieldID;
    return GetFieldIDNoMapping(wStructID, wIndex);
}

tagFIELDINFO* CKzDict2::GetMappedFieldInfo(unsigned short wFieldID) const {
    tagFIELDINFO* pInfo = m_pMapper ? m_pMapper->QueryFieldInfo(wFieldID) : nullptr;
    return pInfo ? pInfo : GetFieldInfoNoMapping(wFieldID);
}

tagKZSTRUCT_INFO* CKzDict2::GetMappedStructInfo(unsigned short wStructID) const {
    tagKZSTRUCT_INFO* pInfo = m_pMapper ? m_pMapper->QueryStructInfo(wStructID) : nullptr;
    return pInfo ? pInfo : GetStructInfoNoMapping(wStructID);
}

// wIndex is input and output: without a mapper it keeps its value, and the result is 1 either way.
int CKzDict2::MappingFieldIndex(unsigned short wStructID, unsigned short& wIndex) const {
    if (m_pMapper) m_pMapper->QueryFieldIndex(wStructID, wIndex);
    return 1;
}

int CKzDict2::LoadFieldsMapper(const char* pszPath, int bEnable) {
    CFielderMapper* pMapper = EnsureMapper();
    return pMapper ? pMapper->LoadMapper(pszPath, bEnable) : 0;
}

// The mapper is emptied but not deleted, so m_pMapper stays valid for the next load.
void CKzDict2::ResetContent() {
    if (m_pMapper) m_pMapper->ResetMapperContent();
    Cleanup();
}

const char* CKzDict2::GetExtendAttrib(const char*) {
    return nullptr;
}

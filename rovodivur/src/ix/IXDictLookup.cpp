// CIXDict lookups: the first match in registration order (searched through the indexes of
// IXDictIndex.cpp), and the mapped lookups that ask the active mapper first.
#include "IXDict.h"

#include <cassert>
#include <cstring>
#include <string_view>

#include "dictfile/DictText.h"
#include "ix/IXSourceFile.h"

namespace {

// A caption as stored: up to its NUL, never past its 21 bytes.
std::string_view CaptionOf(const char (&szDesc)[21]) {
    return std::string_view(szDesc, strnlen(szDesc, sizeof(szDesc)));
}

}  // namespace

tagFIELDINFO* CIXDict::FindBuildinFieldInfo(unsigned short wStructID,
                                            unsigned short wFieldID) const {
    long lIndex = FindBuildinFieldIndex(wStructID, wFieldID);
    return lIndex < 0 ? nullptr : m_aBuildinFields.GetData() + lIndex;
}

tagFIELDINFO* CIXDict::FindBuildinFieldInfoByIndex(long nIndex) const {
    assert(nIndex >= 0 && nIndex < m_aBuildinFields.GetCount());
    return m_aBuildinFields.GetData() + nIndex;
}

long CIXDict::FindAnalogousBuildinFieldIndex(tagFIELDINFO* pInfo) const {
    if (!pInfo) return -1;
    const tagFIELDINFO* pFields = m_aBuildinFields.GetData();
    for (long i = 0; i < m_aBuildinFields.GetCount(); ++i) {
        const tagFIELDINFO& f = pFields[i];
        if (f.m_wStructID == 0 && f.m_cType == pInfo->m_cType && f.m_cAlign == pInfo->m_cAlign &&
            f.m_wWidth == pInfo->m_wWidth && f.m_cHidden == pInfo->m_cHidden &&
            f.m_cCache == pInfo->m_cCache &&
            rovodivur::EqualsNoCase(CaptionOf(f.m_szDesc), CaptionOf(pInfo->m_szDesc)))
            return i;
    }
    return -1;
}

tagIXSTRUCTINFO* CIXDict::FindBuildinStructInfo(unsigned short wStructID) const {
    long lIndex = FindBuildinStructIndex(wStructID);
    return lIndex < 0 ? nullptr : m_aBuildinStructs.GetData() + lIndex;
}

long CIXDict::GetBuildinStructNum() const {
    return m_aBuildinStructs.GetCount();
}

unsigned short CIXDict::GetBuildinStructID(long nIndex) const {
    if (nIndex < 0 || nIndex >= m_aBuildinStructs.GetCount()) return 0;
    return m_aBuildinStructs[nIndex].m_wStructID;
}

tagFIELDINFO* CIXDict::GetFieldInfoWithMap(unsigned short wStructID, unsigned short wFieldID,
                                           int bUseMapper) const {
    if (bUseMapper) {
        tagFIELDINFO* pMapped = GetMappedFieldInfo(wStructID, wFieldID);
        if (pMapped) return pMapped;
    }
    // No fall-back from a local key to the global field: the package asks for both.
    return FindBuildinFieldInfo(wStructID, wFieldID);
}

int CIXDict::GetStructInfoWithMap(unsigned short wStructID, long nMaxRefs, tagFIELDREF* pFieldRefs,
                                  unsigned short* pwFieldIdxs, unsigned short& wFieldNum,
                                  int bUseMapper) const {
    bool bRefs = IX_VERIFY(pFieldRefs != nullptr, rovodivur::kExprFieldRefsNotNull);
    bool bIdxs = IX_VERIFY(pwFieldIdxs != nullptr, rovodivur::kExprFieldIdxsNotNull);
    if (!bRefs || !bIdxs) return 0;
    if (bUseMapper && MapMappedStructInfo(wStructID, nMaxRefs, pFieldRefs, pwFieldIdxs, wFieldNum))
        return 1;

    const tagIXSTRUCTINFO* pInfo = FindBuildinStructInfo(wStructID);
    if (!pInfo) return 0;
    wFieldNum = pInfo->m_wFieldNum;
    if (pInfo->m_wFieldNum > nMaxRefs) return 0;
    // Built-in structures keep their own order: the relocation is the identity.
    for (unsigned short i = 0; i < pInfo->m_wFieldNum; ++i) {
        pFieldRefs[i] = pInfo->m_pFieldRefs[i];
        pwFieldIdxs[i] = i;
    }
    return 1;
}

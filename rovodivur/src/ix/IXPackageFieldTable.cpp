// The field table of an IX package and its two index spaces. The external index is a field's
// position in the table (the dictionary's order, or the order of declaration): what callers
// use. The physical index is the position of its value in each line. They differ only after a
// received package has been remapped to the reader's dictionary; keys, aliases and
// descriptors always follow the external index.
#include <cstring>

#include "IXCommon.h"
#include "IXDict.h"
#include "ix/IXPackageLimits.h"
#include "ix/IXPackageText.h"
#include "ix/IXSourceFile.h"
#include "wire/ErrorTexts.h"

using namespace rovodivur;

namespace {

// The line the descriptor check reports; callers recognise the check by it.
constexpr long kFieldInfoCheckLine = 3744;

}  // namespace

long CIXCommon::GetFieldNum() const {
    return m_bCreated ? m_wFieldNum : 0;
}

unsigned short CIXCommon::GetFieldIDAt(unsigned short nIndex) const {
    return (m_bCreated && nIndex < m_wFieldNum) ? m_FieldRefs[nIndex].m_wFieldID : 0;
}

const char* CIXCommon::GetFieldKeyAt(unsigned short nIndex) const {
    return (m_bCreated && nIndex < m_wFieldNum) ? m_pszKeys[nIndex] : nullptr;
}

unsigned short CIXCommon::GetAliasIDOrFieldID(unsigned short nIndex) const {
    if (nIndex >= m_wFieldNum) return 0;
    const tagFIELDREF& ref = m_FieldRefs[nIndex];
    return ref.m_wAliasID ? ref.m_wAliasID : ref.m_wFieldID;
}

tagFIELDINFO* CIXCommon::GetFieldInfoAt(unsigned short nIndex) const {
    if (!m_bCreated || nIndex >= m_wFieldNum || nIndex >= m_aFieldInfos.GetCount()) return nullptr;
    return m_aFieldInfos.GetData() + nIndex;
}

tagFIELDINFO* CIXCommon::GetFieldInfoByID(unsigned short wFieldID) const {
    const unsigned short e = FindExtIndexByID(wFieldID);
    return e == kIXNoIndex ? nullptr : GetFieldInfoAt(e);
}

int CIXCommon::ExtIndex2PhyIndex(unsigned short nIndex, unsigned short& wPhyIndex) const {
    wPhyIndex = 0;
    if (nIndex >= m_wFieldNum) return 0;
    wPhyIndex = m_wPhyIdxs[nIndex];
    return 1;
}

unsigned short CIXCommon::FindExtIndexByID(unsigned short wFieldID) const {
    for (unsigned short e = 0; e < m_wFieldNum; ++e) {
        if (m_FieldRefs[e].m_wFieldID == wFieldID) return e;
    }
    return kIXNoIndex;
}

unsigned short CIXCommon::FindExtIndexByKey(const char* pszKey) const {
    if (!pszKey) return kIXNoIndex;
    for (unsigned short e = 0; e < m_wFieldNum; ++e) {
        if (m_pszKeys[e] && EqualNoCase(m_pszKeys[e], pszKey)) return e;
    }
    return kIXNoIndex;
}

// Rebuilds the physical-to-external table. A duplicate physical index is not an error: the
// later external index wins.
int CIXCommon::InitReverseIdxs() {
    for (unsigned p = 0; p < IX_MAX_FIELDS; ++p) m_wExtIdxs[p] = kIXNoIndex;
    for (unsigned short e = 0; e < m_wFieldNum; ++e) {
        const unsigned short p = m_wPhyIdxs[e];
        if (p >= IX_MAX_FIELDS) return 0;
        m_wExtIdxs[p] = e;
    }
    return 1;
}

// One descriptor per field, from the dictionary: the structure's own definition of a local
// field, else the global one.
int CIXCommon::InitFieldInfosFromDict() {
    if (!m_pDict) return 0;
    m_aFieldInfos.Zero();
    const int bUseMapper = IsToRead();
    for (unsigned short e = 0; e < m_wFieldNum; ++e) {
        const tagFIELDREF& ref = m_FieldRefs[e];
        const tagFIELDINFO* pInfo =
            m_pDict->GetFieldInfoWithMap(ref.m_wStructID, ref.m_wFieldID, bUseMapper);
        if (!pInfo) pInfo = m_pDict->GetFieldInfoWithMap(0, ref.m_wFieldID, bUseMapper);
        if (!pInfo) return 0;
        if (!m_aFieldInfos.Append(*pInfo)) {
            IXVerify(false, kFieldInfoCheckLine, kExprFieldInfo);
            return 0;
        }
    }
    return 1;
}

// The field table of a structure as the dictionary lays it out. Dictionaries of versions 1
// to 3 do not describe IX structures.
int CIXCommon::LoadFieldTableFromDict(unsigned short wStructID, int bUseMapper) {
    if (!IsDictFullySupport()) return 0;
    unsigned short wNum = 0;
    if (!m_pDict->GetStructInfoWithMap(wStructID, IX_MAX_FIELDS, m_FieldRefs, m_wPhyIdxs, wNum,
                                       bUseMapper) ||
        wNum > IX_MAX_FIELDS)
        return 0;
    m_wFieldNum = wNum;
    for (unsigned i = 0; i < IX_MAX_FIELDS; ++i) m_pszKeys[i] = nullptr;
    return InitReverseIdxs() && InitFieldInfosFromDict();
}

// Reorders a received field table by the reader's remap rule for the structure. Each field
// keeps its physical index, and each key stays with its field.
int CIXCommon::RemapToReaderDict(unsigned short wStructID) {
    const char* apszKeyOfPhy[IX_MAX_FIELDS] = {};
    for (unsigned short p = 0; p < m_wFieldNum; ++p) {
        const unsigned short e = m_wExtIdxs[p];
        apszKeyOfPhy[p] = e < m_wFieldNum ? m_pszKeys[e] : nullptr;
    }
    // Descriptors are reordered with the fields whenever the package keeps them (requests
    // too), so that they stay with their fields.
    const bool bInfos = m_wFieldNum > 0 && m_aFieldInfos.GetCount() == m_wFieldNum;
    unsigned short wNum = m_wFieldNum;
    if (!m_pDict->RemapStructInfo(wStructID, IX_MAX_FIELDS, m_FieldRefs, m_wPhyIdxs,
                                  bInfos ? m_aFieldInfos.GetData() : nullptr, wNum) ||
        wNum > IX_MAX_FIELDS)
        return 0;
    m_wFieldNum = wNum;
    if (bInfos) m_aFieldInfos.SetCount(wNum);
    if (!InitReverseIdxs()) return 0;
    for (unsigned e = 0; e < IX_MAX_FIELDS; ++e) {
        m_pszKeys[e] = e < m_wFieldNum ? apszKeyOfPhy[m_wPhyIdxs[e]] : nullptr;
    }
    return 1;
}

int CIXCommon::AddField(unsigned short wFieldID, const char* pszKey, unsigned short wAliasID) {
    if (m_dwPkgFormat & IX_OPT_FIELDINFO) return Refuse(kCommonNotAllowedInMode);
    return AddFieldDynamic(wFieldID, nullptr, pszKey, wAliasID);
}

int CIXCommon::AddField(tagFIELDINFO* pInfo, const char* pszKey, unsigned short wAliasID) {
    if (!(m_dwPkgFormat & IX_OPT_FIELDINFO)) return Refuse(kCommonNotAllowedInMode);
    if (!pInfo) return 0;
    return AddFieldDynamic(pInfo->m_wFieldID, pInfo, pszKey, wAliasID);
}

int CIXCommon::AddFieldDynamic(unsigned short wFieldID, tagFIELDINFO* pInfo, const char* pszKey,
                               unsigned short wAliasID) {
    if (m_dwFatalError) return 0;
    if (IsToRead()) return Refuse(kCommonNotAllowedInMode);
    const bool bInfos = (m_dwPkgFormat & IX_OPT_FIELDINFO) != 0;
    const bool bKeys = (m_dwPkgFormat & IX_OPT_KEYS) != 0;
    if (bInfos &&
        (!pInfo || pInfo->m_wFieldID != wFieldID || m_aFieldInfos.GetCount() != m_wFieldNum))
        return 0;
    if (!m_bCreated) return 0;
    // Checked before anything changes, so that a refused declaration leaves no trace.
    if (bKeys && pszKey && !KeyFitsInPool(pszKey)) return 0;

    unsigned short e = FindExtIndexByID(wFieldID);
    if (e == kIXNoIndex) {
        if (m_wFieldNum >= IX_MAX_FIELDS) return 0;
        // A descriptor slot keeps the descriptors in step with the table; a table that is
        // already out of step (fields added while a request line was written) gets none.
        if (m_aFieldInfos.GetCount() == m_wFieldNum) {
            tagFIELDINFO* pSlot = m_aFieldInfos.AppendEmpty();
            if (!pSlot) return 0;
            std::memset(pSlot, 0, sizeof(*pSlot));
        }
        e = AppendDynamicField(wFieldID, nullptr);
    }
    m_FieldRefs[e].m_wAliasID = wAliasID;
    if (bKeys) m_pszKeys[e] = pszKey ? AppendKeyToPool(pszKey) : nullptr;
    if (bInfos) std::memcpy(&m_aFieldInfos[e], pInfo, sizeof(tagFIELDINFO));
    return 1;
}

// Appends entry n = {0, wFieldID, 0} in the same place of both index spaces.
unsigned short CIXCommon::AppendDynamicField(unsigned short wFieldID, const char* pszKeyInPool) {
    const unsigned short n = m_wFieldNum;
    m_FieldRefs[n].m_wStructID = 0;
    m_FieldRefs[n].m_wFieldID = wFieldID;
    m_FieldRefs[n].m_wAliasID = 0;
    m_pszKeys[n] = pszKeyInPool;
    m_wPhyIdxs[n] = n;
    m_wExtIdxs[n] = n;
    ++m_wFieldNum;
    return n;
}

bool CIXCommon::KeyFitsInPool(const char* pszKey) const {
    return std::strlen(pszKey) + 1 <= IX_KEY_POOL_SIZE - m_dwKeyPoolUsed;
}

// The pool never reclaims a replaced key; it only ever grows up to its 256 bytes.
const char* CIXCommon::AppendKeyToPool(const char* pszKey) {
    if (!KeyFitsInPool(pszKey)) return nullptr;
    const std::size_t nLen = std::strlen(pszKey) + 1;
    char* pCopy = m_szKeyPool + m_dwKeyPoolUsed;
    std::memcpy(pCopy, pszKey, nLen);
    m_dwKeyPoolUsed += static_cast<unsigned int>(nLen);
    return pCopy;
}

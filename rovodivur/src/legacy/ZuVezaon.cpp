// CZuVezaon: binding to a dictionary, a cache and a caller's buffer; message creation and the
// queries on the binding.
#include "ZuVezaon.h"

#include "KzDict.h"
#include "wire/ValueLocator.h"

namespace {

// A structure exists when the dictionary's own table registers it (a mapper adds none).
// The extended dictionary answers through its index; a bare registry is searched.
bool IsRegisteredStruct(const CKzDict& dict, unsigned short wStructID) {
    if (const CKzDict2* pExtended = dict.GetExtended())
        return pExtended->GetStructInfoNoMapping(wStructID) != nullptr;
    const unsigned short nStructs = dict.GetStructNum();
    for (unsigned short i = 0; i < nStructs; ++i)
        if (dict.GetStructID(i) == wStructID) return true;
    return false;
}

}  // namespace

CZuVezaon::CZuVezaon(CKzDict* pDict, CKzCache* pCache, int nReserved)
    : m_pDict(pDict),
      m_pCache(pCache),
      m_nReserved(nReserved),
      m_dwLineOffset(0),
      m_dwMaxLen(0),
      m_dwUsedLen(0),
      m_bLinePrepared(0),
      m_dwLastFatalError(0),
      m_dwLastCommonError(0) {}

// The buffer, the dictionary and the cache belong to others.
CZuVezaon::~CZuVezaon() {}

// Clears the used length, both error codes and the line position, but leaves the binding and
// m_dwMaxLen alone. A recorded fatal error makes adding calls return 0, and this is what lifts it.
void CZuVezaon::ResetWriteState() {
    m_dwUsedLen = 0;
    m_bLinePrepared = 0;
    m_dwLastFatalError = 0;
    m_dwLastCommonError = 0;
    m_dwLineOffset = 0;
    rovodivur::ForgetReadHint(m_readHint);
}

// Binds the message to a caller's buffer and a registered structure. It returns 0 for success and
// -1 for failure, unlike the value and line methods, where 0 is failure. The buffer's contents are
// not touched.
int CZuVezaon::CreateStruct(unsigned short wStructID, void* pBuffer, unsigned long dwMaxLen) {
    if (!m_pDict || !pBuffer || dwMaxLen == 0) return -1;
    ResetWriteState();
    // The same nonzero ID as before keeps the structure record already looked up, which spares a
    // reused message the registry search.
    const bool bKeepStruct = wStructID != 0 && wStructID == m_strc.m_wStructID;
    if (!bKeepStruct) {
        if (!IsRegisteredStruct(*m_pDict, wStructID)) {
            // An unregistered ID drops the old binding too, buffer pointer included, so no later
            // call works on the previous message.
            m_strc = tagZUVEZAON_STRC();
            m_dwMaxLen = 0;
            return -1;
        }
    }
    m_dwMaxLen = dwMaxLen;
    m_strc.m_pBuffer = static_cast<char*>(pBuffer);
    if (!bKeepStruct) {
        m_strc.m_wStructID = wStructID;
        m_strc.m_pStructInfo = m_pDict->GetStructInfo(wStructID);
    }
    return 0;
}

int CZuVezaon::CreateStructToRead(unsigned short wStructID, void* pBuffer, unsigned long dwLen) {
    if (CreateStruct(wStructID, pBuffer, dwLen) != 0) return -1;
    // The last byte is left out for the NUL: a dwLen of 100 gives a used length of 99.
    // CreateStruct has already refused 0, so this cannot wrap.
    m_dwUsedLen = dwLen - 1;
    if (m_pCache) ExtractCookiesField();
    // Neither result is checked: a message without a line end still succeeds and stays at offset
    // 0, its return line.
    MoveToLine(1);
    return 0;
}

// Binds a buffer without a structure: GetFieldNum then gives 0 and FieldPosition -1, so fields
// cannot be found by ID.
int CZuVezaon::CreateNoDict(void* pBuffer, unsigned long dwLen) {
    if (!pBuffer || dwLen == 0) return -1;
    ResetWriteState();
    m_dwUsedLen = dwLen - 1;
    m_strc.m_pBuffer = static_cast<char*>(pBuffer);
    m_strc.m_wStructID = 0;
    m_strc.m_pStructInfo = 0;
    m_dwMaxLen = dwLen;
    return 0;
}

// Empties the text by its first byte and keeps buffer, size and structure, so the same message can
// be written again.
void CZuVezaon::InitBuffer() {
    if (m_dwMaxLen && m_strc.m_pBuffer) m_strc.m_pBuffer[0] = '\0';
    ResetWriteState();
}

char* CZuVezaon::GetContentAddress() const {
    const unsigned long dwOffset = GetLineOffset(1);
    return dwOffset == ULONG_MAX ? 0 : m_strc.m_pBuffer + dwOffset;
}

unsigned long CZuVezaon::GetContentLen() const {
    const unsigned long dwOffset = GetLineOffset(1);
    if (dwOffset == ULONG_MAX || dwOffset > m_dwMaxLen) return 0;
    return m_dwMaxLen - dwOffset;
}

long CZuVezaon::GetFieldNum() const {
    return m_strc.m_pStructInfo ? m_strc.m_pStructInfo->m_wFieldNum : 0;
}

// 0 stands for no such field, whether the structure, its list or the index is missing.
unsigned short CZuVezaon::GetFieldIDAt(unsigned short nIndex) const {
    const tagKZSTRUCT_INFO* pInfo = m_strc.m_pStructInfo;
    if (!pInfo || !pInfo->m_pwFieldIDs || nIndex >= pInfo->m_wFieldNum) return 0;
    return pInfo->m_pwFieldIDs[nIndex];
}

tagFIELDINFO* CZuVezaon::GetFieldInfoAt(unsigned short nIndex) const {
    const tagKZSTRUCT_INFO* pInfo = m_strc.m_pStructInfo;
    if (!pInfo || !pInfo->m_pwFieldIDs || nIndex >= pInfo->m_wFieldNum) return 0;
    return GetFieldInfoByID(pInfo->m_pwFieldIDs[nIndex]);
}

tagFIELDINFO* CZuVezaon::GetFieldInfoByID(unsigned short wFieldID) const {
    return m_pDict ? m_pDict->GetFieldInfo(wFieldID) : 0;
}

// Searches the structure's list from the front, so a repeated ID answers with its first position.
long CZuVezaon::FieldPosition(unsigned short wFieldID) const {
    const tagKZSTRUCT_INFO* pInfo = m_strc.m_pStructInfo;
    if (!pInfo || !pInfo->m_pwFieldIDs) return -1;
    for (unsigned short i = 0; i < pInfo->m_wFieldNum; ++i) {
        if (pInfo->m_pwFieldIDs[i] == wFieldID) return i;
    }
    return -1;
}

// ULONG_MAX selects the current line; other values are offsets from the start of the buffer, 0
// being the return line.
unsigned long CZuVezaon::ResolveLine(unsigned long dwLineOffset) const {
    return dwLineOffset == ULONG_MAX ? m_dwLineOffset : dwLineOffset;
}

// Returns 0 so that a failing method can record the code and report failure in one statement.
int CZuVezaon::RecordFatal(unsigned long dwCode) {
    m_dwLastFatalError = dwCode;
    return 0;
}

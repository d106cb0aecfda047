// CIXCommon construction, copying, bindings and the small format and mode queries.
#include "IXCommon.h"

#include <cstring>

#include "IXDict.h"
#include "wire/ErrorTexts.h"
#include "util/Alloc.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

namespace {

// Descriptors grow by this step: a package rarely holds more than a few dozen fields.
constexpr long kFieldInfoGrowStep = 32;

}  // namespace

// InitEmpty runs before anything else in each constructor here, so whatever the constructor sets
// afterwards lands on a known empty state.
CIXCommon::CIXCommon() : m_aFieldInfos(kFieldInfoGrowStep) {
    InitEmpty();
}

// Dictionary and cache are kept as bare pointers and the destructor does not release them, so both
// must outlive this object. The raw buffer members stay null and zero in this form.
CIXCommon::CIXCommon(CIXDict* pDict, CKzCache* pCache, int nReserved)
    : m_aFieldInfos(kFieldInfoGrowStep) {
    InitEmpty();
    m_pDict = pDict;
    m_pCache = pCache;
    m_nReserved = nReserved;
}

CIXCommon::CIXCommon(CIXDict* pDict, unsigned char* pCacheBuf, unsigned long dwCacheBufMax,
                     unsigned long dwCacheUsed, int nReserved)
    : m_aFieldInfos(kFieldInfoGrowStep) {
    InitEmpty();
    m_pDict = pDict;
    SetCache(pCacheBuf, dwCacheBufMax, dwCacheUsed);
    m_nReserved = nReserved;
}

CIXCommon::CIXCommon(const CIXCommon& other) : m_aFieldInfos(kFieldInfoGrowStep) {
    // CopyStateFrom assigns the matrix members only when the source has cells. Without this call
    // they would be indeterminate for a source without a matrix, and the destructor would free a
    // stray pointer.
    InitEmpty();
    CopyStateFrom(other);
}

CIXCommon& CIXCommon::operator=(const CIXCommon& other) {
    // Without this test a self-assignment would free the matrix and the descriptors before
    // CopyStateFrom could read them.
    if (this != &other) {
        // CopyStateFrom overwrites m_ppMatrix without freeing it, and leaves it alone when the
        // source has no cells, so the old matrix has to go first.
        ReleaseMatrix();
        m_aFieldInfos.Zero();
        CopyStateFrom(other);
    }
    return *this;
}

CIXCommon::~CIXCommon() {
    ReleaseMatrix();
    m_aFieldInfos.Zero();
}

void CIXCommon::InitEmpty() {
    m_pDict = nullptr;
    m_pCache = nullptr;
    m_pCacheBuf = nullptr;
    m_dwCacheBufMax = 0;
    m_dwCacheUsed = 0;
    m_nReserved = 0;
    m_dwToDoMode = IX_MODE_NAKED;
    m_dwPkgFormat = 0;
    m_wPkgStructID = 0;
    m_pBuffer = nullptr;
    m_dwUsedLen = 0;
    m_dwMaxLen = 0;
    m_bHasAttachArea = 0;
    m_bCreated = 0;
    m_bLinePrepared = 0;
    std::memset(m_FieldRefs, 0, sizeof(m_FieldRefs));
    std::memset(m_wPhyIdxs, 0, sizeof(m_wPhyIdxs));
    EmptyFieldTable();
    m_dwLineOffset = 0;
    m_ppMatrix = nullptr;
    m_dwMatrixRowNum = 0;
    m_dwMatrixColNum = 0;
    m_dwFatalError = kFatalNone;
    m_dwCommonError = kCommonNone;
    m_bOwnsNestedBuffer = 0;
    ForgetReadHint(m_readHint);
}

// Everything but the owned storage is copied as it is; the key pool, the descriptors and the
// matrix cells get storage of their own. The package buffer is shared, never owned by a copy.
void CIXCommon::CopyStateFrom(const CIXCommon& other) {
    m_pDict = other.m_pDict;
    m_pCache = other.m_pCache;
    m_pCacheBuf = other.m_pCacheBuf;
    m_dwCacheBufMax = other.m_dwCacheBufMax;
    m_dwCacheUsed = other.m_dwCacheUsed;
    m_nReserved = other.m_nReserved;
    m_dwToDoMode = other.m_dwToDoMode;
    m_dwPkgFormat = other.m_dwPkgFormat;
    m_wPkgStructID = other.m_wPkgStructID;
    m_pBuffer = other.m_pBuffer;
    m_dwUsedLen = other.m_dwUsedLen;
    m_dwMaxLen = other.m_dwMaxLen;
    m_bHasAttachArea = other.m_bHasAttachArea;
    m_bCreated = other.m_bCreated;
    m_bLinePrepared = other.m_bLinePrepared;
    m_wFieldNum = other.m_wFieldNum;
    std::memcpy(m_FieldRefs, other.m_FieldRefs, sizeof(m_FieldRefs));
    std::memcpy(m_szKeyPool, other.m_szKeyPool, sizeof(m_szKeyPool));
    m_dwKeyPoolUsed = other.m_dwKeyPoolUsed;
    for (unsigned i = 0; i < IX_MAX_FIELDS; ++i) {
        // Keys point into the pool of their own object, so each is moved to the same offset in
        // this pool: a key 12 bytes into the source's pool becomes m_szKeyPool + 12. Copied as
        // they are, they would dangle once the source is destroyed.
        const char* pKey = other.m_pszKeys[i];
        m_pszKeys[i] = pKey ? m_szKeyPool + (pKey - other.m_szKeyPool) : nullptr;
    }
    std::memcpy(m_wPhyIdxs, other.m_wPhyIdxs, sizeof(m_wPhyIdxs));
    std::memcpy(m_wExtIdxs, other.m_wExtIdxs, sizeof(m_wExtIdxs));
    m_dwLineOffset = other.m_dwLineOffset;
    m_dwFatalError = other.m_dwFatalError;
    m_dwCommonError = other.m_dwCommonError;
    m_bOwnsNestedBuffer = 0;
    ForgetReadHint(m_readHint);

    bool bCopied = true;
    m_aFieldInfos = other.m_aFieldInfos;
    // The array assignment is judged by its count: a difference means the descriptors were not
    // copied.
    if (m_aFieldInfos.GetCount() != other.m_aFieldInfos.GetCount()) bCopied = false;
    const unsigned long dwCells = other.m_dwMatrixRowNum * other.m_dwMatrixColNum;
    if (other.m_ppMatrix && dwCells) {
        m_ppMatrix = RvAllocArray<const char*>(dwCells);
        if (m_ppMatrix) {
            // Only the array of pointers is duplicated, 15 of them for 3 rows by 5 columns; the
            // texts they point to are shared with the source.
            std::memcpy(m_ppMatrix, other.m_ppMatrix, dwCells * sizeof(const char*));
            m_dwMatrixRowNum = other.m_dwMatrixRowNum;
            m_dwMatrixColNum = other.m_dwMatrixColNum;
        } else {
            bCopied = false;
        }
    }
    if (!bCopied) {
        // Without its descriptors or cells the copy would disagree with its field table; it
        // is left uncreated, like a package whose working area could not be obtained.
        m_aFieldInfos.Zero();
        m_bCreated = 0;
        m_wFieldNum = 0;
        // This replaces the code copied from the source above. Neither the copy constructor nor
        // operator= returns a status, so a caller learns of a failed copy from this value and
        // m_bCreated.
        m_dwFatalError = kFatalWorkArea;
    }
}

// The keys are nulled together with the pool they point into, so none is left pointing at erased
// text.
void CIXCommon::EmptyFieldTable() {
    m_wFieldNum = 0;
    for (unsigned i = 0; i < IX_MAX_FIELDS; ++i) {
        m_pszKeys[i] = nullptr;
        m_wExtIdxs[i] = 0xFFFF;
    }
    std::memset(m_szKeyPool, 0, sizeof(m_szKeyPool));
    m_dwKeyPoolUsed = 0;
    m_aFieldInfos.SetCount(0);
}

void CIXCommon::ReleaseMatrix() {
    RvFree(m_ppMatrix);
    m_ppMatrix = nullptr;
    m_dwMatrixRowNum = 0;
    m_dwMatrixColNum = 0;
}

void CIXCommon::SetCache(unsigned char* pCacheBuf, unsigned long dwCacheBufMax,
                         unsigned long dwCacheUsed) {
    m_pCacheBuf = pCacheBuf;
    m_dwCacheBufMax = dwCacheBufMax;
    m_dwCacheUsed = dwCacheUsed;
}

int CIXCommon::ModifyPkgOpt(unsigned long dwOpts, unsigned long dwMask) {
    // Bits outside IX_PKG_OPT_MASK pass through unchanged. dwMask limits only what is cleared, not
    // what is set: for option bits 0101, a mask of 0001 and options 0010 give 0110.
    const unsigned long dwWord =
        (m_dwPkgFormat & ~(dwMask & IX_PKG_OPT_MASK)) | (dwOpts & IX_PKG_OPT_MASK);
    m_dwPkgFormat = static_cast<unsigned int>(dwWord);
    return 1;
}

int CIXCommon::IsDictFullySupport() const {
    if (!m_pDict) return 0;
    const unsigned short wVer = m_pDict->GetIXDictVer();
    // Version 0 and versions from 4 up count as full support, versions 1 to 3 do not; having no
    // dictionary also gives 0.
    return (wVer == 0 || wVer >= 4) ? 1 : 0;
}

// The constant 0 lets a method record the error and leave in one statement, return Fail(...);
// m_dwCommonError is not touched.
int CIXCommon::Fail(unsigned int dwFatal) {
    m_dwFatalError = dwFatal;
    return 0;
}

int CIXCommon::Refuse(unsigned int dwCommon) {
    m_dwCommonError = dwCommon;
    return 0;
}

// Nested packages: a whole package carried as a value of another. The standard form uses
// three fields: 1240 the inner structure ID, 1241 its field IDs (two bytes each, Base64) and
// 1242 its text (escaped only); a package may also be stored under any field or key as its
// text alone. Reading gives the inner package a heap copy of its text, parsed in place.
#include <cstring>

#include "IXCommon.h"
#include "ix/IXPackageLimits.h"
#include "wire/ErrorTexts.h"
#include "util/Alloc.h"
#include "util/ByteOrder.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

namespace {

// The field IDs of a package in external order, two little-endian bytes each.
struct NestedFieldList {
    explicit NestedFieldList(const CIXCommon& inner) : wLen(0) {
        const long nNum = inner.GetFieldNum();
        for (long i = 0; i < nNum && i < IX_MAX_FIELDS; ++i) {
            EncodeFixed16(ab + wLen, inner.GetFieldIDAt(static_cast<unsigned short>(i)));
            wLen = static_cast<unsigned short>(wLen + 2);
        }
    }
    unsigned char ab[2 * IX_MAX_FIELDS];
    unsigned short wLen;
};

}  // namespace

// The inner text must exist and be shorter than 65535 bytes; L is its length.
int CIXCommon::CheckNestedPackage(const CIXCommon* pInner, unsigned short& wTextLen) {
    if (!pInner || !pInner->GetBuffer() || pInner->GetUsedBufferLen() == 0 ||
        pInner->GetUsedBufferLen() - 1 >= kIXMaxValueLen)
        return Fail(kFatalValueTooLong);
    wTextLen = static_cast<unsigned short>(pInner->GetUsedBufferLen() - 1);
    return 1;
}

int CIXCommon::AddItemIXCommonValue(CIXCommon* pInner, int bTextOnly) {
    if (m_dwFatalError) return 0;
    if (!IsToWriteAnswer()) return Refuse(kCommonNotAllowedInMode);
    unsigned short wTextLen = 0;
    if (!CheckNestedPackage(pInner, wTextLen)) return 0;
    try {
        if (!bTextOnly) {
            if (!AddItemLongValue(pInner->GetStructID())) return 0;
            NestedFieldList list(*pInner);
            if (!AddItemRawBinaryValue(list.ab, list.wLen, 0, 1, 0)) return 0;
        }
        return AddItemRawBinaryValue(pInner->GetBuffer(), wTextLen, 0, 0, 0);
    } catch (...) {
        return Fail(kFatalException);
    }
}

int CIXCommon::SetItemIXCommonValue(unsigned short wFieldID, CIXCommon* pInner) {
    if (m_dwFatalError) return 0;
    unsigned short wTextLen = 0;
    if (!CheckNestedPackage(pInner, wTextLen)) return 0;
    if (wFieldID == kIXNestedTextField) {
        if (!SetItemLongValue(kIXNestedStructIDField, pInner->GetStructID())) return 0;
        NestedFieldList list(*pInner);
        if (!SetItemRawBinaryValueByID(kIXNestedFieldListField, list.ab, list.wLen, 0, 1, 0))
            return 0;
    }
    return SetItemRawBinaryValueByID(wFieldID, pInner->GetBuffer(), wTextLen, 0, 0, 0);
}

int CIXCommon::SetItemIXCommonValue(const char* pszKey, CIXCommon* pInner) {
    if (m_dwFatalError) return 0;
    unsigned short wTextLen = 0;
    if (!CheckNestedPackage(pInner, wTextLen)) return 0;
    return SetItemRawBinaryValueByKey(pszKey, pInner->GetBuffer(), wTextLen, 0, 0, 0);
}

int CIXCommon::GetItemIXCommonValue(unsigned short nIndex, unsigned short wStructID, int bCopyEnv,
                                    CIXCommon* pInner) {
    if (!pInner) return 0;
    ForgetReadHint(m_readHint);
    // The nested text is shorter than 65535 bytes by construction; the room never exceeds it
    // whatever the outer buffer's size.
    const unsigned short wRoom =
        static_cast<unsigned short>(m_dwMaxLen < kIXMaxValueLen ? m_dwMaxLen : kIXMaxValueLen);
    unsigned char* pBlock = static_cast<unsigned char*>(RvMalloc(std::size_t(wRoom) + 1));
    if (!pBlock) return 0;
    pBlock[wRoom] = 0;

    const bool bStandard = nIndex == kIXNestedStandardIndex;
    unsigned short wRead = 0;
    const int bRead = bStandard ? GetItemRawBinaryValueFromID(kIXNestedTextField, wRoom, pBlock,
                                                              &wRead, 0, 0, kIXCurrentLine, 0)
                                : GetItemRawBinaryValueByExtIndex(nIndex, wRoom, pBlock, &wRead, 0,
                                                                  0, kIXCurrentLine, 0);
    unsigned short wInnerStruct = wStructID;
    if (bRead && bStandard) {
        // An unreadable structure ID reads as -1, whose low 16 bits are all set.
        wInnerStruct = static_cast<unsigned short>(
            GetItemLongValueFromID(kIXNestedStructIDField, kIXCurrentLine));
    }
    if (!bRead || (bStandard && wInnerStruct == 0xFFFF)) {
        RvFree(pBlock);
        return 0;
    }
    pBlock[wRead] = 0;

    const int bCreated =
        pInner->CreateStructToRSRead(wInnerStruct, pBlock, wRead + 1ul, bCopyEnv, this);
    if (pInner->m_pBuffer != pBlock) {
        RvFree(pBlock);
        return 0;
    }
    pInner->m_bOwnsNestedBuffer = 1;
    if (!bCreated) {
        FreeIXCommonValue(pInner);
        return 0;
    }
    if (!bStandard) return 1;

    // The recorded field list must name the inner package's fields, in order.
    unsigned char abIDs[kIXNestedFieldListArea];
    unsigned short wLen = 0;
    bool bMatches = GetItemRawBinaryValueFromID(kIXNestedFieldListField, sizeof(abIDs), abIDs,
                                                &wLen, 0, 1, kIXCurrentLine, 0) &&
                    wLen != 0 && wLen % 2 == 0 && wLen / 2 == pInner->GetFieldNum();
    for (unsigned short i = 0; bMatches && i < wLen / 2; ++i) {
        bMatches = DecodeFixed16(abIDs + 2 * i) == pInner->GetFieldIDAt(i);
    }
    if (!bMatches) {
        FreeIXCommonValue(pInner);
        return 0;
    }
    return 1;
}

int CIXCommon::GetItemIXCommonValueFromID(unsigned short wFieldID, unsigned short wStructID,
                                          int bCopyEnv, CIXCommon* pInner) {
    unsigned short nIndex = kIXNestedStandardIndex;
    if (wFieldID != 0 && wFieldID != kIXNestedTextField) nIndex = FindExtIndexByID(wFieldID);
    return GetItemIXCommonValue(nIndex, wStructID, bCopyEnv, pInner);
}

int CIXCommon::GetItemIXCommonValueFromKey(const char* pszKey, unsigned short wStructID,
                                           int bCopyEnv, CIXCommon* pInner) {
    return GetItemIXCommonValue(FindExtIndexByKey(pszKey), wStructID, bCopyEnv, pInner);
}

// Unbinds the inner package from the text a nested read gave it. A buffer the package does
// not own (the caller's) is only unbound, never freed.
void CIXCommon::FreeIXCommonValue(CIXCommon* pInner) {
    if (!pInner || !pInner->m_pBuffer) return;
    if (pInner->m_bOwnsNestedBuffer) RvFree(pInner->m_pBuffer);
    pInner->m_bOwnsNestedBuffer = 0;
    ForgetReadHint(pInner->m_readHint);
    pInner->m_pBuffer = nullptr;
    pInner->m_dwMaxLen = 0;
    pInner->m_dwUsedLen = 0;
    pInner->m_wPkgStructID = 0;
    pInner->m_bCreated = 0;
}

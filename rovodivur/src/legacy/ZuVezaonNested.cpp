// CZuVezaon: a whole message carried as three values of another one (structure ID, field ID
// list in Base64, escaped text), and the message-side code-page conversion.
#include <cstring>

#include "KzDict.h"
#include "ZuVezaon.h"
#include "wire/ValuePipeline.h"
#include "wire/ErrorTexts.h"
#include "legacy/ZuVezaonDict.h"
#include "util/Alloc.h"
#include "util/ByteOrder.h"
#include "wire/LineScan.h"
#include "wire/ValueLocator.h"

using namespace rovodivur;

namespace {

// The reserved fields that carry a nested message.
constexpr unsigned short kNestedStructField = 1240;
constexpr unsigned short kNestedFieldListField = 1241;
constexpr unsigned short kNestedTextField = 1242;
// Values are read with 16-bit sizes, which bounds a nested message.
constexpr unsigned long kMaxNestedLen = 0xFFFF;
// A value of 65534 bytes and its NUL exactly fill the largest 16-bit read size.
constexpr unsigned long kMaxValueLen = 0xFFFE;

}  // namespace

// Adds the structure ID, the field list and the text, in this order. The adding calls name no
// field, so the outer structure must list the three reserved fields in the same order for
// GetItemZuVezaonValue to find them by ID. Values already added are not taken back when a later
// one fails.
int CZuVezaon::AddItemZuVezaonValue(CZuVezaon* pNested) {
    if (!pNested) return 0;
    if (!AddItemLongValue(pNested->GetStructID())) return 0;
    const tagKZSTRUCT_INFO* pInfo = pNested->GetStructInfo();
    const unsigned long dwFields = pInfo && pInfo->m_pwFieldIDs ? pInfo->m_wFieldNum : 0;
    // Each ID takes two bytes: 32767 fields make 65534 bytes and fit, one more does not.
    if (2 * dwFields > kMaxValueLen) return RecordFatal(kFatalValueTooLong);
    WorkArea<2048> list;
    unsigned char* pList = list.Get(2 * dwFields);
    if (!pList) return RecordFatal(kFatalWorkArea);
    for (unsigned long i = 0; i < dwFields; ++i)
        EncodeFixed16(pList + 2 * i, pInfo->m_pwFieldIDs[i]);
    // The list goes in Base64 because its bytes are not text: an ID below 256 already contains a
    // zero byte.
    if (!AddItemRawBinaryValue(pList, static_cast<unsigned short>(2 * dwFields), 0, 1, 0)) return 0;
    if (m_dwLastFatalError) return 0;
    const char* pText = pNested->GetBufferAddress();
    // The text ends at its NUL or at the buffer end, so an attachment behind the NUL is not
    // carried along.
    const unsigned long dwText =
        pText ? static_cast<unsigned long>(FindTextEnd(pText, pText + pNested->GetMaxBufferLen()) -
                                           pText)
              : 0;
    if (dwText > kMaxValueLen) return RecordFatal(kFatalValueTooLong);
    return AddItemRawBinaryValue(reinterpret_cast<const unsigned char*>(pText),
                                 static_cast<unsigned short>(dwText), 0, 0, 0);
}

// Rebuilds the nested message from the current line into a heap buffer. On success pNested is
// bound to that buffer, which is to be released with FreeZuVezaonValue; on failure it is freed
// here and 0 is returned.
int CZuVezaon::GetItemZuVezaonValue(CZuVezaon* pNested) const {
    if (!pNested || !pNested->m_pDict) return 0;
    ForgetReadHint(m_readHint);
    const long nStruct = GetItemLongValueFromID(kNestedStructField, ULONG_MAX);
    const unsigned short wStructID = static_cast<unsigned short>(nStruct);
    // -1 is a failed read. The narrowed ID is tested as well, so a stored 65535 is refused too.
    if (nStruct == -1 || wStructID == 0xFFFF) return 0;
    const tagKZSTRUCT_INFO* pInfo = pNested->m_pDict->GetStructInfo(wStructID);
    if (!pInfo) return 0;
    // The cap keeps the sizes passed below within 16 bits: a message of 100000 bytes gets a cap of
    // 65535 and a buffer of 65536.
    const unsigned long dwCap = m_dwMaxLen < kMaxNestedLen ? m_dwMaxLen : kMaxNestedLen;
    char* pBuf = static_cast<char*>(RvMalloc(dwCap + 1));
    if (!pBuf) return 0;
    // One buffer serves twice, first for the field list and then for the text, so the list must be
    // fully compared before the text is read over it.
    unsigned char* pList = reinterpret_cast<unsigned char*>(pBuf);
    unsigned short nListLen = 0;
    // The receiver accepts the message only when its dictionary presents the structure with
    // the very same field list.
    bool bOk =
        GetItemRawBinaryValueFromID(kNestedFieldListField, static_cast<unsigned short>(dwCap),
                                    pList, &nListLen, 0, 1, ULONG_MAX, 1, 0) &&
        nListLen == 2ul * pInfo->m_wFieldNum;
    for (unsigned i = 0; bOk && i < pInfo->m_wFieldNum; ++i) {
        bOk = pInfo->m_pwFieldIDs && DecodeFixed16(pList + 2 * i) == pInfo->m_pwFieldIDs[i];
    }
    // CreateStruct comes last and keeps the pointer only when it succeeds, so freeing the buffer
    // below leaves no pointer to it in pNested. An empty text has length 0, which CreateStruct
    // refuses, so it counts as a failure.
    bOk =
        bOk &&
        GetItemRawTextValueFromID(kNestedTextField, pBuf, static_cast<unsigned short>(dwCap), 0,
                                  ULONG_MAX, 1, 0) &&
        pNested->CreateStruct(wStructID, pBuf, static_cast<unsigned long>(std::strlen(pBuf))) == 0;
    if (!bOk) {
        RvFree(pBuf);
        return 0;
    }
    return 1;
}

// Meant for messages filled by GetItemZuVezaonValue, since the buffer goes to RvFree; one that a
// caller bound through CreateStruct still belongs to that caller. Clearing the binding makes a
// second call do nothing.
void CZuVezaon::FreeZuVezaonValue(CZuVezaon* pNested) const {
    if (!pNested || !pNested->m_strc.m_pBuffer) return;
    RvFree(pNested->m_strc.m_pBuffer);
    ForgetReadHint(pNested->m_readHint);
    pNested->m_dwMaxLen = 0;
    pNested->m_strc = tagZUVEZAON_STRC();
}

// Converts text in place, in the direction bToUser selects. Without a dictionary there are no code
// pages, and the text and its length stay as they are.
long CZuVezaon::ConvertZuVezaonCodePage(char* pBuf, long nLen, long nSize, int bToUser) const {
    ValueCodePages pages;
    if (!DictCodePages(m_pDict, pages)) return nLen;
    return ConvertValueCodePage(pBuf, nLen, nSize, &pages, bToUser);
}

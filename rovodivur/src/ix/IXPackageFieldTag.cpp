// The field tag of a version 2 package: one item per field in physical order, each escaped
// and followed by '|'. An item is "ID", "ID,key" or, with IX_OPT_FIELDINFO,
// "ID,key,desc,type,align,width,hidden,cache". Writing builds the whole line in a fixed area;
// reading takes the items of a received line apart into the field table.
#include <cstdio>
#include <cstring>

#include "IXCommon.h"
#include "codecs/Escape.h"
#include "ix/IXPackageLimits.h"
#include "ix/IXPackageText.h"
#include "wire/ErrorTexts.h"
#include "util/scan/TextBytes.h"

using namespace rovodivur;

namespace {

constexpr char kItemByID[] = "%d";
constexpr char kItemWithKey[] = "%d,%s";
constexpr char kItemWithInfo[] = "%d,%s,%.*s,%d,%d,%d,%d,%d";

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits the item at every comma, trimming blanks at both ends of each column, in place.
// False when it has more columns than kIXFieldTagMaxColumns.
bool SplitColumns(char* pszItem, char* apCols[], std::size_t& nCols) {
    nCols = 0;
    for (char* p = pszItem;;) {
        if (nCols == kIXFieldTagMaxColumns) return false;
        char* pComma = std::strchr(p, ',');
        if (pComma) *pComma = 0;
        while (IsBlank(*p)) ++p;
        char* pEnd = p + std::strlen(p);
        while (pEnd > p && IsBlank(pEnd[-1])) *--pEnd = 0;
        apCols[nCols++] = p;
        if (!pComma) return true;
        p = pComma + 1;
    }
}

// A numeric descriptor column, or its default when the item leaves it out.
inline long ColumnNumber(char* const apCols[], std::size_t nCols, std::size_t nCol, long lDefault) {
    return nCol < nCols ? ReadDecimal(apCols[nCol]) : lDefault;
}

}  // namespace

int CIXCommon::AddFieldTag(unsigned long dwOffset) {
    if (m_dwFatalError) return 0;
    return InsertFieldTag(dwOffset);
}

int CIXCommon::InsertFieldTag(unsigned long dwOffset) {
    if (IsToRead() || m_wFieldNum == 0) return Refuse(kCommonNotAllowedInMode);
    const bool bKeys = (m_dwPkgFormat & IX_OPT_KEYS) != 0;
    const bool bInfos = (m_dwPkgFormat & IX_OPT_FIELDINFO) != 0;
    if (bInfos && m_aFieldInfos.GetCount() == 0) return 0;

    char szLine[kIXFieldTagLineArea];
    std::size_t nUsed = 0;
    unsigned p = 0;
    for (; p < m_wFieldNum; ++p) {
        const unsigned short e = m_wExtIdxs[p];
        if (e >= m_wFieldNum || (bInfos && e >= m_aFieldInfos.GetCount())) break;
        const int nID = m_FieldRefs[e].m_wFieldID;
        const char* pszKey = bKeys ? m_pszKeys[e] : nullptr;
        char szItem[kIXItemArea];
        int n;
        if (bInfos) {
            const tagFIELDINFO& info = m_aFieldInfos[e];
            n = std::snprintf(szItem, sizeof(szItem), kItemWithInfo, nID, pszKey ? pszKey : "",
                              static_cast<int>(sizeof(info.m_szDesc)), info.m_szDesc, info.m_cType,
                              info.m_cAlign, info.m_wWidth, info.m_cHidden, info.m_cCache);
        } else if (pszKey) {
            n = std::snprintf(szItem, sizeof(szItem), kItemWithKey, nID, pszKey);
        } else {
            n = std::snprintf(szItem, sizeof(szItem), kItemByID, nID);
        }
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof(szItem) ||
            nUsed + static_cast<std::size_t>(n) >= sizeof(szLine))
            break;
        const int nEsc = EscapeEncode(szItem, static_cast<unsigned long>(n), szLine + nUsed,
                                      static_cast<int>(sizeof(szLine) - nUsed));
        if (nEsc < 0 || nUsed + static_cast<std::size_t>(nEsc) + 2 >= sizeof(szLine)) break;
        nUsed += static_cast<std::size_t>(nEsc);
        szLine[nUsed++] = kSeparator;
    }
    if (p < m_wFieldNum || nUsed + 2 >= sizeof(szLine)) return Fail(kFatalBufferOverflow);
    std::memcpy(szLine + nUsed, kLineEnd, kLineEndLength);
    nUsed += kLineEndLength;
    return InsertToBuffer(dwOffset, reinterpret_cast<unsigned char*>(szLine), nUsed);
}

// The field table of a received version 2 package, from its field tag line. The list ends,
// without failing, at the first item that does not exist or does not unescape.
int CIXCommon::LoadFieldTableFromFieldTag() {
    const unsigned long dwLineNo = HardLineNoOfFieldTag();
    if (dwLineNo == kIXNoOffset) return 0;
    const unsigned long dwOffset = HardLineOffset(dwLineNo);
    if (dwOffset == kIXNoOffset) return 0;
    char szItem[kIXItemArea];
    for (unsigned p = 0;; ++p) {
        if (!GetItemRawTextValueByPhyIndex(static_cast<unsigned short>(p), szItem, sizeof(szItem),
                                           0, dwOffset, 0))
            break;
        if (!ParseFieldTagItem(szItem)) return 0;
    }
    return InitReverseIdxs();
}

int CIXCommon::ParseFieldTagItem(char* pszItem) {
    char* apCols[kIXFieldTagMaxColumns];
    std::size_t nCols = 0;
    if (!SplitColumns(pszItem, apCols, nCols)) return 0;
    if (m_wFieldNum >= IX_MAX_FIELDS || m_aFieldInfos.GetCount() >= IX_MAX_FIELDS) return 0;
    const unsigned short wID = static_cast<unsigned short>(ReadDecimal(apCols[kColID]));
    if (wID == 0) return 0;

    const char* pszKey = nullptr;
    if ((m_dwPkgFormat & IX_OPT_KEYS) && nCols > kColKey) {
        pszKey = AppendKeyToPool(apCols[kColKey]);
        if (!pszKey) return 0;
    }
    if (m_dwPkgFormat & IX_OPT_FIELDINFO) {
        tagFIELDINFO* pInfo = m_aFieldInfos.AppendEmpty();
        if (!pInfo) return 0;
        std::memset(pInfo, 0, sizeof(*pInfo));
        pInfo->m_wFieldID = wID;
        if (nCols > kColDesc) {
            const char* pszDesc = apCols[kColDesc];
            std::memcpy(pInfo->m_szDesc, pszDesc, strnlen(pszDesc, sizeof(pInfo->m_szDesc) - 1));
        }
        pInfo->m_cType =
            static_cast<unsigned char>(ColumnNumber(apCols, nCols, kColType, kIXDefaultType));
        pInfo->m_cAlign =
            static_cast<unsigned char>(ColumnNumber(apCols, nCols, kColAlign, kIXDefaultAlign));
        pInfo->m_wWidth = static_cast<unsigned short>(ColumnNumber(apCols, nCols, kColWidth, 0));
        pInfo->m_cHidden = static_cast<unsigned char>(ColumnNumber(apCols, nCols, kColHidden, 0));
        pInfo->m_cCache = static_cast<unsigned char>(ColumnNumber(apCols, nCols, kColCache, 0));
    }
    AppendDynamicField(wID, pszKey);
    return 1;
}

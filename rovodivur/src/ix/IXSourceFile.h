// Reporting of failed internal consistency checks of the IX dictionary and the IX package.
// Both report under the one source name below (their callers recognise the checks by it),
// with the line of the check and the text of the tested expression. The box is informative:
// after it the caller continues on its own failure path.
#ifndef ROVODIVUR_IX_IXSOURCEFILE_H
#define ROVODIVUR_IX_IXSOURCEFILE_H

#include "ROVodiVurFrame.h"

namespace rovodivur {

// The source name every IX consistency check reports.
constexpr char kIXSourceFile[] = "rovodivur/src/IXStdImplV2";

// Expression texts of the checks, as the boxes show them.
constexpr char kExprFieldRefsNotNull[] = "pFieldRefs!=NULL";   // caller passed no reference array
constexpr char kExprFieldIdxsNotNull[] = "pwFieldIdxs!=NULL";  // caller passed no index array
constexpr char kExprTheFieldInfo[] = "pTheFieldInfo";          // mapped field not allocated
constexpr char kExprStructInfo[] = "pStructInfo";              // mapped structure not allocated
constexpr char kExprStructReloc[] = "pStructReloc";            // relocation not allocated
constexpr char kExprStructFieldRefs[] = "pStructInfo->m_pFieldRefs";  // reference list
constexpr char kExprRelocFieldIdx[] = "pStructReloc->m_pFieldIdx";    // relocation index array
constexpr char kExprFieldInfo[] = "pFieldInfo";                       // field descriptor missing
constexpr char kExprSummaryLine[] = "dwSummaryLineNo!=(DWORD)ULONG_MAX";  // no summary line

// Reports a failed check and passes its outcome on, so a check reads
// `if (!IX_VERIFY(p != nullptr, kExpr...)) return 0;`.
inline bool IXVerify(bool bHolds, long nLine, const char* pszExpr) {
    if (!bHolds) ROVodiVurVerifyEx(kIXSourceFile, nLine, pszExpr);
    return bHolds;
}

}  // namespace rovodivur

#define IX_VERIFY(cond, pszExpr) ::rovodivur::IXVerify((cond), __LINE__, (pszExpr))

#endif  // ROVODIVUR_IX_IXSOURCEFILE_H

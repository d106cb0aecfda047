// CIXCommon: the matrix view of a received package. The content lines are cut in place (every
// separator and line end of the content becomes NUL) into cells that point into the package
// buffer: row r, column e is the still encoded value of external index e in content line r.
// The package is untrusted: the walk stays inside the text, cells are placed only for known
// columns and rows, and the cell array is released on every failure.
#include <cstring>

#include "IXCommon.h"
#include "frame/Startup.h"
#include "ix/IXPackageLimits.h"
#include "util/Alloc.h"

using namespace rovodivur;

int CIXCommon::ConvertMatrix() {
    const long nFields = GetFieldNum();
    if (nFields <= 0 || nFields >= IX_MAX_FIELDS) return 0;
    const unsigned long dwCols = static_cast<unsigned long>(nFields);
    const unsigned long dwRows = GetContentLineNum();
    if (dwRows == 0) return 0;
    const unsigned long dwFirst = HardLineOffset(HardLineNoOfContent());
    if (dwFirst == kIXNoOffset || dwFirst > m_dwUsedLen) return 0;
    ReleaseMatrix();
    // Each row is a line of the text, so rows x columns cannot wrap.
    const char** ppCells =
        static_cast<const char**>(RvCalloc(dwRows * dwCols, sizeof(const char*)));
    if (!ppCells) return 0;

    char* const pText = reinterpret_cast<char*>(m_pBuffer);
    char* const pEnd = pText + m_dwUsedLen;  // the text's NUL stands here at the latest
    unsigned long dwRow = 0;
    unsigned long dwCol = 0;
    const char* pCell = pText + dwFirst;
    auto endCell = [&]() {
        if (dwCol < IX_MAX_FIELDS && dwRow < dwRows) {
            const unsigned short e = m_wExtIdxs[dwCol];
            if (e != kIXNoIndex && e < dwCols) ppCells[dwRow * dwCols + e] = pCell;
        }
        ++dwCol;
    };
    for (char* p = pText + dwFirst;; ++p) {
        if (p == pEnd || *p == '\0') {
            endCell();
            break;
        }
        if (*p == kSeparator) {
            *p = '\0';
            endCell();
            pCell = p + 1;
        } else if (*p == kLineEnd[0]) {
            *p = '\0';
            endCell();
            if (p + 1 == pEnd || p[1] != kLineEnd[1]) {
                RvFree(ppCells);
                return 0;
            }
            ++p;
            ++dwRow;
            dwCol = 0;
            pCell = p + 1;
        }
    }
    m_ppMatrix = ppCells;
    m_dwMatrixRowNum = dwRows;
    m_dwMatrixColNum = dwCols;
    return 1;
}

const char** CIXCommon::operator[](long nRow) const {
    if (!m_ppMatrix || nRow < 0 || static_cast<unsigned long>(nRow) >= m_dwMatrixRowNum)
        return nullptr;
    return m_ppMatrix + static_cast<unsigned long>(nRow) * m_dwMatrixColNum;
}

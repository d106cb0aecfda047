// CIXCommon: merging a finished package into the package collected so far in another buffer,
// for answers that arrive in parts. The merge is the one the legacy message uses: this
// package's first line leads, the collected content and this content follow, and the two
// attachments are joined under one trailer.
#include "IXCommon.h"
#include "frame/Startup.h"
#include "wire/AnswerMerge.h"

using namespace rovodivur;

unsigned long CIXCommon::CalcLengthToMerge(unsigned long dwDstUsed) const {
    return GetUsedBufferLen() + dwDstUsed + g_wIXLineEndLen;
}

int CIXCommon::MergeTo(unsigned char* pDst, unsigned long dwDstSize,
                       unsigned long& dwDstUsed) const {
    const unsigned long dwUsed = GetUsedBufferLen();
    if (!m_pBuffer || dwUsed > m_dwMaxLen) return 0;
    return MergeAnswer(m_pBuffer, dwUsed, pDst, dwDstSize, dwDstUsed, g_wIXLineEndLen) ? 1 : 0;
}

// CZuVezaon: merging an answer page into the answer collected so far. The merged answer is
// this message's return line, the target's records, this message's records, the NUL, and,
// when either side carried an attachment, both attachments under one trailer.
#include "ZuVezaon.h"
#include "frame/Startup.h"
#include "wire/AnswerMerge.h"

using namespace rovodivur;

unsigned long CZuVezaon::CalcLengthToMerge(unsigned long dwTargetUsed) const {
    return GetUsedBufferLen() + dwTargetUsed + g_wLegacyLineEndLen;
}

int CZuVezaon::MergeTo(unsigned char* pTarget, unsigned long dwSize, unsigned long& dwUsed) const {
    const unsigned char* pSource = reinterpret_cast<const unsigned char*>(m_strc.m_pBuffer);
    const unsigned long dwSourceUsed = GetUsedBufferLen();
    if (dwSourceUsed > m_dwMaxLen) return 0;
    return MergeAnswer(pSource, dwSourceUsed, pTarget, dwSize, dwUsed, g_wLegacyLineEndLen) ? 1 : 0;
}

/* The cases of the C interface's test program and the helpers they share. */
#ifndef ROVODIVUR_TESTS_CAPI_CASES_H
#define ROVODIVUR_TESTS_CAPI_CASES_H

#include "capi_check.h"

/* The path of a file of examples/ and the example dictionary in both generations. */
void CapiExamplePath(char* pszPath, const char* pszName);
ROVodiVurDict* CapiExampleDict(void);
ROVodiVurIXDict* CapiExampleIXDict(void);
/* A small dictionary whose answer 203 carries the answer 201 as a nested message. */
const char* CapiNestingXml(size_t* pnLen);

void CaseVersionAndStatus(void);
void CaseHandleChecks(void);
void CaseCodecs(void);
void CaseFrame(void);
void CaseLegacyDictLoads(void);
void CaseLegacyDictRefusals(void);
void CaseLegacyDictMapper(void);
void CaseIXDictLoads(void);
void CaseIXDictRefusals(void);
void CaseCacheAndCookies(void);
void CaseLegacyExchange(void);
void CaseLegacyValuesAndNesting(void);
void CaseLegacyWriteErrors(void);
void CaseLegacyGrowingBuffer(void);
void CaseIXExchangeVersion1(void);
void CaseIXExchangeVersion2(void);
void CaseIXValuesAndNesting(void);
void CaseIXWriteErrors(void);
void CaseHostileReceivedBytes(void);
void CaseTextBufferSizes(void);

#endif

// The C interface's status texts, last errors and version text.
#include <cstdio>

#include "ROVodiVurFrame.h"
#include "capi/CapiHandle.h"
#include "capi/CapiOutput.h"
#include "wire/ErrorTexts.h"

namespace rovodivur {

CapiError& CapiThreadError() {
    static thread_local CapiError error;
    return error;
}

int CapiFail(CapiError& error, int nStatus, const char* pszFunc, const char* pszWhat,
             std::int64_t nOffset) {
    error.nStatus = nStatus;
    error.nOffset = nOffset;
    std::snprintf(error.szText, sizeof error.szText, "%s: %s", pszFunc, pszWhat);
    return nStatus;
}

int CapiFail(const CapiHandle& h, int nStatus, const char* pszFunc, const char* pszWhat,
             std::int64_t nOffset) {
    return CapiFail(h.m_error, nStatus, pszFunc, pszWhat, nOffset);
}

int CapiFailMessage(const CapiHandle& h, int nStatus, const char* pszFunc, const char* pszWhat,
                    unsigned long dwFatal, unsigned long dwCommon) {
    return CapiFailMessage(h.m_error, nStatus, pszFunc, pszWhat, dwFatal, dwCommon);
}

namespace {

const char* FatalName(unsigned long dwCode) {
    switch (dwCode) {
        case kFatalBufferOverflow: return "buffer overflow";
        case kFatalEncrypt: return "encryption failed (no field key?)";
        case kFatalBase64: return "Base64 coding failed";
        case kFatalEscape: return "escaping failed";
        case kFatalWorkArea: return "no working area";
        case kFatalValueTooLong: return "value too long";
        case kFatalReturnOverflow: return "return line overflow";
        case kFatalAttachOverflow: return "attachment overflow";
        case kFatalException: return "exception";
        default: return "other";
    }
}

const char* CommonName(unsigned long dwCode) {
    switch (dwCode) {
        case kCommonFieldNotInStruct: return "field not in the structure";
        case kCommonValueNotFound: return "value not found";
        case kCommonNoOutputArea: return "no output area";
        case kCommonNotAllowedInMode: return "not allowed in this mode";
        default: return "other";
    }
}

}  // namespace

int CapiFailMessage(CapiError& error, int nStatus, const char* pszFunc, const char* pszWhat,
                    unsigned long dwFatal, unsigned long dwCommon) {
    char szWhat[200];
    if (dwFatal)
        std::snprintf(szWhat, sizeof szWhat, "%s; fatal error %lu (%s), common error %lu", pszWhat,
                      dwFatal, FatalName(dwFatal), dwCommon);
    else if (dwCommon)
        std::snprintf(szWhat, sizeof szWhat, "%s; common error %lu (%s)", pszWhat, dwCommon,
                      CommonName(dwCommon));
    else
        std::snprintf(szWhat, sizeof szWhat, "%s", pszWhat);
    return CapiFail(error, nStatus, pszFunc, szWhat);
}

}  // namespace rovodivur

using namespace rovodivur;

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurStatusText(int nStatus, const char** ppszText) {
    if (!ppszText) return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, __func__, "null output");
    switch (nStatus) {
        case ROVODIVUR_OK: *ppszText = "ROVODIVUR_OK: success"; break;
        case ROVODIVUR_E_NULL: *ppszText = "ROVODIVUR_E_NULL: null handle or pointer"; break;
        case ROVODIVUR_E_HANDLE:
            *ppszText = "ROVODIVUR_E_HANDLE: handle of another kind, or destroyed";
            break;
        case ROVODIVUR_E_ARGUMENT: *ppszText = "ROVODIVUR_E_ARGUMENT: argument out of range"; break;
        case ROVODIVUR_E_BUFFER_TOO_SMALL:
            *ppszText = "ROVODIVUR_E_BUFFER_TOO_SMALL: output does not fit";
            break;
        case ROVODIVUR_E_NO_MEMORY: *ppszText = "ROVODIVUR_E_NO_MEMORY: out of memory"; break;
        case ROVODIVUR_E_FAILED: *ppszText = "ROVODIVUR_E_FAILED: refused by the object"; break;
        case ROVODIVUR_E_NOT_FOUND: *ppszText = "ROVODIVUR_E_NOT_FOUND: not found"; break;
        case ROVODIVUR_E_STATE: *ppszText = "ROVODIVUR_E_STATE: not possible now"; break;
        case ROVODIVUR_E_FORMAT: *ppszText = "ROVODIVUR_E_FORMAT: malformed bytes"; break;
        case ROVODIVUR_E_FATAL: *ppszText = "ROVODIVUR_E_FATAL: sticky fatal error"; break;
        default:
            *ppszText = "unknown status";
            return CapiFail(CapiThreadError(), ROVODIVUR_E_ARGUMENT, __func__, "unknown status");
    }
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurLastError(const void* hAny, int* pnStatus,
                                                    const char** ppszText, int64_t* pnOffset) {
    const CapiError* pError = &CapiThreadError();
    if (hAny) {
        switch (CapiKindAt(hAny)) {
            case kCapiDict:
            case kCapiIXDict:
            case kCapiMsg:
            case kCapiPkg:
            case kCapiCache:
            case kCapiCookies:
                // Every handle type derives from CapiHandle alone, which thus starts it.
                pError = &reinterpret_cast<const CapiHandle*>(hAny)->m_error;
                break;
            default:
                return CapiFail(CapiThreadError(), ROVODIVUR_E_HANDLE, __func__,
                                "not a handle, or destroyed");
        }
    }
    if (pnStatus) *pnStatus = pError->nStatus;
    if (ppszText) *ppszText = pError->szText;
    if (pnOffset) *pnOffset = pError->nOffset;
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurVersionText(char* pszBuf, size_t nSize,
                                                      size_t* pnNeeded) {
    char szVer[16];
    ROVodiVurGetVer(szVer, sizeof szVer);
    return CapiPutText(CapiThreadError(), __func__, szVer, std::strlen(szVer), pszBuf, nSize,
                       pnNeeded);
}

}  // extern "C"

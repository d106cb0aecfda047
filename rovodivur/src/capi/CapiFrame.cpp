// The C interface to the library frame: the field key, the trace text and the two hooks.
#include "ROVodiVurFrame.h"
#include "capi/CapiHandle.h"

using namespace rovodivur;

extern "C" {

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurFieldKeySet(const void* pKey, size_t nLen) {
    if (!pKey) return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, __func__, "null key");
    if (nLen == 0 || nLen > 0xFFFF || !CapiRegionOK(pKey, nLen))
        return CapiFail(CapiThreadError(), ROVODIVUR_E_ARGUMENT, __func__,
                        "key length outside 1 to 65535");
    if (!ROVodiVurSetFieldKey(static_cast<const unsigned char*>(pKey),
                              static_cast<unsigned short>(nLen)))
        return CapiFail(CapiThreadError(), ROVODIVUR_E_FAILED, __func__, "key refused");
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurFieldKeyClear(void) {
    ROVodiVurClearFieldKey();
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurTraceText(const char* pszText) {
    if (!pszText) return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, __func__, "null text");
    ROVodiVurTrace("%s", pszText);
    return ROVODIVUR_OK;
}

// The hooks' C types name the calling convention; it is the platform's C convention, the one
// the frame's own hook types have, so the pointers convert both ways.
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurTraceHookSet(ROVodiVurTraceFn pfn,
                                                       ROVodiVurTraceFn* ppfnPrevious) {
    const ROVodiVurDebugOutputHook pfnPrevious =
        ROVodiVurSetDebugOutputHook(reinterpret_cast<ROVodiVurDebugOutputHook>(pfn));
    if (ppfnPrevious) *ppfnPrevious = reinterpret_cast<ROVodiVurTraceFn>(pfnPrevious);
    return ROVODIVUR_OK;
}

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMessageBoxHookSet(ROVodiVurMessageBoxFn pfn,
                                                            ROVodiVurMessageBoxFn* ppfnPrevious) {
    const ROVodiVurMessageBoxHook pfnPrevious =
        ROVodiVurSetMessageBoxHook(reinterpret_cast<ROVodiVurMessageBoxHook>(pfn));
    if (ppfnPrevious) *ppfnPrevious = reinterpret_cast<ROVodiVurMessageBoxFn>(pfnPrevious);
    return ROVODIVUR_OK;
}

}  // extern "C"

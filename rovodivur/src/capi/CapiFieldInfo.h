// The field descriptor of the C interface (ROVodiVurFieldInfo, a versioned record without
// padding) to and from the 35-byte tagFIELDINFO of the classes.
#ifndef ROVODIVUR_CAPI_CAPIFIELDINFO_H
#define ROVODIVUR_CAPI_CAPIFIELDINFO_H

#include <cstring>

#include "ROVodiVurC.h"
#include "ROVodiVurRecords.h"

namespace rovodivur {

// The size of the first version of the record: every caller's record holds at least that.
constexpr uint32_t kCapiFieldInfoV1 = 40;
static_assert(sizeof(ROVodiVurFieldInfo) == kCapiFieldInfoV1, "ROVodiVurFieldInfo has padding");
static_assert(sizeof(ROVodiVurFieldRef) == 6, "ROVodiVurFieldRef has padding");

inline bool CapiFieldInfoSizeOK(const ROVodiVurFieldInfo* p) {
    return p && p->cbSize >= kCapiFieldInfoV1;
}

inline void CapiToFieldInfo(const tagFIELDINFO& in, ROVodiVurFieldInfo* pOut) {
    const uint32_t cbSize = pOut->cbSize;
    std::memset(pOut, 0, kCapiFieldInfoV1);
    pOut->cbSize = cbSize;
    pOut->wFieldID = in.m_wFieldID;
    pOut->wStructID = in.m_wStructID;
    pOut->cType = in.m_cType;
    pOut->cAlign = in.m_cAlign;
    pOut->wWidth = in.m_wWidth;
    pOut->cHidden = in.m_cHidden;
    pOut->cCache = in.m_cCache;
    std::memcpy(pOut->szDesc, in.m_szDesc, sizeof in.m_szDesc);
    pOut->szDesc[sizeof in.m_szDesc - 1] = '\0';
}

inline tagFIELDINFO CapiFromFieldInfo(const ROVodiVurFieldInfo& in) {
    tagFIELDINFO out;
    std::memset(&out, 0, sizeof out);
    out.m_wFieldID = in.wFieldID;
    out.m_wStructID = in.wStructID;
    out.m_cType = in.cType;
    out.m_cAlign = in.cAlign;
    out.m_wWidth = in.wWidth;
    out.m_cHidden = in.cHidden;
    out.m_cCache = in.cCache;
    // The caption is cut to the 20 bytes the descriptor holds.
    std::size_t n = 0;
    while (n < sizeof out.m_szDesc - 1 && n < sizeof in.szDesc && in.szDesc[n]) ++n;
    std::memcpy(out.m_szDesc, in.szDesc, n);
    return out;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIFIELDINFO_H

// The objects behind the handles of the C interface: each is a CapiHandle (its kind tag and
// last error) around the class it stands for. Messages and packages also hold the buffer they
// are bound to (see CapiMessageBuffer.h).
#ifndef ROVODIVUR_CAPI_CAPIOBJECTS_H
#define ROVODIVUR_CAPI_CAPIOBJECTS_H

#include "IXCommon.h"
#include "IXDict.h"
#include "KzCache.h"
#include "KzDict.h"
#include "ZuVezaon.h"
#include "capi/CapiHandle.h"
#include "capi/CapiMessageBuffer.h"

struct ROVodiVurDict : rovodivur::CapiHandle {
    static constexpr rovodivur::CapiKind kKind = rovodivur::kCapiDict;
    ROVodiVurDict(unsigned short wVersion, unsigned short wBuildNo)
        : CapiHandle(kKind), dict(wVersion, wBuildNo) {}
    CKzDict2 dict;
};

struct ROVodiVurIXDict : rovodivur::CapiHandle {
    static constexpr rovodivur::CapiKind kKind = rovodivur::kCapiIXDict;
    ROVodiVurIXDict(unsigned short wVersion, unsigned short wBuildNo)
        : CapiHandle(kKind), dict(wVersion, wBuildNo) {}
    CIXDict dict;
};

struct ROVodiVurCache : rovodivur::CapiHandle {
    static constexpr rovodivur::CapiKind kKind = rovodivur::kCapiCache;
    ROVodiVurCache() : CapiHandle(kKind) {}
    CKzCache cache;
};

struct ROVodiVurCookies : rovodivur::CapiHandle {
    static constexpr rovodivur::CapiKind kKind = rovodivur::kCapiCookies;
    ROVodiVurCookies() : CapiHandle(kKind) {}
    CKzCookies cookies;
};

namespace rovodivur {

// The message classes with the one thing the C interface adds: moving a text being written to
// a larger buffer of the same content, so that a library-owned buffer can grow. Every offset
// the object keeps stays valid; its remembered read position names the old buffer and is
// therefore never taken for the new one.
class CapiZuVezaon : public CZuVezaon {
public:
    CapiZuVezaon(CKzDict* pDict, CKzCache* pCache) : CZuVezaon(pDict, pCache, 0) {}
    void MoveToBuffer(unsigned char* pBuf, unsigned long dwSize) {
        m_strc.m_pBuffer = reinterpret_cast<char*>(pBuf);
        m_dwMaxLen = dwSize;
    }
    unsigned char* Buffer() const { return reinterpret_cast<unsigned char*>(GetBufferAddress()); }
    const CKzCache* Cache() const { return m_pCache; }
    unsigned long FatalError() const { return GetLastFatalError(); }
    unsigned long CommonError() const { return GetLastCommonError(); }
};

class CapiIXCommon : public CIXCommon {
public:
    CapiIXCommon(CIXDict* pDict, CKzCache* pCache) : CIXCommon(pDict, pCache, 0) {}
    void MoveToBuffer(unsigned char* pBuf, unsigned long dwSize) {
        m_pBuffer = pBuf;
        m_dwMaxLen = dwSize;
    }
    unsigned char* Buffer() const { return GetBuffer(); }
    unsigned long FatalError() const { return GetFatalError(); }
    unsigned long CommonError() const { return GetCommonError(); }
};

}  // namespace rovodivur

struct ROVodiVurMsg : rovodivur::CapiHandle {
    static constexpr rovodivur::CapiKind kKind = rovodivur::kCapiMsg;
    ROVodiVurMsg(CKzDict* pDict, CKzCache* pCache) : CapiHandle(kKind), msg(pDict, pCache) {}
    ~ROVodiVurMsg() { Unbind(); }
    // Gives back a nested message's copy that the class allocated.
    void Unbind() {
        if (buffer.Binding() == rovodivur::CapiBinding::kNested) msg.FreeZuVezaonValue(&msg);
        rovodivur::CapiSetBinding(*this, rovodivur::CapiBinding::kNone);
    }
    rovodivur::CapiZuVezaon& Object() { return msg; }
    const rovodivur::CapiZuVezaon& Object() const { return msg; }
    rovodivur::CapiZuVezaon msg;
    rovodivur::CapiMessageBuffer buffer;
};

struct ROVodiVurPkg : rovodivur::CapiHandle {
    static constexpr rovodivur::CapiKind kKind = rovodivur::kCapiPkg;
    ROVodiVurPkg(CIXDict* pDict, CKzCache* pCache) : CapiHandle(kKind), pkg(pDict, pCache) {}
    ~ROVodiVurPkg() { Unbind(); }
    void Unbind() {
        if (buffer.Binding() == rovodivur::CapiBinding::kNested) CIXCommon::FreeIXCommonValue(&pkg);
        rovodivur::CapiSetBinding(*this, rovodivur::CapiBinding::kNone);
    }
    rovodivur::CapiIXCommon& Object() { return pkg; }
    const rovodivur::CapiIXCommon& Object() const { return pkg; }
    rovodivur::CapiIXCommon pkg;
    rovodivur::CapiMessageBuffer buffer;
};

#endif  // ROVODIVUR_CAPI_CAPIOBJECTS_H

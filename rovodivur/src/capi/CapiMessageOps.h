// The calls of the C interface that both message generations make the same way: a write into
// the bound buffer with its status taken from the class's result and error codes, and the
// reads of a value into a caller buffer with the needed size when it does not fit. H is
// ROVodiVurMsg or ROVodiVurPkg (const for the legacy readers, whose class reads are const).
#ifndef ROVODIVUR_CAPI_CAPIMESSAGEOPS_H
#define ROVODIVUR_CAPI_CAPIMESSAGEOPS_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "capi/CapiHandle.h"
#include "capi/CapiMessageBuffer.h"
#include "capi/CapiOutput.h"
#include "FreshText.h"
#include "capi/CapiRoom.h"

namespace rovodivur {

// Whether h is a handle (not null) of kind H::kKind in bound state uState: kind and state
// in one compare.
template <class H>
bool CapiIsBound(const H* h, std::uint32_t uState) {
    return h && CapiTagAt(h) == CapiTag(std::remove_const_t<H>::kKind, uState);
}

// The handle is a message or package of kind H::kKind bound to a buffer. A fixed buffer is
// the common case and takes the one compare; any other tag and state the exact checks, which
// tell what is wrong.
template <class H>
int CapiCheckBound(const H* h, const char* pszFunc) {
    if (CapiIsBound(h, kCapiBound)) return ROVODIVUR_OK;
    const int s = CapiCheck(h, std::remove_const_t<H>::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (h->buffer.Binding() == CapiBinding::kNone)
        return CapiFail(*h, ROVODIVUR_E_STATE, pszFunc, "no buffer bound");
    return ROVODIVUR_OK;
}

// What a class call's success says. Most calls need the fatal code read even then (a return
// line written as the error answer succeeds with one recorded). An append of a value or of a
// line end is final: it fails whenever a fatal error is recorded (checked first) and records
// one only by failing.
enum class CapiSuccess { kCheckFatal, kFinal };

// The status of a class call that returned bOK: a recorded fatal error makes it
// ROVODIVUR_E_FATAL (also when the call wrote the error answer), a refusal without one
// ROVODIVUR_E_FAILED.
template <CapiSuccess kSuccess = CapiSuccess::kCheckFatal, class Obj>
int CapiResult(CapiError& error, const char* pszFunc, const Obj& obj, bool bOK) {
    if (kSuccess == CapiSuccess::kFinal && bOK) return ROVODIVUR_OK;
    const unsigned long dwFatal = obj.FatalError();
    if (bOK && !dwFatal) return ROVODIVUR_OK;
    if (dwFatal)
        return CapiFailMessage(error, ROVODIVUR_E_FATAL, pszFunc,
                               "fatal error recorded (a return line or summary becomes the error answer)", dwFatal,
                               obj.CommonError());
    return CapiFailMessage(error, ROVODIVUR_E_FAILED, pszFunc, "refused", 0, obj.CommonError());
}

// The outcome of checking a call's arguments: a status and what was wrong.
struct CapiArg {
    int nStatus = ROVODIVUR_OK;
    const char* pszWhat = "";
};
inline CapiArg CapiRequire(bool bOK, int nStatus, const char* pszWhat) {
    return bOK ? CapiArg{} : CapiArg{nStatus, pszWhat};
}
inline CapiArg CapiFirst(std::initializer_list<CapiArg> args) {
    for (const CapiArg& a : args)
        if (a.nStatus != ROVODIVUR_OK) return a;
    return CapiArg{};
}

// A write: arg the checked arguments, room() the most it adds (asked only when the buffer
// grows), write(obj) whether the class succeeded, what its success says kSuccess.
template <CapiSuccess kSuccess = CapiSuccess::kCheckFatal, class H, class Room, class Write>
int CapiWrite(H* h, const char* pszFunc, CapiArg arg, Room room, Write write) {
    // A fixed buffer (one compare) needs no room made.
    const bool bFixed = CapiIsBound(h, kCapiBound);
    if (!bFixed) {
        const int s = CapiCheckBound(h, pszFunc);
        if (s != ROVODIVUR_OK) return s;
    }
    if (arg.nStatus != ROVODIVUR_OK) return CapiFail(h->m_error, arg.nStatus, pszFunc, arg.pszWhat);
    return CapiGuard(*h, pszFunc, [&] {
        auto& obj = h->Object();
        if (!bFixed && h->buffer.Binding() == CapiBinding::kGrowing &&
            !h->buffer.EnsureRoom(obj, obj.GetUsedBufferLen(), room()))
            return CapiFail(h->m_error, ROVODIVUR_E_NO_MEMORY, pszFunc, "the buffer cannot grow");
        return CapiResult<kSuccess>(h->m_error, pszFunc, obj, write(obj) != 0);
    });
}

// Binds a message for writing into the caller's pBuf, or with pBuf null into the growing
// owned storage: create(obj, buffer, size) returns whether the class accepted it.
template <class H, class Create>
int CapiBindWrite(H* h, const char* pszFunc, void* pBuf, std::size_t nSize, Create create) {
    const int s = CapiCheck(h, H::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if ((pBuf && !CapiRegionOK(pBuf, nSize)) || !CapiFitsULong(nSize) ||
        (!pBuf && nSize > kCapiMaxBufferSize))
        return CapiFail(h->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "buffer size out of range");
    return CapiGuard(*h, pszFunc, [&] {
        h->Unbind();
        unsigned char* p = static_cast<unsigned char*>(pBuf);
        std::size_t n = nSize;
        CapiBinding binding = CapiBinding::kCaller;
        if (!pBuf) {
            if (!h->buffer.Reserve(nSize ? nSize : kCapiDefaultBufferSize))
                return CapiFail(h->m_error, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
            p = h->buffer.Owned();
            n = h->buffer.OwnedSize();
            binding = CapiBinding::kGrowing;
        }
        auto& obj = h->Object();
        if (!create(obj, p, static_cast<unsigned long>(n)))
            return CapiFailMessage(h->m_error, ROVODIVUR_E_FAILED, pszFunc,
                                   "refused (structure unknown, or no usable buffer)",
                                   obj.FatalError(), obj.CommonError());
        CapiSetBinding(*h, binding);
        return ROVODIVUR_OK;
    });
}

// Binds received bytes, copied into the owned storage (bCopy) or read in place: create(obj,
// bytes, length) returns whether the class accepted them.
template <class H, class Create>
int CapiBindRead(H* h, const char* pszFunc, const void* pBytes, std::size_t nLen, bool bCopy,
                 Create create) {
    const int s = CapiCheck(h, H::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (!pBytes) return CapiFail(h->m_error, ROVODIVUR_E_NULL, pszFunc, "null bytes");
    if (!CapiRegionOK(pBytes, nLen) || !CapiFitsULong(nLen) || nLen > kCapiMaxBufferSize)
        return CapiFail(h->m_error, ROVODIVUR_E_ARGUMENT, pszFunc, "length out of range");
    return CapiGuard(*h, pszFunc, [&] {
        h->Unbind();
        unsigned char* p = static_cast<unsigned char*>(const_cast<void*>(pBytes));
        CapiBinding binding = CapiBinding::kCaller;
        if (bCopy) {
            if (!h->buffer.Assign(pBytes, nLen))
                return CapiFail(h->m_error, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
            p = h->buffer.Owned();
            binding = CapiBinding::kOwned;
        }
        auto& obj = h->Object();
        if (!create(obj, p, static_cast<unsigned long>(nLen)))
            return CapiFailMessage(h->m_error, ROVODIVUR_E_FORMAT, pszFunc,
                                   "received bytes refused (malformed, or structure unknown)",
                                   obj.FatalError(), obj.CommonError());
        CapiSetBinding(*h, binding);
        return ROVODIVUR_OK;
    });
}

// The bytes of the bound message: the text, its NUL and any attachment.
template <class H>
int CapiBytes(const H* h, const char* pszFunc, const void** ppBytes, std::size_t* pnLen) {
    const int s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (!ppBytes) return CapiFail(h->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
    *ppBytes = h->Object().Buffer();
    CapiSetSize(pnLen, h->Object().GetUsedBufferLen());
    return ROVODIVUR_OK;
}

// A query of the bound object: f(obj) returns the status.
template <class H, class F>
int CapiQuery(H* h, const char* pszFunc, F f) {
    const int s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiGuard(*h, pszFunc, [&] { return f(h->Object()); });
}

template <class H>
int CapiNotFound(const H* h, const char* pszFunc) {
    return CapiFailMessage(*h, ROVODIVUR_E_NOT_FOUND, pszFunc, "no such value", 0,
                           h->Object().CommonError());
}

// A text value: read(area, size) returns whether the class found it, leaving it in area with
// a NUL, cut to the size. A value that filled the caller's buffer may have been cut, so it is
// read again where any value fits (as is one whose size the caller asks with a null buffer).
// Whether it filled the buffer shows in its last byte, which both classes' text readers write
// only for a value that fills the buffer (its NUL): set first, still set after the read, the
// value fitted. (Looking there rather than counting the value also keeps the check off the
// bytes the reader has just stored.) The value is counted only when the caller asks its size.
constexpr char kUnwritten = 1;
template <class H, class Read>
int CapiGetText(H* h, const char* pszFunc, CapiArg arg, char* pszBuf, std::size_t nSize,
                std::size_t* pnNeeded, Read read) {
    int s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (arg.nStatus != ROVODIVUR_OK) return CapiFail(*h, arg.nStatus, pszFunc, arg.pszWhat);
    s = CapiCheckOutput(*h, pszFunc, pszBuf, nSize);
    if (s != ROVODIVUR_OK) return s;
    return CapiGuard(*h, pszFunc, [&] {
        const unsigned short n = CapiClampValueSize(nSize);
        if (n >= 2) {
            pszBuf[n - 1] = kUnwritten;
            if (!read(pszBuf, n)) {
                pszBuf[0] = '\0';
                return CapiNotFound(h, pszFunc);
            }
            if (pszBuf[n - 1] == kUnwritten || n == kCapiMaxValue) {
                if (pnNeeded) *pnNeeded = FreshTextLength(pszBuf, n) + 1;
                return ROVODIVUR_OK;
            }
        }
        char* pArea = reinterpret_cast<char*>(h->buffer.Scratch());
        if (!pArea) return CapiFail(*h, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
        if (!read(pArea, CapiMessageBuffer::kScratchSize)) {
            if (nSize) pszBuf[0] = '\0';
            return CapiNotFound(h, pszFunc);
        }
        return CapiPutText(*h, pszFunc, pArea, std::strlen(pArea), pszBuf, nSize,
                           pnNeeded);
    });
}

// A binary value: read(area, size, len) as for a text, its length in len.
template <class H, class Read>
int CapiGetBytes(H* h, const char* pszFunc, CapiArg arg, void* pOut, std::size_t nSize,
                 std::size_t* pnLen, Read read) {
    int s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (arg.nStatus != ROVODIVUR_OK) return CapiFail(h->m_error, arg.nStatus, pszFunc, arg.pszWhat);
    s = CapiCheckOutput(h->m_error, pszFunc, pOut, nSize);
    if (s != ROVODIVUR_OK) return s;
    return CapiGuard(*h, pszFunc, [&] {
        const unsigned short n = CapiClampValueSize(nSize);
        unsigned short wLen = 0;
        if (n >= 1) {
            if (!read(static_cast<unsigned char*>(pOut), n, wLen)) return CapiNotFound(h, pszFunc);
            if (wLen < n || n == kCapiMaxValue) {
                CapiSetSize(pnLen, wLen);
                return ROVODIVUR_OK;
            }
        }
        unsigned char* pArea = h->buffer.Scratch();
        if (!pArea) return CapiFail(h->m_error, ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
        if (!read(pArea, CapiMessageBuffer::kScratchSize, wLen)) return CapiNotFound(h, pszFunc);
        return CapiPutBytes(h->m_error, pszFunc, pArea, wLen, pOut, nSize, pnLen);
    });
}

// A class reader of a typed value: get(obj) gives it; nothing to cut, nothing to refuse.
template <class H, class T, class Get>
int CapiGetValue(H* h, const char* pszFunc, T* pValue, Get get) {
    const int s = CapiCheckBound(h, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (!pValue) return CapiFail(h->m_error, ROVODIVUR_E_NULL, pszFunc, "null output");
    return CapiGuard(*h, pszFunc, [&] {
        *pValue = static_cast<T>(get(h->Object()));
        return ROVODIVUR_OK;
    });
}

// Value flags a text or a binary value may carry.
constexpr unsigned int kCapiTextFlags = ROVODIVUR_VALUE_SECRET | ROVODIVUR_VALUE_4X;
constexpr unsigned int kCapiBinaryFlags = ROVODIVUR_VALUE_SECRET | ROVODIVUR_VALUE_BASE64;

// Text flags: at most one of SECRET and 4X.
inline bool CapiTextFlagsOK(unsigned int uFlags) {
    return (uFlags & ~kCapiTextFlags) == 0 && uFlags != kCapiTextFlags;
}
inline bool CapiBinaryFlagsOK(unsigned int uFlags) {
    return (uFlags & ~kCapiBinaryFlags) == 0;
}

// The checks of a text value and of a binary value.
inline CapiArg CapiTextArg(const char* pszValue, unsigned int uFlags) {
    if (!pszValue) return CapiArg{ROVODIVUR_E_NULL, "null value"};
    return CapiRequire(CapiTextFlagsOK(uFlags), ROVODIVUR_E_ARGUMENT, "text flags: SECRET or 4X");
}
inline CapiArg CapiBinaryArg(const void* pData, std::size_t nLen, unsigned int uFlags) {
    return CapiFirst({CapiRequire(pData != nullptr || nLen == 0, ROVODIVUR_E_NULL, "null value"),
                      CapiRequire(CapiRegionOK(pData, nLen) && nLen <= kCapiMaxValue,
                                  ROVODIVUR_E_ARGUMENT, "value longer than 65535 bytes"),
                      CapiRequire(CapiBinaryFlagsOK(uFlags), ROVODIVUR_E_ARGUMENT,
                                  "binary flags: SECRET and BASE64")});
}

// The fields of the bound structure or package.
template <class Obj>
std::size_t CapiFieldCount(const Obj& obj) {
    const long n = obj.GetFieldNum();
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The classes take value pointers they only read as non-const.
inline unsigned char* CapiBytesArg(const void* p) {
    return static_cast<unsigned char*>(const_cast<void*>(p));
}

// A text value written by call(obj, bSecret, b4X), which picks the class's writer.
template <CapiSuccess kSuccess = CapiSuccess::kCheckFatal, class H, class Call>
int CapiWriteText(H* h, const char* pszFunc, const char* pszValue, unsigned int uFlags, Call call) {
    const int bSecret = (uFlags & ROVODIVUR_VALUE_SECRET) ? 1 : 0;
    const bool b4X = (uFlags & ROVODIVUR_VALUE_4X) != 0;
    return CapiWrite<kSuccess>(
        h, pszFunc, CapiTextArg(pszValue, uFlags),
        [&] {
            return CapiValueRoom(std::strlen(pszValue)) + CapiLineRoom(CapiFieldCount(h->Object()));
        },
        [&](auto& obj) { return call(obj, bSecret, b4X); });
}

// A binary value written by call(obj, data, length, bEncrypt, bBase64).
template <class H, class Call>
int CapiWriteBinary(H* h, const char* pszFunc, const void* pData, std::size_t nLen,
                    unsigned int uFlags, Call call) {
    const int bEncrypt = (uFlags & ROVODIVUR_VALUE_SECRET) ? 1 : 0;
    const int bBase64 = (uFlags & ROVODIVUR_VALUE_BASE64) ? 1 : 0;
    return CapiWrite(
        h, pszFunc, CapiBinaryArg(pData, nLen, uFlags),
        [&] { return CapiValueRoom(nLen) + CapiLineRoom(CapiFieldCount(h->Object())); },
        [&](auto& obj) {
            return call(obj, CapiBytesArg(pData), static_cast<unsigned short>(nLen), bEncrypt,
                        bBase64);
        });
}

// A number or flag value written by call(obj).
template <class H, class Call>
int CapiWriteNumber(H* h, const char* pszFunc, CapiArg arg, Call call) {
    return CapiWrite(
        h, pszFunc, arg,
        [&] { return CapiValueRoom(24) + CapiLineRoom(CapiFieldCount(h->Object())); }, call);
}

// A text value read by call(obj, area, size, bSecret, b4X), which picks the class's reader,
// with every argument checked and any size of caller buffer.
template <class H, class Call>
ROVODIVUR_NOINLINE int CapiReadTextChecked(H* h, const char* pszFunc, unsigned int uFlags,
                                           char* pszBuf, std::size_t nSize,
                                           std::size_t* pnNeeded, Call call) {
    CapiSetSize(pnNeeded, 0);
    const int bSecret = (uFlags & ROVODIVUR_VALUE_SECRET) ? 1 : 0;
    const bool b4X = (uFlags & ROVODIVUR_VALUE_4X) != 0;
    const CapiArg arg =
        CapiRequire(CapiTextFlagsOK(uFlags), ROVODIVUR_E_ARGUMENT, "text flags: SECRET or 4X");
    return CapiGetText(h, pszFunc, arg, pszBuf, nSize, pnNeeded, [&](char* p, unsigned short n) {
        return call(h->Object(), p, n, bSecret, b4X) != nullptr;
    });
}

// The same, the common read first: a bound handle, no flags, a caller buffer that holds the
// value. Its few checks are the whole cost of the call when a caller reads value after value;
// anything else (a flag, a bad argument, a value that is absent or fills the buffer) takes the
// checked path, which reads again and reports. (That path stays out of line, so that the
// common read is a small function.)
template <class H, class Call>
int CapiReadText(H* h, const char* pszFunc, unsigned int uFlags, char* pszBuf, std::size_t nSize,
                 std::size_t* pnNeeded, Call call) {
    if (!CapiIsBound(h, kCapiBound) || uFlags != 0 || !pszBuf || nSize < 2 ||
        nSize >= kCapiMaxValue || !CapiRegionOK(pszBuf, nSize))
        return CapiReadTextChecked(h, pszFunc, uFlags, pszBuf, nSize, pnNeeded, call);
    char* const pLast = pszBuf + nSize - 1;
    *pLast = kUnwritten;
    const bool bRead = CapiGuard(*h, pszFunc, [&] {
        return call(h->Object(), pszBuf, static_cast<unsigned short>(nSize), 0, false) &&
                       *pLast == kUnwritten
                   ? ROVODIVUR_OK
                   : ROVODIVUR_E_FAILED;
    }) == ROVODIVUR_OK;
    if (!bRead) return CapiReadTextChecked(h, pszFunc, 0, pszBuf, nSize, pnNeeded, call);
    if (pnNeeded) *pnNeeded = FreshTextLength(pszBuf, nSize) + 1;
    return ROVODIVUR_OK;
}

// A binary value read by call(obj, area, size, &length, bDecrypt, bBase64).
template <class H, class Call>
int CapiReadBinary(H* h, const char* pszFunc, unsigned int uFlags, void* pOut, std::size_t nSize,
                   std::size_t* pnLen, Call call) {
    CapiSetSize(pnLen, 0);
    const int bDecrypt = (uFlags & ROVODIVUR_VALUE_SECRET) ? 1 : 0;
    const int bBase64 = (uFlags & ROVODIVUR_VALUE_BASE64) ? 1 : 0;
    const CapiArg arg = CapiRequire(CapiBinaryFlagsOK(uFlags), ROVODIVUR_E_ARGUMENT,
                                    "binary flags: SECRET and BASE64");
    return CapiGetBytes(h, pszFunc, arg, pOut, nSize, pnLen,
                        [&](unsigned char* p, unsigned short n, unsigned short& wLen) {
                            return call(h->Object(), p, n, &wLen, bDecrypt, bBase64) != 0;
                        });
}

// A typed value in the platform's long.
inline bool CapiFitsLong(std::int64_t n) {
    return n >= static_cast<std::int64_t>(LONG_MIN) && n <= static_cast<std::int64_t>(LONG_MAX);
}

// The fatal and common codes of a message or package.
template <class H>
int CapiErrors(const H* h, const char* pszFunc, uint32_t* pdwFatal, uint32_t* pdwCommon) {
    const int s = CapiCheck(h, H::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    if (pdwFatal) *pdwFatal = static_cast<uint32_t>(h->Object().FatalError());
    if (pdwCommon) *pdwCommon = static_cast<uint32_t>(h->Object().CommonError());
    return ROVODIVUR_OK;
}

// A message or package handle bound to dictionary hDict (required when bNeedDict) and cache
// hCache (optional).
template <class H, class D, class C>
int CapiCreateMessage(H** ppOut, const char* pszFunc, D* hDict, bool bNeedDict, C* hCache) {
    if (ppOut) *ppOut = nullptr;
    int s = (hDict || bNeedDict) ? CapiCheck(hDict, D::kKind, pszFunc) : ROVODIVUR_OK;
    if (s == ROVODIVUR_OK && hCache) s = CapiCheck(hCache, C::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiCreate(ppOut, pszFunc, hDict ? &hDict->dict : nullptr,
                      hCache ? &hCache->cache : nullptr);
}

// The arguments of a return line or summary and the most it adds.
inline CapiArg CapiReturnArg(std::int64_t nRetNo, std::int64_t nTotal, const char* pszCookies,
                             std::size_t nCookiesLen, const void* pAttach, std::size_t nAttachLen) {
    return CapiFirst(
        {CapiRequire(CapiFitsLong(nRetNo) && CapiFitsLong(nTotal), ROVODIVUR_E_ARGUMENT,
                     "number beyond the range of long"),
         CapiRequire(CapiRegionOK(pszCookies, pszCookies ? nCookiesLen : 0) &&
                         nCookiesLen <= static_cast<std::size_t>(LONG_MAX),
                     ROVODIVUR_E_ARGUMENT, "cookie length out of range"),
         CapiRequire(CapiRegionOK(pAttach, pAttach ? nAttachLen : 0) && nAttachLen <= kCapiMaxValue,
                     ROVODIVUR_E_ARGUMENT, "attachment longer than 65535 bytes")});
}
inline std::size_t CapiReturnRoom(const char* pszErrmsg, std::size_t nCookiesLen,
                                  const char* pszNextPageId, std::size_t nAttachLen) {
    return CapiHeaderRoom(0) + CapiValueRoom(pszErrmsg ? std::strlen(pszErrmsg) : 0) +
           CapiValueRoom(nCookiesLen) +
           CapiValueRoom(pszNextPageId ? std::strlen(pszNextPageId) : 0) + CapiValueRoom(nAttachLen);
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIMESSAGEOPS_H

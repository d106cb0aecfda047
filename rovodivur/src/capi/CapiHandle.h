// What every handle of the C interface shares: the kind tag checked on every call, the last
// error of the handle (and of the calling thread, for calls refused before a handle is known),
// the checks of pointers and sizes, and the guard that keeps exceptions inside.
//
// A handle is a library object whose first bytes are its kind tag; a handle is refused when
// the tag at the address it names is not that of the expected kind, so a dictionary passed as
// a message, or a handle already destroyed (its tag is cleared first), is never used.
#ifndef ROVODIVUR_CAPI_CAPIHANDLE_H
#define ROVODIVUR_CAPI_CAPIHANDLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ROVodiVurC.h"
#include "util/Alloc.h"
#include "util/Attributes.h"

namespace rovodivur {

// Kind tags: four letters each, so that a stray pointer rarely carries one.
enum CapiKind : std::uint32_t {
    kCapiDead = 0,
    kCapiDict = 0x44564452u,     // "RDVD"
    kCapiIXDict = 0x58494452u,   // "RDIX"
    kCapiMsg = 0x47534D52u,      // "RMSG"
    kCapiPkg = 0x474B5052u,      // "RPKG"
    kCapiCache = 0x48434352u,    // "RCCH"
    kCapiCookies = 0x4B4F4352u,  // "RCOK"
};

// The last failure of a handle or thread.
struct CapiError {
    int nStatus = ROVODIVUR_OK;
    std::int64_t nOffset = -1;
    char szText[256] = "";
};

struct CapiHandle {
    explicit CapiHandle(CapiKind kind) : m_uKind(kind) {}
    ~CapiHandle() { m_uKind = kCapiDead; }
    CapiHandle(const CapiHandle&) = delete;
    CapiHandle& operator=(const CapiHandle&) = delete;

    std::uint32_t m_uKind;
    // Beside the tag, so that a call's checks of kind and state are one compare of the two
    // (CapiTagAt): for a message or package, how it is bound (CapiBoundState); 0 for others.
    std::uint32_t m_uState = 0;
    // Written by calls on a const handle too: the error is not part of the object's value.
    mutable CapiError m_error;
};
static_assert(offsetof(CapiHandle, m_uState) == sizeof(std::uint32_t),
              "the state word follows the kind tag");

// The calling thread's record of handle-less failures.
CapiError& CapiThreadError();

// Failures are the rare path: kept out of line, so that a call that succeeds runs only the
// checks and the class.
// Records a failure of function pszFunc ("ROVodiVurMsgAddText") and returns nStatus.
ROVODIVUR_COLD int CapiFail(CapiError& error, int nStatus, const char* pszFunc,
                            const char* pszWhat, std::int64_t nOffset = -1);
// The same, describing the fatal and common codes of a message object.
ROVODIVUR_COLD int CapiFailMessage(CapiError& error, int nStatus, const char* pszFunc,
                                   const char* pszWhat, unsigned long dwFatal,
                                   unsigned long dwCommon);
// The same on the error of handle h: a hot call then keeps only the handle at hand for its
// failures, not a second pointer to its error beside it (a register the inlined class code is
// better given).
ROVODIVUR_COLD int CapiFail(const CapiHandle& h, int nStatus, const char* pszFunc,
                            const char* pszWhat, std::int64_t nOffset = -1);
ROVODIVUR_COLD int CapiFailMessage(const CapiHandle& h, int nStatus, const char* pszFunc,
                                   const char* pszWhat, unsigned long dwFatal,
                                   unsigned long dwCommon);

// The calls a caller makes per value and per line (value writes and reads, line ends, the
// move to the next line) are built with the class code they call inlined into them: the
// checks are a few instructions, but the calls out of the C function into the class's writer
// or reader, which the class's own callers get inlined, would otherwise cost as much again.
#define ROVODIVUR_CAPI_HOT ROVODIVUR_FLATTEN

// The kind tag at an address (a copy of its first bytes: the address may hold any kind).
inline std::uint32_t CapiKindAt(const void* p) {
    std::uint32_t k;
    std::memcpy(&k, p, sizeof k);
    return k;
}

// The kind tag and the state word of a handle as one word (every handle starts with both).
constexpr std::uint64_t CapiTag(std::uint32_t uKind, std::uint32_t uState) {
    return static_cast<std::uint64_t>(uKind) | (static_cast<std::uint64_t>(uState) << 32);
}
inline std::uint64_t CapiTagAt(const void* p) {
    std::uint32_t w[2];
    std::memcpy(w, p, sizeof w);
    return CapiTag(w[0], w[1]);
}

// OK, or the refusal of a null or foreign handle recorded for the thread.
inline int CapiCheck(const void* h, CapiKind kind, const char* pszFunc) {
    if (!h) return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, pszFunc, "null handle");
    if (CapiKindAt(h) != kind)
        return CapiFail(CapiThreadError(), ROVODIVUR_E_HANDLE, pszFunc,
                        "handle of another kind, or destroyed");
    return ROVODIVUR_OK;
}

// A region of nLen bytes at p that can be real: not null unless empty, not wrapping around.
inline bool CapiRegionOK(const void* p, std::size_t nLen) {
    if (!p) return nLen == 0;
    return reinterpret_cast<std::uintptr_t>(p) + nLen >= reinterpret_cast<std::uintptr_t>(p);
}

// Sizes the classes hold in an unsigned long (32 bits on Windows).
inline bool CapiFitsULong(std::size_t n) {
    return static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(~0ul);
}

// Values are read and written with 16-bit lengths.
constexpr std::size_t kCapiMaxValue = 0xFFFF;
inline unsigned short CapiClampValueSize(std::size_t n) {
    return static_cast<unsigned short>(n < kCapiMaxValue ? n : kCapiMaxValue);
}

// Runs f, keeping any exception inside the library as a status. The library allocates
// without throwing, so only memory running out in the C++ runtime can throw here. (Caught
// without naming its type: a typed catch would put the runtime's type information into the
// DLL's export table.)
template <class F>
int CapiGuard(CapiError& error, const char* pszFunc, F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return CapiFail(error, ROVODIVUR_E_NO_MEMORY, pszFunc, "exception (out of memory)");
    }
}

// The same for a call on handle h, which records the failure (only the handle at hand, as
// for CapiFail on a handle).
template <class F>
int CapiGuard(const CapiHandle& h, const char* pszFunc, F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return CapiFail(h, ROVODIVUR_E_NO_MEMORY, pszFunc, "exception (out of memory)");
    }
}

// Creates a handle of type H into *ppOut (H(args...) must not throw past the guard).
template <class H, class... Args>
int CapiCreate(H** ppOut, const char* pszFunc, Args&&... args) noexcept {
    if (!ppOut) return CapiFail(CapiThreadError(), ROVODIVUR_E_NULL, pszFunc, "null output");
    *ppOut = nullptr;
    return CapiGuard(CapiThreadError(), pszFunc, [&] {
        H* h = RvNew<H>(std::forward<Args>(args)...);
        if (!h) return CapiFail(CapiThreadError(), ROVODIVUR_E_NO_MEMORY, pszFunc, "out of memory");
        *ppOut = h;
        return ROVODIVUR_OK;
    });
}

// Destroys a handle of kind H::kKind; null is accepted.
template <class H>
int CapiDestroy(H* h, const char* pszFunc) noexcept {
    if (!h) return ROVODIVUR_OK;
    const int s = CapiCheck(h, H::kKind, pszFunc);
    if (s != ROVODIVUR_OK) return s;
    return CapiGuard(CapiThreadError(), pszFunc, [&] {
        RvDelete(h);
        return ROVODIVUR_OK;
    });
}

// Output helpers: the needed size reported whatever the outcome.
inline void CapiSetSize(std::size_t* pn, std::size_t n) {
    if (pn) *pn = n;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIHANDLE_H

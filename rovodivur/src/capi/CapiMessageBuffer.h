// The buffer side of a message or package handle, the same for both generations: what the
// object is bound to (a caller buffer, a library-owned buffer, a nested message's copy), the
// growth of a library-owned buffer being written, and the scratch area in which a value is
// read again when the caller's buffer was too small to learn its size.
//
// Growth: the classes write into a fixed buffer and refuse (fatal error 1) what does not fit.
// Before each write into a growing buffer the handle makes room for the most that the call can
// add (CapiRoom.h), moving the text into a larger buffer when needed; the class thus never
// finds the buffer full, and a bound that were too small would only give the class's own
// refusal.
#ifndef ROVODIVUR_CAPI_CAPIMESSAGEBUFFER_H
#define ROVODIVUR_CAPI_CAPIMESSAGEBUFFER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/Alloc.h"

namespace rovodivur {

enum class CapiBinding {
    kNone,     // nothing bound yet
    kCaller,   // the caller's buffer
    kOwned,    // received bytes copied into the owned storage
    kGrowing,  // a text written into the owned storage, which grows
    kNested,   // a nested message's copy, allocated by the class
};

// The state word of a message or package handle (CapiHandle::m_uState), kept by
// CapiSetBinding: whether it is bound, and whether a write must first make room. The calls
// made per value compare it together with the kind tag, and only another state takes the
// exact checks.
enum CapiBoundState : std::uint32_t {
    kCapiUnbound = 0,
    kCapiBound = 1,         // a fixed buffer: the caller's, received bytes, a nested copy
    kCapiBoundGrowing = 2,  // the growing owned storage
};

// The first size of a growing buffer when the caller names none.
constexpr std::size_t kCapiDefaultBufferSize = 4096;
// The classes keep lengths in an unsigned long and values in 16 bits; a growing buffer stops
// below both limits of a 32-bit long.
constexpr std::size_t kCapiMaxBufferSize = 0x7FFFFFFFu;

class CapiMessageBuffer {
public:
    CapiMessageBuffer() = default;
    CapiMessageBuffer(const CapiMessageBuffer&) = delete;
    CapiMessageBuffer& operator=(const CapiMessageBuffer&) = delete;
    ~CapiMessageBuffer() {
        RvFree(m_pOwned);
        RvFree(m_pScratch);
    }

    CapiBinding Binding() const { return m_binding; }
    void SetBinding(CapiBinding binding) { m_binding = binding; }
    unsigned char* Owned() const { return m_pOwned; }
    std::size_t OwnedSize() const { return m_nOwned; }

    // At least n bytes of owned storage, its content kept; false without memory.
    bool Reserve(std::size_t n) {
        if (n <= m_nOwned) return true;
        void* p = RvRealloc(m_pOwned, n);
        if (!p) return false;
        m_pOwned = static_cast<unsigned char*>(p);
        m_nOwned = n;
        return true;
    }
    // Owned storage of n bytes (at least 1) holding a copy of pBytes.
    bool Assign(const void* pBytes, std::size_t n) {
        if (!Reserve(n ? n : 1)) return false;
        if (n) std::memcpy(m_pOwned, pBytes, n);
        return true;
    }
    // A 64 KiB area for values read again; null without memory.
    unsigned char* Scratch() const {
        if (!m_pScratch) m_pScratch = static_cast<unsigned char*>(RvMalloc(kScratchSize));
        return m_pScratch;
    }
    static constexpr unsigned short kScratchSize = 0xFFFF;

    // Makes room for nAdd more bytes behind the nUsed used of the object's buffer when it is
    // a growing one, moving the object (MoveToBuffer) into the larger storage. False when the
    // storage cannot grow; a buffer that is not growing is left to the class.
    template <class Obj>
    bool EnsureRoom(Obj& obj, std::size_t nUsed, std::size_t nAdd) {
        if (m_binding != CapiBinding::kGrowing) return true;
        // The classes keep the NUL and one spare byte free.
        const std::size_t nNeed = nUsed + nAdd + 2;
        if (nNeed <= m_nOwned) return true;
        if (nNeed > kCapiMaxBufferSize) return false;
        std::size_t nNew = m_nOwned > kCapiMaxBufferSize / 2 ? kCapiMaxBufferSize : 2 * m_nOwned;
        if (nNew < nNeed) nNew = nNeed;
        if (!Reserve(nNew)) return false;
        obj.MoveToBuffer(m_pOwned, static_cast<unsigned long>(m_nOwned));
        return true;
    }

private:
    CapiBinding m_binding = CapiBinding::kNone;
    unsigned char* m_pOwned = nullptr;
    std::size_t m_nOwned = 0;
    // Allocated by the first read that needs it, on a const handle too.
    mutable unsigned char* m_pScratch = nullptr;
};

// Binds handle h (a message or package) as binding says, its state word with it.
template <class H>
void CapiSetBinding(H& h, CapiBinding binding) {
    h.buffer.SetBinding(binding);
    h.m_uState = binding == CapiBinding::kNone      ? kCapiUnbound
                 : binding == CapiBinding::kGrowing ? kCapiBoundGrowing
                                                    : kCapiBound;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_CAPI_CAPIMESSAGEBUFFER_H

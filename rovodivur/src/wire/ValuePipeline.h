// The value pipeline of both message generations: how one value becomes the text stored
// between two separators and back. Writing runs, each when the call asks for it, code-page
// conversion (user -> data code page), Blowfish encryption inside the length-prefixed frame,
// Base64, and always the escape codec; reading runs the reverse in the reverse order.
// CZuVezaon passes the legacy field-cipher context, CIXCommon the IX one.
//
//   PrepareValue   the optional stages before escaping; the result stays in a PreparedValue
//                  (the caller then escapes it where it wants, e.g. straight into its buffer)
//   EncodeValue    PrepareValue, then escaping into the caller's area
//   DecodeValue    the whole reverse pipeline into the caller's area (a longer value is cut)
//   ConvertValueCodePage  the code-page pair rule applied in place
//   CheckCipherStage      whether the encryption stage can run at all
//
// Encoding reports a fatal error code (0 = success): kFatalWorkArea when a working area cannot
// be had or a value exceeds a 16-bit working limit, kFatalEncrypt, kFatalBase64, kFatalEscape,
// kFatalException for an exception caught inside. Decoding reports only success or failure:
// any byte sequence is a valid input, and a malformed one is simply not a value.
//
// Working areas are sized from the value. Values up to a few kilobytes are processed in
// fixed areas on the stack (about 16 KB at most per call); larger ones use the heap.
#ifndef ROVODIVUR_WIRE_VALUEPIPELINE_H
#define ROVODIVUR_WIRE_VALUEPIPELINE_H

#include <cstddef>
#include <cstring>

#include "util/Alloc.h"

namespace rovodivur {

class CBlowFish;

// The optional stages a call asks for. maxBase64Input (0: none) refuses, with kFatalWorkArea,
// a value that would be longer than that before its Base64 step.
struct ValueStages {
    bool bCodePage;
    bool bEncrypt;
    bool bBase64;
    std::size_t maxBase64Input;
};

// The dictionary's code pages; pass null when no dictionary is bound (no conversion).
struct ValueCodePages {
    unsigned int uData;
    unsigned int uUser;
};

// The 16-bit working limits: a converted value needs n + 10 bytes, an encryption frame
// ((n + 9) / 8) * 8.
constexpr std::size_t kMaxCodePageValueLen = 65525;
constexpr std::size_t kMaxEncryptValueLen = 65526;

// Storage for one value's working area: kInline bytes in the object, the heap beyond.
template <std::size_t kInline>
class WorkArea {
public:
    WorkArea() : m_pHeap(nullptr) {}
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    // An area of at least n bytes, valid until the next Get or the object's end; null when
    // the heap cannot provide it.
    unsigned char* Get(std::size_t n);

private:
    unsigned char m_inline[kInline];
    unsigned char* m_pHeap;
};

// The result of PrepareValue: the caller's bytes when no stage ran, else a working area.
class PreparedValue {
public:
    PreparedValue() : m_pData(nullptr), m_nLen(0) {}
    PreparedValue(const PreparedValue&) = delete;
    PreparedValue& operator=(const PreparedValue&) = delete;

    const unsigned char* Data() const { return m_pData; }
    std::size_t Length() const { return m_nLen; }

private:
    friend unsigned long PrepareValue(const unsigned char*, std::size_t, const ValueStages&,
                                      const ValueCodePages*, const CBlowFish&, PreparedValue&);
    const unsigned char* m_pData;
    std::size_t m_nLen;
    WorkArea<4096> m_codePage;
    WorkArea<4096> m_frame;
    WorkArea<8192> m_base64;
};

unsigned long PrepareValue(const unsigned char* pData, std::size_t nLen, const ValueStages& stages,
                           const ValueCodePages* pCodePages, const CBlowFish& cipher,
                           PreparedValue& out);

// The length of the caller's text value, at most nLimit, by the C library's strnlen: it takes
// a vector of bytes per step, where a loop of ours, which may not read past the text's NUL,
// would have to stop at every byte.
inline std::size_t TextValueLength(const char* psz, std::size_t nLimit) {
    return strnlen(psz, nLimit);
}

// True when no stage before escaping changes the nLen bytes at pData, so that PrepareValue
// would hand them back as they are: the common plain value (a short ASCII one also under a
// converting pair), escaped straight to its place.
bool RunsNoStage(const ValueStages& stages, const unsigned char* pData, std::size_t nLen,
                 const ValueCodePages* pCodePages);

// Escapes the prepared value into pszOut (outSize bytes, NUL-terminated); outLen is the
// escaped length. kFatalEscape when it does not fit.
unsigned long EncodeValue(const unsigned char* pData, std::size_t nLen, const ValueStages& stages,
                          const ValueCodePages* pCodePages, const CBlowFish& cipher, char* pszOut,
                          std::size_t outSize, std::size_t& outLen);

// kFatalEncrypt when the value is to be encrypted and the cipher has no key, else kFatalNone.
// A missing key is the only way the encryption stage fails (its frame is always whole
// blocks), so a writer that asks this before it changes its buffer records the same error
// the stage would, and a secret value refused for want of a key leaves nothing behind.
unsigned long CheckCipherStage(bool bEncrypt, const CBlowFish& cipher);

// Decodes nTextLen bytes of escaped text into pOut: at most outSize bytes (no NUL), outLen
// their count. False for an invalid escape, malformed Base64, a ciphertext that is empty or
// not whole blocks, a frame whose length prefix exceeds it, or no working area.
bool DecodeValue(const char* pszText, std::size_t nTextLen, const ValueStages& stages,
                 const ValueCodePages* pCodePages, const CBlowFish& cipher, unsigned char* pOut,
                 std::size_t outSize, std::size_t& outLen);

// Converts nLen bytes of pBuf (capacity nSize) in place between the data and the user code
// page (bToUser: data -> user), only for the pairs 936/950 and 950/936; returns the new
// length, nLen unchanged when no conversion applies or pCodePages is null.
long ConvertValueCodePage(char* pBuf, long nLen, long nSize, const ValueCodePages* pCodePages,
                          int bToUser);

template <std::size_t kInline>
WorkArea<kInline>::~WorkArea() {
    if (m_pHeap) RvFree(m_pHeap);
}

template <std::size_t kInline>
unsigned char* WorkArea<kInline>::Get(std::size_t n) {
    if (n <= kInline) return m_inline;
    RvFree(m_pHeap);
    m_pHeap = static_cast<unsigned char*>(RvMalloc(n));
    return m_pHeap;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_VALUEPIPELINE_H

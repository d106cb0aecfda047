// GBK/Big5 conversion by table walk. Each direction has one table, unpacked on first use
// from the data compiled into the library (CodePageTable.h).
#include "codecs/CodePage.h"

#include <cstdint>
#include <cstring>

#include "codecs/CodePageTable.h"
#include "codecs/CodePageTableData.h"
#include "util/Alloc.h"

namespace rovodivur {

namespace {

enum class ChineseConversion {
    kGbkToBig5,  // code page 936 to 950, simplified characters made traditional
    kBig5ToGbk,  // code page 950 to 936, traditional characters made simplified
};

// Work areas up to this size live on the stack.
constexpr int kStackWorkSize = 4096;

CodePageTable g_gbkToBig5;
CodePageTable g_big5ToGbk;

bool Unpacked(const uint16_t* pWords, std::size_t nWords, CodePageTable& t) {
    // The data is the library's own; a table that does not unpack is a build fault, and
    // leaves every character "?" rather than anything half-built.
    if (UnpackCodePageTable(pWords, nWords, t)) return true;
    for (std::size_t i = 0; i < kCodePageTableEntries; ++i) CodePageTableEntry(t, i) = kUnmappable;
    return false;
}

const CodePageTable& Table(ChineseConversion conversion) {
    // Function-local statics: unpacked once, and other threads wait until it is done.
    if (conversion == ChineseConversion::kGbkToBig5) {
        static const bool unpacked = Unpacked(kGbkToBig5Packed, kGbkToBig5PackedWords, g_gbkToBig5);
        (void)unpacked;
        return g_gbkToBig5;
    }
    static const bool unpacked = Unpacked(kBig5ToGbkPacked, kBig5ToGbkPackedWords, g_big5ToGbk);
    (void)unpacked;
    return g_big5ToGbk;
}

enum class Walk { kDone, kNoRoom, kWouldOvertake };

bool MapsAsciiToItself(const CodePageTable& t) {
    for (unsigned b = 0; b < 0x80; ++b)
        if (t.single[b] != b) return false;
    return true;
}

// Whether the table keeps every ASCII byte as it is; looked at once per table.
bool KeepsAscii(const CodePageTable& t) {
    if (&t == &g_gbkToBig5) {
        static const bool keeps = MapsAsciiToItself(t);
        return keeps;
    }
    static const bool keeps = MapsAsciiToItself(t);
    return keeps;
}

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Converts src[in..n) to dst[out..size), advancing in and out. In place (dst == src), the
// walk stops before a character whose output would overwrite source bytes not yet read.
// Where the table keeps ASCII, runs of it are copied eight bytes at a time without looking
// at the table: byte for byte, so in place the output never passes the input.
Walk WalkTable(const CodePageTable& t, const unsigned char* src, std::size_t n,
               std::size_t& inPos, unsigned char* dst, std::size_t size, std::size_t& outPos,
               bool inPlace) {
    // The positions live in registers while the walk stores bytes, and are handed back once.
    std::size_t in = inPos;
    std::size_t out = outPos;
    Walk w = Walk::kDone;
    const bool bAscii = KeepsAscii(t);
    while (in < n) {
        if (bAscii) {
            while (n - in >= 8 && size - out >= 8) {
                uint64_t word;
                std::memcpy(&word, src + in, sizeof word);
                if (word & kHighBits) break;
                std::memcpy(dst + out, &word, sizeof word);
                in += 8;
                out += 8;
            }
            if (in == n) break;
            if (src[in] < 0x80) {
                if (size - out < 1) {
                    w = Walk::kNoRoom;
                    break;
                }
                dst[out++] = src[in++];
                continue;
            }
        }
        const unsigned char b = src[in];
        uint16_t v = t.single[b];
        std::size_t used = 1;
        if (v == kLeadByte) {
            v = kUnmappable;  // also for a lead byte that ends the text
            if (n - in >= 2) {
                const uint16_t pair = t.pair[b - kFirstLead][src[in + 1]];
                if (pair != kNotAPair) {
                    v = pair;
                    used = 2;
                }
            }
        }
        const std::size_t produced = v > 0xFF ? 2 : 1;
        if (size - out < produced) {
            w = Walk::kNoRoom;
            break;
        }
        if (inPlace && out + produced > in + used) {
            w = Walk::kWouldOvertake;
            break;
        }
        if (produced == 2) {
            dst[out] = static_cast<unsigned char>(v >> 8);
            dst[out + 1] = static_cast<unsigned char>(v);
        } else {
            dst[out] = static_cast<unsigned char>(v);
        }
        out += produced;
        in += used;
    }
    inPos = in;
    outPos = out;
    return w;
}

// ConvertBytes' result when the work buffer of an in-place conversion cannot be had.
constexpr std::size_t kNoWorkBuffer = static_cast<std::size_t>(-1);

// The converted length of src[0..n) in dst (size bytes), 0 when it does not fit, or
// kNoWorkBuffer.
std::size_t ConvertBytes(const CodePageTable& t, const unsigned char* src, std::size_t n,
                         unsigned char* dst, std::size_t size) {
    std::size_t in = 0;
    std::size_t out = 0;
    const Walk w = WalkTable(t, src, n, in, dst, size, out, src == dst);
    if (w == Walk::kDone) return out;
    if (w == Walk::kNoRoom) return 0;

    // In place, the rest grows past its own bytes: convert it aside, then copy it behind.
    const std::size_t room = size - out;
    const std::size_t restMax = 2 * (n - in) < room ? 2 * (n - in) : room;
    unsigned char stackWork[kStackWorkSize];
    unsigned char* work = stackWork;
    if (restMax > sizeof(stackWork)) {
        work = static_cast<unsigned char*>(RvMalloc(restMax));
        if (!work) return kNoWorkBuffer;
    }
    std::size_t restOut = 0;
    const bool fits = WalkTable(t, src, n, in, work, restMax, restOut, false) == Walk::kDone;
    if (fits) std::memcpy(dst + out, work, restOut);
    if (work != stackWork) RvFree(work);
    return fits ? out + restOut : 0;
}

// The converters' steps once the source length n is known: the table walk and the
// termination. `terminated` tells that the caller gave a NUL-terminated source. A missing
// work buffer gives the empty result, and sets *pbNoWorkBuffer when given.
int ConvertKnownLength(ChineseConversion conversion, const unsigned char* src, std::size_t n,
                       bool terminated, unsigned char* dst, std::size_t size,
                       bool* pbNoWorkBuffer = nullptr) {
    std::size_t r = ConvertBytes(Table(conversion), src, n, dst, size);
    if (r == kNoWorkBuffer) {
        if (pbNoWorkBuffer) *pbNoWorkBuffer = true;
        r = 0;
    }
    if (terminated) {
        if (r > size - 1) r = size - 1;
        dst[r] = '\0';
    } else if (r < size) {
        dst[r] = '\0';
    }
    return static_cast<int>(r);
}

int Convert(ChineseConversion conversion, const char* pszSrc, int nSrcLen, char* pszDst,
            int nDstSize, bool* pbNoWorkBuffer = nullptr) {
    if (!pszDst || nDstSize == 0) return 0;
    const bool terminated = nSrcLen == -1;
    // A negative size is the source's size; with an empty or unusable source that is
    // nothing, so the destination is not touched then.
    if (!terminated && pszDst != pszSrc && (nDstSize > 0 || nSrcLen > 0)) pszDst[0] = '\0';
    if (!pszSrc || nSrcLen == 0 || nSrcLen < -1) return 0;

    const std::size_t n = terminated ? std::strlen(pszSrc) : static_cast<std::size_t>(nSrcLen);
    if (n >= static_cast<std::size_t>(INT32_MAX)) return 0;  // its result could not be told
    const std::size_t size =
        nDstSize > 0 ? static_cast<std::size_t>(nDstSize) : n + (terminated ? 1 : 0);
    return ConvertKnownLength(conversion, reinterpret_cast<const unsigned char*>(pszSrc), n,
                              terminated, reinterpret_cast<unsigned char*>(pszDst), size,
                              pbNoWorkBuffer);
}

// The pair rule: the direction of the conversion, or false when the pair does not convert.
bool PairRule(unsigned int uData, unsigned int uUser, int bToUser, ChineseConversion& conversion) {
    const bool gbkData = uData == kGbkCodePage && uUser == kBig5CodePage;
    const bool big5Data = uData == kBig5CodePage && uUser == kGbkCodePage;
    if (!gbkData && !big5Data) return false;
    // Toward the user from GBK data, or toward the data from a GBK user: GBK to Big5.
    conversion =
        (gbkData == (bToUser != 0)) ? ChineseConversion::kGbkToBig5 : ChineseConversion::kBig5ToGbk;
    return true;
}

}  // namespace

int ConvertGBToBig5(const char* pszSrc, int nSrcLen, char* pszDst, int nDstSize) {
    return Convert(ChineseConversion::kGbkToBig5, pszSrc, nSrcLen, pszDst, nDstSize);
}

int ConvertBig5ToGB(const char* pszSrc, int nSrcLen, char* pszDst, int nDstSize) {
    return Convert(ChineseConversion::kBig5ToGbk, pszSrc, nSrcLen, pszDst, nDstSize);
}

CodePageConverter SelectCodePageConverter(unsigned int uData, unsigned int uUser, int bToUser) {
    ChineseConversion conversion;
    if (!PairRule(uData, uUser, bToUser, conversion)) return nullptr;
    return conversion == ChineseConversion::kGbkToBig5 ? &ConvertGBToBig5 : &ConvertBig5ToGB;
}

bool CodePagePairKeepsAscii(unsigned int uData, unsigned int uUser, int bToUser) {
    ChineseConversion conversion;
    if (!PairRule(uData, uUser, bToUser, conversion)) return true;
    // Asked for every short value of a converting pair: both answers are kept.
    static const bool gbkKeeps = KeepsAscii(Table(ChineseConversion::kGbkToBig5));
    static const bool big5Keeps = KeepsAscii(Table(ChineseConversion::kBig5ToGbk));
    return conversion == ChineseConversion::kGbkToBig5 ? gbkKeeps : big5Keeps;
}

int ConvertInPlaceByPairRule(char* pBuf, int nLen, int nSize, unsigned int uData,
                             unsigned int uUser, int bToUser) {
    ChineseConversion conversion;
    if (!PairRule(uData, uUser, bToUser, conversion)) return nLen;
    bool bNoWorkBuffer = false;
    const int r = Convert(conversion, pBuf, nLen, pBuf, nSize, &bNoWorkBuffer);
    return bNoWorkBuffer ? kConvertNoWorkBuffer : r;
}

void ConvertFieldCodePage(char* pszText, int nSize, unsigned int uData, unsigned int uUser,
                          int bToUser) {
    ChineseConversion conversion;
    if (!PairRule(uData, uUser, bToUser, conversion) || !pszText || nSize <= 0) return;
    unsigned char stackWork[kStackWorkSize];
    unsigned char* work = stackWork;
    const std::size_t size = static_cast<std::size_t>(nSize);
    if (size > sizeof(stackWork)) {
        work = static_cast<unsigned char*>(RvMalloc(size));
        if (!work) return;
    }
    // The field's own text: it never extends past the field, even without a NUL.
    const std::size_t len = strnlen(pszText, size);
    const int r = ConvertKnownLength(conversion, reinterpret_cast<unsigned char*>(pszText), len,
                                     true, work, size);
    // The result is cut to leave room for the NUL, so it always fits back.
    std::memcpy(pszText, work, static_cast<std::size_t>(r));
    pszText[r] = '\0';
    if (work != stackWork) RvFree(work);
}

}  // namespace rovodivur

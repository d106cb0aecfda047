// Escape and 4X codecs. The escape loops scan 16 or 64 bytes at a time for bytes that need an
// escape (or, when decoding, for backslashes) and copy clean runs whole, because almost every
// value written or read by the message classes passes through here.
#include "codecs/Escape.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rovodivur {

namespace {

constexpr unsigned char kNoEscape = 0xFF;

// Byte -> escape letter, and escape letter -> byte (kNoEscape: copied / invalid letter).
unsigned char g_escapeEncode[256];
unsigned char g_escapeDecode[256];

// The letters for 0x00..0x0F. 0x08 is the digit 8 and 0x0B the letter b, as peers expect.
constexpr char kControlLetters[17] = "012345678tnbcref";
constexpr unsigned char kSeparatorByte = '|';
constexpr unsigned char kSeparatorLetter = 's';

constexpr std::size_t kChunk = 16;
// Clean text is copied in blocks of this many bytes while no byte of a block needs work:
// 128 with AVX2, then 64 with SSE2 for what is left.
constexpr std::size_t kBlock = 64;
constexpr std::size_t kWideBlock = 128;

#if defined(__SSE2__)
typedef __m128i Chunk;

// Bit i set when byte i of the chunk needs an escape: below 0x10, backslash or separator.
inline unsigned EscapableMask(Chunk v) {
    const __m128i control =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xF0))), _mm_setzero_si128());
    const __m128i mark = _mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)));
    const __m128i separator = _mm_cmpeq_epi8(v, _mm_set1_epi8(char(kSeparatorByte)));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(mark, separator))));
}

inline unsigned BackslashMask(Chunk v) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(kEscapeMark)))));
}

inline Chunk LoadChunk(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void StoreChunk(unsigned char* p, Chunk v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#else
// A 32-bit x86 build without SSE2 looks at a chunk byte by byte.
struct Chunk {
    unsigned char b[kChunk];
};

inline unsigned EscapableMask(Chunk v) {
    unsigned mask = 0;
    for (std::size_t i = 0; i < kChunk; ++i)
        if (g_escapeEncode[v.b[i]] != kNoEscape) mask |= 1u << i;
    return mask;
}

inline unsigned BackslashMask(Chunk v) {
    unsigned mask = 0;
    for (std::size_t i = 0; i < kChunk; ++i)
        if (v.b[i] == kEscapeMark) mask |= 1u << i;
    return mask;
}

inline Chunk LoadChunk(const unsigned char* p) {
    Chunk v;
    std::memcpy(v.b, p, kChunk);
    return v;
}

inline void StoreChunk(unsigned char* p, Chunk v) { std::memcpy(p, v.b, kChunk); }
#endif

// Block copiers: copy whole blocks from src + done to dst + done while a block
// has no marked byte and the input and the room hold a whole block; return the new done.
typedef std::size_t (*BlockCopier)(const unsigned char* src, std::size_t srcLeft,
                                   unsigned char* dst, std::size_t dstLeft, std::size_t done);

template <unsigned (*Mask)(Chunk)>
std::size_t CopyCleanBlocksSse2(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                                std::size_t dstLeft, std::size_t done) {
    while (srcLeft - done >= kBlock && dstLeft - done >= kBlock) {
        const Chunk a = LoadChunk(src + done), b = LoadChunk(src + done + 16),
                      c = LoadChunk(src + done + 32), d = LoadChunk(src + done + 48);
        if ((Mask(a) | Mask(b) | Mask(c) | Mask(d)) != 0) break;
        StoreChunk(dst + done, a);
        StoreChunk(dst + done + 16, b);
        StoreChunk(dst + done + 32, c);
        StoreChunk(dst + done + 48, d);
        done += kBlock;
    }
    return done;
}

#if defined(__SSE2__)
constexpr std::size_t kWideVectors = kWideBlock / 32;

// True when no byte of the block needs an escape. Bytes below 0x10 show in the block's
// smallest byte; the backslash and the separator differ only in bit 0x20, so one compare
// finds both.
static_assert((kEscapeMark | 0x20) == kSeparatorByte, "one compare finds both marks");
__attribute__((target("avx2"))) inline bool NothingToEscape(const __m256i (&v)[kWideVectors]) {
    __m256i smallest = v[0];
    __m256i marks = _mm256_setzero_si256();
    for (std::size_t k = 0; k < kWideVectors; ++k) {
        smallest = _mm256_min_epu8(smallest, v[k]);
        marks =
            _mm256_or_si256(marks, _mm256_cmpeq_epi8(_mm256_or_si256(v[k], _mm256_set1_epi8(0x20)),
                                                     _mm256_set1_epi8(char(kSeparatorByte))));
    }
    const __m256i control =
        _mm256_cmpeq_epi8(_mm256_min_epu8(smallest, _mm256_set1_epi8(0x0F)), smallest);
    const __m256i marked = _mm256_or_si256(control, marks);
    return _mm256_testz_si256(marked, marked);
}

__attribute__((target("avx2"))) inline bool NoBackslash(const __m256i (&v)[kWideVectors]) {
    __m256i marks = _mm256_setzero_si256();
    for (std::size_t k = 0; k < kWideVectors; ++k) {
        marks =
            _mm256_or_si256(marks, _mm256_cmpeq_epi8(v[k], _mm256_set1_epi8(char(kEscapeMark))));
    }
    return _mm256_testz_si256(marks, marks);
}

template <bool (*Clean)(const __m256i (&)[kWideVectors])>
__attribute__((target("avx2"))) std::size_t CopyCleanBlocksAvx2(const unsigned char* src,
                                                                std::size_t srcLeft,
                                                                unsigned char* dst,
                                                                std::size_t dstLeft,
                                                                std::size_t done) {
    const std::size_t limit = srcLeft < dstLeft ? srcLeft : dstLeft;
    while (limit - done >= kWideBlock) {
        __m256i v[kWideVectors];
        for (std::size_t k = 0; k < kWideVectors; ++k) {
            v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + done + 32 * k));
        }
        if (!Clean(v)) break;
        for (std::size_t k = 0; k < kWideVectors; ++k) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + done + 32 * k), v[k]);
        }
        done += kWideBlock;
    }
    return done;
}

#endif

// The wide copiers, chosen at load (BuildEscapeTables) by what the processor offers: AVX2,
// or none (SSE2, which every x86-64 processor has, takes all blocks then).
std::size_t NoWideBlocks(const unsigned char*, std::size_t, unsigned char*, std::size_t,
                         std::size_t done) {
    return done;
}
BlockCopier g_copyUnescapedBlocks = &NoWideBlocks;
BlockCopier g_copyBackslashFreeBlocks = &NoWideBlocks;

// Copies the bytes in front of the first one that Mask marks and returns their number. It
// stops early (possibly at 0) where fewer than a chunk of input or of output room remain; the
// caller goes on byte by byte there. The output never runs ahead of the input and each chunk
// is loaded before it is stored, so src may equal dst.
//
// In front of a marked byte, the whole chunk is stored when at least wholeStoreLeft input
// bytes remain: the caller guarantees that its output then covers those 16 bytes anyway.
// That saves a copy of a variable length; otherwise only the clean bytes are written.
template <unsigned (*Mask)(Chunk)>
std::size_t CopyCleanRun(const unsigned char* src, std::size_t srcLeft, unsigned char* dst,
                         std::size_t dstLeft, BlockCopier copyBlocks, std::size_t wholeStoreLeft) {
    std::size_t done = 0;
    // Blocks are tried only after two clean chunks in a row: in text with frequent escapes
    // they would almost always fail.
    bool cleanBefore = false;
    while (srcLeft - done >= kChunk && dstLeft - done >= kChunk) {
        const Chunk v = LoadChunk(src + done);
        const unsigned mask = Mask(v);
        if (mask != 0) {
            const std::size_t run = static_cast<std::size_t>(__builtin_ctz(mask));
            if (srcLeft - done >= wholeStoreLeft) {
                StoreChunk(dst + done, v);
            } else {
                std::memmove(dst + done, src + done, run);
            }
            return done + run;
        }
        StoreChunk(dst + done, v);
        done += kChunk;
        if (cleanBefore) {
            done = copyBlocks(src, srcLeft, dst, dstLeft, done);
            done = CopyCleanBlocksSse2<Mask>(src, srcLeft, dst, dstLeft, done);
        }
        cleanBefore = !cleanBefore;
    }
    return done;
}

// Values shorter than a chunk are looked at as words of 4 or 8 bytes. Word(~0) / 255 has
// every byte 1.
template <class Word>
constexpr Word EveryByte(unsigned char b) {
    return static_cast<Word>(Word(~Word(0)) / 255 * b);
}

// Non-zero when some byte of v is zero.
template <class Word>
inline Word ZeroBytes(Word v) {
    return (v - EveryByte<Word>(1)) & ~v & EveryByte<Word>(0x80);
}

// Non-zero when some byte of v needs an escape: below 0x10 (the borrow test for "less than"),
// or the backslash or the separator (equal once bit 0x20 is set).
struct EscapableBytes {
    template <class Word>
    static Word In(Word v) {
        const Word control = (v - EveryByte<Word>(0x10)) & ~v & EveryByte<Word>(0x80);
        return control |
               ZeroBytes<Word>((v | EveryByte<Word>(0x20)) ^ EveryByte<Word>(kSeparatorByte));
    }
};

struct Backslashes {
    template <class Word>
    static Word In(Word v) {
        return ZeroBytes<Word>(v ^ EveryByte<Word>(kEscapeMark));
    }
};

// Copies a value of one to two words (overlapping when shorter) when neither holds a byte
// that Marked finds; both are loaded before either is stored, so dst may equal src.
template <class Word, class Marked>
inline bool CopyCleanWords(const unsigned char* src, std::size_t n, unsigned char* dst) {
    Word head;
    Word tail;
    std::memcpy(&head, src, sizeof head);
    std::memcpy(&tail, src + n - sizeof tail, sizeof tail);
    if (Marked::In(head) | Marked::In(tail)) return false;
    std::memcpy(dst, &head, sizeof head);
    std::memcpy(dst + n - sizeof tail, &tail, sizeof tail);
    return true;
}

// A clean value of 4 to 15 bytes copied as words; false when it is shorter or needs work.
template <class Marked>
inline bool CopyCleanShort(const unsigned char* src, std::size_t n, unsigned char* dst) {
    if (n >= 8) return CopyCleanWords<uint64_t, Marked>(src, n, dst);
    return n >= 4 && CopyCleanWords<uint32_t, Marked>(src, n, dst);
}

// Escapes a value shorter than a chunk into room for every byte escaped, checked once by the
// caller: a clean value of 4 bytes or more as words, else byte by byte.
std::size_t EscapeShort(const unsigned char* src, std::size_t n, unsigned char* dst) {
    if (CopyCleanShort<EscapableBytes>(src, n, dst)) return n;
    std::size_t out = 0;
    for (std::size_t in = 0; in < n; ++in) {
        const unsigned char c = src[in];
        const unsigned char letter = g_escapeEncode[c];
        if (letter == kNoEscape) {
            dst[out++] = c;
        } else {
            dst[out++] = kEscapeMark;
            dst[out++] = letter;
        }
    }
    return out;
}

// Unescapes a value shorter than a chunk into room for all of it, checked by the caller;
// -1 for an invalid escape. In place the output never runs ahead of the input.
int UnescapeShort(const unsigned char* src, std::size_t n, unsigned char* dst) {
    if (CopyCleanShort<Backslashes>(src, n, dst)) return static_cast<int>(n);
    std::size_t out = 0;
    for (std::size_t in = 0; in < n; ++in) {
        const unsigned char c = src[in];
        if (c != kEscapeMark) {
            dst[out++] = c;
            continue;
        }
        // A backslash in the last position has no letter inside the text: invalid.
        if (n - in < 2) return -1;
        const unsigned char decoded = g_escapeDecode[src[++in]];
        if (decoded == kNoEscape) return -1;
        dst[out++] = decoded;
    }
    return static_cast<int>(out);
}

}  // namespace

void BuildEscapeTables() {
#if defined(__SSE2__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        g_copyUnescapedBlocks = &CopyCleanBlocksAvx2<NothingToEscape>;
        g_copyBackslashFreeBlocks = &CopyCleanBlocksAvx2<NoBackslash>;
    }
#endif
    std::memset(g_escapeEncode, kNoEscape, sizeof(g_escapeEncode));
    for (int b = 0; b < 16; ++b) g_escapeEncode[b] = static_cast<unsigned char>(kControlLetters[b]);
    g_escapeEncode[kEscapeMark] = kEscapeMark;
    g_escapeEncode[kSeparatorByte] = kSeparatorLetter;

    std::memset(g_escapeDecode, kNoEscape, sizeof(g_escapeDecode));
    for (int b = 0; b < 256; ++b) {
        if (g_escapeEncode[b] != kNoEscape)
            g_escapeDecode[g_escapeEncode[b]] = static_cast<unsigned char>(b);
    }
}

int EscapeEncode(const void* pSrc, unsigned long dwSrcLen, char* pszDst, int nDstSize) {
    if (!pszDst || nDstSize < 1 || (!pSrc && dwSrcLen != 0)) return -1;
    const unsigned char* src = static_cast<const unsigned char*>(pSrc);
    unsigned char* dst = reinterpret_cast<unsigned char*>(pszDst);
    const std::size_t n = dwSrcLen;
    const std::size_t size = static_cast<std::size_t>(nDstSize);
    if (n < kChunk && size > 2 * n) {
        const std::size_t out = EscapeShort(src, n, dst);
        dst[out] = '\0';
        return static_cast<int>(out);
    }
    std::size_t in = 0;
    std::size_t out = 0;

    while (in < n) {
        // Every input byte gives at least one output byte, so the output from here on covers
        // at least the next 16 bytes whenever 16 input bytes remain.
        const std::size_t run = CopyCleanRun<EscapableMask>(src + in, n - in, dst + out, size - out,
                                                            g_copyUnescapedBlocks, kChunk);
        in += run;
        out += run;
        if (in == n) break;
        const unsigned char c = src[in++];
        const unsigned char letter = g_escapeEncode[c];
        if (letter == kNoEscape) {
            if (size - out < 1) return -1;
            dst[out++] = c;
        } else {
            if (size - out < 2) return -1;
            dst[out++] = kEscapeMark;
            dst[out++] = letter;
        }
    }
    if (size - out < 1) return -1;
    dst[out] = '\0';
    return static_cast<int>(out);
}

int EscapeDecode(const char* pszSrc, int nSrcLen, void* pDst, int nDstSize) {
    if (nSrcLen < 1) return 0;
    if (!pszSrc || !pDst || nDstSize < 1) return -1;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(pszSrc);
    unsigned char* dst = static_cast<unsigned char*>(pDst);
    const std::size_t n = static_cast<std::size_t>(nSrcLen);
    const std::size_t size = static_cast<std::size_t>(nDstSize);
    if (n < kChunk && size >= n) return UnescapeShort(src, n, dst);
    std::size_t in = 0;
    std::size_t out = 0;
    // Two input bytes give at least one output byte, so 32 remaining input bytes mean 16 more
    // output bytes. In place (or overlapping), a whole-chunk store could overwrite input not
    // yet read: never then.
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(src);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(dst);
    const bool apart = to + size <= from || from + n <= to;
    const std::size_t wholeStoreLeft = apart ? 2 * kChunk : static_cast<std::size_t>(-1);

    while (in < n) {
        const std::size_t run = CopyCleanRun<BackslashMask>(
            src + in, n - in, dst + out, size - out, g_copyBackslashFreeBlocks, wholeStoreLeft);
        in += run;
        out += run;
        if (in == n) break;
        if (size - out < 1) return -1;
        const unsigned char c = src[in];
        if (c != kEscapeMark) {
            dst[out++] = c;
            ++in;
            continue;
        }
        // A backslash in the last position has no letter inside the text: invalid.
        if (n - in < 2) return -1;
        const unsigned char decoded = g_escapeDecode[src[in + 1]];
        if (decoded == kNoEscape) return -1;
        dst[out++] = decoded;
        in += 2;
    }
    return static_cast<int>(out);
}

char* Encode4X(const char* pszSrc, char* pszDst, unsigned short wDstSize) {
    if (!pszDst || wDstSize == 0) return pszDst;
    pszDst[0] = '\0';
    if (!pszSrc || wDstSize <= 1) return pszDst;
    const std::size_t limit = wDstSize - 1u;
    std::size_t out = 0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(pszSrc); *s; ++s) {
        const unsigned char digits[3] = {static_cast<unsigned char>(*s / 100),
                                         static_cast<unsigned char>(*s % 100 / 10),
                                         static_cast<unsigned char>(*s % 10)};
        for (int k = 0; k < 3; ++k) {
            if (out >= limit) {
                pszDst[out] = '\0';
                return pszDst;
            }
            pszDst[out++] = static_cast<char>('0' + (digits[k] + k4XDigitOffsets[k]) % 10);
        }
    }
    pszDst[out] = '\0';
    return pszDst;
}

char* Decode4X(const char* pszSrc, char* pszDst, unsigned short wDstSize) {
    if (!pszDst || wDstSize == 0) return pszDst;
    pszDst[0] = '\0';
    if (!pszSrc || wDstSize <= 1) return pszDst;
    const std::size_t limit = wDstSize - 1u;
    std::size_t out = 0;
    const char* s = pszSrc;
    while (out < limit) {
        int value = 0;
        // Each digit is tested before the next is read, so the scan never passes the NUL.
        for (int k = 0; k < 3; ++k, ++s) {
            if (*s < '0' || *s > '9') {
                pszDst[out] = '\0';
                return pszDst;
            }
            value = value * 10 + (*s - '0' + 10 - k4XDigitOffsets[k]) % 10;
        }
        pszDst[out++] = static_cast<char>(value & 0xFF);
    }
    pszDst[out] = '\0';
    return pszDst;
}

}  // namespace rovodivur

#include "wire/ValuePipeline.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "codecs/Base64.h"
#include "codecs/BlowFish.h"
#include "codecs/CodePage.h"
#include "codecs/Escape.h"
#include "util/Attributes.h"
#include "util/scan/Scan.h"
#include "wire/ErrorTexts.h"

namespace rovodivur {

namespace {

// The codecs take int sizes; every size here is bounded by the 16-bit working limits or by
// the caller's buffer, which may be larger, so capacities are clamped (a value never needs
// that much room).
int ClampToInt(std::size_t n) {
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// ConvertValueCodePage, with kConvertNoWorkBuffer when the conversion's work buffer cannot
// be had.
long ConvertValueInPlace(char* pBuf, long nLen, long nSize, const ValueCodePages* pCodePages,
                         int bToUser) {
    if (!pCodePages || !pBuf) return nLen;
    const int nText = nLen > INT_MAX ? INT_MAX : static_cast<int>(nLen);
    const int nRoom = nSize > INT_MAX ? INT_MAX : static_cast<int>(nSize);
    return ConvertInPlaceByPairRule(pBuf, nText, nRoom, pCodePages->uData, pCodePages->uUser,
                                    bToUser);
}

// Short values of ASCII alone pass a pair that keeps ASCII unconverted; the result is the
// same bytes the conversion would give, and no value that needs a heap area is taken so.
constexpr std::size_t kMaxAsciiShortcut = 1024;

bool PassesUnconverted(const unsigned char* p, std::size_t n, const ValueCodePages* pCodePages,
                       int bToUser) {
    return n <= kMaxAsciiShortcut && scan::IsAscii(p, n) &&
           CodePagePairKeepsAscii(pCodePages->uData, pCodePages->uUser, bToUser);
}

bool PairConverts(const ValueCodePages* p) {
    return p && p->uData != p->uUser && SelectCodePageConverter(p->uData, p->uUser, 1) != nullptr;
}

unsigned long RunStages(const unsigned char* pData, std::size_t nLen, const ValueStages& stages,
                        const ValueCodePages* pCodePages, const CBlowFish& cipher,
                        WorkArea<4096>& codePage, WorkArea<4096>& frame, WorkArea<8192>& base64,
                        const unsigned char*& pOut, std::size_t& nOut) {
    const unsigned char* cur = pData;
    std::size_t n = nLen;
    if (stages.bCodePage && n > 0 && pCodePages && pCodePages->uData != pCodePages->uUser &&
        !PassesUnconverted(cur, n, pCodePages, 0)) {
        if (n > kMaxCodePageValueLen) return kFatalWorkArea;
        unsigned char* area = codePage.Get(n + 10);
        if (!area) return kFatalWorkArea;
        std::memcpy(area, cur, n);
        const long converted =
            ConvertValueInPlace(reinterpret_cast<char*>(area), static_cast<long>(n),
                                static_cast<long>(n + 10), pCodePages, 0);
        if (converted == kConvertNoWorkBuffer) return kFatalWorkArea;
        cur = area;
        n = converted > 0 ? static_cast<std::size_t>(converted) : 0;
    }
    if (stages.bEncrypt) {
        if (n > kMaxEncryptValueLen) return kFatalWorkArea;
        const std::size_t frameLen = FieldFrameSize(n);
        unsigned char* area = frame.Get(frameLen);
        if (!area) return kFatalWorkArea;
        if (!EncryptFieldFrame(cipher, cur, n, area, frameLen)) return kFatalEncrypt;
        cur = area;
        n = frameLen;
    }
    if (stages.bBase64 && n > 0) {
        if (stages.maxBase64Input && n > stages.maxBase64Input) return kFatalWorkArea;
        const std::size_t size = 4 * (8 * n / 6) + 5;
        if (size > INT_MAX) return kFatalWorkArea;
        unsigned char* area = base64.Get(size);
        if (!area) return kFatalWorkArea;
        const int r = Base64Encode(cur, n, reinterpret_cast<char*>(area), static_cast<int>(size));
        if (r < 0) return kFatalBase64;
        cur = area;
        n = static_cast<std::size_t>(r);
    }
    pOut = cur;
    nOut = n;
    return kFatalNone;
}

}  // namespace

bool RunsNoStage(const ValueStages& stages, const unsigned char* pData, std::size_t nLen,
                 const ValueCodePages* pCodePages) {
    if (stages.bEncrypt) return false;
    if (nLen == 0) return true;
    if (stages.bBase64) return false;
    return !(stages.bCodePage && pCodePages && pCodePages->uData != pCodePages->uUser) ||
           PassesUnconverted(pData, nLen, pCodePages, 0);
}

unsigned long PrepareValue(const unsigned char* pData, std::size_t nLen, const ValueStages& stages,
                           const ValueCodePages* pCodePages, const CBlowFish& cipher,
                           PreparedValue& out) {
    try {
        return RunStages(pData, nLen, stages, pCodePages, cipher, out.m_codePage, out.m_frame,
                         out.m_base64, out.m_pData, out.m_nLen);
    } catch (...) {
        return kFatalException;
    }
}

namespace {

// EncodeValue with its optional stages, whose working areas make a large frame that the plain
// value does not pay for.
ROVODIVUR_NOINLINE unsigned long EncodeStagedValue(const unsigned char* pData, std::size_t nLen,
                                                   const ValueStages& stages,
                                                   const ValueCodePages* pCodePages,
                                                   const CBlowFish& cipher, char* pszOut,
                                                   std::size_t outSize, std::size_t& outLen) {
    PreparedValue value;
    const unsigned long code = PrepareValue(pData, nLen, stages, pCodePages, cipher, value);
    if (code != kFatalNone) return code;
    const int r = EscapeEncode(value.Data(), value.Length(), pszOut, ClampToInt(outSize));
    if (r < 0) return kFatalEscape;
    outLen = static_cast<std::size_t>(r);
    return kFatalNone;
}

}  // namespace

unsigned long EncodeValue(const unsigned char* pData, std::size_t nLen, const ValueStages& stages,
                          const ValueCodePages* pCodePages, const CBlowFish& cipher, char* pszOut,
                          std::size_t outSize, std::size_t& outLen) {
    outLen = 0;
    if (!RunsNoStage(stages, pData, nLen, pCodePages))
        return EncodeStagedValue(pData, nLen, stages, pCodePages, cipher, pszOut, outSize, outLen);
    const int r = EscapeEncode(pData, nLen, pszOut, ClampToInt(outSize));
    if (r < 0) return kFatalEscape;
    outLen = static_cast<std::size_t>(r);
    return kFatalNone;
}

unsigned long CheckCipherStage(bool bEncrypt, const CBlowFish& cipher) {
    return bEncrypt && !cipher.IsKeyed() ? kFatalEncrypt : kFatalNone;
}

namespace {

// The reverse pipeline with its optional stages, in two working areas. Kept out of
// DecodeValue, so that the plain value that most reads are does not pay for the areas' frame.
ROVODIVUR_NOINLINE bool DecodeStagedValue(const char* pszText, std::size_t nTextLen,
                                          const ValueStages& stages,
                                          const ValueCodePages* pCodePages, bool convert,
                                          const CBlowFish& cipher, unsigned char* pOut,
                                          std::size_t outSize, std::size_t& outLen) {
    try {
        // Two areas of W bytes, enough for every stage of a text of nTextLen bytes.
        const std::size_t areaLen = 8 * ((3 * (12 * nTextLen / 8) + 11) / 8);
        if (areaLen > INT_MAX) return false;
        WorkArea<8192> first;
        WorkArea<8192> second;
        unsigned char* area = first.Get(areaLen);
        if (!area) return false;
        int n = EscapeDecode(pszText, static_cast<int>(nTextLen), area, static_cast<int>(areaLen));
        if (n < 0) return false;
        unsigned char* cur = area;
        if (stages.bBase64 && n > 0) {
            unsigned char* decoded = second.Get(areaLen);
            if (!decoded) return false;
            n = Base64Decode(reinterpret_cast<const char*>(cur), n, decoded,
                             static_cast<int>(areaLen));
            if (n < 0) return false;
            area = cur = decoded;
        }
        if (stages.bEncrypt) {
            unsigned long valueLen = 0;
            if (!DecryptFieldFrame(cipher, cur, static_cast<unsigned long>(n), valueLen))
                return false;
            cur += kFieldFramePrefixLen;
            n = static_cast<int>(valueLen);
        }
        if (convert) {
            const long room = static_cast<long>(areaLen - static_cast<std::size_t>(cur - area));
            const long converted =
                ConvertValueInPlace(reinterpret_cast<char*>(cur), n, room, pCodePages, 1);
            if (converted == kConvertNoWorkBuffer) return false;
            n = converted > 0 ? static_cast<int>(converted) : 0;
        }
        const std::size_t len = static_cast<std::size_t>(n);
        outLen = len < outSize ? len : outSize;
        if (outLen) std::memcpy(pOut, cur, outLen);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool DecodeValue(const char* pszText, std::size_t nTextLen, const ValueStages& stages,
                 const ValueCodePages* pCodePages, const CBlowFish& cipher, unsigned char* pOut,
                 std::size_t outSize, std::size_t& outLen) {
    outLen = 0;
    // Past this the area size would not fit an int; no value is that long.
    if (nTextLen > INT_MAX / 8) return false;
    // Without the Base64 and cipher stages the text is the escaped value, and escaping keeps
    // ASCII ASCII and makes nothing else ASCII: an all-ASCII text is an all-ASCII value.
    const bool convert = stages.bCodePage && PairConverts(pCodePages) &&
                         (stages.bBase64 || stages.bEncrypt ||
                          !PassesUnconverted(reinterpret_cast<const unsigned char*>(pszText),
                                             nTextLen, pCodePages, 1));
    if (stages.bBase64 || stages.bEncrypt || convert || nTextLen > outSize)
        return DecodeStagedValue(pszText, nTextLen, stages, pCodePages, convert, cipher, pOut,
                                 outSize, outLen);
    // Common case: a plain value that fits is unescaped straight into the caller's area.
    const int r = EscapeDecode(pszText, static_cast<int>(nTextLen), pOut, ClampToInt(outSize));
    if (r < 0) return false;
    outLen = static_cast<std::size_t>(r);
    return true;
}

long ConvertValueCodePage(char* pBuf, long nLen, long nSize, const ValueCodePages* pCodePages,
                          int bToUser) {
    const long converted = ConvertValueInPlace(pBuf, nLen, nSize, pCodePages, bToUser);
    return converted == kConvertNoWorkBuffer ? 0 : converted;
}

}  // namespace rovodivur

// ICU behind the Chinese code-page tables. The platform maps characters one to one: a
// script mapping that ICU would turn into several characters keeps the character as it is.
#include "IcuCodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

namespace codepage_tables {

namespace {

const char kGbkCodePage[] = "windows-936-2000";
const char kBig5CodePage[] = "windows-950-2000";
const UChar kToTraditional[] = {'H', 'a', 'n', 's', '-', 'H', 'a', 'n', 't', 0};
const UChar kToSimplified[] = {'H', 'a', 'n', 't', '-', 'H', 'a', 'n', 's', 0};

// Room for one character: a code point takes at most two UTF-16 units; a code-page
// character at most two bytes (four leave room to see that a result is too long).
constexpr int kUnits = 4;

UConverter* OpenConverter(const char* pszName) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(pszName, &status);
    if (U_FAILURE(status)) return nullptr;
    // Stop instead of substituting, so that a missing character is seen; fall back like the
    // platform's best-fit conversion does.
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(cnv, true);
    if (U_FAILURE(status)) {
        ucnv_close(cnv);
        return nullptr;
    }
    return cnv;
}

// Bytes of one character to UTF-16; the unit count, or -1 with the ICU status in *pStatus.
int ToUnicode(UConverter* cnv, const unsigned char* src, int len, UChar* out, UErrorCode* pStatus) {
    ucnv_reset(cnv);
    *pStatus = U_ZERO_ERROR;
    const int n = ucnv_toUChars(cnv, out, kUnits, reinterpret_cast<const char*>(src), len, pStatus);
    return U_SUCCESS(*pStatus) && n > 0 ? n : -1;
}

// UTF-16 of one character to at most two bytes; the byte count, or -1.
int FromUnicode(UConverter* cnv, const UChar* src, int len, unsigned char* out) {
    ucnv_reset(cnv);
    UErrorCode status = U_ZERO_ERROR;
    char bytes[kUnits];
    const int n = ucnv_fromUChars(cnv, bytes, kUnits, src, len, &status);
    if (U_FAILURE(status) || n < 1 || n > 2) return -1;
    for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return n;
}

// The script mapping of one character; the character itself when ICU maps it to anything
// but exactly one character of code page 936.
int MapScript(void* script, UConverter* simplified, UChar* chars, int len) {
    UChar mapped[kUnits];
    for (int i = 0; i < len; ++i) mapped[i] = chars[i];
    int32_t mappedLen = len;
    int32_t limit = len;
    UErrorCode status = U_ZERO_ERROR;
    utrans_transUChars(static_cast<UTransliterator*>(script), mapped, &mappedLen, kUnits, 0, &limit,
                       &status);
    unsigned char probe[2];
    if (U_FAILURE(status) || mappedLen < 1 || mappedLen > 2 ||
        u_countChar32(mapped, mappedLen) != 1 ||
        FromUnicode(simplified, mapped, mappedLen, probe) < 0) {
        return len;
    }
    for (int i = 0; i < mappedLen; ++i) chars[i] = mapped[i];
    return mappedLen;
}

}  // namespace

ChineseCharMapper::ChineseCharMapper(ChineseConversion conversion)
    : m_conversion(conversion),
      m_pSource(nullptr),
      m_pTarget(nullptr),
      m_pSimplified(nullptr),
      m_pScript(nullptr) {
    const bool toBig5 = conversion == ChineseConversion::kGbkToBig5;
    m_pSource = OpenConverter(toBig5 ? kGbkCodePage : kBig5CodePage);
    m_pTarget = OpenConverter(toBig5 ? kBig5CodePage : kGbkCodePage);
    m_pSimplified = toBig5 ? m_pSource : m_pTarget;
    UErrorCode status = U_ZERO_ERROR;
    UTransliterator* script = utrans_openU(toBig5 ? kToTraditional : kToSimplified, -1,
                                           UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    m_pScript = U_SUCCESS(status) ? script : nullptr;
}

ChineseCharMapper::~ChineseCharMapper() {
    if (m_pScript) utrans_close(static_cast<UTransliterator*>(m_pScript));
    if (m_pTarget) ucnv_close(m_pTarget);
    if (m_pSource) ucnv_close(m_pSource);
}

bool ChineseCharMapper::IsOpen() const {
    return m_pSource && m_pTarget && m_pScript;
}

CharMapping ChineseCharMapper::Map(const unsigned char* pSrc, int nLen, unsigned char pOut[2],
                                   int& nOutLen) {
    nOutLen = 0;
    if (!IsOpen() || nLen < 1 || nLen > 2) return CharMapping::kUnmapped;
    UChar chars[kUnits];
    UErrorCode status;
    int len = ToUnicode(m_pSource, pSrc, nLen, chars, &status);
    if (len < 0) {
        if (status == U_TRUNCATED_CHAR_FOUND) return CharMapping::kIncomplete;
        if (status == U_ILLEGAL_CHAR_FOUND) return CharMapping::kIllegal;
        return CharMapping::kUnmapped;
    }
    if (m_conversion == ChineseConversion::kGbkToBig5) {
        // Simplified to traditional within code page 936, then to code page 950.
        len = MapScript(m_pScript, m_pSimplified, chars, len);
    } else {
        // To code page 936 first (a character it lacks is lost there), then the mapping.
        unsigned char probe[2];
        if (FromUnicode(m_pTarget, chars, len, probe) < 0) return CharMapping::kUnmapped;
        len = MapScript(m_pScript, m_pSimplified, chars, len);
    }
    const int n = FromUnicode(m_pTarget, chars, len, pOut);
    if (n < 0) return CharMapping::kUnmapped;
    nOutLen = n;
    return CharMapping::kMapped;
}

}  // namespace codepage_tables

// The tool's only use of ICU: code-page texts to UTF-8 and back, and display widths.
#include "Display.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>

#include "ToolError.h"

namespace tool {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first byte or character it cannot map, so that the caller
// decides what to show instead of ICU's substitution characters.
Converter OpenStrict(unsigned codePage) {
    UErrorCode err = U_ZERO_ERROR;
    Converter c(ucnv_open(codePage == 950 ? "windows-950" : "windows-936-2000", &err));
    if (U_FAILURE(err) || !c)
        throw ToolError("code page " + std::to_string(codePage) + ": no converter available");
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    return c;
}

UConverter* Strict(unsigned codePage) {
    static Converter gbk = OpenStrict(936);
    static Converter big5 = OpenStrict(950);
    return codePage == 950 ? big5.get() : gbk.get();
}

void AppendHex(std::string& out, unsigned char b) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
}

void AppendUtf8(std::string& out, UChar32 c) {
    char buf[U8_MAX_LENGTH];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(buf, n, U8_MAX_LENGTH, c, error);
    if (!error) out.append(buf, static_cast<std::size_t>(n));
}

// The character that the two bytes at p form in the code page, or -1 when they form none
// (or one of the private-use characters, which would show as garbage).
UChar32 DoubleByteChar(const char* p, unsigned codePage) {
    UConverter* conv = Strict(codePage);
    ucnv_resetToUnicode(conv);
    UChar units[4];
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, units, 4, p, 2, &err);
    if (U_FAILURE(err) || n < 1 || n > 2) return -1;
    UChar32 c;
    int32_t i = 0;
    U16_NEXT(units, i, n, c);
    if (i != n || c == 0xFFFD || c == 0x1A || (c >= 0xE000 && c <= 0xF8FF) || c < 0x80) return -1;
    return c;
}

std::string Readable(std::string_view bytes, unsigned codePage, bool lineBreaks) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (lineBreaks && b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += '\n';
            i += 2;
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
        } else if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
            UChar32 c = DoubleByteChar(bytes.data() + i, codePage);
            if (c >= 0) {
                AppendUtf8(out, c);
                i += 2;
            } else {
                AppendHex(out, b);
                ++i;
            }
        } else {
            AppendHex(out, b);
            ++i;
        }
    }
    return out;
}

}  // namespace

bool IsSupportedCodePage(unsigned codePage) {
    return codePage == 936 || codePage == 950;
}

std::string ReadableWire(std::string_view bytes, unsigned codePage) {
    return Readable(bytes, codePage, true);
}

std::string ReadableValue(std::string_view bytes, unsigned codePage) {
    return Readable(bytes, codePage, false);
}

std::string ToCodePage(std::string_view utf8, unsigned codePage, const std::string& what) {
    if (utf8.empty()) return std::string();
    UErrorCode err = U_ZERO_ERROR;
    int32_t units = 0;
    u_strFromUTF8(nullptr, 0, &units, utf8.data(), static_cast<int32_t>(utf8.size()), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err))
        throw ToolError(what + ": not UTF-8 text");
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    err = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), units, nullptr, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &err);
    if (U_FAILURE(err)) throw ToolError(what + ": not UTF-8 text");
    UConverter* conv = Strict(codePage);
    ucnv_resetFromUnicode(conv);
    std::string out(wide.size() * 2 + 2, '\0');
    err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar*>(wide.data()), units, &err);
    if (U_FAILURE(err))
        throw ToolError(what + ": holds a character that code page " + std::to_string(codePage) +
                        " cannot represent");
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    int32_t i = 0;
    const int32_t n = static_cast<int32_t>(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) {
            ++width;
            continue;
        }
        if (u_charType(c) == U_NON_SPACING_MARK) continue;
        int ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        width += (ea == U_EA_WIDE || ea == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return width;
}

}  // namespace tool

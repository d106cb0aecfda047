// The tool's code-page and character services through ICU.
#include "CodePageText.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <memory>

#include "Display.h"
#include "ToolError.h"

namespace tool {

namespace {

// Converts between UTF-8, the two bytes of one code-page character and Unicode code points, and
// measures a character's width in columns. Both conversion directions borrow the same cached
// strict converters from Strict, which owns them for the life of the process. Since a converter
// holds state, those calls must not overlap across threads. Bytes that do not map yield -1, while
// text that does not map throws ToolError.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first byte or character it cannot map, so that the caller
// decides what to show instead of ICU's substitution characters.
Converter OpenStrict(unsigned codePage) {
    UErrorCode err = U_ZERO_ERROR;
    // Any value other than 950 selects the 936 converter.
    Converter c(ucnv_open(codePage == 950 ? "windows-950" : "windows-936-2000", &err));
    if (U_FAILURE(err) || !c)
        throw ToolError("code page " + std::to_string(codePage) + ": no converter available");
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    return c;
}

UConverter* Strict(unsigned codePage) {
    // Both converters open on the first call, whichever page is asked for, so a missing one throws
    // even when the other would do.
    static Converter gbk = OpenStrict(936);
    static Converter big5 = OpenStrict(950);
    return codePage == 950 ? big5.get() : gbk.get();
}

}  // namespace

long CodePageChar(const char* p, unsigned codePage) {
    UConverter* conv = Strict(codePage);
    ucnv_resetToUnicode(conv);
    UChar units[4];
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, units, 4, p, 2, &err);
    if (U_FAILURE(err) || n < 1 || n > 2) return -1;
    UChar32 c;
    int32_t i = 0;
    U16_NEXT(units, i, n, c);
    // One character must use up all the units: "AB" gives n = 2 but i = 1, hence -1, while a
    // surrogate pair gives i = 2.
    return i == n ? c : -1;
}

std::string ToCodePage(std::string_view utf8, unsigned codePage, const std::string& what) {
    if (utf8.empty()) return std::string();
    UErrorCode err = U_ZERO_ERROR;
    int32_t units = 0;
    u_strFromUTF8(nullptr, 0, &units, utf8.data(), static_cast<int32_t>(utf8.size()), &err);
    // Measuring with no buffer normally ends in the overflow error, with the needed length in
    // units; other failures mean malformed input.
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err))
        throw ToolError(what + ": not UTF-8 text");
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    // ICU calls do nothing when handed a failing code, so the overflow must be cleared first.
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

int CharColumns(char32_t c) {
    const UChar32 u = static_cast<UChar32>(c);
    // Marks are tested before width because some, such as U+3099, are also classed as wide.
    if (u_charType(u) == U_NON_SPACING_MARK) return 0;
    const int ea = u_getIntPropertyValue(u, UCHAR_EAST_ASIAN_WIDTH);
    return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH ? 2 : 1;
}

}  // namespace tool

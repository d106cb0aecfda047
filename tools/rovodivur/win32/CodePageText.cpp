// The tool's code-page and character services through the Win32 national-language services.
#include "CodePageText.h"

#include <windows.h>

#include "Display.h"
#include "ToolError.h"

namespace tool {

namespace {

// Characters beyond the basic plane that terminals show two columns wide: the CJK
// ideograph extension planes.
constexpr char32_t kFirstWideSupplementary = 0x20000;
constexpr char32_t kLastWideSupplementary = 0x3FFFD;

}  // namespace

long CodePageChar(const char* p, unsigned codePage) {
    wchar_t units[2];
    // Exactly two bytes are read from p, and the flag makes an invalid sequence return 0, which
    // falls through to -1.
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, p, 2, units, 2);
    if (n == 1) return units[0];
    // Two units count only as a surrogate pair: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 =
    // 0x20000. Two single-byte characters such as "AB" also give two units, but fail this test and
    // return -1.
    if (n == 2 && units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 &&
        units[1] < 0xE000)
        return 0x10000 + ((static_cast<long>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
    return -1;
}

std::string ToCodePage(std::string_view utf8, unsigned codePage, const std::string& what) {
    if (utf8.empty()) return std::string();
    const int len = static_cast<int>(utf8.size());
    // With no output buffer the call only validates the text and returns the number of UTF-16
    // units needed.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), len,
                                          nullptr, 0);
    if (units <= 0) throw ToolError(what + ": not UTF-8 text");
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), len, &wide[0], units);
    // Allows two bytes per UTF-16 unit, plus two spare.
    std::string out(wide.size() * 2 + 2, '\0');
    BOOL lost = FALSE;
    // Without the no-best-fit flag, a lookalike could replace an unmappable character without
    // setting lost.
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), units, &out[0],
                                      static_cast<int>(out.size()), nullptr, &lost);
    if (n <= 0 || lost)
        throw ToolError(what + ": holds a character that code page " + std::to_string(codePage) +
                        " cannot represent");
    out.resize(static_cast<std::size_t>(n));
    return out;
}

int CharColumns(char32_t c) {
    // GetStringTypeW classifies single 16-bit units, so characters above 0xFFFF are decided by
    // range instead.
    if (c > 0xFFFF) return c >= kFirstWideSupplementary && c <= kLastWideSupplementary ? 2 : 1;
    const wchar_t unit = static_cast<wchar_t>(c);
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE3, &unit, 1, &type)) return 1;
    if (type & C3_NONSPACING) return 0;
    if (type & (C3_FULLWIDTH | C3_IDEOGRAPH | C3_HIRAGANA)) return 2;
    // Katakana is wide unless flagged halfwidth: U+30A2 takes two columns, U+FF71 one.
    return type & C3_KATAKANA && !(type & C3_HALFWIDTH) ? 2 : 1;
}

}  // namespace tool

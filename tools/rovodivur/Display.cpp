// Readable forms of code-page texts and display widths, over the character services of
// CodePageText.h.
#include "Display.h"

#include "CodePageText.h"

namespace tool {

namespace {

// Writes one byte as a backslash, an x and two capital hex digits, the high half first: 0x9C
// becomes \x9C.
void AppendHex(std::string& out, unsigned char b) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
}

// The value decides the length, from one to four bytes, each continuation byte carrying six bits.
// U+4E2D takes three: E4 B8 AD.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character that the two bytes at p form in the code page, or -1 when they form none
// (or one of the private-use characters, which would show as garbage).
long DoubleByteChar(const char* p, unsigned codePage) {
    const long c = CodePageChar(p, codePage);
    // The first test catches both the -1 of CodePageChar and a result in the ASCII range; 0xFFFD
    // is the Unicode replacement character.
    if (c < 0x80 || c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF)) return -1;
    return c;
}

// The next character of a UTF-8 text, advancing i; -1 (after one byte) for a byte that
// starts no well-formed character.
long NextUtf8(std::string_view s, std::size_t& i) {
    // The caller makes sure that i is inside the text. Only this first byte is consumed on
    // failure, so the next call starts at the byte after it.
    const unsigned char b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const int more = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (more < 0 || s.size() - i < static_cast<std::size_t>(more)) return -1;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    long c = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return -1;
        c = (c << 6) | (t & 0x3F);
    }
    static const long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects values written with more bytes than they need, such as E0 80 80 for 0, and also
    // surrogates and values above U+10FFFF.
    if (c < kSmallest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    i += static_cast<std::size_t>(more);
    return c;
}

std::string Readable(std::string_view bytes, unsigned codePage, bool lineBreaks) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        // Only a complete CR LF pair becomes a line break; a lone CR or LF is shown in hex.
        if (lineBreaks && b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += '\n';
            i += 2;
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
        } else if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
            long c = DoubleByteChar(bytes.data() + i, codePage);
            if (c >= 0) {
                AppendUtf8(out, static_cast<char32_t>(c));
                i += 2;
            } else {
                // Only the first byte is escaped. The second is looked at again by itself, so a
                // printable character after a stray lead byte stays readable.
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

// A CR LF comes out as \x0D\x0A, which keeps a value on one line of a table.
std::string ReadableValue(std::string_view bytes, unsigned codePage) {
    return Readable(bytes, codePage, false);
}

std::size_t FirstNonUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (NextUtf8(text, i) < 0) return at;
    }
    return std::string::npos;
}

std::size_t FirstNonCodePageChar(std::string_view text, unsigned codePage) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (i + 1 < text.size() && CodePageChar(text.data() + i, codePage) >= 0x80) {
            i += 2;
        } else {
            return i;
        }
    }
    return std::string::npos;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const long c = NextUtf8(utf8, i);
        // A byte that cannot be decoded counts as one column. A wide Chinese character followed by
        // "a" gives 2 + 1 = 3.
        width += c < 0 ? 1 : static_cast<std::size_t>(CharColumns(static_cast<char32_t>(c)));
    }
    return width;
}

}  // namespace tool

// The text of a field key file: the key's bytes as hex digits, two per byte, high digit
// first, with spaces, tabs and line breaks allowed anywhere between digits. A key has 4 to 56
// bytes (Blowfish takes keys of 32 to 448 bits). Every key file is read through this one
// parser: the one ROVODIVUR_FIELD_KEY_FILE names and the ones given to
// ROVodiVurSetFieldKeyFile (the tool's --key-file and Python's set_field_key_file among them).
#ifndef ROVODIVUR_FRAME_FIELDKEYTEXT_H
#define ROVODIVUR_FRAME_FIELDKEYTEXT_H

#include <cstddef>

namespace rovodivur {

constexpr std::size_t kMinFieldKeyBytes = 4;
constexpr std::size_t kMaxFieldKeyBytes = 56;

enum class FieldKeyTextResult {
    kKey,          // the key is in the output, nBytes long
    kNotHexDigit,  // the byte at nOffset is neither a hex digit nor white space
    kTooLong,      // the digit at nOffset would start a 57th byte
    kOddDigits,    // the last byte has only its high digit
    kTooShort,     // fewer than 4 bytes
};

struct FieldKeyText {
    FieldKeyTextResult result;
    std::size_t nOffset;  // for kNotHexDigit and kTooLong
    std::size_t nBytes;   // for kKey
};

namespace field_key_text_detail {
inline int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace field_key_text_detail

// Reads the nLen bytes of pText into key. Whatever the result, key may hold key bytes
// afterwards: the caller wipes it.
inline FieldKeyText ParseFieldKeyText(const char* pText, std::size_t nLen,
                                      unsigned char (&key)[kMaxFieldKeyBytes]) {
    std::size_t n = 0;
    int high = -1;
    for (std::size_t i = 0; i < nLen; ++i) {
        const char c = pText[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const int v = field_key_text_detail::HexValue(c);
        if (v < 0) return {FieldKeyTextResult::kNotHexDigit, i, 0};
        if (high >= 0) {
            key[n++] = static_cast<unsigned char>(high * 16 + v);
            high = -1;
        } else if (n == kMaxFieldKeyBytes) {
            return {FieldKeyTextResult::kTooLong, i, 0};
        } else {
            high = v;
        }
    }
    if (high >= 0) return {FieldKeyTextResult::kOddDigits, 0, 0};
    if (n < kMinFieldKeyBytes) return {FieldKeyTextResult::kTooShort, 0, 0};
    return {FieldKeyTextResult::kKey, 0, n};
}

}  // namespace rovodivur

#endif  // ROVODIVUR_FRAME_FIELDKEYTEXT_H

// The bytes that give a message text its structure, for both message generations and their
// codecs: values are followed by the separator, lines end with CR LF, the text ends at NUL,
// and the escape turns every structural byte inside a value into the escape mark and a letter.
#ifndef ROVODIVUR_UTIL_SCAN_TEXTBYTES_H
#define ROVODIVUR_UTIL_SCAN_TEXTBYTES_H

#include <cstddef>

namespace rovodivur {

// The value separator of both message generations.
constexpr char kSeparator = '|';
// The line end of both message generations, and its length.
constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kLineEndLength = sizeof kLineEnd - 1;

// The byte that starts every escape; one letter or digit follows it.
constexpr unsigned char kEscapeMark = '\\';
// The letter of the escaped separator.
constexpr unsigned char kSeparatorLetter = 's';
// The letters of the escaped bytes 0x00..0x0F. 0x08 is the digit 8 and 0x0B the letter b, as
// peers expect.
constexpr char kControlLetters[17] = "012345678tnbcref";

// True for a byte that a value may not hold unescaped: below 0x10, the escape mark or the
// separator. The byte is taken as unsigned, whatever the signedness of char.
constexpr bool IsEscapable(unsigned char c) {
    return c < 0x10 || c == kEscapeMark || c == static_cast<unsigned char>(kSeparator);
}

// The backslash and the separator differ only in bit 0x20, so one compare finds both.
static_assert((kEscapeMark | 0x20) == static_cast<unsigned char>(kSeparator),
              "one compare finds both marks");

}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_SCAN_TEXTBYTES_H

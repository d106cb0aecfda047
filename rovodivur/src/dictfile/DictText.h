// Small text readers shared by the dictionary's loaders (XML dictionary files, mapper files,
// date and time texts). They read exactly the forms the C library's atol and stricmp accept,
// but over a bounded range and without undefined behaviour on overflow.
#ifndef ROVODIVUR_DICTFILE_DICTTEXT_H
#define ROVODIVUR_DICTFILE_DICTTEXT_H

#include <cstdint>
#include <string_view>

namespace rovodivur {

// atol over a range: leading white space, an optional sign, decimal digits up to the first
// other character; no digits gives 0. The number is read in 64 bits, saturating beyond them
// (as a 64-bit strtol does), and cut to long: where long has 32 bits it keeps the low 32
// bits, so that callers cutting to 8 or 16 bits get the same on every platform.
long DecimalValue(std::string_view text);

// atof over a range, independent of the C locale: leading white space, an optional sign,
// then the longest decimal number; nothing readable gives 0.
double DecimalNumber(std::string_view text);

// ASCII case-insensitive comparison, as _stricmp: negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}
// The same order for NUL-terminated texts, walked once (no length taken first): the sort and
// search of thousands of field names compare each pair in a few bytes.
int CompareNoCase(const char* a, const char* b);
// A hash of a NUL-terminated text that texts equal under CompareNoCase share.
uint32_t HashNoCase(const char* p);

// The low 16 or 8 bits of a number read from a text: what a member of that width keeps.
inline unsigned short Low16(long v) {
    return static_cast<unsigned short>(v);
}
inline unsigned char Low8(long v) {
    return static_cast<unsigned char>(v);
}

// Copies at most 20 bytes of a NUL-terminated text into a 21-byte caption and terminates it;
// a longer text is cut at byte 20 even inside a double-byte character.
void CopyCaption(char (&szDesc)[21], const char* pszText);

}  // namespace rovodivur

#endif  // ROVODIVUR_DICTFILE_DICTTEXT_H

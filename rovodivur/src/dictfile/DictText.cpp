#include "dictfile/DictText.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

#include "util/DecimalText.h"

namespace rovodivur {

namespace {
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

long DecimalValue(std::string_view text) {
    return LowBitsToLong(ReadDecimal64(text.data(), text.data() + text.size()));
}

double DecimalNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && decimal_detail::IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0.0;
    // One sign only ("--1" reads as nothing); a number too large or too small for a double
    // leaves value at 0.
    if (i < text.size() && text[i] != '-')
        std::from_chars(text.data() + i, text.data() + text.size(), value);
    return negative ? -value : value;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        // The end (0) of the shorter text sorts first, as the shorter view does.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

uint32_t HashNoCase(const char* p) {
    // FNV-1a over the lower-case bytes.
    uint32_t h = 2166136261u;
    for (; *p; ++p) h = (h ^ static_cast<unsigned char>(AsciiLower(*p))) * 16777619u;
    return h;
}

void CopyCaption(char (&szDesc)[21], const char* pszText) {
    std::size_t n = 0;
    while (n < sizeof(szDesc) - 1 && pszText[n] != '\0') ++n;
    std::memcpy(szDesc, pszText, n);
    std::memset(szDesc + n, 0, sizeof(szDesc) - n);
}

}  // namespace rovodivur

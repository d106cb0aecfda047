#include "dictfile/DictText.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

namespace rovodivur {

namespace {
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

long DecimalValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate the magnitude in 64 bits, unsigned so that no intermediate step can overflow.
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : INT64_MAX;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    // Two's complement, cut to the width of long.
    const uint64_t bits = negative ? 0 - value : value;
    return static_cast<long>(static_cast<unsigned long>(bits));
}

double DecimalNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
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

// What every read of an untrusted message must give in every build, whatever the bytes: a
// text reader's result is null or the caller's area with its NUL inside it, and a span the
// message gives into the received bytes stays inside them. (The sanitizer build checks each
// single access besides.)
#ifndef ROVODIVUR_TESTS_SUPPORT_READCHECKS_H
#define ROVODIVUR_TESTS_SUPPORT_READCHECKS_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace read_checks {

// A text reader's result: null, or the caller's area holding a NUL-terminated text.
template <std::size_t N>
void ExpectText(const char* result, const char (&area)[N]) {
    if (!result) return;
    EXPECT_EQ(result, area);
    EXPECT_NE(nullptr, std::memchr(area, '\0', N)) << "the text runs past the caller's area";
}

// A span [p, p + n) that the message gives into the received bytes [begin, begin + size).
inline void ExpectInside(const void* p, unsigned long n, const void* begin, std::size_t size) {
    if (!p) return;
    const char* c = static_cast<const char*>(p);
    const char* b = static_cast<const char*>(begin);
    EXPECT_TRUE(c >= b && c <= b + size && n <= static_cast<unsigned long>(b + size - c))
        << "a span outside the received bytes";
}

}  // namespace read_checks

#endif  // ROVODIVUR_TESTS_SUPPORT_READCHECKS_H

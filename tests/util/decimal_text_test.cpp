// The library's one decimal reader: atol's forms, 64 bits saturating, a range read no further
// than its end; the message and dictionary readers built on it cut or saturate to long.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dictfile/DictText.h"
#include "util/DecimalText.h"
#include "wire/NumberText.h"

using namespace rovodivur;

namespace {

struct DecimalCase {
    const char* text;
    int64_t value;
};

const DecimalCase kCases[] = {
    {"", 0},
    {"abc", 0},
    {"0", 0},
    {"42", 42},
    {" \t\n\v\f\r-17x", -17},
    {"+8", 8},
    {"--1", 0},
    {"+-1", 0},
    {"- 1", 0},
    {"12 34", 12},
    {"007", 7},
    {"2147483648", INT64_C(2147483648)},
    {"-2147483649", INT64_C(-2147483649)},
    {"9223372036854775807", INT64_MAX},
    {"9223372036854775808", INT64_MAX},
    {"99999999999999999999999", INT64_MAX},
    {"-9223372036854775808", INT64_MIN},
    {"-9223372036854775809", INT64_MIN},
    {"1234567890123", INT64_C(1234567890123)},
};

TEST(DecimalText, ReadsWhatAtolReadsIn64Bits) {
    for (const DecimalCase& c : kCases) {
        EXPECT_EQ(ReadDecimal64(c.text), c.value) << c.text;
        const std::size_t n = std::strlen(c.text);
        EXPECT_EQ(ReadDecimal64(c.text, c.text + n), c.value) << c.text;
        // Cut to long, and saturated to long, the two ways the readers hand it on.
        EXPECT_EQ(ReadDecimal(c.text), LowBitsToLong(c.value)) << c.text;
        EXPECT_EQ(DecimalValue(c.text), LowBitsToLong(c.value)) << c.text;
        const int64_t saturated = c.value > LONG_MAX   ? LONG_MAX
                                  : c.value < LONG_MIN ? LONG_MIN
                                                       : c.value;
        EXPECT_EQ(ReadLong(c.text), static_cast<long>(saturated)) << c.text;
    }
    EXPECT_EQ(static_cast<unsigned short>(ReadDecimal("1234567890123")), 0x04CB);
}

// A range ends the number wherever it ends, even inside digits, and nothing behind it is
// read: the digits lie at the end of a heap block of their own.
TEST(DecimalText, RangeStopsAtItsEnd) {
    const std::string digits = " -123456789";
    for (std::size_t n = 0; n <= digits.size(); ++n) {
        std::unique_ptr<char[]> block(new char[n + 1]);
        std::memcpy(block.get() + 1, digits.data(), n);
        const char* p = block.get() + 1;
        const std::string prefix = digits.substr(0, n);
        EXPECT_EQ(ReadDecimal64(p, p + n), ReadDecimal64(prefix.c_str())) << n;
    }
}

}  // namespace

// A dictionary built in 2040 gets its 32-bit calendar time from the date-and-time constructors
// of both generations on every target, 32-bit glibc and Windows included, whatever the width
// of the time_t that this test program was built with.
#include <gtest/gtest.h>

#include <ctime>

#include "KzDict.h"
#include "ROVodiVur.h"

namespace {

constexpr long kDaysFrom2037To2040 = 3 * 365;

// Midnight of 1 January 2040, local time, as an unsigned 32-bit calendar time: midnight of
// 1 January 2037 (which a 32-bit time_t holds) plus three years of days, January having the
// same offset from UTC in both years.
unsigned long Midnight2040() {
    std::tm t = {};
    t.tm_year = 2037 - 1900;
    t.tm_mday = 1;
    const long long start = static_cast<long long>(std::mktime(&t));
    return static_cast<unsigned long>(start + kDaysFrom2037To2040 * 86400LL);
}

template <class Dict>
unsigned long CalendarTimeOf(const Dict& d) {
    return static_cast<unsigned long>(d.GetVersion()) << 16 | d.GetBuildNo();
}

TEST(LateCalendarTime, TheYear2040KeepsItsThirtyTwoBits) {
    const unsigned long expected = Midnight2040();
    ASSERT_GT(expected, 0x7FFFFFFFUL);  // past January 2038: the sign bit of 32 bits is set
    EXPECT_EQ(expected, CalendarTimeOf(CKzDict2("Jan 1 2040", "00:00:00")));
    EXPECT_EQ(expected, CalendarTimeOf(CKzDict2("2040-01-01 00:00:00")));
    EXPECT_EQ(expected, CalendarTimeOf(CIXDict("Jan 1 2040", "00:00:00")));
    EXPECT_EQ(expected, CalendarTimeOf(CIXDict("2040-01-01 00:00:00")));
}

}  // namespace

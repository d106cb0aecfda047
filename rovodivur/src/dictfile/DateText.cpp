#include "dictfile/DateText.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <string_view>

#include "dictfile/DictText.h"

namespace rovodivur {

namespace {

// The date and time readers look at no more than this many characters.
constexpr std::size_t kMaxTextLen = 259;
// The month of a name that is none of the twelve; mktime carries it into the next year.
constexpr long kUnknownMonth = 13;
// The latest moment a 32-bit calendar time holds (7 February 2106, 06:28:15 UTC); read
// unsigned, so that dictionaries built after January 2038 still get their own numbers.
// Compared in 64 bits: a 32-bit signed time_t cannot even hold the bound.
constexpr long long kMaxCalendarTime = 0xFFFFFFFFLL;
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view BoundedText(const char* psz) {
    return std::string_view(psz, strnlen(psz, kMaxTextLen));
}

long MonthNumber(std::string_view name) {
    for (long m = 0; m < 12; ++m)
        if (EqualsNoCase(name, kMonthNames[m])) return m + 1;
    return kUnknownMonth;
}

// Position of the first character at or after pos that is not a space (size when none).
std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
    std::size_t p = text.find_first_not_of(' ', pos);
    return p == std::string_view::npos ? text.size() : p;
}

// a * 10000 + b * 100 + c with the wrap-around of unsigned arithmetic: texts with absurd
// numbers give absurd results, never undefined behaviour.
long Compose(long a, long b, long c) {
    unsigned long v = static_cast<unsigned long>(a) * 10000UL +
                      static_cast<unsigned long>(b) * 100UL + static_cast<unsigned long>(c);
    return static_cast<long>(v);
}

int ClampToInt(long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A calendar member v - origin; clamping first keeps the subtraction from overflowing, and
// mktime rejects what is out of its range.
int TmMember(long v, int origin) {
    return ClampToInt(static_cast<long>(ClampToInt(v)) - origin);
}

std::string_view TrimBlanks(std::string_view part) {
    std::size_t b = part.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::string_view();
    std::size_t e = part.find_last_not_of(" \t");
    return part.substr(b, e - b + 1);
}

// Splits text at every delimiter into exactly three trimmed parts read as numbers; false
// when there are more or fewer parts.
bool ThreeNumbers(std::string_view text, char delimiter, long (&values)[3]) {
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = text.find(delimiter, start);
        if ((end == std::string_view::npos) != (i == 2)) return false;
        if (end == std::string_view::npos) end = text.size();
        values[i] = DecimalValue(TrimBlanks(text.substr(start, end - start)));
        start = end + 1;
    }
    return true;
}

long LocalCalendarTime(long year, long month, long day, long hour, long minute, long second) {
    std::tm t;
    std::memset(&t, 0, sizeof(t));
    t.tm_year = TmMember(year, 1900);
    t.tm_mon = TmMember(month, 1);
    t.tm_mday = TmMember(day, 0);
    t.tm_hour = TmMember(hour, 0);
    t.tm_min = TmMember(minute, 0);
    t.tm_sec = TmMember(second, 0);
    t.tm_isdst = 0;
    // Dictionaries carry the 32-bit calendar time of their build: a moment before 1970 or
    // past February 2106 has none, and its failure (-1) is what the constructors turn into
    // version and build 0xFFFF. The host's mktime would answer for any year, so that
    // unreadable texts (date 0: the year -1900) would give arbitrary bits instead.
    const long long tCalendar = static_cast<long long>(std::mktime(&t));
    if (tCalendar < 0 || tCalendar > kMaxCalendarTime) return -1;
    return static_cast<long>(tCalendar);
}

}  // namespace

long ParseDateText(const char* pszDate) {
    if (!pszDate) return 0;
    std::string_view text = BoundedText(pszDate);
    std::size_t monthEnd = text.find(' ');
    if (monthEnd == std::string_view::npos) return 0;
    long month = MonthNumber(text.substr(0, monthEnd));
    std::size_t dayStart = SkipSpaces(text, monthEnd);
    std::size_t dayEnd = text.find(' ', dayStart);
    if (dayEnd == std::string_view::npos) return Compose(0, month, 0);
    long day = DecimalValue(text.substr(dayStart, dayEnd - dayStart));
    long year = DecimalValue(text.substr(SkipSpaces(text, dayEnd)));
    return Compose(year, month, day);
}

long ParseTimeText(const char* pszTime) {
    if (!pszTime) return 0;
    std::string_view text = BoundedText(pszTime);
    std::size_t first = text.find(':');
    if (first == std::string_view::npos) return 0;
    long hours = DecimalValue(text.substr(0, first));
    std::size_t minuteStart = SkipSpaces(text, first + 1);
    std::size_t second = text.find(':', minuteStart);
    if (second == std::string_view::npos)
        return Compose(hours, DecimalValue(text.substr(minuteStart)), 0);
    long minutes = DecimalValue(text.substr(minuteStart, second - minuteStart));
    long seconds = DecimalValue(text.substr(SkipSpaces(text, second + 1)));
    return Compose(hours, minutes, seconds);
}

long ParseDateTimeText(const char* pszDateTime) {
    if (!pszDateTime) return 0;
    std::string_view text(pszDateTime);
    std::size_t space = text.find(' ');
    if (space == std::string_view::npos || text.find(' ', space + 1) != std::string_view::npos)
        return 0;
    long date[3], time[3];
    if (!ThreeNumbers(TrimBlanks(text.substr(0, space)), '-', date)) return 0;
    if (!ThreeNumbers(TrimBlanks(text.substr(space + 1)), ':', time)) return 0;
    return LocalCalendarTime(date[0], date[1], date[2], time[0], time[1], time[2]);
}

long CalendarTimeOf(long lDate, long lTime) {
    return LocalCalendarTime(lDate / 10000, (lDate % 10000) / 100, lDate % 100, lTime / 10000,
                             (lTime % 10000) / 100, lTime % 100);
}

}  // namespace rovodivur

// Readers of the date and time texts that give a dictionary made in code its version and
// build number (both dictionary generations use them). They never fail loudly: a text they
// cannot read gives 0.
#ifndef ROVODIVUR_DICTFILE_DATETEXT_H
#define ROVODIVUR_DICTFILE_DATETEXT_H

namespace rovodivur {

// "Mar 15 2013" (English month name in any case, runs of spaces between the parts) gives
// 20130315; an unknown month name counts as month 13; "Mar 15" gives 300 and "Mar" 0.
long ParseDateText(const char* pszDate);

// "10:23:45" gives 102345; a text without ':' gives 0; a missing seconds part counts as 0.
long ParseTimeText(const char* pszTime);

// "2013-03-15 10:23:45" gives the local calendar time of that moment (-1 when it cannot be
// represented in 32 bits: before 1970 or past February 2106); any other shape, a doubled or
// outer space included, gives 0.
long ParseDateTimeText(const char* pszDateTime);

// The calendar time of a ParseDateText and a ParseTimeText result, read as local time
// without daylight saving (-1 when it cannot be represented in 32 bits, as for an unreadable
// date text, which reads as 0).
long CalendarTimeOf(long lDate, long lTime);

// A calendar time split the way dictionaries carry it: high 16 bits and low 16 bits of the
// 32-bit value.
inline unsigned short VersionOfTime(long t) {
    return static_cast<unsigned short>(static_cast<unsigned long>(t) >> 16);
}
inline unsigned short BuildNoOfTime(long t) {
    return static_cast<unsigned short>(static_cast<unsigned long>(t));
}

}  // namespace rovodivur

#endif  // ROVODIVUR_DICTFILE_DATETEXT_H

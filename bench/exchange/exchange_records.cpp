/*
 * Builds a fixed table of text records and hands the same table to each caller, so that
 * measurements rest on identical input. Every field follows from the record's index alone, without
 * random numbers. The table is filled on the first request and kept for the rest of the process;
 * the comparison reads from it too, so a value read back is checked against the very text that was
 * given out.
 */
#include "exchange_records.h"

#include <cstdio>

namespace exchange {

namespace {

// GBK simplified characters that also exist in Big5 as traditional ones.
const char* const kNameChars[] = {"\xD6\xD0", "\xB9\xFA", "\xD2\xF8", "\xD0\xD0", "\xC6\xBD",
                                  "\xB0\xB2", "\xBF\xC6", "\xBC\xBC", "\xB9\xA4", "\xC9\xCC"};
constexpr int kNameCharCount = sizeof kNameChars / sizeof kNameChars[0];

// For i = 7 the fields are 600007, a name of 6 characters (12 bytes), 10.07, 1259.49, 800, S, the
// fixed date, 090007, 10000091 and the remark.
Record MakeRecord(int i) {
    Record r;
    char text[64];
    std::snprintf(text, sizeof text, "%06d", 600000 + i % 4000);
    r.fields[0] = text;
    // Stepping by 3 through 10 characters repeats none within a name, which has at most 8.
    for (int c = 0; c < 4 + i % 5; ++c) r.fields[1] += kNameChars[(i + c * 3) % kNameCharCount];
    std::snprintf(text, sizeof text, "%d.%02d", 3 + i % 97, i % 100);
    r.fields[2] = text;
    std::snprintf(text, sizeof text, "%d.%02d", 1000 + i * 37 % 900000, (i * 7) % 100);
    r.fields[3] = text;
    std::snprintf(text, sizeof text, "%d", 100 * (1 + i % 50));
    r.fields[4] = text;
    r.fields[5] = i % 2 ? "S" : "B";
    r.fields[6] = "20261222";
    std::snprintf(text, sizeof text, "%02d%02d%02d", 9 + i / 3600 % 6, i / 60 % 60, i % 60);
    r.fields[7] = text;
    std::snprintf(text, sizeof text, "%08d", 10000000 + i * 13);
    r.fields[8] = text;
    std::snprintf(text, sizeof text, "order %06d entrusted via terminal", i);
    // The full sentence has 35 characters for a six-digit number; the cut at 32 ends it in
    // "termi".
    r.fields[9] = std::string(text).substr(0, 32);
    return r;
}

}  // namespace

const std::vector<Record>& Records() {
    static const std::vector<Record> records = [] {
        std::vector<Record> v;
        v.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) v.push_back(MakeRecord(i));
        return v;
    }();
    return records;
}

bool SameAsRecord(int r, const ReadArea& area) {
    const Record& record = Records()[static_cast<std::size_t>(r)];
    // Comparing a string with a char array reads up to the first NUL, so every field in the area
    // must be terminated.
    for (int f = 0; f < kFields; ++f)
        if (record.fields[f] != area.fields[f]) return false;
    return true;
}

void ReportRecords(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

}  // namespace exchange

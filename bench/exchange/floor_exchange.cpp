// The format's floor: a minimal writer and reader of exactly the bytes the plain legacy
// answer carries, written plainly and as fast as plain C++ allows. Each value is escaped and
// followed by '|', each record's line ends with CR LF; the reader scans to each separator,
// unescapes and copies the value into the caller's area. It keeps no dictionary, no read
// position, no code pages and no checks beyond the buffer's bounds: the reference the message
// classes are measured against, not a straw man.
#include <cstddef>
#include <cstring>
#include <vector>

#include "exchange_records.h"

namespace {

using namespace exchange;

// The escape letters of 0x00..0x0F; the backslash and the separator escape to "\\" and "\s".
constexpr char kControlLetters[] = "012345678tnbcref";

inline bool Escapable(unsigned char c) {
    return c < 0x10 || c == '\\' || c == '|';
}

inline char Letter(unsigned char c) {
    return c < 0x10 ? kControlLetters[c] : c == '|' ? 's' : '\\';
}

inline int Unletter(unsigned char l) {
    if (l == 's') return '|';
    if (l == '\\') return '\\';
    const char* p = static_cast<const char*>(std::memchr(kControlLetters, l, 16));
    return p ? static_cast<int>(p - kControlLetters) : -1;
}

// Appends the escaped value and its separator at out; returns the new end, null when the
// buffer cannot hold the worst case.
char* PutValue(const std::string& value, char* out, const char* end) {
    if (static_cast<std::size_t>(end - out) < 2 * value.size() + 1) return nullptr;
    for (unsigned char c : value) {
        if (Escapable(c)) {
            *out++ = '\\';
            *out++ = Letter(c);
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    *out++ = '|';
    return out;
}

std::size_t Write(std::vector<char>& buf) {
    char* out = buf.data();
    const char* end = buf.data() + buf.size();
    for (const Record& r : Records()) {
        for (const std::string& value : r.fields) {
            out = PutValue(value, out, end);
            if (!out || end - out < 2) return 0;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return static_cast<std::size_t>(out - buf.data());
}

// Reads the value at p up to its separator into out (size bytes, NUL-terminated); returns
// the byte after the separator, null for a missing separator or a bad escape.
const char* GetValue(const char* p, const char* end, char* out, std::size_t size) {
    const char* sep =
        static_cast<const char*>(std::memchr(p, '|', static_cast<std::size_t>(end - p)));
    if (!sep || static_cast<std::size_t>(sep - p) >= size) return nullptr;
    char* o = out;
    for (; p < sep; ++p) {
        if (*p != '\\') {
            *o++ = *p;
            continue;
        }
        if (++p == sep) return nullptr;
        const int c = Unletter(static_cast<unsigned char>(*p));
        if (c < 0) return nullptr;
        *o++ = static_cast<char>(c);
    }
    *o = '\0';
    return sep + 1;
}

template <class PerRecord>
bool Read(const std::vector<char>& buf, std::size_t used, PerRecord perRecord) {
    const char* p = buf.data();
    const char* end = buf.data() + used;
    ReadArea area;
    for (int r = 0; r < kRecords; ++r) {
        for (int f = 0; f < kFields; ++f) {
            p = GetValue(p, end, area.fields[f], sizeof area.fields[f]);
            if (!p) return false;
        }
        if (end - p < 2 || p[0] != '\r' || p[1] != '\n') return false;
        p += 2;
        if (!perRecord(r, area)) return false;
    }
    return true;
}

void BM_ExchangeFloor(benchmark::State& state) {
    std::vector<char> buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    bool complete = true;
    for (auto _ : state) {
        const std::size_t used = Write(buf);
        complete = used && Read(buf, used, KeepRecord) && complete;
    }
    const std::size_t used = Write(buf);
    if (!complete || !used || !Read(buf, used, SameAsRecord))
        state.SkipWithError("the answer was not read back exactly");
    ReportRecords(state);
}

BENCHMARK(BM_ExchangeFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// Whether every version of the scanning kernel agrees with the scalar reference on one input:
// the fuzz target scan_kernel and the kernel's unit test both ask it. The input lies at the
// very end of its own heap block, so that a read past it is caught by AddressSanitizer; each
// output area is exactly as large as the call is told.
#ifndef ROVODIVUR_FUZZ_SCANAGREEMENT_H
#define ROVODIVUR_FUZZ_SCANAGREEMENT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/scan/Base64Groups.h"
#include "util/scan/Scan.h"

namespace rovodivur_fuzz {

// Bytes at the end of a heap block of their own, behind `lead` bytes that shift their
// alignment.
class EndOfBlock {
public:
    EndOfBlock(const unsigned char* p, std::size_t n, std::size_t lead)
        : m_block(new unsigned char[lead + n + (lead + n == 0)]), m_n(n) {
        m_data = m_block + lead + (lead + n == 0);
        if (p && n) std::memcpy(m_data, p, n);
    }
    ~EndOfBlock() { delete[] m_block; }
    EndOfBlock(const EndOfBlock&) = delete;
    EndOfBlock& operator=(const EndOfBlock&) = delete;
    unsigned char* Data() { return m_data; }
    const char* Text() const { return reinterpret_cast<const char*>(m_data); }
    const char* End() const { return Text() + m_n; }
    std::size_t Size() const { return m_n; }

private:
    unsigned char* m_block;
    unsigned char* m_data;
    std::size_t m_n;
};

// What one version makes of one input, in a form to compare.
inline std::string Outcome(const rovodivur::scan::Primitives& k, const unsigned char* in,
                           std::size_t n, std::size_t lead) {
    std::string o;
    auto put = [&o](const char* what, long long v) {
        o += what;
        o += '=';
        o += std::to_string(v);
        o += ' ';
    };
    EndOfBlock text(in, n, lead);
    const char* b = text.Text();
    auto at = [b](const char* p) { return p ? static_cast<long long>(p - b) : -1LL; };
    static const char kPairs[][2] = {{'\r', '\0'}, {'|', '\\'}, {'\x80', '\xff'}, {'\n', '='}};
    for (const auto& pair : kPairs)
        put("either", at(k.findEither(b, text.End(), pair[0], pair[1])));
    for (std::size_t nth : {1, 2, 3, 17, 100})
        put("separator", at(k.findSeparator(b, text.End(), nth)));
    bool escaped = false;
    const char* end = k.findValueEnd(b, text.End(), &escaped);
    put("valueEnd", at(end));
    if (end) put("escaped", escaped);
    put("escapeFree", static_cast<long long>(k.escapeFreeLength(text.Data(), n)));
    put("ascii", k.isAscii(text.Data(), n));

    // Escaping into the room every value needs, into room for the text unescaped, and into
    // half of that: the last two may fail, and then only the result is compared.
    for (std::size_t size : {2 * n + 1, n + 1, n / 2 + 1}) {
        EndOfBlock out(nullptr, size, 0);
        const long r = k.escapeCopy(text.Data(), n, out.Data(), size);
        put("escape", r);
        if (r >= 0)
            o.append(reinterpret_cast<const char*>(out.Data()), static_cast<std::size_t>(r) + 1);
    }
    if (n > 0) {
        for (std::size_t size : {n, n / 2 + 1}) {
            EndOfBlock out(nullptr, size, 0);
            const long r = k.unescapeCopy(text.Data(), n, out.Data(), size);
            put("unescape", r);
            if (r >= 0)
                o.append(reinterpret_cast<const char*>(out.Data()), static_cast<std::size_t>(r));
        }
        EndOfBlock inPlace(in, n, lead);
        const long r = k.unescapeCopy(inPlace.Data(), n, inPlace.Data(), n);
        put("inPlace", r);
        if (r >= 0) o.append(inPlace.Text(), static_cast<std::size_t>(r));
    }
    // Runs may stop early, each version where it likes: decoded to the first group outside
    // the alphabet (or to the end of the room), group by group behind every run.
    for (std::size_t room : {n / 4 * 3, n / 8 * 3}) {
        EndOfBlock out(nullptr, room, 0);
        std::size_t taken = 0;
        std::size_t made = 0;
        for (;;) {
            const std::size_t run =
                k.base64Run(text.Data() + taken, n - taken, out.Data() + made, room - made);
            taken += run;
            made += run / 4 * 3;
            if (n - taken < 4 || room - made < 3) break;
            const uint32_t bits = rovodivur::scan::Base64GroupBits(text.Data() + taken);
            if (bits & rovodivur::scan::kBadGroup) break;
            for (int b = 0; b < 3; ++b)
                out.Data()[made + b] = static_cast<unsigned char>(bits >> (16 - 8 * b));
            taken += 4;
            made += 3;
        }
        put("base64", static_cast<long long>(taken));
        o.append(reinterpret_cast<const char*>(out.Data()), made);
    }
    return o;
}

// Empty when every runnable version gives what the scalar one gives; else the first
// difference, named.
inline std::string Disagreement(const unsigned char* in, std::size_t n, std::size_t lead) {
    const rovodivur::scan::Primitives* versions[8];
    const std::size_t count = rovodivur::scan::RunnableVersions(versions, 8);
    const std::string reference = Outcome(*versions[0], in, n, lead);
    for (std::size_t v = 1; v < count; ++v) {
        const std::string other = Outcome(*versions[v], in, n, lead);
        if (other != reference) {
            return std::string(versions[v]->name) + " differs from " + versions[0]->name + ": " +
                   other + " | " + reference;
        }
    }
    return std::string();
}

}  // namespace rovodivur_fuzz

#endif  // ROVODIVUR_FUZZ_SCANAGREEMENT_H

// The scanning kernel: the scalar versions against the rules they implement, and every other
// version this processor runs against the scalar ones (fuzz/support/ScanAgreement.h), on
// every length from 0 to 257 at every alignment, with every special byte at every position,
// and on random texts; each input ends its heap block, so that AddressSanitizer sees a read
// past it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ScanAgreement.h"
#include "util/scan/Scan.h"
#include "util/scan/TextBytes.h"
#include "util/scan/Words.h"

using namespace rovodivur;
using rovodivur_fuzz::Disagreement;

namespace {

constexpr std::size_t kMaxLength = 257;
// Widest vector block plus one: every start alignment of every version's loads.
constexpr std::size_t kAlignments = 65;

// Bytes that some primitive treats apart, and their neighbours; high bytes test either
// signedness of char.
const unsigned char kSpecial[] = {'|',  '\\', '\r', '\n', '\0', 0x0F,        0x10, 0x7F, 0x80,
                                  0xFF, '=',  '+',  '/',  'l',  '\\' | 0x20, 0xDC, 0x8D};

// A filler that every primitive passes over: Base64 letters outside every special class.
std::vector<unsigned char> Filler(std::size_t n) {
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>("QmFzZTY0Ab"[i % 10]);
    return v;
}

// The grids below run in the AddressSanitizer build, which catches every read past an input;
// under valgrind (which preloads its own library) they would take minutes and find nothing
// more, so they leave it to that build.
bool UnderValgrind() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload") != nullptr;
}

const scan::Primitives& Scalar() {
    const scan::Primitives* versions[1];
    scan::RunnableVersions(versions, 1);
    return *versions[0];
}

// The rules, byte by byte.
const char* RuleSeparator(const char* p, const char* end, std::size_t n) {
    for (; p < end && n > 0; ++p) {
        if (*p == '\r' || *p == '\0') return nullptr;
        if (*p == '|' && --n == 0) return p;
    }
    return nullptr;
}

std::size_t RuleEscapeFree(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] < 0x10 || p[i] == '\\' || p[i] == '|') return i;
    return n;
}

void ExpectScalarFollowsRules(const std::vector<unsigned char>& bytes) {
    const scan::Primitives& k = Scalar();
    const char* b = reinterpret_cast<const char*>(bytes.data());
    const char* e = b + bytes.size();
    const std::size_t n = bytes.size();
    for (std::size_t nth = 1; nth <= 3; ++nth)
        EXPECT_EQ(k.findSeparator(b, e, nth), RuleSeparator(b, e, nth));
    EXPECT_EQ(k.findSeparator(b, e, 0), nullptr);
    bool escaped = false;
    const char* valueEnd = k.findValueEnd(b, e, &escaped);
    EXPECT_EQ(valueEnd, RuleSeparator(b, e, 1));
    if (valueEnd) {
        EXPECT_EQ(escaped, std::string(b, valueEnd).find('\\') != std::string::npos);
    }
    const char* either = b;
    while (either < e && *either != '\r' && *either != '\0') ++either;
    EXPECT_EQ(k.findEither(b, e, '\r', '\0'), either);
    EXPECT_EQ(k.escapeFreeLength(bytes.data(), n), RuleEscapeFree(bytes.data(), n));
    bool ascii = true;
    for (unsigned char c : bytes) ascii = ascii && c < 0x80;
    EXPECT_EQ(k.isAscii(bytes.data(), n), ascii);
}

TEST(ScanKernel, EverySpecialByteAtEveryPosition) {
    if (UnderValgrind()) GTEST_SKIP() << "left to the AddressSanitizer build";
    for (std::size_t n = 0; n <= kMaxLength; ++n) {
        for (std::size_t pos = 0; pos < n; ++pos) {
            for (unsigned char special : kSpecial) {
                std::vector<unsigned char> bytes = Filler(n);
                bytes[pos] = special;
                ExpectScalarFollowsRules(bytes);
                const std::size_t lead = (n * 7 + pos) % kAlignments;
                ASSERT_EQ(Disagreement(bytes.data(), n, lead), "")
                    << "length " << n << ", byte " << int(special) << " at " << pos;
            }
        }
    }
}

TEST(ScanKernel, EveryLengthAtEveryAlignment) {
    if (UnderValgrind()) GTEST_SKIP() << "left to the AddressSanitizer build";
    for (std::size_t n = 0; n <= kMaxLength; ++n) {
        const std::vector<unsigned char> clean = Filler(n);
        std::vector<unsigned char> twoSpecials = clean;
        if (n > 1) {
            twoSpecials[n / 3] = '\\';
            twoSpecials[n - 1] = '|';
        }
        for (std::size_t lead = 0; lead < kAlignments; ++lead) {
            ASSERT_EQ(Disagreement(clean.data(), n, lead), "") << n << " " << lead;
            ASSERT_EQ(Disagreement(twoSpecials.data(), n, lead), "") << n << " " << lead;
        }
    }
}

// Random texts drawn mostly from the special bytes (dense structure), mostly from the Base64
// alphabet (long runs), and from all bytes; also escapes of random values, which unescape.
TEST(ScanKernel, RandomTexts) {
    std::mt19937 random(29);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = random() % (kMaxLength + 1);
        std::vector<unsigned char> bytes = Filler(n);
        const unsigned kind = round % 3;
        for (auto& c : bytes) {
            const unsigned draw = random();
            if (kind == 0) c = kSpecial[draw % sizeof kSpecial];
            if (kind == 1 && draw % 64 == 0) c = kSpecial[(draw >> 8) % sizeof kSpecial];
            if (kind == 2) c = static_cast<unsigned char>(draw);
        }
        ExpectScalarFollowsRules(bytes);
        ASSERT_EQ(Disagreement(bytes.data(), n, random() % kAlignments), "") << round;
        std::vector<unsigned char> escaped(2 * n + 1);
        const long e = Scalar().escapeCopy(bytes.data(), n, escaped.data(), escaped.size());
        ASSERT_GE(e, 0);
        ASSERT_EQ(Disagreement(escaped.data(), static_cast<std::size_t>(e), random() % kAlignments),
                  "")
            << round;
    }
}

TEST(ScanKernel, ChosenVersionIsTheBestRunnable) {
    const scan::Primitives* versions[8];
    const std::size_t count = scan::RunnableVersions(versions, 8);
    ASSERT_GE(count, 1u);
    EXPECT_STREQ(versions[0]->name, "scalar");
    EXPECT_EQ(scan::g_chosen, versions[count - 1]);
#if defined(ROVODIVUR_SCALAR_KERNEL)
    EXPECT_EQ(count, 1u);
#endif
}

// The word tests hold for every byte, whatever the signedness of char.
TEST(ScanKernel, WordTestsOfEveryByte) {
    for (int c = 0; c < 256; ++c) {
        const unsigned char b = static_cast<unsigned char>(c);
        const uint64_t word = (scan::EveryByte<uint64_t>('a') & ~uint64_t{0xFF}) | b;
        EXPECT_EQ(scan::EscapableBytes(word) != 0, IsEscapable(b)) << c;
        EXPECT_EQ(scan::ZeroBytes(word) != 0, b == 0) << c;
        EXPECT_EQ(scan::BytesEqual(word, '|') != 0, b == '|') << c;
        EXPECT_EQ(IsEscapable(static_cast<unsigned char>(static_cast<char>(c))), IsEscapable(b));
    }
    unsigned char text[8] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'};
    for (std::size_t at = 0; at < 8; ++at) {
        text[at] = '\0';
        EXPECT_EQ(scan::FirstMarkedByte(scan::ZeroBytes(scan::LoadWord64(text))), at);
        text[at] = 'a';
    }
}

TEST(ScanKernel, CountBits) {
    uint64_t m = 1;
    for (int i = 0; i < 2000; ++i, m = m * 6364136223846793005ull + 1442695040888963407ull) {
        EXPECT_EQ(scan::CountBits(m), static_cast<unsigned>(__builtin_popcountll(m))) << m;
    }
    EXPECT_EQ(scan::CountBits(0), 0u);
    EXPECT_EQ(scan::CountBits(~0ull), 64u);
}

}  // namespace

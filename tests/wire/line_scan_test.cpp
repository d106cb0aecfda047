#include <gtest/gtest.h>

#include <string>

#include "wire/LineScan.h"

using namespace rovodivur;

namespace {

// Places the separators and the line end at every offset across the 16-byte blocks.
std::string Filler(size_t n) {
    return std::string(n, 'a');
}

}  // namespace

TEST(LineScan, SeparatorsAcrossBlockBoundaries) {
    for (size_t gap = 0; gap < 80; ++gap) {
        std::string text;
        for (int i = 0; i < 5; ++i) text += Filler(gap) + "|";
        const std::string line = text + "\r\n" + text;
        const char* b = line.data();
        const char* e = b + line.size();
        for (size_t n = 1; n <= 5; ++n) {
            const char* p = FindSeparatorInLine(b, e, n);
            ASSERT_NE(p, nullptr) << gap << " " << n;
            // Separator n ends n groups of gap + 1 bytes: with gap 3, the second one is at 2 * 4 -
            // 1 = 7.
            EXPECT_EQ(static_cast<size_t>(p - b), n * (gap + 1) - 1) << gap << " " << n;
        }
        // The count stops at the line's CR, and at a NUL.
        EXPECT_EQ(FindSeparatorInLine(b, e, 6), nullptr) << gap;
        EXPECT_EQ(FindSeparatorInLine(b, e, 0), nullptr);
        std::string cut = text;
        // Puts the NUL right behind the fourth separator, or on the fifth when gap is 0, so four
        // can be found but not five.
        cut[cut.size() - 1 - gap] = '\0';
        EXPECT_EQ(FindSeparatorInLine(cut.data(), cut.data() + cut.size(), 5), nullptr) << gap;
        EXPECT_NE(FindSeparatorInLine(cut.data(), cut.data() + cut.size(), 4), nullptr) << gap;
    }
}

TEST(LineScan, LineEndNeedsCrLfBeforeTheNul) {
    for (size_t gap = 0; gap < 40; ++gap) {
        std::string text = Filler(gap) + "\rx\r\n";
        const char* b = text.data();
        // The lone CR at offset gap is passed over because x follows it; the CR LF pair starts two
        // bytes later.
        EXPECT_EQ(FindLineEnd(b, b + text.size()), b + gap + 2) << gap;
        std::string cut = Filler(gap) + std::string("\0\r\n", 3);
        EXPECT_EQ(FindLineEnd(cut.data(), cut.data() + cut.size()), nullptr) << gap;
        // A CR in the last byte of the buffer is no line end.
        std::string last = Filler(gap) + "\r";
        EXPECT_EQ(FindLineEnd(last.data(), last.data() + last.size()), nullptr) << gap;
    }
}

// The offsets are | at 2, CR at 4, LF at 5 and NUL at 7. Without a NUL in range, FindTextEnd
// returns the end pointer, not null.
TEST(LineScan, TextEndAndLineLimit) {
    std::string text("ab|c\r\nd\0e", 9);
    const char* b = text.data();
    const char* e = b + text.size();
    EXPECT_EQ(FindTextEnd(b, e), b + 7);
    EXPECT_EQ(FindTextEnd(b, b + 3), b + 3);
    EXPECT_EQ(FindLineLimit(b, e), b + 4);
    EXPECT_EQ(FindLineLimit(b + 6, e), b + 7);
    EXPECT_EQ(FindEitherByte(b, b, 'a', 'b'), b);
}

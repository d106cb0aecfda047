/*
 * Pins down two text codecs by exact results: a backslash escape for control bytes, the bar and
 * the backslash, and a form that writes a byte as three shifted decimal digits. Most escape cases
 * go through the Encode and Decode helpers, which hand GuardedCall a destination size and get back
 * the return value and the output bytes. Cases that need a prefilled, shared or directly inspected
 * buffer call the codec themselves. The two escape directions count room differently: encoding
 * needs a byte for the terminating NUL, decoding does not. The digit codec cuts its output to fit
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GuardedCall.h"
#include "codecs/Escape.h"

namespace {

using rovodivur::Decode4X;
using rovodivur::Encode4X;
using rovodivur::EscapeDecode;
using rovodivur::EscapeEncode;

CodecResult Encode(const std::string& src, int size) {
    return GuardedCall(
        size, [&](char* dst, int n) { return EscapeEncode(src.data(), src.size(), dst, n); });
}

// The length is passed explicitly, so the source may contain NUL bytes and needs no terminator.
CodecResult Decode(const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        return EscapeDecode(src.data(), static_cast<int>(src.size()), dst, n);
    });
}

}  // namespace

TEST(Escape, EveryByteHasItsDocumentedForm) {
    // Indexed by byte value. Several letters differ from their C meaning: 0x0B is written as \b
    // and 0x0F as \f, while C uses those for 0x08 and 0x0C. Tab, newline and carriage return agree
    // with C.
    const char* const kControlForms[16] = {"\\0", "\\1", "\\2", "\\3", "\\4", "\\5", "\\6", "\\7",
                                           "\\8", "\\t", "\\n", "\\b", "\\c", "\\r", "\\e", "\\f"};
    for (int b = 0; b < 256; ++b) {
        // Built from a count and a character, so that byte 0 gives a string of length one, not an
        // empty one.
        const std::string one(1, static_cast<char>(b));
        std::string expected = one;
        if (b < 16) expected = kControlForms[b];
        if (b == 0x5C) expected = "\\\\";
        // The bar becomes a backslash and an s, so the encoded text contains no bar at all.
        if (b == 0x7C) expected = "\\s";
        // Three bytes are the least that fits every form: two characters and the NUL. The decoder
        // below gets exactly one byte, which proves that it asks for no terminator.
        const CodecResult e = Encode(one, 3);
        ASSERT_EQ(e.result, static_cast<int>(expected.size())) << b;
        EXPECT_EQ(e.bytes, expected) << b;
        const CodecResult d = Decode(expected, 1);
        EXPECT_EQ(d.result, 1) << b;
        EXPECT_EQ(d.bytes, one) << b;
    }
}

TEST(Escape, MixedBytesRoundTripAndAreNulTerminated) {
    // The explicit length keeps the leading NUL; without it the string would be empty.
    const std::string src("\x00\x7C\x5C\x41", 4);
    char buf[16];
    // The filler shows that the NUL compared below was really written by the encoder.
    std::memset(buf, '#', sizeof(buf));
    // Three bytes double and the A stays single: 2 + 2 + 2 + 1 = 7, with the NUL at index 7 not
    // counted.
    ASSERT_EQ(EscapeEncode(src.data(), 4, buf, sizeof(buf)), 7);
    EXPECT_EQ(std::string(buf, 8), std::string("\\0\\s\\\\A\0", 8));
    EXPECT_EQ(Decode(std::string(buf, 7), 4).bytes, src);
}

TEST(Escape, EncodeNeedsRoomForTheTextAndItsNul) {
    struct Case {
        std::string src;
        int size;
        int result;
    };
    // The room is measured on the encoded text. A bar after an a gives three characters and needs
    // 4 bytes, two backslashes give four and need 5, and an empty text still needs 1 for its NUL.
    const Case kCases[] = {
        {"abc", 3, -1}, {"abc", 4, 3}, {"", 0, -1},     {"", 1, 0},
        {"a|", 3, -1},  {"a|", 4, 3},  {"\\\\", 4, -1}, {"\\\\", 5, 4},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Encode(c.src, c.size).result, c.result) << c.src << " into " << c.size;
    }
}

TEST(Escape, DecodeRejectsInvalidEscapesAndShortDestinations) {
    struct Case {
        std::string src;
        int size;
        int result;
    };
    // The room is measured on the decoded text without a NUL: abc fits into 3, and two escaped
    // bars, four characters long, fit into 2.
    const Case kCases[] = {
        {"a\\x", 8, -1},  // x is not an escape letter
        {"ab\\", 8, -1},  // a backslash in the last position has no letter
        {"\\", 8, -1},   {"", 8, 0},       {"abc", 2, -1},
        {"abc", 3, 3},   {"\\s\\s", 2, 2}, {"\\s\\s", 1, -1},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Decode(c.src, c.size).result, c.result) << c.src << " into " << c.size;
    }
}

TEST(Escape, DecodeLooksOnlyAtTheGivenLength) {
    // The byte after the text is a valid letter; the trailing backslash must still fail.
    const char text[] = "ab\\s";
    char out[8];
    EXPECT_EQ(EscapeDecode(text, 3, out, sizeof(out)), -1);
    EXPECT_EQ(EscapeDecode(text, 4, out, sizeof(out)), 3);
}

TEST(Escape, GbkTextPassesUnchanged) {
    const std::string gbk("\xCA\xFD\xBE\xDD");  // "数据"
    EXPECT_EQ(Encode(gbk, 5).bytes, gbk);
}

TEST(Escape, LongTextsRoundTripAcrossChunkBoundaries) {
    // Escapable bytes at every offset around the 16-byte scanning chunks, and clean runs.
    for (std::size_t len : {15u, 16u, 17u, 31u, 32u, 33u, 100u, 4096u}) {
        // Long texts step by 61 to save time. As 61 is odd, successive offsets move through all 16
        // positions of a chunk once the text is long enough, as it is at 4096.
        for (std::size_t at = 0; at < len; at += (len > 64 ? 61 : 1)) {
            std::string src(len, 'x');
            // The fill runs from 0x20 to 0x79, so it has no bar of its own, but a backslash falls
            // at index 60 and every 90 bytes after it. Texts up to 33 bytes therefore hold just
            // the one bar set below.
            for (std::size_t i = 0; i < len; ++i) src[i] = static_cast<char>(0x20 + i % 90);
            src[at] = '|';
            // The worst case, where every byte doubles, plus the NUL.
            const int size = static_cast<int>(2 * len + 1);
            const CodecResult e = Encode(src, size);
            ASSERT_GE(e.result, static_cast<int>(len)) << len << " " << at;
            const CodecResult d = Decode(e.bytes, static_cast<int>(len));
            ASSERT_EQ(d.bytes, src) << len << " " << at;
        }
    }
}

TEST(Escape, EncodeFailsExactlyWhenTheNulNoLongerFits) {
    // Short and long texts, so that the room runs out inside the block copies too.
    for (const int len : {40, 1000}) {
        const std::string src(static_cast<std::size_t>(len), 'q');
        EXPECT_EQ(Encode(src, len).result, -1);
        EXPECT_EQ(Encode(src, len + 1).result, len);
        std::string withBar = src;
        // With the bar last, 40 bytes encode to 39 + 2 = 41 characters. A size of 41 takes all of
        // them but not the NUL, so 42 is the least that works.
        withBar[static_cast<std::size_t>(len - 1)] = '|';
        EXPECT_EQ(Encode(withBar, len + 1).result, -1);
        EXPECT_EQ(Encode(withBar, len + 2).result, len + 1);
    }
}

TEST(Escape, DecodeFailsExactlyWhenTheOutputNoLongerFits) {
    // 1002 characters that decode to 1001, since the pair in the middle becomes one byte. A size
    // of 1000 thus runs out at the very last b.
    const std::string text = std::string(500, 'a') + "\\\\" + std::string(500, 'b');
    EXPECT_EQ(Decode(text, 1000).result, -1);
    EXPECT_EQ(Decode(text, 1001).bytes, std::string(500, 'a') + "\\" + std::string(500, 'b'));
}

TEST(Escape, DecodesInPlace) {
    // Escapes spread over a long text: the output falls further behind the input each time.
    std::string expected;
    std::string text;
    for (int i = 0; i < 60; ++i) {
        // The product is reduced first, so the run lengths lie between 1 and 40: 1, 8, 15 and so
        // on. Because 7 and 40 share no factor, every length occurs within the 60 rounds.
        const std::string run(static_cast<std::size_t>(1 + i * 7 % 40),
                              static_cast<char>('a' + i % 26));
        expected += run + (i % 2 ? "|" : "\\");
        text += run + (i % 2 ? "\\s" : "\\\\");
    }
    // Source and destination are the same memory, which works as long as writing never overtakes
    // reading. The result ends up 60 bytes shorter than the input, one for each pair, and the
    // stale tail is not compared.
    const int r = EscapeDecode(text.data(), static_cast<int>(text.size()), text.data(),
                               static_cast<int>(text.size()));
    ASSERT_EQ(r, static_cast<int>(expected.size()));
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(FourX, EveryByteRoundTrips) {
    // Starts at 1 because the source is a C string, which a zero byte would end.
    for (int b = 1; b < 256; ++b) {
        const char src[2] = {static_cast<char>(b), 0};
        char digits[4];
        Encode4X(src, digits, sizeof(digits));
        ASSERT_EQ(std::strlen(digits), 3u) << b;
        char back[2] = {'#', '#'};
        Decode4X(digits, back, sizeof(back));
        // Where char is signed, bytes from 0x80 up would compare as negative numbers without the
        // cast.
        EXPECT_EQ(static_cast<unsigned char>(back[0]), b);
        EXPECT_EQ(back[1], '\0');
    }
}

TEST(FourX, DigitsAreShiftedByTheFixedOffsets) {
    // 0xFF = 255: digits 2, 5, 5, each plus its offset mod 10.
    char digits[8];
    Encode4X("\xFF", digits, sizeof(digits));
    // Each digit wraps by itself with no carry into its neighbour: an offset of 7 would turn 5
    // into 2.
    const std::string expected = {char('0' + (2 + rovodivur::k4XDigitOffsets[0]) % 10),
                                  char('0' + (5 + rovodivur::k4XDigitOffsets[1]) % 10),
                                  char('0' + (5 + rovodivur::k4XDigitOffsets[2]) % 10)};
    EXPECT_EQ(digits, expected);
}

TEST(FourX, OutputIsCutToTheDestination) {
    const std::string text = "abcdefgh";
    char big[64];
    EXPECT_EQ(std::strlen(Encode4X(text.c_str(), big, sizeof(big))), 24u);

    char five[6] = {'#', '#', '#', '#', '#', '#'};
    // Five bytes hold four digits and the NUL, so the cut falls inside the second group: all of a
    // and the first digit of b. The sixth byte stays as a guard against writing too far.
    Encode4X("ab", five, 5);
    EXPECT_EQ(std::strlen(five), 4u);
    EXPECT_EQ(std::string(five, 4), std::string(big, 4));
    EXPECT_EQ(five[5], '#');

    char one[2] = {'#', '#'};
    EXPECT_EQ(Encode4X("ab", one, 1), one);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(one[1], '#');
    char zero = '#';
    // With size 0 not even the NUL may be written.
    Encode4X("ab", &zero, 0);
    EXPECT_EQ(zero, '#');

    char back[4];
    // Here the destination sets the limit: three characters and a NUL, though eight groups are
    // available.
    Decode4X(big, back, sizeof(back));
    EXPECT_STREQ(back, "abc");
}

TEST(FourX, DecodeStopsAtIncompleteOrNonDigitGroups) {
    char digits[16];
    Encode4X("xy", digits, sizeof(digits));
    const std::string full(digits);
    char out[8];
    EXPECT_STREQ(Decode4X((full + "12").c_str(), out, sizeof(out)), "xy");
    std::string broken = full;
    // Index 4 is the middle digit of the second group, so decoding keeps the x and drops the y
    // entirely.
    broken[4] = 'a';
    EXPECT_STREQ(Decode4X(broken.c_str(), out, sizeof(out)), "x");
    EXPECT_STREQ(Decode4X("", out, sizeof(out)), "");
    // A null source gives an empty string, not a null pointer.
    EXPECT_STREQ(Decode4X(nullptr, out, sizeof(out)), "");
}

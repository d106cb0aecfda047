/*
 * Checks the conversion of text between GBK and Big5, the rule that picks a converter for a pair
 * of code pages, and the conversion of fixed-size fields in place. Whole texts go through
 * GuardedCall with ample room, while the cases about lengths, overlap and failed allocations call
 * the library directly on prepared buffers. A converter takes a source length, or -1 for
 * terminated text, and a destination size, and returns the bytes written without the NUL. Two
 * cases switch on allocation failures, a state that outlives the call and has to be switched off
 * again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GuardedCall.h"
#include "codecs/CodePage.h"
#include "util/Alloc.h"

namespace {

using rovodivur::ConvertBig5ToGB;
using rovodivur::ConvertFieldCodePage;
using rovodivur::ConvertGBToBig5;

// 337 common simplified characters (everyday words, trading terms), GBK.
const char kCommonGbk[] =
    "\xB5\xC4\xD2\xBB\xCA\xC7\xB2\xBB\xC1\xCB\xC8\xCB\xCE\xD2\xD4\xDA\xD3\xD0\xCB\xFB\xD5\xE2\xCE"
    "\xAA"
    "\xD6\xAE\xB4\xF3\xC0\xB4\xD2\xD4\xB8\xF6\xD6\xD0\xC9\xCF\xC3\xC7\xB5\xBD\xCB\xB5\xB9\xFA\xBA"
    "\xCD"
    "\xB5\xD8\xD2\xB2\xD7\xD3\xCA\xB1\xB5\xC0\xB3\xF6\xB6\xF8\xD2\xAA\xD3\xDA\xBE\xCD\xCF\xC2\xB5"
    "\xC3"
    "\xBF\xC9\xC4\xE3\xC4\xEA\xC9\xFA\xD7\xD4\xBB\xE1\xC4\xC7\xBA\xF3\xC4\xDC\xB6\xD4\xD7\xC5\xCA"
    "\xC2"
    "\xC6\xE4\xC0\xEF\xCB\xF9\xC8\xA5\xD0\xD0\xB9\xFD\xBC\xD2\xCA\xAE\xD3\xC3\xB7\xA2\xCC\xEC\xC8"
    "\xE7"
    "\xC8\xBB\xD7\xF7\xB7\xBD\xB3\xC9\xD5\xDF\xB6\xE0\xC8\xD5\xB6\xBC\xC8\xFD\xD0\xA1\xBE\xFC\xB6"
    "\xFE"
    "\xCE\xDE\xCD\xAC\xC3\xB4\xBE\xAD\xB7\xA8\xB5\xB1\xC6\xF0\xD3\xEB\xBA\xC3\xBF\xB4\xD1\xA7\xBD"
    "\xF8"
    "\xD6\xD6\xBD\xAB\xBB\xB9\xB7\xD6\xB4\xCB\xD0\xC4\xC7\xB0\xC3\xE6\xD3\xD6\xB6\xA8\xBC\xFB\xD6"
    "\xBB"
    "\xD6\xF7\xC3\xBB\xB9\xAB\xB4\xD3\xD6\xAA\xCA\xB9\xC8\xAB\xD2\xD1\xB5\xAB\xB5\xE3\xCF\xD6\xC1"
    "\xBF"
    "\xB4\xCE\xD0\xC5\xCE\xCA\xCE\xBB\xCA\xFD\xCA\xB5\xC6\xDA\xB2\xBF\xD2\xB5\xD2\xF2\xD3\xC9\xB8"
    "\xDF"
    "\xB3\xA4\xB5\xE7\xC6\xF8\xBF\xAA\xBA\xCF\xD4\xB1\xB1\xE4\xC7\xF8\xCF\xC8\xBC\xD3\xD7\xEE\xD7"
    "\xDC"
    "\xC0\xED\xD6\xD8\xBB\xAA\xB6\xAB\xCE\xF7\xC4\xCF\xB1\xB1\xCA\xD0\xB3\xA1\xBC\xDB\xB8\xF1\xB9"
    "\xC9"
    "\xC6\xB1\xD6\xA4\xC8\xAF\xBB\xF9\xBD\xF0\xD2\xF8\xD7\xCA\xBD\xBB\xD2\xD7\xD5\xCB\xBB\xA7\xC3"
    "\xDC"
    "\xC2\xEB\xCE\xAF\xCD\xD0\xC2\xF2\xC2\xF4\xB3\xB7\xB5\xA5\xB2\xE9\xD1\xAF\xB2\xFA\xB8\xBA\xD5"
    "\xAE"
    "\xC0\xFB\xC8\xF3\xCA\xD5\xC8\xEB\xD6\xA7\xB7\xD1\xCB\xB0\xCE\xF1\xB1\xA8\xB8\xE6\xBC\xC6\xBB"
    "\xAE"
    "\xB9\xDC\xCF\xB5\xCD\xB3\xCD\xF8\xC2\xE7\xB7\xFE\xBF\xCD\xCF\xA2\xB0\xB2\xB5\xC7\xC2\xBC\xCD"
    "\xCB"
    "\xC9\xE8\xD6\xC3\xB0\xEF\xD6\xFA\xC8\xB7\xC8\xCF\xC8\xA1\xCF\xFB\xB4\xED\xCE\xF3\xB9\xA6\xCA"
    "\xA7"
    "\xB0\xDC\xC7\xEB\xCA\xE4\xD1\xA1\xD4\xF1\xBC\xE4\xB6\xEE\xD3\xE0\xB6\xB3\xBD\xE1\xB3\xD6\xB2"
    "\xD6"
    "\xD3\xAF\xBF\xF7\xC3\xF7\xD4\xC2\xCB\xAE\xBB\xF0\xC9\xBD\xCA\xAF\xCC\xEF\xCD\xC1\xC4\xBE\xB9"
    "\xA4"
    "\xBF\xDA\xC4\xBF\xCA\xD6\xD7\xE3\xCD\xB7\xB6\xFA\xB1\xC7\xD1\xC0\xD1\xAA\xC8\xE2\xC9\xED\xCC"
    "\xE5"
    "\xB7\xE7\xD4\xC6\xD3\xEA\xD1\xA9\xB4\xBA\xCF\xC4\xC7\xEF\xB6\xAC\xD4\xE7\xCD\xED\xCE\xE7\xD2"
    "\xB9"
    "\xBD\xF1\xD7\xF2\xD0\xC7\xD6\xDC\xC4\xA9\xBD\xDA\xBC\xD9\xD0\xC2\xBE\xC9\xC0\xCF\xC9\xD9\xC4"
    "\xD0"
    "\xC5\xAE\xB8\xB8\xC4\xB8\xB6\xF9\xCD\xAF\xD0\xD6\xB5\xDC\xBD\xE3\xC3\xC3\xC5\xF3\xD3\xD1\xC1"
    "\xDA"
    "\xBE\xD3\xB3\xC7\xCF\xE7\xB4\xE5\xD5\xF2\xBD\xD6\xC2\xB7\xC7\xC5\xB3\xB5\xB4\xAC\xB7\xC9\xBB"
    "\xFA"
    "\xD5\xBE\xB8\xDB\xC3\xC5\xB4\xB0\xB7\xBF\xCE\xDD\xC2\xA5\xB2\xE3\xD7\xC0\xD2\xCE\xB4\xB2\xB5"
    "\xC6"
    "\xCA\xE9\xD6\xBD\xB1\xCA\xC4\xAB\xBB\xAD\xD7\xD6\xB4\xCA\xBE\xE4\xD3\xEF\xD1\xD4\xBB\xB0\xB6"
    "\xC1"
    "\xD0\xB4\xCC\xFD\xB3\xAA\xCC\xF8\xC5\xDC\xD7\xDF\xD7\xF8\xCB\xAF\xB3\xD4\xBA\xC8\xB4\xA9\xCF"
    "\xB4"
    "\xCB\xCD\xBD\xE8\xB8\xF8\xD5\xD2\xB5\xC8\xC8\xC3\xBD\xD0\xB4\xF0\xBD\xB2\xBF\xCE\xBF\xBC\xCA"
    "\xD4"
    "\xCC\xE2";

// "数据证券交易国际发展银行简体中文" in GBK, and its traditional form in Big5.
const char kSimplifiedGbk[] =
    "\xCA\xFD\xBE\xDD\xD6\xA4\xC8\xAF\xBD\xBB\xD2\xD7\xB9\xFA\xBC\xCA\xB7\xA2\xD5\xB9\xD2\xF8"
    "\xD0\xD0\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4";
// Two trail bytes here, 6F and 69, are also ASCII letters. A converter that looked at bytes one by
// one would take them for characters of their own.
const char kTraditionalBig5[] =
    "\xBC\xC6\xBE\xDA\xC3\xD2\xA8\xE9\xA5\xE6\xA9\xF6\xB0\xEA\xBB\xDA\xB5\x6F\xAE\x69\xBB\xC8"
    "\xA6\xE6\xC2\xB2\xC5\xE9\xA4\xA4\xA4\xE5";

using Converter = int (*)(const char*, int, char*, int);

// Passes the source's length explicitly, so the text need not be terminated and may hold any
// bytes.
CodecResult Convert(Converter fn, const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        return fn(src.data(), static_cast<int>(src.size()), dst, n);
    });
}

// A single source byte can become a two-byte character, as 0x80 does, so twice the source is the
// upper bound. The extra byte is for the NUL.
std::string GbToBig5(const std::string& s) {
    return Convert(&ConvertGBToBig5, s, static_cast<int>(2 * s.size() + 1)).bytes;
}
std::string Big5ToGb(const std::string& s) {
    return Convert(&ConvertBig5ToGB, s, static_cast<int>(2 * s.size() + 1)).bytes;
}

}  // namespace

TEST(CodePage, KnownTextsConvertBothWays) {
    EXPECT_EQ(GbToBig5(kSimplifiedGbk), kTraditionalBig5);
    EXPECT_EQ(Big5ToGb(kTraditionalBig5), kSimplifiedGbk);
    // ASCII passes through unchanged. The letters and '|' can also be trail bytes in both
    // encodings, but without a lead byte before them they stand for themselves.
    EXPECT_EQ(GbToBig5("ABC 123|xyz"), "ABC 123|xyz");
}

TEST(CodePage, CommonSimplifiedTextRoundTrips) {
    const std::string gbk = kCommonGbk;
    const std::string big5 = GbToBig5(gbk);
    // Each character takes two bytes in both encodings, so the sizes match unless a character was
    // replaced by a single "?".
    ASSERT_EQ(big5.size(), gbk.size());
    // '?' is 3F, below the range of Big5 trail bytes, so finding it would mean a replaced
    // character and not half of a valid one.
    EXPECT_EQ(big5.find('?'), std::string::npos);
    // A converter that merely copied its input would pass the other checks of this case, including
    // the round trip.
    EXPECT_NE(big5, gbk);
    EXPECT_EQ(Big5ToGb(big5), gbk);
}

TEST(CodePage, CharactersWithoutATargetFormBecomeQuestionMarks) {
    // GBK C8 FE: its traditional form (U+53C4) is not in Big5; the "?" stays on the way back.
    const std::string big5 = GbToBig5(
        "a\xC8\xFE"
        "b");
    // The two bytes of the pair give one "?", so the text shrinks from four bytes to three.
    EXPECT_EQ(big5, "a?b");
    EXPECT_EQ(Big5ToGb(big5), "a?b");
    // A lead byte at the end, and a lead byte followed by a byte that cannot trail it.
    EXPECT_EQ(GbToBig5("a\xB5"), "a?");
    // 7F cannot trail B5, so just the lead is replaced. 7F is then read as a character of its own,
    // and the "c" after it keeps its place.
    EXPECT_EQ(GbToBig5("\xB5\x7F"
                       "c"),
              "?\x7F"
              "c");
    EXPECT_EQ(Big5ToGb("\xA4"), "?");
}

TEST(CodePage, LengthsAndTermination) {
    char dst[8];
    // A source length of 0 gives 0 with dst[0] cleared; an empty terminated text the same.
    std::memset(dst, '#', sizeof(dst));
    // The '#' fill makes the written NUL visible, since a fresh array could hold a zero by chance.
    EXPECT_EQ(ConvertGBToBig5("ab", 0, dst, sizeof(dst)), 0);
    EXPECT_EQ(dst[0], '\0');
    std::memset(dst, '#', sizeof(dst));
    EXPECT_EQ(ConvertGBToBig5("", -1, dst, sizeof(dst)), 0);
    EXPECT_EQ(dst[0], '\0');
    // Null destinations or sizes of 0 do nothing.
    EXPECT_EQ(ConvertGBToBig5("ab", 2, nullptr, 8), 0);
    std::memset(dst, '#', sizeof(dst));
    EXPECT_EQ(ConvertGBToBig5("ab", 2, dst, 0), 0);
    // With a size of 0 there is no room even for a NUL, so the first byte must keep its fill.
    EXPECT_EQ(dst[0], '#');
    EXPECT_EQ(ConvertGBToBig5(nullptr, 2, dst, sizeof(dst)), 0);
    // Of the negative source lengths -1 means terminated text. Here -2 gives 0 and does not start
    // a search for the NUL.
    EXPECT_EQ(ConvertGBToBig5("ab", -2, dst, sizeof(dst)), 0);

    struct Case {
        int srcLen;  // of "\xCA\xFD\xBE\xDD" (4 bytes) or -1
        int size;
        int result;
        std::string bytes;  // the destination, NUL included when one is written
    };
    const std::string big5("\xBC\xC6\xBE\xDA");
    // With -1 the source counts as 5 bytes, its NUL included, and the result must end in a NUL
    // too. In 4 bytes the NUL then replaces DA and leaves BC C6 BE, a cut in the middle of the
    // second character. With a length of 4 the same room holds all the text and no NUL. In 3 bytes
    // the text does not fit either way, and the result is empty rather than shortened.
    const Case kCases[] = {
        {4, 5, 4, big5 + '\0'},                // room for the NUL
        {4, 4, 4, big5},                       // exactly full: no NUL
        {4, 3, 0, std::string(1, '\0')},       // too short: empty
        {-1, 5, 4, big5 + '\0'},               //
        {-1, 4, 3, big5.substr(0, 3) + '\0'},  // a full result loses its last byte to the NUL
        {-1, 3, 0, std::string(1, '\0')},      //
        {4, -1, 4, big5},                      // the source's size: 4
        {-1, -1, 4, big5 + '\0'},              // the source's size: 5
    };
    for (const Case& c : kCases) {
        // 16 bytes are more than any case may fill, so the byte just behind the permitted size
        // exists and can be checked.
        std::vector<char> buf(16, '#');
        const int r = ConvertGBToBig5("\xCA\xFD\xBE\xDD", c.srcLen, buf.data(), c.size);
        EXPECT_EQ(r, c.result) << c.srcLen << " " << c.size;
        EXPECT_EQ(std::string(buf.data(), c.bytes.size()), c.bytes) << c.srcLen << " " << c.size;
        // Nothing past the destination's size (the source's size when negative).
        const std::size_t size = c.size > 0 ? c.size : (c.srcLen == -1 ? 5 : 4);
        // In the exactly full case this is buf[4], so it also shows that no NUL was put behind the
        // text.
        EXPECT_EQ(buf[size], '#') << c.srcLen << " " << c.size;
    }
}

TEST(CodePage, ConvertsInPlace) {
    // The dots are room behind the text. c_str() below ends at the right place only if the
    // conversion writes its NUL over the first dot.
    std::string text = std::string(kSimplifiedGbk) + "..........";
    const int len = static_cast<int>(std::strlen(kSimplifiedGbk));
    EXPECT_EQ(ConvertGBToBig5(text.data(), len, text.data(), static_cast<int>(text.size())), len);
    EXPECT_EQ(std::string(text.c_str()), kTraditionalBig5);
    // The length -1 relies on the NUL left by the first conversion. The result is still len,
    // because the NUL is not counted.
    EXPECT_EQ(ConvertBig5ToGB(text.data(), -1, text.data(), static_cast<int>(text.size())), len);
    EXPECT_EQ(std::string(text.c_str()), kSimplifiedGbk);
}

TEST(CodePage, InPlaceTextThatGrows) {
    // GBK 0x80 (the euro sign) is one byte; in Big5 it takes two (A3 E1), so an in-place
    // conversion outruns its source. Both below and above the stack work area.
    for (std::size_t count : {3u, 3000u}) {
        std::string text(count, '\x80');
        text += "xyz";
        const std::string expected = [&] {
            std::string s;
            for (std::size_t i = 0; i < count; ++i) s += "\xA3\xE1";
            return s + "xyz";
        }();
        std::vector<char> buf(text.begin(), text.end());
        // The buffer gets the size of the result plus its NUL: 6 source bytes become 9 for the
        // short text, and 3003 become 6003 for the long one. The first euro sign already writes
        // over the second, so the source must be saved before it is overwritten.
        buf.resize(expected.size() + 1, '#');
        const int r = ConvertGBToBig5(buf.data(), static_cast<int>(text.size()), buf.data(),
                                      static_cast<int>(buf.size()));
        ASSERT_EQ(r, static_cast<int>(expected.size())) << count;
        EXPECT_EQ(std::string(buf.data(), expected.size()), expected);
        EXPECT_EQ(buf[expected.size()], '\0');
    }
}

TEST(CodePage, LongTextsConvert) {
    // Whole copies of the text are appended, so no character is split at a seam or at the end.
    std::string gbk;
    while (gbk.size() < 10000) gbk += kCommonGbk;
    const std::string big5 = GbToBig5(gbk);
    EXPECT_EQ(big5.size(), gbk.size());
    EXPECT_EQ(Big5ToGb(big5), gbk);
}

TEST(CodePage, FailedInPlaceAllocationGivesAnEmptyResult) {
    std::string text(5000, '\x80');
    std::vector<char> buf(text.begin(), text.end());
    // 10001 bytes hold 5000 doubled characters and the NUL, so a result of 0 cannot come from a
    // lack of room.
    buf.resize(10001, '#');
    // The source is too long for the stack work area, so the in-place conversion has to allocate,
    // and that allocation fails.
    rovodivur::alloc_fault::FailAfter(0);
    const int r = ConvertGBToBig5(buf.data(), 5000, buf.data(), static_cast<int>(buf.size()));
    // Switched off right after the call, so that the failure does not reach later tests.
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(buf[0], '\0');
}

TEST(CodePage, PairRuleSelectsTheConverter) {
    using rovodivur::SelectCodePageConverter;
    // The last argument gives the direction: 1 converts from the first code page to the second, 0
    // from the second to the first. Swapping the pages and the flag together therefore selects the
    // same converter.
    EXPECT_EQ(SelectCodePageConverter(936, 950, 1), &ConvertGBToBig5);
    EXPECT_EQ(SelectCodePageConverter(936, 950, 0), &ConvertBig5ToGB);
    EXPECT_EQ(SelectCodePageConverter(950, 936, 1), &ConvertBig5ToGB);
    EXPECT_EQ(SelectCodePageConverter(950, 936, 0), &ConvertGBToBig5);
    // Equal pages and pairs with a page other than 936 and 950 have no converter, whatever the
    // direction.
    for (const auto& pair : {std::make_pair(936u, 936u), std::make_pair(950u, 950u),
                             std::make_pair(936u, 65001u), std::make_pair(0u, 950u)}) {
        EXPECT_EQ(SelectCodePageConverter(pair.first, pair.second, 1), nullptr);
        EXPECT_EQ(SelectCodePageConverter(pair.first, pair.second, 0), nullptr);
    }
}

TEST(CodePage, FieldConversionFollowsThePairRule) {
    // 20 bytes of text, ten characters, and the NUL fill the field exactly, so these conversions
    // have no spare room.
    char field[21] = {};
    std::memcpy(field, kSimplifiedGbk, 20);
    // Equal pages select no converter, and the field keeps its text. The calls after it work on
    // each other's results, so their order matters.
    ConvertFieldCodePage(field, sizeof(field), 936, 936, 1);
    EXPECT_EQ(std::string(field), std::string(kSimplifiedGbk, 20));
    ConvertFieldCodePage(field, sizeof(field), 936, 950, 1);
    EXPECT_EQ(std::string(field), std::string(kTraditionalBig5, 20));
    ConvertFieldCodePage(field, sizeof(field), 936, 950, 0);
    EXPECT_EQ(std::string(field), std::string(kSimplifiedGbk, 20));
    ConvertFieldCodePage(field, sizeof(field), 950, 936, 0);
    EXPECT_EQ(std::string(field), std::string(kTraditionalBig5, 20));
}

TEST(CodePage, FieldResultsThatFillOrOverflowTheField) {
    // 20 bytes of GBK plus 'x' make 21 bytes of Big5: the field keeps the first 20.
    char field[21];
    std::memcpy(field, kSimplifiedGbk, 20);
    field[20] = 'x';  // no NUL inside the field: its text is all 21 bytes
    // The 21-byte result just fits the field, and its last byte, the 'x', gives way to the NUL.
    ConvertFieldCodePage(field, sizeof(field), 936, 950, 1);
    EXPECT_EQ(std::string(field), std::string(kTraditionalBig5, 20));

    // A euro sign grows by a byte: 20 bytes of text need 22 in Big5, so the field empties.
    char grows[21] = {};
    std::memcpy(grows, "\x80\x80", 2);
    std::memset(grows + 2, 'a', 18);
    // Two euro signs become 4 bytes, which with the 18 letters makes 22. That is one more than the
    // field holds, so it is emptied instead of being cut.
    ConvertFieldCodePage(grows, sizeof(grows), 936, 950, 1);
    EXPECT_STREQ(grows, "");

    // ASCII is the same in both code pages, so all 5999 characters must survive in a field of the
    // size that needs an allocated work area in the next case.
    std::vector<char> big(6000, 'a');
    big[5999] = '\0';
    ConvertFieldCodePage(big.data(), static_cast<int>(big.size()), 950, 936, 1);
    EXPECT_EQ(std::strlen(big.data()), 5999u);
}

TEST(CodePage, FieldWithAFailedWorkAreaStaysUnchanged) {
    std::vector<char> field(6000, '\0');
    std::memcpy(field.data(), kSimplifiedGbk, std::strlen(kSimplifiedGbk));
    // The copy covers all 6000 bytes, so a change behind the text's NUL would be noticed as well.
    const std::vector<char> before = field;
    rovodivur::alloc_fault::FailAfter(0);
    // Without its work area the field keeps its old text. The converters differ here: they give an
    // empty result when their allocation fails.
    ConvertFieldCodePage(field.data(), static_cast<int>(field.size()), 936, 950, 1);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(field, before);
}

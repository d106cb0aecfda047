/*
 * Checks Base64 encoding and decoding through wrappers that hand the codec a destination of a
 * stated size with guard bytes behind it. A wrapper returns the codec's result with the bytes it
 * reports, so a case can compare a length, a -1 or the text. The encoder needs one byte beyond its
 * text for the NUL, while the decoder needs just the size of its output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuardedCall.h"
#include "codecs/Base64.h"

namespace {

using rovodivur::Base64Decode;
using rovodivur::Base64Encode;

// An encoded text is NUL-terminated right after its characters.
CodecResult Encode(const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        const int r = Base64Encode(src.data(), src.size(), dst, n);
        if (r >= 0) {
            EXPECT_EQ(dst[r], '\0');
        }
        return r;
    });
}

CodecResult Decode(const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        return Base64Decode(src.data(), static_cast<int>(src.size()), dst, n);
    });
}

}  // namespace

TEST(Base64, KnownTextsEncodeAndDecode) {
    const std::pair<std::string, std::string> kCases[] = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Encode(c.first, static_cast<int>(c.second.size()) + 1).bytes, c.second);
        // Room for the characters but not for the NUL is a failure: "QQ==" needs 5 bytes, so a
        // size of 4 gives -1.
        EXPECT_EQ(Encode(c.first, static_cast<int>(c.second.size())).result, -1) << c.second;
        EXPECT_EQ(Decode(c.second, static_cast<int>(c.first.size())).bytes, c.first);
    }
}

TEST(Base64, DecodeOutputMustFit) {
    EXPECT_EQ(Decode("QQ==", 1).result, 1);
    EXPECT_EQ(Decode("QUJD", 2).result, -1);
    EXPECT_EQ(Decode("QUI=", 1).result, -1);
    EXPECT_EQ(Decode("QUJD", 0).result, -1);
}

TEST(Base64, MalformedTextsAreRejected) {
    const std::string kMalformed[] = {
        "Q===",                   // three pads
        "====",                   //
        std::string("QU\0D", 4),  // a NUL within the stated length
        "QU D",
        "QU.D",
        "QUJ\x80",  // characters outside the alphabet
        "Q=JD",
        "=QJD",
        "QU=D",  // a pad where its bits are needed
        "QUJ",
        "QUJDQ",
        "QUJDQQ=",  // an incomplete last group
    };
    for (const std::string& text : kMalformed) {
        EXPECT_EQ(Decode(text, 16).result, -1) << text;
    }
}

TEST(Base64, PaddedGroupDoesNotEndDecoding) {
    EXPECT_EQ(Decode("QQ==QUJD", 8).bytes, "AABC");
}

TEST(Base64, UnusedLowBitsAreIgnored) {
    // 'Q' is 010000 and 'R' is 010001. The decoded byte takes the first 8 bits, 01000001, so the
    // bit that differs is dropped.
    EXPECT_EQ(Decode("QR==", 4).bytes, "A");
    EXPECT_EQ(Decode("QUJ=", 4).bytes, "AB");
}

TEST(Base64, DecodeReadsOnlyTheGivenLength) {
    const char text[] = "QUJDQUJD";
    char out[8];
    EXPECT_EQ(Base64Decode(text, 4, out, sizeof(out)), 3);
    EXPECT_EQ(Base64Decode(text, 0, out, sizeof(out)), 0);
    // A negative length counts as an empty text and gives 0, not the -1 of a malformed one.
    EXPECT_EQ(Base64Decode(text, -3, out, sizeof(out)), 0);
}

TEST(Base64, ABadCharacterAnywhereInALongTextIsRejected) {
    // 300 bytes divide by three, so the text is 400 characters without padding, and 401 leaves
    // room for the NUL.
    std::string bytes(300, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const std::string text = Encode(bytes, 401).bytes;
    ASSERT_EQ(text.size(), 400u);
    for (const char bad : {'\0', '=', '-', '_', ' ', '\x80', '\xFF', '.'}) {
        // A step of 13 moves the bad character through all four places of a group: 0, 13, 26 and
        // 39 are places 0, 1, 2 and 3.
        for (std::size_t at = 0; at < text.size(); at += 13) {
            std::string broken = text;
            broken[at] = bad;
            // '=' closing a group is padding (a padded group may stand mid-text).
            if (bad == '=' && at % 4 == 3) continue;
            EXPECT_EQ(Decode(broken, 300).result, -1) << int(bad) << " at " << at;
        }
    }
    // The same text decodes into exactly its size, and not into one byte less.
    EXPECT_EQ(Decode(text, 300).bytes, bytes);
    EXPECT_EQ(Decode(text, 299).result, -1);
}

/*
 * Checks EncodeValue and DecodeValue with different stages switched on, then the code page
 * conversion. Encoding goes from plain bytes through the optional cipher to either Base64 or
 * escaping, and decoding runs the same way back. EncodeValue returns 0 on success and another code
 * on failure, whereas DecodeValue returns a bool.
 */
#include <gtest/gtest.h>

#include <string>

#include "codecs/BlowFish.h"
#include "wire/ValuePipeline.h"

TEST(ValuePipeline, SharedStagesWorkedExample) {
    using namespace rovodivur;
    const unsigned char value[] = {'a', '|', 'b'};
    char out[64];
    std::size_t outLen = 0;
    const ValueStages plain = {false, false, false, 0};
    ASSERT_EQ(EncodeValue(value, 3, plain, nullptr, g_IXFieldCipher, out, sizeof out, outLen), 0u);
    EXPECT_EQ(std::string(out, outLen), "a\\sb");
    const ValueStages base64 = {false, false, true, 0};
    // With Base64 on, the separator is encoded with the other bytes, so no escape appears in the
    // result.
    ASSERT_EQ(EncodeValue(value, 3, base64, nullptr, g_IXFieldCipher, out, sizeof out, outLen), 0u);
    EXPECT_EQ(std::string(out, outLen), "YXxi");
    const ValueStages secret = {false, true, true, 0};
    ASSERT_EQ(EncodeValue(value, 3, secret, nullptr, g_IXFieldCipher, out, sizeof out, outLen), 0u);
    // Three bytes are padded to one 8-byte Blowfish block, and Base64 turns 8 bytes into 12
    // characters.
    EXPECT_EQ(outLen, 12u);
    unsigned char back[8];
    std::size_t backLen = 0;
    ASSERT_TRUE(DecodeValue(out, outLen, secret, nullptr, g_IXFieldCipher, back, 3, backLen));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), backLen), "a|b");
    // The value decodes to three bytes but only two fit: the call still succeeds and reports the
    // two it wrote. A lone backslash at the end, by contrast, is an error.
    ASSERT_TRUE(DecodeValue("a\\sb", 4, plain, nullptr, g_IXFieldCipher, back, 2, backLen));
    EXPECT_EQ(backLen, 2u);
    EXPECT_FALSE(DecodeValue("a\\", 2, plain, nullptr, g_IXFieldCipher, back, 8, backLen));
    // Escaping into 2 bytes: a byte that needs escaping does not fit, one that does not fits.
    EXPECT_EQ(EncodeValue(value + 1, 1, plain, nullptr, g_IXFieldCipher, out, 2, outLen), 4u);
    EXPECT_EQ(EncodeValue(value, 1, plain, nullptr, g_IXFieldCipher, out, 2, outLen), 0u);
    // A Base64 input limit refuses longer values.
    const ValueStages limited = {false, true, true, 8};
    EXPECT_EQ(EncodeValue(value, 3, limited, nullptr, g_IXFieldCipher, out, sizeof out, outLen),
              0u);
    const ValueStages tooLong = {false, true, true, 7};
    EXPECT_EQ(EncodeValue(value, 3, tooLong, nullptr, g_IXFieldCipher, out, sizeof out, outLen),
              5u);
}

// Equal pages or no page pair leave the text and its length of 3 alone. Between 936 and 950, ASCII
// letters keep their single-byte codes, so the result is the same.
TEST(ValuePipeline, CodePagePairRule) {
    using namespace rovodivur;
    char text[16] = "abc";
    const ValueCodePages same = {936, 936};
    EXPECT_EQ(ConvertValueCodePage(text, 3, 16, &same, 1), 3);
    EXPECT_EQ(ConvertValueCodePage(text, 3, 16, nullptr, 1), 3);
    const ValueCodePages pair = {936, 950};
    EXPECT_EQ(ConvertValueCodePage(text, 3, 16, &pair, 1), 3);
    EXPECT_STREQ(text, "abc");
}

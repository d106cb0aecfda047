/*
 * Checks how single values are written into a line and read back: plain, escaped, Base64,
 * encrypted and converted between code pages. Values are either appended in order or set by field
 * ID, which first lays out empty slots for the structure's fields and then fills the slot in the
 * current line. Reads go by slot index and by the byte offset of a line. Fatal errors block the
 * message until InitBuffer, while common errors leave its text untouched.
 */
#include "legacy_msg_fixture.h"

using namespace legacy_msg_test;

namespace {

class ZuVezaonValues : public ::testing::Test {
protected:
    // Tests with large values bind msg again to a bigger local buffer and must call InitBuffer
    // once more.
    void SetUp() override {
        ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
        msg.InitBuffer();
    }
    LegacyDict dict;
    char buf[512] = {};
    CZuVezaon msg{&dict};
};

}  // namespace

TEST_F(ZuVezaonValues, SecretTextIsFramedEncryptedAndBase64) {
    ASSERT_EQ(msg.AddItemValue("secret", 1), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    const std::string text = Text(msg);
    // The frame adds 2 bytes to the text and is filled up to whole blocks of 8: 6 + 2 = 8.
    EXPECT_EQ(text.size(), 12u + 1 + 2);  // 8-byte frame -> 12 Base64 characters, '|', CR LF
    EXPECT_EQ(text.substr(12), "|\r\n");
    EXPECT_EQ(Value(msg, 0, 1, 0), "secret");
    // Read without decryption, the slot yields the stored Base64 text.
    EXPECT_NE(Value(msg, 0, 0, 0), "secret");
}

TEST_F(ZuVezaonValues, SecretEmptyTextStillCarriesAFrame) {
    ASSERT_EQ(msg.AddItemValue("", 1), 1);
    ASSERT_EQ(msg.AddItemValue("", 0), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    // The frame of an empty text still fills one block, hence 12 characters, while the plain empty
    // value adds just its separator.
    EXPECT_EQ(Text(msg).size(), 12u + 1 + 1 + 2);
    EXPECT_EQ(Value(msg, 0, 1, 0), "");
    // An empty slot read as secret has no ciphertext: absent.
    EXPECT_EQ(Value(msg, 1, 1, 0), "<absent>");
}

TEST_F(ZuVezaonValues, BinaryBytesAreEscaped) {
    unsigned char data[] = {0x00, 0x7C};
    // The last two arguments choose encryption and Base64. With both off, the NUL becomes \0 and
    // the | becomes \s, so neither can end the value early.
    ASSERT_EQ(msg.AddItemBinaryValue(data, 2, 0, 0), 1);
    EXPECT_EQ(Text(msg), "\\0\\s|");
    unsigned char out[4];
    unsigned short len = 0;
    ASSERT_EQ(msg.GetItemBinaryValue(0, sizeof out, out, &len, 0, 0, 0), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), std::string("\0|", 2));
}

TEST_F(ZuVezaonValues, SetByFieldIdLaysTheSkeletonFirst) {
    // Field 130 is the second of the structure, so the first slot stays empty until field 120 is
    // set. Setting a field again replaces its value, even by a shorter one.
    ASSERT_EQ(msg.SetItemValue(130, "100", 0), 1);
    EXPECT_EQ(Text(msg), "|100|");
    ASSERT_EQ(msg.SetItemValue(120, "600000", 0), 1);
    EXPECT_EQ(Text(msg), "600000|100|");
    ASSERT_EQ(msg.SetItemLongValue(130, 7), 1);
    EXPECT_EQ(Text(msg), "600000|7|");
    // A field ID the structure lacks is a common error: nothing is written and the message stays
    // usable.
    EXPECT_EQ(msg.SetItemValue(999, "x", 0), 0);
    EXPECT_EQ(msg.GetLastCommonError(), 600u);
    EXPECT_EQ(msg.GetLastFatalError(), 0u);
    EXPECT_EQ(Text(msg), "600000|7|");
    ASSERT_EQ(msg.AddLine(), 1);
    // The second line is built after moving onto it.
    ASSERT_EQ(msg.MoveNext(), 1);
    ASSERT_EQ(msg.SetItemFlagValue(120, 3), 1);
    ASSERT_EQ(msg.SetItemValue(130, "a|b", 1), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(Value(msg, 1, 1), "a|b");
    EXPECT_EQ(msg.GetItemFlagValueFromID(120), 3);
    // Offset 0 addresses the first line, which must be unchanged by the work on the second.
    EXPECT_EQ(Value(msg, 1, 0, 0), "7");
}

TEST_F(ZuVezaonValues, SetWithoutValuePositionIsCommonError601) {
    // The current line (offset 0) holds values of another shape than the skeleton at the end.
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(msg.SetItemValue(130, "1", 0), 0);
    EXPECT_EQ(msg.GetLastCommonError(), 601u);
    EXPECT_EQ(msg.GetLastFatalError(), 0u);
}

TEST_F(ZuVezaonValues, BinaryReadIsCutToTheCallersSize) {
    ASSERT_EQ(msg.AddItemValue("0123456789", 0), 1);
    unsigned char out[4];
    unsigned short len = 0;
    // Binary reads cut a long value and still succeed, with the length reporting the 4 bytes
    // copied.
    ASSERT_EQ(msg.GetItemBinaryValue(0, sizeof out, out, &len, 0, 0, 0), 1);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "0123");
    char text[1];
    EXPECT_EQ(msg.GetItemValue(0, text, 1, 0, 0), nullptr);  // a 1-byte buffer always fails
    EXPECT_EQ(msg.GetItemValue(0, nullptr, 10, 0, 0), nullptr);
}

TEST_F(ZuVezaonValues, SecretValueThatIsNotWholeBlocksIsAbsent) {
    // 16 Base64 characters decode to 12 bytes, not a multiple of 8.
    ASSERT_EQ(msg.AddItemValue("QUJDREVGR0hJSktM", 0), 1);
    ASSERT_EQ(msg.AddItemValue("not base64!", 0), 1);
    EXPECT_EQ(Value(msg, 0, 1, 0), "<absent>");
    EXPECT_EQ(Value(msg, 1, 1, 0), "<absent>");
    unsigned char out[16];
    unsigned short len = 0;
    // Without decryption the block rule does not apply, and the 12 decoded bytes come back.
    ASSERT_EQ(msg.GetItemBinaryValue(0, sizeof out, out, &len, 0, 1, 0), 1);
    EXPECT_EQ(len, 12);
}

TEST_F(ZuVezaonValues, ReadsFromLineZeroWhateverTheCurrentLine) {
    ASSERT_EQ(msg.AddItemValue("first", 0), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    ASSERT_EQ(msg.AddItemValue("second", 0), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    ASSERT_EQ(msg.MoveToLine(1), 1);
    EXPECT_EQ(Value(msg, 0), "second");
    EXPECT_EQ(Value(msg, 0, 0, 0), "first");
    // The last argument is a byte offset and not a line number: first, | and CR LF take 8 bytes.
    EXPECT_EQ(Value(msg, 0, 0, 8), "second");
}

TEST_F(ZuVezaonValues, WorkingLimitsAreRefusedBeforeAnyArea) {
    // Large enough that the output buffer is not what refuses the values below.
    std::vector<char> big(300000);
    ASSERT_EQ(msg.CreateStruct(200, big.data(), big.size()), 0);
    msg.InitBuffer();
    std::vector<unsigned char> data(65535, 'a');
    // 65527 + 2 rounds up to 65536, one more than 16 bits hold, while 65526 + 2 = 65528 is already
    // a whole number of blocks. Base64 alone accepts the full 65535.
    EXPECT_EQ(msg.AddItemBinaryValue(data.data(), 65527, 1, 1), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 5u);
    // Clears the fatal error; without this the next call would fail whatever its length.
    msg.InitBuffer();
    EXPECT_EQ(msg.AddItemBinaryValue(data.data(), 65526, 1, 1), 1);
    EXPECT_EQ(msg.AddItemBinaryValue(data.data(), 65535, 0, 1), 1);
    // A code-page conversion needs n + 10 to fit 16 bits.
    dict.SetCodePage(936, 950);
    msg.InitBuffer();
    // 65526 + 10 is 65536 and is refused; 65525 + 10 is 65535 and just fits.
    std::string text(65526, 'a');
    EXPECT_EQ(msg.AddItemValue(text.c_str(), 0), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 5u);
    msg.InitBuffer();
    text.resize(65525);
    EXPECT_EQ(msg.AddItemValue(text.c_str(), 0), 1);
}

TEST_F(ZuVezaonValues, LargeValuesRoundTripThroughHeapAreas) {
    std::vector<char> big(400000);
    ASSERT_EQ(msg.CreateStruct(200, big.data(), big.size()), 0);
    msg.InitBuffer();
    std::vector<unsigned char> data(60000);
    // Multiplying by 7 runs through all 256 byte values, so NUL, | and the backslash all occur in
    // the data.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    ASSERT_EQ(msg.AddItemBinaryValue(data.data(), 60000, 1, 1), 1);
    // The skeleton lands behind the first value, so field 130 (index 1) is found there.
    ASSERT_EQ(msg.SetItemBinaryValue(130, data.data(), 60000, 1, 0), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    std::vector<unsigned char> out(60000);
    unsigned short len = 0;
    ASSERT_EQ(msg.GetItemBinaryValue(0, 60000, out.data(), &len, 1, 1, 0), 1);
    EXPECT_EQ(len, 60000);
    EXPECT_EQ(out, data);
    // Wiped so that the second read cannot pass on the bytes left by the first.
    std::fill(out.begin(), out.end(), 0);
    ASSERT_EQ(msg.GetItemBinaryValue(1, 60000, out.data(), &len, 1, 0, 0), 1);
    EXPECT_EQ(len, 60000);
    EXPECT_EQ(out, data);
}

TEST_F(ZuVezaonValues, FailedWorkingAreaIsFatal5) {
    std::vector<char> big(100000);
    ASSERT_EQ(msg.CreateStruct(200, big.data(), big.size()), 0);
    msg.InitBuffer();
    std::vector<unsigned char> data(20000, 'x');
    // The test data is allocated before this, so the failure hits the working area that 20000
    // bytes need.
    rovodivur::alloc_fault::FailAfter(0);
    EXPECT_EQ(msg.AddItemBinaryValue(data.data(), 20000, 0, 1), 0);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(msg.GetLastFatalError(), 5u);
    // Only the closing NUL is counted, so no part of the failed value remains.
    EXPECT_EQ(msg.GetUsedBufferLen(), 1u);
}

TEST_F(ZuVezaonValues, TextsTravelInTheDataCodePage) {
    // User code page Big5, data code page GBK: "數據" is stored as "数据" and read back.
    dict.SetCodePage(936, 950);
    ASSERT_EQ(msg.AddItemValue("\xBC\xC6\xBE\xDA", 0), 1);
    ASSERT_EQ(msg.AddItemBinaryValue(U("\xBC\xC6"), 2, 0, 0), 1);  // binary: never converted
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(Text(msg), "\xCA\xFD\xBE\xDD|\xBC\xC6|\r\n");
    EXPECT_EQ(Value(msg, 0, 0, 0), "\xBC\xC6\xBE\xDA");
    unsigned char out[8];
    unsigned short len = 0;
    // A binary read skips the conversion and shows the bytes as stored.
    ASSERT_EQ(msg.GetItemBinaryValue(0, sizeof out, out, &len, 0, 0, 0), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), "\xCA\xFD\xBE\xDD");
    // The same dictionary with equal code pages passes texts unchanged.
    dict.SetCodePage(936, 936);
    // The code pages are looked up at the time of the read, so changing the dictionary affects a
    // message already written.
    EXPECT_EQ(Value(msg, 0, 0, 0), "\xCA\xFD\xBE\xDD");
}

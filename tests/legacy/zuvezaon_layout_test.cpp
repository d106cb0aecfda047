#include <climits>

#include "legacy_msg_fixture.h"

using namespace legacy_msg_test;

namespace {

class ZuVezaonLayout : public ::testing::Test {
protected:
    LegacyDict dict;
    char buf[256] = {};
    CZuVezaon msg{&dict};
};

}  // namespace

TEST_F(ZuVezaonLayout, WorkedExampleRequest) {
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    ASSERT_EQ(msg.AddItemValue("600000", 0), 1);
    ASSERT_EQ(msg.AddItemLongValue(100), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(Sent(msg), std::string("600000|100|\r\n", 14));
    EXPECT_EQ(msg.GetUsedBufferLen(), 14u);
}

TEST_F(ZuVezaonLayout, WorkedExampleAnswerWrittenAndRead) {
    ASSERT_EQ(msg.CreateStruct(201, buf, sizeof buf), 0);
    WriteExampleAnswer(msg);
    EXPECT_EQ(Text(msg), "0|ok|2|||\r\n600000|100|\r\na\\sb|-5|\r\n");

    CZuVezaon reader(&dict);
    ASSERT_EQ(reader.CreateStructToRead(201, buf, msg.GetUsedBufferLen()), 0);
    EXPECT_EQ(reader.GetLineCount(), 2);
    EXPECT_EQ(Value(reader, 0), "600000");
    EXPECT_EQ(reader.GetItemLongValue(1), 100);
    ASSERT_EQ(reader.MoveNext(), 1);
    EXPECT_EQ(Value(reader, 0), "a|b");
    EXPECT_EQ(reader.GetItemLongValue(1), -5);
    EXPECT_EQ(reader.GetReturnNo(), 0);
    EXPECT_EQ(reader.GetTotalReturn(), 2);
    char errmsg[16];
    EXPECT_STREQ(reader.GetErrmsg(errmsg, sizeof errmsg), "ok");
    EXPECT_EQ(Value(reader, 0, 0, 0), "0");  // line 0 whatever the current line
    EXPECT_EQ(reader.GetItemLongValueFromID(130), -5);
    EXPECT_EQ(reader.GetItemLongValueFromID(999), -1);
    EXPECT_EQ(std::string(reader.GetContentAddress()), "600000|100|\r\na\\sb|-5|\r\n");
    EXPECT_EQ(reader.GetContentLen(), msg.GetUsedBufferLen() - 11);
}

TEST_F(ZuVezaonLayout, CreateStructFailures) {
    EXPECT_EQ(msg.CreateStruct(777, buf, sizeof buf), -1);
    EXPECT_EQ(msg.GetBufferAddress(), nullptr);
    EXPECT_EQ(msg.GetMaxBufferLen(), 0u);
    EXPECT_EQ(msg.GetStructInfo(), nullptr);
    EXPECT_EQ(msg.CreateStruct(200, nullptr, 10), -1);
    EXPECT_EQ(msg.CreateStruct(200, buf, 0), -1);
    CZuVezaon noDict;
    EXPECT_EQ(noDict.CreateStruct(200, buf, sizeof buf), -1);
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    EXPECT_EQ(msg.GetStructID(), 200);
    EXPECT_EQ(msg.GetFieldNum(), 2);
    EXPECT_EQ(msg.GetFieldIDAt(1), 130);
    EXPECT_EQ(msg.GetFieldIDAt(2), 0);
    ASSERT_NE(msg.GetFieldInfoAt(0), nullptr);
    EXPECT_EQ(msg.GetFieldInfoAt(0)->m_wFieldID, 120);
    EXPECT_EQ(msg.GetFieldInfoAt(5), nullptr);
}

TEST_F(ZuVezaonLayout, EmptyMessageAndEmptyLine) {
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    EXPECT_EQ(msg.GetLineCount(), 0);
    EXPECT_EQ(msg.GetLineOffset(1), ULONG_MAX);
    EXPECT_EQ(msg.GetContentAddress(), nullptr);
    EXPECT_EQ(msg.GetContentLen(), 0u);
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(Text(msg), "\r\n");
    EXPECT_EQ(msg.GetLineCount(), 0);
    EXPECT_EQ(msg.GetLineOffset(1), 2u);
}

TEST_F(ZuVezaonLayout, SeparatorsAndLineEndsInsideValuesAreEscaped) {
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    ASSERT_EQ(msg.AddItemValue("x\r\ny", 0), 1);
    ASSERT_EQ(msg.AddItemValue("|", 0), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(Text(msg), "x\\r\\ny|\\s|\r\n");
    EXPECT_EQ(msg.GetLineCount(), 0);
    EXPECT_EQ(Value(msg, 0, 0, 0), "x\r\ny");
    EXPECT_EQ(Value(msg, 1, 0, 0), "|");
}

TEST_F(ZuVezaonLayout, TextLengthLimit) {
    std::vector<char> big(70000);
    ASSERT_EQ(msg.CreateStruct(200, big.data(), big.size()), 0);
    msg.InitBuffer();
    std::string tooLong(65535, 'a');
    EXPECT_EQ(msg.AddItemValue(tooLong.c_str(), 0), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 6u);
    msg.InitBuffer();
    std::string longest(65534, 'a');
    EXPECT_EQ(msg.AddItemValue(longest.c_str(), 0), 1);
    EXPECT_EQ(msg.GetUsedBufferLen(), 65536u);
    EXPECT_EQ(msg.SetItemValue(120, tooLong.c_str(), 0), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 6u);
}

TEST_F(ZuVezaonLayout, CapacityFailureIsStickyUntilInitBuffer) {
    char small[12];
    ASSERT_EQ(msg.CreateStruct(200, small, sizeof small), 0);
    msg.InitBuffer();
    // A value needs used + length + 1 < max - 1.
    ASSERT_EQ(msg.AddItemValue("12345678", 0), 1);  // 9 used
    EXPECT_EQ(msg.AddItemValue("x", 0), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 1u);
    EXPECT_EQ(msg.AddLine(), 0);
    EXPECT_EQ(msg.AddItemLongValue(1), 0);
    EXPECT_EQ(msg.SetItemValue(120, "1", 0), 0);
    EXPECT_EQ(msg.GetUsedBufferLen(), 10u);
    EXPECT_EQ(std::string(small), "12345678|");  // still terminated where it was
    msg.InitBuffer();
    EXPECT_EQ(msg.GetLastFatalError(), 0u);
    EXPECT_EQ(msg.AddItemValue("x", 0), 1);
    // A line end needs used + 2 < max - 1.
    ASSERT_EQ(msg.AddItemValue("123456", 0), 1);  // 9 used
    EXPECT_EQ(msg.AddLine(), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 1u);
}

TEST_F(ZuVezaonLayout, AttachmentTrailer) {
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    ASSERT_EQ(msg.AddItemValue("x", 0), 1);
    const unsigned char data[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(msg.AddAttachAndEOR(data, sizeof data), 1);
    EXPECT_EQ(Sent(msg), std::string("x|\r\n\0\1\2\3\4\5\5\0\0\0\x0C\0", 16));
    EXPECT_EQ(msg.GetUsedBufferLen(), 16u);

    CZuVezaon reader(&dict);
    ASSERT_EQ(reader.CreateStructToRead(200, buf, 16), 0);
    EXPECT_EQ(reader.GetAttachSize(), 5u);
    EXPECT_EQ(reader.GetAttachPtr(), reinterpret_cast<unsigned char*>(buf) + 5);
    // Without data the line is only ended.
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    ASSERT_EQ(msg.AddAttachAndEOR(nullptr, 5), 1);
    EXPECT_EQ(Sent(msg), std::string("\r\n", 3));
}

TEST_F(ZuVezaonLayout, AttachmentThatDoesNotFitBecomesErrorAnswer) {
    char small[40];
    ASSERT_EQ(msg.CreateStruct(200, small, sizeof small), 0);
    msg.InitBuffer();
    std::vector<unsigned char> data(32, 7);  // needs used + 32 + 6 < 40
    EXPECT_EQ(msg.AddAttachAndEOR(data.data(), data.size()), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 8u);
    EXPECT_EQ(Text(msg), std::string("-2|") +
                             "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xB8"
                             "\xBD\xBC\xFE\xD2\xE7\xB3\xF6!|0|||\r\n");
}

TEST_F(ZuVezaonLayout, LineNavigation) {
    ASSERT_EQ(msg.CreateStruct(201, buf, sizeof buf), 0);
    WriteExampleAnswer(msg);
    CZuVezaon reader(&dict);
    ASSERT_EQ(reader.CreateStructToRead(201, buf, msg.GetUsedBufferLen()), 0);
    EXPECT_EQ(reader.GetLineOffset(0), 0u);
    EXPECT_EQ(reader.GetLineOffset(1), 11u);
    EXPECT_EQ(reader.GetLineOffset(3), msg.GetUsedBufferLen() - 1);  // the end of the text
    EXPECT_EQ(reader.GetLineOffset(4), ULONG_MAX);
    EXPECT_EQ(reader.GetLineAddress(4), nullptr);
    EXPECT_EQ(reader.MoveToLine(5), 0);
    EXPECT_EQ(reader.MoveToLine(2), 1);
    EXPECT_EQ(Value(reader, 0), "a|b");
    // An index equal to the line's number of values is absent, on the last line and before.
    EXPECT_EQ(Value(reader, 2), "<absent>");
    ASSERT_EQ(reader.MoveToLine(1), 1);
    EXPECT_EQ(Value(reader, 2), "<absent>");
    EXPECT_EQ(reader.MoveNext(), 1);
    EXPECT_EQ(reader.MoveNext(), 1);  // onto the empty end of the text
    EXPECT_EQ(reader.MoveNext(), 0);
    EXPECT_EQ(reader.GetItemLongValue(0), -1);
    EXPECT_EQ(reader.GetItemFlagValue(0), 0xFF);
}

TEST_F(ZuVezaonLayout, NumbersFlagsAnd4X) {
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    ASSERT_EQ(msg.AddItemFlagValue(255), 1);
    ASSERT_EQ(msg.AddItemValue4X("A|\x01", 1), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    EXPECT_EQ(msg.GetItemFlagValue(0), 255);
    char out[16];
    EXPECT_STREQ(msg.GetItemValue4X(1, out, sizeof out, 1), "A|\x01");
    EXPECT_STREQ(msg.GetItemValueFromID4X(130, out, sizeof out, 1), "A|\x01");
    EXPECT_STREQ(msg.GetItemValueFromID4X(999, out, sizeof out, 1), "");
    EXPECT_EQ(msg.GetItemValue4X(7, out, sizeof out, 0), nullptr);
    // 4X text is digits only: three per byte.
    EXPECT_EQ(Value(msg, 1).size(), 9u);
}

TEST_F(ZuVezaonLayout, CopiesShareTheBuffer) {
    ASSERT_EQ(msg.CreateStruct(200, buf, sizeof buf), 0);
    msg.InitBuffer();
    CZuVezaon copy(msg);
    ASSERT_EQ(copy.AddItemValue("a", 0), 1);
    EXPECT_EQ(std::string(msg.GetBufferAddress()), "a|");
    CZuVezaon assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetUsedBufferLen(), 3u);
    EXPECT_EQ(assigned.GetDict(), &dict);
}

// Numbers beyond the range of long saturate on every platform; where long has 32 bits that
// range is the 32-bit one, so a 64-bit peer's large value reads as LONG_MAX there.
TEST_F(ZuVezaonLayout, NumbersBeyondLongSaturate) {
    const bool narrow = sizeof(long) == 4;
    std::string text = "3000000000|ok|-3000000000|||\r\n99999999999999999999|4294967296|\r\n";
    std::memcpy(buf, text.c_str(), text.size() + 1);
    CZuVezaon reader(&dict);
    ASSERT_EQ(reader.CreateStructToRead(201, buf, text.size() + 1), 0);
    EXPECT_EQ(reader.GetReturnNo(), narrow ? LONG_MAX : 3000000000L);
    EXPECT_EQ(reader.GetTotalReturn(), narrow ? LONG_MIN : -3000000000L);
    EXPECT_EQ(reader.GetItemLongValue(0), LONG_MAX);
    EXPECT_EQ(reader.GetItemLongValue(1), narrow ? LONG_MAX : 4294967296L);
}

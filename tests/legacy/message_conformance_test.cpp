// Conformance of the legacy message buffer: creation and binding, the line model, the value
// locator, set operations on the current line, capacity and escape failures, 4X and number
// values, the mapped view of a structure, the return line and the attachment readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConformanceSupport.h"
#include "wire/ErrorTexts.h"

using namespace conformance;

namespace {

// "数据" in GBK and its traditional form "數據" in Big5.
const char kGbk[] = "\xCA\xFD\xBE\xDD";
const char kBig5[] = "\xBC\xC6\xBE\xDA";

class MessageConformance : public ::testing::Test {
protected:
    // Binds a position-only reader to a copy of the bytes (a received message).
    CZuVezaon& Received(const std::string& bytes) {
        m_received.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(0, m_reader.CreateNoDict(m_received.data(), m_received.size()));
        return m_reader;
    }

    // Loads a mapper that shows structure 201 with its fields in the order seq.
    int MapStructure201(const char* seq) {
        const std::string text =
            std::string("<FielderMapper><OrdersMapper><Mapper ID='201' Seq='") + seq +
            "'/></OrdersMapper></FielderMapper>";
        return m_dict.LoadFieldsMapper(dict_test::WriteFile("mapper.xml", text).c_str(), 1);
    }

    MessageDict m_dict;
    char m_buf[512] = {};
    CZuVezaon m_msg{&m_dict};
    std::vector<char> m_received;
    CZuVezaon m_reader{&m_dict};
};

TEST_F(MessageConformance, UnchangedStructureKeepsItsDescriptor) {
    ASSERT_EQ(0, m_msg.CreateStruct(201, m_buf, sizeof m_buf));
    tagKZSTRUCT_INFO* pOwn = m_dict.GetStructInfoNoMapping(201);
    EXPECT_EQ(pOwn, m_msg.GetStructInfo());
    ASSERT_EQ(1, MapStructure201("130"));
    // The same non-zero ID again: the descriptor it had stays.
    ASSERT_EQ(0, m_msg.CreateStruct(201, m_buf, sizeof m_buf));
    EXPECT_EQ(pOwn, m_msg.GetStructInfo());
    EXPECT_EQ(120, m_msg.GetFieldIDAt(0));
    // Another ID in between: the dictionary's present view is taken.
    ASSERT_EQ(0, m_msg.CreateStruct(200, m_buf, sizeof m_buf));
    ASSERT_EQ(0, m_msg.CreateStruct(201, m_buf, sizeof m_buf));
    EXPECT_EQ(m_dict.GetMappedStructInfo(201), m_msg.GetStructInfo());
    EXPECT_EQ(130, m_msg.GetFieldIDAt(0));
}

TEST_F(MessageConformance, CreateStructResetsErrorsOnlyForValidArguments) {
    ASSERT_EQ(0, m_msg.CreateStruct(200, m_buf, sizeof m_buf));
    m_msg.InitBuffer();
    EXPECT_EQ(0, m_msg.SetItemValue(999, "x", 0));
    EXPECT_EQ(0, m_msg.AddItemValue(std::string(65535, 'a').c_str(), 0));
    ASSERT_EQ(6u, m_msg.GetLastFatalError());
    ASSERT_EQ(600u, m_msg.GetLastCommonError());
    // Invalid arguments: nothing changes.
    EXPECT_EQ(-1, m_msg.CreateStruct(200, nullptr, sizeof m_buf));
    EXPECT_EQ(-1, m_msg.CreateStruct(200, m_buf, 0));
    EXPECT_EQ(6u, m_msg.GetLastFatalError());
    EXPECT_EQ(600u, m_msg.GetLastCommonError());
    EXPECT_EQ(m_buf, m_msg.GetBufferAddress());
    // An absent structure: the errors are reset and the object is unbound.
    EXPECT_EQ(-1, m_msg.CreateStruct(777, m_buf, sizeof m_buf));
    EXPECT_EQ(0u, m_msg.GetLastFatalError());
    EXPECT_EQ(0u, m_msg.GetLastCommonError());
    EXPECT_EQ(nullptr, m_msg.GetBufferAddress());
    EXPECT_EQ(0, m_msg.GetStructID());
    EXPECT_EQ(0u, m_msg.GetMaxBufferLen());
}

TEST_F(MessageConformance, CreateNoDictReadsByPositionFromLineZero) {
    char text[] = "R|\r\nA|B|\r\n";
    CZuVezaon bare;  // no dictionary needed
    ASSERT_EQ(0, bare.CreateNoDict(text, sizeof text));
    EXPECT_EQ(0, bare.GetStructID());
    EXPECT_EQ(nullptr, bare.GetStructInfo());
    EXPECT_EQ(sizeof text, bare.GetMaxBufferLen());
    EXPECT_EQ(sizeof text, bare.GetUsedBufferLen());
    EXPECT_EQ(0, bare.GetFieldNum());
    EXPECT_EQ(1, bare.GetLineCount());
    EXPECT_EQ("R", Value(bare, 0));  // not moved to line 1
    EXPECT_EQ(kAbsent, Value(bare, 1));
    ASSERT_EQ(1, bare.MoveNext());
    EXPECT_EQ("B", Value(bare, 1));
    char out[8];
    EXPECT_EQ(nullptr, bare.GetItemValueFromID(120, out, sizeof out));
    EXPECT_EQ(-1, bare.CreateNoDict(nullptr, 4));
    EXPECT_EQ(-1, bare.CreateNoDict(text, 0));
}

TEST_F(MessageConformance, LineCountsAndOffsets) {
    const struct {
        std::string text;
        long lines;
        unsigned long line1;
        unsigned long line2;
    } cases[] = {
        {"", 0, ULONG_MAX, ULONG_MAX},
        {"\r\n", 0, 2, ULONG_MAX},
        {"a|", 0, ULONG_MAX, ULONG_MAX},
        {"R|\r\nA|", 1, 4, ULONG_MAX},
        {"R|\r\nA|\r\n", 1, 4, 8},
        {"R|\r\nA|\r\nB|", 2, 4, 8},
        {"a\rb|\n|\r\n", 0, 8, ULONG_MAX},                    // a lone CR or LF ends no line
        {std::string("R|\r\n\0A|\r\n", 9), 0, 4, ULONG_MAX},  // nothing after the NUL counts
    };
    for (const auto& c : cases) {
        CZuVezaon& msg = Received(c.text + std::string(1, '\0'));
        EXPECT_EQ(c.lines, msg.GetLineCount()) << c.text;
        EXPECT_EQ(0u, msg.GetLineOffset(0)) << c.text;
        EXPECT_EQ(c.line1, msg.GetLineOffset(1)) << c.text;
        EXPECT_EQ(c.line2, msg.GetLineOffset(2)) << c.text;
    }
}

TEST_F(MessageConformance, FailedMovesLeaveTheLineAfterTheLastLineEndFound) {
    CZuVezaon& msg = Received(std::string("R|\r\nA|\r\nB|", 11));
    EXPECT_EQ(0, msg.MoveToLine(5));
    EXPECT_EQ("B", Value(msg, 0));
    EXPECT_EQ(0, msg.MoveNext());  // no line end follows: nothing changes
    EXPECT_EQ("B", Value(msg, 0));
    EXPECT_EQ(1, msg.MoveToLine(0));
    EXPECT_EQ("R", Value(msg, 0));
}

TEST_F(MessageConformance, ValueLocator) {
    const struct {
        std::string text;
        unsigned short index;
        const char* value;
    } cases[] = {
        {"abc\r\n", 0, kAbsent},  // not closed by a separator before the line end
        {"a|bc\r\n", 1, kAbsent},
        {"a||c|\r\n", 1, ""},
        {"a||c|\r\n", 2, "c"},
        {"a\rb|\r\n", 0, kAbsent},  // the first CR ends the values
        {"x|y|", 1, "y"},           // a last line without line end
        {std::string("a|b|\0c|", 7), 2, kAbsent},
        {"a\\|b|", 0, kAbsent},  // a backslash before the separator is no valid escape
        {"a\\x|", 0, kAbsent},
    };
    for (const auto& c : cases) {
        CZuVezaon& msg = Received(c.text + std::string(1, '\0'));
        EXPECT_EQ(c.value, Value(msg, c.index)) << c.text << " #" << c.index;
    }
}

TEST_F(MessageConformance, SetOperationsWorkOnTheCurrentLine) {
    ASSERT_EQ(0, m_msg.CreateStruct(200, m_buf, sizeof m_buf));
    m_msg.InitBuffer();
    ASSERT_EQ(1, m_msg.AddItemValue("a", 0));
    ASSERT_EQ(1, m_msg.AddItemValue("b", 0));
    ASSERT_EQ(1, m_msg.AddLine());
    // AddLine does not move the current line: the value is placed in line 0, while the
    // skeleton goes to the end of the text.
    ASSERT_EQ(1, m_msg.SetItemValue(130, "z", 0));
    EXPECT_EQ("a|z|\r\n||", Text(m_msg));
    ASSERT_EQ(1, m_msg.MoveNext());
    ASSERT_EQ(1, m_msg.SetItemValue(120, "q", 0));  // the skeleton is laid already
    EXPECT_EQ("a|z|\r\nq||", Text(m_msg));
    ASSERT_EQ(1, m_msg.SetItemValue(120, "longer", 0));
    ASSERT_EQ(1, m_msg.SetItemValue(120, "", 0));
    EXPECT_EQ("a|z|\r\n||", Text(m_msg));
    EXPECT_EQ(9u, m_msg.GetUsedBufferLen());
}

TEST_F(MessageConformance, SetCapacityCountsTheMovedTail) {
    char small[12];
    ASSERT_EQ(0, m_msg.CreateStruct(200, small, sizeof small));
    m_msg.InitBuffer();
    ASSERT_EQ(1, m_msg.SetItemValue(120, "123456", 0));  // 8 used
    ASSERT_EQ(1, m_msg.SetItemValue(130, "ab", 0));      // 7 + 2 + 1 = 10 < 11
    EXPECT_EQ("123456|ab|", std::string(small));
    EXPECT_EQ(0, m_msg.SetItemValue(130, "abc", 0));  // 7 + 3 + 1 = 11
    EXPECT_EQ(1u, m_msg.GetLastFatalError());
    EXPECT_EQ("123456|ab|", std::string(small));
}

TEST_F(MessageConformance, AddFailuresNameTheirCause) {
    // 9 of 12 bytes used: the escape gets the 3 bytes left (text and NUL); a value that
    // escapes into them still needs used + r + 1 < 11 for its separator.
    const struct {
        const char* value;
        unsigned long fatal;
    } cases[] = {{"x", 1}, {"ab", 1}, {"abc", 4}, {"a|", 4}};
    for (const auto& c : cases) {
        char small[12];
        ASSERT_EQ(0, m_msg.CreateStruct(200, small, sizeof small));
        m_msg.InitBuffer();
        ASSERT_EQ(1, m_msg.AddItemValue("12345678", 0));
        EXPECT_EQ(0, m_msg.AddItemValue(c.value, 0)) << c.value;
        EXPECT_EQ(c.fatal, m_msg.GetLastFatalError()) << c.value;
        EXPECT_EQ("12345678|", std::string(small)) << c.value;
        EXPECT_EQ(10u, m_msg.GetUsedBufferLen()) << c.value;
    }
    // No room for even an empty value: buffer overflow, before anything is escaped.
    char tiny[1];
    ASSERT_EQ(0, m_msg.CreateStruct(200, tiny, sizeof tiny));
    m_msg.InitBuffer();
    EXPECT_EQ(0, m_msg.AddItemValue("", 0));
    EXPECT_EQ(1u, m_msg.GetLastFatalError());
}

TEST_F(MessageConformance, FourXValuesAreCutAtTheirWorkingArea) {
    std::vector<char> big(4096);
    ASSERT_EQ(0, m_msg.CreateStruct(200, big.data(), big.size()));
    m_msg.InitBuffer();
    const std::string value(400, 'A');
    ASSERT_EQ(1, m_msg.AddItemValue4X(value.c_str(), 1));
    ASSERT_EQ(1, m_msg.AddLine());
    EXPECT_EQ(1023u, Value(m_msg, 0).size());  // 341 whole groups
    char out[1024];
    EXPECT_EQ(std::string(341, 'A'), m_msg.GetItemValue4X(0, out, sizeof out, 1));
    // An absent value reads as the empty text, in the caller's buffer.
    out[0] = 'x';
    EXPECT_EQ(out, m_msg.GetItemValue4X(1, out, sizeof out, 1));
    EXPECT_STREQ("", out);
}

TEST_F(MessageConformance, NumbersAndFlagsReadAsTheirCLibraryConversions) {
    const struct {
        const char* stored;
        long number;
        unsigned char flag;
    } cases[] = {{"300", 300, 44}, {"-1", -1, 255}, {"12abc", 12, 12},
                 {"", 0, 0},       {" 7", 7, 7},    {"x", 0, 0}};
    ASSERT_EQ(0, m_msg.CreateStruct(200, m_buf, sizeof m_buf));
    for (const auto& c : cases) {
        m_msg.InitBuffer();
        ASSERT_EQ(1, m_msg.AddItemValue(c.stored, 0));
        EXPECT_EQ(c.number, m_msg.GetItemLongValue(0, 0)) << c.stored;
        EXPECT_EQ(c.flag, m_msg.GetItemFlagValue(0, 0)) << c.stored;
    }
    m_msg.InitBuffer();
    ASSERT_EQ(1, m_msg.AddItemLongValue(-2147483647L - 1));
    ASSERT_EQ(1, m_msg.AddItemFlagValue(0));
    EXPECT_EQ("-2147483648|0|", Text(m_msg));
}

TEST_F(MessageConformance, SecretTextsAreConvertedBeforeEncryption) {
    m_dict.SetCodePage(936, 950);
    ASSERT_EQ(0, m_msg.CreateStruct(200, m_buf, sizeof m_buf));
    m_msg.InitBuffer();
    ASSERT_EQ(1, m_msg.AddItemValue(kBig5, 1));
    ASSERT_EQ(1, m_msg.SetItemValue(130, kBig5, 1));
    ASSERT_EQ(1, m_msg.AddLine());
    EXPECT_EQ(kBig5, Value(m_msg, 0, 1, 0));
    // The frame holds the data code page form.
    unsigned char out[16];
    unsigned short len = 0;
    ASSERT_EQ(1, m_msg.GetItemBinaryValue(0, sizeof out, out, &len, 1, 1, 0));
    EXPECT_EQ(kGbk, std::string(reinterpret_cast<char*>(out), len));
    // The skeleton went behind value 0: field 130 is index 1 of the line.
    ASSERT_EQ(1, m_msg.GetItemBinaryValueFromID(130, sizeof out, out, &len, 1, 1, 0));
    EXPECT_EQ(kGbk, std::string(reinterpret_cast<char*>(out), len));
}

TEST_F(MessageConformance, MappedStructuresAreReadThroughTheIndexMap) {
    ASSERT_EQ(1, MapStructure201("130,120"));
    ASSERT_EQ(0, m_msg.CreateStruct(201, m_buf, sizeof m_buf));
    m_msg.InitBuffer();
    // Values stand in the dictionary's order; the object presents the mapped order.
    ASSERT_EQ(1, m_msg.AddItemValue("600000", 0));
    ASSERT_EQ(1, m_msg.AddItemValue("100", 0));
    ASSERT_EQ(1, m_msg.AddLine());
    EXPECT_EQ(130, m_msg.GetFieldIDAt(0));
    EXPECT_EQ("100", Value(m_msg, 0));
    EXPECT_EQ("600000", Value(m_msg, 1));
    char out[16];
    EXPECT_STREQ("600000", m_msg.GetItemValueFromID(120, out, sizeof out));
    EXPECT_EQ(100, m_msg.GetItemLongValueFromID(130));
    // Set by ID lands in the dictionary position of the field.
    ASSERT_EQ(1, m_msg.MoveNext());
    ASSERT_EQ(1, m_msg.SetItemValue(130, "7", 0));
    EXPECT_EQ("600000|100|\r\n|7|", Text(m_msg));
    // The return line is read without the map.
    ASSERT_EQ(1, m_msg.SetReturn(3, "ok", 1));
    EXPECT_EQ(3, m_msg.GetReturnNo());
    EXPECT_EQ(1, m_msg.GetTotalReturn());
}

TEST_F(MessageConformance, ReturnLines) {
    ASSERT_EQ(0, m_msg.CreateStruct(201, m_buf, sizeof m_buf));
    const struct {
        long nRetNo;
        const char* pszErrmsg;
        long nTotal;
        const char* pszCookies;
        long nCookiesLen;
        const char* pszNextPageId;
        const char* line;
    } cases[] = {
        {-100, "x", -3, nullptr, 0, nullptr, "-100|x|-3|||\r\n"},
        {0, "", 0, "a|b", 3, "p|q", "0||0|a\\sb|Pp\\sq|\r\n"},
        {0, nullptr, 0, "abcdef", 3, "", "0||0|abc|P|\r\n"},
        {1, "a\\b\r\n", 2, "c=1", 0, nullptr, "1|a\\\\b\\r\\n|2|||\r\n"},
    };
    for (const auto& c : cases) {
        m_msg.InitBuffer();
        ASSERT_EQ(1, m_msg.SetReturn3(c.nRetNo, c.pszErrmsg, c.nTotal, c.pszCookies, c.nCookiesLen,
                                      c.pszNextPageId))
            << c.line;
        EXPECT_EQ(c.line, Text(m_msg));
    }
    CZuVezaon& msg = Received(Sent(m_msg));
    EXPECT_EQ(1, msg.GetReturnNo());
    EXPECT_EQ(2, msg.GetTotalReturn());
    char text[32];
    EXPECT_STREQ("a\\b\r\n", msg.GetErrmsg(text, sizeof text));
    // Setting it twice inserts two lines; set operations then start behind the last one.
    m_msg.InitBuffer();
    ASSERT_EQ(1, m_msg.SetReturn(0, "a", 0));
    ASSERT_EQ(1, m_msg.SetReturn(1, "b", 0));
    ASSERT_EQ(1, m_msg.SetItemValue(130, "v", 0));
    EXPECT_EQ("1|b|0|||\r\n0|a|0|||\r\n|v|", Text(m_msg));
}

TEST_F(MessageConformance, ReturnLineTextsAndTheirCodePages) {
    m_dict.SetCodePage(936, 950);
    ASSERT_EQ(0, m_msg.CreateStruct(201, m_buf, sizeof m_buf));
    m_msg.InitBuffer();
    // Written as given, never converted.
    ASSERT_EQ(1, m_msg.SetReturn3(0, kGbk, 0, kGbk, 4, kGbk));
    EXPECT_EQ(std::string("0|") + kGbk + "|0|" + kGbk + "|P" + kGbk + "|\r\n", Text(m_msg));
    const std::string sent = Sent(m_msg);
    char text[32];
    for (unsigned short wStructID : {201, 99}) {
        std::vector<char> copy(sent.begin(), sent.end());
        CZuVezaon reader(&m_dict);
        ASSERT_EQ(0, reader.CreateStructToRead(wStructID, copy.data(), copy.size()));
        EXPECT_STREQ(kBig5, reader.GetErrmsg(text, sizeof text)) << wStructID;
        EXPECT_STREQ(wStructID == 99 ? kBig5 : kGbk, reader.GetCookies(text, sizeof text));
        EXPECT_EQ(std::string("P") + kGbk, reader.GetNextPageId(text, sizeof text));
    }
    // A line 0 without values: every reader reports absence.
    CZuVezaon& bare = Received(std::string("abc\r\n", 6));
    EXPECT_EQ(-1, bare.GetReturnNo());
    EXPECT_EQ(0, bare.GetTotalReturn());
    EXPECT_EQ(nullptr, bare.GetErrmsg(text, sizeof text));
    EXPECT_EQ(nullptr, bare.GetCookies(text, sizeof text));
    EXPECT_EQ(nullptr, bare.GetNextPageId(text, sizeof text));
}

TEST_F(MessageConformance, AttachmentCapacityBoundary) {
    const std::string head("x|\r\n", 5);
    for (unsigned long dwLen : {29ul, 30ul}) {
        char small[40];
        ASSERT_EQ(0, m_msg.CreateStruct(200, small, sizeof small));
        m_msg.InitBuffer();
        ASSERT_EQ(1, m_msg.AddItemValue("x", 0));
        std::vector<unsigned char> data(dwLen, 0xAB);
        const int result = m_msg.AddAttachAndEOR(data.data(), dwLen);
        if (dwLen == 29) {  // 4 + 29 + 6 < 40: the trailer's last byte is the buffer's last
            ASSERT_EQ(1, result);
            EXPECT_EQ(40u, m_msg.GetUsedBufferLen());
            EXPECT_EQ(head + std::string(29, '\xAB') + std::string("\x1D\0\0\0\x0C\0", 6),
                      Sent(m_msg));
        } else {
            EXPECT_EQ(0, result);
            EXPECT_EQ(8u, m_msg.GetLastFatalError());
        }
    }
}

TEST_F(MessageConformance, AttachmentReaders) {
    const struct {
        std::string bytes;
        unsigned long size;
        long offset;  // of the attachment, -1 for none
    } cases[] = {
        {std::string("x|\r\n\0ab\2\0\0\0\x0C\0", 13), 2, 5},
        {std::string("\0\0\0\0\0\x0C\0", 7), 0, 1},
        {std::string("\0ab\3\0\0\0\x0C\0", 9), 3, 0},          // the length reaches the start
        {std::string("\0ab\4\0\0\0\x0C\0", 9), 0, -1},         // past the start: none
        {std::string("x|\r\n\0ab\2\0\0\0\x0D\0", 13), 0, -1},  // no mark
        {std::string("\0\0\0\x0C\0", 5), 0, -1},               // shorter than a trailer
    };
    for (const auto& c : cases) {
        CZuVezaon& msg = Received(c.bytes);
        EXPECT_EQ(c.size, msg.GetAttachSize()) << c.bytes.size();
        const unsigned char* p = msg.GetAttachPtr();
        EXPECT_EQ(
            c.offset < 0 ? nullptr : reinterpret_cast<unsigned char*>(m_received.data()) + c.offset,
            p);
    }
}

}  // namespace

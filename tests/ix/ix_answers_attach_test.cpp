// End of record, attachments and the walk over content lines: the trailer behind the text's
// NUL, byte for byte, its readers on the receiving side, and walks that always end, also over
// hostile texts.
#include <gtest/gtest.h>

#include <string>

#include "MessageBuilder.h"
#include "ix_answers_support.h"

using ixans::Package;
using ixans::Received;
using ixans::ReceivedBytes;
using ixans::WithAttachment;
using ixpkg::FillExampleDict;

namespace {

const char kRequestExample[] =
    "IX,SPEC=2322,STRUCT=4200\r\n101|102|\r\n600000|a\\sb|\r\n600001||\r\n";
const char kTenBytes[] =
    "0123\0"
    "56789";

class Attach : public ::testing::Test {
protected:
    Attach() { FillExampleDict(m_dict); }
    // A version 1 request "1|2|" of structure 4200, one line, not yet finished.
    void Request(unsigned long dwSize = sizeof(m_buf)) {
        ASSERT_EQ(1, m_pkg.CreateStructToNodeWrite(4200, m_buf, dwSize));
        ASSERT_EQ(1, m_pkg.InitBuffer());
        ASSERT_EQ(1, AddMessageLines(m_pkg, MessageRows{{{"1", "2"}}, {101, 102}}));
    }
    // A version 1 answer of structure 4201 with one line "a|b|", not yet finished.
    void Answer(unsigned long dwSize = sizeof(m_buf)) {
        ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4201, m_buf, dwSize, 0x11, 0));
        ASSERT_EQ(1, m_pkg.InitBuffer());
        ASSERT_EQ(1, AddMessageLines(m_pkg, MessageRows{{{"a", "b"}}}));
    }
    // Counts the content lines a reader walks, with a bound so a walk that would not end fails.
    static int WalkedLines(CIXCommon& pkg) {
        int n = 0;
        for (; pkg.More() && n < 100; ++n) pkg.MoveNext();
        return n;
    }
    CIXDict m_dict;
    Package m_pkg{&m_dict, static_cast<CKzCache*>(nullptr), 0};
    Package m_reader{&m_dict, static_cast<CKzCache*>(nullptr), 0};
    unsigned char m_buf[4096] = {};
};

}  // namespace

TEST_F(Attach, RequestWithAttachmentByteForByte) {
    Request();
    const std::string data(kTenBytes, 10);
    ASSERT_EQ(1, m_pkg.SetAttachAndEOR(reinterpret_cast<const unsigned char*>(data.data()), 10));
    EXPECT_EQ(WithAttachment("1|2|\r\n", data), m_pkg.Bytes());
    ASSERT_EQ(23ul, m_pkg.GetUsedBufferLen());
    EXPECT_EQ(0, m_buf[22]);

    ASSERT_EQ(1, m_reader.CreateStructToHostRead(4200, m_buf, 23));
    EXPECT_EQ(10ul, m_reader.GetAttachLen());
    EXPECT_EQ(m_buf + 7, m_reader.GetAttachPtr());
    EXPECT_EQ(m_buf, m_reader.GetContentPtr());
    EXPECT_EQ(6ul, m_reader.GetContentLen());
    EXPECT_EQ(1ul, m_reader.GetContentLineNum());
    char sz[8];
    EXPECT_STREQ("2", m_reader.GetItemValueFromID(102, sz, sizeof(sz), 0, ixans::kCurrentLine));
    EXPECT_EQ(1, WalkedLines(m_reader));
}

TEST_F(Attach, EndOfRecordWithoutAttachmentAddsNothing) {
    Request();
    ASSERT_EQ(1, m_pkg.SetAttachAndEOR(nullptr, 10));
    ASSERT_EQ(1, m_pkg.SetAttachAndEOR(reinterpret_cast<const unsigned char*>("x"), 0));
    EXPECT_EQ("1|2|\r\n", m_pkg.Bytes());
}

TEST_F(Attach, TaggedRequestWorkedExample) {
    Package node;
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1,
              AddMessageLines(node, MessageRows{{{"600000", "a|b"}, {"600001", ""}}, {101, 102}}));
    ASSERT_EQ(1, node.SetAttachAndEOR(reinterpret_cast<const unsigned char*>("xyz"), 3));
    EXPECT_EQ(WithAttachment(kRequestExample, "xyz"), node.Bytes());

    ASSERT_EQ(1, m_reader.CreateStructToHostRead(4200, m_buf, node.GetUsedBufferLen()));
    EXPECT_EQ(3ul, m_reader.GetAttachLen());
    EXPECT_EQ(0, std::memcmp("xyz", m_reader.GetAttachPtr(), 3));
    EXPECT_EQ(2ul, m_reader.GetContentLineNum());
    EXPECT_EQ(std::string("600000|a\\sb|\r\n600001||\r\n").size(), m_reader.GetContentLen());
    EXPECT_EQ(2, WalkedLines(m_reader));
}

TEST_F(Attach, EndOfRecordRefusals) {
    Answer();
    EXPECT_EQ(0, m_pkg.SetEOR());
    EXPECT_EQ(604u, m_pkg.GetCommonError());

    Package node;  // a tagged request that declared no field cannot be finished
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, node.InitBuffer());
    EXPECT_EQ(0, node.SetEOR());
    EXPECT_EQ(604u, node.GetCommonError());

    Received text("1|2|\r\n");
    ASSERT_EQ(1, m_reader.CreateStructToHostRead(4200, text.data(), text.used()));
    EXPECT_EQ(0, m_reader.SetEOR());
    EXPECT_EQ(604u, m_reader.GetCommonError());
    EXPECT_EQ(0, m_reader.AddAttach(reinterpret_cast<const unsigned char*>("x"), 1));
    EXPECT_EQ(604u, m_reader.GetCommonError());

    Request();
    m_pkg.SetFatal(1);
    EXPECT_EQ(0, m_pkg.SetEOR());
    EXPECT_EQ(0, m_pkg.AddAttach(reinterpret_cast<const unsigned char*>("x"), 1));
}

TEST_F(Attach, AttachmentThatDoesNotFitRecordsAttachOverflow) {
    // "1|2|\r\n" is 6 bytes; 6 + n + 6 must stay below the size.
    Request(22);
    ASSERT_EQ(0, m_pkg.SetAttachAndEOR(reinterpret_cast<const unsigned char*>(kTenBytes), 10));
    EXPECT_EQ(8u, m_pkg.GetFatalError());
    EXPECT_EQ("1|2|\r\n", m_pkg.Bytes());
    Request(23);
    ASSERT_EQ(1, m_pkg.SetAttachAndEOR(reinterpret_cast<const unsigned char*>(kTenBytes), 10));
    EXPECT_EQ(23ul, m_pkg.GetUsedBufferLen());
}

TEST_F(Attach, EmptyAttachmentOfAnAnswerKeepsItsTrailer) {
    Answer();
    ASSERT_EQ(1, m_pkg.SetAttachAndReturn(0, "ok", 1, nullptr, 0, nullptr,
                                          reinterpret_cast<unsigned char*>(m_buf), 0));
    EXPECT_EQ(WithAttachment("0|ok|1|||\r\na|b|\r\n", ""), m_pkg.Bytes());
    EXPECT_EQ(1, m_pkg.HasAttachArea());

    ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, m_buf, m_pkg.GetUsedBufferLen()));
    EXPECT_EQ(0ul, m_reader.GetAttachLen());
    EXPECT_EQ(nullptr, m_reader.GetAttachPtr());
    EXPECT_EQ(6ul, m_reader.GetContentLen());  // "a|b|\r\n", the 6 trailer bytes left out
    EXPECT_EQ(1, WalkedLines(m_reader));
}

TEST_F(Attach, AnswerAttachmentThatDoesNotFitBecomesTheErrorAnswer) {
    Answer(64);
    unsigned char data[60] = {};
    ASSERT_EQ(1, m_pkg.SetAttachAndReturn(0, "ok", 1, nullptr, 0, nullptr, data, sizeof(data)));
    EXPECT_EQ(std::string("-2|") + ixans::kGbkAttachOverflow + "(8)|0|||\r\n", m_pkg.Bytes());
    EXPECT_EQ(8u, m_pkg.GetFatalError());
}

TEST_F(Attach, AnswerWithAttachmentRoundTrip) {
    Answer();
    ASSERT_EQ(1, AddMessageLines(m_pkg, MessageRows{{{"c", "d"}}}));
    unsigned char data[] = {0x0C, 0, 0x0D, 0x0A, '|'};
    ASSERT_EQ(1, m_pkg.SetAttachAndReturn(3, "ok", 2, "1=a", 3, "9", data, sizeof(data)));
    EXPECT_EQ(WithAttachment("3|ok|2|1=a|P9|\r\na|b|\r\nc|d|\r\n",
                             std::string(reinterpret_cast<char*>(data), sizeof(data))),
              m_pkg.Bytes());

    ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, m_buf, m_pkg.GetUsedBufferLen()));
    ASSERT_EQ(sizeof(data), m_reader.GetAttachLen());
    EXPECT_EQ(0, std::memcmp(data, m_reader.GetAttachPtr(), sizeof(data)));
    EXPECT_EQ(2ul, m_reader.GetContentLineNum());
    EXPECT_EQ(12ul, m_reader.GetContentLen());
    char sz[8];
    std::string seen;
    for (; m_reader.More(); m_reader.MoveNext()) {
        seen += m_reader.GetItemValue(0, sz, sizeof(sz), 0, ixans::kCurrentLine);
        seen += m_reader.GetItemValue(1, sz, sizeof(sz), 0, ixans::kCurrentLine);
    }
    EXPECT_EQ("abcd", seen);
}

TEST_F(Attach, MovingBetweenContentLines) {
    Received text("IX,SPEC=1314,STRUCT=4201\r\n0||3|||\r\n101|102|\r\na|b|\r\nc|d|\r\ne|f|\r\n");
    ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, text.data(), text.used()));
    EXPECT_EQ(3ul, m_reader.GetContentLineNum());
    EXPECT_EQ(text.data() + 45, m_reader.GetContentPtr());
    char sz[8];
    ASSERT_EQ(1, m_reader.MoveToLine(3));
    EXPECT_STREQ("e", m_reader.GetItemValue(0, sz, sizeof(sz), 0, ixans::kCurrentLine));
    EXPECT_EQ(1, m_reader.More());
    EXPECT_EQ(1, m_reader.MoveNext());
    EXPECT_EQ(0, m_reader.More());
    EXPECT_EQ(0, m_reader.MoveNext());
    ASSERT_EQ(1, m_reader.MoveToLine(1));
    EXPECT_STREQ("b", m_reader.GetItemValue(1, sz, sizeof(sz), 0, ixans::kCurrentLine));
    ASSERT_EQ(1, m_reader.MoveToLine(0));
    EXPECT_EQ(0ul, m_reader.LineOffset());
    EXPECT_EQ(0, m_reader.MoveToLine(5));
}

TEST_F(Attach, ContentOfAnEmptyAnswer) {
    Received text("0||0|||\r\n");
    ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4201, text.data(), text.used()));
    EXPECT_EQ(0ul, m_reader.GetContentLineNum());
    EXPECT_EQ(0ul, m_reader.GetContentLen());
    EXPECT_EQ(0, m_reader.More());
    Received bare("0||0|||");  // no line end: no content line at all
    EXPECT_EQ(0, m_reader.CreateStructToNodeRead(4201, bare.data(), bare.used()));
    EXPECT_EQ(nullptr, m_reader.GetContentPtr());
    EXPECT_EQ(0ul, m_reader.GetContentLen());
}

// Received texts that would keep a careless walk on one line, and trailers that lie.
TEST_F(Attach, HostileTextsAndTrailers) {
    struct Case {
        std::string bytes;
        int lines;
        unsigned long attach;
    } cases[] = {
        {"0||1|||\r\na|b|", 1, 0},                                 // last line without line end
        {std::string("0||1|||\r\na|b|\r\n\0c|d|\r\n", 22), 1, 0},  // a NUL inside the text
        {WithAttachment("0||1|||\r\na|b|\r\n", "xyz").substr(0, 17) + ixans::Le32(1000) + "\x0C", 1,
         0},                                                        // length beyond the text
        {std::string("\x0C\x0C\x0C\x0C\x0C\x0C", 6), 0, 0},         // marks only
        {WithAttachment("0||1|||\r\na|b|\r\n", "\r\n\r\n"), 1, 4},  // line ends in the data
        {std::string("\0\0\0\0\0\x0C", 6), 0, 0},                   // a trailer and nothing else
    };
    for (const Case& c : cases) {
        Received r = ReceivedBytes(c.bytes);
        if (!m_reader.CreateStructToNodeRead(4201, r.data(), r.used())) continue;
        EXPECT_EQ(c.attach, m_reader.GetAttachLen());
        EXPECT_LE(m_reader.GetContentLen(), r.used());
        EXPECT_EQ(c.lines, WalkedLines(m_reader)) << c.bytes.size();
        if (c.attach) {
            EXPECT_EQ(0, std::memcmp(m_reader.GetAttachPtr(), "\r\n\r\n", 4));
        }
    }
}

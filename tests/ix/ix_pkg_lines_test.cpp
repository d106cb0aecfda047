// Line navigation over the package text, the buffer primitives and their capacity rule, and
// the line end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ix_pkg_support.h"

using ixpkg::FillExampleDict;
using ixpkg::Package;
using ixpkg::Received;

namespace {

constexpr unsigned long kNone = static_cast<unsigned long>(-1);

// A package over a received text in mode 0 (no dictionary needed).
class Lines : public ::testing::Test {
protected:
    void Open(const std::string& text, unsigned long dwFormat = 0x20) {
        m_text = Received(text);
        ASSERT_EQ(1, m_pkg.CreateStructAs(0, m_text.data(), m_text.used(), m_text.used(),
                                          IX_MODE_NAKED, dwFormat));
    }
    // A writer of an answer for structure 4201 over a buffer of dwSize bytes.
    void Writer(unsigned long dwSize) {
        FillExampleDict(m_dict);
        m_pkg.SetDict(&m_dict);
        ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4201, m_buf, dwSize, 1, 0));
        ASSERT_EQ(1, m_pkg.InitBuffer());
    }
    CIXDict m_dict;
    Package m_pkg;
    Received m_text{""};
    unsigned char m_buf[256] = {};
};

}  // namespace

TEST_F(Lines, LineMapByTypeAndVersion) {
    struct Case {
        unsigned long dwFormat;
        unsigned long dwSummary, dwFieldTag, dwContent;
    } cases[] = {{0x11, kNone, kNone, 0}, {0x12, kNone, 1, 2}, {0x21, 0, kNone, 1}, {0x22, 1, 2, 3},
                 {0x31, 0, kNone, 1},     {0x32, 1, 2, 3},     {0x25, 1, 2, 3}};
    Package pkg;
    unsigned char buf[8];
    for (const Case& c : cases) {
        pkg.CreateStructAs(0, buf, 0, sizeof(buf), 9, c.dwFormat);  // stores the word
        EXPECT_EQ(c.dwSummary, pkg.HardLineNoOfSummary()) << std::hex << c.dwFormat;
        EXPECT_EQ(c.dwFieldTag, pkg.HardLineNoOfFieldTag()) << std::hex << c.dwFormat;
        EXPECT_EQ(c.dwContent, pkg.HardLineNoOfContent()) << std::hex << c.dwFormat;
    }
}

TEST_F(Lines, OffsetsLengthsAndCounts) {
    Open("");
    EXPECT_EQ(0ul, m_pkg.HardLineOffset(0));
    EXPECT_EQ(kNone, m_pkg.HardLineOffset(1));
    EXPECT_EQ(kNone, m_pkg.HardLineOffset(kNone));
    EXPECT_EQ(0ul, m_pkg.HardCalcLineCount());

    Open("a");
    EXPECT_EQ(kNone, m_pkg.HardLineOffset(1));
    EXPECT_EQ(0ul, m_pkg.HardLineLength(0));
    EXPECT_EQ(kNone, m_pkg.HardLineLength(1));
    EXPECT_EQ(1ul, m_pkg.HardCalcLineCount());

    Open("a\r\n");
    EXPECT_EQ(1ul, m_pkg.HardCalcLineCount());
    EXPECT_EQ(3ul, m_pkg.HardLineOffset(1));
    EXPECT_EQ(0ul, m_pkg.HardLineLength(1));

    Open("ab\r\ncde\rf\r\n\r\nx");
    EXPECT_EQ(4ul, m_pkg.HardCalcLineCount());
    EXPECT_EQ(2ul, m_pkg.HardLineLength(0));
    EXPECT_EQ(5ul, m_pkg.HardLineLength(1));  // a lone CR is part of the line
    EXPECT_EQ(11ul, m_pkg.HardLineOffset(2));
    EXPECT_EQ(0ul, m_pkg.HardLineLength(2));
    EXPECT_EQ(13ul, m_pkg.HardLineOffset(3));
    EXPECT_STREQ("x", m_pkg.HardLineAddress(3));
    EXPECT_EQ(nullptr, m_pkg.HardLineAddress(4));
}

TEST_F(Lines, SearchesStopAtTheTextsNul) {
    Open(std::string("ab\r\n\0x\r\ny\r\n", 11));
    EXPECT_EQ(1ul, m_pkg.HardCalcLineCount());
    EXPECT_EQ(kNone, m_pkg.HardLineOffset(2));
    EXPECT_EQ(0, m_pkg.HardSeekTo(2));
    EXPECT_EQ(4ul, m_pkg.LineOffset());
}

TEST_F(Lines, SeekingLines) {
    Open("l0\r\nl1\r\nl2\r\n");
    EXPECT_EQ(1, m_pkg.HardSeekTo(2));
    EXPECT_EQ(8ul, m_pkg.LineOffset());
    EXPECT_EQ(1, m_pkg.HardSeekToNext());
    EXPECT_EQ(12ul, m_pkg.LineOffset());
    EXPECT_EQ(0, m_pkg.HardSeekToNext());  // at the end of the content
    EXPECT_EQ(0, m_pkg.HardSeekTo(5));
    EXPECT_EQ(12ul, m_pkg.LineOffset());  // left at the start of the last line reached
    EXPECT_EQ(1, m_pkg.HardSeekTo(0));
    EXPECT_EQ(0ul, m_pkg.LineOffset());

    Open("l0\r\nend");
    ASSERT_EQ(1, m_pkg.HardSeekTo(1));
    EXPECT_EQ(0, m_pkg.HardSeekToNext());  // no line end follows
    EXPECT_EQ(4ul, m_pkg.LineOffset());

    Package empty;
    EXPECT_EQ(0, empty.HardSeekTo(0));
    EXPECT_EQ(0, empty.HardSeekToNext());
    EXPECT_EQ(kNone, empty.HardLineOffset(0));
    EXPECT_EQ(0ul, empty.HardCalcLineCount());
}

TEST_F(Lines, ContentEndsBeforeAnAttachmentTrailer) {
    // Text "a|\r\n", its NUL, 3 attachment bytes, their length and 0x0C.
    const std::string text("a|\r\n\0xyz\x03\0\0\0\x0C", 13);
    Open(text);
    EXPECT_EQ(1, m_pkg.HasAttachArea());
    EXPECT_EQ(3ul, m_pkg.AttachDataLen());
    EXPECT_EQ(9ul, m_pkg.AttachAreaLen());
    EXPECT_EQ(4ul, m_pkg.OffsetOfEndOfContent());
    ASSERT_EQ(1, m_pkg.HardSeekToNext());
    EXPECT_EQ(0, m_pkg.HardSeekToNext());

    // A length that does not fit the text is no attachment.
    Open(std::string("a|\r\n\0xyz\x09\0\0\0\x0C", 13));
    EXPECT_EQ(0ul, m_pkg.AttachDataLen());
    EXPECT_EQ(0ul, m_pkg.AttachAreaLen());
    EXPECT_EQ(13ul, m_pkg.OffsetOfEndOfContent());
    // A trailer holding the length 0 is a 6-byte area.
    Open(std::string("a|\r\n\0\0\0\0\0\x0C", 10));
    EXPECT_EQ(0ul, m_pkg.AttachDataLen());
    EXPECT_EQ(6ul, m_pkg.AttachAreaLen());
}

TEST_F(Lines, InsertAndReplace) {
    Writer(16);
    unsigned char abc[] = "abc";
    ASSERT_EQ(1, m_pkg.InsertToBuffer(0, abc, 3));
    ASSERT_EQ(1, m_pkg.InsertToBuffer(1, abc, 2));
    EXPECT_EQ("aabbc", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.InsertToBuffer(999, abc, 1));  // beyond the text: appended
    EXPECT_EQ("aabbca", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.ReplaceToBuffer(1, 4, abc, 1));
    EXPECT_EQ("aaca", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.ReplaceToBuffer(4, 4, abc, 3));
    EXPECT_EQ("aacaabc", m_pkg.Text());
    EXPECT_EQ(0, m_pkg.ReplaceToBuffer(5, 4, abc, 1));
    EXPECT_EQ(1ul, m_pkg.GetFatalError());
    EXPECT_EQ("aacaabc", m_pkg.Text());

    Writer(16);
    EXPECT_EQ(0, m_pkg.InsertToBuffer(0, nullptr, 0));
    EXPECT_EQ(1ul, m_pkg.GetFatalError());
}

TEST_F(Lines, CapacityKeepsRoomForTheNulAndASpareByte) {
    Writer(8);
    unsigned char data[] = "0123456";
    EXPECT_EQ(0, m_pkg.InsertToBuffer(0, data, 7));  // 7 = size - 1
    EXPECT_EQ(1ul, m_pkg.GetFatalError());
    EXPECT_EQ("", m_pkg.Text());
    Writer(8);
    ASSERT_EQ(1, m_pkg.InsertToBuffer(0, data, 6));  // 6 = size - 2
    EXPECT_EQ(0, m_pkg.ReplaceToBuffer(0, 0, data, 1));
    Writer(8);
    ASSERT_EQ(1, m_pkg.InsertToBuffer(0, data, 4));
    EXPECT_EQ(1, m_pkg.ReplaceToBuffer(0, 1, data, 3));
    EXPECT_EQ("012123", m_pkg.Text());
}

TEST_F(Lines, LineEndNeedsASpareByte) {
    Writer(64);
    ASSERT_EQ(1, m_pkg.AddItemValue("a", 0));
    ASSERT_EQ(1, m_pkg.AddItemValue("b", 0));
    ASSERT_EQ(1, m_pkg.AddEOL());
    EXPECT_EQ("a|b|\r\n", m_pkg.Text());
    EXPECT_EQ(6ul, m_pkg.LineOffset());

    // Exactly three bytes left: the line end and the NUL fit, the spare byte does not.
    Writer(7);
    ASSERT_EQ(1, m_pkg.AddItemValue("a", 0));
    ASSERT_EQ(1, m_pkg.AddItemValue("b", 0));
    ASSERT_EQ(3ul, m_pkg.GetMaxBufferLen() - (m_pkg.GetUsedBufferLen() - 1));
    EXPECT_EQ(0, m_pkg.AddEOL());
    EXPECT_EQ(1ul, m_pkg.GetFatalError());
    EXPECT_EQ("a|b|", m_pkg.Text());
}

TEST_F(Lines, AnswerLineMustHoldOneValuePerField) {
    Writer(64);
    ASSERT_EQ(1, m_pkg.AddItemValue("a", 0));
    EXPECT_EQ(0, m_pkg.AddEOL());
    EXPECT_EQ(601ul, m_pkg.GetCommonError());
    EXPECT_EQ(0ul, m_pkg.GetFatalError());
    EXPECT_EQ("a|", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.AddItemValue("b", 0));
    ASSERT_EQ(1, m_pkg.AddEOL());
    ASSERT_EQ(1, m_pkg.AddItemValue("c", 0));
    ASSERT_EQ(1, m_pkg.AddItemValue("d", 0));
    ASSERT_EQ(1, m_pkg.AddItemValue("e", 0));
    EXPECT_EQ(0, m_pkg.AddEOL());
    EXPECT_EQ("a|b|\r\nc|d|e|", m_pkg.Text());

    // Requests keep their rules: lines written before a field was declared are short.
    unsigned char buf[64];
    Package req;
    ASSERT_EQ(1, req.CreateStructToNodeWrite(1, buf, sizeof(buf)));
    ASSERT_EQ(1, req.InitBuffer());
    ASSERT_EQ(1, req.SetItemValue(5, "x", 0));
    ASSERT_EQ(1, req.AddEOL());
    ASSERT_EQ(1, req.AddField(6, nullptr, 0));
    ASSERT_EQ(1, req.SetItemValue(5, "y", 0));
    ASSERT_EQ(1, req.AddEOL());
    EXPECT_EQ("x|\r\ny||\r\n", req.Text());
}

TEST_F(Lines, WritingOperationsRefuseReadModes) {
    Open("x|\r\n");
    EXPECT_EQ(0, m_pkg.AddEOL());
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    EXPECT_EQ(0, m_pkg.AddVerTag());
    EXPECT_EQ(0, m_pkg.AddItemValue("a", 0));
    EXPECT_EQ("x|\r\n", m_pkg.Text());
}

// The writer keeps the count of the line's values as it appends them, and counts again where
// a line was laid otherwise: AddEOL's answer stays that of the rule, a line of n values ends
// only when n is the structure's field count (2 here).
TEST_F(Lines, AnswerLineCountOfAppendedAndLaidLines) {
    for (int laid = 0; laid < 2; ++laid) {
        for (unsigned n = 0; n <= 4; ++n) {
            Writer(128);
            std::string expected;
            if (laid) {
                // The skeleton of both fields, then n values appended.
                ASSERT_EQ(1, m_pkg.InitLineStruct());
                expected = "||";
            }
            for (unsigned v = 0; v < n; ++v) {
                const std::string value(1 + v % 3, static_cast<char>('a' + v));
                ASSERT_EQ(1, m_pkg.AddItemValue(value.c_str(), 0));
                expected += value + "|";
            }
            const bool ends = (laid ? 2 + n : n) == 2;
            EXPECT_EQ(ends ? 1 : 0, m_pkg.AddEOL()) << laid << " " << n;
            EXPECT_EQ(ends ? expected + "\r\n" : expected, m_pkg.Text()) << laid << " " << n;
        }
    }
}

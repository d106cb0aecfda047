// Boundaries of the IX answer formats that peers rely on, byte for byte: where a received
// trailer stops being an attachment, the last attachment that still fits a request or an
// answer, a summary written twice, and merges whose only attachment is the source's or whose
// destination is exactly as large as the merged package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBuilder.h"
#include "ix_answers_support.h"

using ixans::Le32;
using ixans::Package;
using ixans::Received;
using ixans::ReceivedBytes;
using ixans::WithAttachment;

namespace {

// The attachment overflow text (GBK), spelled independently of the library.
const char kGbkAttachOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xB8\xBD\xBC\xFE\xD2\xE7\xB3\xF6!";
const char kAnswerText[] = "0||1|||\r\na|b|\r\n";  // 15 bytes, content from offset 9

class AnswerConformance : public ::testing::Test {
protected:
    AnswerConformance() { ixpkg::FillExampleDict(m_dict); }
    // A version 1 answer of structure 4201 with the one line "a|b|", not yet finished. Callers
    // check HasFatalFailure() after it: ASSERT_NO_FATAL_FAILURE would start a thread under
    // Windows (support/CaseTrace.h).
    void Answer(unsigned char* pBuf, unsigned long dwSize) {
        ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4201, pBuf, dwSize, 0x11, 0));
        ASSERT_EQ(1, m_pkg.InitBuffer());
        ASSERT_EQ(1, AddMessageLines(m_pkg, MessageRows{{{"a", "b"}}}));
    }
    CIXDict m_dict;
    Package m_pkg{&m_dict, static_cast<CKzCache*>(nullptr), 0};
};

}  // namespace

// The received text "0||1|||\r\na|b|\r\n", its NUL, "xyz" and a trailer whose length field
// says dwClaimed: the used length (to the final NUL) is 24. A length up to 24 - 6 leaves room
// for the text's NUL and is an attachment; one more is no attachment at all.
TEST_F(AnswerConformance, ReceivedTrailerLengthBoundaries) {
    struct Case {
        uint32_t dwClaimed;
        unsigned long dwAttach;
        long nAttachOffset;  // -1: no attachment pointer
        unsigned long dwContent;
    } cases[] = {
        {3, 3, 16, 6},    // the true length: content "a|b|\r\n"
        {18, 18, 1, 0},   // the whole text inside the attachment: no content left
        {19, 0, -1, 15},  // would start before the text: no trailer, all up to the end is content
        {0, 0, -1, 9},    // an empty attachment: its 6 bytes are not content
    };
    for (const Case& c : cases) {
        const std::string bytes =
            std::string(kAnswerText) + std::string(1, '\0') + "xyz" + Le32(c.dwClaimed) + "\x0C";
        Received r = ReceivedBytes(bytes);
        ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, r.data(), r.used())) << c.dwClaimed;
        EXPECT_EQ(c.dwAttach, m_pkg.GetAttachLen()) << c.dwClaimed;
        EXPECT_EQ(c.dwAttach, m_pkg.AttachDataLen()) << c.dwClaimed;
        EXPECT_EQ(c.dwAttach || c.dwClaimed == 0 ? c.dwAttach + 6 : 0, m_pkg.AttachAreaLen())
            << c.dwClaimed;
        if (c.nAttachOffset < 0) {
            EXPECT_EQ(nullptr, m_pkg.GetAttachPtr()) << c.dwClaimed;
        } else {
            EXPECT_EQ(r.data() + c.nAttachOffset, m_pkg.GetAttachPtr()) << c.dwClaimed;
        }
        EXPECT_EQ(c.dwContent, m_pkg.GetContentLen()) << c.dwClaimed;
    }
}

// A version 1 request "1|2|\r\n" (6 bytes) in a buffer of 32: an attachment fits while the
// used length plus the attachment plus 6 stays below the buffer size.
TEST_F(AnswerConformance, LastRequestAttachmentThatFits) {
    struct Case {
        unsigned long dwLen;
        int nResult;
        unsigned long dwFatal;
    } cases[] = {{19, 1, 0}, {20, 0, 8}};
    for (const Case& c : cases) {
        unsigned char buf[32] = {};
        ASSERT_EQ(1, m_pkg.CreateStructToNodeWrite(4200, buf, sizeof(buf)));
        ASSERT_EQ(1, m_pkg.InitBuffer());
        ASSERT_EQ(1, AddMessageLines(m_pkg, MessageRows{{{"1", "2"}}, {101, 102}}));
        const std::string data(c.dwLen, 'd');
        EXPECT_EQ(c.nResult, m_pkg.SetAttachAndEOR(
                                 reinterpret_cast<const unsigned char*>(data.data()), c.dwLen))
            << c.dwLen;
        EXPECT_EQ(c.dwFatal, m_pkg.GetFatalError()) << c.dwLen;
        EXPECT_EQ(c.nResult ? WithAttachment("1|2|\r\n", data) : std::string("1|2|\r\n"),
                  m_pkg.Bytes())
            << c.dwLen;
        if (c.nResult) {
            EXPECT_EQ(0, buf[31]);
        }
    }
}

// A version 1 answer "a|b|\r\n" in a buffer of 64, finished with "0|ok|1|||\r\n" (17 bytes
// then): 40 attachment bytes fit, 41 turn the package into the attachment overflow answer.
TEST_F(AnswerConformance, LastAnswerAttachmentThatFits) {
    struct Case {
        unsigned short wLen;
        std::string expected;
        unsigned long dwFatal;
    } cases[] = {
        {40, WithAttachment("0|ok|1|||\r\na|b|\r\n", std::string(40, 'd')), 0},
        {41, std::string("-2|") + kGbkAttachOverflow + "(8)|0|||\r\n", 8},
    };
    for (const Case& c : cases) {
        unsigned char buf[64] = {};
        Answer(buf, sizeof(buf));
        ASSERT_FALSE(HasFatalFailure());
        std::string data(c.wLen, 'd');
        EXPECT_EQ(1, m_pkg.SetAttachAndReturn(0, "ok", 1, nullptr, 0, nullptr,
                                              reinterpret_cast<unsigned char*>(&data[0]), c.wLen))
            << c.wLen;
        EXPECT_EQ(c.expected, m_pkg.Bytes()) << c.wLen;
        EXPECT_EQ(c.dwFatal, m_pkg.GetFatalError()) << c.wLen;
    }
}

// Each summary writer call inserts its line where the summary belongs, in front of the
// earlier one.
TEST_F(AnswerConformance, SummaryWrittenTwiceInsertsTwoLines) {
    unsigned char buf[256] = {};
    Answer(buf, sizeof(buf));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(1, m_pkg.SetReturn(0, "one", 1));
    ASSERT_EQ(1, m_pkg.SetReturn(1, "two", 2));
    EXPECT_EQ("1|two|2|||\r\n0|one|1|||\r\na|b|\r\n", m_pkg.Text());
}

// Merges into a destination sized exactly for the result, and one byte less.
TEST_F(AnswerConformance, MergeBoundariesAndSourceOnlyAttachment) {
    struct Case {
        std::string dst;  // text, NUL and trailer, without the final NUL
        std::string src;
        std::string merged;
    } cases[] = {
        {kAnswerText, WithAttachment("0||2|||\r\nc|d|\r\n", "xy"),
         WithAttachment("0||2|||\r\na|b|\r\nc|d|\r\n", "xy")},
        {WithAttachment(kAnswerText, "xy"), "0||2|||\r\nc|d|",
         WithAttachment("0||2|||\r\na|b|\r\nc|d|\r\n", "xy")},
        {"", "0||2|||\r\nc|d|\r\n", "0||2|||\r\nc|d|\r\n"},
    };
    for (const Case& c : cases) {
        for (unsigned long dwShort : {1ul, 0ul}) {
            std::vector<unsigned char> dst(c.merged.size() + 1 - dwShort, 0);
            std::memcpy(dst.data(), c.dst.data(), c.dst.size());
            unsigned long dwUsed = static_cast<unsigned long>(c.dst.size()) + 1;
            const std::vector<unsigned char> before = dst;
            Received src = ReceivedBytes(c.src);
            ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, src.data(), src.used()));
            EXPECT_GE(m_pkg.CalcLengthToMerge(dwUsed), c.merged.size() + 1);
            const int r = m_pkg.MergeTo(dst.data(), static_cast<unsigned long>(dst.size()), dwUsed);
            if (dwShort) {
                EXPECT_EQ(0, r) << c.merged;
                EXPECT_EQ(before, dst) << c.merged;
                EXPECT_EQ(c.dst.size() + 1, dwUsed) << c.merged;
            } else {
                ASSERT_EQ(1, r) << c.merged;
                EXPECT_EQ(c.merged.size() + 1, dwUsed) << c.merged;
                EXPECT_EQ(c.merged + std::string(1, '\0'),
                          std::string(reinterpret_cast<const char*>(dst.data()), dwUsed));
            }
        }
    }
}

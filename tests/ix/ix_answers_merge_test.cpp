// Merging answers that arrive in parts: the merged text byte for byte, attachments joined
// under one trailer, the empty destination, the size limit, and hostile destinations that
// are refused without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ix_answers_support.h"

using ixans::Package;
using ixans::Received;
using ixans::ReceivedBytes;
using ixans::WithAttachment;

namespace {

class Merge : public ::testing::Test {
protected:
    Merge() { ixpkg::FillExampleDict(m_dict); }
    // Merges the received answer into the destination; the result of MergeTo.
    int MergeFrom(const std::string& bytes) {
        m_src = ReceivedBytes(bytes);
        if (!m_pkg.CreateStructToNodeRead(4201, m_src.data(), m_src.used())) return -1;
        EXPECT_LE(m_pkg.CalcLengthToMerge(m_used), m_pkg.GetUsedBufferLen() + m_used + 2);
        return m_pkg.MergeTo(m_dst.data(), static_cast<unsigned long>(m_dst.size()), m_used);
    }
    std::string Destination() const {
        return std::string(reinterpret_cast<const char*>(m_dst.data()), m_used ? m_used - 1 : 0);
    }
    CIXDict m_dict;
    Package m_pkg{&m_dict, static_cast<CKzCache*>(nullptr), 0};
    Received m_src{""};
    std::vector<unsigned char> m_dst = std::vector<unsigned char>(256, 0);
    unsigned long m_used = 0;
};

}  // namespace

TEST_F(Merge, PartsJoinUnderTheLastSummary) {
    ASSERT_EQ(1, MergeFrom("0||1|||\r\na|b|\r\n"));
    EXPECT_EQ("0||1|||\r\na|b|\r\n", Destination());
    EXPECT_EQ(16ul, m_used);
    ASSERT_EQ(1, MergeFrom("0||2|||\r\nc|d|\r\n"));
    EXPECT_EQ("0||2|||\r\na|b|\r\nc|d|\r\n", Destination());
    EXPECT_EQ(0, m_dst[m_used - 1]);
}

TEST_F(Merge, MissingLineEndIsAdded) {
    ASSERT_EQ(1, MergeFrom("0||1|||\r\na|b|"));
    EXPECT_EQ("0||1|||\r\na|b|\r\n", Destination());
    ASSERT_EQ(1, MergeFrom("0||1|||\r\n"));  // no content: nothing to end
    EXPECT_EQ("0||1|||\r\na|b|\r\n", Destination());
}

TEST_F(Merge, AttachmentsJoinDestinationFirst) {
    ASSERT_EQ(1, MergeFrom(WithAttachment("0||1|||\r\na|b|\r\n", "abc")));
    EXPECT_EQ(WithAttachment("0||1|||\r\na|b|\r\n", "abc"), Destination());
    ASSERT_EQ(1, MergeFrom(WithAttachment("0||2|||\r\nc|d|\r\n", "defg")));
    EXPECT_EQ(WithAttachment("0||2|||\r\na|b|\r\nc|d|\r\n", "abcdefg"), Destination());
    ASSERT_EQ(1, MergeFrom("1||3|||\r\ne|f|\r\n"));  // one side without attachment
    EXPECT_EQ(WithAttachment("1||3|||\r\na|b|\r\nc|d|\r\ne|f|\r\n", "abcdefg"), Destination());
}

TEST_F(Merge, LineEndAloneCountsAsEmpty) {
    const unsigned char crlf[] = {'\r', '\n', 0};
    std::memcpy(m_dst.data(), crlf, 3);
    m_used = 3;
    ASSERT_EQ(1, MergeFrom("0||1|||\r\na|b|\r\n"));
    EXPECT_EQ("0||1|||\r\na|b|\r\n", Destination());
}

TEST_F(Merge, DestinationTooSmallIsLeftUnchanged) {
    ASSERT_EQ(1, MergeFrom("0||1|||\r\na|b|\r\n"));
    const std::string before = Destination();
    const std::string next = "0||2|||\r\nc|d|\r\n";  // merged: 9 + 6 + 6 + 1 bytes
    m_src = Received(next);
    ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, m_src.data(), m_src.used()));
    unsigned long used = m_used;
    EXPECT_EQ(0, m_pkg.MergeTo(m_dst.data(), 21, used));
    EXPECT_EQ(m_used, used);
    EXPECT_EQ(before, Destination());
    EXPECT_EQ(1, m_pkg.MergeTo(m_dst.data(), 22, used));
    EXPECT_EQ(22ul, used);
}

TEST_F(Merge, VersionTwoKeepsOnlyTheFirstLineAsHeader) {
    Received v2("IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n101,,,0,0,0,0,0|102|\r\na|b|\r\n");
    ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, v2.data(), v2.used()));
    ASSERT_EQ(1, m_pkg.MergeTo(m_dst.data(), 256, m_used));
    ASSERT_EQ(1, m_pkg.MergeTo(m_dst.data(), 256, m_used));
    EXPECT_EQ(
        "IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n101,,,0,0,0,0,0|102|\r\na|b|\r\n"
        "0||1|||\r\n101,,,0,0,0,0,0|102|\r\na|b|\r\n",
        Destination());
}

TEST_F(Merge, HostileDestinationsAreRefused) {
    const std::string source = "0||1|||\r\na|b|\r\n";
    struct Case {
        std::string bytes;
        unsigned long used;
        bool accepted;
    } cases[] = {
        {"no line end", 12, false},
        {std::string("0||1|||\r\na\0b|\r\n", 15), 16, false},  // NUL inside the text
        {"0||1|||\r\n" +
             std::string("\0"
                         "ab",
                         3) +
             ixans::Le32(99) + "\x0C",
         17, false},
        {"0||1|||\r\nab" + ixans::Le32(2) + "\x0C", 17, false},  // trailer, no text NUL
        {"0||1|||\r\n", 300, false},                             // used beyond the size
        {"0||1|||\r\n" + std::string(1, '\0') + ixans::Le32(0) + "\x0C", 16, true},
    };
    for (const Case& c : cases) {
        std::fill(m_dst.begin(), m_dst.end(), 0);
        std::memcpy(m_dst.data(), c.bytes.data(), c.bytes.size());
        const std::vector<unsigned char> before = m_dst;
        unsigned long used = c.used;
        m_src = Received(source);
        ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, m_src.data(), m_src.used()));
        EXPECT_EQ(c.accepted ? 1 : 0,
                  m_pkg.MergeTo(m_dst.data(), static_cast<unsigned long>(m_dst.size()), used))
            << c.bytes;
        if (c.accepted) continue;
        EXPECT_EQ(c.used, used) << c.bytes;
        EXPECT_EQ(before, m_dst) << c.bytes;
    }
    // The accepted one: an empty attachment, which the merged answer keeps.
    EXPECT_EQ(WithAttachment(source, ""),
              std::string(reinterpret_cast<const char*>(m_dst.data()), 21));
}

TEST_F(Merge, EmptyOrOverlappingSourcesAreRefused) {
    Package empty;
    unsigned long used = 0;
    EXPECT_EQ(0, empty.MergeTo(m_dst.data(), 256, used));
    Received text("0||1|||\r\na|b|\r\n", 64);
    ASSERT_EQ(1, m_pkg.CreateStructToNodeRead(4201, text.data(), 16));
    used = 0;
    EXPECT_EQ(0, m_pkg.MergeTo(text.data() + 8, 48, used));  // the destination overlaps
    EXPECT_EQ(0, m_pkg.MergeTo(nullptr, 48, used));
}

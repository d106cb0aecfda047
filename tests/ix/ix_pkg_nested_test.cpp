// Nested packages: the standard three-field form (structure ID, field ID list, text), a
// package stored as its text alone, and the release of what a nested read gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageBuilder.h"
#include "ix_pkg_support.h"

using ixpkg::FillExampleDict;
using ixpkg::kCurrentLine;
using ixpkg::Package;
using ixpkg::Received;

namespace {

class Nested : public ::testing::Test {
protected:
    Nested() {
        FillExampleDict(m_dict);
        // The inner package: a finished tagged answer of structure 4201.
        EXPECT_EQ(1, m_inner.CreateStructToHostWrite(4201, m_innerBuf, sizeof(m_innerBuf), 2, 0));
        m_inner.InitBuffer();
        EXPECT_EQ(1, AddMessageLines(m_inner, MessageRows{{{"600000", "a|b"}}}));
        EXPECT_EQ(1, m_inner.FinishAnswer("0||1|||"));
    }
    // A tagged request (fields declared while written) carrying the inner package.
    void WriteOuter(std::vector<unsigned char>& buf) {
        ASSERT_EQ(1, m_outer.CreateStructToNodeWrite(4200, buf.data(), buf.size()));
        ASSERT_EQ(1, m_outer.InitBuffer());
        ASSERT_EQ(1, m_outer.SetItemValue(7, "before", 0));
        ASSERT_EQ(1, m_outer.SetItemIXCommonValue(1242, &m_inner));
        ASSERT_EQ(1, m_outer.AddEOL());
        ASSERT_EQ(1, m_outer.FinishRequest());
    }
    int ReadOuter(const std::string& text) {
        m_text = Received(text);
        return m_host.CreateStructToHostRead(4200, m_text.data(), m_text.used());
    }

    CIXDict m_dict;
    unsigned char m_innerBuf[512] = {};
    Package m_inner{&m_dict, nullptr, 0};
    Package m_outer;
    Package m_host{&m_dict, nullptr, 0};
    Received m_text{""};
};

}  // namespace

TEST_F(Nested, StandardFormRoundTrip) {
    std::vector<unsigned char> buf(4096);
    WriteOuter(buf);
    ASSERT_EQ(4, m_outer.GetFieldNum());
    EXPECT_EQ(1240, m_outer.GetFieldIDAt(1));
    EXPECT_EQ(1241, m_outer.GetFieldIDAt(2));
    EXPECT_EQ(1242, m_outer.GetFieldIDAt(3));
    const std::string text = m_outer.Text();
    // The field ID list is 101 and 102, two little-endian bytes each, in Base64.
    EXPECT_NE(std::string::npos, text.find("|4201|ZQBmAA==|IX,SPEC=1314"));

    ASSERT_EQ(1, ReadOuter(text));
    Package inner;
    ASSERT_EQ(1, m_host.GetItemIXCommonValueFromID(1242, 0, 1, &inner));
    EXPECT_EQ(m_inner.Text(), inner.Text());
    EXPECT_EQ(4201, inner.GetStructID());
    EXPECT_EQ(&m_dict, inner.GetDict());
    ASSERT_EQ(2, inner.GetFieldNum());
    char sz[16];
    EXPECT_STREQ("a|b", inner.GetItemValue(1, sz, sizeof(sz), 0, kCurrentLine));
    CIXCommon::FreeIXCommonValue(&inner);
    EXPECT_EQ(nullptr, inner.GetBuffer());
    EXPECT_EQ(0ul, inner.GetMaxBufferLen());
    EXPECT_EQ(0, inner.GetStructID());

    // Field ID 0 and an absent field select the standard form too.
    ASSERT_EQ(1, m_host.GetItemIXCommonValueFromID(0, 0, 0, &inner));
    CIXCommon::FreeIXCommonValue(&inner);
    ASSERT_EQ(1, m_host.GetItemIXCommonValueFromKey("none", 0, 0, &inner));
    CIXCommon::FreeIXCommonValue(&inner);
    ASSERT_EQ(1, m_host.GetItemIXCommonValue(0xFFFF, 0, 0, &inner));
    CIXCommon::FreeIXCommonValue(&inner);
}

TEST_F(Nested, FieldListMustMatchTheInnerPackage) {
    std::vector<unsigned char> buf(4096);
    WriteOuter(buf);
    std::string text = m_outer.Text();
    const std::string list = "ZQBmAA==";                 // 101, 102
    text.replace(text.find(list), list.size(), "ZQA=");  // 101 only
    ASSERT_EQ(1, ReadOuter(text));
    Package inner;
    EXPECT_EQ(0ul, inner.GetMaxBufferLen());
    EXPECT_EQ(0, m_host.GetItemIXCommonValueFromID(1242, 0, 0, &inner));
    EXPECT_EQ(nullptr, inner.GetBuffer());  // released

    text.replace(text.find("ZQA="), 4, "ZgBlAA==");  // 102, 101: wrong order
    ASSERT_EQ(1, ReadOuter(text));
    EXPECT_EQ(0, m_host.GetItemIXCommonValueFromID(1242, 0, 0, &inner));
    EXPECT_EQ(nullptr, inner.GetBuffer());
}

TEST_F(Nested, UnreadableStructureIDFails) {
    std::vector<unsigned char> buf(4096);
    WriteOuter(buf);
    std::string text = m_outer.Text();
    text.replace(text.find("|4201|"), 6, "||");
    ASSERT_EQ(1, ReadOuter(text));
    Package inner;
    // An empty structure ID reads as 0: the inner package is created with structure 0 but
    // its header names 4201.
    ASSERT_EQ(1, m_host.GetItemIXCommonValueFromID(1242, 0, 0, &inner));
    EXPECT_EQ(4201, inner.GetStructID());
    CIXCommon::FreeIXCommonValue(&inner);
    text.replace(text.find("before||"), 8, "before|-1|");
    ASSERT_EQ(1, ReadOuter(text));
    EXPECT_EQ(0, m_host.GetItemIXCommonValueFromID(1242, 0, 0, &inner));
}

TEST_F(Nested, TextOnlyUnderAnyFieldOrKey) {
    unsigned char buf[2048];
    Package answer(&m_dict, nullptr, 0);
    ASSERT_EQ(1, answer.CreateStructToHostWrite(4201, buf, sizeof(buf), 1, 0));
    ASSERT_EQ(1, answer.InitBuffer());
    ASSERT_EQ(1, answer.AddItemValue("x", 0));
    ASSERT_EQ(1, answer.AddItemIXCommonValue(&m_inner, 1));
    ASSERT_EQ(1, answer.AddEOL());
    unsigned char summary[] = "0||1|||\r\n";
    ASSERT_EQ(1, answer.InsertToBuffer(0, summary, sizeof(summary) - 1));

    Received text(answer.Text());
    Package node(&m_dict, nullptr, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4201, text.data(), text.used()));
    Package inner;
    ASSERT_EQ(1, node.GetItemIXCommonValue(1, 4201, 0, &inner));
    EXPECT_EQ(m_inner.Text(), inner.Text());
    CIXCommon::FreeIXCommonValue(&inner);
    ASSERT_EQ(1, node.GetItemIXCommonValueFromID(102, 4201, 0, &inner));
    CIXCommon::FreeIXCommonValue(&inner);
    // Field 101 holds "x", which is no package.
    EXPECT_EQ(0, node.GetItemIXCommonValueFromID(101, 4201, 0, &inner));
    EXPECT_EQ(nullptr, inner.GetBuffer());

    // A request stores it under a key, as its text alone.
    std::vector<unsigned char> req(2048);
    Package keyed;
    ASSERT_EQ(1, keyed.CreateStructAs(4200, req.data(), 0, req.size(), IX_MODE_WRITE, 0xB12));
    ASSERT_EQ(1, keyed.InitBuffer());
    ASSERT_EQ(1, keyed.SetItemIXCommonValue("inner", &m_inner));
    ASSERT_EQ(1, keyed.AddEOL());
    ASSERT_EQ(1, keyed.FinishRequest());
    Received reqText(keyed.Text());
    Package host;
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, reqText.data(), reqText.used()));
    ASSERT_EQ(1, host.GetItemIXCommonValueFromKey("INNER", 4201, 0, &inner));
    EXPECT_EQ(m_inner.Text(), inner.Text());
    CIXCommon::FreeIXCommonValue(&inner);
}

TEST_F(Nested, EmptyOrOverLongInnerIsFatal) {
    std::vector<unsigned char> buf(4096);
    ASSERT_EQ(1, m_outer.CreateStructToNodeWrite(4200, buf.data(), buf.size()));
    ASSERT_EQ(1, m_outer.InitBuffer());
    Package never;
    EXPECT_EQ(0, m_outer.SetItemIXCommonValue(1242, &never));
    EXPECT_EQ(6ul, m_outer.GetFatalError());
    ASSERT_EQ(1, m_outer.CreateStructToNodeWrite(4200, buf.data(), buf.size()));
    EXPECT_EQ(0, m_outer.SetItemIXCommonValue(1242, nullptr));
    EXPECT_EQ(6ul, m_outer.GetFatalError());

    // An inner text of 65535 bytes is one too many.
    std::vector<unsigned char> big(65536, 'x');
    big[65535] = 0;
    Package huge;
    ASSERT_EQ(1, huge.CreateStructAs(0, big.data(), big.size(), big.size(), IX_MODE_NAKED, 0x20));
    ASSERT_EQ(1, m_outer.CreateStructToNodeWrite(4200, buf.data(), buf.size()));
    EXPECT_EQ(0, m_outer.SetItemIXCommonValue(1242, &huge));
    EXPECT_EQ(6ul, m_outer.GetFatalError());
}

TEST_F(Nested, RoomIsCappedNotCutFromALargeOuterBuffer) {
    // An outer buffer of exactly 65536 bytes: its low 16 bits would give no room at all.
    std::vector<unsigned char> buf(65536);
    WriteOuter(buf);
    ASSERT_EQ(1, m_host.CreateStructAs(4200, buf.data(), m_outer.GetUsedBufferLen(), buf.size(),
                                       IX_MODE_READ, 0x10));
    EXPECT_EQ(65536ul, m_host.GetMaxBufferLen());
    Package inner;
    ASSERT_EQ(1, m_host.GetItemIXCommonValueFromID(1242, 0, 0, &inner));
    EXPECT_EQ(m_inner.Text(), inner.Text());
    CIXCommon::FreeIXCommonValue(&inner);
}

TEST_F(Nested, FreeLeavesABufferItDoesNotOwn) {
    Package pkg;
    unsigned char buf[4] = {0};
    ASSERT_EQ(1, pkg.CreateStructNaked(buf, sizeof(buf)));
    CIXCommon::FreeIXCommonValue(&pkg);  // the caller's buffer: only unbound
    EXPECT_EQ(nullptr, pkg.GetBuffer());
    CIXCommon::FreeIXCommonValue(&pkg);
    CIXCommon::FreeIXCommonValue(nullptr);
}

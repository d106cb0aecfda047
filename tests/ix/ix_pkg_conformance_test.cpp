// Conformance of the IX package beyond its own tests: a dictionary's mapper seen through
// packages (the mapped layout of a version 1 read, the remap rule of a version 2 read, both
// keyed by the reader's structure ID), and the result of a read creation whose content line
// is missing.
#include <gtest/gtest.h>

#include <string>

#include "ix_test_support.h"
#include "ix_pkg_support.h"

using ixpkg::kCurrentLine;
using ixpkg::Package;
using ixpkg::Received;
using ixtest::TextField;
using ixtest::Ref;

namespace {

// The dictionary of the mapper example, with the example's mapper file loaded: fields 100
// (code) and 101 (quantity), structure 11 with both; 101 renamed "amount", 900 a copy of 100
// named "code2", structure 11 shown as 101, 900; a remap rule for 11 that lists 101 first and
// replaces its descriptor by "qty".
class MappedExample : public ::testing::Test {
protected:
    void SetUp() override {
        tagFIELDINFO fields[] = {TextField(100, "code"),
                                 TextField(101, "quantity").Type(2).Align(2).Width(12)};
        ASSERT_EQ(1, m_dict.RegisterFieldInfos(fields, 2, 0));
        tagFIELDREF refs[] = {Ref(100), Ref(101)};
        ASSERT_EQ(1, m_dict.RegisterStructAndFields(11, refs, 2, 0));
        const std::string path = ixtest::WriteTestFile(
            "<IXMapper><Compatible><NamesMapper>"
            "<Mapper ID=\"101\" Name=\"amount\"/>"
            "<Mapper ID=\"900\" DeriveFromID=\"100\" Name=\"code2\"/>"
            "</NamesMapper><OrdersMapper><Mapper ID=\"11\" Seq=\"101,900\"/></OrdersMapper>"
            "</Compatible><Extensible><Struct ID=\"11\" Seq=\"101\">"
            "<Field ID=\"101\" Desc=\"qty\" Type=\"2\" Width=\"12\"/>"
            "</Struct></Extensible></IXMapper>");
        ASSERT_EQ(1, m_dict.LoadMapper(path.c_str(), 1));
    }
    std::string Value(Package& pkg, unsigned short nIndex) {
        char sz[32];
        const char* p = pkg.GetItemValue(nIndex, sz, sizeof(sz), 0, kCurrentLine);
        return p ? p : "<none>";
    }
    CIXDict m_dict;
};

}  // namespace

// A version 1 answer carries its values in the built-in order (100, 101); the reader sees the
// mapped order, each field read from its built-in position, with the mapped descriptors.
TEST_F(MappedExample, VersionOneReadShowsTheMappedLayout) {
    Received text("0||1|||\r\nC|Q|\r\n");
    Package node(&m_dict, nullptr, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(11, text.data(), text.used()));
    ASSERT_EQ(2, node.GetFieldNum());
    EXPECT_EQ(101, node.GetFieldIDAt(0));
    EXPECT_EQ(900, node.GetFieldIDAt(1));
    EXPECT_EQ(1, node.PhyIndexOf(0));
    EXPECT_EQ(0, node.PhyIndexOf(1));
    EXPECT_EQ("Q", Value(node, 0));
    EXPECT_EQ("C", Value(node, 1));
    char sz[8];
    EXPECT_STREQ("C", node.GetItemValueFromID(900, sz, sizeof(sz), 0, kCurrentLine));
    EXPECT_EQ(nullptr, node.GetItemValueFromID(100, sz, sizeof(sz), 0, kCurrentLine));
    EXPECT_STREQ("amount", node.GetFieldInfoAt(0)->m_szDesc);
    EXPECT_STREQ("code2", node.GetFieldInfoAt(1)->m_szDesc);
    EXPECT_EQ(1, node.GetFieldInfoAt(1)->m_cType);  // the rest copied from field 100

    // A writer lays its lines out by the built-in structure, with the built-in descriptors.
    unsigned char buf[256];
    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostWrite(11, buf, sizeof(buf), 1, 0));
    ASSERT_EQ(2, host.GetFieldNum());
    EXPECT_EQ(100, host.GetFieldIDAt(0));
    EXPECT_EQ(101, host.GetFieldIDAt(1));
    EXPECT_STREQ("quantity", host.GetFieldInfoAt(1)->m_szDesc);
}

// A version 2 answer describes its own fields; the reader's remap rule for the structure it
// asked for (not the STRUCT of the header) reorders them and replaces the listed descriptor.
TEST_F(MappedExample, VersionTwoReadIsRemappedByTheReadersStructure) {
    const std::string text =
        "IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n100,,code,1,1,8,0,0|101,,quantity,2,2,12,0,0|"
        "\r\nC|Q|\r\n";
    Received received(text);
    Package node(&m_dict, nullptr, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(11, received.data(), received.used()));
    EXPECT_EQ(4201, node.GetStructID());
    ASSERT_EQ(2, node.GetFieldNum());
    EXPECT_EQ(101, node.GetFieldIDAt(0));
    EXPECT_EQ(100, node.GetFieldIDAt(1));
    EXPECT_EQ("Q", Value(node, 0));
    EXPECT_EQ("C", Value(node, 1));
    const tagFIELDINFO* pQty = node.GetFieldInfoAt(0);
    ASSERT_NE(nullptr, pQty);
    EXPECT_TRUE(ixtest::SameBytes(TextField(101, "qty").Type(2).Align(2).Width(12), *pQty));
    EXPECT_STREQ("code", node.GetFieldInfoAt(1)->m_szDesc);

    // Asked for another structure, the same text keeps the writer's order.
    Received again(text);
    Package other(&m_dict, nullptr, 0);
    ASSERT_EQ(1, other.CreateStructToNodeRead(4201, again.data(), again.used()));
    EXPECT_EQ(100, other.GetFieldIDAt(0));
    EXPECT_EQ("C", Value(other, 0));
}

// A received request may carry descriptors too (IX_OPT_FIELDINFO); they are reordered with
// their fields, so that every descriptor still describes the field at its external index.
TEST_F(MappedExample, RemappedRequestKeepsEachDescriptorWithItsField) {
    Received text(
        "IX,SPEC=3346,STRUCT=11\r\n100,,code,1,1,8,0,0|101,,quantity,2,2,12,0,0|\r\n"
        "C|Q|\r\n");
    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(11, text.data(), text.used()));
    ASSERT_EQ(0xD12ul, host.GetPkgFormat());
    ASSERT_EQ(2, host.GetFieldNum());
    EXPECT_EQ(101, host.GetFieldIDAt(0));
    EXPECT_EQ(101, +host.GetFieldInfoAt(0)->m_wFieldID);
    EXPECT_STREQ("qty", host.GetFieldInfoAt(0)->m_szDesc);
    EXPECT_EQ(100, host.GetFieldIDAt(1));
    EXPECT_STREQ("code", host.GetFieldInfoByID(100)->m_szDesc);
    EXPECT_EQ("Q", Value(host, 0));
}

// Positioning is the last step of a version 1 read: when the first content line is missing
// the creation reports 0, but the field table stays usable.
TEST_F(MappedExample, VersionOneReadWithoutContentLineFailsButKeepsItsFields) {
    Received text("0||0|||");
    Package node(&m_dict, nullptr, 0);
    EXPECT_EQ(0, node.CreateStructToNodeRead(11, text.data(), text.used()));
    EXPECT_EQ(1, node.Created());
    EXPECT_EQ(2, node.GetFieldNum());

    // A version 2 read in the same state is not created.
    Received tagged("IX,SPEC=1314,STRUCT=11\r\n0||0|||\r\n100|");
    EXPECT_EQ(0, node.CreateStructToNodeRead(11, tagged.data(), tagged.used()));
    EXPECT_EQ(0, node.Created());
    EXPECT_EQ(0, node.GetFieldNum());
}

// A 4X value is made in a 1024-byte area: 1023 digits, the first 341 bytes of the text.
TEST(IXPackageConformance, FourXValueKeepsTheFirst341Bytes) {
    CIXDict dict;
    ixpkg::FillExampleDict(dict);
    unsigned char buf[4096];
    Package node(&dict, nullptr, 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4200, buf, sizeof(buf)));
    ASSERT_EQ(1, node.InitBuffer());
    const std::string text(400, 'a');
    ASSERT_EQ(1, node.SetItemValue4X(101, text.c_str(), 1));
    ASSERT_EQ(1, node.AddEOL());
    EXPECT_EQ(1023u + 2 + 2, node.Text().size());  // the digits, two separators, CR LF

    Received received(node.Text());
    Package host(&dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, received.data(), received.used()));
    char sz[512];
    EXPECT_EQ(std::string(341, 'a'), host.GetItemValue4X(0, sz, sizeof(sz), 1));
    EXPECT_EQ(std::string(9, 'a'), host.GetItemValueFromID4X(101, sz, 10, 1));
}

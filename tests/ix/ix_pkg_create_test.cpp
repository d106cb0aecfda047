// Creation of IX packages for every role: the format words the creators choose, the worked
// examples of a tagged request and a tagged answer, the version tag's parsing and its limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ix_pkg_support.h"
#include "util/Alloc.h"

using ixpkg::FillExampleDict;
using ixpkg::Package;
using ixpkg::Received;

namespace {

class Creation : public ::testing::Test {
protected:
    Creation() { FillExampleDict(m_dict); }
    CIXDict m_dict;
    unsigned char m_buf[4096] = {};
};

const char kRequestExample[] =
    "IX,SPEC=2322,STRUCT=4200\r\n101|102|\r\n600000|a\\sb|\r\n600001||\r\n";
const char kAnswerExample[] =
    "IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n101,,Code,1,0,6,0,0|102,,Name,0,0,8,0,0|\r\n"
    "600000|abc|\r\n";

}  // namespace

TEST_F(Creation, TaggedRequestWorkedExample) {
    Package node;  // no dictionary: fields are declared while the first line is written
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    EXPECT_EQ(0x912ul, node.GetPkgFormat());
    EXPECT_EQ(0, node.GetFieldNum());
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetItemValue(101, "600000", 0));
    ASSERT_EQ(1, node.SetItemValue(102, "a|b", 0));
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.SetItemValue(101, "600001", 0));
    ASSERT_EQ(1, node.SetItemValue(102, "", 0));
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.FinishRequest());
    EXPECT_EQ(kRequestExample, node.Text());
    ASSERT_EQ(61ul, node.GetUsedBufferLen());

    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, m_buf, 61));
    EXPECT_EQ(2322ul, host.GetPkgFormat());
    EXPECT_EQ(4200, host.GetStructID());
    EXPECT_EQ(IX_MODE_READ, host.GetToDoMode());
    ASSERT_EQ(2, host.GetFieldNum());
    EXPECT_EQ(101, host.GetFieldIDAt(0));
    EXPECT_EQ(102, host.GetFieldIDAt(1));
    EXPECT_EQ(0, host.PhyIndexOf(0));
    EXPECT_EQ(1, host.PhyIndexOf(1));
    EXPECT_EQ(host.HardLineOffset(2), host.LineOffset());
    char sz[64];
    EXPECT_STREQ("600000", host.GetItemValue(0, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
    EXPECT_STREQ("a|b", host.GetItemValueFromID(102, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
    ASSERT_EQ(1, host.HardSeekToNext());
    EXPECT_STREQ("600001", host.GetItemValue(0, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
    EXPECT_STREQ("", host.GetItemValue(1, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
}

TEST_F(Creation, TaggedAnswerWorkedExample) {
    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    EXPECT_EQ(0x522ul, host.GetPkgFormat());
    ASSERT_EQ(2, host.GetFieldNum());
    ASSERT_EQ(1, host.InitBuffer());
    ASSERT_EQ(1, host.AddItemValue("600000", 0));
    ASSERT_EQ(1, host.AddItemValue("abc", 0));
    ASSERT_EQ(1, host.AddEOL());
    ASSERT_EQ(1, host.FinishAnswer("0||1|||"));
    EXPECT_EQ(kAnswerExample, host.Text());

    Package node(&m_dict, nullptr, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4201, m_buf, host.GetUsedBufferLen()));
    EXPECT_EQ(1314ul, node.GetPkgFormat());
    ASSERT_EQ(2, node.GetFieldNum());
    const tagFIELDINFO* pInfo = node.GetFieldInfoAt(0);
    ASSERT_NE(nullptr, pInfo);
    EXPECT_STREQ("Code", pInfo->m_szDesc);
    EXPECT_EQ(1, pInfo->m_cType);
    EXPECT_EQ(0, pInfo->m_cAlign);
    EXPECT_EQ(6, int{pInfo->m_wWidth});
    EXPECT_STREQ("Name", node.GetFieldInfoByID(102)->m_szDesc);
    EXPECT_EQ(node.HardLineOffset(3), node.LineOffset());
    char sz[64];
    EXPECT_STREQ("abc", node.GetItemValue(1, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
}

TEST_F(Creation, NodeWriteChoosesFormatByDictionaryVersion) {
    struct Case {
        int nDictVer;  // -1: no dictionary
        unsigned long dwFormat;
    } cases[] = {{-1, 0x912}, {3, 0x912}, {1, 0x912}, {4, 0x11}, {0, 0x11}, {5, 0x11}};
    for (const Case& c : cases) {
        Package pkg(c.nDictVer < 0 ? nullptr : &m_dict, nullptr, 0);
        if (c.nDictVer >= 0) m_dict.UpdateDictFormat(static_cast<unsigned short>(c.nDictVer));
        EXPECT_EQ(1, pkg.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf))) << c.nDictVer;
        EXPECT_EQ(c.dwFormat, pkg.GetPkgFormat()) << c.nDictVer;
        EXPECT_EQ(IX_MODE_WRITE, pkg.GetToDoMode());
        EXPECT_EQ(c.dwFormat == 0x11 ? 2 : 0, pkg.GetFieldNum());
    }
}

TEST_F(Creation, HostWriteDerivesAnswerFormat) {
    struct Case {
        unsigned long dwIn;
        int bKeepStruct;
        unsigned long dwOut;
    } cases[] = {{0x802, 1, 0x522},     {0x801, 0, 0x821}, {0x802, 0, 0xD22}, {2, 0, 0x522},
                 {0xF0002, 1, 0xF0522}, {0xD1, 0, 0x21},   {0x12, 0, 0x522}};
    for (const Case& c : cases) {
        Package pkg(&m_dict, nullptr, 0);
        EXPECT_EQ(1, pkg.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), c.dwIn, c.bKeepStruct))
            << std::hex << c.dwIn;
        EXPECT_EQ(c.dwOut, pkg.GetPkgFormat()) << std::hex << c.dwIn;
    }
}

TEST_F(Creation, RSCreatorsDeriveFromTheSource) {
    Package src(&m_dict, nullptr, 0);
    ASSERT_EQ(1, src.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    ASSERT_EQ(0x522ul, src.GetPkgFormat());

    unsigned char rs[256];
    Package writer;
    ASSERT_EQ(1, writer.CreateStructToRSWrite(7, rs, sizeof(rs), 1, &src));
    EXPECT_EQ(0x932ul, writer.GetPkgFormat());
    EXPECT_EQ(&m_dict, writer.GetDict());

    // A tagged RS text without SPEC keeps the word the creator passed.
    Received text("IX,STRUCT=5\r\n0||0|||\r\n101|\r\nx|\r\n");
    Package reader;
    ASSERT_EQ(1, reader.CreateStructToRSRead(7, text.data(), text.used(), 0, &src));
    EXPECT_EQ(0x532ul, reader.GetPkgFormat());
    EXPECT_EQ(5, reader.GetStructID());
    EXPECT_EQ(nullptr, reader.GetDict());
    char sz[8];
    EXPECT_STREQ("x", reader.GetItemValue(0, sz, sizeof(sz), 0, ixpkg::kCurrentLine));

    EXPECT_EQ(0, writer.CreateStructToRSWrite(7, rs, sizeof(rs), 1, nullptr));
    EXPECT_EQ(0, reader.CreateStructToRSRead(7, text.data(), text.used(), 1, nullptr));
}

TEST_F(Creation, RSCopyEnvTakesTheSourceBindings) {
    CKzCache cache;
    unsigned char raw[16];
    Package src(&m_dict, &cache, 0);
    src.SetCache(raw, sizeof(raw), 4);
    ASSERT_EQ(1, src.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    unsigned char rs[64];
    Package rsPkg;
    ASSERT_EQ(1, rsPkg.CreateStructToRSWrite(1, rs, sizeof(rs), 1, &src));
    EXPECT_EQ(&m_dict, rsPkg.GetDict());
    EXPECT_EQ(&cache, rsPkg.GetCacheInst());
    EXPECT_EQ(raw, rsPkg.GetCacheBuf());
    EXPECT_EQ(16ul, rsPkg.GetCacheBufMax());
    EXPECT_EQ(4ul, rsPkg.GetCacheUsed());
    EXPECT_EQ(1, rsPkg.HasCacheFeature());
}

TEST_F(Creation, NakedPackageNeedsAnEmptyText) {
    Package pkg;
    m_buf[0] = 'x';
    EXPECT_EQ(0, pkg.CreateStructNaked(m_buf, sizeof(m_buf)));
    m_buf[0] = 0;
    ASSERT_EQ(1, pkg.CreateStructNaked(m_buf, sizeof(m_buf)));
    EXPECT_EQ(0x21ul, pkg.GetPkgFormat());
    EXPECT_EQ(IX_MODE_NAKED, pkg.GetToDoMode());
    EXPECT_EQ(0, pkg.GetFieldNum());
    EXPECT_EQ(0, pkg.GetStructID());
    EXPECT_EQ(1ul, pkg.GetUsedBufferLen());
}

TEST_F(Creation, BareTextReadsAsVersionOne) {
    Received text("600000|abc|\r\n");
    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, text.data(), text.used()));
    EXPECT_EQ(0x11ul, host.GetPkgFormat());
    EXPECT_EQ(2, host.GetFieldNum());
    EXPECT_EQ(0ul, host.LineOffset());
    char sz[16];
    EXPECT_STREQ("abc", host.GetItemValue(1, sz, sizeof(sz), 0, ixpkg::kCurrentLine));

    // A bare answer starts with its summary; the content starts on line 1.
    Received answer("0||1|||\r\nx|y|\r\n");
    Package node(&m_dict, nullptr, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4201, answer.data(), answer.used()));
    EXPECT_EQ(0x21ul, node.GetPkgFormat());
    EXPECT_STREQ("y", node.GetItemValue(1, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
}

TEST_F(Creation, RefusedCreationLeavesTheObjectAlone) {
    Package pkg(&m_dict, nullptr, 0);
    ASSERT_EQ(1, pkg.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    EXPECT_EQ(0, pkg.CreateStructAs(4200, nullptr, 0, 10, IX_MODE_WRITE, 0x11));
    EXPECT_EQ(0, pkg.CreateStructAs(4200, m_buf, 0, 0, IX_MODE_WRITE, 0x11));
    EXPECT_EQ(0x522ul, pkg.GetPkgFormat());
    EXPECT_EQ(m_buf, pkg.GetBuffer());
    EXPECT_EQ(4201, pkg.GetStructID());
    EXPECT_EQ(2, pkg.GetFieldNum());
}

TEST_F(Creation, ReceivedTextMustEndWithItsNulInsideTheBuffer) {
    Received text("x|y|\r\n");
    Package pkg(&m_dict, nullptr, 0);
    text.bytes.back() = 'z';
    EXPECT_EQ(0, pkg.CreateStructToHostRead(4200, text.data(), text.used()));
    text.bytes.back() = 0;
    // A received length beyond the buffer is refused before any byte is looked at.
    EXPECT_EQ(
        0, pkg.CreateStructAs(4200, text.data(), text.used() + 1, text.used(), IX_MODE_READ, 0x10));
    EXPECT_EQ(0, pkg.Created());
    EXPECT_EQ(1, pkg.CreateStructToHostRead(4200, text.data(), text.used()));
}

TEST_F(Creation, VersionsModesAndDictionaryRequirements) {
    Package pkg(&m_dict, nullptr, 0);
    // Versions other than 1 and 2, and modes above 2, are refused.
    EXPECT_EQ(0, pkg.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x13));
    EXPECT_EQ(0, pkg.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), 3, 0x12));
    EXPECT_EQ(0, pkg.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), 3, 0x11));
    // A version 1 writer takes its fields from the dictionary: unknown structure, no
    // dictionary, or a dictionary of version 3 fail.
    EXPECT_EQ(0, pkg.CreateStructAs(4444, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x11));
    EXPECT_EQ(0, pkg.GetFieldNum());
    Package noDict;
    EXPECT_EQ(0, noDict.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x11));
    m_dict.UpdateDictFormat(3);
    EXPECT_EQ(0, pkg.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x11));
    m_dict.UpdateDictFormat(4);
    // A version 2 writer without IX_OPT_NOSTRUCT takes them too; with it, none.
    EXPECT_EQ(1, pkg.CreateStructAs(4202, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x12));
    EXPECT_EQ(3, pkg.GetFieldNum());
    EXPECT_EQ(1, pkg.CreateStructAs(4444, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x812));
    EXPECT_EQ(0, pkg.GetFieldNum());
    // A writer's used length must leave room for its NUL.
    EXPECT_EQ(0,
              pkg.CreateStructAs(4202, m_buf, sizeof(m_buf), sizeof(m_buf), IX_MODE_WRITE, 0x812));
}

TEST_F(Creation, VersionTagParsing) {
    struct Case {
        const char* pszHeader;
        int bOK;
        unsigned long dwFormat;
        unsigned short wStruct;
    } cases[] = {
        {"IX,SPEC=2322,STRUCT=4200", 1, 2322, 4200},
        // Names match without regard to case; STRUCT 0 keeps the caller's ID.
        {"IX,spec=2322,Struct=0", 1, 2322, 9},
        {"IX,SPEC= 2322 ,STRUCT=-1", 1, 2322, 0xFFFF},
        {"IX,SPEC", 0, 0, 0},
        {"IX,SPEC=2322,STRUCT", 0, 0, 0},
        // Tokens of 32 bytes or more are skipped, empty ones too.
        {"IX,SPEC=2322,,STRUCT=1234567890123456789012345", 1, 2322, 9},
        {"IX,SPEC=2322,STRUCT=1234567890123", 1, 2322, 0x04CB},
        {"IX,SPEC=2322,SPECX=1,OTHER", 1, 2322, 9},
        {"IX,SPEC=abc", 0, 0, 0},  // format word 0: not a version the creation accepts
        {"IX,", 0, 0, 0},          // request version 0
    };
    for (const Case& c : cases) {
        Received text(std::string(c.pszHeader) + "\r\n101|\r\nv|\r\n");
        Package pkg;
        EXPECT_EQ(c.bOK, pkg.CreateStructToHostRead(9, text.data(), text.used())) << c.pszHeader;
        if (!c.bOK) continue;
        EXPECT_EQ(c.dwFormat, pkg.GetPkgFormat()) << c.pszHeader;
        EXPECT_EQ(c.wStruct, pkg.GetStructID()) << c.pszHeader;
    }
}

TEST_F(Creation, VersionTagNeedsItsLineEnd) {
    Received text("IX,SPEC=2322,STRUCT=1");
    Package pkg;
    EXPECT_EQ(0, pkg.CreateStructToHostRead(1, text.data(), text.used()));
    Received empty("IX,\r\n");
    EXPECT_EQ(0, pkg.CreateStructToHostRead(1, empty.data(), empty.used()));
}

TEST_F(Creation, VersionTagWritesTheWholeFormatWordSigned) {
    Package pkg;
    ASSERT_EQ(1, pkg.CreateStructAs(65535, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0xFFFF0912));
    ASSERT_EQ(1, pkg.InitBuffer());
    ASSERT_EQ(1, pkg.AddVerTag());
    EXPECT_EQ("IX,SPEC=-63214,STRUCT=65535\r\n", pkg.Text());
}

TEST_F(Creation, ModifyPkgOpt) {
    Package pkg;
    ASSERT_EQ(1, pkg.CreateStructToHostWrite(1, m_buf, sizeof(m_buf), 0x802, 0));
    ASSERT_EQ(0xD22ul, pkg.GetPkgFormat());
    EXPECT_EQ(1, pkg.ModifyPkgOpt(0, 0x800));
    ASSERT_EQ(0x522ul, pkg.GetPkgFormat());
    EXPECT_EQ(1, pkg.ModifyPkgOpt(0x200, 0x400));
    EXPECT_EQ(0x322ul, pkg.GetPkgFormat());
    EXPECT_EQ(0x300ul, pkg.GetPkgOpt());
    EXPECT_EQ(0x20ul, pkg.GetPkgType());
    EXPECT_EQ(2ul, pkg.GetPkgVer());
    // Only option bits change, whatever the mask says.
    pkg.ModifyPkgOpt(0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(0xFF22ul, pkg.GetPkgFormat());
}

TEST_F(Creation, InitBufferRules) {
    Package pkg(&m_dict, nullptr, 0);
    Received text("x|y|\r\n");
    ASSERT_EQ(1, pkg.CreateStructToHostRead(4200, text.data(), text.used()));
    EXPECT_EQ(0, pkg.InitBuffer());
    EXPECT_EQ(604ul, pkg.GetCommonError());

    ASSERT_EQ(1, pkg.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    std::memcpy(m_buf, "junk", 5);
    ASSERT_EQ(1, pkg.InitBuffer());
    EXPECT_EQ(0, m_buf[0]);
    EXPECT_EQ(2, pkg.GetFieldNum());  // an answer keeps its field table
    ASSERT_EQ(1, pkg.AddItemValue("a", 0));
    pkg.SetFatal(1);
    EXPECT_EQ(0, pkg.InitBuffer());
    EXPECT_EQ("a|", pkg.Text());

    // A tagged request declares its fields anew.
    ASSERT_EQ(1, pkg.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0x12));
    ASSERT_EQ(2, pkg.GetFieldNum());
    ASSERT_EQ(1, pkg.InitBuffer());
    EXPECT_EQ(0, pkg.GetFieldNum());
    EXPECT_EQ(0, pkg.FieldInfoCount());
}

TEST_F(Creation, CopiesShareTheBufferAndOwnTheirKeys) {
    Package pkg;
    ASSERT_EQ(1, pkg.CreateStructAs(1, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, 0xB12));
    ASSERT_EQ(1, pkg.InitBuffer());
    ASSERT_EQ(1, pkg.AddField(7, "seven", 0));
    ASSERT_EQ(1, pkg.AddField(8, "eight", 0));
    Package copy(pkg);
    EXPECT_EQ(m_buf, copy.GetBuffer());
    EXPECT_EQ(2, copy.GetFieldNum());
    ASSERT_NE(nullptr, copy.GetFieldKeyAt(1));
    EXPECT_STREQ("eight", copy.GetFieldKeyAt(1));
    EXPECT_NE(pkg.GetFieldKeyAt(1), copy.GetFieldKeyAt(1));
    Package assigned;
    assigned = pkg;
    EXPECT_STREQ("seven", assigned.GetFieldKeyAt(0));
    EXPECT_EQ(0xB12ul, assigned.GetPkgFormat());
    ASSERT_EQ(1, assigned.SetItemValue("EIGHT", "x", 0));
    EXPECT_EQ("|x|", assigned.Text());
}

TEST_F(Creation, DescriptorStorageFailureIsReported) {
    ixtest::BoxRecorder boxes;
    Package pkg(&m_dict, nullptr, 0);
    rovodivur::alloc_fault::FailAfter(0, true);
    EXPECT_EQ(0, pkg.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(0, pkg.Created());
    EXPECT_EQ(0, pkg.GetFieldNum());
    EXPECT_EQ(std::vector<std::string>{"pFieldInfo"}, boxes.VerifiedExpressions());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("FILE:rovodivur/src/IXStdImplV2 LINE:3744 EXCEPTION: pFieldInfo",
              boxes.Boxes()[0].text);
}

TEST_F(Creation, CopyWithoutStorageIsLeftUncreated) {
    Package pkg(&m_dict, nullptr, 0);
    ASSERT_EQ(1, pkg.CreateStructToHostWrite(4201, m_buf, sizeof(m_buf), 2, 0));
    rovodivur::alloc_fault::FailAfter(0);
    Package copy(pkg);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(0, copy.GetFieldNum());
    EXPECT_EQ(5ul, copy.GetFatalError());
    EXPECT_EQ(0, copy.AddItemValue("a", 0));
    Package good(pkg);
    EXPECT_EQ(2, good.GetFieldNum());
    EXPECT_STREQ("Name", good.GetFieldInfoAt(1)->m_szDesc);
    EXPECT_NE(pkg.GetFieldInfoAt(1), good.GetFieldInfoAt(1));
}

// Every allocation of a whole exchange fails in turn; each failure gives a failed result,
// never a crash or a leak (the sanitizer build checks the leaks).
TEST_F(Creation, AllocationFailuresOneByOne) {
    for (long n = 0;; ++n) {
        rovodivur::alloc_fault::FailAfter(n, true);
        Package host(&m_dict, nullptr, 0);
        std::vector<unsigned char> big(8192);
        int bOK = host.CreateStructToHostWrite(4201, big.data(), big.size(), 2, 0) &&
                  host.InitBuffer() && host.AddItemValue(std::string(3000, 'x').c_str(), 1) &&
                  host.AddItemValue("b", 0) && host.AddEOL() && host.FinishAnswer("0||1|||");
        Package node(&m_dict, nullptr, 0);
        Package copy(host);
        bOK = bOK && node.CreateStructToNodeRead(4201, big.data(), host.GetUsedBufferLen());
        char sz[4000];
        bOK = bOK && node.GetItemValue(0, sz, sizeof(sz), 1, ixpkg::kCurrentLine) != nullptr;
        const bool bTriggered = rovodivur::alloc_fault::Triggered();
        rovodivur::alloc_fault::Disarm();
        if (!bTriggered) {
            EXPECT_EQ(1, bOK);
            EXPECT_EQ(std::string(3000, 'x'), sz);
            break;
        }
        ASSERT_LT(n, 100);
    }
}

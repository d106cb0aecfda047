// The field tag of version 2 packages: what writers put in it, how readers take it apart,
// its limits, and the remapping of a received table to the reader's dictionary.
#include <gtest/gtest.h>

#include <string>

#include "ix_pkg_support.h"

using ixpkg::Package;
using ixpkg::Received;
using ixpkg::RemapDict;

namespace {

constexpr unsigned long kRequest = 0x912;       // tagged request, fields declared
constexpr unsigned long kRequestKeys = 0xB12;   // the same with keys
constexpr unsigned long kRequestInfos = 0xD12;  // the same with descriptors
constexpr unsigned long kRequestAll = 0xF12;    // keys and descriptors

// A received tagged request with this format word and field tag, and one content line.
std::string Request(unsigned long dwFormat, const std::string& fieldTag,
                    const std::string& content = "v|") {
    return "IX,SPEC=" + std::to_string(dwFormat) + ",STRUCT=4200\r\n" + fieldTag + "\r\n" +
           content + "\r\n";
}

class FieldTag : public ::testing::Test {
protected:
    int Read(const std::string& text) {
        m_text = Received(text);
        return m_pkg.CreateStructToHostRead(4200, m_text.data(), m_text.used());
    }
    // A writer of the given format, emptied and ready for declarations.
    void Writer(unsigned long dwFormat) {
        ASSERT_EQ(1, m_pkg.CreateStructAs(4200, m_buf, 0, sizeof(m_buf), IX_MODE_WRITE, dwFormat));
        ASSERT_EQ(1, m_pkg.InitBuffer());
    }
    Package m_pkg;
    Received m_text{""};
    unsigned char m_buf[8192] = {};
};

std::string Items(int n, const std::string& suffix = "") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(i) + suffix + "|";
    return s;
}

}  // namespace

TEST_F(FieldTag, WrittenFormsFollowTheOptions) {
    struct Case {
        unsigned long dwFormat;
        const char* pszTag;
    } cases[] = {
        {kRequest, "101|102|\r\n"},
        {kRequestKeys, "101,code|102|\r\n"},
        {kRequestInfos, "101,,Code,1,0,6,0,0|102,,a\\sb,0,0,8,0,1|\r\n"},
        {kRequestAll, "101,code,Code,1,0,6,0,0|102,,a\\sb,0,0,8,0,1|\r\n"},
    };
    for (const Case& c : cases) {
        Writer(c.dwFormat);
        if (c.dwFormat & IX_OPT_FIELDINFO) {
            tagFIELDINFO a = FieldRecord(101).Desc("Code").Type(1).Width(6);
            tagFIELDINFO b = FieldRecord(102).Desc("a|b").Width(8).Cache(1);
            ASSERT_EQ(1, m_pkg.AddField(&a, "code", 0));
            ASSERT_EQ(1, m_pkg.AddField(&b, nullptr, 0));
        } else {
            ASSERT_EQ(1, m_pkg.AddField(101, "code", 0));
            ASSERT_EQ(1, m_pkg.AddField(102, nullptr, 0));
        }
        ASSERT_EQ(1, m_pkg.AddFieldTag(0));
        EXPECT_EQ(c.pszTag, m_pkg.Text()) << std::hex << c.dwFormat;
    }
}

TEST_F(FieldTag, WriterRefusals) {
    Writer(kRequest);
    EXPECT_EQ(0, m_pkg.AddFieldTag(0));  // no fields
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    ASSERT_EQ(1, m_pkg.AddField(5, nullptr, 0));
    m_pkg.SetFatal(3);
    EXPECT_EQ(0, m_pkg.AddFieldTag(0));
    EXPECT_EQ(0, m_pkg.AddVerTag());
    EXPECT_EQ("", m_pkg.Text());

    // With descriptors expected but none kept (a field added while a line was written),
    // nothing is written and no code is recorded.
    Writer(kRequestInfos);
    ASSERT_EQ(1, m_pkg.SetItemValue(9, "x", 0));
    EXPECT_EQ(0, m_pkg.FieldInfoCount());
    const std::string before = m_pkg.Text();
    EXPECT_EQ(0, m_pkg.AddFieldTag(0));
    EXPECT_EQ(0ul, m_pkg.GetCommonError());
    EXPECT_EQ(0ul, m_pkg.GetFatalError());
    EXPECT_EQ(before, m_pkg.Text());
}

TEST_F(FieldTag, LineOf4096BytesIsAFatalOverflow) {
    // 128 descriptors with 20-byte descriptions make items of about 40 bytes: over 4 KB.
    Writer(kRequestInfos);
    for (unsigned short i = 0; i < IX_MAX_FIELDS; ++i) {
        tagFIELDINFO f = FieldRecord(static_cast<unsigned short>(10000 + i)).Desc("||||||||||||||||||||").Width(8);
        ASSERT_EQ(1, m_pkg.AddField(&f, nullptr, 0));
    }
    EXPECT_EQ(0, m_pkg.AddFieldTag(0));
    EXPECT_EQ(1ul, m_pkg.GetFatalError());
    EXPECT_EQ("", m_pkg.Text());
}

TEST_F(FieldTag, ItemsBecomeTheFieldTable) {
    ASSERT_EQ(1, Read(Request(kRequest, "101|102|65636|")));
    ASSERT_EQ(3, m_pkg.GetFieldNum());
    EXPECT_EQ(101, m_pkg.GetFieldIDAt(0));
    EXPECT_EQ(100, m_pkg.GetFieldIDAt(2));  // IDs are cut to 16 bits
    EXPECT_EQ(nullptr, m_pkg.GetFieldKeyAt(0));
    EXPECT_EQ(0, m_pkg.FieldInfoCount());
}

TEST_F(FieldTag, KeyAndDescriptorColumnsAreReadOnlyWithTheirOptions) {
    ASSERT_EQ(1, Read(Request(kRequest, "101,code,Desc,1|")));
    EXPECT_EQ(nullptr, m_pkg.GetFieldKeyAt(0));
    EXPECT_EQ(nullptr, m_pkg.GetFieldInfoAt(0));

    ASSERT_EQ(1, Read(Request(kRequestKeys, " 101 ,\t code \t|102,|103|")));
    EXPECT_STREQ("code", m_pkg.GetFieldKeyAt(0));
    ASSERT_NE(nullptr, m_pkg.GetFieldKeyAt(1));  // an empty column is an empty key
    EXPECT_STREQ("", m_pkg.GetFieldKeyAt(1));
    EXPECT_EQ(nullptr, m_pkg.GetFieldKeyAt(2));

    ASSERT_EQ(1, Read(Request(kRequestInfos, "7|8,k,Twenty-one characters,3,4,5,6,7|9,,,,,|")));
    const tagFIELDINFO* p7 = m_pkg.GetFieldInfoAt(0);
    ASSERT_NE(nullptr, p7);
    EXPECT_EQ(7, int{p7->m_wFieldID});
    EXPECT_STREQ("", p7->m_szDesc);
    EXPECT_EQ(10, p7->m_cType);
    EXPECT_EQ(2, p7->m_cAlign);
    EXPECT_EQ(0, int{p7->m_wWidth});
    EXPECT_EQ(0, p7->m_cHidden);
    EXPECT_EQ(0, p7->m_cCache);
    EXPECT_EQ(0, int{p7->m_wStructID});
    const tagFIELDINFO* p8 = m_pkg.GetFieldInfoAt(1);
    EXPECT_STREQ("Twenty-one character", p8->m_szDesc);  // cut to 20 bytes
    EXPECT_EQ(3, p8->m_cType);
    EXPECT_EQ(4, p8->m_cAlign);
    EXPECT_EQ(5, int{p8->m_wWidth});
    EXPECT_EQ(6, p8->m_cHidden);
    EXPECT_EQ(7, p8->m_cCache);
    EXPECT_EQ(nullptr, m_pkg.GetFieldKeyAt(1));  // no IX_OPT_KEYS
    const tagFIELDINFO* p9 = m_pkg.GetFieldInfoAt(2);
    EXPECT_EQ(0, p9->m_cType);  // present but empty columns read as 0
    EXPECT_EQ(0, p9->m_cAlign);
}

TEST_F(FieldTag, ReaderLimits) {
    struct Case {
        const char* pszName;
        unsigned long dwFormat;
        std::string tag;
        int bOK;
        long nFields;
    } cases[] = {
        {"ID 0", kRequest, "101|0|", 0, 0},
        {"ID not a number", kRequest, "abc|", 0, 0},
        {"empty item", kRequest, "101||", 0, 0},
        {"128 items", kRequest, Items(128), 1, 128},
        {"129 items", kRequest, Items(129), 0, 0},
        {"32 columns", kRequest, "1" + std::string(31, ',') + "|", 1, 1},
        {"33 columns", kRequest, "1" + std::string(32, ',') + "|", 0, 0},
        // 25 keys of 9 bytes and their NULs fill 250 bytes of the pool; 26 need 260.
        {"keys fit", kRequestKeys, Items(25, ",abcdefghi"), 1, 25},
        {"keys overflow", kRequestKeys, Items(26, ",abcdefghi"), 0, 0},
        // An item that does not unescape ends the list; the fields before it stay.
        {"bad escape", kRequest, "101|10\\x|103|", 1, 1},
        // A field tag without a closed item has no fields.
        {"no item", kRequest, "101", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bOK, Read(Request(c.dwFormat, c.tag))) << c.pszName;
        EXPECT_EQ(c.nFields, m_pkg.GetFieldNum()) << c.pszName;
    }
}

TEST_F(FieldTag, ItemIsCutTo259BytesBeforeItIsSplit) {
    // Uncut, the 40 commas would make too many columns; the kept 259 bytes hold the ID, the
    // 254-byte key and three commas.
    const std::string key(254, 'k');
    ASSERT_EQ(1, Read(Request(kRequestKeys, "5," + key + std::string(40, ',') + "|")));
    EXPECT_EQ(key, m_pkg.GetFieldKeyAt(0));
    EXPECT_EQ(255u, m_pkg.KeyPoolUsed());
    // A key of 255 bytes and its NUL fill the pool exactly; one of 256 does not fit.
    EXPECT_EQ(1, Read(Request(kRequestKeys, "5," + key + "k|")));
    EXPECT_EQ(0, Read(Request(kRequestKeys, "5," + key + "kk|")));
}

TEST_F(FieldTag, MissingFieldTagLineFails) {
    EXPECT_EQ(0, Read("IX,SPEC=2322,STRUCT=1\r\n"));
    EXPECT_EQ(0, Read("IX,SPEC=1314,STRUCT=1\r\n0||0|||\r\n"));
    EXPECT_EQ(1, Read("IX,SPEC=1314,STRUCT=1\r\n0||0|||\r\n101|\r\n"));
}

TEST_F(FieldTag, RemapKeepsEachKeyWithItsField) {
    RemapDict dict;
    dict.AddRule(4200, {104});
    Package pkg(&dict, nullptr, 0);
    Received text(Request(kRequestKeys, "101,k0|102,k1|103,k2|104,code|", "a|b|c|d|"));
    ASSERT_EQ(1, pkg.CreateStructToHostRead(4200, text.data(), text.used()));
    ASSERT_EQ(4, pkg.GetFieldNum());
    EXPECT_EQ(104, pkg.GetFieldIDAt(0));
    EXPECT_EQ(101, pkg.GetFieldIDAt(1));
    EXPECT_EQ(3, pkg.PhyIndexOf(0));
    EXPECT_EQ(0, pkg.ExtIndexOf(3));
    EXPECT_EQ(1, pkg.ExtIndexOf(0));
    EXPECT_STREQ("code", pkg.GetFieldKeyAt(0));
    EXPECT_STREQ("k0", pkg.GetFieldKeyAt(1));
    char sz[8];
    EXPECT_STREQ("d", pkg.GetItemValueFromKey("CODE", sz, sizeof(sz), 0, ixpkg::kCurrentLine));
    EXPECT_STREQ("d", pkg.GetItemValue(0, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
    EXPECT_STREQ("a", pkg.GetItemValueFromID(101, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
}

TEST_F(FieldTag, RemapReordersDescriptorsAndMayDropFields) {
    RemapDict dict;
    dict.AddRule(4201, {102}, 1);
    Package pkg(&dict, nullptr, 0);
    Received text(
        "IX,SPEC=1314,STRUCT=4201\r\n0||1|||\r\n101,,Code,1,0,6,0,0|"
        "102,,Name,0,0,8,0,0|\r\nx|y|\r\n");
    ASSERT_EQ(1, pkg.CreateStructToNodeRead(4201, text.data(), text.used()));
    ASSERT_EQ(1, pkg.GetFieldNum());
    EXPECT_EQ(1, pkg.FieldInfoCount());
    EXPECT_STREQ("Name", pkg.GetFieldInfoAt(0)->m_szDesc);
    char sz[8];
    EXPECT_STREQ("y", pkg.GetItemValue(0, sz, sizeof(sz), 0, ixpkg::kCurrentLine));
    EXPECT_EQ(nullptr, pkg.GetItemValueFromID(101, sz, sizeof(sz), 0, ixpkg::kCurrentLine));

    // A rule that keeps no field of the package makes it unreadable.
    RemapDict none;
    none.AddRule(4201, {999}, 1);
    Package other(&none, nullptr, 0);
    EXPECT_EQ(0, other.CreateStructToNodeRead(4201, text.data(), text.used()));
}

TEST_F(FieldTag, DeclaringFields) {
    Writer(kRequestKeys);
    EXPECT_EQ(1, m_pkg.AddField(7, "a", 70));
    EXPECT_EQ(1, m_pkg.AddField(7, "b", 71));  // again: only alias and key change
    EXPECT_EQ(1, m_pkg.GetFieldNum());
    EXPECT_EQ(71, m_pkg.GetAliasIDOrFieldID(0));
    EXPECT_STREQ("b", m_pkg.GetFieldKeyAt(0));
    EXPECT_EQ(4u, m_pkg.KeyPoolUsed());  // the old copy stays in the pool
    EXPECT_EQ(1, m_pkg.AddField(8, nullptr, 0));
    EXPECT_EQ(8, m_pkg.GetAliasIDOrFieldID(1));
    EXPECT_EQ(0, m_pkg.GetAliasIDOrFieldID(2));
    tagFIELDINFO info = FieldRecord(9).Desc("x").Width(8);
    EXPECT_EQ(0, m_pkg.AddField(&info, nullptr, 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    // A key that does not fit the pool refuses the declaration and leaves nothing behind.
    EXPECT_EQ(0, m_pkg.AddField(10, std::string(300, 'z').c_str(), 0));
    EXPECT_EQ(2, m_pkg.GetFieldNum());

    Writer(kRequestInfos);
    EXPECT_EQ(0, m_pkg.AddField(7, nullptr, 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    EXPECT_EQ(1, m_pkg.AddField(&info, "ignored", 0));
    EXPECT_EQ(nullptr, m_pkg.GetFieldKeyAt(0));  // no IX_OPT_KEYS
    tagFIELDINFO renamed = FieldRecord(9).Desc("y").Width(8);
    EXPECT_EQ(1, m_pkg.AddField(&renamed, nullptr, 0));
    EXPECT_STREQ("y", m_pkg.GetFieldInfoAt(0)->m_szDesc);
    EXPECT_EQ(0, m_pkg.AddFieldDynamic(10, &renamed, nullptr, 0));  // ID mismatch

    Writer(kRequest);
    for (unsigned short i = 1; i <= IX_MAX_FIELDS; ++i) ASSERT_EQ(1, m_pkg.AddField(i, nullptr, 0));
    EXPECT_EQ(0, m_pkg.AddField(999, nullptr, 0));
    EXPECT_EQ(IX_MAX_FIELDS, m_pkg.GetFieldNum());

    Received text(Request(kRequest, "1|"));
    ASSERT_EQ(1, m_pkg.CreateStructToHostRead(4200, text.data(), text.used()));
    EXPECT_EQ(0, m_pkg.AddField(2, nullptr, 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
}

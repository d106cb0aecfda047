// CIXDict::ImportFromXML: the dictionary file format with structid, registration through the
// IX rules (duplicates refused, references checked), and the wider reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ROVodiVur.h"
#include "ix_test_support.h"
#include "util/Alloc.h"

using ixtest::TextField;

namespace {

const char kExampleFile[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
    "<root>\n"
    "  <version>1.5</version>\n"
    "  <buildno>20</buildno>\n"
    "  <types>\n"
    "    <type name=\"text\" id=\"1\"/>\n"
    "    <type name=\"number\" id=\"2\"/>\n"
    "  </types>\n"
    "  <aligns>\n"
    "    <align name=\"left\" id=\"1\"/>\n"
    "    <align name=\"right\" id=\"2\"/>\n"
    "  </aligns>\n"
    "  <fields>\n"
    "    <field id=\"100\" name=\"CODE\" desc=\"code\" type=\"text\" align=\"left\" width=\"8\"/>\n"
    "    <field id=\"101\" name=\"QTY\" desc=\"quantity\" type=\"number\" align=\"right\" "
    "width=\"12\" hidden=\"0\" cache=\"1\"/>\n"
    "  </fields>\n"
    "  <sessions>\n"
    "    <session>\n"
    "      <request id=\"10\"><CODE/></request>\n"
    "      <response id=\"11\"><CODE/><QTY/></response>\n"
    "    </session>\n"
    "  </sessions>\n"
    "</root>\n";

class MappedDict : public CIXDict {
public:
    using CIXDict::AppendMappedFieldInfo;
    long MappedFieldCount() const { return m_aMappedFields.GetCount(); }
    long RuleCount() const { return m_aRemapStructs.GetCount(); }
    int Active() const { return m_bMapperActive; }
    void AddRule() {
        tagIXREMAPSTRUCT rule = {11, 0, 0, 0, 0, 0};
        m_aRemapStructs.Append(rule);
    }
};

class DictFile : public ::testing::Test {
protected:
    static std::string Write(const std::string& text) { return ixtest::WriteTestFile(text); }
    int Import(CIXDict& d, const std::string& text) { return d.ImportFromXML(Write(text).c_str()); }
    // A file of the given fields and sessions, with the example's type and align tables.
    static std::string File(const std::string& fields, const std::string& sessions) {
        return "<root><types><type name=\"text\" id=\"1\"/></types><fields>" + fields +
               "</fields><sessions>" + sessions + "</sessions></root>";
    }
};

std::vector<tagFIELDREF> Refs(const CIXDict& d, unsigned short wStructID) {
    const tagIXSTRUCTINFO* p = d.FindBuildinStructInfo(wStructID);
    if (!p) return {};
    return std::vector<tagFIELDREF>(p->m_pFieldRefs, p->m_pFieldRefs + p->m_wFieldNum);
}

std::vector<unsigned short> FieldIDs(const CIXDict& d, unsigned short wStructID) {
    std::vector<unsigned short> out;
    for (const tagFIELDREF& r : Refs(d, wStructID)) {
        EXPECT_EQ(0, +r.m_wStructID);
        EXPECT_EQ(0, +r.m_wAliasID);
        out.push_back(r.m_wFieldID);
    }
    return out;
}

}  // namespace

TEST_F(DictFile, ExampleImportsAsStated) {
    CIXDict d;
    ASSERT_EQ(1, Import(d, kExampleFile));
    EXPECT_EQ(0x0132, d.GetVersion());
    EXPECT_EQ(20, d.GetBuildNo());
    tagFIELDINFO code = TextField(100, "code");
    tagFIELDINFO qty = TextField(101, "quantity").Type(2).Align(2).Width(12);
    qty.m_cCache = 1;
    ASSERT_NE(nullptr, d.FindBuildinFieldInfo(0, 100));
    EXPECT_TRUE(ixtest::SameBytes(code, *d.FindBuildinFieldInfo(0, 100)));
    EXPECT_TRUE(ixtest::SameBytes(qty, *d.FindBuildinFieldInfo(0, 101)));
    EXPECT_EQ(2, d.GetBuildinStructNum());
    EXPECT_EQ((std::vector<unsigned short>{100}), FieldIDs(d, 10));
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), FieldIDs(d, 11));
}

TEST_F(DictFile, StructIDMakesLocalFieldsOfItsLow8Bits) {
    CIXDict d;
    ASSERT_EQ(1, Import(d, File("<field id=\"100\" name=\"A\" desc=\"global\"/>"
                                "<field id=\"100\" name=\"B\" structid=\"12\" desc=\"local\"/>"
                                "<field id=\"7\" name=\"C\" structid=\"300\"/>",
                                "")));
    EXPECT_STREQ("global", d.FindBuildinFieldInfo(0, 100)->m_szDesc);
    EXPECT_STREQ("local", d.FindBuildinFieldInfo(12, 100)->m_szDesc);
    EXPECT_NE(nullptr, d.FindBuildinFieldInfo(44, 7));  // 300 keeps its low 8 bits
}

TEST_F(DictFile, DuplicateKeysFailTheImport) {
    CIXDict d;
    EXPECT_EQ(0,
              Import(d, File("<field id=\"100\" name=\"A\"/><field id=\"100\" name=\"B\"/>", "")));
    EXPECT_EQ(0, Import(d, File("<field id=\"5\" name=\"A\" structid=\"3\"/>"
                                "<field id=\"5\" name=\"B\" structid=\"3\"/>",
                                "")));
}

TEST_F(DictFile, StructuresNameGlobalFieldsOnly) {
    const std::string fields =
        "<field id=\"100\" name=\"A\"/><field id=\"101\" name=\"B\" structid=\"12\"/>";
    CIXDict d;
    EXPECT_EQ(0, Import(d, File(fields, "<session><response id=\"13\"><B/></response></session>")));
    // What was registered before the failing structure stays.
    EXPECT_NE(nullptr, d.FindBuildinFieldInfo(12, 101));
    // The failing reference leaves the structure as registration does.
    ASSERT_EQ(1u, Refs(d, 13).size());
    EXPECT_EQ(0, Refs(d, 13)[0].m_wFieldID);

    CIXDict e;
    EXPECT_EQ(1, Import(e, File(fields + "<field id=\"101\" name=\"G\"/>",
                                "<session><response id=\"13\"><b/></response></session>")));
    EXPECT_EQ((std::vector<unsigned short>{101}), FieldIDs(e, 13));
}

TEST_F(DictFile, BadStructuresFailTheImport) {
    const std::string fields = "<field id=\"100\" name=\"A\"/><field name=\"NOID\"/>";
    struct Case {
        std::string sessions;
        int result;
    };
    const std::vector<Case> cases = {
        {"<session><request><A/></request></session>", 0},
        {"<session><request id=\"1\"><A/></request></session>", 0},
        {"<session><request id=\"2\"><A/></request></session>", 0},
        {"<session><request id=\"65540\"><A/></request></session>", 1},  // 4 after 16 bits
        {"<session><request id=\"4\"></request></session>", 0},
        {"<session><request id=\"4\"><Z/></request></session>", 0},
        {"<session><request id=\"4\"><NOID/></request></session>", 0},
        {"<session><request id=\"4\"><A/></request><response id=\"4\"><A/></response></session>",
         0},
        {"<session><request id=\"4\">A</request></session>", 1},  // a text child names a field
        {"<session/><session><response id=\"5\"><a/></response></session>", 1},
    };
    for (const Case& c : cases) {
        CIXDict d;
        EXPECT_EQ(c.result, Import(d, File(fields, c.sessions))) << c.sessions;
    }
    CIXDict none;
    EXPECT_EQ(0, Import(none,
                        "<root><sessions><session><request id=\"4\"><A/></request></session>"
                        "</sessions></root>"));
}

TEST_F(DictFile, LongFieldListsAreRefused) {
    std::string list;
    for (int i = 0; i < 1025; ++i) list += "<A/>";
    CIXDict d;
    EXPECT_EQ(0, Import(d, File("<field id=\"100\" name=\"A\"/>",
                                "<session><request id=\"4\">" + list + "</request></session>")));
    list.resize(list.size() - 4);
    EXPECT_EQ(1, Import(d, File("<field id=\"100\" name=\"A\"/>",
                                "<session><request id=\"4\">" + list + "</request></session>")));
    EXPECT_EQ(1024, +d.FindBuildinStructInfo(4)->m_wFieldNum);
}

TEST_F(DictFile, ImportResetsContentAndMappedTablesButKeepsRulesAndSettings) {
    MappedDict d;
    d.SetCodePage(950, 936);
    d.UpdateDictFormat(0x13);
    d.ModifyExtendAttrib(0, 5);
    tagFIELDINFO f = TextField(1);
    ASSERT_EQ(1, d.RegisterFieldInfos(&f, 1, 0));
    d.AppendMappedFieldInfo(&f);
    d.AddRule();
    ASSERT_EQ(1, Import(d, "<root/>"));
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(1));
    EXPECT_EQ(0, d.MappedFieldCount());
    EXPECT_EQ(1, d.RuleCount());
    EXPECT_EQ(0u, d.GetExtendAttrib());
    EXPECT_EQ(0x13, d.GetDictFormat());
    EXPECT_EQ(950u, d.GetDataCodePage());

    CIXDict e(3, 4);
    EXPECT_EQ(0,
              e.ImportFromXML((std::string(ROVODIVUR_TEST_BINARY_DIR) + "/missing.xml").c_str()));
    EXPECT_EQ(0, e.GetVersion());
    EXPECT_EQ(0, Import(e, "<root><!-- comment --></root>"));
    EXPECT_EQ(0, e.ImportFromXML(nullptr));
}

TEST_F(DictFile, AllocationFailuresFailTheImportCleanly) {
    std::string path = Write(kExampleFile);
    bool bCompleted = false;
    for (long n = 0; n < 64 && !bCompleted; ++n) {
        CIXDict d;
        rovodivur::alloc_fault::FailAfter(n, true);
        int r = d.ImportFromXML(path.c_str());
        bCompleted = !rovodivur::alloc_fault::Triggered();
        rovodivur::alloc_fault::Disarm();
        EXPECT_EQ(bCompleted ? 1 : 0, r) << n;
    }
    EXPECT_TRUE(bCompleted);
}

// Import of XML dictionary files into a legacy dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictTestSupport.h"
#include "KzDict.h"
#include "dictfile/DictXmlFile.h"

using dict_test::ExamplePath;
using dict_test::OwnList;
using dict_test::StructIDs;
using IDs = std::vector<unsigned short>;

namespace {

// Builds small XML documents, writes them to a file, imports them with ImportFromXML and checks
// the resulting dictionary through its lookups. Doc adds the root element, and DocWithSessions
// also supplies the code tables and two named fields, so that a test needs to spell out only its
// sessions. Import steps build on each other: type and alignment names resolve to codes for the
// fields, and the element names inside requests and responses resolve to those fields. The last
// test calls the underlying file reader directly on a document in memory.
const char kTables[] =
    "<types><type name='text' id='1'/><type name='Number' id='2'/></types>"
    "<aligns><align name='left' id='1'/><align name='right' id='2'/></aligns>";

std::string Doc(const std::string& body) {
    return "<root>" + body + "</root>";
}

// Fields CODE (100) and QTY (101), then the given sessions.
std::string DocWithSessions(const std::string& sessions) {
    return Doc(std::string(kTables) +
               "<fields><field id='100' name='CODE' desc='code'/>"
               "<field id='101' name='QTY' type='number'/></fields>"
               "<sessions>" +
               sessions + "</sessions>");
}

class XmlImportTest : public ::testing::Test {
protected:
    // Rewrites the same file on each call but keeps m_dict, so a second import within a test runs
    // against the content left by the first. The raw result is returned because many tests expect
    // 0.
    int Import(const std::string& text) {
        return m_dict.ImportFromXML(dict_test::WriteFile("import_test.xml", text).c_str());
    }
    CKzDict2 m_dict;
};

TEST_F(XmlImportTest, ExampleFileImportsAsDescribed) {
    ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    // The high byte is the whole part and the low byte the hundredths: 0x0132 is 1 and 50, version
    // 1.50.
    EXPECT_EQ(0x0132, m_dict.GetVersion());
    EXPECT_EQ(20, m_dict.GetBuildNo());
    const tagFIELDINFO* code = m_dict.GetFieldInfo(100);
    const tagFIELDINFO* qty = m_dict.GetFieldInfo(101);
    ASSERT_TRUE(code && qty);
    EXPECT_EQ(1, code->m_cType);
    EXPECT_EQ(1, code->m_cAlign);
    EXPECT_EQ(8, +code->m_wWidth);
    EXPECT_EQ(0, code->m_cCache);
    EXPECT_EQ(2, qty->m_cType);
    EXPECT_EQ(2, qty->m_cAlign);
    EXPECT_EQ(12, +qty->m_wWidth);
    EXPECT_EQ(1, qty->m_cCache);
    EXPECT_EQ(0, +qty->m_wStructID);
    EXPECT_STREQ("quantity", qty->m_szDesc);
    EXPECT_EQ((IDs{10, 11}), StructIDs(m_dict));
    EXPECT_EQ((IDs{100}), OwnList(m_dict, 10));
    EXPECT_EQ((IDs{100, 101}), OwnList(m_dict, 11));
}

TEST_F(XmlImportTest, TradingSessionSampleImports) {
    ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("trading_session.xml").c_str()));
    EXPECT_EQ(0x020A, m_dict.GetVersion());
    EXPECT_EQ(10, m_dict.GetStructNum());
    const tagFIELDINFO* session = m_dict.GetFieldInfo(1003);
    ASSERT_NE(nullptr, session);
    EXPECT_NE(0, session->m_cCache);
    EXPECT_EQ(1003, m_dict.GetFieldID(104, 0));
    // Compression removes incomplete pairs, so an unchanged count of 10 shows that the sample
    // consists of complete pairs with fields on both sides.
    EXPECT_EQ(1, m_dict.CompressDict());
    EXPECT_EQ(10, m_dict.GetStructNum());
}

TEST_F(XmlImportTest, EmptyRootGivesAnEmptyDictionary) {
    // Sets a version and build number first, so the zeros below come from the import and not from
    // a new object.
    m_dict = CKzDict2(5, 6);
    ASSERT_EQ(1, Import("<root/>"));
    EXPECT_EQ(0, m_dict.GetVersion());
    EXPECT_EQ(0, m_dict.GetBuildNo());
    EXPECT_EQ(0, m_dict.GetStructNum());
}

TEST_F(XmlImportTest, VersionTextsTruncateTheirDecimals) {
    const struct {
        const char* text;
        // Decimals are cut, not rounded. 1.2 has no exact binary form, so its fraction times 100
        // falls just under 20 and gives 19 (0x13); likewise 2.3 gives 29 (0x1D). Text that is no
        // number, or one too large for a double, gives 0.
        unsigned short version;
    } cases[] = {{"1.5", 0x0132}, {"1.05", 0x0105}, {"1.2", 0x0113}, {"2.3", 0x021D},
                 {" 3", 0x0300},  {"x", 0},         {"1e999", 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(1, Import(Doc(std::string("<version>") + c.text + "</version>")));
        EXPECT_EQ(c.version, m_dict.GetVersion()) << c.text;
    }
}

// Numbers beyond 32 bits keep their low bits, cut to the member's width, on every platform
// (where long has 32 bits they once saturated: width 65535, hidden 255).
TEST_F(XmlImportTest, NumbersBeyondThirtyTwoBitsKeepTheirLowBits) {
    // Each number is 2^32 plus a small rest: id 1, width 4464 and hidden 256. The rest 256 has
    // only zeros in its low 8 bits, so hidden becomes 0.
    ASSERT_EQ(1, Import(Doc(std::string(kTables) +
                            "<fields><field id='4294967297' width='4294971760' hidden='4294967552'/>"
                            "</fields>")));
    const tagFIELDINFO* f = m_dict.GetFieldInfo(1);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(4464, +f->m_wWidth);
    EXPECT_EQ(0, f->m_cHidden);
}

TEST_F(XmlImportTest, FieldAttributesAndTheirDefaults) {
    ASSERT_EQ(1, Import(Doc(std::string(kTables) +
                            "<buildno>70001</buildno><fields>"
                            "<field id='1' type='NUMBER' align='nowhere' width='70000' "
                            "hidden='-1' cache='2' desc='abcdefghijklmnopqrstuvwxy'/>"
                            "<field id='2'/><field ID='3' Type='text'/></fields>")));
    // 70001 - 65536 = 4465, the low 16 bits; the width of 70000 becomes 4464 in the same way, and
    // hidden -1 becomes 255 in its 8 bits.
    EXPECT_EQ(4465, m_dict.GetBuildNo());
    const tagFIELDINFO* f = m_dict.GetFieldInfo(1);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(2, f->m_cType);   // type names match case-insensitively
    EXPECT_EQ(0, f->m_cAlign);  // no such alignment
    EXPECT_EQ(4464, +f->m_wWidth);
    EXPECT_EQ(255, f->m_cHidden);
    EXPECT_EQ(2, f->m_cCache);
    // The 25 letters are cut to the 20 characters a caption holds.
    EXPECT_STREQ("abcdefghijklmnopqrst", f->m_szDesc);
    const tagFIELDINFO zero = FieldRecord(2);
    // Comparing the bytes proves that attributes left out leave nothing behind, in the reserved
    // bytes as well.
    EXPECT_EQ(0, std::memcmp(&zero, m_dict.GetFieldInfo(2), sizeof(zero)));
    // Field 3 is written with ID and Type, so attribute names match in any case too.
    EXPECT_EQ(1, m_dict.GetFieldInfo(3)->m_cType);
}

TEST_F(XmlImportTest, WrongKindsOfNodesAreSkipped) {
    // The request under other is passed over because it is not inside a session, and the text in
    // request 10 is not taken for a field name.
    ASSERT_EQ(1, Import(DocWithSessions("<session/><other><request id='20'><CODE/></request>"
                                        "</other><session><request id='10'>code<QTY/>"
                                        "</request></session>")));
    EXPECT_EQ((IDs{10}), StructIDs(m_dict));
    EXPECT_EQ((IDs{100, 101}), OwnList(m_dict, 10));
    ASSERT_EQ(1, Import(Doc("<fields><field id='1' name='a'></field><x/>"
                            "<field id='2' name='b'/></fields>")));
    // A field written with a separate end tag is not taken, while the self-closed field 2 is; the
    // unknown element between them does not stop the reading.
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(1));
    EXPECT_NE(nullptr, m_dict.GetFieldInfo(2));
}

TEST_F(XmlImportTest, BadStructuresFailTheImport) {
    // The IDs fail when 0, missing, 1 or 2, since structures 0 to 2 carry no list; 65536 has only
    // zeros in its low 16 bits. The others fail for having no fields in either notation, for the
    // undeclared name PRICE, and for using ID 10 twice.
    const char* bad[] = {
        "<session><request id='0'><CODE/></request></session>",
        "<session><request><CODE/></request></session>",
        "<session><request id='65536'><CODE/></request></session>",
        "<session><request id='1'><CODE/></request></session>",
        "<session><request id='2'><CODE/></request></session>",
        "<session><request id='10'></request></session>",
        "<session><request id='10'/></session>",
        "<session><request id='10'><PRICE/></request></session>",
        "<session><request id='10'><CODE/></request><response id='10'><QTY/></response>"
        "</session>",
    };
    for (const char* s : bad) EXPECT_EQ(0, Import(DocWithSessions(s))) << s;
    // Declaring the name Z without an id does not make it usable: the import fails just as it does
    // below, where no field is declared at all.
    EXPECT_EQ(0, Import(Doc("<fields><field name='Z'/></fields><sessions><session>"
                            "<request id='10'><Z/></request></session></sessions>")));
    EXPECT_EQ(0, Import(Doc("<sessions><session><request id='10'><Z/></request></session>"
                            "</sessions>")));
}

TEST_F(XmlImportTest, FailureKeepsWhatTheEarlierStepsSet) {
    // The unknown name NONE stops the import at the last list, and nothing is rolled back. Both
    // structures are registered before any list is set, so 11 exists with no fields while 10
    // already has its own. After a 0 the dictionary may therefore be partly filled.
    ASSERT_EQ(0, Import("<root><version>1.5</version>" + std::string(kTables) +
                        "<fields><field id='100' name='CODE'/></fields><sessions>"
                        "<session><request id='10'><CODE/></request>"
                        "<response id='11'><NONE/></response></session></sessions></root>"));
    EXPECT_EQ(0x0132, m_dict.GetVersion());
    EXPECT_NE(nullptr, m_dict.GetFieldInfo(100));
    EXPECT_EQ((IDs{10, 11}), StructIDs(m_dict));
    EXPECT_EQ((IDs{100}), OwnList(m_dict, 10));
    EXPECT_EQ(0, m_dict.GetFieldNum(11));
}

TEST_F(XmlImportTest, UnloadableFilesFailAndLeaveTheDictionaryEmpty) {
    ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    // A root that holds only a comment does not load, unlike the empty root above. The old content
    // is gone all the same, so a failed import does not preserve what was there.
    EXPECT_EQ(0, Import("<root><!-- note --></root>"));
    EXPECT_EQ(0, m_dict.GetStructNum());
    EXPECT_EQ(0, m_dict.GetVersion());
    EXPECT_EQ(0, m_dict.ImportFromXML(ExamplePath("no_such_file.xml").c_str()));
    EXPECT_EQ(0, m_dict.ImportFromXML(nullptr));
}

TEST_F(XmlImportTest, ImportReplacesContentButKeepsCodePages) {
    // Code pages are settings of the dictionary object and not part of the file's content, so they
    // survive while field 9 and structure 500 disappear.
    m_dict.SetCodePage(950, 936);
    unsigned short id = 500;
    tagFIELDINFO f = dict_test::RegistryField(9);
    ASSERT_EQ(1, m_dict.RegisterFieldInfo(&f, 1));
    ASSERT_EQ(1, m_dict.RegisterStruct(&id, 1));
    ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(9));
    EXPECT_EQ(nullptr, m_dict.GetStructInfo(500));
    EXPECT_EQ(950u, m_dict.GetDataCodePage());
}

std::string Repeat(const std::string& piece, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
}

TEST_F(XmlImportTest, CountLimits) {
    // 256 entries is the last accepted count. The entries are all alike, which shows that the
    // limit counts elements and that repeated names are no error.
    EXPECT_EQ(1, Import(Doc("<types>" + Repeat("<type name='t' id='1'/>", 256) + "</types>")));
    EXPECT_EQ(0, Import(Doc("<types>" + Repeat("<type name='t' id='1'/>", 257) + "</types>")));
    EXPECT_EQ(0, Import(Doc("<aligns>" + Repeat("<align/>", 257) + "</aligns>")));

    std::string fields;
    for (int i = 1; i <= 8193; ++i) fields += "<field id='" + std::to_string(i) + "'/>";
    EXPECT_EQ(0, Import(Doc("<fields>" + fields + "</fields>")));
    // Going over the limit registers nothing: even the first field is absent, so the table is not
    // filled up to the limit.
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(1));

    std::string sessions;
    // The IDs run from 10 to 8203, well within 16 bits and without repeats, so only the number of
    // sessions can cause the failure.
    for (int i = 0; i < 4097; ++i)
        sessions += "<session><request id='" + std::to_string(10 + 2 * i) +
                    "'><CODE/></request><response id='" + std::to_string(11 + 2 * i) +
                    "'><QTY/></response></session>";
    EXPECT_EQ(0, Import(DocWithSessions(sessions)));
    EXPECT_EQ(0, m_dict.GetStructNum());

    // The limit applies to list entries and not to distinct fields: 1024 repeats of CODE are
    // accepted and stored one by one.
    EXPECT_EQ(1, Import(DocWithSessions("<session><request id='10'>" + Repeat("<CODE/>", 1024) +
                                        "</request></session>")));
    EXPECT_EQ(1024, m_dict.GetFieldNum(10));
    EXPECT_EQ(0, Import(DocWithSessions("<session><request id='10'>" + Repeat("<CODE/>", 1025) +
                                        "</request></session>")));
}

TEST_F(XmlImportTest, FirstFieldOfANameWins) {
    ASSERT_EQ(1, Import(Doc("<fields><field id='7' name='Dup'/><field id='8' name='dup'/>"
                            "<field id='9' name='A'/></fields><sessions><session>"
                            "<request id='10'><DUP/><a/><dUp/></request></session></sessions>")));
    // Names match in any case, so DUP and dUp both find field 7, and the later field 8 cannot be
    // reached by name. The list follows the order of the elements and keeps the repeat.
    EXPECT_EQ((IDs{7, 9, 7}), OwnList(m_dict, 10));
}

}  // namespace

namespace {

// The file reader shared with the IX import: its one extra attribute.
TEST(DictFileFields, StructIDIsReadOnlyWhenAskedAndKeepsEightBits) {
    rovodivur::CXMLDocument doc;
    const std::string text =
        "<root><fields><field id='1' name='A' structid='300'/></fields></root>";
    ASSERT_EQ(1, doc.LoadBuffer(text.data(), static_cast<long>(text.size())));
    rovodivur::DictFileCodes types, aligns;
    // The document has no types or aligns section; reading the codes still succeeds and leaves
    // nothing to resolve.
    ASSERT_TRUE(rovodivur::ReadDictFileCodes(doc, types, aligns));
    for (bool bStructID : {false, true}) {
        rovodivur::DictFileFields fields;
        ASSERT_TRUE(fields.Read(doc, types, aligns, bStructID));
        ASSERT_EQ(1u, fields.Count());
        // 300 - 256 = 44, the low 8 bits. Without the flag the attribute is ignored and the member
        // stays 0.
        EXPECT_EQ(bStructID ? 44 : 0, +fields.Infos()[0].m_wStructID);
        // Find returns a pointer into the array that Infos gives, here its first record, so the
        // result depends on the lifetime of fields.
        EXPECT_EQ(fields.Infos(), fields.Find("a"));
        EXPECT_EQ(nullptr, fields.Find("B"));
    }
}

}  // namespace

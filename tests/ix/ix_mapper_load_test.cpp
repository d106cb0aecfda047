// Loading IX mapper files: the Names, Orders and Extensible passes, their limits, and the
// remap rules that survive resets and reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ROVodiVur.h"
#include "ix_test_support.h"
#include "util/Alloc.h"

using ixtest::TextField;
using ixtest::Ref;

namespace {

// Opens the tables that a mapper load fills for reading only. The tests can then compare stored
// records directly, apart from what the lookup functions make of them.
class LoadedDict : public CIXDict {
public:
    long MappedFieldCount() const { return m_aMappedFields.GetCount(); }
    long MappedStructCount() const { return m_aMappedStructs.GetCount(); }
    long RelocCount() const { return m_aStructRelocs.GetCount(); }
    long RuleCount() const { return m_aRemapStructs.GetCount(); }
    const tagIXREMAPSTRUCT& Rule(long i) const { return m_aRemapStructs[i]; }
    const tagFIELDINFO& ExtField(long i) const { return m_aExtensibleFields[i]; }
    // Rules share one order array, and each owns m_dwOrderNum entries from m_dwOrderStart on. This
    // collects the slice of rule i, so a wrong start index shows up as another rule's IDs.
    std::vector<unsigned short> Order(long i) const {
        const tagIXREMAPSTRUCT& r = m_aRemapStructs[i];
        std::vector<unsigned short> out;
        for (unsigned int k = 0; k < r.m_dwOrderNum; ++k)
            out.push_back(m_awOrderFieldIDs[r.m_dwOrderStart + k]);
        return out;
    }
    const tagFIELDINFO& MappedField(long i) const { return m_aMappedFields[i]; }
    int Active() const { return m_bMapperActive; }
};

// The dictionary of the dictionary-file example: fields 100 (code) and 101 (quantity),
// structure 10 with 100, structure 11 with 100 and 101.
void FillExample(CIXDict& d) {
    tagFIELDINFO fields[] = {TextField(100, "code"), TextField(101, "quantity").Type(2).Align(2).Width(12)};
    // Differs from what TextField sets, so the byte comparisons can tell a record copied from the
    // built-in field, which keeps the flag, from one built out of file attributes, which doesn't.
    fields[1].m_cCache = 1;
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 2, 0));
    tagFIELDREF r10[] = {Ref(100)};
    tagFIELDREF r11[] = {Ref(100), Ref(101)};
    ASSERT_EQ(1, d.RegisterStructAndFields(10, r10, 1, 0));
    ASSERT_EQ(1, d.RegisterStructAndFields(11, r11, 2, 0));
}

// The sections depend on each other: the order for structure 11 names field 900, which exists only
// because the names section derives it from 100. The extensible rule for the same structure is
// independent and is applied by RemapStructInfo.
const char kExampleMapper[] =
    "<IXMapper>\n"
    "  <Compatible>\n"
    "    <NamesMapper>\n"
    "      <Mapper ID=\"101\" Name=\"amount\"/>\n"
    "      <Mapper ID=\"900\" DeriveFromID=\"100\" Name=\"code2\"/>\n"
    "    </NamesMapper>\n"
    "    <OrdersMapper>\n"
    "      <Mapper ID=\"11\" Seq=\"101,900\"/>\n"
    "    </OrdersMapper>\n"
    "  </Compatible>\n"
    "  <Extensible>\n"
    "    <Struct ID=\"11\" Seq=\"101\">\n"
    "      <Field ID=\"101\" Desc=\"qty\" Type=\"2\" Width=\"12\"/>\n"
    "    </Struct>\n"
    "  </Extensible>\n"
    "</IXMapper>\n";

class MapperFile : public ::testing::Test {
protected:
    static std::string Write(const std::string& text) { return ixtest::WriteTestFile(text); }
    // Writes the text to a file first, since LoadMapper takes a path. Activation is the default,
    // as most tests look at mapped answers.
    int Load(CIXDict& d, const std::string& text, int bActivate = 1) {
        return d.LoadMapper(Write(text).c_str(), bActivate);
    }
    // Adds the root element, so a test body holds only the sections it is about.
    static std::string Wrap(const std::string& body) { return "<IXMapper>" + body + "</IXMapper>"; }
};

// A copy of one layout answer. The two vectors run in parallel: idxs[i] is the position that
// ids[i] has in the built-in structure.
struct Mapped {
    std::vector<unsigned short> ids, idxs;
    int result;
};

// Asks for a layout with room for 128 fields. When the call fails both vectors stay empty, so a
// caller has to look at result to tell a failure from a structure that maps to no fields.
Mapped MappedLayout(const CIXDict& d, unsigned short wStructID, int bUseMapper = 1) {
    tagFIELDREF refs[128];
    unsigned short idxs[128];
    unsigned short wNum = 0;
    Mapped m;
    m.result = d.GetStructInfoWithMap(wStructID, 128, refs, idxs, wNum, bUseMapper);
    for (unsigned short i = 0; m.result && i < wNum; ++i) {
        // A mapped layout identifies fields by ID alone: structure and alias are 0 even when the
        // built-in reference was local to a structure.
        EXPECT_EQ(0, +refs[i].m_wStructID);
        EXPECT_EQ(0, +refs[i].m_wAliasID);
        m.ids.push_back(refs[i].m_wFieldID);
        m.idxs.push_back(idxs[i]);
    }
    return m;
}

}  // namespace

TEST_F(MapperFile, ExampleGivesItsStatedResults) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(1, Load(d, kExampleMapper));
    ASSERT_EQ(2, d.MappedFieldCount());
    tagFIELDINFO amount = *d.FindBuildinFieldInfo(0, 101);
    // The whole array is cleared because records are compared byte by byte. Writing "amount" over
    // "quantity" sets the first 7 bytes and would leave the final y behind.
    std::memset(amount.m_szDesc, 0, sizeof(amount.m_szDesc));
    std::strcpy(amount.m_szDesc, "amount");
    EXPECT_TRUE(ixtest::SameBytes(amount, d.MappedField(0)));
    // A derived field is a full copy of its source; only the ID and the description differ.
    tagFIELDINFO code2 = *d.FindBuildinFieldInfo(0, 100);
    code2.m_wFieldID = 900;
    std::memset(code2.m_szDesc, 0, sizeof(code2.m_szDesc));
    std::strcpy(code2.m_szDesc, "code2");
    EXPECT_TRUE(ixtest::SameBytes(code2, d.MappedField(1)));

    Mapped m = MappedLayout(d, 11);
    EXPECT_EQ((std::vector<unsigned short>{101, 900}), m.ids);
    // Structure 11 is registered as 100, 101. Field 101 therefore comes from position 1, and 900
    // stands for 100 at position 0.
    EXPECT_EQ((std::vector<unsigned short>{1, 0}), m.idxs);
    EXPECT_TRUE(ixtest::SameBytes(code2, *d.GetFieldInfoWithMap(0, 900, 1)));
    EXPECT_EQ(nullptr, d.GetFieldInfoWithMap(0, 900, 0));

    ASSERT_EQ(1, d.RuleCount());
    EXPECT_EQ(11, +d.Rule(0).m_wStructID);
    EXPECT_EQ((std::vector<unsigned short>{101}), d.Order(0));
    ASSERT_EQ(1u, +d.Rule(0).m_dwExtNum);
    EXPECT_EQ(0, +d.Rule(0).m_cHideOther);
    // Built from the Field element alone and not from built-in field 101: the cache flag is 0 here
    // although 101 has it set. The element has no Align, so the default 2 applies.
    tagFIELDINFO qty = TextField(101, "qty").Type(2).Align(2).Width(12);
    EXPECT_TRUE(ixtest::SameBytes(qty, d.ExtField(0)));

    tagFIELDREF refs[128] = {Ref(100), Ref(101)};
    unsigned short idxs[128] = {0, 1};
    tagFIELDINFO infos[128] = {*d.FindBuildinFieldInfo(0, 100), *d.FindBuildinFieldInfo(0, 101)};
    unsigned short wNum = 2;
    // Rearranges the caller's arrays in place. The listed 101 moves to the front and 100 follows,
    // because the rule doesn't hide other fields. References, indices and infos must move
    // together, and the info of 101 is replaced by the rule's own.
    ASSERT_EQ(1, d.RemapStructInfo(11, 128, refs, idxs, infos, wNum));
    ASSERT_EQ(2, wNum);
    EXPECT_EQ(101, +refs[0].m_wFieldID);
    EXPECT_EQ(100, +refs[1].m_wFieldID);
    EXPECT_EQ(1, idxs[0]);
    EXPECT_EQ(0, idxs[1]);
    EXPECT_TRUE(ixtest::SameBytes(qty, infos[0]));
    EXPECT_TRUE(ixtest::SameBytes(*d.FindBuildinFieldInfo(0, 100), infos[1]));
}

TEST_F(MapperFile, InactiveMapperAnswersFromTheBuiltinTables) {
    LoadedDict d;
    FillExample(d);
    // The file is loaded in full but not activated, so the lookups below ignore the tables even
    // though they ask for the mapper.
    ASSERT_EQ(1, Load(d, kExampleMapper, 0));
    EXPECT_EQ(0, d.Active());
    Mapped m = MappedLayout(d, 11);
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), m.ids);
    EXPECT_EQ((std::vector<unsigned short>{0, 1}), m.idxs);
    EXPECT_EQ(nullptr, d.GetFieldInfoWithMap(0, 900, 1));
    EXPECT_STREQ("quantity", d.GetFieldInfoWithMap(0, 101, 1)->m_szDesc);
    tagFIELDREF refs[2] = {Ref(100), Ref(101)};
    unsigned short idxs[2] = {0, 1};
    unsigned short wNum = 2;
    // The info array may be null. Without an active mapper the call succeeds and leaves the order
    // as it was.
    EXPECT_EQ(1, d.RemapStructInfo(11, 2, refs, idxs, nullptr, wNum));
    EXPECT_EQ(100, +refs[0].m_wFieldID);
}

TEST_F(MapperFile, NullPathEmptiesMappedTablesAndKeepsRules) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(1, Load(d, kExampleMapper));
    // A null path is a successful reset of the mapped tables, not a failed load.
    ASSERT_EQ(1, d.LoadMapper(nullptr, 0));
    EXPECT_EQ(0, d.MappedFieldCount());
    EXPECT_EQ(0, d.MappedStructCount());
    EXPECT_EQ(1, d.RuleCount());
    EXPECT_EQ(1, d.Active());  // unchanged by a null path
}

// Mapped fields and structures are rebuilt by each load, so their counts stay at 2 and 1, while
// rules accumulate. The second rule starts at index 1 in both shared arrays, since the first one
// occupies entry 0 of each.
TEST_F(MapperFile, RulesSurviveResetsAndReloadsAppendThem) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(1, Load(d, kExampleMapper));
    ASSERT_EQ(1, Load(d, kExampleMapper));
    EXPECT_EQ(2, d.MappedFieldCount());
    EXPECT_EQ(1, d.MappedStructCount());
    EXPECT_EQ(2, d.RuleCount());
    EXPECT_EQ(1u, +d.Rule(1).m_dwOrderStart);
    EXPECT_EQ(1u, +d.Rule(1).m_dwExtStart);
    d.ResetDictContent(1);
    EXPECT_EQ(0, d.MappedFieldCount());
    EXPECT_EQ(2, d.RuleCount());
}

TEST_F(MapperFile, UnloadableFileFailsAndKeepsTheActiveFlag) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(1, Load(d, kExampleMapper));
    EXPECT_EQ(0,
              d.LoadMapper((std::string(ROVODIVUR_TEST_BINARY_DIR) + "/missing.xml").c_str(), 0));
    // An XML comment is enough to make the file unloadable. The 0 passed for activation has no
    // effect, because the flag changes only when a load succeeds.
    EXPECT_EQ(0, Load(d, "<IXMapper><!-- no comments --></IXMapper>", 0));
    EXPECT_EQ(1, d.Active());
    EXPECT_EQ(0, d.MappedFieldCount());  // the mapped tables were emptied first
}

TEST_F(MapperFile, FileWithoutSectionsMapsNothing) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(1, Load(d, "<IXMapper/>"));
    // A different root element isn't an error: its Compatible section is ignored and the load
    // still succeeds and activates.
    ASSERT_EQ(1, Load(d, "<Other><Compatible/></Other>"));
    EXPECT_EQ(0, d.MappedFieldCount());
    EXPECT_EQ(0, d.MappedStructCount());
    EXPECT_EQ(0, d.RuleCount());
    EXPECT_EQ(1, d.Active());
}

TEST_F(MapperFile, NamesMapperSourcesAndRenames) {
    LoadedDict d;
    FillExample(d);
    // Structure 11 now has its own field 100 beside the global one, which lets the test see which
    // of the two is taken as the source.
    tagFIELDINFO local = TextField(100, "local code").Struct(11);
    ASSERT_EQ(1, d.RegisterFieldInfos(&local, 1, 0));
    ASSERT_EQ(1,
              Load(d, Wrap("<Compatible><NamesMapper>"
                           "<Mapper ID=\"555\"/>"                                     // no source
                           "<Mapper StructID=\"12\" ID=\"556\" DeriveFromID=\"7\"/>"  // neither
                           "<Mapper StructID=\"11\" ID=\"100\" Hidden=\"257\"/>"  // local source
                           "<Mapper StructID=\"12\" ID=\"101\" Name=\"a name longer than twenty\"/>"
                           "<Mapper ID=\"102\" DeriveFromID=\"101\"></Mapper>"  // not empty
                           "</NamesMapper></Compatible>")));
    // Of five entries two remain. 555 and 556 have no source field, and the entry for 102 is
    // skipped because it has a separate end tag. A skipped entry doesn't fail the load.
    ASSERT_EQ(2, d.MappedFieldCount());
    EXPECT_EQ(11, +d.MappedField(0).m_wStructID);
    EXPECT_STREQ("local code", d.MappedField(0).m_szDesc);
    EXPECT_EQ(1, +d.MappedField(0).m_cHidden);  // low 8 bits of 257
    // Keyed to structure 12 although copied from the global field.
    EXPECT_EQ(12, +d.MappedField(1).m_wStructID);
    // Cut to the 20 characters that fit in front of the terminating zero.
    EXPECT_STREQ("a name longer than t", d.MappedField(1).m_szDesc);
    // The answer points into the mapped table itself. The entry is keyed to structure 12, so
    // asking for global 101 still gives the built-in description.
    EXPECT_EQ(&d.MappedField(1), d.GetFieldInfoWithMap(12, 101, 1));
    EXPECT_STREQ("quantity", d.GetFieldInfoWithMap(0, 101, 1)->m_szDesc);
}

TEST_F(MapperFile, TooManyRenamesFailTheLoad) {
    auto names = [](int n) {
        std::string s = "<Compatible><NamesMapper>";
        for (int i = 0; i < n; ++i)
            s += "<Mapper ID=\"" + std::to_string(1000 + i) + "\" DeriveFromID=\"100\"/>";
        return Wrap(s + "</NamesMapper></Compatible>");
    };
    LoadedDict d;
    FillExample(d);
    // 512 is the largest number of renames a file may have; the next one fails the load.
    EXPECT_EQ(1, Load(d, names(512)));
    EXPECT_EQ(512, d.MappedFieldCount());
    EXPECT_EQ(0, Load(d, names(513)));
    EXPECT_EQ(512, d.MappedFieldCount());  // what was loaded before the failure stays
}

TEST_F(MapperFile, OrdersMapperResolvesRenamesAndPlacesEachPositionOnce) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(1, Load(d, Wrap("<Compatible><NamesMapper>"
                              "<Mapper ID=\"900\" DeriveFromID=\"100\"/>"
                              "<Mapper StructID=\"11\" ID=\"901\" DeriveFromID=\"101\"/>"
                              "</NamesMapper><OrdersMapper>"
                              "<Mapper ID=\"11\" Seq=\" 901, 900,900,0,77\"/>"
                              "<Mapper ID=\"10\" Seq=\"\" HideOther=\"1\"/>"
                              "<Mapper ID=\"12\" Seq=\"100\"/>"  // no such structure: skipped
                              "</OrdersMapper></Compatible>")));
    // Structure 12 is skipped, but structure 10 counts although its mapped layout is empty.
    EXPECT_EQ(2, d.MappedStructCount());
    Mapped m = MappedLayout(d, 11);
    // 901 stands for 101 and 900 for 100. The second 900 finds its position already placed, and 0
    // and 77 match no field, so these three items add nothing.
    EXPECT_EQ((std::vector<unsigned short>{901, 900}), m.ids);
    EXPECT_EQ((std::vector<unsigned short>{1, 0}), m.idxs);
    Mapped empty = MappedLayout(d, 10);
    // Hiding the others with an empty list leaves no fields, and that is a successful answer with
    // zero entries, unlike an unknown structure.
    EXPECT_EQ(1, empty.result);
    EXPECT_TRUE(empty.ids.empty());
}

TEST_F(MapperFile, OrdersMapperHideOtherKeepsOnlyHiddenLocalFields) {
    LoadedDict d;
    tagFIELDINFO fields[] = {TextField(1), TextField(2), TextField(3).Struct(20), TextField(4).Struct(20)};
    // Only field 3 is both local to structure 20 and hidden. Global 1 and the visible local 4 are
    // the two kinds that must disappear.
    fields[2].m_cHidden = 1;
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 4, 0));
    tagFIELDREF refs[] = {Ref(1), Ref(2), Ref(3, 20), Ref(4, 20)};
    ASSERT_EQ(1, d.RegisterStructAndFields(20, refs, 4, 0));
    ASSERT_EQ(1,
              Load(d, Wrap("<Compatible><OrdersMapper><Mapper ID=\"20\" Seq=\"2\" HideOther=\"1\"/>"
                           "</OrdersMapper></Compatible>")));
    Mapped m = MappedLayout(d, 20);
    // Field 2 is listed and comes first, and 3 is kept behind it. Their indices 1 and 2 are
    // positions in the registered order 1, 2, 3, 4.
    EXPECT_EQ((std::vector<unsigned short>{2, 3}), m.ids);
    EXPECT_EQ((std::vector<unsigned short>{1, 2}), m.idxs);
}

TEST_F(MapperFile, OrdersMapperRefusesStructuresOf128Fields) {
    LoadedDict d;
    std::vector<tagFIELDINFO> fields;
    std::vector<tagFIELDREF> refs;
    for (unsigned short i = 1; i <= 128; ++i) {
        fields.push_back(TextField(i));
        refs.push_back(Ref(i));
    }
    ASSERT_EQ(1, d.RegisterFieldInfos(fields.data(), 128, 0));
    // One field below the limit. Its Seq names one field without hiding the rest, so all 127 must
    // come back.
    ASSERT_EQ(1, d.RegisterStructAndFields(20, refs.data(), 127, 0));
    ASSERT_EQ(1, d.RegisterStructAndFields(22, refs.data(), 128, 0));
    EXPECT_EQ(1, Load(d, Wrap("<Compatible><OrdersMapper><Mapper ID=\"20\" Seq=\"5\"/>"
                              "</OrdersMapper></Compatible>")));
    EXPECT_EQ(127u, MappedLayout(d, 20).ids.size());
    // The size of the structure decides, not the length of Seq: the dictionary itself accepts 128
    // fields, but an order for such a structure fails the whole load.
    EXPECT_EQ(0, Load(d, Wrap("<Compatible><OrdersMapper><Mapper ID=\"22\" Seq=\"5\"/>"
                              "</OrdersMapper></Compatible>")));
}

TEST_F(MapperFile, ExtensibleStructRules) {
    LoadedDict d;
    FillExample(d);
    ASSERT_EQ(
        1, Load(d, Wrap("<Extensible>"
                        "<Struct ID=\"11\" Seq=\"0, 101,,100\" HideOther=\"513\"/>"
                        "<Struct ID=\"10\" Seq=\"100\"><Field ID=\"100\"/><Other/>"
                        "<Field ID=\"7\" Desc=\"\" Hidden=\"1\" Cache=\"1\" Align=\"1\"/></Struct>"
                        "</Extensible>")));
    ASSERT_EQ(2, d.RuleCount());
    // The 0 and the empty item between the commas are left out of the stored order.
    EXPECT_EQ((std::vector<unsigned short>{101, 100}), d.Order(0));
    EXPECT_EQ(0u, +d.Rule(0).m_dwExtNum);
    EXPECT_EQ(1, +d.Rule(0).m_cHideOther);  // low 8 bits of 513
    EXPECT_EQ(2u, +d.Rule(1).m_dwExtNum);
    // The first rule has no extensible fields, so the second one's still begin at 0. The Other
    // element between its fields is passed over and not counted.
    EXPECT_EQ(0u, +d.Rule(1).m_dwExtStart);
    // A field with only an ID gets type 10, alignment 2, width 32 and no description. The text
    // "code" of built-in field 100 isn't taken over.
    tagFIELDINFO defaults = TextField(100).Type(10).Align(2).Width(32);
    EXPECT_TRUE(ixtest::SameBytes(defaults, d.ExtField(0)));
    tagFIELDINFO second = TextField(7).Type(10).Width(32);
    second.m_cHidden = 1;
    second.m_cCache = 1;
    EXPECT_TRUE(ixtest::SameBytes(second, d.ExtField(1)));
}

TEST_F(MapperFile, ExtensibleStructLimits) {
    // Builds the list 1 to n with commas between the numbers, so seq(3) gives "1,2,3".
    auto seq = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += (i > 1 ? "," : "") + std::to_string(i);
        return s;
    };
    auto fields = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += "<Field ID=\"" + std::to_string(i) + "\"/>";
        return s;
    };
    struct Case {
        std::string body;
        int result;
    };
    // A structure needs a nonzero ID and at least one usable Seq item. 128 is the last accepted
    // count for listed IDs and for Field elements alike, and a Field without an ID is refused too.
    const std::vector<Case> cases = {
        {"<Struct ID=\"0\" Seq=\"1\"/>", 0},
        {"<Struct Seq=\"1\"/>", 0},
        {"<Struct ID=\"11\" Seq=\"0,0\"/>", 0},
        {"<Struct ID=\"11\"/>", 0},
        {"<Struct ID=\"11\" Seq=\"" + seq(128) + "\"/>", 1},
        {"<Struct ID=\"11\" Seq=\"" + seq(129) + "\"/>", 0},
        {"<Struct ID=\"11\" Seq=\"1\">" + fields(128) + "</Struct>", 1},
        {"<Struct ID=\"11\" Seq=\"1\">" + fields(129) + "</Struct>", 0},
        {"<Struct ID=\"11\" Seq=\"1\"><Field Desc=\"no id\"/></Struct>", 0},
    };
    for (const Case& c : cases) {
        // The dictionary is left empty on purpose: an extensible rule doesn't require its
        // structure or fields to be registered.
        LoadedDict d;
        EXPECT_EQ(c.result, Load(d, Wrap("<Extensible>" + c.body + "</Extensible>"))) << c.body;
        // The counts equal the results because each file holds one structure: an accepted one adds
        // one rule, a refused one leaves none behind.
        EXPECT_EQ(c.result, d.RuleCount()) << c.body;
    }
}

TEST_F(MapperFile, AllocationFailuresLeaveConsistentTables) {
    ixtest::BoxRecorder boxes;
    // Written once before any fault is armed, so that the injected failures fall into the load and
    // not into preparing the file.
    std::string path = Write(kExampleMapper);
    bool bCompleted = false;
    for (long n = 0; n < 64 && !bCompleted; ++n) {
        LoadedDict d;
        FillExample(d);
        rovodivur::alloc_fault::FailAfter(n, true);
        int result = d.LoadMapper(path.c_str(), 1);
        bool bFailed = rovodivur::alloc_fault::Triggered();
        rovodivur::alloc_fault::Disarm();
        // Mapped structures and their relocations belong together one to one, and this must hold
        // wherever the load was interrupted.
        EXPECT_EQ(d.MappedStructCount(), d.RelocCount());
        if (!bFailed) {
            EXPECT_EQ(1, result);
            EXPECT_EQ(1, d.RuleCount());
            bCompleted = true;
        }
        // Unlike a completed load, an interrupted one isn't held to a fixed result. If it reports
        // success, though, the mapper must be active.
        if (result == 1) {
            EXPECT_EQ(1, d.Active());
        }
    }
    EXPECT_TRUE(bCompleted);
}

TEST_F(MapperFile, SeqItemsReadAsAtolUpToTheirComma) {
    LoadedDict d;
    FillExample(d);
    // Trailing text ends an item; a long list of items that place nothing changes nothing.
    std::string seq = " 101x ,junk,";
    for (int i = 0; i < 200000; ++i) seq += "7,";
    // The last item is what matters. HideOther is set, so field 100 appears in the layout only if
    // the 200000 items before it were read through to the end.
    seq += "100";
    // Field 5 doesn't exist, so the rename to 7 is skipped and each 7 in the list places nothing.
    ASSERT_EQ(1, Load(d, Wrap("<Compatible><NamesMapper><Mapper ID=\"7\" DeriveFromID=\"5\"/>"
                              "</NamesMapper><OrdersMapper><Mapper ID=\"11\" Seq=\"" +
                              seq + "\" HideOther=\"1\"/></OrdersMapper></Compatible>")));
    Mapped m = MappedLayout(d, 11);
    // " 101x " is read as 101, while "junk" has no digits and counts as 0.
    EXPECT_EQ((std::vector<unsigned short>{101, 100}), m.ids);
    EXPECT_EQ((std::vector<unsigned short>{1, 0}), m.idxs);
}

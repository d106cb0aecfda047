// The mapper's tables without a mapper file: mapped fields and structures appended directly,
// remap rules placed in the tables, and the lookups and remapping over them.
#include <gtest/gtest.h>

#include <vector>

#include "ROVodiVur.h"
#include "ix_test_support.h"
#include "util/Alloc.h"

using ixtest::TextField;
using ixtest::Ref;

namespace {

// Opens the protected mapper operations to the tests.
class MapperDict : public CIXDict {
public:
    using CIXDict::AppendMappedFieldInfo;
    using CIXDict::AppendMappedStructInfo;
    using CIXDict::GetMappedFieldInfo;
    using CIXDict::MapMappedStructInfo;
    using CIXDict::ResetMapperContent;

    void SetActive(int b) { m_bMapperActive = b; }
    long MappedFieldCount() const { return m_aMappedFields.GetCount(); }
    long MappedStructCount() const { return m_aMappedStructs.GetCount(); }
    long RelocCount() const { return m_aStructRelocs.GetCount(); }
    long RuleCount() const { return m_aRemapStructs.GetCount(); }

    // Adds a remap rule with its order run and replacement descriptors.
    void AddRule(unsigned short wStructID, std::vector<unsigned short> order,
                 std::vector<tagFIELDINFO> ext, unsigned char cHideOther) {
        tagIXREMAPSTRUCT rule = {wStructID,
                                 static_cast<unsigned int>(m_awOrderFieldIDs.GetCount()),
                                 static_cast<unsigned int>(order.size()),
                                 static_cast<unsigned int>(m_aExtensibleFields.GetCount()),
                                 static_cast<unsigned int>(ext.size()),
                                 cHideOther};
        m_aRemapStructs.Append(rule);
        for (unsigned short w : order) m_awOrderFieldIDs.Append(w);
        for (const tagFIELDINFO& f : ext) m_aExtensibleFields.Append(f);
    }
    void AddRawRule(const tagIXREMAPSTRUCT& rule) { m_aRemapStructs.Append(rule); }
};

struct FaultGuard {
    ~FaultGuard() { rovodivur::alloc_fault::Disarm(); }
};

// A caller's layout: references, relocation indexes and descriptors by relocation index.
struct Layout {
    std::vector<tagFIELDREF> refs;
    std::vector<unsigned short> idxs;
    std::vector<tagFIELDINFO> infos;
    unsigned short wNum;

    explicit Layout(std::vector<unsigned short> ids, std::size_t nRoom = 128)
        : refs(nRoom), idxs(nRoom), infos(nRoom), wNum(static_cast<unsigned short>(ids.size())) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            refs[i] = Ref(ids[i]);
            idxs[i] = static_cast<unsigned short>(i);
            infos[i] = TextField(ids[i], "own");
        }
    }
    std::vector<unsigned short> IDs() const {
        std::vector<unsigned short> out;
        for (unsigned short i = 0; i < wNum; ++i) out.push_back(refs[i].m_wFieldID);
        return out;
    }
    std::vector<unsigned short> Idxs() const {
        return std::vector<unsigned short>(idxs.begin(), idxs.begin() + wNum);
    }
    int Remap(const CIXDict& d, unsigned short wStructID, long nMaxRefs = 128, bool bInfos = true) {
        return d.RemapStructInfo(wStructID, nMaxRefs, refs.data(), idxs.data(),
                                 bInfos ? infos.data() : nullptr, wNum);
    }
};

}  // namespace

TEST(IXMapperModel, MappedFieldsAnswerOnlyWhileActive) {
    MapperDict d;
    tagFIELDINFO builtin = TextField(900, "built-in");
    ASSERT_EQ(1, d.RegisterFieldInfos(&builtin, 1, 0));
    tagFIELDINFO mapped = TextField(900, "mapped");
    d.AppendMappedFieldInfo(&mapped);
    d.AppendMappedFieldInfo(nullptr);
    EXPECT_EQ(1, d.MappedFieldCount());

    EXPECT_EQ(nullptr, d.GetMappedFieldInfo(0, 900));
    EXPECT_STREQ("built-in", d.GetFieldInfoWithMap(0, 900, 1)->m_szDesc);
    d.SetActive(1);
    EXPECT_STREQ("mapped", d.GetMappedFieldInfo(0, 900)->m_szDesc);
    EXPECT_STREQ("mapped", d.GetFieldInfoWithMap(0, 900, 1)->m_szDesc);
    EXPECT_STREQ("built-in", d.GetFieldInfoWithMap(0, 900, 0)->m_szDesc);
    EXPECT_EQ(nullptr, d.GetMappedFieldInfo(5, 900));  // exact key only
}

TEST(IXMapperModel, MappedStructuresCarryTheirRelocation) {
    MapperDict d;
    std::vector<tagFIELDINFO> fields = {TextField(100), TextField(101)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields.data(), 2, 0));
    tagFIELDREF refs[] = {Ref(100), Ref(101)};
    ASSERT_EQ(1, d.RegisterStructAndFields(11, refs, 2, 0));
    unsigned short ids[] = {101, 900};
    unsigned short idx[] = {1, 0};
    d.AppendMappedStructInfo(11, ids, idx, 2);
    d.AppendMappedStructInfo(12, nullptr, idx, 2);
    d.AppendMappedStructInfo(12, ids, nullptr, 2);
    EXPECT_EQ(1, d.MappedStructCount());

    tagFIELDREF out[2];
    unsigned short outIdx[2];
    unsigned short wNum = 0;
    // Inactive: the built-in layout answers.
    ASSERT_EQ(1, d.GetStructInfoWithMap(11, 2, out, outIdx, wNum, 1));
    EXPECT_EQ(100, +out[0].m_wFieldID);
    d.SetActive(1);
    ASSERT_EQ(1, d.GetStructInfoWithMap(11, 2, out, outIdx, wNum, 1));
    ASSERT_EQ(2, wNum);
    EXPECT_EQ(0, +out[0].m_wStructID);
    EXPECT_EQ(101, +out[0].m_wFieldID);
    EXPECT_EQ(0, +out[0].m_wAliasID);
    EXPECT_EQ(900, +out[1].m_wFieldID);
    EXPECT_EQ(1, outIdx[0]);
    EXPECT_EQ(0, outIdx[1]);
    // Too small for the mapped layout: the built-in one is tried and does not fit either.
    EXPECT_EQ(0, d.MapMappedStructInfo(11, 1, out, outIdx, wNum));
    EXPECT_EQ(2, wNum);
    EXPECT_EQ(0, d.GetStructInfoWithMap(11, 1, out, outIdx, wNum, 1));
    // Without the mapper asked for, the built-in layout.
    ASSERT_EQ(1, d.GetStructInfoWithMap(11, 2, out, outIdx, wNum, 0));
    EXPECT_EQ(100, +out[0].m_wFieldID);
    EXPECT_EQ(0, outIdx[0]);

    // An empty mapped structure maps to an empty list.
    d.AppendMappedStructInfo(13, ids, idx, 0);
    wNum = 7;
    EXPECT_EQ(1, d.MapMappedStructInfo(13, 0, out, outIdx, wNum));
    EXPECT_EQ(0, wNum);

    d.ResetMapperContent();
    EXPECT_EQ(0, d.MappedStructCount());
    EXPECT_EQ(0, d.RelocCount());
    EXPECT_EQ(0, d.MappedFieldCount());
}

TEST(IXMapperModel, FailedAppendsAreReportedAndAbandoned) {
    FaultGuard guard;
    ixtest::BoxRecorder boxes;
    MapperDict d;
    tagFIELDINFO f = TextField(1);
    unsigned short ids[] = {1};
    unsigned short idx[] = {0};
    // The allocations of a structure append, in order: reference list, index array,
    // structure record, relocation record.
    const std::vector<std::string> expected = {
        "pStructInfo->m_pFieldRefs", "pStructReloc->m_pFieldIdx", "pStructInfo", "pStructReloc"};
    for (long n = 0; n < 4; ++n) {
        rovodivur::alloc_fault::FailAfter(n, true);
        d.AppendMappedStructInfo(11, ids, idx, 1);
        rovodivur::alloc_fault::Disarm();
        EXPECT_EQ(0, d.MappedStructCount());
        EXPECT_EQ(0, d.RelocCount());
        d.ResetMapperContent();  // drops the storage the earlier attempts allocated
    }
    rovodivur::alloc_fault::FailAfter(0);
    d.AppendMappedFieldInfo(&f);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(0, d.MappedFieldCount());
    std::vector<std::string> all = expected;
    all.push_back("pTheFieldInfo");
    EXPECT_EQ(all, boxes.VerifiedExpressions());
}

// The remapping of the mapper example: structure 11 with fields 100, 101; the rule lists 101
// and replaces its descriptor.
TEST(IXMapperModel, RemapReordersAndReplacesDescriptors) {
    MapperDict d;
    tagFIELDINFO qty = TextField(101, "qty").Type(2).Align(2).Width(12);
    d.AddRule(11, {101}, {qty}, 0);
    d.SetActive(1);
    Layout l({100, 101});
    ASSERT_EQ(1, l.Remap(d, 11));
    EXPECT_EQ((std::vector<unsigned short>{101, 100}), l.IDs());
    EXPECT_EQ((std::vector<unsigned short>{1, 0}), l.Idxs());
    EXPECT_TRUE(ixtest::SameBytes(qty, l.infos[0]));
    EXPECT_TRUE(ixtest::SameBytes(TextField(100, "own"), l.infos[1]));
}

TEST(IXMapperModel, RemapWithoutRuleOrInactiveChangesNothing) {
    MapperDict d;
    d.AddRule(11, {101}, {}, 1);
    Layout l({100, 101});
    EXPECT_EQ(1, l.Remap(d, 11));  // inactive
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), l.IDs());
    d.SetActive(1);
    EXPECT_EQ(1, l.Remap(d, 12));  // no rule
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), l.IDs());
    EXPECT_EQ(1, l.Remap(d, 11, 128, false));  // without descriptors
    EXPECT_EQ((std::vector<unsigned short>{101}), l.IDs());
    EXPECT_EQ((std::vector<unsigned short>{1}), l.Idxs());
}

TEST(IXMapperModel, RemapHidingEverythingEmptiesTheCount) {
    MapperDict d;
    d.AddRule(11, {500}, {}, 1);
    d.SetActive(1);
    Layout l({100, 101});
    EXPECT_EQ(0, l.Remap(d, 11));
    EXPECT_EQ(0, l.wNum);
    EXPECT_EQ(100, +l.refs[0].m_wFieldID);  // arrays left as they were
}

TEST(IXMapperModel, RemapFirstRuleWinsAndRepeatsYieldAPositionTwice) {
    MapperDict d;
    d.AddRule(11, {101, 101, 100}, {}, 1);
    d.AddRule(11, {100}, {}, 1);
    d.SetActive(1);
    Layout l({100, 101, 101});
    ASSERT_EQ(1, l.Remap(d, 11));
    // The order finds only the first 101, twice; the second 101 is hidden.
    EXPECT_EQ((std::vector<unsigned short>{101, 101, 100}), l.IDs());
    EXPECT_EQ((std::vector<unsigned short>{1, 1, 0}), l.Idxs());
}

TEST(IXMapperModel, RemapRefusesWhatWouldOverrun) {
    MapperDict d;
    d.AddRule(11, {100, 100, 100}, {}, 0);
    d.SetActive(1);
    Layout l({100, 101});
    // The ordered pass may not pass nMaxRefs.
    EXPECT_EQ(0, l.Remap(d, 11, 2));
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), l.IDs());
    // Repeats that would make the layout longer than the caller's room are refused in the
    // pass of the unlisted fields too.
    EXPECT_EQ(0, l.Remap(d, 11, 3, false));
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), l.IDs());
    // The caller's descriptors hold its two fields: a longer layout would overrun them.
    EXPECT_EQ(0, l.Remap(d, 11, 4, true));
    EXPECT_EQ((std::vector<unsigned short>{100, 101}), l.IDs());
    EXPECT_EQ(1, l.Remap(d, 11, 4, false));
    EXPECT_EQ((std::vector<unsigned short>{100, 100, 100, 101}), l.IDs());

    // A layout above 128 entries is refused.
    MapperDict e;
    e.AddRule(11, {100}, {}, 0);
    e.SetActive(1);
    std::vector<unsigned short> many(129, 7);
    Layout big(many, 200);
    EXPECT_EQ(0, big.Remap(e, 11, 200));
    EXPECT_EQ(129, big.wNum);
}

TEST(IXMapperModel, RemapRefusesRulesOutsideTheirPools) {
    const std::vector<tagIXREMAPSTRUCT> bad = {
        {11, 0, 0, 0, 0, 0},            // no order
        {11, 0, 129, 0, 0, 0},          // order above 128
        {11, 1, 1, 0, 0, 0},            // order run past the pool
        {11, 0xFFFFFFFFu, 2, 0, 0, 0},  // a start that would wrap
        {11, 0, 1, 0, 2, 0},            // descriptor run past the pool
    };
    for (const tagIXREMAPSTRUCT& rule : bad) {
        MapperDict d;
        d.AddRule(99, {100}, {TextField(100)}, 0);  // one order ID, one descriptor in the pools
        d.AddRawRule(rule);
        d.SetActive(1);
        Layout l({100, 101});
        EXPECT_EQ(0, l.Remap(d, 11));
        EXPECT_EQ((std::vector<unsigned short>{100, 101}), l.IDs());
    }
}

TEST(IXMapperModel, RemapRefusesRelocationIndexesOutsideTheDescriptors) {
    MapperDict d;
    d.AddRule(11, {100}, {}, 0);
    d.SetActive(1);
    Layout l({100, 101}, 2);
    l.idxs[1] = 2;  // one past the caller's two descriptors
    EXPECT_EQ(0, l.Remap(d, 11, 2));
    EXPECT_EQ(2, l.idxs[1]);
    EXPECT_EQ(1, l.Remap(d, 11, 2, false));  // without descriptors nothing is read by it
}

TEST(IXMapperModel, RemapReportsNullArrays) {
    ixtest::BoxRecorder boxes;
    MapperDict d;
    unsigned short idx[1] = {0};
    tagFIELDREF ref[1] = {Ref(1)};
    unsigned short wNum = 1;
    EXPECT_EQ(0, d.RemapStructInfo(11, 1, nullptr, idx, nullptr, wNum));
    EXPECT_EQ(0, d.RemapStructInfo(11, 1, ref, nullptr, nullptr, wNum));
    EXPECT_EQ((std::vector<std::string>{"pFieldRefs!=NULL", "pwFieldIdxs!=NULL"}),
              boxes.VerifiedExpressions());
}

TEST(IXMapperModel, ResetDictContentClearsMappedTablesButNotRules) {
    MapperDict d;
    tagFIELDINFO f = TextField(1);
    unsigned short ids[] = {1};
    d.AppendMappedFieldInfo(&f);
    d.AppendMappedStructInfo(11, ids, ids, 1);
    d.AddRule(11, {1}, {}, 0);
    d.ResetDictContent(0);
    EXPECT_EQ(1, d.MappedFieldCount());
    EXPECT_EQ(1, d.MappedStructCount());
    d.ResetDictContent(1);
    EXPECT_EQ(0, d.MappedFieldCount());
    EXPECT_EQ(0, d.MappedStructCount());
    EXPECT_EQ(0, d.RelocCount());
    EXPECT_EQ(1, d.RuleCount());

    MapperDict c;
    c.AppendMappedStructInfo(11, ids, ids, 1);
    c.AddRule(11, {1}, {}, 0);
    MapperDict copy;
    static_cast<CIXDict&>(copy) = c;
    EXPECT_EQ(1, copy.MappedStructCount());
    EXPECT_EQ(1, copy.RuleCount());
}

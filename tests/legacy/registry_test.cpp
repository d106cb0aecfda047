// Registration, overrides, compression and lookups of the legacy registry.
#include <gtest/gtest.h>

#include <vector>

#include "DictTestSupport.h"
#include "KzDict.h"

using dict_test::RegistryField;
using dict_test::Fields;
using dict_test::OwnList;
using dict_test::StructIDs;
using IDs = std::vector<unsigned short>;

namespace {

// Drives the registration calls of CKzDict2 and reads the outcome back through its lookups. Order
// matters in the setup: a structure's list is accepted only once both the structure and the fields
// it names are registered, so tests call RegisterFields, then RegisterStructs, then SetList. The
// first two assert success themselves, while SetList hands back the result so that refusals can be
// checked too. Every test starts with a new, empty m_dict, and refused calls are followed by
// lookups that show whether the tables stayed as they were.
class RegistryTest : public ::testing::Test {
protected:
    // ASSERT_EQ in a void helper leaves only the helper: after a failed registration the calling
    // test still runs on, so its later failures may just be consequences.
    void RegisterFields(std::initializer_list<unsigned short> ids) {
        std::vector<tagFIELDINFO> f = Fields(ids);
        ASSERT_EQ(1, m_dict.RegisterFieldInfo(f.data(), static_cast<unsigned short>(f.size())));
    }
    void RegisterStructs(const IDs& ids) {
        ASSERT_EQ(1, m_dict.RegisterStruct(ids.data(), static_cast<unsigned short>(ids.size())));
    }
    int SetList(unsigned short wStructID, const IDs& list) {
        return m_dict.RegisterStructField(wStructID, list.data(),
                                          static_cast<unsigned short>(list.size()));
    }
    // Probes IDs 0 to 199 one by one, so the result is in ascending ID order whatever the
    // registration order, and a field with ID 200 or above would not show up.
    std::vector<unsigned short> FieldIDs() {
        std::vector<unsigned short> v;
        for (unsigned short id = 0; id < 200; ++id)
            if (m_dict.GetFieldInfoNoMapping(id)) v.push_back(id);
        return v;
    }

    CKzDict2 m_dict;
};

TEST_F(RegistryTest, RegisterFieldInfoReplacesTheWholeTable) {
    RegisterFields({1, 2, 3});
    RegisterFields({4, 5});
    EXPECT_EQ((IDs{4, 5}), FieldIDs());
}

TEST_F(RegistryTest, AppendWithOneKnownIDAddsNothing) {
    RegisterFields({1, 2});
    std::vector<tagFIELDINFO> f = Fields({7, 2, 8});
    // Fields 7 and 8 are new, but 2 is known, and one known ID refuses the whole batch. Both
    // append calls follow this rule.
    EXPECT_EQ(0, m_dict.RegisterFieldInfoNonStd(f.data(), 3));
    EXPECT_EQ(0, m_dict.RegisterCacheFields(f.data(), 3));
    EXPECT_EQ((IDs{1, 2}), FieldIDs());
    f = Fields({7, 8});
    EXPECT_EQ(1, m_dict.RegisterCacheFields(f.data(), 2));
    EXPECT_EQ((IDs{1, 2, 7, 8}), FieldIDs());
}

TEST_F(RegistryTest, NullOrEmptyRegistrationsFail) {
    tagFIELDINFO f = RegistryField(1);
    unsigned short id = 5;
    EXPECT_EQ(0, m_dict.RegisterFieldInfo(nullptr, 1));
    EXPECT_EQ(0, m_dict.RegisterFieldInfo(&f, 0));
    EXPECT_EQ(0, m_dict.RegisterStruct(nullptr, 1));
    EXPECT_EQ(0, m_dict.RegisterStructNonStd(&id, 0));
    EXPECT_EQ(0, m_dict.OverrideFieldInfo(nullptr, 1));
}

TEST_F(RegistryTest, OverrideFieldInfoRewritesAllBytesOfKnownRecords) {
    RegisterFields({1, 2});
    tagFIELDINFO f = RegistryField(2, "new caption").Type(9).Hidden(1).Cache(1);
    // A marked reserved byte makes the memcmp below fail if the override copies only the named
    // members.
    f.m_cReserved[0] = 0x5A;
    ASSERT_EQ(1, m_dict.OverrideFieldInfo(&f, 1));
    EXPECT_EQ(0, std::memcmp(&f, m_dict.GetFieldInfo(2), sizeof(f)));

    // Field 3 is not registered, so the batch is refused as a whole: field 1, though known and
    // first in the array, keeps its caption.
    tagFIELDINFO both[2] = {RegistryField(1, "changed"), RegistryField(3)};
    EXPECT_EQ(0, m_dict.OverrideFieldInfo(both, 2));
    EXPECT_STREQ("f1", m_dict.GetFieldInfo(1)->m_szDesc);
}

TEST_F(RegistryTest, StoredCaptionsAreAlwaysTerminated) {
    tagFIELDINFO f = RegistryField(1);
    // Leaves the source caption without a terminator, so the strlen below finds an end at 20 only
    // because registration puts one there.
    std::memset(f.m_szDesc, 'x', sizeof(f.m_szDesc));
    ASSERT_EQ(1, m_dict.RegisterFieldInfo(&f, 1));
    EXPECT_EQ(20u, std::strlen(m_dict.GetFieldInfo(1)->m_szDesc));
}

TEST_F(RegistryTest, StructureTablesReplaceOrAppend) {
    RegisterStructs({10, 11});
    RegisterStructs({20, 21});
    EXPECT_EQ((IDs{20, 21}), StructIDs(m_dict));
    IDs more{22, 21};
    // Passing both IDs fails because 21 is known; passing a count of 1 offers only 22, which is
    // then added.
    EXPECT_EQ(0, m_dict.RegisterStructNonStd(more.data(), 2));
    EXPECT_EQ(1, m_dict.RegisterStructNonStd(more.data(), 1));
    EXPECT_EQ((IDs{20, 21, 22}), StructIDs(m_dict));
    // Three structures occupy indexes 0 to 2, so index 3 and GetStructNum() are both one past the
    // end and give 0.
    EXPECT_EQ(0, m_dict.GetStructID(3));
    EXPECT_EQ(0, m_dict.GetStructID(m_dict.GetStructNum()));
}

TEST_F(RegistryTest, StructFieldListRules) {
    RegisterFields({1, 2, 3});
    RegisterStructs({1, 2, 10, 11});
    EXPECT_EQ(0, SetList(2, {1}));   // structures 0 to 2 carry no list
    EXPECT_EQ(0, SetList(12, {1}));  // not registered
    // One unknown field, 9, refuses the list; field 1 is not stored on its own, as the empty list
    // checked below shows.
    EXPECT_EQ(0, SetList(10, {1, 9}));
    EXPECT_EQ(0, m_dict.RegisterStructField(10, nullptr, 1));
    EXPECT_EQ(0u, OwnList(m_dict, 10).size());
    EXPECT_EQ(1, SetList(10, {1, 2, 1}));  // repeats are kept
    EXPECT_EQ((IDs{1, 2, 1}), OwnList(m_dict, 10));

    EXPECT_EQ(1, SetList(11, {3}));
    // A structure that has a list does not take a second one through RegisterStructField;
    // replacing {3} needs the override call.
    EXPECT_EQ(0, SetList(11, {2}));
    IDs answer{2, 3};
    EXPECT_EQ(1, m_dict.OverrideAnswerStructField(11, answer.data(), 2));
    EXPECT_EQ(answer, OwnList(m_dict, 11));
    // Structure 10 is a request, and 1 is odd like an answer but lies in the range 0 to 2 that
    // carries no list.
    EXPECT_EQ(0, m_dict.OverrideAnswerStructField(10, answer.data(), 2));
    EXPECT_EQ(0, m_dict.OverrideAnswerStructField(1, answer.data(), 2));
}

TEST_F(RegistryTest, RequestOverrideDropsServerFieldsUnlessAppending) {
    RegisterFields({10, 5249, 5250, 5299, 5300, 5450, 5999, 6000, 7001});
    RegisterStructs({100, 101});
    ASSERT_EQ(1, SetList(100, {10, 5250, 5299, 5300, 5450, 5999}));
    IDs extra{7001};
    // Copied before the first override, so both modes start from the same six-field list.
    CKzDict2 appended(m_dict);

    ASSERT_EQ(1, m_dict.OverrideRequestStructField(100, extra.data(), 1, 0));
    // With a last argument of 0, fields 5250, 5299, 5450 and 5999 are dropped before 7001 is
    // added, while 5300 stays although it lies between them. With 1 the old list is kept whole.
    EXPECT_EQ((IDs{10, 5300, 7001}), OwnList(m_dict, 100));
    ASSERT_EQ(1, appended.OverrideRequestStructField(100, extra.data(), 1, 1));
    EXPECT_EQ((IDs{10, 5250, 5299, 5300, 5450, 5999, 7001}), OwnList(appended, 100));
}

TEST_F(RegistryTest, RequestOverrideRefusesAnswersAndUnknownFields) {
    RegisterFields({1, 2});
    RegisterStructs({2, 100, 101});
    ASSERT_EQ(1, SetList(100, {1}));
    IDs unknown{9}, known{2};
    // The refusals differ in cause: 101 is an answer, 2 is too low to carry a list, 102 is not
    // registered, and field 9 is unknown.
    EXPECT_EQ(0, m_dict.OverrideRequestStructField(101, known.data(), 1, 0));
    EXPECT_EQ(0, m_dict.OverrideRequestStructField(2, known.data(), 1, 0));
    EXPECT_EQ(0, m_dict.OverrideRequestStructField(102, known.data(), 1, 0));
    EXPECT_EQ(0, m_dict.OverrideRequestStructField(100, unknown.data(), 1, 0));
    EXPECT_EQ((IDs{1}), OwnList(m_dict, 100));
}

TEST_F(RegistryTest, CompressionKeepsCompletePairsAndTheirFields) {
    RegisterFields({10, 11, 20, 30, 40, 50});
    RegisterStructs({100, 101, 102, 201});
    ASSERT_EQ(1, SetList(100, {10, 11}));
    ASSERT_EQ(1, SetList(101, {20, 10}));
    ASSERT_EQ(1, SetList(102, {40}));
    ASSERT_EQ(1, SetList(201, {50}));
    ASSERT_EQ(1, m_dict.CompressDict());
    // 102 lacks its answer 103 and 201 lacks its request 200, so both go. Fields 40 and 50 go with
    // them, and 30 goes because no list names it.
    EXPECT_EQ((IDs{100, 101}), StructIDs(m_dict));
    EXPECT_EQ((IDs{10, 11, 20}), FieldIDs());
    EXPECT_EQ((IDs{20, 10}), OwnList(m_dict, 101));
}

TEST_F(RegistryTest, CompressionDropsPairsWhoseAnswerHasNoFields) {
    RegisterFields({10});
    RegisterStructs({100, 101});
    ASSERT_EQ(1, SetList(100, {10}));
    // 101 is registered but has no list, which makes the pair incomplete; with the pair gone,
    // nothing refers to field 10 either.
    ASSERT_EQ(1, m_dict.CompressDict());
    EXPECT_EQ(0, m_dict.GetStructNum());
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(10));
    EXPECT_EQ(1, m_dict.CompressDict());  // an empty dictionary stays empty
}

TEST_F(RegistryTest, LookupsReportAbsence) {
    RegisterFields({0, 1});
    RegisterStructs({0, 10});
    ASSERT_EQ(1, SetList(10, {0, 1}));
    EXPECT_NE(nullptr, m_dict.GetFieldInfo(0));  // ID 0 is looked up like any other
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(2));
    EXPECT_EQ(nullptr, m_dict.GetStructInfo(11));
    EXPECT_EQ(0, m_dict.GetFieldNum(11));
    // The result 0 is ambiguous: it reports a missing structure or index, yet it is also the ID of
    // the first field in structure 10. Callers that must tell them apart need to check GetFieldNum
    // first.
    EXPECT_EQ(0, m_dict.GetFieldID(11, 0));
    EXPECT_EQ(1, m_dict.GetFieldID(10, 1));
    EXPECT_EQ(0, m_dict.GetFieldID(10, 2));
    EXPECT_EQ(0, m_dict.GetFieldIDNoMapping(10, 2));
    // The unary plus passes a promoted copy, so the macro does not bind a reference to the
    // structure member itself.
    EXPECT_EQ(2, +m_dict.GetStructInfo(10)->m_wFieldNum);
}

TEST_F(RegistryTest, TablesHoldAtMost65535Entries) {
    std::vector<tagFIELDINFO> f(65535);
    // The IDs run from 0 to 65534, which leaves 65535 unused: the append below is refused for the
    // full table, not for a duplicate.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = RegistryField(static_cast<unsigned short>(i));
    ASSERT_EQ(1, m_dict.RegisterFieldInfo(f.data(), 65535));
    tagFIELDINFO last = RegistryField(65535);
    EXPECT_EQ(0, m_dict.RegisterFieldInfoNonStd(&last, 1));
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(65535));
}

TEST_F(RegistryTest, CopiesOwnTheirTables) {
    RegisterFields({1, 2});
    RegisterStructs({10, 11});
    ASSERT_EQ(1, SetList(10, {1, 2}));
    CKzDict2 copy(m_dict);
    // Starts with a version of its own, so the 0 checked below proves that assignment replaces it.
    CKzDict2 assigned(7, 8);
    assigned = m_dict;
    IDs other{2};
    // Changing the source and then clearing it would show in the copies if they shared any list or
    // table with it.
    ASSERT_EQ(1, m_dict.OverrideRequestStructField(10, other.data(), 1, 1));
    m_dict.ResetContent();
    for (CKzDict2* d : {&copy, &assigned}) {
        EXPECT_EQ((IDs{1, 2}), OwnList(*d, 10));
        EXPECT_STREQ("f2", d->GetFieldInfo(2)->m_szDesc);
        EXPECT_EQ((IDs{10, 11}), StructIDs(*d));
    }
    EXPECT_EQ(0, assigned.GetVersion());
    // Self-assignment must not release the lists before they have been read.
    assigned = assigned;
    EXPECT_EQ((IDs{1, 2}), OwnList(assigned, 10));
}

}  // namespace

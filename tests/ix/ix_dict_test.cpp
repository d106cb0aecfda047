// CIXDict: settings, registration and its key rules, lookups, reset, pruning and copies.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "ROVodiVur.h"
#include "ix_test_support.h"
#include "util/Alloc.h"

using ixtest::TextField;
using ixtest::Ref;

namespace {

struct FaultGuard {
    ~FaultGuard() { rovodivur::alloc_fault::Disarm(); }
};

// Registers global fields with the given IDs.
void AddFields(CIXDict& d, std::vector<unsigned short> ids, unsigned short wStructID = 0) {
    std::vector<tagFIELDINFO> fields;
    for (unsigned short id : ids) fields.push_back(TextField(id, "f").Struct(wStructID));
    ASSERT_EQ(1, d.RegisterFieldInfos(fields.data(), static_cast<long>(fields.size()), 0));
}

// Registers a structure of global references.
void AddStruct(CIXDict& d, unsigned short wStructID, std::vector<unsigned short> ids) {
    std::vector<tagFIELDREF> refs;
    for (unsigned short id : ids) refs.push_back(Ref(id));
    ASSERT_EQ(1,
              d.RegisterStructAndFields(wStructID, refs.data(), static_cast<long>(refs.size()), 0));
}

std::vector<unsigned short> FieldIDs(const CIXDict& d, unsigned short wStructID) {
    std::vector<unsigned short> out;
    const tagIXSTRUCTINFO* p = d.FindBuildinStructInfo(wStructID);
    if (p)
        for (unsigned short i = 0; i < p->m_wFieldNum; ++i)
            out.push_back(p->m_pFieldRefs[i].m_wFieldID);
    return out;
}

std::vector<unsigned short> StructIDs(const CIXDict& d) {
    std::vector<unsigned short> out;
    for (long i = 0; i < d.GetBuildinStructNum(); ++i) out.push_back(d.GetBuildinStructID(i));
    return out;
}

}  // namespace

TEST(IXDict, NewDictionaryHasItsInitialSettings) {
    CIXDict d;
    EXPECT_EQ(3, d.GetIXCoreVer());
    EXPECT_EQ(4, d.GetDictFormat());
    EXPECT_EQ(4, d.GetIXDictVer());
    EXPECT_EQ(0, d.GetVersion());
    EXPECT_EQ(0, d.GetBuildNo());
    EXPECT_EQ(0u, d.GetExtendAttrib());
    EXPECT_EQ(936u, d.GetDataCodePage());
    EXPECT_EQ(936u, d.GetUserCodePage());
    EXPECT_EQ(0, d.GetBuildinStructNum());
    EXPECT_EQ(0, d.GetBuildinStructID(0));
    EXPECT_EQ(0, d.GetBuildinStructID(-1));

    CIXDict v(0x0132, 20);
    EXPECT_EQ(0x0132, v.GetVersion());
    EXPECT_EQ(20, v.GetBuildNo());
    v.UpdateDictFormat(0x0013);
    EXPECT_EQ(0x0013, v.GetDictFormat());
    EXPECT_EQ(3, v.GetIXDictVer());
    v.SetCodePage(950, 936);
    EXPECT_EQ(950u, v.GetDataCodePage());
    EXPECT_EQ(936u, v.GetUserCodePage());
}

TEST(IXDict, ModifyExtendAttribRemovesThenAdds) {
    CIXDict d;
    d.ModifyExtendAttrib(0, 0x1F);
    EXPECT_EQ(0x30u, d.ModifyExtendAttrib(0x0F, 0x30));
    EXPECT_EQ(0x30u, d.GetExtendAttrib());
    // The attributes are a 32-bit word.
    EXPECT_EQ(0xFFFFFFFFu, d.ModifyExtendAttrib(0, ~0ul));
}

TEST(IXDict, RegisterFieldInfosRefusesDuplicatesUnlessReplacing) {
    CIXDict d;
    tagFIELDINFO twice[] = {TextField(7, "first"), TextField(7, "second"), TextField(8)};
    EXPECT_EQ(0, d.RegisterFieldInfos(twice, 3, 0));
    ASSERT_NE(nullptr, d.FindBuildinFieldInfo(0, 7));
    EXPECT_STREQ("first", d.FindBuildinFieldInfo(0, 7)->m_szDesc);
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(0, 8));  // not reached

    CIXDict r;
    EXPECT_EQ(1, r.RegisterFieldInfos(twice, 3, 1));
    EXPECT_EQ(0, r.FindBuildinFieldIndex(0, 7));
    EXPECT_STREQ("second", r.FindBuildinFieldInfo(0, 7)->m_szDesc);
    EXPECT_EQ(1, r.FindBuildinFieldIndex(0, 8));
    EXPECT_TRUE(ixtest::SameBytes(twice[1], *r.FindBuildinFieldInfoByIndex(0)));

    EXPECT_EQ(0, r.RegisterFieldInfos(nullptr, 1, 0));
    EXPECT_EQ(0, r.RegisterFieldInfos(twice, 0, 0));
}

TEST(IXDict, RegisterFieldInfosAcceptsItsOwnRecords) {
    CIXDict d;
    AddFields(d, {1, 2, 3});
    tagFIELDINFO* pOwn = d.FindBuildinFieldInfo(0, 1);
    // Replacing every field by itself, with enough records to move the storage.
    EXPECT_EQ(1, d.RegisterFieldInfos(pOwn, 3, 1));
    EXPECT_EQ(3, d.FindBuildinFieldIndex(0, 3) + 1);
}

TEST(IXDict, GlobalAndLocalFieldsWithOneIDCoexist) {
    CIXDict d;
    tagFIELDINFO fields[] = {TextField(7, "global"), TextField(7, "local").Struct(100)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 2, 0));
    EXPECT_STREQ("global", d.FindBuildinFieldInfo(7)->m_szDesc);
    EXPECT_STREQ("local", d.FindBuildinFieldInfo(100, 7)->m_szDesc);
    EXPECT_EQ(nullptr, d.GetFieldInfoWithMap(101, 7, 0));
    EXPECT_STREQ("local", d.GetFieldInfoWithMap(100, 7, 1)->m_szDesc);

    CIXDict e;
    tagFIELDINFO localFirst[] = {TextField(7, "local").Struct(100), TextField(7, "global")};
    ASSERT_EQ(1, e.RegisterFieldInfos(localFirst, 2, 0));
    EXPECT_STREQ("local", e.FindBuildinFieldInfo(7)->m_szDesc);  // first registered wins
}

TEST(IXDict, RegisterStructAndFieldsChecksIDsAndReferences) {
    CIXDict d;
    tagFIELDINFO fields[] = {TextField(1), TextField(2), TextField(3).Struct(100)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 3, 0));
    tagFIELDREF refs[] = {Ref(1), Ref(3, 100), Ref(2)};
    EXPECT_EQ(0, d.RegisterStructAndFields(2, refs, 3, 0));
    EXPECT_EQ(0, d.RegisterStructAndFields(100, nullptr, 3, 0));
    EXPECT_EQ(0, d.RegisterStructAndFields(100, refs, 0, 0));
    EXPECT_EQ(0, d.RegisterStructAndFields(100, refs, 65536, 0));
    EXPECT_EQ(0, d.GetBuildinStructNum());

    ASSERT_EQ(1, d.RegisterStructAndFields(100, refs, 3, 0));
    EXPECT_EQ((std::vector<unsigned short>{1, 3, 2}), FieldIDs(d, 100));
    EXPECT_EQ(0, d.RegisterStructAndFields(100, refs, 1, 0));  // present, no replace
    EXPECT_EQ(3, +d.FindBuildinStructInfo(100)->m_wFieldNum);
    ASSERT_EQ(1, d.RegisterStructAndFields(100, refs + 2, 1, 1));
    EXPECT_EQ((std::vector<unsigned short>{2}), FieldIDs(d, 100));

    // A structure may be given its own references again.
    tagIXSTRUCTINFO* pOwn = d.FindBuildinStructInfo(100);
    EXPECT_EQ(1, d.RegisterStructAndFields(100, pOwn->m_pFieldRefs, 1, 1));
    EXPECT_EQ((std::vector<unsigned short>{2}), FieldIDs(d, 100));
}

TEST(IXDict, FailingReferenceLeavesPartialStructure) {
    CIXDict d;
    tagFIELDINFO fields[] = {TextField(1), TextField(2), TextField(3).Struct(100)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 3, 0));
    // A reference keyed to a foreign structure (5 inside 100), then one to a missing field,
    // then one to a local field of another structure.
    struct Case {
        unsigned short wStructID;
        std::vector<tagFIELDREF> refs;
    };
    // A reference keyed to a foreign structure, one to a missing field, and one to a local
    // field of another structure.
    const std::vector<Case> cases = {{100, {Ref(1), Ref(1, 5), Ref(2)}},
                                     {100, {Ref(1), Ref(9), Ref(2)}},
                                     {102, {Ref(1), Ref(3, 102), Ref(2)}}};
    for (const Case& k : cases) {
        CIXDict c(d);
        std::vector<tagFIELDREF> in = k.refs;
        const unsigned short wID = k.wStructID;
        EXPECT_EQ(0, c.RegisterStructAndFields(wID, in.data(), 3, 0));
        const tagIXSTRUCTINFO* p = c.FindBuildinStructInfo(wID);
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(3, +p->m_wFieldNum);
        EXPECT_EQ(1, +p->m_pFieldRefs[0].m_wFieldID);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(0, +p->m_pFieldRefs[i].m_wStructID);
            EXPECT_EQ(0, +p->m_pFieldRefs[i].m_wFieldID);
            EXPECT_EQ(0, +p->m_pFieldRefs[i].m_wAliasID);
        }
    }
}

TEST(IXDict, UnallocatableReferenceListLeavesNoStructureBehind) {
    FaultGuard guard;
    CIXDict d;
    AddFields(d, {1, 2});
    AddStruct(d, 10, {1});
    tagFIELDREF refs[] = {Ref(1), Ref(2)};
    rovodivur::alloc_fault::FailAfter(0);
    EXPECT_EQ(0, d.RegisterStructAndFields(11, refs, 2, 0));
    EXPECT_EQ(0, d.RegisterStructAndFields(10, refs, 2, 1));
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(nullptr, d.FindBuildinStructInfo(11));
    EXPECT_EQ((std::vector<unsigned short>{1}), FieldIDs(d, 10));  // kept its old list
}

TEST(IXDict, FieldRegistrationFailureChangesNothing) {
    FaultGuard guard;
    CIXDict d;
    tagFIELDINFO f = TextField(1);
    rovodivur::alloc_fault::FailAfter(0);
    EXPECT_EQ(0, d.RegisterFieldInfos(&f, 1, 0));
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(-1, d.FindBuildinFieldIndex(0, 1));
}

TEST(IXDict, GetStructInfoWithMapCopiesTheBuiltinLayout) {
    CIXDict d;
    std::vector<unsigned short> ids = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    AddFields(d, ids);
    AddStruct(d, 100, ids);
    tagFIELDREF refs[10];
    unsigned short idxs[10];
    unsigned short wNum = 0;
    EXPECT_EQ(0, d.GetStructInfoWithMap(100, 9, refs, idxs, wNum, 0));
    EXPECT_EQ(10, wNum);
    wNum = 0;
    ASSERT_EQ(1, d.GetStructInfoWithMap(100, 10, refs, idxs, wNum, 1));
    ASSERT_EQ(10, wNum);
    for (unsigned short i = 0; i < 10; ++i) {
        EXPECT_EQ(ids[i], +refs[i].m_wFieldID);
        EXPECT_EQ(i, idxs[i]);
    }
    EXPECT_EQ(0, d.GetStructInfoWithMap(102, 10, refs, idxs, wNum, 0));
}

TEST(IXDict, GetStructInfoWithMapReportsNullArrays) {
    ixtest::BoxRecorder boxes;
    CIXDict d;
    AddFields(d, {1});
    AddStruct(d, 10, {1});
    tagFIELDREF refs[1];
    unsigned short idxs[1];
    unsigned short wNum = 0;
    EXPECT_EQ(0, d.GetStructInfoWithMap(10, 1, nullptr, idxs, wNum, 0));
    EXPECT_EQ(0, d.GetStructInfoWithMap(10, 1, refs, nullptr, wNum, 0));
    EXPECT_EQ(0, d.GetStructInfoWithMap(10, 1, nullptr, nullptr, wNum, 0));
    EXPECT_EQ((std::vector<std::string>{"pFieldRefs!=NULL", "pwFieldIdxs!=NULL", "pFieldRefs!=NULL",
                                        "pwFieldIdxs!=NULL"}),
              boxes.VerifiedExpressions());
}

TEST(IXDict, FindAnalogousFieldComparesTheLookNotTheID) {
    CIXDict d;
    tagFIELDINFO fields[] = {TextField(1, "Code").Struct(100), TextField(2, "Name"), TextField(3, "Code")};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 3, 0));
    tagFIELDINFO probe = TextField(900, "CODE").Struct(55);
    EXPECT_EQ(2, d.FindAnalogousBuildinFieldIndex(&probe));  // the local one is skipped
    probe.m_wWidth = 9;
    EXPECT_EQ(-1, d.FindAnalogousBuildinFieldIndex(&probe));
    EXPECT_EQ(-1, d.FindAnalogousBuildinFieldIndex(nullptr));
}

TEST(IXDict, DefragmentKeepsRequestAnswerPairsAndTheirFields) {
    CIXDict d;
    tagFIELDINFO fields[] = {TextField(1), TextField(2), TextField(3), TextField(2).Struct(5), TextField(4)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 5, 0));
    AddStruct(d, 4, {1});
    AddStruct(d, 5, {2});
    AddStruct(d, 6, {3});
    AddStruct(d, 9, {4});  // an answer without its request
    d.Defragment();
    EXPECT_EQ((std::vector<unsigned short>{4, 5}), StructIDs(d));
    // Fields kept by ID alone: the global 2 and the local 2 both stay.
    EXPECT_EQ(0, d.FindBuildinFieldIndex(0, 1));
    EXPECT_EQ(1, d.FindBuildinFieldIndex(0, 2));
    EXPECT_EQ(2, d.FindBuildinFieldIndex(5, 2));
    EXPECT_EQ(-1, d.FindBuildinFieldIndex(0, 3));
    EXPECT_EQ(-1, d.FindBuildinFieldIndex(0, 4));
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(4));
}

TEST(IXDict, ResetDictContentKeepsSettings) {
    CIXDict d(5, 6);
    d.SetCodePage(950, 936);
    d.ModifyExtendAttrib(0, 9);
    AddFields(d, {1});
    AddStruct(d, 10, {1});
    d.ResetDictContent(0);
    EXPECT_EQ(0, d.GetBuildinStructNum());
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(1));
    EXPECT_EQ(5, d.GetVersion());
    EXPECT_EQ(6, d.GetBuildNo());
    EXPECT_EQ(9u, d.GetExtendAttrib());
    EXPECT_EQ(950u, d.GetDataCodePage());
    AddFields(d, {1});  // usable again
}

TEST(IXDict, CopiesAreDeep) {
    CIXDict d(1, 2);
    AddFields(d, {1, 2});
    AddStruct(d, 10, {1, 2});
    CIXDict c(d);
    EXPECT_EQ(1, c.GetVersion());
    // The records are packed: their list pointers are compared by value.
    const tagFIELDREF* pSource = d.FindBuildinStructInfo(10)->m_pFieldRefs;
    const tagFIELDREF* pCopy = c.FindBuildinStructInfo(10)->m_pFieldRefs;
    EXPECT_NE(pSource, pCopy);
    d.ResetDictContent(1);
    EXPECT_EQ((std::vector<unsigned short>{1, 2}), FieldIDs(c, 10));

    CIXDict a;
    AddFields(a, {5});
    a = c;
    EXPECT_EQ((std::vector<unsigned short>{1, 2}), FieldIDs(a, 10));
    EXPECT_EQ(nullptr, a.FindBuildinFieldInfo(5));
    a = a;
    EXPECT_EQ((std::vector<unsigned short>{1, 2}), FieldIDs(a, 10));
}

TEST(IXDict, FailedAssignmentKeepsTheTarget) {
    FaultGuard guard;
    CIXDict src;
    AddFields(src, {1, 2});
    AddStruct(src, 10, {1, 2});
    // Fail every allocation in turn: the target is either the full copy or unchanged.
    for (long n = 0; n < 10; ++n) {
        CIXDict target(7, 7);
        AddFields(target, {9});
        rovodivur::alloc_fault::FailAfter(n, true);
        target = src;
        bool bFailed = rovodivur::alloc_fault::Triggered();
        rovodivur::alloc_fault::Disarm();
        if (bFailed) {
            EXPECT_NE(nullptr, target.FindBuildinFieldInfo(9));
            EXPECT_EQ(7, target.GetVersion());
            EXPECT_EQ(0, target.GetBuildinStructNum());
        } else {
            EXPECT_EQ((std::vector<unsigned short>{1, 2}), FieldIDs(target, 10));
            break;
        }
    }
}

TEST(IXDict, VersionAndBuildFromBuildTimeTexts) {
    std::tm t = {};
    t.tm_year = 2013 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 10;
    t.tm_min = 23;
    t.tm_sec = 45;
    const unsigned long time = static_cast<unsigned long>(std::mktime(&t));
    CIXDict a("Mar 15 2013", "10:23:45");
    EXPECT_EQ(static_cast<unsigned short>(time >> 16), a.GetVersion());
    EXPECT_EQ(static_cast<unsigned short>(time), a.GetBuildNo());
    CIXDict b("2013-03-15 10:23:45");
    EXPECT_EQ(a.GetVersion(), b.GetVersion());
    EXPECT_EQ(a.GetBuildNo(), b.GetBuildNo());
    EXPECT_EQ(4, b.GetDictFormat());
    CIXDict c("2013-03-15  10:23:45");  // not the shape: 0 and 0
    EXPECT_EQ(0, c.GetVersion());
    EXPECT_EQ(0, c.GetBuildNo());
}

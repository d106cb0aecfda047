// The legacy dictionary's indexed lookups answer exactly what a linear search in
// registration order answers (the first record with the ID), after every kind of change,
// duplicates included, and also when the index could not be built.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "IndexTestFiles.h"
#include "KzDict.h"
#include "util/Alloc.h"

namespace {

using index_test::FieldNum;
using index_test::TaggedField;
using index_test::Width;
namespace alloc_fault = rovodivur::alloc_fault;
using IDs = std::vector<unsigned short>;

// Records with IDs first, first + step, ...; every record carries its position as width.
std::vector<tagFIELDINFO> Fields(unsigned short first, int n, int step = 1, int repeatEvery = 0) {
    std::vector<tagFIELDINFO> v;
    // With repeatEvery R, record i takes the ID of record i % R but keeps its own position as
    // width, so two records with one ID can be told apart. Fields(1, 300, 1, 200) gives IDs 1 to
    // 200, then 1 to 100 again with widths 200 to 299. Zero turns repetition off and also keeps
    // the modulo from dividing by zero.
    for (int i = 0; i < n; ++i) {
        int k = repeatEvery ? i % repeatEvery : i;
        v.push_back(TaggedField(static_cast<unsigned short>(first + k * step), i));
    }
    return v;
}

// StructIDs follows the same repeat rule without a step: StructIDs(100, 120, 100) gives 100 to
// 199, then 100 to 119 again.
IDs StructIDs(unsigned short first, int n, int repeatEvery = 0) {
    IDs v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<unsigned short>(first + (repeatEvery ? i % repeatEvery : i)));
    return v;
}

// A dictionary whose lookups are checked against a linear search of its own tables.
class CheckedDict : public CKzDict2 {
public:
    using CKzDict2::CKzDict2;

    // Every ID in the tables, its neighbours and a few never registered.
    void ExpectFirstMatches() const {
        // The fixed probes cover both ends of the 16-bit range and stay in place when the tables
        // are empty.
        std::vector<unsigned short> probe = {0, 1, 65535};
        for (unsigned short i = 0; i < m_wFieldInfoNum; ++i) {
            const unsigned short id = m_pFieldInfos[i].m_wFieldID;  // packed: copied out
            probe.push_back(id);
            // The sum is made as int and cut back to 16 bits, so the neighbour of 65535 is 0. With
            // a step above 1 the neighbour falls in a gap between IDs and has to be answered with
            // null.
            probe.push_back(static_cast<unsigned short>(id + 1));
        }
        for (unsigned short i = 0; i < m_wStructInfoNum; ++i) {
            const unsigned short id = m_pStructInfos[i].m_wStructID;
            probe.push_back(id);
            probe.push_back(static_cast<unsigned short>(id + 1));
        }
        for (unsigned short id : probe) {
            // The pointers are compared, not the contents, because a later record with the same ID
            // would be a wrong answer too. The NoMapping lookups are used so that a loaded mapper
            // cannot replace the record. A failed ASSERT leaves only this method; the calling test
            // goes on.
            ASSERT_EQ(LinearField(id), GetFieldInfoNoMapping(id)) << "field " << id;
            ASSERT_EQ(LinearStruct(id), GetStructInfoNoMapping(id)) << "structure " << id;
        }
    }

private:
    tagFIELDINFO* LinearField(unsigned short id) const {
        for (unsigned short i = 0; i < m_wFieldInfoNum; ++i)
            if (m_pFieldInfos[i].m_wFieldID == id) return &m_pFieldInfos[i];
        return nullptr;
    }
    tagKZSTRUCT_INFO* LinearStruct(unsigned short id) const {
        for (unsigned short i = 0; i < m_wStructInfoNum; ++i)
            if (m_pStructInfos[i].m_wStructID == id) return &m_pStructInfos[i];
        return nullptr;
    }
};

// 300 field records over 200 IDs (the first 100 twice) and 120 structures over 100 IDs.
void FillWithDuplicates(CKzDict& d) {
    // IDs 1 to 100 sit at positions 0 to 99 and again at 200 to 299, while IDs 101 to 200 occur
    // once.
    std::vector<tagFIELDINFO> fields = Fields(1, 300, 1, 200);
    ASSERT_EQ(1, d.RegisterFieldInfo(fields.data(), static_cast<unsigned short>(fields.size())));
    IDs structs = StructIDs(100, 120, 100);
    ASSERT_EQ(1, d.RegisterStruct(structs.data(), static_cast<unsigned short>(structs.size())));
    IDs list = {1, 2, 3, 150};
    // Odd structures 101 to 199 get four fields and even ones 100 to 198 get two, so a field count
    // shows which structure was found. Structures 100 to 119 have a second record further down the
    // table.
    for (unsigned short s = 101; s < 200; s += 2) {
        ASSERT_EQ(1, d.RegisterStructField(s, list.data(), 4));
        ASSERT_EQ(1, d.RegisterStructField(static_cast<unsigned short>(s - 1), list.data(), 2));
    }
}

TEST(KzDictIndex, DuplicatesAnswerTheirFirstRecord) {
    CheckedDict d;
    FillWithDuplicates(d);
    d.ExpectFirstMatches();
    EXPECT_EQ(6, Width(d.GetFieldInfo(7)));      // record 6, not its twin 206
    EXPECT_EQ(199, Width(d.GetFieldInfo(200)));  // only once
    EXPECT_EQ(nullptr, d.GetFieldInfo(201));
    EXPECT_EQ(4, FieldNum(d.GetStructInfo(101)));
}

TEST(KzDictIndex, AppendsOverridesAndReplacementsKeepFirstMatches) {
    CheckedDict d;
    FillWithDuplicates(d);
    // Positions 30 to 39 repeat IDs 1000 to 1009, so the first record of 1000 has width 0 and its
    // twin width 30.
    std::vector<tagFIELDINFO> more = Fields(1000, 40, 1, 30);  // duplicates inside the array
    ASSERT_EQ(1, d.RegisterFieldInfoNonStd(more.data(), 40));
    d.ExpectFirstMatches();
    EXPECT_EQ(0, Width(d.GetFieldInfo(1000)));
    ASSERT_EQ(0, d.RegisterCacheFields(more.data(), 1));  // already registered: nothing added
    d.ExpectFirstMatches();

    tagFIELDINFO over = TaggedField(7, 999);
    ASSERT_EQ(1, d.OverrideFieldInfo(&over, 1));
    d.ExpectFirstMatches();
    EXPECT_EQ(999, Width(d.GetFieldInfo(7)));
    // The records lie in one contiguous table: ID 7 is found at position 6, and 200 records
    // further on is position 206, whose width must still be 206 after the override.
    EXPECT_EQ(206, Width(d.GetFieldInfoNoMapping(7) + 200));  // the twin stays

    // IDs 5000 to 5019, then 5000 to 5009 again.
    IDs extra = StructIDs(5000, 30, 20);
    ASSERT_EQ(1, d.RegisterStructNonStd(extra.data(), 30));
    d.ExpectFirstMatches();
    IDs list = {1000, 1001};
    // Changing field lists must not disturb the structure lookups, and both structures changed
    // here have a twin in the table.
    ASSERT_EQ(1, d.OverrideAnswerStructField(5001, list.data(), 2));
    ASSERT_EQ(1, d.OverrideRequestStructField(5000, list.data(), 1, 1));
    d.ExpectFirstMatches();

    // A replacement below the size worth an index, then one above it again.
    std::vector<tagFIELDINFO> few = Fields(3, 5);
    // RegisterFieldInfo replaces the whole table, so only IDs 3 to 7 remain and an index over the
    // former records would answer wrongly.
    ASSERT_EQ(1, d.RegisterFieldInfo(few.data(), 5));
    d.ExpectFirstMatches();
    // The IDs run 2, 5, 8 up to 1199, then the last 100 records repeat 2 to 299. The step of 3
    // leaves the probed neighbours unregistered.
    std::vector<tagFIELDINFO> many = Fields(2, 500, 3, 400);
    ASSERT_EQ(1, d.RegisterFieldInfo(many.data(), 500));
    // IDs 10 to 59, then 10 to 23 again.
    IDs structs = StructIDs(10, 64, 50);
    ASSERT_EQ(1, d.RegisterStruct(structs.data(), 64));
    d.ExpectFirstMatches();
}

TEST(KzDictIndex, CompressionResetAndCopiesKeepFirstMatches) {
    CheckedDict d;
    FillWithDuplicates(d);
    // The field lists name only 1, 2, 3 and 150. Compression drops fields that no list uses, so
    // 150 has to survive and 151 has to go, and the remaining records move to new positions.
    ASSERT_EQ(1, d.CompressDict());
    d.ExpectFirstMatches();
    EXPECT_NE(nullptr, d.GetFieldInfo(150));
    EXPECT_EQ(nullptr, d.GetFieldInfo(151));

    CheckedDict copy(d);
    copy.ExpectFirstMatches();
    CheckedDict assigned;
    // The target is filled first, so the assignment has to replace tables and indexes that are
    // already in use.
    FillWithDuplicates(assigned);
    assigned = d;
    assigned.ExpectFirstMatches();
    EXPECT_EQ(d.GetStructNum(), assigned.GetStructNum());

    d.ResetContent();
    // With empty tables only 0, 1 and 65535 are probed. Field 1 was registered before the reset,
    // so a stale index would show there; structure 101 needs the separate check below.
    d.ExpectFirstMatches();
    EXPECT_EQ(nullptr, d.GetFieldInfo(1));
    EXPECT_EQ(nullptr, d.GetStructInfo(101));
    copy.ExpectFirstMatches();  // the copy has tables and indexes of its own
    EXPECT_NE(nullptr, copy.GetStructInfo(101));
}

TEST(KzDictIndex, ImagesWithRepeatedStructuresKeepFirstMatches) {
    CheckedDict d;
    FillWithDuplicates(d);
    std::vector<unsigned char> image(1 << 20);
    // The length goes in as the capacity of the buffer and comes back as the size of the image.
    unsigned long len = image.size();
    ASSERT_EQ(1, d.ExportCommon(image.data(), len));
    CheckedDict back;
    ASSERT_EQ(1, back.ImportCommon(image.data(), len));
    back.ExpectFirstMatches();
    EXPECT_EQ(4, FieldNum(back.GetStructInfo(101)));
    // A cut image fails part-way: whatever was read is still answered correctly.
    ASSERT_EQ(0, back.ImportCommon(image.data(), len / 2));
    // The check takes its record counts from the tables themselves, so it need not know how far
    // the import came.
    back.ExpectFirstMatches();
}

TEST(KzDictIndex, XmlImportKeepsFirstMatches) {
    const std::string path =
        index_test::WriteTestFile("dict.xml", index_test::DictXml(300, 250, 40, "F260"));
    CheckedDict d;
    FillWithDuplicates(d);
    ASSERT_EQ(1, d.ImportFromXML(path.c_str()));
    d.ExpectFirstMatches();
    EXPECT_EQ(0, Width(d.GetFieldInfo(1)));
    // FillWithDuplicates gave structure 103 four fields, so a count of two can only come from the
    // imported document.
    EXPECT_EQ(2, FieldNum(d.GetStructInfo(103)));
}

TEST(KzDictIndex, MapperLookupsAnswerTheFirstMappedRecord) {
    CheckedDict d;
    std::vector<tagFIELDINFO> fields = Fields(1, 200);
    ASSERT_EQ(1, d.RegisterFieldInfo(fields.data(), 200));
    IDs structs = StructIDs(100, 60);
    ASSERT_EQ(1, d.RegisterStruct(structs.data(), 60));
    IDs list = {1, 2, 3};
    for (unsigned short s = 101; s < 160; s += 2)
        ASSERT_EQ(1, d.RegisterStructField(s, list.data(), 3));

    // The mapper renames fields 1 to 100 and reorders the odd structures. Fields 101 to 200 and
    // the even structures stay unmapped, so both paths of the lookup are exercised.
    std::string xml = "<FielderMapper><NamesMapper>";
    for (int id = 1; id <= 100; ++id)
        xml += "<Mapper ID=\"" + std::to_string(id) + "\" Name=\"m" + std::to_string(id) +
               "\" Hidden=\"0\"/>";
    xml += "</NamesMapper><OrdersMapper>";
    for (int s = 101; s < 160; s += 2)
        xml += "<Mapper ID=\"" + std::to_string(s) + "\" Seq=\"3,1\"/>";
    xml += "</OrdersMapper></FielderMapper>";
    const std::string path = index_test::WriteTestFile("mapper.xml", xml);
    ASSERT_EQ(1, d.LoadFieldsMapper(path.c_str(), 1));

    auto expectMapped = [](const CKzDict2& dict) {
        for (unsigned short id = 1; id <= 200; ++id) {
            const tagFIELDINFO* p = dict.GetFieldInfo(id);
            ASSERT_NE(nullptr, p);
            if (id <= 100)
                EXPECT_EQ("m" + std::to_string(id), p->m_szDesc);
            else
                EXPECT_EQ(dict.GetFieldInfoNoMapping(id), p);
        }
        for (unsigned short s = 101; s < 160; s += 2) {
            // The listed fields first, then the others in their own order.
            EXPECT_EQ(3, dict.GetFieldNum(s));
            // The own list is 1, 2, 3; the sequence 3,1 brings those two to the front and leaves 2
            // for the end.
            EXPECT_EQ((IDs{3, 1, 2}),
                      (IDs{dict.GetFieldID(s, 0), dict.GetFieldID(s, 1), dict.GetFieldID(s, 2)}));
            EXPECT_EQ(s, static_cast<unsigned short>(dict.GetStructInfo(s)->m_wStructID));
        }
        EXPECT_EQ(dict.GetStructInfoNoMapping(100), dict.GetStructInfo(100));
    };
    expectMapped(d);
    d.ExpectFirstMatches();

    std::vector<unsigned char> image(1 << 20);
    unsigned long len = image.size();
    ASSERT_EQ(1, d.ExportCommon(image.data(), len));
    CheckedDict back;
    ASSERT_EQ(1, back.ImportCommon(image.data(), len));
    // No mapper is loaded into this dictionary, so the mapped answers show that the mapping
    // travelled inside the image.
    expectMapped(back);
    CheckedDict copy(d);
    expectMapped(copy);

    ASSERT_EQ(1, d.LoadFieldsMapper(nullptr, 1));  // emptied: the own records answer
    EXPECT_EQ(d.GetFieldInfoNoMapping(5), d.GetFieldInfo(5));
    EXPECT_EQ(3, d.GetFieldNum(101));
}

// Whichever allocation fails, a registration that succeeds answers every lookup exactly.
TEST(KzDictIndex, AnIndexThatCannotBeBuiltFallsBackToTheLinearSearch) {
    std::vector<tagFIELDINFO> fields = Fields(1, 300, 1, 200);
    IDs structs = StructIDs(100, 120, 100);
    // Run n lets n allocations through and fails the next one. The loop ends with the first run in
    // which no failure was triggered, and the limit of 100 stops it if that never happens.
    for (long n = 0;; ++n) {
        CheckedDict d;
        alloc_fault::FailAfter(n, true);
        alloc_fault::IncludeOptional(true);  // the indexes' memory fails too
        int fieldsOk = d.RegisterFieldInfo(fields.data(), 300);
        int structsOk = d.RegisterStruct(structs.data(), 120);
        const bool triggered = alloc_fault::Triggered();
        // Disarmed before the checks, so that an injected failure cannot reach them.
        alloc_fault::Disarm();
        // Checked even after a failed registration: whatever tables remain have to agree with
        // their lookups.
        d.ExpectFirstMatches();
        if (fieldsOk) {
            EXPECT_EQ(6, Width(d.GetFieldInfo(7)));
        }
        if (structsOk) {
            EXPECT_NE(nullptr, d.GetStructInfo(199));
        }
        if (!triggered) break;
        ASSERT_LT(n, 100);
    }
}

}  // namespace

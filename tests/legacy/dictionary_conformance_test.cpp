// Conformance of the legacy dictionary: versions from date and time texts, request overrides
// and compression, the mapper part of the binary image byte for byte, and the limits and
// attribute rules of the field mapper.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ConformanceSupport.h"

using namespace conformance;
using dict_test::RegistryField;
using dict_test::LocalTime;
using dict_test::OwnList;
using dict_test::ShownList;
using dict_test::StructIDs;
using Bytes = std::vector<unsigned char>;

namespace {

TEST(DictionaryConformance, DateAndTimeConstructorNormalisesAndFails) {
    const struct {
        const char* date;
        const char* time;
        long t;
    } cases[] = {
        {"Foo 1 2000", "1:2:3", LocalTime(2001, 1, 1, 1, 2, 3)},  // month 13: next January
        {"Feb 30 2013", "00:00:00", LocalTime(2013, 3, 2, 0, 0, 0)},
        {"Dec 31 2013", "24:00:00", LocalTime(2014, 1, 1, 0, 0, 0)},
        // Past January 2038 a 32-bit calendar time is still read unsigned, on every platform.
        {"Jun 1 2050", "12:00:00", LocalTime(2050, 6, 1, 12, 0, 0)},
        {"Dec 1 2147483647", "2147483647:0:0", -1},  // beyond what mktime represents
    };
    for (const auto& c : cases) {
        CKzDict2 d(c.date, c.time);
        const unsigned long bits = static_cast<unsigned long>(c.t);
        EXPECT_EQ(static_cast<unsigned short>(bits >> 16), d.GetVersion()) << c.date;
        EXPECT_EQ(static_cast<unsigned short>(bits), d.GetBuildNo()) << c.date;
    }
    CKzDict2 unreadable("", "");  // date 0: year -1900, month -1, day 0
    CKzDict2 same(nullptr, nullptr);
    EXPECT_EQ(unreadable.GetVersion(), same.GetVersion());
    EXPECT_EQ(unreadable.GetBuildNo(), same.GetBuildNo());
    EXPECT_EQ(nullptr, same.GetExtendAttrib(nullptr));
}

class RegistryConformance : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<tagFIELDINFO> f = dict_test::Fields({10, 11, 20, 30, 40});
        ASSERT_EQ(1, m_dict.RegisterFieldInfo(f.data(), static_cast<unsigned short>(f.size())));
    }
    void Structs(const IDs& ids) {
        ASSERT_EQ(1, m_dict.RegisterStruct(ids.data(), static_cast<unsigned short>(ids.size())));
    }
    int List(unsigned short id, const IDs& list) {
        return m_dict.RegisterStructField(id, list.data(),
                                          static_cast<unsigned short>(list.size()));
    }
    IDs FieldIDs() const {
        IDs v;
        for (unsigned short id = 0; id < 100; ++id)
            if (m_dict.GetFieldInfoNoMapping(id)) v.push_back(id);
        return v;
    }

    CKzDict2 m_dict;
};

TEST_F(RegistryConformance, RequestOverrideOfAStructureWithoutList) {
    Structs({100, 101});
    const IDs extra{20, 30};
    for (int bAppend : {0, 1}) {
        Structs({100, 101});
        ASSERT_EQ(1, m_dict.OverrideRequestStructField(100, extra.data(), 2, bAppend));
        EXPECT_EQ(extra, OwnList(m_dict, 100)) << bAppend;
    }
    // The request must be registered; the answer side takes only odd IDs from 3.
    EXPECT_EQ(0, m_dict.OverrideRequestStructField(102, extra.data(), 2, 1));
    EXPECT_EQ(0, m_dict.OverrideAnswerStructField(103, extra.data(), 2));
    EXPECT_EQ(1, m_dict.OverrideAnswerStructField(101, extra.data(), 2));
    EXPECT_EQ(0, m_dict.OverrideAnswerStructField(101, extra.data(), 0));
    EXPECT_EQ(extra, OwnList(m_dict, 101));
}

TEST_F(RegistryConformance, CompressionKeepsPairsByTheirAnswer) {
    // 101 comes before its request; 103's request has no list; 105's answer has none.
    Structs({101, 100, 102, 103, 104, 105, 107});
    ASSERT_EQ(1, List(101, {10}));
    ASSERT_EQ(1, List(100, {11}));
    ASSERT_EQ(1, List(103, {20}));
    ASSERT_EQ(1, List(104, {30}));
    ASSERT_EQ(1, List(107, {40}));
    ASSERT_EQ(1, m_dict.CompressDict());
    EXPECT_EQ((IDs{101, 100, 102, 103}), StructIDs(m_dict));
    EXPECT_EQ((IDs{10, 11, 20}), FieldIDs());
    EXPECT_EQ((IDs{11}), OwnList(m_dict, 100));
    EXPECT_EQ(0, m_dict.GetFieldNum(102));
}

TEST_F(RegistryConformance, CompressionKeepsEveryRecordOfAUsedID) {
    // Duplicates inside one registration are not detected; all of them count as used.
    std::vector<tagFIELDINFO> f = dict_test::Fields({10, 11, 10});
    std::strcpy(f[2].m_szDesc, "second");
    ASSERT_EQ(1, m_dict.RegisterFieldInfo(f.data(), 3));
    Structs({100, 101});
    ASSERT_EQ(1, List(100, {10}));
    ASSERT_EQ(1, List(101, {10}));
    ASSERT_EQ(1, m_dict.CompressDict());
    unsigned long used = 0;
    Bytes image(256);
    ASSERT_EQ(1, m_dict.ExportCommonSafe(image.data(), image.size(), used));
    EXPECT_EQ(2, image[0] | image[1] << 8);  // both records of field 10, field 11 dropped
    EXPECT_STREQ("f10", m_dict.GetFieldInfo(10)->m_szDesc);
}

// The 35 bytes of a field record as an image holds them.
Bytes Record(const tagFIELDINFO& f) {
    Bytes b = {static_cast<unsigned char>(f.m_wFieldID & 0xFF),
               static_cast<unsigned char>(f.m_wFieldID >> 8),
               f.m_cType,
               f.m_cAlign,
               static_cast<unsigned char>(f.m_wWidth & 0xFF),
               static_cast<unsigned char>(f.m_wWidth >> 8)};
    b.insert(b.end(), f.m_szDesc, f.m_szDesc + sizeof f.m_szDesc);
    b.insert(b.end(), {f.m_cHidden, f.m_cCache, 0, 0, 0, 0, 0, 0});
    return b;
}

void Append16(Bytes& b, std::initializer_list<unsigned short> values) {
    for (unsigned short v : values) {
        b.push_back(static_cast<unsigned char>(v & 0xFF));
        b.push_back(static_cast<unsigned char>(v >> 8));
    }
}

TEST(DictionaryConformance, MapperPartOfTheImageIsByteExact) {
    CKzDict2 d(0x0102, 0x0304);
    const tagFIELDINFO fields[] = {RegistryField(1, "a"), RegistryField(2, "b")};
    const unsigned short s = 10;
    const IDs list{1, 2};
    ASSERT_EQ(1, d.RegisterFieldInfo(fields, 2));
    ASSERT_EQ(1, d.RegisterStruct(&s, 1));
    ASSERT_EQ(1, d.RegisterStructField(10, list.data(), 2));
    ASSERT_EQ(1, d.LoadFieldsMapper(
                     dict_test::WriteFile("mapper.xml",
                                          "<FielderMapper><NamesMapper><Mapper ID='2' Name='x'/>"
                                          "</NamesMapper><OrdersMapper><Mapper ID='10' Seq='2'/>"
                                          "</OrdersMapper></FielderMapper>")
                         .c_str(),
                     1));
    Bytes image(512);
    unsigned long used = 0;
    ASSERT_EQ(1, d.ExportCommonAndGetUsed(image.data(), image.size(), used));
    image.resize(used);
    unsigned long dictLen = 0;
    Bytes part(512);
    ASSERT_EQ(1, d.ExportCommonSafe(part.data(), part.size(), dictLen));

    Bytes expected;
    Append16(expected, {0x0102, 0x0304, 0, 0});  // version, build, reserved word
    Append16(expected, {1});                     // one mapped record: field 2 captioned x
    tagFIELDINFO mapped = fields[1];
    std::memset(mapped.m_szDesc, 0, sizeof mapped.m_szDesc);
    mapped.m_szDesc[0] = 'x';
    const Bytes record = Record(mapped);
    expected.insert(expected.end(), record.begin(), record.end());
    Append16(expected, {1, 2, 10, 2, 1, 1, 0});  // one structure: count, ID, IDs, index map
    EXPECT_EQ(expected, Bytes(image.begin() + dictLen, image.end()));
}

TEST(DictionaryConformance, ImageImportsStartFromZeroIdentity) {
    CKzDict2 d(5, 6);
    unsigned long used = 9;
    const Bytes bad = {1, 0};  // one field record announced, none there
    EXPECT_EQ(0,
              d.ImportCommonAndGetUsed(const_cast<unsigned char*>(bad.data()), bad.size(), used));
    EXPECT_EQ(0, d.GetVersion());
    EXPECT_EQ(0, d.GetBuildNo());
    EXPECT_EQ(0u, used);
    // The dictionary part alone replaces the tables and leaves the identity.
    CKzDict2 e(5, 6);
    const Bytes empty = {0, 0, 0, 0};
    ASSERT_EQ(1, e.ImportCommonSafe(const_cast<unsigned char*>(empty.data()), empty.size(), used));
    EXPECT_EQ(4u, used);
    EXPECT_EQ(5, e.GetVersion());
}

class MapperConformance : public ::testing::Test {
protected:
    // Structure 11 lists 100 and 101; field 101 is hidden.
    void SetUp() override {
        const tagFIELDINFO fields[] = {RegistryField(100, "code").Type(1), RegistryField(101, "qty").Type(2).Hidden(1)};
        const unsigned short s = 11;
        const IDs list{100, 101};
        ASSERT_EQ(1, m_dict.RegisterFieldInfo(fields, 2));
        ASSERT_EQ(1, m_dict.RegisterStruct(&s, 1));
        ASSERT_EQ(1, m_dict.RegisterStructField(11, list.data(), 2));
    }
    int Load(const std::string& names, const std::string& orders) {
        return m_dict.LoadFieldsMapper(
            dict_test::WriteFile("mapper.xml", "<FielderMapper><NamesMapper>" + names +
                                                   "</NamesMapper><OrdersMapper>" + orders +
                                                   "</OrdersMapper></FielderMapper>")
                .c_str(),
            1);
    }

    CKzDict2 m_dict;
};

TEST_F(MapperConformance, AtMost512RenamesAreRemembered) {
    std::string names;
    for (int i = 0; i < 513; ++i)
        names += "<Mapper ID='" + std::to_string(1000 + i) + "' As='100'/>";
    for (const char* seq : {"1511", "1512"}) {
        ASSERT_EQ(1, Load(names, std::string("<Mapper ID='11' Seq='") + seq + "'/>"));
        // Every entry has its record; only the first 512 renames stand for their base.
        EXPECT_NE(nullptr, m_dict.GetFieldInfo(1512));
        const IDs shown = ShownList(m_dict, 11);
        EXPECT_EQ(std::string(seq) == "1511" ? (IDs{1511, 101}) : (IDs{100, 101}), shown) << seq;
    }
}

TEST_F(MapperConformance, NamesEntriesStartFromTheirBase) {
    ASSERT_EQ(1, Load("<Mapper ID='101' As='0' Hidden='0' Name='abcdefghijklmnopqrstuvwxyz'/>"
                      "<Mapper ID='100' Hidden='300'/><Mapper ID='100' Name='second'/>",
                      ""));
    const tagFIELDINFO* qty = m_dict.GetFieldInfo(101);
    ASSERT_NE(nullptr, qty);
    EXPECT_STREQ("abcdefghijklmnopqrst", qty->m_szDesc);
    EXPECT_EQ(0, qty->m_cHidden);
    EXPECT_EQ(2, qty->m_cType);
    const tagFIELDINFO* code = m_dict.GetFieldInfo(100);
    EXPECT_STREQ("code", code->m_szDesc);  // the first record of an ID wins
    EXPECT_EQ(44, code->m_cHidden);        // 300 cut to 8 bits
    EXPECT_EQ(1, m_dict.GetFieldInfoNoMapping(101)->m_cHidden);
}

TEST_F(MapperConformance, AStructureWithoutListMapsToAnEmptyView) {
    const unsigned short s = 12;
    ASSERT_EQ(1, m_dict.RegisterStructNonStd(&s, 1));
    ASSERT_EQ(1, Load("", "<Mapper ID='12' Seq='100'/>"));
    ASSERT_NE(nullptr, m_dict.GetStructInfo(12));
    EXPECT_NE(m_dict.GetStructInfoNoMapping(12), m_dict.GetStructInfo(12));
    EXPECT_EQ(0, m_dict.GetFieldNum(12));
    EXPECT_EQ(0, m_dict.GetFieldID(12, 0));
}

TEST_F(MapperConformance, SeqItemsAreReadWithAtol) {
    const struct {
        const char* seq;
        const char* hideOther;
        IDs shown;
        IDs indexes;
    } cases[] = {
        {"  101abc,100", nullptr, {101, 100}, {1, 0}},
        {"x,,101", nullptr, {101, 100}, {1, 0}},
        {"100", "1", {100, 101}, {0, 1}},   // 101 stays: it is hidden
        {"", "65536", {100, 101}, {0, 1}},  // HideOther cut to 16 bits: 0
        {"101;100", nullptr, {101, 100}, {1, 0}},
    };
    for (const auto& c : cases) {
        std::string entry = std::string("<Mapper ID='11' Seq='") + c.seq + "'";
        if (c.hideOther) entry += std::string(" HideOther='") + c.hideOther + "'";
        ASSERT_EQ(1, Load("", entry + "/>"));
        EXPECT_EQ(c.shown, ShownList(m_dict, 11)) << c.seq;
        for (unsigned short i = 0; i < c.indexes.size(); ++i) {
            unsigned short index = i;
            m_dict.MappingFieldIndex(11, index);
            EXPECT_EQ(c.indexes[i], index) << c.seq << " #" << i;
        }
    }
}

}  // namespace

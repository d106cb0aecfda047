// The binary image of a legacy dictionary: byte layout, round trips, code pages, and short
// or hostile images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DictTestSupport.h"
#include "KzDict.h"

using dict_test::ExamplePath;
using dict_test::OwnList;
using dict_test::ShownList;
using dict_test::StructIDs;
using Bytes = std::vector<unsigned char>;
using IDs = std::vector<unsigned short>;

namespace {

// "证券代码" in GBK and its traditional form "證券代碼" in Big5.
const char kGbkCaption[] = "\xD6\xA4\xC8\xAF\xB4\xFA\xC2\xEB";
const char kBig5Caption[] = "\xC3\xD2\xA8\xE9\xA5\x4E\xBD\x58";

Bytes Export(const CKzDict2& d) {
    Bytes buf(1 << 16);
    unsigned long used = 99;
    EXPECT_EQ(1, d.ExportCommonAndGetUsed(buf.data(), buf.size(), used));
    buf.resize(used);
    return buf;
}

int Import(CKzDict2& d, Bytes image, unsigned long& used) {
    return d.ImportCommonAndGetUsed(image.empty() ? nullptr : image.data(), image.size(), used);
}

// One field 0x0102 and structure 10 listing it; version 0x0A0B, build 0x0C0D.
class SmallImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        tagFIELDINFO f = dict_test::RegistryField(0x0102, "ab").Type(3).Hidden(1);
        f.m_cAlign = 4;
        f.m_wWidth = 0x0506;
        unsigned short s = 10;
        ASSERT_EQ(1, m_dict.RegisterFieldInfo(&f, 1));
        ASSERT_EQ(1, m_dict.RegisterStruct(&s, 1));
        ASSERT_EQ(1, m_dict.RegisterStructField(10, &f.m_wFieldID, 1));
    }
    static Bytes Expected() {
        Bytes b = {0x01, 0x00, 0x02, 0x01, 0x03, 0x04, 0x06, 0x05, 'a', 'b'};
        b.resize(b.size() + 19, 0);
        Bytes tail = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // hidden..reserved
                      0x01, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x02, 0x01,  // S, N, ID, field
                      0x0B, 0x0A, 0x0D, 0x0C, 0x00, 0x00, 0x00, 0x00,  // version, build, rsv
                      0x00, 0x00, 0x00, 0x00};                         // empty mapper
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    }
    CKzDict2 m_dict{0x0A0B, 0x0C0D};
};

TEST(KzDictImage, EmptyDictionaryIsSixteenBytes) {
    CKzDict2 d(0x0201, 0x0403);
    Bytes expected = {0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, Export(d));
    unsigned char buf[16];
    unsigned long len = 15;
    EXPECT_EQ(0, d.ExportCommon(buf, len));
    EXPECT_EQ(15u, len);
    len = sizeof(buf);
    EXPECT_EQ(1, d.ExportCommon(buf, len));
    EXPECT_EQ(16u, len);
    unsigned long used = 5;
    EXPECT_EQ(0, d.ExportCommonAndGetUsed(nullptr, 16, used));
    EXPECT_EQ(0u, used);
}

TEST_F(SmallImageTest, ImageIsByteExact) {
    EXPECT_EQ(Expected(), Export(m_dict));
    unsigned long used;
    Bytes part(64);
    ASSERT_EQ(1, m_dict.ExportCommonSafe(part.data(), part.size(), used));
    EXPECT_EQ(Expected().size() - 12, used);
}

TEST_F(SmallImageTest, ExportIntoEveryShorterBufferFails) {
    Bytes full = Expected();
    for (std::size_t n = 0; n < full.size(); ++n) {
        Bytes buf(n + 1);
        unsigned long used = 7;
        EXPECT_EQ(0, m_dict.ExportCommonAndGetUsed(buf.data(), n, used)) << n;
        EXPECT_EQ(0u, used);
    }
}

TEST_F(SmallImageTest, EveryTruncationFailsOrStopsAtAPartBoundary) {
    Bytes full = Expected();
    const std::size_t dictLen = full.size() - 12;
    for (std::size_t n = 0; n <= full.size(); ++n) {
        CKzDict2 d;
        unsigned long used = 7;
        int result = Import(d, Bytes(full.begin(), full.begin() + n), used);
        if (n < dictLen || (n >= dictLen + 8 && n < full.size())) {
            EXPECT_EQ(0, result) << n;
            EXPECT_EQ(0u, used) << n;
            continue;
        }
        ASSERT_EQ(1, result) << n;
        std::size_t expectedUsed = n == full.size()  ? n
                                   : n < dictLen + 2 ? dictLen
                                   : n < dictLen + 4 ? dictLen + 2
                                                     : dictLen + 4;
        EXPECT_EQ(expectedUsed, used) << n;
        EXPECT_EQ(n >= dictLen + 2 ? 0x0A0B : 0, d.GetVersion()) << n;
        EXPECT_EQ(n >= dictLen + 4 ? 0x0C0D : 0, d.GetBuildNo()) << n;
        EXPECT_EQ((IDs{0x0102}), OwnList(d, 10));
    }
}

TEST(KzDictImage, FourZeroBytesAreAnEmptyDictionaryPart) {
    CKzDict2 d(4, 5);
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    ASSERT_EQ(1, d.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    unsigned long used;
    ASSERT_EQ(1, Import(d, Bytes(4, 0), used));
    EXPECT_EQ(4u, used);
    EXPECT_EQ(0, d.GetVersion());
    EXPECT_EQ(0, d.GetStructNum());
    EXPECT_EQ(nullptr, d.GetFieldInfoNoMapping(101));
    EXPECT_NE(nullptr, d.GetFieldInfo(101));  // the mapper part was not in the image
}

TEST(KzDictImage, RoundTripKeepsEverything) {
    CKzDict2 d;
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    ASSERT_EQ(1, d.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    Bytes image = Export(d);
    // Give the reserved word (behind the dictionary part, version and build) a value: it
    // travels unchanged.
    unsigned long dictLen;
    Bytes part(image.size());
    ASSERT_EQ(1, d.ExportCommonSafe(part.data(), part.size(), dictLen));
    image[dictLen + 4] = 0x44;
    image[dictLen + 7] = 0x11;
    CKzDict2 back;
    unsigned long used;
    ASSERT_EQ(1, Import(back, image, used));
    EXPECT_EQ(image.size(), used);
    EXPECT_EQ(image, Export(back));
    EXPECT_EQ(d.GetVersion(), back.GetVersion());
    EXPECT_EQ(d.GetBuildNo(), back.GetBuildNo());
    EXPECT_EQ(StructIDs(d), StructIDs(back));
    for (unsigned short id : StructIDs(d)) {
        EXPECT_EQ(OwnList(d, id), OwnList(back, id));
        EXPECT_EQ(ShownList(d, id), ShownList(back, id));
        for (unsigned short i = 0; i < d.GetFieldNum(id); ++i) {
            unsigned short a = i, b = i;
            d.MappingFieldIndex(id, a);
            back.MappingFieldIndex(id, b);
            EXPECT_EQ(a, b);
        }
    }
    for (unsigned short id : {100, 101})
        EXPECT_EQ(0, std::memcmp(d.GetFieldInfo(id), back.GetFieldInfo(id), sizeof(tagFIELDINFO)));
    EXPECT_STREQ("amount", back.GetFieldInfo(101)->m_szDesc);
}

TEST(KzDictImage, SampleSessionRoundTrips) {
    CKzDict2 d;
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("trading_session.xml").c_str()));
    Bytes image = Export(d);
    CKzDict2 back;
    unsigned long used;
    ASSERT_EQ(1, Import(back, image, used));
    EXPECT_EQ(image.size(), used);
    EXPECT_EQ(image, Export(back));
    EXPECT_EQ(StructIDs(d), StructIDs(back));
    EXPECT_EQ(OwnList(d, 109), OwnList(back, 109));
    EXPECT_EQ(0x020A, back.GetVersion());
}

TEST(KzDictImage, ImportedMapperIsEnabled) {
    CKzDict2 d;
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    ASSERT_EQ(1, d.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 0));
    CKzDict2 back;
    unsigned long used;
    ASSERT_EQ(1, Import(back, Export(d), used));
    EXPECT_STREQ("quantity", d.GetFieldInfo(101)->m_szDesc);
    EXPECT_STREQ("amount", back.GetFieldInfo(101)->m_szDesc);
    EXPECT_EQ((IDs{101, 100}), ShownList(back, 11));
}

TEST(KzDictImage, CaptionsTravelInTheDataCodePage) {
    CKzDict2 d;
    d.SetCodePage(950, 936);
    tagFIELDINFO f = dict_test::RegistryField(7, kGbkCaption);
    ASSERT_EQ(1, d.RegisterFieldInfo(&f, 1));
    Bytes image = Export(d);
    EXPECT_EQ(0, std::memcmp(image.data() + 2 + 6, kBig5Caption, sizeof(kBig5Caption)));
    EXPECT_STREQ(kGbkCaption, d.GetFieldInfo(7)->m_szDesc);  // memory keeps the user form

    CKzDict2 back;
    back.SetCodePage(950, 936);
    unsigned long used;
    ASSERT_EQ(1, Import(back, image, used));
    EXPECT_STREQ(kGbkCaption, back.GetFieldInfo(7)->m_szDesc);

    CKzDict2 plain;
    ASSERT_EQ(1, Import(plain, image, used));
    EXPECT_STREQ(kBig5Caption, plain.GetFieldInfo(7)->m_szDesc);
    EXPECT_EQ(image, Export(plain));
}

TEST(KzDictImage, MapperCaptionsTravelInTheDataCodePage) {
    CKzDict2 d;
    d.SetCodePage(936, 950);
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    std::string mapper = std::string("<FielderMapper><NamesMapper><Mapper ID='100' Name='") +
                         kBig5Caption + "'/></NamesMapper></FielderMapper>";
    ASSERT_EQ(1, d.LoadFieldsMapper(dict_test::WriteFile("image_mapper.xml", mapper).c_str(), 1));
    Bytes image = Export(d);
    Bytes gbk(kGbkCaption, kGbkCaption + sizeof(kGbkCaption));
    EXPECT_NE(std::search(image.begin(), image.end(), gbk.begin(), gbk.end()), image.end());
    CKzDict2 back;
    back.SetCodePage(936, 950);
    unsigned long used;
    ASSERT_EQ(1, Import(back, image, used));
    EXPECT_STREQ(kBig5Caption, back.GetFieldInfo(100)->m_szDesc);
}

TEST(KzDictImage, HostileCountsFail) {
    const Bytes bad[] = {
        {0xFF, 0xFF, 0, 0},                                      // 65535 field records in 2 bytes
        {0, 0, 0xFF, 0xFF, 0, 0},                                // 65535 structures
        {0, 0, 1, 0, 0xFF, 0xFF, 10, 0, 1, 0},                   // a structure claiming 65535 IDs
        {0, 0, 1, 0, 3, 0},                                      // a structure entry cut short
        {0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0},  // mapper: 65535 records
        {0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 11, 0, 1, 0, 1, 0},
    };
    for (const Bytes& b : bad) {
        CKzDict2 d;
        unsigned long used = 3;
        EXPECT_EQ(0, Import(d, b, used));
        EXPECT_EQ(0u, used);
        EXPECT_EQ(nullptr, d.GetStructInfo(10));
    }
    CKzDict2 d;
    unsigned long used;
    EXPECT_EQ(0, Import(d, Bytes(), used));
    EXPECT_EQ(0, d.ImportCommonSafe(nullptr, 4, used));
    EXPECT_EQ(0, d.ImportCommon(nullptr, 4));
}

TEST(KzDictImage, ImageEndingAfterTheReservedWordFails) {
    CKzDict2 d;
    unsigned long used;
    EXPECT_EQ(0, Import(d, Bytes{0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0}, used));
    EXPECT_EQ(1, Import(d, Bytes{0, 0, 0, 0, 1, 0, 2, 0}, used));
    EXPECT_EQ(8u, used);
    EXPECT_EQ(1, d.GetVersion());
    EXPECT_EQ(2, d.GetBuildNo());
}

TEST(KzDictImage, DuplicateStructureIDsAreTakenAsTheyStand) {
    CKzDict2 d;
    unsigned long used;
    ASSERT_EQ(1, Import(d, Bytes{0, 0, 2, 0, 1, 0, 10, 0, 9, 0, 0, 0, 10, 0}, used));
    EXPECT_EQ((IDs{10, 10}), StructIDs(d));
    EXPECT_EQ((IDs{9}), OwnList(d, 10));  // the first record wins; field 9 is not registered
}

TEST_F(SmallImageTest, CorruptedImagesImportOrFailCleanly) {
    ASSERT_EQ(1,
              m_dict.LoadFieldsMapper(
                  dict_test::WriteFile(
                      "small_mapper.xml",
                      "<FielderMapper><NamesMapper><Mapper ID='5' As='258' Name='x'/></NamesMapper>"
                      "<OrdersMapper><Mapper ID='10' Seq='5'/></OrdersMapper></FielderMapper>")
                      .c_str(),
                  1));
    Bytes full = Export(m_dict);
    for (std::size_t i = 0; i < full.size(); ++i) {
        for (unsigned char v : {0x00, 0x01, 0x7F, 0xFF}) {
            Bytes b = full;
            b[i] = v;
            CKzDict2 d;
            unsigned long used;
            if (Import(d, b, used)) {
                EXPECT_LE(used, b.size());
                Export(d);
                for (unsigned short k = 0; k < d.GetFieldNum(10); ++k)
                    d.GetFieldInfo(d.GetFieldID(10, k));
            }
        }
    }
}

}  // namespace

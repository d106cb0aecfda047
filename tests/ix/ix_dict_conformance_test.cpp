// Conformance of the IX dictionary beyond its own tests: build-time texts that have no 32-bit
// calendar time, the mapped layout that does not fit, version 0 images of structure-local
// fields, and the mapper section of the image byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "ROVodiVur.h"
#include "ix_test_support.h"

using ixtest::TextField;
using ixtest::Ref;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes RecordBytes(const tagFIELDINFO& f) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&f);
    return Bytes(p, p + sizeof(f));
}

// Opens the mapper's tables to the tests.
class MapperDict : public CIXDict {
public:
    using CIXDict::AppendMappedFieldInfo;
    using CIXDict::AppendMappedStructInfo;
    void AddRule(const tagIXREMAPSTRUCT& rule, unsigned short wOrderID, const tagFIELDINFO& ext) {
        m_aRemapStructs.Append(rule);
        m_awOrderFieldIDs.Append(wOrderID);
        m_aExtensibleFields.Append(ext);
    }
    void SetActive(int b) { m_bMapperActive = b; }
    long RuleCount() const { return m_aRemapStructs.GetCount(); }
};

}  // namespace

// A dictionary made in code carries the 32-bit calendar time of its build; a text that gives
// no such time (an unreadable one reads as the date 0) yields version and build 0xFFFF.
TEST(IXDictConformance, BuildTimeWithoutA32BitCalendarTimeGivesAllOnes) {
    const struct {
        const char* pszDate;
        const char* pszTime;
    } dateAndTime[] = {{"", ""},
                       {"not a date", "nor a time"},
                       {nullptr, nullptr},
                       {"Jan 1 1960", "00:00:00"},
                       {"Jan 1 2107", "00:00:00"}};
    for (const auto& c : dateAndTime) {
        CIXDict d(c.pszDate, c.pszTime);
        EXPECT_EQ(0xFFFF, d.GetVersion()) << (c.pszDate ? c.pszDate : "null");
        EXPECT_EQ(0xFFFF, d.GetBuildNo()) << (c.pszDate ? c.pszDate : "null");
    }
    // After January 2038 the time still has 32 bits, read unsigned.
    std::tm t = {};
    t.tm_year = 2040 - 1900;
    t.tm_mday = 1;
    const unsigned long dwTime = static_cast<unsigned long>(std::mktime(&t));
    CIXDict late("Jan 1 2040", "00:00:00");
    EXPECT_EQ(static_cast<unsigned short>(dwTime >> 16), late.GetVersion());
    EXPECT_EQ(static_cast<unsigned short>(dwTime), late.GetBuildNo());
    EXPECT_NE(0xFFFF, late.GetVersion());

    const struct {
        const char* pszDateTime;
        unsigned short wExpected;
    } oneText[] = {{"1960-01-01 00:00:00", 0xFFFF},
                   {"2107-01-01 00:00:00", 0xFFFF},
                   {"not a date", 0},
                   {"", 0}};
    for (const auto& c : oneText) {
        CIXDict d(c.pszDateTime);
        EXPECT_EQ(c.wExpected, d.GetVersion()) << c.pszDateTime;
        EXPECT_EQ(c.wExpected, d.GetBuildNo()) << c.pszDateTime;
    }
}

// A mapped structure longer than the caller's room is passed over for the built-in one.
TEST(IXDictConformance, MappedLayoutThatDoesNotFitFallsBackToTheBuiltinOne) {
    MapperDict d;
    tagFIELDINFO fields[] = {TextField(100), TextField(101), TextField(102)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 3, 0));
    tagFIELDREF refs[] = {Ref(100), Ref(101)};
    ASSERT_EQ(1, d.RegisterStructAndFields(11, refs, 2, 0));
    unsigned short ids[] = {102, 101, 100};
    unsigned short idxs[] = {0, 1, 0};
    d.AppendMappedStructInfo(11, ids, idxs, 3);
    d.SetActive(1);

    tagFIELDREF out[3] = {};
    unsigned short outIdx[3] = {9, 9, 9};
    unsigned short wNum = 0;
    ASSERT_EQ(1, d.GetStructInfoWithMap(11, 2, out, outIdx, wNum, 1));
    EXPECT_EQ(2, wNum);
    EXPECT_EQ(100, +out[0].m_wFieldID);
    EXPECT_EQ(101, +out[1].m_wFieldID);
    EXPECT_EQ(0, outIdx[0]);
    EXPECT_EQ(1, outIdx[1]);
    ASSERT_EQ(1, d.GetStructInfoWithMap(11, 3, out, outIdx, wNum, 1));
    EXPECT_EQ(3, wNum);
    EXPECT_EQ(102, +out[0].m_wFieldID);
}

// Version 0 knows no structure-local fields: one whose ID is free is written as global (in
// the version 0 structure form, bare field IDs), one whose ID is taken is left out.
TEST(IXDictConformance, VersionZeroImageWritesFreeLocalFieldsAsGlobalOnes) {
    CIXDict d(0x0132, 20);
    tagFIELDINFO fields[] = {TextField(100, "code"), TextField(100, "code").Struct(10),
                             TextField(200, "code").Struct(10)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 3, 0));
    tagFIELDREF refs[] = {Ref(100), Ref(200, 10)};
    ASSERT_EQ(1, d.RegisterStructAndFields(10, refs, 2, 0));

    unsigned char buf[512];
    unsigned long dwUsed = 0;
    ASSERT_EQ(1, d.ExportToBuf(buf, sizeof(buf), 0, 0, dwUsed));
    const Bytes expected = Cat({{0x02, 0x00},
                                RecordBytes(TextField(100, "code")),
                                RecordBytes(TextField(200, "code")),
                                {0x01, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x64, 0x00, 0xC8, 0x00},
                                {0x32, 0x01, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00},
                                {0x00, 0x00, 0x00, 0x00},
                                Bytes(32, 0)});
    EXPECT_EQ(expected, Bytes(buf, buf + dwUsed));

    CIXDict back;
    ASSERT_EQ(1, back.ImportFromBuf(buf, dwUsed, 1, 0));
    EXPECT_EQ(0, back.GetDictFormat());
    EXPECT_NE(nullptr, back.FindBuildinFieldInfo(0, 200));
    const tagIXSTRUCTINFO* s = back.FindBuildinStructInfo(10);
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(2, +s->m_wFieldNum);
    EXPECT_EQ(0, +s->m_pFieldRefs[1].m_wStructID);  // rebuilt as (0, field ID, 0)
    EXPECT_EQ(200, +s->m_pFieldRefs[1].m_wFieldID);
}

// The mapper section: mapped fields, mapped structures (reference count, structure ID, the
// field IDs, then the relocation indexes) and, from version 3 on, the three remap tables
// with their u32 counts and the 19-byte rules.
TEST(IXDictConformance, MapperSectionByteForByte) {
    MapperDict d;
    tagFIELDINFO code = TextField(100, "code");
    ASSERT_EQ(1, d.RegisterFieldInfos(&code, 1, 0));
    tagFIELDINFO mapped = TextField(900, "m");
    d.AppendMappedFieldInfo(&mapped);
    unsigned short ids[] = {900, 100};
    unsigned short idxs[] = {1, 0};
    d.AppendMappedStructInfo(10, ids, idxs, 2);
    const tagIXREMAPSTRUCT rule = {10, 0, 1, 0, 1, 1};
    const tagFIELDINFO ext = TextField(100, "x").Type(2).Align(2).Width(12);
    d.AddRule(rule, 100, ext);

    const Bytes head = Cat({{0x01, 0x00}, RecordBytes(code), {0x00, 0x00}});
    const Bytes trailer = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const Bytes mappedPart = Cat({{0x01, 0x00},
                                  RecordBytes(mapped),
                                  {0x01, 0x00, 0x02, 0x00, 0x0A, 0x00},
                                  {0x84, 0x03, 0x64, 0x00},
                                  {0x01, 0x00, 0x00, 0x00}});
    const Bytes remapPart = Cat({{0x01, 0x00, 0x00, 0x00},
                                 {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01},
                                 {0x01, 0x00, 0x00, 0x00, 0x64, 0x00},
                                 {0x01, 0x00, 0x00, 0x00},
                                 RecordBytes(ext)});
    const struct {
        unsigned short wFormat;
        Bytes image;
    } cases[] = {
        {4, Cat({{0x04, 0x00}, head, trailer, mappedPart, remapPart, Bytes(32, 0)})},
        {2,
         Cat({{0x02, 0x00}, {0x01, 0x00}, RecordBytes(code), trailer, mappedPart, Bytes(32, 0)})},
    };
    for (const auto& c : cases) {
        unsigned char buf[512];
        unsigned long dwUsed = 0;
        ASSERT_EQ(1, d.ExportToBuf(buf, sizeof(buf), c.wFormat, 0, dwUsed)) << c.wFormat;
        EXPECT_EQ(c.image, Bytes(buf, buf + dwUsed)) << c.wFormat;

        MapperDict back;
        ASSERT_EQ(1, back.ImportFromBuf(buf, dwUsed, 0, 0)) << c.wFormat;
        EXPECT_STREQ("m", back.GetFieldInfoWithMap(0, 900, 1)->m_szDesc);
        tagFIELDREF out[2];
        unsigned short outIdx[2];
        unsigned short wNum = 0;
        ASSERT_EQ(1, back.GetStructInfoWithMap(10, 2, out, outIdx, wNum, 1));
        EXPECT_EQ(900, +out[0].m_wFieldID);
        EXPECT_EQ(1, outIdx[0]);
        EXPECT_EQ(c.wFormat >= 3 ? 1 : 0, back.RuleCount());
    }
}

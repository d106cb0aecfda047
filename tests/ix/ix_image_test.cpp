// The IX dictionary image: the layouts of versions 0 to 4 byte for byte, round trips with a
// mapper, truncation and hostile counts, code-page conversion of descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ROVodiVur.h"
#include "codecs/CodePage.h"
#include "ix_test_support.h"
#include "util/Alloc.h"

using ixtest::TextField;
using ixtest::Ref;

namespace {

using Bytes = std::vector<unsigned char>;

// Gives the tests write access to the mapper tables, so an image with a filled mapper section can
// be built without loading a mapper file. The count accessors then show what an import stored,
// emptied or kept.
class ImageDict : public CIXDict {
public:
    using CIXDict::AppendMappedFieldInfo;
    using CIXDict::AppendMappedStructInfo;
    using CIXDict::CIXDict;
    int Active() const { return m_bMapperActive; }
    long MappedFieldCount() const { return m_aMappedFields.GetCount(); }
    long MappedStructCount() const { return m_aMappedStructs.GetCount(); }
    long RuleCount() const { return m_aRemapStructs.GetCount(); }
    long OrderCount() const { return m_awOrderFieldIDs.GetCount(); }
    long ExtCount() const { return m_aExtensibleFields.GetCount(); }
    const unsigned char* Reserved() const { return m_byReserved; }
    void SetReserved(unsigned char c) { std::memset(m_byReserved, c, sizeof(m_byReserved)); }
    // Appends one rule that owns exactly one order entry and one extensible field. The rule refers
    // to both by start index into shared arrays, not by pointer. The last 1 makes the rule drop
    // the fields it doesn't list.
    void AddRule(unsigned short wStructID, unsigned short wOrderID, const tagFIELDINFO& ext) {
        tagIXREMAPSTRUCT rule = {
            wStructID, static_cast<unsigned int>(m_awOrderFieldIDs.GetCount()),
            1,         static_cast<unsigned int>(m_aExtensibleFields.GetCount()),
            1,         1};
        // The initializer above took both start indices from the counts before anything was
        // appended. They are therefore the slots the next two appends fill; appending the order or
        // the field first would leave the rule pointing one entry too far.
        m_aRemapStructs.Append(rule);
        m_awOrderFieldIDs.Append(wOrderID);
        m_aExtensibleFields.Append(ext);
    }
    void SetActive(int b) { m_bMapperActive = b; }
};

// The dictionary of the image example: field 100 ("code"), structure 10 with (0, 100, 0),
// version 0x0132, build 20.
void FillExample(CIXDict& d) {
    tagFIELDINFO f = TextField(100, "code");
    ASSERT_EQ(1, d.RegisterFieldInfos(&f, 1, 0));
    tagFIELDREF r = Ref(100);
    ASSERT_EQ(1, d.RegisterStructAndFields(10, &r, 1, 0));
}

// Exports into an oversized buffer and cuts it to the reported length, so a comparison with
// expected bytes checks the length as well. A failed export records a test failure and returns an
// empty image.
Bytes Export(const CIXDict& d, unsigned short wFormat, unsigned long dwSize = 4096) {
    Bytes buf(dwSize);
    // Starts at an arbitrary nonzero value: if the export didn't set it, the image would come out
    // 77 bytes long and the comparisons would fail.
    unsigned long dwUsed = 77;
    int r = d.ExportToBuf(buf.data(), dwSize, wFormat, 0, dwUsed);
    EXPECT_EQ(1, r);
    buf.resize(r ? dwUsed : 0);
    return buf;
}

// Imports from a heap block of exactly the given bytes, so that a read past them is caught.
int Import(CIXDict& d, const Bytes& image, int bNoFormatWord, unsigned long* pdwUsed = nullptr) {
    // An empty image still gets a one-byte block, but the length handed to the import stays 0.
    std::unique_ptr<unsigned char[]> block(new unsigned char[image.size() ? image.size() : 1]);
    if (!image.empty()) std::memcpy(block.get(), image.data(), image.size());
    unsigned long dwUsed = 0;
    int r = d.ImportFromBuf(block.get(), static_cast<unsigned long>(image.size()), bNoFormatWord, 0,
                            dwUsed);
    // Copied after a failure as well, because several tests check that a failed import reports 0
    // bytes used.
    if (pdwUsed) *pdwUsed = dwUsed;
    return r;
}

// Low byte first, the order of each 16-bit word in the image: 0x0132 becomes 32 01.
Bytes Le16(unsigned short w) {
    return {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The image stores a field record as the raw bytes of tagFIELDINFO, so the structure's own memory
// serves as expected data. This holds only while the structure keeps its packed size of 35 bytes.
Bytes FieldBytes(unsigned short wID, unsigned short wStructID = 0) {
    tagFIELDINFO f = TextField(wID, "code").Struct(wStructID);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&f);
    return Bytes(p, p + sizeof(f));
}
Bytes Zeros(std::size_t n) {
    return Bytes(n, 0);
}

// One 35-byte record: the ID 100 comes first as 64 00, and the text "code" begins at offset 6. Its
// 4 characters and the 17 zeros fill the 21-byte description, and 8 more bytes end the record.
const Bytes kExampleField =
    Cat({{0x64, 0x00, 0x01, 0x01, 0x08, 0x00, 0x63, 0x6F, 0x64, 0x65}, Zeros(17), Zeros(8)});
// Version 0x0132 and build 20 as two 16-bit words, followed by four zero bytes.
const Bytes kExampleTrailer = {0x32, 0x01, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00};

// Disarms the allocation fault when the test scope ends, also when an ASSERT returns early, so
// that an armed failure can't reach the tests that run afterwards.
struct FaultGuard {
    ~FaultGuard() { rovodivur::alloc_fault::Disarm(); }
};

}  // namespace

// The length adds up as 4 for format word and field count, 35 for the field, 12 for the structure
// part, 8 for the trailer, 4 for the two mapped counts, 12 for the three remap counts and 32
// reserved: 107. The structure part is count 1, reference count 1, ID 10 and the reference (0,
// 100, 0).
TEST(IXImage, ExampleImageIs107BytesExactly) {
    CIXDict d(0x0132, 20);
    FillExample(d);
    const Bytes expected =
        Cat({{0x04, 0x00, 0x01, 0x00},
             kExampleField,
             {0x01, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00},
             kExampleTrailer,
             Zeros(4),
             Zeros(12),
             Zeros(32)});
    ASSERT_EQ(107u, expected.size());
    EXPECT_EQ(expected, Export(d, 4));

    // Reads the handwritten bytes and not the exporter's output, so a mistake shared by writer and
    // reader can't cancel itself out.
    CIXDict back;
    unsigned long dwUsed = 0;
    ASSERT_EQ(1, Import(back, expected, 0, &dwUsed));
    EXPECT_EQ(107u, dwUsed);
    EXPECT_EQ(4, back.GetDictFormat());
    EXPECT_EQ(0x0132, back.GetVersion());
    EXPECT_EQ(20, back.GetBuildNo());
    EXPECT_TRUE(
        ixtest::SameBytes(*d.FindBuildinFieldInfo(0, 100), *back.FindBuildinFieldInfo(0, 100)));
    const tagIXSTRUCTINFO* s = back.FindBuildinStructInfo(10);
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(1, +s->m_wFieldNum);
    EXPECT_EQ(100, +s->m_pFieldRefs[0].m_wFieldID);
    EXPECT_EQ(expected, Export(back, 4));
}

// A reference takes 2 bytes here against 6 in version 4, and the three remap counts are absent.
// The 32 reserved bytes are still written, which is why the reader's used count is smaller than
// the image.
TEST(IXImage, VersionZeroHasNoFormatWordAndBareFieldIDs) {
    CIXDict d(0x0132, 20);
    FillExample(d);
    const Bytes expected = Cat({{0x01, 0x00},
                                kExampleField,
                                {0x01, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x64, 0x00},
                                kExampleTrailer,
                                Zeros(4),
                                Zeros(32)});
    EXPECT_EQ(expected, Export(d, 0));
    CIXDict back;
    unsigned long dwUsed = 0;
    // Nothing in these bytes marks them as version 0, so the caller has to say that the format
    // word is missing. Otherwise the field count 1 would be taken for it.
    ASSERT_EQ(1, Import(back, expected, 1, &dwUsed));
    EXPECT_EQ(expected.size() - 32, dwUsed);  // a version 0 reader ignores the reserved block
    EXPECT_EQ(0, back.GetDictFormat());
    const tagIXSTRUCTINFO* s = back.FindBuildinStructInfo(10);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, +s->m_pFieldRefs[0].m_wStructID);
    EXPECT_EQ(100, +s->m_pFieldRefs[0].m_wFieldID);
    EXPECT_EQ(0, +s->m_pFieldRefs[0].m_wAliasID);
}

TEST(IXImage, OlderVersionsSelectTheirFields) {
    CIXDict d;
    // Global 100, local 100 of 10 (ID taken), local 200 of 10, local 200 of 12 (written once).
    tagFIELDINFO fields[] = {TextField(100, "code"), TextField(100, "code").Struct(10), TextField(200, "code").Struct(10),
                             TextField(200, "code").Struct(12)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 4, 0));
    tagFIELDREF r = Ref(200, 10);
    ASSERT_EQ(1, d.RegisterStructAndFields(10, &r, 1, 0));
    // The 8-byte trailer and the two empty mapped counts; the remap counts follow only from
    // version 3 on.
    const Bytes tail = Cat({Zeros(8), Zeros(4)});
    for (unsigned short v : {1, 2}) {
        Bytes image = Export(d, v);
        // Four fields are registered but two are written, one for each ID. Global 100 wins over
        // the local 100, and the first local 200 is written with structure ID 0, so the one for
        // structure 12 is dropped. No structure part follows, not even a count.
        EXPECT_EQ(Cat({Le16(v), {0x02, 0x00}, FieldBytes(100), FieldBytes(200), tail, Zeros(32)}),
                  image)
            << v;
        CIXDict back;
        unsigned long dwUsed = 0;
        ASSERT_EQ(1, Import(back, image, 0, &dwUsed));
        EXPECT_EQ(image.size() - 32, dwUsed);
        EXPECT_EQ(0, back.GetBuildinStructNum());
        // The local field has become a global one on the way through the old layout.
        EXPECT_NE(nullptr, back.FindBuildinFieldInfo(0, 200));
    }
    // Version 3 writes global fields only, so both local 200 records are missing here although
    // versions 1 and 2 carry one of them. It has no structure part either.
    Bytes v3 = Export(d, 3);
    EXPECT_EQ(Cat({{0x03, 0x00, 0x01, 0x00}, FieldBytes(100), tail, Zeros(12), Zeros(32)}), v3);
    Bytes v4 = Export(d, 0x0024);  // only the low 4 bits choose the layout
    EXPECT_EQ(Cat({{0x24, 0x00, 0x04, 0x00},
                   FieldBytes(100),
                   FieldBytes(100, 10),
                   FieldBytes(200, 10),
                   FieldBytes(200, 12),
                   {0x01, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0xC8, 0x00, 0x00, 0x00},
                   tail,
                   Zeros(12),
                   Zeros(32)}),
              v4);
    CIXDict back;
    ASSERT_EQ(1, Import(back, v4, 0));
    // The whole format word is kept, while the layout version is its low 4 bits: 0x24 gives 4.
    EXPECT_EQ(0x24, back.GetDictFormat());
    EXPECT_EQ(4, back.GetIXDictVer());
    EXPECT_NE(nullptr, back.FindBuildinFieldInfo(12, 200));
}

// Fills each part of the dictionary with recognizable values and sends it through the five
// layouts. Built-in parts differ by version, but the trailer and the mapped fields and structures
// must survive in each one; rules and the reserved block do so only from version 3 on.
TEST(IXImage, AllVersionsRoundTripWithTheirMapperSection) {
    ImageDict d(7, 8);
    d.ModifyExtendAttrib(0, 0x12345678);
    d.SetReserved(0xAB);
    FillExample(d);
    tagFIELDINFO mapped = TextField(900, "mapped");
    d.AppendMappedFieldInfo(&mapped);
    unsigned short ids[] = {900, 100};
    unsigned short idx[] = {1, 0};
    d.AppendMappedStructInfo(10, ids, idx, 2);
    d.AddRule(10, 100, TextField(100, "ext"));
    for (unsigned short v = 0; v <= 4; ++v) {
        Bytes image = Export(d, v);
        ImageDict back;
        back.AddRule(99, 1, TextField(1));  // remap tables that an older image keeps
        unsigned long dwUsed = 0;
        ASSERT_EQ(1, Import(back, image, v == 0, &dwUsed)) << v;
        // Before version 3 the reader stops in front of the 32 reserved bytes that the writer put
        // there.
        EXPECT_EQ(v >= 3 ? image.size() : image.size() - 32, dwUsed) << v;
        EXPECT_EQ(7, back.GetVersion());
        EXPECT_EQ(8, back.GetBuildNo());
        EXPECT_EQ(0x12345678u, back.GetExtendAttrib());
        EXPECT_EQ(1, back.Active());
        EXPECT_EQ(v >= 3 ? 0xAB : 0, back.Reserved()[31]) << v;
        EXPECT_STREQ("mapped", back.GetFieldInfoWithMap(0, 900, 1)->m_szDesc);
        tagFIELDREF refs[4];
        unsigned short outIdx[4];
        unsigned short wNum = 0;
        ASSERT_EQ(1, back.GetStructInfoWithMap(10, 4, refs, outIdx, wNum, 1));
        ASSERT_EQ(2, wNum);
        EXPECT_EQ(900, +refs[0].m_wFieldID);
        EXPECT_EQ(1, outIdx[0]);
        EXPECT_EQ(0, outIdx[1]);
        EXPECT_EQ(1, back.RuleCount());
        // From version 3 on the image's rule replaced the one the dictionary had.
        const unsigned short wListed = v >= 3 ? 100 : 1;
        // The second field, 7, is listed by neither rule. Both rules hide what they don't list, so
        // the call must reduce wNum from 2 to 1 and take the description of the remaining field
        // from the rule's extensible record.
        tagFIELDREF layout[2] = {Ref(wListed), Ref(7)};
        unsigned short li[2] = {0, 1};
        tagFIELDINFO infos[2] = {TextField(wListed), TextField(7)};
        wNum = 2;
        EXPECT_EQ(1, back.RemapStructInfo(v >= 3 ? 10 : 99, 2, layout, li, infos, wNum)) << v;
        EXPECT_EQ(1, wNum);
        EXPECT_STREQ(v >= 3 ? "ext" : "", infos[0].m_szDesc);
        // Older readers drop the reserved block, so it comes back as zeros.
        Bytes again = Export(back, v);
        if (v < 3) std::fill(image.end() - 32, image.end(), 0);
        EXPECT_EQ(image, again) << v;
    }
}

TEST(IXImage, TrailerMayBeCutButAMissingMapperSectionFails) {
    CIXDict d(0x0132, 20);
    FillExample(d);
    Bytes image = Export(d, 4);
    // 4 + 35 + 12 bytes reach the end of the structures at 51, and the 8-byte trailer ends at 59.
    const std::size_t nStructEnd = 51, nTrailerEnd = 59;
    struct Case {
        std::size_t n;
        int result;
        unsigned short wVersion, wBuildNo;
    };
    // A cut inside the trailer succeeds and leaves the values that weren't complete at 0. Once the
    // trailer is whole, the mapped counts are required, so the longer prefixes of 59 and 60 bytes
    // fail where 51 to 56 pass.
    for (Case c : {Case{nStructEnd, 1, 0, 0}, Case{nStructEnd + 1, 1, 0, 0},
                   Case{nStructEnd + 2, 1, 0x0132, 0}, Case{nStructEnd + 5, 1, 0x0132, 20},
                   Case{nTrailerEnd, 0, 0, 0}, Case{nTrailerEnd + 1, 0, 0, 0}}) {
        CIXDict back;
        unsigned long dwUsed = 99;
        EXPECT_EQ(c.result, Import(back, Bytes(image.begin(), image.begin() + c.n), 0, &dwUsed))
            << c.n;
        if (c.result) {
            // Half a value isn't consumed. With 52 bytes the lone version byte is left over and 51
            // are used; with 56 bytes version and build are read and 55 are used.
            EXPECT_EQ(c.n - (c.n == nStructEnd + 1 || c.n == nStructEnd + 5 ? 1 : 0), dwUsed)
                << c.n;
            EXPECT_EQ(c.wVersion, back.GetVersion()) << c.n;
            EXPECT_EQ(c.wBuildNo, back.GetBuildNo()) << c.n;
            EXPECT_NE(nullptr, back.FindBuildinStructInfo(10));
        }
    }
    // Without the reserved block a version 4 image still imports; the block stays zero.
    ImageDict r;
    unsigned long dwUsed = 0;
    // Only 31 of the 32 reserved bytes remain, and such a partial block is treated like none: none
    // of it is counted as used.
    EXPECT_EQ(1, Import(r, Bytes(image.begin(), image.end() - 1), 0, &dwUsed));
    EXPECT_EQ(image.size() - 32, dwUsed);
}

TEST(IXImage, EveryTruncationFailsOrStopsCleanly) {
    ImageDict d(7, 8);
    FillExample(d);
    tagFIELDINFO mapped = TextField(900, "mapped");
    d.AppendMappedFieldInfo(&mapped);
    unsigned short ids[] = {900};
    unsigned short idx[] = {0};
    d.AppendMappedStructInfo(10, ids, idx, 1);
    d.AddRule(10, 100, TextField(100, "ext"));
    for (unsigned short v = 0; v <= 4; ++v) {
        Bytes image = Export(d, v);
        // Which prefixes succeed depends on the version, so the loop checks only what holds for
        // each of them: no more bytes used than given, and 0 used after a failure.
        for (std::size_t n = 0; n < image.size(); ++n) {
            CIXDict back;
            unsigned long dwUsed = 0;
            int r = Import(back, Bytes(image.begin(), image.begin() + n), v == 0, &dwUsed);
            EXPECT_LE(dwUsed, n);
            if (r == 0) {
                EXPECT_EQ(0u, dwUsed);
            }
        }
    }
    CIXDict empty;
    unsigned char one = 4;
    EXPECT_EQ(1, empty.ImportFromBuf(&one, 1, 0, 0));  // shorter than a format word: empty
    // The same byte fails when no format word is expected, since it is then half of the field
    // count.
    EXPECT_EQ(0, empty.ImportFromBuf(&one, 1, 1, 0));
    EXPECT_EQ(0, empty.ImportFromBuf(nullptr, 10, 0, 0));
    EXPECT_EQ(0, empty.ImportFromBuf(&one, 0, 0, 0));
}

TEST(IXImage, HostileCountsFailWithoutReadingPastTheImage) {
    const Bytes trailer = Cat({Zeros(8)});
    // Each image but the last announces more records than its bytes can hold. As signed 32-bit
    // numbers the three remap counts would be -1, 2147483647 and -2147483648, so sign and size
    // arithmetic are both exercised.
    const std::vector<Bytes> images = {
        {0x04, 0x00, 0xFF, 0xFF},                                             // 65535 fields
        Cat({{0x04, 0x00, 0x00, 0x00, 0xFF, 0xFF}}),                          // 65535 structures
        Cat({{0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x0A, 0x00}}),  // 65535 references
        Cat({{0x04, 0x00, 0x00, 0x00, 0x00, 0x00}, trailer, {0xFF, 0xFF}}),   // mapped fields
        Cat({{0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
             trailer,
             {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x0A, 0x00}}),
        Cat({{0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
             trailer,
             Zeros(4),
             {0xFF, 0xFF, 0xFF, 0xFF}}),  // rules
        Cat({{0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
             trailer,
             Zeros(8),
             {0xFF, 0xFF, 0xFF, 0x7F}}),  // order
        Cat({{0x04, 0x00, 0x00, 0x00, 0x00, 0x00},
             trailer,
             Zeros(12),
             {0x00, 0x00, 0x00, 0x80}}),                                // ext
        Cat({{0x04, 0x00, 0x02, 0x00}, FieldBytes(5), FieldBytes(5)}),  // duplicate key
    };
    for (const Bytes& image : images) {
        CIXDict d;
        unsigned long dwUsed = 5;
        EXPECT_EQ(0, Import(d, image, 0, &dwUsed));
        EXPECT_EQ(0u, dwUsed);
    }
    // Without a format word a later record replaces the earlier one.
    CIXDict d;
    Bytes dup = Cat({{0x02, 0x00}, FieldBytes(5), FieldBytes(5), {0x00, 0x00}});
    // Skips the 2-byte count, the first 35-byte record and the 6 bytes before the text, which is
    // the first character of the second record's description. The two records then share a key but
    // differ in text.
    dup[2 + 35 + 6] = 'X';
    EXPECT_EQ(1, Import(d, dup, 1));
    // The later record takes over the slot of the earlier one, so the index remains 0.
    EXPECT_EQ(0, d.FindBuildinFieldIndex(0, 5));
    EXPECT_EQ('X', d.FindBuildinFieldInfo(0, 5)->m_szDesc[0]);
}

// The imported image ends right after its two zero counts. Whatever it doesn't mention must
// therefore be reset and not left over from the filled dictionary; the code pages are settings of
// the reader and stay.
TEST(IXImage, ImportReplacesEverythingButTheCodePages) {
    ImageDict d(3, 4);
    d.SetCodePage(936, 936);
    FillExample(d);
    tagFIELDINFO mapped = TextField(900);
    d.AppendMappedFieldInfo(&mapped);
    d.SetReserved(1);
    const unsigned char image[] = {0x04, 0x00, 0x00, 0x00, 0x00, 0x00};  // empty, no trailer
    ASSERT_EQ(1, d.ImportFromBuf(const_cast<unsigned char*>(image), sizeof(image), 0, 0));
    EXPECT_EQ(0, d.GetVersion());
    EXPECT_EQ(0, d.GetBuildinStructNum());
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(100));
    EXPECT_EQ(0, d.MappedFieldCount());
    EXPECT_EQ(0, d.Reserved()[0]);
    EXPECT_EQ(936u, d.GetDataCodePage());
}

TEST(IXImage, ExportFailsOnAnyShortage) {
    ImageDict d(0x0132, 20);
    FillExample(d);
    // Gives the remap part real records, so the buffer also runs out inside a rule, an order entry
    // and an extensible field.
    d.AddRule(10, 100, TextField(100));
    Bytes full = Export(d, 4);
    for (std::size_t n = 0; n < full.size(); ++n) {
        // One byte more than announced keeps the pointer valid for n = 0, so that case tests the
        // size and not the null buffer, which is checked separately below.
        Bytes buf(n + 1);
        unsigned long dwUsed = 5;
        EXPECT_EQ(0, d.ExportToBuf(buf.data(), static_cast<unsigned long>(n), 4, 0, dwUsed));
        EXPECT_EQ(0u, dwUsed);
    }
    unsigned long dwUsed = 5;
    EXPECT_EQ(0, d.ExportToBuf(nullptr, 500, 4, 0, dwUsed));
}

TEST(IXImage, DescriptionsTravelInTheDataCodePage) {
    // "code" in GBK simplified characters: dai4 ma3.
    const char kGbk[] = "\xB4\xFA\xC2\xEB";
    // 21 bytes is the size of a description: 20 characters and the terminating zero.
    char big5[21] = {};
    ASSERT_GT(rovodivur::ConvertGBToBig5(kGbk, -1, big5, sizeof(big5)), 0);
    ImageDict d;
    // The first argument is the code page of the image, 950 for Big5, and the second that of the
    // text in memory, 936 for GBK. Export converts from the second to the first and import
    // converts back.
    d.SetCodePage(950, 936);
    tagFIELDINFO f = TextField(100, kGbk);
    ASSERT_EQ(1, d.RegisterFieldInfos(&f, 1, 0));
    d.AppendMappedFieldInfo(&f);
    d.AddRule(10, 100, f);
    Bytes image = Export(d, 4);
    // Built-in, mapped and extensible records all carry the Big5 text.
    std::string bytes(image.begin(), image.end());
    std::size_t at = 0, found = 0;
    while ((at = bytes.find(big5, at)) != std::string::npos) ++found, ++at;
    EXPECT_EQ(3u, found);
    EXPECT_STREQ(kGbk, d.FindBuildinFieldInfo(100)->m_szDesc);  // export changes nothing

    ImageDict back;
    // Must come before the import, which converts the descriptions while it reads them.
    back.SetCodePage(950, 936);
    ASSERT_EQ(1, Import(back, image, 0));
    EXPECT_STREQ(kGbk, back.FindBuildinFieldInfo(100)->m_szDesc);
    EXPECT_STREQ(kGbk, back.GetFieldInfoWithMap(0, 100, 1)->m_szDesc);
    ImageDict same;  // equal code pages: the bytes as they are
    ASSERT_EQ(1, Import(same, image, 0));
    EXPECT_STREQ(big5, same.FindBuildinFieldInfo(100)->m_szDesc);
}

TEST(IXImage, AllocationFailuresDuringImportFailCleanly) {
    FaultGuard guard;
    ImageDict d(7, 8);
    FillExample(d);
    tagFIELDINFO mapped = TextField(900);
    d.AppendMappedFieldInfo(&mapped);
    unsigned short ids[] = {900};
    d.AppendMappedStructInfo(10, ids, ids, 1);
    d.AddRule(10, 100, TextField(100));
    Bytes image = Export(d, 4);
    bool bCompleted = false;
    // Lets the allocation fail one step later on each round until an import finishes without
    // meeting the failure. Each earlier round must return 0. The limit of 64 only keeps the loop
    // finite, and the check after it shows that a complete import was reached.
    for (long n = 0; n < 64 && !bCompleted; ++n) {
        ImageDict back;
        rovodivur::alloc_fault::FailAfter(n, true);
        int r = Import(back, image, 0);
        bCompleted = !rovodivur::alloc_fault::Triggered();
        // Disarmed before the expectation, so that the test framework's own allocations aren't
        // affected.
        rovodivur::alloc_fault::Disarm();
        EXPECT_EQ(bCompleted ? 1 : 0, r) << n;
    }
    EXPECT_TRUE(bCompleted);
}
// An answer without references can only come from an image.
TEST(IXImage, DefragmentDropsAPairWhoseAnswerHasNoFields) {
    // Two structures: 4 with the single reference (0, 1, 0), and 5 with a reference count of 0.
    // The image ends after them, which is allowed since the trailer may be missing.
    const Bytes image = Cat({{0x04, 0x00, 0x01, 0x00},
                             FieldBytes(1),
                             {0x02, 0x00},
                             {0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
                             {0x00, 0x00, 0x05, 0x00}});
    CIXDict d;
    ASSERT_EQ(1, Import(d, image, 0));
    ASSERT_EQ(2, d.GetBuildinStructNum());
    // Structure 5 has no fields, so it goes together with its partner 4. Field 1 was used only by
    // structure 4 and is dropped with it.
    d.Defragment();
    EXPECT_EQ(0, d.GetBuildinStructNum());
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(1));
}

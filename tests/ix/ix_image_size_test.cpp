// The size query of the IX image: for every image version a buffer of the size it gives takes
// the export, one byte less is refused with the export's own result (0, dwUsed 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ROVodiVur.h"
#include "ix_test_support.h"

using ixtest::TextField;
using ixtest::Ref;

namespace {

using Bytes = std::vector<unsigned char>;

// Global and local fields, a structure, and a mapped field: every section has content.
void Fill(CIXDict& d) {
    const tagFIELDINFO fields[] = {TextField(100, "code"), TextField(101, "name"),
                                   TextField(102, "local").Struct(10)};
    ASSERT_EQ(1, d.RegisterFieldInfos(fields, 3, 0));
    tagFIELDREF refs[] = {Ref(100), Ref(101), Ref(102, 10)};
    ASSERT_EQ(1, d.RegisterStructAndFields(10, refs, 3, 0));
    // Mapped fields and structures, and a remap rule with its order and descriptor.
    const char mapper[] =
        "<IXMapper><Compatible><NamesMapper><Mapper ID=\"101\" Name=\"amount\"/>"
        "<Mapper ID=\"900\" DeriveFromID=\"100\" Name=\"code2\"/></NamesMapper>"
        "<OrdersMapper><Mapper ID=\"10\" Seq=\"101,900\"/></OrdersMapper></Compatible>"
        "<Extensible><Struct ID=\"10\" Seq=\"101\"><Field ID=\"101\" Desc=\"qty\" "
        "Type=\"2\" Width=\"12\"/></Struct></Extensible></IXMapper>";
    ASSERT_EQ(1, d.LoadMapper(ixtest::WriteTestFile(mapper).c_str(), 1));
}

TEST(IXImageSize, EveryVersionFitsExactlyTheQueriedSize) {
    CIXDict d;
    Fill(d);
    for (unsigned short format : {0, 1, 2, 3, 4, 0x14}) {
        const unsigned long needed = d.GetExportSize(format);
        ASSERT_GT(needed, 0u) << format;
        Bytes big(needed + 64);
        unsigned long used = 0;
        ASSERT_EQ(1, d.ExportToBuf(big.data(), big.size(), format, 0, used)) << format;
        EXPECT_EQ(needed, used) << format;
        for (unsigned long size = 0; size <= needed + 1; ++size) {
            Bytes buf(size + 1);
            unsigned long got = 77;
            const int expected = size >= needed ? 1 : 0;
            ASSERT_EQ(expected, d.ExportToBuf(buf.data(), size, format, 0, got))
                << "format " << format << " size " << size;
            EXPECT_EQ(expected ? needed : 0, got) << "format " << format << " size " << size;
            if (expected) {
                EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + needed, big.begin()));
            }
        }
    }
}

TEST(IXImageSize, EmptyDictionaryOfEachVersion) {
    CIXDict d;
    for (unsigned short format : {0, 1, 3, 4}) {
        Bytes buf(4096);
        unsigned long used = 0;
        ASSERT_EQ(1, d.ExportToBuf(buf.data(), buf.size(), format, 0, used));
        EXPECT_EQ(used, d.GetExportSize(format)) << format;
    }
}

}  // namespace

// The size queries of the legacy image: a buffer of the size they give takes the export, one
// byte less is refused with the export's own result, at every size up to the image's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DictTestSupport.h"
#include "FieldRecord.h"
#include "KzDict.h"

using dict_test::ExamplePath;

namespace {

using Bytes = std::vector<unsigned char>;

// The dictionaries checked: empty, one imported from XML, and one shown through a mapper
// (the mapper part then holds records too).
std::vector<std::string> Cases() {
    return {"", "trading_session.xml", "dictionary.xml+fields_mapper.xml"};
}

void Load(CKzDict2& d, const std::string& name) {
    if (name.empty()) return;
    const std::size_t plus = name.find('+');
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath(name.substr(0, plus).c_str()).c_str())) << name;
    if (plus != std::string::npos) {
        ASSERT_EQ(1, d.LoadFieldsMapper(ExamplePath(name.substr(plus + 1).c_str()).c_str(), 1));
    }
}

TEST(KzDictImageSize, WholeImageFitsExactlyTheQueriedSize) {
    for (const std::string& name : Cases()) {
        CKzDict2 d(0x0132, 20);
        Load(d, name);
        const unsigned long needed = d.GetExportCommonSize();
        Bytes big(needed + 64, 0xEE);
        unsigned long used = 0;
        ASSERT_EQ(1, d.ExportCommonAndGetUsed(big.data(), big.size(), used)) << name;
        EXPECT_EQ(needed, used) << name;
        for (unsigned long size = 0; size <= needed + 1; ++size) {
            Bytes buf(size + 1);
            unsigned long got = 77;
            const int expected = size >= needed ? 1 : 0;
            ASSERT_EQ(expected, d.ExportCommonAndGetUsed(buf.data(), size, got))
                << name << " size " << size;
            EXPECT_EQ(expected ? needed : 0, got) << name << " size " << size;
            // ExportCommon: dwLen in is the capacity, out the bytes used; kept on failure.
            unsigned long len = size;
            ASSERT_EQ(expected, d.ExportCommon(buf.data(), len)) << name << " size " << size;
            EXPECT_EQ(expected ? needed : size, len) << name << " size " << size;
            if (expected) {
                EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + needed, big.begin()));
            }
        }
    }
}

TEST(KzDictImageSize, DictionaryPartFitsExactlyTheQueriedSize) {
    for (const std::string& name : Cases()) {
        CKzDict2 d(0x0132, 20);
        Load(d, name);
        const unsigned long needed = d.GetExportCommonSafeSize();
        // The part is the image without the extension (8 bytes) and the mapper part.
        EXPECT_LT(needed, d.GetExportCommonSize()) << name;
        for (unsigned long size = 0; size <= needed + 1; ++size) {
            Bytes buf(size + 1);
            unsigned long got = 77;
            const int expected = size >= needed ? 1 : 0;
            ASSERT_EQ(expected, d.ExportCommonSafe(buf.data(), size, got)) << name << " " << size;
            EXPECT_EQ(expected ? needed : 0, got) << name << " size " << size;
        }
    }
}

TEST(KzDictImageSize, QueryFollowsTheContent) {
    CKzDict2 d;
    const unsigned long empty = d.GetExportCommonSize();
    EXPECT_EQ(16u, empty);  // two counts, the extension, an empty mapper
    tagFIELDINFO f = FieldRecord(100).Desc("code");
    ASSERT_EQ(1, d.RegisterFieldInfo(&f, 1));
    EXPECT_EQ(empty + 35, d.GetExportCommonSize());  // one field record
    unsigned short s = 10;
    ASSERT_EQ(1, d.RegisterStruct(&s, 1));
    ASSERT_EQ(1, d.RegisterStructField(10, &f.m_wFieldID, 1));
    EXPECT_EQ(empty + 35 + 6, d.GetExportCommonSize());  // count, ID, one field ID
}

}  // namespace

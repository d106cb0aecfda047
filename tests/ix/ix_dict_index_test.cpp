// The IX dictionary's indexed lookups answer exactly what a linear search in registration
// order answers, for keys (structure, field), field IDs alone and structures, after every
// kind of change, and also when the index could not be built.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "IXDict.h"
#include "IndexTestFiles.h"
#include "util/Alloc.h"

namespace {

using index_test::FieldNum;
using index_test::TaggedField;
using index_test::Width;
namespace alloc_fault = rovodivur::alloc_fault;

class CheckedIXDict : public CIXDict {
public:
    void ExpectFirstMatches() const {
        const tagFIELDINFO* pFields = m_aBuildinFields.GetData();
        const long nFields = m_aBuildinFields.GetCount();
        const tagIXSTRUCTINFO* pStructs = m_aBuildinStructs.GetData();
        const long nStructs = m_aBuildinStructs.GetCount();
        std::vector<std::pair<unsigned short, unsigned short>> keys = {{0, 0}, {0, 65535}, {7, 1}};
        for (long i = 0; i < nFields; ++i) {
            // The records are packed: their members are copied out, never bound.
            const unsigned short s = pFields[i].m_wStructID, f = pFields[i].m_wFieldID;
            keys.push_back({s, f});
            keys.push_back({0, f});
            keys.push_back({s, static_cast<unsigned short>(f + 1)});
        }
        for (const auto& k : keys) {
            long byKey = -1, byID = -1;
            for (long i = nFields - 1; i >= 0; --i) {
                if (pFields[i].m_wStructID == k.first && pFields[i].m_wFieldID == k.second)
                    byKey = i;
                if (pFields[i].m_wFieldID == k.second) byID = i;
            }
            ASSERT_EQ(byKey, FindBuildinFieldIndex(k.first, k.second))
                << k.first << "/" << k.second;
            ASSERT_EQ(byID < 0 ? nullptr : pFields + byID, FindBuildinFieldInfo(k.second))
                << k.second;
        }
        std::vector<unsigned short> structs = {0, 65535};
        for (long i = 0; i < nStructs; ++i) {
            const unsigned short id = pStructs[i].m_wStructID;
            structs.push_back(id);
            structs.push_back(static_cast<unsigned short>(id + 1));
        }
        for (unsigned short s : structs) {
            long first = -1;
            for (long i = nStructs - 1; i >= 0; --i)
                if (pStructs[i].m_wStructID == s) first = i;
            ASSERT_EQ(first, FindBuildinStructIndex(s)) << s;
        }
    }
};

// 300 global fields 1-300, and local namesakes of fields 1-50 in structures 101 and 103;
// 100 structure pairs 100/101 ... 298/299 referencing fields 1-3 and their local ones.
void Fill(CIXDict& d) {
    std::vector<tagFIELDINFO> fields;
    for (int i = 1; i <= 300; ++i) fields.push_back(TaggedField(static_cast<unsigned short>(i), i));
    for (int i = 1; i <= 50; ++i) {
        fields.push_back(TaggedField(static_cast<unsigned short>(i), 1000 + i).Struct(101));
        fields.push_back(TaggedField(static_cast<unsigned short>(i), 2000 + i).Struct(103));
    }
    ASSERT_EQ(1, d.RegisterFieldInfos(fields.data(), static_cast<long>(fields.size()), 0));
    for (unsigned short s = 100; s < 300; ++s) {
        const unsigned short local = (s == 101 || s == 103) ? s : 0;
        tagFIELDREF refs[] = {{0, 1, 0}, {0, 2, 0}, {local, 3, 0}};
        ASSERT_EQ(1, d.RegisterStructAndFields(s, refs, 3, 0));
    }
}

TEST(IXDictIndex, KeysIDsAndStructuresAnswerTheirFirstRecord) {
    CheckedIXDict d;
    Fill(d);
    d.ExpectFirstMatches();
    EXPECT_EQ(1003, Width(d.FindBuildinFieldInfo(101, 3)));
    EXPECT_EQ(3, Width(d.FindBuildinFieldInfo(3)));  // the global one comes first
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(105, 3));
    EXPECT_EQ(nullptr, d.GetFieldInfoWithMap(105, 3, 1));  // no fall-back to the global field
    EXPECT_EQ(3, FieldNum(d.FindBuildinStructInfo(299)));
}

TEST(IXDictIndex, ReplacementsPruningResetAndCopiesKeepFirstMatches) {
    CheckedIXDict d;
    Fill(d);
    tagFIELDINFO again = TaggedField(7, 77).Struct(101);
    ASSERT_EQ(0, d.RegisterFieldInfos(&again, 1, 0));  // a registered key is refused
    ASSERT_EQ(1, d.RegisterFieldInfos(&again, 1, 1));  // or replaced in place
    d.ExpectFirstMatches();
    EXPECT_EQ(77, Width(d.FindBuildinFieldInfo(101, 7)));
    tagFIELDREF refs[] = {{0, 9, 0}};
    ASSERT_EQ(1, d.RegisterStructAndFields(150, refs, 1, 1));
    d.ExpectFirstMatches();

    CheckedIXDict copy;
    static_cast<CIXDict&>(copy) = d;
    copy.ExpectFirstMatches();
    EXPECT_EQ(77, Width(copy.FindBuildinFieldInfo(101, 7)));

    d.Defragment();
    d.ExpectFirstMatches();
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(299));
    EXPECT_NE(nullptr, d.FindBuildinFieldInfo(9));
    d.ResetDictContent(1);
    d.ExpectFirstMatches();
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(1));
    copy.ExpectFirstMatches();
    EXPECT_NE(nullptr, copy.FindBuildinFieldInfo(299));
}

TEST(IXDictIndex, ImagesAndXmlImportsKeepFirstMatches) {
    CheckedIXDict d;
    Fill(d);
    std::vector<unsigned char> image(1 << 20);
    unsigned long used = 0;
    ASSERT_EQ(1, d.ExportToBuf(image.data(), image.size(), d.GetDictFormat(), 0, used));
    CheckedIXDict back;
    ASSERT_EQ(1, back.ImportFromBuf(image.data(), used, 0, 0));
    back.ExpectFirstMatches();
    EXPECT_EQ(2003, Width(back.FindBuildinFieldInfo(103, 3)));
    back.ImportFromBuf(image.data(), used / 2, 0, 0);  // cut: whatever was read answers right
    back.ExpectFirstMatches();

    const std::string path =
        index_test::WriteTestFile("dict.xml", index_test::DictXml(200, 200, 40, "F199"));
    ASSERT_EQ(1, d.ImportFromXML(path.c_str()));
    d.ExpectFirstMatches();
    EXPECT_EQ(nullptr, d.FindBuildinFieldInfo(101, 3));
    EXPECT_EQ(2, FieldNum(d.FindBuildinStructInfo(179)));
}

TEST(IXDictIndex, AnIndexThatCannotBeBuiltFallsBackToTheLinearSearch) {
    for (long n = 0;; ++n) {
        CheckedIXDict d;
        alloc_fault::FailAfter(n, true);
        alloc_fault::IncludeOptional(true);  // the indexes' memory fails too
        std::vector<tagFIELDINFO> fields;
        for (int i = 1; i <= 100; ++i)
            fields.push_back(TaggedField(static_cast<unsigned short>(i), i));
        const int ok = d.RegisterFieldInfos(fields.data(), 100, 0);
        const bool triggered = alloc_fault::Triggered();
        alloc_fault::Disarm();
        d.ExpectFirstMatches();
        if (ok) {
            EXPECT_EQ(50, Width(d.FindBuildinFieldInfo(0, 50)));
        }
        if (!triggered) break;
        ASSERT_LT(n, 100);
    }
}

}  // namespace

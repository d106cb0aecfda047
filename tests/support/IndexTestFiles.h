// What the index tests share: the files they import (an XML dictionary of many fields and
// structures, written under the test binary directory), tagged field records and readers of
// packed members.
#ifndef ROVODIVUR_TESTS_SUPPORT_INDEXTESTFILES_H
#define ROVODIVUR_TESTS_SUPPORT_INDEXTESTFILES_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FieldRecord.h"
#include "ROVodiVurRecords.h"

namespace index_test {

// A field record that says which one it is: its width is the tag, its caption "f<ID>-<tag>",
// so that a lookup shows which of several records with one ID it found.
inline FieldRecord TaggedField(unsigned short id, int tag) {
    return FieldRecord(id)
        .Width(static_cast<unsigned short>(tag))
        .Desc("f" + std::to_string(id) + "-" + std::to_string(tag));
}

// Members of the packed records, copied out (a reference to one would be misaligned).
inline int Width(const tagFIELDINFO* p) {
    return p->m_wWidth;
}
template <class Info>
int FieldNum(const Info* p) {
    return p->m_wFieldNum;
}

// Writes text to a file named after the running test; returns the path.
inline std::string WriteTestFile(const char* name, const std::string& text) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = std::string(ROVODIVUR_TEST_BINARY_DIR) + "/" +
                             info->test_suite_name() + "." + info->name() + "." + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, f);
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// nRecords field records F0, F1, ... with IDs 1 + i % nIDs (so IDs repeat when nRecords >
// nIDs) and width i; nPairs sessions 100/101, 102/103, ... whose request lists F1 and whose
// answer lists F2 and lastName.
inline std::string DictXml(int nRecords, int nIDs, int nPairs, const std::string& lastName) {
    std::string xml =
        "<root><version>1.0</version><buildno>1</buildno><types><type name=\"t\" id=\"1\"/>"
        "</types><aligns><align name=\"l\" id=\"1\"/></aligns><fields>";
    for (int i = 0; i < nRecords; ++i)
        xml += "<field id=\"" + std::to_string(1 + i % nIDs) + "\" name=\"F" + std::to_string(i) +
               "\" desc=\"d\" type=\"t\" align=\"l\" width=\"" + std::to_string(i) +
               "\" hidden=\"0\" cache=\"0\"/>";
    xml += "</fields><sessions>";
    for (int s = 0; s < nPairs; ++s)
        xml += "<session name=\"s\"><request id=\"" + std::to_string(100 + 2 * s) +
               "\"><F1/></request><response id=\"" + std::to_string(101 + 2 * s) + "\"><F2/><" +
               lastName + "/></response></session>";
    return xml + "</sessions></root>";
}

}  // namespace index_test

#endif  // ROVODIVUR_TESTS_SUPPORT_INDEXTESTFILES_H

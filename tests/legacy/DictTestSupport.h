// Small builders shared by the legacy dictionary tests.
#ifndef ROVODIVUR_TESTS_LEGACY_DICTTESTSUPPORT_H
#define ROVODIVUR_TESTS_LEGACY_DICTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FieldRecord.h"
#include "KzDict.h"

namespace dict_test {

// The registry tests' field: left-aligned, with a width that tells records apart (ID mod
// 50); a case adds what it needs (RegistryField(5, "five").Cache(1)).
inline FieldRecord RegistryField(unsigned short id, const char* desc = "") {
    return FieldRecord(id).Desc(desc).Align(1).Width(static_cast<unsigned short>(id % 50));
}

// The calendar time of a local date and time, as the dictionary's version texts give it.
inline long LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t;
    std::memset(&t, 0, sizeof(t));
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<long>(std::mktime(&t));
}

inline std::vector<tagFIELDINFO> Fields(std::initializer_list<unsigned short> ids) {
    std::vector<tagFIELDINFO> v;
    for (unsigned short id : ids) v.push_back(RegistryField(id, ("f" + std::to_string(id)).c_str()));
    return v;
}

// The field list of a structure as the dictionary's own tables hold it.
inline std::vector<unsigned short> OwnList(const CKzDict2& d, unsigned short wStructID) {
    std::vector<unsigned short> v;
    for (unsigned short i = 0; i < d.GetFieldNumNoMapping(wStructID); ++i)
        v.push_back(d.GetFieldIDNoMapping(wStructID, i));
    return v;
}

// The field list as every caller of the base-class lookups sees it.
inline std::vector<unsigned short> ShownList(const CKzDict& d, unsigned short wStructID) {
    std::vector<unsigned short> v;
    for (unsigned short i = 0; i < d.GetFieldNum(wStructID); ++i)
        v.push_back(d.GetFieldID(wStructID, i));
    return v;
}

inline std::vector<unsigned short> StructIDs(const CKzDict& d) {
    std::vector<unsigned short> v;
    for (unsigned short i = 0; i < d.GetStructNum(); ++i) v.push_back(d.GetStructID(i));
    return v;
}

// Writes a file under the test binary directory and returns its path. The name carries the
// running test's name: ctest runs the cases in parallel processes.
inline std::string WriteFile(const std::string& name, const std::string& text) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = std::string(ROVODIVUR_TEST_BINARY_DIR) + "/" + info->test_suite_name() +
                       "." + info->name() + "." + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

inline std::string ExamplePath(const char* name) {
    return std::string(ROVODIVUR_SOURCE_DIR) + "/examples/" + name;
}

}  // namespace dict_test

#endif  // ROVODIVUR_TESTS_LEGACY_DICTTESTSUPPORT_H

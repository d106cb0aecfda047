// Files that a case writes for the code under test to read: under the test program's build
// folder, named after the running case, since ctest runs the cases in parallel processes.
#ifndef ROVODIVUR_TESTS_SUPPORT_TESTFILES_H
#define ROVODIVUR_TESTS_SUPPORT_TESTFILES_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rovodivur_test {

// Writes text to the file "SUITE.CASE.name" and returns its path.
inline std::string WriteCaseFile(const std::string& name, const std::string& text) {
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

}  // namespace rovodivur_test

#endif  // ROVODIVUR_TESTS_SUPPORT_TESTFILES_H

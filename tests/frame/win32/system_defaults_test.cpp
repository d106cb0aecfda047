// The Win32 defaults: the dump log at the root of drive C. (The default box is MessageBoxA
// and trace goes to OutputDebugStringA; neither is shown or read here.)
#include <gtest/gtest.h>

#include <cstdio>

#include "ROVodiVur.h"

namespace {

const char kDefaultDumpLog[] = "C:\\ZUVEZA.LOG";

TEST(SystemDefaults, TheDumpLogIsAtTheRootOfDriveC) {
    ROVodiVurSetDumpPath(nullptr);
    std::remove(kDefaultDumpLog);
    ROVodiVurDump("dumped %d", 1);
    ROVodiVurDump("|again");
    FILE* f = std::fopen(kDefaultDumpLog, "rb");
    ASSERT_NE(nullptr, f);
    char text[32] = {};
    EXPECT_EQ(14u, std::fread(text, 1, sizeof(text), f));
    std::fclose(f);
    std::remove(kDefaultDumpLog);
    EXPECT_STREQ("dumped 1|again", text);
}

TEST(SystemDefaults, ASetPathReplacesTheDefaultUntilReset) {
    ROVodiVurSetDumpPath("C:\\ZUVEZA-SET.LOG");
    std::remove(kDefaultDumpLog);
    ROVodiVurDump("elsewhere");
    ROVodiVurSetDumpPath(nullptr);
    EXPECT_EQ(nullptr, std::fopen(kDefaultDumpLog, "rb"));
    FILE* f = std::fopen("C:\\ZUVEZA-SET.LOG", "rb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    std::remove("C:\\ZUVEZA-SET.LOG");
}

}  // namespace

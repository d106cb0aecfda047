// The defaults without a windowing system: boxes on stderr, the dump log in the working
// directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ROVodiVur.h"

namespace {

TEST(SystemDefaults, TheDefaultBoxPrintsCaptionAndTextOnStderr) {
    ROVodiVurMessageBoxHook def = ROVodiVurSetMessageBoxHook(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDOK, def(nullptr, "text", "CAPTION", MB_OK));
    EXPECT_EQ("CAPTION: text\n", testing::internal::GetCapturedStderr());
}

TEST(SystemDefaults, TheDumpLogIsInTheWorkingDirectory) {
    ROVodiVurSetDumpPath(nullptr);
    std::remove("ZUVEZA.LOG");
    ROVodiVurDump("dumped %d", 1);
    FILE* f = std::fopen("ZUVEZA.LOG", "rb");
    ASSERT_NE(nullptr, f);
    char text[16] = {};
    EXPECT_EQ(8u, std::fread(text, 1, sizeof(text), f));
    std::fclose(f);
    std::remove("ZUVEZA.LOG");
    EXPECT_STREQ("dumped 1", text);
}

}  // namespace

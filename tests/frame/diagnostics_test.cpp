/*
 * Checks the library's diagnostic channels: trace text, assertion and version boxes, the version
 * string, the dump log and the hooks that carry them. The Diagnostics fixture installs RecordBox
 * and RecordDebug, so text that would go to a window or a debugger lands in three globals, which a
 * test reads after its call. SetUp empties those globals before it installs the hooks, and
 * TearDown ends any redirection and puts the earlier hooks back, so one test's state does not
 * reach the next. The last two tests need no hooks and run without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ROVodiVur.h"
#include "frame/Startup.h"

namespace {

struct Box {
    void* owner;
    std::string text, caption;
    unsigned int type;
};
Box g_lastBox;
int g_boxCount = 0;
std::string g_debugText;

// Returns 42, a value no ordinary box button has, so a test can tell that a caller passes the
// hook's own result through.
int RecordBox(void* owner, const char* text, const char* caption, unsigned int type) {
    g_lastBox = {owner, text, caption, type};
    ++g_boxCount;
    return 42;
}

// Appends instead of replacing, so text that arrived in several calls would still be seen whole; a
// test that compares twice has to clear g_debugText in between.
void RecordDebug(const char* text) {
    g_debugText += text;
}

class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        g_lastBox = {};
        g_boxCount = 0;
        g_debugText.clear();
        m_oldBox = ROVodiVurSetMessageBoxHook(&RecordBox);
        m_oldDebug = ROVodiVurSetDebugOutputHook(&RecordDebug);
    }
    void TearDown() override {
        // The redirection is process-wide and outlives the test body, so it is dropped here even
        // when an ASSERT left the test early, before its own reset.
        ROVodiVurRedirect(nullptr);
        ROVodiVurSetMessageBoxHook(m_oldBox);
        ROVodiVurSetDebugOutputHook(m_oldDebug);
    }
    ROVodiVurMessageBoxHook m_oldBox;
    ROVodiVurDebugOutputHook m_oldDebug;
};

std::string ReadAll(FILE* f) {
    std::string s;
    // The stream has just been written in the redirect test; the rewind both goes back to the
    // start and makes the switch from writing to reading legal.
    std::rewind(f);
    char buf[1024];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
    return s;
}

}  // namespace

TEST_F(Diagnostics, TraceGoesToDebugOutputUntilRedirected) {
    ROVodiVurTrace("value %d|%s", 7, "x");
    EXPECT_EQ("value 7|x", g_debugText);

    FILE* f = std::tmpfile();
    ASSERT_NE(nullptr, f);
    g_debugText.clear();
    ROVodiVurRedirect(f);
    ROVodiVurTrace("value %d|%s", 7, "x");
    EXPECT_EQ("", g_debugText);
    EXPECT_EQ("value 7|x", ReadAll(f));
    ROVodiVurRedirect(nullptr);
    ROVodiVurTrace("back");
    EXPECT_EQ("back", g_debugText);
    std::fclose(f);
}

TEST_F(Diagnostics, TraceKeepsAtMost4095Characters) {
    std::string longText(5000, 'a');
    // Index 4094 is the 4095th character, so finding 'z' at the end shows that the cut falls right
    // behind it and that no character before it was lost.
    longText[4094] = 'z';
    ROVodiVurTrace("%s", longText.c_str());
    ASSERT_EQ(4095u, g_debugText.size());
    EXPECT_EQ('z', g_debugText.back());
}

TEST_F(Diagnostics, AssertAndVerifyBoxes) {
    ROVodiVurAssertEx("a", 7, "x");
    EXPECT_EQ("FILE:a LINE:7 EXCEPTION: x", g_lastBox.text);
    EXPECT_EQ("ASSERT", g_lastBox.caption);
    EXPECT_EQ(MB_ICONEXCLAMATION, g_lastBox.type);
    EXPECT_EQ(nullptr, g_lastBox.owner);

    ROVodiVurVerifyEx("rovodivur/src/IXStdImplV2", 1234, "pFieldRefs!=NULL");
    EXPECT_EQ("FILE:rovodivur/src/IXStdImplV2 LINE:1234 EXCEPTION: pFieldRefs!=NULL",
              g_lastBox.text);
    EXPECT_EQ("CLIBVERIFY", g_lastBox.caption);
    EXPECT_EQ(2, g_boxCount);
}

// The prefix "FILE:f LINE:1 EXCEPTION: " takes 25 characters, so 998 of the 2000 'e' remain in the
// 1023. The limit applies to the whole box text, not to the expression alone.
TEST_F(Diagnostics, CheckBoxTextIsCutAt1023) {
    std::string expr(2000, 'e');
    ROVodiVurVerifyEx("f", 1, expr.c_str());
    ASSERT_EQ(1023u, g_lastBox.text.size());
    EXPECT_EQ(0u, g_lastBox.text.find("FILE:f LINE:1 EXCEPTION: eee"));
}

TEST_F(Diagnostics, VersionAndSelfTestBoxes) {
    int owner;
    EXPECT_EQ(42, Version(&owner));
    EXPECT_EQ(&owner, g_lastBox.owner);
    EXPECT_EQ("Product:ROVodivur.dll\r\nVersion:5.12.0156", g_lastBox.text);
    EXPECT_EQ("Version Information", g_lastBox.caption);
    EXPECT_EQ(MB_OK, g_lastBox.type);
}

TEST_F(Diagnostics, GetVerHonoursTheBufferSize) {
    // The size counts the closing NUL: 5 holds "3.00" exactly, 4 leaves room for "3.0", and 1 for
    // the NUL alone. The buffer is one byte longer than the largest size, so buf[c.size] exists as
    // a guard byte in each case.
    struct Case {
        unsigned long size;
        const char* expected;
    } cases[] = {{16, "3.00"}, {10, "3.00"}, {5, "3.00"}, {4, "3.0"}, {3, "3."}, {1, ""}};
    for (const Case& c : cases) {
        char buf[17];
        std::memset(buf, '#', sizeof(buf));
        ROVodiVurGetVer(buf, c.size);
        EXPECT_STREQ(c.expected, buf) << "size " << c.size;
        // Every byte behind the text up to the last one of the buffer is NUL; none after it
        // is touched.
        for (unsigned long i = std::strlen(c.expected); i < c.size; ++i)
            EXPECT_EQ('\0', buf[i]) << "size " << c.size << " byte " << i;
        EXPECT_EQ('#', buf[c.size]) << "size " << c.size;
    }
    char untouched[4] = {'#', '#', '#', '#'};
    ROVodiVurGetVer(untouched, 0);
    EXPECT_EQ('#', untouched[0]);
}

TEST_F(Diagnostics, DumpAppendsInCallOrder) {
    const std::string file = std::string(ROVODIVUR_TEST_BINARY_DIR) + "/dump-in-call-order.log";
    const char* path = file.c_str();
    std::remove(path);
    ROVodiVurSetDumpPath(path);
    ROVodiVurDump("first %d", 1);
    ROVodiVurDump("|second");
    // Leaving the test's path before the file is opened also keeps later dumps out of a file that
    // is about to be removed.
    ROVodiVurSetDumpPath(nullptr);
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ("first 1|second", ReadAll(f));
    std::fclose(f);
    std::remove(path);
}

TEST_F(Diagnostics, DumpToAnUnopenableFileIsSilent) {
    ROVodiVurSetDumpPath("/nonexistent-dir/for/sure/ZUVEZA.LOG");
    ROVodiVurDump("lost");
    ROVodiVurSetDumpPath(nullptr);
    EXPECT_EQ(0, g_boxCount);
}

TEST_F(Diagnostics, HooksReturnThePreviousOneAndNullRestoresTheDefault) {
    // Setting a hook returns the one it replaces. Passing null therefore yields RecordBox, and the
    // next call yields whatever null had installed: a real default function, not a null pointer.
    EXPECT_EQ(&RecordBox, ROVodiVurSetMessageBoxHook(nullptr));
    ROVodiVurMessageBoxHook def = ROVodiVurSetMessageBoxHook(&RecordBox);
    EXPECT_NE(nullptr, def);
    EXPECT_NE(&RecordBox, def);
    EXPECT_EQ(&RecordDebug, ROVodiVurSetDebugOutputHook(nullptr));
    ROVodiVurDebugOutputHook defDebug = ROVodiVurSetDebugOutputHook(&RecordDebug);
    EXPECT_NE(nullptr, defDebug);
    EXPECT_NE(&RecordDebug, defDebug);
}

TEST(Startup, LineEndsAreTwoBytes) {
    EXPECT_EQ(2, rovodivur::g_wLegacyLineEndLen);
    EXPECT_EQ(2, rovodivur::g_wIXLineEndLen);
}

TEST(FieldKeySetting, RefusesAnEmptyKey) {
    const unsigned char key[] = {1, 2, 3};
    EXPECT_EQ(0, ROVodiVurSetFieldKey(nullptr, 3));
    EXPECT_EQ(0, ROVodiVurSetFieldKey(key, 0));
}

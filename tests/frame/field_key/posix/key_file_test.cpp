// The key file named by ROVODIVUR_FIELD_KEY_FILE, read once at load: each case runs
// field_key_probe in a process of its own and reads how the load left the contexts (stdout)
// and what it reported through the debug-output hook (stderr, the hook's default).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ROVodiVurFrame.h"
#include "codecs/BlowFish.h"

extern char** environ;

namespace {

struct ProbeResult {
    int status = -1;
    std::string out, err;
};

std::string ScratchPath(const std::string& name) {
    return std::string(ROVODIVUR_TEST_BINARY_DIR) + "/key_file_" + std::to_string(getpid()) + "_" +
           name;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteKeyFile(const std::string& path, const std::string& text, mode_t mode) {
    std::remove(path.c_str());
    { std::ofstream(path, std::ios::binary) << text; }
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// Runs the probe with ROVODIVUR_FIELD_KEY_FILE set to pszValue (unset for null).
ProbeResult RunProbe(const char* pszValue) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ROVODIVUR_FIELD_KEY_FILE=", 0) != 0) env.push_back(*e);
    if (pszValue) env.push_back(std::string("ROVODIVUR_FIELD_KEY_FILE=") + pszValue);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    const std::string outPath = ScratchPath("probe.out"), errPath = ScratchPath("probe.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // A build for another processor starts the probe through its emulator.
    std::vector<std::string> words;
    std::istringstream emulator(ROVODIVUR_PROBE_EMULATOR);
    for (std::string w; emulator >> w;) words.push_back(w);
    words.push_back(ROVODIVUR_FIELD_KEY_PROBE);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProbeResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int wstatus = 0;
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadBytes(outPath);
    r.err = ReadBytes(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return r;
}

// What the probe prints when both contexts hold this key.
std::string KeyedReport(const std::vector<unsigned char>& key) {
    const rovodivur::CBlowFish expected(key.data(), static_cast<unsigned short>(key.size()));
    unsigned char block[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    EXPECT_EQ(expected.Encrypt(block, sizeof block), 1);
    char hex[17];
    for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", block[i]);
    return std::string("legacy ") + hex + "\nix " + hex + "\n";
}

const char kUnkeyed[] = "legacy unkeyed\nix unkeyed\n";

std::vector<unsigned char> Sequence(std::size_t n) {
    std::vector<unsigned char> key(n);
    for (std::size_t i = 0; i < n; ++i) key[i] = static_cast<unsigned char>(0xC3 ^ (i * 29));
    return key;
}

std::string Hex(const std::vector<unsigned char>& key, const char* sep = "") {
    std::string s;
    char two[3];
    for (unsigned char b : key) {
        std::snprintf(two, sizeof two, "%02X", b);
        s += two;
        s += sep;
    }
    return s;
}

class KeyFile : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& path : m_paths) std::remove(path.c_str());
    }
    std::string Path(const std::string& name) {
        m_paths.push_back(ScratchPath(name));
        return m_paths.back();
    }
    std::vector<std::string> m_paths;
};

// A refused file: both contexts unkeyed and exactly one line on the hook that says why and
// holds none of the file's text.
void ExpectRefused(const ProbeResult& r, const std::string& fileText, const std::string& why) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kUnkeyed);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("ROVodiVur: field key file ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
    if (fileText.size() >= 8) {
        EXPECT_EQ(r.err.find(fileText.substr(0, 8)), std::string::npos) << r.err;
    }
}

}  // namespace

TEST_F(KeyFile, WithoutTheVariableTheContextsStayUnkeyedSilently) {
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        const ProbeResult r = RunProbe(value);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kUnkeyed);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(KeyFile, ValidFilesKeyBothContexts) {
    struct Case {
        std::vector<unsigned char> key;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Sequence(8), Hex(Sequence(8)) + "\n"},
        {Sequence(4), Hex(Sequence(4))},
        // Upper and lower case, white space between any two digits.
        {Sequence(56), " " + Hex(Sequence(56), "\t") + "\r\n"},
        {{0xAB, 0xCD, 0xEF, 0x01}, "a b\ncd\r\nE F 0 1"},
    };
    for (const Case& c : cases) {
        const std::string path = Path("valid.key");
        WriteKeyFile(path, c.text, 0600);
        const ProbeResult r = RunProbe(path.c_str());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, KeyedReport(c.key)) << c.text;
        EXPECT_EQ(r.err, "");
    }
    // Owner-only permissions other than 0600 are as good.
    const std::string path = Path("readonly.key");
    WriteKeyFile(path, Hex(Sequence(8)), 0400);
    EXPECT_EQ(RunProbe(path.c_str()).out, KeyedReport(Sequence(8)));
}

TEST_F(KeyFile, MalformedFilesAreRefused) {
    struct Case {
        std::string text, why;
    };
    const std::vector<Case> cases = {
        {"0011223344x6", "neither a hex digit nor white space at byte offset 10"},
        {"00112233445", "an odd number of hex digits"},
        {"001122", "shorter than 4 bytes"},
        {"", "shorter than 4 bytes"},
        {Hex(Sequence(57)), "longer than 56 bytes at byte offset 112"},
        {std::string(5000, '0'), "too large"},
    };
    for (const Case& c : cases) {
        const std::string path = Path("malformed.key");
        WriteKeyFile(path, c.text, 0600);
        ExpectRefused(RunProbe(path.c_str()), c.text, c.why);
    }
}

TEST_F(KeyFile, FilesOpenToOtherUsersAreRefused) {
    const std::string text = Hex(Sequence(16));
    for (mode_t mode : {0640, 0604, 0620, 0602, 0644}) {
        const std::string path = Path("open.key");
        WriteKeyFile(path, text, mode);
        ExpectRefused(RunProbe(path.c_str()), text, "other users than its owner");
    }
}

TEST_F(KeyFile, MissingFilesAndFoldersAreRefused) {
    const std::string missing = Path("missing.key");
    std::remove(missing.c_str());
    ExpectRefused(RunProbe(missing.c_str()), "", "cannot be opened");
    ExpectRefused(RunProbe(ROVODIVUR_TEST_BINARY_DIR), "", "not a regular file");
}

TEST_F(KeyFile, RefusalLineStaysOneLine) {
    // A path with a line break in it is shown with '?' for the break.
    const std::string path = Path("two\nlines.key");
    std::remove(path.c_str());
    const ProbeResult r = RunProbe(path.c_str());
    ExpectRefused(r, "", "cannot be opened");
    EXPECT_NE(r.err.find("two?lines.key"), std::string::npos) << r.err;
}

namespace {

// ROVodiVurSetFieldKeyFile applies the same rule to a file named by its caller: for each
// file the variable's load refuses, it refuses too, with the reason of the load's line.
TEST_F(KeyFile, NamedFilesFollowTheSameRule) {
    struct Case {
        std::string text;
        mode_t mode;
    };
    const std::vector<Case> cases = {
        {"0011223344x6", 0600},         {"00112233445", 0600},     {"001122", 0600},
        {std::string(5000, '0'), 0600}, {Hex(Sequence(16)), 0644}, {Hex(Sequence(16)), 0620},
    };
    for (const Case& c : cases) {
        const std::string path = Path("named.key");
        WriteKeyFile(path, c.text, c.mode);
        char why[256] = "x";
        EXPECT_EQ(ROVodiVurSetFieldKeyFile(path.c_str(), why, sizeof why), 0) << c.text;
        const ProbeResult r = RunProbe(path.c_str());
        EXPECT_NE(r.err.find(std::string(" refused: it ") + why + ";"), std::string::npos)
            << why << " / " << r.err;
    }
    char why[256] = "x";
    EXPECT_EQ(ROVodiVurSetFieldKeyFile(ROVODIVUR_TEST_BINARY_DIR, why, sizeof why), 0);
    EXPECT_STREQ(why, "is not a regular file");
    EXPECT_EQ(ROVodiVurSetFieldKeyFile(nullptr, nullptr, 0), 0);
    // A file for its owner alone keys the contexts; the reason stays empty.
    const std::string good = Path("good.key");
    WriteKeyFile(good, Hex(Sequence(16)), 0600);
    EXPECT_EQ(ROVodiVurSetFieldKeyFile(good.c_str(), why, sizeof why), 1);
    EXPECT_STREQ(why, "");
    ROVodiVurClearFieldKey();
}

}  // namespace

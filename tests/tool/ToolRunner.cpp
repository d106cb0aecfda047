/*
 * Starts the rovodivur binary for a case and hands back its exit status and both output streams as
 * strings. Input and output pass through scratch files: RunTool writes the input, waits in
 * RunProgram, reads the two results and then removes all three files. The same binary-mode read
 * and write helpers serve the expected files and the files that cases prepare themselves.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunProgram.h"

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void WritePrivateFile(const std::string& path, const std::string& bytes) {
    WriteFileBytes(path, bytes);
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace);
}

std::string ScratchPath(const std::string& name) {
    return std::string(ROVODIVUR_TEST_BINARY_DIR) + "/" + name;
}

ToolResult RunTool(const std::vector<std::string>& args, const std::string& input) {
    // One scratch name per run: ctest runs the cases in parallel processes.
    static int counter = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The counter keeps the runs of one case apart: the first two in Codec.RawOutputIsTheBytes,
    // alone in its process, use run_Codec_RawOutputIsTheBytes_0 and _1. Outside a running case
    // both names are empty.
    std::string base = ScratchPath(std::string("run_") + (test ? test->test_suite_name() : "") +
                                   "_" + (test ? test->name() : "") + "_" +
                                   std::to_string(counter++));
    std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    WriteFileBytes(inPath, input);

    std::vector<std::string> argv = {ROVODIVUR_TOOL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolResult r;
    r.status = RunProgram(argv, ROVODIVUR_SOURCE_DIR, inPath, outPath, errPath);
    r.out = ReadFileBytes(outPath);
    r.err = ReadFileBytes(errPath);
    std::remove(inPath.c_str());
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return r;
}

std::string Expected(const std::string& name, const std::string& actual) {
    std::string path = std::string(ROVODIVUR_TOOL_EXPECTED_DIR) + "/" + name;
    const char* update = std::getenv("ROVODIVUR_UPDATE_EXPECTED");
    // After an update the read below returns `actual` itself, so the caller's comparison holds.
    // Otherwise a missing file reads as empty text.
    if (update && std::string(update) == "1") WriteFileBytes(path, actual);
    return ReadFileBytes(path);
}

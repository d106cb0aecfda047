// The command line as a user meets it: exit status, one error line, expected output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonReader.h"
#include "ToolRunner.h"

namespace {

// Bad input ends with status 1 and usage errors with status 2, each with exactly one line
// on stderr that starts with the tool's name and nothing on stdout.
struct ErrorCase {
    // The arguments after the program name; RunTool puts the binary in front.
    std::vector<std::string> args;
    int status;
    // Only a start is given, so a row need not repeat the hints that may follow, such as the list
    // of accepted names.
    std::string errStart;  // the start of the stderr line after "rovodivur: "
};

// The rows here are usage errors, so each carries status 2. They cover the top level, the nested
// commands of msg and dict, and the values of options.
TEST(Commands, RefusalsGiveOneLineAndTheirStatus) {
    const std::string commands = "the commands are: demo, dict, msg, codec, version";
    const std::string encode = "msg encode --dict examples/trading_session.xml";
    // Numbers are plain decimal digits: -5, 0x10 and gbk are "not a number", while 0 is a number
    // outside its range. Twenty nines exceed 64 bits and must still be reported as out of range,
    // not wrapped into some accepted value.
    const ErrorCase cases[] = {
        {{}, 2, "a command is missing; " + commands},
        {{"nonsense"}, 2, "unknown command 'nonsense'; " + commands},
        {{"help"}, 2, "unknown command 'help'; " + commands},
        {{"--codepage", "936", "bogus"}, 2, "unknown command 'bogus'; " + commands},
        {{"msg"}, 2, "msg: a command is missing; the commands are: decode, encode"},
        {{"msg", "frob"}, 2, "msg: unknown command 'frob'; the commands are: decode, encode"},
        {{"dict", "list"},
         2,
         "dict: unknown command 'list'; the commands are: show, convert, diff"},
        {{"codec", "bogus"}, 2, "NAME: bogus not in"},
        {{"dict", "show"}, 2, "FILE is required"},
        {{"--codepage", "1252", "version"}, 2, "--codepage: 1252 is not one of 936, 950"},
        {{"--codepage", "gbk", "version"}, 2, "--codepage: gbk is not a number"},
        {{"msg", "encode", "--dict", "d", "--struct", "0", "1=x"},
         2,
         "--struct: 0 is not in the range 1 to 65535"},
        {{"msg", "encode", "--dict", "d", "--struct", "abc", "1=x"},
         2,
         "--struct: abc is not a number"},
        {{"msg", "decode", "--dict", "d", "--struct", "-5"}, 2, "--struct: -5 is not a number"},
        {{"msg", "encode", "--dict", "d", "--struct", "99999999999999999999", "1=x"},
         2,
         "--struct: 99999999999999999999 is not in the range 1 to 65535"},
        {{"msg", "encode", "--dict", "d", "--struct", "100", "--pkg-version", "3", "1=x"},
         2,
         "--pkg-version: 3 is not one of 1, 2"},
        {{"dict", "convert", "d", "--to", "xml", "-o", "x", "--format-word", "0x10"},
         2,
         "--format-word: 0x10 is not a number"},
    };
    for (const auto& c : cases) {
        ToolResult r = RunTool(c.args);
        // The first row has no arguments, so args[0] may not be read without this test.
        std::string label = c.args.empty() ? "(no arguments)" : c.args[0];
        EXPECT_EQ(r.status, c.status) << label << ": " << r.err;
        EXPECT_EQ(r.out, "") << label;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that stderr begins with this text.
        EXPECT_EQ(r.err.rfind("rovodivur: " + c.errStart, 0), 0u) << label << ": " << r.err;
        // The first newline must be the last character, which makes it exactly one line. With an
        // empty stderr both sides would be npos, so it is the check above that rules out a silent
        // refusal.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << label << ": " << r.err;
    }
}

TEST(Commands, EveryCommandHasHelp) {
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"demo", "--help"},
        {"dict", "show", "--help"},
        {"dict", "convert", "--help"},
        {"msg", "decode", "--help"},
        {"msg", "encode", "--help"},
        {"codec", "--help"},
        {"version", "--help"},
    };
    // Help takes precedence over missing arguments: dict show alone is refused because FILE is
    // required, yet with --help it ends with status 0 and writes to stdout.
    for (const auto& args : commands) {
        ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args[0];
        EXPECT_EQ(r.err, "");
    }
}

TEST(Version, VersionOptionNamesPackageAndInterface) {
    ToolResult r = RunTool({"--version"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The package version comes from the build, while the interface version is a fixed text that
    // must not move with it.
    EXPECT_EQ(r.out,
              std::string("rovodivur ") + ROVODIVUR_PACKAGE_VERSION + ", interface version 3.00\n");
    EXPECT_EQ(r.err, "");
}

TEST(Version, PrintsTheVersionTexts) {
    ToolResult r = RunTool({"version"});
    EXPECT_EQ(r.status, 0);
    // The output is passed along as well, so that an update run can store it as the new expected
    // text.
    EXPECT_EQ(r.out, Expected("version.txt", r.out));
}

TEST(Version, JsonHasTheSameTexts) {
    ToolResult r = RunTool({"version", "--json"});
    ASSERT_EQ(r.status, 0);
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(r.out, v, error)) << error;
    // A member missing from the document reads as a Null value with empty text, so it fails the
    // comparison and needs no check of its own.
    EXPECT_EQ(v["interface"].text, "3.00");
    EXPECT_EQ(v["product"].text, "ROVodivur.dll");
    EXPECT_EQ(v["build"].text, "5.12.0156");
}

}  // namespace

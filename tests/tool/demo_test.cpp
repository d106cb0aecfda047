// rovodivur demo: the whole exchange on the sample dictionary, as scripts/demo shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "JsonReader.h"
#include "ToolRunner.h"

namespace {

// Runs the demo subcommand and checks it in three ways: the printed text against the expected
// demo.txt, the JSON form parsed back and read step by step, and the refusal when the sample
// folder does not exist. Every test starts its own run of the tool, so the tests share no state
// and need no order.
TEST(Demo, PrintsTheExchanges) {
    ToolResult r = RunTool({"demo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Expected("demo.txt", r.out));
}

TEST(Demo, JsonCarriesEveryStepDecoded) {
    ToolResult r = RunTool({"demo", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(r.out, v, error)) << error;
    const JsonValue& steps = v["steps"];
    ASSERT_GE(steps.items.size(), 3u);
    const JsonValue& request = steps[1]["decoded"];
    EXPECT_EQ(request["struct"].number, 108);
    EXPECT_EQ(request["records"][0][0].text, "8A3F2C9D");  // filled from the cache
    EXPECT_TRUE(request["records"][0][1]["secret"].boolean);
    const JsonValue& answer = steps[2]["decoded"];
    EXPECT_EQ(answer["return"]["total"].number, 3);
    EXPECT_EQ(answer["return"]["nextPage"].text, "A0003");
    EXPECT_EQ(answer["records"].items.size(), 3u);
    EXPECT_EQ(answer["attachment"]["size"].number, 5);

    ASSERT_EQ(steps.items.size(), 5u);
    const JsonValue& ixRequest = steps[3]["decoded"];
    EXPECT_EQ(ixRequest["generation"].text, "ix");
    EXPECT_EQ(ixRequest["format"].number, 0xB12);  // version 2 request with keys
    EXPECT_EQ(ixRequest["fields"][2]["key"].text, "code");
    const JsonValue& ixAnswer = steps[4]["decoded"];
    EXPECT_EQ(ixAnswer["role"].text, "answer");
    EXPECT_EQ(ixAnswer["struct"].number, 103);
    EXPECT_EQ(ixAnswer["records"][0][0].text, "600000");  // the code the host read by key
    EXPECT_EQ(ixAnswer["return"]["total"].number, 1);
}

TEST(Demo, MissingSampleFolderIsRefused) {
    ToolResult r = RunTool({"demo", "--examples", "/nonexistent"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "rovodivur: /nonexistent/trading_session.xml: cannot open the sample "
              "dictionary (--examples names its folder)\n");
}

// The demo checks every result it gets: on a sample dictionary that lacks a structure it
// needs, it stops at the first call that fails and names it, with the result it got.
TEST(Demo, AFailedCallStopsTheDemoAndIsNamed) {
    struct Case {
        const char* structure;  // renamed away in the sample dictionary
        const char* err;
    } cases[] = {
        {"<response id=\"101\">",
         "rovodivur: demo: legacy 1: CreateStruct(101) returned -1, not 0\n"},
        {"<response id=\"103\">",
         "rovodivur: demo: IX 2: CreateStructToHostWrite(103) returned 0, not 1\n"},
    };
    const std::string sample =
        ReadFileBytes(std::string(ROVODIVUR_SOURCE_DIR) + "/examples/trading_session.xml");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure);
        std::string xml = sample;
        const std::size_t at = xml.find(c.structure);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, std::string(c.structure).size(), "<response id=\"199\">");
        const std::string dir = ScratchPath("demo_sample_" + std::to_string(++n));
        std::filesystem::create_directories(dir);
        WriteFileBytes(dir + "/trading_session.xml", xml);
        ToolResult r = RunTool({"demo", "--examples", dir});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace

// rovodivur dict diff on the sample pairs of tests/model/pairs: the table, the JSON
// document and the exit statuses a CI job tests (0 nothing breaks the wire forms asked for,
// 3 something does, 1 refused input, 2 usage).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonReader.h"
#include "ToolRunner.h"

namespace {

// These paths are relative to the source folder, where RunTool starts the tool, so they appear in
// its output the same on every machine. The tests pass them on and do not open them.
const std::string kPairs = "tests/model/pairs/";
const std::string kBase = kPairs + "base.xml";

// Runs one pair that breaks the wire and one that changes only what is displayed, so both the
// grouped table and the two statuses, 3 and 0, are pinned down.
TEST(DictDiff, TableGroupsBreakingSafeDisplay) {
    ToolResult r = RunTool({"dict", "diff", kBase, kPairs + "removed.xml", "--ix"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, Expected("dict_diff_removed_ix.txt", r.out));
    ToolResult d = RunTool({"dict", "diff", kBase, kPairs + "display.xml"});
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, Expected("dict_diff_display.txt", d.out));
}

TEST(DictDiff, MapperViewsAreDisplayOnly) {
    // The same dictionary stands on both sides, so whatever the table lists comes from the mapper
    // file, and the status must stay 0.
    ToolResult r = RunTool({"dict", "diff", kBase, kBase, "--new-mapper", kPairs + "mapper.xml"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected("dict_diff_mapper.txt", r.out));
}

TEST(DictDiff, ExitStatusFollowsTheWireFormsAskedFor) {
    // Without --wire every wire form of the generation counts, and one that breaks is enough for
    // status 3. An inserted field shows it: ix2 alone gives 0, ix1 alone gives 3, and --ix without
    // a choice gives 3. For cache_cleared it is the other way round: ix1 alone gives 0, so the 3
    // comes from ix2.
    struct Case {
        std::string pair;
        std::vector<std::string> options;
        int status;
    } cases[] = {
        {"base", {}, 0},
        {"appended", {}, 0},
        {"appended", {"--ix"}, 0},
        {"inserted", {}, 3},
        {"inserted", {"--ix"}, 3},
        {"inserted", {"--ix", "--wire", "ix2"}, 0},
        {"inserted", {"--ix", "--wire", "ix1"}, 3},
        {"moved", {"--ix", "--wire", "ix2,ix1"}, 3},
        {"removed", {"--ix", "--wire", "ix2"}, 3},
        {"cache_cleared", {}, 0},
        {"cache_cleared", {"--ix", "--wire", "ix1"}, 0},
        {"cache_cleared", {"--ix"}, 3},
        {"cache_set", {"--ix"}, 0},
        {"structures", {"--wire", "legacy"}, 3},
        {"display", {"--ix"}, 0},
        {"scope", {"--ix"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"dict", "diff", kBase, kPairs + c.pair + ".xml"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, c.status) << c.pair << " " << r.err;
        // Status 3 is a finding and not an error, so stderr stays empty for it as well.
        EXPECT_EQ(r.err, "") << c.pair;
    }
}

TEST(DictDiff, RefusedInputAndUsage) {
    const std::string ixImage = ScratchPath("base_ix.img");
    // The image must exist before the table below uses it, so a failed conversion ends the test
    // here.
    ASSERT_EQ(RunTool({"dict", "convert", kBase, "--to", "ix-image", "-o", ixImage}).status, 0);
    // Status 1 is for files that cannot be read or compared, 2 for a faulty command line. Two rows
    // differ finely: ix3 is no wire form at all, while ix2 is one, but not for dictionaries read
    // as legacy, as XML files are without --ix.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"dict", "diff", kBase, kPairs + "missing.xml"},
         1,
         "rovodivur: " + kPairs + "missing.xml: cannot open: No such file or directory\n"},
        {{"dict", "diff", kBase, ixImage},
         1,
         "rovodivur: the old dictionary is legacy, the new one IX: only dictionaries of one "
         "generation can be compared (an XML file is read as an IX dictionary only when that is "
         "asked for)\n"},
        {{"dict", "diff", kBase, kBase, "--wire", "ix3"},
         2,
         "rovodivur: --wire: ix3 is not one of legacy, ix1, ix2\n"},
        {{"dict", "diff", kBase, kBase, "--wire", "ix2"},
         2,
         "rovodivur: --wire: legacy dictionaries have only the wire forms legacy\n"},
        {{"dict", "diff", kBase}, 2, "rovodivur: NEW is required (see --help)\n"},
    };
    for (const Case& c : cases) {
        ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // An image and an XML file of one generation compare like two XML files.
    ToolResult same = RunTool({"dict", "diff", ixImage, kBase, "--ix"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.out.find("0 breaking, 0 safe, 0 display"), std::string::npos) << same.out;
}

// Follows one change, the cleared cache flag of field 103, through the JSON document, first judged
// for both IX wire forms and then for ix1 alone.
TEST(DictDiff, JsonCarriesEveryVerdictByWireAndDirection) {
    ToolResult r = RunTool({"dict", "diff", kBase, kPairs + "cache_cleared.xml", "--ix", "--json"});
    ASSERT_EQ(r.status, 3) << r.err;
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(r.out, v, error)) << error;
    EXPECT_EQ(v["generation"].text, "ix");
    EXPECT_EQ(v["old"]["path"].text, kBase);
    // No --wire was given, so both ix1 and ix2 are judged.
    ASSERT_EQ(v["wire"].items.size(), 2u);
    EXPECT_TRUE(v["breaking"].boolean);
    EXPECT_EQ(v["counts"]["breaking"].number, 1);
    ASSERT_EQ(v["changes"].items.size(), 1u);
    const JsonValue& c = v["changes"][0];
    // One breaking verdict decides the class of the whole change: the ix2 answer breaks, although
    // the ix2 request and the ix1 answer are safe.
    EXPECT_EQ(c["class"].text, "breaking");
    EXPECT_EQ(c["subject"].text, "field");
    EXPECT_EQ(c["id"].number, 103);
    EXPECT_EQ(c["change"].text, "cache");
    EXPECT_EQ(c["old"].text, "1");
    EXPECT_EQ(c["new"].text, "0");
    EXPECT_EQ(c["effects"]["ix1"]["answer"].text, "safe");
    EXPECT_EQ(c["effects"]["ix2"]["request"].text, "safe");
    EXPECT_EQ(c["effects"]["ix2"]["answer"].text, "breaking");

    // The same pair with ix2 left out: the breaking verdict goes with it, so the class turns to
    // safe and the status to 0.
    ToolResult only = RunTool(
        {"dict", "diff", kBase, kPairs + "cache_cleared.xml", "--ix", "--json", "--wire", "ix1"});
    ASSERT_EQ(only.status, 0) << only.err;
    JsonValue w;
    ASSERT_TRUE(ParseJson(only.out, w, error)) << error;
    EXPECT_FALSE(w["breaking"].boolean);
    EXPECT_EQ(w["changes"][0]["class"].text, "safe");
    // A wire form that was not asked for has no entry in the effects, and an absent member reads
    // as Null.
    EXPECT_EQ(w["changes"][0]["effects"]["ix2"].kind, JsonValue::Null);
}

}  // namespace

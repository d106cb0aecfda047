// rovodivur msg encode / msg decode with IX packages on the sample trading dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonReader.h"
#include "ToolRunner.h"

namespace {

// Encodes and decodes IX packages through the command line, using structures 102 and 103 of the
// sample dictionary. Encode supplies the common arguments for requests, and the tests add fields,
// a package version or an output file. The decode tests read those files back or feed hand-written
// packages on standard input. Two forms matter throughout: a bare version 1 package, whose
// structure must be given with --struct, and a version 2 package, which names its structure in a
// tag line. The last test sends damaged legacy and IX bytes and checks only how the tool ends.
const std::string kDict = "examples/trading_session.xml";

// Puts the caller's words after the fixed arguments, so extra may hold options as well as
// FIELD=VALUE pairs.
std::vector<std::string> Encode(std::vector<std::string> extra) {
    std::vector<std::string> args = {"msg", "encode", "--ix", "--dict", kDict, "--struct", "102"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(MsgEncodeIx, TheLibraryChoosesABareRequestForAFullDictionary) {
    // The fields are given as 1011, 1010, 1003 but written as 1003, 1010, 1011: a bare package has
    // no field tag, so a value is known only by its place in the structure.
    ToolResult r = RunTool(Encode({"1011=600000", "1010=SH", "1003=8A3F2C9D"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "8A3F2C9D|SH|600000|\n");
}

TEST(MsgEncodeIx, VersionTwoByIdAndByKey) {
    // Version 2 carries its own field line, so the values keep the order of the arguments, 1011
    // before 1010, and unset fields of the structure take no place.
    ToolResult byId = RunTool(Encode({"--pkg-version", "2", "1011=600000", "1010=SH"}));
    EXPECT_EQ(byId.status, 0) << byId.err;
    EXPECT_EQ(byId.out, "IX,SPEC=2322,STRUCT=102\n1011|1010|\n600000|SH|\n");
    // No --pkg-version here: addressing fields by key is enough to get version 2, since version 1
    // has nowhere to put a key.
    ToolResult byKey = RunTool(Encode({"code=600000", "market=SH"}));
    EXPECT_EQ(byKey.status, 0) << byKey.err;
    EXPECT_EQ(byKey.out, "IX,SPEC=2834,STRUCT=102\n1,code|2,market|\n600000|SH|\n");
}

TEST(MsgDecodeIx, RequestsOfBothVersionsReadBack) {
    std::string v1 = ScratchPath("ix_v1.bin"), v2 = ScratchPath("ix_v2.bin");
    // Both files hold the same two values. Only the way the fields are addressed differs, and that
    // decides the package version.
    ASSERT_EQ(RunTool(Encode({"1011=600000", "1010=SH", "-o", v1})).status, 0);
    ASSERT_EQ(RunTool(Encode({"code=600000", "market=SH", "-o", v2})).status, 0);

    // The bare file needs --struct 102. The keyed one below is decoded without it, because its tag
    // line says STRUCT=102.
    ToolResult bare = RunTool({"msg", "decode", "--ix", "--dict", kDict, "--struct", "102", v1});
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out, Expected("msg_decode_ix_v1.txt", bare.out));

    ToolResult keyed = RunTool({"msg", "decode", "--ix", "--dict", kDict, "--json", v2});
    ASSERT_EQ(keyed.status, 0) << keyed.err;
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(keyed.out, v, error)) << error;
    EXPECT_EQ(v["struct"].number, 102);
    EXPECT_EQ(v["format"].number, 2834);
    EXPECT_EQ(v["fields"][0]["key"].text, "code");
    // Values follow the package's field line, so code comes first, as it was given to Encode.
    EXPECT_EQ(v["records"][0][0].text, "600000");
    EXPECT_EQ(v["records"][0][1].text, "SH");
}

TEST(MsgDecodeIx, AnswerDescribesItsOwnFields) {
    // The lines are the version tag, a return line, the field descriptions and two records,
    // matching the 2 in the return line. The doubled backslash is C++ escaping, so the last value
    // arrives as d\se.
    std::string answer =
        "IX,SPEC=1314,STRUCT=103\r\n0|ok|2|1004=0101||\r\n"
        "1011,,code,1,0,6,0,0|1012,,name,0,0,8,0,0|\r\n600000|abc|\r\n600519|d\\se|\r\n";
    ToolResult r = RunTool({"msg", "decode", "--ix", "--dict", kDict}, answer);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected("msg_decode_ix_answer.txt", r.out));
}

TEST(MsgIx, BadInputIsRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        // Input is what the tool gets on standard input. The encode rows leave it empty, as their
        // data is in the arguments.
        std::string input, err;
    } cases[] = {
        {{"msg", "decode", "--ix", "--dict", kDict},
         "a|b|\r\n",
         "rovodivur: standard input: a version 1 IX package does not name its structure, so its "
         "structure ID must be given\n"},
        {{"msg", "decode", "--ix", "--dict", kDict},
         "IX,SPEC\r\n1|\r\n",
         "rovodivur: standard input: not an IX package the reader accepts (its version tag or "
         "field tag does not read)\n"},
        {{"msg", "decode", "--ix", "--dict", kDict, "--struct", "4"},
         "a|\r\n",
         "rovodivur: standard input: not an IX package the reader accepts (structure 4 is not in "
         "the dictionary (or has over 128 fields))\n"},
        {{"msg", "encode", "--ix", "--dict", kDict, "--struct", "102", "--pkg-version", "1",
          "code=1"},
         "",
         "rovodivur: fields addressed by key need a version 2 package\n"},
        {{"msg", "encode", "--ix", "--dict", kDict, "--struct", "102", "1001=1"},
         "",
         "rovodivur: argument '1001=1': field 1001 is not in structure 102\n"},
    };
    for (const auto& c : cases) {
        ToolResult r = RunTool(c.args, c.input);
        // The exact status is not fixed here, only that it is not 0. The error text tells the
        // cases apart.
        EXPECT_NE(r.status, 0) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace

namespace {

// Whatever bytes arrive, decoding ends with a table (0) or one refusal line (1), never with a
// crash: captures of real messages cut short, with bytes flipped, and random bytes.
TEST(MsgDecode, CorruptedCapturesNeverCrash) {
    std::string legacy = "0|ok|2|1004=0101|P7|\r\nA1|09:31:05|\r\nA2|09:32:00|\r\n";
    // The explicit length of 11 is needed because the literal begins with a zero byte: without it
    // the string would be built as empty and nothing would be appended.
    legacy += std::string("\0RCPT\x04\0\0\0\x0C\0", 11);
    std::string ix =
        "IX,SPEC=1314,STRUCT=103\r\n0|ok|2|1004=0101||\r\n"
        "1011,,code,1,0,6,0,0|1012,,name,0,0,8,0,0|\r\n600000|abc|\r\n600519|d\\se|\r\n";
    // A fixed seed and a plain multiply-and-add generator, whose unsigned arithmetic wraps by
    // definition, give repeatable input, so a failing round can be run again.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 40; ++round) {
        for (const std::string* base : {&legacy, &ix}) {
            // The + 1 lets the cut keep anything from no bytes to the whole message.
            std::string bytes = base->substr(0, next() % (base->size() + 1));
            // Between 0 and 3 bytes are overwritten. The check for empty guards the modulo in the
            // loop body, which would otherwise divide by zero.
            for (int flips = next() % 4; flips > 0 && !bytes.empty(); --flips)
                bytes[next() % bytes.size()] = static_cast<char>(next());
            // In rounds 9, 19, 29 and 39 the damaged capture is dropped for 0 to 63 bytes of pure
            // noise.
            if (round % 10 == 9) {
                bytes.resize(next() % 64);
                for (char& b : bytes) b = static_cast<char>(next());
            }
            std::vector<std::string> args = {"msg", "decode", "--dict", kDict};
            // The address tells which capture is in use. Noise is also decoded as the generation
            // of its base, so both readers meet it.
            if (base == &ix) {
                args.push_back("--ix");
            } else {
                args.insert(args.end(), {"--struct", "105"});
            }
            ToolResult r = RunTool(args, bytes);
            // Read whole, refused with one line, or read with damage: what could be read on
            // stdout, one line per finding on stderr.
            EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 4)
                << round << ": " << r.status;
            if (r.status == 1) {
                EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            }
            if (r.status == 4) {
                EXPECT_NE(r.out, "");
                // rfind with position 0 can match only at the start, so this is a test for the
                // prefix.
                EXPECT_EQ(r.err.rfind("rovodivur: standard input: byte offset ", 0), 0u) << r.err;
            }
        }
    }
}

}  // namespace

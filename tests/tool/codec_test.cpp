// rovodivur codec: each codec over standard input and files, round trips, refusals.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace {

// Without `raw` the result comes back in its display form, closed by a newline; with it, stdout
// holds the codec's bytes alone, which a second codec can take as its input.
ToolResult Codec(const std::string& name, const std::string& input, bool raw = false) {
    std::vector<std::string> args = {"codec", name};
    if (raw) args.push_back("--raw");
    return RunTool(args, input);
}

// Shows the display form: a NUL from unescape is printed as the four characters \x00, converted
// Chinese text as UTF-8, and even an empty result gets its newline. Line ends in the input do not
// count as data here: unbase64 joins QUJD and QQ== from two lines into ABCA.
TEST(Codec, EachCodecOnAKnownValue) {
    // The escape input needs its explicit length of 9, since a plain literal would end at the
    // embedded NUL and drop the last two bytes.
    struct Case {
        std::string name, in, out;
    } cases[] = {
        {"escape", std::string("a|b\\c\r\n\0\x0F", 9), "a\\sb\\\\c\\r\\n\\0\\f\n"},
        {"unescape", "a\\sb\\\\c\\0\n", "a|b\\c\\x00\n"},
        {"base64", "ABC", "QUJD\n"},
        {"base64", "A", "QQ==\n"},
        {"unbase64", "QUJD\nQQ==\n", "ABCA\n"},
        {"4x", "", "\n"},
        // 数据 in GBK and in Big5 (數據), shown as UTF-8.
        {"gb2big5", "\xCA\xFD\xBE\xDD", "\xE6\x95\xB8\xE6\x93\x9A\n"},
        {"big52gb", "\xBC\xC6\xBE\xDA", "\xE6\x95\xB0\xE6\x8D\xAE\n"},
    };
    for (const auto& c : cases) {
        ToolResult r = Codec(c.name, c.in);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

TEST(Codec, RawOutputIsTheBytes) {
    EXPECT_EQ(Codec("gb2big5", "\xCA\xFD\xBE\xDD", true).out, "\xBC\xC6\xBE\xDA");
    // The length 2 keeps the leading NUL in the expected value, which would otherwise be an empty
    // string.
    EXPECT_EQ(Codec("unescape", "\\0\\s", true).out, std::string("\0|", 2));
    // The 4X form has three decimal digits for each input byte, so the six characters of 600000
    // give 18 digits, with no newline added.
    ToolResult digits = Codec("4x", "600000", true);
    EXPECT_EQ(digits.out.size(), 18u);
    EXPECT_EQ(digits.out.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(Codec("un4x", digits.out, true).out, "600000");
}

// Long inputs are run in pieces; the pieces must join to the codec's whole result.
TEST(Codec, LongInputsRoundTrip) {
    // A fixed seed makes the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string bytes(100000, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    // The 4X codec refuses a NUL byte, so its input is the same data with each NUL replaced; the
    // other two codecs get the bytes unchanged.
    std::string text = bytes;
    for (char& b : text)
        if (b == '\0') b = 'x';
    struct Pair {
        const char *encode, *decode;
        const std::string& input;
    } pairs[] = {
        {"escape", "unescape", bytes}, {"base64", "unbase64", bytes}, {"4x", "un4x", text}};
    // Both directions run raw, since a display newline would become part of the data compared.
    // 100000 bytes are 33333 Base64 groups and one byte over, so the last group is padded as well.
    // The status checks are fatal: a failed encoding leaves nothing worth decoding.
    for (const auto& p : pairs) {
        ToolResult enc = Codec(p.encode, p.input, true);
        ASSERT_EQ(enc.status, 0) << p.encode << ": " << enc.err;
        ToolResult dec = Codec(p.decode, enc.out, true);
        ASSERT_EQ(dec.status, 0) << p.decode << ": " << dec.err;
        EXPECT_EQ(dec.out, p.input) << p.encode;
    }
    std::string gbk;
    // The unit is five bytes long, so the two-byte characters start at even and at odd offsets in
    // turn, and a cut at a fixed offset can fall inside one. The letter stands in its own literal
    // because "\xDDa" would be read as one longer hex escape.
    for (int i = 0; i < 20000; ++i)
        gbk +=
            "\xCA\xFD\xBE\xDD"
            "a";
    ToolResult big5 = Codec("gb2big5", gbk, true);
    ToolResult back = Codec("big52gb", big5.out, true);
    EXPECT_EQ(back.out, gbk);
}

// Offsets count from 0 and name the start of the faulty unit: the backslash at 3 in abc\x, and the
// group at 4 in QUJDQ===, whose single character before the padding holds 6 bits, less than a
// byte. A wrong total length is reported as a count instead.
TEST(Codec, MalformedInputIsRefusedWithItsOffset) {
    struct Case {
        std::string name, in, err;
    } cases[] = {
        {"unescape", "abc\\x",
         "rovodivur: standard input: byte offset 3: invalid escape \"\\x\"\n"},
        {"unescape", "abc\\",
         "rovodivur: standard input: byte offset 3: the text ends inside an escape\n"},
        {"unbase64", "QU*D", "rovodivur: standard input: byte offset 2: not a Base64 character\n"},
        {"unbase64", "QUJ",
         "rovodivur: standard input: 3 Base64 characters, not a whole number of 4-character "
         "groups\n"},
        {"unbase64",
         "QUJDQ===", "rovodivur: standard input: byte offset 4: malformed Base64 group\n"},
        {"4x", std::string("ab\0c", 4),
         "rovodivur: standard input: byte offset 2: the 4X codec takes text, and a NUL byte ends a "
         "text\n"},
        {"un4x", "12a", "rovodivur: standard input: byte offset 2: not a decimal digit\n"},
        {"un4x", "1234",
         "rovodivur: standard input: 4 digits, not a whole number of 3-digit groups\n"},
    };
    for (const auto& c : cases) {
        ToolResult r = Codec(c.name, c.in);
        EXPECT_EQ(r.status, 1) << c.name << " " << c.in;
        EXPECT_EQ(r.err, c.err);
        // Nothing is printed even where the input begins well, as QUJD does before the malformed
        // group.
        EXPECT_EQ(r.out, "");
    }
    // A file that cannot be opened counts as bad input, status 1, and the message names its path
    // in place of "standard input".
    ToolResult missing = RunTool({"codec", "base64", "examples/none.bin"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "rovodivur: examples/none.bin: cannot open: No such file or directory\n");
}

}  // namespace

namespace {

// The code-page conversions take text: the bytes --input-encoding names, or UTF-8 when the
// input is UTF-8 beyond ASCII (said on stderr), else the code page converted from. Input
// that is not text of its encoding is refused at its first faulty byte.
TEST(Codec, ConversionsStateTheBytesTheyRead) {
    // The note expected when the tool itself settles on UTF-8. Naming the encoding, or giving
    // bytes that are read as the codec's own code page, leaves stderr empty.
    const std::string detected =
        "rovodivur: standard input: read as UTF-8 text (detected; --input-encoding gbk reads "
        "it as GBK bytes)\n";
    const std::string names = " (--input-encoding names the bytes given: utf-8, gbk or big5)\n";
    // Status 1 is for bytes that do not fit the encoding, 2 for a wrong use of the option. The
    // bytes E6 95 B0 show why naming it matters: undeclared they would be detected as UTF-8, but
    // as GBK the pair E6 95 is a character and B0 is left without its second byte, hence offset 2.
    struct Case {
        std::vector<std::string> args;
        std::string in;
        int status;
        std::string out, err;
    } cases[] = {
        // 数据 typed in a UTF-8 terminal, as GBK, and as Big5 (數據): the same Big5 result.
        {{"gb2big5"}, "\xE6\x95\xB0\xE6\x8D\xAE", 0, "\xE6\x95\xB8\xE6\x93\x9A\n", detected},
        {{"gb2big5"}, "\xCA\xFD\xBE\xDD", 0, "\xE6\x95\xB8\xE6\x93\x9A\n", ""},
        {{"gb2big5", "--input-encoding", "gbk"},
         "\xCA\xFD\xBE\xDD",
         0,
         "\xE6\x95\xB8\xE6\x93\x9A\n",
         ""},
        {{"gb2big5", "--input-encoding", "big5"},
         "\xBC\xC6\xBE\xDA",
         0,
         "\xE6\x95\xB8\xE6\x93\x9A\n",
         ""},
        {{"gb2big5", "--input-encoding", "utf-8"}, "\xE6\x95\xB0", 0, "\xE6\x95\xB8\n", ""},
        {{"big52gb", "--input-encoding", "utf-8"}, "\xE6\x95\xB8", 0, "\xE6\x95\xB0\n", ""},
        // refused: bytes that are not text of the encoding named or taken
        {{"gb2big5"},
         "ab\xFF",
         1,
         "",
         "rovodivur: standard input: byte offset 2: not GBK text" + names},
        {{"gb2big5", "--input-encoding", "utf-8"},
         "\xCA\xFD",
         1,
         "",
         "rovodivur: standard input: byte offset 0: not UTF-8 text" + names},
        {{"gb2big5", "--input-encoding", "gbk"},
         "\xE6\x95\xB0",
         1,
         "",
         "rovodivur: standard input: byte offset 2: not GBK text" + names},
        {{"big52gb"},
         "\xBC\xC6\x81",
         1,
         "",
         "rovodivur: standard input: byte offset 2: not Big5 text" + names},
        {{"escape", "--input-encoding", "gbk"},
         "x",
         2,
         "",
         "rovodivur: --input-encoding is for gb2big5 and big52gb, which take text\n"},
        {{"gb2big5", "--input-encoding", "latin1"},
         "x",
         2,
         "",
         "rovodivur: --input-encoding: latin1 not in {utf-8,gbk,big5} (see --help)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"codec"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolResult r = RunTool(args, c.in);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.in;
        EXPECT_EQ(r.out, c.out) << c.in;
        // Compared on success too, so that an unexpected detection note fails the case.
        EXPECT_EQ(r.err, c.err) << c.in;
    }
}

}  // namespace

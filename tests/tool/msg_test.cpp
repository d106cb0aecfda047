// rovodivur msg encode / msg decode with the sample trading dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JsonReader.h"
#include "ToolRunner.h"

namespace {

// Drives msg encode and msg decode for legacy messages, mostly with the sample dictionary, and
// checks status, stdout and stderr. A request is encoded from FIELD=VALUE arguments into text, raw
// bytes or a file, and several tests decode such a file again. A legacy message does not name its
// structure, so decoding needs --struct. Statuses carry meaning: 0 for a full read, 4 for a
// message shown with findings about its damage, 1 for a refusal and 2 for wrong usage. Secret
// values depend on a key file, which KeyFile writes separately for each test.
const std::string kDict = "examples/trading_session.xml";

// A key file for the secret values of these tests.
// One key file per case: the cases run in parallel processes, and a file rewritten while
// another case's tool reads it would be refused (cut short, or too open before its mode is set).
std::string KeyFile() {
    // The result is null when no test is running, so KeyFile may be called only from inside a test
    // body.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The test MsgDecode.SecretValueNeedsTheKey, for example, gets
    // field_MsgDecode_SecretValueNeedsTheKey.key.
    std::string path = ScratchPath(std::string("field_") + test->test_suite_name() + "_" +
                                   test->name() + ".key");
    // The 32 hex digits make a key of 16 bytes, and the blanks and line ends between them are
    // ignored. It has to be written as a private file, since the tool refuses a key file that
    // other users can read.
    WritePrivateFile(path, "00112233 44556677\n8899aabb ccddeeff\n");
    return path;
}

// The sample dictionary as a legacy image.
std::string LegacyImage() {
    // The path is fixed and the image is written anew on each call. The refusal table below calls
    // this twice, but both calls are over before its first case runs.
    std::string path = ScratchPath("msg_trading.img");
    RunTool({"dict", "convert", kDict, "--to", "legacy-image", "-o", path});
    return path;
}

TEST(MsgEncode, LegacyRequestByIdAndDescription) {
    // 营业部 is the description of field 1004; 张三 is converted to GBK on its way in.
    ToolResult r = RunTool({"msg", "encode", "--dict", kDict, "--struct", "100", "1001=12345678",
                            "\xE8\x90\xA5\xE4\xB8\x9A\xE9\x83\xA8=0101", "1002=a|b"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The arguments come as 1001, 1004, 1002 and are written in the structure's order, 1001, 1002,
    // 1004. The separator inside a|b goes out as \s, so it cannot be taken for the end of a value.
    EXPECT_EQ(r.out, "12345678|a\\sb|0101|\n");
}

// FIELD=VALUE arguments are UTF-8 unless --input-encoding names GBK or Big5 bytes; the
// request is the same, and bytes that are not text of the encoding are refused.
TEST(MsgEncode, ArgumentsInTheInputEncoding) {
    // With --raw the output is the message's own bytes, so requests made from differently encoded
    // arguments can be compared directly.
    auto encode = [](std::vector<std::string> tail) {
        std::vector<std::string> args = {"msg",      "encode", "--dict", kDict,
                                         "--struct", "100",    "--raw"};
        args.insert(args.end(), tail.begin(), tail.end());
        return RunTool(args);
    };
    // 张三 and 营业部 (the description of field 1004)
    const ToolResult utf8 =
        encode({"1001=\xE5\xBC\xA0\xE4\xB8\x89", "\xE8\x90\xA5\xE4\xB8\x9A\xE9\x83\xA8=0101"});
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    // Six bytes of UTF-8 have become four bytes of GBK, and the fifth byte is the separator after
    // the value.
    EXPECT_EQ(utf8.out.substr(0, 5), "\xD5\xC5\xC8\xFD|");
    // The encoding covers the whole argument: the field description before the equals sign is in
    // GBK here too. The Big5 call names the same field by its ID.
    const ToolResult gbk = encode(
        {"--input-encoding", "gbk", "1001=\xD5\xC5\xC8\xFD", "\xD3\xAA\xD2\xB5\xB2\xBF=0101"});
    EXPECT_EQ(gbk.status, 0) << gbk.err;
    EXPECT_EQ(gbk.out, utf8.out);
    const ToolResult big5 =
        encode({"--input-encoding", "big5", "1001=\xB1\x69\xA4\x54", "1004=0101"});
    EXPECT_EQ(big5.status, 0) << big5.err;
    EXPECT_EQ(big5.out, utf8.out);
    // D5 opens a two-byte UTF-8 sequence, but C5 cannot continue one. The offset counts from the
    // start of the argument, so the 5 bytes of "1001=" put the bad byte at 5.
    const ToolResult refused = encode({"1001=\xD5\xC5"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "rovodivur: argument '1001=\xD5\xC5': byte offset 5: not UTF-8 text "
              "(--input-encoding names the bytes given: utf-8, gbk or big5)\n");
}

TEST(MsgEncode, RawAndOutputFileHoldTheWireBytes) {
    std::string file = ScratchPath("req.bin");
    std::vector<std::string> args = {"msg",      "encode", "--dict",      kDict,
                                     "--struct", "102",    "1011=600000", "1010=SH"};
    ToolResult raw =
        RunTool({args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], "--raw"});
    // The length of 14 keeps the final zero byte, which a plain literal would lose: 11 bytes of
    // values, CR LF and the zero. The leading separator is the empty value of field 1003, which
    // was not set.
    EXPECT_EQ(raw.out, std::string("|SH|600000|\r\n\0", 14));
    // Written to a file, the message has its raw bytes even without --raw.
    args.insert(args.end(), {"-o", file});
    EXPECT_EQ(RunTool(args).status, 0);
    EXPECT_EQ(ReadFileBytes(file), raw.out);
}

TEST(MsgDecode, SecretValueNeedsTheKey) {
    std::string key = KeyFile(), file = ScratchPath("login.bin");
    ToolResult enc = RunTool({"msg", "encode", "--dict", kDict, "--struct", "100", "1001=12345678",
                              "1002=pass", "--secret", "1002", "--key-file", key, "-o", file});
    ASSERT_EQ(enc.status, 0) << enc.err;
    // A missing key is not an error: the message is still decoded with status 0, and the next
    // checks make sure that the clear text does not appear.
    ToolResult locked = RunTool({"msg", "decode", "--dict", kDict, "--struct", "100", file});
    EXPECT_EQ(locked.status, 0) << locked.err;
    EXPECT_EQ(locked.out, Expected("msg_decode_locked.txt", locked.out));
    EXPECT_EQ(locked.out.find("pass"), std::string::npos);

    ToolResult open = RunTool(
        {"msg", "decode", "--dict", kDict, "--struct", "100", "--key-file", key, "--json", file});
    ASSERT_EQ(open.status, 0) << open.err;
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(open.out, v, error)) << error;
    EXPECT_EQ(v["role"].text, "request");
    ASSERT_EQ(v["records"].items.size(), 1u);
    EXPECT_EQ(v["records"][0][0].text, "12345678");
    // A secret value is an object with "value" and "secret" in the JSON, while a plain value
    // beside it is a bare string.
    EXPECT_EQ(v["records"][0][1]["value"].text, "pass");
    EXPECT_TRUE(v["records"][0][1]["secret"].boolean);
    // Field 1004 was not given to the encoder, yet it keeps its place in the record as an empty
    // value.
    EXPECT_EQ(v["records"][0][2].text, "");
    EXPECT_EQ(v["fields"][1]["id"].number, 1002);
}

// --secret takes one word, a FIELD or a comma list of them: the FIELD=VALUE arguments after
// it stay values.
TEST(MsgEncode, SecretTakesOneWordOrACommaList) {
    const std::string key = KeyFile();
    auto encode = [&](std::vector<std::string> tail) {
        std::vector<std::string> args = {"msg",      "encode", "--dict",     kDict,
                                         "--struct", "100",    "--key-file", key};
        args.insert(args.end(), tail.begin(), tail.end());
        // The lambda checks the status itself, so the calls below can compare the returned text
        // alone.
        ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // This order of arguments is the reference. The equality checks also rely on the same key and
    // value giving the same encrypted text in every run.
    const std::string last = encode({"1001=12345678", "1002=pass", "--secret", "1002"});
    EXPECT_EQ(encode({"--secret", "1002", "1001=12345678", "1002=pass"}), last);
    EXPECT_EQ(last.rfind("12345678|", 0), 0u) << last;  // 1001 stays plain
    // A comma list and a repeated --secret must mean the same: both fields are encrypted, so the
    // digits of 1001 may no longer appear in the output.
    const std::string both = encode({"--secret", "1001,1002", "1001=12345678", "1002=pass"});
    EXPECT_EQ(encode({"--secret", "1001", "--secret", "1002", "1001=12345678", "1002=pass"}), both);
    EXPECT_EQ(both.find("12345678"), std::string::npos) << both;
}

TEST(MsgDecode, AnswerWithReturnLineFromStandardInput) {
    // The first line is the return line with its five values. Its third value, 2, agrees with the
    // two records after it, and each record has the two values of structure 105, so no finding is
    // raised.
    std::string answer = "0|ok|2|1004=0101|P7|\r\nA1|09:31:05|\r\nA2|09:32:00|\r\n";
    ToolResult r = RunTool({"msg", "decode", "--dict", kDict, "--struct", "105"}, answer);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected("msg_decode_answer.txt", r.out));
}

TEST(MsgDecode, ValueCountsThatDoNotMatchAreFindings) {
    // The return line takes 7 characters and CR LF, so the record starts at offset 9, the position
    // in the finding. The short record is still counted and shown on stdout.
    ToolResult r =
        RunTool({"msg", "decode", "--dict", kDict, "--struct", "105"}, "0||1|||\r\nA1|\r\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.out.find("record (1)"), std::string::npos) << r.out;
    EXPECT_EQ(r.err,
              "rovodivur: standard input: byte offset 9: record 1 holds 1 values, the message "
              "has 2 fields\n");
}

// Damage shows what could be read with status 4 and one stderr line per finding; --strict
// refuses the same input with status 1 at the first finding. A table of damaged captures.
TEST(MsgDecode, DamageIsAStatusOfItsOwnAndStrictRefusesIt) {
    struct Case {
        std::string capture, unit, finding;
    };
    // In the first two rows the return line takes 9 characters and CR LF, so the record begins at
    // 11. The cut text is 9 characters longer, and its finding points at the end, 20. The total
    // follows the 5 characters "0|ok|", hence offset 5.
    const Case cases[] = {
        // cut before the record line's end
        {"0|ok|1|||\r\nA1|09:31|", "105",
         "byte offset 20: the text ends inside a line: it was cut"},
        // a line cut short of its values, then the text's end
        {"0|ok|1|||\r\nA1|\r\n", "105",
         "byte offset 11: record 1 holds 1 values, the message has 2 fields"},
        // unreadable number
        {"0|ok|x|||\r\nA1|t|\r\n", "105", "byte offset 5: the total 'x' is not a number"},
        // wrong generation: an IX package read as a legacy message
        {"IX,SPEC=2834,STRUCT=102\r\n1011,code|\r\n600000|\r\n", "102",
         "byte offset 0: the text starts with an IX version tag: an IX package, not a legacy "
         "message"},
    };
    for (const Case& c : cases) {
        ToolResult r = RunTool({"msg", "decode", "--dict", kDict, "--struct", c.unit}, c.capture);
        EXPECT_EQ(r.status, 4) << c.capture << ": " << r.err;
        EXPECT_NE(r.out.find("message     legacy"), std::string::npos) << r.out;
        // Only the start of stderr is compared, because damage may lead to further findings after
        // the first.
        EXPECT_EQ(r.err.rfind("rovodivur: standard input: " + c.finding + "\n", 0), 0u)
            << c.capture << ": " << r.err;
        ToolResult strict =
            RunTool({"msg", "decode", "--dict", kDict, "--struct", c.unit, "--strict"}, c.capture);
        EXPECT_EQ(strict.status, 1) << c.capture;
        // Strict reading shows nothing of the message, not even the part before the damage, and
        // stops after one finding.
        EXPECT_EQ(strict.out, "");
        EXPECT_EQ(strict.err, "rovodivur: standard input: " + c.finding + "\n") << c.capture;
    }
}

// --key-file follows the library's rule for ROVODIVUR_FIELD_KEY_FILE and gives its reason:
// a key file open to other users, or a folder, is refused.
// A request written with one dictionary and read with another whose structure lacks a field
// (the sample pair of the dictionary diff): one value too many, found at the line's start.
TEST(MsgDecode, CaptureReadWithAnotherDictionary) {
    const std::string pairs = "tests/model/pairs/", file = ScratchPath("inserted.bin");
    // Only three fields are set, but a legacy record writes a place for each field of its
    // structure, so the line has five values whichever are empty.
    ToolResult enc = RunTool({"msg", "encode", "--dict", pairs + "inserted.xml", "--struct", "10",
                              "103=S1", "105=memo", "100=600000", "-o", file});
    ASSERT_EQ(enc.status, 0) << enc.err;
    // The control: with its own dictionary the file passes even the strict reading, so the finding
    // below comes from the other dictionary and not from the file.
    EXPECT_EQ(RunTool({"msg", "decode", "--dict", pairs + "inserted.xml", "--struct", "10",
                       "--strict", file})
                  .status,
              0);
    ToolResult r = RunTool({"msg", "decode", "--dict", pairs + "base.xml", "--struct", "10", file});
    EXPECT_EQ(r.status, 4);
    // A request has no return line, so its record 1 starts at offset 0.
    EXPECT_EQ(r.err, "rovodivur: " + file +
                         ": byte offset 0: record 1 holds 5 values, the message has 4 fields\n");
}

TEST(Msg, KeyFileFollowsTheLibrarysRule) {
    const std::string open = ScratchPath("open.key");
    // The content is a usable key of 8 bytes, which leaves the permissions as the only reason to
    // refuse it.
    WriteFileBytes(open, "00112233 44556677\n");
    // Replacing the whole mode sets owner read and write plus group and other read, whatever the
    // umask gave the new file.
    std::filesystem::permissions(
        open,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        std::filesystem::perm_options::replace);
    struct Case {
        std::string path, reason;
        bool posixOnly;
    } cases[] = {
        {open, "may be read or written by other users than its owner", true},
        {ScratchPath(""), "is not a regular file", false},
        {ScratchPath("missing.key"), "cannot be opened", false},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        if (c.posixOnly) continue;  // files carry no owner-only permissions there
#endif
        // The message has only two short plain values, yet nothing is printed: a refused key file
        // ends the run even so.
        ToolResult r =
            RunTool({"msg", "decode", "--dict", kDict, "--struct", "100", "--key-file", c.path},
                    "1|2|\r\n");
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "rovodivur: " + c.path + ": refused as a key file: it " + c.reason + "\n");
    }
}

TEST(Msg, BadInputIsRefusedWithOneLine) {
    std::string badKey = ScratchPath("bad.key"), oddKey = ScratchPath("odd.key"),
                shortKey = ScratchPath("short.key");
    // Each file breaks one rule: a byte that is no hex digit at offset 4, seven digits, and three
    // bytes where at least 4 are needed. They are written as private files so that the check of
    // permissions does not refuse them first.
    WritePrivateFile(badKey, "0011x2");
    WritePrivateFile(oddKey, "0011223");
    WritePrivateFile(shortKey, "001122\n");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        // Status 2 is for options that are missing, as --struct or --key-file, and status 1 for
        // input, fields or files that are refused. One row, structure 101 with 1001=1, is a valid
        // request and expects 0.
        int status;
        // A name made of digits is looked up as an ID, so 9999 and foo get different messages.
        // Argument numbers count the FIELD=VALUE words from 1, which makes abc number 2. The four
        // bytes given to field 1001 near the end are valid UTF-8, but their character has no code
        // in the message's code page.
        std::string err;
    } cases[] = {
        {{"msg", "decode", "--dict", kDict},
         "",
         2,
         "rovodivur: a legacy message does not carry its structure ID: give --struct\n"},
        {{"msg", "decode", "--dict", kDict, "--struct", "105"},
         "hello\n",
         1,
         "rovodivur: standard input: not a legacy message (no line end CR LF in its 6 bytes of "
         "text)\n"},
        {{"msg", "decode", "--dict", kDict, "--struct", "999"},
         "a|\r\n",
         1,
         "rovodivur: structure 999: not in the dictionary\n"},
        {{"msg", "decode", "--dict", kDict, "--struct", "105"},
         "A1|09:31:05|\r\n",
         1,
         "rovodivur: standard input: line 1 is not a return line (a return line has 5 values, "
         "this one 2)\n"},
        {{"msg", "decode", "--dict", LegacyImage(), "--struct", "105", "--ix"},
         "",
         1,
         "rovodivur: " + LegacyImage() + ": a legacy dictionary; --ix needs an IX one\n"},
        {{"msg", "decode", "--dict", "examples/none.xml", "--struct", "105"},
         "",
         1,
         "rovodivur: examples/none.xml: cannot open: No such file or directory\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "9999=x"},
         "",
         1,
         "rovodivur: argument '9999=x': field 9999 is not in structure 100\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "foo=x"},
         "",
         1,
         "rovodivur: argument 'foo=x': structure 100 has no field with ID or description "
         "'foo'\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "1001=1", "abc"},
         "",
         1,
         "rovodivur: argument 2 'abc': expected FIELD=VALUE\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "=abc"},
         "",
         1,
         "rovodivur: argument 1 '=abc': expected FIELD=VALUE\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "101", "1001=1"}, "", 0, ""},
        {{"msg", "encode", "--dict", kDict, "--struct", "777", "1001=1"},
         "",
         1,
         "rovodivur: structure 777: not in " + kDict + "\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "1002=x", "--secret", "1002"},
         "",
         2,
         "rovodivur: --secret needs --key-file: secret values are encrypted with its key\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "1001=x", "--secret", "1002",
          "--key-file", KeyFile()},
         "",
         1,
         "rovodivur: --secret 1002: no FIELD=VALUE argument sets it\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "1002=x", "--secret", "1002",
          "--key-file", badKey},
         "",
         1,
         "rovodivur: " + badKey +
             ": refused as a key file: it holds a byte that is neither a hex digit nor white "
             "space at byte offset 4\n"},
        {{"msg", "encode", "--dict", kDict, "--struct", "100", "1001=\xF0\x9F\x98\x80"},
         "",
         1,
         "rovodivur: argument '1001=\xF0\x9F\x98\x80': holds a character that code page 936 "
         "cannot represent\n"},
        {{"msg", "decode", "--dict", kDict, "--struct", "100", "--key-file", oddKey},
         "",
         1,
         "rovodivur: " + oddKey +
             ": refused as a key file: it holds an odd number of hex digits\n"},
        {{"msg", "decode", "--dict", kDict, "--struct", "100", "--key-file", shortKey},
         "",
         1,
         "rovodivur: " + shortKey +
             ": refused as a key file: it holds a key shorter than 4 bytes\n"},
    };
    for (const auto& c : cases) {
        ToolResult r = RunTool(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err, c.err);
        // The accepted row prints its message on stdout, so only the refusals are required to
        // leave it empty.
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
}

}  // namespace

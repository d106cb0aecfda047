// Damage as a result of the decode: a sample capture cut at every position, read with a wrong
// dictionary and as the wrong generation, each reading what it can and listing its findings
// with their byte offsets; the strict decode refuses the same inputs at the first finding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictLoad.h"
#include "Message.h"
#include "ModelError.h"

namespace {

using namespace model;

const std::string kDict = std::string(ROVODIVUR_SOURCE_DIR) + "/examples/trading_session.xml";

// An order query answer like the demo's: three records of structure 109, a next-page mark
// when one is given, and an attachment behind the text's NUL.
std::string LegacyAnswer(CKzDict2& dict, const std::string& nextPage = "A0003") {
    std::vector<std::vector<Assignment>> records;
    for (const char* id : {"A0001", "A0002", "A0003"}) {
        Assignment a;
        a.id = 1023;
        a.field = "1023";
        a.value = id;
        records.push_back({a});
    }
    ReturnLine ret;
    ret.errmsg = "ok";
    ret.total = 3;
    ret.cookies = "1004=0101";
    ret.nextPage = nextPage;
    ret.hasAttachment = true;
    ret.attachment = "RCPT\x01";
    return EncodeLegacyAnswer(dict, 109, records, ret);
}

DecodeSettings Settings(bool strict = false) {
    DecodeSettings s;
    s.what = "capture";
    s.strict = strict;
    return s;
}

TEST(MessageFindings, WholeCaptureHasNone) {
    LoadedDict d = LoadDict(kDict, DictFormat::Auto, false);
    const std::string wire = LegacyAnswer(*d.legacy);
    DecodedMessage m = DecodeLegacy(*d.legacy, 109, wire, Settings(true));
    EXPECT_TRUE(m.findings.empty());
    EXPECT_EQ(m.records.size(), 3u);
    EXPECT_TRUE(m.hasNextPage);
    EXPECT_EQ(m.nextPage, "A0003");  // the identifier as written, without the mark's P
    EXPECT_TRUE(m.hasAttachment);
}

// Every cut either is refused, or reads with at least one finding whose offset lies in the
// cut capture; only the whole text without its attachment trailer (with or without the
// text's NUL) reads as a complete message, as it is one. (The answer has no next-page mark:
// with one, a cut at a line end reads as a page that holds fewer than the total.)
TEST(MessageFindings, CaptureCutAtEveryPosition) {
    LoadedDict d = LoadDict(kDict, DictFormat::Auto, false);
    const std::string wire = LegacyAnswer(*d.legacy, "");
    const std::size_t textEnd = wire.find('\0');
    ASSERT_EQ(wire.back(), '\0');
    for (std::size_t cut = 0; cut < wire.size(); ++cut) {
        const std::string bytes = wire.substr(0, cut);
        DecodedMessage m;
        try {
            m = DecodeLegacy(*d.legacy, 109, bytes, Settings());
        } catch (const Error&) {
            continue;  // too short to be a message of the structure
        }
        // A capture may come without its last NUL (the reader adds it), so the cut of that
        // NUL alone loses nothing.
        if (cut == textEnd || cut == textEnd + 1 || cut + 1 == wire.size()) {
            EXPECT_TRUE(m.findings.empty()) << cut;
            continue;
        }
        ASSERT_FALSE(m.findings.empty()) << "cut at " << cut;
        for (const Finding& f : m.findings) EXPECT_LE(f.offset, cut) << cut << ": " << f.what;
        // The strict decode refuses it at the first finding.
        try {
            DecodeLegacy(*d.legacy, 109, bytes, Settings(true));
            ADD_FAILURE() << "strict decode accepted the cut at " << cut;
        } catch (const Error& e) {
            EXPECT_EQ(e.Offset(), m.findings.front().offset) << cut;
            EXPECT_NE(std::string(e.what()).find("capture: byte offset "), std::string::npos);
        }
    }
}

// The answer of structure 109 read as structure 105 (a wrong dictionary for it): every
// record line holds more values than the structure has fields.
TEST(MessageFindings, WrongStructureCountsValues) {
    LoadedDict d = LoadDict(kDict, DictFormat::Auto, false);
    const std::string wire = LegacyAnswer(*d.legacy);
    DecodedMessage m = DecodeLegacy(*d.legacy, 105, wire, Settings());
    ASSERT_EQ(m.findings.size(), 3u);
    const std::size_t line2 = wire.find("\r\n") + 2;
    EXPECT_EQ(m.findings[0].offset, line2);
    EXPECT_EQ(m.findings[0].what.rfind("record 1 holds 10 values, the message has ", 0), 0u)
        << m.findings[0].what;
}

TEST(MessageFindings, PageWithNextPageMarkMayHoldFewer) {
    LoadedDict d = LoadDict(kDict, DictFormat::Auto, false);
    const std::string wire = LegacyAnswer(*d.legacy);
    const std::size_t afterFirst = wire.find("\r\n", wire.find("\r\n") + 2) + 2;
    EXPECT_TRUE(
        DecodeLegacy(*d.legacy, 109, wire.substr(0, afterFirst), Settings()).findings.empty());
    // More records than the total is damage all the same.
    DecodedMessage m = DecodeLegacy(*d.legacy, 109, "0|ok|0||PX|\r\nA1|\r\n", Settings());
    ASSERT_FALSE(m.findings.empty());
    EXPECT_EQ(m.findings.back().what, "the return line states 0 records, the message holds 1");
}

TEST(MessageFindings, ReturnLineNumbersAndMark) {
    LoadedDict d = LoadDict(kDict, DictFormat::Auto, false);
    DecodedMessage m = DecodeLegacy(*d.legacy, 105, "x|ok|2y|||\r\nA1|t|\r\n", Settings());
    ASSERT_EQ(m.findings.size(), 3u);
    EXPECT_EQ(m.findings[0].offset, 0u);
    EXPECT_EQ(m.findings[0].what, "the return number 'x' is not a number");
    EXPECT_EQ(m.findings[1].offset, 5u);
    EXPECT_EQ(m.findings[1].what, "the total '2y' is not a number");
    EXPECT_EQ(m.findings[2].what, "the return line states 2 records, the message holds 1");
    m = DecodeLegacy(*d.legacy, 105, "0|ok|1||Q7|\r\nA1|t|\r\n", Settings());
    ASSERT_EQ(m.findings.size(), 1u);
    EXPECT_EQ(m.findings[0].offset, 8u);
    EXPECT_EQ(m.findings[0].what, "the next-page mark does not start with P");
}

// An IX package read as a legacy message, and an IX package with a line cut short.
TEST(MessageFindings, WrongGenerationAndIxDamage) {
    LoadedDict legacy = LoadDict(kDict, DictFormat::Auto, false);
    LoadedDict ix = LoadDict(kDict, DictFormat::Auto, true);
    Assignment code;
    code.id = 1011;
    code.field = "1011";
    code.value = "600000";
    const std::string pkg = EncodeIx(*ix.ix, 102, 2, {code});
    DecodedMessage m = DecodeLegacy(*legacy.legacy, 102, pkg, Settings());
    ASSERT_FALSE(m.findings.empty());
    EXPECT_EQ(m.findings[0].offset, 0u);
    EXPECT_NE(m.findings[0].what.find("an IX package, not a legacy message"), std::string::npos);

    EXPECT_TRUE(DecodeIx(*ix.ix, 0, pkg, Settings(true)).findings.empty());
    const std::string cut = pkg.substr(0, pkg.rfind("0000"));  // inside the value line
    m = DecodeIx(*ix.ix, 0, cut, Settings());
    ASSERT_FALSE(m.findings.empty());
    EXPECT_EQ(m.findings.back().what, "the text ends inside a line: it was cut");
    EXPECT_EQ(m.findings.back().offset, cut.size());
    EXPECT_THROW(DecodeIx(*ix.ix, 0, cut, Settings(true)), Error);
}

}  // namespace

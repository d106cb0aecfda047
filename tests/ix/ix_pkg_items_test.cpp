// Items: answers written value after value, requests set by field ID or key into a skeleton
// of slots, reads by external index, field ID and key, the typed helpers and their error
// codes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ix_pkg_support.h"
#include "util/Alloc.h"

using ixpkg::FillExampleDict;
using ixpkg::kCurrentLine;
using ixpkg::Package;
using ixpkg::Received;

namespace {

// Fixture for writing and reading items over one dictionary. A test writes through m_pkg into
// m_buf, checks the text, and may hand it to ReadBack, which wraps it as a received answer in
// m_text and opens m_reader on it. Each helper creates its package anew, so a test can call one
// again to start from an empty text or to leave a fatal state. Packages written in one test often
// share m_buf, so an earlier one must not be used once a later one has been created there.
class Items : public ::testing::Test {
protected:
    Items() {
        FillExampleDict(m_dict);
        // FillExampleDict runs first because structure 4205 mixes its fields with this one: only
        // 104 is registered here, while 101 to 103 are expected to be there already.
        const tagFIELDINFO f104 = FieldRecord(104).Desc("Flag").Width(8);
        m_dict.RegisterFieldInfos(&f104, 1, 0);
        // The order of these references is the order of the slots, so 101 is read at index 0 and
        // 104 at index 3.
        tagFIELDREF four[] = {{0, 101, 0}, {0, 102, 0}, {0, 103, 0}, {0, 104, 0}};
        m_dict.RegisterStructAndFields(4205, four, 4, 0);
    }
    // Runs after a test that left early too, so an armed allocation failure cannot spill over into
    // the next test.
    ~Items() override { rovodivur::alloc_fault::Disarm(); }

    // A version 1 answer of structure 4205 (four fields) being written.
    void AnswerWriter() {
        // Creation comes before InitBuffer, which refuses to work while a package is in a fatal
        // state; a new creation ends that state.
        ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4205, m_buf, sizeof(m_buf), 1, 0));
        ASSERT_EQ(1, m_pkg.InitBuffer());
    }
    // A version 1 request of structure 4200 (fields 101, 102) being written.
    void RequestWriter() {
        ASSERT_EQ(1, m_pkg.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
        ASSERT_EQ(0x11ul, m_pkg.GetPkgFormat());
        ASSERT_EQ(1, m_pkg.InitBuffer());
    }
    // Reads what was written as a received version 1 answer of structure 4205.
    void ReadBack() { Receive(m_pkg.Text()); }
    // A received version 1 answer of structure 4205 with a summary in front of the content.
    void Receive(const std::string& content) {
        m_text = Received("0||1|||\r\n" + content);
        ASSERT_EQ(1, m_reader.CreateStructToNodeRead(4205, m_text.data(), m_text.used()));
    }

    CIXDict m_dict;
    Package m_pkg{&m_dict, nullptr, 0};
    Package m_reader{&m_dict, nullptr, 0};
    // Holds the bytes m_reader works on; a new Receive replaces them and must therefore create the
    // reader again, as it does.
    Received m_text{""};
    unsigned char m_buf[4096] = {};
    char m_sz[64] = {};
};

}  // namespace

// The line ends only because four values meet the four fields of structure 4205. An empty value
// still takes its slot, and the flag 200 is written unsigned.
TEST_F(Items, AnswerLineValueAfterValue) {
    AnswerWriter();
    ASSERT_EQ(1, m_pkg.AddItemValue("a", 0));
    ASSERT_EQ(1, m_pkg.AddItemValue("", 0));
    ASSERT_EQ(1, m_pkg.AddItemLongValue(-5));
    ASSERT_EQ(1, m_pkg.AddItemFlagValue(200));
    ASSERT_EQ(1, m_pkg.AddEOL());
    EXPECT_EQ("a||-5|200|\r\n", m_pkg.Text());
}

// Answers are appended value by value and requests are set by field, so each kind refuses the
// other's calls with 604 and the text stays as it was.
TEST_F(Items, AddsAndSetsRefuseTheWrongPackageType) {
    RequestWriter();
    EXPECT_EQ(0, m_pkg.AddItemValue("a", 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    EXPECT_EQ(0, m_pkg.AddItemIXCommonValue(&m_reader, 1));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    AnswerWriter();
    EXPECT_EQ(0, m_pkg.SetItemValue(101, "a", 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    EXPECT_EQ("", m_pkg.Text());
}

// The first set on a line lays the empty slots of both fields, "||", and then fills its own,
// giving "|x|". Setting a field again replaces its value, and the text behind it moves when the
// length changes, as from "y" to "zz". After AddEOL the next set lays a new skeleton, so 101 is
// empty on the second line.
TEST_F(Items, RequestSlotsFilledInAnyOrder) {
    RequestWriter();
    ASSERT_EQ(1, m_pkg.SetItemValue(102, "x", 0));
    EXPECT_EQ("|x|", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.SetItemValue(101, "y", 0));
    EXPECT_EQ("y|x|", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.SetItemValue(101, "zz", 0));
    EXPECT_EQ("zz|x|", m_pkg.Text());
    ASSERT_EQ(1, m_pkg.AddEOL());
    ASSERT_EQ(1, m_pkg.SetItemLongValue(102, 7));
    ASSERT_EQ(1, m_pkg.AddEOL());
    EXPECT_EQ("zz|x|\r\n|7|\r\n", m_pkg.Text());
}

TEST_F(Items, UnknownFieldsJoinOnlyTheFirstLineOfATaggedRequest) {
    RequestWriter();
    EXPECT_EQ(0, m_pkg.SetItemValue(999, "x", 0));
    EXPECT_EQ(600ul, m_pkg.GetCommonError());
    // The cast picks the overload by field ID; a plain 0 would also convert to a null key pointer
    // and make the call ambiguous.
    EXPECT_EQ(0, m_pkg.SetItemValue(static_cast<unsigned short>(0), "x", 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());

    Package tagged;  // no dictionary: IX_OPT_NOSTRUCT
    ASSERT_EQ(1, tagged.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, tagged.InitBuffer());
    ASSERT_EQ(1, tagged.SetItemValue(999, "x", 0));
    ASSERT_EQ(1, tagged.AddEOL());
    // By now one line is finished with a single slot, so a new field would no longer match it. The
    // known field 999 can still be set.
    EXPECT_EQ(0, tagged.SetItemValue(998, "y", 0));
    EXPECT_EQ(600ul, tagged.GetCommonError());
    ASSERT_EQ(1, tagged.SetItemValue(999, "y", 0));
    EXPECT_EQ(1, tagged.GetFieldNum());
}

// Field 103 is not declared, so its set adds a third slot behind those of 101 and 102, and the
// later set of 101 must still find the first one. 102 is never set and stays empty, which gives
// "u||v|".
TEST_F(Items, NewFieldKeepsTheSlotsOfDeclaredOnes) {
    Package tagged;
    ASSERT_EQ(1, tagged.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, tagged.InitBuffer());
    ASSERT_EQ(1, tagged.AddField(101, nullptr, 0));
    ASSERT_EQ(1, tagged.AddField(102, nullptr, 0));
    ASSERT_EQ(1, tagged.SetItemValue(103, "v", 0));
    ASSERT_EQ(1, tagged.SetItemValue(101, "u", 0));
    ASSERT_EQ(1, tagged.AddEOL());
    // The header and the field tag come in front only here, when the list of fields is complete;
    // 2322 is 0x912 in decimal.
    ASSERT_EQ(1, tagged.FinishRequest());
    EXPECT_EQ("IX,SPEC=2322,STRUCT=4200\r\n101|102|103|\r\nu||v|\r\n", tagged.Text());
}

// Unknown keys become new fields numbered 1, 2 and so on. "CODE" finds the field made by "code",
// so it replaces the value instead of adding a third field, and the key keeps its first spelling.
TEST_F(Items, KeysAddressFieldsWithoutRegardToCase) {
    unsigned char buf[512];
    Package pkg;
    ASSERT_EQ(1, pkg.CreateStructAs(4200, buf, 0, sizeof(buf), IX_MODE_WRITE, 0xB12));
    ASSERT_EQ(1, pkg.InitBuffer());
    ASSERT_EQ(1, pkg.SetItemValue("code", "1", 0));
    ASSERT_EQ(1, pkg.SetItemValue("name", "n", 0));
    ASSERT_EQ(1, pkg.SetItemValue("CODE", "2", 0));
    EXPECT_EQ(2, pkg.GetFieldNum());
    EXPECT_EQ(1, pkg.GetFieldIDAt(0));
    EXPECT_EQ(2, pkg.GetFieldIDAt(1));
    EXPECT_STREQ("code", pkg.GetFieldKeyAt(0));
    ASSERT_EQ(1, pkg.SetItemFlagValue("Name", 9));
    ASSERT_EQ(1, pkg.AddEOL());
    ASSERT_EQ(1, pkg.FinishRequest());
    EXPECT_EQ("IX,SPEC=2834,STRUCT=4200\r\n1,code|2,name|\r\n2|9|\r\n", pkg.Text());

    Received text(pkg.Text());
    // This reader has no dictionary, so it knows the fields and their keys from the field tag
    // alone.
    Package host;
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, text.data(), text.used()));
    EXPECT_EQ(9, host.GetItemFlagValueFromKey("NAME", kCurrentLine));
    EXPECT_EQ(2, host.GetItemLongValueFromKey("code", kCurrentLine));
    EXPECT_EQ(-1, host.GetItemLongValueFromKey("none", kCurrentLine));
    EXPECT_EQ(-1, host.GetItemLongValueFromKey(nullptr, kCurrentLine));

    // Without IX_OPT_KEYS, or with a null key, sets by key are refused.
    RequestWriter();
    EXPECT_EQ(0, m_pkg.SetItemValue("code", "1", 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    ASSERT_EQ(1, pkg.CreateStructAs(4200, buf, 0, sizeof(buf), IX_MODE_WRITE, 0xB12));
    EXPECT_EQ(0, pkg.SetItemValue(static_cast<const char*>(nullptr), "1", 0));
    EXPECT_EQ(604ul, pkg.GetCommonError());
    // An unknown key that no longer fits the pool cannot be added.
    ASSERT_EQ(1, pkg.InitBuffer());
    // The key pool has 256 bytes: 256 characters and their NUL need 257, one too many.
    EXPECT_EQ(0, pkg.SetItemValue(std::string(256, 'k').c_str(), "1", 0));
    EXPECT_EQ(600ul, pkg.GetCommonError());
}

TEST_F(Items, ReadsByIndexIDAndKey) {
    Receive("a|bc|-12|255|\r\nx||7|abc|\r\n");
    EXPECT_STREQ("bc", m_reader.GetItemValue(1, m_sz, sizeof(m_sz), 0, kCurrentLine));
    EXPECT_STREQ("a", m_reader.GetItemValueFromID(101, m_sz, sizeof(m_sz), 0, kCurrentLine));
    EXPECT_EQ(-12, m_reader.GetItemLongValueFromID(103, kCurrentLine));
    EXPECT_EQ(255, m_reader.GetItemFlagValue(3, kCurrentLine));
    // An explicit line offset reads that line; the current line stays where it was.
    const unsigned long dwLine2 = m_reader.HardLineOffset(2);
    EXPECT_STREQ("x", m_reader.GetItemValue(0, m_sz, sizeof(m_sz), 0, dwLine2));
    EXPECT_EQ(0, m_reader.GetItemLongValue(1, dwLine2));  // an empty slot reads as 0
    EXPECT_EQ(0, m_reader.GetItemFlagValue(3, dwLine2));  // "abc" is not a number
    EXPECT_EQ(m_reader.HardLineOffset(1), m_reader.LineOffset());
    // Absent fields and slots.
    EXPECT_EQ(-1, m_reader.GetItemLongValueFromID(999, kCurrentLine));
    // An absent flag reads as 255, the same answer as for the stored 255 above, so the result
    // alone cannot tell them apart. The same holds for -1 and long values.
    EXPECT_EQ(255, m_reader.GetItemFlagValueFromID(999, kCurrentLine));
    // Index 4 is one past the last field. The failed read also empties the output area, so text
    // from an earlier read does not linger.
    EXPECT_EQ(nullptr, m_reader.GetItemValue(4, m_sz, sizeof(m_sz), 0, kCurrentLine));
    EXPECT_EQ(601ul, m_reader.GetCommonError());
    EXPECT_STREQ("", m_sz);
    EXPECT_EQ(nullptr, m_reader.GetItemValueFromKey("k", m_sz, sizeof(m_sz), 0, kCurrentLine));
    // An offset beyond the text reads nothing.
    EXPECT_EQ(nullptr, m_reader.GetItemValue(0, m_sz, sizeof(m_sz), 0, 100000));
}

// A text read needs room for at least one character and the NUL: size 1 is refused, and size 4
// cuts "abcdef" to "abc". A binary read adds no NUL, so a limit of 3 yields three bytes and
// reports the length.
TEST_F(Items, OutputAreaRules) {
    Receive("abcdef|b|c|d|\r\n");
    EXPECT_EQ(nullptr, m_reader.GetItemValue(0, m_sz, 1, 0, kCurrentLine));
    EXPECT_EQ(603ul, m_reader.GetCommonError());
    EXPECT_EQ(nullptr, m_reader.GetItemValue(0, nullptr, 10, 0, kCurrentLine));
    EXPECT_EQ(603ul, m_reader.GetCommonError());
    EXPECT_STREQ("abc", m_reader.GetItemValue(0, m_sz, 4, 0, kCurrentLine));
    unsigned char out[8];
    unsigned short wLen = 99;
    EXPECT_EQ(0, m_reader.GetItemBinaryValue(0, 0, out, &wLen, 0, 0, kCurrentLine));
    EXPECT_EQ(603ul, m_reader.GetCommonError());
    ASSERT_EQ(1, m_reader.GetItemBinaryValue(0, 3, out, &wLen, 0, 0, kCurrentLine));
    EXPECT_EQ(3, wLen);
    EXPECT_EQ(0, std::memcmp(out, "abc", 3));
    EXPECT_EQ(nullptr, m_reader.GetItemValue4X(0, nullptr, 4, 1));
}

// A read in write mode records 604. In the fatal state the read fails without recording a common
// error, so the code stays 0.
TEST_F(Items, ReadsRefuseWriteModeAndFatalState) {
    AnswerWriter();
    ASSERT_EQ(1, m_pkg.AddItemValue("a", 0));
    EXPECT_EQ(nullptr, m_pkg.GetItemValue(0, m_sz, sizeof(m_sz), 0, 0));
    EXPECT_EQ(604ul, m_pkg.GetCommonError());
    Receive("a|b|c|d|\r\n");
    m_reader.SetFatal(5);
    EXPECT_EQ(nullptr, m_reader.GetItemValue(0, m_sz, sizeof(m_sz), 0, kCurrentLine));
    EXPECT_EQ(0ul, m_reader.GetCommonError());
}

// The value "c" meets the line end before a separator. The search must not run on to the "|" that
// opens the next line, so slot 2 is unreadable, while the closed slots before it still read.
TEST_F(Items, SlotMustCloseBeforeTheLineEnd) {
    Receive("a|b|c\r\n|d|\r\n");
    EXPECT_STREQ("b", m_reader.GetItemValue(1, m_sz, sizeof(m_sz), 0, kCurrentLine));
    EXPECT_EQ(nullptr, m_reader.GetItemValue(2, m_sz, sizeof(m_sz), 0, kCurrentLine));
    // A raw CR inside a value cannot be written: the escape codec turns it into "\r".
    AnswerWriter();
    ASSERT_EQ(1, m_pkg.AddItemValue("a\rb", 0));
    EXPECT_EQ("a\\rb|", m_pkg.Text());
}

TEST_F(Items, SecretAndBinaryValuesRoundTrip) {
    AnswerWriter();
    ASSERT_EQ(1, m_pkg.AddItemValue("secret", 1));
    // The bytes are a NUL and the separator itself, the two that would break the text if they were
    // stored raw; they come out as "\0" and "\s".
    unsigned char bin[] = {0x00, 0x7C};
    ASSERT_EQ(1, m_pkg.AddItemBinaryValue(bin, 2, 0, 0));
    ASSERT_EQ(1, m_pkg.AddItemValue("", 1));
    ASSERT_EQ(1, m_pkg.AddItemBinaryValue(bin, 2, 1, 1));
    ASSERT_EQ(1, m_pkg.AddEOL());
    const std::string text = m_pkg.Text();
    // 6 bytes make one 8-byte frame: 12 Base64 characters.
    ASSERT_EQ('|', text[12]);
    // The first value takes positions 0 to 11 and its separator 12, so the binary value starts at
    // 13.
    EXPECT_EQ("\\0\\s|", text.substr(13, 5));
    ReadBack();
    EXPECT_STREQ("secret", m_reader.GetItemValue(0, m_sz, sizeof(m_sz), 1, kCurrentLine));
    // Read without decryption, a secret value is its Base64 text.
    ASSERT_NE(nullptr, m_reader.GetItemValue(0, m_sz, sizeof(m_sz), 0, kCurrentLine));
    EXPECT_EQ(12u, std::strlen(m_sz));
    // An empty secret that was written reads as the empty text, unlike the unset slot at the end
    // of this test, which reads as null.
    EXPECT_STREQ("", m_reader.GetItemValue(2, m_sz, sizeof(m_sz), 1, kCurrentLine));
    unsigned char out[4];
    unsigned short wLen = 0;
    ASSERT_EQ(1, m_reader.GetItemBinaryValue(1, sizeof(out), out, &wLen, 0, 0, kCurrentLine));
    EXPECT_EQ(2, wLen);
    EXPECT_EQ(0, std::memcmp(out, bin, 2));
    // The last two arguments repeat those given when this value was written, since the text itself
    // does not tell the reader how to decode it.
    ASSERT_EQ(1,
              m_reader.GetItemBinaryValueFromID(104, sizeof(out), out, &wLen, 1, 1, kCurrentLine));
    EXPECT_EQ(2, wLen);
    EXPECT_EQ(0, std::memcmp(out, bin, 2));
    // An unset secret value has no ciphertext and reads as absent.
    Receive("||||\r\n");
    EXPECT_EQ(nullptr, m_reader.GetItemValue(0, m_sz, sizeof(m_sz), 1, kCurrentLine));
}

// The three characters of "AB|" become nine digits, so the separator inside the value cannot be
// mistaken for the end of the slot at position 9. The last argument switches this coding and must
// be the same for the set and the read.
TEST_F(Items, FourXValuesRoundTrip) {
    RequestWriter();
    ASSERT_EQ(1, m_pkg.SetItemValue4X(101, "AB|", 1));
    ASSERT_EQ(1, m_pkg.SetItemValue4X(102, "plain", 0));
    ASSERT_EQ(1, m_pkg.AddEOL());
    const std::string text = m_pkg.Text();
    EXPECT_EQ(std::string::npos, text.substr(0, 9).find_first_not_of("0123456789"));
    EXPECT_EQ('|', text[9]);
    Received recv(text);
    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, recv.data(), recv.used()));
    EXPECT_STREQ("AB|", host.GetItemValue4X(0, m_sz, sizeof(m_sz), 1));
    EXPECT_STREQ("AB|", host.GetItemValueFromID4X(101, m_sz, sizeof(m_sz), 1));
    EXPECT_STREQ("plain", host.GetItemValueFromID4X(102, m_sz, sizeof(m_sz), 0));
    // An unreadable 4X value decodes as the empty text.
    EXPECT_STREQ("", host.GetItemValueFromID4X(999, m_sz, sizeof(m_sz), 1));
    EXPECT_STREQ("", host.GetItemValueFromKey4X("k", m_sz, sizeof(m_sz), 1));
}

// The value is far larger than the buffer as well, yet the code is 6 and not the overflow code 1:
// the length is checked before the room.
TEST_F(Items, OverLongTextIsFatalAndSticky) {
    AnswerWriter();
    const std::string big(65535, 'x');
    EXPECT_EQ(0, m_pkg.AddItemValue(big.c_str(), 0));
    EXPECT_EQ(6ul, m_pkg.GetFatalError());
    EXPECT_EQ(0, m_pkg.AddItemValue("a", 0));
    EXPECT_EQ(0, m_pkg.AddEOL());
    EXPECT_EQ(0, m_pkg.InitBuffer());
    EXPECT_EQ("", m_pkg.Text());
    RequestWriter();  // a new creation ends the fatal state
    EXPECT_EQ(0, m_pkg.SetItemValue(101, big.c_str(), 0));
    EXPECT_EQ(6ul, m_pkg.GetFatalError());
}

TEST_F(Items, AddThatDoesNotFitIsAFatalOverflow) {
    ASSERT_EQ(1, m_pkg.CreateStructToHostWrite(4205, m_buf, 8, 1, 0));
    ASSERT_EQ(1, m_pkg.InitBuffer());
    ASSERT_EQ(1, m_pkg.AddItemValue("abcd", 0));  // 5 of 8 bytes, the NUL and a spare one
    // "e|" would make the text 7 bytes long, but a buffer of 8 takes at most 6, since the NUL and
    // the spare byte count too.
    EXPECT_EQ(0, m_pkg.AddItemValue("e", 0));
    EXPECT_EQ(1ul, m_pkg.GetFatalError());
    EXPECT_EQ("abcd|", m_pkg.Text());
    EXPECT_EQ(0, m_buf[5]);  // the refused value does not stay behind the text
}

// Without a dictionary and without declared fields there are no slots to lay, so the line cannot
// be started.
TEST_F(Items, SkeletonNeedsFields) {
    Package tagged;
    ASSERT_EQ(1, tagged.CreateStructToNodeWrite(4200, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, tagged.InitBuffer());
    EXPECT_EQ(0, tagged.InitLineStruct());
    EXPECT_EQ(601ul, tagged.GetCommonError());
}

TEST_F(Items, SetWorkingAreaFailureIsFatal) {
    RequestWriter();
    const std::string value(2000, 'v');  // beyond the stack area of a set
    // Armed after the value is built and disarmed right after the set, so that the failure hits
    // the working area the set asks for.
    rovodivur::alloc_fault::FailAfter(0, true);
    EXPECT_EQ(0, m_pkg.SetItemValue(101, value.c_str(), 0));
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(5ul, m_pkg.GetFatalError());
}

// At 20000 characters both directions need far more than a small stack area, and the coded text is
// longer still, hence the larger buffers.
TEST_F(Items, LongValuesGoThroughTheHeap) {
    const std::string value(20000, 'v');
    std::vector<unsigned char> buf(50000);
    Package request(&m_dict, nullptr, 0);
    ASSERT_EQ(1, request.CreateStructToNodeWrite(4200, buf.data(), buf.size()));
    ASSERT_EQ(1, request.InitBuffer());
    ASSERT_EQ(1, request.SetItemValue(102, value.c_str(), 1));
    ASSERT_EQ(1, request.AddEOL());
    Received text(request.Text());
    Package host(&m_dict, nullptr, 0);
    ASSERT_EQ(1, host.CreateStructToHostRead(4200, text.data(), text.used()));
    std::vector<char> out(30000);
    ASSERT_NE(nullptr, host.GetItemValue(1, out.data(), 30000, 1, kCurrentLine));
    EXPECT_EQ(value, out.data());

    Package answer(&m_dict, nullptr, 0);
    ASSERT_EQ(1, answer.CreateStructToHostWrite(4205, buf.data(), buf.size(), 1, 0));
    ASSERT_EQ(1, answer.InitBuffer());
    ASSERT_EQ(1, answer.AddItemValue(value.c_str(), 1));
    // A value whose Base64 text would reach 65536 characters is refused.
    std::vector<unsigned char> bin(49150, 1);
    EXPECT_EQ(0,
              answer.AddItemBinaryValue(bin.data(), static_cast<unsigned short>(bin.size()), 0, 1));
    EXPECT_EQ(5ul, answer.GetFatalError());
}

// Lookups that find nothing have fixed answers: 0 for an ID, null for a key or descriptor, and
// 0xFFFF for an index, as 0 is a valid index.
TEST_F(Items, FieldTableQueries) {
    Receive("a|b|c|d|\r\n");
    EXPECT_EQ(4, m_reader.GetFieldNum());
    EXPECT_EQ(104, m_reader.GetFieldIDAt(3));
    EXPECT_EQ(0, m_reader.GetFieldIDAt(4));
    EXPECT_EQ(nullptr, m_reader.GetFieldKeyAt(0));
    EXPECT_STREQ("Acct", m_reader.GetFieldInfoAt(2)->m_szDesc);
    EXPECT_EQ(1, m_reader.GetFieldInfoAt(2)->m_cCache);
    EXPECT_EQ(nullptr, m_reader.GetFieldInfoAt(4));
    EXPECT_EQ(nullptr, m_reader.GetFieldInfoByID(999));
    EXPECT_EQ(3, m_reader.FindExtIndexByID(104));
    EXPECT_EQ(0xFFFF, m_reader.FindExtIndexByID(105));
    EXPECT_EQ(0xFFFF, m_reader.FindExtIndexByKey(nullptr));
    // Starts at 9 to show that a failed conversion sets the result to 0 instead of leaving it
    // alone.
    unsigned short wPhy = 9;
    EXPECT_EQ(0, m_reader.ExtIndex2PhyIndex(4, wPhy));
    EXPECT_EQ(0, wPhy);
    EXPECT_EQ(1, m_reader.ExtIndex2PhyIndex(2, wPhy));
    EXPECT_EQ(2, wPhy);
    unsigned long dwStart = 0, dwEnd = 0;
    ASSERT_EQ(1, m_reader.FindFieldByPhyIndex(1, &dwStart, &dwEnd, kCurrentLine));
    // In "a|b|c|d|" the second value starts two bytes into the line, and the end offset is that of
    // its separator, one past the value.
    EXPECT_EQ(m_reader.LineOffset() + 2, dwStart);
    EXPECT_EQ(dwStart + 1, dwEnd);

    // A package that was never created answers these queries like one with an empty field table.
    Package uncreated;
    EXPECT_EQ(0, uncreated.GetFieldNum());
    EXPECT_EQ(0, uncreated.GetFieldIDAt(0));
    EXPECT_EQ(nullptr, uncreated.GetFieldInfoAt(0));
    EXPECT_EQ(0, uncreated.GetAliasIDOrFieldID(0));
}

// Numbers beyond the range of long saturate on every platform (the 32-bit range where long
// has 32 bits); flags keep the low 8 bits of the number read in 64 bits, the same everywhere.
TEST_F(Items, NumbersBeyondLongSaturateAndFlagsKeepTheirLowBits) {
    const bool narrow = sizeof(long) == 4;
    // The third number exceeds 64 bits too, so it saturates whatever the size of long.
    Receive("3000000000|-3000000000|99999999999999999999|4294967553|\r\n");
    EXPECT_EQ(narrow ? LONG_MAX : 3000000000L, m_reader.GetItemLongValue(0, kCurrentLine));
    EXPECT_EQ(narrow ? LONG_MIN : -3000000000L, m_reader.GetItemLongValue(1, kCurrentLine));
    EXPECT_EQ(LONG_MAX, m_reader.GetItemLongValue(2, kCurrentLine));
    // The 64-bit read matters here: saturating to 32 bits first would give 2147483647, whose low
    // byte is 255.
    EXPECT_EQ(1, m_reader.GetItemFlagValue(3, kCurrentLine));  // 2^32 + 257: low byte 1
}

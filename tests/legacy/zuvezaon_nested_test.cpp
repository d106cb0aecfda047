/*
 * Exercises messages carried as a value of another message, and the merging of one answer into
 * another. A nested message takes three slots: its structure ID, the Base64 list of its field IDs
 * and its escaped text, and a receiver whose dictionary disagrees refuses it. For merging, Answer
 * builds the bytes of a complete answer, and Merge binds a reader to the source, joins it to a
 * copy of the target and checks the buffer limits on the way. Both sides use the fixture's
 * dictionary, so mismatches have to be forged by hand.
 */
#include "legacy_msg_fixture.h"

using namespace legacy_msg_test;

namespace {

class ZuVezaonNested : public ::testing::Test {
protected:
    LegacyDict dict;
    char inner[64] = {};
    char outer[256] = {};
};

// Lets the tests reach the protected code-page converter.
class CodePageProbe : public CZuVezaon {
public:
    using CZuVezaon::ConvertZuVezaonCodePage;
    using CZuVezaon::CZuVezaon;
};

// Builds an answer of structure 201 with the given records behind its return line.
std::string Answer(CKzDict2& dict, const char* retmsg, std::vector<std::string> records,
                   const std::string& attach = std::string(), bool withTrailer = false) {
    // msg writes into this local buffer, so Sent has to copy the bytes out before the function
    // returns.
    std::vector<char> buf(512);
    CZuVezaon msg(&dict);
    EXPECT_EQ(msg.CreateStruct(201, buf.data(), buf.size()), 0);
    msg.InitBuffer();
    MessageRows lines;
    for (const auto& r : records) lines.lines.push_back({r});
    EXPECT_EQ(AddMessageLines(msg, lines), 1);
    if (withTrailer) {
        EXPECT_EQ(msg.SetReturn4(0, retmsg, 0, nullptr, 0, nullptr,
                                 reinterpret_cast<unsigned char*>(const_cast<char*>(attach.data())),
                                 static_cast<unsigned short>(attach.size())),
                  1);
    } else {
        EXPECT_EQ(msg.SetReturn(0, retmsg, 0), 1);
    }
    return Sent(msg);
}

// Merges the answer `source` into the target bytes; the merged bytes, or "<refused>".
std::string Merge(CKzDict2& dict, const std::string& source, std::string target, size_t room) {
    std::vector<char> src(source.begin(), source.end());
    CZuVezaon msg(&dict);
    EXPECT_EQ(msg.CreateStructToRead(201, src.data(), src.size()), 0);
    // The 2 covers the CR LF that source records without a final line end are given.
    EXPECT_LE(target.size() + source.size() + 2, msg.CalcLengthToMerge(target.size()) + 0u);
    // The 8 extra bytes hold 0xEE and MergeTo is told only of room, so a write just past the limit
    // changes dst[room].
    std::vector<unsigned char> dst(room + 8, 0xEE);
    std::copy(target.begin(), target.end(), dst.begin());
    // Goes in as the target's length and comes out as the merged length. A refusal must leave both
    // it and the target's bytes as they were.
    unsigned long used = target.size();
    if (!msg.MergeTo(dst.data(), room, used)) {
        EXPECT_EQ(used, target.size());
        EXPECT_TRUE(std::equal(target.begin(), target.end(), dst.begin()));
        return "<refused>";
    }
    EXPECT_EQ(dst[room], 0xEE);
    return std::string(reinterpret_cast<char*>(dst.data()), used);
}

}  // namespace

TEST_F(ZuVezaonNested, NestedMessageValues) {
    CZuVezaon nested(&dict);
    ASSERT_EQ(nested.CreateStruct(500, inner, sizeof inner), 0);
    nested.InitBuffer();
    ASSERT_EQ(nested.AddItemValue("x", 0), 1);
    ASSERT_EQ(nested.AddLine(), 1);
    CZuVezaon msg(&dict);
    ASSERT_EQ(msg.CreateStruct(600, outer, sizeof outer), 0);
    msg.InitBuffer();
    ASSERT_EQ(msg.AddItemValue("head", 0), 1);
    ASSERT_EQ(msg.AddItemZuVezaonValue(&nested), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    // AQACAA== holds the bytes 01 00 02 00: field IDs 1 and 2, low byte first. The nested text is
    // escaped, | to \s and the line end to \r\n, so that it cannot split the outer line.
    EXPECT_EQ(Text(msg), "head|500|AQACAA==|x\\s\\r\\n|\r\n");

    // A dictionary is enough here: the read binds the object to structure 500 and to a buffer of
    // its own, and FreeZuVezaonValue later returns it to the unbound state.
    CZuVezaon received(&dict);
    ASSERT_EQ(msg.GetItemZuVezaonValue(&received), 1);
    EXPECT_EQ(received.GetStructID(), 500);
    EXPECT_EQ(Text(received), "x|\r\n");
    // x, |, CR and LF make 4; a NUL is not counted.
    EXPECT_EQ(received.GetMaxBufferLen(), 4u);
    EXPECT_EQ(Value(received, 0), "x");
    msg.FreeZuVezaonValue(&received);
    EXPECT_EQ(received.GetBufferAddress(), nullptr);
    EXPECT_EQ(received.GetStructID(), 0);
    EXPECT_EQ(received.GetMaxBufferLen(), 0u);
}

TEST_F(ZuVezaonNested, ReceiverWithAnotherFieldListRefuses) {
    CZuVezaon msg(&dict);
    ASSERT_EQ(msg.CreateStruct(600, outer, sizeof outer), 0);
    msg.InitBuffer();
    msg.AddItemValue("head", 0);
    // Fills by hand the three slots that AddItemZuVezaonValue would write, so that the field list
    // can differ.
    msg.AddItemLongValue(500);
    unsigned char list[] = {1, 0, 3, 0};  // [1, 3] where the receiver has [1, 2]
    msg.AddItemBinaryValue(list, 4, 0, 1);
    msg.AddItemValue("x|", 0);
    ASSERT_EQ(msg.AddLine(), 1);
    CZuVezaon receiver(&dict);
    ASSERT_EQ(receiver.CreateStruct(200, inner, sizeof inner), 0);
    EXPECT_EQ(msg.GetItemZuVezaonValue(&receiver), 0);
    // The refusal must not disturb the binding the receiver already had.
    EXPECT_EQ(receiver.GetStructID(), 200);
    EXPECT_EQ(receiver.GetBufferAddress(), inner);
    CZuVezaon noDict;
    EXPECT_EQ(msg.GetItemZuVezaonValue(&noDict), 0);
    // A structure the receiver lacks, or the "absent" structure ID 65535.
    for (const char* id : {"777", "65535", "-1"}) {
        ASSERT_EQ(msg.CreateStruct(600, outer, sizeof outer), 0);
        msg.InitBuffer();
        msg.AddItemValue("head", 0);
        msg.AddItemValue(id, 0);
        msg.AddItemBinaryValue(list, 4, 0, 1);
        msg.AddItemValue("x|", 0);
        msg.AddLine();
        EXPECT_EQ(msg.GetItemZuVezaonValue(&receiver), 0) << id;
    }
}

TEST_F(ZuVezaonNested, FailedAllocationOfTheNestedBuffer) {
    CZuVezaon nested(&dict);
    ASSERT_EQ(nested.CreateStruct(500, inner, sizeof inner), 0);
    nested.InitBuffer();
    nested.AddItemValue("x", 0);
    nested.AddLine();
    CZuVezaon msg(&dict);
    ASSERT_EQ(msg.CreateStruct(600, outer, sizeof outer), 0);
    msg.InitBuffer();
    msg.AddItemValue("head", 0);
    ASSERT_EQ(msg.AddItemZuVezaonValue(&nested), 1);
    CZuVezaon received(&dict);
    // Armed only after the setup, so that the failure hits the allocation of the nested buffer.
    rovodivur::alloc_fault::FailAfter(0);
    EXPECT_EQ(msg.GetItemZuVezaonValue(&received), 0);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(received.GetBufferAddress(), nullptr);
}

TEST_F(ZuVezaonNested, MergingPages) {
    const std::string page1 = Answer(dict, "R1", {"A", "B"});
    const std::string page2 = Answer(dict, "R2", {"C", "D"});
    // The source's return line replaces the target's, and the target's records stay in front: 11
    // bytes of return line, four records of 4 bytes and the closing NUL make 28. The NUL counts
    // towards the room, which is why 27 is too small below.
    EXPECT_EQ(Merge(dict, page2, page1, 512),
              std::string("0|R2|0|||\r\nA|\r\nB|\r\nC|\r\nD|\r\n", 28));
    // An empty target, as "\r\n" or as a single NUL, gives the source unchanged.
    EXPECT_EQ(Merge(dict, page2, std::string("\r\n", 3), 512), page2);
    EXPECT_EQ(Merge(dict, page2, std::string("", 1), 512), page2);
    EXPECT_EQ(Merge(dict, page2, std::string(), 512), page2);
    // One byte short of the new size is refused; the computed length always suffices.
    EXPECT_EQ(Merge(dict, page2, page1, 27), "<refused>");
    EXPECT_EQ(Merge(dict, page2, page1, 28).size(), 28u);
}

TEST_F(ZuVezaonNested, MergingAttachmentsSumsThemUnderOneTrailer) {
    const std::string page1 = Answer(dict, "R1", {"A"}, "xy", true);
    const std::string page2 = Answer(dict, "R2", {"C"}, "zzz", true);
    // 19 bytes of text, a NUL, the attachments xy and zzz and one 6-byte trailer make 31. The
    // trailer starts with the summed length 2 + 3 = 5 in four bytes, low byte first.
    EXPECT_EQ(Merge(dict, page2, page1, 512),
              std::string("0|R2|0|||\r\nA|\r\nC|\r\n\0xyzzz\5\0\0\0\x0C\0", 31));
    // A source without an attachment leaves the target's own in place, with its length still 2.
    const std::string plain = Answer(dict, "R3", {"E"});
    EXPECT_EQ(Merge(dict, plain, page1, 512),
              std::string("0|R3|0|||\r\nA|\r\nE|\r\n\0xy\2\0\0\0\x0C\0", 28));
    // A shorter source return line moves the target's parts to the left.
    const std::string longHead = Answer(dict, "a much longer return message", {"A"}, "xy", true);
    // The return line shrinks from 37 to 11 bytes, so record A moves 26 bytes forward.
    EXPECT_EQ(Merge(dict, plain, longHead, 512),
              std::string("0|R3|0|||\r\nA|\r\nE|\r\n\0xy\2\0\0\0\x0C\0", 28));
}

TEST_F(ZuVezaonNested, MergeRefusals) {
    const std::string page = Answer(dict, "R", {"A"});
    // A target whose text has no line end, or whose trailer claims more than it holds.
    EXPECT_EQ(Merge(dict, page, std::string("abc", 4), 512), "<refused>");
    // The target is 11 bytes long, 5 of text with its NUL and 6 of trailer, yet the trailer claims
    // 0x50 = 80 bytes of attachment.
    EXPECT_EQ(Merge(dict, page, std::string("R|\r\n\0\x50\0\0\0\x0C\0", 11), 512), "<refused>");
    // A source without text is refused.
    char empty[1] = {0};
    CZuVezaon msg(&dict);
    ASSERT_EQ(msg.CreateStructToRead(201, empty, 1), 0);
    unsigned char target[16] = {0};
    // A lone NUL is an acceptable empty target, as MergingPages shows, so the refusal must come
    // from the source.
    unsigned long used = 1;
    EXPECT_EQ(msg.MergeTo(target, sizeof target, used), 0);
    EXPECT_EQ(used, 1u);
}

TEST_F(ZuVezaonNested, SourceRecordsWithoutFinalLineEndGetOne) {
    std::string source("0|R|0|||\r\nA|", 13);
    // The 13 source bytes grow by CR LF to 15, with the NUL moved behind it.
    EXPECT_EQ(Merge(dict, source, std::string("", 1), 64), std::string("0|R|0|||\r\nA|\r\n", 15));
}

TEST_F(ZuVezaonNested, CodePageConversionFollowsThePairRule) {
    CodePageProbe probe(&dict);
    char text[16] = "abc";
    // The result is the text's length after conversion; with nothing to convert, the given length
    // comes back.
    EXPECT_EQ(probe.ConvertZuVezaonCodePage(text, 3, sizeof text, 1), 3);
    EXPECT_STREQ(text, "abc");
    CodePageProbe noDict;
    EXPECT_EQ(noDict.ConvertZuVezaonCodePage(text, 2, sizeof text, 0), 2);
}

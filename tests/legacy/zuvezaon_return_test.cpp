/*
 * Checks the return line that opens an answer: return number, message, total, cookies and
 * next-page mark, each closed by |, then CR LF. One object writes into the shared buffer and a
 * second reads the same bytes, so Read has to follow each finished answer whose parts are to be
 * read. When an answer cannot be completed, the SetReturn calls give 0 and leave an error answer
 * with number -2 and total 0 in the buffer. The remaining tests cover the error texts, the
 * attachment trailer and objects without a buffer.
 */
#include "wire/ErrorTexts.h"
#include "legacy_msg_fixture.h"

using namespace legacy_msg_test;

namespace {

class ZuVezaonReturn : public ::testing::Test {
protected:
    // The tests that need a tighter limit bind msg again to a small local buffer.
    void SetUp() override {
        ASSERT_EQ(msg.CreateStruct(201, buf, sizeof buf), 0);
        msg.InitBuffer();
    }
    // Binds a reader to what msg would send.
    void Read() { ASSERT_EQ(reader.CreateStructToRead(201, buf, msg.GetUsedBufferLen()), 0); }

    LegacyDict dict;
    char buf[256] = {};
    CZuVezaon msg{&dict};
    CZuVezaon reader{&dict};
};

const std::string kOverflowAnswer =
    std::string("-2|") + rovodivur::kTextBufferOverflow + "|0|||\r\n";

}  // namespace

TEST_F(ZuVezaonReturn, ReturnLineOnEmptyMessageAndInFrontOfRecords) {
    ASSERT_EQ(msg.SetReturn(0, "ok", 2), 1);
    // 11 characters and the closing NUL, which is sent too.
    EXPECT_EQ(Sent(msg), std::string("0|ok|2|||\r\n", 12));
    msg.InitBuffer();
    ASSERT_EQ(msg.AddItemValue("r", 0), 1);
    ASSERT_EQ(msg.AddLine(), 1);
    ASSERT_EQ(msg.SetReturn(-7, nullptr, 1), 1);
    EXPECT_EQ(Text(msg), "-7||1|||\r\nr|\r\n");
    // Putting the 10-byte return line in front shifts the recorded line offsets: the end of the
    // record moves from 4 to 10 + 4 = 14. A null message leaves its slot empty.
    EXPECT_EQ(msg.GetLineOffset(2), 14u);
}

TEST_F(ZuVezaonReturn, CookiesAndNextPageMark) {
    CKzCookies cookies;
    cookies.AddCookies(1, const_cast<char*>("a"));
    cookies.AddCookies(2, const_cast<char*>("b"));
    // The page mark gets a P in front, and GetNextPageId hands it back with the P.
    ASSERT_EQ(msg.SetReturn2(0, "ok", 2, &cookies, "12"), 1);
    EXPECT_EQ(Text(msg), "0|ok|2|1=a&2=b|P12|\r\n");
    Read();
    char text[32];
    EXPECT_STREQ(reader.GetNextPageId(text, sizeof text), "P12");
    EXPECT_STREQ(reader.GetCookies(text, sizeof text), "1=a&2=b");
    EXPECT_EQ(reader.GetCookies(nullptr, 10), nullptr);
    msg.InitBuffer();
    // A null page ID leaves the slot empty, whereas the empty string further down still writes the
    // bare P, so the two stay distinguishable.
    ASSERT_EQ(msg.SetReturn2(0, "ok", 2, nullptr, nullptr), 1);
    Read();
    EXPECT_STREQ(reader.GetNextPageId(text, sizeof text), "");
    msg.InitBuffer();
    // SetReturn3 takes the cookies as finished text with its length, here 7. The | in the message
    // is escaped to \s and restored by GetErrmsg.
    ASSERT_EQ(msg.SetReturn3(5, "a|b", 1, "1=x&2=y", 7, ""), 1);
    EXPECT_EQ(Text(msg), "5|a\\sb|1|1=x&2=y|P|\r\n");
    Read();
    EXPECT_STREQ(reader.GetErrmsg(text, sizeof text), "a|b");
    EXPECT_EQ(reader.GetReturnNo(), 5);
    EXPECT_EQ(reader.GetTotalReturn(), 1);
}

TEST_F(ZuVezaonReturn, FatalErrorTurnsIntoTheErrorAnswer) {
    char small[64];
    ASSERT_EQ(msg.CreateStruct(201, small, sizeof small), 0);
    msg.InitBuffer();
    // x and its separator take 2 of the 64 bytes.
    ASSERT_EQ(msg.AddItemValue("x", 0), 1);
    // The value escapes into the 62 bytes left, but leaves no room for its separator.
    EXPECT_EQ(msg.AddItemValue(std::string(61, 'v').c_str(), 0), 0);
    ASSERT_EQ(msg.GetLastFatalError(), 1u);
    // The error code is sticky, so the values passed here are dropped in favour of the error
    // answer, which overwrites the buffer from its start.
    EXPECT_EQ(msg.SetReturn(0, "ok", 5), 0);
    EXPECT_EQ(std::string(small), kOverflowAnswer);
    EXPECT_EQ(msg.GetUsedBufferLen(), kOverflowAnswer.size() + 1);
    EXPECT_EQ(msg.GetLastFatalError(), 1u);
}

TEST_F(ZuVezaonReturn, ReturnLineThatDoesNotFitIsError7) {
    char small[64];
    ASSERT_EQ(msg.CreateStruct(201, small, sizeof small), 0);
    msg.InitBuffer();
    // This value with its separator takes 41 bytes and the return line needs 28 more, 69 in all
    // for a buffer of 64.
    ASSERT_EQ(msg.AddItemValue("0123456789012345678901234567890123456789", 0), 1);
    EXPECT_EQ(msg.SetReturn3(0, "a long message", 1, "c=1", 3, "9"), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 7u);
    // Number, message and total are replaced, but the cookies and the page mark passed in survive
    // in the error answer.
    EXPECT_EQ(std::string(small),
              std::string("-2|") + rovodivur::kTextReturnOverflow + "|0|c=1|P9|\r\n");
}

TEST_F(ZuVezaonReturn, EveryFatalCodeHasItsText) {
    struct {
        unsigned long code;
        // The literal for code 3 is split before BASE64 because B and A are hex digits and would
        // be read as part of the preceding escape. Codes 602 and 0 share one fallback text.
        const char* text;
    } cases[] = {{1, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBB\xBA\xB3\xE5\xC7\xF8\xD2\xE7\xB3\xF6!"},
                 {2, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBC\xD3\xC3\xDC\xCA\xA7\xB0\xDC!"},
                 {3,
                  "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4"
                  "BASE64\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!"},
                 {4,
                  "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xD7\xAA\xD2\xE5\xD7\xD6\xB1\xE0\xC2\xEB\xB4"
                  "\xED\xCE\xF3!"},
                 {5, "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB6\xD1\xD5\xBB\xD2\xE7\xB3\xF6!"},
                 {6,
                  "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB2\xE5\xC8\xEB\xB9\xFD\xB3\xA4\xCA\xFD\xBE"
                  "\xDD!"},
                 {7,
                  "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xD0\xC5\xCF\xA2\xD2\xE7\xB3"
                  "\xF6!"},
                 {8,
                  "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xB8\xBD\xBC\xFE\xD2\xE7\xB3"
                  "\xF6!"},
                 {602, "\xC6\xE4\xCB\xFB\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3!"},
                 {0, "\xC6\xE4\xCB\xFB\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3!"}};
    for (const auto& c : cases) EXPECT_STREQ(rovodivur::FatalErrorText(c.code), c.text) << c.code;
    EXPECT_STREQ(rovodivur::kLegacyErrmsgEscapeFailed,
                 "ZUVEZAON,ERRINFO\xD7\xAA\xD2\xE5\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!");
    EXPECT_STREQ(rovodivur::kIXErrmsgEscapeFailed,
                 "IXCOMMON,ERRINFO\xD7\xAA\xD2\xE5\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!");
}

TEST_F(ZuVezaonReturn, ErrorAnswerInATinyBufferIsCutWithItsNul) {
    for (unsigned long size : {1ul, 2ul, 5ul, 20ul}) {
        // The extra Z behind the announced size reveals a write past the end.
        std::vector<char> tiny(size + 1, 'Z');
        ASSERT_EQ(msg.CreateStruct(201, tiny.data(), size), 0);
        msg.InitBuffer();
        EXPECT_EQ(msg.SetReturn(0, "a message that never fits", 1), 0) << size;
        EXPECT_EQ(tiny[size], 'Z') << size;
        // One byte is kept for the NUL: size 1 leaves an empty string, size 5 the first 4 bytes of
        // the error answer.
        EXPECT_EQ(std::string(tiny.data()),
                  (std::string("-2|") + rovodivur::kTextReturnOverflow + "|0|||\r\n")
                      .substr(0, size - 1));
    }
}

TEST_F(ZuVezaonReturn, SetReturn4AppendsTheTrailerEvenForNoData) {
    ASSERT_EQ(msg.SetReturn4(0, "ok", 0, nullptr, 0, nullptr, nullptr, 0), 1);
    // 11 characters, the NUL and the 6-byte trailer make 18. The length in the trailer is 0, yet a
    // reader gets a non-null pointer.
    EXPECT_EQ(Sent(msg), std::string("0|ok|0|||\r\n\0\0\0\0\0\x0C\0", 18));
    Read();
    EXPECT_EQ(reader.GetAttachSize(), 0u);
    EXPECT_NE(reader.GetAttachPtr(), nullptr);
    msg.InitBuffer();
    unsigned char data[] = {9, 8, 7};
    ASSERT_EQ(msg.SetReturn4(1, "", 0, nullptr, 0, nullptr, data, 3), 1);
    Read();
    EXPECT_EQ(reader.GetAttachSize(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reader.GetAttachPtr()), 3), "\x09\x08\x07");
    EXPECT_EQ(reader.GetReturnNo(), 1);
    // A writer's capacity is no received length: no attachment is found there.
    EXPECT_EQ(msg.GetAttachSize(), 0u);
}

TEST_F(ZuVezaonReturn, SetReturn4AttachmentThatDoesNotFit) {
    // The return line alone would fit into 40 bytes, so the failure is code 8 for the attachment
    // and not code 7.
    char small[40];
    ASSERT_EQ(msg.CreateStruct(201, small, sizeof small), 0);
    msg.InitBuffer();
    std::vector<unsigned char> data(25, 1);  // 11 + 25 + 6 is not below 40
    EXPECT_EQ(msg.SetReturn4(0, "ok", 0, nullptr, 0, nullptr, data.data(), 25), 0);
    EXPECT_EQ(msg.GetLastFatalError(), 8u);
    EXPECT_EQ(std::string(small),
              std::string("-2|") + rovodivur::kTextAttachOverflow + "|0|||\r\n");
}

TEST_F(ZuVezaonReturn, NoBufferNoReturnLine) {
    CZuVezaon unbound(&dict);
    // Without a buffer there is no place for an error answer either; the readers fall back to -1,
    // 0 and null.
    EXPECT_EQ(unbound.SetReturn(0, "ok", 0), 0);
    EXPECT_EQ(unbound.GetReturnNo(), -1);
    EXPECT_EQ(unbound.GetTotalReturn(), 0);
    EXPECT_EQ(unbound.GetAttachPtr(), nullptr);
}

// Received messages are untrusted: whatever the bytes, every read gives its documented absent
// result and nothing is read past the received length (the sanitizer build checks the bounds:
// each message sits in a heap block of exactly its length).
#include <random>

#include "wire/CacheItemList.h"
#include "legacy_msg_fixture.h"

using namespace legacy_msg_test;

namespace {

// Runs every reader over a received message of these bytes.
void ReadEverything(CKzDict2& dict, const std::string& bytes, unsigned short structID) {
    std::vector<char> heap(bytes.begin(), bytes.end());  // exactly the received length
    CKzCache cache;
    CZuVezaon msg(&dict, &cache);
    if (heap.empty()) {
        EXPECT_EQ(msg.CreateStructToRead(structID, heap.data(), 0), -1);
        return;
    }
    ASSERT_EQ(msg.CreateStructToRead(structID, heap.data(), heap.size()), 0);
    char text[300];
    unsigned char bin[300];
    unsigned short len = 0;
    msg.GetReturnNo();
    msg.GetTotalReturn();
    msg.GetErrmsg(text, sizeof text);
    msg.GetCookies(text, sizeof text);
    msg.GetNextPageId(text, sizeof text);
    msg.GetAttachPtr();
    msg.GetAttachSize();
    msg.GetContentAddress();
    msg.GetContentLen();
    const long lines = msg.GetLineCount();
    EXPECT_GE(lines, 0);
    for (unsigned short line = 0; line < 4; ++line) {
        msg.MoveToLine(line);
        for (unsigned short i = 0; i < 6; ++i) {
            for (int secret = 0; secret < 2; ++secret) {
                msg.GetItemValue(i, text, sizeof text, secret);
                msg.GetItemBinaryValue(i, sizeof bin, bin, &len, secret, secret);
                msg.GetItemBinaryValue(i, sizeof bin, bin, &len, 0, 1);
            }
            msg.GetItemLongValue(i);
            msg.GetItemFlagValue(i);
            msg.GetItemValue4X(i, text, sizeof text, 1);
        }
        msg.ExtractCacheField();
        unsigned char list[64];
        unsigned long used = 0;
        msg.ExtractCacheFieldEx(list, sizeof list, used);
        msg.ExtractCookiesFieldEx(list, sizeof list, used);
        CZuVezaon nested(&dict);
        if (msg.GetItemZuVezaonValue(&nested)) {
            nested.GetLineCount();
            nested.GetItemValue(0, text, sizeof text);
            msg.FreeZuVezaonValue(&nested);
        }
        std::vector<unsigned char> target(msg.CalcLengthToMerge(12));
        std::memcpy(target.data(), "0|x|0|||\r\nA|\r\n", 12);
        unsigned long used2 = 12;
        msg.MergeTo(target.data(), target.size(), used2);
    }
    while (msg.MoveNext()) {
    }
    CZuVezaon raw(&dict);
    ASSERT_EQ(raw.CreateNoDict(heap.data(), heap.size()), 0);
    raw.GetItemValue(3, text, sizeof text);
    raw.GetReturnNo();
}

}  // namespace

TEST(ZuVezaonHostile, CraftedMessages) {
    LegacyDict dict;
    const std::string cases[] = {
        std::string(),
        std::string(1, '\0'),
        "no separators and no line ends",
        "|||||||||||||||||||||||||||||||||",
        "\r\n\r\n\r\n\r\r\r\n\n\n",
        std::string("0|ok|2|5=a&=b&&7&9=|P|\r\n1|2|\r\n", 30),  // no NUL at all
        std::string("x|\r\n\0\xFF\xFF\xFF\xFF\x0C\0", 11),      // bogus attachment length
        std::string("\x0C\0", 2),
        "\\|\\x|\\",                // invalid escapes
        "QUJD|Q===|\x80\x81|\r\n",  // Base64 oddities
        std::string("0|\\0\\s|1|5\\s=x|P\\|\r\n120|99999|AAAA|x|\r\n", 39),
        "0|ok|0|||\r\n1|65535|AQACAA==|x\\s\\r\\n|\r\n",  // nested with the absent structure ID
        "0|ok|0|||\r\n1|500|AQACAAMA|x\\s|\r\n",          // nested list longer than the structure
        "0|ok|0|||\r\n1|500|AQACAA==|\\|\r\n",            // nested text with a broken escape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c);
        for (unsigned short id : {201, 301, 601, 99}) ReadEverything(dict, c, id);
        // Every prefix of the message, as if it were cut in transit.
        for (size_t n = 0; n < c.size(); ++n) ReadEverything(dict, c.substr(0, n), 601);
    }
}

TEST(ZuVezaonHostile, RandomMessages) {
    LegacyDict dict;
    std::mt19937 rng(12345);
    const char alphabet[] = "|\r\n\\s0123456789=&AQ\x0C\x00\xFFP-";
    for (int round = 0; round < 400; ++round) {
        std::string bytes(rng() % 120, '\0');
        for (auto& b : bytes) b = alphabet[rng() % (sizeof alphabet - 1)];
        ReadEverything(dict, bytes, round % 2 ? 301 : 601);
    }
}

TEST(ZuVezaonHostile, HostileCacheListsAndTargets) {
    LegacyDict dict;
    char buf[128] = {};
    CZuVezaon request(&dict);
    ASSERT_EQ(request.CreateStruct(300, buf, sizeof buf), 0);
    request.InitBuffer();
    const std::vector<std::string> lists = {std::string("\7\0\xFF\xFF", 4), std::string("\7\0", 2),
                                            std::string("\1\0\0\0\7\0\1\0", 8)};
    for (const auto& l : lists) {
        std::vector<unsigned char> heap(l.begin(), l.end());
        EXPECT_EQ(request.AutoFillCacheAndCookiesToReqEx(heap.data(), heap.size()), 0);
    }
    // A target whose used length exceeds its size is refused.
    CZuVezaon answer(&dict);
    ASSERT_EQ(answer.CreateStruct(201, buf, sizeof buf), 0);
    answer.InitBuffer();
    ASSERT_EQ(answer.SetReturn(0, "ok", 0), 1);
    unsigned char target[8] = {0};
    unsigned long used = 9;
    EXPECT_EQ(answer.MergeTo(target, sizeof target, used), 0);
}

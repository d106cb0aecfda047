// Received messages are untrusted: whatever the bytes, every read gives its documented result
// and nothing is read past the received length. Each case checks what every build can see:
// texts end inside the caller's area, pointers into the message stay inside its received
// bytes, an unreadable value gives its documented absent result (null, -1, 0xFF), the line
// walks agree with each other and a refused merge leaves its target as it was. The sanitizer
// build checks the bounds of every read as well: each message sits in a heap block of exactly
// its length.
#include <algorithm>
#include <cstring>
#include <random>

#include "ReadChecks.h"
#include "legacy_msg_fixture.h"
#include "wire/CacheItemList.h"

using namespace legacy_msg_test;

namespace {

using read_checks::ExpectText;

void ExpectInside(const void* p, unsigned long n, const std::vector<char>& heap) {
    read_checks::ExpectInside(p, n, heap.data(), heap.size());
}

// Every value of the current line, by every reader.
void ReadValues(const CZuVezaon& msg) {
    char text[300];
    unsigned char bin[300];
    for (unsigned short i = 0; i < 6; ++i) {
        std::memset(text, 'x', sizeof text);
        const char* plain = msg.GetItemValue(i, text, sizeof text, 0);
        ExpectText(plain, text);
        // The number readers read the plain text: an unreadable value is -1 and 0xFF.
        if (!plain) {
            EXPECT_EQ(-1, msg.GetItemLongValue(i));
            EXPECT_EQ(0xFF, msg.GetItemFlagValue(i));
        }
        for (int secret = 0; secret < 2; ++secret) {
            std::memset(text, 'x', sizeof text);
            ExpectText(msg.GetItemValue(i, text, sizeof text, secret), text);
            for (int base64 = secret; base64 < 2; ++base64) {
                unsigned short len = 0xFFFF;
                const int r = msg.GetItemBinaryValue(i, sizeof bin, bin, &len, secret, base64);
                EXPECT_TRUE(r == 0 || r == 1);
                if (r == 1) {
                    EXPECT_LE(len, sizeof bin);
                }
            }
        }
        std::memset(text, 'x', sizeof text);
        ExpectText(msg.GetItemValue4X(i, text, sizeof text, 1), text);
    }
}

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
    msg.GetReturnNo();
    msg.GetTotalReturn();
    ExpectText(msg.GetErrmsg(text, sizeof text), text);
    ExpectText(msg.GetCookies(text, sizeof text), text);
    ExpectText(msg.GetNextPageId(text, sizeof text), text);
    ExpectInside(msg.GetAttachPtr(), msg.GetAttachSize(), heap);
    if (!msg.GetAttachPtr()) {
        EXPECT_EQ(0UL, msg.GetAttachSize());
    }
    ExpectInside(msg.GetContentAddress(), msg.GetContentLen(), heap);

    // The line walks agree: MoveNext from line 0 passes the line ends that MoveToLine counts,
    // and the line count is the number of the last line (text after the last line end is a
    // line of its own).
    ASSERT_EQ(1, msg.MoveToLine(0));
    unsigned short ends = 0;
    while (ends < 2000 && msg.MoveNext()) ++ends;
    ASSERT_LT(ends, 2000) << "MoveNext never ends";
    for (unsigned short line = 0; line <= ends; ++line) EXPECT_EQ(1, msg.MoveToLine(line));
    EXPECT_EQ(0, msg.MoveToLine(static_cast<unsigned short>(ends + 1)));
    const long lines = msg.GetLineCount();
    EXPECT_TRUE(lines == std::max(0, ends - 1) || lines == ends) << lines << " of " << ends;

    for (unsigned short line = 0; line < 4; ++line) {
        EXPECT_EQ(line <= ends ? 1 : 0, msg.MoveToLine(line));
        ReadValues(msg);
        const int extracted = msg.ExtractCacheField();
        EXPECT_TRUE(extracted == 0 || extracted == 1);
        unsigned char list[64];
        for (int cookies = 0; cookies < 2; ++cookies) {
            unsigned long used = 0;
            const int r = cookies ? msg.ExtractCookiesFieldEx(list, sizeof list, used)
                                  : msg.ExtractCacheFieldEx(list, sizeof list, used);
            EXPECT_TRUE(r == 0 || r == 1);
            EXPECT_LE(used, sizeof list);
        }
        CZuVezaon nested(&dict);
        if (msg.GetItemZuVezaonValue(&nested)) {
            EXPECT_GE(nested.GetLineCount(), 0);
            ExpectText(nested.GetItemValue(0, text, sizeof text), text);
            msg.FreeZuVezaonValue(&nested);
        }
        // A merge either appends to the target inside its size or leaves it as it was.
        const char kTarget[] = "0|x|0|||\r\nA|\r\n";
        std::vector<unsigned char> target(std::max<unsigned long>(msg.CalcLengthToMerge(12), 12));
        std::memcpy(target.data(), kTarget, 12);
        const std::vector<unsigned char> before = target;
        unsigned long used = 12;
        const int merged = msg.MergeTo(target.data(), target.size(), used);
        EXPECT_TRUE(merged == 0 || merged == 1);
        if (merged) {
            EXPECT_LE(used, target.size());
        } else {
            EXPECT_EQ(12UL, used);
            EXPECT_TRUE(target == before) << "a refused merge changed its target";
        }
    }
    CZuVezaon raw(&dict);
    ASSERT_EQ(raw.CreateNoDict(heap.data(), heap.size()), 0);
    ExpectText(raw.GetItemValue(3, text, sizeof text), text);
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

#include "wire/CacheItemList.h"
#include "legacy_msg_fixture.h"

using namespace legacy_msg_test;

namespace {

class ZuVezaonCache : public ::testing::Test {
protected:
    // An answer of structure 301 [120, 7, 5, 9] with one record and the given cookies.
    void WriteAnswer(const char* cookies) {
        ASSERT_EQ(writer.CreateStruct(301, buf, sizeof buf), 0);
        writer.InitBuffer();
        ASSERT_EQ(AddMessageLines(writer, MessageRows{{{"code", "seven|7", "five", ""}}}), 1);
        ASSERT_EQ(writer.SetReturn3(0, "ok", 1, cookies, cookies ? std::strlen(cookies) : 0, 0), 1);
    }
    std::string Cached(unsigned short id) {
        unsigned char out[64];
        unsigned short len = 0;
        if (!cache.GetCacheItemAsBinary(id, sizeof out, out, &len)) return "<none>";
        return std::string(reinterpret_cast<char*>(out), len);
    }

    LegacyDict dict;
    CKzCache cache;
    char buf[512] = {};
    char req[512] = {};
    CZuVezaon writer{&dict};
};

}  // namespace

TEST_F(ZuVezaonCache, ReadingAnAnswerKeepsItsCookieFields) {
    WriteAnswer("5=a&x&7&9=nine&120=not cached");
    CZuVezaon reader(&dict, &cache);
    ASSERT_EQ(reader.CreateStructToRead(301, buf, writer.GetUsedBufferLen()), 0);
    EXPECT_EQ(Cached(5), "a");
    EXPECT_EQ(Cached(9), "nine");
    EXPECT_EQ(Cached(7), "<none>");    // "7" has no "="
    EXPECT_EQ(Cached(120), "<none>");  // not a cache field
    // The cache fields of the record: 7, 5 and 9 in structure order.
    ASSERT_EQ(reader.ExtractCacheField(), 1);
    EXPECT_EQ(Cached(7), "seven|7");
    EXPECT_EQ(Cached(5), "five");
    EXPECT_EQ(Cached(9), "");
}

TEST_F(ZuVezaonCache, ExtractionIntoAList) {
    WriteAnswer("5=a");
    CZuVezaon reader(&dict);
    ASSERT_EQ(reader.CreateStructToRead(301, buf, writer.GetUsedBufferLen()), 0);
    unsigned char list[64];
    unsigned long used = 0;
    ASSERT_EQ(reader.ExtractCookiesFieldEx(list, sizeof list, used), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(list), used), std::string("\5\0\1\0a", 5));
    // Field 5 is listed already: extracting the record's cache fields fails part-way.
    EXPECT_EQ(reader.ExtractCacheFieldEx(list, sizeof list, used), 0);
    EXPECT_EQ(used, 5u + 4 + 7);  // field 7 was stored before the duplicate
    unsigned long fresh = 0;
    ASSERT_EQ(reader.ExtractCacheFieldEx(list, sizeof list, fresh), 1);
    EXPECT_EQ(fresh, (4u + 7) + (4 + 4) + 4);
    // Without a list and without a cache object there is nowhere to put them.
    EXPECT_EQ(reader.ExtractCacheField(), 0);
    EXPECT_EQ(reader.ExtractCookiesField(), 0);
}

TEST_F(ZuVezaonCache, FillingFromAListSetsMissingFieldsEmpty) {
    unsigned char list[32];
    unsigned long used = 0;
    ASSERT_TRUE(rovodivur::AppendCacheListItem(list, sizeof list, used, 5, U("x"), 1));
    CZuVezaon request(&dict);
    ASSERT_EQ(request.CreateStruct(300, req, sizeof req), 0);  // [120, 7, 130]
    request.InitBuffer();
    ASSERT_EQ(request.SetItemValue(7, "old", 0), 1);
    ASSERT_EQ(request.FillCacheAndAddLineEx(list, used), 1);
    EXPECT_EQ(std::string(req), "|||\r\n");
    // A malformed list fails the fill; the line is still ended.
    request.InitBuffer();
    EXPECT_EQ(request.FillCacheAndAddLineEx(list, 3), 0);
    EXPECT_EQ(std::string(req), "\r\n");
}

TEST_F(ZuVezaonCache, FillingFromTheCacheObjectLeavesMissingFieldsAlone) {
    CZuVezaon request(&dict, &cache);
    ASSERT_EQ(request.CreateStruct(300, req, sizeof req), 0);
    request.InitBuffer();
    ASSERT_EQ(request.SetItemValue(120, "600000", 0), 1);
    ASSERT_EQ(request.SetItemValue(7, "old", 0), 1);
    ASSERT_EQ(request.FillCacheAndAddLine(), 1);
    EXPECT_EQ(std::string(req), "600000|old||\r\n");
    cache.SetCacheItemAsBinary(7, U("new"), 3);
    request.InitBuffer();
    ASSERT_EQ(request.SetItemValue(130, "1", 0), 1);
    ASSERT_EQ(request.FillCacheAndAddLineEx(nullptr, 0), 1);
    EXPECT_EQ(std::string(req), "|new|1|\r\n");
    // Without a cache object the plain fill has nothing to do; the Ex form needs one.
    CZuVezaon bare(&dict);
    ASSERT_EQ(bare.CreateStruct(300, req, sizeof req), 0);
    bare.InitBuffer();
    EXPECT_EQ(bare.AutoFillCacheAndCookiesToReq(), 1);
    EXPECT_EQ(bare.AutoFillCacheAndCookiesToReqEx(nullptr, 0), 0);
}

TEST_F(ZuVezaonCache, TheWholeLegacyExchange) {
    // 1-3: the client writes a request; the cache fills field 7.
    cache.SetCacheItemAsBinary(7, U("session"), 7);
    CZuVezaon request(&dict, &cache);
    ASSERT_EQ(request.CreateStruct(300, req, sizeof req), 0);
    request.InitBuffer();
    ASSERT_EQ(request.SetItemValue(120, "600000", 0), 1);
    ASSERT_EQ(request.SetItemValue(130, "pass|word", 1), 1);
    ASSERT_EQ(request.FillCacheAndAddLine(), 1);
    const std::string sent(req, request.GetUsedBufferLen());

    // 4: the server reads the request and writes the answer.
    CZuVezaon server(&dict);
    ASSERT_EQ(server.CreateNoDict(const_cast<char*>(sent.data()), sent.size()), 0);
    ASSERT_EQ(server.CreateStruct(300, const_cast<char*>(sent.data()), sent.size()), 0);
    EXPECT_EQ(Value(server, 0, 0, 0), "600000");
    EXPECT_EQ(Value(server, 1, 0, 0), "session");
    EXPECT_EQ(Value(server, 2, 1, 0), "pass|word");
    CZuVezaon answer(&dict);
    ASSERT_EQ(answer.CreateStruct(301, buf, sizeof buf), 0);
    answer.InitBuffer();
    for (int i = 0; i < 3; ++i) {
        answer.AddItemLongValue(600000 + i);
        answer.AddItemValue("session2", 0);
        answer.AddItemValue("\xCA\xFD\xBE\xDD", 0);  // GBK text passes unchanged
        answer.AddItemFlagValue(static_cast<unsigned char>(i));
        ASSERT_EQ(answer.AddLine(), 1);
    }
    CKzCookies cookies;
    cookies.AddCookies(5, const_cast<char*>("token"));
    const unsigned char attach[] = {0xDE, 0xAD, 0xBE, 0xEF};
    ASSERT_EQ(answer.SetReturn4(0, "ok", 3, cookies.GetCookies(), cookies.GetCookiesLength(), "2",
                                const_cast<unsigned char*>(attach), 4),
              1);

    // 5: the client reads it.
    CZuVezaon reader(&dict, &cache);
    ASSERT_EQ(reader.CreateStructToRead(301, buf, answer.GetUsedBufferLen()), 0);
    EXPECT_EQ(reader.GetReturnNo(), 0);
    EXPECT_EQ(reader.GetTotalReturn(), 3);
    EXPECT_EQ(Cached(5), "token");
    EXPECT_EQ(reader.GetLineCount(), 3);
    int records = 0;
    do {
        EXPECT_EQ(reader.GetItemLongValue(0), 600000 + records);
        EXPECT_EQ(Value(reader, 2), "\xCA\xFD\xBE\xDD");
        EXPECT_EQ(reader.GetItemFlagValueFromID(9), records);
        ASSERT_EQ(reader.ExtractCacheField(), 1);
        ++records;
    } while (reader.MoveNext() && reader.GetItemLongValue(0) != -1);
    EXPECT_EQ(records, 3);
    EXPECT_EQ(Cached(7), "session2");
    EXPECT_EQ(Cached(9), "2");
    EXPECT_EQ(reader.GetAttachSize(), 4u);
    EXPECT_EQ(std::memcmp(reader.GetAttachPtr(), attach, 4), 0);
}

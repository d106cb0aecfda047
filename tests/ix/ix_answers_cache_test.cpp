// Cache fields and cookies moving from received answers into later requests, through a cache
// object, a raw cache buffer (the cache item list, byte for byte) or both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KzCache.h"
#include "ix_answers_support.h"

using ixans::CachedValue;
using ixans::Package;
using ixans::Received;
using ixpkg::FillExampleDict;

namespace {

// A version 1 answer of structure 4203 (fields 101, 102 and the cache field 103).
const char kAnswer4203[] = "0||1|1=a&2=b||\r\nc1|n1|acct1|\r\nc2|n2|acct2|\r\n";

std::vector<unsigned short> CacheIDs(const CKzCache& cache) {
    std::vector<unsigned short> ids;
    for (__POSITION* pos = cache.GetFirstCachePosition(); pos;)
        ids.push_back(cache.GetNextCache(pos));
    return ids;
}

std::string Bytes(const unsigned char* p, unsigned long n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

class CacheItems : public ::testing::Test {
protected:
    CacheItems() { FillExampleDict(m_dict); }
    CIXDict m_dict;
    CKzCache m_cache;
    unsigned char m_raw[64] = {};
    unsigned char m_buf[4096] = {};
};

}  // namespace

TEST_F(CacheItems, ReadingAnAnswerKeepsItsCookiesInTheCacheObject) {
    Received text(kAnswer4203);
    Package node(&m_dict, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4203, text.data(), text.used()));
    EXPECT_EQ((std::vector<unsigned short>{1, 2}), CacheIDs(m_cache));
    EXPECT_EQ("a", CachedValue(m_cache, 1));
    EXPECT_EQ("b", CachedValue(m_cache, 2));
    EXPECT_EQ(node.HardLineOffset(1), node.LineOffset());
}

TEST_F(CacheItems, CookiesIntoARawBufferByteForByte) {
    Received text(kAnswer4203);
    Package node(&m_dict, m_raw, sizeof(m_raw), 0, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4203, text.data(), text.used()));
    EXPECT_EQ(0ul, node.GetCacheUsed());  // only a cache object is filled at creation
    ASSERT_EQ(1, node.SaveCookiesFields());
    ASSERT_EQ(10ul, node.GetCacheUsed());
    EXPECT_EQ(std::string("\x01\x00\x01\x00"
                          "a"
                          "\x02\x00\x01\x00"
                          "b",
                          10),
              Bytes(m_raw, 10));
    EXPECT_EQ(0, node.SaveCookiesFields());  // the IDs are already there
    EXPECT_EQ(10ul, node.GetCacheUsed());
    EXPECT_EQ(std::string("\x01\x00\x01\x00"
                          "a"
                          "\x02\x00\x01\x00"
                          "b",
                          10),
              Bytes(m_raw, 10));
}

TEST_F(CacheItems, CookiePartsWithoutValueMarkAreSkipped) {
    Received text("0||0|abc&=x&7=&12=a=b||\r\n");
    Package node(&m_dict, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4203, text.data(), text.used()));
    EXPECT_EQ((std::vector<unsigned short>{0, 7, 12}), CacheIDs(m_cache));
    EXPECT_EQ("x", CachedValue(m_cache, 0));
    EXPECT_EQ("", CachedValue(m_cache, 7));
    EXPECT_EQ("a=b", CachedValue(m_cache, 12));
}

TEST_F(CacheItems, SavingCacheFieldsOfTheCurrentLine) {
    Received text(kAnswer4203);
    Package node(&m_dict, m_raw, sizeof(m_raw), 0, 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4203, text.data(), text.used()));
    node.SetCache(&m_cache);
    ASSERT_EQ(1, node.MoveNext());
    ASSERT_EQ(1, node.SaveCacheFields());
    EXPECT_EQ((std::vector<unsigned short>{103}), CacheIDs(m_cache));
    EXPECT_EQ("acct2", CachedValue(m_cache, 103));
    EXPECT_EQ(std::string("\x67\x00\x05\x00"
                          "acct2",
                          9),
              Bytes(m_raw, node.GetCacheUsed()));
}

TEST_F(CacheItems, SavingRefusals) {
    Package node(&m_dict, &m_cache, 0);
    Received request("c|n|a|\r\n");
    ASSERT_EQ(1, node.CreateStructToHostRead(4202, request.data(), request.used()));
    EXPECT_EQ(0, node.SaveCacheFields());
    EXPECT_EQ(0, node.SaveCookiesFields());

    Received plain("0||1|1=a||\r\nc|n|\r\n");  // structure 4201 has no cache field
    ASSERT_EQ(1, node.CreateStructToNodeRead(4201, plain.data(), plain.used()));
    EXPECT_EQ(1, node.SaveCacheFields());
    EXPECT_EQ((std::vector<unsigned short>{1}), CacheIDs(m_cache));

    Package unbound(&m_dict, static_cast<CKzCache*>(nullptr), 0);
    ASSERT_EQ(1, unbound.CreateStructToNodeRead(4201, plain.data(), plain.used()));
    EXPECT_EQ(0, unbound.SaveCacheFields());
    EXPECT_EQ(0, unbound.SaveCookiesFields());

    // A raw buffer that claims more than its size is never extended.
    Package lying(&m_dict, m_raw, 4, 8, 0);
    ASSERT_EQ(1, lying.CreateStructToNodeRead(4201, plain.data(), plain.used()));
    EXPECT_EQ(0, lying.SaveCookiesFields());
    EXPECT_EQ(8ul, lying.GetCacheUsed());
}

TEST_F(CacheItems, Version1RequestGetsOnlyItsCacheFields) {
    ASSERT_EQ(1, m_cache.SetCacheItemAsBinary(
                     103, reinterpret_cast<unsigned char*>(const_cast<char*>("a|b")), 3));
    ASSERT_EQ(1, m_cache.SetCacheItemAsBinary(
                     101, reinterpret_cast<unsigned char*>(const_cast<char*>("no")), 2));
    Package node(&m_dict, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    ASSERT_EQ(0x11ul, node.GetPkgFormat());
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetItemValue(102, "n", 0));
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());
    ASSERT_EQ(1, node.AddEOL());
    EXPECT_EQ("|n|a\\sb|\r\n", node.Text());

    // Without the item in any store the cache field stays empty.
    CKzCache empty;
    node.SetCache(&empty);
    ASSERT_EQ(1, node.SetItemValue(102, "m", 0));
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());
    ASSERT_EQ(1, node.AddEOL());
    EXPECT_EQ("|n|a\\sb|\r\n|m||\r\n", node.Text());
}

TEST_F(CacheItems, Version1RequestFromARawBuffer) {
    const unsigned char raw[] = {103, 0, 2, 0, 'x', 'y', 9, 0, 0, 0};
    std::memcpy(m_raw, raw, sizeof(raw));
    Package node(&m_dict, m_raw, sizeof(m_raw), sizeof(raw), 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());
    ASSERT_EQ(1, node.AddEOL());
    EXPECT_EQ("||xy|\r\n", node.Text());
}

TEST_F(CacheItems, TaggedRequestTakesEveryStoredItem) {
    ASSERT_EQ(1, m_cache.SetCacheItemAsBinary(
                     103, reinterpret_cast<unsigned char*>(const_cast<char*>("acct")), 4));
    const unsigned char raw[] = {5, 0, 1, 0, 'z'};
    std::memcpy(m_raw, raw, sizeof(raw));
    Package node(nullptr, &m_cache, 0);
    node.SetCache(m_raw, sizeof(m_raw), sizeof(raw));
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    ASSERT_EQ(0x912ul, node.GetPkgFormat());
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetItemValue(101, "c", 0));
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.SetItemValue(101, "d", 0));
    // On the second line the request cannot take new fields any more.
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());  // both fields are there now
    ASSERT_EQ(1, node.AddEOL());
    ASSERT_EQ(1, node.SetEOR());
    EXPECT_EQ("IX,SPEC=2322,STRUCT=4202\r\n101|103|5|\r\nc|acct|z|\r\nd|acct|z|\r\n", node.Text());

    ASSERT_EQ(1, m_cache.SetCacheItemAsBinary(6, reinterpret_cast<unsigned char*>(m_raw), 1));
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetItemValue(101, "c", 0));
    ASSERT_EQ(1, node.AddEOL());
    EXPECT_EQ(0, node.SetCacheAndCookiesItems());
    EXPECT_EQ(600u, node.GetCommonError());
}

TEST_F(CacheItems, FillingRefusalsAndMalformedRawBuffers) {
    Package answer(&m_dict, &m_cache, 0);
    ASSERT_EQ(1, answer.CreateStructToHostWrite(4203, m_buf, sizeof(m_buf), 0x11, 0));
    EXPECT_EQ(0, answer.SetCacheAndCookiesItems());
    EXPECT_EQ(604u, answer.GetCommonError());

    Package unbound;
    ASSERT_EQ(1, unbound.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    EXPECT_EQ(0, unbound.SetCacheAndCookiesItems());

    struct Case {
        std::vector<unsigned char> raw;
        unsigned long dwUsed;
    } cases[] = {
        {{1, 0, 1}, 3},           // a used length of 3: no whole record header
        {{1, 0, 9, 0, 'a'}, 5},   // a record running past the used length
        {{1, 0, 0, 0, 2, 0}, 6},  // a header cut short after a whole record
        {{1, 0, 0, 0}, 70},       // a used length beyond the buffer
    };
    for (const Case& c : cases) {
        std::memset(m_raw, 0, sizeof(m_raw));
        std::memcpy(m_raw, c.raw.data(), c.raw.size());
        Package node(nullptr, m_raw, sizeof(m_raw), c.dwUsed, 0);
        ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
        ASSERT_EQ(1, node.InitBuffer());
        EXPECT_EQ(0, node.SetCacheAndCookiesItems()) << c.dwUsed;
        Package v1(&m_dict, m_raw, sizeof(m_raw), c.dwUsed, 0);
        ASSERT_EQ(1, v1.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
        ASSERT_EQ(1, v1.InitBuffer());
        EXPECT_EQ(0, v1.SetCacheAndCookiesItems()) << c.dwUsed;
    }
}

TEST_F(CacheItems, MoreStoredItemsThanARequestHoldsFail) {
    for (unsigned short w = 1; w <= 129; ++w)
        ASSERT_EQ(1, m_cache.SetCacheItemAsBinary(w, reinterpret_cast<unsigned char*>(m_raw), 1));
    Package node(nullptr, &m_cache, 0);
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, node.InitBuffer());
    EXPECT_EQ(0, node.SetCacheAndCookiesItems());
    EXPECT_EQ("", node.Text());
}

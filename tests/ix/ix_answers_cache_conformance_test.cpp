// A package bound to both stores: reading an answer writes its cookies and cache fields into
// the cache object and the raw cache buffer alike (the raw one byte for byte), and filling a
// request takes the cache object's item before the raw buffer's.
#include <gtest/gtest.h>

#include <string>

#include "KzCache.h"
#include "ix_answers_support.h"

using ixans::CachedValue;
using ixans::Package;
using ixans::Received;

namespace {

// A version 1 answer of structure 4203 (fields 101, 102 and the cache field 103).
const char kAnswer4203[] = "0||1|1=a&2=b||\r\nc1|n1|acct1|\r\n";

class BothStores : public ::testing::Test {
protected:
    BothStores() { ixpkg::FillExampleDict(m_dict); }
    std::string Raw(unsigned long n) const {
        return std::string(reinterpret_cast<const char*>(m_raw), n);
    }
    CIXDict m_dict;
    CKzCache m_cache;
    unsigned char m_raw[64] = {};
    unsigned char m_buf[256] = {};
};

}  // namespace

TEST_F(BothStores, ReadingWritesIntoBoth) {
    Received text(kAnswer4203);
    Package node(&m_dict, &m_cache, 0);
    node.SetCache(m_raw, sizeof(m_raw), 0);
    ASSERT_EQ(1, node.CreateStructToNodeRead(4203, text.data(), text.used()));
    EXPECT_EQ("a", CachedValue(m_cache, 1));
    EXPECT_EQ("b", CachedValue(m_cache, 2));
    ASSERT_EQ(10ul, node.GetCacheUsed());
    EXPECT_EQ(std::string("\x01\x00\x01\x00"
                          "a"
                          "\x02\x00\x01\x00"
                          "b",
                          10),
              Raw(10));

    ASSERT_EQ(1, node.SaveCacheFields());
    EXPECT_EQ("acct1", CachedValue(m_cache, 103));
    ASSERT_EQ(19ul, node.GetCacheUsed());
    EXPECT_EQ(std::string("\x01\x00\x01\x00"
                          "a"
                          "\x02\x00\x01\x00"
                          "b"
                          "\x67\x00\x05\x00"
                          "acct1",
                          19),
              Raw(19));
}

TEST_F(BothStores, FillingTakesTheCacheObjectFirst) {
    ASSERT_EQ(1, m_cache.SetCacheItemAsBinary(
                     103, reinterpret_cast<unsigned char*>(const_cast<char*>("obj")), 3));
    const unsigned char raw[] = {103, 0, 3, 0, 'r', 'a', 'w'};
    std::memcpy(m_raw, raw, sizeof(raw));
    Package node(&m_dict, &m_cache, 0);
    node.SetCache(m_raw, sizeof(m_raw), sizeof(raw));
    ASSERT_EQ(1, node.CreateStructToNodeWrite(4202, m_buf, sizeof(m_buf)));
    ASSERT_EQ(1, node.InitBuffer());
    ASSERT_EQ(1, node.SetCacheAndCookiesItems());
    ASSERT_EQ(1, node.AddEOL());
    EXPECT_EQ("||obj|\r\n", node.Text());
    EXPECT_EQ(sizeof(raw), node.GetCacheUsed());  // filling leaves the stores as they were
}

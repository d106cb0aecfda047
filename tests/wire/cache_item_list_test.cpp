#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wire/CacheItemList.h"
#include "CaseTrace.h"

using namespace rovodivur;

namespace {

// Takes int values so that the lists can mix numbers and characters without a cast for each one.
std::vector<unsigned char> Bytes(std::initializer_list<int> b) {
    return std::vector<unsigned char>(b.begin(), b.end());
}

}  // namespace

TEST(CacheItemList, AppendWritesLittleEndianItemsBackToBack) {
    unsigned char buf[32];
    unsigned long used = 0;
    ASSERT_TRUE(AppendCacheListItem(buf, sizeof buf, used, 0x0102,
                                    reinterpret_cast<const unsigned char*>("ab"), 2));
    // Null data is accepted with length 0 and leaves a bare 4-byte header, so the total is 4 + 2 +
    // 4 = 10.
    ASSERT_TRUE(AppendCacheListItem(buf, sizeof buf, used, 7, nullptr, 0));
    EXPECT_EQ(used, 10u);
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + used),
              Bytes({0x02, 0x01, 0x02, 0x00, 'a', 'b', 0x07, 0x00, 0x00, 0x00}));
}

TEST(CacheItemList, AppendRefusesDuplicateIdAndFullBufferWithoutWriting) {
    unsigned char buf[10];
    std::memset(buf, 0xEE, sizeof buf);
    unsigned long used = 0;
    ASSERT_TRUE(AppendCacheListItem(buf, sizeof buf, used, 5,
                                    reinterpret_cast<const unsigned char*>("x"), 1));
    EXPECT_FALSE(AppendCacheListItem(buf, sizeof buf, used, 5,
                                     reinterpret_cast<const unsigned char*>("y"), 1));
    // 5 bytes used, 5 free: an item of 2 bytes needs 6.
    EXPECT_FALSE(AppendCacheListItem(buf, sizeof buf, used, 6,
                                     reinterpret_cast<const unsigned char*>("yz"), 2));
    EXPECT_EQ(used, 5u);
    // The fill byte just past the used part is intact, so the refused items did not leave even a
    // partial header. The next append then fills the buffer to its last byte.
    EXPECT_EQ(buf[5], 0xEE);
    EXPECT_TRUE(AppendCacheListItem(buf, sizeof buf, used, 6,
                                    reinterpret_cast<const unsigned char*>("y"), 1));
    EXPECT_EQ(used, 10u);
}

TEST(CacheItemList, MalformedListsFailEveryWalk) {
    struct Case {
        const char* name;
        std::vector<unsigned char> list;
    } cases[] = {
        {"short header", Bytes({1, 0, 0})},
        {"value past the used length", Bytes({1, 0, 5, 0, 'a', 'b'})},
        {"good item then a stray byte", Bytes({1, 0, 1, 0, 'a', 9})},
    };
    for (auto& c : cases) {
        CASE_TRACE(c.name);
        std::vector<unsigned char> buf = c.list;
        buf.resize(64);
        unsigned long used = c.list.size();
        EXPECT_FALSE(AppendCacheListItem(buf.data(), buf.size(), used, 99, nullptr, 0));
        EXPECT_EQ(used, c.list.size());
        const unsigned char* data = nullptr;
        unsigned short len = 0;
        EXPECT_EQ(FindCacheListItem(buf.data(), used, 99, data, len), CacheListLookup::kMalformed);
    }
}

// The result points into the list and is not terminated, so it is read with its length and lives
// as long as the list.
TEST(CacheItemList, FindReturnsTheItemInPlace) {
    auto list = Bytes({1, 0, 1, 0, 'a', 2, 0, 2, 0, 'b', 'c'});
    const unsigned char* data = nullptr;
    unsigned short len = 0;
    ASSERT_EQ(FindCacheListItem(list.data(), list.size(), 2, data, len), CacheListLookup::kFound);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), len), "bc");
    EXPECT_EQ(FindCacheListItem(list.data(), list.size(), 3, data, len), CacheListLookup::kAbsent);
    EXPECT_EQ(FindCacheListItem(list.data(), 0, 3, data, len), CacheListLookup::kAbsent);
}

TEST(CacheItemList, CursorEnumeratesInOrder) {
    auto list = Bytes({1, 0, 1, 0, 'a', 2, 0, 0, 0});
    CacheItemCursor cursor(list.data(), list.size());
    unsigned short id = 0, len = 0;
    const unsigned char* data = nullptr;
    std::vector<unsigned short> ids;
    while (cursor.Next(id, data, len)) ids.push_back(id);
    // Next returns false both at the end and on a broken item, so Malformed has to be asked after
    // the loop to tell them apart.
    EXPECT_FALSE(cursor.Malformed());
    EXPECT_EQ(ids, (std::vector<unsigned short>{1, 2}));
}

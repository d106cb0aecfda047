/*
 * Tests a cache of binary values keyed by 16-bit IDs and a builder that joins ID and value pairs
 * into one cookie text. The cache tests store values, read them back into a caller's buffer and
 * walk the IDs through a position that GetNextCache advances. They pin down storing order, deep
 * copies and the state left when an allocation fails. The cookie tests pin down the joined text
 * and its limit of 2047 characters. Each injected failure is disarmed before the results are
 * checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KzCache.h"
#include "util/Alloc.h"

namespace {

// Casts const away to suit the setter's parameter type. The callers pass string literals, which
// must not be written through this pointer.
unsigned char* U(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}

std::vector<unsigned short> Ids(const CKzCache& cache) {
    std::vector<unsigned short> ids;
    // GetNextCache takes the position by reference and sets it to null after the last item, which
    // ends the loop.
    __POSITION* pos = cache.GetFirstCachePosition();
    while (pos) ids.push_back(cache.GetNextCache(pos));
    return ids;
}

}  // namespace

TEST(KzCache, ReplacingKeepsFirstStoringOrder) {
    CKzCache cache;
    ASSERT_EQ(cache.SetCacheItemAsBinary(7, U("abc"), 3), 1);
    ASSERT_EQ(cache.SetCacheItemAsBinary(9, U("z"), 1), 1);
    // The second value for 7 takes the place of the first, so the order stays 7, 9 and does not
    // become 9, 7.
    ASSERT_EQ(cache.SetCacheItemAsBinary(7, U("xy"), 2), 1);
    EXPECT_EQ(Ids(cache), (std::vector<unsigned short>{7, 9}));
    unsigned char out[2];
    unsigned short len = 0;
    ASSERT_EQ(cache.GetCacheItemAsBinary(7, 2, out, &len), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), "xy");
    // A buffer of one byte is too small for the two bytes of "xy", and the call fails instead of
    // cutting the value. The next line asks for an ID that was not stored.
    EXPECT_EQ(cache.GetCacheItemAsBinary(7, 1, out, &len), 0);
    EXPECT_EQ(cache.GetCacheItemAsBinary(8, 2, out, &len), 0);
}

TEST(KzCache, IterationOverEmptyAndFullCache) {
    CKzCache cache;
    EXPECT_EQ(cache.GetFirstCachePosition(), nullptr);
    __POSITION* pos = nullptr;
    EXPECT_EQ(cache.GetNextCache(pos), 0);
    for (unsigned short id : {3, 1, 2}) cache.SetCacheItemAsBinary(id, U("v"), 1);
    pos = cache.GetFirstCachePosition();
    EXPECT_EQ(cache.GetNextCache(pos), 3);
    EXPECT_EQ(cache.GetNextCache(pos), 1);
    EXPECT_EQ(cache.GetNextCache(pos), 2);
    EXPECT_EQ(pos, nullptr);
    // Position 99 lies beyond the three stored items. It has to end the walk with 0 and a null
    // position, not be followed as an address.
    pos = reinterpret_cast<__POSITION*>(static_cast<uintptr_t>(99));
    EXPECT_EQ(cache.GetNextCache(pos), 0);
    EXPECT_EQ(pos, nullptr);
}

TEST(KzCache, EmptyValueAndGrowthPastOneBlock) {
    CKzCache cache;
    for (unsigned short id = 1; id <= 120; ++id) ASSERT_EQ(cache.SetCacheItemAsBinary(id, 0, 0), 1);
    // The starting value 5 shows that the length really is written: an empty value reads back as
    // 0, and then a null buffer of size 0 is enough.
    unsigned short len = 5;
    ASSERT_EQ(cache.GetCacheItemAsBinary(120, 0, nullptr, &len), 1);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(Ids(cache).size(), 120u);
}

TEST(KzCache, CopiesAreDeep) {
    CKzCache a;
    a.SetCacheItemAsBinary(1, U("one"), 3);
    CKzCache b(a);
    CKzCache c;
    c.SetCacheItemAsBinary(5, U("five"), 4);
    c = a;
    // Changed only after both copies were made, so a copy that shared the value would now read
    // "uno".
    a.SetCacheItemAsBinary(1, U("uno"), 3);
    unsigned char out[8];
    unsigned short len = 0;
    ASSERT_EQ(b.GetCacheItemAsBinary(1, 8, out, &len), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), "one");
    ASSERT_EQ(c.GetCacheItemAsBinary(1, 8, out, &len), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), "one");
    // The assignment also discards the item 5 that the target held before.
    EXPECT_EQ(Ids(c), (std::vector<unsigned short>{1}));
}

TEST(KzCache, FailedAllocationLeavesCacheUnchanged) {
    // The value copy (first allocation) or the item array (second) cannot be had.
    CKzCache fresh;
    rovodivur::alloc_fault::FailAfter(1, true);
    EXPECT_EQ(fresh.SetCacheItemAsBinary(2, U("bb"), 2), 0);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(fresh.GetFirstCachePosition(), nullptr);
    CKzCache cache;
    cache.SetCacheItemAsBinary(1, U("a"), 1);
    // Here the copy of the new value is the allocation that fails. The stored "a" must survive, so
    // the old value cannot be released before the new one is ready.
    rovodivur::alloc_fault::FailAfter(0, true);
    EXPECT_EQ(cache.SetCacheItemAsBinary(1, U("zz"), 2), 0);
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(Ids(cache), (std::vector<unsigned short>{1}));
    unsigned char out[4];
    unsigned short len = 0;
    ASSERT_EQ(cache.GetCacheItemAsBinary(1, 4, out, &len), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), "a");
    // A copy whose memory cannot be had leaves the assignment target as it was.
    CKzCache target;
    target.SetCacheItemAsBinary(9, U("t"), 1);
    rovodivur::alloc_fault::FailAfter(0);
    target = cache;
    rovodivur::alloc_fault::Disarm();
    EXPECT_EQ(Ids(target), (std::vector<unsigned short>{9}));
}

TEST(KzCookies, PairsAreJoinedWithAmpersand) {
    CKzCookies cookies;
    EXPECT_EQ(std::string(cookies.GetCookies()), "");
    ASSERT_EQ(cookies.AddCookies(5, const_cast<char*>("a")), 1);
    ASSERT_EQ(cookies.AddCookies(12, const_cast<char*>("bc")), 1);
    EXPECT_EQ(std::string(cookies.GetCookies()), "5=a&12=bc");
    // Three characters for "5=a", one for the ampersand and five for "12=bc".
    EXPECT_EQ(cookies.GetCookiesLength(), 9u);
    CKzCookies copy(cookies);
    EXPECT_EQ(std::string(copy.GetCookies()), "5=a&12=bc");
}

TEST(KzCookies, APairPastTheLimitFailsAndLeavesTheText) {
    CKzCookies cookies;
    std::string big(2040, 'v');
    ASSERT_EQ(cookies.AddCookies(1, &big[0]), 1);  // "1=" + 2040 = 2042 characters
    // The ampersand counts as well: "&2=abcd" adds 7 to 2042, while "&2=ab" below adds 5 and just
    // fits.
    EXPECT_EQ(cookies.AddCookies(2, const_cast<char*>("abcd")), 0);  // would be 2049
    EXPECT_EQ(cookies.GetCookiesLength(), 2042u);
    EXPECT_EQ(std::string(cookies.GetCookies()), "1=" + big);
    ASSERT_EQ(cookies.AddCookies(2, const_cast<char*>("ab")), 1);  // exactly 2047
    EXPECT_EQ(cookies.GetCookiesLength(), 2047u);
    // Even an empty value needs the three characters of "&3=", and the text is already full.
    EXPECT_EQ(cookies.AddCookies(3, const_cast<char*>("")), 0);
}

// The cache object's indexed item lookup: many fields stored, replaced, copied and cleared
// give the values and the storing order a linear search gives, also when the index could not
// be built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KzCache.h"
#include "util/Alloc.h"

namespace {

namespace alloc_fault = rovodivur::alloc_fault;

std::string ValueOf(const CKzCache& cache, unsigned short id) {
    unsigned char buf[64];
    unsigned short len = 0;
    if (!cache.GetCacheItemAsBinary(id, sizeof buf, buf, &len)) return "<absent>";
    return std::string(reinterpret_cast<char*>(buf), len);
}

std::vector<unsigned short> Order(const CKzCache& cache) {
    std::vector<unsigned short> ids;
    for (__POSITION* pos = cache.GetFirstCachePosition(); pos;)
        ids.push_back(cache.GetNextCache(pos));
    return ids;
}

// Fields 1000, 1003, ... stored, then every third of them stored again with another value.
void Fill(CKzCache& cache, std::vector<unsigned short>& order) {
    for (int i = 0; i < 300; ++i) {
        const unsigned short id = static_cast<unsigned short>(1000 + 3 * i);
        std::string v = "v" + std::to_string(id);
        ASSERT_EQ(1, cache.SetCacheItemAsBinary(id, reinterpret_cast<unsigned char*>(&v[0]),
                                                static_cast<unsigned short>(v.size())));
        order.push_back(id);
    }
    for (int i = 0; i < 300; i += 3) {
        const unsigned short id = static_cast<unsigned short>(1000 + 3 * i);
        std::string v = "again" + std::to_string(id);
        ASSERT_EQ(1, cache.SetCacheItemAsBinary(id, reinterpret_cast<unsigned char*>(&v[0]),
                                                static_cast<unsigned short>(v.size())));
    }
}

void ExpectContent(const CKzCache& cache, const std::vector<unsigned short>& order) {
    EXPECT_EQ(order, Order(cache));
    for (int i = 0; i < 300; ++i) {
        const unsigned short id = static_cast<unsigned short>(1000 + 3 * i);
        EXPECT_EQ((i % 3 ? "v" : "again") + std::to_string(id), ValueOf(cache, id));
        EXPECT_EQ("<absent>", ValueOf(cache, static_cast<unsigned short>(id + 1)));
    }
}

TEST(KzCacheIndex, ManyFieldsStoredReplacedAndCopied) {
    CKzCache cache;
    std::vector<unsigned short> order;
    Fill(cache, order);
    ExpectContent(cache, order);
    CKzCache copy(cache);
    ExpectContent(copy, order);
    CKzCache assigned;
    std::vector<unsigned short> ignored;
    Fill(assigned, ignored);
    assigned = cache;
    ExpectContent(assigned, order);
    cache = CKzCache();
    EXPECT_EQ("<absent>", ValueOf(cache, 1000));
    EXPECT_TRUE(Order(cache).empty());
    ExpectContent(copy, order);
}

TEST(KzCacheIndex, AnIndexThatCannotBeBuiltFallsBackToTheLinearSearch) {
    for (long n = 0;; ++n) {
        CKzCache cache;
        std::vector<unsigned short> order;
        alloc_fault::FailAfter(n, true);
        alloc_fault::IncludeOptional(true);  // the indexes' memory fails too
        bool all = true;
        for (int i = 0; i < 100 && all; ++i) {
            unsigned char v = static_cast<unsigned char>(i);
            all = cache.SetCacheItemAsBinary(static_cast<unsigned short>(i + 1), &v, 1) == 1;
            if (all) order.push_back(static_cast<unsigned short>(i + 1));
        }
        const bool triggered = alloc_fault::Triggered();
        alloc_fault::Disarm();
        EXPECT_EQ(order, Order(cache));
        for (unsigned short id : order) {
            unsigned char v = 0;
            unsigned short len = 0;
            ASSERT_EQ(1, cache.GetCacheItemAsBinary(id, 1, &v, &len));
            EXPECT_EQ(id - 1, v);
        }
        if (!triggered) break;
        ASSERT_LT(n, 400);
    }
}

}  // namespace

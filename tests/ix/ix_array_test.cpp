// CIXArray: the two growth rules to the element, failed allocations, deep copies.
#include <gtest/gtest.h>

#include <vector>

#include "ROVodiVur.h"
#include "util/Alloc.h"

namespace {

using rovodivur::alloc_fault::Disarm;
using rovodivur::alloc_fault::FailAfter;

// Turns the injected failure off when the scope ends, even when an ASSERT returns early, so an
// armed failure cannot reach the next test.
struct FaultGuard {
    ~FaultGuard() { Disarm(); }
};

}  // namespace

TEST(IXArray, NewArrayIsEmptyAndZeroKeepsTheGrowStep) {
    CIXArray<unsigned short> a(7);
    EXPECT_EQ(0, a.GetCount());
    EXPECT_EQ(0, a.GetAllocCount());
    EXPECT_EQ(nullptr, a.GetData());
    a.Zero();
    EXPECT_EQ(7, a.m_lGrowBy);
    unsigned short w = 1;
    ASSERT_EQ(1, a.Append(w));
    EXPECT_EQ(8, a.GetAllocCount());  // 2 * 0 + 1 + 7
    // Zero drops the block and the count but not the grow step, so the append that follows
    // computes the same capacity of 8 again.
    a.Zero();
    EXPECT_EQ(0, a.GetCount());
    EXPECT_EQ(nullptr, a.GetData());
    ASSERT_EQ(1, a.Append(w));
    EXPECT_EQ(8, a.GetAllocCount());
}

TEST(IXArray, AppendKeepsCapacityAboveTwiceTheCount) {
    CIXArray<unsigned short> a;
    std::vector<long> enlargedAt, capacities;
    for (long i = 1; i <= 260; ++i) {
        long before = a.GetAllocCount();
        unsigned short w = static_cast<unsigned short>(i);
        ASSERT_EQ(1, a.Append(w));
        if (a.GetAllocCount() != before) {
            enlargedAt.push_back(i);
            capacities.push_back(a.GetAllocCount());
        }
    }
    // With the default step of 128, Append enlarges once the capacity is no longer above 2 * count
    // + 1. At item 65 the count is 64 and 2 * 64 + 1 = 129 meets the capacity 129, so it becomes
    // 129 + 128 = 257.
    EXPECT_EQ((std::vector<long>{1, 65, 129, 193, 257}), enlargedAt);
    EXPECT_EQ((std::vector<long>{129, 257, 385, 513, 641}), capacities);
    EXPECT_EQ(260, a.GetCount());
    for (long i = 0; i < 260; ++i) ASSERT_EQ(i + 1, a[i]);
}

TEST(IXArray, GrowStepZeroEnlargesOnEveryAppend) {
    CIXArray<unsigned short> a(0);
    unsigned short w = 0;
    for (long i = 0; i < 5; ++i) {
        ASSERT_EQ(1, a.Append(w));
        // Append i leaves 2 * i + 1 elements of room, while append i + 1 wants more than 2 * i +
        // 3, so with no step added no append finds enough.
        EXPECT_EQ(2 * i + 1, a.GetAllocCount());
    }
}

// An array of count 10 with a chosen capacity and grow step 128.
CIXArray<unsigned short> ArrayWithCapacity(long lCapacity) {
    // The step has to be 0 while Expand runs, as a step of 128 would make the capacity lCapacity +
    // 128. It is raised only afterwards, for the calls under test.
    CIXArray<unsigned short> a(0);
    a.Expand(lCapacity);  // grow step 0: exactly the need
    a.SetCount(10);
    a.m_lGrowBy = 128;
    return a;
}

TEST(IXArray, ExpandEnlargesUnlessCapacityIsStrictlyAboveTheNeed) {
    // Ten items and five more make a need of 15. A capacity of 15 only equals it and grows, while
    // 16 is strictly above it and the block stays in place.
    CIXArray<unsigned short> a = ArrayWithCapacity(15);
    ASSERT_EQ(15, a.GetAllocCount());
    ASSERT_EQ(1, a.Expand(5));
    EXPECT_EQ(10 + 5 + 128, a.GetAllocCount());
    EXPECT_EQ(10, a.GetCount());

    CIXArray<unsigned short> b = ArrayWithCapacity(16);
    unsigned short* pBefore = b.GetData();
    ASSERT_EQ(1, b.Expand(5));
    EXPECT_EQ(16, b.GetAllocCount());
    EXPECT_EQ(pBefore, b.GetData());

    CIXArray<unsigned short> c;
    ASSERT_EQ(1, c.Expand(-3));  // a need below the capacity: nothing to do
    EXPECT_EQ(0, c.GetAllocCount());
    ASSERT_EQ(1, c.Expand(0));  // capacity 0 is not above the need 0
    EXPECT_EQ(128, c.GetAllocCount());
}

TEST(IXArray, AppendEmptyReturnsTheNewLastElement) {
    CIXArray<tagFIELDINFO> a(32);
    tagFIELDINFO* p = a.AppendEmpty();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, a.GetCount());
    EXPECT_EQ(&a[0], p);
    EXPECT_EQ(33, a.GetAllocCount());
    p = a.AppendEmpty();
    EXPECT_EQ(&a[a.GetCount() - 1], p);
}

TEST(IXArray, AppendOfOwnElementSurvivesTheEnlargement) {
    CIXArray<unsigned short> a(0);
    unsigned short w = 4711;
    ASSERT_EQ(1, a.Append(w));  // capacity 1: the next append moves the storage
    // The argument refers into the very block that this call replaces, so its value must be taken
    // before the old block is released.
    ASSERT_EQ(1, a.Append(a[0]));
    EXPECT_EQ(4711, a[1]);
}

TEST(IXArray, FailedAllocationLeavesTheArrayAsItWas) {
    FaultGuard guard;
    CIXArray<tagIXREMAPSTRUCT> a(0);
    tagIXREMAPSTRUCT rule = {};
    ASSERT_EQ(1, a.Append(rule));
    tagIXREMAPSTRUCT* pData = a.GetData();

    // One item fills the block of one and the step is 0, so each of the three calls below must
    // allocate, and reports the failure in its own way: 0 or a null pointer.
    FailAfter(0);
    EXPECT_EQ(0, a.Append(rule));
    EXPECT_EQ(nullptr, a.AppendEmpty());
    EXPECT_EQ(0, a.Expand(10));
    Disarm();
    EXPECT_EQ(1, a.GetCount());
    EXPECT_EQ(1, a.GetAllocCount());
    EXPECT_EQ(pData, a.GetData());
}

TEST(IXArray, CopiesOwnTheirStorage) {
    CIXArray<tagIXSTRUCTRELOC> a;
    tagIXSTRUCTRELOC r = {nullptr};
    a.Append(r);
    a.Append(r);
    CIXArray<tagIXSTRUCTRELOC> b(a);
    EXPECT_EQ(2, b.GetCount());
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(128, b.m_lGrowBy);

    CIXArray<tagIXSTRUCTRELOC> c(5);
    c = a;
    EXPECT_EQ(2, c.GetCount());
    EXPECT_EQ(5, c.m_lGrowBy);  // the grow step stays the target's
    EXPECT_NE(a.GetData(), c.GetData());
    c = c;
    EXPECT_EQ(2, c.GetCount());

    FaultGuard guard;
    CIXArray<tagIXSTRUCTRELOC> d;
    d.Append(r);
    tagIXSTRUCTRELOC* pOld = d.GetData();
    // The first append gave d room for 129 elements, enough for the two of a. The assignment fails
    // all the same, so it takes a new block instead of reusing the old one.
    FailAfter(0);
    d = a;
    Disarm();
    EXPECT_EQ(1, d.GetCount());  // the failed copy left the target as it was
    EXPECT_EQ(pOld, d.GetData());
}

// The fault-injection loop of the allocation-failure cases. An operation runs on a fresh
// fixture with the allocation switch armed at k = 0, 1, 2, ...: first with every allocation
// from the k-th on failing, then with only the k-th failing. After each run in which a failure
// was injected the case checks the documented failure result and the state the operation
// promises; the loop stops at the first k where the operation ran without an injected failure,
// and the case then checks the complete result. Leaks and invalid accesses of the failure paths
// are caught by the sanitizer build, which runs every case in its own process.
#ifndef ROVODIVUR_TESTS_SUPPORT_FAULTLOOP_H
#define ROVODIVUR_TESTS_SUPPORT_FAULTLOOP_H

#include <gtest/gtest.h>

#include <ostream>

#include "util/Alloc.h"

namespace alloc_test {

// One injected failure: nAllowed allocations succeeded before it; bOnce: only that one
// allocation failed (the later ones succeeded again).
struct Injection {
    long nAllowed;
    bool bOnce;
};

inline std::ostream& operator<<(std::ostream& os, const Injection& i) {
    return os << (i.bOnce ? "only allocation " : "every allocation from ") << i.nAllowed
              << " failing";
}

// No operation on the fault cases' small fixtures comes near this many allocations.
constexpr long kMaxAllocations = 20000;

// Runs the loop. Fixture is default-constructible and built (unarmed) for every run; run(f)
// performs the operation and returns its result; failed(f, result, injection) checks a run
// with an injected failure, completed(f, result) the run without one. Returns the number of
// allocations the operation makes (-1 when it never completed).
template <class Fixture, class Run, class Failed, class Completed>
long ForEachInjectedFailure(Run run, Failed failed, Completed completed) {
    long nAllocations = -1;
    for (bool bOnce : {false, true}) {
        for (long k = 0;; ++k) {
            if (k > kMaxAllocations) {
                ADD_FAILURE() << "the operation never completed";
                return -1;
            }
            const Injection injection{k, bOnce};
            SCOPED_TRACE(::testing::Message() << injection);
            Fixture f;
            rovodivur::alloc_fault::FailAfter(k, bOnce);
            auto result = run(f);
            const bool bInjected = rovodivur::alloc_fault::Triggered();
            rovodivur::alloc_fault::Disarm();
            if (!bInjected) {
                completed(f, result);
                if (nAllocations >= 0) {
                    EXPECT_EQ(nAllocations, k) << "both modes see one count";
                }
                nAllocations = k;
                break;
            }
            failed(f, result, injection);
        }
    }
    return nAllocations;
}

// Disarms the switch when a case ends early.
struct DisarmOnExit {
    DisarmOnExit() = default;
    DisarmOnExit(const DisarmOnExit&) = delete;
    DisarmOnExit& operator=(const DisarmOnExit&) = delete;
    ~DisarmOnExit() { rovodivur::alloc_fault::Disarm(); }
};

}  // namespace alloc_test

#endif  // ROVODIVUR_TESTS_SUPPORT_FAULTLOOP_H

/*
 * Wraps the C heap so that a test can make a chosen allocation fail. Allocating calls ask
 * ShouldFail first, the optional one only once it has been included; while disarmed the answer is
 * an immediate no, otherwise InjectFailure counts the call and decides. A refused call returns
 * null before the heap is touched. FailAfter starts a run and Disarm ends it.
 */
#include "util/Alloc.h"

#include <atomic>
#include <cstdlib>

namespace rovodivur {

namespace {
// Only tests arm the switch; relaxed atomics keep concurrent readers of a complete dictionary
// free of data races without ordering costs.
std::atomic<bool> g_armed{false};
std::atomic<long> g_allowed{0};
std::atomic<long> g_count{0};
std::atomic<bool> g_once{false};
std::atomic<bool> g_triggered{false};
std::atomic<bool> g_includeOptional{false};

// fetch_add yields the count before this call, so after FailAfter(2) the calls numbered 0 and 1
// succeed and number 2 is the first to fail.
bool InjectFailure() {
    long n = g_count.fetch_add(1, std::memory_order_relaxed);
    if (n < g_allowed.load(std::memory_order_relaxed)) return false;
    if (g_once.load(std::memory_order_relaxed) && g_triggered.load(std::memory_order_relaxed))
        return false;
    g_triggered.store(true, std::memory_order_relaxed);
    return true;
}

inline bool ShouldFail() {
    if (__builtin_expect(!g_armed.load(std::memory_order_relaxed), 1)) return false;
    return InjectFailure();
}
}  // namespace

void* RvMalloc(std::size_t n) {
    if (ShouldFail()) return nullptr;
    return std::malloc(n ? n : 1);
}

void* RvCalloc(std::size_t count, std::size_t size) {
    if (ShouldFail()) return nullptr;
    if (count == 0 || size == 0) return std::calloc(1, 1);
    return std::calloc(count, size);
}

void* RvRealloc(void* p, std::size_t n) {
    // Refused before realloc runs, so the caller still owns p. Size 0 becomes 1 below because
    // realloc with size 0 may free the block.
    if (ShouldFail()) return nullptr;
    return std::realloc(p, n ? n : 1);
}

void* RvMallocOptional(std::size_t n) {
    if (g_includeOptional.load(std::memory_order_relaxed) && ShouldFail()) return nullptr;
    return std::malloc(n ? n : 1);
}

void RvFree(void* p) {
    std::free(p);
}

namespace alloc_fault {
void FailAfter(long n, bool once) {
    g_allowed.store(n, std::memory_order_relaxed);
    g_once.store(once, std::memory_order_relaxed);
    g_count.store(0, std::memory_order_relaxed);
    g_triggered.store(false, std::memory_order_relaxed);
    g_armed.store(true, std::memory_order_relaxed);
}
void Disarm() {
    // The count and the triggered flag are cleared as well, so a test has to read them before
    // disarming.
    g_armed.store(false, std::memory_order_relaxed);
    g_count.store(0, std::memory_order_relaxed);
    g_triggered.store(false, std::memory_order_relaxed);
    g_includeOptional.store(false, std::memory_order_relaxed);
}
void IncludeOptional(bool bInclude) {
    g_includeOptional.store(bInclude, std::memory_order_relaxed);
}
long AllocationCount() {
    return g_count.load(std::memory_order_relaxed);
}
bool Triggered() {
    return g_triggered.load(std::memory_order_relaxed);
}
}  // namespace alloc_fault

}  // namespace rovodivur

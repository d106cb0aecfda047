// The library's one allocation module. Every heap allocation of the library goes through
// these functions (no bare malloc, new or allocating standard container in library code), so
// that a failed allocation can be injected at any site under test.
//
// The fault switch is always compiled in; when disarmed it costs one predictable branch.
#ifndef ROVODIVUR_UTIL_ALLOC_H
#define ROVODIVUR_UTIL_ALLOC_H

#include <cstddef>
#include <new>
#include <utility>

namespace rovodivur {

// malloc/realloc/free semantics; RvMalloc(0) returns a unique non-null block. A failed call
// returns null and (for RvRealloc) leaves the old block untouched.
void* RvMalloc(std::size_t n);
void* RvCalloc(std::size_t count, std::size_t size);
void* RvRealloc(void* p, std::size_t n);
void RvFree(void* p);

// Typed helpers: arrays of trivially constructible records and single objects.
template <class T>
T* RvAllocArray(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
    return static_cast<T*>(RvMalloc(count * sizeof(T)));
}

template <class T, class... Args>
T* RvNew(Args&&... args) {
    void* p = RvMalloc(sizeof(T));
    if (!p) return nullptr;
    return new (p) T(std::forward<Args>(args)...);
}

template <class T>
void RvDelete(T* p) {
    if (!p) return;
    p->~T();
    RvFree(p);
}

// Memory a caller can do without, such as a lookup index that only makes lookups faster: null
// on failure like RvMalloc, and the caller then works without it. Fault injection leaves these
// allocations alone (they neither fail nor count) unless alloc_fault::IncludeOptional(true),
// so that a sweep over an operation's allocations sees exactly the ones it must survive, while
// the do-without paths can still be tested.
void* RvMallocOptional(std::size_t n);

template <class T>
T* RvAllocOptionalArray(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
    return static_cast<T*>(RvMallocOptional(count * sizeof(T)));
}

template <class T, class... Args>
T* RvNewOptional(Args&&... args) {
    void* p = RvMallocOptional(sizeof(T));
    if (!p) return nullptr;
    return new (p) T(std::forward<Args>(args)...);
}

// Fault injection, for tests. After FailAfter(n, once), the next n allocations succeed; then
// every allocation fails (once == false) or only the next one (once == true). Disarm() ends
// it. AllocationCount() counts the allocation calls made since FailAfter while armed.
namespace alloc_fault {
void FailAfter(long n, bool once = false);
void Disarm();
long AllocationCount();
bool Triggered();  // true once an injected failure has happened since FailAfter
// Optional allocations take part in the injection too, until Disarm().
void IncludeOptional(bool bInclude);
}  // namespace alloc_fault

}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_ALLOC_H

// Chooses the kernel's versions: the build's baseline from the start, the best the processor
// runs from load-time step 1 on. A version set may leave an entry null where it has nothing
// better; the set below it fills the entry.
#include "util/scan/Scan.h"

#include <cstddef>

namespace rovodivur {
namespace scan {

namespace {

#if !defined(ROVODIVUR_SCALAR_KERNEL) && defined(__SSE2__)
#define ROVODIVUR_SCAN_VECTORS 1
constexpr const Primitives& kBaseline = sse2::kPrimitives;
#else
constexpr const Primitives& kBaseline = scalar::kPrimitives;
#endif

#if defined(ROVODIVUR_SCAN_VECTORS)
bool RunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

template <class T>
void Fill(T& entry, T below) {
    if (!entry) entry = below;
}

// over with its null entries taken from below.
Primitives Over(const Primitives& below, Primitives over) {
    Fill(over.findEither, below.findEither);
    Fill(over.findSeparator, below.findSeparator);
    Fill(over.findValueEnd, below.findValueEnd);
    Fill(over.escapeFreeLength, below.escapeFreeLength);
    Fill(over.escapeCopy, below.escapeCopy);
    Fill(over.unescapeCopy, below.unescapeCopy);
    Fill(over.isAscii, below.isAscii);
    Fill(over.base64Run, below.base64Run);
    return over;
}
#endif

// The complete sets this processor runs, lowest first. Trivial, so that the zero-filled
// object below is set by SelectScanVersions alone, whatever the order of static initialisers.
struct Versions {
    Primitives set[3];
    std::size_t count;
};

Versions Runnable() {
    Versions v{};
    v.set[v.count++] = scalar::kPrimitives;
#if defined(ROVODIVUR_SCAN_VECTORS)
    v.set[v.count++] = sse2::kPrimitives;
    if (RunsAvx2()) {
        v.set[v.count] = Over(v.set[v.count - 1], avx2::kPrimitives);
        ++v.count;
    }
#endif
    return v;
}

Versions g_runnable;

}  // namespace

const Primitives* g_chosen = &kBaseline;

void SelectScanVersions() {
    g_runnable = Runnable();
    g_chosen = &g_runnable.set[g_runnable.count - 1];
}

std::size_t RunnableVersions(const Primitives* out[], std::size_t room) {
    std::size_t n = 0;
    for (; n < g_runnable.count && n < room; ++n) out[n] = &g_runnable.set[n];
    return n;
}

}  // namespace scan
}  // namespace rovodivur

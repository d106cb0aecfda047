// The field key of the benchmarks that encrypt: the library has no key of its own, so each
// of them sets this one before it measures.
#ifndef ROVODIVUR_BENCH_FIELD_KEY_H
#define ROVODIVUR_BENCH_FIELD_KEY_H

#include "ROVodiVurFrame.h"

// "ROVodiVur bench."
constexpr unsigned char kBenchFieldKey[16] = {'R', 'O', 'V', 'o', 'd', 'i', 'V', 'u',
                                              'r', ' ', 'b', 'e', 'n', 'c', 'h', '.'};

inline bool UseBenchFieldKey() {
    return ROVodiVurSetFieldKey(kBenchFieldKey, sizeof kBenchFieldKey) == 1;
}

#endif  // ROVODIVUR_BENCH_FIELD_KEY_H

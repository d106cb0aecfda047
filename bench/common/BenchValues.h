// Field values shared by the message benchmarks: 64 values of 8 to 16 bytes, none needing an
// escape, so that both message generations are measured on the same text.
#ifndef ROVODIVUR_BENCH_VALUES_H
#define ROVODIVUR_BENCH_VALUES_H

#include <string>
#include <vector>

inline const std::vector<std::string>& BenchFieldValues() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 64; ++i)
            v.push_back(std::string(8 + i % 9, static_cast<char>('a' + i % 26)));
        return v;
    }();
    return values;
}

#endif  // ROVODIVUR_BENCH_VALUES_H

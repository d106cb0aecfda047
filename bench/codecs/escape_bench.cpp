// Escape codec against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "codecs/Escape.h"

namespace {

// Printable text; `escapablePercent` of the bytes need an escape ('|', '\\', control bytes).
std::vector<char> Text(std::size_t n, int escapablePercent) {
    const char kEscapable[] = {'|', '\\', '\0', '\r', '\n', '\t'};
    std::mt19937 rng(7);
    std::vector<char> text(n);
    for (char& c : text) {
        c = static_cast<int>(rng() % 100) < escapablePercent
                ? kEscapable[rng() % sizeof(kEscapable)]
                : static_cast<char>('A' + rng() % 26);
    }
    return text;
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<char> src = Text(state.range(0), 0);
    std::vector<char> dst(src.size() + 1);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EscapeEncode(benchmark::State& state) {
    const std::vector<char> src = Text(state.range(0), static_cast<int>(state.range(1)));
    std::vector<char> dst(2 * src.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rovodivur::EscapeEncode(src.data(), src.size(), dst.data(),
                                                         static_cast<int>(dst.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EscapeDecode(benchmark::State& state) {
    const std::vector<char> raw = Text(state.range(0), static_cast<int>(state.range(1)));
    std::vector<char> escaped(2 * raw.size() + 1);
    const int len = rovodivur::EscapeEncode(raw.data(), raw.size(), escaped.data(),
                                            static_cast<int>(escaped.size()));
    std::vector<char> dst(raw.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rovodivur::EscapeDecode(escaped.data(), len, dst.data(), static_cast<int>(dst.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(4096);
// Arguments: text length, percentage of escapable bytes.
BENCHMARK(BM_EscapeEncode)->Args({4096, 0})->Args({4096, 10});
BENCHMARK(BM_EscapeDecode)->Args({4096, 0})->Args({4096, 10});

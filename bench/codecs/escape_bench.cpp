// Escape codec against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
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

// Source and destination 64-byte aligned, far apart: the layout where memcpy is fastest
// (a destination misaligned against its source can make it several times slower), so the
// baseline is the strict one. The same layout serves the codecs.
struct Buffers {
    Buffers(const std::vector<char>& text, std::size_t dstSize)
        : storage(text.size() + dstSize + 3 * kAlign) {
        const auto base = reinterpret_cast<std::uintptr_t>(storage.data());
        src = reinterpret_cast<char*>((base + kAlign - 1) / kAlign * kAlign);
        dst = src + (text.size() + kAlign) / kAlign * kAlign + kAlign;
        std::memcpy(src, text.data(), text.size());
    }
    static constexpr std::size_t kAlign = 64;
    std::vector<char> storage;
    char* src;
    char* dst;
};

void BM_Memcpy(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    Buffers b(Text(n, 0), n);
    for (auto _ : state) {
        std::memcpy(b.dst, b.src, n);
        benchmark::DoNotOptimize(b.dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EscapeEncode(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    Buffers b(Text(n, static_cast<int>(state.range(1))), 2 * n + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rovodivur::EscapeEncode(b.src, n, b.dst, static_cast<int>(2 * n + 1)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EscapeDecode(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::vector<char> raw = Text(n, static_cast<int>(state.range(1)));
    std::vector<char> escaped(2 * n + 1);
    escaped.resize(static_cast<std::size_t>(rovodivur::EscapeEncode(
        raw.data(), raw.size(), escaped.data(), static_cast<int>(escaped.size()))));
    Buffers b(escaped, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rovodivur::EscapeDecode(b.src, static_cast<int>(escaped.size()),
                                                         b.dst, static_cast<int>(n)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(4096);
// Arguments: text length, percentage of escapable bytes.
BENCHMARK(BM_EscapeEncode)->Args({4096, 0})->Args({4096, 10});
BENCHMARK(BM_EscapeDecode)->Args({4096, 0})->Args({4096, 10});

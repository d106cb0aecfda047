// Base64 against OpenSSL's EVP_EncodeBlock / EVP_DecodeBlock.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <random>
#include <vector>

#include "codecs/Base64.h"

namespace {

// The generator starts from a fixed seed, so each call with the same n returns the same bytes and
// both libraries are measured on equal input. The cast keeps the low 8 bits of each 32-bit output.
std::vector<unsigned char> RandomBytes(std::size_t n) {
    std::mt19937 rng(11);
    std::vector<unsigned char> v(n);
    for (auto& b : v) b = static_cast<unsigned char>(rng());
    return v;
}

std::vector<char> Encoded(const std::vector<unsigned char>& bytes) {
    // Padded Base64 needs 4 characters for each started group of 3 bytes, while bytes.size() / 3
    // counts just the full groups. For 4096 bytes that is 1365 * 4 + 8 = 5468, against the 1366 *
    // 4 = 5464 needed.
    std::vector<char> text(bytes.size() / 3 * 4 + 8);
    text.resize(static_cast<std::size_t>(rovodivur::Base64Encode(
        bytes.data(), bytes.size(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void BM_Base64Encode(benchmark::State& state) {
    const auto src = RandomBytes(state.range(0));
    std::vector<char> dst(src.size() / 3 * 4 + 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rovodivur::Base64Encode(src.data(), src.size(), dst.data(),
                                                         static_cast<int>(dst.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EvpEncodeBlock(benchmark::State& state) {
    const auto src = RandomBytes(state.range(0));
    // EVP_EncodeBlock also writes a terminating NUL, so 4096 bytes need 5465 places here; the 8
    // spare bytes cover both the last group and the NUL.
    std::vector<unsigned char> dst(src.size() / 3 * 4 + 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EVP_EncodeBlock(dst.data(), src.data(), static_cast<int>(src.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Base64Decode(benchmark::State& state) {
    const auto text = Encoded(RandomBytes(state.range(0)));
    // Decoding gives at most 3 bytes for 4 characters, so the text length is ample.
    // EVP_DecodeBlock counts padding as zero bytes: 5464 characters yield 4098, not 4096.
    std::vector<unsigned char> dst(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rovodivur::Base64Decode(text.data(), static_cast<int>(text.size()),
                                                         dst.data(), static_cast<int>(dst.size())));
        benchmark::ClobberMemory();
    }
    // Counts the binary bytes, not the longer text, which keeps the decode rate comparable with
    // the encode rate.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EvpDecodeBlock(benchmark::State& state) {
    const auto text = Encoded(RandomBytes(state.range(0)));
    std::vector<unsigned char> dst(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            EVP_DecodeBlock(dst.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Argument: number of binary bytes (encoded or decoded).
BENCHMARK(BM_Base64Encode)->Arg(4096)->Arg(65536);
BENCHMARK(BM_EvpEncodeBlock)->Arg(4096)->Arg(65536);
BENCHMARK(BM_Base64Decode)->Arg(4096)->Arg(65536);
BENCHMARK(BM_EvpDecodeBlock)->Arg(4096)->Arg(65536);

// Blowfish ECB against OpenSSL's BF_ecb_encrypt over the same blocks.
#include <benchmark/benchmark.h>

#define OPENSSL_SUPPRESS_DEPRECATED  // the low-level BF_* calls are the baseline
#include <openssl/blowfish.h>

#include <vector>

#include "codecs/BlowFish.h"

namespace {

const unsigned char kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};

void BM_BlowFish(benchmark::State& state) {
    // The key is set up before the timed loop, so the figures cover the block work alone and not
    // the key schedule.
    const rovodivur::CBlowFish bf(kKey, sizeof(kKey));
    std::vector<unsigned char> buf(state.range(0), 0x5A);
    const bool decrypt = state.range(1) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decrypt ? bf.Decrypt(buf.data(), buf.size())
                                         : bf.Encrypt(buf.data(), buf.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_BF_ecb_encrypt(benchmark::State& state) {
    BF_KEY key;
    BF_set_key(&key, sizeof(kKey), kKey);
    std::vector<unsigned char> buf(state.range(0), 0x5A);
    // The second benchmark argument picks the direction: 0 encrypts, any other value decrypts.
    const int mode = state.range(1) != 0 ? BF_DECRYPT : BF_ENCRYPT;
    for (auto _ : state) {
        // BF_ecb_encrypt handles one 8-byte block a call, so the length must be a multiple of 8;
        // 4096 bytes make 512 calls.
        for (std::size_t i = 0; i < buf.size(); i += 8) {
            // Input and output are the same block, so each iteration works on the result of the
            // one before and the 0x5A fill is seen just once.
            BF_ecb_encrypt(buf.data() + i, buf.data() + i, &key, mode);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Arguments: buffer length, 0 encrypt / 1 decrypt.
BENCHMARK(BM_BlowFish)->Args({4096, 0})->Args({4096, 1});
BENCHMARK(BM_BF_ecb_encrypt)->Args({4096, 0})->Args({4096, 1});

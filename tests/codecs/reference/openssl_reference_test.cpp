// Differential cases against libcrypto, the reference implementation of Base64 and
// Blowfish. They are built where the host's libcrypto is at hand (not in the cross-builds,
// which build no other library).
#include <gtest/gtest.h>

#define OPENSSL_SUPPRESS_DEPRECATED  // the low-level BF_* calls serve as the reference here
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "GuardedCall.h"
#include "codecs/Base64.h"
#include "codecs/BlowFish.h"

namespace {

using rovodivur::Base64Decode;
using rovodivur::Base64Encode;
using rovodivur::CBlowFish;
using Bytes = std::vector<unsigned char>;

CodecResult Encode(const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        return Base64Encode(src.data(), src.size(), dst, n);
    });
}

// The size is passed through as the exact room for the decoded bytes, so one byte written after
// them hits the guard.
CodecResult Decode(const std::string& src, int size) {
    return GuardedCall(size, [&](char* dst, int n) {
        return Base64Decode(src.data(), static_cast<int>(src.size()), dst, n);
    });
}

// OpenSSL reads the halves big-endian: reversing each half maps one byte order to the other.
Bytes OpenSslEcb(const Bytes& key, const Bytes& data, int mode) {
    BF_KEY bf;
    BF_set_key(&bf, static_cast<int>(key.size()), key.data());
    Bytes out(data.size());
    // Works in whole blocks of 8 bytes, so the length of data must be a multiple of 8; a shorter
    // tail would be read past its end.
    for (std::size_t b = 0; b < data.size(); b += 8) {
        unsigned char in[8], res[8];
        // i & 4 picks the half and 3 - (i & 3) mirrors the place in it: i = 0, 1, 2, 3 take bytes
        // 3, 2, 1, 0 and i = 4 takes byte 7. The mapping is its own inverse, so the same index
        // puts the result back below.
        for (int i = 0; i < 8; ++i) in[i] = data[b + (i & 4) + 3 - (i & 3)];
        BF_ecb_encrypt(in, res, &bf, mode);
        for (int i = 0; i < 8; ++i) out[b + (i & 4) + 3 - (i & 3)] = res[i];
    }
    return out;
}

// Encrypt works in place; taking data by value leaves the caller's plaintext intact for the later
// comparison.
Bytes Encrypted(const CBlowFish& bf, Bytes data) {
    EXPECT_EQ(bf.Encrypt(data.data(), data.size()), 1);
    return data;
}

}  // namespace

TEST(Base64, MatchesOpenSslOnRandomData) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        // The first 200 rounds draw lengths of 0 to 199, the last 100 lengths of 0 to 2999. The
        // fixed seed repeats the same cases on every run.
        const std::size_t len = rng() % (round < 200 ? 200 : 3000);
        std::string src(len, '\0');
        for (char& c : src) c = static_cast<char>(rng());
        // EVP_EncodeBlock writes 4 characters for each group of 3 bytes begun, and a NUL: for len
        // = 4 that is 9 bytes, and 12 are allocated.
        std::vector<unsigned char> ref(len / 3 * 4 + 8);
        const int refLen = EVP_EncodeBlock(
            ref.data(), reinterpret_cast<const unsigned char*>(src.data()), static_cast<int>(len));
        const std::string expected(reinterpret_cast<const char*>(ref.data()),
                                   static_cast<std::size_t>(refLen));
        ASSERT_EQ(Encode(src, refLen + 1).bytes, expected);
        ASSERT_EQ(Decode(expected, static_cast<int>(len)).bytes, src);
    }
}

TEST(BlowFish, MatchesOpenSslOnRandomKeysAndBlocks) {
    std::mt19937 rng(20261222);
    for (int round = 0; round < 200; ++round) {
        // Key lengths run from 1 to 72 bytes, the 18 subkeys of 4 bytes that a Blowfish key can
        // reach. The data has 0 to 39 blocks, and both calls must return 1 for empty data too.
        Bytes key(1 + rng() % 72);
        for (auto& b : key) b = static_cast<unsigned char>(rng());
        Bytes data(8 * (rng() % 40));
        for (auto& b : data) b = static_cast<unsigned char>(rng());
        const CBlowFish bf(key.data(), static_cast<unsigned short>(key.size()));
        const Bytes cipher = Encrypted(bf, data);
        ASSERT_EQ(cipher, OpenSslEcb(key, data, BF_ENCRYPT)) << "key length " << key.size();
        // Decryption is checked by the round trip alone, which suffices because the ciphertext has
        // just been matched with OpenSSL's.
        Bytes back = cipher;
        ASSERT_EQ(bf.Decrypt(back.data(), back.size()), 1);
        ASSERT_EQ(back, data);
    }
}

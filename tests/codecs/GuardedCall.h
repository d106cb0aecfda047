// Runs a codec into a destination of exactly `size` bytes followed by a guard, checks that
// nothing was written past the size, and returns the result with the bytes it reports.
#ifndef ROVODIVUR_TESTS_CODECS_GUARDEDCALL_H
#define ROVODIVUR_TESTS_CODECS_GUARDEDCALL_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CodecResult {
    int result;
    std::string bytes;
};

// fn(char* dst, int size) returns the codec's result (a length, or -1).
template <class Fn>
CodecResult GuardedCall(int size, Fn fn) {
    constexpr char kGuard = '#';
    std::vector<char> buf(static_cast<std::size_t>(size < 0 ? 0 : size) + 16, kGuard);
    const int r = fn(buf.data(), size);
    for (std::size_t i = static_cast<std::size_t>(size < 0 ? 0 : size); i < buf.size(); ++i) {
        EXPECT_EQ(buf[i], kGuard) << "write past the destination at " << i;
    }
    return {r, r >= 0 ? std::string(buf.data(), static_cast<std::size_t>(r)) : std::string()};
}

#endif  // ROVODIVUR_TESTS_CODECS_GUARDEDCALL_H

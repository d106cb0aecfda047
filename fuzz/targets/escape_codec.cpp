// The escape and 4X codecs: decoding any text into destinations of any size stays inside
// them, in place or not, and every byte string survives encode then decode.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "codecs/Escape.h"

using namespace rovodivur;
using rovodivur_fuzz::SameBytes;

namespace {

void CheckEscapeDecode(const std::vector<char>& text, int nDstSize) {
    const int nLen = static_cast<int>(text.size());
    std::vector<unsigned char> out(static_cast<std::size_t>(nDstSize));
    const int r = EscapeDecode(text.data(), nLen, out.data(), nDstSize);
    FUZZ_CHECK(r >= -1 && r <= nDstSize);
    // In place gives the same result: the output never overtakes the input.
    std::vector<char> inPlace(text);
    const int rInPlace = EscapeDecode(inPlace.data(), nLen, inPlace.data(), nLen);
    std::vector<unsigned char> full(text.size() + 1);
    const int rFull = EscapeDecode(text.data(), nLen, full.data(), nLen);
    FUZZ_CHECK(rInPlace == rFull);
    if (rFull >= 0) {
        FUZZ_CHECK(SameBytes(inPlace.data(), full.data(), static_cast<std::size_t>(rFull)));
        // A smaller destination either holds the whole result or fails.
        FUZZ_CHECK(r == (rFull <= nDstSize ? rFull : -1));
        if (r > 0) FUZZ_CHECK(SameBytes(out.data(), full.data(), static_cast<std::size_t>(r)));
    }
}

void CheckEscapeRoundTrip(const std::vector<unsigned char>& value, int nSmallSize) {
    const unsigned long n = value.size();
    std::vector<char> escaped(2 * n + 1);
    const int len = EscapeEncode(value.data(), n, escaped.data(), static_cast<int>(escaped.size()));
    FUZZ_CHECK(len >= static_cast<int>(n) && len <= static_cast<int>(2 * n));
    FUZZ_CHECK(escaped[static_cast<std::size_t>(len)] == '\0');
    // What the message texts rely on: no separator, CR, LF or NUL inside an escaped value.
    FUZZ_CHECK(std::memchr(escaped.data(), '|', static_cast<std::size_t>(len)) == nullptr);
    FUZZ_CHECK(std::memchr(escaped.data(), '\r', static_cast<std::size_t>(len)) == nullptr);
    FUZZ_CHECK(std::memchr(escaped.data(), '\n', static_cast<std::size_t>(len)) == nullptr);
    FUZZ_CHECK(std::strlen(escaped.data()) == static_cast<std::size_t>(len));
    std::vector<unsigned char> back(n + 1);
    FUZZ_CHECK(EscapeDecode(escaped.data(), len, back.data(), static_cast<int>(n)) ==
               static_cast<int>(n));
    FUZZ_CHECK(SameBytes(back.data(), value.data(), n));
    // A short destination fails cleanly or holds the whole text and its NUL.
    std::vector<char> small(static_cast<std::size_t>(nSmallSize));
    const int rSmall = EscapeEncode(value.data(), n, small.data(), nSmallSize);
    FUZZ_CHECK(rSmall == (len + 1 <= nSmallSize ? len : -1));
}

void Check4X(const std::vector<char>& text, unsigned short wDstSize) {
    std::vector<char> source(text);
    source.push_back('\0');
    std::vector<char> out(wDstSize ? wDstSize : 1);
    FUZZ_CHECK(Decode4X(source.data(), out.data(), wDstSize) == out.data());
    if (wDstSize) FUZZ_CHECK(std::memchr(out.data(), '\0', wDstSize) != nullptr);
    FUZZ_CHECK(Encode4X(source.data(), out.data(), wDstSize) == out.data());
    if (wDstSize) FUZZ_CHECK(std::strlen(out.data()) < wDstSize);

    // Round trip of the text up to its first NUL, with room for every digit.
    const std::size_t n = std::strlen(source.data());
    if (3 * n + 1 > 0xFFFF) return;
    std::vector<char> digits(3 * n + 1);
    Encode4X(source.data(), digits.data(), static_cast<unsigned short>(digits.size()));
    FUZZ_CHECK(std::strlen(digits.data()) == 3 * n);
    std::vector<char> back(n + 1);
    Decode4X(digits.data(), back.data(), static_cast<unsigned short>(back.size()));
    FUZZ_CHECK(SameBytes(back.data(), source.data(), n + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int nDstSize = input.ConsumeIntegralInRange<int>(0, 64);
    const unsigned short wDstSize = input.ConsumeIntegralInRange<unsigned short>(0, 64);
    const std::vector<unsigned char> rest = input.ConsumeRemainingBytes<unsigned char>();
    const std::vector<char> text(rest.begin(), rest.end());
    CheckEscapeDecode(text, nDstSize);
    CheckEscapeRoundTrip(rest, nDstSize);
    Check4X(text, wDstSize);
    return 0;
}

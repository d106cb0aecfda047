// The Base64 codec: decoding any text into destinations of any size stays inside them, a
// decoded text encodes to a text that decodes to the same bytes, and every byte string
// survives encode then decode.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "codecs/Base64.h"

using namespace rovodivur;
using rovodivur_fuzz::SameBytes;

namespace {

int EncodedLength(std::size_t n) {
    return static_cast<int>(4 * ((n + 2) / 3));
}

void CheckDecode(const std::vector<char>& text, int nDstSize) {
    const int nLen = static_cast<int>(text.size());
    std::vector<unsigned char> out(static_cast<std::size_t>(nDstSize));
    const int r = Base64Decode(text.data(), nLen, out.data(), nDstSize);
    FUZZ_CHECK(r >= -1 && r <= nDstSize);
    // Three bytes per four characters at most, so this destination always suffices.
    std::vector<unsigned char> full(3 * (text.size() / 4) + 3);
    const int rFull = Base64Decode(text.data(), nLen, full.data(), static_cast<int>(full.size()));
    FUZZ_CHECK(rFull >= -1 && rFull <= static_cast<int>(full.size()));
    if (rFull < 0) return;
    FUZZ_CHECK(r == (rFull <= nDstSize ? rFull : -1));
    if (r > 0) FUZZ_CHECK(SameBytes(out.data(), full.data(), static_cast<std::size_t>(r)));
    // The canonical text of the decoded bytes decodes to them again.
    std::vector<char> canonical(static_cast<std::size_t>(EncodedLength(rFull) + 1));
    const int len = Base64Encode(full.data(), static_cast<unsigned long>(rFull), canonical.data(),
                                 static_cast<int>(canonical.size()));
    FUZZ_CHECK(len == EncodedLength(static_cast<std::size_t>(rFull)));
    std::vector<unsigned char> again(static_cast<std::size_t>(rFull) + 1);
    FUZZ_CHECK(Base64Decode(canonical.data(), len, again.data(), rFull) == rFull);
    FUZZ_CHECK(SameBytes(again.data(), full.data(), static_cast<std::size_t>(rFull)));
}

void CheckRoundTrip(const std::vector<unsigned char>& value, int nSmallSize) {
    const std::size_t n = value.size();
    const int expected = EncodedLength(n);
    std::vector<char> text(static_cast<std::size_t>(expected) + 1);
    const int len = Base64Encode(value.data(), n, text.data(), expected + 1);
    FUZZ_CHECK(len == expected);
    FUZZ_CHECK(std::strlen(text.data()) == static_cast<std::size_t>(len));
    std::vector<unsigned char> back(n + 1);
    FUZZ_CHECK(Base64Decode(text.data(), len, back.data(), static_cast<int>(n)) ==
               static_cast<int>(n));
    FUZZ_CHECK(SameBytes(back.data(), value.data(), n));
    std::vector<char> small(static_cast<std::size_t>(nSmallSize));
    const int rSmall = Base64Encode(value.data(), n, small.data(), nSmallSize);
    FUZZ_CHECK(rSmall == (expected + 1 <= nSmallSize ? expected : -1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int nDstSize = input.ConsumeIntegralInRange<int>(0, 64);
    const std::vector<unsigned char> rest = input.ConsumeRemainingBytes<unsigned char>();
    CheckDecode(std::vector<char>(rest.begin(), rest.end()), nDstSize);
    CheckRoundTrip(rest, nDstSize);
    return 0;
}

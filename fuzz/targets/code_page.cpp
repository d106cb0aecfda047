// The GBK/Big5 converters and the in-place field conversion over any bytes, with small,
// exact, negative and in-place destinations: results stay inside the destination, are
// terminated as promised, and in place gives what a separate destination gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "codecs/CodePage.h"

using namespace rovodivur;
using rovodivur_fuzz::SameBytes;

namespace {

void CheckConverter(CodePageConverter convert, const std::vector<char>& text, int nDstSize,
                    bool bTerminated) {
    // The source is an exact block; a NUL-terminated one ends at its first NUL.
    std::vector<char> src(text);
    if (bTerminated) src.push_back('\0');
    const int nSrcLen = bTerminated ? -1 : static_cast<int>(text.size());
    const int nSrcSize =
        bTerminated ? static_cast<int>(std::strlen(src.data())) + 1 : static_cast<int>(text.size());
    const int capacity = nDstSize < 0 ? nSrcSize : nDstSize;
    std::vector<char> dst(static_cast<std::size_t>(capacity > 0 ? capacity : 1), '\x55');
    const int r = convert(src.data(), nSrcLen, dst.data(), nDstSize);
    FUZZ_CHECK(r >= 0 && r <= capacity);
    if (bTerminated && capacity > 0) {
        FUZZ_CHECK(r < capacity && dst[static_cast<std::size_t>(r)] == '\0');
    } else if (r < capacity) {
        FUZZ_CHECK(dst[static_cast<std::size_t>(r)] == '\0');
    }
    // In place, with the source's own size as capacity.
    if (nDstSize >= 0) return;
    std::vector<char> inPlace(src);
    const int rInPlace = convert(inPlace.data(), nSrcLen, inPlace.data(), -1);
    FUZZ_CHECK(rInPlace == r && SameBytes(inPlace.data(), dst.data(), static_cast<std::size_t>(r)));
}

void CheckField(const std::vector<char>& text, int nSize, unsigned int uData, int bToUser) {
    std::vector<char> field(static_cast<std::size_t>(nSize), '\0');
    std::copy_n(text.begin(), text.size() < field.size() ? text.size() : field.size(),
                field.begin());
    const std::vector<char> before(field);
    ConvertFieldCodePage(field.data(), nSize, uData, 936, bToUser);
    if (uData != kBig5CodePage) {
        FUZZ_CHECK(field == before);  // only the 936/950 pair converts
        return;
    }
    FUZZ_CHECK(std::memchr(field.data(), '\0', field.size()) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int nDstSize = input.ConsumeIntegralInRange<int>(-1, 40);
    const int nFieldSize = input.ConsumeIntegralInRange<int>(1, 40);
    const bool bTerminated = input.ConsumeBool();
    const unsigned int uData = input.ConsumeBool() ? kBig5CodePage : kGbkCodePage;
    const int bToUser = input.ConsumeBool() ? 1 : 0;
    const std::vector<char> text = input.ConsumeRemainingBytes<char>();
    for (CodePageConverter convert : {ConvertGBToBig5, ConvertBig5ToGB}) {
        CheckConverter(convert, text, nDstSize, bTerminated);
        CheckConverter(convert, text, -1, bTerminated);
        CheckConverter(convert, text, static_cast<int>(2 * text.size() + 2), bTerminated);
    }
    CheckField(text, nFieldSize, uData, bToUser);
    CheckField(text, 21, uData, bToUser);
    // Texts of 4096 bytes and more take the converters' heap work areas.
    if (!text.empty() && bToUser) {
        std::vector<char> big;
        while (big.size() <= 4100) big.insert(big.end(), text.begin(), text.end());
        for (CodePageConverter convert : {ConvertGBToBig5, ConvertBig5ToGB}) {
            CheckConverter(convert, big, -1, bTerminated);
            CheckConverter(convert, big, nDstSize, bTerminated);
        }
        CheckField(big, static_cast<int>(big.size()), uData, bToUser);
    }
    return 0;
}

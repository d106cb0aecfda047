// GBK/Big5 table walk against a straightforward per-call ICU pipeline (open the converters
// and the transliterator, to UTF-16, transliterate, from UTF-16, close).
#include <benchmark/benchmark.h>

#include <unicode/ucnv.h>
#include <unicode/utrans.h>

#include <string>
#include <vector>

#include "codecs/CodePage.h"

namespace {

// Counted in bytes: 4096 is 2048 two-byte characters. It has to stay even for the text to end at
// exactly this length, as characters are added whole.
constexpr std::size_t kTextLen = 4096;

// Real Chinese text: the GB2312 level-1 characters (the 3755 most common) in code order.
std::string GbkText() {
    std::string s;
    // Both loops test the length, the inner one to stop in the middle of a row and the outer one
    // to start no further row. With 94 characters a row, 2048 characters are 21 full rows and 74
    // characters of the next, so the text ends at C5 EA.
    for (int lead = 0xB0; lead <= 0xD7 && s.size() < kTextLen; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE && s.size() < kTextLen; ++trail) {
            s += static_cast<char>(lead);
            s += static_cast<char>(trail);
        }
    }
    return s;
}

std::string Big5Text() {
    const std::string gbk = GbkText();
    std::string big5(gbk.size() + 1, '\0');
    // The returned length becomes the string's length, which drops the unused rest of the buffer.
    big5.resize(static_cast<std::size_t>(rovodivur::ConvertGBToBig5(
        gbk.data(), static_cast<int>(gbk.size()), big5.data(), static_cast<int>(big5.size()))));
    return big5;
}

// The ICU calls share one status: once it holds a failure, the later calls return without working,
// so a single test at the end is enough. The result is the number of bytes written, or 0 after any
// failure.
int IcuPipeline(const char* from, const char* to, const char* script, const std::string& src,
                char* dst, int dstSize) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* in = ucnv_open(from, &status);
    UConverter* out = ucnv_open(to, &status);
    UChar id[16];
    // Widens the ASCII identifier to UTF-16. The assignment sits in the condition so that the
    // terminating NUL is copied before the loop ends; identifiers may have at most 15 characters.
    for (int i = 0; (id[i] = static_cast<UChar>(script[i])) != 0; ++i) {
    }
    UTransliterator* tr = utrans_openU(id, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    // Transliteration happens in place and may lengthen the text, so the buffer is larger than the
    // decoded text: 4096 bytes of two-byte characters give about 2048 units, and there is room for
    // 8208.
    std::vector<UChar> units(2 * src.size() + 16);
    int32_t len = ucnv_toUChars(in, units.data(), static_cast<int32_t>(units.size()), src.data(),
                                static_cast<int32_t>(src.size()), &status);
    // The range to transliterate is 0 to limit, the whole text. The call updates both len and
    // limit, and the new len is what the conversion back must use.
    int32_t limit = len;
    utrans_transUChars(tr, units.data(), &len, static_cast<int32_t>(units.size()), 0, &limit,
                       &status);
    const int r = ucnv_fromUChars(out, dst, dstSize, units.data(), len, &status);
    utrans_close(tr);
    ucnv_close(out);
    ucnv_close(in);
    return U_SUCCESS(status) ? r : 0;
}

void BM_ConvertGBToBig5(benchmark::State& state) {
    const std::string src = GbkText();
    std::vector<char> dst(src.size() + 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rovodivur::ConvertGBToBig5(
            src.data(), static_cast<int>(src.size()), dst.data(), static_cast<int>(dst.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_ConvertBig5ToGB(benchmark::State& state) {
    const std::string src = Big5Text();
    std::vector<char> dst(src.size() + 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rovodivur::ConvertBig5ToGB(
            src.data(), static_cast<int>(src.size()), dst.data(), static_cast<int>(dst.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.size());
}

// In place with the capacity the message classes give (length + 10).
void BM_ConvertGBToBig5InPlace(benchmark::State& state) {
    const std::string src = GbkText();
    std::vector<char> buf(src.size() + 10);
    for (auto _ : state) {
        // Converting in place overwrites the text, so the source is restored before each
        // conversion. This copy is part of the measured time.
        std::copy(src.begin(), src.end(), buf.begin());
        benchmark::DoNotOptimize(rovodivur::ConvertGBToBig5(
            buf.data(), static_cast<int>(src.size()), buf.data(), static_cast<int>(buf.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_IcuPipelineGBToBig5(benchmark::State& state) {
    const std::string src = GbkText();
    std::vector<char> dst(src.size() + 10);
    for (auto _ : state) {
        // The converters and the transliterator are opened and closed inside each call, so their
        // setup cost counts in every iteration.
        benchmark::DoNotOptimize(IcuPipeline("windows-936-2000", "windows-950-2000", "Hans-Hant",
                                             src, dst.data(), static_cast<int>(dst.size())));
    }
    state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_IcuPipelineBig5ToGB(benchmark::State& state) {
    const std::string src = Big5Text();
    std::vector<char> dst(src.size() + 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(IcuPipeline("windows-950-2000", "windows-936-2000", "Hant-Hans",
                                             src, dst.data(), static_cast<int>(dst.size())));
    }
    state.SetBytesProcessed(state.iterations() * src.size());
}

}  // namespace

BENCHMARK(BM_ConvertGBToBig5);
BENCHMARK(BM_ConvertBig5ToGB);
BENCHMARK(BM_ConvertGBToBig5InPlace);
BENCHMARK(BM_IcuPipelineGBToBig5);
BENCHMARK(BM_IcuPipelineBig5ToGB);

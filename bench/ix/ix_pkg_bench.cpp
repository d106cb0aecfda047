// A version 2 answer of 10,000 lines of 10 text fields (8 to 16 bytes, none needing an
// escape), written by the host and read back value by value by the node, against the legacy
// message doing the same work on the same values. Bytes per second count the finished text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchValues.h"
#include "DictBuilder.h"
#include "FieldRecord.h"
#include "IXCommon.h"
#include "IXDict.h"
#include "KzDict.h"
#include "MessageBuilder.h"
#include "ZuVezaon.h"

namespace {

// Besides sizing the benchmark, this count appears as text in kSummary, so the two have to change
// together.
constexpr int kLines = 10000;
constexpr int kFields = 10;
constexpr unsigned short kAnswer = 1001;
constexpr char kSummary[] = "0|ok|10000|||\r\n";

// The same fields and answer structure in both dictionaries.
std::vector<tagFIELDINFO> Fields() {
    std::vector<tagFIELDINFO> fields;
    // IDs run from 1 to 10, one above the loop index. The readers below pass 0 to 9 to
    // GetItemValue, which is a position in the structure and not a field ID.
    for (unsigned short i = 0; i < kFields; ++i)
        fields.push_back(FieldRecord(static_cast<unsigned short>(i + 1)).Width(16).Desc("field"));
    return fields;
}

CIXDict& IXDictionary() {
    static CIXDict dict;
    // The initializer of this second static fills dict once, during the first call; later calls
    // return the finished dictionary. The lambda needs no capture because dict is static too.
    static const bool filled = [] {
        const std::vector<tagFIELDINFO> fields = Fields();
        RegisterIXDict(dict, {fields, {{kAnswer - 1, RefsToFields(fields)},
                                       {kAnswer, RefsToFields(fields)}}});
        return true;
    }();
    (void)filled;
    return dict;
}

CKzDict2& LegacyDictionary() {
    static CKzDict2 dict;
    static const bool filled = [] {
        const std::vector<tagFIELDINFO> fields = Fields();
        // Here the request, 1000, has an empty field list; in the IX dictionary it has the same
        // ten fields as the answer.
        RegisterLegacyDict(dict, {fields, {{kAnswer - 1, {}}, {kAnswer, RefsToFields(fields)}}});
        return true;
    }();
    (void)filled;
    return dict;
}

// The node's reader; MoveNext walks the content lines.
class NodeAnswer : public CIXCommon {
public:
    explicit NodeAnswer(CIXDict* pDict) : CIXCommon(pDict, static_cast<CKzCache*>(nullptr), 0) {}
    int MoveNext() { return HardSeekToNext(); }
};

// Allows 17 bytes a value, the longest text of 16 plus one separator: 10,000 * 10 * 17 =
// 1,700,000, and 4,096 more on top. The cast comes first so that the product is computed in
// std::size_t.
std::vector<unsigned char> Buffer() {
    return std::vector<unsigned char>(static_cast<std::size_t>(kLines) * kFields * 17 + 4096);
}

// Returns the length of the finished text, or 0 if no line was added or the package reports a
// fatal error; Report turns that 0 into a failed run. BenchRows is called in here, so its cost
// counts in the write timings, as it does in WriteLegacy.
std::size_t WriteIX(std::vector<unsigned char>& buf) {
    // The host's writer, finishing the answer the way the summary writer does: version tag,
    // then the field tag after it, then the summary line above the field tag.
    SpelledSummaryPackage pkg(&IXDictionary(), static_cast<CKzCache*>(nullptr), 0);
    pkg.CreateStructToHostWrite(kAnswer, buf.data(), buf.size(), 2, 0);
    pkg.InitBuffer();
    const int lines = AddMessageLines(pkg, BenchRows(kLines, kFields));
    pkg.FinishWithSummary(kSummary, sizeof kSummary - 1);
    // The length is read after FinishWithSummary so that it covers the tags and the summary as
    // well as the lines.
    return !lines || pkg.GetFatalError() ? 0 : pkg.GetUsedBufferLen();
}

std::size_t WriteLegacy(std::vector<unsigned char>& buf) {
    CZuVezaon msg(&LegacyDictionary());
    msg.CreateStruct(kAnswer, buf.data(), buf.size());
    msg.InitBuffer();
    const int lines = AddMessageLines(msg, BenchRows(kLines, kFields));
    // Set after the lines, with the same code, text and line count that kSummary spells out for
    // the IX answer.
    msg.SetReturn(0, "ok", kLines);
    return !lines || msg.GetLastFatalError() ? 0 : msg.GetUsedBufferLen();
}

// bytes is the size of one answer, so it is multiplied by the iterations to give the total that
// the library divides by the elapsed time.
void Report(benchmark::State& state, std::size_t bytes) {
    if (bytes == 0) state.SkipWithError("the answer was not written");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_IXHostWrite(benchmark::State& state) {
    // Allocated once outside the loop, so the timings leave out the allocation and each iteration
    // overwrites the previous answer.
    std::vector<unsigned char> buf = Buffer();
    std::size_t used = 0;
    for (auto _ : state) {
        used = WriteIX(buf);
        benchmark::DoNotOptimize(buf.data());
    }
    Report(state, used);
}

void BM_IXNodeRead(benchmark::State& state) {
    std::vector<unsigned char> buf = Buffer();
    // The answer is written once, untimed, and every iteration opens that same text again, so
    // reading has to leave it readable. The reader is given the used length, not the full buffer
    // size.
    const std::size_t used = WriteIX(buf);
    char value[64];
    for (auto _ : state) {
        NodeAnswer pkg(&IXDictionary());
        pkg.CreateStructToNodeRead(kAnswer, buf.data(), used);
        long total = 0;
        for (int l = 0; l < kLines; ++l) {
            for (int f = 0; f < kFields; ++f)
                total += pkg.GetItemValue(static_cast<unsigned short>(f), value, sizeof value, 0,
                                          static_cast<unsigned long>(-1)) != nullptr;
            pkg.MoveNext();
        }
        // Each value found adds 1, so a complete read gives 10,000 * 10 = 100,000. Anything less
        // fails the run, so a reader that stops early cannot pass as a fast one.
        if (total != static_cast<long>(kLines) * kFields) state.SkipWithError("value missing");
        benchmark::DoNotOptimize(total);
    }
    Report(state, used);
}

void BM_LegacyWrite(benchmark::State& state) {
    std::vector<unsigned char> buf = Buffer();
    std::size_t used = 0;
    for (auto _ : state) {
        used = WriteLegacy(buf);
        benchmark::DoNotOptimize(buf.data());
    }
    Report(state, used);
}

void BM_LegacyRead(benchmark::State& state) {
    std::vector<unsigned char> buf = Buffer();
    const std::size_t used = WriteLegacy(buf);
    char value[64];
    for (auto _ : state) {
        CZuVezaon msg(&LegacyDictionary());
        msg.CreateStructToRead(kAnswer, buf.data(), used);
        long total = 0;
        for (int l = 0; l < kLines; ++l) {
            for (int f = 0; f < kFields; ++f)
                total += msg.GetItemValue(static_cast<unsigned short>(f), value, sizeof value) != 0;
            msg.MoveNext();
        }
        if (total != static_cast<long>(kLines) * kFields) state.SkipWithError("value missing");
        benchmark::DoNotOptimize(total);
    }
    Report(state, used);
}

}  // namespace

BENCHMARK(BM_IXHostWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IXNodeRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyRead)->Unit(benchmark::kMillisecond);

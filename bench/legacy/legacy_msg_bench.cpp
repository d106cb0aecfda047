// Writing and reading legacy answers: lines of text fields of 8-16 bytes written with
// AddItemValue/AddLine and read back with MoveNext/GetItemValue, against a plain memcpy of
// the finished message. Time per line should stay flat from 1,000 to 100,000 lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchValues.h"
#include "DictBuilder.h"
#include "FieldRecord.h"
#include "KzDict.h"
#include "ZuVezaon.h"

namespace {

constexpr unsigned short kAnswer10 = 1001;   // 10 fields
constexpr unsigned short kAnswer100 = 1003;  // 100 fields

// Fills itself on construction, so the single static in Dict is ready for use as soon as it
// exists. One list of 100 fields serves both answers: 1001 refers to the first ten and 1003 to all
// of them, while 1000 and 1002 are registered without fields.
class BenchDict : public CKzDict2 {
public:
    BenchDict() {
        std::vector<tagFIELDINFO> fields;
        for (unsigned short i = 0; i < 100; ++i)
            fields.push_back(FieldRecord(static_cast<unsigned short>(i + 1)));
        RegisterLegacyDict(*this, {fields,
                                   {{1000, {}},
                                    {kAnswer10, RefsToFields(fields, 10)},
                                    {1002, {}},
                                    {kAnswer100, RefsToFields(fields)}}});
    }
};

BenchDict& Dict() {
    static BenchDict dict;
    return dict;
}

// Any count other than 10 selects the 100-field structure, so the field counts in Shapes have to
// be 10 or 100.
unsigned short StructFor(int fields) {
    return fields == 10 ? kAnswer10 : kAnswer100;
}

// Writes one complete answer and returns its length. SetReturn follows the lines, and the length
// is taken last so that it includes what SetReturn adds.
std::size_t WriteAnswer(std::vector<char>& buf, int lines, int fields) {
    CZuVezaon msg(&Dict());
    msg.CreateStruct(StructFor(fields), buf.data(), buf.size());
    msg.InitBuffer();
    AddMessageLines(msg, BenchRows(lines, fields));
    msg.SetReturn(0, "ok", lines);
    return msg.GetUsedBufferLen();
}

// Allows 16 bytes of text and a separator for each value, plus 4,096. For 100,000 lines of 10
// fields that is 17,004,096 bytes.
std::vector<char> MakeBuffer(int lines, int fields) {
    return std::vector<char>(static_cast<std::size_t>(lines) * fields * 17 + 4096);
}

void SetCounters(benchmark::State& state, std::size_t bytes, int lines, int fields) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // The rate flag multiplies the value by the iterations and divides by the time; kInvert then
    // turns lines per second into seconds per line. With 1,000 lines and 1 ms an iteration,
    // 1,000,000 lines per second becomes 1 microsecond per line.
    state.counters["per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_value"] =
        benchmark::Counter(static_cast<double>(lines) * fields,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Write(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int fields = static_cast<int>(state.range(1));
    // One buffer serves all iterations, so only the writing is timed, including the call to
    // BenchRows inside WriteAnswer.
    std::vector<char> buf = MakeBuffer(lines, fields);
    std::size_t used = 0;
    for (auto _ : state) {
        used = WriteAnswer(buf, lines, fields);
        benchmark::DoNotOptimize(buf.data());
    }
    SetCounters(state, used, lines, fields);
}

void BM_Read(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int fields = static_cast<int>(state.range(1));
    std::vector<char> buf = MakeBuffer(lines, fields);
    // Written once before the timed loop. The message and its reading position are created anew in
    // each iteration, over the same text.
    const std::size_t used = WriteAnswer(buf, lines, fields);
    char value[64];
    for (auto _ : state) {
        CZuVezaon msg(&Dict());
        msg.CreateStructToRead(StructFor(fields), buf.data(), used);
        long total = 0;
        for (int l = 0; l < lines; ++l) {
            for (int f = 0; f < fields; ++f) {
                total += msg.GetItemValue(static_cast<unsigned short>(f), value, sizeof value) != 0;
            }
            msg.MoveNext();
        }
        // A short read fails the run. For 1,000 lines of 10 fields the total has to be 10,000.
        if (total != static_cast<long>(lines) * fields) state.SkipWithError("value missing");
        benchmark::DoNotOptimize(total);
    }
    SetCounters(state, used, lines, fields);
}

void BM_Memcpy(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int fields = static_cast<int>(state.range(1));
    std::vector<char> buf = MakeBuffer(lines, fields);
    const std::size_t used = WriteAnswer(buf, lines, fields);
    // Sized to the finished message rather than the roomier buffer, so the copy moves exactly the
    // bytes that BM_Write and BM_Read count.
    std::vector<char> copy(used);
    for (auto _ : state) {
        std::memcpy(copy.data(), buf.data(), used);
        benchmark::DoNotOptimize(copy.data());
        // Together with DoNotOptimize on the address, this makes the compiler treat the copied
        // bytes as observed; otherwise it could drop a memcpy whose result is never read.
        benchmark::ClobberMemory();
    }
    SetCounters(state, used, lines, fields);
}

void Shapes(benchmark::internal::Benchmark* b) {
    for (int lines : {1000, 10000, 100000}) b->Args({lines, 10});
    // This shape has as many values as 100,000 lines of 10, namely 1,000,000, so per_value can be
    // compared between wide and narrow lines.
    b->Args({10000, 100});
}

}  // namespace

BENCHMARK(BM_Write)->Apply(Shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read)->Apply(Shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Apply(Shapes)->Unit(benchmark::kMicrosecond);

// Per-call cost of the dictionary lookups and of the message operations that rest on them,
// in a dictionary of 100 fields / 50 structures and one of 8,192 fields / 4,096 structures.
// Every call asks for another field or structure, cycling through the whole dictionary, so a
// search that grows with the tables shows in the large case.
#include <benchmark/benchmark.h>

#include <climits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "IXCommon.h"
#include "KzCache.h"
#include "MessageBuilder.h"
#include "ZuVezaon.h"
#include "bench_dicts.h"

namespace {

using bench_dicts::kFirstStruct;
using bench_dicts::kStructFields;

// The argument positions read here and in Structs have to match the order in Sizes: fields first,
// structures second.
int Fields(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}
int Structs(const benchmark::State& state) {
    return static_cast<int>(state.range(1));
}

// Builds a dictionary the first time its size is asked for and keeps it until exit, so benchmarks
// of the same size share it. The benchmarks call this before their timed loop, which keeps the
// building out of the results. The map has no lock, so this relies on the benchmarks running on
// one thread.
CKzDict2& Legacy(int nFields, int nStructs) {
    static std::map<std::pair<int, int>, std::unique_ptr<CKzDict2>> dicts;
    auto& p = dicts[{nFields, nStructs}];
    if (!p) {
        p = std::make_unique<CKzDict2>();
        bench_dicts::FillLegacy(*p, nFields, nStructs);
    }
    return *p;
}

CIXDict& IX(int nFields, int nStructs) {
    static std::map<std::pair<int, int>, std::unique_ptr<CIXDict>> dicts;
    auto& p = dicts[{nFields, nStructs}];
    if (!p) {
        p = std::make_unique<CIXDict>();
        bench_dicts::FillIX(*p, nFields, nStructs);
    }
    return *p;
}

// Answer structures (odd IDs) in registration order.
unsigned short AnswerAt(long k, int nStructs) {
    // With 50 structures, k = 0 gives 101, k = 24 gives 149 and k = 25 wraps to 101. nStructs must
    // be at least 2, or the remainder divides by zero.
    return static_cast<unsigned short>(kFirstStruct + 1 + 2 * (k % (nStructs / 2)));
}

void BM_LegacyGetFieldInfo(benchmark::State& state) {
    const CKzDict2& dict = Legacy(Fields(state), Structs(state));
    const int n = Fields(state);
    long k = 0;
    for (auto _ : state) {
        // IDs cycle from 1 to n, so every lookup asks for a registered field: with n = 100, k = 99
        // asks for 100 and k = 100 for 1 again.
        benchmark::DoNotOptimize(dict.GetFieldInfo(static_cast<unsigned short>(1 + k % n)));
        ++k;
    }
}

void BM_LegacyGetStructInfo(benchmark::State& state) {
    const CKzDict2& dict = Legacy(Fields(state), Structs(state));
    const int n = Structs(state);
    long k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            dict.GetStructInfo(static_cast<unsigned short>(kFirstStruct + k % n)));
        ++k;
    }
}

void BM_LegacyCreateStruct(benchmark::State& state) {
    CKzDict2& dict = Legacy(Fields(state), Structs(state));
    const int n = Structs(state);
    std::vector<char> buf(4096);
    long k = 0;
    for (auto _ : state) {
        // Constructing and destroying the message is part of the measured cost. The buffer is
        // shared by all iterations, and no line is written to it.
        CZuVezaon msg(&dict);
        benchmark::DoNotOptimize(msg.CreateStruct(static_cast<unsigned short>(kFirstStruct + k % n),
                                                  buf.data(), buf.size()));
        ++k;
    }
}

// Answers of 25 answer structures spread over the dictionary, one line of values each, read
// back by the client, whose cache object keeps the cache fields. The same number of messages
// in both sizes: only the dictionary grows.
constexpr int kSampledAnswers = 25;

// The two vectors run in parallel: texts[i] is a finished answer of structure structs[i].
struct Answers {
    std::vector<unsigned short> structs;
    std::vector<std::vector<char>> texts;
};

const Answers& LegacyAnswers(CKzDict2& dict, int nFields, int nStructs) {
    static std::map<std::pair<int, int>, Answers> all;
    Answers& a = all[{nFields, nStructs}];
    // An empty list means this size has not been prepared yet. The reference stays valid when
    // other sizes are added, because a std::map does not move its elements.
    if (a.texts.empty()) {
        for (int s = 0; s < kSampledAnswers; ++s) {
            std::vector<char> buf(4096);
            CZuVezaon msg(&dict);
            // Multiplying before dividing spreads the samples evenly. With 4,096 structures, s = 1
            // gives 2048 / 25 = 81, hence structure 263, and s = 24 gives 1966, hence 4033. With
            // 50 structures the samples are all 25 answers.
            a.structs.push_back(AnswerAt(s * (nStructs / 2) / kSampledAnswers, nStructs));
            msg.CreateStruct(a.structs.back(), buf.data(), buf.size());
            msg.InitBuffer();
            AddMessageLines(msg, MessageRows{{std::vector<MessageValue>(kStructFields, "value")}});
            msg.SetReturn(0, "ok", 1);
            // Cuts the buffer to the message, so that size() can later be passed as the message
            // length. It comes after the last write through msg, which works directly in this
            // storage.
            buf.resize(msg.GetUsedBufferLen());
            a.texts.push_back(std::move(buf));
        }
    }
    return a;
}

void BM_LegacyExtractCache(benchmark::State& state) {
    CKzDict2& dict = Legacy(Fields(state), Structs(state));
    const Answers& answers = LegacyAnswers(dict, Fields(state), Structs(state));
    std::vector<std::vector<char>> texts = answers.texts;  // reading may not change them
    // Declared outside the loop, so it outlives the messages: after the first 25 iterations every
    // sampled answer has been through it once, and later rounds work on a cache already in use.
    CKzCache cache;
    long k = 0;
    for (auto _ : state) {
        const std::size_t s = k % texts.size();
        CZuVezaon msg(&dict, &cache);
        msg.CreateStructToRead(answers.structs[s], texts[s].data(), texts[s].size());
        benchmark::DoNotOptimize(msg.ExtractCacheField());
        ++k;
    }
}

void BM_LegacyFillCache(benchmark::State& state) {
    CKzDict2& dict = Legacy(Fields(state), Structs(state));
    const Answers& answers = LegacyAnswers(dict, Fields(state), Structs(state));
    std::vector<std::vector<char>> texts = answers.texts;
    CKzCache cache;
    // Runs all sampled answers through the cache before timing starts, so the loop below measures
    // only the building of requests.
    for (std::size_t s = 0; s < texts.size(); ++s) {
        CZuVezaon msg(&dict, &cache);
        msg.CreateStructToRead(answers.structs[s], texts[s].data(), texts[s].size());
        msg.ExtractCacheField();
    }
    std::vector<char> buf(4096);
    long k = 0;
    for (auto _ : state) {
        // The request of a sampled answer: the cache fields it shares are filled in.
        CZuVezaon msg(&dict, &cache);
        // An answer has an odd ID and its request the even ID just below it, so 101 leads to 100.
        msg.CreateStruct(static_cast<unsigned short>(answers.structs[k % kSampledAnswers] - 1),
                         buf.data(), buf.size());
        msg.InitBuffer();
        benchmark::DoNotOptimize(msg.FillCacheAndAddLine());
        ++k;
    }
}

void BM_IXGetFieldInfo(benchmark::State& state) {
    const CIXDict& dict = IX(Fields(state), Structs(state));
    const int n = Fields(state);
    long k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            dict.GetFieldInfoWithMap(0, static_cast<unsigned short>(1 + k % n), 1));
        ++k;
    }
}

void BM_IXGetStructInfo(benchmark::State& state) {
    const CIXDict& dict = IX(Fields(state), Structs(state));
    const int n = Structs(state);
    // Both arrays have room for 128 entries, the limit passed in the call, and these sizes have to
    // change together. The structures here have ten fields each.
    tagFIELDREF refs[128];
    unsigned short idxs[128];
    unsigned short num = 0;
    long k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dict.GetStructInfoWithMap(
            static_cast<unsigned short>(kFirstStruct + k % n), 128, refs, idxs, num, 1));
        ++k;
    }
}

void BM_IXCreateHostWrite(benchmark::State& state) {
    CIXDict& dict = IX(Fields(state), Structs(state));
    std::vector<unsigned char> buf(4096);
    long k = 0;
    for (auto _ : state) {
        // The cast gives the null pointer the cache type in the constructor call; no cache object
        // takes part in this measurement.
        CIXCommon pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
        benchmark::DoNotOptimize(pkg.CreateStructToHostWrite(
            AnswerAt(k, Structs(state)), buf.data(), buf.size(), 2 | IX_PKG_ACK, 0));
        ++k;
    }
}

void BM_IXCreateNodeWrite(benchmark::State& state) {
    CIXDict& dict = IX(Fields(state), Structs(state));
    std::vector<unsigned char> buf(4096);
    long k = 0;
    for (auto _ : state) {
        CIXCommon pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
        benchmark::DoNotOptimize(pkg.CreateStructToNodeWrite(
            static_cast<unsigned short>(AnswerAt(k, Structs(state)) - 1), buf.data(), buf.size()));
        ++k;
    }
}

// Any size added here needs at least 10 fields for StructFields and at least 2 structures for
// AnswerAt.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"fields", "structs"});
    b->Args({100, 50});
    b->Args({8192, 4096});
}

}  // namespace

// No unit is set, so times appear in the library's default, nanoseconds, which suits single calls.
BENCHMARK(BM_LegacyGetFieldInfo)->Apply(Sizes);
BENCHMARK(BM_LegacyGetStructInfo)->Apply(Sizes);
BENCHMARK(BM_LegacyCreateStruct)->Apply(Sizes);
BENCHMARK(BM_LegacyExtractCache)->Apply(Sizes);
BENCHMARK(BM_LegacyFillCache)->Apply(Sizes);
BENCHMARK(BM_IXGetFieldInfo)->Apply(Sizes);
BENCHMARK(BM_IXGetStructInfo)->Apply(Sizes);
BENCHMARK(BM_IXCreateHostWrite)->Apply(Sizes);
BENCHMARK(BM_IXCreateNodeWrite)->Apply(Sizes);

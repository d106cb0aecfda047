// The library's concurrency promise: once a dictionary is complete, any number of message
// objects on different buffers may encode and decode at once over it, sharing only read-only
// state (the dictionary, the load-time tables, the code-page tables built on first use and
// the cipher contexts). Eight threads write and read legacy messages and IX packages with
// secret values and code-page conversion over one dictionary of each generation; the
// ThreadSanitizer build (scripts/test --tsan) turns any data race into a failure, and every
// thread must get the results one thread gets.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FieldRecord.h"
#include "IXCommon.h"
#include "IXDict.h"
#include "KzCache.h"
#include "KzDict.h"
#include "ZuVezaon.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 40;

enum : unsigned short { kCode = 120, kName = 130, kPassword = 140, kBlob = 150, kToken = 160 };

// Data in Big5, callers in GBK: every text value is converted on the way in and out.
class SharedLegacyDict : public CKzDict2 {
public:
    SharedLegacyDict() {
        const tagFIELDINFO fields[] = {FieldRecord(kCode), FieldRecord(kName),
                                       FieldRecord(kPassword), FieldRecord(kBlob),
                                       FieldRecord(kToken).Cache(1)};
        EXPECT_EQ(1, RegisterFieldInfo(fields, 5));
        const unsigned short structs[] = {200, 201};
        EXPECT_EQ(1, RegisterStruct(structs, 2));
        const unsigned short request[] = {kCode, kName, kPassword, kToken};
        const unsigned short answer[] = {kCode, kName, kPassword, kBlob, kToken};
        EXPECT_EQ(1, RegisterStructField(200, request, 4));
        EXPECT_EQ(1, RegisterStructField(201, answer, 5));
        SetCodePage(950, 936);
    }
};

// The IX dictionary: request 4200 of the same fields, data in Big5 as well.
class SharedIXDict : public CIXDict {
public:
    SharedIXDict() {
        const tagFIELDINFO fields[] = {FieldRecord(kCode), FieldRecord(kName),
                                       FieldRecord(kPassword), FieldRecord(kBlob)};
        EXPECT_EQ(1, RegisterFieldInfos(fields, 4, 0));
        tagFIELDREF request[] = {{0, kCode, 0}, {0, kName, 0}, {0, kPassword, 0}, {0, kBlob, 0}};
        EXPECT_EQ(1, RegisterStructAndFields(4200, request, 4, 0));
        SetCodePage(950, 936);
    }
};

// "Data" in GBK (what callers hand in) and in Big5 (what a server writes into the return
// line, which carries data code-page text), with a round-dependent suffix.
std::string GbkName(int round) {
    return "\xca\xfd\xbe\xdd-" + std::to_string(round);
}
std::string Big5Name(int round) {
    return "\xbc\xc6\xbe\xda-" + std::to_string(round);
}

// What one client sees of one exchange: the request it wrote, and the values it read back
// from the answer.
struct LegacyExchange {
    std::string request;
    std::string name, password, token, errmsg;
    std::vector<unsigned char> blob;
    long code = 0;

    bool operator==(const LegacyExchange& o) const {
        return request == o.request && name == o.name && password == o.password &&
               token == o.token && errmsg == o.errmsg && blob == o.blob && code == o.code;
    }
};

LegacyExchange RunLegacyExchange(const CKzDict2& constDict, int round) {
    CKzDict2& dict = const_cast<CKzDict2&>(constDict);  // the message API takes it non-const
    LegacyExchange seen;
    std::vector<char> buf(4096);
    const std::string name = GbkName(round);
    const std::string password = "pw" + std::to_string(round * 7919);

    CKzCache cache;
    unsigned char token[] = {'t', 'k', static_cast<unsigned char>('0' + round % 10)};
    cache.SetCacheItemAsBinary(kToken, token, sizeof token);
    CZuVezaon request(&dict, &cache);
    EXPECT_EQ(0, request.CreateStruct(200, buf.data(), buf.size()));
    request.InitBuffer();
    EXPECT_EQ(1, request.AddItemLongValue(600000 + round));
    EXPECT_EQ(1, request.AddItemValue(name.c_str(), 0));
    EXPECT_EQ(1, request.AddItemValue(password.c_str(), 1));
    EXPECT_EQ(1, request.AddItemValue("", 0));
    EXPECT_EQ(1, request.FillCacheAndAddLine());
    seen.request.assign(buf.data(), request.GetUsedBufferLen());

    // The server side: read the request, answer with its values and a binary block.
    CZuVezaon server(&dict);
    std::vector<char> in(seen.request.begin(), seen.request.end());
    EXPECT_EQ(0, server.CreateStructToRead(200, in.data(), in.size()));
    EXPECT_EQ(1, server.MoveToLine(0));
    char value[256];
    std::vector<char> out(4096);
    CZuVezaon answer(&dict);
    EXPECT_EQ(0, answer.CreateStruct(201, out.data(), out.size()));
    answer.InitBuffer();
    EXPECT_EQ(1, answer.AddItemLongValue(server.GetItemLongValue(0)));
    EXPECT_NE(nullptr, server.GetItemValue(1, value, sizeof value, 0));
    EXPECT_EQ(1, answer.AddItemValue(value, 0));
    EXPECT_NE(nullptr, server.GetItemValue(2, value, sizeof value, 1));
    EXPECT_EQ(1, answer.AddItemValue(value, 1));
    unsigned char blob[40];
    for (unsigned i = 0; i < sizeof blob; ++i) blob[i] = static_cast<unsigned char>(i * round);
    EXPECT_EQ(1, answer.AddItemBinaryValue(blob, sizeof blob, 1, 1));
    EXPECT_NE(nullptr, server.GetItemValue(3, value, sizeof value, 0));
    EXPECT_EQ(1, answer.AddItemValue(value, 0));
    EXPECT_EQ(1, answer.AddLine());
    CKzCookies cookies;
    const std::string cookie = "ck" + std::to_string(round);
    EXPECT_EQ(1, cookies.AddCookies(kToken, const_cast<char*>(cookie.c_str())));
    EXPECT_EQ(1, answer.SetReturn2(0, Big5Name(round).c_str(), 1, &cookies, nullptr));

    // The client reads the answer; its cookie replaces the cached token.
    CZuVezaon reader(&dict, &cache);
    EXPECT_EQ(0, reader.CreateStructToRead(201, out.data(), answer.GetUsedBufferLen()));
    if (reader.GetErrmsg(value, sizeof value)) seen.errmsg = value;
    unsigned short nCached = 0;
    if (cache.GetCacheItemAsBinary(kToken, sizeof value, reinterpret_cast<unsigned char*>(value),
                                   &nCached))
        seen.token.assign(value, nCached);
    seen.code = reader.GetItemLongValue(0);
    if (reader.GetItemValue(1, value, sizeof value, 0)) seen.name = value;
    if (reader.GetItemValue(2, value, sizeof value, 1)) seen.password = value;
    if (reader.GetItemValue(4, value, sizeof value, 0)) seen.token += std::string("/") + value;
    unsigned char back[64];
    unsigned short nLen = 0;
    if (reader.GetItemBinaryValue(3, sizeof back, back, &nLen, 1, 1))
        seen.blob.assign(back, back + nLen);
    EXPECT_EQ(1, reader.ExtractCacheField());
    return seen;
}

// What the host reads of one IX request a node wrote.
struct IXExchange {
    std::string request;
    std::string name, password;
    std::vector<unsigned char> blob;
    long code = 0;

    bool operator==(const IXExchange& o) const {
        return request == o.request && name == o.name && password == o.password && blob == o.blob &&
               code == o.code;
    }
};

IXExchange RunIXExchange(const CIXDict& constDict, int round) {
    CIXDict& dict = const_cast<CIXDict&>(constDict);  // the package API takes it non-const
    IXExchange seen;
    std::vector<unsigned char> buf(4096);
    const std::string name = GbkName(round);
    const std::string password = "ix" + std::to_string(round * 104729);
    unsigned char blob[24];
    for (unsigned i = 0; i < sizeof blob; ++i) blob[i] = static_cast<unsigned char>(i + round);

    CIXCommon node(&dict, nullptr, 0);
    EXPECT_EQ(1, node.CreateStructToNodeWrite(4200, buf.data(), buf.size()));
    EXPECT_EQ(1, node.InitBuffer());
    EXPECT_EQ(1, node.SetItemLongValue(kCode, 700000 + round));
    EXPECT_EQ(1, node.SetItemValue(kName, name.c_str(), 0));
    EXPECT_EQ(1, node.SetItemValue(kPassword, password.c_str(), 1));
    EXPECT_EQ(1, node.SetItemBinaryValue(kBlob, blob, sizeof blob, 1, 1));
    EXPECT_EQ(1, node.AddEOL());
    seen.request.assign(reinterpret_cast<char*>(buf.data()), node.GetUsedBufferLen());

    std::vector<unsigned char> in(seen.request.begin(), seen.request.end());
    CIXCommon host(&dict, nullptr, 0);
    EXPECT_EQ(1, host.CreateStructToHostRead(4200, in.data(), in.size()));
    const unsigned long kCurrentLine = static_cast<unsigned long>(-1);
    char value[256];
    seen.code = host.GetItemLongValueFromID(kCode, kCurrentLine);
    if (host.GetItemValueFromID(kName, value, sizeof value, 0, kCurrentLine)) seen.name = value;
    if (host.GetItemValueFromID(kPassword, value, sizeof value, 1, kCurrentLine))
        seen.password = value;
    unsigned char back[64];
    unsigned short wLen = 0;
    if (host.GetItemBinaryValueFromID(kBlob, sizeof back, back, &wLen, 1, 1, kCurrentLine))
        seen.blob.assign(back, back + wLen);
    return seen;
}

template <class Result, class Run>
void ExpectSameResultsOnEveryThread(Run run) {
    std::vector<std::vector<Result>> results(kThreads, std::vector<Result>(kRounds));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Start together, so that first-use initialisation happens under contention.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) results[t][round] = run(round);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int round = 0; round < kRounds; ++round) {
        const Result alone = run(round);
        for (int t = 0; t < kThreads; ++t)
            EXPECT_TRUE(results[t][round] == alone) << "thread " << t << ", round " << round;
    }
}

TEST(SharedDictionary, LegacyMessagesOnEightThreads) {
    const SharedLegacyDict dict;
    ExpectSameResultsOnEveryThread<LegacyExchange>(
        [&dict](int round) { return RunLegacyExchange(dict, round); });
    // The values survived the pipeline: conversion to Big5 and back, encryption, Base64.
    const LegacyExchange first = RunLegacyExchange(dict, 3);
    EXPECT_EQ(600003, first.code);
    EXPECT_EQ(GbkName(3), first.name);
    EXPECT_EQ("pw" + std::to_string(3 * 7919), first.password);
    EXPECT_EQ(GbkName(3), first.errmsg);
    EXPECT_EQ("ck3/tk3", first.token);
    ASSERT_EQ(40u, first.blob.size());
    EXPECT_EQ(3 * 5, first.blob[5]);
}

TEST(SharedDictionary, IXPackagesOnEightThreads) {
    const SharedIXDict dict;
    ExpectSameResultsOnEveryThread<IXExchange>(
        [&dict](int round) { return RunIXExchange(dict, round); });
    const IXExchange first = RunIXExchange(dict, 5);
    EXPECT_EQ(700005, first.code);
    EXPECT_EQ(GbkName(5), first.name);
    EXPECT_EQ("ix" + std::to_string(5 * 104729), first.password);
    ASSERT_EQ(24u, first.blob.size());
    EXPECT_EQ(5 + 7, first.blob[7]);
}

// Both generations at once: the two cipher contexts and the code-page tables are shared by
// them as well.
TEST(SharedDictionary, BothGenerationsTogether) {
    const SharedLegacyDict legacy;
    const SharedIXDict ix;
    ExpectSameResultsOnEveryThread<std::pair<LegacyExchange, IXExchange>>([&](int round) {
        return std::make_pair(RunLegacyExchange(legacy, round), RunIXExchange(ix, round));
    });
}

}  // namespace

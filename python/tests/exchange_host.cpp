// The host side of the demo's exchanges for the Python tests, written with the library's
// public API only: it reads a request from standard input and writes the answer to standard
// output, as the server of the sample dictionary does.
//
//   exchange_host ix DICT              quote request 102 (values by key) -> answer 103
//   exchange_host legacy DICT KEYFILE  order query 108 (secret account) -> answer 109
//
// Exit status 1 when the request does not read as expected.
#include <climits>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ROVodiVur.h"

namespace {

std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Fail(const char* what) {
    std::fprintf(stderr, "exchange_host: %s\n", what);
    return 1;
}

void Write(const void* data, unsigned long size) {
    std::fwrite(data, 1, size, stdout);
    std::fflush(stdout);
}

// The key file holds the key's bytes in hex.
bool SetKey(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<unsigned char> key;
    unsigned byte = 0;
    while (std::fscanf(f, "%2x", &byte) == 1) key.push_back(static_cast<unsigned char>(byte));
    std::fclose(f);
    return ROVodiVurSetFieldKey(key.data(), static_cast<unsigned short>(key.size())) == 1;
}

int Ix(const char* dictPath, std::string request) {
    CIXDict dict;
    if (dict.ImportFromXML(dictPath) != 1) return Fail("the dictionary does not import");
    auto* req = reinterpret_cast<unsigned char*>(request.data());
    CIXCommon host(&dict, static_cast<CKzCache*>(nullptr), 0);
    if (host.CreateStructToHostRead(102, req, request.size()) != 1)
        return Fail("not a quote request");
    char code[32] = {};
    if (!host.GetItemValueFromKey("code", code, sizeof(code), 0, ULONG_MAX))
        return Fail("the request has no value of key code");
    std::vector<unsigned char> ans(8192);
    CIXCommon reply(&dict, static_cast<CKzCache*>(nullptr), 0);
    reply.CreateStructToHostWrite(103, ans.data(), ans.size(), host.GetPkgFormat(), 1);
    reply.InitBuffer();
    reply.AddItemValue(code, 0);
    reply.AddItemValue("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", 0);  // GBK "浦发银行"
    for (const char* v : {"7.85", "7.84", "7.86", "1520300"}) reply.AddItemValue(v, 0);
    reply.AddEOL();
    if (reply.SetReturn3(0, "\xD0\xD0\xC7\xE9", 1, nullptr, 0, nullptr) != 1)  // "行情"
        return Fail("the answer cannot be written");
    Write(ans.data(), reply.GetUsedBufferLen());
    return 0;
}

int Legacy(const char* dictPath, const char* keyFile, std::string request) {
    CKzDict2 dict;
    if (dict.ImportFromXML(dictPath) != 1) return Fail("the dictionary does not import");
    if (!SetKey(keyFile)) return Fail("the key file does not set a key");
    CZuVezaon rd(&dict);
    if (rd.CreateStructToRead(108, request.data(), request.size()) != 0)
        return Fail("not an order query");
    char account[64] = {}, from[32] = {};
    if (!rd.GetItemValueFromID(1001, account, sizeof(account), 1, 0) ||
        !rd.GetItemValueFromID(1030, from, sizeof(from), 0, 0))
        return Fail("the request lacks the account or the start date");
    // One order: its locator carries the decrypted account, its time the start date.
    std::vector<char> ans(8192);
    CZuVezaon msg(&dict);
    msg.CreateStruct(109, ans.data(), ans.size());
    msg.InitBuffer();
    for (const char* v : {static_cast<const char*>("A0001"), static_cast<const char*>(from),
                          "600000", "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", "B", "7.85", "1000", "1000",
                          "\xD2\xD1\xB3\xC9", static_cast<const char*>(account)})
        msg.AddItemValue(v, 0);
    msg.AddLine();
    unsigned char receipt[] = {'R', 'C', 'P', 'T', 0x01};
    const char cookies[] = "1004=0101";
    if (msg.SetReturn4(0, "\xB2\xE9\xD1\xAF\xB3\xC9\xB9\xA6", 1, cookies, sizeof(cookies) - 1,
                       "A0001", receipt, sizeof(receipt)) != 1)  // "查询成功"
        return Fail("the answer cannot be written");
    Write(ans.data(), msg.GetUsedBufferLen());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 2 ? argv[1] : "";
    std::string request = ReadAll(std::cin);
    if (mode == "ix") return Ix(argv[2], request);
    if (mode == "legacy" && argc > 3) return Legacy(argv[2], argv[3], request);
    std::fprintf(stderr, "usage: exchange_host ix DICT | legacy DICT KEYFILE\n");
    return 2;
}

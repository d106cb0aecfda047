// An IX exchange, both sides in one program, on the sample dictionary
// examples/trading_session.xml: a node asks a host for quotes, the host answers.
//
//   1. node: quote request (structure 102) for two securities, as a version 2 package
//   2. host: reads the request, answers (structure 103) in the request's format: one line per
//      security, then the return summary
//   3. node: reads the answer line by line
//
// Every call's result is checked: the program stops at the first one that fails, says which,
// and exits with 1. Packages live in the caller's buffers; what a peer receives is the
// GetUsedBufferLen() bytes of the buffer (the text, its NUL and any attachment).
//
//   c++ -std=c++17 ix_exchange.cpp $(pkg-config --cflags --libs rovodivur)
//   ./a.out examples/trading_session.xml
#include <ROVodiVur.h>

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Structures of the sample dictionary: a request has an even ID, its answer the next one.
constexpr unsigned short kQuoteRequest = 102;  // SESSION MARKET CODE
constexpr unsigned short kQuoteAnswer = 103;   // CODE NAME LASTPRICE BIDPRICE ASKPRICE VOLUME

// Fields, by ID.
constexpr unsigned short kSession = 1003, kMarket = 1010, kCode = 1011, kLastPrice = 1013,
                         kVolume = 1016;

// A self-describing version 2 request: the package names its structure and carries its own
// field table (IX_OPT_NOSTRUCT: the fields are declared as the first line sets them, so every
// field goes into the first line), and a host whose dictionary differs still reads it by field
// ID. Version 2 packages always carry IX_OPT_RESERVED.
constexpr unsigned long kRequestFormat = 0x02 | IX_PKG_REQ | IX_OPT_RESERVED | IX_OPT_NOSTRUCT;

// The current line, for every reader's dwLineOffset.
constexpr unsigned long kCurrentLine = ULONG_MAX;

// Every call used here answers 1, 0 on failure.
void Done(int result, const char* what) {
    if (result != 1) throw std::runtime_error(std::string(what) + " failed");
}
// A reader answers its buffer, or null when the value cannot be read.
std::string Value(const char* read, const char* what) {
    if (!read) throw std::runtime_error(std::string(what) + ": no value");
    return read;
}
void Expect(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

// What travels between the peers: the used bytes of the sender's buffer.
std::vector<unsigned char> Sent(const CIXCommon& pkg) {
    const unsigned char* p = pkg.GetBuffer();
    return std::vector<unsigned char>(p, p + pkg.GetUsedBufferLen());
}

struct Quote {
    const char *code, *name, *last, *bid, *ask, *volume;
};

void Exchange(const char* dictionaryFile) {
    // Both peers load the same dictionary (a real node and host each load their copy).
    CIXDict dict;
    Done(dict.ImportFromXML(dictionaryFile), "ImportFromXML");
    CKzCache* const noCache = nullptr;
    char value[256];

    // 1. Node: the request. Values are set by field ID, in any order; AddEOL ends the line
    //    and SetEOR finishes the package (a version 2 package gets its version tag and field
    //    tag in front).
    std::vector<unsigned char> buffer(4096);
    CIXCommon request(&dict, noCache, 0);
    Done(request.CreateStructAs(kQuoteRequest, buffer.data(), 0, buffer.size(), IX_MODE_WRITE,
                                kRequestFormat),
         "CreateStructAs(102)");
    Done(request.InitBuffer(), "InitBuffer");
    Done(request.SetItemValue(kCode, "600000", 0), "SetItemValue(CODE)");
    Done(request.SetItemValue(kMarket, "SH", 0), "SetItemValue(MARKET)");
    Done(request.SetItemValue(kSession, "8A3F2C9D", 0), "SetItemValue(SESSION)");
    Done(request.AddEOL(), "AddEOL");
    Done(request.SetItemValue(kCode, "600519", 0), "SetItemValue(CODE)");
    Done(request.SetItemValue(kMarket, "SH", 0), "SetItemValue(MARKET)");
    Done(request.SetItemValue(kSession, "8A3F2C9D", 0), "SetItemValue(SESSION)");
    Done(request.AddEOL(), "AddEOL");
    Done(request.SetEOR(), "SetEOR");
    std::vector<unsigned char> wire = Sent(request);

    // 2. Host: reads the request. Creating a package for reading parses its header and field
    //    tag and makes the first content line current; More() tells whether the current line
    //    is still content, MoveNext() goes to the next.
    CIXCommon asked(&dict, noCache, 0);
    Done(asked.CreateStructToHostRead(kQuoteRequest, wire.data(), wire.size()),
         "CreateStructToHostRead(102)");
    Expect(asked.GetPkgVer() == 2, "the request is a version 2 package");
    std::vector<std::string> codes;
    for (; asked.More(); asked.MoveNext())
        codes.push_back(
            Value(asked.GetItemValueFromID(kCode, value, sizeof value, 0, kCurrentLine), "CODE"));
    Expect(codes == std::vector<std::string>{"600000", "600519"}, "the request asks for 2 codes");

    //    The answer, in the request's format word (GetPkgFormat): each line holds one value
    //    per field of structure 103 in its order (AddItemValue), then SetReturn3 writes the
    //    summary (return number, message, total, cookies, next-page mark).
    const Quote quotes[] = {
        {"600000", "PFYH", "7.85", "7.84", "7.86", "1520300"},
        {"600519", "GZMT", "1688.00", "1687.50", "1688.20", "32100"},
    };
    std::vector<unsigned char> answerBuffer(4096);
    CIXCommon answer(&dict, noCache, 0);
    Done(answer.CreateStructToHostWrite(kQuoteAnswer, answerBuffer.data(), answerBuffer.size(),
                                        asked.GetPkgFormat(), 1),
         "CreateStructToHostWrite(103)");
    Done(answer.InitBuffer(), "InitBuffer");
    for (const std::string& code : codes) {
        for (const Quote& q : quotes) {
            if (code != q.code) continue;
            for (const char* v : {q.code, q.name, q.last, q.bid, q.ask, q.volume})
                Done(answer.AddItemValue(v, 0), "AddItemValue (quote)");
            Done(answer.AddEOL(), "AddEOL");
        }
    }
    Done(answer.SetReturn3(0, "ok", static_cast<long>(codes.size()), nullptr, 0, nullptr),
         "SetReturn3");
    wire = Sent(answer);

    // 3. Node: reads the answer; the summary first, then the content lines.
    CIXCommon quoted(&dict, noCache, 0);
    Done(quoted.CreateStructToNodeRead(kQuoteAnswer, wire.data(), wire.size()),
         "CreateStructToNodeRead(103)");
    Expect(quoted.GetReturnNo() == 0 && quoted.GetTotalReturn() == 2, "the answer holds 2 quotes");
    std::size_t n = 0;
    for (; quoted.More(); quoted.MoveNext(), ++n) {
        const std::string code =
            Value(quoted.GetItemValueFromID(kCode, value, sizeof value, 0, kCurrentLine), "CODE");
        const std::string last = Value(
            quoted.GetItemValueFromID(kLastPrice, value, sizeof value, 0, kCurrentLine), "LAST");
        const long volume = quoted.GetItemLongValueFromID(kVolume, kCurrentLine);
        Expect(n < 2 && code == quotes[n].code && last == quotes[n].last &&
                   volume == std::stol(quotes[n].volume),
               "quote " + code);
        std::printf("quote %s: last %s, volume %ld\n", code.c_str(), last.c_str(), volume);
    }
    Expect(n == 2, "the answer has 2 content lines");
}

}  // namespace

int main(int argc, char** argv) {
    const char* dictionaryFile = argc > 1 ? argv[1] : "examples/trading_session.xml";
    try {
        Exchange(dictionaryFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "IX exchange: %s\n", e.what());
        return 1;
    }
    std::printf("IX exchange: every step checked\n");
    return 0;
}

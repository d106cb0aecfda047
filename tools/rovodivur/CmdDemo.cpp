// rovodivur demo: a legacy exchange and an IX version 2 exchange on the sample trading
// dictionary of examples/, each wire message printed and decoded. It is also a worked example
// of the public API: every step below is what a terminal or a server does, and like them it
// checks every result it gets.
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "Display.h"
#include "Files.h"
#include "Json.h"
#include "KeyFile.h"
#include "Message.h"
#include "MessageRender.h"
#include "ROVodiVur.h"
#include "ToolError.h"

namespace tool {

using model::DecodedMessage;
using model::DecodeSettings;
using model::WriteStdout;

namespace {

struct DemoOptions {
    std::string examples, keyFile;
    bool json = false;
};

// One message of the exchange: who sends it, what it is, its bytes and how it reads.
struct DemoStep {
    std::string title;
    std::vector<std::string> notes;
    std::string wire;
    DecodedMessage decoded;
};

// The demo's own field key when no key file is given. It stands in this source, so it
// protects nothing: the demo shows how a secret value travels, not a secret. (The library
// has no key of its own.)
constexpr unsigned char kDemoFieldKey[] = {'r', 'o', 'v', 'o', 'd', 'i', 'v', 'u',
                                           'r', ' ', 'd', 'e', 'm', 'o', ' ', 'k'};

constexpr unsigned kCodePage = 936;
constexpr std::size_t kBufferSize = 8192;

std::string FindExamples(const std::string& given) {
    std::vector<std::string> candidates = {"examples", ROVODIVUR_SOURCE_EXAMPLES_DIR,
                                           ROVODIVUR_EXAMPLES_DIR};
    if (!given.empty()) candidates = {given};
    for (const auto& dir : candidates) {
        if (std::FILE* f = std::fopen((dir + "/trading_session.xml").c_str(), "rb")) {
            std::fclose(f);
            return dir;
        }
    }
    throw ToolError((given.empty() ? std::string("examples") : given) +
                    "/trading_session.xml: cannot open the sample dictionary (--examples names "
                    "its folder)");
}

// Sample texts are written here in UTF-8 and handed to the library in GBK, the dictionary's
// user code page.
std::string Gbk(const char* utf8) {
    return ToCodePage(utf8, kCodePage, "sample text");
}

std::string Bytes(const char* p, unsigned long n) {
    return std::string(p, n);
}

// A step that failed would leave every message after it showing what no real exchange sends,
// so the demo stops at the first failed call and names it. Starting a legacy message answers
// 0 (-1 on failure); the other calls here answer 1 (0 on failure).
void Expect(long result, long success, const std::string& call) {
    if (result != success)
        throw ToolError("demo: " + call + " returned " + std::to_string(result) + ", not " +
                        std::to_string(success));
}

void Started(int result, const std::string& call) {
    Expect(result, 0, call);
}

void Done(int result, const std::string& call) {
    Expect(result, 1, call);
}

// ---- The legacy exchange ----

void LegacyExchange(const std::string& dictPath, bool keyGiven, std::vector<DemoStep>& steps) {
    CKzDict2 dict;
    if (dict.ImportFromXML(dictPath.c_str()) != 1)
        throw ToolError(dictPath + ": the sample dictionary does not import");
    DecodeSettings read;
    read.haveKey = true;  // both ends of the demo hold the field key
    read.what = "demo";

    // 1. An earlier answer: the server answers the login (structure 101) with the session
    //    token in the record and the branch in the cookies; both are cache fields.
    std::vector<char> login(kBufferSize);
    {
        CZuVezaon ans(&dict);
        Started(ans.CreateStruct(101, login.data(), login.size()), "legacy 1: CreateStruct(101)");
        ans.InitBuffer();
        for (const std::string& v : {std::string("8A3F2C9D"), Gbk("张三"), std::string("0101"),
                                     std::string("12345678")})
            Done(ans.AddItemValue(v.c_str(), 0), "legacy 1: AddItemValue");
        Done(ans.AddLine(), "legacy 1: AddLine");
        CKzCookies cookies;
        char branch[] = "0101";
        Done(cookies.AddCookies(1004, branch), "legacy 1: AddCookies(1004)");
        Done(ans.SetReturn2(0, Gbk("登录成功").c_str(), 1, &cookies, nullptr),
             "legacy 1: SetReturn2");
        DemoStep s;
        s.title = "legacy 1: an earlier answer, login (structure 101), server to client";
        s.notes = {
            "SetReturn2 puts the return line with the cookies 1004=0101 in front of the "
            "record.",
            "The client reads it with its cache bound: the cookies and, by "
            "ExtractCacheField, the record's cache fields 1003 and 1004 go into the "
            "cache."};
        s.wire = Bytes(login.data(), ans.GetUsedBufferLen());
        s.decoded = model::DecodeLegacy(dict, 101, s.wire, read);
        steps.push_back(s);
    }
    CKzCache cache;
    {
        CZuVezaon rd(&dict, &cache);
        Started(rd.CreateStructToRead(101, login.data(), steps.back().wire.size()),
                "legacy 1: CreateStructToRead(101)");
        Done(rd.ExtractCacheField(), "legacy 1: ExtractCacheField");
    }

    // 2. The request: query orders (structure 108). The account travels encrypted; the
    //    session token is filled in from the cache.
    std::vector<char> req(kBufferSize);
    {
        CZuVezaon msg(&dict, &cache);
        Started(msg.CreateStruct(108, req.data(), req.size()), "legacy 2: CreateStruct(108)");
        msg.InitBuffer();
        Done(msg.SetItemValue(1001, "12345678", 1), "legacy 2: SetItemValue(1001)");
        Done(msg.SetItemValue(1030, "20240101", 0), "legacy 2: SetItemValue(1030)");
        Done(msg.SetItemValue(1031, "20240131", 0), "legacy 2: SetItemValue(1031)");
        Done(msg.SetItemLongValue(1033, 3), "legacy 2: SetItemLongValue(1033)");
        Done(msg.FillCacheAndAddLine(), "legacy 2: FillCacheAndAddLine");
        DemoStep s;
        s.title = "legacy 2: the request, query orders (structure 108), client to server";
        s.notes = {std::string("SetItemValue(1001, ..., 1) encrypts the account with the field "
                               "key (") +
                       (keyGiven ? "from the key file" : "the demo's sample key") +
                       ") and Base64-encodes it.",
                   "FillCacheAndAddLine fills the session token 1003 from the cache and ends "
                   "the line.",
                   "Decoded as the server reads it, with the key:"};
        s.wire = Bytes(req.data(), msg.GetUsedBufferLen());
        s.decoded = model::DecodeLegacy(dict, 108, s.wire, read);
        steps.push_back(s);
    }

    // 3. The answer: three orders (structure 109), the return line with cookies and a
    //    next-page mark, and a receipt as attachment.
    std::vector<char> ans(kBufferSize);
    {
        struct Order {
            const char *no, *time, *code, *name, *side, *price, *qty, *fill, *status;
        } orders[] = {
            {"A0001", "09:31:05", "600000", "浦发银行", "B", "7.85", "1000", "1000", "已成"},
            {"A0002", "10:02:41", "600519", "贵州茅台", "S", "1688.00", "100", "40", "部成"},
            {"A0003", "13:15:09", "000001", "平安银行", "B", "10.12", "500", "0", "已报"},
        };
        CZuVezaon msg(&dict);
        Started(msg.CreateStruct(109, ans.data(), ans.size()), "legacy 3: CreateStruct(109)");
        msg.InitBuffer();
        for (const Order& o : orders) {
            for (const std::string& v :
                 {std::string(o.no), std::string(o.time), std::string(o.code), Gbk(o.name),
                  std::string(o.side), std::string(o.price), std::string(o.qty),
                  std::string(o.fill), Gbk(o.status), std::string()})
                Done(msg.AddItemValue(v.c_str(), 0),
                     std::string("legacy 3: AddItemValue, order ") + o.no);
            Done(msg.AddLine(), std::string("legacy 3: AddLine, order ") + o.no);
        }
        unsigned char receipt[] = {'R', 'C', 'P', 'T', 0x01};
        const char cookies[] = "1004=0101";
        Done(msg.SetReturn4(0, Gbk("查询成功").c_str(), 3, cookies, sizeof(cookies) - 1, "A0003",
                            receipt, sizeof(receipt)),
             "legacy 3: SetReturn4");
        DemoStep s;
        s.title = "legacy 3: the answer, three orders (structure 109), server to client";
        s.notes = {
            "SetReturn4 inserts the return line (return 0, total 3, cookies, next page "
            "PA0003) and appends a 5-byte attachment behind the text's NUL."};
        s.wire = Bytes(ans.data(), msg.GetUsedBufferLen());
        s.decoded = model::DecodeLegacy(dict, 109, s.wire, read);
        steps.push_back(s);
    }
}

// ---- The IX version 2 exchange ----

void IxExchange(const std::string& dictPath, std::vector<DemoStep>& steps) {
    CIXDict dict;
    if (dict.ImportFromXML(dictPath.c_str()) != 1)
        throw ToolError(dictPath + ": the sample dictionary does not import as an IX one");
    DecodeSettings read;
    read.haveKey = true;
    read.what = "demo";

    // 4. The node asks for a quote (structure 102) in a self-describing version 2 package
    //    whose fields carry keys; it sets the values by key.
    std::vector<unsigned char> req(kBufferSize);
    CIXCommon node(&dict, static_cast<CKzCache*>(nullptr), 0);
    Done(node.CreateStructAs(102, req.data(), 0, req.size(), IX_MODE_WRITE,
                             0x02 | IX_PKG_REQ | IX_OPT_RESERVED | IX_OPT_KEYS | IX_OPT_NOSTRUCT),
         "IX 1: CreateStructAs(102)");
    Done(node.InitBuffer(), "IX 1: InitBuffer");
    Done(node.AddField(1003, "session", 0), "IX 1: AddField(1003, session)");
    Done(node.AddField(1010, "market", 0), "IX 1: AddField(1010, market)");
    Done(node.AddField(1011, "code", 0), "IX 1: AddField(1011, code)");
    Done(node.SetItemValue("code", "600000", 0), "IX 1: SetItemValue(code)");
    Done(node.SetItemValue("market", "SH", 0), "IX 1: SetItemValue(market)");
    Done(node.SetItemValue("session", "8A3F2C9D", 0), "IX 1: SetItemValue(session)");
    Done(node.AddEOL(), "IX 1: AddEOL");
    Done(node.SetEOR(), "IX 1: SetEOR");
    DemoStep ask;
    ask.title = "IX 1: the node's request, quote (structure 102), version 2 with keys";
    ask.notes = {
        "AddField declares the fields 1003, 1010 and 1011 with the keys session, market "
        "and code; SetItemValue(\"code\", ...) and the others set them by key.",
        "SetEOR puts the version tag (SPEC, STRUCT) and the field tag in front."};
    ask.wire = std::string(reinterpret_cast<char*>(req.data()), node.GetUsedBufferLen());
    ask.decoded = model::DecodeIx(dict, 0, ask.wire, read);
    steps.push_back(ask);

    // 5. The host reads the request and answers in its format (version 2: the answer's field
    //    tag carries full descriptors of the dictionary's structure 103).
    CIXCommon host(&dict, static_cast<CKzCache*>(nullptr), 0);
    Done(host.CreateStructToHostRead(102, req.data(), ask.wire.size()),
         "IX 2: CreateStructToHostRead(102)");
    char code[32] = {};
    // A reader answers its buffer, or null when the value cannot be read.
    if (!host.GetItemValueFromKey("code", code, sizeof(code), 0, ULONG_MAX))
        throw ToolError("demo: IX 2: GetItemValueFromKey(code) returned null");
    std::vector<unsigned char> ans(kBufferSize);
    CIXCommon reply(&dict, static_cast<CKzCache*>(nullptr), 0);
    Done(reply.CreateStructToHostWrite(103, ans.data(), ans.size(), host.GetPkgFormat(), 1),
         "IX 2: CreateStructToHostWrite(103)");
    Done(reply.InitBuffer(), "IX 2: InitBuffer");
    for (const std::string& v : {std::string(code), Gbk("浦发银行"), std::string("7.85"),
                                 std::string("7.84"), std::string("7.86"),
                                 std::string("1520300")})
        Done(reply.AddItemValue(v.c_str(), 0), "IX 2: AddItemValue");
    Done(reply.AddEOL(), "IX 2: AddEOL");
    Done(reply.SetReturn3(0, Gbk("行情").c_str(), 1, nullptr, 0, nullptr), "IX 2: SetReturn3");
    DemoStep answer;
    answer.title = "IX 2: the host's answer, quote (structure 103), in the request's format";
    answer.notes = {
        "The host read the request with CreateStructToHostRead and the value of key "
        "code with GetItemValueFromKey.",
        "CreateStructToHostWrite with the request's format word makes a version 2 "
        "answer whose field tag describes every field; SetReturn3 adds the summary.",
        "Decoded as the node reads it with CreateStructToNodeRead:"};
    answer.wire = std::string(reinterpret_cast<char*>(ans.data()), reply.GetUsedBufferLen());
    answer.decoded = model::DecodeIx(dict, 0, answer.wire, read);
    steps.push_back(answer);
}

std::string Indented(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        out += (line.empty() ? "" : "    ") + line + "\n";
        at = end + 1;
    }
    return out;
}

std::string RenderSteps(const std::vector<DemoStep>& steps) {
    std::string out;
    for (const DemoStep& s : steps) {
        out += "== " + s.title + "\n";
        for (const auto& note : s.notes) out += note + "\n";
        // The wire bytes without the final NUL: text, line ends, and any attachment trailer.
        out += "\nwire (" + std::to_string(s.wire.size()) + " bytes):\n";
        out += Indented(
            ReadableWire(std::string_view(s.wire).substr(0, s.wire.size() - 1), kCodePage));
        out += "\ndecoded:\n" + Indented(RenderMessageTables(s.decoded, kCodePage)) + "\n";
    }
    return out;
}

std::string StepsJson(const std::vector<DemoStep>& steps) {
    JsonWriter w;
    w.BeginObject().Key("steps").BeginArray();
    for (const DemoStep& s : steps) {
        w.BeginObject().Member("title", s.title).Key("notes").BeginArray();
        for (const auto& note : s.notes) w.String(note);
        w.EndArray()
            .Member("wire",
                    ReadableValue(std::string_view(s.wire).substr(0, s.wire.size() - 1), kCodePage))
            .Member("size", static_cast<long long>(s.wire.size()))
            .Key("decoded");
        WriteMessageJson(w, s.decoded, kCodePage);
        w.EndObject();
    }
    w.EndArray().EndObject();
    return w.Text();
}

int RunDemo(const DemoOptions& o) {
    std::string dir = FindExamples(o.examples);
    if (!o.keyFile.empty())
        UseKeyFile(o.keyFile);
    else if (ROVodiVurSetFieldKey(kDemoFieldKey, sizeof kDemoFieldKey) != 1)
        throw ToolError("the library refused the demo's sample key");
    std::vector<DemoStep> steps;
    LegacyExchange(dir + "/trading_session.xml", !o.keyFile.empty(), steps);
    IxExchange(dir + "/trading_session.xml", steps);
    WriteStdout(o.json ? StepsJson(steps) : RenderSteps(steps));
    return 0;
}

}  // namespace

void AddDemoCommand(CLI::App& app, const GlobalOptions&, Run& run) {
    auto opt = std::make_shared<DemoOptions>();
    CLI::App* cmd = app.add_subcommand(
        "demo", "Run a legacy and an IX exchange on the sample dictionary and show them");
    cmd->add_option("--examples", opt->examples,
                    "folder of the sample files (default: ./examples, then the installed ones)");
    cmd->add_option("--key-file", opt->keyFile,
                    "file holding the field key in hex (default: the demo's sample key)");
    cmd->add_flag("--json", opt->json, "write one JSON document instead of the tables");
    cmd->callback([opt, &run] { run = [opt] { return RunDemo(*opt); }; });
}

}  // namespace tool

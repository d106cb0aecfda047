// A legacy exchange, both sides in one program, on the sample dictionary
// examples/trading_session.xml: a client logs in and asks for its orders, a server answers.
//
//   1. client: login request (structure 100), the password travelling encrypted
//   2. server: reads it, answers (structure 101) with a session token for the client's cache
//   3. client: reads the answer; the session token and the branch go into its cache
//   4. client: order query (structure 108), the session token filled in from the cache
//   5. server: reads the query, answers (structure 109) with two orders and a next-page mark
//   6. client: reads the orders
//
// Every call's result is checked: the program stops at the first one that fails, says which,
// and exits with 1. Messages live in the caller's buffers; what a peer receives is the
// GetUsedBufferLen() bytes of the buffer (the text, its NUL and any attachment).
//
//   c++ -std=c++17 legacy_exchange.cpp $(pkg-config --cflags --libs rovodivur)
//   ./a.out examples/trading_session.xml
#include <ROVodiVur.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Structures of the sample dictionary: a request has an even ID, its answer the next one.
constexpr unsigned short kLoginRequest = 100;  // ACCOUNT PASSWORD BRANCH
constexpr unsigned short kLoginAnswer = 101;   // SESSION CUSTNAME BRANCH ACCOUNT
constexpr unsigned short kOrderQuery = 108;    // SESSION ACCOUNT BEGINDATE ENDDATE POSITION COUNT
constexpr unsigned short kOrderList = 109;     // ORDERNO ORDERTIME CODE NAME SIDE PRICE QTY ...

// Fields, by ID.
constexpr unsigned short kAccount = 1001, kPassword = 1002, kSession = 1003, kBranch = 1004,
                         kOrderNo = 1023, kStatus = 1025, kBeginDate = 1030, kEndDate = 1031,
                         kCount = 1033;

// The field key that secret values are encrypted with; both peers set the same one. (A real
// program reads it from a protected file, or names that file in ROVODIVUR_FIELD_KEY_FILE.)
const unsigned char kFieldKey[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                     0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};

// Starting a message answers 0, -1 on failure; the other writers answer 1, 0 on failure.
void Started(int result, const char* what) {
    if (result != 0) throw std::runtime_error(std::string(what) + " failed");
}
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
std::vector<char> Sent(const CZuVezaon& msg) {
    const char* p = msg.GetBufferAddress();
    return std::vector<char>(p, p + msg.GetUsedBufferLen());
}

void Exchange(const char* dictionaryFile) {
    // Both peers load the same dictionary (a real server and client each load their copy).
    CKzDict2 dict;
    Done(dict.ImportFromXML(dictionaryFile), "ImportFromXML");
    Done(ROVodiVurSetFieldKey(kFieldKey, sizeof kFieldKey), "ROVodiVurSetFieldKey");
    char value[256];

    // 1. Client: the login request. SetItemValue places each value by field ID; bSecret 1
    //    encrypts it with the field key. AddLine ends the record.
    std::vector<char> buffer(4096);
    CZuVezaon login(&dict);
    Started(login.CreateStruct(kLoginRequest, buffer.data(), buffer.size()), "CreateStruct(100)");
    login.InitBuffer();
    Done(login.SetItemValue(kAccount, "12345678", 0), "SetItemValue(ACCOUNT)");
    Done(login.SetItemValue(kPassword, "secret-pass", 1), "SetItemValue(PASSWORD, secret)");
    Done(login.SetItemValue(kBranch, "0101", 0), "SetItemValue(BRANCH)");
    Done(login.AddLine(), "AddLine");
    std::vector<char> wire = Sent(login);

    // 2. Server: reads the request. After CreateStructToRead no line is current: MoveToLine
    //    picks one. A request's record is line 0, and GetLineCount() is the number of the
    //    last line, so it is 0 for a one-line request.
    CZuVezaon request(&dict);
    Started(request.CreateStructToRead(kLoginRequest, wire.data(), wire.size()),
            "CreateStructToRead(100)");
    Done(request.MoveToLine(0), "MoveToLine(0)");
    const std::string account =
        Value(request.GetItemValueFromID(kAccount, value, sizeof value), "ACCOUNT");
    const std::string password =
        Value(request.GetItemValueFromID(kPassword, value, sizeof value, 1), "PASSWORD");
    Expect(account == "12345678" && password == "secret-pass", "the login request reads back");

    //    The answer: records first (AddItemValue appends the values of a line in the
    //    structure's field order), then SetReturn2 puts the return line (return number,
    //    message, total, cookies, next-page mark) in front of them as line 0.
    std::vector<char> answerBuffer(4096);
    CZuVezaon welcome(&dict);
    Started(welcome.CreateStruct(kLoginAnswer, answerBuffer.data(), answerBuffer.size()),
            "CreateStruct(101)");
    welcome.InitBuffer();
    for (const char* v : {"8A3F2C9D", "Zhang San", "0101", account.c_str()})
        Done(welcome.AddItemValue(v, 0), "AddItemValue (login answer)");
    Done(welcome.AddLine(), "AddLine");
    Done(welcome.SetReturn2(0, "welcome", 1, nullptr, nullptr), "SetReturn2");
    wire = Sent(welcome);

    // 3. Client: reads the answer with its cache bound. The return line is read directly;
    //    ExtractCacheField stores the record's cache fields (SESSION and BRANCH are cache
    //    fields in the dictionary) for the requests that follow.
    CKzCache cache;
    CZuVezaon answer(&dict, &cache);
    Started(answer.CreateStructToRead(kLoginAnswer, wire.data(), wire.size()),
            "CreateStructToRead(101)");
    Expect(answer.GetReturnNo() == 0, "the login is accepted");
    Done(answer.ExtractCacheField(), "ExtractCacheField");
    unsigned char token[64];
    unsigned short tokenLen = 0;
    Done(cache.GetCacheItemAsBinary(kSession, sizeof token, token, &tokenLen),
         "GetCacheItemAsBinary(SESSION)");
    Expect(std::string(reinterpret_cast<char*>(token), tokenLen) == "8A3F2C9D",
           "the session token is in the cache");

    // 4. Client: the order query. FillCacheAndAddLine fills every cache field of the
    //    structure from the cache (here the session token) and ends the line.
    CZuVezaon query(&dict, &cache);
    Started(query.CreateStruct(kOrderQuery, buffer.data(), buffer.size()), "CreateStruct(108)");
    query.InitBuffer();
    Done(query.SetItemValue(kAccount, account.c_str(), 0), "SetItemValue(ACCOUNT)");
    Done(query.SetItemValue(kBeginDate, "20240101", 0), "SetItemValue(BEGINDATE)");
    Done(query.SetItemValue(kEndDate, "20240131", 0), "SetItemValue(ENDDATE)");
    Done(query.SetItemLongValue(kCount, 20), "SetItemLongValue(COUNT)");
    Done(query.FillCacheAndAddLine(), "FillCacheAndAddLine");
    wire = Sent(query);

    // 5. Server: reads the query; the session token came from the client's cache.
    CZuVezaon asked(&dict);
    Started(asked.CreateStructToRead(kOrderQuery, wire.data(), wire.size()),
            "CreateStructToRead(108)");
    Done(asked.MoveToLine(0), "MoveToLine(0)");
    Expect(Value(asked.GetItemValueFromID(kSession, value, sizeof value), "SESSION") ==
               "8A3F2C9D",
           "the query carries the session token");
    Expect(asked.GetItemLongValueFromID(kCount) == 20, "the query asks for 20 lines");

    //    Two orders, then the return line with the total and the mark of the next page.
    CZuVezaon orders(&dict);
    Started(orders.CreateStruct(kOrderList, answerBuffer.data(), answerBuffer.size()),
            "CreateStruct(109)");
    orders.InitBuffer();
    const char* const rows[2][10] = {
        {"A0001", "09:31:05", "600000", "PFYH", "B", "7.85", "1000", "1000", "filled", "P1"},
        {"A0002", "10:02:41", "600519", "GZMT", "S", "1688.00", "100", "40", "partly", "P2"},
    };
    for (const auto& row : rows) {
        for (const char* v : row) Done(orders.AddItemValue(v, 0), "AddItemValue (order)");
        Done(orders.AddLine(), "AddLine");
    }
    Done(orders.SetReturn2(0, "", 2, nullptr, "A0002"), "SetReturn2");
    wire = Sent(orders);

    // 6. Client: reads the orders. Line 0 of an answer is its return line, so the records
    //    are lines 1 to GetLineCount().
    CZuVezaon list(&dict, &cache);
    Started(list.CreateStructToRead(kOrderList, wire.data(), wire.size()),
            "CreateStructToRead(109)");
    Expect(list.GetReturnNo() == 0 && list.GetTotalReturn() == 2, "the answer holds 2 orders");
    Expect(list.GetLineCount() == 2, "the answer has 2 record lines");
    Expect(Value(list.GetNextPageId(value, sizeof value), "next page") == "PA0002",
           "the next page starts after A0002 (the mark travels with its P)");
    for (unsigned short line = 1; line <= list.GetLineCount(); ++line) {
        Done(list.MoveToLine(line), "MoveToLine");
        const std::string no = Value(list.GetItemValueFromID(kOrderNo, value, sizeof value),
                                     "ORDERNO");
        const std::string status =
            Value(list.GetItemValueFromID(kStatus, value, sizeof value), "STATUS");
        Expect(no == rows[line - 1][0] && status == rows[line - 1][8], "order " + no);
        std::printf("order %s: %s\n", no.c_str(), status.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* dictionaryFile = argc > 1 ? argv[1] : "examples/trading_session.xml";
    try {
        Exchange(dictionaryFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "legacy exchange: %s\n", e.what());
        return 1;
    }
    std::printf("legacy exchange: every step checked\n");
    return 0;
}

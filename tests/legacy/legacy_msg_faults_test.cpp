// Allocation failures in the legacy message generation: the working areas of large secret,
// Base64 and code-page values (written, set and read), nested messages, and the cache object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy_msg_fixture.h"
#include "FaultLoop.h"

using alloc_test::ForEachInjectedFailure;
using alloc_test::Injection;
using legacy_msg_test::LegacyDict;
using legacy_msg_test::U;

namespace {

constexpr unsigned long kWorkingAreaFatal = 5;

// A message of structure 200 [120, 130] being written into a large buffer; the data code page
// is Big5 and the user's GBK, so texts written with code-page conversion are converted.
struct Writer {
    LegacyDict dict;
    CKzCache cache;
    std::vector<char> buffer = std::vector<char>(1 << 18);
    CZuVezaon msg{&dict, &cache};
    std::string before;
    Writer() {
        dict.SetCodePage(950, 936);
        EXPECT_EQ(0, msg.CreateStruct(200, buffer.data(), buffer.size()));
        msg.InitBuffer();
        EXPECT_EQ(1, msg.AddItemValue("first", 0));
        before = legacy_msg_test::Sent(msg);
    }
    // The failed write left the text as it was and recorded the working-area error; the
    // emptied message takes the same value.
    template <class Write>
    void ExpectWorkingAreaFatal(int r, Write write) {
        EXPECT_EQ(0, r);
        EXPECT_EQ(kWorkingAreaFatal, msg.GetLastFatalError());
        EXPECT_EQ(before, legacy_msg_test::Sent(msg));
        msg.InitBuffer();
        EXPECT_EQ(0u, msg.GetLastFatalError());
        EXPECT_EQ(1, msg.AddItemValue("first", 0));
        EXPECT_EQ(1, write(msg));
    }
};

// The same with the current line prepared by a first set, for the set worker.
struct LineWriter : Writer {
    LineWriter() {
        EXPECT_EQ(1, msg.SetItemValue(120, "c", 0));
        before = legacy_msg_test::Sent(msg);
    }
};

// A value above the stack areas of every stage: 10 GBK euro signs (two bytes each in Big5,
// so the in-place conversion needs its work buffer) and ASCII.
std::string LargeText() {
    return std::string(10, '\x80') + std::string(6000, 'a');
}

// Runs a write that needs heap working areas; every failure is fatal error 5.
template <class Fixture = Writer, class Write, class Check>
long ExpectFatalOnFailure(Write write, Check check) {
    return ForEachInjectedFailure<Fixture>(
        [&](Fixture& f) { return write(f.msg); },
        [&](Fixture& f, int r, const Injection&) { f.ExpectWorkingAreaFatal(r, write); },
        [&](Fixture& f, int r) {
            EXPECT_EQ(1, r);
            EXPECT_EQ(0u, f.msg.GetLastFatalError());
            check(f.msg);
        });
}

std::string ReadText(const CZuVezaon& msg, unsigned short nIndex, int bSecret) {
    std::vector<char> out(1 << 16);
    const char* p =
        msg.GetItemValue(nIndex, out.data(), static_cast<unsigned short>(out.size() - 1), bSecret);
    return p ? std::string(p) : std::string("<absent>");
}

// Secret texts need heap areas for their frame and Base64 text, converted texts for their
// copy and the conversion's work buffer; the set worker also for its escaped copy.
TEST(LegacyMsgFaults, LargeTextValues) {
    struct Case {
        std::string text;
        int bSecret;
    };
    for (const Case& c : {Case{std::string(6000, 's'), 1}, Case{LargeText(), 0}}) {
        SCOPED_TRACE(c.bSecret);
        EXPECT_GE(ExpectFatalOnFailure(
                      [&](CZuVezaon& m) { return m.AddItemValue(c.text.c_str(), c.bSecret); },
                      [&](CZuVezaon& m) { EXPECT_EQ(c.text, ReadText(m, 1, c.bSecret)); }),
                  2);
        EXPECT_GE(ExpectFatalOnFailure<LineWriter>(
                      [&](CZuVezaon& m) { return m.SetItemValue(130, c.text.c_str(), c.bSecret); },
                      [&](CZuVezaon& m) {
                          m.MoveToLine(0);
                          EXPECT_EQ(c.text, ReadText(m, 1, c.bSecret));
                      }),
                  3);
    }
}

TEST(LegacyMsgFaults, LargeBinaryValuesWithBase64) {
    std::vector<unsigned char> data(20000, 0x7C);
    EXPECT_GE(ExpectFatalOnFailure(
                  [&](CZuVezaon& m) {
                      return m.AddItemBinaryValue(data.data(),
                                                  static_cast<unsigned short>(data.size()), 0, 1);
                  },
                  [&](CZuVezaon&) {}),
              1);
    EXPECT_GE(ExpectFatalOnFailure<LineWriter>(
                  [&](CZuVezaon& m) {
                      return m.SetItemBinaryValue(130, data.data(),
                                                  static_cast<unsigned short>(data.size()), 0, 0);
                  },
                  [&](CZuVezaon&) {}),
              1);
}

// Reads of large values fail without changing the message; the same read then succeeds.
TEST(LegacyMsgFaults, LargeValueReads) {
    struct Written : Writer {
        std::string secret = std::string(6000, 's');
        std::string converted = LargeText();
        std::string sent;
        Written() {
            EXPECT_EQ(1, msg.AddItemValue(secret.c_str(), 1));
            EXPECT_EQ(1, msg.AddLine());
            EXPECT_EQ(1, msg.AddItemValue(converted.c_str(), 0));
            EXPECT_EQ(1, msg.AddItemValue(secret.c_str(), 1));
            EXPECT_EQ(1, msg.AddLine());
            msg.MoveToLine(0);
            sent = legacy_msg_test::Sent(msg);
        }
    };
    struct Read {
        unsigned short nLine, nIndex;
        int bSecret;
    };
    for (const Read& read : {Read{0, 1, 1}, Read{1, 0, 0}, Read{1, 1, 1}}) {
        SCOPED_TRACE(read.nLine * 10 + read.nIndex);
        EXPECT_GE(ForEachInjectedFailure<Written>(
                      [&](Written& f) {
                          f.msg.MoveToLine(read.nLine);
                          return ReadText(f.msg, read.nIndex, read.bSecret);
                      },
                      [&](Written& f, const std::string& r, const Injection&) {
                          EXPECT_EQ("<absent>", r);
                          EXPECT_EQ(f.sent, legacy_msg_test::Sent(f.msg));
                          EXPECT_EQ(0u, f.msg.GetLastFatalError());
                      },
                      [&](Written& f, const std::string& r) {
                          EXPECT_EQ(read.bSecret ? f.secret : f.converted, r);
                      }),
                  1);
    }
}

// The nested message: the outer one carries structure 500 [1, 2] in fields 1240 to 1242.
struct Nested {
    LegacyDict dict;
    std::vector<char> outerBuffer = std::vector<char>(4096);
    std::vector<char> innerBuffer = std::vector<char>(1024);
    CZuVezaon outer{&dict};
    CZuVezaon inner{&dict};
    CZuVezaon received{&dict};
    std::string sent;
    Nested() {
        EXPECT_EQ(0, inner.CreateStruct(500, innerBuffer.data(), innerBuffer.size()));
        inner.InitBuffer();
        EXPECT_EQ(1, inner.AddItemValue("x|y", 0));
        EXPECT_EQ(1, inner.AddItemValue("z", 0));
        EXPECT_EQ(1, inner.AddLine());
        EXPECT_EQ(0, outer.CreateStruct(600, outerBuffer.data(), outerBuffer.size()));
        outer.InitBuffer();
        EXPECT_EQ(1, outer.AddItemValue("code", 0));
        EXPECT_EQ(1, outer.AddItemZuVezaonValue(&inner));
        EXPECT_EQ(1, outer.AddLine());
        outer.MoveToLine(0);
        sent = legacy_msg_test::Sent(outer);
    }
    ~Nested() { outer.FreeZuVezaonValue(&received); }
};

TEST(LegacyMsgFaults, GetItemZuVezaonValue) {
    EXPECT_EQ(1, ForEachInjectedFailure<Nested>(
                     [](Nested& f) { return f.outer.GetItemZuVezaonValue(&f.received); },
                     [](Nested& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         EXPECT_EQ(nullptr, f.received.GetBufferAddress());
                         EXPECT_EQ(f.sent, legacy_msg_test::Sent(f.outer));
                         EXPECT_EQ(1, f.outer.GetItemZuVezaonValue(&f.received));
                     },
                     [](Nested& f, int r) {
                         EXPECT_EQ(1, r);
                         EXPECT_EQ("x|y", legacy_msg_test::Value(f.received, 0));
                     }));
}

// A nested structure of more than 1024 fields needs a heap area for its field list.
TEST(LegacyMsgFaults, AddItemZuVezaonValueWithLongFieldList) {
    struct Wide : Writer {
        std::vector<char> innerBuffer = std::vector<char>(1 << 16);
        CZuVezaon inner{&dict};
        Wide() {
            std::vector<tagFIELDINFO> fields;
            std::vector<unsigned short> ids;
            for (unsigned short id = 3000; id < 4100; ++id) {
                fields.push_back(FieldRecord(id).Desc("wide"));
                ids.push_back(id);
            }
            EXPECT_EQ(1, dict.RegisterFieldInfoNonStd(fields.data(),
                                                      static_cast<unsigned short>(fields.size())));
            const unsigned short wStruct = 700;
            EXPECT_EQ(1, dict.RegisterStructNonStd(&wStruct, 1));
            EXPECT_EQ(1, dict.RegisterStructField(700, ids.data(),
                                                  static_cast<unsigned short>(ids.size())));
            EXPECT_EQ(0, inner.CreateStruct(700, innerBuffer.data(), innerBuffer.size()));
            inner.InitBuffer();
            EXPECT_EQ(1, inner.AddLine());
        }
    };
    EXPECT_GE(
        ForEachInjectedFailure<Wide>([](Wide& f) { return f.msg.AddItemZuVezaonValue(&f.inner); },
                                     [](Wide& f, int r, const Injection&) {
                                         EXPECT_EQ(0, r);
                                         EXPECT_EQ(kWorkingAreaFatal, f.msg.GetLastFatalError());
                                     },
                                     [](Wide& f, int r) {
                                         EXPECT_EQ(1, r);
                                         EXPECT_EQ(0u, f.msg.GetLastFatalError());
                                     }),
        1);
}

// Cache values fill requests with the set worker, whose escaped copy of a value of 8194 bytes
// lives on the heap.
TEST(LegacyMsgFaults, FillingLargeCacheValues) {
    struct Request : Writer {
        std::vector<unsigned char> value = std::vector<unsigned char>(8194, '|');
        Request() {
            EXPECT_EQ(1, cache.SetCacheItemAsBinary(7, value.data(), 8194));
            EXPECT_EQ(0, msg.CreateStruct(300, buffer.data(), buffer.size()));
            msg.InitBuffer();
            EXPECT_EQ(1, msg.AddItemValue("first", 0));
            before = legacy_msg_test::Sent(msg);
        }
    };
    EXPECT_GE(
        ForEachInjectedFailure<Request>([](Request& f) { return f.msg.FillCacheAndAddLine(); },
                                        [](Request& f, int r, const Injection&) {
                                            EXPECT_EQ(0, r);
                                            EXPECT_EQ(kWorkingAreaFatal, f.msg.GetLastFatalError());
                                        },
                                        [](Request&, int r) { EXPECT_EQ(1, r); }),
        1);
}

// Fifty items fill the first block of slots; the next new item needs a larger array.
struct FullCache {
    CKzCache cache;
    std::vector<std::vector<unsigned char>> values;
    FullCache() {
        for (unsigned short id = 1; id <= 50; ++id) {
            values.push_back(std::vector<unsigned char>(id, static_cast<unsigned char>(id)));
            EXPECT_EQ(1, cache.SetCacheItemAsBinary(id, values.back().data(), id));
        }
    }
    void ExpectItems(const CKzCache& c) const {
        __POSITION* pos = c.GetFirstCachePosition();
        for (unsigned short id = 1; id <= 50; ++id) {
            EXPECT_EQ(id, c.GetNextCache(pos));
            std::vector<unsigned char> out(64);
            unsigned short nLen = 0;
            EXPECT_EQ(1, c.GetCacheItemAsBinary(id, 64, out.data(), &nLen));
            out.resize(nLen);
            EXPECT_EQ(values[id - 1], out);
        }
    }
};

TEST(LegacyMsgFaults, CacheStores) {
    EXPECT_EQ(2, ForEachInjectedFailure<FullCache>(
                     [&](FullCache& f) { return f.cache.SetCacheItemAsBinary(51, U("new"), 3); },
                     [](FullCache& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         f.ExpectItems(f.cache);
                         unsigned short nLen = 0;
                         unsigned char out[8];
                         EXPECT_EQ(0, f.cache.GetCacheItemAsBinary(51, 8, out, &nLen));
                     },
                     [](FullCache& f, int r) {
                         EXPECT_EQ(1, r);
                         f.ExpectItems(f.cache);
                     }));
    // A replaced value stays as it was when the copy cannot be made.
    EXPECT_EQ(1, ForEachInjectedFailure<FullCache>(
                     [&](FullCache& f) { return f.cache.SetCacheItemAsBinary(7, U("abc"), 3); },
                     [](FullCache& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         f.ExpectItems(f.cache);
                     },
                     [&](FullCache& f, int r) {
                         EXPECT_EQ(1, r);
                         unsigned char out[8];
                         unsigned short nLen = 0;
                         EXPECT_EQ(1, f.cache.GetCacheItemAsBinary(7, 8, out, &nLen));
                         EXPECT_EQ(std::string("abc"), std::string(out, out + nLen));
                     }));
}

TEST(LegacyMsgFaults, CacheCopies) {
    struct Copy : FullCache {
        CKzCache* pCopy = nullptr;
        CKzCache target;
        Copy() { EXPECT_EQ(1, target.SetCacheItemAsBinary(99, U("old"), 3)); }
        ~Copy() { delete pCopy; }
    };
    EXPECT_GE(ForEachInjectedFailure<Copy>(
                  [](Copy& f) {
                      f.pCopy = new CKzCache(f.cache);
                      return 0;
                  },
                  [](Copy& f, int, const Injection&) {
                      // A copy without its memory is empty.
                      EXPECT_EQ(nullptr, f.pCopy->GetFirstCachePosition());
                      EXPECT_EQ(1, f.pCopy->SetCacheItemAsBinary(3, U("x"), 1));
                  },
                  [](Copy& f, int) { f.ExpectItems(*f.pCopy); }),
              51);
    EXPECT_GE(ForEachInjectedFailure<Copy>(
                  [](Copy& f) {
                      f.target = f.cache;
                      return 0;
                  },
                  [](Copy& f, int, const Injection&) {
                      // A failed assignment changes nothing.
                      __POSITION* pos = f.target.GetFirstCachePosition();
                      EXPECT_EQ(99, f.target.GetNextCache(pos));
                      EXPECT_EQ(nullptr, pos);
                      f.ExpectItems(f.cache);
                  },
                  [](Copy& f, int) { f.ExpectItems(f.target); }),
              51);
}

// Extracting the cache fields of an answer stores each value; a store that fails fails the
// extraction and keeps what was stored before.
TEST(LegacyMsgFaults, ExtractCacheField) {
    struct Answer {
        LegacyDict dict;
        CKzCache cache;
        std::vector<char> buffer = std::vector<char>(1024);
        CZuVezaon msg{&dict, &cache};
        Answer() {
            EXPECT_EQ(0, msg.CreateStruct(301, buffer.data(), buffer.size()));
            msg.InitBuffer();
            for (const char* v : {"code", "seven", "five", "nine"})
                EXPECT_EQ(1, msg.AddItemValue(v, 0));
            EXPECT_EQ(1, msg.AddLine());
            msg.MoveToLine(0);
        }
        std::string Item(unsigned short id) const {
            unsigned char out[16];
            unsigned short nLen = 0;
            if (!cache.GetCacheItemAsBinary(id, sizeof out, out, &nLen)) return "<absent>";
            return std::string(out, out + nLen);
        }
    };
    EXPECT_GE(ForEachInjectedFailure<Answer>([](Answer& f) { return f.msg.ExtractCacheField(); },
                                             [](Answer& f, int r, const Injection& i) {
                                                 EXPECT_EQ(0, r);
                                                 // Two allocations per new item: the array once,
                                                 // then each value.
                                                 if (i.nAllowed >= 2) {
                                                     EXPECT_EQ("seven", f.Item(7));
                                                 }
                                             },
                                             [](Answer& f, int r) {
                                                 EXPECT_EQ(1, r);
                                                 EXPECT_EQ("nine", f.Item(9));
                                             }),
              4);
}

// The return line: a piece that cannot get its working area would be missing from the line;
// the answer becomes the error answer of the working-area error instead.
TEST(LegacyMsgFaults, ReturnLine) {
    const std::string cookies(3000, 'c');
    EXPECT_GE(ForEachInjectedFailure<Writer>(
                  [&](Writer& f) {
                      EXPECT_EQ(1, f.msg.AddLine());
                      return f.msg.SetReturn3(0, "ok", 1, cookies.c_str(),
                                              static_cast<long>(cookies.size()), "12");
                  },
                  [](Writer& f, int r, const Injection&) {
                      EXPECT_EQ(0, r);
                      EXPECT_EQ(kWorkingAreaFatal, f.msg.GetLastFatalError());
                      EXPECT_EQ(-2, f.msg.GetReturnNo());
                      EXPECT_EQ(std::string::npos, legacy_msg_test::Text(f.msg).find("first"));
                  },
                  [&](Writer& f, int r) {
                      EXPECT_EQ(1, r);
                      EXPECT_EQ("0|ok|1|" + cookies + "|P12|\r\nfirst|\r\n",
                                legacy_msg_test::Text(f.msg));
                  }),
              1);
}

}  // namespace

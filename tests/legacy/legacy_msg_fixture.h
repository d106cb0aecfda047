// A small dictionary and message helpers shared by the legacy message tests.
#ifndef TESTS_LEGACY_MSG_FIXTURE_H
#define TESTS_LEGACY_MSG_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DictBuilder.h"
#include "FieldRecord.h"
#include "KzCache.h"
#include "KzDict.h"
#include "MessageBuilder.h"
#include "ZuVezaon.h"
#include "util/Alloc.h"

namespace legacy_msg_test {

// Fields: 120 code, 130 amount, 1 and 2 (nested content), 5, 7 and 9 cache fields, 1240-1242
// the nested message fields. Structures:
//   200/201 [120, 130]              the worked example (99 too: cookies in the user code page)
//   300/301 [120, 7, 130] / [120, 7, 5, 9]   requests and answers with cache fields
//   500/501 [1, 2]                  a message carried nested
//   600/601 [120, 1240, 1241, 1242] a message carrying one
class LegacyDict : public CKzDict2 {
public:
    LegacyDict() {
        const std::vector<tagFIELDREF> pair = GlobalRefs({120, 130});
        const std::vector<tagFIELDREF> nested = GlobalRefs({1, 2});
        const std::vector<tagFIELDREF> outer = GlobalRefs({120, 1240, 1241, 1242});
        const DictTable table = {{FieldRecord(120).Desc("code"),
                                  FieldRecord(130).Desc("amount"),
                                  FieldRecord(1).Desc("one"),
                                  FieldRecord(2).Desc("two"),
                                  FieldRecord(5).Desc("five").Cache(1),
                                  FieldRecord(7).Desc("seven").Cache(1),
                                  FieldRecord(9).Desc("nine").Cache(1),
                                  FieldRecord(1240).Desc("nested id"),
                                  FieldRecord(1241).Desc("nested list"),
                                  FieldRecord(1242).Desc("nested text")},
                                 {{98, {}},
                                  {99, pair},
                                  {200, pair},
                                  {201, pair},
                                  {300, GlobalRefs({120, 7, 130})},
                                  {301, GlobalRefs({120, 7, 5, 9})},
                                  {500, nested},
                                  {501, nested},
                                  {600, outer},
                                  {601, outer}}};
        EXPECT_EQ(RegisterLegacyDict(*this, table), 1);
    }
};

// The text of a message up to its NUL.
inline std::string Text(const CZuVezaon& msg) {
    return std::string(msg.GetBufferAddress());
}

// All bytes a message would send.
inline std::string Sent(const CZuVezaon& msg) {
    return std::string(msg.GetBufferAddress(), msg.GetUsedBufferLen());
}

inline std::string Value(const CZuVezaon& msg, unsigned short index, int secret = 0,
                         unsigned long line = ULONG_MAX) {
    char buf[512];
    const char* p = msg.GetItemValue(index, buf, sizeof buf, secret, line);
    return p ? std::string(p) : std::string("<absent>");
}

inline unsigned char* U(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}

// The worked example's answer: two records and the return line "0|ok|2|||".
inline void WriteExampleAnswer(CZuVezaon& msg) {
    msg.InitBuffer();
    EXPECT_EQ(AddMessageLines(msg, MessageRows{{{"600000", MessageValue::Long(100)},
                                                {"a|b", MessageValue::Long(-5)}}}),
              1);
    EXPECT_EQ(msg.SetReturn(0, "ok", 2), 1);
}

}  // namespace legacy_msg_test

#endif  // TESTS_LEGACY_MSG_FIXTURE_H

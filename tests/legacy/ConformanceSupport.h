// Builders shared by the conformance tests of the legacy dictionary and message buffer: a small
// dictionary made in code and readers that turn results into strings, so that tables of cases
// compare bytes exactly. Records and files come from the dictionary tests' builders.
#ifndef ROVODIVUR_TESTS_LEGACY_CONFORMANCESUPPORT_H
#define ROVODIVUR_TESTS_LEGACY_CONFORMANCESUPPORT_H

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "KzCache.h"
#include "KzDict.h"
#include "ZuVezaon.h"
#include "DictTestSupport.h"

namespace conformance {

using IDs = std::vector<unsigned short>;

// Fields 120 code, 130 amount, 5 and 7 (cache fields). Structures:
//   99, 200, 201  [120, 130]
//   300 / 301     [120, 7, 130] / [120, 7, 5]
class MessageDict : public CKzDict2 {
public:
    MessageDict() {
        using dict_test::RegistryField;
        const tagFIELDINFO fields[] = {RegistryField(120, "code"), RegistryField(130, "amount"),
                                       RegistryField(5, "five").Cache(1), RegistryField(7, "seven").Cache(1)};
        EXPECT_EQ(1, RegisterFieldInfo(fields, 4));
        const unsigned short structs[] = {99, 200, 201, 300, 301};
        EXPECT_EQ(1, RegisterStruct(structs, 5));
        const unsigned short pair[] = {120, 130};
        const unsigned short req[] = {120, 7, 130};
        const unsigned short ans[] = {120, 7, 5};
        for (unsigned short id : {99, 200, 201}) EXPECT_EQ(1, RegisterStructField(id, pair, 2));
        EXPECT_EQ(1, RegisterStructField(300, req, 3));
        EXPECT_EQ(1, RegisterStructField(301, ans, 3));
    }
};

// The text of a message up to its NUL, and every byte it would send.
inline std::string Text(const CZuVezaon& msg) {
    return std::string(msg.GetBufferAddress());
}
inline std::string Sent(const CZuVezaon& msg) {
    return std::string(msg.GetBufferAddress(), msg.GetUsedBufferLen());
}

constexpr const char* kAbsent = "<absent>";

inline std::string Value(const CZuVezaon& msg, unsigned short index, int secret = 0,
                         unsigned long line = ULONG_MAX) {
    char buf[4096];
    const char* p = msg.GetItemValue(index, buf, sizeof buf, secret, line);
    return p ? std::string(p) : std::string(kAbsent);
}

inline unsigned char* U(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}

}  // namespace conformance

#endif  // ROVODIVUR_TESTS_LEGACY_CONFORMANCESUPPORT_H

// What the field key tests write and read: a legacy dictionary with structure 200 [120, 130]
// and an IX dictionary with structures 4200/4201 [101, 102], writers for both generations, and
// the texts the secret values of those writers give with the tests' field key.
#ifndef ROVODIVUR_TESTS_FRAME_FIELD_KEY_FIELDKEYCASES_H
#define ROVODIVUR_TESTS_FRAME_FIELD_KEY_FIELDKEYCASES_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DictBuilder.h"
#include "FieldRecord.h"
#include "ROVodiVur.h"
#include "codecs/BlowFish.h"

namespace field_key_test {

// With the tests' key: "600000" and the bytes 00 7C FF, both encrypted and in Base64.
constexpr char kSecretAnswerLine[] = "l9qIh/mpJJU=|abbR79cDLb0=|\r\n";
// With the tests' key: the empty text and "pass", both secret.
constexpr char kSecretRequestLine[] = "8Htt2TOnpTc=|V9UAOSy3Njk=|\r\n";
// With the tests' key: "12345678", secret, set by the key "acct" in a version 2 request.
constexpr char kSecretKeyedLine[] = "RFYfKUg/dsN065tP2/BuJA==|\r\n";
// With the tests' key: IXEncode of "a|b", encrypted and in Base64.
constexpr char kSecretEncoded[] = "xu2c8mIPFEo=";

// The binary value of the answers (the writers take it by a non-const pointer).
inline unsigned char* Binary() {
    static unsigned char bytes[] = {0x00, 0x7C, 0xFF};
    return bytes;
}
constexpr unsigned short kBinaryLen = 3;

class LegacyDict : public CKzDict2 {
public:
    LegacyDict() {
        const DictTable table = {
            {FieldRecord(120).Desc("code").Width(8), FieldRecord(130).Desc("amount").Width(8)},
            {{200, GlobalRefs({120, 130})}, {201, GlobalRefs({120, 130})}}};
        EXPECT_EQ(RegisterLegacyDict(*this, table), 1);
    }
};

class IXTestDict : public CIXDict {
public:
    IXTestDict() {
        const DictTable table = {
            {FieldRecord(101).Desc("Code").Width(8), FieldRecord(102).Desc("Name").Width(8)},
            {{4200, GlobalRefs({101, 102})}, {4201, GlobalRefs({101, 102})}}};
        RegisterIXDict(*this, table);
    }
};

// All bytes a message would send, its NUL included.
inline std::string Sent(const CZuVezaon& msg) {
    return std::string(msg.GetBufferAddress(), msg.GetUsedBufferLen());
}
inline std::string Sent(const CIXCommon& pkg) {
    return std::string(reinterpret_cast<const char*>(pkg.GetBuffer()), pkg.GetUsedBufferLen());
}

// The writers of both generations, each on a buffer of its own, as the cases use them.
struct Writers {
    Writers() {
        EXPECT_EQ(legacyAnswer.CreateStruct(200, legacyAnswerBuf, sizeof legacyAnswerBuf), 0);
        legacyAnswer.InitBuffer();
        EXPECT_EQ(legacyRequest.CreateStruct(200, legacyRequestBuf, sizeof legacyRequestBuf), 0);
        legacyRequest.InitBuffer();
        EXPECT_EQ(ixAnswer.CreateStructToHostWrite(4201, ixAnswerBuf, sizeof ixAnswerBuf, 1, 0), 1);
        EXPECT_EQ(ixAnswer.InitBuffer(), 1);
        EXPECT_EQ(ixRequest.CreateStructToNodeWrite(4200, ixRequestBuf, sizeof ixRequestBuf), 1);
        EXPECT_EQ(ixRequest.InitBuffer(), 1);
        // No dictionary: fields join by key.
        EXPECT_EQ(
            ixKeyed.CreateStructAs(4200, ixKeyedBuf, 0, sizeof ixKeyedBuf, IX_MODE_WRITE, 0xB12),
            1);
        EXPECT_EQ(ixKeyed.InitBuffer(), 1);
    }

    // The secret writes of every writer, in the order their lines above were pinned. Each
    // result is 1 or 0 as the writer returned it.
    std::string WriteSecrets() {
        std::string r;
        auto note = [&r](int ok) { r += ok ? '1' : '0'; };
        note(legacyAnswer.AddItemValue("600000", 1));
        note(legacyAnswer.AddItemBinaryValue(Binary(), kBinaryLen, 1, 1));
        note(legacyRequest.SetItemValue(130, "pass", 1));
        note(legacyRequest.SetItemValue(120, "", 1));
        note(ixAnswer.AddItemValue("600000", 1));
        note(ixAnswer.AddItemBinaryValue(Binary(), kBinaryLen, 1, 1));
        note(ixRequest.SetItemValue(102, "pass", 1));
        note(ixRequest.SetItemValue(101, "", 1));
        note(ixKeyed.SetItemValue("acct", "12345678", 1));
        return r;
    }

    LegacyDict legacyDict;
    IXTestDict ixDict;
    char legacyAnswerBuf[512] = {};
    char legacyRequestBuf[512] = {};
    unsigned char ixAnswerBuf[512] = {};
    unsigned char ixRequestBuf[512] = {};
    unsigned char ixKeyedBuf[512] = {};
    CZuVezaon legacyAnswer{&legacyDict};
    CZuVezaon legacyRequest{&legacyDict};
    CIXCommon ixAnswer{&ixDict, nullptr, 0};
    CIXCommon ixRequest{&ixDict, nullptr, 0};
    CIXCommon ixKeyed;
};

// A received legacy answer of structure 201 and a received IX answer of structure 4201, each
// with a return line in front of kSecretAnswerLine.
struct Readers {
    Readers() {
        const std::string text = std::string("0|ok|1|||\r\n") + kSecretAnswerLine;
        std::memcpy(legacyBuf, text.c_str(), text.size() + 1);
        std::memcpy(ixBuf, text.c_str(), text.size() + 1);
        EXPECT_EQ(legacy.CreateStructToRead(201, legacyBuf, text.size() + 1), 0);
        EXPECT_EQ(ix.CreateStructToNodeRead(4201, ixBuf, text.size() + 1), 1);
    }

    // The first value of the record read as secret text: "<absent>" when it does not read.
    std::string LegacyValue() {
        char sz[64];
        const char* p = legacy.GetItemValue(0, sz, sizeof sz, 1);
        return p ? p : "<absent>";
    }
    std::string IXValue() {
        char sz[64];
        const char* p = ix.GetItemValue(0, sz, sizeof sz, 1, static_cast<unsigned long>(-1));
        return p ? p : "<absent>";
    }

    LegacyDict legacyDict;
    IXTestDict ixDict;
    char legacyBuf[256] = {};
    unsigned char ixBuf[256] = {};
    CZuVezaon legacy{&legacyDict};
    CIXCommon ix{&ixDict, nullptr, 0};
};

inline bool BothContextsUnkeyed() {
    return !rovodivur::g_LegacyFieldCipher.IsKeyed() && !rovodivur::g_IXFieldCipher.IsKeyed();
}

}  // namespace field_key_test

#endif  // ROVODIVUR_TESTS_FRAME_FIELD_KEY_FIELDKEYCASES_H

// A process in which no field key was set: both contexts are unkeyed, every secret value
// written is refused with fatal error 2 and leaves its message as it was, every secret value
// read is absent, and the cipher-frame functions give their failure results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldKeyCases.h"
#include "wire/ErrorTexts.h"

using namespace field_key_test;

namespace {

const std::string kNothing(1, '\0');

TEST(NoFieldKey, BothContextsAreUnkeyedAtLoad) {
    EXPECT_TRUE(BothContextsUnkeyed());
}

TEST(NoFieldKey, SecretWritesAreRefusedAndLeaveNothingBehind) {
    ASSERT_TRUE(BothContextsUnkeyed());
    Writers w;
    EXPECT_EQ(w.legacyAnswer.AddItemValue("600000", 1), 0);
    EXPECT_EQ(w.legacyAnswer.GetLastFatalError(), 2ul);
    EXPECT_EQ(Sent(w.legacyAnswer), kNothing);
    // A set on a fresh line refuses before the line's skeleton is laid.
    EXPECT_EQ(w.legacyRequest.SetItemValue(130, "pass", 1), 0);
    EXPECT_EQ(w.legacyRequest.GetLastFatalError(), 2ul);
    EXPECT_EQ(Sent(w.legacyRequest), kNothing);

    EXPECT_EQ(w.ixAnswer.AddItemBinaryValue(Binary(), kBinaryLen, 1, 1), 0);
    EXPECT_EQ(w.ixAnswer.GetFatalError(), 2ul);
    EXPECT_EQ(Sent(w.ixAnswer), kNothing);
    EXPECT_EQ(w.ixRequest.SetItemValue(102, "pass", 1), 0);
    EXPECT_EQ(w.ixRequest.GetFatalError(), 2ul);
    EXPECT_EQ(Sent(w.ixRequest), kNothing);
    // A field that a set by key would add does not join the field table either.
    EXPECT_EQ(w.ixKeyed.SetItemValue("acct", "12345678", 1), 0);
    EXPECT_EQ(w.ixKeyed.GetFatalError(), 2ul);
    EXPECT_EQ(w.ixKeyed.GetFieldNum(), 0);
    EXPECT_EQ(Sent(w.ixKeyed), kNothing);
}

TEST(NoFieldKey, EveryWriteAfterARefusedSecretFails) {
    Writers w;
    ASSERT_EQ(w.WriteSecrets(), "000000000");
    EXPECT_EQ(w.legacyAnswer.AddItemValue("plain", 0), 0);
    EXPECT_EQ(w.ixAnswer.AddItemValue("plain", 0), 0);
    EXPECT_EQ(w.ixRequest.SetItemValue(101, "plain", 0), 0);
}

TEST(NoFieldKey, PlainValuesStillWork) {
    Writers w;
    EXPECT_EQ(w.legacyAnswer.AddItemValue("600000", 0), 1);
    EXPECT_EQ(w.ixAnswer.AddItemValue("600000", 0), 1);
    EXPECT_EQ(w.ixRequest.SetItemValue(101, "600000", 0), 1);
}

// The summary writers turn the refusal into the error answer of an encryption failure, the
// one place where a write carries a text.
TEST(NoFieldKey, ErrorAnswerNamesTheEncryptionFailure) {
    Writers w;
    ASSERT_EQ(w.WriteSecrets(), "000000000");
    EXPECT_EQ(w.legacyAnswer.SetReturn(0, "ok", 1), 0);
    EXPECT_EQ(Sent(w.legacyAnswer),
              std::string("-2|") + rovodivur::kTextEncrypt + "|0|||\r\n" + kNothing);
    EXPECT_EQ(w.ixAnswer.SetReturn(0, "ok", 1), 1);
    EXPECT_EQ(Sent(w.ixAnswer),
              std::string("-2|") + rovodivur::kTextEncrypt + "(2)|0|||\r\n" + kNothing);
}

TEST(NoFieldKey, SecretReadsAreAbsent) {
    Readers r;
    EXPECT_EQ(r.LegacyValue(), "<absent>");
    EXPECT_EQ(r.IXValue(), "<absent>");
    // Read as plain values they are the Base64 texts they are.
    char sz[64];
    EXPECT_STREQ(r.legacy.GetItemValue(0, sz, sizeof sz, 0), "l9qIh/mpJJU=");
    // Reads record nothing.
    EXPECT_EQ(r.legacy.GetLastFatalError(), 0ul);
    EXPECT_EQ(r.ix.GetFatalError(), 0ul);
}

TEST(NoFieldKey, IXEncodeRecordsTheEncryptionFailure) {
    CIXCommon pkg;
    unsigned char value[] = {'a', '|', 'b'};
    char out[64] = "unchanged";
    unsigned long n = 99;
    EXPECT_EQ(pkg.IXEncode(value, 3, 1, 1, 0, out, sizeof out, n), 0);
    EXPECT_EQ(pkg.GetFatalError(), 2ul);
    EXPECT_EQ(n, 0ul);
    unsigned short wLen = 0;
    unsigned char back[8];
    EXPECT_EQ(pkg.IXDecode(kSecretEncoded, 12, 1, 1, 0, back, sizeof back, wLen), 0);
}

TEST(NoFieldKey, CipherFrameFunctionsFail) {
    for (const rovodivur::CBlowFish* ctx :
         {&rovodivur::g_LegacyFieldCipher, &rovodivur::g_IXFieldCipher}) {
        std::vector<unsigned char> frame(16, 0xA5);
        const std::vector<unsigned char> before = frame;
        EXPECT_EQ(rovodivur::EncryptFieldFrame(*ctx, "pass", 4, frame.data(), frame.size()), 0u);
        unsigned long dwValueLen = 0;
        EXPECT_EQ(rovodivur::DecryptFieldFrame(*ctx, frame.data(), 16, dwValueLen), 0);
        EXPECT_EQ(ctx->Encrypt(frame.data(), 8), 0);
        EXPECT_EQ(ctx->Decrypt(frame.data(), 8), 0);
        EXPECT_EQ(ctx->Encrypt(frame.data(), 0), 0);
        EXPECT_EQ(frame, before);
    }
}

}  // namespace

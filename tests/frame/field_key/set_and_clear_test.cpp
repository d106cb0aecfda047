// Setting the key and clearing it again. With the tests' key set by ROVodiVurSetFieldKey, the
// secret values of both generations come out byte for byte as before the library lost its
// built-in key (the texts were taken from that build with the same key set);
// ROVodiVurClearFieldKey takes the process back to where it started.
#include <gtest/gtest.h>

#include <string>

#include "FieldKeyCases.h"
#include "TestFieldKey.h"

using namespace field_key_test;

namespace {

// Every case starts and ends without a key.
class FieldKeySetting : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BothContextsUnkeyed()); }
    void TearDown() override { ROVodiVurClearFieldKey(); }
};

TEST_F(FieldKeySetting, SecretValuesGiveThePinnedBytes) {
    ASSERT_TRUE(rovodivur_test::UseTestFieldKey());
    Writers w;
    ASSERT_EQ(w.WriteSecrets(), "111111111");
    ASSERT_EQ(w.legacyAnswer.AddLine(), 1);
    ASSERT_EQ(w.legacyRequest.AddLine(), 1);
    ASSERT_EQ(w.ixAnswer.AddEOL(), 1);
    ASSERT_EQ(w.ixRequest.AddEOL(), 1);
    ASSERT_EQ(w.ixKeyed.AddEOL(), 1);
    const std::string nul(1, '\0');
    EXPECT_EQ(Sent(w.legacyAnswer), kSecretAnswerLine + nul);
    EXPECT_EQ(Sent(w.legacyRequest), kSecretRequestLine + nul);
    EXPECT_EQ(Sent(w.ixAnswer), kSecretAnswerLine + nul);
    EXPECT_EQ(Sent(w.ixRequest), kSecretRequestLine + nul);
    EXPECT_EQ(Sent(w.ixKeyed), kSecretKeyedLine + nul);

    unsigned char value[] = {'a', '|', 'b'};
    char out[64];
    unsigned long n = 0;
    ASSERT_EQ(w.ixKeyed.IXEncode(value, 3, 1, 1, 0, out, sizeof out, n), 1);
    EXPECT_EQ(std::string(out, n), kSecretEncoded);
}

TEST_F(FieldKeySetting, SecretValuesReadBack) {
    ASSERT_TRUE(rovodivur_test::UseTestFieldKey());
    Readers r;
    EXPECT_EQ(r.LegacyValue(), "600000");
    EXPECT_EQ(r.IXValue(), "600000");
}

TEST_F(FieldKeySetting, RefusedSettingLeavesTheContextsUnkeyed) {
    EXPECT_EQ(ROVodiVurSetFieldKey(nullptr, 16), 0);
    EXPECT_EQ(ROVodiVurSetFieldKey(rovodivur_test::kTestFieldKey, 0), 0);
    EXPECT_TRUE(BothContextsUnkeyed());
}

TEST_F(FieldKeySetting, ClearingRefusesSecretsAgain) {
    ASSERT_TRUE(rovodivur_test::UseTestFieldKey());
    ROVodiVurClearFieldKey();
    EXPECT_TRUE(BothContextsUnkeyed());
    Writers w;
    EXPECT_EQ(w.WriteSecrets(), "000000000");
    EXPECT_EQ(w.legacyRequest.GetLastFatalError(), 2ul);
    EXPECT_EQ(w.ixKeyed.GetFatalError(), 2ul);
    Readers r;
    EXPECT_EQ(r.LegacyValue(), "<absent>");
    EXPECT_EQ(r.IXValue(), "<absent>");

    // Set again, the same key reads what it wrote before.
    ASSERT_TRUE(rovodivur_test::UseTestFieldKey());
    EXPECT_EQ(r.LegacyValue(), "600000");
    EXPECT_EQ(r.IXValue(), "600000");
}

TEST_F(FieldKeySetting, ClearingWipesTheSchedules) {
    ASSERT_TRUE(rovodivur_test::UseTestFieldKey());
    ROVodiVurClearFieldKey();
    for (const rovodivur::CBlowFish* ctx :
         {&rovodivur::g_LegacyFieldCipher, &rovodivur::g_IXFieldCipher}) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(ctx);
        EXPECT_EQ(std::string(p, p + sizeof *ctx), std::string(sizeof *ctx, '\0'));
    }
}

}  // namespace

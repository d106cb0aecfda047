/*
 * Checks the Blowfish cipher against known blocks, then the field frames built on it, and last the
 * two global contexts that ROVodiVurSetFieldKey keys. The cipher works in place on 8-byte blocks
 * with each 32-bit half stored little-endian, so published vectors pass through LibraryBlock
 * before they are compared. A field frame is a 16-bit length, the value and zero bytes up to a
 * whole block, all encrypted. The frame cases use a context of their own, while the global
 * contexts are shared state that must be put back after each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ROVodiVurFrame.h"
#include "codecs/BlowFish.h"
#include "TestFieldKey.h"
#include "util/ByteOrder.h"

namespace {

using rovodivur::CBlowFish;
using Bytes = std::vector<unsigned char>;

// Reads two digits per byte, so "4EF9" gives 4E F9. A last unpaired digit is dropped, and
// std::stoul throws if a pair does not start with a number.
Bytes HexBytes(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// A block as the published vectors write it (two big-endian halves), laid out in this
// library's byte order: each 32-bit half little-endian.
Bytes LibraryBlock(const std::string& publishedHex) {
    const Bytes be = HexBytes(publishedHex);
    Bytes le(8);
    for (int half = 0; half < 2; ++half) {
        // Index 3 - i reverses the bytes inside a half but keeps the halves in order: 4EF99745
        // 6198DD78 becomes 45 97 F9 4E, then 78 DD 98 61.
        for (int i = 0; i < 4; ++i) le[4 * half + i] = be[4 * half + 3 - i];
    }
    return le;
}

// The data is taken by value because Encrypt overwrites its buffer. The caller's bytes stay as
// plain text for later comparisons.
Bytes Encrypted(const CBlowFish& bf, Bytes data) {
    EXPECT_EQ(bf.Encrypt(data.data(), data.size()), 1);
    return data;
}

}  // namespace

TEST(BlowFish, PublishedVectorsInLibraryByteOrder) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector kVectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        // Keys of other lengths (the schedule takes the key bytes cyclically).
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210",
         "05044B62FA52D080"},
    };
    for (const Vector& v : kVectors) {
        const Bytes key = HexBytes(v.key);
        const CBlowFish bf(key.data(), static_cast<unsigned short>(key.size()));
        const Bytes plain = LibraryBlock(v.plain);
        const Bytes cipher = Encrypted(bf, plain);
        EXPECT_EQ(cipher, LibraryBlock(v.cipher)) << v.key;
        Bytes back = cipher;
        ASSERT_EQ(bf.Decrypt(back.data(), back.size()), 1);
        EXPECT_EQ(back, plain);
    }
}

TEST(BlowFish, ByteLevelExamples) {
    const Bytes zeroKey(8, 0);
    const CBlowFish zero(zeroKey.data(), 8);
    // The expected bytes are written out in library order, without LibraryBlock, so a mistake in
    // that helper cannot hide a wrong byte order in the cipher.
    EXPECT_EQ(Encrypted(zero, Bytes(8, 0)), HexBytes("4597F94E78DD9861"));

    const Bytes key = HexBytes("3000000000000000");
    const CBlowFish bf(key.data(), 8);
    // The third published vector again: 00 00 00 10 is the half 10000000 and 01 00 00 00 is the
    // half 00000001.
    EXPECT_EQ(Encrypted(bf, HexBytes("0000001001000000")), HexBytes("9A6F857DF2633061"));
}

TEST(BlowFish, BlockFunctionsWorkOnThirtyTwoBitHalves) {
    const Bytes key = HexBytes("3000000000000000");
    const CBlowFish bf(key.data(), 8);
    // The halves are passed as numbers, so byte order plays no part. Where unsigned long has 64
    // bits, the comparisons also require that nothing is left above the low 32.
    unsigned long L = 0x10000000, R = 0x00000001;
    bf.EncryptBlock(L, R);
    EXPECT_EQ(L, 0x7D856F9Aul);
    EXPECT_EQ(R, 0x613063F2ul);
    bf.DecryptBlock(L, R);
    EXPECT_EQ(L, 0x10000000ul);
    EXPECT_EQ(R, 0x00000001ul);
}

TEST(BlowFish, RefusesPartialBlocksAndUnkeyedContexts) {
    const Bytes key = HexBytes("0123456789ABCDEF");
    const CBlowFish bf(key.data(), 8);
    Bytes data(16, 0x5A);
    const Bytes original = data;
    // 12 bytes are one and a half blocks. The call is refused as a whole, so even the first,
    // complete block must stay unchanged.
    EXPECT_EQ(bf.Encrypt(data.data(), 12), 0);
    EXPECT_EQ(bf.Decrypt(data.data(), 12), 0);
    EXPECT_EQ(data, original);
    EXPECT_EQ(bf.Encrypt(data.data(), 0), 1);
    // With a keyed context no blocks is a success, and the pointer may then be null.
    EXPECT_EQ(bf.Encrypt(nullptr, 0), 1);

    const CBlowFish unkeyed;
    EXPECT_FALSE(unkeyed.IsKeyed());
    EXPECT_EQ(unkeyed.Encrypt(data.data(), 8), 0);
    EXPECT_EQ(unkeyed.Decrypt(data.data(), 8), 0);
    EXPECT_EQ(data, original);
    const CBlowFish emptyKey(key.data(), 0);
    EXPECT_FALSE(emptyKey.IsKeyed());
}

TEST(BlowFish, ClearUnkeysTheContext) {
    const Bytes key = HexBytes("0123456789ABCDEF");
    CBlowFish bf(key.data(), 8);
    bf.Clear();
    Bytes data(8, 1);
    EXPECT_EQ(bf.Encrypt(data.data(), 8), 0);
    bf.SetKey(key.data(), 8);
    // A context keyed again after Clear must match a fresh one, so nothing of its earlier state
    // may influence the new schedule.
    EXPECT_EQ(Encrypted(bf, data), Encrypted(CBlowFish(key.data(), 8), data));
}

// Holds a keyed context for the frame cases. Frames are checked with the plain cipher rather than
// with DecryptFieldFrame, so an error shared by the two frame functions would still show.
class FieldFrame : public ::testing::Test {
protected:
    // Decrypts a frame with the reference and checks its prefix, value and zero pad.
    void ExpectFrame(const Bytes& frame, const std::string& value) {
        Bytes plain = frame;
        // The frame must have at least 2 + value.size() bytes, as the checks below index that far.
        // A failed ASSERT here returns from this helper only, and the calling case goes on.
        ASSERT_EQ(m_bf.Decrypt(plain.data(), plain.size()), 1);
        EXPECT_EQ(rovodivur::DecodeFixed16(plain.data()), value.size());
        EXPECT_EQ(std::string(plain.begin() + 2, plain.begin() + 2 + value.size()), value);
        for (std::size_t i = 2 + value.size(); i < plain.size(); ++i) EXPECT_EQ(plain[i], 0);
    }
    Bytes Frame(const std::string& value) {
        // The buffer has 8 bytes to spare, so the returned length decides where the frame ends.
        // The 0xEE fill makes padding that was not zeroed visible after decryption. A refused
        // value returns 0 and gives an empty frame.
        Bytes frame(rovodivur::FieldFrameSize(value.size()) + 8, 0xEE);
        const unsigned long len = rovodivur::EncryptFieldFrame(m_bf, value.data(), value.size(),
                                                               frame.data(), frame.size());
        frame.resize(len);
        return frame;
    }
    // Must stay declared before m_bf: members are initialised in declaration order, and m_bf reads
    // this key.
    const Bytes m_key = HexBytes("00112233445566778899AABBCCDDEEFF");
    const CBlowFish m_bf{m_key.data(), 16};
};

TEST_F(FieldFrame, SizesAreWholeBlocksHoldingTheLengthAndValue) {
    // The size is the value plus 2 length bytes, rounded up to 8. A value of 6 just fills one
    // block, 7 makes 9 bytes and so 16, and 15 makes 17 and so 24.
    const std::pair<std::size_t, std::size_t> kSizes[] = {{0, 8},  {1, 8},   {6, 8},
                                                          {7, 16}, {14, 16}, {15, 24}};
    for (const auto& c : kSizes) {
        EXPECT_EQ(rovodivur::FieldFrameSize(c.first), c.second);
        const std::string value(c.first, 'v');
        const Bytes frame = Frame(value);
        ASSERT_EQ(frame.size(), c.second);
        ExpectFrame(frame, value);
    }
}

TEST_F(FieldFrame, RoundTripsAndRejectsBadFrames) {
    Bytes frame = Frame("secret7");
    unsigned long n = 0;
    // Decrypts in place and sets n to the value's length. The value itself starts behind the
    // 2-byte prefix.
    ASSERT_EQ(rovodivur::DecryptFieldFrame(m_bf, frame.data(), frame.size(), n), 1);
    EXPECT_EQ(std::string(frame.begin() + 2, frame.begin() + 2 + n), "secret7");

    // A 16-byte frame whose prefix says 20.
    Bytes bad(16, 0);
    rovodivur::EncodeFixed16(bad.data(), 20);
    ASSERT_EQ(m_bf.Encrypt(bad.data(), bad.size()), 1);
    EXPECT_EQ(rovodivur::DecryptFieldFrame(m_bf, bad.data(), bad.size(), n), 0);
    // A prefix of exactly the room left is accepted.
    Bytes full(16, 0);
    rovodivur::EncodeFixed16(full.data(), 14);
    ASSERT_EQ(m_bf.Encrypt(full.data(), full.size()), 1);
    EXPECT_EQ(rovodivur::DecryptFieldFrame(m_bf, full.data(), full.size(), n), 1);
    EXPECT_EQ(n, 14u);

    // A frame of length 0 is refused here, although the cipher itself accepts 0 bytes. 7 and 12
    // are not whole blocks.
    for (unsigned long len : {0ul, 7ul, 12ul}) {
        Bytes junk(16, 1);
        EXPECT_EQ(rovodivur::DecryptFieldFrame(m_bf, junk.data(), len, n), 0) << len;
    }
}

TEST_F(FieldFrame, EncryptChecksRoomLengthAndKey) {
    Bytes area(64, 0);
    // A 7-byte value needs a 16-byte frame, so 15 bytes of room give 0 and 16 are enough.
    EXPECT_EQ(rovodivur::EncryptFieldFrame(m_bf, "1234567", 7, area.data(), 15), 0u);
    EXPECT_EQ(rovodivur::EncryptFieldFrame(m_bf, "1234567", 7, area.data(), 16), 16u);
    const CBlowFish unkeyed;
    EXPECT_EQ(rovodivur::EncryptFieldFrame(unkeyed, "1", 1, area.data(), 64), 0u);
    std::vector<char> huge(rovodivur::kMaxFramedValueLen + 1, 'h');
    // The 16 extra bytes cover the prefix and the padding, so the first call can fail for the
    // value's length alone. The second passes one byte less, which is the limit itself.
    std::vector<unsigned char> big(huge.size() + 16);
    EXPECT_EQ(rovodivur::EncryptFieldFrame(m_bf, huge.data(), huge.size(), big.data(), big.size()),
              0u);
    EXPECT_EQ(
        rovodivur::EncryptFieldFrame(m_bf, huge.data(), huge.size() - 1, big.data(), big.size()),
        rovodivur::FieldFrameSize(huge.size() - 1));
}

TEST_F(FieldFrame, ValueMayAlreadySitInTheFrame) {
    Bytes area(16, 0);
    // The value already stands where the frame keeps it, behind the 2-byte length. Writing the
    // prefix and the padding must not damage it before it is encrypted.
    std::memcpy(area.data() + 2, "inplace", 7);
    ASSERT_EQ(rovodivur::EncryptFieldFrame(m_bf, area.data() + 2, 7, area.data(), area.size()),
              16u);
    ExpectFrame(area, "inplace");
}

// Each case leaves both contexts keyed with the tests' key, as it found them.
class GlobalContexts : public ::testing::Test {
protected:
    // Runs even when an ASSERT ended the case early, so a failure does not leave a foreign key for
    // later tests.
    void TearDown() override { ASSERT_TRUE(rovodivur_test::UseTestFieldKey()); }
};

TEST_F(GlobalContexts, AreKeyedWithTheTestKey) {
    const CBlowFish expected(rovodivur_test::kTestFieldKey, sizeof rovodivur_test::kTestFieldKey);
    const Bytes data = HexBytes("0011223344556677");
    // Keys are compared through what they do: two contexts count as equally keyed when they
    // encrypt the same block to the same bytes.
    EXPECT_EQ(Encrypted(rovodivur::g_LegacyFieldCipher, data), Encrypted(expected, data));
    EXPECT_EQ(Encrypted(rovodivur::g_IXFieldCipher, data), Encrypted(expected, data));
}

TEST_F(GlobalContexts, SetFieldKeyRekeysBoth) {
    const Bytes key = HexBytes("A1B2C3D4E5F60718293A4B5C6D7E8F90");
    ASSERT_EQ(ROVodiVurSetFieldKey(key.data(), static_cast<unsigned short>(key.size())), 1);
    const CBlowFish expected(key.data(), static_cast<unsigned short>(key.size()));
    const Bytes data = HexBytes("0011223344556677");
    EXPECT_EQ(Encrypted(rovodivur::g_LegacyFieldCipher, data), Encrypted(expected, data));
    EXPECT_EQ(Encrypted(rovodivur::g_IXFieldCipher, data), Encrypted(expected, data));

    // A refused setting leaves both contexts as they were.
    EXPECT_EQ(ROVodiVurSetFieldKey(key.data(), 0), 0);
    EXPECT_EQ(Encrypted(rovodivur::g_IXFieldCipher, data), Encrypted(expected, data));
}

TEST_F(GlobalContexts, EveryKeyByteTheScheduleReadsCounts) {
    // The schedule reads up to 72 key bytes; a 72-byte setting must key the contexts exactly
    // as the cipher keyed with all 72 bytes, and a longer one as its first 72.
    Bytes key(80);
    // 37 is odd, so all 80 key bytes differ. A byte that was skipped or replaced by another would
    // change the schedule.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 37 + 11);
    const CBlowFish expected(key.data(), 72);
    const Bytes data = HexBytes("0011223344556677");
    for (unsigned short len : {72, 80}) {
        ASSERT_EQ(ROVodiVurSetFieldKey(key.data(), len), 1);
        EXPECT_EQ(Encrypted(rovodivur::g_LegacyFieldCipher, data), Encrypted(expected, data));
        EXPECT_EQ(Encrypted(rovodivur::g_IXFieldCipher, data), Encrypted(expected, data));
    }
    // Shows that the comparisons above can tell a shortened key: with only 56 bytes the schedule
    // repeats the key earlier and the block comes out different.
    EXPECT_NE(Encrypted(CBlowFish(key.data(), 56), data), Encrypted(expected, data));
}
